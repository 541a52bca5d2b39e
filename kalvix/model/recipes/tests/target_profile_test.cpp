// Target-profile regions: the chain in time, liquidus crossings, slopes and
// the stored list with the class of each region taken from its class records.
#include "kalvix/model/process/region.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

namespace target_profile_test {

using namespace model_b;

namespace {

CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

CSlopeRegion* Slope(double from, double to, long long ms, const char* name = "")
{
    auto* region = new CSlopeRegion;
    region->m_startTemperature = C(from);
    region->m_endTemperature = C(to);
    region->SetRegionDuration(CMilliseconds(ms));
    region->m_slope.m_dSlope = (to - from) / static_cast<double>(ms);
    region->m_strName = name;
    return region;
}

// The reflow region first (as a new list starts), then the slope chain.
std::unique_ptr<CTargetProfileEditParameters> Chain(std::initializer_list<std::tuple<double, double, long long>> slopes,
                                                    double liquidus = 217.0)
{
    auto params = std::make_unique<CTargetProfileEditParameters>();
    params->GetReflowRegion()->m_liquidus = C(liquidus);
    for (const auto& [from, to, ms] : slopes)
        params->AddRegion(Slope(from, to, ms));
    return params;
}

struct CrossingCase {
    const char* name;
    std::vector<std::tuple<double, double, long long>> slopes;
    bool found;
    long long rise, fall;
    int riseRegion, fallRegion;
};

TEST(TargetProfile, LiquidusCrossings)
{
    const CrossingCase cases[] = {
        {"rise and fall", {{25, 150, 90000}, {150, 180, 60000}, {180, 240, 45000}, {240, 25, 120000}}, true, 177750,
         207837, 3, 4},
        {"no fall: end of chain", {{25, 150, 90000}, {150, 180, 60000}, {180, 240, 45000}, {240, 220, 120000}}, true,
         177750, 315000, 3, 4},
        {"starts above", {{230, 250, 30000}, {250, 100, 60000}}, true, 0, 30000 + 13200, 1, 2},
        {"never reaches", {{25, 150, 90000}, {150, 25, 60000}}, false, 0, 0, -1, -1},
        {"two regions only", {{25, 240, 90000}}, false, 0, 0, -1, -1},
        // The region after the rise region starts exactly on the liquidus: passed over.
        {"start on liquidus", {{25, 217, 100000}, {217, 230, 10000}, {230, 100, 13000}}, true, 100000, 110000 + 1300, 1,
         3},
        // A profile that only touches the liquidus spends no time above it.
        {"touches the liquidus", {{25, 217, 100000}, {217, 100, 50000}, {100, 50, 10000}}, true, 100000, 100000, 1, 2},
    };
    for (const CrossingCase& c : cases) {
        auto params = std::make_unique<CTargetProfileEditParameters>();
        params->GetReflowRegion()->m_liquidus = C(217.0);
        for (const auto& [from, to, ms] : c.slopes)
            params->AddRegion(Slope(from, to, ms));
        CMilliseconds rise(-1), fall(-1);
        int riseRegion = -1, fallRegion = -1;
        ASSERT_EQ(params->GetLiquidusCrossings(rise, fall, riseRegion, fallRegion), c.found) << c.name;
        if (!c.found)
            continue;
        EXPECT_EQ(rise.GetMilliseconds(), c.rise) << c.name;
        EXPECT_EQ(fall.GetMilliseconds(), c.fall) << c.name;
        EXPECT_EQ(riseRegion, c.riseRegion) << c.name;
        EXPECT_EQ(fallRegion, c.fallRegion) << c.name;
    }

    // No reflow region: fails and leaves the outputs alone.
    CTargetProfileEditParameters none;
    none.RemoveAllRegions();
    none.AddRegion(Slope(25, 240, 1000));
    none.AddRegion(Slope(240, 25, 1000));
    none.AddRegion(Slope(25, 25, 1000));
    CMilliseconds rise(-7), fall(-7);
    int a = 0, b = 0;
    EXPECT_FALSE(none.GetLiquidusCrossings(rise, fall, a, b));
    EXPECT_EQ(rise.GetMilliseconds(), -7);
}

TEST(TargetProfile, ChainInTimeAndSlopes)
{
    auto params = Chain({{25, 150, 90000}, {150, 180, 60000}, {180, 240, 45000}, {240, 25, 120000}});
    EXPECT_EQ(params->GetTotalDuration().GetMilliseconds(), 315000);
    EXPECT_EQ(params->FindRegionAtTime(CMilliseconds(90000)), 1);   // region 0 of the chain (index 1 in the list)
    EXPECT_EQ(params->FindRegionAtTime(CMilliseconds(90001)), 2);
    EXPECT_EQ(params->FindRegionAtTime(CMilliseconds(0)), 1);
    EXPECT_EQ(params->FindRegionAtTime(CMilliseconds(315001)), -1);
    CMilliseconds start;
    ASSERT_TRUE(params->GetRegionStartTime(4, start));
    EXPECT_EQ(start.GetMilliseconds(), 195000);
    EXPECT_FALSE(params->GetRegionStartTime(5, start));

    double lowest = 0, highest = 0;
    ASSERT_TRUE(params->GetLowestRegionSlope(lowest));
    ASSERT_TRUE(params->GetHighestRegionSlope(highest));
    EXPECT_DOUBLE_EQ(lowest, -215.0 / 120000.0);
    EXPECT_DOUBLE_EQ(highest, 125.0 / 90000.0);
    CTargetProfileEditParameters onlyReflow;
    EXPECT_FALSE(onlyReflow.GetHighestRegionSlope(highest));

    // Copies are deep; the list owns what it is given.
    CTargetProfileEditParameters copy(*params);
    ASSERT_EQ(copy.GetRegionCount(), 5);
    EXPECT_NE(copy.GetRegion(1), params->GetRegion(1));
    EXPECT_TRUE(copy.GetRegion(1)->IsKindOf(RUNTIME_CLASS(CSlopeRegion)));
    EXPECT_EQ(copy.AddRegion(nullptr), -1);
    std::unique_ptr<CSlopeRegion> refused(Slope(1, 2, 3));
    EXPECT_EQ(copy.InsertRegion(refused.get(), -1), -1);
    EXPECT_FALSE(copy.RemoveRegion(9));
}

TEST(TargetProfile, StoredListKeepsOrderAndClasses)
{
    model_a::ScratchDir dir;
    const std::string path = dir.File("regions.cfb");
    // The names hold the other classes' names as text: only the class
    // records decide what each region is.
    CTargetProfileEditParameters params;
    params.m_strText1 = "one";
    params.m_nCreationMethod = 2;
    params.GetReflowRegion()->m_strName = "CSlopeRegion";
    params.GetReflowRegion()->m_minimumPeak = C(35.0);
    params.AddRegion(Slope(25, 150, 90000, "CReflowRegion next"));
    auto* plain = new CRegion;
    plain->m_strName = "CReflowRegion";
    plain->SetRegionDuration(CMilliseconds(5000));
    params.AddRegion(plain);
    ASSERT_TRUE(model_a::StoreChild(path, params));

    CTargetProfileEditParameters back;
    ASSERT_TRUE(model_a::LoadChild(path, back));
    ASSERT_EQ(back.GetRegionCount(), 3);
    EXPECT_EQ(back.GetRegion(0)->GetRuntimeClass(), RUNTIME_CLASS(CReflowRegion));
    EXPECT_EQ(back.GetRegion(1)->GetRuntimeClass(), RUNTIME_CLASS(CSlopeRegion));
    EXPECT_EQ(back.GetRegion(2)->GetRuntimeClass(), RUNTIME_CLASS(CRegion));
    EXPECT_DOUBLE_EQ(back.GetReflowRegion()->m_minimumPeak.GetCelsius(), 35.0);
    EXPECT_EQ(back.m_nCreationMethod, 2);
    EXPECT_EQ(back.GetTotalDuration().GetMilliseconds(), 95000);

    const std::string again = dir.File("again.cfb");
    ASSERT_TRUE(model_a::StoreChild(again, back));
    EXPECT_EQ(model_a::DumpFile(path), model_a::DumpFile(again));

    // A record with no regions reloads with none (not the default reflow region).
    CTargetProfileEditParameters empty;
    empty.RemoveAllRegions();
    const std::string emptyPath = dir.File("empty.cfb");
    ASSERT_TRUE(model_a::StoreChild(emptyPath, empty));
    CTargetProfileEditParameters emptyBack;
    ASSERT_TRUE(model_a::LoadChild(emptyPath, emptyBack));
    EXPECT_EQ(emptyBack.GetRegionCount(), 0);
}

TEST(TargetProfile, OlderRegionSchemasAndClassRecords)
{
    ArchiveBytes reflow;
    reflow.Class("CRegion", 1).I32(2).Str("R").Class("CDuration", 1).I64(180000).I64(45000).I64(0);
    reflow.Class("CReflowRegion", 1).F64(217).F64(230).F64(0).Class("CTimeAboveLiquidus", 1).I64(90000).I64(45000).I64(0);
    EXPECT_EQ(CTargetProfileEditParameters::StoredRegionClass(reflow.bytes), RUNTIME_CLASS(CReflowRegion));
    CReflowRegion fresh;
    ASSERT_TRUE(FromBytes(reflow.bytes, fresh));
    EXPECT_DOUBLE_EQ(fresh.m_minimumPeak.GetCelsius(), 20.0);
    EXPECT_DOUBLE_EQ(fresh.m_liquidus.GetCelsius(), 217.0);

    ArchiveBytes slope;
    slope.Class("CRegion", 1).I32(1).Str("S").Class("CDuration", 1).I64(1).I64(2).I64(3);
    slope.Class("CSlopeRegion", 1).F64(25).F64(150).Class("CSlope", 1).F64(0.004).F64(0).F64(0.001);
    EXPECT_EQ(CTargetProfileEditParameters::StoredRegionClass(slope.bytes), RUNTIME_CLASS(CSlopeRegion));
    CSlopeRegion slopeRegion;
    slopeRegion.m_nSlopeKind = 2;
    ASSERT_TRUE(FromBytes(slope.bytes, slopeRegion));
    EXPECT_EQ(slopeRegion.m_nSlopeKind, 2);   // kept: schema 1 has no slope kind
    EXPECT_EQ(CSlopeRegion().m_nSlopeKind, 5);
    EXPECT_EQ(slopeRegion.GetRegionDuration().GetMilliseconds(), 3);

    // A plain region, and bytes that are no region at all.
    CRegion plain;
    EXPECT_EQ(CTargetProfileEditParameters::StoredRegionClass(ToBytes(plain)), RUNTIME_CLASS(CRegion));
    // A class name in a region's own text is not its class: a search of
    // the raw bytes for "CSlopeRegion" would take this one for a slope.
    ArchiveBytes named;
    named.Class("CRegion", 1).I32(2).Str("CSlopeRegion").Class("CDuration", 1).I64(1).I64(2).I64(3);
    EXPECT_EQ(CTargetProfileEditParameters::StoredRegionClass(named.bytes), RUNTIME_CLASS(CRegion));
    EXPECT_EQ(CTargetProfileEditParameters::StoredRegionClass(ArchiveBytes().Class("CSlope", 1).F64(1).bytes), nullptr);
    EXPECT_EQ(CTargetProfileEditParameters::StoredRegionClass({}), nullptr);
    Bytes truncated = slope.bytes;
    truncated.resize(20);
    EXPECT_EQ(CTargetProfileEditParameters::StoredRegionClass(truncated), nullptr);
    // A base part followed by a class that is not a region.
    ArchiveBytes foreign;
    foreign.Class("CRegion", 1).I32(1).Str("S").Class("CDuration", 1).I64(1).I64(2).I64(3).Class("CSlope", 1);
    EXPECT_EQ(CTargetProfileEditParameters::StoredRegionClass(foreign.bytes), nullptr);
}

}  // namespace

}  // namespace target_profile_test
