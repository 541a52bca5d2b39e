/*
 * Checks what the probe map content shows in the large previewer. The dialog tests set the
 * product, family or run they need, open the previewer through OpenMap and compare the state of
 * the editor it returns with the expected values. The last test calls the rule for divided maps
 * directly, with no dialog.
 */
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/graph/ui/editors/tests/large_preview_content_fixture.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/setup/ui/large_preview_probe_map_content.h"

#include <vector>

namespace large_preview_probe_map_content_test {

class LargePreviewProbeMapContentTest
    : public large_preview_content_fixture::LargePreviewContentTest<
          CLargePreviewProbeMapContent, CProduct, CLargePreviewerDlg::kProbeMap, RegisterLargePreviewProbeMapContent>
{
protected:
    // Gives null when Open finds no content; option is passed on to ShowProbeMapEditor unchanged.
    CProbeMapEditor* OpenMap(CLargePreviewerDlg& dlg, int interactive, int option = 0)
    {
        CLargePreviewProbeMapContent* content =
            Open(dlg, [&](CLargePreviewerDlg& d) { d.ShowProbeMapEditor(interactive, option); });
        return content ? content->GetEditor() : nullptr;
    }
};

TEST_F(LargePreviewProbeMapContentTest, TheProbeMapShowsTheProductAndOnlyShowsWhenNotInteractive)
{
    for (int interactive : {0, 1}) {
        CLargePreviewerDlg dlg(nullptr, 1);
        CProbeMapEditor* editor = OpenMap(dlg, interactive, 1);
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
    // Family and product type are set before the dialog opens, so that the map is built with them.
    // The result differs from the test above in two ways: 3 probes in place of 5, and the
    // picture's aspect is not kept.
    UseFamily(kFamilyReflow);
    product.SetProductType(1);
    CLargePreviewerDlg dlg;
    CProbeMapEditor* editor = OpenMap(dlg, 0);
    EXPECT_EQ(editor->GetProbeCount(), 3);
    EXPECT_EQ(editor->m_keepPictureAspect, 0);
}

TEST_F(LargePreviewProbeMapContentTest, ASurveyRunHighlightsItsProbesAndAnotherRunNone)
{
    UseFamily(kFamilyFurnace);
    struct Case
    {
        int runType;
        int first;
        int second;
    };
    // The case {0, 3, 1} expects probe 3 in the first colour, probe 1 in the second, and probes 0,
    // 2 and 4 in yellow. In the other two cases both highlight values are equal, so all five
    // probes are expected in yellow.
    for (const Case& c : std::vector<Case>{{0, 3, 1}, {0, -1, -1}, {1, 2, 2}}) {
        // The run is declared before the dialog, which holds its address, so it is destroyed after
        // the dialog.
        CVekfile run;
        run.SetRunType(c.runType);
        CLargePreviewerDlg dlg;
        dlg.m_runFile = &run;
        dlg.m_highlightProbe1 = c.first;
        dlg.m_highlightProbe2 = c.second;
        CProbeMapEditor* editor = OpenMap(dlg, 0);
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
    // Each refused pair differs from the accepted one in a single argument, the oven type 5 or the
    // reflow family, which shows that both conditions are needed.
    EXPECT_TRUE(CLargePreviewProbeMapContent::IsDividedMap(kFamilySolar, 6));
    EXPECT_FALSE(CLargePreviewProbeMapContent::IsDividedMap(kFamilySolar, 5));
    EXPECT_FALSE(CLargePreviewProbeMapContent::IsDividedMap(kFamilyReflow, 6));
}

} // namespace large_preview_probe_map_content_test
