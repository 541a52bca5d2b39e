// The graph view's chart callbacks: stored values converted to the display
// units, legend texts fitted to the legend, mouse presses on the charts.
// Nothing is thrown through a chart hook.
#include "kalvix/graph/ui/views/graph_view.h"

#include "kalvix/foundation/humidity_conversions.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/chart_editor.h"
#include "platform/chart/graph.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

bool CGraphView::IsCelsiusDisplay() const
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    return formatter == nullptr || formatter->GetTemperatureUnit() != 1;
}

int CGraphView::OnTemperatureValueEvent(const SValueConversion& value) const
{
    if (value.value != nullptr && !IsCelsiusDisplay() && IsValidValue(*value.value))
        *value.value = *value.value * 1.8 + 32.0;
    return 1;
}

int CGraphView::OnTemperatureDifferenceValueEvent(const SValueConversion& value) const
{
    if (value.value != nullptr && !IsCelsiusDisplay() && IsValidValue(*value.value))
        *value.value *= 1.8;
    return 1;
}

int CGraphView::OnHumidityValueEvent(const SValueConversion& value) const
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (formatter == nullptr || value.value == nullptr)
        return 0;
    double humidity = *value.value;
    // 0 %RH would be no value to the conversion: the smallest positive one.
    if (humidity == 0.0)
        humidity = std::numeric_limits<double>::min();
    const double temperature = value.partner != nullptr ? *value.partner : 0.0;
    const double reference = value.aux != nullptr ? *value.aux : std::numeric_limits<double>::max();
    const double converted =
        ConvertHumidity(temperature, humidity, formatter->GetHumidityUnit(), IsCelsiusDisplay() ? 1 : 0, reference);
    if (IsValidValue(converted))
        *value.value = std::round(converted * 10.0) / 10.0;
    else
        *value.value = converted;
    return 1;
}

int CGraphView::OnCustomUnitsValueEvent(const SValueConversion& value) const
{
    if (value.value != nullptr)
        *value.value = m_rightAxis.ScaleToCustomUnits(*value.value);
    return 1;
}

int CGraphView::AcceptValueEvent(const SValueConversion& /*value*/) const
{
    return 1;
}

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
    const int available = static_cast<int>(chartWidth / 100.0 * 25 / 100 * 85 + 0.5);
    const std::string prefix = "(" + LoadStringText(1569);
    auto width = [&](const std::string& t) { return metrics.horizontalAdvance(QString::fromStdString(t)); };
    const bool prefixed = !prefix.empty() && received.compare(0, prefix.size(), prefix) == 0;
    long n = static_cast<long>(received.size());
    std::string text = received;
    std::string kept;
    const std::string ellipsis = LoadStringText(24459);
    while (width(text) > available) {
        text = received;
        if (prefixed) {
            kept = prefix;
            text.erase(0, prefix.size());
            n -= static_cast<long>(prefix.size());
        }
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

int CGraphView::OnChartMouseDown(CGraph* chart, long button, long /*shift*/, long x, long y)
{
    if (chart == nullptr)
        return -1;
    if (button == 2) {
        chart->ChartStopMouse();
        if (chart == m_profileChart && m_displayMode == 0) {
            const CRect plot = chart->GetPlotRect();
            if (plot.Width() > 0 && plot.Height() > 0) {
                const double left = chart->GetAxisScalesMin(atBottom);
                const double right = chart->GetAxisScalesMax(atBottom);
                const double bottom = chart->GetAxisScalesMin(atLeft);
                const double top = chart->GetAxisScalesMax(atLeft);
                m_clickTime = left + (x - plot.left) * (right - left) / plot.Width();
                m_clickTemperature = top - (y - plot.top) * (top - bottom) / plot.Height();
                if (!IsCelsiusDisplay())
                    m_clickTemperature = (m_clickTemperature - 32.0) / 1.8;
            }
        }
    }
    m_mouseDown = TRUE;
    return 1;
}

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
        } else {
            ShowContextMenu(chart, QPoint(static_cast<int>(x), static_cast<int>(y)));
        }
    } else if (button == 1 && m_rubberBandActive) {
        m_rubberBandActive = FALSE;
        if (m_context.updateAllViews)
            m_context.updateAllViews(2);
    }
    m_mouseDown = FALSE;
    return result;
}

int CGraphView::OnAxisLabelEvent(const SAxisLabelRequest& request) const
{
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (formatter == nullptr || request.text == nullptr)
        return 0;
    if (request.axis == atBottom) {
        *request.text = formatter->FormatTime(static_cast<std::int64_t>(std::llround(request.value)));
        return 2;
    }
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
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, request.value);
    *request.text = text;
    return 2;
}
