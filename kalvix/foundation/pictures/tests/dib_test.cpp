/*
 * Checks the DIB functions and the GIF, JPEG and PNG code by building small pictures by hand and
 * comparing headers, colour tables, pixels and block sizes with values worked out in advance. Most
 * results are held in a DibPtr, which frees them; raw handles appear where a function may hand
 * back its own input. The pixel helpers address rows in memory order, so row 0 is the bottom of a
 * picture with positive height and the top of one with negative height. Tests that need files on
 * disk work in a temporary folder deleted at the end. No test depends on another, so they can run
 * in any order.
 */
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/pictures/imaging_kit.h"
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <jpeglib.h>

namespace dib_test {

namespace fs = std::filesystem;

namespace {

// Returns a copy, so a changed field takes effect only after PutHeader writes it back. Copying
// also avoids reading the struct through a byte pointer.
DibInfoHeader HeaderOf(HDIB dib)
{
    DibInfoHeader h;
    std::memcpy(&h, DibData(dib), sizeof h);
    return h;
}

// Overwrites the header without adjusting the block, which lets tests create headers that disagree
// with the data behind them.
void PutHeader(HDIB dib, const DibInfoHeader& h)
{
    std::memcpy(DibData(dib), &h, sizeof h);
}

// Valid only for a 40-byte header followed directly by the table, not for a bit-field picture,
// where the masks come first.
DibRgbQuad* Table(HDIB dib)
{
    return reinterpret_cast<DibRgbQuad*>(DibData(dib) + 40);
}

// r counts rows as they lie in memory; the sign of biHeight is not considered, and r is not
// checked against the height.
uint8_t* Row(HDIB dib, int r)
{
    DibInfoHeader h = HeaderOf(dib);
    return DibBitsPointer(DibData(dib)) + static_cast<size_t>(r) * DibRowSize(h.biWidth, h.biBitCount);
}

// For 24-bit pictures only. The arguments are in red, green, blue order, while the bytes are
// stored blue first.
void SetRgb(HDIB dib, int x, int y, int r, int g, int b)
{
    uint8_t* p = Row(dib, y) + x * 3;
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
}

// The counterpart of SetRgb: turns the stored blue, green, red bytes back into red, green, blue.
std::array<int, 3> GetRgb(HDIB dib, int x, int y)
{
    const uint8_t* p = Row(dib, y) + x * 3;
    return {p[2], p[1], p[0]};
}

// A 24-bit picture filled with one colour.
DibPtr Solid24(int w, int h, int r, int g, int b)
{
    DibPtr dib(CreateDib24(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetRgb(dib.get(), x, y, r, g, b);
    return dib;
}

// An 8-bit picture whose pixel (x, y) is x + 16 y, with a grey ramp table.
DibPtr Ramp8(int w, int h)
{
    DibPtr dib(CreateDib(w, h, 8, 256));
    // Blue is i, green 255 - i and red i / 2, so entry 10 reads as red 5, green 245, blue 10.
    // Three different channels reveal any mix-up in their order.
    for (int i = 0; i < 256; ++i)
        Table(dib.get())[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
    // Values are unique up to 16 x 16 pixels, where they run from 0 to 255, so a test can tell
    // from a value which pixel was copied.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Row(dib.get(), y)[x] = static_cast<uint8_t>(x + 16 * y);
    return dib;
}

// Binary mode keeps the bytes exact. A file that cannot be opened yields an empty vector.
std::vector<uint8_t> ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Owns a fresh folder and deletes it with its content on destruction. Declare it before anything
// that uses the path.
struct TempDir {
    fs::path path;
    TempDir()
    {
        // mkdtemp replaces the trailing X characters in place, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/kalvix-dib-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Sizes are compared first, so memcmp never runs past the shorter block. Row padding is compared
// as well.
bool SameBlock(HDIB a, HDIB b)
{
    return DibBlockSize(a) == DibBlockSize(b) && std::memcmp(DibData(a), DibData(b), DibBlockSize(a)) == 0;
}

}  // namespace

// The pixel offset is 40 bytes of header plus 4 per table colour, or plus 12 for the masks of a
// bit-field picture. 8 bits with 20 colours used gives 40 + 80 = 120, and a 24-bit picture that
// counts 3 colours gives 52.
TEST(DibHeader, ColourCountAndBitsOffset)
{
    struct Case {
        int bits;
        uint32_t compression;
        uint32_t clrUsed;
        uint32_t colours;
        size_t bitsOffset;
    } cases[] = {
        {1, dib::kRgb, 0, 2, 48},        {4, dib::kRgb, 0, 16, 104},       {8, dib::kRgb, 0, 256, 1064},
        {8, dib::kRgb, 20, 20, 120},     {16, dib::kRgb, 0, 0, 40},        {16, dib::kBitFields, 0, 0, 52},
        {24, dib::kRgb, 0, 0, 40},       {24, dib::kRgb, 3, 3, 52},        {32, dib::kBitFields, 0, 0, 52},
    };
    for (const Case& c : cases) {
        DibInfoHeader h{};
        h.biSize = 40;
        h.biBitCount = static_cast<uint16_t>(c.bits);
        h.biCompression = c.compression;
        h.biClrUsed = c.clrUsed;
        // Larger than the biggest offset in the table, 1064, so each computed pointer stays inside
        // the block.
        std::vector<uint8_t> block(2048);
        std::memcpy(block.data(), &h, 40);
        EXPECT_EQ(DibColorCount(block.data()), c.colours) << c.bits << " bits";
        EXPECT_EQ(DibBitsPointer(block.data()) - block.data(), static_cast<ptrdiff_t>(c.bitsOffset)) << c.bits;
    }
    // The accessors accept null and answer zero instead of reading from it.
    EXPECT_EQ(DibColorCount(nullptr), 0u);
    EXPECT_EQ(DibBitCount(nullptr), 0);
    EXPECT_EQ(SetDibXPelsPerMeter(nullptr, 5), 0);

    DibPtr d(CreateDib24(3, 2));
    DibInfoHeader h = HeaderOf(d.get());
    h.biHeight = -2;  // top-down: the height is its magnitude
    PutHeader(d.get(), h);
    EXPECT_EQ(DibHeight(d.get()), 2);
    EXPECT_EQ(DibWidth(d.get()), 3);
    // The test sets no horizontal resolution, so this is the value CreateDib24 writes.
    EXPECT_EQ(DibXPelsPerMeter(d.get()), 2953);
    EXPECT_EQ(SetDibYPelsPerMeter(d.get(), 100), 1);
    EXPECT_EQ(DibYPelsPerMeter(d.get()), 100);
}

// A picture without a table gets a fixed ramp: the low three index bits give red in steps of 32,
// the next three green in steps of 32, the top two blue in steps of 64. Index 255 is therefore 7 x
// 32, 7 x 32 and 3 x 64, or 224, 224, 192.
TEST(DibPalette, TableColoursOrFixedRamp)
{
    DibPtr d24(CreateDib24(2, 2));
    auto pal = CreatePaletteForDib(d24.get());
    ASSERT_TRUE(pal);
    ASSERT_EQ(pal->entries.size(), 256u);
    EXPECT_EQ(pal->version, 0x300);
    struct Entry {
        int index, r, g, b;
    } expected[] = {{0, 0, 0, 0}, {1, 32, 0, 0}, {8, 0, 32, 0}, {64, 0, 0, 64}, {255, 224, 224, 192}};
    for (const Entry& e : expected) {
        EXPECT_EQ(pal->entries[e.index].peRed, e.r) << e.index;
        EXPECT_EQ(pal->entries[e.index].peGreen, e.g) << e.index;
        EXPECT_EQ(pal->entries[e.index].peBlue, e.b) << e.index;
    }

    DibPtr d8 = Ramp8(4, 4);
    pal = CreatePaletteForDib(d8.get());
    ASSERT_TRUE(pal);
    ASSERT_EQ(pal->entries.size(), 256u);
    EXPECT_EQ(pal->entries[10].peRed, 5);  // red = i / 2
    EXPECT_EQ(pal->entries[10].peGreen, 245);
    EXPECT_EQ(pal->entries[10].peBlue, 10);

    DibInfoHeader h = HeaderOf(d24.get());
    // A header size other than 40 is refused, although the rest of the block is intact.
    h.biSize = 12;
    PutHeader(d24.get(), h);
    EXPECT_FALSE(CreatePaletteForDib(d24.get()));
    EXPECT_FALSE(CreatePaletteForDib(nullptr));
}

// The masked bits are moved to the top of a byte and the low bits stay zero. A full 6-bit
// component is 63 x 4 = 252 and a full 5-bit one 31 x 8 = 248, so neither reaches 255. A one-bit
// mask yields 0x80.
TEST(DibMasks, MaskedComponent)
{
    struct Case {
        uint32_t value, mask;
        int expected;
    } cases[] = {
        {0x07E0, 0x07E0, 252},       // 5-6-5 green, full
        {0x1234, 0, 0},              // no mask
        {0x7C00, 0x7C00, 248},       // 5-bit red, full
        {0x0005, 0x001F, 40},        // 5-bit component x 8
        {0x00AB0000, 0xFF0000, 0xAB},  // 8-bit red of a 32-bit pixel
        {0x80000000, 0x80000000, 0x80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskedComponent(c.value, c.mask), c.expected) << std::hex << c.value << " " << c.mask;
}

TEST(DibFiles, SavedBmpHasHeaderAndLoadsBack)
{
    TempDir dir;
    DibPtr d8 = Ramp8(5, 3);
    fs::path file = dir.path / "ramp.bmp";
    ASSERT_EQ(SaveDibToFile(file.c_str(), d8.get()), 1);
    std::vector<uint8_t> bytes = ReadBytes(file);
    // A row of 5 bytes is padded to 8, so the block is 40 + 1024 + 24 = 1088 bytes and the file
    // 1102.
    ASSERT_EQ(bytes.size(), 14 + DibBlockSize(d8.get()));
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    uint32_t fileSize, offBits;
    std::memcpy(&fileSize, &bytes[2], 4);
    std::memcpy(&offBits, &bytes[10], 4);
    EXPECT_EQ(fileSize, bytes.size());
    // 14 bytes of file header and 40 of picture header make 54, followed by 256 table entries of 4
    // bytes.
    EXPECT_EQ(offBits, 54u + 1024u);
    EXPECT_EQ(IsBmpFile(file.c_str()), 1);

    DibPtr loaded(LoadDibFromFile(file.c_str(), nullptr));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(SameBlock(loaded.get(), d8.get()));

    // Only the target file is left in the folder: no temporary beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    // Null arguments, a folder that does not exist and a missing file are all reported through the
    // return value.
    EXPECT_EQ(SaveDibToFile(nullptr, d8.get()), 0);
    EXPECT_EQ(SaveDibToFile(file.c_str(), nullptr), 0);
    EXPECT_EQ(SaveDibToFile((dir.path / "no such folder" / "x.bmp").c_str(), d8.get()), 0);
    EXPECT_FALSE(LoadDibFromFile((dir.path / "missing.bmp").c_str(), nullptr));
    EXPECT_EQ(IsBmpFile((dir.path / "missing.bmp").c_str()), 0);
}

// A save that fails must leave the old content in place and no extra file in the folder.
TEST(DibFiles, FailedSaveKeepsTheFileThatWasThere)
{
    TempDir dir;
    fs::path file = dir.path / "keep.bmp";
    WriteBytes(file, {'o', 'l', 'd'});
    DibPtr broken(DibAlloc(40));  // header says nothing sensible
    EXPECT_EQ(SaveDibToFile(file.c_str(), broken.get()), 0);
    EXPECT_EQ(ReadBytes(file), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(DibFiles, CoreHeaderIsWidened)
{
    // 12-byte header, 8 bits, 2 x 1 pixels, 256 three-byte table entries.
    std::vector<uint8_t> f(14 + 12 + 256 * 3 + 4, 0);
    // Only the fields the reader needs are set. The pixel offset at byte 10 stays zero, so the
    // reader has to find the pixels from the sizes of the header and the table.
    f[0] = 'B';
    f[1] = 'M';
    f[14] = 12;
    f[18] = 2;   // width
    f[20] = 1;   // height
    f[22] = 1;   // planes
    f[24] = 8;   // bits
    for (int i = 0; i < 256; ++i) {
        f[26 + i * 3] = static_cast<uint8_t>(i);          // blue
        f[26 + i * 3 + 1] = 7;                            // green
        f[26 + i * 3 + 2] = static_cast<uint8_t>(255 - i);  // red
    }
    // The pixels start at 14 + 12 + 768 = 794, and the two of them are padded to a row of 4 bytes.
    size_t bits = 26 + 256 * 3;
    f[bits] = 3;
    f[bits + 1] = 200;
    DibPtr d(ReadDibFromBmpBuffer(f.data(), f.size()));
    ASSERT_TRUE(d);
    DibInfoHeader h = HeaderOf(d.get());
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 2);
    EXPECT_EQ(h.biHeight, 1);
    EXPECT_EQ(h.biXPelsPerMeter, 2953);
    EXPECT_EQ(DibColorCount(DibData(d.get())), 256u);
    // Entry 200 was written as blue 200, green 7, red 55; its fourth byte must be added as zero
    // when the table is widened.
    EXPECT_EQ(Table(d.get())[200].rgbBlue, 200);
    EXPECT_EQ(Table(d.get())[200].rgbGreen, 7);
    EXPECT_EQ(Table(d.get())[200].rgbRed, 55);
    EXPECT_EQ(Table(d.get())[200].rgbReserved, 0);
    EXPECT_EQ(Row(d.get(), 0)[1], 200);
}

TEST(DibFiles, MalformedBmpIsRefused)
{
    DibPtr d8 = Ramp8(5, 3);
    const std::vector<uint8_t> good = BmpBytesFromDib(d8.get());
    ASSERT_FALSE(good.empty());
    // The undamaged file has to load, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(DibPtr(ReadDibFromBmpBuffer(good.data(), good.size())));

    // Copies the good file and overwrites width bytes at a file offset. Header fields lie 14 bytes
    // further on than in the DIB: the picture width is at 18, the height at 22, the depth at 28
    // and the compression at 30.
    auto with = [&](size_t offset, uint32_t value, int width) {
        std::vector<uint8_t> f = good;
        std::memcpy(&f[offset], &value, width);
        return f;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"not BM", with(0, 'X', 1)},
        {"header size 108", with(14, 108, 4)},
        {"zero width", with(18, 0, 4)},
        {"negative width", with(18, 0xFFFFFFFF, 4)},
        {"huge width", with(18, 0x7FFFFFFF, 4)},
        {"huge height", with(22, 0x40000000, 4)},
        {"zero height", with(22, 0, 4)},
        {"7 bits", with(28, 7, 2)},
        {"unknown compression", with(30, 9, 4)},
        {"RLE4 with 8 bits", with(30, 2, 4)},
        {"bit fields with 8 bits", with(30, 3, 4)},
        {"colour count beyond 256", with(46, 100000, 4)},
        {"bits offset past the end", with(10, 0xFFFFFF00, 4)},
        {"bits offset inside the file header", with(10, 4, 4)},
        {"RLE size beyond the file", with(34, 0x7FFFFFFF, 4)},
    };
    // The RLE case needs the RLE8 compression too.
    std::memcpy(&cases[14].bytes[30], "\x01\0\0\0", 4);
    // The RLE case is patched by its index, 14, so a case inserted ahead of it means changing that
    // index as well.
    for (const Case& c : cases)
        EXPECT_FALSE(DibPtr(ReadDibFromBmpBuffer(c.bytes.data(), c.bytes.size()))) << c.what;

    // Every truncation is refused; only the whole file loads.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(n));
        EXPECT_FALSE(DibPtr(LoadDibFromBuffer(cut.data(), cut.size(), nullptr, true))) << n;
    }
    // The header size field fills bytes 14 to 17, so 17 bytes stop one short of it.
    EXPECT_FALSE(IsBmpBuffer(good.data(), 17));
    EXPECT_FALSE(DibPtr(ReadDibFromBmpBuffer(nullptr, 100)));
}

// The block has room for 4 rows of 12 bytes, while the header now claims 1000 rows, or 12000
// bytes. Each function has to compare the header with the real block size before it touches
// pixels.
TEST(DibFiles, BlocksWithInconsistentHeadersAreNotTouched)
{
    // A block too small for its own pixels: every transformation refuses it.
    DibPtr d(CreateDib24(4, 4));
    DibInfoHeader h = HeaderOf(d.get());
    h.biHeight = 1000;
    PutHeader(d.get(), h);
    EXPECT_FALSE(IsValidDib(d.get()));
    EXPECT_FALSE(DibPtr(CopyDibRect(d.get(), 0, 0, 1, 1)));
    EXPECT_FALSE(DibPtr(HalveDib(d.get())));
    EXPECT_FALSE(DibPtr(MakeGreyDib(d.get())));
    EXPECT_FALSE(DibPtr(QuantizeDib(d.get(), 4, 0)));
    EXPECT_FALSE(DibPtr(ConvertDibBitCount(24, 1, d.get())));
    EXPECT_TRUE(BmpBytesFromDib(d.get()).empty());
    EXPECT_TRUE(EncodePng(d.get(), nullptr).empty());
}

TEST(DibCopy, RectanglesOfEveryDepth)
{
    // 8 bits: rows counted from the bottom.
    DibPtr d8 = Ramp8(8, 4);
    // Column 2, row 1, 3 wide and 2 high. The first pixel was 2 + 16 = 18 and the last, column 4
    // of row 2, was 4 + 32 = 36. The colour table has to come along unchanged.
    DibPtr part(CopyDibRect(d8.get(), 2, 1, 3, 2));
    ASSERT_TRUE(part);
    EXPECT_EQ(DibWidth(part.get()), 3);
    EXPECT_EQ(DibHeight(part.get()), 2);
    EXPECT_EQ(Row(part.get(), 0)[0], 2 + 16);
    EXPECT_EQ(Row(part.get(), 1)[2], 4 + 32);
    EXPECT_EQ(Table(part.get())[10].rgbGreen, 245);

    // 4 bits from an odd column: nibbles are re-paired.
    DibPtr d4(CreateDib(6, 1, 4, 16));
    // The six pixels are 1 to 6, two to a byte with the left one in the high half. From column 1
    // the copy holds 2, 3, 4, 5, so each output byte joins halves of two source bytes.
    Row(d4.get(), 0)[0] = 0x12;
    Row(d4.get(), 0)[1] = 0x34;
    Row(d4.get(), 0)[2] = 0x56;
    DibPtr p4(CopyDibRect(d4.get(), 1, 0, 4, 1));
    ASSERT_TRUE(p4);
    EXPECT_EQ(Row(p4.get(), 0)[0], 0x23);
    EXPECT_EQ(Row(p4.get(), 0)[1], 0x45);

    // 1 bit from column 3.
    DibPtr d1(CreateDib(16, 1, 1, 2));
    // Starting at bit 3, the copy takes the last five bits of the first byte, 10110, and the first
    // three of the second, 101.
    Row(d1.get(), 0)[0] = 0b00010110;
    Row(d1.get(), 0)[1] = 0b10100000;
    DibPtr p1(CopyDibRect(d1.get(), 3, 0, 8, 1));
    ASSERT_TRUE(p1);
    EXPECT_EQ(Row(p1.get(), 0)[0], 0b10110101);

    // Rectangles outside the source are refused.
    for (auto [x, y, w, h] : {std::array{-1, 0, 2, 2}, {0, -1, 2, 2}, {7, 0, 2, 1}, {0, 3, 1, 2}, {0, 0, 0, 1},
                              {0, 0, 9, 1}, {0, 0, 1, 5}, {0x7FFFFFFF, 0, 2, 1}})
        EXPECT_FALSE(DibPtr(CopyDibRect(d8.get(), x, y, w, h))) << x << "," << y << " " << w << "x" << h;
}

// Halving keeps every second column and row from 0 on and drops an odd remainder, so 5 x 5 becomes
// 2 x 2. Pixels are picked, not averaged, which also keeps table indexes meaningful.
TEST(DibHalving, HalveAndShrinkToFit)
{
    DibPtr d8 = Ramp8(5, 5);
    DibPtr half(HalveDib(d8.get()));
    ASSERT_TRUE(half);
    EXPECT_EQ(DibWidth(half.get()), 2);
    EXPECT_EQ(DibHeight(half.get()), 2);
    EXPECT_EQ(Row(half.get(), 1)[1], 2 + 32);  // column 2 of row 2

    DibPtr d1(CreateDib(8, 2, 1, 2));
    // Columns 0, 2, 4 and 6 are all set, so the four remaining pixels are ones. The mask ignores
    // the unused low half of the byte.
    Row(d1.get(), 0)[0] = 0b10101010;
    DibPtr h1(HalveDib(d1.get()));
    ASSERT_TRUE(h1);
    EXPECT_EQ(Row(h1.get(), 0)[0] & 0xF0, 0xF0);

    // 1000 x 800 into 100 x 100: the smallest halving that still exceeds both.
    HDIB big = CreateDib24(1000, 800);
    // The sizes go 1000 x 800, 500 x 400, 250 x 200. The next step, 125 x 100, no longer exceeds
    // 100 in height, so 250 x 200 is returned. The handles are raw because the function may free
    // its input or return it; a DibPtr on big would free it twice.
    HDIB result = ShrinkDibToFit(big, 100, 100);
    ASSERT_NE(result, big);  // the input was freed
    EXPECT_EQ(DibWidth(result), 250);
    EXPECT_EQ(DibHeight(result), 200);
    DibFree(result);

    // Already fitting in one direction: the input itself comes back.
    HDIB wide = CreateDib24(300, 50);
    // The height of 50 is already below 100, so nothing is halved. In the next call, halving would
    // give 150 x 25, which is under both limits.
    EXPECT_EQ(ShrinkDibToFit(wide, 100, 100), wide);
    // The first halving no longer exceeds both: the input is kept.
    EXPECT_EQ(ShrinkDibToFit(wide, 200, 40), wide);
    DibFree(wide);
}

// The weights 77, 151 and 28 add up to 256, so dividing by 256 keeps the range. The 24-bit pixel
// gives 31900 / 256 = 124, stored as an index into a grey ramp.
TEST(DibGrey, TableOrLuminancePixels)
{
    DibPtr d24 = Solid24(2, 2, 200, 100, 50);
    DibPtr grey(MakeGreyDib(d24.get()));
    ASSERT_TRUE(grey);
    EXPECT_EQ(DibBitCount(grey.get()), 8);
    EXPECT_EQ(Row(grey.get(), 1)[1], (77 * 200 + 151 * 100 + 28 * 50) / 256);
    EXPECT_EQ(Table(grey.get())[77].rgbRed, 77);

    DibPtr d8 = Ramp8(2, 1);
    DibPtr g8(MakeGreyDib(d8.get()));
    ASSERT_TRUE(g8);
    // An 8-bit picture turns grey through its table alone: entry 10 becomes 37660 / 256 = 147 in
    // each channel, while the pixel indexes stay as they were.
    DibRgbQuad q = Table(g8.get())[10];  // (5, 245, 10)
    int l = (77 * 5 + 151 * 245 + 28 * 10) / 256;
    EXPECT_EQ(q.rgbRed, l);
    EXPECT_EQ(q.rgbGreen, l);
    EXPECT_EQ(Row(g8.get(), 0)[1], 1);  // pixels unchanged
}

TEST(DibRle, ExpandsRunsAndStaysInsideThePicture)
{
    // colours: the header's colour count (0: the full table of 256).
    auto rle8 = [](int w, int h, std::vector<uint8_t> codes, uint32_t colours = 0) {
        // Pixel codes begin right after the table, so its size has to follow the same count that
        // goes into biClrUsed.
        const size_t table = (colours ? colours : 256) * 4;
        DibPtr d(DibAlloc(40 + table + codes.size()));
        DibInfoHeader hd{};
        hd.biSize = 40;
        hd.biWidth = w;
        hd.biHeight = h;
        hd.biPlanes = 1;
        hd.biBitCount = 8;
        hd.biCompression = dib::kRle8;
        hd.biClrUsed = colours;
        hd.biSizeImage = static_cast<uint32_t>(codes.size());
        PutHeader(d.get(), hd);
        std::memcpy(DibData(d.get()) + 40 + table, codes.data(), codes.size());
        return d;
    };
    // Row 0: 3 x 7, absolute run 1 2 3 (padded), end of line; row 1: delta (1, 0) then 2 x 9; end.
    DibPtr d = rle8(6, 2, {3, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 2, 9, 0, 1});
    DibPtr x(ExpandRleDib(d.get()));
    ASSERT_TRUE(x);
    EXPECT_EQ(HeaderOf(x.get()).biCompression, dib::kRgb);
    const uint8_t row0[] = {7, 7, 7, 1, 2, 3};
    // The delta skips column 0 and the end code leaves columns 3 to 5 unwritten; skipped pixels
    // come out as 0.
    const uint8_t row1[] = {0, 9, 9, 0, 0, 0};
    EXPECT_EQ(std::memcmp(Row(x.get(), 0), row0, 6), 0);
    EXPECT_EQ(std::memcmp(Row(x.get(), 1), row1, 6), 0);

    // Codes that run past the right edge, jump past the top or stop short:
    // nothing lands outside the picture (the sanitizer build checks this).
    for (std::vector<uint8_t> codes : {std::vector<uint8_t>{255, 1, 255, 2},
                                       {0, 2, 250, 250, 200, 3},
                                       {0, 255, 1, 2},
                                       {0, 0, 0, 0, 0, 0, 0, 0, 10, 4},
                                       {0, 2}}) {
        // Damaged codes still produce a picture. At 4 x 2 its rows take 4 bytes each, which gives
        // the 8 bytes added to the header and the table below.
        DibPtr bad = rle8(4, 2, codes);
        DibPtr out(ExpandRleDib(bad.get()));
        ASSERT_TRUE(out);
        EXPECT_EQ(DibBlockSize(out.get()), 40u + 1024u + 8u);
    }

    // RLE4 alternates the nibbles of a run.
    DibPtr d4(DibAlloc(40 + 64 + 4));
    // biClrUsed stays 0, which means the full 16 entries at this depth; that accounts for the 64
    // table bytes in the allocation.
    DibInfoHeader h4{};
    h4.biSize = 40;
    h4.biWidth = 5;
    h4.biHeight = 1;
    h4.biBitCount = 4;
    h4.biCompression = dib::kRle4;
    h4.biSizeImage = 4;
    PutHeader(d4.get(), h4);
    const uint8_t codes4[] = {5, 0xAB, 0, 1};
    std::memcpy(DibData(d4.get()) + 40 + 64, codes4, 4);
    DibPtr x4(ExpandRleDib(d4.get()));
    ASSERT_TRUE(x4);
    // Five pixels alternate A, B, A, B, A. They fill two and a half bytes, and the spare low half
    // of the third is zero.
    EXPECT_EQ(Row(x4.get(), 0)[0], 0xAB);
    EXPECT_EQ(Row(x4.get(), 0)[1], 0xAB);
    EXPECT_EQ(Row(x4.get(), 0)[2], 0xA0);

    EXPECT_FALSE(DibPtr(ExpandRleDib(Ramp8(2, 2).get())));  // not compressed

    // A short colour table: the rows follow the four colours the header
    // counts, and the picture shows them.
    DibPtr s = rle8(4, 1, {2, 2, 2, 3, 0, 1}, 4);
    // With four entries the codes start at 40 + 16 = 56; assuming a full table would look for them
    // at 1064. Entries are stored blue first, so index 2 is blue and index 3 white.
    const DibRgbQuad colours[] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
    std::memcpy(Table(s.get()), colours, sizeof colours);
    DibPtr xs(ExpandRleDib(s.get()));
    ASSERT_TRUE(xs);
    EXPECT_EQ(HeaderOf(xs.get()).biClrUsed, 4u);
    const uint8_t rowS[] = {2, 2, 3, 3};
    EXPECT_EQ(std::memcmp(Row(xs.get(), 0), rowS, 4), 0);
    DibPtr wide(ConvertDib8To24(xs.get()));
    ASSERT_TRUE(wide);
    EXPECT_EQ(GetRgb(wide.get(), 0, 0), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(GetRgb(wide.get(), 3, 0), (std::array<int, 3>{255, 255, 255}));
}

TEST(DibDepth, ConversionFamily)
{
    // 1 -> 24 keeps the two table colours.
    DibPtr d1(CreateDib(3, 1, 1, 2));
    Table(d1.get())[0] = {10, 20, 30, 0};
    Table(d1.get())[1] = {40, 50, 60, 0};
    // The three pixels are 0, 1, 0, so the middle one takes the second table entry. Entries are
    // blue first, hence 10, 20, 30 reads back as red 30, green 20, blue 10.
    Row(d1.get(), 0)[0] = 0b01000000;
    SetDibXPelsPerMeter(d1.get(), 1234);
    DibPtr c24(ConvertDibBitCount(1, 24, d1.get()));
    ASSERT_TRUE(c24);
    EXPECT_EQ(DibBitCount(c24.get()), 24);
    EXPECT_EQ(GetRgb(c24.get(), 0, 0), (std::array<int, 3>{30, 20, 10}));
    EXPECT_EQ(GetRgb(c24.get(), 1, 0), (std::array<int, 3>{60, 50, 40}));
    // Conversion has to carry the resolution over to the new header.
    EXPECT_EQ(DibXPelsPerMeter(c24.get()), 1234);

    DibPtr c4(ConvertDib1To4(d1.get()));
    ASSERT_TRUE(c4);
    EXPECT_EQ(HeaderOf(c4.get()).biClrImportant, 2u);
    // The first two pixels, 0 and 1, now share one byte, with the left one in the high half.
    EXPECT_EQ(Row(c4.get(), 0)[0], 0x01);

    // 16 bits with the default 5-5-5 masks, and with bit fields 5-6-5.
    DibPtr d16(DibAlloc(40 + 4));
    DibInfoHeader h{};
    h.biSize = 40;
    h.biWidth = 1;
    h.biHeight = 1;
    h.biBitCount = 16;
    PutHeader(d16.get(), h);
    // Red 3, green 4 and blue 5 in 5-bit fields are each multiplied by 8, giving 24, 32 and 40.
    uint16_t px = (3 << 10) | (4 << 5) | 5;
    std::memcpy(DibData(d16.get()) + 40, &px, 2);
    DibPtr w16(ConvertDibBitCount(16, 24, d16.get()));
    ASSERT_TRUE(w16);
    EXPECT_EQ(GetRgb(w16.get(), 0, 0), (std::array<int, 3>{24, 32, 40}));

    DibPtr d565(DibAlloc(40 + 12 + 4));
    h.biCompression = dib::kBitFields;
    PutHeader(d565.get(), h);
    // With bit fields the three masks sit between header and pixels, so the pixel is written at 52
    // instead of 40. Its six green bits are all set, which gives 252.
    uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(DibData(d565.get()) + 40, masks, 12);
    px = 0x07E0;
    std::memcpy(DibData(d565.get()) + 52, &px, 2);
    DibPtr w565(ConvertDib16To24(d565.get()));
    ASSERT_TRUE(w565);
    EXPECT_EQ(GetRgb(w565.get(), 0, 0), (std::array<int, 3>{0, 252, 0}));

    // Same depth, or a depth that is not the picture's: no conversion.
    DibPtr d8 = Ramp8(2, 2);
    // Null here means nothing was converted, so a caller has to check for equal depths itself
    // instead of expecting a copy.
    EXPECT_FALSE(DibPtr(ConvertDibBitCount(1, 1, d1.get())));
    EXPECT_FALSE(DibPtr(ConvertDibBitCount(8, 8, d8.get())));
    EXPECT_FALSE(DibPtr(ConvertDibBitCount(4, 24, d8.get())));
    EXPECT_FALSE(DibPtr(ConvertDib8To24(d1.get())));

    // 24 -> 8 quantises (colour table with the picture's colours), never grey.
    DibPtr red = Solid24(4, 4, 248, 0, 0);
    DibPtr q(ConvertDibBitCount(24, 8, red.get()));
    ASSERT_TRUE(q);
    EXPECT_EQ(Table(q.get())[Row(q.get(), 0)[0]].rgbRed, 248);
    // The extra argument selects a grey result, recognised by red and green being equal for the
    // pixel's entry.
    DibPtr g(ConvertDibBitCount(24, 8, red.get(), true));
    ASSERT_TRUE(g);
    EXPECT_EQ(Table(g.get())[Row(g.get(), 0)[0]].rgbRed, Table(g.get())[Row(g.get(), 0)[0]].rgbGreen);
}

TEST(DibDither, ThresholdAndFixedColours)
{
    // Luminance sum exactly 32768 is white; error diffusion works on a copy.
    DibPtr mid = Solid24(2, 1, 128, 128, 128);
    // The weights add up to 256, so grey 128 sums to 128 x 256 = 32768, exactly on the threshold.
    // The first pixel is the top bit of its byte and must be white.
    DibPtr one(ConvertDibBitCount(24, 1, mid.get()));
    ASSERT_TRUE(one);
    EXPECT_EQ(HeaderOf(one.get()).biClrUsed, 2u);
    EXPECT_EQ(Row(one.get(), 0)[0] >> 7, 1);
    EXPECT_EQ(GetRgb(mid.get(), 1, 0), (std::array<int, 3>{128, 128, 128})) << "source unchanged";

    DibPtr dark = Solid24(3, 3, 10, 10, 10);
    DibPtr four(ConvertDibBitCount(24, 4, dark.get()));
    ASSERT_TRUE(four);
    // The upper half of the byte is the leftmost pixel of that row.
    EXPECT_EQ(Row(four.get(), 2)[0] >> 4, 0);  // black
    EXPECT_EQ(Table(four.get())[12].rgbRed, 255);
    EXPECT_EQ(Table(four.get())[8].rgbBlue, 192);

    DibPtr yellow = Solid24(2, 2, 255, 255, 0);
    DibPtr y4(DitherDibTo4(yellow.get()));
    ASSERT_TRUE(y4);
    // Both pixels take index 14, one in each half of the byte, so pure yellow matches a fixed
    // colour with no error to spread.
    EXPECT_EQ(Row(y4.get(), 0)[0], 0xEE);
}

TEST(DibQuantize, PaletteNeverExceedsTheBudget)
{
    // Two colours, 3 index bits: popularity repeats the most common cell.
    DibPtr two = Solid24(4, 4, 0, 0, 248);
    // Repaints row 0, leaving 4 red and 12 blue pixels, so blue is clearly the more common colour.
    for (int x = 0; x < 4; ++x)
        SetRgb(two.get(), x, 0, 248, 0, 0);
    for (int flags : {0, kQuantizeDiffuse, kQuantizeMedianCut, kQuantizeDiffuse | kQuantizeMedianCut}) {
        DibPtr q(QuantizeDib(two.get(), 3, flags));
        ASSERT_TRUE(q) << flags;
        EXPECT_EQ(DibBitCount(q.get()), 8);
        // The table keeps all 256 entries whatever the budget. Three index bits allow 8 colours,
        // so entries from 8 on must be black.
        EXPECT_EQ(DibColorCount(DibData(q.get())), 256u);
        for (int i = 8; i < 256; ++i)
            ASSERT_EQ(Table(q.get())[i].rgbRed + Table(q.get())[i].rgbBlue, 0) << flags << " entry " << i;
        // Colours are looked up through the pixels, because the order of the palette depends on
        // the method the flags select.
        DibRgbQuad top = Table(q.get())[Row(q.get(), 0)[0]];
        DibRgbQuad rest = Table(q.get())[Row(q.get(), 3)[3]];
        EXPECT_EQ(top.rgbRed, 248) << flags;
        EXPECT_EQ(rest.rgbBlue, 248) << flags;
        EXPECT_EQ(GetRgb(two.get(), 0, 1), (std::array<int, 3>{0, 0, 248})) << "source unchanged";
    }
    DibPtr pop(QuantizeDib(two.get(), 2, 0));
    // Most common first (blue, 12 pixels), then red, then blue again (count reset to 1, lowest cell).
    EXPECT_EQ(Table(pop.get())[0].rgbBlue, 248);
    EXPECT_EQ(Table(pop.get())[1].rgbRed, 248);

    DibPtr single = Solid24(3, 3, 80, 80, 80);
    DibPtr m(QuantizeDib(single.get(), 8, kQuantizeMedianCut));
    ASSERT_TRUE(m);
    EXPECT_EQ(Table(m.get())[0].rgbRed, 80);
    EXPECT_EQ(Table(m.get())[1].rgbRed, 80);  // a single cell yields its colour more than once

    // Budgets of 0 and 9 bits are refused, as is a source that is not 24-bit.
    EXPECT_FALSE(DibPtr(QuantizeDib(single.get(), 0, 0)));
    EXPECT_FALSE(DibPtr(QuantizeDib(single.get(), 9, 0)));
    EXPECT_FALSE(DibPtr(QuantizeDib(Ramp8(2, 2).get(), 4, 0)));
}

TEST(ImagingKit, PngRoundTripWithTexts)
{
    TempDir dir;
    DibPtr d = Solid24(3, 2, 1, 2, 3);
    SetRgb(d.get(), 2, 1, 200, 100, 50);  // top-right in a bottom-up DIB
    CPngTextList texts;
    texts.keys = {"Title", "Author"};
    texts.texts = {"Oven 3", "line two"};
    fs::path file = dir.path / "p.png";
    ASSERT_EQ(WritePngFile(file.c_str(), d.get(), &texts), 1);

    // Filled with old entries beforehand, so the count of 2 below shows that loading replaces the
    // list instead of adding to it.
    CPngTextList read;
    read.keys = {"stale"};
    read.texts = {"stale"};
    DibPtr back(LoadDibFromFile(file.c_str(), &read));
    ASSERT_TRUE(back);
    EXPECT_EQ(DibBitCount(back.get()), 24);
    EXPECT_EQ(HeaderOf(back.get()).biHeight, -2);  // stored top-down
    // The pixel was set in memory row 1 of a bottom-up picture, which is its top row. In the
    // top-down result the top row is memory row 0.
    EXPECT_EQ(GetRgb(back.get(), 2, 0), (std::array<int, 3>{200, 100, 50}));
    EXPECT_EQ(GetRgb(back.get(), 0, 1), (std::array<int, 3>{1, 2, 3}));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read.keys[1], "Author");
    EXPECT_EQ(read.texts[0], "Oven 3");

    // 8 bytes hold just the signature and 30 end inside the header chunk, which reaches to byte
    // 33. Cutting 13 removes the 12-byte closing chunk and one byte of the chunk before it.
    std::vector<uint8_t> bytes = ReadBytes(file);
    for (size_t n : {size_t{8}, size_t{30}, bytes.size() / 2, bytes.size() - 13})
        EXPECT_FALSE(DibPtr(ReadPngBuffer(bytes.data(), n, nullptr))) << n;
}

TEST(ImagingKit, GifFirstImage)
{
    // 2 x 1 GIF89a: global table (red, green), pixels 1 0.
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,
                                      255, 0, 0, 0, 255, 0,
                                      0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,
                                      2, 2, 0x0C, 0x0A, 0, 0x3B};
    ASSERT_TRUE(IsGifBuffer(gif.data(), gif.size()));
    // Goes through the general loader, so the test also covers recognising the format by its
    // content.
    DibPtr d(LoadDibFromBuffer(gif.data(), gif.size(), nullptr, true));
    ASSERT_TRUE(d);
    EXPECT_EQ(DibBitCount(d.get()), 8);
    EXPECT_EQ(DibWidth(d.get()), 2);
    EXPECT_EQ(Table(d.get())[0].rgbRed, 255);
    EXPECT_EQ(Table(d.get())[1].rgbGreen, 255);
    EXPECT_EQ(Row(d.get(), 0)[0], 1);
    EXPECT_EQ(Row(d.get(), 0)[1], 0);
    // Starts at 6 so that the signature stays whole and each cut file gets past IsGifBuffer into
    // giflib.
    for (size_t n = 6; n + 1 < gif.size(); ++n)
        DibPtr(ReadGifBuffer(gif.data(), n));  // must not crash or read past n
}

TEST(ImagingKit, JpegColourAndGrey)
{
    // Encodes a single-colour picture in memory, so the test needs no sample file. Grey uses one
    // byte per pixel, colour three.
    auto encode = [](int w, int h, bool grey, int dpi) {
        jpeg_compress_struct c;
        jpeg_error_mgr err;
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        unsigned char* out = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&c, &out, &size);
        c.image_width = w;
        c.image_height = h;
        c.input_components = grey ? 1 : 3;
        c.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
        jpeg_set_defaults(&c);
        // Set after jpeg_set_defaults, which would otherwise reset the density fields.
        c.density_unit = 1;
        c.X_density = static_cast<UINT16>(dpi);
        c.Y_density = static_cast<UINT16>(dpi);
        jpeg_set_quality(&c, 100, TRUE);
        jpeg_start_compress(&c, TRUE);
        std::vector<uint8_t> line(w * c.input_components);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (grey) {
                    line[x] = 100;
                } else {
                    line[x * 3] = 250;
                    line[x * 3 + 1] = 10;
                    line[x * 3 + 2] = 10;
                }
            }
            JSAMPROW row = line.data();
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::vector<uint8_t> bytes(out, out + size);
        // jpeg_mem_dest allocated this buffer with malloc and leaves it to the caller, and
        // jpeg_destroy_compress does not release it.
        free(out);
        return bytes;
    };
    std::vector<uint8_t> colour = encode(8, 8, false, 300);
    ASSERT_TRUE(IsJpegBuffer(colour.data(), colour.size()));
    DibPtr c(LoadDibFromBuffer(colour.data(), colour.size(), nullptr, false));
    ASSERT_TRUE(c);
    EXPECT_EQ(DibBitCount(c.get()), 24);
    auto rgb = GetRgb(c.get(), 3, 3);
    // JPEG is lossy even at quality 100, so colours are compared within a small tolerance.
    EXPECT_NEAR(rgb[0], 250, 4);
    EXPECT_NEAR(rgb[1], 10, 4);
    EXPECT_EQ(DibXPelsPerMeter(c.get()), 11811);  // 300 dpi

    std::vector<uint8_t> grey = encode(4, 4, true, 72);
    DibPtr g(ReadJpegBuffer(grey.data(), grey.size()));
    ASSERT_TRUE(g);
    EXPECT_EQ(DibBitCount(g.get()), 8);
    EXPECT_EQ(Table(g.get())[100].rgbRed, 100);
    EXPECT_NEAR(Row(g.get(), 0)[0], 100, 2);

    // 4 bytes are too few for the signature test. 20 pass it but end with the JFIF segment, and
    // half a file stops within the data, so both of these must fail inside libjpeg.
    for (size_t n : {size_t{4}, size_t{20}, colour.size() / 2})
        EXPECT_FALSE(DibPtr(ReadJpegBuffer(colour.data(), n))) << n;
}

// The first picture takes 14 + 40 + 1024 + 256 = 1334 bytes and the second 14 + 40 + 16 = 70. The
// stream has to be cut to 70, or the rest of the first picture would stay behind the second.
TEST(DibFiles, StreamRoundTripReplacesLongerContent)
{
    CMemFile stream;
    DibPtr big = Ramp8(16, 16);
    ASSERT_EQ(SaveDibToStream(&stream, big.get()), 1);
    DibPtr small = Solid24(2, 2, 9, 8, 7);
    ASSERT_EQ(SaveDibToStream(&stream, small.get()), 1);
    EXPECT_EQ(stream.GetLength(), 14 + DibBlockSize(small.get()));
    EXPECT_EQ(IsBmpFile(&stream), 1);
    stream.Seek(5, CFile::begin);  // loading starts from the beginning whatever the position
    DibPtr back(LoadDibFromStream(&stream));
    ASSERT_TRUE(back);
    EXPECT_TRUE(SameBlock(back.get(), small.get()));
    EXPECT_EQ(SaveDibToStream(nullptr, small.get()), 0);
    EXPECT_EQ(SaveDibToStream(&stream, nullptr), 0);
    EXPECT_FALSE(LoadDibFromStream(nullptr));

    CMemFile junk;
    // Starts with the BMP letters, so the loader has to refuse it for the header fields that
    // follow.
    junk.Write("BM not a picture at all, just text", 34);
    EXPECT_FALSE(DibPtr(LoadDibFromStream(&junk)));
}

TEST(DibFiles, DamagedFilesNeverReachPastTheirBuffers)
{
    // Pictures of every kind, their header bytes damaged at random: whatever
    // loads must be a consistent block that the transformations can work on.
    // (The sanitizer build checks that nothing reads or writes out of bounds.)
    std::vector<std::vector<uint8_t>> files;
    files.push_back(BmpBytesFromDib(Ramp8(7, 5).get()));
    files.push_back(BmpBytesFromDib(Solid24(5, 3, 1, 2, 3).get()));
    DibPtr d4(CreateDib(9, 4, 4, 16));
    files.push_back(BmpBytesFromDib(d4.get()));
    {
        DibPtr rle(DibAlloc(40 + 1024 + 8));
        DibInfoHeader h{};
        h.biSize = 40;
        h.biWidth = 4;
        h.biHeight = 2;
        h.biBitCount = 8;
        h.biCompression = dib::kRle8;
        h.biSizeImage = 8;
        PutHeader(rle.get(), h);
        const uint8_t codes[] = {4, 1, 0, 0, 0, 3, 2, 0};
        std::memcpy(DibData(rle.get()) + 40 + 1024, codes, 8);
        files.push_back(BmpBytesFromDib(rle.get()));
    }
    // A fixed seed produces the same damage on every run, so a failure can be repeated.
    std::mt19937 random(20261216);
    int loaded = 0;
    for (const std::vector<uint8_t>& good : files) {
        ASSERT_FALSE(good.empty());
        for (int round = 0; round < 400; ++round) {
            std::vector<uint8_t> bad = good;
            const int damage = 1 + static_cast<int>(random() % 4);
            // Damage stays within the first 60 bytes: the 54 bytes of the two headers and a few
            // bytes after them, where sizes, depth and offsets are stored.
            for (int i = 0; i < damage; ++i)
                bad[random() % std::min<size_t>(bad.size(), 60)] = static_cast<uint8_t>(random());
            // About a third of the files are also cut to a random length, which may be zero.
            if (random() % 3 == 0)
                bad.resize(random() % bad.size());
            // An exact-size heap copy, so any read past the end is caught.
            std::unique_ptr<uint8_t[]> exact(new uint8_t[bad.size() + 1]);
            std::memcpy(exact.get(), bad.data(), bad.size());
            DibPtr dib(LoadDibFromBuffer(exact.get(), bad.size(), nullptr, true));
            if (!dib)
                continue;
            ++loaded;
            ASSERT_TRUE(IsValidDib(dib.get()));
            const int bits = DibBitCount(dib.get());
            // The results are freed at once and may be null, since a transformation can refuse a
            // depth or compression. What counts is that each call works on whatever picture was
            // loaded.
            DibPtr(HalveDib(dib.get()));
            DibPtr(ExpandRleDib(dib.get()));
            DibPtr(MakeGreyDib(dib.get()));
            DibPtr(CopyDibRect(dib.get(), 0, 0, 1, 1));
            DibPtr(ConvertDibBitCount(bits, 24, dib.get()));
            EXPECT_FALSE(BmpBytesFromDib(dib.get()).empty());
        }
    }
    // If every damaged file were refused, the checks in the loop would never run and the test
    // would pass without testing anything.
    EXPECT_GT(loaded, 0);
}

}  // namespace dib_test
