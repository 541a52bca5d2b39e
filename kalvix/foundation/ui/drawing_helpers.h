// Drawing helpers for the program's own controls, print pages and dialogs:
// a bitmap fitted into a rectangle, a number in a coloured box, text wrapped
// word by word, point lists for rounded shapes, bitmaps with system colours
// mapped in, thermocouple-type swatches and a window's picture on the
// clipboard.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <memory>
#include <vector>

class CBitmap;
class CDC;
class CFont;
class CString;
class QImage;
class QWidget;

// Draws the bitmap into the rectangle (see the .cpp for the exact steps) and
// returns the stretch mode that was set before. Without a bitmap the
// rectangle is framed (when asked) and filled white.
int DrawBitmapInRect(CDC* dc, const CBitmap* bitmap, CRect rect, BOOL keepAspect, BOOL highlightEdge, BOOL frame,
                     COLORREF frameColour, CRect* pictureArea, DWORD rop);
// Copies the bitmap's top-left width x height pixels to (x, y).
void BlitBitmap(CDC* dc, const CBitmap* bitmap, int x, int y, int width, int height);
// Replaces the bitmap by a stretched copy of the target size (keeping the
// aspect when asked); unchanged when the copy cannot be made.
void StretchBitmapToFit(CBitmap* bitmap, int sourceHeight, int sourceWidth, int targetHeight, int targetWidth,
                        BOOL keepAspect);
// The size StretchBitmapToFit gives the copy.
CSize FitStretchSize(int sourceHeight, int sourceWidth, int targetHeight, int targetWidth, BOOL keepAspect);

// A number in a box of the colour (white when asked); returns the x at which
// the next swatch of a row may start.
int DrawNumberSwatch(CDC* dc, const CRect& rect, BOOL white, COLORREF colour, int number);

// Text wrapped word by word inside the bounding rectangle; the position
// rectangle ends on the last line drawn.
void DrawWrappedText(CDC* dc, const CRect& bounding, CFont* font, const CString& text, CRect* position);
void DrawWrappedTextFromResource(CDC* dc, const CRect& bounding, CFont* font, UINT textId, CRect* position);

// Loads a bitmap resource with magenta, cyan and green mapped to the button
// highlight, face and shadow colours. FALSE when the id has no picture.
BOOL LoadMappedBitmap(CBitmap* bitmap, UINT bitmapId);
// The same with the three colours given: magenta, cyan and green become
// colour 1, 2 and 3.
BOOL LoadMappedBitmap(CBitmap* bitmap, UINT bitmapId, COLORREF colour1, COLORREF colour2, COLORREF colour3);
// Loads a bitmap resource with each pixel of a map's from colour replaced by
// its to colour (the first matching map wins). FALSE when the id has no
// picture or there is no bitmap object.
struct SColourMap {
    COLORREF from;
    COLORREF to;
};
BOOL LoadBitmapWithColourMap(CBitmap* bitmap, UINT bitmapId, const SColourMap* maps, int count);
// The same replacement on a picture in memory (made RGB32 first when it is
// of another format).
void MapImageColours(QImage& image, const SColourMap* maps, int count);

// Point lists for rounded outlines.
void AppendPoints(std::vector<POINT>& points, const POINT* more, int count);
void AppendTwoPoints(std::vector<POINT>& points, int x1, int y1, int x2, int y2);
// Seven points of a quarter circle of radius p1.x - p0.x (corner types 2, 3,
// 4 and any other, see the .cpp).
std::vector<POINT> MakeQuarterArc(POINT p0, POINT p1, int cornerType);

// Ten swatches (K, B, N, R, S, T, E, J, I, V) of the size window's client
// size, appended to the array.
void CreateThermocoupleTypeBitmaps(std::vector<std::unique_ptr<CBitmap>>& bitmaps, QWidget* sizeWindow,
                                   QWidget* dcWindow, const CString& faceName, int fontHeight,
                                   COLORREF cornerColour);
// The type letters of the swatches, in order.
const std::vector<const char*>& ThermocoupleTypeLetters();

// The window's visible client picture (within the limit) onto the clipboard.
void CopyWindowImageToClipboard(QWidget* window, const CRect* limit);
// The part of the client area that CopyWindowImageToClipboard copies, for a
// window at screen position (left, top) with the given client size.
CRect VisibleClientRect(const CRect& windowOnScreen, int clientWidth, int clientHeight, int screenWidth,
                        int screenHeight, const CRect* limit);
