// The solar results object builds six inner analyses with fixed kinds,
// flags, switches and parameters, and an empty result table.
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/analysis/results/solar_analysis_results.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/maths/unset.h"

namespace solar_results_setup_test {

namespace {

// The name is set first so that it is in place when SetVekfile creates the results; the first test
// expects the inner analyses to carry it. The cast gives null for any other results class, which
// is why callers assert on the pointer. They never delete it, and they keep the solar analysis
// alive in the same scope while using it.
CSolarAnalysisResults* MakeSolarResults(CSolarAnalysis& solar)
{
    solar.SetName(CString("Panel line"));
    solar.SetVekfile(nullptr);   // creates the results object
    return dynamic_cast<CSolarAnalysisResults*>(solar.GetResults());
}

} // namespace

TEST(SolarResultsSetUp, SixInnerAnalysesHaveTheirKindsFlagsSwitchesAndWholeRunZones)
{
    CSolarAnalysis solar;
    CSolarAnalysisResults* results = MakeSolarResults(solar);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->GetAnalysis(), &solar);

    struct Row {
        const char* label;
        CAnalysis* analysis;
        short type;
        unsigned flags;
        int enabled;
        // Held by reference because type_info cannot be copied; the object that typeid refers to
        // lives until the program ends.
        const std::type_info& parameters;
    };
    // Types 2 and 5 each occur twice, so the type alone does not identify an inner analysis. The
    // two of type 2 differ in their flags, 0x83 against 0, and the two of type 5 in both flags and
    // enabled state.
    const Row rows[] = {
        {"A maximum", &results->GetMaximumAnalysis(), 2, 0x83, 1, typeid(CMaximumMinimumAnalysisParameters)},
        {"B second maximum", &results->GetSecondMaximumAnalysis(), 2, 0, 1, typeid(CMaximumMinimumAnalysisParameters)},
        {"C time at", &results->GetTimeAtAnalysis(), 3, 1, 1, typeid(CTimeAtMeasurementAnalysisParameters)},
        {"D slope", &results->GetSlopeAnalysis(), 5, 0, 1, typeid(CSlopeAnalysisParameters)},
        {"E rise/fall", &results->GetRiseFallAnalysis(), 4, 0, 0, typeid(CRiseFallAnalysisParameters)},
        {"F band slope", &results->GetBandSlopeAnalysis(), 5, 4, 0, typeid(CSlopeAnalysisParameters)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const CAnalysis& a = *row.analysis;
        EXPECT_EQ(a.GetType(), row.type);
        EXPECT_EQ(a.GetFlags(), row.flags);
        EXPECT_EQ(a.IsEnabled(), row.enabled);
        EXPECT_EQ(a.GetInstance(), 0);
        EXPECT_EQ(a.GetName(), CString("Panel line"));
        EXPECT_EQ(a.GetVekfile(), nullptr);
        // The inner analyses hold no results object, although the solar analysis around them
        // already has one.
        EXPECT_EQ(a.GetResults(), nullptr);
        const CAnalysisParameters* p = a.GetParameters();
        ASSERT_NE(p, nullptr);
        // typeid on the dereferenced pointer gives the exact dynamic class, so a class derived
        // from the expected one would fail here, where a dynamic_cast would accept it. The null
        // check has to come first, since typeid throws on a dereferenced null pointer.
        EXPECT_EQ(typeid(*p), row.parameters);
        EXPECT_EQ(p->GetAlarmParametersCount(), 0);
        const CZoneCalculation& zones = p->GetZoneCalculation();
        EXPECT_EQ(zones.GetCalculationType(), CZoneCalculation::typeWholeRun);
        ASSERT_EQ(zones.GetRangeCount(), 1);
        // Starting from -1 shows that GetRange really writes both ends; starting from 0 would hide
        // a call that left them untouched.
        int first = -1, last = -1;
        zones.GetRange(first, last, 0);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 0);
    }
    // Every inner analysis owns a parameter object of its own.
    EXPECT_NE(results->GetMaximumAnalysis().GetParameters(), results->GetSecondMaximumAnalysis().GetParameters());
    // Only the pairs that share a parameter class need comparing. The rows above have shown the
    // other objects to be of different classes, so they cannot be the same object.
    EXPECT_NE(results->GetSlopeAnalysis().GetParameters(), results->GetBandSlopeAnalysis().GetParameters());
}

TEST(SolarResultsSetUp, TimeAtHasOneLevelAtZeroAndRiseFallOneEmptyBand)
{
    CSolarAnalysis solar;
    CSolarAnalysisResults* results = MakeSolarResults(solar);
    ASSERT_NE(results, nullptr);

    const auto* timeAt =
        dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(results->GetTimeAtAnalysis().GetParameters());
    ASSERT_NE(timeAt, nullptr);
    ASSERT_EQ(timeAt->GetLevelCount(), 1);
    EXPECT_EQ(timeAt->GetLevel(0), 0.0);
    EXPECT_EQ(timeAt->IsLevelAbove(0), 1);
    EXPECT_EQ(timeAt->GetLevelZone(0), -1);

    const auto* riseFall = dynamic_cast<const CRiseFallAnalysisParameters*>(results->GetRiseFallAnalysis().GetParameters());
    ASSERT_NE(riseFall, nullptr);
    const CRiseFallAnalysisParameters defaults;
    // Counted against a default object instead of a fixed number, so the check holds whatever
    // ranges the defaults bring. The extra band is expected last: with two default ranges the
    // count would be 3 and the band at index 2.
    ASSERT_EQ(riseFall->GetRangeCount(), defaults.GetRangeCount() + 1);
    const CRiseFallRange* band = riseFall->GetRange(riseFall->GetRangeCount() - 1);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetLow(), 0.0);
    EXPECT_EQ(band->GetHigh(), 0.0);
}

TEST(SolarResultsSetUp, TableStartsEmptyAndNothingIsReported)
{
    CSolarAnalysis solar;
    CSolarAnalysisResults* results = MakeSolarResults(solar);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->GetTable().GetRowCount(), 0);
    EXPECT_EQ(results->GetTable().GetColumnCount(), 0);
    EXPECT_EQ(results->GetResult(0), nullptr);
    EXPECT_EQ(results->HasResults(), 0);
    EXPECT_EQ(results->GetPassFailStatus(), 2);
    // Nine single bits which together make 0x1FF, the mask given to Calculate at the end of this
    // test.
    for (unsigned item : {0x1u, 0x2u, 0x4u, 0x8u, 0x10u, 0x20u, 0x40u, 0x80u, 0x100u}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(results->GetProbeResult(0, item, 0), nullptr);
        // A missing value is reported as a constant of its own, so callers must compare with it
        // before using the number.
        EXPECT_EQ(results->GetResultValue(0, item, 0), CAnalysisResults::kNoResultValue);
    }
    // Without a run there is nothing to calculate.
    EXPECT_EQ(results->Calculate(nullptr, 0x1FF, nullptr, 0), 0);
}

TEST(SolarResultsSetUp, TableIsSizedOneRowPerProbeWithDefaultEntries)
{
    // Built directly, without an owning analysis. The constructor must accept null, and the inner
    // analyses then have an empty name.
    CSolarAnalysisResults results(nullptr);
    EXPECT_EQ(results.GetMaximumAnalysis().GetName(), CString());
    results.ResetTable(4, 1);
    EXPECT_EQ(results.GetTable().GetRowCount(), 4);
    EXPECT_EQ(results.GetTable().GetColumnCount(), 1);
    // Rows run from 0 to 3, so this is the last one; row 4 and column 1, tried below, lie one past
    // the end and give null instead of failing.
    const CSolarResult* entry = results.GetTable().GetAt(3, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->IsValid(), 0);
    double value = 0.0;
    // The call returns 1 even though the entry is not valid, and overwrites the 0.0 with the unset
    // marker. The return value alone therefore does not tell that a result exists.
    EXPECT_EQ(entry->GetValue(0x1, value), 1);
    EXPECT_EQ(value, kUnsetValue);
    EXPECT_EQ(results.GetTable().GetAt(4, 0), nullptr);
    EXPECT_EQ(results.GetTable().GetAt(0, 1), nullptr);
    EXPECT_EQ(results.GetResult(0), nullptr);   // the table only records the shape
}


TEST(SolarResultsCalculation, SelectsProbesOfItsMeasurementTypeAndSizesTheTable)
{
    CVekfile run;
    int number = 0;
    // The other type sits in the middle, so the matching probes are at positions 0 and 2 while
    // their numbers are 1 and 3. The selection below can then be seen to hold positions, not probe
    // numbers.
    for (int type : {0, 3, 0}) {
        auto* probe = new CProbeResult;
        probe->SetProbeNumber(++number);
        probe->SetMeasurementType(type);
        run.AddProbeResult(probe);
    }
    CSolarAnalysisResults results(nullptr);
    std::vector<unsigned> probes;
    EXPECT_EQ(results.SelectProbes(&run, -1, probes), 2);
    EXPECT_EQ(probes, (std::vector<unsigned>{0, 2}));
    // The second argument narrows the choice to one position, whereas -1 above considers the whole
    // run. Position 1 holds the probe of type 3, so nothing is selected.
    EXPECT_EQ(results.SelectProbes(&run, 1, probes), 0);   // one probe of another type

    CSolarAnalysisParameters parameters;
    CMaximumMinimumAnalysisParameters wrongKind;
    EXPECT_EQ(results.Calculate(&run, 0x4, nullptr, 0), 0);      // no recipe parameters
    EXPECT_EQ(results.Calculate(&run, 0x4, &wrongKind, 0), 0);   // not solar parameters
    EXPECT_EQ(results.Calculate(&run, 0x4, &parameters, 0), 1);
    // One row for each selected probe, not for each probe in the run: three probes were added and
    // two match.
    EXPECT_EQ(results.GetTable().GetRowCount(), 2);
    EXPECT_EQ(results.GetTable().GetColumnCount(), 1);
    // The time-at analysis took the solar level and the run.
    EXPECT_EQ(results.GetTimeAtAnalysis().GetVekfile(), &run);
    EXPECT_EQ(results.GetTimeAtAnalysis().IsEnabled(), 1);
    // The mask 0x4 reaches the time-at analysis only, so the slope analysis still has no run after
    // a successful calculation.
    EXPECT_EQ(results.GetSlopeAnalysis().GetVekfile(), nullptr);   // not asked for

    CSolarAnalysisResults humidityOnly(nullptr);
    // The run holds types 0 and 3 only. With nothing selected, Calculate returns 0 and the table
    // keeps no rows, even though the run and the parameters are the ones that succeeded above.
    humidityOnly.SetMeasurementType(5);
    EXPECT_EQ(humidityOnly.Calculate(&run, 0x4, &parameters, 0), 0);   // no probe of that type
    EXPECT_EQ(humidityOnly.GetTable().GetRowCount(), 0);
}

}  // namespace solar_results_setup_test
