#include "kalvix/model/recipes/recipe.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/ui/prediction_select_dlg.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QWidget>

#include <vector>

namespace prediction_select_dlg_test {

TEST(PredictionSelectPane, ChoosingAPredictionTellsTheViewItsIndex)
{
    kalvix::ui::test::App();
    QWidget view;
    std::vector<std::pair<WPARAM, LPARAM>> told;
    kalvix::ui::OnWindowMessage(&view, RegisterWindowMessage(CPredictionSelectDlg::kMsgRecipeSelected),
                                [&](CWindowMessageEvent& event) {
                                    told.emplace_back(event.m_wParam, event.m_lParam);
                                    return LRESULT(1);
                                });
    CReflowPredictor predictor;
    for (int i = 0; i < 3; ++i)
        predictor.AddRecipe(new CRecipe, FALSE);
    CPredictionSelectDlg pane(&view);
    ASSERT_TRUE(pane.Create(&view));
    pane.SetContent(&predictor, nullptr, 0, predictor.GetRecipeList());
    ASSERT_EQ(pane.GetListCount(), 3);
    // Filling the list selects the predictor's choice without telling.
    EXPECT_TRUE(told.empty());
    auto* list = pane.GetDlgItemAs<QListWidget>(CPredictionSelectDlg::IDC_PREDICTION_LIST);
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(2);
    EXPECT_EQ(told, (std::vector<std::pair<WPARAM, LPARAM>>{{2, 0}}));
}

} // namespace prediction_select_dlg_test
