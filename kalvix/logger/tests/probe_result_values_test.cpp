// The value store under a trace: growth, bounded access, inserts and
// removals at the ends, the tests that tell readings from markers, and the
// range of the readings it keeps until its values change.
#include "kalvix/logger/measurements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace probe_result_values_test {

namespace {

std::vector<double> All(const CMeasurements& m)
{
    std::vector<double> out;
    for (int i = 0; i < m.GetCount(); ++i)
        out.push_back(m.GetValue(i));
    return out;
}

// A change of a store of three values or more.
struct Change {
    std::string name;
    std::function<void(CMeasurements&)> apply;
};

// Every change of the values through a member function, and a write
// through the pointer after Unshare.
std::vector<Change> MemberChanges()
{
    static const double extra[] = {700, -800};
    return {
        {"SetValue", [](CMeasurements& m) { m.SetValue(1, 900); }},
        {"SetCount", [](CMeasurements& m) { m.SetCount(2); }},
        {"SetSizeForOverwrite", [](CMeasurements& m) {
             m.SetSizeForOverwrite(5);
             m.GetValuePointer(0)[3] = 600.0;
             m.GetValuePointer(0)[4] = -600.0;
         }},
        {"AddValue", [](CMeasurements& m) { m.AddValue(400.0); }},
        {"AddValues", [](CMeasurements& m) { m.AddValues(extra, 2); }},
        {"InsertAt", [](CMeasurements& m) { m.InsertAt(1, extra, 2); }},
        {"RemoveRange", [](CMeasurements& m) { m.RemoveRange(0, 1); }},
        {"RemoveAll", [](CMeasurements& m) { m.RemoveAll(); }},
        {"SetAll", [](CMeasurements& m) { m.SetAll(5.0); }},
        {"AddOffset", [](CMeasurements& m) { m.AddOffset(-50.0); }},
        {"KelvinToCelsius", [](CMeasurements& m) { m.KelvinToCelsius(); }},
        {"SetValues", [](CMeasurements& m) { m.SetValues(1, extra, 2); }},
        {"AddOffsetAt", [](CMeasurements& m) { m.AddOffsetAt(0, 1000.0); }},
        {"Scale", [](CMeasurements& m) { m.Scale(3.0); }},
        {"ClearValue", [](CMeasurements& m) { m.ClearValue(2); }},
        {"Assign", [](CMeasurements& m) { m.Assign(extra, 2); }},
        {"Unshare then write", [](CMeasurements& m) {
             m.Unshare();
             *m.GetValuePointer(0) = 1e6;
         }},
    };
}

// The lowest and highest reading, value by value.
struct Range
{
    bool any = false;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
};

Range RangeByHand(const CMeasurements& m)
{
    Range r;
    for (double v : All(m)) {
        if (!(v < kMeasurementNoReading))
            continue;
        r.any = true;
        r.lowest = std::min(r.lowest, v);
        r.highest = std::max(r.highest, v);
    }
    return r;
}

void ExpectRangeOf(const CMeasurements& m)
{
    const Range expected = RangeByHand(m);
    double lowest = 0.0;
    double highest = 0.0;
    EXPECT_EQ(m.GetReadingsRange(lowest, highest), expected.any);
    if (expected.any) {
        EXPECT_EQ(lowest, expected.lowest);
        EXPECT_EQ(highest, expected.highest);
    }
    EXPECT_TRUE(m.IsReadingsRangeKept());
}

// The blocks of the values, value by value.
std::vector<CMeasurements::SReadingBlock> BlocksByHand(const CMeasurements& m)
{
    std::vector<CMeasurements::SReadingBlock> blocks;
    const std::vector<double> values = All(m);
    for (std::size_t from = 0; from < values.size(); from += CMeasurements::kReadingBlock) {
        CMeasurements::SReadingBlock block{std::numeric_limits<double>::infinity(),
                                           -std::numeric_limits<double>::infinity(), true};
        const std::size_t to = std::min(values.size(), from + CMeasurements::kReadingBlock);
        for (std::size_t i = from; i < to; ++i) {
            if (!(values[i] < kMeasurementNoReading)) {
                block.readingsOnly = false;
                continue;
            }
            block.lowest = std::min(block.lowest, values[i]);
            block.highest = std::max(block.highest, values[i]);
        }
        blocks.push_back(block);
    }
    return blocks;
}

void ExpectBlocksOf(const CMeasurements& m)
{
    const std::vector<CMeasurements::SReadingBlock> expected = BlocksByHand(m);
    ASSERT_EQ(m.GetReadingBlockCount(), static_cast<int>(expected.size()));
    const CMeasurements::SReadingBlock* blocks = m.GetReadingBlocks();
    EXPECT_TRUE(m.AreReadingBlocksKept());
    for (std::size_t b = 0; b < expected.size(); ++b) {
        SCOPED_TRACE("block " + std::to_string(b));
        EXPECT_EQ(blocks[b].lowest, expected[b].lowest);
        EXPECT_EQ(blocks[b].highest, expected[b].highest);
        EXPECT_EQ(blocks[b].readingsOnly, expected[b].readingsOnly);
        // Of -0 and 0, 0.
        EXPECT_FALSE(blocks[b].lowest == 0.0 && std::signbit(blocks[b].lowest));
        EXPECT_FALSE(blocks[b].highest == 0.0 && std::signbit(blocks[b].highest));
    }
}

// What a store keeps about its values, asked for the blocks first: the
// blocks and the range of its values as they are.
void ExpectKeptOf(const CMeasurements& m)
{
    ExpectBlocksOf(m);
    ExpectRangeOf(m);
}

}  // namespace

TEST(ProbeResultValues, AccessOutsideTheArrayIsHarmless)
{
    CMeasurements m;
    const double v[] = {1, 2, 3};
    m.AddValues(v, 3);
    EXPECT_EQ(m.GetValue(3), 0.0);
    EXPECT_EQ(m.GetValue(-1), 0.0);
    EXPECT_EQ(m.GetValuePointer(3), nullptr);
    m.SetValue(3, 9);
    m.SetValue(-1, 9);
    m.AddOffsetAt(7, 1);
    EXPECT_FALSE(m.ClearValue(5));
    EXPECT_FALSE(m.HasValue(3));
    EXPECT_FALSE(m.IsNoValue(-1));
    EXPECT_EQ(All(m), (std::vector<double>{1, 2, 3}));
    m.InsertAt(3, v, 3);  // at the end: ignored
    EXPECT_EQ(m.GetCount(), 3);
    m.InsertAt(1, v, 2);
    EXPECT_EQ(All(m), (std::vector<double>{1, 1, 2, 2, 3}));
    m.RemoveRange(3, 99);  // the end is clipped
    EXPECT_EQ(All(m), (std::vector<double>{1, 1, 2}));
    m.RemoveRange(2, 1);
    EXPECT_EQ(m.GetCount(), 3);
    m.SetCount(5);
    EXPECT_EQ(All(m), (std::vector<double>{1, 1, 2, 0, 0}));
    m.SetCount(-4);
    EXPECT_EQ(m.GetCount(), 0);
}

TEST(ProbeResultValues, RemoveRangeClipsTheEndAndIgnoresAStartPastIt)
{
    struct Case {
        int first, last;
        std::vector<double> left;
    };
    const std::vector<Case> cases = {
        {2, 100, {0, 1}},
        {10, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, 7, {8, 9}},
        {9, 9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        CMeasurements m;
        for (int i = 0; i < 10; ++i)
            m.AddValue(i);
        m.RemoveRange(c.first, c.last);
        EXPECT_EQ(All(m), c.left);
    }
}

TEST(ProbeResultValues, SetValuesGrowsFromAStartInsideTheStore)
{
    const double v[] = {7, 8, 9};
    CMeasurements m;
    m.SetValues(0, v, 3);  // empty: nothing to start from
    EXPECT_EQ(m.GetCount(), 0);
    m.SetCount(2);
    m.SetValues(1, v, 3);
    EXPECT_EQ(All(m), (std::vector<double>{0, 7, 8, 9}));
    m.SetValues(4, v, 1);  // at the end
    m.SetValues(0, nullptr, 1);
    EXPECT_EQ(All(m), (std::vector<double>{0, 7, 8, 9}));
    m.Assign(v, 2);
    EXPECT_EQ(All(m), (std::vector<double>{7, 8}));
}

TEST(ProbeResultValues, ReadingsAndMarkers)
{
    const double noReading = 8999999999999990.0;
    const double alternate = 8999999999999994.0;
    EXPECT_EQ(kMeasurementNoReading, noReading);
    EXPECT_EQ(kMeasurementNoValueAtTime, alternate);
    CMeasurements m;
    const double v[] = {10, noReading, 8999999999999993.0, alternate, -5};
    m.Assign(v, 5);
    EXPECT_EQ(m.CountValues(), 2);
    EXPECT_TRUE(m.HasAnyValue());
    EXPECT_TRUE(m.HasValue(0));
    EXPECT_FALSE(m.HasValue(2));
    EXPECT_TRUE(m.IsNoValueMarker(1));
    EXPECT_FALSE(m.IsNoValueMarker(2));
    EXPECT_FALSE(m.IsNoValueMarker(3));  // the other marker
    EXPECT_TRUE(m.IsNoValue(3));
    EXPECT_TRUE(m.IsNoValue(2));
    EXPECT_FALSE(m.IsNoValue(0));
    EXPECT_TRUE(m.IsAlternateMarker(3));
    EXPECT_FALSE(m.IsAlternateMarker(1));
    EXPECT_EQ(IsValidMeasurement(8999999999999989.0), 1);
    EXPECT_EQ(IsValidMeasurement(noReading), 0);
    EXPECT_EQ(IsNoMeasurement(noReading), 1);
    EXPECT_EQ(IsNoMeasurement(-1e300), 0);
    EXPECT_TRUE(m.ClearValue(0));
    EXPECT_TRUE(m.IsNoValueMarker(0));

    // Growth keeps every value.
    CMeasurements big;
    for (int i = 0; i < 5000; ++i)
        big.AddValue(static_cast<double>(i));
    EXPECT_EQ(big.GetCount(), 5000);
    EXPECT_EQ(big.GetValue(4999), 4999.0);
    EXPECT_EQ(*big.GetValuePointer(1024), 1024.0);
}

// Changes of the readings leave markers exactly as they were; the
// whole-store and single-value writes do not look at what they overwrite.
TEST(ProbeResultValues, ReadingChangesLeaveMarkersAlone)
{
    const double noReading = 8999999999999990.0;
    const double alternate = 8999999999999994.0;
    const double v[] = {373.15, noReading, alternate};
    struct Case {
        std::string name;
        std::function<void(CMeasurements&)> apply;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"KelvinToCelsius", [](CMeasurements& m) { m.KelvinToCelsius(); }, {373.15 - 273.15, noReading, alternate}},
        {"Scale", [](CMeasurements& m) { m.Scale(2); }, {746.3, noReading, alternate}},
        {"AddOffset", [](CMeasurements& m) { m.AddOffset(1.5); }, {374.65, noReading, alternate}},
        {"AddOffsetAt", [](CMeasurements& m) { m.AddOffsetAt(1, 10.0); }, {373.15, noReading + 10.0, alternate}},
        {"SetAll", [](CMeasurements& m) { m.SetAll(4.0); }, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMeasurements m;
        m.Assign(v, 3);
        c.apply(m);
        const std::vector<double> got = All(m);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_NEAR(got[0], c.expected[0], 1e-9);
        EXPECT_EQ(got[1], c.expected[1]);
        EXPECT_EQ(got[2], c.expected[2]);
    }
}

// Copies made while sharing hold the source's values without a copy of
// their own; whichever side then changes its values through a member takes
// its own first, so the other keeps what it had.
TEST(ProbeResultValues, SharedValuesStayWithTheSideThatDidNotChange)
{
    const double start[] = {1, 2, 3};
    for (const Change& change : MemberChanges()) {
        for (const bool changeCopy : {true, false}) {
            SCOPED_TRACE(change.name + (changeCopy ? " on the copy" : " on the source"));
            CMeasurements source;
            source.AddValues(start, 3);
            std::unique_ptr<CMeasurements> copy;
            {
                CMeasurements::CSharingCopies sharing;
                copy = std::make_unique<CMeasurements>(source);
            }
            EXPECT_TRUE(source.IsShared());
            EXPECT_EQ(copy->GetValuePointer(0), source.GetValuePointer(0));
            CMeasurements& changed = changeCopy ? *copy : source;
            const CMeasurements& kept = changeCopy ? source : *copy;
            change.apply(changed);
            EXPECT_EQ(All(kept), (std::vector<double>{1, 2, 3}));
            EXPECT_FALSE(kept.IsShared());
            EXPECT_FALSE(changed.IsShared());
        }
    }
    // Without the scope a copy has values of its own from the start, and the
    // scope ends with its block.
    CMeasurements source;
    source.AddValues(start, 3);
    { CMeasurements::CSharingCopies sharing; }
    CMeasurements own(source);
    EXPECT_FALSE(source.IsShared());
    EXPECT_NE(own.GetValuePointer(0), source.GetValuePointer(0));
    CMeasurements shared;
    shared.ShareFrom(source);
    EXPECT_TRUE(shared.IsShared());
    shared = own;  // an assignment outside the scope copies
    EXPECT_FALSE(source.IsShared());
    EXPECT_EQ(All(shared), (std::vector<double>{1, 2, 3}));
}

// The range leaves out every marker and a NaN; a store without readings
// has none.
TEST(ProbeResultValues, ReadingsRangeTakesReadingsOnly)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        bool any;
        double lowest;
        double highest;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"empty", {}, false, 0, 0},
        {"markers only", {kMeasurementNoReading, kUnsetGap, kUnsetBadProbe}, false, 0, 0},
        {"readings among markers", {kUnsetGap, 5.0, -3.0, kMeasurementNoReading, 7.0, kUnsetEventMark}, true, -3.0, 7.0},
        {"a NaN is no reading", {std::nan(""), 2.0, std::nan(""), 1.0}, true, 1.0, 2.0},
        {"minus infinity is one", {-infinity, 4.0}, true, -infinity, 4.0},
        {"just below the markers", {kMeasurementNoReading - 2.0, 0.5}, true, 0.5, kMeasurementNoReading - 2.0},
        {"a single reading", {kUnsetGap, 42.0}, true, 42.0, 42.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMeasurements m;
        m.AddValues(c.values.data(), static_cast<int>(c.values.size()));
        EXPECT_FALSE(m.IsReadingsRangeKept());
        double lowest = 0.0;
        double highest = 0.0;
        ASSERT_EQ(m.GetReadingsRange(lowest, highest), c.any);
        EXPECT_TRUE(m.IsReadingsRangeKept());
        if (c.any) {
            EXPECT_EQ(lowest, c.lowest);
            EXPECT_EQ(highest, c.highest);
        } else {
            EXPECT_GT(lowest, highest);
        }
    }
    // Of -0 and 0 the range gives 0, however a pass met them.
    for (const std::vector<double>& zeros : {std::vector<double>{-0.0, 0.0}, std::vector<double>{0.0, -0.0}}) {
        CMeasurements m;
        m.AddValues(zeros.data(), 2);
        double lowest = 1.0;
        double highest = 1.0;
        ASSERT_TRUE(m.GetReadingsRange(lowest, highest));
        EXPECT_FALSE(std::signbit(lowest));
        EXPECT_FALSE(std::signbit(highest));
        m.KeepReadingsRange(-0.0, -0.0);
        ASSERT_TRUE(m.GetReadingsRange(lowest, highest));
        EXPECT_FALSE(std::signbit(lowest));
    }
}

// Each block of values keeps the extremes of its readings and whether all
// of them are readings, from the read that searches for a failed reading:
// markers, a NaN, infinities, zeros of both signs, a block without a
// reading, a last short block. A search that stops at a failure keeps no
// blocks; asked for them, the store reads every block.
TEST(ProbeResultValues, ReadingBlocksKeepEachBlocksReadings)
{
    constexpr int kBlock = CMeasurements::kReadingBlock;
    const double infinity = std::numeric_limits<double>::infinity();
    // A wavy trace of count values, some set to others.
    const auto trace = [](int count, std::initializer_list<std::pair<int, double>> at) {
        std::vector<double> values(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            values[static_cast<std::size_t>(i)] = 150.0 + 100.0 * std::sin(i * 0.01);
        for (const auto& [index, value] : at)
            values[static_cast<std::size_t>(index)] = value;
        return values;
    };
    const auto markers = [&](int count, int from, int to, double marker) {
        std::vector<double> values = trace(count, {});
        std::fill(values.begin() + from, values.begin() + to, marker);
        return values;
    };
    const struct
    {
        const char* name;
        std::vector<double> values;
        int failedAt;   // -1: no failure
    } cases[] = {
        {"one value", {42.0}, -1},
        {"one block exactly", trace(kBlock, {}), -1},
        {"a last short block", trace(2 * kBlock + 37, {}), -1},
        {"a gap marker mid-block", trace(2 * kBlock + 37, {{kBlock + 100, kUnsetGap}}), -1},
        {"a NaN in the last block", trace(2 * kBlock + 37, {{2 * kBlock + 5, std::nan("")}}), -1},
        {"a block of markers only", markers(3 * kBlock, kBlock, 2 * kBlock, kMeasurementNoReading), -1},
        {"padded in front beyond a block", markers(3 * kBlock, 0, kBlock + 20, kUnsetBadProbe), -1},
        {"zeros of both signs", trace(kBlock + 3, {{3, -0.0}, {4, 0.0}, {kBlock + 1, 0.0}, {kBlock + 2, -0.0}}), -1},
        {"minus infinity", trace(kBlock + 3, {{9, -infinity}}), -1},
        {"plus infinity, no reading, beside minus infinity", trace(kBlock + 3, {{9, -infinity}, {300, infinity}}), -1},
        {"just below the top of the range", trace(2 * kBlock, {{600, kMeasurementRangeTop - 1e-3}}), -1},
        {"over range mid-block", trace(3 * kBlock, {{kBlock + 200, kMeasurementRangeTop}}), kBlock + 200},
        {"over range in the last short block", trace(2 * kBlock + 9, {{2 * kBlock + 8, kMeasurementRangeTop}}),
         2 * kBlock + 8},
        {"a broken connection after readings", trace(2 * kBlock, {{kBlock - 1, kUnsetBrokenConnection}}), kBlock - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMeasurements m;
        m.AddValues(c.values.data(), static_cast<int>(c.values.size()));
        EXPECT_FALSE(m.AreReadingBlocksKept());
        EXPECT_EQ(m.FindFirstFailedReading(), c.failedAt);
        EXPECT_EQ(m.AreReadingBlocksKept(), c.failedAt < 0);
        EXPECT_EQ(m.IsReadingsRangeKept(), c.failedAt < 0);
        ExpectKeptOf(m);
        EXPECT_EQ(m.FindFirstFailedReading(), c.failedAt);
    }
    // Blocks asked for first answer the search too.
    CMeasurements failed;
    const std::vector<double> values = trace(2 * kBlock, {{kBlock + 1, kMeasurementRangeTop}});
    failed.AddValues(values.data(), static_cast<int>(values.size()));
    ExpectBlocksOf(failed);
    EXPECT_TRUE(failed.IsFirstFailedReadingKept());
    EXPECT_EQ(failed.FindFirstFailedReading(), kBlock + 1);
    // A value's index from its address.
    EXPECT_EQ(failed.IndexOf(failed.GetValuePointer(kBlock + 3)), kBlock + 3);
    EXPECT_EQ(failed.IndexOf(values.data()), -1);
}

// Searches that pass over the blocks holding nothing they look for find
// what a plain walk finds, forwards, backwards and counting, from and to
// any place in a block; the values at and above a level here.
TEST(ProbeResultValues, SearchesPassingOverBlocksFindWhatAWalkFinds)
{
    constexpr int kBlock = CMeasurements::kReadingBlock;
    // Steps of 100 a block, a wave within each: the blocks below a level
    // hold none at or above it.
    std::vector<double> values(static_cast<std::size_t>(3 * kBlock + 200));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 100.0 * static_cast<double>(i / kBlock) + 40.0 * std::sin(static_cast<double>(i) * 0.05);
    values[kBlock + 7] = kMeasurementNoReading;
    CMeasurements m;
    m.AddValues(values.data(), static_cast<int>(values.size()));
    const auto meets = [&](long long i, double level) { return values[static_cast<std::size_t>(i)] >= level; };
    const long long count = static_cast<long long>(values.size());
    for (const double level : {-100.0, 30.0, 150.0, 250.0, 1e20})
        for (const long long from : {0LL, 5LL, kBlock - 1LL, kBlock + 0LL, 2LL * kBlock + 300})
            for (const long long to : {from, from + 1, kBlock + 0LL, 2LL * kBlock + 1, count}) {
                if (to < from)
                    continue;
                SCOPED_TRACE(testing::Message() << "level " << level << ", " << from << ".." << to);
                long long first = to;
                long long last = from - 1;
                long long total = 0;
                for (long long i = from; i < to; ++i) {
                    if (!meets(i, level))
                        continue;
                    first = std::min(first, i);
                    last = i;
                    ++total;
                }
                std::vector<long long> read;
                const auto none = [&](const CMeasurements::SReadingBlock& b) {
                    return b.readingsOnly && b.highest < level;
                };
                EXPECT_EQ(m.FindPassingBlocks(from, to, none, [&](long long f, long long e) {
                    read.push_back(f);
                    while (f < e && !meets(f, level))
                        ++f;
                    return f;
                }), first);
                EXPECT_EQ(m.FindLastPassingBlocks(from, to, none, [&](long long f, long long e) {
                    while (e > f && !meets(e - 1, level))
                        --e;
                    return e - 1;
                }), last);
                EXPECT_EQ(m.CountPassingBlocks(from, to, [&](const CMeasurements::SReadingBlock& b) {
                    return none(b) ? 0 : b.readingsOnly && b.lowest >= level ? 1 : -1;
                }, [&](long long f, long long e) {
                    long long n = 0;
                    for (; f < e; ++f)
                        n += meets(f, level) ? 1 : 0;
                    return n;
                }), total);
                // Blocks of readings wholly below the level are not read.
                for (const long long f : read) {
                    const auto start = values.begin() + f / kBlock * kBlock;
                    const auto end = values.begin() + std::min<long long>(count, (f / kBlock + 1) * kBlock);
                    const auto found = [&](double v) { return v >= level || !(v < kMeasurementNoReading); };
                    EXPECT_TRUE(std::any_of(start, end, found)) << "read at " << f;
                }
            }
}

// Every change of the values, through a member, the pointer to write
// through or a writer's note, drops the kept range and blocks: the next
// answer is the one of the values as they are, never the one from before.
TEST(ProbeResultValues, EveryChangeDropsTheKeptRangeAndBlocks)
{
    std::vector<Change> changes = MemberChanges();
    changes.insert(changes.end(), {
        {"write through the pointer", [](CMeasurements& m) { *m.GetValuePointer(2) = -5.0; }},
        {"a pointer written, then noted", [](CMeasurements& m) {
             auto* values = const_cast<double*>(std::as_const(m).GetValuePointer(0));
             values[1] = -1e6;
             m.NoteValuesWritten();
         }},
        {"Swap", [](CMeasurements& m) {
             CMeasurements other;
             other.AddValue(-77.0);
             other.AddValue(88.0);
             m.Swap(other);
         }},
        {"ShareFrom", [](CMeasurements& m) {
             CMeasurements other;
             other.AddValue(-66.0);
             m.ShareFrom(other);
         }},
        {"assigned", [](CMeasurements& m) {
             CMeasurements other;
             other.AddValue(55.0);
             m = other;
         }},
    });
    const double start[] = {10, 20, 30, kMeasurementNoReading};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        CMeasurements m;
        m.AddValues(start, 4);
        double lowest = 0.0;
        double highest = 0.0;
        ASSERT_TRUE(m.GetReadingsRange(lowest, highest));
        ASSERT_EQ(lowest, 10.0);
        ASSERT_EQ(highest, 30.0);
        change.apply(m);
        EXPECT_FALSE(m.AreReadingBlocksKept());
        ExpectKeptOf(m);
    }
}

// A copy holds the same values, so it keeps what its source kept, shared
// or not; whichever side then changes its values answers for its own, and
// the other keeps its answer.
TEST(ProbeResultValues, CopiesKeepTheRangeAndBlocksUntilEitherSideChanges)
{
    const double start[] = {1, 2, 3};
    for (const bool sharing : {true, false}) {
        for (const bool changeCopy : {true, false}) {
            SCOPED_TRACE(std::string(sharing ? "shared" : "own") + (changeCopy ? ", copy changed" : ", source changed"));
            CMeasurements source;
            source.AddValues(start, 3);
            double lowest = 0.0;
            double highest = 0.0;
            source.GetReadingsRange(lowest, highest);
            std::unique_ptr<CMeasurements> copy;
            if (sharing) {
                CMeasurements::CSharingCopies scope;
                copy = std::make_unique<CMeasurements>(source);
            } else {
                copy = std::make_unique<CMeasurements>(source);
            }
            EXPECT_TRUE(copy->IsReadingsRangeKept());
            EXPECT_TRUE(copy->AreReadingBlocksKept());
            CMeasurements& changed = changeCopy ? *copy : source;
            const CMeasurements& kept = changeCopy ? source : *copy;
            changed.SetValue(0, -9.0);
            EXPECT_FALSE(changed.IsReadingsRangeKept());
            EXPECT_FALSE(changed.AreReadingBlocksKept());
            EXPECT_TRUE(kept.IsReadingsRangeKept());
            EXPECT_TRUE(kept.AreReadingBlocksKept());
            ExpectKeptOf(changed);
            ExpectKeptOf(kept);
            kept.GetReadingsRange(lowest, highest);
            EXPECT_EQ(lowest, 1.0);
        }
    }
}

// Threads asking side by side, some finding the range, some the blocks and
// some keeping what a pass of their own found, all get the one answer.
TEST(ProbeResultValues, ThreadsSideBySideShareOneRange)
{
    std::vector<double> values(100000);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::sin(static_cast<double>(i) * 0.001) * 100.0;
    values[777] = kUnsetGap;
    CMeasurements m;
    m.AddValues(values.data(), static_cast<int>(values.size()));
    const Range expected = RangeByHand(m);
    for (int round = 0; round < 3; ++round) {
        m.NoteValuesWritten();
        std::vector<Range> seen(8);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < seen.size(); ++t) {
            threads.emplace_back([&, t] {
                if (t % 2 == 1)
                    m.KeepReadingsRange(expected.lowest, expected.highest);
                if (t % 4 == 2) {
                    // The blocks' extremes make the range.
                    const CMeasurements::SReadingBlock* blocks = m.GetReadingBlocks();
                    for (int b = 0; b < m.GetReadingBlockCount(); ++b) {
                        seen[t].lowest = std::min(seen[t].lowest, blocks[b].lowest);
                        seen[t].highest = std::max(seen[t].highest, blocks[b].highest);
                    }
                    seen[t].any = seen[t].lowest <= seen[t].highest;
                    return;
                }
                seen[t].any = m.GetReadingsRange(seen[t].lowest, seen[t].highest);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (const Range& r : seen) {
            EXPECT_TRUE(r.any);
            EXPECT_EQ(r.lowest, expected.lowest);
            EXPECT_EQ(r.highest, expected.highest);
        }
        ExpectBlocksOf(m);
    }
}

}  // namespace probe_result_values_test
