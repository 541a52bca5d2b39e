// Range cells: a vertical range bar over the rows a covered cell spans
// (markers beside the minimum and maximum rows, a spine and value labels),
// and a horizontal range bar across the columns it spans (markers or arrow
// heads at the centres of two columns and a label on the nearest grid line).
#pragma once

#include "platform/gridkit/gx_control.h"

#include <vector>

inline constexpr WORD GX_UA_RANGE_MIN_ROWS = 50267, GX_UA_RANGE_MIN_VALUE = 50268, GX_UA_RANGE_MAX_ROWS = 50269,
                      GX_UA_RANGE_MAX_VALUE = 50270, GX_UA_RANGE_DECIMALS = 50271;
inline constexpr WORD GX_UA_HRANGE_FIRST = 50284, GX_UA_HRANGE_SECOND = 50285, GX_UA_HRANGE_ENDS = 50290;
// Range mode bits.
inline constexpr WORD GX_RANGE_OPEN_MINIMUM = 1, GX_RANGE_NO_LABELS = 2, GX_RANGE_ROW_LISTS = 4;

class CGXRangeCell : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXRangeCell)
    CGXRangeCell(CGXGridCore* grid, WORD id = 50210) : CGXStatic(grid, id) {}
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;

    // The marker tops of the listed rows, in drawing order; FALSE when the
    // cell draws no bar (too few rows, a row outside the covered block, ...).
    BOOL GetMarkerPositions(const CRect& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                            std::vector<int>& minimumYs, std::vector<int>& maximumYs, int& pitch) const;

private:
    static std::vector<ROWCOL> SetupRowArray(const CString& text, bool list);
    static void OffsetRows(std::vector<ROWCOL>& rows, ROWCOL offset);
};

class CGXHorzRangeCell : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXHorzRangeCell)
    CGXHorzRangeCell(CGXGridCore* grid, WORD id = 50214) : CGXStatic(grid, id) {}
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
};
