// Dashed lines (or lines of two alternating colours) over a device context,
// with a pattern of four step counts that carries on across joined segments,
// so that a polyline keeps its rhythm around its corners. Entries 1 and 3 are
// drawn with the first colour, entries 2 and 4 with the second, or are gaps
// when both colours are the same.
#pragma once

#include "platform/afx/types.h"

#include <memory>

class CDC;
class CPen;

class CDashedLine
{
public:
    CDashedLine(CDC* dc, COLORREF first, COLORREF second, int penWidth, const int pattern[4]);
    ~CDashedLine();
    CDashedLine(const CDashedLine&) = delete;
    CDashedLine& operator=(const CDashedLine&) = delete;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    int GetPatternPosition() const { return m_position; }

private:
    void ResetPath();
    void DrawDashedSegment(int x, int y);
    void SelectPen(int pen);
    void Advance();

    CDC* m_dc;
    std::unique_ptr<CPen> m_pens[2];
    CPen* m_previousPen = nullptr;
    int m_position = 0;
    int m_remaining[4] = {};
    int m_pattern[4] = {};
    bool m_anyStep = false;
    int m_x = 0;
    int m_y = 0;
    int m_pen = 0;
};
