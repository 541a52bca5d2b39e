#include "kalvix/foundation/ui/dashed_line.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <cstdlib>

CDashedLine::CDashedLine(CDC* dc, COLORREF first, COLORREF second, int penWidth, const int pattern[4]) : m_dc(dc)
{
    m_pens[0] = std::make_unique<CPen>(PS_SOLID, penWidth, first);
    if (second != first)
        m_pens[1] = std::make_unique<CPen>(PS_SOLID, penWidth, second);
    for (int i = 0; i < 4; ++i) {
        m_pattern[i] = pattern && pattern[i] > 0 ? pattern[i] : 0;
        m_anyStep = m_anyStep || m_pattern[i] > 0;
    }
    if (m_dc)
        m_previousPen = m_dc->SelectObject(m_pens[0].get());
    ResetPath();
}

CDashedLine::~CDashedLine()
{
    // The pens must not stay selected once they are gone.
    if (m_dc && m_previousPen)
        m_dc->SelectObject(m_previousPen);
}

void CDashedLine::SelectPen(int pen)
{
    m_pen = pen;
    if (m_dc && m_pens[1])
        m_dc->SelectObject(m_pens[pen].get());
}

void CDashedLine::ResetPath()
{
    m_position = 0;
    for (int i = 0; i < 4; ++i)
        m_remaining[i] = m_pattern[i];
    m_pen = 0;
    if (m_dc)
        m_dc->SelectObject(m_pens[0].get());
}

void CDashedLine::MoveTo(int x, int y)
{
    ResetPath();
    m_x = x;
    m_y = y;
    if (m_dc)
        m_dc->MoveTo(x, y);
}

void CDashedLine::LineTo(int x, int y)
{
    if (!m_dc)
        return;
    if (m_pattern[0] == 0 && !m_pens[1]) {
        m_dc->LineTo(x, y);
        m_x = x;
        m_y = y;
        return;
    }
    DrawDashedSegment(x, y);
}

// Moves to the next pattern entry (after the fourth back to the first, with
// all four counts reloaded).
void CDashedLine::Advance()
{
    if (++m_position == 4) {
        m_position = 0;
        for (int i = 0; i < 4; ++i)
            m_remaining[i] = m_pattern[i];
    }
}

void CDashedLine::DrawDashedSegment(int x, int y)
{
    const int dx = x - m_x, dy = y - m_y;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    const bool majorY = adx < ady;
    const int major = majorY ? ady : adx;
    const int minor = majorY ? adx : ady;
    int error = major;
    int cx = m_x, cy = m_y;
    for (int step = 0; step < major; ++step) {
        error -= minor;
        if (error <= 0) {
            if (majorY)
                cx += sx;
            else
                cy += sy;
            error += major;
        }
        if (majorY)
            cy += sy;
        else
            cx += sx;
        // A pattern of zeros never ends its piece: the whole line is the first piece.
        if (!m_anyStep)
            continue;
        if (--m_remaining[m_position] > 0)
            continue;
        // The piece ends here; empty entries are passed over at once.
        do {
            Advance();
            if (m_pens[m_pen] || m_pen == 0)
                m_dc->LineTo(cx, cy);
            else
                m_dc->MoveTo(cx, cy);
            SelectPen(1 - m_pen);
        } while (m_remaining[m_position] == 0);
    }
    m_x = x;
    m_y = y;
    if (m_pens[m_pen])
        m_dc->LineTo(x, y);
    else
        m_dc->MoveTo(x, y);
}
