/*
 * Shows a product's probe map as a four-column grid (probe, label, X, Y) and writes the user's
 * edits straight back into the product's entries. Rebuild lays out rows, columns and sizes and
 * calls UpdateRows to fill the cells, and both do nothing until a product and a units formatter
 * are set. Data row n stands for entry n - 1, with row 0 as the header, and the edit handlers rely
 * on that mapping. Edited labels and positions come in through OnDataChange and probe button
 * clicks through OnClickedButtonRowCol; both end in Notify, which passes the entry index to the
 * owner's callback.
 */
#include "kalvix/setup/ui/probe_map_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"

#include "grid/number_edit_control.h"
#include "grid/probe_button.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "platform/gridkit/gx_control.h"
#include "platform/ui/sys_colors.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace probe_map_grid {

// The special probe type labelled by name rather than number.
constexpr int kSpecialProbeType = 7;
constexpr int kProductTypeFewProbes = 1;
constexpr int kFewProbesRows = 3;

CString ProbeMapGridString(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// Decimals of the positions: none for mm, one for cm and inch, two for m
// and foot.
WORD ProbeMapPositionDecimals(int unit)
{
    switch (unit) {
    case 1:
    case 3: return 1;
    case 2:
    case 4: return 2;
    default: return 0;
    }
}

// Null when there are no application services or no global options; UpdateRows then draws the
// probe buttons in black.
CProbeColors* ProbeMapColours()
{
    const IAppServices* app = GetAppServices();
    return app && app->GetGlobalOptions() ? app->GetGlobalOptions()->GetProbeColors() : nullptr;
}

} // namespace probe_map_grid

CProbeMapGrid::CProbeMapGrid(QWidget* parent) : CGXGrid(parent) {}

CProbeMapGrid::~CProbeMapGrid() = default;

void CProbeMapGrid::InitializeGrid()
{
    EnableAllNotifications(FALSE);
    Initialize();
    // A probe's label, often wider than its column, shows whole in a tooltip.
    EnableGridTooltips(TRUE);
    EnableAllNotifications(TRUE);
}

// With a button mode set, row 1 gets a button only when all rows are to have one; rows from 2 on
// get one in either case. Mode 0 means no buttons at all.
bool CProbeMapGrid::RowHasButton(DWORD row) const
{
    return m_nProbeButtonMode != 0 && (m_bAllRowsButtons || row >= 2);
}

void CProbeMapGrid::Rebuild()
{
    using namespace probe_map_grid;
    // Leaving here comes before the update lock and the notification switch, so there is nothing
    // to undo.
    if (!m_product || !m_formatter)
        return;
    // The earlier lock state is kept and put back at the end, so a caller that already holds the
    // lock does not lose it.
    const BOOL locked = LockUpdate(TRUE);
    // Filling the cells must not look like user edits: OnDataChange would write the displayed,
    // rounded positions back into the entries.
    EnableAllNotifications(FALSE);
    SetRowCount(0);
    SetColCount(4);
    ApplyOptionsGridFont(this, 0, FALSE);
    EnableHeaders(FALSE, TRUE);
    const CString unit(m_formatter->GetLengthUnitText().c_str());
    SetValueRange(CGXRange(0, ProbeColumn), CString());
    SetValueRange(CGXRange(0, LabelColumn), ProbeMapGridString(IDS_LABEL_HEADER));
    CString header;
    header.Format(ProbeMapGridString(IDS_X_HEADER).GetString(), unit.GetString());
    SetValueRange(CGXRange(0, XColumn), header);
    header.Format(ProbeMapGridString(IDS_Y_HEADER).GetString(), unit.GetString());
    SetValueRange(CGXRange(0, YColumn), header);

    // Every entry gets a row, even when only some are shown, so that row - 1 stays the entry
    // index. With 8 entries and the three-row limit, rows 1 to 3 show and rows 4 to 8 are hidden.
    const int entries = m_product->GetProbeMapEntryCount();
    m_visibleRows = entries;
    if (oven_setup_wizard_pages::ProductFamily() == kFamilyReflow && m_product->GetProductType() == kProductTypeFewProbes)
        m_visibleRows = std::min(entries, kFewProbesRows);
    SetRowCount(static_cast<ROWCOL>(entries));
    // All rows are shown first, so that no hiding from an earlier build with a smaller limit
    // carries over.
    if (entries > 0)
        HideRows(1, static_cast<ROWCOL>(entries), FALSE);
    if (m_visibleRows < entries)
        HideRows(static_cast<ROWCOL>(m_visibleRows + 1), static_cast<ROWCOL>(entries), TRUE);

    // The rows must exist by now, because UpdateRows fills no further than the current row count,
    // and the column growth below measures the texts it writes.
    UpdateRows(-1);

    if (m_bLabelsOnly) {
        int widths[3] = {120, 60, 60};
        for (int i = 0; i < 3; ++i)
            GetResourceListInt(i, IDS_LABEL_WIDTHS, &widths[i]);
        // A wide label takes over the room of the two hidden position columns: with the starting
        // widths, 120 + 60 + 60 = 240.
        SetColWidth(LabelColumn, LabelColumn, m_bWideLabel ? widths[0] + widths[1] + widths[2] : widths[0]);
        SetColWidth(XColumn, XColumn, widths[1]);
        SetColWidth(YColumn, YColumn, widths[2]);
        HideCols(XColumn, YColumn, TRUE);
    } else {
        // The position columns may still be hidden from an earlier build that showed labels only.
        HideCols(XColumn, YColumn, FALSE);
        SetColWidth(ProbeColumn, ProbeColumn, 70);
        SetColWidth(LabelColumn, LabelColumn, 120);
        SetColWidth(XColumn, YColumn, 80);
        // Every column as wide as its widest text: a long label is read whole.
        GrowGridColumnsToText(this, ProbeColumn, YColumn);
    }

    // Height in rows before the grid scrolls. With 10 visible rows, a setting of 6 gives 6, while
    // 0 or 12 gives all 10.
    const int rows = m_nRowsBeforeScrolling >= 1 && m_nRowsBeforeScrolling < m_visibleRows ? m_nRowsBeforeScrolling
                                                                                             : m_visibleRows;
    if (!m_fitRect.IsRectEmpty())
        ResizeToFit(static_cast<DWORD>(rows), 4, m_fitRect, GX_MAXIMUM_NONE);
    else
        ResizeToFit(static_cast<DWORD>(rows), 4);
    ApplyTheme(20);
    if (GetRowCount() > 0)
        EnableCells(DWORD{1}, ProbeColumn, static_cast<DWORD>(GetRowCount()), ProbeColumn, m_nProbeButtonMode != 0 ? TRUE : FALSE);
    // Notifications are on after a rebuild whatever they were before it, unlike the update lock,
    // which returns to its earlier state.
    EnableAllNotifications(TRUE);
    LockUpdate(locked);
    update();
}

// A negative entry refills all rows; an index from 0 rewrites only that entry's X and Y texts and
// leaves its label, button and limits alone. Notifications are left as the caller has them.
void CProbeMapGrid::UpdateRows(int entry)
{
    using namespace probe_map_grid;
    CProbeColors* colours = ProbeMapColours();
    if (!m_product || !m_formatter)
        return;
    const int unit = m_formatter->GetLengthUnit();
    const int count = m_product->GetProbeMapEntryCount();
    if (entry >= 0) {
        const CProbeMapEntry* e = m_product->GetProbeMapEntry(entry);
        // The product may have gained entries since the last Rebuild, and those have no row yet.
        if (!e || entry >= static_cast<int>(GetRowCount()))
            return;
        const ROWCOL row = static_cast<ROWCOL>(entry + 1);
        SetValueRange(CGXRange(row, XColumn), CString(m_formatter->FormatLength(e->GetX()).c_str()));
        SetValueRange(CGXRange(row, YColumn), CString(m_formatter->FormatLength(e->GetY()).c_str()));
        return;
    }
    const WORD decimals = ProbeMapPositionDecimals(unit);
    // The limits stay in millimetres until both sources have been considered, and are converted to
    // the display unit once below.
    double xLimitMm = m_product->GetLength().GetMillimeters();
    double yLimitMm = m_product->GetWidth().GetMillimeters();
    // A board with a node model: its outline's extent, turned with the board.
    if (const auto* board = dynamic_cast<const CNodedPcb*>(m_product); board && board->IsNodeModelEnabled())
        if (const CPcb* pcb = board->GetPcb())
            if (const CBoardOutline* outline = pcb->GetBoardOutline()) {
                const double x = outline->GetMaxX() - outline->GetMinX();
                const double y = outline->GetMaxY() - outline->GetMinY();
                // Orientations 1 and 3 swap the sides: an outline of 250 by 100 mm then allows X
                // up to 100 and Y up to 250.
                const bool turned = pcb->GetOrientation() == 1 || pcb->GetOrientation() == 3;
                xLimitMm = turned ? y : x;
                yLimitMm = turned ? x : y;
            }
    const double xLimit = MillimetersToLengthUnit(xLimitMm, unit);
    const double yLimit = MillimetersToLengthUnit(yLimitMm, unit);
    for (int i = 0; i < count && i < static_cast<int>(GetRowCount()); ++i) {
        const CProbeMapEntry* e = m_product->GetProbeMapEntry(i);
        if (!e)
            continue;
        const ROWCOL row = static_cast<ROWCOL>(i + 1);
        // A probe number of 0 counts as not set, and the position in the map is used: the entry at
        // index 4 reads as 5.
        const int number = e->GetProbeNumber() != 0 ? e->GetProbeNumber() : i + 1;
        CString text;
        if (m_bSpecialTypeLabel && e->GetProbeType() == kSpecialProbeType) {
            text = ProbeMapGridString(IDS_SPECIAL_PROBE);
        } else {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", number);
            text = ProbeMapGridString(IDS_PROBE_NUMBER) + digits;
        }
        if (RowHasButton(row)) {
            // Bit 0 of the interval mask holds the on/off state of the probe; a click on the
            // button writes the same bit back.
            const GX_PROBE_STATE state = e->IsIntervalMaskBitSet(0) ? GX_PROBE_ON : GX_PROBE_OFF;
            const COLORREF colour = colours ? colours->GetProbeColour(i, -1) : RGB(0, 0, 0);
            // The button carries the entry index i, which the click handler reads back to find the
            // entry.
            MakeCellAProbeButton(row, ProbeColumn, text.GetString(), i, state, colour);
            SetProbeButtonProperties(row, ProbeColumn, 2);
            SetCellsTextColor(row, ProbeColumn, row, ProbeColumn, colour);
        } else {
            SetStyleRange(CGXRange(row, ProbeColumn),
                          CGXStyle().SetValue(text).SetHorizontalAlignment(GX_CENTER).SetEnabled(FALSE));
        }
        SetStyleRange(CGXRange(row, LabelColumn),
                      CGXStyle().SetValue(e->GetLabel()).SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, e->GetLabel()));
        // The cells become number edits before they get their value, decimals and range.
        MakeCellANumberEdit(row, XColumn, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
        MakeCellANumberEdit(row, YColumn, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
        SetCellValue(row, XColumn, e->GetX().GetValue(unit), decimals, 0.0, xLimit);
        SetCellValue(row, YColumn, e->GetY().GetValue(unit), decimals, 0.0, yLimit);
        // The value call leaves a range from 0 out: the limits are set here.
        SetNumberEditRange(row, XColumn, 0.0, xLimit);
        SetNumberEditRange(row, YColumn, 0.0, yLimit);
    }
}

// Labels follow editable alone, while positions need both flags: with positions FALSE and editable
// TRUE, labels can be typed and X and Y are disabled and grey.
void CProbeMapGrid::EnableEditing(BOOL positions, BOOL editable)
{
    const DWORD rows = GetRowCount();
    if (rows > 0) {
        EnableCells(DWORD{1}, LabelColumn, rows, LabelColumn, editable ? TRUE : FALSE);
        EnableCells(DWORD{1}, XColumn, rows, YColumn, positions && editable ? TRUE : FALSE);
    }
    SetEnabledLook(positions && editable, FALSE);
}

// TRUE also when there is nothing to commit, that is with no current control or one neither active
// nor modified. Otherwise the result is that of the commit itself.
BOOL CProbeMapGrid::CommitCurrentCell()
{
    CGXControl* control = GetCurrentCellControl();
    if (control == nullptr || (!control->IsActive() && !control->GetModify()))
        return TRUE;
    return CommitActiveCell(control);
}

// Changes text colours only; whether cells accept input is set in EnableEditing.
void CProbeMapGrid::SetEnabledLook(BOOL enabled, BOOL labelColumn)
{
    const DWORD rows = GetRowCount();
    if (rows == 0)
        return;
    // The colours change no entry: the grid tells nothing of them, and then
    // reports the user's edits again as it did before.
    const BOOL notifying = IsNotificationEnabled(GXNB_DATACHANGE);
    EnableAllNotifications(FALSE);
    // With buttons in use the probe column is left out, so that the probe texts keep their own
    // colours. Without labelColumn only X and Y are recoloured.
    const DWORD first = !labelColumn ? XColumn : (m_nProbeButtonMode != 0 ? LabelColumn : ProbeColumn);
    SetCellsTextColor(1, first, rows, YColumn, enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
    EnableAllNotifications(notifying);
}

// The flag tells the owner what changed: 0 for an edited label or position, 1 for a click on a
// probe button.
void CProbeMapGrid::Notify(int entry, int flag)
{
    if (m_callback)
        m_callback(kEntryChanged, this, entry, flag);
}

// Copies an edited label or position into its entry, then tells the owner. The base class gets the
// change on every path, including those that touch no entry.
BOOL CProbeMapGrid::OnDataChange(DWORD row, DWORD col, GX_DATACHANGE* record)
{
    if (row == 0 || col == ProbeColumn || !m_product || !m_formatter ||
        row > static_cast<DWORD>(m_product->GetProbeMapEntryCount()) + 1)
        return CGXGrid::OnDataChange(row, col, record);
    // A cell the user leaves reports its change before its text is stored:
    // the typed text goes into the cell first, where the entry reads it.
    if (IsCurrentCell(row, col))
        if (CGXControl* control = GetCurrentCellControl();
            control != nullptr && (control->IsActive() || control->GetModify()))
            control->Store();
    CProbeMapEntry* entry = m_product->GetProbeMapEntry(static_cast<int>(row) - 1);
    if (entry) {
        const int unit = m_formatter->GetLengthUnit();
        if (col == LabelColumn) {
            entry->SetLabel(GetCellCStringValue(row, col));
        } else if (col == XColumn || col == YColumn) {
            int error = 0;
            // Text that does not read as a number leaves the entry's position as it was, and the
            // owner is not told.
            const double value = GetCellDoubleValue(row, col, error);
            if (error)
                return CGXGrid::OnDataChange(row, col, record);
            // The cell holds a value in the display unit, so the unit goes along for the
            // conversion to millimetres.
            const CMillimeters position(value, unit);
            if (col == XColumn)
                entry->SetX(position);
            else
                entry->SetY(position);
        } else {
            return CGXGrid::OnDataChange(row, col, record);
        }
    }
    // The entry is already updated here, so a callback that reads it sees the new value.
    Notify(static_cast<int>(row) - 1, 0);
    return CGXGrid::OnDataChange(row, col, record);
}

BOOL CProbeMapGrid::OnClickedButtonRowCol(ROWCOL row, ROWCOL col)
{
    // The base class handles the click first, and the button state is read only afterwards.
    const BOOL result = CGXGrid::OnClickedButtonRowCol(row, col);
    if (m_nProbeButtonMode == 0 || !m_product || col != ProbeColumn || !RowHasButton(row))
        return result;
    int index = -1;
    GX_PROBE_STATE state = GX_PROBE_ON;
    if (!GetProbeButtonIndex(row, col, index) || !GetProbeButtonState(row, col, state))
        return result;
    CProbeMapEntry* entry = m_product->GetProbeMapEntry(index);
    // Any state other than on or off leaves the mask bit unchanged, though the owner is still told
    // of the click.
    if (entry && (state == GX_PROBE_ON || state == GX_PROBE_OFF))
        entry->SetIntervalMaskBit(0, state == GX_PROBE_ON ? 1 : 0);
    Notify(index, 1);
    return result;
}
