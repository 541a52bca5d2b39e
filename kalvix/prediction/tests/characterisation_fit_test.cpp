// The characterisation fit on synthetic artefact runs: the sensor balance
// recovers the convection coefficient and the radiant temperature, one run
// is reproduced exactly, three runs of a linear oven give back its
// coefficients, and the failures carry their codes.
#include "kalvix/prediction/tests/oven_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace characterisation_fit_test
{
using namespace oven_fixture;

constexpr double kV = 1.0 / 64.0;  // 7.8125 mm a sample
constexpr long long kDtMs = 500;
constexpr double kEntry = 100;
constexpr int kSamples = 260;
const std::vector<double> kZones = {450, 450, 450, 450};
const std::vector<double> kSets = {150, 180, 210, 240};

// Position (mm from the start of the entry zone) at t seconds.
double Position(double t)
{
    return t * 1000 * kV;
}

// The zone set temperature at a position, 25 outside the oven, with the
// boundaries smoothed over about 40 mm.
double SmoothAir(double position, const std::vector<double>& sets)
{
    double value = 25;
    double start = kEntry;
    double previous = 25;
    for (std::size_t z = 0; z <= sets.size(); ++z)
    {
        const double next = z < sets.size() ? sets[z] : 25.0;
        value += (next - previous) * 0.5 * (1 + std::tanh((position - start) / 20));
        previous = next;
        if (z < sets.size())
            start += kZones[z];
    }
    return value;
}

// Whether sample s lies within eight samples of the entrance, the exit or a
// zone boundary.
bool NearEdge(int s)
{
    const double p = Position(s * 0.5);
    for (int k = 0; k <= 4; ++k)
        if (std::fabs(p - (kEntry + 450 * k)) < 8 * 7.8125)
            return true;
    return false;
}

struct Fixture
{
    Fixture()
    {
        SetZones(oven, kEntry, kZones);
        oven.CreateSensor();
    }
    void AddRun(const std::vector<std::vector<double>>& traces, const std::vector<double>& sets)
    {
        auto run = MakeRun(oven, MakeRecipe(sets, kV), traces, kDtMs);
        ASSERT_TRUE(oven.AddArtefactRun(*run));
    }
    CCharacterizedOven oven;
};

TEST(CharacterisationFit, RecoversConvectionAndRadiantTemperature)
{
    Fixture fixture;
    const std::vector<double> radiant = {170, 200, 220, 235};
    auto radiantAt = [&](double t) {
        const double p = Position(t) - kEntry;
        if (p < 0)
            return 25.0;
        const int zone = std::min(static_cast<int>(p / 450), 3);
        return radiant[static_cast<std::size_t>(zone)];
    };
    const auto traces = ArtefactTraces(*fixture.oven.GetSensor(), kSamples, 0.5,
                                       [](double t) { return SmoothAir(Position(t), kSets); },
                                       [](double) { return 60.0; }, radiantAt, 25);
    fixture.AddRun(traces, kSets);
    ASSERT_TRUE(fixture.oven.Characterise()) << fixture.oven.GetErrorDetail();
    EXPECT_TRUE(fixture.oven.IsCharacterised());
    const int w = fixture.oven.GetWindowHalfWidth();
    const int entry = fixture.oven.GetEntrySampleCount(0);
    EXPECT_EQ(entry, 12);
    for (int s = 0; s < kSamples; ++s)
    {
        if (s < w || s >= kSamples - w)
        {
            EXPECT_EQ(fixture.oven.GetConvectionCoefficient(s), 0) << s;
            continue;
        }
        const double gap = traces[0][static_cast<std::size_t>(s)] - traces[1][static_cast<std::size_t>(s)];
        if (std::fabs(gap) > 3 && !NearEdge(s))
        {
            EXPECT_NEAR(fixture.oven.GetConvectionCoefficient(s), 60, 60 * 0.02) << s;
        }
    }
    // The radiant model at the run's own recipe gives the radiant temperature
    // back away from the zone edges.
    std::unique_ptr<CRecipe> recipe(MakeRecipe(kSets, kV));
    std::unique_ptr<CProbeResult> air(fixture.oven.PredictAirTemperatures(recipe.get()));
    std::unique_ptr<CProbeResult> fitted(fixture.oven.PredictRadiantTemperatures(recipe.get(), air.get()));
    ASSERT_TRUE(air && fitted);
    int checked = 0;
    for (int s = entry + 8; s < entry + 230 - 8; ++s)
    {
        if (NearEdge(s))
            continue;
        EXPECT_NEAR(fitted->GetValue(static_cast<unsigned>(s)), radiantAt(s * 0.5), 2.0) << s;
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST(CharacterisationFit, OneRunReproducesTheAirTraceAndTheAmbientBeforeTheEntrance)
{
    Fixture fixture;
    const auto traces = ArtefactTraces(*fixture.oven.GetSensor(), kSamples, 0.5,
                                       [](double t) { return SmoothAir(Position(t), kSets); },
                                       [](double) { return 45.0; }, [](double) { return 150.0; }, 25);
    fixture.AddRun(traces, kSets);
    ASSERT_TRUE(fixture.oven.Characterise());
    std::unique_ptr<CRecipe> recipe(MakeRecipe(kSets, kV));
    std::unique_ptr<CProbeResult> air(fixture.oven.PredictAirTemperatures(recipe.get()));
    ASSERT_TRUE(air);
    const int entry = fixture.oven.GetEntrySampleCount(0);
    CDegreesC ambient;
    fixture.oven.GetAmbientTemperature(&ambient);
    for (int s = 0; s < kSamples; ++s)
    {
        if (s < entry)
        {
            EXPECT_EQ(fixture.oven.GetCoefficientF(s), 0);
            EXPECT_EQ(fixture.oven.GetCoefficientG(s), 0);
            EXPECT_DOUBLE_EQ(fixture.oven.GetCoefficientH(s), ambient.GetCelsius() / 100);
            EXPECT_DOUBLE_EQ(air->GetValue(static_cast<unsigned>(s)), ambient.GetCelsius());
            EXPECT_EQ(fixture.oven.GetCoefficientI(s), 0);
            continue;
        }
        // (the model is held at the ambient from below)
        if (traces[0][static_cast<std::size_t>(s)] >= ambient.GetCelsius())
        {
            EXPECT_NEAR(air->GetValue(static_cast<unsigned>(s)), traces[0][static_cast<std::size_t>(s)], 1e-9) << s;
        }
    }
    // Another recipe of the same zones scales the trace; a recipe of another
    // zone count gets no prediction.
    std::unique_ptr<CRecipe> hotter(MakeRecipe({160, 190, 220, 250}, kV));
    std::unique_ptr<CProbeResult> warmer(fixture.oven.PredictAirTemperatures(hotter.get()));
    ASSERT_TRUE(warmer);
    EXPECT_GT(warmer->GetValue(150), air->GetValue(150));
    std::unique_ptr<CRecipe> three(MakeRecipe({160, 190, 220}, kV));
    EXPECT_FALSE(fixture.oven.PredictAirTemperatures(three.get()));
}

TEST(CharacterisationFit, ThreeRunsOfALinearOvenGiveItsCoefficients)
{
    Fixture fixture;
    auto f = [](int s) { return 0.3 + 0.001 * s; };
    auto g = [](int s) { return 0.5 - 0.0005 * s; };
    auto h = [](int s) { return 0.2 + 0.0002 * s; };
    const double sets[3][4] = {{200, 200, 200, 200}, {220, 200, 220, 200}, {220, 220, 220, 220}};
    for (const auto& set : sets)
    {
        std::vector<double> recipe(set, set + 4);
        fixture.AddRun(std::vector<std::vector<double>>(3, std::vector<double>(kSamples, 25.0)), recipe);
    }
    // The air of each run from its meta zones' set temperatures.
    ASSERT_TRUE(fixture.oven.BuildMetaZones());
    for (int r = 0; r < 3; ++r)
    {
        std::vector<double> air(kSamples);
        for (int s = 0; s < kSamples; ++s)
        {
            int k = -1;
            CDegreesC s1(0, 1);
            CDegreesC s2(0, 1);
            if (fixture.oven.FindMetaZone(s, &k, TRUE, 0))
                fixture.oven.GetMetaZoneSetTemperatures(fixture.oven.GetArtefactRecipe(r), k, &s1, &s2);
            air[static_cast<std::size_t>(s)] = f(s) * s1.GetCelsius() + g(s) * s2.GetCelsius() + 100 * h(s);
        }
        CVekfile* run = fixture.oven.GetArtefactRun(r);
        for (int p = 0; p < 3; ++p)
            run->GetProbeResult(p)->SetData(air.data(), kSamples, CMilliseconds(kDtMs), 0);
    }
    ASSERT_TRUE(fixture.oven.Characterise()) << fixture.oven.GetErrorDetail();
    const int entry = fixture.oven.GetEntrySampleCount(0);
    int checked = 0;
    for (int s = entry; s < kSamples && !fixture.oven.IsBeyondOvenEnd(s); ++s)
    {
        ASSERT_NEAR(fixture.oven.GetCoefficientF(s), f(s), 1e-9) << s;
        ASSERT_NEAR(fixture.oven.GetCoefficientG(s), g(s), 1e-9) << s;
        ASSERT_NEAR(fixture.oven.GetCoefficientH(s), h(s), 1e-9) << s;
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

TEST(CharacterisationFit, FailuresCarryTheirCodes)
{
    const std::vector<std::vector<double>> flat(3, std::vector<double>(kSamples, 100.0));
    {
        Fixture two;
        two.AddRun(flat, kSets);
        two.AddRun(flat, kSets);
        EXPECT_FALSE(two.oven.Characterise());
        EXPECT_EQ(two.oven.GetErrorDetail(), 9);
        EXPECT_FALSE(two.oven.HasCoefficients());
    }
    {
        // Three runs at the same set temperatures: no solution.
        Fixture same;
        for (int r = 0; r < 3; ++r)
            same.AddRun(flat, kSets);
        EXPECT_FALSE(same.oven.Characterise());
        EXPECT_EQ(same.oven.GetErrorDetail(), 15);
        EXPECT_FALSE(same.oven.IsCharacterised());
    }
    {
        Fixture bare;
        bare.AddRun(flat, kSets);
        CCharacterizedOven& oven = bare.oven;
        std::unique_ptr<CSensor> none;
        // No sensor: code 12.
        CCharacterizedOven noSensor;
        SetZones(noSensor, kEntry, kZones);
        noSensor.AddArtefactRun(*oven.GetArtefactRun(0));
        EXPECT_FALSE(noSensor.Characterise());
        EXPECT_EQ(noSensor.GetErrorDetail(), 12);
    }
    {
        // The first run processed has no marker pair and a later one has:
        // no reference count, code 11 rather than runs cut to nothing.
        Fixture marked;
        marked.AddRun(flat, kSets);
        for (int r = 0; r < 2; ++r)
        {
            auto traces = flat;
            marked.AddRun(traces, {200, 200, 200, 200});
            marked.oven.GetArtefactRun(r + 1)->GetProbeResult(0)->SetEventMarks(10, 11);
        }
        EXPECT_FALSE(marked.oven.Characterise());
        EXPECT_EQ(marked.oven.GetErrorDetail(), 11);
        EXPECT_EQ(marked.oven.GetArtefactRun(1)->GetProbeResult(0)->GetSampleCount(), kSamples);
    }
}

TEST(CharacterisationFit, MarkedRunsAreCutToTheirPassage)
{
    Fixture fixture;
    std::vector<std::vector<double>> traces(3, std::vector<double>(300, 50.0));
    fixture.AddRun(traces, kSets);
    CProbeResult* air = fixture.oven.GetArtefactRun(0)->GetProbeResult(0);
    air->SetEventMarks(20, 281);
    ASSERT_TRUE(fixture.oven.PrepareArtefactRuns());
    EXPECT_EQ(fixture.oven.GetArtefactRun(0)->GetProbeResult(0)->GetSampleCount(), 260);
    EXPECT_EQ(fixture.oven.GetArtefactRun(0)->GetProbeResult(1)->GetSampleCount(), 260);
    double speed = 0;
    ASSERT_TRUE(fixture.oven.GetLineSpeed(&speed));
    EXPECT_NEAR(speed, 1900.0 / (500 * 260), 1e-12);
    EXPECT_EQ(fixture.oven.GetRecordedArtefactRun(0)->GetProbeResult(0)->GetSampleCount(), 300);
}

TEST(CharacterisationFit, ALaterRunOfTheSameSpanIsLaidOnOneSegment)
{
    // Run 1 has the reference span but its air trace was logged in two
    // segments from sample 150 on: after a pause of the logger, or at
    // another interval. The fit reads it by index at dt, so it must come
    // out as one segment of 260 samples from time 0.
    struct Case
    {
        const char* name;
        long long secondInterval;
        long long secondStart;
        bool keepsItsReadings;
    };
    const Case cases[] = {
        {"a pause of the logger", kDtMs, 150 * kDtMs + 20000, true},
        {"segments already in step", kDtMs, 150 * kDtMs, true},
        {"a slower second segment", 2 * kDtMs, 150 * kDtMs, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        std::vector<std::vector<double>> traces(3, std::vector<double>(300, 50.0));
        for (int s = 0; s < 300; ++s)
            traces[0][static_cast<std::size_t>(s)] = s;
        fixture.AddRun(traces, kSets);
        fixture.AddRun(traces, kSets);
        for (int r = 0; r < 2; ++r)
            fixture.oven.GetArtefactRun(r)->GetProbeResult(0)->SetEventMarks(20, 281);
        CProbeResult* later = fixture.oven.GetArtefactRun(1)->GetProbeResult(0);
        later->AddSampleInterval(CSampleInterval(CMilliseconds(c.secondInterval), 150, CMilliseconds(c.secondStart)));
        ASSERT_EQ(later->GetSampleIntervalCount(), 2);

        ASSERT_TRUE(fixture.oven.PrepareArtefactRuns());
        ASSERT_EQ(later->GetSampleCount(), 260);
        ASSERT_EQ(later->GetSampleIntervalCount(), 1);
        EXPECT_EQ(later->GetSegmentInterval(0).GetMilliseconds(), kDtMs);
        EXPECT_EQ(later->GetSampleIntervalSegment(0)->GetFirstSampleIndex(), 0u);
        EXPECT_EQ(later->GetSampleIntervalSegment(0)->GetStartTime().GetMilliseconds(), 0);
        EXPECT_DOUBLE_EQ(later->GetValue(0), 21);
        if (c.keepsItsReadings)
        {
            EXPECT_DOUBLE_EQ(later->GetValue(200), 221);
            EXPECT_DOUBLE_EQ(later->GetValue(259), 280);
        }
        else
        {
            // Spread over its real time range, the slower half now reaches
            // further per sample than the readings' index says.
            EXPECT_GT(later->GetValue(200), 221);
            EXPECT_NEAR(later->GetValue(259), 280, 1e-9);
        }
    }
}

TEST(CharacterisationFit, SensorProbesAreCutBehindTheAirProbeByTheirPositions)
{
    // The artefact product puts the sensors 41.5 and 71.5 mm behind the air
    // probe: at 1/64 mm/ms that is 5 and 9 samples (offsets rounded to the
    // interval). Probes 1 and 2 count their samples, so their first values
    // after the cut show where they were cut.
    Fixture fixture;
    std::vector<std::vector<double>> traces(3, std::vector<double>(300, 50.0));
    for (int p = 1; p < 3; ++p)
        for (int s = 0; s < 300; ++s)
            traces[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)] = s;
    auto run = MakeRun(fixture.oven, MakeRecipe(kSets, kV), traces, kDtMs);
    run->GetProcessFile()->SetProduct(fixture.oven.CreateArtefactProduct());
    run->GetProbeResult(0)->SetEventMarks(20, 281);
    ASSERT_TRUE(fixture.oven.AddArtefactRun(*run));
    ASSERT_TRUE(fixture.oven.PrepareArtefactRuns());
    const CVekfile* working = fixture.oven.GetArtefactRun(0);
    for (int p = 0; p < 3; ++p)
    {
        EXPECT_EQ(working->GetProbeResult(p)->GetSampleCount(), 260);
        EXPECT_EQ(working->GetProbeResult(p)->GetAlignmentOffset().GetMilliseconds(), 0);
    }
    EXPECT_DOUBLE_EQ(working->GetProbeResult(1)->GetValue(0), 21 + 5);
    EXPECT_DOUBLE_EQ(working->GetProbeResult(2)->GetValue(0), 21 + 9);
    EXPECT_DOUBLE_EQ(working->GetProbeResult(2)->GetValue(259), 280 + 9);
    // The recorded run keeps its samples but gains the offsets at the speed
    // found (1,900 mm in 260 samples): 41.5 mm is then 2,839 ms, 3,000 ms
    // to the interval.
    const CVekfile* recorded = fixture.oven.GetRecordedArtefactRun(0);
    EXPECT_EQ(recorded->GetProbeResult(1)->GetSampleCount(), 300);
    EXPECT_EQ(recorded->GetProbeResult(1)->GetAlignmentOffset().GetMilliseconds(), 3000);

    // Another run is laid on artefact run 0's axis the same way: its marked
    // span resampled to 260 samples, the sensors cut by their offsets.
    auto other = MakeRun(fixture.oven, MakeRecipe(kSets, kV), traces, kDtMs);
    other->GetProbeResult(0)->SetEventMarks(49, 180);
    other->GetProbeResult(1)->SetAlignmentOffset(CMilliseconds(2500));
    ASSERT_TRUE(fixture.oven.AlignRunToArtefact(other.get()));
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(other->GetProbeResult(p)->GetSampleCount(), 260);
    EXPECT_DOUBLE_EQ(other->GetProbeResult(1)->GetValue(0), 50 + 5);
    EXPECT_DOUBLE_EQ(other->GetProbeResult(2)->GetValue(0), 50);
    EXPECT_NEAR(other->GetProbeResult(2)->GetValue(259), 179, 1e-9);
    // Without a marker pair nothing is cut.
    int first = 0;
    int last = 0;
    EXPECT_FALSE(fixture.oven.TrimToMarkedSpan(other->GetProbeResult(0), &first, &last));
    EXPECT_FALSE(fixture.oven.AlignRunToArtefact(other.get()));
    EXPECT_EQ(other->GetProbeResult(0)->GetSampleCount(), 260);
}

}  // namespace characterisation_fit_test
