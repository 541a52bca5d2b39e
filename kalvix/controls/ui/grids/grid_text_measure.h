// Measuring the texts of a grid in its font, so that a caller can size a
// column to its widest content, and the time type of a time display format.
#pragma once

#include "platform/afx/types.h"

class CGXGrid;

// The widest text of a column over rows 0 to the row count, in pixels; 0
// without a grid.
int CalcGridColumnTextWidth(CGXGrid* grid, DWORD column);
// One cell's text in the grid's font, bold when asked; 0 for an empty text.
int CalcGridCellTextWidth(CGXGrid* grid, DWORD row, DWORD column, BOOL bold);
// Widens columns first..last whose heading (rows 0 to headingRows - 1)
// would be cut in the grid's font: widths from the language pack were
// measured for another font. A heading joined across columns is left to
// them. Never narrows a column; a column hidden or of no width stays so.
void GrowGridColumnsToHeadings(CGXGrid* grid, DWORD first, DWORD last, DWORD headingRows = 1);
// The same over every shown row, a marker beside its text, a check box
// before its label and a drop-down's picture and button counted (its
// widest entry, any of which may be chosen); true when a column grew.
bool GrowGridColumnsToText(CGXGrid* grid, DWORD first, DWORD last);
// Lets the headings (row 0) of columns first..last wrap, widens a column
// whose longest heading word would still be cut, and grows the heading row
// to its lines.
void WrapGridHeadings(CGXGrid* grid, DWORD first, DWORD last);
// Keeps the column as wide as the grid's visible area, never narrower than
// least: a one-column list then fills its grid however the page lays it out.
void KeepGridColumnFillingWidth(CGXGrid* grid, DWORD column, int least);
// The program's time display format as the time type of the grid's time
// cells: 1 to 5 stay, everything else is 0.
int TimeFormatToGridTimeType(int format);
