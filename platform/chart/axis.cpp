/*
 * Converts values to pixels and back along a chart axis and writes the label text of a value. Both
 * conversions go through a ChartAxisMap copied from the shared axis state on each call, so they
 * follow the range and pixel span of that moment. Without a state the setter does nothing and the
 * queries give 0, empty text or a default map.
 */
#include "platform/chart/axis.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

void CTAxis::SetMinMax(double minimum, double maximum)
{
    if (!m_state)
        return;
    m_state->automatic = false;
    m_state->minimum = minimum;
    m_state->maximum = maximum;
}

ChartAxisMap CTAxis::GetMap() const
{
    ChartAxisMap map;
    if (!m_state)
        return map;
    map.minimum = m_state->minimum;
    map.maximum = m_state->maximum;
    map.startPx = m_state->startPx;
    map.endPx = m_state->endPx;
    map.vertical = !m_state->horizontal;
    map.inverted = m_state->inverted;
    map.decimalSeparator = m_state->decimalSeparator;
    return map;
}

long CTAxis::CalcPosValue(double value) const
{
    if (!m_state)
        return 0;
    const double px = GetMap().ToPixel(value);
    // A NaN value, for one, stays NaN through the map, and std::lround has no defined result for
    // it.
    if (!std::isfinite(px))
        return 0;
    return std::lround(px);
}

double CTAxis::CalcPosPoint(long pixel) const
{
    return m_state ? GetMap().ToValue(static_cast<double>(pixel)) : 0.0;
}

std::string CTAxis::FormatValue(double value) const
{
    if (!m_state)
        return {};
    if (std::fabs(value) < 1e-12 * std::max(1.0, std::fabs(m_state->maximum - m_state->minimum)))
        value = 0;   // no "-0" or 1e-17 labels
    char text[64];
    const std::string& format = m_state->valueFormat;
    const size_t point = format.find('.');
    std::string out;
    if (format.empty()) {
        std::snprintf(text, sizeof text, "%g", value);
        out = text;
    } else {
        // Decimals: every '0' or '#' after the point; '0' ones always shown.
        int decimals = 0, mandatory = 0;
        if (point != std::string::npos)
            for (size_t i = point + 1; i < format.size() && (format[i] == '0' || format[i] == '#'); ++i) {
                ++decimals;
                if (format[i] == '0')
                    mandatory = decimals;
            }
        decimals = std::min(decimals, 15);
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        out = text;
        // "###0.##" makes 2.5 first "2.50", then "2.5"; "0.0#" has one mandatory decimal, so 3
        // stops at "3.0".
        const size_t dot = out.find('.');
        if (dot != std::string::npos) {
            size_t keep = out.size();
            while (keep > dot + 1 + static_cast<size_t>(mandatory) && out[keep - 1] == '0')
                --keep;
            // With "0.##" the value 3 is down to "3." here, so the point goes as well.
            if (keep == dot + 1)
                keep = dot;
            out.resize(keep);
        }
        // -0.001 with "0.##" is printed as "-0.00" and trimmed to "-0".
        if (out == "-0")
            out = "0";
    }
    // Comes last because the trimming above searches for a '.'.
    std::replace(out.begin(), out.end(), '.', m_state->decimalSeparator);
    return out;
}
