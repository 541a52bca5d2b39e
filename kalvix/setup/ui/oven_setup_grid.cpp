/*
 * Fills a grid with the zones inside a process file's oven and writes typed names and temperatures
 * back to the oven and the recipe. Setup lays out the columns and leaves the placeholder row; Fill
 * then replaces it with one row per inside zone, once a formatter and a process file are set.
 * Edits come back through the style change notification to OnCellChanged, which finds the zone by
 * counting inside zones just as Fill did. Two flags guard that path: m_bFilling marks the grid's
 * own writes, and m_bPlaceholder marks a row that stands for no zone.
 */
#include "kalvix/setup/ui/oven_setup_grid.h"

#include "grid/number_edit_control.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/oven_setup_marker_grid.h"

#include <algorithm>
#include <string>

namespace {

constexpr UINT kSetupNoZonesText = 508;
constexpr UINT kOvenGridZoneHeader = 354;
constexpr UINT kOvenGridNameHeader = 355;
constexpr COLORREF kSetupPlaceholderColour = 0xE1E1E1;
constexpr int kOvenGridNameColumn = 1;
constexpr int kOvenGridFirstColumn = 2;
constexpr int kOvenGridSecondColumn = 3;

CString OvenGridText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

}  // namespace

void ShowSetupGridPlaceholder(CGXGrid* grid, int lastColumn)
{
    // Going through zero rows drops the old rows first, so the single row that follows is a new
    // one.
    grid->SetRowCount(0);
    grid->SetRowCount(1);
    grid->SetCoveredCellsRowCol(1, 0, 1, static_cast<ROWCOL>(lastColumn));
    grid->SetValueRange(CGXRange(1, 0), OvenGridText(kSetupNoZonesText));
    grid->SetStyleRange(CGXRange(1, 0, 1, static_cast<ROWCOL>(lastColumn)),
                        CGXStyle().SetInterior(kSetupPlaceholderColour).SetEnabled(FALSE));
}

COvenSetupGrid::COvenSetupGrid(QWidget* parent) : CGXGrid(parent)
{
    // Fill and ShowPlaceholder write cell values too and would come back here as if typed;
    // m_bFilling holds those off. Row 0 holds the headings, so Setup's texts are not taken for
    // edits either.
    connect(this, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* change, LRESULT*) {
        // Only a stored value is a typed temperature or name: enabling a
        // cell, or its colour, writes nothing to the recipe.
        if (change != nullptr && change->nRow > 0 && !m_bFilling &&
            (change->pStyle == nullptr || change->pStyle->GetIncludeValue()))
            OnCellChanged(static_cast<int>(change->nRow), static_cast<int>(change->nCol));
    });
}

// Missing options count as two temperatures.
bool COvenSetupGrid::ZonesHaveTwoTemperatures(const CGlobalOptions* options)
{
    return options == nullptr || options->GetProductFamily() != kFamilyOven ||
           options->GetOvenZonesHaveLowerAndUpperHeaters() != 0;
}

// No member keeps this setting and Fill makes its rows anew, so it has to be applied again after
// each Fill. With m_lockedRows {false, true} and editable true, row 1 opens and row 2 stays
// read-only.
void COvenSetupGrid::SetTemperaturesEditable(bool editable)
{
    if (m_bPlaceholder)
        return;
    const ROWCOL rows = GetRowCount();
    for (ROWCOL row = 1; row <= rows; ++row) {
        const bool locked = row <= m_lockedRows.size() && m_lockedRows[row - 1];
        const BOOL enable = editable && !locked ? TRUE : FALSE;
        SetStyleRange(CGXRange(row, kOvenGridFirstColumn, row, kOvenGridSecondColumn),
                      CGXStyle().SetEnabled(enable).SetReadOnly(enable ? FALSE : TRUE));
    }
}

void COvenSetupGrid::Setup()
{
    // The headings need the temperature unit, so the formatter must be set before Setup; without
    // one the grid gets no columns.
    if (!m_formatter)
        return;
    SetRowCount(1);
    // Column 0 is the row heading and is not counted, so three columns give the indices 0 to 3.
    SetColCount(3);
    // A stored cell reaches the recipe (OnCellChanged) through this.
    EnableNotification(GXNB_STYLECHANGED, TRUE);
    const CString unit = m_formatter->GetTemperatureUnitText().c_str();
    CString first;
    CString second;
    // The heading texts are format strings that take the unit.
    first.Format(OvenGridText(IDS_FIRST_HEADER), unit.GetString());
    second.Format(OvenGridText(IDS_SECOND_HEADER), unit.GetString());
    SetValueRange(CGXRange(0, 0), OvenGridText(kOvenGridZoneHeader));
    SetValueRange(CGXRange(0, kOvenGridNameColumn), OvenGridText(kOvenGridNameHeader));
    SetValueRange(CGXRange(0, kOvenGridFirstColumn), first);
    SetValueRange(CGXRange(0, kOvenGridSecondColumn), second);
    for (int c = 0; c <= kOvenGridSecondColumn; ++c) {
        // A missing or empty entry keeps the default width.
        int width = GetResourceListWidth(c, IDS_COLUMN_WIDTHS, c == 0 ? 45 : 100);
        SetColWidth(static_cast<ROWCOL>(c), static_cast<ROWCOL>(c), width);
    }
    // The widths were measured for another font.
    GrowGridColumnsToHeadings(this, 0, kOvenGridSecondColumn);
    // Hiding the first column has to follow the growing above, which covers that column as well.
    // Fill repeats both steps in the same order.
    if (m_bSingleTemperature) {
        CString single;
        single.Format(OvenGridText(IDS_SINGLE_HEADER), unit.GetString());
        SetValueRange(CGXRange(0, kOvenGridSecondColumn), single);
        SetColWidth(kOvenGridFirstColumn, kOvenGridFirstColumn, 0);
    }
    ShowPlaceholder();
}

void COvenSetupGrid::ShowPlaceholder()
{
    // m_bPlaceholder is set only after the text is written, so until then m_bFilling alone keeps
    // the text from being handled as a typed value.
    m_bFilling = true;
    ShowSetupGridPlaceholder(this, kOvenGridSecondColumn);
    m_bFilling = false;
    m_bPlaceholder = 1;
}

// Removes row 1 whatever it holds, so this is meant for a grid that is showing the placeholder.
void COvenSetupGrid::ClearPlaceholder()
{
    if (GetRowCount() >= 1)
        RemoveRows(1, 1);
    m_bPlaceholder = 0;
}

// Counts only inside zones, in oven order. If zones 1 and 3 of 0 to 3 are inside, row 1 gives 1,
// row 2 gives 3 and row 3 gives -1.
int COvenSetupGrid::ZoneOfRow(int row) const
{
    const COven* oven = m_processFile ? m_processFile->m_pOven : nullptr;
    if (!oven || row < 1)
        return -1;
    int seen = 0;
    for (int i = 0; i < oven->GetZoneCount(); ++i)
        if (oven->GetZone(i)->IsInsideOven() && ++seen == row)
            return i;
    return -1;
}

CRecipe* COvenSetupGrid::Recipe() const
{
    if (m_recipe != nullptr)
        return m_recipe;
    return m_processFile != nullptr ? m_processFile->m_pRecipe : nullptr;
}

void COvenSetupGrid::Fill()
{
    if (!m_formatter || !m_processFile || !m_processFile->m_pOven)
        return;
    const COven& oven = *m_processFile->m_pOven;
    // Without a recipe the zones are listed with empty temperatures.
    const CRecipe* recipe = Recipe();
    // This range applies as it stands, in the displayed unit, when there are no product limits.
    // Limits are converted, because the cells hold displayed values.
    double minimum = -273.0;
    double maximum = 2000.0;
    if (const CProductLimits* limits = m_formatter->GetProductLimits()) {
        minimum = m_formatter->ConvertTemperatureForDisplay(limits->GetMinimumTemperature());
        maximum = m_formatter->ConvertTemperatureForDisplay(limits->GetMaximumTemperature());
    }
    const WORD decimals = static_cast<WORD>(std::max(0, m_formatter->GetTemperatureDecimals()));
    // Stays set until the last row is written; otherwise each value put into a cell would be
    // stored back into the recipe.
    m_bFilling = true;
    SetRowCount(0);
    m_bPlaceholder = 0;
    m_lockedRows.clear();
    int row = 0;
    // Counts heated zones apart from rows: inside zones that are heated, unheated and heated get
    // the labels 1, blank and 2.
    int heated = 0;
    for (int i = 0; i < oven.GetZoneCount(); ++i) {
        const CZone* zone = oven.GetZone(i);
        if (!zone->IsInsideOven())
            continue;
        SetRowCount(static_cast<ROWCOL>(++row));
        if (m_bHeatedMarkers) {
            COvenSetupMarkerGrid markers(this);
            SMarkerCellStyle style;
            InitGridCellStyle(style, 4, 1);
            const CString label = zone->IsHeated() ? CString(std::to_string(++heated).c_str()) : CString();
            SetGridCellMarker(style, &markers, label, zone->IsHeated() ? TRUE : FALSE, row, 0);
        } else {
            CString number;
            number.Format("%d", row);
            SetValueRange(CGXRange(static_cast<ROWCOL>(row), 0), number);
        }
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), kOvenGridNameColumn), zone->GetName());
        if (!m_bNamesEditable)
            EnableCells(row, 0, row, kOvenGridNameColumn, FALSE);
        CDegreesC first;
        CDegreesC second;
        int timed = 0;
        // The recipe settings are looked up by the oven zone index i, not by the grid row, as the
        // two differ once a zone lies outside. A zone without settings shows 0.0, written without
        // conversion.
        const bool known = recipe != nullptr && recipe->GetOvenSettings().GetZoneCount() > 0 &&
                           recipe->GetOvenSettings().GetZoneSettings(i, first, second, timed);
        for (int c : {kOvenGridFirstColumn, kOvenGridSecondColumn}) {
            if (recipe == nullptr)
                continue;
            MakeCellANumberEdit(static_cast<DWORD>(row), static_cast<DWORD>(c),
                                GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
            const double celsius = known ? (c == kOvenGridFirstColumn ? first : second).GetCelsius() : 0.0;
            SetCellValue(static_cast<DWORD>(row), static_cast<DWORD>(c),
                         known ? m_formatter->ConvertTemperatureForDisplay(celsius) : 0.0, decimals, minimum,
                         maximum);
        }
        // One entry is added for every row, locked or not, because SetTemperaturesEditable reads
        // the entry at row - 1.
        const bool locked = m_bFlaggedLocked && known && timed != 0;
        m_lockedRows.push_back(locked);
        if (locked)
            EnableCells(row, kOvenGridFirstColumn, row, kOvenGridSecondColumn, FALSE);
    }
    // Cleared before ShowPlaceholder, which sets and clears the flag itself.
    m_bFilling = false;
    if (row == 0)
        ShowPlaceholder();
    // The owner may have given the grid its own font since.
    GrowGridColumnsToHeadings(this, 0, kOvenGridSecondColumn);
    if (m_bSingleTemperature)
        SetColWidth(kOvenGridFirstColumn, kOvenGridFirstColumn, 0);
    setFocus(Qt::OtherFocusReason);
}

void COvenSetupGrid::OnCellChanged(int row, int column)
{
    if (m_bPlaceholder || !m_formatter || !m_processFile || !Recipe())
        return;
    // An index of 0 or more also proves that the oven exists, which the renaming below relies on.
    const int zoneIndex = ZoneOfRow(row);
    if (zoneIndex < 0)
        return;
    if (column == kOvenGridNameColumn) {
        if (!m_bNamesEditable)
            return;
        m_processFile->m_pOven->GetZone(zoneIndex)->SetName(GetCellCStringValue(static_cast<DWORD>(row), kOvenGridNameColumn));
        return;
    }
    if (column != kOvenGridFirstColumn && column != kOvenGridSecondColumn)
        return;
    // Typing 150 over a pair of 180 and 180 puts 150 in the second cell too. The flag stops that
    // write from calling this method again, so the pair is stored once, below.
    if (column == kOvenGridFirstColumn) {
        m_bFilling = true;
        SetValueRange(CGXRange(static_cast<ROWCOL>(row), kOvenGridSecondColumn),
                      GetCellCStringValue(static_cast<DWORD>(row), kOvenGridFirstColumn));
        m_bFilling = false;
    }
    int error = 0;
    // Both cells are read whichever one changed, because the recipe takes the two temperatures
    // together, in Celsius.
    const double first = GetCellDoubleValue(static_cast<DWORD>(row), kOvenGridFirstColumn, error);
    const double second = GetCellDoubleValue(static_cast<DWORD>(row), kOvenGridSecondColumn, error);
    Recipe()->GetOvenSettings().SetZoneTemperatures(
        zoneIndex, CDegreesC(m_formatter->ConvertTemperatureFromDisplay(first), kUnitCelsius),
        CDegreesC(m_formatter->ConvertTemperatureFromDisplay(second), kUnitCelsius));
    if (m_temperatureChanged)
        m_temperatureChanged();
}

void COvenSetupGrid::RemoveZone()
{
    if (m_bPlaceholder || !m_processFile || !m_processFile->m_pOven || !m_processFile->m_pRecipe)
        return;
    COven& oven = *m_processFile->m_pOven;
    const int inside = oven.GetZoneCount(0, 1);
    if (inside == 0)
        return;
    ROWCOL row = 0;
    ROWCOL col = 0;
    // No current cell, or one outside the zone rows, means the last row: with 5 inside zones and
    // no current cell, row 5 is removed.
    int current = GetCurrentCell(row, col) ? static_cast<int>(row) : 0;
    if (current < 1 || current > inside)
        current = inside;
    oven.RemoveZone(ZoneOfRow(current));
    // The positions are worked out before the recipe is adapted, so the recipe is fitted to the
    // finished oven.
    oven.RecalculateZonePositions();
    m_processFile->m_pRecipe->AdaptToOven(oven);
    Fill();
    // After row 5 of 5 is removed, min(5, 4) selects row 4. When the last inside zone went, Fill
    // has put up the placeholder and nothing is selected.
    if (!m_bPlaceholder)
        SetCurrentCell(static_cast<ROWCOL>(std::min(current, static_cast<int>(GetRowCount()))), kOvenGridNameColumn);
}
