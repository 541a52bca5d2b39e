// Packed DIB blocks: header queries, validation, copying, halving, grey
// scale, RLE expansion and depth conversions.
#include "kalvix/foundation/pictures/dib.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "DIB layout assumes a little-endian host");

namespace {

// Everything a transformation needs to know about a checked block.
struct DibView {
    DibInfoHeader header{};
    uint8_t* base = nullptr;
    uint32_t colours = 0;
    size_t tableOffset = dib::kInfoHeaderSize;
    size_t bitsOffset = 0;
    uint32_t rowSize = 0;
    int width = 0;
    int height = 0;  // magnitude
    uint64_t imageBytes = 0;

    uint8_t* Bits() const { return base + bitsOffset; }
    uint8_t* Row(int r) const { return Bits() + static_cast<size_t>(r) * rowSize; }
    const DibRgbQuad* Table() const { return reinterpret_cast<const DibRgbQuad*>(base + tableOffset); }
    DibRgbQuad Colour(uint32_t index) const
    {
        if (index < colours)
            return Table()[index];
        return DibRgbQuad{0, 0, 0, 0};
    }
    uint32_t Mask(int i) const
    {
        uint32_t m = 0;
        std::memcpy(&m, base + tableOffset + colours * 4 + i * 4, 4);
        return m;
    }
};

bool IsKnownBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Checks the header of a block against the block's size.
bool ViewDib(HDIB dib, DibView& v)
{
    if (!dib || dib->Size() < dib::kInfoHeaderSize)
        return false;
    std::memcpy(&v.header, dib->Data(), sizeof v.header);
    const DibInfoHeader& h = v.header;
    if (h.biSize != dib::kInfoHeaderSize)
        return false;
    if (h.biWidth <= 0 || h.biWidth > dib::kMaxSide || h.biHeight == 0 || h.biHeight < -dib::kMaxSide ||
        h.biHeight > dib::kMaxSide)
        return false;
    if (!IsKnownBitCount(h.biBitCount))
        return false;
    switch (h.biCompression) {
    case dib::kRgb:
        break;
    case dib::kRle8:
        if (h.biBitCount != 8)
            return false;
        break;
    case dib::kRle4:
        if (h.biBitCount != 4)
            return false;
        break;
    case dib::kBitFields:
        if (h.biBitCount != 16 && h.biBitCount != 32)
            return false;
        break;
    default:
        return false;
    }
    v.colours = DibColorCountOf(h);
    if (v.colours > 256)
        return false;
    v.base = dib->Data();
    v.width = h.biWidth;
    v.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    v.rowSize = DibRowSize(v.width, h.biBitCount);
    v.bitsOffset = DibBitsOffset(h);
    if (v.bitsOffset > dib->Size())
        return false;
    if (h.biCompression == dib::kRle8 || h.biCompression == dib::kRle4)
        v.imageBytes = h.biSizeImage ? h.biSizeImage : dib->Size() - v.bitsOffset;
    else
        v.imageBytes = static_cast<uint64_t>(v.rowSize) * v.height;
    if (v.imageBytes > dib::kMaxImageBytes || v.imageBytes > dib->Size() - v.bitsOffset)
        return false;
    return true;
}

bool IsRle(const DibView& v)
{
    return v.header.biCompression == dib::kRle8 || v.header.biCompression == dib::kRle4;
}

// A new block for a DIB of the given header; the table and masks are left 0.
HDIB NewDib(int width, int height, int bits, uint32_t compression, uint32_t tableEntries, uint32_t clrUsed,
            int32_t xPels = dib::kDefaultPelsPerMeter, int32_t yPels = dib::kDefaultPelsPerMeter)
{
    if (width <= 0 || height <= 0 || width > dib::kMaxSide || height > dib::kMaxSide)
        return nullptr;
    uint64_t row = DibRowSize(width, bits);
    uint64_t image = row * static_cast<uint64_t>(height);
    if (image > dib::kMaxImageBytes)
        return nullptr;
    size_t masks = compression == dib::kBitFields ? 12 : 0;
    HDIB out = DibAlloc(dib::kInfoHeaderSize + tableEntries * 4 + masks + image);
    if (!out)
        return nullptr;
    DibInfoHeader h{};
    h.biSize = dib::kInfoHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<uint16_t>(bits);
    h.biCompression = compression;
    h.biSizeImage = static_cast<uint32_t>(image);
    h.biXPelsPerMeter = xPels;
    h.biYPelsPerMeter = yPels;
    h.biClrUsed = clrUsed;
    h.biClrImportant = 0;
    std::memcpy(out->Data(), &h, sizeof h);
    return out;
}

void SetClrImportant(HDIB dib, uint32_t value)
{
    std::memcpy(dib->Data() + offsetof(DibInfoHeader, biClrImportant), &value, 4);
}

DibRgbQuad* TableOf(HDIB dib)
{
    return reinterpret_cast<DibRgbQuad*>(dib->Data() + dib::kInfoHeaderSize);
}

// Pixel index of a palette DIB (1, 4, 8 bits).
inline uint32_t GetIndex(const uint8_t* row, int x, int bits)
{
    switch (bits) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    default:
        return row[x];
    }
}

inline void SetIndex(uint8_t* row, int x, int bits, uint32_t value)
{
    switch (bits) {
    case 1: {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if (value & 1)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= static_cast<uint8_t>(~bit);
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0xF0) | (value & 0x0F));
        else
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0x0F) | ((value & 0x0F) << 4));
        break;
    default:
        row[x] = static_cast<uint8_t>(value);
        break;
    }
}

int Luminance(int r, int g, int b)
{
    return (77 * r + 151 * g + 28 * b) / 256;
}

// Red, green and blue of a 16- or 32-bit pixel through the masks.
void MaskedPixel(const DibView& v, const uint8_t* p, uint8_t& r, uint8_t& g, uint8_t& b)
{
    uint32_t value = 0;
    uint32_t rm, gm, bm;
    if (v.header.biBitCount == 16) {
        value = static_cast<uint32_t>(p[0] | (p[1] << 8));
        rm = 0x7C00;
        gm = 0x03E0;
        bm = 0x001F;
    } else {
        std::memcpy(&value, p, 4);
        rm = 0xFF0000;
        gm = 0x00FF00;
        bm = 0x0000FF;
    }
    if (v.header.biCompression == dib::kBitFields) {
        rm = v.Mask(0);
        gm = v.Mask(1);
        bm = v.Mask(2);
    }
    r = MaskedComponent(value, rm);
    g = MaskedComponent(value, gm);
    b = MaskedComponent(value, bm);
}

// Error diffusion onto a 24-bit source: right 3/8, below 3/8, below-right 1/4.
void Diffuse(const DibView& v, int x, int y, int er, int eg, int eb)
{
    auto add = [&](int px, int py, int num, int den) {
        if (px >= v.width || py >= v.height)
            return;
        uint8_t* p = v.Row(py) + static_cast<size_t>(px) * 3;
        int e[3] = {eb, eg, er};
        for (int i = 0; i < 3; ++i) {
            int value = p[i] + e[i] * num / den;
            p[i] = static_cast<uint8_t>(std::clamp(value, 0, 255));
        }
    };
    add(x + 1, y, 3, 8);
    add(x, y + 1, 3, 8);
    add(x + 1, y + 1, 1, 4);
}

}  // namespace

void DibDeleter::operator()(CDibBlock* p) const
{
    DibFree(p);
}

HDIB DibAlloc(size_t size)
{
    if (size == 0 || size > dib::kMaxImageBytes + 4096)
        return nullptr;
    try {
        return new CDibBlock(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool DibReAlloc(HDIB dib, size_t size)
{
    if (!dib || size == 0 || size > dib::kMaxImageBytes + 4096)
        return false;
    try {
        dib->Resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void DibFree(HDIB dib)
{
    delete dib;
}

size_t DibBlockSize(HDIB dib)
{
    return dib ? dib->Size() : 0;
}

uint8_t* DibData(HDIB dib)
{
    return dib ? dib->Data() : nullptr;
}

HDIB CopyGlobalBlock(HDIB dib)
{
    if (!dib)
        return nullptr;
    try {
        return new CDibBlock(*dib);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

uint32_t DibColorCountOf(const DibInfoHeader& h)
{
    if (h.biClrUsed != 0)
        return h.biClrUsed;
    if (h.biBitCount < 16)
        return 1u << h.biBitCount;
    return 0;
}

size_t DibBitsOffset(const DibInfoHeader& h)
{
    size_t offset = h.biSize + static_cast<size_t>(DibColorCountOf(h)) * 4;
    if (h.biCompression == dib::kBitFields)
        offset += 12;
    return offset;
}

uint32_t DibColorCount(const void* lockedDib)
{
    if (!lockedDib)
        return 0;
    DibInfoHeader h;
    std::memcpy(&h, lockedDib, sizeof h);
    return DibColorCountOf(h);
}

uint8_t* DibBitsPointer(void* lockedDib)
{
    if (!lockedDib)
        return nullptr;
    DibInfoHeader h;
    std::memcpy(&h, lockedDib, sizeof h);
    return static_cast<uint8_t*>(lockedDib) + DibBitsOffset(h);
}

namespace {
bool ReadHeader(HDIB dib, DibInfoHeader& h)
{
    if (!dib || dib->Size() < dib::kInfoHeaderSize)
        return false;
    std::memcpy(&h, dib->Data(), sizeof h);
    return true;
}
}  // namespace

int DibBitCount(HDIB dib)
{
    DibInfoHeader h;
    return ReadHeader(dib, h) ? h.biBitCount : 0;
}

int DibWidth(HDIB dib)
{
    DibInfoHeader h;
    return ReadHeader(dib, h) ? h.biWidth : 0;
}

int DibHeight(HDIB dib)
{
    DibInfoHeader h;
    if (!ReadHeader(dib, h))
        return 0;
    return h.biHeight < 0 ? -h.biHeight : h.biHeight;
}

int DibXPelsPerMeter(HDIB dib)
{
    DibInfoHeader h;
    return ReadHeader(dib, h) ? h.biXPelsPerMeter : 0;
}

int DibYPelsPerMeter(HDIB dib)
{
    DibInfoHeader h;
    return ReadHeader(dib, h) ? h.biYPelsPerMeter : 0;
}

int SetDibXPelsPerMeter(HDIB dib, int value)
{
    if (!dib || dib->Size() < dib::kInfoHeaderSize)
        return 0;
    int32_t v = value;
    std::memcpy(dib->Data() + offsetof(DibInfoHeader, biXPelsPerMeter), &v, 4);
    return 1;
}

int SetDibYPelsPerMeter(HDIB dib, int value)
{
    if (!dib || dib->Size() < dib::kInfoHeaderSize)
        return 0;
    int32_t v = value;
    std::memcpy(dib->Data() + offsetof(DibInfoHeader, biYPelsPerMeter), &v, 4);
    return 1;
}

bool IsValidDib(HDIB dib)
{
    DibView v;
    return ViewDib(dib, v);
}

std::unique_ptr<CDibPalette> CreatePaletteForDib(HDIB dib)
{
    DibInfoHeader h;
    if (!ReadHeader(dib, h) || h.biSize != dib::kInfoHeaderSize)
        return nullptr;
    auto palette = std::make_unique<CDibPalette>();
    uint32_t n = DibColorCountOf(h);
    if (n > 0) {
        // Only entries that lie inside the block.
        size_t room = (dib->Size() - dib::kInfoHeaderSize) / 4;
        n = static_cast<uint32_t>(std::min<size_t>({n, room, 256}));
        const DibRgbQuad* table = TableOf(dib);
        for (uint32_t i = 0; i < n; ++i)
            palette->entries.push_back({table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0});
        return palette;
    }
    int r = 0, g = 0, b = 0;
    for (int i = 0; i < 256; ++i) {
        palette->entries.push_back({static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0});
        r += 32;
        if (r > 224) {
            r = 0;
            g += 32;
            if (g > 224) {
                g = 0;
                b += 64;
            }
        }
    }
    return palette;
}

HDIB CreateDib(int width, int height, int bitCount, uint32_t colourCount)
{
    if (!IsKnownBitCount(bitCount) || colourCount > 256)
        return nullptr;
    return NewDib(width, height, bitCount, dib::kRgb, colourCount, colourCount);
}

HDIB CreateDib24(int width, int height)
{
    return NewDib(width, height, 24, dib::kRgb, 0, 0);
}

uint8_t MaskedComponent(uint32_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    uint32_t v = value & mask;
    while (!(mask & 0x80000000u)) {
        mask <<= 1;
        v <<= 1;
    }
    return static_cast<uint8_t>(v >> 24);
}

int ColourDistanceSquared(int r1, int g1, int b1, int r2, int g2, int b2)
{
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

HDIB CopyDibRect(HDIB dib, int x, int y, int width, int height)
{
    DibView v;
    if (!ViewDib(dib, v) || IsRle(v))
        return nullptr;
    // The rectangle must lie inside the source.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > v.width - width || y > v.height - height)
        return nullptr;
    const int bits = v.header.biBitCount;
    HDIB out = NewDib(width, height, bits, v.header.biCompression, v.colours, v.header.biClrUsed ? v.colours : 0);
    if (!out)
        return nullptr;
    uint8_t* o = out->Data();
    std::memcpy(o + dib::kInfoHeaderSize, v.base + v.tableOffset,
                v.colours * 4 + (v.header.biCompression == dib::kBitFields ? 12 : 0));
    DibView ov;
    ViewDib(out, ov);
    for (int r = 0; r < height; ++r) {
        const uint8_t* src = v.Row(y + r);
        uint8_t* dst = ov.Row(r);
        switch (bits) {
        case 8:
        case 16:
        case 24:
        case 32: {
            size_t bpp = bits / 8;
            std::memcpy(dst, src + x * bpp, width * bpp);
            break;
        }
        case 4:
            if ((x & 1) == 0) {
                std::memcpy(dst, src + x / 2, (width + 1) / 2);
            } else {
                for (uint32_t i = 0; i < static_cast<uint32_t>((width + 1) / 2); ++i) {
                    size_t s = x / 2 + i;
                    uint8_t lo = src[s] & 0x0F;
                    uint8_t hi = s + 1 < v.rowSize ? (src[s + 1] >> 4) : 0;
                    dst[i] = static_cast<uint8_t>((lo << 4) | hi);
                }
            }
            break;
        case 1: {
            int shift = x & 7;
            for (uint32_t i = 0; i < static_cast<uint32_t>((width + 7) / 8); ++i) {
                size_t s = x / 8 + i;
                unsigned a = src[s];
                unsigned b = s + 1 < v.rowSize ? src[s + 1] : 0;
                dst[i] = static_cast<uint8_t>(((a << shift) | (b >> (8 - shift))) & 0xFF);
            }
            break;
        }
        }
    }
    return out;
}

HDIB HalveDib(HDIB dib)
{
    DibView v;
    if (!ViewDib(dib, v) || IsRle(v))
        return nullptr;
    int w = v.width / 2, hgt = v.height / 2;
    const int bits = v.header.biBitCount;
    HDIB out = NewDib(w, hgt, bits, v.header.biCompression, v.colours, v.header.biClrUsed ? v.colours : 0,
                      v.header.biXPelsPerMeter, v.header.biYPelsPerMeter);
    if (!out)
        return nullptr;
    std::memcpy(out->Data() + dib::kInfoHeaderSize, v.base + v.tableOffset,
                v.colours * 4 + (v.header.biCompression == dib::kBitFields ? 12 : 0));
    DibView ov;
    ViewDib(out, ov);
    for (int r = 0; r < hgt; ++r) {
        const uint8_t* src = v.Row(r * 2);
        uint8_t* dst = ov.Row(r);
        for (int c = 0; c < w; ++c) {
            if (bits >= 8) {
                size_t bpp = bits / 8;
                std::memcpy(dst + c * bpp, src + 2 * c * bpp, bpp);
            } else {
                SetIndex(dst, c, bits, GetIndex(src, 2 * c, bits));
            }
        }
    }
    return out;
}

HDIB ShrinkDibToFit(HDIB dib, int maxWidth, int maxHeight)
{
    if (!dib)
        return nullptr;
    int w = DibWidth(dib), h = DibHeight(dib);
    if (maxWidth >= w || maxHeight >= h)
        return dib;
    HDIB previous = dib;
    for (;;) {
        HDIB halved = HalveDib(previous);
        if (!halved) {
            if (previous != dib)
                DibFree(previous);
            return nullptr;  // the input is kept
        }
        if (DibWidth(halved) > maxWidth && DibHeight(halved) > maxHeight) {
            if (previous != dib)
                DibFree(previous);
            previous = halved;
            continue;
        }
        DibFree(halved);
        if (previous != dib)
            DibFree(dib);
        return previous;
    }
}

HDIB MakeGreyDib(HDIB dib)
{
    DibView v;
    if (!ViewDib(dib, v))
        return nullptr;
    const int bits = v.header.biBitCount;
    if (bits < 16) {
        if (v.header.biCompression != dib::kRgb)
            return nullptr;
        HDIB out = CopyGlobalBlock(dib);
        if (!out)
            return nullptr;
        DibRgbQuad* table = reinterpret_cast<DibRgbQuad*>(out->Data() + v.tableOffset);
        for (uint32_t i = 0; i < v.colours; ++i) {
            uint8_t l = static_cast<uint8_t>(Luminance(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
            table[i] = {l, l, l, 0};
        }
        return out;
    }
    if (IsRle(v))
        return nullptr;
    HDIB out = NewDib(v.width, v.height, 8, dib::kRgb, 256, 256);
    if (!out)
        return nullptr;
    DibRgbQuad* table = TableOf(out);
    for (int i = 0; i < 256; ++i)
        table[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    DibView ov;
    ViewDib(out, ov);
    for (int r = 0; r < v.height; ++r) {
        const uint8_t* src = v.Row(r);
        uint8_t* dst = ov.Row(r);
        for (int c = 0; c < v.width; ++c) {
            uint8_t red, green, blue;
            if (bits == 24) {
                blue = src[c * 3];
                green = src[c * 3 + 1];
                red = src[c * 3 + 2];
            } else {
                MaskedPixel(v, src + c * (bits / 8), red, green, blue);
            }
            dst[c] = static_cast<uint8_t>(Luminance(red, green, blue));
        }
    }
    return out;
}

HDIB ExpandRleDib(HDIB dib)
{
    DibView v;
    if (!ViewDib(dib, v) || !IsRle(v))
        return nullptr;
    const int bits = v.header.biBitCount;
    const bool rle4 = v.header.biCompression == dib::kRle4;
    const uint32_t fullTable = 1u << bits;
    HDIB out = NewDib(v.width, v.height, bits, dib::kRgb, fullTable, v.header.biClrUsed);
    if (!out)
        return nullptr;
    std::memcpy(out->Data() + dib::kInfoHeaderSize, v.base + v.tableOffset, v.colours * 4);
    // The rows follow the table the header counts; a short table leaves the
    // room of the full one unused at the end of the block.
    DibView ov;
    ov.base = out->Data();
    DibInfoHeader outHeader;
    std::memcpy(&outHeader, out->Data(), sizeof outHeader);
    ov.bitsOffset = DibBitsOffset(outHeader);
    ov.rowSize = DibRowSize(v.width, bits);
    ov.width = v.width;
    ov.height = v.height;

    const uint8_t* in = v.Bits();
    const size_t n = static_cast<size_t>(v.imageBytes);
    size_t pos = 0;
    int x = 0, y = 0;
    // Writes outside the picture are dropped.
    auto put = [&](uint32_t value) {
        if (x >= 0 && x < v.width && y >= 0 && y < v.height)
            SetIndex(ov.Row(y), x, bits, value);
        ++x;
    };
    while (pos + 1 < n) {
        uint8_t count = in[pos++];
        uint8_t value = in[pos++];
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                if (rle4)
                    put((i & 1) ? (value & 0x0F) : (value >> 4));
                else
                    put(value);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            break;
        } else if (value == 2) {  // delta
            if (pos + 1 >= n)
                break;
            x += in[pos++];
            y += in[pos++];
        } else {  // absolute run
            size_t bytes = rle4 ? (value + 1u) / 2 : value;
            if (pos + bytes > n)
                bytes = n - pos;
            for (int i = 0; i < value; ++i) {
                size_t b = rle4 ? pos + i / 2 : pos + i;
                if (b >= pos + bytes)
                    break;
                if (rle4)
                    put((i & 1) ? (in[b] & 0x0F) : (in[b] >> 4));
                else
                    put(in[b]);
            }
            pos += bytes;
            if (bytes & 1)
                ++pos;  // runs are padded to 16 bits
        }
        if (y >= v.height)
            break;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Depth conversions

namespace {

// Copies an uncompressed palette picture into one with more bits per index;
// the colour table and every index stay as they were.
HDIB WidenIndexedDib(HDIB dib, int fromBits, int toBits)
{
    DibView v;
    if (!ViewDib(dib, v) || v.header.biBitCount != fromBits || v.header.biCompression != dib::kRgb)
        return nullptr;
    const uint32_t slots = 1u << toBits;
    HDIB out = NewDib(v.width, v.height, toBits, dib::kRgb, slots, slots, v.header.biXPelsPerMeter,
                      v.header.biYPelsPerMeter);
    if (!out)
        return nullptr;
    std::memcpy(out->Data() + dib::kInfoHeaderSize, v.base + v.tableOffset, std::min<uint32_t>(v.colours, slots) * 4);
    SetClrImportant(out, v.colours);
    DibView ov;
    ViewDib(out, ov);
    for (int r = 0; r < v.height; ++r)
        for (int c = 0; c < v.width; ++c)
            SetIndex(ov.Row(r), c, toBits, GetIndex(v.Row(r), c, fromBits));
    return out;
}

} // namespace

HDIB ConvertDib1To4(HDIB dib)
{
    return WidenIndexedDib(dib, 1, 4);
}

HDIB ConvertDib4To8(HDIB dib)
{
    return WidenIndexedDib(dib, 4, 8);
}

HDIB ConvertDib8To24(HDIB dib)
{
    DibView v;
    if (!ViewDib(dib, v) || v.header.biBitCount != 8 || v.header.biCompression != dib::kRgb)
        return nullptr;
    HDIB out = NewDib(v.width, v.height, 24, dib::kRgb, 0, 0, v.header.biXPelsPerMeter, v.header.biYPelsPerMeter);
    if (!out)
        return nullptr;
    DibView ov;
    ViewDib(out, ov);
    for (int r = 0; r < v.height; ++r) {
        uint8_t* dst = ov.Row(r);
        for (int c = 0; c < v.width; ++c) {
            DibRgbQuad q = v.Colour(v.Row(r)[c]);  // indices past the table are black
            dst[c * 3] = q.rgbBlue;
            dst[c * 3 + 1] = q.rgbGreen;
            dst[c * 3 + 2] = q.rgbRed;
        }
    }
    return out;
}

namespace {
HDIB ConvertMaskedTo24(HDIB dib, int bits)
{
    DibView v;
    if (!ViewDib(dib, v) || v.header.biBitCount != bits || IsRle(v))
        return nullptr;
    HDIB out = NewDib(v.width, v.height, 24, dib::kRgb, 0, 0, v.header.biXPelsPerMeter, v.header.biYPelsPerMeter);
    if (!out)
        return nullptr;
    DibView ov;
    ViewDib(out, ov);
    for (int r = 0; r < v.height; ++r) {
        uint8_t* dst = ov.Row(r);
        const uint8_t* src = v.Row(r);
        for (int c = 0; c < v.width; ++c) {
            uint8_t red, green, blue;
            MaskedPixel(v, src + c * (bits / 8), red, green, blue);
            dst[c * 3] = blue;
            dst[c * 3 + 1] = green;
            dst[c * 3 + 2] = red;
        }
    }
    return out;
}
}  // namespace

HDIB ConvertDib16To24(HDIB dib)
{
    return ConvertMaskedTo24(dib, 16);
}

HDIB ConvertDib32To24(HDIB dib)
{
    return ConvertMaskedTo24(dib, 32);
}

HDIB DitherDibTo1(HDIB dib)
{
    DibView v;
    if (!ViewDib(dib, v) || v.header.biBitCount != 24 || v.header.biCompression != dib::kRgb)
        return nullptr;
    HDIB out = NewDib(v.width, v.height, 1, dib::kRgb, 2, 2, v.header.biXPelsPerMeter, v.header.biYPelsPerMeter);
    if (!out)
        return nullptr;
    DibRgbQuad* table = TableOf(out);
    table[0] = {0, 0, 0, 0};
    table[1] = {255, 255, 255, 0};
    SetClrImportant(out, 2);
    DibView ov;
    ViewDib(out, ov);
    for (int r = 0; r < v.height; ++r) {
        for (int c = 0; c < v.width; ++c) {
            const uint8_t* p = v.Row(r) + c * 3;
            int blue = p[0], green = p[1], red = p[2];
            bool white = 77 * red + 151 * green + 28 * blue >= 32768;
            int chosen = white ? 255 : 0;
            SetIndex(ov.Row(r), c, 1, white ? 1 : 0);
            Diffuse(v, c, r, red - chosen, green - chosen, blue - chosen);
        }
    }
    return out;
}

namespace {
const uint8_t kFixed16[16][3] = {{0, 0, 0},     {0, 0, 128},   {0, 128, 0},     {0, 128, 128},
                                 {128, 0, 0},   {128, 0, 128}, {128, 128, 0},   {128, 128, 128},
                                 {192, 192, 192}, {0, 0, 255}, {0, 255, 0},     {0, 255, 255},
                                 {255, 0, 0},   {255, 0, 255}, {255, 255, 0},   {255, 255, 255}};

inline int CellOf(int red, int green, int blue)
{
    return (red / 8) * 1024 + (green / 8) * 32 + blue / 8;
}

// Index of the nearest of `count` colours (r, g, b triples); ties to the lowest.
int Nearest(const std::vector<DibPaletteEntry>& palette, int red, int green, int blue)
{
    int best = 0;
    int bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        int d = ColourDistanceSquared(red, green, blue, palette[i].peRed, palette[i].peGreen, palette[i].peBlue);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}
}  // namespace

HDIB DitherDibTo4(HDIB dib)
{
    DibView v;
    if (!ViewDib(dib, v) || v.header.biBitCount != 24 || v.header.biCompression != dib::kRgb)
        return nullptr;
    HDIB out = NewDib(v.width, v.height, 4, dib::kRgb, 16, 16, v.header.biXPelsPerMeter, v.header.biYPelsPerMeter);
    if (!out)
        return nullptr;
    std::vector<DibPaletteEntry> fixed;
    DibRgbQuad* table = TableOf(out);
    for (int i = 0; i < 16; ++i) {
        fixed.push_back({kFixed16[i][0], kFixed16[i][1], kFixed16[i][2], 0});
        table[i] = {kFixed16[i][2], kFixed16[i][1], kFixed16[i][0], 0};
    }
    SetClrImportant(out, 16);
    std::vector<uint8_t> cellIndex(32768);
    for (int cell = 0; cell < 32768; ++cell)
        cellIndex[cell] = static_cast<uint8_t>(Nearest(fixed, (cell >> 10) * 8, ((cell >> 5) & 31) * 8, (cell & 31) * 8));
    DibView ov;
    ViewDib(out, ov);
    for (int r = 0; r < v.height; ++r) {
        for (int c = 0; c < v.width; ++c) {
            const uint8_t* p = v.Row(r) + c * 3;
            int blue = p[0], green = p[1], red = p[2];
            int index = cellIndex[CellOf(red, green, blue)];
            SetIndex(ov.Row(r), c, 4, index);
            Diffuse(v, c, r, red - fixed[index].peRed, green - fixed[index].peGreen, blue - fixed[index].peBlue);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Quantisation

namespace {

struct MedianCut {
    const std::vector<uint32_t>& hist;
    std::vector<DibPaletteEntry>& palette;
    size_t limit;

    uint32_t Count(int r, int g, int b) const { return hist[r * 1024 + g * 32 + b]; }

    void Add(int r, int g, int b)
    {
        if (palette.size() < limit)
            palette.push_back({static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 0});
    }

    void Run(int r0, int r1, int g0, int g1, int b0, int b1, int c, uint64_t p)
    {
        for (;;) {
            if (p == 0 || palette.size() >= limit)
                return;
            if (r0 == r1 && g0 == g1 && b0 == b1) {
                if (Count(r0, g0, b0) == 0)
                    return;
                Add(r0 * 8, g0 * 8, b0 * 8);
            }
            if (c <= 1 || p == 1) {
                uint64_t sr = 0, sg = 0, sb = 0;
                for (int r = r0; r <= r1; ++r)
                    for (int g = g0; g <= g1; ++g)
                        for (int b = b0; b <= b1; ++b) {
                            uint64_t n = Count(r, g, b);
                            sr += n * r;
                            sg += n * g;
                            sb += n * b;
                        }
                Add(static_cast<int>(sr / p) * 8, static_cast<int>(sg / p) * 8, static_cast<int>(sb / p) * 8);
                return;
            }
            int axis;  // 0 red, 1 green, 2 blue
            if (b1 - b0 > r1 - r0 && b1 - b0 > g1 - g0)
                axis = 2;
            else if (g1 - g0 > r1 - r0)
                axis = 1;
            else
                axis = 0;
            int lo = axis == 0 ? r0 : axis == 1 ? g0 : b0;
            int hi = axis == 0 ? r1 : axis == 1 ? g1 : b1;
            uint64_t half = p / 2, sum = 0, before = 0;
            int s = hi;
            for (int plane = lo; plane <= hi; ++plane) {
                uint64_t planeSum = 0;
                for (int a = (axis == 0 ? g0 : r0); a <= (axis == 0 ? g1 : r1); ++a)
                    for (int b = (axis == 2 ? g0 : b0); b <= (axis == 2 ? g1 : b1); ++b) {
                        if (axis == 0)
                            planeSum += Count(plane, a, b);
                        else if (axis == 1)
                            planeSum += Count(a, plane, b);
                        else
                            planeSum += Count(a, b, plane);
                    }
                before = sum;
                sum += planeSum;
                if (sum >= half) {
                    s = plane;
                    break;
                }
            }
            c /= 2;
            auto box = [&](int from, int to, int& nr0, int& nr1, int& ng0, int& ng1, int& nb0, int& nb1) {
                nr0 = r0; nr1 = r1; ng0 = g0; ng1 = g1; nb0 = b0; nb1 = b1;
                if (axis == 0) { nr0 = from; nr1 = to; }
                else if (axis == 1) { ng0 = from; ng1 = to; }
                else { nb0 = from; nb1 = to; }
            };
            int a0, a1, a2, a3, a4, a5;
            uint64_t upperCount;
            int upperFrom;
            if (s < hi) {
                box(lo, s, a0, a1, a2, a3, a4, a5);
                Run(a0, a1, a2, a3, a4, a5, c, sum);
                upperFrom = s + 1;
                upperCount = p >= sum ? p - sum : 0;
            } else {
                if (s - 1 >= lo) {
                    box(lo, s - 1, a0, a1, a2, a3, a4, a5);
                    Run(a0, a1, a2, a3, a4, a5, c, before);
                }
                upperFrom = s;
                upperCount = p >= before ? p - before : 0;
            }
            box(upperFrom, hi, r0, r1, g0, g1, b0, b1);
            p = upperCount;
        }
    }
};

}  // namespace

HDIB QuantizeDib(HDIB dib, int indexBits, int flags)
{
    DibView v;
    if (!ViewDib(dib, v) || v.header.biBitCount != 24 || v.header.biCompression != dib::kRgb)
        return nullptr;
    if (indexBits < 1 || indexBits > 8)
        return nullptr;
    const bool diffuse = flags & kQuantizeDiffuse;
    DibPtr work;
    DibView src = v;
    if (diffuse) {
        work.reset(CopyGlobalBlock(dib));
        if (!work || !ViewDib(work.get(), src))
            return nullptr;
    }
    std::vector<uint32_t> hist(32768, 0);
    for (int r = 0; r < src.height; ++r) {
        const uint8_t* row = src.Row(r);
        for (int c = 0; c < src.width; ++c)
            ++hist[CellOf(row[c * 3 + 2], row[c * 3 + 1], row[c * 3])];
    }
    const size_t k = size_t{1} << indexBits;
    std::vector<DibPaletteEntry> palette;
    if (flags & kQuantizeMedianCut) {
        std::vector<uint32_t> counts = hist;
        MedianCut cut{counts, palette, k};
        cut.Run(0, 31, 0, 31, 0, 31, static_cast<int>(k), static_cast<uint64_t>(src.width) * src.height);
    } else {
        std::vector<uint32_t> counts = hist;
        for (size_t i = 0; i < k; ++i) {
            int best = 0;
            for (int cell = 1; cell < 32768; ++cell)
                if (counts[cell] > counts[best])
                    best = cell;
            palette.push_back({static_cast<uint8_t>((best >> 10) * 8), static_cast<uint8_t>(((best >> 5) & 31) * 8),
                               static_cast<uint8_t>((best & 31) * 8), 0});
            counts[best] = 1;
        }
    }
    if (palette.empty())
        palette.push_back({0, 0, 0, 0});
    std::vector<uint8_t> cellIndex(32768, 0);
    for (int cell = 0; cell < 32768; ++cell)
        if (diffuse || hist[cell] > 0)
            cellIndex[cell] =
                static_cast<uint8_t>(Nearest(palette, (cell >> 10) * 8, ((cell >> 5) & 31) * 8, (cell & 31) * 8));

    HDIB out = NewDib(src.width, src.height, 8, dib::kRgb, 256, 256);
    if (!out)
        return nullptr;
    DibRgbQuad* table = TableOf(out);
    for (size_t i = 0; i < palette.size(); ++i)
        table[i] = {palette[i].peBlue, palette[i].peGreen, palette[i].peRed, 0};
    DibView ov;
    ViewDib(out, ov);
    for (int r = 0; r < src.height; ++r) {
        for (int c = 0; c < src.width; ++c) {
            const uint8_t* p = src.Row(r) + c * 3;
            int blue = p[0], green = p[1], red = p[2];
            int index = cellIndex[CellOf(red, green, blue)];
            ov.Row(r)[c] = static_cast<uint8_t>(index);
            if (diffuse)
                Diffuse(src, c, r, red - palette[index].peRed, green - palette[index].peGreen,
                        blue - palette[index].peBlue);
        }
    }
    return out;
}

HDIB ConvertDibBitCount(int sourceBits, int targetBits, HDIB dib, bool grey)
{
    if (!dib || DibBitCount(dib) != sourceBits)
        return nullptr;
    auto chain = [](HDIB first, HDIB (*next)(HDIB)) -> HDIB {
        if (!first)
            return nullptr;
        HDIB result = next(first);
        DibFree(first);
        return result;
    };
    auto ditherCopy = [](HDIB src, HDIB (*dither)(HDIB)) -> HDIB {
        DibPtr copy(CopyGlobalBlock(src));
        return copy ? dither(copy.get()) : nullptr;
    };
    auto to24 = [&](HDIB src, int bits) -> HDIB {
        switch (bits) {
        case 1:
            return chain(chain(ConvertDib1To4(src), ConvertDib4To8), ConvertDib8To24);
        case 4:
            return chain(ConvertDib4To8(src), ConvertDib8To24);
        case 8:
            return ConvertDib8To24(src);
        default:
            return nullptr;
        }
    };
    switch (sourceBits * 100 + targetBits) {
    case 104:
        return ConvertDib1To4(dib);
    case 108:
        return chain(ConvertDib1To4(dib), ConvertDib4To8);
    case 124:
    case 424:
    case 824:
        return to24(dib, sourceBits);
    case 408:
        return ConvertDib4To8(dib);
    case 401:
    case 801:
    case 804: {
        DibPtr wide(to24(dib, sourceBits));
        if (!wide)
            return nullptr;
        return targetBits == 1 ? DitherDibTo1(wide.get()) : DitherDibTo4(wide.get());
    }
    case 1624:
        return ConvertDib16To24(dib);
    case 3224:
        return ConvertDib32To24(dib);
    case 2401:
        return ditherCopy(dib, DitherDibTo1);
    case 2404:
        return ditherCopy(dib, DitherDibTo4);
    case 2408:
        return grey ? MakeGreyDib(dib) : QuantizeDib(dib, 8, kQuantizeDiffuse | kQuantizeMedianCut);
    default:
        return nullptr;
    }
}
