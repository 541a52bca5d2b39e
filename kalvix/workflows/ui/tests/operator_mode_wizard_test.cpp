// The operator-mode wizard offscreen: where it starts, how a downloaded run
// is named, judged and printed, and what its small pages accept.
#include "kalvix/workflows/ui/operator_mode_wizard.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/tests/support/fake_comms_host.h"
#include "kalvix/dialogs/ui/runfile/alarms_alerts_dlg.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/testing/scoped_string_loader.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "kalvix/workflows/ui/tests/support/fake_operator_runs.h"
#include "kalvix/workflows/ui/tests/support/wizard_download_run.h"
#include "kalvix/wizard/ui/wizard_brisko_pages.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace operator_mode_wizard_test {
namespace {

class OperatorModeWizardTest : public ::testing::Test
{
protected:
    // The manager receives the address of host, which works because host is declared before
    // manager: it is constructed first and destroyed last.
    OperatorModeWizardTest() : manager(0, &host)
    {
        kalvix::ui::test::App();
        services.options = &options;
        services.commsManager = &manager;
        // The save code holds a plain pointer to this fixture's options, set for the whole
        // process, so the destructor has to take it away again.
        SetVekfileSaveOptions(&options);
        options.SetVekfileDir(CString(folder.path().toUtf8().constData()));
        // The tests compare message boxes with these exact texts, and the file names they expect
        // end in the two suffixes. Changing a text here means changing the matching expectations.
        for (const auto& [id, text] : std::vector<std::pair<UINT, const char*>>{
                 {771, "Enter a password"}, {772, "Wrong password"}, {2533, "Blank name"}, {1182, "Bad name"},
                 {2532, "Replace?"}, {2583, "Run"}, {761, ".vek"}, {1647, ".pdf"}})
            CStringTable::Instance().Set(id, text);
    }
    // The options are a member and die right after this body, so the global pointer is cleared
    // while they still exist.
    ~OperatorModeWizardTest() override { SetVekfileSaveOptions(nullptr); }

    COperatorModeWizardOptions& Settings() { return *options.GetOperatorModeWizardOptions(); }
    std::unique_ptr<COperatorModeWizard> MakeWizard()
    {
        // The wizard is given raw pointers to the fixture's members. Tests keep it in a local
        // variable, so it is gone before the fixture is torn down.
        auto wizard = std::make_unique<COperatorModeWizard>(nullptr, &manager, &options, &users);
        wizard->EnsureInitialised();
        wizard->show();
        // Handling the pending events lets the show and layout work finish before a test asks
        // which page is up.
        QApplication::processEvents();
        return wizard;
    }
    // Builds a run of three probes and fifty samples whose readings climb by one per sample and
    // stay below 100, far under the 2000 that the verdict test uses as its fault limit. The caller
    // owns the run; with 0 alarms it is a run that passes.
    static std::unique_ptr<CVekfile> Run(int alarms)
    {
        std::unique_ptr<CVekfile> run =
            MakeSampleRun(3, 50, [](int probe, int sample) { return 20.0 + probe + sample; }, false);
        for (int i = 0; i < alarms; ++i) {
            CAlarm alarm;
            alarm.SetSource(CAlarm::sourceRunCheck);
            alarm.SetTextCode(3);
            run->AddAlarm(alarm);
        }
        return run;
    }
    // Ends in a slash, while the directory stored in the options does not. Expected paths can
    // therefore be built by simple appending, and the save page's own folder text compares equal
    // to it.
    CString Folder() const { return CString(folder.path().toUtf8().constData()) + "/"; }
    // The save page shown for a downloaded run without alarms.
    static COperatorModeWizardSaveVekfile* ShownSavePage(COperatorModeWizard& wizard)
    {
        // The run has to be in the wizard before the page is activated, since activation is what
        // fills the page for it.
        wizard.SetDownloadedRun(Run(0));
        // The page constants count from 1 and GetPage from 0, hence the subtraction here and in
        // the other tests. A page of another type gives null, which callers must check.
        auto* page = dynamic_cast<COperatorModeWizardSaveVekfile*>(wizard.GetPage(kOperatorPageSave - 1));
        if (page != nullptr)
            page->OnActivatePage(TRUE, TRUE);
        return page;
    }

    kalvix::testing::ScopedStringLoader strings;
    QTemporaryDir folder;
    CGlobalOptions options;
    CUsersManager users;
    CFakeAppServices services;
    // Must stay above manager, which keeps its address.
    CFakeCommsHost host;
    CCommsManager manager;
    // Records what the wizard asks of the run services. It lives as long as the fixture, so tests
    // that loop over cases clear the list they count.
    CFakeOperatorRuns runs;
};

TEST_F(OperatorModeWizardTest, WithoutOperatorAccountsTheWizardOpensOnTheConnectPage)
{
    struct Case {
        const char* name;
        bool account;
        int first;
    };
    // The order matters: the account added for the second case stays in users, so the case without
    // an operator has to come first.
    for (const Case& c : {Case{"no operator", false, kOperatorPageConnect}, Case{"an operator", true, kOperatorPageName}}) {
        SCOPED_TRACE(c.name);
        if (c.account)
            users.AddUser("Anna", "", CUser::kOperator);
        auto wizard = MakeWizard();
        ASSERT_NE(wizard->GetShownPage(), nullptr);
        // GetPageNumber counts from 1 like the page constants, so no adjustment is needed here.
        EXPECT_EQ(wizard->GetPageNumber(wizard->GetShownPage()), c.first);
        EXPECT_EQ(wizard->m_nWizardKind, kOperatorModeWizardKind);
    }
}

// The pass/fail file page works on the parameters the identify page read
// from the logger: with no run file to take them from, leaving it forward
// switches the logger's own checking off.
TEST_F(OperatorModeWizardTest, ThePassFailFilePageSwitchesOffTheCheckingTheLoggerHad)
{
    // The page lists the run files of the program's options.
    CScopedProgramOptions programOptions(&options);
    auto wizard = MakeWizard();
    auto* page = dynamic_cast<CWizardSelectBriskoFile*>(wizard->GetPage(kOperatorPagePassFailFile - 1));
    ASSERT_NE(page, nullptr);
    page->EnsureInitialised();
    // No checking is the choice the page starts with, and the rest of the test relies on it
    // because no run file is selected.
    EXPECT_TRUE(page->GetDlgItemAs<QRadioButton>(IDC_BRISKO_NO_CHECKING)->isChecked());
    wizard->m_pLoggerPassFailParameters = new COvenPassFailParameters;   // freed by the wizard's pages
    // Both tests start switched on, so the zeros expected below can come from nothing but the
    // page.
    wizard->m_pLoggerPassFailParameters->m_bValueTest = 1;
    wizard->m_pLoggerPassFailParameters->m_bPeakTest = 1;
    page->OnActivatePage(TRUE, TRUE);
    // The first argument says whether the page is entered or left, the second whether the move is
    // forward. Leaving forward is the step that writes the choice into the parameters.
    page->OnActivatePage(FALSE, TRUE);
    EXPECT_EQ(wizard->m_pLoggerPassFailParameters->m_bValueTest, 0);
    EXPECT_EQ(wizard->m_pLoggerPassFailParameters->m_bPeakTest, 0);
}

TEST_F(OperatorModeWizardTest, TheSettingsChooseThePagesAfterTheVerdict)
{
    Settings().m_disableViewingOfResults = 1;
    Settings().m_disablePrinting = 1;
    Settings().m_promptResultsFile = 0;
    auto wizard = MakeWizard();
    const SOperatorModeSequence sequence = wizard->GetSequence();
    // With viewing disabled the verdict skips the results page, and with printing disabled the
    // view-or-save page skips the print page, which leaves one successor at each step.
    EXPECT_EQ(sequence.SuccessorsOf(kOperatorPageVerdict), (std::vector<int>{kOperatorPageViewOrSave}));
    EXPECT_EQ(sequence.SuccessorsOf(kOperatorPageViewOrSave), (std::vector<int>{kOperatorPageRunAgain}));
    EXPECT_TRUE(wizard->HasSuccessors(wizard->GetPage(kOperatorPageVerdict - 1)));
    // A page that the settings have taken out of the sequence has nothing after it, although the
    // wizard still holds the page object.
    EXPECT_FALSE(wizard->HasSuccessors(wizard->GetPage(kOperatorPageResults - 1)));
}

// A run is named from its start time (now when it has none) under the
// results prefix, and a second run of the same minute is kept beside the
// first instead of over it.
TEST_F(OperatorModeWizardTest, AutomaticNamesNeverReplaceAnEarlierRun)
{
    Settings().m_resultsPrefix = "Line 2";
    users.AddUser("Anna", "", CUser::kOperator);
    std::vector<CString> paths;
    // Two passes, normally within the same minute, make the second run meet the file saved by the
    // first.
    for (int pass = 0; pass < 2; ++pass) {
        auto wizard = MakeWizard();
        std::unique_ptr<CVekfile> run = Run(0);
        COleDateTime invalid;
        // An invalid start time forces the name to be taken from the current clock.
        invalid.SetStatus(COleDateTime::invalid);
        run->SetStartDateTime(invalid);
        // The zoom is emptied so that the extent checked below must have been set by
        // FinishDownloadedRun.
        run->SetFullZoom(CZoom());
        wizard->SetDownloadedRun(std::move(run));
        wizard->m_strOperatorName = "Anna";
        // The clock is read before the run is finished, so the time in the name is this one or
        // slightly later.
        const COleDateTime before = COleDateTime::GetCurrentTime();
        wizard->FinishDownloadedRun();
        CVekfile* named = wizard->GetDownloadedRun();
        // Fifty samples one second apart run from 0 to 49 seconds, so the full zoom ends at 49000
        // ms.
        EXPECT_EQ(named->GetFullZoom().GetEndTime().GetMilliseconds(), 49000) << "the results page's extent";
        EXPECT_GT(named->GetFullZoom().GetHighValue(), named->GetFullZoom().GetLowValue());
        EXPECT_EQ(named->GetOperatorName(), CString("Anna"));
        const CString path = named->GetFilename();
        const CString expected = Folder() + "Line 2/Line 2 " + before.Format("%y-%m-%d %H-%M");
        // The minute may have turned between the two readings of the clock.
        EXPECT_EQ(path.Left(expected.GetLength() - 2), expected.Left(expected.GetLength() - 2)) << path.GetString();
        // The prefix folder must exist before the save starts; finishing the run is enough to
        // create it.
        ASSERT_TRUE(kalvix::afx::IsFolderPath((Folder() + "Line 2").GetString()));
        // The file has to be really written, otherwise the second pass would find no earlier run
        // to avoid.
        ASSERT_TRUE(wizard->SaveAutomatically(nullptr));
        EXPECT_EQ(wizard->m_bRunSaved, 1);
        paths.push_back(path);
    }
    ASSERT_EQ(paths.size(), 2u);
    if (paths[0].Left(paths[0].GetLength() - 4) + " (2).vek" != paths[1]) {
        EXPECT_NE(paths[0], paths[1]) << "a later minute gives a name of its own";
    }
    // Both files are present at the end, so the second save did not take the place of the first.
    EXPECT_TRUE(kalvix::afx::IsFilePath(paths[0].GetString()));
    EXPECT_TRUE(kalvix::afx::IsFilePath(paths[1].GetString()));
}

TEST_F(OperatorModeWizardTest, PdfReportsGoBesideTheRunOrToTheReportsFolder)
{
    auto wizard = MakeWizard();
    wizard->SetDownloadedRun(Run(0));
    QDir(folder.path()).mkdir(QStringLiteral("reports"));
    options.SetReportsDir(Folder() + "reports");
    // Twelve is the length of "reports/PDF ". What follows depends on the run and is not compared.
    EXPECT_EQ(wizard->GetPdfFileName().Left(Folder().GetLength() + 12), Folder() + "reports/PDF ");
    options.SetReportsDir(Folder() + "missing");
    // A reports folder that does not exist is passed over, and the report goes to the run folder.
    // Four is the length of "PDF ".
    EXPECT_EQ(wizard->GetPdfFileName().Left(Folder().GetLength() + 4), Folder() + "PDF ");
    // Once the run has a file name the report takes it over, folder included, with the suffix
    // changed from .vek to .pdf.
    wizard->GetDownloadedRun()->SetFilename(Folder() + "Line 2/Batch.vek");
    EXPECT_EQ(wizard->GetPdfFileName(), Folder() + "Line 2/Batch.pdf");

    Settings().m_printToPdf = 1;
    wizard->PrintResults();
    ASSERT_EQ(runs.pdfPaths.size(), 1u);
    EXPECT_EQ(runs.pdfPaths[0], Folder() + "Line 2/Batch.pdf");
    // The same wizard is used for both prints, so the setting has to be read at print time and not
    // when the wizard is built. An empty path in the record stands for a print on paper.
    Settings().m_printToPdf = 0;
    wizard->PrintResults();
    EXPECT_EQ(runs.pdfPaths.back(), CString()) << "on paper";
}

TEST_F(OperatorModeWizardTest, TheVerdictIsJudgedOnceHoweverOftenThePageIsShown)
{
    struct Case {
        const char* name;
        int alarms;
        double reading;   // probe 2's tenth reading; 0 keeps the ramp
        bool green;
        int faultAlarms;
    };
    // The last column is the alarm count after judging. A reading of 2000.5 adds one alarm to a
    // run that had none, while 2100 in a run that already has its alarm leaves the count at 1.
    for (const Case& c : {Case{"pass", 0, 0.0, true, 0}, Case{"fail", 2, 0.0, false, 2},
                          Case{"a probe above 2000", 0, 2000.5, false, 1},
                          Case{"a fault already flagged", 1, 2100.0, false, 1}}) {
        SCOPED_TRACE(c.name);
        runs.prepared.clear();
        auto wizard = MakeWizard();
        std::unique_ptr<CVekfile> downloaded = Run(c.alarms);
        // Indexes count from 0, so 1 and 9 are probe 2 and its tenth reading.
        if (c.reading != 0.0)
            downloaded->GetProbeResult(1)->SetValueAt(9, c.reading);
        wizard->SetDownloadedRun(std::move(downloaded));
        auto* page = dynamic_cast<COperatorModeWizardTrafficLights*>(wizard->GetPage(kOperatorPageVerdict - 1));
        ASSERT_NE(page, nullptr);
        page->OnActivatePage(TRUE, TRUE);
        // Leaving backward and entering again must not judge a second time: the run is prepared
        // once and no second fault alarm is added.
        page->OnActivatePage(FALSE, FALSE);
        page->OnActivatePage(TRUE, TRUE);
        EXPECT_EQ(runs.prepared.size(), 1u);
        EXPECT_EQ(wizard->GetDownloadedRun()->GetAlarmCount(), c.faultAlarms);
        EXPECT_EQ(page->GetVerdict(), c.green ? 1 : 0);
        // The verdict page is not the page on show, so visibility is asked relative to it. That
        // tells whether the light would appear once the page is up.
        EXPECT_EQ(page->GetDlgItem(IDC_OPERATOR_GREEN_LIGHT)->isVisibleTo(page), c.green);
        EXPECT_EQ(page->GetDlgItem(IDC_OPERATOR_PASS_TEXT)->isVisibleTo(page), c.green);
        EXPECT_EQ(page->GetDlgItem(IDC_OPERATOR_RED_LIGHT)->isVisibleTo(page), !c.green);
        EXPECT_EQ(page->GetDlgItem(IDC_OPERATOR_VIEW_ALARMS)->isVisibleTo(page), !c.green);
    }
}

TEST_F(OperatorModeWizardTest, TwentyAlarmsShowTwelveRowsAndScroll)
{
    std::unique_ptr<CVekfile> run = Run(20);
    COperatorModeWizardViewAlarmsDlg dialog(run.get(), nullptr);
    dialog.EnsureInitialised();
    CGXGrid* grid = dialog.GetGrid();
    EXPECT_EQ(grid->GetRowCount(), 20);
    // The expected height is the header row plus 4, to which the loop adds alarm rows 1 to 12. The
    // other eight of the twenty rows are reached by scrolling.
    int twelve = grid->GetRowHeight(0) + 4;
    for (int row = 1; row <= 12; ++row)
        twelve += grid->GetRowHeight(row);
    EXPECT_EQ(grid->height(), twelve);
    std::unique_ptr<CVekfile> few = Run(3);
    COperatorModeWizardViewAlarmsDlg small(few.get(), nullptr);
    small.EnsureInitialised();
    // With fewer than twelve alarms the grid shrinks to its rows instead of keeping the full
    // height.
    EXPECT_LT(small.GetGrid()->height(), grid->height());
}

// The alarm list is the analysis view's list (the application installs its
// filler): every alarm that failed the run, from the analyses or not, the
// probes in the user's colours, F0 or PU as the options name it; the
// analysis and description columns are widened to their texts.
TEST_F(OperatorModeWizardTest, TheAlarmListIsFilledAsTheAnalysisViewListsAlarms)
{
    std::vector<SRunAlarmRowsRequest> asked;
    // The filler is shared by the whole process and this one captures a local vector, so the
    // previous filler is kept and put back at the end of the test.
    RunAlarmRowsFiller previous = CAlarmsAlertsDlg::SetRunAlarmRowsFiller([&asked](const SRunAlarmRowsRequest& r) {
        asked.push_back(r);
        r.grid->SetRowCount(2);
        for (ROWCOL row = 1; row <= 2; ++row) {
            // Columns 1 and 3 get texts meant to be wider than the columns were, so that the
            // widening has something to do.
            r.grid->SetValueRange(CGXRange(row, 1), CString("A rather long analysis title"));
            r.grid->SetValueRange(CGXRange(row, 2), CString("P1"));
            r.grid->SetValueRange(CGXRange(row, 3), CString("A description much longer than the column was"));
        }
        return 2;
    });
    CScopedStringTable texts({{33512, "F0"}, {33907, "PU"}});
    std::unique_ptr<CVekfile> run = Run(2);
    for (int pu : {0, 1}) {
        SCOPED_TRACE(pu);
        options.SetShowPuForFo(pu);
        // Cleared for each dialog, so that a size of 1 means this dialog asked for its rows
        // exactly once.
        asked.clear();
        COperatorModeWizardViewAlarmsDlg dialog(run.get(), nullptr);
        dialog.EnsureInitialised();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].run, run.get());
        EXPECT_TRUE(asked[0].limitAlarms && asked[0].eventAlarms) << "run-check alarms fail the run too";
        EXPECT_EQ(asked[0].probeColours, options.GetProbeColors());
        EXPECT_STREQ(asked[0].label.GetString(), pu ? "PU" : "F0");
        CGXGrid* grid = dialog.GetGrid();
        EXPECT_EQ(grid->GetRowCount(), 2u);
        // The expected width is the measured text plus 40. The probe column between the two is
        // left unchecked.
        for (DWORD column : {1u, 3u})
            EXPECT_EQ(grid->GetColWidth(static_cast<int>(column)), CalcGridColumnTextWidth(grid, column) + 40);
    }
    CAlarmsAlertsDlg::SetRunAlarmRowsFiller(std::move(previous));
}

// Only the stored hashes decide: the operator's own password, in its case,
// or the installation's master password.
TEST_F(OperatorModeWizardTest, ThePasswordPageChecksTheOperatorsOrTheMasterPassword)
{
    users.AddUser("Anna", "Secret", CUser::kOperator);
    options.SetMasterPassword("Master");
    const struct {
        const char* typed;
        int complete;
        const char* message;
    } cases[] = {{"Secret", 1, nullptr}, {"secret", 0, "Wrong password"}, {"", 0, "Enter a password"},
                 {"Master", 1, nullptr}};
    auto wizard = MakeWizard();
    // The name page would normally set this. The password page looks up the account under this
    // name.
    wizard->m_strOperatorName = "Anna";
    auto* page = dynamic_cast<COperatorModeWizardPassword*>(wizard->GetPage(kOperatorPagePassword - 1));
    ASSERT_NE(page, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Collects the message texts shown during this case; a fresh one per case keeps an earlier
        // refusal from being counted again.
        SOperatorBoxes boxes;
        page->GetEdit()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(page->IsPageComplete(TRUE), c.complete);
        EXPECT_EQ(boxes.texts, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
    auto* names = dynamic_cast<COperatorWizardSelectOperatorName*>(wizard->GetPage(kOperatorPageName - 1));
    ASSERT_NE(names, nullptr);
    // Completing the page copies the selected name into the wizard and settles the next choice: 1
    // leads to the password page, 0 goes past it.
    names->IsPageComplete(TRUE);
    EXPECT_EQ(wizard->m_strOperatorName, CString("Anna"));
    EXPECT_EQ(names->GetNextChoice(), 1) << "Anna has a password";
    users.AddUser("Ben", "", CUser::kOperator);
    // The list was filled before Ben existed, so it is built again. A count of 2 also shows that
    // Anna was not listed twice.
    names->OnInitDialog();
    ASSERT_EQ(names->GetList()->count(), 2);
    names->GetList()->setCurrentItem(names->GetList()->findItems(QStringLiteral("Ben"), Qt::MatchExactly).value(0));
    names->IsPageComplete(TRUE);
    EXPECT_EQ(wizard->m_strOperatorName, CString("Ben"));
    EXPECT_EQ(names->GetNextChoice(), 0) << "without a password the password page is skipped";
}

TEST_F(OperatorModeWizardTest, TheSavePageRefusesUnusableNamesAndKeepsAnExistingFileOnNo)
{
    auto wizard = MakeWizard();
    COperatorModeWizardSaveVekfile* page = ShownSavePage(*wizard);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetFolder(), Folder());
    // A folder longer than its text is shortened there, whole in the tool tip.
    {
        // The long folder is never created; it serves only to overflow the label.
        const CString deep = Folder() + CString(std::string(400, 'd').c_str());
        options.SetVekfileDir(deep);
        page->OnActivatePage(TRUE, TRUE);
        auto* shown = qobject_cast<QLabel*>(page->GetDlgItem(IDC_OPERATOR_SAVE_FOLDER));
        ASSERT_NE(shown, nullptr);
        EXPECT_LT(shown->text().size(), static_cast<int>(page->GetFolder().GetLength()));
        EXPECT_EQ(shown->toolTip(), kalvix::ui::ToQString(page->GetFolder()));
        options.SetVekfileDir(CString(folder.path().toUtf8().constData()));
        // Activating again makes the page read the restored directory. Without this the saves
        // below would aim at the long folder.
        page->OnActivatePage(TRUE, TRUE);
    }
    // Spaces alone count as blank, and a colon or a dot makes a name bad, so an operator cannot
    // type a suffix of his own.
    const struct {
        const char* name;
        const char* message;
    } refused[] = {{"   ", "Blank name"}, {"Batch: 7", "Bad name"}, {"Batch.7", "Bad name"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        SOperatorBoxes boxes;
        page->GetNameEdit()->setText(QString::fromLatin1(c.name));
        EXPECT_EQ(page->IsPageComplete(TRUE), 0);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message});
    }
    // An existing file: No keeps the page and the file.
    const QString existing = folder.filePath(QStringLiteral("Batch 7.vek"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Known contents make an overwrite visible, which a check that the file exists would miss.
        file.write("kept");
    }
    SOperatorBoxes no;
    no.answer = IDNO;
    page->GetNameEdit()->setText(QStringLiteral("Batch 7"));
    EXPECT_EQ(page->IsPageComplete(TRUE), 0);
    EXPECT_EQ(no.texts, std::vector<std::string>{"Replace?"});
    QFile kept(existing);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_EQ(wizard->m_bRunSaved, 0);
    // A new name is saved.
    SOperatorBoxes none;
    page->GetNameEdit()->setText(QStringLiteral("Batch 8"));
    // Completing the page is what performs the save, and it adds the .vek suffix to the typed
    // name.
    EXPECT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_EQ(wizard->m_bRunSaved, 1);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Batch 8.vek"))));
}

// Browse goes through the program's run-file dialog, proposing the typed
// name; the chosen file gives the folder and the name.
TEST_F(OperatorModeWizardTest, TheSavePagesBrowseProposesTheTypedNameAndTakesTheChosenFolder)
{
    auto wizard = MakeWizard();
    COperatorModeWizardSaveVekfile* page = ShownSavePage(*wizard);
    ASSERT_NE(page, nullptr);
    page->GetNameEdit()->setText(QStringLiteral("Batch 9"));
    const QString other = folder.filePath(QStringLiteral("line 2"));
    ASSERT_TRUE(QDir().mkpath(other));
    // The cancelled dialog comes first because it must leave the folder and name as they were; the
    // second pass changes both.
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        kalvix::ui::SFileChooserRequest asked;
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
                // The request is copied out so that it can be checked after the dialog call has
                // returned.
                asked = request;
                if (chosen)
                    paths.push_back(kalvix::ui::ToCString(other + QStringLiteral("/Batch 10.vek")));
                return chosen;
            });
        page->OnBrowse();
        EXPECT_FALSE(asked.open) << "a save dialog";
        EXPECT_EQ(QFileInfo(kalvix::ui::ToQString(asked.fileName)).fileName(), QStringLiteral("Batch 9"));
        // The chosen path is split: its folder is kept with a trailing slash, and "Batch 10.vek"
        // becomes the name "Batch 10".
        EXPECT_EQ(page->GetFolder(), chosen ? kalvix::ui::ToCString(other + QStringLiteral("/")) : Folder());
        EXPECT_EQ(page->GetNameEdit()->text(), chosen ? QStringLiteral("Batch 10") : QStringLiteral("Batch 9"));
    }
}

// The print, view-or-save and run-again pages show their pictures; the
// view-or-save page hides its picture with its file text when the operator
// names the run himself.
TEST_F(OperatorModeWizardTest, TheSmallPagesShowTheirPictures)
{
    kalvix::ui::CScopedBitmapSource pictures([](UINT id, QImage& image) {
        if (id != IDB_OPERATOR_PRINT_PICTURE && id != IDB_OPERATOR_VIEW_PICTURE && id != IDB_OPERATOR_RUN_AGAIN_PICTURE)
            return false;
        // The width is derived from the bitmap id, from 10 to 59, so a label's picture width tells
        // which bitmap it was given. An id ending in 07 or 57, for example, gives 17.
        image = QImage(static_cast<int>(id % 50) + 10, 12, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        return true;
    });
    for (int prompted : {0, 1}) {
        SCOPED_TRACE(prompted);
        Settings().m_promptResultsFile = prompted;
        auto wizard = MakeWizard();
        const struct {
            int page, control;
            UINT bitmap;
            bool shown;
        } cases[] = {{kOperatorPagePrint, IDC_OPERATOR_PRINT_PICTURE, IDB_OPERATOR_PRINT_PICTURE, true},
                     {kOperatorPageViewOrSave, IDC_OPERATOR_VIEW_PICTURE, IDB_OPERATOR_VIEW_PICTURE, prompted == 0},
                     {kOperatorPageRunAgain, IDC_OPERATOR_RUN_AGAIN_PICTURE, IDB_OPERATOR_RUN_AGAIN_PICTURE, true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.page);
            CWizardDlgBase* page = wizard->GetPage(c.page - 1);
            ASSERT_NE(page, nullptr);
            page->EnsureInitialised();
            auto* picture = qobject_cast<QLabel*>(page->GetDlgItem(c.control));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).width(), static_cast<int>(c.bitmap % 50) + 10);
            // These pages are not on show, so the test asks whether the label itself was hidden,
            // which does not depend on its parent.
            EXPECT_EQ(!picture->isHidden(), c.shown);
        }
    }
    Settings().m_promptResultsFile = 0;
}

TEST_F(OperatorModeWizardTest, LeavingTheRunAgainPagePrintsOnlyWhenAlwaysPrintStandsInForThePrintPage)
{
    struct Case {
        const char* name;
        int disablePrinting, alwaysPrint;
        bool again;
        size_t prints;
    };
    // A print is expected in the first case alone. With the print page in use that page does the
    // printing, so always-print must not cause a second print here.
    const Case cases[] = {{"always print with printing off", 1, 1, true, 1},
                          {"printing off", 1, 0, false, 0},
                          {"print page in use", 0, 1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runs.printed.clear();
        Settings().m_disablePrinting = c.disablePrinting;
        Settings().m_alwaysPrint = c.alwaysPrint;
        auto wizard = MakeWizard();
        wizard->SetDownloadedRun(Run(0));
        auto* page = dynamic_cast<COperatorModeWizardRunAgain*>(wizard->GetPage(kOperatorPageRunAgain - 1));
        ASSERT_NE(page, nullptr);
        // Choosing stores the answer and leaves the page, which is the moment the automatic print
        // may happen.
        page->Choose(c.again);
        EXPECT_EQ(wizard->m_bRunAgain, c.again ? 1 : 0);
        EXPECT_EQ(runs.printed.size(), c.prints);
    }
}

// Cancel asks before a downloaded run that was not saved is lost.
TEST_F(OperatorModeWizardTest, CancelAsksBeforeAnUnsavedRunIsLost)
{
    struct Case {
        const char* name;
        bool saved;
        int answer;
        size_t questions;
        bool closed;
    };
    // The saved case answers No on purpose: had the question been asked, the wizard would have
    // stayed open.
    const Case cases[] = {{"unsaved, No", false, IDNO, 1, false},
                          {"unsaved, Yes", false, IDYES, 1, true},
                          {"saved", true, IDNO, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wizard = MakeWizard();
        wizard->SetDownloadedRun(Run(0));
        wizard->m_bRunSaved = c.saved ? 1 : 0;
        SOperatorBoxes boxes;
        boxes.answer = c.answer;
        wizard->OnCommand(IDCANCEL);
        EXPECT_EQ(boxes.texts.size(), c.questions);
        // The end code becomes IDCANCEL only when the wizard really closes, so it tells a refused
        // cancel from an accepted one.
        EXPECT_EQ(wizard->GetEndCode() == IDCANCEL, c.closed);
    }
}

// The run downloaded is the wizard's own: the download page is handed it,
// so the logger's run never goes into a run the document has open.
TEST_F(OperatorModeWizardTest, TheDownloadPageFillsTheWizardsOwnRun)
{
    auto wizard = MakeWizard();
    ExpectTheDownloadFillsTheWizardsOwnRun(*wizard);
}

} // namespace
} // namespace operator_mode_wizard_test
