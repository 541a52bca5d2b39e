// What the characterised oven predicts for a recipe, how it stretches runs
// to other line speeds, its compensation from test profiles, and the
// validation and alignment of artefact runs.
#include "kalvix/model/process/memo.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/tests/oven_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace oven_prediction_test
{
using namespace oven_fixture;

constexpr double kV = 1.0 / 64.0;
constexpr int kN = 200;

TEST(OvenPrediction, AirStaysUnderTheFirstHeatedZoneBeforeIt)
{
    auto oven = HandSetOven(100, {400, 400, 400}, {150, 150, 250}, kN, 500, kV);
    oven->SetZoneHeated(1, 0);
    oven->BuildMetaZones();
    const std::vector<double> two(kN, 2.0);
    oven->SetCoefficientValues(CCharacterizedOven::seriesF, two.data(), kN);
    std::unique_ptr<CRecipe> recipe(MakeRecipe({150, 150, 250}, kV));
    std::unique_ptr<CProbeResult> air(oven->PredictAirTemperatures(recipe.get()));
    ASSERT_TRUE(air);
    const int entry = oven->GetEntrySampleCount(0);
    CDegreesC ambient;
    oven->GetAmbientTemperature(&ambient);
    const CMetaZone* first = oven->GetMetaZonePointer(0);
    for (int s = 0; s < kN; ++s)
    {
        const double t = air->GetValue(static_cast<unsigned>(s));
        if (s < entry)
        {
            EXPECT_EQ(t, ambient.GetCelsius()) << s;
        }
        else if (s <= first->GetLastSampleIndex())
        {
            EXPECT_LE(t, 150) << s;
        }
        EXPECT_LE(t, 250) << s;
    }
    EXPECT_GT(air->GetValue(kN - 1), 150);
}

TEST(OvenPrediction, ScalingToLineSpeed)
{
    auto oven = HandSetOven(0, {1000, 1000}, {200, 200}, kN, 500, kV);
    CPredictor predictor;
    predictor.SetOven(oven.get());
    predictor.SetOwnsOven(0);
    predictor.SetProduct(new COneNodeProduct(200, 200, 0.9, [](double) { return 0.3; }));
    predictor.SetLineSpeed(kV);
    std::unique_ptr<CRecipe> recipe(MakeRecipe({200, 200}, kV));
    std::unique_ptr<CVekfile> run(predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, nullptr, nullptr,
                                                            FALSE));
    ASSERT_TRUE(run);
    run->SetStartTimes(CMilliseconds(1250));
    EXPECT_TRUE(oven->ScaleRunToLineSpeed(run.get(), kV, TRUE));
    EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), kN);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 1250);
    EXPECT_TRUE(oven->ScaleRunToLineSpeed(run.get(), kV / 2, TRUE));
    EXPECT_EQ(run->GetProbeResult(0)->GetSampleCount(), 2 * kN);
    EXPECT_EQ(run->GetFirstStartTime().GetMilliseconds(), 2500);
    EXPECT_DOUBLE_EQ(run->GetRecipe()->GetLineSpeed().GetSpeed(0), kV / 2);
    EXPECT_FALSE(oven->ScaleRunToLineSpeed(run.get(), 0, TRUE));
    EXPECT_FALSE(oven->ScaleRunToLineSpeed(nullptr, kV, TRUE));
    EXPECT_DOUBLE_EQ(predictor.GetSpeedRatio(run->GetRecipe()), 2.0);
}

TEST(OvenPrediction, CompensationFromTheLastOfFewOrTheMeanOfMany)
{
    auto oven = HandSetOven(0, {1000, 1000}, {200, 200}, kN, 500, kV);
    // Measured profiles: constant traces 10, 20, ... degrees below 200.
    auto profile = [&](double measured) {
        auto run = MakeRun(*oven, MakeRecipe({200, 200}, kV), {std::vector<double>(kN, measured)}, 500);
        run->GetProcessFile()->SetProduct(new COneNodeProduct(200, 200, 0.9, [](double) { return 0.3; }));
        return run;
    };
    const double measured[] = {190, 180, 170, 160, 150};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(oven->AddTestProfile(*profile(measured[i]), i == 3));
    std::unique_ptr<CVekfile> predicted(oven->PredictTestProfileRun(oven->GetTestProfile(0)));
    ASSERT_TRUE(predicted);
    const CProbeResult* compensation = oven->GetCompensationCoefficients();
    ASSERT_TRUE(compensation);
    for (int s : {0, 50, 150})
        EXPECT_NEAR(compensation->GetValue(static_cast<unsigned>(s)),
                    predicted->GetProbeResult(0)->GetValue(static_cast<unsigned>(s)) - kKelvin - 160, 1e-9)
            << s;
    ASSERT_TRUE(oven->AddTestProfile(*profile(measured[4]), TRUE));
    for (int s : {0, 50, 150})
        EXPECT_NEAR(oven->GetCompensationCoefficients()->GetValue(static_cast<unsigned>(s)),
                    predicted->GetProbeResult(0)->GetValue(static_cast<unsigned>(s)) - kKelvin - 170, 1e-9)
            << s;
    // Raw returns the stored run; a prediction overlays the measurement.
    EXPECT_EQ(oven->PredictTestProfile(0, TRUE), oven->GetTestProfile(0));
    std::unique_ptr<CVekfile> overlaid(oven->PredictTestProfile(0, FALSE));
    ASSERT_TRUE(overlaid);
    EXPECT_EQ(overlaid->GetOverlayCount(), 1);
    EXPECT_LT(overlaid->GetProbeResult(0)->GetValue(kN - 1), 300);  // degrees Celsius now
    EXPECT_FALSE(oven->PredictTestProfile(9, TRUE));
    // The compensation is subtracted from predictions unless ignored.
    CPredictor predictor;
    predictor.SetOven(oven.get());
    predictor.SetOwnsOven(0);
    predictor.SetProduct(new COneNodeProduct(200, 200, 0.9, [](double) { return 0.3; }));
    predictor.SetLineSpeed(kV);
    std::unique_ptr<CRecipe> recipe(MakeRecipe({200, 200}, kV));
    std::unique_ptr<CVekfile> compensated(
        predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, nullptr, nullptr, FALSE));
    ASSERT_TRUE(compensated);
    EXPECT_NEAR(compensated->GetProbeResult(0)->GetValue(100) - kKelvin, 170, 1e-6);
    oven->ClearTestProfiles();
    EXPECT_FALSE(oven->GetCompensationCoefficients());
}

TEST(ArtefactRuns, ValidationAndConsistency)
{
    CCharacterizedOven oven;
    SetZones(oven, 100, {400, 400});
    struct Case
    {
        int probes;
        int samples;
        bool recipe;
        int code;
    };
    for (const Case& c : {Case{3, 19, true, 7}, Case{2, 40, true, 8}, Case{3, 40, false, 5}, Case{3, 40, true, 0}})
    {
        std::vector<std::vector<double>> traces(static_cast<std::size_t>(c.probes),
                                                std::vector<double>(static_cast<std::size_t>(c.samples), 50.0));
        auto run = MakeRun(oven, c.recipe ? MakeRecipe({200, 200}, kV) : nullptr, traces, 500);
        EXPECT_EQ(oven.ValidateArtefactRun(run.get()), c.code == 0) << c.code;
        EXPECT_EQ(oven.GetErrorDetail(), c.code);
    }
    EXPECT_FALSE(oven.ValidateArtefactRun(nullptr));
    EXPECT_EQ(oven.GetErrorDetail(), 5);

    std::vector<double> peaked(100, 50.0);
    peaked[60] = 200;
    const std::vector<std::vector<double>> traces(3, peaked);
    auto first = MakeRun(oven, MakeRecipe({200, 200}, kV), traces, 500);
    EXPECT_TRUE(oven.CheckArtefactRunConsistency(first.get()));
    oven.AddArtefactRun(*first);
    auto close = MakeRun(oven, MakeRecipe({200, 200}, kV * 1.005), traces, 500);
    auto far = MakeRun(oven, MakeRecipe({200, 200}, kV * 1.011), traces, 500);
    EXPECT_TRUE(oven.CheckArtefactRunConsistency(close.get()));
    EXPECT_FALSE(oven.CheckArtefactRunConsistency(far.get()));
    std::vector<double> early(100, 50.0);
    early[10] = 200;
    auto shifted = MakeRun(oven, MakeRecipe({200, 200}, kV), {early, early, early}, 500);
    EXPECT_FALSE(oven.CheckArtefactRunConsistency(shifted.get()));
}

TEST(ArtefactRuns, AlignmentDropsMarkersAndTheEntryAndExitZones)
{
    CCharacterizedOven oven;
    SetZones(oven, 300, {400, 400}, {}, 200);
    std::vector<std::vector<double>> traces(3, std::vector<double>(300, 40.0));
    for (int s = 0; s < 300; ++s)
        traces[2][static_cast<std::size_t>(s)] = 40 + (s < 150 ? s : 300 - s);
    auto run = MakeRun(oven, MakeRecipe({180, 220}, kV), traces, 500);
    run->GetProbeResult(0)->SetEventMarks(5, 250);
    ASSERT_TRUE(oven.AddArtefactRun(*run));
    ASSERT_TRUE(oven.AlignArtefactRuns());
    EXPECT_EQ(oven.GetZone(0)->GetLength().GetMillimeters(), 0);
    EXPECT_EQ(oven.GetZone(3)->GetLength().GetMillimeters(), 0);
    EXPECT_EQ(oven.GetEntrySampleCount(0), 0);
    int a = 0;
    int b = 0;
    EXPECT_FALSE(oven.GetArtefactRun(0)->GetProbeResult(0)->FindEventMarkPair(a, b, 1, 0.0));
    EXPECT_FALSE(oven.GetRecordedArtefactRun(0)->GetProbeResult(0)->FindEventMarkPair(a, b, 1, 0.0));
    EXPECT_TRUE(oven.IsAligned());
    EXPECT_TRUE(oven.CheckArtefactRunConsistency(nullptr));
    const int count = oven.GetArtefactRun(0)->GetProbeResult(0)->GetSampleCount();
    EXPECT_TRUE(oven.AlignArtefactRuns());
    EXPECT_EQ(oven.GetArtefactRun(0)->GetProbeResult(0)->GetSampleCount(), count);
}

// An artefact run over six 400 mm zones behind a 300 mm entry, sampled every
// 500 ms at step mm a sample: the air follows the zones' set temperatures
// along the conveyor, each step smoothed over about twice the width (mm);
// the sensors are lagged copies. The oven entrance lies at sample lead.
struct ZoneStepRun
{
    static constexpr double kStep = 6.25;
    static constexpr double kSpeed = kStep / 500.0;
    CCharacterizedOven oven;
    std::unique_ptr<CVekfile> run;
    ZoneStepRun(const std::vector<double>& set, int lead, int samples = 560, double width = 15, double step = kStep)
    {
        SetZones(oven, 300, std::vector<double>(set.size(), 400.0));
        std::vector<std::vector<double>> traces(3, std::vector<double>(static_cast<std::size_t>(samples)));
        std::vector<double> levels{25};
        levels.insert(levels.end(), set.begin(), set.end());
        levels.push_back(25);
        for (int s = 0; s < samples; ++s)
        {
            const double x = (s - lead) * step;
            double air = levels[0];
            for (std::size_t z = 1; z < levels.size(); ++z)
                air += (levels[z] - levels[z - 1]) * 0.5 * (1 + std::tanh((x - 400.0 * (z - 1)) / width));
            traces[0][static_cast<std::size_t>(s)] = air;
            for (int p = 1; p < 3; ++p)
            {
                const double before = s ? traces[p][static_cast<std::size_t>(s - 1)] : 25.0;
                traces[p][static_cast<std::size_t>(s)] = before + (air - before) * (p == 1 ? 0.05 : 0.08) * step / kStep;
            }
        }
        run = MakeRun(oven, MakeRecipe(set, step / 500.0), traces, 500);
    }
};

bool HasMemo(const CVekfile& run, const char* text)
{
    for (int i = 0; i < run.GetMemoCount(); ++i)
        if (run.GetMemo(i)->GetText() == text)
            return true;
    return false;
}

TEST(ArtefactEntry, PeaksOfTheAirTraceGiveTheEntryIntoTheHottestBlock)
{
    // Zones 4 and 5 are the hottest block; its rise lies 1,200 mm after the
    // entrance at sample 40, i.e. at sample 232. Peaks stand where a rise
    // starts, so a few samples before the middle of a smoothed step. Sharp
    // steps make a steep run, whose entry comes from halving the distances
    // and its speed from the trough; gentle ones a plain run.
    struct Case
    {
        std::vector<double> set;
        double width;
        double step;
        BOOL steep;
        int slack;
        int exitZone;
        int exitDistance;
    };
    const Case cases[] = {
        {{120, 150, 170, 240, 240, 200}, 15, 6.25, TRUE, 9, 1, 0},
        {{50, 65, 80, 100, 100, 50}, 15, 3.125, FALSE, 12, 3, 800},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        const int lead = static_cast<int>(250 / c.step);
        auto at = [&](double mm) { return lead + static_cast<int>(mm / c.step); };
        ZoneStepRun fixture(c.set, lead, at(3500), c.width, c.step);
        const double v = c.step / 500;
        std::vector<int> peaks;
        std::vector<int> troughs;
        std::vector<double> rates;
        BOOL steep = !c.steep;
        ASSERT_TRUE(fixture.oven.FindPeaksAndTroughs(fixture.run.get(), &peaks, &troughs, &rates, &steep));
        EXPECT_EQ(steep, c.steep);
        int entry = -1;
        int zone = -1;
        double speed = 0;
        ASSERT_TRUE(fixture.oven.FindEntryByZoneTransitions(fixture.run.get(), peaks, troughs, rates, steep, &entry,
                                                            &zone, &speed));
        EXPECT_EQ(zone, 4);
        EXPECT_NEAR(entry, at(1200), c.slack);
        EXPECT_NEAR(speed, v, v * 0.05);
        // The best match confirms a zone start by the distances to later
        // ones: the entrance rise at the start of zone 1.
        ASSERT_TRUE(fixture.oven.FindEntryByBestZoneMatch(fixture.run.get(), peaks, &entry, &zone, &speed));
        EXPECT_EQ(zone, 1);
        EXPECT_NEAR(entry, lead, c.slack);
        EXPECT_DOUBLE_EQ(speed, v);
        int sample = -1;
        ASSERT_TRUE(fixture.oven.FindExitZone(fixture.run.get(), peaks, 4, &sample, &zone, &speed));
        EXPECT_EQ(zone, c.exitZone);
        EXPECT_NEAR(sample, at(c.exitDistance), c.slack);
        EXPECT_TRUE(fixture.oven.IsZoneMatchPlausible(fixture.run.get(), 2));
        // Labels of the peaks and troughs on probe 0.
        EXPECT_TRUE(HasMemo(*fixture.run, "P0"));
        EXPECT_TRUE(HasMemo(*fixture.run, "T0"));
    }
}

TEST(ArtefactEntry, AZoneOfTwoHeatersIsJudgedByItsRepresentativeSetTemperature)
{
    // The hottest block (zones 4 and 5) at 240 degC as the mean of a lower
    // heater at 230 and an upper one at 250: the air of about 240 in the
    // middle of the block is within 3 degC of it. Judged by the lower heater
    // alone, the entry would be refused as too hot.
    ZoneStepRun fixture({120, 150, 170, 240, 240, 200}, 40, 560, 15, 6.25);
    COvenSettings& settings = fixture.run->GetRecipe()->GetOvenSettings();
    for (int zone : {4, 5})
        ASSERT_TRUE(settings.SetZoneTemperatures(zone, CDegreesC(230, 1), CDegreesC(250, 1)));
    std::vector<int> peaks;
    std::vector<int> troughs;
    std::vector<double> rates;
    BOOL steep = FALSE;
    ASSERT_TRUE(fixture.oven.FindPeaksAndTroughs(fixture.run.get(), &peaks, &troughs, &rates, &steep));
    int entry = -1;
    int zone = -1;
    double speed = 0;
    ASSERT_TRUE(fixture.oven.FindEntryByZoneTransitions(fixture.run.get(), peaks, troughs, rates, steep, &entry, &zone,
                                                        &speed));
    EXPECT_EQ(zone, 4);
    EXPECT_NEAR(entry, 40 + static_cast<int>(1200 / 6.25), 9);
    // A block set 10 degC below its air is refused.
    for (int zone : {4, 5})
        ASSERT_TRUE(settings.SetZoneTemperatures(zone, CDegreesC(220, 1), CDegreesC(240, 1)));
    EXPECT_FALSE(fixture.oven.CheckZoneEntry(fixture.run.get(), 4, 5, 40 + static_cast<int>(1500 / 6.25), entry, 4));
}

TEST(ArtefactEntry, SearchesFailWithoutUsablePeaks)
{
    ZoneStepRun fixture({120, 150, 170, 240, 240, 200}, 40);
    int entry = -1;
    int zone = -1;
    double speed = 0;
    const std::vector<double> rates(560, 1.0);
    // No peak before the main peak, or no trough after it.
    EXPECT_FALSE(fixture.oven.FindEntryByZoneTransitions(fixture.run.get(), {400}, {424}, rates, FALSE, &entry, &zone,
                                                         &speed));
    EXPECT_FALSE(fixture.oven.FindEntryByZoneTransitions(fixture.run.get(), {224}, {100}, rates, FALSE, &entry, &zone,
                                                         &speed));
    // A single candidate has nothing to confirm it.
    EXPECT_FALSE(fixture.oven.FindEntryByBestZoneMatch(fixture.run.get(), {232}, &entry, &zone, &speed));
    // A trough too far from every peak for the hottest block.
    EXPECT_FALSE(fixture.oven.FindEntryByZoneTransitions(fixture.run.get(), {40, 232}, {540}, rates, FALSE, &entry,
                                                         &zone, &speed));
    // A line speed far from the one the rise to the peak implies.
    SetSpeed(*fixture.run->GetRecipe(), ZoneStepRun::kSpeed * 1.5);
    EXPECT_FALSE(fixture.oven.IsZoneMatchPlausible(fixture.run.get(), 2));
    // A flat trace has no peaks at all.
    std::vector<double> flat(300, 25.0);
    auto run = MakeRun(fixture.oven, MakeRecipe({120, 150, 170, 240, 240, 200}, ZoneStepRun::kSpeed),
                       {flat, flat, flat}, 500);
    std::vector<int> peaks;
    std::vector<int> troughs;
    std::vector<double> found;
    BOOL steep = FALSE;
    EXPECT_FALSE(fixture.oven.FindPeaksAndTroughs(run.get(), &peaks, &troughs, &found, &steep));
}

TEST(ArtefactEntry, AlignmentPutsTheEntryFoundAtTheOvenEntrance)
{
    // The entrance at sample 60; the working run is cut to start one sample
    // before it, so the step into zone 1 sits near sample 1 afterwards.
    ZoneStepRun fixture({120, 150, 170, 240, 240, 200}, 60, 600);
    ASSERT_TRUE(fixture.oven.AddArtefactRun(*fixture.run));
    ASSERT_TRUE(fixture.oven.AlignArtefactRuns());
    const CVekfile* run = fixture.oven.GetArtefactRun(0);
    EXPECT_TRUE(HasMemo(*run, "zone"));
    EXPECT_FALSE(HasMemo(*run, "black peak"));
    const CProbeResult* p0 = run->GetProbeResult(0);
    int rise = -1;
    for (int s = 0; s < p0->GetSampleCount() && rise < 0; ++s)
        if (p0->GetValue(static_cast<unsigned>(s)) > 72.5)
            rise = s;
    EXPECT_NEAR(rise, 1, 9);
    // The 2,400 mm oven at the speed found, and a sample either side.
    double speed = 0;
    ASSERT_TRUE(run->GetLineSpeed(speed, 0));
    EXPECT_NEAR(speed, ZoneStepRun::kSpeed, ZoneStepRun::kSpeed * 0.05);
    EXPECT_NEAR(p0->GetSampleCount(), 2400 / speed / 500 + 3, 1);
}

TEST(ArtefactEntry, ARunStartedInsideTheOvenKeepsTheWholePassageFromItsFirstSample)
{
    // The trace begins 100 mm after the entrance: the entrance lies before
    // the first sample, so the run starts at sample 0 and the cut keeps the
    // oven length from there.
    ZoneStepRun fixture({120, 150, 170, 240, 240, 200}, -16, 600);
    ASSERT_TRUE(fixture.oven.AddArtefactRun(*fixture.run));
    ASSERT_TRUE(fixture.oven.AlignArtefactRuns());
    const CVekfile* run = fixture.oven.GetArtefactRun(0);
    ASSERT_TRUE(HasMemo(*run, "zone"));
    double speed = 0;
    ASSERT_TRUE(run->GetLineSpeed(speed, 0));
    EXPECT_NEAR(run->GetProbeResult(0)->GetSampleCount(), 2400 / speed / 500 + 2, 1);
    EXPECT_NEAR(run->GetProbeResult(0)->GetValue(0), fixture.run->GetProbeResult(0)->GetValue(0), 1e-9);
}

TEST(ArtefactEntry, AlignmentFallsBackOnTheRadiationSensor)
{
    // A flat air trace has no zone transitions: the radiation sensor's peak
    // places the run instead.
    ZoneStepRun fixture({120, 150, 170, 240, 240, 200}, 60, 600);
    CProbeResult* p0 = fixture.run->GetProbeResult(0);
    for (int s = 0; s < p0->GetSampleCount(); ++s)
        p0->GetMeasurements()->SetValue(s, 25.0);
    p0->InvalidateCache();
    ASSERT_TRUE(fixture.oven.AddArtefactRun(*fixture.run));
    ASSERT_TRUE(fixture.oven.AlignArtefactRuns());
    EXPECT_TRUE(HasMemo(*fixture.oven.GetArtefactRun(0), "black peak"));
    EXPECT_FALSE(HasMemo(*fixture.oven.GetArtefactRun(0), "zone"));
}

}  // namespace oven_prediction_test
