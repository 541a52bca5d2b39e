/*
 * Lets a specification's upper and lower bounds be edited as segments in a grid or by dragging
 * points in a chart, keeping both views on the same curve. An accepted cell edit changes the
 * curve, refills the grid and signals the page, which redraws the chart. A dragged point is copied
 * to the traces that follow its bound, then the grid is refilled and the point's segments are
 * coloured. The shared m_bFilling counter marks the grid's own writes so that they aren't taken
 * for user edits. The grid needs its formatter, liquidus and curve before the first
 * RefreshSegments(1), which creates the columns.
 */
#include "kalvix/setup/ui/tolerance_curve_paste_spec.h"

#include "grid/number_edit_control.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/model/curves/specification_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"
#include "platform/chart/graph.h"
#include "platform/gridkit/gx_control.h"
#include "platform/gridkit/gx_range.h"
#include "platform/gridkit/gx_style.h"
#include "platform/ui/message_box.h"

#include <QGridLayout>

#include <algorithm>
#include <cmath>
#include <string>

namespace tolerance_curve_paste_spec_local {
constexpr UINT kSpecEditCaption = 1252;
constexpr UINT kSpecNoCurveMessage = 1289;
constexpr UINT kSpecUpperBound = 5455;
constexpr UINT kSpecStartTemp = 5456;
constexpr UINT kSpecEndTemp = 5457;
constexpr UINT kSpecDuration = 5458;
constexpr UINT kSpecSlope = 5459;
constexpr UINT kSpecLowerBound = 5460;
constexpr UINT kSpecTimeAbove = 5461;
constexpr UINT kSpecPeak = 5462;
constexpr UINT kSpecColumnWidths = 5454;
constexpr int kSpecSlopeTimeUnit = 1;   // seconds
constexpr COLORREF kSpecSeparatorColour = RGB(255, 251, 240);
// In degrees C per millisecond, thus 2000 degrees C per second. The slope cells' range and the
// check in OnCellEdited both rest on it.
constexpr double kSpecSlopeLimit = 2.0;
constexpr int kSpecLabelMargin = 22;

// A text with its fallback when the language pack lacks it.
CString SpecText(UINT id, const char* fallback)
{
    // An empty text counts as missing.
    CString text = LoadWizardString(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

// A width of the language pack's list; its default when the pack lacks it.
int SpecColumnWidth(int item, int fallback)
{
    return GetResourceListWidth(item, kSpecColumnWidths, fallback);
}
} // namespace tolerance_curve_paste_spec_local

// ---------------------------------------------------------------------------
// The grid

CToleranceCurveWizardPasteSpecGrid::CToleranceCurveWizardPasteSpecGrid(QWidget* parent) : CGXGrid(parent)
{
    // Style changes also arise while the grid fills itself. Without the m_bFilling test those
    // writes would enter OnCellEdited, which refills the grid and would start the round again.
    connect(this, &CGXGrid::styleChangeNotification, this, [this](UINT, WPARAM, GX_STYLECHANGE* record, LRESULT*) {
        if (record != nullptr && !m_bFilling)
            OnCellEdited(static_cast<int>(record->nRow), static_cast<int>(record->nCol));
    });
}

// Rows 1 to 4 belong to the upper bound and 6 to 9 to the lower. Rows 0 and 5 are headings and
// fall through to the upper bound, so OnCellEdited turns them away before asking.
int CToleranceCurveWizardPasteSpecGrid::TraceOfRow(int row)
{
    if (row >= 1 && row <= 4)
        return kSpecificationUpper;
    if (row >= 6 && row <= 9)
        return kSpecificationLower;
    return kSpecificationUpper;
}

int CToleranceCurveWizardPasteSpecGrid::GetSegmentCount() const
{
    return m_pCurve != nullptr ? SpecificationSegmentCount(*m_pCurve) : 0;
}

CString CToleranceCurveWizardPasteSpecGrid::FormatSlopeCell(double slopePerMs) const
{
    return CString(m_pFormatter->FormatValue(
                       m_pFormatter->ConvertSlopeForDisplay(slopePerMs, true,
                                                            tolerance_curve_paste_spec_local::kSpecSlopeTimeUnit,
                                                            false, 0),
                       2)
                       .c_str());
}

// Lays out two columns per segment, the second a narrow separator, followed by the time above
// liquidus and the peak. Three segments give last = 8, with the summaries in columns 7 and 8. The
// cells are left blank for FillBound to fill.
void CToleranceCurveWizardPasteSpecGrid::RebuildLayout()
{
    using namespace tolerance_curve_paste_spec_local;
    const int segments = GetSegmentCount();
    if (m_pCurve == nullptr || m_pFormatter == nullptr || segments == 0)
        return;
    // Raised and lowered as a counter, not set and cleared, so that nested fills don't end the
    // guard early.
    ++m_bFilling;
    // The view stays where the user scrolled it, unless the rows or the
    // columns it showed are gone.
    const ROWCOL topRow = GetTopRow();
    const ROWCOL leftColumn = GetLeftCol();
    const CString temperatureUnit(m_pFormatter->GetTemperatureUnitText().c_str());
    const CString timeUnit(m_pFormatter->GetTimeUnitName(true, kSpecSlopeTimeUnit, true).c_str());
    const auto last = static_cast<ROWCOL>(2 * segments + 2);
    SetRowCount(kLastRow);
    SetColCount(last);
    // Blanks and locks the whole table, so nothing remains of a layout with more segments.
    // FillBound later unlocks the cells that stand for a segment.
    SetStyleRange(CGXRange(0, 0, kLastRow, last),
                  CGXStyle().SetControl(GX_IDS_CTRL_EDIT).SetValue("").SetReadOnly(TRUE).SetTextColor(RGB(0, 0, 0)));
    SetValueRange(CGXRange(0, 0), SpecText(kSpecUpperBound, "Upper Bound"));
    SetValueRange(CGXRange(5, 0), SpecText(kSpecLowerBound, "Lower Bound"));
    const CString labels[4] = {SpecText(kSpecStartTemp, "Start Temp") + " (" + temperatureUnit + ")",
                               SpecText(kSpecEndTemp, "End Temp") + " (" + temperatureUnit + ")",
                               SpecText(kSpecDuration, "Duration") + " (" + timeUnit + ")",
                               SpecText(kSpecSlope, "Slope") + " (" + temperatureUnit + "/" + timeUnit + ")"};
    for (int k = 0; k < 4; ++k) {
        SetValueRange(CGXRange(static_cast<ROWCOL>(kUpperFirstRow + k), 0), labels[k]);
        SetValueRange(CGXRange(static_cast<ROWCOL>(kLowerFirstRow + k), 0), labels[k]);
    }
    for (int j = 0; j < segments; ++j) {
        const auto column = static_cast<ROWCOL>(SpecificationColumnOfSegment(j));
        CString number;
        number.Format("%d", j + 1);
        SetValueRange(CGXRange(0, column), number);
        SetStyleRange(CGXRange(0, column + 1, kLastRow, column + 1),
                      CGXStyle().SetInterior(kSpecSeparatorColour).SetValue(""));
        // Joins the separator into one cell from the heading row to the last row.
        SetCoveredCellsRowCol(0, column + 1, kLastRow, column + 1);
        SetColWidth(column, column, SpecColumnWidth(1, 50));
        SetColWidth(column + 1, column + 1, 3);
    }
    SetValueRange(CGXRange(0, last - 1), FillWizardFormat(SpecText(kSpecTimeAbove, "TAL (%s)"), {timeUnit}));
    SetValueRange(CGXRange(0, last), FillWizardFormat(SpecText(kSpecPeak, "Peak (%s)"), {temperatureUnit}));
    // The lower bound's heading row has no summary, so its two cells are joined.
    SetCoveredCellsRowCol(5, last - 1, 5, last);
    SetColWidth(last - 1, last - 1, SpecColumnWidth(2, 76));
    SetColWidth(last, last, SpecColumnWidth(3, 82));
    // The labels of column 0 are read in full whatever their unit texts.
    SetColWidth(0, 0, CalcGridColumnTextWidth(this, 0) + kSpecLabelMargin);
    SetTopRow(topRow > kLastRow ? 1 : topRow, GX_INVALIDATE);
    // If column 9 was leftmost and the new table ends at column 6, the view returns to column 1.
    SetLeftCol(leftColumn > last ? 1 : leftColumn, GX_INVALIDATE);
    --m_bFilling;
}

// Gives one segment's four cells number editors, in the order start and end temperature, duration,
// slope. The ranges are in the units shown, since they apply to the typed text; OnCellEdited
// checks the parsed values again in degrees C and milliseconds.
void CToleranceCurveWizardPasteSpecGrid::MakeSegmentCells(ROWCOL firstRow, ROWCOL column)
{
    using namespace tolerance_curve_paste_spec_local;
    const CProductLimits* limits = m_pFormatter->GetProductLimits();
    const double lowest = m_pFormatter->ConvertTemperatureForDisplay(limits != nullptr ? limits->GetMinimumTemperature() : -273.0);
    const double highest = m_pFormatter->ConvertTemperatureForDisplay(limits != nullptr ? limits->GetMaximumTemperature() : 2000.0);
    // Product limits hold milliseconds, the cell seconds. The default of 604800 s is the 604800000
    // ms used in OnCellEdited.
    const double shortest = limits != nullptr ? static_cast<double>(limits->GetMinimumTime()) / 1000.0 : 0.0;
    const double longest = limits != nullptr ? static_cast<double>(limits->GetMaximumTime()) / 1000.0 : 604800.0;
    const double steepest =
        std::fabs(m_pFormatter->ConvertSlopeForDisplay(kSpecSlopeLimit, true, kSpecSlopeTimeUnit, false, 0));
    const WORD checked = GX_NUMBER_RANGE_CHECK | GX_NUMBER_DECIMAL_PLACES;
    // A negative count would turn into a huge number in the unsigned WORD.
    const auto decimals = static_cast<WORD>(std::max(m_pFormatter->GetTemperatureDecimals(), 0));
    for (ROWCOL row = firstRow; row <= firstRow + 1; ++row) {
        MakeCellANumberEdit(row, column, checked, GX_NUMBER_DOUBLE);
        SetNumberEditRange(row, column, lowest, highest);
        SetNumberEditDecimalPlaces(row, column, decimals);
    }
    MakeCellANumberEdit(firstRow + 2, column, checked, GX_NUMBER_DOUBLE);
    SetNumberEditRange(firstRow + 2, column, shortest, longest);
    SetNumberEditDecimalPlaces(firstRow + 2, column, 1);
    MakeCellANumberEdit(firstRow + 3, column, checked, GX_NUMBER_DOUBLE);
    SetNumberEditRange(firstRow + 3, column, -steepest, steepest);
    SetNumberEditDecimalPlaces(firstRow + 3, column, 2);
}

// Turns a bound's points into segments, n points making n - 1. Points of 25 degrees at 0 ms and
// 145 degrees at 60000 ms give a duration of 60 s and a slope of 120 / 60000 = 0.002 per
// millisecond, shown as 2 per second in Celsius. With no points the loop is skipped and the peak
// cell gets the invalid text.
void CToleranceCurveWizardPasteSpecGrid::FillBound(int firstRow, int trace)
{
    using namespace tolerance_curve_paste_spec_local;
    const SpecificationPoints points = ReadSpecificationPoints(m_pCurve->GetTrace(trace));
    const int segments = static_cast<int>(points.size()) - 1;
    for (int j = 0; j < segments; ++j) {
        const auto column = static_cast<ROWCOL>(SpecificationColumnOfSegment(j));
        const SSpecificationPoint& a = points[static_cast<std::size_t>(j)];
        const SSpecificationPoint& b = points[static_cast<std::size_t>(j) + 1];
        const long long duration = b.time - a.time;
        // Two points at the same time would divide by zero; their slope is shown as 0.
        const double slope = duration != 0 ? (b.value - a.value) / static_cast<double>(duration) : 0.0;
        const auto row = static_cast<ROWCOL>(firstRow);
        // Unlocks the cells that RebuildLayout left read-only. The black text also wipes a
        // highlight, which is why HighlightPoint has to come after a refill.
        SetStyleRange(CGXRange(row, column, row + 3, column), CGXStyle().SetReadOnly(FALSE).SetTextColor(RGB(0, 0, 0)));
        MakeSegmentCells(row, column);
        SetValueRange(CGXRange(row, column), CString(m_pFormatter->FormatTemperature(a.value).c_str()));
        SetValueRange(CGXRange(row + 1, column), CString(m_pFormatter->FormatTemperature(b.value).c_str()));
        SetValueRange(CGXRange(row + 2, column),
                      CString(m_pFormatter->FormatValue(static_cast<double>(duration) / 1000.0, 1).c_str()));
        SetValueRange(CGXRange(row + 3, column), FormatSlopeCell(slope));
    }
    // Counted from the curve's segments, not from this bound's points, so both bounds use the
    // summary columns that RebuildLayout placed.
    const auto summary = static_cast<ROWCOL>(2 * GetSegmentCount() + 1);
    // Whole milliseconds, shown below as seconds with one decimal.
    const double above = std::trunc(SpecificationTimeAboveLiquidus(points, m_liquidus));
    SetValueRange(CGXRange(static_cast<ROWCOL>(firstRow), summary),
                  CString(m_pFormatter->FormatValue(above / 1000.0, 1).c_str()));
    const double peak = SpecificationPeak(points);
    SetValueRange(CGXRange(static_cast<ROWCOL>(firstRow), summary + 1),
                  points.empty() ? CString(m_pFormatter->GetInvalidValueText().c_str())
                                 : CString(m_pFormatter->FormatTemperature(peak).c_str()));
}

// Pass a nonzero rebuild when the curve or its number of segments may have changed; 0 rewrites the
// values in the columns already there. Both bounds must have a trace, otherwise the grid stays as
// it is.
void CToleranceCurveWizardPasteSpecGrid::RefreshSegments(int rebuild)
{
    if (m_pCurve == nullptr || m_pFormatter == nullptr || m_pCurve->GetTrace(kSpecificationUpper) == nullptr ||
        m_pCurve->GetTrace(kSpecificationLower) == nullptr)
        return;
    if (rebuild)
        RebuildLayout();
    if (GetSegmentCount() == 0)
        return;
    // Covers both bounds, so the many cell writes below cause no edit handling.
    ++m_bFilling;
    FillBound(kUpperFirstRow, kSpecificationUpper);
    FillBound(kLowerFirstRow, kSpecificationLower);
    --m_bFilling;
}

// Parses the edited cell, applies it to the curve through the specification functions and refills
// the grid. Returns 0 without a curve or formatter and 1 otherwise, also when the value was
// refused; curveEdited tells whether something changed.
int CToleranceCurveWizardPasteSpecGrid::OnCellEdited(int row, int column)
{
    using namespace tolerance_curve_paste_spec_local;
    if (m_pCurve == nullptr || m_pFormatter == nullptr)
        return 0;
    const int segment = SpecificationSegmentOfColumn(column, GetSegmentCount());
    // The result is negative for a column that belongs to no segment; heading rows are ignored as
    // well.
    if (segment < 0 || row < 1 || row > kLastRow || row == 5)
        return 1;
    const int bound = TraceOfRow(row);
    const std::string text(GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)).GetString());
    // The cells' ranges: the product limits' temperatures and times, slopes
    // up to 2 degrees C per millisecond either way.
    const CProductLimits* limits = m_pFormatter->GetProductLimits();
    // Temperatures are compared in degrees C whatever unit is shown, because the parsed value is
    // in degrees C.
    const double lowest = limits != nullptr ? limits->GetMinimumTemperature() : -273.0;
    const double highest = limits != nullptr ? limits->GetMaximumTemperature() : 2000.0;
    const long long longest = limits != nullptr ? limits->GetMaximumTime() : 604800000;
    int change = kChangedNothing;
    if (IsTemperatureRow(row)) {
        double celsius = 0.0;
        double applied = 0.0;
        // Neighbouring segments share a point. In the second segment, index 1, the start row edits
        // point 1 and the end row point 2, which is also the start of the third segment.
        const int point = IsStartRow(row) ? segment : segment + 1;
        // The checks run from left to right, so text that can't be parsed or a temperature out of
        // range doesn't reach the curve.
        if (m_pFormatter->ParseTemperature(text, celsius, false) && celsius >= lowest && celsius <= highest &&
            SetSpecificationTemperature(*m_pCurve, bound, point, celsius, applied))
            change = kChangedTemperature;
    } else if (IsDurationRow(row)) {
        double seconds = 0.0;
        // Typed in seconds, stored in whole milliseconds: 12.5 becomes 12500. The maximum is
        // tested before rounding.
        if (m_pFormatter->ParseDouble(text, seconds) && seconds * 1000.0 <= static_cast<double>(longest) &&
            SetSpecificationDuration(*m_pCurve, bound, segment, std::llround(seconds * 1000.0)))
            change = kChangedDuration;
    } else if (IsSlopeRow(row)) {
        double shown = 0.0;
        const double slope = m_pFormatter->ParseDouble(text, shown)
                                 ? m_pFormatter->ConvertSlopeFromDisplay(shown, true, kSpecSlopeTimeUnit)
                                 : 0.0;
        if (std::fabs(slope) <= kSpecSlopeLimit && SetSpecificationSlope(*m_pCurve, bound, segment, slope))
            change = kChangedSlope;
    }
    // The cells show what the curve holds (a refused value goes back).
    RefreshSegments(0);
    // Sent after the refill, so a listener finds grid and curve in agreement and needn't refresh
    // the grid itself.
    if (change != kChangedNothing)
        emit curveEdited(row, column, change);
    return 1;
}

// Blackens the remembered block of four rows and the segment numbers above it. A first column of
// -1 means that nothing is highlighted, so repeated calls do no harm.
void CToleranceCurveWizardPasteSpecGrid::ClearHighlight()
{
    if (m_nHighlightFirstColumn < 0)
        return;
    // Colour changes are style changes too and would otherwise be handled as edits.
    ++m_bFilling;
    const auto first = static_cast<ROWCOL>(m_nHighlightFirstColumn);
    const auto last = static_cast<ROWCOL>(m_nHighlightLastColumn);
    const auto row = static_cast<ROWCOL>(m_nHighlightFirstRow);
    SetStyleRange(CGXRange(row, first, row + 3, last), CGXStyle().SetTextColor(RGB(0, 0, 0)));
    SetStyleRange(CGXRange(0, first, 0, last), CGXStyle().SetTextColor(RGB(0, 0, 0)));
    m_nHighlightFirstColumn = m_nHighlightLastColumn = m_nHighlightFirstRow = -1;
    --m_bFilling;
}

// Colours what a dragged point affects: the segment that ends in it and the one that starts there.
// With three segments, point 1 marks segments 0 and 1, point 0 just segment 0, and point 3 just
// segment 2.
void CToleranceCurveWizardPasteSpecGrid::HighlightPoint(int bound, int point)
{
    // Comes before the checks, so the old highlight goes even when the new point can't be shown.
    ClearHighlight();
    if (m_pCurve == nullptr)
        return;
    const int segments = static_cast<int>(ReadSpecificationPoints(m_pCurve->GetTrace(bound)).size()) - 1;
    const int first = std::max(point - 1, 0);
    const int last = std::min(point, segments - 1);
    // Turns away a bound without segments and a point past the end: with three segments, point 5
    // gives first 4 and last 2.
    if (segments <= 0 || point < 0 || first > last)
        return;
    ++m_bFilling;
    // Remembered for ClearHighlight, which has no other record of what was coloured.
    m_nHighlightFirstColumn = SpecificationColumnOfSegment(first);
    m_nHighlightLastColumn = SpecificationColumnOfSegment(last);
    m_nHighlightFirstRow = bound == kSpecificationLower ? kLowerFirstRow : kUpperFirstRow;
    const COLORREF blue = RGB(0, 0, 255);
    const auto row = static_cast<ROWCOL>(m_nHighlightFirstRow);
    for (int segment = first; segment <= last; ++segment) {
        const auto column = static_cast<ROWCOL>(SpecificationColumnOfSegment(segment));
        // Duration and slope of both segments; the temperature of the point.
        SetStyleRange(CGXRange(row + 2, column, row + 3, column), CGXStyle().SetTextColor(blue));
        // A segment whose index equals the point starts there, so its start row is coloured; the
        // segment before it has the point in its end row.
        SetStyleRange(CGXRange(segment == point ? row : row + 1, column), CGXStyle().SetTextColor(blue));
    }
    // The number of the segment that starts at the point, or of the last segment when the point
    // ends the bound.
    const auto header = static_cast<ROWCOL>(SpecificationColumnOfSegment(std::min(point, segments - 1)));
    SetStyleRange(CGXRange(0, header), CGXStyle().SetTextColor(blue));
    // A wide specification scrolls to the dragged point's segments.
    ScrollCellInView(row, static_cast<ROWCOL>(m_nHighlightLastColumn), GX_INVALIDATE);
    // Scrolled to second, so the first of the two segments has the final say when both don't fit.
    ScrollCellInView(row, static_cast<ROWCOL>(m_nHighlightFirstColumn), GX_INVALIDATE);
    --m_bFilling;
}

// ---------------------------------------------------------------------------
// The page

CToleranceCurveWizardDefineFromPasteSpec::CToleranceCurveWizardDefineFromPasteSpec(CToleranceCurveWizard* wizard,
                                                                                   UINT editPageId)
    : CToleranceCurveWizardEdit(IDD, wizard)
{
    // The grid and the mouse handler are set up once here; the curve and the wizard's current
    // values reach them in OnActivatePage.
    m_nHelpId = editPageId;
    m_strTitle = tolerance_curve_paste_spec_local::SpecText(tolerance_curve_paste_spec_local::kSpecEditCaption,
                                                            "Edit Profile");
    // The axes titled in the user's units, times read as times.
    CreateCurveControls("ToleranceCurveWizardDefineFromPasteSpecGraph", nullptr,
                        "ToleranceCurveWizardDefineFromPasteSpecAxes");
    // The bounds are drawn against the liquidus their summaries count from.
    CreateLiquidusLine("ToleranceCurveWizardDefineFromPasteSpecColouredLines");
    m_pSpecGrid = new CToleranceCurveWizardPasteSpecGrid;
    m_pSpecGrid->Initialize();
    // Turns on the notification that the grid's constructor connects to, and on which cell editing
    // depends.
    m_pSpecGrid->EnableNotification(GXNB_STYLECHANGED, TRUE);
    m_pSpecGrid->SetUnitsFormatter(wizard ? wizard->GetUnitsFormatter() : nullptr);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(AddControl(m_pSpecGrid, IDC_SPEC_GRID), 1, 0, 1, 3);
    connect(m_pSpecGrid, &CToleranceCurveWizardPasteSpecGrid::curveEdited, this, [this] { OnGridEdited(); });
    // Releasing the mouse ends the drag, so the blue cells set by OnPointMoved turn black again
    // and the curve is redrawn.
    if (m_pElement != nullptr)
        m_pElement->SetMouseUpHandler([this](const SToleranceCurveMouseEvent&) {
            if (m_pSpecGrid != nullptr)
                m_pSpecGrid->ClearHighlight();
            RefreshCurveElement();
            return 0;
        });
    if (QWidget* reset = GetDlgItemAs<QWidget>(IDC_RESET_BANDS))
        reset->setVisible(false);
}

// Applied when the page opens and again after a grid edit, before the element is redrawn.
void CToleranceCurveWizardDefineFromPasteSpec::ConfigureCurveElement()
{
    if (m_pElement == nullptr)
        return;
    m_pElement->SetEditMode(CGToleranceCurve::kEditTime);
    // Dragging the upper bound moves traces 0 to 2, the lower 3 and 4; each
    // bound stops at the other.
    m_pElement->SetBandGroup(kSpecificationUpper, 0, 2);
    m_pElement->SetBandGroup(kSpecificationLower, 3, 4);
    m_pElement->SetBandLimitBand(kSpecificationUpper, kSpecificationLower);
    m_pElement->SetBandLimitBand(kSpecificationLower, kSpecificationUpper);
    // The bounds differ here: the flag is set for the upper bound's first point and cleared for
    // the lower's.
    m_pElement->SetBandFirstPointFixed(kSpecificationUpper, 1);
    m_pElement->SetBandFirstPointFixed(kSpecificationLower, 0);
}

// The curve is prepared and the grid rebuilt when the page is entered going forward. Leaving it,
// or returning from a later page, runs just the base class's part.
void CToleranceCurveWizardDefineFromPasteSpec::OnActivatePage(BOOL show, BOOL forward)
{
    CToleranceCurveWizardEdit::OnActivatePage(show, forward);
    if (!show || !forward)
        return;
    // A new specification has one band: the bounds are its outer limits
    // (a count left from another method would be saved with the curve).
    if (m_pCurveWizard != nullptr &&
        (!m_pCurveWizard->IsEditingExistingCurve() || m_pCurveWizard->GetToleranceCurve() == nullptr))
        m_pCurveWizard->SetBandCount(1);
    // Without a curve there is nothing to edit, so the grid is hidden; the next successful entry
    // shows it again.
    if (!PrepareCurve()) {
        m_pSpecGrid->setVisible(false);
        return;
    }
    m_pSpecGrid->setVisible(true);
    ConfigureCurveElement();
    ShowCurve();
    m_pSpecGrid->SetUnitsFormatter(m_pCurveWizard->GetUnitsFormatter());
    m_pSpecGrid->SetLiquidusTemperature(m_pCurveWizard->GetLiquidusTemperature().GetCelsius());
    m_pSpecGrid->SetCurve(m_pCurveWizard->GetToleranceCurve());
    // Needs the formatter, liquidus and curve set just above. It rebuilds the columns because this
    // curve may have another number of segments than the last one.
    m_pSpecGrid->RefreshSegments(1);
    ShowLiquidusLine();
    if (m_pChart != nullptr)
        m_pChart->RefreshChart();
}

void CToleranceCurveWizardDefineFromPasteSpec::OnCurveChanged()
{
    // Moving a point keeps the number of segments, so the values are rewritten without a new
    // layout, and the view stays put.
    if (m_pSpecGrid != nullptr)
        m_pSpecGrid->RefreshSegments(0);
    RefreshCurveElement();
}

// The grid refilled itself before sending the signal, so just the chart side is brought up to
// date.
void CToleranceCurveWizardDefineFromPasteSpec::OnGridEdited()
{
    CToleranceCurve* curve = m_pCurveWizard ? m_pCurveWizard->GetToleranceCurve() : nullptr;
    if (curve == nullptr)
        return;
    // The edit may have changed the curve's extent, so the full zoom is worked out before the
    // redraw.
    curve->UpdateFullZoom();
    ConfigureCurveElement();
    if (m_pElement != nullptr)
        m_pElement->Refresh();
    if (m_pChart != nullptr)
        m_pChart->RefreshChart();
}

// Dragging point 2 of trace 0 to 180 degrees also sets point 2 of traces 1 and 2 to 180; a drag on
// trace 3 or 4 carries the other of that pair along.
void CToleranceCurveWizardDefineFromPasteSpec::OnPointMoved(const SToleranceCurvePointMovedEvent& event)
{
    CToleranceCurveWizardEdit::OnPointMoved(event);
    // The traces that follow the dragged bound take its point, and a point
    // moved in time keeps the point-per-segment layout of the bound.
    CToleranceCurve* curve = event.curve;
    const CProbeResult* dragged = curve ? curve->GetTrace(event.band) : nullptr;
    if (dragged == nullptr || event.point < 0 || event.point >= dragged->GetSampleCount())
        return;
    // Read from the trace after the base class has handled the move, so the followers take the
    // value the curve really holds.
    const double value = dragged->GetValue(static_cast<unsigned>(event.point));
    // The time is copied if the event carries one and the mode isn't value-only. Point 0 keeps its
    // time, so the start of a bound doesn't shift.
    const bool timeMoved = event.time != nullptr && event.mode != CGToleranceCurve::kEditValue && event.point > 0;
    const int first = event.band <= 2 ? 0 : 3;
    const int last = event.band <= 2 ? 2 : 4;
    for (int trace = first; trace <= last; ++trace) {
        CProbeResult* target = curve->GetTrace(trace);
        SpecificationPoints points = ReadSpecificationPoints(target);
        // A trace too short to have this point is left unchanged.
        if (target == nullptr || event.point >= static_cast<int>(points.size()))
            continue;
        points[static_cast<std::size_t>(event.point)].value = value;
        if (timeMoved)
            points[static_cast<std::size_t>(event.point)].time = static_cast<long long>(*event.time);
        // Writes the full list of points back, the unmoved ones included.
        WriteSpecificationPoints(*target, points);
    }
    OnCurveChanged();
    // Follows OnCurveChanged because the refill there resets the text to black and would erase the
    // highlight.
    if (m_pSpecGrid != nullptr)
        m_pSpecGrid->HighlightPoint(event.band <= 2 ? kSpecificationUpper : kSpecificationLower, event.point);
}
