// The samples the build puts in the program folder: the program started in
// each industry opens that industry's sample run with the industry's recipe
// and analyses; the retort cycle's F0 grid shows no empty cook value
// column; the furnace survey's set-point windows are the dwells of its
// trace, and its class file and thermocouple correction are what the survey
// wizard reads; each sample's printed run details name its process,
// product, oven and recipe; the retort cycle's F0 report shows its
// limits, its alarms and its verdict.
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/furnace_survey_page.h"
#include "kalvix/analysisui/ui/result_grids/analysis_furnace_survey_grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/analysisui/ui/result_grids/analysis_cabm_results_set_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_f0_grid.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/peak_difference_analysis_results.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/app/ui/tests/reopen/run_commands.h"
#include "kalvix/app/ui/tests/reopen/what_the_run_shows.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/recipes/food_recipe.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/parameters/rise_fall_analysis_parameters.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/recipes/oven_recipe.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/model/survey/tests/survey_plateau_trace.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/dialogs/runfile/audit_trail_rows.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/reports/ui/import/data_import_dlg.h"
#include "kalvix/foundation/maths/unset.h"
#include "platform/ui/tests/wait_for_events.h"
#include "platform/afx/system_path.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "kalvix/dialogs/ui/import/clipboard_import_wizard.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/runfile/vekfile_extract_dlg.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "grid/grid.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "kalvix/testing/command_output.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/modal_loop.h"
#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace sample_runs_test {

using namespace app_startup_fixture;

using kalvix::testing::CommandOutput;

// A copy of the program's samples folder for this test program: an open
// compound file is held exclusively, and other test programs running at
// the same time open the program's samples too.
std::string SamplePath(const std::string& name)
{
    namespace fs = std::filesystem;
    static const fs::path copies = [] {
        const fs::path folder = fs::temp_directory_path() / ("kalvix-samples-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::copy(fs::path(KALVIX_PROGRAM_DIR) / "Samples", folder, fs::copy_options::recursive, ec);
        return folder;
    }();
    static const struct SRemover {
        ~SRemover()
        {
            std::error_code ec;
            fs::remove_all(copies, ec);
        }
    } remover;
    return (copies / name).string();
}

class SampleRunsTest : public StartupTest
{
protected:
    // The program started in the family on the sample; its main frame shown
    // once the run's results are calculated (in the background: on a busy
    // machine that takes a while) and their pages made.
    CMainFrame* Start(FakeApp& app, const std::string& sample)
    {
        if (!app.InitInstance({CString(SamplePath(sample).c_str())}))
            return nullptr;
        CMainFrame* frame = app.GetMainFrame();
        frame->resize(1200, 800);
        frame->show();
        QApplication::processEvents();
        WaitForResults(app.GetDocument());
        EXPECT_FALSE(app.GetDocument()->IsCalculatingResults());
        QApplication::processEvents();
        return frame;
    }
    // The same with the program's English texts.
    CMainFrame* Start(FakeApp& app, const std::string& sample, const setup_ui_test::SScopedEnglishTexts& english)
    {
        app.englishPack = &english.english;
        return Start(app, sample);
    }
    // The same in the family.
    CMainFrame* Start(FakeApp& app, int family, const std::string& sample)
    {
        SetFamily(family);
        return Start(app, sample);
    }
    CMainFrame* Start(FakeApp& app, int family, const std::string& sample,
                      const setup_ui_test::SScopedEnglishTexts& english)
    {
        SetFamily(family);
        return Start(app, sample, english);
    }
    // The oven sample opened with the English texts: its window, its
    // document and its run, each null when the program did not start.
    struct SStartedSample
    {
        CMainFrame* frame = nullptr;
        CKalvixDoc* document = nullptr;
        CVekfile* run = nullptr;
    };
    SStartedSample StartOvenSample(FakeApp& app, const setup_ui_test::SScopedEnglishTexts& english)
    {
        SStartedSample started;
        started.frame = Start(app, kProductOven, "Sample Oven Run.vek", english);
        started.document = started.frame != nullptr ? app.GetDocument() : nullptr;
        started.run = started.document != nullptr ? started.document->GetVekfile() : nullptr;
        return started;
    }
    // File > Export > Results..., the dialog answered (run_commands.h).
    using SExport = reopen_rule::SResultsExport;
    static void ExportResults(const std::string& base, const SExport& what) { reopen_rule::ExportResults(base, what); }
    // File > Import > Data File..., the dialog given the path and OK.
    static void ImportDataFile(const std::string& path) { reopen_rule::ImportDataFile(path); }
    // Edit > Edit Run Points..., the dialog edited so and answered with OK;
    // the results calculated again.
    static void EditRunPoints(CKalvixDoc* document, const std::function<void(CEditVekfilePointsDlg&)>& edit)
    {
        reopen_rule::EditPoints(edit);
        WaitForResults(document);
        QApplication::processEvents();
    }
    // File > Print to PDF..., the dialog answered with the name in the test's
    // folder; the path of the PDF it names.
    std::string PrintToPdf(const std::string& name)
    {
        kalvix::ui::CScopedModalLoopHandler dialogs([this, &name](QDialog& shown) {
            auto* pdf = qobject_cast<CPrintToPdfDlg*>(&shown);
            if (pdf == nullptr)
                return static_cast<int>(QDialog::Rejected);
            pdf->GetFolderEdit()->setText(QString::fromStdString(folder.Path("")));
            pdf->GetNameEdit()->setText(QString::fromStdString(name));
            pdf->OnOK();
            return pdf->result();
        });
        CCommandRouter::Instance().Action(ID_PRINT_TO_PDF)->trigger();
        QApplication::processEvents();
        return folder.Path(name + ".pdf");
    }
    // Copies of the sample opened over the current run with File > Open Run
    // as Overlay..., each as the file of that name in the test's folder;
    // the results calculated.
    void OpenOverlays(CKalvixDoc* doc, const std::string& sample, const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            const std::string path = folder.Path(name);
            std::filesystem::copy_file(SamplePath(sample), path, std::filesystem::copy_options::overwrite_existing);
            reopen_rule::OpenOverlay(path);
        }
        WaitForResults(doc);
    }
    // The furnace run's zone averages tab selected: its grid (null when the
    // run has none) and its results set's index.
    static CAnalysisCABMResultsSetGrid* ShowZoneAverages(CMainFrame* frame, const CVekfile* run, int& set)
    {
        set = -1;
        for (int i = 0; i < run->GetResultsSetCount() && set < 0; ++i)
            if (run->GetResultsSet(i)->GetKind() == 1 && run->GetResultsSet(i)->GetCategory() == 6)
                set = i;
        CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
        if (set < 0 || analyses->SelectPageByResultsSetIndex(set) < 0)
            return nullptr;
        QApplication::processEvents();
        CAnalysisCABMResultsSetGrid* zav = nullptr;
        for (int p = 0; p < analyses->GetPageCount() && zav == nullptr; ++p)
            if (CAnalysisViewPage* page = analyses->GetPage(p))
                zav = page->findChild<CAnalysisCABMResultsSetGrid*>();
        return zav;
    }
    static void WaitForResults(CKalvixDoc* doc) { reopen_rule::WaitForResults(doc); }
    // Selects the results page of the analysis type, waiting (events
    // processed) until the delivered results have made it; -1 when it does
    // not come within the time.
    static int SelectResultsPage(CMainFrame* frame, CKalvixDoc* document, int type)
    {
        CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int page = analyses->SelectPageByAnalysisType(type);
        while ((page < 0 || document->IsCalculatingResults()) && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            page = analyses->SelectPageByAnalysisType(type);
        }
        return page;
    }
};

TEST_F(SampleRunsTest, EachIndustryOpensItsOwnSampleWithItsRecipe)
{
    const struct
    {
        int family;
        const char* sample;
        std::function<bool(const CRecipe*)> isIndustrys;
    } cases[] = {
        {kProductOven, "Sample Oven Run.vek", [](const CRecipe* r) { return dynamic_cast<const COvenRecipe*>(r); }},
        {kProductFood, "Sample Retort Run.vek", [](const CRecipe* r) { return dynamic_cast<const CFoodRecipe*>(r); }},
        {kProductFurnace, "Sample Furnace Survey.vek",
         [](const CRecipe* r) { return dynamic_cast<const CFurnaceRecipe*>(r); }},
        {kProductReflow, "Sample Reflow Run.vek", [](const CRecipe* r) { return dynamic_cast<const CReflowRecipe*>(r); }},
        {kProductKiln, "Sample Kiln Firing.vek", [](const CRecipe* r) { return dynamic_cast<const CKilnRecipe*>(r); }},
        {kProductSolar, "Sample Solar Firing.vek", [](const CRecipe* r) { return dynamic_cast<const CSolarRecipe*>(r); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        FakeApp app(folder.Folder());
        CMainFrame* frame = Start(app, c.family, c.sample);
        ASSERT_NE(frame, nullptr);
        const CVekfile* run = app.GetDocument()->GetVekfile();
        ASSERT_NE(run, nullptr);
        EXPECT_GT(run->GetProbeCount(), 0);
        EXPECT_TRUE(c.isIndustrys(run->GetRecipe()));
        CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
        ASSERT_NE(analyses, nullptr);
        EXPECT_GT(analyses->GetPageCount(), 1) << "the industry's analyses are shown";
        frame->hide();
        app.ExitInstance();
    }
}

// A sample printed with File > Print to PDF: the run details name the
// process file it was run with, its product, oven and recipe, the way a
// recorded run's do (the oven sample's those of the process file beside it).
TEST_F(SampleRunsTest, EachSamplesPrintedRunDetailsNameItsSetUp)
{
    const struct
    {
        int family;
        const char* sample;
        std::vector<const char*> details;
    } cases[] = {
        {kProductOven, "Sample Oven Run.vek",
         {"Sample Oven Process\n", "Sample circuit board\n", "Sample Oven\n", "Sample Recipe\n"}},
        {kProductFood, "Sample Retort Run.vek",
         {"Sample Retort Process\n", "Sample cans\n", "Sample Retort\n", "Sample Sterilisation\n"}},
        {kProductKiln, "Sample Kiln Firing.vek",
         {"Sample Kiln Process\n", "Sample ceramic ware\n", "Sample Kiln\n", "Sample Firing\n"}},
        {kProductSolar, "Sample Solar Firing.vek",
         {"Sample Solar Process\n", "Sample solar cells\n", "Sample Firing Furnace\n", "Sample Cell Firing\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        FakeApp app(folder.Folder());
        CMainFrame* frame = Start(app, c.family, c.sample);
        ASSERT_NE(frame, nullptr);
        const std::string name = std::string("details ") + std::to_string(c.family);
        const std::string pdf = PrintToPdf(name);
        ASSERT_TRUE(std::ifstream(pdf).good()) << pdf;
        const std::string text = CommandOutput("pdftotext -layout -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
        EXPECT_FALSE(text.empty()) << kalvix::testing::NoPdfText(pdf);
        // Each name ends its row of the details (pdftotext lays the columns
        // apart by spaces).
        std::string squeezed;
        for (const char ch : text)
            if (ch != ' ' || squeezed.empty() || squeezed.back() != ' ')
                squeezed += ch;
        for (const char* expected : c.details)
            EXPECT_NE(squeezed.find(expected), std::string::npos) << expected << "\n" << squeezed;
        frame->hide();
        app.ExitInstance();
    }
}

// The text of a PDF's pages, runs of blanks squeezed to one (empty when
// pdftotext read none).
std::string PdfText(const std::string& pdf);

// The oven sample's probe #1 edited with Edit > Edit Run Points (its first
// reading typed as 300): the report printed with File > Print to PDF and the
// results written with File > Export > Results as CSV give the new maximum
// at the run's start, not the recorded 211.5 at 697.00.
TEST_F(SampleRunsTest, AnEditedReadingReachesThePrintedReportAndTheResultsExport)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, kProductOven, "Sample Oven Run.vek", english);
    ASSERT_NE(frame, nullptr);
    CKalvixDoc* document = app.GetDocument();
    const CVekfile* run = document->GetVekfile();
    ASSERT_NE(run, nullptr);
    EditRunPoints(document,
                  [](CEditVekfilePointsDlg& dialog) { dialog.GetGrid()->SetValueRange(CGXRange(1, 1), CString("300")); });
    ASSERT_DOUBLE_EQ(run->GetProbeResult(0)->GetMeasurements()->GetValue(0), 300.0);
    // The audit trail says what was changed: the probe, the time and the
    // values before and after.
    ASSERT_NE(run->GetAuditTrail(), nullptr);
    const CAuditTrail& trail = *run->GetAuditTrail();
    ASSERT_GT(trail.GetCount(), 0);
    const std::string audit =
        DescribeAuditTrailEntry(run, *trail.GetEntry(trail.GetCount() - 1), app.GetUnitsFormatter()).GetString();
    const CUnitsFormatter& units = *app.GetUnitsFormatter();
    CMilliseconds firstTime;
    run->GetProbeResult(0)->GetSampleTime(0, firstTime);
    for (const std::string& wanted :
         {std::string("Run data changed"),
          std::string("#1: 1 reading changed at ") + units.FormatTime(firstTime.GetMilliseconds()),
          units.FormatTemperature(300.0) + units.GetTemperatureUnitText()})
        EXPECT_NE(audit.find(wanted), std::string::npos) << wanted << " in " << audit;
    ASSERT_GE(SelectResultsPage(frame, document, CMaximumMinimumAnalysis::kType), 0);

    const std::string pdf = PrintToPdf("edited");
    ASSERT_TRUE(std::ifstream(pdf).good()) << pdf;
    const std::string printed = PdfText(pdf);
    EXPECT_FALSE(printed.empty()) << kalvix::testing::NoPdfText(pdf);
    // Probe 1's row of the maximum/minimum grid: its maximum 300.0 at
    // the start.
    bool shown = false;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);)
        shown = shown || (line.find("#1 (°C)") != std::string::npos && line.find(" 300.0 00.00") != std::string::npos);
    EXPECT_TRUE(shown) << printed;
    EXPECT_EQ(printed.find("211.5"), std::string::npos) << "the recorded maximum is gone\n" << printed;

    const std::string base = folder.Path("edited results");
    ExportResults(base, {.kind = CResultsExportDlg::IDC_ANALYSIS_RESULTS});
    std::ifstream csv(base + ".csv");
    ASSERT_TRUE(csv.good()) << base << ".csv";
    std::string probeRow;
    for (std::string line; std::getline(csv, line);)
        if (line.rfind("#1", 0) == 0 || line.rfind("\"#1", 0) == 0) {
            probeRow = line;
            break;
        }
    EXPECT_NE(probeRow.find("300.0"), std::string::npos) << probeRow;
    EXPECT_EQ(probeRow.find("211.5"), std::string::npos) << probeRow;
    frame->hide();
    app.ExitInstance();
}

// Two edits of the oven sample in Edit Run Points (probe #1's first reading
// typed as 300, then 10 added to every reading) taken back with Ctrl+Z and
// then Edit > Undo: each undo gives the readings, the results and the results
// export of the step before, the run is marked changed, and the run saved and
// opened again holds the readings as recorded.
TEST_F(SampleRunsTest, EditsOfTheReadingsAreUndoneFromTheMainWindow)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    const std::string runPath = folder.Path("undo run.vek");
    std::filesystem::copy_file(SamplePath("Sample Oven Run.vek"), runPath,
                               std::filesystem::copy_options::overwrite_existing);
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, kProductOven, runPath, english);
    ASSERT_NE(frame, nullptr);
    CKalvixDoc* document = app.GetDocument();
    CVekfile* run = document->GetVekfile();
    ASSERT_NE(run, nullptr);
    ASSERT_GE(run->GetProbeCount(), 2);
    auto reading = [&](int probe, int sample) { return run->GetProbeResult(probe)->GetMeasurements()->GetValue(sample); };
    const double first = reading(0, 0), second = reading(1, 5);
    ASSERT_NE(first, 300.0);

    // The Edit menu's first entry is Undo, on Ctrl+Z.
    QAction* undo = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu() != nullptr && top->text().remove('&') == "Edit" && !top->menu()->actions().isEmpty())
            undo = top->menu()->actions().front();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text().remove('&'), "Undo");
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(QKeySequence::Undo)));
    CCommandRouter::Instance().UpdateActions();
    EXPECT_FALSE(undo->isEnabled()) << "nothing to take back yet";

    auto exportText = [&](const std::string& name) {
        const std::string base = folder.Path(name);
        ExportResults(base, {.kind = CResultsExportDlg::IDC_ANALYSIS_RESULTS});
        std::ifstream in(base + ".csv");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    ASSERT_GE(SelectResultsPage(frame, document, CMaximumMinimumAnalysis::kType), 0);
    const std::string recorded = exportText("recorded");
    ASSERT_NE(recorded.find("\"#1 (°C)\""), std::string::npos) << recorded;
    ASSERT_EQ(recorded.find("300.0"), std::string::npos) << recorded;

    EditRunPoints(document,
                  [](CEditVekfilePointsDlg& dialog) { dialog.GetGrid()->SetValueRange(CGXRange(1, 1), CString("300")); });
    ASSERT_DOUBLE_EQ(reading(0, 0), 300.0);
    const std::string typed = exportText("typed");
    EditRunPoints(document, [](CEditVekfilePointsDlg& dialog) {
        dialog.GetOffsetEdit()->setText("10");
        dialog.OnAddOffset();
    });
    ASSERT_DOUBLE_EQ(reading(0, 0), 310.0);
    ASSERT_DOUBLE_EQ(reading(1, 5), second + 10.0);
    const std::string shifted = exportText("shifted");
    ASSERT_NE(shifted, typed);
    document->GetEntry(document->GetCurrentIndex())->SetModified(false);

    // Ctrl+Z takes the offset back.
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    CCommandRouter::Instance().UpdateActions();
    ASSERT_TRUE(undo->isEnabled());
    QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier);
    WaitForResults(document);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(reading(0, 0), 300.0);
    EXPECT_DOUBLE_EQ(reading(1, 5), second);
    EXPECT_TRUE(document->GetEntry(document->GetCurrentIndex())->IsModified());
    EXPECT_EQ(exportText("offset undone"), typed);

    // Edit > Undo takes the typed reading back.
    CCommandRouter::Instance().UpdateActions();
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    WaitForResults(document);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(reading(0, 0), first);
    EXPECT_EQ(exportText("typing undone"), recorded);
    CCommandRouter::Instance().UpdateActions();
    EXPECT_FALSE(undo->isEnabled()) << "both edits taken back";

    // Saved and opened again: the readings as recorded.
    CCommandRouter::Instance().Action(ID_FILE_SAVE)->trigger();
    QApplication::processEvents();
    frame->hide();
    app.ExitInstance();
    FakeApp again(folder.Folder());
    ASSERT_TRUE(again.InitInstance({CString(runPath.c_str())}));
    const CVekfile* reopened = again.GetDocument()->GetVekfile();
    ASSERT_NE(reopened, nullptr);
    EXPECT_DOUBLE_EQ(reopened->GetProbeResult(0)->GetMeasurements()->GetValue(0), first);
    EXPECT_DOUBLE_EQ(reopened->GetProbeResult(1)->GetMeasurements()->GetValue(5), second);
    again.ExitInstance();
}

// A sample with two copies of it opened over it (File > Open Run as
// Overlay...) and printed with File > Print to PDF: each overlay's rows of
// the printed result grids carry that run's own results, not empty cells.
TEST_F(SampleRunsTest, OverlaysOpenedOverARunPrintTheirOwnResults)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    const struct
    {
        int family;
        const char* sample;
        // Values of the run each printed perRun times for each run.
        std::vector<const char*> values;
        int perRun;
        int rowsPerRun;
    } cases[] = {
        // The reflow profile: each probe's time of its steepest rise, in
        // the reflow grid and the slope grid.
        {kProductReflow, "Sample Reflow Run.vek", {"185.00", "189.00", "193.00", "197.00", "201.00", "205.00"}, 2, 12},
        // The retort cycle: each can's F0 in the lethality grid.
        {kProductFood, "Sample Retort Run.vek", {"15.91", "14.51", "13.24"}, 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        FakeApp app(folder.Folder());
        CMainFrame* frame = Start(app, c.family, c.sample, english);
        ASSERT_NE(frame, nullptr);
        CKalvixDoc* doc = app.GetDocument();
        OpenOverlays(doc, c.sample,
                     {std::to_string(c.family) + "overlay A.vek", std::to_string(c.family) + "overlay B.vek"});
        CVekfile* first = doc->GetVekfile(0, 0);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(first->GetOverlayCount(), 2);
        EXPECT_EQ(doc->GetCurrentIndex(), 0);

        const std::string name = "three runs " + std::to_string(c.family);
        const std::string pdf = PrintToPdf(name);
        ASSERT_TRUE(std::ifstream(pdf).good()) << pdf;
        const std::string text = PdfText(pdf);
        frame->hide();
        app.ExitInstance();
        if (text.empty()) {
            ADD_FAILURE() << kalvix::testing::NoPdfText(pdf);
            continue;
        }
        auto count = [&text](const std::string& what) {
            int n = 0;
            for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
                ++n;
            return n;
        };
        for (const char* value : c.values)
            EXPECT_EQ(count(value), 3 * c.perRun) << value << "\n" << text;
        for (const char* run : {"(run 1)", "(run 2)"})
            EXPECT_GE(count(run), c.rowsPerRun) << run << ": a row for each probe in every grid";
    }
}

// How often each probe's label cell ("#n (°C)", a wave-solder board probe's
// "#n (lead) (°C)", with " (run k)" for an overlay's probe) stands in the
// printed text, by probe number and run (0 the run itself, k overlay k).
std::map<std::pair<int, int>, int> CountProbeLabels(const std::string& text)
{
    std::map<std::pair<int, int>, int> counts;
    static const std::regex label("#([0-9]+)(?: \\((?!°)[^()]*\\))? \\((°C|°F)\\)( \\(run ([0-9]+)\\))?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), label); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        ++counts[{std::stoi(m[1].str()), m[4].matched ? std::stoi(m[4].str()) : 0}];
    }
    return counts;
}

// Each sample printed with File > Print to PDF, the probes of every run
// together (SortBy 0) and run by run (SortBy 1): every printed result grid
// has a row for each enabled probe of each shown run, so each probe of each
// run is labelled as often as every other one (once a grid), and a probe
// switched off or an overlay hidden has none.
TEST_F(SampleRunsTest, EveryPrintedGridHasARowForEachProbeOfEachRun)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    const struct
    {
        int family;
        const char* sample;
        int overlays;   // copies of the sample opened over it
        int members;    // further loggers of the run
        int probes;     // probe numbers 1 to probes in each run
        int grids;      // result grids with a row a probe, at least
        double level;   // the time at level's level (°C)
        bool (*isKind)(const CVekfile&);
        bool thinned = false;   // the run's probe #2 switched off and its last overlay hidden
    } cases[] = {
        {kProductReflow, "Sample Reflow Run.vek", 2, 0, 6, 2, 217.0,
         [](const CVekfile& r) { return !r.IsMultiLoggerRun(); }},
        {kProductReflow, "Sample Reflow Run.vek", 2, 0, 6, 2, 217.0,
         [](const CVekfile& r) { return !r.IsMultiLoggerRun(); }, true},
        {kProductReflow, "Sample Two Logger Run.vek", 0, 1, 10, 2, 217.0,
         [](const CVekfile& r) { return r.IsMultiLoggerRun() && r.CountMultiLoggerRuns(false) == 2; }},
        {kProductFurnace, "Sample Furnace Survey.vek", 0, 0, 9, 2, 590.0,
         [](const CVekfile& r) { return r.IsFurnaceSurveyRun(); }},
        {kProductReflow, "Sample Wave Solder Run.vek", 0, 0, 8, 2, 200.0,
         [](const CVekfile& r) { return r.IsWaveSolderRun(); }},
        {kProductFood, "Sample Retort Run.vek", 0, 0, 3, 2, 118.0,
         [](const CVekfile& r) { return r.FindAnalysis(10, 0, 0) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        FakeApp app(folder.Folder());
        CMainFrame* frame = Start(app, c.family, c.sample, english);
        ASSERT_NE(frame, nullptr);
        CKalvixDoc* doc = app.GetDocument();
        std::vector<std::string> copies;
        for (int k = 0; k < c.overlays; ++k)
            copies.push_back("overlay " + std::to_string(k) + " " + c.sample);
        OpenOverlays(doc, c.sample, copies);
        CVekfile* run = doc->GetVekfile(0, 0);
        ASSERT_NE(run, nullptr);
        ASSERT_EQ(run->GetOverlayCount(), c.overlays + c.members);
        EXPECT_TRUE(c.isKind(*run));
        // Every analysis kind on: the process sheet's recipe given a level
        // for the time at level and a band for the rise and fall.
        auto edited = std::make_unique<CProcessFile>(*run->GetProcessFile());
        CRecipe* recipe = edited->GetRecipe();
        auto* timeAt = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(recipe->FindAnalysisParameters(3, 0));
        auto* riseFall = dynamic_cast<CRiseFallAnalysisParameters*>(recipe->FindAnalysisParameters(4, 0));
        ASSERT_TRUE(timeAt != nullptr && riseFall != nullptr);
        if (timeAt->GetLevelCount() == 0) {
            timeAt->AddLevel(c.level, 1, -1);
            timeAt->SetSelectedLevel(0);
        }
        if (riseFall->GetRangeCount() == 0) {
            CRiseFallRange band;
            band.SetLow(c.level * 0.5);
            band.SetHigh(c.level * 0.9);
            riseFall->AddRange(band);
        }
        doc->ApplyProcessFileToRun(run, edited.get());
        if (run->GetProcessFile() == edited.get())
            edited.release();
        WaitForResults(doc);
        // A new installation shows no rise or fall column until the display
        // options switch them on.
        if (CAnalysis* rises = run->FindAnalysis(4, 0, 0))
            if (auto* shown = dynamic_cast<CRiseFallAnalysisDisplayOptions*>(rises->GetDisplayOptions()))
                for (int r = 0; r < shown->GetRangeDisplayCount(); ++r)
                    for (int& on : shown->GetRangeDisplayOptions(r)->m_show)
                        on = 1;
        // Opened over the run, the overlays take part in its own analyses:
        // the peak difference compares each probe across the runs.
        if (c.overlays > 0) {
            const CAnalysis* peak = run->FindAnalysis(6, 0, 0);
            const auto* results =
                peak != nullptr ? dynamic_cast<const CPeakDifferenceAnalysisResults*>(peak->GetResults()) : nullptr;
            ASSERT_NE(results, nullptr);
            EXPECT_EQ(results->GetRowCount(), c.probes);
        }
        // Only enabled probes of shown runs have rows.
        auto printed = [&c](int probe, int inRun) {
            return !c.thinned || (inRun != c.overlays && !(inRun == 0 && probe == 2));
        };
        if (c.thinned) {
            run->GetProbeResult(1)->SetEnabled(0);
            run->SetOverlayVisible(c.overlays - 1, 0);
            doc->RecalculateAndRedraw(run, TRUE, FALSE, TRUE, 0);
            WaitForResults(doc);
        }
        for (const int sortBy : {0, 1}) {
            SCOPED_TRACE(sortBy);
            app.GetGlobalOptions()->GetPrintOptions().SortBy = sortBy;
            const std::string name =
                std::string("rows ") + std::to_string(sortBy) + (c.thinned ? " thinned " : " ") + c.sample;
            const std::string pdf = PrintToPdf(name);
            ASSERT_TRUE(std::ifstream(pdf).good()) << pdf;
            const std::string text = PdfText(pdf);
            if (text.empty()) {
                ADD_FAILURE() << kalvix::testing::NoPdfText(pdf);
                continue;
            }
            const auto counts = CountProbeLabels(text);
            const auto first = counts.find({1, 0});
            ASSERT_NE(first, counts.end()) << text;
            EXPECT_GE(first->second, c.grids) << text;
            size_t rows = 0;
            for (int inRun = 0; inRun <= c.overlays; ++inRun)
                for (int probe = 1; probe <= c.probes; ++probe) {
                    const auto found = counts.find({probe, inRun});
                    const bool shown = printed(probe, inRun);
                    rows += shown ? 1 : 0;
                    EXPECT_EQ(found == counts.end() ? 0 : found->second, shown ? first->second : 0)
                        << "#" << probe << " of run " << inRun;
                }
            EXPECT_EQ(counts.size(), rows) << "no other probe labelled";
        }
        frame->hide();
        app.ExitInstance();
    }
}

// The set-up files beside the samples carry the names the runs print: the
// oven sample's and the furnace survey's process files their process,
// product, oven and recipe (the furnace's with the survey's set points, for
// the runs a furnace installation downloads), the reflow sample's recipe
// its name.
TEST_F(SampleRunsTest, TheSamplesSetUpFilesCarryTheirNames)
{
    const struct
    {
        const char* file;
        const char* product;
        const char* oven;
        const char* recipe;
        int setPoints;
    } processes[] = {
        {"Sample Oven Process.pro", "Sample circuit board", "Sample Oven", "Sample Recipe", -1},
        {"Sample Furnace Process.pro", "Sample heat-treated parts", "Sample Furnace", "Sample Uniformity Survey", 3},
    };
    for (const auto& c : processes) {
        SCOPED_TRACE(c.file);
        CProcessFile process;
        ASSERT_TRUE(LoadProcessFile(&process, CString(SamplePath(c.file).c_str()), 0, 0));
        EXPECT_EQ(process.GetProcessName(), CString(c.file));
        ASSERT_NE(process.GetProduct(), nullptr);
        EXPECT_EQ(process.GetProduct()->GetProductName(), CString(c.product));
        ASSERT_NE(process.GetOven(), nullptr);
        EXPECT_EQ(process.GetOven()->GetManufacturer(), CString(c.oven));
        ASSERT_NE(process.GetRecipe(), nullptr);
        EXPECT_EQ(process.GetRecipe()->GetName(), CString(c.recipe));
        if (c.setPoints < 0)
            continue;
        const auto* survey = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
            process.GetRecipe()->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0));
        ASSERT_NE(survey, nullptr);
        EXPECT_EQ(survey->GetSetPointCount(), c.setPoints);
    }
    CReflowRecipe recipe;
    ASSERT_TRUE(LoadRecipe(&recipe, CString(SamplePath("Sample Reflow Recipe.rcx").c_str()), 0, 0));
    EXPECT_EQ(recipe.GetName(), CString("Sample Reflow Recipe"));
}

// The cook value is off unless the options switch it on: the F0 grid of
// the retort cycle then shows the F0 set alone, every probe with a value;
// switched on, the C0 and its ratio are calculated and shown.
TEST_F(SampleRunsTest, TheRetortCyclesF0GridHoldsNoEmptyColumn)
{
    SetFamily(kProductFood);
    for (const bool cookValue : {false, true}) {
        SCOPED_TRACE(cookValue);
        std::ofstream(folder.Path("Vantrel.ini")) << "[GENERAL]\nShowF0CookValue=" << (cookValue ? 1 : 0) << "\n";
        FakeApp app(folder.Folder());
        CMainFrame* frame = Start(app, "Sample Retort Run.vek");
        ASSERT_NE(frame, nullptr);
        CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
        ASSERT_GE(SelectResultsPage(frame, app.GetDocument(), 10), 0);
        QApplication::processEvents();
        CAnalysisF0Grid* grid = nullptr;
        for (int p = 0; p < analyses->GetPageCount() && grid == nullptr; ++p)
            if (CAnalysisViewPage* page = analyses->GetPage(p))
                grid = page->findChild<CAnalysisF0Grid*>();
        ASSERT_NE(grid, nullptr);
        // Probes in rows from row 3: the F0 and the decimal reductions, then
        // a spacer, the C0 and the ratio.
        ASSERT_EQ(grid->GetColCount(), cookValue ? 5u : 2u);
        ASSERT_EQ(grid->GetRowCount(), 5u);
        for (int row = 3; row <= grid->GetRowCount(); ++row)
            for (int col = 1; col <= grid->GetColCount(); ++col)
                if (col != 3) {
                    EXPECT_FALSE(grid->GetValueRowCol(row, col).IsEmpty()) << row << "," << col;
                }
        frame->hide();
        app.ExitInstance();
    }
}

// A retort trace imported from a text file in a food installation gets the
// limits a downloaded run gets: none here, and the F0 grid says that no
// limit is set rather than showing its values passed; with "F0 below"
// switched on the values are judged and the note goes. Its title with a dot
// ("Flat 121.1") names its tab whole.
TEST_F(SampleRunsTest, AnImportedRetortRunSaysWhenNoLimitIsSet)
{
    SetFamily(kProductFood);
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, "Sample Retort Run.vek");
    ASSERT_NE(frame, nullptr);
    CKalvixDoc* document = app.GetDocument();
    const std::string path = folder.Path("retort.txt");
    {
        std::ofstream text(path, std::ios::binary);
        text << "#title = Flat 121.1\r\n#interval = 00:00:10\r\n#list separator = 59\r\n"
                "#decimal separator = 46\r\n#time length format = hh:mm:ss\r\n#temperature unit = C\r\n"
                "#number of enabled probes = 2\r\n";
        for (int i = 0; i < 120; ++i) {
            const double t = i < 30 ? 20.0 + 3.4 * i : i < 90 ? 121.5 : 40.0;
            text << t << ";" << t - 1.0 << "\r\n";
        }
    }
    ImportDataFile(path);
    WaitForResults(document);
    CVekfile* run = document->GetVekfile();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(GetFileNameFromPath(run->GetFilename()), CString("Flat 121.1"));
    // Its tab reads the whole title: the ".1" is no file's extension.
    EXPECT_EQ(document->RunCaptionOf(document->GetEntryCount() - 1), CString("Flat 121.1"));
    auto* f0 = dynamic_cast<CF0AnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(10, 0));
    ASSERT_NE(f0, nullptr);
    const auto grid = [&]() -> CAnalysisF0Grid* {
        if (SelectResultsPage(frame, document, 10) < 0)
            return nullptr;
        QApplication::processEvents();
        CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
        for (int p = 0; p < analyses->GetPageCount(); ++p)
            if (CAnalysisViewPage* page = analyses->GetPage(p); page != nullptr && page->isVisible())
                if (auto* found = page->findChild<CAnalysisF0Grid*>())
                    return found;
        return nullptr;
    };
    // The whole text of the grid's headings.
    const auto headings = [](CAnalysisF0Grid* shown) {
        CString all;
        for (ROWCOL row = 0; row <= 2; ++row)
            for (ROWCOL col = 0; col <= static_cast<ROWCOL>(shown->GetColCount()); ++col)
                all += shown->GetValueRowCol(row, col) + "|";
        return std::string(all.GetString());
    };
    CAnalysisF0Grid* shown = grid();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(headings(shown).find("no limit is set"), std::string::npos) << headings(shown);
    // The printed report says so as well.
    const std::string pdf = PrintToPdf("no limit");
    const std::string printed = PdfText(pdf);
    EXPECT_NE(printed.find("no limit is set"), std::string::npos) << kalvix::testing::NoPdfText(pdf) << printed;

    for (int i = 0; i < f0->GetAlarmParametersCount(); ++i)
        if (auto* rule = dynamic_cast<CAlarmParametersTime*>(f0->GetAlarmParameters(i));
            rule != nullptr && rule->GetAlarmId() == CF0AnalysisParameters::alarmValueBelow) {
            rule->SetLimit(CMilliseconds(600000));
            rule->SetEnabled(1);
        }
    document->RecalculateAnalysisOfType(10);
    WaitForResults(document);
    document->UpdateAllViews(kHintAnalysesChanged);
    QApplication::processEvents();
    shown = grid();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(headings(shown).find("no limit is set"), std::string::npos) << headings(shown);
    frame->hide();
    app.ExitInstance();
}

// The text of a PDF's pages (empty when pdftotext read none), and the colours of
// its first page's top right corner, where the pass/fail lamps are.
std::string PdfText(const std::string& pdf)
{
    const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    std::string squeezed;
    for (const char ch : text)
        if (ch != ' ' || squeezed.empty() || squeezed.back() != ' ')
            squeezed += ch;
    return squeezed;
}

struct SLampColours
{
    bool read = false;
    bool red = false;
    bool green = false;
};

SLampColours LampColours(const std::string& pdf, const std::string& folder)
{
    SLampColours lamps;
    const std::string stem = folder + "/lamps";
    if (std::system(("pdftoppm -r 40 -f 1 -l 1 -singlefile '" + pdf + "' '" + stem + "' 2>/dev/null").c_str()) != 0)
        return lamps;
    std::ifstream in(stem + ".ppm", std::ios::binary);
    std::string magic;
    int width = 0, height = 0, depth = 0;
    in >> magic >> width >> height >> depth;
    in.get();
    if (magic != "P6" || width <= 0 || height <= 0)
        return lamps;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    lamps.read = in.good();
    for (int y = 0; y < height / 15; ++y)
        for (int x = width * 4 / 5; x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            lamps.red = lamps.red || (p[0] > 180 && p[1] < 90 && p[2] < 90);
            lamps.green = lamps.green || (p[1] > 120 && p[0] < 90 && p[2] < 90);
        }
    return lamps;
}

// The retort cycle checked against its limits, printed as its F0 report with
// File > Print to PDF: the lethality set used with its reference
// temperature, z and D and the F0 limit; the cumulative F0 chart; the lamps
// lit red when a can falls short and green when every check is met; the
// alarms listing the failed F0 and the time held at the sterilising
// temperature, the time-at rule named with its level.
TEST_F(SampleRunsTest, TheRetortCyclesF0ReportShowsItsLimitsAndVerdict)
{
    SetFamily(kProductFood);
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    const struct
    {
        const char* what;
        double f0Minimum;      // minutes: probes hold 15.91, 14.51 and 13.24
        double holdMinimum;    // minutes at 118 °C or above
        bool fails;
    } cases[] = {
        {"short of both", 14.0, 60.0, true},
        {"every check met", 10.0, 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeApp app(folder.Folder());
        CMainFrame* frame = Start(app, "Sample Retort Run.vek", english);
        ASSERT_NE(frame, nullptr);
        CKalvixDoc* document = app.GetDocument();
        CVekfile* run = document->GetVekfile();
        ASSERT_NE(run, nullptr);
        auto* f0 = dynamic_cast<CF0AnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(10, 0));
        auto* timeAt =
            dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(3, 0));
        ASSERT_TRUE(f0 != nullptr && timeAt != nullptr);
        // "F0 below" and "Time above too short" ticked, as the recipe's
        // alarm pages set them, and the results calculated again.
        for (int i = 0; i < f0->GetAlarmParametersCount(); ++i)
            if (auto* rule = dynamic_cast<CAlarmParametersTime*>(f0->GetAlarmParameters(i));
                rule != nullptr && rule->GetAlarmId() == CF0AnalysisParameters::alarmValueBelow) {
                rule->SetLimit(CMilliseconds(static_cast<long long>(c.f0Minimum * 60000)));
                rule->SetEnabled(1);
            }
        ASSERT_EQ(timeAt->GetLevelCount(), 0);
        timeAt->AddLevel(118.0, 1, -1);
        timeAt->SetSelectedLevel(0);
        for (int i = 0; i < timeAt->GetAlarmParametersCount(); ++i)
            if (auto* rule = dynamic_cast<CAlarmParametersTime*>(timeAt->GetAlarmParameters(i));
                rule != nullptr && rule->GetAlarmId() == CTimeAtMeasurementAnalysisResults::alarmAboveTooShort) {
                rule->SetLimit(CMilliseconds(static_cast<long long>(c.holdMinimum * 60000)));
                rule->SetEnabled(1);
            }
        for (const int type : {10, 3}) {
            document->RecalculateAnalysisOfType(type);
            WaitForResults(document);
        }
        ASSERT_GE(SelectResultsPage(frame, document, 10), 0);
        app.GetGlobalOptions()->GetPrintOptions().SetReportType(8);
        const std::string name = std::string("retort ") + (c.fails ? "fails" : "passes");
        const std::string pdf = PrintToPdf(name);
        ASSERT_TRUE(std::ifstream(pdf).good()) << pdf;
        const std::string text = PdfText(pdf);
        EXPECT_FALSE(text.empty()) << kalvix::testing::NoPdfText(pdf);
        char limit[64];
        std::snprintf(limit, sizeof limit, "Minimum F0 %.2f min", c.f0Minimum);
        for (const char* expected : {"F0 parameters - F0 121.1", "Reference temperature 121.1 °C",
                                     "z value 10.0 °C", "D value ", "F0 (min)", "#1 (°C) 15.91"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        EXPECT_NE(text.find(limit), std::string::npos) << limit << "\n" << text;
        if (c.fails) {
            EXPECT_NE(text.find("(13.24 below 14.00)"), std::string::npos) << text;
            EXPECT_EQ(text.find("(14.51 below"), std::string::npos) << "a can that passes is not listed";
            EXPECT_NE(text.find("Time At Temperature (118.0°C) #1 #1: Time above the level (s) shorter than the limit"), std::string::npos) << text;
        } else {
            EXPECT_EQ(text.find("Alarms"), std::string::npos) << text;
        }
        const SLampColours lamps = LampColours(pdf, folder.Path(""));
        EXPECT_TRUE(lamps.read) << "no picture of page 1 of " << pdf
                                << " (pdftoppm: scripts/deps.sh installs poppler-utils)";
        EXPECT_EQ(lamps.red, c.fails);
        EXPECT_EQ(lamps.green, !c.fails);
        frame->hide();
        app.ExitInstance();
    }
}

// The retort cycle with a second lethality set, printed as its F0 report
// with File > Print to PDF: every set with its reference temperature, z and
// D as the screen heads it, the set the report prints marked as used, its
// values under the set's heading, and the running F0 chart (its F0 axis) in
// the graph's place at the top of page 1.
TEST_F(SampleRunsTest, TheRetortsF0ReportListsEverySetMarksTheOneUsedAndChartsTheRunningF0)
{
    SetFamily(kProductFood);
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, "Sample Retort Run.vek", english);
    ASSERT_NE(frame, nullptr);
    CKalvixDoc* document = app.GetDocument();
    CVekfile* run = document->GetVekfile();
    ASSERT_NE(run, nullptr);
    auto* f0 = dynamic_cast<CF0AnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(10, 0));
    ASSERT_NE(f0, nullptr);
    ASSERT_EQ(f0->GetLethalityParametersCount(), 1);
    f0->AddLethalityParameters(new CLethalityParameters(CDegreesC(63.0, kUnitCelsius), CDegreesC(5.5, kUnitCelsius),
                                                        CMilliseconds(12600), "Pasteurisation"));
    document->RecalculateAnalysisOfType(10);
    WaitForResults(document);
    ASSERT_GE(SelectResultsPage(frame, document, 10), 0);
    app.GetGlobalOptions()->GetPrintOptions().SetReportType(8);
    const std::string pdf = PrintToPdf("retort sets");
    ASSERT_TRUE(std::ifstream(pdf).good()) << pdf;
    const std::string text = PdfText(pdf);
    EXPECT_FALSE(text.empty()) << kalvix::testing::NoPdfText(pdf);
    // As the screen describes the sets: "(121.10, z 10.00, D ...)".
    const CUnitsFormatter& units = *app.GetUnitsFormatter();
    const std::string d = units.FormatTime(CMilliseconds(72000), false, true, 2);
    for (const std::string& expected :
         {"#1. F0 121.1 (121.10, z 10.00, D " + d, std::string("F0 121.1 (used in this report)"),
          std::string("Pasteurisation"), std::string("63.0"), std::string("#1 (°C) 15.91")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    EXPECT_EQ(text.find("Pasteurisation (used"), std::string::npos) << "the report prints the first set";
    EXPECT_EQ(text.find("#2. Pasteurisation"), std::string::npos) << "the values of the first set alone";
    // The top of page 1, where the graph stands: the F0 axis of the
    // running F0 chart, not the temperatures of the profile.
    const std::string top = CommandOutput("pdftotext -f 1 -l 1 -x 0 -y 0 -W 612 -H 330 '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(top.find("F0 (min)"), std::string::npos) << top;
    frame->hide();
    app.ExitInstance();
}

// The furnace sample opens as a survey whose windows are its dwells; the
// class file beside it offers its classes and the thermocouple correction
// covers the survey's probes and set points.
TEST_F(SampleRunsTest, TheFurnaceSurveySampleAndItsSetUpFiles)
{
    namespace trace = survey_plateau_trace;
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, kProductFurnace, "Sample Furnace Survey.vek");
    ASSERT_NE(frame, nullptr);
    CVekfile* run = app.GetDocument()->GetVekfile();
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->IsFurnaceSurveyRun());
    const auto* parameters = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
        run->GetRecipe()->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0));
    ASSERT_NE(parameters, nullptr);
    ASSERT_EQ(parameters->GetSetPointCount(), 3);
    const CAnalysis* analysis = run->FindAnalysis(CFurnaceSurveyAnalysisResults::kType, 2, 0);
    const auto* results =
        analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
    ASSERT_NE(results, nullptr);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const trace::SExpectedWindow& expected = trace::kWindows[static_cast<size_t>(j)];
        EXPECT_EQ(parameters->GetSetPoint(j)->GetStartTime().GetMilliseconds(), expected.startMs);
        EXPECT_EQ(parameters->GetSetPoint(j)->GetEndTime().GetMilliseconds(), expected.endMs);
        for (int row = 0; row < results->GetRowCount(); ++row) {
            const CFurnaceSurveyResult* result = results->GetSurveyResult(row, j);
            ASSERT_TRUE(result != nullptr && result->IsValid());
            EXPECT_GE(result->GetMinimum(), expected.lowest - 1e-9);
            EXPECT_LE(result->GetMaximum(), expected.highest + 1e-9);
        }
        EXPECT_FALSE(results->IsSetPointFailed(j, run));
    }

    // The zone averages page lists each probe's peak, taken from the furnace
    // recipe's own peak and time-at-level settings.
    const auto* furnace = dynamic_cast<const CFurnaceRecipe*>(run->GetRecipe());
    ASSERT_NE(furnace, nullptr);
    const auto* levels = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(furnace->GetTimeAtLevelParameters());
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetLevelCount(), 0);
    int zavSet = -1;
    CAnalysisCABMResultsSetGrid* zav = ShowZoneAverages(frame, run, zavSet);
    ASSERT_NE(zav, nullptr);
    ASSERT_EQ(zav->GetRowCount(), static_cast<ROWCOL>(trace::kProbes));
    const auto* peaks = dynamic_cast<const CMaximumMinimumAnalysisResults*>(
        run->GetResultsSet(zavSet)->FindAnalysis(2, 0)->GetResults());
    ASSERT_NE(peaks, nullptr);
    const CUnitsFormatter* units = app.GetUnitsFormatter();
    ASSERT_NE(units, nullptr);
    for (int row = 1; row <= zav->GetRowCount(); ++row) {
        ASSERT_NE(peaks->GetResult(static_cast<int>(row) - 1, 0), nullptr) << row;
        const double peak = peaks->GetResult(static_cast<int>(row) - 1, 0)->GetMaximum();
        EXPECT_GT(peak, trace::kSetPoints[2] - 10.0) << row;
        EXPECT_EQ(std::string(zav->GetValueRowCol(row, 1)), units->FormatTemperature(peak)) << row;
        // The survey sets no brazing level: no time at it.
        EXPECT_EQ(std::string(zav->GetValueRowCol(row, 2)), units->GetInvalidValueText()) << row;
    }
    frame->hide();
    app.ExitInstance();

    CFurnaceClassSpecification classes;
    ASSERT_TRUE(LoadFurnaceClassSpecification(&classes, SamplePath("Sample Furnace Classes.fcs").c_str(), 0));
    EXPECT_FALSE(classes.GetName().IsEmpty());
    ASSERT_EQ(classes.GetClassCount(), 6);
    // ±3 °C is class 1, ±6 °C class 3 (±8 °C); beyond ±28 °C there is none.
    EXPECT_EQ(classes.FindClass(-3.0, 3.0), 1);
    EXPECT_EQ(classes.FindClass(-6.0, 6.0), 3);
    EXPECT_EQ(classes.FindClass(-30.0, 30.0), 0);

    CMeasurementCorrection correction;
    ASSERT_TRUE(LoadMeasurementCorrection(&correction, SamplePath("Sample Thermocouple Correction.tcf").c_str(), 0));
    EXPECT_EQ(correction.m_nLoggerCorrection, 0) << "a thermocouple correction, not a logger's";
    EXPECT_TRUE(correction.CoversRange(400.0, 800.0));
    for (unsigned probe = 1; probe <= static_cast<unsigned>(trace::kProbes); ++probe) {
        int group = -1;
        EXPECT_TRUE(correction.FindCorrectionProbesForProbe(probe, group)) << probe;
    }
}

// A copy of the furnace sample in the folder with thermocouple #3 failed
// from 6,500 s (the logger's over-range reading from there on), made the
// days given after the sample; its path.
std::string WriteFailedProbeSurvey(const ScratchFolder& folder, const std::string& name = "failed probe survey.vek",
                                   double laterByDays = 0)
{
    constexpr int kFailedProbe = 2;      // #3
    constexpr int kFailedSample = 650;   // 6,500 s
    const std::string path = folder.Path(name);
    CVekfile failed;
    CString error;
    if (!LoadVekfile(&failed, SamplePath("Sample Furnace Survey.vek").c_str(), error, 0))
        return std::string();
    CProbeResult* probe = failed.GetProbeResult(kFailedProbe);
    for (int i = kFailedSample; i < probe->GetSampleCount(); ++i)
        probe->SetValueAt(i, kMeasurementRangeTop);
    if (laterByDays != 0)
        failed.SetStartDateTime(COleDateTime(static_cast<double>(failed.GetStartDateTime()) + laterByDays));
    return WriteSampleRun(&failed, path.c_str()) ? path : std::string();
}

// The furnace sample with thermocouple #3 failed from 6,500 s (the logger's
// over-range reading from there on), opened in the furnace installation: the
// zone averages page shows #3's peak from its readings before the failure,
// the results export writes that peak and never the over-range reading, the
// survey still names the failed probe, and the run keeps what the logger
// recorded.
TEST_F(SampleRunsTest, AFailedThermocouplesReadingsTakeNoPartInTheRunsAnalysesOrItsExport)
{
    namespace trace = survey_plateau_trace;
    constexpr int kFailedProbe = 2;      // #3
    constexpr int kFailedSample = 650;   // 6,500 s
    const std::string path = WriteFailedProbeSurvey(folder);
    ASSERT_FALSE(path.empty());
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, kProductFurnace, path);   // an absolute path stays as it is
    ASSERT_NE(frame, nullptr);
    CKalvixDoc* document = app.GetDocument();
    CVekfile* run = document->GetVekfile();
    ASSERT_NE(run, nullptr);
    double before = -1e9;
    for (int i = 0; i < kFailedSample; ++i)
        before = std::max(before, run->GetProbeResult(kFailedProbe)->GetValue(static_cast<unsigned>(i)));
    EXPECT_EQ(run->GetProbeResult(kFailedProbe)->GetValue(kFailedSample), kMeasurementRangeTop)
        << "the run keeps the logger's readings";
    int zavSet = -1;
    CAnalysisCABMResultsSetGrid* zav = ShowZoneAverages(frame, run, zavSet);
    ASSERT_NE(zav, nullptr);
    const CUnitsFormatter& units = *app.GetUnitsFormatter();
    const std::string top = units.FormatTemperature(kMeasurementRangeTop);
    EXPECT_EQ(std::string(zav->GetValueRowCol(kFailedProbe + 1, 1)), units.FormatTemperature(before));
    for (int row = 1; row <= static_cast<int>(zav->GetRowCount()); ++row)
        for (int col = 1; col <= static_cast<int>(zav->GetColCount()); ++col)
            EXPECT_EQ(std::string(zav->GetValueRowCol(row, col)).find(top), std::string::npos) << row << "," << col;
    const CAnalysis* survey = run->FindAnalysis(CFurnaceSurveyAnalysisResults::kType, 2, 0);
    const auto* results =
        survey != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(survey->GetResults()) : nullptr;
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->GetFailedProbes(2), std::vector<int>{kFailedProbe + 1}) << "the survey still names #3";

    const std::string base = folder.Path("failed probe results");
    ExportResults(base, {.kind = CResultsExportDlg::IDC_ANALYSIS_RESULTS});
    std::ifstream csv(base + ".csv");
    ASSERT_TRUE(csv.good()) << base << ".csv";
    const std::string exported((std::istreambuf_iterator<char>(csv)), std::istreambuf_iterator<char>());
    EXPECT_EQ(exported.find(top), std::string::npos) << exported;
    EXPECT_NE(exported.find(units.FormatTemperature(before)), std::string::npos) << exported;
    EXPECT_EQ(run->GetProbeResult(kFailedProbe)->GetValue(kFailedSample), kMeasurementRangeTop);
    frame->hide();
    app.ExitInstance();
}

// The results grid of the survey tab the analysis view shows now, the tab
// brought forward. Choosing a set point builds the pages again: each look
// finds them afresh.
CGXGrid* ShownSurveyGrid(CMainFrame* frame, CAnalysisFurnaceSurveyPage** page = nullptr)
{
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    for (int i = 0; i < analyses->GetPageCount(); ++i)
        if (auto* survey = qobject_cast<CAnalysisFurnaceSurveyPage*>(analyses->GetPage(i))) {
            if (analyses->GetSelectedTab() != i)
                analyses->ShowPage(i, 0);
            if (page != nullptr)
                *page = survey;
            for (auto* grid : survey->findChildren<CAnalysisFurnaceSurveyGrid*>())
                if (grid->GetRowCount() >= CAnalysisFurnaceSurveyGrid::kVerdictRow)
                    return grid;
            return nullptr;
        }
    return nullptr;
}

// The failed-probe survey's tab in a main window of the size an engineer's
// screen gives it and in a narrow one: the verdict of the 600 °C set point,
// which probe 3's failure fails ("a probe out of tolerance; probe 3 failed
// at ..."), chosen from the tab's set points, is read whole, and so are the
// furnace classes: each cell ends inside the grid's visible width and its
// row is as high as the lines its text needs in that cell.
TEST_F(SampleRunsTest, TheSurveyTabsVerdictIsReadWhole)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    const std::string path = WriteFailedProbeSurvey(folder);
    ASSERT_FALSE(path.empty());
    for (const int width : {1200, 800, 600}) {
        SCOPED_TRACE(width);
        FakeApp app(folder.Folder());
        CMainFrame* frame = Start(app, kProductFurnace, path, english);
        ASSERT_NE(frame, nullptr);
        frame->resize(width, 700);
        // The results are worked out beside the window: the tab and its grid
        // come when they are delivered, later on a slow machine.
        WaitForResults(app.GetDocument());
        CAnalysisFurnaceSurveyPage* survey = nullptr;
        kalvix::ui::test::ProcessEventsUntil([&] { return ShownSurveyGrid(frame, &survey) != nullptr; }, 60000);
        ASSERT_NE(survey, nullptr);
        QComboBox* points = survey->GetSetPointSelector();
        ASSERT_NE(points, nullptr);
        ASSERT_GE(points->count(), 2);
        points->setCurrentIndex(1);
        emit points->activated(1);
        CGXGrid* grid = nullptr;
        kalvix::ui::test::ProcessEventsUntil(
            [&] {
                grid = ShownSurveyGrid(frame);
                return grid != nullptr && grid->GetValueRowCol(CAnalysisFurnaceSurveyGrid::kVerdictRow, 1).str().find(
                                              "probe 3 failed at") != std::string::npos;
            },
            60000);
        ASSERT_NE(grid, nullptr);
        const std::string verdict = grid->GetValueRowCol(CAnalysisFurnaceSurveyGrid::kVerdictRow, 1).str();
        ASSERT_NE(verdict.find("probe 3 failed at"), std::string::npos) << verdict;
        // The furnace classes above, spanning the probes too, the same way.
        for (const int row : {1, CAnalysisFurnaceSurveyGrid::kVerdictRow}) {
            if (grid->IsRowHidden(static_cast<ROWCOL>(row)))
                continue;
            const std::string text = grid->GetValueRowCol(row, 1).str();
            SCOPED_TRACE(text);
            CGXRange covered;
            ASSERT_TRUE(grid->GetCoveredCellsRowCol(row, 1, covered));
            int room = 0;
            for (ROWCOL c = covered.left; c <= covered.right; ++c)
                room += grid->GetColWidth(c);
            EXPECT_LE(grid->GetColWidth(0) + room, grid->GetGridRect().Width()) << "the cell ends where it is seen";
            const int textWidth = CalcGridCellTextWidth(grid, row, 1, TRUE);
            const QFontMetrics metrics(grid->font());
            const int lines = (textWidth + room - 9) / (room - 8);
            EXPECT_GE(grid->GetRowHeight(row), lines * metrics.lineSpacing()) << textWidth << " px in " << room;
            EXPECT_TRUE(grid->LookupStyleRowCol(row, 1).GetWrapText());
        }
        frame->hide();
        app.ExitInstance();
    }
}

} // namespace sample_runs_test

namespace sample_runs_test {

// Two copies of the reflow sample opened over it and printed with File >
// Print to PDF: the graph key on page 1 names each overlay's probes whole,
// none cut to "(Ove...".
TEST_F(SampleRunsTest, ThePrintedKeyNamesEachOverlaysProbesWhole)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, kProductReflow, "Sample Reflow Run.vek", english);
    ASSERT_NE(frame, nullptr);
    OpenOverlays(app.GetDocument(), "Sample Reflow Run.vek", {"key A.vek", "key B.vek"});
    ASSERT_EQ(app.GetDocument()->GetVekfile(0, 0)->GetOverlayCount(), 2);
    const std::string pdf = PrintToPdf("key");
    ASSERT_TRUE(std::ifstream(pdf).good()) << pdf;
    const std::string text = CommandOutput("pdftotext -f 1 -l 1 '" + pdf + "' - 2>/dev/null");
    frame->hide();
    app.ExitInstance();
    ASSERT_FALSE(text.empty()) << kalvix::testing::NoPdfText(pdf);
    EXPECT_EQ(text.find("(Ove..."), std::string::npos) << text;
    for (const char* row : {"(Overlay 1) #1", "(Overlay 1) #6", "(Overlay 2) #6"})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
}

} // namespace sample_runs_test

namespace sample_runs_test {

// Tools > Change Industry, the industry chosen in the list by its name:
// the program folder's Installation.ini names the new family (its other
// settings kept); "Yes" to starting again ends the program and asks for a
// start on the new family's sample, and that start shows the sample in the
// new family's menus with its recipe. "No" keeps the program running on the
// written choice; an installed program writes nothing into its folder and
// tells the user what to do instead.
TEST_F(SampleRunsTest, ChangingTheIndustryWritesTheProfileAndStartsAgainOnItsSample)
{
    namespace fs = std::filesystem;
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    const struct
    {
        int from;
        int to;
        const char* name;
        bool installed;
        int answer;
        std::function<bool(const CRecipe*)> isIndustrys;
    } cases[] = {
        {kProductOven, kProductFood, "Kalvix Food", false, IDYES,
         [](const CRecipe* r) { return dynamic_cast<const CFoodRecipe*>(r); }},
        {kProductFood, kProductFurnace, "Kalvix Furnace", false, IDYES,
         [](const CRecipe* r) { return dynamic_cast<const CFurnaceRecipe*>(r); }},
        {kProductFurnace, kProductReflow, "Kalvix Reflow", false, IDYES,
         [](const CRecipe* r) { return dynamic_cast<const CReflowRecipe*>(r); }},
        {kProductSolar, kProductKiln, "Kalvix Kiln", false, IDNO, nullptr},
        {kProductKiln, kProductOven, "Kalvix Oven", true, IDYES, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetFamily(c.from);
        {
            std::ofstream profile(folder.Path("Installation.ini"), std::ios::app);
            profile << "Language=en\nStartupMenu=1\n";
        }
        const std::string profileBefore = [&] {
            std::ifstream in(folder.Path("Installation.ini"));
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }();
        const std::string marker = folder.Path(kalvix::win::kBuildMarkerFile);
        if (c.installed)
            fs::remove(marker);
        fs::create_directories(folder.Path("Samples"));
        const std::string sample = folder.Path(std::string("Samples/") + FamilySampleRunName(c.to));
        fs::copy_file(SamplePath(FamilySampleRunName(c.to)), sample, fs::copy_options::overwrite_existing);
        messages.clear();
        answers = {c.answer};
        {
            FakeApp app(folder.Folder());
            app.englishPack = &english.english;
            ASSERT_TRUE(app.InitInstance({}));
            CMainFrame* frame = app.GetMainFrame();
            frame->show();
            QApplication::processEvents();
            // The family's own Tools menu offers the command.
            bool inMenu = false;
            for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>()) {
                CCommandRouter::Instance().UpdateMenu(menu);
                for (QAction* action : menu->actions())
                    inMenu = inMenu || (action->data().toUInt() == ID_CHANGE_INDUSTRY && action->isEnabled());
            }
            EXPECT_TRUE(inMenu);
            QStringList listed;
            kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& shown) {
                auto* list = shown.findChild<QComboBox*>();
                if (list == nullptr)
                    return static_cast<int>(QDialog::Rejected);
                for (int i = 0; i < list->count(); ++i)
                    listed << list->itemText(i);
                list->setCurrentIndex(list->findText(QString::fromUtf8(c.name)));
                static_cast<CDialog&>(shown).OnOK();
                return shown.result();
            });
            QAction* command = CCommandRouter::Instance().Action(ID_CHANGE_INDUSTRY);
            ASSERT_NE(command, nullptr);
            command->trigger();
            QApplication::processEvents();
            EXPECT_EQ(listed, (QStringList{"Kalvix Oven", "Kalvix Reflow", "Kalvix Kiln", "Kalvix Furnace",
                                           "Kalvix Food", "Kalvix Ambrel Line", "Kalvix Solar"}));
            ASSERT_EQ(messages.size(), 1u);
            const SInstallationProfile written = SInstallationProfile::Read(folder.Path("Installation.ini"));
            if (c.installed) {
                std::ifstream in(folder.Path("Installation.ini"));
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                          profileBefore);
                EXPECT_NE(messages[0].find("Installation.ini"), std::string::npos) << messages[0];
                EXPECT_NE(messages[0].find("ProductFamily=" + std::to_string(c.to)), std::string::npos)
                    << messages[0];
                EXPECT_FALSE(app.IsRestartRequested());
            } else {
                EXPECT_EQ(written.productFamily, c.to);
                EXPECT_EQ(written.startupMenu, kStartupMenuFamily);
                CIniFile ini(folder.Path("Installation.ini"));
                std::string language;
                EXPECT_TRUE(ini.ReadString("INSTALLATION", "Language", language));
                EXPECT_EQ(language, "en");
                EXPECT_NE(messages[0].find("starts again"), std::string::npos) << messages[0];
                EXPECT_EQ(app.IsRestartRequested(), c.answer == IDYES);
                EXPECT_EQ(frame->isVisible(), c.answer != IDYES);
            }
            if (app.IsRestartRequested()) {
                EXPECT_EQ(app.GetRestartArguments(), std::vector<std::string>{sample});
            }
            frame->hide();
            app.ExitInstance();
        }
        if (c.installed)
            std::ofstream(marker) << "build\n";
        if (!c.isIndustrys)
            continue;
        // The start that follows.
        FakeApp again(folder.Folder());
        ASSERT_TRUE(again.InitInstance({CString(sample.c_str())}));
        const CVekfile* run = again.GetDocument()->GetVekfile();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(again.GetDocument()->GetEntry(0)->GetPath(), CString(sample.c_str()));
        EXPECT_EQ(again.GetProfile().productFamily, c.to);
        EXPECT_TRUE(c.isIndustrys(run->GetRecipe()));
        WaitForResults(again.GetDocument());
        again.ExitInstance();
    }
}

// The run of a radio session that lost a packet (no reading at one time in
// every probe), a probe labelled and one without a label, readings that the
// user's one decimal would round: File > Export > Results..., the raw
// measurements as CSV and as text, with the header and without, then File >
// Import > Data File... on each file. The lost readings are empty fields
// (never a number) that a script reads as missing; the imported run has the
// same probes under the same numbers and labels, every reading as it was
// (the time of each maximum where it was), and no reading where the packet
// was lost.
TEST_F(SampleRunsTest, RawExportsImportBackAsTheyWereWithTheLostPacketEmpty)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    const auto [frame, document, run] = StartOvenSample(app, english);
    ASSERT_NE(run, nullptr);
    const int probes = run->GetProbeCount();
    ASSERT_GE(probes, 3);
    constexpr int kLost = 10;
    for (int p = 0; p < probes; ++p) {
        CProbeResult* probe = run->GetProbeResult(p);
        ASSERT_GT(probe->GetSampleCount(), 40);
        probe->SetLabel(CString(p == 0 ? "Board A" : ""));
        for (CMeasurements* values : {probe->GetRawMeasurements(), probe->GetEditedMeasurements()})
            if (values != nullptr) {
                values->SetValue(kLost, kUnsetNoValueAtTime);
                // Two readings a hundredth apart: one decimal would make
                // them equal and move the time of the maximum.
                values->SetValue(20, 400.04 + p);
                values->SetValue(30, 400.05 + p);
            }
        probe->InvalidateCache();
    }
    struct SSample
    {
        long long time;
        double value;
    };
    // Each probe's readings and their times from its first sample.
    auto samples = [](const CProbeResult& probe) {
        std::vector<SSample> all;
        CMilliseconds first;
        probe.CalculateSampleTime(0, first);
        for (int i = 0; i < probe.GetSampleCount(); ++i) {
            CMilliseconds time;
            probe.CalculateSampleTime(i, time);
            const double value = probe.GetValue(static_cast<unsigned>(i));
            if (IsValidFiniteValue(value))
                all.push_back({time.GetMilliseconds() - first.GetMilliseconds(), value});
        }
        return all;
    };
    CMilliseconds firstTime, lostTime;
    run->GetProbeResult(0)->CalculateSampleTime(0, firstTime);
    run->GetProbeResult(0)->CalculateSampleTime(kLost, lostTime);
    const long long lostAfter = lostTime.GetMilliseconds() - firstTime.GetMilliseconds();

    const struct
    {
        const char* name;
        bool csv;
        bool header;
    } cases[] = {{"csv header", true, true}, {"csv plain", true, false}, {"text header", false, true},
                 {"text plain", false, false}};
    // The raw measurements are written as View Data shows them: here with
    // each probe's label and number and no distance column.
    CViewDataAnalysisParameters* viewData = document->GetViewDataParameters();
    ASSERT_NE(viewData, nullptr);
    viewData->SetHeaderStyle(2);
    viewData->SetShowPositionColumn(0);
    // The four exports of the run, then each imported.
    for (const auto& c : cases)
        ExportResults(folder.Path(std::string("raw ") + c.name),
                      {.kind = CResultsExportDlg::IDC_RAW, .csv = c.csv, .rawHeader = c.header});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path(std::string("raw ") + c.name + (c.csv ? ".csv" : ".txt"));
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        std::stringstream whole;
        whole << in.rdbuf();
        const std::string text = whole.str();
        EXPECT_EQ(text.find(",899999999999"), std::string::npos)
            << "a lost reading written as a number";
        EXPECT_NE(text.find("400.04"), std::string::npos) << "the reading to its hundredth";

        // A script reads the CSV: the row of the lost packet holds its time
        // and no reading.
        if (c.csv) {
            const std::string read = CommandOutput(
                std::string(KALVIX_SYSTEM_PYTHON) + " -c \"import sys, pandas; d = pandas.read_csv(sys.argv[1], "
                "comment='#'); probes = d.columns[1:]; gaps = d[d[probes].isna().all(axis=1)]; "
                "print(len(gaps), len(d), d[probes].max().max())\" '" + path + "' 2>&1");
            if (read.find("No module named") == std::string::npos) {
                std::istringstream numbers(read);
                int gaps = 0, rows = 0;
                double highest = 0.0;
                numbers >> gaps >> rows >> highest;
                EXPECT_EQ(gaps, 1) << read;
                EXPECT_EQ(rows, run->GetProbeResult(0)->GetSampleCount()) << read;
                EXPECT_LT(highest, 1000.0) << read;
            }
        }

        const int entries = document->GetEntryCount();
        ImportDataFile(path);
        ASSERT_EQ(document->GetEntryCount(), entries + 1) << "the export was not imported";
        WaitForResults(document);
        const CVekfile* imported = document->GetVekfile();
        ASSERT_NE(imported, nullptr);
        ASSERT_NE(imported, run);
        // Named as the header names the run, else as the file is named.
        EXPECT_EQ(GetFileNameFromPath(imported->GetFilename()),
                  CString(c.header ? "Sample Oven Run" : ("raw " + std::string(c.name)).c_str()));
        ASSERT_EQ(imported->GetProbeCount(), probes);
        for (int p = 0; p < probes; ++p) {
            SCOPED_TRACE(p);
            const CProbeResult* original = run->GetProbeResult(p);
            const CProbeResult* back = imported->GetProbeResult(p);
            EXPECT_EQ(back->GetProbeNumber(), original->GetProbeNumber());
            EXPECT_EQ(back->GetLabel(), original->GetLabel());
            const std::vector<SSample> was = samples(*original), is = samples(*back);
            ASSERT_EQ(is.size(), was.size()) << "the lost reading stays lost, the others come back";
            for (std::size_t i = 0; i < was.size(); ++i) {
                ASSERT_EQ(is[i].time, was[i].time) << i;
                ASSERT_EQ(is[i].value, was[i].value) << i;
            }
            EXPECT_TRUE(std::none_of(is.begin(), is.end(), [&](const SSample& s) { return s.time == lostAfter; }))
                << "a reading where the packet was lost";
        }
    }
    frame->hide();
    app.ExitInstance();
}

// The raw measurements of a run with an overlay exported with the header
// and without it, the session switched to the other unit (View > Temperature
// Unit), then File > Import > Data File... on each: every reading comes back
// as it was (300 °C under "#1 (°C)" stays 300 °C in a °F session, never 300
// °F), each column in the unit its title or the header names; the run's
// probes keep their numbers, the overlay's are named by their number in
// their run, and the run keeps its process.
TEST_F(SampleRunsTest, AnExportImportedInAFahrenheitSessionKeepsItsUnitsAndNames)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, kProductOven, "Sample Oven Run.vek", english);
    ASSERT_NE(frame, nullptr);
    CKalvixDoc* document = app.GetDocument();
    OpenOverlays(document, "Sample Oven Run.vek", {"Second.vek"});
    CVekfile* run = document->GetVekfile();
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(document->GetEntryCount(), 1);
    ASSERT_EQ(run->GetOverlayCount(), 1);
    const int probes = run->GetProbeCount();
    ASSERT_NE(run->GetProcessFile(), nullptr);
    run->GetProcessFile()->SetProcessName(CString("Line 3 reflow"));
    CViewDataAnalysisParameters* viewData = document->GetViewDataParameters();
    ASSERT_NE(viewData, nullptr);
    viewData->SetHeaderStyle(3);   // "#1 (°C)"
    viewData->SetShowPositionColumn(0);
    // The session's unit switched with View > Temperature Unit.
    const auto setUnit = [&app](int unit) {
        if (app.GetUnitsFormatter()->GetTemperatureUnit() != unit)
            CCommandRouter::Instance().Action(ID_TOGGLE_TEMPERATURE_UNIT)->trigger();
        QApplication::processEvents();
        return app.GetUnitsFormatter()->GetTemperatureUnit() == unit;
    };
    const struct
    {
        const char* name;
        bool header;
        int exportUnit;   // the session's unit when exporting; imported in the other
    } cases[] = {{"celsius plain", false, 0}, {"celsius header", true, 0}, {"fahrenheit plain", false, 1},
                 {"fahrenheit header", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool header = c.header;
        const std::string base = folder.Path(c.name);
        ASSERT_TRUE(setUnit(c.exportUnit));
        ExportResults(base, {.kind = CResultsExportDlg::IDC_RAW, .csv = true, .rawHeader = header});
        const std::string path = base + ".csv";
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        ASSERT_TRUE(setUnit(1 - c.exportUnit));
        const int entries = document->GetEntryCount();
        ImportDataFile(path);
        ASSERT_EQ(document->GetEntryCount(), entries + 1) << "the export was not imported";
        WaitForResults(document);
        const CVekfile* imported = document->GetVekfile();
        ASSERT_NE(imported, nullptr);
        ASSERT_NE(imported, run);
        ASSERT_EQ(imported->GetProbeCount(), 2 * probes);
        if (header) {
            ASSERT_NE(imported->GetProcessFile(), nullptr);
            EXPECT_EQ(imported->GetProcessFile()->GetProcessName(), CString("Line 3 reflow"));
        }
        for (int g = 0; g < 2 * probes; ++g) {
            SCOPED_TRACE(g);
            const CProbeResult* original = run->GetProbeResultGlobal(g, true);
            const CProbeResult* back = imported->GetProbeResult(g);
            ASSERT_NE(original, nullptr);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetProbeNumber(), g + 1);
            if (g >= probes && original->GetLabel().IsEmpty()) {
                EXPECT_EQ(back->GetLabel(), CString(("#" + std::to_string(original->GetProbeNumber()) + " (run 1)").c_str()));
            }
            double highest = -1e9, highestBack = -1e9;
            for (int i = 0; i < original->GetSampleCount(); ++i)
                if (const double v = original->GetValue(static_cast<unsigned>(i)); IsValidFiniteValue(v))
                    highest = std::max(highest, v);
            for (int i = 0; i < back->GetSampleCount(); ++i)
                if (const double v = back->GetValue(static_cast<unsigned>(i)); IsValidFiniteValue(v))
                    highestBack = std::max(highestBack, v);
            EXPECT_NEAR(highestBack, highest, 0.01) << "the maximum in °C";
        }
        // Back to the run for the next export.
        document->SetCurrentEntry(0);
        QApplication::processEvents();
        ASSERT_EQ(document->GetVekfile(), run);
    }
    frame->hide();
    app.ExitInstance();
}

// Edit > Copy of the raw measurements, with the header and without it, then
// File > Import > From the Clipboard: the wizard reads what Copy put there
// as File > Import > Data File... reads the file (one reader for the same
// text), proposes its interval and names, and the new run holds every
// reading of the run.
TEST_F(SampleRunsTest, WhatEditCopyPutsOnTheClipboardImportsBack)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    const auto [frame, document, run] = StartOvenSample(app, english);
    ASSERT_NE(run, nullptr);
    const int probes = run->GetProbeCount();
    run->GetProbeResult(0)->SetLabel(CString("Board A"));
    CViewDataAnalysisParameters* viewData = document->GetViewDataParameters();
    ASSERT_NE(viewData, nullptr);
    viewData->SetHeaderStyle(5);   // "Board A (#1) - °C"
    viewData->SetShowPositionColumn(0);
    const long long interval = run->GetProbeResult(0)->GetSegmentInterval(0).GetMilliseconds();
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "with the header" : "without the header");
        ASSERT_EQ(document->GetVekfile(), run);
        QApplication::clipboard()->clear();
        {
            kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& shown) {
                auto* dialog = qobject_cast<CResultsExportDlg*>(&shown);
                if (dialog == nullptr)
                    return static_cast<int>(QDialog::Rejected);
                dialog->GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_RAW)->setChecked(true);
                dialog->GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_CSV)->setChecked(true);
                dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_HEADER)->setChecked(header);
                dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->setChecked(false);
                dialog->UpdateControls();
                dialog->OnOK();
                return dialog->result();
            });
            CCommandRouter::Instance().Action(ID_EDIT_COPY)->trigger();
            QApplication::processEvents();
        }
        ASSERT_FALSE(QApplication::clipboard()->text().isEmpty()) << "Copy put nothing on the clipboard";
        const int entries = document->GetEntryCount();
        std::string refused;
        {
            kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& shown) {
                auto* wizard = qobject_cast<CImportFromClipBoardWz*>(&shown);
                if (wizard == nullptr)
                    return static_cast<int>(QDialog::Rejected);
                wizard->EnsureInitialised();
                wizard->show();
                QApplication::processEvents();
                wizard->OnNext();
                CImportFromClipBoardPasteWz* paste = wizard->GetPastePage();
                paste->Paste();
                if (!paste->IsPageComplete(TRUE)) {
                    refused = paste->GetStatusText().str();
                    return static_cast<int>(QDialog::Rejected);
                }
                EXPECT_EQ(wizard->GetProbeCount(), probes);
                wizard->OnNext();
                CImportFromClipBoardVekfileInfoWz* info = wizard->GetInfoPage();
                std::int64_t proposed = 0;
                EXPECT_TRUE(app.GetUnitsFormatter()->ParseTimeText(
                    kalvix::ui::ToStdString1252(info->GetIntervalEdit()->text()), proposed, true,
                    app.GetUnitsFormatter()->GetTimeFormat(false, 0)));
                EXPECT_EQ(proposed, interval) << "the interval the table gives: " << info->GetIntervalEdit()->text().toStdString();
                wizard->OnNext();
                if (wizard->GetShownPage() != wizard->GetLastPage())
                    return static_cast<int>(QDialog::Rejected);
                wizard->GetLastPage()->GetDlgItemAs<QRadioButton>(CImportFromClipBoardCreateOrMergeWz::IDC_CREATE)
                    ->setChecked(true);
                wizard->OnFinish();
                return wizard->result();
            });
            CCommandRouter::Instance().Action(ID_IMPORT_MEASUREMENTS)->trigger();
            QApplication::processEvents();
        }
        ASSERT_TRUE(refused.empty()) << "the wizard refused Copy's text: " << refused;
        ASSERT_EQ(document->GetEntryCount(), entries + 1) << "no run was made";
        WaitForResults(document);
        const CVekfile* pasted = document->GetVekfile();
        ASSERT_NE(pasted, run);
        ASSERT_EQ(pasted->GetProbeCount(), probes);
        EXPECT_EQ(pasted->GetProbeResult(0)->GetLabel(), CString("Board A"));
        for (int p = 0; p < probes; ++p) {
            SCOPED_TRACE(p);
            const CProbeResult* original = run->GetProbeResult(p);
            const CProbeResult* back = pasted->GetProbeResult(p);
            ASSERT_EQ(back->GetSampleCount(), original->GetSampleCount());
            EXPECT_EQ(back->GetSegmentInterval(0).GetMilliseconds(), interval);
            for (int i = 0; i < original->GetSampleCount(); ++i)
                ASSERT_NEAR(back->GetValue(static_cast<unsigned>(i)), original->GetValue(static_cast<unsigned>(i)), 0.051)
                    << "sample " << i;
        }
        document->SetCurrentEntry(0);
        QApplication::processEvents();
    }
    frame->hide();
    app.ExitInstance();
}

// Edit > Edit Run Points... in each unit (View > Temperature Unit): a
// reading typed is in the unit shown, the offset added is a difference in
// it (10 °F moves 71.6 °F to 81.6 °F, 5.56 °C), and the grid shows the new
// readings in the unit shown.
TEST_F(SampleRunsTest, AReadingAndAnOffsetTypedInEditRunPointsAreInTheUnitShown)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    const auto [frame, document, run] = StartOvenSample(app, english);
    ASSERT_NE(run, nullptr);
    auto reading = [&](int probe, int sample) { return run->GetProbeResult(probe)->GetMeasurements()->GetValue(sample); };
    const struct
    {
        const char* name;
        int unit;
        const char* typed;     // into the first cell
        double typedCelsius;
        const char* offset;
        double offsetCelsius;
    } cases[] = {
        {"celsius", 0, "300", 300.0, "10", 10.0},
        {"fahrenheit", 1, "572", 300.0, "10", 50.0 / 9.0},
        {"fahrenheit, a negative offset", 1, "212", 100.0, "-18", -10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (app.GetUnitsFormatter()->GetTemperatureUnit() != c.unit)
            CCommandRouter::Instance().Action(ID_TOGGLE_TEMPERATURE_UNIT)->trigger();
        QApplication::processEvents();
        ASSERT_EQ(app.GetUnitsFormatter()->GetTemperatureUnit(), c.unit);
        const double untouched = reading(1, 5);
        EditRunPoints(document, [&](CEditVekfilePointsDlg& dialog) {
            dialog.GetGrid()->SetValueRange(CGXRange(1, 1), CString(c.typed));
        });
        EXPECT_NEAR(reading(0, 0), c.typedCelsius, 1e-9) << "the reading typed";
        std::string shown;
        EditRunPoints(document, [&](CEditVekfilePointsDlg& dialog) {
            dialog.GetOffsetEdit()->setText(c.offset);
            dialog.OnAddOffset();
            shown = dialog.GetGrid()->GetValueRowCol(1, 1).str();
        });
        EXPECT_NEAR(reading(0, 0), c.typedCelsius + c.offsetCelsius, 1e-9) << "the offset added";
        EXPECT_NEAR(reading(1, 5), untouched + c.offsetCelsius, 1e-9);
        EXPECT_EQ(shown, app.GetUnitsFormatter()->FormatDegreesC(c.typedCelsius + c.offsetCelsius))
            << "the grid in the unit shown";
    }
    frame->hide();
    app.ExitInstance();
}

// File > Save As and Extract Zoomed Part propose the user's own folder,
// never the program's (its samples): the documents folder at first, then
// the folder last saved into. The recent files and that folder are kept in
// the user's configuration folder, not in the options file beside the
// program, and the next start proposes that folder again.
TEST_F(SampleRunsTest, SaveAsAndExtractProposeTheUsersFolderKeptInTheUsersSettings)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    namespace fs = std::filesystem;
    const fs::path mine = fs::temp_directory_path() / ("kalvix-user-runs-" + std::to_string(::getpid()));
    fs::remove_all(mine);
    fs::create_directories(mine);
    const std::string program = folder.Folder();
    const std::string state = CGlobalOptions::UserStatePathFor(program, kalvix::win::UserConfigFolder());
    fs::remove(state);
    std::vector<std::string> proposed;
    auto saveAs = [&](const std::string& path) {
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&](const kalvix::ui::SFileChooserRequest& request, std::vector<CString>& paths, int&) {
                proposed.push_back(request.initialFolder.str());
                paths.push_back(path.c_str());
                return true;
            });
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_FILE_SAVE_AS)->trigger();
        QApplication::processEvents();
    };
    auto extractFolder = [&] {
        std::string shown;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& dialog) {
            if (auto* extract = qobject_cast<CVekfileExtractDlg*>(&dialog))
                shown = extract->GetFolder().str();
            return static_cast<int>(QDialog::Rejected);
        });
        CCommandRouter::Instance().UpdateActions();
        CCommandRouter::Instance().Action(ID_EXTRACT_RUN)->trigger();
        QApplication::processEvents();
        while (shown.size() > 1 && shown.back() == '/')
            shown.pop_back();
        return shown;
    };
    const auto inProgram = [&program](const std::string& path) { return path.rfind(program, 0) == 0; };
    {
        FakeApp app(folder.Folder());
        app.keepOptions = true;   // the options saved at the end, as the program does
        CMainFrame* frame = Start(app, kProductOven, "Sample Oven Run.vek", english);
        ASSERT_NE(frame, nullptr);
        // The run-file folder a build's settings name: its samples.
        fs::create_directories(folder.Path("Samples"));
        app.GetGlobalOptions()->SetVekfileDir(CString(folder.Path("Samples").c_str()));
        app.GetGlobalOptions()->SetLastVekfileDir(CString(folder.Path("Samples").c_str()));
        const std::string first = extractFolder();
        EXPECT_FALSE(first.empty());
        EXPECT_FALSE(inProgram(first)) << first;
        saveAs((mine / "first.vek").string());
        ASSERT_TRUE(fs::exists(mine / "first.vek"));
        ASSERT_EQ(proposed.size(), 1u);
        EXPECT_FALSE(inProgram(proposed[0])) << proposed[0];
        EXPECT_EQ(proposed[0], UserFilesFallbackFolder(app.GetGlobalOptions()).str()) << "the documents folder";
        saveAs((mine / "second.vek").string());
        ASSERT_EQ(proposed.size(), 2u);
        EXPECT_EQ(fs::path(proposed[1]), mine) << "the folder last saved into";
        EXPECT_EQ(fs::path(extractFolder()), mine);
        // Another run opened from the program's samples right after: its
        // Save As proposes the folder last saved into as well.
        const fs::path other = fs::path(folder.Path("Samples")) / "Sample Reflow Run.vek";
        fs::copy_file(SamplePath("Sample Reflow Run.vek"), other, fs::copy_options::overwrite_existing);
        ASSERT_EQ(app.GetDocument()->OpenVekfile(CString(other.string().c_str())), 1);
        WaitForResults(app.GetDocument());
        saveAs((mine / "third.vek").string());
        ASSERT_EQ(proposed.size(), 3u);
        EXPECT_EQ(fs::path(proposed[2]), mine) << "not the samples the run came from";
        ASSERT_TRUE(fs::exists(mine / "third.vek"));
        EXPECT_FALSE(app.GetGlobalOptions()->GetRecentFilePaths().empty()) << "the saved run is a recent file";
        EXPECT_EQ(app.GetGlobalOptions()->GetUserStatePath(), state);
        frame->hide();
        app.ExitInstance();
    }
    // Kept in the user's configuration folder, not beside the program.
    ASSERT_TRUE(fs::exists(state)) << state;
    EXPECT_EQ(state.rfind(kalvix::win::UserConfigFolder(), 0), 0u);
    std::string recent, last;
    EXPECT_EQ(CIniFile(state).ReadString("MRU", "1", recent), 1);
    EXPECT_EQ(fs::path(recent), mine / "third.vek");
    EXPECT_EQ(CIniFile(state).ReadString("LAST_FOLDERS", "VekfileDir", last), 1);
    std::vector<std::string> sections;
    CIniFile(folder.Path("Vantrel.ini")).GetSectionNames(sections);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "MRU"), 0) << "no recent files beside the program";
    {
        FakeApp app(folder.Folder());
        CMainFrame* frame = Start(app, kProductOven, "Sample Oven Run.vek", english);
        ASSERT_NE(frame, nullptr);
        app.GetGlobalOptions()->SetVekfileDir(CString(folder.Path("Samples").c_str()));
        EXPECT_EQ(fs::path(extractFolder()), mine) << "the next start proposes it again";
        ASSERT_FALSE(app.GetGlobalOptions()->GetRecentFilePaths().empty());
        frame->hide();
        app.ExitInstance();
    }
    fs::remove(state);
    fs::remove_all(mine);
}

// File > Export > Results... keeps "Header" and "To a file" as they were
// last given, without "Remember these settings", each way.
TEST_F(SampleRunsTest, TheExportDialogKeepsTheHeaderAndToAFile)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, kProductOven, "Sample Oven Run.vek", english);
    ASSERT_NE(frame, nullptr);
    int round = 0;
    for (const auto& [header, toFile] : {std::pair{true, true}, std::pair{false, false}, std::pair{false, true},
                                         std::pair{true, false}}) {
        SCOPED_TRACE(std::to_string(++round));
        ExportResults(folder.Path("kept " + std::to_string(round)),
                      {.kind = CResultsExportDlg::IDC_RAW, .csv = true, .rawHeader = header, .toFile = toFile});
        EXPECT_EQ(std::filesystem::exists(folder.Path("kept " + std::to_string(round) + ".csv")), toFile);
        bool shownHeader = !header, shownToFile = !toFile, remembered = true;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& shown) {
            auto* dialog = qobject_cast<CResultsExportDlg*>(&shown);
            if (dialog == nullptr)
                return static_cast<int>(QDialog::Rejected);
            shownHeader = dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_HEADER)->isChecked();
            shownToFile = dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->isChecked();
            remembered = dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_REMEMBER)->isChecked();
            return static_cast<int>(QDialog::Rejected);
        });
        CCommandRouter::Instance().Action(ID_RESULTS_EXPORT)->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(remembered);
        EXPECT_EQ(shownHeader, header);
        EXPECT_EQ(shownToFile, toFile);
    }
    frame->hide();
    app.ExitInstance();
}

// Edit > Redo, beside Undo in the Edit menu (Ctrl+Shift+Z): after Undo it
// makes the edit again, step by step; a new edit leaves nothing to redo.
TEST_F(SampleRunsTest, RedoMakesAnEditTakenBackAgain)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    const auto [frame, document, run] = StartOvenSample(app, english);
    ASSERT_NE(run, nullptr);
    auto reading = [&] { return run->GetProbeResult(0)->GetMeasurements()->GetValue(0); };
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu() != nullptr && top->text().remove('&') == "Edit" && top->menu()->actions().size() > 1) {
            undo = top->menu()->actions()[0];
            redo = top->menu()->actions()[1];
        }
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(undo->text().remove('&'), "Undo");
    EXPECT_EQ(redo->text().remove('&'), "Redo");
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(QKeySequence::Redo)));
    const auto enabled = [](QAction* action) {
        CCommandRouter::Instance().UpdateActions();
        return action->isEnabled();
    };
    const auto settle = [&] {
        WaitForResults(document);
        QApplication::processEvents();
    };
    const double recorded = reading();
    EXPECT_FALSE(enabled(redo)) << "nothing taken back yet";
    for (const char* offset : {"10", "5"})
        EditRunPoints(document, [&](CEditVekfilePointsDlg& dialog) {
            dialog.GetOffsetEdit()->setText(offset);
            dialog.OnAddOffset();
        });
    ASSERT_DOUBLE_EQ(reading(), recorded + 15.0);
    undo->trigger();
    settle();
    undo->trigger();
    settle();
    ASSERT_DOUBLE_EQ(reading(), recorded);
    ASSERT_TRUE(enabled(redo));
    redo->trigger();
    settle();
    EXPECT_DOUBLE_EQ(reading(), recorded + 10.0) << "the first edit again";
    frame->activateWindow();
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(enabled(redo));
    QTest::keySequence(frame, QKeySequence(QKeySequence::Redo));
    settle();
    EXPECT_DOUBLE_EQ(reading(), recorded + 15.0) << "then the second";
    EXPECT_FALSE(enabled(redo)) << "every edit made again";
    undo->trigger();
    settle();
    EXPECT_DOUBLE_EQ(reading(), recorded + 10.0);
    EXPECT_TRUE(enabled(redo));
    // A new edit: what was taken back stays so.
    EditRunPoints(document, [&](CEditVekfilePointsDlg& dialog) {
        dialog.GetOffsetEdit()->setText("1");
        dialog.OnAddOffset();
    });
    EXPECT_DOUBLE_EQ(reading(), recorded + 11.0);
    EXPECT_FALSE(enabled(redo));
    frame->hide();
    app.ExitInstance();
}

// The raw measurements export writes the columns View Data shows: its
// column titles, its time (or sample number) column and its position column,
// headed by the oven type as View Data heads it (a kiln's pushes or cars by
// "ShowKilnPushes") and left out where the user's customisation hides the
// position features.
TEST_F(SampleRunsTest, TheRawExportWritesTheColumnsViewDataShows)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    const auto [frame, document, run] = StartOvenSample(app, english);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->GetOven(), nullptr);
    ASSERT_NE(app.GetCustomizeableFeatures(), nullptr);
    const int ovenType = run->GetOven()->GetOvenTypeCode();
    run->GetProbeResult(0)->SetLabel(CString("Board A"));
    CViewDataAnalysisParameters* viewData = document->GetViewDataParameters();
    ASSERT_NE(viewData, nullptr);
    const struct
    {
        const char* name;
        int headerStyle;
        int time;
        int distance;
        const char* firstProbe;  // the first probe's column title
        bool positionFeatures = true;
        int ovenType = 0;   // a conveyor oven's, unless said
        int kilnPushes = 1;
        const char* position = "Distance (";  // the position column's title, null: none
    } cases[] = {
        {"number and unit, time, distance", 3, 1, 1, "\"#1 (\u00B0C)\""},
        {"label and number, time", 2, 1, 0, "\"Board A (#1)\"", true, 0, 1, nullptr},
        {"number, sample numbers", 0, 0, 0, "\"#1\"", true, 0, 1, nullptr},
        {"position features hidden", 3, 1, 1, "\"#1 (\u00B0C)\"", false, 0, 1, nullptr},
        {"a kiln counting pushes", 3, 1, 1, "\"#1 (\u00B0C)\"", true, 4, 1, "Pushes"},
        {"a kiln counting cars", 3, 1, 1, "\"#1 (\u00B0C)\"", true, 4, 0, "Cars"},
        // A timed oven's run has no positions along a line: View Data shows
        // no distance column, nor does the export.
        {"a timed oven", 3, 1, 1, "\"#1 (\u00B0C)\"", true, 1, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewData->SetHeaderStyle(c.headerStyle);
        viewData->SetRowHeaderShowsTime(c.time);
        viewData->SetShowPositionColumn(c.distance);
        app.GetCustomizeableFeatures()->SetFeatureShown(368, c.positionFeatures ? 1 : 0);
        ASSERT_EQ(app.GetCustomizeableFeatures()->IsFeatureShown(368) != 0, c.positionFeatures);
        run->GetOven()->SetOvenTypeCode(c.ovenType);
        app.GetGlobalOptions()->SetShowKilnPushes(c.kilnPushes);
        const std::string base = folder.Path(std::string("columns ") + std::to_string(&c - cases));
        ExportResults(base, {.kind = CResultsExportDlg::IDC_RAW, .csv = true, .rawHeader = false});
        std::ifstream in(base + ".csv", std::ios::binary);
        ASSERT_TRUE(in.good()) << base;
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line.rfind("#", 0) != 0 && line.find(',') != std::string::npos)
                lines.push_back(line);
        ASSERT_GE(lines.size(), 2u);
        const std::string& titles = lines[0];
        EXPECT_EQ(titles.rfind("Time (", 0) == 0, c.time != 0) << titles;
        for (const char* title : {"Distance (", "Pushes", "Cars"})
            EXPECT_EQ(titles.find(std::string(",") + title) != std::string::npos,
                      c.position != nullptr && std::string(c.position) == title)
                << title << ": " << titles;
        EXPECT_NE(titles.find(c.firstProbe), std::string::npos) << titles;
        if (!c.time) {
            EXPECT_EQ(lines[1].rfind("1,", 0), 0u) << "sample numbers count the rows: " << lines[1];
        }
    }
    run->GetOven()->SetOvenTypeCode(ovenType);
    frame->hide();
    app.ExitInstance();
}

// File > Export > Results..., the analysis results as a picture: the
// analysis pane as it stands on the screen goes to the clipboard.
TEST_F(SampleRunsTest, TheAnalysisResultsAsAPictureAreThePaneOnTheClipboard)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, kProductOven, "Sample Oven Run.vek", english);
    ASSERT_NE(frame, nullptr);
    // The whole window on the screen: what lies beyond the screen's edge is
    // not copied.
    frame->move(0, 0);
    frame->resize(760, 560);
    frame->show();
    QApplication::processEvents();
    QApplication::clipboard()->clear();
    kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& shown) {
        auto* dialog = qobject_cast<CResultsExportDlg*>(&shown);
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        dialog->GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_ANALYSIS_RESULTS)->setChecked(true);
        dialog->UpdateControls();
        dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_AS_IMAGE)->setChecked(true);
        dialog->UpdateControls();
        dialog->OnOK();
        return dialog->result();
    });
    CCommandRouter::Instance().Action(ID_RESULTS_EXPORT)->trigger();
    QApplication::processEvents();
    const CAnalysisView* pane = frame->GetKalvixView() ? frame->GetKalvixView()->GetAnalysisView() : nullptr;
    ASSERT_NE(pane, nullptr);
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull()) << "nothing on the clipboard";
    EXPECT_EQ(copied.size() / copied.devicePixelRatio(), pane->size());
    frame->hide();
    app.ExitInstance();
}

// A run saved under a name with accents, printed with File > Print to PDF:
// the dialog proposes the run's name as it reads, and the PDF is written
// under it, or under a name typed with accents, as the system spells them.
TEST_F(SampleRunsTest, PrintToPdfKeepsAccentedNames)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    const std::string saved = "Caf\xC3\xA9 Z\xC3\xBCrich, K\xC3\xB6ln \xE2\x80\x93 5 \xC2\xB0" "C";   // UTF-8
    const std::string runPath = folder.Path(saved + ".vek");
    std::filesystem::copy_file(SamplePath("Sample Oven Run.vek"), runPath,
                               std::filesystem::copy_options::overwrite_existing);
    CString programPath;
    ASSERT_TRUE(kalvix::afx::FromSystemPath(runPath, programPath));
    SetFamily(kProductOven);
    app_startup_fixture::FakeApp app(folder.Folder());
    app.englishPack = &english.english;
    ASSERT_TRUE(app.InitInstance({programPath}));
    CMainFrame* frame = app.GetMainFrame();
    frame->show();
    WaitForResults(app.GetDocument());
    QApplication::processEvents();
    for (const std::string& typed : {std::string(), std::string("D1 Caf\xC3\xA9 Z\xC3\xBCrich")}) {
        SCOPED_TRACE(typed.empty() ? "proposed" : "typed");
        QString proposed;
        kalvix::ui::CScopedModalLoopHandler dialogs([&](QDialog& shown) {
            auto* pdf = qobject_cast<CPrintToPdfDlg*>(&shown);
            if (pdf == nullptr)
                return static_cast<int>(QDialog::Rejected);
            proposed = pdf->GetNameEdit()->text();
            pdf->GetFolderEdit()->setText(QString::fromUtf8(folder.Path("").c_str()));
            if (!typed.empty())
                pdf->GetNameEdit()->setText(QString::fromUtf8(typed.c_str()));
            pdf->OnOK();
            return pdf->result();
        });
        CCommandRouter::Instance().Action(ID_PRINT_TO_PDF)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(proposed.toStdString(), saved);
        const std::string written = folder.Path((typed.empty() ? saved : typed) + ".pdf");
        EXPECT_TRUE(std::filesystem::is_regular_file(written)) << written;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
        EXPECT_EQ(entry.path().filename().string().find("\xC3\x83"), std::string::npos)
            << "a name written as UTF-8 twice: " << entry.path().filename();
    frame->hide();
    app.ExitInstance();
}

} // namespace sample_runs_test

#include "kalvix/analysisui/ui/pages/trend_analysis_view_page_item.h"
#include "kalvix/analysisui/ui/result_grids/trend_analysis_grid.h"
#include "kalvix/app/ui/tests/spc_wizard_driver.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/ui/spc_results_export_dlg.h"
#include "platform/ui/qt_convert.h"

namespace sample_runs_test {

// A survey's measures worked out by hand from a run file's readings: at
// every set point of its own survey, over every enabled temperature probe's
// readings inside the set point's window (a probe's readings from its first
// over-range reading on left out), the highest less the lowest reading, the
// Ppk of the pooled readings about the mean of the probes' averages, and
// the extremes' deviations from the set point, which the class is read from.
struct SHandSurvey
{
    std::vector<double> celsius, spread, ppk, low, high;
};

SHandSurvey HandSurvey(const std::string& path, const CFurnaceSurveyAnalysisParameters*& parameters, CVekfile& run)
{
    SHandSurvey hand;
    CString error;
    if (!LoadVekfile(&run, path.c_str(), error, 0))
        return hand;
    parameters = dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
        run.GetRecipe()->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0));
    if (parameters == nullptr)
        return hand;
    for (int s = 0; s < parameters->GetSetPointCount(); ++s) {
        const CFurnaceSurveyAnalysisSetPoint& point = *parameters->GetSetPoint(s);
        const double sp = point.GetSetPointTemperature().GetCelsius();
        std::vector<double> pooled;
        double lowest = 1e300, highest = -1e300, sumOfAverages = 0;
        int probes = 0;
        for (int j = 0; j < run.GetProbeCount(); ++j) {
            const CProbeResult* probe = run.GetProbeResult(j);
            if (probe == nullptr || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
                continue;
            double sum = 0;
            int count = 0;
            for (int i = 0; i < probe->GetSampleCount(); ++i) {
                const double v = probe->GetValue(static_cast<unsigned>(i));
                if (v >= kMeasurementRangeTop)
                    break;
                CMilliseconds t;
                probe->GetSampleTime(i, t);
                if (t < point.GetStartTime() || t > point.GetEndTime() || !IsValidValue(v))
                    continue;
                pooled.push_back(v);
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
                sum += v;
                ++count;
            }
            if (count > 0) {
                sumOfAverages += sum / count;
                ++probes;
            }
        }
        const double mean = sumOfAverages / probes;
        double pooledMean = 0, squares = 0;
        for (double v : pooled)
            pooledMean += v / static_cast<double>(pooled.size());
        for (double v : pooled)
            squares += (v - pooledMean) * (v - pooledMean);
        const double sigma = std::sqrt(squares / static_cast<double>(pooled.size() - 1));
        const double lower = sp + point.GetLowerTolerance().GetCelsius();
        const double upper = sp + point.GetUpperTolerance().GetCelsius();
        hand.celsius.push_back(sp);
        hand.spread.push_back(highest - lowest);
        hand.ppk.push_back(std::min(upper - mean, mean - lower) / (3 * sigma));
        hand.low.push_back(lowest - sp);
        hand.high.push_back(highest - sp);
    }
    return hand;
}

// Set-up > New SPC Analysis in the furnace installation over a folder of the
// furnace sample, the sample with thermocouple #3 failed from 6,500 s and a
// run that was never surveyed: the list offers the survey's maximum
// spread, overall Ppk and class after the temperatures; each chosen, the trend has a line per set
// point (its table headed by the set-point temperatures) and every run's
// value at each set point is the one worked out by hand from its readings;
// the run without a survey is named on the page and left out; the export
// heads its columns by set point; the trend saved and opened again keeps
// its set points and values.
TEST_F(SampleRunsTest, TheSurveysMeasuresAreTrendedOneLineASetPoint)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    namespace fs = std::filesystem;
    const fs::path runs = folder.Path("runs");
    fs::create_directories(runs);
    fs::copy_file(SamplePath("Sample Furnace Survey.vek"), folder.Path("shown.vek"));
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, kProductFurnace, folder.Path("shown.vek"), english);
    ASSERT_NE(frame, nullptr);
    // The runs written as the furnace installation writes them, each
    // surveyed against the sample's furnace classes.
    CFurnaceClassSpecification classes;
    ASSERT_TRUE(LoadFurnaceClassSpecification(&classes, SamplePath("Sample Furnace Classes.fcs").c_str(), 0));
    auto withClasses = [&classes](const std::string& path) {
        CVekfile run;
        CString error;
        if (!LoadVekfile(&run, path.c_str(), error, 0))
            return false;
        auto* parameters = dynamic_cast<CFurnaceSurveyAnalysisParameters*>(
            run.GetRecipe()->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0));
        if (parameters == nullptr)
            return false;
        parameters->ClearClassSpecifications();
        parameters->AddClassSpecification(&classes);
        return WriteSampleRun(&run, path.c_str());
    };
    fs::copy_file(SamplePath("Sample Furnace Survey.vek"), runs / "sample survey.vek");
    ASSERT_TRUE(withClasses((runs / "sample survey.vek").string()));
    const std::string failed = WriteFailedProbeSurvey(folder, "runs/failed probe survey.vek", 1);
    ASSERT_FALSE(failed.empty());
    ASSERT_TRUE(withClasses(failed));
    auto plain = MakeSampleRun(3, 40, [](int probe, int sample) { return 20.0 + sample * (4 + probe); }, true);
    plain->SetStartDateTime(COleDateTime(2026, 3, 1, 10, 0, 0));
    ASSERT_TRUE(WriteSampleRun(plain.get(), (runs / "never surveyed.vek").c_str()));
    const CUnitsFormatter& units = *app.GetUnitsFormatter();
    // A set point's heading as the screen and the files show it ("600.0 °C").
    auto heading = [&units](double celsius) {
        const CString text((units.FormatTemperature(celsius) + " " + units.GetTemperatureUnitText()).c_str());
        return kalvix::ui::ToQString(text).toStdString();
    };

    struct SCase
    {
        int selection;
        const char* name;
    } const cases[] = {{41418, "Survey Maximum Spread"}, {41419, "Survey Overall Ppk"}, {41420, "Survey Furnace Class"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> offered;
        {
            kalvix::ui::CScopedModalLoopHandler loop(
                spc_wizard_driver::SpcWizardDriver(runs.string(), [&](CWizardDlgBase& page) {
                    if (dynamic_cast<CSPCWizSelectAnalysis*>(&page) == nullptr)
                        return;
                    auto* combo = dynamic_cast<QComboBox*>(page.GetDlgItem(IDC_SPC_SELECTION));
                    ASSERT_NE(combo, nullptr);
                    for (int i = 0; i < combo->count() && i < 5; ++i)
                        offered.push_back(combo->itemText(i).toStdString());
                    combo->setCurrentIndex(combo->findData(c.selection));
                }));
            CCommandRouter::Instance().Execute(ID_NEW_SPC_ANALYSIS);
            QApplication::processEvents();
        }
        EXPECT_EQ(offered, (std::vector<std::string>{"Maximum Temperature", "Minimum Temperature",
                                                     "Survey Maximum Spread", "Survey Overall Ppk",
                                                     "Survey Furnace Class"}))
            << "the furnace's own measures follow its temperatures";
        EXPECT_TRUE(messages.empty()) << messages.front();
        messages.clear();
        CSimpleTrendAnalysis* trend = app.GetDocument()->GetCurrentTrendAnalysis();
        ASSERT_NE(trend, nullptr) << "the wizard made the trend";
        ASSERT_EQ(trend->GetFileCount(), 2) << "the run never surveyed is left out";
        EXPECT_EQ(trend->GetFailedRunCount(), 0) << "a run without a survey is no run that failed to load";

        // Every run's value at every set point against the hand's.
        for (int r = 0; r < trend->GetFileCount(); ++r) {
            const std::string path = trend->GetFilePathAt(r).GetString();
            SCOPED_TRACE(path);
            const CFurnaceSurveyAnalysisParameters* parameters = nullptr;
            CVekfile run;
            const SHandSurvey hand = HandSurvey(path, parameters, run);
            ASSERT_NE(parameters, nullptr);
            ASSERT_EQ(hand.celsius.size(), 3u) << "the sample's three set points";
            ASSERT_EQ(trend->GetSetPointColumns().size(), hand.celsius.size());
            for (size_t s = 0; s < hand.celsius.size(); ++s) {
                EXPECT_NEAR(trend->GetSetPointColumns()[s], hand.celsius[s], 1e-9);
                const CTrendAnalysisResult* line = trend->GetResult(0, static_cast<int>(s));
                ASSERT_NE(line, nullptr);
                const double value = line->GetValue(r);
                if (c.selection == 41418) {
                    EXPECT_NEAR(value, hand.spread[s], 1e-6) << hand.celsius[s];
                } else if (c.selection == 41419) {
                    EXPECT_NEAR(value, hand.ppk[s], 1e-6) << hand.celsius[s];
                } else {
                    CFurnaceSurveyOverallResult classed;
                    ClassifyFurnaceSurvey(*parameters, static_cast<int>(s), hand.low[s], hand.high[s], classed);
                    if (classed.GetClass(0) != 0)
                        EXPECT_EQ(value, classed.GetClass(0)) << hand.celsius[s];
                    else
                        EXPECT_FALSE(IsValidValue(value)) << "a class not reached is no point";
                }
            }
            // The failed probe's readings are not a spread of thousands.
            if (c.selection == 41418) {
                for (size_t s = 0; s < hand.spread.size(); ++s)
                    EXPECT_LT(trend->GetResult(0, static_cast<int>(s))->GetValue(r), 100.0);
            }
        }
        for (int column = static_cast<int>(trend->GetSetPointColumns().size()); column < trend->GetProbeCount(); ++column)
            EXPECT_FALSE(trend->GetResult(0, column)->IsUsed()) << "no probe column beside the set points";

        // The table heads its lines by set point, the page names the run
        // left out.
        std::string table;
        for (CTrendAnalysisGrid* grid : frame->findChildren<CTrendAnalysisGrid*>())
            if (grid->isVisible())
                table += reopen_rule::GridText(*grid);
        for (double celsius : trend->GetSetPointColumns())
            EXPECT_NE(table.find(heading(celsius)), std::string::npos) << heading(celsius) << "\n" << table;
        EXPECT_EQ(table.find("#1"), std::string::npos) << table;
        EXPECT_EQ(table.rfind("Set point", 0), 0u) << "the lines are set points: " << table;
        QStringList notes;
        for (CTrendAnalysisViewPageItem* item : frame->findChildren<CTrendAnalysisViewPageItem*>())
            if (item->GetNoteStatic() != nullptr && !item->GetNoteStatic()->isHidden())
                notes << item->GetNoteStatic()->text();
        EXPECT_TRUE(notes.join('\n').contains(QStringLiteral("Left out, no furnace survey: never surveyed.vek.")))
            << notes.join('\n').toStdString();

        // File > Export > Results..., the values to a CSV file: a column a
        // set point.
        if (c.selection != 41418)
            continue;
        const std::string base = folder.Path("survey spread values");
        {
            kalvix::ui::CScopedModalLoopHandler dialogs([&base](QDialog& opened) {
                auto* dialog = qobject_cast<CSPCResultsExportDlg*>(&opened);
                if (dialog == nullptr)
                    return static_cast<int>(QDialog::Rejected);
                dialog->GetDlgItemAs<QRadioButton>(IDC_SPC_EXPORT_VALUES)->setChecked(true);
                dialog->GetDlgItemAs<QRadioButton>(IDC_SPC_EXPORT_CSV)->setChecked(true);
                dialog->GetDlgItemAs<QCheckBox>(IDC_SPC_EXPORT_TO_FILE)->setChecked(true);
                dialog->UpdateControls();
                dialog->GetDlgItemAs<QLineEdit>(IDC_SPC_EXPORT_FILE_NAME)->setText(QString::fromStdString(base));
                dialog->OnOK();
                return dialog->result();
            });
            CCommandRouter::Instance().Action(ID_RESULTS_EXPORT)->trigger();
            QApplication::processEvents();
        }
        std::ifstream csv(base + ".csv");
        ASSERT_TRUE(csv.good()) << base << ".csv";
        std::string header;
        std::getline(csv, header);
        for (double celsius : trend->GetSetPointColumns())
            EXPECT_NE(header.find(heading(celsius)), std::string::npos) << header;
        EXPECT_EQ(header.find("#1"), std::string::npos) << header;
        int lines = 0;
        for (std::string line; std::getline(csv, line);)
            lines += line.empty() ? 0 : 1;
        EXPECT_EQ(lines, trend->GetFileCount()) << "a line a run";
    }

    // The last trend (the class) saved with Save Trend Analysis As, then
    // opened again with Open Trend Analysis.
    CSimpleTrendAnalysis* made = app.GetDocument()->GetCurrentTrendAnalysis();
    ASSERT_NE(made, nullptr);
    const std::string stored = folder.Path("survey class.spc");
    {
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&stored](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                paths = {CString(stored.c_str())};
                return true;
            });
        CCommandRouter::Instance().Execute(ID_SAVE_TREND_ANALYSIS_AS);
        QApplication::processEvents();
        ASSERT_TRUE(fs::exists(stored)) << "the trend was saved";
        EXPECT_TRUE(messages.empty()) << messages.front();
        const std::vector<double> columns = made->GetSetPointColumns();
        std::vector<std::vector<double>> values;
        for (int s = 0; s < static_cast<int>(columns.size()); ++s)
            values.push_back(made->GetResult(0, s)->GetValues());
        // The saved trend closed (File > Close), then its file opened.
        const int before = app.GetDocument()->GetEntryCount();
        CCommandRouter::Instance().Execute(ID_FILE_CLOSE);
        QApplication::processEvents();
        ASSERT_EQ(app.GetDocument()->GetEntryCount(), before - 1);
        CCommandRouter::Instance().Execute(ID_OPEN_TREND_ANALYSIS);
        QApplication::processEvents();
        ASSERT_EQ(app.GetDocument()->GetEntryCount(), before) << "the file is opened";
        CSimpleTrendAnalysis* opened = app.GetDocument()->GetCurrentTrendAnalysis();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->GetFileCount(), 2);
        EXPECT_EQ(opened->GetSetPointColumns(), columns);
        for (int s = 0; s < static_cast<int>(columns.size()); ++s)
            EXPECT_EQ(opened->GetResult(0, s)->GetValues(), values[static_cast<size_t>(s)]) << s;
        std::string table;
        for (CTrendAnalysisGrid* grid : frame->findChildren<CTrendAnalysisGrid*>())
            if (grid->isVisible())
                table += reopen_rule::GridText(*grid);
        for (double celsius : columns)
            EXPECT_NE(table.find(heading(celsius)), std::string::npos) << heading(celsius) << "\n" << table;
    }

    // A folder of one surveyed run beside one never surveyed gives no trend,
    // and the message says which run holds no survey.
    const fs::path few = folder.Path("few");
    fs::create_directories(few);
    fs::copy_file(runs / "sample survey.vek", few / "sample survey.vek");
    fs::copy_file(runs / "never surveyed.vek", few / "never surveyed.vek");
    const int entries = app.GetDocument()->GetEntryCount();
    {
        kalvix::ui::CScopedModalLoopHandler loop(
            spc_wizard_driver::SpcWizardDriver(few.string(), [](CWizardDlgBase& page) {
                if (dynamic_cast<CSPCWizSelectAnalysis*>(&page) != nullptr)
                    if (auto* combo = dynamic_cast<QComboBox*>(page.GetDlgItem(IDC_SPC_SELECTION)))
                        combo->setCurrentIndex(combo->findData(41418));
            }));
        CCommandRouter::Instance().Execute(ID_NEW_SPC_ANALYSIS);
        QApplication::processEvents();
    }
    EXPECT_EQ(app.GetDocument()->GetEntryCount(), entries) << "no trend was made";
    EXPECT_EQ(messages, std::vector<std::string>{"The trend could not be calculated: it needs two surveyed runs. "
                                                 "Without a furnace survey: never surveyed.vek."});
    messages.clear();

    // Two surveys judged against no class specification reach no class:
    // the message says no run gives one, not that a run cannot be read.
    const fs::path unclassed = folder.Path("unclassed");
    fs::create_directories(unclassed);
    fs::copy_file(SamplePath("Sample Furnace Survey.vek"), unclassed / "first.vek");
    fs::copy_file(SamplePath("Sample Furnace Survey.vek"), unclassed / "second.vek");
    {
        kalvix::ui::CScopedModalLoopHandler loop(
            spc_wizard_driver::SpcWizardDriver(unclassed.string(), [](CWizardDlgBase& page) {
                if (dynamic_cast<CSPCWizSelectAnalysis*>(&page) != nullptr)
                    if (auto* combo = dynamic_cast<QComboBox*>(page.GetDlgItem(IDC_SPC_SELECTION)))
                        combo->setCurrentIndex(combo->findData(41420));
            }));
        CCommandRouter::Instance().Execute(ID_NEW_SPC_ANALYSIS);
        QApplication::processEvents();
    }
    EXPECT_EQ(app.GetDocument()->GetEntryCount(), entries) << "no trend was made";
    EXPECT_EQ(messages, std::vector<std::string>{"The trend could not be calculated: no run gives a value of "
                                                 "Survey Furnace Class."});
    frame->hide();
    app.ExitInstance();
}

} // namespace sample_runs_test
