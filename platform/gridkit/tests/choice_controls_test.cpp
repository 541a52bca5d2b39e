// The kit's check boxes, radio buttons, push button caption and combo boxes.
#include "platform/gridkit/gx_check_box.h"
#include "platform/gridkit/gx_combo_box.h"
#include "platform/gridkit/gx_grid_core.h"
#include "platform/ui/dc.h"
#include "platform/ui/sys_colors.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>

#include <set>

#include <gtest/gtest.h>

namespace choice_controls_test {

// Drives cell controls through a real grid core, without a window, and checks the stored value,
// the reported clicks or the painted pixels. The core below supplies a fixed grid of 4 rows by 3
// columns, 120 wide and 40 high, and records each button click reported to it. Tests put a control
// and its choice list into a cell's style, get the control's rectangles from the composed style,
// then send mouse input at those points or draw into an image. Styles must be set before a
// rectangle is computed, because the layout is taken from them.
class CClickCountingCore : public CGXGridCore
{
public:
    CClickCountingCore()
    {
        kalvix::ui::test::App();
        OnGridInitialUpdate();
        SetClientSize(600, 400);
        SetRowCount(4);
        SetColCount(3);
        SetColWidth(1, 3, 120);
        SetRowHeight(1, 4, 40);
    }
    // Records the cell and reports success without calling the base class, so the list holds just
    // the clicks a control accepted.
    BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override
    {
        clicks.emplace_back(row, col);
        return TRUE;
    }
    // Sends a whole press, drag and release. The move to the release point comes first with the
    // button held, so a control sees the pointer leave before the button goes up.
    void Click(CPoint down, CPoint up)
    {
        OnGridLButtonDown(0, down);
        OnGridMouseMove(MK_LBUTTON, up);
        OnGridLButtonUp(0, up);
    }
    std::vector<std::pair<ROWCOL, ROWCOL>> clicks;
};

// Asks the control itself where its box lies, so the tests hold no layout numbers of their own.
// The cell must already have a check box control, as the cast result is used at once. The
// measuring context is built from the same composed style that the layout receives.
CRect BoxOf(CClickCountingCore& core, ROWCOL row, ROWCOL col)
{
    auto* box = dynamic_cast<CGXCheckBox*>(core.GetControl(row, col));
    const CGXStyle style = core.LookupStyleRowCol(row, col);
    CGXMeasuringDC dc(style);
    return box->ComputeCheckBoxRect(dc.Get(), core.CalcRectFromRowCol(row, col), style.GetChoiceList(), style);
}

TEST(KitCheckBox, APressAndReleaseInsideTheBoxToggles)
{
    CClickCountingCore core;
    core.SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D).SetValue("0").SetChoiceList("Alarm"));
    const CRect box = BoxOf(core, 1, 1);
    ASSERT_EQ(box.Width(), CGXCheckBox::kBoxSize);

    core.Click(box.CenterPoint(), box.CenterPoint());
    EXPECT_EQ(core.GetValueRowCol(1, 1), CString("1"));
    ASSERT_EQ(core.clicks.size(), 1u);
    // Released outside the box: nothing.
    core.Click(box.CenterPoint(), CPoint(box.right + 30, box.top));
    EXPECT_EQ(core.GetValueRowCol(1, 1), CString("1"));
    // Pressed on the label: nothing.
    core.Click(CPoint(box.right + 30, box.CenterPoint().y), CPoint(box.right + 30, box.CenterPoint().y));
    EXPECT_EQ(core.GetValueRowCol(1, 1), CString("1"));
    // A disabled cell and a read-only grid keep their value.
    core.SetStyleRange(CGXRange(1, 1), CGXStyle().SetEnabled(FALSE));
    // The rectangle computed at the start still serves here: only the enabled state has changed,
    // not the layout.
    core.Click(box.CenterPoint(), box.CenterPoint());
    EXPECT_EQ(core.GetValueRowCol(1, 1), CString("1"));
    // Enabled again, so that the next refusal can come only from the read-only grid.
    core.SetStyleRange(CGXRange(1, 1), CGXStyle().SetEnabled(TRUE));
    core.SetReadOnly(TRUE);
    core.Click(box.CenterPoint(), box.CenterPoint());
    EXPECT_EQ(core.GetValueRowCol(1, 1), CString("1"));
    // Still the one click from the first toggle: none of the four refused attempts was reported
    // either.
    EXPECT_EQ(core.clicks.size(), 1u);
}

TEST(KitCheckBox, TheBoxFollowsAlignmentAndShowsItsState)
{
    CClickCountingCore core;
    core.SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX).SetValue("1").SetHorizontalAlignment(GX_CENTER));
    const CRect cell = core.CalcRectFromRowCol(1, 1);
    const CRect box = BoxOf(core, 1, 1);
    EXPECT_NEAR(box.CenterPoint().x, cell.CenterPoint().x, 2);   // no label: centred
    EXPECT_NEAR(box.CenterPoint().y, cell.CenterPoint().y, 2);

    // The image reaches just past the cell's right and bottom edges, so grid coordinates serve as
    // pixel coordinates without an offset. The blue fill keeps untouched pixels from passing for
    // black ink.
    QImage image(cell.right + 2, cell.bottom + 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    CDC dc(&image);
    const CGXStyle style = core.LookupStyleRowCol(1, 1);
    core.GetControl(1, 1)->Draw(&dc, cell, 1, 1, style, nullptr);
    // Drawing must be flushed before the pixels are read.
    dc.Flush();
    EXPECT_EQ(image.pixel(box.left, box.top) & 0xFFFFFF, 0u);   // the flat box's black frame
    // The tick: three rows of three pixels down and five up from
    // (left + 3, top + 5), and no other ink inside the frame.
    std::set<std::pair<int, int>> tick;
    const int x0 = box.left + 3, y0 = box.top + 5;
    // Each k shifts the whole stroke one pixel down. For k = 0 it runs down from (x0, y0) to (x0 +
    // 2, y0 + 2), then up from (x0 + 3, y0 + 1) to (x0 + 7, y0 - 3).
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 3; ++i)
            tick.emplace(x0 + i, y0 + i + k);
        for (int i = 0; i < 5; ++i)
            tick.emplace(x0 + 3 + i, y0 + 1 - i + k);
    }
    // 3 * (3 + 5) = 24 distinct pixels; a smaller set would mean that the strokes overlap.
    ASSERT_EQ(tick.size(), 24u);
    // Compares both ways: a tick pixel that is not black fails, and so does a black pixel outside
    // the tick. The loops leave out the one-pixel frame, and the mask drops the alpha byte.
    for (int y = box.top + 1; y < box.bottom - 1; ++y)
        for (int x = box.left + 1; x < box.right - 1; ++x)
            EXPECT_EQ((image.pixel(x, y) & 0xFFFFFF) == 0, tick.count({x, y}) == 1) << x - box.left << "," << y - box.top;
}

TEST(KitRadioButton, AClickChoosesTheEntryUnderIt)
{
    CClickCountingCore core;
    core.SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(GX_IDS_CTRL_RADIOBTN).SetChoiceList("A\nB").SetValue("0"));
    auto* radio = dynamic_cast<CGXRadioButton*>(core.GetControl(1, 1));
    ASSERT_NE(radio, nullptr);
    const auto buttons = radio->ComputeButtonRects(core.CalcRectFromRowCol(1, 1), core.LookupStyleRowCol(1, 1));
    ASSERT_EQ(buttons.size(), 2u);
    // On whole pixels this means bottom <= next top: the entries are stacked and may touch but not
    // overlap.
    EXPECT_LT(buttons[0].bottom, buttons[1].top + 1);
    core.Click(buttons[1].CenterPoint(), buttons[1].CenterPoint());
    EXPECT_EQ(core.GetValueRowCol(1, 1), CString("1"));
    core.Click(buttons[0].CenterPoint(), buttons[1].CenterPoint());   // released on another entry
    EXPECT_EQ(core.GetValueRowCol(1, 1), CString("1"));
    // The value was already 1, so it would read the same had the release chosen the second entry;
    // the count shows that nothing was chosen.
    EXPECT_EQ(core.clicks.size(), 1u);
}

// Text must match a whole entry but not its case: "beta" finds entry 1, "Bet" finds none. As a
// number, "2" is index 2 when counting from zero and index 1 when counting from one; "9" lies past
// the three entries and selects nothing.
TEST(KitComboBox, TheDroppedListSelectsByTextOrByNumber)
{
    CClickCountingCore core;
    const struct
    {
        UINT flags;
        const char* value;
        int selected;
    } cases[] = {
        {GXCOMBO_NOTEXTFIT, "beta", 1},  {GXCOMBO_NOTEXTFIT, "Bet", -1}, {GXCOMBO_ZEROBASED, "2", 2},
        {GXCOMBO_ONEBASED, "2", 1},      {GXCOMBO_ZEROBASED, "9", -1},
    };
    for (const auto& c : cases) {
        CGXComboBox combo(&core, GX_IDS_CTRL_COMBOBOX, 100, 101, c.flags);
        core.SetStyleRange(CGXRange(1, 1), CGXStyle().SetChoiceList("Alpha\nBeta\nGamma").SetValue(c.value));
        // The combo is not registered with the core, so it has to be pointed at the cell whose
        // list and value it should read.
        combo.SetCurrentCell(1, 1);
        CGXListBox list;
        combo.OnFillDroppedList(&list);
        EXPECT_EQ(list.GetCount(), 3);
        EXPECT_EQ(list.GetCurSel(), c.selected) << c.value << " flags " << c.flags;
    }
    // Choosing from the list stores the entry; the drop button drops it.
    core.SetStyleRange(CGXRange(2, 1), CGXStyle().SetControl(GX_IDS_CTRL_COMBOBOX).SetChoiceList("Alpha\nBeta").SetValue(""));
    const CRect cell = core.CalcRectFromRowCol(2, 1);
    core.OnGridLButtonDown(0, CGXComboBox::GetButtonRect(cell).CenterPoint());
    core.OnGridLButtonUp(0, CGXComboBox::GetButtonRect(cell).CenterPoint());
    auto* combo = dynamic_cast<CGXComboBox*>(core.GetControl(2, 1));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->IsDropped());
    combo->GetDroppedList().SetCurSel(1);
    // Closing with TRUE takes over the selection; this control stores the entry's text, not its
    // index.
    combo->CloseList(TRUE);
    EXPECT_EQ(core.GetValueRowCol(2, 1), CString("Beta"));
}

// A combo window whose entries draw as their number, to see which list a face uses.
class CNumberedComboWnd : public CGXComboBoxWnd
{
public:
    using CGXComboBoxWnd::CGXComboBoxWnd;
    // Paints nothing; it notes the entry's text and state. An item outside the shown list, such as
    // -1 for no selection, is noted as "?".
    void DrawItem(CDC*, const CRect&, int item, UINT state) override
    {
        const auto entries = GetShownEntries();
        drawn.push_back(item >= 0 && item < static_cast<int>(entries.size()) ? entries[item] : CString("?"));
        states.push_back(state);
    }
    std::vector<CString> drawn;
    std::vector<UINT> states;
};

TEST(KitComboBoxWnd, AnInactiveFaceShowsTheDrawnCellsOwnEntry)
{
    CClickCountingCore core;
    auto* wnd = new CNumberedComboWnd(&core, GX_IDS_CTRL_CBS_DROPDOWNLIST);
    wnd->m_bDispChoice = TRUE;
    core.RegisterControl(GX_IDS_CTRL_CBS_DROPDOWNLIST, wnd);
    core.SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST).SetChoiceList("a\nb").SetValue(1L));
    core.SetStyleRange(CGXRange(2, 1), CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST).SetChoiceList("x\ny").SetValue(1L));
    wnd->SetCurrentCell(1, 1);   // set up on another cell
    QImage image(200, 200, QImage::Format_RGB32);
    CDC dc(&image);
    // Both cells hold the value 1, so only the list tells them apart: "b" here would mean that the
    // entries of the control's current cell were used.
    wnd->Draw(&dc, core.CalcRectFromRowCol(2, 1), 2, 1, core.LookupStyleRowCol(2, 1), nullptr);
    ASSERT_EQ(wnd->drawn.size(), 1u);
    EXPECT_EQ(wnd->drawn[0], CString("y"));
    EXPECT_EQ(wnd->states[0], ODS_SELECTED);
    EXPECT_EQ(wnd->m_nRow, 1u);   // the control's own cell is kept

    // Keys choose neighbouring entries and store their numbers.
    core.SetCurrentCell(2, 1);
    wnd->SetCurrentCell(2, 1);
    // The first Up goes from entry 1 to entry 0 and is handled. The second finds no entry above
    // and returns FALSE.
    EXPECT_TRUE(wnd->KeyPressed(WM_KEYDOWN, VK_UP));
    EXPECT_EQ(core.GetValueRowCol(2, 1), CString("0"));
    EXPECT_FALSE(wnd->KeyPressed(WM_KEYDOWN, VK_UP));
}

TEST(KitPushButton, TheCaptionIsTheChoiceList)
{
    CClickCountingCore core;
    core.SetStyleRange(CGXRange(1, 1), CGXStyle().SetControl(GX_IDS_CTRL_PUSHBTN).SetChoiceList("Go"));
    const CRect cell = core.CalcRectFromRowCol(1, 1);
    QImage image(cell.right + 2, cell.bottom + 2, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    CDC dc(&image);
    core.GetControl(1, 1)->Draw(&dc, cell, 1, 1, core.LookupStyleRowCol(1, 1), nullptr);
    dc.Flush();
    int ink = 0;
    // The margin of three pixels keeps the button's edges out of the count, so dark pixels found
    // here come from the caption.
    for (int y = cell.top + 3; y < cell.bottom - 3; ++y)
        for (int x = cell.left + 3; x < cell.right - 3; ++x)
            ink += qGray(image.pixel(x, y)) < 100;   // the dark caption on the light face
    EXPECT_GT(ink, 5);
}

} // namespace choice_controls_test
