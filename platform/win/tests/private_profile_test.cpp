/*
 * Exercises the ini-file functions on real files, with a scratch folder made anew for each test.
 * Put and Contents move raw bytes with plain streams, past the code under test, while Get reads
 * through GetPrivateProfileString. A test can therefore lay down exact bytes and see how they are
 * read, or write through the functions and compare the whole file, line ends and encoding
 * included. Most tests name the file by its path in each call; the CPrivateProfile tests load an
 * image, work on it in memory and save it as a separate step.
 */
#include "platform/win/private_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace private_profile_test {

using namespace kalvix::win;
namespace fs = std::filesystem;

namespace {

class PrivateProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs apart and the test's name keeps tests of one run
        // apart, so no test sees another's Settings.ini.
        m_dir = fs::temp_directory_path() / ("kalvix-profile-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by a run that ended before TearDown would bring an old file along. The
        // file itself is not created here: a test that calls no Put starts without one.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = (m_dir / "Settings.ini").string();
    }
    void TearDown() override
    {
        // Owner rights are added back first, since the entries of a folder without write
        // permission cannot be removed.
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(m_dir);
    }
    // Binary mode and the temporary stream matter: the bytes go out unchanged, and the stream is
    // closed at the end of the statement, before the next call opens the file.
    void Put(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }
    std::string Contents() const
    {
        std::ifstream in(m_file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Returns as many characters as the function reports, not up to the first NUL. The buffer
    // starts full of 'x', so a count that is too large shows up as stray characters in the
    // comparison.
    std::string Get(const char* section, const char* key, unsigned long size = 32768)
    {
        std::string buffer(size, 'x');
        unsigned long n = GetPrivateProfileString(section, key, "", buffer.data(), size, m_file.c_str());
        return buffer.substr(0, n);
    }

    fs::path m_dir;
    std::string m_file;
};

}  // namespace

TEST_F(PrivateProfileTest, ReadsWithTheWindowsLookupRules)
{
    // Size stands twice in the section and the section name twice in the file, each time in
    // another case, so the table below can tell the first match from a later one.
    Put("; a comment\r\n"
        "[Units]\r\n"
        "  Size  =  3  \r\n"
        "Name=\"quoted text\"\r\n"
        "Single='x'\r\n"
        "Half=\"open\r\n"
        "Empty=\r\n"
        "size=second\r\n"
        "[UNITS]\r\n"
        "Other=1\r\n");

    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"UNITS", "SIZE", "3"},                                         // case ignored, blanks trimmed, first key wins
        {"units", "Name", "quoted text"},                               // a matching pair of quotes is taken off
        {"Units", "Single", "x"},         {"Units", "Half", "\"open"},  // an unmatched quote stays
        {"Units", "Empty", ""},           {"Units", "Other", ""},       // only the first section of a name is read
        {"Missing", "Size", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(PrivateProfileTest, DefaultIsReturnedWhenNothingIsFound)
{
    char buffer[16];
    // No file was written, so the default is what comes back. Its two trailing blanks are dropped:
    // "dflt  " has six characters, the result is 4.
    EXPECT_EQ(GetPrivateProfileString("S", "K", "dflt  ", buffer, sizeof buffer, m_file.c_str()), 4u);
    EXPECT_STREQ(buffer, "dflt");
}

TEST_F(PrivateProfileTest, LongValuesAreCutToTheBuffer)
{
    // The value is longer than either buffer. One place goes to the closing NUL, so 32768 gives
    // 32767 characters and a buffer of 5 gives "aaaa".
    Put("[S]\nK=" + std::string(40000, 'a') + "\n");
    EXPECT_EQ(Get("S", "K").size(), 32767u);
    EXPECT_EQ(Get("S", "K", 5), "aaaa");
}

TEST_F(PrivateProfileTest, NameListsAreNulSeparatedInFileOrder)
{
    Put("[Zeta]\nb=1\na=2\n\n[Alpha]\n[Mid]\nk\n");
    std::string buffer(100, 'x');
    unsigned long n = GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), 100, m_file.c_str());
    // The count includes the NUL after each name but not the one that ends the list: 5 + 6 + 4 =
    // 15 here. Comparing n + 1 characters takes in that last NUL as well.
    EXPECT_EQ(std::string(buffer.data(), n + 1), std::string("Zeta\0Alpha\0Mid\0\0", 16));
    n = GetPrivateProfileString("zeta", nullptr, "", buffer.data(), 100, m_file.c_str());
    // With a section and no key the key names are listed: "b" and "a" with their NULs make 4, in
    // file order and not sorted.
    EXPECT_EQ(std::string(buffer.data(), n + 1), std::string("b\0a\0\0", 5));
    // A section without entries and a section that does not exist both give 0, so the count alone
    // does not tell them apart.
    EXPECT_EQ(GetPrivateProfileString("Alpha", nullptr, "", buffer.data(), 100, m_file.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileString("None", nullptr, "", buffer.data(), 100, m_file.c_str()), 0u);
    // A list that does not fit is cut and still ends with two NULs.
    n = GetPrivateProfileString(nullptr, nullptr, "", buffer.data(), 8, m_file.c_str());
    // Six characters and the two closing NULs fill the 8 places, so a cut list is recognised by a
    // count of size - 2, where a cut value gives size - 1.
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(buffer[6], '\0');
    EXPECT_EQ(buffer[7], '\0');
}

TEST_F(PrivateProfileTest, WritesCreateReplaceAndDelete)
{
    EXPECT_TRUE(WritePrivateProfileString("A", "One", "1", m_file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("a", "Two", "2", m_file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("B", "x", "y", m_file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("A", "ONE", "11", m_file.c_str()));
    // Section "a" was found as "A", so no second section was made. "ONE" replaced "One" in its old
    // place, before Two, and brought its own spelling. A file that did not exist yet gets CRLF
    // line ends.
    EXPECT_EQ(Contents(), "[A]\r\nONE=11\r\nTwo=2\r\n[B]\r\nx=y\r\n");

    // A null value deletes the key, and a null key on the next line deletes the section with its
    // header.
    EXPECT_TRUE(WritePrivateProfileString("A", "two", nullptr, m_file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, m_file.c_str()));
    EXPECT_EQ(Contents(), "[A]\r\nONE=11\r\n");
}

TEST_F(PrivateProfileTest, NewKeysGoToTheEndOfTheirSectionAndLineEndsAreKept)
{
    Put("[A]\nk=1\n\n[B]\nz=0\n");
    EXPECT_TRUE(WritePrivateProfileString("A", "n", "2", m_file.c_str()));
    // The new line goes after the last entry and before the blank line that sets off [B], and it
    // takes the LF ending the file already uses.
    EXPECT_EQ(Contents(), "[A]\nk=1\nn=2\n\n[B]\nz=0\n");
}

TEST_F(PrivateProfileTest, WriteSectionReplacesTheEntries)
{
    Put("[A]\r\n;note\r\nold=1\r\n[B]\r\nb=2\r\n");
    // Entries are parted by NULs and the list ends with an empty one; the literal's own closing
    // NUL supplies the second of the two at the end.
    const char text[] = "p=1\0q=2\0";
    EXPECT_TRUE(WritePrivateProfileSection("A", text, m_file.c_str()));
    // Only the entries of [A] are exchanged: the comment line stays, and so does the section that
    // follows.
    EXPECT_EQ(Contents(), "[A]\r\n;note\r\np=1\r\nq=2\r\n[B]\r\nb=2\r\n");
    // A section that is not there yet is added with the entries.
    EXPECT_TRUE(WritePrivateProfileSection("C", text, m_file.c_str()));
    EXPECT_EQ(Get("C", "q"), "2");
}

TEST_F(PrivateProfileTest, AFailedWriteLeavesTheFileAsItWas)
{
    const std::string original = "[A]\r\nk=1\r\n";
    Put(original);
    // Read-only file: refused even for a privileged user.
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "2", m_file.c_str()));
    EXPECT_EQ(Contents(), original);
    // Write permission comes back before the lock is tried, so that the next refusal can only be
    // due to the lock.
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write);

    // A file another program holds locked is not replaced.
    {
        // The lock lasts until the end of this block.
        CProfileFileLock lock(m_file);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_FALSE(WritePrivateProfileString("A", "k", "3", m_file.c_str()));
    }
    EXPECT_EQ(Contents(), original);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    EXPECT_FALSE(WritePrivateProfileString("A", "k", "4", ""));
    // A missing folder makes the write fail.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "4", (m_dir / "no" / "such.ini").c_str()));
}

TEST_F(PrivateProfileTest, ReplacingKeepsThePermissionsOfTheFile)
{
    Put("[A]\nk=1\n");
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(WritePrivateProfileString("A", "k", "2", m_file.c_str()));
    // The write must leave mode 0640 as it was; a file newly made with default rights would
    // usually differ. The mask leaves out the bits beyond the 0777 ones.
    EXPECT_EQ(fs::status(m_file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(PrivateProfileTest, ProbeTellsMissingLockedAndReadableFilesApart)
{
    EXPECT_EQ(ProbeProfileFile(m_file), ProfileOpenResult::missing);
    Put("[A]\n");
    EXPECT_EQ(ProbeProfileFile(m_file), ProfileOpenResult::ok);
    {
        CProfileFileLock lock(m_file);
        // The same file is probed before, during and after the lock, so the changed answer comes
        // from the lock alone and ends with it.
        EXPECT_EQ(ProbeProfileFile(m_file), ProfileOpenResult::sharingViolation);
    }
    EXPECT_EQ(ProbeProfileFile(m_file), ProfileOpenResult::ok);
    // A folder exists but is no profile file, which counts as failed and not as missing.
    EXPECT_EQ(ProbeProfileFile(m_dir.string()), ProfileOpenResult::failed);
    EXPECT_EQ(ProbeProfileFile(""), ProfileOpenResult::failed);
}

TEST_F(PrivateProfileTest, InMemoryImageBuildsAWholeFileInOneStep)
{
    Put("[Keep]\r\nmine=1\r\n[Drop]\r\nx=1\r\n");
    CPrivateProfile profile;
    ASSERT_TRUE(profile.Load(m_file));
    // Changes touch the image only; the file keeps its old contents until Save writes them all
    // together.
    profile.SetValue("New", "a", "1");
    profile.DeleteSection("Drop");
    std::string v;
    EXPECT_TRUE(profile.Find("keep", "MINE", v));
    EXPECT_EQ(v, "1");
    EXPECT_EQ(Contents(), "[Keep]\r\nmine=1\r\n[Drop]\r\nx=1\r\n");  // nothing written yet
    ASSERT_TRUE(profile.Save(m_file));
    // The kept section stays in its place, the new one follows it, and [Drop] is gone along with
    // its entry.
    EXPECT_EQ(Contents(), "[Keep]\r\nmine=1\r\n[New]\r\na=1\r\n");
}

TEST_F(PrivateProfileTest, WritesThatWouldBreakTheLinesAreRefused)
{
    const std::string original = "[A]\r\nk=1\r\n";
    Put(original);
    struct Case
    {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each row would read back as something else once written: a line break in the value starts a
    // section of its own, "]" ends the header early, and "k=z" would be taken as key k. A key of
    // blanks only leaves no name to look up.
    const Case cases[] = {
        {"A", "k", "two\r\n[PASSWORD]\r\nPasswordString=x"},
        {"A", "k\nz", "1"},
        {"A]x", "k", "1"},
        {"A", "k=z", "1"},
        {"A", "  ", "1"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, m_file.c_str())) << c.key;
    EXPECT_EQ(Contents(), original);
}

// Settings files are UTF-8 on disk while the program's text is Windows-1252;
// older files written in Windows-1252 are read as they are.
TEST_F(PrivateProfileTest, TextIsUtf8OnDiskAndOlderWindowsFilesStillRead)
{
    // "Öfen" / "Café" / "5 €" as the program holds them.
    ASSERT_TRUE(WritePrivateProfileString("DIRECTORIES", "VekfileDir", "/home/u/\xD6" "fen/Caf\xE9", m_file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("DIRECTORIES", "Note", "5 \x80", m_file.c_str()));
    // Each accented byte of the program's text becomes two bytes on disk, and 0x80, the euro sign
    // in Windows-1252, becomes three. The literals are split after an escape because the letters
    // that follow, such as "fe", would be read as more hex digits.
    EXPECT_EQ(Contents(), "[DIRECTORIES]\r\nVekfileDir=/home/u/\xC3\x96" "fen/Caf\xC3\xA9\r\nNote=5 \xE2\x82\xAC\r\n");
    EXPECT_EQ(Get("DIRECTORIES", "VekfileDir"), "/home/u/\xD6" "fen/Caf\xE9");
    EXPECT_EQ(Get("DIRECTORIES", "Note"), "5 \x80");

    // A file from Windows: its bytes are not UTF-8.
    Put("[DIRECTORIES]\r\nVekfileDir=C:\\T\xE9l\xE9" "chargements\\Fours\r\n");
    // 0xE9 followed by a plain letter is no valid UTF-8 sequence, which marks the text as the
    // older kind.
    EXPECT_EQ(Get("DIRECTORIES", "VekfileDir"), "C:\\T\xE9l\xE9" "chargements\\Fours");
    // Written again, the whole file becomes UTF-8 and keeps its characters.
    ASSERT_TRUE(WritePrivateProfileString("DIRECTORIES", "Other", "x", m_file.c_str()));
    // The untouched VekfileDir line is converted too; a file of mixed encodings could not be read
    // back as either.
    EXPECT_EQ(Contents(), "[DIRECTORIES]\r\nVekfileDir=C:\\T\xC3\xA9l\xC3\xA9" "chargements\\Fours\r\nOther=x\r\n");
}

TEST_F(PrivateProfileTest, AValueTheProgramCannotHoldReadsAsMissingAndStaysInTheFile)
{
    // "Данные" has no Windows-1252 form: never read as "??????".
    const std::string cyrillic = "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5";
    Put("[DIRECTORIES]\nVekfileDir=/home/" + cyrillic + "\nProcessDir=/p\n");
    // The entry is in the file, yet it reads like an absent key, so the caller gets its default.
    EXPECT_EQ(Get("DIRECTORIES", "VekfileDir"), "");
    std::string value;
    CPrivateProfile image;
    ASSERT_TRUE(image.Load(m_file));
    EXPECT_FALSE(image.Find("DIRECTORIES", "VekfileDir", value));
    ASSERT_TRUE(WritePrivateProfileString("DIRECTORIES", "ProcessDir", "/q", m_file.c_str()));
    // A write to another key must carry the unreadable line through byte for byte, or saving one
    // setting would destroy the other.
    EXPECT_EQ(Contents(), "[DIRECTORIES]\nVekfileDir=/home/" + cyrillic + "\nProcessDir=/q\n");
}

TEST_F(PrivateProfileTest, AFileInAFolderWithAccentsIsFound)
{
    // The folder "Réglages" as the system names it, and as the program does.
    fs::create_directories(m_dir / "R\xC3\xA9glages");
    // The program names the folder with the single byte 0xE9, the disk with the pair 0xC3 0xA9, so
    // the path has to be converted before the file is opened.
    const std::string programPath = m_dir.string() + "/R\xE9glages/Options.ini";
    ASSERT_TRUE(WritePrivateProfileString("A", "B", "C", programPath.c_str()));
    EXPECT_TRUE(fs::exists(m_dir / "R\xC3\xA9glages" / "Options.ini"));
    // Only Options.ini is in the folder: the write left no helper file under the converted path
    // either.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "R\xC3\xA9glages"), fs::directory_iterator()), 1);
    std::string buffer(16, '\0');
    EXPECT_EQ(GetPrivateProfileString("A", "B", "", buffer.data(), 16, programPath.c_str()), 1u);
    EXPECT_EQ(ProbeProfileFile(programPath), ProfileOpenResult::ok);
}

}  // namespace private_profile_test
