/*
 * Draws shapes into a one-bit picture held in a single byte vector, and cuts out or counts pixels
 * from it. FillPolygon and FillEllipse turn a shape into spans, row by row, and hand them to
 * FillSpan, which clips them to the picture. RowBits maps a row counted from the top to its place
 * in the bottom-up storage. A buffer without bits is a valid state, in which drawing does nothing
 * and counting gives 0.
 */
#include "kalvix/prediction/nodes/bitmap_buffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNAMIC(CBitmapBuffer, CObject)

namespace
{
// The k leftmost bits of a byte (entry 0 the whole byte).
constexpr std::uint8_t kLeftMasks[8] = {0xFF, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};

// A coordinate as a pixel index, kept within reach of the picture so that
// far-away outline points convert safely.
int PixelIndex(double value, int size)
{
    return static_cast<int>(std::clamp(value, -2.0, static_cast<double>(size) + 2.0));
}

int StrideOf(int width)
{
    // Rounds up to whole 32-bit words: 33 pixels give (33 + 31) / 32 = 2 words, or 8 bytes. The
    // sum is taken in 64 bits because width + 31 could overflow an int.
    return static_cast<int>(((static_cast<std::int64_t>(width) + 31) / 32) * 4);
}
}  // namespace

std::uint64_t CBitmapBuffer::ImageBytes(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<std::uint64_t>(StrideOf(width)) * static_cast<std::uint64_t>(height);
}

CBitmapBuffer::CBitmapBuffer(int width, int height)
{
    const std::uint64_t bytes = ImageBytes(width, height);
    if (bytes == 0 || bytes > kMaxBytes)
        return;
    m_width = width;
    m_height = height;
    m_stride = StrideOf(width);
    m_bits.assign(static_cast<std::size_t>(bytes), 0);
}

std::uint8_t* CBitmapBuffer::RowBits(int rowFromTop)
{
    // The top row is stored last: with a height of 3, row 0 starts 2 strides in and row 2 at the
    // start. The row is not checked here, so callers must keep it within 0..height-1.
    return m_bits.data() + static_cast<std::size_t>(m_height - rowFromTop - 1) * static_cast<std::size_t>(m_stride);
}

const std::uint8_t* CBitmapBuffer::RowBits(int rowFromTop) const
{
    return m_bits.data() + static_cast<std::size_t>(m_height - rowFromTop - 1) * static_cast<std::size_t>(m_stride);
}

bool CBitmapBuffer::GetPixel(int x, int y) const
{
    if (!HasBits() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    return (RowBits(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
}

void CBitmapBuffer::SetPixel(int x, int y, bool white)
{
    if (!HasBits() || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    std::uint8_t& byte = RowBits(y)[x >> 3];
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
    byte = white ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

void CBitmapBuffer::ClearRows(int top, int bottom)
{
    // With the clamping, the (1, 0) result of a fill that touched nothing can be passed in as it
    // is, since the loop then has no rows.
    top = std::max(top, 0);
    bottom = std::min(bottom, m_height - 1);
    for (int y = top; y <= bottom; ++y)
        std::memset(RowBits(y), 0, static_cast<std::size_t>(m_stride));
}

// Pixels x0..x1 (inclusive) of a row.
void CBitmapBuffer::FillSpan(int y, int x0, int x1, bool white)
{
    x0 = std::max(x0, 0);
    x1 = std::min(x1, m_width - 1);
    if (x0 > x1 || y < 0 || y >= m_height)
        return;
    std::uint8_t* row = RowBits(y);
    int x = x0;
    // Single pixels are set up to the next byte boundary, then whole bytes at once, then the
    // remaining pixels. For 5..18 that is pixels 5 to 7, byte 1 for 8 to 15, and pixels 16 to 18.
    // Without the first step memset would overwrite pixels left of the span.
    while (x <= x1 && (x & 7) != 0)
        SetPixel(x++, y, white);
    const int wholeBytes = (x1 + 1 - x) / 8;
    if (wholeBytes > 0)
    {
        std::memset(row + (x >> 3), white ? 0xFF : 0x00, static_cast<std::size_t>(wholeBytes));
        x += wholeBytes * 8;
    }
    while (x <= x1)
        SetPixel(x++, y, white);
}

std::pair<int, int> CBitmapBuffer::FillPolygon(const std::vector<std::pair<double, double>>& points, bool white)
{
    if (!HasBits() || points.size() < 3)
        return {1, 0};
    double minY = points[0].second;
    double maxY = points[0].second;
    for (const auto& p : points)
    {
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    if (!std::isfinite(minY) || !std::isfinite(maxY))
        return {1, 0};
    const int first = std::max(0, PixelIndex(std::floor(minY - 0.5), m_height));
    const int last = std::min(m_height - 1, PixelIndex(std::ceil(maxY - 0.5), m_height));
    std::vector<double> crossings;
    int touchedFirst = 1;
    int touchedLast = 0;
    const std::size_t n = points.size();
    for (int y = first; y <= last; ++y)
    {
        const double sy = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i)
        {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % n];
            // Half-open in y so a vertex on the scanline counts once.
            if ((a.second <= sy) == (b.second <= sy))
                continue;
            // The two ends lie on different sides of the scanline, so their heights differ and the
            // divisor is not zero.
            crossings.push_back(a.first + (sy - a.second) * (b.first - a.first) / (b.second - a.second));
        }
        if (crossings.size() < 2)
            continue;
        // Sorted crossings are taken in pairs, which is the odd-even rule: 1, 3, 5 and 8 fill 1 to
        // 3 and 5 to 8 and leave the gap between them.
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
        {
            // Pixels whose centre x + 0.5 lies in [left, right).
            const double left = std::max(crossings[k], -1.0);
            const double right = std::min(crossings[k + 1], static_cast<double>(m_width) + 1.0);
            if (!(left <= right))
                continue;
            // A centre exactly on an edge belongs to the span on its right: at 4.5 a left edge
            // starts at pixel 4 and a right edge ends at pixel 3, so adjoining spans neither
            // overlap nor leave a gap.
            const int x0 = PixelIndex(std::ceil(left - 0.5), m_width);
            const int x1 = PixelIndex(std::ceil(right - 0.5), m_width) - 1;
            if (x0 > x1)
                continue;
            FillSpan(y, x0, x1, white);
            // While first is greater than last nothing has been touched yet, so the first filled
            // row replaces the starting value of 1 instead of being compared with it.
            touchedFirst = touchedFirst > touchedLast ? y : std::min(touchedFirst, y);
            touchedLast = std::max(touchedLast, y);
        }
    }
    return {touchedFirst, touchedLast};
}

std::pair<int, int> CBitmapBuffer::FillEllipse(double left, double top, double right, double bottom, bool white)
{
    if (!HasBits())
        return {1, 0};
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    // ry must not be zero, as it divides below. The negated tests also turn away NaN, which a
    // plain "rx <= 0.0" would let through.
    if (!(rx > 0.0) || !(ry > 0.0) || !std::isfinite(cx) || !std::isfinite(cy))
        return {1, 0};
    const int first = std::max(0, PixelIndex(std::floor(top), m_height));
    const int last = std::min(m_height - 1, PixelIndex(std::ceil(bottom), m_height));
    int touchedFirst = 1;
    int touchedLast = 0;
    for (int y = first; y <= last; ++y)
    {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy >= 1.0)
            continue;
        // Half the width of the ellipse at the row's centre line. For a box from 0 to 4 both ways,
        // row 0 has dy = -0.75 and half about 1.32, which fills pixels 1 and 2.
        const double half = rx * std::sqrt(1.0 - dy * dy);
        const int x0 = PixelIndex(std::ceil(cx - half - 0.5), m_width);
        const int x1 = PixelIndex(std::ceil(cx + half - 0.5), m_width) - 1;
        if (x0 > x1)
            continue;
        FillSpan(y, x0, x1, white);
        touchedFirst = touchedFirst > touchedLast ? y : std::min(touchedFirst, y);
        touchedLast = std::max(touchedLast, y);
    }
    return {touchedFirst, touchedLast};
}

bool CBitmapBuffer::CopyRowBits(const CBitmapBuffer& source, int row, int x, int count, std::uint8_t* destination)
{
    if (!source.HasBits() || !destination || row < 0 || row >= source.m_height || x < 0 || x >= source.m_width ||
        count <= 0 || x + count > source.m_width)
        return false;
    const std::uint8_t* bits = source.RowBits(row);
    const int bytes = (count + 7) / 8;
    const int shift = x & 7;
    const int start = x >> 3;
    for (int i = 0; i < bytes; ++i)
    {
        const int at = start + i;
        unsigned value = static_cast<unsigned>(bits[at]) << shift;
        // An unaligned output byte joins two source bytes: at x = 3 it takes the low 5 bits of one
        // and the top 3 of the next. The last byte of a row has no successor, and reading on would
        // leave the row.
        if (shift != 0 && at + 1 < source.m_stride)
            value |= static_cast<unsigned>(bits[at + 1]) >> (8 - shift);
        destination[i] = static_cast<std::uint8_t>(value & 0xFF);
    }
    const int tail = count & 7;
    if (tail != 0)
        destination[bytes - 1] &= kLeftMasks[tail];
    return true;
}

std::unique_ptr<CBitmapBuffer> CBitmapBuffer::GetSubBuffer(int x, int y, int w, int h) const
{
    if (!HasBits())
        return nullptr;
    x = std::clamp(x, 0, m_width);
    y = std::clamp(y, 0, m_height);
    w = std::clamp(w, 0, m_width - x);
    h = std::clamp(h, 0, m_height - y);
    auto result = std::make_unique<CBitmapBuffer>();
    result->m_width = w;
    result->m_height = h;
    result->m_stride = StrideOf(w);
    result->m_bits.assign(static_cast<std::size_t>(result->m_stride) * static_cast<std::size_t>(h), 0);
    if (h == 0)
        return result;
    // A width of 0 makes CopyRowBits refuse the first row, hence the null result.
    for (int r = 0; r < h; ++r)
        if (!CopyRowBits(*this, y + r, x, w, result->RowBits(r)))
            return nullptr;
    return result;
}

int CBitmapBuffer::CountSetPixels() const
{
    if (!HasBits() || m_stride == 0)
        return 0;
    return CountSetPixels(0, 0, m_width, m_height);
}

int CBitmapBuffer::CountSetPixels(int x, int y, int w, int h) const
{
    if (!HasBits())
        return 0;
    const int x0 = std::clamp(x, 0, m_width);
    const int y0 = std::clamp(y, 0, m_height);
    const int x1 = std::clamp(x + std::max(w, 0), 0, m_width);
    const int y1 = std::clamp(y + std::max(h, 0), 0, m_height);
    if (x0 >= x1 || y0 >= y1)
        return 0;
    int count = 0;
    const int firstWord = x0 / 32;
    const int lastWord = (x1 - 1) / 32;
    for (int row = y0; row < y1; ++row)
    {
        const std::uint8_t* bits = RowBits(row);
        for (int word = firstWord; word <= lastWord; ++word)
        {
            // The word's pixels in order, most significant bit first.
            const std::uint8_t* at = bits + word * 4;
            std::uint32_t value = (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
                                  (static_cast<std::uint32_t>(at[2]) << 8) | static_cast<std::uint32_t>(at[3]);
            if (value == 0)
                continue;
            // For pixels 5 to 39, word 0 is cut at from = 5 and word 1 at to = 8. The second mask
            // also removes padding bits at the end of a row. The tests on from and to keep the
            // shifts below 32, since shifting a 32-bit value by 32 is undefined.
            const int from = std::max(x0 - word * 32, 0);
            const int to = std::min(x1 - word * 32, 32);  // exclusive
            if (from > 0)
                value &= 0xFFFFFFFFu >> from;
            if (to < 32)
                value &= ~(0xFFFFFFFFu >> to);
            count += std::popcount(value);
        }
    }
    return count;
}
