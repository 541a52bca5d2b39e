// Measurement corrections a run applies to its probe data.
#include "kalvix/logger/measurement_correction.h"

#include "kalvix/testing/model_b_fixture.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/maths/unset.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace measurement_correction_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

namespace {

// Covers the correction of probe readings at three levels: a set point, a group of set points with
// the probes it serves, and a correction holding several groups. The helpers here build groups
// with ready coefficients, run values through them and list probe numbers. Expected values come
// from small offsets that can be worked out by hand. The storage tests write a record, read it
// back, and also load older schemas and cut data. The later tests cover merging, renumbering,
// covered ranges and the text form of probe lists.
constexpr double kNoSet = CMeasurementCorrectionSetPoint::kNotSet;

CMeasurementCorrectionProbes Group(std::initializer_list<CMeasurementCorrectionSetPoint> points,
                                   std::initializer_list<unsigned> probes)
{
    CMeasurementCorrectionProbes group;
    for (const auto& p : points)
        group.AddSetPoint(p);
    for (unsigned p : probes)
        group.AddProbe(p);
    // Has to follow the last set point. Without it a group with points is incomplete and corrects
    // nothing, as the test of incomplete tables shows.
    group.CalculateCoefficients();
    return group;
}

// reference 0 read as -1, reference 100 read as 102.
CMeasurementCorrectionProbes TwoPointGroup(std::initializer_list<unsigned> probes = {1})
{
    // The offsets are +1 at reading -1 and -2 at reading 102, so the slope is -3/103. At 50.5 the
    // offset is 1 - 3 x 51.5/103 = -0.5, giving 50.0.
    return Group({{0.0, -1.0, -1.0}, {100.0, 102.0, 102.0}}, probes);
}

std::vector<double> Corrected(const CMeasurementCorrectionProbes& group, std::vector<double> values, bool round = false,
                              bool celsius = true)
{
    // Corrects in place, but on the by-value copy, so callers keep their input and get the changed
    // list back.
    group.CorrectValues(values.data(), static_cast<int>(values.size()), round, celsius);
    return values;
}

// A null group gives an empty list. Order and duplicates are kept, which the editing tests rely
// on.
std::vector<unsigned> ProbesOf(const CMeasurementCorrectionProbes* group)
{
    std::vector<unsigned> out;
    for (int i = 0; group && i < group->GetProbeCount(); ++i)
        out.push_back(group->GetProbe(i));
    return out;
}

}  // namespace

TEST(MeasurementCorrectionSetPoint, OffsetsAndMeans)
{
    // The offset is the reference minus the mean reading: 100 - 97 = 3. If one reading is missing
    // the other stands alone. A missing reference loses the offset but keeps the mean reading, (96
    // + 98) / 2 = 97.
    struct Case {
        double reference, first, second;
        double meanOffset, meanReading;
    } cases[] = {
        {100.0, 99.0, 101.0, 0.0, 100.0},
        {100.0, kNoSet, 97.0, 3.0, 97.0},
        {100.0, 96.0, kNoSet, 4.0, 96.0},
        {100.0, kNoSet, kNoSet, kNoSet, kNoSet},
        {kNoSet, 96.0, 98.0, kNoSet, 97.0},
    };
    for (const Case& c : cases) {
        CMeasurementCorrectionSetPoint p(c.reference, c.first, c.second);
        EXPECT_EQ(p.GetMeanOffset(), c.meanOffset) << c.first << "," << c.second;
        EXPECT_EQ(p.GetMeanReading(), c.meanReading) << c.first << "," << c.second;
        double reading = 0.0;
        double offset = 0.0;
        // Succeeds only when both the reading and the offset exist.
        EXPECT_EQ(p.GetMeanReadingAndOffset(reading, offset), c.meanOffset != kNoSet && c.meanReading != kNoSet);
    }
    CMeasurementCorrectionSetPoint blank;
    EXPECT_FALSE(blank.HasCoefficients());
    EXPECT_TRUE(blank.IsEqual(CMeasurementCorrectionSetPoint()));
    // A reference of 0.0 is a real value and must differ from one that was never set.
    EXPECT_FALSE(blank.IsEqual(CMeasurementCorrectionSetPoint(0.0, kNoSet, kNoSet)));

    CMeasurementCorrectionSetPoint stored(100.0, 99.5, 100.5);
    // The coefficients do not follow from the readings here, so the comparison shows that they are
    // stored and loaded as they are, not worked out again.
    stored.m_dSlope = 0.25;
    stored.m_dIntercept = -1.0;
    const Bytes bytes = ToBytes(stored);
    EXPECT_EQ(bytes, ArchiveBytes().Class("CMeasurementCorrectionSetPoint", 1).F64(100.0).F64(99.5).F64(100.5).F64(0.25).F64(-1.0).bytes);
    CMeasurementCorrectionSetPoint back;
    ASSERT_TRUE(FromBytes(bytes, back));
    EXPECT_TRUE(back.IsEqual(stored));

    EXPECT_EQ(GetDefaultSetPoint(true), 100.0);
    // With false the results are round Fahrenheit values in Celsius: 200 F is 93.33334 and -320 F
    // is -195.55556. The step is a difference, so 200 x 5/9 = 111.11112 leaves out the 32.
    EXPECT_EQ(GetDefaultSetPoint(false), 93.33334);
    EXPECT_EQ(GetMinimumSetPoint(false), -195.55556);
    EXPECT_EQ(GetDefaultSetPointStep(false), 111.11112);
}

TEST(MeasurementCorrectionProbes, OnePointAddsItsMeanOffset)
{
    // Readings 99 and 101 average to the reference itself, so the offset is zero and the values
    // stay exactly as they were.
    const auto even = Group({{100.0, 99.0, 101.0}}, {1});
    EXPECT_EQ(Corrected(even, {20.0, 500.0}), (std::vector<double>{20.0, 500.0}));
    const auto low = Group({{100.0, 98.0, 98.0}}, {1});
    // The offset 100 - 98 = 2 applies at any distance from the single point, even at 1200. The two
    // unset markers must pass through without it.
    EXPECT_EQ(Corrected(low, {20.0, 1200.0, kUnsetNoReading, kUnsetValue}), (std::vector<double>{22.0, 1202.0, kUnsetNoReading, kUnsetValue}));

    auto limited = low;
    // Both limits are inclusive: 50 and 150 are corrected, while 49 and 151 stay as they are.
    limited.m_dLowerLimit = 50.0;
    limited.m_dUpperLimit = 150.0;
    EXPECT_EQ(Corrected(limited, {49.0, 50.0, 150.0, 151.0}), (std::vector<double>{49.0, 52.0, 152.0, 151.0}));
}

TEST(MeasurementCorrectionProbes, InterpolatesBetweenSetPointsWithoutExtrapolating)
{
    const auto group = TwoPointGroup();
    const std::vector<double> got = Corrected(group, {-1.0, 102.0, 50.5, 150.0, -5.0, kUnsetNoReading});
    // 150 and -5 lie outside the mean readings -1 to 102 and come back unchanged. The offset of
    // the nearest point is not carried outwards.
    const std::vector<double> expected = {0.0, 100.0, 50.0, 150.0, -5.0, kUnsetNoReading};
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << i;

    auto limited = group;
    limited.m_dLowerLimit = 0.0;
    // The limit cuts into the span of the set points, so 60 is left alone although a segment
    // covers it.
    limited.m_dUpperLimit = 50.0;
    const std::vector<double> lim = Corrected(limited, {60.0, 50.0, -0.5});
    EXPECT_EQ(lim[0], 60.0);
    // The slope part is -3/103 x 50 = -150/103 and the intercept is 1 - 3/103, so the result is
    // about 49.51.
    EXPECT_NEAR(lim[1], 50.0 - 150.0 / 103.0 + (1.0 - 3.0 / 103.0) - 0.0, 1e-9);
    EXPECT_EQ(lim[2], -0.5);   // below the lower limit

    // Three points out of order: segments chain from point to point.
    const auto zigzag = Group({{0.0, 0.0, 0.0}, {100.0, 98.0, 98.0}, {50.0, 49.0, 49.0}}, {1});
    // The offsets are 0, 2 and 1 at readings 0, 98 and 49, which all fit reading / 49. At 73.5
    // both overlapping segments therefore add 1.5.
    const std::vector<double> z = Corrected(zigzag, {98.0, 49.0, 73.5});
    EXPECT_NEAR(z[0], 100.0, 1e-9);
    EXPECT_NEAR(z[1], 50.0, 1e-9);
    EXPECT_NEAR(z[2], 73.5 + 1.5, 1e-9);

    // Equal mean readings: a flat, zero segment.
    const auto flat = Group({{0.0, 10.0, 10.0}, {5.0, 10.0, 10.0}}, {1});
    // Two points with the same mean reading leave no width to divide by. Slope and intercept must
    // both be zero, so the reading passes unchanged despite the different references.
    EXPECT_EQ(flat.GetSetPoint(0)->m_dSlope, 0.0);
    EXPECT_EQ(flat.GetSetPoint(0)->m_dIntercept, 0.0);
    EXPECT_EQ(Corrected(flat, {10.0}), (std::vector<double>{10.0}));
}

TEST(MeasurementCorrectionProbes, IncompleteTablesAndRounding)
{
    CMeasurementCorrectionProbes raw;
    raw.AddSetPoint({0.0, 1.0, 1.0});
    raw.AddSetPoint({100.0, 101.0, 101.0});
    // The points are in but CalculateCoefficients has not run. CorrectValues then returns 0 and
    // leaves the values alone.
    EXPECT_FALSE(raw.IsComplete());
    std::vector<double> values = {50.0};
    EXPECT_EQ(raw.CorrectValues(values.data(), 1, false, true), 0);
    EXPECT_EQ(values[0], 50.0);
    // A group without set points counts as complete, yet it too corrects nothing and returns 0.
    EXPECT_TRUE(CMeasurementCorrectionProbes().IsComplete());
    EXPECT_EQ(CMeasurementCorrectionProbes().CorrectValues(values.data(), 1, false, true), 0);

    // The offset is zero, so whatever changes below comes from rounding alone.
    const auto zero = Group({{100.0, 100.0, 100.0}}, {1});
    // Rounding is to tenths in the unit shown. 37.78 C is 100.004 F, which rounds to 100.0 F and
    // comes back as 37.7778 C. With Celsius the same value becomes 37.8. The unset marker is not
    // rounded.
    struct Case {
        double value;
        bool celsius;
        double expected;
    } cases[] = {
        {37.78, false, (100.0 - 32.0) * 5.0 / 9.0},
        {37.78, true, 37.8},
        {-1.26, true, -1.3},
        {kUnsetNoReading, true, kUnsetNoReading},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(zero.CorrectValue(c.value, true, c.celsius), c.expected, 1e-9) << c.value;
}

TEST(MeasurementCorrectionProbes, ProbeNumberEditing)
{
    CMeasurementCorrectionProbes g = Group({}, {3, 4, 5});
    // The old and new numbers overlap: 3 becomes 4 while the old 4 is still listed, so no entry
    // may be renumbered twice. The variable is advanced to 7, the next number to give out.
    unsigned next = 4;
    EXPECT_EQ(g.RenumberProbes(next), 3);
    EXPECT_EQ(ProbesOf(&g), (std::vector<unsigned>{4, 5, 6}));
    EXPECT_EQ(next, 7u);
    // A start of 0 means no renumbering, because probe numbers begin at 1.
    next = 0;
    EXPECT_EQ(g.RenumberProbes(next), 0);

    CMeasurementCorrectionProbes h = Group({}, {2, 9, 2, 8, 12});
    // Only one of the two entries goes, the later one. The result is the number of probes left, or
    // -1 when there is nothing to remove, as with probe 0 below.
    EXPECT_EQ(h.RemoveProbe(2), 4);
    EXPECT_EQ(ProbesOf(&h), (std::vector<unsigned>{2, 9, 8, 12}));
    EXPECT_EQ(h.RemoveProbe(0), -1);
    // Works from the end of the list: 12 goes, 8 ends the walk, and the 9 in front of it stays
    // although it is above 8.
    EXPECT_EQ(h.RemoveProbesAbove(8), 3);   // stops at 8
    EXPECT_EQ(ProbesOf(&h), (std::vector<unsigned>{2, 9, 8}));
    EXPECT_TRUE(h.ReplaceProbe(9, 3));
    // The first call used up the only 9, so there is nothing left to replace.
    EXPECT_FALSE(h.ReplaceProbe(9, 3));
    EXPECT_EQ(h.GetLowestProbe(), 2u);
    EXPECT_EQ(h.GetHighestProbe(), 8u);
    // An index past the end gives 0, which is no probe number.
    EXPECT_EQ(h.GetProbe(7), 0u);
    EXPECT_EQ(CMeasurementCorrectionProbes().RemoveProbesAbove(1), -1);
}

TEST(MeasurementCorrectionProbes, StoredFormAndOlderSchemas)
{
    CMeasurementCorrectionProbes g = TwoPointGroup({4, 5});
    g.m_strProbeType = "K";
    g.m_strComment = "cal";
    g.m_dLowerLimit = -10.0;
    g.m_dUpperLimit = 300.0;
    g.m_strLoggerName = "V21-001";
    g.m_nSourceIndex = 2;
    g.m_nStatus = 1;
    g.m_usageTime = CMilliseconds(3600000);
    g.m_nUseCount = 3;
    g.m_lastUseDate = COleDateTime(2026, 5, 1, 8, 0, 0);
    CMeasurementCorrectionProbes back;
    ASSERT_TRUE(FromBytes(ToBytes(g), back));
    EXPECT_TRUE(back.IsEqual(g, true));
    // The second argument of IsEqual decides whether the limits count. With false, groups that
    // differ only there are equal.
    back.m_dUpperLimit = 301.0;
    EXPECT_FALSE(back.IsEqual(g, true));
    EXPECT_TRUE(back.IsEqual(g, false));

    // A schema-2 group: the later fields keep their defaults.
    ArchiveBytes old;
    // The body starts with the set point count, and the set point brings its own class record.
    old.Class("CMeasurementCorrectionProbes", 2).I32(1).Class("CMeasurementCorrectionSetPoint", 1);
    // After the five doubles of the set point come the probe count 1, probe 7, the attribute 5 and
    // three texts.
    old.F64(100).F64(98).F64(98).F64(0).F64(2).I32(1).I32(7).I32(5).Str("g").Str("K").Str("1");
    // The expiry date takes two values, a status and the day number. The comment, both limits and
    // the two logger texts end a schema 2 group.
    old.I32(0).F64(0).Str("c").F64(kNoSet).F64(kNoSet).Str("L1").Str("ref");
    CMeasurementCorrectionProbes two;
    // Preset so that the load has to put -1 back; a field left untouched would still be 9.
    two.m_nSourceIndex = 9;
    ASSERT_TRUE(FromBytes(old.bytes, two));
    EXPECT_EQ(two.GetSetPointCount(), 1);
    EXPECT_EQ(ProbesOf(&two), (std::vector<unsigned>{7}));
    EXPECT_EQ(two.m_nAttribute, 5);
    EXPECT_EQ(two.m_strLoggerText, CString("ref"));
    EXPECT_EQ(two.m_nSourceIndex, -1);
    EXPECT_EQ(static_cast<double>(two.m_secondDate), 0.0);
    EXPECT_EQ(two.m_nUseCount, 0);
    // The stored slope 0 and intercept 2 turn 50 into 52. Limits of kNoSet restrict nothing.
    EXPECT_EQ(two.CorrectValue(50.0, false, true), 52.0);
}

TEST(MeasurementCorrection, FirstGroupOfAProbeCorrectsIt)
{
    CMeasurementCorrection correction;
    // Probes 3 and 4 are in both groups. The offsets 1 and 10 show which group was used: 50
    // becomes 51 by the first and 60 by the second.
    const auto first = Group({{100.0, 99.0, 99.0}}, {1, 2, 3, 4});
    const auto second = Group({{100.0, 90.0, 90.0}}, {3, 4, 5, 6});
    correction.AddCorrectionProbes(&first);
    correction.AddCorrectionProbes(&second);
    // A null group is ignored and does not add an empty entry.
    correction.AddCorrectionProbes(nullptr);
    EXPECT_EQ(correction.GetCorrectionProbesCount(), 2);
    EXPECT_EQ(correction.CorrectValue(3, 50.0, false, true), 51.0);
    EXPECT_EQ(correction.CorrectValue(5, 50.0, false, true), 60.0);
    // A probe that no group lists keeps its value.
    EXPECT_EQ(correction.CorrectValue(7, 50.0, false, true), 50.0);

    std::vector<double> series = {10.0, kUnsetNoReading, 20.0};
    const IMeasurementCorrection& applied = correction;
    // Probe 6 is only in the second group, so each reading gains 10. The missing reading in the
    // middle stays missing.
    applied.ApplyToProbe(6, series.data(), 3, 0, 1);
    EXPECT_EQ(series, (std::vector<double>{20.0, kUnsetNoReading, 30.0}));

    int index = -1;
    EXPECT_TRUE(correction.FindCorrectionProbesForProbeRange(7, 9, index) == false);
    // One shared probe is enough for a match: 6 is in the second group, which has index 1.
    EXPECT_TRUE(correction.FindCorrectionProbesForProbeRange(6, 9, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(correction.GetLowestProbe(), 1u);
    EXPECT_EQ(correction.GetHighestProbe(), 6u);
}

TEST(MeasurementCorrection, MergingAndProbeNumbers)
{
    CMeasurementCorrection base;
    base.SetFilePath("C:\\Cal\\base.cor");
    CMeasurementCorrection other;
    other.SetFilePath("C:\\Cal\\other.cor");
    const auto a = Group({{100.0, 99.0, 99.0}}, {2});
    const auto b = Group({{100.0, 98.0, 98.0}}, {3});
    other.AddCorrectionProbes(&a);
    other.AddCorrectionProbes(&b);

    // The incoming probes are numbered from 9 on across the groups, 2 to 9 and 3 to 10. The
    // correction being merged keeps its own numbers.
    base.Merge(&other, 9);
    ASSERT_EQ(base.GetCorrectionProbesCount(), 2);
    EXPECT_EQ(ProbesOf(base.GetCorrectionProbes(0)), (std::vector<unsigned>{9}));
    EXPECT_EQ(ProbesOf(base.GetCorrectionProbes(1)), (std::vector<unsigned>{10}));
    EXPECT_EQ(ProbesOf(other.GetCorrectionProbes(0)), (std::vector<unsigned>{2}));
    EXPECT_EQ(base.GetSourceNameCount(), 1);
    EXPECT_EQ(base.GetSourceName(0), CString("C:\\Cal\\other.cor"));
    // The index points into the source names of the receiving correction, where the path of the
    // merged one was just added.
    EXPECT_EQ(base.GetCorrectionProbes(1)->m_nSourceIndex, 0);

    // Groups that came from this correction's own file point nowhere.
    CMeasurementCorrection mine;
    mine.SetFilePath("C:\\Cal\\base.cor");
    mine.AddCorrectionProbes(&a);
    base.Merge(&mine, 0);
    EXPECT_EQ(base.GetCorrectionProbes(2)->m_nSourceIndex, -1);
    EXPECT_EQ(base.GetSourceNameCount(), 1);
    EXPECT_TRUE(base.HasSameFilePath(&mine));
    // Paths are compared without regard to case.
    mine.SetFilePath("c:\\cal\\BASE.cor");
    EXPECT_TRUE(base.HasSameFilePath(&mine));
    EXPECT_FALSE(base.HasSameFilePath(nullptr));

    CMeasurementCorrection shift;
    const auto g = Group({}, {1, 2});
    shift.AddCorrectionProbes(&g);
    // The argument is the new number of probe 1, so 1 changes nothing and 5 moves 1 and 2 to 5 and
    // 6.
    shift.OffsetProbeNumbers(1);
    EXPECT_EQ(ProbesOf(shift.GetCorrectionProbes(0)), (std::vector<unsigned>{1, 2}));
    shift.OffsetProbeNumbers(5);
    EXPECT_EQ(ProbesOf(shift.GetCorrectionProbes(0)), (std::vector<unsigned>{5, 6}));

    CMeasurementCorrection removing;
    const auto only3 = Group({}, {3});
    const auto three4 = Group({}, {3, 4});
    removing.AddCorrectionProbes(&only3);
    removing.AddCorrectionProbes(&three4);
    // Probe 3 leaves both groups. The first is then empty and is dropped, so the former second
    // group moves to index 0.
    removing.RemoveProbe(3);
    ASSERT_EQ(removing.GetCorrectionProbesCount(), 1);
    EXPECT_EQ(ProbesOf(removing.GetCorrectionProbes(0)), (std::vector<unsigned>{4}));
    removing.RemoveProbesAbove(0);   // no limit: nothing
    removing.RemoveProbesAbove(5);
    EXPECT_EQ(ProbesOf(removing.GetCorrectionProbes(0)), (std::vector<unsigned>{4}));
    // Removing the last probe this way drops the group as well.
    removing.RemoveProbesAbove(3);
    EXPECT_EQ(removing.GetCorrectionProbesCount(), 0);

    CMeasurementCorrection renumber;
    const auto g79 = Group({}, {7, 9});
    const auto g8 = Group({}, {8});
    renumber.AddCorrectionProbes(&g79);
    renumber.AddCorrectionProbes(&g8);
    // Numbers follow the rank over all groups together: 7, 8 and 9 become 1, 2 and 3. The gap in
    // the first group stays, because 8 belongs to the second.
    EXPECT_EQ(renumber.RenumberProbes(), 2);
    EXPECT_EQ(ProbesOf(renumber.GetCorrectionProbes(0)), (std::vector<unsigned>{1, 3}));
    EXPECT_EQ(ProbesOf(renumber.GetCorrectionProbes(1)), (std::vector<unsigned>{2}));
}

TEST(MeasurementCorrection, InsertingAndNormalisingKeepTheCorrections)
{
    CMeasurementCorrection correction;
    // Probe 5 is in both groups, and the first one corrects it. The offset of the second, 0 - 3 =
    // -3, would give a clearly different value.
    const CMeasurementCorrectionProbes first = TwoPointGroup({5, 2});
    const CMeasurementCorrectionProbes second = Group({{0.0, 3.0, 3.0}}, {1, 5});
    correction.AddCorrectionProbes(&first);
    correction.AddCorrectionProbes(&second);
    // Reads the correction afresh at each call, so the same lambda shows the groups before and
    // after an edit.
    auto sets = [&] {
        std::vector<std::vector<unsigned>> out;
        for (int i = 0; i < correction.GetCorrectionProbesCount(); ++i)
            out.push_back(ProbesOf(correction.GetCorrectionProbes(i)));
        return out;
    };
    using Sets = std::vector<std::vector<unsigned>>;
    // Taken before any edit, as the values that Normalise must not change.
    const double before1 = correction.CorrectValue(1, 50.0, false, true);
    const double before5 = correction.CorrectValue(5, 50.0, false, true);

    EXPECT_FALSE(correction.InsertProbe(2));   // already listed
    EXPECT_FALSE(correction.InsertProbe(0));
    // A new probe gets a group of its own at the end, without set points.
    EXPECT_TRUE(correction.InsertProbe(3));
    EXPECT_TRUE(correction.InsertProbe(9));
    EXPECT_EQ(sets(), (Sets{{5, 2}, {1, 5}, {3}, {9}}));
    EXPECT_EQ(correction.CorrectValue(3, 50.0, false, true), 50.0);   // no set points: no correction

    correction.Normalise();   // 5 stays with the set that corrects it
    // The later entry of 5 is dropped, and the groups are ordered by their lowest probe: 1, 2, 3,
    // 9. The order inside {5, 2} stays.
    EXPECT_EQ(sets(), (Sets{{1}, {5, 2}, {3}, {9}}));
    EXPECT_EQ(correction.CorrectValue(1, 50.0, false, true), before1);
    EXPECT_EQ(correction.CorrectValue(5, 50.0, false, true), before5);
}

TEST(MeasurementCorrection, CoveredReferenceRange)
{
    CMeasurementCorrection correction;
    const auto single = Group({{500.0, 499.0, 499.0}}, {1});
    correction.AddCorrectionProbes(&single);
    // A group with one set point sets no bounds, since its offset applies everywhere.
    EXPECT_TRUE(correction.CoversRange(20.0, 3000.0));   // no multi-point group
    const auto wide = Group({{0.0, 0.0, 0.0}, {250.0, 249.0, 249.0}}, {2});
    correction.AddCorrectionProbes(&wide);
    EXPECT_TRUE(correction.CoversRange(20.0, 200.0));
    // The ends of the range belong to it. They are reference values, so the upper end is 250 and
    // not the reading 249.
    EXPECT_TRUE(correction.CoversRange(0.0, 250.0));
    EXPECT_FALSE(correction.CoversRange(20.0, 300.0));
    // An unset bound is never covered, although kNoSet is an ordinary double.
    EXPECT_FALSE(correction.CoversRange(kNoSet, 200.0));
    const auto narrow = Group({{50.0, 50.0, 50.0}, {300.0, 299.0, 299.0}}, {3});
    correction.AddCorrectionProbes(&narrow);
    double lower = 0.0;
    double upper = 0.0;
    // The range is what all groups with several points share: the higher of the lower ends, 50,
    // and the lower of the upper ends, 250.
    ASSERT_TRUE(correction.GetReferenceRange(lower, upper));
    EXPECT_EQ(lower, 50.0);
    EXPECT_EQ(upper, 250.0);
    // This span was covered before the narrow group came in; 20 is now below the common start of
    // 50.
    EXPECT_FALSE(correction.CoversRange(20.0, 200.0));
}

TEST(MeasurementCorrection, StoredFormAndOlderSchemas)
{
    CMeasurementCorrection correction;
    const auto g = TwoPointGroup({1, 2});
    correction.AddCorrectionProbes(&g);
    correction.SetFilePath("C:\\Cal\\logger.cor");
    correction.m_nAttribute = 1;
    correction.m_nLoggerCorrection = 1;
    correction.Merge(&correction, 0);   // adds a copy of the group, source -1
    correction.m_usageTime = CMilliseconds(7200000);
    correction.m_nUsed = 1;
    correction.m_nUseCount = 2;
    correction.m_firstUseDate = COleDateTime(2026, 1, 2, 3, 4, 5);
    correction.m_lastUseDate = COleDateTime(2026, 2, 3, 4, 5, 6);
    correction.m_previousUsageTime = CMilliseconds(3600000);
    correction.m_nUsagePerGroup = 1;
    correction.m_nVariant = 1;
    const Bytes stored = ToBytes(correction);
    CMeasurementCorrection back;
    ASSERT_TRUE(FromBytes(stored, back));
    EXPECT_TRUE(back == correction);
    // Shows that the reloaded groups still correct without their coefficients being calculated
    // again.
    EXPECT_EQ(back.CorrectValue(2, 50.5, false, true), correction.CorrectValue(2, 50.5, false, true));

    // Schema 8: the last use date, previous usage and the two flags stay 0;
    // schema 1 resets the attribute.
    ArchiveBytes eight;
    // No groups, the path, the attribute, the logger flag, and a count of one with its source
    // name.
    eight.Class("CMeasurementCorrection", 8).I32(0).Str("C:\\old.cor").I32(1).I32(1).I32(1).Str("C:\\src.cor");
    // Usage time, used flag, use count, then the first use date as status and day number. Schema 8
    // ends here.
    eight.I64(1000).I32(1).I32(4).I32(0).F64(46000.0);
    CMeasurementCorrection old;
    ASSERT_TRUE(FromBytes(eight.bytes, old));
    EXPECT_EQ(old.GetFilePath(), CString("C:\\old.cor"));
    EXPECT_EQ(old.GetSourceName(0), CString("C:\\src.cor"));
    EXPECT_EQ(old.m_nUseCount, 4);
    EXPECT_EQ(static_cast<double>(old.m_firstUseDate), 46000.0);
    EXPECT_EQ(static_cast<double>(old.m_lastUseDate), 0.0);
    EXPECT_EQ(old.m_previousUsageTime.GetMilliseconds(), 0);
    EXPECT_EQ(old.m_nUsagePerGroup, 0);
    EXPECT_EQ(old.m_nVariant, 0);

    CMeasurementCorrection first;
    first.m_nAttribute = 1;
    // Both fields are preset to 1 because a schema 1 record holds only the groups and the path.
    // The load has to reset them.
    first.m_nUsagePerGroup = 1;
    ASSERT_TRUE(FromBytes(ArchiveBytes().Class("CMeasurementCorrection", 1).I32(0).Str("p").bytes, first));
    EXPECT_EQ(first.m_nAttribute, 0);
    EXPECT_EQ(first.m_nUsagePerGroup, 0);

    // A cut record fails and leaves the correction as it was.
    CMeasurementCorrection kept(correction);
    // Only three bytes are missing, so the load gets almost to the end before it fails.
    const Bytes cut(stored.begin(), stored.end() - 3);
    EXPECT_FALSE(FromBytes(cut, kept));
    EXPECT_TRUE(kept == correction);
}

TEST(MeasurementCorrection, ProbeListTexts)
{
    // Fixes the separator and the label sign for this test, so the expected texts do not depend on
    // the real string table.
    const CScopedStringTable texts({{33064, ";"}, {33065, "#"}});
    // A list becomes a range only when it runs without a gap from start to end; 3, 5, 6 is written
    // out in full. The spaced flag affects the dash of a range, and labelled numbers get a space
    // after the separator.
    struct Case {
        std::vector<unsigned> probes;
        bool label, spaced;
        const char* expected;
    } cases[] = {
        {{3, 4, 5}, false, true, "3 - 5"},
        {{3, 4, 5}, false, false, "3-5"},
        {{3, 5, 6}, false, true, "3;5;6"},
        {{3, 5, 6}, true, true, "#3; #5; #6"},
        {{7}, false, true, "7"},
        {{}, false, true, ""},
    };
    for (const Case& c : cases) {
        CMeasurementCorrectionProbes g;
        for (unsigned p : c.probes)
            g.AddProbe(p);
        EXPECT_EQ(g.GetProbeListText(c.label, c.spaced), CString(c.expected)) << c.expected;
    }

    // A logger correction lists the first probe of each group, one block
    // per source file.
    CMeasurementCorrection logger;
    logger.m_nLoggerCorrection = 1;
    for (unsigned p : {1u, 2u, 3u, 5u, 7u}) {
        CMeasurementCorrectionProbes g;
        g.AddProbe(p);
        // Must not show up in the text, since only the first probe of each group is listed.
        g.AddProbe(p + 100);
        // Probes 1 to 3 count as from the correction's own file, 5 and 7 as from source 0. That
        // makes two blocks.
        g.m_nSourceIndex = p < 4 ? -1 : 0;
        // The local group ends with each pass, so the correction has to keep a copy of its own.
        logger.AddCorrectionProbes(&g);
    }
    // An index of -1 asks for all blocks, joined by "; ". Inside a block the separator has no
    // space, as in "5;7".
    EXPECT_EQ(logger.GetProbeListText(false, true, -1), CString("1 - 3; 5;7"));
    EXPECT_EQ(logger.GetProbeListText(false, true, 1), CString("5;7"));

    CMeasurementCorrection plain;
    const auto a = Group({}, {1, 2});
    const auto b = Group({}, {4, 6});
    plain.AddCorrectionProbes(&a);
    plain.AddCorrectionProbes(&b);
    // Without the logger flag each group is a block and all its probes are listed. Two consecutive
    // numbers are already a range.
    EXPECT_EQ(plain.GetProbeListText(false, false, -1), CString("1-2; 4;6"));
    EXPECT_EQ(plain.GetProbeListText(false, false, 1), CString("4;6"));
    // An index past the last group gives an empty text.
    EXPECT_EQ(plain.GetProbeListText(false, false, 2), CString(""));
}

}  // namespace measurement_correction_test
