/*
 * Drives the right-hand value axis of a chart: it holds the registered traces with their types,
 * shows one type at a time and sets title, label format and range for it. Attach comes first, then
 * SetActive, then AddSeries, since the first trace registered picks the type and an inactive
 * controller ignores that choice. UpdateRange takes the traces' data or the run's stored range and
 * maps it to the part of the reference zoom on show. Titles, units and labels depend on shared
 * state: CurrentType, CustomUnits and the formatter.
 */
#include "kalvix/graph/ui/views/graph_right_axis_controller.h"

#include "kalvix/foundation/humidity_conversions.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace graph_right_axis_controller {

// The tolerance is absolute: it absorbs rounding such as 0.1 + 0.2 against 0.3.
bool Near(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

// A number as the user reads it: with the formatter's decimal separator.
std::string FormatDecimals(const CUnitsFormatter* formatter, double value, int decimals)
{
    // Keeps the count within a usable precision: -1 becomes 0 and 12 becomes 9.
    decimals = std::clamp(decimals, 0, 9);
    if (formatter != nullptr)
        return formatter->FormatValue(value, decimals);
    // Without a formatter the C locale's decimal separator is used; a text beyond 63 characters is
    // cut at the buffer's end.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace graph_right_axis_controller

using graph_right_axis_controller::FormatDecimals;
using graph_right_axis_controller::Near;

int CGraphRightAxisController::PickMeasurementType(const CVekfile& run, int preferred)
{
    // The index is the type; the range test below keeps other values out of the array.
    bool has[9] = {};
    for (int i = 0; i < run.GetProbeCount(); ++i)
        if (const CProbeResult* probe = run.GetProbeResult(i)) {
            const int type = probe->GetMeasurementType();
            if (type >= 0 && type <= 8)
                has[type] = true;
        }
    // Types 0 to 2 and 8 are noted but not picked. With probes of types 0, 6 and 4, a preferred 6
    // is kept, while a preferred 5 or 0 goes on to the loop and gives 4.
    if (preferred >= 3 && preferred <= 7 && has[preferred])
        return preferred;
    for (int type = 3; type <= 7; ++type)
        if (has[type])
            return type;
    return kNoType;
}

// Converts in place: the struct is const, but the number that value.value points to is
// overwritten. A return of 1 says that a conversion was made, not that its result is valid.
int CGraphRightAxisController::ConvertHumidityValue(const SValueConversion& value, const CUnitsFormatter* formatter,
                                                     bool celsius)
{
    if (formatter == nullptr || value.value == nullptr)
        return 0;
    double humidity = *value.value;
    // 0 %RH would be no value to the conversion: the smallest positive one.
    if (humidity == 0.0)
        humidity = std::numeric_limits<double>::min();
    const double temperature = value.partner != nullptr ? *value.partner : 0.0;
    const double reference = value.aux != nullptr ? *value.aux : std::numeric_limits<double>::max();
    const double converted =
        ConvertHumidity(temperature, humidity, formatter->GetHumidityUnit(), celsius ? 1 : 0, reference);
    // A valid 45.26 becomes 452.6, then 453, then 45.3. A result that IsValidValue rejects is
    // stored unrounded, so a caller can still recognise it.
    if (IsValidValue(converted))
        *value.value = std::round(converted * 10.0) / 10.0;
    else
        *value.value = converted;
    return 1;
}

void CGraphRightAxisController::Attach(CGraph* chart, CGAxes* axes, CGlobalOptions* options, CUnitsFormatter* formatter)
{
    // Without a chart or axes the earlier attachment and its series stay. Options and formatter
    // may be null; the methods below test for that. The controller owns none of these objects.
    if (chart == nullptr || axes == nullptr)
        return;
    m_chart = chart;
    m_axes = axes;
    m_options = options;
    m_formatter = formatter;
    ClearSeries();
}

void CGraphRightAxisController::SetActive(int active)
{
    // Both sides are compared as truth values, so SetActive(2) on an active axis changes nothing.
    if (m_chart == nullptr || m_axes == nullptr || (active != 0) == (Active != 0))
        return;
    Active = active != 0;
    m_axes->SetAxisVisible(kRightAxis, Active);
}

void CGraphRightAxisController::ClearSeries()
{
    // Entry i of one list belongs to entry i of the other, so they are cleared together.
    // CurrentType and CustomUnits stay.
    m_series.clear();
    m_types.clear();
}

void CGraphRightAxisController::AddSeries(CGProbeResult* trace, int type)
{
    if (trace == nullptr)
        return;
    m_series.push_back(trace);
    m_types.push_back(type);
    // The type must already be in m_types here, because SetMeasurementType refuses a type that no
    // trace has. Later traces join without changing the type shown.
    if (m_series.size() == 1)
        SetMeasurementType(type);
}

void CGraphRightAxisController::SetMeasurementType(int type)
{
    if (m_options == nullptr || !Active || type == CurrentType
        || std::find(m_types.begin(), m_types.end(), type) == m_types.end())
        return;
    CurrentType = type;
    UpdateTitle();
    if (m_axes == nullptr)
        return;
    // Type 3 keeps both defaults, types 5 and 6 change only the step, type 7 only the format, type
    // 4 both.
    double step = 0.1;
    const char* format = "###0.###";
    switch (type) {
    case 4: step = 0.001; format = "##0.0#"; break;
    case 5:
    case 6: step = 0.001; break;
    case 7: format = "##0.#"; break;
    default: break;
    }
    if (type >= 3 && type <= 7) {
        m_axes->SetLabellerMinStep(kRightAxis, step);
        m_axes->SetLabellerMinLabels(kRightAxis, 3);
        // The handler captures this, so the controller must live as long as the axes may ask for
        // labels.
        m_axes->SetAxisLabels(kRightAxis, TRUE, format,
                              [this](const SAxisLabelRequest& request) { return OnAxisLabelEvent(request); });
    }
    m_axes->SetLabellerMaxLabels(kRightAxis, 7);
}

void CGraphRightAxisController::SetCustomUnits(const CAxisCustomUnits* entry)
{
    // Null keeps the previous entry. The title does not change until UpdateTitle runs.
    if (entry != nullptr)
        CustomUnits = *entry;
}

bool CGraphRightAxisController::UsesCustomUnits() const
{
    // An entry for another sensor type stays stored, without effect until CurrentType matches it.
    return CustomUnits.Use != 0 && CustomUnits.SensorType == CurrentType;
}

bool CGraphRightAxisController::IsFahrenheit() const
{
    return m_formatter != nullptr && m_formatter->GetTemperatureUnit() == 1;
}

void CGraphRightAxisController::UpdateTitle()
{
    if (!Active || m_axes == nullptr)
        return;
    std::string base;
    std::string unit;
    const bool custom = UsesCustomUnits();
    const std::string customName = custom ? std::string(CustomUnits.Name.GetString()) : std::string();
    const std::string customUnit = custom ? std::string(CustomUnits.Unit.GetString()) : std::string();
    switch (CurrentType) {
    case 3: {
        const bool dewPoint = m_formatter != nullptr && m_formatter->GetHumidityUnit() == 4;
        const std::string text = m_formatter != nullptr ? m_formatter->GetHumidityUnitText() : std::string();
        char title[256];
        // The loaded string serves as the printf format, so a translation may hold one %s for the
        // unit text and no other conversion. The unit variable stays empty here, so no brackets
        // are added below.
        std::snprintf(title, sizeof title, LoadStringText(dewPoint ? 2681 : 2680).c_str(), text.c_str());
        base = title;
        break;
    }
    case 4:
        base = customName.empty() ? LoadStringText(1360) : customName;
        unit = customUnit;
        break;
    case 5:
    case 6:
        base = customName.empty() ? LoadStringText(CurrentType == 5 ? 33167 : 33166) : customName;
        unit = custom ? customUnit : (m_formatter != nullptr ? m_formatter->GetQuantityUnitText(CurrentType) : "");
        break;
    case 7:
        base = LoadStringText(24147);
        unit = m_formatter != nullptr ? m_formatter->GetTemperatureUnitText() : std::string();
        break;
    default:
        return;
    }
    // A base of Load with the unit kg gives Load (kg).
    m_axes->SetAxisTitle(kRightAxis, unit.empty() ? base : base + " (" + unit + ")");
}

std::string CGraphRightAxisController::GetUnitText() const
{
    if (!Active)
        return {};
    if (UsesCustomUnits() && !CustomUnits.Unit.IsEmpty())
        return CustomUnits.Unit.GetString();
    if (m_formatter == nullptr)
        return {};
    switch (CurrentType) {
    // Types 3 and 4 bring their own leading space; the other texts are returned as they come.
    case 3: return " " + m_formatter->GetHumidityUnitText();
    case 4: return " " + LoadStringText(33169);
    case 5:
    case 6: return m_formatter->GetQuantityUnitText(CurrentType);
    case 7: return m_formatter->GetTemperatureUnitText();
    default: return {};
    }
}

std::string CGraphRightAxisController::FormatValue(double value) const
{
    const int temperatureDecimals = m_formatter != nullptr ? m_formatter->GetTemperatureDecimals() : 1;
    switch (CurrentType) {
    case 3:
        // Unit 4 is the dew point, a temperature, so it takes the temperature decimals; other
        // humidity units show one.
        return FormatDecimals(m_formatter, value, m_formatter != nullptr && m_formatter->GetHumidityUnit() == 4 ? temperatureDecimals : 1);
    case 7: return FormatDecimals(m_formatter, value, temperatureDecimals);
    case 4:
    case 5:
    case 6: {
        // The value goes through the axis label handler, so a readout and the axis agree. Three
        // decimals apply only when the handler declines, as it does without a formatter.
        std::string text;
        SAxisLabelRequest request;
        request.axis = kRightAxis;
        request.value = value;
        request.text = &text;
        return OnAxisLabelEvent(request) != 0 ? text : FormatDecimals(m_formatter, value, 3);
    }
    default: return {};
    }
}

int CGraphRightAxisController::OnAxisLabelEvent(const SAxisLabelRequest& request) const
{
    if (request.axis != kRightAxis || request.text == nullptr || m_formatter == nullptr)
        return 0;
    switch (CurrentType) {
    case 4: *request.text = m_formatter->FormatType4Value(request.value); return 2;
    case 5:
    case 6:
        // Both formats scale the stored value themselves: type 6 is shown
        // in thousands, type 5 in thousands when its unit setting is 1.
        if (UsesCustomUnits())
            *request.text = FormatDecimals(m_formatter, request.value, 1);
        else if (CurrentType == 6)
            *request.text = m_formatter->FormatType6Value(request.value);
        else
            *request.text = m_formatter->FormatMass(request.value);
        return 2;
    default: return 0;
    }
}

bool CGraphRightAxisController::FixedRange(const CVekfile* run, double& low, double& high) const
{
    // A stored type of kNoType or above means the run has no fixed range.
    if (run == nullptr || run->m_nAxisMeasurementType >= kNoType || run->m_nAxisMeasurementType != CurrentType)
        return false;
    // A humidity range holds for the humidity unit it was stored in.
    if (CurrentType == 3 && (m_formatter == nullptr || run->m_nAxisUnit != m_formatter->GetHumidityUnit()))
        return false;
    // From here low and high are overwritten even if false follows, so a caller may use them only
    // after true.
    run->GetAxisPair(low, high);
    if (Near(low, high))
        return false;
    if (IsFahrenheit() && m_formatter != nullptr) {
        if (CurrentType == 7) {
            // Scaled without the offset of 32, as a temperature difference is: 10 to 50 becomes 18
            // to 90. The dew point below takes the full conversion.
            low = low * 9.0 / 5.0;
            high = high * 9.0 / 5.0;
        } else if (CurrentType == 3 && m_formatter->GetHumidityUnit() == 4) {
            low = m_formatter->ConvertTemperatureForDisplay(low);
            high = m_formatter->ConvertTemperatureForDisplay(high);
        }
    }
    low = ScaleToCustomUnits(low);
    high = ScaleToCustomUnits(high);
    return true;
}

void CGraphRightAxisController::UpdateRange(const CZoom& reference, double low, double high, int kind,
                                            const CVekfile* run)
{
    if (!Active || m_series.empty() || m_axes == nullptr)
        return;
    // The limits start crossed. If no trace of the current type has data they stay crossed, and
    // the axis keeps its range.
    double lo = 10000000.0;
    double hi = -10000000.0;
    for (size_t i = 0; i < m_series.size(); ++i) {
        CTSeries series;
        if (m_types[i] != CurrentType || !m_series[i]->GetSeries(series) || series.GetCount() == 0)
            continue;
        lo = std::min(lo, series.MinYValue());
        hi = std::max(hi, series.MaxYValue());
    }
    if (Near(lo, hi) && (CurrentType == 5 || CurrentType == 6))
        CAxisCustomUnits::GetDefaultLimits(CurrentType, lo, hi);
    if (lo > hi)
        return;
    double zoomLow = reference.GetLowValue();
    double zoomHigh = reference.GetHighValue();
    if (IsFahrenheit() && m_formatter != nullptr) {
        zoomLow = m_formatter->ConvertTemperatureForDisplay(zoomLow);
        zoomHigh = m_formatter->ConvertTemperatureForDisplay(zoomHigh);
    }
    const double span = zoomHigh - zoomLow;
    // The negation also rejects NaN; span is the divisor below.
    if (!(span > std::numeric_limits<double>::min()))
        return;
    double applyLow = 0.0;
    double applyHigh = 0.0;
    double fixedLow = 0.0;
    double fixedHigh = 0.0;
    if (FixedRange(run, fixedLow, fixedHigh)) {
        // The run's own range: exactly at full zoom, else the same part of
        // it as the left axis shows of the reference zoom.
        if (kind == 0) {
            applyLow = fixedLow;
            applyHigh = fixedHigh;
        } else {
            // In Celsius, with a reference of 0 to 200 and 50 to 100 shown, the fractions are 0.25
            // and 0.5, so a fixed range of 0 to 80 gives 20 to 40.
            applyLow = (low - zoomLow) / span * (fixedHigh - fixedLow) + fixedLow;
            applyHigh = (high - zoomLow) / span * (fixedHigh - fixedLow) + fixedLow;
        }
        ShownMin = applyLow;
        ShownMax = applyHigh;
    } else {
        // The data's range with a margin, mapped the same way.
        const double margin = std::max(0.1, (hi - lo) * 0.05);
        // Data of 20 to 60 gets a margin of 2, so 18 to 62; the minimum of 0.1 gives flat data
        // some height.
        const double paddedLow = lo - margin;
        const double paddedHigh = hi + margin;
        applyLow = paddedLow;
        applyHigh = paddedHigh;
        if (kind == 0) {
            // At full zoom the reported limits are the data's own, without the axis margin.
            ShownMin = lo;
            ShownMax = hi;
        } else {
            applyLow = (low - zoomLow) / span * (paddedHigh - paddedLow) + paddedLow;
            applyHigh = (high - zoomLow) / span * (paddedHigh - paddedLow) + paddedLow;
            ShownMin = applyLow;
            ShownMax = applyHigh;
        }
    }
    double shownLow = 0.0;
    double shownHigh = 0.0;
    if (m_axes->GetAxisRange(kRightAxis, shownLow, shownHigh) && Near(shownLow, applyLow) && Near(shownHigh, applyHigh))
        return;
    m_axes->SetAxisRange(kRightAxis, applyLow, applyHigh);
}
