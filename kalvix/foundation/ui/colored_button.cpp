#include "kalvix/foundation/ui/colored_button.h"

#include "kalvix/foundation/ui/drawing_helpers.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/sys_colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cstring>

namespace {

COLORREF Darker(COLORREF c, int step)
{
    return RGB(std::max(GetRValue(c) - step, 0), std::max(GetGValue(c) - step, 0), std::max(GetBValue(c) - step, 0));
}

void HLine(CDC* dc, int x1, int x2, int y, COLORREF c)
{
    if (x2 > x1)
        dc->FillSolidRect(x1, y, x2 - x1, 1, c);
}

void VLine(CDC* dc, int x, int y1, int y2, COLORREF c)
{
    if (y2 > y1)
        dc->FillSolidRect(x, y1, 1, y2 - y1, c);
}

// Top and left edges in one colour, bottom and right (one pixel inside) in another.
void Edges(CDC* dc, const CRect& r, COLORREF topLeft, COLORREF bottomRight)
{
    HLine(dc, r.left, r.right, r.top, topLeft);
    VLine(dc, r.left, r.top, r.bottom, topLeft);
    HLine(dc, r.left, r.right, r.bottom - 1, bottomRight);
    VLine(dc, r.right - 1, r.top, r.bottom, bottomRight);
}

} // namespace

CColoredButton::CColoredButton(QWidget* parent) : QPushButton(parent)
{
    SetDefaultColors();
}

CColoredButton::CColoredButton(COLORREF text, COLORREF face, QWidget* parent) : CColoredButton(parent)
{
    m_clrText = text;
    m_clrFace = face;
}

CColoredButton::CColoredButton(COLORREF text, COLORREF face, COLORREF disabledFace, QWidget* parent)
    : CColoredButton(text, face, parent)
{
    m_clrDisabledFace = disabledFace;
}

CColoredButton::CColoredButton(COLORREF text, COLORREF face, COLORREF disabledFace, COLORREF light,
                               COLORREF highlight, COLORREF shadow, COLORREF darkShadow, QWidget* parent)
    : CColoredButton(text, face, disabledFace, parent)
{
    m_clr3DLight = light;
    m_clrHighlight = highlight;
    m_clrShadow = shadow;
    m_clrDarkShadow = darkShadow;
}

CColoredButton::~CColoredButton() = default;

void CColoredButton::SetDefaultColors()
{
    m_clrText = GetSysColor(COLOR_BTNTEXT);
    m_clrFace = GetSysColor(COLOR_BTNFACE);
    m_clrDisabledFace = GetSysColor(COLOR_BTNFACE);
    m_clr3DLight = GetSysColor(COLOR_3DLIGHT);
    m_clrHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_clrShadow = GetSysColor(COLOR_BTNSHADOW);
    m_clrDarkShadow = GetSysColor(COLOR_3DDKSHADOW);
    m_clrBackground = GetSysColor(COLOR_BTNFACE);
}

void CColoredButton::SetColors(COLORREF text, COLORREF face)
{
    m_clrText = text;
    m_clrFace = face;
    update();
}

void CColoredButton::SetColors(COLORREF text, COLORREF face, COLORREF disabledFace)
{
    m_clrDisabledFace = disabledFace;
    SetColors(text, face);
}

void CColoredButton::SetColors(COLORREF text, COLORREF face, COLORREF disabledFace, COLORREF light,
                               COLORREF highlight, COLORREF shadow, COLORREF darkShadow)
{
    m_clr3DLight = light;
    m_clrHighlight = highlight;
    m_clrShadow = shadow;
    m_clrDarkShadow = darkShadow;
    SetColors(text, face, disabledFace);
}

void CColoredButton::SetRound(BOOL round)
{
    m_bRound = round;
}

void CColoredButton::SetOwnerDraw(BOOL ownerDraw)
{
    m_ownerDraw = ownerDraw;
    update();
}

void CColoredButton::ApplyRoundRegion()
{
    if (!m_bRound)
        return;
    setMask(QRegion(QRect(-1, -1, width() + 2, height() + 2), QRegion::Ellipse));
}

UINT CColoredButton::CurrentState() const
{
    UINT state = 0;
    if (isDown())
        state |= ODS_SELECTED;
    if (!isEnabled())
        state |= ODS_DISABLED;
    if (hasFocus())
        state |= ODS_FOCUS;
    if (isDefault())
        state |= ODS_DEFAULT;
    return state;
}

void CColoredButton::paintEvent(QPaintEvent* event)
{
    if (!m_ownerDraw) {
        QPushButton::paintEvent(event);
        return;
    }
    QImage picture(width(), height(), QImage::Format_RGB32);
    {
        CDC dc(&picture);
        DrawItem(&dc, CRect(0, 0, width(), height()), CurrentState());
    }
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void CColoredButton::NotifyParent()
{
    static const UINT message = RegisterWindowMessage(kColoredButtonMessage);
    if (QWidget* parent = parentWidget())
        SendMessage(parent, message, 0, reinterpret_cast<LPARAM>(this));
}

void CColoredButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && m_bNotifyOnSpace) {
        NotifyParent();
        repaint();
    }
    QPushButton::keyPressEvent(event);
}

void CColoredButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_bLampMode) {
            if (!m_bLampOn) {
                m_bLampOn = TRUE;
                NotifyParent();
            }
        } else if (m_bNotifyOnClick) {
            NotifyParent();
        }
    }
    QPushButton::mouseReleaseEvent(event);
}

void CColoredButton::DrawItem(CDC* dc, const CRect& item, UINT state)
{
    if (!dc || item.Width() <= 0 || item.Height() <= 0)
        return;
    if (m_bRound)
        DrawRound(dc, item, state);
    else
        DrawFlat(dc, item, state);
}

void CColoredButton::DrawFrame(CDC* dc, CRect& rect, int flags)
{
    if (flags & 4) {
        Edges(dc, rect, RGB(0, 0, 0), RGB(0, 0, 0));
        rect.DeflateRect(1, 1);
    }
    if (flags & 2) {
        Edges(dc, rect, m_clrHighlight, m_clrDarkShadow);
        rect.DeflateRect(1, 1);
        Edges(dc, rect, m_clr3DLight, m_clrShadow);
    } else if (flags & 1) {
        Edges(dc, rect, m_clrDarkShadow, m_clrDarkShadow);
        rect.DeflateRect(1, 1);
        Edges(dc, rect, m_clrShadow, m_clrShadow);
    }
}

void CColoredButton::DrawButtonText(CDC* dc, const CRect& rect, const CString& caption, COLORREF colour)
{
    std::vector<CString> lines;
    if (m_buttonStyle & BS_MULTILINE) {
        int start = 0;
        for (;;) {
            int nl = caption.Find('\n', start);
            if (nl < 0) {
                lines.push_back(caption.Mid(start));
                break;
            }
            lines.push_back(caption.Mid(start, nl - start));
            start = nl + 1;
        }
    } else {
        lines.push_back(caption);
    }
    const int h = dc->GetTextExtent(caption).cy;
    const int n = static_cast<int>(lines.size());
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(colour);
    int y;
    switch (m_buttonStyle & BS_VCENTER) {
    case BS_BOTTOM:
        y = rect.bottom - n * h - 2;
        break;
    case BS_TOP:
        y = rect.top + 2;
        break;
    default:
        y = (rect.bottom - n * h - rect.top) / 2 - 1;
        break;
    }
    UINT format;
    switch (m_buttonStyle & BS_CENTER) {
    case BS_CENTER:
        format = DT_CENTER;
        break;
    case BS_LEFT:
        format = DT_LEFT;
        break;
    case BS_RIGHT:
        format = DT_RIGHT;
        break;
    default:
        format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        break;
    }
    for (const CString& line : lines) {
        CRect r(rect.left + 3, y, rect.right - 3, y + h);
        dc->DrawText(line, &r, format);
        y += h;
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

void CColoredButton::DrawFlat(CDC* dc, const CRect& item, UINT state)
{
    const bool disabled = (state & ODS_DISABLED) && !m_bDrawDisabledAsEnabled;
    const bool pressed = state & ODS_SELECTED;
    QImage picture(item.Width(), item.Height(), QImage::Format_RGB32);
    {
        CDC mem(&picture);
        const CRect r(0, 0, item.Width(), item.Height());
        CFont temporary;
        CFont* oldFont = nullptr;
        if (m_pFont) {
            oldFont = mem.SelectObject(m_pFont);
        } else {
            LOGFONT lf{};
            const QFont f = font();
            lf.lfHeight = f.pixelSize() > 0 ? -f.pixelSize() : -static_cast<LONG>(f.pointSizeF() * 96.0 / 72.0 + 0.5);
            lf.lfWeight = m_nFontWeight;
            std::strncpy(lf.lfFaceName, kalvix::ui::ToCString(f.family()).GetString(), LF_FACESIZE - 1);
            temporary.CreateFontIndirect(&lf);
            oldFont = mem.SelectObject(&temporary);
        }
        mem.FillSolidRect(&r, disabled ? m_clrDisabledFace : m_clrFace);
        CRect frame = r;
        DrawFrame(&mem, frame, pressed ? 1 : ((state & (ODS_FOCUS | ODS_DEFAULT)) ? 6 : 2));
        const CString caption = kalvix::ui::ToCString(text());
        if (!disabled) {
            CRect t = r;
            if (!pressed)
                t.OffsetRect(-1, -1);
            DrawButtonText(&mem, t, caption, m_clrText);
        } else {
            DrawButtonText(&mem, r, caption, RGB(255, 255, 255));
            CRect t = r;
            t.OffsetRect(-1, -1);
            DrawButtonText(&mem, t, caption, RGB(128, 128, 128));
        }
        CBitmap* bitmap = disabled && m_pDisabledBitmap ? m_pDisabledBitmap : m_pBitmap;
        if (disabled && !m_pDisabledBitmap)
            bitmap = nullptr;
        if (bitmap && bitmap->IsCreated()) {
            CRect b = r;
            if (pressed)
                b.OffsetRect(1, 1);
            DrawBitmapInRect(&mem, bitmap, b, TRUE, FALSE, FALSE, 0, nullptr, SRCCOPY);
        }
        if (state & ODS_FOCUS) {
            CRect f = r;
            f.DeflateRect(4, 4);
            mem.DrawFocusRect(&f);
        }
        mem.SelectObject(oldFont);
    }
    CRect target = item;
    dc->DrawImage(&target, picture, nullptr, SRCCOPY);
}

int CColoredButton::ShadingStep(COLORREF face, int boxHeight, BOOL lampMode)
{
    if (lampMode)
        return 0;
    const int half = boxHeight / 2;
    const int divisor = half - static_cast<int>(0.15 * boxHeight);
    const int smallest = std::min({GetRValue(face), GetGValue(face), GetBValue(face)});
    // A box under two pixels has no room for shading: step 1, no division by 0.
    int step = divisor > 0 ? smallest / divisor : 1;
    if (step == 0)
        step = 1;
    if (step > 8)
        step = 8;
    return step;
}

std::vector<CColoredButton::SRing> CColoredButton::RingEllipses(const CRect& box, int ringCount, int scale)
{
    std::vector<SRing> rings{{box, scale}};
    CRect r = box;
    for (int i = 0; i <= ringCount - 2; ++i) {
        r.DeflateRect(scale, scale);
        rings.push_back({r, (i + 2) * scale});
    }
    return rings;
}

void CColoredButton::DrawRound(CDC* dc, const CRect& item, UINT state)
{
    const int s = std::max(m_nScale, 1);
    const int w = item.Width(), h = item.Height();
    const bool disabled = (state & ODS_DISABLED) && !m_bDrawDisabledAsEnabled;
    const bool pressed = state & ODS_SELECTED;
    auto big = std::make_unique<CBitmap>();
    big->CreateCompatibleBitmap(nullptr, s * w, s * h);
    {
        CDC mem;
        mem.CreateCompatibleDC(nullptr);
        CBitmap* oldBitmap = mem.SelectObject(big.get());
        CRect all(0, 0, s * w, s * h);
        mem.FillSolidRect(&all, m_clrBackground);
        CGdiObject* oldBrush = mem.SelectObject(GetStockObject(NULL_BRUSH));
        CRect box(0, 0, s * w - 2 * s, s * h - 2 * s);
        if (pressed && !m_bLampMode)
            box = CRect(2 * s, 2 * s, s * w, s * h);
        const COLORREF face = disabled ? m_clrDisabledFace : m_clrFace;

        // Shaded face, clipped to the ellipse of the box (grown by s at right and bottom).
        if (box.Width() > 0 && box.Height() > 0) {
            QImage& target = big->Image();
            mem.Flush();
            QPainter painter(&target);
            painter.setClipRegion(
                QRegion(QRect(box.left, box.top, box.Width() + s, box.Height() + s), QRegion::Ellipse));
            const int n = box.Height();
            const int half = n / 2;
            const int step = ShadingStep(face, n, m_bLampMode);
            COLORREF colour = face;
            for (int i = 0; i < n; ++i) {
                const int y = box.bottom - 1 - i;
                if (y <= box.top + half)
                    colour = Darker(colour, step);
                painter.fillRect(QRect(box.left, y, box.Width() + s, s), kalvix::ui::ToQColor(colour));
            }
        }

        // Caption.
        CString caption = kalvix::ui::ToCString(text());
        if (s > 1)
            caption.Remove('&');
        CFont* oldFont = m_pRoundFont ? mem.SelectObject(m_pRoundFont) : nullptr;
        const int oldMode = mem.SetBkMode(TRANSPARENT);
        const COLORREF oldText = mem.SetTextColor(RGB(0, 0, 0));
        CRect textBox = box;
        mem.DrawText(caption, &textBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        mem.SetTextColor(oldText);
        mem.SetBkMode(oldMode);
        if (oldFont)
            mem.SelectObject(oldFont);

        // Rings, then the lamp inside the innermost ring.
        const COLORREF ringColour = disabled ? RGB(0x9D, 0x9D, 0x93) : m_clrRing;
        const std::vector<SRing> rings = RingEllipses(box, m_nRings, s);
        for (const SRing& ring : rings) {
            CPen pen(PS_SOLID, ring.penWidth, ringColour);
            CPen* oldPen = mem.SelectObject(&pen);
            mem.Ellipse(&ring.box);
            mem.SelectObject(oldPen);
        }
        if (m_bLampMode && (m_bLampOn || pressed)) {
            CRect lamp = rings.back().box;
            if (!pressed)
                lamp.DeflateRect(6 * s, 6 * s);
            CBrush brush(pressed ? RGB(0xDC, 0xDC, 0xDC) : m_clrLamp);
            CPen pen(PS_NULL, 0, 0);
            CPen* oldPen = mem.SelectObject(&pen);
            CBrush* previous = mem.SelectObject(&brush);
            mem.Ellipse(&lamp);
            mem.SelectObject(previous);
            mem.SelectObject(oldPen);
        }
        mem.SelectObject(oldBrush);
        mem.SelectObject(oldBitmap);
    }
    QImage small(w, h, QImage::Format_RGB32);
    {
        CDC mem(&small);
        DrawBitmapInRect(&mem, big.get(), CRect(0, 0, w, h), TRUE, FALSE, FALSE, 0, nullptr, SRCCOPY);
    }
    CRect target = item;
    dc->DrawImage(&target, small, nullptr, SRCCOPY);
}
