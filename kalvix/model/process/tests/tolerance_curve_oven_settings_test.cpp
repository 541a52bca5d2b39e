// A kiln tolerance curve built from the oven's zone settings: the ideal runs
// through the middle of every heated zone at the mean set temperature and on
// to the oven exit.
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/model/recipes/kiln_recipe.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/curves/tolerance_curve_kinds.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolerance_curve_oven_settings_test {

namespace {

CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

CMillimeters Mm(double v)
{
    return CMillimeters(v, kLengthMillimeters);
}

// A run over a kiln of 1 m zones, one per set-temperature pair, the car
// moving at `speed` mm/ms (oven type 4 measures its zones in lengths).
struct KilnRun
{
    CVekfile run;
    COven* oven = new COven;
    CRecipe* recipe = new CKilnRecipe;

    KilnRun(std::initializer_list<std::pair<double, double>> settings, double speed, int ovenType = 4)
    {
        const int inner = static_cast<int>(settings.size());
        oven->CreateZones(inner + 2);
        oven->SetOvenTypeCode(ovenType);
        COvenSettings zoneSettings;
        zoneSettings.AddZone(C(0), C(0));   // entry
        for (const auto& [first, second] : settings)
            zoneSettings.AddZone(C(first), C(second));
        recipe->SetOvenSettings(zoneSettings);
        recipe->GetLineSpeed().SetFirstSpeed(speed);
        auto* file = new CProcessFile;
        file->SetOven(oven, 1);
        file->SetProduct(new CProduct);
        file->SetRecipe(recipe, 1);
        run.SetProcessFile(file);
    }
};

// (time, value) of every sample of a trace.
std::vector<std::pair<long long, double>> Samples(const CProbeResult* trace)
{
    std::vector<std::pair<long long, double>> out;
    for (int i = 0; trace && i < trace->GetSampleCount(); ++i) {
        double value = 0.0;
        CMilliseconds time, interval;
        if (trace->GetSample(i, value, time, interval))
            out.emplace_back(time.GetMilliseconds(), value);
    }
    return out;
}

TEST(ToleranceCurveFromOvenSettings, LengthOvenPlacesZonesAtTheConveyorTimes)
{
    // Zone middles at 500, 1500 and 2500 mm reach at 1 mm/ms; the exit at
    // 3000 mm lies on the line through the last two zones: 280 + 0.08 x 500.
    KilnRun kiln({{100, 120}, {200, 200}, {300, 260}}, 1.0);
    CKilnToleranceCurve curve(&kiln.run, 7, C(5), C(5), C(10), C(10));
    ASSERT_EQ(curve.GetBuildStatus(), 1);
    EXPECT_EQ(curve.GetInterval().GetMilliseconds(), 500);

    const auto ideal = Samples(curve.GetIdealTrace());
    ASSERT_EQ(ideal.size(), 7u);
    const std::vector<std::pair<long long, double>> expected = {
        {500, 110.0}, {1000, 155.0}, {1500, 200.0}, {2000, 240.0}, {2500, 280.0}, {3000, 320.0}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ideal[i + 1].first, expected[i].first) << i;
        EXPECT_NEAR(ideal[i + 1].second, expected[i].second, 1e-9) << i;
    }
    const auto upper = Samples(curve.GetOuterUpperTrace());
    const auto lower = Samples(curve.GetInnerLowerTrace());
    ASSERT_EQ(upper.size(), 7u);
    ASSERT_EQ(lower.size(), 7u);
    EXPECT_NEAR(upper[3].second, 210.0, 1e-9);
    EXPECT_NEAR(lower[3].second, 195.0, 1e-9);
}

TEST(ToleranceCurveFromOvenSettings, TheLineSpeedSetsTheTimesAndAStoppedLineGivesNoExit)
{
    // Half the speed: every time doubles.
    KilnRun slow({{100, 100}, {200, 200}}, 0.5);
    CKilnToleranceCurve curve(&slow.run, 5, C(5), C(5), C(10), C(10));
    ASSERT_EQ(curve.GetBuildStatus(), 1);
    const auto ideal = Samples(curve.GetIdealTrace());
    ASSERT_EQ(ideal.size(), 5u);
    EXPECT_EQ(ideal.back().first, 4000) << "the exit at 2000 mm";
    EXPECT_NEAR(ideal.back().second, 250.0, 1e-9);

    // The line stops at the end of the second zone: the exit is never
    // reached, and the ideal ends at the last zone's middle.
    KilnRun stopped({{100, 100}, {200, 200}}, 1.0);
    CLineSpeed& line = stopped.recipe->GetLineSpeed();
    line.m_nMode = CLineSpeed::modeMulti;
    line.m_positions = {Mm(0), Mm(1800)};
    line.m_speeds = {1.0, 0.0};
    CKilnToleranceCurve shortened(&stopped.run, 3, C(5), C(5), C(10), C(10));
    ASSERT_EQ(shortened.GetBuildStatus(), 1);
    const auto ends = Samples(shortened.GetIdealTrace());
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.back().first, 1500);
    EXPECT_NEAR(ends.back().second, 200.0, 1e-9);
}

TEST(ToleranceCurveFromOvenSettings, TooFewZonesOrNoSetUpBuildNothing)
{
    KilnRun one({{100, 100}}, 1.0);
    CKilnToleranceCurve single(&one.run, 5, C(5), C(5), C(10), C(10));
    EXPECT_EQ(single.GetBuildStatus(), 0) << "one heated zone draws no line";

    CVekfile bare;
    CKilnToleranceCurve none(&bare, 5, C(5), C(5), C(10), C(10));
    EXPECT_EQ(none.GetBuildStatus(), 0);
    EXPECT_EQ(none.GetIdealTrace(), nullptr);
}

} // namespace

}  // namespace tolerance_curve_oven_settings_test
