// The colour bank, its popup dialog and the colour button: sizes, hit tests,
// keyboard moves, exact cell and swatch pixels, and the popup's round trip
// to its owner.
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/color_bank_ctrl.h"
#include "kalvix/controls/ui/buttons/color_button.h"
#include "kalvix/controls/ui/tests/control_test_helpers.h"

#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <QScreen>

#include <gtest/gtest.h>

namespace color_bank_test {

using kalvix::controls::test::Click;
using kalvix::controls::test::Render;

// The base class's constructor makes the application before any member is built, which the QWidget
// member needs. The bank is handed the address of the palette, and members are destroyed in
// reverse order, so the palette must stay declared before the owner.
class ColorBank : public kalvix::controls::test::CQtFixture
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // The pause is a static setting that applies to the class, not to one bank, and it stays
        // at 0 after the test ends. With no pause the tests can look at the result straight after
        // a click.
        CColorBankCtrl::SetSelectionPauseMs(0);
        bank = new CColorBankCtrl(&owner);
        bank->SetPalette(&palette);
        bank->SetColumns(8);
        // The size depends on both the palette's colour count and the column number, so both are
        // set before it is asked for. The clicks and pixels below rely on the widget having
        // exactly this size.
        const CRect size = bank->CalcSize();
        bank->resize(size.Width(), size.Height());
        kalvix::ui::OnWindowMessage(&owner, RegisterWindowMessage(kColorBankSelectedMessage),
                                    [this](CWindowMessageEvent& e) {
                                        // Counts reports as well as keeping the last one, so a
                                        // test can tell a repeated report from none at all.
                                        ++messages;
                                        lastWParam = e.m_wParam;
                                        return LRESULT(0);
                                    });
    }

    CProbeColors palette;
    QWidget owner;
    CColorBankCtrl* bank = nullptr;
    int messages = 0;
    WPARAM lastWParam = 0;
};

TEST_F(ColorBank, FortyEightColoursInEightColumnsMeasure276By148)
{
    ASSERT_EQ(palette.GetPaletteSize(), 48);
    // A cell is 30 x 20 with a gap of 4, so columns repeat every 34 pixels and rows every 24. With
    // the leading margin of 4 that gives 8 * 34 + 4 = 276 and 6 * 24 + 4 = 148.
    EXPECT_EQ(bank->CalcSize(), CRect(0, 0, 276, 148));
    EXPECT_EQ(bank->GetRows(), 6);
    // The border adds one pixel on each side, which gives 278 x 150. The popup tests below meet
    // the bank in this bordered size.
    bank->SetBorder(true);
    EXPECT_EQ(bank->CalcSize(), CRect(0, 0, 278, 150));
    // Zero columns allow no layout, and the answer expected is an empty rectangle.
    bank->SetColumns(0);
    EXPECT_TRUE(bank->CalcSize().IsRectEmpty());
}

TEST_F(ColorBank, ClicksSelectTheCellUnderThePointer)
{
    // The rows build on each other: the selection and the message count carry over from click to
    // click. A hit goes by the cell pitch, gaps included: (35, 1) is column 35 / 34 = 1, and (1,
    // 25) is row 25 / 24 = 1, so cell 8. In the misses 273 / 34 = 8 and 145 / 24 = 6, each one
    // past the last column or row.
    const struct {
        QPoint point;
        int selected;
        int messages;
    } cases[] = {
        {QPoint(1, 1), 0, 1},    {QPoint(35, 1), 1, 2},  {QPoint(1, 25), 8, 3},
        {QPoint(1, 25), 8, 4},   // the selected cell again still reports
        {QPoint(273, 1), 8, 4},  // the margin right of the last column is no cell
        {QPoint(1, 145), 8, 4},  // below the last row
    };
    for (const auto& c : cases) {
        Click(bank, c.point);
        EXPECT_EQ(bank->GetSelectedIndex(), c.selected) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(messages, c.messages) << c.point.x() << "," << c.point.y();
    }
    // The report packs the click point with y in the high word and x in the low word. The two
    // misses sent nothing, so the value is still that of the click at (1, 25).
    EXPECT_EQ(lastWParam, (WPARAM(25) << 16) | 1);
}

TEST_F(ColorBank, KeyboardMovesWrapAroundTheColumns)
{
    bank->CalcSize();
    // Up and down run through a column and then go on in its neighbour. Down from 45, the bottom
    // of column 5, lands on the top of column 6; up from 2 lands on the bottom of column 1, which
    // is 5 * 8 + 1 = 41. The bank's first and last cells join up in all four directions.
    const struct {
        int from;
        void (CColorBankCtrl::*move)();
        int to;
    } cases[] = {
        {45, &CColorBankCtrl::MoveDown, 6}, {47, &CColorBankCtrl::MoveDown, 0}, {3, &CColorBankCtrl::MoveDown, 11},
        {2, &CColorBankCtrl::MoveUp, 41},   {0, &CColorBankCtrl::MoveUp, 47},   {10, &CColorBankCtrl::MoveUp, 2},
        {0, &CColorBankCtrl::MoveLeft, 47}, {47, &CColorBankCtrl::MoveRight, 0},
    };
    // The member is called through a reference: GCC 12 at -O0 with the
    // sanitizers miscompiles the call through the fixture's pointer.
    CColorBankCtrl& control = *bank;
    for (const auto& c : cases) {
        control.SetSelectedIndex(c.from);
        (control.*c.move)();
        EXPECT_EQ(control.GetSelectedIndex(), c.to) << c.from;
    }
    // Neither setting the index nor a keyboard move reports to the owner; in this fixture reports
    // come from clicks.
    EXPECT_EQ(messages, 0);
}

TEST_F(ColorBank, CellsAndTheSelectedCellHaveTheirFrames)
{
    bank->SetSelectedIndex(1);
    const QImage image = Render(*bank);
    const COLORREF c0 = palette.GetPaletteColour(0);
    const COLORREF c1 = palette.GetPaletteColour(1);
    const QRgb grey = qRgb(0x8C, 0x8C, 0x8C);
    // Cell 0 at (4, 4)-(34, 24): grey frame, colour inside.
    EXPECT_EQ(image.pixel(4, 4), grey);
    // The right and bottom bounds are exclusive, so the last pixel of the cell ending at (34, 24)
    // is (33, 23).
    EXPECT_EQ(image.pixel(33, 23), grey);
    EXPECT_EQ(image.pixel(5, 5), qRgb(GetRValue(c0), GetGValue(c0), GetBValue(c0)));
    EXPECT_EQ(image.pixel(3, 3), qRgb(255, 255, 255));
    // Cell 1 at (38, 4)-(68, 24), selected: a white ring inside a dark frame
    // around the colour shrunk by 4.
    EXPECT_EQ(image.pixel(42, 8), qRgb(GetRValue(c1), GetGValue(c1), GetBValue(c1)));
    EXPECT_EQ(image.pixel(40, 6), qRgb(255, 255, 255));
    // Layers from the outside in along the selected cell: the dark frame starts at x = 38, the
    // white ring covers x = 40, and the colour begins at 38 + 4 = 42.
    EXPECT_EQ(image.pixel(38, 14), qRgb(0x1E, 0x1E, 0x1E));
}

TEST(ColorButton, SwatchSitsInItsFrameOnAGroundThatShowsTheEnabling)
{
    kalvix::ui::test::App();
    for (BOOL enabled : {TRUE, FALSE}) {
        CColorButton button;
        button.resize(40, 20);
        button.m_colour = RGB(0, 128, 0);
        button.EnableWindow(enabled);
        const QImage image = Render(button);
        const QRgb ground = enabled ? qRgb(255, 255, 255) : qRgb(0xC0, 0xC0, 0xC0);
        const QRgb frame = qRgb(0xD5, 0xDB, 0xE2);
        EXPECT_EQ(image.pixel(0, 0), ground);
        EXPECT_EQ(image.pixel(5, 10), ground);
        // The frame's first pixel is (6, 4) and its last (34, 16), one pixel thick. The colour
        // therefore fills (7, 5) to (33, 15), and the ground shows again at (35, 17).
        EXPECT_EQ(image.pixel(6, 4), frame);
        EXPECT_EQ(image.pixel(34, 16), frame);  // (w - 5 - 1, h - 3 - 1)
        EXPECT_EQ(image.pixel(35, 17), ground);
        EXPECT_EQ(image.pixel(7, 5), qRgb(0, 128, 0));
        EXPECT_EQ(image.pixel(33, 15), qRgb(0, 128, 0));
    }
}

TEST(ColorPopup, ChosenColourGoesBackToTheButton)
{
    kalvix::ui::test::App();
    CColorBankCtrl::SetSelectionPauseMs(0);
    CProbeColors palette;
    QWidget owner;
    auto* button = new CColorButton(&owner);
    button->resize(40, 20);
    // The popup takes its starting selection from the button's colour, so a palette colour must be
    // set before opening for cell 3 to come up selected.
    button->m_colour = palette.GetPaletteColour(3);
    CColorPopup popup(&owner, &palette);
    COLORREF chosen = 0;
    QObject::connect(&popup, &CColorPopup::ColourChosen, [&](CColorButton*, COLORREF c) { chosen = c; });
    // The call returns with the popup still open, so the test can go on to inspect and click it.
    popup.OnButtonClicked(button);
    ASSERT_TRUE(popup.IsOpen());
    CSelectColorDlg* dialog = popup.GetDialog();
    ASSERT_NE(dialog->GetBank(), nullptr);
    EXPECT_EQ(dialog->GetBank()->GetSelectedIndex(), 3);
    EXPECT_EQ(dialog->GetBank()->geometry(), QRect(5, 5, 278, 150));
    // The bordered bank of 278 x 150 sits 5 pixels in from each edge, which makes 288 x 160.
    EXPECT_EQ(dialog->size(), QSize(288, 160));
    // Clicking the already selected cell still chooses it.
    Click(dialog->GetBank(), QPoint(4 + 3 * 34 + 5, 5));
    // Delivers what the click posted, so the checks see the whole round trip without a running
    // event loop.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(chosen, palette.GetPaletteColour(3));
    // A second time on cell 9.
    popup.OnButtonClicked(button);
    // The dialog is asked for again because the earlier pointer belongs to the first opening. The
    // point (43, 33) is column 1, row 1, hence cell 8 + 1 = 9.
    Click(popup.GetDialog()->GetBank(), QPoint(4 + 34 + 5, 4 + 24 + 5));
    QCoreApplication::sendPostedEvents();
    // The popup writes the chosen colour into the button itself, besides emitting its signal.
    EXPECT_EQ(button->m_colour, palette.GetPaletteColour(9));
    // A click on the button while its popup is open only closes it.
    popup.OnButtonClicked(button);
    popup.OnButtonClicked(button);
    EXPECT_FALSE(popup.IsOpen());
}

TEST(ColorPopup, NearTheBottomOfTheScreenThePopupOpensAboveTheButton)
{
    kalvix::ui::test::App();
    CProbeColors palette;
    QWidget owner;
    auto* button = new CColorButton(&owner);
    button->resize(40, 20);
    CColorPopup popup(&owner, &palette);
    struct Row
    {
        int fromBottom;   // the button's top above the screen's free bottom
        bool above;
    };
    const QRect free = owner.screen()->availableGeometry();
    for (const Row& row : {Row{400, false}, Row{60, true}}) {
        SCOPED_TRACE(row.fromBottom);
        // The button sits at the owner's top left corner, so moving the owner places the button.
        // At 60 above the bottom about 40 pixels remain under the 20 pixel high button, too few
        // for the popup's 160.
        owner.move(free.left() + 10, free.bottom() - row.fromBottom);
        owner.show();
        popup.OnButtonClicked(button);
        ASSERT_TRUE(popup.IsOpen());
        const QPoint top = button->mapToGlobal(QPoint(0, 0));
        const QRect frame = popup.GetDialog()->geometry();
        // QRect::bottom() is the last row inside the rectangle, so one is added to compare it with
        // the button's top edge.
        if (row.above)
            EXPECT_EQ(frame.bottom() + 1, top.y());
        else
            EXPECT_EQ(frame.top(), top.y() + button->height());
        // Must be closed before the next row, where a click on the button would otherwise close
        // the popup instead of opening it.
        popup.Close();
    }
}

TEST(SelectColorDlg, MissingSeparatorLeavesTheDialogWithoutABank)
{
    kalvix::ui::test::App();
    CProbeColors palette;
    CSelectColorDlg dialog;
    dialog.m_pPalette = &palette;
    // Deleting a child widget takes it out of its parent, so the dialog no longer finds the
    // separator when it initialises.
    delete dialog.GetDlgItem(IDC_SELECT_COLOR_SEPARATOR);
    EXPECT_EQ(dialog.OnInitDialog(), 0);
    EXPECT_EQ(dialog.GetBank(), nullptr);
}

TEST(SelectColorDlg, WithoutPopupModeTheButtonsMoveBelowTheBank)
{
    kalvix::ui::test::App();
    CProbeColors palette;
    CSelectColorDlg dialog;
    dialog.m_pPalette = &palette;
    dialog.m_bPopupMode = 0;
    // The geometries are taken before OnInitDialog, which moves these controls; afterwards the
    // starting places would be lost.
    const QRect placeholder = dialog.GetDlgItem(IDC_SELECT_COLOR_PLACEHOLDER)->geometry();
    const QRect separator = dialog.GetDlgItem(IDC_SELECT_COLOR_SEPARATOR)->geometry();
    const QRect cancel = dialog.GetDlgItem(IDCANCEL)->geometry();
    dialog.OnInitDialog();
    // The bank takes the placeholder's place but is 150 high, so what lies below moves by the
    // difference in height.
    const int d = 150 - placeholder.height();
    EXPECT_EQ(dialog.GetBank()->geometry(), QRect(placeholder.topLeft(), QSize(278, 150)));
    EXPECT_EQ(dialog.GetDlgItem(IDC_SELECT_COLOR_SEPARATOR)->geometry(),
              QRect(placeholder.left(), separator.top() + d, 278, separator.height()));
    // The cancel button ends flush with the separator's new right end. QRect::topRight() is the
    // last pixel inside, hence the - 1.
    EXPECT_EQ(dialog.GetDlgItem(IDCANCEL)->geometry().topRight(),
              QPoint(separator.left() + 278 - 1, cancel.top() + d));
}

}  // namespace color_bank_test
