/*
 * Fills the read-only tables of a tolerance curve's peaks and times, in a base grid and two
 * variants that add analysis columns. AttachCurve sets up rows, headings and widths, stores the
 * curve and calls the virtual RefreshValues, which rewrites the cells from the five traces. The
 * food and oven grids call the base versions first, then widen the table and run their own
 * analysis on the same curve. The column count shows whether the extra columns exist yet, so
 * formatter, parameters and switches belong before AttachCurve. Curve, formatter and parameters
 * are borrowed pointers, which the grids use without deleting.
 */
#include "kalvix/setup/ui/tolerance_curve_grid.h"

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"

#include <cmath>

namespace tolerance_curve_grid_texts {
constexpr UINT kTraceHeader = 1218;
constexpr UINT kTimeAboveHeader = 1226;
constexpr UINT kPeakHeader = 1219;
constexpr UINT kColumnWidths = 1225;
constexpr UINT kRowTexts[5] = {1220, 1223, 1224, 1222, 1221};
constexpr int kFallbackColumnWidths[3] = {110, 80, 80};
} // namespace tolerance_curve_grid_texts

// The threshold is 183 degrees C until SetLiquidusTemperature replaces it; a change shows at the
// next RefreshValues.
CToleranceCurveGrid::CToleranceCurveGrid(QWidget* parent) : CGXGrid(parent), m_liquidus(183.0, kUnitCelsius)
{
}

// Walks the samples once, adding up milliseconds above the liquidus and cutting the interval at a
// crossing by linear interpolation. With samples of 100, 200 and 100 degrees at 0, 1000 and 2000
// ms and a liquidus of 150, the rise adds 1000 - 500 and the fall 500, so the time is 1000 ms and
// the peak 200.
int CToleranceCurveGrid::ComputePeakAndTimeAbove(const CProbeResult* trace, double liquidus, double& peak,
                                                 CMilliseconds& time)
{
    // Returns before writing, so peak and time keep the caller's values.
    if (trace == nullptr)
        return 0;
    // A floor below real readings; a trace without valid samples returns 1 with this peak and a
    // time of 0.
    peak = -273.0;
    __int64 total = 0;
    __int64 previousTime = 0;
    double previous = 0.0;
    bool above = false;
    bool wasBelow = false;
    const int count = trace->GetSampleCount();
    // Seeds the state from sample 0, which the loop then meets again. There value equals previous,
    // so no crossing is interpolated from a sample to itself.
    if (count > 0 && IsValidFiniteValue(trace->GetValue(0))) {
        previous = trace->GetValue(0);
        above = previous > liquidus;
        wasBelow = !above;
    }
    for (int i = 0; i < count; ++i) {
        const double value = trace->GetValue(static_cast<unsigned>(i));
        // An invalid sample changes neither previous nor previousTime, so the next valid one is
        // joined to the last valid one across the gap.
        if (!IsValidFiniteValue(value))
            continue;
        // Taken before the time lookup, so a sample whose time can't be calculated still counts
        // for the peak.
        peak = std::max(peak, value);
        CMilliseconds at;
        if (trace->CalculateSampleTime(i, at)) {
            const __int64 t = at.GetMilliseconds();
            const __int64 interval = t - previousTime;
            // A value equal to the liquidus counts as below it.
            if (value > liquidus) {
                // A positive interval and a changed value keep both divisions, by the interval and
                // by the slope, away from zero.
                if (wasBelow && interval > 0 && value != previous) {
                    const double slope = (value - previous) / static_cast<double>(interval);
                    // Milliseconds from the previous sample up to the crossing, cut to whole ones;
                    // this part was still below and is taken off the interval.
                    const auto offset = static_cast<__int64>(std::trunc((liquidus - previous) / slope));
                    total += interval - offset;
                } else {
                    total += interval;
                }
                above = true;
                wasBelow = false;
            } else {
                // On the way down the part before the crossing counts. Numerator and slope are
                // both negative here, and a value exactly at the liquidus gives the whole
                // interval.
                if (above && interval > 0 && value != previous) {
                    const double slope = (value - previous) / static_cast<double>(interval);
                    total += static_cast<__int64>(std::trunc(std::fabs((liquidus - previous) / slope)));
                }
                above = false;
                wasBelow = true;
            }
            previousTime = t;
        }
        previous = value;
    }
    time = CMilliseconds(total);
    return 1;
}

// Going back to two columns matters when a curve is attached again: the RefreshValues call below
// reaches the derived override, which finds its extra columns absent and leaves them alone. The
// derived AttachCurve adds and fills them afterwards.
void CToleranceCurveGrid::AttachCurve(CToleranceCurve* curve)
{
    using namespace tolerance_curve_grid_texts;
    SetColCount(2);
    SetRowCount(5);
    SetValueRange(CGXRange(0, 0), LoadWizardString(kTraceHeader));
    // Without a formatter the unit texts are empty and the headings are still written.
    const CString timeUnit = m_pFormatter ? CString(m_pFormatter->GetTimeUnitName(false, 0, true).c_str()) : CString();
    const CString temperatureUnit = m_pFormatter ? CString(m_pFormatter->GetTemperatureUnitText().c_str()) : CString();
    SetValueRange(CGXRange(0, 1), FillWizardFormat(LoadWizardString(kTimeAboveHeader), {timeUnit}));
    SetValueRange(CGXRange(0, 2), FillWizardFormat(LoadWizardString(kPeakHeader), {temperatureUnit}));
    for (int row = 1; row <= 5; ++row)
        SetValueRange(CGXRange(row, 0), LoadWizardString(kRowTexts[row - 1]));
    for (int column = 0; column < 3; ++column) {
        // Preloaded with the default, which stands if the lookup below doesn't set a width.
        int width = kFallbackColumnWidths[column];
        GetResourceListInt(column, kColumnWidths, &width);
        SetColWidth(column, column, width);
    }
    SetRowHeight(0, 0, 2 * GetRowHeight(1));
    // Must precede RefreshValues, which reads the curve from this member and does nothing while it
    // is null.
    m_pCurve = curve;
    RefreshValues();
    // Rows 2 and 4 hold the inner traces. They are filled like the others and merely hidden.
    HideRows(2, 2, !m_bShowInnerBands);
    HideRows(4, 4, !m_bShowInnerBands);
    HideCols(1, 1, !m_bShowTimeAbove);
    // A fixed table: its widths come from the string table, not the mouse.
    SetTrackColWidth(0);
    SetTrackRowHeight(0);
    EnableSelection(FALSE);
    SetStyleRange(CGXRange(0, 0, 5, 2), CGXStyle().SetReadOnly(TRUE));
    // The stored widths were measured for another font: a heading wraps,
    // its words whole.
    WrapGridHeadings(this, 0, static_cast<DWORD>(GetColCount()));
    ResizeToFit(5, 2);
}

// Trace n goes to row n + 1, below the headings. A missing trace is skipped, so its cells are not
// rewritten.
void CToleranceCurveGrid::RefreshValues()
{
    if (m_pCurve == nullptr)
        return;
    for (int trace = 0; trace < 5; ++trace) {
        double peak = 0.0;
        CMilliseconds time;
        if (!ComputePeakAndTimeAbove(m_pCurve->GetTrace(trace), m_liquidus.GetCelsius(), peak, time))
            continue;
        if (m_pFormatter == nullptr)
            continue;
        SetValueRange(CGXRange(trace + 1, 2), CString(m_pFormatter->FormatDegreesC(peak).c_str()));
        SetValueRange(CGXRange(trace + 1, 1), CString(m_pFormatter->FormatTime(time).c_str()));
    }
}

// ---------------------------------------------------------------------------
// The food grid

namespace tolerance_curve_grid_texts {
constexpr UINT kDecimalReductionsHeader = 33502;
// Upper limit for both the minutes and the decimal reductions; beyond it the cell shows the
// formatter's invalid text.
constexpr double kLargestF0 = 1000000.0;
} // namespace tolerance_curve_grid_texts

CFoodToleranceCurveGrid::CFoodToleranceCurveGrid(QWidget* parent)
    : CToleranceCurveGrid(parent), m_pAnalysis(std::make_unique<CF0Analysis>())
{
    m_pAnalysis->SetFlags(CF0Analysis::kDefaultFlags);
    // Takes effect in the base AttachCurve, which hides column 1 there.
    SetShowTimeAboveLiquidus(0);
}

CFoodToleranceCurveGrid::~CFoodToleranceCurveGrid()
{
    // The curve shown is not the analysis's to keep.
    if (m_pAnalysis)
        m_pAnalysis->SetVekfile(nullptr);
}

std::vector<int> CFoodToleranceCurveGrid::F0Rows(int twoBands)
{
    // Row numbers, one above the trace index. UpdateF0 addresses cells by row, so the order of the
    // list doesn't affect the table.
    if (twoBands)
        return {1, 5, 3, 2, 4};
    return {1, 5, 3};
}

// The lethality values must be set beforehand; without them the table keeps the base grid's two
// columns.
void CFoodToleranceCurveGrid::AttachCurve(CToleranceCurve* curve)
{
    CToleranceCurveGrid::AttachCurve(curve);
    if (m_pF0Parameters == nullptr)
        return;
    SetColCount(4);
    SetValueRange(CGXRange(0, 3), m_strF0Header);
    SetValueRange(CGXRange(0, 4), LoadWizardString(tolerance_curve_grid_texts::kDecimalReductionsHeader));
    UpdateF0();
    // The base call made columns 0 to 2 read-only; this takes in the two added ones.
    SetStyleRange(CGXRange(0, 0, 5, 4), CGXStyle().SetReadOnly(TRUE));
    ResizeToFit(5, 4);
}

void CFoodToleranceCurveGrid::RefreshValues()
{
    CToleranceCurveGrid::RefreshValues();
    // False during the base AttachCurve, when the table has two columns; UpdateF0 then runs once
    // the F0 columns are there.
    if (GetColCount() >= 4)
        UpdateF0();
}

void CFoodToleranceCurveGrid::UpdateF0()
{
    using tolerance_curve_grid_texts::kLargestF0;
    if (m_pCurve == nullptr || m_pF0Parameters == nullptr || GetColCount() < 4)
        return;
    // A fresh copy for each run keeps the wizard's own values out of the analysis. It is handed
    // over as a raw pointer and not deleted here.
    auto* parameters = new CF0AnalysisParameters(*m_pF0Parameters);
    m_pAnalysis->SetParameters(parameters);
    m_pAnalysis->SetVekfile(m_pCurve);
    const bool calculated = m_pAnalysis->CanCalculate() && m_pAnalysis->Calculate();
    // Gives null for absent results or results of another kind, and the columns are then hidden
    // just as after a failed calculation.
    const auto* results = dynamic_cast<const CF0AnalysisResults*>(m_pAnalysis->GetResults());
    // Also brings the columns back once a later calculation succeeds.
    HideCols(3, 4, !calculated || results == nullptr);
    if (!calculated || results == nullptr || m_pFormatter == nullptr)
        return;
    const CString invalid(m_pFormatter->GetInvalidValueText().c_str());
    for (int row : F0Rows(m_bTwoBands)) {
        const CF0Result* result = results->GetTableEntry(row - 1, 0);
        if (result == nullptr || !result->IsValid())
            continue;
        // Milliseconds to minutes: 90000 ms is shown as 1.5 minutes, with two decimals.
        const double minutes = static_cast<double>(result->GetFTime().GetMilliseconds()) / 60000.0;
        const double reductions = result->GetDecimalReductions();
        SetValueRange(CGXRange(row, 3), minutes < 0 || minutes > kLargestF0
                                            ? invalid
                                            : CString(m_pFormatter->FormatValue(minutes, 2).c_str()));
        SetValueRange(CGXRange(row, 4), reductions < 0 || reductions > kLargestF0
                                            ? invalid
                                            : CString(m_pFormatter->FormatValue(reductions, 2).c_str()));
    }
}

// ---------------------------------------------------------------------------
// The oven grid

namespace tolerance_curve_grid_texts {
constexpr UINT kProductValueHeader = 33975;
} // namespace tolerance_curve_grid_texts

COvenToleranceCurveGrid::COvenToleranceCurveGrid(QWidget* parent)
    : CToleranceCurveGrid(parent), m_pAnalysis(std::make_unique<CVantrelValueAnalysis>())
{
}

COvenToleranceCurveGrid::~COvenToleranceCurveGrid()
{
    // As in the food grid, the analysis lets go of the borrowed curve before it is destroyed.
    if (m_pAnalysis)
        m_pAnalysis->SetVekfile(nullptr);
}

CString COvenToleranceCurveGrid::FormatProductValue(double value, const CUnitsFormatter& formatter)
{
    // Compared before rounding to whole numbers: 9999 is still shown, 9999.4 gives the invalid
    // text, and -3 becomes 0.
    if (value > kLargestProductValue)
        return CString(formatter.GetInvalidValueText().c_str());
    return CString(formatter.FormatValue(std::max(value, 0.0), 0).c_str());
}

// Without a formatter or a cure schedule the table stays at the base grid's two columns, and
// RefreshValues then skips the value columns too.
void COvenToleranceCurveGrid::AttachCurve(CToleranceCurve* curve)
{
    CToleranceCurveGrid::AttachCurve(curve);
    if (m_pValueParameters == nullptr || m_pValueParameters->GetCureScheduleCount() == 0 || m_pFormatter == nullptr)
        return;
    SetColCount(6);
    WriteValueHeadings();
    SetValueRange(CGXRange(0, 6), LoadWizardString(tolerance_curve_grid_texts::kProductValueHeader));
    UpdateValues();
    SetStyleRange(CGXRange(0, 0, 5, 6), CGXStyle().SetReadOnly(TRUE));
    // The base call wrapped the headings of its own columns; the added ones were written later and
    // need a second pass.
    WrapGridHeadings(this, 0, static_cast<DWORD>(GetColCount()));
    ResizeToFit(5, 6);
}

void COvenToleranceCurveGrid::WriteValueHeadings()
{
    if (m_pValueParameters == nullptr || m_pValueParameters->GetCureScheduleCount() == 0 || m_pFormatter == nullptr)
        return;
    const CCureSchedule& schedule = *m_pValueParameters->GetCureSchedule(0);
    const CString unit(m_pFormatter->GetTemperatureUnitText().c_str());
    const CString time(m_pFormatter->GetTimeUnitName(false, 0, true).c_str());
    // The order must match UpdateValues: temperatures 3, 2 and 1 head columns 3, 4 and 5, which
    // take the times above low, mid and high.
    const double points[3] = {schedule.GetTemperature3().GetCelsius(), schedule.GetTemperature2().GetCelsius(),
                              schedule.GetTemperature1().GetCelsius()};
    for (int k = 0; k < 3; ++k)
        SetValueRange(CGXRange(0, 3 + k), CString(m_pFormatter->FormatDegreesC(points[k]).c_str()) + unit + "\n(" +
                                              time + ")");
}

void COvenToleranceCurveGrid::RefreshValues()
{
    CToleranceCurveGrid::RefreshValues();
    // Holds back the value columns while the base AttachCurve is still running with two columns.
    if (GetColCount() < 6)
        return;
    // The cure temperatures may have been edited since the curve was shown.
    WriteValueHeadings();
    UpdateValues();
}

void COvenToleranceCurveGrid::UpdateValues()
{
    if (m_pCurve == nullptr || m_pValueParameters == nullptr || m_pFormatter == nullptr || GetColCount() < 6)
        return;
    // The analysis gets its own copy at each update, so edits to the wizard's cure values count
    // from the next refresh.
    m_pAnalysis->SetParameters(new CVantrelValueAnalysisParameters(*m_pValueParameters));
    m_pAnalysis->SetVekfile(m_pCurve);
    const bool calculated = m_pAnalysis->CanCalculate() && m_pAnalysis->Calculate();
    const auto* results = dynamic_cast<const CVantrelValueAnalysisResults*>(m_pAnalysis->GetResults());
    // Starts at column 3, so a failed analysis leaves the peak and liquidus time in view.
    HideCols(3, 6, !calculated || results == nullptr);
    if (!calculated || results == nullptr)
        return;
    const std::vector<int> rows = m_bTwoBands ? std::vector<int>{1, 5, 3, 2, 4} : std::vector<int>{1, 5, 3};
    for (int row : rows) {
        // The results are indexed by trace, one below the row; an invalid entry leaves its row's
        // value cells as they are.
        const CVantrelValueResult* result = results->GetTableEntry(row - 1, 0);
        if (result == nullptr || !result->IsValid())
            continue;
        SetValueRange(CGXRange(row, 3), CString(m_pFormatter->FormatTime(result->GetTimeAboveLow()).c_str()));
        SetValueRange(CGXRange(row, 4), CString(m_pFormatter->FormatTime(result->GetTimeAboveMid()).c_str()));
        SetValueRange(CGXRange(row, 5), CString(m_pFormatter->FormatTime(result->GetTimeAboveHigh()).c_str()));
        SetValueRange(CGXRange(row, 6), FormatProductValue(result->GetCureValue(), *m_pFormatter));
    }
}
