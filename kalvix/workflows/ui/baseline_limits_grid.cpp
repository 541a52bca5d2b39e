/*
 * Shows five limits in a grid and carries edits back into the record. FillValues puts the record
 * into the cells, temperatures in the user's unit. A typed value comes back as a style change, and
 * OnLimitChanged then reads the five cells, has them ordered, writes them again, stores them and
 * emits limitChanged. The code's own writes are kept out of that path by m_filling and by
 * switching the notification off. A formatter has to be set before layout, filling or storing,
 * which otherwise do nothing.
 */
#include "kalvix/workflows/ui/baseline_limits_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/workflows/baseline_limits.h"
#include "grid/number_edit_control.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/qt_convert.h"

#include <string>

namespace baseline_limits_grid {
namespace {

constexpr UINT kBaselineLowerFailLabel = 861;
constexpr UINT kBaselineLowerWarningLabel = 863;
constexpr UINT kBaselineTargetLabel = 865;
constexpr UINT kBaselineUpperWarningLabel = 867;
constexpr UINT kBaselineUpperFailLabel = 869;
constexpr UINT kBaselineLimitsWidths = 871;
constexpr UINT kBaselinePeakHeader = 24060;
constexpr UINT kBaselineTimeHeader = 33479;
constexpr ROWCOL kBaselineTargetRow = 3;
constexpr COLORREF kBaselineTargetGrey = 0xC0C0C0;
constexpr COLORREF kBaselineWhite = 0xFFFFFF;

// "\n" in a header text is a line break; "%s" takes the unit.
CString BaselineHeaderText(UINT id, const std::string& unit)
{
    std::string text = LoadStringText(id);
    // The string table holds a backslash and an n as two characters. The search goes on from the
    // place just replaced, and a real line break cannot match again, so the loop ends.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
        text.replace(at, 2, "\n");
    const std::size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, unit);
    return CString(text);
}

int BaselineWidth(int entry, int fallback)
{
    // The language's list, where it has the entry.
    return GetResourceListWidth(entry, kBaselineLimitsWidths, fallback);
}

} // namespace
} // namespace baseline_limits_grid

CBaseLineSurveyLimitsGrid::CBaseLineSurveyLimitsGrid(QWidget* parent, int temperatureMode,
                                                     CTemperatureLimits* temperatures, CTimeLimits* times)
    : CResultsGrid(parent), m_temperatureMode(temperatureMode), m_temperatures(temperatures), m_times(times)
{
    // A record with no style at all is still taken as an edit. With this as the context object,
    // the connection ends when the grid is destroyed.
    connect(this, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* record, LRESULT*) {
        // Only a stored value is a typed limit: colours and enabling are not.
        if (record == nullptr || m_filling > 0 || (record->pStyle != nullptr && !record->pStyle->GetIncludeValue()))
            return;
        OnLimitChanged(static_cast<int>(record->nRow), static_cast<int>(record->nCol));
    });
}

void CBaseLineSurveyLimitsGrid::InitialiseGrid()
{
    // A count rather than a flag, so that a fill inside another fill cannot end the outer one's
    // protection: edits are heard again at 0.
    ++m_filling;
    Initialize();
    EnableHeaders(TRUE, TRUE);
    SetRowCount(5);
    SetColCount(1);
    SetRowHeight(0, 0, GetRowHeight(0) * 2);
    --m_filling;
}

void CBaseLineSurveyLimitsGrid::BuildLayout()
{
    using namespace baseline_limits_grid;
    if (m_formatter == nullptr)
        return;
    ++m_filling;
    const DWORD notifications = GetNotifications();
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    // Times need one column more: column 0 holds the row number and column 1 the label, which for
    // temperatures stands in column 0.
    const ROWCOL columns = m_temperatureMode ? 1 : 2;
    const ROWCOL value = ValueColumn();
    SetRowCount(5);
    SetColCount(columns);
    // Everything is disabled first, headers included, and the four editable cells are enabled
    // again further down. The target row stays out of that list.
    EnableAllCells(FALSE);
    EnableCells(DWORD{0}, DWORD{0}, DWORD{5}, DWORD{columns}, FALSE);
    // The two lists run in opposite directions, and their order must match the row order in
    // FillValues and StoreValues. Otherwise a number would be shown or stored under the wrong
    // limit.
    const UINT temperatureLabels[5] = {kBaselineUpperFailLabel, kBaselineUpperWarningLabel, kBaselineTargetLabel,
                                       kBaselineLowerWarningLabel, kBaselineLowerFailLabel};
    const UINT timeLabels[5] = {kBaselineLowerFailLabel, kBaselineLowerWarningLabel, kBaselineTargetLabel,
                                kBaselineUpperWarningLabel, kBaselineUpperFailLabel};
    const CProductLimits* limits = m_formatter->GetProductLimits();
    if (m_temperatureMode) {
        for (ROWCOL row = 1; row <= 5; ++row)
            SetValueRange(CGXRange(row, 0), CString(LoadStringText(temperatureLabels[row - 1])));
        SetValueRange(CGXRange(0, 1), BaselineHeaderText(kBaselinePeakHeader, m_formatter->GetTemperatureUnitText()));
        SetColWidth(0, 0, BaselineWidth(0, 130));
        SetColWidth(1, 1, BaselineWidth(1, 90));
        // The cells hold numbers in the user's unit, so the range is converted before it is set: a
        // minimum of 0 °C is 32 for Fahrenheit.
        const double lowest = limits != nullptr ? m_formatter->ConvertTemperatureForDisplay(limits->GetMinimumTemperature()) : 0.0;
        const double highest = limits != nullptr ? m_formatter->ConvertTemperatureForDisplay(limits->GetMaximumTemperature()) : 0.0;
        for (ROWCOL row = 1; row <= 5; ++row) {
            MakeCellANumberEdit(row, 1, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
            SetNumberEditDecimalPlaces(row, 1, static_cast<WORD>(m_formatter->GetTemperatureDecimals()));
            SetNumberEditRange(row, 1, lowest, highest);
        }
    } else {
        const char* numbers[5] = {"1", "2", "", "3", "4"};
        for (ROWCOL row = 1; row <= 5; ++row) {
            SetValueRange(CGXRange(row, 0), CString(numbers[row - 1]));
            if (row != kBaselineTargetRow)
                SetCellBackgroundColor(row, 0, kBaselineWhite);
            MakeCellAHeader(row, 1, LoadStringText(timeLabels[row - 1]).c_str());
        }
        SetValueRange(CGXRange(0, 1), CString());
        SetValueRange(CGXRange(0, 2), BaselineHeaderText(kBaselineTimeHeader, TimeUnitLabel(*m_formatter)));
        SetColWidth(0, 0, BaselineWidth(0, 24));
        SetColWidth(1, 1, BaselineWidth(1, 130));
        SetColWidth(2, 2, BaselineWidth(2, 90));
        const int timeType = TimeFormatToGridTimeType(m_formatter->GetTimeUnit());
        const long long longest = limits != nullptr ? static_cast<long long>(limits->GetMaximumTime()) : 0;
        for (ROWCOL row = 1; row <= 5; ++row) {
            MakeCellATime(row, 2, 1, timeType);
            SetTimeEditRange(row, 2, 0, longest);
        }
    }
    for (ROWCOL row : {1u, 2u, 4u, 5u})
        EnableCells(DWORD{row}, DWORD{value}, DWORD{row}, DWORD{value}, TRUE);
    SetCellBackgroundColor(kBaselineTargetRow, value, kBaselineTargetGrey);
    EnableCellSelection(FALSE);
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    ResizeToFitApplyTheme(5, columns, 20);
    // The window is as large as the five limits need, so that no scroll bar
    // hides a column.
    int width = 2 * frameWidth() + 2;
    // Both loops start at 0 to count the header column and row. They have to run after the resize,
    // or the minimum size would be taken from old widths and heights.
    for (ROWCOL column = 0; column <= columns; ++column)
        width += GetColWidth(column);
    int height = 2 * frameWidth() + 2;
    for (ROWCOL row = 0; row <= 5; ++row)
        height += GetRowHeight(row);
    setMinimumSize(width, height);
    SetNotifications(notifications);
    // The saved mask is put back first, then style changes are switched on whatever it held,
    // because typing reaches OnLimitChanged through them.
    EnableNotification(GXNB_STYLECHANGED, TRUE);
    --m_filling;
}

void CBaseLineSurveyLimitsGrid::FillValues(bool relayout)
{
    if (relayout)
        BuildLayout();
    if (m_formatter == nullptr)
        return;
    // The record that belongs to the mode is used; when it is null the cells keep what they show.
    if (m_temperatureMode && m_temperatures != nullptr) {
        const CTemperatureLimits& l = *m_temperatures;
        const double rows[5] = {
            l.GetUpperFail(), l.GetUpperWarning(),
            l.GetShownNominal(), l.GetLowerWarning(),
            l.GetLowerFail()};
        double shown[5];
        for (int i = 0; i < 5; ++i)
            shown[i] = m_formatter->ConvertTemperatureForDisplay(rows[i]);
        WriteRows(shown);
    } else if (!m_temperatureMode && m_times != nullptr) {
        const CTimeLimits& l = *m_times;
        const long long rows[5] = {
            l.GetLowerFail().GetMilliseconds(), l.GetLowerWarning().GetMilliseconds(),
            l.GetShownNominal().GetMilliseconds(),
            l.GetUpperWarning().GetMilliseconds(), l.GetUpperFail().GetMilliseconds()};
        WriteTimeRows(rows);
    }
}

// Rows in the user's unit; the writes notify nobody.
void CBaseLineSurveyLimitsGrid::WriteRows(const double rows[5])
{
    ++m_filling;
    const DWORD notifications = GetNotifications();
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    for (ROWCOL row = 1; row <= 5; ++row) {
        // The rows come in the user's unit while FormatTemperature is given Celsius, so the value
        // is turned back first: 1112 °F goes in as 600.
        const double celsius = m_formatter->ConvertTemperatureFromDisplay(rows[row - 1]);
        SetValueRange(CGXRange(row, 1), CString(m_formatter->FormatTemperature(celsius)));
    }
    SetNotifications(notifications);
    --m_filling;
}

void CBaseLineSurveyLimitsGrid::WriteTimeRows(const long long rows[5])
{
    ++m_filling;
    const DWORD notifications = GetNotifications();
    EnableNotification(GXNB_STYLECHANGED, FALSE);
    // Times go in as milliseconds, with no conversion here; the cells got their time type in
    // BuildLayout.
    for (ROWCOL row = 1; row <= 5; ++row)
        SetCellValue(row, 2, rows[row - 1], 0LL, 0LL);
    SetNotifications(notifications);
    --m_filling;
}

bool CBaseLineSurveyLimitsGrid::ReadRows(double rows[5]) const
{
    for (ROWCOL row = 1; row <= 5; ++row) {
        double value = 0.0;
        // One unreadable cell fails the whole read. The array may be partly filled by then, so the
        // callers drop it and leave the record as it was.
        if (!m_formatter->ParseDouble(GetValueRowCol(row, 1).str(), value))
            return false;
        rows[row - 1] = value;
    }
    return true;
}

bool CBaseLineSurveyLimitsGrid::ReadTimeRows(long long rows[5]) const
{
    auto* self = const_cast<CBaseLineSurveyLimitsGrid*>(this);
    for (ROWCOL row = 1; row <= 5; ++row) {
        long long ms = 0;
        if (!self->GetCellTimeValue(row, 2, ms))
            return false;
        rows[row - 1] = ms;
    }
    return true;
}

void CBaseLineSurveyLimitsGrid::StoreValues()
{
    if (m_formatter == nullptr)
        return;
    if (m_temperatureMode && m_temperatures != nullptr) {
        double rows[5];
        if (!ReadRows(rows))
            return;
        // Conversion waits until the five cells have been read, so the record is changed either
        // completely or not at all.
        for (double& v : rows)
            v = m_formatter->ConvertTemperatureFromDisplay(v);
        m_temperatures->SetUpperFail(rows[0]);
        m_temperatures->SetUpperWarning(rows[1]);
        m_temperatures->SetNominal(rows[2]);
        m_temperatures->SetLowerWarning(rows[3]);
        m_temperatures->SetLowerFail(rows[4]);
    } else if (!m_temperatureMode && m_times != nullptr) {
        long long rows[5];
        if (!ReadTimeRows(rows))
            return;
        // Row 1 is the lower fail here, whereas the temperature table starts with the upper fail.
        m_times->SetLowerFail(CMilliseconds(rows[0]));
        m_times->SetLowerWarning(CMilliseconds(rows[1]));
        m_times->SetNominal(CMilliseconds(rows[2]));
        m_times->SetUpperWarning(CMilliseconds(rows[3]));
        m_times->SetUpperFail(CMilliseconds(rows[4]));
    }
}

void CBaseLineSurveyLimitsGrid::OnLimitChanged(int row, int column)
{
    if (m_formatter == nullptr || row < 1 || row > 5 || column != static_cast<int>(ValueColumn()))
        return;
    if (m_temperatureMode) {
        double rows[5];
        if (!ReadRows(rows))
            return;
        // The edited row is passed along because order could be restored in several ways: the
        // ordering has to know which limit the user has just set.
        OrderBaselineTemperatureRows(rows, row);
        // m_filling is raised during this write, so it does not lead back into OnLimitChanged.
        WriteRows(rows);
    } else {
        long long rows[5];
        if (!ReadTimeRows(rows))
            return;
        OrderBaselineTimeRows(rows, row);
        WriteTimeRows(rows);
    }
    // StoreValues reads the cells again, so the record gets the ordered numbers as formatted in
    // the cells rather than those in the array. The signal comes after the storing, so that a
    // listener finds the new limits in the record.
    StoreValues();
    emit limitChanged(row, column);
}

QString CBaseLineSurveyLimitsGrid::CellText(int row) const
{
    // The header row and rows past the end give an empty text instead of a grid lookup.
    if (row < 1 || row > static_cast<int>(GetRowCount()))
        return QString();
    return kalvix::ui::ToQString(GetValueRowCol(static_cast<ROWCOL>(row), ValueColumn()));
}
