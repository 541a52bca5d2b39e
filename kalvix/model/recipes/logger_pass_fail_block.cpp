/*
 * Keeps a logger's pass/fail block as raw little-endian bytes, so the byte order and struct
 * padding of the host play no part. Load accepts two layouts and holds both in the 208-byte form,
 * which lets the accessors work with one set of offsets. Masks pass through the 32-bit accessors,
 * low word first, and these check the offset against the block size. The conversions to block
 * units keep no state and limit results to the range of the target integer.
 */
#include "kalvix/model/recipes/logger_pass_fail_block.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int32_t ClampToInt32(double v)
{
    // NaN is tested first because it fails both range comparisons and would reach the cast, which
    // is undefined for values that do not fit.
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace

bool CLoggerPassFailBlock::Load(const std::uint8_t* data, std::size_t length)
{
    if (!data || length < kOldSize)
        return false;
    if (static_cast<std::int32_t>(ReadLe32(data + offRecord)) != kRecordNumber)
        return false;
    const std::uint32_t layout = ReadLe32(data + offLayout);
    if (layout == 2) {
        if (length < kSize)
            return false;
        std::memcpy(m_bytes.data(), data, kSize);
        return true;
    }
    if (layout != 1)
        return false;
    // Layout 1 agrees with layout 2 up to byte 175, then has a one-byte probe count at 176 and the
    // level word at 177. Its one mask and one count serve all three tests, so each is copied three
    // times.
    std::array<std::uint8_t, kSize> converted{};
    std::memcpy(converted.data(), data, offValueMask);
    std::memcpy(converted.data() + offName, data + offName, kNameField);
    for (std::size_t maskAt : {std::size_t(offValueMask), std::size_t(offPeakMask), std::size_t(offLevelMask)})
        std::memcpy(converted.data() + maskAt, data + offValueMask, 8);
    const std::uint8_t count = data[176];
    for (std::size_t countAt : {std::size_t(offValueCount), std::size_t(offPeakCount), std::size_t(offLevelCount)})
        converted[countAt] = count;
    std::memcpy(converted.data() + offLevelWord, data + 177, 4);
    m_bytes = converted;
    return true;
}

std::uint32_t CLoggerPassFailBlock::GetU32(std::size_t offset) const
{
    // The last offset that fits is 204, as 204 + 4 = 208.
    if (offset + 4 > kSize)
        return 0;
    return ReadLe32(m_bytes.data() + offset);
}

void CLoggerPassFailBlock::SetU32(std::size_t offset, std::uint32_t value)
{
    if (offset + 4 > kSize)
        return;
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t CLoggerPassFailBlock::GetMask(std::size_t offset) const
{
    return static_cast<std::uint64_t>(GetU32(offset)) | static_cast<std::uint64_t>(GetU32(offset + 4)) << 32;
}

void CLoggerPassFailBlock::SetMask(std::size_t offset, std::uint64_t mask)
{
    SetU32(offset, static_cast<std::uint32_t>(mask));
    SetU32(offset + 4, static_cast<std::uint32_t>(mask >> 32));
}

CString CLoggerPassFailBlock::GetRecipeName() const
{
    const char* field = reinterpret_cast<const char*>(m_bytes.data() + offName);
    std::size_t n = 0;
    while (n < kNameField - 1 && field[n] != '\0')
        ++n;
    return CString(std::string(field, n).c_str());
}

void CLoggerPassFailBlock::SetRecipeName(const CString& name)
{
    std::uint8_t* field = m_bytes.data() + offName;
    // Clearing the whole field removes the tail of a longer old name and leaves a NUL after at
    // most 63 copied bytes.
    std::memset(field, 0, kNameField);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(name.GetLength()), kNameField - 1);
    std::memcpy(field, static_cast<const char*>(name), n);
}

std::vector<int> CLoggerPassFailBlock::GetPresentLevels() const
{
    const std::uint32_t word = GetU32(offLevelWord);
    std::vector<int> levels;
    for (int i = 0; i < kMaxLevels; ++i)
        if (word & (1u << i))
            levels.push_back(i);
    return levels;
}

void CLoggerPassFailBlock::NormaliseProbeCounts(int probeCount)
{
    const struct { std::size_t count, mask; } tests[] = {
        {offValueCount, offValueMask}, {offPeakCount, offPeakMask}, {offLevelCount, offLevelMask}};
    for (const auto& test : tests) {
        const std::uint32_t count = GetU32(test.count);
        // The count is unsigned here, so a stored -1 is also above 16. With probeCount 4 such a
        // test gets count 4 and mask 0xF.
        if (count == 0 || count > static_cast<std::uint32_t>(kMaxProbes)) {
            SetU32(test.count, static_cast<std::uint32_t>(probeCount));
            SetMask(test.mask, AllProbesMask(probeCount));
        }
    }
}

std::int32_t CLoggerPassFailBlock::TemperatureToBlock(double celsius)
{
    return ClampToInt32(std::round(celsius * 16.0));
}

std::int32_t CLoggerPassFailBlock::TimeToBlock(long long milliseconds)
{
    // The integer division drops the remainder: 1234 ms gives 24, which reads back as 1200 ms.
    return ClampToInt32(static_cast<double>(milliseconds / 50));
}

std::uint32_t CLoggerPassFailBlock::ValueToBlock(double value)
{
    if (std::isnan(value) || value <= 0.0)
        return 0;
    if (value >= static_cast<double>(UINT32_MAX))
        return UINT32_MAX;
    return static_cast<std::uint32_t>(value);
}

std::uint64_t CLoggerPassFailBlock::AllProbesMask(int count)
{
    if (count <= 0)
        return 0;
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. A count of 3 gives 8 -
    // 1 = 7.
    if (count >= 64)
        return ~std::uint64_t(0);
    return (std::uint64_t(1) << count) - 1;
}
