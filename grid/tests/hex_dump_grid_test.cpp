// The hex dump grid: its layout, the texts of bytes and appending with
// scrolling by whole rows.
#include "grid/hex_dump_grid.h"
#include "grid/tests/grid_test_fixture.h"

#include <string>
#include <vector>

namespace hex_dump_grid_test {

using kalvix::grid::test::GridFixture;

class HexDumpTest : public GridFixture
{
protected:
    HexDumpTest()
    {
        dump = std::make_unique<CHexDumpGrid>();
        dump->Initialize();
        dump->SetRowCount(10);
        dump->SetColCount(20);
    }
    static std::vector<unsigned char> Bytes(int count, int first)
    {
        std::vector<unsigned char> bytes;
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<unsigned char>(first + i));
        return bytes;
    }
    CString At(DWORD row, DWORD col) const { return dump->GetCellCStringValue(row, col); }
    std::unique_ptr<CHexDumpGrid> dump;
};

TEST_F(HexDumpTest, ABlockMustBeSmallerThanTheGrid)
{
    dump->SetDisplayType(CHexDumpGrid::HEXADECIMAL);
    const auto big = Bytes(200, 0);
    EXPECT_FALSE(dump->AddBytes(big.data(), 200));
    EXPECT_EQ(At(1, 1), CString(""));
    EXPECT_EQ(dump->GetCurrentRow(), 1u);
    EXPECT_TRUE(dump->AddBytes(big.data(), 199));
    EXPECT_EQ(At(1, 11), CString("0A"));
    EXPECT_EQ(At(10, 19), CString("C6"));
    EXPECT_EQ(dump->GetCurrentRow(), 10u);
    EXPECT_EQ(dump->GetCurrentColumn(), 20u);

    CHexDumpGrid empty;
    empty.Initialize();
    const unsigned char one = 1;
    EXPECT_FALSE(empty.AddBytes(&one, 1));
    EXPECT_FALSE(empty.SetBytes(1, 1, &one, 1));
}

TEST_F(HexDumpTest, AFullGridScrollsByWholeRows)
{
    dump->SetDisplayType(CHexDumpGrid::HEXADECIMAL);
    // Position (11, 1) after a block that filled the grid exactly: 25 bytes
    // delete two rows and land in row 9 and the first five cells of row 10.
    const auto first = Bytes(100, 0), second = Bytes(100, 100);
    ASSERT_TRUE(dump->AddBytes(first.data(), 100));
    ASSERT_TRUE(dump->AddBytes(second.data(), 100));
    EXPECT_EQ(dump->GetCurrentRow(), 11u);
    const auto next = Bytes(25, 0xE0);
    ASSERT_TRUE(dump->AddBytes(next.data(), 25));
    EXPECT_EQ(At(9, 1), CString("E0"));
    EXPECT_EQ(At(10, 5), CString("F8"));
    EXPECT_EQ(At(8, 20), CString("C7"));   // the last byte before, moved up two rows
    EXPECT_EQ(At(1, 1), CString("28"));
    EXPECT_EQ(dump->GetCurrentRow(), 10u);
    EXPECT_EQ(dump->GetCurrentColumn(), 6u);

    // Only (10, 20) free: two rows go, the bytes run from (8, 20) to (10, 4).
    ASSERT_TRUE(dump->SetBytes(10, 20, next.data(), 25));
    EXPECT_EQ(At(8, 20), CString("E0"));
    EXPECT_EQ(At(9, 1), CString("E1"));
    EXPECT_EQ(At(10, 4), CString("F8"));
    EXPECT_EQ(dump->GetCurrentRow(), 10u);
    EXPECT_EQ(dump->GetCurrentColumn(), 5u);
    EXPECT_EQ(dump->GetRowCount(), 10);
    // The row headers repeat every five rows.
    EXPECT_EQ(At(1, 0), CString("00"));
    EXPECT_EQ(At(5, 0), CString("80"));
    EXPECT_EQ(At(6, 0), CString("00"));
}

TEST_F(HexDumpTest, CharactersAndTheirHeaders)
{
    dump->SetDisplayType(CHexDumpGrid::CHARACTERS);
    const unsigned char bytes[] = {0x20, '\t', 0xC0, 'A', 0x7E, 0x7F};
    ASSERT_TRUE(dump->AddBytes(bytes, 6));
    const char* expected[] = {".", ".", ".", "A", "~", "."};
    for (DWORD c = 1; c <= 6; ++c)
        EXPECT_EQ(At(1, c), CString(expected[c - 1])) << c;
    for (DWORD c = 1; c <= 20; ++c)
        EXPECT_EQ(At(0, c), CString(std::to_string((c - 1) % 10).c_str())) << c;
    EXPECT_EQ(dump->GetColWidth(1), 10);
    EXPECT_EQ(CHexDumpGrid::ByteText(10, CHexDumpGrid::HEXADECIMAL), CString("0A"));
    EXPECT_EQ(CHexDumpGrid::ByteText(0x20, 7), CString(" "));   // other types: raw characters
}

} // namespace hex_dump_grid_test
