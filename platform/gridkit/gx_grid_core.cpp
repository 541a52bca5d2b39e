/*
 * Holds a grid's cell styles, sizes, current cell and selection, and turns mouse, key and paint
 * calls into work for the cell controls. A cell has no object of its own: ComposeStyleRowCol
 * merges its stored style with what it inherits, and the result names the shared control that
 * draws and edits it. Row and column 0 are the headers, so the per-line vectors hold one entry
 * more than the count, and the Store functions change vectors, covered blocks and count together.
 * Hit testing and painting walk the frozen lines first and then the scrolled ones. SetCurrentCell
 * first calls LeaveCurrentCell, which can refuse and so keep an edit open. Redraw and RedrawRowCol
 * hold their output back while updates are locked.
 */
#include "platform/gridkit/gx_grid_core.h"
#include "platform/gridkit/gx_clipboard.h"
#include "platform/gridkit/gx_control.h"

#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include <algorithm>

namespace {
enum { kRouteMove, kRouteLDown, kRouteLUp, kRouteRDown, kRouteRUp, kRouteLDouble };
// Pixels on each side of a header boundary that count as the boundary in HitTest. With a boundary
// at x = 180, the pixels 177 to 179 of the left column and 180 to 182 of the right one hit it.
constexpr int kSizingZone = 3;

// Inserts default-constructed entries, zero for numbers, and appends when the position lies past
// the end. A caller whose "not set" value is not zero has to fill the new entries itself, as the
// inserts do for heights and widths.
template <class T>
void InsertAt(std::vector<T>& v, ROWCOL at, ROWCOL count)
{
    if (at > v.size())
        at = static_cast<ROWCOL>(v.size());
    v.insert(v.begin() + at, count, T());
}
// Erases from..to with both ends included, cut to what the vector holds.
template <class T>
void EraseRange(std::vector<T>& v, ROWCOL from, ROWCOL to)
{
    // This return also covers the empty vector, for which size() - 1 below would wrap round to a
    // huge number.
    if (from >= v.size())
        return;
    to = std::min<ROWCOL>(to, static_cast<ROWCOL>(v.size()) - 1);
    v.erase(v.begin() + from, v.begin() + to + 1);
}
} // namespace

CGXGridCore::CGXGridCore() : m_pStylesMap(std::make_unique<CGXStylesMap>())
{
    m_cells.resize(1);
    m_rowStyles.resize(1);
    m_colStyles.resize(1);
    // -1 stands for "no size of its own" and takes the default; 0 is a real size and makes the
    // line disappear.
    m_rowHeights.assign(1, -1);
    m_colWidths.assign(1, -1);
    m_rowHidden.assign(1, 0);
    m_colHidden.assign(1, 0);
}

CGXGridCore::~CGXGridCore() = default;

void CGXGridCore::OnGridInitialUpdate()
{
    // Later calls return here: registering again would replace the controls, and with them any
    // edit in progress.
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    GXGetControlFactory()->RegisterAllControls(this);
}

// --- controls ---------------------------------------------------------------------

void CGXGridCore::RegisterControl(WORD id, CGXControl* control)
{
    // The map entry takes ownership of the control, so the caller must not delete it, and a
    // control registered earlier under the id is released. A null control leaves an empty entry,
    // which GetRegisteredControl reports like an unknown id.
    if (control)
        control->SetGrid(this);
    m_controls[id].reset(control);
}

CGXControl* CGXGridCore::GetRegisteredControl(WORD id) const
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second.get();
}

// Finds the control by composing the whole style of the cell, so a call costs a style merge and
// its answer can change as soon as a style does. A style that names no control gets the edit
// control, an unregistered id the static one. The result is null when that is not registered
// either.
CGXControl* CGXGridCore::GetControl(ROWCOL row, ROWCOL col)
{
    CGXStyle style;
    ComposeStyleRowCol(row, col, &style);
    CGXControl* control = GetRegisteredControl(style.GetIncludeControl() ? style.GetControl() : GX_IDS_CTRL_EDIT);
    if (!control)
        control = GetRegisteredControl(GX_IDS_CTRL_STATIC);
    return control;
}

// Looked up afresh on each call rather than remembered, so it follows changes to the cell's style.
// Null without a current cell.
CGXControl* CGXGridCore::GetCurrentCellControl()
{
    return m_bHasCurrentCell ? GetControl(m_nCurRow, m_nCurCol) : nullptr;
}

// --- styles -------------------------------------------------------------------------

BOOL CGXGridCore::SetStyleRange(const CGXRange& range, const CGXStyle* style, GXModifyType mt, int type,
                                const void*, UINT flags, int)
{
    // The kind of range decides where the style goes: a table range changes the Standard style, a
    // row or column range the row or column styles, and a cell range each cell. Rows 2 to 4
    // therefore store three row styles and leave the cells' own styles untouched.
    if (!range.IsValid())
        return FALSE;
    BOOL ok = TRUE;
    if (range.IsRows() || range.IsCols() || range.IsTable()) {
        if (range.IsTable()) {
            // A null style removes stored styles elsewhere, but the Standard style is the last
            // source of each composition and stays.
            if (style) {
                NoteLayoutChange(true);
                m_pStylesMap->GetStandardStyle().ChangeStyle(*style, mt);
            }
        } else if (range.IsRows()) {
            for (ROWCOL r = range.top; r <= std::min(range.bottom, m_nRows); ++r)
                ok &= StoreStyleRowCol(r, 0, style, mt, 1);
        } else {
            for (ROWCOL c = range.left; c <= std::min(range.right, m_nCols); ++c)
                ok &= StoreStyleRowCol(0, c, style, mt, 2);
        }
    } else {
        const ROWCOL bottom = std::min(range.bottom, m_nRows), right = std::min(range.right, m_nCols);
        for (ROWCOL r = range.top; r <= bottom; ++r)
            for (ROWCOL c = range.left; c <= right; ++c)
                ok &= StoreStyleRowCol(r, c, style, mt, type);
    }
    if (flags != GX_NOUPDATE)
        RedrawRowCol(range.ExpandedTo(m_nRows, m_nCols), flags);
    // The current cell's control holds a copy of the cell's text, so it is loaded again when the
    // cell was in the range. An active edit is left alone, or the text being typed would be lost.
    if (m_bHasCurrentCell && range.ExpandedTo(m_nRows, m_nCols).IsCellInRange(m_nCurRow, m_nCurCol)) {
        CGXControl* control = GetCurrentCellControl();
        if (control && !control->IsActive())
            control->Init(m_nCurRow, m_nCurCol);
    }
    return ok;
}

BOOL CGXGridCore::SetValueRange(const CGXRange& range, const CString& text, GXModifyType mt, UINT flags)
{
    CGXStyle style;
    style.SetValue(text);
    return SetStyleRange(range, &style, mt, 0, nullptr, flags, 0);
}

// Changes one stored style; type 1 means the row's style, 2 the column's, anything else the cell's
// own. A null style removes the stored one. FALSE only for a position outside the grid: removing
// something that is not there succeeds.
BOOL CGXGridCore::StoreStyleRowCol(ROWCOL row, ROWCOL col, const CGXStyle* style, GXModifyType mt, int type)
{
    if (row > m_nRows || col > m_nCols)
        return FALSE;
    // Removing or copying over a style can take away any attribute, so it is noted as a layout
    // change outright. Other changes are counted by what the new style carries: control, 3-D frame
    // and base style in one counter, the interior in another.
    if (!style || mt == gxCopy)
        NoteLayoutChange(true);
    else {
        if (style->GetIncludeControl() || style->GetIncludeDraw3dFrame() || style->GetIncludeBaseStyle())
            ++m_nLayoutChanges;
        if (style->GetIncludeInterior())
            ++m_nInteriorChanges;
    }
    std::unique_ptr<CGXStyle>* slot = nullptr;
    if (type == 1)
        slot = &m_rowStyles[row];
    else if (type == 2)
        slot = &m_colStyles[col];
    else {
        auto& line = m_cells[row];
        // A row's vector reaches only as far as its rightmost cell stored so far. Storing in
        // column 7 of an empty row makes it 8 entries long, the first seven null, while removing
        // or excluding past the end has nothing to do and must not lengthen it.
        if (line.size() <= col) {
            if (!style || mt == gxExclude)
                return TRUE;
            line.resize(col + 1);
        }
        slot = &line[col];
    }
    if (!style) {
        slot->reset();
        return TRUE;
    }
    if (!*slot) {
        if (mt == gxExclude)
            return TRUE;
        *slot = std::make_unique<CGXStyle>();
    }
    (*slot)->ChangeStyle(*style, mt);
    // A style left without attributes is dropped, so that a null entry keeps meaning "no style of
    // its own".
    if ((*slot)->IsEmpty())
        slot->reset();
    return TRUE;
}

// Null when the row or the row's short vector does not reach the cell, or when the cell has no
// style of its own. The grid owns the style, and the next store in that cell can free it, so the
// pointer must not be kept.
const CGXStyle* CGXGridCore::GetStoredStyle(ROWCOL row, ROWCOL col) const
{
    if (row >= m_cells.size() || col >= m_cells[row].size())
        return nullptr;
    return m_cells[row][col].get();
}

// Builds the effective style from the most specific source to the most general, and this order is
// the precedence: cell, row, column, base styles, header style, Standard. The target is
// overwritten or freed first, so a caller can reuse one style object for many cells, as OnGridDraw
// does.
void CGXGridCore::ComposeStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle* style) const
{
    if (const CGXStyle* own = GetStoredStyle(row, col))
        *style = *own;
    else
        style->Free();
    // The row's style stops short of the row header in column 0, and the column's style below
    // stops short of the column header in row 0.
    if (col > 0 && row < m_rowStyles.size() && m_rowStyles[row])
        style->Inherit(*m_rowStyles[row]);
    if (row > 0 && col < m_colStyles.size() && m_colStyles[col])
        style->Inherit(*m_colStyles[col]);
    // Base styles: the one the style names, the header styles, then Standard.
    WORD base = style->GetIncludeBaseStyle() ? style->GetBaseStyle() : 0;
    // Follows the chain of named base styles. The limit of 8 steps ends a chain that leads back to
    // itself, an unknown id ends it early, and Standard is left out because it is inherited last
    // anyway.
    for (int depth = 0; base && base != GX_STYLE_STANDARD && depth < 8; ++depth) {
        const CGXStyle* named = m_pStylesMap->LookupStyle(base);
        if (!named)
            break;
        style->Inherit(*named);
        base = named->GetIncludeBaseStyle() ? named->GetBaseStyle() : 0;
    }
    // The corner cell (0, 0) takes the row header style, since column 0 is tested first. The
    // lookup result is dereferenced directly, so both header styles have to exist in the styles
    // map.
    if (row == 0 || col == 0)
        style->Inherit(*m_pStylesMap->LookupStyle(col == 0 ? GX_STYLE_ROWHEADER : GX_STYLE_COLHEADER));
    style->Inherit(m_pStylesMap->GetStandardStyle());
}

CGXStyle CGXGridCore::LookupStyleRowCol(ROWCOL row, ROWCOL col) const
{
    CGXStyle style;
    ComposeStyleRowCol(row, col, &style);
    return style;
}

CString CGXGridCore::GetValueRowCol(ROWCOL row, ROWCOL col) const
{
    // A value of the cell's own comes first in the composition, so it can be returned without
    // merging the other styles.
    if (const CGXStyle* own = GetStoredStyle(row, col); own && own->GetIncludeValue())
        return own->GetValue();
    return LookupStyleRowCol(row, col).GetValue();
}

// With styleToo the stored styles are removed; without it the cells keep their formatting and get
// an empty text as their value. The current cell's control is not reloaded here, so a caller that
// clears the current cell has to do that, as Cut does.
BOOL CGXGridCore::ClearCells(const CGXRange& range, BOOL styleToo, UINT flags)
{
    const CGXRange block = range.ExpandedTo(m_nRows, m_nCols);
    CGXStyle empty;
    empty.SetValue(CString());
    for (ROWCOL r = block.top; r <= block.bottom; ++r)
        for (ROWCOL c = block.left; c <= block.right; ++c)
            StoreStyleRowCol(r, c, styleToo ? nullptr : &empty, gxOverride, 0);
    RedrawRowCol(block, flags);
    return TRUE;
}

// --- rows and columns -------------------------------------------------------------------

namespace {
// Covered blocks follow rows (columns) inserted or removed before or inside
// them: first..first+count-1 are the new or removed lines, rows selects the
// dimension.
void ShiftCoveredForInsert(std::vector<CGXRange>& covered, ROWCOL first, ROWCOL count, bool rows)
{
    // The two ends move independently. For a block over rows 3 to 5 and two new rows, inserting at
    // 3 moves it to 5..7, inserting at 4 stretches it to 3..7, and inserting at 6 leaves it alone.
    for (CGXRange& range : covered) {
        ROWCOL& low = rows ? range.top : range.left;
        ROWCOL& high = rows ? range.bottom : range.right;
        if (low >= first)
            low += count;
        if (high >= first)
            high += count;
    }
}

// Closes the gap left by the lines from..to. A block over rows 3 to 6 becomes 3..4 when rows 5 to
// 8 go, and 2..3 when rows 2 to 4 go, its old rows 5 and 6 having moved up.
void ShiftCoveredForRemove(std::vector<CGXRange>& covered, ROWCOL from, ROWCOL to, bool rows)
{
    const ROWCOL count = to - from + 1;
    std::vector<CGXRange> kept;
    for (CGXRange range : covered) {
        ROWCOL& low = rows ? range.top : range.left;
        ROWCOL& high = rows ? range.bottom : range.right;
        if (low >= from && high <= to)
            continue;   // removed with its lines
        const ROWCOL newLow = low > to ? low - count : (low >= from ? from : low);
        const ROWCOL newHigh = high > to ? high - count : (high >= from ? from - 1 : high);
        low = newLow;
        high = std::max(newLow, newHigh);
        // A block shrunk to a single cell covers nothing and is dropped.
        if (range.top != range.bottom || range.left != range.right)
            kept.push_back(range);
    }
    covered.swap(kept);
}
} // namespace

BOOL CGXGridCore::SetRowCount(ROWCOL count, UINT flags)
{
    NoteLayoutChange(false);
    // Rows cut off take their covered blocks with them.
    if (count < m_nRows)
        ShiftCoveredForRemove(m_covered, count + 1, m_nRows, true);
    // The blocks above were adjusted first because they need the old count as the end of the
    // removed rows: going from 10 rows to 6 removes 7 to 10, and a block over 5 to 8 shrinks to
    // 5..6.
    m_nRows = count;
    m_cells.resize(count + 1);
    m_rowStyles.resize(count + 1);
    m_rowHeights.resize(count + 1, -1);
    m_rowHidden.resize(count + 1, 0);
    // A current cell beyond the new end is given up, and an edit in it is discarded rather than
    // stored.
    if (m_bHasCurrentCell && m_nCurRow > count)
        ResetCurrentCell(FALSE);
    // The top row may not lie past the last row, nor among the frozen ones. With 5 rows left, 2
    // frozen and a top row of 9 it becomes 5; with no rows and none frozen it is 1.
    if (m_nTopRow > std::max<ROWCOL>(count, m_nFrozenRows + 1))
        m_nTopRow = std::max<ROWCOL>(count, m_nFrozenRows + 1);
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::SetColCount(ROWCOL count, UINT flags)
{
    NoteLayoutChange(false);
    if (count < m_nCols)
        ShiftCoveredForRemove(m_covered, count + 1, m_nCols, false);
    m_nCols = count;
    // Cell rows are cut when columns go but never lengthened here; StoreStyleRowCol extends a row
    // when a cell in it needs it.
    for (auto& line : m_cells)
        if (line.size() > count + 1)
            line.resize(count + 1);
    m_colStyles.resize(count + 1);
    m_colWidths.resize(count + 1, -1);
    m_colHidden.resize(count + 1, 0);
    if (m_bHasCurrentCell && m_nCurCol > count)
        ResetCurrentCell(FALSE);
    if (m_nLeftCol > std::max<ROWCOL>(count, m_nFrozenCols + 1))
        m_nLeftCol = std::max<ROWCOL>(count, m_nFrozenCols + 1);
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::StoreInsertRows(ROWCOL row, ROWCOL count, int)
{
    NoteLayoutChange(false);
    // Row 0 is the header and cannot be pushed down. One past the last row is allowed and appends.
    if (row == 0 || row > m_nRows + 1 || count == 0)
        return FALSE;
    // Inserted one at a time because the entries own their styles through unique pointers: the
    // form of insert that takes a count would have to copy them.
    for (ROWCOL i = 0; i < count; ++i)
        m_cells.emplace(m_cells.begin() + row);
    for (ROWCOL i = 0; i < count; ++i)
        m_rowStyles.insert(m_rowStyles.begin() + row, nullptr);
    InsertAt(m_rowHeights, row, count);
    // InsertAt put in zeros, which would be rows of height 0; -1 gives them the default height.
    std::fill(m_rowHeights.begin() + row, m_rowHeights.begin() + row + count, -1);
    InsertAt(m_rowHidden, row, count);
    ShiftCoveredForInsert(m_covered, row, count, true);
    m_nRows += count;
    return TRUE;
}

BOOL CGXGridCore::StoreInsertCols(ROWCOL col, ROWCOL count, int)
{
    NoteLayoutChange(false);
    if (col == 0 || col > m_nCols + 1 || count == 0)
        return FALSE;
    // Rows whose vector ends at or before the column store nothing there, so nothing in them has
    // to move.
    for (auto& line : m_cells)
        if (line.size() > col)
            for (ROWCOL i = 0; i < count; ++i)
                line.insert(line.begin() + col, nullptr);
    for (ROWCOL i = 0; i < count; ++i)
        m_colStyles.insert(m_colStyles.begin() + col, nullptr);
    InsertAt(m_colWidths, col, count);
    std::fill(m_colWidths.begin() + col, m_colWidths.begin() + col + count, -1);
    InsertAt(m_colHidden, col, count);
    ShiftCoveredForInsert(m_covered, col, count, false);
    m_nCols += count;
    return TRUE;
}

// Removes the data of rows from..to, both included and neither the header. It leaves the current
// cell, selection and scroll position to RemoveRows, so a direct caller has to bring those up to
// date.
BOOL CGXGridCore::StoreRemoveRows(ROWCOL from, ROWCOL to, int)
{
    NoteLayoutChange(false);
    if (from == 0 || from > to || to > m_nRows)
        return FALSE;
    m_cells.erase(m_cells.begin() + from, m_cells.begin() + to + 1);
    m_rowStyles.erase(m_rowStyles.begin() + from, m_rowStyles.begin() + to + 1);
    EraseRange(m_rowHeights, from, to);
    EraseRange(m_rowHidden, from, to);
    ShiftCoveredForRemove(m_covered, from, to, true);
    m_nRows -= to - from + 1;
    return TRUE;
}

BOOL CGXGridCore::StoreRemoveCols(ROWCOL from, ROWCOL to, int)
{
    NoteLayoutChange(false);
    if (from == 0 || from > to || to > m_nCols)
        return FALSE;
    // A cell row may end inside the removed span: of a row with 5 entries, removing columns 3 to 7
    // erases entries 3 and 4. Without the limit the erase would run past the end of the vector.
    for (auto& line : m_cells)
        if (line.size() > from)
            line.erase(line.begin() + from, line.begin() + std::min<size_t>(to + 1, line.size()));
    m_colStyles.erase(m_colStyles.begin() + from, m_colStyles.begin() + to + 1);
    EraseRange(m_colWidths, from, to);
    EraseRange(m_colHidden, from, to);
    ShiftCoveredForRemove(m_covered, from, to, false);
    m_nCols -= to - from + 1;
    return TRUE;
}

BOOL CGXGridCore::StoreHideRow(ROWCOL row, BOOL hide)
{
    NoteLayoutChange(false);
    if (row > m_nRows)
        return FALSE;
    m_rowHidden[row] = hide ? 1 : 0;
    return TRUE;
}

BOOL CGXGridCore::StoreHideCol(ROWCOL col, BOOL hide)
{
    if (col > m_nCols)
        return FALSE;
    m_colHidden[col] = hide ? 1 : 0;
    return TRUE;
}

// Stores the rows first and touches the grid's other state only when that worked. The current cell
// stays with its contents: current row 4 becomes 6 when two rows go in at 3. The selection is
// dropped because its ranges are not shifted.
BOOL CGXGridCore::InsertRows(ROWCOL row, ROWCOL count, UINT flags)
{
    if (!StoreInsertRows(row, count, 1))
        return FALSE;
    if (m_bHasCurrentCell && m_nCurRow >= row)
        m_nCurRow += count;
    m_selection.DeleteAll();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::InsertCols(ROWCOL col, ROWCOL count, UINT flags)
{
    if (!StoreInsertCols(col, count, 1))
        return FALSE;
    if (m_bHasCurrentCell && m_nCurCol >= col)
        m_nCurCol += count;
    m_selection.DeleteAll();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::RemoveRows(ROWCOL from, ROWCOL to, UINT flags)
{
    // An edit in a row about to go is discarded first, while the cell's own style still leads to
    // the control that holds it.
    if (m_bHasCurrentCell && m_nCurRow >= from && m_nCurRow <= to) {
        CGXControl* control = GetCurrentCellControl();
        if (control && control->IsActive())
            control->Reset();
    }
    if (!StoreRemoveRows(from, to, 1))
        return FALSE;
    const ROWCOL removed = to - from + 1;
    if (m_bHasCurrentCell) {
        // A current cell below the removed rows moves up with its contents. One inside them passes
        // to the row that takes their place, or to the last row: with rows 8 to 10 removed from
        // 10, current row 9 becomes 7.
        if (m_nCurRow > to)
            m_nCurRow -= removed;
        else if (m_nCurRow >= from)
            m_nCurRow = std::min(from, m_nRows);
        // No rows are left to be current in, so the current cell is given up.
        if (m_nCurRow == 0 && m_nRows == 0)
            ResetCurrentCell(FALSE);
    }
    if (m_nTopRow > std::max<ROWCOL>(m_nRows, m_nFrozenRows + 1))
        m_nTopRow = std::max<ROWCOL>(m_nRows, m_nFrozenRows + 1);
    m_selection.DeleteAll();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::RemoveCols(ROWCOL from, ROWCOL to, UINT flags)
{
    if (!StoreRemoveCols(from, to, 1))
        return FALSE;
    const ROWCOL removed = to - from + 1;
    if (m_bHasCurrentCell) {
        if (m_nCurCol > to)
            m_nCurCol -= removed;
        else if (m_nCurCol >= from)
            m_nCurCol = std::min(from, m_nCols);
    }
    if (m_nLeftCol > std::max<ROWCOL>(m_nCols, m_nFrozenCols + 1))
        m_nLeftCol = std::max<ROWCOL>(m_nCols, m_nFrozenCols + 1);
    m_selection.DeleteAll();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::HideRows(ROWCOL from, ROWCOL to, BOOL hide, UINT flags)
{
    BOOL ok = TRUE;
    for (ROWCOL r = from; r <= to && r <= m_nRows; ++r)
        ok &= StoreHideRow(r, hide);
    Redraw(flags);
    return ok;
}

BOOL CGXGridCore::HideCols(ROWCOL from, ROWCOL to, BOOL hide, UINT flags)
{
    BOOL ok = TRUE;
    for (ROWCOL c = from; c <= to && c <= m_nCols; ++c)
        ok &= StoreHideCol(c, hide);
    Redraw(flags);
    return ok;
}

BOOL CGXGridCore::IsRowHidden(ROWCOL row) const
{
    return row < m_rowHidden.size() && m_rowHidden[row];
}

BOOL CGXGridCore::IsColHidden(ROWCOL col) const
{
    return col < m_colHidden.size() && m_colHidden[col];
}

// --- sizes -----------------------------------------------------------------------------

int CGXGridCore::GetRowHeight(ROWCOL row) const
{
    // A hidden row measures 0 but keeps its stored height, which comes back when it is shown
    // again. A row past the end also measures 0.
    if (row > m_nRows || IsRowHidden(row))
        return 0;
    const int h = m_rowHeights[row];
    return h >= 0 ? h : m_defaultRowHeight;
}

int CGXGridCore::GetColWidth(ROWCOL col) const
{
    if (col > m_nCols || IsColHidden(col))
        return 0;
    const int w = m_colWidths[col];
    // Column 0 holds the row headers and has a default width of its own.
    return w >= 0 ? w : (col == 0 ? m_defaultHeaderColWidth : m_defaultColWidth);
}

BOOL CGXGridCore::SetRowHeight(ROWCOL from, ROWCOL to, int height, UINT flags)
{
    // A negative height is stored as 0, so -1 for the default cannot be set through this call. A
    // row of height 0 takes no space although it is not marked hidden.
    NoteLayoutChange(false);
    for (ROWCOL r = from; r <= to && r <= m_nRows; ++r)
        m_rowHeights[r] = std::max(height, 0);
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::SetColWidth(ROWCOL from, ROWCOL to, int width, UINT flags)
{
    for (ROWCOL c = from; c <= to && c <= m_nCols; ++c)
        m_colWidths[c] = std::max(width, 0);
    // The edit window lies over the current cell and has to follow when a column to its left, or
    // its own, changes width.
    if (CGXControl* control = GetCurrentCellControl())
        control->UpdateEditWindow();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::SetCoveredCellsRowCol(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right, UINT flags)
{
    NoteLayoutChange(false);
    // A block is known by its top-left cell. Setting a new block there replaces the old one, and a
    // "block" of one cell just removes it. Other blocks are not compared, so callers must keep
    // blocks from overlapping: GetCoveredCellsRowCol takes the first that contains the cell.
    std::erase_if(m_covered, [&](const CGXRange& r) { return r.top == top && r.left == left; });
    if (bottom > top || right > left)
        m_covered.emplace_back(top, left, bottom, right);
    Redraw(flags);
    return TRUE;
}

void CGXGridCore::RemoveAllCoveredCells(UINT flags)
{
    NoteLayoutChange(false);
    m_covered.clear();
    Redraw(flags);
}

BOOL CGXGridCore::GetCoveredCellsRowCol(ROWCOL row, ROWCOL col, CGXRange& range) const
{
    for (const CGXRange& r : m_covered)
        if (r.IsCellInRange(row, col)) {
            range = r;
            return TRUE;
        }
    return FALSE;
}

// --- geometry ------------------------------------------------------------------------------

void CGXGridCore::SetClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
}

BOOL CGXGridCore::SetFrozenRows(ROWCOL rows)
{
    m_nFrozenRows = rows;
    // The first scrolled row has to come after the frozen ones, or a row would be shown twice.
    // Freezing fewer rows does not scroll back: the top row stays where it was.
    m_nTopRow = std::max(m_nTopRow, rows + 1);
    return TRUE;
}

BOOL CGXGridCore::SetFrozenCols(ROWCOL cols)
{
    m_nFrozenCols = cols;
    m_nLeftCol = std::max(m_nLeftCol, cols + 1);
    return TRUE;
}

// Keeps the row between the first row after the frozen ones and the last row: with 10 rows and 2
// frozen, 1 becomes 3 and 50 becomes 10. A grid with fewer rows than that still gets frozen + 1.
// The edit window is moved even when the flags ask for no redraw.
BOOL CGXGridCore::SetTopRow(ROWCOL row, UINT flags)
{
    const ROWCOL first = m_nFrozenRows + 1;
    row = std::max(row, first);
    row = std::min(row, std::max(m_nRows, first));
    if (row == m_nTopRow)
        return TRUE;
    m_nTopRow = row;
    if (CGXControl* control = GetCurrentCellControl())
        control->UpdateEditWindow();
    Redraw(flags);
    return TRUE;
}

BOOL CGXGridCore::SetLeftCol(ROWCOL col, UINT flags)
{
    const ROWCOL first = m_nFrozenCols + 1;
    col = std::max(col, first);
    col = std::min(col, std::max(m_nCols, first));
    if (col == m_nLeftCol)
        return TRUE;
    m_nLeftCol = col;
    if (CGXControl* control = GetCurrentCellControl())
        control->UpdateEditWindow();
    Redraw(flags);
    return TRUE;
}

CRect CGXGridCore::CalcRectFromRowCol(ROWCOL row, ROWCOL col) const
{
    if (row > m_nRows || col > m_nCols)
        return CRect();
    // Rows shown: 0..frozen, then top row onward.
    auto position = [](ROWCOL index, ROWCOL frozen, ROWCOL first, auto size, int& start) {
        // A line scrolled away between the frozen lines and the first scrolled one has no
        // position, and the cell's rectangle is empty.
        if (index > frozen && index < first)
            return false;
        int pos = 0;
        // Adds up the frozen lines before the index, then the scrolled ones. With 1 row frozen,
        // top row 5 and heights of 20, row 6 starts at 60, below rows 0, 1 and 5. Lines past the
        // window's edge get a position too, which ScrollCellInView uses.
        for (ROWCOL i = 0; i <= frozen && i < index; ++i)
            pos += size(i);
        if (index > frozen)
            for (ROWCOL i = first; i < index; ++i)
                pos += size(i);
        start = pos;
        return true;
    };
    int y = 0, x = 0;
    if (!position(row, m_nFrozenRows, m_nTopRow, [this](ROWCOL r) { return GetRowHeight(r); }, y) ||
        !position(col, m_nFrozenCols, m_nLeftCol, [this](ROWCOL c) { return GetColWidth(c); }, x))
        return CRect();
    CGXRange covered;
    int w = GetColWidth(col), h = GetRowHeight(row);
    // Only the top-left cell of a covered block gets the joined size; another cell of the block
    // yields its own small rectangle.
    if (GetCoveredCellsRowCol(row, col, covered) && covered.top == row && covered.left == col) {
        for (ROWCOL r = row + 1; r <= covered.bottom; ++r)
            h += GetRowHeight(r);
        for (ROWCOL c = col + 1; c <= covered.right; ++c)
            w += GetColWidth(c);
    }
    return CRect(x, y, x + w, y + h);
}

// Joins the rectangles of the corner cells instead of visiting the whole block, after cutting it
// to the last visible row and column. Empty when nothing of the range is shown, in which case
// RedrawRowCol does nothing.
CRect CGXGridCore::CalcRectFromRange(const CGXRange& range) const
{
    const CGXRange block = range.ExpandedTo(m_nRows, m_nCols);
    if (!block.IsValid())
        return CRect();
    CRect result;
    bool any = false;
    const ROWCOL bottom = std::min(block.bottom, CalcBottomRow());
    const ROWCOL right = std::min(block.right, CalcRightCol());
    for (ROWCOL r = block.top; r <= bottom; ++r) {
        // Rows scrolled away are jumped over to the first one shown; the columns are treated the
        // same way below.
        if (r > m_nFrozenRows && r < m_nTopRow)
            r = m_nTopRow;
        if (r > bottom)
            break;
        for (ROWCOL c : {block.left, right}) {
            ROWCOL cc = c;
            if (cc > m_nFrozenCols && cc < m_nLeftCol)
                cc = m_nLeftCol;
            const CRect rc = CalcRectFromRowCol(r, cc);
            if (rc.IsRectEmpty())
                continue;
            if (!any)
                result = rc;
            else
                result.UnionRect(result, rc);
            any = true;
        }
        // With the loop's own step this goes straight to the last row: for rows 2 to 9 the loop
        // visits 2 and then 9.
        if (r == block.top && bottom > r + 1)
            r = bottom - 1;   // only the first and last rows matter
    }
    return result;
}

// Finds the cell under a point, with a cell inside a covered block answered by the block's
// top-left cell. FALSE for a point before the origin or past the last line; row may then have been
// written already, so the outputs count only when the result is TRUE.
BOOL CGXGridCore::CalcRowColFromPoint(CPoint pt, ROWCOL& row, ROWCOL& col) const
{
    auto find = [](int coordinate, ROWCOL frozen, ROWCOL first, ROWCOL count, auto size, ROWCOL& out) {
        int pos = 0;
        for (ROWCOL i = 0; i <= frozen && i <= count; ++i) {
            // A line of size 0 leaves the sum unchanged and so can never be found: hidden rows and
            // columns do not take clicks.
            pos += size(i);
            if (coordinate < pos) {
                out = i;
                return true;
            }
        }
        for (ROWCOL i = first; i <= count; ++i) {
            pos += size(i);
            if (coordinate < pos) {
                out = i;
                return true;
            }
        }
        return false;
    };
    if (pt.x < 0 || pt.y < 0)
        return FALSE;
    if (!find(pt.y, m_nFrozenRows, m_nTopRow, m_nRows, [this](ROWCOL r) { return GetRowHeight(r); }, row) ||
        !find(pt.x, m_nFrozenCols, m_nLeftCol, m_nCols, [this](ROWCOL c) { return GetColWidth(c); }, col))
        return FALSE;
    CGXRange covered;
    if (GetCoveredCellsRowCol(row, col, covered)) {
        row = covered.top;
        col = covered.left;
    }
    return TRUE;
}

// Sorts a point into cell, header or sizing boundary, and gives back the row and column it
// concerns. For a boundary that is the line on its left or above, which need not be the one under
// the pointer.
int CGXGridCore::HitTest(CPoint pt, ROWCOL* prow, ROWCOL* pcol) const
{
    ROWCOL row = 0, col = 0;
    if (!CalcRowColFromPoint(pt, row, col))
        return GX_NOHIT;
    if (prow)
        *prow = row;
    if (pcol)
        *pcol = col;
    const CRect rect = CalcRectFromRowCol(row, col);
    if (row == 0) {
        if (rect.right - pt.x <= kSizingZone)
            return GX_VERTLINE;
        if (pt.x - rect.left < kSizingZone && col > 0) {
            if (pcol) {   // the boundary belongs to the column on the left
                ROWCOL left = col - 1;
                // Columns of width 0 are passed over, so a drag next to a hidden column sizes the
                // visible one before it.
                while (left > 0 && GetColWidth(left) == 0)
                    --left;
                // The neighbour on the left is scrolled out of sight, so the edge is no boundary
                // of it. With 1 column frozen and left column 5, the left edge of column 5 is a
                // plain header hit, because column 4 is not shown.
                if (left > m_nFrozenCols && left < m_nLeftCol)
                    return GX_HEADERHIT;
                *pcol = left;
            }
            return GX_VERTLINE;
        }
    }
    if (col == 0) {
        if (rect.bottom - pt.y <= kSizingZone)
            return GX_HORZLINE;
        if (pt.y - rect.top < kSizingZone && row > 0) {
            if (prow) {
                ROWCOL above = row - 1;
                while (above > 0 && GetRowHeight(above) == 0)
                    --above;
                if (above > m_nFrozenRows && above < m_nTopRow)
                    return GX_HEADERHIT;
                *prow = above;
            }
            return GX_HORZLINE;
        }
    }
    return (row == 0 || col == 0) ? GX_HEADERHIT : GX_CELLHIT;
}

ROWCOL CGXGridCore::CalcBottomRow() const
{
    int y = 0;
    ROWCOL last = 0;
    for (ROWCOL r = 0; r <= m_nFrozenRows && r <= m_nRows; ++r) {
        y += GetRowHeight(r);
        last = r;
    }
    // Stops once the height is used up, so a row cut off by the window's edge still counts. With a
    // height of 100, a header of 20 and rows of 30, the rows end at 50, 80 and 110 and the answer
    // is 3.
    for (ROWCOL r = m_nTopRow; r <= m_nRows && y < m_clientHeight; ++r) {
        y += GetRowHeight(r);
        last = r;
    }
    return last;
}

ROWCOL CGXGridCore::CalcRightCol() const
{
    int x = 0;
    ROWCOL last = 0;
    for (ROWCOL c = 0; c <= m_nFrozenCols && c <= m_nCols; ++c) {
        x += GetColWidth(c);
        last = c;
    }
    for (ROWCOL c = m_nLeftCol; c <= m_nCols && x < m_clientWidth; ++c) {
        x += GetColWidth(c);
        last = c;
    }
    return last;
}

// Finds the top row that leaves the given row whole at the bottom. With a height of 200, a header
// of 20 and rows of 30 there is room for 180, which is six rows, so bottom row 10 gives top row 5.
// A row taller than the room becomes the top row itself.
ROWCOL CGXGridCore::CalcTopRowFromBottomRow(ROWCOL bottom) const
{
    int room = m_clientHeight;
    for (ROWCOL r = 0; r <= m_nFrozenRows && r <= m_nRows; ++r)
        room -= GetRowHeight(r);
    ROWCOL top = std::min(bottom, m_nRows);
    int used = GetRowHeight(top);
    while (top > m_nFrozenRows + 1 && used + GetRowHeight(top - 1) <= room) {
        --top;
        used += GetRowHeight(top);
    }
    return std::max(top, m_nFrozenRows + 1);
}

void CGXGridCore::ScrollCellInView(ROWCOL row, ROWCOL col, UINT flags)
{
    // Frozen rows are always in view and need no scrolling. The lower edge is measured in column
    // 0, which is never scrolled away, and is tested only once the grid has a client height.
    if (row > m_nFrozenRows) {
        if (row < m_nTopRow)
            SetTopRow(row, flags);
        else if (m_clientHeight > 0) {
            const CRect rc = CalcRectFromRowCol(row, 0);
            if (rc.bottom > m_clientHeight)
                SetTopRow(CalcTopRowFromBottomRow(row), flags);
        }
    }
    if (col > m_nFrozenCols) {
        if (col < m_nLeftCol)
            SetLeftCol(col, flags);
        else if (m_clientWidth > 0) {
            // Scrolls one column at a time, as widths differ, until the right edge fits. A column
            // wider than the window ends the loop by becoming the leftmost one.
            while (m_nLeftCol < col && CalcRectFromRowCol(0, col).right > m_clientWidth)
                SetLeftCol(m_nLeftCol + 1, flags);
        }
    }
}

// --- current cell ----------------------------------------------------------------------------

BOOL CGXGridCore::GetCurrentCell(ROWCOL& row, ROWCOL& col) const
{
    if (!m_bHasCurrentCell) {
        row = col = 0;
        return FALSE;
    }
    row = m_nCurRow;
    col = m_nCurCol;
    return TRUE;
}

BOOL CGXGridCore::IsCurrentCell(ROWCOL row, ROWCOL col) const
{
    return m_bHasCurrentCell && row == m_nCurRow && col == m_nCurCol;
}

BOOL CGXGridCore::CanSelectCurrentCell(BOOL, ROWCOL row, ROWCOL col, ROWCOL, ROWCOL)
{
    return row <= m_nRows && col <= m_nCols;
}

// Ends the current cell's editing before another cell becomes current. FALSE means that the value
// or OnEndEditing refused: the edit then stays open and the caller must not move the current cell.
BOOL CGXGridCore::LeaveCurrentCell()
{
    if (!m_bHasCurrentCell)
        return TRUE;
    CGXControl* control = GetCurrentCellControl();
    if (!control)
        return TRUE;
    // The modified flag is tested as well, since a control can hold a change without being in
    // editing state.
    if (control->IsActive() || control->GetModify()) {
        if (!IsEditedValueAccepted(*control))
            return FALSE;
        if (!OnEndEditing(m_nCurRow, m_nCurCol))
            return FALSE;
        // Stored while the control still holds the text and the modified flag; the calls below
        // clear that state.
        if (control->GetModify())
            control->Store();
        control->SetActive(FALSE);
        control->SetModify(FALSE);
    }
    control->Hide();
    return TRUE;
}

BOOL CGXGridCore::SetCurrentCell(ROWCOL row, ROWCOL col, UINT flags)
{
    // Nothing is asked, stored or reported when the cell is current already, so an edit in it goes
    // on.
    if (IsCurrentCell(row, col))
        return TRUE;
    const ROWCOL oldRow = m_bHasCurrentCell ? m_nCurRow : 0, oldCol = m_bHasCurrentCell ? m_nCurCol : 0;
    // Both refusals come before any state changes, so a FALSE leaves the old current cell and its
    // edit as they were.
    if (!CanSelectCurrentCell(TRUE, row, col, oldRow, oldCol))
        return FALSE;
    if (!LeaveCurrentCell())
        return FALSE;
    const bool had = m_bHasCurrentCell;
    m_bHasCurrentCell = true;
    m_nCurRow = row;
    m_nCurCol = col;
    if (CGXControl* control = GetControl(row, col))
        control->Init(row, col);
    // With GX_NOUPDATE the new cell is not scrolled into view either. Otherwise the redraws made
    // under the lock only note that a redraw is pending, and the scroll makes none of its own
    // because the Redraw after it paints the new position.
    if (flags != GX_NOUPDATE) {
        LockUpdate(TRUE);
        if (had) {
            RedrawRowCol(oldRow, oldCol, flags);
            if (m_bRowHeaderMark)
                RedrawRowCol(oldRow, 0, flags);
            if (m_bColHeaderMark)
                RedrawRowCol(0, oldCol, flags);
        }
        RedrawRowCol(row, col, flags);
        if (m_bRowHeaderMark)
            RedrawRowCol(row, 0, flags);
        if (m_bColHeaderMark)
            RedrawRowCol(0, col, flags);
        LockUpdate(FALSE);
        if (row > 0 && col > 0)
            ScrollCellInView(row, col, GX_NOUPDATE);
        Redraw(flags);
    }
    OnMovedCurrentCell(row, col);
    return TRUE;
}

void CGXGridCore::ResetCurrentCell(BOOL redraw)
{
    if (!m_bHasCurrentCell)
        return;
    // The control has to be fetched before the flag is cleared, as GetCurrentCellControl answers
    // null without a current cell. Reset drops an unfinished edit instead of storing it.
    if (CGXControl* control = GetCurrentCellControl()) {
        control->Reset();
        control->Hide();
    }
    const ROWCOL row = m_nCurRow, col = m_nCurCol;
    m_bHasCurrentCell = false;
    m_nCurRow = m_nCurCol = 0;
    if (redraw)
        RedrawRowCol(row, col, GX_UPDATENOW);
}

// Ends editing while the cell stays current. It checks nothing itself, so CommitActiveCell
// validates before calling it. The edit is closed whatever Store returns, and that result is
// passed on.
BOOL CGXGridCore::TransferCurrentCell(BOOL save, UINT flags, BOOL)
{
    if (!m_bHasCurrentCell)
        return TRUE;
    CGXControl* control = GetCurrentCellControl();
    if (!control)
        return TRUE;
    BOOL ok = TRUE;
    if (save && control->IsActive() && control->GetModify())
        ok = control->Store();
    control->SetActive(FALSE);
    control->SetModify(FALSE);
    control->Hide();
    // Loads the control from the cell again: after an edit given up, this replaces the typed text
    // by the stored value.
    control->Init(m_nCurRow, m_nCurCol);
    RedrawRowCol(m_nCurRow, m_nCurCol, flags);
    return ok;
}

BOOL CGXGridCore::ValidateCurrentCell()
{
    CGXControl* control = GetCurrentCellControl();
    if (!control || (!control->IsActive() && !control->GetModify()))
        return TRUE;
    return IsEditedValueAccepted(*control);
}

BOOL CGXGridCore::IsEditedValueAccepted(CGXControl& control)
{
    // Checked as leaving the cell checks it: a value refused is told.
    m_bValidatingOnLeave = TRUE;
    // Cleared before the check so that only a message from this check counts. A value is refused
    // if OnValidate says so, and also if it returns TRUE while the flag was set on the way.
    m_bMessageShown = FALSE;
    const BOOL valid = control.OnValidate();
    m_bValidatingOnLeave = FALSE;
    if (valid && !m_bMessageShown)
        return TRUE;
    // The refused value stays in its open editor, selected whole: what is
    // typed next replaces it instead of going in front of it or after it.
    if (control.IsActive())
        control.SetSel(0, -1);
    return FALSE;
}

// Opens the current cell for typing, unless the grid or cell is read-only, the cell is disabled or
// its control edits no text. An edit already open also gives TRUE, and OnStartEditing is not asked
// a second time for it.
BOOL CGXGridCore::StartEditing()
{
    if (!m_bHasCurrentCell || m_bReadOnly || IsReadOnlyCell(m_nCurRow, m_nCurCol))
        return FALSE;
    CGXControl* control = GetCurrentCellControl();
    if (!control || !control->CanEdit())
        return FALSE;
    if (control->IsActive())
        return TRUE;
    if (!OnStartEditing(m_nCurRow, m_nCurCol))
        return FALSE;
    control->SetActive(TRUE);
    return TRUE;
}

BOOL CGXGridCore::OnStartEditing(ROWCOL, ROWCOL)
{
    return TRUE;
}

BOOL CGXGridCore::OnEndEditing(ROWCOL, ROWCOL)
{
    return TRUE;
}

void CGXGridCore::OnMovedCurrentCell(ROWCOL, ROWCOL)
{
}

BOOL CGXGridCore::IsReadOnlyCell(ROWCOL row, ROWCOL col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    return style.GetReadOnly() || !style.GetEnabled();
}

// --- selection ------------------------------------------------------------------------------

void CGXGridCore::SetSelection(const CGXRange& range, UINT flags)
{
    m_selection.SetActiveRange(range);
    Redraw(flags);
}

void CGXGridCore::ClearSelection(UINT flags)
{
    if (m_selection.IsEmpty())
        return;
    m_selection.DeleteAll();
    Redraw(flags);
}

// The active range comes before the current cell, which is the answer when nothing is selected.
// Copy and Cut work on this block, so without a selection they act on the current cell.
BOOL CGXGridCore::GetSelectedBlock(CGXRange& range) const
{
    if (const CGXRange* active = m_selection.GetActiveRange(); active && active->IsValid()) {
        range = active->ExpandedTo(m_nRows, m_nCols);
        return TRUE;
    }
    if (m_bHasCurrentCell) {
        range.SetCells(m_nCurRow, m_nCurCol);
        return TRUE;
    }
    return FALSE;
}

// Gives one span of rows for each selected range, whatever its kind, in the order of the
// selection. Spans are neither sorted nor merged, so a row can appear in more than one of them.
BOOL CGXGridCore::GetSelectedRows(std::vector<std::pair<ROWCOL, ROWCOL>>& spans, BOOL currentCellToo) const
{
    spans.clear();
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        const CGXRange r = m_selection.GetAt(i).ExpandedTo(m_nRows, m_nCols);
        if (r.IsValid())
            spans.emplace_back(r.top, r.bottom);
    }
    if (spans.empty() && currentCellToo && m_bHasCurrentCell)
        spans.emplace_back(m_nCurRow, m_nCurRow);
    return !spans.empty();
}

BOOL CGXGridCore::GetSelectedCols(std::vector<std::pair<ROWCOL, ROWCOL>>& spans, BOOL currentCellToo) const
{
    spans.clear();
    for (int i = 0; i < m_selection.GetCount(); ++i) {
        const CGXRange r = m_selection.GetAt(i).ExpandedTo(m_nRows, m_nCols);
        if (r.IsValid())
            spans.emplace_back(r.left, r.right);
    }
    if (spans.empty() && currentCellToo && m_bHasCurrentCell)
        spans.emplace_back(m_nCurCol, m_nCurCol);
    return !spans.empty();
}

BOOL CGXGridCore::OnStartSelection(ROWCOL, ROWCOL, UINT, CPoint)
{
    return (m_nAllowSelection & GX_SELCELL) != 0;
}

// --- mouse ------------------------------------------------------------------------------------

void CGXGridCore::RouteToControl(ROWCOL row, ROWCOL col, int event, UINT flags, CPoint pt)
{
    CGXControl* control = GetControl(row, col);
    if (!control)
        return;
    // The cell the control was acting on is remembered before it is lent to the event's cell.
    const ROWCOL actingRow = control->m_nRow, actingCol = control->m_nCol;
    control->SetCurrentCell(row, col);
    switch (event) {
    case kRouteMove: control->MouseMove(flags, pt, GX_CELLHIT); break;
    case kRouteLDown: control->LButtonDown(flags, pt, GX_CELLHIT); break;
    case kRouteLUp: control->LButtonUp(flags, pt, GX_CELLHIT); break;
    case kRouteRDown: control->RButtonDown(flags, pt, GX_CELLHIT); break;
    case kRouteRUp: control->RButtonUp(flags, pt, GX_CELLHIT); break;
    case kRouteLDouble: control->LButtonDblClk(flags, pt); break;
    }
    // One control serves every cell of its kind: the pointer passing over
    // (or clicking) another cell leaves it acting on the cell being edited,
    // so that the text typed there is stored there and not in the cell the
    // pointer last crossed.
    if (m_bHasCurrentCell && control == GetCurrentCellControl())
        control->SetCurrentCell(m_nCurRow, m_nCurCol);
    else if (control->m_nRow == row && control->m_nCol == col)
        control->SetCurrentCell(actingRow, actingCol);
}

BOOL CGXGridCore::OnGridLButtonDown(UINT flags, CPoint pt)
{
    ROWCOL row = 0, col = 0;
    const int hit = HitTest(pt, &row, &col);
    if (hit == GX_NOHIT)
        return FALSE;
    // Where sizing is allowed, a boundary takes the press before the header can select with it.
    // The start kept is the column's left edge, not the pointer, so the width on release is a
    // plain difference: start 100 and release at 175 give 75.
    if (hit == GX_VERTLINE && (m_nTrackColWidth & GX_TRACK_INDIVIDUAL)) {
        m_trackMode = 1;
        m_trackIndex = col;
        m_trackStart = CalcRectFromRowCol(0, col).left;
        return TRUE;
    }
    if (hit == GX_HORZLINE && (m_nTrackRowHeight & GX_TRACK_INDIVIDUAL)) {
        m_trackMode = 2;
        m_trackIndex = row;
        m_trackStart = CalcRectFromRowCol(row, 0).top;
        return TRUE;
    }
    if (hit == GX_HEADERHIT) {
        if (row == 0 && col > 0 && (m_nAllowSelection & GX_SELCOL)) {
            if (!OnStartSelection(row, col, flags, pt))
                return TRUE;
            m_selection.DeleteAll();
            m_selection.AddTail(CGXRange().SetCols(col));
            // An anchor in row 0 marks a selection of whole columns, one in column 0 a selection
            // of whole rows. OnGridMouseMove tells from this how to extend it.
            m_selection.SetAnchor(0, col);
            m_bSelecting = true;
            Redraw();
        } else if (col == 0 && row > 0 && (m_nAllowSelection & GX_SELROW)) {
            if (!OnStartSelection(row, col, flags, pt))
                return TRUE;
            m_selection.DeleteAll();
            m_selection.AddTail(CGXRange().SetRows(row));
            m_selection.SetAnchor(row, 0);
            m_bSelecting = true;
            Redraw();
        }
        RouteToControl(row, col, kRouteLDown, flags, pt);
        m_bCapture = true;
        m_captureRow = row;
        m_captureCol = col;
        return TRUE;
    }
    // A cell: it becomes current, its control gets the press and holds the
    // mouse until the release.
    if (!IsCurrentCell(row, col))
        SetCurrentCell(row, col);
    if (!m_selection.IsEmpty())
        ClearSelection();
    // The press sets just the anchor. A range appears once the pointer reaches another cell, so a
    // plain click selects nothing.
    if ((m_nAllowSelection & GX_SELCELL) && OnStartSelection(row, col, flags, pt)) {
        m_bSelecting = true;
        m_selection.SetAnchor(row, col);
    }
    // The capture is in place before the control gets the press, so GetCaptureCell already names
    // this cell inside the handler.
    m_bCapture = true;
    m_captureRow = row;
    m_captureCol = col;
    RouteToControl(row, col, kRouteLDown, flags, pt);
    return TRUE;
}

BOOL CGXGridCore::OnGridMouseMove(UINT flags, CPoint pt)
{
    // While a boundary is dragged, moves change nothing; the new size is worked out on release.
    if (m_trackMode)
        return TRUE;
    if (m_bCapture) {
        // The pressed cell gets the moves wherever the pointer is, so that a push button can tell
        // when the pointer leaves it.
        RouteToControl(m_captureRow, m_captureCol, kRouteMove, flags, pt);
        if (m_bSelecting) {
            ROWCOL row = 0, col = 0;
            if (CalcRowColFromPoint(pt, row, col)) {
                // The range runs from the anchor to the cell under the pointer: anchor (0, 3) with
                // the pointer over column 6 selects columns 3 to 6. On the anchor cell itself no
                // new range is made, and one made earlier stays.
                const ROWCOL ar = m_selection.GetAnchorRow(), ac = m_selection.GetAnchorCol();
                CGXRange range;
                if (ar == 0)
                    range.SetCols(ac, col);
                else if (ac == 0)
                    range.SetRows(ar, row);
                else if (row != ar || col != ac)
                    range.SetCells(ar, ac, row, col);
                if (range.IsValid()) {
                    m_selection.SetActiveRange(range);
                    Redraw();
                }
            }
        }
        return TRUE;
    }
    ROWCOL row = 0, col = 0;
    if (CalcRowColFromPoint(pt, row, col))
        RouteToControl(row, col, kRouteMove, flags, pt);
    return TRUE;
}

BOOL CGXGridCore::OnGridLButtonUp(UINT flags, CPoint pt)
{
    if (m_trackMode) {
        const int mode = m_trackMode;
        // Cleared before the size is applied, so the drag is over when OnTrackColWidthEnd or
        // OnTrackRowHeightEnd runs. A release left of or above the start gives 0, not a negative
        // size.
        m_trackMode = 0;
        if (mode == 1)
            OnTrackColWidthEnd(m_trackIndex, std::max(0, static_cast<int>(pt.x) - m_trackStart));
        else
            OnTrackRowHeightEnd(m_trackIndex, std::max(0, static_cast<int>(pt.y) - m_trackStart));
        return TRUE;
    }
    if (!m_bCapture)
        return FALSE;
    // The capture ends before the control sees the release, and the cell is copied, so a handler
    // that starts something new does not disturb the rest of this call.
    m_bCapture = false;
    m_bSelecting = false;
    const ROWCOL row = m_captureRow, col = m_captureCol;
    const CGXControl* control = GetControl(row, col);
    // Asked before routing, because the control's handler may change the cell's style and with it
    // the control the cell uses.
    const bool reportsItself = control && control->ReportsClicks();
    RouteToControl(row, col, kRouteLUp, flags, pt);
    ROWCOL upRow = 0, upCol = 0;
    // A click counts only when press and release fall on the same cell. For a covered block both
    // come out as its top-left cell, so a release anywhere in the block matches.
    if (!reportsItself && CalcRowColFromPoint(pt, upRow, upCol) && upRow == row && upCol == col)
        OnLButtonClickedRowCol(row, col, flags, pt);
    return TRUE;
}

BOOL CGXGridCore::OnGridLButtonDblClk(UINT flags, CPoint pt)
{
    return DoLButtonDblClk(flags, pt);
}

BOOL CGXGridCore::DoLButtonDblClk(UINT flags, CPoint pt)
{
    ROWCOL row = 0, col = 0;
    const int hit = HitTest(pt, &row, &col);
    if (hit == GX_NOHIT || hit == GX_VERTLINE || hit == GX_HORZLINE)
        return FALSE;
    RouteToControl(row, col, kRouteLDouble, flags, pt);
    OnLButtonDblClkRowCol(row, col, flags, pt);
    return TRUE;
}

BOOL CGXGridCore::OnGridRButtonDown(UINT flags, CPoint pt)
{
    ROWCOL row = 0, col = 0;
    if (!CalcRowColFromPoint(pt, row, col))
        return FALSE;
    // The right button takes no capture and leaves the current cell alone: press and release each
    // go to the cell under the pointer at that moment.
    RouteToControl(row, col, kRouteRDown, flags, pt);
    return TRUE;
}

BOOL CGXGridCore::OnGridRButtonUp(UINT flags, CPoint pt)
{
    ROWCOL row = 0, col = 0;
    if (!CalcRowColFromPoint(pt, row, col))
        return FALSE;
    const CGXControl* control = GetControl(row, col);
    const bool reportsItself = control && control->ReportsClicks();
    RouteToControl(row, col, kRouteRUp, flags, pt);
    if (!reportsItself)
        OnRButtonClickedRowCol(row, col, flags, pt);
    return TRUE;
}

// Row and column are written in either case and otherwise name the last cell that held the mouse,
// so check the result before using them.
BOOL CGXGridCore::GetCaptureCell(ROWCOL& row, ROWCOL& col) const
{
    row = m_captureRow;
    col = m_captureCol;
    return m_bCapture;
}

BOOL CGXGridCore::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, CPoint)
{
    return TRUE;
}

BOOL CGXGridCore::OnRButtonClickedRowCol(ROWCOL, ROWCOL, UINT, CPoint)
{
    return TRUE;
}

BOOL CGXGridCore::OnLButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint)
{
    return TRUE;
}

BOOL CGXGridCore::OnRButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint)
{
    return TRUE;
}

BOOL CGXGridCore::OnClickedButtonRowCol(ROWCOL, ROWCOL)
{
    return TRUE;
}

BOOL CGXGridCore::OnTrackColWidthEnd(ROWCOL col, int width)
{
    return SetColWidth(col, col, width);
}

BOOL CGXGridCore::OnTrackRowHeightEnd(ROWCOL row, int height)
{
    return SetRowHeight(row, row, height);
}

// --- keys -------------------------------------------------------------------------------------

BOOL CGXGridCore::MoveCurrentCellBy(int rows, int cols)
{
    if (!m_bHasCurrentCell)
        return SetCurrentCell(std::min<ROWCOL>(1, m_nRows), std::min<ROWCOL>(1, m_nCols));
    // Counted in signed 64-bit numbers, so that a step before the first line gives zero or less
    // and can be limited afterwards.
    long long row = m_nCurRow, col = m_nCurCol;
    // Repeats the step while it lands on a hidden row: from row 4 with row 5 hidden, one step down
    // reaches row 6.
    do {
        row += rows;
    } while (rows && row >= 1 && row <= m_nRows && IsRowHidden(static_cast<ROWCOL>(row)));
    do {
        col += cols;
    } while (cols && col >= 1 && col <= m_nCols && IsColHidden(static_cast<ROWCOL>(col)));
    row = std::clamp<long long>(row, 1, m_nRows);
    col = std::clamp<long long>(col, 1, m_nCols);
    // FALSE when the limits left the cell where it was, so ProcessKeys reports the key as not
    // used.
    if (row == m_nCurRow && col == m_nCurCol)
        return FALSE;
    return SetCurrentCell(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
}

// Steps to the next visible cell, from the end of a row to the start of the next visible one, or
// the reverse when going backwards. FALSE means no cell is left in that direction, and the current
// cell and its edit are untouched.
BOOL CGXGridCore::MoveCurrentCellByTab(bool backwards)
{
    if (!m_bHasCurrentCell || m_nRows == 0 || m_nCols == 0)
        return FALSE;
    const int step = backwards ? -1 : 1;
    long long row = m_nCurRow, col = m_nCurCol;
    for (;;) {
        col += step;
        if (col < 1 || col > static_cast<long long>(m_nCols)) {
            do {
                row += step;
            } while (row >= 1 && row <= static_cast<long long>(m_nRows) && IsRowHidden(static_cast<ROWCOL>(row)));
            if (row < 1 || row > static_cast<long long>(m_nRows))
                return FALSE;
            col = backwards ? static_cast<long long>(m_nCols) : 1;
        }
        if (!IsColHidden(static_cast<ROWCOL>(col)))
            break;
    }
    // A refused value keeps the caret in its cell: the key is used all the same.
    SetCurrentCell(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
    return TRUE;
}

// Stores the open edit and keeps the cell current, with the same two checks in the same order as
// LeaveCurrentCell. It takes the current cell's control, which must not be null. FALSE leaves the
// edit open.
BOOL CGXGridCore::CommitActiveCell(CGXControl* control)
{
    if (!IsEditedValueAccepted(*control))
        return FALSE;
    if (!OnEndEditing(m_nCurRow, m_nCurCol))
        return FALSE;
    TransferCurrentCell(TRUE);
    return TRUE;
}

BOOL CGXGridCore::ProcessKeys(void*, UINT message, UINT key, UINT repeat, UINT flags)
{
    // Control and editing state are taken once, as they were before the key; the branches below
    // use that state even after StartEditing has changed it.
    CGXControl* control = GetCurrentCellControl();
    const bool active = control && control->IsActive();
    // A released key goes only to the current cell's control (click-to-change
    // cells act on the release of the space bar).
    if (message == WM_KEYUP)
        return control && !active ? control->KeyPressed(WM_KEYUP, key, repeat, flags) : FALSE;
    if (message == WM_CHAR) {
        // Control characters are not typed: Return, Tab, Escape and Backspace are handled as key
        // presses further down.
        if (!control || key < 0x20 || key == 0x7F)
            return FALSE;
        // The space bar on a cell that is not being edited is the cell's own
        // key first (a drop-down list opens) before it is typed.
        if (!active && key == VK_SPACE && control->OnCellKey(VK_SPACE))
            return TRUE;
        if (!active) {
            if (!StartEditing())
                return FALSE;
            control->SetSel(0, -1);   // the first character replaces the text
        }
        return control->KeyPressed(WM_CHAR, key, repeat, flags);
    }
    if (message != WM_KEYDOWN)
        return FALSE;
    // The control is asked before the grid's own keys, and only while the cell is not being
    // edited; during an edit the keys go through the switch below.
    if (control && !active && control->OnCellKey(key))
        return TRUE;
    switch (key) {
    case VK_ESCAPE:
        if (active) {
            TransferCurrentCell(FALSE);
            return TRUE;
        }
        return FALSE;
    case VK_RETURN:
        if (active) {
            // The key counts as used even when the value is refused; the edit then stays open with
            // its text selected.
            CommitActiveCell(control);
            return TRUE;
        }
        // Return on a cell that is not being edited opens it, caret at the end.
        if (StartEditing()) {
            CString text;
            control->GetCurrentText(text);
            control->SetSel(text.GetLength(), text.GetLength());
            return TRUE;
        }
        return FALSE;
    case VK_F2:
        if (StartEditing()) {
            CString text;
            control->GetCurrentText(text);
            control->SetSel(text.GetLength(), text.GetLength());
            return TRUE;
        }
        return FALSE;
    case VK_BACK:
    case VK_DELETE:
        if (active)
            return control->KeyPressed(WM_KEYDOWN, key, repeat, flags);
        // Backspace opens the cell with its text emptied. Delete on a cell that is not being
        // edited is reported as not used, which leaves it to the caller.
        if (key == VK_BACK && StartEditing()) {
            control->SetCurrentText(CString());
            return TRUE;
        }
        return FALSE;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
        // The open edit has the first use of the key. When it does not take it, the grid moves the
        // current cell, and leaving the cell then checks and stores the edit.
        if (active && control->KeyPressed(WM_KEYDOWN, key, repeat, flags))
            return TRUE;
        if (key == VK_LEFT)
            return MoveCurrentCellBy(0, -1);
        if (key == VK_RIGHT)
            return MoveCurrentCellBy(0, 1);
        // A step of the full column count overshoots on purpose and is cut to the first column:
        // from column 4 of 10 it gives -6, which becomes 1. End works the same way towards the
        // last column.
        if (key == VK_HOME)
            return MoveCurrentCellBy(0, -static_cast<int>(m_nCols));
        return MoveCurrentCellBy(0, static_cast<int>(m_nCols));
    case VK_UP:
        if (active && control->KeyPressed(WM_KEYDOWN, key, repeat, flags))
            return TRUE;
        return MoveCurrentCellBy(-1, 0);
    case VK_DOWN:
        if (active && control->KeyPressed(WM_KEYDOWN, key, repeat, flags))
            return TRUE;
        return MoveCurrentCellBy(1, 0);
    case VK_TAB: {
        // Tab walks the cells row by row; past the last cell (Shift+Tab: before
        // the first) the edit is stored and the key is left to the window.
        if (MoveCurrentCellByTab((m_keyState & MK_SHIFT) != 0))
            return TRUE;
        // No cell was left to move to. A refused value keeps the key here, so that the focus does
        // not leave an open edit that is wrong.
        if (active && !CommitActiveCell(control))
            return TRUE;
        return FALSE;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        // The row at the bottom, which may be cut off, is reached by the move and so seen again:
        // top row 5 and bottom row 15 give a page of 10. At least 1, so that the key moves in a
        // very low window too.
        const int page = std::max<int>(1, static_cast<int>(CalcBottomRow()) - static_cast<int>(m_nTopRow));
        return MoveCurrentCellBy(key == VK_PRIOR ? -page : page, 0);
    }
    default:
        return active ? control->KeyPressed(WM_KEYDOWN, key, repeat, flags) : FALSE;
    }
}

// --- drawing -------------------------------------------------------------------------------------

BOOL CGXGridCore::LockUpdate(BOOL lock)
{
    // The old state is returned so that a caller can put it back instead of unlocking under an
    // outer lock. OnUpdateUnlocked runs only on the change from locked to unlocked.
    const BOOL old = m_bLockUpdate;
    m_bLockUpdate = lock;
    if (old && !lock)
        OnUpdateUnlocked();
    return old;
}

void CGXGridCore::Redraw(UINT flags)
{
    if (flags == GX_NOUPDATE)
        return;
    if (m_bLockUpdate) {
        m_bPendingRedraw = true;
        return;
    }
    // The whole grid is invalidated here, so any redraw noted while locked is covered.
    // RedrawRowCol repaints a part and therefore does not clear the note.
    m_bPendingRedraw = false;
    InvalidateGridRect(nullptr);
    if (flags & GX_UPDATENOW)
        UpdateGridWindow();
}

void CGXGridCore::RedrawRowCol(const CGXRange& range, UINT flags)
{
    if (flags == GX_NOUPDATE)
        return;
    // The range itself is not kept while locked, only that something has to be redrawn.
    if (m_bLockUpdate) {
        m_bPendingRedraw = true;
        return;
    }
    const CRect rect = CalcRectFromRange(range);
    if (rect.IsRectEmpty())
        return;
    InvalidateGridRect(&rect);
    if (flags & GX_UPDATENOW)
        UpdateGridWindow();
}

void CGXGridCore::InvalidateGridRect(const CRect*)
{
}

void CGXGridCore::UpdateGridWindow()
{
    ++m_nUpdates;
}

void CGXGridCore::DisplayWarningText(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

// Measures the text unwrapped: the widest line by the number of lines. An empty text counts as one
// empty line and still has the font's height.
CSize CGXGridCore::GetTextExtentInStyle(const CString& text, const CGXStyle& style) const
{
    const LOGFONT lf = style.GetFont().GetLogFont();
    const QFontMetrics metrics(CFont::ToQFont(lf));
    const QStringList lines = kalvix::ui::ToQString(text).split(QLatin1Char('\n'));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return CSize(width, metrics.height() * static_cast<int>(lines.size()));
}

// Only ever makes the row higher: it measures the text in each visible column and takes the
// largest need. TRUE when the height was changed.
BOOL CGXGridCore::GrowRowHeightToFitText(ROWCOL row)
{
    if (row > GetRowCount())
        return FALSE;
    int needed = GetRowHeight(row);
    const int current = needed;
    // Measuring goes through a CDC and needs something to paint on; one pixel will do, as nothing
    // is drawn.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CDC measure(&scratch);
    for (ROWCOL col = 0; col <= GetColCount(); ++col) {
        if (IsColHidden(col))
            continue;
        int width = GetColWidth(col);
        // A covered cell is measured in its last row: the rows above it in
        // the cover give it their height, this row the rest.
        ROWCOL top = row;
        int above = 0;
        CGXRange covered;
        if (GetCoveredCellsRowCol(row, col, covered)) {
            if (covered.left != col || covered.bottom != row)
                continue;
            top = covered.top;
            for (ROWCOL c = col + 1; c <= covered.right && c <= GetColCount(); ++c)
                width += IsColHidden(c) ? 0 : GetColWidth(c);
            for (ROWCOL r = covered.top; r < row; ++r)
                above += GetRowHeight(r);
        }
        const CGXStyle style = LookupStyleRowCol(top, col);
        const CString text = style.GetValue();
        if (text.IsEmpty() || width <= 0)
            continue;
        // Measured as the controls draw it: in the cell's text area (2 px
        // each side, 1 px above and below, one more inside a 3-D frame) with
        // the style's font and line breaking.
        const int frame = style.GetDraw3dFrame() != GX_FRAME_NORMAL ? 1 : 0;
        // A column 80 wide leaves 76 for the text, or 74 with a 3-D frame. The width is kept at 1
        // or more for very narrow columns.
        RECT area{0, 0, std::max(1, width - 4 - 2 * frame), 0};
        CGXDrawingAndFormatting::SelectStyleFont(&measure, style);
        const UINT bits = CGXDrawingAndFormatting::GetFormatBits(style);
        // Laid out as drawn: a word wider than the cell breaks inside.
        const CString shown = (bits & DT_WORDBREAK) ? CGXDrawingAndFormatting::BreakOverlongWords(&measure, text, area.right)
                                                    : text;
        measure.DrawText(shown, &area, bits | DT_CALCRECT | DT_NOPREFIX);
        // Adds back the margins and frame, then takes off what the rows above in the cover supply:
        // a text 48 high without a frame, under a covered row of 20, needs 48 + 2 - 20 = 30 here.
        needed = std::max(needed, static_cast<int>(area.bottom - area.top) + 2 + 2 * frame - above);
    }
    if (needed <= current)
        return FALSE;
    SetRowHeight(row, row, needed);
    return TRUE;
}

void CGXGridCore::SetGridLines(BOOL show, UINT flags)
{
    m_bHorzGridLines = m_bVertGridLines = show;
    Redraw(flags);
}

void CGXGridCore::SetHorzGridLines(BOOL show, UINT flags)
{
    m_bHorzGridLines = show;
    Redraw(flags);
}

void CGXGridCore::SetVertGridLines(BOOL show, UINT flags)
{
    m_bVertGridLines = show;
    Redraw(flags);
}

void CGXGridCore::DrawInvertCell(CDC* dc, ROWCOL, ROWCOL, CRect rect)
{
    // The selected look: the highlight colour blended over the cell.
    QPainter* painter = dc->GetPainter();
    if (!painter)
        return;
    QColor highlight = kalvix::ui::ToQColor(GetSysColor(COLOR_HIGHLIGHT));
    // 90 of 255 is about a third opaque, so the cell's text shows through.
    highlight.setAlpha(90);
    painter->fillRect(kalvix::ui::ToQRect(rect), highlight);
}

void CGXGridCore::OnGridDraw(CDC* dc, const CRect& clip)
{
    const CGXStyle& standard = m_pStylesMap->GetStandardStyle();
    const ROWCOL bottom = CalcBottomRow(), right = CalcRightCol();
    std::vector<ROWCOL> rows, cols;
    for (ROWCOL r = 0; r <= std::min(m_nFrozenRows, m_nRows); ++r)
        rows.push_back(r);
    for (ROWCOL r = std::max(m_nTopRow, m_nFrozenRows + 1); r <= bottom; ++r)
        rows.push_back(r);
    for (ROWCOL c = 0; c <= std::min(m_nFrozenCols, m_nCols); ++c)
        cols.push_back(c);
    for (ROWCOL c = std::max(m_nLeftCol, m_nFrozenCols + 1); c <= right; ++c)
        cols.push_back(c);

    // Where each painted row and column starts, summed once: a cell's
    // rectangle would sum the rows above it and the columns before it.
    const bool stacked = m_nTopRow > m_nFrozenRows && m_nLeftCol > m_nFrozenCols && m_nFrozenRows <= m_nRows
                         && m_nFrozenCols <= m_nCols;
    // These running sums hold only for lines laid out in order from the frozen ones to the
    // scrolled ones, which is the condition tested above. Otherwise, and for cells in a covered
    // block, cellRect asks CalcRectFromRowCol.
    std::vector<int> rowTops(rows.size()), colLefts(cols.size());
    for (size_t i = 1; i < rows.size(); ++i)
        rowTops[i] = rowTops[i - 1] + GetRowHeight(rows[i - 1]);
    for (size_t i = 1; i < cols.size(); ++i)
        colLefts[i] = colLefts[i - 1] + GetColWidth(cols[i - 1]);
    auto cellRect = [&](size_t rowAt, size_t colAt) {
        const ROWCOL r = rows[rowAt], c = cols[colAt];
        CGXRange covered;
        if (!stacked || (!m_covered.empty() && GetCoveredCellsRowCol(r, c, covered)))
            return CalcRectFromRowCol(r, c);
        return CRect(colLefts[colAt], rowTops[rowAt], colLefts[colAt] + GetColWidth(c),
                     rowTops[rowAt] + GetRowHeight(r));
    };

    const COLORREF lineColour = GXResolveColor(m_gridLineColour);
    // The standard interior first, in one step; cells of that colour then
    // leave their background as it is.
    m_prefilledColour = standard.GetInterior().GetColor();
    dc->FillSolidRect(&clip, m_prefilledColour);
    // The shortcut is offered for a solid interior only: a pattern is not reproduced by the single
    // colour filled above.
    m_bPrefilled = standard.GetInterior().GetStyle() == GXBS_SOLID;
    CGXStyle style;
    int usedRight = 0, usedBottom = 0;
    for (size_t rowAt = 0; rowAt < rows.size(); ++rowAt) {
        const ROWCOL r = rows[rowAt];
        if (GetRowHeight(r) == 0)
            continue;
        for (size_t colAt = 0; colAt < cols.size(); ++colAt) {
            const ROWCOL c = cols[colAt];
            if (GetColWidth(c) == 0)
                continue;
            CGXRange covered;
            // A covered block is painted once, by its top-left cell.
            if (GetCoveredCellsRowCol(r, c, covered) && (covered.top != r || covered.left != c))
                continue;
            CRect rect = cellRect(rowAt, colAt);
            // Taken before the clip test: the lines and the area beyond the grid need the extent
            // of cells that this paint skips.
            usedRight = std::max<int>(usedRight, rect.right);
            usedBottom = std::max<int>(usedBottom, rect.bottom);
            CRect visible;
            if (!visible.IntersectRect(rect, clip))
                continue;
            ComposeStyleRowCol(r, c, &style);
            CGXControl* control = GetRegisteredControl(style.GetIncludeControl() ? style.GetControl()
                                                                                 : GX_IDS_CTRL_EDIT);
            if (!control)
                control = GetRegisteredControl(GX_IDS_CTRL_STATIC);
            // The control gets the cell without the last pixel column and row where the grid lines
            // run, so that it does not paint over them.
            CRect inner = rect;
            if (m_bVertGridLines)
                inner.right -= 1;
            if (m_bHorzGridLines)
                inner.bottom -= 1;
            if (control) {
                // Drawing borrows the control; the cell it acts on (the one
                // being edited) stays its cell, so that a repaint in the
                // middle of an edit cannot store the text in another cell.
                const ROWCOL actingRow = control->m_nRow, actingCol = control->m_nCol;
                control->SetCurrentCell(r, c);
                control->Draw(dc, inner, r, c, style, &standard);
                control->SetCurrentCell(actingRow, actingCol);
            }
            // Display mode 1 shows the current cell inverted in place of the black frame. In other
            // modes it is left out of the selection tint, so it stands out inside a selected
            // block.
            const bool invertedCurrent = m_nCurrentCellDisplay == 1 && IsCurrentCell(r, c);
            if (r > 0 && c > 0 && (invertedCurrent || (m_selection.IsCellInList(r, c) && !IsCurrentCell(r, c))))
                DrawInvertCell(dc, r, c, inner);
            if (!m_covered.empty()) {
                // Merged cells: each cell draws its own bottom and right line.
                if (m_bHorzGridLines)
                    dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, lineColour);
                if (m_bVertGridLines)
                    dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), lineColour);
            }
            if (IsCurrentCell(r, c) && !invertedCurrent && r > 0 && c > 0) {
                // Two frames one inside the other make a border two pixels thick, drawn last so
                // that neither control nor tint covers it.
                CRect frame = inner;
                CBrush black(RGB(0, 0, 0));
                dc->FrameRect(&frame, &black);
                frame.DeflateRect(1, 1);
                dc->FrameRect(&frame, &black);
            }
        }
    }
    // Without merged cells the lines run the whole width and height at once.
    if (m_covered.empty()) {
        for (size_t rowAt = 0; rowAt < rows.size(); ++rowAt)
            if (m_bHorzGridLines && GetRowHeight(rows[rowAt]) > 0) {
                const CRect rc = cellRect(rowAt, 0);
                dc->FillSolidRect(0, rc.bottom - 1, usedRight, 1, lineColour);
            }
        for (size_t colAt = 0; colAt < cols.size(); ++colAt)
            if (m_bVertGridLines && GetColWidth(cols[colAt]) > 0) {
                const CRect rc = cellRect(0, colAt);
                dc->FillSolidRect(rc.right - 1, 0, 1, usedBottom, lineColour);
            }
    }
    // The promise of a filled background holds for this paint only; a control drawn at another
    // time has to fill its own.
    m_bPrefilled = false;
    // What lies beyond the last row and column.
    const COLORREF beyond = GetSysColor(COLOR_APPWORKSPACE);
    if (usedRight < m_clientWidth)
        dc->FillSolidRect(usedRight, 0, m_clientWidth - usedRight, m_clientHeight, beyond);
    // Ends at usedRight because the strip on the right was filled over the full height already.
    if (usedBottom < m_clientHeight)
        dc->FillSolidRect(0, usedBottom, usedRight, m_clientHeight - usedBottom, beyond);
}

// --- clipboard ------------------------------------------------------------------------

BOOL CGXGridCore::Copy()
{
    CGXRange block;
    if (!GetSelectedBlock(block) || !block.IsValid())
        return FALSE;
    return GXCopyRangeToClipboard(*this, block);
}

BOOL CGXGridCore::Cut()
{
    CGXRange block;
    if (!GetSelectedBlock(block) || !block.IsValid() || IsReadOnly())
        return FALSE;
    // The cells are cleared only after the copy succeeded; otherwise a clipboard failure would
    // lose the values.
    if (!GXCopyRangeToClipboard(*this, block))
        return FALSE;
    ClearCells(block, FALSE);
    ROWCOL row = 0, col = 0;
    // The current cell's control still holds the text just cut. Ending the edit without saving
    // reloads it from the emptied cell, so the old text cannot be stored back.
    if (GetCurrentCell(row, col) && block.IsCellInRange(row, col))
        TransferCurrentCell(FALSE);
    return TRUE;
}
