// The grid font of the language and the sizing of columns to their texts,
// shared by the result grids, the alarm and limit grids and the settings
// pages.
#pragma once

#include "platform/afx/afxstring.h"

class CGXGrid;
class CAnalysisView;

inline constexpr unsigned IDS_GRID_FONT_FACE = 33939;

// The lines of a multi-line text come from GetTextLine (grid/cell_routines.h).
// The face name of the grid font; empty: the language's (string 33939).
CString GetGridFontFaceName();
// Gives the grid the grid font of the language in the height (logical units).
void ApplyGridFont(CGXGrid* grid, int height);
// A grid on a settings page of the analysis view: the view's grid font in
// its height when the view has its own-grid-font switch on; nothing else.
void ApplyPageGridFont(CGXGrid* grid, const CAnalysisView* view);
// The column as wide as its widest text + 15 pixels (hidden rows, covered
// cells and empty texts skipped).
void AutoSizeColumn(CGXGrid* grid, int col);
// The column as wide as the widest of the sample text and the texts of the
// rows, in the grid font bold or not, + extraWidth.
void AutoSizeColumnRange(CGXGrid* grid, int col, int firstRow, int lastRow, const CString& sampleText, bool bold,
                         int extraWidth);
