#include "kalvix/graph/ui/editors/g_oven_editor.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/graph/ui/editors/tests/tolerance_curve_fixture.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace large_previewer_dlg_test {

using oven_run_fixture::COvenRun;

class LargePreviewerDlgTest : public ::testing::Test
{
protected:
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(LargePreviewerDlgTest, AnOvenOpensAtItsAspectAndTheCloseCallbackRunsOnce)
{
    COvenRun run{{{1000, "A", 1, 0, 0}, {2000, "B", 1, 0, 0}}};
    CLargePreviewerDlg dlg;
    dlg.SetProcessFile(run.run.GetProcessFile());
    dlg.ShowOvenPreview();
    dlg.SetInitialRect(0, 0, 780, 580, 1);
    int closed = 0;
    dlg.SetCloseCallback([&closed](CLargePreviewerDlg*) { ++closed; });
    dlg.EnsureInitialised();
    EXPECT_EQ(dlg.width(), 780);
    EXPECT_EQ(dlg.height(), 445);
    ASSERT_NE(dlg.GetOvenPreview(), nullptr);
    EXPECT_EQ(dlg.GetOvenPreview()->GetZoneLabels().size(), 2u);
    dlg.OnOK();
    dlg.OnCancel();
    EXPECT_EQ(closed, 1);
}

TEST_F(LargePreviewerDlgTest, DraggingTheTopEdgeKeepsTheBottomAndOtherContentSizesFreely)
{
    COvenRun run{{{1000, "A", 1, 0, 0}}};
    CLargePreviewerDlg dlg;
    dlg.SetProcessFile(run.run.GetProcessFile());
    dlg.ShowOvenPreview();
    CRect rect(100, 100, 450, 500);
    dlg.KeepOvenAspect(CLargePreviewerDlg::kEdgeTop, rect);
    EXPECT_EQ(rect.bottom, 500);
    EXPECT_EQ(rect.top, 300);
    CRect free(100, 100, 450, 500);
    CLargePreviewerDlg tolerance;
    tolerance.ShowTolerancePreview();
    tolerance.KeepOvenAspect(CLargePreviewerDlg::kEdgeBottom, free);
    EXPECT_EQ(free.bottom, 500);
}

TEST_F(LargePreviewerDlgTest, TheEnlargedEditorCopiesTheSourceAndReportsThroughItsHandlers)
{
    COvenRun run{{{1000, "A", 1, 150, 140}, {2000, "B", 1, 220, 200}}};
    CGraph page;
    page.resize(300, 150);
    CGOvenEditor source(run.run.GetProcessFile());
    std::vector<SZoneBoundaryMovedEvent> moved;
    source.SetBoundaryMovedHandler([&moved](const SZoneBoundaryMovedEvent& e) { moved.push_back(e); });
    source.SetShowLimits(1);
    source.SetZoneLineColour(RGB(10, 20, 30));
    page.AttachPlugin(&source);
    source.SetZoneFlags(1, 0x03);
    CLargePreviewerDlg dlg;
    dlg.SetProcessFile(run.run.GetProcessFile());
    dlg.ShowOvenEditor(&source, nullptr);
    dlg.SetInitialRect(0, 0, 700, 500, 1);
    dlg.EnsureInitialised();
    CGOvenEditor* copy = dlg.GetOvenEditor();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetZoneLineColour(), RGB(10, 20, 30));
    EXPECT_EQ(copy->GetShowLimits(), 1);
    EXPECT_EQ(copy->GetUpperLimits(), source.GetUpperLimits());
    EXPECT_EQ(copy->GetZoneFlags(1), 0x03);
    ASSERT_TRUE(copy->GetBoundaryMovedHandler());
    copy->GetBoundaryMovedHandler()({.zoneIndex = 2, .boundary = 3500});
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].zoneIndex, 2);
    page.DetachPlugin(&source);
}

TEST_F(LargePreviewerDlgTest, TheTolerancePreviewShowsTheCurveWithAllBands)
{
    auto curve = tolerance_curve_fixture::MakeSampleCurve();
    CLargePreviewerDlg dlg;
    dlg.SetToleranceCurve(curve.get());
    dlg.ShowTolerancePreview();
    dlg.EnsureInitialised();
    ASSERT_NE(dlg.GetTolerancePreview(), nullptr);
    EXPECT_EQ(dlg.GetTolerancePreview()->GetToleranceCurve(), curve.get());
    EXPECT_EQ(dlg.GetTolerancePreview()->GetSeriesCount(), 5);
}

} // namespace large_previewer_dlg_test
