// The bake chart's plug-ins: editable areas with their overlaps, iso-cure
// lines, the bake-chart legend, and the special overlays of small graphs.
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/graph/ui/plugins/g_bake_chart_legend.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_editable_areas.h"
#include "kalvix/graph/ui/plugins/g_isocure_lines.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/graph/ui/plugins/g_special_controls.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/golden_image.h"
#include "platform/ui/tests/test_app.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace g_bake_chart_plugins_test {

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Shared by the area, outline, iso-cure and badge tests. Time runs along the bottom axis in
// milliseconds up to 100000 and values run up the left axis from 0 to 100. Px and Py turn such
// chart values into pixels with the axes' present scaling, so their results change once a test
// gives an axis new limits.
class BakeChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plain_chart::SetUpPlainChart(graph, 100000, 0, 100, false);
        // The returned picture is dropped; the call is made for its drawing pass, so that a test
        // starts from a chart that has been drawn once.
        graph.GetPicture();
    }
    long Px(double time) const { return graph.GetAxis(atBottom).CalcXPosValue(time); }
    int Py(double value) const { return static_cast<int>(graph.GetAxis(atLeft).CalcYPosValue(value)); }
    QRgb At(long x, long y) { return graph.GetPicture().pixel(static_cast<int>(x), static_cast<int>(y)); }
    // Members are built in the order they are declared, so this one calls App() before the chart's
    // constructor runs. Moving it below graph would build the chart first.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
};

// --- editable areas --------------------------------------------------------------------------

CFilledPolygon Square(double left, double bottom, double size)
{
    // Four corners from the lower left, counter-clockwise, with the first one not repeated at the
    // end. Square(5, 5, 10) gives (5,5), (15,5), (15,15) and (5,15).
    CFilledPolygon p;
    p.AddPoint(left, bottom);
    p.AddPoint(left + size, bottom);
    p.AddPoint(left + size, bottom + size);
    p.AddPoint(left, bottom + size);
    return p;
}

// Keeps only the latest event, since each call overwrites the one before. The starting values
// differ from what an edit delivers: events use -1 and -2 as indices, so -99 shows that no call
// came.
struct AreasOwner
{
    int area = -1;
    int index = -99;
    int OnEdit(const SAreaEditEvent& e)
    {
        area = e.area;
        index = e.index;
        return 1;
    }
};

// IntersectLevel is run on its own output here: the pieces of one level are the input of the next.
// That needs no chart, only polygons in plain coordinates.
TEST(EditableAreasOverlap, PairsGiveOnePiecePerRegionAndTheCommonRegionOfThreeIsKeptOnce)
{
    std::vector<CFilledPolygon> two = {Square(0, 0, 10), Square(5, 5, 10)};
    std::vector<CFilledPolygon> level1;
    // The squares share the region from 5 to 10 in both directions, which gives one piece. It
    // carries the numbers of both inputs, and the colour and pattern passed in the call.
    CGEditableAreas::IntersectLevel(two, level1, RGB(1, 2, 3), 4);
    ASSERT_EQ(level1.size(), 1u);
    EXPECT_EQ(level1[0].areas, std::vector<int>({0, 1}));
    EXPECT_EQ(level1[0].overlap, 1);
    EXPECT_EQ(level1[0].colour, RGB(1, 2, 3));
    EXPECT_EQ(level1[0].pattern, 4);

    // Each pair of these squares overlaps: 0 and 1 in x 5..10, y 0..10; 0 and 2 in x 2..10, y
    // 5..10; 1 and 2 in x 5..12, y 5..10. That makes three pieces in the order of the pairs.
    std::vector<CFilledPolygon> three = {Square(0, 0, 10), Square(5, 0, 10), Square(2, 5, 10)};
    // level1 still holds the piece of the first call. Three entries afterwards, not four, show
    // that the output vector is replaced and not added to.
    CGEditableAreas::IntersectLevel(three, level1, 0, -1);
    ASSERT_EQ(level1.size(), 3u);
    EXPECT_EQ(level1[0].areas, std::vector<int>({0, 1}));
    EXPECT_EQ(level1[1].areas, std::vector<int>({0, 2}));
    EXPECT_EQ(level1[2].areas, std::vector<int>({1, 2}));
    std::vector<CFilledPolygon> level2, level3;
    // Any two of the three pieces meet in the same square, x 5..10 and y 5..10, so three equal
    // results shrink to one.
    CGEditableAreas::IntersectLevel(level1, level2, 0, -1);
    ASSERT_EQ(level2.size(), 1u);
    // The kept piece comes from the first pair, and its list is the lists of both parents one
    // after the other, {0, 1} and {0, 2}. Area 0 therefore appears twice; the list is not a set.
    EXPECT_EQ(level2[0].areas, std::vector<int>({0, 1, 0, 2}));
    // A single piece has no partner to meet, so the next level is empty. This is how a chain of
    // levels comes to its end.
    CGEditableAreas::IntersectLevel(level2, level3, 0, -1);
    EXPECT_TRUE(level3.empty());

    // A U shape and a bar across its arms meet in two pieces.
    CFilledPolygon u;
    // The arms stand at x 0..10 and 20..30 above y 10. The bar at y 12..18 lies wholly above the
    // base, so it cuts each arm separately and both pieces name the same pair of areas.
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10},
                                                              {10, 10}, {10, 20}, {0, 20}})
        u.AddPoint(x, y);
    std::vector<CFilledPolygon> apart = {u, Square(-5, 12, 40)};
    // The bar is 40 wide and 6 high, which Square cannot make, so the second entry is emptied and
    // filled point by point.
    apart[1] = CFilledPolygon();
    for (auto [x, y] : std::vector<std::pair<double, double>>{{-5, 12}, {35, 12}, {35, 18}, {-5, 18}})
        apart[1].AddPoint(x, y);
    CGEditableAreas::IntersectLevel(apart, level1, 0, -1);
    ASSERT_EQ(level1.size(), 2u);
    EXPECT_EQ(level1[0].areas, std::vector<int>({0, 1}));
    EXPECT_EQ(level1[1].areas, std::vector<int>({0, 1}));
}

// The two areas overlap from 30000 to 50000 ms and from 30 to 50 in value. The pixel checks use
// one point in the first area only, one in the second only and one in the shared part, each far
// from an edge.
TEST_F(BakeChartTest, AreasFillInTheirColoursAndOverlapsOnTopInTheLevelsColour)
{
    AreasOwner owner;
    CGEditableAreas areas;
    areas.SetCallback([&owner](const SAreaEditEvent& e) { return owner.OnEdit(e); });
    const CMilliseconds t1[4] = {CMilliseconds(10000), CMilliseconds(50000), CMilliseconds(50000), CMilliseconds(10000)};
    const double v1[4] = {10, 10, 50, 50};
    const CMilliseconds t2[4] = {CMilliseconds(30000), CMilliseconds(70000), CMilliseconds(70000), CMilliseconds(30000)};
    const double v2[4] = {30, 30, 70, 70};
    areas.AddArea(4, t1, v1, "First", RGB(0, 0, 255), -1);
    areas.AddArea(4, t2, v2, "", RGB(0, 160, 0), -1);
    ASSERT_TRUE(graph.AttachPlugin(&areas));
    EXPECT_EQ(areas.GetAreaCount(), 2);
    // An area given an empty title reports a single space instead.
    EXPECT_EQ(areas.GetArea(1)->GetTitle(), " ");
    EXPECT_EQ(areas.GetArea(5), nullptr);
    graph.Repaint();
    EXPECT_EQ(At(Px(20000), Py(20)), qRgb(0, 0, 255));
    EXPECT_EQ(At(Px(60000), Py(60)), qRgb(0, 160, 0));
    // Overlaps off: no pieces, no level legend.
    EXPECT_EQ(areas.GetPolygons().size(), 2u);
    graph.GetPicture();
    EXPECT_EQ(areas.GetOverlapLevelCount(), 0);

    // On, without level colours or patterns: white and solid, on top.
    areas.m_showOverlaps = TRUE;
    graph.Repaint();
    graph.GetPicture();
    EXPECT_EQ(areas.GetOverlapLevelCount(), 1);
    ASSERT_EQ(areas.GetPolygons().size(), 3u);
    EXPECT_EQ(areas.GetPolygons()[2].areas, std::vector<int>({0, 1}));
    EXPECT_EQ(At(Px(40000), Py(40)), kWhite);
    EXPECT_EQ(areas.GetLevelPattern(0), -1);
    const COLORREF levels[2] = {RGB(255, 0, 0), RGB(255, 255, 0)};
    areas.SetLevelColours(levels, 2);
    // Only two colours are set, so a higher level takes the last of them: level 3 gets yellow, as
    // level 1 would.
    EXPECT_EQ(areas.GetLevelColour(3), RGB(255, 255, 0));
    graph.Repaint();
    graph.GetPicture();
    EXPECT_EQ(At(Px(40000), Py(40)), qRgb(255, 0, 0));
    EXPECT_EQ(graph.GetSeriesCount(), 3) << "two areas and one level in the legend";

    // A vertex drag reaches the owner with the area's number.
    double x = 0, y = 0;
    // The corner under the mouse answers, not another one of the same
    // value on a level side.
    ASSERT_EQ(areas.GetVertexAt(Px(70000), Py(70), x, y), 1);
    EXPECT_EQ(x, 70000);
    EXPECT_EQ(y, 70);
    EXPECT_EQ(areas.GetVertexAt(Px(90000), Py(90), x, y), 0);
    // Editing is switched on and the areas are attached again before the mouse events are sent, as
    // the drag goes straight to the line object and not through the chart.
    areas.SetEditable(TRUE);
    areas.AttachAreas();
    CGEditableLine* second = areas.GetArea(1);
    second->DoOnMouseDown(&graph, 1, 0, Px(70000), Py(70));
    second->DoOnMouseMove(&graph, 0, Px(75000), Py(75));
    second->DoOnMouseUp(&graph, 1, 0, Px(75000), Py(75));
    // The owner holds the last event only. Moves may have come before, but releasing the button
    // ends with index -2, and area 1 shows that the line was traced back to its place in the list.
    EXPECT_EQ(owner.area, 1);
    EXPECT_EQ(owner.index, -2);

    areas.RemoveAllAreas();
    // Removing the areas takes the overlap level's legend series away too, so three series become
    // none.
    EXPECT_EQ(graph.GetSeriesCount(), 0);
}

// Calls OnAreaEdited directly, so the translation from a line event to an area event is tested
// without a mouse or a chart. Both areas have the same points, so only the line pointer can tell
// them apart.
TEST(EditableAreasEvents, AnEditOfAnAreasLineReachesTheOwnerWithItsAreaAndEveryDatum)
{
    CGEditableAreas areas;
    const CMilliseconds t[3] = {CMilliseconds(0), CMilliseconds(1000), CMilliseconds(2000)};
    const double v[3] = {1, 2, 3};
    areas.AddArea(3, t, v, "A", RGB(1, 1, 1), -1);
    areas.AddArea(3, t, v, "B", RGB(2, 2, 2), -1);
    std::vector<SAreaEditEvent> seen;
    // push_back returns nothing, so the comma operator supplies the 1 that the callback has to
    // return.
    areas.SetCallback([&](const SAreaEditEvent& e) { return seen.push_back(e), 1; });
    double x = 5, y = 6;
    struct Case { int area; int index; double* x; double* y; };
    // A point edit has an index from 0 and pointers to its values; -1 and -2 come with null
    // pointers, which must be passed on as they are.
    const Case cases[] = {{1, 2, &x, &y}, {0, -1, nullptr, nullptr}, {1, -2, nullptr, nullptr}};
    for (const Case& c : cases) {
        seen.clear();
        areas.OnAreaEdited(SLineEditEvent{areas.GetArea(c.area), c.index, c.x, c.y});
        ASSERT_EQ(seen.size(), 1u) << c.index;
        EXPECT_EQ(seen[0].areas, &areas);
        EXPECT_EQ(seen[0].line, areas.GetArea(c.area));
        EXPECT_EQ(seen[0].area, c.area);
        EXPECT_EQ(seen[0].index, c.index);
        // These compare addresses, not numbers: the owner gets the very pointers of the line
        // event, so a value it writes there is seen by the sender.
        EXPECT_EQ(seen[0].x, c.x);
        EXPECT_EQ(seen[0].y, c.y);
    }
}

// The width is limited while the chart is drawn, and the limited value is written back to the
// member. That is why each case repaints before it reads m_outlineWidth.
TEST_F(BakeChartTest, OutlinePatternsHoldTheirWidthBetweenOneAndTen)
{
    CGEditableAreas areas;
    const CMilliseconds t[4] = {CMilliseconds(10000), CMilliseconds(50000), CMilliseconds(50000), CMilliseconds(10000)};
    const double v[4] = {10, 10, 50, 50};
    areas.AddArea(4, t, v, "Outline", RGB(0, 0, 255), 6);
    ASSERT_TRUE(graph.AttachPlugin(&areas));
    for (auto [width, held] : std::vector<std::pair<int, int>>{{0, 1}, {20, 10}, {3, 3}}) {
        areas.m_outlineWidth = width;
        graph.Repaint();
        graph.GetPicture();
        EXPECT_EQ(areas.m_outlineWidth, held) << width;
    }
    // The last case leaves a width of 3, which these two pixels rely on. The first lies in the
    // middle of the area, the second on its upper edge at value 50.
    EXPECT_EQ(At(Px(30000), Py(30)), kWhite) << "an outline only";
    EXPECT_EQ(At(Px(30000), Py(50)), qRgb(0, 0, 255));
}

// --- iso-cure lines --------------------------------------------------------------------------

class IsocureTest : public BakeChartTest
{
protected:
    // The base fixture goes first because it prepares the chart; the axes are then changed to one
    // hour and 100 to 250 degrees. The three cure points fall from 200 to 160 degrees as time
    // grows, and the drag tests count on that order and on the limits 150 and 220.
    void SetUp() override
    {
        BakeChartTest::SetUp();
        graph.GetAxis(atBottom).SetMinMax(0, 3600000);
        graph.GetAxis(atLeft).SetMinMax(100, 250);
        schedule.SetTime1(CMilliseconds(600000));
        schedule.SetTemperature1(CDegreesC(200, kUnitCelsius));
        schedule.SetTime2(CMilliseconds(1200000));
        schedule.SetTemperature2(CDegreesC(180, kUnitCelsius));
        schedule.SetTime3(CMilliseconds(2400000));
        schedule.SetTemperature3(CDegreesC(160, kUnitCelsius));
        schedule.SetLowerTemperatureLimit(CDegreesC(150, kUnitCelsius));
        schedule.SetUpperTemperatureLimit(CDegreesC(220, kUnitCelsius));
        lines.m_formatter = &formatter;
        lines.m_endTime = CMilliseconds(3600000);
        lines.SetSchedule(schedule);
        ASSERT_TRUE(graph.AttachPlugin(&lines));
    }
    // lines keeps a pointer to formatter. Being declared after it, lines is destroyed first and
    // the pointer stays valid for its whole life.
    CCureSchedule schedule;
    CUnitsFormatter formatter;
    CGIsocureLines lines;
};

TEST_F(IsocureTest, CurvesBelowOnePercentAreRefusedAndMarkersStopAtTheEndTime)
{
    // A refused curve returns 0 and leaves the list as it was, so no empty entry has to be skipped
    // later.
    EXPECT_EQ(lines.AddLine(0.5), 0);
    EXPECT_EQ(lines.GetLineCount(), 0);
    struct Case { long long end; int markers; };
    // The schedule has its points at 600000, 1200000 and 2400000 ms. An end at 1800000 keeps the
    // first two, and one at 900000 only the first.
    for (const Case& c : {Case{3600000, 3}, Case{1800000, 2}, Case{900000, 1}}) {
        lines.m_endTime = CMilliseconds(c.end);
        ASSERT_EQ(lines.AddLine(100), 1) << c.end;
        // Curves from earlier rounds stay in the list, each made with its own end time, so the new
        // one is found at the last index.
        CGSimpleLine* markers = lines.GetMarkers(lines.GetLineCount() - 1);
        EXPECT_EQ(markers->GetPointCount(), c.markers) << c.end;
        // The curve ends at the end time at the latest.
        int n = 0;
        const double* xs = nullptr;
        const double* ys = nullptr;
        lines.GetCurve(lines.GetLineCount() - 1)->GetPoints(n, xs, ys);
        ASSERT_GT(n, 1);
        EXPECT_LE(xs[n - 1], static_cast<double>(c.end));
    }
    lines.RemoveAllLines();
    EXPECT_EQ(lines.GetLineCount(), 0);
}

// OnEditLineChanged corrects the dragged values through the event's pointers. A point keeps 1000
// ms and one degree from its neighbours, and stays within the temperature limits and the end time.
TEST_F(IsocureTest, DraggedCurePointsStayWithinTheirNeighboursAndTheLimits)
{
    lines.StartEdit(schedule);
    ASSERT_NE(lines.GetEditLine(), nullptr);
    ASSERT_NE(lines.GetLimitLines(), nullptr);
    EXPECT_EQ(lines.GetLineCount(), 1) << "a 100 % curve for the edit";
    struct Case { int index; double x, y; double wantX, wantY; };
    // The first point is dragged to 170, but point 2 is at 180, so it stops at 181. Dragged past
    // point 2 at 1200000 ms, it stops at 1199000. The second point must stay after 600000 ms and
    // above 160, hence 601000 and 161.
    const Case cases[] = {
        {0, 0, 170, 1000, 181},          // below point 2, before the start
        {0, 2000000, 260, 1199000, 220}, // past point 2 and above the upper limit
        {1, 100000, 100, 601000, 161},   // first cure point's time + 1 s, point 3 + 1
        {2, 9000000, 120, 3600000, 150}, // the end time and the lower limit
    };
    for (const Case& c : cases) {
        // An edit is written into the schedule held by lines, so each case starts again from the
        // fixture's copy. Otherwise the neighbours moved by one case would change the bounds of
        // the next.
        lines.SetSchedule(schedule);
        lines.StartEdit(schedule);
        double x = c.x, y = c.y;
        lines.GetEditLine()->DoOnMouseDown(&graph, 1, 0, 0, 0);   // nothing hit: no drag
        lines.OnEditLineChanged(SLineEditEvent{lines.GetEditLine(), c.index, &x, &y});
        EXPECT_EQ(x, c.wantX) << c.index;
        EXPECT_EQ(y, c.wantY) << c.index;
    }
    // The last case pulled the third point down to the lower limit, and the corrected 150, not the
    // requested 120, is what the schedule holds.
    EXPECT_EQ(lines.GetSchedule().GetTemperature3().GetCelsius(), 150);
    lines.EndEdit();
    EXPECT_EQ(lines.GetEditLine(), nullptr);
    EXPECT_EQ(lines.GetLimitLines(), nullptr);
}

TEST_F(IsocureTest, FahrenheitShowsPointsInFahrenheitAndKeepsTheScheduleInCelsius)
{
    // The unit is chosen before StartEdit, which fills the edit line with converted values: 200
    // degrees become 200 * 1.8 + 32 = 392, and 180 become 356.
    formatter.SetTemperatureUnit(1);
    lines.StartEdit(schedule);
    int n = 0;
    const double* xs = nullptr;
    const double* ys = nullptr;
    lines.GetEditLine()->GetPoints(n, xs, ys);
    ASSERT_EQ(n, 3);
    EXPECT_NEAR(ys[0], 392, 1e-9);
    EXPECT_NEAR(ys[1], 356, 1e-9);
    double x = 600000, y = 300;   // below point 2 (356 F)
    lines.OnEditLineChanged(SLineEditEvent{lines.GetEditLine(), 0, &x, &y});
    // The gap of one degree is taken in the unit shown, 356 + 1 = 357. One degree Celsius would
    // have given 357.8.
    EXPECT_NEAR(y, 357, 1e-9);
    EXPECT_NEAR(lines.GetSchedule().GetTemperature1().GetCelsius(), (357 - 32) / 1.8, 1e-9);
}

// While the cure points are edited, the two limit lines name themselves and
// their temperatures in the program's texts.
TEST_F(IsocureTest, TheEditsLimitLinesAreLabelledInTheProgramsTexts)
{
    // Must be in place before StartEdit and outlive the label checks, as the expected names are
    // the English ones.
    kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    lines.StartEdit(schedule);
    CGColouredLine* limits = lines.GetLimitLines();
    ASSERT_NE(limits, nullptr);
    const std::string unit = formatter.GetTemperatureUnitText();
    const struct {
        int line;
        const char* text;
        double celsius;
    } cases[] = {{0, "Upper limit", 220}, {1, "Lower limit", 150}};
    for (const auto& c : cases) {
        std::string label;
        limits->GetLabel(c.line, label);
        EXPECT_EQ(label, std::string(c.text) + " " + formatter.FormatDegreesC(CDegreesC(c.celsius, kUnitCelsius)) +
                             " " + unit);
    }
    lines.EndEdit();
}

// Index 1 is a moved point, -1 an event without values, and -2 the end of the drag. Only the last
// calls the owner, so work done in the callback runs once for a drag and not at each mouse move.
TEST_F(IsocureTest, OnlyTheEndOfADragReachesTheOwnerWithTheLines)
{
    std::vector<CGIsocureLines*> ended;
    lines.SetCallback([&](const SIsocureEditEndEvent& e) { return ended.push_back(e.lines), 1; });
    lines.StartEdit(schedule);
    double x = 600000, y = 170;
    lines.OnEditLineChanged(SLineEditEvent{lines.GetEditLine(), 1, &x, &y});
    lines.OnEditLineChanged(SLineEditEvent{lines.GetEditLine(), -1, nullptr, nullptr});
    EXPECT_TRUE(ended.empty());
    lines.OnEditLineChanged(SLineEditEvent{lines.GetEditLine(), -2, nullptr, nullptr});
    EXPECT_EQ(ended, std::vector<CGIsocureLines*>{&lines});
    lines.EndEdit();
}

TEST_F(IsocureTest, BracketsJoinTheLowestCurvesEndsToTheHighestCurve)
{
    graph.GetAxis(atLeft).SetMinMax(100, 250);
    // The higher curve is added first, so index 0 is 150 % and index 1 is 50 %. The brackets must
    // therefore go by percentage and not by the order of adding.
    ASSERT_EQ(lines.AddLine(150), 1);
    ASSERT_EQ(lines.AddLine(50), 1);
    int nl = 0, nh = 0;
    const double *lx = nullptr, *ly = nullptr, *hx = nullptr, *hy = nullptr;
    lines.GetCurve(1)->GetPoints(nl, lx, ly);
    lines.GetCurve(0)->GetPoints(nh, hx, hy);
    ASSERT_GT(hx[0], lx[0]);
    graph.Repaint();
    const QRgb blue = qRgb(0, 0, 255);
    // The horizontal legs at the 50 % curve's first and last temperatures.
    EXPECT_EQ(At((Px(lx[0]) + Px(hx[0])) / 2, Py(ly[0])), blue);
    // Both curves may stop at or near the end time. With 4 pixels or less between their ends there
    // is no clear midpoint to read, so the right-hand leg is checked only when it is longer.
    if (Px(hx[nh - 1]) - Px(lx[nl - 1]) > 4) {
        EXPECT_EQ(At((Px(lx[nl - 1]) + Px(hx[nh - 1])) / 2, Py(ly[nl - 1])), blue);
    }
    // The zoom starts narrower than the curves. FitZoom widens it to the temperature limits, 150
    // to 220, and in time from the start of the lowest curve to the end of the highest.
    CZoom zoom(CMilliseconds(1000000), CMilliseconds(1100000), 170, 190);
    lines.FitZoom(zoom);
    EXPECT_EQ(zoom.GetLowValue(), 150);
    EXPECT_EQ(zoom.GetHighValue(), 220);
    EXPECT_EQ(zoom.GetStartTime().GetMilliseconds(), static_cast<long long>(lx[0]));
    EXPECT_EQ(zoom.GetEndTime().GetMilliseconds(), static_cast<long long>(hx[nh - 1]));
}

// --- bake-chart legend ---------------------------------------------------------------------

class BakeLegendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(520, 300);
        graph.GetAxis(atBottom).SetMinMax(0, 100000);
        graph.GetAxis(atLeft).SetMinMax(0, 100);
        bake.m_toleranceCurves.push_back({TRUE, TRUE});
        bake.m_profileText = "Profile";
        bake.m_innerText = "Inner tolerance";
        bake.m_outerText = "Outer tolerance";
        // Legend numbers count from 1 and logger colours from 0, so number 2 is drawn in colour 1.
        // The -1 of the other line means no number and no box.
        numbered.m_legendNumber = 2;
        numbered.m_legendText = "Logger two";
        plain.m_legendNumber = -1;
        plain.m_legendText = "Oven air";
        bake.m_lines = {&numbered, &plain};
        const CMilliseconds t1[4] = {CMilliseconds(10000), CMilliseconds(50000), CMilliseconds(50000),
                                     CMilliseconds(10000)};
        const double v1[4] = {10, 10, 50, 50};
        const CMilliseconds t2[4] = {CMilliseconds(30000), CMilliseconds(70000), CMilliseconds(70000),
                                     CMilliseconds(30000)};
        const double v2[4] = {30, 30, 70, 70};
        areas.AddArea(4, t1, v1, "Cure window", RGB(200, 200, 255), -1);
        areas.AddArea(4, t2, v2, "Bake window", RGB(200, 255, 200), 4);
        areas.m_showOverlaps = TRUE;
        bake.m_areas = &areas;
        legend.m_bakeChart = &bake;
        legend.m_loggerColours = &loggerColours;
        // The legend in the right-hand strip of the chart.
        place = {380, 10, 515, 150};
        // The legend asks for its place through this handler, which follows the place member. A
        // test can change place and repaint, and the legend is laid out anew.
        legend.SetLegendRectCallback(place.Handler());
        ASSERT_TRUE(graph.AttachPlugin(&areas));
        ASSERT_TRUE(graph.AttachPlugin(&legend));
    }
    // Counts dark pixels as a sign of text. The fills of the areas are light, with each channel at
    // 200 or more, so they stay above the threshold of 100. Both ends of the rectangle are
    // included, as QRect's bottom and right are its last row and column.
    int DarkIn(const QImage& image, const QRect& r) const
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        return n;
    }
    // The text column's start and the rows' height.
    long TextLeft() const
    {
        // The symbols take the left fifth of the legend and the text starts 5 pixels after it. For
        // a legend from 380 to 515 that is 380 + 27 + 5 = 412. The pixel checks below depend on
        // this matching the plug-in's own layout.
        const CRect& l = legend.GetLegendRect();
        return l.left + static_cast<long>((l.right - l.left) * 0.2) + 5;
    }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CBakeChartGraph bake;
    CGSimpleLine numbered, plain;
    CGEditableAreas areas;
    CLoggerColors loggerColours;
    plain_chart::CFixedLegendRect place;
    // Declared last, so it goes first on destruction, while the bake chart, the colours and the
    // place it refers to still exist.
    CGBakeChartLegend legend;
};

// Compares the whole picture with a stored image, so it also notices changes in spacing, fonts and
// symbols that the single-pixel tests miss. An intended change of the drawing needs a new stored
// image.
TEST_F(BakeLegendTest, GoldenImageOfTheBakeChartLegend)
{
    const QImage& picture = graph.GetPicture();
    const auto result = kalvix::ui::test::CompareWithGolden(
        picture, QStringLiteral(KALVIX_TEST_DATA_DIR "/bake_chart_legend.png"));
    EXPECT_TRUE(result.passed) << result.message;
}

TEST_F(BakeLegendTest, ANumberedLineGetsABoxInItsLoggersColour)
{
    const QImage& picture = graph.GetPicture();
    // The row height is read after the picture has been drawn. A height of 0 would put all rows at
    // one place and make the checks below meaningless.
    const int h = legend.GetRowHeight();
    ASSERT_GT(h, 0);
    const CRect& l = legend.GetLegendRect();
    // Rows: outer, inner, profile, then the numbered line.
    const int rowTop = l.top + 2 + 3 * h;
    const QRgb colour = picture.pixel(static_cast<int>(TextLeft()) + 11, rowTop + 2);
    const COLORREF logger = loggerColours.GetLoggerColour(1);
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the colour is rebuilt
    // channel by channel; comparing the raw numbers would swap red and blue.
    EXPECT_EQ(colour, qRgb(GetRValue(logger), GetGValue(logger), GetBValue(logger)));
    // The unnumbered line below has no box.
    EXPECT_EQ(picture.pixel(static_cast<int>(TextLeft()) + 11, rowTop + h + 2), qRgb(255, 255, 255));
}

TEST_F(BakeLegendTest, ACureScheduleEditLeavesOutTheToleranceRows)
{
    // A real copy is needed: GetPicture returns a reference, and the picture behind it may change
    // with the next drawing.
    const QImage before = graph.GetPicture().copy();
    bake.m_cureScheduleEdit = TRUE;
    graph.Repaint();
    const QImage& after = graph.GetPicture();
    const int h = legend.GetRowHeight();
    const CRect& l = legend.GetLegendRect();
    // The numbered box moves up from the fourth row to the first.
    const COLORREF logger = loggerColours.GetLoggerColour(1);
    const QRgb box = qRgb(GetRValue(logger), GetGValue(logger), GetBValue(logger));
    EXPECT_EQ(after.pixel(static_cast<int>(TextLeft()) + 11, l.top + 4), box);
    // The earlier picture must not have the colour there already, or the check above would pass
    // without any row having moved.
    EXPECT_NE(before.pixel(static_cast<int>(TextLeft()) + 11, l.top + 4), box);
    EXPECT_GT(h, 0);
}

TEST_F(BakeLegendTest, WithoutTheBakeChartNothingIsDrawnOverTheChartsSymbols)
{
    legend.m_bakeChart = nullptr;
    const QImage& picture = graph.GetPicture();
    const CRect& l = legend.GetLegendRect();
    // Set in from the legend's edges by a few pixels, so that a frame does not count as text.
    const QRect textColumn(static_cast<int>(TextLeft()) + 2, l.top + 2, l.right - 6 - static_cast<int>(TextLeft()),
                           l.Height() - 4);
    // The chart's own drawing may leave dark pixels in this column, so the count without rows
    // serves as the base instead of an assumed 0.
    const int withoutRows = DarkIn(picture, textColumn);
    legend.m_bakeChart = &bake;
    graph.Repaint();
    EXPECT_GT(DarkIn(graph.GetPicture(), textColumn), withoutRows);
    EXPECT_EQ(legend.DrawLegend(nullptr), 0);
}

TEST_F(BakeLegendTest, RowsStopTwoPixelsAboveTheBottomAndTheOverlapRowsAreCutFirst)
{
    graph.GetPicture();
    const int h = legend.GetRowHeight();
    ASSERT_GT(h, 0);
    // Without an overlap level there would be seven rows and the rectangle of the eighth would be
    // empty from the start.
    ASSERT_EQ(areas.GetOverlapLevelCount(), 1);
    // Eight rows: outer, inner and profile, two lines, two areas, one overlap
    // level. Row k (from 1) is written while top + k h + 2 lies within the legend.
    const QRect overlapRow(static_cast<int>(TextLeft()) + 3, static_cast<int>(place.top) + 1 + 7 * h, 60, h - 1);
    const QRect areaRow = overlapRow.translated(0, -h);
    // Just enough room for row 8, since the bound itself still counts. With rows 15 high and the
    // top at 10, the bottom is 10 + 120 + 2 = 132; at 131 the eighth row goes while the seventh,
    // which needs only 117, stays.
    place.bottom = place.top + 8 * h + 2;
    graph.Repaint();
    EXPECT_GT(DarkIn(graph.GetPicture(), overlapRow), 0);
    place.bottom -= 1;
    graph.Repaint();
    EXPECT_EQ(DarkIn(graph.GetPicture(), overlapRow), 0) << "a pixel less and the overlap row is cut";
    EXPECT_GT(DarkIn(graph.GetPicture(), areaRow), 0);
}

// --- special controls ---------------------------------------------------------------------

TEST(SpecialControlsFonts, HeightsOutside8To20Become12)
{
    struct Case { const char* text; int height; };
    // Both ends of the range are allowed: 8 and 20 are kept, 7 and 21 fall back to 12. A text
    // without a number falls back as well.
    for (const Case& c : {Case{"7", 12}, Case{"21", 12}, Case{"8", 8}, Case{"20", 20}, Case{"", 12}})
        EXPECT_EQ(CGSpecialControls::FontHeightFrom(c.text), c.height) << c.text;
    // The two fonts read separate entries: 34021 for labels holds a height out of range and yields
    // 12, 34022 for badges holds 15 and keeps it.
    CScopedStringTable strings({{34021, "7"}, {34022, "15"}});
    kalvix::ui::test::App();
    CGSpecialControls controls;
    EXPECT_EQ(controls.GetLabelFontHeight(), 12);
    EXPECT_EQ(controls.GetBadgeFontHeight(), 15);
}

TEST_F(BakeChartTest, TheBadgeShowsNumbersFromZeroAndLabelsWrapInTheirBands)
{
    CGSpecialControls controls;
    ASSERT_TRUE(graph.AttachPlugin(&controls));
    const QRect badge(4, 4, 18, 18);
    auto dark = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(At(x, y)) < 100 ? 1 : 0;
        return n;
    };
    controls.m_showBadge = 1;
    // The badge is switched on in both steps, so only the number decides: a negative one hides it,
    // while 0 is a real number and is drawn.
    controls.m_badgeNumber = -1;
    graph.Repaint();
    EXPECT_EQ(dark(badge), 0) << "no badge for -1";
    controls.m_badgeNumber = 0;
    graph.Repaint();
    EXPECT_GT(dark(badge), 0);

    // A short label in the middle, then a long one that wraps: its band is taller.
    SChartLabel label;
    label.text = "Short";
    label.backColour = RGB(128, 128, 128);
    label.textColour = RGB(255, 255, 255);
    controls.AddLabel(&label);
    // A null label is ignored, and the list still has one entry.
    controls.AddLabel(nullptr);
    ASSERT_EQ(controls.GetLabels().size(), 1u);
    graph.Repaint();
    // Measures a band's height by counting the rows of one pixel column in the exact back colour.
    // Column 10 is near the left edge, away from the centred text, whose pixels would break the
    // count.
    auto bandRows = [&]() {
        int n = 0;
        for (int y = 0; y < graph.height(); ++y)
            n += At(10, y) == qRgb(128, 128, 128) ? 1 : 0;
        return n;
    };
    const int shortRows = bandRows();
    EXPECT_GT(shortRows, 0);
    controls.RemoveAllLabels();
    // Three words of 60 letters with spaces between them, far too wide together for one line, so
    // the band needs more rows than the short label.
    label.text = std::string(60, 'W') + " " + std::string(60, 'W') + " " + std::string(60, 'W');
    controls.AddLabel(&label);
    graph.Repaint();
    EXPECT_GT(bandRows(), shortRows);
    // An empty text draws no band.
    controls.RemoveAllLabels();
    label.text.clear();
    controls.AddLabel(&label);
    graph.Repaint();
    EXPECT_EQ(bandRows(), 0);
}

} // namespace

} // namespace g_bake_chart_plugins_test
