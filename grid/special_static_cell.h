// The special static cell: a read-only text in which each "<<n>>" marker is
// drawn as a small coloured box showing the n-th number of the cell's list.
#pragma once

#include "platform/gridkit/gx_control.h"

inline constexpr WORD GX_UA_SPECIAL_NUMBERS = 50291;

class CGXSpecialStaticCell : public CGXStatic
{
    GRID_DECLARE_CONTROL(CGXSpecialStaticCell)
    CGXSpecialStaticCell(CGXGridCore* grid, WORD id = 50220) : CGXStatic(grid, id) {}
    CGXSpecialStaticCell(const CGXSpecialStaticCell& other)
        : CGXStatic(other.m_pGrid, other.m_nId), m_nColorMode(other.m_nColorMode)
    {
    }
    CGXSpecialStaticCell& operator=(const CGXSpecialStaticCell& other)
    {
        m_pGrid = other.m_pGrid;
        m_nId = other.m_nId;
        m_nColorMode = other.m_nColorMode;
        return *this;
    }

    // 0: a box takes the colour of its marker's place; else of its number.
    void SetColorMode(int mode) { m_nColorMode = mode; }
    int GetColorMode() const { return m_nColorMode; }

    // The text pieces and number boxes of a cell's text, laid out from x = 3
    // (offsets from the cell's left edge).
    struct SLayout
    {
        std::vector<std::pair<int, CString>> segments;   // x offset, text
        std::vector<std::pair<int, CRect>> boxes;          // item number, box
    };
    SLayout Layout(CDC* dc, const CRect& rect, ROWCOL row, ROWCOL col, const CString& text) const;

    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;

private:
    int m_nColorMode = 0;
};
