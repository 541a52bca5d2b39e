// The predictor's zone tolerance bands: built from the ideal profile per
// meta zone, weighted towards the zones up to the peak, scored and widened.
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/prediction/predictor/prediction_tolerances.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/tests/oven_fixture.h"

#include <gtest/gtest.h>

namespace zone_tolerances_test {
using namespace oven_fixture;

// Four inner zones of 400 mm after a 100 mm entry at 0.01 mm/ms and 1 s
// samples: three meta zones, meta zone 0 up to sample 70, meta zone 2 from
// sample 111.
std::unique_ptr<CCharacterizedOven> FourZoneOven()
{
    auto oven = HandSetOven(100, {400, 400, 400, 400}, {150, 200, 230, 250}, 200, 1000, 0.01);
    oven->BuildMetaZones();  // sample ranges on the coefficient axis
    return oven;
}

// An ideal profile rising 2 degC a sample to its peak at the given sample,
// then falling 1 degC a sample.
CToleranceCurve* IdealPeakingAt(int peakSample, double offset = 0)
{
    std::vector<double> values;
    for (int i = 0; i < 200; ++i)
        values.push_back(offset + (i <= peakSample ? 25 + 2.0 * i : 25 + 2.0 * peakSample - (i - peakSample)));
    // The five band traces in order, 10 and 20 degC apart; trace 2 is the ideal.
    auto* curve = new CToleranceCurve;
    for (int position = 0; position < 5; ++position) {
        std::vector<double> band = values;
        for (double& v : band)
            v += 10.0 * (2 - position);
        curve->SetTrace(Series(band, 1000).release(), position);
    }
    return curve;
}

TEST(ZoneTolerances, DefaultBandsShareTheWeightUpToThePeak)
{
    struct Case
    {
        int peakSample;
        int peakZone;
    };
    for (const Case& c : {Case{20, 0}, Case{150, 2}}) {
        SCOPED_TRACE(c.peakSample);
        CPredictor predictor;
        predictor.SetOven(FourZoneOven().release());
        predictor.SetIdealProfile(IdealPeakingAt(c.peakSample));
        const CProbeResult* ideal = predictor.GetIdealProfile()->GetIdealTrace();
        ASSERT_EQ(predictor.GetPeakMetaZone(ideal), c.peakZone);
        ASSERT_TRUE(predictor.CreateDefaultTolerances());
        const int n = predictor.GetCharacterizedOven()->GetMetaZoneCount();
        ASSERT_EQ(n, 3);
        ASSERT_EQ(predictor.GetPredictionToleranceCount(), 2 * n);
        const double share = predictor.GetToleranceWeight() / (c.peakZone + n + 1);
        double total = 0;
        for (int i = 0; i < 2 * n; ++i) {
            const CPredictionTolerances* band = predictor.GetPredictionTolerance(i);
            EXPECT_DOUBLE_EQ(band->GetWeight(), i / 2 <= c.peakZone ? share : share / 2) << i;
            EXPECT_DOUBLE_EQ(band->GetMaximum() - band->GetMinimum(), 20);
            EXPECT_DOUBLE_EQ(band->GetWideningStep(), 5);
            EXPECT_DOUBLE_EQ(band->GetMatchTolerance(), 0.5);
            total += band->GetWeight();
        }
        EXPECT_DOUBLE_EQ(total, predictor.GetToleranceWeight());
        for (int z = 0; z < n; ++z) {
            EXPECT_EQ(predictor.GetMetaZoneTolerance(z)->GetTarget(), predictor.GetMetaZoneEndTemperature(ideal, z));
            EXPECT_EQ(predictor.GetZoneTolerance(z)->GetTarget(), predictor.GetZoneEndValue(ideal, z + 1));
        }
        EXPECT_EQ(predictor.GetMetaZoneTolerance(n), nullptr);
        EXPECT_EQ(predictor.GetZoneTolerance(-1), nullptr);

        // The ideal profile meets every band on target: the full weight, in
        // Celsius or as a kelvin run.
        EXPECT_NEAR(predictor.GetProbeToleranceScore(ideal, nullptr, 1, FALSE), 100, 1e-9);
        std::unique_ptr<CToleranceCurve> kelvin(IdealPeakingAt(c.peakSample, 273.15));
        EXPECT_NEAR(predictor.GetProbeToleranceScore(kelvin->GetIdealTrace(), nullptr, 1, TRUE), 100, 1e-9);
    }
}

TEST(ZoneTolerances, MetaZoneEndTemperatures)
{
    CPredictor predictor;
    predictor.SetOven(FourZoneOven().release());
    std::vector<double> ramp;
    for (int i = 0; i < 200; ++i)
        ramp.push_back(i);
    const auto probe = Series(ramp, 1000);
    // Meta zones 0 and 1 end at their last sample (70 and 110); the last one
    // half-way through the oven zone after it, less one sample (119).
    EXPECT_EQ(predictor.GetMetaZoneEndTemperature(probe.get(), 0), 70);
    EXPECT_EQ(predictor.GetMetaZoneEndTemperature(probe.get(), 1), 110);
    EXPECT_EQ(predictor.GetMetaZoneEndTemperature(probe.get(), 2), 119);
    EXPECT_EQ(predictor.GetMetaZoneEndTemperature(probe.get(), 3), DBL_MAX);
    const auto shortProbe = Series({1, 2, 3}, 1000);
    EXPECT_EQ(predictor.GetMetaZoneEndTemperature(shortProbe.get(), 0), DBL_MAX);
}

TEST(ZoneTolerances, FailuresAndWidening)
{
    CPredictor predictor;
    EXPECT_FALSE(predictor.CreateDefaultTolerances());  // no oven
    predictor.SetOven(FourZoneOven().release());
    EXPECT_FALSE(predictor.CreateDefaultTolerances());  // no ideal profile
    EXPECT_EQ(predictor.GetProbeToleranceScore(nullptr, nullptr, 1, FALSE), 0);
    CVekfile empty;
    EXPECT_EQ(predictor.GetToleranceScore(&empty, nullptr, 1, FALSE), 0);

    predictor.SetDefaultEntryTolerance(6);
    predictor.SetDefaultExitTolerance(14);
    predictor.SetIdealProfile(IdealPeakingAt(150));
    ASSERT_TRUE(predictor.CreateDefaultTolerances());
    EXPECT_DOUBLE_EQ(predictor.GetMetaZoneTolerance(1)->GetWideningStep(), 3);
    EXPECT_DOUBLE_EQ(predictor.GetZoneTolerance(1)->GetWideningStep(), 7);
    const double low = predictor.GetMetaZoneTolerance(1)->GetMinimum();
    EXPECT_TRUE(predictor.WidenZoneTolerances(1));
    EXPECT_DOUBLE_EQ(predictor.GetMetaZoneTolerance(1)->GetMinimum(), low - 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(predictor.WidenZoneTolerances(1));
    EXPECT_FALSE(predictor.WidenZoneTolerances(1));  // refused after five
    EXPECT_FALSE(predictor.WidenZoneTolerances(3));
    // A rebuild starts from fresh bands.
    ASSERT_TRUE(predictor.CreateDefaultTolerances());
    EXPECT_TRUE(predictor.WidenZoneTolerances(1));
}
}  // namespace zone_tolerances_test
