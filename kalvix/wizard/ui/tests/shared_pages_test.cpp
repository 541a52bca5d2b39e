// The pages many wizards share: instructions, probe count and the choices of
// saving and printing a run, saving a result, probe labels.
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_brisko_pages.h"
#include "kalvix/wizard/ui/wizard_graph_results_page.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_oven_setup_pages.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"
#include "kalvix/wizard/ui/wizard_save_vekfile_page.h"
#include "kalvix/wizard/ui/wizard_choice_pages.h"
#include "kalvix/wizard/ui/wizard_instructions_dlg.h"
#include "kalvix/wizard/ui/wizard_save_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <functional>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace shared_pages_test {

using kalvix::wizard::test::CHostedPageWizard;
using kalvix::wizard::test::CScriptedPage;
using kalvix::wizard::test::CWizardFixture;
using kalvix::wizard::test::RunPosted;

// Builds the instructions page without a wizard around it. Each test gets a page that has already
// been through a forward layout, so it can read the final geometry straight away.
class InstructionsPage : public CWizardFixture
{
protected:
    // A page of the given height with the lines, laid out going forward.
    static std::unique_ptr<CWizardInstructionsDlg> LaidOut(int height, const std::vector<const char*>& lines)
    {
        // The introduction and the lines go in before EnsureInitialised, and the height is set
        // before OnPrepareLayout. The layout can therefore compare the measured text with the room
        // the page really has.
        auto page = std::make_unique<CWizardInstructionsDlg>(nullptr);
        page->m_strIntroduction = "Follow these steps before the logger goes into the oven.";
        for (const char* line : lines)
            page->AddInstruction(line);
        page->resize(kWizardPageWidth, height);
        page->EnsureInitialised();
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a page.
        EXPECT_EQ(page->OnPrepareLayout(TRUE), 1);
        return page;
    }
};

// Lays out the same lines twice. The first page is too short and gives the natural positions; the
// second is taller than its text by a known amount, so each shift can be predicted from the first.
TEST_F(InstructionsPage, SpareRoomSpreadsTheLines)
{
    const std::vector<const char*> lines = {"Fit the thermocouples.", "Close the barrier.", "Start the oven."};
    std::vector<int> tops;
    // Too small a page: the lines stay where they were measured and the page
    // grows by exactly the overflow.
    auto probe = LaidOut(60, lines);
    for (int i = 0; i < 3; ++i)
        tops.push_back(probe->GetLineRect(i).top());
    // QRect::bottom() is the last row inside the rectangle, so one more gives the height needed to
    // show the last line.
    const int textBottom = probe->GetLineRect(2).bottom() + 1;
    EXPECT_EQ(probe->height(), textBottom);

    auto spread = LaidOut(textBottom + 30, lines);
    EXPECT_EQ(spread->height(), textBottom + 30);
    EXPECT_EQ(spread->GetLineRect(0).top(), tops[0]);
    EXPECT_EQ(spread->GetLineRect(1).top(), tops[1] + 10);
    EXPECT_EQ(spread->GetLineRect(2).top(), tops[2] + 20);
    // The control at offset 2 is the bullet of the second line, not of the third. It must follow
    // its text down, sitting one pixel below the top of the line.
    auto* bullet = spread->GetDlgItem(IDC_INSTRUCTIONS_FIRST_LINE + 2);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->geometry(), QRect(5, tops[1] + 10 + 1, 13, 13));
    EXPECT_EQ(spread->GetLineRect(1).left(), 26);
}

// With no lines there is nothing to spread, so the introduction keeps its corner and a page with
// enough room keeps its height. OnPrepareLayout(FALSE) returns 0 and does not touch the height,
// even after the page has been resized.
TEST_F(InstructionsPage, IntroductionAloneAndGoingBack)
{
    auto page = LaidOut(200, {});
    auto* intro = qobject_cast<QLabel*>(page->GetDlgItem(IDC_INSTRUCTIONS_INTRO));
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->text(), QString("Follow these steps before the logger goes into the oven."));
    EXPECT_EQ(intro->geometry().topLeft(), QPoint(5, 5));
    EXPECT_EQ(page->height(), 200);
    // Going back leaves the layout alone.
    page->resize(kWizardPageWidth, 50);
    EXPECT_EQ(page->OnPrepareLayout(FALSE), 0);
    EXPECT_EQ(page->height(), 50);
}

// The page works out m_bLastPage from its kind and the bound choice when UpdateData(TRUE) runs.
// For kind 15, choices 1 and 3 make it the last page while 0 and 4 do not; kind 16 with choice 2
// does not either.
TEST_F(InstructionsPage, ChoiceOfKindFifteenMakesItTheLastPage)
{
    struct Case {
        int kind;
        int choice;
        int last;
    };
    for (const Case& c : {Case{15, 1, 1}, Case{15, 3, 1}, Case{15, 0, 0}, Case{15, 4, 0}, Case{16, 2, 0}}) {
        // The page is given the address of this copy, so the copy is declared first and outlives
        // the page.
        int choice = c.choice;
        CWizardInstructionsDlg page(nullptr, &choice);
        page.m_nWizardKind = c.kind;
        page.EnsureInitialised();
        EXPECT_TRUE(page.UpdateData(TRUE));
        EXPECT_EQ(page.m_bLastPage, c.last) << c.kind << " " << c.choice;
    }
}

// Gives each test its own options, in which the last reset was of multiple loggers with 24 probes.
// The tests can then tell what the page reads on entry from what it writes on leaving.
class ProbeCountPage : public CWizardFixture
{
protected:
    ProbeCountPage()
    {
        m_options.SetNumberOfMultipleLoggerProbesForResetWizard(24);
        m_options.SetLastResetWasMultipleLoggerReset(1);
    }
    CGlobalOptions m_options;
    // Declared after m_options because it holds a pointer to them: it is built after the options
    // and gone before them.
    CScopedProgramOptions m_scope{&m_options};
};

// Follows a total through the page: it is read from the options on entry, filtered while typing,
// and written to both the caller's variables and the options on leaving.
TEST_F(ProbeCountPage, OnlyTotalsFromOneToHundredAreTaken)
{
    CWizardSelectNoOfProbesMultipleLoggerReset page(nullptr);
    int multiple = 0;
    int required = 0;
    page.m_pMultipleLoggers = &multiple;
    page.m_pRequiredProbeTotal = &required;
    page.EnsureInitialised();
    // The first argument tells entering (TRUE) from leaving (FALSE). Entering fills the page from
    // the stored options: the count box is enabled although the caller's flag is still 0.
    page.OnActivatePage(TRUE, TRUE);
    auto* edit = page.GetDlgItemAs<QLineEdit>(IDC_PROBE_COUNT_EDIT);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString("24"));
    EXPECT_TRUE(edit->isEnabled());
    // A refused text leaves the last good total in place, so m_nProbeTotal stays 24 through zero,
    // one above the limit, a word and an empty box. The upper limit itself, 100, is then accepted.
    for (const char* refused : {"0", "101", "twelve", ""}) {
        edit->setText(refused);
        EXPECT_EQ(page.m_nProbeTotal, 24) << refused;
    }
    edit->setText("100");
    EXPECT_EQ(page.m_nProbeTotal, 100);
    // Leaving is what publishes the result. Until then the typed 100 has been checked only in the
    // page's own m_nProbeTotal.
    page.OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(multiple, 1);
    EXPECT_EQ(required, 100);
    EXPECT_EQ(m_options.GetNumberOfMultipleLoggerProbesForResetWizard(), 100);
    EXPECT_EQ(m_options.GetLastResetWasMultipleLoggerReset(), 1);
}

// Leaves the page twice, first with multiple loggers chosen and then with a single one.
// m_pRequiredProbeTotal is not set, so the typed 40 does not replace the stored 24.
TEST_F(ProbeCountPage, SingleLoggerAndNoTotalPointer)
{
    CWizardSelectNoOfProbesMultipleLoggerReset page(nullptr);
    int multiple = 1;
    page.m_pMultipleLoggers = &multiple;
    page.EnsureInitialised();
    page.OnActivatePage(TRUE, TRUE);
    page.GetDlgItemAs<QLineEdit>(IDC_PROBE_COUNT_EDIT)->setText("40");
    // Without a total pointer the flag is still written; the stored total stays.
    page.OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(multiple, 1);
    EXPECT_EQ(m_options.GetNumberOfMultipleLoggerProbesForResetWizard(), 24);

    // Choosing a single logger disables the count box at once, but the caller's flag and the
    // stored choice are checked for 0 only after the page is left.
    page.GetDlgItemAs<QRadioButton>(IDC_SINGLE_LOGGER)->click();
    EXPECT_FALSE(page.GetDlgItem(IDC_PROBE_COUNT_EDIT)->isEnabled());
    page.OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(multiple, 0);
    EXPECT_EQ(m_options.GetLastResetWasMultipleLoggerReset(), 0);
}

// Save choice (1), save page (2), print choice (3), as a download ends.
class CDownloadEndWizard : public CWizard
{
public:
    CDownloadEndWizard() : CWizard(300, nullptr, 3, -1) {}
    // Pages are numbered from 1 in the order they are added, and DefineSequence refers to them by
    // those numbers. Adding a page in the middle means renumbering the sequence too.
    int CreatePages() override
    {
        save = new CWizardSelectSaveVekfileDlg(this);
        named = new CScriptedPage(this);
        print = new CWizardSelectPrintVekfileDlg(this);
        AddPage(save, IDD_WIZARD_SELECT_SAVE_RUN);
        AddPage(named, 3015);
        AddPage(print, IDD_WIZARD_SELECT_PRINT_RUN);
        return 1;
    }
    int DefineSequence() override
    {
        // Yes on page 1 leads to page 2 and No leads to page 3. Page 2 continues to 3, and -1 as
        // the next page ends the wizard.
        SetNextPages2(1, 2, 3);
        SetNextPage(2, 3);
        SetNextPage(3, -1);
        // Back from the print choice is set to page 1, passing over page 2.
        SetBackPage(3, 1);
        return 1;
    }
    CWizardSelectSaveVekfileDlg* save = nullptr;
    CScriptedPage* named = nullptr;
    CWizardSelectPrintVekfileDlg* print = nullptr;
};

// Kept at namespace scope because CountPrint is a plain function with no object in which to keep a
// count.
int g_prints = 0;
void CountPrint()
{
    ++g_prints;
}

// Runs a fresh wizard for each answer. Yes must lead to the naming page, where that pass ends; No
// must lead to the print choice, which is then followed back, forward again and to the end of the
// wizard.
TEST_F(CWizardFixture, SaveAndPrintChoicesDriveTheWizard)
{
    for (int saveIt = 0; saveIt < 2; ++saveIt) {
        CDownloadEndWizard w;
        w.EnsureInitialised();
        w.show();
        // The page changes through posted work, so the queue is run after show and after each
        // click before the shown page is checked.
        RunPosted();
        ASSERT_EQ(w.GetShownPage(), w.save);
        // A choice page is left by its own Yes and No buttons, so the wizard's Next and Back are
        // hidden here.
        EXPECT_FALSE(w.IsButtonShown(CWizard::NextButton));
        EXPECT_FALSE(w.IsButtonShown(CWizard::BackButton));
        w.save->GetDlgItemAs<QPushButton>(saveIt ? IDC_CHOICE_YES : IDC_CHOICE_NO)->click();
        RunPosted();
        // The cast gives both arms of the conditional a common type, as the two pages are of
        // different classes.
        EXPECT_EQ(w.GetShownPage(), saveIt ? static_cast<CWizardDlgBase*>(w.named) : w.print);
        if (saveIt)
            continue;
        // Back from the print choice returns to the save choice.
        w.OnBack();
        EXPECT_EQ(w.GetShownPage(), w.save);
        w.save->GetDlgItemAs<QPushButton>(IDC_CHOICE_NO)->click();
        RunPosted();
        g_prints = 0;
        // The print action belongs to the class, not to one page, so it is taken away again once
        // the click has been handled and does not carry over into other tests.
        CWizardSelectPrintVekfileDlg::SetPrintAction(&CountPrint);
        w.print->GetDlgItemAs<QPushButton>(IDC_CHOICE_YES)->click();
        RunPosted();
        CWizardSelectPrintVekfileDlg::SetPrintAction(nullptr);
        EXPECT_EQ(g_prints, 1);
        EXPECT_EQ(w.GetEndCode(), IDOK);
    }
}

// A wizard of one save page, declared last.
class CSaveWizard : public CWizard
{
public:
    CSaveWizard() : CWizard(300, nullptr, 1, -1) {}
    // Copies folder, editing and fileName into the page, so a test must set them before
    // EnsureInitialised; later changes to these members do not reach the page.
    int CreatePages() override
    {
        page = new CWizardSaveDlg(this);
        page->m_nExtensionId = 9000;
        page->m_strFolder = folder;
        page->m_bEditingExisting = editing;
        page->m_strFileName = fileName;
        AddPage(page, IDD_WIZARD_SAVE);
        CWizardSaveDlg::SetSaveCallback([this](const CString& path, const CString& description, const CString&,
                                               const CString&) {
            saved.push_back(std::string(path.GetString()) + "|" + description.GetString());
            return 1;
        });
        return 1;
    }
    // The only page has no successor, so finishing it ends the wizard.
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    CString folder;
    bool editing = false;
    CString fileName;
    CWizardSaveDlg* page = nullptr;
    std::vector<std::string> saved;
};

// Shows a save page on a temporary folder that already holds Old.rpt. "Old" is thus a name that
// exists and "New" one that does not.
class SavePage : public CWizardFixture
{
protected:
    SavePage()
    {
        // Opening for writing creates the empty file, and the QFile closes it when the constructor
        // ends.
        QFile old(m_dir.path() + "/Old.rpt");
        old.open(QIODevice::WriteOnly);
        m_wizard.folder = m_dir.path().toStdString();
        m_wizard.EnsureInitialised();
        m_wizard.show();
        RunPosted();
    }
    // Types into the page and presses Finish; returns the messages shown.
    std::vector<std::string> Finish(const char* name, const char* password = "", const char* confirmation = "",
                                    int answer = IDNO)
    {
        std::vector<std::string> boxes;
        // Answers message boxes in place of a user while this call runs, and keeps their texts in
        // order. The answer matters only where a question is asked, such as the one about
        // overwriting.
        kalvix::ui::CScopedMessageBoxHandler handler([&](const kalvix::ui::SMessageBoxRequest& r) {
            boxes.push_back(r.text);
            return answer;
        });
        // All four fields are set on each call, so nothing typed by an earlier call on the same
        // page is left over.
        m_wizard.page->GetDlgItemAs<QLineEdit>(IDC_SAVE_NAME)->setText(name);
        m_wizard.page->GetDlgItemAs<QLineEdit>(IDC_SAVE_DESCRIPTION)->setText("Line 3");
        m_wizard.page->GetDlgItemAs<QLineEdit>(IDC_SAVE_PASSWORD)->setText(password);
        m_wizard.page->GetDlgItemAs<QLineEdit>(IDC_SAVE_CONFIRMATION)->setText(confirmation);
        m_wizard.OnFinish();
        return boxes;
    }
    std::string PathOf(const char* name) const { return m_dir.path().toStdString() + "/" + name; }

    // Gives the messages short known texts for the tests to compare. Entry 9000 is the pattern
    // named by the page's m_nExtensionId, and it supplies the .rpt that typed names receive.
    CScopedStringTable m_strings{{{IDS_SAVE_NAME_EMPTY, "empty"},
                                  {IDS_SAVE_NAME_INVALID, "invalid"},
                                  {IDS_SAVE_CONFIRM_EMPTY, "confirm"},
                                  {IDS_SAVE_CONFIRM_DIFFERS, "differs"},
                                  {IDS_SAVE_OVERWRITE, "overwrite?"},
                                  {9000, "*.rpt"}}};
    // Declared before the wizard, so the folder and its files are still there while the wizard is
    // being destroyed.
    QTemporaryDir m_dir;
    CSaveWizard m_wizard;
};

// Each refused input must show exactly one message and leave the end code at 0, meaning the wizard
// is still open. All cases can therefore run one after another on the same page.
TEST_F(SavePage, RefusedNamesAndPasswordsKeepThePage)
{
    struct Case {
        const char* name;
        const char* password;
        const char* confirmation;
        const char* message;
    };
    // A name of blanks counts as empty, and a dot left in front of the extension, as in "a.b.rpt",
    // makes the name invalid. The last two rows have a good name, so it is the password check that
    // stops them.
    const Case cases[] = {
        {"   ", "", "", "empty"},     {"a<b", "", "", "invalid"},  {"a:b", "", "", "invalid"},
        {"a|b", "", "", "invalid"},   {"a\\b", "", "", "invalid"}, {"a.b.rpt", "", "", "invalid"},
        {"a?b", "", "", "invalid"},   {"a\"b", "", "", "invalid"}, {"New", "secret", "", "confirm"},
        {"New", "secret", "secrets", "differs"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Finish(c.name, c.password, c.confirmation), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(m_wizard.GetEndCode(), 0);
    }
    EXPECT_TRUE(m_wizard.saved.empty());
}

// The extension is added before the check for an existing file, so typing "Old" finds Old.rpt.
// After No the same page can be finished again, and only Yes calls the save callback.
TEST_F(SavePage, NoToOverwritingStaysOnThePageUnsaved)
{
    EXPECT_EQ(Finish("Old", "", "", IDNO), std::vector<std::string>{"overwrite?"});
    EXPECT_EQ(m_wizard.GetEndCode(), 0);
    EXPECT_TRUE(m_wizard.saved.empty());

    EXPECT_EQ(Finish("Old", "", "", IDYES), std::vector<std::string>{"overwrite?"});
    EXPECT_EQ(m_wizard.GetEndCode(), IDOK);
    EXPECT_EQ(m_wizard.saved, std::vector<std::string>{PathOf("Old.rpt") + "|Line 3"});
}

// Two cases that must not ask: a name not yet in the folder, with matching passwords, and the very
// file that was opened for editing, although it exists.
TEST_F(SavePage, NewNameAndTheFileBeingEditedSaveWithoutAsking)
{
    EXPECT_TRUE(Finish("New", "pw", "pw").empty());
    EXPECT_EQ(m_wizard.saved, std::vector<std::string>{PathOf("New.rpt") + "|Line 3"});

    CSaveWizard editing;
    editing.folder = m_dir.path().toStdString();
    editing.editing = true;
    editing.fileName = "Old.rpt";
    editing.EnsureInitialised();
    editing.show();
    RunPosted();
    int asked = 0;
    // Answers No on purpose: if the overwrite question did appear, it would be counted and the
    // wizard would also not end with IDOK.
    kalvix::ui::CScopedMessageBoxHandler handler([&](const kalvix::ui::SMessageBoxRequest&) {
        ++asked;
        return IDNO;
    });
    // The page shows the file name without its extension, and finishing adds it again.
    EXPECT_EQ(editing.page->GetDlgItemAs<QLineEdit>(IDC_SAVE_NAME)->text(), QString("Old"));
    editing.OnFinish();
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(editing.GetEndCode(), IDOK);
}

// Outside list mode Browse stands for the list, and the name and the
// description move up into the list's place.
// The template wizard's first label was cut after "its name, th".
TEST_F(CWizardFixture, ALongFirstLabelWrapsAboveTheFolderWithoutTheList)
{
    for (const bool longLabel : {false, true}) {
        SCOPED_TRACE(longLabel);
        CWizardSaveDlg page(nullptr);
        page.m_strLabel1 = longLabel ? "Where the template is saved and its name, then a description of what it prints."
                                     : "Save as:";
        page.EnsureInitialised();
        auto* label = page.GetDlgItemAs<QLabel>(IDC_SAVE_LABEL1);
        const QRect folder = page.GetDlgItem(IDC_SAVE_FOLDER)->geometry();
        const QRect browse = page.GetDlgItem(IDC_SAVE_BROWSE)->geometry();
        if (longLabel) {
            EXPECT_TRUE(label->wordWrap());
            // heightForWidth gives the height the wrapped text needs at the label's present width;
            // a smaller label would cut off its last lines.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every wrapped line shows";
        } else
            EXPECT_EQ(folder.top(), 24) << "a short label leaves the page as it is";
        EXPECT_GT(folder.top(), label->geometry().bottom());
        EXPECT_LT(browse.bottom(), page.GetDlgItem(IDC_SAVE_NAME)->geometry().top());
    }
}

// Uses the page in list mode as the reference and works out from it where each control must be on
// the page without the list.
TEST_F(CWizardFixture, SavePageWithoutTheListMovesNameAndDescriptionUp)
{
    CWizardSaveDlg listed(nullptr);
    listed.m_bListMode = 1;
    listed.EnsureInitialised();
    CWizardSaveDlg plain(nullptr);
    plain.EnsureInitialised();
    auto at = [](CWizardSaveDlg& page, int id) { return page.GetDlgItem(id)->geometry(); };

    // List mode keeps the template.
    for (int id : {IDC_SAVE_LIST, IDC_SAVE_LIST_LABEL})
        EXPECT_FALSE(listed.GetDlgItem(id)->isHidden()) << id;
    EXPECT_TRUE(listed.GetDlgItem(IDC_SAVE_BROWSE)->isHidden());
    const QRect list = at(listed, IDC_SAVE_LIST);
    const QRect name = at(listed, IDC_SAVE_NAME);
    const QRect description = at(listed, IDC_SAVE_DESCRIPTION);
    const QRect caption = at(listed, IDC_SAVE_DESCRIPTION_LABEL);
    EXPECT_GT(name.top(), list.bottom());

    for (int id : {IDC_SAVE_LIST, IDC_SAVE_LIST_LABEL, IDC_SAVE_HINT})
        EXPECT_TRUE(plain.GetDlgItem(id)->isHidden()) << id;
    EXPECT_FALSE(plain.GetDlgItem(IDC_SAVE_BROWSE)->isHidden());
    // The name box takes the list's top left corner and reaches to the description's right edge.
    // As right() is the last column inside, 1 is added: with a left of 10 and a right of 209 the
    // width is 200.
    EXPECT_EQ(at(plain, IDC_SAVE_NAME), QRect(list.left(), list.top(), description.right() + 1 - list.left(), name.height()));
    const QRect movedCaption = at(plain, IDC_SAVE_DESCRIPTION_LABEL);
    // The caption follows 8 pixels below the name box. With a list top of 40 and a name height of
    // 20, it starts at 68.
    EXPECT_EQ(movedCaption, QRect(QPoint(list.left(), list.top() + name.height() + 8), caption.size()));
    const QRect movedDescription = at(plain, IDC_SAVE_DESCRIPTION);
    // The description starts 4 pixels below the caption and keeps its old right and bottom edges,
    // so it grows by the room gained instead of just sliding up.
    EXPECT_EQ(movedDescription.top(), movedCaption.bottom() + 1 + 4);
    EXPECT_EQ(movedDescription.left(), list.left());
    EXPECT_EQ(movedDescription.right(), description.right());
    EXPECT_EQ(movedDescription.bottom(), description.bottom());
    // Nothing else moves: the password row stays under the description.
    EXPECT_EQ(at(plain, IDC_SAVE_PASSWORD), at(listed, IDC_SAVE_PASSWORD));
    EXPECT_GT(at(plain, IDC_SAVE_PASSWORD).top(), movedDescription.bottom());
}


// The Help button of a wizard showing a shared page opens that page's help
// topic.
TEST_F(CWizardFixture, HelpOnASharedPageShowsItsTopic)
{
    struct Case {
        const char* page;
        // A factory rather than a finished page, because each page needs the wizard that will show
        // it and that wizard is created only inside the loop.
        std::function<CWizardDlgBase*(CWizard*)> make;
        UINT topic;
    };
    const Case cases[] = {
        {"reset summary", [](CWizard* w) { return new CWizardInformLoggerReset(w, nullptr, 0); }, 294},
        {"battery", [](CWizard* w) { return new CWizardDisplayBatteryCharge(w, nullptr, 3); }, 288},
        {"download prompt", [](CWizard* w) { return new CWizardInformDownloadLogger(w, nullptr); }, 296},
        {"save", [](CWizard* w) { return new CWizardSaveDlg(w); }, IDD_WIZARD_SAVE},
        {"save run", [](CWizard* w) { return new CWizardSaveVekfileDlg(w, CString()); }, 3015},
        {"probe count", [](CWizard* w) { return new CWizardSelectNoOfProbesMultipleLoggerReset(w); }, 5214},
        {"save choice", [](CWizard* w) { return new CWizardSelectSaveVekfileDlg(w); }, 3027},
        {"print choice", [](CWizard* w) { return new CWizardSelectPrintVekfileDlg(w); }, 3029},
        {"pass/fail set-up", [](CWizard* w) { return new CWizardBriskoSetupDlg(w, nullptr); }, 3362},
        {"pass/fail file", [](CWizard* w) { return new CWizardSelectBriskoFile(w); }, 5195},
        {"instructions", [](CWizard* w) { return new CWizardInstructionsDlg(w); }, 746},
        {"oven set-up", [](CWizard* w) { return new CWizardPromptOvenSetupDlg(w); }, 788},
        {"oven stabilise", [](CWizard* w) { return new CWizardPromptOvenStabilizeDlg(w); }, 792},
        {"graph results", [](CWizard* w) { return new CWizardGraphResultsDlg(w); }, 801},
    };
    // The options are put in place before any page is made, as some of these pages work with the
    // stored options.
    CGlobalOptions options;
    CScopedProgramOptions scope(&options);
    CFakeAppServices services;
    services.options = &options;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        CHostedPageWizard<CWizard> wizard([&](CWizard* w) { return c.make(w); }, c.topic, 300, nullptr, 3, -1);
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        ASSERT_EQ(wizard.GetShownPage(), wizard.page);
        // Emptied just before Help is pressed, so the comparison shows that this one command
        // opened exactly one topic, whatever earlier cases recorded.
        services.helpTopics.clear();
        wizard.OnCommand(IDC_WIZARD_HELP);
        EXPECT_EQ(services.helpTopics, std::vector<UINT>{c.topic});
    }
}

} // namespace shared_pages_test
