// The graph view's chart callbacks: stored values converted to the display
// units, legend texts fitted to the legend, mouse presses on the charts.
// Nothing is thrown through a chart hook.
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/foundation/humidity_conversions.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"
#include "kalvix/graph/ui/plugins/g_mouse_position.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_thermo_graph.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/storage/path_functions.h"
#include "platform/chart/chart_editor.h"
#include "platform/chart/graph.h"
#include "platform/chart/series.h"
#include "platform/ui/qt_convert.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

// Without a formatter the display counts as Celsius, so the conversions below leave their values
// alone. Unit code 1 is the one that switches them to the 1.8 and 32 arithmetic.
bool CGraphView::IsCelsiusDisplay() const
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    return formatter == nullptr || formatter->GetTemperatureUnit() != 1;
}

// Converts in place through the pointer, so the caller reads the result from the same variable:
// 100 becomes 212. A null pointer or a value failing IsValidValue is passed over, which keeps an
// unset marker recognisable instead of scaling it into a plausible reading. The event is answered
// with 1 either way.
int CGraphView::OnTemperatureValueEvent(const SValueConversion& value) const
{
    if (value.value != nullptr && !IsCelsiusDisplay() && IsValidValue(*value.value))
        *value.value = *value.value * 1.8 + 32.0;
    return 1;
}

// A difference takes the factor without the offset of 32: a spread of 10 degrees becomes 18, not
// 50.
int CGraphView::OnTemperatureDifferenceValueEvent(const SValueConversion& value) const
{
    if (value.value != nullptr && !IsCelsiusDisplay() && IsValidValue(*value.value))
        *value.value *= 1.8;
    return 1;
}

int CGraphView::OnHumidityValueEvent(const SValueConversion& value) const
{
    return CGraphRightAxisController::ConvertHumidityValue(value, GetUnitsFormatter(), IsCelsiusDisplay());
}

int CGraphView::OnCustomUnitsValueEvent(const SValueConversion& value) const
{
    if (value.value != nullptr)
        *value.value = m_rightAxis.ScaleToCustomUnits(*value.value);
    return 1;
}

// Leaves the value as received and answers 1, as the converting handlers do.
int CGraphView::AcceptValueEvent(const SValueConversion& /*value*/) const
{
    return 1;
}

// Answers 1 when the text was replaced and 0 when it was left as received. Font and width are read
// from the chart at every call, so a resized chart gets its texts fitted to the new width.
int CGraphView::OnLegendTextEvent(long /*index*/, std::string* text)
{
    CGraph* chart = m_profileChart;
    if (text == nullptr || chart == nullptr)
        return 0;
    *text = FitLegendText(QFontMetrics(chart->font()), chart->width(), *text);
    return 1;
}

std::string CGraphView::FitLegendText(const QFontMetrics& metrics, int chartWidth, const std::string& received)
{
    // The room for a text is 85 % of a quarter of the chart's width, rounded to whole pixels: a
    // chart 800 pixels wide leaves 170.
    const int available = static_cast<int>(chartWidth / 100.0 * 25 / 100 * 85 + 0.5);
    const std::string prefix = "(" + LoadStringText(1569);
    auto width = [&](const std::string& t) { return metrics.horizontalAdvance(kalvix::ui::ToQString(t)); };
    const bool prefixed = !prefix.empty() && received.compare(0, prefix.size(), prefix) == 0;
    long n = static_cast<long>(received.size());
    std::string text = received;
    std::string kept;
    const std::string ellipsis = LoadStringText(24459);
    // Shortens until the measured width fits; a text that fits at once is returned unchanged.
    // Without the prefix, a 20-character text is tried as its first 16 characters plus the
    // ellipsis, then 15, and so on.
    while (width(text) > available) {
        // Every pass cuts from the received text again. Cutting the previous result would eat into
        // the ellipsis already appended.
        text = received;
        if (prefixed) {
            kept = prefix;
            text.erase(0, prefix.size());
            n -= static_cast<long>(prefix.size());
        }
        // Below ten characters the ellipsis is given up and a bare piece of the text is returned,
        // which also ends the loop however narrow the chart is. Without the prefix that piece is
        // the first three characters, returned without another measurement.
        if (n < 10) {
            if (prefixed) {
                text = received.substr(0, prefix.size() + 7);
                if (width(text) > available)
                    text = received.substr(std::min(received.size(), prefix.size() + 4), 3);
            } else {
                text = received.substr(0, 3);
            }
            return text;
        }
        text = (n < 4 ? std::string() : text.substr(0, static_cast<size_t>(n - 4))) + ellipsis;
        text = kept + text;
        n -= 1;
    }
    return text;
}

// The limits are handed out in Celsius whatever the display shows, so callers can compare them
// with stored temperatures: an axis top of 212 is returned as 100. On false the structure is left
// untouched, so its contents must not be read then.
bool CGraphView::GetProfileVisibleRanges(SVisibleRanges& ranges) const
{
    if (m_profileChart == nullptr || m_displayMode != 0)
        return false;
    const CRect plot = m_profileChart->GetPlotRect();
    ranges.left = m_profileChart->GetAxisScalesMin(atBottom);
    ranges.right = m_profileChart->GetAxisScalesMax(atBottom);
    ranges.bottom = m_profileChart->GetAxisScalesMin(atLeft);
    ranges.top = m_profileChart->GetAxisScalesMax(atLeft);
    if (!IsCelsiusDisplay()) {
        ranges.bottom = (ranges.bottom - 32.0) / 1.8;
        ranges.top = (ranges.top - 32.0) / 1.8;
    }
    ranges.widthPixels = plot.Width();
    ranges.heightPixels = plot.Height();
    return true;
}

// Answers -1 without a chart, 2 when the press opened a run preview and 1 otherwise. The preview
// case returns before m_mouseDown is set, so that press does not count as a held button.
int CGraphView::OnChartMouseDown(CGraph* chart, long button, long shift, long x, long y)
{
    if (chart == nullptr)
        return -1;
    // A run preview stays open until the next press on the view.
    DestroyRunPreviewer();
    if (chart == m_trendChart) {
        // A press with another button resets the point to (-1, -1), so a position from an earlier
        // right press does not linger.
        m_trendMenuPoint = button == 2 ? QPoint(static_cast<int>(x), static_cast<int>(y)) : QPoint(-1, -1);
        if (button == 1 && (shift & 4) != 0 && OpenRunPreview(x, y))
            return 2;
    }
    if (button == 2) {
        chart->ChartStopMouse();
        if (chart == m_profileChart && m_displayMode == 0) {
            const CRect plot = chart->GetPlotRect();
            // An empty plot area would mean a division by zero below; the previously stored click
            // point is kept instead.
            if (plot.Width() > 0 && plot.Height() > 0) {
                const double left = chart->GetAxisScalesMin(atBottom);
                const double right = chart->GetAxisScalesMax(atBottom);
                const double bottom = chart->GetAxisScalesMin(atLeft);
                const double top = chart->GetAxisScalesMax(atLeft);
                // Linear mapping from pixels to axis values. With the plot starting at pixel 50,
                // 500 wide, and an axis from 0 to 100000, a press at x = 300 gives 250 * 100000 /
                // 500 = 50000.
                m_clickTime = left + (x - plot.left) * (right - left) / plot.Width();
                // Pixels count downwards while the axis grows upwards, hence the subtraction from
                // the top. With an axis from 0 to 250, a plot top at 20 and a height of 400, y =
                // 120 gives 250 - 100 * 250 / 400 = 187.5.
                m_clickTemperature = top - (y - plot.top) * (top - bottom) / plot.Height();
                // The axis carries display units, but the click temperature is kept in Celsius, so
                // it stays valid if the display unit changes afterwards.
                if (!IsCelsiusDisplay())
                    m_clickTemperature = (m_clickTemperature - 32.0) / 1.8;
            }
        }
    }
    m_mouseDown = TRUE;
    return 1;
}

// Ends what the press began. For the right button the order of the tests matters: the editor comes
// first, then a marker menu already shown, and the context menu is left for the remaining case.
// Answers 2 for the editor, -1 without a chart and 1 otherwise.
int CGraphView::OnChartMouseUp(CGraph* chart, long button, long shift, long x, long y)
{
    if (chart == nullptr)
        return -1;
    int result = 1;
    if (button == 2) {
        chart->ChartStopMouse();
        if (shift == 2) {
            // Alt and the right button: the chart library's own editor.
            if (m_chartEditorRunner)
                m_chartEditorRunner(chart);
            else
                CChartEditor(chart, this).ShowEditor();
            result = 2;
        } else if (m_markerMenuShown) {
            // The flag suppresses the context menu for one release and is used up here; left set,
            // it would swallow the next right click too.
            m_markerMenuShown = FALSE;
        } else {
            ShowContextMenu(chart, QPoint(static_cast<int>(x), static_cast<int>(y)));
        }
    } else if (button == 1 && m_dragGrabbed) {
        EndPointDrag();
    } else if (button == 1 && m_rubberBandActive) {
        // Cleared before the views are updated, so code reached through the callback already sees
        // the rubber band as finished.
        m_rubberBandActive = FALSE;
        if (m_context.updateAllViews)
            m_context.updateAllViews(2);
    }
    m_mouseDown = FALSE;
    return result;
}

// Answers 2 when the text was replaced and 0 when the label is to stay as received, which covers
// the axes not handled here and a missing formatter.
int CGraphView::OnAxisLabelEvent(const SAxisLabelRequest& request) const
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (formatter == nullptr || request.text == nullptr)
        return 0;
    if (request.axis == atBottom) {
        // With a time-of-day display the run's times read as clock times
        // (not on the 3-D chart, whose time axis stays elapsed).
        const auto time = static_cast<std::int64_t>(std::llround(request.value));
        const CVekfile* run = GetRun();
        if (run != nullptr && formatter->IsTimeOfDayFormat() && request.plugin != static_cast<const CGraphPlugin*>(m_axes3D))
            *request.text = formatter->FormatRunTime(run->GetStartDateTime(), run->GetFirstStartTime().GetMilliseconds(),
                                                     run->GetRunDuration().GetMilliseconds(), time, false, 0);
        else
            *request.text = formatter->FormatTime(time);
        return 2;
    }
    // A top axis is labelled as a length just when the request comes from the thermo axes; another
    // plugin's top axis keeps its text.
    if (request.axis == atTop && request.plugin == static_cast<const CGraphPlugin*>(m_thermoAxes)) {
        *request.text = formatter->FormatLength(request.value);
        return 2;
    }
    return 0;
}

int CGraphView::OnBarLabelEvent(const SAxisLabelRequest& request) const
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (formatter == nullptr || request.text == nullptr)
        return 0;
    // Decimals by length unit: millimetres none, centimetres one, the others two.
    const int unit = formatter->GetLengthUnit();
    const int decimals = unit == 0 ? 0 : unit == 1 ? 1 : 2;
    *request.text = formatter->FormatValue(request.value, decimals);
    return 2;
}

namespace graph_view_callbacks {

// The point of a series whose x value lies nearest x (x values ascending);
// -1 for an empty series.
long NearestHoverPointByX(const CTSeries& series, double x)
{
    const long count = series.GetCount();
    if (count <= 0)
        return -1;
    // Binary search for the first point not left of x, which needs the ascending order. Beyond the
    // last point it ends on that last point.
    long low = 0, high = count - 1;
    while (low < high) {
        const long middle = (low + high) / 2;
        if (series.GetXValue(middle) < x)
            low = middle + 1;
        else
            high = middle;
    }
    // The neighbour on the left may be closer, and a tie goes to it. For x values 0, 10, 20 and x
    // = 15 the search stops at index 2; both distances are 5, so index 1 is returned.
    if (low > 0 && std::fabs(series.GetXValue(low - 1) - x) <= std::fabs(series.GetXValue(low) - x))
        return low - 1;
    return low;
}

// Largest distance between mouse and trace, as a share of the axis span: on an axis from 0 to 250
// a trace is named up to 7.5 units away.
constexpr double kHoverNearestSpanFraction = 0.03;
constexpr int kHoverLabelOffset = 10;

} // namespace graph_view_callbacks

std::string CGraphView::FindHoverTraceTitle(double time, double leftValue, double rightValue) const
{
    using graph_view_callbacks::NearestHoverPointByX;
    if (m_profileChart == nullptr || m_profileAxes == nullptr || GetUnitsFormatter() == nullptr)
        return std::string();
    const bool rightInUse = m_rightAxis.GetSeriesCount() > 0;
    const double leftSpan = m_profileChart->GetAxisScalesMax(atLeft) - m_profileChart->GetAxisScalesMin(atLeft);
    const double rightSpan = m_profileChart->GetAxisScalesMax(atRight) - m_profileChart->GetAxisScalesMin(atRight);
    // The spans are divisors below. The right one matters just while series are drawn on that
    // axis.
    if (leftSpan == 0.0 || (rightInUse && rightSpan == 0.0))
        return std::string();
    double best = std::numeric_limits<double>::max();
    std::string title;
    for (long i = 0; i < m_profileChart->GetNumberOfPlugins(); ++i) {
        const auto* trace = dynamic_cast<const CGProbeResult*>(m_profileChart->GetPlugin(i));
        CTSeries series;
        if (trace == nullptr || !trace->IsVisible() || !trace->GetSeries(series) || !series.GetActive())
            continue;
        const CProbeResult* probe = trace->GetProbe();
        if (probe == nullptr || !probe->HasData(0))
            continue;
        const int type = probe->GetMeasurementType();
        // Measurement type 0 is read against the left axis. Other types are compared with the
        // right axis, and skipped unless they are the type it currently shows, since their values
        // would not fit its scale.
        const bool onRight = type != 0;
        if (onRight && (!rightInUse || type != m_rightAxis.GetCurrentType()))
            continue;
        const long point = NearestHoverPointByX(series, time);
        if (point < 0)
            continue;
        const double shown = series.GetYValue(point);
        if (!IsValidValue(shown))
            continue;
        // Dividing by the span makes the two axes comparable: 4 off on a left span of 200 is 0.02,
        // while 10 off on a right span of 1000 is 0.01 and wins.
        const double distance = onRight ? std::fabs(rightValue - shown) / std::fabs(rightSpan)
                                        : std::fabs(leftValue - shown) / std::fabs(leftSpan);
        if (distance < best) {
            best = distance;
            title = series.GetTitle();
        }
    }
    // With no candidate the distance is still the largest double, so the result is empty and
    // ShowHoverLabel shows nothing.
    return best <= graph_view_callbacks::kHoverNearestSpanFraction ? title : std::string();
}

int CGraphView::ShowProbeHoverLabel(double time, double leftValue, double rightValue, long x, long y)
{
    // A label already on view blocks a new one; HideProbeHoverLabel has to run before another
    // trace can be named. The trend chart shares the same label pointer and follows the same rule.
    if (m_probeHoverLabel != nullptr || !IsProfileChartVisible())
        return 1;
    ShowHoverLabel(m_profileChart, FindHoverTraceTitle(time, leftValue, rightValue), x, y);
    return 1;
}

int CGraphView::ShowTrendHoverLabel(long x, long y)
{
    const CSimpleTrendAnalysis* trend = GetTrend();
    if (m_probeHoverLabel != nullptr || trend == nullptr || m_trendChart == nullptr || m_trendMousePosition == nullptr)
        return 1;
    // The name of the run behind the point under the mouse.
    const int run = FindTrendRunAt(x, y, m_trendMousePosition->GetHitTolerance());
    if (run >= 0)
        ShowHoverLabel(m_trendChart, std::string(GetFileNameFromPath(trend->GetFilePathAt(run)).GetString()), x, y);
    return 1;
}

void CGraphView::ShowHoverLabel(QWidget* chart, const std::string& text, long x, long y)
{
    if (text.empty() || chart == nullptr)
        return;
    auto* label = new QLabel(kalvix::ui::ToQString(text), chart);
    label->setObjectName(QStringLiteral("ProbeHoverLabel"));
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    label->setFrameShape(QFrame::Box);
    label->adjustSize();
    label->move(static_cast<int>(x) + graph_view_callbacks::kHoverLabelOffset, static_cast<int>(y));
    // The chart takes its children with it.
    QObject::connect(label, &QObject::destroyed, this, [this, label] {
        if (m_probeHoverLabel == label)
            m_probeHoverLabel = nullptr;
    });
    m_probeHoverLabel = label;
    label->show();
}

int CGraphView::HideProbeHoverLabel()
{
    QWidget* label = m_probeHoverLabel;
    // Cleared before the delete, so the handler connected in ShowHoverLabel finds nothing left to
    // reset. Without a label the delete does nothing.
    m_probeHoverLabel = nullptr;
    delete label;
    return 1;
}

namespace graph_view_callbacks {
// Whether the last read-out of any graph view had the mouse inside its chart.
bool g_mouseReadoutInside = false;
} // namespace graph_view_callbacks

std::string CGraphView::FormatMousePosition(double time, double leftValue, double rightValue, bool thermo) const
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (formatter == nullptr || (thermo ? m_thermoChart == nullptr : m_profileChart == nullptr))
        return std::string();
    const CVekfile* run = GetRun();
    const auto milliseconds = static_cast<std::int64_t>(std::llround(time));
    std::string timeLabel;
    std::string timeText;
    if (formatter->IsTimeOfDayFormat() && run != nullptr) {
        timeLabel = LoadStringText(33145);
        timeText = formatter->FormatRunTime(run->GetStartDateTime(), run->GetFirstStartTime().GetMilliseconds(),
                                            run->GetRunDuration().GetMilliseconds(), milliseconds, false, 0);
    } else {
        timeLabel = formatter->GetTimeUnitName(false, 0, false);
        timeText = formatter->FormatTime(milliseconds);
    }
    std::string axisText;
    std::string valueText;
    if (thermo) {
        // The thermo graph's temperature at the point under the mouse.
        if (run != nullptr && m_thermoGraph != nullptr && !m_thermoGraph->HasNoData()) {
            axisText = m_thermoChart->GetAxis(atLeft).GetTitle();
            valueText = formatter->FormatValue(m_thermoGraph->GetValueAtMouse(), 2);
        }
    } else if (run != nullptr && IsValidValue(leftValue)) {
        axisText = m_profileChart->GetAxis(atLeft).GetTitle();
        valueText = formatter->FormatValue(leftValue, 2);
        if (m_rightAxis.GetSeriesCount() > 0 && IsValidValue(rightValue)) {
            // The three spaces also mark where the left value ends; the unit is inserted by
            // searching for them below, so both places must use the same separator.
            valueText += "   " + m_profileChart->GetAxis(atRight).GetTitle() + " " + m_rightAxis.FormatValue(rightValue);
        }
    }
    // The value in the temperature unit: named after it unless the axis's
    // title names it already ("Temperature (°C) 109.42", not "... °C").
    const std::string unit = formatter->GetTemperatureUnitText();
    if (!valueText.empty() && !unit.empty() && axisText.find(unit) == std::string::npos) {
        // The unit belongs to the left value, not to the end of the line: "109.42   Humidity 40"
        // becomes "109.42 °C   Humidity 40". Without a right value it is appended.
        const std::size_t end = valueText.find("   ");
        valueText.insert(end == std::string::npos ? valueText.size() : end, " " + unit);
    }
    char text[512];
    // Longer texts are cut to the buffer, 511 bytes plus the terminator. Without a run or a valid
    // value, the time is still shown and the last two fields stay empty.
    std::snprintf(text, sizeof text, "%s (%s) %s   %s %s", LoadStringText(475).c_str(), timeLabel.c_str(),
                  timeText.c_str(), axisText.c_str(), valueText.c_str());
    return text;
}

int CGraphView::ShowMousePosition(double time, double leftValue, double rightValue, int inside, bool thermo)
{
    using graph_view_callbacks::g_mouseReadoutInside;
    if (!isVisible() || !m_context.showStatusText)
        return 1;
    if (inside != 0) {
        m_context.showStatusText(FormatMousePosition(time, leftValue, rightValue, thermo));
    } else if (g_mouseReadoutInside) {
        // The status text is emptied once, on the first read-out outside after one inside. Later
        // ones leave it alone, so messages from elsewhere are not wiped by further mouse moves.
        m_context.showStatusText(std::string());
    }
    g_mouseReadoutInside = inside != 0;
    return 1;
}

// Answers 0 and changes nothing unless the run is of type 2, the event comes from the view's own
// pre-heat cursor with a time, and the recipe holds wave solder parameters. After a stored drop it
// answers 1.
int CGraphView::OnWavePreHeatCursorEvent(CGDraggableCursor* cursor, const CMilliseconds* time)
{
    CVekfile* run = GetRun();
    if (run == nullptr || run->GetRunType() != 2 || cursor == nullptr || cursor != m_wavePreHeatCursor || time == nullptr)
        return 0;
    CRecipe* recipe = run->GetRecipe();
    auto* parameters = recipe != nullptr ? dynamic_cast<CWaveSolderAnalysisParameters*>(
                                               recipe->FindAnalysisParameters(CWaveSolderAnalysisParameters::kTypeCode, 0))
                                         : nullptr;
    if (parameters == nullptr)
        return 0;
    if (m_profileChart != nullptr)
        m_profileChart->Repaint();
    // The chart's times are the run's own (a run whose probes start late
    // is drawn from its first reading on): the cursor is placed at the
    // stored time and the analysis ends its pre-heat window there, so the
    // time dropped at is stored as it stands.
    parameters->m_referenceTime = *time;
    // Called after the new time is stored, because a recalculation started earlier would still
    // work with the old one.
    if (m_context.recalculateChangedRun)
        m_context.recalculateChangedRun();
    return 1;
}
