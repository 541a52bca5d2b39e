// Thermocouple usage totals kept in correction files: counting a run once,
// counting it again shortly after, taking it off, and keeping the run's own
// corrections in step with the files.
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/records/thermocouple_usage.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace thermocouple_usage_test {

using namespace vekfile_test;

constexpr long long kMinute = 60000;
// Counted in days, as COleDateTime stores it, with .5 for noon; minutes are therefore divided by
// 1440 before they are added.
constexpr double kStart = 46000.5;   // the run's start date

// A run whose probe 0 spans the minutes given, starting the minutes after kStart.
std::unique_ptr<CVekfile> RunOf(int minutes, double startMinutes = 0.0, int runType = 0)
{
    auto run = std::make_unique<CVekfile>(0);
    // One sample more than the minutes, a minute apart: 31 samples span 30 minutes, and a single
    // sample gives a run with no duration.
    run->AddProbeResult(MakeProbe(1, 0, 2, minutes + 1, kMinute));
    run->SetStartDateTime(COleDateTime(kStart + startMinutes / 1440.0));
    run->SetRunType(runType);
    return run;
}

// Usage state in the units the cases are written in. SetUsage turns it into a correction, and the
// first test also uses it for the state expected after a count.
struct SUsage {
    long long total;
    int count;
    double lastMinutes;   // the last run start, minutes after kStart; -1 none
    // The total before the last counted run. A repeat count starts from here: with 600 minutes
    // before it, a repeat of 40 gives 640, not 670.
    long long previous;
};

void SetUsage(CMeasurementCorrection& correction, const SUsage& usage)
{
    correction.m_usageTime = CMilliseconds(usage.total);
    correction.m_nUseCount = usage.count;
    correction.m_lastUseDate =
        usage.lastMinutes < 0 ? COleDateTime() : COleDateTime(kStart + usage.lastMinutes / 1440.0);
    correction.m_previousUsageTime = CMilliseconds(usage.previous);
    // A first use 30 days before the run, so that a count replacing this date with the run's own
    // would show.
    correction.m_firstUseDate = COleDateTime(kStart - 30.0);
}

// A count within 10 minutes of the last one, 10 itself included, replaces that run's share; a
// later one adds a new use. From 630 minutes with 600 before, a 40-minute repeat gives 640 and
// leaves the count at 4, while 30 minutes counted 11 minutes later give 660 and a count of 5.
TEST(ThermocoupleUsage, ARunCountsOnceAndAgainShortlyAfterReplacesItsShare)
{
    const long long hours10 = 600 * kMinute;
    const SUsage counted{hours10 + 30 * kMinute, 4, 0.0, hours10};
    struct Case {
        const char* name;
        SUsage before;
        int minutes;
        double startMinutes;
        SUsage after;
    };
    // The last row repeats with a shorter run: 600 + 20 would be 620, but the total stays at 630,
    // so a repeat can raise the share but not lower it.
    const Case cases[] = {
        {"first count", {hours10, 3, -1, 0}, 30, 0.0, counted},
        {"the same run 5 min later", counted, 30, 5.0, {hours10 + 30 * kMinute, 4, 5.0, hours10}},
        {"a longer run 5 min later", counted, 40, 5.0, {hours10 + 40 * kMinute, 4, 5.0, hours10}},
        {"11 min later is a new use", counted, 30, 11.0, {hours10 + 60 * kMinute, 5, 11.0, hours10 + 30 * kMinute}},
        {"10 min later is the same use", counted, 20, 10.0, {hours10 + 30 * kMinute, 4, 10.0, hours10}},
    };
    for (const Case& c : cases) {
        SThermocoupleUsageSettings settings;
        auto run = RunOf(c.minutes, c.startMinutes);
        CMeasurementCorrection correction;
        SetUsage(correction, c.before);
        ChangeRunThermocoupleUsage(run.get(), &correction, settings);
        EXPECT_EQ(correction.m_usageTime.GetMilliseconds(), c.after.total) << c.name;
        EXPECT_EQ(correction.m_nUseCount, c.after.count) << c.name;
        // Dates are doubles in days, hence the tolerance: 1e-9 of a day is about 0.09 ms.
        EXPECT_NEAR(static_cast<double>(correction.m_lastUseDate), kStart + c.after.lastMinutes / 1440.0, 1e-9)
            << c.name;
        EXPECT_EQ(correction.m_previousUsageTime.GetMilliseconds(), c.after.previous) << c.name;
        EXPECT_EQ(correction.m_nUsed, 1) << c.name;
        EXPECT_NEAR(static_cast<double>(correction.m_firstUseDate), kStart - 30.0, 1e-9) << c.name;
    }
}

// Each row breaks one condition for counting, and the fresh correction must then keep its zeros.
// The last row's two paths differ in case alone, so the comparison has to ignore case to see the
// same file.
TEST(ThermocoupleUsage, RunsThatDoNotCount)
{
    struct Case {
        const char* name;
        bool reflow;
        bool keep;
        int runType;
        int minutes;
        const char* presentPath;
    };
    const Case cases[] = {
        {"reflow family, ordinary run", true, true, 0, 30, ""},
        {"totals not kept", false, false, 0, 30, ""},
        {"no duration", false, true, 0, 0, ""},
        {"the file the run already has", false, true, 0, 30, "C:\\OFFSETS\\A.COR"},
    };
    for (const Case& c : cases) {
        SThermocoupleUsageSettings settings;
        settings.reflowFamily = c.reflow;
        settings.keepTotals = c.keep;
        auto run = RunOf(c.minutes, 0.0, c.runType);
        if (*c.presentPath) {
            auto* present = new CMeasurementCorrection;
            present->SetFilePath(c.presentPath);
            run->SetMeasurementCorrection(present, false);
        }
        CMeasurementCorrection correction;
        correction.SetFilePath("c:\\offsets\\a.cor");
        ChangeRunThermocoupleUsage(run.get(), &correction, settings);
        EXPECT_EQ(correction.m_nUseCount, 0) << c.name;
        EXPECT_EQ(correction.m_usageTime.GetMilliseconds(), 0) << c.name;
    }
    // A reflow survey run counts in the reflow family.
    SThermocoupleUsageSettings reflow;
    reflow.reflowFamily = true;
    // Run type 7 sets this run apart from the first row, where type 0 under the same setting was
    // not counted.
    auto survey = RunOf(30, 0.0, 7);
    CMeasurementCorrection correction;
    ChangeRunThermocoupleUsage(survey.get(), &correction, reflow);
    EXPECT_EQ(correction.m_nUseCount, 1);
}

// Gives each test a folder of its own, made before the test and removed with its contents
// afterwards, so totals left by one test cannot reach the next.
class ThermocoupleUsageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("kalvix_tc_usage_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    CString PathOf(const char* name) const { return CString((folder / name).string().c_str()); }
    // A correction file with the usage given; the path it was written to.
    CString WriteFile(const char* name, const SUsage& usage)
    {
        CMeasurementCorrection file;
        SetUsage(file, usage);
        const CString path = PathOf(name);
        // EXPECT_TRUE and not ASSERT_TRUE, since GoogleTest's fatal assertions can stand only in
        // functions returning void. A failed save is reported and the test goes on.
        EXPECT_TRUE(SaveMeasurementCorrection(&file, path));
        return path;
    }
    // Loads the file afresh on each call, so the checks see what was written to disk and not a
    // total held in memory.
    CMeasurementCorrection Read(const CString& path)
    {
        CMeasurementCorrection file;
        EXPECT_TRUE(LoadMeasurementCorrection(&file, path, 0));
        return file;
    }
    std::filesystem::path folder;
};

TEST_F(ThermocoupleUsageFiles, ANewRunIsCountedIntoItsFileAndItsOwnCorrectionFollows)
{
    const CString path = WriteFile("a.tcf", {20 * kMinute, 1, -1, 0});
    SThermocoupleUsageSettings settings;
    auto run = RunOf(30);
    auto* own = new CMeasurementCorrection;
    // Only the path ties the run's correction to the file. Its own total starts without the file's
    // 20 minutes, so the 50 checked below must come from the updated file.
    own->SetFilePath(path);
    run->SetMeasurementCorrection(own, false);
    AddRunToThermocoupleUsage(run.get(), settings);
    const CMeasurementCorrection file = Read(path);
    EXPECT_EQ(file.m_usageTime.GetMilliseconds(), 50 * kMinute);
    EXPECT_EQ(file.m_nUseCount, 2);
    EXPECT_EQ(run->GetProbeCalibrationOffsets()->m_usageTime.GetMilliseconds(), 50 * kMinute);
    EXPECT_EQ(run->GetProbeCalibrationOffsets()->m_nUsed, 1);

    // Taking the file off the run takes the run's 30 minutes off: 20 min
    // before the run, so 20 min are left; once more leaves 0, no use.
    ChangeRunThermocoupleUsage(run.get(), nullptr, settings);
    EXPECT_EQ(Read(path).m_usageTime.GetMilliseconds(), 20 * kMinute);
    EXPECT_EQ(Read(path).m_nUseCount, 1);
    // 20 - 30 would be negative; the total stops at 0 instead.
    ChangeRunThermocoupleUsage(run.get(), nullptr, settings);
    const CMeasurementCorrection emptied = Read(path);
    EXPECT_EQ(emptied.m_usageTime.GetMilliseconds(), 0);
    EXPECT_EQ(emptied.m_nUseCount, 0);
    // With no use left the first-use date is cleared too, though SetUsage had written one.
    EXPECT_EQ(static_cast<double>(emptied.m_firstUseDate), 0.0);
}

TEST_F(ThermocoupleUsageFiles, MissingFilesAreReportedUntilTheUserSaysNoMore)
{
    SThermocoupleUsageSettings settings;
    int reports = 0;
    // Returning true stops further reports. The first call returns false and the second true, so
    // the third round below stays silent.
    settings.reportFileNotFound = [&reports](const CString&) { return ++reports == 2; };
    auto run = RunOf(30);
    auto* own = new CMeasurementCorrection;
    own->SetFilePath(PathOf("gone.tcf"));
    // m_nUsed is 1 after a count, so setting it here stands for a run already counted into the
    // missing file.
    own->m_nUsed = 1;
    run->SetMeasurementCorrection(own, false);
    for (int i = 0; i < 3; ++i)
        ChangeRunThermocoupleUsage(run.get(), nullptr, settings);
    EXPECT_EQ(reports, 2);
    EXPECT_FALSE(settings.showFileNotFound);
}

// The lists are paired by index: the run's 30 minutes leave `from`, 90 to 60 and three uses to
// two, and go into `to`, 0 to 30.
TEST_F(ThermocoupleUsageFiles, ReassigningMovesTheRunBetweenFiles)
{
    const CString from = WriteFile("from.tcf", {90 * kMinute, 3, 0.0, 60 * kMinute});
    const CString to = WriteFile("to.tcf", {0, 0, -1, 0});
    SThermocoupleUsageSettings settings;
    auto run = RunOf(30);
    CMeasurementCorrection held;
    held.SetFilePath(to);
    // This correction is held outside the run but has the path of `to`, so it must take over that
    // file's new total and be marked as used.
    std::vector<CMeasurementCorrection*> corrections{&held};
    ReassignThermocoupleUsage(run.get(), {from, ""}, {to, ""}, &corrections, nullptr, nullptr, settings);
    EXPECT_EQ(Read(from).m_usageTime.GetMilliseconds(), 60 * kMinute);
    EXPECT_EQ(Read(from).m_nUseCount, 2);
    EXPECT_EQ(Read(to).m_usageTime.GetMilliseconds(), 30 * kMinute);
    EXPECT_EQ(held.m_usageTime.GetMilliseconds(), 30 * kMinute);
    EXPECT_EQ(held.m_nUsed, 1);
    // Unequal lists change nothing.
    ReassignThermocoupleUsage(run.get(), {from}, {to, ""}, nullptr, nullptr, nullptr, settings);
    EXPECT_EQ(Read(to).m_usageTime.GetMilliseconds(), 30 * kMinute);
}

TEST(ThermocoupleUsage, SetInitialsAndCollectedCorrections)
{
    CMeasurementCorrection correction;
    // Kay and K are neighbours and give one K; Kim comes after Ned and gives K again. Only repeats
    // next to each other are merged, and the space before Kay is skipped.
    for (const char* text : {" Kay", "K", "Ned", "Kim", ""}) {
        CMeasurementCorrectionProbes set;
        set.m_strLoggerText = text;
        correction.AddCorrectionProbes(&set);
    }
    EXPECT_STREQ(GetCorrectionSetInitials(&correction), "K, N, K");
    EXPECT_STREQ(GetCorrectionSetInitials(nullptr), "");

    auto base = RunOf(10);
    base->m_bMultiLogger = 1;
    auto* member = MakeRunWithProbes({1});
    member->m_bMultiLogger = 1;
    // This overlay is not marked as multi-logger, so it is left out: two entries, not three.
    auto* other = MakeRunWithProbes({1});
    auto* correctionOfMember = new CMeasurementCorrection;
    member->SetMeasurementCorrection(correctionOfMember, false);
    base->AddOverlay(member);
    base->AddOverlay(other);
    std::vector<CMeasurementCorrection*> collected;
    CollectRunMeasurementCorrections(base.get(), collected);
    ASSERT_EQ(collected.size(), 2u);
    // The base run has no correction, yet keeps its place as a null entry; code walking the list
    // has to allow for null.
    EXPECT_EQ(collected[0], nullptr);
    EXPECT_EQ(collected[1], correctionOfMember);
}

}  // namespace thermocouple_usage_test
