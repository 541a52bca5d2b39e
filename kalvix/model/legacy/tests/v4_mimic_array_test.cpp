/*
 * Feeds short INI texts to CV4MimicArray through a string stream and checks which definitions it
 * takes from the [MIMICS] section. A count line comes first and limits how many definitions are
 * read; the return value is the number accepted. The last test covers the places where the user
 * file is looked for.
 */
#include "kalvix/model/legacy/v4_mimic_array.h"

#include <gtest/gtest.h>

#include <sstream>

namespace v4_mimic_array_test {

int Load(CV4MimicArray& mimics, const char* text)
{
    std::istringstream in(text);
    return mimics.LoadFromStream(in);
}

// Count=2 ends the reading after Door and Fan, so Belt with number 3 is not found although it is
// well formed. The line "nothing" before the count is passed over.
TEST(V4MimicArray, ReadsTheCountedDefinitionsOfTheSection)
{
    CV4MimicArray mimics;
    EXPECT_EQ(Load(mimics, "[OTHER]\nA=1,2,3,4\n[MIMICS]\nnothing\nCount=2\r\n"
                           "Door=Main door,C:\\Pics\\door.bmp,7,x\r\nFan=Fan,C:\\Pics\\fan.bmp,12,x\nBelt=B,b.bmp,3,x\n"),
        2);
    ASSERT_EQ(mimics.GetSize(), 2);
    const CV4MimicInfo* door = mimics.FindById(7);
    ASSERT_NE(door, nullptr);
    EXPECT_STREQ(door->GetName().GetString(), "_v4Door");
    EXPECT_STREQ(door->GetText().GetString(), "Main door");
    EXPECT_STREQ(door->GetPicturePath().GetString(), "C:\\Pics\\door.bmp");
    EXPECT_STREQ(mimics.FindById(12)->GetName().GetString(), "_v4Fan");
    EXPECT_EQ(mimics.FindById(3), nullptr);
}

// In the first case Door has three fields instead of four and is refused, so Fan and Belt make up
// the 2 and the last number is 3. In the last case the empty "Count=" is passed over, N=1 gives
// the count, and "x7" is read as number 0.
TEST(V4MimicArray, RefusedLinesDoNotCount)
{
    struct Case
    {
        const char* text;
        int read;
        int lastNumber;
    };
    const Case cases[] = {
        {"[MIMICS]\nCount=2\nDoor=Main door,door.bmp,7\nFan=Fan,fan.bmp,12,x\nBelt=B,b.bmp,3,x\n", 2, 3},
        {"[MIMICS]\nN=1\nDoor=D,d.bmp,7,x\nFan=F,f.bmp,12,x\nBelt=B,b.bmp,3,x\n", 1, 7},
        {"[MIMICS]\nN=0\nbad\nDoor=D,d.bmp,7,x\n", 0, 0},
        {"Door=D,d.bmp,7,x\n", 0, 0},
        {"[MIMICS]\nCount=\nN=1\nDoor=D,d.bmp,x7,x\n", 1, 0},
    };
    for (const Case& c : cases) {
        CV4MimicArray mimics;
        EXPECT_EQ(Load(mimics, c.text), c.read) << c.text;
        // With nothing read, the index of the last entry would be -1.
        if (c.read > 0) {
            EXPECT_EQ(mimics.GetAt(mimics.GetSize() - 1).GetNumber(), c.lastNumber) << c.text;
        }
    }
}

TEST(V4MimicArray, UserFileIsLookedForOnTheProgramDriveThenInItsFolder)
{
    const std::vector<CString> network = CV4MimicArray::GetUserFileCandidates("\\\\server\\share");
    ASSERT_EQ(network.size(), 2u);
    EXPECT_NE(std::string(network[0].GetString()).find("Vantrel"), std::string::npos);
    const std::vector<CString> local = CV4MimicArray::GetUserFileCandidates("/opt/kalvix");
    EXPECT_STREQ(local[1].GetString(), "/opt/kalvix/VTLUSERS.INI");
}

}  // namespace v4_mimic_array_test
