#include "kalvix/foundation/ui/dib_bitmap.h"

#include "platform/afx/geometry.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <cstring>
#include <vector>

namespace {

const QImage* ImageOf(const CBitmap* bitmap)
{
    if (!bitmap || !bitmap->IsCreated())
        return nullptr;
    const QImage& image = bitmap->Image();
    return image.isNull() ? nullptr : &image;
}

std::unique_ptr<CBitmap> BitmapOf(const QImage& image)
{
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateFromImage(image))
        return nullptr;
    return bitmap;
}

inline QRgb Rgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

inline bool SameColour(QRgb pixel, COLORREF c)
{
    return qRed(pixel) == GetRValue(c) && qGreen(pixel) == GetGValue(c) && qBlue(pixel) == GetBValue(c);
}

const uint8_t kStandard16[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

}  // namespace

bool DibToImage(HDIB dib, QImage& image)
{
    if (!IsValidDib(dib))
        return false;
    DibPtr expanded;
    DibInfoHeader h;
    std::memcpy(&h, DibData(dib), sizeof h);
    if (h.biCompression == dib::kRle8 || h.biCompression == dib::kRle4) {
        expanded.reset(ExpandRleDib(dib));
        if (!expanded)
            return false;
        dib = expanded.get();
    }
    DibPtr wide;
    if (h.biBitCount != 24) {
        wide.reset(ConvertDibBitCount(h.biBitCount, 24, dib));
        if (!wide)
            return false;
        dib = wide.get();
    }
    const int width = DibWidth(dib), height = DibHeight(dib);
    const bool topDown = h.biHeight < 0;
    const uint32_t rowSize = DibRowSize(width, 24);
    const uint8_t* bits = DibBitsPointer(DibData(dib));
    image = QImage(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = bits + static_cast<size_t>(topDown ? y : height - 1 - y) * rowSize;
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            dst[x] = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
    }
    return true;
}

HDIB DibFromImage(const QImage& source)
{
    if (source.isNull())
        return nullptr;
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    HDIB dib = CreateDib24(image.width(), image.height());
    if (!dib)
        return nullptr;
    const uint32_t rowSize = DibRowSize(image.width(), 24);
    uint8_t* bits = DibBitsPointer(DibData(dib));
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* dst = bits + static_cast<size_t>(image.height() - 1 - y) * rowSize;
        for (int x = 0; x < image.width(); ++x) {
            dst[x * 3] = static_cast<uint8_t>(qBlue(src[x]));
            dst[x * 3 + 1] = static_cast<uint8_t>(qGreen(src[x]));
            dst[x * 3 + 2] = static_cast<uint8_t>(qRed(src[x]));
        }
    }
    return dib;
}

HDIB DibFromBitmap(const CBitmap* bitmap, const CDibPalette* palette, int bitCount, uint32_t compression)
{
    const QImage* image = ImageOf(bitmap);
    if (!image || compression != dib::kRgb)
        return nullptr;
    if (bitCount == 0) {
        BITMAP info;
        bitmap->GetBitmap(&info);
        bitCount = info.bmPlanes * info.bmBitsPixel;
    }
    const int width = image->width(), height = image->height();
    if (bitCount == 24 || bitCount == 32 || bitCount == 16) {
        DibPtr dib24(DibFromImage(*image));
        if (!dib24 || bitCount == 24)
            return dib24.release();
        HDIB out = CreateDib(width, height, bitCount, 0);
        if (!out)
            return nullptr;
        const uint32_t inRow = DibRowSize(width, 24), outRow = DibRowSize(width, bitCount);
        const uint8_t* in = DibBitsPointer(DibData(dib24.get()));
        uint8_t* o = DibBitsPointer(DibData(out));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = in + static_cast<size_t>(y) * inRow + x * 3;
                uint8_t* q = o + static_cast<size_t>(y) * outRow + x * (bitCount / 8);
                if (bitCount == 32) {
                    q[0] = p[0];
                    q[1] = p[1];
                    q[2] = p[2];
                } else {
                    uint16_t v = static_cast<uint16_t>(((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3));
                    q[0] = static_cast<uint8_t>(v);
                    q[1] = static_cast<uint8_t>(v >> 8);
                }
            }
        return out;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8)
        return nullptr;
    std::vector<DibPaletteEntry> table;
    if (bitCount == 1) {
        table = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    } else if (bitCount == 4) {
        for (auto& c : kStandard16)
            table.push_back({c[0], c[1], c[2], 0});
    } else if (palette && !palette->entries.empty()) {
        table.assign(palette->entries.begin(), palette->entries.begin() + std::min<size_t>(palette->entries.size(), 256));
    } else {
        DibPtr probe(CreateDib24(1, 1));
        table = CreatePaletteForDib(probe.get())->entries;
    }
    HDIB out = CreateDib(width, height, bitCount, static_cast<uint32_t>(1u << bitCount));
    if (!out)
        return nullptr;
    DibRgbQuad* quads = reinterpret_cast<DibRgbQuad*>(DibData(out) + 40);
    for (size_t i = 0; i < table.size(); ++i)
        quads[i] = {table[i].peBlue, table[i].peGreen, table[i].peRed, 0};
    const uint32_t rowSize = DibRowSize(width, bitCount);
    uint8_t* bits = DibBitsPointer(DibData(out));
    for (int y = 0; y < height; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image->constScanLine(y));
        uint8_t* row = bits + static_cast<size_t>(height - 1 - y) * rowSize;
        for (int x = 0; x < width; ++x) {
            int best = 0, bestDistance = -1;
            for (size_t i = 0; i < table.size(); ++i) {
                int d = ColourDistanceSquared(qRed(src[x]), qGreen(src[x]), qBlue(src[x]), table[i].peRed,
                                              table[i].peGreen, table[i].peBlue);
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(i);
                }
            }
            if (bitCount == 8) {
                row[x] = static_cast<uint8_t>(best);
            } else if (bitCount == 4) {
                row[x / 2] |= static_cast<uint8_t>((x & 1) ? best : best << 4);
            } else if (best) {
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x & 7));
            }
        }
    }
    return out;
}

std::unique_ptr<CBitmap> BitmapFromDib(HDIB dib, const CDibPalette*)
{
    QImage image;
    if (!dib || !DibToImage(dib, image))
        return nullptr;
    return BitmapOf(image);
}

namespace {
int DrawPicture(CDC* dc, const QImage& image, int x, int y, int width, int height)
{
    if (!dc || image.isNull())
        return 0;
    int previous = dc->SetStretchBltMode(COLORONCOLOR);
    CRect target(x, y, x + width, y + height);
    BOOL ok = dc->DrawImage(&target, image, nullptr, SRCCOPY);
    dc->SetStretchBltMode(previous);
    return ok ? 1 : 0;
}
}  // namespace

int DrawDib(CDC* dc, HDIB dib, const CDibPalette*, int x, int y)
{
    QImage image;
    if (!dc || !DibToImage(dib, image))
        return 0;
    return DrawPicture(dc, image, x, y, image.width(), image.height());
}

int DrawBitmapAt(CDC* dc, const CBitmap* bitmap, const CDibPalette*, int x, int y)
{
    const QImage* image = ImageOf(bitmap);
    if (!image)
        return 0;
    return DrawPicture(dc, *image, x, y, image->width(), image->height());
}

int StretchDrawDib(CDC* dc, HDIB dib, const CDibPalette*, int x, int y, int width, int height)
{
    QImage image;
    if (!dc || !DibToImage(dib, image))
        return 0;
    return DrawPicture(dc, image, x, y, width, height);
}

int StretchDrawBitmap(CDC* dc, const CBitmap* bitmap, const CDibPalette*, int x, int y, int width, int height)
{
    const QImage* image = ImageOf(bitmap);
    if (!image)
        return 0;
    return DrawPicture(dc, *image, x, y, width, height);
}

std::unique_ptr<CBitmap> HalveBitmap(const CBitmap* bitmap, COLORREF transparent)
{
    const QImage* image = ImageOf(bitmap);
    if (!image)
        return nullptr;
    const int w = image->width(), h = image->height();
    if (w / 2 == 0 || h / 2 == 0)
        return nullptr;
    QImage out(w / 2, h / 2, QImage::Format_RGB32);
    for (int y = 0; y + 1 < h; y += 2) {
        for (int x = 0; x + 1 < w; x += 2) {
            int sr = 0, sg = 0, sb = 0, n = 0;
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                QRgb p = image->pixel(x + dx, y + dy);
                if (SameColour(p, transparent))
                    continue;
                sr += qRed(p);
                sg += qGreen(p);
                sb += qBlue(p);
                ++n;
            }
            out.setPixel(x / 2, y / 2, n ? qRgb(sr / n, sg / n, sb / n) : Rgb(transparent));
        }
    }
    return BitmapOf(out);
}

std::unique_ptr<CBitmap> RotateBitmap(const CBitmap* bitmap, int turn)
{
    const QImage* image = ImageOf(bitmap);
    if (!image)
        return nullptr;
    const int w = image->width(), h = image->height();
    const bool swap = turn == 1 || turn == 3;
    QImage out(swap ? h : w, swap ? w : h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QRgb p = image->pixel(x, y);
            switch (turn) {
            case 1:
                out.setPixel(h - 1 - y, x, p);
                break;
            case 2:
                out.setPixel(w - 1 - x, h - 1 - y, p);
                break;
            case 3:
                out.setPixel(y, w - 1 - x, p);
                break;
            default:
                out.setPixel(x, y, p);
                break;
            }
        }
    return BitmapOf(out);
}

std::unique_ptr<CBitmap> StretchBitmap(const CBitmap* bitmap, int width, int height, BOOL halftone)
{
    const QImage* image = ImageOf(bitmap);
    if (!image || width <= 0 || height <= 0)
        return nullptr;
    return BitmapOf(image->scaled(width, height, Qt::IgnoreAspectRatio,
                                  halftone ? Qt::SmoothTransformation : Qt::FastTransformation));
}

void DarkenBitmap(CBitmap* bitmap, const COLORREF* transparent)
{
    if (!bitmap || !bitmap->IsCreated())
        return;
    QImage& image = bitmap->Image();
    auto lower = [](int c) { return c > 100 ? c - 100 : c; };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            if (transparent && SameColour(p, *transparent))
                continue;
            image.setPixel(x, y, qRgb(lower(qRed(p)), lower(qGreen(p)), lower(qBlue(p))));
        }
}

QImage CDragCursor::ToImage() const
{
    QImage argb(colour.size(), QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            bool opaque = qRed(mask.pixel(x, y)) == 0;
            QRgb c = colour.pixel(x, y);
            argb.setPixel(x, y, opaque ? (c | 0xFF000000u) : 0u);
        }
    return argb;
}

QCursor CDragCursor::ToQCursor() const
{
    return QCursor(QPixmap::fromImage(ToImage()), hotSpot.x(), hotSpot.y());
}

std::unique_ptr<CDragCursor> CreateCursorFromBitmap(const CBitmap* bitmap, COLORREF transparent, BOOL copyMark,
                                                    BOOL dropMark, int turn)
{
    if (!ImageOf(bitmap))
        return nullptr;
    std::unique_ptr<CBitmap> turned = RotateBitmap(bitmap, turn);
    if (!turned)
        return nullptr;
    const QImage& picture = turned->Image();
    const int ox = dropMark ? (32 - picture.width()) / 2 : 0;
    const int oy = dropMark ? 5 : 0;
    auto cursor = std::make_unique<CDragCursor>();
    cursor->colour = QImage(32, 32, QImage::Format_RGB32);
    cursor->colour.fill(Qt::black);
    cursor->mask = QImage(32, 32, QImage::Format_RGB32);
    cursor->mask.fill(Qt::white);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int tx = ox + x, ty = oy + y;
            if (tx < 0 || ty < 0 || tx >= 32 || ty >= 32)
                continue;
            QRgb p = picture.pixel(x, y);
            if (SameColour(p, transparent))
                continue;
            cursor->mask.setPixel(tx, ty, qRgb(0, 0, 0));
            cursor->colour.setPixel(tx, ty, p);
        }
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    if (dropMark) {
        for (int i = 0; i <= 4; ++i) {
            cursor->colour.setPixel(16, i, black);
            cursor->mask.setPixel(16, i, black);
            cursor->colour.setPixel(14 + i, 2, black);
            cursor->mask.setPixel(14 + i, 2, black);
        }
    }
    if (copyMark) {
        for (int y = 21; y < 32; ++y)
            for (int x = 21; x < 32; ++x) {
                cursor->mask.setPixel(x, y, black);
                bool border = x == 21 || y == 21 || x == 31 || y == 31;
                cursor->colour.setPixel(x, y, border ? black : white);
            }
        for (int i = 0; i < 5; ++i) {
            cursor->colour.setPixel(26, 24 + i, black);
            cursor->colour.setPixel(24 + i, 26, black);
        }
    }
    return cursor;
}
