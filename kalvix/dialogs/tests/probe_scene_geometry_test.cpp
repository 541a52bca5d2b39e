// The probe-position scene without its window: levels, marker places, the
// start view, and moving a marker with the owner's consent.
#include "kalvix/dialogs/probe_scene_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace probe_scene_geometry_test {

TEST(ProbeSceneGeometry, LevelHeightsAndGuards)
{
    const SProbeSceneBox rack = MakeProbeSceneBox(0, 600.0, 4, 0, 0, 0);
    EXPECT_DOUBLE_EQ(rack.scale, 100.0 / 600.0);
    EXPECT_DOUBLE_EQ(rack.width, 100.0);
    EXPECT_DOUBLE_EQ(rack.height, 150.0);
    EXPECT_DOUBLE_EQ(ProbeSceneShelfThickness(rack), 2.5);
    const std::vector<double> heights = ProbeSceneLevelHeights(rack);
    ASSERT_EQ(heights.size(), 4u);
    EXPECT_DOUBLE_EQ(heights[0], -75.0 + 2.5);
    EXPECT_DOUBLE_EQ(heights[1], -25.0);
    EXPECT_DOUBLE_EQ(heights[2], 25.0);
    EXPECT_DOUBLE_EQ(heights[3], 75.0);
    // One level and one trolley column divide by nothing.
    const SProbeSceneBox single = MakeProbeSceneBox(0, 600.0, 1, 0, 0, 0);
    const std::vector<double> one = ProbeSceneLevelHeights(single);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(std::isfinite(one[0]));
    EXPECT_TRUE(std::isfinite(ProbeSceneShelfThickness(single)));
    const SProbeSceneBox trolley = MakeProbeSceneBox(1, 0.0, 0, 1, 1, 0);
    EXPECT_TRUE(std::isfinite(ProbeSceneColumnPitch(trolley)));
    EXPECT_DOUBLE_EQ(ProbeSceneColumnPitch(MakeProbeSceneBox(1, 0.0, 0, 3, 2, 0)), 1.0 * 0.4 / 2 + 1.0);
    // A product of no length keeps scale 1 and its raw sizes.
    const SProbeSceneBox flat = MakeProbeSceneBox(0, 0.0, 3, 0, 0, 0);
    EXPECT_DOUBLE_EQ(flat.scale, 1.0);
    EXPECT_DOUBLE_EQ(flat.width, 0.0);
    // A kiln always has five shelves; the hexagonal one steps unevenly.
    const SProbeSceneBox kiln = MakeProbeSceneBox(2, 400.0, 9, 0, 0, 2);
    EXPECT_EQ(kiln.levels, 5);
    const std::vector<double> hex = ProbeSceneLevelHeights(kiln);
    EXPECT_GT(hex[1] - hex[0] + ProbeSceneShelfThickness(kiln), hex[3] - hex[2]);
    EXPECT_NEAR(hex[4], 75.0, 1e-9);
}

TEST(ProbeSceneGeometry, MarkerPlaces)
{
    const SProbeSceneBox kiln = MakeProbeSceneBox(2, 200.0, 0, 0, 0, 0);
    struct Case
    {
        double level;
        int placedLevel;
        bool centred;
    };
    // Levels 1 and 3 of five hold their probes at the centre; out-of-range
    // levels are clamped.
    const Case cases[] = {{0, 0, false}, {1, 1, true}, {2, 2, false}, {3, 3, true}, {4, 4, false},
                          {-3, 0, false}, {9, 4, false}};
    for (const Case& c : cases) {
        const SProbeScenePlace place = PlaceProbeMarker(kiln, 20.0, 40.0, c.level);
        EXPECT_EQ(place.level, c.placedLevel) << c.level;
        if (c.centred) {
            EXPECT_EQ(place.x, 0.0) << c.level;
            EXPECT_EQ(place.y, 0.0) << c.level;
        } else {
            EXPECT_DOUBLE_EQ(place.x, 50.0 - 0.5 * 20.0) << c.level;
            EXPECT_DOUBLE_EQ(place.y, 50.0 - 0.5 * 40.0) << c.level;
        }
    }
    // Scene and probe-map coordinates convert both ways.
    double x = 0, y = 0;
    SceneToProbe(kiln, ProbeToScene(kiln, 33.0, -12.0, 0), x, y);
    EXPECT_NEAR(x, 33.0, 1e-12);
    EXPECT_NEAR(y, -12.0, 1e-12);
    // The trolley clamps to its trays; column -1 stands beside it.
    const SProbeSceneBox trolley = MakeProbeSceneBox(1, 0.0, 0, 3, 2, 0);
    EXPECT_EQ(PlaceProbeMarker(trolley, 5.0, -1.0, 7), (SProbeScenePlace{2.0, 0.0, 2}));
    EXPECT_EQ(PlaceProbeMarker(trolley, 1.0, 0.5, -4), (SProbeScenePlace{1.0, 0.5, -1}));
    EXPECT_EQ(ProbeMarkerTranslation(trolley, {1.0, 0.5, -1}), (ProbeSceneVector{-1.0, -1.35, 0.0}));
    EXPECT_EQ(ProbeMarkerTranslation(trolley, {1.0, 0.5, 2}),
              (ProbeSceneVector{-1.0, -0.5, -2 * ProbeSceneColumnPitch(trolley)}));
}

TEST(ProbeSceneGeometry, StartViewAndFraming)
{
    ProbeSceneVector eye{0, 0, 0};
    ProbeSceneVector second{0, 0, 0};
    StartProbeSceneView(2, eye, second);
    EXPECT_EQ(eye, (ProbeSceneVector{-112.0, -311.0, 150.0}));
    EXPECT_EQ(second, (ProbeSceneVector{0.17, 0.37, 0.9}));
    ProbeSceneVector rackEye{0, 0, 0};
    StartProbeSceneView(0, rackEye, second);
    EXPECT_EQ(rackEye, (ProbeSceneVector{0, 0, 0}));
    ProbeSceneVector kept{5, 6, 7};
    StartProbeSceneView(2, kept, second);
    EXPECT_EQ(kept, (ProbeSceneVector{5, 6, 7}));
    // The distance that frames a rack.
    const SProbeSceneBox rack = MakeProbeSceneBox(0, 600.0, 4, 0, 0, 0);
    const double distance = ProbeSceneFramingDistance(rack, 30.0);
    EXPECT_NEAR(distance, 150.0 * 1.5 * 0.5 / std::tan(15.0 * 3.14159265358979323846 / 180.0), 1e-9);
}

TEST(ProbeSceneEditor, DragsStopAtTheEdgeAndLevelsStepWithinTheRack)
{
    CProbeSceneEditor editor(MakeProbeSceneBox(0, 600.0, 4, 0, 0, 0));
    editor.AddMarker(300.0, 300.0, 0);
    int asked = 0;
    editor.SetMoveCheck([&](int, double&, double&, int&, int) { return ++asked, true; });
    EXPECT_FALSE(editor.DragTo(10.0, 10.0));   // nothing selected
    ASSERT_TRUE(editor.Select(0));
    ASSERT_TRUE(editor.DragTo(80.0, -200.0));
    EXPECT_EQ(editor.GetPlace(0), (SProbeScenePlace{50.0, -50.0, 0}));
    // Down on level 0 stays on level 0; up climbs to the top and no further.
    ASSERT_TRUE(editor.StepLevel(-1));
    EXPECT_EQ(editor.GetPlace(0).level, 0);
    for (int i = 0; i < 5; ++i)
        editor.StepLevel(+1);
    EXPECT_EQ(editor.GetPlace(0).level, 3);
    EXPECT_EQ(asked, 7);
}

TEST(ProbeSceneEditor, TheOwnerDecidesAndMovedProbesKeepSceneCoordinates)
{
    const SProbeSceneBox box = MakeProbeSceneBox(0, 200.0, 3, 0, 0, 0);
    CProbeSceneEditor editor(box);
    editor.AddMarker(40.0, 60.0, 1);
    editor.AddMarker(100.0, 100.0, 2);
    const SProbeScenePlace before = editor.GetPlace(0);
    // A refusal leaves the marker where it was.
    editor.SetMoveCheck([](int, double&, double&, int&, int) { return false; });
    ASSERT_TRUE(editor.Select(0));
    EXPECT_FALSE(editor.DragTo(-10.0, 10.0));
    EXPECT_EQ(editor.GetPlace(0), before);
    // The owner is asked in probe-map coordinates and its answer is kept in
    // scene coordinates, like the other markers, so a rebuild from the kept
    // places draws the probe where it was dropped.
    double seenX = 0, seenY = 0;
    editor.SetMoveCheck([&](int index, double& x, double& y, int& level, int kind) {
        EXPECT_EQ(index, 0);
        EXPECT_EQ(kind, CProbeSceneEditor::kDrag);
        EXPECT_EQ(level, 1);
        seenX = x;
        seenY = y;
        x = 150.0;   // the owner snaps the probe
        return true;
    });
    ASSERT_TRUE(editor.DragTo(-10.0, 10.0));
    EXPECT_DOUBLE_EQ(seenX, (50.0 + 10.0) / 0.5);
    EXPECT_DOUBLE_EQ(seenY, (50.0 - 10.0) / 0.5);
    EXPECT_EQ(editor.GetPlace(0), ProbeToScene(box, 150.0, seenY, 1));
    CProbeSceneEditor rebuilt(box);
    double px = 0, py = 0;
    SceneToProbe(box, editor.GetPlace(0), px, py);
    rebuilt.AddMarker(px, py, editor.GetPlace(0).level);
    EXPECT_NEAR(rebuilt.GetPlace(0).x, editor.GetPlace(0).x, 1e-12);
    EXPECT_NEAR(rebuilt.GetPlace(0).y, editor.GetPlace(0).y, 1e-12);
    EXPECT_EQ(editor.GetPlace(1), ProbeToScene(box, 100.0, 100.0, 2));
}

TEST(ProbeSceneEditor, TrolleyProbesBesideItOnlyStep)
{
    CProbeSceneEditor editor(MakeProbeSceneBox(1, 0.0, 0, 3, 2, 0));
    editor.AddMarker(1.0, 0.5, -1);
    ASSERT_TRUE(editor.Select(0));
    EXPECT_FALSE(editor.DragTo(0.5, 0.5));
    EXPECT_EQ(editor.GetPlace(0), (SProbeScenePlace{1.0, 0.5, -1}));
    ASSERT_TRUE(editor.StepLevel(+1));
    EXPECT_EQ(editor.GetPlace(0).level, 0);
    ASSERT_TRUE(editor.DragTo(3.0, -1.0));
    EXPECT_EQ(editor.GetPlace(0), (SProbeScenePlace{2.0, 0.0, 0}));
    editor.StepLevel(-1);
    editor.StepLevel(-1);
    EXPECT_EQ(editor.GetPlace(0).level, -1);
}

} // namespace probe_scene_geometry_test
