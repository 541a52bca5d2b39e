// The bake-chart tolerance curve: its band from a probe's levels or from a
// run's bake chart, the time-shifted rebuild and its stored record with the
// cure windows.
#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <vector>

namespace bake_chart_tolerance_curve_test {

namespace {

using model_a::ArchiveBytes;
using model_a::Bytes;

using Level = CBakeChartToleranceCurve::LevelPoint;

// A null trace gives an empty list, so a missing trace shows up as a failed comparison and not as
// a crash.
std::vector<long long> TimesOf(const CProbeResult* trace)
{
    std::vector<long long> times;
    for (int i = 0; trace && i < trace->GetSampleCount(); ++i) {
        double v = 0;
        CMilliseconds t;
        CMilliseconds interval;
        trace->GetSample(i, v, t, interval);
        times.push_back(t.GetMilliseconds());
    }
    return times;
}

Bytes StoreCurve(CBakeChartToleranceCurve& curve)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        curve.Serialize(ar);
        // The archive buffers its writes, so it is closed before the file's length and bytes are
        // taken.
        ar.Close();
    }
    Bytes bytes(static_cast<std::size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void LoadCurve(const Bytes& bytes, CBakeChartToleranceCurve& curve)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Writing leaves the file position at the end; without the rewind the archive would find
    // nothing to read.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    curve.Serialize(ar);
}

}  // namespace

TEST(BakeChartToleranceCurve, BandFromLevels)
{
    // Levels from the lowest up: the highest comes first on the curve. The
    // level never reached (0 ms) gives no point; a time below the previous
    // point's is raised to it.
    const std::vector<Level> levels = {{CMilliseconds(900000), 100.0},
                                       {CMilliseconds(0), 120.0},
                                       {CMilliseconds(300000), 140.0},
                                       {CMilliseconds(400000), 160.0}};
    struct Case {
        int bands;
        std::vector<long long> outerUpper;
        std::vector<long long> innerUpper;
    };
    // All three cases share the ideal times 400000, 400000, 900000. The outer shift of 120000
    // applies from one band on (400000 becomes 520000), the inner shift of 60000 only with two
    // (460000). A limit without its shift lies on the ideal.
    const Case cases[] = {
        {0, {400000, 400000, 900000}, {400000, 400000, 900000}},
        {1, {520000, 520000, 1020000}, {400000, 400000, 900000}},
        {2, {520000, 520000, 1020000}, {460000, 460000, 960000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bands);
        CBakeChartToleranceCurve curve;
        ASSERT_EQ(curve.BuildFromLevels(levels, c.bands, CMilliseconds(60000), CMilliseconds(60000),
                                        CMilliseconds(120000), CMilliseconds(120000), {CCureWindow()}),
                  1);
        EXPECT_EQ(curve.GetBuildStatus(), 1);
        EXPECT_EQ(curve.GetCurveKind(), 1);
        EXPECT_EQ(curve.GetPointCount(), 3);
        EXPECT_EQ(TimesOf(curve.GetIdealTrace()), (std::vector<long long>{400000, 400000, 900000}));
        EXPECT_EQ(TimesOf(curve.GetOuterUpperTrace()), c.outerUpper);
        EXPECT_EQ(TimesOf(curve.GetInnerUpperTrace()), c.innerUpper);
        // Point 0 belongs to the highest level and point 2 to the lowest, because the level of 120
        // gave no point in between.
        EXPECT_DOUBLE_EQ(curve.GetIdealTrace()->GetValue(0), 160.0);
        EXPECT_DOUBLE_EQ(curve.GetIdealTrace()->GetValue(2), 100.0);
        EXPECT_EQ(curve.m_aCureWindows.size(), 1u);
    }
    CBakeChartToleranceCurve none;
    // No levels means no traces at all, even with two bands asked for.
    EXPECT_EQ(none.BuildFromLevels({}, 2, 0, 0, 0, 0, {}), 0);
    EXPECT_EQ(none.GetProbeCount(), 0);
}

TEST(BakeChartToleranceCurve, RebuildShiftsAllFourLimitsFromOneBand)
{
    CBakeChartToleranceCurve curve;
    // With one band the inner traces start out unshifted on the ideal, at 200000 and 600000. The
    // rebuild must move them all the same.
    curve.BuildFromLevels({{CMilliseconds(600000), 100.0}, {CMilliseconds(200000), 150.0}}, 1,
                          CMilliseconds(60000), CMilliseconds(60000), CMilliseconds(120000),
                          CMilliseconds(120000), {});
    curve.RebuildTimeShiftedBand(CMilliseconds(10000), CMilliseconds(20000), CMilliseconds(30000),
                                 CMilliseconds(40000));
    // The four shifts differ, so a swapped pair would show. The first point gives 200000 + 30000,
    // + 10000, - 20000 and - 40000; nothing of the earlier 120000 remains, since the rebuild
    // starts from the ideal and not from the old limits.
    EXPECT_EQ(TimesOf(curve.GetOuterUpperTrace()), (std::vector<long long>{230000, 630000}));
    EXPECT_EQ(TimesOf(curve.GetInnerUpperTrace()), (std::vector<long long>{210000, 610000}));
    EXPECT_EQ(TimesOf(curve.GetInnerLowerTrace()), (std::vector<long long>{180000, 580000}));
    EXPECT_EQ(TimesOf(curve.GetOuterLowerTrace()), (std::vector<long long>{160000, 560000}));
    // The shift acts on time alone: the last point keeps the temperature of the lowest level.
    EXPECT_DOUBLE_EQ(curve.GetOuterLowerTrace()->GetValue(1), 100.0);
}

TEST(BakeChartToleranceCurve, StoredWindowsAndOlderOrDamagedRecords)
{
    CBakeChartToleranceCurve curve;
    CCureWindow window;
    window.SetName("cure");
    curve.m_aCureWindows = {window, window};
    const Bytes stored = StoreCurve(curve);
    CBakeChartToleranceCurve back;
    LoadCurve(stored, back);
    ASSERT_EQ(back.m_aCureWindows.size(), 2u);
    EXPECT_EQ(back.m_aCureWindows[1].GetName(), CString("cure"));

    // The same record cut inside the second window keeps the first one.
    const Bytes bare = StoreCurve(*std::make_unique<CBakeChartToleranceCurve>());
    Bytes cut(stored.begin(), stored.end() - 3);
    CBakeChartToleranceCurve damaged;
    // The read error must not leave Serialize, as LoadCurve catches nothing and the test would
    // fail there.
    LoadCurve(cut, damaged);
    EXPECT_EQ(damaged.m_aCureWindows.size(), 1u);

    // Schema 1: no window list follows the class record.
    const std::size_t tail = ArchiveBytes().Class("CBakeChartToleranceCurve", 2).I32(0).bytes.size();
    Bytes older(bare.begin(), bare.end() - static_cast<std::ptrdiff_t>(tail));
    const Bytes tag = ArchiveBytes().Class("CBakeChartToleranceCurve", 1).bytes;
    older.insert(older.end(), tag.begin(), tag.end());
    CBakeChartToleranceCurve old;
    LoadCurve(older, old);
    // The list is empty because this curve held no windows before; reading an old record leaves
    // the list alone.
    EXPECT_TRUE(old.m_aCureWindows.empty());
    EXPECT_EQ(old.GetCurveKind(), 1);
}

namespace {

// A run whose recipe holds bake chart parameters with the given set points
// and two cure windows, and whose results set holds a calculated bake chart.
struct BakeChartRun
{
    results_run::TestRun run;
    // This struct never deletes the parameters: the constructor hands them to the recipe.
    CBakeChartAnalysisParameters* parameters = new CBakeChartAnalysisParameters;

    explicit BakeChartRun(const std::vector<double>& setPoints, bool withResults = true)
    {
        // Two of the three samples lie above 50 and one above 80, which gives the 2000 ms and 1000
        // ms the tests expect. None reaches 150. The second probe has no samples, so its row
        // serves as the one without a valid result.
        run.Add(results_run::Trace(1, {100, 60, 20}));
        run.Add(results_run::Trace(2, {}));
        CBakeChartCalculationParameters& calculation = parameters->GetCalculationParameters();
        calculation.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
        // Set points already present are removed, so the chart has just the given levels in the
        // given order. One test depends on that order being kept when it is not ascending.
        calculation.RemoveAllSetPoints();
        for (double t : setPoints)
            calculation.AddSetPoint(CDegreesC(t, kUnitCelsius));
        // New parameters already hold one cure window, so adding this one makes the two that the
        // tests count, with "second" at index 1.
        CCureWindow second;
        second.SetName(CString("second"));
        parameters->AddCureWindow(second);
        run.recipe->AddAnalysisParameters(parameters);
        if (!withResults)
            return;
        CBakeChartAnalysis chart;
        chart.SetFlags(1);
        CResultsSet set;
        set.AddAnalysis(&chart);
        run->AddResultsSet(set);
        // From here on the work is done on the set fetched back from the run, not on the local
        // one. It is given its run before CalculateAll, because the chart is calculated from that
        // run's probes.
        run->GetResultsSet(0)->SetVekfile(run.get());
        run->GetResultsSet(0)->CalculateAll();
    }

    // Only for a source made with results: it reads the first results set without checking that
    // there is one.
    CBakeChartAnalysisResults* Results()
    {
        return dynamic_cast<CBakeChartAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    }
};

}  // namespace

TEST(BakeChartToleranceCurve, BuiltFromTheBakeChartOfARun)
{
    // Levels 50, 80, 150: 2000 ms, 1000 ms and never reached.
    BakeChartRun source({50, 80, 150});
    CBakeChartToleranceCurve curve(source.run.get(), 0, 2, CMilliseconds(100), CMilliseconds(200),
                                   CMilliseconds(300), CMilliseconds(400), 1);
    EXPECT_EQ(curve.GetBuildStatus(), 1);
    EXPECT_EQ(curve.GetBandCount(), 2);
    EXPECT_EQ(curve.GetCurveKind(), 1);
    EXPECT_EQ(TimesOf(curve.GetIdealTrace()), (std::vector<long long>{1000, 2000}));
    EXPECT_DOUBLE_EQ(curve.GetIdealTrace()->GetValue(0), 80.0);
    EXPECT_DOUBLE_EQ(curve.GetIdealTrace()->GetValue(1), 50.0);
    // The first ideal time of 1000 gives 1300, 1100, 800 and 600 with four different shifts, so
    // each argument is seen to reach its own trace. Upper limits add their shift and lower limits
    // subtract it.
    EXPECT_EQ(TimesOf(curve.GetOuterUpperTrace()), (std::vector<long long>{1300, 2300}));
    EXPECT_EQ(TimesOf(curve.GetInnerUpperTrace()), (std::vector<long long>{1100, 2100}));
    EXPECT_EQ(TimesOf(curve.GetInnerLowerTrace()), (std::vector<long long>{800, 1800}));
    EXPECT_EQ(TimesOf(curve.GetOuterLowerTrace()), (std::vector<long long>{600, 1600}));
    ASSERT_EQ(curve.m_aCureWindows.size(), 2u);
    EXPECT_EQ(curve.m_aCureWindows[1].GetName(), CString("second"));

    // Set points out of order: the time of the lower level (80, 1000 ms)
    // comes after the higher one's (50, 2000 ms) and is raised to it.
    BakeChartRun unsorted({80, 50});
    CBakeChartToleranceCurve clamped;
    ASSERT_EQ(clamped.BuildFromBakeChart(unsorted.run.get(), 0, 0, 0, 0, 0, 0, 1), 1);
    EXPECT_EQ(TimesOf(clamped.GetIdealTrace()), (std::vector<long long>{2000, 2000}));
    EXPECT_EQ(TimesOf(clamped.GetOuterUpperTrace()), (std::vector<long long>{2000, 2000}));
}

TEST(BakeChartToleranceCurve, SeriesFlagChoosesOwnOrMeanTimes)
{
    BakeChartRun source({50, 80});
    CBakeChartResult* row = source.Results()->GetResult(0, 0);
    ASSERT_NE(row, nullptr);
    // The mean times are overwritten in the run's own results with values that the probe's samples
    // cannot give, so the two curves below show which series was read.
    row->SetMeanTime(0, CMilliseconds(5000));
    row->SetMeanTime(1, CMilliseconds(0));   // never reached: no point
    CBakeChartToleranceCurve own;
    ASSERT_EQ(own.BuildFromBakeChart(source.run.get(), 0, 0, 0, 0, 0, 0, 1), 1);
    EXPECT_EQ(TimesOf(own.GetIdealTrace()), (std::vector<long long>{1000, 2000}));
    CBakeChartToleranceCurve mean;
    ASSERT_EQ(mean.BuildFromBakeChart(source.run.get(), 0, 0, 0, 0, 0, 0, 0), 1);
    // Only the level of 50 has a mean time above 0, so the curve has a single point.
    EXPECT_EQ(TimesOf(mean.GetIdealTrace()), (std::vector<long long>{5000}));
}

TEST(BakeChartToleranceCurve, NoCurveWithoutResultsParametersOrAValidProbe)
{
    struct Case
    {
        const char* label;
        bool withResults;
        bool withParameters;
        int probe;
    };
    // Each case takes away one condition and keeps the others. Row 1 is the probe without samples,
    // and row 7 lies past the two probes of the run.
    const Case cases[] = {
        {"no bake chart results", false, true, 0},
        {"no bake chart parameters in the recipe", true, false, 0},
        {"a probe without samples", true, true, 1},
        {"a row past the table", true, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BakeChartRun source({50, 80}, c.withResults);
        if (!c.withParameters) {
            // The parameters go only after the chart has been calculated, so the results are still
            // there and the recipe alone is at fault.
            source.run.recipe->RemoveAllAnalysisParameters();
        }
        CBakeChartToleranceCurve curve(source.run.get(), c.probe, 2, 0, 0, 0, 0, 1);
        // A failed build must leave neither traces nor cure windows behind, whichever condition
        // was missing.
        EXPECT_EQ(curve.GetBuildStatus(), 0);
        EXPECT_EQ(curve.GetProbeCount(), 0);
        EXPECT_EQ(curve.GetIdealTrace(), nullptr);
        EXPECT_TRUE(curve.m_aCureWindows.empty());
    }
}

}  // namespace bake_chart_tolerance_curve_test
