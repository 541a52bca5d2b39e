// What a run would have looked like at another line speed: the timing of
// its probes, the recipe's line speed and the oven start worked out from the
// unchanged copy held as its first overlay, and everything put back.
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/process_optimisation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/tests/vekfile_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace vekfile_speed_change_test {

using namespace vekfile_test;

namespace {

// A run of two probes sampled at the interval on an oven of the type (two
// zones inside between entrance and exit), with an unchanged copy of its
// probes as the first overlay; the record keeps a line speed of 0.02 mm/ms,
// a start at 3 000 ms and zone durations of 10 s and 20 s.
struct OptimisedRun {
    std::unique_ptr<CVekfile> run = std::make_unique<CVekfile>(0);
    CRecipe* recipe = new CRecipe;
    COven* oven = new COven;

    OptimisedRun(int ovenType, long long interval, int percent)
    {
        auto* file = new CProcessFile;
        oven->SetOvenTypeCode(ovenType);
        file->SetOven(oven, 0);
        file->SetRecipe(recipe, 0);
        run->SetProcessFile(file);
        recipe->GetLineSpeed().SetFirstSpeed(0.02);
        for (int inside : {0, 1, 1, 0}) {
            CZone zone;
            zone.SetInsideOven(inside);
            oven->AddZone(zone);
        }
        recipe->GetOvenSettings().SetZoneCount(4);
        recipe->GetOvenSettings().SetZoneTemperatures(1, CDegreesC(150.0, kUnitCelsius), CDegreesC(150.0, kUnitCelsius));
        for (int n = 1; n <= 2; ++n)
            run->AddProbeResult(MakeProbe(n, 0, 2, 4, interval));
        run->AddOverlay(MakeRunWithProbes({}));
        for (int n = 1; n <= 2; ++n)
            run->GetOverlay(0)->AddProbeResult(MakeProbe(n, 0, 2, 4, interval));
        CProcessOptimisation& record = recipe->GetProcessOptimisation();
        record.m_dLineSpeed = 0.02;
        record.m_firstTime = CMilliseconds(3000);
        record.m_nSpeedChange = percent;
        record.m_times = {CMilliseconds(10000), CMilliseconds(20000)};
    }
    long long ZoneDuration(int zone) const { return oven->GetZone(zone)->GetDuration().GetMilliseconds(); }
    long long Interval(int probe) const
    {
        return run->GetProbeResult(probe)->GetSampleIntervalSegment(0)->GetInterval().GetMilliseconds();
    }
};

}  // namespace

TEST(RunSpeedChange, ProbeTimingLineSpeedAndStartFollowThePercentage)
{
    struct Case {
        const char* name;
        int ovenType;
        long long interval;
        int percent;
        long long expectedInterval;
        double expectedSpeed;
        long long expectedStart;
        long long expectedZone1;
    };
    const Case cases[] = {
        {"25 % on a conveyor oven", 0, 1000, 25, 800, 0.025, 2400, 8000},
        {"25 % on a timed oven", 1, 1000, 25, 1250, 0.016, 3750, 12500},
        // The start is truncated: 3 000 / 0.01000...01 is just below 300 000.
        {"-99 %", 0, 10, -99, 1000, 0.0002, 299999, 1000000},
        {"900 %: never below 1 ms", 0, 5, 900, 1, 0.2, 300, 1000},
    };
    for (const Case& c : cases) {
        OptimisedRun r(c.ovenType, c.interval, c.percent);
        ASSERT_TRUE(r.run->ApplySpeedChange()) << c.name;
        EXPECT_EQ(r.Interval(0), c.expectedInterval) << c.name;
        EXPECT_EQ(r.Interval(1), c.expectedInterval) << c.name;
        EXPECT_NEAR(r.recipe->GetLineSpeed().GetSpeed(0), c.expectedSpeed, 1e-12) << c.name;
        EXPECT_EQ(r.run->GetFirstStartTime().GetMilliseconds(), c.expectedStart) << c.name;
        const COvenStart& start = r.recipe->GetOvenStart();
        EXPECT_EQ(start.GetStartMode(), 5) << c.name;
        EXPECT_EQ(start.GetStartType(), 1) << c.name;
        EXPECT_EQ(start.GetTime().GetMilliseconds(), c.expectedStart) << c.name;
        EXPECT_EQ(r.ZoneDuration(1), c.expectedZone1) << c.name;

        // Back to what was recorded.
        ASSERT_TRUE(r.run->RestoreFromOptimisation()) << c.name;
        EXPECT_EQ(r.Interval(0), c.interval) << c.name;
        EXPECT_NEAR(r.recipe->GetLineSpeed().GetSpeed(0), 0.02, 1e-12) << c.name;
        EXPECT_EQ(r.recipe->GetProcessOptimisation().m_nSpeedChange, 0) << c.name;
        EXPECT_EQ(r.run->GetFirstStartTime().GetMilliseconds(), 3000) << c.name;
        EXPECT_EQ(r.ZoneDuration(1), 10000) << c.name;
        EXPECT_EQ(r.ZoneDuration(2), 20000) << c.name;
        CDegreesC first, second;
        ASSERT_TRUE(r.recipe->GetOvenSettings().GetZoneTemperatures(1, first, second)) << c.name;
        EXPECT_DOUBLE_EQ(first.GetCelsius(), 0.0) << c.name;
    }
}

TEST(RunSpeedChange, RunsThatCannotChangeStayAsTheyAre)
{
    // At -100 % or below the line would stand still or run backwards.
    for (int percent : {-100, -150}) {
        OptimisedRun r(0, 1000, percent);
        EXPECT_FALSE(r.run->ApplySpeedChange()) << percent;
        EXPECT_EQ(r.Interval(0), 1000) << percent;
        EXPECT_NEAR(r.recipe->GetLineSpeed().GetSpeed(0), 0.02, 1e-12) << percent;
        EXPECT_EQ(r.recipe->GetOvenStart().GetStartMode(), COvenStart().GetStartMode()) << percent;
    }

    // A probe whose segments differ from its copy's keeps its timing.
    OptimisedRun split(0, 1000, 25);
    CSampleInterval second(CMilliseconds(2000), 2, CMilliseconds(2000));
    split.run->GetProbeResult(1)->AddSampleInterval(&second);
    ASSERT_TRUE(split.run->ApplySpeedChange());
    EXPECT_EQ(split.Interval(0), 800);
    EXPECT_EQ(split.Interval(1), 1000);

    // Without the copy as first overlay nothing happens.
    CVekfile alone(0);
    alone.AddProbeResult(MakeProbe(1));
    EXPECT_FALSE(alone.ApplySpeedChange());
    EXPECT_FALSE(alone.RestoreFromOptimisation());
}

}  // namespace vekfile_speed_change_test
