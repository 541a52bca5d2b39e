/*
 * Drives property sheets and wizards without a user and compares the order of page hooks with a
 * log. CLoggingPage writes its hooks into the fixture's log, and CWizardPage adds the wizard hooks
 * to it. CScopedModalLoopHandler takes the place of the modal loop: DoModal calls the lambda,
 * which presses buttons and checks state, and its return value becomes DoModal's result. Some
 * tests call EnsureInitialised instead and need no loop. The size tests at the end use pages with
 * fixed wishes and measure the shown dialog against the screen.
 */
#include "platform/afx/afxstring.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tests/test_app.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace property_sheet_test {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::CScopedModalLoopHandler;

namespace {

using Log = std::vector<std::string>;

// A page that writes every hook into a shared log.
class CLoggingPage : public CPropertyPage
{
public:
    // The log is kept by reference, so it must outlive the page.
    CLoggingPage(const char* name, Log& log, UINT templateId = 0)
        : CPropertyPage(templateId), m_name(name), m_log(log)
    {
        SetCaption(CString(name));
    }

    BOOL OnInitDialog() override
    {
        // DoDataExchange looks for control 100, so the edit is created before the base class gets
        // its turn.
        AddControl(new QLineEdit(this), 100);
        Note("init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        Note("set");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        // The note goes in before the base call, which is where validation happens. A rejected
        // page therefore logs its kill first and the message box text second.
        Note("kill");
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        Note("apply");
        // A refusal is still logged, since the note comes first.
        return allowApply ? CPropertyPage::OnApply() : FALSE;
    }
    void OnReset() override { Note("reset"); }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Moves the number between control 100 and value, then checks it. With 99 in the edit the
        // range check fails and raises the box that asks for 0 to 10.
        DDX_Text(pDX, 100, value);
        DDV_MinMaxInt(pDX, value, 0, 10);
    }

    int value = 1;
    bool allowApply = true;

private:
    // Entries have the form page:hook, such as "A:init".
    void Note(const char* what) { m_log.push_back(m_name + ":" + what); }
    std::string m_name;
    Log& m_log;
};

class PropertySheetTest : public ::testing::Test
{
protected:
    // Members are built in this order: widgets need the application first, and the pages and the
    // box handler need the log. The pages belong to the fixture, not to a sheet.
    QApplication& app = kalvix::ui::test::App();   // before the pages
    Log log;
    CLoggingPage a{"A", log}, b{"B", log}, c{"C", log};
    // Answers message boxes with OK and logs their text, so that a validation failure neither
    // blocks the test nor passes unnoticed.
    CScopedMessageBoxHandler boxes{[this](const kalvix::ui::SMessageBoxRequest& r) {
        log.push_back(std::string("box:") + r.text);
        return IDOK;
    }};
};

TEST_F(PropertySheetTest, PagesAreBuiltOnFirstActivationAndOkAppliesBuiltPagesInOrder)
{
    CPropertySheet sheet(CString("Settings"));
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    CScopedModalLoopHandler loop([&](QDialog&) {
        log.push_back("shown");
        // Changing the tab takes the same path as a click: A is killed, then B is built and
        // activated.
        sheet.GetTabBar()->setCurrentIndex(1);   // the user picks tab B
        EXPECT_EQ(sheet.GetActivePage(), &b);
        sheet.PressButton(PSBTN_OK);
        return sheet.GetEndCode();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // OK first kills the active page B and only then applies A and B in page order. C was not
    // visited, so it is neither built nor applied.
    const Log expected = {"A:init", "A:set", "shown",   "A:kill", "B:init",
                          "B:set",  "B:kill", "A:apply", "B:apply"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(c.IsBuilt());
}

TEST_F(PropertySheetTest, InvalidPageKeepsTheFocusAndTheSheetOpen)
{
    CPropertySheet sheet(CString("Settings"));
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    CScopedModalLoopHandler loop([&](QDialog&) {
        a.GetDlgItemAs<QLineEdit>(100)->setText(QStringLiteral("99"));
        // Drops the entries from opening the sheet, so that log[0] is the kill caused by the tab
        // change.
        log.clear();
        sheet.GetTabBar()->setCurrentIndex(1);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(sheet.GetTabBar()->currentIndex(), 0) << "the tab goes back to the page kept";
        sheet.PressButton(PSBTN_OK);
        // An end code of 0 means the sheet is still open.
        EXPECT_EQ(sheet.GetEndCode(), 0);
        // With 3 the value is in range, so the next OK passes validation, stores it in the page
        // and closes the sheet.
        qobject_cast<QLineEdit*>(a.GetDlgItem(100))->setText(QStringLiteral("3"));
        sheet.PressButton(PSBTN_OK);
        return sheet.GetEndCode();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(a.value, 3);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "A:kill");
    EXPECT_EQ(log[1], "box:Please enter an integer between 0 and 10.");
    EXPECT_FALSE(b.IsBuilt());
}

TEST_F(PropertySheetTest, ApplyFollowsModifiedFlagsAndARefusingPageIsShown)
{
    // The last argument is the index of the start page, here B.
    CPropertySheet sheet(CString("Settings"), nullptr, 1);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    CScopedModalLoopHandler loop([&](QDialog&) {
        EXPECT_EQ(sheet.GetActivePage(), &b) << "the start page was chosen";
        EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
        b.SetModified();
        EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
        EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
        EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
        EXPECT_FALSE(b.IsModified());
        EXPECT_EQ(sheet.GetEndCode(), 0) << "apply leaves the sheet open";

        // Moving to A puts B in the background, so the test can tell that B's refusal brings it to
        // the front.
        sheet.SetActivePage(&a);
        b.allowApply = false;
        sheet.PressButton(PSBTN_OK);
        EXPECT_EQ(sheet.GetEndCode(), 0);
        EXPECT_EQ(sheet.GetActivePage(), &b);
        // Cancel resets both pages, as both have been built by now. B's entry is last, while A's
        // is only looked for somewhere in the log.
        sheet.PressButton(PSBTN_CANCEL);
        return sheet.GetEndCode();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(log.back(), "B:reset");
    EXPECT_NE(std::find(log.begin(), log.end(), "A:reset"), log.end());
}

TEST_F(PropertySheetTest, PagesOutliveTheSheet)
{
    {
        CPropertySheet sheet(CString("Settings"));
        sheet.AddPage(&a);
        // Builds the sheet and its first page without entering a modal loop.
        sheet.EnsureInitialised();
        EXPECT_EQ(a.GetSheet(), &sheet);
    }
    EXPECT_EQ(a.GetSheet(), nullptr);
    // Qt deletes children along with their parent. The page is a fixture member, so one still
    // parented to the sheet would be destroyed twice.
    EXPECT_EQ(a.parent(), nullptr);
}

} // namespace

namespace {

// A wizard page that asks for Back/Next or Finish and can jump or refuse.
class CWizardPage : public CLoggingPage
{
public:
    // The log and name are stored again because the copies in CLoggingPage are private.
    CWizardPage(const char* name, Log& log, UINT templateId, DWORD buttons)
        : CLoggingPage(name, log, templateId), m_buttons(buttons), m_log(log), m_name(name)
    {
    }
    BOOL OnSetActive() override
    {
        // The buttons are set on activation, so they follow the page in front. GetSheet must
        // already be valid here, which means the page has to be added first.
        GetSheet()->SetWizardButtons(m_buttons);
        return CLoggingPage::OnSetActive();
    }
    LRESULT OnWizardNext() override
    {
        m_log.push_back(m_name + ":next");
        return next;
    }
    LRESULT OnWizardBack() override
    {
        m_log.push_back(m_name + ":back");
        return 0;
    }
    BOOL OnWizardFinish() override
    {
        m_log.push_back(m_name + ":finish");
        return TRUE;
    }
    // What OnWizardNext answers: 0 goes to the following page, -1 stays, and another value names
    // the template id of the page to jump to.
    LRESULT next = 0;

private:
    DWORD m_buttons;
    Log& m_log;
    std::string m_name;
};

TEST_F(PropertySheetTest, WizardMovesThroughPagesAndFinishes)
{
    CWizardPage one("1", log, 0, PSWIZB_NEXT), two("2", log, 0, PSWIZB_BACK | PSWIZB_NEXT),
        three("3", log, 0, PSWIZB_BACK | PSWIZB_FINISH);
    CPropertySheet wizard(CString("New oven"));
    wizard.AddPage(&one);
    wizard.AddPage(&two);
    wizard.AddPage(&three);
    wizard.SetWizardMode();
    CScopedModalLoopHandler loop([&](QDialog&) {
        EXPECT_TRUE(wizard.GetTabBar()->isHidden());
        EXPECT_FALSE(wizard.GetBackButton()->isEnabled());
        EXPECT_FALSE(wizard.PressButton(PSBTN_BACK)) << "Back is off on the first page";
        // Finish is refused too, because page 1 asks for Next alone.
        EXPECT_FALSE(wizard.PressButton(PSBTN_FINISH));
        wizard.PressButton(PSBTN_NEXT);
        EXPECT_EQ(wizard.GetActivePage(), &two);
        wizard.PressButton(PSBTN_BACK);
        EXPECT_EQ(wizard.GetActivePage(), &one);
        wizard.PressButton(PSBTN_NEXT);
        one.next = -1;   // from now on page 1 would refuse, but we are on 2
        wizard.PressButton(PSBTN_NEXT);
        EXPECT_EQ(wizard.GetActivePage(), &three);
        EXPECT_TRUE(wizard.GetNextButton()->isHidden());
        EXPECT_FALSE(wizard.GetFinishButton()->isHidden());
        log.clear();
        wizard.PressButton(PSBTN_FINISH);
        return wizard.GetEndCode();
    });
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    // Finishing kills the last page and then asks it to finish. No apply entry appears for the
    // pages, unlike OK on a plain sheet.
    EXPECT_EQ(log, (Log{"3:kill", "3:finish"}));
}

TEST_F(PropertySheetTest, WizardNextCanStayOrJumpByTemplate)
{
    CWizardPage one("1", log, 11, PSWIZB_NEXT), two("2", log, 12, PSWIZB_BACK | PSWIZB_NEXT),
        three("3", log, 13, PSWIZB_BACK | PSWIZB_FINISH);
    CPropertySheet wizard(CString("Recipe"));
    wizard.AddPage(&one);
    wizard.AddPage(&two);
    wizard.AddPage(&three);
    wizard.SetWizardMode();
    wizard.EnsureInitialised();
    one.next = -1;
    log.clear();
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), &one);
    EXPECT_EQ(log, Log{"1:next"}) << "a refused Next does not even leave the page";
    // 13 is the template id of page three, so Next skips page two, which stays unbuilt.
    one.next = 13;
    wizard.PressButton(PSBTN_NEXT);
    EXPECT_EQ(wizard.GetActivePage(), &three);
    EXPECT_FALSE(two.IsBuilt());
}


// A box that asks for one size and gives way down to a smaller one.
class CSizedBox : public QWidget
{
public:
    // The hint is what the box would like and the minimum size is what a layout may not go below.
    CSizedBox(QSize hint, QSize least) : m_hint(hint) { setMinimumSize(least); }
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

// A page built only when it is first shown, holding one such box.
class CSizedPage : public CPropertyPage
{
public:
    CSizedPage(const char* caption, QSize hint, QSize least) : m_hint(hint), m_least(least)
    {
        SetCaption(CString(caption));
    }
    BOOL OnInitDialog() override
    {
        // The layout appears only at this point, so the sheet cannot know the page's size before
        // it is built.
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new CSizedBox(m_hint, m_least));
        return CPropertyPage::OnInitDialog();
    }

private:
    QSize m_hint;
    QSize m_least;
};

// The sheet opens with the room its built page needs and grows when a page
// built later needs more, never beyond the screen's free area; the pages
// scroll only when their least size is more than the screen has, and then
// OK and Cancel stay on the screen.
TEST(PropertySheetSize, TheSheetTakesWhatItsPagesNeedWithinTheScreen)
{
    kalvix::ui::test::App();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize big(screen.width() * 2, screen.height() * 2);
    // Index 0 of hint and least belongs to the first page and index 1 to the second. On a free
    // area of 1920 by 1080 the fourth case needs at least 2220 by 1280, so it must scroll. The
    // third merely wishes for too much and must not.
    const struct {
        const char* name;
        QSize hint[2], least[2];
        int shown;        // the page looked at
        bool scrolls;
    } cases[] = {
        {"first page fits", {{500, 300}, {100, 80}}, {{200, 100}, {50, 50}}, 0, false},
        {"later page needs more", {{250, 150}, {650, 450}}, {{100, 80}, {620, 430}}, 1, false},
        {"asks for more than the screen, needs less", {big, {100, 80}}, {{400, 300}, {50, 50}}, 0, false},
        {"needs more than the screen", {big, {100, 80}}, {{screen.width() + 300, screen.height() + 200}, {50, 50}}, 0,
         true},
        {"later page needs more than the screen", {{250, 150}, big}, {{100, 80}, {screen.width() + 100, 300}}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSizedPage first("First", c.hint[0], c.least[0]);
        CSizedPage second("Second", c.hint[1], c.least[1]);
        CPropertySheet sheet(CString("Sizes"));
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        CPropertyPage* page = c.shown == 0 ? static_cast<CPropertyPage*>(&first) : &second;
        const QSize hint = c.hint[c.shown];
        const QSize least = c.least[c.shown];
        // The checks live inside the loop handler. Without this flag the test would pass even if
        // the handler were not called.
        bool looked = false;
        CScopedModalLoopHandler loop([&](QDialog& dialog) {
            dialog.show();
            // Lets pending layout and resize events run, so that the sizes read next are settled.
            QApplication::processEvents();
            const QSize opened = dialog.size();
            if (c.shown == 1) {
                sheet.SetActivePage(1);
                QApplication::processEvents();
                // Switching pages may enlarge the dialog but must not shrink it.
                EXPECT_GE(dialog.width(), opened.width());
                EXPECT_GE(dialog.height(), opened.height());
            }
            const QRect frame = dialog.frameGeometry();
            EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                                << frame.height();
            for (QPushButton* button : {sheet.GetOkButton(), sheet.GetCancelButton()}) {
                const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
                EXPECT_TRUE(screen.contains(at)) << button->text().toStdString();
            }
            // Never squeezed below its least size (it scrolls instead);
            // a small page gets all it asks for.
            EXPECT_GE(page->width(), least.width());
            EXPECT_GE(page->height(), least.height());
            // The full hint is demanded only when it is under half the screen both ways, which
            // leaves room for the frame, tabs and buttons. On 1920 by 1080 a hint of 650 by 450 is
            // checked, as 650 < 960 and 450 < 540.
            if (hint.width() < screen.width() / 2 && hint.height() < screen.height() / 2) {
                EXPECT_GE(page->width(), hint.width());
                EXPECT_GE(page->height(), hint.height());
            }
            // The scroller exists only when a page's least size does not fit, and is null
            // otherwise.
            EXPECT_EQ(sheet.GetPageScroller() != nullptr, c.scrolls);
            looked = true;
            return IDCANCEL;
        });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
        EXPECT_TRUE(looked);
    }
}

} // namespace

}  // namespace property_sheet_test
