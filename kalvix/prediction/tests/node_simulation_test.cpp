// The node profile simulation on hand-set characterised ovens: the Part's
// lagged recurrence against its closed form, radiation against the closed
// form of the radiative balance, line speed, the first step, missing heat
// capacity, the radiant series, and long steps split into sub-steps.
#include "kalvix/prediction/predictor/predictor.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/tests/oven_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

namespace node_simulation_test
{
using namespace oven_fixture;

// At 500 ms a sample and 800 mm a minute the board moves 6.67 mm per sample, so 885 samples cover
// 5900 mm, the sum of the three zone lengths given to HandSetOven.
constexpr int kSamples = 885;
constexpr long long kDt = 500;
constexpr double kSpeed = 0.8 / 60.0;  // 0.8 m/min in mm/ms

// A three-zone hand-set oven of 885 samples and a predictor on it with a
// one-node product.
struct Bench
{
    explicit Bench(double emissivity, std::function<double(double)> capacity, bool massless = false)
    {
        oven = HandSetOven(0, {2000, 2000, 1900}, {220, 220, 220}, kSamples, kDt, kSpeed);
        predictor.SetOven(oven.get());
        // The bench owns the oven through its unique_ptr. A predictor that owned it too would
        // delete it a second time.
        predictor.SetOwnsOven(0);
        predictor.SetProduct(new COneNodeProduct(200, 200, emissivity, std::move(capacity), massless));
        predictor.SetLineSpeed(kSpeed);
        recipe.reset(MakeRecipe({220, 220, 220}, kSpeed));
    }
    // The caller owns the returned run, and a null result means that there was no run. Null series
    // make the predictor work out air and radiant temperatures from its oven.
    std::unique_ptr<CVekfile> Simulate(const CProbeResult* air, const CProbeResult* radiant)
    {
        return std::unique_ptr<CVekfile>(predictor.SimulateProfile(recipe.get(), 0, 0, 0, nullptr, FALSE, air, radiant,
                                                                   FALSE));
    }
    // Declared before the predictor so that it is destroyed after it, because the predictor keeps
    // a plain pointer to the oven.
    std::unique_ptr<CCharacterizedOven> oven;
    CPredictor predictor;
    std::unique_ptr<CRecipe> recipe;
};

std::vector<double> Constant(double value)
{
    return std::vector<double>(kSamples, value);
}

TEST(NodeSimulation, ConvectionFollowsTheLaggedRecurrenceAndTheExponential)
{
    // 0.3016e-3 kg at 810 J/(kg K) gives about 0.244 J/K, the same at every temperature. The
    // closed form below needs that constant.
    const double c = 0.3016e-3 * 810;  // one-point cp table
    // Zero emissivity switches radiation off, so the radiant series handed to Simulate has no
    // effect.
    Bench bench(0.0, [c](double) { return c; });
    bench.predictor.SetConvectionCoefficientOverride(40);
    const auto air = Series(Constant(220), kDt);
    const auto run = bench.Simulate(air.get(), air.get());
    ASSERT_TRUE(run);
    const CProbeResult* probe = run->GetProbeResult(0);
    ASSERT_EQ(probe->GetSampleCount(), kSamples);

    // The share of the temperature gap that one step closes: 40 W/(m2 K) on 200 mm2 is 0.008 W/K,
    // times 0.5 s is 0.004 J/K, divided by 0.244 J/K is about 0.0164.
    const double k = 40 * 200e-6 * 0.5 / c;
    EXPECT_NEAR(k, 0.016, 0.001);
    // e_i = e_{i-1} - k e_{i-2} with e_{-1} = e_0: e_i = A r1^i + B r2^i.
    const double e0 = 220 - 23;
    // Putting r^i into the recurrence gives r^2 - r + k = 0. Its roots are real while k is below
    // 1/4; here they are about 0.983 and 0.017.
    const double d = std::sqrt(1 - 4 * k);
    const double r1 = (1 + d) / 2;
    const double r2 = (1 - d) / 2;
    // A + B = e0, A / r1 + B / r2 = e0.
    const double b = e0 * (1 - 1 / r1) / (1 / r2 - 1 / r1);
    const double a = e0 - b;
    // The time constant in seconds, 0.244 / 0.008, or about 30.5 s.
    const double tau = c / (40 * 200e-6);
    for (int i = 0; i < kSamples; ++i)
    {
        // Profile values are in kelvin, while the series and the closed form are in degrees
        // Celsius.
        const double t = probe->GetValue(static_cast<unsigned>(i)) - kKelvin;
        const double closed = 220 - (a * std::pow(r1, i) + b * std::pow(r2, i));
        ASSERT_NEAR(t, closed, 1e-9) << i;
        // The exponential is the limit for very short steps. The lag and the 0.5 s step move the
        // simulation away from it, hence 2 degrees here against 1e-9 for the recurrence.
        ASSERT_NEAR(t, 220 - e0 * std::exp(-i * 0.5 / tau), 2.0) << i;
    }
}

TEST(NodeSimulation, RadiationReachesItsTemperatureAtTheClosedFormTime)
{
    const double c = 0.3016e-3 * 810;
    // No convection override is set, and the formula below has no convective term. The 1 percent
    // tolerance therefore holds only while the hand-set oven itself adds next to no convection.
    Bench bench(0.9, [c](double) { return c; });
    const auto zero = Series(Constant(0), kDt);
    const auto radiant = Series(Constant(250), kDt);
    const auto run = bench.Simulate(radiant.get(), radiant.get());
    ASSERT_TRUE(run);
    const CProbeResult* probe = run->GetProbeResult(0);
    // The crossing of 200 degC, interpolated between samples.
    double crossing = -1;
    for (int i = 1; i < kSamples && crossing < 0; ++i)
    {
        const double before = probe->GetValue(static_cast<unsigned>(i - 1)) - kKelvin;
        const double after = probe->GetValue(static_cast<unsigned>(i)) - kKelvin;
        if (before < 200 && after >= 200)
            crossing = (i - 1 + (200 - before) / (after - before)) * 0.5;
    }
    // The crossing stays at -1 if the board does not reach 200, and this stops the test before it
    // compares that marker with a time.
    ASSERT_GT(crossing, 0);
    const double tr = 250 + kKelvin;
    const double alpha = kSigma * 0.9 * 200e-6 / c;
    // The integral of 1 / (tr^4 - t^4) is this expression divided by 4 tr^3. It needs kelvin and a
    // t below tr, which is why the target of 200 lies under the radiant 250.
    auto f = [tr](double t) { return std::log((tr + t) / (tr - t)) + 2 * std::atan(t / tr); };
    const double expected = (f(200 + kKelvin) - f(23 + kKelvin)) / (4 * alpha * tr * tr * tr);
    // One percent leaves room for the finite step and for the straight line drawn between two
    // samples.
    EXPECT_NEAR(crossing, expected, expected * 0.01);
    (void)zero;
}

TEST(NodeSimulation, FirstStepsUseTheStartTemperatureAndHalfSpeedDoublesTheStep)
{
    const double c = 0.25;
    Bench bench(0.0, [c](double) { return c; });
    bench.predictor.SetConvectionCoefficientOverride(40);
    const auto air = Series(Constant(220), kDt);
    const auto full = bench.Simulate(air.get(), air.get());
    // The samples keep their number, so at half speed each one stands for 1 s instead of 0.5 s.
    bench.predictor.SetLineSpeed(kSpeed / 2);
    const auto half = bench.Simulate(air.get(), air.get());
    ASSERT_TRUE(full && half);
    const double t0 = 23 + kKelvin;
    // Here k is 0.004 / 0.25 = 0.016. With a gap of 197 the first two steps each add 3.152
    // degrees; the third uses the gap at sample 1, 193.848, and adds about 3.10.
    const double k = 40 * 200e-6 * 0.5 / c;
    const CProbeResult* p = full->GetProbeResult(0);
    EXPECT_NEAR(p->GetValue(0), t0, 1e-12);
    // Steps 1 and 2 both take the start temperature as convective reference.
    EXPECT_NEAR(p->GetValue(1), t0 + k * (220 + kKelvin - t0), 1e-9);
    EXPECT_NEAR(p->GetValue(2), p->GetValue(1) + k * (220 + kKelvin - t0), 1e-9);
    EXPECT_NEAR(p->GetValue(3), p->GetValue(2) + k * (220 + kKelvin - p->GetValue(1)), 1e-9);
    const double rise = half->GetProbeResult(0)->GetValue(1) - t0;
    EXPECT_NEAR(rise, 2 * (p->GetValue(1) - t0), 1e-9);
}

TEST(NodeSimulation, ZeroHeatCapacityGivesNotSetValuesAndNoRunWhenAlone)
{
    // The last argument adds a second node without heat capacity. It must come out as not set
    // while its neighbour is still simulated.
    Bench pair(0.9, [](double) { return 0.25; }, true);
    const auto air = Series(Constant(220), kDt);
    const auto run = pair.Simulate(air.get(), air.get());
    ASSERT_TRUE(run);
    ASSERT_EQ(run->GetProbeCount(), 2);
    for (int i = 0; i < kSamples; i += 100)
        EXPECT_EQ(run->GetProbeResult(1)->GetValue(static_cast<unsigned>(i)), CPredictor::kNotSet);
    EXPECT_LT(run->GetProbeResult(0)->GetValue(kSamples - 1), 300 + kKelvin);

    // With no node left that has a heat capacity there is nothing to simulate, and the result is
    // null instead of a run full of markers.
    Bench alone(0.9, [](double) { return 0.0; });
    EXPECT_FALSE(alone.Simulate(air.get(), air.get()));
    // No oven, product or recipe: no run.
    EXPECT_FALSE(alone.predictor.SimulateProfile(nullptr, 0, 0, 0, nullptr, FALSE, air.get(), air.get(), FALSE));
    EXPECT_FALSE(alone.predictor.SimulateProfile(alone.recipe.get(), 1, 3, 0, nullptr, FALSE, air.get(), air.get(),
                                                 FALSE));
}

TEST(NodeSimulation, RadiantEqualsAirWithoutEffectiveHeaterTemperatures)
{
    Bench bench(0.9, [](double t) { return 0.25 + 0.0005 * t; });
    // The oven's radiant model gives half the air.
    const std::vector<double> half(kSamples, 0.5);
    bench.oven->SetCoefficientValues(CCharacterizedOven::seriesI, half.data(), kSamples);
    bench.oven->SetCoefficientValues(CCharacterizedOven::seriesConvection, Constant(30).data(), kSamples);
    // With the flag off the radiant model is ignored and the predicted air serves for both series.
    // Passing that same air in by hand must therefore give the same end temperature.
    bench.predictor.SetSimulationFlags(0);
    const auto plain = bench.Simulate(nullptr, nullptr);
    std::unique_ptr<CProbeResult> air(bench.oven->PredictAirTemperatures(bench.recipe.get()));
    const auto given = bench.Simulate(air.get(), air.get());
    bench.predictor.SetSimulationFlags(CPredictor::UseEffectiveHeaterTemperatures);
    const auto effective = bench.Simulate(nullptr, nullptr);
    ASSERT_TRUE(plain && given && effective);
    const double a = plain->GetProbeResult(0)->GetValue(kSamples - 1);
    EXPECT_DOUBLE_EQ(a, given->GetProbeResult(0)->GetValue(kSamples - 1));
    // With the flag on the radiant series is half the air, so the board gives off heat to it and
    // ends more than a degree cooler.
    EXPECT_LT(effective->GetProbeResult(0)->GetValue(kSamples - 1), a - 1);
}

TEST(NodeSimulation, LongStepsOfALightBoardStayBelowTheHottestAir)
{
    // The fit's lightest areal mass at h 200 and one eighth of the artefact
    // speed: a convective gain near 2.6 per step.
    auto capacity = [](double t) { return 0.377 * (t < 100 ? 810.0 : 1000.0); };
    Bench bench(0.9, capacity);
    bench.predictor.SetProduct(new COneNodeProduct(1e6, 1e6, 0.9, capacity));
    bench.predictor.SetConvectionCoefficientOverride(200);
    // An eighth of the speed makes each step 4 s, so the gain is 200 * 4 / 305, about 2.6. A
    // single lagged step with a gain above 1 would swing wider each time, so the step has to be
    // split.
    bench.predictor.SetLineSpeed(kSpeed / 8);
    std::vector<double> air(kSamples);
    for (int i = 0; i < kSamples; ++i)
        air[static_cast<std::size_t>(i)] = i < 300 ? 150 : (i < 600 ? 240 : 60);
    const auto series = Series(air, kDt);
    const auto run = bench.Simulate(series.get(), series.get());
    ASSERT_TRUE(run);
    const CProbeResult* p = run->GetProbeResult(0);
    double hottest = 0;
    for (int i = 0; i < kSamples; ++i)
    {
        const double t = p->GetValue(static_cast<unsigned>(i)) - kKelvin;
        ASSERT_TRUE(std::isfinite(t)) << i;
        // The bound takes in the air up to the sample before this one. At sample 300 the air is
        // already 240 but the limit is still 150, so a board that ran ahead of its air would fail.
        if (i > 0)
            hottest = std::max(hottest, air[static_cast<std::size_t>(i - 1)]);
        // The start temperature of 23 covers sample 0, where no air has been counted yet.
        ASSERT_LE(t, std::max(hottest, 23.0) + 1e-6) << i;
    }
    // It settles on the air in each zone.
    EXPECT_NEAR(p->GetValue(299) - kKelvin, 150, 0.5);
    EXPECT_NEAR(p->GetValue(599) - kKelvin, 240, 0.5);
}

}  // namespace node_simulation_test

namespace node_simulation_test
{

// The masses a simulation reduces each node to give the board's own heat
// capacity at every temperature, for grid nodes and explicit nodes.
TEST(NodeSimulation, MaterialMassesGiveTheBoardsHeatCapacity)
{
    CNodedPcb board;
    const std::string path = std::string(KALVIX_TEST_DATA_DIR) + "/idf/sample_board.emn";
    ASSERT_EQ(ImportIdfIntoNodedPcb(&board, path.c_str(), 4, 0, 0, 0, 0), 1);
    board.SetOwnership(1, 1);
    board.SetNodeModelEnabled(1);
    // The model is enabled and built before the grid size is read, since the loops below take
    // their bounds from it.
    board.RebuildNodeModel();
    int rows = 0;
    int columns = 0;
    board.GetGridSize(rows, columns);
    std::vector<CNodeHolder::SHeatCapacityTerm> terms;
    int withComponents = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            // Each call makes a new node that the caller has to free.
            std::unique_ptr<CLogicalNode> made(board.MakeExplicitNode(r, c));
            // A null pointer makes the board use its own grid node; the other entry passes the
            // explicit node for the same cell.
            const CLogicalNode* nodes[] = {nullptr, made.get()};
            for (const CLogicalNode* explicitNode : nodes)
            {
                if (!board.GetNodeHeatCapacityTerms(r, c, explicitNode, 0, terms))
                {
                    // Without terms the direct calculation has to agree and give 0.
                    EXPECT_EQ(board.GetNodeHeatCapacity(r, c, CDegreesC(20, 1), explicitNode, 0), 0);
                    continue;
                }
                withComponents += terms.size() > 1 ? 1 : 0;
                for (double t : {-10.0, 20.0, 99.9, 150.0, 260.0, 400.0})
                {
                    const CDegreesC at(t, 1);
                    // The terms are collected once per node and then evaluated at each
                    // temperature, as a simulation can do step by step. The tolerance leaves room
                    // for little more than rounding.
                    ASSERT_NEAR(CNodeHolder::EvaluateHeatCapacity(terms, at),
                                board.GetNodeHeatCapacity(r, c, at, explicitNode, 0), 1e-15)
                        << r << " " << c << " " << t;
                }
            }
        }
    // Keeps the test from passing on bare board alone: at least one node must have had more than
    // one term.
    EXPECT_GT(withComponents, 0);
}

}  // namespace node_simulation_test
