/*
 * Draws a chart of coloured bars that moves left as new ones arrive, and a percentage bar that can
 * grow to its value, pause and shrink back. The chart keeps as many bars as its width holds and
 * drops the oldest first. For the percentage bar, SetValue fixes the target, step and marker,
 * StartAnimation starts the timer, OnTimer moves m_nFill and PaintTo draws from that state, so
 * SetValue has to come before StartAnimation. Adding bars or setting a value does not repaint by
 * itself.
 */
#include "kalvix/controls/ui/displays/status_displays.h"

#include "kalvix/controls/ui/control_painting.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/sys_colors.h"

#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// One pause length shared by all CHorzStatus windows, returned by reference so that SetHoldMs can
// write it.
int& HorzStatusHoldMs()
{
    static int ms = 200;
    return ms;
}

void StatusOutline(CDC* dc, const CRect& rect, COLORREF colour)
{
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH));
    dc->Rectangle(&rect);
    dc->SelectObject(oldBrush);
    dc->SelectObject(old);
}

void StatusRow(CDC* dc, int left, int right, int y, COLORREF colour)
{
    const CRect row(left, y, right, y + 1);
    dc->FillSolidRect(&row, colour);
}

} // namespace

// --- CBarChartStatus -------------------------------------------------------------------

CBarChartStatus::CBarChartStatus(QWidget* parent) : QWidget(parent) {}

CBarChartStatus::~CBarChartStatus() = default;

// A capacity of 0 means not measured yet. The 9 pixels are 3 for the frame at the left and the 6
// that PaintTo keeps free at the right: a width of 109 with bars of 4 and gaps of 1 holds 100 / 5
// = 20 bars.
void CBarChartStatus::MeasureCapacity()
{
    // A new width needs a new capacity (a hidden window gets no resize
    // event).
    if (m_nMeasuredWidth != width()) {
        m_nCapacity = 0;
        m_nMeasuredWidth = width();
    }
    if (m_nCapacity == 0 && m_nBarWidth + m_nBarGap > 0 && width() > 0)
        m_nCapacity = (width() - 9) / (m_nBarWidth + m_nBarGap);
}

// Drops bars from the front until count more will fit: with room for 20 and 19 held, adding 3
// drops 2. The result is TRUE in every case.
BOOL CBarChartStatus::MakeRoom(int count)
{
    MeasureCapacity();
    if (m_nCapacity <= 0)
        return TRUE;   // kept; the first paint trims to the capacity
    while (!m_bars.empty() && GetBarCount() + count > m_nCapacity)
        m_bars.erase(m_bars.begin());
    return TRUE;
}

// The bar stores an index into the palette, which holds each colour once. The index is taken
// before push_back, which may invalidate the iterator; for a new colour it equals the old size,
// the place that colour then gets.
void CBarChartStatus::AddBar(COLORREF colour, int height)
{
    auto it = std::find(m_palette.begin(), m_palette.end(), colour);
    int index = static_cast<int>(it - m_palette.begin());
    if (it == m_palette.end())
        m_palette.push_back(colour);
    if (MakeRoom(1))
        m_bars.push_back({index, height});
}

void CBarChartStatus::AddEmptyBar()
{
    AddEmptyBars(1);
}

void CBarChartStatus::AddEmptyBars(int count)
{
    if (count > 0 && MakeRoom(count))
        m_bars.insert(m_bars.end(), static_cast<size_t>(count), SBarChartStatusBar{});
}

// Both are emptied together, since the bars' indexes refer to the palette.
void CBarChartStatus::ClearBars()
{
    m_bars.clear();
    m_palette.clear();
}

void CBarChartStatus::resizeEvent(QResizeEvent* event)
{
    m_nCapacity = 0;
    QWidget::resizeEvent(event);
}

void CBarChartStatus::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->modifiers() & Qt::ShiftModifier) {
        m_bars.clear();
        repaint();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CBarChartStatus::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CBarChartStatus::PaintTo(CDC* dc)
{
    const int W = width();
    const int H = height();
    MeasureCapacity();
    if (m_nCapacity > 0)
        while (GetBarCount() > m_nCapacity)
            m_bars.erase(m_bars.begin());
    CBrush grey(RGB(150, 150, 150));
    CBrush* oldBrush = dc->SelectObject(&grey);
    const COLORREF frames[] = {RGB(190, 190, 190), RGB(239, 239, 239), RGB(255, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        CPen pen(PS_SOLID, 1, frames[i]);
        CPen* old = dc->SelectObject(&pen);
        dc->Rectangle(i, i, W - i, H - i);
        dc->SelectObject(old);
    }
    dc->SelectObject(oldBrush);
    dc->MoveTo(3, H - 6);
    dc->LineTo(W - 3, H - 6);
    int x = W - 6;
    for (auto it = m_bars.rbegin(); it != m_bars.rend(); ++it) {
        // Height -1 stands for H - 12: in a window 50 high that bar runs from y 6 to 44, while a
        // bar of 60 is cut at y 3, inside the frame. A bar that is not drawn still takes its slot.
        const int h = it->height == -1 ? H - 12 : it->height;
        if (h > 0 && it->colourIndex >= 0 && it->colourIndex < static_cast<int>(m_palette.size())) {
            const CRect bar(x - m_nBarWidth, std::max(H - 6 - h, 3), x, H - 6);
            dc->FillSolidRect(&bar, m_palette[static_cast<size_t>(it->colourIndex)]);
        }
        x -= m_nBarWidth + m_nBarGap;
    }
}

// --- CHorzStatus -----------------------------------------------------------------------

CHorzStatus::CHorzStatus(QWidget* parent)
    : QWidget(parent),
      m_bands{RGB(171, 237, 172), RGB(118, 226, 119), RGB(65, 215, 68), RGB(46, 211, 49)}
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CHorzStatus::~CHorzStatus()
{
    KillTimer(HORZSTATUS_TIMER);
}

void CHorzStatus::SetHoldMs(int ms)
{
    HorzStatusHoldMs() = ms;
}

// Trend 1 is a fall and 0 a rise, and an equal value keeps the last trend; it has to be settled
// before m_nValue is overwritten.
void CHorzStatus::SetValue(BYTE percent)
{
    if (percent != m_nValue)
        m_nTrend = percent < m_nValue ? 1 : 0;
    int value = std::min<int>(percent, 100);
    // Rounds up to whole blocks of 20: 40 stays 40 and 41 becomes 60.
    if (m_nFlags & HORZSTATUS_BLOCKS)
        value = std::min(100, (value + 19) / 20 * 20);
    m_nValue = static_cast<BYTE>(value);
    m_nFill = (m_nFlags & HORZSTATUS_ANIMATE) ? 0 : m_nValue;
    m_nMarker = m_nFill;
    // A value of 50 gives a step of 6 and is reached on the ninth tick. The minimum of 1 keeps
    // values below 8 moving.
    m_nStep = static_cast<BYTE>((m_nFlags & HORZSTATUS_BLOCKS) ? 20 : std::max(1, m_nValue / 8));
}

void CHorzStatus::StartAnimation()
{
    if (!(m_nFlags & HORZSTATUS_ANIMATE)) {
        update();
        return;
    }
    KillTimer(HORZSTATUS_TIMER);
    m_bGrowing = 1;
    SetTimer(HORZSTATUS_TIMER, 100);
}

void CHorzStatus::ResetToMarker(BYTE percent)
{
    KillTimer(HORZSTATUS_TIMER);
    m_nMarker = percent;
    m_nFill = 0;
}

void CHorzStatus::SetBandColours(COLORREF outer, COLORREF second, COLORREF third, COLORREF core)
{
    m_bands[0] = outer;
    m_bands[1] = second;
    m_bands[2] = third;
    m_bands[3] = core;
}

// Each tick moves the fill one step up until it reaches m_nValue, then back down to 0, where the
// timer stops. update() only queues the paint, so the paint still shows the fill set after it.
void CHorzStatus::OnTimer(UINT_PTR id)
{
    if (id != HORZSTATUS_TIMER)
        return;
    update();
    if (m_bGrowing) {
        const int fill = m_nFill + m_nStep;
        if (fill >= m_nValue) {
            m_nFill = m_nMarker = m_nValue;
            m_bGrowing = 0;
        } else {
            m_nFill = static_cast<BYTE>(fill);
        }
        return;
    }
    // The first tick after the growth waits here, which keeps the full bar on view longer; a hold
    // of 0 or less skips the wait.
    if (m_nFill == m_nValue && HorzStatusHoldMs() > 0)
        QThread::msleep(static_cast<unsigned long>(HorzStatusHoldMs()));
    // A rest smaller than one step goes straight to 0, which also keeps the byte from wrapping:
    // with step 6, 14 becomes 8 and 8 becomes 0.
    if (m_nFill != 0)
        m_nFill = m_nFill - m_nStep < m_nStep ? 0 : static_cast<BYTE>(m_nFill - m_nStep);
    if (m_nFill == 0)
        KillTimer(HORZSTATUS_TIMER);
}

void CHorzStatus::paintEvent(QPaintEvent*)
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

void CHorzStatus::PaintTo(CDC* target)
{
    const CRect C(0, 0, width(), height());
    COffscreenPaint paint(target, std::max(C.right, 1), std::max(C.bottom, 1));
    CDC& memory = *paint.DC();
    if ((m_nFlags & HORZSTATUS_TEXT) && m_nFill == 0 && !m_pTextFont) {
        m_pTextFont = CreateControlFont(FW_NORMAL);
    }
    memory.FillSolidRect(&C, m_clrBackground);
    const bool tall = C.Height() >= m_nArrowHeight;
    const bool arrow = tall && (m_nFlags & HORZSTATUS_TREND);
    m_bDrewArrow = arrow;
    CRect I = C;
    if (arrow)
        I.right -= 20;
    if (m_bFlatFrame) {
        CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        CPen* old = memory.SelectObject(&pen);
        memory.MoveTo(C.left, C.bottom);
        memory.LineTo(C.left, C.top);
        memory.LineTo(C.right, C.top);
        memory.SelectObject(old);
        I.DeflateRect(2, 2);
    } else {
        StatusOutline(&memory, I, RGB(190, 190, 190));
        I.DeflateRect(1, 1);
        StatusOutline(&memory, I, RGB(239, 239, 239));
        I.DeflateRect(1, 1);
        StatusOutline(&memory, I, RGB(255, 255, 255));
        I.DeflateRect(1, 1);
        const int right = arrow ? C.right - 21 : C.right - 1;
        memory.SetPixel(C.left, C.top, m_clrBackground);
        memory.SetPixel(C.left, C.bottom - 1, m_clrBackground);
        memory.SetPixel(right, C.top, m_clrBackground);
        memory.SetPixel(right, C.bottom - 1, m_clrBackground);
    }
    // The bar.
    const int W = I.Width();
    // The arrow takes another 15 pixels from the full length. In a window 206 wide with the three
    // outlines, 50 percent is 100 pixels of 200; with the arrow it is 82 of 165.
    const int usable = arrow ? W - 15 : W;
    const int F = static_cast<int>(m_nFill * static_cast<double>(usable) / 100);
    static const COLORREF warning[4] = {RGB(255, 235, 153), RGB(255, 222, 89), RGB(255, 209, 25), RGB(255, 205, 3)};
    static const COLORREF critical[4] = {RGB(255, 153, 153), RGB(255, 89, 89), RGB(255, 25, 25), RGB(255, 3, 3)};
    const COLORREF* shades = m_bands;
    // The colours warn of low values, so the critical level is tested first and should not lie
    // above the warning level. The target value decides, not the fill, so the colour holds through
    // the animation.
    if (m_nFlags & HORZSTATUS_LEVELS) {
        if (m_nValue <= m_nCriticalLevel)
            shades = critical;
        else if (m_nValue <= m_nWarningLevel)
            shades = warning;
    }
    m_clrDrawnCore = shades[3];
    m_nDrawnBlocks = 0;
    if (F > 0) {
        const int band = tall ? 2 : 1;
        // The shades run from the outer band to the core and back in mirror order: 20 rows in a
        // tall bar are 6 of bands, 8 of core and 6 of bands.
        auto drawBlock = [&](int left, int right) {
            int y = I.top;
            for (int b = 0; b < 3; ++b)
                for (int k = 0; k < band; ++k)
                    StatusRow(&memory, left, right, y++, shades[b]);
            const int coreEnd = I.bottom - (tall ? 6 : 3);
            while (y < coreEnd)
                StatusRow(&memory, left, right, y++, shades[3]);
            for (int b = 2; b >= 0; --b)
                for (int k = 0; k < band && y < I.bottom; ++k)
                    StatusRow(&memory, left, right, y++, shades[b]);
        };
        if (m_nFlags & HORZSTATUS_BLOCKS) {
            const int blockWidth = static_cast<int>(0.2 * W);
            // Rounding up makes good what was lost when F was cut to whole pixels: with W 203 and
            // a fill of 60, F is 121, and 605 / 203 = 2.98 gives 3 blocks.
            const int blocks = W > 0 ? std::min(5, static_cast<int>(std::ceil(static_cast<double>(5 * F) / W))) : 0;
            for (int n = 0; n < blocks; ++n) {
                const int left = I.left + n * blockWidth;
                drawBlock(left + 1, left + blockWidth - 1);
            }
            m_nDrawnBlocks = blocks;
        } else {
            drawBlock(I.left, I.left + std::max(1, F));
            m_nDrawnBlocks = 1;
        }
    }
    // Hidden while the bar grows, then left at the value reached while the fill shrinks.
    if ((m_nFlags & HORZSTATUS_MARKER) && !m_bGrowing) {
        const int x = ((m_nFlags & HORZSTATUS_BLOCKS) ? 1 : 0) + static_cast<int>(m_nMarker * static_cast<double>(usable) / 100);
        StatusOutline(&memory, CRect(x, I.top, x + 1, I.bottom), 0);
        StatusOutline(&memory, CRect(x + 1, I.top, x + 2, I.bottom), 0x808080);
    }
    if (arrow) {
        const int middle = C.top + C.Height() / 2;
        // Six rows, from 11 pixels wide down to 1; going down from the middle makes the arrow
        // point down for a fall.
        for (int k = 0; k < 6; ++k) {
            const int y = m_nTrend == 1 ? middle + k : middle - k;
            StatusRow(&memory, C.right - 11 + k, C.right - 11 + k + 11 - 2 * k, y, 0);
        }
    }
    m_bDrewText = false;
    if ((m_nFlags & HORZSTATUS_TEXT) && m_nFill == 0 && m_pTextFont && !m_strText.IsEmpty()) {
        CFont* oldFont = memory.SelectObject(m_pTextFont.get());
        const int textWidth = memory.GetTextExtent(m_strText).cx;
        const int pictureWidth = m_pPicture ? m_pPicture->Width() : 0;
        const int total = m_pPicture ? pictureWidth + textWidth + 2 : textWidth;
        // Picture, gap and text are centred as one: in a width of 200, a picture of 16 and a text
        // of 80 make 98, so the picture starts at 51 and the text at 69.
        const int left = I.Width() / 2 - total / 2;
        if (m_pPicture)
            DrawBitmapInRect(&memory, m_pPicture, CRect(left, I.top + 1, left + pictureWidth, I.bottom - 1), TRUE,
                             FALSE, FALSE, 0, nullptr, SRCCOPY);
        const COLORREF oldText = memory.SetTextColor(0);
        const int oldMode = memory.SetBkMode(TRANSPARENT);
        CRect text(left + (m_pPicture ? pictureWidth + 2 : 0), I.top, I.right, I.bottom);
        memory.DrawText(m_strText, &text, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
        memory.SetTextColor(oldText);
        memory.SetBkMode(oldMode);
        memory.SelectObject(oldFont);
        m_bDrewText = true;
    }
}
