// The clipboard import wizard scripted page by page: the preview, a failed
// second paste, the unit's range, the merge choices, and Finish making a
// new run that saves and opens again, or merging into the open run.
#include "kalvix/dialogs/ui/import/clipboard_import_wizard.h"

#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/process/product.h"
#include "platform/ui/file_dialog.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace clipboard_import_wizard_test {
using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;
namespace {

// Fixture for scripting the wizard without a user: the string table gives the looked-up texts
// short known wordings, the fake services supply the units, and message boxes are answered by a
// handler that keeps their texts. The tests call page methods and set controls directly, then look
// at the shown page, the collected messages and the resulting run.
class ClipboardImportWizard : public ::testing::Test
{
protected:
    // The texts are compared literally by the tests, so a change here must be made there too: "%1
    // probes, %2 rows", for instance, is expected back as "4 probes, 9 rows".
    ClipboardImportWizard()
        : m_strings({{2759, "No text"}, {1359, "Invalid data"}, {1346, "%1 probes, %2 rows"},
                     {1377, "Range %1 to %2"}, {33101, "Not set"}, {149, "Untitled"}})
    {
        kalvix::ui::test::App();
        m_app.unitsFormatter = &m_units;
        // The interval texts typed in the tests depend on this setting: "00:01" is read as one
        // second and "00:02" as 2000 ms.
        m_units.SetTimeUnit(2);   // minutes and seconds
    }
    void SetUp() override
    {
        // Each box is answered with IDOK at once, so a refused page does not block the test, and
        // its text is kept so that a test can check that exactly one message came.
        m_boxes = std::make_unique<CScopedMessageBoxHandler>([this](const SMessageBoxRequest& r) {
            messages.push_back(r.text);
            return IDOK;
        });
    }
    // Builds the text a spreadsheet would put on the clipboard, with tabs between cells and CR LF
    // after each row. All cells hold the same value, written with six decimals: Table(2, 1) gives
    // "20.000000", a tab, "20.000000" and the line end. Tests that must tell cells apart write
    // their own text.
    static std::string Table(int columns, int rows, double value = 20.0)
    {
        std::string text;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                text += std::to_string(value) + (c + 1 < columns ? "\t" : "\r\n");
        return text;
    }
    // Starts the wizard and goes to the paste page.
    void Start(CImportFromClipBoardWz& wizard)
    {
        // The pages must exist before the wizard is shown and stepped, and the pending events are
        // handled before OnNext leaves the copy page.
        wizard.EnsureInitialised();
        wizard.show();
        QApplication::processEvents();
        wizard.OnNext();
    }

    // Pastes the table, takes a 1 s interval and goes to the last page
    // (null when the wizard did not get there).
    CImportFromClipBoardCreateOrMergeWz* PasteAtOneSecond(CImportFromClipBoardWz& wizard,
                                                          CFixedClipboardText& table)
    {
        // The wizard keeps only this pointer and reads through it when Paste runs, so the table
        // belongs to the caller and has to live until then.
        wizard.SetTextSource(&table);
        Start(wizard);
        // Paste has to come before OnNext, because the paste page is not complete until a table
        // has been read.
        wizard.GetPastePage()->Paste();
        wizard.OnNext();
        wizard.GetInfoPage()->GetIntervalEdit()->setText("00:01");
        wizard.OnNext();
        CImportFromClipBoardCreateOrMergeWz* last = wizard.GetLastPage();
        // OnNext stays on a page that refuses its entries, so a different shown page means that an
        // earlier step failed. The null lets the caller stop with an assertion.
        if (wizard.GetShownPage() != last)
            return nullptr;
        // Only the choice between creating and merging is made here. Whether the target is the
        // open run or a file is left to what the page preselected or to the test.
        last->GetDlgItemAs<QRadioButton>(CImportFromClipBoardCreateOrMergeWz::IDC_MERGE)->setChecked(true);
        return last;
    }

    CScopedStringTable m_strings;
    CUnitsFormatter m_units;
    // Holds a pointer to m_units, set in the constructor. Being declared after m_units it is
    // destroyed first, so the pointer stays valid for its whole life.
    CFakeAppServices m_app;
    std::unique_ptr<CScopedMessageBoxHandler> m_boxes;
    // Grows over the whole test, across all wizards in it. A test that counts the messages of one
    // step must know what came before or clear the list first.
    std::vector<std::string> messages;
};

TEST_F(ClipboardImportWizard, PreviewShowsNineRowsAndAFailedPasteClearsIt)
{
    CImportFromClipBoardWz wizard(nullptr, &m_units, nullptr);
    // 25 rows are more than the preview's limit of kPreviewRows, so the test shows that the grid
    // is cut to 9 rows while all 4 columns are kept.
    CFixedClipboardText table(Table(4, 25));
    wizard.SetTextSource(&table);
    Start(wizard);
    CImportFromClipBoardPasteWz* page = wizard.GetPastePage();
    ASSERT_EQ(wizard.GetShownPage(), page);
    EXPECT_FALSE(page->IsPageComplete(TRUE));
    page->Paste();
    EXPECT_TRUE(page->IsPageComplete(TRUE));
    EXPECT_TRUE(page->IsGridShown());
    EXPECT_EQ(page->GetGrid()->GetRowCount(), 9);
    EXPECT_EQ(page->GetGrid()->GetColCount(), 4);
    // The row number in the summary is that of the preview, 9, and not the 25 rows on the
    // clipboard.
    EXPECT_EQ(page->GetSummaryText().str(), "4 probes, 9 rows");
    EXPECT_EQ(wizard.GetProbeCount(), 4);

    // The second cell is no number, which makes the whole paste fail. The good table pasted before
    // must not survive it, or the user could go on with data that no longer matches the message.
    CFixedClipboardText bad("1\tx\r\n");
    wizard.SetTextSource(&bad);
    page->Paste();
    EXPECT_FALSE(page->IsPageComplete(TRUE));
    EXPECT_FALSE(page->IsGridShown());
    EXPECT_EQ(page->GetGrid()->GetRowCount(), 0);
    EXPECT_EQ(page->GetStatusText().str(), "Invalid data");
    // A source without any text is told apart from one whose text cannot be read: each has its own
    // status message.
    CFixedClipboardText none;
    wizard.SetTextSource(&none);
    page->Paste();
    EXPECT_EQ(page->GetStatusText().str(), "No text");
}

TEST_F(ClipboardImportWizard, TheRangeFollowsTheUnit)
{
    CImportFromClipBoardWz wizard(nullptr, &m_units, nullptr);
    // 2500 is picked to lie outside the range of the first unit in the list and inside that of the
    // second, so the same table fails and then passes when only the unit changes.
    CFixedClipboardText table(Table(2, 3, 2500.0));
    wizard.SetTextSource(&table);
    Start(wizard);
    wizard.GetPastePage()->Paste();
    wizard.OnNext();
    CImportFromClipBoardVekfileInfoWz* info = wizard.GetInfoPage();
    ASSERT_EQ(wizard.GetShownPage(), info);
    // The unit is set explicitly, so that the result does not hang on which one the page
    // preselects. The range text is expected only while the check fails and must be empty again
    // once it passes.
    info->GetDlgItemAs<QComboBox>(CImportFromClipBoardVekfileInfoWz::IDC_UNIT)->setCurrentIndex(0);
    EXPECT_FALSE(info->CheckRange());
    EXPECT_FALSE(info->GetRangeText().IsEmpty());
    info->GetDlgItemAs<QComboBox>(CImportFromClipBoardVekfileInfoWz::IDC_UNIT)->setCurrentIndex(1);
    EXPECT_TRUE(info->CheckRange());
    EXPECT_TRUE(info->GetRangeText().IsEmpty());
}

// The names page lists one row per pasted column, named as the preview's
// column headers and in the same probe colours.
TEST_F(ClipboardImportWizard, TheNameRowsAreNamedAsThePreviewsColumns)
{
    CScopedStringTable texts({{33886, "#%1"}});
    CGlobalOptions options;
    // The options are a local of this test while m_app belongs to the fixture and outlives the
    // test body, so the pointer is taken back at the end.
    m_app.options = &options;
    CImportFromClipBoardWz wizard(nullptr, &m_units, nullptr);
    CFixedClipboardText table(Table(3, 4));
    wizard.SetTextSource(&table);
    Start(wizard);
    wizard.GetPastePage()->Paste();
    wizard.OnNext();
    ASSERT_EQ(wizard.GetShownPage(), wizard.GetInfoPage());
    auto* names = wizard.GetInfoPage()->GetDlgItemAs<CGXGrid>(CImportFromClipBoardVekfileInfoWz::IDC_NAMES);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->GetRowCount(), 3u);
    for (ROWCOL row = 1; row <= 3; ++row) {
        const CGXStyle style = names->LookupStyleRowCol(row, 0);
        EXPECT_EQ(std::string(style.GetValue().GetString()), "#" + std::to_string(row));
        // Grid rows count from 1, with row 0 as the header, while probe colours count from 0: row
        // 1 takes colour 0 and row 3 takes colour 2.
        EXPECT_EQ(style.GetTextColor(), options.GetProbeColors()->GetProbeColour(static_cast<int>(row) - 1, -1)) << row;
    }
    m_app.options = nullptr;
}

// The preview's columns and the names grid take the widths the language
// gives; the probe column grows by 20 pixels once, however often the page
// is entered.
TEST_F(ClipboardImportWizard, ThePreviewAndNameColumnsTakeTheLanguagesWidths)
{
    // The widths come as texts: one number for the preview's columns and a comma-separated list
    // for the names grid. In "0,181" the 0 leaves the probe column at its own width, to which the
    // 20 pixels are added, and 181 goes to the name column.
    CScopedStringTable texts({{1348, "73"}, {33814, "0,181"}});
    CImportFromClipBoardWz wizard(nullptr, &m_units, nullptr);
    CFixedClipboardText table(Table(3, 4));
    wizard.SetTextSource(&table);
    Start(wizard);
    CImportFromClipBoardPasteWz* paste = wizard.GetPastePage();
    paste->Paste();
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(paste->GetGrid()->GetColWidth(c), 73) << c;
    auto* names = wizard.GetInfoPage()->GetDlgItemAs<CGXGrid>(CImportFromClipBoardVekfileInfoWz::IDC_NAMES);
    ASSERT_NE(names, nullptr);
    // Read before the names page is first entered, since entering it already widens the column and
    // the starting width would be lost.
    const int probeColumn = names->GetColWidth(0);
    wizard.OnNext();
    ASSERT_EQ(wizard.GetShownPage(), wizard.GetInfoPage());
    EXPECT_EQ(names->GetColWidth(0), probeColumn + 20);
    EXPECT_EQ(names->GetColWidth(1), 181);
    // Entering the page a second time must not widen it again. Without the page's m_bNameWidthsSet
    // flag the column would stand 40 pixels above its start instead of 20.
    wizard.GetInfoPage()->OnActivatePage(TRUE, TRUE);
    EXPECT_EQ(names->GetColWidth(0), probeColumn + 20);
}

TEST_F(ClipboardImportWizard, WithoutAnOpenRunTheFileIsChosen)
{
    CImportFromClipBoardWz wizard(nullptr, &m_units, nullptr);
    Start(wizard);
    // The last page can be fetched while the paste page is still shown, as the pages are made when
    // the wizard is initialised and not when they are reached.
    CImportFromClipBoardCreateOrMergeWz* last = wizard.GetLastPage();
    ASSERT_TRUE(last);
    auto* open = last->GetDlgItemAs<QRadioButton>(CImportFromClipBoardCreateOrMergeWz::IDC_MERGE_OPEN);
    auto* file = last->GetDlgItemAs<QRadioButton>(CImportFromClipBoardCreateOrMergeWz::IDC_MERGE_FILE);
    auto* merge = last->GetDlgItemAs<QRadioButton>(CImportFromClipBoardCreateOrMergeWz::IDC_MERGE);
    EXPECT_FALSE(open->isEnabled());
    EXPECT_TRUE(file->isChecked());
    // Choosing to merge enables the file choice but must leave the open run disabled, because the
    // wizard was given no current run to merge into.
    merge->setChecked(true);
    EXPECT_FALSE(open->isEnabled());
    EXPECT_TRUE(file->isEnabled());
    // Merging into a file without a path stays on the page.
    EXPECT_EQ(last->IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ClipboardImportWizard, FinishMakesANewRunThatSavesAndOpensAgain)
{
    CImportFromClipBoardWz wizard(nullptr, &m_units, nullptr);
    // Every cell differs, so a swap of rows and columns would be noticed: the second column's
    // third row is 25.0, looked up below as probe index 1, sample index 2.
    CFixedClipboardText table("20.0\t21.0\r\n22.0\t23.0\r\n24.0\t25.0\r\n");
    wizard.SetTextSource(&table);
    Start(wizard);
    wizard.GetPastePage()->Paste();
    wizard.OnNext();
    // An interval below 50 ms stays on the page with its message.
    wizard.GetInfoPage()->GetIntervalEdit()->setText("00:00");
    wizard.OnNext();
    EXPECT_EQ(wizard.GetShownPage(), wizard.GetInfoPage());
    EXPECT_EQ(messages.size(), 1u);
    wizard.GetInfoPage()->GetIntervalEdit()->setText("00:02");
    wizard.OnNext();
    ASSERT_EQ(wizard.GetShownPage(), wizard.GetLastPage()) << (messages.empty() ? "" : messages.back());
    // Asking the last page whether it is complete performs the import itself. With 1 the run is
    // already built and waiting in the wizard; with 0 nothing was imported and the page stays.
    ASSERT_EQ(wizard.GetLastPage()->IsPageComplete(TRUE), 1);
    // TakeNewRun releases the wizard's ownership, so the result goes straight into a unique_ptr. A
    // second call would return null.
    std::unique_ptr<CVekfile> run(wizard.TakeNewRun());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->GetSourceType(), 2);
    EXPECT_EQ(run->GetFilename().str(), "Untitled");
    ASSERT_EQ(run->GetProbeCount(true), 2);
    EXPECT_EQ(run->GetProbeResult(1, false, true)->GetSampleCount(), 3);
    EXPECT_EQ(run->GetProbeResult(0, false, true)->GetSegmentInterval(0).GetMilliseconds(), 2000);

    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "pasted run.vek";
    // Clears a file left by an earlier test run, so that the reopened run can only be the one
    // written here. Removing a file that does not exist is no error.
    std::filesystem::remove(path);
    ASSERT_TRUE(WriteSampleRun(run.get(), path.string().c_str()));
    std::unique_ptr<CVekfile> reopened(OpenVekfile(CString(path.string()), 0));
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->GetProbeCount(true), 2);
    EXPECT_DOUBLE_EQ(reopened->GetProbeResult(1, false, true)->GetValue(2), 25.0);
    EXPECT_EQ(reopened->GetSourceType(), 2);
    EXPECT_FALSE(reopened->GetProbeResult(0, false, true)->IsMerged()) << "a new run has no merged probes";
}

// A merge target that does not load, or a program without its units, keeps
// the last page with a message instead of ending as if imported.
TEST_F(ClipboardImportWizard, AFinishThatCannotImportKeepsThePage)
{
    const std::filesystem::path bad = std::filesystem::path(testing::TempDir()) / "not a run.vek";
    {
        // The block closes the stream, which puts the text on disk before the wizard tries to load
        // the file.
        std::ofstream out(bad, std::ios::binary);
        out << "garbage, no run file";
    }
    CImportFromClipBoardWz wizard(nullptr, &m_units, nullptr);
    CFixedClipboardText table(Table(2, 5));
    CImportFromClipBoardCreateOrMergeWz* last = PasteAtOneSecond(wizard, table);
    ASSERT_TRUE(last);
    last->GetDlgItemAs<QRadioButton>(CImportFromClipBoardCreateOrMergeWz::IDC_MERGE_FILE)->setChecked(true);
    last->SetMergeFilePath(CString(bad.string()));
    // The loader says why the file does not open.
    std::vector<std::string> loadErrors;
    // The loader's messages do not go through the message box handler but through one of their
    // own, set globally. It captures a local list, so it is reset right after the one call it is
    // needed for.
    SetDocumentMessageHandler([&loadErrors](const CString& text, unsigned) { loadErrors.push_back(text.str()); });
    EXPECT_EQ(last->IsPageComplete(TRUE), 0);
    SetDocumentMessageHandler(nullptr);
    EXPECT_EQ(loadErrors.size(), 1u);
    EXPECT_EQ(wizard.TakeNewRun(), nullptr);

    // A wizard without a units formatter. Its last page is asked to finish directly, without a
    // pasted table and without passing the pages before it.
    CImportFromClipBoardWz unready(nullptr, nullptr, nullptr);
    Start(unready);
    // Drops what the first wizard and the start of this one may have reported, so the count below
    // covers the finish alone.
    messages.clear();
    ASSERT_TRUE(unready.GetLastPage());
    EXPECT_EQ(unready.GetLastPage()->IsPageComplete(TRUE), 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(unready.TakeNewRun(), nullptr);
}

TEST_F(ClipboardImportWizard, FinishMergesIntoTheOpenRun)
{
    // The wizard gets a plain pointer and changes this run in place. The test keeps ownership, and
    // declaring the run first makes it outlive the wizard.
    auto current = MakeSampleRun(8, 20, [](int, int) { return 30.0; }, false);
    CImportFromClipBoardWz wizard(nullptr, &m_units, current.get());
    CFixedClipboardText table(Table(3, 5));
    CImportFromClipBoardCreateOrMergeWz* last = PasteAtOneSecond(wizard, table);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->GetDlgItemAs<QRadioButton>(CImportFromClipBoardCreateOrMergeWz::IDC_MERGE_OPEN)->isChecked());
    ASSERT_EQ(last->IsPageComplete(TRUE), 1);
    // The merge went into the caller's own run, so there is no new one to hand over. A non-null
    // result here would make the caller open a second document.
    EXPECT_EQ(wizard.TakeNewRun(), nullptr);
    ASSERT_EQ(current->GetProbeCount(true), 11);
    // Indexes count from 0 and probe numbers from 1. The three pasted probes continue after the
    // eight recorded ones, so index 10 is probe 11.
    EXPECT_EQ(current->GetProbeResult(10, false, true)->GetProbeNumber(), 11);
    ASSERT_TRUE(current->GetAuditTrail());
    EXPECT_EQ(current->GetAuditTrail()->GetEntry(0)->GetEventCode(), 26);
    // Indexes 0 to 7 are the recorded probes and must stay unmarked; 8 to 10 are the pasted ones.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(current->GetProbeResult(i, false, true)->IsMerged(), i >= 8) << i;
}

// Merging into a run file: the file on disk stays as it was, the merged run
// comes unsaved, and once saved its pasted probes open again as merged ones
// (a survey leaves them out) while the recorded ones do not.
TEST_F(ClipboardImportWizard, MergedProbesStayMarkedAfterSaveAndReopen)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "clipboard_merge_file";
    std::filesystem::create_directories(folder);
    const std::filesystem::path targetPath = folder / "target.vek";
    const std::filesystem::path savedPath = folder / "merged.vek";
    std::filesystem::remove(targetPath);
    std::filesystem::remove(savedPath);
    auto recorded = MakeSampleRun(4, 20, [](int, int) { return 30.0; }, false);
    ASSERT_TRUE(WriteSampleRun(recorded.get(), targetPath.string().c_str()));

    CImportFromClipBoardWz wizard(nullptr, &m_units, nullptr);
    CFixedClipboardText table(Table(2, 5));
    CImportFromClipBoardCreateOrMergeWz* last = PasteAtOneSecond(wizard, table);
    ASSERT_TRUE(last);
    last->GetDlgItemAs<QRadioButton>(CImportFromClipBoardCreateOrMergeWz::IDC_MERGE_FILE)->setChecked(true);
    last->SetMergeFilePath(CString(targetPath.string()));
    ASSERT_EQ(last->IsPageComplete(TRUE), 1) << (messages.empty() ? "" : messages.back());
    std::unique_ptr<CVekfile> merged(wizard.TakeNewRun());
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->GetFilename().str(), "Untitled");
    ASSERT_EQ(merged->GetProbeCount(true), 6);

    // Read again from disk, as only that shows that the finish did not write to the target: it
    // still has 4 probes where the merged run has 6.
    std::unique_ptr<CVekfile> untouched(OpenVekfile(CString(targetPath.string()), 0));
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->GetProbeCount(true), 4);

    // Saved under a second name, which keeps the target file out of the round trip. The merged
    // mark has to be stored in the file to be found on reopening.
    ASSERT_TRUE(WriteSampleRun(merged.get(), savedPath.string().c_str()));
    std::unique_ptr<CVekfile> reopened(OpenVekfile(CString(savedPath.string()), 0));
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->GetProbeCount(true), 6);
    // Four recorded and two pasted probes: indexes 4 and 5 must be marked as merged, and the
    // numbers must run from 1 to 6 without a gap.
    for (int i = 0; i < 6; ++i) {
        const CProbeResult* probe = reopened->GetProbeResult(i, false, true);
        EXPECT_EQ(probe->IsMerged(), i >= 4) << i;
        EXPECT_EQ(probe->GetProbeNumber(), i + 1);
    }
    std::filesystem::remove_all(folder);
}

// The last page's correction file: asked for when ticked, chosen through
// the program's open dialog, which takes only a probe calibration file;
// the pasted probes come corrected, and the open run's product gives the
// merged probes entries of its probe map.
TEST_F(ClipboardImportWizard, MergedProbesTakeTheCorrectionFileAndTheProductsProbeMap)
{
    CGlobalOptions options;
    m_app.options = &options;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "clipboard_import_correction";
    std::filesystem::create_directories(folder);
    // Reads of 99 and 199 are 100 and 200: one degree more.
    CMeasurementCorrection offsets;
    // One group for each of the three probes the table will have, all with the same two set
    // points.
    for (unsigned p = 1; p <= 3; ++p) {
        CMeasurementCorrectionProbes group;
        group.AddProbe(p);
        group.AddSetPoint(CMeasurementCorrectionSetPoint(100.0, 99.0, 99.0));
        group.AddSetPoint(CMeasurementCorrectionSetPoint(200.0, 199.0, 199.0));
        offsets.AddCorrectionProbes(&group);
    }
    // The coefficients are derived from the set points, so this comes after the last group is
    // added and before the file is saved.
    offsets.CalculateCoefficients();
    const std::string good = (folder / "spool.tcf").string();
    ASSERT_EQ(SaveMeasurementCorrection(&offsets, CString(good.c_str())), 1);
    // The same corrections are saved once more with only this flag changed, so the flag is what
    // the browse step has to tell the two files apart by, besides the file ending.
    offsets.m_nLoggerCorrection = 1;
    const std::string loggerFile = (folder / "logger.lcf").string();
    ASSERT_EQ(SaveMeasurementCorrection(&offsets, CString(loggerFile.c_str())), 1);

    auto current = MakeSampleRun(8, 20, [](int, int) { return 30.0; }, true);
    current->GetProcessFile()->SetProduct(new CProduct);
    ASSERT_TRUE(current->GetProduct());
    std::vector<int> synced;
    // Records the run's probe count at the moment of the call. A count of 11 proves that the sync
    // came after the merge; 8 would mean that it ran too early.
    m_app.syncProductProbeMap = [&](CProduct* product, CVekfile* run) {
        EXPECT_EQ(product, current->GetProduct());
        synced.push_back(run->GetProbeCount(true));
    };
    CImportFromClipBoardWz wizard(nullptr, &m_units, current.get());
    // 150 lies between the two set points, where the correction adds one degree throughout, so the
    // merged probes should read 151.
    CFixedClipboardText table(Table(3, 5, 150.0));
    CImportFromClipBoardCreateOrMergeWz* last = PasteAtOneSecond(wizard, table);
    ASSERT_TRUE(last);
    auto* tick = last->GetDlgItemAs<QCheckBox>(CImportFromClipBoardCreateOrMergeWz::IDC_CORRECTION);
    QWidget* browse = last->GetDlgItem(CImportFromClipBoardCreateOrMergeWz::IDC_CORRECTION_BROWSE);
    EXPECT_FALSE(browse->isEnabled());
    tick->setChecked(true);
    EXPECT_TRUE(browse->isEnabled());
    EXPECT_EQ(last->IsPageComplete(TRUE), 0) << "no file chosen yet";
    EXPECT_EQ(messages.size(), 1u) << "asked for the file";
    std::vector<std::string> offered{loggerFile, good};
    int asked = 0;
    {
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                // The logger's file is offered first and the good one at every later request; the
                // min keeps the index at 1 however often the page asks.
                paths.push_back(offered[static_cast<std::size_t>(std::min(asked++, 1))].c_str());
                return true;
            });
        // The page may ask again by itself after the refusal or return with no path set. The
        // second call is made only in the latter case, so both ways end with the good file.
        last->OnBrowseCorrection();
        // A logger's file is refused; a refused choice is not taken.
        if (wizard.m_correctionFilePath.IsEmpty())
            last->OnBrowseCorrection();
    }
    EXPECT_EQ(wizard.m_correctionFilePath, CString(good.c_str()));
    ASSERT_EQ(last->IsPageComplete(TRUE), 1);
    ASSERT_EQ(current->GetProbeCount(true), 11);
    const CProbeResult* merged = current->GetProbeResult(8, false, true);
    ASSERT_GT(merged->GetSampleCount(), 0);
    // The tolerance leaves room for the computed coefficients but is far smaller than the one
    // degree added, so an uncorrected 150 would fail.
    EXPECT_NEAR(merged->GetValue(0), 151.0, 0.05);
    ASSERT_FALSE(synced.empty()) << "the product's probe map follows the merged run";
    EXPECT_EQ(synced.front(), 11);
    std::filesystem::remove_all(folder);
    m_app.options = nullptr;
}

}  // namespace
}  // namespace clipboard_import_wizard_test
