/*
 * Checks the life of a tip over its parent widget: it stays hidden without text, ignores a second
 * Show while visible, and can be placed anew after Hide.
 */
#include "kalvix/graph/ui/tools/tool_tip2.h"
#include "platform/ui/tests/test_app.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tool_tip2_test {

namespace {

class ToolTip2Test : public ::testing::Test
{
protected:
    // Declared first because members are constructed in order and a QWidget needs the application
    // object to exist.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    QWidget graph;
    CToolTip2 tip;
};

TEST_F(ToolTip2Test, ShowsOnceCentredUnderThePointAndKeepsTheFirstAnchor)
{
    graph.resize(400, 300);
    ASSERT_TRUE(tip.Create(&graph));
    EXPECT_GE(tip.GetFontPointSize(), 8);
    EXPECT_LE(tip.GetFontPointSize(), 14);
    EXPECT_EQ(tip.Show(CPoint(10, 10)), 0);   // no text
    EXPECT_FALSE(tip.IsShown());
    tip.SetText("Oven door opened \r\n  ");
    EXPECT_EQ(tip.GetText(), "Oven door opened");
    EXPECT_EQ(tip.Show(CPoint(200, 100)), 1);
    // Refused while the tip is up, so the anchor keeps x = 200.
    EXPECT_EQ(tip.Show(CPoint(50, 50)), 0);
    EXPECT_EQ(tip.GetAnchor().x, 200);
    // Centred horizontally, one tip height below the point.
    const QRect g = tip.geometry();
    EXPECT_NEAR(g.center().x(), 200, 2);
    EXPECT_EQ(g.top(), 100 + g.height() + 1);
    tip.Hide();
    EXPECT_FALSE(tip.IsShown());
    EXPECT_EQ(tip.Show(CPoint(50, 50)), 1);
}

} // namespace

} // namespace tool_tip2_test
