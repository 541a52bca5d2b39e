// The ramp-up grid: a column per time period headed by its start and end,
// the nominal cure time beside it, and the alarm marks of each.
#include "kalvix/analysisui/ui/result_grids/analysis_ramp_up_grid.h"

#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

namespace analysis_ramp_up_grid_test {

using result_grid_fixture::CResultGridTest;

class RampUpGridTest : public CResultGridTest
{
protected:
    // The periods are lengths in milliseconds, laid end to end, not points in time. The two
    // switches control the period columns and the nominal cure column separately.
    void BuildRampUp(const std::vector<long long>& periods, int rates = 1, int nominal = 1)
    {
        auto* analysis = new CRampUpAnalysis;
        auto* options = new CRampUpAnalysisDisplayOptions;
        options->SetSwitch(CRampUpAnalysisDisplayOptions::kShowRampRate, rates);
        options->SetSwitch(CRampUpAnalysisDisplayOptions::kShowNominalCure, nominal);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CRampUpAnalysisParameters;
        // Clearing first makes the passed list the complete one, so an empty list really means no
        // periods.
        parameters->ClearTimePeriods();
        for (long long period : periods)
            parameters->AddTimePeriod(CMilliseconds(period));
        CZoneCalculation zones;
        zones.SetCalculationType(1);
        parameters->GetZoneCalculation() = zones;
        Build({}, analysis, parameters);
    }
    CAnalysisRampUpGrid* RampUp() const { return dynamic_cast<CAnalysisRampUpGrid*>(Grid()); }
};

TEST_F(RampUpGridTest, PeriodsAreHeadedByTheirStartAndEnd)
{
    BuildRampUp({60000, 120000, 60000});
    ASSERT_NE(RampUp(), nullptr);
    const struct {
        int period;
        // Each start is the sum of the lengths before it: period 2 starts at 60000 and ends at
        // 60000 + 120000 = 180000, where period 3 begins.
        long long start, end;
    } cases[] = {{1, 0, 60000}, {2, 60000, 180000}, {3, 180000, 240000}};
    for (const auto& c : cases) {
        CString expected;
        expected.Format("#%d\n%s - %s", c.period, units.FormatTime(c.start).c_str(), units.FormatTime(c.end).c_str());
        // The heading is checked twice, as the method returns it and as the fill wrote it into row
        // 1 of the period's column.
        EXPECT_EQ(RampUp()->PeriodHeading(c.period, true), expected);
        EXPECT_EQ(Text(Grid(), 1, c.period), expected);
    }
    EXPECT_EQ(Grid()->GetColCount(), 5);   // three periods, a separator, the nominal cure
}

TEST_F(RampUpGridTest, WithoutPeriodsOneColumnSaysSo)
{
    BuildRampUp({});
    ASSERT_NE(RampUp(), nullptr);
    // Without periods one placeholder column remains, followed by the separator and the nominal
    // cure, which makes three. Its heading is in row 1, so the invalid text is in row 2.
    EXPECT_EQ(Grid()->GetColCount(), 3);
    EXPECT_EQ(Text(Grid(), 2, 1), CString(units.GetInvalidValueText().c_str()));
    // With the rates off the separator goes too, leaving the nominal cure alone in one column.
    // With both switches off no column is left.
    BuildRampUp({60000}, 0, 1);
    EXPECT_EQ(Grid()->GetColCount(), 1);
    BuildRampUp({60000}, 0, 0);
    EXPECT_EQ(Grid()->GetColCount(), 0);
}

} // namespace analysis_ramp_up_grid_test
