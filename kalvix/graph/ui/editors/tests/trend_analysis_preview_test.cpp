/*
 * Checks the trend preview on a real chart: when it is visible, which item it picks, how its axis
 * numbers are written and how its lines look. Each test calls Create under a parent QWidget and
 * then reads the outcome back from the chart or the plug-in; two of them pass an analysis in
 * between. The expected items follow the branches of SetTrendAnalysis, and the expected line style
 * and scrolling follow the settings made in Create.
 */
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/ui/tests/fake_app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/trend_analysis_preview.h"
#include "kalvix/graph/ui/plugins/g_trend.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

namespace trend_analysis_preview_test {

class TrendAnalysisPreviewTest : public ::testing::Test
{
protected:
    // Runs before each test body, because Qt needs an application object before the first QWidget
    // is constructed.
    void SetUp() override { kalvix::ui::test::App(); }
};

TEST_F(TrendAnalysisPreviewTest, HiddenUntilAnAnalysisAndItemZeroForTheSingleItemKind)
{
    QWidget parent;
    CTrendAnalysisPreview preview;
    preview.Create(&parent, CRect(0, 0, 400, 300));
    ASSERT_NE(preview.GetGraph(), nullptr);
    EXPECT_TRUE(preview.GetGraph()->isHidden());
    EXPECT_EQ(preview.GetGraph()->GetNumberOfPlugins(), 1);
    preview.SetTrendAnalysis(nullptr);
    EXPECT_TRUE(preview.GetGraph()->isHidden());

    CTrendAnalysis analysis;
    analysis.AddParameterSet();
    analysis.AddParameterSet();
    CMaximumMinimumAnalysis kind;
    kind.SetType(16);
    // The test selects no set itself, so the expectations below hold only if set 0 is the selected
    // one at this point.
    analysis.GetParameters(0)->SetAnalysis(&kind);
    preview.SetTrendAnalysis(&analysis);
    EXPECT_FALSE(preview.GetGraph()->isHidden());
    EXPECT_FALSE(preview.GetTrendPlugin()->GetAllItems());
    EXPECT_EQ(preview.GetTrendPlugin()->GetItemIndex(), 0);
    EXPECT_EQ(preview.GetGraph()->GetBackWallColor(), RGB(64, 64, 64));
    // Another kind: the item of the parameter set.
    kind.SetType(3);
    // The test gives set 1 no analysis, so SetTrendAnalysis takes its last branch and uses the
    // set's index as the item: 1 for both, unlike the 0 checked above.
    analysis.SetSelectedParameters(1);
    preview.SetTrendAnalysis(&analysis);
    EXPECT_EQ(preview.GetTrendPlugin()->GetItemIndex(), 1);
    EXPECT_EQ(preview.GetTrendPlugin()->GetParameterIndex(), 1);
    // The destructor calls Destroy again afterwards, so this also exercises a second call on an
    // emptied preview.
    preview.Destroy();
    EXPECT_EQ(preview.GetGraph(), nullptr);
}

// The preview's chart writes its numbers with the user's decimal separator.
TEST_F(TrendAnalysisPreviewTest, NumbersTakeTheUsersDecimalSeparator)
{
    for (const char separator : {',', '.'}) {
        CUnitsFormatter units;
        units.LoadLocaleSettings(separator == ',' ? CLocaleSettings::Germany() : CLocaleSettings::UnitedKingdom());
        CFakeAppServices services;
        services.unitsFormatter = &units;
        QWidget parent;
        CTrendAnalysisPreview preview;
        // Create reads the separator once, so the locale and the services have to be in place
        // before it.
        preview.Create(&parent, CRect(0, 0, 400, 300));
        EXPECT_EQ(preview.GetGraph()->GetAxis(atLeft).FormatValue(1.5), std::string("1") + separator + "5");
    }
}

TEST_F(TrendAnalysisPreviewTest, ItemsAreThinSolidLinesWhateverTheProbeLineSettingsAndTheMouseScrolls)
{
    QWidget parent;
    CTrendAnalysisPreview preview;
    preview.Create(&parent, CRect(0, 0, 400, 300));
    // The program's colours draw item 1 thick and dashed on the main graph.
    CProbeColors colours;
    colours.m_displayProperties.SetLineThickness(0, 3);
    colours.m_displayProperties.SetLineStyle(0, psDash);
    // Must come before SetTrendAnalysis, which is where the plug-in receives the colours.
    preview.SetProbeColours(&colours);
    CTrendAnalysis analysis;
    analysis.SetItemCount(1);
    analysis.AddParameterSet();
    analysis.SetStartDate(45000);
    analysis.SetRunOffsets({0, 5, 10});
    analysis.GetResult(0, 0)->SetValues({100.0, 110.0, 120.0});
    analysis.GetResult(0, 0)->SetFlags(3);
    analysis.SetSelectedParameters(0);
    preview.SetTrendAnalysis(&analysis);
    CTSeries item;
    ASSERT_TRUE(preview.GetTrendPlugin()->PiGetSeries("1", item));
    EXPECT_EQ(item.GetCount(), 3);
    // Width 1 and solid, against the 3 and dashed set above, show that the plug-in's thin-line
    // setting wins over the colours.
    EXPECT_EQ(item.GetLinePen().GetWidth(), 1);
    EXPECT_EQ(item.GetLinePen().GetStyle(), psSolid);
    EXPECT_TRUE(preview.GetGraph()->GetLeftMouseScrolling());
    EXPECT_FALSE(preview.GetGraph()->GetDisableRightMouseScroll());
}

} // namespace trend_analysis_preview_test
