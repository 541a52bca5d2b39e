// The wizard frame and the page base: navigation along successor lists,
// ending, posted commands and the layout.
#include "kalvix/controls/ui/displays/text_displays.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/colored_button.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "platform/ui/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdlib>

namespace wizard_test {

using kalvix::wizard::test::CListWizard;
using kalvix::wizard::test::CScriptedPage;
using kalvix::wizard::test::CWizardFixture;
using kalvix::wizard::test::RunPosted;

// 1 -> 2 -> {3, 4}; 3 -> 4; 4 is the last page.
void BranchingSequence(CListWizard& w)
{
    w.SetNextPage(1, 2);
    w.SetNextPages2(2, 3, 4);
    w.SetNextPage(3, 4);
    w.SetNextPage(4, -1);
}

class WizardNavigation : public CWizardFixture
{
};

TEST_F(WizardNavigation, FirstShowEntersTheFirstPageWithBackDisabled)
{
    CListWizard w({200, 200, 200, 200}, BranchingSequence);
    w.Start();
    ASSERT_EQ(w.Shown(), 1);
    EXPECT_FALSE(w.IsButtonEnabled(CWizard::BackButton));
    EXPECT_TRUE(w.IsButtonEnabled(CWizard::NextButton));
    EXPECT_EQ(w.Page(1)->events, (std::vector<std::string>{"activate+", "enter+"}));
    // A Back that reaches the first page anyway shows it again, entered backwards.
    w.EnableBack(TRUE);
    w.Page(1)->events.clear();
    EXPECT_EQ(w.OnBack(), 1);
    EXPECT_EQ(w.Shown(), 1);
    EXPECT_EQ(w.Page(1)->events.back(), "enter-");
}

TEST_F(WizardNavigation, ChoiceCodesPickSuccessorAndBackPage)
{
    struct Case {
        int choice;
        int target;
        int afterBack;
    };
    const Case cases[] = {
        {0xFF01, 4, 1},   // Back skips page 2
        {0xEE01, 4, 3},   // page 4 keeps the Back page of its earlier visit
        {0x0105, 3, 2},   // index beyond the list: successor 0
        {-1, 3, 2},
        {0x0001, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        CListWizard w({200, 200, 200, 200}, BranchingSequence);
        w.Start();
        // 1 -> 2 -> 3 -> 4, back to 2: page 4 last came from page 3.
        w.OnNext();
        w.OnNext();
        w.OnNext();
        ASSERT_EQ(w.Shown(), 4);
        w.OnBack();
        w.OnBack();
        ASSERT_EQ(w.Shown(), 2);
        w.Page(2)->m_nNextChoice = c.choice;
        w.OnNext();
        EXPECT_EQ(w.Shown(), c.target);
        EXPECT_EQ(w.m_nLastSuccessorIndex, c.choice == -1 ? 0 : (c.choice & 0xFF));
        w.OnBack();
        EXPECT_EQ(w.Shown(), c.afterBack);
    }
}

TEST_F(WizardNavigation, ExplicitBackPageWins)
{
    CListWizard w({200, 200, 200, 200}, [](CListWizard& wiz) {
        BranchingSequence(wiz);
        EXPECT_EQ(wiz.SetBackPage(3, 1), 1);
        EXPECT_EQ(wiz.SetBackPage(3, 9), 0);
    });
    w.Start();
    w.OnNext();
    w.OnNext();
    ASSERT_EQ(w.Shown(), 3);
    w.OnBack();
    EXPECT_EQ(w.Shown(), 1);
}

TEST_F(WizardNavigation, IncompletePageHoldsNextAndTwoPassesNextButNotFinish)
{
    CListWizard w({200, 200, 200, 200}, BranchingSequence);
    w.Start();
    w.Page(1)->m_bPageComplete = 0;
    w.OnNext();
    EXPECT_EQ(w.Shown(), 1);

    w.Page(1)->m_bPageComplete = 2;
    w.OnNext();
    ASSERT_EQ(w.Shown(), 2);

    // Finish walks this and every later page: page 3 answering 2 keeps the
    // wizard open, with the message only while Next is visible and enabled.
    CScopedStringTable strings({{IDS_WIZ_INCOMPLETE, "Please complete every page."}});
    std::vector<std::string> boxes;
    kalvix::ui::CScopedMessageBoxHandler handler([&](const kalvix::ui::SMessageBoxRequest& r) {
        boxes.push_back(r.text);
        return IDOK;
    });
    w.Page(3)->m_bPageComplete = 2;
    w.OnFinish();
    EXPECT_EQ(w.GetEndCode(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Please complete every page."});
    w.EnableNext(FALSE);
    w.OnFinish();
    w.ShowNext(FALSE);
    w.EnableNext(TRUE);
    w.OnFinish();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(w.GetEndCode(), 0);
    EXPECT_EQ(w.m_bClosing, 0);

    w.Page(3)->m_bPageComplete = 1;
    w.OnFinish();
    EXPECT_EQ(w.GetEndCode(), IDOK);
    EXPECT_EQ(w.m_bClosing, 1);
    EXPECT_EQ(w.Page(2)->events.back(), "deactivate+");
}

TEST_F(WizardNavigation, LastPageEndsTheWizardOnNext)
{
    {
        // Declared last: Next is disabled unless the page hides Finish.
        CListWizard w({200, 200}, [](CListWizard& wiz) {
            wiz.SetNextPage(1, 2);
            wiz.SetNextPage(2, -1);
        });
        w.Start();
        w.OnNext();
        ASSERT_EQ(w.Shown(), 2);
        EXPECT_FALSE(w.IsButtonEnabled(CWizard::NextButton));
        EXPECT_TRUE(w.IsButtonShown(CWizard::FinishButton));
        w.OnNext();
        EXPECT_EQ(w.GetEndCode(), 0);
        w.Page(2)->hideFinish = 1;
        w.OnBack();
        w.OnNext();
        EXPECT_TRUE(w.IsButtonEnabled(CWizard::NextButton));
        EXPECT_FALSE(w.IsButtonShown(CWizard::FinishButton));
        w.OnNext();
        EXPECT_EQ(w.GetEndCode(), IDOK);
        EXPECT_EQ(w.Page(2)->events.back(), "deactivate+");
    }
    {
        // The last-page flag ends at once, without asking for a successor.
        CListWizard w({200, 200}, [](CListWizard& wiz) { wiz.SetNextPage(1, 2); });
        w.Start();
        w.Page(1)->m_bLastPage = 1;
        w.OnNext();
        EXPECT_EQ(w.GetEndCode(), IDOK);
        EXPECT_EQ(w.Shown(), 1);
    }
}

class WizardEnding : public CWizardFixture
{
};

TEST_F(WizardEnding, ResultsOfFinishCloseAndCancel)
{
    struct Case {
        const char* what;
        int finishResult;
        int canCancel;
        std::function<void(CListWizard&)> act;
        int result;
    };
    const Case cases[] = {
        {"finish", 0, 1, [](CListWizard& w) { w.OnCommand(IDOK); }, IDOK},
        {"finish as cancelled", kFinishResultCancel, 1, [](CListWizard& w) { w.OnCommand(IDOK); }, IDCANCEL},
        {"close", 0, 1, [](CListWizard& w) { w.Page(2)->PostClose(1); }, IDOK},
        {"close as cancelled", kFinishResultCancel, 1, [](CListWizard& w) { w.Page(2)->PostClose(1); },
         kWizardCloseResult},
        {"cancel", 0, 1, [](CListWizard& w) { w.Page(2)->PostCancel(); }, IDCANCEL},
        {"cancel refused", 0, 0, [](CListWizard& w) { w.OnCommand(IDCANCEL); }, 0},
        {"escape", 0, 1, [](CListWizard& w) { w.reject(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListWizard w({200, 200}, [](CListWizard& wiz) {
            wiz.SetNextPage(1, 2);
            wiz.SetNextPage(2, -1);
        });
        w.Start();
        w.OnNext();
        w.Page(2)->finishResult = c.finishResult;
        w.Page(2)->canCancel = c.canCancel;
        c.act(w);
        RunPosted();
        EXPECT_EQ(w.GetEndCode(), c.result);
    }
}

TEST_F(WizardEnding, CloseWithIncompletePageStillEndsWithOk)
{
    CScopedStringTable strings({{IDS_WIZ_INCOMPLETE, "Incomplete"}});
    int boxes = 0;
    kalvix::ui::CScopedMessageBoxHandler handler([&](const kalvix::ui::SMessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    CListWizard w({200, 200}, [](CListWizard& wiz) {
        wiz.SetNextPage(1, 2);
        wiz.SetNextPage(2, -1);
    });
    w.Start();
    w.Page(2)->m_bPageComplete = 0;
    w.Page(1)->finishResult = kFinishResultCancel;
    w.OnCommand(IDC_WIZARD_CLOSE);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(w.GetEndCode(), IDOK);
}

TEST_F(WizardEnding, PostedCommandsRunAfterTheHandlerInOrder)
{
    CListWizard w({200, 200, 200}, [](CListWizard& wiz) {
        wiz.SetNextPage(1, 2);
        wiz.SetNextPage(2, 3);
        wiz.SetNextPage(3, -1);
    });
    w.Start();
    int shownDuringHandler = -1;
    w.Page(1)->onEnter = nullptr;
    w.Page(2)->onEnter = [&] {
        w.Page(2)->PostNext();
        w.Page(2)->PostBack();
        shownDuringHandler = w.Shown();
    };
    w.OnNext();
    EXPECT_EQ(shownDuringHandler, 2);
    w.Page(2)->onEnter = nullptr;
    RunPosted();
    // Next to page 3, then Back to page 2.
    EXPECT_EQ(w.Shown(), 2);
    EXPECT_EQ(w.Page(3)->events, (std::vector<std::string>{"activate+", "enter+", "deactivate-"}));
}

TEST_F(WizardEnding, PostFinishSetsClosingOnlyForOne)
{
    kalvix::ui::CScopedMessageBoxHandler handler([](const kalvix::ui::SMessageBoxRequest&) { return IDOK; });
    CListWizard w({200, 200}, [](CListWizard& wiz) { wiz.SetNextPage(1, 2); });
    w.Start();
    w.Page(1)->m_bPageComplete = 0;   // Finish is refused, the flag stays visible
    w.Page(1)->PostFinish(2);
    EXPECT_EQ(w.m_bClosing, 0);
    RunPosted();
    EXPECT_EQ(w.GetEndCode(), 0);
    w.Page(1)->PostFinish(1);
    EXPECT_EQ(w.m_bClosing, 1);
    // Once closing, a page change stops before the new page is shown.
    w.Page(1)->m_bPageComplete = 1;
    w.OnNext();
    EXPECT_EQ(w.Shown(), 1);

    // A page without a wizard posts nothing and draws no heading.
    CScriptedPage orphan(nullptr);
    orphan.PostFinish(1);
    orphan.PostClose(1);
    orphan.SetHeaderText("Heading", TRUE);
    EXPECT_EQ(orphan.GetHeaderText(), CString("Heading"));
}

TEST_F(WizardEnding, DeclaredWizardRunsModallyToFinishAndToCancel)
{
    for (int cancel = 0; cancel < 2; ++cancel) {
        CListWizard w({200, 240, 200}, [](CListWizard& wiz) {
            wiz.SetNextPage(1, 2);
            wiz.SetNextPage(2, 3);
            wiz.SetNextPage(3, -1);
        });
        std::vector<int> visited;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog&) {
            w.show();
            QApplication::processEvents();
            visited.push_back(w.Shown());
            for (int i = 0; i < 2; ++i) {
                w.GetButton(CWizard::NextButton)->click();
                visited.push_back(w.Shown());
            }
            w.GetButton(cancel ? CWizard::CancelButton : CWizard::FinishButton)->click();
            return w.GetEndCode();
        });
        EXPECT_EQ(w.DoModal(), cancel ? IDCANCEL : IDOK);
        EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(w.Page(3)->events.back(), cancel ? "enter+" : "deactivate+");
    }
}

// Enter presses the default button shown and enabled, wherever the focus is
// in the wizard: Next while it leads on, Finish where it is offered.
TEST_F(WizardEnding, EnterPressesTheDefaultButtonOnly)
{
    struct Case {
        const char* what;
        std::function<void(CListWizard&)> prepare;   // on page 1, before Enter
        bool onLastPage;
        bool intoTheEdit;   // Enter typed in a line edit of the page
        int shownAfter;
        int result;
        bool onBack = false;   // Enter on the focused Back button
    };
    const Case cases[] = {
        {"next on the first page", nullptr, false, false, 2, 0},
        {"next from a page's line edit", nullptr, false, true, 2, 0},
        {"finish on the last page", nullptr, true, false, 2, IDOK},
        {"finish from the last page's line edit", nullptr, true, true, 2, IDOK},
        {"next disabled, finish shown", [](CListWizard& w) { w.EnableNext(FALSE); }, false, false, 1, 0},
        {"next disabled, finish hidden",
         [](CListWizard& w) {
             w.EnableNext(FALSE);
             w.ShowFinish(FALSE);
         },
         false, true, 1, 0},
        {"buttons disabled while busy", [](CListWizard& w) { w.DisableButtons(); }, false, false, 1, 0},
        {"next hidden, finish shown", [](CListWizard& w) { w.ShowNext(FALSE); }, false, false, 1, IDOK},
        {"next and finish hidden",
         [](CListWizard& w) {
             w.ShowNext(FALSE);
             w.ShowFinish(FALSE);
         },
         false, false, 1, 0},
        {"the focused back button", nullptr, true, false, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListWizard w({200, 200}, [](CListWizard& wiz) {
            wiz.SetNextPage(1, 2);
            wiz.SetNextPage(2, -1);
        });
        w.Start();
        auto* edit1 = new QLineEdit(w.Page(1));
        auto* edit2 = new QLineEdit(w.Page(2));
        edit1->show();
        edit2->show();
        if (c.onLastPage) {
            w.OnNext();
            ASSERT_EQ(w.Shown(), 2);
        }
        if (c.prepare)
            c.prepare(w);
        QWidget* target = c.onLastPage ? w.Page(2) : w.Page(1);
        if (c.intoTheEdit)
            target = c.onLastPage ? edit2 : edit1;
        if (c.onBack)
            target = w.GetButton(CWizard::BackButton);
        w.activateWindow();
        target->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        RunPosted();
        EXPECT_EQ(w.Shown(), c.shownAfter);
        EXPECT_EQ(w.GetEndCode(), c.result);
        // A page never ends as a dialog of its own.
        EXPECT_TRUE(w.GetShownPage()->isVisible() || w.GetEndCode() != 0);
    }
}

// Next, else Finish, is the default button and holds the focus as a page
// comes up, also when the focus was in a control of the page that went;
// Help never takes it (Enter on a focused button presses that button).
TEST_F(WizardEnding, TheDefaultButtonTakesTheFocusAsAPageComesUp)
{
    CListWizard w({200, 200}, [](CListWizard& wiz) {
        wiz.SetNextPage(1, 2);
        wiz.SetNextPage(2, -1);
    });
    w.Start();
    w.activateWindow();
    QPushButton* help = w.GetButton(CWizard::HelpButton);
    QPushButton* next = w.GetButton(CWizard::NextButton);
    QPushButton* finish = w.GetButton(CWizard::FinishButton);
    EXPECT_EQ(w.focusWidget(), next) << "the first page";
    EXPECT_TRUE(next->isDefault());
    EXPECT_FALSE(help->isDefault());

    // Enter in a line edit of the first page: the page goes with the focus.
    auto* edit = new QLineEdit(w.Page(1));
    edit->show();
    edit->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    RunPosted();
    ASSERT_EQ(w.Shown(), 2);
    EXPECT_EQ(w.focusWidget(), finish) << "the last page: Next is disabled";
    EXPECT_TRUE(finish->isDefault());
    EXPECT_FALSE(next->isDefault());

    // Back with the focus on Help: the first page comes up with Next.
    help->setFocus();
    w.OnBack();
    ASSERT_EQ(w.Shown(), 1);
    EXPECT_EQ(w.focusWidget(), next);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.focusWidget(), &again);
    RunPosted();
    EXPECT_EQ(w.Shown(), 2) << "Enter goes on, it does not ask for help";
}

class WizardLayout : public CWizardFixture
{
protected:
    // Help, Cancel, Back, Next and Finish of the template's width side by side.
    static constexpr int kButtonRowWidth = 5 * 75 + 5 * 4;
};

TEST_F(WizardLayout, LayoutStringsUseTheirLowEightBitsWithinRange)
{
    CScopedStringTable strings({{IDS_WIZ_BAR_BUTTON_WIDTH, "300"},
                                {IDS_WIZ_SUBHEADER_HEIGHT, "81"},
                                {IDS_WIZ_MAP_HEIGHT, "x"},
                                {IDS_WIZ_BAR_HEIGHT, "45"}});
    CListWizard w({200}, nullptr);
    EXPECT_EQ(w.m_nBarButtonWidth, 44);
    EXPECT_EQ(w.m_nSubHeaderHeight, 35);
    EXPECT_EQ(w.m_nMapHeight, 75);
    EXPECT_EQ(w.m_nBarHeight, 45);
    EXPECT_EQ(w.m_nHeaderHeight, 65);
}

TEST_F(WizardLayout, ButtonsOfEachModeSitOnTheRow)
{
    const int mode0[] = {0, 1};
    for (int bar : mode0) {
        SCOPED_TRACE(bar);
        CListWizard w({200, 200}, [](CListWizard& wiz) { wiz.SetNextPage(1, 2); });
        w.m_bButtonBar = bar;
        w.Start();
        const int top = w.GetButtonRowTop() + 7;
        const int right = w.GetContentRight();
        const int gap = bar ? 10 : 4;
        const QRect help = w.GetButton(CWizard::HelpButton)->geometry();
        const QRect cancel = w.GetButton(CWizard::CancelButton)->geometry();
        const QRect back = w.GetButton(CWizard::BackButton)->geometry();
        const QRect next = w.GetButton(CWizard::NextButton)->geometry();
        const QRect finish = w.GetButton(CWizard::FinishButton)->geometry();
        for (const QRect& r : {help, cancel, back, next, finish})
            EXPECT_EQ(r.top(), top);
        EXPECT_EQ(help.left(), 7);
        EXPECT_EQ(cancel.left(), help.right() + 1 + gap);
        EXPECT_EQ(next.left(), back.right() + 1 + gap);
        // The pair is centred in the content unless that would cover Cancel.
        const int centred = 7 + (right - 7 - (next.right() + 1 - back.left())) / 2;
        EXPECT_EQ(back.left(), std::max(centred, cancel.right() + 1 + gap));
        EXPECT_GT(finish.left(), next.right());
        EXPECT_EQ(finish.right() + 1, right);
        if (bar) {
            EXPECT_EQ(finish.width(), w.m_nBarButtonWidth);
            EXPECT_EQ(finish.height(), w.m_nBarHeight - 16);
        }
    }
    // A page narrower than the buttons widens the window: no button covers
    // another (Back used to lie over Cancel).
    for (int bar : mode0) {
        SCOPED_TRACE(bar);
        CListWizard w({40, 40}, [](CListWizard& wiz) { wiz.SetNextPage(1, 2); });
        w.m_bButtonBar = bar;
        w.Start();
        std::vector<QRect> row;
        for (CWizard::Button b : {CWizard::HelpButton, CWizard::CancelButton, CWizard::BackButton,
                                  CWizard::NextButton, CWizard::FinishButton})
            row.push_back(w.GetButton(b)->geometry());
        for (std::size_t i = 1; i < row.size(); ++i)
            EXPECT_GT(row[i].left(), row[i - 1].right()) << i;
        EXPECT_EQ(row.back().right() + 1, w.GetContentRight());
        EXPECT_LE(w.GetContentRight(), w.width());
    }
    {
        CListWizard w({200}, [](CListWizard& wiz) { wiz.SetNextPage(1, -1); });
        w.m_nButtonMode = 1;
        w.m_strFinishText = "Close";
        w.Start();
        const int right = w.GetContentRight();
        const QRect finish = w.GetButton(CWizard::FinishButton)->geometry();
        const QRect cancel = w.GetButton(CWizard::CancelButton)->geometry();
        const QRect help = w.GetButton(CWizard::HelpButton)->geometry();
        EXPECT_EQ(finish.right() + 1, right);
        EXPECT_EQ(cancel.right() + 1 + 4, finish.left());
        EXPECT_EQ(help.right() + 1 + 4, cancel.left());
        EXPECT_FALSE(w.IsButtonShown(CWizard::BackButton));
        EXPECT_FALSE(w.IsButtonShown(CWizard::NextButton));
        EXPECT_EQ(w.GetButton(CWizard::FinishButton)->text(), QString("Close"));
    }
    {
        CListWizard w({200}, [](CListWizard& wiz) { wiz.SetNextPage(1, -1); });
        w.m_nButtonMode = 2;
        w.Start();
        EXPECT_EQ(w.GetButton(CWizard::CancelButton)->geometry().right() + 1, w.GetContentRight());
        for (CWizard::Button b : {CWizard::HelpButton, CWizard::BackButton, CWizard::NextButton,
                                  CWizard::FinishButton})
            EXPECT_FALSE(w.IsButtonShown(b));
        EXPECT_TRUE(w.IsButtonShown(CWizard::CancelButton));
    }
}

// In the button bar every button is round, on white, with its edge in the
// colour of its kind (Help apart from the other four).
TEST_F(WizardLayout, TheButtonBarDrawsRoundButtonsEdgedInTheirColoursOnWhite)
{
    CListWizard w({200}, [](CListWizard& wiz) { wiz.SetNextPage(1, -1); });
    w.m_bButtonBar = 1;
    w.Start();
    auto pixelsNear = [](const QImage& image, COLORREF colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                n += std::abs(qRed(p) - GetRValue(colour)) < 24 && std::abs(qGreen(p) - GetGValue(colour)) < 24 &&
                             std::abs(qBlue(p) - GetBValue(colour)) < 24
                         ? 1
                         : 0;
            }
        return n;
    };
    struct Case {
        CWizard::Button button;
        COLORREF edge;
    };
    for (const Case& c : {Case{CWizard::HelpButton, RGB(200, 117, 27)}, Case{CWizard::CancelButton, RGB(153, 178, 122)}}) {
        SCOPED_TRACE(c.button);
        CColoredButton* button = w.GetButton(c.button);
        EXPECT_EQ(button->height(), w.m_nBarHeight - 16);
        const QImage image = button->grab().toImage();
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "the corners are the bar's white";
        EXPECT_GT(pixelsNear(image, c.edge), image.width()) << "an edge all round";
    }
}

TEST_F(WizardLayout, PageSizeAndBandsSetTheFrame)
{
    CListWizard w({200, 260}, [](CListWizard& wiz) {
        wiz.SetNextPage(1, 2);
        wiz.SetNextPage(2, -1);
    });
    w.m_bShowHeader = 1;
    w.m_bShowSubHeader = 1;
    w.Start();
    CScriptedPage* page = w.Page(1);
    // No picture: the page sits at the left margin below both bands.
    EXPECT_EQ(page->pos(), QPoint(7, 7 + 65 + 35));
    EXPECT_EQ(w.GetButtonRowTop(), 7 + 65 + 35 + 200 + 7);
    // The frame is as wide as the page, or as the five buttons in a row.
    EXPECT_EQ(w.GetContentRight(), 7 + std::max(kWizardPageWidth, kButtonRowWidth));
    EXPECT_EQ(w.width(), w.GetContentRight() + 7);
    EXPECT_EQ(w.height(), w.GetButtonRowTop() + 23 + 14);

    // A page without the sub-header moves up.
    w.Page(2)->m_bShowSubHeader = 0;
    w.OnNext();
    EXPECT_EQ(w.Page(2)->pos(), QPoint(7, 7 + 65));
}

// A default picture the language pack lacks takes no room: no empty picture
// control in the top-left corner (it showed as a dot) and no separator; a
// picture that loads stands left of the page at its own size.
TEST_F(WizardLayout, APictureThatCannotBeLoadedTakesNoRoom)
{
    constexpr UINT kPicture = 3076;
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "picture present" : "picture missing");
        kalvix::ui::CScopedBitmapSource source([present](UINT id, QImage& image) {
            if (!present || id != kPicture)
                return false;
            image = QImage(40, 120, QImage::Format_RGB32);
            image.fill(Qt::blue);
            return true;
        });
        CListWizard w({200}, [](CListWizard& wiz) { wiz.SetNextPage(1, -1); });
        w.SetDefaultPicture(static_cast<int>(kPicture));
        w.Start();
        QWidget* picture = w.GetDlgItem(IDC_WIZ_PICTURE);
        QWidget* separator = w.GetDlgItem(IDC_WIZ_SEPARATOR);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(separator, nullptr);
        EXPECT_EQ(!picture->isHidden(), present);
        EXPECT_EQ(!separator->isHidden(), present);
        if (present) {
            EXPECT_EQ(picture->geometry(), QRect(7, 7, 42, 122));
            EXPECT_GT(w.Page(1)->x(), separator->geometry().right());
        } else {
            EXPECT_EQ(w.Page(1)->pos().x(), 7) << "the page starts at the margin";
        }
    }
}

// A taller page grows the window about its centre, but never past the
// bottom of the screen: the buttons stay where they can be pressed.
TEST_F(WizardLayout, ATallerPageKeepsTheWindowOnTheScreen)
{
    CListWizard w({100, 420}, [](CListWizard& wiz) {
        wiz.SetNextPage(1, 2);
        wiz.SetNextPage(2, -1);
    });
    w.Start();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect desk = screen->availableGeometry();
    const int before = w.height();
    w.move(w.x(), desk.bottom() - before - 10);
    w.OnNext();
    ASSERT_GT(w.height(), before);
    ASSERT_LE(w.height(), desk.height());
    EXPECT_LE(w.geometry().bottom(), desk.bottom());
    EXPECT_GE(w.geometry().top(), desk.top());
}

// A page that notes what the two bands show while it is laid out.
class CBandPage : public CScriptedPage
{
public:
    using CScriptedPage::CScriptedPage;
    int OnPrepareLayout(BOOL forward) override
    {
        for (int i = 0; i < 2; ++i)
            if (auto* band = GetWizard()->GetDlgItemAs<CSimpleTextControl>(1111 + i))
                bandsAtLayout[i] = band->GetText().GetString();
        return CScriptedPage::OnPrepareLayout(forward);
    }
    std::string bandsAtLayout[2];
};

class CBandWizard : public CListWizard
{
public:
    using CListWizard::CListWizard;
    int CreatePages() override
    {
        // The heights given to the constructor.
        for (int height : {200, 200, 260}) {
            auto* page = new CBandPage(this, height);
            pages.push_back(page);
            AddPage(page, 5000 + static_cast<UINT>(pages.size()));
        }
        return 1;
    }
    CBandPage* Band(int number) const { return static_cast<CBandPage*>(Page(number)); }
};

TEST_F(WizardLayout, CaptionAndBandsClearOnlyWhenTheHeightChanges)
{
    CBandWizard w({200, 200, 260}, [](CListWizard& wiz) {
        wiz.SetNextPage(1, 2);
        wiz.SetNextPage(2, 3);
        wiz.SetNextPage(3, -1);
        wiz.Page(1)->m_strHeading = "Connect";
    });
    w.m_bShowHeader = 1;
    w.m_strHeaderText = "Profile run";
    w.m_bShowSubHeader = 1;
    w.SetTitlePrefix("Oven set-up");
    w.setWindowTitle("Saved");
    w.Start();
    EXPECT_EQ(w.GetCaption(), CString("Oven set-up : Saved"));
    w.Page(2)->m_strTitle = "Probes";
    w.Page(3)->m_strTitle = "Labels";
    w.Page(3)->m_strHeading = "Label each probe";
    w.OnNext();
    // Same height: the old caption and bands are still up while the page is laid out.
    EXPECT_EQ(w.Page(2)->captionAtLayout, "Oven set-up : Saved");
    EXPECT_EQ(w.Band(2)->bandsAtLayout[0], "Profile run");
    EXPECT_EQ(w.Band(2)->bandsAtLayout[1], "Connect");
    EXPECT_EQ(w.GetCaption(), CString("Oven set-up : Probes"));
    w.OnNext();
    EXPECT_EQ(w.Page(3)->captionAtLayout, "");
    EXPECT_EQ(w.Band(3)->bandsAtLayout[0], "");
    EXPECT_EQ(w.Band(3)->bandsAtLayout[1], "");
    EXPECT_EQ(w.GetCaption(), CString("Oven set-up : Labels"));
    auto* band = qobject_cast<CSimpleTextControl*>(w.GetDlgItem(1112));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetText(), CString("Label each probe"));

    w.m_bShowSequenceNumber = 1;
    w.OnBack();
    EXPECT_EQ(w.GetCaption(), CString("Saved - Sequence (2)"));
}

// A page heading that names its logger ("<<1>>") shows the logger's number
// in a box of the logger's colour in the sub-header band, not the marks.
TEST_F(WizardLayout, SubHeaderShowsTheNamedLoggerInItsColouredBox)
{
    constexpr COLORREF kLoggerColour = RGB(255, 0, 0);
    CListWizard w({200}, [](CListWizard& wiz) {
        wiz.SetNextPage(1, -1);
        CScriptedPage* page = wiz.Page(1);
        page->m_strHeading = "Probes of logger <<1>>";
        page->m_nHeadingMode = 1;
        page->m_strSecondHeading = "2";
        page->m_clrSecondHeading = kLoggerColour;
    });
    w.m_bShowSubHeader = 1;
    w.Start();
    auto* band = qobject_cast<CSimpleTextControl*>(w.GetDlgItem(1112));
    ASSERT_NE(band, nullptr);
    QImage image(band->width(), band->height(), QImage::Format_RGB32);
    {
        CDC dc(&image);
        band->PaintTo(&dc);
        dc.Flush();
    }
    int boxPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            boxPixels += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    EXPECT_GT(boxPixels, 20);

    // Plain headings keep no box.
    w.Page(1)->m_nHeadingMode = 0;
    w.SetBannerText(w.Page(1)->m_strHeading, 0, "2", kLoggerColour);
    QImage plain(band->width(), band->height(), QImage::Format_RGB32);
    {
        CDC dc(&plain);
        band->PaintTo(&dc);
        dc.Flush();
    }
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            ASSERT_NE(plain.pixel(x, y), qRgb(255, 0, 0));
}

TEST_F(WizardLayout, HelpSubstitutionAndDisabledButtonsRestore)
{
    CListWizard w({200, 200}, [](CListWizard& wiz) { wiz.SetNextPage(1, 2); });
    w.AddIdSubstitution(5001, 0);
    w.AddIdSubstitution(5002, 7002);
    w.Start();
    EXPECT_EQ(w.Page(1)->m_nHelpId, 5000u);   // a pair value of 0 changes nothing
    EXPECT_EQ(w.Page(2)->m_nHelpId, 7002u);

    w.DisableButtons();
    for (CWizard::Button b : {CWizard::CancelButton, CWizard::NextButton, CWizard::FinishButton})
        EXPECT_FALSE(w.IsButtonEnabled(b));
    w.RestoreButtons();
    EXPECT_TRUE(w.IsButtonEnabled(CWizard::NextButton));
    EXPECT_FALSE(w.IsButtonEnabled(CWizard::BackButton));
}

TEST_F(WizardLayout, NodesCopyTheirSuccessors)
{
    CScriptedPage a(nullptr), b(nullptr);
    auto list = std::make_unique<CWizardNode::Successors>(CWizardNode::Successors{&b});
    CWizardNode node(&a, std::move(list));
    node.m_pPreviousPage = &b;
    CWizardNode copy(node);
    EXPECT_NE(copy.m_pSuccessors.get(), node.m_pSuccessors.get());
    EXPECT_EQ(*copy.m_pSuccessors, *node.m_pSuccessors);
    EXPECT_FALSE(copy.IsEqual(node));
    EXPECT_TRUE(node.IsEqual(node));
}

// The long successor forms keep their order and stop at the first -1.
TEST_F(WizardLayout, LongSuccessorListsKeepTheirOrder)
{
    CListWizard w(std::vector<int>(14, 100), [](CListWizard& wizard) {
        wizard.SetNextPages13(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
        wizard.SetNextPages6(2, 14, 3, -1, 4, 5, 6);
        wizard.SetNextPage(14, -1);
    });
    w.Start();
    const auto numbers = [&w](int page) {
        std::vector<int> result;
        const CWizardNode* node = w.FindNode(w.pages[page - 1]);
        if (node && node->m_pSuccessors)
            for (const CWizardDlgBase* next : *node->m_pSuccessors)
                result.push_back(w.GetPageNumber(next));
        return result;
    };
    EXPECT_EQ(numbers(1), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(numbers(2), (std::vector<int>{14, 3}));
}

// A control font set before the pages are made reaches every page and its
// controls; without one the pages keep the frame's font.
TEST_F(WizardLayout, TheControlFontReachesThePagesAndTheirControls)
{
    for (const bool withFont : {true, false}) {
        SCOPED_TRACE(withFont);
        CListWizard w({120, 120}, BranchingSequence);
        if (withFont)
            w.m_pControlFont = CWizard::CreateWizardFont(CString("Serif"), 23, 700);
        w.Start();
        for (CScriptedPage* page : w.pages) {
            EXPECT_EQ(page->font().bold(), withFont);
            EXPECT_EQ(page->font().family() == "Serif", withFont);
            // A control made later gets the font when it is applied again.
            auto* child = new QWidget;
            child->setFont(QFont("Sans", 9));
            child->setParent(page);
            w.ApplyFont(page);
            EXPECT_EQ(child->font().bold(), withFont);
            EXPECT_EQ(child->font().family() == "Serif", withFont);
        }
    }
}

// F1 anywhere in the wizard is the current page's help; a wizard without
// the system menu keeps its title only.
TEST_F(WizardLayout, F1AsksThePageForHelpAndTheSystemMenuCanGo)
{
    class CHelpPage : public CScriptedPage
    {
    public:
        using CScriptedPage::CScriptedPage;
        int OnHelp() override { return ++helps; }
        int helps = 0;
    };
    class CHelpWizard : public CListWizard
    {
    public:
        using CListWizard::CListWizard;
        int CreatePages() override
        {
            page = new CHelpPage(this);
            AddPage(page, 5001);
            return 1;
        }
        CHelpPage* page = nullptr;
    };
    CHelpWizard w({200}, [](CListWizard& wiz) { wiz.SetNextPage(1, -1); });
    w.m_bNoSystemMenu = 1;
    w.Start();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(w.page, &f1);
    EXPECT_EQ(w.page->helps, 1);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowTitleHint);
}

// A page without help of its own: its Help button and F1 show its topic
// (the help id the wizard gave it), and the button is greyed on a page the
// help has no topic for.
TEST_F(WizardLayout, HelpShowsThePagesOwnTopicAndIsGreyedWithoutOne)
{
    CFakeAppServices services;
    services.dialogsWithoutHelp = {7002};
    CListWizard w({200, 200, 200}, [](CListWizard& wiz) {
        wiz.SetNextPage(1, 2);
        wiz.SetNextPage(2, 3);
        wiz.SetNextPage(3, -1);
    });
    w.AddIdSubstitution(5002, 7002);
    w.AddIdSubstitution(5003, 7003);
    w.Start();
    QPushButton* help = w.GetButton(CWizard::HelpButton);
    struct Step
    {
        int page;
        UINT helpId;
        bool enabled;
    };
    const Step steps[] = {{1, 5000, true}, {2, 7002, false}, {3, 7003, true}};
    for (const Step& s : steps) {
        ASSERT_EQ(w.Shown(), s.page);
        EXPECT_EQ(help->isEnabled(), s.enabled) << "page " << s.page;
        EXPECT_TRUE(help->isVisible()) << "page " << s.page;
        services.helpTopics.clear();
        if (s.enabled) {
            help->click();
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QApplication::sendEvent(w.Page(s.page), &f1);
            EXPECT_EQ(services.helpTopics, std::vector<UINT>({s.helpId, s.helpId})) << "page " << s.page;
        }
        if (s.page < 3)
            w.OnNext();
    }
}

TEST_F(WizardLayout, TheBodyDragsTheWizardWithTheLeftButtonAlone)
{
    CListWizard w({200}, [](CListWizard& wiz) { wiz.SetNextPage(1, -1); });
    w.Start();
    w.move(100, 100);
    const QPoint start = w.pos();
    auto send = [&w](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers keys) {
        QMouseEvent event(type, at, w.mapToGlobal(at), button, buttons, keys);
        QApplication::sendEvent(&w, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseMove, QPoint(33, 23), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(w.pos(), start + QPoint(30, 20));
    // With a key held the body does not drag.
    send(QEvent::MouseMove, QPoint(53, 43), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(w.pos(), start + QPoint(30, 20));
    send(QEvent::MouseButtonRelease, QPoint(53, 43), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    send(QEvent::MouseMove, QPoint(80, 80), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(w.pos(), start + QPoint(30, 20));
}

// Pages 1 and 2 lay their controls out (page 1 asks for more room than the
// template size, page 2 for less); page 3 is placed by hand.
class CLaidOutWizard : public CListWizard
{
public:
    CLaidOutWizard()
        : CListWizard({200, 200, 200}, [](CListWizard& w) {
              w.SetNextPage(1, 2);
              w.SetNextPage(2, 3);
              w.SetNextPage(3, -1);
          })
    {
    }
    int CreatePages() override
    {
        for (QSize wanted : {QSize(480, 330), QSize(100, 60), QSize()}) {
            auto* page = new CScriptedPage(this);
            if (wanted.isValid()) {
                auto* layout = new QVBoxLayout(page);
                auto* body = new QWidget(page);
                body->setMinimumSize(wanted);
                layout->addWidget(body);
            }
            pages.push_back(page);
            AddPage(page, 5000 + static_cast<UINT>(pages.size()));
        }
        return 1;
    }
};

TEST_F(WizardLayout, LaidOutPagesTakeTheLargestPagesSizeAndTheFrameFitsThem)
{
    CLaidOutWizard w;
    w.Start();
    const QSize largest = w.Page(1)->size();
    EXPECT_GE(largest.width(), 480);
    EXPECT_GE(largest.height(), 330);
    EXPECT_EQ(w.width(), 7 + largest.width() + 7);
    EXPECT_EQ(w.GetButtonRowTop(), 7 + largest.height() + 7);

    // The smaller laid-out page gets the same room: the frame does not jump.
    w.OnNext();
    EXPECT_EQ(w.Page(2)->size(), largest);
    EXPECT_EQ(w.width(), 7 + largest.width() + 7);

    // A page placed by hand keeps its template size.
    w.OnNext();
    EXPECT_EQ(w.Page(3)->size(), QSize(kWizardPageWidth, 200));
    EXPECT_EQ(w.width(), 7 + std::max(kWizardPageWidth, kButtonRowWidth) + 7);

    // A frame that stood partly off its screen (moved there, or grown about
    // its centre) comes back whole, buttons included, with the next page.
    const QRect area = w.screen()->availableGeometry();
    for (const QPoint corner : {QPoint(area.left() + 10, area.bottom() - 40), QPoint(area.right() - 40, area.top() - 30)}) {
        w.move(corner);
        w.OnBack();
        const QRect placed = w.frameGeometry();
        EXPECT_TRUE(area.contains(placed)) << corner.x() << "," << corner.y();
        EXPECT_LE(w.GetButton(CWizard::NextButton)->mapToGlobal(QPoint(0, w.GetButton(CWizard::NextButton)->height())).y(),
                  area.bottom() + 1);
        w.OnNext();
    }
}

} // namespace wizard_test
