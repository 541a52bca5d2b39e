// Grading a figure against a five-value limit band, and the band's stored form.
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace limits_test {

using namespace model_b;

namespace {

// The nominal is left at 0, which GetShownNominal treats as none.
CTemperatureLimits Band(double upperFail, double upperWarning, double lowerWarning, double lowerFail)
{
    CTemperatureLimits limits;
    limits.SetUpperFail(upperFail);
    limits.SetUpperWarning(upperWarning);
    limits.SetLowerWarning(lowerWarning);
    limits.SetLowerFail(lowerFail);
    return limits;
}

// Initialised by position: the four limits from the top down, the value, then the grade as 0 fail,
// 1 warning or 2 pass.
struct GradeCase {
    double upperFail, upperWarning, lowerWarning, lowerFail;
    double value;
    int grade;
};

class TemperatureGrades : public ::testing::TestWithParam<GradeCase> {};

// Runs each case through both classes and expects one grade, which holds the double and the
// millisecond band to the same order of tests.
TEST_P(TemperatureGrades, ClassifyTestsLowerSideFirst)
{
    const GradeCase& c = GetParam();
    const CTemperatureLimits limits = Band(c.upperFail, c.upperWarning, c.lowerWarning, c.lowerFail);
    EXPECT_EQ(limits.Classify(c.value), c.grade);

    // The time band grades the same way.
    CTimeLimits times;
    // The casts lose nothing because the cases use whole numbers; a fractional limit would be
    // truncated here and could grade differently.
    times.SetUpperFail(CMilliseconds(static_cast<long long>(c.upperFail)));
    times.SetUpperWarning(CMilliseconds(static_cast<long long>(c.upperWarning)));
    times.SetLowerWarning(CMilliseconds(static_cast<long long>(c.lowerWarning)));
    times.SetLowerFail(CMilliseconds(static_cast<long long>(c.lowerFail)));
    EXPECT_EQ(times.Classify(CMilliseconds(static_cast<long long>(c.value))), c.grade);
}

// 300 and 240 sit exactly on the fail limits and 250 on the lower warning, which fixes that the
// limits are inclusive. In the crossed case 280 is above the lower fail 100 but below the lower
// warning 300, so it warns before the upper side is looked at.
INSTANTIATE_TEST_SUITE_P(Bands, TemperatureGrades,
                         ::testing::Values(GradeCase{300, 290, 250, 240, 300, 0}, GradeCase{300, 290, 250, 240, 295, 1},
                                           GradeCase{300, 290, 250, 240, 270, 2}, GradeCase{300, 290, 250, 240, 250, 1},
                                           GradeCase{300, 290, 250, 240, 240, 0}, GradeCase{300, 290, 250, 240, 320, 0},
                                           GradeCase{300, 290, 250, 240, 100, 0},
                                           // crossed limits: the lower warning test decides first
                                           GradeCase{400, 250, 300, 100, 280, 1},
                                           // all zero: everything fails
                                           GradeCase{0, 0, 0, 0, 0, 0}, GradeCase{0, 0, 0, 0, 5, 0},
                                           GradeCase{0, 0, 0, 0, -5, 0}));

// Each of the four comparisons is false for NaN, so Classify falls through to pass. Whole
// milliseconds have no such value, hence no time counterpart.
TEST(TemperatureLimits, NotANumberPassesEveryTest)
{
    EXPECT_EQ(Band(300, 290, 250, 240).Classify(std::nan("")), 2);
}

TEST(TemperatureLimits, EqualityCopyAndShownNominal)
{
    CTemperatureLimits a = Band(300, 290, 250, 240);
    EXPECT_TRUE(a.IsEqual(nullptr));
    EXPECT_FALSE(a.IsDifferent(nullptr));
    std::unique_ptr<CTemperatureLimits> copy(a.Clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(a.IsEqual(copy.get()));
    copy->SetNominal(265.0);
    EXPECT_TRUE(a.IsDifferent(copy.get()));
    // NaN differs from itself, so a band with it isn't equal to its copy. Two separate objects are
    // needed, as comparing one with itself returns true early.
    CTemperatureLimits nan = Band(std::nan(""), 0, 0, 0);
    CTemperatureLimits nan2 = nan;
    EXPECT_FALSE(nan.IsEqual(&nan2));

    // Nominal 0 is shown as the middle of the warning limits and stays 0.
    EXPECT_DOUBLE_EQ(a.GetShownNominal(), 270.0);
    EXPECT_DOUBLE_EQ(a.GetNominal(), 0.0);
    CTimeLimits t;
    t.SetUpperWarning(CMilliseconds(91));
    t.SetLowerWarning(CMilliseconds(60));
    EXPECT_EQ(t.GetShownNominal().GetMilliseconds(), 76);   // 91 - 31 / 2, halving truncated
    // Any nonzero time counts as given; there is no tolerance as there is for doubles.
    t.SetNominal(CMilliseconds(5));
    EXPECT_EQ(t.GetShownNominal().GetMilliseconds(), 5);
    // A nominal within 1e-9 of zero counts as none; a real one is shown as it is.
    a.SetNominal(1e-12);
    EXPECT_DOUBLE_EQ(a.GetShownNominal(), 270.0);
    a.SetNominal(262.0);
    EXPECT_DOUBLE_EQ(a.GetShownNominal(), 262.0);
}

TEST(TemperatureLimits, StoredFormAndOlderSchema)
{
    CTemperatureLimits limits = Band(300, 290, 250, 240);
    limits.SetNominal(270.0);
    // Pins the byte layout: class record, then upper fail, upper warning, lower warning, lower
    // fail, nominal. A reordering in Serialize would misread records already written.
    const Bytes stored = ToBytes(limits);
    const Bytes expected =
        ArchiveBytes().Class("CTemperatureLimits", 2).F64(300).F64(290).F64(250).F64(240).F64(270).bytes;
    EXPECT_EQ(stored, expected);

    // A schema-1 record has no nominal value: the reader's own value stays.
    const Bytes old = ArchiveBytes().Class("CTemperatureLimits", 1).F64(300).F64(290).F64(250).F64(240).bytes;
    CTemperatureLimits loaded;
    ASSERT_TRUE(FromBytes(old, loaded));
    EXPECT_DOUBLE_EQ(loaded.GetNominal(), 0.0);
    EXPECT_DOUBLE_EQ(loaded.GetLowerFail(), 240.0);
    // Once loaded, an old record is written back as schema 2 with the nominal as a fifth value.
    EXPECT_EQ(ToBytes(loaded), ArchiveBytes().Class("CTemperatureLimits", 2).F64(300).F64(290).F64(250).F64(240).F64(0).bytes);

    CTimeLimits times;
    times.SetUpperFail(CMilliseconds(5000));
    // A negative time checks that the sign survives the 64-bit field.
    times.SetNominal(CMilliseconds(-1));
    EXPECT_EQ(ToBytes(times), ArchiveBytes().Class("CTimeLimits", 2).I64(5000).I64(0).I64(0).I64(0).I64(-1).bytes);
    CTimeLimits back;
    ASSERT_TRUE(FromBytes(ToBytes(times), back));
    EXPECT_TRUE(back.IsEqual(&times));

    // A short record and an unknown schema are refused.
    Bytes shortRecord = expected;
    // Cuts into the last value, the nominal, so reading fails after four complete limits.
    shortRecord.resize(shortRecord.size() - 3);
    CTemperatureLimits damaged;
    EXPECT_FALSE(FromBytes(shortRecord, damaged));
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CTemperatureLimits", 3).F64(1).F64(1).F64(1).F64(1).F64(1).bytes, damaged));
}

}  // namespace

}  // namespace limits_test
