/*
 * Lays out a specification curve's points as grid columns and fills in their times, intervals,
 * temperatures and means. LayoutCurve sets the column count, styles and input limits, remembers
 * the curve and then calls FillValues, which rereads the points and writes the values. Both raise
 * a shared counter while they write, so that the style-change handler reports only changes made
 * outside them. The grid does not write typed values back to the curve; it only emits the cell's
 * row and column.
 */
#include "kalvix/prediction/ui/pat_edit_grid.h"

#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/specification_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "grid/number_edit_control.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"

namespace pat_edit_grid_local {
constexpr UINT kPatTimeLabel = 475;
constexpr UINT kPatIntervalLabel = 5458;
constexpr UINT kPatTemperatureLabel = 150;
constexpr UINT kPatSegmentMeanLabel = 1742;
constexpr UINT kPatAverageLabel = 1736;
constexpr UINT kPatAdjustedLabel = 1734;
constexpr UINT kPatColumnWidths = 1743;
constexpr COLORREF kPatGridFiller = 0xF0FBFF;
constexpr double kPatHighestGridTemperature = 2000.0;
constexpr long long kPatPointSpacingMs = 1000;
constexpr long long kPatLongestProfileMs = 864000000;

// Looks the label up by id and uses the English fallback when the lookup gives an empty text.
CString PatLabel(UINT id, const char* fallback)
{
    CString text = LoadWizardString(id);
    return text.IsEmpty() ? CString(fallback) : text;
}
} // namespace pat_edit_grid_local

CProfileAdjustedTemperatureEditGrid::CProfileAdjustedTemperatureEditGrid(QWidget* parent) : CGXGrid(parent)
{
    // The handler below learns of typed cells through this notification.
    EnableNotification(GXNB_STYLECHANGED, TRUE);
    connect(this, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* record, LRESULT*) {
        // Drops the grid's own writes, the label column and all rows but 1 to 3, so a listener can
        // take column - 1 as a point index.
        if (record == nullptr || m_bFilling || record->nCol < 1 || record->nRow < kTimeRow ||
            record->nRow > kTemperatureRow)
            return;
        emit cellTyped(static_cast<int>(record->nRow), static_cast<int>(record->nCol));
    });
}

// Must run again whenever the number of points changes, because FillValues does not adjust the
// columns. If the curve, its ideal trace or the formatter is missing, the previous layout and
// curve stay in place.
void CProfileAdjustedTemperatureEditGrid::LayoutCurve(CToleranceCurve* curve)
{
    using namespace pat_edit_grid_local;
    if (curve == nullptr || curve->GetIdealTrace() == nullptr || m_pFormatter == nullptr)
        return;
    // A counter rather than a flag, so nested fills keep the handler silent until the outermost
    // one ends. The early return comes before it, which keeps the count balanced.
    ++m_bFilling;
    // Kept without ownership and read again by each FillValues, so the curve must stay alive for
    // as long as the grid may be refilled.
    m_pCurve = curve;
    const int n = static_cast<int>(ReadSpecificationPoints(curve->GetIdealTrace()).size());
    // A trace without points still gets one value column, so the ranges from column 1 to last
    // below stay valid.
    const auto last = static_cast<ROWCOL>(std::max(n, 1));
    SetRowCount(kAdjustedRow);
    SetColCount(last);
    // Clears old values and makes the whole grid editable first; the calls below then lock single
    // cells. In a later layout with more points, the interval cell that used to be last accepts
    // input again.
    SetStyleRange(CGXRange(0, 0, kAdjustedRow, last), CGXStyle().SetValue("").SetReadOnly(FALSE).SetEnabled(TRUE));
    HideRows(0, 0, TRUE);
    SetValueRange(CGXRange(kTimeRow, 0), PatLabel(kPatTimeLabel, "Time"));
    SetValueRange(CGXRange(kIntervalRow, 0), PatLabel(kPatIntervalLabel, "Duration"));
    SetValueRange(CGXRange(kTemperatureRow, 0),
                  FillWizardFormat(PatLabel(kPatTemperatureLabel, "Temperature (%s)"),
                                   {CString(m_pFormatter->GetTemperatureUnitText().c_str())}));
    SetValueRange(CGXRange(kSegmentMeanRow, 0), PatLabel(kPatSegmentMeanLabel, "Segment mean"));
    SetValueRange(CGXRange(kAverageRow, 0), PatLabel(kPatAverageLabel, "Profile mean"));
    SetValueRange(CGXRange(kAdjustedRow, 0), PatLabel(kPatAdjustedLabel, "Profile-adjusted temperature"));
    // The first point stays at 0; the last has no interval.
    SetStyleRange(CGXRange(0, 0, kAdjustedRow, 0), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE));
    SetStyleRange(CGXRange(kSeparatorRow, 0, kAdjustedRow, last), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE));
    SetStyleRange(CGXRange(kTimeRow, 1), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE));
    SetStyleRange(CGXRange(kIntervalRow, last), CGXStyle().SetEnabled(FALSE).SetReadOnly(TRUE).SetInterior(kPatGridFiller));
    SetStyleRange(CGXRange(kSeparatorRow, 0, kSeparatorRow, last), CGXStyle().SetInterior(kPatGridFiller));
    SetCoveredCellsRowCol(kSeparatorRow, 0, kSeparatorRow, last);
    SetRowHeight(kSeparatorRow, kSeparatorRow, 3);
    // A mean stands under the later point of its segment, so the first column never has one.
    SetStyleRange(CGXRange(kSegmentMeanRow, 1), CGXStyle().SetInterior(kPatGridFiller));
    // Times keep a second from their neighbours inside the ten days a
    // profile may last; an interval is a second to ten days.
    const int timeType = TimeFormatToGridTimeType(m_pFormatter->GetTimeUnit());
    for (ROWCOL column = 1; column <= last; ++column) {
        const auto index = static_cast<long long>(column);
        MakeCellATime(kTimeRow, column, 1, timeType);
        // Leaves a second for each column before and after this one. With 4 points, column 2
        // accepts 2000 to 863998000 ms.
        SetTimeEditRange(kTimeRow, column, kPatPointSpacingMs * index,
                         kPatLongestProfileMs - kPatPointSpacingMs * (static_cast<long long>(n) - index));
        MakeCellATime(kIntervalRow, column, 1, timeType);
        SetTimeEditRange(kIntervalRow, column, kPatPointSpacingMs, kPatLongestProfileMs);
    }
    // Temperatures: one decimal, 0 to 2000 degrees C in the display unit.
    for (ROWCOL column = 1; column <= last; ++column) {
        MakeCellANumberEdit(kTemperatureRow, column, GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES, GX_NUMBER_DOUBLE);
        SetNumberEditDecimalPlaces(kTemperatureRow, column, 1);
        SetNumberEditRange(kTemperatureRow, column, m_pFormatter->ConvertTemperatureForDisplay(0.0),
                           m_pFormatter->ConvertTemperatureForDisplay(kPatHighestGridTemperature));
    }
    // The two results use column 1 only, so the rest of both rows merges into one filler block;
    // with a single column there is nothing to merge.
    if (last >= 2) {
        SetStyleRange(CGXRange(kAverageRow, 2, kAdjustedRow, last), CGXStyle().SetInterior(kPatGridFiller));
        SetCoveredCellsRowCol(kAverageRow, 2, kAdjustedRow, last);
    }
    const bool showAverage = m_pOptions != nullptr && m_pOptions->GetProfileAdjustedTemperatureShowProfileAverage();
    // Set in both directions, so a changed option takes effect at the next layout. Without options
    // the row stays hidden.
    HideRows(kAverageRow, kAverageRow, showAverage ? FALSE : TRUE);
    // The language pack's widths, else the preset ones.
    const int labelWidth = GetResourceListWidth(0, kPatColumnWidths, 115);
    // The label width just found serves as the preset for the value columns.
    const int valueWidth = GetResourceListWidth(1, kPatColumnWidths, labelWidth);
    SetColWidth(0, 0, labelWidth);
    SetColWidth(1, last, valueWidth);
    // The layout is the curve's: nothing to size or select by hand.
    EnableColSizing(FALSE);
    EnableRowSizing(FALSE);
    EnableCellSelection(FALSE);
    // The adjusted temperature is written out as a plain single line.
    SetCellTextFormatting(kAdjustedRow, 1, 1);
    // Released before FillValues, which raises the counter for itself.
    --m_bFilling;
    FillValues();
}

// Rewrites the values without touching the layout, so it is enough after a change of point values
// or of the weighting factor, whose setter only stores the number.
void CProfileAdjustedTemperatureEditGrid::FillValues()
{
    if (m_pCurve == nullptr || m_pFormatter == nullptr || m_pCurve->GetIdealTrace() == nullptr)
        return;
    ++m_bFilling;
    const CProbeResult* ideal = m_pCurve->GetIdealTrace();
    const SpecificationPoints points = ReadSpecificationPoints(ideal);
    const int n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        const auto column = static_cast<ROWCOL>(i + 1);
        const SSpecificationPoint& p = points[static_cast<std::size_t>(i)];
        SetValueRange(CGXRange(kTimeRow, column), CString(m_pFormatter->FormatTime(p.time).c_str()));
        SetValueRange(CGXRange(kTemperatureRow, column), CString(m_pFormatter->FormatTemperature(p.value).c_str()));
        // Each segment is handled at its later point: the interval goes one column left, under the
        // earlier point, and the mean under the later one. Points at 0 s and 60 s with 100 and 150
        // degrees give 60 s in column 1 and a mean of 125 in column 2.
        if (i > 0) {
            const SSpecificationPoint& before = points[static_cast<std::size_t>(i) - 1];
            SetValueRange(CGXRange(kIntervalRow, column - 1),
                          CString(m_pFormatter->FormatTime(p.time - before.time).c_str()));
            SetValueRange(CGXRange(kSegmentMeanRow, column),
                          CString(m_pFormatter->FormatTemperature((p.value + before.value) / 2.0).c_str()));
        }
    }
    if (n >= 2) {
        double sum = 0.0;
        for (int i = 1; i < n; ++i)
            sum += (points[static_cast<std::size_t>(i)].value + points[static_cast<std::size_t>(i) - 1].value) / 2.0;
        // Each segment counts the same, whatever its duration: temperatures 100, 150 and 250 have
        // the means 125 and 200, which gives 162.5. The cell is written even while its row is
        // hidden.
        SetValueRange(CGXRange(kAverageRow, 1), CString(m_pFormatter->FormatTemperature(sum / (n - 1)).c_str()));
        // Computed by the trace itself from the weighting factor, not from the means shown above.
        const CDegreesC adjusted = ideal->CalculateAdjustedTemperature(m_weighting);
        SetValueRange(CGXRange(kAdjustedRow, 1), CString(m_pFormatter->FormatTemperature(adjusted.GetCelsius()).c_str()));
    } else {
        // Fewer than two points make no segment, and a single point would mean dividing by zero
        // above; blank cells also replace results from an earlier fill.
        SetValueRange(CGXRange(kAverageRow, 1), CString());
        SetValueRange(CGXRange(kAdjustedRow, 1), CString());
    }
    --m_bFilling;
}
