#include "kalvix/controls/ui/grid_text_measure.h"

#include "grid/grid.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>

#include <algorithm>
#include <vector>

namespace {
constexpr WORD kComboTextControl = 50207;

int MeasureText(CDC& dc, const CString& text)
{
    if (text.IsEmpty())
        return 0;
    CRect rect(0, 0, 2000, 2000);
    dc.DrawText(text, &rect, DT_CALCRECT | DT_WORDBREAK);
    return rect.Width();
}

// The choice list's lines (a carriage return before a line feed dropped).
std::vector<CString> ChoiceLines(const CString& list)
{
    std::vector<CString> lines;
    int start = 0;
    while (start < list.GetLength()) {
        int end = list.Find('\n', start);
        if (end < 0)
            end = list.GetLength();
        CString line = list.Mid(start, end - start);
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line.Truncate(line.GetLength() - 1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}
} // namespace

int CalcGridColumnTextWidth(CGXGrid* grid, DWORD column)
{
    if (!grid)
        return 0;
    CGXFont gridFont;
    grid->GetFont(gridFont);
    LOGFONT normal = gridFont.GetLogFont();
    LOGFONT bold = normal;
    bold.lfWeight = 700;
    CFont normalFont, boldFont;
    if (!normalFont.CreateFontIndirect(&normal) || !boldFont.CreateFontIndirect(&bold))
        return 0;
    QImage surface(1, 1, QImage::Format_RGB32);
    CDC dc(&surface);
    CFont* old = dc.SelectObject(&normalFont);
    int widest = 0;
    const DWORD rows = static_cast<DWORD>(grid->GetRowCount());
    for (DWORD row = 0; row <= rows; ++row) {
        if (grid->IsRowHidden(row))
            continue;
        CGXRange covered;
        if (grid->GetCoveredCellsRowCol(row, column, covered) && (covered.top != row || covered.left != column))
            continue;
        const CGXStyle style = grid->LookupStyleRowCol(row, column);
        dc.SelectObject(style.GetFont().GetWeight() > 699 ? &boldFont : &normalFont);
        const WORD control = style.GetControl();
        if (control != kComboTextControl && control != GX_IDS_CTRL_CHECKBOX3D) {
            widest = std::max(widest, MeasureText(dc, grid->GetCellCStringValue(row, column)));
        } else if (style.GetIncludeChoiceList()) {
            // Every row is measured: rows below a list cell may hold longer
            // texts of their own.
            for (const CString& line : ChoiceLines(style.GetChoiceList()))
                widest = std::max(widest, MeasureText(dc, line));
        }
    }
    dc.SelectObject(old);
    return widest;
}

int CalcGridCellTextWidth(CGXGrid* grid, DWORD row, DWORD column, BOOL bold)
{
    if (!grid)
        return 0;
    const CString text = grid->GetCellCStringValue(row, column);
    if (text.IsEmpty())
        return 0;
    CGXFont gridFont;
    grid->GetFont(gridFont);
    LOGFONT lf = gridFont.GetLogFont();
    lf.lfWeight = bold ? 700 : 400;
    CFont font;
    if (!font.CreateFontIndirect(&lf))
        return 0;
    QImage surface(1, 1, QImage::Format_RGB32);
    CDC dc(&surface);
    CFont* old = dc.SelectObject(&font);
    const int width = MeasureText(dc, text);
    dc.SelectObject(old);
    return width;
}

int TimeFormatToGridTimeType(int format)
{
    return format >= 1 && format <= 5 ? format : 0;
}
