// The maximum/minimum grid over the fixture run: its four layouts in both
// probe orders, the values and their failed marks, the show switches and the
// spread between the probes.
#include "kalvix/analysisui/ui/result_grids/analysis_maximum_minimum_grid.h"

#include "grid/range_cells.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace analysis_maximum_minimum_grid_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

class MaximumMinimumGridTest : public CResultGridTest
{
protected:
    // calculation: 1 whole run, 0 per zone, 2 per zone range (two ranges).
    void BuildMaxMin(const SRunShape& shape, int calculation, int orientation)
    {
        auto* analysis = new CMaximumMinimumAnalysis;
        analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        analysis->GetDisplayOptions()->SetGridOrientation(orientation);
        auto* parameters = new CMaximumMinimumAnalysisParameters;
        parameters->m_dNominal = 200.0;
        CZoneCalculation zones;
        zones.SetCalculationType(calculation);
        if (calculation == 2) {
            zones.ClearRanges();
            zones.AddRange(0, 1);
            zones.AddRange(2, 2);
        }
        parameters->GetZoneCalculation() = zones;
        Build(shape, analysis, parameters);
    }
    CAnalysisMaximumMinimumGrid* MaxMin() const { return dynamic_cast<CAnalysisMaximumMinimumGrid*>(Grid()); }
    CMaximumMinimumAnalysisResults* Results() const
    {
        return dynamic_cast<CMaximumMinimumAnalysisResults*>(Analysis()->GetResults());
    }
    std::string Utf8(int row, int col) const { return kalvix::ui::ToQString(Text(Grid(), row, col)).toStdString(); }
    bool IsBold(int row, int col) const
    {
        return Grid()->LookupStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)).GetFont().GetBold() != 0;
    }
    COLORREF Background(int row, int col) const
    {
        COLORREF colour = 0;
        Grid()->GetCellBackgroundColor(static_cast<DWORD>(row), static_cast<DWORD>(col), colour);
        return colour;
    }
};

// Grid kind × orientation × probe order × zone calculation, with an alarm
// on the first probe's maximum.
TEST_F(MaximumMinimumGridTest, EveryLayoutPlacesHeadersValuesSeparatorsAndFailedMarks)
{
    struct Case {
        const char* name;
        int calculation;
        int orientation;
        int probeOrder;
        // Where the first probe's maximum, its time and the second probe's
        // maximum of the first block are, and the header of the maximum.
        int maxRow, maxCol, timeRow, timeCol, secondRow, secondCol, headerRow, headerCol;
        const char* header;
        int rows, cols;
        size_t separators;
    };
    // 6 base temperature probes and an overlay of 2: 8 probe lines and one
    // separator by run; by number 6 groups and 5 separators.
    const Case cases[] = {
        {"whole run, rows, by run", 1, 1, 1, 1, 1, 1, 2, 2, 1, 0, 1, "Maximum\n(°C)", 9, 8, 1},
        {"whole run, columns, by run", 1, 0, 1, 1, 1, 2, 1, 1, 2, 1, 0, "Max\n(°C)", 8, 9, 1},
        {"whole run, rows, by number", 1, 1, 0, 1, 1, 1, 2, 4, 1, 0, 1, "Maximum\n(°C)", 13, 8, 5},
        {"zones, rows, by run", 0, 1, 1, 2, 1, 2, 2, 3, 1, 1, 1, "Maximum\n(°C)", 10, 35, 1},
        {"zones, columns, by run", 0, 0, 1, 2, 1, 3, 1, 2, 2, 2, 0, "Max\n(°C)", 36, 9, 1},
        {"zone ranges, rows, by number", 2, 1, 0, 2, 1, 2, 2, 5, 1, 1, 1, "Maximum\n(°C)", 14, 17, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildMaxMin({.overlays = {2}, .probeOrder = c.probeOrder}, c.calculation, c.orientation);
        ASSERT_NE(MaxMin(), nullptr);
        CMaximumMinimumResult* first = Results()->GetResult(0, 0);
        ASSERT_NE(first, nullptr);
        first->AddAlarmFlags(1);
        Item()->RebuildGrid();
        EXPECT_EQ(Grid()->GetRowCount(), c.rows);
        EXPECT_EQ(Grid()->GetColCount(), c.cols);
        EXPECT_EQ(Grid()->GetSeparators().size(), c.separators);
        EXPECT_EQ(Utf8(c.headerRow, c.headerCol), c.header);
        EXPECT_EQ(Text(Grid(), c.maxRow, c.maxCol), CString(units.FormatTemperature(first->GetMaximum(), true).c_str()));
        EXPECT_TRUE(IsBold(c.maxRow, c.maxCol));
        EXPECT_EQ(Background(c.maxRow, c.maxCol), view.GetViewOptions()->GetFailColour());
        EXPECT_FALSE(IsBold(c.timeRow, c.timeCol));   // times never fail
        EXPECT_FALSE(Text(Grid(), c.timeRow, c.timeCol).IsEmpty());
        const CMaximumMinimumResult* second = Results()->GetResult(1, 0);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(Text(Grid(), c.secondRow, c.secondCol),
                  CString(units.FormatTemperature(second->GetMaximum(), true).c_str()));
        EXPECT_FALSE(IsBold(c.secondRow, c.secondCol));
    }
}

// A failed value is read on its red cell: the result cells take no input,
// yet their text is drawn in the text colour (black), not the grey of a
// control that is switched off; a value that passed reads black on white.
TEST_F(MaximumMinimumGridTest, AFailedValueReadsBlackOnItsRedCell)
{
    BuildMaxMin({}, 1, 1);
    CMaximumMinimumResult* first = Results()->GetResult(0, 0);
    ASSERT_NE(first, nullptr);
    first->AddAlarmFlags(1);
    Item()->RebuildGrid();
    ASSERT_EQ(Background(1, 1), view.GetViewOptions()->GetFailColour());
    EXPECT_FALSE(Grid()->IsCellEnabled(1, 1)) << "a result cannot be edited";
    Grid()->show();
    const QImage image = Grid()->RenderToImage();
    for (const int row : {1, 2}) {
        SCOPED_TRACE(row);
        const CRect cell = Grid()->CalcRectFromRowCol(static_cast<ROWCOL>(row), 1);
        ASSERT_FALSE(Text(Grid(), row, 1).IsEmpty());
        ASSERT_LE(cell.right, image.width());
        // The darkest red, green and blue of the cell's inside: the text's.
        int red = 255, green = 255, blue = 255;
        for (int y = cell.top + 2; y < cell.bottom - 2; ++y)
            for (int x = cell.left + 2; x < cell.right - 2; ++x) {
                const QRgb pixel = image.pixel(x, y);
                red = std::min(red, qRed(pixel));
                green = std::min(green, qGreen(pixel));
                blue = std::min(blue, qBlue(pixel));
            }
        EXPECT_LT(red, 60) << "text drawn black, not grey";
        EXPECT_LT(green, 60);
        EXPECT_LT(blue, 60);
    }
}

TEST_F(MaximumMinimumGridTest, ZoneBlocksAreLabelledAndRangesRunFromTheirFirstToTheirLastZone)
{
    BuildMaxMin({}, 2, 1);
    ASSERT_NE(MaxMin(), nullptr);
    EXPECT_EQ(Grid()->GetColCount(), 17);   // two blocks of eight and a spacer
    // Heated zones 1-2 and 3 of the oven.
    EXPECT_EQ(Text(Grid(), 0, 1), CString("Z1-Z2"));
    EXPECT_EQ(Text(Grid(), 0, 10), CString("Z3"));
    EXPECT_EQ(Grid()->GetColWidth(9), 4);
}

TEST_F(MaximumMinimumGridTest, WithEveryValueOffTheMaximumIsShown)
{
    BuildMaxMin({}, 1, 1);
    auto* options = dynamic_cast<CMaximumMinimumAnalysisDisplayOptions*>(Analysis()->GetDisplayOptions());
    for (int s = 0; s < CMaximumMinimumAnalysisDisplayOptions::kSwitches; ++s)
        options->SetSwitch(s, 0);
    Item()->RebuildGrid();
    EXPECT_FALSE(Grid()->IsColHidden(1));
    for (int col = 2; col <= 8; ++col)
        EXPECT_TRUE(Grid()->IsColHidden(static_cast<ROWCOL>(col))) << col;
    // Two shown runs in probe-number order never show the spread.
    options->SetSwitch(CMaximumMinimumAnalysisDisplayOptions::kShowDeltaT, 1);
    BuildMaxMin({.overlays = {2}, .probeOrder = 0}, 1, 1);
    EXPECT_EQ(MaxMin()->IsValueShown(7), 0);
}

TEST_F(MaximumMinimumGridTest, TheSpreadIsARangeCellOnlyBetweenTwoProbesAndShownInTheUsersUnit)
{
    BuildMaxMin({}, 1, 1);
    Analysis()->SetFlags(Analysis()->GetFlags() | 0x40);   // the spread is calculated
    CMaximumMinimumOverallResult* overall = Results()->GetOverallResult(0);
    ASSERT_NE(overall, nullptr);
    overall->m_spreadHigh = {0};
    overall->m_spreadLow = {3};
    overall->SetSpread(10.0);
    units.SetTemperatureUnit(1);
    Item()->RebuildGrid();
    DWORD control = 0;
    ASSERT_TRUE(Grid()->GetControlID(1, 8, control));
    EXPECT_EQ(control, GX_IDS_CTRL_RANGE);
    const CString single = Grid()->LookupStyleRowCol(1, 8).GetUserAttribute(GX_UA_RANGE_MIN_VALUE);
    EXPECT_DOUBLE_EQ(std::atof(single), 18.0);   // 10 K as 18 °F, no offset
    CGXRange covered;
    ASSERT_TRUE(Grid()->GetCoveredCellsRowCol(1, 8, covered));
    EXPECT_EQ(covered.bottom, 6u);   // over the run's six probe lines

    overall->m_spreadLow = {0};   // highest and lowest on one probe
    Results()->AddWindowAlarmFlags(512, 0);
    Item()->RebuildGrid();
    EXPECT_NE(Grid()->LookupStyleRowCol(1, 8).GetControl(), GX_IDS_CTRL_RANGE);
    EXPECT_TRUE(IsBold(1, 8));   // still styled by the spread alarm
}

TEST_F(MaximumMinimumGridTest, ASwitchedOffProbeKeepsItsButtonAndAnEmptyShadedLine)
{
    BuildMaxMin({}, 1, 1);
    EXPECT_TRUE(Grid()->IsProbeButton(5, 0));
    EXPECT_TRUE(Text(Grid(), 5, 1).IsEmpty());
    EXPECT_FALSE(Text(Grid(), 4, 1).IsEmpty());
    // A refresh in place keeps the layout and the values.
    const CString before = Text(Grid(), 2, 1);
    EXPECT_EQ(Grid()->UpdateValues(), 1);
    EXPECT_EQ(Text(Grid(), 2, 1), before);
}

} // namespace analysis_maximum_minimum_grid_test
