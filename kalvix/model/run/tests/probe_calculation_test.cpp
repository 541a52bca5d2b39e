// The probe-calculation record of older parameter files.

#include "kalvix/model/run/probe_calculation.h"
#include "kalvix/testing/model_b_fixture.h"

#include <gtest/gtest.h>

namespace probe_calculation_test {

namespace {

using model_a::ArchiveBytes;
using model_b::FromBytes;
using model_b::ToBytes;

TEST(ProbeCalculation, ReadsItsListWithAllProbesAsZero)
{
    CProbeCalculation record;
    EXPECT_EQ(record.GetProbes(), std::vector<int>{0});
    // The first number is the count, 3, and the entries follow it. The stored -1 comes back as 0
    // in its own place, so 2, -1, 5 is read as 2, 0, 5.
    ASSERT_TRUE(FromBytes(ArchiveBytes().Class("CProbeCalculation", 1).I32(3).I32(2).I32(-1).I32(5).bytes, record));
    EXPECT_EQ(record.GetProbes(), (std::vector<int>{2, 0, 5}));
    ASSERT_TRUE(FromBytes(ArchiveBytes().Class("CProbeCalculation", 1).I32(0).bytes, record));
    EXPECT_TRUE(record.GetProbes().empty());
    // A negative count fails the load, whereas the zero count above is a valid empty list.
    EXPECT_FALSE(FromBytes(ArchiveBytes().Class("CProbeCalculation", 1).I32(-2).bytes, record));

    // Stored untouched, a new record writes its one default entry: count 1, then 0.
    CProbeCalculation fresh;
    EXPECT_EQ(ToBytes(fresh), ArchiveBytes().Class("CProbeCalculation", 1).I32(1).I32(0).bytes);
}

}  // namespace

}  // namespace probe_calculation_test
