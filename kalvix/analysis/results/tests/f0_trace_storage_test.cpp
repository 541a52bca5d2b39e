// The running traces of F0 when the items change between calculations: the
// decimal-reduction trace holds values only while decimal reductions are
// asked for, and calculating again (the trace storage kept) gives the same
// values as the first time, in a window and over the whole run. A finished
// run's traces are written when first asked for: each probe and set gets
// its own, whatever the order of asking and whatever was calculated before.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace f0_trace_storage_test {

namespace {

struct F0TraceStorageRun {
    results_run::TestRun run;
    CF0Analysis analysis;
    CF0AnalysisParameters* parameters = new CF0AnalysisParameters;

    F0TraceStorageRun()
    {
        run.Add(results_run::Trace(1, std::vector<double>(6, 121.0)));
        parameters->RemoveAllLethalityParameters();
        parameters->AddLethalityParameters(new CLethalityParameters(
            CDegreesC(121.0, kUnitCelsius), CDegreesC(10.0, kUnitCelsius), CMilliseconds(1000), CString("set")));
        analysis.SetParameters(parameters);
        analysis.SetVekfile(run.get());
    }

    CF0AnalysisResults* Results() { return dynamic_cast<CF0AnalysisResults*>(analysis.GetResults()); }

    int Calculate(unsigned flags)
    {
        analysis.SetFlags(flags);
        return analysis.Calculate();
    }
};

std::vector<double> F0TraceValues(const CProbeResult* trace)
{
    std::vector<double> values;
    for (int i = 0; trace != nullptr && i < trace->GetSampleCount(); ++i)
        values.push_back(trace->GetValue(static_cast<unsigned>(i)));
    return values;
}

TEST(F0TraceStorage, ReductionTraceFollowsTheItemsAndRecalculatingGivesTheSameValues)
{
    F0TraceStorageRun f;
    const std::vector<double> fValues = {0, 1000, 2000, 3000, 4000, 5000};
    const std::vector<double> reductions = {0, 1, 2, 3, 4, 5};
    const unsigned fOnly = CF0AnalysisResults::flagFValueAlarms;
    const unsigned both = CF0AnalysisResults::flagFValueAlarms | CF0AnalysisResults::flagDecimalReductions;

    struct Step {
        const char* name;
        unsigned flags;
        bool reductionValues;
    };
    const Step steps[] = {
        {"F only", fOnly, false},
        {"with decimal reductions", both, true},
        {"with decimal reductions again", both, true},
        {"F only again", fOnly, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(f.Calculate(step.flags), 1);
        EXPECT_EQ(F0TraceValues(f.Results()->GetFTrace(0, 0)), fValues);
        const CProbeResult* reductionTrace = f.Results()->GetDecimalReductionTrace(0, 0);
        ASSERT_NE(reductionTrace, nullptr);
        // The time base is followed either way.
        EXPECT_EQ(reductionTrace->GetSampleIntervalCount(), 1);
        if (step.reductionValues)
            EXPECT_EQ(F0TraceValues(reductionTrace), reductions);
        else
            EXPECT_EQ(reductionTrace->GetSampleCount(), 0);
    }

    // A window from 2 s to 4 s after the whole run, and the whole run after
    // the window: nothing of the calculation before shows.
    const CZoom window(CMilliseconds(2000), CMilliseconds(4000), -1000, 1000);
    ASSERT_EQ(f.Results()->CalculateZoom(f.run.get(), &window, -1, both, f.parameters, 0), 1);
    const std::vector<double> inWindow = {kUnsetValue, kUnsetValue, 0, 1000, 2000};
    EXPECT_EQ(F0TraceValues(f.Results()->GetFTrace(0, 0)), inWindow);
    ASSERT_EQ(f.Calculate(both), 1);
    EXPECT_EQ(F0TraceValues(f.Results()->GetFTrace(0, 0)), fValues);
    EXPECT_EQ(F0TraceValues(f.Results()->GetDecimalReductionTrace(0, 0)), reductions);
}

// The values equal to 1e-12 relative (the rates are powers of ten from exp)
// and unset where wanted.
bool F0TraceNear(const std::vector<double>& got, const std::vector<double>& want)
{
    if (got.size() != want.size())
        return false;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (!(got[i] == want[i] || std::fabs(got[i] - want[i]) <= 1e-12 * std::fabs(want[i])))
            return false;
    return true;
}

TEST(F0TraceStorage, TracesAskedForLaterAreThoseOfTheirProbeSetAndLatestCalculation)
{
    // Probe 1 at the reference temperature of set 0 (rate 1), probe 2 ten
    // degrees above it (rate 10); set 1 is ten degrees lower with twice the
    // D value: rates ten times as high, reductions five times the seconds.
    results_run::TestRun run;
    run.Add(results_run::Trace(1, std::vector<double>(6, 121.0)));
    run.Add(results_run::Trace(2, std::vector<double>(6, 131.0)));
    run.Add(results_run::Trace(3, std::vector<double>(6, 121.0)));
    run->GetProbeResult(2)->SetEnabled(0);
    CF0Analysis analysis;
    auto* parameters = new CF0AnalysisParameters;
    parameters->RemoveAllLethalityParameters();
    parameters->AddLethalityParameters(new CLethalityParameters(
        CDegreesC(121.0, kUnitCelsius), CDegreesC(10.0, kUnitCelsius), CMilliseconds(1000), CString("a")));
    parameters->AddLethalityParameters(new CLethalityParameters(
        CDegreesC(111.0, kUnitCelsius), CDegreesC(10.0, kUnitCelsius), CMilliseconds(2000), CString("b")));
    analysis.SetParameters(parameters);
    analysis.SetVekfile(run.get());
    auto results = [&analysis] { return dynamic_cast<CF0AnalysisResults*>(analysis.GetResults()); };
    const unsigned both = CF0AnalysisResults::flagFValueAlarms | CF0AnalysisResults::flagDecimalReductions;

    auto scaled = [](const std::vector<double>& values, double factor) {
        std::vector<double> out(values);
        for (double& v : out)
            v *= factor;
        return out;
    };
    const std::vector<double> f = {0, 1000, 2000, 3000, 4000, 5000};
    const std::vector<double> r = {0, 1, 2, 3, 4, 5};
    struct Expected {
        int probe;
        int set;
        std::vector<double> f;
        std::vector<double> reductions;
    };
    // Asked for last first, the reductions before the F values.
    const Expected expected[] = {
        {1, 1, scaled(f, 100), scaled(r, 50)},
        {1, 0, scaled(f, 10), scaled(r, 10)},
        {0, 1, scaled(f, 10), scaled(r, 5)},
        {0, 0, f, r},
    };

    // A calculation whose traces nobody asked for, then one with other
    // readings: the traces are the latest calculation's.
    analysis.SetFlags(both);
    ASSERT_EQ(analysis.Calculate(), 1);
    run->GetProbeResult(0)->GetRawMeasurements()->SetValue(0, 200.0);
    ASSERT_EQ(analysis.Calculate(), 1);
    run->GetProbeResult(0)->GetRawMeasurements()->SetValue(0, 121.0);
    run->GetProbeResult(0)->InvalidateCache();
    ASSERT_EQ(analysis.Calculate(), 1);
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::Message() << "probe " << e.probe << ", set " << e.set);
        const CProbeResult* reductionTrace = results()->GetDecimalReductionTrace(e.probe, e.set);
        const CF0AnalysisResults* finished = results();
        EXPECT_PRED2(F0TraceNear, F0TraceValues(finished->GetFTrace(e.probe, e.set)), e.f);
        EXPECT_PRED2(F0TraceNear, F0TraceValues(reductionTrace), e.reductions);
        EXPECT_EQ(results()->GetFTrace(e.probe, e.set)->GetProbeNumber(), e.probe + 1);
    }
    // The disabled probe has no values, and asking again changes nothing.
    EXPECT_EQ(results()->GetFTrace(2, 0)->GetSampleCount(), 0);
    EXPECT_PRED2(F0TraceNear, F0TraceValues(results()->GetFTrace(0, 0)), f);

    // Nobody asked after the calculation with F values only: no reductions.
    analysis.SetFlags(CF0AnalysisResults::flagFValueAlarms);
    ASSERT_EQ(analysis.Calculate(), 1);
    EXPECT_EQ(results()->GetDecimalReductionTrace(1, 0)->GetSampleCount(), 0);
    EXPECT_PRED2(F0TraceNear, F0TraceValues(results()->GetFTrace(1, 0)), scaled(f, 10));

    // A window calculated after a whole run nobody asked for: the window's
    // values, and emptied tables have no trace left to write.
    analysis.SetFlags(both);
    ASSERT_EQ(analysis.Calculate(), 1);
    const CZoom window(CMilliseconds(2000), CMilliseconds(4000), -1000, 1000);
    ASSERT_EQ(results()->CalculateZoom(run.get(), &window, -1, both, parameters, 0), 1);
    const std::vector<double> inWindow = {kUnsetValue, kUnsetValue, 0, 10000, 20000};
    EXPECT_PRED2(F0TraceNear, F0TraceValues(results()->GetFTrace(1, 0)), inWindow);
    ASSERT_EQ(analysis.Calculate(), 1);
    results()->ResizeTables(3, 1, 2);
    EXPECT_EQ(results()->GetFTrace(0, 0)->GetSampleCount(), 0);
}

} // namespace

}  // namespace f0_trace_storage_test
