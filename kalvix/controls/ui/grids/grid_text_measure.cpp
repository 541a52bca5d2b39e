#include "kalvix/controls/ui/grids/grid_text_measure.h"

#include "grid/grid.h"
#include "grid/drop_down_cells.h"
#include "platform/gridkit/gx_check_box.h"
#include "platform/gridkit/gx_combo_box.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QEvent>
#include <QImage>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {
constexpr WORD kComboTextControl = 50207;
// A drop-down cell's button and the pixel left of it.
constexpr int kDropButtonWidth = CGXComboBox::kButtonWidth + 1;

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

namespace grid_text_measure {

// Which cells of a column a measure takes.
struct SColumnMeasure {
    DWORD firstRow = 0;
    DWORD lastRow = 0;
    // Leaves out a cell joined with its neighbours across columns: its
    // text is not the column's alone.
    bool ownCellsOnly = false;
    // Counts what a cell draws beside its text: a marker after it, a check
    // box before its label.
    bool withPictures = false;
    // Measures each text's longest word (for a text that wraps).
    bool byWord = false;
};

int MeasureWords(CDC& dc, const CString& text)
{
    int widest = 0;
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(' ', start);
        if (end < 0)
            end = text.GetLength();
        widest = std::max(widest, MeasureText(dc, text.Mid(start, end - start)));
        start = end + 1;
    }
    return widest;
}

int WidestText(CGXGrid* grid, DWORD column, const SColumnMeasure& measure)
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
    const DWORD rows = std::min(static_cast<DWORD>(grid->GetRowCount()), measure.lastRow);
    for (DWORD row = measure.firstRow; row <= rows; ++row) {
        if (grid->IsRowHidden(row))
            continue;
        CGXRange covered;
        if (grid->GetCoveredCellsRowCol(row, column, covered) &&
            (covered.top != row || covered.left != column || (measure.ownCellsOnly && covered.right != column)))
            continue;
        const CGXStyle style = grid->LookupStyleRowCol(row, column);
        dc.SelectObject(style.GetFont().GetWeight() > 699 ? &boldFont : &normalFont);
        const WORD control = style.GetControl();
        if (measure.withPictures && (control == GX_IDS_CTRL_CHECKBOX || control == GX_IDS_CTRL_CHECKBOX3D)) {
            // The box, half a box of space, then its label.
            const CString label = style.GetIncludeChoiceList() ? style.GetChoiceList() : CString();
            if (!label.IsEmpty())
                widest = std::max(widest, CGXCheckBox::kBoxSize * 3 / 2 + MeasureText(dc, label));
        } else if (measure.withPictures && (control == GX_IDS_CTRL_DROPDOWN || control == kComboTextControl)) {
            // The face of the entry chosen: its text 4 pixels in, the drop
            // button at the cell's right; any entry may be chosen.
            if (style.GetIncludeChoiceList())
                for (const CString& line : ChoiceLines(style.GetChoiceList()))
                    widest = std::max(widest, 4 + MeasureText(dc, line) + kDropButtonWidth);
        } else if (measure.withPictures && control == GX_IDS_CTRL_BITMAPDROPDOWN) {
            // An entry's picture, 5 pixels, its name, the drop button.
            GX_BITMAP_INFO item;
            for (int i = 0; i < grid->GetNumberOfBitmapDropDownItems(); ++i)
                if (grid->GetDropDownBitmapInfo(i, item)) {
                    const int picture =
                        item.pBitmap != nullptr && !item.pBitmap->Image().isNull() ? item.pBitmap->Width() + 5 : 0;
                    widest = std::max(widest, picture + MeasureText(dc, item.text) + kDropButtonWidth);
                }
        } else if (control != kComboTextControl && control != GX_IDS_CTRL_CHECKBOX3D) {
            const CString text = grid->GetCellCStringValue(row, column);
            int width = measure.byWord ? MeasureWords(dc, text) : MeasureText(dc, text);
            // The marker stands at the cell's right, as high as the row
            // and 4 pixels in from its edge; a centred text keeps as much
            // room on its left.
            if (measure.withPictures && control == GX_IDS_CTRL_MARKER && width > 0) {
                const bool centred =
                    style.GetIncludeHorizontalAlignment() && style.GetHorizontalAlignment() == GX_CENTER;
                width += (centred ? 2 : 1) * (grid->CGXGridCore::GetRowHeight(row) + 4);
            }
            widest = std::max(widest, width);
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

}  // namespace grid_text_measure

int CalcGridColumnTextWidth(CGXGrid* grid, DWORD column)
{
    return grid_text_measure::WidestText(grid, column, {.firstRow = 0, .lastRow = ~DWORD{0}});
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

namespace grid_text_measure {

// Sets the column's width whenever the grid's visible area changes size.
class CColumnFiller : public QObject
{
public:
    CColumnFiller(CGXGrid* grid, DWORD column, int least)
        : QObject(grid->viewport()), m_grid(grid), m_column(column), m_least(least)
    {
        grid->viewport()->installEventFilter(this);
        Fill();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_grid && watched == m_grid->viewport())
            Fill();
        return false;
    }

public:
    DWORD Column() const { return m_column; }
    void SetLeast(int least)
    {
        m_least = least;
        Fill();
    }

private:
    void Fill()
    {
        if (!m_grid)
            return;
        // The row header column (hidden or not) takes its share first.
        int others = 0;
        for (DWORD c = 0; c <= m_grid->CGXGridCore::GetColCount(); ++c)
            if (c != m_column && !m_grid->IsColHidden(c))
                others += m_grid->CGXGridCore::GetColWidth(c);
        const int width = std::max(m_least, m_grid->viewport()->width() - others);
        if (m_grid->CGXGridCore::GetColWidth(m_column) != width)
            m_grid->SetColWidth(m_column, m_column, width);
    }

    QPointer<CGXGrid> m_grid;
    DWORD m_column;
    int m_least;
};

}  // namespace grid_text_measure

namespace grid_text_measure {
// The cell's text area leaves 2 pixels each side, a 3-D frame one more.
constexpr int kGridCellPadding = 10;

bool GrowColumnsTo(CGXGrid* grid, DWORD first, DWORD last, const SColumnMeasure& measure)
{
    if (!grid)
        return false;
    bool grown = false;
    const auto columns = static_cast<DWORD>(grid->GetColCount());
    for (DWORD column = first; column <= last && column <= columns; ++column) {
        // A column hidden or given no width stays so.
        if (grid->IsColHidden(column) || grid->CGXGridCore::GetColWidth(column) <= 0)
            continue;
        const int text = WidestText(grid, column, measure);
        if (text > 0 && grid->CGXGridCore::GetColWidth(column) < text + kGridCellPadding) {
            grid->SetColWidth(column, column, text + kGridCellPadding);
            grown = true;
        }
    }
    return grown;
}
}  // namespace grid_text_measure

void GrowGridColumnsToHeadings(CGXGrid* grid, DWORD first, DWORD last, DWORD headingRows)
{
    if (headingRows > 0)
        grid_text_measure::GrowColumnsTo(grid, first, last, {.firstRow = 0, .lastRow = headingRows - 1, .ownCellsOnly = true});
}

bool GrowGridColumnsToText(CGXGrid* grid, DWORD first, DWORD last)
{
    return grid_text_measure::GrowColumnsTo(grid, first, last,
                         {.firstRow = 0, .lastRow = ~DWORD{0}, .ownCellsOnly = true, .withPictures = true});
}

void KeepGridColumnFillingWidth(CGXGrid* grid, DWORD column, int least)
{
    if (!grid)
        return;
    // A grid filled again keeps one filler for the column.
    for (QObject* child : grid->viewport()->children())
        if (auto* filler = dynamic_cast<grid_text_measure::CColumnFiller*>(child); filler && filler->Column() == column) {
            filler->SetLeast(least);
            return;
        }
    new grid_text_measure::CColumnFiller(grid, column, least);
}

void WrapGridHeadings(CGXGrid* grid, DWORD first, DWORD last)
{
    if (!grid || first > last || first > static_cast<DWORD>(grid->GetColCount()))
        return;
    last = std::min(last, static_cast<DWORD>(grid->GetColCount()));
    grid->SetStyleRange(CGXRange(0, first, 0, last), CGXStyle().SetWrapText(TRUE));
    grid_text_measure::GrowColumnsTo(grid, first, last,
                                     {.firstRow = 0, .lastRow = 0, .ownCellsOnly = true, .byWord = true});
    grid->GrowRowHeightToFitText(0);
}
