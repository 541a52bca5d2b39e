/*
 * Paints two text panels from texts the owner has set beforehand. Both widgets follow one path:
 * paintEvent opens a paint context and hands it to PaintTo, which measures the texts in their
 * fonts before placing them. They share the helpers for the framed white panel and for centred
 * wrapped text, and each stores the rectangle the centring returns, so that value is current only
 * after a paint. The banner draws straight to the given context, while the text panel goes through
 * an offscreen one. A font made for a paint must outlive its selection in the context.
 */
#include "kalvix/controls/ui/displays/alarm_text_displays.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace alarm_text_displays {

constexpr unsigned kTextAlarmFontFace = 33220;
constexpr unsigned kTextAlarmTitle = 33222;
constexpr unsigned kTextAlarmTitleHeight = 33226;
constexpr unsigned kTextAlarmMessageHeight = 33240;
constexpr unsigned kTextAlarmSubtitleHeight = 33242;

// The number a string holds when it lies in the range; else the fallback.
int HeightFromText(unsigned id, int low, int high, int fallback)
{
    // strtol takes a leading number and ignores what follows, so "36 px" gives 36. An end pointer
    // still at the start means that no digits were found. With the message's range of 8 to 100, a
    // text of "120" gives the fallback 36.
    const std::string text = LoadStringText(id);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || value < low || value > high)
        return fallback;
    return static_cast<int>(value);
}

std::unique_ptr<CFont> AlarmFont(int height, int weight, BYTE family)
{
    auto font = std::make_unique<CFont>();
    font->CreateFont(height, 0, 0, 0, weight, 0, 0, 0, GetUICharSet(), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, family, LoadStringText(kTextAlarmFontFace).c_str());
    return font;
}

// A white rectangle in a one-pixel black frame.
void DrawWhitePanel(CDC* dc, const CRect& r)
{
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush brush(RGB(255, 255, 255));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(r.left, r.top, r.right, r.bottom);
    // The old objects go back before the local pen and brush are destroyed, since a context must
    // not keep a deleted object selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

// Measures a word-wrapped text in the area and draws it centred there (the
// lines left-aligned inside the block); the rectangle it was drawn from.
QRect DrawCentredText(CDC* dc, const CString& text, const CRect& area)
{
    // DT_CALCRECT draws nothing and only sets the rectangle to the size of the wrapped text.
    CRect measure(0, 0, area.Width(), area.Height());
    dc->DrawText(text, &measure, DT_WORDBREAK | DT_CALCRECT);
    // An area starting at 12 and 200 wide, with a text block 80 wide, gives x = 12 + 100 - 40 =
    // 72. The maximum keeps a block larger than the area at its left or top edge.
    const int x = std::max<int>(area.left, area.left + static_cast<int>(area.Width() * 0.5) -
                                                static_cast<int>(measure.Width() * 0.5));
    const int y = std::max<int>(area.top, area.top + static_cast<int>(area.Height() * 0.5) -
                                               static_cast<int>(measure.Height() * 0.5));
    // Reaches to the area's right edge. In the example that leaves 140 for lines of at most 80, so
    // they wrap as they were measured.
    CRect drawn(x, y, area.right, area.bottom);
    dc->DrawText(text, &drawn, DT_WORDBREAK);
    return QRect(x, y, measure.Width(), measure.Height());
}

}  // namespace alarm_text_displays

// ---- CAlarmStatic --------------------------------------------------------------

CAlarmStatic::CAlarmStatic(QWidget* parent) : QWidget(parent)
{
    using namespace alarm_text_displays;
    m_strTitle = CString(LoadStringText(kTextAlarmTitle).c_str());
    m_nTitleHeight = HeightFromText(kTextAlarmTitleHeight, 50, 200, 140);
    m_nSubtitleHeight = HeightFromText(kTextAlarmSubtitleHeight, 10, 50, 10);
    m_nMessageHeight = HeightFromText(kTextAlarmMessageHeight, 8, 100, 36);
}

void CAlarmStatic::PaintTo(CDC* dc)
{
    using namespace alarm_text_displays;
    const CRect client(0, 0, width(), height());
    dc->FillSolidRect(&client, RGB(255, 0, 0));

    std::unique_ptr<CFont> titleFont = AlarmFont(m_nTitleHeight, FW_BOLD, FF_SWISS);
    CFont* previous = dc->SelectObject(titleFont.get());
    const CSize title = dc->GetTextExtent(m_strTitle);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkColor(RGB(255, 0, 0));
    dc->SetBkMode(OPAQUE);
    dc->TextOut(std::max<int>(client.left, (client.right - client.left) / 2 - title.cx / 2), 15, m_strTitle);

    // The title starts at 15, so adding 40 to its height leaves 25 pixels below it, the same
    // margin as on the other sides.
    CRect panel(client.left + 25, title.cy + 40, client.right - 25, client.bottom - 25);
    DrawWhitePanel(dc, panel);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(RGB(255, 255, 255));
    // Declared outside the block because this font stays selected until the message font replaces
    // it.
    std::unique_ptr<CFont> subtitleFont;
    if (!m_strSubtitle.IsEmpty()) {
        subtitleFont = AlarmFont(m_nSubtitleHeight, FW_BOLD, 0);
        dc->SelectObject(subtitleFont.get());
        const CSize size = dc->GetTextExtent(m_strSubtitle);
        dc->TextOut(panel.left + 5, panel.top + 5, m_strSubtitle);
        // Shrinks only the message's area, as the panel is already drawn. The subtitle began 5
        // below the old top, so the new top is its lower edge.
        panel.top += size.cy + 5;
    }
    std::unique_ptr<CFont> messageFont = AlarmFont(m_nMessageHeight, FW_NORMAL, 0);
    dc->SelectObject(messageFont.get());
    const CRect area(panel.left + 12, panel.top, panel.right - 12, panel.bottom);
    m_messageRect = DrawCentredText(dc, m_strMessage, area);
    dc->SelectObject(previous);
}

void CAlarmStatic::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

// ---- CTextControl -----------------------------------------------------------------

CTextControl::CTextControl(QWidget* parent) : QWidget(parent), m_crBackground(GetSysColor(COLOR_BTNFACE)) {}

void CTextControl::PaintTo(CDC* target)
{
    const CRect client(0, 0, width(), height());
    COffscreenPaint paint(target, client.Width(), client.Height());
    CDC* dc = paint.DC();
    dc->FillSolidRect(&client, m_crBackground);
    if (m_bFrame)
        alarm_text_displays::DrawWhitePanel(dc, client);
    std::unique_ptr<CFont> ownFont;
    CFont* font = m_pFont;
    if (!font) {
        ownFont = CreateControlFont(FW_NORMAL, FF_SWISS);
        font = ownFont.get();
    }
    CFont* previous = dc->SelectObject(font);
    dc->SetTextColor(m_crText);
    dc->SetBkColor(m_crBackground);
    dc->SetBkMode(OPAQUE);
    int top = client.top;
    if (!m_strHeading.IsEmpty()) {
        const CSize size = dc->GetTextExtent(m_strHeading);
        dc->TextOut(client.left + 5, client.top + 5, m_strHeading);
        // The text is centred in what remains below the heading; without a heading it has the full
        // height.
        top = client.top + 5 + size.cy;
    }
    m_textRect = alarm_text_displays::DrawCentredText(dc, m_strText,
                                                      CRect(client.left + 5, top, client.right - 5, client.bottom));
    // Deselects ownFont before it is destroyed, which happens before the offscreen context goes.
    dc->SelectObject(previous);
}

void CTextControl::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}
