/*
 * Shows text as LED glyphs by recolouring key-coloured pictures. SetText and the colour setters
 * store the new state and request a repaint only on a change; PaintTo then turns each character
 * into a glyph index, builds that glyph's bitmap in the current colours and copies it into an
 * offscreen picture. Glyph sizes are measured once at construction, so the layout needs no
 * bitmaps. The clock and the scroller only compute a new text on each timer tick and pass it to
 * SetText, as does the dialog exchange function.
 */
#include "kalvix/controls/ui/displays/digital_led_static.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/afx/datetime.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Lit segments of glyphs 0 (blank), 1-10 ('0'-'9'), 11-36 ('A'-'Z'), 37 '*',
// 38 '+' and 39 '-'.
constexpr WORD kLedSegmentMasks[40] = {
    0x0000,                                                                          // blank
    0x3F00, 0x1800, 0x36C0, 0x3CC0, 0x19C0, 0x2DC0, 0x2FC0, 0x3800, 0x3FC0, 0x3DC0,  // 0-9
    0x3BC0, 0x3CA1, 0x2700, 0x3C21, 0x27C0, 0x23C0, 0x2F80, 0x1BC0, 0x2421, 0x1E00,  // A-J
    0x0354, 0x0700, 0x1B06, 0x1B12, 0x3F00, 0x33C0, 0x3F10, 0x33D0, 0x2DC0, 0x2021,  // K-T
    0x1F00, 0x030C, 0x1B18, 0x001E, 0x11E0, 0x240C,                                  // U-Z
    0x00FF, 0x00E1, 0x00C0,                                                          // * + -
};

// Key colour of segment bit i on the template.
constexpr COLORREF kLedSegmentKeys[14] = {
    RGB(128, 128, 128),  // 0 centre vertical, upper half
    RGB(128, 0, 128),    // 1 diagonal upper left to centre
    RGB(0, 255, 255),    // 2 diagonal upper right to centre
    RGB(0, 0, 128),      // 3 diagonal centre to lower left
    RGB(0, 0, 255),      // 4 diagonal centre to lower right
    RGB(192, 192, 192),  // 5 centre vertical, lower half
    RGB(255, 0, 0),      // 6 middle bar, left half
    RGB(255, 255, 0),    // 7 middle bar, right half
    RGB(128, 0, 0),      // 8 upper left vertical
    RGB(0, 128, 0),      // 9 lower left vertical
    RGB(255, 0, 255),    // 10 bottom bar
    RGB(0, 128, 128),    // 11 lower right vertical
    RGB(255, 255, 255),  // 12 upper right vertical
    RGB(128, 128, 0),    // 13 top bar
};
constexpr COLORREF kLedPunctuationKey = RGB(255, 0, 0);

// The display's own pictures where the language pack has none: a template
// cell of 16 x 24 pixels with segments two pixels thick (diagonals one) and
// punctuation cells of 6 x 24, everything on black.
constexpr int kLedCellWidth = 16;
constexpr int kLedPunctuationWidth = 6;
constexpr int kLedCellHeight = 24;

// One straight segment of the template: bit selects its key colour and its mask bit, the rest is
// the filled rectangle in cell pixels.
struct SLedBar
{
    int bit;
    int x, y, width, height;
};
// The rectangles must not overlap, because a pixel holds just one key colour. The middle bar
// therefore stops at columns 6 and 9, leaving 7 and 8 to the centre verticals.
constexpr SLedBar kLedBars[] = {
    {13, 4, 1, 8, 2},    // top
    {8, 2, 3, 2, 8},     // upper left
    {12, 12, 3, 2, 8},   // upper right
    {0, 7, 3, 2, 8},     // centre, upper half
    {6, 4, 11, 3, 2},    // middle, left half
    {7, 9, 11, 3, 2},    // middle, right half
    {9, 2, 13, 2, 8},    // lower left
    {11, 12, 13, 2, 8},  // lower right
    {5, 7, 13, 2, 8},    // centre, lower half
    {10, 4, 21, 8, 2},   // bottom
};
struct SLedDiagonal
{
    int bit;
    int x1, y1, x2, y2;
};
// These run in the gaps between the bars, such as columns 4 to 6 between the left and centre
// verticals, so drawing them later overwrites no bar.
constexpr SLedDiagonal kLedDiagonals[] = {
    {1, 4, 3, 6, 10},
    {2, 11, 3, 9, 10},
    {3, 6, 13, 4, 20},
    {4, 9, 13, 11, 20},
};

QColor LedKey(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

QImage DrawLedPicture(UINT id)
{
    const bool segments = id == IDB_DIGITAL_LED_SEGMENTS;
    QImage image(segments ? kLedCellWidth : kLedPunctuationWidth, kLedCellHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Smoothed edges would hold blended colours that equal none of the keys and so could not be
    // recoloured.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (segments) {
        for (const SLedBar& bar : kLedBars)
            painter.fillRect(bar.x, bar.y, bar.width, bar.height, LedKey(kLedSegmentKeys[bar.bit]));
        for (const SLedDiagonal& line : kLedDiagonals) {
            painter.setPen(QPen(LedKey(kLedSegmentKeys[line.bit]), 1));
            painter.drawLine(line.x1, line.y1, line.x2, line.y2);
        }
        return image;
    }
    const QColor red = LedKey(kLedPunctuationKey);
    if (id == IDB_DIGITAL_LED_COLON) {
        painter.fillRect(2, 7, 2, 2, red);
        painter.fillRect(2, 15, 2, 2, red);
    } else {
        // Point and comma share the dot in rows 21 and 22; the comma adds one pixel in row 23, the
        // last of the cell.
        painter.fillRect(2, 21, 2, 2, red);
        if (id == IDB_DIGITAL_LED_COMMA)
            painter.fillRect(2, 23, 1, 1, red);
    }
    return image;
}

UINT LedPictureId(int glyph)
{
    switch (glyph) {
    case 40: return IDB_DIGITAL_LED_POINT;
    case 41: return IDB_DIGITAL_LED_COLON;
    case 42: return IDB_DIGITAL_LED_COMMA;
    default: return IDB_DIGITAL_LED_SEGMENTS;
    }
}

}  // namespace

// ---------------------------------------------------------------------------

CDigitalLedStatic::CDigitalLedStatic(QWidget* parent) : QWidget(parent)
{
    // The display paints every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The size does not depend on the colours, so it stays valid when they change and the bitmap
    // can be dropped. A glyph without a picture gets no width and takes no room in the layout.
    for (int glyph = 0; glyph < kDigitalLedGlyphCount; ++glyph) {
        const std::unique_ptr<CBitmap> bitmap = CreateGlyphBitmap(glyph);
        m_glyphSizes[glyph] = bitmap ? bitmap->GetSize() : CSize(0, 0);
    }
}

CDigitalLedStatic::~CDigitalLedStatic() = default;

// Both cases of a letter give the same glyph, so 'b' and 'B' are 12, and '7' is 8. A space falls
// to the default and still occupies a whole cell with no segment lit.
int CDigitalLedStatic::GetGlyphIndex(char character)
{
    if (character >= '0' && character <= '9')
        return 1 + (character - '0');
    if (character >= 'A' && character <= 'Z')
        return 11 + (character - 'A');
    if (character >= 'a' && character <= 'z')
        return 11 + (character - 'a');
    switch (character) {
    case '*': return 37;
    case '+': return 38;
    case '-': return 39;
    case '.': return 40;
    case ':': return 41;
    case ',': return 42;
    default: return 0;
    }
}

// The character '1' is glyph 2 with mask 0x1800, which sets bits 11 and 12, the two right
// verticals. Punctuation glyphs have no mask and give 0.
WORD CDigitalLedStatic::GetSegmentMask(int glyph)
{
    return glyph >= 0 && glyph < 40 ? kLedSegmentMasks[glyph] : 0;
}

CSize CDigitalLedStatic::GetGlyphSize(int glyph) const
{
    return glyph >= 0 && glyph < kDigitalLedGlyphCount ? m_glyphSizes[glyph] : CSize(0, 0);
}

std::unique_ptr<CBitmap> CDigitalLedStatic::CreateGlyphBitmap(int glyph) const
{
    if (glyph < 0 || glyph >= kDigitalLedGlyphCount)
        return nullptr;
    const UINT id = LedPictureId(glyph);
    QImage image;
    if (!kalvix::ui::LoadBitmapResource(id, image))
        image = DrawLedPicture(id);
    if (image.isNull())
        return nullptr;
    // Room for the larger case: fourteen segments and the background.
    SColourMap maps[15];
    int count = 0;
    // The two kinds of picture need separate maps, since pure red is the key of segment 6 on the
    // template but of the dots on a punctuation picture.
    if (glyph < 40) {
        const WORD mask = kLedSegmentMasks[glyph];
        for (int bit = 0; bit < 14; ++bit)
            maps[count++] = {kLedSegmentKeys[bit], (mask & (1u << bit)) ? m_crLit : m_crUnlit};
        maps[count++] = {RGB(0, 0, 0), m_crBackground};
    } else {
        maps[count++] = {RGB(0, 0, 0), m_crBackground};
        maps[count++] = {kLedPunctuationKey, m_crLit};
    }
    MapImageColours(image, maps, count);
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateFromImage(image))
        return nullptr;
    return bitmap;
}

void CDigitalLedStatic::Invalidate()
{
    // Counts requests, not paints: Qt may merge several update() calls into one paint event.
    ++m_nInvalidates;
    update();
}

void CDigitalLedStatic::SetText(const CString& text)
{
    m_strText = text;
    // Trimming comes before the comparison, so "  42" after "42" asks for no repaint. Trailing
    // blanks are kept and hold their place at the right.
    m_strText.TrimLeft();
    if (m_strText == m_strLastText)
        return;
    m_strLastText = m_strText;
    Invalidate();
}

void CDigitalLedStatic::SetBackgroundColour(COLORREF colour)
{
    if (colour == m_crBackground)
        return;
    m_crBackground = colour;
    Invalidate();
}

void CDigitalLedStatic::SetSegmentColours(COLORREF unlit, COLORREF lit)
{
    if (unlit == m_crUnlit && lit == m_crLit)
        return;
    m_crUnlit = unlit;
    m_crLit = lit;
    Invalidate();
}

void CDigitalLedStatic::PaintTo(CDC* dc)
{
    const int width = this->width();
    const int height = this->height();
    if (width <= 0 || height <= 0)
        return;
    COffscreenPaint paint(dc, width, height);
    CDC* memory = paint.DC();
    memory->FillSolidRect(0, 0, width, height, m_crBackground);
    const int length = m_strText.GetLength();
    const char* text = m_strText.GetString();
    // The total width must be known before drawing starts, because the text is right-aligned.
    int total = 0;
    for (int i = 0; i < length; ++i)
        total += m_glyphSizes[GetGlyphIndex(text[i])].cx;
    // With cells 16 and 6 wide, "12:34" takes 70 pixels, so in a width of 120 it starts at 120 -
    // 70 - 1 = 49. A text too wide starts at 0 and is cut at the right, where the loop ends.
    int x = std::max(0, width - total - 1);
    for (int i = 0; i < length && x < width; ++i) {
        const int glyph = GetGlyphIndex(text[i]);
        const CSize size = m_glyphSizes[glyph];
        if (const std::unique_ptr<CBitmap> bitmap = CreateGlyphBitmap(glyph)) {
            CDC source;
            source.CreateCompatibleDC(memory);
            CBitmap* old = source.SelectObject(bitmap.get());
            // A cell of 24 in a height of 30 starts at 3; in a height of 20 it starts at -2 and
            // loses two rows at each end.
            const int y = static_cast<int>(height * 0.5 - size.cy * 0.5);
            memory->BitBlt(x, y, size.cx, size.cy, &source, 0, 0, SRCCOPY);
            // Releases the bitmap before it is destroyed at the end of this block.
            source.SelectObject(old);
        }
        x += size.cx;
    }
}

void CDigitalLedStatic::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

// ---------------------------------------------------------------------------

CDigitalLedStaticClock::CDigitalLedStaticClock(QWidget* parent) : CDigitalLedStatic(parent)
{
    // Stands until the first tick, about a second later.
    SetText("--:--:--");
    m_nTimerId = SetTimer(1, 1000);
}

CDigitalLedStaticClock::~CDigitalLedStaticClock()
{
    KillTimer(m_nTimerId);
}

// Only stores the setting; the display and the beep follow at the next tick.
BOOL CDigitalLedStaticClock::SetAlarm(BOOL on)
{
    const BOOL previous = m_bAlarm;
    m_bAlarm = on;
    return previous;
}

void CDigitalLedStaticClock::OnTimer(UINT_PTR id)
{
    if (id != m_nTimerId)
        return;
    ++m_nTicks;
    // The time is read anew on each tick instead of being counted up, so late ticks cause no
    // drift.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // Odd ticks are the blank ones. The parity also survives the counter's wrap to 0.
    const bool blank = m_bAlarm && (m_nTicks & 1u) != 0;
    CString text;
    if (m_bShortFormat) {
        if (blank)
            text = "  :  ";
        else
            text.Format("%02d:%02d:", now.wHour, now.wMinute);
    } else if (blank) {
        // SetText trims the two leading blanks, but right alignment keeps the colons where the
        // full time has them.
        text = "  :  :  ";
    } else {
        text.Format("%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    }
    SetText(text);
    if (m_bAlarm)
        MessageBeep(MB_SIMPLEBEEP);
    // Repaints even when SetText found the text unchanged; a changed text therefore counts twice
    // in m_nInvalidates.
    Invalidate();
}

// ---------------------------------------------------------------------------

CDigitalLedStaticScroller::CDigitalLedStaticScroller(QWidget* parent) : CDigitalLedStatic(parent) {}

CDigitalLedStaticScroller::~CDigitalLedStaticScroller() = default;

void CDigitalLedStaticScroller::StartScrolling()
{
    // The period is read here, so a later SetScrollPeriod needs another call of this method to
    // take effect.
    SetTimer(1, m_nPeriod);
}

void CDigitalLedStaticScroller::OnTimer(UINT_PTR)
{
    if (m_strScrollText.IsEmpty())
        return;
    // "ABCD" becomes "BCDA", and with two characters shown the display gets "BC". The text is back
    // in its first order after as many ticks as it has characters.
    m_strScrollText = m_strScrollText.Mid(1) + m_strScrollText.Left(1);
    SetText(m_strScrollText.Left(m_nShown));
}

// ---------------------------------------------------------------------------

void DDX_DigitalLedText(CDataExchange* pDX, int id, const char* format, ...)
{
    if (pDX->m_bSaveAndValidate)
        return;
    // The cast gives null for a control of another class, which is then left alone.
    auto* display = qobject_cast<CDigitalLedStatic*>(pDX->PrepareCtrl(id));
    if (!display)
        return;
    char buffer[256];
    va_list args;
    va_start(args, format);
    // Longer output is cut to fit, with the terminator kept. Padding on the left is lost in
    // SetText: "%8u" with 42 shows "42".
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    display->SetText(buffer);
}
