// The message of a characterised oven's error code.
#include "kalvix/dialogs/zone_error_text.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/prediction/oven/characterized_oven.h"

#include <gtest/gtest.h>

#include <string>

namespace zone_error_text_test
{

// Codes 9 and 15 share id 1187, while 16 and -1 lie outside the mapped codes and give 0, the same
// id as code 0.
TEST(ZoneErrorText, CodesMapToTheirTexts)
{
    struct Case
    {
        int code;
        unsigned id;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1082}, Case{4, 1085}, Case{5, 1104}, Case{8, 1101}, Case{9, 1187},
                          Case{15, 1187}, Case{16, 0}, Case{-1, 0}})
        EXPECT_EQ(GetZoneErrorStringId(c.code), c.id) << c.code;
    // No oven or no error: no text.
    EXPECT_TRUE(GetZoneErrorText(nullptr).IsEmpty());
    CCharacterizedOven oven;
    EXPECT_TRUE(GetZoneErrorText(&oven).IsEmpty());
}

TEST(ZoneErrorText, ARecipeCheckWithoutACodeOfItsOwnHasTheGeneralMessage)
{
    struct Case
    {
        int code;
        unsigned id;
    };
    // Of the codes both tables try, just 0 differs: it gives 1187 here, where GetZoneErrorStringId
    // gives 0.
    for (const Case& c : {Case{0, 1187}, Case{1, 1082}, Case{8, 1101}, Case{9, 1187}, Case{15, 1187}, Case{16, 0}})
        EXPECT_EQ(GetOvenCheckErrorStringId(c.code), c.id) << c.code;
    // A default oven leads to id 1187, which this scoped table supplies, so the comparison uses
    // the test's own wording. The null oven still gives an empty text although the table holds
    // one.
    CScopedStringTable texts({{1187, "The recipe does not suit the oven."}});
    CCharacterizedOven oven;
    EXPECT_EQ(std::string(OvenCheckErrorText(&oven)), "The recipe does not suit the oven.");
    EXPECT_TRUE(OvenCheckErrorText(nullptr).IsEmpty());
}

}  // namespace zone_error_text_test
