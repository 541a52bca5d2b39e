/*
 * Buffers the painting of controls and makes their pens and font. COffscreenPaint draws into a new
 * bitmap for each paint, and the copy to the target happens when the object is destroyed, so its
 * scope is the paint. PaintCached instead keeps a bitmap in the caller's pointer between paints
 * and redraws it only on request.
 */
#include "kalvix/controls/ui/control_painting.h"

#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "platform/afx/gdi_types.h"

#include <algorithm>

COffscreenPaint::COffscreenPaint(CDC* target, int width, int height) : m_target(target)
{
    m_memory.CreateCompatibleDC(target);
    m_buffer.CreateCompatibleBitmap(target, std::max(width, 1), std::max(height, 1));
    m_old = m_memory.SelectObject(&m_buffer);
}

COffscreenPaint::~COffscreenPaint()
{
    m_memory.Flush();
    if (m_target)
        m_target->BitBlt(0, 0, m_buffer.Width(), m_buffer.Height(), &m_memory, 0, 0, SRCCOPY);
    // m_buffer is declared after m_memory and so is destroyed first; it has to be out of the DC by
    // then.
    m_memory.SelectObject(m_old);
}

void PaintCached(CDC* target, std::unique_ptr<CBitmap>& cache, int& needsRedraw, int width, int height,
                 const std::function<void(CDC* dc, int width, int height)>& draw)
{
    // The size is fixed here: a cache made at 100 x 50 is still drawn and copied at 100 x 50 when
    // a later call passes 200 x 80. Resetting the pointer gives a new size and forces a redraw.
    if (!cache) {
        cache = std::make_unique<CBitmap>();
        cache->CreateCompatibleBitmap(target, std::max(width, 1), std::max(height, 1));
        needsRedraw = 1;
    }
    CDC memory;
    memory.CreateCompatibleDC(target);
    CBitmap* old = memory.SelectObject(cache.get());
    if (needsRedraw) {
        draw(&memory, cache->Width(), cache->Height());
        needsRedraw = 0;
    }
    memory.Flush();
    target->BitBlt(0, 0, cache->Width(), cache->Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void DrawPenLines(CDC* dc, COLORREF colour, int width, std::initializer_list<POINT> points)
{
    CPen pen(PS_SOLID, width, colour);
    CPen* old = dc->SelectObject(&pen);
    bool first = true;
    for (const POINT& p : points) {
        if (first)
            dc->MoveTo(p.x, p.y);
        else
            dc->LineTo(p.x, p.y);
        first = false;
    }
    dc->SelectObject(old);
}

int ControlFontHeight()
{
    return CEnhancedButton::FontHeightFromText(CString(LoadStringText(IDS_ENHBUTTON_FONT_HEIGHT).c_str()));
}

// Each call creates a new font, which the caller owns.
std::unique_ptr<CFont> CreateControlFont(int weight, BYTE pitchAndFamily)
{
    auto font = std::make_unique<CFont>();
    font->CreateFont(ControlFontHeight(), 0, 0, 0, weight, 0, 0, 0, GetUICharSet(), OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitchAndFamily, LoadStringText(IDS_ENHBUTTON_FONT_FACE).c_str());
    return font;
}
