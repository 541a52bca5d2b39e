#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/prediction/ui/large_preview_pcb_content.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QWheelEvent>

namespace large_preview_pcb_content_test {

class LargePreviewPcbContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        RegisterLargePreviewPcbContent();
        services.options = &options;
        for (int i = 0; i < 5; ++i)
            board.AddProbeMapEntry(CProbeMapEntry());
    }
    void TearDown() override { CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::kPcbWindow, {}); }

    CGNodedPcbWindow* Window(CLargePreviewerDlg& dlg) const
    {
        auto* content = dynamic_cast<CLargePreviewPcbContent*>(dlg.GetPreviewContent());
        return content ? content->GetWindow() : nullptr;
    }

    CGlobalOptions options{kFamilyReflow};
    CFakeAppServices services;
    CNodedPcb board;
};

TEST_F(LargePreviewPcbContentTest, TheBoardShowsItsPartsSeenFromBelowAndTheCheckBoxesSwitchThem)
{
    CLargePreviewerDlg dlg;
    dlg.SetProduct(&board);
    dlg.ShowPcbWindow(1, nullptr);
    dlg.EnsureInitialised();
    CGNodedPcbWindow* window = Window(dlg);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dlg.GetDlgItem(CLargePreviewerDlg::kContentId), window);
    EXPECT_EQ(window->objectName().toStdString(), "PCBWindowLargePreview");
    EXPECT_EQ(window->GetProduct(), &board);
    EXPECT_EQ(window->m_showArrow, 1);
    EXPECT_EQ(window->m_showBoard, 1);
    EXPECT_EQ(window->m_showComponents, 1);
    EXPECT_EQ(window->m_showHoles, 1);
    EXPECT_EQ(window->m_viewFromBelow, 1);
    EXPECT_EQ(window->m_showProbes, 1);
    EXPECT_EQ(window->GetViewSetting(), 1);
    // The check boxes show the window's switches.
    struct Box
    {
        int id;
        int CGPcbWindow::*member;
    };
    const Box boxes[] = {{2676, &CGPcbWindow::m_boardOutlineOnly}, {2677, &CGPcbWindow::m_showComponentLabels},
                         {2678, &CGPcbWindow::m_showComponents},   {2679, &CGPcbWindow::m_showGrid},
                         {2680, &CGPcbWindow::m_showHoles},        {2682, &CGPcbWindow::m_showProbes}};
    for (const Box& b : boxes) {
        auto* box = dlg.GetDlgItemAs<QCheckBox>(b.id);
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isHidden()) << b.id;
        EXPECT_EQ(box->isChecked(), window->*b.member == 1) << b.id;
        const int before = window->*b.member;
        box->click();
        EXPECT_EQ(window->*b.member, before ? 0 : 1) << b.id;
    }
    // The view setting is rebuilt from the box, unchecked meaning 1.
    auto* view = dlg.GetDlgItemAs<QCheckBox>(CLargePreviewerDlg::kViewSettingId);
    EXPECT_FALSE(view->isChecked());
    const int builds = window->GetSceneBuilds();
    view->click();
    EXPECT_EQ(window->GetViewSetting(), 0);
    EXPECT_GT(window->GetSceneBuilds(), builds);
}

TEST_F(LargePreviewPcbContentTest, TheBoardTurnsInQuarterTurnsAndAShownBoardGoesBackToTheCentredView)
{
    CLargePreviewerDlg dlg;
    dlg.SetProduct(&board);
    dlg.ShowPcbWindow(1, nullptr);
    dlg.EnsureInitialised();
    CGNodedPcbWindow* window = Window(dlg);
    ASSERT_NE(window, nullptr);
    int orientations[4] = {};
    for (int& orientation : orientations) {
        dlg.RotateBoard();
        orientation = window->GetOrientation();
    }
    EXPECT_EQ(orientations[0], 3);
    EXPECT_EQ(orientations[1], 2);
    EXPECT_EQ(orientations[2], 1);
    EXPECT_EQ(orientations[3], 0);
    // The turned board still draws.
    dlg.RotateBoard();
    EXPECT_FALSE(window->RenderToImage(200, 120).isNull());

    CLargePreviewerDlg shown;
    shown.SetProduct(&board);
    shown.ShowPcbWindow(0, nullptr);
    shown.EnsureInitialised();
    CGNodedPcbWindow* still = Window(shown);
    EXPECT_EQ(still->m_showProbes, 0);
    EXPECT_EQ(still->GetViewSetting(), 0);
    EXPECT_FALSE(shown.GetDlgItem(CLargePreviewerDlg::kResetViewId)->isHidden());
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(still, &wheel);
    EXPECT_GT(still->GetViewScale(), 1.0);
    shown.GetDlgItemAs<QPushButton>(CLargePreviewerDlg::kResetViewId)->click();
    EXPECT_EQ(still->GetViewScale(), 1.0);
}

TEST_F(LargePreviewPcbContentTest, AReflowBoardOfTypeOneShowsThreeProbesAndASourceGivesItsHandlers)
{
    board.SetProductType(1);
    CGNodedPcbWindow source;
    int picked = -1;
    source.SetProbeCallback([&picked](int, int probe) { picked = probe; });
    CLargePreviewerDlg dlg;
    dlg.SetProduct(&board);
    dlg.ShowPcbWindow(1, &source);
    dlg.EnsureInitialised();
    CGNodedPcbWindow* window = Window(dlg);
    EXPECT_EQ(window->GetShownProbeCount(), 3);
    ASSERT_TRUE(window->GetProbeCallback());
    window->GetProbeCallback()(2, 4);
    EXPECT_EQ(picked, 4);
}

} // namespace large_preview_pcb_content_test
