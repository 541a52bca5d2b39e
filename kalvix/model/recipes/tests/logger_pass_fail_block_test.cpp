// The logger pass/fail block: value conversions, checked reading of what a
// logger reports, and the older 181-byte layout.
#include "kalvix/model/recipes/logger_pass_fail_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace logger_pass_fail_block_test {

namespace {

using Block = CLoggerPassFailBlock;

// Builds a zeroed record that passes the header check: 14 in byte 0 and the layout number in byte
// 4. Only the low byte of the layout is stored, which is enough for the values 1 to 3 used here.
std::vector<std::uint8_t> Reported(std::uint32_t layout, std::size_t size)
{
    std::vector<std::uint8_t> bytes(size, 0);
    bytes[0] = 14;
    bytes[4] = static_cast<std::uint8_t>(layout);
    return bytes;
}

// Writes the value lowest byte first, whatever the host's byte order. The caller must leave room
// for four bytes from the given offset, as the vector's index operator does not check: at 177 in a
// 181-byte record it fills 177 to 180, the very end.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(LoggerPassFailBlock, ValueConversions)
{
    // Temperatures are stored in sixteenths of a degree: 245.3 * 16 = 3924.8 rounds to 3925, which
    // reads back as 3925 / 16 = 245.3125.
    EXPECT_EQ(Block::TemperatureToBlock(245.3), 3925);
    EXPECT_DOUBLE_EQ(Block::TemperatureFromBlock(3925), 245.3125);
    // Below zero the value is rounded to nearest as well, not toward zero.
    EXPECT_EQ(Block::TemperatureToBlock(-10.0), -160);
    // -0.04 * 16 = -0.64, nearest to -1; cutting off the fraction would give 0.
    EXPECT_EQ(Block::TemperatureToBlock(-0.04), -1);
    EXPECT_DOUBLE_EQ(Block::TemperatureFromBlock(-160), -10.0);
    // Times are stored in steps of 50 ms and cut, not rounded: 599999 / 50 = 11999.98 becomes
    // 11999, so up to 49 ms are lost on the way back.
    EXPECT_EQ(Block::TimeToBlock(599999), 11999);
    EXPECT_EQ(Block::TimeFromBlock(11999), 599950);
    // Product values never wrap: below 0 they are 0.
    EXPECT_EQ(Block::ValueToBlock(-5.0), 0u);
    // Too large a value stops at the highest 32-bit number, and a fraction is dropped.
    EXPECT_EQ(Block::ValueToBlock(1e12), 0xFFFFFFFFu);
    EXPECT_EQ(Block::ValueToBlock(17.9), 17u);
    EXPECT_EQ(Block::AllProbesMask(8), 0xFFu);
    EXPECT_EQ(Block::AllProbesMask(0), 0u);
    // Shifting a 64-bit one by 64 places is undefined in C++, so a full mask cannot come from the
    // plain shift and subtract.
    EXPECT_EQ(Block::AllProbesMask(64), ~0ull);
}

TEST(LoggerPassFailBlock, ReportedBlocksAreChecked)
{
    Block block;
    // A nonzero flag word set beforehand makes visible whether a refused load has touched the
    // block.
    block.SetU32(Block::offFlags, 0x5);
    EXPECT_FALSE(block.Load(nullptr, 208));
    const auto full = Reported(2, 208);
    EXPECT_FALSE(block.Load(full.data(), 207));        // layout 2 but short
    auto wrongRecord = full;
    wrongRecord[0] = 13;
    EXPECT_FALSE(block.Load(wrongRecord.data(), wrongRecord.size()));
    const auto unknownLayout = Reported(3, 208);
    EXPECT_FALSE(block.Load(unknownLayout.data(), unknownLayout.size()));
    EXPECT_EQ(block.GetU32(Block::offFlags), 0x5u);     // unchanged by refusals
    EXPECT_TRUE(block.Load(full.data(), full.size()));
    // The accepted record is zero here, so the earlier 0x5 has really been replaced.
    EXPECT_EQ(block.GetU32(Block::offFlags), 0u);
}

TEST(LoggerPassFailBlock, RecipeNameIsBoundedByItsField)
{
    auto bytes = Reported(2, 208);
    // The name field takes bytes 112 to 175, and the B bytes after it would show up in the name if
    // reading ran past its end.
    std::memset(bytes.data() + 112, 'A', 64);           // no NUL in the field
    std::memset(bytes.data() + 176, 'B', 32);
    Block block;
    ASSERT_TRUE(block.Load(bytes.data(), bytes.size()));
    // At most 63 characters are returned, even when all 64 bytes of the field are filled.
    EXPECT_EQ(block.GetRecipeName().GetLength(), 63);
    // The 14 bytes are 9 letters, the NUL and 4 more letters. The name has to end at that NUL
    // although the field goes on with other text.
    std::memcpy(bytes.data() + 112, "Lead free\0junk", 14);
    ASSERT_TRUE(block.Load(bytes.data(), bytes.size()));
    EXPECT_STREQ(static_cast<const char*>(block.GetRecipeName()), "Lead free");

    // Writing cuts 80 characters to 63 and puts the NUL in the field's last byte, 175.
    block.SetRecipeName(CString(std::string(80, 'x').c_str()));
    EXPECT_EQ(block.GetRecipeName().GetLength(), 63);
    EXPECT_EQ(block.Data()[112 + 63], 0);
    EXPECT_EQ(block.Data()[176], 'B');                  // the next field is untouched
}

TEST(LoggerPassFailBlock, LevelsAreReadFromTheirOwnEntries)
{
    Block block;
    // Bits 0 and 2 give the zero-based levels 0 and 2; bit 31 is the test switch and must not be
    // listed as a level.
    block.SetU32(Block::offLevelWord, 0x80000005u);     // levels 1 and 3, level test on
    EXPECT_EQ(block.GetPresentLevels(), (std::vector<int>{0, 2}));
    block.SetU32(Block::offLevelWord, 0x2u);
    EXPECT_EQ(block.GetPresentLevels(), (std::vector<int>{1}));
    EXPECT_EQ(Block::LevelSwitchBit(2), 0x800u);
    EXPECT_EQ(Block::LevelMinimumBit(1), 0x200u);
    EXPECT_EQ(Block::LevelMaximumBit(0), 0x80u);
}

// The older record has one probe mask at 104 and one count at 176. Loading spreads both over the
// separate value, peak and level entries, so later code can use one layout.
TEST(LoggerPassFailBlock, OlderLayoutAndProbeCounts)
{
    auto old = Reported(1, 181);
    Put32(old, 20, 0x4001);
    old[104] = 0x0F;
    std::memcpy(old.data() + 112, "Old", 4);
    old[176] = 4;
    // The level word starts at the odd offset 177, so it is put together byte by byte.
    Put32(old, 177, 0x80000003u);
    Block block;
    ASSERT_TRUE(block.Load(old.data(), old.size()));
    EXPECT_EQ(block.GetU32(Block::offFlags), 0x4001u);
    for (std::size_t mask : {std::size_t(Block::offValueMask), std::size_t(Block::offPeakMask), std::size_t(Block::offLevelMask)})
        EXPECT_EQ(block.GetMask(mask), 0x0Fu);
    for (std::size_t count : {std::size_t(Block::offValueCount), std::size_t(Block::offPeakCount), std::size_t(Block::offLevelCount)})
        EXPECT_EQ(block.GetU32(count), 4u);
    EXPECT_EQ(block.GetU32(Block::offLevelWord), 0x80000003u);
    EXPECT_STREQ(static_cast<const char*>(block.GetRecipeName()), "Old");

    // Counts of 0 or above 16 take the logger's count and all its probes.
    block.SetU32(Block::offPeakCount, 0);
    block.SetU32(Block::offLevelCount, 40);
    // Each test is treated by itself: peak (0) and level (40) become 8 with a full mask where
    // checked, while the value count of 4 is in range and keeps its mask 0x0F.
    block.NormaliseProbeCounts(8);
    EXPECT_EQ(block.GetU32(Block::offPeakCount), 8u);
    EXPECT_EQ(block.GetMask(Block::offPeakMask), 0xFFu);
    EXPECT_EQ(block.GetU32(Block::offLevelCount), 8u);
    EXPECT_EQ(block.GetU32(Block::offValueCount), 4u);
    EXPECT_EQ(block.GetMask(Block::offValueMask), 0x0Fu);
}

}  // namespace

}  // namespace logger_pass_fail_block_test
