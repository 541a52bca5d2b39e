/*
 * Checks how a board is turned into a 3D scene and how the window reacts to mouse, keys and
 * resizing. The tests fill a display board with an outline, parts, holes and probes, hand it to
 * the window with SetBoard, and then read the result back from the scene's node groups, from cell
 * queries or from a rendered image. Clicks and drags go to pixels found by picking, and recorders
 * behind the callbacks note what the window reports. A second fixture derives the display board
 * from an imported product instead.
 */
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/graph/calculated_palette.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/prediction/board/entity.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/prediction/ui/g_pcb_board.h"
#include "kalvix/prediction/ui/g_pcb_window.h"
#include "platform/scene3d/scene3d.h"
#include "platform/ui/tests/test_app.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace g_pcb_window_test {

// The display board: 10 x 6 nodes of 4 mm under a 40 x 24 mm outline.
std::unique_ptr<CGPCBoard> MakeBoard(double thickness)
{
    auto board = std::make_unique<CGPCBoard>();
    board->SetThickness(thickness);
    board->SetNodeGrid(10, 6);
    board->SetNodeSize(4, 4);
    // Sub-cells as large as the nodes give one sub-cell per node.
    board->SetSubCellSize(4, 4);
    const std::vector<double> outline = {0, 0, 40, 0, 40, 24, 0, 24};
    board->SetOutline(&outline);
    return board;
}

SScene3DNode* ChildNamed(const CScene3D& scene, SScene3DNode* group, const char* name)
{
    // Looks at the direct children only and yields nullptr when none has the name, so callers
    // check the result before they use it.
    for (SScene3DNode* n = scene.GroupGetFirstNode(group); n != nullptr; n = scene.GetNextSibling(n))
        if (std::string(scene.GetNodeName(n)) == name)
            return n;
    return nullptr;
}

// The numbers of the first node of that kind in the group.
bool FirstOfKind(const CScene3D& scene, SScene3DNode* group, int kind, double v[6])
{
    // The search ends at the first node of the kind, even if its numbers cannot be read; false
    // covers both that and a missing node. For a box, the tests below read v[2] and v[5] as its
    // two z values.
    for (SScene3DNode* n = scene.GroupGetFirstNode(group); n != nullptr; n = scene.GetNextSibling(n))
        if (scene.GetNodeKind(n) == kind)
            return scene.GetPrimitiveData(n, v) > 0;
    return false;
}

int CountKind(const CScene3D& scene, SScene3DNode* group, int kind, int mode = -1)
{
    int count = 0;
    // A negative mode accepts any node of the kind; otherwise the node must also have vertices and
    // its list type, returned in m, must match. Subgroups are searched too, so the count covers
    // the whole tree below the group.
    for (SScene3DNode* n = scene.GroupGetFirstNode(group); n != nullptr; n = scene.GetNextSibling(n)) {
        int m = -1;
        const float* xyz = nullptr;
        if (scene.GetNodeKind(n) == kind && (mode < 0 || (scene.GetVertexList(n, m, xyz) > 0 && m == mode)))
            ++count;
        if (scene.GetNodeKind(n) == kScene3DGroup)
            count += CountKind(scene, n, kind, mode);
    }
    return count;
}

class PcbWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        window.resize(400, 300);
    }
    void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        // The press reports the button as held and the release reports none held, as Qt describes
        // the state after each event. Both are handled before Click returns.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, y), button, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &release);
    }
    // A pixel where the scene shows the named node's group, or (-1, -1).
    QPoint PixelOf(const char* name)
    {
        // Samples every third pixel, row by row from the top, so a node narrower than that can be
        // missed. Callers assert that x is not negative before they click.
        for (int y = 0; y < window.height(); y += 3)
            for (int x = 0; x < window.width(); x += 3) {
                const SScene3DPick pick = window.GetScene()->Pick(x, y, window.width(), window.height());
                if (pick.hit && std::string(window.GetScene()->GetNodeName(pick.node)) == name)
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    }

    // Must stay above the window: members are initialised in order of declaration, and Qt needs
    // its application object before the first widget. SetUp would be too late, because it runs
    // after the fixture is constructed.
    bool m_app = (kalvix::ui::test::App(), true);
    CGPcbWindow window;
};

TEST(PcbDisplayBoard, GridOutlineAndSubCellMap)
{
    CGPCBoard board;
    EXPECT_EQ(board.GetWidth(), 0.0);
    const std::vector<double> none;
    EXPECT_EQ(board.SetOutline(&none), 0);
    double minX, maxX, minY, maxY;
    board.GetOutlineExtents(minX, maxX, minY, maxY);
    // An empty outline leaves the extents inverted, with the minimum far above the maximum, so a
    // reader must not take them for a size.
    EXPECT_EQ(minX, 1000000.0);
    EXPECT_EQ(maxX, -1000000.0);
    EXPECT_EQ(board.SetOutline(nullptr), 0);
    // A sub-cell larger than a node: nothing per node, no map, no width.
    board.SetNodeGrid(3, 2);
    board.SetNodeSize(2, 2);
    board.SetSubCellSize(5, 5);
    int px, py;
    board.GetSubCellsPerNode(px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(board.GetMapSize(), 0);
    EXPECT_EQ(board.GetWidth(), 0.0);
    // Two sub-cells per node: the map is 6 x 4 and cells outside read 1.
    board.SetSubCellSize(1, 1);
    board.GetSubCellsPerNode(px, py);
    EXPECT_EQ(px, 2);
    EXPECT_EQ(board.GetMapSize(), 24);
    // Three nodes of 2 mm make 6 mm. The map has (3 x 2) x (2 x 2) = 24 cells.
    EXPECT_EQ(board.GetWidth(), 6.0);
    board.SetMapCell(2, 1, 1, 1, 7);
    // Node 2, sub-cell 1 lies at pixel 2 x 2 + 1 = 5, and node 1, sub-cell 1 at 1 x 2 + 1 = 3.
    EXPECT_EQ(board.GetMapPixel(5, 3), 7);
    EXPECT_EQ(board.GetMapCell(3, 0, 0, 0), 1);
    board.SetMapPixel(99, 0, 5); // ignored
    EXPECT_EQ(board.GetMapPixel(99, 0), 1);
    // Components own their outline; extents include the placement point.
    const std::vector<double> shape = {2, 3, 6, 3, 6, 8};
    board.AddComponent(new CGComponent("Q42$U7", 1, 1, 0, 1, 0x808080, CGComponent::kExtrudedOutline, 1.5, 3, 0, 0,
                                       &shape));
    double a, b, c, d;
    board.GetComponent(0)->GetExtents(a, b, c, d);
    // The shape's own x runs from 2 to 6, yet the minimum is 0, the placement point in the shape's
    // coordinates. The largest y, 8, comes from the shape.
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(d, 8.0);
    EXPECT_EQ(board.GetComponent(0)->GetPartNumber(), CString("Q42"));
    EXPECT_EQ(board.GetComponent(0)->GetComponentHeight(), 1.5);
    // A null component is refused with -1. Removal answers 1 on success and 0 for an index past
    // the end, here 1 with a single component present.
    EXPECT_EQ(board.AddComponent(nullptr), -1);
    EXPECT_EQ(board.RemoveComponent(1), 0);
    EXPECT_EQ(board.RemoveComponent(0), 1);
    EXPECT_EQ(board.GetComponent(0), nullptr);
}

TEST_F(PcbWindowTest, WallsOnlyForThickBoardsAndOnlyAtTheBorder)
{
    auto thin = MakeBoard(0.01);
    window.SetShowBoard(1);
    window.SetBoard(thin.get(), 1);
    CScene3D& scene = *window.GetScene();
    // The walls are the triangle strips, so a count of 0 means that none were drawn. The
    // outline-only display is checked the same way.
    EXPECT_EQ(CountKind(scene, window.GetGroup(CGPcbWindow::kGroupBoard), kScene3DVertexList, kScene3DTriangleStrip), 0);
    window.SetBoardOutlineOnly(1);
    EXPECT_EQ(CountKind(scene, window.GetGroup(CGPcbWindow::kGroupBoardOutline), kScene3DVertexList, kScene3DTriangleStrip), 0);

    auto thick = MakeBoard(1.6);
    window.SetBoardOutlineOnly(0);
    window.SetBoard(thick.get(), 1);
    // Cells of 3 nodes: 4 x 2, all on the border; the last column and row
    // are cut by the outline.
    int columns, rows;
    // Ten nodes in steps of 3 need a fourth, partly filled column; six nodes fit two rows exactly.
    window.GetCellGrid(columns, rows);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(rows, 2);
    // One wall strip for each of the 4 x 2 cells.
    EXPECT_EQ(CountKind(scene, window.GetGroup(CGPcbWindow::kGroupBoard), kScene3DVertexList, kScene3DTriangleStrip), 8);
    int nx, ny;
    ASSERT_TRUE(window.GetCellNode(3, 1, nx, ny));
    EXPECT_EQ(nx, 9); // 3 x 3 + 1, clamped to the grid
    // 1 x 3 + 1, which is inside the grid and needs no clamping.
    EXPECT_EQ(ny, 4);
    EXPECT_EQ(window.GetCellPolygonCount(3, 1), 1);
}

TEST_F(PcbWindowTest, ASlotThroughACellSplitsItsFace)
{
    // 40 x 36 mm with a 1 mm slot from the top edge down to y = 6: it runs
    // through the middle cell of the first column without a corner there.
    auto board = std::make_unique<CGPCBoard>();
    board->SetThickness(1.6);
    board->SetNodeGrid(10, 9);
    board->SetNodeSize(4, 4);
    board->SetSubCellSize(4, 4);
    const std::vector<double> outline = {0, 0, 40, 0, 40, 36, 6, 36, 6, 6, 5, 6, 5, 36, 0, 36};
    board->SetOutline(&outline);
    window.SetShowBoard(1);
    window.SetBoard(board.get(), 1);
    int columns, rows;
    window.GetCellGrid(columns, rows);
    ASSERT_EQ(rows, 3);
    // A cell is 3 nodes of 4 mm, so this one covers x 0 to 12 and y 12 to 24. The slot between x =
    // 5 and x = 6 crosses its full height and leaves two pieces.
    EXPECT_EQ(window.GetCellPolygonCount(0, 1), 2); // the cell either side of the slot
    EXPECT_EQ(window.GetCellPolygonCount(1, 1), 1); // untouched
    EXPECT_EQ(window.GetCellPolygonCount(0, 2), 1); // below the slot's end: cut on one side
}

TEST_F(PcbWindowTest, ComponentsHolesAndProbeMarkers)
{
    auto board = MakeBoard(1.6);
    board->AddComponent(new CGComponent("BIG$U1", 5, 5, 0, 1, 0x808080, CGComponent::kBox, 10, 8, 6, 0, nullptr));
    board->AddComponent(new CGComponent("R$R1", 20, 5, 0, 0, 0x808080, CGComponent::kBox, 3, 2, 2, 0, nullptr));
    board->AddComponent(new CGComponent("FLAT$F1", 30, 5, 0, 1, 0x808080, CGComponent::kBox, 3, 2, 0, 0, nullptr));
    board->AddHole(new CGDrilledHole(10, 10, 0.05)); // under 0.5 % of 24 mm
    board->AddHole(new CGDrilledHole(12, 10, 1.0));
    // Labels start at 1 while i starts at 0, so the scene nodes are named "Probe: 1" to "Probe:
    // 10".
    for (int i = 0; i < 10; ++i) {
        CString label;
        label.Format("%d", i + 1);
        board->AddProbe(new CGProbeLocation(label, 2.0 * i, 3, 2, 2, 1, 0xFFFF00));
    }
    window.SetShowHoles(1);
    window.SetShowProbes(1);
    window.SetComponentColour(0x123456);
    window.SetBoard(board.get(), 1);
    CScene3D& scene = *window.GetScene();

    double v[6];
    SScene3DNode* bottom = ChildNamed(scene, window.GetGroup(CGPcbWindow::kGroupComponents), "Comp R$R1");
    ASSERT_NE(bottom, nullptr);
    ASSERT_TRUE(FirstOfKind(scene, bottom, kScene3DBox, v));
    // The part is on side 0, so its box starts at the underside, -1.6, and extends downwards by
    // its height of 2 to -3.6.
    EXPECT_NEAR(v[2], -1.6, 1e-12);
    EXPECT_NEAR(v[5], -3.6, 1e-12);
    // A part of height 0 takes the default component colour.
    SScene3DNode* flat = ChildNamed(scene, window.GetGroup(CGPcbWindow::kGroupComponents), "Comp FLAT$F1");
    float rgba[4];
    ASSERT_TRUE(scene.ColourEnquire(scene.GroupGetFirstNode(flat), rgba));
    // The low byte of 0x123456, which is 0x56, is the red part.
    EXPECT_FLOAT_EQ(rgba[0], 0x56 / 255.0f);

    SScene3DNode* holes = window.GetGroup(CGPcbWindow::kGroupHoles);
    // The limit is 0.5 % of 24 mm, or 0.12 mm: the hole of 0.05 becomes a plain line and the one
    // of 1.0 a cylinder.
    EXPECT_EQ(CountKind(scene, holes, kScene3DLine), 1);
    EXPECT_EQ(CountKind(scene, holes, kScene3DCylinder), 1);

    // Markers rise one step each above the tallest part (6 here, so a
    // step of max(0.4, 0.15)).
    SScene3DNode* probes = window.GetGroup(CGPcbWindow::kGroupProbes);
    double first[6], tenth[6];
    ASSERT_TRUE(FirstOfKind(scene, ChildNamed(scene, probes, "Probe: 1"), kScene3DBox, first));
    ASSERT_TRUE(FirstOfKind(scene, ChildNamed(scene, probes, "Probe: 10"), kScene3DBox, tenth));
    EXPECT_NEAR(first[5], 6.0 + 0.4, 1e-12);
    // The tenth marker is nine steps above the first and tops out at 6 + 10 x 0.4 = 10.
    EXPECT_NEAR(tenth[5] - first[5], 9 * 0.4, 1e-12);

    // Without taller parts than 4 the first marker tops 4 + step.
    board->RemoveComponent(0);
    // The part was taken from the board directly, so the scene is rebuilt before it is read, and
    // the probe group is looked up again instead of reusing the earlier node.
    window.RebuildScene();
    ASSERT_TRUE(FirstOfKind(scene, ChildNamed(scene, window.GetGroup(CGPcbWindow::kGroupProbes), "Probe: 1"),
                            kScene3DBox, first));
    EXPECT_NEAR(first[5], 4.4, 1e-12);
}

TEST_F(PcbWindowTest, LabelsOnlyWhenComponentsShowAndLargeEnough)
{
    auto board = MakeBoard(1.6);
    board->AddComponent(new CGComponent("BIG$U1", 5, 5, 0, 1, 0x808080, CGComponent::kBox, 10, 8, 1, 0, nullptr));
    board->AddComponent(new CGComponent("TINY$C1", 20, 5, 0, 1, 0x808080, CGComponent::kBox, 0.5, 0.5, 1, 0, nullptr));
    window.SetShowComponents(0);
    window.SetBoard(board.get(), 1);
    window.SetShowComponentLabels(1);
    // Asking for labels while the components are hidden neither builds nor shows the group. The
    // request is remembered, though: showing the components below builds it without a second call.
    EXPECT_FALSE(window.IsGroupBuilt(CGPcbWindow::kGroupComponentLabels));
    EXPECT_FALSE(window.GetScene()->IsGroupVisible(window.GetGroup(CGPcbWindow::kGroupComponentLabels)));
    window.SetShowComponents(1);
    ASSERT_TRUE(window.IsGroupBuilt(CGPcbWindow::kGroupComponentLabels));
    // Only the 10 x 8 part gets a text; the one of 0.5 x 0.5 is too small.
    EXPECT_EQ(CountKind(*window.GetScene(), window.GetGroup(CGPcbWindow::kGroupComponentLabels), kScene3DText), 1);
}

TEST_F(PcbWindowTest, CellsColouredByValue)
{
    auto board = MakeBoard(1.6);
    window.SetBoard(board.get(), 1);
    COLORREF colour = 0;
    ASSERT_TRUE(window.GetCellColour(0, 0, colour));
    EXPECT_EQ(colour, 0x00FF00u);
    window.SetColourCellsByValue(1);
    window.GetCellColour(0, 0, colour);
    EXPECT_EQ(colour, 0xFFFFFFu); // no value callback
    struct SValues
    {
        int Value(int event, va_list args)
        {
            // The arguments have to be read in the order they were passed, so the second int is
            // read and dropped to reach the pointer. Returning 0 means no value for the cell, and
            // *value is then left untouched.
            const int x = va_arg(args, int);
            va_arg(args, int);
            double* value = va_arg(args, double*);
            if (event != 3 || x == 0)
                return 0;
            *value = 256.0;
            return 1;
        }
    } values;
    window.SetCellValueCallback(new CMemberPtr<SValues>(&values, &SValues::Value));
    window.GetCellColour(0, 0, colour);
    // With blue in the high byte, 0xFFFF00 is blue and green together.
    EXPECT_EQ(colour, 0xFFFF00u); // no value for the cell: cyan
    window.GetCellColour(1, 0, colour);
    EXPECT_EQ(colour, window.GetPalette()->GetColour(256.0));
    // Recolouring rewrote the colour nodes only.
    EXPECT_EQ(window.GetSceneBuilds(), 1);
}

struct SSelectRecorder
{
    // Records the component's index and whether it became selected (1) or deselected (0). The
    // unused arguments are still read, because each va_arg moves on to the next one.
    int Select(int event, va_list args)
    {
        va_arg(args, CGPcbWindow*);
        va_arg(args, CGPCBoard*);
        const int index = va_arg(args, int);
        const int flag = va_arg(args, int);
        va_arg(args, int);
        if (event != CGPcbWindow::kEventSelect)
            return 0;
        calls.push_back({index, flag});
        return 1;
    }
    // Counts calls without reading the arguments. The test installs it for the button's release.
    int Button(int, va_list)
    {
        ++presses;
        return 0;
    }
    std::vector<std::pair<int, int>> calls;
    int presses = 0;
};

TEST_F(PcbWindowTest, PickingSelectsVisibleSideComponentsAndASecondClickDeselects)
{
    auto board = MakeBoard(1.6);
    board->AddComponent(new CGComponent("BIG$U1", 10, 6, 0, 1, 0x808080, CGComponent::kBox, 12, 10, 3, 0, nullptr));
    SSelectRecorder recorder;
    window.SetComponentSelectCallback(new CMemberPtr<SSelectRecorder>(&recorder, &SSelectRecorder::Select));
    window.SetBoard(board.get(), 1);
    window.SetViewSettingAndRebuild(1);
    const QPoint at = PixelOf("Comp BIG$U1");
    ASSERT_GE(at.x(), 0);
    Click(at.x(), at.y());
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0], std::make_pair(0, 1));
    EXPECT_NE(window.GetSelectedGroup(), nullptr);
    Click(at.x(), at.y());
    ASSERT_EQ(recorder.calls.size(), 2u);
    // The same index with flag 0: the second click on a selected part deselects it.
    EXPECT_EQ(recorder.calls[1], std::make_pair(0, 0));
    EXPECT_EQ(window.GetSelectedGroup(), nullptr);

    // From below (the board hidden, so the part is in sight) a top part is
    // not offered for selection.
    window.SetShowBoard(0);
    window.SetViewFromAbove(0);
    const QPoint below = PixelOf("Comp BIG$U1");
    ASSERT_GE(below.x(), 0);
    Click(below.x(), below.y());
    // Still the two calls from the clicks above, so the click from below reached no callback.
    EXPECT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(window.GetSelectedGroup(), nullptr);

    // A left-button-up callback (the previews' click) takes the press: the
    // part is not selected, the callback hears of the release.
    window.SetViewFromAbove(1);
    window.SetLButtonUpCallback(new CMemberPtr<SSelectRecorder>(&recorder, &SSelectRecorder::Button));
    // The view is from above again, so the pixel found at the start shows the part once more.
    Click(at.x(), at.y());
    EXPECT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(window.GetSelectedGroup(), nullptr);
    EXPECT_EQ(recorder.presses, 1);
}

TEST_F(PcbWindowTest, MarkersKeepTheirSizeAndTheBackgroundIsSetOnce)
{
    auto board = MakeBoard(1.6);
    board->AddProbe(new CGProbeLocation("1", 5, 5, 2, 2, 1, 0xFFFF00));
    window.SetShowProbes(1);
    window.SetBackgroundColour(0x0000FF);
    window.SetBoard(board.get(), 1);
    // One very wide and one very tall size, so that both directions of the view come to be the
    // tight one.
    for (const QSize size : {QSize(1200, 150), QSize(90, 700)}) {
        const QSize old = window.size();
        window.resize(size);
        // The window is never shown here, and Qt holds back the resize event of a hidden widget,
        // so it is sent by hand.
        QResizeEvent resize(size, old);
        QCoreApplication::sendEvent(&window, &resize);
        double viewW, viewH;
        window.GetViewSize(viewW, viewH);
        // Pixels divided by view width gives the scale; times the marker size this is the marker's
        // width on screen, which must not fall below 14 pixels.
        EXPECT_GE(window.GetProbeMarkerSize() * size.width() / viewW, 14.0 - 1e-9) << size.width();
    }
    window.SetBackgroundColour(0x00FF00);
    const QImage picture = window.RenderToImage(80, 60);
    // The first colour, 0x0000FF, is red in this byte order. The green set after the scene was
    // built does not show.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 0, 0));
}

// Without a board (nothing chosen yet, or the board taken away) the window
// shows its background colour, not black.
TEST_F(PcbWindowTest, WithoutABoardTheWindowShowsItsBackground)
{
    window.SetBackgroundColour(0x646464);
    EXPECT_EQ(window.RenderToImage(40, 30).pixelColor(20, 15), QColor(0x64, 0x64, 0x64));
    auto board = MakeBoard(1.6);
    window.SetBoard(board.get(), 1);
    // Taking the board away after it has been shown must bring back the same picture as before the
    // first board.
    window.SetBoard(nullptr, 1);
    EXPECT_EQ(window.RenderToImage(40, 30).pixelColor(20, 15), QColor(0x64, 0x64, 0x64));
}

// The view turns with the arrow keys; a key it does not use goes on to the
// window that holds it, and so does every key while picking locks the view.
TEST_F(PcbWindowTest, KeysTheViewDoesNotUseGoOnToItsHolder)
{
    auto board = MakeBoard(1.6);
    // Notes the keys that reach the parent. Qt passes a key event on to the parent widget when the
    // child ignores it.
    struct SHolder : QWidget
    {
        std::vector<int> keys;
        void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
    } holder;
    auto* view = new CGPcbWindow;
    // The holder now owns the view and deletes it. It is declared after the board, so the view is
    // gone before the board is destroyed.
    view->setParent(&holder);
    view->resize(400, 300);
    view->SetBoard(board.get(), 1);
    auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Delete ? QString(QChar(127)) : QString());
        QCoreApplication::sendEvent(view, &event);
    };
    double aboutX = 0, aboutZ = 0, turnedX = 0, turnedZ = 0;
    view->GetScene()->GetViewTurn(aboutX, aboutZ);
    press(Qt::Key_Left);
    view->GetScene()->GetViewTurn(turnedX, turnedZ);
    EXPECT_NE(turnedZ, aboutZ);
    press(Qt::Key_Delete);
    EXPECT_EQ(holder.keys, std::vector<int>{Qt::Key_Delete});
    // From here on the left arrow, which turned the view above, goes to the holder as well.
    view->SetViewSetting(1);
    press(Qt::Key_Left);
    EXPECT_EQ(holder.keys, (std::vector<int>{Qt::Key_Delete, Qt::Key_Left}));
}

// The noded window over the sample IDF board.
class NodedPcbWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a product
        // whose import failed.
        ASSERT_EQ(ImportIdfIntoNodedPcb(&product, KALVIX_SOURCE_DIR "/kalvix/prediction/tests/data/idf/sample_board.emn",
                                        4.0, 0, 0, 0.0, 0),
                  1);
        window.resize(400, 300);
    }
    // Declared before the window and so destroyed after it; the window is given a pointer to this
    // product.
    CNodedPcb product;
    bool m_app = (kalvix::ui::test::App(), true);
    CGNodedPcbWindow window;
};

TEST_F(NodedPcbWindowTest, TheDisplayBoardFollowsTheProduct)
{
    product.GetPcb()->GetBoardOutline()->SetThickness(CMillimeters(0.2, kLengthMillimeters));
    while (product.GetProbeMapEntryCount() < 3)
        product.AddProbeMapEntry(CProbeMapEntry());
    // Entries are copied, changed and stored back with SetProbeMapEntry, since the change to the
    // copy alone would not reach the product.
    CProbeMapEntry third = *product.GetProbeMapEntry(2);
    third.SetProbeNumber(0);
    third.SetIntervalMaskBit(0, 1);
    product.SetProbeMapEntry(2, third);
    CProbeMapEntry second = *product.GetProbeMapEntry(1);
    second.SetIntervalMaskBit(0, 0);
    product.SetProbeMapEntry(1, second);

    window.SetProduct(&product, 1, 0);
    CGPCBoard* board = window.GetBoard();
    ASSERT_NE(board, nullptr);
    // The product's 0.2 mm is raised to 0.5 for display.
    EXPECT_DOUBLE_EQ(board->GetThickness(), 0.5);
    EXPECT_GT(board->GetComponentCount(), 0);
    // Entry 2 is switched off; entry 3 without a number shows its place.
    ASSERT_GE(board->GetProbeCount(), 2);
    // With entry 2 left out, entry 3 moves up to index 1 on the display but keeps its own place as
    // label. An index on the display is therefore not an index in the product's map.
    EXPECT_EQ(board->GetProbe(1)->GetLabel(), CString("3"));

    // Without a provider the cells take the palette's colour of 0.
    window.SetColourCellsByValue(1);
    COLORREF colour = 0;
    ASSERT_TRUE(window.GetCellColour(0, 0, colour));
    // This differs from the plain window, which shows white when it has no value callback.
    EXPECT_EQ(colour, window.GetPalette()->GetColour(0.0));

    EXPECT_EQ(window.GetOrientation(), 0);
    window.RotateBoard();
    EXPECT_EQ(window.GetOrientation(), 3);
    // One turn goes from orientation 0 to 3, and 3 x 90 is 270. The board is fetched from the
    // window again, not read through the pointer taken before the turn.
    EXPECT_EQ(window.GetBoard()->GetRotation(), 270.0);

    // Taking parts off the display leaves the board model alone.
    const int placements = product.GetPcb()->GetComponentPlacementCount();
    // The two calls cover both sides, so no component is left on the display.
    window.RemoveComponentsOnSide(1);
    window.RemoveComponentsOnSide(0);
    EXPECT_EQ(window.GetBoard()->GetComponentCount(), 0);
    EXPECT_EQ(product.GetPcb()->GetComponentPlacementCount(), placements);
    EXPECT_FALSE(window.RenderToImage(120, 90).isNull());
}

TEST_F(NodedPcbWindowTest, NodeValuesAreAskedOncePerNode)
{
    struct SNodeValues
    {
        int Value(int, va_list args)
        {
            const int x = va_arg(args, int);
            va_arg(args, int);
            *va_arg(args, double*) = 100.0 + x;
            ++asked;
            return 1;
        }
        int asked = 0;
    } values;
    window.SetProduct(&product, 1, 0);
    window.SetColourCellsByValue(1);
    window.SetNodeValueProvider(new CMemberPtr<SNodeValues>(&values, &SNodeValues::Value));
    int columns, rows;
    window.GetCellGrid(columns, rows);
    ASSERT_GT(columns, 1);
    // One question per cell at most, although the colours of many cells are worked out.
    EXPECT_LE(values.asked, columns * rows);
    COLORREF colour = 0;
    int nx, ny;
    ASSERT_TRUE(window.GetCellNode(1, 0, nx, ny));
    window.GetCellColour(1, 0, colour);
    // The value encodes the x the provider was given, so a match shows that it was asked for the
    // cell's node nx and not for the cell's column 1.
    EXPECT_EQ(colour, window.GetPalette()->GetColour(100.0 + nx));
    // A product without board data keeps the display it had.
    CNodedPcb empty;
    CGPCBoard* before = window.GetBoard();
    window.SetProduct(&empty, 1, 0);
    EXPECT_EQ(window.GetBoard(), before);
    // Unlike a product without board data, a null product does clear the display.
    window.SetProduct(nullptr, 1, 0);
    EXPECT_EQ(window.GetBoard(), nullptr);
}

TEST_F(PcbWindowTest, ATurnedBoardKeepsItsPartsOnTheTurnedGrid)
{
    // The board turned a quarter: its 40 x 24 outline lies on a grid of
    // 6 x 10 nodes; the part at the outline's lower-left corner ends up at
    // the grid's lower right, x 22 to 24, y 0 to 2.
    auto board = std::make_unique<CGPCBoard>();
    board->SetThickness(1.6);
    board->SetNodeGrid(6, 10);
    board->SetNodeSize(4, 4);
    board->SetSubCellSize(4, 4);
    const std::vector<double> outline = {0, 0, 40, 0, 40, 24, 0, 24};
    board->SetOutline(&outline);
    board->SetRotation(90);
    // A quarter turn takes (x, y) to (24 - y, x): the part's corner (0, 0) lands on (24, 0) and
    // its opposite corner (2, 2) on (22, 2).
    board->AddComponent(new CGComponent("C$X1", 0, 0, 0, 1, 0x808080, CGComponent::kBox, 2, 2, 3, 0, nullptr));
    window.SetShowBoard(0);
    window.SetBoard(board.get(), 1);
    const QPoint at = PixelOf("Comp C$X1");
    ASSERT_GE(at.x(), 0);
    const SScene3DPick pick = window.GetScene()->Pick(at.x(), at.y(), window.width(), window.height());
    // The scene is centred on the grid (12, 20).
    EXPECT_GE(pick.point[0] + 12, 22 - 1e-6);
    EXPECT_LE(pick.point[0] + 12, 24 + 1e-6);
    EXPECT_GE(pick.point[1] + 20, -1e-6);
    EXPECT_LE(pick.point[1] + 20, 2 + 1e-6);
}

struct SProbeDragRecorder
{
    // Returning 1 accepts the probe, which leaves it selected and ready to be dragged.
    int Select(int, va_list) { return 1; }
    int Move(int event, va_list args)
    {
        va_arg(args, CGPcbWindow*);
        va_arg(args, CGPCBoard*);
        index = va_arg(args, int);
        // The position arrives by pointer. This recorder reads it without altering it, and
        // returning 1 accepts the move.
        double* x = va_arg(args, double*);
        double* y = va_arg(args, double*);
        if (event != CGPcbWindow::kEventProbeMove)
            return 0;
        lastX = *x, lastY = *y;
        ++moves;
        return 1;
    }
    // Starts at -1 so that the expected index 0 can only come from a call.
    int index = -1, moves = 0;
    double lastX = 0, lastY = 0;
};

TEST_F(PcbWindowTest, APickedProbeIsDraggedWhereTheCallbackAccepts)
{
    auto board = MakeBoard(1.6);
    board->AddProbe(new CGProbeLocation("1", 20, 12, 2, 2, 1, 0xFFFF00));
    SProbeDragRecorder recorder;
    window.SetProbeSelectCallback(new CMemberPtr<SProbeDragRecorder>(&recorder, &SProbeDragRecorder::Select));
    window.SetProbeMoveCallback(new CMemberPtr<SProbeDragRecorder>(&recorder, &SProbeDragRecorder::Move));
    window.SetShowProbes(1);
    window.SetBoard(board.get(), 1);
    window.SetViewSettingAndRebuild(1);
    const QPoint at = PixelOf("Probe: 1");
    ASSERT_GE(at.x(), 0);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    ASSERT_EQ(window.IsProbeSelected(), 1);
    // No release is sent before this, so the left button still counts as held. A move event has no
    // button of its own and names the held one in its buttons argument.
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(20, 0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    ASSERT_EQ(recorder.moves, 1);
    EXPECT_EQ(recorder.index, 0);
    // Probe positions count from the board's far corner: a drag to the
    // right makes x smaller.
    double x, y;
    board->GetProbe(0)->GetPosition(x, y);
    EXPECT_LT(x, 20.0);
    // The board stores exactly the position the callback was shown. The drag was purely
    // horizontal, so y stays at 12.
    EXPECT_DOUBLE_EQ(x, recorder.lastX);
    EXPECT_NEAR(y, 12.0, 1e-9);
}

} // namespace g_pcb_window_test
