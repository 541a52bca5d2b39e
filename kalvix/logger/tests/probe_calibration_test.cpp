// The calibration of one probe of a product's probe map: its offset pairs,
// its coefficients and their stored form.
#include "kalvix/logger/probe_calibration.h"

#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace probe_calibration_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

namespace {

// Reads by index, so comparing two results checks the order of the pairs as well as their values.
std::vector<std::pair<double, double>> Pairs(const CProbeCalibration& c)
{
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < c.GetOffsetPairCount(); ++i) {
        double a = 0, b = 0;
        EXPECT_TRUE(c.GetOffsetPair(i, a, b));
        out.emplace_back(a, b);
    }
    return out;
}

}  // namespace

// The pair class is recorded in full with the first pair and referred back
// to for the others.
TEST(ProbeCalibration, StoredFormNamesThePairClassOnce)
{
    CProbeCalibration c;
    EXPECT_EQ(c.AddOffsetPair(100, 0.5), 0);
    EXPECT_EQ(c.AddOffsetPair(200, -0.25), 1);
    EXPECT_EQ(c.AddOffsetPair(300, 1.0), 2);
    c.SetCoefficients(1.5, -2.0, 0.125, true);
    // After the class record come the pair count, the pairs, the three coefficients and the flag
    // as a 32-bit 1. Reference 2 means the second class named in the stream, the calibration's own
    // being the first.
    const Bytes expected = ArchiveBytes()
                               .Class("CProbeCalibration", 1)
                               .I32(3)
                               .Class("CProbeCalibrationOffsetPair", 1)
                               .F64(100)
                               .F64(0.5)
                               .ClassRef(2)
                               .F64(200)
                               .F64(-0.25)
                               .ClassRef(2)
                               .F64(300)
                               .F64(1.0)
                               .F64(1.5)
                               .F64(-2.0)
                               .F64(0.125)
                               .I32(1)
                               .bytes;
    EXPECT_EQ(ToBytes(c), expected);
    CProbeCalibration back;
    // If reading appended instead, back would hold four pairs and the comparison below would fail.
    back.AddOffsetPair(9, 9);   // replaced by what is read
    ASSERT_TRUE(FromBytes(expected, back));
    EXPECT_TRUE(back == c);
    EXPECT_EQ(Pairs(back), Pairs(c));

    // Short data and a record of another class are refused.
    Bytes shortData(expected.begin(), expected.end() - 3);
    CProbeCalibration damaged;
    // Three bytes short, only the closing 32-bit flag is incomplete, so a failure at the very last
    // field must still be reported.
    EXPECT_FALSE(FromBytes(shortData, damaged));
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CProbeProfile", 1).I32(0).bytes, damaged));
}

TEST(ProbeCalibration, PairEditsStopAtTheLastPair)
{
    CProbeCalibration c;
    c.AddOffsetPair(1, 10);
    c.AddOffsetPair(2, 20);
    // With two pairs, index 2 equals the count. Even inserting there is refused, so a pair goes on
    // the end through AddOffsetPair.
    EXPECT_FALSE(c.InsertOffsetPair(2, 5, 50));
    EXPECT_FALSE(c.SetOffsetPair(2, 5, 50));
    EXPECT_FALSE(c.RemoveOffsetPair(2));
    double a = -1, b = -1;
    EXPECT_FALSE(c.GetOffsetPair(2, a, b));
    EXPECT_EQ(a, -1);
    // Inserting at 1 moves {2, 20} up to index 2, which is why the removal at 2, refused above,
    // succeeds further down.
    EXPECT_TRUE(c.InsertOffsetPair(1, 5, 50));
    EXPECT_EQ(Pairs(c), (std::vector<std::pair<double, double>>{{1, 10}, {5, 50}, {2, 20}}));
    EXPECT_TRUE(c.SetOffsetPair(0, 3, 30));
    EXPECT_TRUE(c.RemoveOffsetPair(2));
    EXPECT_EQ(Pairs(c), (std::vector<std::pair<double, double>>{{3, 30}, {5, 50}}));
}

TEST(ProbeCalibration, CoefficientsAndEquality)
{
    CProbeCalibration c;
    c.SetCoefficients(1, 2, 3, false);
    double c1 = 0, c2 = 0, c3 = 0;
    // With the flag false the call fails and c1 stays 0, although 1 was passed in as the first
    // coefficient.
    EXPECT_FALSE(c.GetCoefficients(c1, c2, c3));
    EXPECT_EQ(c1, 0);
    c.SetCoefficients(1, 2, 3, true);
    EXPECT_TRUE(c.GetCoefficients(c1, c2, c3));
    EXPECT_EQ(c3, 3);

    CProbeCalibration copy(c);
    EXPECT_TRUE(copy == c);
    // The three numbers stay the same, so only the flag can make the two unequal.
    copy.SetCoefficients(1, 2, 3, false);
    EXPECT_FALSE(copy == c);
    // Assigning makes both equal again, leaving the added pair as the sole difference; a pair of
    // zeros still counts.
    copy = c;
    copy.AddOffsetPair(0, 0);
    EXPECT_FALSE(copy == c);
}

}  // namespace probe_calibration_test
