// GIF, JPEG and PNG readers and the PNG writer, over giflib, libjpeg and
// libpng. Every size the file states is checked before anything is allocated.
#include "kalvix/foundation/pictures/imaging_kit.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace {

// Rounds to the nearest whole pixel per metre, an inch being 0.0254 m. 300 dpi gives 11811.02 +
// 0.5, cut to 11811; 72 dpi gives 2834.65 + 0.5, cut to 2835.
int32_t PelsPerMeterFromDpi(double dpi)
{
    return static_cast<int32_t>(dpi / 0.0254 + 0.5);
}

// Rows of a 24-bit DIB are written from a top-down source here.
uint8_t* RowOf(HDIB dib, int row, bool topDown, int height)
{
    DibInfoHeader h;
    std::memcpy(&h, dib->Data(), 40);
    uint32_t rowSize = DibRowSize(h.biWidth, h.biBitCount);
    // In a bottom-up DIB the top row of the picture is last in memory: with height 4, source rows
    // 0 to 3 go to memory rows 3 to 0. The caller passes height as a positive count, because
    // biHeight may be negative.
    int memoryRow = topDown ? row : height - 1 - row;
    return DibBitsPointer(dib->Data()) + static_cast<size_t>(memoryRow) * rowSize;
}

}  // namespace

// ---------------------------------------------------------------------------
// Signatures

bool IsGifBuffer(const uint8_t* data, size_t size)
{
    return data && size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

// Accepts a start marker followed by a quantisation table, a JFIF segment or an Exif segment. Data
// that opens with another segment is refused here, so ReadJpegBuffer does not pass it to libjpeg.
bool IsJpegBuffer(const uint8_t* data, size_t size)
{
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return false;
    if (data[3] == 0xDB)
        return true;  // quantisation table
    // The identifier sits at bytes 6 to 9, behind the marker and the two-byte segment length, so
    // ten bytes are needed before comparing it.
    if (size < 10)
        return false;
    if (data[3] == 0xE0)
        return std::memcmp(data + 6, "JFIF", 4) == 0;
    if (data[3] == 0xE1)
        return std::memcmp(data + 6, "Exif", 4) == 0;
    return false;
}

bool IsPngBuffer(const uint8_t* data, size_t size)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return data && size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

// ---------------------------------------------------------------------------
// GIF

namespace {
// Read cursor over a buffer it does not own, which must outlive the decoding. Keep pos at or below
// size: both read callbacks subtract the two as unsigned values.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// giflib's input callback. At the end of the buffer it returns fewer bytes than asked, which
// giflib takes as a read error.
int GifRead(GifFileType* gif, GifByteType* out, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    if (length <= 0)
        return 0;
    size_t n = std::min(static_cast<size_t>(length), reader->size - reader->pos);
    std::memcpy(out, reader->data + reader->pos, n);
    reader->pos += n;
    return static_cast<int>(n);
}
}  // namespace

HDIB ReadGifBuffer(const uint8_t* data, size_t size)
{
    if (!IsGifBuffer(data, size))
        return nullptr;
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, GifRead, &error);
    if (!gif)
        return nullptr;
    HDIB out = nullptr;
    // DGifOpen has already read the screen size, so it is checked before DGifSlurp decodes and
    // allocates the images.
    if (gif->SWidth > 0 && gif->SHeight > 0 && gif->SWidth <= dib::kMaxSide && gif->SHeight <= dib::kMaxSide &&
        DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& image = gif->SavedImages[0];
        // A colour table belonging to the image takes precedence over the global one. With
        // neither, two entries are made up, black and white.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        int colours = map ? std::min(map->ColorCount, 256) : 2;
        out = CreateDib(gif->SWidth, gif->SHeight, 8, static_cast<uint32_t>(colours));
        if (out) {
            DibRgbQuad* table = reinterpret_cast<DibRgbQuad*>(out->Data() + 40);
            for (int i = 0; i < colours; ++i) {
                if (map)
                    table[i] = {map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
                else
                    table[i] = i ? DibRgbQuad{255, 255, 255, 0} : DibRgbQuad{0, 0, 0, 0};
            }
            const int width = gif->SWidth, height = gif->SHeight;
            // The whole screen is filled first, since the image may cover just a part of it. A
            // background index outside the table falls back to 0: index 5 with 4 colours becomes
            // 0.
            const uint8_t background = static_cast<uint8_t>(gif->SBackGroundColor < colours ? gif->SBackGroundColor : 0);
            for (int y = 0; y < height; ++y)
                std::memset(RowOf(out, y, false, height), background, width);
            const GifImageDesc& d = image.ImageDesc;
            if (image.RasterBits && d.Width > 0 && d.Height > 0) {
                for (int y = 0; y < d.Height; ++y) {
                    // The image is clipped to the screen. On a screen 5 wide, an image at Left 3
                    // with Width 4 fills columns 3 and 4 and loses its last two.
                    int ty = d.Top + y;
                    if (ty < 0 || ty >= height)
                        continue;
                    uint8_t* row = RowOf(out, ty, false, height);
                    for (int x = 0; x < d.Width; ++x) {
                        int tx = d.Left + x;
                        if (tx >= 0 && tx < width)
                            row[tx] = image.RasterBits[static_cast<size_t>(y) * d.Width + x];
                    }
                }
            }
        }
    }
    // Frees the saved images and colour maps too, so it has to come after the pixels are copied.
    DGifCloseFile(gif, &error);
    return out;
}

// ---------------------------------------------------------------------------
// JPEG

namespace {
// base must stay the first member: libjpeg hands back a pointer to it, and the handlers cast that
// pointer to the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// libjpeg requires that this handler does not return, so it jumps back to the setjmp in
// DecodeJpeg.
void JpegErrorExit(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// A file that ends before its last row is refused rather than padded.
void JpegMessage(j_common_ptr info, int level)
{
    // Warnings come with a negative level, trace messages with zero or more. Other warnings are
    // ignored and decoding goes on.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
void JpegNoOutput(j_common_ptr) {}

// Holds what must survive a longjmp out of DecodeJpeg. Destructors of locals would be skipped by
// the jump, so the row buffer and the unfinished DIB are kept here for ReadJpegBuffer to release.
struct JpegJob {
    jpeg_decompress_struct info;
    JpegError error;
    HDIB out = nullptr;
    std::vector<uint8_t> line;
};

bool DecodeJpeg(JpegJob& job, const uint8_t* data, size_t size)
{
    jpeg_decompress_struct& info = job.info;
    // The error manager has to be in place before jpeg_create_decompress, which can itself report
    // an error.
    info.err = jpeg_std_error(&job.error.base);
    job.error.base.error_exit = JpegErrorExit;
    job.error.base.emit_message = JpegMessage;
    job.error.base.output_message = JpegNoOutput;
    if (setjmp(job.error.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    if (!grey && info.num_components != 3)
        return false;  // CMYK and other spaces are not shown
    // Set after jpeg_read_header, which fills in defaults, and before jpeg_start_decompress, which
    // acts on the choice.
    info.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(dib::kMaxSide) ||
        info.image_height > static_cast<JDIMENSION>(dib::kMaxSide))
        return false;
    const int width = static_cast<int>(info.image_width), height = static_cast<int>(info.image_height);
    job.out = grey ? CreateDib(width, height, 8, 256) : CreateDib24(width, height);
    if (!job.out)
        return false;
    if (grey) {
        DibRgbQuad* table = reinterpret_cast<DibRgbQuad*>(job.out->Data() + 40);
        for (int i = 0; i < 256; ++i)
            table[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    }
    // Unit 1 is dots per inch and unit 2 dots per centimetre, so 118 per centimetre becomes 11800
    // per metre. With another unit or a zero density the DIB keeps the resolution it was created
    // with.
    if (info.density_unit == 1 && info.X_density && info.Y_density) {
        SetDibXPelsPerMeter(job.out, PelsPerMeterFromDpi(info.X_density));
        SetDibYPelsPerMeter(job.out, PelsPerMeterFromDpi(info.Y_density));
    } else if (info.density_unit == 2 && info.X_density && info.Y_density) {
        SetDibXPelsPerMeter(job.out, info.X_density * 100);
        SetDibYPelsPerMeter(job.out, info.Y_density * 100);
    }
    jpeg_start_decompress(&info);
    // The DIB was sized from the header, so the decoded size must match it or the row copies below
    // would not fit.
    if (static_cast<int>(info.output_width) != width || static_cast<int>(info.output_height) != height)
        return false;
    job.line.resize(static_cast<size_t>(width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        // Read before jpeg_read_scanlines, which advances output_scanline.
        int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = job.line.data();
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
        uint8_t* dst = RowOf(job.out, y, false, height);
        if (grey) {
            std::memcpy(dst, job.line.data(), width);
        } else {
            for (int x = 0; x < width; ++x) {
                // libjpeg delivers red, green, blue; a DIB stores blue, green, red.
                dst[x * 3] = job.line[x * 3 + 2];
                dst[x * 3 + 1] = job.line[x * 3 + 1];
                dst[x * 3 + 2] = job.line[x * 3];
            }
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}
}  // namespace

HDIB ReadJpegBuffer(const uint8_t* data, size_t size)
{
    if (!IsJpegBuffer(data, size))
        return nullptr;
    auto job = std::make_unique<JpegJob>();
    // An error early in jpeg_create_decompress would leave the struct partly set. Zeroed, its
    // memory manager pointer is null and jpeg_destroy_decompress has nothing to free.
    std::memset(&job->info, 0, sizeof job->info);
    bool ok = DecodeJpeg(*job, data, size);
    jpeg_destroy_decompress(&job->info);
    if (!ok) {
        DibFree(job->out);
        return nullptr;
    }
    return job->out;
}

// ---------------------------------------------------------------------------
// PNG

namespace {
// State for both directions: reader and out serve decoding, while written, line and chunks serve
// encoding. As with JpegJob, buffers live here so that a longjmp skips no destructor.
struct PngJob {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    MemoryReader reader{};
    HDIB out = nullptr;
    std::vector<uint8_t> line;
    std::vector<uint8_t>* written = nullptr;
    std::vector<png_text> chunks;
};

void PngRead(png_structp png, png_bytep out, png_size_t length)
{
    // libpng expects the full length or an error, never a short read. png_error does not return,
    // so the copy below runs only when enough bytes remain.
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (job->reader.size - job->reader.pos < length)
        png_error(png, "truncated");
    std::memcpy(out, job->reader.data + job->reader.pos, length);
    job->reader.pos += length;
}

void PngWarning(png_structp, png_const_charp) {}
void PngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void CollectTexts(png_structp png, png_infop info, CPngTextList* texts)
{
    if (!texts || !info)
        return;
    png_textp list = nullptr;
    int count = 0;
    png_get_text(png, info, &list, &count);
    for (int i = 0; i < count; ++i) {
        // A key and its text are added together, which keeps equal indexes in the two lists
        // paired.
        texts->keys.emplace_back(list[i].key ? list[i].key : "");
        texts->texts.emplace_back(list[i].text ? std::string(list[i].text, list[i].text_length) : std::string());
    }
}

// Leaves job.out set when it fails after the allocation; ReadPngBuffer frees it.
bool DecodePng(PngJob& job, CPngTextList* texts)
{
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    png_set_read_fn(job.png, &job, PngRead);
    png_read_info(job.png, job.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(job.png, job.info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || width > static_cast<png_uint_32>(dib::kMaxSide) ||
        height > static_cast<png_uint_32>(dib::kMaxSide))
        return false;
    // Together these reduce every PNG colour type to 8-bit blue, green, red: palettes and low
    // depths are expanded, 16-bit samples cut to 8, grey tripled. Alpha is dropped, not blended
    // with a background.
    png_set_expand(job.png);
    png_set_strip_16(job.png);
    png_set_gray_to_rgb(job.png);
    png_set_strip_alpha(job.png);
    png_set_bgr(job.png);
    int passes = png_set_interlace_handling(job.png);
    png_read_update_info(job.png, job.info);
    // Confirms the three bytes per pixel that the 24-bit rows below are sized for.
    if (png_get_rowbytes(job.png, job.info) != static_cast<size_t>(width) * 3)
        return false;
    job.out = CreateDib24(static_cast<int>(width), static_cast<int>(height));
    if (!job.out)
        return false;
    // Stored top-down.
    int32_t negative = -static_cast<int32_t>(height);
    std::memcpy(job.out->Data() + offsetof(DibInfoHeader, biHeight), &negative, 4);
    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    // Values must be in metres, non-zero and able to fit the signed header fields.
    if (png_get_pHYs(job.png, job.info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER && resX && resY &&
        resX < 0x7FFFFFFF && resY < 0x7FFFFFFF) {
        SetDibXPelsPerMeter(job.out, static_cast<int>(resX));
        SetDibYPelsPerMeter(job.out, static_cast<int>(resY));
    }
    const uint32_t rowSize = DibRowSize(static_cast<int32_t>(width), 24);
    uint8_t* bits = DibBitsPointer(job.out->Data());
    // An interlaced file takes 7 passes, others 1. Each pass adds pixels to the same rows, so
    // earlier results must stay in place.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(job.png, bits + static_cast<size_t>(y) * rowSize, nullptr);
    // Reads on to the closing chunk, so a file cut after its pixels still fails. Text chunks
    // placed behind the pixels arrive in endInfo, which is why texts are collected twice.
    png_read_end(job.png, job.endInfo);
    CollectTexts(job.png, job.info, texts);
    CollectTexts(job.png, job.endInfo, texts);
    return true;
}
}  // namespace

HDIB ReadPngBuffer(const uint8_t* data, size_t size, CPngTextList* texts)
{
    if (!IsPngBuffer(data, size))
        return nullptr;
    PngJob job;
    job.reader = {data, size, 0};
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
    if (!job.png)
        return nullptr;
    job.info = png_create_info_struct(job.png);
    job.endInfo = png_create_info_struct(job.png);
    // Texts gather here first, so the caller's list stays as it was when decoding fails.
    CPngTextList found;
    bool ok = job.info && job.endInfo && DecodePng(job, texts ? &found : nullptr);
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, job.endInfo ? &job.endInfo : nullptr);
    if (!ok) {
        DibFree(job.out);
        return nullptr;
    }
    if (texts)
        *texts = std::move(found);  // the list's previous texts are replaced
    return job.out;
}

namespace {
void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    job->written->insert(job->written->end(), data, data + length);
}
void PngFlush(png_structp) {}

// A 24-bit copy of any DIB the converters handle.
HDIB To24(HDIB dib)
{
    int bits = DibBitCount(dib);
    // Copied even when the depth already fits, so the caller owns and frees the result in every
    // case.
    if (bits == 24)
        return CopyGlobalBlock(dib);
    DibPtr expanded;
    DibInfoHeader h;
    std::memcpy(&h, dib->Data(), 40);
    // Run-length data has no fixed rows to convert, so it is expanded first. expanded frees that
    // intermediate block on return.
    if (h.biCompression == dib::kRle4 || h.biCompression == dib::kRle8) {
        expanded.reset(ExpandRleDib(dib));
        if (!expanded)
            return nullptr;
        dib = expanded.get();
    }
    return ConvertDibBitCount(bits, 24, dib);
}

bool EncodeRows(PngJob& job, HDIB dib24, const CPngTextList* texts)
{
    if (setjmp(png_jmpbuf(job.png)))
        return false;
    DibInfoHeader h;
    std::memcpy(&h, dib24->Data(), 40);
    const int width = h.biWidth;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    png_set_write_fn(job.png, &job, PngWrite, PngFlush);
    png_set_IHDR(job.png, job.info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (h.biXPelsPerMeter > 0 && h.biYPelsPerMeter > 0)
        png_set_pHYs(job.png, job.info, h.biXPelsPerMeter, h.biYPelsPerMeter, PNG_RESOLUTION_METER);
    std::vector<png_text>& chunks = job.chunks;
    if (texts) {
        // Only complete pairs are written; if the lists differ in length, the surplus is left out.
        size_t n = std::min(texts->keys.size(), texts->texts.size());
        for (size_t i = 0; i < n; ++i) {
            if (texts->keys[i].empty() || texts->keys[i].size() > 79)
                continue;  // not a valid keyword
            png_text t{};
            t.compression = PNG_TEXT_COMPRESSION_NONE;
            t.key = const_cast<char*>(texts->keys[i].c_str());
            t.text = const_cast<char*>(texts->texts[i].c_str());
            t.text_length = texts->texts[i].size();
            chunks.push_back(t);
        }
        if (!chunks.empty())
            png_set_text(job.png, job.info, chunks.data(), static_cast<int>(chunks.size()));
    }
    png_write_info(job.png, job.info);
    job.line.resize(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        // PNG rows go out top first, so RowOf is told which way the DIB is stored.
        const uint8_t* src = RowOf(dib24, y, h.biHeight < 0, height);
        for (int x = 0; x < width; ++x) {
            job.line[x * 3] = src[x * 3 + 2];
            job.line[x * 3 + 1] = src[x * 3 + 1];
            job.line[x * 3 + 2] = src[x * 3];
        }
        png_write_row(job.png, job.line.data());
    }
    png_write_end(job.png, job.info);
    return true;
}
}  // namespace

std::vector<uint8_t> EncodePng(HDIB dib, const CPngTextList* texts)
{
    std::vector<uint8_t> bytes;
    if (!IsValidDib(dib))
        return bytes;
    DibPtr wide(To24(dib));
    if (!wide)
        return bytes;
    PngJob job;
    job.written = &bytes;
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarning);
    if (!job.png)
        return bytes;
    job.info = png_create_info_struct(job.png);
    bool ok = job.info && EncodeRows(job, wide.get(), texts);
    png_destroy_write_struct(&job.png, job.info ? &job.info : nullptr);
    // Drops the partial output, leaving an empty vector as the one sign of failure.
    if (!ok)
        bytes.clear();
    return bytes;
}

int WritePngFile(const char* path, HDIB dib, const CPngTextList* texts)
{
    if (!path || !dib)
        return 0;
    // Encoding finishes in memory before the path is used, so a picture that cannot be encoded
    // leaves an existing file alone.
    std::vector<uint8_t> bytes = EncodePng(dib, texts);
    if (bytes.empty())
        return 0;
    return WritePictureFile(path, bytes.data(), bytes.size());
}
