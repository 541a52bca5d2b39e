#pragma once
// An on-screen grid printed as a report table.

class CFont;
class CGXGrid;
class CReportGrid;

// Fills the report table from the grid: its rows and columns with their
// headers, and extraRows rows after them for the caller. Bold cells stay
// bold; the header row and column take the title font; rows the screen
// hides, or shows 9 units high or less (a divider), are left out, a divider
// as a gap. Nothing happens unless every object is given.
void CopyGridToReportGrid(CReportGrid* report, const CGXGrid* grid, CFont* textFont, CFont* boldFont,
                          CFont* titleFont, int extraRows);
