// The bake chart tolerance-curve wizard: which probes it lists, the curve it
// builds (or refuses), its band page's ranges and the file it saves with
// its band choices.
#include "kalvix/analysisui/ui/bakechart/bake_chart_tolerance_wizard.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/tests/results_run_fixture.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/tests/window_services_fixture.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <QFile>
#include <QLayout>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bake_chart_tolerance_wizard_test {

namespace {

using kalvix::ui::CScopedMessageBoxHandler;
using kalvix::ui::SMessageBoxRequest;

// A run of three probes, the second of which never reaches a level, with a
// calculated bake chart of the given analysis flags.
struct SBakeChartRun
{
    results_run::TestRun run;

    explicit SBakeChartRun(unsigned flags)
    {
        run.Add(results_run::Trace(1, {100, 60, 20}));
        run.Add(results_run::Trace(2, {}));
        run.Add(results_run::Trace(3, {110, 70, 20}));
        for (int i = 0; i < 3; ++i)
            run->GetProbeResult(i)->SetEnabled(1);
        auto* parameters = new CBakeChartAnalysisParameters;
        CBakeChartCalculationParameters& calculation = parameters->GetCalculationParameters();
        calculation.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
        calculation.RemoveAllSetPoints();
        for (double t : {30.0, 50.0, 90.0})
            calculation.AddSetPoint(CDegreesC(t, kUnitCelsius));
        run.recipe->AddAnalysisParameters(parameters);
        CBakeChartAnalysis chart;
        chart.SetFlags(flags);
        CResultsSet set;
        set.AddAnalysis(&chart);
        run->AddResultsSet(set);
        run->GetResultsSet(0)->SetVekfile(run.run.get());
        run->GetResultsSet(0)->CalculateAll();
    }
};

class BakeChartToleranceWizardTest : public WindowServicesTest
{
protected:
    BakeChartToleranceWizardTest() : WindowServicesTest(kFamilyOven) {}
    void SetUp() override
    {
        WindowServicesTest::SetUp();
        formatter.SetTimeUnit(1);
    }
    CScopedStringTable texts{{{1289, "no curve"}, {1227, "name needed"}, {1182, "bad name"}, {1311, "outer"},
                              {1312, "inner"},
                              {1324, ".tol"}, {1326, "replace?"}, {2704, "Average"}, {33886, "#%1"}, {34018, "Average"}, {33123, "sec"}}};
    // The wizard's pages made and its probe page shown going forward.
    static CBakeChartTolWizSelectProbe* ShowProbePage(CBakeChartToleranceCurveWizard& wizard)
    {
        wizard.CreatePages();
        auto* page = dynamic_cast<CBakeChartTolWizSelectProbe*>(wizard.GetPage(0));
        if (page != nullptr)
            page->OnActivatePage(TRUE, TRUE);
        return page;
    }
    std::vector<std::string> messages;
    CScopedMessageBoxHandler boxes{[this](const SMessageBoxRequest& request) {
        messages.push_back(request.text);
        return IDYES;
    }};
};

} // namespace

TEST_F(BakeChartToleranceWizardTest, ARunWithoutOverlaysListsItsProbesAndAveragesOnlyWithBothFlags)
{
    struct Case
    {
        unsigned flags;
        int averageOnly;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases{
        {0u, 0, {}},   // flag bit 0 off: no results to list
        {1u, 0, {"#1", "#3"}},
        {3u, 0, {"#1", "#3", "Average"}},
        {3u, 1, {"Average"}},
    };
    for (const Case& c : cases) {
        SBakeChartRun source(c.flags);
        // Orientation 0 lists by probe number only when there are overlays.
        const std::vector<SBakeChartTolProbeItem> items = BuildBakeChartProbeList(*source.run.run, c.flags, 0, c.averageOnly);
        std::vector<std::string> texts;
        for (const SBakeChartTolProbeItem& item : items)
            texts.emplace_back(item.text.GetString());
        EXPECT_EQ(texts, c.texts) << c.flags << " " << c.averageOnly;
        for (const SBakeChartTolProbeItem& item : items)
            EXPECT_EQ(item.overlay, -1);
    }
}

// A second run of three probes laid over the run (calculated on the run's
// set-up); with a sort-by of 0 or more each run's analysis gets display
// options of its own with it (means across the runs, 0, or across each
// run's probes, 1) and the runs are worked out again. The overlay, or none.
CVekfile* LayOverlay(SBakeChartRun& base, int sortBy = -1)
{
    CVekfile* overlay = nullptr;
    {
        SBakeChartRun second(3u);
        overlay = second.run.run.release();
        second.run.run = std::make_unique<CVekfile>(0);
    }
    if (base.run->AddOverlay(overlay, true) < 0)
        return nullptr;
    for (CVekfile* run : {base.run.run.get(), overlay}) {
        if (sortBy < 0)
            break;
        CAnalysis* analysis = run->GetResultsSet(0)->GetAnalysis(0);
        auto* options = new CBakeChartAnalysisDisplayOptions;
        options->SetSortBy(sortBy);
        // The run's analysis is a copy that only points at options; these
        // are its own.
        analysis->SetDisplayOptions(options);
        analysis->SetOwnsDisplayOptions(1);
    }
    // Worked out again with the settings, the overlay with the run.
    if (sortBy >= 0)
        base.run->CalculateRun(true, false, 99);
    return overlay;
}

TEST_F(BakeChartToleranceWizardTest, AnOverlaidRunListsByProbeNumberOnlyWithMeansAcrossTheRuns)
{
    SBakeChartRun base(3u);
    ASSERT_NE(LayOverlay(base), nullptr);   // calculated on the base run's set-up
    struct Case
    {
        int meanGrouping;   // 0: means across the runs, 1: each run's own
        std::vector<int> overlays;   // the run each entry names, in list order
        std::vector<int> acrossRuns;
    };
    const std::vector<Case> cases{
        // By probe number: probe 1 of both runs and their average (naming
        // the first run holding the number), then probe 3 likewise.
        {0, {-1, 0, -1, -1, 0, -1}, {0, 0, 1, 0, 0, 1}},
        // By run: the base run's probes and average, then the overlay's.
        {1, {-1, -1, -1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<SBakeChartTolProbeItem> items = BuildBakeChartProbeList(*base.run.run, 3u, c.meanGrouping, 0);
        std::vector<int> overlays, acrossRuns;
        for (const SBakeChartTolProbeItem& item : items) {
            overlays.push_back(item.overlay);
            acrossRuns.push_back(item.acrossRuns);
        }
        EXPECT_EQ(overlays, c.overlays) << c.meanGrouping;
        EXPECT_EQ(acrossRuns, c.acrossRuns) << c.meanGrouping;
    }
    // Averages only: the two per-number averages, the first of probe 1.
    const std::vector<SBakeChartTolProbeItem> averages = BuildBakeChartProbeList(*base.run.run, 3u, 0, 1);
    ASSERT_EQ(averages.size(), 2u);
    EXPECT_EQ(averages[0].probeResult, 0);
    EXPECT_EQ(averages[1].probeResult, 2);
}

// Choosing an entry of the probe list marks its own line on the page's
// chart, whichever order the list gives the runs' probes in.
TEST_F(BakeChartToleranceWizardTest, EachChosenProbeHighlightsItsOwnLineOnTheChart)
{
    for (int sortBy : {0, 1}) {
        SCOPED_TRACE(sortBy);
        SBakeChartRun base(3u);
        ASSERT_NE(LayOverlay(base, sortBy), nullptr);
        CBakeChartToleranceCurveWizard wizard(nullptr, base.run.run.get(), nullptr);
        CBakeChartTolWizSelectProbe* page = ShowProbePage(wizard);
        ASSERT_NE(page, nullptr);
        CProbeColourComboBox* list = page->GetProbeList();
        CBakeChartGraph* chart = page->GetGraph();
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(list->count(), 6);   // probes 1 and 3 of both runs and two averages
        for (int row = 0; row < list->count(); ++row) {
            list->setCurrentIndex(row);
            const std::string entry = list->itemText(row).toStdString();
            SCOPED_TRACE(entry);
            const CGSimpleLine* line = chart->GetCurve(chart->GetHighlightedLine());
            ASSERT_NE(line, nullptr);
            const std::string& title = line->GetTitle();
            const bool average = entry.find("Average") != std::string::npos;
            EXPECT_EQ(title.find("Average") != std::string::npos, average) << title;
            EXPECT_EQ(title.find('(') != std::string::npos, entry.find('(') != std::string::npos) << title;
            if (sortBy == 0 || !average) {
                EXPECT_NE(title.find(entry.substr(0, 2)), std::string::npos) << title;
            }
            // An average offered is one the calculation formed: its line
            // has the average's points.
            int count = 0;
            const double *x = nullptr, *y = nullptr;
            line->GetPoints(count, x, y);
            EXPECT_GE(count, 2) << title;
            // With the chart's own setting (means across each run's
            // probes; the grid's orientation 0) each run's average follows
            // its probes 1 and 3.
            if (sortBy == 1) {
                EXPECT_EQ(average, row == 2 || row == 5);
            }
        }
    }
}

TEST_F(BakeChartToleranceWizardTest, TheProbePagesChartLiesBelowTheProbeListInsideThePage)
{
    // Placed over its placeholder once, the chart covered the probe list and
    // the window cut it off.
    SBakeChartRun source(3u);
    CBakeChartToleranceCurveWizard wizard(nullptr, source.run.run.get(), nullptr);
    CBakeChartTolWizSelectProbe* page = ShowProbePage(wizard);
    ASSERT_NE(page, nullptr);
    page->resize(page->sizeHint());
    page->layout()->activate();
    QWidget* list = page->GetDlgItem(CBakeChartTolWizSelectProbe::IDC_PROBES);
    auto* chart = page->findChild<CGraph*>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(chart, nullptr);
    EXPECT_GE(chart->geometry().top(), list->geometry().bottom());
    EXPECT_LE(chart->geometry().bottom(), page->height());
    EXPECT_GE(chart->height(), 220);
}

TEST_F(BakeChartToleranceWizardTest, AProbeWithoutAValidResultGivesNoCurveAndTheEditPageStops)
{
    SBakeChartRun source(1u);
    CBakeChartToleranceCurveWizard wizard(nullptr, source.run.run.get(), nullptr);
    wizard.CreatePages();
    wizard.m_nProbeResult = 1;
    EXPECT_EQ(wizard.BuildCurve(), 0);
    EXPECT_EQ(wizard.GetCurve(), nullptr);

    auto* edit = dynamic_cast<CBakeChartTolWizEdit*>(wizard.GetPage(2));
    ASSERT_NE(edit, nullptr);
    wizard.EnableNext(TRUE);
    edit->OnActivatePage(TRUE, TRUE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "no curve");
    EXPECT_FALSE(wizard.IsButtonEnabled(CWizard::NextButton));
    EXPECT_FALSE(edit->IsGraphShown());

    messages.clear();
    wizard.m_nProbeResult = 0;
    edit->OnActivatePage(TRUE, TRUE);
    EXPECT_TRUE(messages.empty());
    ASSERT_NE(wizard.GetCurve(), nullptr);
    EXPECT_TRUE(wizard.IsButtonEnabled(CWizard::NextButton));
}

TEST_F(BakeChartToleranceWizardTest, TheInnerBandMayNotReachBeyondTheOuterAndOneBandJoinsThemOnApply)
{
    SBakeChartRun source(1u);
    CBakeChartToleranceCurveWizard wizard(nullptr, source.run.run.get(), nullptr);
    wizard.CreatePages();
    auto* band = dynamic_cast<CBakeChartTolWizardSelectBandError*>(wizard.GetPage(1));
    ASSERT_NE(band, nullptr);
    using B = CBakeChartTolWizardSelectBandError;
    band->OnActivatePage(TRUE, TRUE);
    // Each time is shown beside the time format it is typed in.
    const std::string unit = TimeUnitLabel(formatter);
    ASSERT_FALSE(unit.empty());
    for (int id : {B::IDC_OUTER_PLUS_UNIT, B::IDC_OUTER_MINUS_UNIT, B::IDC_INNER_PLUS_UNIT, B::IDC_INNER_MINUS_UNIT})
        EXPECT_EQ(std::string(band->GetDlgItemText(id).GetString()), unit) << id;
    band->CheckDlgButton(B::IDC_NO_BAND, 0);
    band->CheckDlgButton(B::IDC_TWO_BANDS, 1);
    band->SetDlgItemText(B::IDC_OUTER_PLUS, "120");
    band->SetDlgItemText(B::IDC_OUTER_MINUS, "120");
    band->SetDlgItemText(B::IDC_INNER_PLUS, "180");
    band->SetDlgItemText(B::IDC_INNER_MINUS, "60");
    EXPECT_FALSE(band->UpdateData(TRUE));
    band->SetDlgItemText(B::IDC_INNER_PLUS, "120");
    EXPECT_TRUE(band->UpdateData(TRUE));
    EXPECT_EQ(wizard.m_nBandCount, 2);

    band->CheckDlgButton(B::IDC_TWO_BANDS, 0);
    band->CheckDlgButton(B::IDC_ONE_BAND, 1);
    band->SetDlgItemText(B::IDC_OUTER_PLUS, "90");
    ASSERT_TRUE(band->UpdateData(TRUE));
    EXPECT_EQ(wizard.m_nBandCount, 1);
    wizard.m_outerMinus = CMilliseconds(-30000);   // acts as 30 s
    ASSERT_EQ(wizard.BuildCurve(), 1);
    auto* edit = dynamic_cast<CBakeChartTolWizEdit*>(wizard.GetPage(2));
    ASSERT_NE(edit, nullptr);
    edit->OnApplyBand();
    EXPECT_EQ(wizard.m_outerMinus.GetMilliseconds(), 30000);
    const CBakeChartToleranceCurve* curve = wizard.GetCurve();
    for (int i = 0; i < curve->GetTrace(0)->GetSampleCount(); ++i) {
        EXPECT_DOUBLE_EQ(curve->GetTrace(1)->GetValue(i), curve->GetTrace(0)->GetValue(i)) << i;
        EXPECT_DOUBLE_EQ(curve->GetTrace(3)->GetValue(i), curve->GetTrace(4)->GetValue(i)) << i;
    }
}

TEST_F(BakeChartToleranceWizardTest, ASavedCurveReopensWithItsBandChoices)
{
    QTemporaryDir folder;
    SBakeChartRun source(1u);
    const CString path(folder.filePath("a.tol").toLocal8Bit().constData());
    {
        CBakeChartToleranceCurveWizard wizard(nullptr, source.run.run.get(), nullptr);
        wizard.CreatePages();
        wizard.m_bBand = 1;
        wizard.m_nBandCount = 2;
        wizard.m_innerPlus = CMilliseconds(30000);
        ASSERT_EQ(wizard.BuildCurve(), 1);
        auto* save = dynamic_cast<CBakeChartTolWizSave*>(wizard.GetPage(3));
        ASSERT_NE(save, nullptr);
        save->SetFolder(CString(folder.path().toLocal8Bit().constData()));
        save->SetDlgItemText(CBakeChartTolWizSave::IDC_NAME, "a.b");
        ASSERT_EQ(save->IsPageComplete(TRUE), 1);
    }
    auto curve = std::make_unique<CBakeChartToleranceCurve>();
    ASSERT_EQ(LoadToleranceCurve(curve.get(), path, 0), 1);
    CBakeChartToleranceCurveWizard reopened(nullptr, nullptr, curve.release());
    EXPECT_EQ(reopened.IsEditing(), 1);
    EXPECT_EQ(reopened.m_nBandCount, 2);
    EXPECT_EQ(reopened.m_innerPlus.GetMilliseconds(), 30000);
    reopened.CreatePages();
    EXPECT_EQ(reopened.GetPageCount(), 2);   // edit and save only

    // Saving where no file can be written shows the one error of the curve
    // and writes no band choices anywhere.
    messages.clear();
    auto* save = dynamic_cast<CBakeChartTolWizSave*>(reopened.GetPage(1));
    ASSERT_NE(save, nullptr);
    save->SetFolder(CString(folder.filePath("missing").toLocal8Bit().constData()));
    save->SetDlgItemText(CBakeChartTolWizSave::IDC_NAME, "a");
    EXPECT_EQ(save->IsPageComplete(TRUE), 0);
    EXPECT_LE(messages.size(), 1u);
}

TEST_F(BakeChartToleranceWizardTest, TheProbeListDrawsEachProbeAsItsLineAndTheChartsUseTheUsersColours)
{
    SBakeChartRun source(3u);
    CBakeChartToleranceCurveWizard wizard(nullptr, source.run.run.get(), nullptr);
    CBakeChartTolWizSelectProbe* page = ShowProbePage(wizard);
    ASSERT_NE(page, nullptr);
    CProbeColourComboBox* list = page->GetProbeList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRecordCount(), 3);   // #1, #3 and the average
    const CProbeColors& colours = *options.GetProbeColors();
    const SProbeComboItem* third = list->GetRecord(1);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->colour, colours.GetProbeColour(2, -1));
    EXPECT_EQ(third->symbol, colours.m_displayProperties.GetSymbol(2));
    EXPECT_EQ(list->GetRecord(2)->colour, COLORREF(0)) << "the run's average is drawn black";
    EXPECT_EQ(list->GetRecord(2)->symbolFilled, 0);
    CBakeChartGraph* chart = page->GetGraph();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ProbeColours, options.GetProbeColors());
    EXPECT_EQ(chart->WallColour, options.GetGraphOptions().GraphBgColour);
    EXPECT_EQ(chart->LegendVisible, 0);
    EXPECT_EQ(chart->ToleranceCurvesVisible, 0);

    ASSERT_EQ(wizard.BuildCurve(), 1);
    auto* edit = dynamic_cast<CBakeChartTolWizEdit*>(wizard.GetPage(2));
    ASSERT_NE(edit, nullptr);
    edit->OnActivatePage(TRUE, TRUE);
    CBakeChartGraph* editChart = edit->GetGraph();
    ASSERT_NE(editChart, nullptr);
    EXPECT_EQ(editChart->ProbeColours, options.GetProbeColors());
    EXPECT_EQ(editChart->LegendVisible, 1);
    EXPECT_EQ(editChart->MemosEditable, 1);
    EXPECT_EQ(editChart->ToleranceInnerColour,
              static_cast<COLORREF>(options.GetGraphOptions().GetToleranceInnerColour(0)));
    EXPECT_EQ(editChart->ToleranceOuterColour,
              static_cast<COLORREF>(options.GetGraphOptions().GetToleranceOuterColour(0)));
    EXPECT_EQ(editChart->GetOuterToleranceText(), "outer");
    EXPECT_EQ(editChart->GetInnerToleranceText(), "inner");
}

// The shown run and its first overlay are loggers of one set; the second
// overlay is a run of its own, listed as run 1 and shaded in run 1's
// colour, as the chart outlines its lines.
TEST_F(BakeChartToleranceWizardTest, AnOverlayBesideALoggerSetIsShadedInItsOwnRunsColour)
{
    SBakeChartRun base(3u);
    std::vector<CVekfile*> overlays;
    for (int i = 0; i < 2; ++i) {
        SBakeChartRun other(3u);
        overlays.push_back(other.run.run.release());
        other.run.run = std::make_unique<CVekfile>(0);
        ASSERT_GE(base.run->AddOverlay(overlays.back(), true), 0);
    }
    base.run->m_bMultiLogger = 1;
    overlays[0]->m_bMultiLogger = 1;
    CProbeColors& colours = *options.GetProbeColors();
    colours.m_colouredOverlayBorders = 1;
    ASSERT_NE(colours.GetOverlayOutlineColour(0), colours.GetOverlayOutlineColour(1));
    CBakeChartToleranceCurveWizard wizard(nullptr, base.run.run.get(), nullptr);
    CBakeChartTolWizSelectProbe* page = ShowProbePage(wizard);
    ASSERT_NE(page, nullptr);
    CProbeColourComboBox* list = page->GetProbeList();
    const std::vector<SBakeChartTolProbeItem>& items = page->GetItems();
    ASSERT_EQ(list->GetRecordCount(), static_cast<int>(items.size()));
    int shaded = 0;
    for (int row = 0; row < list->GetRecordCount(); ++row) {
        const SBakeChartTolProbeItem& item = items[static_cast<std::size_t>(row)];
        SCOPED_TRACE(item.text.GetString());
        const COLORREF expected = item.overlay == 1 && item.isProbe ? colours.GetOverlayOutlineColour(0)
                                                                    : static_cast<COLORREF>(-1);
        EXPECT_EQ(list->GetRecord(row)->outlineColour, expected);
        shaded += expected != static_cast<COLORREF>(-1) ? 1 : 0;
    }
    EXPECT_EQ(shaded, 2);
}

TEST_F(BakeChartToleranceWizardTest, AFixedToleranceFolderListsItsCurvesToSaveOver)
{
    QTemporaryDir folder;
    const CString dir(folder.path().toLocal8Bit().constData());
    for (const char* name : {"line 1.tol", "line 2.tol"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    options.SetToleranceDir(dir);
    options.SetFixToleranceDir(1);
    SBakeChartRun source(1u);
    CBakeChartToleranceCurveWizard wizard(nullptr, source.run.run.get(), nullptr);
    wizard.CreatePages();
    wizard.EnsureInitialised();
    auto* save = dynamic_cast<CBakeChartTolWizSave*>(wizard.GetPage(3));
    ASSERT_NE(save, nullptr);
    save->EnsureInitialised();
    EXPECT_FALSE(save->GetDlgItem(CBakeChartTolWizSave::IDC_BROWSE)->isVisibleTo(save));
    auto* list = save->GetDlgItemAs<CFileListBox>(CBakeChartTolWizSave::IDC_FILE_LIST);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisibleTo(save));
    ASSERT_EQ(list->count(), 2);
    EXPECT_TRUE(save->GetDlgItemText(CBakeChartTolWizSave::IDC_NAME).IsEmpty()) << "nothing chosen yet";
    list->setCurrentRow(1);
    EXPECT_EQ(save->GetDlgItemText(CBakeChartTolWizSave::IDC_NAME), CString("line 2"));
    CString chosenFolder = save->GetFolder();
    EXPECT_EQ(chosenFolder.TrimRight('/'), dir);
}

} // namespace bake_chart_tolerance_wizard_test
