/*
 * Pins the small measurement types: lengths converted by unit code, tolerant equality beside exact
 * ordering, and the archived form of sizes, weights and lengths. The archived values are bare
 * 8-byte doubles without a type tag, so a reader must extract the same types in the same order as
 * they were written. The pair of time and value differs from the others in that it compares
 * exactly.
 */
#include "kalvix/foundation/gram.h"
#include "kalvix/foundation/humidity.h"
#include "kalvix/foundation/millimeters_size.h"
#include "kalvix/foundation/time_measurement_pair.h"

#include "kalvix/foundation/tests/archive_bytes.h"
#include "platform/afx/exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lengths_test {

namespace {

TEST(Millimeters, UnitCodes)
{
    // Codes 1 to 4 are centimetres, metres, inches and feet: 2 with code 4 is 2 * 304.8 = 609.6.
    // Code 0 and the unknown 9 both leave the number as millimetres, and negative lengths keep
    // their sign.
    struct {
        double value;
        int unit;
        double mm;
    } const cases[] = {
        {2, 4, 609.6}, {2.5, 1, 25.0}, {7, 9, 7.0}, {1.5, 2, 1500.0}, {1, 3, 25.4}, {3, 0, 3.0},
        {-2, 1, -20.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CMillimeters(c.value, c.unit).GetMillimeters(), c.mm) << c.value << " " << c.unit;
    EXPECT_DOUBLE_EQ(CMillimeters(3, 1).GetMillimeters(), 30.0);  // whole-number form

    // Inches and feet multiply by 0.0393700787: not exactly 1.
    EXPECT_DOUBLE_EQ(CMillimeters(25.4, 0).GetInches(), 25.4 * 0.0393700787);
    // The way in multiplies by 25.4, the way out by a rounded factor, so one inch comes back as
    // about 0.99999999898. Round trips need a tolerance.
    EXPECT_NE(CMillimeters(25.4, 0).GetInches(), 1.0);
    EXPECT_NEAR(CMillimeters(304.8, 0).GetFeet(), 0.99999999898, 1e-11);
    EXPECT_DOUBLE_EQ(CMillimeters(1500, 0).GetMeters(), 1.5);
    EXPECT_DOUBLE_EQ(CMillimeters(15, 0).GetCentimeters(), 1.5);
    EXPECT_DOUBLE_EQ(CMillimeters(15, 0).GetValue(42), 15.0);
    EXPECT_DOUBLE_EQ(SquareMillimetersToSquareMeters(2e6), 2.0);
    EXPECT_DOUBLE_EQ(CubicMillimetersToCubicMeters(3e9), 3.0);
    EXPECT_DOUBLE_EQ(InchesToMillimeters(2), 50.8);
}

TEST(Millimeters, TolerantEqualityExactOrdering)
{
    const CMillimeters a(10.0, 0), b(10.00000005, 0), c(10.0000002, 0);
    EXPECT_TRUE(a == b);
    // b is greater than a while also equal to it, so sorting keeps apart two lengths that == would
    // merge.
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a != c);
    EXPECT_DOUBLE_EQ((a * CMillimeters(2.0, 0)).GetMillimeters(), 20.0);
    EXPECT_DOUBLE_EQ((a / CMillimeters(4.0, 0)).GetMillimeters(), 2.5);
    EXPECT_DOUBLE_EQ((a - CMillimeters(4.0, 0)).GetMillimeters(), 6.0);

    const CHumidity h1(50.0), h2(50.00000005);
    EXPECT_TRUE(h1 == h2);
    EXPECT_TRUE(h1 < h2);
    CHumidity h3(10.0);
    h3 /= CHumidity(4.0);
    EXPECT_DOUBLE_EQ(h3.GetValue(), 2.5);
}

TEST(Millimeters, SizeAndGramArchiveFields)
{
    const auto bytes = ArchiveBytes([](CArchive& ar) { ar << CMillimetersSize(10.0, 20.0); });
    ASSERT_EQ(bytes.size(), 16u);
    double w = 0, h = 0;
    std::memcpy(&w, bytes.data(), 8);
    std::memcpy(&h, bytes.data() + 8, 8);
    EXPECT_EQ(w, 10.0);
    EXPECT_EQ(h, 20.0);
    CMillimetersSize back;
    ReadArchiveBytes(bytes, [&](CArchive& ar) { ar >> back; });
    EXPECT_EQ(back.GetWidth(), 10.0);
    EXPECT_EQ(back.GetHeight(), 20.0);

    // Only the width is there: it is stored, then the read fails.
    CMillimetersSize partial(1.0, 2.0);
    try {
        // Twelve bytes hold the whole width and half of the height. The width is assigned before
        // the height is read, so a caller that catches the exception holds a mix: new width 10,
        // old height 2.
        ReadArchiveBytes(std::vector<BYTE>(bytes.begin(), bytes.begin() + 12),
                         [&](CArchive& ar) { ar >> partial; });
        FAIL() << "a short read must throw";
    } catch (CArchiveException* e) {
        // The exception is thrown as a pointer, so the handler has to release it with Delete once
        // it has read the cause.
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
    EXPECT_EQ(partial.GetWidth(), 10.0);
    EXPECT_EQ(partial.GetHeight(), 2.0);

    CGram g;
    g.SetGrams(1500);
    EXPECT_DOUBLE_EQ(g.GetKilograms(), 1.5);
    CGram more = g + g;
    EXPECT_TRUE(g < more);
    // Two different types go into one stream, 8 bytes each: 1500 + 1500 = 3000 grams, then 2 cm as
    // 20 mm. Swapping the two extractions would still succeed, but with the values exchanged.
    const auto gramBytes = ArchiveBytes([&](CArchive& ar) { ar << more << CMillimeters(2, 1); });
    ASSERT_EQ(gramBytes.size(), 16u);
    CGram gBack;
    CMillimeters mmBack;
    ReadArchiveBytes(gramBytes, [&](CArchive& ar) { ar >> gBack >> mmBack; });
    EXPECT_EQ(gBack.GetGrams(), 3000.0);
    EXPECT_EQ(mmBack.GetMillimeters(), 20.0);
}

TEST(TimeMeasurementPair, ExactEquality)
{
    const CTimeMeasurementPair a(CMilliseconds(1000), 25.0);
    // Doubles near 25 are about 3.6e-15 apart, so the added 1e-12 is not lost in rounding and the
    // two values really differ.
    const CTimeMeasurementPair b(CMilliseconds(1000), 25.0 + 1e-12);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == a);
    CTimeMeasurementPair c;
    EXPECT_EQ(c.GetTime().GetMilliseconds(), 0);
    EXPECT_EQ(c.GetValue(), 0.0);
    c = a;
    EXPECT_TRUE(c == a);
    c.SetTime(CMilliseconds(1001));
    EXPECT_FALSE(c == a);
}

} // namespace

}  // namespace lengths_test
