/*
 * Drives the helpers for grid fonts, column widths, marker cells and chart borders through small
 * classes that record what they are told. The font settings source and the font override stay in
 * force between calls, so the steps of the font test depend on their order. The other tests
 * compare the recorded widths, calls and colours with the full expected result, so an extra or
 * missing call fails too.
 */
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/dc.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <map>
#include <string>

namespace grid_helpers_test {

namespace {

// Both a widget and a font target: its place in the widget tree supplies the parent's font, and
// the last font given is kept with the number of calls.
class FontGrid : public QWidget, public IGridFontTarget
{
public:
    using QWidget::QWidget;
    void SetGridFont(const LOGFONT& font) override
    {
        given = font;
        ++calls;
    }
    LOGFONT given{};
    int calls = 0;
};

class Layout : public IGridLayout
{
public:
    int GetColCount() const override { return columns; }
    int GetRowCount() const override { return 3; }
    // A column that was never given a width reads as 0.
    int GetColWidth(int c) const override { return widths.count(c) ? widths.at(c) : 0; }
    BOOL SetColWidth(int c, int w) override
    {
        // The column equal to refuseFrom is still accepted. The default of 100 lies beyond the
        // five columns, so nothing is refused unless a test lowers it.
        if (c > refuseFrom)
            return FALSE;
        widths[c] = w;
        return TRUE;
    }
    int GetRowHeight(int) const override { return 20; }
    BOOL SetRowHeight(int, int) override { return TRUE; }
    CString GetCellText(int, int) const override { return CString("text"); }
    int columns = 5;
    int refuseFrom = 100;
    std::map<int, int> widths;
};

// Puts the calls into one list, so that their order can be checked, and keeps the latest text and
// colour of each row.
struct MarkerGrid : IMarkerGrid {
    std::vector<std::string> calls;
    std::map<int, std::string> values;
    std::map<int, COLORREF> colours;
    void ApplyStyle(int, int, const SMarkerCellStyle& s) override
    {
        calls.push_back("style");
        EXPECT_EQ(s.control, 50208);
    }
    void SetCellValue(int r, int, const CString& t) override
    {
        calls.push_back("value");
        values[r] = t.GetString();
    }
    void SetMarkerMode(int, int, int mode) override { calls.push_back("mode" + std::to_string(mode)); }
    void SetMarkerColor(int r, int, COLORREF c) override
    {
        calls.push_back("colour");
        colours[r] = c;
    }
    void ShowMarker(int, int, BOOL s) override { calls.push_back(s ? "show" : "hide"); }
    void SetMarkerSize(int, int, int size) override { calls.push_back("size" + std::to_string(size)); }
};

} // namespace

TEST(GridHelpers, FontsFromTheOptionsAndOverrides)
{
    // The two ancestors have different faces and sizes, so the face the grid receives tells which
    // of them was asked.
    QWidget grandparent;
    QFont big("DejaVu Sans");
    big.setPixelSize(20);
    grandparent.setFont(big);
    QWidget parent(&grandparent);
    QFont small("DejaVu Serif");
    small.setPixelSize(10);
    parent.setFont(small);
    FontGrid grid(&parent);

    CScopedStringTable texts({{IDS_GRID_FACE_NAME, "DejaVu Sans Mono"}});
    SetGridFontSettingsSource({});
    EXPECT_EQ(ApplyOptionsGridFont(&grid, IDS_GRID_FACE_NAME, FALSE), 0) << "no options";
    int flag = 0;
    // Reads flag by reference, so the test switches the option on later without installing a new
    // source.
    SetGridFontSettingsSource([&](int& f, int& h) {
        f = flag;
        h = -11;
        return true;
    });
    EXPECT_EQ(ApplyOptionsGridFont(&grid, IDS_GRID_FACE_NAME, FALSE), 0);
    EXPECT_EQ(grid.calls, 0) << "flag 0 leaves the grid alone";
    flag = 1;
    EXPECT_EQ(ApplyOptionsGridFont(&grid, IDS_GRID_FACE_NAME, TRUE), 1);
    EXPECT_EQ(grid.given.lfHeight, -11);
    EXPECT_STREQ(grid.given.lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(ApplyOptionsGridFont(nullptr, IDS_GRID_FACE_NAME, TRUE), 0);

    SetGridFontOverride(238, CString("Override Face"));
    SetGridFont(&grid, -1, -12, FALSE);
    EXPECT_EQ(grid.given.lfCharSet, 238);
    EXPECT_STREQ(grid.given.lfFaceName, "Override Face");
    // An empty face ends the override, and the face comes from the parent again.
    SetGridFontOverride(1, CString());
    SetGridFont(&grid, -1, -12, FALSE);
    EXPECT_STREQ(grid.given.lfFaceName, "DejaVu Serif") << "the parent's face";
    // Takes out the lambda, which refers to the local flag and must not be called once this test
    // has returned.
    SetGridFontSettingsSource({});
}

TEST(GridHelpers, ColumnWidthsFromTheLanguage)
{
    // An empty entry still uses up its column and sets width 0, so 45 goes to column 3. The "x" is
    // no number, and column 4 is left alone.
    CScopedStringTable texts({{700, "30,80,,45,x"}});
    Layout grid;
    EXPECT_EQ(SetGridColumnWidthsFromResource(&grid, 700), 0);
    EXPECT_EQ(grid.widths, (std::map<int, int>{{0, 30}, {1, 80}, {2, 0}, {3, 45}})) << "stops at the bad entry";
    Layout refusing;
    // Columns 0 and 1 accept their widths and column 2 refuses, which leaves two entries.
    refusing.refuseFrom = 1;
    SetGridColumnWidthsFromResource(&refusing, 700);
    EXPECT_EQ(refusing.widths.size(), 2u);
    Layout none;
    SetGridColumnWidthsFromResource(&none, 701);
    EXPECT_TRUE(none.widths.empty());
}

TEST(GridHelpers, MarkerCellsAndChartBorder)
{
    SMarkerCellStyle style;
    // For the vertical value 4 means centre and 8 bottom; others such as 0 and 3 give top. For the
    // horizontal 1 is centre and 2 right, and an unknown 9 falls back to left.
    struct Case {
        int v, h, ev, eh;
    } cases[] = {{4, 0, DT_VCENTER, DT_LEFT}, {8, 1, DT_BOTTOM, DT_CENTER}, {0, 2, DT_TOP, DT_RIGHT}, {3, 9, DT_TOP, DT_LEFT}};
    for (const Case& c : cases) {
        // The same style object is used again for each case, so both alignments must be
        // overwritten and not merged with the last ones.
        InitGridCellStyle(style, c.v, c.h);
        EXPECT_EQ(style.verticalAlignment, c.ev);
        EXPECT_EQ(style.horizontalAlignment, c.eh);
        EXPECT_EQ(style.frame, 1);
        EXPECT_TRUE(style.hasControl && style.hasFrame && style.hasVertical && style.hasHorizontal);
    }
    MarkerGrid grid;
    SetGridCellMarker(style, &grid, CString("2"), TRUE, 3, 1);
    // The style comes first and the size last, after the marker is shown.
    EXPECT_EQ(grid.calls, (std::vector<std::string>{"style", "value", "mode1", "colour", "show", "size1"}));
    EXPECT_EQ(grid.colours[3], 0x0000FFu);
    SetZoneMarkerColour(&grid, FALSE, 3, 1);
    EXPECT_EQ(grid.colours[3], 0xFF0000u);

    // Flag i lands in row i + 1, so row 0 gets no text: flag 4, the third one set, writes "3" in
    // row 5.
    FillHeatedZoneNumbers(&grid, {false, true, false, true, true}, 1);
    EXPECT_EQ(grid.values, (std::map<int, std::string>{{1, ""}, {2, "1"}, {3, ""}, {4, "2"}, {5, "3"}}));

    struct Chart : IChartBorder {
        BOOL draw = FALSE;
        COLORREF colour = 0;
        void SetDrawBorder(BOOL d) override { draw = d; }
        void SetBorderColor(COLORREF c) override { colour = c; }
    } chart;
    SetGraphCustomBackground(&chart);
    EXPECT_TRUE(chart.draw);
    // As a COLORREF this is red 0xAC, green 0xA8 and blue 0x99.
    EXPECT_EQ(chart.colour, 0x99A8ACu);
    SetGraphCustomBackground(nullptr);
}

}  // namespace grid_helpers_test
