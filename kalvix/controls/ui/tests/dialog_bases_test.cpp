// The resizing dialog's rules, minimum size and grip, and the resizing
// property sheet's minimum page size, resizing and page re-placing.
#include "kalvix/controls/ui/resizing_dialog.h"
#include "kalvix/controls/ui/resizing_property_sheet.h"

#include "kalvix/controls/ui/tests/control_test_helpers.h"
#include "platform/ui/tests/test_app.h"

#include <QCoreApplication>
#include <QLayout>
#include <QScreen>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace dialog_bases_test {

// A dialog 300 x 200 with one control per rule, each at (10, 10) 50 x 20.
class ResizingDialogRules : public kalvix::controls::test::CQtFixture
{
protected:
    // The order matters: controls and rules first, then the size, then EnsureInitialised. The 300
    // x 200 in force at that moment is the base from which moves are measured and also the minimum
    // size.
    void SetUp() override
    {
        kalvix::ui::test::App();
        // The flags are bits, as the expected rectangles show: 1 moves right, 2 moves down, 4
        // stretches to the right and 8 stretches down. 5 and 10 combine moving and stretching
        // along one axis.
        for (WORD flags : {1, 2, 4, 5, 8, 10}) {
            auto* control = new QWidget(&dialog);
            control->setGeometry(10, 10, 50, 20);
            dialog.AddControl(control, 100 + flags);
            dialog.AddResizeRule(static_cast<WORD>(100 + flags), flags);
        }
        dialog.AddResizeRule(150, 0);   // flags 0 are not stored
        dialog.AddResizeRule(151, 1);   // no such control: skipped
        dialog.resize(300, 200);
        dialog.EnsureInitialised();
        dialog.show();
    }
    // The ids are 100 plus the flags, so a control can be looked up by the rule it follows.
    QRect At(int flags) const { return dialog.GetDlgItem(100 + flags)->geometry(); }

    CResizingDialog dialog;
};

TEST_F(ResizingDialogRules, ControlsFollowTheEdgesByTheirFlags)
{
    // Six rules from the loop and the one for id 151. That rule is stored although no control has
    // the id; it is skipped when the controls are placed.
    EXPECT_EQ(dialog.GetResizeRules().size(), 7u);
    dialog.resize(340, 230);
    // The dialog grows by 40 and 30. Flag 1 shifts x from 10 to 50, flag 4 widens 50 to 90. Where
    // both bits of an axis are set, stretching wins and the control stays at its place: 5 acts
    // like 4, and 10 like 8.
    const struct {
        int flags;
        QRect rect;
    } cases[] = {
        {1, QRect(50, 10, 50, 20)},  {2, QRect(10, 40, 50, 20)}, {4, QRect(10, 10, 90, 20)},
        {5, QRect(10, 10, 90, 20)},  {8, QRect(10, 10, 50, 50)}, {10, QRect(10, 10, 50, 50)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(At(c.flags), c.rect) << c.flags;
    // Back to the first size: everything returns.
    dialog.resize(300, 200);
    EXPECT_EQ(At(1), QRect(10, 10, 50, 20));
    EXPECT_EQ(At(4), QRect(10, 10, 50, 20));
}

TEST_F(ResizingDialogRules, MinimisingAndRestoringMovesNothing)
{
    // Minimising reports a size of 0 x 0. Taken as a real size it would shift the controls by -300
    // and -200.
    dialog.OnSize(SIZE_MINIMIZED, 0, 0);
    dialog.OnSize(SIZE_RESTORED, 300, 200);
    EXPECT_EQ(At(1), QRect(10, 10, 50, 20));
    EXPECT_EQ(At(10), QRect(10, 10, 50, 20));
}

TEST_F(ResizingDialogRules, NeverSmallerThanFirstShownAndGripInTheCorner)
{
    EXPECT_EQ(dialog.GetMinimumWidth(), 300);
    EXPECT_EQ(dialog.minimumSize(), QSize(300, 200));
    CString key;
    CResizingDialog keyed(0x5DE);
    keyed.GetTemplateKey(key);
    // The key is the template id in lower-case hexadecimal without a prefix.
    EXPECT_EQ(key, CString("5de"));
    // The point is in the corner, but the grip is not switched on yet, so it does not count.
    EXPECT_FALSE(dialog.IsOnSizeGrip(QPoint(299, 199)));
    dialog.m_bShowSizeGrip = 1;
    dialog.resize(320, 220);
    // The grip is a square of 17 pixels in the bottom right corner: 320 - 17 = 303 and 220 - 17 =
    // 203. A point at x = 300 is therefore outside it.
    EXPECT_EQ(dialog.GetGripRect(), CRect(303, 203, 320, 220));
    EXPECT_TRUE(dialog.IsOnSizeGrip(QPoint(319, 219)));
    EXPECT_FALSE(dialog.IsOnSizeGrip(QPoint(300, 219)));
}

// A sheet of two empty pages whose page area is made pageHeight high.
struct SSheetFixture {
    CResizingPropertySheet sheet{CString("Sheet")};
    CPropertyPage first{100};
    CPropertyPage second{101};
    explicit SSheetFixture(int pageHeight)
    {
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        // The first layout is a measurement: whatever part of the 400 the page area does not get
        // belongs to tabs, buttons and margins. The second adds that part to the wanted height. If
        // the area came out 320 high, a page of 250 would need a sheet of 400 + 250 - 320 = 330.
        Layout(400, 400);
        Layout(400, 400 + pageHeight - PageAreaHeight());
    }
    void Layout(int width, int height)
    {
        sheet.resize(width, height);
        // Applies the layout at once; the sheet is not shown, so the sizes could otherwise still
        // be the old ones when they are read.
        sheet.layout()->setGeometry(QRect(0, 0, width, height));
    }
    // The height of the area the pages are shown in.
    int PageAreaHeight() const { return first.parentWidget()->height(); }
};

TEST(ResizingPropertySheet, MinimumPageHeightResizesTheSheetAndMovesItsButtons)
{
    kalvix::ui::test::App();
    // A page of 250 is brought up to the minimum of 300 either way. A page of 350 shrinks to 300
    // unless m_bGrowOnly is set, so without that flag the minimum acts as the exact height.
    const struct {
        int page;
        int growOnly;
        int expectedPage;
    } cases[] = {{250, 0, 300}, {250, 1, 300}, {350, 1, 350}, {350, 0, 300}};
    for (const auto& c : cases) {
        SSheetFixture f(c.page);
        ASSERT_EQ(f.PageAreaHeight(), c.page);
        const int sheetHeight = f.sheet.height();
        const int okTop = f.sheet.GetOkButton()->mapTo(&f.sheet, QPoint(0, 0)).y();
        f.sheet.m_nMinPageHeight = 300;
        f.sheet.m_bGrowOnly = c.growOnly;
        f.sheet.EnsureInitialised();
        // The sheet's height and the OK button's place must change by the same amount as the page:
        // 50, 50, 0 and -50 for the four rows.
        const int dy = c.expectedPage - c.page;
        EXPECT_EQ(f.first.height(), c.expectedPage) << c.page << " " << c.growOnly;
        EXPECT_EQ(f.sheet.height(), sheetHeight + dy) << c.page << " " << c.growOnly;
        EXPECT_EQ(f.sheet.GetOkButton()->mapTo(&f.sheet, QPoint(0, 0)).y(), okTop + dy);
        EXPECT_EQ(f.sheet.GetPageRect().Height(), c.expectedPage);
    }
}

TEST(ResizingPropertySheet, GrownPageKeepsItsSizeAfterATabSwitch)
{
    kalvix::ui::test::App();
    SSheetFixture f(250);
    f.sheet.m_nMinPageHeight = 300;
    f.sheet.EnsureInitialised();
    // The arguments are added to the present size, so the page height goes from 300 to 310.
    f.sheet.ResizeSheet(20, 10);
    EXPECT_EQ(f.sheet.GetPageRect().Height(), 310);
    f.sheet.GetTabBar()->setCurrentIndex(1);
    // The newly shown page is put in place by a posted event, so its size is right only after the
    // queue has been delivered.
    QCoreApplication::sendPostedEvents(&f.sheet);
    EXPECT_EQ(f.sheet.GetActivePage(), &f.second);
    EXPECT_EQ(f.second.size(), QSize(f.sheet.GetPageRect().Width(), 310));
}

TEST(ResizingPropertySheet, PagesShowTheFirstPagesFontAndTitlesStayInRange)
{
    kalvix::ui::test::App();
    SSheetFixture f(250);
    QFont odd(QStringLiteral("DejaVu Serif"), 14);
    f.first.setFont(odd);
    // The first page's font is passed on here, so it has to be set on that page beforehand.
    f.sheet.EnsureInitialised();
    EXPECT_EQ(f.second.font().family(), odd.family());
    EXPECT_EQ(f.second.font().pointSize(), 14);
    CResizingPropertySheet::SetPageTitle(&f.sheet, &f.second, "Renamed");
    EXPECT_EQ(f.sheet.GetTabBar()->tabText(1), QStringLiteral("Renamed"));
    CPropertyPage stranger(102);
    // A page that is not in the sheet and a null sheet are both ignored, and the first tab keeps
    // its caption.
    CResizingPropertySheet::SetPageTitle(&f.sheet, &stranger, "x");
    CResizingPropertySheet::SetPageTitle(nullptr, &f.first, "x");
    EXPECT_EQ(f.sheet.GetTabBar()->tabText(0), f.first.GetCaption().GetString());
}

}  // namespace dialog_bases_test

namespace dialog_bases_test {

// A sheet owned by a view inside the main window opens over the middle of
// that window, whole on the screen, with its OK button reachable.
TEST(ResizingPropertySheet, OpensCentredOverItsOwnersWindow)
{
    kalvix::ui::test::App();
    QWidget window;
    window.setGeometry(120, 80, 560, 440);
    QWidget view(&window);
    view.setGeometry(0, 60, 560, 380);
    window.show();
    // The owner passed is the inner view, yet the sheet must centre on the window around it. The
    // view's middle lies 30 pixels lower than the window's (330 against 300), so centring on the
    // view would fail the check below.
    CResizingPropertySheet sheet(CString("Sheet"), &view);
    CPropertyPage first(100);
    CPropertyPage second(101);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.EnsureInitialised();
    sheet.show();
    QCoreApplication::processEvents();
    const QPoint offset = sheet.geometry().center() - window.geometry().center();
    // Centres are whole pixels and may be rounded, hence the small tolerance.
    EXPECT_LE(std::abs(offset.x()), 2);
    EXPECT_LE(std::abs(offset.y()), 2);
    const QRect screen = sheet.screen()->availableGeometry();
    // Uses the frame geometry, so a title bar and borders must fit on the screen too.
    EXPECT_TRUE(screen.contains(sheet.frameGeometry())) << sheet.frameGeometry().x() << "," << sheet.frameGeometry().y();
    sheet.hide();
}

}  // namespace dialog_bases_test
