#include "kalvix/analysisui/bake_chart_csv_import.h"

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_window.h"

#include <cstdlib>
#include <string>

namespace {

constexpr unsigned kMsgCureCsvBadTime = 2560;
constexpr unsigned kMsgCureCsvOutOfRange = 2708;
constexpr unsigned kMsgCureCsvNoTemperature = 2709;
constexpr unsigned kMsgCureCsvTooFewPoints = 2710;
constexpr unsigned kMsgCureCsvUnknownUnit = 38610;

// The time format a "#time format" text names, by its first two characters.
int CureCsvTimeFormat(const CString& text)
{
    const std::string start = text.str().substr(0, 2);
    static const int formats[][2] = {{33127, 1}, {33126, 0}, {33128, 2}, {33129, 3}};
    for (const auto& [id, format] : formats)
        if (!start.empty() && LoadStringText(static_cast<unsigned>(id)).substr(0, 2) == start)
            return format;
    return 2;
}

}  // namespace

CCureWindow* CBakeChartCSVImport::ReadCureWindow()
{
    m_errorText.Empty();
    if (!ReadHeaderLines())
        return nullptr;

    const CUnitsFormatter* formatter = m_formatter;
    CString value;
    char listSeparator = formatter ? formatter->GetListSeparator() : ',';
    if (FindKeyValue(kCsvKeyListSeparator, value))
        listSeparator = static_cast<char>(std::atoi(value));
    for (auto& line : m_headerLines)
        line->TrimTrailingSeparators(listSeparator);
    char decimalSeparator = formatter ? formatter->GetDecimalSeparator() : '.';
    if (FindKeyValue(kCsvKeyDecimalSeparator, value))
        decimalSeparator = static_cast<char>(std::atoi(value));
    CString timeFormatText;
    int timeFormat = 2;
    if (FindKeyValue(kCsvKeyTimeFormat, value)) {
        timeFormatText = value;
        timeFormat = CureCsvTimeFormat(value);
    } else if (formatter) {
        timeFormatText = CString(formatter->GetTimeUnitText());
        timeFormat = formatter->GetTimeFormat(false, 0);
    }
    int celsius = formatter ? (formatter->GetTemperatureUnit() != 1 ? 1 : 0) : 1;
    if (FindKeyValue(kCsvKeyTemperatureUnit, value)) {
        // Only degrees Celsius or Fahrenheit: any other unit would be read
        // as one of them and give wrong temperatures.
        if (value.CompareNoCase("C") == 0) {
            celsius = 1;
        } else if (value.CompareNoCase("F") == 0) {
            celsius = 0;
        } else {
            m_file.Close();
            SetErrorText(kMsgCureCsvUnknownUnit);
            return nullptr;
        }
    }

    long long minimumTime = 0, maximumTime = 604800000;
    double minimumTemperature = 0.0, maximumTemperature = 2000.0;
    if (const CProductLimits* limits = formatter ? formatter->GetProductLimits() : nullptr) {
        minimumTime = limits->GetMinimumTime();
        maximumTime = limits->GetMaximumTime();
        minimumTemperature = limits->GetMinimumTemperature();
        maximumTemperature = limits->GetMaximumTemperature();
    }

    auto window = std::make_unique<CCureWindow>();
    CCSVDataLine line(&m_file);
    line.SetListSeparator(listSeparator);
    line.SetDecimalSeparator(decimalSeparator);
    while (line.Read()) {
        const CString first = line.GetField(0);
        if (first == "#window")
            break;
        if (first.IsEmpty())
            continue;
        CMilliseconds time;
        if (!ParseTime(first, time, timeFormatText, timeFormat)) {
            SetErrorText(kMsgCureCsvBadTime);
            continue;
        }
        const CString second = line.GetField(1);
        if (second.IsEmpty()) {
            SetErrorText(kMsgCureCsvNoTemperature);
            continue;
        }
        const double temperature = ParseTemperature(second, decimalSeparator, celsius);
        const long long ms = time.GetMilliseconds();
        if (!(temperature >= minimumTemperature && temperature <= maximumTemperature) || ms < minimumTime ||
            ms > maximumTime) {
            SetErrorText(kMsgCureCsvOutOfRange);
            continue;
        }
        window->AddPoint(CTimeMeasurementPair(time, temperature));
    }
    m_file.Close();

    if (window->GetPointCount() > 2) {
        m_errorText.Empty();
        return window.release();
    }
    if (window->GetPointCount() > 0 && m_errorText.IsEmpty())
        SetErrorText(kMsgCureCsvTooFewPoints);
    return nullptr;
}
