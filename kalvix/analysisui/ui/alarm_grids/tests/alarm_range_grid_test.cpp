// The rise/fall range grid: temperatures kept in order, units, the
// placeholder and the display flags.
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/tests/alarm_grid_fixture.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"

namespace alarm_range_grid_test {

using kalvix::alarm_grids::test::AlarmGridFixture;
using kalvix::alarm_grids::test::Text;

// Fills the range grid from rise/fall parameters, types into its cells and checks the order of the
// two temperatures, the unit conversion and the display flags. AddRange puts a range into the
// parameters; Fill then connects the grid to the formatter, the parameters and the display
// options, and StoreRanges writes ranges and flags back to those objects. Column 2 holds the lower
// and column 3 the upper temperature, unless the upper is shown first.
class RangeGridTest : public AlarmGridFixture
{
protected:
    RangeGridTest() { parameters.ClearRanges(); }
    void AddRange(double low, double high)
    {
        CRiseFallRange range;
        range.SetLow(low);
        range.SetHigh(high);
        parameters.AddRange(range);
    }
    void Fill()
    {
        grid.Initialize();
        grid.m_pUnitsFormatter = &formatter;
        grid.m_pRiseFallParameters = &parameters;
        grid.m_pDisplayOptions = &options;
        grid.FillGrid();
    }
    double Number(int row, int col)
    {
        int error = 0;
        return grid.GetCellDoubleValue(row, col, error);
    }

    CRiseFallAnalysisParameters parameters;
    CRiseFallAnalysisDisplayOptions options;
    CRangeGrid grid;
};

TEST_F(RangeGridTest, TheLowerTemperatureStaysBelowTheUpper)
{
    struct Case
    {
        double lower, upper;
        int typedCol;
        double typed;
        double expectLower, expectUpper;
    };
    // A typedCol of 0 types nothing: the fill alone lifts an upper equal to the lower by 1. A
    // typed value pushes the other one away by 1, so a lower of 250 moves the upper from 200 to
    // 251. At the top the typed value gives way instead: 2000 as the lower becomes 1999 with the
    // upper at 2000.
    const Case cases[] = {
        {100, 100, 0, 0, 100, 101},
        {150, 200, 2, 250, 250, 251},
        {150, 200, 2, 2000, 1999, 2000},
        {20, 50, 3, 10, 9, 10},
        {20, 50, 3, 30, 20, 30},
    };
    for (const Case& c : cases) {
        parameters.ClearRanges();
        AddRange(c.lower, c.upper);
        Fill();
        if (c.typedCol) {
            grid.SetCellValue(1, c.typedCol, c.typed);
            grid.OnCellStored(1, c.typedCol);
        }
        EXPECT_DOUBLE_EQ(Number(1, 2), c.expectLower) << c.typed;
        EXPECT_DOUBLE_EQ(Number(1, 3), c.expectUpper) << c.typed;
    }
}

TEST_F(RangeGridTest, FahrenheitShowsAndStoresBackCelsius)
{
    Fahrenheit();
    AddRange(20.0, 50.0);
    // Set before the fill, this swaps the columns: 50 * 1.8 + 32 = 122 stands in column 2 and 20 *
    // 1.8 + 32 = 68 in column 3. The store has to swap them back, or low and high would change
    // places.
    grid.m_bUpperFirst = 1;
    Fill();
    EXPECT_DOUBLE_EQ(Number(1, 2), 122.0);
    EXPECT_DOUBLE_EQ(Number(1, 3), 68.0);
    EXPECT_EQ(std::string(grid.GetValueRowCol(0, 2).GetString()),
              std::string(AlarmGridFormat1(33682, formatter.GetTemperatureUnitText().c_str()).GetString()));
    grid.StoreRanges();
    ASSERT_EQ(parameters.GetRangeCount(), 1);
    EXPECT_NEAR(parameters.GetRange(0)->GetLow(), 20.0, 1e-9);
    EXPECT_NEAR(parameters.GetRange(0)->GetHigh(), 50.0, 1e-9);
}

TEST_F(RangeGridTest, DeletingTheOnlyRangeShowsThePlaceholder)
{
    AddRange(20.0, 50.0);
    Fill();
    grid.SetCurrentCell(1, 2);
    EXPECT_EQ(grid.DeleteCurrentRange(), 1);
    EXPECT_TRUE(grid.m_bPlaceholderShown);
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 0).GetString()), Text(33694));
    // The placeholder row is not a range: a second delete returns 0 and a store writes nothing.
    // The row added afterwards takes its place, so the next store finds one range.
    EXPECT_EQ(grid.DeleteCurrentRange(), 0);
    grid.StoreRanges();
    EXPECT_EQ(parameters.GetRangeCount(), 0);
    grid.AddRangeRow();
    grid.SetCellValue(1, 1, "Ramp");
    grid.StoreRanges();
    ASSERT_EQ(parameters.GetRangeCount(), 1);
    EXPECT_EQ(parameters.GetRange(0)->GetName(), CString("Ramp"));
}

TEST_F(RangeGridTest, ARightClickOnAFlagTogglesTheShownFlags)
{
    AddRange(20.0, 50.0);
    grid.m_bShowDisplayColumns = 1;
    Fill();
    for (int col = 4; col <= 10; ++col)
        EXPECT_TRUE(grid.IsChecked(1, col)) << col;
    grid.OnCheckBoxRightClick(1, 5);   // others checked: only this one stays
    for (int col : {4, 5, 7, 8, 10})
        EXPECT_EQ(grid.IsChecked(1, col) != FALSE, col == 5) << col;
    EXPECT_TRUE(grid.IsChecked(1, 6));   // hidden columns never change
    grid.OnCheckBoxRightClick(1, 5);   // the only checked one: all shown again
    for (int col : {4, 5, 7, 8, 10})
        EXPECT_TRUE(grid.IsChecked(1, col)) << col;
    // A flag's index in m_show is its column minus 4. After this click column 8 is the one left
    // checked among the shown flags, so m_show[4] is 1 and m_show[0], for column 4, is 0.
    grid.OnCheckBoxRightClick(1, 8);
    grid.StoreRanges();
    ASSERT_EQ(options.GetRangeDisplayCount(), 1);
    EXPECT_EQ(options.GetRangeDisplayOptions(0)->m_show[0], 0);
    EXPECT_EQ(options.GetRangeDisplayOptions(0)->m_show[4], 1);
}

} // namespace alarm_range_grid_test
