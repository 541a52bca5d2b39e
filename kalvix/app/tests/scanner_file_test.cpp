#include "kalvix/app/scanner_file.h"

#include <sstream>

namespace scanner_file_test {

SScannerFile Read(const std::string& text)
{
    std::istringstream in(text);
    return SScannerFile::Read(in);
}

TEST(ScannerFile, HeaderAndDataLines)
{
    // Lines 1 to 3 the header, data from line 5 on: line 4 is skipped.
    const SScannerFile file =
        Read("StartOfDataAtLine 5\nNumberOfLines: 3\nNumberOfPixels: 2\n9\t9\t\n12\t13\t14\n1\t2\t3\t\n4\n5\t6\t\n");
    ASSERT_EQ(file.matrix.size(), 2u);
    ASSERT_EQ(file.matrix[0].size(), 3u);
    // 14 has no closing tab; the third value of a line past two pixels is
    // dropped; a line without a tab fills nothing; a fourth line is dropped.
    EXPECT_EQ(file.matrix[0], (std::vector<int>{12, 1, 0}));
    EXPECT_EQ(file.matrix[1], (std::vector<int>{13, 2, 0}));
    EXPECT_FALSE(file.tooLarge);
}

TEST(ScannerFile, HeaderRules)
{
    // A colon stops the number: the start line reads 0, data follow the
    // pixel line at once.
    SScannerFile file = Read("StartOfDataAtLine:20\nNumberOfLines: 1\nNumberOfPixels: 1\n7\t\n");
    ASSERT_EQ(file.matrix.size(), 1u);
    EXPECT_EQ(file.matrix[0][0], 7);
    // The keys are looked for in their order only.
    EXPECT_TRUE(Read("NumberOfLines: 1\nStartOfDataAtLine 1\nNumberOfPixels: 1\n7\t\n").matrix.empty());
    // A size of 0 or no number leaves the matrix empty.
    EXPECT_TRUE(Read("StartOfDataAtLine 1\nNumberOfLines: x\nNumberOfPixels: 4\n7\t\n").matrix.empty());
    EXPECT_TRUE(Read("").matrix.empty());
}

// A header asking for more than 16 million cells is refused before any
// memory is taken for it.
TEST(ScannerFile, AHugeHeaderIsRefused)
{
    const SScannerFile file = Read("StartOfDataAtLine 1\nNumberOfLines: 100000\nNumberOfPixels: 100000\n1\t\n");
    EXPECT_TRUE(file.tooLarge);
    EXPECT_TRUE(file.matrix.empty());
    EXPECT_FALSE(Read("StartOfDataAtLine 1\nNumberOfLines: 4000\nNumberOfPixels: 4000\n1\t\n").tooLarge);
}

} // namespace scanner_file_test
