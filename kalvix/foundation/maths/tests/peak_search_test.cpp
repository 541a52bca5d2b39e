#include "kalvix/foundation/maths/peak_search.h"
#include "kalvix/foundation/maths/unset.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace peak_search_test {

namespace {


// Five triangular bumps on a flat baseline; heights 5, 9, 3, 7, 4 at 5, 15,
// 25, 35, 45.
std::vector<double> FiveBumps(double sign = 1.0)
{
    std::vector<double> v(52, 0.0);
    const int centres[] = {5, 15, 25, 35, 45};
    const double heights[] = {5, 9, 3, 7, 4};
    for (int b = 0; b < 5; ++b) {
        const int c = centres[b];
        const double h = heights[b] * sign;
        v[c - 2] = h / 3;
        v[c - 1] = 2 * h / 3;
        v[c] = h;
        v[c + 1] = 2 * h / 3;
        v[c + 2] = h / 3;
    }
    return v;
}

struct Found
{
    MathResult code = 0;
    std::vector<SPeak> peaks;
    bool nullArray = false;
};

Found Search(const std::vector<double>& v, int maxima, int window, int maxPeaks, double level = kUnboundedValue,
             double minHeight = 0, int smoothWidth = 0, int startMode = 0)
{
    SPeak* peaks = nullptr;
    int count = -1;
    Found found;
    found.code = FindPeaks(static_cast<unsigned>(v.size()), v.data(), maxima, window, &peaks, &count, maxPeaks,
                           level, minHeight, smoothWidth, 0.0, startMode);
    std::unique_ptr<SPeak[]> holder(peaks);
    found.nullArray = peaks == nullptr;
    for (int i = 0; i < count; ++i)
        found.peaks.push_back(peaks[i]);
    return found;
}

std::vector<int> PeakIndexes(const Found& found)
{
    std::vector<int> indexes;
    for (const SPeak& p : found.peaks)
        indexes.push_back(p.peak);
    return indexes;
}

TEST(FindPeaks, ArgumentCodes)
{
    const std::vector<double> v = FiveBumps();
    SPeak* peaks = nullptr;
    int count = 0;
    struct Case {
        const char* name;
        unsigned n;
        const double* values;
        int window, maxPeaks;
        MathResult code;
    } cases[] = {
        {"null samples", 52, nullptr, 3, -1, 0x87250001u},
        {"no samples", 0, v.data(), 3, -1, 0x87250002u},
        {"window of two", 52, v.data(), 2, -1, 0x8725000du},
        {"no peaks wanted", 52, v.data(), 3, 0, 0x8725000eu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindPeaks(c.n, c.values, 1, c.window, &peaks, &count, c.maxPeaks, kUnboundedValue, 0, 0, 0, 0),
                  c.code)
            << c.name;
        EXPECT_EQ(peaks, nullptr) << c.name;
    }
}

TEST(FindPeaks, RankingLevelAndHeight)
{
    const std::vector<double> v = FiveBumps();
    struct Case {
        const char* name;
        int maxPeaks;
        double level, minHeight;
        std::vector<int> indexes;
    } cases[] = {
        {"all, highest first", -1, kUnboundedValue, 0, {15, 35, 5, 45, 25}},
        {"two highest", 2, kUnboundedValue, 0, {15, 35}},
        {"more than found", 9, kUnboundedValue, 0, {15, 35, 5, 45, 25}},
        {"above level 6", -1, 6, 0, {15, 35}},
        {"at least 6 high", -1, kUnboundedValue, 6, {15, 35}},
        {"higher than all", -1, kUnboundedValue, 10, {}},
    };
    for (const Case& c : cases) {
        const Found found = Search(v, 1, 3, c.maxPeaks, c.level, c.minHeight);
        EXPECT_EQ(found.code, 0u) << c.name;
        EXPECT_EQ(PeakIndexes(found), c.indexes) << c.name;
        EXPECT_EQ(found.nullArray, c.indexes.empty()) << c.name;
    }

    const Found all = Search(v, 1, 3, -1);
    ASSERT_EQ(all.peaks.size(), 5u);
    EXPECT_EQ(all.peaks[0].value, 9.0);
    // The rise begins at the first rising window; the peak ends where the
    // next rise takes over, the last one at the end of the series.
    EXPECT_EQ(all.peaks[0].start, 11);
    EXPECT_EQ(all.peaks[0].end, 20);
    EXPECT_EQ(all.peaks[3].peak, 45);
    EXPECT_EQ(all.peaks[3].end, 51);

    // A peak dropped by the level still ends its rise: the next peak starts at
    // the first rising window after the dropped one.
    const Found above = Search(v, 1, 3, -1, 3.5);
    ASSERT_EQ(PeakIndexes(above), (std::vector<int>{15, 35, 5, 45}));
    EXPECT_EQ(above.peaks[1].start, 31);
}

TEST(FindPeaks, TroughsAreNotRefined)
{
    const Found found = Search(FiveBumps(-1.0), 0, 3, 2);
    ASSERT_EQ(found.code, 0u);
    ASSERT_EQ(PeakIndexes(found), (std::vector<int>{15, 35}));
    EXPECT_EQ(found.peaks[0].value, -9.0);
    EXPECT_EQ(found.peaks[0].start, 11);
    EXPECT_EQ(found.peaks[0].end, 20);
    // A trough must lie below the level.
    EXPECT_EQ(PeakIndexes(Search(FiveBumps(-1.0), 0, 3, -1, -6)), (std::vector<int>{15, 35}));
}

TEST(FindPeaks, NoPeakInMonotoneSeries)
{
    std::vector<double> rising(20);
    for (int i = 0; i < 20; ++i)
        rising[i] = i * 0.5;
    const Found found = Search(rising, 1, 3, -1);
    EXPECT_EQ(found.code, 0u);
    EXPECT_TRUE(found.peaks.empty());
    EXPECT_TRUE(found.nullArray);

    // One rise and fall: the only peak ends at the last sample.
    const std::vector<double> once = {0, 1, 2, 3, 2, 1, 0, 0};
    const Found single = Search(once, 1, 3, -1);
    ASSERT_EQ(PeakIndexes(single), (std::vector<int>{3}));
    EXPECT_EQ(single.peaks[0].end, 7);
}

TEST(FindPeaks, SmoothedSearchKeepsTheRawPeak)
{
    std::vector<double> v = FiveBumps();
    v[16] = 8.9;   // a shoulder next to the peak of 9
    const Found found = Search(v, 1, 3, 1, kUnboundedValue, 0, 2);
    ASSERT_EQ(found.code, 0u);
    ASSERT_EQ(found.peaks.size(), 1u);
    EXPECT_EQ(found.peaks[0].value, v[found.peaks[0].peak]);
    EXPECT_EQ(found.peaks[0].value, 9.0);
}

TEST(FindPeaks, StartRefinementFindsTheSharpRise)
{
    // A slow drift, then a sharp rise from index 14 to a peak at 20, a fall
    // back to the drift level by 26 and a flat tail.
    std::vector<double> v;
    for (int i = 0; i < 15; ++i)
        v.push_back(0.05 * i);
    for (int i = 1; i <= 6; ++i)
        v.push_back(0.7 + 1.5 * i);
    for (int i = 1; i <= 6; ++i)
        v.push_back(9.7 - 1.5 * i);
    for (int i = 0; i < 10; ++i)
        v.push_back(0.7);

    const Found firstMode = Search(v, 1, 3, -1, kUnboundedValue, 0, 0, 1);
    ASSERT_EQ(firstMode.peaks.size(), 1u);
    EXPECT_EQ(firstMode.peaks[0].peak, 20);
    EXPECT_EQ(firstMode.peaks[0].start, 14);   // not 0, where the drift began
    EXPECT_LT(firstMode.peaks[0].end, 36);     // not the end of the flat tail
    EXPECT_GE(firstMode.peaks[0].end, 26);

    const Found defaultMode = Search(v, 1, 3, -1);
    ASSERT_EQ(defaultMode.peaks.size(), 1u);
    EXPECT_GT(defaultMode.peaks[0].start, 5);
    EXPECT_LE(defaultMode.peaks[0].start, 14);
}

TEST(PeakHelpers, ExtremesAndWindowTests)
{
    const double v[] = {kUnsetInvalid, 5, 9, 9};
    int index = -1;
    double value = -1;
    ASSERT_EQ(FindExtremeValue(4, v, &index, &value, 1), 0u);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(value, 9.0);
    ASSERT_EQ(FindExtremeValue(4, v, &index, &value, 0), 0u);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(value, 5.0);
    const double invalid[] = {kUnsetInvalid, -kUnsetInvalid};
    value = 42;
    EXPECT_EQ(FindExtremeValue(2, invalid, &index, &value, 1), 0x87250017u);
    EXPECT_EQ(value, 42.0);
    EXPECT_EQ(FindExtremeValue(0, v, &index, &value, 1), 0x87250002u);

    const double w[] = {4, 8, 8, 1};
    EXPECT_EQ(IndexOfMaximum(w, 0, 3), 1u);
    EXPECT_EQ(IndexOfMinimum(w, 0, 3), 3u);
    EXPECT_EQ(IndexOfMaximum(w, 2, 1), 2u);

    double spread = -1;
    const double up[] = {1, 2, 4};
    EXPECT_TRUE(IsRisingWindow(up, 0, 3, 2.5, &spread));
    EXPECT_EQ(spread, 3.0);
    EXPECT_FALSE(IsRisingWindow(up, 0, 3, 3.0, &spread));   // the spread must exceed the rise
    EXPECT_FALSE(IsFallingWindow(up, 0, 3, 0, &spread));

    EXPECT_FALSE(IsRisingTriple(4, w, 0, 0));   // 4, 8, 8 does not rise strictly
    const double triple[] = {1, 2, 3, 0};
    EXPECT_TRUE(IsRisingTriple(4, triple, 0, 2.5));
    EXPECT_FALSE(IsRisingTriple(4, triple, 0, 3));
    EXPECT_FALSE(IsRisingTriple(4, triple, 2, -1));   // runs past the end

    const double plateau[] = {5, 5.1, 4.95, 6, 5};
    EXPECT_EQ(FindPlateauEnd(5, plateau, 0, 0.2), 2);
    EXPECT_EQ(FindPlateauEnd(3, plateau, 0, 0.2), 2);
    EXPECT_EQ(FindPlateauEnd(3, plateau, 3, 0.2), 2);

    const SPeak peaks[] = {{0, 0, 0, 4}, {0, 0, 0, kUnsetInvalid}, {0, 0, 0, 8}};
    double mean = 0, largest = 0;
    ASSERT_EQ(GetPeakStatistics(3, peaks, &mean, &largest), 0u);
    EXPECT_EQ(mean, 6.0);
    EXPECT_EQ(largest, 8.0);
    EXPECT_EQ(GetPeakStatistics(1, peaks + 1, &mean, &largest), 0x8725000bu);
    EXPECT_EQ(mean, 1.7976931348623157e308);
}

TEST(FindRiseOnset, SteepestKneeAndFirstWindow)
{
    // Flat, then a ramp of slope 2 from 20, then a ramp of slope 6 from 40.
    std::vector<double> r(60, 1.0);
    for (int i = 20; i < 60; ++i)
        r[i] = 1.0 + 2 * (i - 19);
    for (int i = 40; i < 60; ++i)
        r[i] = r[39] + 6 * (i - 39);
    // Only the sharper knee lies above the mean of the second-derivative peaks.
    for (int mode = 0; mode < 4; ++mode) {
        int index = -5;
        EXPECT_EQ(FindRiseOnset(60, r.data(), 1, &index, mode, 0), 0u);
        EXPECT_EQ(index, 39) << mode;
    }
    int index = -5;
    EXPECT_EQ(FindRiseOnset(60, r.data(), 2, &index, 0, 0), 0u);
    EXPECT_EQ(index, -1);

    // A series rising from its first samples counts index 0 as the first rise.
    std::vector<double> early(r);
    for (int i = 0; i < 20; ++i)
        early[i] = 1.0 - 2.0 * (19 - i);
    index = -5;
    EXPECT_EQ(FindRiseOnset(60, early.data(), 1, &index, 0, 1), 0u);
    EXPECT_EQ(index, 0);

    EXPECT_EQ(FindRiseOnset(60, r.data(), 0, &index, 0, 0), 0x8720000bu);
    EXPECT_EQ(FindRiseOnset(0, r.data(), 1, &index, 0, 0), 0x87200002u);
    EXPECT_EQ(FindRiseOnset(60, nullptr, 1, &index, 0, 0), 0x87200001u);
    EXPECT_EQ(index, -1);
}

}  // namespace

}  // namespace peak_search_test
