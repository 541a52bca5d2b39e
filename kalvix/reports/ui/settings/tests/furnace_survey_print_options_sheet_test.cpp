// The furnace survey print options sheet: the main page's title, sections
// and font size, the probe map page with a product file's probe map, OK
// keeping the copy, Cancel leaving the run as it was; the notes page's
// pictures button.

#include "kalvix/reports/ui/settings/furnace_survey_print_options_sheet.h"

#include "grid/grid.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_options.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/registry/stored_classes.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/furnace_survey_print_options.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/settings/furnace_survey_options_grid.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/settings/survey_probe_map_views.h"
#include "kalvix/reports/ui/settings/tests/survey_picture_fixture.h"
#include "platform/ui/data_exchange.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/dialogs/ui/runfile/picture_list_dlg.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "kalvix/setup/ui/probe_pictures_dlg.h"
#include "platform/gridkit/gx_control.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace furnace_survey_print_options_sheet_test {

namespace {

// Runs the survey print options pages as a user would, on a sample run in a temporary folder, with
// scripted prompts and handlers in place of file choosers, message boxes and modal loops. Some
// tests go through EditFurnaceSurveyPrintOptions, whose callback or modal handler works the pages
// and gives the answer; others build a single page. EnsureBuilt has to come before a page's
// controls are used, and UpdateData(TRUE) then carries them into the run or the settings. Since
// pages write into the run while the sheet is open, cancelling is checked by comparing the run's
// saved bytes before and after.
std::string RunBytes(CVekfile& run, const std::string& path)
{
    EXPECT_TRUE(WriteSampleRun(&run, path.c_str()));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SurveySheet : public ::testing::Test
{
protected:
    SurveySheet()
    {
        kalvix::ui::test::App();
        RegisterStoredClasses();
        // mkdtemp replaces the six X characters in the buffer it is given, so the pattern has to
        // be a writable string. The resulting folder is unique to this test, which keeps files of
        // tests running side by side apart.
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvix-sheet-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        run = MakeSampleRun(3, 30, [](int, int) { return 500.0; }, true);
        run->SetFurnaceSurveyRun(true, false);
        run->GetFurnaceSurveyDetails()->m_strReportTitle = "Survey 1";
        run->GetFurnaceSurveyDetails()->AddItem("Batch", "B-7");
        run->SetOperatorName("Ann");
        // The third decimal is there on purpose. The slider works in hundredths, so 1.234 shows as
        // 123 and comes back as 1.23 on OK; a value still at 1.234 proves that nothing was
        // written.
        settings.ReportFontScaler = 1.234;
        settings.ItemsToInclude = 0x40000u;
        settings.PrintProbeMemos = 1;
        // The run's product maps its three probes; a product file maps
        // them elsewhere, under other labels.
        if (run->GetProcessFile() != nullptr && run->GetProduct() == nullptr)
            run->GetProcessFile()->SetProduct(new CProduct);
        // Both maps are filled from the same entry, whose label changes between the two adds and
        // whose X is set only after the first. Probe 3 is thus "TC3" in the run's product, but
        // "Rear 3" at 30 mm in the product file, so a test can tell which map it is looking at.
        CProduct other;
        for (int n = 1; n <= 3; ++n) {
            CProbeMapEntry entry;
            entry.SetProbeNumber(n);
            entry.SetLabel(CString("TC") + CString(std::to_string(n).c_str()));
            if (CProduct* product = run->GetProduct())
                product->AddProbeMapEntry(entry);
            entry.SetLabel(CString("Rear ") + CString(std::to_string(n).c_str()));
            entry.SetX(CMillimeters(10.0 * n, kLengthMillimeters));
            other.AddProbeMapEntry(entry);
        }
        productFile = folder + "/rear.prd";
        EXPECT_EQ(SaveProduct(&other, productFile.c_str()), 1);
        // The path is read when the prompt is called, not now, through the captured fixture. A
        // test that changes productFile later would therefore change the file the page loads.
        prompts.loadProduct = [this] { return CString(productFile.c_str()); };
    }
    ~SurveySheet() override
    {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the whole test program; a folder that cannot be removed is simply left behind.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Builds the pages, edits them as a user would and answers.
    int Edit(int answer)
    {
        // The callback takes the place of the user and its return value is the sheet's answer.
        // IDOK comes back as 1 and IDCANCEL as 2. The same edits are made for both answers, so the
        // two tests that call this differ only in what must survive.
        return EditFurnaceSurveyPrintOptions(
            &settings, run.get(), &formatter, prompts, nullptr, [this, answer](CFurnaceSurveyPrintOptionsPropertySheet& sheet) {
                // The pages write into the run as they go: no Apply.
                EXPECT_TRUE(sheet.GetApplyButton() == nullptr || !sheet.GetApplyButton()->isVisibleTo(&sheet));
                auto* main = static_cast<CFurnaceSurveyPrintOptionsMainDlg*>(sheet.GetPage(0));
                main->EnsureBuilt();
                EXPECT_TRUE(main->IsInitialised());
                EXPECT_EQ(main->GetDlgItemAs<QSlider>(CFurnaceSurveyPrintOptionsMainDlg::kFontScaleSlider)->value(), 123);
                EXPECT_TRUE(main->GetSectionsGrid()->IsChecked(1, 1));
                EXPECT_TRUE(main->GetSectionsGrid()->IsChecked(5, 1));
                main->GetDlgItemAs<QLineEdit>(CFurnaceSurveyPrintOptionsMainDlg::kTitleEdit)->setText("Survey 2");
                main->GetSectionsGrid()->SetTick(2, 1, TRUE);   // sign-off block
                main->GetSectionsGrid()->SetTick(5, 1, FALSE);  // probe memos
                EXPECT_TRUE(main->UpdateData(TRUE));
                auto* details = static_cast<CFurnaceSurveyPrintOptionsSurveyDetailsDlg*>(sheet.GetPage(1));
                details->EnsureBuilt();
                // The probe map page takes the product file's probe map.
                auto* map = static_cast<CFurnaceSurveyPrintOptionsProbeMapDlg*>(sheet.GetPage(2));
                map->EnsureBuilt();
                EXPECT_EQ(map->GetEditor()->GetProbeCount(), 3);
                // The probe count is 3 before and after the load, so it cannot show that the file
                // was taken. The label does: it must already have reached the run's probe result
                // here, before OK, which is also why Cancel has something to undo.
                map->OnLoadProduct();
                EXPECT_EQ(map->GetEditor()->GetProbeCount(), 3);
                EXPECT_EQ(std::string(run->GetProbeResult(0)->GetLabel()), "Rear 1") << "the labels reach the probes";
                auto* notes = static_cast<CFurnaceSurveyPrintOptionsNotesDlg*>(sheet.GetPage(3));
                notes->EnsureBuilt();
                // Setting the text changes only the control; the UpdateData(TRUE) that follows is
                // what moves it into the run. The main page's title and ticks above need the same
                // step.
                notes->GetDlgItemAs<QPlainTextEdit>(CFurnaceSurveyPrintOptionsNotesDlg::kNotesEdit)
                    ->setPlainText("Burner 3 serviced");
                EXPECT_TRUE(notes->UpdateData(TRUE));
                return answer;
            });
    }

    std::string folder;
    std::unique_ptr<CVekfile> run;
    CPrintOptions settings;
    CUnitsFormatter formatter;
    SFurnaceSurveySheetPrompts prompts;
    std::string productFile;
    // Answers message boxes with OK, so that one raised unexpectedly cannot block the test. A test
    // that needs other answers puts its own handler in front for its duration, as the picture
    // loading test does.
    kalvix::ui::CScopedMessageBoxHandler boxes{[](const kalvix::ui::SMessageBoxRequest&) { return IDOK; }};
};

} // namespace

TEST_F(SurveySheet, CancelLeavesTheRunAsItWas)
{
    // The saved bytes cover the whole stored run, including the title, notes, probe labels and
    // product that Edit has just changed. A new page that writes into the run is held to the same
    // rule without a further getter being checked here.
    const std::string before = RunBytes(*run, folder + "/before.kvk");
    EXPECT_EQ(Edit(IDCANCEL), 2);
    EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetReportTitle()), "Survey 1");
    EXPECT_EQ(RunBytes(*run, folder + "/after.kvk"), before);
    EXPECT_DOUBLE_EQ(settings.ReportFontScaler, 1.234) << "the program's settings stay";
}

TEST_F(SurveySheet, OkKeepsTheCopyAndTheRunsTitle)
{
    EXPECT_EQ(Edit(IDOK), 1);
    EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetReportTitle()), "Survey 2");
    // 1.234 became slider position 123, and 123 hundredths is 1.23: opening the sheet and pressing
    // OK rounds a finer scale even if the slider is not touched.
    EXPECT_DOUBLE_EQ(settings.ReportFontScaler, 1.23);
    // The first bit was set from the start; the second was added by ticking row 2. Unticking row 5
    // must leave this word alone, as that row is kept in PrintProbeMemos.
    EXPECT_EQ(settings.ItemsToInclude, 0x40000u | 0x1000000u);
    EXPECT_EQ(settings.PrintProbeMemos, 0) << "row 5 switches the memos, no item bit";
    // The user items of the run reached the settings' details.
    EXPECT_EQ(settings.GetFurnaceSurveyDetails()->GetUserItemCount(), 1);
    EXPECT_EQ(std::string(run->GetSurveyNotes()), "Burner 3 serviced");
    EXPECT_EQ(std::string(run->GetNotes()), "Burner 3 serviced") << "the notes too";
    ASSERT_NE(run->GetProduct(), nullptr);
    // Map entries are indexed from 0, so entry 2 is probe 3: its label in the file is "Rear 3" and
    // its X is 10 times 3, or 30 mm. Label and position are both checked because they are set
    // separately.
    EXPECT_EQ(std::string(run->GetProduct()->GetProbeMapEntry(2)->GetLabel()), "Rear 3");
    EXPECT_NEAR(run->GetProduct()->GetProbeMapEntry(2)->GetX().GetValue(kLengthMillimeters), 30.0, 1e-9);
    EXPECT_EQ(std::string(run->GetProduct()->GetFilePath()), productFile);
}

TEST_F(SurveySheet, ARunWithoutSurveyDetailsLeavesThePageEmpty)
{
    CPrintOptions copy;
    // This run is not made a survey run, unlike the fixture's. EnsureBuilt then returns without
    // making the sections grid, so code using the page has to ask IsInitialised before it touches
    // GetSectionsGrid.
    auto plain = MakeSampleRun(1, 10, [](int, int) { return 1.0; }, false);
    CFurnaceSurveyPrintOptionsMainDlg page(&copy, plain.get(), &formatter, &prompts);
    page.EnsureBuilt();
    EXPECT_FALSE(page.IsInitialised());
    EXPECT_EQ(page.GetSectionsGrid(), nullptr);
}

// The survey details page shows the record as it stands each time it is
// shown: a print-options file loaded on the main page after the details were
// first seen brings its furnace and its user lines into the grid, and OK
// keeps them, whether it is pressed on the details page or on another (a
// page left earlier writes no old rows back).
TEST_F(SurveySheet, TheDetailsPageFollowsAPrintOptionsFileLoadedOnTheMainPage)
{
    CString optionsFile;
    {
        // A second run supplies the file's contents, so its furnace and user lines cannot be
        // mistaken for those of the run being edited. It lives only in this block; just the path
        // of the written file is carried out.
        auto other = MakeSampleRun(3, 30, [](int, int) { return 500.0; }, true);
        other->SetFurnaceSurveyRun(true, false);
        *other->GetFurnaceSurveyDetails()->GetItemTextField(1) = "Kiln 9";
        other->GetFurnaceSurveyDetails()->AddItem("Batch", "B-9");
        other->GetFurnaceSurveyDetails()->AddItem("Customer", "Acme");
        CPrintOptions options(settings);
        CFurnaceSurveyDetails* record = options.GetFurnaceSurveyDetails();
        ASSERT_NE(record, nullptr);
        // The copied options carry a details record of their own. It has to be attached to the
        // second run and given a formatter before the capture, or it would not describe that run's
        // "Kiln 9".
        record->AttachRun(other.get(), TRUE);
        record->SetFormatter(&formatter);
        ASSERT_TRUE(CFurnaceSurveyPrintOptions::CaptureToFile((folder + "/kiln9").c_str(), options, *other, record,
                                                              &formatter, ""));
        // The capture was given a name without an extension, so the path actually written is taken
        // back from the run's details instead of being put together here.
        optionsFile = other->GetFurnaceSurveyDetails()->GetPrintOptionsPath();
    }
    prompts.loadPrintOptions = [&optionsFile] { return optionsFile; };

    // The grid's value of a fixed item, and its user labels.
    auto valueOf = [](CFurnaceSurveyPrintOptionsSurveyDetailsDlg& page, int itemId) {
        // Goes through the grid's own record to find the row, then reads the cell, so the result
        // is what the user sees and not merely what is stored. A missing record or item gives a
        // text that stands out in a failure message.
        const CFurnaceSurveyDetails* record = page.GetGrid()->GetDetails();
        for (int i = 0; record && i < record->GetItemCount(); ++i)
            if (record->Items()[static_cast<size_t>(i)].itemId == itemId)
                return std::string(page.GetGrid()->GetCellCStringValue(static_cast<ROWCOL>(i + 1), 1));
        return std::string("(no row)");
    };
    auto userLabels = [](CFurnaceSurveyPrintOptionsSurveyDetailsDlg& page) {
        std::vector<std::string> labels;
        const CFurnaceSurveyDetails* record = page.GetGrid()->GetDetails();
        for (int i = 0; record && i < record->GetItemCount(); ++i)
            if (record->Items()[static_cast<size_t>(i)].itemId == 0)
                labels.emplace_back(page.GetGrid()->GetCellCStringValue(static_cast<ROWCOL>(i + 1), 0));
        return labels;
    };

    // OK in the first pass leaves "Kiln 9" and two user lines in the run. The furnace and user
    // lines are therefore reset before the second pass, which would otherwise pass even if the
    // load did nothing.
    for (const bool okOnDetails : {true, false}) {
        *run->GetFurnaceSurveyDetails()->GetItemTextField(1) = "Kiln 1";
        run->GetFurnaceSurveyDetails()->SetItemCount(0);
        run->GetFurnaceSurveyDetails()->AddItem("Batch", "B-7");
        std::vector<std::string> before, after;
        std::vector<std::string> labelsAfter;
        kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
            auto& sheet = static_cast<CFurnaceSurveyPrintOptionsPropertySheet&>(dialog);
            auto& details = *static_cast<CFurnaceSurveyPrintOptionsSurveyDetailsDlg*>(sheet.GetPage(1));
            // The details page must be seen before the file is loaded, so that its grid already
            // holds the "Kiln 1" rows. Leaving it for page 0 and loading there is the order in
            // which stale rows could overwrite the loaded ones.
            sheet.SetActivePage(1);
            before = {valueOf(details, 1)};
            sheet.SetActivePage(0);
            auto* main = static_cast<CFurnaceSurveyPrintOptionsMainDlg*>(sheet.GetPage(0));
            main->OnLoadPrintOptions();
            // The label shows the file's name, its tooltip the whole path.
            QWidget* label = main->GetDlgItem(CFurnaceSurveyPrintOptionsMainDlg::kOptionsFileLabel);
            EXPECT_EQ(main->GetToolTip(0)->GetToolText(label), optionsFile);
            EXPECT_EQ(kalvix::ui::GetControlText(label).Find('/'), -1);
            if (okOnDetails) {
                sheet.SetActivePage(1);
                after = {valueOf(details, 1)};
                labelsAfter = userLabels(details);
            }
            // The button goes through the sheet's own OK handling, which stores the pages and sets
            // the end code. Returning that code instead of a plain IDOK lets a refused OK show up
            // as a failed result.
            sheet.PressButton(PSBTN_OK);
            return sheet.GetEndCode();
        });
        // The empty callback makes the sheet run its modal loop, which the handler above answers.
        // This way real page changes and the real OK button are exercised, which the callback used
        // by Edit bypasses.
        ASSERT_EQ(EditFurnaceSurveyPrintOptions(&settings, run.get(), &formatter, prompts, nullptr, {}), 1);
        EXPECT_EQ(before, (std::vector<std::string>{"Kiln 1"}));
        if (okOnDetails) {
            EXPECT_EQ(after, (std::vector<std::string>{"Kiln 9"})) << "the grid shows the file's furnace";
            EXPECT_EQ(labelsAfter, (std::vector<std::string>{"Batch", "Customer"}));
        }
        EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetItemText(1)), "Kiln 9") << okOnDetails;
        ASSERT_EQ(run->GetFurnaceSurveyDetails()->GetItemCount(), 2) << okOnDetails;
        CString label, value;
        // User items count from 0, so index 1 is the second line of the file. It did not exist in
        // the run before the load, which held "Batch" alone.
        ASSERT_TRUE(run->GetFurnaceSurveyDetails()->GetItem(1, label, value));
        EXPECT_EQ(std::string(label), "Customer") << okOnDetails;
        EXPECT_EQ(settings.GetFurnaceSurveyDetails()->GetUserItemCount(), 2) << okOnDetails;
    }
}

namespace {

using survey_picture_fixture::ColouredBitmap;
using survey_picture_fixture::ColouredPicture;
using survey_picture_fixture::PictureColours;

constexpr QRgb kSheetRed = 0xff0000u;
constexpr QRgb kSheetGreen = 0x00ff00u;
constexpr QRgb kSheetBlue = 0x0000ffu;

// The list as a user edits it: the first picture deleted, a blue one added.
kalvix::ui::ModalLoopHandler DeleteFirstAddBlue(int answer, std::vector<QRgb>* shown)
{
    // The answer is copied into the handler, but the colours go out through a pointer, so the
    // caller's vector has to outlive the handler. The calling tests declare it first for that
    // reason.
    return [answer, shown](QDialog& shownDialog) {
        auto& dialog = dynamic_cast<CPictureListDlg&>(shownDialog);
        std::vector<CBitmap*>& pictures = *dialog.m_pPictures;
        for (CBitmap* picture : pictures) {
            QImage image = picture->Image();
            // QImage::pixel returns the alpha byte as well, 0xff for an opaque pixel. Masking it
            // off leaves the three colour bytes, in the form of the colour constants above.
            shown->push_back(image.pixel(0, 0) & 0xffffffu);
        }
        // The list holds plain pointers, so erasing an element would not free its bitmap; it is
        // deleted first. An empty list skips this and just gains the blue picture.
        if (!pictures.empty()) {
            delete pictures.front();
            pictures.erase(pictures.begin());
        }
        pictures.push_back(ColouredBitmap(kSheetBlue));
        return answer;
    };
}

} // namespace

TEST_F(SurveySheet, ThePicturesButtonReplacesTheRunsPicturesOnlyOnOk)
{
    struct SCase
    {
        int answer;
        std::vector<QRgb> after;
    };
    // The list starts as red, green. Deleting the first and adding blue gives green, blue on OK;
    // on Cancel the same edits have been made in the dialog but the run must still hold red,
    // green.
    const SCase cases[] = {
        {IDOK, {kSheetGreen, kSheetBlue}},
        {IDCANCEL, {kSheetRed, kSheetGreen}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.answer);
        auto pictured = MakeSampleRun(2, 10, [](int, int) { return 400.0; }, true);
        pictured->AddReportImage(ColouredPicture(kSheetRed));
        pictured->AddReportImage(ColouredPicture(kSheetGreen));
        CFurnaceSurveyPrintOptionsNotesDlg page(pictured.get());
        page.EnsureBuilt();
        std::vector<QRgb> shown;
        // The handler has to be in place before the click, since the click runs the picture list
        // and comes back only when that has been answered. By the next line the shown colours are
        // filled in.
        const kalvix::ui::CScopedModalLoopHandler list(DeleteFirstAddBlue(c.answer, &shown));
        page.GetDlgItemAs<QPushButton>(CFurnaceSurveyPrintOptionsNotesDlg::kPicturesButton)->click();
        EXPECT_EQ(shown, (std::vector<QRgb>{kSheetRed, kSheetGreen})) << "the list starts with the run's pictures";
        EXPECT_EQ(PictureColours(*pictured), c.after);
    }
}

TEST_F(SurveySheet, CancellingTheSheetTakesBackPicturesTheListChanged)
{
    run->AddReportImage(ColouredPicture(kSheetRed));
    const std::string before = RunBytes(*run, folder + "/before.kvk");
    std::vector<QRgb> shown;
    const int result = EditFurnaceSurveyPrintOptions(
        &settings, run.get(), &formatter, prompts, nullptr, [this, &shown](CFurnaceSurveyPrintOptionsPropertySheet& sheet) {
            auto* notes = static_cast<CFurnaceSurveyPrintOptionsNotesDlg*>(sheet.GetPage(3));
            notes->EnsureBuilt();
            {
                // The handler is limited to this block, so it answers the picture list and nothing
                // the sheet does afterwards. The list is answered with OK, which must change the
                // run at once: red is deleted and blue remains.
                const kalvix::ui::CScopedModalLoopHandler list(DeleteFirstAddBlue(IDOK, &shown));
                notes->OnPictures();
            }
            EXPECT_EQ(PictureColours(*run), std::vector<QRgb>{kSheetBlue});
            return IDCANCEL;
        });
    // Two answers are nested here: OK for the list, then Cancel for the sheet. The outer one wins,
    // so the run gets its red picture back and its saved bytes match those from before.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(PictureColours(*run), std::vector<QRgb>{kSheetRed});
    EXPECT_EQ(RunBytes(*run, folder + "/after.kvk"), before);
}

TEST_F(SurveySheet, TheProbeMapPageMarksTheExtremeProbesAndKeepsTheAlignment)
{
    // A survey of two set points: probe 2 the hottest at both, probe 3 the
    // coldest at the first and probe 1 at the second, or at both.
    CFurnaceSurveyAnalysis survey;
    survey.SetDisplayOptions(new CFurnaceSurveyAnalysisDisplayOptions);
    CResultsSet set;
    set.SetKind(0);
    set.SetCategory(2);
    set.AddAnalysis(&survey);
    run->AddResultsSet(set);
    // The analysis is fetched back from the run, at the last index because the set was just added.
    // The results have to be filled in on the analysis the run holds, since that is where the page
    // finds them.
    CAnalysis* analysis = run->GetResultsSet(run->GetResultsSetCount() - 1)->GetAnalysis(0);
    ASSERT_NE(analysis, nullptr);
    analysis->CreateResults();
    auto* results = dynamic_cast<CFurnaceSurveyAnalysisResults*>(analysis->GetResults());
    ASSERT_NE(results, nullptr);
    results->SetSize(run->GetProbeCount(), 2);
    const struct
    {
        // The three colours are the expected backgrounds of probes 1 to 3, with 0 standing for an
        // unmarked one. COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and
        // 0xFF6464 a light blue.
        int secondColdest;
        COLORREF first, second, third;
    } cases[] = {
        {1, 0, 0x0000FF, 0}, // no one coldest probe: only the hottest is marked
        {3, 0, 0x0000FF, 0xFF6464},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondColdest);
        // In the first case the coldest probe is 3 at the first set point and 1 at the second, so
        // they disagree and neither is marked. In the second case it is 3 at both, so probe 3 is.
        // Probe 2 is the hottest at both throughout.
        for (int p = 0; p < 2; ++p) {
            CFurnaceSurveyOverallResult* overall = results->GetOverallResult(p);
            overall->SetValid(1);
            overall->m_highestMaximumProbe = {2, -1};
            overall->m_lowestMinimumProbe = {p == 0 ? 3 : c.secondColdest, -1};
        }
        CFurnaceSurveyPrintOptionsProbeMapDlg page(run.get(), &prompts);
        page.EnsureBuilt();
        ASSERT_NE(page.GetEditor(), nullptr);
        CProbeMapEditor& editor = *page.GetEditor();
        // The run has three probes, so index 99 belongs to none of them and yields the ordinary
        // background to compare with. The editor counts from 0 while the results name probes by
        // number: probe 2 is index 1.
        const COLORREF plain = editor.GetProbeBackground(99);
        EXPECT_EQ(editor.GetProbeBackground(0), plain);
        EXPECT_EQ(editor.GetProbeBackground(1), c.second);
        EXPECT_EQ(editor.GetProbeBackground(2), c.third != 0 ? c.third : plain);
    }

    // Checking the second alignment choice checks the first; both go to
    // the product.
    CProduct* product = run->GetProduct();
    product->SetProbeAlignmentMode(1);
    product->SetProbeAlignmentParameter(0);
    CFurnaceSurveyPrintOptionsProbeMapDlg page(run.get(), &prompts);
    page.EnsureBuilt();
    auto* first = page.GetDlgItemAs<QCheckBox>(CFurnaceSurveyPrintOptionsProbeMapDlg::kAlignmentCheck);
    auto* second = page.GetDlgItemAs<QCheckBox>(CFurnaceSurveyPrintOptionsProbeMapDlg::kSecondAlignmentCheck);
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
    // The first box is cleared beforehand so that its coming back on can only be the work of the
    // second. Saved like this, the choices become mode 1 with parameter 1; with both cleared, mode
    // and parameter both go to 0.
    first->setChecked(false);
    second->setChecked(true);
    EXPECT_TRUE(first->isChecked());
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(product->GetProbeAlignmentMode(), 1);
    EXPECT_EQ(product->GetProbeAlignmentParameter(), 1);
    second->setChecked(false);
    first->setChecked(false);
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(product->GetProbeAlignmentMode(), 0);
    EXPECT_EQ(product->GetProbeAlignmentParameter(), 0);
}

TEST_F(SurveySheet, TheProbeMapPageShowsTheLoadIn3DAndKeepsItsViewAndStyleWithTheProduct)
{
    using Views = CSurveyProbeMapViews;
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    // The probes are spread along X at 20, 40 and 60 mm with the same Y of 50. Probe 0 starts away
    // from X 50, so its later jump there can be seen.
    for (int i = 0; i < 3; ++i) {
        product->GetProbeMapEntry(i)->SetX(CMillimeters(20.0 + 20.0 * i, kLengthMillimeters));
        product->GetProbeMapEntry(i)->SetY(CMillimeters(50.0, kLengthMillimeters));
    }
    product->SetImage(survey_picture_fixture::ColouredPicture(qRgb(0, 120, 0)));
    product->SetShelfShape(7);   // none of the styles offered
    product->SetProbeAlignmentMode(1);  // the probes may be moved
    auto page = std::make_unique<CFurnaceSurveyPrintOptionsProbeMapDlg>(run.get(), &prompts);
    page->resize(640, 520);
    page->EnsureBuilt();
    page->show();
    auto* check = page->GetDlgItemAs<QCheckBox>(Views::k3DCheck);
    auto* style = page->GetDlgItemAs<QComboBox>(Views::kStyleCombo);
    QWidget* rotate = page->GetDlgItem(CFurnaceSurveyPrintOptionsProbeMapDlg::kRotateButton);
    CG3DProbeWindow* view = page->GetViews()->Get3DView();
    ASSERT_TRUE(check && style && rotate && view);
    // isVisibleTo asks whether the widget would be visible if the page were, so the answer depends
    // on the page's own showing and hiding of its controls and not on whether the window system
    // has mapped the window.
    const auto shown = [&page](QWidget* w) { return w->isVisibleTo(page.get()); };
    EXPECT_FALSE(check->isChecked());
    EXPECT_TRUE(shown(page->GetEditor()) && shown(rotate));
    EXPECT_FALSE(shown(view) || shown(style) || shown(page->GetDlgItem(Views::kStyleLabel)));

    // In 3-D: five shelves, the load as deep as it is long and wide, no
    // picture buttons; a style the list does not offer shows its first
    // item and stays in the product.
    check->click();
    EXPECT_TRUE(shown(view) && shown(style) && shown(page->GetDlgItem(Views::kStyleLabel)));
    EXPECT_FALSE(shown(page->GetEditor()) || shown(rotate));
    EXPECT_EQ(view->GetModel(), product);
    EXPECT_EQ(view->GetShelfHeights().size(), 5u);
    EXPECT_DOUBLE_EQ(product->GetThickness().GetMillimeters(), 150.0);
    EXPECT_EQ(style->currentIndex(), 0);
    EXPECT_EQ(product->GetShelfShape(), 7);
    EXPECT_EQ(product->Has3DModel(), 0) << "the switch is stored when the page is saved";

    // Another style: the view turned so far is kept, the shelves change.
    const auto viewOf = [](const CG3DProbeWindow& w) {
        CG3DProbeWindow::Vector3 eye{}, direction{};
        w.GetView(eye, direction);
        return std::make_pair(eye, direction);
    };
    // Reads the view from the product, while viewOf reads it from the window. Comparing the two
    // pairs shows whether the turned view has been handed over yet.
    const auto stored = [product] {
        CProduct::Vector3 eye{}, direction{};
        product->Get3DView(eye, direction);
        return std::make_pair(eye, direction);
    };
    // Turning the view does not by itself have to reach the product; changing the style does it.
    // The view is noted before the change, so the check also fails if the change resets it first
    // and stores the reset one.
    view->SetViewAngle({60.0, 25.0, 0.0});
    const auto turned = viewOf(*view);
    style->setCurrentIndex(2);
    // QComboBox sends activated for a user's choice but not for setCurrentIndex, so the signal is
    // sent by hand. Without it the page would not take the new style.
    emit style->activated(2);
    EXPECT_EQ(product->GetShelfShape(), 2);
    EXPECT_EQ(view->GetShelfShape(), 2);
    EXPECT_EQ(stored(), turned);

    // A probe picked and raised a shelf moves in the product: shelf 1 of
    // five stands at the shelf's centre.
    QPointF at;
    // The probe's place on the screen follows from the current view angle, so it is asked for
    // after the style change and just before the press. The press must select the probe first,
    // because the Up key moves the selected one.
    ASSERT_TRUE(view->GetProbeScreenPoint(0, at));
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    ASSERT_EQ(view->GetSelectedProbe(), 0);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(view, &up);
    const CProbeMapEntry* moved = product->GetProbeMapEntry(0);
    // Z is expected to be 1, the number of the shelf reached by one key press. X goes from 20 to
    // 50, while Y was at 50 already.
    EXPECT_DOUBLE_EQ(moved->GetZ().GetMillimeters(), 1.0);
    EXPECT_NEAR(moved->GetX().GetMillimeters(), 50.0, 1e-9);
    EXPECT_NEAR(moved->GetY().GetMillimeters(), 50.0, 1e-9);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &release);

    // Back to the flat map: the last 3-D view is kept with the product.
    view->SetViewAngle({-40.0, 35.0, 0.0});
    const auto last = viewOf(*view);
    check->click();
    EXPECT_EQ(stored(), last);
    EXPECT_TRUE(shown(page->GetEditor()) && shown(rotate));
    EXPECT_FALSE(shown(view) || shown(style));

    // Saved: the switch (and with the 3-D view its style) goes to the
    // product; a page opened again starts in 3-D from the stored view.
    check->click();
    ASSERT_TRUE(page->UpdateData(TRUE));
    EXPECT_EQ(product->Has3DModel(), 1);
    EXPECT_EQ(product->GetShelfShape(), 2);
    // The first page is gone before the second is made, so the view, the switch and the style can
    // reach the second page only by way of the product.
    page.reset();
    CFurnaceSurveyPrintOptionsProbeMapDlg again(run.get(), &prompts);
    again.EnsureBuilt();
    EXPECT_TRUE(again.GetDlgItemAs<QCheckBox>(Views::k3DCheck)->isChecked());
    EXPECT_EQ(again.GetDlgItemAs<QComboBox>(Views::kStyleCombo)->currentData().toInt(), 2);
    const auto reopened = viewOf(*again.GetViews()->Get3DView());
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(reopened.first[static_cast<size_t>(k)], last.first[static_cast<size_t>(k)], 1e-6) << k;
        EXPECT_NEAR(reopened.second[static_cast<size_t>(k)], last.second[static_cast<size_t>(k)], 1e-6) << k;
    }
    // Saving with the switch off clears the 3-D flag but must leave the style at 2, so that
    // switching to 3-D again later finds the user's last choice.
    again.GetDlgItemAs<QCheckBox>(Views::k3DCheck)->setChecked(false);
    ASSERT_TRUE(again.UpdateData(TRUE));
    EXPECT_EQ(product->Has3DModel(), 0);
    EXPECT_EQ(product->GetShelfShape(), 2);
}

TEST_F(SurveySheet, TheProbeMapPageTakesAPictureOfferingALargeOneSmallerAndRemovesIt)
{
    using Views = CSurveyProbeMapViews;
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    std::string chosen;
    int prompted = 0;
    // Both variables are captured by reference: each case below changes the path the prompt hands
    // out, and the count shows whether the user would have been asked for a file.
    prompts.choosePicture = [&chosen, &prompted] {
        ++prompted;
        return CString(chosen.c_str());
    };
    int asked = 0;
    kalvix::ui::CScopedMessageBoxHandler boxes{[&asked](const kalvix::ui::SMessageBoxRequest& request) {
        // The low four bits of a message box type say which buttons it has, the rest being icon
        // and other flags. Masking them picks out the Yes/No question about the size from plain
        // notices.
        asked += (request.type & 0xF) == MB_YESNO ? 1 : 0;
        return IDYES;
    }};
    CFurnaceSurveyPrintOptionsProbeMapDlg page(run.get(), &prompts);
    page.EnsureBuilt();
    auto* load = page.GetDlgItemAs<QPushButton>(Views::kLoadPictureButton);
    auto* remove = page.GetDlgItemAs<QPushButton>(Views::kRemovePictureButton);
    ASSERT_TRUE(load && remove);
    EXPECT_TRUE(load->isVisibleTo(&page));
    EXPECT_FALSE(remove->isVisibleTo(&page)) << "no picture yet";

    // 400 pixels either way are asked about; Yes fits the picture into
    // 400 by 400.
    const struct
    {
        int width, height;
        bool offered;
        int keptWidth, keptHeight;
    } cases[] = {{399, 399, false, 399, 399}, {400, 100, true, 400, 100}, {200, 800, true, 100, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        chosen = folder + "/load" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".bmp";
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        ASSERT_TRUE(image.save(QString::fromStdString(chosen), "BMP"));
        // The product is left turned by two quarters before the load, so the 0 expected afterwards
        // shows that taking a picture resets the turn.
        product->SetPictureType(2);
        asked = 0;
        load->click();
        ASSERT_NE(product->GetImage(), nullptr);
        EXPECT_EQ(asked, c.offered ? 1 : 0);
        EXPECT_EQ(DibWidth(product->GetImage()), c.keptWidth);
        EXPECT_EQ(DibHeight(product->GetImage()), c.keptHeight);
        EXPECT_EQ(std::string(product->GetPictureSourcePath()), chosen);
        EXPECT_EQ(product->GetPictureType(), 0) << "a new picture stands upright";
        EXPECT_TRUE(remove->isVisibleTo(&page));
        EXPECT_TRUE(page.GetDlgItem(CFurnaceSurveyPrintOptionsProbeMapDlg::kRotateButton)->isVisibleTo(&page));
    }

    // In 3-D the picture is not the view's: the buttons go and do nothing.
    page.GetDlgItemAs<QCheckBox>(Views::k3DCheck)->click();
    EXPECT_FALSE(load->isVisibleTo(&page) || remove->isVisibleTo(&page));
    prompted = 0;
    // The buttons are hidden now, so the handlers are called directly. They have to check the
    // shown view themselves: the load must return before it prompts, and the remove must leave the
    // image in place.
    page.GetViews()->OnLoadPicture();
    page.GetViews()->OnRemovePicture();
    EXPECT_EQ(prompted, 0);
    EXPECT_NE(product->GetImage(), nullptr);
    page.GetDlgItemAs<QCheckBox>(Views::k3DCheck)->click();

    remove->click();
    EXPECT_EQ(product->GetImage(), nullptr);
    EXPECT_TRUE(product->GetPictureSourcePath().IsEmpty());
    EXPECT_FALSE(remove->isVisibleTo(&page));
    EXPECT_FALSE(page.GetDlgItem(CFurnaceSurveyPrintOptionsProbeMapDlg::kRotateButton)->isVisibleTo(&page));

    // A file that is no picture changes nothing.
    chosen = folder + "/not-a-picture.bmp";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the click reads it. The product has no picture at this point, so a wrongly accepted
    // file would be noticed.
    std::ofstream(chosen) << "text";
    load->click();
    EXPECT_EQ(product->GetImage(), nullptr);
}

TEST_F(SurveySheet, TheRotateButtonTurnsTheProductsPictureAQuarterAtATime)
{
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    {
        CFurnaceSurveyPrintOptionsProbeMapDlg page(run.get(), &prompts);
        page.EnsureBuilt();
        EXPECT_FALSE(page.GetDlgItem(CFurnaceSurveyPrintOptionsProbeMapDlg::kRotateButton)->isVisibleTo(&page))
            << "no picture, nothing to turn";
    }
    // The picture is set before this second page is built, since it is put straight into the
    // product and the page is not told of it. The type starts at 0 so that the sequence below has
    // a known beginning.
    product->SetImage(ColouredPicture(kSheetRed));
    product->SetPictureType(0);
    CFurnaceSurveyPrintOptionsProbeMapDlg page(run.get(), &prompts);
    page.EnsureBuilt();
    auto* rotate = page.GetDlgItemAs<QPushButton>(CFurnaceSurveyPrintOptionsProbeMapDlg::kRotateButton);
    EXPECT_TRUE(rotate->isVisibleTo(&page));
    // The type counts quarter turns from 0 to 3. The fourth click has to wrap round to 0 and not
    // go on to 4.
    for (int expected : {1, 2, 3, 0}) {
        rotate->click();
        EXPECT_EQ(product->GetPictureType(), expected);
    }
}

TEST_F(SurveySheet, TheSectionsColumnShowsEveryLabelWhole)
{
    CFurnaceSurveyPrintOptionsMainDlg main(&settings, run.get(), &formatter, &prompts);
    main.EnsureBuilt();
    CGXGrid* grid = main.GetSectionsGrid();
    ASSERT_NE(grid, nullptr);
    // Measured in the font the check box draws its label with.
    QImage scratch(1, 1, QImage::Format_RGB32);
    // The one-pixel image serves merely to give the device context something to measure text on.
    // Nothing is drawn, so its size does not matter.
    CDC dc(&scratch);
    // Row 0 is the hidden heading row, so the sections start at 1. The label of a check box cell
    // is kept in its style's choice list, which is why that is what gets measured.
    for (int row = 1; row <= grid->GetRowCount(); ++row) {
        const CGXStyle style = grid->LookupStyleRowCol(row, 1);
        SCOPED_TRACE(std::string(style.GetChoiceList()));
        CGXDrawingAndFormatting::SelectStyleFont(&dc, style);
        // The label starts one and a half boxes into the cell.
        EXPECT_GE(grid->GetColWidth(1), CGXDrawingAndFormatting::GetTextWidth(&dc, style.GetChoiceList()) + 20);
    }
    EXPECT_GE(grid->parentWidget()->minimumWidth(), grid->GetColWidth(0) + grid->GetColWidth(1));
    // A plain list: no headings, nothing sized or selected, the last row
    // current.
    EXPECT_TRUE(grid->IsRowHidden(0));
    EXPECT_TRUE(grid->IsColHidden(0));
    EXPECT_FALSE(grid->IsColSizingEnabled());
    EXPECT_FALSE(grid->IsRowSizingEnabled());
    EXPECT_FALSE(grid->IsCellSelectionEnabled());
    EXPECT_GE(grid->GetColWidth(1), 300);
    ROWCOL row = 0, col = 0;
    ASSERT_TRUE(grid->GetCurrentCell(row, col));
    EXPECT_EQ(row, 5u);
    EXPECT_EQ(col, 1u);
}

// The sections' labels say what their boxes switch: the fourth leaves the
// print time out of the page header and never touches the survey
// measurement tables, which the report prints whichever way it is ticked.
TEST_F(SurveySheet, TheSectionsLabelsSayWhatTheySwitch)
{
    const struct
    {
        int row;
        const char* label;
        unsigned item;
    } rows[] = {{2, "Sign-off block", ITEM_SURVEY_PASS_FAIL},
                {3, "Graph per set point", ITEM_SURVEY_MEASUREMENT_GRAPHS},
                {4, "Leave out the print time", ITEM_HIDE_PRINT_TIME}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        // UpdateData(TRUE) writes into these shared settings, so each pass starts again from the
        // measurements bit alone. The exact comparison at the end then shows that ticking a row
        // adds its own bit and drops nothing.
        settings.ItemsToInclude = ITEM_SURVEY_MEASUREMENTS;
        CFurnaceSurveyPrintOptionsMainDlg main(&settings, run.get(), &formatter, &prompts);
        main.EnsureBuilt();
        CGXGrid* grid = main.GetSectionsGrid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(std::string(grid->LookupStyleRowCol(static_cast<ROWCOL>(r.row), 1).GetChoiceList()), r.label);
        grid->SetTick(static_cast<ROWCOL>(r.row), 1, TRUE);
        ASSERT_TRUE(main.UpdateData(TRUE));
        EXPECT_EQ(settings.ItemsToInclude, ITEM_SURVEY_MEASUREMENTS | r.item);
    }
}

TEST_F(SurveySheet, TheProbeMapPageMovesProbesOnlyWhenEditableAndAlignedByTheFirstChoice)
{
    using Page = CFurnaceSurveyPrintOptionsProbeMapDlg;
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    // The map is enabled when the page is editable with mode 1 and parameter 0. The second choice
    // needs an editable page and mode 1, whatever the parameter, so in the third case the map is
    // held while the user can still untick that choice. The read-only notes appear just when the
    // page is not editable.
    const struct
    {
        bool editable;
        int mode, parameter;
        bool mapEnabled, secondEnabled, notesShown;
    } cases[] = {
        {true, 1, 0, true, true, false},
        {true, 0, 0, false, false, false},  // not aligned: the probes stay
        {true, 1, 1, false, true, false},   // aligned by the second choice
        {false, 1, 0, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.editable) + std::to_string(c.mode) + std::to_string(c.parameter));
        product->SetProbeAlignmentMode(c.mode);
        product->SetProbeAlignmentParameter(c.parameter);
        Page page(run.get(), &prompts, &formatter);
        // Set before the page is built, so that the controls are made and filled with the right
        // state from the start. The values of the product are set even earlier, as
        // UpdateData(FALSE) reads them into the boxes.
        page.SetEditable(c.editable);
        page.EnsureBuilt();
        page.UpdateData(FALSE);
        EXPECT_EQ(page.GetEditor()->isEnabled(), c.mapEnabled);
        EXPECT_EQ(page.GetDlgItem(Page::kSecondAlignmentCheck)->isEnabled(), c.secondEnabled);
        EXPECT_EQ(page.GetDlgItem(Page::kAlignmentCheck)->isEnabled(), c.editable);
        EXPECT_EQ(page.GetDlgItem(Page::kLoadProductButton)->isEnabled(), c.editable);
        EXPECT_EQ(page.GetDlgItem(Page::kReadOnlyNote)->isVisibleTo(&page), c.notesShown);
        EXPECT_EQ(page.GetDlgItem(Page::kReadOnlyDetail)->isVisibleTo(&page), c.notesShown);
    }

    // Unchecking the first choice takes the second away and holds the
    // probes; checking the second checks the first and holds them too.
    product->SetProbeAlignmentMode(1);
    product->SetProbeAlignmentParameter(0);
    Page page(run.get(), &prompts, &formatter);
    page.EnsureBuilt();
    auto* first = page.GetDlgItemAs<QCheckBox>(Page::kAlignmentCheck);
    auto* second = page.GetDlgItemAs<QCheckBox>(Page::kSecondAlignmentCheck);
    second->click();
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(page.GetEditor()->isEnabled());
    // The second click clears the second choice but leaves the first ticked, which releases the
    // map. The third ticks it again so that clearing the first has something to take away: both
    // boxes end up clear and the product gets mode 0, parameter 0.
    second->click();
    EXPECT_TRUE(page.GetEditor()->isEnabled());
    second->click();
    first->click();
    EXPECT_FALSE(second->isChecked() || second->isEnabled() || page.GetEditor()->isEnabled());
    ASSERT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(product->GetProbeAlignmentMode(), 0);
    EXPECT_EQ(product->GetProbeAlignmentParameter(), 0);
}

// The turn and remove buttons show their pictures (drawn where the language
// pack ships none) in place of their texts, which stay their names, and
// say what they do in their tips, the turn in degrees.
TEST_F(SurveySheet, ThePictureButtonsShowTheirBitmapsAndTips)
{
    using Page = CFurnaceSurveyPrintOptionsProbeMapDlg;
    kalvix::ui::CScopedBitmapSource nothingShipped([](UINT, QImage&) { return false; });
    Page page(run.get(), &prompts, &formatter);
    page.EnsureBuilt();
    auto* turn = page.GetDlgItemAs<QPushButton>(Page::kRotateButton);
    auto* remove = page.GetDlgItemAs<QPushButton>(CSurveyProbeMapViews::kRemovePictureButton);
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(remove, nullptr);
    QImage pictures[2];
    int i = 0;
    for (QPushButton* button : {turn, remove}) {
        SCOPED_TRACE(button->accessibleName().toStdString());
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->iconSize(), QSize(26, 26));
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_FALSE(button->accessibleName().isEmpty());
        // An ampersand in a button's text marks its shortcut letter. The name given to screen
        // readers is taken from such a text, so the mark has to be stripped or it would become
        // part of the name.
        EXPECT_FALSE(button->accessibleName().contains(QLatin1Char('&')));
        EXPECT_FALSE(button->toolTip().isEmpty());
        // The icons are turned into images at their shown size because images can be compared
        // pixel by pixel. Two buttons sharing one drawing would be caught below.
        pictures[i++] = button->icon().pixmap(26, 26).toImage();
    }
    EXPECT_NE(pictures[0], pictures[1]) << "each button its own picture";
    const QString tip = turn->toolTip();
    // The tip's text has a %s for the degree sign. Finding it still there would mean the page had
    // not passed its formatter on to the map views.
    EXPECT_TRUE(tip.contains(QStringLiteral("90")) && !tip.contains(QStringLiteral("%s"))) << tip.toStdString();
    EXPECT_NE(tip, remove->toolTip());
    QImage drawn;
    // The source installed above refuses every bitmap, so a successful load here must come from
    // the drawn replacement. Its size has to match the 26 by 26 icons, or the buttons would show
    // it scaled.
    for (UINT id : {CSurveyProbeMapViews::kRotatePictureBitmap, CSurveyProbeMapViews::kRemovePictureBitmap}) {
        ASSERT_TRUE(kalvix::ui::LoadBitmapResource(id, drawn)) << id;
        EXPECT_EQ(drawn.size(), QSize(26, 26));
    }
}

TEST_F(SurveySheet, TheProbeMapPagesGridShowsTheProductAndItsFileIsSavedAgainOrAsAnother)
{
    using Page = CFurnaceSurveyPrintOptionsProbeMapDlg;
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    product->SetProductName("Basket");
    std::string saveAs;
    std::vector<std::string> proposed;
    // The prompt records the name it was offered and returns saveAs as it stands at the click.
    // While that is empty the prompt counts as cancelled, so the test steers cancel and save by
    // changing one variable.
    prompts.saveProduct = [&](const CString& name) {
        proposed.emplace_back(name);
        return CString(saveAs.c_str());
    };
    Page page(run.get(), &prompts, &formatter);
    page.EnsureBuilt();
    page.UpdateData(FALSE);
    CProbeMapGrid* grid = page.GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(page.GetDlgItem(Page::kGrid), grid);
    EXPECT_EQ(std::string(grid->GetValueRowCol(1, CProbeMapGrid::LabelColumn)), "TC1");
    auto* save = page.GetDlgItemAs<QPushButton>(Page::kSaveProductButton);
    auto* saveAsButton = page.GetDlgItemAs<QPushButton>(Page::kSaveProductAsButton);
    EXPECT_FALSE(save->isEnabled()) << "the run's product has no file";
    EXPECT_TRUE(saveAsButton->isEnabled());

    // Cancelled: nothing written, the product keeps no file.
    saveAsButton->click();
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed.back(), "Basket") << "without a file the product's name is proposed";
    EXPECT_TRUE(product->GetFilePath().IsEmpty());

    // Saving under a name also makes that file the product's own. That is why Save, disabled so
    // far for want of a file, becomes available after this click.
    saveAs = folder + "/front.prd";
    saveAsButton->click();
    EXPECT_EQ(std::string(product->GetFilePath()), saveAs);
    EXPECT_TRUE(save->isEnabled());
    CProduct written;
    ASSERT_TRUE(LoadProduct(&written, saveAs.c_str(), 1, 0));
    ASSERT_EQ(written.GetProbeMapEntryCount(), 3);
    EXPECT_EQ(std::string(written.GetProbeMapEntry(2)->GetLabel()), "TC3");

    // A product file's map replaces the grid's rows, fitted to the run by
    // the document; Save writes it back where it came from (with the label
    // still being typed), Save as proposes that file's name.
    CFakeAppServices services;
    std::vector<std::pair<CProduct*, CVekfile*>> matched;
    services.matchProbeMapToRun = [&](CProduct* to, CVekfile* of) { matched.emplace_back(to, of); };
    page.GetDlgItemAs<QPushButton>(Page::kLoadProductButton)->click();
    EXPECT_EQ(matched, (std::vector<std::pair<CProduct*, CVekfile*>>{{product, run.get()}}));
    EXPECT_EQ(std::string(grid->GetValueRowCol(2, CProbeMapGrid::LabelColumn)), "Rear 2");
    // The file puts probe 2 at 20 mm. Only the digits are looked for, so the check does not depend
    // on how many decimals or what unit the cell shows.
    EXPECT_NE(std::string(grid->GetValueRowCol(2, CProbeMapGrid::XColumn)).find("20"), std::string::npos);
    ASSERT_TRUE(grid->SetCurrentCell(1, CProbeMapGrid::LabelColumn));
    // The keys are left uncommitted in the open cell: nothing presses Enter or moves to another
    // cell. Save has to finish the edit itself before writing, or the file would keep "Rear 1".
    for (const char c : std::string("Moved"))
        grid->ProcessKeys(nullptr, WM_CHAR, static_cast<unsigned char>(c));
    save->click();
    EXPECT_EQ(std::string(product->GetProbeMapEntry(0)->GetLabel()), "Moved");
    // Loading the product file made it the product's file, so Save goes to rear.prd and not to
    // front.prd written earlier. Reading it from disk again shows that the label reached the file
    // and not just the product in memory.
    ASSERT_TRUE(LoadProduct(&written, productFile.c_str(), 1, 0));
    EXPECT_EQ(std::string(written.GetProbeMapEntry(0)->GetLabel()), "Moved");
    saveAs.clear();
    saveAsButton->click();
    // Now that there is a file, its name without folder and extension is proposed in place of
    // "Basket", the product's name offered the first time.
    EXPECT_EQ(proposed.back(), "rear");
}

TEST_F(SurveySheet, TheProbeMapPageEnlargesTheShownMapAndEditsProbePicturesOnACopy)
{
    using Page = CFurnaceSurveyPrintOptionsProbeMapDlg;
    CProduct* product = run->GetProduct();
    ASSERT_NE(product, nullptr);
    product->SetProbeAlignmentMode(1);
    Page page(run.get(), &prompts, &formatter);
    page.EnsureBuilt();
    page.UpdateData(FALSE);

    // The previewer shows the map the page shows, editable as the page's is.
    std::vector<std::pair<int, int>> shown;
    // Stands in for showing a dialog: it notes what the previewer was set up with and closes it.
    // Another kind of dialog is answered with Cancel and adds nothing to the list, so the
    // comparison below would fail.
    page.runDialog = [&](CDialog& dialog) -> INT_PTR {
        auto* previewer = dynamic_cast<CLargePreviewerDlg*>(&dialog);
        if (previewer == nullptr)
            return IDCANCEL;
        EXPECT_EQ(previewer->GetProduct(), product);
        shown.emplace_back(previewer->GetContent(), previewer->IsInteractive());
        return IDOK;
    };
    page.GetDlgItemAs<QPushButton>(Page::kEnlargeButton)->click();
    page.GetDlgItemAs<QCheckBox>(Page::kAlignmentCheck)->click();  // the probes held
    page.GetDlgItemAs<QPushButton>(Page::kEnlargeButton)->click();
    page.GetDlgItemAs<QCheckBox>(CSurveyProbeMapViews::k3DCheck)->click();
    page.GetDlgItemAs<QPushButton>(Page::kEnlargeButton)->click();
    // The first click finds the probes free and the flat map shown. Clearing the alignment holds
    // them, so the same map comes up uneditable. The switch to 3-D changes the content but not the
    // hold, so the last one is uneditable too.
    const std::vector<std::pair<int, int>> expected = {{CLargePreviewerDlg::kProbeMap, 1},
                                                       {CLargePreviewerDlg::kProbeMap, 0},
                                                       {CLargePreviewerDlg::k3DProbeWindow, 0}};
    EXPECT_EQ(shown, expected);

    // The pictures dialog works on a copy: OK takes it, Cancel leaves the
    // product as it was.
    for (const INT_PTR answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        page.runDialog = [&](CDialog& dialog) -> INT_PTR {
            auto* pictures = dynamic_cast<CProbePicturesDlg*>(&dialog);
            EXPECT_NE(pictures, nullptr);
            if (pictures == nullptr)
                return IDCANCEL;
            EXPECT_EQ(pictures->m_b3DView, 1);
            EXPECT_EQ(pictures->m_pRun, run.get());
            // Changed behind the dialog: OK brings the copy's label back.
            product->GetProbeMapEntry(0)->SetLabel("Original");
            return answer;
        };
        product->GetProbeMapEntry(0)->SetLabel("TC1");
        page.GetDlgItemAs<QPushButton>(Page::kPicturesButton)->click();
        EXPECT_EQ(std::string(product->GetProbeMapEntry(0)->GetLabel()), answer == IDOK ? "TC1" : "Original");
    }
}

} // namespace furnace_survey_print_options_sheet_test

namespace furnace_survey_print_options_sheet_test {

// The main page shows the logo picture itself: a picture that can be read
// is drawn and can be removed; a missing file or a path too long to read
// shows nothing and leaves nothing to remove, and only the browse button
// says the path is too long (the page's first fill stays silent).
TEST_F(SurveySheet, TheMainPageShowsTheLogoPictureAndRefusesAPathTooLong)
{
    // The cases come from the shared fixture, which hands over each logo path with the expected
    // outcome. The list of messages is passed by reference and fills as boxes are raised, so it
    // can be checked both after the build and after browsing.
    survey_picture_fixture::ForEachLogoCase(folder, *run, [&](const survey_picture_fixture::SLogoCase& c,
                                                              const std::vector<UINT>& messages) {
        CFurnaceSurveyPrintOptionsMainDlg page(&settings, run.get(), &formatter, &prompts);
        page.EnsureBuilt();
        ASSERT_TRUE(page.IsInitialised());
        QWidget* remove = page.GetDlgItem(CFurnaceSurveyPrintOptionsMainDlg::kClearLogoButton);
        QWidget* display = page.GetDlgItem(CFurnaceSurveyPrintOptionsMainDlg::kLogoDisplay);
        EXPECT_EQ(page.GetLogo() != nullptr, c.shown);
        EXPECT_EQ(remove->isEnabled(), c.shown);
        // The tip gives the stored path even when the picture could not be shown, so the user can
        // still see which file is meant.
        EXPECT_EQ(std::string(page.GetToolTip(0)->GetToolText(display)), c.path);
        EXPECT_TRUE(messages.empty()) << "the first fill is silent";
        if (c.shown) {
            EXPECT_EQ(survey_picture_fixture::MiddleColour(*display), kSheetRed) << "drawn inside the frame";
        }

        // Removed, then browsed for again.
        page.OnClearLogo();
        EXPECT_EQ(page.GetLogo(), nullptr);
        EXPECT_FALSE(remove->isEnabled());
        // The path is copied into the prompt by value. The prompts belong to the fixture and
        // outlive this case, so a reference to the case's own path could be left dangling.
        const std::string browsed = c.path;
        prompts.chooseLogo = [browsed] { return CString(browsed.c_str()); };
        page.OnBrowseLogo();
        EXPECT_EQ(page.GetLogo() != nullptr, c.shown);
        EXPECT_EQ(remove->isEnabled(), c.shown);
        EXPECT_EQ(messages, c.browseMessages);
        ASSERT_TRUE(page.UpdateData(TRUE));
        // The browsed path is stored whether or not its picture could be shown. A logo that cannot
        // be read at present is thus not lost from the survey when the page is saved.
        EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetLogoPath()), c.path);
    });
}

// Saving a print-options file proposes the name of the one last used for
// the run; F1 opens the page's help; the page shows its picture.
TEST_F(SurveySheet, TheMainPageProposesTheLastFileAndOpensItsHelp)
{
    CFakeAppServices services;
    struct SCase
    {
        const char* last;
        const char* proposed;
    };
    // With no file used so far nothing is proposed. Otherwise the folder and the extension are
    // taken off: "/reports/kiln 9.ksp" becomes "kiln 9".
    const SCase cases[] = {{"", ""}, {"/reports/kiln 9.ksp", "kiln 9"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.last);
        run->GetFurnaceSurveyDetails()->m_strPrintOptionsPath = c.last;
        CFurnaceSurveyPrintOptionsMainDlg page(&settings, run.get(), &formatter, &prompts);
        page.EnsureBuilt();
        std::vector<std::string> asked;
        prompts.savePrintOptions = [&asked](const CString& name) {
            asked.emplace_back(name);
            // No name means that the user cancelled. The path of the last used file has to stay as
            // it was, or a cancelled save would change what is proposed next time.
            return CString();
        };
        page.OnSavePrintOptions();
        EXPECT_EQ(asked, (std::vector<std::string>{c.proposed}));
        EXPECT_EQ(std::string(run->GetFurnaceSurveyDetails()->GetPrintOptionsPath()), c.last) << "cancelled: kept";
        auto* picture = page.GetDlgItemAs<QLabel>(CFurnaceSurveyPrintOptionsMainDlg::kPagePicture);
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
    }
    CFurnaceSurveyPrintOptionsMainDlg page(&settings, run.get(), &formatter, &prompts);
    page.EnsureBuilt();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers the key to the page directly and returns when it has been handled, so the
    // page needs no focus. The help topic is the page's own template number, recorded by the fake
    // services.
    QApplication::sendEvent(&page, &f1);
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{CFurnaceSurveyPrintOptionsMainDlg::kTemplate}));
}

// The notes page: left with its text as loaded, it still makes that text
// the run's notes; F1 opens its help.
TEST_F(SurveySheet, TheNotesPageWritesTheRunsNotesAndOpensItsHelp)
{
    CFakeAppServices services;
    // Notes edited before the run was a survey run differ from its survey
    // notes.
    run->SetNotes("Old run notes");
    run->SetSurveyNotes("Door seal replaced");
    CFurnaceSurveyPrintOptionsNotesDlg page(run.get());
    page.EnsureBuilt();
    // Loading fills the edit from the survey notes and the save follows without a change. A page
    // that skipped unchanged text would leave "Old run notes" behind, because the run's two notes
    // differ from the start.
    EXPECT_TRUE(page.UpdateData(FALSE));
    EXPECT_TRUE(page.UpdateData(TRUE));
    EXPECT_EQ(std::string(run->GetSurveyNotes()), "Door seal replaced");
    EXPECT_EQ(std::string(run->GetNotes()), "Door seal replaced");
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&page, &f1);
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{CFurnaceSurveyPrintOptionsNotesDlg::kTemplate}));
}

// F1 on the probe map page opens the page's own help.
TEST_F(SurveySheet, TheProbeMapPageOpensItsHelp)
{
    CFakeAppServices services;
    // The page is made without prompts, so building it and opening its help must not depend on
    // them.
    CFurnaceSurveyPrintOptionsProbeMapDlg page(run.get(), nullptr);
    page.EnsureBuilt();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&page, &f1);
    EXPECT_EQ(services.helpTopics, (std::vector<UINT>{CFurnaceSurveyPrintOptionsProbeMapDlg::kTemplate}));
}

// The sheet draws in the dialog font when the options force it.
TEST_F(SurveySheet, TheSheetTakesTheForcedDialogFont)
{
    CFakeAppServices services;
    CGlobalOptions options;
    services.options = &options;
    for (const int forced : {0, 1}) {
        options.SetForceDialogFont(forced);
        // A new sheet is made in each pass, after the option is set, because the font choice is
        // checked straight after construction. The font height must match the options in both
        // passes, even when the dialog font is not forced.
        CFurnaceSurveyPrintOptionsPropertySheet sheet(nullptr);
        EXPECT_EQ(sheet.m_bUseDialogFont, forced);
        EXPECT_EQ(sheet.m_nFontHeight, options.GetDialogFontHeight());
    }
}

} // namespace furnace_survey_print_options_sheet_test
