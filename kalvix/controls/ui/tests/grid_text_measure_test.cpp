/*
 * Exercises the width functions for a grid's column and single cell, and the mapping of time
 * formats to grid time types. The fixture gives the width tests a fresh grid of 6 rows and 2
 * columns. They compare measured widths with one another, and with 0 for nothing to measure, so no
 * pixel count ties them to one font. The mapping test uses no grid.
 */
#include "kalvix/controls/ui/grids/grid_text_measure.h"

#include "grid/grid.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace grid_text_measure_test {

class GridTextMeasureTest : public ::testing::Test
{
protected:
    GridTextMeasureTest()
    {
        grid.Initialize();
        grid.SetRowCount(6);
        grid.SetColCount(2);
    }
    QApplication& app = kalvix::ui::test::App();   // before the grid
    CGXGrid grid;
};

TEST_F(GridTextMeasureTest, MeasuresTheWidestShownText)
{
    EXPECT_EQ(CalcGridColumnTextWidth(&grid, 1), 0);
    grid.SetCellValue(2, 1, "a much longer text than the others");
    grid.HideRows(2, 2);
    EXPECT_EQ(CalcGridColumnTextWidth(&grid, 1), 0);   // only in a hidden row
    grid.SetCellValue(3, 1, "short");
    const int normal = CalcGridColumnTextWidth(&grid, 1);
    EXPECT_GT(normal, 0);
    grid.SetCellTextFormatting(3, 1, 1);
    EXPECT_GT(CalcGridColumnTextWidth(&grid, 1), normal);   // the bold font
    // The last argument selects the font: FALSE gives the width measured before the cell was made
    // bold, TRUE a larger one.
    EXPECT_EQ(CalcGridCellTextWidth(&grid, 3, 1, FALSE), normal);
    EXPECT_GT(CalcGridCellTextWidth(&grid, 3, 1, TRUE), normal);
    EXPECT_EQ(CalcGridCellTextWidth(&grid, 4, 1, TRUE), 0);
    EXPECT_EQ(CalcGridColumnTextWidth(nullptr, 1), 0);
}

TEST_F(GridTextMeasureTest, MeasuresEveryRowPastAListCell)
{
    CGXStyle list;
    list.SetControl(50207).SetChoiceList("one\r\ntwo\nthree");
    grid.SetStyleRange(CGXRange(1, 1), list);
    const int choices = CalcGridColumnTextWidth(&grid, 1);
    EXPECT_EQ(choices, CalcGridColumnTextWidth(&grid, 1));
    EXPECT_GT(choices, 0);
    grid.SetCellValue(5, 1, "a text far wider than any of the choices");
    EXPECT_GT(CalcGridColumnTextWidth(&grid, 1), choices);
}

TEST(GridTimeType, KeepsOneToFiveOnly)
{
    // The index is the format plus one, so format -1 reads entry 0 and format 6 reads entry 7,
    // both outside the kept range and expected as 0.
    const int expected[] = {0, 0, 1, 2, 3, 4, 5, 0};   // formats -1 to 6
    for (int format = -1; format <= 6; ++format)
        EXPECT_EQ(TimeFormatToGridTimeType(format), expected[format + 1]) << format;
}

} // namespace grid_text_measure_test
