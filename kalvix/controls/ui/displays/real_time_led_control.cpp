/*
 * Draws live readings as stroked segment digits, optionally with a trend arrow and label or with a
 * level bar. Setters store state and mostly repaint at once; paintEvent then opens a paint context
 * and passes it to PaintTo. There m_rcDraw is the shared working area: it is reset, ApplyFrame
 * takes off the frame, and DrawDigits fills it, takes off the margins and draws the text. The
 * arrow, label and bar are placed from what is left, so they have to come after the digits.
 * GetGlyphCodes turns a character into codes, and DrawGlyph turns a code into strokes.
 */
#include "kalvix/controls/ui/displays/real_time_led_control.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace real_time_led {

// End points are relative to the top left corner of the character cell, with y growing downwards.
struct SLedStroke { int x1, y1, x2, y2; };

// The segment strokes of the bit-mask glyphs, in units of S and L and the
// half lengths h' (bit 8 and 10).
void BitStroke(int bit, int S, int L, int hp, SLedStroke& s)
{
    // Bits 0 to 5 run clockwise round the digit from the top stroke, and bit 6 is the middle one;
    // higher bits add diagonals and inner strokes. With S = 2 and L = 6, bit 0 runs from (4, 2) to
    // (12, 2) and bit 6 lies at y = 12.
    switch (bit) {
    case 0: s = {2 * S, S, 3 * S + L, S}; break;
    case 1: s = {3 * S + L, 2 * S, 3 * S + L, 3 * S + L}; break;
    case 2: s = {3 * S + L, 4 * S + L, 3 * S + L, 5 * S + 2 * L}; break;
    case 3: s = {2 * S, 5 * S + 2 * L, 3 * S + L, 5 * S + 2 * L}; break;
    case 4: s = {S, 4 * S + L, S, 5 * S + 2 * L}; break;
    case 5: s = {S, 2 * S, S, 3 * S + L}; break;
    case 6: s = {2 * S, 3 * S + L, 3 * S + L, 3 * S + L}; break;
    case 7: s = {2 * S, 4 * S + L, 3 * S + L, 5 * S + 2 * L}; break;
    case 8: s = {2 * S + hp, 4 * S + L, 2 * S + hp, 5 * S + 2 * L}; break;
    case 9: s = {2 * S + L, 4 * S + L, S, 5 * S + 2 * L}; break;
    case 10: s = {2 * S, 4 * S + L + hp, 3 * S + L, 4 * S + L + hp}; break;
    case 11: s = {2 * S + L, 2 * S, 2 * S, 5 * S + 2 * L}; break;
    case 12: s = {2 * S, 2 * S, 3 * S + L, 5 * S + 2 * L}; break;
    default: s = {2 * S + L, 2 * S, S, 3 * S + L}; break;
    }
}

// The strokes of the shape glyphs; the count.
int ShapeStrokes(int code, int S, int L, SLedStroke* out)
{
    // The two halves differ for an odd length: L = 7 gives h = 3 and hp = 4.
    const int h = L / 2, hp = (L + 1) / 2;
    int n = 0;
    // Nothing checks the room in out. The largest shape, 993 with its two squares, writes eight
    // strokes, which is the size of the array in DrawGlyph; a larger shape needs a larger array
    // there.
    auto add = [&](int x1, int y1, int x2, int y2) { out[n++] = {x1, y1, x2, y2}; };
    auto square = [&] {
        add(0, S, 3 * S, S);
        add(3 * S, S, 3 * S, 4 * S);
        add(3 * S, 4 * S, 0, 4 * S);
        add(0, 4 * S, 0, S);
    };
    switch (code) {
    case 9:
        add(2 * S + hp, 2 * S, 2 * S + hp, 3 * S + L);
        add(2 * S + hp, 4 * S + L, 2 * S + hp, 5 * S + 2 * L);
        break;
    case 991: square(); break;
    case 992:
        add(2 * S + h, 3 * S + h, 4 * S + h, 3 * S + h);
        add(2 * S + h, 5 * S + L + h, 4 * S + h, 5 * S + L + h);
        break;
    case 993:
        square();
        add(S + L, S + 2 * L, 4 * S + L, S + 2 * L);
        add(4 * S + L, S + 2 * L, 4 * S + L, 4 * S + 2 * L);
        add(4 * S + L, 4 * S + 2 * L, S + L, 4 * S + 2 * L);
        add(S + L, 4 * S + 2 * L, S + L, S + 2 * L);
        break;
    case 994: add(3 * S + h, 3 * S + 2 * L, 2 * S + h, 6 * S + 2 * L); break;
    case 995:
        add(3 * S + L, 2 * S, 2 * S + hp, 5 * S + 2 * L);
        add(S, 2 * S, 2 * S + hp, 5 * S + 2 * L);
        break;
    case 996: add(4 * S, 6 * S + L, 3 * S + L, 5 * S + 2 * L); break;
    case 997:
        add(2 * S, 2 * S, 2 * S, 6 * S);
        add(4 * S, 2 * S, 4 * S, 6 * S);
        break;
    case 998: add(2 * S + h, 5 * S + 2 * L, 4 * S + h, 5 * S + 2 * L); break;
    case 1000:
        add(2 * S + h, 3 * S + h, 4 * S + h, 3 * S + h);
        add(3 * S + h, 4 * S + L + h, 2 * S + h, 7 * S + L + h);
        break;
    default: break;
    }
    return n;
}

// Code 9 has to be caught here, since as a mask it would light bits 0 and 3, the top and bottom
// strokes, instead of the two centre verticals. Codes not listed here are read as masks.
bool IsShapeCode(int code)
{
    return code == 9 || (code >= 991 && code <= 1000 && code != 999);
}

// Each channel is divided on its own with rounding down: (0, 200, 0) becomes (0, 66, 0).
COLORREF DimColour(COLORREF colour)
{
    return RGB(GetRValue(colour) / 3, GetGValue(colour) / 3, GetBValue(colour) / 3);
}

}  // namespace real_time_led

// ---- CRealTimeLedControl ---------------------------------------------------

CRealTimeLedControl::CRealTimeLedControl(QWidget* parent) : QWidget(parent)
{
    // Qt then skips erasing the background before a paint, which avoids flicker, so the paint code
    // has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CRealTimeLedControl::~CRealTimeLedControl() = default;

void CRealTimeLedControl::Repaint()
{
    // Live readings show as they arrive: the paint happens now.
    repaint();
}

// While the control is blank the text is dropped, not kept aside, so it has to be set again after
// blanking ends.
void CRealTimeLedControl::SetText(const CString& text)
{
    m_strText = m_bBlank ? CString() : text;
    Repaint();
}

void CRealTimeLedControl::SetBackgroundColour(COLORREF colour)
{
    m_crBackground = colour;
    Repaint();
}

void CRealTimeLedControl::SetSegmentColour(COLORREF colour)
{
    m_crSegment = colour;
    Repaint();
}

// The pointer is stored, not a copy, so the font must live as long as it is set here. DrawDigits
// uses it only in font mode.
void CRealTimeLedControl::SetFont(CFont* font)
{
    m_pFont = font;
    Repaint();
}

// A value without a known frame bit is ignored; otherwise it replaces the whole style. No repaint
// follows, so the change shows at the next one.
void CRealTimeLedControl::SetFrameStyle(int bits)
{
    if (bits & (kFrameSingleLine | kFrameDoubleLine | kFrameNone))
        m_nFrameStyle = bits;
}

// Returns how many codes were written, at most two. A character without a glyph, such as a space,
// gives 0 and leaves its cell empty.
int CRealTimeLedControl::GetGlyphCodes(char character, int codes[2])
{
    // toupper needs a value in the unsigned char range; a negative char would be undefined.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    int n = 0;
    auto put = [&](int code) { codes[n++] = code; };
    switch (c) {
    // 63 sets bits 0 to 5, the outer ring without the middle stroke.
    case '0': case 'O': put(63); break;
    case '1': put(6); break;
    case '2': put(91); break;
    case '3': put(79); break;
    case '4': put(102); break;
    case '5': case 'S': put(109); break;
    case '6': put(125); break;
    case '7': put(7); break;
    case '8': case 'B': put(127); break;
    case '9': put(103); break;
    case 'A': put(119); break;
    case 'C': put(57); break;
    case 'D': put(94); break;
    case 'E': put(121); break;
    case 'F': put(113); break;
    case 'G': put(111); break;
    case 'H': put(118); break;
    case 'I': put(9); break;
    case 'J': put(14); break;
    case 'K': put(8368); break;
    case 'L': put(56); break;
    // A second code adds strokes that the first cannot hold: 55 gives the top and the four sides,
    // and shape 9 the centre verticals.
    case 'M': put(55); put(9); break;
    case 'N': put(4150); break;
    case 'P': put(115); break;
    case 'Q': put(63); put(996); break;
    // 243 is the mask of 'P', 115, plus 128 for bit 7, the diagonal leg.
    case 'R': put(243); break;
    case 'T': put(1); put(9); break;
    case 'U': put(62); break;
    case 'V': put(995); break;
    case 'W': put(318); break;
    case 'X': put(6144); break;
    case 'Y': put(110); break;
    case 'Z': put(2057); break;
    case '-': put(64); break;
    case '"': put(997); break;
    // 1920 sets bits 7 to 10, four strokes that cross in the lower half of the cell.
    case '*': put(1920); break;
    case '%': put(993); put(2048); break;
    case ',': put(994); break;
    case '.': put(998); break;
    case ':': put(992); break;
    case ';': put(1000); break;
    default:
        if (static_cast<unsigned char>(character) == 176)
            put(991);
        break;
    }
    return n;
}

void CRealTimeLedControl::DrawGlyph(CDC* dc, int x0, int y0, int code, COLORREF colour)
{
    using namespace real_time_led;
    CPen pen(PS_SOLID, m_nPenWidth, colour);
    CPen* previous = dc->SelectObject(&pen);
    const int S = m_nUnit, L = m_nSegmentLength;
    auto draw = [&](const SLedStroke& s) {
        dc->MoveTo(x0 + s.x1, y0 + s.y1);
        dc->LineTo(x0 + s.x2, y0 + s.y2);
    };
    if (IsShapeCode(code)) {
        SLedStroke strokes[8];
        const int n = ShapeStrokes(code, S, L, strokes);
        for (int i = 0; i < n; ++i)
            draw(strokes[i]);
    } else {
        // The unlit glyph stands for the seven main strokes, bits 0 to 6, whatever the character
        // is.
        const int mask = code == kGlyphUnlit ? 0x7F : code;
        for (int bit = 0; bit < 14; ++bit)
            if (mask & (1 << bit)) {
                SLedStroke s{};
                BitStroke(bit, S, L, (L + 1) / 2, s);
                draw(s);
            }
    }
    dc->SelectObject(previous);
}

// Draws lines along the bottom and right edges only, in the strip it first cuts from m_rcDraw. In
// a 100 by 40 control with both styles, b is 37 and r is 98, so the lines take rows 37 to 39 and
// columns 98 and 99.
void CRealTimeLedControl::ApplyFrame(CDC* dc)
{
    if (m_nFrameStyle & kFrameDoubleLine) {
        m_rcDraw.bottom -= 2;
        m_rcDraw.right -= 1;
    }
    if (m_nFrameStyle & kFrameSingleLine) {
        m_rcDraw.bottom -= 1;
        m_rcDraw.right -= 1;
    }
    const int b = m_rcDraw.bottom, r = m_rcDraw.right, top = m_rcDraw.top;
    auto line = [dc](COLORREF colour, int x1, int y1, int x2, int y2) {
        CPen pen(PS_SOLID, 1, colour);
        CPen* previous = dc->SelectObject(&pen);
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
        dc->SelectObject(previous);
    };
    if (m_nFrameStyle & kFrameDoubleLine) {
        line(RGB(128, 128, 0), 0, b, r, b);
        line(RGB(240, 240, 240), 0, b + 1, r + 1, b + 1);
        line(RGB(240, 240, 240), r, top, r, b + 2);
    }
    if (m_nFrameStyle & kFrameSingleLine) {
        const bool both = (m_nFrameStyle & kFrameDoubleLine) != 0;
        const int d = both ? 2 : 0, e = both ? 1 : 0;
        line(RGB(240, 240, 240), 0, b + d, r + 1, b + d);
        line(RGB(240, 240, 240), r + e, top, r + e, b + d + 1);
    }
}

void CRealTimeLedControl::DrawDigits(CDC* dc)
{
    // The fill comes before the margins are taken off, so they get the background colour too. The
    // reduced rectangle stays in m_rcDraw for the caller, which is why each PaintTo must set it
    // anew.
    dc->FillSolidRect(&m_rcDraw, m_crBackground);
    const int S = m_nUnit, L = m_nSegmentLength;
    m_rcDraw.top += 5 * S;
    m_rcDraw.bottom -= 5 * S;
    m_rcDraw.left += 3 * S;
    m_rcDraw.right -= 3 * S;
    const CRect& r = m_rcDraw;
    if (m_bFontMode && m_pFont) {
        CFont* previous = dc->SelectObject(m_pFont);
        const CSize size = dc->GetTextExtent(m_strText);
        int x = r.left + 1;
        if (m_nHorizontalAlignment == 2)
            x = std::max<int>(r.left, r.right - size.cx - 1);
        else if (m_nHorizontalAlignment == 1)
            x = std::max<int>(r.left, r.left + (r.right - r.left) / 2 - size.cx / 2);
        int y = r.top;
        if (m_nVerticalAlignment == 2)
            y = std::max<int>(r.top, r.bottom - size.cy + 1);
        else if (m_nVerticalAlignment == 1)
            y = std::max<int>(r.top, r.top + (r.bottom - r.top) / 2 - size.cy / 2);
        dc->SetTextColor(m_crSegment);
        dc->SetBkColor(m_crBackground);
        dc->SetBkMode(OPAQUE);
        dc->TextOut(x, y, m_strText);
        dc->SelectObject(previous);
        return;
    }
    // With few colours the dimmed strokes are switched off. The member itself is cleared, so they
    // stay off in later paints until it is set again.
    if (m_bShowUnlit && dc->GetDeviceCaps(BITSPIXEL) < 16)
        m_bShowUnlit = 0;
    const int count = m_strText.GetLength();
    // Every character takes the same cell, including '.' and ','. With S = 2 and L = 6 a cell is
    // 16 wide, so five characters right-aligned at 200 start at 120.
    const int cell = L + 5 * S;
    int x0 = r.left;
    if (m_nHorizontalAlignment == 2)
        x0 = std::max<int>(r.left, r.right - count * cell);
    else if (m_nHorizontalAlignment == 1)
        x0 = std::max<int>(r.left, r.left + (r.right - r.left) / 2 - (count * cell) / 2);
    int y0 = r.top;
    if (m_nVerticalAlignment == 2)
        y0 = r.bottom - 6 * S - 2 * L;
    else if (m_nVerticalAlignment == 1)
        y0 = std::max<int>(r.top, r.top + (r.bottom - r.top) / 2 - 3 * S - L);
    const COLORREF dim = real_time_led::DimColour(m_crSegment);
    for (int i = 0; i < count; ++i) {
        const int x = x0 + i * cell;
        // The dim strokes go first so that the lit ones cover them.
        if (m_bShowUnlit)
            DrawGlyph(dc, x, y0, kGlyphUnlit, dim);
        int codes[2];
        const int n = GetGlyphCodes(m_strText[i], codes);
        for (int k = 0; k < n; ++k)
            DrawGlyph(dc, x, y0, codes[k], m_crSegment);
    }
}

void CRealTimeLedControl::PaintTo(CDC* dc)
{
    m_rcClient = CRect(0, 0, width(), height());
    m_rcDraw = m_rcClient;
    ApplyFrame(dc);
    DrawDigits(dc);
}

void CRealTimeLedControl::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

// ---- CRealTimeLedEnhancedControl -------------------------------------------

CRealTimeLedEnhancedControl::CRealTimeLedEnhancedControl(QWidget* parent) : CRealTimeLedControl(parent) {}

// The trend compares with the last stored value, and an equal one keeps the earlier direction: 5,
// 7, 7 gives rising, then steady after a rise. While blank neither value nor trend changes, so the
// first reading afterwards is compared with the last one before blanking.
void CRealTimeLedEnhancedControl::SetValue(const CString& text, double value)
{
    if (m_bBlank) {
        m_strText = CString();
    } else {
        m_strText = text;
        if (value == m_dLastValue) {
            m_nTrendCode = m_bTrendUp ? kTrendSteadyAfterRise : kTrendSteadyAfterFall;
        } else if (value < m_dLastValue) {
            m_bTrendUp = 0;
            m_nTrendCode = kTrendFalling;
        } else {
            m_bTrendUp = 1;
            m_nTrendCode = kTrendRising;
        }
        m_dLastValue = value;
    }
    Repaint();
}

void CRealTimeLedEnhancedControl::GetValue(CString& text, double& value) const
{
    text = m_strText;
    value = m_dLastValue;
}

void CRealTimeLedEnhancedControl::SetLabel(const CString& label)
{
    m_strLabel = label;
    Repaint();
}

void CRealTimeLedEnhancedControl::SetLabelColour(COLORREF colour)
{
    m_crLabel = colour;
    Repaint();
}

// The pointer is kept, so the font must outlive its use here; with null no label is drawn.
void CRealTimeLedEnhancedControl::SetLabelFont(CFont* font)
{
    m_pLabelFont = font;
    Repaint();
}

void CRealTimeLedEnhancedControl::SetShowTrend(int on)
{
    m_bShowTrend = on;
    Repaint();
}

COLORREF CRealTimeLedEnhancedControl::GetTrendColour(int code)
{
    switch (code) {
    case kTrendSteadyAfterRise: return RGB(254, 130, 95);
    case kTrendSteadyAfterFall: return RGB(120, 120, 254);
    case kTrendFalling: return RGB(0, 0, 255);
    default: return RGB(255, 0, 0);
    }
}

// The digits leave out 15 pixels on the right for the arrow and the top 40% for the label: a
// height of 50 puts their top at 20 before the margins.
void CRealTimeLedEnhancedControl::PaintTo(CDC* dc)
{
    m_rcClient = CRect(0, 0, width(), height());
    // The caption band and the arrow's strip lie outside the digits.
    dc->FillSolidRect(&m_rcClient, GetSysColor(COLOR_BTNFACE));
    m_rcDraw = m_rcClient;
    m_rcDraw.right -= 15;
    m_rcDraw.top = static_cast<int>(0.4 * m_rcClient.bottom);
    ApplyFrame(dc);
    DrawDigits(dc);
    const CRect& r = m_rcDraw;
    if (m_bShowTrend) {
        const int right = r.right;
        const int m = r.bottom - (r.bottom - r.top) / 2;
        // The cleared patch of 14 by 9 pixels encloses both triangles, so it and the points below
        // must change together.
        dc->FillSolidRect(right + 5, m - 4, 14, 9, GetSysColor(COLOR_BTNFACE));
        const COLORREF colour = GetTrendColour(m_nTrendCode);
        CPen pen(PS_SOLID, 1, colour);
        CBrush brush(colour);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        POINT points[3];
        // The direction comes from m_bTrendUp and the colour from the trend code, so a steady
        // value keeps the arrow of its last move in another colour.
        if (m_bTrendUp) {
            points[0] = {right + 12, m - 3};
            points[1] = {right + 6, m + 3};
            points[2] = {right + 18, m + 3};
        } else {
            points[0] = {right + 12, m + 4};
            points[1] = {right + 6, m - 2};
            points[2] = {right + 18, m - 2};
        }
        dc->Polygon(points, 3);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    if (m_pLabelFont) {
        CFont* previous = dc->SelectObject(m_pLabelFont);
        const CSize size = dc->GetTextExtent(m_strLabel);
        const int x = std::max<int>(0, r.right / 2 - size.cx / 2);
        // Dividing by 1.5 instead of 2 lifts the label above the middle of its band: with r.top 30
        // and a text height of 15, y is 15 - 10 = 5. The limit of 0 keeps a tall font from
        // starting above the control.
        const int y = std::max(0, static_cast<int>(r.top / 2 - size.cy / 1.5));
        dc->SetTextColor(m_crLabel);
        dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
        dc->SetBkMode(OPAQUE);
        dc->TextOut(x, y, m_strLabel);
        dc->SelectObject(previous);
    }
}

// ---- CRealTimeLedBarControl ------------------------------------------------

CRealTimeLedBarControl::CRealTimeLedBarControl(QWidget* parent) : CRealTimeLedControl(parent)
{
    // The digits sit at the bottom because the bar takes the space above them.
    SetVerticalAlignment(2);
}

void CRealTimeLedBarControl::SetValue(const CString& text, double value)
{
    // A refused value leaves the old text and bar in place without a repaint. NaN needs its own
    // test, as both comparisons are false for it.
    if (!m_bAcceptOutOfRange && (std::isnan(value) || value < m_dMinimum || value > m_dMaximum))
        return;
    if (m_bBlank) {
        m_strText = CString();
    } else {
        m_strText = text;
        m_dValue = value;
    }
    Repaint();
}

void CRealTimeLedBarControl::GetValue(CString& text, double& value) const
{
    text = m_strText;
    value = m_dValue;
}

void CRealTimeLedBarControl::SetMinimum(double minimum)
{
    m_dMinimum = minimum;
    Repaint();
}

void CRealTimeLedBarControl::SetMaximum(double maximum)
{
    m_dMaximum = maximum;
    Repaint();
}

// A margin that leaves no width for a column is refused and the old one stays. In a width of 100
// with two columns and a gap of 4, a margin of 10 gives columns of 38, while 48 gives 0 and is
// ignored.
void CRealTimeLedBarControl::SetHorizontalMargin(int pixels)
{
    const int left = width() - 2 * pixels;
    if (left <= 0)
        return;
    int column = left - (m_nColumns - 1) * m_nColumnGap;
    if (m_nColumns > 0)
        column /= m_nColumns;
    if (column <= 0)
        return;
    m_nHorizontalMargin = pixels;
    Repaint();
}

void CRealTimeLedBarControl::SetColumnCount(int count)
{
    if (m_nColumns == 1 || m_nColumns == 2)
        m_nColumns = count;
}

// While the bar is shown only bottom alignment is accepted, since DrawBar computes its lower end
// from digits at the bottom.
void CRealTimeLedBarControl::SetVerticalAlignment(int alignment)
{
    if (alignment == 2 || !m_bShowBar)
        CRealTimeLedControl::SetVerticalAlignment(alignment);
}

// Both limits belong to the zone above them, and the alarm level is tested first, so it wins when
// a value meets both.
COLORREF CRealTimeLedBarControl::GetZoneColour(double value) const
{
    if (value >= m_dAlarmLevel)
        return m_crHigh;
    if (value >= m_dWarningLevel)
        return m_crMiddle;
    return m_crLow;
}

// Measured from the top of the bar: the maximum gives 0, the minimum 1, and 150 in a range of 0 to
// 200 gives 0.25. An empty or reversed range gives 1, the bottom, and avoids a division by zero.
double CRealTimeLedBarControl::LevelFraction(double level) const
{
    return m_dMaximum > m_dMinimum ? 1.0 - (level - m_dMinimum) / (m_dMaximum - m_dMinimum) : 1.0;
}

void CRealTimeLedBarControl::PaintTo(CDC* dc)
{
    m_rcClient = CRect(0, 0, width(), height());
    m_rcDraw = m_rcClient;
    ApplyFrame(dc);
    // This clears the stored text, so after such a paint GetValue returns an empty text beside the
    // value.
    if (!m_bShowDigits)
        m_strText = CString();
    // The digit colour is worked out at each paint and replaces one given to SetSegmentColour.
    if (m_bDigitsFollowZone)
        m_crSegment = m_dValue < m_dWarningLevel ? m_crLow : m_dValue < m_dAlarmLevel ? m_crMiddle : m_crHigh;
    else
        m_crSegment = RGB(0, 200, 0);
    DrawDigits(dc);
    if (m_bShowBar)
        DrawBar(dc);
}

void CRealTimeLedBarControl::DrawBar(CDC* dc)
{
    const CRect client(0, 0, width(), height());
    const int x0 = client.left + m_nHorizontalMargin;
    const int x1 = client.right - m_nHorizontalMargin;
    const int yT = client.top + m_nTopMargin;
    int yB = 0;
    if (!m_bShowDigits) {
        yB = client.bottom - m_nTopMargin;
    } else if (m_bFontMode && m_pFont) {
        CFont* previous = dc->SelectObject(m_pFont);
        yB = m_rcDraw.bottom - dc->GetTextExtent(CString("T")).cy;
        dc->SelectObject(previous);
    } else {
        // Digit cells start 6 * S + 2 * L above the bottom of the area, so the bar ends 3 * S
        // higher than that.
        yB = m_rcDraw.bottom - 2 * m_nSegmentLength - 9 * m_nUnit;
    }
    const int H = yB - yT;
    int column = x1 - x0 - (m_nColumns - 1) * m_nColumnGap;
    if (m_nColumns > 0)
        column /= m_nColumns;
    // Start of the second strip. From 10 to 90 with two columns and a gap of 4, each is 38 wide:
    // 10 to 48 and 52 to 90.
    const int x2 = x0 + column + m_nColumnGap;
    // With yT = 10, H = 90 and a fraction of 0.25 the level lies at 10 + 22 = 32. Levels under the
    // minimum are held at yB; those over the maximum fall above yT, which lights the whole bar.
    auto levelY = [&](double level) { return std::min(yB, yT + static_cast<int>(H * LevelFraction(level))); };
    const int yLit = levelY(m_dValue);
    const int yA = levelY(m_dAlarmLevel);
    const int yW = levelY(m_dWarningLevel);
    const COLORREF single = GetZoneColour(m_dValue);
    // One line is drawn in every third row, so the background shows between them; nothing is drawn
    // when the digits leave no height.
    for (int y = yT; y < yB; y += 3) {
        COLORREF colour = m_crUnlit;
        if (y >= yLit && m_bBlank != 1) {
            if (m_bSingleColour)
                colour = single;
            else
                colour = y < yA ? m_crHigh : y < yW ? m_crMiddle : m_crLow;
        }
        CPen pen(PS_SOLID, 1, colour);
        CPen* previous = dc->SelectObject(&pen);
        if (m_nColumns == 1) {
            dc->MoveTo(x0, y);
            dc->LineTo(x1, y);
        } else {
            dc->MoveTo(x0, y);
            dc->LineTo(x0 + column, y);
            dc->MoveTo(x2, y);
            dc->LineTo(x1, y);
        }
        dc->SelectObject(previous);
    }
}
