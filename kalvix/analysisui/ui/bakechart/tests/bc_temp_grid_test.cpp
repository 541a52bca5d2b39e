// The bake chart point grid: iso-cure temperatures and cure-window corners
// shown in the user's unit and stored back in Celsius, rows added, deleted
// and moved, and the placeholder row of an empty list.
#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace bc_temp_grid_test {

// Drives the point grid directly against two parameter objects, one with a flat list of set points
// and one with a list of cure windows. FillGrid turns the source chosen by m_bCureWindowMode into
// rows, the row operations act on the current row, and StorePoints writes the rows back. Until
// StorePoints runs the source keeps its old content, unless m_bLiveUpdate is set. Row 0 holds the
// headings and column 0 the row numbers, so point i of a source is found in row i + 1.
class BCTempGridTest : public ::testing::Test
{
protected:
    BCTempGridTest() : texts({{33543, "None"}, {33920, "Level (%s)"}, {33649, "Time (%1)"}})
    {
        grid.Initialize();
        grid.resize(300, 300);
        grid.m_pUnitsFormatter = &units;
        grid.m_pTemperatureList = &calculation;
        grid.m_pCureWindowSource = &parameters;
        // Both sources start empty, so the counts in the tests do not depend on what a new
        // parameters object contains.
        calculation.RemoveAllSetPoints();
        parameters.RemoveAllCureWindows();
    }
    std::vector<double> Stored() const
    {
        std::vector<double> values;
        for (int i = 0; i < calculation.GetSetPointCount(); ++i)
            values.push_back(calculation.GetSetPoint(i).GetCelsius());
        return values;
    }
    double Shown(int row) const
    {
        int error = 0;
        // Column 1 holds the time in cure window mode, which pushes the temperature to column 2.
        // The error code is dropped, so a cell without a number is noticed only through the value
        // compared.
        return const_cast<CBCTempGrid&>(grid).GetCellDoubleValue(row, grid.m_bCureWindowMode ? 2 : 1, error);
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (int row = 1; row <= grid.GetRowCount(); ++row)
            numbers.push_back(std::atoi(grid.GetCellCStringValue(row, 0).GetString()));
        return numbers;
    }

    CScopedStringTable texts;
    // Members are built in the order they are declared: the application must exist and
    // GXInitialize must have run before the grid, a widget, is constructed.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); GXInitialize(); } } appFirst;
    CUnitsFormatter units;
    CBakeChartCalculationParameters calculation;
    CBakeChartAnalysisParameters parameters;
    // Declared last and so destroyed first, while the formatter and the parameters it points to
    // still exist.
    CBCTempGrid grid;
};

TEST_F(BCTempGridTest, FahrenheitShowsConvertedAndStoresBackEqual)
{
    units.SetTemperatureUnit(1);
    for (double t : {40.0, 60.0, 80.0, 100.0})
        calculation.AddSetPoint(CDegreesC(t, kUnitCelsius));
    grid.FillGrid();
    ASSERT_EQ(grid.GetRowCount(), 4u);
    // 40 C is 40 * 1.8 + 32 = 104 F, and each step of 20 C adds 36 F.
    EXPECT_EQ(std::vector<double>({Shown(1), Shown(2), Shown(3), Shown(4)}),
              std::vector<double>({104.0, 140.0, 176.0, 212.0}));
    EXPECT_EQ(grid.GetCellCStringValue(0, 1).str(), "Level (" + units.GetTemperatureUnitText() + ")");
    grid.StorePoints();
    const std::vector<double> stored = Stored();
    ASSERT_EQ(stored.size(), 4u);
    // Compared with a tolerance, because the values went to Fahrenheit and back and may differ in
    // the last digits.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(stored[i], 40.0 + 20.0 * static_cast<double>(i), 1e-9);
}

TEST_F(BCTempGridTest, DeletingRenumbersAndTheLastRowLeavesThePlaceholder)
{
    for (double t : {10.0, 20.0, 30.0, 40.0})
        calculation.AddSetPoint(CDegreesC(t, kUnitCelsius));
    grid.FillGrid();
    grid.SetCurrentCell(2, 1);
    ASSERT_TRUE(grid.DeletePoint());
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(std::vector<double>({Shown(1), Shown(2), Shown(3)}), std::vector<double>({10.0, 30.0, 40.0}));
    // The rows move up after each deletion, so row 1 is a real point in all three passes.
    for (int i = 0; i < 3; ++i) {
        grid.SetCurrentCell(1, 1);
        ASSERT_TRUE(grid.DeletePoint());
    }
    EXPECT_TRUE(grid.IsPlaceholderShown());
    // The placeholder counts as a row: a row count of 1 can mean one point or none, and only
    // IsPlaceholderShown tells them apart.
    EXPECT_EQ(grid.GetRowCount(), 1u);
    EXPECT_EQ(grid.GetCellCStringValue(1, 0).str(), "None");
    // Nothing more to delete; storing empties the source.
    EXPECT_FALSE(grid.DeletePoint());
    grid.StorePoints();
    EXPECT_TRUE(Stored().empty());
    // Inserting on the placeholder makes row 1.
    ASSERT_TRUE(grid.InsertPoint());
    EXPECT_FALSE(grid.IsPlaceholderShown());
    EXPECT_EQ(grid.GetRowCount(), 1u);
}

// A click on a row's number chooses the point the buttons act on, not the
// cell last edited, and the point so chosen moves on with its row.
TEST_F(BCTempGridTest, AClickOnARowsNumberChoosesThePointToDelete)
{
    for (double t : {10.0, 20.0, 30.0, 40.0, 50.0})
        calculation.AddSetPoint(CDegreesC(t, kUnitCelsius));
    grid.FillGrid();
    grid.show();
    // The last cell typed into is row 4's.
    grid.SetCurrentCell(4, 1);
    const CPoint number5 = grid.CalcRectFromRowCol(5, 0).CenterPoint();
    grid.OnGridLButtonDown(MK_LBUTTON, number5);
    grid.OnGridLButtonUp(0, number5);
    // The current cell is still in row 4. Had it decided, 40 would be gone and 50 left.
    ASSERT_TRUE(grid.DeletePoint());
    EXPECT_EQ(std::vector<double>({Shown(1), Shown(2), Shown(3), Shown(4)}),
              std::vector<double>({10.0, 20.0, 30.0, 40.0}));
    // A point chosen by its number moves down and on with its row.
    const CPoint number2 = grid.CalcRectFromRowCol(2, 0).CenterPoint();
    grid.OnGridLButtonDown(MK_LBUTTON, number2);
    grid.OnGridLButtonUp(0, number2);
    ASSERT_TRUE(grid.MovePointDown());
    // No click comes in between, so this works only if the choice follows the row: 10 20 30 40
    // becomes 10 30 20 40, then 10 30 40 20.
    ASSERT_TRUE(grid.MovePointDown());
    EXPECT_EQ(std::vector<double>({Shown(1), Shown(2), Shown(3), Shown(4)}),
              std::vector<double>({10.0, 30.0, 40.0, 20.0}));
}

TEST_F(BCTempGridTest, RowsMoveWithinTheListOnly)
{
    for (double t : {10.0, 20.0, 30.0})
        calculation.AddSetPoint(CDegreesC(t, kUnitCelsius));
    grid.FillGrid();
    grid.SetCurrentCell(1, 1);
    EXPECT_FALSE(grid.MovePointUp());
    ASSERT_TRUE(grid.MovePointDown());
    EXPECT_EQ(std::vector<double>({Shown(1), Shown(2), Shown(3)}), std::vector<double>({20.0, 10.0, 30.0}));
    grid.SetCurrentCell(3, 1);
    EXPECT_FALSE(grid.MovePointDown());
    ASSERT_TRUE(grid.MovePointUp());
    EXPECT_EQ(std::vector<double>({Shown(1), Shown(2), Shown(3)}), std::vector<double>({20.0, 30.0, 10.0}));
    // Live update writes every change back at once.
    grid.m_bLiveUpdate = TRUE;
    grid.AddPoint();
    // StorePoints is not called here. The new row goes to the end, although the last move was in
    // the middle of the list, and starts at 0.
    EXPECT_EQ(Stored(), (std::vector<double>{20.0, 30.0, 10.0, 0.0}));
}

TEST_F(BCTempGridTest, CureWindowModeEditsTheFirstWindowAndMakesOneWhenMissing)
{
    grid.m_bCureWindowMode = TRUE;
    grid.FillGrid();
    ASSERT_EQ(parameters.GetCureWindowCount(), 1);
    EXPECT_TRUE(grid.IsPlaceholderShown());
    grid.AddPoint();
    // The time is given in milliseconds: 600000 is 10 minutes.
    grid.SetCellValue(1, 1, 600000LL, 0LL, 0LL);
    grid.SetCellValue(1, 2, 150.0);
    grid.m_bLiveUpdate = TRUE;
    grid.StorePoints();
    ASSERT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 1);
    grid.SetCellValue(1, 2, 160.0);
    // Row 1 is written to point 0 of the window, replacing the 150 stored before.
    grid.OnPointChanged(1);
    const CTimeMeasurementPair point = parameters.GetCureWindow(0)->GetPoint(0);
    EXPECT_EQ(point.GetTime().GetMilliseconds(), 600000);
    EXPECT_DOUBLE_EQ(point.GetValue(), 160.0);
    // A row past the end changes nothing.
    grid.OnPointChanged(5);
    EXPECT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 1);
}

} // namespace bc_temp_grid_test
