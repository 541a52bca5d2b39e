// The developer tools: the test graph dialog's switches and the test
// correction.
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/spc/ui/test_graph_dlg.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/tests/test_app.h"
#include "platform/ui/tests/wait_for_events.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

namespace test_graph_dlg_test {

TEST(TestGraphDialog, TheSwitchesReachTheGraph)
{
    kalvix::ui::test::App();
    auto run = MakeSampleRun(2, 20, [](int probe, int sample) { return 20.0 + sample + probe; }, true);
    CTestGraphDialog dialog;
    // Without its graph the handlers leave everything alone.
    dialog.OnLegendCheck();
    dialog.OnTitleChanged();
    EXPECT_EQ(dialog.GetGraphView(), nullptr);
    dialog.m_pVekfile = run.get();
    dialog.EnsureInitialised();
    CSimpleGraphView* graph = dialog.GetGraphView();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetTitle(), "Untitled");
    EXPECT_TRUE(graph->GetTitleVisible());
    EXPECT_TRUE(graph->GetLegendVisible());
    EXPECT_TRUE(graph->GetZoomEnabled());
    EXPECT_EQ(graph->GetVekfile(), run.get());
    for (int id : {IDC_TEST_GRAPH_TITLE_SHOWN, IDC_TEST_GRAPH_LEGEND_SHOWN, IDC_TEST_GRAPH_ZOOMING})
        EXPECT_TRUE(dialog.GetDlgItemAs<QCheckBox>(id)->isChecked()) << id;
    EXPECT_EQ(dialog.GetDlgItemAs<QLineEdit>(IDC_TEST_GRAPH_TITLE)->text(), QStringLiteral("Untitled"));

    dialog.GetDlgItemAs<QCheckBox>(IDC_TEST_GRAPH_LEGEND_SHOWN)->click();
    EXPECT_FALSE(graph->GetLegendVisible());
    dialog.GetDlgItemAs<QCheckBox>(IDC_TEST_GRAPH_TITLE_SHOWN)->click();
    EXPECT_FALSE(graph->GetTitleVisible());
    dialog.GetDlgItemAs<QCheckBox>(IDC_TEST_GRAPH_ZOOMING)->click();
    EXPECT_FALSE(graph->GetZoomEnabled());
    // Leaving the title empty leaves the graph without a title.
    dialog.GetDlgItemAs<QLineEdit>(IDC_TEST_GRAPH_TITLE)->clear();
    dialog.OnTitleChanged();
    EXPECT_EQ(graph->GetTitle(), "");
}

// The graph takes the whole of its place when the dialog shows, and again
// when the user makes the dialog larger.
TEST(TestGraphDialog, TheGraphFillsItsPlace)
{
    kalvix::ui::test::App();
    auto run = MakeSampleRun(2, 20, [](int probe, int sample) { return 20.0 + sample + probe; }, true);
    CTestGraphDialog dialog;
    dialog.m_pVekfile = run.get();
    dialog.show();
    CSimpleGraphView* graph = dialog.GetGraphView();
    ASSERT_NE(graph, nullptr);
    QWidget* place = dialog.GetDlgItem(IDC_TEST_GRAPH_PLACE);
    ASSERT_NE(place, nullptr);
    auto fills = [&] { return place->width() > 200 && graph->geometry() == place->rect(); };
    EXPECT_TRUE(kalvix::ui::test::ProcessEventsUntil(fills)) << graph->width() << "x" << graph->height() << " in "
                                                             << place->width() << "x" << place->height();
    const QSize before = place->size();
    dialog.resize(dialog.width() + 200, dialog.height() + 150);
    EXPECT_TRUE(kalvix::ui::test::ProcessEventsUntil([&] { return fills() && place->size() != before; }))
        << graph->width() << "x" << graph->height();
    dialog.hide();
}

TEST(TestGraphDialog, OnlyARunThatLoadsIsShown)
{
    kalvix::ui::test::App();
    int shown = 0;
    kalvix::ui::CScopedModalLoopHandler loop([&shown](QDialog&) { return ++shown, IDOK; });
    EXPECT_EQ(RunTestGraphDialog("/nonexistent/run.vek", nullptr), IDCANCEL);
    EXPECT_EQ(RunTestGraphDialog(CString(), nullptr), IDCANCEL);
    EXPECT_EQ(shown, 0);
}

TEST(TestMeasurementCorrection, SixGroupsReplaceTheCorrectionEachTime)
{
    auto run = MakeSampleRun(6, 30, [](int, int sample) { return 150.0 + 10 * sample; }, true);
    ApplyTestMeasurementCorrection(run.get(), nullptr);
    EXPECT_EQ(run->GetProbeCalibrationOffsets(), nullptr);
    ApplyTestMeasurementCorrection(nullptr, nullptr);
    CUnitsFormatter formatter;
    ApplyTestMeasurementCorrection(run.get(), &formatter);
    const CMeasurementCorrection* first = run->GetProbeCalibrationOffsets();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetCorrectionProbesCount(), 6);
    EXPECT_EQ(first->GetCorrectionProbes(2)->GetSetPointCount(), 5);
    EXPECT_EQ(first->GetCorrectionProbes(5)->GetProbe(0), 6u);
    ApplyTestMeasurementCorrection(run.get(), &formatter);
    ASSERT_NE(run->GetProbeCalibrationOffsets(), nullptr);
    EXPECT_EQ(run->GetProbeCalibrationOffsets()->GetCorrectionProbesCount(), 6);
}

} // namespace test_graph_dlg_test
