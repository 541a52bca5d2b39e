// Device-independent bitmaps (packed DIBs) held in owned memory blocks.
//
// A DIB block holds a BITMAPINFOHEADER (40 bytes), the colour table (RGBQUAD
// entries), the three colour masks when the compression is BI_BITFIELDS, and
// the pixel rows from the bottom row up, each padded to 4 bytes. Pictures pass
// between subsystems as HDIB handles; documents store them as BMP streams.
//
// Every function that takes a block checks its header against the block size
// before it touches a pixel; a block whose header does not fit gives null/0.
// Functions that return an HDIB return a new block owned by the caller
// (release with DibFree, or hold it in a DibPtr).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFile;

#pragma pack(push, 1)
struct DibInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
struct DibRgbQuad {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};
#pragma pack(pop)
static_assert(sizeof(DibInfoHeader) == 40);

namespace dib {
inline constexpr uint32_t kRgb = 0;        // BI_RGB
inline constexpr uint32_t kRle8 = 1;       // BI_RLE8
inline constexpr uint32_t kRle4 = 2;       // BI_RLE4
inline constexpr uint32_t kBitFields = 3;  // BI_BITFIELDS
inline constexpr int32_t kDefaultPelsPerMeter = 2953;  // 75 dots per inch
inline constexpr uint16_t kBmpType = 0x4D42;           // "BM"
inline constexpr size_t kFileHeaderSize = 14;
inline constexpr size_t kInfoHeaderSize = 40;
// Largest picture the functions accept (pixels on a side, bytes of pixels).
inline constexpr int32_t kMaxSide = 32768;
inline constexpr uint64_t kMaxImageBytes = 512ull * 1024 * 1024;
}  // namespace dib

// The memory block behind a DIB handle.
class CDibBlock {
public:
    explicit CDibBlock(size_t size) : m_bytes(size, 0) {}
    uint8_t* Data() { return m_bytes.data(); }
    const uint8_t* Data() const { return m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }
    void Resize(size_t size) { m_bytes.resize(size, 0); }

private:
    std::vector<uint8_t> m_bytes;
};
using HDIB = CDibBlock*;

struct DibDeleter {
    void operator()(CDibBlock* p) const;
};
using DibPtr = std::unique_ptr<CDibBlock, DibDeleter>;

// Block management (the zero-initialised global blocks of the original design).
HDIB DibAlloc(size_t size);                 // null when size is 0 or too big
bool DibReAlloc(HDIB dib, size_t size);     // grows/shrinks, new bytes are 0
void DibFree(HDIB dib);
size_t DibBlockSize(HDIB dib);
uint8_t* DibData(HDIB dib);
HDIB CopyGlobalBlock(HDIB dib);

// Header queries on a block start ("locked DIB"). They read the header only.
uint32_t DibColorCount(const void* lockedDib);
uint8_t* DibBitsPointer(void* lockedDib);
// Offset of the pixel rows from the block start (header, table, masks).
size_t DibBitsOffset(const DibInfoHeader& header);
uint32_t DibColorCountOf(const DibInfoHeader& header);
inline uint32_t DibRowSize(int32_t width, int bitCount)
{
    return static_cast<uint32_t>(((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4);
}

int DibBitCount(HDIB dib);
int DibWidth(HDIB dib);
int DibHeight(HDIB dib);  // magnitude
int DibXPelsPerMeter(HDIB dib);
int DibYPelsPerMeter(HDIB dib);
int SetDibXPelsPerMeter(HDIB dib, int value);
int SetDibYPelsPerMeter(HDIB dib, int value);

// True when the block holds a well-formed DIB whose pixels lie inside the block.
bool IsValidDib(HDIB dib);

// Palettes.
struct DibPaletteEntry {
    uint8_t peRed, peGreen, peBlue, peFlags;
};
struct CDibPalette {
    uint16_t version = 0x300;
    std::vector<DibPaletteEntry> entries;
};
std::unique_ptr<CDibPalette> CreatePaletteForDib(HDIB dib);

// Files and streams. The text list receives the text chunks of a PNG file.
struct CPngTextList {
    std::vector<std::string> keys;
    std::vector<std::string> texts;
    int Count() const { return static_cast<int>(keys.size()); }
};

// Builds a DIB from a whole BMP file image in memory; null when malformed.
HDIB ReadDibFromBmpBuffer(const uint8_t* data, size_t size);
// Whole BMP file image of a DIB (file header + block); empty when invalid.
std::vector<uint8_t> BmpBytesFromDib(HDIB dib);
// Any supported picture (GIF, JPEG, PNG when allowed, BMP) from memory.
HDIB LoadDibFromBuffer(const uint8_t* data, size_t size, CPngTextList* texts, bool allowPng);

HDIB LoadDibFromFile(const char* path, CPngTextList* texts);
HDIB LoadDibFromStream(CFile* file);
int SaveDibToFile(const char* path, HDIB dib);
int SaveDibToStream(CFile* file, HDIB dib);
int IsBmpFile(const char* path);
int IsBmpFile(CFile* file);
bool IsBmpBuffer(const uint8_t* data, size_t size);

// Transformations (each returns a new block or null).
HDIB CopyDibRect(HDIB dib, int x, int y, int width, int height);
HDIB HalveDib(HDIB dib);
HDIB ShrinkDibToFit(HDIB dib, int maxWidth, int maxHeight);  // frees dib when it returns another block
HDIB MakeGreyDib(HDIB dib);
HDIB ExpandRleDib(HDIB dib);
HDIB QuantizeDib(HDIB dib, int indexBits, int flags);
HDIB ConvertDibBitCount(int sourceBits, int targetBits, HDIB dib, bool grey = false);
HDIB ConvertDib1To4(HDIB dib);
HDIB ConvertDib4To8(HDIB dib);
HDIB ConvertDib8To24(HDIB dib);
HDIB ConvertDib16To24(HDIB dib);
HDIB ConvertDib32To24(HDIB dib);
HDIB DitherDibTo1(HDIB dib);  // diffuses into dib's own pixels
HDIB DitherDibTo4(HDIB dib);  // diffuses into dib's own pixels

inline constexpr int kQuantizeDiffuse = 1;
inline constexpr int kQuantizeMedianCut = 2;

uint8_t MaskedComponent(uint32_t value, uint32_t mask);
int ColourDistanceSquared(int r1, int g1, int b1, int r2, int g2, int b2);

// A new 24-bit BI_RGB DIB of the given size (rows bottom-up), pixels 0.
HDIB CreateDib24(int width, int height);
// A new DIB with the given depth and a colour table of colourCount entries.
HDIB CreateDib(int width, int height, int bitCount, uint32_t colourCount);

// Writes a whole file through a temporary file in the same folder that is
// renamed over the target; a failed write leaves the old file intact.
int WritePictureFile(const char* path, const uint8_t* data, size_t size);
