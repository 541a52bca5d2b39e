/*
 * Checks a record holding an index, a zoom, a value and a parameters object, first in memory and
 * then through its archive bytes. Copying and assigning must carry all of these across, while the
 * archive keeps just the index and the zoom. The byte test builds the expected layout by hand, so
 * a change of field order, width or class version shows up there.
 */
#include "kalvix/model/run/vekfile_calculation.h"

#include "kalvix/testing/model_a_fixture.h"
#include "kalvix/testing/model_b_fixture.h"

#include "kalvix/model/parameters/hwi_analysis_parameters.h"

#include <gtest/gtest.h>

namespace vekfile_calculation_test {

using model_a::ArchiveBytes;
using model_a::Bytes;
using model_b::FromBytes;
using model_b::ToBytes;

TEST(VekfileCalculation, DefaultsAndDeepCopies)
{
    CVekfileCalculation record;
    EXPECT_EQ(record.GetIndex(), -1);
    EXPECT_EQ(record.GetZoom().GetStartTime().GetMilliseconds(), 0);
    EXPECT_EQ(record.GetZoom().GetHighValue(), 0.0);
    EXPECT_EQ(record.GetParameters(), nullptr);
    EXPECT_EQ(record.GetValue(), 0);

    record.SetIndex(3);
    record.SetZoom(CZoom(CMilliseconds(10), CMilliseconds(20), 1.5, 2.5));
    record.SetValue(4);
    auto* parameters = new CHWIAnalysisParameters;
    parameters->SetName("kept");
    record.SetParameters(parameters);

    // The names match but the pointers differ, so the copy has a parameters object of its own.
    CVekfileCalculation copy(record);
    EXPECT_EQ(copy.GetIndex(), 3);
    EXPECT_EQ(copy.GetZoom(), record.GetZoom());
    EXPECT_EQ(copy.GetValue(), 4);
    ASSERT_NE(copy.GetParameters(), nullptr);
    EXPECT_NE(copy.GetParameters(), record.GetParameters());
    EXPECT_EQ(copy.GetParameters()->GetName(), CString("kept"));

    CVekfileCalculation assigned;
    assigned = copy;
    // Self-assignment must leave the parameters readable; an assignment that dropped its own
    // object before copying would lose the name here.
    assigned = assigned;
    EXPECT_EQ(assigned.GetParameters()->GetName(), CString("kept"));
    record.SetParameters(nullptr);
    EXPECT_EQ(assigned.GetIndex(), 3);
}

TEST(VekfileCalculation, StoresIndexAndZoomOnly)
{
    CVekfileCalculation record;
    record.SetIndex(7);
    // 1/7 has no exact binary form, so the exact comparisons below hold only if the full 64-bit
    // double is stored.
    record.SetZoom(CZoom(CMilliseconds(-30000), CMilliseconds(5400000), -12.125, 1.0 / 7.0));
    // Value and parameters are given non-default contents so that their absence from the bytes,
    // and the 0 and null after reading, prove something.
    record.SetValue(99);
    record.SetParameters(new CHWIAnalysisParameters);

    const Bytes expected = ArchiveBytes()
                               .Class("CVekfileCalculation", 1)
                               .I32(7)
                               .Class("CZoom", 1)
                               .I64(-30000)
                               .I64(5400000)
                               .F64(-12.125)
                               .F64(1.0 / 7.0)
                               .bytes;
    const Bytes stored = ToBytes(record);
    EXPECT_EQ(stored, expected);

    CVekfileCalculation back;
    ASSERT_TRUE(FromBytes(stored, back));
    EXPECT_EQ(back.GetIndex(), 7);
    EXPECT_EQ(back.GetZoom().GetLowValue(), -12.125);
    EXPECT_EQ(back.GetZoom().GetHighValue(), 1.0 / 7.0);
    EXPECT_EQ(back.GetValue(), 0);
    EXPECT_EQ(back.GetParameters(), nullptr);
    // Written back, the record is the same bytes.
    EXPECT_EQ(ToBytes(back), stored);

    // The data ends after the first of the zoom's two times, and the read has to report failure.
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CVekfileCalculation", 1).I32(7).Class("CZoom", 1).I64(1).bytes, back));
}

}  // namespace vekfile_calculation_test
