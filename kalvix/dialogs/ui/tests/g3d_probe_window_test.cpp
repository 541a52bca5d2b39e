// Moving probes in the 3-D window: a click picks the probe under the mouse,
// a drag moves it within its shelf and follows the mouse, the arrow keys
// change its shelf within the load; a window without probe moving turns.
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <tuple>
#include <vector>

namespace g3d_probe_window_test {

namespace {

// The application comes before the fixture's window.
struct SProbeMovingApp
{
    SProbeMovingApp() { kalvix::ui::test::App(); }
};

class ProbeMovingTest : public ::testing::Test, private SProbeMovingApp
{
protected:
    ProbeMovingTest()
    {
        product.SetLength(CMillimeters(400.0, kLengthMillimeters));
        product.SetWidth(CMillimeters(300.0, kLengthMillimeters));
        product.SetThickness(CMillimeters(200.0, kLengthMillimeters));
        product.SetLayerCount(3);
        product.SetProbeCount(2, 1);
        product.GetProbeMapEntry(0)->SetX(CMillimeters(100.0, kLengthMillimeters));
        product.GetProbeMapEntry(0)->SetY(CMillimeters(100.0, kLengthMillimeters));
        product.GetProbeMapEntry(1)->SetX(CMillimeters(300.0, kLengthMillimeters));
        product.GetProbeMapEntry(1)->SetY(CMillimeters(200.0, kLengthMillimeters));
        product.GetProbeMapEntry(1)->SetZ(CMillimeters(1.0, kLengthMillimeters));
        window.resize(400, 300);
        window.SetModel(&product, 0, 1);
        window.SetProbeMoving(1);
        window.SetInteractive(1);
        window.SetProbeMovedCallback([this](int probe, double x, double y, double z) { moves.emplace_back(probe, x, y, z); });
        window.SetProbeClickedCallback([this](int probe) { clicks.push_back(probe); });
    }
    void Mouse(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
    void Key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }

    CProduct product;
    CG3DProbeWindow window;
    std::vector<std::tuple<int, double, double, double>> moves;
    std::vector<int> clicks;
};

TEST_F(ProbeMovingTest, APickedProbeFollowsTheMouseWithinItsShelf)
{
    QPointF first;
    ASSERT_TRUE(window.GetProbeScreenPoint(0, first));
    EXPECT_EQ(window.FindProbeAt(first), 0);
    EXPECT_EQ(window.FindProbeAt(first + QPointF(40, 40)), -1);
    Mouse(QEvent::MouseButtonPress, first, Qt::LeftButton);
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(window.GetSelectedProbe(), 0);
    const QPointF target = first + QPointF(25, -10);
    Mouse(QEvent::MouseMove, target, Qt::LeftButton);
    ASSERT_EQ(moves.size(), 1u);
    const auto [probe, x, y, z] = moves.back();
    EXPECT_EQ(probe, 0);
    EXPECT_DOUBLE_EQ(z, 0.0);   // the shelf stays
    EXPECT_FALSE(x == 100.0 && y == 100.0);
    // The marker is drawn where the mouse went, and the view did not turn.
    QPointF moved;
    ASSERT_TRUE(window.GetProbeScreenPoint(0, moved));
    EXPECT_NEAR(moved.x(), target.x(), 1e-6);
    EXPECT_NEAR(moved.y(), target.y(), 1e-6);
    EXPECT_DOUBLE_EQ(window.GetViewAngle()[0], 30.0);
}

TEST_F(ProbeMovingTest, TheArrowKeysChangeTheShelfWithinTheLoad)
{
    QPointF second;
    ASSERT_TRUE(window.GetProbeScreenPoint(1, second));
    Mouse(QEvent::MouseButtonPress, second, Qt::LeftButton);
    ASSERT_EQ(window.GetSelectedProbe(), 1);
    for (int key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down})
        Key(key);
    std::vector<double> shelves;
    for (const auto& move : moves)
        shelves.push_back(std::get<3>(move));
    // Three shelves: 1 -> 2, the top holds, then down to 0 and no lower.
    EXPECT_EQ(shelves, (std::vector<double>{2.0, 1.0, 0.0}));
}

TEST_F(ProbeMovingTest, WithoutProbeMovingADragTurnsTheView)
{
    window.SetProbeMoving(0);
    QPointF first;
    ASSERT_TRUE(window.GetProbeScreenPoint(0, first));
    Mouse(QEvent::MouseButtonPress, first, Qt::LeftButton);
    Mouse(QEvent::MouseMove, first + QPointF(20, 0), Qt::LeftButton);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(moves.empty());
    EXPECT_DOUBLE_EQ(window.GetViewAngle()[0], 40.0);
}

} // namespace

} // namespace g3d_probe_window_test
