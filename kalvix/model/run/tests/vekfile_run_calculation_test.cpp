// Calculating a run without analyses: derived probes, tolerance-curve
// alarms, run status, extents and the process zoom, overlays and the small
// counts the calculation leans on.
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/run/records/plateau_measures.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <limits>
#include <memory>

namespace vekfile_run_calculation_test {

using namespace vekfile_test;

namespace {

// Marks a missing reading in the input traces. Results use two different markers: mean, spread,
// extreme, difference and derivative probes give kLargest where they have no value, while the
// midline probe gives this one. A check against the wrong marker fails although the sample is
// rightly empty.
constexpr double kNoValue = 9e15;
// Compared with EXPECT_EQ, as the marker has to come through bit for bit and is not the outcome of
// arithmetic.
constexpr double kLargest = std::numeric_limits<double>::max();

// Builds a probe on the heap; the caller hands it to a run or keeps it in a unique_ptr. With the
// start at 0 the readings lie at 0, interval, 2 × interval and so on, so three readings at the
// default interval end at 2000 ms, not 3000. Many expected end times below rest on this.
CProbeResult* Values(int number, const std::vector<double>& values, long long interval = 1000, int type = 0)
{
    auto* probe = new CProbeResult(number);
    probe->SetMeasurementType(type);
    probe->SetProbeType(2);
    probe->SetData(values.data(), static_cast<int>(values.size()), CMilliseconds(interval), 0);
    return probe;
}

// A run with a product and a recipe (owned by the run).
struct SetUpRun {
    // The run holds the process file, which holds the recipe and the product. The raw pointers
    // beside it are shortcuts for the tests and must not be deleted or used once the run is gone.
    std::unique_ptr<CVekfile> run = std::make_unique<CVekfile>(0);
    CProcessFile* file = new CProcessFile;
    CRecipe* recipe = new CRecipe;
    CProduct* product = new CProduct;
    SetUpRun()
    {
        file->SetProduct(product);
        file->SetRecipe(recipe, 0);
        run->SetProcessFile(file);
    }
    // Lets a test write r->Method() for the run itself and r.recipe, r.product or r.file for the
    // parts of its set-up.
    CVekfile* operator->() { return run.get(); }
};

// A flat band at 100 °C over 0 to 10 s, inner ±5 °C, outer ±10 °C.
CToleranceCurve* FlatBand()
{
    // Eleven readings one second apart give the span of 0 to 10 s. The ideal trace is freed when
    // this function returns, so it serves only to build the curve.
    std::unique_ptr<CProbeResult> ideal(Values(0, std::vector<double>(11, 100.0)));
    const CDegreesC five(5.0, kUnitCelsius), ten(10.0, kUnitCelsius);
    return new CToleranceCurve(ideal.get(), 11, five, five, ten, ten, nullptr);
}

// A flag's position is the zero-based index of the probe in the run, not its probe number: {0, 1,
// 1} selects the probes at index 1 and 2, which the tests number 2 and 3.
CVirtualProbeCalculationParameters Selection(std::vector<int> flags, int kind)
{
    CVirtualProbeCalculationParameters definition;
    definition.m_probeSelection = std::move(flags);
    definition.m_nEnabled = 1;
    definition.m_nKind = kind;
    return definition;
}

}  // namespace

// Covers the result at three times: one with a probe missing, one with no reading at all and one
// with all three probes. The derived probes are appended behind the measured ones, so the mean
// lands at index 3 and the spread at index 4.
TEST(VekfileDerivedProbes, MeanAndSpreadOfTheSelectedTemperatureProbes)
{
    SetUpRun r;
    r->AddProbeResult(Values(1, {100.0, kNoValue, 50.0}));
    r->AddProbeResult(Values(2, {104.0, kNoValue, 60.0}));
    r->AddProbeResult(Values(3, {kNoValue, kNoValue, 70.0}));

    const auto all = Selection({1, 1, 1}, CVirtualProbeCalculationParameters::kindMean);
    r->AddMeanProbe(&all);
    ASSERT_EQ(r->GetProbeCount(), 4);
    // The cast gives null if the probe at this index is not a derived one, and the assertion below
    // stops the test before it is used.
    const auto* mean = dynamic_cast<const CDerivedProbeResult*>(r->GetProbeResult(3));
    ASSERT_NE(mean, nullptr);
    EXPECT_EQ(mean->GetDerivedKind(), CDerivedProbeResult::kindMean);
    // Probe numbers start at 1, so the probe at index 3 gets number 4.
    EXPECT_EQ(mean->GetProbeNumber(), 4);
    EXPECT_EQ(mean->IsCalculated(), 1);
    // The expected label is read from the string table, so the check does not depend on the
    // language of the loaded texts.
    EXPECT_EQ(mean->GetLabel(), CString(LoadStringText(33099).c_str()));
    ASSERT_EQ(mean->GetSampleCount(), 3);
    // The mean of 100 and 104. Counting the missing third reading as a number would either drag
    // the mean down or blow it up with the marker's 9e15.
    EXPECT_DOUBLE_EQ(mean->GetValue(0), 102.0);   // the invalid probe is left out
    EXPECT_EQ(mean->GetValue(1), kLargest);       // no probe has a value
    EXPECT_DOUBLE_EQ(mean->GetValue(2), 60.0);

    // The mean probe itself is not selected by the spread definition.
    const auto first3 = Selection({1, 1, 1, 0}, CVirtualProbeCalculationParameters::kindMaximumPeakDifference);
    EXPECT_EQ(r->AddMaximumDifferenceProbe(&first3), 1);
    const auto* spread = dynamic_cast<const CDerivedProbeResult*>(r->GetProbeResult(4));
    ASSERT_NE(spread, nullptr);
    EXPECT_EQ(spread->GetMeasurementType(), 7);
    EXPECT_EQ(spread->GetDerivedKind(), CDerivedProbeResult::kindMaximumPeakDifference);
    EXPECT_EQ(spread->GetProbeNumber(), 5);
    ASSERT_EQ(spread->GetSampleCount(), 3);
    // 104 − 100 at the first time; at the last it is 70 − 50 = 20.
    EXPECT_DOUBLE_EQ(spread->GetValue(0), 4.0);
    EXPECT_EQ(spread->GetValue(1), kLargest);
    EXPECT_DOUBLE_EQ(spread->GetValue(2), 20.0);
    // Source 0 of a sample is the index of the probe with the lowest reading, source 1 that with
    // the highest. At the last time these are index 0 with 50 and index 2 with 70. Where no probe
    // has a reading, both are −1.
    const int lowest[] = {0, -1, 0};
    const int highest[] = {1, -1, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(spread->GetSourceProbe(i, 0), lowest[i]) << i;
        EXPECT_EQ(spread->GetSourceProbe(i, 1), highest[i]) << i;
    }

    // Refusals: no definition, one probe selected, no product.
    EXPECT_EQ(r->AddMaximumDifferenceProbe(nullptr), 0);
    const auto one = Selection({1, 0, 0}, CVirtualProbeCalculationParameters::kindMaximumPeakDifference);
    EXPECT_EQ(r->AddMaximumDifferenceProbe(&one), 0);
    // This run has no process file and therefore no product. The same kind of definition that
    // worked above must leave it with its two measured probes.
    CVekfile bare(0);
    bare.AddProbeResult(Values(1, {1.0}));
    bare.AddProbeResult(Values(2, {2.0}));
    EXPECT_EQ(bare.AddMaximumDifferenceProbe(&all), 0);
    bare.AddMeanProbe(&all);
    EXPECT_EQ(bare.GetProbeCount(), 2);
    // The refused calls left nothing behind: three measured probes, the mean and the spread.
    EXPECT_EQ(r->GetProbeCount(), 5);
    // Each new probe has its place in the probe map, by number and label.
    ASSERT_EQ(r.product->GetProbeMapEntryCount(), 2);
    EXPECT_EQ(r.product->GetProbeMapEntry(0)->GetProbeNumber(), 4);
    EXPECT_EQ(r.product->GetProbeMapEntry(0)->GetLabel(), mean->GetLabel());
    EXPECT_EQ(r.product->GetProbeMapEntry(1)->GetProbeNumber(), 5);
    EXPECT_EQ(r.product->GetProbeMapEntry(1)->GetLabel(), CString());
}

// The highest, the lowest and the first of two minus the second, at each
// time, over the probes selected; a missing reading is left out of the
// highest and the lowest, and leaves the difference without a value.
TEST(VekfileDerivedProbes, HighestLowestAndDifferenceOfTheSelectedProbes)
{
    // The expected names below are English literals, so the English texts must be loaded for as
    // long as the test runs.
    kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    SetUpRun r;
    r->AddProbeResult(Values(1, {100.0, kNoValue, 50.0, 80.0}));
    r->AddProbeResult(Values(2, {104.0, kNoValue, 60.0, 70.0}));
    r->AddProbeResult(Values(3, {90.0, kNoValue, 70.0, 75.0}));
    // A probe of measurement type 3 with readings far below the others. The first case selects it
    // as well, yet the lowest value at time 0 stays 90 and not 10: probes of another measurement
    // type do not take part.
    r->AddProbeResult(Values(4, {10.0, 10.0, 10.0, 10.0}, 1000, 3));

    // Expected outcome of one definition. The sources are checked by their own length, because an
    // extreme names a source probe for each sample while the difference is checked for its first
    // entry alone, the probe it subtracts from.
    struct Case {
        int kind;
        std::vector<int> selection;
        int derivedKind;
        int measurementType;
        const char* name;
        std::vector<double> values;
        std::vector<int> sources;
    };
    // Traced for the last time, with readings 80, 70 and 75: the lowest is 70 from index 1, the
    // highest of probes 2 and 3 is 75 from index 2, and probe 2 minus probe 3 is 70 − 75 = −5. A
    // difference keeps its sign, unlike the spread, and has measurement type 7 where the extremes
    // keep type 0.
    const std::vector<Case> cases = {
        {CVirtualProbeCalculationParameters::kindLowest, {1, 1, 1, 1}, CDerivedProbeResult::kindLowest, 0, "Lowest",
         {90.0, kLargest, 50.0, 70.0}, {2, -1, 0, 1}},
        {CVirtualProbeCalculationParameters::kindHighest, {0, 1, 1, 0}, CDerivedProbeResult::kindHighest, 0, "Highest",
         {104.0, kLargest, 70.0, 75.0}, {1, -1, 2, 2}},
        {CVirtualProbeCalculationParameters::kindDifference, {0, 1, 1, 0}, CDerivedProbeResult::kindDifference, 7,
         "#2 minus #3", {14.0, kLargest, -10.0, -5.0}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVirtualProbeCalculationParameters definition = Selection(c.selection, c.kind);
        const int count = r->GetProbeCount();
        // The list holds raw pointers, so the definition is copied to the heap.
        // CalculateDerivedProbes then builds from the list, which must hold this one definition
        // for the count to grow by exactly one.
        r->m_aDerivedProbeParameters.push_back(new CVirtualProbeCalculationParameters(definition));
        r->CalculateDerivedProbes();
        ASSERT_EQ(r->GetProbeCount(), count + 1);
        const auto* made = dynamic_cast<const CDerivedProbeResult*>(r->GetProbeResult(count));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetDerivedKind(), c.derivedKind);
        EXPECT_EQ(made->GetMeasurementType(), c.measurementType);
        EXPECT_EQ(made->GetProbeNumber(), count + 1);
        EXPECT_EQ(made->IsEnabled(), 1);
        EXPECT_EQ(made->GetLabel(), CString(c.name));
        ASSERT_EQ(made->GetSampleCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(made->GetValue(i), c.values[static_cast<size_t>(i)]) << i;
        for (size_t i = 0; i < c.sources.size(); ++i)
            EXPECT_EQ(made->GetSourceProbe(static_cast<int>(i), 0), c.sources[i]) << i;
        // Built again from the definitions: the same probes once.
        r->RemoveDerivedProbes(false);
        for (auto* kept : r->m_aDerivedProbeParameters)
            delete kept;
        // Cleared right after the definitions are deleted; otherwise the next case would build
        // from dangling pointers.
        r->m_aDerivedProbeParameters.clear();
        EXPECT_EQ(r->GetProbeCount(), 4);
    }

    // A difference of anything but two probes, a lowest of one, and probes
    // of other sample timings make nothing.
    r->AddProbeResult(Values(5, {1.0, 2.0}, 2000));
    for (const auto& refused : {Selection({1, 1, 1, 0, 0}, CVirtualProbeCalculationParameters::kindDifference),
                                Selection({1, 0, 0, 0, 0}, CVirtualProbeCalculationParameters::kindLowest),
                                Selection({1, 0, 0, 0, 1}, CVirtualProbeCalculationParameters::kindLowest)}) {
        // The adding methods are called directly, chosen by kind, so that their return value of 0
        // can be seen for each refusal.
        EXPECT_EQ(refused.m_nKind == CVirtualProbeCalculationParameters::kindDifference ? r->AddDifferenceProbe(&refused)
                                                                                         : r->AddExtremeProbe(&refused),
                  0);
    }
    EXPECT_EQ(r->GetProbeCount(), 5);
}

TEST(VekfileDerivedProbes, RebuiltMeanProbeReplacesTheEarlierOneAndKeepsItsSwitch)
{
    // Declared ahead of r because locals are destroyed in reverse order: the parameters have to
    // outlive the run that points to them.
    CVirtualProbeCalculationMeanParameters parameters;   // the run borrows them
    SetUpRun r;
    r->AddProbeResult(Values(1, {10.0, 20.0}));
    r->AddProbeResult(Values(2, {30.0, 40.0}));
    // The stored parameters only switch the mean probe on.
    r->m_pMeanProbeParameters = &parameters;
    // Without a definition both probes are averaged, which gives (20 + 40) / 2 = 30 at the second
    // time. The second call must replace the first result; if it appended, the count would be 4
    // and the next number would shift.
    r->AddMeanProbe(nullptr);
    r->AddMeanProbe(nullptr);
    ASSERT_EQ(r->GetProbeCount(), 3);
    EXPECT_DOUBLE_EQ(r->GetProbeResult(2)->GetValue(1), 30.0);
    EXPECT_EQ(r->GetProbeResult(2)->GetProbeNumber(), 3);

    // A switched-off mean probe is rebuilt switched off, without values.
    r->GetProbeResult(2)->SetEnabled(0);
    // The calculation removes and rebuilds the mean probe, so its switch has to be carried over
    // from the old one. The place in the run is kept as well; only the samples are gone.
    r->CalculateRun(false, false, 99);
    ASSERT_EQ(r->GetProbeCount(), 3);
    EXPECT_EQ(r->GetProbeResult(2)->IsEnabled(), 0);
    EXPECT_EQ(r->GetProbeResult(2)->GetSampleCount(), 0);
}

// Two definitions are stored, one enabled and one not. The return value counts the probes built,
// so it is 1 here although the disabled definition also has a valid selection.
TEST(VekfileDerivedProbes, DefinitionsBuildOnlyTheirActiveProbes)
{
    SetUpRun r;
    r->AddProbeResult(Values(1, {10.0, 20.0, 30.0, 40.0}));
    r->AddProbeResult(Values(2, {30.0, 40.0, 50.0, 60.0}));
    // The derived probe's map entry is expected to carry its source probe's label, so the source
    // gets one that is easy to recognise.
    r->GetProbeResult(1)->SetLabel(CString("Edge"));
    auto* slope = new CVirtualProbeCalculationFDParameters;
    // Selects index 1 and skips index 0, so that a source index of 1 further down proves the flags
    // were followed and not simply the first probe taken.
    slope->m_probeSelection = {0, 1};
    slope->m_nEnabled = 1;
    slope->m_derivativePeriod = CMilliseconds(2000);
    auto* inactive = new CVirtualProbeCalculationMeanParameters;
    inactive->m_probeSelection = {1, 1};
    inactive->m_nEnabled = 0;
    r->m_aDerivedProbeParameters = {slope, inactive};
    EXPECT_EQ(r->CalculateDerivedProbes(), 1);
    ASSERT_EQ(r->GetProbeCount(), 3);
    const auto* derivative = dynamic_cast<const CDerivedProbeResult*>(r->GetProbeResult(2));
    ASSERT_NE(derivative, nullptr);
    EXPECT_EQ(derivative->GetMeasurementType(), 4);
    EXPECT_EQ(derivative->GetDerivedKind(), CDerivedProbeResult::kindFirstDerivative);
    EXPECT_EQ(derivative->GetSourceProbe(0, 0), 1);
    EXPECT_EQ(derivative->GetProbeNumber(), 3);
    // Every new probe gets its place in the probe map.
    EXPECT_EQ(r.product->GetProbeMapEntryCount(), 1);
    EXPECT_EQ(r.product->GetProbeMapEntry(0)->GetProbeNumber(), 3);
    EXPECT_EQ(r.product->GetProbeMapEntry(0)->GetLabel(), CString("Edge"));
}

TEST(VekfileDerivedProbes, ADroppedReadingLeavesNoHoleInTheFirstDerivative)
{
    // 10 per second with one reading lost; a 2 s window is three samples.
    SetUpRun r;
    r->AddProbeResult(Values(1, {10.0, 20.0, kNoValue, 40.0, 50.0}));
    auto* slope = new CVirtualProbeCalculationFDParameters;
    slope->m_probeSelection = {1};
    slope->m_nEnabled = 1;
    slope->m_derivativePeriod = CMilliseconds(2000);
    r->m_aDerivedProbeParameters = {slope};
    ASSERT_EQ(r->CalculateDerivedProbes(), 1);
    ASSERT_EQ(r->GetProbeCount(), 2);
    const CProbeResult* derivative = r->GetProbeResult(1);
    ASSERT_EQ(derivative->GetSampleCount(), 5);
    // The windows at both ends leave the trace; the three inside, the lost
    // reading's own among them, fit the two or three readings they hold.
    EXPECT_EQ(derivative->GetValue(0), 1.7976931348623157e308);
    // Each window reaches one sample to either side. Around index 1 it holds 10 and 20 one second
    // apart, around index 3 it holds 40 and 50, and around the lost reading it holds 20 and 40 two
    // seconds apart: a slope of 10 per second each time. The fit has to use the real times;
    // counting the two outer readings as neighbours would give 20.
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(derivative->GetValue(i), 10.0, 1e-9) << i;
    EXPECT_EQ(derivative->GetValue(4), 1.7976931348623157e308);
}

TEST(VekfileDerivedProbes, MidlineOfTwoTracesAndItsResampling)
{
    SetUpRun r;
    r->AddProbeResult(Values(1, {10.0, 20.0, 30.0}));
    r->AddProbeResult(Values(2, {30.0, 40.0}));
    // The zoom sets the span of the midline: 0 to 2000 ms covers the three sample times of the
    // longer trace.
    const CZoom zoom(CMilliseconds(0), CMilliseconds(2000), 0.0, 100.0);
    // The caller owns the returned probe, which is not added to the run. The 0 and 1 are the
    // indices of the two traces.
    std::unique_ptr<CProbeResult> midline(CVekfile::CreateMidlineProbe(r.run.get(), 0, 1, false, 0, &zoom));
    ASSERT_NE(midline, nullptr);
    ASSERT_EQ(midline->GetSampleCount(), 3);
    // Halfway between 10 and 30; the next sample lies halfway between 20 and 40.
    EXPECT_DOUBLE_EQ(midline->GetValue(0), 20.0);
    EXPECT_DOUBLE_EQ(midline->GetValue(1), 30.0);
    EXPECT_EQ(midline->GetValue(2), kNoValue);   // only one probe has data here

    const CZoom ten(CMilliseconds(0), CMilliseconds(10000), 0.0, 100.0);
    // A sample count of 0, as above, keeps the sample timing of the traces. Asking for 51 spreads
    // the points over the zoom with both ends included: 10000 / (51 − 1) = 200 ms apart.
    std::unique_ptr<CProbeResult> resampled(CVekfile::CreateMidlineProbe(r.run.get(), 0, 1, false, 51, &ten));
    ASSERT_NE(resampled, nullptr);
    EXPECT_EQ(resampled->GetSampleCount(), 51);
    EXPECT_EQ(resampled->GetSegmentInterval(0), CMilliseconds(200));

    // A probe index beyond the run gives null, and so does a missing zoom on the next line.
    EXPECT_EQ(CVekfile::CreateMidlineProbe(r.run.get(), 0, 5, false, 0, &zoom), nullptr);
    EXPECT_EQ(CVekfile::CreateMidlineProbe(r.run.get(), 0, 1, false, 0, nullptr), nullptr);
}

TEST(VekfileCalculateRun, ProbeOutsideTheSelectedAlarmCurveRaisesOneAlarm)
{
    SetUpRun r;
    std::vector<double> outside(11, 100.0);
    // The band allows 90 to 110 at its widest, so 125 at 4 s is outside both the inner and the
    // outer limits.
    outside[4] = 125.0;
    r->AddProbeResult(Values(1, std::vector<double>(11, 100.0)));
    r->AddProbeResult(Values(2, outside));
    r->AddProbeResult(Values(3, outside));
    r->GetProbeResult(2)->SetEnabled(0);   // disabled probes raise nothing
    for (int i = 0; i < 3; ++i)
        r.recipe->AddToleranceCurve(FlatBand());
    // Three settings have to agree before a curve raises an alarm: it is selected, the tolerance
    // alarm is on and the alarm points to this curve. The curve at index 2 of three is used so
    // that a mix-up with the first one would show.
    r.recipe->SetToleranceCurveSelected(2, 1);
    r.recipe->SetToleranceAlarmEnabled(1);
    r.recipe->SetToleranceAlarmCurve(2);

    for (int pass = 0; pass < 2; ++pass) {   // a second calculation replaces the alarm
        EXPECT_EQ(r->CalculateRun(false, false, 99), 1);
        ASSERT_EQ(r->GetAlarmCount(), 1) << pass;
        const CAlarm* alarm = r->GetAlarm(0);
        EXPECT_EQ(alarm->GetSource(), 0);
        EXPECT_EQ(alarm->GetWarning(), 0);
        EXPECT_EQ(alarm->GetAnalysisType(), 13);
        EXPECT_EQ(alarm->GetTextCode(), 33032);
        // The index of the offending probe, so 1 means probe number 2. Probe 3 carries the same
        // trace but is switched off.
        EXPECT_EQ(alarm->m_nProbe, 1);
        EXPECT_DOUBLE_EQ(alarm->GetMeasuredValue(), 3.0);
        // Status 0 goes with a run that has an alarm, 2 with one that has none, as further down
        // once the curve is no longer selected.
        EXPECT_EQ(r->m_nRunStatus, 0);
    }

    // An unselected curve raises nothing.
    r.recipe->SetToleranceCurveSelected(2, 0);
    r->CalculateRun(false, false, 99);
    EXPECT_EQ(r->GetAlarmCount(), 0);
    EXPECT_EQ(r->m_nRunStatus, 2);

    // A hidden base run raises no alarm but still takes its status.
    r.recipe->SetToleranceCurveSelected(2, 1);
    r->m_bShowBaseRun = 0;
    // A new alarm counts as kind 1, as the count below shows. Recalculating takes away the
    // tolerance alarms of kind 0 and leaves this one in place.
    CAlarm check;   // a run-check alarm stays
    r->AddAlarm(check);
    // An odd value set beforehand, so that the 2 below can only come from the calculation.
    r->m_nRunStatus = 7;
    r->CalculateRun(false, false, 99);
    EXPECT_EQ(r->CountAlarmsOfKind(0, false), 0);
    EXPECT_EQ(r->CountAlarmsOfKind(1, false), 1);
    EXPECT_EQ(r->m_nRunStatus, 2);   // alarms of a hidden run are not counted
}

// With an unbroken trace the missed count is reset to 0, but the percentage is left as it was:
// 12.5 stands beside a count of 0. Code that shows the percentage cannot take it as recomputed
// together with the count.
TEST(VekfileCalculateRun, TelemetryStatisticsWithoutMissedSamples)
{
    CVekfile run(0);
    run.AddProbeResult(Values(1, {1.0, 2.0, 3.0}));
    run.m_bTelemetry = 1;
    run.m_nMissedSamples = 9;
    run.m_dMissedPercent = 12.5;
    run.UpdateTelemetryStatistics();
    EXPECT_EQ(run.m_nMissedSamples, 0);
    EXPECT_DOUBLE_EQ(run.m_dMissedPercent, 12.5);
    run.m_bRealTime = 1;   // live runs keep their figures
    run.m_nMissedSamples = 9;
    run.UpdateTelemetryStatistics();
    EXPECT_EQ(run.m_nMissedSamples, 9);
}

TEST(VekfileStatus, RunStatusAndIndexWithinType)
{
    struct Case {
        const char* name;
        int runType;
        std::vector<std::pair<int, int>> alarms;   // kind, state
        int status;
    };
    // An ordinary run has status 2 without alarms and 0 with any. Type 5 has a middle result: 1 as
    // long as its alarms are all of kind 1 with a state other than 0. One alarm in state 0, or one
    // of another kind, brings it down to 0. Type 7 does not share this and gives 0 for the same
    // mild alarm.
    const Case cases[] = {
        {"ordinary, no alarm", 0, {}, 2},
        {"ordinary, any alarm", 0, {{1, 2}}, 0},
        {"type 5, kind-1 alarms in states 1 and 2", 5, {{1, 1}, {1, 2}}, 1},
        {"type 5, kind-1 alarm in state 0", 5, {{1, 2}, {1, 0}}, 0},
        {"type 5, an alarm of kind 2", 5, {{1, 1}, {2, 1}}, 0},
        {"type 7, any alarm", 7, {{1, 1}}, 0},
    };
    for (const Case& c : cases) {
        CVekfile run(0);
        run.SetRunType(c.runType);
        for (const auto& [kind, state] : c.alarms) {
            CAlarm alarm;
            alarm.SetSource(kind);
            alarm.SetWarning(state);
            run.AddAlarm(alarm);
        }
        EXPECT_EQ(run.GetRunStatus(), c.status) << c.name;
    }

    CVekfile run(0);
    for (int type : {0, 3, 0, 0})
        run.AddProbeResult(MakeProbe(run.GetProbeCount() + 1, type));
    // The result matches the number of probes of the given type ahead of the index. Ahead of index
    // 3 there are two of type 0, at index 0 and 2. No probe of type 3 precedes index 0 or 1, so
    // both answers are 0, and a 0 alone does not tell whether the probe has that type.
    EXPECT_EQ(run.GetIndexWithinType(3, 0, false), 2);
    EXPECT_EQ(run.GetIndexWithinType(0, 3, false), 0);
    EXPECT_EQ(run.GetIndexWithinType(1, 3, false), 0);
}

TEST(VekfileExtents, ValueRangeOfProbesAndSelectedCurves)
{
    CVekfile empty(0);
    CZoom zoom;
    // A run without probes still returns true. The times come back as the start values of a search
    // for minimum and maximum, with the start far behind the end, so a caller cannot take start <=
    // end for granted. The values get a plain range of −1 to 1.
    EXPECT_TRUE(empty.CalculateExtents(zoom));
    EXPECT_EQ(zoom.GetStartTime().GetMilliseconds(), 2147483647LL);
    EXPECT_EQ(zoom.GetEndTime().GetMilliseconds(), -2147483648LL);
    EXPECT_DOUBLE_EQ(zoom.GetLowValue(), -1.0);
    EXPECT_DOUBLE_EQ(zoom.GetHighValue(), 1.0);

    CVekfile flat(0);
    flat.AddProbeResult(Values(1, {25.0, 25.0, 25.0}));
    flat.CalculateExtents(zoom);
    // A flat trace has no height, so one unit is added on either side of 25 to keep the range from
    // collapsing.
    EXPECT_DOUBLE_EQ(zoom.GetLowValue(), 24.0);
    EXPECT_DOUBLE_EQ(zoom.GetHighValue(), 26.0);
    EXPECT_EQ(zoom.GetEndTime().GetMilliseconds(), 2000);

    SetUpRun r;
    r->AddProbeResult(Values(1, {20.0, 100.0}));
    r.recipe->AddToleranceCurve(FlatBand());
    // The curve's own extents are set by hand to 10 to 250, wider than the probe's 20 to 100, so
    // that its share in the result is easy to tell.
    r.recipe->GetToleranceCurve(0)->SetFullZoom(CZoom(CMilliseconds(0), CMilliseconds(10), 10.0, 250.0));
    r.recipe->SetToleranceCurveSelected(0, 0);
    r->CalculateExtents(zoom);
    EXPECT_DOUBLE_EQ(zoom.GetHighValue(), 100.0);   // not selected
    r.recipe->SetToleranceCurveSelected(0, 1);
    r->CalculateExtents(zoom);
    // Once the curve is selected the top is its 250 plus 5 percent, 250 × 1.05 = 262.5. The lower
    // edge of 10 is taken over without a margin.
    EXPECT_DOUBLE_EQ(zoom.GetHighValue(), 262.5);
    EXPECT_DOUBLE_EQ(zoom.GetLowValue(), 10.0);

    CZoom one;
    EXPECT_TRUE(flat.GetProbeExtents(one, 0));
    EXPECT_DOUBLE_EQ(one.GetHighValue(), 26.0);
    // This run has one probe, so index 1 does not exist and the call reports failure.
    EXPECT_FALSE(flat.GetProbeExtents(one, 1));
}

TEST(VekfileExtents, ProcessZoomOfAFlatRunFallsBackToTheFullSpan)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        double low, high;
    };
    // A trace that moves by just one degree gets the wide span of 0 to 300, because fitting it
    // closely would blow small noise up to full height. The rising trace keeps its lowest value of
    // 20 and gets a little room above 100. Five readings one second apart end at 4000 ms in both
    // cases.
    const Case cases[] = {
        {"within 20 to 21", {20.0, 21.0, 20.5, 20.0, 21.0}, 0.0, 300.0},
        {"rising to 100", {20.0, 60.0, 100.0, 60.0, 20.0}, 20.0, 102.0},
    };
    for (const Case& c : cases) {
        SetUpRun r;
        r->AddProbeResult(Values(1, c.values));
        r->UpdateProcessZoom(false);
        const CZoom& process = r->GetProcessZoom();
        EXPECT_EQ(process.GetStartTime().GetMilliseconds(), 0) << c.name;
        EXPECT_EQ(process.GetEndTime().GetMilliseconds(), 4000) << c.name;
        EXPECT_DOUBLE_EQ(process.GetLowValue(), c.low) << c.name;
        EXPECT_DOUBLE_EQ(process.GetHighValue(), c.high) << c.name;
    }
}

// The process window ends at the oven's end (here its last start time),
// or at the last reading when the recording stops before it: a run cut
// short inside the oven is never shown stretched to the oven's length.
TEST(VekfileExtents, ProcessZoomEndsAtTheOvenEndOrTheLastReadingWhicheverComesFirst)
{
    struct Case {
        const char* name;
        long long lastStart;
        std::vector<double> values;
        long long end;
    };
    // The expected end is the smaller of the last start time and the last reading at 4000 ms: 3000
    // for the first row, 4000 for the two where the oven would end at 780000. The flat row makes
    // sure that the fallback of the value range does not bring back the oven's length.
    const Case cases[] = {
        {"recording past the oven", 3000, {20.0, 60.0, 100.0, 60.0, 20.0}, 3000},
        {"recording stopped inside the oven", 780000, {20.0, 60.0, 100.0, 60.0, 20.0}, 4000},
        {"flat recording stopped inside the oven", 780000, {25.0, 25.5, 25.0, 25.5, 25.0}, 4000},
    };
    for (const Case& c : cases) {
        SetUpRun r;
        r->AddProbeResult(Values(1, c.values));
        r->AddStartTime(CMilliseconds(0));
        r->AddStartTime(CMilliseconds(c.lastStart));
        // Both start times must have been accepted, since the oven's end is taken from the second
        // one.
        ASSERT_EQ(r->GetStartTimeCount(), 2) << c.name;
        r->UpdateProcessZoom(false);
        const CZoom& process = r->GetProcessZoom();
        EXPECT_EQ(process.GetStartTime().GetMilliseconds(), 0) << c.name;
        EXPECT_EQ(process.GetEndTime().GetMilliseconds(), c.end) << c.name;
        // Bounds instead of exact values, because the flat trace and the rising ones get
        // differently built ranges. What counts is that the readings fit inside.
        EXPECT_LE(process.GetLowValue(), 20.0 + 5.0) << c.name;
        EXPECT_GE(process.GetHighValue(), *std::max_element(c.values.begin(), c.values.end())) << c.name;
    }
}

TEST(VekfileExtents, AnalysisWindowFollowsTheFullZoomAndTheZoomShown)
{
    SetUpRun r;
    r->AddProbeResult(Values(1, {20.0, 60.0, 100.0, 60.0, 20.0}));
    // Sets the full zoom to the extents of the trace, so that the call below finds nothing moved.
    r->UpdateFullZoom(0, 0, false, false);
    ASSERT_EQ(r->GetFullZoom().GetEndTime().GetMilliseconds(), 4000);

    // The full zoom did not move: the window starts one sample after its end.
    std::unique_ptr<CZoom> window(r->GetAnalysisZoom(false, false, false));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetStartTime().GetMilliseconds(), 5000);
    EXPECT_EQ(window->GetEndTime().GetMilliseconds(), 4000);
    EXPECT_EQ(r->GetFourthZoom().GetStartTime().GetMilliseconds(), 5000);

    // A user zoom that does not hold the window drops it; the last window
    // kept is the moved one, or with the recipe's maximum the raised extents.
    r->SetUserZoom(CZoom(CMilliseconds(0), CMilliseconds(2000), 0.0, 100.0));
    // Mode 3 makes the user zoom the one shown, and that zoom ends at 2000 ms, well before the
    // window.
    r->SetZoomMode(3);
    EXPECT_FALSE(r->GetAnalysisZoom(false, false, false));
    EXPECT_EQ(r->GetFourthZoom().GetStartTime().GetMilliseconds(), 5000);
    // The first argument asks for the recipe's maximum. The result is again dropped by the user
    // zoom, but the remembered window is now 0 to 4000 ms with a top of 100. The fourth zoom thus
    // changes even when the method returns null.
    EXPECT_FALSE(r->GetAnalysisZoom(true, false, false));
    EXPECT_EQ(r->GetFourthZoom().GetStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(r->GetFourthZoom().GetEndTime().GetMilliseconds(), 4000);
    EXPECT_DOUBLE_EQ(r->GetFourthZoom().GetHighValue(), 100.0);
    // Keeping the full zoom ignores the user zoom.
    window.reset(r->GetAnalysisZoom(false, false, true));
    EXPECT_TRUE(window);
}

TEST(VekfileOverlays, TheEleventhIsRefusedAndMultiLoggerMembersStayAhead)
{
    CVekfile base(0);
    // A successful call returns the index of the new overlay and hands the run over to the base.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(base.AddOverlay(MakeRunWithProbes({1})), i);
    // Held in a unique_ptr because a refused run stays with the caller; nobody else would free it.
    std::unique_ptr<CVekfile> eleventh(MakeRunWithProbes({1}));
    EXPECT_EQ(base.AddOverlay(eleventh.get()), -1);
    EXPECT_EQ(base.GetOverlayCount(), 10);
    // The visibility flags run parallel to the overlays, so a refused overlay must not leave a
    // flag behind.
    EXPECT_EQ(base.m_abOverlayVisible.size(), 10u);
    EXPECT_EQ(base.AddOverlay(nullptr), -1);

    CVekfile run(0);
    CVekfile* ordinary = MakeRunWithProbes({1});
    ASSERT_EQ(run.AddOverlay(ordinary), 0);
    // The ordinary overlay is hidden first, so that its flag can be told from the member's when
    // both shift.
    run.SetOverlayVisible(0, 0);
    CVekfile* member = MakeRunWithProbes({1});
    member->m_bMultiLogger = 1;
    // A multi-logger member goes in front of the ordinary overlays. It gets index 0 although it
    // came second, and indices noted earlier no longer fit.
    EXPECT_EQ(run.AddOverlay(member), 0);
    EXPECT_EQ(run.GetOverlay(0), member);
    EXPECT_EQ(run.GetOverlay(1), ordinary);
    EXPECT_EQ(run.IsOverlayVisible(0), 1);
    EXPECT_EQ(run.IsOverlayVisible(1), 0);   // the flag moves with its overlay
}

TEST(VekfileOverlays, CurveAtHalfTheRunsLineSpeedIsStretchedTwice)
{
    SetUpRun r;
    // The run's line moves at 0.5, the curve was recorded at 1.0. The same stretch of oven
    // therefore takes the run twice as long, and the curve's times are doubled.
    CLineSpeed slow;
    slow.SetSpeed(0, 0.5);
    r.recipe->SetLineSpeed(slow);
    r->AddProbeResult(Values(1, {1.0}));

    auto* curve = new CVekfile(0);
    auto* own = new CProcessFile;
    auto* ownRecipe = new CRecipe;
    CLineSpeed fast;
    fast.SetSpeed(0, 1.0);
    ownRecipe->SetLineSpeed(fast);
    own->SetRecipe(ownRecipe, 0);
    own->SetProduct(new CProduct);
    curve->SetProcessFile(own);
    CProbeResult* trace = Values(1, std::vector<double>(11, 50.0));
    // The start time and the offset are chosen so that their doubled values, 2080 and 1040, are no
    // multiples of 100 and round in opposite directions.
    trace->SetStartTime(CMilliseconds(1040));
    trace->SetAlignmentOffset(CMilliseconds(520));
    curve->AddProbeResult(trace);

    ASSERT_EQ(r->AddOverlay(curve), 0);
    // The stretched trace is a copy kept in the overlay parameters. The curve's own probe keeps
    // its eleven readings, as checked at the end.
    const CProbeResult* copy = curve->m_pOverlayParameters->GetProbeResult(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStartTime(), CMilliseconds(2100));        // 2080 to the next 100 ms
    EXPECT_EQ(copy->GetAlignmentOffset(), CMilliseconds(1000));  // 1040 likewise
    // The interval stays at 1000 ms and the number of samples grows instead: 10 s become 20 s,
    // which takes 21 samples with both ends counted.
    EXPECT_EQ(copy->GetSampleCount(), 21);
    EXPECT_EQ(copy->GetSegmentInterval(0), CMilliseconds(1000));
    CMilliseconds last;
    ASSERT_TRUE(copy->CalculateSampleTime(20, last));
    EXPECT_EQ(last, CMilliseconds(20000));
    // The overlay now refers to the run's process file in place of its own, so its original line
    // speed can no longer be read from it after this call.
    EXPECT_EQ(curve->GetProcessFile(), r->GetProcessFile());
    EXPECT_EQ(curve->GetZoomMode(), 3);
    // The run's own probe is untouched.
    EXPECT_EQ(curve->GetProbeResult(0)->GetSampleCount(), 11);
}

TEST(VekfileZooms, ZoomsReachOverlaysOfOverlays)
{
    CVekfile base(0);
    base.AddSavedZoom(CZoom(CMilliseconds(0), CMilliseconds(5), 0.0, 1.0));
    CVekfile* middle = MakeRunWithProbes({1});
    base.AddOverlay(middle);
    CVekfile* inner = MakeRunWithProbes({1});
    // The inner run is added to an overlay that already belongs to the base, giving two levels. A
    // setter that stopped at the direct overlays would miss it.
    middle->AddOverlay(inner);
    const CZoom user(CMilliseconds(10000), CMilliseconds(20000), 0.0, 100.0);
    // Setting the user zoom also switches the zoom mode to 3 on every run reached, as the loop
    // below checks.
    base.SetUserZoom(user);
    base.SetFullZoom(CZoom(CMilliseconds(0), CMilliseconds(30000), 0.0, 200.0));
    // GetProcessZoom reads back what is set here: the high value of 300 tells this zoom from the
    // full one with 200.
    base.SetThirdZoom(CZoom(CMilliseconds(1000), CMilliseconds(2000), 0.0, 300.0));
    base.SetCursorTime(CMilliseconds(1234), 5);
    for (const CVekfile* run : {static_cast<const CVekfile*>(&base), static_cast<const CVekfile*>(middle),
                                static_cast<const CVekfile*>(inner)}) {
        EXPECT_EQ(run->GetUserZoom(), user);
        EXPECT_EQ(run->GetZoomMode(), 3);
        EXPECT_EQ(run->GetFullZoom().GetEndTime(), CMilliseconds(30000));
        EXPECT_EQ(run->GetProcessZoom().GetHighValue(), 300.0);
        EXPECT_EQ(run->GetCursorTime(), CMilliseconds(1234));
    }
    base.SetZoomMode(1);
    EXPECT_EQ(inner->GetZoomMode(), 1);
    // One zoom is saved, so index 1 is out of range and the call must neither store the zoom nor
    // extend the list.
    base.SetSavedZoom(1, user);   // beyond the last: nothing
    EXPECT_EQ(base.GetSavedZoomCount(), 1);
    // A mode without a zoom gives null, so callers have to check the result.
    EXPECT_EQ(base.GetZoomForMode(true, 7), nullptr);
}

TEST(VekfileTimeRanges, ProbesAndOverlaysWithTheLatestEnd)
{
    CVekfile run(0);
    CMilliseconds start, end;
    // Starts at 5 to show that the method overwrites it with −1 even when it finds no probe.
    int probe = 5;
    EXPECT_FALSE(run.GetProbesTimeRange(start, end, probe, true, false, false));
    // Without probes the start stays at its search value of 3650 days in milliseconds and the end
    // at 0. The false returned is the sign not to use them.
    EXPECT_EQ(start.GetMilliseconds(), 315360000000LL);
    EXPECT_EQ(end.GetMilliseconds(), 0);
    EXPECT_EQ(probe, -1);

    run.AddProbeResult(Values(1, {1.0, 2.0, 3.0}));
    run.AddProbeResult(Values(2, {1.0, 2.0, 3.0, 4.0}));
    CVekfile* overlay = MakeRunWithProbes({1});   // 4 samples: same end
    run.AddOverlay(overlay);
    int overlayIndex = 9;
    // The run's second probe ends at 3000 ms and the overlay's probe ends there too. A tie leaves
    // the result with the run itself, so the probe index is 1 and the overlay index −1.
    EXPECT_TRUE(run.GetCombinedTimeRange(start, end, true, false, false, true, true, &probe, &overlayIndex));
    EXPECT_EQ(end, CMilliseconds(3000));
    EXPECT_EQ(probe, 1);
    EXPECT_EQ(overlayIndex, -1);   // only a strictly later end moves them
    // Measurement type 8 is the answer when there is no run to ask.
    EXPECT_EQ(CVekfile::GetDisplayMeasurementType(nullptr, 0), 8);
    EXPECT_EQ(CVekfile::GetDisplayMeasurementType(&run, 0), 0);
}

TEST(VekfileSmallCases, AlarmSelectionsFollowAnInsertedProbe)
{
    struct Case {
        int insertAt;
        std::vector<int> expected;
    };
    // The rule starts with indices 0 and 2. Inserting at 1 moves index 2 to 3 and leaves 0 alone;
    // inserting at 0 moves both, to 1 and 3. With −1 nothing moves, as for a probe added at the
    // end. The new place is not selected in any of the cases.
    const Case cases[] = {{-1, {1, 0, 1, 0}}, {1, {1, 0, 0, 1}}, {0, {0, 1, 0, 1}}};
    for (const Case& c : cases) {
        SetUpRun r;
        for (int n : {1, 2, 3})
            r->AddProbeResult(MakeProbe(n));
        auto* parameters = new CAnalysisParameters;
        auto* rule = new CAlarmParameters;
        rule->SetProbesFromMask(0b101, 3);
        parameters->AddAlarmParameters(rule);
        auto* all = new CAlarmParameters;   // "all probes" stays as it is
        all->GetProbes()->SelectAll();
        parameters->AddAlarmParameters(all);
        r.recipe->AddAnalysisParameters(parameters);
        // Only the selections are shifted; the run keeps its three probes. The check below still
        // looks at four places, one more than before.
        r->ShiftAlarmProbeSelections(c.insertAt);
        const CAlarmProbes* probes = rule->GetProbes();
        std::vector<int> flags;
        for (int k = 0; k < 4; ++k)
            flags.push_back(probes->IncludesProbe(k) ? 1 : 0);
        EXPECT_EQ(flags, c.expected) << c.insertAt;
        EXPECT_TRUE(all->GetProbes()->IsAllProbes());
    }
}

// A derived probe takes a place in what names probes by index and gives it
// back when it is removed: the peak difference's flags name the same
// probes again.
TEST(VekfileSmallCases, ADerivedProbeComesAndGoesWithItsPeakDifferenceFlag)
{
    SetUpRun r;
    for (int n : {1, 2, 3}) {
        r->AddProbeResult(Values(n, {100.0 + n, 110.0 + n}));
        CProbeMapEntry entry;
        entry.SetProbeNumber(n);
        r.product->AddProbeMapEntry(entry);
    }
    auto* peak = new CPeakDifferenceAnalysisParameters;
    // The first flag differs from the other two, so a flag removed at the wrong place would be
    // seen in the order that is left.
    for (int flag : {0, 1, 1})
        peak->AddProbeFlag(flag);
    auto* rule = new CAlarmParameters;
    rule->SetProbesFromMask(0b101, 3);
    peak->AddAlarmParameters(rule);
    r.recipe->AddAnalysisParameters(peak);
    const auto all = Selection({1, 1, 1}, CVirtualProbeCalculationParameters::kindMean);
    // Adding the mean also gives the peak difference a fourth flag, which keeps its flags in step
    // with the probes.
    r->AddMeanProbe(&all);
    ASSERT_EQ(r->GetProbeCount(), 4);
    ASSERT_EQ(peak->GetProbeFlagCount(), 4);

    EXPECT_EQ(r->RemoveDerivedProbes(false), 1);
    ASSERT_EQ(r->GetProbeCount(), 3);
    ASSERT_EQ(peak->GetProbeFlagCount(), 3);
    // Back to 0, 1, 1. The alarm rule is checked after it and must again name indices 0 and 2, the
    // ones set through the mask 0b101.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(peak->IsProbeIncluded(k), k == 0 ? 0 : 1) << k;
    EXPECT_EQ(rule->GetProbes()->GetProbes(), (std::vector<int>{0, 2}));
}

TEST(VekfileSmallCases, WaveSolderRunDetectedFromItsSetUp)
{
    struct Case {
        const char* name;
        int ovenType, recipeType, productType, probes, runType;
        int expectOven, expectRunType;
    };
    // The first two rows differ only in the number of probes: both become run type 2, but just the
    // one with four probes has its oven type changed from 3 to 5. The last two start as type 2 and
    // are set back to 0, as the oven or the recipe does not fit; their oven type stays as it was.
    const Case cases[] = {
        {"contact sensors, four probes", 3, 7, 1, 4, 0, 5, 2},
        {"contact sensors, six probes", 3, 7, 1, 6, 0, 3, 2},
        {"wave machine, recipe 11, product 2", 5, 11, 2, 8, 0, 5, 2},
        {"reflow oven", 1, 7, 1, 4, 2, 1, 0},
        {"other recipe", 3, 1, 1, 4, 2, 3, 0},
    };
    for (const Case& c : cases) {
        SetUpRun r;
        auto* oven = new COven;
        oven->SetOvenTypeCode(c.ovenType);
        r.file->SetOven(oven, 1);
        r.recipe->SetRecipeType(c.recipeType);
        r.product->SetProductType(c.productType);
        for (int n = 1; n <= c.probes; ++n)
            r->AddProbeResult(MakeProbe(n));
        r->SetRunType(c.runType);
        r->DetectWaveSolderRun();
        EXPECT_EQ(r->GetRunType(), c.expectRunType) << c.name;
        EXPECT_EQ(r.file->GetOven()->GetOvenTypeCode(), c.expectOven) << c.name;
    }
}

TEST(VekfileSmallCases, WaveSolderProbeLayoutOnlyWhereTheProbesFit)
{
    struct Case {
        const char* name;
        int layout, probes;
        int expectLayout, expectFirst, expectSecond;
    };
    // The run starts with layout 1 over ten probes: speed probes 8 and 9.
    const Case cases[] = {
        {"six-probe pallet", 0, 6, 0, 5, 4},
        {"pallet of eight probes", 1, 8, 1, 6, 7},
        {"six-probe layout on eight probes", 0, 8, 1, 8, 9},
        {"unknown layout", 2, 6, 1, 8, 9},
    };
    for (const Case& c : cases) {
        CVekfile run(0);
        run.SetWaveSolderProbeLayout(1, 10);
        // The second call is the one under test; the first has given the run a known state, so a
        // refusal shows as unchanged values.
        run.SetWaveSolderProbeLayout(c.layout, c.probes);
        EXPECT_EQ(run.m_nWaveProbeLayout, c.expectLayout) << c.name;
        EXPECT_EQ(run.m_nContactProbes, 3) << c.name;
        EXPECT_EQ(run.m_nSpeedProbe1, c.expectFirst) << c.name;
        EXPECT_EQ(run.m_nSpeedProbe2, c.expectSecond) << c.name;
    }
}

TEST(VekfileSetUp, RunRefreshedFromItsProcessFile)
{
    SetUpRun r;
    for (int n = 1; n <= 3; ++n)
        r->AddProbeResult(MakeProbe(n));
    CVekfile* overlay = MakeRunWithProbes({1});
    r->AddOverlay(overlay);
    for (int n = 1; n <= 2; ++n) {
        CProbeMapEntry entry;
        entry.SetProbeNumber(n);
        entry.SetLabel(n == 1 ? CString("edge") : CString("centre"));
        // The first interval's bit decides whether the probe is switched on. It is set for probe 1
        // and cleared for probe 2.
        entry.SetIntervalMaskBit(0, n == 1);
        r.product->AddProbeMapEntry(entry);
    }
    auto* oven = new COven;
    oven->SetOvenTypeCode(1);
    r.file->SetOven(oven, 1);
    r->SetRunType(2);   // no longer fits a reflow oven
    r->UpdateFromProcessFile();
    EXPECT_EQ(r->GetRunType(), 0);
    EXPECT_EQ(r->GetProbeResult(0)->IsEnabled(), 1);
    EXPECT_EQ(r->GetProbeResult(1)->IsEnabled(), 0);
    EXPECT_EQ(r->GetProbeResult(1)->GetLabel(), CString("centre"));
    EXPECT_EQ(r->GetProbeResult(2)->IsEnabled(), 1);   // beyond the map
    // The overlay is given the same process file object, not one of its own.
    EXPECT_EQ(overlay->GetProcessFile(), r.file);
    EXPECT_GT(r->GetProcessZoom().GetEndTime().GetMilliseconds(), 0);

    CVekfile bare(0);
    bare.AddProbeResult(MakeProbe(1));
    bare.SetRunType(2);
    // Run type 2 would be reset if the set-up were examined, so its survival shows that the call
    // returned early.
    bare.UpdateFromProcessFile();   // nothing without a process file
    EXPECT_EQ(bare.GetRunType(), 2);
}

TEST(VekfileSetUp, AxisCustomUnitsOfTheOptionsReachOverlaysAndKeepTheRunsOwn)
{
    // The caller owns what this returns. The type is the key by which FindAxisCustomUnits looks
    // units up, and the maximum tells two entries of the same type apart.
    auto units = [](int type, double max) {
        auto* u = new CAxisCustomUnits;
        u->SensorType = type;
        u->Max = max;
        return u;
    };
    CVekfile base(0);
    CVekfile* middle = MakeRunWithProbes({1});
    base.AddOverlay(middle);
    CVekfile* inner = MakeRunWithProbes({1});
    middle->AddOverlay(inner);
    const std::unique_ptr<CAxisCustomUnits> own(units(8, 5.0));
    base.MergeAxisCustomUnits({own.get()});   // the run's own (a copy), kept
    // The test keeps ownership of the options and deletes them at the end. Type 8 clashes with the
    // base run's own units, type 5 does not.
    std::vector<CAxisCustomUnits*> options{units(8, 50.0), units(5, 70.0)};
    base.SetAxisCustomUnits(options);
    ASSERT_NE(base.FindAxisCustomUnits(8), nullptr);
    // The base run's 5.0 wins over the 50.0 of the options. The overlays have no units of their
    // own for type 8 and take the 50.0.
    EXPECT_EQ(base.FindAxisCustomUnits(8)->Max, 5.0);
    for (const CVekfile* run : {static_cast<const CVekfile*>(middle), static_cast<const CVekfile*>(inner)}) {
        ASSERT_NE(run->FindAxisCustomUnits(8), nullptr);
        EXPECT_EQ(run->FindAxisCustomUnits(8)->Max, 50.0);
        ASSERT_NE(run->FindAxisCustomUnits(5), nullptr);
        EXPECT_NE(run->FindAxisCustomUnits(5), options[1]);   // a copy
    }
    // Possible because the overlays hold copies. Had they kept the pointers passed in, they would
    // point to freed memory from here on.
    for (CAxisCustomUnits* u : options)
        delete u;
}

TEST(VekfileSmallCases, BackupsOnceAndSurveySetPoints)
{
    SetUpRun r;
    r->AddProbeResult(MakeProbe(1));
    r->AddProbeResult(MakeProbe(2));
    r->CreateBackups();
    ASSERT_TRUE(r->HasBackupProbeResults());
    EXPECT_EQ(r->m_aBackupProbeResults.size(), 2u);
    // One factor per probe is set up along with the backups, each starting at 0.
    EXPECT_EQ(r->m_anSmoothingFactors, std::vector<int>({0, 0}));
    EXPECT_DOUBLE_EQ(r->m_aBackupProbeResults[1]->GetValue(0), r->GetProbeResult(1)->GetValue(0));
    // A different object with the same readings, so later changes to the probe leave the backup as
    // it was.
    EXPECT_NE(r->m_aBackupProbeResults[1], r->GetProbeResult(1));
    // Added after the backups were made. The backups stay at two, so they can be shorter than the
    // list of probes and must not be indexed by its length.
    r->AddProbeResult(MakeProbe(3));
    r->CreateBackups();   // backups exist: nothing changes
    EXPECT_EQ(r->m_aBackupProbeResults.size(), 2u);

    // The answer becomes true once three things hold together: the recipe has survey parameters,
    // the run type is 1 and there is at least one set point. The steps below add them one by one
    // and then take the run type away again.
    EXPECT_FALSE(r->IsFurnaceSurveyWithSetPoints());
    auto* survey = new CFurnaceSurveyAnalysisParameters;
    r.recipe->AddAnalysisParameters(survey);
    r->SetRunType(1);
    EXPECT_FALSE(r->IsFurnaceSurveyWithSetPoints());
    survey->AddSetPoint(CFurnaceSurveyAnalysisSetPoint());
    EXPECT_TRUE(r->IsFurnaceSurveyWithSetPoints());
    EXPECT_TRUE(r->HasAnalysisOutput());
    r->SetRunType(0);
    EXPECT_FALSE(r->IsFurnaceSurveyWithSetPoints());

    // Past the results, a run has something to report when it is checked
    // against a tolerance curve: the tolerance alarm on, its curve selected.
    // A curve merely selected for display is not a result.
    EXPECT_FALSE(r->HasAnalysisOutput());
    ASSERT_EQ(r.recipe->AddToleranceCurve(new CToleranceCurve), 0);
    ASSERT_EQ(r.recipe->AddToleranceCurve(new CToleranceCurve), 1);
    EXPECT_FALSE(r->HasAnalysisOutput());
    r.recipe->SetToleranceAlarmEnabled(1);
    r.recipe->SetToleranceAlarmCurve(1);
    EXPECT_TRUE(r->HasAnalysisOutput());
    // The test has not selected this curve itself, so the change to false shows that an added
    // curve starts out selected. Switching the alarm on is not enough once its curve is
    // deselected.
    r.recipe->SetToleranceCurveSelected(1, 0);
    EXPECT_FALSE(r->HasAnalysisOutput());
}

TEST(VekfileSmallCases, AlarmLookupStopsAtTheFirstMatch)
{
    // A survey's overshoot alarm: code 5, set point 2, raised by the
    // analysis; its source (0) is no code.
    CVekfile run(0);
    CAlarm alarm;
    alarm.SetTextCode(5);
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.m_nItemIndex = 2;
    alarm.m_nProbe = 7;
    run.AddAlarm(alarm);
    // The arguments are the text code, whether multi-logger members are searched, the item index
    // with −1 for any, whether the source has to match, and that source. The last one is ignored
    // while the flag before it is false.
    EXPECT_TRUE(run.HasAlarm(5, false, -1, false, 0));
    EXPECT_TRUE(run.HasAlarm(5, false, 2, true, CAlarm::sourceAnalysis));
    EXPECT_FALSE(run.HasAlarm(5, false, 1, false, 0));
    EXPECT_FALSE(run.HasAlarm(5, false, 7, false, 0)) << "the probe index is no set point";
    EXPECT_FALSE(run.HasAlarm(5, false, 2, true, CAlarm::sourceRunCheck));
    EXPECT_FALSE(run.HasAlarm(0, false, -1, false, 0)) << "the source is no code";

    CVekfile* member = MakeRunWithProbes({1});
    member->m_bMultiLogger = 1;
    // The copy differs in its text code alone, so a hit for code 6 can only come from the member.
    CAlarm other = alarm;
    other.SetTextCode(6);
    member->AddAlarm(other);
    run.AddOverlay(member);
    run.SetOverlayVisible(0, 0);   // hidden members are searched too
    EXPECT_FALSE(run.HasAlarm(6, false, -1, false, 0));
    EXPECT_TRUE(run.HasAlarm(6, true, -1, false, 0));

    CAlarm replaced;
    replaced.SetSource(7);
    // Replaces an alarm that exists. Index 1 lies beyond the single alarm, and the run has no
    // alerts at all, so the next two calls report failure.
    EXPECT_TRUE(run.SetAlarm(0, replaced));
    EXPECT_EQ(run.GetAlarm(0)->GetSource(), 7);
    EXPECT_FALSE(run.SetAlarm(1, replaced));
    EXPECT_FALSE(run.SetAlert(0, replaced));
}

namespace {

// Measures with fixed answers; they note the band they were asked about.
class FixedPlateauMeasures final : public CPlateauMeasures
{
public:
    // The answer of 200 is fixed and does not depend on the runs. The plateau band in the test is
    // derived from it.
    double MeanMaximum(const std::vector<CVekfile*>& runs) const override
    {
        runCount = static_cast<int>(runs.size());
        return 200.0;
    }
    // Notes the band it was given, then answers with the rise and fall that the current case has
    // set.
    void MeanRiseAndFallTimes(const std::vector<CVekfile*>&, double low, double high, double& start,
                              double& end) const override
    {
        bandLow = low;
        bandHigh = high;
        start = rise;
        end = fall;
    }
    bool TimesAboveLevel(CVekfile*, double, std::vector<SLevelTimes>&) const override { return false; }
    double rise = 0.0;
    double fall = 0.0;
    // Mutable because the overridden methods are const and still have to note what they were
    // asked.
    mutable int runCount = 0;
    mutable double bandLow = 0.0;
    mutable double bandHigh = 0.0;
};

// The installed measures are one setting shared by the whole program. The destructor puts the
// earlier ones back even when an assertion leaves the test early; without it later tests would use
// a pointer to a destroyed object.
struct InstalledMeasures {
    // Initialised before the constructor body runs, so it still catches the measures that were
    // installed before.
    const CPlateauMeasures* saved = GetPlateauMeasures();
    explicit InstalledMeasures(const CPlateauMeasures* measures) { SetPlateauMeasures(measures); }
    ~InstalledMeasures() { SetPlateauMeasures(saved); }
};

}  // namespace

TEST(VekfileExtents, PlateauWindowBetweenTheMeanRiseAndFallTimes)
{
    FixedPlateauMeasures measures;
    // Declared after the measures, so it is destroyed first and the pointer is taken out while its
    // object still exists.
    InstalledMeasures installed(&measures);
    struct Case {
        double rise, fall;
        long long start, end;
    };
    // In the first row the fall comes before the rise. The end is then set 1000 ms after the
    // start, so that the window is not reversed: 60000 gives 61000. The second row is passed on as
    // it is.
    const Case cases[] = {{60000.0, 50000.0, 60000, 61000}, {30000.0, 90000.0, 30000, 90000}};
    for (const Case& c : cases) {
        SetUpRun r;
        r->AddProbeResult(Values(1, std::vector<double>(200, 100.0)));
        CVekfile* member = MakeRunWithProbes({1});
        // Marks this overlay as part of the same recording. The one added after it is ordinary and
        // must not count, hence the 2 expected below.
        member->m_bMultiLogger = 1;
        r->AddOverlay(member);
        r->AddOverlay(MakeRunWithProbes({1}));
        r->m_bShowBaseRun = 0;   // counted as shown during the search
        measures.rise = c.rise;
        measures.fall = c.fall;
        CMilliseconds start, end;
        r->FindPlateauWindow(start, end);
        EXPECT_EQ(start.GetMilliseconds(), c.start);
        EXPECT_EQ(end.GetMilliseconds(), c.end);
        EXPECT_EQ(measures.runCount, 2);   // the run and its multi-logger member
        // The band runs from 15 below the mean maximum of 200 up to the maximum itself.
        EXPECT_DOUBLE_EQ(measures.bandLow, 185.0);
        EXPECT_DOUBLE_EQ(measures.bandHigh, 200.0);
        // The base run is treated as shown during the search only, so its hidden state has to be
        // back afterwards.
        EXPECT_EQ(r->m_bShowBaseRun, 0);
    }

    // Solar batch recipes take the window while theirs is not set.
    SetUpRun r;
    r->AddProbeResult(Values(1, std::vector<double>(200, 100.0)));
    r.recipe->SetRecipeType(14);
    auto* solar = new CSolarAnalysisParameters;
    r.recipe->AddAnalysisParameters(solar);
    measures.rise = 30000.0;
    measures.fall = 90000.0;
    // With false the window is written only while the recipe has none. The second call with false
    // therefore keeps 30000 although the rise is now 40000, and the call with true overwrites it.
    r->SetDefaultPlateauWindow(false);
    EXPECT_EQ(solar->StartTime, CMilliseconds(30000));
    EXPECT_EQ(solar->EndTime, CMilliseconds(90000));
    measures.rise = 40000.0;
    r->SetDefaultPlateauWindow(false);
    EXPECT_EQ(solar->StartTime, CMilliseconds(30000));
    r->SetDefaultPlateauWindow(true);
    EXPECT_EQ(solar->StartTime, CMilliseconds(40000));
}

}  // namespace vekfile_run_calculation_test
