// The bake chart's handlers: legend layout, status text and mouse read-out,
// line highlighting and tooltips, and the edits of cure-window corners,
// memos and tolerance samples made on the chart.
#include "kalvix/graph/ui/views/bake_chart_graph.h"

#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_editable_areas.h"
#include "kalvix/graph/ui/plugins/g_isocure_lines.h"
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/memo.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <cstdio>

namespace bake_chart_editing_local {

// Upper limit for dragged cure-window corners and tolerance samples, in milliseconds like the
// other chart times.
constexpr double kBakeChartLongestTime = 10800000.0;   // 3 h
// Kept in degrees Celsius, so it goes through ConvertToDisplay before it is compared with a value
// read from the chart.
constexpr double kBakeChartHottest = 500.0;            // degrees C
constexpr std::int64_t kToleranceSampleGap = 1000;     // ms between two samples
constexpr unsigned kTextPositionPlain = 34012;
constexpr unsigned kTextPositionCure = 34013;

} // namespace bake_chart_editing_local

// --- legend ----------------------------------------------------------------------------

void CBakeChartGraph::OnLegendRect(long* left, long* top, long* right, long* bottom)
{
    if (m_pChart == nullptr || left == nullptr || top == nullptr || right == nullptr || bottom == nullptr)
        return;
    // The height is stored because LayOutLegendRows runs again from OnLegendPosition, where the
    // chart's rectangle is no longer at hand.
    m_legendHeight = *bottom - *top;
    m_legend[0] = *left;
    m_legend[2] = *right;
    m_legendWidth = *right - *left;
    m_pChart->SetLegendSymbolWidth(15);
    // Needs the left edge, width and height stored above. It fills in m_legend[1] and m_legend[3],
    // which go back to the chart as the new top and bottom; left and right stay as the chart gave
    // them.
    LayOutLegendRows();
    *top = m_legend[1];
    *bottom = m_legend[3];
}

void CBakeChartGraph::LayOutLegendRows()
{
    // Level with the plot's top, as high as the chart made it, within the
    // plot; more rows than that holds reach down to the bottom axis, so that
    // their columns are as few (and as wide) as the plot's height allows.
    const long rows = static_cast<long>(LegendRowSeries().size());
    // At least 1, because the step is a divisor below.
    m_legendRowStep = std::max(1, m_pChart->GetLegendRowHeight());
    const long top = m_pChart->GetAxisPosition(atTop) + (TitleVisible ? 22 : 0);
    long bottom = top + m_legendHeight;
    const long axisBottom = m_pChart->GetAxisPosition(atBottom);
    // With a step of 16, ten rows need 166 pixels. If the chart made the legend 120 high from a
    // top of 50, the bottom moves from 170 down to the bottom axis.
    if (m_legendRowStep * rows + 6 > bottom - top)
        bottom = axisBottom;
    // Also needed when the rows fit, since the height the chart chose may itself reach below the
    // plot.
    bottom = std::min(bottom, axisBottom);
    m_legend[1] = top;
    m_legend[3] = bottom;
    // The rows its height holds under one another (a row fits while its top
    // stays a text's height above the bottom), and the columns they need.
    const long textHeight = QFontMetrics(m_pChart->font()).height();
    const long room = bottom - textHeight - (top + 3);
    // Rounds up, because a row counts as soon as its top fits. With top 50, bottom 150, a text
    // height of 13 and a step of 16, the room is 84 and (84 + 15) / 16 gives 6 rows, with tops at
    // 53 to 133, all above 137. The lower limit of 1 covers a plot too low for any row and keeps
    // the next division valid.
    m_legendRowsPerColumn = std::max(1L, (room + m_legendRowStep - 1) / m_legendRowStep);
    // Rounded up as well: 14 rows at 6 per column give (14 + 5) / 6 = 3 columns.
    m_legendColumns = static_cast<int>(std::max(1L, (rows + m_legendRowsPerColumn - 1) / m_legendRowsPerColumn));
    m_legendColumnWidth = m_legendWidth / m_legendColumns;
    // Zero tells OnLegendPosition that the next row it is asked for is the first of a new layout.
    m_legendPlaced = 0;
}

void CBakeChartGraph::OnLegendPosition(long* x, long* y, long* xColour)
{
    if (m_pChart == nullptr || x == nullptr || y == nullptr || xColour == nullptr)
        return;
    // The chart asks for the legend's rectangle before it places its axes:
    // drawn at another size than the last (printed), the rows are laid out
    // again on the axes of this drawing as its first row is placed.
    if (m_legendPlaced == 0) {
        // The chart worked out its row heights from the top it was last given, so the difference
        // to the new top has to be added to all rows of this drawing. If the top moves from 50 to
        // 80, each y goes down by 30. The old top must be read before LayOutLegendRows overwrites
        // it.
        const long asked = m_legend[1];
        LayOutLegendRows();
        m_legendShift = m_legend[1] - asked;
    }
    *y += m_legendShift;
    // The row's column, and its place in it: as high as the row that many
    // rows before it in the first column.
    const long column = m_legendPlaced / m_legendRowsPerColumn;
    ++m_legendPlaced;
    // The chart hands out y as if all rows stood in one column. With 6 rows per column and a step
    // of 16, the row with index 7 falls in column 1 and is raised by 96, level with the row of
    // index 1.
    const long left = m_legend[0] + column * m_legendColumnWidth;
    m_symbolLeft = left + 5;
    // The symbol width is a percentage of the column, not of the whole legend: a column 100 wide
    // at 15 percent gives 15 pixels plus 4. DrawLegendSymbols works out the same span on its own,
    // so both formulas must change together.
    m_symbolRight = m_symbolLeft + 4 + m_legendColumnWidth * m_pChart->GetLegendSymbolWidth() / 100;
    *xColour = m_symbolLeft;
    *x = m_symbolRight;
    *y -= column * m_legendRowsPerColumn * m_legendRowStep;
    const long textHeight = QFontMetrics(m_pChart->font()).height();
    if (column < m_legendColumns && *y < m_legend[3] - textHeight) {
        // Tops and lefts are pushed in pairs, so one index names the same row in both lists. A row
        // that does not fit is sent to x = 10000 and not recorded, and DrawLegendSymbols then does
        // not count it.
        m_legendRows.push_back(*y);
        m_legendRowLefts.push_back(left);
    } else {
        *x = 10000;
        *xColour = 10000;
    }
}

// --- status text and mouse -----------------------------------------------------

std::string CBakeChartGraph::FormatPositionText(double time, double value, bool plain) const
{
    using namespace bake_chart_editing_local;
    if (Units == nullptr)
        return std::string();
    // The value arrives in the display unit and is formatted as it is; it is turned into Celsius
    // just for the cure calculation below. Times lose their fraction of a millisecond.
    const std::string valueText = Units->FormatValue(value, Units->GetTemperatureDecimals());
    const std::string timeText = Units->FormatTime(static_cast<std::int64_t>(time));
    if (plain)
        return timeText + ", " + valueText;
    const std::string unit = Units->GetTemperatureUnitText();
    // The loaded texts serve as printf formats, so their placeholders must be strings in the order
    // time, unit, value and, for the cure text, cure. A result longer than 511 characters is cut.
    char text[512];
    // Negative means that there is no cure figure to show, which selects the plain text. It stays
    // so without iso-cure lines or while the cure schedule is being edited.
    double cure = -1;
    if (m_pIsoCure && !m_cureScheduleEdit)
        cure = CalculateCureContribution(m_schedule.get(), ConvertToCelsius(value),
                                         CMilliseconds(static_cast<std::int64_t>(time)));
    if (cure >= 0 && m_pIsoCure && !m_cureScheduleEdit)
        std::snprintf(text, sizeof text, LoadStringText(kTextPositionCure).c_str(), timeText.c_str(), unit.c_str(),
                      valueText.c_str(), Units->FormatValue(cure, 0).c_str());
    else
        std::snprintf(text, sizeof text, LoadStringText(kTextPositionPlain).c_str(), timeText.c_str(), unit.c_str(),
                      valueText.c_str());
    return text;
}

int CBakeChartGraph::OnMouseMove(long x, long y)
{
    if (!m_pAreas || m_pChart == nullptr || !CureWindowsEditable)
        return 0;
    double time = 0, value = 0;
    // A hit supplies the corner's own time and value, so the text shows the exact corner and not
    // the mouse position.
    if (m_pAreas->GetVertexAt(x, y, time, value)) {
        m_status = FormatPositionText(time, value, true);
        m_cornerStatusShown = true;
        m_pChart->Repaint();
    } else {
        m_status.clear();
        // The repaint that removes the text happens once, on the first move away from a corner;
        // further moves over empty plot cost no repaint.
        if (m_cornerStatusShown)
            m_pChart->Repaint();
        m_cornerStatusShown = false;
    }
    return 0;
}

int CBakeChartGraph::OnMousePosition(bool inside, double time, double value)
{
    if (!m_statusText)
        return 0;
    // Leaving the plot sends one empty text, and m_mouseWasInside keeps later moves outside from
    // sending it again.
    if (inside)
        m_statusText(2, FormatPositionText(time, value, false));
    else if (m_mouseWasInside)
        m_statusText(2, std::string());
    m_mouseWasInside = inside;
    return 0;
}

void CBakeChartGraph::ShowLineTooltip(double time, double value)
{
    // A tooltip already on display stays unchanged until HideLineTooltip removes it, so moving to
    // another line needs that call first.
    if (m_tooltip != nullptr || m_pChart == nullptr || !m_pAxes)
        return;
    double low = 0, high = 0;
    if (!m_pAxes->GetAxisRange(atLeft, low, high) || high <= low)
        return;
    const long x = m_pChart->GetAxis(atBottom).CalcXPosValue(time);
    const long y = m_pChart->GetAxis(atLeft).CalcYPosValue(value);
    std::string text;
    // The first visible line hit in the order of m_curves wins. A hit must lie on a segment; a
    // result with no segment is passed over.
    for (const auto& line : m_curves) {
        int vertex = -1, segment = -1;
        if (line->IsVisible() && line->HitTest(x, y, vertex, segment) && segment >= 0) {
            // A logger's line is named with its logger, as the key's box does.
            text = line->m_legendNumber >= 0 ? line->GetTitle() : line->m_legendText;
            break;
        }
    }
    // Empty when no line was hit, but also when the hit line has no text of its own; the search
    // has then stopped, and lines after it are not tried.
    if (text.empty())
        return;
    // As a child of the chart widget the label is placed in the chart's own pixel coordinates, the
    // same ones the axes return.
    m_tooltip = new QLabel(QString::fromLatin1(text.c_str()), m_pChart);
    m_tooltip->setAutoFillBackground(true);
    QPalette palette = m_tooltip->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    m_tooltip->setPalette(palette);
    m_tooltip->setFrameShape(QFrame::Box);
    m_tooltip->adjustSize();
    m_tooltip->move(static_cast<int>(x) + 10, static_cast<int>(y));
    m_tooltip->show();
}

void CBakeChartGraph::HideLineTooltip()
{
    delete m_tooltip;
    // Must be cleared with the delete, as ShowLineTooltip takes a non-null pointer for a tooltip
    // on display.
    m_tooltip = nullptr;
}

void CBakeChartGraph::HighlightLine(int index)
{
    if (m_pChart == nullptr || m_curves.empty())
        return;
    // The highlighted line trades places with the series of the last curve. Positions are looked
    // up afresh at each exchange, so a second exchange of the same pair undoes the first: 3 and 7
    // swap, then swap back.
    CGSimpleLine* top = m_curves.back().get();
    auto exchange = [this, top](CGSimpleLine* line) {
        const long a = m_pChart->FindSeries(line, line->GetTitle());
        const long b = m_pChart->FindSeries(top, top->GetTitle());
        if (a >= 0 && b >= 0 && a != b)
            m_pChart->ExchangeSeries(a, b);
    };
    // The outline of a line series that shows one, as its series has it.
    auto outlineOf = [](const CGSimpleLine* line, CTPen& outline) {
        CTSeries series;
        if (!line->GetSeries(series) || series.GetSeriesClass() != scLine)
            return false;
        outline = series.GetOutlinePen();
        return !outline.IsEmpty() && outline.GetVisible() != FALSE;
    };
    // The old highlight is undone before the new one is measured. Highlighting the same line twice
    // would otherwise save the widened width as its normal one, and the series order would not
    // return to its start.
    if (CGSimpleLine* old = GetCurve(m_highlighted)) {
        old->SetWidth(m_savedWidth);
        if (CTPen outline; outlineOf(old, outline))
            outline.SetWidth(m_savedOutlineWidth);
        exchange(old);
    }
    // If GetCurve finds no line for the index, this value remains and the chart is left without a
    // highlight.
    m_highlighted = -1;
    if (CGSimpleLine* line = GetCurve(index)) {
        m_savedWidth = line->GetWidth();
        CTPen outline;
        const bool outlined = outlineOf(line, outline);
        m_savedOutlineWidth = outlined ? static_cast<int>(outline.GetWidth()) : m_savedWidth;
        // One pixel becomes 3 and two become 5; the added one makes even a width of 0 visible.
        line->SetWidth(2 * m_savedWidth + 1);
        // The outline pen is fetched again after the line's width was set, so that the new width
        // goes to the pen the series has now.
        if (outlined && outlineOf(line, outline))
            outline.SetWidth(2 * m_savedOutlineWidth + 1);
        exchange(line);
        m_highlighted = index;
    }
    m_pChart->Repaint();
}

// --- edits -------------------------------------------------------------------------------

int CBakeChartGraph::OnCureWindowEdited(int area, int corner, double* time, double* value)
{
    using namespace bake_chart_editing_local;
    if (Parameters == nullptr)
        return 0;
    // The corner number selects the case: -2 clears the status text, other negative numbers take
    // over the whole outline, and the rest move one corner. For a single corner, time and value
    // are also results: the clamped position is written back through the pointers.
    CCureWindow* window = Parameters->GetCureWindow(area);
    if (window != nullptr) {
        if (corner == -2) {
            m_status.clear();
            if (m_pChart != nullptr)
                m_pChart->Repaint();
        } else if (corner < 0) {
            // Here time and value are not used. All points are read back from the edited area,
            // converted to Celsius, and replace those of the window.
            const CGEditableLine* line = m_pAreas ? m_pAreas->GetArea(area) : nullptr;
            int count = 0;
            const double *x = nullptr, *y = nullptr;
            if (line != nullptr)
                line->GetPoints(count, x, y);
            window->RemoveAllPoints();
            for (int i = 0; i < count; ++i)
                window->AddPoint(
                    CTimeMeasurementPair(CMilliseconds(static_cast<std::int64_t>(x[i])), ConvertToCelsius(y[i])));
        } else if (time != nullptr && value != nullptr) {
            *value = std::clamp(*value, ConvertToDisplay(0.0), ConvertToDisplay(kBakeChartHottest));
            *time = std::clamp(*time, 0.0, kBakeChartLongestTime);
            double low = 0, high = 0, start = 0, end = 0;
            // The position is already clamped, so the axis cannot be stretched beyond the chart's
            // limits. An axis of 20 to 250 with a corner dragged to 300 becomes 20 to 300.
            if (m_pAxes && m_pAxes->GetAxisRange(atLeft, low, high) && (*value < low || *value > high)) {
                low = std::min(low, *value);
                high = std::max(high, *value);
                m_pAxes->SetAxisLimits(atLeft, low, high);
                m_pAxes->SetAxisRange(atLeft, low, high);
                // The full-range branch of OnAxisRangeChanged starts from m_range, so the widened
                // range has to be stored there, temperatures in Celsius, or leaving a zoom would
                // cut the corner off.
                m_range.minimum = ConvertToCelsius(low);
                m_range.maximum = ConvertToCelsius(high);
                UpdateGridSteps();
            }
            if (m_pAxes && m_pAxes->GetAxisRange(atBottom, start, end) && (*time < start || *time > end)) {
                start = std::min(start, *time);
                end = std::max(end, *time);
                m_pAxes->SetAxisLimits(atBottom, start, end);
                m_pAxes->SetAxisRange(atBottom, start, end);
                m_range.start = start;
                m_range.end = end;
                UpdateGridSteps();
            }
            window->SetPoint(corner, CTimeMeasurementPair(CMilliseconds(static_cast<std::int64_t>(*time)),
                                                          ConvertToCelsius(*value)));
            m_status = FormatPositionText(*time, *value, true);
        }
        // The graph holds its own copies of the windows, from which the legend takes the names;
        // the copy is renewed so that it matches the parameters.
        if (area >= 0 && area < static_cast<int>(m_windows->size()))
            (*m_windows)[static_cast<size_t>(area)] = *window;
    }
    // Reached for each corner number and also when no window has this index, but not without
    // parameters.
    Changed();
    return 0;
}

namespace bake_chart_editing_local {

// The moved memo's end point and anchor, in degrees Celsius.
void StoreMovedMemo(CMemo* memo, const SMemoMovedEvent& e, const CBakeChartGraph& graph)
{
    // Shared by both memo handlers. The event carries display units, while the memo stores Celsius
    // and whole milliseconds.
    if (memo == nullptr)
        return;
    memo->SetEndPoint(CMilliseconds(static_cast<std::int64_t>(e.endTime)), graph.ConvertToCelsius(e.endValue));
    memo->SetPosition(CMilliseconds(static_cast<std::int64_t>(e.positionTime)),
                      graph.ConvertToCelsius(e.positionValue));
}

} // namespace bake_chart_editing_local

int CBakeChartGraph::OnNoteMemoMoved(const SMemoMovedEvent& event)
{
    if (m_pChart != nullptr)
        m_pChart->update();
    // The index counts note memos here and target-point memos in the twin handler below, so each
    // checks against its own count. An index outside it stores nothing, yet Changed is still
    // called.
    if (Parameters != nullptr && event.memoIndex >= 0 && event.memoIndex < Parameters->GetTargetNoteMemoCount())
        bake_chart_editing_local::StoreMovedMemo(Parameters->GetTargetNoteMemo(event.memoIndex), event, *this);
    Changed();
    return 0;
}

int CBakeChartGraph::OnTargetPointMemoMoved(const SMemoMovedEvent& event)
{
    if (m_pChart != nullptr)
        m_pChart->update();
    if (Parameters != nullptr && event.memoIndex >= 0 && event.memoIndex < Parameters->GetTargetPointMemoCount())
        bake_chart_editing_local::StoreMovedMemo(Parameters->GetTargetPointMemo(event.memoIndex), event, *this);
    Changed();
    return 0;
}

void CBakeChartGraph::MoveToleranceSample(CProbeResult& result, int n, double* time)
{
    using namespace bake_chart_editing_local;
    CSampleInterval* segment = result.GetSampleIntervalSegment(n);
    if (segment == nullptr || time == nullptr)
        return;
    // A null neighbour marks the end of the trace: the first sample may go down to 0 and the last
    // up to 3 h.
    const CSampleInterval* before = result.GetSampleIntervalSegment(n - 1);
    const CSampleInterval* after = result.GetSampleIntervalSegment(n + 1);
    // Start and end are read before anything is written, because the last sample's new interval is
    // measured from its old end.
    const std::int64_t oldStart = segment->GetStartTime().GetMilliseconds();
    const std::int64_t oldEnd = oldStart + segment->GetInterval().GetMilliseconds();
    // Within 0 .. 3 h and at least a second after the previous sample and
    // before the next one: no interval turns negative or empty.
    double lowest = 0, highest = kBakeChartLongestTime;
    if (before != nullptr)
        lowest = std::max(lowest, static_cast<double>(before->GetStartTime().GetMilliseconds() + kToleranceSampleGap));
    const std::int64_t next = after != nullptr ? after->GetStartTime().GetMilliseconds() : oldEnd;
    if (after != nullptr)
        highest = std::min(highest, static_cast<double>(next - kToleranceSampleGap));
    // Neighbours less than two seconds apart leave no room: at 10000 and 11500 the limits would be
    // 11000 and 10500. The sample then stays where it was, and std::clamp, which requires ordered
    // limits, gets a valid pair.
    if (highest < lowest)
        highest = lowest = static_cast<double>(oldStart);
    *time = std::clamp(*time, lowest, highest);
    const std::int64_t start = static_cast<std::int64_t>(*time);
    // The previous interval must end where this sample now starts, so that the trace has neither
    // gap nor overlap.
    if (CSampleInterval* previous = result.GetSampleIntervalSegment(n - 1))
        previous->SetInterval(CMilliseconds(start - previous->GetStartTime().GetMilliseconds()));
    // A last sample from 100000 to 120000 dragged to 110000 gets an interval of 10000. Dragged to
    // 119500, less than a second before the old end, it keeps its length of 20000 and ends at
    // 139500.
    segment->SetStartTime(CMilliseconds(start));
    // The last sample keeps its end unless it was dragged past it.
    if (after != nullptr || next - start >= kToleranceSampleGap)
        segment->SetInterval(CMilliseconds(next - start));
}

void CBakeChartGraph::OnToleranceSampleMoved(CBakeChartToleranceCurve* curve, int band, int sample, double* time)
{
    CProbeResult* trace = curve != nullptr ? curve->GetTrace(band) : nullptr;
    if (trace == nullptr || time == nullptr)
        return;
    // Clamps the time in place, so the axis check below must follow it; the axis then grows to the
    // sample's final position, not to where the mouse went.
    MoveToleranceSample(*trace, sample, time);
    double start = 0, end = 0;
    if (m_pAxes && m_pAxes->GetAxisRange(atBottom, start, end) && (*time < start || *time > end)) {
        start = std::min(start, *time);
        end = std::max(end, *time);
        m_pAxes->SetAxisLimits(atBottom, start, end);
        m_pAxes->SetAxisRange(atBottom, start, end);
    }
    Changed();
}

// --- zoom and scroll ---------------------------------------------------------------

int CBakeChartGraph::OnAxisRangeChanged(bool scroll, bool zoomed, double left, double top, double right,
                                        double bottom)
{
    if (!m_pAxes)
        return 0;
    // A scroll has already moved the axes, so it just ends the full-range state. A zoom takes the
    // given rectangle, and otherwise the stored range is shown with its margins.
    if (scroll) {
        m_fullRange = FALSE;
    } else {
        double start = 0, end = 0, minimum = 0, maximum = 0;
        if (zoomed) {
            start = left;
            end = right;
            minimum = bottom;
            maximum = top;
            m_fullRange = FALSE;
        } else {
            start = m_range.start;
            end = m_range.end;
            minimum = ConvertToDisplay(m_range.minimum);
            maximum = ConvertToDisplay(m_range.maximum);
            // Both spans are taken before any edge moves, so that each margin is a percentage of
            // the bare range. With 5 percent on both sides, 0 to 100000 becomes -5000 to 105000.
            const double timeSpan = end - start, valueSpan = maximum - minimum;
            start -= timeSpan * m_marginLeft / 100;
            end += timeSpan * m_marginRight / 100;
            maximum += valueSpan * m_marginTop / 100;
            minimum -= valueSpan * m_marginBottom / 100;
            m_fullRange = TRUE;
        }
        // Keeps a flat or tiny range from collapsing the axis: a span of 1 display degree grows to
        // 5.
        if (maximum - minimum < 4) {
            maximum += 2;
            minimum -= 2;
        }
        // The same for time: 10000 to 10500 becomes 9000 to 11500.
        if (end - start < 2000) {
            start -= 1000;
            end += 1000;
        }
        SetAxisRanges(start, end, minimum, maximum, !zoomed);
        if (m_pChart != nullptr)
            m_pChart->update();
    }
    // The grid depends on the visible range, so it is renewed after the new ranges are set, and
    // after a scroll too.
    if (CureWindowSnap)
        UpdateGridSteps();
    return 1;
}

int CBakeChartGraph::OnUndoZoom()
{
    if (!MemosEditable)
        return 1;
    // The range is worked out anew from the chart's present contents and then applied, in this
    // order.
    CalculateRange();
    ApplyRange();
    return 2;
}

void CBakeChartGraph::AddIsoCureLineAtPoint(long x, long y)
{
    if (!m_pIsoCure || m_pChart == nullptr)
        return;
    const double time = m_pChart->GetAxis(atBottom).CalcPosPoint(x);
    // The cure calculation takes Celsius, whereas the axis gives display units.
    const double value = ConvertToCelsius(m_pChart->GetAxis(atLeft).CalcPosPoint(y));
    const double cure = CalculateCureContribution(m_schedule.get(), value, CMilliseconds(static_cast<std::int64_t>(time)));
    // The level is stored in the parameters after the plug-in has accepted the line, so a refused
    // one leaves them unchanged.
    if (m_pIsoCure->AddLine(cure)) {
        if (Parameters != nullptr)
            Parameters->AddIsoCureLevel(cure);
        Changed();
    }
}
