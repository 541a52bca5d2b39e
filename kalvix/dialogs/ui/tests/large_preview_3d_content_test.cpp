#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/dialogs/ui/large_preview_3d_content.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include <vector>

namespace large_preview_3d_content_test {

class LargePreview3DContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        RegisterLargePreview3DContent();
        for (int i = 0; i < 5; ++i) {
            CProbeMapEntry entry;
            entry.SetX(CMillimeters(10.0 * i, kLengthMillimeters));
            product.AddProbeMapEntry(entry);
        }
    }
    void TearDown() override { CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::k3DProbeWindow, {}); }

    CG3DProbeWindow* Window(CLargePreviewerDlg& dlg) const
    {
        auto* content = dynamic_cast<CLargePreview3DContent*>(dlg.GetPreviewContent());
        return content ? content->GetWindow() : nullptr;
    }

    CProduct product;
};

TEST_F(LargePreview3DContentTest, OnlyAnInteractivePictureKeepsItsViewWithTheProduct)
{
    CGlobalOptions options(kFamilyFood);
    CFakeAppServices services;
    services.options = &options;
    const CProduct::Vector3 none{0.0, 0.0, 0.0};
    for (int interactive : {0, 1}) {
        product.Set3DView(none, {0.0, 1.0, 0.0});
        {
            CLargePreviewerDlg dlg;
            dlg.SetProduct(&product);
            dlg.Show3DProbeWindow(interactive, nullptr);
            dlg.EnsureInitialised();
            CG3DProbeWindow* window = Window(dlg);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->GetMode(), 0);
            EXPECT_EQ(window->IsInteractive(), interactive);
            window->SetViewAngle({40.0, 10.0, 0.0});
        }
        CProduct::Vector3 eye, direction;
        product.Get3DView(eye, direction);
        EXPECT_EQ(eye != none, interactive == 1) << interactive;
    }
    // The stored view comes back the next time.
    CLargePreviewerDlg again;
    again.SetProduct(&product);
    again.Show3DProbeWindow(1, nullptr);
    again.EnsureInitialised();
    EXPECT_NEAR(Window(again)->GetViewAngle()[0], 40.0, 1e-9);
    EXPECT_NEAR(Window(again)->GetViewAngle()[1], 10.0, 1e-9);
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
    for (const Case& c : std::vector<Case>{{kFamilyFood, 1, 0, 0, 1},
                                           {kFamilyFurnace, 0, 2, 1, 0},
                                           {kFamilyFurnace, 1, 2, 1, 0},
                                           {kFamilyKiln, 1, 1, 0, 1}}) {
        CGlobalOptions options(c.family);
        CFakeAppServices services;
        services.options = &options;
        product.Set3DAlternateView(0);
        CLargePreviewerDlg dlg;
        dlg.SetProduct(&product);
        dlg.Show3DProbeWindow(c.interactive, nullptr);
        dlg.EnsureInitialised();
        CG3DProbeWindow* window = Window(dlg);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetMode(), c.mode) << c.family;
        EXPECT_EQ(window->GetAlternateView(), c.alternate) << c.family;
        EXPECT_EQ(window->GetGroupVisible(), c.group) << c.family;
        EXPECT_EQ(product.Get3DAlternateView(), c.alternate) << c.family;
        QWidget* box = dlg.GetDlgItem(CLargePreviewerDlg::kAlternateViewId);
        EXPECT_EQ(box->isHidden(), !c.interactive) << c.family;
        // The picture stands below the check box when it is shown.
        if (c.interactive) {
            EXPECT_GT(window->geometry().top(), box->geometry().bottom());
        }
        // The check box switches the picture and the product.
        static_cast<QCheckBox*>(box)->setChecked(!c.alternate);
        dlg.OnAlternateView();
        EXPECT_EQ(window->GetAlternateView(), !c.alternate);
        EXPECT_EQ(product.Get3DAlternateView(), !c.alternate);
    }
}

TEST_F(LargePreview3DContentTest, AReflowProductOfTypeOneShowsThreeProbesWithItsHighlights)
{
    CGlobalOptions options(kFamilyReflow);
    CFakeAppServices services;
    services.options = &options;
    product.SetProductType(1);
    CLargePreviewerDlg dlg;
    dlg.SetProduct(&product);
    dlg.m_highlightProbe1 = 2;
    dlg.m_highlightProbe2 = 0;
    dlg.Show3DProbeWindow(0, nullptr);
    dlg.EnsureInitialised();
    const auto& scene = Window(dlg)->GetScene();
    ASSERT_EQ(scene.size(), 3u);
    EXPECT_EQ(scene[2].colour, CLargePreviewerDlg::kFirstHighlight);
    EXPECT_EQ(scene[0].colour, CLargePreviewerDlg::kSecondHighlight);
    EXPECT_EQ(scene[1].colour, CG3DProbeWindow::kProbeColour);
    // A probe outside the scene is not coloured.
    Window(dlg)->SetProbeColour(4, RGB(1, 2, 3));
    EXPECT_EQ(scene.size(), 3u);
}

TEST_F(LargePreview3DContentTest, ASourceWindowGivesItsModeAndHandlers)
{
    CGlobalOptions options(kFamilyFood);
    CFakeAppServices services;
    services.options = &options;
    CG3DProbeWindow source;
    source.SetModel(nullptr, 1, 0);
    source.SetAlternateView(1);
    source.SetGroupVisible(0);
    int clicks = 0;
    source.SetClickCallback([&clicks](int, int) { ++clicks; });
    CLargePreviewerDlg dlg;
    dlg.SetProduct(&product);
    dlg.Show3DProbeWindow(1, &source);
    dlg.EnsureInitialised();
    CG3DProbeWindow* window = Window(dlg);
    EXPECT_EQ(window->GetMode(), 1);
    EXPECT_EQ(window->GetAlternateView(), 1);
    EXPECT_EQ(window->GetGroupVisible(), 0);
    ASSERT_TRUE(window->GetClickCallback());
    window->GetClickCallback()(1, -1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(LargePreview3DContentTest, AnotherPictureKindKeepsTheViewAndRebuildsTheScene)
{
    CGlobalOptions options(kFamilyFurnace);
    CFakeAppServices services;
    services.options = &options;
    CVekfile survey;
    survey.SetRunType(1);
    product.Set3DObjectKind(0);
    CLargePreviewerDlg dlg;
    dlg.SetProduct(&product);
    dlg.m_runFile = &survey;
    dlg.Show3DProbeWindow(0, nullptr);
    dlg.EnsureInitialised();
    auto* choice = dlg.GetDlgItemAs<QComboBox>(CLargePreviewerDlg::kPictureChoiceId);
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->isHidden());
    Window(dlg)->SetViewAngle({15.0, 5.0, 0.0});
    choice->setCurrentIndex(1);
    dlg.OnPictureChoice();
    EXPECT_EQ(product.Get3DObjectKind(), 1);
    CProduct::Vector3 eye, direction;
    product.Get3DView(eye, direction);
    EXPECT_NE(eye, (CProduct::Vector3{0.0, 0.0, 0.0}));
    EXPECT_EQ(Window(dlg)->GetScene().size(), 5u);
    EXPECT_EQ(Window(dlg)->GetRunDisplay(), 1);
}

} // namespace large_preview_3d_content_test
