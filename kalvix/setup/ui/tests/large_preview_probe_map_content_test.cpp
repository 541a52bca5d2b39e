#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/large_preview_probe_map_content.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace large_preview_probe_map_content_test {

class LargePreviewProbeMapContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        RegisterLargePreviewProbeMapContent();
        for (int i = 0; i < 5; ++i)
            product.AddProbeMapEntry(CProbeMapEntry());
    }
    void TearDown() override { CLargePreviewerDlg::RegisterContentFactory(CLargePreviewerDlg::kProbeMap, {}); }

    CProbeMapEditor* Editor(CLargePreviewerDlg& dlg) const
    {
        auto* content = dynamic_cast<CLargePreviewProbeMapContent*>(dlg.GetPreviewContent());
        return content ? content->GetEditor() : nullptr;
    }

    CProduct product;
};

TEST_F(LargePreviewProbeMapContentTest, TheProbeMapShowsTheProductAndOnlyShowsWhenNotInteractive)
{
    CGlobalOptions options(kFamilyOven);
    CFakeAppServices services;
    services.options = &options;
    for (int interactive : {0, 1}) {
        CLargePreviewerDlg dlg(nullptr, 1);
        dlg.SetProduct(&product);
        dlg.ShowProbeMapEditor(interactive, 1);
        dlg.EnsureInitialised();
        CProbeMapEditor* editor = Editor(dlg);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(dlg.GetDlgItem(CLargePreviewerDlg::kContentId), editor);
        EXPECT_EQ(editor->GetProbeCount(), 5);
        EXPECT_EQ(editor->IsDisplayOnly(), !interactive);
        EXPECT_EQ(editor->m_keepPictureAspect, 1);
        EXPECT_EQ(editor->m_circularLabels, 1);
        // The board's controls stay hidden.
        for (int id : CLargePreviewerDlg::kBoardSwitchIds)
            EXPECT_TRUE(dlg.GetDlgItem(id)->isHidden()) << id;
        EXPECT_TRUE(dlg.GetDlgItem(CLargePreviewerDlg::kRotateBoardId)->isHidden());
        EXPECT_TRUE(dlg.GetDlgItem(CLargePreviewerDlg::kResetViewId)->isHidden());
    }
}

TEST_F(LargePreviewProbeMapContentTest, AReflowProductOfTypeOneShowsThreeProbes)
{
    CGlobalOptions options(kFamilyReflow);
    CFakeAppServices services;
    services.options = &options;
    product.SetProductType(1);
    CLargePreviewerDlg dlg;
    dlg.SetProduct(&product);
    dlg.ShowProbeMapEditor(0, 0);
    dlg.EnsureInitialised();
    EXPECT_EQ(Editor(dlg)->GetProbeCount(), 3);
    EXPECT_EQ(Editor(dlg)->m_keepPictureAspect, 0);
}

TEST_F(LargePreviewProbeMapContentTest, ASurveyRunHighlightsItsProbesAndAnotherRunNone)
{
    CGlobalOptions options(kFamilyFurnace);
    CFakeAppServices services;
    services.options = &options;
    struct Case
    {
        int runType;
        int first;
        int second;
    };
    for (const Case& c : std::vector<Case>{{0, 3, 1}, {0, -1, -1}, {1, 2, 2}}) {
        CVekfile run;
        run.SetRunType(c.runType);
        CLargePreviewerDlg dlg;
        dlg.SetProduct(&product);
        dlg.m_runFile = &run;
        dlg.m_highlightProbe1 = c.first;
        dlg.m_highlightProbe2 = c.second;
        dlg.ShowProbeMapEditor(0, 0);
        dlg.EnsureInitialised();
        CProbeMapEditor* editor = Editor(dlg);
        ASSERT_NE(editor, nullptr);
        for (int i = 0; i < 5; ++i) {
            COLORREF expected = RGB(255, 255, 0);
            if (c.first != c.second && i == c.first)
                expected = CLargePreviewerDlg::kFirstHighlight;
            else if (c.first != c.second && i == c.second)
                expected = CLargePreviewerDlg::kSecondHighlight;
            EXPECT_EQ(editor->GetProbeBackground(i), expected) << c.runType << " " << i;
        }
    }
}

TEST_F(LargePreviewProbeMapContentTest, OnlyASolarProductInAnOvenOfTypeSixIsDrawnDivided)
{
    EXPECT_TRUE(CLargePreviewProbeMapContent::IsDividedMap(kFamilySolar, 6));
    EXPECT_FALSE(CLargePreviewProbeMapContent::IsDividedMap(kFamilySolar, 5));
    EXPECT_FALSE(CLargePreviewProbeMapContent::IsDividedMap(kFamilyReflow, 6));
}

} // namespace large_preview_probe_map_content_test
