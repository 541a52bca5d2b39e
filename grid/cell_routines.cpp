/*
 * Gives cells and grid operations stateless helpers for small texts, bit masks, cell drawing and
 * refused entries. Results come back as return values or through reference arguments. Comma lists
 * count their items from 1, while line lists and colour tables count from 0. For a number box,
 * centring uses the height that measuring sets, and drawing then takes the placed rectangle. An
 * edit control starts its check or store with BeginEditCheck or BeginEditStore; a refusal goes to
 * ReportRefusedEntry, which has NameRefusedCell put the cell's name before the message while the
 * user is leaving the cell.
 */
#include "grid/cell_routines.h"

#include "grid/grid.h"
#include "kalvix/foundation/string_table.h"
#include "platform/gridkit/gx_control.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <string>

// Reads the leading number and ignores what follows it, so "12abc" gives 12. Text that does not
// begin with a number gives 0, which a caller cannot tell from a real "0".
int TextToInt(const CString& text)
{
    return std::atoi(text);
}

CString IntToText(int value)
{
    CString text;
    text.Format("%d", value);
    return text;
}

namespace {
// Cuts at each comma without trimming, so empty items count: "a,,b" gives three items and "a,"
// gives two. An empty list gives no items, not one empty item.
std::vector<std::string> SplitList(const CString& list)
{
    std::vector<std::string> items;
    if (list.IsEmpty())
        return items;
    size_t start = 0;
    const std::string& s = list.str();
    for (;;) {
        const size_t comma = s.find(',', start);
        items.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return items;
}

// Cuts at "\n" and drops one "\r" before it, so both line-ending styles give the same entries. A
// final line break adds an empty last entry: "a\r\n" gives "a" and "". A "\r" elsewhere in a line
// stays.
std::vector<std::string> SplitLines(const CString& lines)
{
    std::vector<std::string> out;
    if (lines.IsEmpty())
        return out;
    size_t start = 0;
    const std::string& s = lines.str();
    while (start <= s.size()) {
        size_t end = s.find('\n', start);
        std::string line = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}
} // namespace

// Items are numbered from 1. On FALSE the caller's text is left untouched, so a default put there
// beforehand survives.
BOOL GetListItem(const CString& list, int item, CString& text)
{
    const auto items = SplitList(list);
    if (item < 1 || item > static_cast<int>(items.size()))
        return FALSE;
    text = CString(items[item - 1]);
    return TRUE;
}

// Replaces an existing item and never appends one; a number out of range returns 0 and leaves the
// list as it was. The text is not escaped, so a comma inside it counts as a separator the next
// time the list is split.
int SetListItem(CString& list, int item, const CString& text)
{
    auto items = SplitList(list);
    if (item < 1 || item > static_cast<int>(items.size()))
        return 0;
    items[item - 1] = text.str();
    std::string joined;
    // The comma goes before each item except the first, which keeps empty items in place: setting
    // item 2 of "a,,b" to "x" gives "a,x,b".
    for (size_t i = 0; i < items.size(); ++i)
        joined += (i ? "," : "") + items[i];
    list = CString(joined);
    return 1;
}

int CountListItems(const CString& list)
{
    return static_cast<int>(SplitList(list).size());
}

// A missing item and an item that is not a number both give 0; use GetListItem where the
// difference matters.
long long GetListItemInt64(const CString& list, int item)
{
    CString text;
    return GetListItem(list, item, text) ? std::atoll(text) : 0;
}

// Lines are numbered from 0, unlike the items of a comma list. A blank line and a line out of
// range both come back empty, so loops take their limit from CountTextLines.
CString GetTextLine(const CString& lines, int line)
{
    const auto all = SplitLines(lines);
    return line >= 0 && line < static_cast<int>(all.size()) ? CString(all[line]) : CString();
}

int CountTextLines(const CString& lines)
{
    return static_cast<int>(SplitLines(lines).size());
}

void SetTableColour(std::vector<COLORREF>& table, int index, COLORREF colour)
{
    if (index >= 0 && index < static_cast<int>(table.size()))
        table[static_cast<size_t>(index)] = colour;
}

void GetTableColour(const std::vector<COLORREF>& table, int index, COLORREF& colour)
{
    if (index >= 0 && index < static_cast<int>(table.size()))
        colour = table[static_cast<size_t>(index)];
}

// The comparison is exact, including case and spaces, and the first of several equal lines wins.
// The index fits GetTextLine; -1 means not found, which is also the answer for any line in an
// empty text.
int FindTextLine(const CString& lines, const CString& line)
{
    const auto all = SplitLines(lines);
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == line.str())
            return static_cast<int>(i);
    return -1;
}

// Walks back from the end while it meets digits: "Row12" gives "12" and returns 2. The digits stay
// text, so leading zeros survive ("A007" gives "007" and 3). Without trailing digits the result is
// empty and 0.
int SplitTrailingDigits(const CString& text, CString& digits)
{
    const std::string& s = text.str();
    size_t start = s.size();
    while (start > 0 && s[start - 1] >= '0' && s[start - 1] <= '9')
        --start;
    digits = CString(s.substr(start));
    return static_cast<int>(s.size() - start);
}

// The two halves form one 64-bit mask: bit 33 is bit 1 of high. They are tested separately because
// shifting a 32-bit value by 32 or more is undefined.
bool IsMaskBitSet(DWORD low, DWORD high, int bit)
{
    if (bit < 0 || bit > 63)
        return false;
    return bit < 32 ? (low >> bit) & 1 : (high >> (bit - 32)) & 1;
}

// State 1 sets the bit and 0 clears it; any other state, or a bit outside 0 to 63, returns the
// mask unchanged. The 1 is widened to 64 bits before the shift, since bits above 31 would not fit
// an int.
std::uint64_t SetMaskBit(std::uint64_t mask, int bit, int state)
{
    if (bit < 0 || bit > 63)
        return mask;
    if (state == 1)
        mask |= std::uint64_t(1) << bit;
    else if (state == 0)
        mask &= ~(std::uint64_t(1) << bit);
    return mask;
}

// Each channel is mirrored in 0 to 255, so RGB(255, 0, 10) becomes RGB(0, 255, 245) and a second
// call restores it. RGB leaves the high byte zero, so anything held there is lost.
void InvertColor(COLORREF& colour)
{
    colour = RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}

std::unique_ptr<CBitmap> CopyBitmap(const CBitmap* bitmap)
{
    BITMAP info{};
    // The order matters: the pointer is tested before it is used, and the sizes are read after
    // GetBitmap has filled them in.
    if (!bitmap || !bitmap->GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return nullptr;
    auto copy = std::make_unique<CBitmap>();
    if (!copy->CreateFromImage(bitmap->Image()))
        return nullptr;
    return copy;
}

// Qt gives a child's geometry relative to its parent. For a window without a parent it would be in
// screen coordinates, so that case returns an empty rectangle instead.
CRect CalcWindowRectInParent(const QWidget* window)
{
    if (!window || !window->parentWidget())
        return CRect();
    return kalvix::ui::ToCRect(window->geometry());
}

// --- number box -----------------------------------------------------------------------------

void MeasureCellNumberBox(CDC* dc, const CString& number, CRect& rect)
{
    // DT_CALCRECT changes the rectangle instead of drawing, so a copy is measured. The width of
    // "0" stands for every digit, which keeps the box the same width for all numbers of the same
    // length.
    CRect digit = rect;
    dc->DrawText(CString("0"), &digit, DT_CALCRECT | DT_NOCLIP | DT_BOTTOM | DT_CENTER);
    const int w = digit.Width();
    rect.bottom = rect.top + digit.Height();
    rect.right = rect.left + w;
    // The box is one digit wider than a number of several digits, and a little over two digits
    // wide for a single one. With a digit width of 7, "12" gets 7 + 14 = 21 and "5" gets 7 + 8 =
    // 15.
    if (number.GetLength() > 1)
        rect.right += number.GetLength() * w;
    else
        rect.right += 8 * w / 7;
}

// Sets only top and bottom; left and right stay as measured. The extra pixel at each end makes the
// box slightly lower than it was: a box 10 high in a cell from 0 to 20 gets b = 5 and runs from 6
// to 14.
void CenterCellNumberBox(const CRect& cell, CRect& box)
{
    const int b = (cell.Height() - box.Height()) / 2;
    box.top = cell.top + b + 1;
    box.bottom = cell.bottom - b - 1;
}

void DrawCellNumberBox(CDC* dc, const CGXStyle& style, int number, CRect& box, int extra, COLORREF background)
{
    // The caller's box itself grows, by half of extra at each end, so drawing twice with the same
    // rectangle enlarges it twice.
    box.top -= extra / 2;
    box.bottom += extra / 2;
    {
        // The inner block makes the brush and pen go away only after the old ones are selected
        // back; a GDI object must not be deleted while a device context still uses it.
        CBrush brush(background);
        CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
        CBrush* oldBrush = dc->SelectObject(&brush);
        CPen* oldPen = dc->SelectObject(&pen);
        dc->Rectangle(&box);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    // Painting the four corner pixels in the cell's interior colour makes the box look rounded.
    // Right and bottom lie just outside the rectangle, hence the -1.
    const COLORREF corner = style.GetIncludeInterior() ? style.GetInterior().GetColor() : RGB(192, 192, 192);
    dc->SetPixel(box.left, box.top, corner);
    dc->SetPixel(box.left, box.bottom - 1, corner);
    dc->SetPixel(box.right - 1, box.top, corner);
    dc->SetPixel(box.right - 1, box.bottom - 1, corner);
    const COLORREF oldColour = dc->SetTextColor(RGB(128, 128, 128));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect text = box;
    text.OffsetRect(1, 0);
    text.top -= 1;
    text.top += extra;
    CGXDrawingAndFormatting::DrawText(dc, IntToText(number), &text, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

UINT GetStyleAlignmentFormat(const CGXStyle& style, UINT unalignedVertical)
{
    UINT format = 0;
    if (style.GetIncludeHorizontalAlignment())
        format |= style.GetHorizontalAlignment() == GX_CENTER  ? DT_CENTER
                  : style.GetHorizontalAlignment() == GX_RIGHT ? DT_RIGHT
                                                               : 0;
    // unalignedVertical applies only when the style sets no vertical alignment. One that is set
    // but is neither centre nor bottom adds 0, which is DT_TOP.
    if (style.GetIncludeVerticalAlignment())
        format |= style.GetVerticalAlignment() == GX_VCENTER  ? DT_VCENTER
                  : style.GetVerticalAlignment() == GX_BOTTOM ? DT_BOTTOM
                                                              : 0;
    else
        format |= unalignedVertical;
    return format;
}

// Returns the widest line's width and that line's height times the number of lines: three lines
// whose widest is 50 by 12 give 50 by 36. Only the width of rect matters, not its height.
CSize MeasureWrappedText(CDC* dc, const CString& text, const CRect& rect, UINT)
{
    // A one-line text that fits needs no breaking: one measurement.
    if (text.Find('\n') < 0 && text.Find('\r') < 0) {
        const CSize whole = CGXDrawingAndFormatting::GetTextSize(dc, text);
        if (whole.cx <= rect.Width())
            return whole;
    }
    auto lines = CGXDrawingAndFormatting::BreakLines(dc, text, rect.Width());
    // At most 32 lines are measured, which bounds the height returned for very long texts.
    if (lines.size() > 32)
        lines.resize(32);
    if (lines.size() <= 1)
        return dc->GetTextExtent(text);
    CSize widest(0, 0);
    for (const CString& line : lines) {
        const CSize size = dc->GetTextExtent(line);
        if (size.cx > widest.cx)
            widest = size;
    }
    return CSize(widest.cx, widest.cy * static_cast<int>(lines.size()));
}

// The arrow's size follows the height of rect: at height 30 the head is 10 long and reaches 10
// above and below the middle. The shaft and the head's outline use the pen already selected in dc.
void DrawRightArrow(CDC* dc, const CRect& rect)
{
    const int a = rect.bottom - rect.top;
    const int m = rect.top + a / 2;
    const POINT points[3] = {{rect.right, m}, {rect.right - a / 3, m - a / 3}, {rect.right - a / 3, m + a / 3}};
    CGdiObject* oldBrush = dc->SelectStockObject(BLACK_BRUSH);
    dc->Polygon(points, 3);
    dc->SelectObject(oldBrush);
    dc->MoveTo(rect.left, m);
    dc->LineTo(rect.right, m);
}

// --- messages -------------------------------------------------------------------------------

CString FillMessagePlaceholders(const CString& pattern, const std::vector<CString>& inserts)
{
    // One pass over the pattern writes to a separate text, which is why inserts are never scanned
    // again. Only one digit is read, so "%12" is insert 1 followed by "2". A number without an
    // insert stays as written: "%3" with two inserts remains "%3".
    const std::string& s = pattern.str();
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '9') {
            const size_t index = static_cast<size_t>(s[i + 1] - '1');
            if (index < inserts.size()) {
                out += inserts[index].str();
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return CString(out);
}

CString FillRangeMessage(const CString& pattern, const CString& minimum, const CString& maximum)
{
    const CString templ = pattern.Left(99);
    const CString lo = minimum.Left(59), hi = maximum.Left(59);
    std::string out;
    if (templ.Find("%1") >= 0 || templ.Find("%2") >= 0) {
        // Numbered placeholders are replaced as text, in whichever order the
        // template has them; every other "%" stays as it is.
        out = FillMessagePlaceholders(templ, {lo, hi}).str();
    } else {
        // Unnumbered ("%s", "%d"): the first and the last "%" take the
        // bounds, the maximum first.
        const std::string& t = templ.str();
        // Each unnumbered placeholder is taken to be two characters long. For "max %d, min %d"
        // with bounds 1 and 9, first is 4 and last is 12, giving "max 9, min 1". A single "%"
        // takes the maximum alone, and a template without one gives an empty message.
        const size_t first = t.find('%'), last = t.rfind('%');
        if (first == std::string::npos)
            return CString();
        out = t.substr(0, first) + hi.str();
        if (last != first && last >= first + 2) {
            out += t.substr(first + 2, last - first - 2) + lo.str();
            if (last + 2 <= t.size())
                out += t.substr(last + 2);
        } else if (first + 2 <= t.size()) {
            out += t.substr(first + 2);
        }
    }
    if (out.size() > 238)
        out.resize(238);
    return CString(out);
}

CString LoadGridString(UINT id)
{
    return CString(LoadStringText(id));
}

CString NameRefusedCell(const CGXGrid& grid, const CString& message)
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    // Row 0 and column 0 hold headings, so a current cell there has no name of its own. With the
    // heading row hidden, the user could not match the name to anything on screen.
    if (message.IsEmpty() || !grid.GetCurrentCell(row, col) || row == 0 || col == 0 || grid.IsRowHidden(0))
        return message;
    // A heading over several columns names each of them.
    CGXRange covered;
    const ROWCOL headingCol = grid.GetCoveredCellsRowCol(0, col, covered) ? covered.left : col;
    std::string heading = grid.GetValueRowCol(0, headingCol).str();
    // Headings may be broken over lines; spaces keep the cell's name on one line of the message.
    for (char& c : heading)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    CString name(heading.c_str());
    name.Trim();
    if (name.IsEmpty())
        return message;
    // A loaded text without any "%" would swallow the message itself, so the built-in pattern
    // replaces it. Heading "Width", row 4 and "Too large" then give "Width, row 4: Too large".
    CString pattern = LoadGridString(IDS_GX_REFUSED_CELL);
    if (pattern.Find('%') < 0)
        pattern = "%1, row %2: %3";
    return FillMessagePlaceholders(pattern, {name, CString(std::to_string(row).c_str()), message});
}

void ReportRefusedEntry(CGXGrid* grid, const CString& message)
{
    if (!grid)
        return;
    if (grid->IsValidatingOnLeave()) {
        grid->DisplayUserMessage(NameRefusedCell(*grid, message));
        grid->SetMessageShown(TRUE);
    } else {
        MessageBeep(MB_ICONWARNING);
        grid->TransferCurrentCell(FALSE, GX_UPDATENOW, TRUE);
    }
}

// Callers return a result of 0 or 1 as their own answer and carry on with their check at -1. Only
// at -1 are text and style filled in.
int BeginEditCheck(CGXControl& control, CGXGrid* grid, CString& text, CGXStyle& style)
{
    if (!grid)
        return 0;
    if (!grid->GetValidate())
        return 1;
    control.GetCurrentText(text);
    style = grid->LookupStyleRowCol(control.m_nRow, control.m_nCol);
    return -1;
}

bool BeginEditStore(CGXControl& control, CGXGrid* grid, CString& text, CGXStyle& style)
{
    if (!grid || !grid->GetInternational())
        return false;
    // The text must be read before SetActive(FALSE): once the edit is inactive, GetCurrentText
    // gives the stored value and the typed text would be lost.
    control.GetCurrentText(text);
    control.SetActive(FALSE);
    control.SetModify(FALSE);
    style = grid->LookupStyleRowCol(control.m_nRow, control.m_nCol);
    return true;
}
