/*
 * Runs the download-and-save command against scripted callbacks in place of a logger, a document
 * and a printer, then checks the file names, prompts, prints and process files that result. The
 * callbacks share the fixture's members: download replaces the current run, currentRun hands it
 * out, and save takes its answers from a queue. A test therefore sets those members before it
 * calls Run.
 */
#include "kalvix/app/ui/download_plus_manager.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace download_plus_manager_test {
namespace {

// Gives a local time on a fixed day. tm_year counts from 1900 and tm_mon from zero, so month 2 is
// March and At(14, 5) appears in file names as 2024-03-03 14-05.
std::time_t At(int hour, int minute)
{
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 3;
    when.tm_hour = hour;
    when.tm_min = minute;
    // A negative value lets mktime work out daylight saving itself, so the hour holds in any time
    // zone.
    when.tm_isdst = -1;
    return std::mktime(&when);
}

// A logger holding runs runs, a document holding the run downloaded last,
// and saves that answer as the test scripts them.
class DownloadPlus : public ::testing::Test
{
protected:
    // The lambdas capture the fixture and not copies of its members, so a manager built from them
    // must not outlive the test.
    SDownloadPlusOperations Operations()
    {
        SDownloadPlusOperations ops;
        ops.download = [this](const CString& processFile, int* position, int, std::vector<unsigned>*) {
            // The position is both input and output: with two runs it goes 0, 1, -1, and -1 marks
            // the end. A position out of range fails and changes nothing.
            if (*position < 0 || *position >= runs)
                return false;
            processFiles.push_back(static_cast<const char*>(processFile));
            *position = *position + 1 < runs ? *position + 1 : -1;
            // Replacing the run destroys the previous one, so a pointer from currentRun is good
            // only until the next successful download.
            current = std::make_unique<CVekfile>(0);
            return true;
        };
        ops.currentRun = [this] { return current.get(); };
        // Answers are 1 for saved, 0 for failed and -1 for cancelled by the user. An empty queue
        // means saved, so tests script only the trouble they need.
        ops.save = [this](CVekfile*, bool prompting) {
            calls.push_back(prompting ? "prompt" : "save");
            if (saveAnswers.empty())
                return 1;
            const int answer = saveAnswers.front();
            saveAnswers.pop_front();
            return answer;
        };
        ops.print = [this] { ++prints; };
        ops.markModified = [this](CVekfile*) { modified = true; };
        ops.tell = [this](UINT id) { told.push_back(id); };
        return ops;
    }
    CDownloadPlusManager Manager()
    {
        CDownloadPlusManager manager(&options, &debug, Operations());
        manager.m_rule.mode = 2;
        manager.m_rule.prefix = "Line1";
        manager.m_rule.runFolder = "/runs";
        manager.m_rule.extension = ".vek";
        manager.m_rule.now = At(14, 5);
        // No name is ever taken, so the expected names depend only on the rule and the fixed time.
        manager.m_rule.exists = [](const CString&) { return false; };
        return manager;
    }
    CGlobalOptions options;
    CGlobalDebugOptions debug;
    int runs = 2;
    std::unique_ptr<CVekfile> current;
    // Gets one entry per successful download, so its size also counts the runs fetched.
    std::vector<std::string> processFiles;
    std::deque<int> saveAnswers;
    std::vector<std::string> calls;
    std::vector<UINT> told;
    int prints = 0;
    bool modified = false;
};

TEST_F(DownloadPlus, TwoRunsAreSavedWithALetterEachAndPrinted)
{
    CDownloadPlusManager manager = Manager();
    EXPECT_EQ(manager.Run(), 1);
    ASSERT_EQ(manager.m_saved.size(), 2u);
    EXPECT_EQ(std::string(manager.m_saved[0]), "/runs/Line1 2024-03-03 14-05a.vek");
    EXPECT_EQ(std::string(manager.m_saved[1]), "/runs/Line1 2024-03-03 14-05b.vek");
    EXPECT_EQ(prints, 2);
    EXPECT_EQ(processFiles, (std::vector<std::string>{"", ""}));
}

TEST_F(DownloadPlus, OneRunHasNoLetter)
{
    // The first download already sets the position to -1, which tells a lone run from the first of
    // several.
    runs = 1;
    CDownloadPlusManager manager = Manager();
    manager.Run();
    ASSERT_EQ(manager.m_saved.size(), 1u);
    EXPECT_EQ(std::string(manager.m_saved[0]), "/runs/Line1 2024-03-03 14-05.vek");
    EXPECT_EQ(prints, 1);
}

TEST_F(DownloadPlus, AFailedSaveAsksForANameAndACancelEndsTheCommand)
{
    saveAnswers = {0, 0, -1};  // fails, the prompted save fails, then the user cancels
    CDownloadPlusManager manager = Manager();
    EXPECT_EQ(manager.Run(), 1);
    // Trace: the plain save gives 0, the first prompt gives 0 and asks again, the second gives -1
    // and stops. The failure message is told once although two saves failed.
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "prompt", "prompt"}));
    EXPECT_EQ(told, (std::vector<UINT>{kDownloadPlusSaveFailedString}));
    EXPECT_TRUE(modified) << "the run stays open and changed";
    EXPECT_TRUE(manager.m_saved.empty());
    EXPECT_EQ(processFiles.size(), 1u) << "no further run is downloaded";
}

TEST_F(DownloadPlus, AFixedProcessFileGoesWithEveryRun)
{
    options.SetDownloadPlusProcessFile("/p/oven.pro");
    CDownloadPlusManager manager = Manager();
    // Replaces the mode 2 set by Manager(), and has to come before Run.
    manager.m_rule.mode = 1;
    manager.Run();
    EXPECT_EQ(processFiles, (std::vector<std::string>{"/p/oven.pro", "/p/oven.pro"}));
}

} // namespace
} // namespace download_plus_manager_test
