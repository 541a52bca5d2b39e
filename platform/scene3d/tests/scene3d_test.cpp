#include "platform/scene3d/scene3d.h"
#include "platform/scene3d/tessellator.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A camera 100 above the origin looking down, a 45-degree view.
void LookDown(CScene3D& scene)
{
    const double eye[3] = {0, 0, 100}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
    scene.SetCamera(eye, dir, up);
    scene.SetPerspective(45, 1, 1000);
}

// Text needs a GUI application; one for the whole program.
void Scene3DTestApp()
{
    static int argc = 1;
    static char name[] = "scene3d_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

QRgb CentrePixel(const CScene3D& scene)
{
    Scene3DTestApp();
    QImage image(101, 101, QImage::Format_RGB32);
    scene.Render(image);
    return image.pixel(50, 50);
}

TEST(Scene3D, NearerFaceWinsWhateverTheOrderOfDrawing)
{
    CScene3D scene("test", 4);
    LookDown(scene);
    scene.Colour(1, 0, 0);
    scene.Box(-5, -5, 10, 5, 5, 12);   // red, nearer the camera
    scene.Colour(0, 0, 1);
    scene.Box(-20, -20, 0, 20, 20, 1); // blue, behind it
    const QRgb centre = CentrePixel(scene);
    EXPECT_GT(qRed(centre), 100);
    EXPECT_EQ(qBlue(centre), 0);
    const SScene3DPick pick = scene.Pick(50, 50, 101, 101);
    ASSERT_TRUE(pick.hit);
    EXPECT_EQ(scene.GetNodeKind(pick.node), kScene3DBox);
    EXPECT_NEAR(pick.point[2], 12.0, 1e-6);
}

TEST(Scene3D, HiddenGroupsNeitherDrawNorPick)
{
    CScene3D scene("test", 4);
    LookDown(scene);
    scene.SetBackground(0, 1, 0);
    HSCENENODE group = scene.BeginGroup();
    scene.SetNodeName(group, "Board");
    scene.Box(-5, -5, 0, 5, 5, 1);
    scene.EndGroup();
    EXPECT_EQ(scene.FindNodeByName("Board", nullptr), group);
    scene.SetGroupVisible(group, 0);
    EXPECT_EQ(CentrePixel(scene), qRgb(0, 255, 0));
    EXPECT_FALSE(scene.Pick(50, 50, 101, 101).hit);
    scene.SetGroupVisible(group, 1);
    EXPECT_NE(CentrePixel(scene), qRgb(0, 255, 0));
}

// A group seen through shows faded behind the faces in front of it, in its
// own colour in front of them; its parts (in groups of their own too) hide
// each other as usual, and picking still finds the nearer face.
TEST(Scene3D, AGroupSeenThroughShowsFadedBehindFacesAndWholeBeforeThem)
{
    CScene3D scene("test", 4);
    LookDown(scene);
    scene.SetBackground(0, 0, 0);
    scene.Colour(1, 1, 1);
    HSCENENODE slab = scene.Box(-20, -20, 10, 20, 20, 11);
    HSCENENODE markers = scene.BeginGroup();
    scene.BeginGroup();
    scene.Colour(1, 0, 0);
    scene.Box(-5, -5, 4, 5, 5, 5);
    scene.EndGroup();
    scene.Colour(0, 0, 1);
    scene.Box(-8, -8, 0, 8, 8, 1);
    // Off the centre, above the slab.
    scene.Colour(0, 1, 0);
    scene.Box(15, 15, 20, 25, 25, 21);
    scene.EndGroup();
    Scene3DTestApp();
    QImage image(101, 101, QImage::Format_RGB32);
    scene.Render(image);
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 255, 255));
    scene.SetGroupSeenThrough(markers, 1);
    EXPECT_EQ(scene.IsGroupSeenThrough(markers), 1);
    scene.Render(image);
    // Half white, half the nearer marker's red; the blue one stays hidden.
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 127, 127));
    double above[3] = {20, 20, 21}, x = 0, y = 0;
    ASSERT_TRUE(scene.ProjectPoint(above, 101, 101, x, y));
    EXPECT_EQ(image.pixel(static_cast<int>(x), static_cast<int>(y)), qRgb(0, 255, 0));
    const SScene3DPick pick = scene.Pick(50, 50, 101, 101);
    ASSERT_TRUE(pick.hit);
    EXPECT_EQ(pick.node, slab);
    scene.SetGroupSeenThrough(markers, 0);
    EXPECT_EQ(CentrePixel(scene), qRgb(255, 255, 255));
}

TEST(Scene3D, ColoursAndTransformsHoldUntilTheGroupEnds)
{
    CScene3D scene("test", 4);
    LookDown(scene);
    scene.BeginGroup();
    HSCENENODE colour = scene.Colour(1, 0, 0);
    HSCENENODE move = scene.Translate(30, 0, 0);
    scene.EndGroup();
    // Outside the group: no colour and no translation.
    scene.Box(-5, -5, 0, 5, 5, 1);
    const QRgb white = CentrePixel(scene);
    EXPECT_EQ(qRed(white), qBlue(white));
    // A colour rewritten in place shows without rebuilding anything.
    scene.SetColour(colour, 0, 1, 0);
    float rgba[4];
    ASSERT_TRUE(scene.ColourEnquire(colour, rgba));
    EXPECT_FLOAT_EQ(rgba[1], 1.0f);
    double xyz[3];
    ASSERT_TRUE(scene.TranslateEnquire(move, xyz));
    EXPECT_DOUBLE_EQ(xyz[0], 30.0);
    EXPECT_FALSE(scene.TranslateEnquire(colour, xyz));
}

TEST(Scene3D, PushPopAndInstances)
{
    CScene3D scene("test", 4);
    LookDown(scene);
    HSCENENODE top = scene.BeginGroup();
    scene.Push();
    scene.Translate(100, 0, 0);
    scene.Pop();
    scene.Box(-1, -1, 0, 1, 1, 1);
    scene.EndGroup();
    ASSERT_TRUE(scene.Pick(50, 50, 101, 101).hit); // the pop undid the move
    // The instance draws the group again lower down, under the first.
    scene.Translate(0, 0, -20);
    scene.Instance(top);
    scene.DeleteNode(top);
    EXPECT_FALSE(scene.Pick(50, 50, 101, 101).hit);
    EXPECT_EQ(scene.CountNodes(), 3); // root, translate, the orphaned instance
}

TEST(Scene3D, StoredViewsAndNavigation)
{
    CScene3D scene("test", 4);
    LookDown(scene);
    scene.Box(-5, -5, 0, 5, 5, 1);
    scene.StoreView("Centered");
    int redraws = 0;
    scene.SetRedrawHandler([&redraws] { ++redraws; });
    scene.OnLeftButtonDown(10, 10);
    EXPECT_TRUE(scene.OnMouseMove(60, 10, 1, 100, 100));
    double ax = 0, az = 0;
    scene.GetViewTurn(ax, az);
    EXPECT_DOUBLE_EQ(az, 90.0);
    EXPECT_EQ(redraws, 1);
    scene.MoveCameraTo(0, 0, 500);
    ASSERT_TRUE(scene.SelectView("Centered"));
    double eye[3], dir[3], up[3];
    scene.GetCamera(eye, dir, up);
    EXPECT_DOUBLE_EQ(eye[2], 100.0);
    scene.GetViewTurn(ax, az);
    EXPECT_DOUBLE_EQ(az, 0.0);
    EXPECT_FALSE(scene.SelectView("Other"));
}

double AreaOf(const std::vector<CScene3DTessellator::SPrimitive>& primitives)
{
    double area = 0;
    auto tri = [](const double* a, const double* b, const double* c) {
        return std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
    };
    for (const auto& p : primitives) {
        const int n = static_cast<int>(p.xyz.size() / 3);
        const double* v = p.xyz.data();
        for (int i = 0; i + 2 < n; i += (p.mode == kScene3DTriangles ? 3 : 1)) {
            if (p.mode == kScene3DTriangleFan)
                area += tri(v, v + 3 * (i + 1), v + 3 * (i + 2 < n ? i + 2 : i + 1));
            else
                area += tri(v + 3 * i, v + 3 * (i + 1), v + 3 * (i + 2));
        }
    }
    return area;
}

TEST(Scene3DTessellator, FillsConcaveOutlinesAndClipsByWinding)
{
    CScene3DTessellator tess;
    ASSERT_TRUE(tess.IsValid());
    const double up[3] = {0, 0, 1};
    // An L of area 3.
    const CScene3DTessellator::Contour ell = {0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0};
    EXPECT_NEAR(AreaOf(tess.Fill({ell}, kTessWindingOdd, up)), 3.0, 1e-9);
    // A square over the L's corner: the overlap is the square's lower half.
    const CScene3DTessellator::Contour square = {1, 0.5, 0, 2, 0.5, 0, 2, 1.5, 0, 1, 1.5, 0};
    const auto overlap = tess.Boundary({ell, square}, kTessWindingAbsGeqTwo, up);
    ASSERT_EQ(overlap.size(), 1u);
    double minY = 9, maxY = -9;
    for (size_t i = 1; i < overlap[0].size(); i += 3)
        minY = std::min(minY, overlap[0][i]), maxY = std::max(maxY, overlap[0][i]);
    EXPECT_DOUBLE_EQ(minY, 0.5);
    EXPECT_DOUBLE_EQ(maxY, 1.0);
    EXPECT_TRUE(tess.Boundary({}, kTessWindingOdd, up).empty());
}


TEST(Scene3D, ProjectedPointsLieOnTheirRaysAndTaggedPicksSeeThroughTheRest)
{
    CScene3D scene("test", 4);
    LookDown(scene);
    const double point[3] = {12.5, -7.25, 3.0};
    double x = 0, y = 0;
    ASSERT_TRUE(scene.ProjectPoint(point, 120, 90, x, y));
    double origin[3], direction[3];
    scene.GetRay(x, y, 120, 90, origin, direction);
    EXPECT_NEAR(std::hypot(direction[0], direction[1], direction[2]), 1.0, 1e-12);
    // The ray reaches the point: at its height it is there.
    const double t = (point[2] - origin[2]) / direction[2];
    EXPECT_NEAR(origin[0] + t * direction[0], point[0], 1e-4);
    EXPECT_NEAR(origin[1] + t * direction[1], point[1], 1e-4);
    const double behind[3] = {0, 0, 200};
    EXPECT_FALSE(scene.ProjectPoint(behind, 120, 90, x, y));
    // An untagged slab over a tagged marker: only a tagged pick reaches it.
    HSCENENODE marker = scene.Box(-2, -2, 0, 2, 2, 1);
    scene.SetNodeTag(marker, 1);
    scene.Box(-20, -20, 10, 20, 20, 11);
    EXPECT_NE(scene.Pick(50, 50, 101, 101).node, marker);
    const SScene3DPick tagged = scene.Pick(50, 50, 101, 101, 1);
    ASSERT_TRUE(tagged.hit);
    EXPECT_EQ(tagged.node, marker);
    EXPECT_FALSE(scene.Pick(5, 5, 101, 101, 1).hit);
}

} // namespace
