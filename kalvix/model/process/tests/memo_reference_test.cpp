// Memo records of schemas 1 to 4 laid out by hand (tests/data) and read
// through the real reader field by field.
#include "kalvix/model/process/memo.h"
#include "kalvix/testing/hex_file.h"

#include <gtest/gtest.h>

#include <string>

namespace memo_reference_test {

using archive_bytes::ReadHexFile;
using archive_bytes::ReadWholeRecord;
using archive_bytes::RecordRead;

// Checks one reference record per schema against the values written into it. A field that the
// schema does not carry yet must match a default memo.
TEST(MemoReferenceFile, EverySchemaReadsItsFieldsAndKeepsTheRest)
{
    const std::string dir = std::string(KALVIX_SOURCE_DIR) + "/kalvix/model/process/tests/data/";
    // Supplies the expected value of missing fields, so the checks follow the constructor if its
    // defaults change.
    const CMemo fresh;
    for (int s : {1, 2, 3, 4}) {
        SCOPED_TRACE(s);
        CMemo memo;
        // Must stop the test on failure, since the field checks below mean nothing on a partly
        // read memo.
        ASSERT_EQ(ReadWholeRecord(ReadHexFile(dir + "memo_schema" + std::to_string(s) + ".hex"), memo),
                  RecordRead::Whole);
        EXPECT_EQ(memo.GetText(), CString("peak here"));
        CMilliseconds time;
        double value = 0.0;
        memo.GetPosition(time, value);
        EXPECT_EQ(time.GetMilliseconds(), 12000);
        EXPECT_DOUBLE_EQ(value, 245.5);
        // Overwrites the outputs of GetPosition, so the position has to be checked before this
        // call.
        memo.GetEndPoint(time, value);
        EXPECT_EQ(time.GetMilliseconds(), 15000);
        EXPECT_DOUBLE_EQ(value, 200.25);
        EXPECT_EQ(memo.GetPointerStyle(), 2);
        EXPECT_EQ(memo.GetSecondColour(), 0x00FF00u);
        EXPECT_EQ(memo.GetColour(), 0x0000FFu);
        EXPECT_EQ(memo.IsPointerHidden(), 1);
        // At schema 2 the type is 3, while the next three fields still equal those of fresh.
        EXPECT_EQ(memo.GetMemoType(), s >= 2 ? 3 : fresh.GetMemoType());
        EXPECT_EQ(memo.m_nTransparentColour, s >= 3 ? 0x123456u : fresh.m_nTransparentColour);
        EXPECT_EQ(memo.m_bShowValue, s >= 3 ? 1 : fresh.m_bShowValue);
        EXPECT_EQ(memo.m_nSymbolIndex, s >= 4 ? 6 : fresh.m_nSymbolIndex);
    }
}

}  // namespace memo_reference_test
