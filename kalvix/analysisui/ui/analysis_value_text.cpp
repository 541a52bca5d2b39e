#include "kalvix/analysisui/ui/analysis_value_text.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/units_formatter.h"

#include <cmath>

namespace analysis_value_text {
enum class EValueKind { kTemperature, kTemperatureDifference, kTime, kSlope, kTemperatureTime, kNumber };

EValueKind KindOf(int analysisType)
{
    switch (analysisType) {
    case 2:    // maximum/minimum
        return EValueKind::kTemperature;
    case 6:    // peak difference
        return EValueKind::kTemperatureDifference;
    case 3:    // time at level
    case 4:    // rise/fall
    case 11:   // bake chart
        return EValueKind::kTime;
    case 5:
        return EValueKind::kSlope;
    case 12:   // area under the curve
        return EValueKind::kTemperatureTime;
    default:
        return EValueKind::kNumber;
    }
}
} // namespace analysis_value_text

CString FormatAnalysisValue(int analysisType, int /*valueSelector*/, double value, const CUnitsFormatter& formatter,
                            bool difference)
{
    using analysis_value_text::EValueKind;
    if (!std::isfinite(value) || IsInvalidValue(value) || IsUnsetValue(value))
        return CString(formatter.GetInvalidValueText().c_str());
    switch (analysis_value_text::KindOf(analysisType)) {
    case EValueKind::kTemperature:
        return CString((difference ? formatter.FormatTemperatureDifference(value) : formatter.FormatTemperature(value)).c_str());
    case EValueKind::kTemperatureDifference:
        return CString(formatter.FormatTemperatureDifference(value).c_str());
    case EValueKind::kTime:
        return CString(formatter.FormatTime(static_cast<long long>(std::llround(value))).c_str());
    case EValueKind::kSlope:
        return CString(formatter.FormatSlope(value).c_str());
    case EValueKind::kTemperatureTime:
        return CString(formatter.FormatTemperatureTime(value).c_str());
    case EValueKind::kNumber:
        break;
    }
    return CString(formatter.FormatValue(value, 2).c_str());
}

CString GetTrendUnitText(int analysisType, int /*valueSelector*/, const CUnitsFormatter& formatter, bool /*probesInRows*/)
{
    using analysis_value_text::EValueKind;
    switch (analysis_value_text::KindOf(analysisType)) {
    case EValueKind::kTemperature:
    case EValueKind::kTemperatureDifference:
        return CString(formatter.GetTemperatureUnitText().c_str());
    case EValueKind::kTime:
        return CString(formatter.GetTimeUnitText().c_str());
    case EValueKind::kSlope:
        return CString(formatter.GetSlopeDisplayUnitText().c_str());
    case EValueKind::kTemperatureTime:
        return CString(formatter.GetTemperatureTimeUnitText().c_str());
    case EValueKind::kNumber:
        break;
    }
    return CString();
}
