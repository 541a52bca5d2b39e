/*
 * Lets the user list, edit, add and delete lethality sets as grid rows. FillLethalitySets copies
 * the sets from the parameters into cells and StoreLethalitySets replaces the whole stored list
 * from the cells; adding and deleting in between change the grid alone. Temperatures come in and
 * go out in Celsius and are converted at the cells when Fahrenheit is shown. When no set is left,
 * a placeholder row takes the place of the data, and m_bPlaceholderShown keeps the other methods
 * from reading it as a set.
 */
#include "kalvix/analysisui/ui/alarm_grids/lethality_parameters_grid.h"

#include "grid/number_edit_control.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"

#include <QLayout>

#include <algorithm>

namespace {

constexpr int kLethalityNameCol = 1, kLethalityReferenceCol = 2, kLethalityZCol = 3, kLethalityTimeCol = 4;
// Both limits are in milliseconds: 1000 is one second and 6000000 is 100 minutes.
constexpr long long kLethalityShortestTime = 1000, kLethalityLongestTime = 6000000;
// The D value is edited and shown as minutes and seconds whatever the
// user's time format: its heading names that form.
constexpr int kLethalityDValueFormat = 2;

} // namespace

void CLethalityParametersGrid::FillLethalitySets()
{
    if (!m_pF0Parameters || !m_pUnitsFormatter)
        return;
    LockUpdate(TRUE);
    // Going through zero rows drops the old rows first, so no cell of an earlier fill or
    // placeholder is carried over.
    SetRowCount(0);
    SetRowCount(m_pF0Parameters->GetLethalityParametersCount());
    SetColCount(kLethalityTimeCol);
    EnableHeaders(TRUE, TRUE);
    const CString unit(m_pUnitsFormatter->GetTemperatureUnitText().c_str());
    auto heading = [](UINT id, const CString& unitText) {
        CString text;
        text.Format("%s (%s)", AlarmGridText(id).GetString(), unitText.GetString());
        return text;
    };
    SetCellValue(0, kLethalityNameCol, AlarmGridText(33681).GetString());
    SetCellValue(0, kLethalityReferenceCol, heading(33498, unit).GetString());
    SetCellValue(0, kLethalityZCol, heading(33499, unit).GetString());
    SetCellValue(0, kLethalityTimeCol,
                 heading(33500, m_pUnitsFormatter->GetTimeUnitText(false, true, kLethalityDValueFormat).c_str())
                     .GetString());
    for (int col = 0; col <= kLethalityTimeCol; ++col) {
        int width = GetColWidth(col);
        GetResourceListInt(col, 24181, &width);
        SetColWidth(col, width);
    }
    // Headings the layout's widths would cut widen their columns.
    GrowGridColumnsToHeadings(this, 0, GetColCount());
    if (m_pF0Parameters->GetLethalityParametersCount() > 0) {
        m_bPlaceholderShown = 0;
        for (int i = 0; i < m_pF0Parameters->GetLethalityParametersCount(); ++i) {
            const CLethalityParameters* set = m_pF0Parameters->GetLethalityParameters(i);
            MakeLethalityRow(i + 1, set->m_referenceTemperature.GetCelsius(), set->m_zValue.GetCelsius(),
                             set->m_dValue.GetMilliseconds(), set->m_strName);
        }
    } else {
        AddPlaceholderRow();
    }
    ResizeToRows();
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    EnableAllCells(m_bEditable);
    // The heading row is disabled after EnableAllCells, which would otherwise switch it on again.
    EnableCells(0, 0, 0, kLethalityTimeCol, FALSE);
    if (!m_bPlaceholderShown) {
        // Column 0 holds the row number, which is derived from the position and not for editing.
        EnableCells(1, 0, GetRowCount(), 0, FALSE);
        setFocus();
        SetCurrentCell(GetRowCount(), 1, 10);
    }
    LockUpdate(FALSE);
    Redraw();
}

// Builds one row from Celsius temperatures and a time in milliseconds, for stored sets and new
// ones alike. The row must already exist.
void CLethalityParametersGrid::MakeLethalityRow(int row, double reference, double z, long long decimalReduction,
                                                const CString& name)
{
    const bool fahrenheit = m_pUnitsFormatter->GetTemperatureUnit() == 1;
    SetCellValue(row, 0, row);
    SetCellValue(row, kLethalityNameCol, name.GetString());
    MakeCellANumberEdit(row, kLethalityReferenceCol, 3, GX_NUMBER_DOUBLE);
    SetNumberEditDecimalPlaces(row, kLethalityReferenceCol, 2);
    // The last argument of the conversion is 1 for a temperature and 0 for a difference. The
    // reference is a temperature, so its limits of -200 and 1370 become -328 and 2498 in
    // Fahrenheit.
    SetNumberEditRange(row, kLethalityReferenceCol, fahrenheit ? CelsiusToFahrenheit(-200.0, 1) : -200.0,
                       fahrenheit ? CelsiusToFahrenheit(1370.0, 1) : 1370.0);
    SetCellValue(row, kLethalityReferenceCol, fahrenheit ? CelsiusToFahrenheit(reference, 1) : reference);
    MakeCellANumberEdit(row, kLethalityZCol, 3, GX_NUMBER_DOUBLE);
    SetNumberEditDecimalPlaces(row, kLethalityZCol, 2);
    // The z value is a temperature difference, so it is scaled without the offset of 32: 10
    // degrees Celsius become 18, not 50, and the lower limit 0.1 becomes 0.18.
    SetNumberEditRange(row, kLethalityZCol, fahrenheit ? CelsiusToFahrenheit(0.1, 0) : 0.1,
                       fahrenheit ? CelsiusToFahrenheit(1370.0, 0) : 1370.0);
    SetCellValue(row, kLethalityZCol, fahrenheit ? CelsiusToFahrenheit(z, 0) : z);
    MakeCellATime(row, kLethalityTimeCol, 1, TimeFormatToGridTimeType(kLethalityDValueFormat));
    SetTimeEditRange(row, kLethalityTimeCol, kLethalityShortestTime, kLethalityLongestTime);
    SetCellValue(row, kLethalityTimeCol, decimalReduction, 0LL, 0LL);
}

// Appends a row of default values and an empty name. The parameters supply the defaults but do not
// get the new set until StoreLethalitySets runs.
void CLethalityParametersGrid::AddLethalitySet()
{
    if (!m_pF0Parameters || !m_pUnitsFormatter)
        return;
    // The placeholder has to go before the rows are counted, or the first real set would land in
    // row 2.
    if (m_bPlaceholderShown)
        RemovePlaceholderRow();
    LockUpdate(TRUE);
    // The flag is 1 for Celsius and 0 for Fahrenheit, the reverse of the test on the unit. The
    // defaults are still read in Celsius, as MakeLethalityRow expects.
    const int celsius = m_pUnitsFormatter->GetTemperatureUnit() == 1 ? 0 : 1;
    const short type = m_pF0Parameters->GetType();
    const int row = GetRowCount() + 1;
    SetRowCount(row);
    MakeLethalityRow(row, CF0AnalysisParameters::GetDefaultReferenceTemperature(celsius, type).GetCelsius(),
                     CF0AnalysisParameters::GetDefaultZValue(celsius, type).GetCelsius(),
                     CF0AnalysisParameters::GetDefaultDValue().GetMilliseconds(), CString());
    ResizeToRows();
    EnableCells(row, 0, row, 0, FALSE);
    LockUpdate(FALSE);
    setFocus();
    SetCurrentCell(row, 1);
    Redraw();
}

// Deletes the row of the current cell from the grid only. It returns 0 and changes nothing when
// there is no set, no current cell, or the heading is current.
int CLethalityParametersGrid::DeleteCurrentLethalitySet()
{
    if (m_bPlaceholderShown || GetRowCount() == 0)
        return 0;
    ROWCOL current = 0, col = 0;
    if (!GetCurrentCell(current, col) || current == 0)
        return 0;
    const int row = static_cast<int>(current);
    DeleteRows(row, row);
    // The numbers in column 0 are plain cell values, so the rows below the deleted one need new
    // ones.
    for (int r = 1; r <= GetRowCount(); ++r)
        SetCellValue(r, 0, r);
    if (GetRowCount() == 0)
        AddPlaceholderRow();
    ResizeToRows();
    // The selection stays on the same row number, or moves up when the last row went: deleting row
    // 4 of 4 selects row 3.
    if (!m_bPlaceholderShown)
        SetCurrentCell(std::min(GetRowCount(), row), col);
    return 1;
}

// Replaces all rows by a single one whose text spans every column. The columns must be set up
// first, because the span reaches to GetColCount.
void CLethalityParametersGrid::AddPlaceholderRow()
{
    m_bPlaceholderShown = 1;
    SetRowCount(0);
    SetRowCount(1);
    SetCellBackgroundColor(1, 0, kAlarmPlaceholderColour);
    SetCoveredCellsRowCol(1, 0, 1, GetColCount());
    SetCellValue(1, 0, AlarmGridText(33543).GetString());
}

void CLethalityParametersGrid::RemovePlaceholderRow()
{
    m_bPlaceholderShown = 0;
    // The span is cut back to one cell before the row is deleted, so that it does not outlast the
    // placeholder.
    SetCoveredCellsRowCol(1, 0, 1, 0);
    DeleteRows(1, 1);
}

void CLethalityParametersGrid::StoreLethalitySets()
{
    if (!m_pF0Parameters || !m_pUnitsFormatter)
        return;
    // The old sets are removed even when the placeholder is shown; that is how a grid emptied by
    // the user stores an empty list.
    m_pF0Parameters->RemoveAllLethalityParameters();
    if (m_bPlaceholderShown)
        return;
    const bool fahrenheit = m_pUnitsFormatter->GetTemperatureUnit() == 1;
    for (int row = 1; row <= GetRowCount(); ++row) {
        int error = 0;
        double reference = GetCellDoubleValue(row, kLethalityReferenceCol, error);
        double z = GetCellDoubleValue(row, kLethalityZCol, error);
        // This reverses MakeLethalityRow with the same flags: 1 for the reference temperature, 0
        // for the z difference.
        if (fahrenheit) {
            reference = FahrenheitToCelsius(reference, 1);
            z = FahrenheitToCelsius(z, 0);
        }
        long long time = 0;
        GetCellTimeValue(row, kLethalityTimeCol, time);
        m_pF0Parameters->AddLethalityParameters(new CLethalityParameters(
            CDegreesC(reference, kUnitCelsius), CDegreesC(z, kUnitCelsius), CMilliseconds(time),
            GetValueRowCol(row, kLethalityNameCol)));
    }
}

void CLethalityParametersGrid::SetTimeColumnEnabled(BOOL enabled)
{
    if (m_bPlaceholderShown || GetRowCount() == 0)
        return;
    // The column is live only if the caller wants it and the grid itself is enabled.
    const BOOL on = enabled && isEnabled();
    EnableCells(1, kLethalityTimeCol, GetRowCount(), kLethalityTimeCol, on);
    // The colour starts at row 0 so that the heading greys with its column, while the enabling
    // above starts at row 1 and leaves the heading disabled.
    SetCellsTextColor(0, kLethalityTimeCol, GetRowCount(), kLethalityTimeCol, on ? 0 : kAlarmGreyText);
}

void CLethalityParametersGrid::ResizeToRows()
{
    // A limit of zero or less means no row limit, and the grid is fitted into m_rcFit. Otherwise
    // at most m_nMaxRows rows set the height: with 6 allowed, 9 rows are sized as 6.
    if (m_nMaxRows <= 0)
        ResizeToFit(GetRowCount(), GetColCount(), m_rcFit, GX_MAXIMUM_BOTH);
    else
        ResizeToFit(std::min(m_nMaxRows, GetRowCount()), GetColCount());
    // In a page's layout the grid keeps the place the layout gives it:
    // sized to its rows and columns it would reach past that place, its last
    // rows and its last columns cut off with no scroll bar to reach them.
    QWidget* parent = parentWidget();
    QLayout* layout = parent != nullptr ? parent->layout() : nullptr;
    // A grid that its parent's layout does not hold directly has an index below 0 and keeps the
    // size fitted above.
    if (layout == nullptr || layout->indexOf(this) < 0)
        return;
    // The layout has to place the grid again before the viewport is measured, otherwise the scroll
    // bars would be worked out from the fitted size.
    layout->invalidate();
    layout->activate();
    SetClientSize(viewport()->width(), viewport()->height());
    UpdateScrollBars();
}
