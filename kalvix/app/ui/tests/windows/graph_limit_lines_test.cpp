// The limit lines of the profile graph as a user meets them: off as a new
// installation starts, switched on with their check box of View > Graph
// Options, drawn at the recipe's values in the temperature unit shown (and
// moved with it when the unit changes), and gone again when the box is
// cleared.
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/graph/ui/plugins/g_graph_limits.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/graph/ui/options/graph_options_profile.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "platform/chart/graph.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/property_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace graph_limit_lines_test {

using app_startup_fixture::FakeApp;

// Runs the whole program on copies of its sample runs. A table of cases names the family and
// sample, CheckEachSample starts a FakeApp on each, and the check passed in works on the live
// window and run before the program is shut down again. The scratch folder, the family switch and
// the recorded messages with their queued answers are inherited.
class GraphLimitLines : public app_startup_fixture::StartupTest
{
protected:
    // Each case's sample (a copy) opened as the program starts in the case's
    // family, its window shown, then checked with the window and the run.
    template <class Cases, class Check>
    void CheckEachSample(const Cases& cases, const Check& check)
    {
        // Loaded once, ahead of the loop: each FakeApp is handed only a pointer to the pack, so
        // the pack has to outlive them all.
        setup_ui_test::SScopedEnglishTexts english;
        ASSERT_TRUE(english.Loaded());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            SetFamily(c.family);
            const std::string path = folder.Path(c.sample);
            // Several rows may name the same sample while sharing one scratch folder, as three
            // rows of the zone table do. Without overwrite_existing the second copy would fail on
            // the existing file, and with it each case starts from an unedited run.
            std::filesystem::copy_file(std::filesystem::path(KALVIX_PROGRAM_DIR) / "Samples" / c.sample, path,
                                       std::filesystem::copy_options::overwrite_existing);
            FakeApp app(folder.Folder());
            app.englishPack = &english.english;
            // A fatal assertion here returns from CheckEachSample itself, so the remaining cases
            // are not run either. The path goes in as the program's only argument.
            ASSERT_TRUE(app.InitInstance({CString(path.c_str())}));
            CMainFrame* frame = app.GetMainFrame();
            ASSERT_NE(frame, nullptr);
            frame->resize(1024, 768);
            frame->show();
            QApplication::processEvents();
            ASSERT_NE(app.GetDocument()->GetVekfile(), nullptr);
            // A fatal assertion inside the check leaves only that callable. Control comes back
            // here, so the window is still hidden and the program still closed before the next
            // case builds its own FakeApp.
            check(c, app, *frame, *app.GetDocument()->GetVekfile());
            frame->hide();
            app.ExitInstance();
        }
    }
};

// One active line as the graph holds it: the value is in the unit of the axis at that moment, not
// necessarily Celsius, and the label is the text that goes with it.
struct SLine
{
    double value;
    std::string label;
};

// The lines the profile graph shows, lowest first.
std::vector<SLine> ShownLines(CMainFrame& frame)
{
    std::vector<SLine> shown;
    // Without a graph view the chart is null, the loop condition fails at once and the result is
    // empty.
    CGraph* chart = frame.GetGraphView() != nullptr ? frame.GetGraphView()->GetProfileChart() : nullptr;
    for (long i = 0; chart != nullptr && i < chart->GetNumberOfPlugins(); ++i)
        if (const auto* lines = dynamic_cast<const CGColouredLine*>(chart->GetPlugin(i)))
            for (int slot = 0; slot < 20; ++slot) {
                // Both locals are made anew for each slot, so nothing read from one slot leaks
                // into the next. A slot that is inactive, or that fails one of the reads, is
                // passed over and the search goes on with the next.
                BOOL active = FALSE;
                SLine line{0.0, {}};
                if (lines->GetActive(slot, active) && active && lines->GetValue(slot, line.value) &&
                    lines->GetLabel(slot, line.label))
                    shown.push_back(line);
            }
    // Plugin and slot order say nothing about height, so the lines are sorted to let callers
    // compare them by index with a sorted list of expected values. Celsius to Fahrenheit is an
    // increasing conversion, so the same order holds in both units.
    std::sort(shown.begin(), shown.end(), [](const SLine& a, const SLine& b) { return a.value < b.value; });
    return shown;
}

// View > Graph Options with the check box set or cleared as a user clicks
// it, then OK.
void SetSwitch(int box, bool on, bool& found)
{
    // Reset first, because callers pass the same variable again: a success from switching on must
    // not be taken for one from switching off.
    found = false;
    // The handler has to stand before the command is triggered, since the options sheet is modal
    // and is worked from inside this callable. The cast to a reference throws if the dialog that
    // opens is not a property sheet.
    kalvix::ui::CScopedModalLoopHandler sheetHandler([&](QDialog& shown) {
        auto& sheet = dynamic_cast<CPropertySheet&>(shown);
        for (int index = 0; index < sheet.GetPageCount() && !found; ++index) {
            auto* page = dynamic_cast<CGraphOptionsProfile*>(sheet.GetPage(index));
            if (page == nullptr)
                continue;
            sheet.SetActivePage(index);
            QApplication::processEvents();
            auto* check = page->GetDlgItemAs<QCheckBox>(box);
            // A box the user could not click does not count as found. isVisibleTo asks whether the
            // box would show if its page did, so the answer does not depend on the sheet being on
            // screen.
            if (check == nullptr || !check->isVisibleTo(page) || !check->isEnabled())
                continue;
            found = true;
            // A click toggles, so it is made only when the state differs from the one wanted.
            // click() also emits clicked as a user's click would, which setChecked() does not.
            if (check->isChecked() != on)
                check->click();
        }
        // Pressed even when the box was not found, so that the sheet closes and the command
        // returns. The caller learns of the miss through found.
        sheet.PressButton(PSBTN_OK);
        return sheet.GetEndCode();
    });
    CCommandRouter::Instance().Action(ID_GRAPH_OPTIONS)->trigger();
    QApplication::processEvents();
}

// The recipe's time-above levels for the temperature probes.
std::vector<double> TimeAtLevels(CVekfile& run)
{
    std::vector<double> levels;
    CRecipe* recipe = run.GetRecipe();
    // An entry contributes its levels only if it is of the time-at class, has type 3 or 21 and is
    // instance 0. A run without a recipe gives an empty list, which the test reports as a missing
    // limit.
    for (int i = 0; recipe != nullptr && i < recipe->GetAnalysisParametersCount(); ++i)
        if (const auto* timeAt = dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(recipe->GetAnalysisParameters(i));
            timeAt != nullptr && (timeAt->GetType() == 3 || timeAt->GetType() == 21) && timeAt->GetInstance() == 0)
            for (int l = 0; l < timeAt->GetLevelCount(); ++l)
                levels.push_back(timeAt->GetLevel(l));
    return levels;
}

// The expected values are read from the run and kept in Celsius throughout. Each case then walks
// one path: lines off, switched on, unit toggled and toggled back, switched off, with the graph
// read afresh at each stop.
TEST_F(GraphLimitLines, EachLineIsSwitchedOnInGraphOptionsAtItsValueInTheUnitShownAndOffAgain)
{
    struct SCase
    {
        const char* what;
        int family;
        const char* sample;
        int box;
        // The values the lines stand at, in degrees C, read from the run.
        std::function<std::vector<double>(CVekfile&)> celsius;
        // Left null by a row whose sample already holds its limit. Otherwise it edits the recipe
        // before the expected values are read, so the added values are among them.
        std::function<void(CVekfile&)> prepare = nullptr;
    };
    const SCase cases[] = {
        {"an oven recipe's time-above levels", kProductOven, "Sample Oven Run.vek", IDC_GOP_THRESHOLDS, TimeAtLevels,
         [](CVekfile& run) {
             // Two levels given to the sample's recipe, as its process
             // set-up would.
             CRecipe* recipe = run.GetRecipe();
             // Parameters already in the recipe are reused and only a missing set is created. The
             // new object is handed to the recipe by pointer and is not deleted here.
             auto* timeAt = dynamic_cast<CTimeAtMeasurementAnalysisParameters*>(
                 recipe != nullptr ? recipe->FindAnalysisParameters(CTimeAtMeasurementAnalysis::kType, 0) : nullptr);
             if (timeAt == nullptr && recipe != nullptr) {
                 timeAt = new CTimeAtMeasurementAnalysisParameters;
                 recipe->AddAnalysisParameters(timeAt);
             }
             if (timeAt != nullptr) {
                 // Added highest first, so that the order of entry is not the order of height, and
                 // one of them is no whole number, which puts the rounding of the labels to the
                 // test.
                 timeAt->AddLevel(150.0, 1, -1);
                 timeAt->AddLevel(96.5, 1, -1);
             }
         }},
        {"a reflow recipe's liquidus", kProductReflow, "Sample Reflow Run.vek", IDC_GOP_LIQUIDUS,
         [](CVekfile& run) {
             const auto* reflow = dynamic_cast<const CReflowRecipe*>(run.GetRecipe());
             // A recipe of another class yields no values, and the check then stops at its
             // assertion that a limit exists rather than comparing nothing with nothing.
             return reflow != nullptr ? std::vector<double>{reflow->GetReflowTemperature().GetCelsius()}
                                      : std::vector<double>{};
         }},
    };
    CheckEachSample(cases, [](const SCase& c, FakeApp& app, CMainFrame& shown, CVekfile& opened) {
        CMainFrame* frame = &shown;
        CVekfile* shownRun = &opened;
        if (c.prepare) {
            c.prepare(*shownRun);
            // The recipe was edited directly, so the document has to be told of the change before
            // the graph can be expected to follow it.
            app.GetDocument()->OnVekfilePropertiesChanged(shownRun, TRUE);
            QApplication::processEvents();
        }
        std::vector<double> expected = c.celsius(*shownRun);
        std::sort(expected.begin(), expected.end());
        ASSERT_FALSE(expected.empty()) << "the sample's recipe has the limit";

        // The recipe is already known to hold limits at this point, so an empty result comes from
        // the switch being off and not from there being nothing to draw.
        EXPECT_TRUE(ShownLines(*frame).empty()) << "the lines are off in a new installation";
        bool found = false;
        SetSwitch(c.box, true, found);
        ASSERT_TRUE(found) << "the check box is on the graph options' profile page";
        auto expectLines = [&](bool fahrenheit) {
            const std::vector<SLine> lines = ShownLines(*frame);
            ASSERT_EQ(lines.size(), expected.size());
            for (size_t i = 0; i < lines.size(); ++i) {
                // Converted from the stored Celsius value each time: 96.5 becomes 96.5 * 9 / 5 +
                // 32 = 205.7, and 150 becomes 302.
                const double value = fahrenheit ? expected[i] * 9.0 / 5.0 + 32.0 : expected[i];
                EXPECT_NEAR(lines[i].value, value, 1e-6);
                EXPECT_NE(lines[i].label.find(fahrenheit ? "F" : "C"), std::string::npos) << lines[i].label;
                // The label may cut or round its number, so either whole number is accepted: for
                // 205.7 a label with 205 or with 206 passes.
                const std::string whole = std::to_string(static_cast<long>(std::floor(value)));
                const std::string rounded = std::to_string(std::lround(value));
                EXPECT_TRUE(lines[i].label.find(whole) != std::string::npos ||
                            lines[i].label.find(rounded) != std::string::npos)
                    << lines[i].label << " names " << value;
            }
        };
        expectLines(false);
        // The unit changed with its command: the lines move with the axis.
        CCommandRouter::Instance().Execute(ID_TOGGLE_TEMPERATURE_UNIT);
        QApplication::processEvents();
        expectLines(true);
        CCommandRouter::Instance().Execute(ID_TOGGLE_TEMPERATURE_UNIT);
        QApplication::processEvents();
        // The same values must come back after two toggles, which would show a line that was
        // converted from its last drawn position and had drifted.
        expectLines(false);

        SetSwitch(c.box, false, found);
        EXPECT_TRUE(ShownLines(*frame).empty()) << "cleared, the lines are gone";
    });
}

// A limit set on the maximum temperature ("Maximum temperature above" 200
// in the Maximum/Minimum page's settings) is drawn as a line at 200 on the
// graph, labelled with its value, and printed with the graph; a set-up
// attached that drops it is named as dropping it before it is attached.
TEST_F(GraphLimitLines, AMaximumTemperatureLimitIsALineOnTheGraphInPrintAndNamedWhenASetUpDropsIt)
{
    setup_ui_test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    const std::string path = folder.Path("Run.vek");
    std::filesystem::copy_file(std::filesystem::path(KALVIX_PROGRAM_DIR) / "Samples" / "Sample Oven Run.vek", path,
                               std::filesystem::copy_options::overwrite_existing);
    FakeApp app(folder.Folder());
    app.englishPack = &english.english;
    ASSERT_TRUE(app.InitInstance({CString(path.c_str())}));
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(1200, 800);
    frame->show();
    // Events are pumped while the calculation runs, for at most 60 seconds, so that it can report
    // back to this thread. Running out of time is no failure in itself, and the assertions that
    // follow judge what is there. The last pass delivers what was posted as the calculation ended.
    auto calculated = [&app] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (app.GetDocument()->IsCalculatingResults() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
    };
    calculated();
    // The results page of the maximum/minimum analysis, as it stands now.
    auto maximumMinimumPage = [frame]() -> CAnalysisViewPage* {
        // The page is searched for on each call and not kept in a pointer. It is recognised by the
        // type of the first analysis in its results set, and missing pages, sets or analyses are
        // skipped.
        CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
        for (int i = 0; analyses != nullptr && i < analyses->GetPageCount(); ++i)
            if (const CResultsSet* set = analyses->GetPage(i) != nullptr ? analyses->GetPage(i)->GetResultsSet() : nullptr;
                set != nullptr && set->GetAnalysis(0) != nullptr &&
                set->GetAnalysis(0)->GetType() == CMaximumMinimumAnalysis::kType)
                return analyses->GetPage(i);
        return nullptr;
    };
    ASSERT_NE(maximumMinimumPage(), nullptr) << "the sample has a Maximum/Minimum page";
    // The page's settings: an alarm row added, ticked, its limit 200, then
    // OK.
    auto setLimit = [&] {
        kalvix::ui::CScopedModalLoopHandler handler([](QDialog& shown) {
            auto* sheet = qobject_cast<CAnalysisPropertySheet*>(&shown);
            if (sheet == nullptr)
                return static_cast<int>(QDialog::Rejected);
            for (int i = 0; i < sheet->GetPageCount(); ++i)
                if (auto* settings = dynamic_cast<CAnalysisPropertyPageMaximumMinimum*>(sheet->GetPage(i))) {
                    sheet->SetActivePage(i);
                    // The advanced alarms are switched to first and the grid is fetched
                    // afterwards, so that the row goes into the grid then in use.
                    settings->OnAdvancedAlarms();
                    auto* grid = dynamic_cast<CMaxMinAlarmGrid*>(settings->GetGrid());
                    if (grid == nullptr)
                        break;
                    settings->OnAddAlarm();
                    // The row count is read after the row was added and is used as its row number:
                    // if the new row is the only one, it is row 1. Reading it earlier would
                    // address the row above.
                    const DWORD row = grid->GetRowCount();
                    grid->SetCellValue(row, grid->m_nCheckCol, "1");
                    grid->SetCellValue(row, grid->m_nValueCol, "200");
                }
            sheet->PressButton(PSBTN_OK);
            return sheet->GetEndCode();
        });
        // EditAnalysisSettings runs the modal sheet, so the handler above does its work inside
        // this call. The results are waited for before lines are read.
        if (CAnalysisViewPage* page = maximumMinimumPage())
            page->EditAnalysisSettings();
        QApplication::processEvents();
        calculated();
    };
    auto lines = [&] {
        std::vector<double> at;
        const CGGraphLimits* limits = frame->GetGraphView()->GetAlarmLimits();
        // A plugin that is hidden counts as showing no line, whatever limits it still holds.
        if (limits != nullptr && limits->IsVisible())
            for (const SGraphLimit& line : limits->GetLimits())
                at.push_back(line.position);
        return at;
    };
    EXPECT_TRUE(lines().empty()) << "the sample sets no temperature limit";
    setLimit();
    ASSERT_EQ(lines(), std::vector<double>{200.0}) << "a line at the limit";
    // A reference into the plugin's own list, used only for the label and before anything changes
    // the limits again.
    const SGraphLimit& line = frame->GetGraphView()->GetAlarmLimits()->GetLimits().front();
    EXPECT_NE(line.label.find("200.0"), std::string::npos) << line.label;
    kalvix::ui::CScopedModalLoopHandler pdf([this](QDialog& opened) {
        auto* dialog = qobject_cast<CPrintToPdfDlg*>(&opened);
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        // The folder is given with its closing slash and the name without an extension. The file
        // is then read back as limit.pdf.
        dialog->GetFolderEdit()->setText(QString::fromStdString(folder.Folder() + "/"));
        dialog->GetNameEdit()->setText("limit");
        dialog->OnOK();
        return dialog->result();
    });
    CCommandRouter::Instance().Execute(ID_PRINT_TO_PDF);
    QApplication::processEvents();
    const std::string printed = app_ui_fixture::PdfText(folder.Path("limit.pdf"));
    // The PDF text is UTF-8, where the degree sign takes two bytes. The literal is split before
    // the C because C is a hex digit and would otherwise be read as part of the escape.
    EXPECT_NE(printed.find("200.0 \xC2\xB0" "C"), std::string::npos) << "the line's label on the printed graph";

    // Attaching the sample's own set-up, which sets no such limit: the
    // question names the limit it drops and the verdict; Cancel keeps the
    // run as it was, OK attaches it and the line goes.
    const std::string process = (std::filesystem::path(KALVIX_PROGRAM_DIR) / "Samples" / "Sample Oven Process.pro").string();
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&process](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(process.c_str());
            return true;
        });
    // Cancel has to come first: once the set-up is attached the limit is gone, and a second
    // question would have nothing to name.
    for (const int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer == IDOK ? "attached" : "cancelled");
        // Cleared on each turn, so the count of one below covers this question alone.
        messages.clear();
        answers = {answer};
        CCommandRouter::Instance().Execute(ID_APPLY_PROCESS_FILE);
        QApplication::processEvents();
        calculated();
        ASSERT_EQ(messages.size(), 1u) << "one question before the set-up is attached";
        // In the message text the degree sign is the single byte B0, unlike the two bytes in the
        // PDF.
        EXPECT_NE(messages[0].find("the limit at 200.0 \xB0" "C is removed"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("Failed"), std::string::npos) << "the verdict the limit gave: " << messages[0];
        if (answer == IDCANCEL)
            EXPECT_EQ(lines(), std::vector<double>{200.0}) << "the run keeps its limit";
        else
            EXPECT_TRUE(lines().empty()) << "the new set-up has no such limit: no line";
    }
    frame->hide();
    app.ExitInstance();
}

// A temperature limit of another kind, or of one zone, is a line too: a
// zone's limit along its zone's time only, a zone's limit that the
// calculation never checks not at all, the wave solder analysis' peak
// temperature across the run.
TEST_F(GraphLimitLines, ZoneAndWaveTemperatureLimitsAreLinesWhereTheyAreChecked)
{
    struct SCase
    {
        const char* what;
        int family;
        const char* sample;
        short analysisType;
        // The number is read within its analysis: for the maximum/minimum analysis 1 is the
        // maximum and 2 the minimum, while the wave solder analysis uses 2 for its peak
        // temperature above.
        int alarmId;
        // Counted from 0, while zoneWindow below counts from 1 to keep 0 free for the whole run.
        // The third zone is therefore 2 here and 3 there.
        int zone;                  // -1: every zone
        int calculation;           // the maximum/minimum analysis' zone calculation (-1: as it is)
        bool drawn;
        int zoneWindow;            // the heated zone the line spans (0: the whole run)
    };
    // The first and third rows differ in the zone calculation alone, so that setting decides
    // whether the line appears.
    const SCase cases[] = {
        {"a maximum of the third zone, calculated per zone", kProductOven, "Sample Oven Run.vek",
         CMaximumMinimumAnalysis::kType, 1, 2, CZoneCalculation::typePerZone, true, 3},
        {"a minimum of the first zone, calculated per zone", kProductOven, "Sample Oven Run.vek",
         CMaximumMinimumAnalysis::kType, 2, 0, CZoneCalculation::typePerZone, true, 1},
        {"a maximum of the third zone over the whole run: never checked", kProductOven, "Sample Oven Run.vek",
         CMaximumMinimumAnalysis::kType, 1, 2, CZoneCalculation::typeWholeRun, false, 0},
        {"the wave's peak temperature above", kProductReflow, "Sample Wave Solder Run.vek", CWaveSolderAnalysis::kType,
         2, -1, -1, true, 0},
    };
    CheckEachSample(cases, [](const SCase& c, FakeApp& app, CMainFrame& frame, CVekfile& opened) {
        CVekfile* run = &opened;
        CRecipe* recipe = run->GetRecipe();
        ASSERT_NE(recipe, nullptr);
        CAnalysisParameters* parameters = recipe->FindAnalysisParameters(c.analysisType, 0);
        ASSERT_NE(parameters, nullptr) << "the sample's set-up has the analysis";
        // The wave solder parameters fail this cast and keep their zone calculation, so the -1 in
        // that row is not used.
        if (auto* maximumMinimum = dynamic_cast<CMaximumMinimumAnalysisParameters*>(parameters)) {
            maximumMinimum->m_bAlarmsPerZone = 1;
            // Changed in a local and then set back, so that the parameters receive the new
            // calculation type through their setter.
            CZoneCalculation zones = parameters->GetZoneCalculation();
            zones.SetCalculationType(c.calculation);
            parameters->SetZoneCalculation(zones);
        }
        // The limit as the settings page stores it: active, at 123.4 C.
        auto* limit = new CAlarmParametersDouble(c.alarmId, 123.4, 1);
        limit->SetZone(c.zone);
        parameters->AddAlarmParameters(limit);
        app.GetDocument()->OnVekfilePropertiesChanged(run, TRUE);
        QApplication::processEvents();

        const CGGraphLimits* limits = frame.GetGraphView()->GetAlarmLimits();
        ASSERT_NE(limits, nullptr);
        std::vector<SGraphLimit> lines;
        if (limits->IsVisible())
            lines = limits->GetLimits();
        if (!c.drawn) {
            EXPECT_TRUE(lines.empty()) << "no line for a limit that is not checked";
        } else {
            ASSERT_EQ(lines.size(), 1u);
            const SGraphLimit& line = lines.front();
            EXPECT_DOUBLE_EQ(line.position, 123.4);
            EXPECT_NE(line.label.find("123.4"), std::string::npos) << line.label;
            if (c.zoneWindow == 0) {
                EXPECT_TRUE(line.openStart && line.openEnd) << "across the run";
            } else {
                const COven* oven = run->GetOven();
                ASSERT_NE(oven, nullptr);
                CZoom zone;
                // The case's number is brought back to counting from 0 and mapped from heated
                // zones to the oven's own zone index: zoneWindow 3 asks for heated zone 2 and then
                // for the window of the index that gives.
                ASSERT_TRUE(run->GetZoneWindow(oven->GetHeatedZoneIndex(c.zoneWindow - 1), zone, 0));
                EXPECT_FALSE(line.openStart || line.openEnd) << "along its zone only";
                // Along the time axis the ends of a line are in milliseconds, hence the conversion
                // of both window times.
                EXPECT_DOUBLE_EQ(line.startValue, static_cast<double>(zone.GetStartTime().GetMilliseconds()));
                EXPECT_DOUBLE_EQ(line.endValue, static_cast<double>(zone.GetEndTime().GetMilliseconds()));
                // The two equalities would also hold if the zone's window covered the entire run,
                // so the line is checked to be shorter as well.
                EXPECT_LT(line.endValue - line.startValue,
                          static_cast<double>(run->GetFullZoom().GetDuration().GetMilliseconds()))
                    << "a part of the run";
            }
        }
    });
}

} // namespace graph_limit_lines_test
