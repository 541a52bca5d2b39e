#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"

#include "grid/grid.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/foundation/ui/ui_font.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/kit_text.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace {

int MeasureGridText(CDC& dc, const CString& text)
{
    CRect rect(0, 0, 2000, 2000);
    dc.DrawText(text, &rect, DT_CALCRECT | DT_WORDBREAK);
    return rect.Width();
}

// The widest text of the column's rows first..last in the font, starting from
// the width given.
int WidestInColumn(CGXGrid* grid, const LOGFONT& logFont, int col, int firstRow, int lastRow, int widest,
                   const CString* sample)
{
    CFont font;
    if (!font.CreateFontIndirect(&logFont))
        return -1;
    QImage surface(1, 1, QImage::Format_RGB32);
    CDC dc(&surface);
    CFont* old = dc.SelectObject(&font);
    if (sample != nullptr)
        widest = std::max(widest, MeasureGridText(dc, *sample));
    for (int row = std::max(firstRow, 0); row <= lastRow; ++row) {
        const auto r = static_cast<ROWCOL>(row);
        const auto c = static_cast<ROWCOL>(col);
        if (grid->IsRowHidden(r))
            continue;
        // A cell covering rows of this column alone (a heading over two
        // heading rows) is the column's; one joined across columns, or a
        // cell under another's cover, is not.
        CGXRange covered;
        if (grid->GetCoveredCellsRowCol(r, c, covered) &&
            (covered.left != covered.right || covered.top != r || covered.left != c))
            continue;
        const CString text = grid->GetCellCStringValue(r, c);
        if (!text.IsEmpty())
            widest = std::max(widest, MeasureGridText(dc, text));
    }
    dc.SelectObject(old);
    return widest;
}

} // namespace

// The face is the one the language switch keeps for every grid of the
// program (SetGridFontOverride), so the result grids follow it too.
CString GetGridFontFaceName()
{
    const CString face = GetGridFaceNameOverride();
    return face.IsEmpty() ? kalvix::ui::LoadKitString(IDS_GRID_FONT_FACE) : face;
}

void ApplyGridFont(CGXGrid* grid, int height)
{
    if (grid == nullptr)
        return;
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = 400;
    font.lfCharSet = GetUICharSet();
    const CString face = GetGridFontFaceName();
    std::strncpy(font.lfFaceName, face.GetString(), sizeof(font.lfFaceName) - 1);
    grid->SetGridFont(font);
}

void ApplyPageGridFont(CGXGrid* grid, const CAnalysisView* view)
{
    if (grid == nullptr || view == nullptr || view->GetViewOptions() == nullptr)
        return;
    const CAnalysisViewOptions* options = view->GetViewOptions();
    if (options->m_bGridFont)
        ApplyGridFont(grid, options->m_nGridFontHeight);
}

void AutoSizeColumn(CGXGrid* grid, int col)
{
    if (grid == nullptr)
        return;
    CGXFont standard;
    grid->GetFont(standard);
    const int widest = WidestInColumn(grid, standard.GetLogFont(), col, 0, grid->GetRowCount(), 0, nullptr);
    if (widest >= 0)
        grid->SetColWidth(col, widest + 15);
}

void AutoSizeColumnRange(CGXGrid* grid, int col, int firstRow, int lastRow, const CString& sampleText, bool bold,
                         int extraWidth)
{
    if (grid == nullptr)
        return;
    CGXFont standard;
    grid->GetFont(standard);
    LOGFONT logFont = standard.GetLogFont();
    logFont.lfWeight = bold ? 700 : 400;
    const int widest = WidestInColumn(grid, logFont, col, firstRow, lastRow, 0, &sampleText);
    if (widest >= 0)
        grid->SetColWidth(col, widest + extraWidth);
}
