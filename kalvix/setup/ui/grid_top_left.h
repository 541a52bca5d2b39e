// Where a grid is scrolled to, as the wizards and the analysis view keep it
// across a rebuild of the grid.
#pragma once

class CGXGridCore;

// The grid's top row and left column: the first scrolling row and column
// (below and right of the frozen ones).
void GetGridTopLeft(const CGXGridCore* grid, int& topRow, int& leftColumn);
