/*
 * Opens a board window in the large preview dialog and checks that the dialog's controls and the
 * window's state follow each other. The fixture fills the inherited product from an IDF file, and
 * OpenBoard gives each test the window that the dialog then drives. The tests work the check
 * boxes, the rotation and the reset button, and read the result from the window's own fields. An
 * interactive window and a merely shown one start with different settings, and a source window
 * passes its probe callback on.
 */
#include "kalvix/graph/ui/editors/tests/large_preview_content_fixture.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/prediction/ui/large_preview_pcb_content.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWheelEvent>

namespace large_preview_pcb_content_test {

class LargePreviewPcbContentTest
    : public large_preview_content_fixture::LargePreviewContentTest<
          CLargePreviewPcbContent, CNodedPcb, CLargePreviewerDlg::kPcbWindow, RegisterLargePreviewPcbContent>
{
protected:
    void SetUp() override
    {
        LargePreviewContentTest::SetUp();
        UseFamily(kFamilyReflow);
        // A board with components and nodes, so that the window has a scene.
        ASSERT_EQ(ImportIdfIntoNodedPcb(&product, KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn",
                                        4.0, 0, 0, 0.0, 0),
                  1);
    }
    // Gives null when the dialog ends up without board content, so a test asserts on the window
    // before it relies on it.
    CGNodedPcbWindow* OpenBoard(CLargePreviewerDlg& dlg, int interactive, CGNodedPcbWindow* source = nullptr)
    {
        CLargePreviewPcbContent* content =
            Open(dlg, [&](CLargePreviewerDlg& d) { d.ShowPcbWindow(interactive, source); });
        return content ? content->GetWindow() : nullptr;
    }
};

TEST_F(LargePreviewPcbContentTest, TheBoardShowsItsPartsSeenFromBelowAndTheCheckBoxesSwitchThem)
{
    CLargePreviewerDlg dlg;
    CGNodedPcbWindow* window = OpenBoard(dlg, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dlg.GetDlgItem(CLargePreviewerDlg::kContentId), window);
    EXPECT_EQ(window->objectName().toStdString(), "PCBWindowLargePreview");
    EXPECT_EQ(window->GetProduct(), &product);
    EXPECT_EQ(window->m_showArrow, 1);
    EXPECT_EQ(window->m_showBoard, 1);
    EXPECT_EQ(window->m_showComponents, 1);
    EXPECT_EQ(window->m_showHoles, 1);
    EXPECT_EQ(window->m_viewFromAbove, 1);
    EXPECT_EQ(window->m_showProbes, 1);
    EXPECT_EQ(window->GetViewSetting(), 1);
    // The check boxes show the window's switches and switch them.
    struct Box
    {
        // The pointer to member lets one loop read and switch a different field of the same window
        // for each control id.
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
        // Read just before the click, because the expected value is the other of 0 and 1:
        // m_showHoles, 1 at the start, has to become 0.
        const int before = window->*b.member;
        box->click();
        EXPECT_EQ(window->*b.member, before ? 0 : 1) << b.id;
    }
    // The view setting is rebuilt from the box, unchecked meaning 1.
    auto* view = dlg.GetDlgItemAs<QCheckBox>(CLargePreviewerDlg::kViewSettingId);
    EXPECT_FALSE(view->isChecked());
    // Only a rise in the count is asked for, so a click may build the scene more than once.
    const int builds = window->GetSceneBuilds();
    view->click();
    EXPECT_EQ(window->GetViewSetting(), 0);
    EXPECT_GT(window->GetSceneBuilds(), builds);
}

TEST_F(LargePreviewPcbContentTest, TheBoardTurnsInQuarterTurnsAndAShownBoardGoesBackToTheCentredView)
{
    CLargePreviewerDlg dlg;
    CGNodedPcbWindow* window = OpenBoard(dlg, 1);
    ASSERT_NE(window, nullptr);
    int orientations[4] = {};
    for (int& orientation : orientations) {
        dlg.RotateBoard();
        orientation = window->GetOrientation();
    }
    // Each turn takes one off the orientation and 0 is followed by 3, so four turns run 3, 2, 1
    // and end at 0.
    EXPECT_EQ(orientations[0], 3);
    EXPECT_EQ(orientations[1], 2);
    EXPECT_EQ(orientations[2], 1);
    EXPECT_EQ(orientations[3], 0);
    // The turned board still draws.
    dlg.RotateBoard();
    EXPECT_FALSE(window->RenderToImage(200, 120).isNull());

    CLargePreviewerDlg shown;
    CGNodedPcbWindow* still = OpenBoard(shown, 0);
    // With interactive 0 the probes and the view setting start at 0, where the interactive window
    // has 1 for both.
    EXPECT_EQ(still->m_showProbes, 0);
    EXPECT_EQ(still->GetViewSetting(), 0);
    EXPECT_FALSE(shown.GetDlgItem(CLargePreviewerDlg::kResetViewId)->isHidden());
    // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(still, &wheel);
    EXPECT_GT(still->GetZoomOffset(), 0);
    shown.GetDlgItemAs<QPushButton>(CLargePreviewerDlg::kResetViewId)->click();
    EXPECT_EQ(still->GetZoomOffset(), 0);
}

TEST_F(LargePreviewPcbContentTest, AReflowBoardOfTypeOneShowsThreeProbesAndASourceGivesItsHandlers)
{
    product.SetProductType(1);
    // Declared before the dialog and after picked, so the source outlives the window opened from
    // it, and picked outlives the callback that writes to it.
    CGNodedPcbWindow source;
    int picked = -1;
    source.SetProbeCallback([&picked](int, int probe) { picked = probe; });
    CLargePreviewerDlg dlg;
    CGNodedPcbWindow* window = OpenBoard(dlg, 1, &source);
    EXPECT_EQ(window->GetShownProbeCount(), 3);
    ASSERT_TRUE(window->GetProbeCallback());
    // The handler ignores its first argument and stores the second, so a 4 in picked shows that
    // this is the source's own callback.
    window->GetProbeCallback()(2, 4);
    EXPECT_EQ(picked, 4);
}

} // namespace large_preview_pcb_content_test
