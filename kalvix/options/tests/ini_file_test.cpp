/*
 * Exercises CIniFile against real files in a temporary folder, and the two functions that move
 * drive folders to where a settings file lives. The tests follow one pattern: TestFolder::Put
 * writes raw text, a CIniFile on the same path reads or edits it, and TestFolder::Read compares
 * the resulting bytes, line endings included. Calls report 1 for success and 0 for failure, and a
 * value is handed back through a reference argument. Section, key and list positions count from 1.
 * Between BeginUpdate and CommitUpdate, edits are visible only through the CIniFile that made
 * them.
 */
#include "kalvix/foundation/ini_file.h"
#include "kalvix/options/options.h"
#include "kalvix/options/settings_folders.h"

#include "test_folder.h"

#include <clocale>
#include <sys/stat.h>

namespace ini_file_test {

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Must be declared before m_path, whose initializer calls it; members are initialized in
    // declaration order.
    TestFolder m_folder;
    std::string m_path = m_folder.Path("Vantrel.ini");
};

} // namespace

TEST_F(IniFileTest, NumbersReadWithTheCLibraryRules)
{
    // The values are picked for the edges of number parsing: trailing letters, no digits at all,
    // nothing after the equals sign, surrounding blanks, and a number too large for an int.
    TestFolder::Put(m_path, "[S]\nmixed=12abc\ntext=abc\nempty=\nneg= -7 \nd=2.5e1x\nbig=99999999999\n");
    CIniFile ini(m_path);
    // found is the return code and value is what the output holds afterwards. The two are separate
    // because text=abc counts as found and yields 0, whereas an empty or missing key is not found
    // and leaves the output alone.
    struct Case { const char* key; int found; int value; };
    const Case cases[] = {
        {"mixed", 1, 12}, {"text", 1, 0}, {"empty", 0, -1}, {"missing", 0, -1},
        {"neg", 1, -7}, {"big", 1, 2147483647},
    };
    for (const Case& c : cases)
    {
        // -1 is the marker for an untouched output. It is set again for each row, so a value from
        // the previous key cannot pass for this one's.
        int v = -1;
        EXPECT_EQ(ini.ReadInt("S", c.key, v), c.found) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
    double d = -1;
    EXPECT_EQ(ini.ReadDouble("S", "d", d), 1);
    // Parsing stops at the first character that no longer fits: 2.5e1x gives 2.5e1, which is 25.
    EXPECT_DOUBLE_EQ(d, 25.0);
    std::string s = "untouched";
    EXPECT_EQ(ini.ReadString("S", "empty", s), 0);
    EXPECT_EQ(s, "untouched");
}

TEST_F(IniFileTest, NumbersAreWrittenInTheCLocaleWhateverTheUserLocale)
{
    // German uses a decimal comma, which would turn 0.6 into 0,6 and also break comma-separated
    // lists. setlocale returns null if the system lacks this locale; the checks then run in the
    // current one.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    CIniFile ini(m_path);
    // The last argument is the number of decimals, so 250.0 with 10 becomes 250.0000000000.
    EXPECT_EQ(ini.WriteDouble("S", "a", 3600000.0, 1), 1);
    EXPECT_EQ(ini.WriteDouble("S", "b", 250.0, 10), 1);
    EXPECT_EQ(ini.WriteDouble("S", "c", 0.6, 4), 1);
    EXPECT_EQ(ini.WriteInt("S", "i", -42), 1);
    // Writing item 1 of a key that does not exist creates the key, here as l=52.5.
    EXPECT_EQ(ini.WriteDoubleListItem("S", "l", 1, 52.5), 1);
    // The file did not exist before, and its lines end in CR LF. In the tests that start from a
    // file with plain LF, the added lines end in LF too.
    EXPECT_EQ(TestFolder::Read(m_path),
              "[S]\r\na=3600000.0\r\nb=250.0000000000\r\nc=0.6000\r\ni=-42\r\nl=52.5\r\n");
    double d = 0;
    EXPECT_EQ(ini.ReadDouble("S", "c", d), 1);
    EXPECT_DOUBLE_EQ(d, 0.6);
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    if (german)
        std::setlocale(LC_NUMERIC, "C");
}

TEST_F(IniFileTest, ListItemsAreReadAndReplacedOneByOne)
{
    TestFolder::Put(m_path, "[L]\nthree=1,11,1\ngap=a,,b\npair=5,6\n");
    CIniFile ini(m_path);

    std::string item = "x";
    // The list a,,b has three items. Item 2 is present but empty, so the read succeeds; items 0
    // and 4 lie outside 1 to 3 and fail.
    EXPECT_EQ(ini.ReadListItem("L", "gap", 2, item), 1);
    EXPECT_EQ(item, "");
    EXPECT_EQ(ini.ReadListItem("L", "gap", 4, item), 0);
    EXPECT_EQ(ini.ReadListItem("L", "gap", 0, item), 0);
    EXPECT_EQ(ini.GetListItemCount("L", "gap"), 3);
    std::vector<std::string> items;
    EXPECT_EQ(ini.ReadList("L", "gap", items), 1);
    EXPECT_EQ(items, (std::vector<std::string>{"a", "", "b"}));

    // after is the whole value the key must hold once the row has run, or null if the key must
    // still be absent.
    struct Case { const char* key; int index; const char* item; int result; const char* after; };
    const Case cases[] = {
        {"three", 1, "2", 1, "2,11,1"},
        {"three", 2, "x", 1, "2,x,1"},
        {"pair", 3, "7", 1, "5,6,7"},
        {"pair", 5, "9", 0, "5,6,7"},
        {"none", 2, "1", 0, nullptr},
        {"none", 1, "1", 1, "1"},
        {"three", 0, "1", 0, "2,x,1"},
    };
    // The rows share one file and depend on their order. The key three goes from 1,11,1 to 2,11,1
    // and then to 2,x,1, and the last row expects that text unchanged. Writing one place past the
    // end appends, as item 3 of 5,6 does; item 5 of a three-item list is refused.
    for (const Case& c : cases)
    {
        EXPECT_EQ(ini.WriteListItem("L", c.key, c.index, c.item), c.result) << c.key << " " << c.index;
        std::string value;
        if (c.after)
        {
            ASSERT_EQ(ini.ReadString("L", c.key, value), 1);
            EXPECT_EQ(value, c.after);
        }
        else
        {
            EXPECT_EQ(ini.ReadString("L", c.key, value), 0);
        }
    }

    EXPECT_EQ(CIniFile::CountListItems(""), 1);
    EXPECT_EQ(CIniFile::GetListItem("", 1, item), 0);
}

TEST_F(IniFileTest, DeleteNeedsTheExactCaseWhileLookupIgnoresIt)
{
    TestFolder::Put(m_path, "[ALARMS]\nAlarmBeep=1\n[Other]\nk=1\n");
    CIniFile ini(m_path);
    // Both deletes fail because the case differs, although the reads below find the same names in
    // that spelling.
    EXPECT_EQ(ini.DeleteSection("alarms"), 0);
    EXPECT_EQ(ini.DeleteKey("ALARMS", "alarmbeep"), 0);
    // Adding a section that exists under another case succeeds without writing a second header, as
    // the comparison below shows.
    EXPECT_EQ(ini.AddSection("alarms"), 1);
    int beep = 0;
    EXPECT_EQ(ini.ReadInt("alarms", "ALARMBEEP", beep), 1);
    EXPECT_EQ(beep, 1);
    EXPECT_EQ(TestFolder::Read(m_path), "[ALARMS]\nAlarmBeep=1\n[Other]\nk=1\n");

    EXPECT_EQ(ini.DeleteKey("ALARMS", "AlarmBeep"), 1);
    EXPECT_EQ(ini.DeleteSection("ALARMS"), 1);
    EXPECT_EQ(ini.DeleteSection("ALARMS"), 0);
    EXPECT_EQ(TestFolder::Read(m_path), "[Other]\nk=1\n");

    EXPECT_EQ(ini.AddSection("New"), 1);
    // The length is passed explicitly so that the string keeps its closing null: z=9 plus one null
    // is 4 characters.
    EXPECT_EQ(ini.WriteSection("Other", std::string("z=9\0", 4)), 1); // exists: untouched
    // Each key=value entry ends in a null and becomes one line of the new section: two entries of
    // 3 characters plus 2 nulls make 8.
    EXPECT_EQ(ini.WriteSection("Fresh", std::string("a=1\0b=2\0", 8)), 1);
    EXPECT_EQ(TestFolder::Read(m_path), "[Other]\nk=1\n[New]\n[Fresh]\na=1\nb=2\n");
}

TEST_F(IniFileTest, NamesComeInFileOrder)
{
    TestFolder::Put(m_path, "[Zeta]\nb=1\na=2\n[Alpha]\n");
    CIniFile ini(m_path);
    std::vector<std::string> names;
    EXPECT_EQ(ini.GetSectionNames(names), 2);
    EXPECT_EQ(names, (std::vector<std::string>{"Zeta", "Alpha"}));
    EXPECT_EQ(ini.GetKeyCount("zeta"), 2);
    std::string name;
    EXPECT_EQ(ini.GetKeyName("Zeta", 1, name), 1);
    EXPECT_EQ(name, "b");
    EXPECT_EQ(ini.GetKeyName("Zeta", 2, name), 1);
    EXPECT_EQ(name, "a");
    EXPECT_EQ(ini.GetKeyName("Zeta", 3, name), 0);
    EXPECT_EQ(ini.GetKeyName("Zeta", 0, name), 0);
    EXPECT_EQ(ini.GetSectionName(2, name), 1);
    EXPECT_EQ(name, "Alpha");
    EXPECT_EQ(ini.GetKeyCount("Alpha"), 0);

    std::string list;
    EXPECT_EQ(ini.ReadString("Zeta", "", list), 1);
    // The names come back in file order, each closed by a null, with one more null ending the
    // list: b, null, a, null, null. The explicit 5 is needed because a plain literal would stop at
    // the first null.
    EXPECT_EQ(list, std::string("b\0a\0\0", 5));
}

TEST_F(IniFileTest, NoPathMeansEveryOperationFails)
{
    COptions options;
    // There is no CIniFile until SetIniFile has been called, so callers have to expect null before
    // that.
    EXPECT_EQ(options.GetIniFile(), nullptr);
    options.SetIniFile("");
    CIniFile* ini = options.GetIniFile();
    ASSERT_NE(ini, nullptr);
    std::string s;
    int i = 0;
    EXPECT_EQ(ini->ReadString("S", "k", s), 0);
    EXPECT_EQ(ini->ReadInt("S", "k", i), 0);
    EXPECT_EQ(ini->WriteString("S", "k", "v"), 0);
    EXPECT_EQ(ini->WriteListItem("S", "k", 1, "v"), 0);
    EXPECT_EQ(ini->AddSection("S"), 0);
    EXPECT_EQ(ini->DeleteSection("S"), 0);
    EXPECT_EQ(ini->GetSectionCount(), 0);
    EXPECT_EQ(ini->BeginUpdate(), 0);

    options.SetIniFile(m_path);
    EXPECT_EQ(options.GetIniFilePath(), m_path);
    EXPECT_EQ(options.GetIniFile()->WriteString("S", "k", "v"), 1);
}

TEST_F(IniFileTest, AnUpdateReplacesTheFileOnlyWhenCommitted)
{
    TestFolder::Put(m_path, "[A]\nk=1\n");
    CIniFile ini(m_path);
    ASSERT_EQ(ini.BeginUpdate(), 1);
    EXPECT_EQ(ini.WriteInt("A", "k", 2), 1);
    EXPECT_EQ(ini.WriteString("B", "x", "y"), 1);
    int k = 0;
    EXPECT_EQ(ini.ReadInt("A", "k", k), 1);
    EXPECT_EQ(k, 2);                                     // the update sees its own writes
    EXPECT_EQ(TestFolder::Read(m_path), "[A]\nk=1\n"); // the file does not yet
    ini.CancelUpdate();
    EXPECT_EQ(TestFolder::Read(m_path), "[A]\nk=1\n");

    ASSERT_EQ(ini.BeginUpdate(), 1);
    ini.WriteInt("A", "k", 3);
    EXPECT_EQ(ini.CommitUpdate(), 1);
    EXPECT_EQ(TestFolder::Read(m_path), "[A]\nk=3\n");

    // A refused value does not stop the others, but the update reports it.
    ASSERT_EQ(ini.BeginUpdate(), 1);
    // A line break inside a value would split it into two lines of the file, so the write is
    // refused.
    EXPECT_EQ(ini.WriteString("A", "bad", "line\nbreak"), 0);
    ini.WriteInt("A", "k", 5);
    // A return of 0 does not tell whether the file changed. Here k=5 was written and only the
    // refused value is reported; with the read-only file below, the result is also 0 but the old
    // text stays.
    EXPECT_EQ(ini.CommitUpdate(), 0);
    EXPECT_EQ(TestFolder::Read(m_path), "[A]\nk=5\n");

    chmod(m_path.c_str(), 0444);
    ASSERT_EQ(ini.BeginUpdate(), 1);
    ini.WriteInt("A", "k", 4);
    EXPECT_EQ(ini.CommitUpdate(), 0);
    EXPECT_EQ(TestFolder::Read(m_path), "[A]\nk=5\n");
}

// The rows show two ways to a result. If the value's first folder also occurs in the settings
// path, the value is attached where that folder stands: C:\Kalvix\Vekfiles becomes
// N:\Kalvix\Vekfiles. Otherwise it goes beside the USERS folder: D:\Data becomes N:\KALVIX\Data.
// Folder names match without regard to case. Network paths, relative paths, a bare drive and a
// drive that is not a letter are refused.
TEST(RelocateFolder, DriveFoldersMoveUnderTheSettingsFile)
{
    struct Case { const char* settings; const char* value; bool ok; const char* result; };
    const Case cases[] = {
        {"N:\\KALVIX\\USERS\\USER1.INI", "C:\\Kalvix\\Vekfiles", true, "N:\\Kalvix\\Vekfiles"},
        {"N:\\KALVIX\\USERS\\USER1.INI", "D:\\Data", true, "N:\\KALVIX\\Data"},
        {"N:\\KALVIX\\USERS\\USER1.INI", "c:Kalvix\\Ovens", true, "N:\\Kalvix\\Ovens"},
        // The folder name must be a whole component, not part of one.
        {"N:\\KALVIXDATA\\USERS\\U.INI", "C:\\Kalvix\\Vekfiles", true, "N:\\KALVIXDATA\\Kalvix\\Vekfiles"},
        {"N:\\APPS\\KALVIX2\\U.INI", "C:\\Kalvix\\Vekfiles", false, nullptr},
        {"N:\\KALVIX\\USERS\\USER1.INI", "\\\\server\\share\\Vekfiles", false, nullptr},
        {"N:\\KALVIX\\USERS\\USER1.INI", "Vekfiles", false, nullptr},
        {"N:\\KALVIX\\USERS\\USER1.INI", "C:", false, nullptr},
        {"N:\\KALVIX\\USERS\\USER1.INI", "1:\\x", false, nullptr},
        // A local settings path: its own spelling and separators.
        {"/srv/kalvix/Users/u.ini", "C:\\Kalvix\\Vek files\\A", true, "/srv/kalvix/Vek files/A"},
    };
    for (const Case& c : cases)
    {
        std::string out = "unchanged";
        EXPECT_EQ(RelocateFolder(c.settings, c.value, out), c.ok) << c.settings << " " << c.value;
        // result is null on the refused rows, so the output is compared only after a success.
        if (c.ok)
        {
            EXPECT_EQ(out, c.result) << c.value;
        }
    }
}

TEST_F(IniFileTest, RewriteSettingsFoldersTouchesOnlyDriveFolders)
{
    const std::string usersDir = m_folder.Path("Kalvix/Users");
    std::filesystem::create_directories(usersDir);
    const std::string settings = usersDir + "/user1.ini";
    TestFolder::Put(settings,
                    "[DIRECTORIES]\r\n"
                    "VekfileDir=C:\\Kalvix\\Vekfiles\r\n"
                    "OvenDir=\\\\server\\share\\Ovens\r\n"
                    "ProductDir=Products\r\n"
                    "ReportsDir=D:\\Reports\r\n"
                    "HelpDir=C:\\Kalvix\\Help\r\n"
                    "[MRU]\r\n"
                    "1=C:\\Kalvix\\Vekfiles\\run.vek\r\n"
                    "2=C:\\Kalvix\\Vekfiles\\old.vek\r\n");
    // Works on the file by its path, so the CIniFile that checks the result is opened afterwards.
    RewriteSettingsFolders(settings);
    const std::string base = m_folder.Path("Kalvix");
    CIniFile ini(settings);
    std::string v;
    // v is reused without checking the return codes. Neighbouring expectations differ, so a read
    // that left v alone would still fail its comparison.
    ini.ReadString("DIRECTORIES", "VekfileDir", v);
    EXPECT_EQ(v, base + "/Vekfiles");
    ini.ReadString("DIRECTORIES", "OvenDir", v);
    EXPECT_EQ(v, "\\\\server\\share\\Ovens");
    ini.ReadString("DIRECTORIES", "ProductDir", v);
    EXPECT_EQ(v, "Products");
    ini.ReadString("DIRECTORIES", "ReportsDir", v);
    EXPECT_EQ(v, base + "/Reports");
    ini.ReadString("DIRECTORIES", "HelpDir", v); // not one of the relocated keys
    EXPECT_EQ(v, "C:\\Kalvix\\Help");
    // In MRU, entry 1 is moved while entry 2 keeps its drive path, although both name the same
    // folder.
    ini.ReadString("MRU", "1", v);
    EXPECT_EQ(v, base + "/Vekfiles/run.vek");
    ini.ReadString("MRU", "2", v);
    EXPECT_EQ(v, "C:\\Kalvix\\Vekfiles\\old.vek");
}

}  // namespace ini_file_test
