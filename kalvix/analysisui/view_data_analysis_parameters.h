// The settings of the analysis view's data page: whether the grids use the
// new theme, and the theme's two colours.
#pragma once

#include "platform/afx/object.h"

class CViewDataAnalysisParameters : public CObject
{
public:
    CViewDataAnalysisParameters() = default;

    void SetGridTheme(bool on, COLORREF shaded, COLORREF lines)
    {
        m_bGridTheme = on;
        m_shadedColour = shaded;
        m_lineColour = lines;
    }
    bool HasGridTheme() const { return m_bGridTheme; }
    COLORREF GetShadedColour() const { return m_shadedColour; }
    COLORREF GetLineColour() const { return m_lineColour; }

private:
    bool m_bGridTheme = false;
    COLORREF m_shadedColour = 15790320;
    COLORREF m_lineColour = 14867413;
};
