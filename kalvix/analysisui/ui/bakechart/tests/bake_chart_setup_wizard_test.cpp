// The bake chart set-up wizard: a range of iso-cure temperatures put in
// order, widened or given a step, a list stored sorted, the defaults button
// dropping what was entered, target points added, the save page's checks and
// the file it writes read back equal; the selection page reading a bake
// chart definition file as it reads a bake chart file.
#include "kalvix/analysisui/ui/bakechart/bake_chart_setup_wizard.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/analysisui/bke_import.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_setup_wizard_pages.h"
#include "kalvix/analysisui/ui/bakechart/bc_target_points_grid.h"
#include "kalvix/analysisui/ui/bakechart/bc_temp_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "grid/tests/grid_typing.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bake_chart_setup_wizard_test {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// Opens the whole wizard on a scratch folder, with message boxes answered by the fixture. The
// tests walk it with NextTo, type into the shown page, and look at the wizard's parameters or at
// the file it wrote.
class BakeChartSetupWizardTest : public ::testing::Test
{
protected:
    // The texts are short words, so that a test can tell from boxes which message was shown. The
    // ".bcp" entry is the extension the save page adds to a title.
    BakeChartSetupWizardTest()
        : texts({{621, "blank"}, {1182, "invalid"}, {623, "replace"}, {24461, ".bcp"}, {33543, "None"}})
    {
        GXInitialize();
        // Options and units have to be in the services before the wizard is constructed below,
        // since its pages work with them.
        app.options = &options;
        app.unitsFormatter = &units;
        // Sends the files of the save page to the scratch folder, where the tests look for them.
        options.SetBakeChartDir(CString(dir.File("").c_str()));
        wizard = std::make_unique<CBakeChartSetupWizardDlg>(nullptr);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
    }
    int Shown() const { return wizard->GetPageNumber(wizard->GetShownPage()); }
    // Gives null when a page of another type is shown, so a test that did not arrive where it
    // meant to can see it.
    template <class Page>
    Page* ShownPage() const
    {
        return dynamic_cast<Page*>(wizard->GetShownPage());
    }
    // Presses Next until the page is reached, and does nothing when it is already shown or passed.
    // Each Next also stores what was entered on the page it leaves.
    void NextTo(int page)
    {
        while (Shown() < page) {
            const int before = Shown();
            wizard->OnNext();
            // A page that refuses Next would otherwise keep the loop running for ever. The
            // assertion leaves only this helper, so the calling test goes on after the failure.
            ASSERT_NE(Shown(), before) << "stuck on page " << before;
        }
    }
    // Looks the parameters up on each call, because a test may put a new wizard in place and a
    // kept reference would then be left dangling.
    CBakeChartCalculationParameters& Calculation() const
    {
        return wizard->GetParameters()->GetCalculationParameters();
    }
    // Only fills the controls. The range reaches the parameters when the page is left or its
    // UpdateData(TRUE) is called.
    void SetRange(CBakeChartSetupWizardTemperaturePointsDlg& page, const char* minimum, const char* maximum,
                  const char* step)
    {
        page.GetDlgItemAs<QRadioButton>(CBakeChartSetupWizardTemperaturePointsDlg::IDC_RANGE)->setChecked(true);
        page.GetDlgItemAs<QLineEdit>(CBakeChartSetupWizardTemperaturePointsDlg::IDC_MINIMUM)->setText(minimum);
        page.GetDlgItemAs<QLineEdit>(CBakeChartSetupWizardTemperaturePointsDlg::IDC_MAXIMUM)->setText(maximum);
        page.GetDlgItemAs<QLineEdit>(CBakeChartSetupWizardTemperaturePointsDlg::IDC_STEP)->setText(step);
    }

    CScopedStringTable texts;
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    model_a::ScratchDir dir;
    CGlobalOptions options;
    CUnitsFormatter units;
    CFakeAppServices app;
    std::vector<std::string> boxes;
    // Agrees to every question unless a test changes it; the handler reads the value at the time
    // of the box.
    int boxAnswer = IDYES;
    CScopedMessageBoxHandler answer{[this](const SMessageBoxRequest& request) {
        boxes.emplace_back(request.text);
        return boxAnswer;
    }};
    // Declared last, so it is destroyed first, while the services, the options and the units it
    // works with still exist.
    std::unique_ptr<CBakeChartSetupWizardDlg> wizard;
};

TEST_F(BakeChartSetupWizardTest, ARangeIsPutInOrderWidenedAndGivenAStep)
{
    NextTo(CBakeChartSetupWizardDlg::kPageTemperatures);
    auto* page = ShownPage<CBakeChartSetupWizardTemperaturePointsDlg>();
    ASSERT_NE(page, nullptr);
    const struct
    {
        const char *minimum, *maximum, *step;
        // Limits in the wrong order are swapped, so 100 and 40 become 40 to 100. Equal limits get
        // one degree more at the top, so 80 and 80 become 80 to 81. A step of 0 becomes 1.
        double storedMinimum, storedMaximum, storedStep;
    } cases[] = {{"100", "40", "5", 40, 100, 5}, {"80", "80", "5", 80, 81, 5}, {"100", "200", "0", 100, 200, 1}};
    for (const auto& c : cases) {
        SetRange(*page, c.minimum, c.maximum, c.step);
        ASSERT_TRUE(page->UpdateData(TRUE)) << c.minimum;
        EXPECT_EQ(Calculation().GetCalculationType(), CBakeChartCalculationParameters::kRange);
        EXPECT_DOUBLE_EQ(Calculation().GetMinimumTemperature().GetCelsius(), c.storedMinimum) << c.minimum;
        EXPECT_DOUBLE_EQ(Calculation().GetMaximumTemperature().GetCelsius(), c.storedMaximum) << c.minimum;
        EXPECT_DOUBLE_EQ(Calculation().GetTemperatureStep().GetCelsius(), c.storedStep) << c.minimum;
    }
}

TEST_F(BakeChartSetupWizardTest, AListIsStoredSortedAndItsLastRowCannotBeDeleted)
{
    Calculation().RemoveAllSetPoints();
    // Given out of order on purpose, so that the sorted result below has to come from the page.
    for (const double t : {60.0, 40.0, 80.0})
        Calculation().AddSetPoint(CDegreesC(t, kUnitCelsius));
    // The type has to be set before the page is reached, as it decides whether the page opens on
    // the range or on the list.
    Calculation().SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
    NextTo(CBakeChartSetupWizardDlg::kPageTemperatures);
    auto* page = ShownPage<CBakeChartSetupWizardTemperaturePointsDlg>();
    EXPECT_TRUE(page->GetDlgItemAs<QRadioButton>(CBakeChartSetupWizardTemperaturePointsDlg::IDC_LIST)->isChecked());
    EXPECT_TRUE(page->GetDlgItem(CBakeChartSetupWizardTemperaturePointsDlg::IDC_DELETE)->isEnabled());
    // Storing sorts the list: 60, 40, 80 becomes 40, 60, 80.
    ASSERT_TRUE(page->UpdateData(TRUE));
    std::vector<double> stored;
    for (int i = 0; i < Calculation().GetSetPointCount(); ++i)
        stored.push_back(Calculation().GetSetPoint(i).GetCelsius());
    EXPECT_EQ(stored, (std::vector<double>{40, 60, 80}));
    // The row to delete is that of the current cell, so the cell is set before each deletion. Two
    // deletions bring the three rows down to the one that has to stay.
    page->GetGrid()->SetCurrentCell(1, 1);
    page->OnDelete();
    page->GetGrid()->SetCurrentCell(1, 1);
    page->OnDelete();
    EXPECT_EQ(page->GetGrid()->GetRowCount(), 1u);
    EXPECT_FALSE(page->GetDlgItem(CBakeChartSetupWizardTemperaturePointsDlg::IDC_DELETE)->isEnabled());
}

TEST_F(BakeChartSetupWizardTest, TheDefaultsButtonDropsWhatWasEnteredBefore)
{
    NextTo(CBakeChartSetupWizardDlg::kPageTemperatures);
    SetRange(*ShownPage<CBakeChartSetupWizardTemperaturePointsDlg>(), "120", "140", "2");
    // Leaving the temperatures page stores the typed range, and a target is then added on the next
    // page, so there is something on two pages for the defaults to drop.
    NextTo(CBakeChartSetupWizardDlg::kPageTargets);
    ShownPage<CBakeChartSetupWizardTargetPointsDlg>()->OnAdd();
    // The first Back leads to the temperatures, the second to the cure window page with the
    // defaults button.
    wizard->OnBack();
    wizard->OnBack();
    ASSERT_EQ(Shown(), CBakeChartSetupWizardDlg::kPageCureWindow);
    // Shows that the entered range survived going back; otherwise the comparison after OnDefaults
    // would prove nothing.
    EXPECT_DOUBLE_EQ(Calculation().GetMinimumTemperature().GetCelsius(), 120.0);
    auto* cure = ShownPage<CBakeChartSetupWizardCureWindowDlg>();
    ASSERT_NE(cure->GetGraph(), nullptr);
    cure->OnDefaults();
    // A newly constructed chart is the measure, so the test needs no default values of its own.
    const CBakeChartAnalysisParameters defaults;
    EXPECT_EQ(Calculation(), defaults.GetCalculationParameters());
    EXPECT_EQ(wizard->GetParameters()->GetTargetPointMemoCount(), defaults.GetTargetPointMemoCount());
}

TEST_F(BakeChartSetupWizardTest, TheSavePageChecksTheNameAndTheFileReadsBackEqual)
{
    NextTo(CBakeChartSetupWizardDlg::kPageSave);
    auto* page = ShownPage<CBakeChartSetupWizardSaveDlg>();
    ASSERT_NE(page, nullptr);
    auto* title = page->GetDlgItemAs<QLineEdit>(CBakeChartSetupWizardSaveDlg::IDC_TITLE);
    const struct
    {
        // A title of spaces only counts as blank, and one with a path separator as invalid.
        const char *name, *box;
    } refused[] = {{"   ", "blank"}, {"a/b", "invalid"}};
    for (const auto& c : refused) {
        boxes.clear();
        title->setText(c.name);
        // The page answers 0 and keeps the wizard open; exactly one box says why.
        EXPECT_EQ(page->IsPageComplete(TRUE), 0) << c.name;
        EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.name;
    }
    boxes.clear();
    title->setText("powder");
    // With TRUE this call does more than check: it writes the file, which the lines below then
    // read.
    ASSERT_EQ(page->IsPageComplete(TRUE), 1);
    EXPECT_TRUE(boxes.empty());
    const std::string path = dir.File("powder.bcp");
    ASSERT_TRUE(std::filesystem::exists(path));
    CBakeChartAnalysisParameters loaded;
    ASSERT_TRUE(LoadBakeChartAnalysisParameters(&loaded, CString(path.c_str()), 0, 0));
    EXPECT_EQ(loaded.GetCalculationParameters(), Calculation());
    ASSERT_EQ(loaded.GetCureWindowCount(), wizard->GetParameters()->GetCureWindowCount());
    // Compares the windows themselves, since equal counts would not show a lost point or name.
    EXPECT_EQ(*loaded.GetCureWindow(0), *wizard->GetParameters()->GetCureWindow(0));
    // An existing file: No keeps the wizard open.
    boxAnswer = IDNO;
    EXPECT_EQ(page->IsPageComplete(TRUE), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"replace"});
}

// Two targets typed on the targets page reach the file: their points, text
// and symbol (number and picture, which the chart draws) read back as
// entered.
TEST_F(BakeChartSetupWizardTest, TargetPointsTypedInTheWizardReadBackFromItsFile)
{
    NextTo(CBakeChartSetupWizardDlg::kPageTargets);
    auto* targets = ShownPage<CBakeChartSetupWizardTargetPointsDlg>();
    ASSERT_NE(targets, nullptr);
    CBCTargetPointsGrid* grid = targets->GetGrid();
    const struct
    {
        long long ms;
        double celsius;
        const char* text;
    } typed[] = {{600000, 150.0, "early"}, {1800000, 180.0, "late"}};
    for (int i = 0; i < 2; ++i) {
        targets->OnAdd();
        const ROWCOL row = static_cast<ROWCOL>(i + 1);
        // The columns are the time in milliseconds, the temperature, the symbol and the text. Row
        // 0 is the heading, so target i is in row i + 1.
        grid->SetCellValue(row, 1, typed[i].ms, 0LL, 0LL);
        grid->SetCellValue(row, 2, typed[i].celsius);
        // Picks entry 2 of the symbol list, a number other than 0, so that a symbol lost on the
        // way to the file would show.
        grid->SetBitmapDropDownCurSel(row, 3, 2);
        grid->SetCellValue(row, 4, typed[i].text);
    }
    // The grid's cells become memos of the chart when the targets page is left on the way to the
    // save page.
    NextTo(CBakeChartSetupWizardDlg::kPageSave);
    auto* save = ShownPage<CBakeChartSetupWizardSaveDlg>();
    save->GetDlgItemAs<QLineEdit>(CBakeChartSetupWizardSaveDlg::IDC_TITLE)->setText("targets");
    ASSERT_EQ(save->IsPageComplete(TRUE), 1);
    ASSERT_EQ(wizard->GetParameters()->GetTargetPointMemoCount(), 2);

    CBakeChartAnalysisParameters loaded;
    ASSERT_TRUE(LoadBakeChartAnalysisParameters(&loaded, CString(dir.File("targets.bcp").c_str()), 0, 0));
    ASSERT_EQ(loaded.GetTargetPointMemoCount(), 2);
    for (int i = 0; i < 2; ++i) {
        CMilliseconds time;
        double value = 0;
        // The target itself is the memo's end point, not the position of its text.
        loaded.GetTargetPointMemo(i)->GetEndPoint(time, value);
        EXPECT_EQ(time.GetMilliseconds(), typed[i].ms) << i;
        EXPECT_DOUBLE_EQ(value, typed[i].celsius) << i;
        EXPECT_EQ(loaded.GetTargetPointMemo(i)->GetText(), CString(typed[i].text)) << i;
        EXPECT_EQ(loaded.GetTargetPointMemo(i)->m_nSymbolIndex, 2) << i;
        // The number alone would not be enough to draw the target; the picture has to be there
        // again after reading.
        EXPECT_NE(loaded.GetTargetPointMemo(i)->m_pSymbol, nullptr) << i;
        // The comparison of whole memos also covers what the lines above do not look at one by
        // one.
        EXPECT_EQ(*loaded.GetTargetPointMemo(i), *wizard->GetParameters()->GetTargetPointMemo(i)) << i;
    }
}

// A temperature still being typed in the list of iso-cure temperatures or in
// a target point when Next is pressed (the cell not left) is taken once its
// cell's range (the product's temperatures) takes it; one out
// of range is told with the cell's message, stays typed and keeps the page.
TEST_F(BakeChartSetupWizardTest, NextTakesTheTemperatureStillBeingTypedWithinItsCellsRange)
{
    CStringTable::Instance().Set(50302, "Please enter a number between %1 and %2.");   // the fixture's table gives it back
    struct Case
    {
        const char* what;
        // Also selects the column: a target's temperature is in column 2 of its grid, a listed one
        // in column 1.
        bool target;   // else the list of temperatures
        const char* typed;
        bool refused;
    };
    const Case cases[] = {
        {"listed temperature", false, "70", false},
        {"listed temperature out of range", false, "2500", true},
        {"target point's temperature", true, "175", false},
        {"target point's temperature out of range", true, "99999", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new wizard, so that no page, list or refused text is left over from the
        // case before.
        wizard = std::make_unique<CBakeChartSetupWizardDlg>(nullptr);
        wizard->EnsureInitialised();
        wizard->show();
        QApplication::processEvents();
        CGXGrid* grid = nullptr;
        int page = 0;
        if (c.target) {
            NextTo(CBakeChartSetupWizardDlg::kPageTargets);
            auto* targets = ShownPage<CBakeChartSetupWizardTargetPointsDlg>();
            ASSERT_NE(targets, nullptr);
            targets->OnAdd();
            grid = targets->GetGrid();
            // Types the text but leaves the cell in editing, so Next is what has to take it over.
            grid_typing::TypeIntoCell(*grid, 1, 2, c.typed);
            page = CBakeChartSetupWizardDlg::kPageTargets;
        } else {
            // The list is cut down to a single 60, which the typed text replaces. One set point of
            // 70 afterwards shows that the typed value was taken and no row was added.
            Calculation().RemoveAllSetPoints();
            Calculation().AddSetPoint(CDegreesC(60.0, kUnitCelsius));
            Calculation().SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
            NextTo(CBakeChartSetupWizardDlg::kPageTemperatures);
            auto* temperatures = ShownPage<CBakeChartSetupWizardTemperaturePointsDlg>();
            ASSERT_NE(temperatures, nullptr);
            grid = temperatures->GetGrid();
            grid_typing::TypeIntoCell(*grid, 1, 1, c.typed);
            page = CBakeChartSetupWizardDlg::kPageTemperatures;
        }
        // Only boxes raised by Next count here.
        boxes.clear();
        wizard->OnNext();
        // Still being on the page is right exactly when the typed value was to be refused.
        EXPECT_EQ(Shown() == page, c.refused);
        if (c.refused) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find("between"), std::string::npos) << boxes[0];
            CString kept;
            // Read from the cell's control and not from the grid's stored value, because a refused
            // text exists only in the open edit.
            grid->GetCurrentCellControl()->GetCurrentText(kept);
            EXPECT_EQ(std::string(kept.GetString()), c.typed);
        } else if (c.target) {
            EXPECT_TRUE(boxes.empty());
            // One target was added and one is stored, with the temperature that was still in the
            // edit.
            ASSERT_EQ(wizard->GetParameters()->GetTargetPointMemoCount(), 1);
            CMilliseconds time;
            double value = 0;
            wizard->GetParameters()->GetTargetPointMemo(0)->GetEndPoint(time, value);
            EXPECT_DOUBLE_EQ(value, 175.0);
        } else {
            EXPECT_TRUE(boxes.empty());
            ASSERT_EQ(Calculation().GetSetPointCount(), 1);
            EXPECT_DOUBLE_EQ(Calculation().GetSetPoint(0).GetCelsius(), 70.0);
        }
    }
}

TEST_F(BakeChartSetupWizardTest, TheSelectionPageReadsADefinitionFileLikeABakeChartFile)
{
    CBakeChartAnalysisParameters source;
    source.RemoveAllCureWindows();
    CCureWindow window;
    // Four corners of a window from 5 to 20 minutes and from 150 to 180 degrees; 5 minutes become
    // 5 * 60000 = 300000 ms.
    for (const auto& [minutes, celsius] : {std::pair{5, 150.0}, {20, 150.0}, {20, 180.0}, {5, 180.0}})
        window.AddPoint(CTimeMeasurementPair(CMilliseconds(minutes * 60000LL), celsius));
    source.AddCureWindow(window);
    const std::string definition = dir.File("powder.bke");
    // The definition file is written by the importer's own export, so the test brings no sample
    // file along.
    ASSERT_TRUE(CBKEImport(&units).Export(&source, CString(definition.c_str())));
    EXPECT_TRUE(IsLoadableBakeChartFile(CString(definition.c_str())));
    EXPECT_FALSE(IsLoadableBakeChartFile(CString(dir.File("missing.bke").c_str())));

    // The page is created directly with the wizard as its parent, as the wizard under test is
    // still on its first page.
    CBakeChartSetupWizardSelectBakeChartDlg page(wizard.get(), nullptr);
    page.EnsureInitialised();
    EXPECT_TRUE(page.OnFileSelected(CString(definition.c_str())));
    ASSERT_NE(page.GetChosen(), nullptr);
    ASSERT_EQ(page.GetChosen()->GetCureWindowCount(), 1);
    // The four points of the exported window are back, so the definition was really read and not
    // just accepted by its name.
    EXPECT_EQ(page.GetChosen()->GetCureWindow(0)->GetPointCount(), 4);
    EXPECT_FALSE(page.OnFileSelected(CString(dir.File("missing.bke").c_str())));
}

TEST_F(BakeChartSetupWizardTest, TheChartsDrawWithTheRunsOptionsAndTheSelectionShowsWhatItRead)
{
    // The current run's bake chart analysis with display options of its own.
    results_run::TestRun run;
    run.Add(results_run::Trace(1, {100, 60, 20}));
    CBakeChartAnalysis analysis;
    auto* shown = new CBakeChartAnalysisDisplayOptions;
    analysis.SetDisplayOptions(shown);
    CResultsSet set;
    set.AddAnalysis(&analysis);
    run->AddResultsSet(set);
    const CAnalysis* held = run->FindAnalysis(11, 0, 0);
    ASSERT_NE(held, nullptr);
    // The run has to be in the services before the next wizard is constructed. The fixture's own
    // wizard was built without one, so a second wizard is needed here.
    app.currentRun = run.run.get();
    CBakeChartSetupWizardDlg withRun(nullptr);
    withRun.EnsureInitialised();
    withRun.show();
    QApplication::processEvents();
    // Compared with the options of the analysis found in the run, as pointers: the wizard has to
    // use that very object and not one with equal contents.
    EXPECT_EQ(withRun.m_pDisplayOptions, held->GetDisplayOptions());
    withRun.OnNext();
    auto* cureWindow = dynamic_cast<CBakeChartSetupWizardCureWindowDlg*>(withRun.GetShownPage());
    ASSERT_NE(cureWindow, nullptr);
    ASSERT_NE(cureWindow->GetGraph(), nullptr);
    EXPECT_EQ(cureWindow->GetGraph()->DisplayOptions, held->GetDisplayOptions());

    // The selection lists the bake chart files of the folder (by their
    // extension), draws the one read and hides the chart for one that is not.
    CBakeChartAnalysisParameters saved;
    const std::string file = dir.File("oven line.bcp");
    // Saved before the page is created, because the page lists the folder when it is initialised.
    // The scratch folder holds nothing else with this extension, hence the count of 1 below.
    ASSERT_TRUE(SaveBakeChartAnalysisParameters(&saved, CString(file.c_str())));
    CBakeChartSetupWizardSelectBakeChartDlg page(&withRun, nullptr);
    page.EnsureInitialised();
    page.show();
    ASSERT_NE(page.GetGraph(), nullptr);
    EXPECT_EQ(page.GetGraph()->DisplayOptions, held->GetDisplayOptions());
    auto* list = page.findChild<CFileListBox*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 1);
    auto* path = page.GetDlgItemAs<QLabel>(CBakeChartSetupWizardSelectBakeChartDlg::IDC_PATH);
    // No file was selected by the test: the page has already picked and read the only one in the
    // list, and its full path is in the tool tip.
    EXPECT_EQ(path->toolTip(), QString::fromStdString(file));
    EXPECT_TRUE(page.GetGraph()->GetChart()->isVisibleTo(&page));
    EXPECT_FALSE(page.OnFileSelected(CString(dir.File("missing.bcp").c_str())));
    // A failed read also has to take away the chart and path of the previous file, or they would
    // seem to belong to the new choice.
    EXPECT_FALSE(page.GetGraph()->GetChart()->isVisibleTo(&page));
    EXPECT_TRUE(path->toolTip().isEmpty());
    // The run is a local of this test while the services belong to the fixture, so the pointer is
    // cleared before the run is destroyed.
    app.currentRun = nullptr;
}

} // namespace bake_chart_setup_wizard_test
