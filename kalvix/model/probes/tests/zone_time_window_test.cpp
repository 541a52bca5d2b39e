// Time windows of oven zones at a recipe's line speeds, re-anchored speed
// positions and the oven-type mapping tables.
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/probes/zone_time_window.h"

#include <gtest/gtest.h>

#include <utility>

namespace zone_time_window_test {

namespace {

CMillimeters Mm(double v)
{
    return CMillimeters(v, kLengthMillimeters);
}

// Entry pseudo-zone, inner zones of the given lengths laid end to end, exit pseudo-zone.
COven OvenOfLengths(std::initializer_list<double> lengths, int ovenType = 0)
{
    COven oven;
    // The two extra zones are the pseudo-zones at index 0 and at the end. The loop starts at 1 and
    // never touches them, so only the inner zones get a position, a length and a duration.
    oven.CreateZones(static_cast<int>(lengths.size()) + 2);
    oven.SetOvenTypeCode(ovenType);
    double at = 0.0;
    int i = 1;
    for (double l : lengths) {
        oven.GetZone(i)->SetStartPosition(Mm(at));
        oven.GetZone(i)->SetLength(Mm(l));
        // Ten milliseconds per millimetre: 500 mm lasts 5000 ms here, against 50000 ms at the
        // default line speed, so a window shows which of the two sources it was computed from.
        oven.GetZone(i)->SetDuration(CMilliseconds(static_cast<long long>(l * 10)));
        at += l;
        ++i;
    }
    return oven;
}

std::vector<std::pair<long long, long long>> Pairs(const std::vector<CZoneTimeWindow>& w)
{
    std::vector<std::pair<long long, long long>> out;
    for (const CZoneTimeWindow& x : w)
        out.emplace_back(x.m_startMs, x.m_endMs);
    return out;
}

TEST(ZoneTimes, SingleAndSteppedLineSpeeds)
{
    const COven oven = OvenOfLengths({500, 1000});
    CRecipe r;
    std::vector<CZoneTimeWindow> w;
    // A fresh recipe runs at 0.01, which is 10 mm per second: 500 mm take 50000 ms and the next
    // 1000 mm another 100000 ms. The pseudo-zones add no window to the list.
    ASSERT_EQ(ComputeZoneTimes(&oven, &r, w, 0, 99), 1) << "bounds are clamped to the zone list";
    EXPECT_EQ(Pairs(w), (std::vector<std::pair<long long, long long>>{{0, 50000}, {50000, 150000}}));

    // Twice as fast from 700 mm on.
    CLineSpeed& line = r.GetLineSpeed();
    line.m_nMode = CLineSpeed::modeMulti;
    line.m_speeds = {0.01, 0.02};
    line.m_positions = {Mm(0), Mm(700)};
    // Zone 2 spans 500 to 1500 mm and crosses the step: 200 mm at 10 mm/s take 20000 ms, the other
    // 800 mm at 20 mm/s take 40000 ms, so it ends at 50000 + 60000 = 110000.
    ASSERT_EQ(ComputeZoneTimes(&oven, &r, w, 0, 3), 1);
    EXPECT_EQ(Pairs(w), (std::vector<std::pair<long long, long long>>{{0, 50000}, {50000, 110000}}));

    CZoneTimeWindow one;
    ASSERT_EQ(GetZoneTime(&oven, &r, 2, one), 1);
    EXPECT_EQ(one.m_endMs, 110000);
    ASSERT_EQ(GetZoneTime(&oven, &r, 3, one), 1) << "the exit zone gives the last inside zone's window";
    EXPECT_EQ(one.m_startMs, 50000);
    EXPECT_EQ(GetZoneTime(&oven, &r, 0, one), 0) << "the entry zone has no window";
    EXPECT_EQ(GetZoneTime(&oven, &r, 4, one), 0);

    // The same speeds in single-speed mode use the first speed only.
    line.m_nMode = CLineSpeed::modeSingle;
    ComputeZoneTimes(&oven, &r, w, 0, 3);
    EXPECT_EQ(w.back().m_endMs, 150000);
}

TEST(ZoneTimes, TimedOvensStoppedLinesAndMissingParts)
{
    std::vector<CZoneTimeWindow> w;
    const COven timed = OvenOfLengths({500, 1000}, 1);
    ASSERT_EQ(ComputeZoneTimes(&timed, nullptr, w, 0, 3), 1) << "a timed oven needs no recipe";
    EXPECT_EQ(Pairs(w), (std::vector<std::pair<long long, long long>>{{0, 5000}, {5000, 15000}}));

    const COven oven = OvenOfLengths({500, 1000});
    EXPECT_EQ(ComputeZoneTimes(&oven, nullptr, w, 0, 3), 0);
    EXPECT_EQ(ComputeZoneTimes(nullptr, nullptr, w, 0, 3), 0);
    // The timed oven left two windows in the list, so finding it empty here shows that a failed
    // call clears its output.
    EXPECT_TRUE(w.empty());

    CRecipe stopped;
    stopped.GetLineSpeed().SetSpeed(0, 0.0);
    // A line standing still from the start still counts as success, but time never advances and
    // both windows collapse to zero.
    ASSERT_EQ(ComputeZoneTimes(&oven, &stopped, w, 0, 3), 1);
    EXPECT_EQ(Pairs(w), (std::vector<std::pair<long long, long long>>{{0, 0}, {0, 0}}));

    // A later section of the line that stands still ends the time count there.
    CRecipe partly;
    CLineSpeed& line = partly.GetLineSpeed();
    line.m_nMode = CLineSpeed::modeMulti;
    line.m_speeds = {0.01, 0.0, 0.01};
    line.m_positions = {Mm(0), Mm(700), Mm(900)};
    // The first 200 mm of zone 2 take 20000 ms, up to the stop at 700 mm. The speed set from 900
    // mm on is never reached, so the window ends at 70000.
    ASSERT_EQ(ComputeZoneTimes(&oven, &partly, w, 0, 3), 1);
    EXPECT_EQ(Pairs(w), (std::vector<std::pair<long long, long long>>{{0, 50000}, {50000, 70000}}));
}

TEST(ZoneTimes, LineSpeedPositionsFollowTheZoneStarts)
{
    const COven oven = OvenOfLengths({500, 1000, 300});
    CRecipe r;
    // Two speeds for three inner zones: the zero is replaced by 0.01, and the third zone, which
    // starts at 1500 mm, has no speed to go with its position.
    r.GetLineSpeed().m_speeds = {0.0, 0.03};
    ResetLineSpeedDistances(&oven, &r);
    EXPECT_EQ(r.GetLineSpeed().m_speeds, (std::vector<double>{0.01, 0.03}));
    ASSERT_EQ(r.GetLineSpeed().GetPositionCount(), 3);
    EXPECT_EQ(r.GetLineSpeed().GetPosition(1).GetMillimeters(), 500.0);
    EXPECT_EQ(r.GetLineSpeed().GetPosition(2).GetMillimeters(), 0.0) << "no speed, position left at 0";

    const COven kiln = OvenOfLengths({500, 1000}, 4);
    CRecipe k;
    k.GetLineSpeed().m_speeds = {0.0};
    ResetLineSpeedDistances(&kiln, &k);
    EXPECT_EQ(k.GetLineSpeed().m_speeds, (std::vector<double>{0.0})) << "kiln push rates are left alone";
}

TEST(ZoneTimes, OvenTypeTables)
{
    const int layouts[] = {3, 0, 1, 3, 4, 3, 0, 3, 0, 3, 0, 3};
    const int products[] = {0, 0, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0};
    for (int t = 0; t <= 11; ++t) {
        EXPECT_EQ(ProductLayoutForOvenType(t, 0), layouts[t]) << t;
        EXPECT_EQ(ProductTypeForOvenType(t), products[t]) << t;
    }
    // For type 2 the layout passed in matters: 2 is kept, while 0 and 4 both become 1.
    EXPECT_EQ(ProductLayoutForOvenType(2, 2), 2);
    EXPECT_EQ(ProductLayoutForOvenType(2, 4), 1);
}

TEST(ZoneTimes, ApplyingTheOvenTypeSetsProductAndRecipe)
{
    struct Case {
        int ovenType, layoutBefore, layout, recipeType, productType;
        bool reanchored;
    };
    // In the first five rows the recipe type is the oven type plus 6, so 5 gives 11. Type 12 lies
    // past the tables tested above and ends at layout 3 and recipe type 0.
    const Case cases[] = {
        {5, 0, 3, 11, 2, true}, {2, 2, 2, 8, 0, true}, {2, 4, 1, 8, 0, true},
        {4, 0, 4, 10, 0, false}, {8, 3, 0, 14, 0, true}, {12, 0, 3, 0, 0, true},
    };
    for (const Case& c : cases) {
        const COven oven = OvenOfLengths({500, 1000}, c.ovenType);
        CProduct product;
        product.m_nLayoutKind = c.layoutBefore;
        CRecipe recipe;
        // Both speeds are non-zero, so a re-anchored second position must land on the start of
        // zone 2, at 500 mm.
        recipe.GetLineSpeed().m_speeds = {0.02, 0.02};
        ApplyOvenType(&oven, &product, &recipe);
        EXPECT_EQ(product.m_nLayoutKind, c.layout) << c.ovenType;
        EXPECT_EQ(product.GetProductType(), c.productType) << c.ovenType;
        EXPECT_EQ(recipe.GetRecipeType(), c.recipeType) << c.ovenType;
        EXPECT_EQ(recipe.GetLineSpeed().GetPosition(1).GetMillimeters(), c.reanchored ? 500.0 : 0.0) << c.ovenType;
    }
    CRecipe untouched;
    ApplyOvenType(nullptr, nullptr, &untouched);
    EXPECT_EQ(untouched.GetRecipeType(), 0);
}

}  // namespace

}  // namespace zone_time_window_test
