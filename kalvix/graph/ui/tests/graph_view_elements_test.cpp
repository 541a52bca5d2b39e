// The main graph view's chart titles and the elements its rebuilds leave,
// offscreen.
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/tests/graph_view_fixture.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "platform/chart/graph.h"

#include <gtest/gtest.h>

namespace graph_view_elements_test {

using graph_view_fixture::CViewSetUp;

// The profile chart's title by the run's kind: a comparison, a comparison
// with its reference, a furnace run that is no survey (in red), and a
// prediction named by the oven, product and target it was made from.
TEST(GraphViewElements, ProfileTitleByTheKindOfRun)
{
    CScopedStringTable texts({{1330, "Comparison: %s"}, {1415, "Reference: %s"}, {1593, "not a survey"},
                              {2643, "%s"}, {2073, "Prediction: %s, %s, %s"}, {1209, "%s  (%s)"}, {149, "Untitled"},
                              {467, "Prediction"}, {1547, ":"}, {1576, "Process Limits:"}});
    struct Case {
        int family;
        int runType;
        int predictionKind;
        const char* title;
        COLORREF colour;
    };
    const std::vector<Case> cases = {
        {kFamilyOven, 5, -1, "Comparison: Line 3", 0xFF0000},
        {kFamilyOven, 7, -1, "Comparison: Line 3, Reference: Golden", 0xFF0000},
        {kFamilyFurnace, 2, -1, "Line 3 (not a survey)", 255},
        {kFamilyFurnace, 1, -1, "Line 3", 0xFF0000},
        {kFamilyReflow, 1, 0, "Prediction: Reflow 7, Board, Target", 0xFF0000},
        {kFamilyReflow, 1, 3, "Prediction: Line 3, Process Limits: Tight", 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CViewSetUp s(c.family);
        CVekfile* run = s.SetRun(2, 100);
        run->SetFilename("/runs/Line 3.vek");
        run->SetRunType(c.runType);
        auto reference = MakeSampleRun(1, 100, [](int, int i) { return 20.0 + i; }, false);
        reference->SetFilename("/runs/Golden.vek");
        run->AddOverlay(reference.release());
        run->GetProcessFile()->GetOven()->SetFilePath("/ovens/Reflow 7.ovn");
        if (run->GetProcessFile()->GetProduct() == nullptr)
            run->GetProcessFile()->SetProduct(new CProduct);
        run->GetProcessFile()->GetProduct()->SetFilePath("/products/Board.prd");
        CToleranceCurve target;
        target.SetFilename("/curves/Target.tol");
        s.predictionKind = c.predictionKind;
        s.predictionTarget = c.predictionKind >= 0 ? &target : nullptr;
        CRecipePredictionProcessLimits limits;
        limits.m_name = "/limits/Tight.lim";
        s.predictionLimits = c.predictionKind == 3 ? &limits : nullptr;
        CGraphView& view = s.Make();
        view.OnUpdate(kHintRedraw, DWORD(0));
        CGraph* chart = view.GetProfileChart();
        const std::string title = chart->GetTitleText(0);
        EXPECT_EQ(title.substr(0, title.find(" [")), c.title);
        EXPECT_EQ(chart->GetTitleFont().GetColor(), c.colour);
    }
}

// Rebuilding the 3-D chart and the thermo graph again and again leaves one
// surface and one thermo graph.
TEST(GraphViewElements, RebuildsLeaveOneSurfaceAndOneThermoGraph)
{
    CViewSetUp s(kFamilyOven);
    s.SetRun(3, 100);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(view.Build3DChart(), 1);
        ASSERT_EQ(view.BuildThermoGraphChart(), 1);
    }
    EXPECT_EQ(view.Get3DChart()->CountPlugins("CGSurface"), 1);
    EXPECT_EQ(view.GetThermoChart()->CountPlugins("CGThermoGraph"), 1);
}

// A kiln without zones whose run shows its loggers on separate tabs gets no
// oven-start line.
TEST(GraphViewElements, NoOvenStartLineOnSeparateLoggerTabs)
{
    CViewSetUp s(kFamilyKiln);
    CVekfile* run = s.SetRun(2, 100);
    run->GetOven()->RemoveZones(0);
    CGraphView& view = s.Make();
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_GE(view.GetOvenStartLineIndex(), 0);
    run->SetSeparateLoggerTabs(1, false);
    view.OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_EQ(view.GetOvenStartLineIndex(), -1);
}

} // namespace graph_view_elements_test
