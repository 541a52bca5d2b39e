// A recipe's process optimisation laid out by hand (tests/data): the times
// as millisecond counts, the zone changes and the time list each counted.
#include "kalvix/model/recipes/process_optimisation.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace process_optimisation_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// Each field is given a value of its own in the record, so two fields read in the wrong order
// would be noticed.
TEST(ProcessOptimisationReferenceFile, FieldsInStoredOrder)
{
    CProcessOptimisation optimisation;
    // Five entries are set beforehand where the record holds three. Reading has to replace the
    // list: appending would give eight, and overwriting in place would leave 4.0 and 5.0 at the
    // end.
    optimisation.m_zoneChanges = {1.0, 2.0, 3.0, 4.0, 5.0};
    ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                          "/kalvix/model/recipes/tests/data/process_optimisation_schema1.hex"),
                              optimisation),
              RecordRead::Whole);
    EXPECT_EQ(optimisation.m_firstTime.GetMilliseconds(), 15000);
    EXPECT_DOUBLE_EQ(optimisation.m_dLineSpeed, 0.85);
    EXPECT_EQ(optimisation.GetProcessTime().GetMilliseconds(), 480000);
    EXPECT_EQ(optimisation.m_zoneChanges, (std::vector<double>{5.0, -2.5, 0.0}));
    EXPECT_EQ(optimisation.m_nSpeedChange, -10);
    // Asserted first, because the two lines below index into the list.
    ASSERT_EQ(optimisation.m_times.size(), 2u);
    EXPECT_EQ(optimisation.m_times[0].GetMilliseconds(), 60000);
    EXPECT_EQ(optimisation.m_times[1].GetMilliseconds(), 90000);
}

}  // namespace process_optimisation_reference_test
