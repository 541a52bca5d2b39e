#pragma once
// CBitmapBuffer: a 1-bit-per-pixel picture in the device-independent layout
// (rows bottom-up, each padded to whole 32-bit words, the leftmost pixel in
// the most significant bit of a row's first byte) with the drawing the node
// rasteriser needs: odd-even polygon fill and ellipse fill, set pixels
// white and cleared ones black, a pixel counting when its centre lies
// inside. Rectangles are cut out and their white pixels counted a 32-bit
// word at a time.
//
// Device coordinates: x to the right, y downwards from the top row.

#include "platform/afx/object.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CBitmapBuffer : public CObject
{
    DECLARE_DYNAMIC(CBitmapBuffer)
public:
    // An empty buffer (no bits).
    CBitmapBuffer() = default;
    // A black picture; empty for a size that is not positive or whose bits
    // would exceed kMaxBytes.
    CBitmapBuffer(int width, int height);
    ~CBitmapBuffer() override = default;

    // Largest picture made (bytes of bits).
    static constexpr std::uint64_t kMaxBytes = 64ull * 1024 * 1024;
    // Bytes of the bits of a width x height picture.
    static std::uint64_t ImageBytes(int width, int height);

    bool HasBits() const { return !m_bits.empty(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetStride() const { return m_stride; }
    const std::uint8_t* GetBits() const { return m_bits.data(); }

    // Pixel access from the top-left; outside pixels read 0, writes ignored.
    bool GetPixel(int x, int y) const;
    void SetPixel(int x, int y, bool white);
    // Clears rows from top to bottom (inclusive) to black.
    void ClearRows(int top, int bottom);

    // Fills the polygon (device coordinates, odd-even rule): pixels whose
    // centre lies inside become white or black. Returns the rows touched
    // (first, last), or (1, 0) when none.
    std::pair<int, int> FillPolygon(const std::vector<std::pair<double, double>>& points, bool white);
    // Fills the ellipse inside the box (device coordinates).
    std::pair<int, int> FillEllipse(double left, double top, double right, double bottom, bool white);

    // A copy of the rectangle at (x, y) from the top-left, clamped to the
    // picture; NULL for an empty buffer, a rectangle starting at or right of
    // the right edge, or a row that cannot be copied.
    std::unique_ptr<CBitmapBuffer> GetSubBuffer(int x, int y, int w, int h) const;
    std::unique_ptr<CBitmapBuffer> GetSubBufferCorners(int left, int top, int right, int bottom) const
    {
        return GetSubBuffer(left, top, right - left, bottom - top);
    }
    // White pixels; 0 for an empty buffer.
    int CountSetPixels() const;
    // White pixels of a rectangle without cutting it out (clamped).
    int CountSetPixels(int x, int y, int w, int h) const;
    // Copies count pixels of a row (from the top) from pixel x, left-aligned,
    // into destination (bytes after the last pixel cleared).
    static bool CopyRowBits(const CBitmapBuffer& source, int row, int x, int count, std::uint8_t* destination);

private:
    std::uint8_t* RowBits(int rowFromTop);
    const std::uint8_t* RowBits(int rowFromTop) const;
    void FillSpan(int y, int x0, int x1, bool white);

    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::vector<std::uint8_t> m_bits;
};
