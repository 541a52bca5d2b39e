// Check boxes, radio buttons, toggles, combos and the small static cells.
#include "grid/cell_routines.h"
#include "grid/drop_down_cells.h"
#include "grid/extended_check_box.h"
#include "grid/static_cells.h"
#include "grid/tests/grid_test_fixture.h"
#include "grid/toggle_control.h"
#include "platform/gridkit/gx_combo_box.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>

namespace choice_cells_test {

using kalvix::grid::test::GridFixture;

class ChoiceCells : public GridFixture
{
protected:
    ChoiceCells()
    {
        grid->SetRowCount(6);
        grid->SetColCount(4);
        grid->SetColWidth(1, 4, 100);
        grid->SetRowHeight(1, 6, 24);
    }
    CPoint Centre(DWORD row, DWORD col) const { return grid->CalcRectFromRowCol(row, col).CenterPoint(); }
    void Click(CPoint pt)
    {
        grid->OnGridLButtonDown(0, pt);
        grid->OnGridLButtonUp(0, pt);
    }
    // Types into a cell and leaves it with Return.
    void TypeInto(DWORD row, DWORD col, const std::string& text)
    {
        grid->SetCurrentCell(row, col);
        Type(text);
        Press(VK_RETURN);
    }
    // One cell drawn by its own control onto white.
    QImage DrawCell(CGXControl* control, const CRect& rect, const CGXStyle& style)
    {
        QImage image(rect.right + 4, rect.bottom + 4, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        CDC dc(&image);
        control->Draw(&dc, rect, 1, 1, style, nullptr);
        dc.Flush();
        return image;
    }
};

TEST_F(ChoiceCells, ADropDownListFitsTypedTextToAnEntryAndAFreeComboKeepsIt)
{
    const struct
    {
        bool dropDown;
        const char* typed;
        const char* stored;
    } cases[] = {
        {true, "war", "Warning"}, {true, "WARNING", "Warning"}, {true, "x", "x"},
        {true, "al", "Alarm"},    {false, "war", "war"},        {false, "WARNING", "WARNING"},
    };
    for (const auto& c : cases) {
        if (c.dropDown)
            grid->MakeCellADropDownList(1, 1, "Alarm\nWarning", 0);
        else
            grid->MakeCellAComboBox(1, 1, "Alarm\nWarning", 0);
        EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString("Alarm"));
        TypeInto(1, 1, c.typed);
        EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString(c.stored)) << c.typed << " drop-down " << c.dropDown;
    }
    // A value that is no entry has no choice number.
    EXPECT_EQ(grid->GetControlChoice(1, 1), -1);
    grid->SetControlChoice(1, 1, 1);
    EXPECT_EQ(grid->GetControlChoice(1, 1), 1);
    EXPECT_EQ(grid->GetControlChoiceText(1, 1), CString("Warning"));
}

// A drop-down list opens by a click anywhere in its cell and by Down or F4
// on the current cell (not only by typing); its keys then move, take or
// drop the choice. A free-text combo opens by its button only: a click in
// its text edits it.
TEST_F(ChoiceCells, ADropDownListOpensByClickAndByTheCursorKeys)
{
    auto* list = dynamic_cast<CGXComboBox*>(grid->GetRegisteredControl(GX_IDS_CTRL_COMBO_LIST));
    ASSERT_NE(list, nullptr);
    const CPoint text = grid->CalcRectFromRowCol(1, 1).TopLeft() + CPoint(10, 10);
    struct Case
    {
        const char* name;
        std::function<void()> open;
        std::vector<UINT> keys;
        const char* stored;
    };
    const Case cases[] = {
        {"click, Down, Return", [&] { Click(text); }, {VK_DOWN, VK_RETURN}, "Below"},
        {"Down opens, Down, Return", [&] { grid->SetCurrentCell(1, 1); Press(VK_DOWN); }, {VK_DOWN, VK_RETURN}, "Below"},
        {"F4 opens, Return keeps", [&] { grid->SetCurrentCell(1, 1); Press(0x73); }, {VK_RETURN}, "Above"},
        {"click, Down, Escape", [&] { Click(text); }, {VK_DOWN, VK_ESCAPE}, "Above"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetCurrentCell(3, 3);
        grid->MakeCellADropDownList(1, 1, "Above\nBelow", 0);
        c.open();
        ASSERT_TRUE(list->IsDropped());
        EXPECT_EQ(list->GetDroppedList().GetCurSel(), 0);
        for (UINT key : c.keys)
            Press(key);
        EXPECT_FALSE(list->IsDropped());
        EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString(c.stored));
        // The list closed, the cell is still the current one.
        EXPECT_TRUE(grid->IsCurrentCell(1, 1));
    }
    // A free-text combo: a click in its text does not drop its list.
    grid->SetCurrentCell(3, 3);
    grid->MakeCellAComboBox(2, 1, "Above\nBelow", 0);
    auto* free = dynamic_cast<CGXComboBox*>(grid->GetRegisteredControl(GX_IDS_CTRL_COMBO_TEXT));
    ASSERT_NE(free, nullptr);
    Click(grid->CalcRectFromRowCol(2, 1).TopLeft() + CPoint(10, 10));
    EXPECT_FALSE(free->IsDropped());
}

// The same through the grid's window, as the user reaches it: a click on
// the cell or on its arrow, a double click, Down and F4 open the list of a
// drop-down list that is not the current cell yet or is; Space neither
// empties the cell nor types into it.
TEST_F(ChoiceCells, ADropDownListOpensByTheMouseAndKeysOfItsWindow)
{
    auto* list = dynamic_cast<CGXComboBox*>(grid->GetRegisteredControl(GX_IDS_CTRL_COMBO_LIST));
    ASSERT_NE(list, nullptr);
    grid->show();
    QApplication::processEvents();
    QWidget* view = grid->viewport();
    const CRect cell = grid->CalcRectFromRowCol(1, 1);
    const QPoint text(cell.left + 10, cell.top + cell.Height() / 2);
    const QPoint arrow(cell.right - 6, cell.top + cell.Height() / 2);
    const auto key = [&](int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, code == Qt::Key_Space ? " " : "");
        QApplication::sendEvent(grid.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, code == Qt::Key_Space ? " " : "");
        QApplication::sendEvent(grid.get(), &release);
    };
    const auto mouse = [&](QEvent::Type type, const QPoint& at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    const auto click = [&](const QPoint& at) {
        mouse(QEvent::MouseButtonPress, at);
        mouse(QEvent::MouseButtonRelease, at);
    };
    struct Case
    {
        const char* name;
        bool current;   // the cell is the current one before
        std::function<void()> open;
    };
    const Case cases[] = {
        {"a click on the text", false, [&] { click(text); }},
        {"a click on the arrow", false, [&] { click(arrow); }},
        {"a click on the current cell", true, [&] { click(text); }},
        {"a double click", false, [&] { click(text); mouse(QEvent::MouseButtonDblClick, text);
                                        mouse(QEvent::MouseButtonRelease, text); }},
        {"Down", true, [&] { key(Qt::Key_Down); }},
        {"F4", true, [&] { key(Qt::Key_F4); }},
        {"Space", true, [&] { key(Qt::Key_Space); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->MakeCellADropDownList(1, 1, "Above\nBelow", 0);
        grid->SetCurrentCell(c.current ? 1 : 3, c.current ? 1 : 3);
        QApplication::processEvents();
        c.open();
        QApplication::processEvents();
        EXPECT_TRUE(list->IsDropped());
        EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString("Above"));
        // Down and Return take the next entry.
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(list->IsDropped());
        EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString("Below"));
    }
}

TEST_F(ChoiceCells, TheDroppedListSelectsAnEntryOfTheSameLengthIgnoringCase)
{
    grid->MakeCellADropDownList(2, 1, "Alarm\r\nWarning", -1);
    auto* combo = dynamic_cast<CGXComboBox*>(grid->GetRegisteredControl(GX_IDS_CTRL_COMBO_LIST));
    ASSERT_NE(combo, nullptr);
    for (const auto& [value, selected] : std::vector<std::pair<const char*, int>>{{"warning", 1}, {"war", -1}, {"Alarm", 0}}) {
        grid->SetCellValue(2, 1, value);
        combo->SetCurrentCell(2, 1);
        CGXListBox list;
        combo->OnFillDroppedList(&list);
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.GetText(1), CString("Warning"));   // the carriage return is no part of the entry
        EXPECT_EQ(list.GetCurSel(), selected) << value;
    }
}

TEST_F(ChoiceCells, ChoicesByControlKind)
{
    grid->MakeCellAToggle(1, 1, "Low\nMedium\nHigh", 1);
    grid->MakeCellARadioButton(1, 2, "A\nB", 0);
    grid->MakeCellADropDownList(1, 3, "Alarm\nWarning", 1);
    grid->MakeCellACheckBox(1, 4, "On", TRUE);

    // Beyond the last entry: written into toggles and radio buttons, refused by lists.
    grid->SetControlChoice(1, 1, 5);
    grid->SetControlChoice(1, 2, 5);
    grid->SetControlChoice(1, 3, 5);
    EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString("5"));
    EXPECT_EQ(grid->GetCellCStringValue(1, 2), CString("5"));
    EXPECT_EQ(grid->GetCellCStringValue(1, 3), CString("Warning"));
    EXPECT_EQ(grid->GetControlChoiceText(1, 1), CString());
    // A checked check box has no choice number.
    EXPECT_EQ(grid->GetControlChoice(1, 4), -1);
    // A list without a choice leaves the value alone.
    grid->SetControlChoiceList(1, 3, "Low\nWarning", -1);
    EXPECT_EQ(grid->GetCellCStringValue(1, 3), CString("Warning"));
    EXPECT_EQ(grid->GetControlChoice(1, 3), 1);
    // A radio button made without a list keeps its value and has no entries.
    grid->SetCellValue(2, 2, "3");
    grid->MakeCellARadioButton(2, 2, nullptr, 0);
    EXPECT_EQ(grid->GetCellCStringValue(2, 2), CString("3"));
    EXPECT_EQ(grid->GetControlChoiceList(2, 2), CString());
}

TEST_F(ChoiceCells, CheckedStateOnlyForCheckBoxesAndTickToggles)
{
    grid->MakeCellA3DCheckBox(1, 1, "Alarm", TRUE);
    grid->MakeCellACheckBox(1, 2, "Alarm", FALSE);
    grid->MakeCellATickToggle(1, 3, TRUE, FALSE);
    grid->MakeCellARadioButton(2, 1, "A\nB", 1);
    grid->MakeCellAPushButton(2, 2, "Go");
    grid->MakeCellAnExtendedCheckBox(2, 3, "Extra", TRUE);
    EXPECT_TRUE(grid->IsChecked(1, 1));
    EXPECT_FALSE(grid->IsChecked(1, 2));
    EXPECT_TRUE(grid->IsTicked(1, 3));
    EXPECT_TRUE(grid->IsChecked(2, 3));
    EXPECT_TRUE(grid->IsExtendedCheckBox(2, 3));
    EXPECT_FALSE(grid->IsExtendedCheckBox(1, 1));
    EXPECT_FALSE(grid->IsChecked(2, 1));   // radio "1" is no check
    COLORREF face = 0;
    ASSERT_TRUE(grid->GetCellBackgroundColor(1, 1, face));
    EXPECT_EQ(face, RGB(192, 192, 192));

    grid->SetCheck(1, 1, FALSE);
    EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString("0"));
    grid->SetTick(1, 3, FALSE);
    EXPECT_EQ(grid->GetCellCStringValue(1, 3), CString("0"));
    grid->SetCheck(2, 2, TRUE);   // a push button is left alone
    EXPECT_EQ(grid->GetCellCStringValue(2, 2), CString());
    grid->SetCellValue(1, 2, "yes");
    EXPECT_FALSE(grid->IsChecked(1, 2));
}

TEST_F(ChoiceCells, TheExtendedCheckBoxAnswersOnlyAtItsIndentedBox)
{
    grid->MakeCellAnExtendedCheckBox(1, 1, "", FALSE);
    const CGXStyle style = grid->LookupStyleRowCol(1, 1);
    const CRect cell = grid->CalcRectFromRowCol(1, 1);
    CGXMeasuringDC dc(style);
    TEXTMETRIC metrics;
    ASSERT_TRUE(dc->GetTextMetrics(&metrics));
    CGXCheckBox kit(grid.get(), GX_IDS_CTRL_CHECKBOX3D, TRUE);
    CGXExtendedCheckBox extended(grid.get());
    const CRect kitBox = kit.ComputeCheckBoxRect(dc.Get(), cell, "", style);
    const CRect box = extended.ComputeCheckBoxRect(dc.Get(), cell, "", style);
    EXPECT_EQ(box.left - kitBox.left, 3 * metrics.tmAveCharWidth);
    EXPECT_EQ(extended.GetCheckBoxOffset(nullptr), 0);

    Click(CPoint(kitBox.left + 2, kitBox.CenterPoint().y));
    EXPECT_FALSE(grid->IsChecked(1, 1));
    Click(box.CenterPoint());
    EXPECT_TRUE(grid->IsChecked(1, 1));

    // The drawn box is indented too: its white face starts at the offset.
    const QImage image = DrawCell(grid->GetRegisteredControl(GX_IDS_CTRL_EXTCHECKBOX), cell, style);
    EXPECT_EQ(image.pixel(box.left + 3, box.top + 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(kitBox.left + 3, kitBox.top + 3) & 0xFFFFFF, 0xC0C0C0u);
}

TEST_F(ChoiceCells, ToggleStepsThroughItsEntriesOnAFullClickOnly)
{
    std::vector<std::pair<CString, CString>> changes;
    QObject::connect(grid.get(), &CGXGrid::dataChangeNotification,
                     [&](UINT, WPARAM, GX_DATACHANGE* r, LRESULT*) { changes.emplace_back(r->strFirst, r->strSecond); });
    grid->EnableNotification(GXNB_DATACHANGE, TRUE);
    grid->MakeCellAToggle(1, 1, "Low\nMedium\nHigh", 2);
    Click(Centre(1, 1));
    EXPECT_EQ(grid->GetControlChoiceText(1, 1), CString("Low"));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, CString("2"));
    EXPECT_EQ(changes[0].second, CString("0"));

    grid->SetControlChoice(1, 1, 7);   // no such entry: back to the first
    Click(Centre(1, 1));
    EXPECT_EQ(grid->GetControlChoice(1, 1), 0);

    // Pressed, moved out and back, released: nothing.
    grid->OnGridLButtonDown(0, Centre(1, 1));
    grid->OnGridMouseMove(MK_LBUTTON, Centre(3, 3));
    grid->OnGridMouseMove(MK_LBUTTON, Centre(1, 1));
    grid->OnGridLButtonUp(0, Centre(1, 1));
    EXPECT_EQ(grid->GetControlChoice(1, 1), 0);
    // A double click toggles once more.
    grid->OnGridLButtonDblClk(0, Centre(1, 1));
    EXPECT_EQ(grid->GetControlChoice(1, 1), 1);
    // The released space bar toggles too.
    grid->ProcessKeys(nullptr, WM_KEYUP, VK_SPACE);
    EXPECT_EQ(grid->GetControlChoice(1, 1), 2);

    grid->SetReadOnly(TRUE);
    Click(Centre(1, 1));
    EXPECT_EQ(grid->GetControlChoice(1, 1), 2);
}

TEST_F(ChoiceCells, TickToggleValuesAndTheirMarks)
{
    const struct
    {
        const char* value;
        const char* cross;
        bool marked;
        const char* next;
    } cases[] = {
        {"0", "0", false, "1"},
        {"0", "1", true, "1"},
        {"1", "0", true, "0"},
        {"x", "0", true, "1"},   // anything but "1" shows the cross
    };
    CGXControl* control = grid->GetRegisteredControl(GX_IDS_CTRL_TICKTOGGLE);
    const CRect rect(0, 0, 40, 20);
    for (const auto& c : cases) {
        grid->MakeCellATickToggle(1, 1, FALSE, FALSE);
        grid->SetStyleRange(CGXRange(1, 1), CGXStyle().SetValue(c.value).SetUserAttribute(GX_UA_TICK_SHOW_CROSS, c.cross));
        CGXStyle style = grid->LookupStyleRowCol(1, 1);
        style.SetInterior(RGB(255, 255, 255)).SetHorizontalAlignment(GX_CENTER);
        const QImage image = DrawCell(control, rect, style);
        bool inked = false;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                inked |= (image.pixel(x, y) & 0xFFFFFF) == 0;
        EXPECT_EQ(inked, c.marked) << c.value << "/" << c.cross;
        Click(Centre(1, 1));
        EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString(c.next)) << c.value;
    }
}

TEST(TickToggleGeometry, MarkPlaceFromTheFontMetrics)
{
    TEXTMETRIC metrics;
    metrics.tmHeight = 16;
    metrics.tmAveCharWidth = 7;
    CGXStyle centred;
    centred.SetHorizontalAlignment(GX_CENTER);
    const CRect cell(0, 0, 40, 20);
    const GX_TICK_MARK tick = CGXTickToggle::ComputeTickMark(metrics, cell, centred, true);
    EXPECT_EQ(tick.w, 1);
    EXPECT_EQ(tick.s, 16);
    EXPECT_EQ(tick.x, 12);
    EXPECT_EQ(tick.y, 1);
    EXPECT_EQ(CGXTickToggle::ComputeTickMark(metrics, cell, centred, false).y, 2);

    // A mark taller than the cell shrinks to it with a thin pen.
    metrics.tmHeight = 30;
    metrics.tmAveCharWidth = 12;
    CGXStyle rightBottom;
    rightBottom.SetHorizontalAlignment(GX_RIGHT).SetVerticalAlignment(GX_BOTTOM);
    const GX_TICK_MARK small = CGXTickToggle::ComputeTickMark(metrics, cell, rightBottom, true);
    EXPECT_EQ(small.w, 1);
    EXPECT_EQ(small.s, 20);
    EXPECT_EQ(small.x, 16);
    EXPECT_EQ(small.y, 0);   // at least the top
    metrics.tmHeight = 10;
    EXPECT_EQ(CGXTickToggle::ComputeTickMark(metrics, cell, CGXStyle(), true).w, 3);
    EXPECT_EQ(CGXTickToggle::ComputeTickMark(metrics, cell, CGXStyle(), true).x, 4);
}

TEST_F(ChoiceCells, TheTickIsDrawnWhereItsGeometrySays)
{
    grid->MakeCellATickToggle(1, 1, TRUE, FALSE);
    CGXStyle style = grid->LookupStyleRowCol(1, 1);
    style.SetInterior(RGB(255, 255, 255)).SetHorizontalAlignment(GX_CENTER).SetTextColor(RGB(200, 0, 0));
    const CRect rect(0, 0, 40, 20);
    const QImage image = DrawCell(grid->GetRegisteredControl(GX_IDS_CTRL_TICKTOGGLE), rect, style);
    CGXMeasuringDC dc(style);
    TEXTMETRIC metrics;
    dc->GetTextMetrics(&metrics);
    const GX_TICK_MARK mark = CGXTickToggle::ComputeTickMark(metrics, rect, style, true);
    const int s = mark.s - 2;
    // The corner of the tick, in the cell's text colour.
    EXPECT_EQ(image.pixel(mark.x + s / 3, mark.y + s) & 0xFFFFFF, 0xC80000u);
    EXPECT_EQ(image.pixel(mark.x + 1, mark.y + 3 * s / 4) & 0xFFFFFF, 0xC80000u);
}

TEST_F(ChoiceCells, ColourArrowSplitAndInvisibleCellsDrawTheirParts)
{
    EXPECT_EQ(CGXColorCell::ComputeSwatch(CRect(10, 30, 60, 50)), CRect(19, 37, 51, 44));

    grid->MakeCellAColor(1, 1, RGB(10, 200, 30));
    EXPECT_TRUE(grid->IsColorCell(1, 1));
    COLORREF colour = 0;
    grid->GetColorCellColor(1, 1, colour);
    EXPECT_EQ(colour, RGB(10, 200, 30));
    grid->SetColorCellColor(1, 2, RGB(1, 2, 3));   // not a colour cell
    EXPECT_EQ(grid->GetCellCStringValue(1, 2), CString());
    CGXStyle style = grid->LookupStyleRowCol(1, 1);
    const QImage swatch = DrawCell(grid->GetRegisteredControl(GX_IDS_CTRL_COLOR), CRect(0, 0, 50, 20), style);
    EXPECT_EQ(swatch.pixel(25, 10) & 0xFFFFFF, 0x0AC81Eu);
    EXPECT_NE(swatch.pixel(5, 10) & 0xFFFFFF, 0x0AC81Eu);

    // Arrow: the head's lines reach both end points; type 2 draws none.
    grid->MakeCellAnArrow(2, 1, GX_ARROW_UP);
    style = grid->LookupStyleRowCol(2, 1);
    style.SetInterior(RGB(255, 255, 255));
    const CRect arrowRect(0, 0, 60, 24);
    const QImage up = DrawCell(grid->GetRegisteredControl(GX_IDS_CTRL_ARROW), arrowRect, style);
    const int x = 60 - 9, y1 = 24 / 8;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(up.pixel(x - i, y1 + i) & 0xFFFFFF, 0u) << i;
        EXPECT_EQ(up.pixel(x + i, y1 + i) & 0xFFFFFF, 0u) << i;
    }
    EXPECT_EQ(up.pixel(x - 4, y1 + 3) & 0xFFFFFF, 0xFFFFFFu);
    grid->SetArrowType(2, 1, GX_ARROW_NONE);
    style = grid->LookupStyleRowCol(2, 1);
    style.SetInterior(RGB(255, 255, 255));
    const QImage none = DrawCell(grid->GetRegisteredControl(GX_IDS_CTRL_ARROW), arrowRect, style);
    EXPECT_EQ(none.pixel(x, 12) & 0xFFFFFF, 0xFFFFFFu);

    grid->MakeCellSplit(3, 1, "Left", "Right");
    CString left, right;
    grid->GetCellCStringValues(3, 1, left, right);
    EXPECT_EQ(left, CString("Left"));
    EXPECT_EQ(right, CString("Right"));

    // The invisible cell leaves what was there.
    grid->MakeCellInvisible(4, 1, "hidden");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    CDC dc(&image);
    grid->GetRegisteredControl(GX_IDS_CTRL_INVISIBLE)->Draw(&dc, CRect(0, 0, 40, 20), 4, 1,
                                                            grid->LookupStyleRowCol(4, 1), nullptr);
    dc.Flush();
    EXPECT_EQ(image.pixel(20, 10), qRgb(1, 2, 3));
    EXPECT_EQ(grid->GetCellCStringValue(4, 1), CString("hidden"));
}

TEST_F(ChoiceCells, EditCellsFormulaSpinAndLengthLimits)
{
    grid->MakeCellAFormula(1, 1, "");
    TypeInto(1, 1, "=A1*2");
    EXPECT_EQ(grid->GetCellCStringValue(1, 1), CString("=A1*2"));
    grid->MakeCellASpinEdit(1, 2, -5);
    EXPECT_EQ(grid->GetCellCStringValue(1, 2), CString("-5"));
    grid->MakeCellAnEditControl(1, 3, "plain");
    EXPECT_EQ(grid->LookupStyleRowCol(1, 3).GetControl(), GX_IDS_CTRL_EDIT);

    EXPECT_EQ(grid->GetMaxEditLength(2, 2), -1);
    grid->SetMaxEditLength(3, 3, 2, 2, 4);   // corners in either order
    for (DWORD r = 2; r <= 3; ++r)
        for (DWORD c = 2; c <= 3; ++c)
            EXPECT_EQ(grid->GetMaxEditLength(r, c), 4);
    EXPECT_EQ(grid->GetMaxEditLength(4, 2), -1);
    grid->MakeCellAnEditControl(2, 2, "");
    TypeInto(2, 2, "abcdefg");
    EXPECT_EQ(grid->GetCellCStringValue(2, 2), CString("abcd"));
}


// --- owner-drawn drop-downs ------------------------------------------------------------------------

TEST_F(ChoiceCells, TheEnhancedDropDownFaceShowsTheDrawnCellsOwnEntry)
{
    grid->MakeCellAnEnhancedDropDown(1, 1, "Alpha\nBeta", 1);
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    EXPECT_EQ(row, 1u);   // made current
    EXPECT_EQ(col, 1u);
    grid->MakeCellAnEnhancedDropDown(2, 1, "Gamma\nDelta", 1);
    EXPECT_EQ(grid->GetDropDownCurSel(2, 1), 1);
    EXPECT_EQ(grid->GetDropDownCurSel(3, 1), -1);
    grid->SetDropDownCurSel(2, 1, -1);   // refused
    EXPECT_EQ(grid->GetDropDownCurSel(2, 1), 1);

    // The face of (1, 1) is the same whichever cell the control was last set
    // up on: its own entry "Beta", not the other cell's "Delta".
    auto* control = grid->GetRegisteredControl(GX_IDS_CTRL_DROPDOWN);
    auto face = [&](ROWCOL controlRow) {
        QImage image(120, 30, QImage::Format_RGB32);
        image.fill(qRgb(255, 255, 255));
        CDC dc(&image);
        control->SetCurrentCell(controlRow, 1);
        control->Draw(&dc, CRect(0, 0, 100, 24), 1, 1, grid->LookupStyleRowCol(1, 1), nullptr);
        dc.Flush();
        return image;
    };
    const QImage own = face(1);
    EXPECT_EQ(face(2), own);
    grid->SetDropDownCurSel(1, 1, 0);
    EXPECT_NE(face(2), own);
}

TEST_F(ChoiceCells, BitmapDropDownEntriesNumbersAndTheSpecialFirstEntry)
{
    EXPECT_EQ(grid->AddBitmapDropDownItem(nullptr, "none", nullptr), -1);
    EXPECT_TRUE(grid->MakeCellABitmapDropDown(1, 1, 0, TRUE));   // empty list: nothing
    EXPECT_EQ(grid->GetBitmapDropDownCurSel(1, 1), -1);

    // An entry without a picture makes no control yet; the first readable
    // picture makes it, and both entries reach its list.
    CBitmap empty, picture;
    QImage image(12, 18, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    picture.CreateFromImage(image);
    EXPECT_EQ(grid->AddBitmapDropDownItem(&empty, "blank", nullptr), 0);
    EXPECT_EQ(grid->GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN), nullptr);
    const COLORREF green = RGB(0, 255, 0);
    EXPECT_EQ(grid->AddBitmapDropDownItem(&picture, "red", &green), 1);
    auto* control = dynamic_cast<CGXBitmapDropDown*>(grid->GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetCount(), 2);
    EXPECT_EQ(control->MeasureItem(), 18);
    EXPECT_EQ(grid->AddBitmapDropDownItem(&picture, nullptr, nullptr), 2);
    EXPECT_EQ(control->GetCount(), 3);
    GX_BITMAP_INFO info;
    ASSERT_TRUE(grid->GetDropDownBitmapInfo(2, info));
    EXPECT_EQ(info.transparent, RGB(255, 255, 255));   // no colour given: white is see-through
    EXPECT_NE(info.pBitmap, &picture);   // the grid's own copy
    ASSERT_TRUE(grid->GetDropDownBitmapInfo(1, info));
    EXPECT_EQ(info.transparent, green);

    EXPECT_TRUE(grid->MakeCellABitmapDropDown(1, 1, 1, TRUE));
    EXPECT_EQ(grid->GetRowHeight(1), 24);   // the first entry has no picture to fit
    grid->SetBitmapDropDownCurSel(1, 1, 3);   // beyond the entries
    EXPECT_EQ(grid->GetBitmapDropDownCurSel(1, 1), 1);
    grid->SetBitmapDropDownFirstItemText("Automatic");
    EXPECT_EQ(control->GetCount(), 4);
    grid->SetBitmapDropDownCurSel(1, 1, 3);   // one more with the special entry
    EXPECT_EQ(grid->GetBitmapDropDownCurSel(1, 1), 3);
    grid->RemoveAllBitmapDropDownItems();
    EXPECT_EQ(control->GetCount(), 0);
    EXPECT_EQ(grid->GetNumberOfBitmapDropDownItems(), 0);
    EXPECT_EQ(control->GetSpecialFirstItemText(), CString("Automatic"));
}

// The "none" entry named before any picture (as a grid filling its list for
// the first time does) still leads the list once the pictures make the
// control, and the last picture can be chosen.
TEST_F(ChoiceCells, BitmapDropDownSpecialEntryNamedBeforeTheControlLeadsTheList)
{
    grid->SetBitmapDropDownFirstItemText("None");
    EXPECT_EQ(grid->GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN), nullptr);
    CBitmap picture;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    picture.CreateFromImage(image);
    grid->AddBitmapDropDownItem(&picture, "", nullptr);
    grid->AddBitmapDropDownItem(&picture, "", nullptr);
    auto* control = dynamic_cast<CGXBitmapDropDown*>(grid->GetRegisteredControl(GX_IDS_CTRL_BITMAPDROPDOWN));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->UsingSpecialFirstItemText());
    EXPECT_EQ(control->GetCount(), 3);
    ASSERT_TRUE(grid->MakeCellABitmapDropDown(1, 1, 0, TRUE));
    grid->SetBitmapDropDownCurSel(1, 1, 2);
    EXPECT_EQ(grid->GetBitmapDropDownCurSel(1, 1), 2);
}

TEST_F(ChoiceCells, ColourDropDownChoices)
{
    grid->AddColorDropDownColor(RGB(255, 0, 0), "Red");
    grid->AddColorDropDownColor(RGB(0, 0, 255), "Blue");
    grid->MakeCellAColorDropDownList(1, 1, 1);
    COLORREF colour = 7;
    ASSERT_TRUE(grid->GetDropDownColorChoice(1, 1, colour));
    EXPECT_EQ(colour, RGB(0, 0, 255));
    grid->MakeCellAColorDropDownList(1, 1, 2);   // beyond the list
    colour = 7;
    EXPECT_FALSE(grid->GetDropDownColorChoice(1, 1, colour));
    EXPECT_EQ(colour, 7u);
    EXPECT_EQ(grid->GetRegisteredControl(GX_IDS_CTRL_COLORDROPDOWN)->GetControlClass(),
              &CGXColorDropDown::ctrlCGXColorDropDown);

    // An entry: the block framed in black from the left, the name after it.
    auto* control = dynamic_cast<CGXColorDropDown*>(grid->GetRegisteredControl(GX_IDS_CTRL_COLORDROPDOWN));
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    CDC dc(&image);
    control->DrawItem(&dc, CRect(0, 0, 100, 16), 0, 0);
    control->DrawItem(&dc, CRect(0, 16, 100, 20), 9, 0);   // no entry: nothing at all
    dc.Flush();
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(29, 14) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(15, 8) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(15, 18) & 0xFFFFFF, 0x010203u);
}

} // namespace choice_cells_test
