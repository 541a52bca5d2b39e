// The bake chart tab over a calculated bake chart: its chart of the probes'
// bake times, the entries of its menu that a live run or a locked process
// file greys, the copy request and where the buttons and title stand; the
// bake chart window's lines over calculated runs, the text export of their
// results and their printed table.
#include "kalvix/analysisui/ui/pages/bake_chart_graph_page.h"

#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysisui/bake_chart_export.h"
#include "kalvix/analysisui/ui/bakechart/add_bake_chart_memo_dlg.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_memo_management_dlg.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_overlay_sheet.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_report_grid.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_tolerance_dlg.h"
#include "grid/grid.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/analysisui/ui/bakechart/cure_schedule_modeless_dlg.h"
#include "kalvix/analysisui/ui/bakechart/iso_cure_dlg.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "kalvix/foundation/clipboard_text_export.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_bake_chart_legend.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/ui/popup_menu.h"
#include "platform/chart/axis.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "kalvix/testing/model_a_fixture.h"
#include "platform/chart/graph.h"
#include "platform/chart/series.h"
#include "platform/ui/dc.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCoreApplication>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <cmath>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>
#include <utility>
#include <string>

namespace bake_chart_graph_page_test {

using result_grid_fixture::CResultGridTest;

class BakeChartPageTest : public CResultGridTest
{
protected:
    void BuildBakeChart()
    {
        auto* analysis = new CBakeChartAnalysis;
        analysis->SetFlags(1);
        analysis->SetDisplayOptions(new CBakeChartAnalysisDisplayOptions);
        auto* parameters = new CBakeChartAnalysisParameters;
        CBakeChartCalculationParameters levels;
        levels.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
        levels.RemoveAllSetPoints();
        for (const double t : {100.0, 150.0})
            levels.AddSetPoint(CDegreesC(t, kUnitCelsius));
        parameters->SetCalculationParameters(levels);
        parameters->GetZoneCalculation().SetCalculationType(1);
        Build({}, analysis, parameters);
    }
    CAnalysisBakeChartGraphPage* BakePage() const { return dynamic_cast<CAnalysisBakeChartGraphPage*>(view.GetPage(0)); }
    static std::set<UINT> EnabledEntries(QMenu& menu)
    {
        std::set<UINT> enabled;
        for (QAction* action : menu.actions())
            if (action->isEnabled())
                enabled.insert(action->data().toUInt());
        return enabled;
    }
};

// An hour-long cure window from a start minute, between two temperatures.
CCureWindow HourWindow(double hottest, double coolest, long long startMinutes)
{
    CCureWindow made;
    for (const auto& [minutes, degrees] : std::vector<std::pair<long long, double>>{
             {startMinutes, hottest}, {startMinutes + 60, hottest}, {startMinutes + 60, coolest}, {startMinutes, coolest}})
        made.AddPoint(CTimeMeasurementPair(CMilliseconds(minutes * 60000), degrees));
    return made;
}

TEST_F(BakeChartPageTest, TheChartShowsOneCurvePerProbe)
{
    BuildBakeChart();
    ASSERT_NE(BakePage(), nullptr);
    EXPECT_EQ(view.GetBakeChartGraphPage(), view.GetPage(0));
    ASSERT_NE(BakePage()->GetBakeChartItem(), nullptr);
    CBakeChartGraph* chart = BakePage()->GetBakeChartItem()->GetBakeChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->GetChart(), nullptr);
    const auto* results = dynamic_cast<const CBakeChartAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    // Every probe of the results but the disabled number 5.
    EXPECT_EQ(chart->GetCurveCount(), results->GetProbeNumberCount() - 1);
    EXPECT_GT(chart->GetCurveCount(), 0);
    // Memos move on the tab's chart, cure windows do not.
    EXPECT_EQ(chart->MemosEditable, 1);
    EXPECT_EQ(chart->CureWindowsEditable, 0);
    // The settings button and the title after it.
    ASSERT_NE(BakePage()->GetSettingsButton(), nullptr);
    EXPECT_EQ(BakePage()->GetTitleStatic()->x(), 89);
}

// Records the texts the page gives the main window's status bar panes.
class CStatusPaneServices : public CFakeAppServices
{
public:
    BOOL SetStatusPaneText(int pane, const CString& text) override
    {
        panes.emplace_back(pane, std::string(text.GetString()));
        return TRUE;
    }
    std::vector<std::pair<int, std::string>> panes;
};

TEST_F(BakeChartPageTest, TheMouseReadOutGoesToTheStatusBarsReadOutPane)
{
    CStatusPaneServices services;
    BuildBakeChart();
    ASSERT_NE(BakePage(), nullptr);
    CBakeChartGraph* chart = BakePage()->GetBakeChartItem()->GetBakeChart();
    // A hidden tab tells nothing.
    chart->OnMousePosition(true, 30000, 90);
    EXPECT_TRUE(services.panes.empty());
    host.show();
    view.ShowPage(0, 0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(BakePage()->GetBakeChartItem()->isVisible());
    chart->OnMousePosition(true, 60000, 100);
    ASSERT_EQ(services.panes.size(), 1u);
    EXPECT_EQ(services.panes[0].first, 1);
    EXPECT_EQ(services.panes[0].second, chart->FormatPositionText(60000, 100, false));
    EXPECT_NE(services.panes[0].second.find('\xB0'), std::string::npos) << "the degree sign kept";
    // Leaving the chart clears the pane once.
    chart->OnMousePosition(false, 0, 0);
    chart->OnMousePosition(false, 0, 0);
    ASSERT_EQ(services.panes.size(), 2u);
    EXPECT_EQ(services.panes[1], std::make_pair(1, std::string()));
}

TEST_F(BakeChartPageTest, ALiveRunOrALockedFileGreysTheEditingEntries)
{
    BuildBakeChart();
    ASSERT_NE(BakePage(), nullptr);
    CAnalysisBakeChartGraphPageItem* item = BakePage()->GetBakeChartItem();
    ASSERT_NE(item, nullptr);
    // Without a cure schedule in use its four entries are greyed.
    EXPECT_EQ(EnabledEntries(*item->BuildContextMenu()),
              (std::set<UINT>{ID_BAKE_CHART_ADD_MEMO, ID_BAKE_CHART_OVERLAY_SETTINGS, ID_BAKE_CHART_COPY,
                              ID_BAKE_CHART_CHOOSE_CURE_SCHEDULE, ID_BAKE_CHART_MEMOS, ID_BAKE_CHART_NEW_CURE_TOLERANCE}));
    run->SetRealTime(1, false);
    EXPECT_EQ(EnabledEntries(*item->BuildContextMenu()),
              (std::set<UINT>{ID_BAKE_CHART_ADD_MEMO, ID_BAKE_CHART_OVERLAY_SETTINGS, ID_BAKE_CHART_MEMOS}));
    run->SetRealTime(0, false);
    run->GetProcessFile()->SetPassword("secret");
    EXPECT_FALSE(item->IsEditable());
    EXPECT_EQ(EnabledEntries(*item->BuildContextMenu()),
              (std::set<UINT>{ID_BAKE_CHART_OVERLAY_SETTINGS, ID_BAKE_CHART_COPY, ID_BAKE_CHART_MEMOS,
                              ID_BAKE_CHART_NEW_CURE_TOLERANCE}));
}

// A right click on the chart, as the mouse gives it, opens the chart's menu.
TEST_F(BakeChartPageTest, ARightClickOnTheChartOpensItsMenu)
{
    BuildBakeChart();
    ASSERT_NE(BakePage(), nullptr);
    CAnalysisBakeChartGraphPageItem* item = BakePage()->GetBakeChartItem();
    ASSERT_NE(item, nullptr);
    std::vector<std::set<UINT>> menus;
    const kalvix::ui::CScopedPopupMenuHandler popups([&](QMenu& menu, const QPoint&) -> QAction* {
        menus.push_back(EnabledEntries(menu));
        return nullptr;
    });
    QWidget* chart = item->GetBakeChart()->GetChart();
    ASSERT_NE(chart, nullptr);
    const QRect plot = kalvix::ui::ToQRect(static_cast<CGraph*>(chart)->GetChartRect());
    const QPoint at = plot.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, chart->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(chart, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, chart->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(chart, &release);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(menus[0].count(ID_BAKE_CHART_COPY));
}

TEST_F(BakeChartPageTest, CopyAndNewToleranceGoToTheMainView)
{
    BuildBakeChart();
    ASSERT_NE(BakePage(), nullptr);
    CAnalysisBakeChartGraphPageItem* item = BakePage()->GetBakeChartItem();
    std::vector<WPARAM> copies;
    int tolerances = 0;
    kalvix::ui::OnWindowMessage(&host, BakeChartCopyMessage(), [&](CWindowMessageEvent& e) -> LRESULT {
        copies.push_back(e.m_wParam);
        return 0;
    });
    kalvix::ui::OnWindowMessage(&host, RegisterWindowMessage("Analysis View: New Cure Tolerance"),
                                [&](CWindowMessageEvent&) -> LRESULT {
                                    ++tolerances;
                                    return 0;
                                });
    item->OnCommand(ID_BAKE_CHART_COPY);
    item->OnCommand(ID_BAKE_CHART_NEW_CURE_TOLERANCE);
    QCoreApplication::processEvents();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(FindBakeChartGraph(copies[0]), item->GetBakeChart()->GetChart());
    EXPECT_EQ(tolerances, 1);
}

TEST_F(BakeChartPageTest, WithoutTheSettingsButtonTheProbeLabelsButtonAndTitleMoveLeft)
{
    BuildBakeChart();
    auto page = std::make_unique<CAnalysisBakeChartGraphPage>(&view, 0);
    page->Create(&view, QRect(0, 0, 800, 300), 33990);
    page->SetTitle("Bake");
    ASSERT_EQ(page->CreateButtons(kPageButtonProbeLabels), 1);
    EXPECT_EQ(page->GetSettingsButton(), nullptr);
    ASSERT_NE(page->GetProbeLabelsButton(), nullptr);
    EXPECT_EQ(page->GetProbeLabelsButton()->geometry().topLeft(), QPoint(9, 2));
    EXPECT_EQ(page->GetTitleStatic()->x(), 54);
}

// The chart menu's windows: what each one leaves in the run's bake chart
// (and value analysis) parameters and what it tells the main view.
class BakeChartPageWindowsTest : public BakeChartPageTest
{
protected:
    void SetUp() override
    {
        BuildBakeChart();
        ASSERT_NE(BakePage(), nullptr);
        item = BakePage()->GetBakeChartItem();
        ASSERT_NE(item, nullptr);
        parameters = item->GetBakeChart()->Parameters;
        ASSERT_NE(parameters, nullptr);
        kalvix::ui::OnWindowMessage(&host, RegisterWindowMessage("Analysis View: Options Changed"),
                                    [this](CWindowMessageEvent& e) -> LRESULT {
                                        optionsChanged.push_back({e.m_wParam, e.m_lParam});
                                        return 0;
                                    });
        kalvix::ui::OnWindowMessage(&host, RegisterWindowMessage("Analysis View: Edit Graph Plugins"),
                                    [this](CWindowMessageEvent&) -> LRESULT {
                                        ++pluginEdits;
                                        return 0;
                                    });
        // A click in the middle of the chart's plot.
        const CRect plot = item->GetBakeChart()->GetChart()->GetPlotRect();
        item->SetClickPoint(QPoint((plot.left + plot.right) / 2, (plot.top + plot.bottom) / 2));
    }
    // The menu command with the modal window it opens worked by work.
    template <class Window>
    int Command(UINT command, const std::function<int(Window&)>& work)
    {
        int opened = 0;
        {
            const kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
                ++opened;
                auto* window = dynamic_cast<Window*>(&shown);
                EXPECT_NE(window, nullptr);
                return window != nullptr ? work(*window) : IDCANCEL;
            });
            item->OnCommand(command);
        }
        QCoreApplication::processEvents();
        return opened;
    }
    void Lock() { run->GetProcessFile()->SetPassword("secret"); }
    CVantrelValueAnalysisParameters* AddValueAnalysis()
    {
        auto* vantrel = new CVantrelValueAnalysisParameters;
        vantrel->RemoveAllCureSchedules();
        recipe->AddAnalysisParameters(vantrel);
        return vantrel;
    }

    CAnalysisBakeChartGraphPageItem* item = nullptr;
    CBakeChartAnalysisParameters* parameters = nullptr;
    std::vector<std::pair<WPARAM, LPARAM>> optionsChanged;
    int pluginEdits = 0;
};

TEST_F(BakeChartPageWindowsTest, AddMemoPlacesALabelAtTheClickedTimeBelowTheTop)
{
    const int before = parameters->GetTargetNoteMemoCount();
    ASSERT_EQ(Command<CAddBakeChartMemoDlg>(ID_BAKE_CHART_ADD_MEMO,
                                            [](CAddBakeChartMemoDlg& dialog) {
                                                dialog.GetTextEdit()->setText("Door opened");
                                                dialog.OnOK();
                                                return dialog.result();
                                            }),
              1);
    ASSERT_EQ(parameters->GetTargetNoteMemoCount(), before + 1);
    const CMemo* memo = parameters->GetTargetNoteMemo(before);
    EXPECT_EQ(memo->GetText(), CString("Door opened"));
    const CGraph* chart = item->GetBakeChart()->GetChart();
    CMilliseconds time;
    double value = 0.0;
    memo->GetPosition(time, value);
    const CRect plot = chart->GetPlotRect();
    EXPECT_NEAR(static_cast<double>(time.GetMilliseconds()),
                chart->GetAxis(atBottom).CalcPosPoint((plot.left + plot.right) / 2), 1.0);
    // A label without its arrow stands where it was clicked; one with an
    // arrow would stand a tenth of the range below the top.
    const double high = chart->GetAxisScalesMax(atLeft);
    const double low = chart->GetAxisScalesMin(atLeft);
    const double clicked = chart->GetAxis(atLeft).CalcPosPoint((plot.top + plot.bottom) / 2);
    EXPECT_NEAR(value, item->GetBakeChart()->ConvertToCelsius(clicked), 1e-6);
    EXPECT_GT(std::fabs(value - (high - 0.1 * (high - low))), 1.0);
    EXPECT_EQ(optionsChanged, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 1}}));

    // Cancel adds nothing; a locked process file opens no window at all.
    Command<CAddBakeChartMemoDlg>(ID_BAKE_CHART_ADD_MEMO, [](CAddBakeChartMemoDlg& dialog) {
        dialog.GetTextEdit()->setText("Not kept");
        dialog.OnCancel();
        return dialog.result();
    });
    Lock();
    EXPECT_EQ(Command<CAddBakeChartMemoDlg>(ID_BAKE_CHART_ADD_MEMO, [](CAddBakeChartMemoDlg&) { return IDOK; }), 0);
    EXPECT_EQ(parameters->GetTargetNoteMemoCount(), before + 1);
    EXPECT_EQ(optionsChanged.size(), 1u);
}

TEST_F(BakeChartPageWindowsTest, MemoListWritesItsEditsAndTellsOnlyWhenEditable)
{
    CMemo memo;
    memo.SetText("Kept");
    parameters->AddTargetNoteMemo(memo);
    parameters->AddTargetNoteMemo(memo);
    const int before = parameters->GetTargetNoteMemoCount();
    const kalvix::ui::CScopedMessageBoxHandler yes([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });
    // The list's grid takes the view's large grid font.
    view.GetViewOptions()->m_bGridFont = 1;
    view.GetViewOptions()->m_nGridFontHeight = 17;
    ASSERT_EQ(Command<CBakeChartMemoManagementDlg>(ID_BAKE_CHART_MEMOS,
                                                   [&](CBakeChartMemoManagementDlg& dialog) {
                                                       EXPECT_EQ(static_cast<int>(dialog.GetMemos().size()), before);
                                                       EXPECT_TRUE(dialog.m_bEditable);
                                                       EXPECT_TRUE(dialog.m_bLargeFont);
                                                       EXPECT_EQ(dialog.m_nFontHeight, 17);
                                                       dialog.OnDeleteAll();
                                                       dialog.OnOK();
                                                       return dialog.result();
                                                   }),
              1);
    EXPECT_EQ(parameters->GetTargetNoteMemoCount(), 0);
    EXPECT_EQ(optionsChanged, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 1}}));
    // Locked, the list still opens, read only, and its OK tells nobody.
    Lock();
    view.GetViewOptions()->m_bGridFont = 0;
    EXPECT_EQ(Command<CBakeChartMemoManagementDlg>(ID_BAKE_CHART_MEMOS,
                                                   [](CBakeChartMemoManagementDlg& dialog) {
                                                       EXPECT_FALSE(dialog.m_bEditable);
                                                       EXPECT_FALSE(dialog.m_bLargeFont);
                                                       dialog.OnOK();
                                                       return dialog.result();
                                                   }),
              1);
    EXPECT_EQ(optionsChanged.size(), 1u);
}

TEST_F(BakeChartPageWindowsTest, OverlaySheetHoldsTheOverlayAndTolerancePages)
{
    // The sheet takes the view's dialog font.
    view.GetViewOptions()->m_bForceDialogFont = 1;
    view.GetViewOptions()->m_nDialogFontHeight = 15;
    Command<CBakeChartOverlayPropertySheet>(ID_BAKE_CHART_OVERLAY_SETTINGS, [](CBakeChartOverlayPropertySheet& sheet) {
        EXPECT_EQ(sheet.m_bUseDialogFont, 1);
        EXPECT_EQ(sheet.m_nFontHeight, 15);
        return IDCANCEL;
    });
    // Both pages' grids take the view's grid font.
    view.GetViewOptions()->m_bGridFont = 1;
    view.GetViewOptions()->m_nGridFontHeight = 19;
    Command<CBakeChartOverlayPropertySheet>(ID_BAKE_CHART_OVERLAY_SETTINGS, [](CBakeChartOverlayPropertySheet& sheet) {
        auto* tolerances = dynamic_cast<CBakeChartToleranceDlg*>(sheet.GetPage(1));
        EXPECT_NE(tolerances, nullptr);
        if (tolerances == nullptr)
            return IDCANCEL;
        tolerances->EnsureBuilt();
        CGXFont font;
        EXPECT_TRUE(tolerances->GetGrid() != nullptr && tolerances->GetGrid()->GetFont(font));
        EXPECT_EQ(std::abs(static_cast<int>(font.GetLogFont().lfHeight)), 19);
        return IDCANCEL;
    });
    view.GetViewOptions()->m_bGridFont = 0;
    for (const bool locked : {false, true}) {
        if (locked)
            Lock();
        optionsChanged.clear();
        ASSERT_EQ(Command<CBakeChartOverlayPropertySheet>(ID_BAKE_CHART_OVERLAY_SETTINGS,
                                                          [](CBakeChartOverlayPropertySheet& sheet) {
                                                              EXPECT_EQ(sheet.GetPageCount(), 2);
                                                              EXPECT_FALSE(sheet.IsAutoClose());
                                                              return IDOK;
                                                          }),
                  1)
            << locked;
        EXPECT_EQ(optionsChanged.size(), locked ? 0u : 1u) << locked;
    }
    // A live run's sheet closes itself.
    run->SetRealTime(1, false);
    Command<CBakeChartOverlayPropertySheet>(ID_BAKE_CHART_OVERLAY_SETTINGS, [](CBakeChartOverlayPropertySheet& sheet) {
        EXPECT_TRUE(sheet.IsAutoClose());
        return IDCANCEL;
    });
}

TEST_F(BakeChartPageWindowsTest, TheChosenScheduleStartsFittedToTheLastCureWindow)
{
    // Two windows on the chart: the one the chart numbers highest gives the
    // schedule its points; alone, the first does.
    parameters->RemoveAllCureWindows();
    parameters->AddCureWindow(HourWindow(180.0, 120.0, 10));
    for (const int windows : {1, 2}) {
        SCOPED_TRACE(windows);
        if (windows == 2)
            parameters->AddCureWindow(HourWindow(150.0, 90.0, 30));
        item->GetBakeChart()->Refresh();
        CCureSchedule offered;
        ASSERT_EQ(Command<CIsoCureDlg>(ID_BAKE_CHART_CHOOSE_CURE_SCHEDULE,
                                       [&](CIsoCureDlg& dialog) {
                                           offered = *dialog.m_pSource->GetCureSchedule(0);
                                           return IDCANCEL;
                                       }),
                  1);
        const double hottest = windows == 1 ? 180.0 : 150.0, coolest = windows == 1 ? 120.0 : 90.0;
        const long long start = windows == 1 ? 10 : 30;
        EXPECT_NEAR(offered.GetTemperature1().GetCelsius(), hottest, 1e-6);
        EXPECT_NEAR(offered.GetTemperature3().GetCelsius(), coolest, 1e-6);
        EXPECT_EQ(offered.GetTime1().GetMilliseconds(), start * 60000);
        // The limits span every window on the chart.
        EXPECT_NEAR(offered.GetUpperTemperatureLimit().GetCelsius(), 190.0, 1e-6);
        EXPECT_NEAR(offered.GetLowerTemperatureLimit().GetCelsius(), windows == 1 ? 120.0 : 90.0, 1e-6);
    }
    EXPECT_EQ(parameters->GetShowIsoCureLines(), 0);
}

TEST_F(BakeChartPageWindowsTest, AChosenCureScheduleIsUsedUntilStopped)
{
    // Without a value analysis the dialog starts from a schedule fitted to
    // the cure window; cancelling it changes nothing.
    EXPECT_EQ(Command<CIsoCureDlg>(ID_BAKE_CHART_CHOOSE_CURE_SCHEDULE,
                                   [](CIsoCureDlg& dialog) {
                                       EXPECT_EQ(dialog.m_pSource->GetCureScheduleCount(), 1);
                                       EXPECT_TRUE(dialog.m_bEditable);
                                       return IDCANCEL;
                                   }),
              1);
    EXPECT_EQ(parameters->GetShowIsoCureLines(), 0);
    EXPECT_EQ(item->GetCureScheduleWindow(), nullptr);
    CVantrelValueAnalysisParameters* vantrel = AddValueAnalysis();
    CCureSchedule chosen;
    ASSERT_EQ(Command<CIsoCureDlg>(ID_BAKE_CHART_CHOOSE_CURE_SCHEDULE,
                                   [&](CIsoCureDlg& dialog) {
                                       // The value analysis has none: the dialog starts with one.
                                       EXPECT_EQ(dialog.m_pSource->GetCureScheduleCount(), 1);
                                       EXPECT_TRUE(dialog.m_bEditable);
                                       EXPECT_EQ(dialog.m_nGridFontHeight, -1) << "no large grid font";
                                       dialog.OnOK();
                                       chosen = *dialog.m_pSource->GetCureSchedule(0);
                                       return dialog.result();
                                   }),
              1);
    // The dialog worked on a copy: the value analysis is untouched.
    EXPECT_EQ(vantrel->GetCureScheduleCount(), 0);
    EXPECT_EQ(parameters->GetShowIsoCureLines(), 1);
    EXPECT_EQ(parameters->GetCureSchedule(), chosen);
    EXPECT_EQ(pluginEdits, 1);
    // The title names the schedule's points, hottest first.
    const QString title = BakePage()->GetTitleStatic()->text();
    EXPECT_TRUE(title.startsWith(kalvix::ui::ToQString(BakePage()->GetTitle()))) << title.toStdString();
    EXPECT_TRUE(title.contains(QString::fromStdString(units.FormatTemperature(chosen.GetTemperature3().GetCelsius()))))
        << title.toStdString();
    EXPECT_LT(title.indexOf(QString::fromStdString(units.FormatTemperature(chosen.GetTemperature3().GetCelsius()))),
              title.indexOf(QString::fromStdString(units.FormatTemperature(chosen.GetTemperature1().GetCelsius()))));
    CCureScheduleModelessDlg* window = item->GetCureScheduleWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->m_pTarget, &parameters->GetCureSchedule());
    // While the window is open the schedule entries are greyed.
    EXPECT_EQ(EnabledEntries(*item->BuildContextMenu()),
              (std::set<UINT>{ID_BAKE_CHART_ADD_MEMO, ID_BAKE_CHART_OVERLAY_SETTINGS, ID_BAKE_CHART_COPY,
                              ID_BAKE_CHART_MEMOS, ID_BAKE_CHART_NEW_CURE_TOLERANCE}));

    // Cancel goes back to the chosen schedule and the window reports closing.
    window->OnCancel();
    QCoreApplication::processEvents();
    EXPECT_EQ(item->GetCureScheduleWindow(), nullptr);
    EXPECT_EQ(parameters->GetCureSchedule(), chosen);
    EXPECT_EQ(parameters->GetShowIsoCureLines(), 1);
    EXPECT_TRUE(item->BuildContextMenu()->actions().at(5)->isEnabled());

    // Into a value analysis without schedules it is appended silently,
    // into one with a schedule it replaces the first and is announced.
    optionsChanged.clear();
    item->OnCommand(ID_BAKE_CHART_SCHEDULE_TO_VALUE);
    QCoreApplication::processEvents();
    ASSERT_EQ(vantrel->GetCureScheduleCount(), 1);
    EXPECT_EQ(*vantrel->GetCureSchedule(0), chosen);
    EXPECT_TRUE(optionsChanged.empty());
    vantrel->SetCureSchedule(0, CCureSchedule(1));
    vantrel->AddCureSchedule(CCureSchedule(1));
    item->OnCommand(ID_BAKE_CHART_SCHEDULE_TO_VALUE);
    QCoreApplication::processEvents();
    EXPECT_EQ(vantrel->GetCureScheduleCount(), 2);
    EXPECT_EQ(*vantrel->GetCureSchedule(0), chosen);
    EXPECT_EQ(optionsChanged.size(), 1u);

    // Show reopens the window; stopping leaves the schedule unused.
    item->OnCommand(ID_BAKE_CHART_SHOW_CURE_SCHEDULE);
    ASSERT_NE(item->GetCureScheduleWindow(), nullptr);
    item->GetCureScheduleWindow()->OnOK();
    QCoreApplication::processEvents();
    EXPECT_EQ(item->GetCureScheduleWindow(), nullptr);
    item->OnCommand(ID_BAKE_CHART_STOP_CURE_SCHEDULE);
    EXPECT_EQ(parameters->GetShowIsoCureLines(), 0);
    EXPECT_EQ(parameters->GetIsoCureLevelCount(), 0);
    EXPECT_EQ(BakePage()->GetTitleStatic()->text(), kalvix::ui::ToQString(BakePage()->GetTitle()));
}

TEST_F(BakeChartPageWindowsTest, ScheduleToValueAnalysisIsOfferedOnlyWithAValueAnalysis)
{
    item->OnCommand(ID_BAKE_CHART_SHOW_CURE_SCHEDULE);
    ASSERT_NE(item->GetCureScheduleWindow(), nullptr);
    item->GetCureScheduleWindow()->OnOK();
    QCoreApplication::processEvents();
    ASSERT_EQ(parameters->GetShowIsoCureLines(), 1);
    std::set<UINT> enabled = EnabledEntries(*item->BuildContextMenu());
    EXPECT_TRUE(enabled.count(ID_BAKE_CHART_STOP_CURE_SCHEDULE)) << "the schedule is in use";
    EXPECT_FALSE(enabled.count(ID_BAKE_CHART_SCHEDULE_TO_VALUE)) << "nowhere to take it";
    AddValueAnalysis();
    enabled = EnabledEntries(*item->BuildContextMenu());
    EXPECT_TRUE(enabled.count(ID_BAKE_CHART_SCHEDULE_TO_VALUE));
}

TEST_F(BakeChartPageWindowsTest, AnOpenScheduleWindowGoesWithThePage)
{
    AddValueAnalysis();
    item->OnCommand(ID_BAKE_CHART_SHOW_CURE_SCHEDULE);
    QPointer<CCureScheduleModelessDlg> window = item->GetCureScheduleWindow();
    ASSERT_FALSE(window.isNull());
    // A recalculation rebuilds the pages while the window is open.
    view.DestroyPages();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isNull());
}

TEST_F(BakeChartPageWindowsTest, ALiveRunsScheduleDialogIsReadOnlyAndItsCancelKeepsTheSchedule)
{
    AddValueAnalysis();
    run->SetRealTime(1, false);
    Command<CIsoCureDlg>(ID_BAKE_CHART_CHOOSE_CURE_SCHEDULE, [](CIsoCureDlg& dialog) {
        EXPECT_FALSE(dialog.m_bEditable);
        return IDCANCEL;
    });
    EXPECT_EQ(parameters->GetShowIsoCureLines(), 0);
    EXPECT_EQ(item->GetCureScheduleWindow(), nullptr);
    EXPECT_EQ(pluginEdits, 0);
}

// The bake chart window over calculated runs: its lines per probe, the
// averages of one run or across runs, lines that never pass a level and
// the highlighted line.
class BakeChartLinesTest : public CResultGridTest
{
protected:
    void BuildBakeChart(unsigned flags, int orientation, std::vector<int> overlays,
                        std::vector<double> levels = {100.0, 150.0})
    {
        auto* analysis = new CBakeChartAnalysis;
        analysis->SetFlags(flags);
        auto* options = new CBakeChartAnalysisDisplayOptions;
        options->SetGridOrientation(orientation);
        analysis->SetDisplayOptions(options);
        auto* parameters = new CBakeChartAnalysisParameters;
        CBakeChartCalculationParameters calculation;
        calculation.SetCalculationType(CBakeChartCalculationParameters::kSetPoints);
        calculation.RemoveAllSetPoints();
        for (const double t : levels)
            calculation.AddSetPoint(CDegreesC(t, kUnitCelsius));
        parameters->SetCalculationParameters(calculation);
        parameters->GetZoneCalculation().SetCalculationType(1);
        Build({.overlays = overlays}, analysis, parameters);
        graph = std::make_unique<CBakeChartGraph>();
        graph->Units = &units;
        graph->ProbeColours = &probeColours;
        ASSERT_TRUE(graph->Create(&host, QRect(0, 0, 600, 400), 33897));
        graph->SetRun(run.get());
        graph->Refresh();
        graph->UpdateLines(0);
    }
    // The chart's means formed across each run's probes (1) or across the
    // runs (0), in the run and its overlays, worked out again and drawn.
    void SortBy(int sortBy)
    {
        for (int r = -1; r < run->GetOverlayCount(); ++r)
            (r < 0 ? run.get() : run->GetOverlay(r))->GetResultsSet(0)->GetAnalysis(0)->GetDisplayOptions()->SetSortBy(sortBy);
        run->CalculateRun(true, false, 99);
        graph->Refresh();
        graph->UpdateLines(0);
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (int i = 0; i < graph->GetLineCount(); ++i)
            titles.push_back(graph->GetLine(i)->GetTitle());
        return titles;
    }
    std::unique_ptr<CBakeChartGraph> graph;
};

TEST_F(BakeChartLinesTest, OneRunWithAveragesDrawsItsProbesAndABlackAverage)
{
    BuildBakeChart(3, 0, {});
    // Probes 1 to 6 (without labels) but the disabled number 5; number 3 is
    // the oven air.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"#1 ", "#2 ", "Oven air", "#4 ", "#6 ", "Average"}))
        << ::testing::PrintToString(Titles());
    const CGSimpleLine* average = graph->GetLine(graph->GetLineCount() - 1);
    EXPECT_EQ(average->GetColour(), 0u);
    EXPECT_TRUE(average->IsVisible());
    // Without the average items: the probes alone.
    BuildBakeChart(1, 0, {});
    EXPECT_EQ(graph->GetLineCount(), 5);
}

TEST_F(BakeChartLinesTest, TwoRunsDrawOneAverageAcrossRunsPerSharedProbe)
{
    BuildBakeChart(3, 0, {2});
    SortBy(0);
    const std::vector<std::string> titles = Titles();
    ASSERT_EQ(titles.size(), 9u) << ::testing::PrintToString(titles);
    // Legend order by probe number: the run's, the overlay's, their average.
    EXPECT_EQ(titles[0], "#1 ");
    EXPECT_EQ(titles[1].find("(Run 1) #1"), 0u) << titles[1];
    EXPECT_EQ(titles[2], "#1 Average");
    EXPECT_EQ(titles[5], "#2 Average");
    EXPECT_EQ(std::count_if(titles.begin(), titles.end(),
                            [](const std::string& t) { return t.find("Average") != std::string::npos; }),
              2);
}

// The chart draws the means where the calculation formed them (the sort-by
// setting), whatever the grid's orientation: each run's mean across its
// probes, or each probe number's across the runs, never a mean that was
// not worked out.
TEST_F(BakeChartLinesTest, WithOverlaysTheChartDrawsTheMeansWhereTheyWereFormed)
{
    for (const int sortBy : {1, 0})
        for (const int orientation : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "sort by " << sortBy << ", orientation " << orientation);
            BuildBakeChart(3, orientation, {2});
            SortBy(sortBy);
            int averages = 0;
            for (int i = 0; i < graph->GetLineCount(); ++i) {
                const CGSimpleLine* line = graph->GetLine(i);
                const std::string& title = line->GetTitle();
                if (title.find("Average") == std::string::npos)
                    continue;
                ++averages;
                // Each run's "Average", or "#1 Average" across the runs.
                EXPECT_EQ(title.rfind('#', 0) == 0, sortBy == 0) << title;
                int count = 0;
                const double *x = nullptr, *y = nullptr;
                line->GetPoints(count, x, y);
                EXPECT_TRUE(line->IsVisible()) << title;
                EXPECT_GE(count, 2) << title;
            }
            EXPECT_EQ(averages, 2);
        }
}

TEST_F(BakeChartLinesTest, AnOverlayBesideALoggerSetIsOutlinedInItsOwnRunsColour)
{
    // The shown run and its first overlay are loggers of one set; the
    // second overlay is a run of its own, titled run 1 and outlined in run
    // 1's colour (not the colour of the second overlay slot).
    BuildBakeChart(1, 0, {2, 2});
    probeColours.m_colouredOverlayBorders = 1;
    run->m_bMultiLogger = 1;
    run->GetOverlay(0)->m_bMultiLogger = 1;
    ASSERT_NE(probeColours.GetOverlayOutlineColour(0), probeColours.GetOverlayOutlineColour(1));
    graph->Refresh();
    graph->UpdateLines(0);
    int outlined = 0;
    for (int i = 0; i < graph->GetLineCount(); ++i) {
        const CGSimpleLine* line = graph->GetLine(i);
        CTSeries series;
        ASSERT_TRUE(line->GetSeries(series));
        SCOPED_TRACE(line->GetTitle());
        if (line->GetTitle().rfind("(Run ", 0) != 0) {
            EXPECT_TRUE(line->GetTitle().rfind("[", 0) == 0) << "only the set's loggers go without a run number";
            continue;
        }
        EXPECT_EQ(line->GetTitle().rfind("(Run 1) #", 0), 0u);
        EXPECT_TRUE(series.GetOutlinePen().GetVisible());
        EXPECT_EQ(series.GetOutlinePen().GetColor(), probeColours.GetOverlayOutlineColour(0));
        ++outlined;
    }
    EXPECT_EQ(outlined, 2);
}

TEST_F(BakeChartLinesTest, LegendTitlesAndSymbolsStandOnTheSameRowsBelowTheHeading)
{
    BuildBakeChart(1, 0, {});
    graph->LegendVisible = 1;
    graph->Refresh();
    graph->UpdateLines(0);
    ASSERT_NE(graph->GetLegendPlugin(), nullptr);
    const QImage picture = graph->GetChart()->GetPicture().copy();
    const std::vector<long>& rows = graph->GetLegendRows();
    const std::vector<long>& written = graph->GetLegendPlugin()->GetDrawnRows();
    ASSERT_GE(rows.size(), 3u);
    // One title per row the chart laid out, from its first row on, so that
    // the heading above the rows does not share a row with a title.
    // (the probes' lines, then the cure window)
    EXPECT_EQ(written, rows);
    EXPECT_EQ(written.size(), static_cast<size_t>(graph->GetLineCount() + 1));
    EXPECT_GE(rows.front(), graph->GetLegendRect().top);
    // Each line's row shows its colour bar.
    const int x = graph->GetLegendRect().left + 4;
    for (size_t r = 0; r < static_cast<size_t>(graph->GetLineCount()); ++r) {
        const int mid = static_cast<int>(rows[r] + 1 + (rows[r + 1] - 1 - rows[r] - 1) / 2);
        const COLORREF colour = graph->GetLine(static_cast<int>(r))->GetColour();
        EXPECT_EQ(picture.pixel(x, mid), qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)))
            << "row " << r;
    }
}

TEST_F(BakeChartLinesTest, ALineThatNeverPassesALevelIsHiddenAtMinus300)
{
    BuildBakeChart(1, 0, {}, {1000.0, 1100.0});
    ASSERT_GT(graph->GetLineCount(), 0);
    for (int i = 0; i < graph->GetLineCount(); ++i) {
        const CGSimpleLine* line = graph->GetLine(i);
        int count = 0;
        const double *x = nullptr, *y = nullptr;
        line->GetPoints(count, x, y);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(x[0], 0.0);
        EXPECT_EQ(y[0], -300.0);
        EXPECT_FALSE(line->IsVisible());
    }
}

TEST_F(BakeChartLinesTest, HighlightingASecondLineRestoresTheFirst)
{
    BuildBakeChart(1, 0, {});
    ASSERT_GE(graph->GetCurveCount(), 3);
    CGraph* chart = graph->GetChart();
    auto seriesOf = [&](int i) { return chart->FindSeries(graph->GetCurve(i), graph->GetCurve(i)->GetTitle()); };
    const long first = seriesOf(0), second = seriesOf(1), last = seriesOf(graph->GetCurveCount() - 1);
    graph->HighlightLine(0);
    EXPECT_EQ(graph->GetCurve(0)->GetWidth(), 3);
    EXPECT_EQ(seriesOf(0), last);
    graph->HighlightLine(1);
    EXPECT_EQ(graph->GetCurve(0)->GetWidth(), 1);
    EXPECT_EQ(seriesOf(0), first);
    EXPECT_EQ(graph->GetCurve(1)->GetWidth(), 3);
    EXPECT_EQ(seriesOf(1), last);
    EXPECT_NE(second, last);
    EXPECT_EQ(graph->GetHighlightedLine(), 1);
}

// A highlighted line is drawn on top at 2 x width + 1, its outline too;
// highlighting another gives both their widths back.
TEST_F(BakeChartLinesTest, AHighlightedOutlinedLineWidensItsOutlineToo)
{
    BuildBakeChart(1, 0, {2});
    probeColours.m_colouredOverlayBorders = 1;
    graph->Refresh();
    graph->UpdateLines(0);
    auto outlineOf = [&](int i) {
        CTSeries series;
        EXPECT_TRUE(graph->GetCurve(i)->GetSeries(series));
        return series.GetOutlinePen();
    };
    int outlined = -1;
    for (int i = 0; i < graph->GetCurveCount() && outlined < 0; ++i)
        if (outlineOf(i).GetVisible())
            outlined = i;
    ASSERT_GE(outlined, 0) << "the overlay's lines are outlined";
    const long width = outlineOf(outlined).GetWidth();
    graph->HighlightLine(outlined);
    EXPECT_EQ(outlineOf(outlined).GetWidth(), 2 * width + 1);
    graph->HighlightLine(outlined == 0 ? 1 : 0);
    EXPECT_EQ(outlineOf(outlined).GetWidth(), width);
}

// Where cure windows overlap, the legend's overlap rows show the hatch and
// colour the chart fills the overlap with, after the windows' own rows.
TEST_F(BakeChartLinesTest, OverlapRowsOfTheLegendShowTheirAreaSymbol)
{
    BuildBakeChart(1, 0, {});
    auto* parameters = dynamic_cast<CBakeChartAnalysisParameters*>(recipe->FindAnalysisParameters(11, 0));
    ASSERT_NE(parameters, nullptr);
    auto* options = const_cast<CBakeChartAnalysisDisplayOptions*>(graph->DisplayOptions);
    ASSERT_NE(options, nullptr);
    parameters->RemoveAllCureWindows();
    parameters->AddCureWindow(HourWindow(180.0, 120.0, 10));
    parameters->AddCureWindow(HourWindow(160.0, 100.0, 40));
    options->SetDisplayOverlaps(1);
    options->SetOverlappedColourCount(1);
    options->SetOverlappedColour(0, 3);
    options->SetOverlappedPatternCount(1);
    options->SetOverlappedPattern(0, 0);  // a solid fill
    graph->LegendVisible = 1;
    graph->Refresh();
    graph->UpdateLines(0);
    graph->GetChart()->GetPicture();
    const QImage picture = graph->GetChart()->GetPicture().copy();
    const std::vector<long>& rows = graph->GetLegendRows();
    const size_t overlapRow = static_cast<size_t>(graph->GetLineCount()) + 2;
    ASSERT_EQ(rows.size(), overlapRow + 1) << "the lines, the two windows and their overlap";
    const COLORREF colour = probeColours.GetPaletteColour(3);
    const int x = graph->GetLegendRect().left + 8;
    const int mid = static_cast<int>(rows[overlapRow] + (rows[overlapRow] - rows[overlapRow - 1]) / 2);
    EXPECT_EQ(picture.pixel(x, mid), qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
}

// The clipboard of the export tests: what was put on it, and how often.
class CRecordingClipboard : public IClipboardService
{
public:
    CRecordingClipboard() { SetClipboardService(this); }
    ~CRecordingClipboard() override { SetClipboardService(nullptr); }
    bool SetText(const std::string&, const std::string& value) override
    {
        text = value;
        ++puts;
        return true;
    }
    std::string text;
    int puts = 0;
};

std::vector<std::vector<std::string>> SplitExport(const std::string& text, char separator)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::string field;
        std::istringstream parts(line);
        while (std::getline(parts, field, separator))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// The run's bake chart results as the export gives them, row by row, and
// the text itself.
std::vector<std::vector<std::string>> ExportResults(CVekfile* run, CUnitsFormatter& units, std::string& text)
{
    CRecordingClipboard clipboard;
    CBakeChartExport exporter(nullptr, &units, 1);
    exporter.SetRun(run);
    EXPECT_EQ(exporter.Export(0), 1);
    text = clipboard.text;
    return SplitExport(text, units.GetListSeparator());
}

TEST_F(BakeChartLinesTest, ResultsExportOneRowPerLevelAndTheInvalidTextForTimeZero)
{
    // The last level lies above every probe's peak.
    BuildBakeChart(1, 0, {}, {100.0, 150.0, 1000.0});
    CRecordingClipboard clipboard;
    // As text, the curves' verdicts are the table's last row (in CSV they
    // come with the '#' header, after the table).
    CBakeChartExport exporter(nullptr, &units, 0);
    exporter.SetRun(run.get());
    ASSERT_EQ(exporter.Export(0), 1);
    const auto rows = SplitExport(clipboard.text, units.GetListSeparator());
    // Three levels and the verdicts against the default cure window (then
    // the window itself).
    ASSERT_GE(rows.size(), 5u) << clipboard.text;
    // The level column and the five enabled temperature probes.
    EXPECT_EQ(rows[0].size(), 6u) << clipboard.text;
    EXPECT_EQ(rows[3][0], units.FormatDegreesC(1000.0));
    for (size_t c = 1; c < rows[3].size(); ++c)
        EXPECT_EQ(rows[3][c], units.GetInvalidValueText()) << c;
    EXPECT_NE(rows[1][1], units.GetInvalidValueText());
    // Curves at 100 and 150 degrees never reach a window of 160 to 220.
    ASSERT_EQ(rows[4].size(), 6u) << clipboard.text;
    EXPECT_EQ(rows[4][0], "Cure window");
    for (size_t c = 1; c < rows[4].size(); ++c)
        EXPECT_EQ(rows[4][c], "Fail") << c;
}

// With the mean worked out (as the grid then shows it), the export gives it
// after the probes: the mean of the times of the curves that reached the
// level, how many did and of how many, each a column of its own; a level
// reached by some curves only leaves the others out of its mean.
TEST_F(BakeChartLinesTest, ResultsExportTheMeanOfTheCurvesThatReachEachLevel)
{
    BuildBakeChart(3, 0, {}, {200.0, 210.0, 215.0, 1000.0});
    std::string text;
    const auto rows = ExportResults(run.get(), units, text);
    ASSERT_GE(rows.size(), 5u) << text;
    // The level, the five enabled probes, the mean and its two counts.
    ASSERT_EQ(rows[0].size(), 9u) << text;
    EXPECT_EQ(rows[0][6].rfind("Mean (", 0), 0u) << rows[0][6];
    EXPECT_EQ(rows[0][7], "Curves reaching");
    EXPECT_EQ(rows[0][8], "Curves");
    bool partly = false;
    for (size_t r = 1; r <= 4; ++r) {
        SCOPED_TRACE(rows[r][0]);
        ASSERT_EQ(rows[r].size(), 9u);
        double sum = 0.0;
        int reached = 0;
        for (size_t c = 1; c <= 5; ++c)
            if (rows[r][c] != units.GetInvalidValueText()) {
                sum += std::stod(rows[r][c]);
                ++reached;
            }
        EXPECT_EQ(rows[r][7], std::to_string(reached));
        EXPECT_EQ(rows[r][8], "5");
        if (reached == 0) {
            EXPECT_EQ(rows[r][6], units.GetInvalidValueText());
        } else {
            EXPECT_NEAR(std::stod(rows[r][6]), sum / reached, 0.006);
        }
        partly = partly || (reached > 0 && reached < 5);
    }
    EXPECT_TRUE(partly) << "a level some curves reach and others do not: " << text;
    // Without the mean worked out there is no mean to export.
    BuildBakeChart(1, 0, {}, {100.0, 120.0, 150.0, 1000.0});
    const auto plain = ExportResults(run.get(), units, text);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain[0].size(), 6u) << text;
}

TEST_F(BakeChartLinesTest, ResultsOfAnOverlayExportWithItsProbeColumns)
{
    BuildBakeChart(1, 1, {2});
    // The run itself has lost its results: the overlay's stand in.
    run->GetResultsSet(0)->GetAnalysis(0)->SetResults(nullptr);
    CRecordingClipboard clipboard;
    CBakeChartExport exporter(nullptr, &units, 0);
    exporter.SetRun(run.get());
    ASSERT_EQ(exporter.Export(0), 1);
    const auto rows = SplitExport(clipboard.text, units.GetListSeparator());
    // Two levels and the overlay's verdicts (then the window).
    ASSERT_GE(rows.size(), 4u) << clipboard.text;
    ASSERT_EQ(rows[0].size(), 3u) << "the level and the overlay's two probes: " << clipboard.text;
    EXPECT_EQ(rows[3][0], "Cure window");
    for (size_t r = 1; r < 4; ++r)
        for (size_t c = 1; c < rows[r].size(); ++c)
            EXPECT_NE(rows[r][c], units.GetInvalidValueText()) << r << "," << c;
}

TEST_F(BakeChartLinesTest, AnExportOfNothingLeavesClipboardAndFileAlone)
{
    BuildBakeChart(1, 1, {});
    model_a::ScratchDir dir;
    CRecordingClipboard clipboard;
    clipboard.text = "kept";
    // The results gone in every run: nothing to export, and neither the
    // clipboard nor the file is touched.
    run->GetResultsSet(0)->GetAnalysis(0)->SetResults(nullptr);
    CBakeChartExport exporter(nullptr, &units, 1);
    exporter.SetRun(run.get());
    exporter.m_bFile = 1;
    exporter.SetFileName(dir.File("nothing"));
    EXPECT_EQ(exporter.Export(0), 0);
    EXPECT_TRUE(exporter.IsNothingToExport());
    EXPECT_EQ(clipboard.puts, 0);
    EXPECT_EQ(clipboard.text, "kept");
    EXPECT_FALSE(std::ifstream(dir.File("nothing") + ".csv").good());
}

TEST_F(BakeChartLinesTest, CureWindowsExportOfNoWindowEmptiesClipboardOrFile)
{
    // Windows that are no longer there must not stay on the clipboard or
    // in the file of an earlier export (the dialog asked before replacing).
    BuildBakeChart(1, 0, {});
    auto* parameters = dynamic_cast<CBakeChartAnalysisParameters*>(recipe->FindAnalysisParameters(11, 0));
    ASSERT_NE(parameters, nullptr);
    parameters->RemoveAllCureWindows();
    for (bool toFile : {false, true}) {
        SCOPED_TRACE(toFile ? "to a file" : "to the clipboard");
        model_a::ScratchDir dir;
        const std::string earlier = "#window,\r\n1:00,150,\r\n";
        const std::string file = dir.File("windows") + ".csv";
        std::ofstream(file, std::ios::binary) << earlier;
        CRecordingClipboard clipboard;
        clipboard.text = "earlier";
        CBakeChartExport exporter(nullptr, &units, 1);
        exporter.SetRun(run.get());
        if (toFile) {
            exporter.m_bFile = 1;
            exporter.SetFileName(dir.File("windows"));
        }
        EXPECT_EQ(exporter.Export(1), 1);
        EXPECT_FALSE(exporter.IsNothingToExport());
        std::ifstream written(file, std::ios::binary);
        std::stringstream text;
        text << written.rdbuf();
        EXPECT_EQ(text.str(), toFile ? "" : earlier);
        EXPECT_EQ(clipboard.text, toFile ? "earlier" : "");
        EXPECT_EQ(clipboard.puts, toFile ? 0 : 1);
    }
}

TEST_F(BakeChartLinesTest, AMouseRestingOnALineShowsItsTooltip)
{
    BuildBakeChart(1, 0, {});
    graph->GetChart()->GetPicture();
    const CGSimpleLine* line = graph->GetLine(0);
    int count = 0;
    const double *x = nullptr, *y = nullptr;
    line->GetPoints(count, x, y);
    ASSERT_GE(count, 2);
    // Halfway along the first segment.
    graph->ShowLineTooltip((x[0] + x[1]) / 2, (y[0] + y[1]) / 2);
    ASSERT_NE(graph->GetLineTooltip(), nullptr);
    EXPECT_EQ(graph->GetLineTooltip()->text().toStdString(), line->m_legendText);
    graph->HideLineTooltip();
    EXPECT_EQ(graph->GetLineTooltip(), nullptr);
    // Far from every line: none.
    graph->ShowLineTooltip(x[0] + 1e9, -1e6);
    EXPECT_EQ(graph->GetLineTooltip(), nullptr);
}

class BakeChartReportTest : public BakeChartLinesTest
{
protected:
    BakeChartReportTest() : image(800, 600, QImage::Format_RGB32), dc(&image) {}
    void FillReport()
    {
        report = std::make_unique<CBakeChartReportGrid>(&dc);
        report->m_pVekfile = run.get();
        report->m_pUnitsFormatter = &units;
        report->m_pProbeColours = &probeColours;
        report->Fill();
    }
    std::string Cell(int row, int col) { return report->GetCell(row, col)->text.str(); }
    QImage image;
    CDC dc;
    std::unique_ptr<CBakeChartReportGrid> report;
};

TEST_F(BakeChartReportTest, OneRowPerLevelAndAColumnPerEnabledTemperatureProbe)
{
    BuildBakeChart(1, 1, {}, {100.0, 150.0, 1000.0});
    FillReport();
    // Probes 1 to 6 but the disabled 5; the humidity probe has none.
    // Three levels and the verdict row.
    ASSERT_EQ(report->GetRowCount(), 5);
    ASSERT_EQ(report->GetColumnCount(), 6);
    EXPECT_EQ(Cell(4, 0), "Cure window (cumulative time)");
    EXPECT_EQ(Cell(4, 1), " Fail");
    EXPECT_EQ(Cell(1, 0), units.FormatDegreesC(100.0));
    EXPECT_EQ(Cell(0, 1).rfind("#1", 0), 0u) << Cell(0, 1);
    EXPECT_EQ(Cell(0, 4).rfind("#4", 0), 0u) << Cell(0, 4);
    // The level above every peak: the invalid text.
    EXPECT_EQ(Cell(3, 1), " " + units.GetInvalidValueText());
    EXPECT_NE(Cell(1, 1), " " + units.GetInvalidValueText());
    report->Draw();
}

TEST_F(BakeChartReportTest, BothTimesShowTwoTimesPerCell)
{
    // The last level lies above every peak.
    BuildBakeChart(3, 1, {}, {100.0, 150.0, 1000.0});
    FillReport();
    ASSERT_GT(report->GetColumnCount(), 1);
    EXPECT_NE(Cell(1, 1).find('\t'), std::string::npos) << Cell(1, 1);
    // The run's combined column comes after its probe columns and shows, at
    // every level, the mean of the probes' times (the mean row), not the
    // time of the probe before it, and how many of the curves reached the
    // level (the five enabled temperature probes, none the last level).
    const auto& columns = report->GetColumns();
    ASSERT_FALSE(columns.empty());
    EXPECT_TRUE(columns.back().combined);
    const auto* results =
        dynamic_cast<const CBakeChartAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(results, nullptr);
    ASSERT_GT(results->GetRowCount(), results->GetProbeNumberCount()) << "a mean row";
    const CBakeChartResult* mean = results->GetMeanResult(0);
    const CBakeChartResult* last = results->GetResult(columns.back().resultRow, 0);
    ASSERT_TRUE(mean != nullptr && mean->IsValid() && last != nullptr);
    const int col = report->GetColumnCount() - 1;
    ASSERT_EQ(results->GetLevelCount(), 3);
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        ASSERT_NE(mean->GetTime(level), last->GetTime(level)) << "the fixture's probes differ";
        EXPECT_EQ(Cell(level + 1, col), " " + units.FormatTime(mean->GetTime(level)) + " (5 of 5)");
    }
    EXPECT_EQ(Cell(3, col), " " + units.GetInvalidValueText() + " (0 of 5)");
    EXPECT_EQ(Cell(3, 1), " " + units.GetInvalidValueText()) << "a probe's own time says no count";
    // A probe's deviation from the mean keeps its sign, "+" too.
    bool longer = false;
    for (int c = 0; c + 1 < static_cast<int>(columns.size()); ++c) {
        const CBakeChartResult* probe = results->GetResult(columns[static_cast<size_t>(c)].resultRow, 0);
        if (probe == nullptr || probe->GetDeviation(0) <= CMilliseconds(0))
            continue;
        longer = true;
        const std::string cell = Cell(1, c + 1);
        EXPECT_EQ(cell.substr(cell.find('\t') + 1), " +" + units.FormatTime(probe->GetDeviation(0))) << cell;
    }
    EXPECT_TRUE(longer) << "a probe above the mean at the first level";
}

// With runs laid over the run, the printed table groups its columns as the
// page and the calculation do (the sort-by setting): means across each
// run's probes give each run's probes then its mean; means across the runs
// give each probe number's curves then their mean. A grid orientation that
// says otherwise does not make a run's time stand under a mean.
TEST_F(BakeChartReportTest, WithOverlaysTheColumnsAreGroupedWhereTheMeansWereFormed)
{
    for (const int orientation : {0, 1}) {
        SCOPED_TRACE(orientation);
        BuildBakeChart(3, orientation, {2});
        run->GetResultsSet(0)->GetAnalysis(0)->GetDisplayOptions()->SetSortBy(1);
        run->GetResultsSet(0)->GetAnalysis(0)->Calculate();
        FillReport();
        const auto& columns = report->GetColumns();
        const auto* results =
            dynamic_cast<const CBakeChartAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
        ASSERT_NE(results, nullptr);
        ASSERT_GT(results->GetRowCount(), results->GetProbeNumberCount()) << "a mean row of the run";
        // The run's own five enabled temperature probes come first, then its
        // mean.
        size_t c = 0;
        while (c < columns.size() && !columns[c].combined) {
            EXPECT_EQ(columns[c].runIndex, -1) << c;
            ++c;
        }
        ASSERT_LT(c, columns.size());
        EXPECT_EQ(c, 5u);
        const CBakeChartResult* mean = results->GetMeanResult(0);
        ASSERT_TRUE(mean != nullptr && mean->IsValid());
        EXPECT_EQ(Cell(1, static_cast<int>(c) + 1).rfind(" " + units.FormatTime(mean->GetTime(0)) + " (", 0), 0u)
            << Cell(1, static_cast<int>(c) + 1);
    }
}

// A humidity probe among the temperature probes has no row of the results:
// each probe's column still gives that probe's own times, not the next
// row's (the last probe's column the mean's).
TEST_F(BakeChartReportTest, AHumidityProbeBeforeATemperatureProbeLeavesEachColumnItsOwnTimes)
{
    BuildBakeChart(3, 1, {}, {100.0, 150.0, 1000.0});
    run->GetProbeResult(1)->SetMeasurementType(result_grid_fixture::kHumidityType);
    run->GetResultsSet(0)->GetAnalysis(0)->Calculate();
    FillReport();
    const auto* results =
        dynamic_cast<const CBakeChartAnalysisResults*>(run->GetResultsSet(0)->GetAnalysis(0)->GetResults());
    ASSERT_NE(results, nullptr);
    int checked = 0;
    const auto& columns = report->GetColumns();
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].combined)
            continue;
        const int number = run->GetProbeResult(columns[c].probeIndex)->GetProbeNumber();
        SCOPED_TRACE(number);
        EXPECT_NE(number, 2) << "the humidity probe has no column";
        // The results' own row of that probe number.
        const CBakeChartResult* own = nullptr;
        for (int row = 0; row < results->GetProbeNumberCount(); ++row)
            if (static_cast<int>(results->GetProbeNumber(row)) == number)
                own = results->GetResult(row, 0);
        ASSERT_TRUE(own != nullptr && own->IsValid());
        const std::string cell = Cell(1, static_cast<int>(c) + 1);
        EXPECT_EQ(cell.substr(0, cell.find('\t')), " " + units.FormatTime(own->GetTime(0))) << cell;
        ++checked;
    }
    EXPECT_EQ(checked, 4) << "probes 1, 3, 4 and 6 (5 is switched off)";
}

TEST_F(BakeChartReportTest, WithoutResultsTheTableIsEmpty)
{
    BuildBakeChart(1, 1, {});
    run->GetResultsSet(0)->GetAnalysis(0)->SetResults(nullptr);
    FillReport();
    EXPECT_EQ(report->GetRowCount(), 0);
    // A run without a bake chart analysis at all.
    CVekfile bare(0);
    CBakeChartReportGrid empty(&dc);
    empty.m_pVekfile = &bare;
    empty.m_pUnitsFormatter = &units;
    empty.Fill();
    EXPECT_EQ(empty.GetRowCount(), 0);
}

TEST_F(BakeChartReportTest, ACureWindowTheCurvesRunThroughPassesThemInPrintAndExport)
{
    BuildBakeChart(1, 1, {}, {100.0, 150.0});
    // A window over the whole chart: every curve runs through it.
    auto* parameters = dynamic_cast<CBakeChartAnalysisParameters*>(recipe->FindAnalysisParameters(11, 0));
    ASSERT_NE(parameters, nullptr);
    CCureWindow everywhere;
    for (const auto& [minutes, degrees] :
         std::vector<std::pair<long long, double>>{{0, 0}, {6000, 0}, {6000, 2000}, {0, 2000}})
        everywhere.AddPoint(CTimeMeasurementPair(CMilliseconds(minutes * 60000), degrees));
    parameters->SetCureWindow(0, everywhere);
    run->GetResultsSet(0)->GetAnalysis(0)->Calculate();
    FillReport();
    // Two levels, then the verdict row.
    ASSERT_EQ(report->GetRowCount(), 4);
    EXPECT_EQ(Cell(3, 0), "Cure window (cumulative time)");
    for (int col = 1; col < report->GetColumnCount(); ++col)
        EXPECT_EQ(Cell(3, col), " Pass") << col;

    // The export, as text and as CSV without the '#' header, carries the
    // verdicts, how they were judged and the window judged, point by point;
    // in CSV on '#' lines after the table of numbers.
    for (int csv : {0, 1}) {
        SCOPED_TRACE(csv);
        const std::string mark = csv ? "#" : "";
        CRecordingClipboard clipboard;
        CBakeChartExport exporter(nullptr, &units, csv);
        exporter.SetRun(run.get());
        ASSERT_EQ(exporter.Export(0), 1);
        const auto rows = SplitExport(clipboard.text, units.GetListSeparator());
        // The headings, two levels, the verdicts, the rule and the window's
        // four points.
        ASSERT_EQ(rows.size(), 9u) << clipboard.text;
        EXPECT_EQ(rows[3][0], mark + "Cure window");
        for (size_t c = 1; c < rows[3].size(); ++c)
            EXPECT_EQ(rows[3][c], "Pass") << c;
        EXPECT_EQ(rows[4][0].rfind(mark + "Judged on the whole time at or above each level", 0), 0u) << rows[4][0];
        const std::pair<long long, double> points[] = {{0, 0}, {6000, 0}, {6000, 2000}, {0, 2000}};
        for (size_t p = 0; p < 4; ++p) {
            const auto& row = rows[5 + p];
            ASSERT_EQ(row.size(), 4u) << clipboard.text;
            EXPECT_EQ(row[0], mark + "Cure window point");
            EXPECT_EQ(row[1], "Window 1");
            EXPECT_EQ(row[2], units.FormatTime(CMilliseconds(points[p].first * 60000)));
            EXPECT_EQ(row[3], units.FormatTemperature(points[p].second));
        }
    }
}

} // namespace bake_chart_graph_page_test
