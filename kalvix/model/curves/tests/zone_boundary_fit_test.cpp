// Placing interior profile points on zone starts or ends.
#include "kalvix/model/curves/zone_boundary_fit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace zone_boundary_fit_test {

namespace {

// Every choice tried in turn, lowest number first, the strictly better kept.
bool Exhaustive(const std::vector<double>& q, const std::vector<double>& S,
                const std::vector<double>& E, std::vector<int>& toStart)
{
    const int interior = static_cast<int>(q.size()) - 2;
    bool found = false;
    double best = 0.0;
    std::uint64_t bestChoice = 0;
    for (std::uint64_t choice = 0; choice < (std::uint64_t(1) << interior); ++choice) {
        double score = 0.0;
        if (!CZoneBoundaryFit::ScoreChoice(q, S, E, choice, score))
            continue;
        if (!found || score < best) {
            found = true;
            best = score;
            bestChoice = choice;
        }
    }
    if (!found)
        return false;
    toStart.assign(q.size(), 0);
    for (int i = 1; i <= interior; ++i) {
        const bool zoned = !(S[i] == 0.0 && E[i] == 0.0);
        toStart[i] = zoned && ((bestChoice >> (i - 1)) & 1u);
    }
    return true;
}

TEST(ZoneBoundaryFit, SpeedNeedsLengthAndDuration)
{
    double speed = -1.0;
    EXPECT_TRUE(CZoneBoundaryFit::ComputeSpeed(3000.0, 150000, speed));
    EXPECT_DOUBLE_EQ(speed, 0.02);
    speed = -1.0;
    EXPECT_FALSE(CZoneBoundaryFit::ComputeSpeed(0.0, 150000, speed));
    EXPECT_FALSE(CZoneBoundaryFit::ComputeSpeed(3000.0, 0, speed));
    EXPECT_EQ(speed, -1.0);
}

TEST(ZoneBoundaryFit, EntranceTimeAndEntryExtension)
{
    std::int64_t time = -1;
    ASSERT_TRUE(CZoneBoundaryFit::ComputeEntranceTime(300.0, 0.02, time));
    EXPECT_EQ(time, 15000);
    EXPECT_FALSE(CZoneBoundaryFit::ComputeEntranceTime(300.0, 0.0, time));
    EXPECT_EQ(time, 15000);

    struct Case { std::int64_t duration; double unheated, total; bool ok; std::int64_t extension; };
    const Case cases[] = {
        {300000, 1000.0, 4000.0, true, 100000},
        {100000, 500.0, 2000.0, true, 33333},   // truncated
        {100000, 0.0, 2000.0, false, -1},        // nothing unheated before the first heated zone
        {100000, 2000.0, 2000.0, false, -1},     // the whole oven unheated: no divisor
        {100000, 500.0, 0.0, false, -1},
    };
    for (const Case& c : cases) {
        std::int64_t extension = -1;
        EXPECT_EQ(CZoneBoundaryFit::ComputeEntryExtension(c.duration, c.unheated, c.total, extension), c.ok) << c.unheated << "/" << c.total;
        EXPECT_EQ(extension, c.extension) << c.unheated << "/" << c.total;
    }
}

TEST(ZoneBoundaryFit, HandWorkedProfile)
{
    // Zones 0-100, 100-200, 200-300, 300-400. Point 1 cannot go to the start
    // of its zone (it would sit on the first point's bound), so it goes to 100;
    // point 2 is then closest in spacing at the start of its zone, 200.
    const std::vector<double> q{10, 95, 205, 390};
    const std::vector<double> S{0, 0, 200, 300};
    const std::vector<double> E{100, 100, 300, 400};
    std::vector<int> toStart;
    ASSERT_TRUE(CZoneBoundaryFit::FindBestChoice(q, S, E, toStart));
    EXPECT_EQ(toStart, (std::vector<int>{0, 0, 1, 0}));

    double score = 0.0;
    ASSERT_TRUE(CZoneBoundaryFit::ScoreChoice(q, S, E, 0b10, score));
    EXPECT_NEAR(score, 15.0 / 85.0 + 10.0 / 110.0 + 5.0 / 185.0, 1e-12);
    EXPECT_FALSE(CZoneBoundaryFit::ScoreChoice(q, S, E, 0b01, score));  // point 1 on bound 0
}

TEST(ZoneBoundaryFit, RefusedInputs)
{
    std::vector<int> toStart{7};
    EXPECT_FALSE(CZoneBoundaryFit::FindBestChoice({0, 1}, {0, 0}, {1, 1}, toStart));
    EXPECT_FALSE(CZoneBoundaryFit::FindBestChoice({0, 1, 2}, {0, 0}, {1, 1, 1}, toStart));
    // The only interior point's zone ends where the first point's zone starts:
    // either bound would put it at or before that start, so no choice is allowed.
    EXPECT_FALSE(CZoneBoundaryFit::FindBestChoice({150, 160, 170}, {100, 50, 0}, {200, 100, 0}, toStart));
    EXPECT_EQ(toStart, std::vector<int>{7});

    // Points outside every zone keep their place and set no bit.
    ASSERT_TRUE(CZoneBoundaryFit::FindBestChoice({0, 50, 150}, {0, 0, 100}, {100, 0, 200}, toStart));
    EXPECT_EQ(toStart, (std::vector<int>{0, 0, 0}));
}

TEST(ZoneBoundaryFit, SameChoiceAsFullEnumeration)
{
    // Random ovens and profiles, positions on whole millimetres so that equal
    // scores occur and the lowest choice number must win.
    std::mt19937 random(12345);
    for (int round = 0; round < 400; ++round) {
        const int zones = 2 + static_cast<int>(random() % 8);
        std::vector<double> bounds{0.0};
        for (int z = 0; z < zones; ++z)
            bounds.push_back(bounds.back() + 50.0 * (1 + random() % 4));
        const int points = 3 + static_cast<int>(random() % 10);
        std::vector<double> q;
        double position = 0.0;
        for (int j = 0; j < points; ++j) {
            position += 1.0 + static_cast<double>(random() % 120);
            q.push_back(position);
        }
        std::vector<double> S(points, 0.0), E(points, 0.0);
        for (int j = 0; j < points; ++j)
            for (int z = 0; z < zones; ++z)
                if (bounds[z] <= q[j] && q[j] < bounds[z + 1]) {
                    S[j] = bounds[z];
                    E[j] = bounds[z + 1];
                    break;
                }
        std::vector<int> expected, actual;
        const bool ok = Exhaustive(q, S, E, expected);
        ASSERT_EQ(CZoneBoundaryFit::FindBestChoice(q, S, E, actual), ok) << "round " << round;
        if (ok) {
            EXPECT_EQ(actual, expected) << "round " << round;
        }
    }
}

TEST(ZoneBoundaryFit, LongProfilesAreQuick)
{
    // 200 points over 200 zones of 10 mm: far beyond what an enumeration could try.
    std::vector<double> q, S, E;
    for (int j = 0; j < 200; ++j) {
        q.push_back(10.0 * j + 3.0);
        S.push_back(10.0 * j);
        E.push_back(10.0 * j + 10.0);
    }
    std::vector<int> toStart;
    ASSERT_TRUE(CZoneBoundaryFit::FindBestChoice(q, S, E, toStart));
    EXPECT_EQ(toStart.size(), q.size());
}

}  // namespace

}  // namespace zone_boundary_fit_test
