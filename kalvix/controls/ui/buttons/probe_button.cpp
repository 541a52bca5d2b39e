#include "kalvix/controls/ui/buttons/probe_button.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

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

int CProbeButton::DrawTextLatched(CDC* dc)
{
    CEnhancedButton::DrawTextLatched(dc);
    const CRect c = ClientRect();
    const int l = c.right / 3;
    const int r = 2 * (c.right / 3);
    const int t = c.bottom / 3;
    const int b = 2 * (c.bottom / 3);
    {
        CPen pen(PS_SOLID, 0, m_clrHighlight);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(l, b);
        dc->LineTo(l, t);
        dc->LineTo(r, t);
        dc->SelectObject(old);
    }
    CPen pen(PS_SOLID, 0, m_clrShadow);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(r, t + 1);
    dc->LineTo(r, b + 1);
    dc->LineTo(l, b + 1);
    dc->SelectObject(old);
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
