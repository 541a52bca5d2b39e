// The shared rules of the data pages: the probe a page opens on when the
// stored one is switched off, the stored form of F0 and product values, and
// the chart's rectangle beside the grid.
#include "kalvix/analysisui/ui/pages/data_page_values.h"

#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/foundation/maths/unset.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace data_page_values_test {

using namespace data_page_values;
using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

// Base run: global 0..5 temperature probes (4 switched off), 6 humidity.
class DataPageProbeTest : public CResultGridTest
{
};

TEST_F(DataPageProbeTest, StoredProbeMovesToTheNextEnabledTemperatureProbe)
{
    EXPECT_EQ(NextEnabledProbe(4, nullptr, 0), 4) << "without a run the index stands";

    MakeRun(SRunShape{.overlays = {2}});
    EXPECT_EQ(NextEnabledProbe(2, run.get(), 0), 2);
    EXPECT_EQ(NextEnabledProbe(4, run.get(), 0), 5);

    // Past the humidity probe into the overlay's first probe.
    run->SetProbeEnabled(5, 0, true, true);
    EXPECT_EQ(NextEnabledProbe(4, run.get(), 0), 7);

    // From the overlay's last probe the search wraps to the start.
    run->SetProbeEnabled(8, 0, true, true);
    run->SetProbeEnabled(0, 0, true, true);
    EXPECT_EQ(NextEnabledProbe(8, run.get(), 0), 1);
}

TEST_F(DataPageProbeTest, NoEnabledTemperatureProbeFallsBackToProbeZero)
{
    MakeRun(SRunShape{});
    for (int g = 0; g < 6; ++g)
        run->SetProbeEnabled(g, 0, true, true);
    // The humidity probe stays on but is not a temperature probe.
    EXPECT_EQ(NextEnabledProbe(3, run.get(), 0), 0);
    EXPECT_EQ(NextEnabledProbe(99, run.get(), 0), 0);
}

TEST(DataPageValuesTest, F0ValuesKeepTwoDecimalsUpToOneMillion)
{
    struct SCase
    {
        double in;
        bool timeSeries;
        double out;
    };
    const SCase cases[] = {
        {1000000.0, false, 1000000.0},
        {1000000.01, false, kUnsetValue},
        {3.456, false, 3.46},
        {0.0, false, 0.0},
        {-0.01, false, kUnsetValue},
        {-60000.0, true, kUnsetValue},   // -1 min
        {90000.0, true, 1.5},            // 1.5 min in milliseconds
        {60000.0 * 1000000.0, true, 1000000.0},
        {kUnsetValue, true, kUnsetValue}, // not set is not converted
        {kUnsetNoReading, false, kUnsetValue},
    };
    for (const SCase& c : cases)
        EXPECT_DOUBLE_EQ(F0DataValue(c.in, c.timeSeries), c.out) << c.in << " time " << c.timeSeries;

    char text[32];
    std::snprintf(text, sizeof text, "%.2f", F0DataValue(1000000.0, false));
    EXPECT_STREQ(text, "1000000.00");
}

TEST(DataPageValuesTest, ProductValuesAreWholeNumbersUpTo9999)
{
    const std::pair<double, double> cases[] = {
        {9999.0, 9999.0}, {9998.6, 9999.0}, {9999.4, kUnsetValue},
        {-0.1, kUnsetValue}, {12.4, 12.0}, {0.0, 0.0}, {kUnsetValue, kUnsetValue},
    };
    for (const auto& [in, out] : cases)
        EXPECT_DOUBLE_EQ(VnvDataValue(in), out) << in;
}

// The stored value always reads as the value printed with its decimals:
// ties of the last decimal (whose binary form lies on either side) and a
// sweep of ordinary values.
TEST(DataPageValuesTest, StoredValuesEqualTheirPrintedText)
{
    auto printed = [](double value, int decimals) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return std::strtod(text, nullptr);
    };
    std::vector<double> values = {0.125, 0.375, 1.005, 2.345, 2.675, 0.5, 1.5, 2.5, 9998.5, 12.5, 1e-9, 999999.995};
    unsigned seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        values.push_back(static_cast<double>(seed % 100000000u) / 1000.0);
    }
    for (const double v : values) {
        if (v <= kMaxF0DataValue) {
            EXPECT_EQ(F0DataValue(v, false), printed(v, 2)) << v;
        }
        if (v <= kMaxVnvDataValue) {
            EXPECT_EQ(VnvDataValue(v), printed(v, 0)) << v;
        }
    }

    // A whole series at once stores what each value alone stores, the
    // values a series holds besides numbers among them, in place too.
    values.insert(values.end(), {kUnsetValue, kUnsetNoReading, -0.01, 1000000.01, 9999.4, 90000.0, -60000.0});
    const int count = static_cast<int>(values.size());
    for (const bool timeSeries : {false, true}) {
        std::vector<double> stored(values.size());
        F0DataValues(values.data(), stored.data(), count, timeSeries);
        std::vector<double> inPlace(values);
        F0DataValues(inPlace.data(), inPlace.data(), count, timeSeries);
        for (int i = 0; i < count; ++i) {
            const double one = F0DataValue(values[static_cast<size_t>(i)], timeSeries);
            EXPECT_EQ(stored[static_cast<size_t>(i)], one) << values[static_cast<size_t>(i)] << " time " << timeSeries;
            EXPECT_EQ(inPlace[static_cast<size_t>(i)], one) << values[static_cast<size_t>(i)];
        }
    }
    std::vector<double> products(values.size());
    VnvDataValues(values.data(), products.data(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(products[static_cast<size_t>(i)], VnvDataValue(values[static_cast<size_t>(i)])) << values[static_cast<size_t>(i)];
}

TEST(DataPageValuesTest, GraphRectangleKeepsItsMinimumAndAspect)
{
    struct SCase
    {
        int right, bottom, split, top;
        QRect expected;
    };
    const SCase cases[] = {
        // Room enough: the width is what is left beside the grid.
        {1200, 400, 350, 0, QRect(350, 0, 847, 396)},
        // Wide and low: at most 2.5 x the height below the top.
        {2000, 200, 350, 29, QRect(350, 29, 417, 167)},
        // Narrow and low: never under 390 x 120.
        {500, 60, 350, 0, QRect(350, 0, 390, 120)},
        // The 120 minimum does not lift the 2.5 x cap past 390.
        {2000, 100, 300, 0, QRect(300, 0, 390, 120)},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(DataGraphRect(c.right, c.bottom, c.split, c.top), c.expected)
            << c.right << "x" << c.bottom << " split " << c.split << " top " << c.top;
}

TEST(DataPageValuesTest, TemperatureDifferenceAlarmOnlyAboveTheLimit)
{
    EXPECT_FALSE(IsTemperatureDifferenceAlarm(true, 5.0, 5.0));
    EXPECT_FALSE(IsTemperatureDifferenceAlarm(true, 5.0, -5.0));
    EXPECT_TRUE(IsTemperatureDifferenceAlarm(true, 5.0, 5.01));
    EXPECT_TRUE(IsTemperatureDifferenceAlarm(true, 5.0, -5.01));
    EXPECT_FALSE(IsTemperatureDifferenceAlarm(false, 5.0, 50.0));
}

} // namespace data_page_values_test
