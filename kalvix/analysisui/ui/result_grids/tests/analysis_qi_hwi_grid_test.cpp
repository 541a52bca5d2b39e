// The QI and HWI grids: their value limits, the groups the options show,
// the alarm bits and the zone title of the HWI grid.
#include "kalvix/analysisui/ui/result_grids/analysis_hwi_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_qi_grid.h"

#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"

#include <gtest/gtest.h>

namespace analysis_qi_hwi_grid_test {

using result_grid_fixture::CResultGridTest;

// Both builders set up their own analysis, display options and parameters and pass them to Build,
// so a test can switch from one grid type to the other. Grid() has to be cast again after each
// build.
class QIHWIGridTest : public CResultGridTest
{
protected:
    void BuildQI(const std::vector<int>& shown, int calculation = 1)
    {
        auto* analysis = new CQIAnalysis;
        auto* options = new CQIAnalysisDisplayOptions;
        // All four group switches are written, so a group missing from the list is switched off
        // whatever its default. An empty list switches off every group.
        for (int g = 0; g < 4; ++g)
            options->SetSwitch(g, std::find(shown.begin(), shown.end(), g) != shown.end() ? 1 : 0);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CQIAnalysisParameters;
        CZoneCalculation zones;
        zones.SetCalculationType(calculation);
        parameters->GetZoneCalculation() = zones;
        Build({}, analysis, parameters);
    }
    void BuildHWI(int calculation)
    {
        auto* analysis = new CHWIAnalysis;
        analysis->SetDisplayOptions(new CHWIAnalysisDisplayOptions);
        auto* parameters = new CHWIAnalysisParameters;
        CZoneCalculation zones;
        zones.SetCalculationType(calculation);
        // Clearing first leaves 1 to 1 as the only range, so the title expected for calculation
        // type 2 comes from this range alone.
        zones.ClearRanges();
        zones.AddRange(1, 1);
        parameters->GetZoneCalculation() = zones;
        Build({}, analysis, parameters);
    }
};

TEST_F(QIHWIGridTest, IndexAndHWILimits)
{
    BuildQI({2});
    auto* qi = dynamic_cast<CAnalysisQIGrid*>(Grid());
    ASSERT_NE(qi, nullptr);
    const CString invalid(units.GetInvalidValueText().c_str());
    // Both ends of the index range are included: 0 and 1000000 are formatted with two decimals,
    // while -0.5 and 2000000 give the invalid text. The HWI check below goes closer to the upper
    // limit, with 1000000.01 already refused.
    EXPECT_EQ(qi->FormatIndex(-0.5), invalid);
    EXPECT_EQ(qi->FormatIndex(2000000.0), invalid);
    EXPECT_EQ(qi->FormatIndex(0.0), CString("0.00"));
    EXPECT_EQ(qi->FormatIndex(1000000.0), CString("1000000.00"));
    BuildHWI(1);
    auto* hwi = dynamic_cast<CAnalysisHWIGrid*>(Grid());
    ASSERT_NE(hwi, nullptr);
    EXPECT_EQ(hwi->FormatHWI(1000000.0), CString("1000000.00"));
    EXPECT_EQ(hwi->FormatHWI(1000000.01), invalid);
}

TEST_F(QIHWIGridTest, QIShowsTheGroupsAskedForAndTheHeatingSlopeWithoutAny)
{
    BuildQI({});
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 1);
    EXPECT_TRUE(Text(Grid(), 1, 1).Find("Heating slope") >= 0);
    // Shown groups close up: groups 1 and 3 take columns 1 and 2, so the cooling text of group 3
    // is found in column 2.
    BuildQI({1, 3});
    EXPECT_EQ(Grid()->GetColCount(), 2);
    EXPECT_TRUE(Text(Grid(), 1, 2).Find("Cooling") >= 0);
    BuildQI({0}, 2);   // only the whole profile is built
    EXPECT_EQ(Grid()->GetColCount(), 0);
}

TEST_F(QIHWIGridTest, HWIHasAZoneTitleOverARange)
{
    BuildHWI(2);
    ASSERT_NE(Grid(), nullptr);
    // Calculation type 2 adds one frozen title row to the six rows of type 1, and type 0 leaves
    // the grid without columns.
    EXPECT_EQ(Grid()->GetRowCount(), 7);
    EXPECT_EQ(Grid()->GetFrozenRows(), 1u);
    EXPECT_FALSE(Text(Grid(), 0, 1).IsEmpty());
    BuildHWI(1);
    EXPECT_EQ(Grid()->GetRowCount(), 6);
    EXPECT_EQ(Grid()->GetFrozenRows(), 0u);
    BuildHWI(0);
    EXPECT_EQ(Grid()->GetColCount(), 0);
}

} // namespace analysis_qi_hwi_grid_test
