// The area-under-curve grid: a valid area is shown (0 too), the level the
// areas are measured above stands in the heading, and the grid is empty
// without the recipe's parameters.
#include "kalvix/analysisui/ui/result_grids/analysis_area_under_curve_grid.h"

#include "kalvix/analysis/results/area_under_curve_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"

#include <gtest/gtest.h>

namespace analysis_area_under_curve_grid_test {

using result_grid_fixture::CResultGridTest;

class AreaUnderCurveGridTest : public CResultGridTest
{
protected:
    void BuildArea(bool withParameters, int fixedBase = 0, double base = 0.0, bool timeLimited = false)
    {
        auto* analysis = new CAreaUnderCurveAnalysis;
        analysis->SetDisplayOptions(new CAnalysisDisplayOptions);
        auto* area = new CAreaUnderCurveAnalysisParameters;
        area->UseBaseTemperature = fixedBase;
        area->BaseTemperature = base;
        area->UseTimeLimits = timeLimited ? 1 : 0;
        area->SetStartTime(CMilliseconds(60000));
        area->SetEndTime(CMilliseconds(180000));
        CAnalysisParameters* parameters = area;
        if (!withParameters) {
            delete parameters;
            parameters = new CAreaUnderCurveAnalysisParameters;
            parameters->SetType(99);   // stored under another kind
        }
        Build({}, analysis, parameters);
    }
    CAnalysisAreaUnderCurveGrid* Area() const { return dynamic_cast<CAnalysisAreaUnderCurveGrid*>(Grid()); }
};

TEST_F(AreaUnderCurveGridTest, AValidAreaIsShownZeroToo)
{
    BuildArea(true);
    ASSERT_NE(Area(), nullptr);
    const CString invalid(units.GetInvalidValueText().c_str());
    CAreaUnderCurveResult result;
    result.SetValid(1);
    result.SetArea(0.0);
    EXPECT_EQ(Area()->FormatAreaCell(&result), CString(units.FormatTemperatureTime(0.0).c_str()));
    result.SetArea(kUnsetValue);
    EXPECT_EQ(Area()->FormatAreaCell(&result), invalid);
    result.SetArea(12.5);
    EXPECT_NE(Area()->FormatAreaCell(&result), invalid);
    result.SetValid(0);
    EXPECT_EQ(Area()->FormatAreaCell(&result), invalid);
    EXPECT_EQ(Area()->FormatAreaCell(nullptr), invalid);
    EXPECT_EQ(Grid()->GetRowCount(), 6);
}

// Above a fixed level of 220 °C: the run's first probe peaks at 222 °C,
// the others below 220 °C (the fixture's probes peak at 225 - 3 n). The
// heading names the level; a probe that never exceeds it shows 0.
TEST_F(AreaUnderCurveGridTest, TheHeadingNamesTheLevelAndAProbeBelowItShowsZero)
{
    BuildArea(true, 1, 220.0);
    ASSERT_NE(Area(), nullptr);
    const CString heading = Text(Grid(), 0, 1);
    const std::string level = units.FormatTemperature(220.0) + " " + units.GetTemperatureUnitText();
    EXPECT_GE(heading.Find(("above " + level).c_str()), 0) << heading.GetString();
    auto* results = dynamic_cast<CAreaUnderCurveAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    ASSERT_GT(results->GetRowCount(), 1);
    EXPECT_GT(results->GetEntry(0, 0)->GetArea(), 0.0);
    EXPECT_EQ(results->GetEntry(1, 0)->GetArea(), 0.0);
    EXPECT_EQ(Text(Grid(), 1, 1), CString(units.FormatTemperatureTime(results->GetEntry(0, 0)->GetArea()).c_str()));
    EXPECT_EQ(Text(Grid(), 2, 1), CString(units.FormatTemperatureTime(0.0).c_str()));
}

// With the time window set the heading names it beside the level: the
// area is the one inside the window, and the heading says so.
TEST_F(AreaUnderCurveGridTest, TheHeadingNamesTheTimeWindowWhenOneIsSet)
{
    const std::string window = "from " + FormatTimeWithUnit(units, 60000) + " to " + FormatTimeWithUnit(units, 180000);
    for (const bool limited : {true, false}) {
        SCOPED_TRACE(limited);
        BuildArea(true, 1, 150.0, limited);
        ASSERT_NE(Area(), nullptr);
        const CString heading = Text(Grid(), 0, 1);
        const std::string level = units.FormatTemperature(150.0) + " " + units.GetTemperatureUnitText();
        EXPECT_GE(heading.Find(("above " + level).c_str()), 0) << heading.GetString();
        EXPECT_EQ(heading.Find(window.c_str()) >= 0, limited) << heading.GetString();
    }
}

TEST_F(AreaUnderCurveGridTest, WithoutTheRecipesParametersTheGridStaysEmpty)
{
    BuildArea(false);
    ASSERT_NE(Area(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 0);
}

} // namespace analysis_area_under_curve_grid_test
