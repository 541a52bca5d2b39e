// The furnace survey report wizard: its pages on a survey run, the direct way
// to printing, the notes limit, Finish keeping the settings and Cancel
// leaving the run exactly as it was (pictures included); the survey report
// title kept in the run file.

#include "kalvix/reports/ui/settings/furnace_survey_report_wizard.h"

#include "grid/grid.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/survey_report_title.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/registry/stored_classes.h"
#include "kalvix/storage/vek_store.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/setup/ui/probe_pictures_dlg.h"
#include "kalvix/reports/ui/settings/survey_probe_map_views.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/settings/furnace_survey_options_grid.h"
#include "kalvix/reports/ui/settings/furnace_survey_report_wizard_pages.h"
#include "kalvix/reports/ui/settings/tests/survey_picture_fixture.h"
#include "kalvix/dialogs/ui/runfile/picture_list_dlg.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "platform/gridkit/gx_control.h"
#include "kalvix/reports/furnace_survey_print_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace furnace_survey_report_wizard_test {

namespace {

// Types into a cell of the grid as a user would; the cell stays open.
void Type(CGXGrid& grid, ROWCOL row, ROWCOL col, const std::string& text)
{
    // A failed ASSERT in this helper ends only the helper, not the test that called it. Moving to
    // a new cell also closes the one that was open, which is how the text typed before reaches its
    // owner.
    ASSERT_TRUE(grid.SetCurrentCell(row, col));
    // Each byte is sent as its own WM_CHAR. The cast to unsigned char keeps a byte above 127 from
    // being sign-extended into a huge key code.
    for (const char c : text)
        grid.ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(c));
}

class SurveyReportWizard : public ::testing::Test
{
protected:
    // Builds the starting state that the tests count from: three probes labelled TC1 to TC3, one
    // user line "Batch", operator "Ann" and a survey note. Changing any of these changes the
    // numbers and texts expected below.
    SurveyReportWizard()
    {
        // Qt needs its application object before a widget is made, so this comes ahead of anything
        // that could open the wizard.
        kalvix::ui::test::App();
        RegisterStoredClasses();
        // mkdtemp writes the folder's real name over the six X characters, so the pattern has to
        // be a writable string ending in them.
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvix-survey-wizard-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        run = MakeSampleRun(3, 30, [](int, int) { return 500.0; }, true);
        run->SetFurnaceSurveyRun(true, false);
        // The run's single user line. Tests rely on it: the user item count starts at 1 and
        // becomes 2 after one OnAdd.
        run->GetFurnaceSurveyDetails()->AddItem("Batch", "B-7");
        // The test of the details file checks that loading a file with an empty operator leaves
        // this name alone.
        run->SetOperatorName("Ann");
        run->SetSurveyNotes("Door seal replaced");
        // The product's probe map names the three probes.
        if (run->GetProcessFile() != nullptr && run->GetProduct() == nullptr)
            run->GetProcessFile()->SetProduct(new CProduct);
        // With no process file there is still no product here and the map stays unfilled; tests
        // that need the product assert that it is not null.
        if (CProduct* product = run->GetProduct())
            for (int n = 1; n <= 3; ++n) {
                CProbeMapEntry entry;
                // Probe numbers count from 1 while entries are fetched by index from 0, so "TC1"
                // belongs to probe 1 and is entry 0.
                entry.SetProbeNumber(n);
                entry.SetLabel(CString("TC") + CString(std::to_string(n).c_str()));
                product->AddProbeMapEntry(entry);
            }
        program.ItemsToInclude = 0x40000u;
    }
    ~SurveyReportWizard() override
    {
        // The overload taking an error code reports a failed removal instead of throwing, which
        // matters in a destructor. A folder that can't be removed doesn't fail the test.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Writes the run to a file in the test's folder and returns the file's bytes. Two such strings
    // being equal shows that nothing the run stores has changed, without naming each field. Tests
    // use different names for the two files so that both remain for a look while the test runs.
    std::string RunBytes(const char* name)
    {
        const std::string path = folder + "/" + name;
        // ASSERT can't be used in a function that returns a value, so a failed write is recorded
        // and the function goes on to read what is there.
        EXPECT_TRUE(WriteSampleRun(run.get(), path.c_str()));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Makes a new wizard in place of the last one, over the same run and program settings. What an
    // earlier wizard left in the run is therefore still there, and tests that open repeatedly
    // cancel each wizard before the next Open. The new wizard is built before the old one is
    // destroyed.
    CFurnaceSurveyReportWizard& Open()
    {
        SReportWizardActions actions;
        // Receives the code the wizard ended with, IDOK from Finish or IDCANCEL from Cancel;
        // comparing the whole vector also shows that it ended exactly once.
        actions.ended = [this](int result) { endings.push_back(result); };
        actions.print = [this](CPrintOptions& settings) { printedTypes.push_back(settings.ReportType); };
        // Takes the place of the file dialog: it notes the name proposed and answers with
        // chosenFile. The member is read when the page asks, so a test can change it between two
        // actions on the same wizard.
        actions.promptFile = [this](UINT, UINT, int, const CString&, const CString& name) {
            proposedNames.push_back(std::string(name));
            return chosenFile;
        };
        SReportWizardInstallation installation;
        installation.family = CPrintOptions::kFamilyFurnace;
        installation.reportsDir = folder.c_str();
        SFurnaceSurveyReportFiles files;
        files.formatter = &formatter;
        // Read at this point, so a test has to set loadAll before it calls Open.
        files.loadAllTemplateValues = loadAll;
        // The wizard gets plain pointers to the run and the program's settings; the fixture keeps
        // owning both.
        wizard = std::make_unique<CFurnaceSurveyReportWizard>(nullptr, run.get(), &program, std::move(installation),
                                                              std::move(actions), files);
        wizard->Open();
        return *wizard;
    }

    // Page numbers count from 1: the page shown right after Open is 1 and the print page is 8.
    int CurrentPage() const { return wizard->GetPageNumber(wizard->GetCurrentPage()); }
    template <class Page>
    Page* PageAt(int number) const
    {
        // GetPage counts from 0, so page 6 is fetched with index 5. The cast gives null if the
        // page is of another type, and most callers use the result unchecked, so number and type
        // have to be changed together when pages move.
        return dynamic_cast<Page*>(wizard->GetPage(number - 1));
    }

    std::string folder;
    // Declared before the wizard, as are the settings and the formatter. Members are destroyed in
    // reverse order, so the wizard goes first and what it points to outlives it.
    std::unique_ptr<CVekfile> run;
    CPrintOptions program;
    CUnitsFormatter formatter;
    std::unique_ptr<CFurnaceSurveyReportWizard> wizard;
    std::vector<int> endings;
    std::vector<int> printedTypes;
    // The answer to the next file question. An empty string stands for a dialog left without a
    // choice.
    CString chosenFile;
    std::vector<std::string> proposedNames;
    bool loadAll = false;
    // Stands in for the application's services; two tests set its matchProbeMapToRun hook to see
    // when a loaded probe map is handed over to be fitted to the run.
    CFakeAppServices services;
    // Answers each message box with OK for as long as the fixture lives, so a page that refuses
    // its input doesn't stop the test waiting for a click.
    kalvix::ui::CScopedMessageBoxHandler boxes{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
};

} // namespace

// Pages write to the run as they are left, so Cancel has real changes to undo. The test changes
// the title, the detail lines and the notes, checks that title and notes did arrive, and then
// compares the stored bytes.
TEST_F(SurveyReportWizard, CancelAfterEditingEveryPageLeavesTheRunAsItWas)
{
    const std::string before = RunBytes("before.kvx");
    Open();
    ASSERT_EQ(CurrentPage(), 1);
    wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 2);
    auto* title = PageAt<CFurnaceSurveyReportWizardTitleAndLogoDlg>(2);
    // Setting the control's text alone doesn't touch the run; the page takes it over in the OnNext
    // that follows.
    title->GetDlgItemAs<QLineEdit>(CFurnaceSurveyReportWizardTitleAndLogoDlg::kTitleEdit)->setText("Furnace 4, May");
    wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 3);
    EXPECT_EQ(std::string(GetSurveyReportTitle(*run)), "Furnace 4, May") << "the page writes the run";
    auto* details = PageAt<CFurnaceSurveyReportWizardSurveyDetailsDlg>(3);
    details->OnAdd();
    // Three steps from page 3: to the labels on 4, the probe map on 5 and the notes on 6.
    wizard->OnNext();
    wizard->OnNext();
    wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 6);
    PageAt<CFurnaceSurveyReportWizardNotesDlg>(6)->GetEdit()->setPlainText("Thermocouple 2 loose");
    wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 7);
    EXPECT_EQ(std::string(run->GetSurveyNotes()), "Thermocouple 2 loose");
    EXPECT_EQ(std::string(run->GetNotes()), "Thermocouple 2 loose") << "the notes too";
    wizard->OnCommand(IDCANCEL);
    ASSERT_EQ(endings, (std::vector<int>{IDCANCEL}));
    EXPECT_EQ(RunBytes("after.kvx"), before);
    // The wizard works on settings of its own, reached by GetPrintOptions, and hands them to the
    // program's only at Finish. After Cancel the report type is therefore still 0.
    EXPECT_EQ(program.ReportType, 0) << "the program's settings are not touched";
}

TEST_F(SurveyReportWizard, WalkingThroughWithoutChangesKeepsTheRunAndFinishKeepsTheSettings)
{
    // Set before the first bytes are taken, so the title is in both files and walking over the
    // title page has to keep it.
    SetSurveyReportTitle(*run, "Furnace 4");
    const std::string before = RunBytes("before.kvx");
    Open();
    std::vector<int> pages{CurrentPage()};
    // Seven steps lead from page 1 to 8. The bound of 8 makes a page that refuses to be left show
    // up as a wrong list below instead of an endless loop.
    for (int step = 0; step < 8 && CurrentPage() != 8; ++step) {
        wizard->OnNext();
        pages.push_back(CurrentPage());
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The wizard's own settings carry the report type before Finish; the program's settings are
    // checked for it only afterwards.
    EXPECT_EQ(wizard->GetPrintOptions()->ReportType, CPrintOptions::ReportTypeFurnaceSurvey);
    PageAt<CReportWizardPrintDlg>(8)->GetDlgItemAs<QPushButton>(CReportWizardPrintDlg::kPrintButton)->click();
    EXPECT_EQ(printedTypes, (std::vector<int>{CPrintOptions::ReportTypeFurnaceSurvey}));
    // Changed on the wizard's settings alone, so that the check after Finish can follow the value
    // into the program's settings.
    wizard->GetPrintOptions()->PrintProbeMemos = 0;
    wizard->OnFinish();
    ASSERT_EQ(endings, (std::vector<int>{IDOK}));
    EXPECT_EQ(program.ReportType, CPrintOptions::ReportTypeFurnaceSurvey);
    EXPECT_EQ(program.PrintProbeMemos, 0);
    // The program's settings are kept beyond the wizard and could outlive the run, so a run
    // pointer copied along with them might be left dangling.
    EXPECT_EQ(program.GetFurnaceSurveyDetails()->GetRun(), nullptr) << "the kept settings hold no run";
    run->SetHasFilename(0);
    EXPECT_EQ(RunBytes("after.kvx"), before);
}

// Going straight to printing skips pages 2 to 7, and Back must return to the page the user came
// from, 1, and not to 7, the page before the print page in the full walk.
TEST_F(SurveyReportWizard, PrintingDirectlyJumpsToThePrintPageAndBackReturns)
{
    Open();
    auto* first = PageAt<CFurnaceSurveyReportWizardInstructionsDlg>(1);
    // The two radio buttons are set one by one, so that exactly one of them is on when the page is
    // left.
    first->CheckDlgButton(CFurnaceSurveyReportWizardInstructionsDlg::kAllPagesRadio, 0);
    first->CheckDlgButton(CFurnaceSurveyReportWizardInstructionsDlg::kPrintDirectlyRadio, 1);
    wizard->OnNext();
    EXPECT_EQ(CurrentPage(), 8);
    wizard->OnBack();
    EXPECT_EQ(CurrentPage(), 1);
}

// Tries both sides of the limit: 2001 characters keep the page and write nothing, 2000 go through
// whole.
TEST_F(SurveyReportWizard, NotesOverTwoThousandCharactersKeepThePage)
{
    Open();
    // Five steps from page 1 end on the notes, page 6.
    for (int step = 0; step < 5; ++step)
        wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 6);
    auto* notes = PageAt<CFurnaceSurveyReportWizardNotesDlg>(6);
    notes->GetEdit()->setPlainText(QString(2001, QLatin1Char('x')));
    wizard->OnNext();
    EXPECT_EQ(CurrentPage(), 6);
    // The refused text must not reach the run even in part; the fixture's note is still there.
    EXPECT_EQ(std::string(run->GetSurveyNotes()), "Door seal replaced");
    notes->GetEdit()->setPlainText(QString(2000, QLatin1Char('x')));
    wizard->OnNext();
    EXPECT_EQ(CurrentPage(), 7);
    EXPECT_EQ(run->GetSurveyNotes().GetLength(), 2000);
}

// The notes page stores its text into the run's notes as well, also when
// the survey notes are left as they were; the labels and notes pages show
// the report's picture.
TEST_F(SurveyReportWizard, TheNotesPageWritesBothNotesAndThePagesShowTheReportPicture)
{
    // Notes edited before the run was a survey run differ from its survey
    // notes.
    run->SetNotes("Old run notes");
    run->SetSurveyNotes("Door seal replaced");
    Open();
    for (int step = 0; step < 5; ++step)
        wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 6);
    for (int page : {4, 5, 6}) {
        SCOPED_TRACE(page);
        // The three pages are of different types, so they are fetched as their common base, and
        // the picture is found by the control number the first page's class declares.
        auto* picture = PageAt<CWizardDlgBase>(page)->GetDlgItemAs<QLabel>(
            CFurnaceSurveyReportWizardInstructionsDlg::kReportPicture);
        ASSERT_NE(picture, nullptr);
        // A label without a picture returns a null pixmap, so this fails for a label that exists
        // but is blank.
        EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
    }
    wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 7);
    EXPECT_EQ(std::string(run->GetSurveyNotes()), "Door seal replaced");
    EXPECT_EQ(std::string(run->GetNotes()), "Door seal replaced");
}

TEST_F(SurveyReportWizard, DeletingAFixedItemChangesNothingAndAUserItemGoes)
{
    Open();
    wizard->OnNext();
    wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 3);
    auto* page = PageAt<CFurnaceSurveyReportWizardSurveyDetailsDlg>(3);
    CFurnaceSurveyDetails* details = wizard->GetPrintOptions()->GetFurnaceSurveyDetails();
    // Finds the first row of the wanted kind. An itemId of 0 marks a line the user added, other
    // ids the fixed items. Item i sits in row i + 1, and 0, which is no item's row, means none was
    // found.
    auto rowOf = [details](bool user) {
        for (int i = 0; i < details->GetItemCount(); ++i)
            if ((details->Items()[static_cast<std::size_t>(i)].itemId == 0) == user)
                return static_cast<ROWCOL>(i + 1);
        return ROWCOL{0};
    };
    const int items = details->GetItemCount();
    const int userItems = details->GetUserItemCount();
    ASSERT_EQ(userItems, 1) << "the run's Batch line";
    // OnDelete works on the row of the current cell, so the cell is chosen first; here it is a
    // fixed item's.
    ASSERT_TRUE(page->GetGrid()->SetCurrentCell(rowOf(false), 1));
    page->OnDelete();
    EXPECT_EQ(details->GetItemCount(), items) << "a fixed item stays";
    page->OnAdd();
    ASSERT_EQ(details->GetUserItemCount(), 2);
    // The run counts just the user's lines, here Batch and the new one, while the wizard's details
    // count the fixed items as well. That is why 2 is expected here and not items + 1.
    EXPECT_EQ(run->GetFurnaceSurveyDetails()->GetItemCount(), 2) << "written through to the run";
    // The first user row is Batch, since an added line goes to the end. Deleting it leaves the new
    // line, so both counts drop from 2 to 1.
    ASSERT_TRUE(page->GetGrid()->SetCurrentCell(rowOf(true), 1));
    page->OnDelete();
    EXPECT_EQ(details->GetUserItemCount(), 1);
    EXPECT_EQ(run->GetFurnaceSurveyDetails()->GetItemCount(), 1);
}

TEST_F(SurveyReportWizard, EveryDetailsRowCanBeScrolledToAndTheSignatoriesTyped)
{
    // More lines than the page has room for.
    for (int i = 0; i < 12; ++i)
        run->GetFurnaceSurveyDetails()->AddItem(CString("Line ") + CString(std::to_string(i).c_str()), "x");
    Open();
    wizard->OnNext();
    wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 3);
    // Lets Qt carry out the pending layout and show events; before that the grid's size and its
    // scroll bar's range may not be final.
    QApplication::processEvents();
    auto* page = PageAt<CFurnaceSurveyReportWizardSurveyDetailsDlg>(3);
    CFurnaceSurveyOptionsGrid* grid = page->GetGrid();
    CFurnaceSurveyDetails* details = wizard->GetPrintOptions()->GetFurnaceSurveyDetails();
    // One row for each item, counted from 1, so a row number is also the number of items down to
    // that row. The checks on the last row build on this.
    ASSERT_EQ(static_cast<int>(grid->GetRowCount()), details->GetItemCount());
    // The grid stays inside the part of the page it was given and scrolls
    // to its last row.
    const QWidget* place = grid->parentWidget();
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->rect().contains(grid->geometry())) << "grid " << grid->geometry().height() << " in "
                                                           << place->rect().height();
    QScrollBar* bar = grid->verticalScrollBar();
    // A maximum equal to the minimum would mean there is nothing to scroll, with the lowest rows
    // out of the user's reach.
    ASSERT_GT(bar->maximum(), bar->minimum()) << "rows below the grid's bottom need a scroll bar";
    EXPECT_TRUE(bar->isVisible());
    // It opens at its top: the furnace's identification first, its value
    // the cell typed into.
    EXPECT_EQ(grid->GetTopRow(), 1u);
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    EXPECT_EQ(row, 1u);
    EXPECT_EQ(col, 1u);
    bar->setValue(bar->maximum());
    EXPECT_EQ(grid->CalcBottomRow(), grid->GetRowCount()) << "the last row in view";

    // Finds a row by the item's fixed id, so the test doesn't depend on where the item stands in
    // the list. The same ids are used below to read the texts back from the run.
    auto rowOf = [details](int id) {
        for (int i = 0; i < details->GetItemCount(); ++i)
            if (details->Items()[static_cast<std::size_t>(i)].itemId == id)
                return static_cast<ROWCOL>(i + 1);
        return ROWCOL{0};
    };
    Type(*grid, rowOf(15), 1, "Jo Surveyor");
    Type(*grid, rowOf(16), 1, "Al Approver");
    // A row added is named where the typing goes at once, then given its
    // value.
    page->OnAdd();
    // The new line is the last one, so the item count taken after OnAdd is its row number, and its
    // index in Items is one less.
    const auto added = static_cast<ROWCOL>(details->GetItemCount());
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    EXPECT_EQ(row, added);
    // Column 0 holds the label and column 1 the value.
    EXPECT_EQ(col, 0u);
    EXPECT_EQ(grid->CalcBottomRow(), added) << "the row added in view";
    // Typed without choosing a cell first, because OnAdd itself has to leave the new row's label
    // open. Calling Type here would choose the cell and hide a failure of that.
    for (const char c : std::string("Witnessed by"))
        grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(c));
    // Moving on to the value column closes the label cell, which stores "Witnessed by" in the
    // item.
    Type(*grid, added, 1, "Cy Witness");
    wizard->OnNext();
    EXPECT_EQ(std::string(details->Items()[added - 1].label), "Witnessed by");
    EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetItemText(15)), "Jo Surveyor");
    EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetItemText(16)), "Al Approver");
}

// First writes a details file from one wizard, then loads it twice: without the option a user line
// comes back as a label with an empty value, with it as label and value.
TEST_F(SurveyReportWizard, ADetailsFileBringsItsLabelsAndWithTheOptionItsValues)
{
    const std::string path = folder + "/customer.ksd";
    {
        Open();
        wizard->OnNext();
        wizard->OnNext();
        auto* page = PageAt<CFurnaceSurveyReportWizardSurveyDetailsDlg>(3);
        CFurnaceSurveyDetails* details = wizard->GetPrintOptions()->GetFurnaceSurveyDetails();
        page->OnAdd();
        // Changes the details behind the grid's back, so the grid has to be filled again to show
        // the new row's label and value before the page saves.
        details->SetItem(details->GetItemCount() - 1, "Customer", "Acme");
        page->GetGrid()->Fill();   // as if typed into the new row
        chosenFile = path.c_str();
        page->OnSave();
        // Takes the Customer line out of the run again while the file stays, so each case below
        // starts from the Batch line alone.
        wizard->OnCommand(IDCANCEL);
        ASSERT_TRUE(std::filesystem::exists(path));
    }
    const struct
    {
        bool loadAll;
        const char* value;
    } cases[] = {{false, ""}, {true, "Acme"}};
    for (const auto& c : cases) {
        // Has to come before Open, which passes the option to the wizard as it builds it.
        loadAll = c.loadAll;
        Open();
        wizard->OnNext();
        wizard->OnNext();
        chosenFile = path.c_str();
        PageAt<CFurnaceSurveyReportWizardSurveyDetailsDlg>(3)->OnLoad();
        const CFurnaceSurveyVekfileDetails* runDetails = run->GetFurnaceSurveyDetails();
        // The file holds two user lines, Batch and Customer, and the run had one. The result is 2
        // and not 3, so loading replaces the lines instead of adding to them, and Customer is at
        // index 1.
        ASSERT_EQ(runDetails->GetItemCount(), 2) << c.loadAll;
        CString label, value;
        ASSERT_TRUE(runDetails->GetItem(1, label, value));
        EXPECT_EQ(std::string(label), "Customer") << c.loadAll;
        EXPECT_EQ(std::string(value), c.value) << c.loadAll;
        EXPECT_EQ(std::string(run->GetOperatorName()), "Ann") << "the file's own operator is empty";
        wizard->OnCommand(IDCANCEL);
        EXPECT_EQ(run->GetFurnaceSurveyDetails()->GetItemCount(), 1) << "Cancel puts the run's lines back";
    }
    // Nothing was ever written under this name, so the load fails and must leave the list as long
    // as it was.
    chosenFile = (folder + "/missing.ksd").c_str();
    Open();
    wizard->OnNext();
    wizard->OnNext();
    const int items = wizard->GetPrintOptions()->GetFurnaceSurveyDetails()->GetItemCount();
    PageAt<CFurnaceSurveyReportWizardSurveyDetailsDlg>(3)->OnLoad();
    EXPECT_EQ(wizard->GetPrintOptions()->GetFurnaceSurveyDetails()->GetItemCount(), items) << "a file not read changes nothing";
}

// Load on the details page tells the user why a file was not read (the
// storage's text, or the survey details' own text for a file of another
// kind) and hands the details the file's creation time before reading them,
// which decides whether records of the first schema are renumbered.
TEST_F(SurveyReportWizard, LoadingADetailsFileReportsItsFaultsAndTakesTheFilesCreationTime)
{
    const std::string good = folder + "/customer.ksd";
    const std::string product = folder + "/line.prd";
    {
        // Freshly made objects are enough here: one gives a file that reads as survey details, the
        // other a well-formed file of a different kind.
        CFurnaceSurveyDetails stored;
        ASSERT_EQ(SaveFurnaceSurveyDetails(&stored, good.c_str()), 1);
        CProduct other;
        ASSERT_EQ(SaveProduct(&other, product.c_str()), 1);
    }
    std::vector<std::string> messages;
    // The handler is set for the whole process and refers to the local vector, so it must be taken
    // off before that vector goes.
    SetDocumentMessageHandler([&](const CString& text, unsigned) { messages.emplace_back(text.str()); });
    // Its destructor takes the handler off even when an ASSERT leaves the test early. It is
    // declared after the vector and so is destroyed before it.
    struct Unhook
    {
        ~Unhook() { SetDocumentMessageHandler(nullptr); }
    } unhook;
    // Supplies the two message texts by number for this test; the file's path takes the place of
    // %1, which gives the exact messages expected in the cases.
    CScopedStringTable texts({{2411, "%1 holds no survey details."}, {24345, "%1 was not found."}});
    const struct
    {
        std::string path;
        std::string message;  // empty: read without a message
    } cases[] = {
        {product, product + " holds no survey details."},
        {folder + "/missing.ksd", folder + "/missing.ksd was not found."},
        {good, ""},
    };
    for (const auto& c : cases) {
        messages.clear();
        Open();
        wizard->OnNext();
        wizard->OnNext();
        CFurnaceSurveyDetails* details = wizard->GetPrintOptions()->GetFurnaceSurveyDetails();
        chosenFile = c.path.c_str();
        PageAt<CFurnaceSurveyReportWizardSurveyDetailsDlg>(3)->OnLoad();
        if (c.message.empty()) {
            EXPECT_TRUE(messages.empty()) << c.path;
            CVekStoreInfo file;
            // Works out the expected time from the file itself, without going through the page.
            file.m_strPath = c.path.c_str();
            ASSERT_NE(details->GetFileCreationTime(), nullptr) << c.path;
            EXPECT_EQ(details->GetFileCreationTime()->GetTime(), file.GetCreationTime().GetTime()) << c.path;
        } else {
            // Compares the whole list, so a second message for the same fault would fail too.
            EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.path;
            // The time stays unset when the file is refused, so null here shows that nothing of it
            // was taken over.
            EXPECT_EQ(details->GetFileCreationTime(), nullptr) << c.path;
        }
        wizard->OnCommand(IDCANCEL);
    }
}

// The probe labels page is the set-up windows' probe grid: a label or a
// position typed (in the user's length unit) goes into the run's product;
// Next names the run's probes by the labels, Back does not; a position the
// grid refuses keeps the page; Cancel puts labels and positions back.
TEST_F(SurveyReportWizard, TheProbeLabelsGridEditsLabelsAndPositions)
{
    using Page = CFurnaceSurveyReportWizardProbeLabelsDlg;
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    // Set before Open. From here on a typed 4.5 means 4.5 cm, while the product's positions are
    // read back in millimetres.
    formatter.SetLengthUnit(kLengthCentimeters);
    Open();
    for (int step = 0; step < 3; ++step)
        wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 4);
    // Kept before any edit, since the run's probes have labels of their own, apart from those in
    // the product's probe map.
    const CString runLabel = run->GetProbeResult(0)->GetLabel();
    CProbeMapGrid* grid = PageAt<Page>(4)->GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(PageAt<Page>(4)->GetDlgItem(Page::kGrid), grid);
    ASSERT_EQ(grid->GetRowCount(), static_cast<ROWCOL>(product->GetProbeMapEntryCount()));
    EXPECT_EQ(std::string(grid->GetValueRowCol(2, CProbeMapGrid::LabelColumn)), "TC2");
    EXPECT_TRUE(grid->IsCellEnabled(1, CProbeMapGrid::LabelColumn));
    EXPECT_TRUE(grid->IsCellEnabled(1, CProbeMapGrid::XColumn));

    // Typed and left, a label reaches the product at once; Back takes it
    // to no probe.
    Type(*grid, 1, CProbeMapGrid::LabelColumn, "Front left");
    // Going to another cell closes the first, and that is the moment its text enters the product;
    // no Next is needed.
    ASSERT_TRUE(grid->SetCurrentCell(2, CProbeMapGrid::LabelColumn));
    EXPECT_EQ(std::string(product->GetProbeMapEntry(0)->GetLabel()), "Front left");
    wizard->OnBack();
    EXPECT_EQ(std::string(run->GetProbeResult(0)->GetLabel()), std::string(runLabel));
    // This step leaves page 3, not the labels page, so it still names no probe.
    wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 4);

    // A position the grid refuses keeps the page and the product; one in
    // centimetres is kept in millimetres. Next takes the cell being typed in.
    const double x = product->GetProbeMapEntry(1)->GetX().GetMillimeters();
    // In centimetres this would be 9990 mm, which the grid refuses, so the cell stays open and
    // Next can't leave the page.
    Type(*grid, 2, CProbeMapGrid::XColumn, "999");
    wizard->OnNext();
    EXPECT_EQ(CurrentPage(), 4);
    EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(1)->GetX().GetMillimeters(), x);
    // Gives up the refused 999 that is still open, so that 4.5 is typed into the cell afresh.
    grid->TransferCurrentCell(FALSE);
    Type(*grid, 2, CProbeMapGrid::XColumn, "4.5");
    // This cell is left open on purpose: the OnNext that follows has to take its text before the
    // labels are handed to the probes.
    Type(*grid, 3, CProbeMapGrid::LabelColumn, "Rear right");
    wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 5) << "the probe map follows";
    // 4.5 cm is 45 mm; the tolerance allows for rounding in the conversion.
    EXPECT_NEAR(product->GetProbeMapEntry(1)->GetX().GetMillimeters(), 45.0, 1e-6);
    EXPECT_EQ(std::string(product->GetProbeMapEntry(2)->GetLabel()), "Rear right");
    // The label was typed before the step back. Going on hands over all labels the product now
    // has, not just the ones typed last.
    EXPECT_EQ(std::string(run->GetProbeResult(0)->GetLabel()), "Front left");
    EXPECT_EQ(std::string(run->GetProbeResult(2)->GetLabel()), "Rear right");

    wizard->OnCommand(IDCANCEL);
    EXPECT_EQ(std::string(product->GetProbeMapEntry(0)->GetLabel()), "TC1");
    EXPECT_DOUBLE_EQ(product->GetProbeMapEntry(1)->GetX().GetMillimeters(), x);
    EXPECT_EQ(std::string(run->GetProbeResult(0)->GetLabel()), std::string(runLabel));
}

TEST_F(SurveyReportWizard, TheLabelsPageReadsAndWritesProductFiles)
{
    using Page = CFurnaceSurveyReportWizardProbeLabelsDlg;
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    std::vector<std::pair<CProduct*, CVekfile*>> matched;
    // Only notes who was matched with whom. The fake doesn't fit anything, so the labels and
    // positions checked later are those of the file.
    services.matchProbeMapToRun = [&](CProduct* to, CVekfile* of) { matched.emplace_back(to, of); };
    Open();
    for (int step = 0; step < 3; ++step)
        wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 4);
    Page* page = PageAt<Page>(4);
    CProbeMapGrid* grid = page->GetGrid();
    auto* save = page->GetDlgItemAs<QPushButton>(Page::kSaveProductButton);
    EXPECT_FALSE(save->isEnabled()) << "a product never read from or written to a file";

    // Save As proposes the product's name while it has no file, then the
    // name of its file; it writes the run's product and gives it the file.
    product->SetProductName("Tray load");
    // The cell stays open while Save As is called, so the page has to take its text before it
    // writes the file.
    Type(*grid, 1, CProbeMapGrid::LabelColumn, "Front left");
    chosenFile = CString((folder + "/furnace.prd").c_str());
    proposedNames.clear();
    page->OnSaveProductAs();
    EXPECT_EQ(proposedNames, std::vector<std::string>{"Tray load"});
    EXPECT_TRUE(std::filesystem::exists(folder + "/furnace.prd"));
    EXPECT_EQ(std::string(product->GetFilePath()), folder + "/furnace.prd");
    EXPECT_TRUE(save->isEnabled());
    // With no file chosen the second Save As still proposes a name, which is now "furnace", the
    // product's file name without folder or extension.
    chosenFile = CString();
    page->OnSaveProductAs();
    EXPECT_EQ(proposedNames.back(), "furnace");
    chosenFile = CString((folder + "/furnace.prd").c_str());
    CProduct written;
    // Read into a separate product, so the check sees what is in the file and not what the run's
    // product has in memory.
    ASSERT_EQ(LoadProduct(&written, chosenFile, 0, 0), 1);
    ASSERT_EQ(written.GetProbeMapEntryCount(), 3);
    EXPECT_EQ(std::string(written.GetProbeMapEntry(0)->GetLabel()), "Front left") << "the cell typed in is saved";

    // Loading another product takes its probe map, labels and positions,
    // fitted to the run by the document, and names the run's probes.
    CProduct other;
    for (int n = 1; n <= 3; ++n) {
        CProbeMapEntry entry;
        entry.SetProbeNumber(n);
        entry.SetLabel(CString("Rear ") + CString(std::to_string(n).c_str()));
        // Gives the entries 10, 20 and 30 mm, so entry 2 must come back at 30.
        entry.SetX(CMillimeters(10.0 * n, kLengthMillimeters));
        other.AddProbeMapEntry(entry);
    }
    const std::string otherPath = folder + "/rear.prd";
    ASSERT_EQ(SaveProduct(&other, otherPath.c_str()), 1);
    chosenFile = otherPath.c_str();
    page->OnLoadProduct();
    EXPECT_EQ(std::string(grid->GetValueRowCol(1, CProbeMapGrid::LabelColumn)), "Rear 1");
    EXPECT_NEAR(product->GetProbeMapEntry(2)->GetX().GetMillimeters(), 30.0, 1e-9);
    // Loading names the run's probes at once, unlike a typed label, which waits for Next.
    EXPECT_EQ(std::string(run->GetProbeResult(0)->GetLabel()), "Rear 1");
    EXPECT_EQ(std::string(product->GetFilePath()), otherPath);
    // One call, made with the run's own product and not with a temporary one read from the file.
    EXPECT_EQ(matched, (std::vector<std::pair<CProduct*, CVekfile*>>{{product, run.get()}}));

    // Cancel gives the run its own probe map back.
    wizard->OnCommand(IDCANCEL);
    EXPECT_EQ(std::string(product->GetProbeMapEntry(0)->GetLabel()), "TC1");
}

TEST_F(SurveyReportWizard, TheProbeMapPageTurnsAPictureAndCancelTurnsItBack)
{
    using Page = CFurnaceSurveyReportWizardProbeMapDlg;
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    // The picture and its type 0 are set before Open, so they belong to the state that Cancel has
    // to bring back.
    product->SetImage(survey_picture_fixture::ColouredPicture(qRgb(200, 0, 0)));
    product->SetPictureType(0);
    Open();
    for (int step = 0; step < 4; ++step)
        wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 5);
    auto* rotate = PageAt<Page>(5)->GetDlgItemAs<QPushButton>(Page::kRotateButton);
    // Asks whether the button would show if its page did, so the answer doesn't depend on the
    // page's window being on screen.
    EXPECT_TRUE(rotate->isVisibleTo(PageAt<Page>(5)));
    // Both picture buttons show their pictures with their tips here too.
    for (QWidget* widget : {static_cast<QWidget*>(rotate), PageAt<Page>(5)->GetViews()->GetRemovePictureButton()}) {
        auto* button = qobject_cast<QPushButton*>(widget);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    // Each click moves the picture type on by one, so two clicks lead from 0 to 2.
    rotate->click();
    rotate->click();
    EXPECT_EQ(product->GetPictureType(), 2);
    wizard->OnCommand(IDCANCEL);
    EXPECT_EQ(run->GetProduct()->GetPictureType(), 0);
}

TEST_F(SurveyReportWizard, TheProbeMapPageOpensTheLoadIn3DAndCancelPutsItsViewAndStyleBack)
{
    using Page = CFurnaceSurveyReportWizardProbeMapDlg;
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    product->Set3DModel(1);
    product->SetShelfShape(1);
    // The direction is the eye point times -0.001, for example -120 gives 0.12, so the view looks
    // from the eye back towards the origin.
    const CProduct::Vector3 eye{-120.0, -300.0, 160.0};
    const CProduct::Vector3 direction{0.12, 0.3, -0.16};
    product->Set3DView(eye, direction);
    Open();
    for (int step = 0; step < 4; ++step)
        wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 5);
    Page* page = PageAt<Page>(5);
    auto* check = page->GetDlgItemAs<QCheckBox>(CSurveyProbeMapViews::k3DCheck);
    auto* style = page->GetDlgItemAs<QComboBox>(CSurveyProbeMapViews::kStyleCombo);
    CG3DProbeWindow* view = page->GetViews()->Get3DView();
    EXPECT_TRUE(check->isChecked());
    // The combo box carries the shelf shape as its item data, so the product's shape 1 must be the
    // one selected.
    EXPECT_EQ(style->currentData().toInt(), 1);
    EXPECT_TRUE(view->isVisibleTo(page));
    // The flat map and the 3D view take turns; just one of them shows, depending on the check box.
    EXPECT_FALSE(page->GetEditor()->isVisibleTo(page));
    EXPECT_EQ(view->GetShelfShape(), 1);

    // Going on stores the style picked and the view turned to.
    style->setCurrentIndex(2);
    view->SetViewAngle({50.0, 30.0, 0.0});
    CG3DProbeWindow::Vector3 turnedEye{}, turnedDirection{};
    // Reads the view's own eye and direction after the turn. The product is later compared with
    // these, so the test needs no trigonometry of its own.
    view->GetView(turnedEye, turnedDirection);
    wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 6);
    CProduct::Vector3 storedEye{}, storedDirection{};
    product->Get3DView(storedEye, storedDirection);
    EXPECT_EQ(product->GetShelfShape(), 2);
    // Compared without a tolerance, since leaving the page should store the view's numbers
    // unchanged.
    EXPECT_EQ(storedEye, turnedEye);
    EXPECT_EQ(storedDirection, turnedDirection);

    // Unchecked, the load goes back to its flat map on the report.
    wizard->OnBack();
    ASSERT_EQ(CurrentPage(), 5);
    // The box was on, so this click turns it off. The flat map shows at once, and the product is
    // looked at after the next OnNext.
    check->click();
    EXPECT_TRUE(page->GetEditor()->isVisibleTo(page));
    wizard->OnNext();
    EXPECT_EQ(run->GetProduct()->Has3DModel(), 0);

    wizard->OnCommand(IDCANCEL);
    // Fetched again so that the checks read the product the run holds after Cancel.
    product = run->GetProduct();
    product->Get3DView(storedEye, storedDirection);
    EXPECT_EQ(product->Has3DModel(), 1);
    EXPECT_EQ(product->GetShelfShape(), 1);
    EXPECT_EQ(storedEye, eye);
    EXPECT_EQ(storedDirection, direction);
}

// Runs without the fixture and its wizard, so it registers the stored classes itself before a run
// is written or read.
TEST(SurveyReportTitle, IsStoredWithTheRun)
{
    RegisterStoredClasses();
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 10, [](int, int) { return 300.0; }, false);
    run->SetFurnaceSurveyRun(true, false);
    EXPECT_TRUE(GetSurveyReportTitle(*run).IsEmpty());
    // Sets just the copy in memory. With no title stored yet, GetSurveyReportTitle falls back on
    // it, and a title set afterwards takes its place.
    run->GetFurnaceSurveyDetails()->m_strReportTitle = "Kept in memory";
    EXPECT_EQ(std::string(GetSurveyReportTitle(*run)), "Kept in memory") << "an older run answers the copy";
    SetSurveyReportTitle(*run, "Furnace 4");
    EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetReportTitle()), "Furnace 4");
    // The process number in the name keeps test processes that run at the same time from writing
    // the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kalvix-survey-title-" + std::to_string(getpid()) + ".vek")).string();
    ASSERT_TRUE(WriteSampleRun(run.get(), path.c_str()));
    CVekfile read;
    CString error;
    // Loading returns 0 on failure and explains it in error. A separate object is read, so the
    // title can only have come from the file.
    ASSERT_NE(LoadVekfile(&read, path.c_str(), error, 0), 0) << error.GetString();
    EXPECT_EQ(std::string(GetSurveyReportTitle(read)), "Furnace 4");
    std::filesystem::remove(path);
}

// The wizard's map page enlarges the map it shows, always editable, and
// edits the probe pictures on a copy of the product that OK takes back.
TEST_F(SurveyReportWizard, TheProbeMapPageEnlargesItsMapAndEditsProbePicturesOnACopy)
{
    using Page = CFurnaceSurveyReportWizardProbeMapDlg;
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    Open();
    for (int step = 0; step < 4; ++step)
        wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 5);
    Page* page = PageAt<Page>(5);
    auto* enlarge = page->GetDlgItemAs<QPushButton>(Page::kEnlargeButton);
    auto* pictures = page->GetDlgItemAs<QPushButton>(Page::kPicturesButton);
    ASSERT_NE(enlarge, nullptr);
    ASSERT_NE(pictures, nullptr);
    EXPECT_TRUE(pictures->isVisibleTo(page));

    std::vector<std::pair<int, int>> shown;
    // Stands in for running the dialog modally. It returns a value, so it has to use EXPECT and
    // leave by itself when the dialog is of another type.
    page->runDialog = [&](CDialog& dialog) -> INT_PTR {
        auto* previewer = dynamic_cast<CLargePreviewerDlg*>(&dialog);
        EXPECT_NE(previewer, nullptr);
        if (previewer == nullptr)
            return IDCANCEL;
        // Enlarging works on the run's own product, while the pictures dialog tested below edits a
        // copy.
        EXPECT_EQ(previewer->GetProduct(), product);
        shown.emplace_back(previewer->GetContent(), previewer->IsInteractive());
        return IDOK;
    };
    enlarge->click();
    // Turns the 3D view on, so the second enlargement must open with the 3D content. It also
    // explains why the pictures dialog is expected to be in 3D.
    page->GetDlgItemAs<QCheckBox>(CSurveyProbeMapViews::k3DCheck)->click();
    enlarge->click();
    const std::vector<std::pair<int, int>> expected = {{CLargePreviewerDlg::kProbeMap, 1},
                                                       {CLargePreviewerDlg::k3DProbeWindow, 1}};
    EXPECT_EQ(shown, expected);

    // The label is changed on the run's product while the dialog is open, which tells the two
    // outcomes apart. On OK the copy, taken earlier with "TC1", replaces the product and the
    // change is lost. On Cancel the copy is dropped and "Original" stays.
    for (const INT_PTR answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        page->runDialog = [&](CDialog& dialog) -> INT_PTR {
            auto* editor = dynamic_cast<CProbePicturesDlg*>(&dialog);
            EXPECT_NE(editor, nullptr);
            if (editor == nullptr)
                return IDCANCEL;
            EXPECT_EQ(editor->m_b3DView, 1);
            EXPECT_EQ(editor->m_pRun, run.get());
            product->GetProbeMapEntry(0)->SetLabel("Original");
            return answer;
        };
        // Puts the label back before the page makes its copy, as the Cancel round leaves
        // "Original" behind.
        product->GetProbeMapEntry(0)->SetLabel("TC1");
        pictures->click();
        EXPECT_EQ(std::string(product->GetProbeMapEntry(0)->GetLabel()), answer == IDOK ? "TC1" : "Original");
    }
    wizard->OnCommand(IDCANCEL);
}

TEST_F(SurveyReportWizard, CancelTakesBackAnOptionsFilesProbeMapAndPicturesAddedOnTheNotesPage)
{
    using survey_picture_fixture::ColouredBitmap;
    using survey_picture_fixture::ColouredPicture;
    using survey_picture_fixture::PictureColours;
    // The colours have no alpha byte. Pixels read from a picture do, so they are masked before
    // comparing: 0xff808080 & 0xffffff is 0x808080.
    constexpr QRgb kWizardBlue = 0x0000ffu;
    constexpr QRgb kWizardGrey = 0x808080u;
    // A print-options file that carries a grey picture, written from another run.
    auto other = MakeSampleRun(3, 30, [](int, int) { return 500.0; }, true);
    other->SetFurnaceSurveyRun(true, false);
    other->AddReportImage(ColouredPicture(kWizardGrey));
    // Its product names the probes otherwise and shows the load in a picture.
    if (other->GetProcessFile() != nullptr && other->GetProduct() == nullptr)
        other->GetProcessFile()->SetProduct(new CProduct);
    ASSERT_NE(other->GetProduct(), nullptr);
    // The three entries have to exist before the loop below can label them by index.
    other->GetProduct()->SetProbeCount(3, 1);
    for (int i = 0; i < 3; ++i)
        other->GetProduct()->GetProbeMapEntry(i)->SetLabel(CString("File ") + CString(std::to_string(i + 1).c_str()));
    other->GetProduct()->SetImage(ColouredPicture(kWizardBlue));
    std::vector<std::pair<CProduct*, CVekfile*>> matched;
    services.matchProbeMapToRun = [&](CProduct* to, CVekfile* of) { matched.emplace_back(to, of); };
    const std::string optionsPath = folder + "/grey" + std::string(CFurnaceSurveyPrintOptions::FileExtension());
    CPrintOptions otherSettings;
    CFurnaceSurveyDetails otherDetails;
    ASSERT_TRUE(CFurnaceSurveyPrintOptions::CaptureToFile(optionsPath.c_str(), otherSettings, *other, &otherDetails,
                                                          &formatter, CString()));
    // Taken from the fixture's run once the options file is written and before the wizard can load
    // it.
    const std::string before = RunBytes("before.kvx");
    ASSERT_EQ(run->GetReportImageCount(), 0);
    chosenFile = optionsPath.c_str();
    Open();
    // Loading acts on the run straight away, without Next, so the picture, the probe map and the
    // probe labels can be checked while page 1 is still open.
    PageAt<CFurnaceSurveyReportWizardInstructionsDlg>(1)->OnLoadPrintOptions();
    ASSERT_EQ(PictureColours(*run), std::vector<QRgb>{kWizardGrey}) << "the file's picture reached the run";
    // The file's probe map goes through the document to the run's probes.
    EXPECT_EQ(matched, (std::vector<std::pair<CProduct*, CVekfile*>>{{run->GetProduct(), run.get()}}));
    EXPECT_NE(run->GetProduct()->GetImage(), nullptr);
    EXPECT_EQ(std::string(run->GetProbeResult(0)->GetLabel()), "File 1");
    for (int page = 1; page < 6; ++page)
        wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 6);
    auto* notes = PageAt<CFurnaceSurveyReportWizardNotesDlg>(6);
    std::vector<QRgb> shown;
    {
        // Takes over the modal loop for this block only. It notes the pictures the dialog was
        // given before adding a blue one, so shown holds just the grey picture from the file.
        const kalvix::ui::CScopedModalLoopHandler list([&shown](QDialog& shownDialog) {
            // A cast to a reference throws if another dialog opens, which fails the test instead
            // of going on with a null pointer.
            auto& dialog = dynamic_cast<CPictureListDlg&>(shownDialog);
            for (CBitmap* picture : *dialog.m_pPictures)
                shown.push_back(picture->Image().pixel(0, 0) & 0xffffffu);
            dialog.m_pPictures->push_back(ColouredBitmap(kWizardBlue));
            return IDOK;
        });
        notes->GetDlgItemAs<QPushButton>(CFurnaceSurveyReportWizardNotesDlg::kPicturesButton)->click();
    }
    EXPECT_EQ(shown, std::vector<QRgb>{kWizardGrey});
    // The added picture goes behind the one from the file, so the order matters in this
    // comparison.
    EXPECT_EQ(PictureColours(*run), (std::vector<QRgb>{kWizardGrey, kWizardBlue}));
    wizard->OnCommand(IDCANCEL);
    EXPECT_EQ(run->GetReportImageCount(), 0);
    // Two sources have to be undone together here: what the options file brought on page 1 and
    // what the user added on page 6.
    EXPECT_EQ(RunBytes("after.kvx"), before);
}

TEST_F(SurveyReportWizard, SavingThePrintOptionsProposesTheFileTheSurveyUsedLast)
{
    ASSERT_NE(run->GetFurnaceSurveyDetails(), nullptr);
    const std::string lastPath = folder + "/oven 4 weekly" + std::string(CFurnaceSurveyPrintOptions::FileExtension());
    // Set before Open, as the path the run remembers from its last saving; the folder, the spaces
    // and the extension test how the proposal is cut from it.
    run->GetFurnaceSurveyDetails()->m_strPrintOptionsPath = lastPath.c_str();
    const std::string newPath = folder + "/oven 4 monthly" + std::string(CFurnaceSurveyPrintOptions::FileExtension());
    chosenFile = newPath.c_str();
    Open();
    for (int step = 0; step < 8 && CurrentPage() != 8; ++step)
        wizard->OnNext();
    ASSERT_EQ(CurrentPage(), 8);
    auto* page = PageAt<CReportWizardPrintDlg>(8);
    proposedNames.clear();
    page->GetDlgItemAs<QPushButton>(CReportWizardPrintDlg::kSaveOptionsButton)->click();
    EXPECT_EQ(proposedNames, std::vector<std::string>{"oven 4 weekly"}) << "its name, without the folder or extension";
    EXPECT_TRUE(std::filesystem::exists(newPath));
    // Saving moves the remembered path to the new file, both in the run and on the page.
    EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetPrintOptionsPath()), newPath);
    EXPECT_EQ(std::string(page->GetOptionsPath()), newPath);
    wizard->OnCommand(IDCANCEL);
}

// The first two pages show their pictures; the title page shows the logo
// picture itself: one that reads is drawn and can be removed, a missing
// file or a path too long to read shows nothing, and only browsing says
// the path is too long.
TEST_F(SurveyReportWizard, TheTitlePageShowsTheLogoPictureAndTheFirstPagesTheirPictures)
{
    // Calls the body once for each logo case. The messages come by reference and keep growing as
    // boxes are shown, so they can be empty on entering the page and complete after browsing.
    survey_picture_fixture::ForEachLogoCase(folder, *run, [&](const survey_picture_fixture::SLogoCase& c,
                                                              const std::vector<UINT>& messages) {
        Open();
        using First = CFurnaceSurveyReportWizardInstructionsDlg;
        using Title = CFurnaceSurveyReportWizardTitleAndLogoDlg;
        for (int control : {First::kReportPicture, First::kNotePicture}) {
            auto* picture = PageAt<First>(1)->GetDlgItemAs<QLabel>(control);
            ASSERT_NE(picture, nullptr) << control;
            EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull()) << control;
        }
        wizard->OnNext();
        ASSERT_EQ(CurrentPage(), 2);
        Title* title = PageAt<Title>(2);
        auto* picture = title->GetDlgItemAs<QLabel>(Title::kReportPicture);
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
        QWidget* remove = title->GetDlgItem(Title::kRemoveLogoButton);
        QWidget* display = title->GetDlgItem(Title::kLogoDisplay);
        EXPECT_EQ(title->HasLogo(), c.shown);
        EXPECT_EQ(remove->isEnabled(), c.shown);
        // The path is shown as the tip even when the picture can't be drawn, so the user can still
        // see which file is meant.
        EXPECT_EQ(display->toolTip().toStdString(), c.path);
        EXPECT_TRUE(messages.empty()) << "entering the page is silent";
        if (c.shown) {
            EXPECT_EQ(survey_picture_fixture::MiddleColour(*display), 0xff0000u);
        }
        // Clears the logo first, so that what the checks after browsing see comes from browsing
        // and not from entering the page.
        title->OnRemoveLogo();
        EXPECT_FALSE(title->HasLogo());
        EXPECT_FALSE(remove->isEnabled());
        chosenFile = c.path.c_str();
        title->OnBrowseLogo();
        EXPECT_EQ(title->HasLogo(), c.shown);
        EXPECT_EQ(remove->isEnabled(), c.shown);
        EXPECT_EQ(messages, c.browseMessages);
        wizard->OnNext();
        // The path is kept in the run whether or not its picture could be shown.
        EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetLogoPath()), c.path);
        wizard->OnCommand(IDCANCEL);
    });
}

} // namespace furnace_survey_report_wizard_test
