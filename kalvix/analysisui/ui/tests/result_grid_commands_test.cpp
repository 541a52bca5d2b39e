// The result grid's command menu: swapping rows and columns through the
// page item, refused where the display options forbid it, and a probe
// switched off by its button stays greyed in the swapped grid.
#include "kalvix/analysisui/ui/result_grids/analysis_maximum_minimum_grid.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace result_grid_commands_test {

using result_grid_fixture::CResultGridTest;

class ResultGridCommandsTest : public CResultGridTest
{
protected:
    void BuildMaxMin(int orientation)
    {
        auto* analysis = new CMaximumMinimumAnalysis;
        analysis->SetDisplayOptions(new CMaximumMinimumAnalysisDisplayOptions);
        analysis->GetDisplayOptions()->SetGridOrientation(orientation);
        Build({}, analysis, new CMaximumMinimumAnalysisParameters);
    }
    QAction* SwapAction(QMenu& menu) const
    {
        for (QAction* action : menu.actions())
            if (action->text() == "Swap rows and columns")
                return action;
        return nullptr;
    }
};

TEST_F(ResultGridCommandsTest, SwapCommandRebuildsTheOtherLayoutAndKeepsTheGreying)
{
    BuildMaxMin(1);
    ASSERT_NE(Grid(), nullptr);
    CAnalysisGrid* grid = Grid();
    // Probe 1's button switches it off; the view recalculates and fills.
    ASSERT_TRUE(grid->IsProbeButton(1, 0));
    EXPECT_TRUE(grid->OnLButtonClickedRowCol(1, 0, 0, CPoint()));
    EXPECT_FALSE(run->GetProbeResult(0)->IsEnabled());
    run->CalculateRun(true, false, 99);
    Item()->RebuildGrid();
    EXPECT_EQ(CellBackground(grid, 1, 1), kResultGridBlankColour);

    std::unique_ptr<QMenu> menu = grid->MakeCommandMenu();
    ASSERT_NE(menu, nullptr);
    QAction* swap = SwapAction(*menu);
    ASSERT_NE(swap, nullptr);
    EXPECT_TRUE(swap->isEnabled());
    swap->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Analysis()->GetDisplayOptions()->GetGridOrientation(), 0);
    EXPECT_EQ(Grid(), grid);
    // Probes across: probe 1 is column 1, still off and greyed.
    ASSERT_TRUE(grid->IsProbeButton(0, 1));
    GX_PROBE_STATE state{};
    ASSERT_TRUE(grid->GetProbeButtonState(0, 1, state));
    EXPECT_EQ(static_cast<int>(state), 1);
    EXPECT_EQ(CellBackground(grid, 1, 1), kResultGridBlankColour);
    EXPECT_NE(CellBackground(grid, 1, 2), kResultGridBlankColour);
}

TEST_F(ResultGridCommandsTest, SwapIsOfferedOnlyWhereAllowed)
{
    BuildMaxMin(1);
    ASSERT_NE(Grid(), nullptr);
    Analysis()->GetDisplayOptions()->SetOrientationSwitchable(0);
    std::unique_ptr<QMenu> menu = Grid()->MakeCommandMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(SwapAction(*menu), nullptr);
    EXPECT_FALSE(SwapAction(*menu)->isEnabled());
    EXPECT_FALSE(Item()->SwapOrientation());
    EXPECT_EQ(Analysis()->GetDisplayOptions()->GetGridOrientation(), 1);
}

} // namespace result_grid_commands_test
