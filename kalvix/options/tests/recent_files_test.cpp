/*
 * Exercises the recent-file list of the global options against real files in a temporary folder,
 * since adding, loading, saving and building the menu depend on whether a file exists. The list
 * holds paths with display names, newest first, and goes through an options file or, when one is
 * set, a separate user state file. The tests with a state file also cover last-used folders and
 * export choices. Menu commands are resolved against the items last shown, so the menu must be
 * updated before a command is looked up.
 */
#include "kalvix/options/global_options.h"

#include "kalvix/foundation/ini_file.h"

#include "test_folder.h"

#include <algorithm>
#include <filesystem>

namespace recent_files_test {

namespace {

class RecentFilesTest : public ::testing::Test
{
protected:
    // Creates the file as well as naming it, because a path without a file is not added. Calling
    // it again for a removed file brings that file back, so after a removal a test must not use it
    // for that number.
    CString Run(int n)
    {
        const std::string path = m_folder.Path("run" + std::to_string(n) + ".vek");
        TestFolder::Touch(path);
        return CString(path);
    }
    std::vector<CString> Names() { return m_options.GetRecentFileNames(); }

    TestFolder m_folder;
    CGlobalOptions m_options{kFamilyOven};
};

// Records the calls made on the menu. Enabling a command adds a 0 to the list, so an empty list
// means that EnableCommand was not called at all.
class RecordingMenu : public IRecentFileMenu
{
public:
    void SetRecentFileItems(const std::vector<CString>& names) override { items = names; }
    void EnableCommand(UINT command, bool enable) override { disabled.push_back(enable ? 0 : command); }
    std::vector<CString> items;
    std::vector<UINT> disabled;
};

} // namespace

TEST_F(RecentFilesTest, NineAddsKeepTheNewestEight)
{
    for (int n = 1; n <= 9; ++n)
        m_options.AddRecentFile(Run(n), "Run " + std::to_string(n));
    ASSERT_EQ(m_options.GetRecentFilePaths().size(), 8u);
    // Run 9 is at the top and run 2 last. Run 1 was pushed out, so its name finds nothing either.
    // An index past the end gives an empty path instead of failing.
    EXPECT_EQ(m_options.GetRecentFilePath(0), Run(9));
    EXPECT_EQ(m_options.GetRecentFilePath(7), Run(2));
    EXPECT_EQ(m_options.GetRecentFilePath(8), "");
    EXPECT_EQ(m_options.FindRecentFilePathByName("Run 1"), "");
}

TEST_F(RecentFilesTest, ReAddingMovesTheEntryToTheTopWithItsNewName)
{
    for (int n = 1; n <= 5; ++n)
        m_options.AddRecentFile(Run(n), "Run " + std::to_string(n));
    // Entry 3 holds run 2.
    m_options.AddRecentFile(Run(2), "Renamed");
    EXPECT_EQ(m_options.GetRecentFilePaths().size(), 5u);
    EXPECT_EQ(Names(), (std::vector<CString>{"Renamed", "Run 5", "Run 4", "Run 3", "Run 1"}));

    // Paths are compared exactly: another case is another entry.
    const std::string upper = m_folder.Path("RUN1.VEK");
    // The file has to exist, or the add would be ignored and the count would stay at 5 for the
    // wrong reason.
    TestFolder::Touch(upper);
    m_options.AddRecentFile(upper, "Upper");
    EXPECT_EQ(m_options.GetRecentFilePaths().size(), 6u);
}

TEST_F(RecentFilesTest, AMissingFileIsNotAdded)
{
    m_options.AddRecentFile(Run(1), "Run 1");
    m_options.AddRecentFile(m_folder.Path("gone.vek"), "Gone");
    EXPECT_EQ(m_options.GetRecentFilePaths(), (std::vector<CString>{Run(1)}));
}

TEST_F(RecentFilesTest, FindByNameTakesTheNewestExactMatch)
{
    m_options.AddRecentFile(Run(1), "Same");
    m_options.AddRecentFile(Run(2), "Other");
    m_options.AddRecentFile(Run(3), "Same");
    // Runs 1 and 3 share the name, and the search from the newest entry finds run 3 first. Names
    // are compared with case, so "same" finds nothing.
    EXPECT_EQ(m_options.FindRecentFilePathByName("Same"), Run(3));
    EXPECT_EQ(m_options.FindRecentFilePathByName("same"), "");
}

TEST_F(RecentFilesTest, LoadSkipsMissingFilesAndFallsBackToThePath)
{
    const std::string ini = m_folder.Path("Vantrel.ini");
    // Key 1 names a file that does not exist and key 2 is absent, yet 3 and 4 are still read, so a
    // gap does not end the list. Names belong to the key number: "Third" goes with key 3 although
    // it becomes the first entry. Key 4 has no name and shows its path.
    TestFolder::Put(ini, "[MRU]\n1=" + m_folder.Path("gone.vek") + "\n3=" + Run(3).str() + "\n4=" + Run(4).str() +
                             "\n[MRU_VEKFILE_NAMES]\nVekfileName1=Gone\nVekfileName3=Third\n");
    m_options.SetIniFile(ini);
    ASSERT_EQ(m_options.Load(), 1);
    EXPECT_EQ(m_options.GetRecentFilePaths(), (std::vector<CString>{Run(3), Run(4)}));
    EXPECT_EQ(Names(), (std::vector<CString>{"Third", Run(4)}));
}

// With the user's own state file (in the configuration folder) the recent
// files and the folders last used are kept there and read from there: the
// options file beside the program keeps no list, and the list an options
// file still holds (a program folder copied from another build) is never
// read. Each program folder has its own state file.
TEST_F(RecentFilesTest, TheUsersRecentFilesAndLastFoldersLiveInTheirOwnFile)
{
    const std::string ini = m_folder.Path("program/Vantrel.ini");
    std::filesystem::create_directories(m_folder.Path("program"));
    const CString other = Run(9);
    // The other build's list and the logger offsets file its survey used last.
    const CString otherOffsets = Run(8);
    TestFolder::Put(ini, "[MRU]\n1=" + other.str() + "\n[MRU_VEKFILE_NAMES]\nVekfileName1=Other build\n[LOGGER]\n"
                         "LastLoggerOffsetsFile=" + otherOffsets.str() + "\n");
    // The program folder's whole path becomes part of the state path, so two program folders
    // cannot share a file. With /x/program and /x/config the result is
    // /x/config/recent/x/program/Recent.ini.
    const std::string state = CGlobalOptions::UserStatePathFor(m_folder.Path("program"), m_folder.Path("config"));
    EXPECT_EQ(state, m_folder.Path("config") + "/recent" + m_folder.Path("program") + "/Recent.ini");
    EXPECT_NE(state, CGlobalOptions::UserStatePathFor(m_folder.Path("copy"), m_folder.Path("config")));
    m_options.SetIniFile(ini);
    m_options.SetUserStatePath(state);
    ASSERT_EQ(m_options.Load(), 1);
    EXPECT_TRUE(m_options.GetRecentFilePaths().empty()) << "the options file's list is another folder's";
    EXPECT_TRUE(m_options.GetLastLoggerOffsetsFile().IsEmpty()) << "the options file's offsets file is another folder's";

    const std::string chosen = m_folder.Path("my runs");
    std::filesystem::create_directories(chosen);
    m_options.AddRecentFile(Run(1), "Run 1");
    m_options.SetLastVekfileDir(CString(chosen.c_str()));
    const CString offsets = Run(2);
    m_options.SetLastLoggerOffsetsFile(offsets);
    ASSERT_EQ(m_options.Save(), 1);
    std::vector<std::string> loggerKeys;
    // The key was in the options file at the start, so Save has to remove it, not merely refrain
    // from writing it. The same goes for the MRU section below.
    CIniFile(ini).GetKeyNames("LOGGER", loggerKeys);
    EXPECT_EQ(std::count(loggerKeys.begin(), loggerKeys.end(), "LastLoggerOffsetsFile"), 0)
        << "no last-used file beside the program";
    std::vector<std::string> sections;
    CIniFile(ini).GetSectionNames(sections);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "MRU"), 0) << "no list beside the program";
    std::string value;
    EXPECT_EQ(CIniFile(state).ReadString("MRU", "1", value), 1);
    EXPECT_EQ(value, Run(1).str());

    // A new object with the same two paths must get the list, the folder and the offsets file from
    // the state file, as the options file no longer holds them.
    CGlobalOptions again(kFamilyOven);
    again.SetIniFile(ini);
    again.SetUserStatePath(state);
    ASSERT_EQ(again.Load(), 1);
    EXPECT_EQ(again.GetRecentFileNames(), (std::vector<CString>{"Run 1"}));
    EXPECT_EQ(again.GetLastVekfileDir(), CString(chosen.c_str()));
    EXPECT_EQ(again.GetLastLoggerOffsetsFile(), offsets);
    // A folder that is gone is no proposal.
    std::filesystem::remove(chosen);
    // The state file still names the removed folder, so Load has to check that it exists before
    // offering it.
    CGlobalOptions gone(kFamilyOven);
    gone.SetIniFile(ini);
    gone.SetUserStatePath(state);
    ASSERT_EQ(gone.Load(), 1);
    EXPECT_NE(gone.GetLastVekfileDir(), CString(chosen.c_str()));
}

// The results export's "Header" and "To a file" are this user's: kept in
// the user's state file, read back from there over what the options file
// beside the program says, each way.
TEST_F(RecentFilesTest, TheExportChoicesAreKeptInTheUsersStateFile)
{
    const std::string ini = m_folder.Path("program/Vantrel.ini");
    std::filesystem::create_directories(m_folder.Path("program"));
    const std::string state = CGlobalOptions::UserStatePathFor(m_folder.Path("program"), m_folder.Path("config"));
    // The rounds share both files, so each starts from the choices of the one before. Together
    // they switch the two choices on and off, and in the last round they differ.
    for (const auto& [header, toFile] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{1, 0}}) {
        SCOPED_TRACE(std::to_string(header) + std::to_string(toFile));
        CGlobalOptions given(kFamilyOven);
        given.SetIniFile(ini);
        given.SetUserStatePath(state);
        // Nothing has written the options file before the first round, so a result of 0 is
        // accepted here. After the save, Load must return 1.
        ASSERT_GE(given.Load(), 0);
        // The readings' compact header and zoom stay as they were.
        given.SetDataExportRawMeasurementsOptions(6 | header);
        given.SetDataExportToFile(toFile);
        ASSERT_EQ(given.Save(), 1);
        // Starts at -1 so that a read that stores nothing cannot pass for a header of 0.
        int stored = -1;
        EXPECT_EQ(CIniFile(state).ReadInt("EXPORT_CHOICES", "Header", stored), 1);
        EXPECT_EQ(stored, header);
        // Another user's choices in the options file are not this user's.
        CIniFile(ini).WriteInt("GENERAL", "DataExportToFile", 1 - toFile);
        // The options file now says the opposite of the user's choice, so the check on the export
        // target passes only if the state file wins.
        CGlobalOptions again(kFamilyOven);
        again.SetIniFile(ini);
        again.SetUserStatePath(state);
        ASSERT_EQ(again.Load(), 1);
        // The header is the lowest bit of the options value, and 6 sets the two bits above it. The
        // result is 7 or 6, so those two bits must survive the state file's header being merged
        // in.
        EXPECT_EQ(again.GetDataExportRawMeasurementsOptions(), 6 | header);
        EXPECT_EQ(again.GetDataExportToFile(), toFile);
    }
}

TEST_F(RecentFilesTest, SavePrunesVanishedFilesAndKeepsOldNameKeys)
{
    const std::string ini = m_folder.Path("Vantrel.ini");
    TestFolder::Put(ini, "");
    m_options.SetIniFile(ini);
    for (int n = 1; n <= 3; ++n)
        m_options.AddRecentFile(Run(n), "Run " + std::to_string(n));
    ASSERT_EQ(m_options.Save(), 1);
    // The saved order is run 3, 2, 1 under keys 1 to 3. With runs 2 and 1 removed, the next save
    // leaves a single path under key 1.
    std::filesystem::remove(Run(2).str());
    std::filesystem::remove(Run(1).str());
    ASSERT_EQ(m_options.Save(), 1);

    CIniFile file(ini);
    std::vector<std::string> keys;
    file.GetKeyNames("MRU", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"1"}));
    std::string name;
    // Name keys are not pruned with the paths, so VekfileName3 outlives its entry. The list is
    // read by path keys, so the leftover name does not come back as an entry.
    EXPECT_EQ(file.ReadString("MRU_VEKFILE_NAMES", "VekfileName3", name), 1);

    CGlobalOptions again(kFamilyOven);
    again.SetIniFile(ini);
    ASSERT_EQ(again.Load(), 1);
    EXPECT_EQ(again.GetRecentFileNames(), (std::vector<CString>{"Run 3"}));
}

TEST_F(RecentFilesTest, MenuCommandsMapToTheEntriesShown)
{
    m_options.AddRecentFile(Run(3), "Three");
    m_options.AddRecentFile(Run(2), "Two");
    m_options.AddRecentFile(Run(1), "One");
    std::filesystem::remove(Run(2).str());

    RecordingMenu menu;
    // Run 2 is gone, so the menu shows two of the three entries. The second command must then open
    // run 3, although that is the third entry in the list: commands follow the items shown.
    m_options.UpdateRecentFileMenu(&menu, 0);
    EXPECT_EQ(menu.items, (std::vector<CString>{"One", "Three"}));
    EXPECT_TRUE(menu.disabled.empty());
    EXPECT_EQ(m_options.GetRecentFileForCommand(kFirstRecentFileCommand), Run(1));
    EXPECT_EQ(m_options.GetRecentFileForCommand(kFirstRecentFileCommand + 1), Run(3));
    EXPECT_EQ(m_options.GetRecentFileForCommand(kFirstRecentFileCommand + 2), "");
    EXPECT_EQ(m_options.GetRecentFileForCommand(kFirstRecentFileCommand - 1), "");
    // The vanished entry stays in the lists until the next save.
    EXPECT_EQ(m_options.GetRecentFilePaths().size(), 3u);

    RecordingMenu grey;
    m_options.UpdateRecentFileMenu(&grey, 1);
    EXPECT_EQ(grey.items.size(), 2u);
    // With the flag set, all eight command ids are disabled although two items are shown, so no id
    // of the range is left enabled.
    ASSERT_EQ(grey.disabled.size(), 8u);
    EXPECT_EQ(grey.disabled.front(), kFirstRecentFileCommand);
    EXPECT_EQ(grey.disabled.back(), kFirstRecentFileCommand + 7);
}

TEST_F(RecentFilesTest, SettersCheckTheIndex)
{
    m_options.AddRecentFile(Run(1), "One");
    // With one entry, index 1 is out of range: the setter returns 0 and does not append. A null
    // list below is ignored and does not empty the entries.
    EXPECT_EQ(m_options.SetRecentFile(1, Run(2), "Two"), 0);
    EXPECT_EQ(m_options.SetRecentFile(0, Run(2), "Two"), 1);
    EXPECT_EQ(m_options.GetRecentFilePath(0), Run(2));
    m_options.SetRecentFilePaths(nullptr);
    EXPECT_EQ(m_options.GetRecentFilePaths().size(), 1u);
}

}  // namespace recent_files_test
