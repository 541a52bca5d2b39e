// Mimics of schemas 1 to 3 laid out by hand (tests/data): schemas 1 and 2
// carry a leading value that is ignored, schema 1 the position in whole
// millimetres; a mimic older than schema 3 has no stored picture.
#include "kalvix/model/process/mimic.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace mimic_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

TEST(MimicReferenceFile, EverySchemaReadsPositionTimeAndPlacement)
{
    for (int s : {1, 2, 3}) {
        SCOPED_TRACE(s);
        CMimic mimic;
        mimic.SetName("Fan");
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(std::string(KALVIX_SOURCE_DIR) +
                                              "/kalvix/model/process/tests/data/mimic_schema" + std::to_string(s) +
                                              ".hex"),
                                  mimic),
                  RecordRead::Whole);
        EXPECT_DOUBLE_EQ(mimic.GetPosition().GetMillimeters(), s == 1 ? 1250.0 : 1250.5);
        EXPECT_EQ(mimic.GetTime().GetMilliseconds(), 95000);
        EXPECT_EQ(mimic.GetPlacement(), 3);
        // Older records clear the picture; without a storage a schema 3
        // record keeps the one it had.
        EXPECT_EQ(mimic.GetName(), CString(s >= 3 ? "Fan" : ""));
    }
}

}  // namespace mimic_reference_test
