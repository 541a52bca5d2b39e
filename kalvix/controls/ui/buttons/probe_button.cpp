#include "kalvix/controls/ui/buttons/probe_button.h"

#include "kalvix/controls/probe_colors.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

CProbeButton::CProbeButton(QWidget* parent) : CEnhancedButton(parent)
{
    m_bBitmapMode = 0;
    m_bTextWithBitmap = 0;
    m_bPushOnPushOff = 1;
    m_strLatchedCaption = ' ';
}

CProbeButton::~CProbeButton() = default;

void CProbeButton::SetCaption(const CString& text)
{
    m_strCaption = text;
    m_strPressedCaption = text;
    m_strTooltip.Format("Probe %s", text.GetString());
}

COLORREF CProbeButton::GetCaptionColour() const
{
    return ReadableColourOn(m_clrText, m_clrFace);
}

namespace {

// A face drawn with the text colour in its readable shade, the probe's own
// colour kept after.
template <class Draw>
int InShade(COLORREF& text, COLORREF shade, Draw draw)
{
    const COLORREF own = text;
    text = shade;
    const int drawn = draw();
    text = own;
    return drawn;
}

} // namespace

int CProbeButton::DrawTextNormal(CDC* dc)
{
    return InShade(m_clrText, GetCaptionColour(), [this, dc] { return CEnhancedButton::DrawTextNormal(dc); });
}

int CProbeButton::DrawTextPressed(CDC* dc)
{
    return InShade(m_clrText, GetCaptionColour(), [this, dc] { return CEnhancedButton::DrawTextPressed(dc); });
}

int CProbeButton::DrawTextLatched(CDC* dc)
{
    // A switched-off probe keeps its number, greyed and struck through, on
    // the pressed-in face: it reads as that probe switched off, not as a
    // blank button.
    const CRect c = ClientRect();
    if (GetLatchedFrame()) {
        CPen pen(PS_SOLID, 0, m_clrShadow);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(c.left + 1, c.bottom - 1);
        dc->LineTo(c.left + 1, c.top + 1);
        dc->LineTo(c.right - 1, c.top + 1);
        dc->LineTo(c.right - 1, c.bottom - 1);
        dc->LineTo(c.left + 1, c.bottom - 1);
        dc->SelectObject(old);
    }
    CFont font;
    font.CreateFont(m_nFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, m_strFontFace.GetString());
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const COLORREF oldText = dc->SetTextColor(grey);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawCentredText(dc, m_strCaption, 1, 1);
    // The stroke through the number, a pixel past it either side.
    if (!m_strCaption.IsEmpty()) {
        const CSize size = dc->GetTextExtent(m_strCaption);
        const int left = (c.right - c.left - size.cx) / 2 + c.left;
        const int y = (c.bottom - c.top) / 2 + c.top + 1;
        CPen pen(PS_SOLID, 0, grey);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(left, y);
        dc->LineTo(left + size.cx + 2, y);
        dc->SelectObject(old);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    dc->SelectObject(oldFont);
    return 1;
}

int CProbeButton::DrawMarker(CDC* dc)
{
    if (m_nMarkerType != 3)
        return 1;
    // An 8 x 8 pattern aligned to the client origin: rows 2, 4 and 6 hold
    // 0x2A (pixels 2, 4 and 6), black on the face colour.
    const CRect c = ClientRect();
    for (int y = c.bottom - 8; y < c.bottom - 1; ++y)
        for (int x = c.right - 8; x < c.right - 1; ++x) {
            const int row = ((y % 8) + 8) % 8;
            const int column = ((x % 8) + 8) % 8;
            const bool dot = (row == 2 || row == 4 || row == 6) && ((0x2A >> (7 - column)) & 1);
            dc->SetPixel(x, y, dot ? RGB(0, 0, 0) : m_clrFace);
        }
    return 1;
}

CProbeButtonBank::CProbeButtonBank(QWidget* parent) : CButtonBank(parent)
{
    SetLatchLimit(1);
    SetSingleLatch(1);
}

CProbeButtonBank::~CProbeButtonBank() = default;
