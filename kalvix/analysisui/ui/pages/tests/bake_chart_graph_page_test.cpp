// The bake chart tab over a calculated bake chart: its chart of the probes'
// bake times, the entries of its menu that a live run or a locked process
// file greys, the copy request and where the buttons and title stand.
#include "kalvix/analysisui/ui/pages/bake_chart_graph_page.h"

#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/controls/ui/enhanced_button.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "platform/ui/registered_message.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include <set>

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
    EXPECT_EQ(chart->GetCurveCount(), results->GetProbeNumberCount());
    EXPECT_GT(chart->GetCurveCount(), 0);
    // The settings button and the title after it.
    ASSERT_NE(BakePage()->GetSettingsButton(), nullptr);
    EXPECT_EQ(BakePage()->GetTitleStatic()->x(), 89);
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

} // namespace bake_chart_graph_page_test
