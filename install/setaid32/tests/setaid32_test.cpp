// The helper library through its C functions: hexadecimal text, the bit
// operations, language identifiers, INI values and sections, a language
// pack's texts, the drive type through the probe seam, network sources from
// a mount table and the search for an installation.
#include "install/setaid32/setaid32.h"
#include "platform/win/drive_type.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace setaid32_test {

// Gives each test a folder of its own under /tmp, made before the test and removed with all its
// content afterwards, so tests share no files.
class Folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the six X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/kalvix_setaid_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The name may contain subfolders, which are made first. The stream is a temporary that closes
    // at the end of its statement, so the text is on disk before the path is returned.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = root + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string root;
};

TEST(Hex, BytesAndTextBothWays)
{
    const unsigned char bytes[] = {0x00, 0xAB, 0xFF};
    // Three bytes give six digits, and the seventh character is the terminator.
    char text[7];
    EXPECT_EQ(BinToHex(bytes, text, 3), 0);
    EXPECT_STREQ(text, "00ABFF");
    // A count of zero still succeeds and writes the terminator, which clears the text of the call
    // before.
    EXPECT_EQ(BinToHex(bytes, text, 0), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(BinToHex(nullptr, text, 3), 1);

    // The 0x11 filling shows how far the conversion writes: six digits change three bytes and the
    // fourth must keep its value.
    unsigned char read[4] = {0x11, 0x11, 0x11, 0x11};
    EXPECT_EQ(HexToBin("00abFF", read), 0);
    EXPECT_EQ(read[0], 0x00);
    EXPECT_EQ(read[1], 0xAB);
    EXPECT_EQ(read[2], 0xFF);
    EXPECT_EQ(read[3], 0x11);
    unsigned char none = 0x5A;
    EXPECT_EQ(HexToBin("", &none), 0);
    EXPECT_EQ(none, 0x5A);
    // An odd digit count: the last byte keeps a low nibble of zero.
    unsigned char odd[3] = {0, 0, 0x77};
    EXPECT_EQ(HexToBin("12A", odd), 0);
    EXPECT_EQ(odd[0], 0x12);
    EXPECT_EQ(odd[1], 0xA0);
    EXPECT_EQ(odd[2], 0x77);
    EXPECT_EQ(HexToBin(nullptr, odd), 1);

    // Eight digits and the terminator. The return value is the number of digits, which are lower
    // case here, unlike those of BinToHex.
    char hex[9];
    EXPECT_EQ(LongToHex(-1, hex), 8);
    EXPECT_STREQ(hex, "ffffffff");
}

TEST(Bits, ShiftsTakeTheCountModuloThirtyTwo)
{
    EXPECT_EQ(LongSHRLong(-8, 1), -4);
    // 33 modulo 32 is 1, so this equals the shift by one above, and the sign is kept: -8 becomes
    // -4.
    EXPECT_EQ(LongSHRLong(-8, 33), -4);
    EXPECT_EQ(LongSHLLong(3, 33), 6);
    // The bit lands in the sign position, so the expected value is the most negative int.
    EXPECT_EQ(LongSHLLong(1, 31), static_cast<int>(0x80000000u));
    EXPECT_EQ(LongANDLong(0x0F0F, 0x00FF), 0x000F);
    EXPECT_EQ(LongORLong(0x0F00, 0x00F0), 0x0FF0);
    EXPECT_EQ(LongXORLong(0x0FF0, 0x00FF), 0x0F0F);
}

TEST(Languages, LettersAndCodesWithoutRegardToCase)
{
    int id = 7;
    EXPECT_EQ(GetLangID('u', &id), 0);
    EXPECT_EQ(id, 1033);
    // Reset to 7 so that the failing call can be seen to leave the output alone.
    id = 7;
    EXPECT_EQ(GetLangID('D', &id), 1);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(GetLangID('L', &id), 0);
    EXPECT_EQ(id, 1065);
    EXPECT_EQ(GetLangID('u', nullptr), 1);
    EXPECT_EQ(GetNTLangID("enu", &id), 0);
    EXPECT_EQ(id, 1033);
    EXPECT_EQ(GetNTLangID("VNM", &id), 0);
    EXPECT_EQ(id, 1066);
    id = 7;
    // One code too long, one too short and one of the right length that is unknown.
    for (const char* bad : {"ENUS", "EN", "XYZ"}) {
        EXPECT_EQ(GetNTLangID(bad, &id), 1) << bad;
        EXPECT_EQ(id, 7);
    }
}

TEST_F(Folder, IniValuesAndSections)
{
    const std::string ini = Write("setup.ini", "[Paths]\nData=abc\nDocs=d e f\nempty=\nOther=x\n");
    // Starts with junk so that the missing key below has to clear the buffer, not merely leave it.
    char value[128] = "junk";
    EXPECT_EQ(ReadIniString(ini.c_str(), "Paths", "Data", value), 0);
    EXPECT_STREQ(value, "abc");
    EXPECT_EQ(ReadIniString(ini.c_str(), "Paths", "Missing", value), 1);
    EXPECT_STREQ(value, "");

    char* text = nullptr;
    // With 1 as the last argument the lines keep their key names. Each ends in a carriage return
    // and line feed although the file has line feeds alone, and the caller returns the text
    // through SetaidFree.
    EXPECT_EQ(GetIniSection(ini.c_str(), "Paths", &text, 1), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Data=abc\r\nDocs=d e f\r\nempty=\r\nOther=x\r\n");
    SetaidFree(text);
    // The mask "d" picks Data and Docs despite the capital letters, and 0 as the last argument
    // leaves the key names out.
    EXPECT_EQ(GetIniSectionMasked(ini.c_str(), "Paths", "d", &text, 0), 0);
    EXPECT_STREQ(text, "abc\r\nd e f\r\n");
    SetaidFree(text);
    // A section that does not exist counts as success with an empty text, which is released like
    // the others.
    EXPECT_EQ(GetIniSection(ini.c_str(), "Absent", &text, 1), 0);
    EXPECT_STREQ(text, "");
    SetaidFree(text);
}

TEST_F(Folder, AStringOfALanguagePackIsReadAsText)
{
    // The file holds a backslash followed by the letter n, two characters, and the reader must
    // turn them into one line break.
    const std::string pack = Write("en/strings.tsv", "1\tfirst\n2\tline one\\nline two\n");
    char* text = nullptr;
    EXPECT_EQ(GetResourceString(2, pack.c_str(), &text), 0);
    EXPECT_STREQ(text, "line one\nline two");
    SetaidFree(text);
    // An unknown number succeeds with an empty text, whereas a file that cannot be read returns 1
    // and sets the pointer to null, leaving nothing to release.
    EXPECT_EQ(GetResourceString(9, pack.c_str(), &text), 0);
    EXPECT_STREQ(text, "");
    SetaidFree(text);
    EXPECT_EQ(GetResourceString(1, (root + "/none.tsv").c_str(), &text), 1);
    EXPECT_EQ(text, nullptr);
}

TEST(DriveType, LettersAndCodesOfTheFileSystems)
{
    struct SCase {
        long type;
        bool removable;
        char letter;
        int code;
    };
    const SCase cases[] = {
        {0x6969, false, 'N', 4},                          // nfs
        {static_cast<long>(0xFF534D42), false, 'N', 4},   // cifs
        {static_cast<long>(0xFE534D42), false, 'N', 4},   // smb2
        {0x65735546, false, 'N', 4},                      // sshfs (FUSE)
        {0x01021997, false, 'N', 4},                      // 9p
        {0x9660, false, 'C', 5},                          // iso9660
        {0x15013346, false, 'C', 5},                      // udf
        {0x01021994, false, 'R', 6},                      // tmpfs
        {static_cast<long>(0x858458F6), false, 'R', 6},   // ramfs
        {0x4D44, true, 'F', 2},                           // vfat on a stick
        {0xEF53, false, 'H', 3},                          // ext4
    };
    // The table is the drive-type look-up's, which the library wraps.
    for (const SCase& c : cases) {
        // The probe refers to the loop's own case and stays installed after the round, so it is
        // replaced in each round and once more after the loop.
        kalvix::win::SetDriveProbe([&](const std::string&, kalvix::win::SDriveFacts& facts) {
            facts.fileSystemType = c.type;
            facts.removable = c.removable;
            return true;
        });
        EXPECT_EQ(kalvix::win::VtlGetDriveType("/any/file.ini"), c.letter) << std::hex << c.type;
        EXPECT_EQ(kalvix::win::DriveTypeCode("/any/file.ini"), c.code) << std::hex << c.type;
    }
    // A probe that returns false has found no facts, which must give the letter U and the code 0.
    kalvix::win::SetDriveProbe([](const std::string&, kalvix::win::SDriveFacts&) { return false; });
    EXPECT_EQ(kalvix::win::VtlGetDriveType("/any/file.ini"), 'U');
    EXPECT_EQ(kalvix::win::DriveTypeCode("/any/file.ini"), 0);
    // Takes the test's probe out again; the checks that follow ask about real folders.
    kalvix::win::SetDriveProbe(nullptr);

    // The library's functions on this machine's own folders.
    char letter[2] = {};
    EXPECT_EQ(VtlGetDriveType("/no/such/folder", letter), 0);
    EXPECT_STREQ(letter, "U");
    EXPECT_EQ(VtlFnGetDriveType("/no/such/folder"), 0);
    EXPECT_EQ(VtlGetDriveType("/", letter), 1);
    // What holds the root folder differs between machines, so the two functions are checked
    // against each other and not against a fixed letter.
    EXPECT_EQ(VtlFnGetDriveType("/"), kalvix::win::DriveTypeCodeOfLetter(letter[0]));
    EXPECT_EQ(VtlGetDriveType("/proc", letter), 1);
}

TEST_F(Folder, ANetworkMountGivesItsSourceAndTheRestOfThePath)
{
    // Lines in the form of the system's mount table: source, mount point, file system, options. A
    // space in a mount point is written as \040. The last entry lies inside the second one's mount
    // point.
    const std::string mounts = Write("mounts",
                                     "/dev/sda1 / ext4 rw 0 0\n"
                                     "//server/share /mnt/share cifs rw 0 0\n"
                                     "files:/export/Data /mnt/data nfs4 rw 0 0\n"
                                     "//server/deep /mnt/share/Deep\\040Folder cifs rw 0 0\n");
    SetaidSetMountTable(mounts.c_str());
    struct SCase {
        const char* path;
        int result;
        const char* unc;
    };
    // "/mnt/share/Deep Folder/x" lies below two mount points; the longer must win, which gives
    // "//server/deep/x". The mount point itself gives its source with a slash at the end.
    const SCase cases[] = {
        {"//other/share/File.txt", 1, "//other/share/File.txt"},
        {"/mnt/share/Runs/Oven 1.vek", 1, "//server/share/Runs/Oven 1.vek"},
        {"/mnt/share", 1, "//server/share/"},
        {"/mnt/data/a", 1, "files:/export/Data/a"},
        {"/mnt/share/Deep Folder/x", 1, "//server/deep/x"},
        // A longer-named sibling is not inside the mount.
        {"/mnt/shared/x", 0, ""},
        {"/home/user/x", 0, ""},
    };
    for (const SCase& c : cases) {
        char unc[260] = "junk";
        EXPECT_EQ(GetUNCFromLocalPath(c.path, unc), c.result) << c.path;
        EXPECT_STREQ(unc, c.unc) << c.path;
    }
    // The table is set for the whole library and names a file that TearDown deletes, so it is
    // unset before the test ends.
    SetaidSetMountTable(nullptr);
}

TEST_F(Folder, AnInstallationIsFoundOnlyBelowTheStartingFolder)
{
    // Four installations that differ in place, code or major version, so that each search below
    // has near misses to pass over.
    Write("Specmark.ini", "[Product]\nCode=K\nVersion=5.2\n");
    Write("Old/Specmark.ini", "[Product]\nCode=K\nVersion=4.1\n");
    Write("Other/Specmark.ini", "[Product]\nCode=X\nVersion=5.0\n");
    Write("Vendor/Suite/Specmark.ini", "[Product]\nCode=K\nVersion=5.3\n");
    char code = 0, major = 0;
    EXPECT_EQ(GetInstalled((root + "/Old").c_str(), &code, &major), 1);
    EXPECT_EQ(code, 'K');
    EXPECT_EQ(major, '4');
    // Only the folder given is looked at: the file one level down in Suite does not count, and the
    // code is cleared.
    EXPECT_EQ(GetInstalled((root + "/Vendor").c_str(), &code, &major), 0);
    EXPECT_EQ(code, '\0');

    char folder[260];
    std::snprintf(folder, sizeof folder, "%s/", root.c_str());
    // The root's own 5.2 is the starting folder and does not count, Old has major version 4 and
    // Other has code X, which leaves Vendor/Suite. The buffer is both the start and the result.
    EXPECT_EQ(FindInstalled(folder, "KL", "5"), 1);
    EXPECT_EQ(std::string(folder), root + "/Vendor/Suite");
    std::snprintf(folder, sizeof folder, "%s/", root.c_str());
    EXPECT_EQ(FindInstalled(folder, "KL", "6"), 0);
    // A failed search leaves the starting folder in the buffer, so the calls below can use it
    // again without refilling it.
    EXPECT_EQ(std::string(folder), root + "/");
    // A link back up is not followed.
    std::filesystem::create_directory_symlink(root, root + "/Vendor/loop");
    // No file has code Z, so the search has to go through the whole tree and still come to an end
    // despite the link.
    EXPECT_EQ(FindInstalled(folder, "Z", "5"), 0);
    // Not more than eight folders deep.
    std::string deep = "a/b/c/d/e/f/g/h/i";
    // Folder i is the ninth level below the root, one too deep; the same file in h, the eighth, is
    // found.
    Write(deep + "/Specmark.ini", "[Product]\nCode=Q\nVersion=5\n");
    EXPECT_EQ(FindInstalled(folder, "Q", "5"), 0);
    Write("a/b/c/d/e/f/g/h/Specmark.ini", "[Product]\nCode=Q\nVersion=5\n");
    EXPECT_EQ(FindInstalled(folder, "Q", "5"), 1);
}

}  // namespace setaid32_test
