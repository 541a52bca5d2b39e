// The target points grid: targets shown in the user's unit with their
// symbol, an unknown symbol shown as none, rows deleted and renumbered, and
// the memos stored back with their own copy of the symbol picture.
#include "kalvix/analysisui/ui/bakechart/bc_target_points_grid.h"

#include "kalvix/controls/ui/tests/grid_heading_checks.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace bc_target_points_grid_test {

// Every symbol a 2 x 2 picture whose red channel tells its id apart.
QRgb SymbolColour(UINT id)
{
    return qRgb(static_cast<int>(id % 256), 10, 20);
}

class BCTargetPointsGridTest : public ::testing::Test
{
protected:
    BCTargetPointsGridTest()
        : texts({{33543, "None"}}),
          bitmaps([](UINT id, QImage& image) {
              if (id == 24145)   // the last of the list is not shipped
                  return false;
              image = QImage(2, 2, QImage::Format_RGB32);
              image.fill(SymbolColour(id));
              return true;
          })
    {
        grid.Initialize();
        grid.resize(400, 300);
        grid.m_pUnitsFormatter = &units;
        grid.m_pParameters = &parameters;
    }
    void AddTarget(double minutes, double celsius, int symbol, const char* text)
    {
        CMemo memo;
        memo.SetEndPoint(CMilliseconds(static_cast<long long>(minutes * 60000)), celsius);
        memo.m_nSymbolIndex = symbol;
        memo.SetText(text);
        parameters.AddTargetPointMemo(memo);
    }

    CScopedStringTable texts;
    kalvix::ui::CScopedBitmapSource bitmaps;
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); GXInitialize(); } } appFirst;
    CUnitsFormatter units;
    CBakeChartAnalysisParameters parameters;
    CBCTargetPointsGrid grid;
};

TEST_F(BCTargetPointsGridTest, TargetsShowConvertedWithTheirSymbolAndStoreBack)
{
    units.SetTemperatureUnit(1);
    AddTarget(10, 100, 2, "first");
    AddTarget(20, 150, 30, "unknown symbol");
    AddTarget(30, 200, 0, "third");
    grid.FillGrid();
    // Every symbol of the list, behind "none": one missing from the pictures
    // shipped is drawn by the program.
    EXPECT_EQ(grid.GetSymbolIds().size(), 21u);
    EXPECT_EQ(grid.GetNumberOfBitmapDropDownItems(), 21);
    ASSERT_EQ(grid.GetRowCount(), 3u);
    int error = 0;
    EXPECT_DOUBLE_EQ(grid.GetCellDoubleValue(1, 2, error), 212.0);
    EXPECT_EQ(grid.GetBitmapDropDownCurSel(1, 3), 2);
    EXPECT_EQ(grid.GetBitmapDropDownCurSel(2, 3), 0) << "a symbol past the list shows none";
    EXPECT_EQ(grid.GetCellCStringValue(3, 4).str(), "third");
    // Without layout texts in the language pack the columns keep their own
    // widths (they were 0 wide, the grid a sliver on the wizard's page).
    for (int col = 0; col <= 4; ++col)
        EXPECT_GT(grid.GetColWidth(static_cast<ROWCOL>(col)), 20) << col;
    EXPECT_GT(grid.width(), 300);

    grid.StoreTargets();
    ASSERT_EQ(parameters.GetTargetPointMemoCount(), 3);
    const CMemo* first = parameters.GetTargetPointMemo(0);
    CMilliseconds time;
    double celsius = 0;
    first->GetEndPoint(time, celsius);
    EXPECT_EQ(time.GetMilliseconds(), 600000);
    EXPECT_NEAR(celsius, 100.0, 1e-9);
    EXPECT_EQ(first->GetMemoType(), 2);
    EXPECT_EQ(first->m_nSymbolIndex, 2);
    QImage picture;
    ASSERT_TRUE(DibToImage(first->m_pSymbol, picture));
    EXPECT_EQ(picture.pixel(0, 0), SymbolColour(24124));
    EXPECT_EQ(parameters.GetTargetPointMemo(1)->m_nSymbolIndex, 0);
    EXPECT_EQ(parameters.GetTargetPointMemo(1)->m_pSymbol, nullptr);
}

// The stock headings at the stock widths, made for another font: a heading
// wider than its column wraps onto the lines its row holds, each word whole.
TEST_F(BCTargetPointsGridTest, TheHeadingsWrapWithTheirWordsWhole)
{
    CScopedStringTable stock({{33543, "None"}, {33649, "Period (%1)"}, {33920, "Level (%s)"}, {33930, "Text"},
                              {33932, "Symbol"}, {33127, "ss.ss"}, {33171, "C"}});
    units.SetTimeUnit(1);
    AddTarget(10, 100, 2, "first");
    grid.FillGrid();
    kalvix::ui::test::ExpectHeadingsWrapWithWordsWhole(grid, 1, 4);
}

TEST_F(BCTargetPointsGridTest, DeletingRenumbersAndTheLastLeavesThePlaceholder)
{
    for (int i = 0; i < 4; ++i)
        AddTarget(i, 100 + i, 0, "");
    grid.FillGrid();
    grid.SetCurrentCell(2, 1);
    ASSERT_TRUE(grid.DeleteTarget());
    ASSERT_EQ(grid.GetRowCount(), 3u);
    for (DWORD row = 1; row <= 3; ++row)
        EXPECT_EQ(grid.GetCellCStringValue(row, 0).str(), std::to_string(row));
    int error = 0;
    EXPECT_DOUBLE_EQ(grid.GetCellDoubleValue(2, 2, error), 102.0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(grid.DeleteTarget());
    EXPECT_TRUE(grid.IsPlaceholderShown());
    EXPECT_FALSE(grid.DeleteTarget());
    grid.StoreTargets();
    EXPECT_EQ(parameters.GetTargetPointMemoCount(), 0);
    grid.AddTarget();
    EXPECT_FALSE(grid.IsPlaceholderShown());
    grid.StoreTargets();
    EXPECT_EQ(parameters.GetTargetPointMemoCount(), 1);
}

} // namespace bc_target_points_grid_test
