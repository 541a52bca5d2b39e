// Moving probes in the 3-D window: a click picks the probe under the mouse,
// a drag moves it within its shelf and follows the mouse, the arrow keys
// change its shelf within the load; a window without probe moving turns.
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/string_table.h"
#include "platform/scene3d/scene3d.h"
#include "platform/ui/message_box.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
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
        window.SetFixedView(FALSE);
        window.SetProbeMovedCallback([this](int probe, double x, double y, double z) {
            moves.emplace_back(probe, x, y, z);
            return accept;
        });
        window.SetProbeClickedCallback([this](int probe, bool selected) {
            clicks.emplace_back(probe, selected);
            return selectable;
        });
    }
    void Mouse(QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
    // Presses the left button on a probe's marker; where it was pressed.
    QPointF PressOnProbe(int probe)
    {
        QPointF at;
        EXPECT_TRUE(window.GetProbeScreenPoint(probe, at)) << probe;
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        return at;
    }
    void Key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }

    CProduct product;
    CG3DProbeWindow window;
    std::vector<std::tuple<int, double, double, double>> moves;
    using Clicks = std::vector<std::pair<int, bool>>;
    Clicks clicks;
    bool accept = true;
    bool selectable = true;
};

TEST_F(ProbeMovingTest, APickedProbeFollowsTheMouseWithinItsShelf)
{
    QPointF first;
    ASSERT_TRUE(window.GetProbeScreenPoint(0, first));
    EXPECT_EQ(window.FindProbeAt(first), 0);
    EXPECT_EQ(window.FindProbeAt(first + QPointF(40, 40)), -1);
    Mouse(QEvent::MouseButtonPress, first, Qt::LeftButton);
    EXPECT_EQ(clicks, (Clicks{{0, true}}));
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
    EXPECT_NEAR(moved.x(), target.x(), 1e-3);
    EXPECT_NEAR(moved.y(), target.y(), 1e-3);
    EXPECT_DOUBLE_EQ(window.GetViewAngle()[0], 30.0);
}

TEST_F(ProbeMovingTest, TheOwnerIsToldOfEachSelectionAndLetGoAndMayRefuseOne)
{
    PressOnProbe(0);
    PressOnProbe(1);
    // A press beside every marker lets go of the selection only.
    QPointF beside;
    ASSERT_TRUE(window.GetProbeScreenPoint(1, beside));
    Mouse(QEvent::MouseButtonPress, beside + QPointF(60, 60), Qt::LeftButton);
    EXPECT_EQ(clicks, (Clicks{{0, true}, {0, false}, {1, true}, {1, false}}));
    EXPECT_EQ(window.GetSelectedProbe(), -1);

    // A refused selection leaves nothing selected: the drag turns the view
    // instead of moving the probe.
    clicks.clear();
    selectable = false;
    const auto place = window.GetScene()[0].position;
    const QPointF at = PressOnProbe(0);
    EXPECT_EQ(clicks, (Clicks{{0, true}}));
    EXPECT_EQ(window.GetSelectedProbe(), -1);
    Mouse(QEvent::MouseMove, at + QPointF(20, 0), Qt::LeftButton);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(window.GetScene()[0].position, place);
    EXPECT_DOUBLE_EQ(window.GetViewAngle()[0], 40.0);
}

TEST_F(ProbeMovingTest, AFixedViewDoesNotTurnButItsProbesStillMove)
{
    window.SetFixedView(TRUE);
    QPointF first;
    ASSERT_TRUE(window.GetProbeScreenPoint(0, first));
    window.SetProbeMoving(0);
    Mouse(QEvent::MouseButtonPress, first, Qt::LeftButton);
    Mouse(QEvent::MouseMove, first + QPointF(20, 0), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(window.GetViewAngle()[0], 30.0);
    window.SetProbeMoving(1);
    PressOnProbe(0);
    Mouse(QEvent::MouseMove, first + QPointF(20, 0), Qt::LeftButton);
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_DOUBLE_EQ(window.GetViewAngle()[0], 30.0);
}

TEST_F(ProbeMovingTest, TheArrowKeysChangeTheShelfWithinTheLoad)
{
    PressOnProbe(1);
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

TEST_F(ProbeMovingTest, WithALeftButtonUpHandlerAPressPicksNoProbeAndTheReleaseIsReported)
{
    std::vector<const CG3DProbeWindow*> releases;
    window.SetLButtonUpCallback([&releases](CG3DProbeWindow& released) { releases.push_back(&released); });
    QPointF first;
    ASSERT_TRUE(window.GetProbeScreenPoint(0, first));
    Mouse(QEvent::MouseButtonPress, first, Qt::LeftButton);
    Mouse(QEvent::MouseMove, first + QPointF(20, 0), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, first + QPointF(20, 0), Qt::NoButton);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(window.GetSelectedProbe(), -1);
    EXPECT_EQ(releases, std::vector<const CG3DProbeWindow*>{&window});
    // Without it the same press picks the probe again.
    window.SetLButtonUpCallback(nullptr);
    ASSERT_TRUE(window.GetProbeScreenPoint(0, first));
    Mouse(QEvent::MouseButtonPress, first, Qt::LeftButton);
    EXPECT_EQ(clicks, (Clicks{{0, true}}));
}

TEST_F(ProbeMovingTest, AColourForAProbeOutsideTheSceneChangesNothing)
{
    const COLORREF before[] = {window.GetScene()[0].colour, window.GetScene()[1].colour};
    for (int probe : {-1, 2, 100})
        window.SetProbeColour(probe, 0x0000FF);
    EXPECT_EQ(window.GetScene()[0].colour, before[0]);
    EXPECT_EQ(window.GetScene()[1].colour, before[1]);
    window.SetProbeColour(1, 0x0000FF);
    EXPECT_EQ(window.GetScene()[1].colour, 0x0000FFu);
    EXPECT_EQ(window.GetScene()[0].colour, before[0]);
}

TEST_F(ProbeMovingTest, AWindowWithoutAViewSaysSoOnceAndDrawsNothing)
{
    CScopedStringTable texts({{34026, "3-D view"}, {34027, "No 3-D view."}});
    std::vector<std::string> shown;
    kalvix::ui::CScopedMessageBoxHandler boxes([&shown](const kalvix::ui::SMessageBoxRequest& request) {
        shown.push_back(std::string(request.caption) + ": " + request.text);
        return IDOK;
    });
    const CG3DProbeWindow::SceneViewSource before =
        CG3DProbeWindow::SetSceneViewSource([](CG3DProbeWindow&) { return false; });
    QWidget parent;
    CG3DProbeWindow blind;
    EXPECT_TRUE(blind.Create("Survey3DProbeWindow", CRect(0, 0, 200, 150), &parent, 1973));
    CG3DProbeWindow::SetSceneViewSource(before);
    EXPECT_FALSE(blind.HasView());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "3-D view: No 3-D view.");

    blind.SetModel(&product, 0, 1);
    blind.SetProbeMoving(1);
    const QImage picture = blind.RenderToImage(200, 150);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y), picture.pixel(0, 0)) << x << ", " << y;
    blind.resize(400, 300);
    QPointF first;
    ASSERT_TRUE(blind.GetProbeScreenPoint(0, first));
    QMouseEvent press(QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&blind, &press);
    EXPECT_EQ(blind.GetSelectedProbe(), -1);
    EXPECT_EQ(shown.size(), 1u);

    // With the standard source the window has its view and tells nobody.
    CG3DProbeWindow seeing;
    EXPECT_TRUE(seeing.Create("Survey3DProbeWindow", CRect(0, 0, 200, 150), &parent, 1973));
    EXPECT_TRUE(seeing.HasView());
    EXPECT_EQ(shown.size(), 1u);
}

// A rack of four shelves (a food load on racks), probes on the bottom and
// the third shelf, and a kiln of five shelves.
class ProbeRackTest : public ProbeMovingTest
{
protected:
    ProbeRackTest()
    {
        product.SetLength(CMillimeters(400.0, kLengthMillimeters));
        product.Set3DModel(1);
        product.Set3DObjectKind(1);
        product.SetLayerCount(4);
        product.GetProbeMapEntry(1)->SetZ(CMillimeters(2.0, kLengthMillimeters));
        Rebuild();
    }
    void Rebuild()
    {
        window.SetModel(&product, 0, 1);
        moves.clear();
    }
    void Save(const std::tuple<int, double, double, double>& move)
    {
        CProbeMapEntry* entry = product.GetProbeMapEntry(std::get<0>(move));
        entry->SetX(CMillimeters(std::get<1>(move), kLengthMillimeters));
        entry->SetY(CMillimeters(std::get<2>(move), kLengthMillimeters));
        entry->SetZ(CMillimeters(std::get<3>(move), kLengthMillimeters));
    }
};

TEST_F(ProbeRackTest, ARackShowsItsShelvesWithTheProbesOnThem)
{
    ASSERT_TRUE(window.HasShelfScene());
    // A box of 100 x 100 x 150 scene units: four shelves 50 apart, 2.5 thick,
    // the lowest raised by its thickness.
    const std::vector<double> heights = window.GetShelfHeights();
    ASSERT_EQ(heights.size(), 4u);
    const double expected[] = {-75.0 + 2.5, -25.0, 25.0, 75.0};
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_NEAR(heights[i], expected[i], 1e-9) << i;
    // Probe 1 (300, 200 mm of 400) stands on the third shelf in scene units.
    const CG3DProbeWindow::Vector3& at = window.GetScene()[1].position;
    EXPECT_NEAR(at[0], 50.0 - 0.25 * 300.0, 1e-9);
    EXPECT_NEAR(at[1], 50.0 - 0.25 * 200.0, 1e-9);
    EXPECT_NEAR(at[2], 25.0, 1e-9);
    // The picture shows the bottom shelf's light green and the white ones.
    const QImage picture = window.RenderToImage(400, 300);
    int green = 0;
    int white = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y) & 0xFFFFFF;
            green += pixel == 0x99FF99 ? 1 : 0;
            white += pixel == 0xFFFFFF ? 1 : 0;
        }
    EXPECT_GT(green, 500);
    EXPECT_GT(white, 1500);
    // A flat product keeps its box: no shelves.
    product.Set3DModel(0);
    Rebuild();
    EXPECT_FALSE(window.HasShelfScene());
    EXPECT_TRUE(window.GetShelfHeights().empty());
}

TEST_F(ProbeRackTest, ADroppedProbeKeepsItsPlaceWhenTheRackIsBuiltAgain)
{
    QPointF first;
    ASSERT_TRUE(window.GetProbeScreenPoint(0, first));
    Mouse(QEvent::MouseButtonPress, first, Qt::LeftButton);
    ASSERT_EQ(window.GetSelectedProbe(), 0);
    const QPointF target = first + QPointF(20, -8);
    Mouse(QEvent::MouseMove, target, Qt::LeftButton);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_DOUBLE_EQ(std::get<3>(moves.back()), 0.0);
    QPointF dropped;
    ASSERT_TRUE(window.GetProbeScreenPoint(0, dropped));
    EXPECT_NEAR(dropped.x(), target.x(), 1e-3);
    EXPECT_NEAR(dropped.y(), target.y(), 1e-3);
    // The owner stores the millimetres it was told; built again from them
    // the marker stands where it was dropped, not elsewhere.
    Save(moves.back());
    Rebuild();
    QPointF rebuilt;
    ASSERT_TRUE(window.GetProbeScreenPoint(0, rebuilt));
    EXPECT_NEAR(rebuilt.x(), dropped.x(), 1e-3);
    EXPECT_NEAR(rebuilt.y(), dropped.y(), 1e-3);
}

TEST_F(ProbeRackTest, ADragBeyondTheRackStopsAtItsEdgeAndTheShelvesBoundTheSteps)
{
    const QPointF second = PressOnProbe(1);
    ASSERT_EQ(window.GetSelectedProbe(), 1);
    Mouse(QEvent::MouseMove, second + QPointF(5000, 0), Qt::LeftButton);
    ASSERT_FALSE(moves.empty());
    const CG3DProbeWindow::Vector3& at = window.GetScene()[1].position;
    EXPECT_TRUE(std::abs(at[0]) == 50.0 || std::abs(at[1]) == 50.0) << at[0] << ", " << at[1];
    const double x = std::get<1>(moves.back());
    const double y = std::get<2>(moves.back());
    EXPECT_TRUE(x >= 0.0 && x <= 400.0 && y >= 0.0 && y <= 400.0) << x << ", " << y;
    moves.clear();
    // Shelf 2 of 0..3: up to the top, which holds, then down to the bottom,
    // which holds too.
    for (int key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down})
        Key(key);
    std::vector<double> shelves;
    for (const auto& move : moves)
        shelves.push_back(std::get<3>(move));
    EXPECT_EQ(shelves, (std::vector<double>{3.0, 2.0, 1.0, 0.0}));
    EXPECT_NEAR(window.GetScene()[1].position[2], -75.0 + 2.5, 1e-9);
}

TEST_F(ProbeRackTest, AKilnHasFiveShelvesAndHoldsTheInnerProbesAtTheCentre)
{
    product.Set3DObjectKind(4);
    // Shelves 1 and 3 of 0..4 hold their probes at the centre; the middle
    // shelf (2) keeps its probe's place.
    for (const auto& [level, centred] : {std::pair{1.0, true}, std::pair{3.0, true}, std::pair{2.0, false}}) {
        product.GetProbeMapEntry(1)->SetZ(CMillimeters(level, kLengthMillimeters));
        Rebuild();
        ASSERT_TRUE(window.HasShelfScene());
        EXPECT_EQ(window.GetShelfHeights().size(), 5u);
        const CG3DProbeWindow::Vector3& inner = window.GetScene()[1].position;
        EXPECT_EQ(inner[0] == 0.0 && inner[1] == 0.0, centred) << level;
        EXPECT_DOUBLE_EQ(inner[2], window.GetShelfHeights()[static_cast<size_t>(level)]) << level;
    }
    product.GetProbeMapEntry(1)->SetZ(CMillimeters(1.0, kLengthMillimeters));
    Rebuild();
    // Storing no view, the kiln is seen from its start view towards its centre.
    CG3DProbeWindow::Vector3 eye{}, direction{};
    window.GetView(eye, direction);
    const double length = std::hypot(112.0, 311.0, 150.0);
    EXPECT_NEAR(direction[0], 112.0 / length, 1e-9);
    EXPECT_NEAR(direction[1], 311.0 / length, 1e-9);
    EXPECT_NEAR(direction[2], -150.0 / length, 1e-9);
    // A kept view is where a rack is seen from when it is shown again,
    // towards its centre whatever second vector was kept with it.
    product.Set3DView({300.0, -400.0, 0.0}, {0.0, 1.0, 0.0});
    Rebuild();
    window.GetView(eye, direction);
    EXPECT_NEAR(direction[0], -0.6, 1e-9);
    EXPECT_NEAR(direction[1], 0.8, 1e-9);
    EXPECT_NEAR(direction[2], 0.0, 1e-9);
    // A conveyor's flat load has no rack.
    product.Set3DObjectKind(3);
    Rebuild();
    EXPECT_FALSE(window.HasShelfScene());
}

TEST_F(ProbeRackTest, ATrolleyShowsItsTraysAndAProbeBesideItOnlyStepsOntoAColumn)
{
    product.Set3DObjectKind(2);
    product.SetGridLayerCount(3);   // the trolley's columns
    const std::pair<double, double> places[] = {{0.5, 0.25}, {0.0, 0.0}};
    for (int i = 0; i < 2; ++i) {
        product.GetProbeMapEntry(i)->SetX(CMillimeters(places[i].first, kLengthMillimeters));
        product.GetProbeMapEntry(i)->SetY(CMillimeters(places[i].second, kLengthMillimeters));
    }
    product.GetProbeMapEntry(0)->SetZ(CMillimeters(1.0, kLengthMillimeters));
    product.GetProbeMapEntry(1)->SetZ(CMillimeters(-1.0, kLengthMillimeters));
    Rebuild();
    ASSERT_TRUE(window.HasShelfScene());
    // Three columns 1.2 apart: the second column's tray (x across the
    // columns, y along the trays, z up), and the floor beside the trolley.
    const auto expectAt = [this](int probe, const CG3DProbeWindow::Vector3& expected) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(window.GetScene()[static_cast<size_t>(probe)].position[static_cast<size_t>(i)],
                        expected[static_cast<size_t>(i)], 1e-9)
                << probe << ", " << i;
    };
    expectAt(0, {1.2 - 1.5, 0.5 - 1.0, 0.5 - 0.25});
    const CG3DProbeWindow::Vector3 beside{-1.5, 0.0, -0.85};
    expectAt(1, beside);
    // The trays are drawn in beige.
    const QImage picture = window.RenderToImage(400, 300);
    int beige = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            beige += (picture.pixel(x, y) & 0xFFFFFF) == 0xF2DEA3 ? 1 : 0;
    EXPECT_GT(beige, 500);

    const QPointF at = PressOnProbe(1);
    ASSERT_EQ(window.GetSelectedProbe(), 1);
    Mouse(QEvent::MouseMove, at + QPointF(30, 10), Qt::LeftButton);
    EXPECT_TRUE(moves.empty());
    expectAt(1, beside);
    Key(Qt::Key_Up);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_DOUBLE_EQ(std::get<3>(moves.back()), 0.0);
    EXPECT_NEAR(window.GetScene()[1].position[0], -1.5, 1e-9);
    EXPECT_NEAR(window.GetScene()[1].position[2], 0.5, 1e-9);
    // On its column it is dragged within the column's upright tray plane.
    moves.clear();
    const QPointF onColumn = PressOnProbe(1);
    ASSERT_EQ(window.GetSelectedProbe(), 1);
    Mouse(QEvent::MouseMove, onColumn + QPointF(-12, 12), Qt::LeftButton);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_DOUBLE_EQ(std::get<3>(moves.back()), 0.0);
    EXPECT_NEAR(window.GetScene()[1].position[0], -1.5, 1e-9);
    QPointF dropped;
    ASSERT_TRUE(window.GetProbeScreenPoint(1, dropped));
    EXPECT_NEAR(dropped.x(), onColumn.x() - 12, 1e-3);
    EXPECT_NEAR(dropped.y(), onColumn.y() + 12, 1e-3);
}


// Pixels of a picture that pass the test.
template <typename Test>
int CountPixelsWhere(const QImage& picture, Test test)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += test(picture.pixel(x, y)) ? 1 : 0;
    return count;
}

// Pixels of exactly that colour.
int CountPixels(const QImage& picture, QRgb colour)
{
    return CountPixelsWhere(picture, [colour](QRgb pixel) { return (pixel & 0xFFFFFF) == (colour & 0xFFFFFF); });
}

// Pink in any shade: red with green and blue at half of it.
bool IsPink(QRgb pixel)
{
    return qRed(pixel) > 60 && qGreen(pixel) == qBlue(pixel) && std::abs(2 * qGreen(pixel) - qRed(pixel)) <= 2;
}

// The colour of a marker's colour node, as RGB.
QRgb MarkerColour(const CScene3D& scene, int probe)
{
    const std::string name = "Probe: " + std::to_string(probe);
    HSCENENODE group = scene.FindNodeByName(name.c_str(), scene.FindNodeByName("Probes", nullptr));
    for (HSCENENODE node = scene.GroupGetFirstNode(group); node != nullptr; node = scene.GetNextSibling(node)) {
        float rgba[4];
        if (scene.ColourEnquire(node, rgba))
            return qRgb(qRound(rgba[0] * 255), qRound(rgba[1] * 255), qRound(rgba[2] * 255));
    }
    return 0;
}

TEST_F(ProbeRackTest, TheSceneKeepsItsPartsInNamedGroupsShownAndHiddenWithoutABuild)
{
    const CScene3D& scene = window.GetScene3D();
    struct Group
    {
        const char* name;
        int visible;
    };
    for (const Group& group : {Group{"Rack", 1}, Group{"ShelfSolid", 1}, Group{"ShelfOutline", 0},
                               Group{"3DArrow", 1}, Group{"3DAxes", 0}, Group{"Probes", 1}}) {
        HSCENENODE node = scene.FindNodeByName(group.name, nullptr);
        ASSERT_NE(node, nullptr) << group.name;
        EXPECT_EQ(scene.IsGroupVisible(node), group.visible) << group.name;
    }
    HSCENENODE probes = scene.FindNodeByName("Probes", nullptr);
    EXPECT_NE(scene.FindNodeByName("Probe: 0", probes), nullptr);
    EXPECT_NE(scene.FindNodeByName("Probe: 1", probes), nullptr);
    EXPECT_EQ(scene.FindNodeByName("Probe: 2", probes), nullptr);
    // Outline shelves in place of solid ones; the pink arrow hidden.
    EXPECT_GT(CountPixelsWhere(window.RenderToImage(400, 300), IsPink), 50);
    window.SetAlternateView(1);
    window.SetArrowVisible(0);
    EXPECT_EQ(scene.IsGroupVisible(scene.FindNodeByName("ShelfOutline", nullptr)), 1);
    EXPECT_EQ(scene.IsGroupVisible(scene.FindNodeByName("ShelfSolid", nullptr)), 0);
    const QImage outlined = window.RenderToImage(400, 300);
    EXPECT_EQ(CountPixelsWhere(outlined, IsPink), 0);
    // Outlines show the bottom shelf's light green as lines, not as a slab.
    EXPECT_LT(CountPixels(outlined, 0x99FF99), 500);
}

// The pixels around a probe's marker that change with its colour, and those
// of them drawn in that very colour.
struct SMarkerPixels
{
    int shown = 0;
    int full = 0;
};
SMarkerPixels MarkerPixels(CG3DProbeWindow& window, int probe, bool numbers = false)
{
    QPointF at;
    EXPECT_TRUE(window.GetProbeScreenPoint(probe, at));
    const QRgb colour = qRgb(255, 255, 0);
    window.SetProbeColour(probe, RGB(255, 255, 0));
    window.SetGroupVisible(1);
    const QImage first = window.RenderToImage(400, 300);
    if (numbers)
        window.SetGroupVisible(0);
    else
        window.SetProbeColour(probe, RGB(0, 0, 255));
    const QImage second = window.RenderToImage(400, 300);
    window.SetProbeColour(probe, CG3DProbeWindow::kProbeColour);
    window.SetGroupVisible(1);
    SMarkerPixels pixels;
    for (int y = std::max(0, static_cast<int>(at.y()) - 25); y < std::min(300, static_cast<int>(at.y()) + 25); ++y)
        for (int x = std::max(0, static_cast<int>(at.x()) - 25); x < std::min(400, static_cast<int>(at.x()) + 25);
             ++x) {
            const QRgb pixel = first.pixel(x, y) & 0xFFFFFF;
            pixels.shown += pixel != (second.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
            pixels.full += pixel == (colour & 0xFFFFFF) ? 1 : 0;
        }
    return pixels;
}

// A kiln's probes and their numbers are seen through its solid shelves,
// faded where a shelf stands in front of them; a probe in the open keeps
// its own colour.
TEST_F(ProbeRackTest, AKilnsProbesAndTheirNumbersShowThroughItsSolidShelves)
{
    product.Set3DObjectKind(4);
    // Probe 0 on the bottom shelf, at the back; probe 1 on the top shelf.
    product.GetProbeMapEntry(0)->SetX(CMillimeters(50.0, kLengthMillimeters));
    product.GetProbeMapEntry(0)->SetY(CMillimeters(50.0, kLengthMillimeters));
    product.GetProbeMapEntry(1)->SetZ(CMillimeters(4.0, kLengthMillimeters));
    Rebuild();
    ASSERT_EQ(window.GetAlternateView(), 0);
    const CScene3D& scene = window.GetScene3D();
    QPointF back;
    ASSERT_TRUE(window.GetProbeScreenPoint(0, back));
    const SScene3DPick cover = scene.Pick(static_cast<int>(back.x()), static_cast<int>(back.y()), 400, 300);
    ASSERT_TRUE(cover.hit);
    EXPECT_EQ(scene.GetParent(cover.node), scene.FindNodeByName("ShelfSolid", nullptr));

    const SMarkerPixels hidden = MarkerPixels(window, 0);
    EXPECT_GT(hidden.shown, 40);
    EXPECT_EQ(hidden.full, 0);
    const SMarkerPixels open = MarkerPixels(window, 1);
    EXPECT_GT(open.shown, 40);
    EXPECT_GT(open.full, 20);
    EXPECT_GT(MarkerPixels(window, 0, true).shown, 3);
    EXPECT_GT(MarkerPixels(window, 1, true).shown, 3);
    // With outlines nothing stands in front of the bottom probe.
    window.SetAlternateView(1);
    EXPECT_GT(MarkerPixels(window, 0).full, 20);
}

TEST_F(ProbeRackTest, APickedMarkerTakesTheSelectionColourUntilItIsLetGo)
{
    const CScene3D& scene = window.GetScene3D();
    const QRgb yellow = qRgb(255, 255, 0), orange = qRgb(255, 128, 0);
    EXPECT_EQ(MarkerColour(scene, 1), yellow);
    PressOnProbe(1);
    ASSERT_EQ(window.GetSelectedProbe(), 1);
    EXPECT_EQ(MarkerColour(scene, 1), orange);
    // A colour given while selected shows once the marker is let go.
    window.SetProbeColour(1, RGB(0, 0, 255));
    EXPECT_EQ(MarkerColour(scene, 1), orange);
    Mouse(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton);
    EXPECT_EQ(window.GetSelectedProbe(), -1);
    EXPECT_EQ(MarkerColour(scene, 1), qRgb(0, 0, 255));
    // A new size lets the selection go as well.
    PressOnProbe(0);
    ASSERT_EQ(window.GetSelectedProbe(), 0);
    QResizeEvent resized(QSize(300, 200), window.size());
    QApplication::sendEvent(&window, &resized);
    EXPECT_EQ(window.GetSelectedProbe(), -1);
    EXPECT_EQ(MarkerColour(scene, 0), yellow);
}

TEST_F(ProbeRackTest, ARefusedMoveLeavesTheMarkerWhereItWas)
{
    accept = false;
    const QPointF at = PressOnProbe(1);
    ASSERT_EQ(window.GetSelectedProbe(), 1);
    const CG3DProbeWindow::Vector3 before = window.GetScene()[1].position;
    Mouse(QEvent::MouseMove, at + QPointF(20, -8), Qt::LeftButton);
    Key(Qt::Key_Up);
    // Both moves were put to the owner, and neither happened.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(window.GetScene()[1].position, before);
    QPointF still;
    ASSERT_TRUE(window.GetProbeScreenPoint(1, still));
    EXPECT_NEAR(still.x(), at.x(), 1e-3);
    EXPECT_NEAR(still.y(), at.y(), 1e-3);
}

TEST_F(ProbeMovingTest, ThePrintedSceneShowsTheMarkersOnWhite)
{
    // On screen the scene stands on dark grey, on paper on white.
    EXPECT_EQ(window.RenderToImage(300, 200).pixel(0, 0) & 0xFFFFFF, 0x6E6E6Eu);
    window.SetPrintMode(TRUE);
    const QImage printed = window.PrintScene(300, 200);
    ASSERT_EQ(printed.size(), QSize(300, 200));
    EXPECT_EQ(printed.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(CountPixels(printed, qRgb(255, 255, 0)), 20);
    CG3DProbeWindow empty;
    EXPECT_TRUE(empty.PrintScene(300, 200).isNull());
}


// The vertex counts of the line loops of a group's shelf outlines.
std::vector<int> OutlineLoops(const CScene3D& scene, const char* groupName)
{
    std::vector<int> loops;
    HSCENENODE group = scene.FindNodeByName(groupName, nullptr);
    for (HSCENENODE node = scene.GroupGetFirstNode(group); node != nullptr; node = scene.GetNextSibling(node)) {
        int mode = 0;
        const float* xyz = nullptr;
        const int count = scene.GetVertexList(node, mode, xyz);
        if (count > 0 && mode == kScene3DLineLoop)
            loops.push_back(count);
    }
    return loops;
}

int CountCylinders(const CScene3D& scene, const char* groupName)
{
    int count = 0;
    HSCENENODE group = scene.FindNodeByName(groupName, nullptr);
    for (HSCENENODE node = scene.GroupGetFirstNode(group); node != nullptr; node = scene.GetNextSibling(node))
        count += scene.GetNodeKind(node) == kScene3DCylinder ? 1 : 0;
    return count;
}

TEST_F(ProbeRackTest, AKilnsShelvesTakeTheirShape)
{
    product.Set3DObjectKind(4);
    Rebuild();
    const CScene3D& scene = window.GetScene3D();
    struct Shape
    {
        int shape;
        int corners;     // rack posts
        int outline;     // vertices of each shelf's outline
    };
    for (const Shape& c : {Shape{0, 4, 4}, Shape{1, 4, 32}, Shape{2, 0, 6}}) {
        window.SetShelfShape(c.shape);
        SCOPED_TRACE(c.shape);
        EXPECT_EQ(CountCylinders(scene, "Rack"), c.corners);
        EXPECT_EQ(OutlineLoops(scene, "ShelfOutline"), std::vector<int>(5, c.outline));
        // Solid shelves stay boxes whatever the shape.
        EXPECT_NE(scene.FindNodeByName("ShelfSolid", nullptr), nullptr);
    }
    // The hexagons narrow from the bottom shelf to 0.7 of it at the top.
    HSCENENODE outline = scene.FindNodeByName("ShelfOutline", nullptr);
    std::vector<double> radii;
    for (HSCENENODE node = scene.GroupGetFirstNode(outline); node != nullptr; node = scene.GetNextSibling(node)) {
        int mode = 0;
        const float* xyz = nullptr;
        if (scene.GetVertexList(node, mode, xyz) == 6 && mode == kScene3DLineLoop)
            radii.push_back(xyz[0]);
    }
    ASSERT_EQ(radii.size(), 5u);
    EXPECT_NEAR(radii.front(), 1.3 * 50.0, 1e-4);
    EXPECT_NEAR(radii.back(), 0.7 * 1.3 * 50.0, 1e-4);
    EXPECT_TRUE(std::is_sorted(radii.rbegin(), radii.rend()));
    // A rack of layout 0 keeps its rectangles whatever shape is asked.
    product.Set3DObjectKind(1);
    Rebuild();
    EXPECT_EQ(OutlineLoops(scene, "ShelfOutline"), std::vector<int>(4, 4));
}


TEST_F(ProbeRackTest, WithItsRunShownTheWindowLeavesOutProbesTheRunLacksAndGreysDisabledOnes)
{
    product.SetProbeCount(3, 1);
    Rebuild();
    std::unique_ptr<CVekfile> run = MakeSampleRun(2, 10, [](int, int) { return 20.0; }, false);
    ASSERT_NE(run->FindProbeByNumber(2), nullptr);
    run->FindProbeByNumber(2)->SetEnabled(0);
    window.SetRunFile(run.get(), 1);
    const CScene3D& scene = window.GetScene3D();
    HSCENENODE probes = scene.FindNodeByName("Probes", nullptr);
    EXPECT_EQ(MarkerColour(scene, 0), qRgb(255, 255, 0));
    EXPECT_EQ(MarkerColour(scene, 1), qRgb(0x98, 0x98, 0x98));
    // Probe 3 is not in the run: no marker, nothing to point at.
    EXPECT_EQ(scene.FindNodeByName("Probe: 2", probes), nullptr);
    QPointF at;
    EXPECT_FALSE(window.GetProbeScreenPoint(2, at));
    // A colour for the grey one waits until it is enabled again.
    window.SetProbeColour(1, RGB(0, 0, 255));
    EXPECT_EQ(MarkerColour(scene, 1), qRgb(0x98, 0x98, 0x98));
    // Without the run shown every probe of the product has its marker.
    window.SetRunFile(run.get(), 0);
    probes = scene.FindNodeByName("Probes", nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(scene.FindNodeByName(("Probe: " + std::to_string(i)).c_str(), probes), nullptr) << i;
    EXPECT_EQ(MarkerColour(scene, 1), qRgb(0, 0, 255));
}

} // namespace

} // namespace g3d_probe_window_test
