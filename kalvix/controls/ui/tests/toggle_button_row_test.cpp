// The row's change report: it reaches the handler set last with the row
// itself, and without a handler nothing answers.
#include "kalvix/controls/ui/toggle_button_row.h"

#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <vector>

namespace toggle_button_row_test {

TEST(ToggleButtonRow, AChangeReachesTheLastHandlerWithTheRow)
{
    kalvix::ui::test::App();
    CToggleButtonRow row;
    EXPECT_EQ(row.NotifyChange(), 0);
    std::vector<const CToggleButtonRow*> first;
    std::vector<const CToggleButtonRow*> second;
    row.SetCallback([&](const SToggleRowChangedEvent& e) { return first.push_back(e.row), 1; });
    row.SetCallback([&](const SToggleRowChangedEvent& e) { return second.push_back(e.row), 7; });
    EXPECT_EQ(row.NotifyChange(), 7);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<const CToggleButtonRow*>{&row});
    row.SetCallback(nullptr);
    EXPECT_EQ(row.NotifyChange(), 0);
    EXPECT_EQ(second.size(), 1u);
}

}  // namespace toggle_button_row_test
