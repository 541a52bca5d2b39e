// Wizard choices and per-segment band offsets stored beside tolerance curves.
#include "kalvix/model/curves/tolerance_curve_additional_parameters.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

namespace tolerance_curve_records_test {

using model_b::ArchiveBytes;
using model_b::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

namespace {

CDegreesC C(double v)
{
    return CDegreesC(v, kUnitCelsius);
}

// The expected bytes are put together by hand, so a change made alike to writing and reading fails
// here, although a plain round trip would still pass.
TEST(ToleranceCurveAdditionalParameters, StoredFormAndRoundTrip)
{
    CToleranceCurveAdditionalParameters fresh;
    EXPECT_EQ(fresh.m_nBandCount, 0);
    EXPECT_EQ(fresh.m_bFromRun, 1);
    EXPECT_DOUBLE_EQ(fresh.m_tempLiquidus.GetCelsius(), 183.0);

    CToleranceCurveAdditionalParameters p;
    p.m_nBandCount = 2;
    p.m_bFromRun = 0;
    p.m_tempLiquidus = C(217.0);
    p.m_tempInnerUpper = C(5.0);
    p.m_tempInnerLower = C(6.0);
    p.m_tempOuterUpper = C(10.0);
    p.m_tempOuterLower = C(12.5);
    p.m_bUseProbeStatistics = 1;
    p.m_bHasOffsets = 0;  // run-time only: not written
    // The record holds the band count, the from-run flag and the liquidus, then the offsets as
    // inner upper, inner lower, outer upper, outer lower. The four offsets differ (5, 6, 10,
    // 12.5), so two fields swapped in the record show up.
    const Bytes expected = ArchiveBytes()
                               .Class("CToleranceCurveAdditionalParameters", 2)
                               .I32(2).I32(0).F64(217.0)
                               .F64(5.0).F64(6.0).F64(10.0).F64(12.5)
                               .I32(1)
                               .bytes;
    EXPECT_EQ(ToBytes(p), expected);

    CToleranceCurveAdditionalParameters back;
    ASSERT_TRUE(FromBytes(expected, back));
    EXPECT_EQ(back.m_nBandCount, 2);
    EXPECT_EQ(back.m_bFromRun, 0);
    EXPECT_DOUBLE_EQ(back.m_tempOuterLower.GetCelsius(), 12.5);
    EXPECT_EQ(back.m_bUseProbeStatistics, 1);
    // The flag was 0 in the stored object and is 1 here: reading sets it because a schema 2 record
    // holds offsets.
    EXPECT_EQ(back.m_bHasOffsets, 1);
    EXPECT_EQ(ToBytes(back), expected);
}

TEST(ToleranceCurveAdditionalParameters, OlderAndDamagedRecords)
{
    // Schema 1 holds no offsets: they stay zero and the flag says so.
    const Bytes schema1 = ArchiveBytes().Class("CToleranceCurveAdditionalParameters", 1).I32(1).I32(1).F64(190.0).bytes;
    CToleranceCurveAdditionalParameters p;
    ASSERT_TRUE(FromBytes(schema1, p));
    EXPECT_EQ(p.m_nBandCount, 1);
    EXPECT_DOUBLE_EQ(p.m_tempLiquidus.GetCelsius(), 190.0);
    EXPECT_EQ(p.m_bHasOffsets, 0);
    EXPECT_EQ(p.m_tempInnerUpper.GetCelsius(), 0.0);
    EXPECT_EQ(p.m_tempOuterLower.GetCelsius(), 0.0);

    CToleranceCurveAdditionalParameters q;
    // Schema 2 promises four offsets and a flag after the liquidus. This record ends at 190.0, so
    // it is refused rather than filled with zeros as schema 1 is.
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CToleranceCurveAdditionalParameters", 2).I32(1).I32(1).F64(190.0).bytes, q));
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CToleranceCurveAdditionalParameters", 3).I32(1).I32(1).F64(190.0).bytes, q));

    // Copies carry the run-time flag along.
    p.m_bHasOffsets = 1;
    CToleranceCurveAdditionalParameters copy(p);
    EXPECT_EQ(copy.m_bHasOffsets, 1);
    CToleranceCurveAdditionalParameters assigned;
    assigned = p;
    EXPECT_EQ(assigned.m_bHasOffsets, 1);
    // Equal bytes prove the stored fields only. The run-time flag is not among them and needs its
    // own check above.
    EXPECT_EQ(ToBytes(assigned), ToBytes(p));
}

// Each list is stored as its count followed by its values, in the order inner lower, inner upper,
// outer lower, outer upper. An empty list is just the count 0.
TEST(ToleranceCurveAdvancedBandInformation, StoredFormAndDamage)
{
    CToleranceCurveAdvancedBandInformation info;
    info.m_innerLower = {1.5};
    info.m_innerUpper = {};
    info.m_outerLower = {2.0, 3.0};
    info.m_outerUpper = {4.0};
    const Bytes expected = ArchiveBytes()
                               .Class("CToleranceCurveAdvancedBandInformation", 1)
                               .I32(1).F64(1.5)
                               .I32(0)
                               .I32(2).F64(2.0).F64(3.0)
                               .I32(1).F64(4.0)
                               .bytes;
    EXPECT_EQ(ToBytes(info), expected);

    CToleranceCurveAdvancedBandInformation back;
    back.m_innerUpper = {9.0};  // emptied by reading
    ASSERT_TRUE(FromBytes(expected, back));
    EXPECT_TRUE(back == info);
    CToleranceCurveAdvancedBandInformation copy(back);
    EXPECT_TRUE(copy == info);

    // A negative count and a count larger than the data are refused.
    CToleranceCurveAdvancedBandInformation bad;
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CToleranceCurveAdvancedBandInformation", 1).I32(-1).bytes, bad));
    // The count claims 2147483647 values, about 16 GiB of doubles, while one value follows. The
    // count has to be refused, not taken as a size to read.
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CToleranceCurveAdvancedBandInformation", 1).I32(0x7FFFFFFF).F64(1.0).bytes, bad));
}

}  // namespace

}  // namespace tolerance_curve_records_test
