// The file-system check and repair of a 21-series logger against the
// in-process simulator's command line and file system: the report from its
// dated header to the verdict, the folders the listing names, and what is
// no verdict at all.
#include "kalvix/comms/layer/logger_file_system_check.h"
#include "kalvix/comms/tests/support/file_system_report.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/foundation/code_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace logger_file_system_check_test {
namespace {

// What the simulated logger answers and holds. The defaults describe a sound file system, and a
// test changes the one member its case is about. Listings and files are set separately, so a
// listing can name a file that is not there.
struct SFileSystem
{
    std::vector<std::string> status{"Blocks: 1024 good, 0 bad"};
    // Run02 is left out, so the run folders have to be taken from the listing and not counted up
    // from zero. Connect stores files for these same three runs, and the two must be changed
    // together.
    std::vector<std::string> root{"  <DIR>  Logger", "  <DIR>  Run00", "  <DIR>  Run01", "  <DIR>  Run03"};
    std::vector<std::string> bookkeeping{"Events 120", "RunStates 40", "Config 10", "State 4"};
    bool statusFails = false;
    // The order matters: a test drops the last entry to make /Logger/State unreadable while
    // bookkeeping still lists it.
    std::vector<std::string> files{"/Logger/Events", "/Logger/RunStates", "/Logger/Config", "/Logger/State"};
};

class FileSystemCheck : public ::testing::Test
{
protected:
    FileSystemCheck()
    {
        // The process id and the test name keep tests that run side by side from writing to the
        // same report.
        m_path = std::filesystem::temp_directory_path() /
                 ("kalvix-fscheck-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        std::filesystem::remove(m_path);
    }
    ~FileSystemCheck() override { std::filesystem::remove(m_path); }

    void Connect(const SFileSystem& fs)
    {
        // The hook is static and runs after this function has returned, so it holds its own copy
        // of fs.
        CSessionTransport::s_setup = [fs](loggersim::LoggerSimulator& logger) {
            logger.SetCommandLineAnswer("flashInfo -i", {"NAND flash device information", "Size 128 MB"});
            logger.SetCommandLineAnswer("flashInfo -s", fs.status);
            if (fs.statusFails)
                logger.SetCommandLineFailure("flashInfo -s");
            logger.SetCommandLineAnswer("dir", fs.root);
            logger.SetCommandLineAnswer("dir /Logger", fs.bookkeeping);
            // The erase command asks a question and "yes" is answered as a command of its own; the
            // repair test depends on both answers.
            logger.SetCommandLineAnswer("testFlash -e", {"Erase the flash? (yes/no)"});
            logger.SetCommandLineAnswer("yes", {"Flash erased"});
            for (const std::string& path : fs.files)
                logger.Service().Files()[path] = "data of " + path;
            // The run files do not depend on fs: they are stored even when a case changes the
            // listing.
            for (const char* run : {"/Run00/", "/Run01/", "/Run03/"})
                for (const char* file : {"Events", "LogProbes", "PhyProbes", "Thumbnail.csv"})
                    logger.Service().Files()[std::string(run) + file] = "run data";
        };
    }
    // The report after its dated header line.
    std::string Report() const
    {
        std::stringstream text;
        text << std::ifstream(m_path, std::ios::binary).rdbuf();
        const std::string all = text.str();
        // The date and time differ from run to run, so the header is matched by its shape and cut
        // off, and the rest can be compared exactly. The anchor demands that it opens the file.
        static const std::regex header("^\r\n----------------\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d----------------\r\n");
        std::smatch match;
        EXPECT_TRUE(std::regex_search(all, match, header)) << all;
        // The match refers into the string all, so the suffix is copied into the result while that
        // string still exists.
        return match.suffix();
    }
    CString Path() const { return CString(m_path.string().c_str()); }

    // The persona is a type 16 logger, which the expected report names through
    // GetLoggerTypeName(16).
    CLoggerSession session{"vek21-16"};
    std::filesystem::path m_path;
};

TEST_F(FileSystemCheck, TheListedFoldersAreReadAndAMissingFileIsAWarning)
{
    Connect(SFileSystem{});
    int verdict = -5;
    // The return value says that the check was carried out, and the verdict says what it found;
    // the two are separate.
    ASSERT_EQ(CheckLoggerFileSystem(&session.logger, 1, Path(), &verdict), 1);
    EXPECT_EQ(verdict, kFileSystemSound);
    const std::string expected = SoundFileSystemReport(GetLoggerTypeName(16));
    EXPECT_EQ(Report(), expected);
    // The check has to drop the connection it made.
    EXPECT_EQ(session.logger.IsConnected(), 0);
}

// In each row the call itself succeeds with 1, even where the file system could not be checked;
// the difference lies in the verdict and in how far the report goes.
TEST_F(FileSystemCheck, VerdictsOfABrokenOrUnreadFileSystem)
{
    struct SCase
    {
        const char* name;
        SFileSystem fs;
        int verdict;
        const char* ending;
        // Text of a later step that must not appear, which shows that the check stopped early
        // enough.
        const char* absent;
    };
    SFileSystem noMount;
    noMount.status = {"Can't get device from mount point"};
    SFileSystem noStatus;
    noStatus.statusFails = true;
    SFileSystem unreadable;
    unreadable.files.pop_back();   // /Logger/State listed but empty
    const SCase cases[] = {
        {"no device at the mount point", noMount, kFileSystemHasErrors,
         "\r\nThe logger has no file system. Click 'Fix' to fix this.\r\nFile System has Errors.\r\n",
         "Reading the directory structure."},
        {"no flash status", noStatus, kFileSystemNotChecked,
         "File System not checked: the logger did not answer on its command line.\r\n", "Reading the file"},
        {"a bookkeeping file that cannot be read", unreadable, kFileSystemHasErrors,
         "File System has Errors.\r\n", "Checking the contents of the Run Directories."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The header, the ending and the absent text are looked for in the whole file, so text
        // from the case before would spoil the result.
        std::filesystem::remove(m_path);
        CLoggerSession fresh{"vek21-16"};
        Connect(c.fs);
        int verdict = -5;
        ASSERT_EQ(CheckLoggerFileSystem(&fresh.logger, 1, Path(), &verdict), 1);
        EXPECT_EQ(verdict, c.verdict);
        const std::string report = Report();
        const std::string ending = c.ending;
        // Without this guard a report shorter than the ending would make the unsigned subtraction
        // below wrap, and substr would throw.
        ASSERT_GE(report.size(), ending.size());
        EXPECT_EQ(report.substr(report.size() - ending.size()), ending) << report;
        EXPECT_EQ(report.find(c.absent), std::string::npos) << report;
    }
}

TEST_F(FileSystemCheck, TheRepairErasesConfirmsAndPowersDown)
{
    Connect(SFileSystem{});
    int confirmed = -1;
    ASSERT_EQ(FixLoggerFileSystem(&session.logger, 1, Path(), &confirmed), 1);
    EXPECT_EQ(confirmed, 1);
    const std::string report = Report();
    // Searching backwards from position 0 can match at the very start alone, so this tests what
    // the report begins with.
    EXPECT_EQ(report.rfind("Fixing the logger's file system.\r\nConnecting to logger...\r\n", 0), 0u) << report;
    // The command stands in the report with its carriage return, followed directly by the logger's
    // question.
    EXPECT_NE(report.find("testFlash -e\rErase the flash? (yes/no)\r\n\r\n"), std::string::npos);
    EXPECT_NE(report.find("\r\nPowering down the logger.\r\nkilltask 3 \r"), std::string::npos);
    const std::string ending = "\r\nFinished fixing the logger's file system.\r\n";
    EXPECT_EQ(report.substr(report.size() - ending.size()), ending);
}

TEST_F(FileSystemCheck, ALoggerThatDoesNotAnswerLeavesTheHeaderAndTheFailure)
{
    // This persona gives no answer, so the call returns 0, yet the report must still hold its
    // header and the reason.
    CLoggerSession silent{"silent"};
    int verdict = -5;
    EXPECT_EQ(CheckLoggerFileSystem(&silent.logger, 1, Path(), &verdict), 0);
    EXPECT_EQ(Report(), "Checking the logger's file system.\r\nConnecting to logger...\r\nFailed to connect to logger.\r\n");
}

TEST_F(FileSystemCheck, AReportOfAnEarlierDayIsEmptied)
{
    // The temporary stream is closed at the end of the statement, so the 18 characters are on disk
    // before the size is asked.
    std::ofstream(m_path, std::ios::binary) << "yesterday's report";
    StartFileSystemReportOfToday(Path());
    EXPECT_EQ(std::filesystem::file_size(m_path), 18u) << "written today: kept";
    // Going back 48 hours gives an earlier date whatever the time of day at which the test runs.
    std::filesystem::last_write_time(m_path, std::filesystem::last_write_time(m_path) - std::chrono::hours(48));
    StartFileSystemReportOfToday(Path());
    // The file is emptied and not deleted: file_size would throw if it were gone.
    EXPECT_EQ(std::filesystem::file_size(m_path), 0u);
    EXPECT_EQ(FileSystemReportPath(CString("/home/u/Vekfiles")), CString("/home/u/Vekfiles/CheckFileSystem.txt"));
    // A folder that already ends in a slash must not get a second one.
    EXPECT_EQ(FileSystemReportPath(CString("/home/u/Vekfiles/")), CString("/home/u/Vekfiles/CheckFileSystem.txt"));
}

} // namespace
} // namespace logger_file_system_check_test
