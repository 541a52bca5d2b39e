/*
 * Splits a cell's text at its number markers and draws the pieces and boxes in one row. Layout
 * measures with the font the dc holds, so Draw selects the style's font before calling it. The
 * numbers and box colours come from the owning grid, and without a CGXGrid nothing is drawn, not
 * even the background.
 */
#include "grid/special_static_cell.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>

GRID_IMPLEMENT_CONTROL(CGXSpecialStaticCell, CGXStatic)

CGXSpecialStaticCell::SLayout CGXSpecialStaticCell::Layout(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col,
                                                           const CString& text) const
{
    SLayout layout;
    auto* grid = dynamic_cast<CGXGrid*>(m_pGrid);
    const std::string& s = text.str();
    int x = 3;
    size_t p = 0;
    // For "Zone <<1>>" the first pass stores "Zone " at x = 3 and a box for item 1 right after it,
    // then moves p to 10, the end of the text. The last segment is added even when empty, so there
    // is at least one.
    for (;;) {
        const size_t open = s.find("<<", p), close = s.find(">>", p);
        if (open == std::string::npos || close == std::string::npos)
            break;
        if (open > p) {
            const CString segment(s.substr(p, open - p));
            layout.segments.emplace_back(x, segment);
            CRect measured(0, 0, 0, 0);
            dc->DrawText(segment, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            x += measured.Width();
        }
        const int item = TextToInt(CString(open + 2 <= close ? s.substr(open + 2, close - open - 2) : std::string()));
        CRect box(0, 0, 0, 0);
        MeasureCellNumberBox(dc, grid ? grid->GetSpecialStaticNumberString(row, col, item) : CString(), box);
        CenterCellNumberBox(rect, box);
        box.OffsetRect(x, 0);
        layout.boxes.emplace_back(item, box);
        x += box.Width();
        p = close + 2;
    }
    layout.segments.emplace_back(x, CString(p < s.size() ? s.substr(p) : std::string()));
    return layout;
}

void CGXSpecialStaticCell::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style, const CGXStyle*)
{
    auto* grid = dynamic_cast<CGXGrid*>(m_pGrid);
    if (!grid)
        return;
    DrawBackground(dc, rect, style);
    const CString text = style.GetValue();
    rect.top += 1;
    CGdiObject* oldFont = dc->GetCurrentFont();
    CGXDrawingAndFormatting::SelectStyleFont(dc, style);
    const SLayout layout = Layout(dc, rect, row, col, text);
    const COLORREF oldColour = dc->SetTextColor(style.GetIncludeTextColor() ? style.GetTextColor() : RGB(0, 0, 0));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (const auto& [x, segment] : layout.segments) {
        const int left = rect.left + x;
        CRect r(left, rect.top, std::min<int>(left + rect.Width(), rect.right), rect.bottom);
        if (r.left < r.right)
            CGXDrawingAndFormatting::DrawText(dc, segment, &r, DT_VCENTER | DT_SINGLELINE);
    }
    dc->SetBkMode(oldMode);
    TEXTMETRIC metrics;
    dc->GetTextMetrics(&metrics);
    for (auto [item, box] : layout.boxes) {
        // Layout took the vertical place from the same rect, so only the left edge is added.
        box.OffsetRect(rect.left, 0);
        const int number = grid->GetSpecialStaticNumber(row, col, item);
        COLORREF colour = RGB(255, 255, 255);
        // For a marker <<2>> that shows the number 5, mode 0 asks for colour index 1 and the other
        // modes for index 4.
        grid->GetSpecialStaticNumberBkColor(m_nColorMode ? number - 1 : item - 1, colour);
        // A box that would cross the right edge is left out whole, as a cut number could be
        // misread.
        if (box.right > rect.right)
            continue;
        DrawCellNumberBox(dc, style, number, box, metrics.tmExternalLeading, colour);
    }
    dc->SetTextColor(oldColour);
    if (oldFont)
        dc->SelectObject(oldFont);
}
