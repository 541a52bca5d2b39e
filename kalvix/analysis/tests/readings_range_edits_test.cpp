// The range of a probe's readings, kept with its values from one
// calculation to the next, never outlives an edit: after each way a user
// changes readings (a point edited or blanked, points deleted, an offset,
// a scale, kelvin converted, resampling, cropping, alignment, an undo, a
// copy of the run edited), the run's calculation gives what a run built
// afresh from the edited readings gives.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace readings_range_edits_test {

using results_run::TestRun;
using results_run::Trace;

namespace {

// Readings of 20 to 90 degrees, the highest at 14 s alone: below the range
// of 100 to 150 the rise/fall analysis searches.
std::vector<double> Profile(double offset = 0.0)
{
    std::vector<double> values;
    for (int i = 0; i < 30; ++i)
        values.push_back(offset + (i < 15 ? 20.0 + 5.0 * i : 85.0 - 5.0 * (i - 15)));
    return values;
}

// A run whose oven has no zones of its own: an offset goes to the whole run.
struct OvenRun : TestRun
{
    OvenRun() : TestRun(results_run::TimedOven({})) {}
};

// A set of the maximum/minimum analysis (it runs first and reads every
// reading) and the rise/fall analysis over 100 to 150 degrees, each with
// parameters of its own.
CResultsSet ExtremesAndRiseFall(bool withRiseFall = true)
{
    CMaximumMinimumAnalysis extremes;
    extremes.SetFlags(CMaximumMinimumAnalysisResults::flagMaximum | CMaximumMinimumAnalysisResults::flagMinimum);
    auto* extremesParameters = new CMaximumMinimumAnalysisParameters;
    extremesParameters->DeleteAlarmParameters();
    extremes.SetParameters(extremesParameters);
    CRiseFallAnalysis riseFall;
    riseFall.SetFlags(0xF);
    auto* riseFallParameters = new CRiseFallAnalysisParameters;
    riseFallParameters->DeleteAlarmParameters();
    CRiseFallRange range;
    range.SetLow(100.0);
    range.SetHigh(150.0);
    riseFallParameters->AddRange(range);
    riseFall.SetParameters(riseFallParameters);
    CResultsSet set;
    set.AddAnalysis(&extremes);
    if (withRiseFall)
        set.AddAnalysis(&riseFall);
    return set;
}

void Prepare(CVekfile& run)
{
    run.AddResultsSet(ExtremesAndRiseFall());
    run.ResetResultsSets(false, false, 99);
}

// Every figure the edits may move, probe by probe: the run's value range of
// the probe, its extremes, and its rise and fall through the range.
std::vector<double> Figures(CVekfile& run)
{
    EXPECT_EQ(run.CalculateRun(false, false, 99), 1);
    std::vector<double> figures;
    const CResultsSet* set = run.GetResultsSet(0);
    const auto* extremes = dynamic_cast<const CMaximumMinimumAnalysisResults*>(set->GetAnalysis(0)->GetResults());
    const auto* riseFall = dynamic_cast<const CRiseFallAnalysisResults*>(set->GetAnalysis(1)->GetResults());
    EXPECT_NE(extremes, nullptr);
    EXPECT_NE(riseFall, nullptr);
    if (extremes == nullptr || riseFall == nullptr)
        return figures;
    for (int p = 0; p < run.GetProbeCount(); ++p) {
        double highest = 0.0;
        double lowest = 0.0;
        run.GetProbeResult(p)->GetRunsValueRange(highest, lowest);
        figures.insert(figures.end(), {highest, lowest});
        const CMaximumMinimumResult* extreme = extremes->GetTableEntry(p, 0);
        const CRiseFallResult* entry = riseFall->GetResult(p, 0);
        EXPECT_NE(extreme, nullptr);
        EXPECT_NE(entry, nullptr);
        if (extreme == nullptr || entry == nullptr)
            continue;
        figures.insert(figures.end(),
                       {extreme->GetMaximum(), extreme->GetMinimum(), static_cast<double>(entry->IsRiseFound()),
                        entry->GetRiseStartTime().GetMillisecondsAsDouble(),
                        entry->GetRiseEndTime().GetMillisecondsAsDouble(), entry->GetRiseRate(),
                        static_cast<double>(entry->IsFallFound()), entry->GetFallStartTime().GetMillisecondsAsDouble(),
                        entry->GetFallEndTime().GetMillisecondsAsDouble(), entry->GetFallRate()});
    }
    return figures;
}

// A probe built afresh with the probe's readings, segments, start and
// alignment: nothing kept about its values.
CProbeResult* Afresh(const CProbeResult& probe)
{
    std::vector<double> values;
    for (int i = 0; i < probe.GetSampleCount(); ++i)
        values.push_back(probe.GetValue(static_cast<unsigned>(i)));
    CProbeResult* fresh = Trace(probe.GetProbeNumber(), values);
    fresh->SetMeasurementType(probe.GetMeasurementType());
    fresh->RemoveAllSegments();
    for (int s = 0; s < probe.GetSampleIntervalCount(); ++s)
        fresh->AddSampleInterval(probe.GetSampleIntervalSegment(s));
    fresh->SetStartTime(probe.GetStartTime());
    fresh->SetAlignmentOffset(probe.GetAlignmentOffset());
    fresh->InvalidateCache();
    return fresh;
}

// The figures of a run built afresh from the run's probes as they are.
std::vector<double> FiguresAfresh(CVekfile& run)
{
    OvenRun fresh;
    for (int p = 0; p < run.GetProbeCount(); ++p)
        fresh.Add(Afresh(*run.GetProbeResult(p)));
    Prepare(*fresh.get());
    return Figures(*fresh.get());
}

}  // namespace

// The maximum/minimum scan of the whole run leaves each probe's range on
// its values, and the calculations after it take it from there: the same
// figures as a search of its own, calculated again and again.
TEST(ReadingsRangeEdits, TheExtremesScanLeavesTheRangeForTheAnalysesAfterIt)
{
    OvenRun run;
    run.Add(Trace(1, Profile()));
    run.Add(Trace(2, Profile(60.0)));
    Prepare(*run.get());
    const std::vector<double> first = Figures(*run.get());
    for (int p = 0; p < 2; ++p) {
        const CMeasurements* values = run->GetProbeResult(p)->GetMeasurements();
        EXPECT_TRUE(values->IsReadingsRangeKept());
        double lowest = 0.0;
        double highest = 0.0;
        ASSERT_TRUE(values->GetReadingsRange(lowest, highest));
        EXPECT_EQ(lowest, 15.0 + 60.0 * p);
        EXPECT_EQ(highest, 90.0 + 60.0 * p);
    }
    EXPECT_EQ(Figures(*run.get()), first);
    EXPECT_EQ(first, FiguresAfresh(*run.get()));
    // The extremes alone leave it too, every reading's (markers left out,
    // invalid readings taken) as a read of the values finds it.
    OvenRun alone;
    std::vector<double> odd = Profile();
    odd[3] = kUnsetGap;
    odd[7] = 500.0;
    odd[9] = -kUnsetInvalid - 5.0;
    odd[20] = kUnsetNoReading;
    alone.Add(Trace(1, odd));
    alone->AddResultsSet(ExtremesAndRiseFall(false));
    alone->ResetResultsSets(false, false, 99);
    EXPECT_FALSE(alone->GetProbeResult(0)->GetMeasurements()->IsReadingsRangeKept());
    EXPECT_EQ(alone->CalculateRun(false, false, 99), 1);
    const CMeasurements* oddValues = alone->GetProbeResult(0)->GetMeasurements();
    EXPECT_TRUE(oddValues->IsReadingsRangeKept());
    double lowest = 0.0;
    double highest = 0.0;
    ASSERT_TRUE(oddValues->GetReadingsRange(lowest, highest));
    EXPECT_EQ(lowest, -kUnsetInvalid - 5.0);
    EXPECT_EQ(highest, 500.0);
    // The first probe never enters the range, the second passes through it.
    EXPECT_EQ(first[4], 0.0);
    EXPECT_EQ(first[12 + 4], 1.0);
    EXPECT_EQ(first[12 + 8], 1.0);
}

// Each edit after a calculation: the run calculated again gives what a run
// built from the edited readings gives, and no longer what it gave before.
TEST(ReadingsRangeEdits, RecalculatedResultsFollowEveryEditOfTheReadings)
{
    struct Edit {
        std::string name;
        std::function<void(CVekfile&)> apply;
        std::vector<double> readings = Profile();
    };
    const std::vector<Edit> edits = {
        {"a point edited", [](CVekfile& run) { run.GetProbeResult(0)->SetValueAt(14, 120.0); }},
        {"a sample's reading edited", [](CVekfile& run) { run.GetProbeResult(0)->SetSampleValue(14, 130.0, 1); }},
        {"the highest reading blanked", [](CVekfile& run) { EXPECT_EQ(run.BlankProbeSample(0, 14), 1); }},
        {"points deleted", [](CVekfile& run) {
             for (int k = 0; k < 3; ++k)
                 run.GetProbeResult(0)->RemoveRawSample(13, 1);
         }},
        {"a temperature offset", [](CVekfile& run) { run.AddTemperatureOffset(55.0, -1); }},
        {"scaled", [](CVekfile& run) { run.GetProbeResult(0)->ScaleValues(1.7, 1); }},
        {"kelvin converted", [](CVekfile& run) { run.ConvertProbeDataKelvinToCelsius(); }, Profile(350.0)},
        {"resampled", [](CVekfile& run) { run.GetProbeResult(0)->ResampleAtInterval(CMilliseconds(1300), 0); }},
        {"cropped", [](CVekfile& run) { EXPECT_NE(run.GetProbeResult(0)->Crop(0, 8), 0); }},
        {"aligned and offset", [](CVekfile& run) {
             run.GetProbeResult(0)->SetAlignmentOffset(CMilliseconds(3000));
             run.AddTemperatureOffset(40.0, -1);
         }},
        {"an offset undone", [](CVekfile& run) {
             const std::shared_ptr<const SRunReadingsState> before = run.TakeReadingsState();
             run.AddTemperatureOffset(-15.0, -1);
             Figures(run);
             run.RestoreReadings(*before);
         }, Profile(40.0)},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        OvenRun run;
        run.Add(Trace(1, edit.readings));
        Prepare(*run.get());
        const std::vector<double> before = Figures(*run.get());
        ASSERT_TRUE(run->GetProbeResult(0)->GetMeasurements()->IsReadingsRangeKept());
        edit.apply(*run.get());
        const std::vector<double> after = Figures(*run.get());
        EXPECT_EQ(after, FiguresAfresh(*run.get()));
        if (edit.name != "an offset undone")
            EXPECT_NE(after, before);
        else
            EXPECT_EQ(after, before);
    }
}

// A copy of the run shares its readings and what they keep: an edit of the
// copy (an overlay of the run, say) moves the copy's results only, and the
// run's stay what its own readings give.
TEST(ReadingsRangeEdits, AnEditedCopyOfTheRunLeavesTheRunsRangeAlone)
{
    for (const bool editCopy : {true, false}) {
        SCOPED_TRACE(editCopy ? "the copy edited" : "the run edited");
        OvenRun run;
        run.Add(Trace(1, Profile()));
        Prepare(*run.get());
        const std::vector<double> before = Figures(*run.get());
        std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(*run.get()));
        ASSERT_TRUE(copy->GetProbeResult(0)->GetMeasurements()->IsReadingsRangeKept());
        copy->DeleteResultsSets();
        Prepare(*copy);
        CVekfile& edited = editCopy ? *copy : *run.get();
        CVekfile& left = editCopy ? *run.get() : *copy;
        edited.AddTemperatureOffset(50.0, -1);
        const std::vector<double> editedFigures = Figures(edited);
        EXPECT_EQ(editedFigures, FiguresAfresh(edited));
        EXPECT_NE(editedFigures, before);
        EXPECT_EQ(Figures(left), before);
        EXPECT_EQ(Figures(left), FiguresAfresh(left));
    }
}

}  // namespace readings_range_edits_test
