/*
 * Pins the behaviour of a zoom, a window with a start and end time in milliseconds and a low and
 * high value. The tests build windows from plain numbers, query or combine them, and compare the
 * resulting bounds. The empty zoom recurs throughout: its reversed extreme bounds make it invalid,
 * unequal even to another empty one, ignored by an intersection and the natural start of a union.
 * The last tests fix the stored byte layout and read zooms back, by value and as shared pointers.
 */
#include "kalvix/model/probes/zoom.h"

#include "kalvix/testing/model_b_fixture.h"

#include "platform/afx/collections.h"

#include <cstring>
#include <gtest/gtest.h>

namespace zoom_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

namespace {

CZoom Z(long long start, long long end, double low, double high)
{
    return CZoom(CMilliseconds(start), CMilliseconds(end), low, high);
}

void ExpectZoom(const CZoom& z, long long start, long long end, double low, double high)
{
    EXPECT_EQ(z.GetStartTime().GetMilliseconds(), start);
    EXPECT_EQ(z.GetEndTime().GetMilliseconds(), end);
    EXPECT_DOUBLE_EQ(z.GetLowValue(), low);
    EXPECT_DOUBLE_EQ(z.GetHighValue(), high);
}

// Lets doubles be compared by representation, which also tells -0.0 from 0.0; memcpy reads the
// bytes without breaking the aliasing rules.
std::uint64_t Bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}

}  // namespace

TEST(Zoom, DefaultZoomIsAValidPointAtTheOrigin)
{
    CZoom z;
    ExpectZoom(z, 0, 0, 0.0, 0.0);
    EXPECT_EQ(z.GetDuration().GetMilliseconds(), 0);
    EXPECT_EQ(z.GetValueSpan(), 0.0);
    EXPECT_TRUE(IsZoomValid(&z));
    // No zoom at all counts as valid, so a caller that needs one must test for null itself.
    EXPECT_TRUE(IsZoomValid(nullptr));

    const CZoom w = Z(1000, 61000, 20.0, 250.0);
    EXPECT_EQ(w.GetDuration().GetMilliseconds(), 60000);
    EXPECT_DOUBLE_EQ(w.GetValueSpan(), 230.0);
}

TEST(Zoom, ValidityRejectsMarkers)
{
    const CZoom empty = CZoom::Empty();
    ExpectZoom(empty, 2147483647LL, -2147483648LL, 8.9999999999999e15, -8.9999999999999e15);
    EXPECT_FALSE(IsZoomValid(&empty));

    struct Case {
        CZoom zoom;
        bool valid;
    } cases[] = {
        {Z(0, 10, 8.9999999999999e15, 100), false},
        {Z(0, 10, 0, -9e15), false},
        {Z(-2147483648LL, 10, 0, 100), false},
        {Z(0, -2147483648LL, 0, 100), false},
        {Z(2147483647LL, 10, 0, 100), true},   // only the end marker counts for the start
        {Z(-5000, -10, -40, -20), true},
    };
    // The value test is a range, not a match with the marker: -9e15 lies beyond
    // -8.9999999999999e15 and is refused too. Order is not checked, since a start of 2147483647
    // with an end of 10 passes.
    for (const Case& c : cases)
        EXPECT_EQ(IsZoomValid(&c.zoom), c.valid);
}

TEST(Zoom, EqualityIsWithinToleranceAndNeverForUnsetBounds)
{
    const CZoom a = Z(1000, 5000, 20.0, 300.0);
    struct Case {
        CZoom other;
        bool equal;
    } cases[] = {
        {Z(1000, 5000, 20.0, 300.0), true},
        {Z(1000, 5000, 20.0 + 5e-10, 300.0 - 5e-10), true},
        {Z(1000, 5000, 20.0 + 2e-9, 300.0), false},
        {Z(1001, 5000, 20.0, 300.0), false},
        {Z(1000, 4999, 20.0, 300.0), false},
        {Z(1000, 5000, 20.0, 9e15), false},
    };
    // Values compare within a tolerance that lies between 5e-10 and 2e-9, times to the exact
    // millisecond. The comparison runs both ways round to show that it is symmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(a == c.other, c.equal);
        EXPECT_EQ(c.other == a, c.equal);
    }
    const CZoom e1 = CZoom::Empty(), e2 = CZoom::Empty();
    EXPECT_FALSE(e1 == e2);
    EXPECT_TRUE(e1 != e2);
}

TEST(Zoom, ContainmentUsesClosedBounds)
{
    const CZoom z = Z(10000, 20000, 100.0, 200.0);
    struct Case {
        long long t;
        double x;
        bool time, value;
    } cases[] = {
        {10000, 100.0, true, true},  {20000, 200.0, true, true},  {9999, 99.999, false, false},
        {20001, 200.001, false, false}, {15000, 150.0, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(z.ContainsTime(CMilliseconds(c.t)), c.time) << c.t;
        EXPECT_EQ(z.ContainsValue(c.x), c.value) << c.x;
        EXPECT_EQ(z.ContainsPoint(CMilliseconds(c.t), c.x), c.time && c.value);
    }
    // Ranges that share just one instant overlap: 0 to 10000 touches the window's start, while an
    // end of 9999 misses it by a millisecond.
    EXPECT_TRUE(z.OverlapsTimeRange(CMilliseconds(0), CMilliseconds(10000)));
    EXPECT_TRUE(z.OverlapsTimeRange(CMilliseconds(20000), CMilliseconds(30000)));
    EXPECT_FALSE(z.OverlapsTimeRange(CMilliseconds(0), CMilliseconds(9999)));
    EXPECT_TRUE(z.OverlapsValueRange(0.0, 100.0));
    EXPECT_FALSE(z.OverlapsValueRange(200.5, 300.0));
    EXPECT_TRUE(z.Overlaps(CMilliseconds(0), CMilliseconds(10000), 200.0, 300.0));
    EXPECT_FALSE(z.Overlaps(CMilliseconds(0), CMilliseconds(10000), 201.0, 300.0));
}

TEST(Zoom, IntersectionNarrowsButIgnoresEmptyMarkers)
{
    struct Case {
        const char* name;
        CZoom start, other;
        bool times, values;
        CZoom expected;
    } cases[] = {
        {"overlap", Z(0, 100, 10, 50), Z(40, 200, 20, 80), true, true, Z(40, 100, 20, 50)},
        {"times only", Z(0, 100, 10, 50), Z(40, 60, 20, 30), true, false, Z(40, 60, 10, 50)},
        {"values only", Z(0, 100, 10, 50), Z(40, 60, 20, 30), false, true, Z(0, 100, 20, 30)},
        {"empty other", Z(0, 100, 10, 50), CZoom::Empty(), true, true, Z(0, 100, 10, 50)},
        {"wider other", Z(0, 100, 10, 50), Z(-10, 200, 0, 60), true, true, Z(0, 100, 10, 50)},
        // Windows that do not meet come out reversed and nothing reports it.
        {"disjoint", Z(0, 100, 10, 50), Z(200, 300, 60, 70), true, true, Z(200, 100, 60, 50)},
        // Partly empty: the absent bounds leave their side alone.
        {"half empty", Z(0, 100, 10, 50),
         CZoom(CMilliseconds(30), CMilliseconds(CZoom::kEmptyEnd), CZoom::kEmptyLow, 40), true, true,
         Z(30, 100, 10, 40)},
    };
    // Each enabled axis takes the larger lower bound and the smaller upper one: 0 to 100 with 40
    // to 200 gives 40 to 100. In the half empty row a plain minimum would turn the end into
    // -2147483648; the marker is skipped and 100 stays, while the real start of 30 and high of 40
    // still apply.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CZoom z = c.start;
        z.IntersectWith(&c.other, c.times, c.values);
        ExpectZoom(z, c.expected.GetStartTime().GetMilliseconds(), c.expected.GetEndTime().GetMilliseconds(),
                   c.expected.GetLowValue(), c.expected.GetHighValue());
    }
    CZoom z = Z(0, 100, 10, 50);
    z.IntersectWith(nullptr);
    ExpectZoom(z, 0, 100, 10, 50);
}

TEST(Zoom, UnionWidensFromTheEmptyZoom)
{
    CZoom extent = CZoom::Empty();
    const CZoom a = Z(5000, 9000, 30, 180);
    const CZoom b = Z(1000, 7000, 40, 250);
    // The new start is min(2147483647, 5000) = 5000 and the new end max(-2147483648, 9000) = 9000,
    // so the first window is taken over whole and needs no special case.
    extent.UnionWith(&a);
    ExpectZoom(extent, 5000, 9000, 30, 180);
    extent.UnionWith(&b);
    ExpectZoom(extent, 1000, 9000, 30, 250);
    extent.UnionWith(&extent);
    ExpectZoom(extent, 1000, 9000, 30, 250);

    CZoom timesOnly = a;
    timesOnly.UnionWith(&b, true, false);
    ExpectZoom(timesOnly, 1000, 9000, 30, 180);
    CZoom valuesOnly = a;
    valuesOnly.UnionWith(&b, false, true);
    ExpectZoom(valuesOnly, 5000, 9000, 30, 250);
    valuesOnly.UnionWith(nullptr);
    ExpectZoom(valuesOnly, 5000, 9000, 30, 250);
}

TEST(Zoom, FindIndexAtTimeWithGapsAndClamping)
{
    CArray<CZoom, const CZoom&> zooms;
    zooms.Add(Z(0, 10000, 0, 1));
    zooms.Add(Z(20000, 30000, 0, 1));
    struct Case {
        long long t;
        int plain, clamped;
    } cases[] = {
        {5000, 0, 0},   {15000, 1, 1},  {25000, 1, 1}, {35000, -1, 1},
        {-5000, -1, 0}, {10000, 0, 0},  {20000, 1, 1}, {0, 0, 0},
    };
    // A time in a gap gives the next zoom even without clamping: 15000 gives 1. Clamping matters
    // outside the whole list, where -5000 gives 0 and 35000 the last index instead of -1. End
    // bounds are inclusive, so 10000 still belongs to zoom 0.
    for (const Case& c : cases) {
        EXPECT_EQ(FindZoomIndexAtTime(CMilliseconds(c.t), &zooms, false), c.plain) << c.t;
        EXPECT_EQ(FindZoomIndexAtTime(CMilliseconds(c.t), &zooms, true), c.clamped) << c.t;
    }

    CArray<CZoom, const CZoom&> single;
    single.Add(Z(100, 200, 0, 1));
    EXPECT_EQ(FindZoomIndexAtTime(CMilliseconds(50), &single, true), 0);
    EXPECT_EQ(FindZoomIndexAtTime(CMilliseconds(250), &single, true), 0);
    EXPECT_EQ(FindZoomIndexAtTime(CMilliseconds(250), &single, false), -1);

    CArray<CZoom, const CZoom&> none;
    EXPECT_EQ(FindZoomIndexAtTime(CMilliseconds(0), &none, true), -1);
    // The cast picks the overload: a bare nullptr would fit both the array and the vector version.
    // Clamping has no index to offer here, so the answer stays -1.
    EXPECT_EQ(FindZoomIndexAtTime(CMilliseconds(0), static_cast<const CArray<CZoom, const CZoom&>*>(nullptr), true), -1);

    // The same search over a plain list.
    const std::vector<CZoom> list = {Z(0, 10000, 0, 1), Z(20000, 30000, 0, 1)};
    for (const Case& c : cases)
        EXPECT_EQ(FindZoomIndexAtTime(CMilliseconds(c.t), &list, true), c.clamped) << c.t;
    EXPECT_EQ(FindZoomIndexAtTime(CMilliseconds(0), static_cast<const std::vector<CZoom>*>(nullptr), true), -1);
}

TEST(Zoom, StoredFormIsPinnedAndReadsBackBitForBit)
{
    const double low = -0.1;
    const double high = 1.0 / 3.0;
    CZoom z = Z(-1234567890123LL, 9876543210LL, low, high);
    // Both times need more than 32 bits, and neither -0.1 nor 1/3 is exact in binary, so a
    // narrower integer or a float field would show up.
    const Bytes expected = ArchiveBytes().Class("CZoom", 1).I64(-1234567890123LL).I64(9876543210LL).F64(low).F64(high).bytes;
    EXPECT_EQ(ToBytes(z), expected);

    CZoom back;
    ASSERT_TRUE(FromBytes(expected, back));
    EXPECT_EQ(back.GetStartTime().GetMilliseconds(), -1234567890123LL);
    EXPECT_EQ(back.GetEndTime().GetMilliseconds(), 9876543210LL);
    EXPECT_EQ(Bits(back.GetLowValue()), Bits(low));
    EXPECT_EQ(Bits(back.GetHighValue()), Bits(high));

    // The empty zoom's markers survive a store as they are.
    CZoom empty = CZoom::Empty(), emptyBack;
    ASSERT_TRUE(FromBytes(ToBytes(empty), emptyBack));
    ExpectZoom(emptyBack, CZoom::kEmptyStart, CZoom::kEmptyEnd, CZoom::kEmptyLow, CZoom::kEmptyHigh);
}

TEST(Zoom, ReaderAcceptsAnySchemaAndRefusesDamage)
{
    // The schema number does not select a layout: the same four fields follow it each time.
    for (int schema : {0, 1, 2, 9}) {
        CZoom back;
        ASSERT_TRUE(FromBytes(ArchiveBytes().Class("CZoom", schema).I64(1).I64(2).F64(3).F64(4).bytes, back))
            << schema;
        ExpectZoom(back, 1, 2, 3, 4);
    }
    CZoom back;
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CZoom", 1).I64(1).I64(2).F64(3).bytes, back));
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CMemo", 1).I64(1).I64(2).F64(3).F64(4).bytes, back));
}

TEST(Zoom, WholeObjectReadsThroughTheArchive)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        const CZoom z = Z(100, 900, -5.5, 7.25);
        ar << &z;
        ar << &z;   // a second reference to the same object
        // Closing writes out what the archive still buffers; the file must hold all of it before
        // it is rewound and read.
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CZoom* first = nullptr;
    CZoom* second = nullptr;
    ar >> first >> second;
    ASSERT_NE(first, nullptr);
    ExpectZoom(*first, 100, 900, -5.5, 7.25);
    // Writing the same pointer twice stores the object once, and loading restores the sharing. The
    // archive allocates the object and the caller owns it, so a single delete covers both
    // pointers.
    EXPECT_EQ(second, first);
    delete first;
}

}  // namespace zoom_test
