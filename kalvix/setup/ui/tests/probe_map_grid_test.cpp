// The probe map grid: rows, positions in the user's unit within the product,
// edits written to the entries and probe buttons switching probes.
#include "grid/probe_button.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "platform/gridkit/gx_control.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include "kalvix/prediction/board/entity.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <memory>
#include <tuple>
#include <vector>

namespace probe_map_grid_test {

namespace {

// The value SetLengthUnit takes for inches; the expected cell texts rest on 25.4 mm to the unit.
constexpr int kInch = 3;

// The grid's edit and click handlers, as the grid kit calls them.
class CTestProbeMapGrid : public CProbeMapGrid
{
public:
    using CProbeMapGrid::OnClickedButtonRowCol;
    using CProbeMapGrid::OnDataChange;
};

// The application comes before the fixture's windows.
struct SProbeMapGridApp
{
    // Base classes are constructed before the members of the derived class, so the application
    // exists when the fixture's grid member is made. A call in the fixture's constructor body
    // would come too late for that widget.
    SProbeMapGridApp() { kalvix::ui::test::App(); }
};

class ProbeMapGridTest : public ::testing::Test, private SProbeMapGridApp
{
protected:
    ProbeMapGridTest()
    {
        UseFamily(kFamilyOven);
        // The product measures 10 by 5 inches, which gives the upper limits of the positions: 254
        // mm for X and 127 mm for Y.
        product.SetLength(CMillimeters(254.0, 0));
        product.SetWidth(CMillimeters(127.0, 0));
    }
    void UseFamily(int family)
    {
        // The assignment deletes the former options, so the services must be pointed to the new
        // ones straight away or they would keep a dangling pointer.
        options = std::make_unique<CGlobalOptions>(family);
        app.options = options.get();
    }
    void AddEntries(int count)
    {
        // The probes lie one inch apart along X, at 25.4, 50.8 mm and so on, all half an inch
        // along Y. Probe numbers count from 1, entries from 0.
        for (int i = 0; i < count; ++i) {
            CProbeMapEntry entry;
            entry.SetProbeNumber(i + 1);
            entry.SetX(CMillimeters(25.4 * (i + 1), 0));
            entry.SetY(CMillimeters(12.7, 0));
            product.AddProbeMapEntry(entry);
        }
    }
    void Show()
    {
        // The formatter and the product have to be set before Rebuild, which makes no rows without
        // a formatter. The entries must be in the product by then too.
        grid.SetUnitsFormatter(&formatter);
        grid.SetProduct(&product);
        // The grid pointer is left out of the record; code, entry and flag are enough to tell the
        // calls apart.
        grid.SetCallback([this](int code, CProbeMapGrid*, int entry, int flag) {
            calls.emplace_back(code, entry, flag);
        });
        grid.InitializeGrid();
        grid.Rebuild();
    }

    CFakeAppServices app;
    std::unique_ptr<CGlobalOptions> options;
    // The grid is given pointers to the formatter and the product. Both are declared before it and
    // are therefore destroyed after it.
    CUnitsFormatter formatter;
    CProduct product;
    CTestProbeMapGrid grid;
    std::vector<std::tuple<int, int, int>> calls;
};

} // namespace

TEST_F(ProbeMapGridTest, InchPositionsShowOneDecimalWithinTheProduct)
{
    formatter.SetLengthUnit(kInch);
    AddEntries(2);
    Show();
    ASSERT_EQ(grid.GetRowCount(), 2u);
    EXPECT_EQ(grid.GetCellCStringValue(1, CProbeMapGrid::XColumn), CString("1.0"));
    EXPECT_EQ(grid.GetCellCStringValue(2, CProbeMapGrid::XColumn), CString("2.0"));
    EXPECT_EQ(grid.GetCellCStringValue(2, CProbeMapGrid::YColumn), CString("0.5"));
    // An edit in inches is stored in millimetres and reported as a change
    // of that entry.
    grid.SetCellValue(2, CProbeMapGrid::XColumn, "3.0");
    GX_DATACHANGE change;
    // SetCellValue changes just the cell, so the test calls the handler itself, as the grid kit
    // would after an edit. Row 2 is entry 1, and 3.0 inches become 3 * 25.4 = 76.2 mm.
    grid.OnDataChange(2, CProbeMapGrid::XColumn, &change);
    EXPECT_NEAR(product.GetProbeMapEntry(1)->GetX().GetMillimeters(), 76.2, 1e-6);
    grid.SetCellValue(1, CProbeMapGrid::LabelColumn, "Corner");
    grid.OnDataChange(1, CProbeMapGrid::LabelColumn, &change);
    EXPECT_EQ(product.GetProbeMapEntry(0)->GetLabel(), CString("Corner"));
    // An edit is reported with code 3, the entry (row minus 1) and flag 0.
    EXPECT_EQ(calls, (std::vector<std::tuple<int, int, int>>{{3, 1, 0}, {3, 0, 0}}));
    // The header row and the probe column are not the entries'.
    grid.OnDataChange(0, CProbeMapGrid::XColumn, &change);
    // Neither call may add to the two reports. Without the check on the row, row 0 would lead to
    // entry -1.
    grid.OnDataChange(1, CProbeMapGrid::ProbeColumn, &change);
    EXPECT_EQ(calls.size(), 2u);
}

// Each column is as wide as its widest text, so a long label is read whole.
TEST_F(ProbeMapGridTest, ALongLabelIsShownWhole)
{
    AddEntries(2);
    // The label is set before Show, because the column widths are worked out when the grid is
    // built.
    product.GetProbeMapEntry(1)->SetLabel("Under the third tray, left corner at the back");
    Show();
    EXPECT_GE(static_cast<int>(grid.GetColWidth(CProbeMapGrid::LabelColumn)),
              CalcGridCellTextWidth(&grid, 2, CProbeMapGrid::LabelColumn, FALSE));
}

TEST_F(ProbeMapGridTest, APositionIsLimitedToTheProductOrATurnedBoardsOutline)
{
    // Reads the upper limit from the cell's style attributes, where it is kept as text. The result
    // -1 means no limit is set and cannot be mistaken for a length.
    const auto maximum = [](const CProbeMapGrid& shown, DWORD column) {
        const CGXStyle style = shown.LookupStyleRowCol(1, column);
        for (const auto& [id, text] : style.GetUserAttributes())
            if (id == GX_UA_NUMBER_MAXIMUM)
                return std::stod(text.GetString());
        return -1.0;
    };
    AddEntries(1);
    Show();
    EXPECT_DOUBLE_EQ(maximum(grid, CProbeMapGrid::XColumn), 254.0);
    EXPECT_DOUBLE_EQ(maximum(grid, CProbeMapGrid::YColumn), 127.0);

    CNodedPcb board;
    ASSERT_EQ(ImportIdfIntoNodedPcb(&board, KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn", 4.0,
                                    0, 0, 0.0, 0),
              1);
    // The limits are read from row 1, so the board needs a probe for the grid to have that row.
    board.SetNodeModelEnabled(1);
    board.SetProbeCount(1, 1);
    const CBoardOutline* outline = board.GetPcb()->GetBoardOutline();
    ASSERT_NE(outline, nullptr);
    const double across = outline->GetMaxX() - outline->GetMinX();
    const double along = outline->GetMaxY() - outline->GetMinY();
    // On a square board a turn would not alter the limits and the test would show nothing.
    ASSERT_NE(across, along);
    CProbeMapGrid boardGrid;
    boardGrid.SetUnitsFormatter(&formatter);
    boardGrid.SetProduct(&board);
    boardGrid.InitializeGrid();
    // Orientations 1 and 3 are quarter turns and swap the sides, 0 and 2 leave them. The limits
    // are part of the cells' styles, so the grid is rebuilt after each turn.
    for (int orientation : {0, 1, 2, 3}) {
        board.GetPcb()->SetOrientation(orientation);
        boardGrid.Rebuild();
        const bool turned = orientation % 2 == 1;
        EXPECT_NEAR(maximum(boardGrid, CProbeMapGrid::XColumn), turned ? along : across, 1e-9) << orientation;
        EXPECT_NEAR(maximum(boardGrid, CProbeMapGrid::YColumn), turned ? across : along, 1e-9) << orientation;
    }
}

TEST_F(ProbeMapGridTest, AReflowProductOfTypeOneShowsThreeRows)
{
    struct Case {
        int family;
        int productType;
        int visible;
    };
    const Case cases[] = {{kFamilyReflow, 1, 3}, {kFamilyReflow, 0, 6}, {kFamilyOven, 1, 6}};
    for (const Case& c : cases) {
        // Family and product type are combined into one number, so that a failure names its case.
        SCOPED_TRACE(c.family * 10 + c.productType);
        UseFamily(c.family);
        CProduct reflow;
        reflow.SetProductType(c.productType);
        for (int i = 0; i < 6; ++i)
            reflow.AddProbeMapEntry(CProbeMapEntry());
        CProbeMapGrid g;
        g.SetUnitsFormatter(&formatter);
        g.SetProduct(&reflow);
        g.InitializeGrid();
        g.Rebuild();
        EXPECT_EQ(g.GetVisibleRowCount(), c.visible);
        // All six entries keep their rows; with three visible, rows 4 to 6 are there but hidden,
        // so row numbers still match the entries.
        EXPECT_EQ(g.GetRowCount(), 6u);
        for (ROWCOL row = 1; row <= 6; ++row)
            EXPECT_EQ(g.IsRowHidden(row) != FALSE, static_cast<int>(row) > c.visible) << row;
    }
}

TEST_F(ProbeMapGridTest, ProbeButtonsSwitchTheFirstIntervalBit)
{
    AddEntries(3);
    // The mode has to be set before the grid is built, because the build decides which cells
    // become buttons.
    grid.m_nProbeButtonMode = 1;
    Show();
    // Without buttons on every row the first row keeps a header cell.
    EXPECT_FALSE(grid.IsProbeButton(1, CProbeMapGrid::ProbeColumn));
    ASSERT_TRUE(grid.IsProbeButton(2, CProbeMapGrid::ProbeColumn));
    // The click handler takes the new state from the button, so the state is set first: off clears
    // bit 0 of the entry's mask, on sets it again.
    grid.SetProbeButtonState(2, CProbeMapGrid::ProbeColumn, GX_PROBE_OFF);
    grid.OnClickedButtonRowCol(2, CProbeMapGrid::ProbeColumn);
    EXPECT_FALSE(product.GetProbeMapEntry(1)->IsIntervalMaskBitSet(0));
    grid.SetProbeButtonState(2, CProbeMapGrid::ProbeColumn, GX_PROBE_ON);
    grid.OnClickedButtonRowCol(2, CProbeMapGrid::ProbeColumn);
    EXPECT_TRUE(product.GetProbeMapEntry(1)->IsIntervalMaskBitSet(0));
    // Row 1 has no button, so this click must be ignored. The two reports are those of row 2, with
    // flag 1 where a typed edit has 0.
    grid.OnClickedButtonRowCol(1, CProbeMapGrid::ProbeColumn);
    EXPECT_EQ(calls, (std::vector<std::tuple<int, int, int>>{{3, 1, 1}, {3, 1, 1}}));

    // Every row with a button: a probe switched off shows as off.
    grid.m_bAllRowsButtons = 1;
    product.GetProbeMapEntry(0)->SetIntervalMaskBit(0, 0);
    // Neither the switch for the buttons nor the entry's mask reaches the cells until the grid is
    // built again.
    grid.Rebuild();
    // Starts with the opposite of the expected state, so the check fails if the call leaves it
    // unwritten.
    GX_PROBE_STATE state = GX_PROBE_ON;
    ASSERT_TRUE(grid.GetProbeButtonState(1, CProbeMapGrid::ProbeColumn, state));
    EXPECT_EQ(state, GX_PROBE_OFF);
}

TEST_F(ProbeMapGridTest, NothingWithoutAFormatterAndEditingFollowsTheFlags)
{
    AddEntries(2);
    grid.SetProduct(&product);
    // A product alone is not enough: without a formatter the positions could not be shown, and the
    // grid stays without rows.
    grid.Rebuild();
    EXPECT_EQ(grid.GetRowCount(), 0u);
    Show();
    // The first flag is for the positions, the second for the labels. The last combination shows
    // that the positions need both: with the second off, they are locked as well.
    grid.EnableEditing(FALSE, TRUE);
    EXPECT_TRUE(grid.IsCellEnabled(1, CProbeMapGrid::LabelColumn));
    EXPECT_FALSE(grid.IsCellEnabled(1, CProbeMapGrid::XColumn));
    grid.EnableEditing(TRUE, TRUE);
    EXPECT_TRUE(grid.IsCellEnabled(2, CProbeMapGrid::YColumn));
    grid.EnableEditing(TRUE, FALSE);
    EXPECT_FALSE(grid.IsCellEnabled(2, CProbeMapGrid::LabelColumn));
    EXPECT_FALSE(grid.IsCellEnabled(2, CProbeMapGrid::YColumn));
}

// What the user types reaches the entries also after the editing switches
// and the enabled look were set (they recolour cells without telling);
// an edit still open is taken by CommitCurrentCell, a value the cell refuses
// is not.
TEST_F(ProbeMapGridTest, TypedLabelsAndPositionsReachTheEntriesAfterTheEditingSwitches)
{
    kalvix::ui::CScopedMessageBoxHandler answer{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
    AddEntries(2);
    Show();
    grid.EnableEditing(TRUE, TRUE);
    grid.SetEnabledLook(TRUE, TRUE);
    // Types as a user does, one character message at a time into the current cell. The cast keeps
    // characters above 127 from turning negative. A failed ASSERT leaves just this lambda, not the
    // test.
    const auto type = [this](ROWCOL row, ROWCOL col, const std::string& text) {
        ASSERT_TRUE(grid.SetCurrentCell(row, col));
        for (const char c : text)
            grid.ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(c));
    };
    type(1, CProbeMapGrid::LabelColumn, "Corner");
    // Moving to another cell closes the open edit, so the label is stored without
    // CommitCurrentCell.
    ASSERT_TRUE(grid.SetCurrentCell(2, CProbeMapGrid::LabelColumn));
    EXPECT_EQ(std::string(product.GetProbeMapEntry(0)->GetLabel()), "Corner");
    // The typed text replaces the former 50.8. No unit was chosen in this test, so 60 is taken as
    // millimetres.
    type(2, CProbeMapGrid::XColumn, "60");
    EXPECT_TRUE(grid.CommitCurrentCell());
    EXPECT_DOUBLE_EQ(product.GetProbeMapEntry(1)->GetX().GetMillimeters(), 60.0);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(grid.CommitCurrentCell()) << "nothing open";
    // Beyond the product's length.
    type(1, CProbeMapGrid::XColumn, "999");
    // 999 lies above the limit of 254, so the commit fails and the entry keeps its 25.4. The
    // message box handler at the top answers if the refusal is announced.
    EXPECT_FALSE(grid.CommitCurrentCell());
    EXPECT_DOUBLE_EQ(product.GetProbeMapEntry(0)->GetX().GetMillimeters(), 25.4);
}

// A label longer than its column shows whole when the mouse rests on it.
TEST_F(ProbeMapGridTest, ALabelsTooltipShowsItWhole)
{
    AddEntries(2);
    product.GetProbeMapEntry(0)->SetLabel("Corner of the board beside the connector");
    Show();
    // The cell's rectangle and the mapping to the screen need a grid with a real size, so it is
    // resized and shown first.
    grid.resize(600, 200);
    grid.show();
    const CRect cell = grid.CalcRectFromRowCol(1, CProbeMapGrid::LabelColumn);
    // Three pixels in from the corner is inside the cell and off its border lines. The event is
    // sent by hand, as no mouse rests there during a test.
    const QPoint at(cell.left + 3, cell.top + 3);
    QHelpEvent event(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &event);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "Corner of the board beside the connector");
    // Qt keeps one tooltip for the whole program, so it is put away before other tests run.
    QToolTip::hideText();
}

} // namespace probe_map_grid_test
