// Editing a reflow target profile's regions by dragging and typing: times,
// temperatures and slopes stay consistent and the time above liquidus can be
// asked for.
#include "kalvix/model/curves/target_profile_region_edits.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/curves/target_profile_construction.h"
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Temperatures are in degrees Celsius and the time in milliseconds. Lists of shapes are written so
// that each one starts where the previous one ends, which Build does not check.
struct SRegionShape
{
    double from;
    double to;
    long long time;
};

// A reflow profile: the reflow region (liquidus 217) followed by the slope
// regions given, its line built.
struct TargetProfileEdits
{
    void Build(const std::vector<SRegionShape>& shapes, double liquidus = 217.0)
    {
        CTargetProfileEditParameters& parameters = *construction.GetEditParameters();
        // The liquidus is set both in the reflow region and on the construction, so both start
        // from the same value.
        parameters.GetReflowRegion()->m_liquidus = CDegreesC(liquidus, kUnitCelsius);
        construction.SetLiquidusTemperature(CDegreesC(liquidus, kUnitCelsius));
        for (const SRegionShape& shape : shapes)
            parameters.AddRegion(CTargetProfileConstruction::CreateSlopeRegion(
                "r", CMilliseconds(shape.time), CDegreesC(shape.from, kUnitCelsius),
                CDegreesC(shape.to, kUnitCelsius), (shape.to - shape.from) / static_cast<double>(shape.time)));
        // The line is built from the regions, so this has to wait until the last one has been
        // added.
        EXPECT_TRUE(construction.RebuildTargetProfile());
        // The handler captures this, so the fixture must not be copied or moved after Build.
        editor.SetWarningHandler([this] { ++warnings; });
    }
    // Five slope regions with a pointed peak of 240 at the end of region 3.
    void BuildPointedPeak()
    {
        // The regions start at 0, 60000, 150000, 190000 and 210000 and the line ends at 270000.
        // With the liquidus at 217 the rise crosses at about 174667 and the fall at 201500, so the
        // profile spends about 26833 ms above it. The edits below are worked out from these
        // numbers.
        Build({{25, 150, 60000}, {150, 180, 90000}, {180, 240, 40000}, {240, 200, 20000}, {200, 50, 60000}});
    }
    // The cast is unchecked: index 0 is the reflow region, so pass 1 or more.
    CSlopeRegion& Region(int index)
    {
        return *static_cast<CSlopeRegion*>(construction.GetEditParameters()->GetRegion(index));
    }
    // A region starts where the durations before it end; region 4 starts at 60000 + 90000 + 40000
    // = 190000.
    long long Start(int index)
    {
        CMilliseconds start;
        construction.GetEditParameters()->GetRegionStartTime(index, start);
        return start.GetMilliseconds();
    }
    // Gives -1 when the profile does not have both crossings, which no real length can be mistaken
    // for.
    long long TimeAboveLiquidus()
    {
        CMilliseconds s, e;
        int up = -1, down = -1;
        return construction.GetEditParameters()->GetLiquidusCrossings(s, e, up, down)
                   ? e.GetMilliseconds() - s.GetMilliseconds()
                   : -1;
    }
    // Slope, duration and temperatures are stored separately, so an edit can update one and forget
    // another. This checks slope * duration against the rise; the 0.01 degree margin allows for
    // durations in whole milliseconds.
    void ExpectConsistentSlopes()
    {
        const CTargetProfileEditParameters& parameters = *construction.GetEditParameters();
        for (int i = 0; i < parameters.GetRegionCount(); ++i) {
            const CRegion* region = parameters.GetRegion(i);
            // The reflow region is not a slope region, so it must be skipped before the cast
            // below.
            if (region->GetKind() == CRegion::kindReflow)
                continue;
            const auto* slope = static_cast<const CSlopeRegion*>(region);
            if (slope->m_slope.m_dSlope == 0.0)
                continue;
            const double rise = slope->m_endTemperature.GetCelsius() - slope->m_startTemperature.GetCelsius();
            EXPECT_NEAR(slope->m_slope.m_dSlope * static_cast<double>(slope->GetRegionDuration().GetMilliseconds()),
                        rise, 0.01)
                << "region " << i;
        }
    }

    CTargetProfileConstruction construction;
    // Must stay declared after construction: members are initialised in order of declaration, and
    // the editor is built on that object.
    CTargetProfileRegionEditor editor{construction};
    int warnings = 0;
};

}  // namespace

TEST(TargetProfileEdits, EditsKeepRegionsConsistent)
{
    struct SEditCase
    {
        const char* name;
        std::function<void(TargetProfileEdits&)> edit;
        std::function<void(TargetProfileEdits&)> check;
    };
    // Column 2 with the value bit set addresses a region's end temperature. Without the bit,
    // column 4 takes the slope and 5 the time; on row 0, column 6 takes the time above liquidus.
    constexpr unsigned kEndColumn = CTargetProfileRegionEditor::kValueColumnBit | 2u;
    const SEditCase cases[] = {
        {"boundary dragged under 2 s after its region's start",
         [](TargetProfileEdits& t) { t.editor.DragPoint(2, t.Start(2) + 500, 180.0); },
         [](TargetProfileEdits& t) {
             // Region 2 starts at 60000, so the drag asks for 500 ms and gets the 2000 ms minimum.
             // The 88000 ms it loses go to region 3, which keeps the start of region 4 in place.
             EXPECT_EQ(t.Region(2).GetRegionDuration().GetMilliseconds(), 2000);
             EXPECT_EQ(t.Region(3).GetRegionDuration().GetMilliseconds(), 40000 + 88000);
             EXPECT_EQ(t.Start(4), 190000);
         }},
        {"boundary dragged into the end of the region behind it",
         [](TargetProfileEdits& t) { t.editor.DragPoint(2, t.Start(4) - 100, 180.0); },
         [](TargetProfileEdits& t) {
             // The same minimum seen from the other side: region 3 would keep only 100 ms, so it
             // stops at 2000 and region 2 gains the other 38000.
             EXPECT_EQ(t.Region(3).GetRegionDuration().GetMilliseconds(), 2000);
             EXPECT_EQ(t.Region(2).GetRegionDuration().GetMilliseconds(), 90000 + 38000);
             EXPECT_EQ(t.Start(4), 190000);
         }},
        {"drag moves the next region's time the other way",
         [](TargetProfileEdits& t) { t.editor.DragPoint(3, 200000, 245.0); },
         [](TargetProfileEdits& t) {
             // The point moves from 190000 to 200000. Region 3 gains 10000 ms, region 4 loses as
             // much, and region 5 does not move.
             EXPECT_EQ(t.Region(3).GetRegionDuration().GetMilliseconds(), 50000);
             EXPECT_EQ(t.Region(4).GetRegionDuration().GetMilliseconds(), 10000);
             EXPECT_DOUBLE_EQ(t.Region(4).m_startTemperature.GetCelsius(), 245.0);
             EXPECT_EQ(t.Start(5), 210000);
         }},
        {"dragged too hot", [](TargetProfileEdits& t) { t.editor.DragPoint(1, 60000, 700.0); },
         [](TargetProfileEdits& t) { EXPECT_DOUBLE_EQ(t.Region(1).m_endTemperature.GetCelsius(), 600.0); }},
        {"dragged below freezing", [](TargetProfileEdits& t) { t.editor.DragPoint(5, 270000, -5.0); },
         [](TargetProfileEdits& t) { EXPECT_DOUBLE_EQ(t.Region(5).m_endTemperature.GetCelsius(), 0.0); }},
        {"first point changes only the start temperature",
         [](TargetProfileEdits& t) { t.editor.DragPoint(0, 5000, 40.0); },
         [](TargetProfileEdits& t) {
             // The first point has no region before it to lengthen, so the dragged time of 5000 is
             // ignored and the durations stay.
             EXPECT_DOUBLE_EQ(t.Region(1).m_startTemperature.GetCelsius(), 40.0);
             EXPECT_EQ(t.Region(1).GetRegionDuration().GetMilliseconds(), 60000);
             EXPECT_EQ(t.Region(2).GetRegionDuration().GetMilliseconds(), 90000);
             EXPECT_DOUBLE_EQ(t.Region(2).m_startTemperature.GetCelsius(), 150.0);
         }},
        {"slope 0 for a rise", [](TargetProfileEdits& t) { t.editor.ApplyGridValue(1, 4, 0.0, CString()); },
         [](TargetProfileEdits& t) {
             // A slope of 0 would never reach the end temperature. It is replaced by 0.0001, the
             // time becomes 125 / 0.0001 = 1250000 ms, and the user is warned.
             EXPECT_DOUBLE_EQ(t.Region(1).m_slope.m_dSlope, 0.0001);
             EXPECT_EQ(t.Region(1).GetRegionDuration().GetMilliseconds(), 1250000);
             EXPECT_EQ(t.warnings, 1);
         }},
        {"slope against the rise", [](TargetProfileEdits& t) { t.editor.ApplyGridValue(1, 4, -0.002, CString()); },
         [](TargetProfileEdits& t) {
             // The sign is taken as meant: the 125 degree rise turns into a fall of the same size,
             // 25 - 125 = -100, lasting 125 / 0.002 = 62500 ms. The next region's start follows so
             // the line stays joined.
             EXPECT_DOUBLE_EQ(t.Region(1).m_endTemperature.GetCelsius(), -100.0);
             EXPECT_EQ(t.Region(1).GetRegionDuration().GetMilliseconds(), 62500);
             EXPECT_DOUBLE_EQ(t.Region(2).m_startTemperature.GetCelsius(), -100.0);
             EXPECT_EQ(t.warnings, 0);
         }},
        {"end temperature typed", [](TargetProfileEdits& t) { t.editor.ApplyGridValue(2, kEndColumn, 200.0, CString()); },
         [](TargetProfileEdits& t) {
             // Neighbours share the boundary temperature, so region 3 must start at the new value.
             EXPECT_DOUBLE_EQ(t.Region(2).m_endTemperature.GetCelsius(), 200.0);
             EXPECT_DOUBLE_EQ(t.Region(3).m_startTemperature.GetCelsius(), 200.0);
         }},
        {"end typed level with the start", [](TargetProfileEdits& t) { t.editor.ApplyGridValue(2, kEndColumn, 150.0, CString()); },
         [](TargetProfileEdits& t) {
             // With no rise left, a time cannot be derived from temperature and slope, so the old
             // time is kept and the slope becomes 0.
             EXPECT_EQ(t.Region(2).GetRegionDuration().GetMilliseconds(), 90000);
             EXPECT_DOUBLE_EQ(t.Region(2).m_slope.m_dSlope, 0.0);
         }},
        {"slope 0 for a fall", [](TargetProfileEdits& t) { t.editor.ApplyGridValue(5, 4, 0.0, CString()); },
         [](TargetProfileEdits& t) {
             // The replacement slope takes the sign of the fall, so the end stays at 50 and the
             // time is 150 / 0.0001 = 1500000 ms.
             EXPECT_DOUBLE_EQ(t.Region(5).m_slope.m_dSlope, -0.0001);
             EXPECT_DOUBLE_EQ(t.Region(5).m_endTemperature.GetCelsius(), 50.0);
             EXPECT_EQ(t.Region(5).GetRegionDuration().GetMilliseconds(), 1500000);
             EXPECT_EQ(t.warnings, 1);
         }},
        {"typed time keeps the region's time when its temperature changes",
         [](TargetProfileEdits& t) {
             // The order matters: once a time has been typed, a later change of temperature must
             // keep it and adjust the slope instead, here to 40 / 120000.
             t.editor.ApplyGridValue(2, 5, 120000.0, CString());
             t.editor.ApplyGridValue(2, kEndColumn, 190.0, CString());
         },
         [](TargetProfileEdits& t) {
             EXPECT_EQ(t.Region(2).GetRegionDuration().GetMilliseconds(), 120000);
             EXPECT_DOUBLE_EQ(t.Region(2).m_slope.m_dSlope, 40.0 / 120000.0);
         }},
    };
    for (const SEditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own new profile, so the warning count and the starting durations are
        // known.
        TargetProfileEdits fixture;
        fixture.BuildPointedPeak();
        c.edit(fixture);
        c.check(fixture);
        fixture.ExpectConsistentSlopes();
    }
}

TEST(TargetProfileEdits, LongerTimeAboveLiquidusOfAPointedPeakAddsADwell)
{
    TargetProfileEdits t;
    // The edit adds a region and names it from this table, so the texts must be in place before
    // it.
    CScopedStringTable texts({{1410, "Peak dwell"}, {1092, "New region %d"}});
    t.BuildPointedPeak();
    const long long current = t.TimeAboveLiquidus();
    ASSERT_GT(current, 0);
    // Row 0 is the reflow region and column 6 its time above liquidus, here raised from about
    // 26833 to 60000 ms.
    t.editor.ApplyGridValue(0, 6, 60000.0, CString());
    const CTargetProfileEditParameters& parameters = *t.construction.GetEditParameters();
    // The reflow region and five slope regions made six; the dwell is the seventh.
    ASSERT_EQ(parameters.GetRegionCount(), 7);
    EXPECT_EQ(t.Region(3).GetRegionDuration().GetMilliseconds(), 40000);
    EXPECT_DOUBLE_EQ(t.Region(3).m_endTemperature.GetCelsius(), 240.0);
    EXPECT_EQ(CString("Peak dwell"), t.Region(4).m_strName);
    EXPECT_DOUBLE_EQ(t.Region(4).m_startTemperature.GetCelsius(), 240.0);
    EXPECT_DOUBLE_EQ(t.Region(4).m_endTemperature.GetCelsius(), 240.0);
    // The dwell sits entirely above the liquidus, so it takes exactly the missing time, about
    // 33167 ms, and rise and fall stay as they were.
    EXPECT_EQ(t.Region(4).GetRegionDuration().GetMilliseconds(), 60000 - current);
    EXPECT_NEAR(static_cast<double>(t.TimeAboveLiquidus()), 60000.0, 2.0);
    t.ExpectConsistentSlopes();
}

TEST(TargetProfileEdits, ShorterPlateauDeletesShortMiddleRegionsThenShortensTheNext)
{
    TargetProfileEdits t;
    // The plateau between the climb to 230 and the final fall consists of regions 3 to 5, which
    // last 20000, 10000 and 20000 ms.
    t.Build({{25, 150, 60000}, {150, 230, 40000}, {230, 235, 20000}, {235, 235, 10000}, {235, 230, 20000},
           {230, 50, 60000}});
    const long long current = t.TimeAboveLiquidus();
    t.editor.ApplyGridValue(0, 6, static_cast<double>(current - 15000), CString());
    ASSERT_EQ(t.construction.GetEditParameters()->GetRegionCount(), 6);
    // The flat middle region goes, but the one behind it takes over its time, 20000 + 10000 =
    // 30000, so the deletion itself saves nothing. The full 15000 ms therefore comes off region 3:
    // 20000 - 15000 = 5000.
    EXPECT_EQ(t.Region(3).GetRegionDuration().GetMilliseconds(), 5000);
    EXPECT_EQ(t.Region(4).GetRegionDuration().GetMilliseconds(), 30000);
    EXPECT_DOUBLE_EQ(t.Region(4).m_startTemperature.GetCelsius(), 235.0);
    EXPECT_NEAR(static_cast<double>(t.TimeAboveLiquidus()), static_cast<double>(current - 15000), 2.0);
    t.ExpectConsistentSlopes();
}

TEST(TargetProfileEdits, ShorterTimeAboveLiquidusMovesThePeakWhereTheFallIsAtItsLimit)
{
    TargetProfileEdits t;
    t.BuildPointedPeak();
    // 40 degrees down at 4 degrees a second take at least 10 s: the fall
    // cannot give 20 s above liquidus, the peak comes down instead.
    t.editor.ApplyGridValue(0, 6, 20000.0, CString());
    EXPECT_EQ(t.Region(4).GetRegionDuration().GetMilliseconds(), 10000);
    EXPECT_LT(t.Region(3).m_endTemperature.GetCelsius(), 240.0);
    // At 240 the shortest fall still leaves about 15333 + 5750 = 21083 ms above 217. At 237.98 the
    // rise gives 20.98 / 57.98 * 40000, about 14474, and the fall 20.98 / 37.98 * 10000, about
    // 5524, together close to 20000.
    EXPECT_NEAR(t.Region(3).m_endTemperature.GetCelsius(), 237.98, 0.05);
    // Lowering the peak changes the end of one region and the start of the next, and both must
    // hold the same value.
    EXPECT_DOUBLE_EQ(t.Region(4).m_startTemperature.GetCelsius(), t.Region(3).m_endTemperature.GetCelsius());
    EXPECT_NEAR(static_cast<double>(t.TimeAboveLiquidus()), 20000.0, 50.0);
    t.ExpectConsistentSlopes();

    // A fall with room to move gives the time itself.
    TargetProfileEdits roomy;
    roomy.BuildPointedPeak();
    // The rise accounts for about 15333 of the 24000 ms, which leaves 8667 for the fall. That
    // takes a fall of about 15070 ms, above the 10000 ms minimum, so the peak need not move.
    roomy.editor.ApplyGridValue(0, 6, 24000.0, CString());
    EXPECT_DOUBLE_EQ(roomy.Region(3).m_endTemperature.GetCelsius(), 240.0);
    EXPECT_NEAR(static_cast<double>(roomy.TimeAboveLiquidus()), 24000.0, 2.0);
}

// A profile made from a run and split below its peak: the time above
// liquidus is mostly the long fall. Asking for less took out the region
// climbing to the peak, the peak dropped to 183.4 (the liquidus 183) and the
// fall fitted to the time lasted 6.8 hours; the peak stays and the fall
// gives the time.
TEST(TargetProfileEdits, ShorterTimeAboveLiquidusKeepsTheRegionClimbingToThePeak)
{
    TargetProfileEdits t;
    CScopedStringTable texts({{1410, "Peak dwell"}, {1092, "New region %d"}});
    // Region 3 passes 183 just before its end and region 4 climbs on to the peak, together about
    // 60000 ms above liquidus. The long fall in region 5 adds about 87000.
    t.Build({{22, 120.3, 329000}, {120.3, 160.3, 68000}, {160.3, 183.4, 60000}, {183.4, 206.5, 59000},
             {206.5, 59.8, 543000}, {59.8, 34.5, 149000}},
            183.0);
    ASSERT_GT(t.TimeAboveLiquidus(), 140000);
    t.editor.ApplyGridValue(0, 6, 80000.0, CString());
    const CTargetProfileEditParameters& parameters = *t.construction.GetEditParameters();
    // The reflow region and the six slope regions are still there, so nothing was deleted to save
    // time.
    ASSERT_EQ(parameters.GetRegionCount(), 7);
    EXPECT_DOUBLE_EQ(t.Region(4).m_endTemperature.GetCelsius(), 206.5);
    EXPECT_DOUBLE_EQ(t.Region(5).m_startTemperature.GetCelsius(), 206.5);
    // About 20000 of the 80000 ms remain for the fall above 183, so region 5 has to become much
    // shorter than its former 543000 ms.
    EXPECT_LT(t.Region(5).GetRegionDuration().GetMilliseconds(), 543000);
    EXPECT_GT(t.Region(5).GetRegionDuration().GetMilliseconds(), 0);
    EXPECT_NEAR(static_cast<double>(t.TimeAboveLiquidus()), 80000.0, 50.0);
    t.ExpectConsistentSlopes();
}

TEST(TargetProfileParameterKinds, RowsFollowStyleAndRole)
{
    CTargetProfileEditParameters profile;
    CSlopeRegion region;
    struct SKindCase
    {
        int style;
        int role;
        int kind;
        // The kinds expected for grid rows 3, 4, 5 and 6 in that order, so each list needs four
        // entries.
        std::vector<int> rows;
    };
    using E = CTargetProfileRegionEditor;
    // The style decides first and the role then refines it: with style 1, role 1 shows times while
    // role 3 shows slopes. Style 3 leaves a slope region's rows empty. The plain region has an
    // order of its own, with its time first and its slope last.
    const SKindCase cases[] = {
        {0, 5, CRegion::kindSlope, {E::parameterSlopeLimit, E::parameterSlope, E::parameterTime, E::parameterNone}},
        {1, 1, CRegion::kindSlope,
         {E::parameterUpperTime, E::parameterTime, E::parameterLowerTime, E::parameterNone}},
        {1, 3, CRegion::kindSlope, {E::parameterSlopeLimit, E::parameterSlope, E::parameterNone, E::parameterNone}},
        {2, 4, CRegion::kindSlope,
         {E::parameterSlopeLimit, E::parameterUpperTime, E::parameterTime, E::parameterLowerTime}},
        {2, 0, CRegion::kindSlope, {E::parameterSlopeLimit, E::parameterSlope, E::parameterTime, E::parameterNone}},
        {3, 0, CRegion::kindSlope, {E::parameterNone, E::parameterNone, E::parameterNone, E::parameterNone}},
        {1, 0, CRegion::kindPlain, {E::parameterTime, E::parameterUpperTime, E::parameterLowerTime, E::parameterSlope}},
    };
    for (const SKindCase& c : cases) {
        // Profile and region are reused, so each case sets the three fields that its result
        // depends on.
        profile.m_nCreationMethod = c.style;
        region.m_nSlopeKind = c.role;
        region.m_nKind = c.kind;
        for (int row = 3; row <= 6; ++row)
            EXPECT_EQ(E::GetParameterKind(&profile, &region, row), c.rows[static_cast<std::size_t>(row - 3)])
                << c.style << "/" << c.role << " row " << row;
        // Row 7 lies past the last parameter row and must give none, whatever the style, role or
        // kind of the case.
        EXPECT_EQ(E::GetParameterKind(&profile, &region, 7), E::parameterNone);
    }
    // Without a profile there is no style to go by, so the answer is none even though a region is
    // given.
    EXPECT_EQ(E::GetParameterKind(nullptr, &region, 3), E::parameterNone);
}
