/*
 * Draws and scales pictures, wraps text, recolours bitmap resources, builds corner arcs and
 * thermocouple tiles, and copies the visible part of a window to the clipboard. Most of it is
 * independent helpers working on a CDC, QImage or CBitmap that the caller passes in. Resource
 * bitmaps take one path: load as a QImage, replace key colours, then create the CBitmap. Pens,
 * brushes and fonts local to a helper have to be deselected before they go out of scope, which is
 * why the previous objects are kept and put back.
 */
#include "kalvix/foundation/ui/drawing_helpers.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstring>

// Returns the stretch mode found on entry, which is also restored on each path, or 0 for a null
// DC. Without a created bitmap the rectangle is filled white instead. pictureArea is written only
// when a picture is drawn, and then excludes the frame.
int DrawBitmapInRect(CDC* dc, const CBitmap* bitmap, CRect rect, BOOL keepAspect, BOOL highlightEdge, BOOL frame,
                     COLORREF frameColour, CRect* pictureArea, DWORD rop)
{
    if (!dc)
        return 0;
    const int previousMode = dc->SetStretchBltMode(HALFTONE);
    // Takes the rectangle by reference and shrinks it by one pixel on each side, so that whatever
    // is drawn next lies inside the frame.
    auto drawFrame = [&](CRect& area) {
        CPen pen(PS_SOLID, 1, frameColour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(area.left, area.bottom - 1);
        dc->LineTo(area.right - 1, area.bottom - 1);
        dc->LineTo(area.right - 1, area.top);
        dc->LineTo(area.left, area.top);
        dc->LineTo(area.left, area.bottom);
        dc->SelectObject(old);
        area.DeflateRect(1, 1);
    };
    if (!bitmap || !bitmap->IsCreated()) {
        if (frame)
            drawFrame(rect);
        dc->FillSolidRect(&rect, RGB(255, 255, 255));
        dc->SetStretchBltMode(previousMode);
        return previousMode;
    }
    const QImage& image = bitmap->Image();
    if (image.isNull()) {
        dc->SetStretchBltMode(previousMode);
        return previousMode;
    }
    const int dibW = image.width(), dibH = image.height();
    CRect area = rect;
    if (keepAspect) {
        const int rw = rect.Width(), rh = rect.Height();
        // Try the full height first. A 200 x 100 picture in a 100 x 100 rectangle has ratio 1 and
        // would be 200 wide, so the width limits it: h = 100 * 100 / 200 = 50, and the picture
        // sits 25 pixels below the top.
        const double ratio = dibH != 0 ? static_cast<double>(rh) / dibH : rh;
        const double widthAtRatio = dibW * ratio;
        if (widthAtRatio > rw) {
            const int h = dibW != 0 ? static_cast<int>(static_cast<double>(dibH) * rw / dibW) : dibH * rw;
            area.top = rect.top + (rh - h) / 2;
            area.bottom = area.top + h;
        } else {
            // The height limits: a 50 x 100 picture in the same rectangle is 50 wide and starts 25
            // pixels from the left.
            const int w = static_cast<int>(widthAtRatio);
            area.left = rect.left + (rw - w) / 2;
            area.right = area.left + w;
        }
    }
    if (frame)
        drawFrame(area);
    dc->DrawImage(&area, image, nullptr, rop);
    if (pictureArea)
        *pictureArea = area;
    // These lines run along area.bottom and area.right, just outside the picture. With a frame the
    // area has already shrunk by one, so they replace the frame's bottom and right lines.
    if (highlightEdge) {
        CPen white(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc->SelectObject(&white);
        dc->MoveTo(area.left, area.bottom);
        dc->LineTo(area.right, area.bottom);
        dc->LineTo(area.right, area.top);
        dc->SelectObject(old);
    }
    dc->SetStretchBltMode(previousMode);
    return previousMode;
}

void BlitBitmap(CDC* dc, const CBitmap* bitmap, int x, int y, int width, int height)
{
    if (!dc || !bitmap || !bitmap->IsCreated() || width <= 0 || height <= 0)
        return;
    // Source and target have the same size, so pixels are copied one to one from the bitmap's
    // top-left corner.
    CRect target(x, y, x + width, y + height);
    CRect source(0, 0, width, height);
    dc->DrawImage(&target, bitmap->Image(), &source, SRCCOPY);
}

// Heights come before widths in the parameters, but the result is the usual (width, height). For a
// source 200 wide and 100 high and a 50 x 50 target, the full height would need a width of 100, so
// the factor becomes 50 / 200 and the result is (50, 25). Fractions are cut off, so a very thin
// source can give a side of 0.
CSize FitStretchSize(int sourceHeight, int sourceWidth, int targetHeight, int targetWidth, BOOL keepAspect)
{
    if (!keepAspect)
        return CSize(targetWidth, targetHeight);
    const double widthAtHeight =
        sourceHeight != 0 ? sourceWidth * (static_cast<double>(targetHeight) / sourceHeight) : targetHeight;
    if (widthAtHeight > targetWidth) {
        const double factor = sourceWidth != 0 ? static_cast<double>(targetWidth) / sourceWidth : targetWidth;
        return CSize(targetWidth, static_cast<int>(sourceHeight * factor));
    }
    return CSize(static_cast<int>(widthAtHeight), targetHeight);
}

// The source sizes set only the proportions; the pixels scaled are the bitmap's whole image,
// whatever its real size. The bitmap is replaced in place, and stays as it was when the fitted
// size has a zero side or scaling fails.
void StretchBitmapToFit(CBitmap* bitmap, int sourceHeight, int sourceWidth, int targetHeight, int targetWidth,
                        BOOL keepAspect)
{
    if (!bitmap || !bitmap->IsCreated())
        return;
    CSize size = FitStretchSize(sourceHeight, sourceWidth, targetHeight, targetWidth, keepAspect);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    QImage scaled = bitmap->Image().scaled(size.cx, size.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return;
    bitmap->CreateFromImage(scaled);
}

// Returns the x position for the next swatch, or rect.left for a null DC. The box is sized from a
// single "8", not from the number itself. With a digit 10 wide and rect.left 0, the box is 13
// wide, spans 6 to 19, and the result is 6 + 13 + 10 = 29.
int DrawNumberSwatch(CDC* dc, const CRect& rect, BOOL white, COLORREF colour, int number)
{
    if (!dc)
        return rect.left;
    CRect measure(0, 0, 600, 600);
    dc->DrawText(CString("8"), &measure, DT_CALCRECT | DT_EXPANDTABS);
    const int cw = measure.Width(), ch = measure.Height();
    const int boxWidth = cw + static_cast<int>(0.3 * cw);
    const int advance = boxWidth + static_cast<int>(0.8 * boxWidth);
    CRect box;
    box.left = rect.left + boxWidth / 2;
    box.right = box.left + boxWidth;
    box.top = static_cast<int>(rect.top + (rect.bottom - rect.top) * 0.5 - ch * 0.5);
    box.bottom = box.top + ch;
    const COLORREF fill = white ? RGB(255, 255, 255) : colour;
    CBrush brush(fill);
    dc->FillRect(&box, &brush);
    CString text;
    text.Format("%d", number);
    const COLORREF oldText = dc->SetTextColor(RGB(0, 0, 0));
    const COLORREF oldBack = dc->SetBkColor(fill);
    CRect textBox = box;
    dc->DrawText(text, &textBox, DT_CENTER);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
    // The outline uses whatever pen the caller has selected in the DC.
    dc->MoveTo(box.left, box.top);
    dc->LineTo(box.right, box.top);
    dc->LineTo(box.right, box.bottom);
    dc->LineTo(box.left, box.bottom);
    dc->LineTo(box.left, box.top);
    return box.left + advance;
}

// Breaks only at spaces. On return position->left is where further text could continue, and top
// and bottom enclose the last line. position must not point at bounding, because moving it would
// also move the margin that wrapping returns to.
void DrawWrappedText(CDC* dc, const CRect& bounding, CFont* font, const CString& text, CRect* position)
{
    if (!dc || !position)
        return;
    // The font has to be selected before the metrics are read, since the line height and word
    // widths depend on it.
    CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
    TEXTMETRIC tm;
    dc->GetTextMetrics(&tm);
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    *position = bounding;
    const int length = text.GetLength();
    int start = 0;
    while (start < length) {
        int space = text.Find(' ', start);
        // A word keeps its trailing space, so "ab cd" is split into "ab " and "cd". The space
        // counts in the width test and supplies the gap to the next word.
        int end = space < 0 ? length : space + 1;
        CString word = text.Mid(start, end - start);
        start = end;
        if (word.IsEmpty())
            continue;
        CRect measure = bounding;
        dc->DrawText(word, &measure, DT_CALCRECT | DT_SINGLELINE);
        const int wordWidth = measure.Width();
        if (position->left + wordWidth > bounding.right) {
            position->left = bounding.left;
            position->top += lineHeight;
        }
        CRect at = *position;
        dc->DrawText(word, &at, DT_SINGLELINE | DT_NOCLIP);
        // Neighbouring words overlap by one pixel: after a word 20 wide at 0, the next starts at
        // 19.
        position->left += wordWidth - 1;
    }
    if (font)
        dc->SelectObject(oldFont);
    position->bottom = position->top + lineHeight;
}

void DrawWrappedTextFromResource(CDC* dc, const CRect& bounding, CFont* font, UINT textId, CRect* position)
{
    DrawWrappedText(dc, bounding, font, CString(LoadStringText(textId).c_str()), position);
}

// The bitmap is not touched until the resource has loaded, so a failed load leaves its old
// contents.
BOOL LoadBitmapWithColourMap(CBitmap* bitmap, UINT bitmapId, const SColourMap* maps, int count)
{
    if (!bitmap)
        return FALSE;
    QImage image;
    if (!kalvix::ui::LoadBitmapResource(bitmapId, image))
        return FALSE;
    MapImageColours(image, maps, count);
    return bitmap->CreateFromImage(image);
}

// Changes the image in place, converting other formats to RGB32 first because the loop reads
// 32-bit pixels. This conversion happens even when count is 0.
void MapImageColours(QImage& image, const SColourMap* maps, int count)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            for (int i = 0; i < count; ++i) {
                const COLORREF from = maps[i].from;
                // Alpha is ignored in the comparison. COLORREF and QRgb store red and blue in
                // opposite order, so the colours are rebuilt from components rather than compared
                // directly.
                if ((line[x] & 0xFFFFFF) == (qRgb(GetRValue(from), GetGValue(from), GetBValue(from)) & 0xFFFFFF)) {
                    const COLORREF c = maps[i].to;
                    line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
                    // The first match wins and a replaced pixel is not tested again: with A to B
                    // followed by B to C, a pixel of A ends as B.
                    break;
                }
            }
    }
}

BOOL LoadMappedBitmap(CBitmap* bitmap, UINT bitmapId)
{
    // Magenta, cyan and green are the key colours. System colours are read at load time, so a
    // bitmap loaded earlier keeps its colours if they change later.
    const SColourMap maps[] = {{RGB(255, 0, 255), GetSysColor(COLOR_BTNHIGHLIGHT)},
                               {RGB(0, 255, 255), GetSysColor(COLOR_BTNFACE)},
                               {RGB(0, 255, 0), GetSysColor(COLOR_BTNSHADOW)}};
    return LoadBitmapWithColourMap(bitmap, bitmapId, maps, 3);
}

BOOL LoadMappedBitmap(CBitmap* bitmap, UINT bitmapId, COLORREF colour1, COLORREF colour2, COLORREF colour3)
{
    const SColourMap maps[] = {{RGB(255, 0, 255), colour1}, {RGB(0, 255, 255), colour2}, {RGB(0, 255, 0), colour3}};
    return LoadBitmapWithColourMap(bitmap, bitmapId, maps, 3);
}

// more must not point into points itself, because inserting may move the vector's storage.
void AppendPoints(std::vector<POINT>& points, const POINT* more, int count)
{
    if (!more || count <= 0)
        return;
    points.insert(points.end(), more, more + count);
}

void AppendTwoPoints(std::vector<POINT>& points, int x1, int y1, int x2, int y2)
{
    const POINT two[2] = {{x1, y1}, {x2, y2}};
    AppendPoints(points, two, 2);
}

// Gives seven points, 15 degrees apart, with the radius taken from the horizontal distance alone.
// Angle 0 points down and 90 points right, as y grows downwards. Type 2 is the bottom-right
// corner, 3 bottom-left, 4 top-left, and any other value top-right. Each arc runs clockwise on
// screen, so top-right, 2, 3, 4 can be joined into a rounded outline.
std::vector<POINT> MakeQuarterArc(POINT p0, POINT p1, int cornerType)
{
    const int r = p1.x - p0.x;
    POINT centre;
    int start;
    switch (cornerType) {
    case 2:
        centre = {p0.x, p0.y};
        start = 360;
        break;
    case 3:
        centre = {p1.x, p0.y};
        start = 270;
        break;
    case 4:
        centre = {p1.x, p1.y};
        start = 180;
        break;
    default:
        centre = {p0.x, p1.y};
        start = 90;
        break;
    }
    std::vector<POINT> points;
    // Counting down gives the clockwise order. For p0 (0, 0), p1 (10, 10) and the default type,
    // the centre is (0, 10) and the angles go from 180, the top end at (0, 0), to 90, the right
    // end at (10, 10).
    for (int angle = start + 90; angle >= start; angle -= 15) {
        const double radians = angle / 57.29577951308232;
        points.push_back({static_cast<LONG>(std::sin(radians) * r + centre.x),
                          static_cast<LONG>(std::cos(radians) * r + centre.y)});
    }
    return points;
}

// The order matters: CreateThermocoupleTypeBitmaps pairs these letters with its colour table by
// index.
const std::vector<const char*>& ThermocoupleTypeLetters()
{
    static const std::vector<const char*> letters = {"K", "B", "N", "R", "S", "T", "E", "J", "I", "V"};
    return letters;
}

// Appends ten bitmaps without clearing the vector, so a second call adds ten more. sizeWindow
// supplies only the tile size; when it is null or has no area, nothing is added.
void CreateThermocoupleTypeBitmaps(std::vector<std::unique_ptr<CBitmap>>& bitmaps, QWidget* sizeWindow,
                                   QWidget* dcWindow, const CString& faceName, int fontHeight,
                                   COLORREF cornerColour)
{
    if (!sizeWindow)
        return;
    (void)dcWindow;  // every bitmap is a 32-bit picture whatever window it is shown in
    // One entry per letter, in the order of ThermocoupleTypeLetters: the third belongs to "N", the
    // black one to "J". A change to either list needs the same change in the other and in the loop
    // count.
    struct Type {
        COLORREF fill, line;
    } const types[] = {{RGB(0, 132, 0), RGB(0, 66, 0)},       {RGB(255, 255, 255), RGB(198, 198, 198)},
                       {RGB(255, 198, 255), RGB(255, 74, 255)}, {RGB(214, 90, 8), RGB(107, 57, 24)},
                       {RGB(214, 90, 8), RGB(107, 57, 24)},     {RGB(0, 0, 255), RGB(0, 0, 128)},
                       {RGB(214, 123, 181), RGB(107, 57, 24)},  {RGB(0, 0, 0), RGB(57, 33, 24)},
                       {RGB(255, 255, 255), RGB(198, 198, 198)}, {RGB(255, 255, 255), RGB(198, 198, 198)}};
    const int w = sizeWindow->width(), h = sizeWindow->height();
    if (w <= 0 || h <= 0)
        return;
    const CRect c(0, 0, w, h);
    for (size_t t = 0; t < 10; ++t) {
        auto bitmap = std::make_unique<CBitmap>();
        bitmap->CreateCompatibleBitmap(nullptr, w, h);
        {
            // This inner block ends the DC's life before the finished bitmap is moved into the
            // vector.
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            CBitmap* oldBitmap = dc.SelectObject(bitmap.get());
            CRect r = c;
            dc.FillSolidRect(&r, types[t].fill);
            auto line = [&](int x1, int y1, int x2, int y2) {
                dc.MoveTo(x1, y1);
                dc.LineTo(x2, y2);
            };
            CPen linePen(PS_SOLID, 1, types[t].line);
            CPen* oldPen = dc.SelectObject(&linePen);
            // Each edge is two one-pixel lines that stop short of the corners, which the corner
            // pen then fills.
            line(c.left, c.bottom - 3, c.left, c.top + 2);
            line(c.left + 1, c.bottom - 3, c.left + 1, c.top + 2);
            line(c.left + 2, c.top + 1, c.right - 2, c.top + 1);
            line(c.left + 2, c.top + 2, c.right - 2, c.top + 2);
            line(c.right - 2, c.top + 3, c.right - 2, c.bottom - 2);
            line(c.right - 1, c.top + 3, c.right - 1, c.bottom - 2);
            line(c.right - 3, c.bottom - 2, c.left + 1, c.bottom - 2);
            line(c.right - 3, c.bottom - 1, c.left + 1, c.bottom - 1);
            CPen cornerPen(PS_SOLID, 1, cornerColour);
            dc.SelectObject(&cornerPen);
            line(c.left, c.bottom - 1, c.left, c.bottom - 3);
            line(c.left + 1, c.bottom - 1, c.left + 1, c.bottom - 3);
            line(c.left, c.top + 1, c.left + 2, c.top + 1);
            line(c.left, c.top + 2, c.left + 2, c.top + 2);
            line(c.right - 2, c.top + 1, c.right - 2, c.top + 3);
            line(c.right - 1, c.top + 1, c.right - 1, c.top + 3);
            line(c.right - 1, c.bottom - 2, c.right - 3, c.bottom - 2);
            line(c.right - 1, c.bottom - 1, c.right - 3, c.bottom - 1);

            // A black disc would vanish on a black tile, so that tile gets a grey ring around each
            // disc.
            const bool blackFill = types[t].fill == RGB(0, 0, 0);
            CPen black(PS_SOLID, 1, RGB(0, 0, 0));
            CBrush blackBrush(RGB(0, 0, 0));
            CPen ring(PS_SOLID, 2, RGB(180, 180, 180));
            CGdiObject* hollow = GetStockObject(NULL_BRUSH);
            // Centres a disc of diameter d across the tile, at yFactor of its height, and returns
            // its box. For a 40 x 60 tile the first disc has d = 22 and q = 11, so x = 40 - 20 -
            // 11 = 9 and y = 19 - 11 = 8.
            auto circle = [&](int d, double yFactor, int ringGrow) {
                const int q = static_cast<int>(0.5 * d);
                const int x = c.right - static_cast<int>(0.5 * w) - q;
                const int y = c.top + static_cast<int>(yFactor * h) - q;
                CRect box(x, y, x + d, y + d);
                if (blackFill) {
                    dc.SelectObject(&ring);
                    // The hollow brush keeps the ellipse from being filled, leaving only the ring.
                    CGdiObject* oldBrush = dc.SelectObject(hollow);
                    CRect grown = box;
                    grown.InflateRect(ringGrow, ringGrow);
                    dc.Ellipse(&grown);
                    dc.SelectObject(oldBrush);
                }
                dc.SelectObject(&black);
                CBrush* oldBrush = dc.SelectObject(&blackBrush);
                dc.Ellipse(&box);
                dc.SelectObject(oldBrush);
                return box;
            };
            CRect big = circle(static_cast<int>(0.55 * w), 0.33, 2);
            LOGFONT lf{};
            lf.lfHeight = fontHeight;
            lf.lfWeight = FW_BOLD;
            lf.lfCharSet = GetUICharSet();
            // The structure was zeroed and the copy stops one short, so a long face name is cut
            // but still terminated.
            std::strncpy(lf.lfFaceName, faceName.GetString(), LF_FACESIZE - 1);
            CFont font;
            font.CreateFontIndirect(&lf);
            CFont* oldFont = dc.SelectObject(&font);
            const COLORREF oldText = dc.SetTextColor(RGB(255, 255, 255));
            const COLORREF oldBack = dc.SetBkColor(RGB(0, 0, 0));
            dc.DrawText(CString(ThermocoupleTypeLetters()[t]), &big, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            dc.SetTextColor(oldText);
            dc.SetBkColor(oldBack);
            dc.SelectObject(oldFont);
            circle(static_cast<int>(0.38 * w), 0.73, 1);
            // oldPen is the pen from before the first selection, so this one call releases the
            // last of the local pens, which are destroyed before the DC.
            dc.SelectObject(oldPen);
            dc.SelectObject(oldBitmap);
        }
        bitmaps.push_back(std::move(bitmap));
    }
}

// The result is in client coordinates, as limit must be. A 200 x 100 window at (-20, 10) on a 150
// x 200 screen loses 20 pixels on the left and 180 - 150 = 30 on the right, giving (20, 0, 170,
// 100). A window wholly off screen gives a rectangle with no positive width or height, which
// callers must check.
CRect VisibleClientRect(const CRect& windowOnScreen, int clientWidth, int clientHeight, int screenWidth,
                        int screenHeight, const CRect* limit)
{
    CRect r;
    r.left = windowOnScreen.left < 0 ? -windowOnScreen.left : 0;
    r.top = windowOnScreen.top < 0 ? -windowOnScreen.top : 0;
    r.right = clientWidth;
    r.bottom = clientHeight;
    if (windowOnScreen.right > screenWidth)
        r.right -= windowOnScreen.right - screenWidth;
    if (windowOnScreen.bottom > screenHeight)
        r.bottom -= windowOnScreen.bottom - screenHeight;
    if (limit) {
        r.left = std::max(r.left, limit->left);
        r.top = std::max(r.top, limit->top);
        r.right = std::min(r.right, limit->right);
        r.bottom = std::min(r.bottom, limit->bottom);
    }
    return r;
}

void CopyWindowImageToClipboard(QWidget* window, const CRect* limit)
{
    if (!window)
        return;
    // With no screen both sizes stay 0, the visible part comes out empty and the clipboard keeps
    // its contents.
    int screenWidth = 0, screenHeight = 0;
    if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        screenWidth = screen->geometry().width();
        screenHeight = screen->geometry().height();
    }
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const CRect onScreen(origin.x(), origin.y(), origin.x() + window->width(), origin.y() + window->height());
    const CRect part = VisibleClientRect(onScreen, window->width(), window->height(), screenWidth, screenHeight, limit);
    if (part.Width() <= 0 || part.Height() <= 0)
        return;
    // grab renders the widget itself, so other windows lying over it do not appear in the picture.
    const QImage picture = window->grab(QRect(part.left, part.top, part.Width(), part.Height())).toImage();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(picture);
}
