// Trended items, the run list with its offsets, and the calculation over run
// files made for the test.
#include "kalvix/analysis/analysis.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/run/failed_readings.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/spc_file_search.h"
#include "kalvix/spc/spc_selections.h"
#include "kalvix/spc/trend_storage.h"
#include "kalvix/spc/vekfile_analysis_results.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/storage/file_list.h"
#include "kalvix/storage/structured_storage.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <set>
#include <sys/wait.h>
#include <cstdlib>

namespace trend_calculation_test {

namespace fs = std::filesystem;

// Turns a local calendar time into seconds since 1970, so that the file stamps in the tests mean
// the same wall-clock time in any time zone.
long long LocalStamp(int year, int month, int day, int hour, int minute)
{
    struct tm parts {};
    // The structure counts years from 1900 and months from 0, so March 2026 is stored as 126 and
    // 2.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // A negative value lets mktime find out whether daylight saving holds on that day; a fixed 0
    // or 1 could move the stamp by an hour.
    parts.tm_isdst = -1;
    return static_cast<long long>(mktime(&parts));
}

// The defaults of a new item, then how the limit table and the probe usage behave when they are
// changed.
TEST(TrendItems, ANewItemAndItsProbeUsage)
{
    CTrendAnalysisParameters item;
    int rows = 0, columns = 0;
    item.GetLimitDimensions(rows, columns);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(item.GetProbeUsage().GetMode(), 0);
    EXPECT_EQ(item.GetProbeUsage().GetPerProbe(), 1);
    EXPECT_EQ(item.GetAnalysis(), nullptr);
    // Four columns hold two pairs of limits. The lower limit of the second pair is set to 0 on
    // purpose: it is a real limit and must not be taken for one that is not set.
    item.SetLimitDimensions(1, 4, true);
    item.SetLimit(1, 0, 8);
    item.SetLimit(2, 0, 0);
    item.SetLimit(3, 0, 10);
    double lower = -1, upper = -1;
    // With four columns the outer pair in columns 2 and 3 is read, giving 0 and 10 and not the 8
    // from column 1.
    item.GetLimits(lower, upper, 0);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 10);
    // Back to two columns: column 2 no longer exists, so the write of 5 is dropped and reading it
    // gives 0.
    item.SetLimitDimensions(1, 2, true);
    item.SetLimit(2, 0, 5);
    EXPECT_EQ(item.GetLimit(2, 0), 0);

    CProbeUsage usage;
    usage.SetProbeRange(1, 5);
    usage.SetMode(CProbeUsage::kEnabledProbes);
    // Probe 3 lies in the range 1 to 5, but the range counts only in the range mode, so the answer
    // changes with the mode alone.
    EXPECT_FALSE(usage.IsInRange(3));
    usage.SetMode(CProbeUsage::kProbeRange);
    EXPECT_TRUE(usage.IsInRange(3));
    EXPECT_FALSE(usage.IsInRange(6));
}

// The limit pages' five values, top to bottom, become the item's table.
TEST(TrendItems, ALimitRowOfOneOrTwoSets)
{
    // One set keeps only the outer pair, lower before upper. Two sets put the inner pair 200 and
    // 220 in front of the outer pair 190 and 230.
    const double limits[5] = {230, 220, 210, 200, 190};
    struct SRowCase
    {
        bool oneSet;
        std::vector<double> cells;
    } cases[] = {{true, {190, 230}}, {false, {200, 220, 190, 230}}};
    for (const SRowCase& c : cases) {
        CTrendAnalysisParameters item;
        item.SetLimitRow(limits, c.oneSet);
        int rows = 0, columns = 0;
        item.GetLimitDimensions(rows, columns);
        ASSERT_EQ(rows, 1);
        ASSERT_EQ(columns, static_cast<int>(c.cells.size()));
        for (int col = 0; col < columns; ++col)
            EXPECT_EQ(item.GetLimit(col, 0), c.cells[static_cast<size_t>(col)]) << c.oneSet << " " << col;
        // The middle value goes to the target and takes no cell of the table.
        EXPECT_EQ(item.GetTarget(0), 210);
        double lower = 0, upper = 0;
        // Both layouts must report the outer pair here, so a caller need not know how many sets
        // the row has.
        item.GetLimits(lower, upper, 0);
        EXPECT_EQ(lower, 190);
        EXPECT_EQ(upper, 230);
    }
}

// Covers which types can be created and that an item keeps an analysis of its own.
TEST(TrendItems, AnalysesByTypeAndCopiesOwnTheirOwn)
{
    // Both types give a null; the unique_ptr frees the object should one be created after all.
    for (int type : {11, 99})
        EXPECT_EQ(std::unique_ptr<CAnalysis>(CTrendAnalysisParameters::CreateAnalysis(type)), nullptr) << type;
    // A furnace survey works out its results only with display options.
    std::unique_ptr<CAnalysis> survey(CTrendAnalysisParameters::CreateAnalysis(18));
    ASSERT_NE(survey, nullptr);
    EXPECT_EQ(survey->GetType(), 18);
    EXPECT_NE(survey->GetDisplayOptions(), nullptr);
    std::unique_ptr<CAnalysis> solar(CTrendAnalysisParameters::CreateAnalysis(28));
    ASSERT_NE(solar, nullptr);
    EXPECT_EQ(solar->GetType(), 28);
    auto source = std::make_unique<CTrendAnalysisParameters>();
    // The local pointer keeps its own object and deletes it at the end of the test, so the item
    // must not take that object over.
    source->SetAnalysis(solar.get());
    CTrendAnalysisParameters copy(*source);
    // Assigning the item to itself must not destroy the analysis it is about to copy.
    copy = copy;
    // The source goes away before the copy is read, so a copy that shared its analysis would now
    // point at freed memory.
    source.reset();
    ASSERT_NE(copy.GetAnalysis(), nullptr);
    EXPECT_EQ(copy.GetAnalysis()->GetType(), 28);
}

// The probe usage of a new item depends on its type and on the oven of the process file passed
// along, if there is one.
TEST(TrendItems, AddAnalysisTakesTheProbesOfTheType)
{
    CSimpleTrendAnalysis trend;
    // With true as the sixth argument the new item replaces those before it, which is why the
    // count below stays 1 and index 0 is the latest item throughout.
    trend.AddAnalysis(23, 32, nullptr, 0, 10, true, nullptr);
    int first = 0, last = 0;
    trend.GetParameters(0)->GetProbeUsage().GetProbeRange(first, last);
    EXPECT_EQ(trend.GetParameters(0)->GetProbeUsage().GetMode(), CProbeUsage::kProbeRange);
    // Without a process file this wave-solder item takes the probes 4 to 12.
    EXPECT_EQ(first, 4);
    EXPECT_EQ(last, 12);
    EXPECT_EQ(trend.GetTimeUnit(), 0);
    CProcessFile process;
    auto* oven = new COven;
    // The same type and item as before; only the oven differs, and the usage changes from a fixed
    // range to the enabled probes.
    oven->SetOvenTypeCode(5);
    process.SetOven(oven, 0);
    trend.AddAnalysis(23, 32, nullptr, 0, 10, true, &process);
    EXPECT_EQ(trend.GetParametersCount(), 1);
    EXPECT_EQ(trend.GetParameters(0)->GetProbeUsage().GetMode(), CProbeUsage::kEnabledProbes);
    // 0x21 and 0x20 differ in bit 1 alone, and that bit decides whether the limits are put in
    // order.
    trend.AddAnalysis(4, 0x21, nullptr, 0, 10, true, nullptr);
    EXPECT_EQ(trend.GetParameters(0)->GetOrderLimits(), 1);
    trend.AddAnalysis(4, 0x20, nullptr, 0, 10, true, nullptr);
    EXPECT_EQ(trend.GetParameters(0)->GetOrderLimits(), 0);
    // The upper limit passed in ends up in column 1, and the check of the limits is switched on.
    EXPECT_EQ(trend.GetParameters(0)->GetLimit(1, 0), 10);
    EXPECT_EQ(trend.GetParameters(0)->m_bCheckLimits, 1);
}

// Offsets are worked out from the file stamps here, without opening a run; the paths do not exist.
TEST(TrendItems, FileStampsGiveOffsetsAndAStampThatDoesNotConvertLeaves)
{
    // Builds a list entry by hand with just a name and a creation time; snprintf cuts a path that
    // is too long for the fixed buffer.
    auto entry = [](const char* path, long long stamp) {
        CFileStatus status;
        std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "%s", path);
        status.m_ctime = CTime(stamp);
        return status;
    };
    CFileList files;
    // The latest file is added first, so the order by date has to come from SetFileList.
    files.Add(entry("/r/c.vek", LocalStamp(2026, 3, 2, 9, 15)), 1);
    files.Add(entry("/r/a.vek", LocalStamp(2026, 3, 1, 10, 40)), 1);
    files.Add(entry("/r/b.vek", LocalStamp(2026, 3, 1, 13, 5)), 1);
    for (int unit : {0, 1}) {
        CTrendAnalysis trend;
        trend.SetTimeUnit(unit);
        ASSERT_TRUE(trend.SetFileList(files, true));
        ASSERT_EQ(trend.GetRunCount(), 3);
        // In hours, 10:40 to 13:05 counts 3 though 2 hours 25 minutes passed, and 9:15 on the next
        // day counts 23. In days, that last file counts 1 although less than 24 hours lie between
        // them.
        const std::vector<unsigned> expected = unit == 0 ? std::vector<unsigned>{0, 3, 23} : std::vector<unsigned>{0, 0, 1};
        EXPECT_EQ(trend.GetRunOffsets(), expected) << "unit " << unit;
        EXPECT_EQ(trend.GetFilePathAt(0), CString("/r/a.vek"));
    }
    CFileList broken;
    // The stamp 0 does not convert to a usable date. The file leaves the list and is counted as a
    // failed run, while the other two keep their places and offsets.
    broken.Add(entry("/r/never.vek", 0), 1);
    broken.Add(entry("/r/a.vek", LocalStamp(2026, 3, 1, 10, 40)), 1);
    broken.Add(entry("/r/b.vek", LocalStamp(2026, 3, 1, 13, 5)), 1);
    CTrendAnalysis trend;
    trend.SetTimeUnit(0);
    trend.SetFileList(broken, true);
    EXPECT_EQ(trend.GetFileCount(), 2);
    EXPECT_EQ(trend.GetRunCount(), 2);
    EXPECT_EQ(trend.GetFailedRunCount(), 1);
    // The offset is still 3, counted from a.vek: the dropped file must not become the start of the
    // trend.
    EXPECT_EQ(trend.GetRunOffset(1), 3u);
    EXPECT_EQ(trend.FindFile("/r/b.vek"), 1);
    EXPECT_EQ(trend.FindFile("/r/none.vek"), -1);
}

// Finds the run that lies closest to a date, then checks the selected item and the alarm state.
TEST(TrendItems, NearestRunAndTheSelectedItem)
{
    CTrendAnalysis trend;
    // A trend without files counts as not readable, and its alarm state is 2, the same as for a
    // trend within its limits.
    EXPECT_EQ(trend.GetFileCount(), 0);
    EXPECT_FALSE(trend.AreAllFilesReadable());
    EXPECT_EQ(trend.GetAlarmState(), 2);
    trend.AddParameterSet();
    trend.SetItemCount(1);
    trend.GetResult(0, 0)->SetValues({1, 2, 3});
    // 46001.4 lies 1.4 days after the start. In days the offset 1 is closest; in hours that is
    // 33.6, which is 9.6 from 24 and 14.4 from 48, so both units must give run 1.
    trend.SetStartDate(46000);
    for (int unit : {1, 0}) {
        trend.SetTimeUnit(unit);
        trend.SetRunOffsets(unit == 1 ? std::vector<unsigned>{0, 1, 2} : std::vector<unsigned>{0, 24, 48});
        EXPECT_EQ(trend.FindNearestRun(0, 46001.4), 1) << unit;
    }
    // An index outside the results gives -1 and no run.
    EXPECT_EQ(trend.FindNearestRun(3, 46001.4), -1);
    trend.AddParameterSet();
    // With two items index 2 is outside, so the selection stays at 0.
    trend.SetCurrentParameters(2);
    EXPECT_EQ(trend.GetSelectedParameters(), 0);
    trend.SetCurrentParameters(1);
    EXPECT_EQ(trend.GetSelectedParameters(), 1);
    // Active without statistics counts as an alarm; inactive results do not count.
    trend.GetResult(0, 0)->SetSpecificationState(1);
    EXPECT_EQ(trend.GetAlarmState(), 0);
    // With its only probe switched off nothing is left to raise an alarm. Enabling probe 5, which
    // does not exist, must change nothing.
    trend.EnableProbe(0, false);
    trend.EnableProbe(5, true);
    EXPECT_EQ(trend.GetAlarmState(), 2);
}

// Run files in a folder of their own: probe p of run r reads base(r) + p
// throughout, dated by the day of March 2026 the test gives.
struct SRunFolder
{
    // The folder name depends only on the process id, so two of these objects alive at once would
    // share a folder and the one destroyed first would empty it for the other. Keep to one at a
    // time.
    fs::path dir = fs::temp_directory_path() / ("kalvix-trend-calc-" + std::to_string(getpid()));
    SRunFolder()
    {
        // Removes what an earlier run with the same process id may have left, so the tests start
        // from an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SRunFolder() { fs::remove_all(dir); }
    // Probe p reads base + step * p; the disabled probe (an index) is
    // switched off in the run.
    std::string Write(const std::string& name, double base, const COleDateTime& start,
                      const std::vector<int>& numbers = {1, 2, 3}, int disabled = -1, double step = 1)
    {
        // The run has as many probes as there are numbers, with 30 samples each. The reading does
        // not change over time, so maximum, minimum and mean of a probe are the same value.
        auto run = MakeSampleRun(static_cast<int>(numbers.size()), 30,
                                 [base, step](int probe, int) { return base + step * probe; }, true);
        // The index is the place within the run, the number is what the trend sorts its columns
        // by; the two differ when the numbers have gaps.
        for (size_t i = 0; i < numbers.size(); ++i)
            run->GetProbeResult(static_cast<int>(i))->SetProbeNumber(numbers[i]);
        // Takes the index, not the probe number: 2 switches off the third probe.
        if (disabled >= 0)
            run->SetProbeEnabled(disabled, 0);
        run->SetStartDateTime(start);
        const std::string path = (dir / name).string();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the path.
        EXPECT_TRUE(WriteSampleRun(run.get(), path.c_str()));
        return path;
    }
};

// A maximum-temperature trend over the files, limits 0 to 300.
std::unique_ptr<CSimpleTrendAnalysis> MaximumTrend(const std::vector<std::string>& files)
{
    auto trend = std::make_unique<CSimpleTrendAnalysis>();
    // The limits are wide enough for the readings used in these tests, so an alarm does not come
    // up by accident.
    trend->AddAnalysis(2, 0x1, nullptr, 0, 300, true, nullptr);
    for (const std::string& file : files)
        trend->AddFile(file.c_str());
    return trend;
}

// The values of one column of the first item. A missing result gives an empty list, so a
// comparison fails with a message and the test does not crash on a null.
std::vector<double> ValuesOf(const CTrendAnalysis& trend, int probe)
{
    return trend.GetResult(0, probe) != nullptr ? trend.GetResult(0, probe)->GetValues() : std::vector<double>{};
}

// The whole path from files to statistics: load, drop what cannot be read, sort by start date, set
// the offsets, and calculate.
TEST(TrendCalculation, RunsAreLoadedOrderedByDateAndAnUnreadableOneIsDropped)
{
    SRunFolder folder;
    const std::string newest = folder.Write("c.vek", 190, COleDateTime(2026, 3, 3, 10, 0, 0));
    const std::string middle = folder.Write("b.vek", 180, COleDateTime(2026, 3, 2, 10, 0, 0));
    const std::string oldest = folder.Write("a.vek", 170, COleDateTime(2026, 3, 1, 10, 0, 0));
    std::ofstream((folder.dir / "bad.vek").string()) << "not a run";
    // The list runs from newest to oldest with the unreadable file in between, so neither the
    // order nor the gap can come out right by chance.
    auto trend = MaximumTrend({newest, (folder.dir / "bad.vek").string(), middle, oldest});
    ASSERT_TRUE(trend->Compute(0));
    // One bad file is counted and leaves the list, yet Compute still succeeds with the other
    // three.
    EXPECT_EQ(trend->GetFailedRunCount(), 1);
    ASSERT_EQ(trend->GetFileCount(), 3);
    EXPECT_EQ(trend->GetRunCount(), 3);
    EXPECT_EQ(trend->GetFileName(0), CString(oldest.c_str()));
    // The runs start 24 hours apart, so the offsets are in hours.
    EXPECT_EQ(trend->GetRunOffsets(), (std::vector<unsigned>{0, 24, 48}));
    ASSERT_EQ(trend->GetProbeCount(), 3);
    // Probe 0 reads the base value, and the values follow the dates and not the order in which the
    // files were added.
    EXPECT_EQ(ValuesOf(*trend, 0), (std::vector<double>{170, 180, 190}));
    EXPECT_EQ(ValuesOf(*trend, 2), (std::vector<double>{172, 182, 192}));
    // Probe 1 reads 171, 181 and 191, whose mean is 181.
    EXPECT_DOUBLE_EQ(trend->GetResult(0, 1)->GetMean(), 181);
    EXPECT_NE(trend->GetOverallResult(0), nullptr);
    EXPECT_TRUE(trend->GetOverallResult(0)->HasCapability());
    EXPECT_EQ(trend->GetAlarmState(), 2);
}

// A thermocouple that failed in a run (the logger's over-range reading from
// sample 20, a sound-looking reading again from sample 25) counts with its
// readings before the failure only; the trend names the run,
// the probe and the time it failed. The run's file keeps its readings.
TEST(TrendCalculation, AFailedThermocouplesReadingsAreLeftOutAndNamed)
{
    SRunFolder folder;
    const std::string sound = folder.Write("a.vek", 180, COleDateTime(2026, 3, 1, 10, 0, 0));
    // Probe index 1 fails from sample 20 to 24 and then reads 210. That value looks sound and
    // would become the maximum if only the over-range samples were dropped.
    auto run = MakeSampleRun(3, 30, [](int probe, int sample) {
        if (probe == 1 && sample >= 20)
            return sample < 25 ? kMeasurementRangeTop : 210.0;
        // The readings climb by 0.1 a sample, so the maximum tells which sample was the last to
        // count.
        return 190.0 + probe + sample * 0.1;
    }, true);
    run->SetStartDateTime(COleDateTime(2026, 3, 2, 10, 0, 0));
    const std::string broken = (folder.dir / "b.vek").string();
    ASSERT_TRUE(WriteSampleRun(run.get(), broken.c_str()));
    CMilliseconds failedAt;
    // The time is asked of the run itself, so the test does not assume how far apart the samples
    // are.
    run->GetProbeResult(1)->GetSampleTime(20, failedAt);

    auto trend = MaximumTrend({sound, broken});
    ASSERT_TRUE(trend->Compute(0));
    ASSERT_EQ(ValuesOf(*trend, 1).size(), 2u);
    // The last reading before the failure is sample 19, which gives 191 + 1.9 = 192.9 and neither
    // 210 nor the over-range value.
    EXPECT_NEAR(ValuesOf(*trend, 1)[1], 191 + 19 * 0.1, 1e-9) << "the maximum before the failure";
    EXPECT_NEAR(ValuesOf(*trend, 0)[1], 190 + 29 * 0.1, 1e-9) << "the sound probes keep every reading";
    ASSERT_EQ(trend->GetLeftOutReadings().size(), 1u);
    EXPECT_EQ(trend->GetLeftOutReadings()[0].path, CString(broken.c_str()));
    // The note carries the probe number 2 and not the index 1.
    EXPECT_EQ(trend->GetLeftOutReadings()[0].probe, (SFailedProbeReadings{2, failedAt.GetMilliseconds()}));
    // The run's own file still holds what the logger recorded.
    CVekfile reread;
    CString error;
    ASSERT_TRUE(LoadVekfile(&reread, broken.c_str(), error, 0));
    // Leaving out works on the loaded data only; the file still gives the over-range value at
    // sample 20.
    EXPECT_EQ(reread.GetProbeResult(1)->GetValue(20), kMeasurementRangeTop);
    // Looking for failures in the file again finds the same probe and time, so the note in the
    // trend can be checked against the file.
    EXPECT_EQ(FindFailedProbeReadings(reread), (std::vector<SFailedProbeReadings>{{2, failedAt.GetMilliseconds()}}));
    // Removing the run takes its note with it.
    trend->RemoveRun(1);
    EXPECT_TRUE(trend->GetLeftOutReadings().empty());
}

// A run recorded by several loggers trends the probes of every shown logger,
// not only the base logger's; a hidden logger's stay out.
TEST(TrendCalculation, ARunOfSeveralLoggersTrendsItsShownLoggersProbes)
{
    // The same two runs are built twice, and only the visibility of the second logger differs.
    for (const bool memberShown : {true, false}) {
        SCOPED_TRACE(memberShown ? "second logger shown" : "second logger hidden");
        SRunFolder folder;
        std::vector<std::string> files;
        for (int day = 1; day <= 2; ++day) {
            // On day 1 the base logger reads 180 and 181 and the second one 160 and 161; a day
            // later they read 10 more.
            auto run = MakeSampleRun(2, 30, [day](int probe, int) { return 170.0 + 10 * day + probe; }, true);
            run->SetStartDateTime(COleDateTime(2026, 3, day, 10, 0, 0));
            auto member = MakeSampleRun(2, 30, [day](int probe, int) { return 150.0 + 10 * day + probe; }, true);
            // The second logger gets the numbers 3 and 4, since both loggers would otherwise claim
            // columns 1 and 2.
            for (int p = 0; p < 2; ++p)
                member->GetProbeResult(p)->SetProbeNumber(3 + p);
            member->m_bMultiLogger = 1;
            // release gives up the local ownership, so from here on the run holds the second
            // logger's data.
            ASSERT_GE(run->AddOverlay(member.release()), 0);
            ASSERT_EQ(run->MergeMultiLoggerSet(0), 2);
            // Set before the run is written, as the trend learns the visibility from the file.
            run->SetOverlayVisible(0, memberShown ? 1 : 0);
            const std::string path = (folder.dir / ("run" + std::to_string(day) + ".vek")).string();
            ASSERT_TRUE(WriteSampleRun(run.get(), path.c_str()));
            files.push_back(path);
        }
        auto trend = MaximumTrend(files);
        ASSERT_TRUE(trend->Compute(0));
        ASSERT_EQ(trend->GetRunCount(), 2);
        EXPECT_EQ(ValuesOf(*trend, 0), (std::vector<double>{180, 190}));
        if (memberShown) {
            // Four columns with the second logger shown: index 3 is its probe index 1, with 161 on
            // day 1 and 171 on day 2.
            ASSERT_EQ(trend->GetProbeCount(), 4);
            EXPECT_EQ(ValuesOf(*trend, 3), (std::vector<double>{161, 171})) << "the second logger's last probe";
        } else {
            // Hidden, its probes must not even leave empty columns behind.
            EXPECT_EQ(trend->GetProbeCount(), 2);
        }
    }
}

// A strict trend stops loading at the first file that fails.
TEST(TrendCalculation, AStrictLoadingDropsTheFilesItDidNotReach)
{
    SRunFolder folder;
    const std::string a = folder.Write("a.vek", 170, COleDateTime(2026, 3, 1, 10, 0, 0));
    const std::string b = folder.Write("b.vek", 180, COleDateTime(2026, 3, 2, 10, 0, 0));
    const std::string d = folder.Write("d.vek", 200, COleDateTime(2026, 3, 4, 10, 0, 0));
    // The missing file is third, so d.vek behind it is never loaded although it is sound.
    auto trend = MaximumTrend({a, b, (folder.dir / "missing.vek").string(), d});
    trend->m_bStrict = 1;
    ASSERT_TRUE(trend->Compute(0));
    // Both the missing file and the one not reached count as failed, and the two runs loaded
    // before them are kept and calculated.
    EXPECT_EQ(trend->GetFailedRunCount(), 2);
    EXPECT_EQ(trend->GetFileCount(), 2);
    EXPECT_EQ(trend->GetRunResultCount(), 2);
    EXPECT_EQ(ValuesOf(*trend, 0), (std::vector<double>{170, 180}));
}

// Two ways for a run date to be unusable: a year far in the past, and an invalid status. Both runs
// must stay in the trend.
TEST(TrendCalculation, AnOldOrInvalidRunDateTakesTheFileStamp)
{
    SRunFolder folder;
    const std::string a = folder.Write("a.vek", 170, COleDateTime(1975, 6, 1, 10, 0, 0));
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    const std::string b = folder.Write("b.vek", 180, invalid);
    auto trend = MaximumTrend({a, b});
    ASSERT_TRUE(trend->Compute(0));
    ASSERT_EQ(trend->GetRunResultCount(), 2);
    // The files were written a moment ago, so a date taken from the file stamp falls in the
    // current year.
    const time_t now = time(nullptr);
    for (int run = 0; run < 2; ++run) {
        const COleDateTime date(trend->GetRunResult(run)->m_date);
        // The replaced date is stored as a valid one, also for the run whose own date was invalid.
        EXPECT_EQ(trend->GetRunResult(run)->m_dateStatus, 0);
        struct tm today {};
        localtime_r(&now, &today);
        EXPECT_EQ(date.GetYear(), today.tm_year + 1900) << run;
    }
}

// First the columns by probe number, then the three ways to combine the probes of a run into one
// value.
TEST(TrendCalculation, ProbeNumbersPlaceTheColumnsAndCombiningTakesOneValue)
{
    SRunFolder folder;
    const std::string a = folder.Write("a.vek", 180, COleDateTime(2026, 3, 1, 10, 0, 0), {1, 2, 5});
    const std::string b = folder.Write("b.vek", 170, COleDateTime(2026, 3, 2, 10, 0, 0), {1, 2, 5});
    auto trend = MaximumTrend({a, b});
    ASSERT_TRUE(trend->Compute(0));
    // The numbers 1, 2 and 5 give five columns, one for each number up to the highest; 3 and 4
    // exist but are not used.
    ASSERT_EQ(trend->GetProbeCount(), 5);
    EXPECT_EQ(ValuesOf(*trend, 0), (std::vector<double>{180, 170}));
    // Column 4 belongs to number 5, which is the third probe of the run and so reads the base
    // value plus 2.
    EXPECT_EQ(ValuesOf(*trend, 4), (std::vector<double>{182, 172}));
    EXPECT_FALSE(trend->GetResult(0, 2)->IsUsed());
    EXPECT_FALSE(trend->GetResult(0, 3)->IsUsed());

    // The usage is taken as a copy, changed and put back; changing the copy alone would not reach
    // the item.
    CProbeUsage usage = trend->GetParameters(0)->GetProbeUsage();
    usage.SetCombine(CProbeUsage::kMaximum);
    trend->GetParameters(0)->SetProbeUsage(usage);
    ASSERT_TRUE(trend->Compute(0));
    // Combined values go to column 0: the highest of 180, 181 and 182, then of 170, 171 and 172.
    EXPECT_EQ(ValuesOf(*trend, 0), (std::vector<double>{182, 172}));

    // Combined over 180, 185 and a switched-off probe the run gives 185;
    // each combination takes the probes that have a value.
    const std::string c = folder.Write("c.vek", 180, COleDateTime(2026, 3, 3, 10, 0, 0), {1, 2, 3}, 2, 5);
    const std::string d = folder.Write("d.vek", 170, COleDateTime(2026, 3, 4, 10, 0, 0), {1, 2, 3}, 2, 5);
    // The step is 5 and probe index 2 is off, so run c has 180 and 185. The third probe would read
    // 190, and a maximum of 190 or a mean of 185 would show that it had been counted.
    const std::pair<int, std::vector<double>> combined[] = {
        {CProbeUsage::kMaximum, {185, 175}}, {CProbeUsage::kMinimum, {180, 170}}, {CProbeUsage::kMean, {182.5, 172.5}}};
    for (const auto& [combine, values] : combined) {
        // A new trend for each combination, so that no result of the one before can be mistaken
        // for this one.
        auto mixed = MaximumTrend({c, d});
        CProbeUsage taken = mixed->GetParameters(0)->GetProbeUsage();
        taken.SetCombine(combine);
        mixed->GetParameters(0)->SetProbeUsage(taken);
        ASSERT_TRUE(mixed->Compute(0)) << combine;
        EXPECT_EQ(ValuesOf(*mixed, 0), values) << combine;
    }
}

// The overall capability treats every run as a subgroup of the active
// columns: one column gives that column's indices, 26 columns none (the
// control-chart constant stops at 25).
TEST(TrendCalculation, OverallCapabilityNeedsTwoToTwentyFiveColumns)
{
    SRunFolder folder;
    // Probe numbers 1 to 26 make 26 columns, one more than the constant covers.
    std::vector<int> numbers(26);
    for (int i = 0; i < 26; ++i)
        numbers[i] = i + 1;
    std::vector<std::string> files;
    // The bases are 152, 154 and 151, as 7 * day % 5 gives 2, 4 and 1. The step grows with the
    // day, so runs differ in level and in spread and the indices do not divide by 0.
    for (int day = 1; day <= 3; ++day)
        files.push_back(folder.Write("r" + std::to_string(day) + ".vek", 150 + 7 * day % 5, COleDateTime(2026, 3, day, 10, 0, 0),
                                     numbers, -1, 0.5 * day));
    auto trend = MaximumTrend(files);
    ASSERT_TRUE(trend->Compute(0));
    ASSERT_EQ(trend->GetProbeCount(), 26);
    EXPECT_FALSE(trend->GetOverallResult(0)->HasCapability());

    // Leaves column 0 as the only active one.
    for (int p = 1; p < 26; ++p)
        trend->EnableProbe(p, false);
    // Calculate works on the values already loaded, so switching probes needs no second Compute.
    ASSERT_TRUE(trend->Calculate(0, 0, 0));
    const CTrendAnalysisResult* only = trend->GetResult(0, 0);
    const CTrendAnalysisResult* overall = trend->GetOverallResult(0);
    ASSERT_TRUE(only->HasCapability());
    // Compared exactly: with one column the overall result must carry that column's own numbers,
    // not recalculated ones that merely come close.
    EXPECT_EQ(overall->GetCp(), only->GetCp());
    EXPECT_EQ(overall->GetCpk(), only->GetCpk());
    EXPECT_EQ(overall->GetPp(), only->GetPp());
    EXPECT_EQ(overall->GetPpk(), only->GetPpk());

    // Columns 0 and 25 are now active. What counts is the number of active columns, two, and not
    // how far apart they stand.
    trend->EnableProbe(25, true);
    ASSERT_TRUE(trend->Calculate(0, 0, 0));
    EXPECT_TRUE(trend->GetOverallResult(0)->HasCapability());
    EXPECT_NE(trend->GetOverallResult(0)->GetCp(), only->GetCp());
}

// The horizon is the smaller of twice the last offset and that offset plus 1440.
TEST(TrendCalculation, TheForecastLooksTwiceAsFarOrADayBeyondTheLastRun)
{
    CFileList files;
    // Two list entries with nothing but a name; they only give the trend two runs, and the offsets
    // are set by hand below.
    for (int i = 0; i < 2; ++i) {
        CFileStatus status;
        std::snprintf(status.m_szFullName, sizeof status.m_szFullName, "/r/%d.vek", i);
        files.Add(status, 1);
    }
    // 120 gives 240 by doubling. At 1440 both rules give 2880; one step further the sum is
    // smaller, 2881 against 2882, and 2000 gives 3440.
    const std::pair<unsigned, int> cases[] = {{120, 240}, {1440, 2880}, {1441, 2881}, {2000, 3440}};
    for (const auto& [last, horizon] : cases) {
        CTrendAnalysis trend;
        trend.SetFileList(files, false);
        trend.SetRunOffsets({0, last});
        trend.CalculateForecastHorizon();
        EXPECT_EQ(trend.GetForecastHorizon(), horizon) << last;
    }
    // Without runs there is no last offset, and the horizon is 0.
    CTrendAnalysis empty;
    empty.CalculateForecastHorizon();
    EXPECT_EQ(empty.GetForecastHorizon(), 0);
}

// Asks for a forecast once with too few runs and once with enough.
TEST(TrendCalculation, FewRunsClearTheForecastAndTheHorizonFollowsTheLastRun)
{
    SRunFolder folder;
    std::vector<std::string> files;
    for (int day = 1; day <= 4; ++day)
        files.push_back(folder.Write("r" + std::to_string(day) + ".vek", 170 + day, COleDateTime(2026, 3, day, 10, 0, 0)));
    auto trend = MaximumTrend(files);
    trend->m_bForecast = 1;
    ASSERT_TRUE(trend->Compute(0));
    // Four runs are too few: Compute still succeeds, but it clears the request itself, so a caller
    // has to read the flag again afterwards.
    EXPECT_EQ(trend->m_bForecast, 0);
    files.push_back(folder.Write("r5.vek", 175, COleDateTime(2026, 3, 5, 10, 0, 0)));
    files.push_back(folder.Write("r6.vek", 176, COleDateTime(2026, 3, 6, 10, 0, 0)));
    // A new trend over six files, because the flag of the old one has been cleared.
    trend = MaximumTrend(files);
    trend->m_bForecast = 1;
    trend->Compute(0);
    EXPECT_EQ(trend->m_bForecast, 1);
    // Six runs a day apart end at 5 * 24 = 120 hours, and twice that is 240.
    EXPECT_EQ(trend->GetForecastHorizon(), 240);
}

// The note of a trend is the runs' zone warning, never the flag bits of the
// item's analysis (a new item's analysis has every bit set): only a zone
// range beyond a run's heated zones sets it.
TEST(TrendCalculation, TheZoneWarningComesFromARangeBeyondTheRunsOven)
{
    SRunFolder folder;
    const std::vector<std::string> files = {folder.Write("a.vek", 170, COleDateTime(2026, 3, 1, 10, 0, 0)),
                                            folder.Write("b.vek", 180, COleDateTime(2026, 3, 2, 10, 0, 0))};
    // Type 1 ignores the range, so 0 to 5 gives no warning. For type 2 the range 0 to 3 fits the
    // sample oven, while 1 to 5 and even the single zone 4 lie beyond it.
    struct SZoneCase
    {
        int type, first, last;
        int warning;
    } cases[] = {{1, 0, 5, 0}, {2, 0, 3, 0}, {2, 1, 5, 1}, {2, 4, 4, 1}};
    for (const SZoneCase& c : cases) {
        CMaximumMinimumAnalysisParameters parameters;
        parameters.GetZoneCalculation().SetCalculationType(c.type);
        parameters.GetZoneCalculation().SetRange(c.first, c.last, 0);
        CSimpleTrendAnalysis trend;
        trend.AddAnalysis(2, 0x1, &parameters, 0, 300, true, nullptr);
        for (const std::string& file : files)
            trend.AddFile(file.c_str());
        // A range beyond the oven is only a warning; the calculation succeeds in these cases too.
        ASSERT_TRUE(trend.Compute(0)) << c.first << "-" << c.last;
        // The same bit is set in the flags of the analysis in all four cases, so a warning read
        // from there would be wrong for the first two.
        EXPECT_NE(trend.GetParameters(0)->GetAnalysis()->GetFlags() & 0x1, 0u);
        EXPECT_EQ(trend.GetZoneWarning(0) & 0x1, c.warning) << c.type << " " << c.first << "-" << c.last;
    }
}

// Compares a trend that lost a run with one that never had it.
TEST(TrendCalculation, RemovingARunEqualsAFreshCalculationWithoutOpeningAFile)
{
    SRunFolder folder;
    std::vector<std::string> files;
    // The values are 173, 176, 172 and 175, as 3 * day % 7 gives 3, 6, 2 and 5. Without a steady
    // rise, a statistic left over from the removed run does not go unnoticed.
    for (int day = 1; day <= 4; ++day)
        files.push_back(folder.Write("r" + std::to_string(day) + ".vek", 170 + 3 * day % 7, COleDateTime(2026, 3, day, 10, 0, 0)));
    // Calculated while the files still exist; it serves as the expected result for the rest of the
    // test.
    auto fresh = MaximumTrend({files[0], files[2], files[3]});
    ASSERT_TRUE(fresh->Compute(0));
    auto trend = MaximumTrend(files);
    ASSERT_TRUE(trend->Compute(0));
    // Without the files: a removal that opened one would fail.
    fs::remove_all(folder.dir);
    // The files were added in date order, so index 1 is the run of day 2 in both the list and the
    // results.
    ASSERT_TRUE(trend->RemoveFile(1));
    ASSERT_EQ(trend->GetFileCount(), 3);
    // The offsets 0, 48 and 72 remain: the gap of the removed day stays.
    EXPECT_EQ(trend->GetRunOffsets(), fresh->GetRunOffsets());
    // Whole results are compared and not single numbers, so a member that was not updated shows as
    // well.
    for (int p = 0; p < fresh->GetProbeCount(); ++p)
        EXPECT_TRUE(*trend->GetResult(0, p) == *fresh->GetResult(0, p)) << p;
    EXPECT_TRUE(*trend->GetOverallResult(0) == *fresh->GetOverallResult(0));
    // Re-evaluating gives the same again.
    ASSERT_TRUE(trend->Calculate(0, 0, 0));
    EXPECT_TRUE(*trend->GetResult(0, 1) == *fresh->GetResult(0, 1));
}

// Saves a trend with two items and a search, loads it into an empty one and compares the parts.
TEST(TrendStorage, ATrendFileReadsBackBitForBitAndAnotherClassIsRefused)
{
    SRunFolder folder;
    std::vector<std::string> files;
    // Multiples of 1.37 have no exact binary form, so a value that was stored rounded would fail
    // the exact comparison.
    for (int day = 1; day <= 3; ++day)
        files.push_back(folder.Write("r" + std::to_string(day) + ".vek", 170 + day * 1.37, COleDateTime(2026, 3, day, 10, 0, 0)));
    auto trend = MaximumTrend(files);
    // With false the item is added behind the first, which leaves two items to store.
    trend->AddAnalysis(2, 0x2, nullptr, 0, 300, false, nullptr);
    // The second item gets four limit columns and a name, so the two stored items differ in their
    // shape as well.
    trend->GetParameters(1)->SetLimitDimensions(1, 4, true);
    trend->GetParameters(1)->SetName("Minimum");
    ASSERT_TRUE(trend->Compute(0));
    trend->SetSearchStringCount(2);
    trend->SetSearchString(0, "Line 1");
    // The search belongs to the trend and is changed through this pointer; there is no call to put
    // it back.
    CSPCFileSearch* search = trend->GetSpcSearch();
    ASSERT_NE(search, nullptr);
    search->m_strFolder = "/runs/line 1";
    search->m_nDateRestriction = CSPCFileSearch::kLastPeriod;
    search->m_nPeriodCount = 2;
    search->m_nPeriodUnit = CSPCFileSearch::kMonths;
    search->SetRestriction(CSPCFileSearch::kProduct);
    search->SetProductName("Board");
    const std::string path = (folder.dir / "line.spc").string();
    ASSERT_TRUE(SaveTrendAnalysis(trend.get(), path.c_str()));

    CSimpleTrendAnalysis loaded;
    ASSERT_TRUE(LoadTrendAnalysis(&loaded, path.c_str()));
    EXPECT_EQ(loaded.GetPathName(), CString(path.c_str()));
    ASSERT_EQ(loaded.GetParametersCount(), 2);
    // Item 1 is compared because it is the one that was changed away from the defaults.
    EXPECT_TRUE(*loaded.GetParameters(1) == *trend->GetParameters(1));
    ASSERT_EQ(loaded.GetProbeCount(), trend->GetProbeCount());
    // Results are stored by item and probe; the double loop would catch the two indices being
    // swapped.
    for (int item = 0; item < 2; ++item) {
        for (int p = 0; p < trend->GetProbeCount(); ++p)
            EXPECT_TRUE(*loaded.GetResult(item, p) == *trend->GetResult(item, p)) << item << "/" << p;
        EXPECT_TRUE(*loaded.GetOverallResult(item) == *trend->GetOverallResult(item));
    }
    ASSERT_EQ(loaded.GetRunResultCount(), 3);
    for (int run = 0; run < 3; ++run)
        EXPECT_TRUE(*loaded.GetRunResult(run) == *trend->GetRunResult(run));
    EXPECT_EQ(loaded.GetRunOffsets(), trend->GetRunOffsets());
    EXPECT_EQ(loaded.GetFileCount(), 3);
    EXPECT_EQ(loaded.GetSearchString(0), CString("Line 1"));
    ASSERT_NE(loaded.GetSpcSearch(), nullptr);
    EXPECT_EQ(loaded.GetSpcSearch()->m_strFolder, CString("/runs/line 1"));
    EXPECT_EQ(loaded.GetSpcSearch()->m_nPeriodCount, 2);
    EXPECT_EQ(loaded.GetSpcSearch()->m_nPeriodUnit, CSPCFileSearch::kMonths);
    EXPECT_EQ(loaded.GetSpcSearch()->GetProductName(), CString("Board"));
    // The from date was not set in this test; it must come back as invalid and not as day 0 with a
    // valid status.
    EXPECT_EQ(loaded.GetSpcSearch()->m_fromDate.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(loaded.GetStartDate(), trend->GetStartDate());

    // A run file holds no trend: the trend stays as it was.
    EXPECT_FALSE(LoadTrendAnalysis(&loaded, files[0].c_str()));
    EXPECT_EQ(loaded.GetParametersCount(), 2);
    // A damaged file neither.
    std::ofstream((folder.dir / "broken.spc").string()) << "garbage";
    EXPECT_FALSE(LoadTrendAnalysis(&loaded, (folder.dir / "broken.spc").string().c_str()));
    // The same after a file that cannot be read at all: the three run results are still there.
    EXPECT_EQ(loaded.GetRunResultCount(), 3);
}

// Opening a file that holds no trend analysis, a damaged one or one that is
// gone tells the user why when messages are asked for (the document's open),
// and says nothing for a quiet look (the file dialog's preview).
TEST(TrendStorage, AFileThatDoesNotLoadIsToldOnlyWhenAsked)
{
    SRunFolder folder;
    const std::string run = folder.Write("r1.vek", 171, COleDateTime(2026, 3, 1, 10, 0, 0));
    const std::string broken = (folder.dir / "broken.spc").string();
    std::ofstream(broken) << "garbage";
    const std::string missing = (folder.dir / "gone.spc").string();
    // Supplies the one text the test compares; %1 is replaced by the path.
    CScopedStringTable texts({{24391, "%1 holds no trend analysis."}});
    std::vector<std::string> told;
    // The handler writes into a local list, so it must be taken out again before that list goes
    // out of scope.
    SetDocumentMessageHandler([&told](const CString& text, unsigned) { told.emplace_back(text.GetString()); });
    // Three kinds of failure: a readable file without a trend, a damaged file and a missing one.
    // Only the wording of the first is fixed here.
    struct SCase
    {
        std::string path;
        std::string expected;   // empty: the store's own account of its error
    } cases[] = {
        {run, run + " holds no trend analysis."},
        {broken, ""},
        {missing, ""},
    };
    for (const SCase& c : cases) {
        CSimpleTrendAnalysis trend;
        told.clear();
        // Without the third argument the load fails in silence, which the empty list confirms.
        EXPECT_FALSE(LoadTrendAnalysis(&trend, c.path.c_str()));
        EXPECT_TRUE(told.empty()) << c.path;
        EXPECT_FALSE(LoadTrendAnalysis(&trend, c.path.c_str(), 1));
        // Exactly one message, so a failure is not told once by the store and again by the trend.
        ASSERT_EQ(told.size(), 1u) << c.path;
        if (!c.expected.empty()) {
            EXPECT_EQ(told[0], c.expected);
        }
    }
    // Removes the handler, which refers to the list of this test.
    SetDocumentMessageHandler(nullptr);
}

// A trend file of the older layout (schema 4) ends after the current item:
// it loads with the results it has, at least five runs to forecast and no
// forecast, whatever the bytes after that hold.
TEST(TrendStorage, AnOlderTrendFileLoadsWithTheDefaultsOfWhatItLacks)
{
    SRunFolder folder;
    std::vector<std::string> files;
    for (int day = 1; day <= 3; ++day)
        files.push_back(folder.Write("r" + std::to_string(day) + ".vek", 175 + day, COleDateTime(2026, 3, day, 10, 0, 0)));
    auto trend = MaximumTrend(files);
    ASSERT_TRUE(trend->Compute(0));
    // Set after Compute, because a calculation over only three runs would clear the forecast flag.
    // The values differ from what the older layout must give.
    trend->SetMinimumRunCount(3);
    trend->m_bForecast = 1;
    trend->SetTrendType(2);
    trend->SetSearchStringCount(1);
    const std::string path = (folder.dir / "old.spc").string();
    ASSERT_TRUE(SaveTrendAnalysis(trend.get(), path.c_str()));
    // Loaded once unchanged: the values really are in the file, so the defaults further down can
    // only come from the schema number.
    CSimpleTrendAnalysis current;
    ASSERT_TRUE(LoadTrendAnalysis(&current, path.c_str()));
    EXPECT_EQ(current.GetMinimumRunCount(), 3);
    EXPECT_EQ(current.m_bForecast, 1);

    // The record's class: new-class tag, schema, name length, name.
    {
        // The block closes the storage before the file is loaded again.
        CStructuredStorage root(path.c_str(), CStructuredStorage::modeReadWrite);
        // Opened as a child of the root, so the stream below is the trend's own and not one of
        // another record.
        auto* record = new CStructuredStorage("TrendAnalysis", &root);
        CMemFile plain;
        ASSERT_TRUE(record->ReadStreamToFile("ClassData", &plain));
        const auto length = static_cast<size_t>(plain.GetLength());
        // Detach hands the buffer over to the caller, so it is copied into a string and freed
        // here.
        BYTE* data = plain.Detach();
        std::string bytes(reinterpret_cast<const char*>(data), length);
        std::free(data);
        // The length 6 is needed, as the bytes contain zeros and the string would otherwise end
        // early. The name has 14 letters, which is the 0x0e in front of it.
        const std::string header = std::string("\xff\xff\x08\x00\x0e\x00", 6) + "CTrendAnalysis";
        const size_t at = bytes.find(header);
        ASSERT_NE(at, std::string::npos);
        // The header must occur once only, or the patch might hit another place than the trend's
        // own record.
        ASSERT_EQ(bytes.find(header, at + 1), std::string::npos);
        // Two bytes after the start stands the low byte of the schema; it goes from 8 to 4, and
        // the data behind it stays in the newer layout.
        bytes[at + 2] = 4;
        CMemFile patched;
        patched.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Writing leaves the position at the end, and copying from there would store an empty
        // stream.
        patched.SeekToBegin();
        ASSERT_TRUE(record->WriteStreamFromFile("ClassData", &patched));
        // Closed and checked before the file is loaded again, so that the patched stream is on
        // disk.
        ASSERT_TRUE(root.Close());
    }
    CSimpleTrendAnalysis older;
    ASSERT_TRUE(LoadTrendAnalysis(&older, path.c_str()));
    // 5 and not the 3 that was stored: the loader must not read on into the bytes after the
    // current item.
    EXPECT_EQ(older.GetMinimumRunCount(), 5);
    EXPECT_EQ(older.m_bForecast, 0);
    EXPECT_EQ(older.GetTrendType(), 0);
    EXPECT_EQ(older.GetSearchStringCount(), 0);
    EXPECT_TRUE(older.GetSetPointColumns().empty()) << "an older trend is one of probes";
    ASSERT_EQ(older.GetRunResultCount(), 3);
    // The part before the cut is the same in both layouts, so the results must be equal and not
    // just present.
    for (int p = 0; p < trend->GetProbeCount(); ++p)
        EXPECT_TRUE(*older.GetResult(0, p) == *trend->GetResult(0, p)) << p;
    EXPECT_EQ(older.GetRunOffsets(), trend->GetRunOffsets());
}

} // namespace trend_calculation_test

namespace spc_selections_test {

// At least one id for each of the kinds 0 to 10; 33439 gives 0 because it is not in the kind
// table, exactly like the unknown 12345.
TEST(SpcSelections, EachResultHasTheKindOfValueItsLimitsTake)
{
    const std::pair<int, int> cases[] = {{33439, 0}, {33462, 0}, {24105, 1}, {33441, 1}, {33442, 2}, {33465, 2},
                                         {33458, 2}, {33446, 3}, {33592, 3}, {33447, 4}, {24194, 4}, {33452, 5},
                                         {33457, 6}, {33449, 7}, {33461, 8}, {33451, 9}, {33481, 10}, {12345, 0}};
    for (const auto& [id, kind] : cases)
        EXPECT_EQ(GetSelectionValueKind(id), kind) << id;
}

// From id to type and item, and from a trend's item back to the id.
TEST(SpcSelections, TheCatalogueAnswersBothWays)
{
    EXPECT_EQ(GetSelectionAnalysisType(33439), 2);
    // The mark above the low 16 bits is handed back unchanged, with the type 3 below it.
    EXPECT_EQ(GetSelectionAnalysisType(0x10000 | 33465), 0x10000 | 3);
    EXPECT_EQ(GetSelectionAnalysisType(12345), 0);
    EXPECT_TRUE(IsWaveSolderRunSelection(33452));
    EXPECT_FALSE(IsWaveSolderRunSelection(33439));
    // The item 1 plus 32 for repeated readings; 33449 has the item 0 and changes to 1 instead.
    EXPECT_EQ(GetSelectionResultItem(33442, true), 33);
    EXPECT_EQ(GetSelectionResultItem(33449, true), 1);
    EXPECT_EQ(GetTrendSelectionId(nullptr), -1);
    EXPECT_EQ(GetTrendAnalysisType(nullptr), 99);
    struct Case
    {
        int type, item, id;
    };
    // Item 3 of type 2 has two bits and the first rule wins. Type 10 wants exactly 1, so 3 gives
    // 0. Type 6 has a rule without a bit, so even item 0 finds its id.
    for (const Case& c : {Case{2, 3, 33439}, Case{3, 5, 33465}, Case{10, 3, 0}, Case{23, 1025, 24132}, Case{6, 0, 33448}}) {
        CSimpleTrendAnalysis trend;
        trend.AddAnalysis(c.type, c.item, nullptr, 0, 0, true, nullptr);
        EXPECT_EQ(GetTrendSelectionId(&trend), c.id) << c.type << "/" << c.item;
        EXPECT_EQ(GetTrendAnalysisType(&trend), c.type);
    }
}

} // namespace spc_selections_test

namespace spc_file_search_test {

namespace fs = std::filesystem;

// The start of a period for a fixed current time, so the result does not depend on the day the
// test runs.
TEST(SpcFileSearch, PeriodsStartOnTheirFirstDay)
{
    const COleDateTime now(2026, 3, 15, 14, 30, 0);
    struct Case
    {
        int count, unit;
        COleDateTime start;
    };
    // Days and weeks include today: 3 days start on the 13th and a week on the 9th. Months count
    // as 30 days back, so one leads to 13 February and two to 14 January, while a year keeps the
    // calendar date.
    const Case cases[] = {
        {1, CSPCFileSearch::kDays, COleDateTime(2026, 3, 15, 0, 0, 0)},
        {3, CSPCFileSearch::kDays, COleDateTime(2026, 3, 13, 0, 0, 0)},
        {1, CSPCFileSearch::kWeeks, COleDateTime(2026, 3, 9, 0, 0, 0)},
        {1, CSPCFileSearch::kMonths, COleDateTime(2026, 2, 13, 0, 0, 0)},
        {2, CSPCFileSearch::kMonths, COleDateTime(2026, 1, 14, 0, 0, 0)},
        {1, CSPCFileSearch::kYears, COleDateTime(2025, 3, 15, 0, 0, 0)},
        {365, CSPCFileSearch::kDays, COleDateTime(2025, 3, 16, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSPCFileSearch::PeriodStart(now, c.count, c.unit), c.start) << c.unit;
    // Counts from 1 to 365 are taken; 0 and 366 give a date whose status is not valid.
    for (int count : {0, 366})
        EXPECT_NE(CSPCFileSearch::PeriodStart(now, count, CSPCFileSearch::kDays).GetStatus(), COleDateTime::valid);
    // From 29 February a year back starts on 28 February.
    EXPECT_EQ(CSPCFileSearch::PeriodStart(COleDateTime(2028, 2, 29, 9, 0, 0), 1, CSPCFileSearch::kYears),
              COleDateTime(2027, 2, 28, 0, 0, 0));
}

// The files hold a single letter and are no runs; without a source filter the search goes by name
// and date only.
TEST(SpcFileSearch, TheTemporaryRunIsNeverFoundAndACopyTakesTheCriteria)
{
    const fs::path dir = fs::temp_directory_path() / ("kalvix-spc-search-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    for (const char* name : {"a.vek", "TEMPFILE.VEK", "sub/b.VEK", "notes.txt"})
        std::ofstream(dir / name) << "x";
    CSPCFileSearch search;
    search.m_strFolder = dir.string().c_str();
    std::vector<SFileObject> runs = search.FindRuns(COleDateTime::GetCurrentTime());
    // a.vek and sub/b.VEK are found: the extension is matched without case, and the temporary run
    // and the text file stay out.
    EXPECT_EQ(runs.size(), 2u);
    for (const SFileObject& run : runs)
        EXPECT_EQ(CString(fs::path(run.m_strPath.GetString()).filename().c_str()).CompareNoCase("TEMPFILE.VEK") != 0, true);
    search.m_bIncludeSubFolders = 0;
    EXPECT_EQ(search.FindRuns(COleDateTime::GetCurrentTime()).size(), 1u);
    // The file was written just now, so it falls within a period of one day.
    search.m_nDateRestriction = CSPCFileSearch::kLastPeriod;
    search.m_nPeriodCount = 1;
    search.m_nPeriodUnit = CSPCFileSearch::kDays;
    EXPECT_EQ(search.FindRuns(COleDateTime::GetCurrentTime()).size(), 1u);
    // Seen from ten days ago the file lies in the future, so the period is bounded at its end as
    // well.
    EXPECT_EQ(search.FindRuns(COleDateTime::GetCurrentTime() - COleDateTimeSpan(10, 0, 0, 0)).size(), 0u);
    search.SetRestriction(CSPCFileSearch::kProduct);
    search.SetProductName("Board");
    CSPCFileSearch copy;
    copy = search;
    EXPECT_EQ(copy.m_strFolder, search.m_strFolder);
    EXPECT_EQ(copy.GetProductName(), CString("Board"));
    EXPECT_EQ(copy.m_nPeriodUnit, CSPCFileSearch::kDays);
    // A new search excludes the temporary run by itself, as nothing in this test sets that name.
    EXPECT_EQ(copy.GetExcludedName(), CString("TEMPFILE.VEK"));
    fs::remove_all(dir);
}

} // namespace spc_file_search_test

namespace trend_storage_layout_test {

namespace fs = std::filesystem;

// Looks at the stored file from outside, with a Python script that lists the entries, so writer
// and reader cannot share the same mistake.
TEST(TrendStorage, TheFileHoldsAStoragePerItemRunAndResult)
{
    const char* python = "/usr/bin/python3";
    // A missing interpreter fails the test and does not skip it, so the check cannot drop out
    // unseen.
    if (!fs::exists(python))
        FAIL() << "/usr/bin/python3 is missing (scripts/deps.sh installs it)";
    trend_calculation_test::SRunFolder folder;
    std::vector<std::string> files;
    for (int day = 1; day <= 3; ++day)
        files.push_back(folder.Write("r" + std::to_string(day) + ".vek", 170 + day, COleDateTime(2026, 3, day, 10, 0, 0),
                                     {1, 2, 3, 4}));
    auto trend = trend_calculation_test::MaximumTrend(files);
    trend->AddAnalysis(2, 0x2, nullptr, 0, 300, false, nullptr);
    ASSERT_TRUE(trend->Compute(0));
    const std::string path = (folder.dir / "layout.spc").string();
    ASSERT_TRUE(SaveTrendAnalysis(trend.get(), path.c_str()));
    const std::string list = (folder.dir / "layout.txt").string();
    // The script's output goes to a file in the test folder, which is read back below and removed
    // with the folder.
    const std::string command = std::string(python) + " " + KALVIX_SOURCE_DIR + "/kalvix/spc/tests/list_trend_storages.py "
                                + path + " > " + list;
    const int status = std::system(command.c_str());
    // system gives a wait status and not the exit code, hence the two macros. The script's exit
    // code 3 gets a message of its own.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        FAIL() << "python3-olefile is missing (scripts/deps.sh installs it)";
    ASSERT_EQ(status, 0);
    std::ifstream in(list);
    std::set<std::string> entries;
    for (std::string line; std::getline(in, line);)
        entries.insert(line);
    std::vector<std::string> expected = {"TrendAnalysis/ClassData", "TrendAnalysis/Search/ClassData",
                                         "TrendAnalysis/Files/ClassData"};
    // Two items with four probes: the results are named by item and probe, and an overall result
    // stands for its item with 0 as the second number.
    for (int i = 0; i < 2; ++i) {
        expected.push_back("TrendAnalysis/TrendAnalysisParameters/Param" + std::to_string(i) + "/ProbeUsage/ClassData");
        expected.push_back("TrendAnalysis/OverallTrendAnalysisResults/Result" + std::to_string(i) + "_0/ClassData");
        for (int p = 0; p < 4; ++p)
            expected.push_back("TrendAnalysis/TrendAnalysisResults/Result" + std::to_string(i) + "_" + std::to_string(p)
                               + "/ClassData");
    }
    for (int run = 0; run < 3; ++run)
        expected.push_back("TrendAnalysis/VekfileAnalysisResults/Result" + std::to_string(run) + "/ClassData");
    // Checks that the expected names are there; other entries in the file do not fail the test.
    for (const std::string& name : expected)
        EXPECT_EQ(entries.count(name), 1u) << name;
    // The probes end at 3, so an entry for 4 would mean a result too many.
    EXPECT_EQ(entries.count("TrendAnalysis/TrendAnalysisResults/Result0_4/ClassData"), 0u);
}

} // namespace trend_storage_layout_test

namespace trend_calculation_test {

// The source filter lists only the runs whose process file (or product)
// carries the name: a run of another process file, one without any and a
// file that does not read as a run are left out, in every period mode.
TEST(SpcFileSearch, TheSourceFilterKeepsTheRunsOfTheNamedProcessFile)
{
    const fs::path dir = fs::temp_directory_path() / ("kalvix-spc-source-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct SRunOfProcess
    {
        const char* file;
        const char* process;   // null: a run without a process file
    } runs[] = {{"a.vek", "/lines/LineA.kpf"}, {"b.vek", "/lines/LineB.kpf"}, {"c.vek", nullptr}, {"d.vek", "LineA"}};
    for (const SRunOfProcess& r : runs) {
        // The last argument decides whether the sample run gets a process file, so c.vek has none
        // to set a name on.
        auto run = MakeSampleRun(2, 30, [](int, int sample) { return 20.0 + sample; }, r.process != nullptr);
        if (r.process != nullptr)
            run->GetProcessFile()->SetProcessName(r.process);
        ASSERT_TRUE(WriteSampleRun(run.get(), (dir / r.file).string().c_str()));
    }
    std::ofstream(dir / "broken.vek") << "not a run";
    CSPCFileSearch search;
    search.m_strFolder = dir.string().c_str();
    // Five files include the broken one: without a filter the search does not have to read the
    // runs.
    EXPECT_EQ(search.FindRuns(COleDateTime::GetCurrentTime()).size(), 5u) << "no filter: every run file";
    search.SetRestriction(CSPCFileSearch::kProcessFile);
    search.SetProcessFileName("LineA");
    // Both ways through the search must apply the filter. With the last two runs, it has to be
    // applied before the counting, or runs of other process files could take the places.
    for (int restriction : {CSPCFileSearch::kAllDates, CSPCFileSearch::kLastPeriod}) {
        search.m_nDateRestriction = restriction;
        search.m_nPeriodCount = 2;
        search.m_nPeriodUnit = CSPCFileSearch::kRuns;
        std::set<std::string> found;
        for (const SFileObject& run : search.FindRuns(COleDateTime::GetCurrentTime()))
            found.insert(fs::path(run.m_strPath.GetString()).filename().string());
        // a.vek matches by the name within its path and d.vek by the bare name, so folder and
        // extension are left aside.
        EXPECT_EQ(found, (std::set<std::string>{"a.vek", "d.vek"})) << restriction;
    }
    // A named reference run takes over: none of these runs is overlaid on it.
    EXPECT_TRUE(search.FindRuns(COleDateTime::GetCurrentTime(), "Baseline").empty());
    // The filter is not asked for without a name.
    search.SetProcessFileName("");
    // The loop left the search at the last two runs; without this reset at most two files could
    // come back.
    search.m_nDateRestriction = CSPCFileSearch::kAllDates;
    EXPECT_EQ(search.FindRuns(COleDateTime::GetCurrentTime()).size(), 5u);
    fs::remove_all(dir);
}

// The last N runs are the runs that started last, whatever the order their
// files were written in; each comes with its own start.
TEST(SpcFileSearch, TheLastRunsAreTheRunsStartedLast)
{
    const fs::path dir = fs::temp_directory_path() / ("kalvix-spc-lastruns-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Written newest run first: the files' own times run the other way.
    const int days[] = {9, 7, 5, 3, 1};
    // The run of the 9th is written first and that of the 1st last, so picking by file time would
    // give the 1st and the 3rd.
    for (int day : days) {
        auto run = MakeSampleRun(2, 30, [](int, int sample) { return 20.0 + sample; }, true);
        run->SetStartDateTime(COleDateTime(2026, 3, day, 8, 0, 0));
        ASSERT_TRUE(WriteSampleRun(run.get(), (dir / ("r" + std::to_string(day) + ".vek")).string().c_str()));
    }
    CSPCFileSearch search;
    search.m_strFolder = dir.string().c_str();
    search.m_nDateRestriction = CSPCFileSearch::kLastPeriod;
    search.m_nPeriodUnit = CSPCFileSearch::kRuns;
    search.m_nPeriodCount = 2;
    std::vector<int> found;
    for (const SFileObject& run : search.FindRuns(COleDateTime::GetCurrentTime())) {
        // Checked first, as month and day mean nothing for a date that is not valid.
        ASSERT_EQ(run.m_date.GetStatus(), COleDateTime::valid);
        EXPECT_EQ(run.m_date.GetMonth(), 3) << run.m_strPath.GetString();
        found.push_back(run.m_date.GetDay());
    }
    // The list is compared in order: the runs come back with the older start first.
    EXPECT_EQ(found, (std::vector<int>{7, 9}));
    fs::remove_all(dir);
}

} // namespace trend_calculation_test

namespace trend_calculation_test {

// A trend searching again for its runs: the runs it lists stay out, runs
// picked one by one are never searched for, a wave-solder result takes
// wave-solder runs only and a ZAV trend only the runs of its reference run.
TEST(SpcFileSearch, ATrendFindsTheNewRunsOfItsSearch)
{
    const fs::path dir = fs::temp_directory_path() / ("kalvix-spc-again-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        auto run = MakeSampleRun(2, 30, [i](int, int sample) { return 100.0 + i + sample; }, true);
        // Only the third run is given type 2, which the wave-solder search below must pick out
        // alone.
        run->SetRunType(i == 2 ? 2 : 0);
        paths.push_back((dir / ("r" + std::to_string(i) + ".vek")).string());
        ASSERT_TRUE(WriteSampleRun(run.get(), paths.back().c_str()));
    }
    CSimpleTrendAnalysis trend;
    ASSERT_NE(trend.GetSpcSearch(), nullptr);
    trend.GetSpcSearch()->m_strFolder = dir.string().c_str();
    trend.AddAnalysis(2, 1, nullptr, 0, 0, true, nullptr);
    ASSERT_TRUE(trend.AddFile(paths[0].c_str()));
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // With false the runs already listed are reported too, with true only the new ones.
    EXPECT_EQ(trend.FindSpcRuns(now, false).size(), 3u);
    const std::vector<CString> fresh = trend.FindSpcRuns(now, true);
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), CString(paths[0].c_str())), 0);

    // Replaces the item by one of the type 23 catalogue entries marked for wave-solder runs;
    // folder and search stay the same.
    trend.AddAnalysis(23, 1, nullptr, 0, 0, true, nullptr);
    const std::vector<CString> waveSolder = trend.FindSpcRuns(now, false);
    ASSERT_EQ(waveSolder.size(), 1u);
    EXPECT_EQ(waveSolder[0], CString(paths[2].c_str()));

    // Back to the temperature item, so that the empty result below comes from the reference run
    // and not from the wave-solder rule.
    trend.AddAnalysis(2, 1, nullptr, 0, 0, true, nullptr);
    trend.m_nTrendKind = 1;
    trend.SetSearchStringCount(2);
    // For a trend of this kind the first search string names the reference run.
    trend.SetSearchString(0, "/surveys/Baseline.vek");
    EXPECT_TRUE(trend.FindSpcRuns(now, false).empty()) << "no run is overlaid on the reference run";

    // The kind is reset first, so that the manual selection is the only reason left for an empty
    // result.
    trend.m_nTrendKind = 0;
    trend.GetSpcSearch()->m_bManualSelection = 1;
    EXPECT_TRUE(trend.FindSpcRuns(now, false).empty());
    fs::remove_all(dir);
}

} // namespace trend_calculation_test

#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/spc/trend_values.h"

namespace trend_calculation_test {

// A survey run of three probes, one reading a second: the first set point's
// window over the first ten seconds, the second's over seconds 20 to 29;
// probe p reads first + a * p, from the 15th second second + b * p.
std::string WriteSurveyRun(SRunFolder& folder, const std::string& name, const COleDateTime& start, double first,
                           double a, double second, double b)
{
    // The reading changes at sample 15, between the two windows, so neither window sees the other
    // level.
    auto run = MakeSampleRun(3, 30, [=](int p, int i) { return i < 15 ? first + a * p : second + b * p; }, true);
    run->SetStartDateTime(start);
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    // Rows of temperature, start and end in milliseconds. The windows end at 9000 and 29000, on
    // the last sample of each.
    const double points[2][3] = {{first, 0, 9000}, {second, 20000, 29000}};
    for (const auto& [celsius, from, to] : points) {
        CFurnaceSurveyAnalysisSetPoint point;
        point.SetSetPointTemperature(CDegreesC(celsius, kUnitCelsius));
        // Both tolerances are offsets from the set point, 10 degrees below and above.
        point.SetLowerTolerance(CDegreesC(-10.0, kUnitCelsius));
        point.SetUpperTolerance(CDegreesC(10.0, kUnitCelsius));
        point.SetStartTime(CMilliseconds(static_cast<long long>(from)));
        point.SetEndTime(CMilliseconds(static_cast<long long>(to)));
        survey->AddSetPoint(point);
    }
    run->GetRecipe()->AddAnalysisParameters(survey);
    const std::string path = (folder.dir / name).string();
    EXPECT_TRUE(WriteSampleRun(run.get(), path.c_str()));
    return path;
}

// Runs surveyed at different set points share the columns of the set
// points they have: one column a set-point temperature over all runs,
// ascending, a run surveyed without it giving no value there; a run with no
// survey is left out by name and counts as no failed run.
TEST(TrendCalculation, SurveyMeasuresTakeAColumnASetPointOverEveryRun)
{
    SRunFolder folder;
    const std::string low = WriteSurveyRun(folder, "low.vek", COleDateTime(2026, 3, 1, 10, 0, 0), 100, 1, 200, 2);
    const std::string high = WriteSurveyRun(folder, "high.vek", COleDateTime(2026, 3, 2, 10, 0, 0), 200, 3, 300, 1);
    const std::string plain = folder.Write("plain.vek", 150, COleDateTime(2026, 3, 3, 10, 0, 0));
    CSimpleTrendAnalysis trend;
    trend.AddAnalysis(18, 0x1, nullptr, 0, 20, true, nullptr);
    // Added with the newer survey first and the run without a survey between them, so the order by
    // date has to be restored.
    for (const std::string& file : {high, plain, low})
        trend.AddFile(file.c_str());
    ASSERT_TRUE(trend.Compute(0));
    // The runs share only 200, so the columns are the union of 100 with 200 and 200 with 300, and
    // not the set points of the first run.
    EXPECT_EQ(trend.GetSetPointColumns(), (std::vector<double>{100, 200, 300}));
    ASSERT_EQ(trend.GetFileCount(), 2);
    EXPECT_EQ(trend.GetFailedRunCount(), 0);
    EXPECT_EQ(trend.GetRunsWithoutSurvey(), std::vector<CString>{CString(plain.c_str())});
    // The maximum spread: the highest less the lowest reading of the window.
    EXPECT_EQ(ValuesOf(trend, 0), (std::vector<double>{2, kTrendNoValue}));
    // At 200 the steps are 2 and 3 degrees a probe over three probes, which gives 4 and 6.
    EXPECT_EQ(ValuesOf(trend, 1), (std::vector<double>{4, 6}));
    EXPECT_EQ(ValuesOf(trend, 2), (std::vector<double>{kTrendNoValue, 2}));
    // Columns beyond the three set points may exist, but they must not be used.
    for (int column = 3; column < trend.GetProbeCount(); ++column)
        EXPECT_FALSE(trend.GetResult(0, column)->IsUsed()) << column;
    EXPECT_EQ(GetTrendSelectionId(&trend), 41418);
}

} // namespace trend_calculation_test
