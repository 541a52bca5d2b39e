#include "kalvix/dialogs/run_file_names.h"
#include "kalvix/foundation/string_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace run_file_names_test {

std::tm At(int year, int month, int day, int hour, int minute)
{
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    return when;
}

TEST(RunFileNames, ATimestampGoesBeforeTheExtensionWithOneBlank)
{
    const std::tm when = At(2024, 5, 1, 14, 30);
    struct Case
    {
        const char* path;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{{"Oven A.vk", "Oven A 2024-05-01 14-30.vk"},
                                           {"Oven A .vk", "Oven A 2024-05-01 14-30.vk"},
                                           {"C:\\Runs\\Line 3.vek", "C:\\Runs\\Line 3 2024-05-01 14-30.vek"},
                                           {"/data/runs/Live", "/data/runs/Live 2024-05-01 14-30"},
                                           {"a.vek.b.vek", "a 2024-05-01 14-30.vek"}})
        EXPECT_EQ(std::string(BuildTimestampedFileName(c.path, when)), c.name) << c.path;
    // The clock's own time has the same form.
    const std::string now(BuildTimestampedFileName("Run.vek"));
    EXPECT_EQ(now.size(), std::string("Run 2024-05-01 14-30.vek").size());
}

TEST(RunFileNames, ARunFileIsNamedInTheFolderWithTheExtensionOfItsRunType)
{
    CScopedStringTable texts({{761, ".vek"}, {784, ".bvk"}, {786, ".mvk"}});
    struct Case
    {
        const char* run;
        int type;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{{"C:\\Old\\Line 3.vek", 0, "/runs/Line 3.vek"},
                                           {"Line 3", 4, "/runs/Line 3.bvk"},
                                           {"Line 3.vek", 7, "/runs/Line 3.mvk"},
                                           {"a.vek.b", 0, "/runs/a.vek"}})
        EXPECT_EQ(std::string(BuildVekfileFileName(c.run, c.type, "/runs/x.vek")), c.name) << c.run;
}

TEST(RunFileNames, TheVersionTextGivesTheNumberTheSaveStamps)
{
    struct Case
    {
        const char* text;
        double version;
    };
    for (const Case& c : std::vector<Case>{{"8.12", 8.12},
                                           {"8,1,2,0", 8.012},
                                           {"8.1.0.4", 8.01},
                                           {"10,2", 10.02},
                                           {"", 0.0},
                                           {"version", 0.0},
                                           {"8", 0.0}})
        EXPECT_NEAR(ProgramVersionNumber(c.text), c.version, 1e-12) << c.text;
    EXPECT_EQ(ProgramVersionNumber(nullptr), 0.0);
}

TEST(RunFileNames, AnArchiveTakesTheNextFreeNameAndTheLoggersNumber)
{
    std::set<std::string> files;
    auto exists = [&files](const CString& name) { return files.count(std::string(name)) > 0; };
    EXPECT_EQ(std::string(BuildArchiveFileName("/runs/Live.vek", "/vekfiles", 0, ".vek", exists)), "/runs/Live.vek");
    files = {"/runs/Live.vek", "/runs/Live(1).vek"};
    EXPECT_EQ(std::string(BuildArchiveFileName("/runs/Live.vek", "/vekfiles", 0, ".vek", exists)), "/runs/Live(2).vek");
    // Logger 2 of a multiple-logger recording; a run without a folder goes
    // to the run-file folder.
    EXPECT_EQ(std::string(BuildArchiveFileName("Live.vek", "/vekfiles", 2, ".vek", exists)), "/vekfiles/Live [2].vek");
    EXPECT_EQ(std::string(BuildArchiveFileName("C:\\Runs\\Live.xyz", "", 0, ".vek", exists)), "C:\\Runs\\Live.vek");
}

TEST(RunFileNames, ARecoveredRunFileStaysInItsFolderUnderAPlainName)
{
    struct Case
    {
        const char* bad;
        const char* stored;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{
             {"RUN1.bad", "C:\\Runs\\Other.vek", "RUN1.vek"},       // not a temporary name: its own
             {"~A12.bad", "C:\\Runs\\Line 3.vek", "Line 3.vek"},
             {"~A12.bad", "/data/runs/Line 4.vek", "Line 4.vek"},
             {"~A12.bad", "", "~A12.vek"},
             {"~A12.bad", "..\\..\\..\\etc\\passwd", "passwd.vek"}, // only the last component
             {"~A12.bad", "C:\\Runs\\..", "~A12.vek"},
             {"~A12.bad", "C:\\Runs\\a*b.vek", "~A12.vek"},
             {"~A12.bad", "C:\\Runs\\tab\tname.vek", "~A12.vek"},
             {"~A12.bad", "C:\\Runs\\   .vek", "~A12.vek"}})
        EXPECT_EQ(std::string(BuildRecoveredRunFileName(c.bad, c.stored, ".vek")), c.name) << c.stored;
}

TEST(RunFileNames, TheArchivePeriodIsWholeMinutesOrWholeTensOfSeconds)
{
    struct Case
    {
        long long period;
        int everyMs;
    };
    for (const Case& c : std::vector<Case>{{0, 10000},
                                           {9999, 10000},
                                           {10000, 10000},
                                           {25000, 20000},
                                           {59999, 50000},
                                           {60000, 60000},
                                           {90000, 60000},
                                           {119000, 60000},
                                           {150000, 120000}}) {
        const SArchiveSchedule schedule = GetArchiveSchedule(c.period);
        EXPECT_EQ(schedule.ticksPerArchive * schedule.intervalMs, c.everyMs) << c.period;
        EXPECT_EQ(schedule.intervalMs, c.period >= 60000 ? 60000 : 10000) << c.period;
    }
}

TEST(RunFileNames, ADueArchiveThatMustWaitIsMadeAtTheNextTick)
{
    CArchiveCountdown countdown(GetArchiveSchedule(30000));
    EXPECT_FALSE(countdown.Tick(true));
    EXPECT_FALSE(countdown.Tick(true));
    // Due, but a dialog is in front.
    EXPECT_FALSE(countdown.Tick(false));
    EXPECT_EQ(countdown.GetTickCount(), 3);
    EXPECT_TRUE(countdown.Tick(true));
    EXPECT_EQ(countdown.GetTickCount(), 0);
}

} // namespace run_file_names_test
