// The solar uniformity tab and the 3-D view beside it over a real run: the
// sort button only with more than one run, where the 3-D view stands, its
// title and the rotation it keeps in the options.
#include "kalvix/analysisui/ui/pages/solar_uniformity_page.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/three_d_graph_view.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_surface.h"
#include "kalvix/graph/ui/tools/axis_labeller.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/process/zone_calculation.h"
#include "platform/chart/graph.h"
#include "platform/ui/registered_message.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QResizeEvent>

#include <gtest/gtest.h>

namespace solar_page_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

class SolarPageTest : public CResultGridTest
{
protected:
    void BuildSolar(const SRunShape& shape)
    {
        auto* analysis = new CSolarAnalysis;
        analysis->SetDisplayOptions(new CSolarAnalysisDisplayOptions);
        analysis->SetFlags(0x1FF);
        auto* parameters = new CSolarAnalysisParameters;
        CZoneCalculation zones;
        zones.SetCalculationType(1);
        parameters->GetZoneCalculation() = zones;
        Build(shape, analysis, parameters);
    }
    CAnalysisSolarUniformityPage* SolarPage() const
    {
        return dynamic_cast<CAnalysisSolarUniformityPage*>(view.GetPage(0));
    }
};

TEST_F(SolarPageTest, TheSortButtonOnlyWithMoreThanOneRun)
{
    BuildSolar({});
    ASSERT_NE(SolarPage(), nullptr);
    EXPECT_TRUE(SolarPage()->GetItemButtons().empty());
    BuildSolar({.overlays = {3}});
    ASSERT_NE(SolarPage(), nullptr);
    ASSERT_EQ(SolarPage()->GetItemButtons().size(), 1u);
    CAnalysisDisplayOptions* options = Analysis()->GetDisplayOptions();
    const int before = options->GetSortBy();
    for (int press = 1; press <= 2; ++press) {
        SendMessage(SolarPage(), kPageButtonMessage, 0, reinterpret_cast<LPARAM>(SolarPage()->GetItemButtons()[0]));
        EXPECT_EQ(Analysis()->GetDisplayOptions()->GetSortBy(), press % 2 == 1 ? (before == 1 ? 0 : 1) : before);
    }
}

TEST_F(SolarPageTest, TheThreeDViewStandsBesideTheGridAndKeepsItsWidth)
{
    BuildSolar({});
    ASSERT_EQ(view.GetSolarPageIndex(), 0);
    C3DGraphView* view3D = view.Get3DView();
    ASSERT_NE(view3D, nullptr);
    view.ShowPage(0, 0);
    EXPECT_TRUE(view3D->isVisibleTo(&view));
    EXPECT_EQ(view3D->geometry().left(), 8);
    EXPECT_GE(SolarPage()->geometry().left(), view3D->geometry().right() + 15);
    // However narrow the pane, the 3-D window reaches 398 pixels.
    for (const int width : {200, 600, 2000})
        EXPECT_GE(view.Get3DViewRect(width).right() + 1, 398) << width;
    // Another tab hides it.
    view.ShowPage(view.GetViewDataPageIndex(), 0);
    EXPECT_FALSE(view3D->isVisibleTo(&view));
}

TEST_F(SolarPageTest, TheThreeDViewTitleAndRotation)
{
    BuildSolar({});
    view.ShowPage(0, 0);
    C3DGraphView* view3D = view.Get3DView();
    ASSERT_NE(view3D, nullptr);
    ASSERT_NE(view3D->GetGraph(), nullptr);
    // A run without a file name.
    const CString untitled = kalvix::ui::LoadKitString(33496);
    EXPECT_EQ(view3D->GetGraph()->GetTitleText(0), untitled.IsEmpty() ? std::string("Untitled") : untitled.GetString());
    ASSERT_NE(view3D->GetSurface(), nullptr);
    // The turned surface's labels keep wider gaps than a flat chart's.
    auto* axes = dynamic_cast<CGAxes*>(view3D->GetGraph()->GetPlugin(0));
    ASSERT_NE(axes, nullptr);
    ASSERT_NE(axes->GetAxisLabeller(), nullptr);
    EXPECT_EQ(axes->GetAxisLabeller()->m_verticalWideGap, 20);
    EXPECT_EQ(axes->GetAxisLabeller()->m_horizontalWideGap, 30);
    // The user turns the surface: the options keep it for the next showing.
    view3D->GetSurface()->SetRotation(300);
    view3D->GetSurface()->SetElevation(320);
    view3D->KeepRotation();
    EXPECT_EQ(view.GetViewOptions()->m_n3DRotation, 300);
    EXPECT_EQ(view.GetViewOptions()->m_n3DElevation, 320);
    view.Rebuild(1);
    view.ShowPage(0, 0);
    ASSERT_EQ(view.Get3DView(), view3D);
    EXPECT_EQ(view3D->GetSurface()->GetRotation(), 300);
    EXPECT_EQ(view3D->GetSurface()->GetElevation(), 320);
}

// With fewer than two probes to draw the 3-D view says so in the analysis
// view's own words, not the surface's general ones.
TEST_F(SolarPageTest, AnEmptySurfaceShowsTheViewsNoDataText)
{
    auto* analysis = new CSolarAnalysis;
    analysis->SetDisplayOptions(new CSolarAnalysisDisplayOptions);
    analysis->SetFlags(0x1FF);
    auto* parameters = new CSolarAnalysisParameters;
    parameters->GetZoneCalculation().SetCalculationType(1);
    Build({}, analysis, parameters, [](CVekfile& each) {
        for (int p = 1; p < each.GetProbeCount(); ++p)
            each.GetProbeResult(p)->SetEnabled(false);
    });
    view.ShowPage(0, 0);
    C3DGraphView* view3D = view.Get3DView();
    ASSERT_NE(view3D, nullptr);
    ASSERT_NE(view3D->GetSurface(), nullptr);
    ASSERT_TRUE(view3D->GetSurface()->HasNoSurface());
    const CString pack = kalvix::ui::LoadKitString(IDS_3D_NO_DATA);
    const std::string expected = pack.IsEmpty() ? "Not enough data" : pack.GetString();
    ASSERT_NE(expected, kalvix::ui::LoadKitString(34001).GetString());
    std::vector<std::string> shown;
    for (long t = 0; t < view3D->GetGraph()->GetToolCount(); ++t)
        if (view3D->GetGraph()->GetTool(t).GetActive())
            shown.push_back(view3D->GetGraph()->GetTool(t).GetText());
    EXPECT_EQ(shown, std::vector<std::string>{expected});
}

TEST_F(SolarPageTest, TheRightClickMenuCopiesThePicture)
{
    BuildSolar({});
    view.ShowPage(0, 0);
    C3DGraphView* view3D = view.Get3DView();
    ASSERT_NE(view3D, nullptr);
    view3D->SetMenuRunner([](QMenu* menu, const QPoint&) { return menu->actions().value(0); });
    for (const int openGL : {0, 1}) {
        view.GetViewOptions()->m_b3DOpenGL = openGL;
        QApplication::clipboard()->clear();
        // The right press on the chart and its only entry.
        view3D->GetGraph()->ChartMouseDown(2, 0, 20, 20);
        const QImage copied = QApplication::clipboard()->image();
        ASSERT_FALSE(copied.isNull()) << openGL;
        // Either way the picture is the whole view (the chart fills it).
        EXPECT_EQ(copied.size() / copied.devicePixelRatio(), view3D->size()) << openGL;
    }
}

// Drawn through OpenGL the surface takes its dense presentation, whose zoom
// follows the window's height when it is built and on every resize (the
// taller the window, the closer the zoom comes to 36); otherwise the zoom
// stays 80 whatever the size.
TEST_F(SolarPageTest, TheOpenGLSurfaceZoomFollowsTheWindowHeight)
{
    BuildSolar({});
    const struct
    {
        int openGL;
        int height;
        long zoom;
    } cases[] = {{1, 300, 85}, {1, 900, 36}, {1, 90, 220}, {0, 300, 80}, {0, 900, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "OpenGL " << c.openGL << ", height " << c.height);
        view.GetViewOptions()->m_b3DOpenGL = c.openGL;
        view.Rebuild(1);
        view.ShowPage(0, 0);
        C3DGraphView* view3D = view.Get3DView();
        ASSERT_NE(view3D, nullptr);
        ASSERT_NE(view3D->GetSurface(), nullptr);
        view3D->resize(view3D->width(), c.height);
        QResizeEvent resized(QSize(view3D->width(), c.height), QSize(view3D->width(), c.height + 1));
        QApplication::sendEvent(view3D, &resized);
        EXPECT_EQ(view3D->GetSurface()->GetZoom(), c.zoom);
    }
}

} // namespace solar_page_test
