// Pictures between packed DIBs (dib.h) and the bitmaps windows draw
// (CBitmap over a QImage), drawing them into a CDC, and the small pixel
// operations on bitmaps: halving with averaging, quarter turns, stretching,
// darkening and the drag cursor made from a picture.
#pragma once

#include "kalvix/foundation/pictures/dib.h"
#include "platform/afx/types.h"

#include <QImage>
#include <QPoint>
#include <memory>

class CBitmap;
class CDC;
class QCursor;

// A picture as an RGB32 image (any depth and compression the DIB functions
// handle; a top-down DIB comes out the right way up). False when invalid.
bool DibToImage(HDIB dib, QImage& image);
// A new 24-bit bottom-up DIB of a picture (2953 pixels per metre).
HDIB DibFromImage(const QImage& image);

// A new DIB of the bitmap. bitCount 0 takes the bitmap's own depth (32);
// 1, 4 and 8 bits map every pixel to the nearest colour of the table
// (black and white; the 16 standard colours; the palette, or the 256-colour
// ramp of CreatePaletteForDib without one). Only BI_RGB is made; null for
// another compression, a null or empty bitmap.
HDIB DibFromBitmap(const CBitmap* bitmap, const CDibPalette* palette, int bitCount, uint32_t compression);
// A new bitmap of the DIB, null for a null or invalid DIB.
std::unique_ptr<CBitmap> BitmapFromDib(HDIB dib, const CDibPalette* palette);

// Drawing; each returns 1, or 0 for a null DC or picture.
int DrawDib(CDC* dc, HDIB dib, const CDibPalette* palette, int x, int y);
int DrawBitmapAt(CDC* dc, const CBitmap* bitmap, const CDibPalette* palette, int x, int y);
int StretchDrawDib(CDC* dc, HDIB dib, const CDibPalette* palette, int x, int y, int width, int height);
int StretchDrawBitmap(CDC* dc, const CBitmap* bitmap, const CDibPalette* palette, int x, int y, int width,
                      int height);

// Half width and height; each pixel the average of a 2 x 2 block, leaving
// out pixels of the transparent colour (all four transparent: that colour).
std::unique_ptr<CBitmap> HalveBitmap(const CBitmap* bitmap, COLORREF transparent);
// 1 a quarter turn clockwise, 2 a half turn, 3 three quarters; else a copy.
std::unique_ptr<CBitmap> RotateBitmap(const CBitmap* bitmap, int turn);
std::unique_ptr<CBitmap> StretchBitmap(const CBitmap* bitmap, int width, int height, BOOL halftone);
// Lowers every component above 100 by 100, in place; pixels of the
// transparent colour (when given) are left.
void DarkenBitmap(CBitmap* bitmap, const COLORREF* transparent);

// A 32 x 32 drag cursor: colour picture and mask (white = transparent,
// black = opaque), hot spot (16, 2).
struct CDragCursor {
    QImage colour;
    QImage mask;
    QPoint hotSpot{16, 2};
    // The picture as one ARGB32 image, transparent where the mask is white.
    QImage ToImage() const;
    QCursor ToQCursor() const;
};
std::unique_ptr<CDragCursor> CreateCursorFromBitmap(const CBitmap* bitmap, COLORREF transparent, BOOL copyMark,
                                                    BOOL dropMark, int turn);
