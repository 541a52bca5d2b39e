// What the self-painted controls share: one off-screen picture per paint,
// copied to the target in one step; polylines in a pen of their own; and the
// controls' font (face of text 33221, height of text 33227).
#pragma once

#include "platform/afx/types.h"
#include "platform/afx/geometry.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <functional>
#include <initializer_list>
#include <memory>

class CFont;

// Paints into a fresh (black) picture of the given size; the destructor
// copies it to the target's (0, 0).
class COffscreenPaint
{
public:
    COffscreenPaint(CDC* target, int width, int height);
    ~COffscreenPaint();
    COffscreenPaint(const COffscreenPaint&) = delete;
    COffscreenPaint& operator=(const COffscreenPaint&) = delete;

    CDC* DC() { return &m_memory; }
    CBitmap& Picture() { return m_buffer; }

private:
    CDC* m_target;
    CDC m_memory;
    CBitmap m_buffer;
    CBitmap* m_old = nullptr;
};

// A picture made once at the first paint with the size of that moment and
// kept: draw runs into it only while needsRedraw is set (which it clears);
// the picture is then copied to the target's (0, 0).
void PaintCached(CDC* target, std::unique_ptr<CBitmap>& cache, int& needsRedraw, int width, int height,
                 const std::function<void(CDC* dc, int width, int height)>& draw);

// Move-to and line-to through the points with a solid pen; the previous pen
// comes back afterwards.
void DrawPenLines(CDC* dc, COLORREF colour, int width, std::initializer_list<POINT> points);

// The height of text 33227: 8 to 20 stay, anything else is 12.
int ControlFontHeight();
// The controls' font at that height, in the user-interface character set.
std::unique_ptr<CFont> CreateControlFont(int weight, BYTE pitchAndFamily = 0);
