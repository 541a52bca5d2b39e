/*
 * These tests open the large preview dialog with its 3D picture and check what passes between the
 * product, the picture window and an optional source window. Each test prepares the shared product
 * first, because opening the picture takes the mode and other settings from it. The test then acts
 * on the window or on the dialog's controls and reads back the window, the product or both. Since
 * a dialog may write to the product, values left by one pass of a loop can reach the next unless
 * they are reset.
 */
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/dialogs/ui/large_preview_3d_content.h"
#include "kalvix/graph/ui/editors/tests/large_preview_content_fixture.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>

#include <cmath>
#include <utility>
#include <vector>

namespace large_preview_3d_content_test {

// The base template supplies Open, UseFamily and the product; this class binds them to the 3D
// content and adds a shortcut to its window.
class LargePreview3DContentTest
    : public large_preview_content_fixture::LargePreviewContentTest<
          CLargePreview3DContent, CProduct, CLargePreviewerDlg::k3DProbeWindow, RegisterLargePreview3DContent>
{
protected:
    // Returns null when no content was opened, so callers can assert on the pointer before using
    // it. Without a source, the picture takes its settings from the product alone.
    CG3DProbeWindow* Open3D(CLargePreviewerDlg& dlg, int interactive, CG3DProbeWindow* source = nullptr)
    {
        CLargePreview3DContent* content =
            Open(dlg, [&](CLargePreviewerDlg& d) { d.Show3DProbeWindow(interactive, source); });
        return content ? content->GetWindow() : nullptr;
    }
};

TEST_F(LargePreview3DContentTest, OnlyAnInteractivePictureKeepsItsViewWithTheProduct)
{
    UseFamily(kFamilyFood);
    // A zero eye position stands for "no view stored"; the direction is not compared.
    const CProduct::Vector3 none{0.0, 0.0, 0.0};
    for (int interactive : {0, 1}) {
        product.Set3DView(none, {0.0, 1.0, 0.0});
        {
            // The inner block destroys the dialog before the product is read, so a view written on
            // closing is seen too.
            CLargePreviewerDlg dlg;
            CG3DProbeWindow* window = Open3D(dlg, interactive);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->GetMode(), 0);
            EXPECT_EQ(window->IsFixedView(), interactive ? FALSE : TRUE);
            window->SetViewAngle({40.0, 10.0, 0.0});
        }
        CProduct::Vector3 eye, direction;
        product.Get3DView(eye, direction);
        EXPECT_EQ(eye != none, interactive == 1) << interactive;
    }
    // The stored view comes back the next time.
    CLargePreviewerDlg again;
    // This relies on the loop ending with the interactive pass, which left the view of 40 and 10
    // degrees in the product.
    CG3DProbeWindow* window = Open3D(again, 1);
    EXPECT_NEAR(window->GetViewAngle()[0], 40.0, 1e-9);
    EXPECT_NEAR(window->GetViewAngle()[1], 10.0, 1e-9);
}

TEST_F(LargePreview3DContentTest, TheFamilySetsModeAlternateViewAndGroupAndTheCheckBoxOnlyForInteractivePictures)
{
    struct Case
    {
        int family;
        int interactive;
        int mode;
        int alternate;
        int group;
    };
    // The furnace family appears with both values of interactive to show that mode, alternate view
    // and group depend on the family, not on interactivity.
    for (const Case& c : std::vector<Case>{{kFamilyFood, 1, 0, 0, 1},
                                           {kFamilyFurnace, 0, 2, 1, 0},
                                           {kFamilyFurnace, 1, 2, 1, 0},
                                           {kFamilyKiln, 1, 1, 0, 1}}) {
        UseFamily(c.family);
        // Each case ends by flipping this value: the food case leaves 1 behind. Starting again
        // from 0 also shows that opening a furnace picture itself writes 1 to the product.
        product.Set3DAlternateView(0);
        CLargePreviewerDlg dlg;
        CG3DProbeWindow* window = Open3D(dlg, c.interactive);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetMode(), c.mode) << c.family;
        EXPECT_EQ(window->GetAlternateView(), c.alternate) << c.family;
        EXPECT_EQ(window->GetGroupVisible(), c.group) << c.family;
        EXPECT_EQ(product.Get3DAlternateView(), c.alternate) << c.family;
        QWidget* box = dlg.GetDlgItem(CLargePreviewerDlg::kAlternateViewId);
        // isHidden reports the box's own state, while isVisible would also be false when a parent
        // is not shown.
        EXPECT_EQ(box->isHidden(), !c.interactive) << c.family;
        // The picture stands below the check box when it is shown.
        if (c.interactive) {
            EXPECT_GT(window->geometry().top(), box->geometry().bottom());
        }
        // The check box switches the picture and the product.
        static_cast<QCheckBox*>(box)->setChecked(!c.alternate);
        // The handler reads the new state, so the box is set first. This also runs with the box
        // hidden: the first furnace case goes from 1 to 0.
        dlg.OnAlternateView();
        EXPECT_EQ(window->GetAlternateView(), !c.alternate);
        EXPECT_EQ(product.Get3DAlternateView(), !c.alternate);
    }
}

TEST_F(LargePreview3DContentTest, AReflowProductOfTypeOneShowsThreeProbesWithItsHighlights)
{
    UseFamily(kFamilyReflow);
    product.SetProductType(1);
    CLargePreviewerDlg dlg;
    // Highlights are zero-based scene indices set before opening: 2 gives scene[2] the first
    // colour, 0 gives scene[0] the second, and scene[1] keeps the ordinary probe colour.
    dlg.m_highlightProbe1 = 2;
    dlg.m_highlightProbe2 = 0;
    CG3DProbeWindow* window = Open3D(dlg, 0);
    const auto& scene = window->GetScene();
    ASSERT_EQ(scene.size(), 3u);
    EXPECT_EQ(scene[2].colour, CLargePreviewerDlg::kFirstHighlight);
    EXPECT_EQ(scene[0].colour, CLargePreviewerDlg::kSecondHighlight);
    EXPECT_EQ(scene[1].colour, CG3DProbeWindow::kProbeColour);
    // A probe outside the scene is not coloured.
    window->SetProbeColour(4, RGB(1, 2, 3));
    EXPECT_EQ(scene.size(), 3u);
}

TEST_F(LargePreview3DContentTest, ASourceWindowGivesItsModeAndHandlers)
{
    UseFamily(kFamilyFood);
    CG3DProbeWindow source;
    // Mode 1, alternate view 1 and group 0 all differ from what the food family gives by itself
    // (0, 0 and 1), so a match below must come from the source.
    source.SetModel(nullptr, 1, 0);
    source.SetAlternateView(1);
    source.SetGroupVisible(0);
    int clicks = 0;
    source.SetClickCallback([&clicks](int, int) { ++clicks; });
    CLargePreviewerDlg dlg;
    CG3DProbeWindow* window = Open3D(dlg, 1, &source);
    EXPECT_EQ(window->GetMode(), 1);
    EXPECT_EQ(window->GetAlternateView(), 1);
    EXPECT_EQ(window->GetGroupVisible(), 0);
    ASSERT_TRUE(window->GetClickCallback());
    window->GetClickCallback()(1, -1);
    EXPECT_EQ(clicks, 1);
}

// The enlarged picture of a kiln load moves a probe the way the window it
// enlarges does: the source's owner is asked and may refuse; a picture that
// only shows moves nothing.
TEST_F(LargePreview3DContentTest, AnInteractivePictureMovesProbesThroughTheSourcesHandlers)
{
    UseFamily(kFamilyKiln);
    product.SetLength(CMillimeters(400.0, kLengthMillimeters));
    product.Set3DModel(1);
    product.Set3DObjectKind(4);
    for (const auto& [probe, at] : {std::pair{2, 100.0}, std::pair{3, 300.0}}) {
        product.GetProbeMapEntry(probe)->SetX(CMillimeters(at, kLengthMillimeters));
        product.GetProbeMapEntry(probe)->SetY(CMillimeters(at, kLengthMillimeters));
    }
    CG3DProbeWindow source;
    source.SetModel(&product, 1, 1);
    source.SetProbeMoving(1);
    std::vector<int> moved;
    bool accept = true;
    // The handler captures accept by reference, so the test can change the owner's answer between
    // drags.
    source.SetProbeMovedCallback([&](int probe, double, double, double) {
        moved.push_back(probe);
        return accept;
    });
    int selected = 0;
    source.SetProbeClickedCallback([&selected](int, bool on) {
        selected += on ? 1 : 0;
        return true;
    });
    // Returns how far the marker moved on screen, in pixels. If it follows the pointer by (12,
    // -6), that is about 13.4, well above the limit of 5 used below.
    const auto drag = [](CG3DProbeWindow& window, int probe) {
        window.resize(400, 300);
        QPointF from;
        EXPECT_TRUE(window.GetProbeScreenPoint(probe, from));
        QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        // For a move event Qt expects no single causing button, but the held left button must be
        // in the button state for it to count as a drag.
        QMouseEvent move(QEvent::MouseMove, from + QPointF(12, -6), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
        QPointF to;
        EXPECT_TRUE(window.GetProbeScreenPoint(probe, to));
        return std::hypot(to.x() - from.x(), to.y() - from.y());
    };
    for (const int interactive : {1, 0}) {
        SCOPED_TRACE(interactive);
        moved.clear();
        selected = 0;
        CLargePreviewerDlg dlg;
        CG3DProbeWindow* window = Open3D(dlg, interactive, &source);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->IsProbeMoving(), interactive);
        // The interactive pass ends with refusal. Without this reset, the display-only pass could
        // stay still for the wrong reason.
        accept = true;
        const double distance = drag(*window, 2);
        if (!interactive) {
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(selected, 0);
            EXPECT_LT(distance, 1e-6);
            continue;
        }
        EXPECT_EQ(selected, 1);
        ASSERT_FALSE(moved.empty());
        // Only the first report is checked, as one drag may call the handler more than once.
        EXPECT_EQ(moved.front(), 2);
        EXPECT_GT(distance, 5.0);
        // Refused by the owner, the marker stays where it was.
        accept = false;
        moved.clear();
        EXPECT_LT(drag(*window, 3), 1e-6);
        // The handler was called, so the marker stayed because of the refusal and not because the
        // drag missed it.
        EXPECT_FALSE(moved.empty());
    }
}

TEST_F(LargePreview3DContentTest, AnotherPictureKindKeepsTheViewAndRebuildsTheScene)
{
    UseFamily(kFamilyFurnace);
    // Declared before the dialog, which holds a pointer to it, so that it is destroyed after the
    // dialog.
    CVekfile survey;
    survey.SetRunType(1);
    product.SetShelfShape(0);
    CLargePreviewerDlg dlg;
    dlg.m_runFile = &survey;
    CG3DProbeWindow* window = Open3D(dlg, 0);
    auto* choice = dlg.GetDlgItemAs<QComboBox>(CLargePreviewerDlg::kPictureChoiceId);
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->isHidden());
    window->SetViewAngle({15.0, 5.0, 0.0});
    choice->setCurrentIndex(1);
    // The same window pointer is used afterwards, so the choice has to update the open window in
    // place.
    dlg.OnPictureChoice();
    EXPECT_EQ(product.GetShelfShape(), 1);
    EXPECT_EQ(window->GetShelfShape(), 1);
    CProduct::Vector3 eye, direction;
    product.Get3DView(eye, direction);
    // A view is expected here although the picture is not interactive: changing the picture kind
    // stores it, whereas merely closing such a picture does not.
    EXPECT_NE(eye, (CProduct::Vector3{0.0, 0.0, 0.0}));
    EXPECT_EQ(window->GetScene().size(), 5u);
    EXPECT_EQ(window->GetRunDisplay(), 1);
}

} // namespace large_preview_3d_content_test
