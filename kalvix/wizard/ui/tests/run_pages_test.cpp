// The pages that show and save a run: the graph of results, the run-file
// save page and the general save page listing the files of a folder.
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/wizard/ui/tests/wizard_test_support.h"
#include "kalvix/wizard/ui/wizard_graph_results_page.h"
#include "kalvix/wizard/ui/wizard_save_dlg.h"
#include "kalvix/wizard/ui/wizard_save_vekfile_page.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace run_pages_test {

using kalvix::wizard::test::CWizardFixture;
using kalvix::wizard::test::RunPosted;

// A probe sampled every second for a minute, rising by a degree a second.
CProbeResult* RisingProbe(int number)
{
    // The value of sample i is 20 + i + number, so probe 1 runs from 21 to 80 and probe 2 from 22
    // to 81. Sixty samples 1000 ms apart from time 0 put the last one at 59000 ms, the figure the
    // axis check relies on. The callers hand the new object straight to a run and keep no pointer
    // to it.
    auto* probe = new CProbeResult(number);
    std::vector<double> values;
    for (int i = 0; i < 60; ++i)
        values.push_back(20.0 + i + number);
    probe->AppendSegment(values.data(), CMilliseconds(1000), CMilliseconds(0), static_cast<int>(values.size()));
    return probe;
}

TEST_F(CWizardFixture, GraphResultsPageShowsTheRunInPlaceOfItsPlaceholder)
{
    // The page is activated four times: without a run, with a run but the second argument FALSE,
    // then twice with both a run and TRUE. Only the third makes a graph view, and the fourth must
    // reuse it.
    CVekfile run;
    run.AddProbeResult(RisingProbe(1));
    run.AddProbeResult(RisingProbe(2));
    CWizardGraphResultsDlg page(nullptr);
    page.EnsureInitialised();
    // Without a run, or going back, no graph is made.
    page.OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(page.GetGraphView(), nullptr);
    page.m_pRun = &run;
    page.OnActivatePage(TRUE, FALSE);
    EXPECT_EQ(page.GetGraphView(), nullptr);

    // The place is read before the activation that hides the placeholder and puts the view there,
    // so the comparison is with the placeholder's own geometry.
    const QRect place = page.GetDlgItem(IDC_GRAPH_RESULTS_PLACEHOLDER)->geometry();
    page.OnActivatePage(TRUE, TRUE);
    CSimpleGraphView* view = page.GetGraphView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), &page);
    EXPECT_EQ(view->geometry(), place);
    EXPECT_TRUE(page.GetDlgItem(IDC_GRAPH_RESULTS_PLACEHOLDER)->isHidden());
    EXPECT_EQ(view->GetControlId(), static_cast<UINT>(IDC_GRAPH_RESULTS_PLACEHOLDER));
    long left = 0, top = 0, right = 0, bottom = 0;
    view->GetPanelMargin(left, top, right, bottom);
    // The margins are compared in the order left, top, right, bottom, as GetPanelMargin fills
    // them.
    EXPECT_EQ(std::vector<long>({left, top, right, bottom}), std::vector<long>({4, 6, 3, 8}));
    EXPECT_FALSE(view->GetTitleVisible());
    EXPECT_EQ(view->GetTitleText(0), std::string());
    EXPECT_TRUE(view->GetLegendVisible());
    EXPECT_TRUE(view->GetZoomEnabled());
    ASSERT_NE(view->FindPlugin("CGAxes"), nullptr);
    ASSERT_NE(view->FindPlugin("CGLegend"), nullptr);
    // The count is asserted first because GetTrace(1) is dereferenced below. Trace index 1 must
    // carry probe index 1, the second probe added.
    ASSERT_EQ(view->GetTraceCount(), 2);
    EXPECT_EQ(view->CountPlugins("CGProbeResult"), 2);
    EXPECT_EQ(view->GetTrace(1)->GetProbeIndex(), 1);
    // The axes span the run's full zoom.
    EXPECT_LE(view->GetAxisScalesMin(atBottom), 0.0);
    EXPECT_GE(view->GetAxisScalesMax(atBottom), 59000.0);
    EXPECT_FALSE(view->GetPicture().isNull());

    // Shown again: the same view follows the run's probes.
    run.AddProbeResult(RisingProbe(3));
    page.OnActivatePage(TRUE, TRUE);
    // The pointer is unchanged and the count goes from 2 to 3. Adding all the probes again without
    // dropping the old plug-ins would have given 5.
    EXPECT_EQ(page.GetGraphView(), view);
    EXPECT_EQ(view->CountPlugins("CGProbeResult"), 3);
}

// The run-file save page followed by a closing page, as a download ends.
class CRunSaveWizard : public CWizard
{
public:
    CRunSaveWizard(CVekfile* run, const CString& folder)
        : CWizard(300, nullptr, 2, -1), m_run(run), m_folder(folder)
    {
    }
    int CreatePages() override
    {
        // AddPage numbers the pages in the order of the calls, so the save page is 1 and the
        // closing page 2, the numbers DefineSequence uses. The page writes its result through
        // m_pSaved into the wizard's own member, where the tests read it after the page is left.
        page = new CWizardSaveVekfileDlg(this, m_folder);
        page->m_pRun = m_run;
        page->m_pSaved = &saved;
        AddPage(page, IDD_WIZARD_SAVE_RUN);
        closing = new kalvix::wizard::test::CScriptedPage(this);
        AddPage(closing, 3029);
        return 1;
    }
    int DefineSequence() override
    {
        // The -1 marks a page with nothing after it.
        SetNextPage(1, 2);
        SetNextPage(2, -1);
        return 1;
    }
    // Whether the wizard went on from the save page.
    bool WentOn() const { return GetShownPage() == closing; }
    CWizardSaveVekfileDlg* page = nullptr;
    kalvix::wizard::test::CScriptedPage* closing = nullptr;
    // It stays 0 when a name is refused, when overwriting is declined and when the saver fails, so
    // it tells a saved run from a page that was merely left.
    int saved = 0;

private:
    CVekfile* m_run;
    CString m_folder;
};

// Every test starts with a folder holding one run file, Old.vek, and a run with a process file and
// one probe. Nothing is really written: a replaced saver notes the file name and gives the answer
// the test wants.
class RunSavePage : public CWizardFixture
{
protected:
    RunSavePage()
    {
        // Opening for writing creates the file, empty, and that is enough: the page needs it to
        // exist for the overwrite question and for the file list.
        QFile old(m_dir.path() + "/Old.vek");
        old.open(QIODevice::WriteOnly);
        auto* process = new CProcessFile;
        process->SetProcessName("/runs/Line 3 Reflow.kpf");
        m_run.SetProcessFile(process);
        m_run.AddProbeResult(RisingProbe(1));
        m_run.UpdateFullZoom();
        // The name is read from the run at the moment of the call, so an entry in writes also
        // shows that the page gave the run its file name before saving. The answer 1 means saved
        // and 0 failed.
        CWizardSaveVekfileDlg::SetRunSaver([this](CVekfile* run, QWidget*) {
            writes.push_back(run->GetFilename().GetString());
            return saverAnswer;
        });
    }
    // The saver belongs to the page class and not to one page, and it captures this fixture. Left
    // in place it would be called after the fixture is gone.
    ~RunSavePage() override { CWizardSaveVekfileDlg::SetRunSaver(nullptr); }

    // Starts a wizard, types the name and presses Next; the messages shown.
    std::vector<std::string> Finish(CRunSaveWizard& wizard, const char* name, int answer = IDNO)
    {
        std::vector<std::string> boxes;
        kalvix::ui::CScopedMessageBoxHandler handler([&](const kalvix::ui::SMessageBoxRequest& r) {
            boxes.push_back(r.text);
            return answer;
        });
        // The wizard is shown on the first call only. Later calls type into the page that a
        // refusal left on screen, so one wizard can go through several names in a row.
        if (!wizard.isVisible()) {
            wizard.EnsureInitialised();
            wizard.show();
            RunPosted();
        }
        wizard.page->GetDlgItemAs<QLineEdit>(IDC_SAVE_RUN_NAME)->setText(name);
        wizard.OnNext();
        return boxes;
    }
    CString Folder() const { return CString(m_dir.path().toStdString().c_str()); }
    std::string PathOf(const char* name) const { return m_dir.path().toStdString() + "/" + name; }

    CScopedStringTable m_strings{{{IDS_SAVE_RUN_NAME_EMPTY, "empty"},
                                  {IDS_SAVE_NAME_INVALID, "invalid"},
                                  {IDS_SAVE_RUN_OVERWRITE, "overwrite?"},
                                  {IDS_RUN_FILE_EXTENSION, ".vek"},
                                  {IDS_RUN_FILE_PATTERN, "*.vek"},
                                  {149, "Untitled"},
                                  {IDS_UNNAMED_PROCESS, "Run"}}};
    QTemporaryDir m_dir;
    CVekfile m_run;
    std::vector<std::string> writes;
    int saverAnswer = 1;
};

TEST_F(RunSavePage, ProposesTheProcessNameAndTheTime)
{
    CRunSaveWizard wizard(&m_run, Folder());
    wizard.EnsureInitialised();
    wizard.show();
    RunPosted();
    const QString proposed = wizard.page->GetDlgItemAs<QLineEdit>(IDC_SAVE_RUN_NAME)->text();
    // The folder and the .kpf ending of the process name are dropped, then come a space, the date
    // and the time. Hours and minutes are joined by a hyphen.
    EXPECT_TRUE(QRegularExpression("^Line 3 Reflow \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d$").match(proposed).hasMatch())
        << proposed.toStdString();
    EXPECT_EQ(wizard.page->GetPageTitle(), LoadWizardString(2534));
    // An untitled process gives the text of an unnamed one; no process none.
    m_run.GetProcessFile()->SetProcessName("Untitled");
    // Only the first four characters are compared, since the rest is the current time.
    EXPECT_EQ(wizard.page->ProposeName().Left(4), CString("Run "));
    CVekfile bare;
    wizard.page->m_pRun = &bare;
    bare.SetProcessFile(nullptr);
    EXPECT_EQ(wizard.page->ProposeName().Left(1), CString(" "));
    // The page is pointed back at the fixture's run because bare, declared after the wizard, is
    // destroyed before it. With no process file the proposal had begun with the bare separating
    // space.
    wizard.page->m_pRun = &m_run;
}

TEST_F(RunSavePage, RefusedNamesAndOverwritingKeepThePage)
{
    CRunSaveWizard wizard(&m_run, Folder());
    struct Case {
        const char* name;
        const char* message;
    };
    // Two spaces count as an empty name, and each of the other names holds one forbidden
    // character. Every refusal gives exactly one message and leaves the page in front for the next
    // name.
    for (const Case& c : {Case{"  ", "empty"}, Case{"a<b", "invalid"}, Case{"a|b", "invalid"}, Case{"a*b", "invalid"}}) {
        EXPECT_EQ(Finish(wizard, c.name), std::vector<std::string>{c.message}) << c.name;
        EXPECT_FALSE(wizard.WentOn());
    }
    // No to saving over an existing run file stays on the page unsaved.
    EXPECT_EQ(Finish(wizard, "Old", IDNO), std::vector<std::string>{"overwrite?"});
    EXPECT_FALSE(wizard.WentOn());
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(wizard.saved, 0);

    EXPECT_EQ(Finish(wizard, "Old", IDYES), std::vector<std::string>{"overwrite?"});
    EXPECT_TRUE(wizard.WentOn());
    // The typed name has no ending. The page adds the one from the string table and the folder, so
    // Old becomes Old.vek in the temporary folder.
    EXPECT_EQ(writes, std::vector<std::string>{PathOf("Old.vek")});
    EXPECT_EQ(wizard.saved, 1);
    EXPECT_EQ(m_run.GetFilename(), CString(PathOf("Old.vek").c_str()));
    EXPECT_EQ(m_run.GetHasFilename(), 0);
    EXPECT_EQ(m_run.GetZoomMode(), 0);
}

TEST_F(RunSavePage, FailedSaveEndsThePageWithTheFlagClear)
{
    // New.vek does not exist, so no question comes up. The saver is called and fails, and the
    // wizard still goes on, which leaves the saved flag as the one sign of the failure.
    saverAnswer = 0;
    CRunSaveWizard wizard(&m_run, Folder());
    EXPECT_TRUE(Finish(wizard, "New").empty());
    EXPECT_EQ(writes, std::vector<std::string>{PathOf("New.vek")});
    EXPECT_TRUE(wizard.WentOn());
    EXPECT_EQ(wizard.saved, 0);
}

TEST_F(RunSavePage, FixedRunFolderListsItsFilesToPickANameFrom)
{
    CGlobalOptions options;
    options.SetFixVekfileDir(1);
    options.SetVekfileDir(Folder());
    CScopedProgramOptions scope(&options);
    // The wizard is given another folder on purpose: the fixed run folder of the options must win,
    // or the list would not hold Old.vek.
    CRunSaveWizard wizard(&m_run, CString("/elsewhere"));
    wizard.EnsureInitialised();
    wizard.show();
    RunPosted();
    CFileListBox* list = wizard.page->GetList();
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(wizard.page->GetDlgItem(IDC_SAVE_RUN_BROWSE)->isVisible());
    ASSERT_EQ(list->count(), 1);
    list->setCurrentRow(0);
    // Picking a row puts the file name without its ending into the edit field and takes the folder
    // from the picked path.
    EXPECT_EQ(wizard.page->GetDlgItemAs<QLineEdit>(IDC_SAVE_RUN_NAME)->text(), QString("Old"));
    EXPECT_EQ(wizard.page->m_strFolder, CString(GetDirectoryFromPath(Folder() + "/Old.vek")));

    CGlobalOptions loose;
    // This scope lies inside the first one and ends before it, so the options are put back in the
    // reverse order. With default options the folder is not fixed and Browse takes the place of
    // the list.
    CScopedProgramOptions looseScope(&loose);
    CRunSaveWizard browsing(&m_run, Folder());
    browsing.EnsureInitialised();
    browsing.show();
    RunPosted();
    EXPECT_FALSE(browsing.page->GetList()->isVisible());
    EXPECT_TRUE(browsing.page->GetDlgItem(IDC_SAVE_RUN_BROWSE)->isVisible());
}

// The general save page in list mode, on a folder of two reports.
class CListSaveWizard : public CWizard
{
public:
    CListSaveWizard(const CString& folder, bool editing) : CWizard(300, nullptr, 1, -1), m_folder(folder), m_editing(editing) {}
    int CreatePages() override
    {
        // The page is filled in before it is added. The extension id names a string with the file
        // pattern, which the test loads as *.rpt. When editing, the file name is one that is in
        // the folder; otherwise it is a new name without an ending.
        page = new CWizardSaveDlg(this);
        page->m_bListMode = 1;
        page->m_nExtensionId = 9000;
        page->m_strListFolder = m_folder;
        page->m_strFolder = m_folder;
        page->m_bEditingExisting = m_editing;
        page->m_strFileName = m_editing ? "Second.rpt" : "Draft";
        AddPage(page, IDD_WIZARD_SAVE);
        return 1;
    }
    int DefineSequence() override
    {
        SetNextPage(1, -1);
        return 1;
    }
    CWizardSaveDlg* page = nullptr;

private:
    CString m_folder;
    bool m_editing;
};

TEST_F(CWizardFixture, GeneralSavePageListModePicksAndSelectsFiles)
{
    CScopedStringTable strings({{9000, "*.rpt"}});
    QTemporaryDir dir;
    // The text file is there to be left out: with the pattern *.rpt the list must show two of the
    // three files.
    for (const char* name : {"/First.rpt", "/Second.rpt", "/other.txt"}) {
        QFile file(dir.path() + name);
        file.open(QIODevice::WriteOnly);
    }
    const CString folder(dir.path().toStdString().c_str());
    CListSaveWizard wizard(folder, false);
    wizard.EnsureInitialised();
    wizard.show();
    RunPosted();
    CFileListBox* list = wizard.page->GetList();
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(wizard.page->GetDlgItem(IDC_SAVE_BROWSE)->isVisible());
    ASSERT_EQ(list->count(), 2);
    // Filling the list chooses nothing for the user.
    EXPECT_EQ(list->currentRow(), -1);
    auto* name = wizard.page->GetDlgItemAs<QLineEdit>(IDC_SAVE_NAME);
    EXPECT_EQ(name->text(), QString("Draft"));
    // FindFile takes the full path and gives the row, so the test does not depend on how the list
    // sorts its files.
    list->setCurrentRow(list->FindFile(folder + "/First.rpt"));
    EXPECT_EQ(name->text(), QString("First"));

    // Opened on an existing file, the list selects it.
    CListSaveWizard editing(folder, true);
    editing.EnsureInitialised();
    editing.show();
    RunPosted();
    EXPECT_EQ(editing.page->GetList()->currentRow(), editing.page->GetList()->FindFile(folder + "/Second.rpt"));
    EXPECT_EQ(editing.page->GetDlgItemAs<QLineEdit>(IDC_SAVE_NAME)->text(), QString("Second"));

    // Without list mode the list and its label stay hidden, Browse shows.
    CWizardSaveDlg plain(nullptr);
    // This page is never shown, so isVisible would be false for all its controls. isHidden tells
    // whether a control was hidden explicitly.
    plain.EnsureInitialised();
    EXPECT_TRUE(plain.GetList()->isHidden());
    EXPECT_TRUE(plain.GetDlgItem(IDC_SAVE_LIST_LABEL)->isHidden());
    EXPECT_FALSE(plain.GetDlgItem(IDC_SAVE_BROWSE)->isHidden());
}

} // namespace run_pages_test
