// Routines the library's cell types and grid operations share: the small
// texts cell parameters are kept in, the grey number box, message
// templates and the report of a refused entry.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBitmap;
class CDC;
class CGXControl;
class CGXStyle;
class CGXGrid;
class QWidget;

int TextToInt(const CString& text);
CString IntToText(int value);
BOOL GetListItem(const CString& list, int item, CString& text);
int SetListItem(CString& list, int item, const CString& text);
int CountListItems(const CString& list);
long long GetListItemInt64(const CString& list, int item);
CString GetTextLine(const CString& lines, int line);
int FindTextLine(const CString& lines, const CString& line);
// The number of entries of a line list (0 for an empty text).
int CountTextLines(const CString& lines);
// A grid's colour table: setting replaces an existing entry only; getting
// writes the entry to colour when it exists and leaves it otherwise.
void SetTableColour(std::vector<COLORREF>& table, int index, COLORREF colour);
void GetTableColour(const std::vector<COLORREF>& table, int index, COLORREF& colour);
int SplitTrailingDigits(const CString& text, CString& digits);
bool IsMaskBitSet(DWORD low, DWORD high, int bit);
std::uint64_t SetMaskBit(std::uint64_t mask, int bit, int state);
void InvertColor(COLORREF& colour);
CRect CalcWindowRectInParent(const QWidget* window);
// A new bitmap of the same size and depth holding the same pixels; null
// when there is no bitmap or it holds no picture.
std::unique_ptr<CBitmap> CopyBitmap(const CBitmap* bitmap);

// The grey box a probe number is shown in.
void MeasureCellNumberBox(CDC* dc, const CString& number, CRect& rect);
void CenterCellNumberBox(const CRect& cell, CRect& box);
void DrawCellNumberBox(CDC* dc, const CGXStyle& style, int number, CRect& box, int extra, COLORREF background);
// DrawText alignment bits of a style: centre or right when the style has a
// horizontal alignment, vertical centre or bottom when it has a vertical
// one, else unaligned vertically.
UINT GetStyleAlignmentFormat(const CGXStyle& style, UINT unalignedVertical);
CSize MeasureWrappedText(CDC* dc, const CString& text, const CRect& rect, UINT format);
void DrawRightArrow(CDC* dc, const CRect& rect);

// A message template with numbered placeholders "%1", "%2", ... filled as
// text: every other "%" of the template stays as it is, and a "%" in an
// inserted text is never read as a placeholder.
CString FillMessagePlaceholders(const CString& pattern, const std::vector<CString>& inserts);
// The text of string 50310 ("%1, row %2: %3"): a refused entry's message
// after the cell's column heading and row.
inline constexpr UINT IDS_GX_REFUSED_CELL = 50310;
// The message of an entry refused in the grid's current cell, the cell named
// by its column's heading (over several columns, the one heading) and its
// row; as it is in a grid whose column has no heading.
CString NameRefusedCell(const CGXGrid& grid, const CString& message);
// The out-of-range message: "%1" takes the minimum and "%2" the maximum,
// as text, in whichever order the template has them (a template with
// unnumbered placeholders gets the maximum first). The template is cut to
// 99 characters, each bound to 59, the result to 238.
CString FillRangeMessage(const CString& pattern, const CString& minimum, const CString& maximum);
// The text of a string id from the program's language pack.
CString LoadGridString(UINT id);

// A refused entry: while the user leaves the cell, the message is shown and
// the move abandoned; otherwise a beep and the stored value comes back.
void ReportRefusedEntry(CGXGrid* grid, const CString& message);

// The start of an edit cell's check of the typed text: 0 without a grid, 1
// when the grid accepts any text; otherwise -1 with the text to check (the
// edit's while it is active, else the stored value) and the cell's style.
int BeginEditCheck(CGXControl& control, CGXGrid* grid, CString& text, CGXStyle& style);
// The start of storing an edit: false without a grid; otherwise the edited
// text and the cell's style, with the control no longer editing.
bool BeginEditStore(CGXControl& control, CGXGrid* grid, CString& text, CGXStyle& style);
