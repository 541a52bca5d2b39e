// The running traces of F0 when the items change between calculations: the
// decimal-reduction trace holds values only while decimal reductions are
// asked for, and calculating again (the trace storage kept) gives the same
// values as the first time, in a window and over the whole run.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"

#include <gtest/gtest.h>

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
    const std::vector<double> fValues = {500, 1500, 2500, 3500, 4500, 5000};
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
    const std::vector<double> inWindow = {kUnsetValue, kUnsetValue, 500, 1500, 2000};
    EXPECT_EQ(F0TraceValues(f.Results()->GetFTrace(0, 0)), inWindow);
    ASSERT_EQ(f.Calculate(both), 1);
    EXPECT_EQ(F0TraceValues(f.Results()->GetFTrace(0, 0)), fValues);
    EXPECT_EQ(F0TraceValues(f.Results()->GetDecimalReductionTrace(0, 0)), reductions);
}

} // namespace

}  // namespace f0_trace_storage_test
