// Instruction texts that name probes by number: "<<n>>" placeholders are
// replaced by given texts, the result is wrapped into a rectangle and every
// replaced text is drawn as a box in its colour.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <vector>

class CDC;

// Format flags: 1 centres the block horizontally, 2 aligns it right; the
// block is always centred vertically. A placeholder number outside the list
// keeps its digits in a white box; a missing colour draws white.
void DrawPlaceholderText(const CString& text, const std::vector<CString>& placeholderTexts,
                         const std::vector<COLORREF>& placeholderColours, CDC* dc, UINT format, const CRect& rect,
                         COLORREF background);
// One box at (x, y); the rectangle it advanced over goes back in position.
void DrawSegmentBox(CDC* dc, const CString& segment, CRect& position, COLORREF boxColour, COLORREF background);
// A word holding one segment between its '<' and '>': before, box, after.
void DrawWordWithSegment(CDC* dc, const CString& word, int& x, int y, int segmentStart, int segmentEnd,
                         COLORREF boxColour, COLORREF background);
