// The area-under-curve grid: only a valid area above 0 is shown, and the
// grid is empty without the recipe's parameters.
#include "kalvix/analysisui/ui/result_grids/analysis_area_under_curve_grid.h"

#include "kalvix/analysis/results/area_under_curve_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"

#include <gtest/gtest.h>

namespace analysis_area_under_curve_grid_test {

using result_grid_fixture::CResultGridTest;

class AreaUnderCurveGridTest : public CResultGridTest
{
protected:
    void BuildArea(bool withParameters)
    {
        auto* analysis = new CAreaUnderCurveAnalysis;
        analysis->SetDisplayOptions(new CAnalysisDisplayOptions);
        CAnalysisParameters* parameters = new CAreaUnderCurveAnalysisParameters;
        if (!withParameters) {
            delete parameters;
            parameters = new CAreaUnderCurveAnalysisParameters;
            parameters->SetType(99);   // stored under another kind
        }
        Build({}, analysis, parameters);
    }
    CAnalysisAreaUnderCurveGrid* Area() const { return dynamic_cast<CAnalysisAreaUnderCurveGrid*>(Grid()); }
};

TEST_F(AreaUnderCurveGridTest, OnlyAValidAreaAboveZeroIsShown)
{
    BuildArea(true);
    ASSERT_NE(Area(), nullptr);
    const CString invalid(units.GetInvalidValueText().c_str());
    CAreaUnderCurveResult result;
    result.SetValid(1);
    result.SetArea(0.0);
    EXPECT_EQ(Area()->FormatAreaCell(&result), invalid);
    result.SetArea(12.5);
    EXPECT_NE(Area()->FormatAreaCell(&result), invalid);
    result.SetValid(0);
    EXPECT_EQ(Area()->FormatAreaCell(&result), invalid);
    EXPECT_EQ(Area()->FormatAreaCell(nullptr), invalid);
    EXPECT_EQ(Grid()->GetRowCount(), 6);
}

TEST_F(AreaUnderCurveGridTest, WithoutTheRecipesParametersTheGridStaysEmpty)
{
    BuildArea(false);
    ASSERT_NE(Area(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 0);
}

} // namespace analysis_area_under_curve_grid_test
