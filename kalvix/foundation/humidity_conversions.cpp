#include "kalvix/foundation/humidity_conversions.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/numeric_utils.h"

#include <cmath>

namespace {
constexpr double kUndefined = kLargestDouble;
constexpr double kStandardPressure = 1013.25;     // hPa
constexpr double kWaterGasConstant = 461.51;      // J/(kg K)
constexpr double kMolarMassRatio = 0.62197;

bool IsSet(double temperature) { return temperature < kUnsetInvalid; }
} // namespace

double CalcSaturationVapourPressure(double temperature)
{
    const double tk = temperature + 273.15;
    double l;
    if (temperature > 0.0) {
        l = 2.433502 * std::log(tk)
            + (21.2409642 - 6096.9385 / tk - 2.711193 * tk / 100.0 + 1.673952 * tk * tk / 100000.0);
    } else {
        l = 29.32707 - 6024.5282 / tk + 1.0613868 * tk / 100.0 - 1.3198825 * tk * tk / 100000.0
            - 0.49382577 * std::log(tk);
    }
    return std::exp(l) / 100.0;
}

double CalcDewPointFromVapourPressure(double vapourPressure, int overWater)
{
    if (vapourPressure <= 0.0)
        return kUndefined;
    const double a = std::log(vapourPressure / 6.112);
    if (overWater)
        return a * 243.12 / (17.62 - a);
    return a * 272.62 / (22.46 - a);
}

double CalcDewPoint(double temperature, double relativeHumidity)
{
    if (relativeHumidity < 1e-7)
        return kUndefined;
    const double e = CalcSaturationVapourPressure(temperature) * (relativeHumidity / 100.0);
    return CalcDewPointFromVapourPressure(e, temperature > 0.0 ? 1 : 0);
}

double CalcAbsoluteHumidity(double temperature, double relativeHumidity)
{
    const double e = CalcSaturationVapourPressure(temperature) * (relativeHumidity / 100.0);
    return e * 100.0 / ((temperature + 273.15) * kWaterGasConstant) * 1000.0;
}

double CalcAbsoluteHumidityFromDewPoint(double dewPoint, double airTemperature)
{
    const double e = CalcSaturationVapourPressure(dewPoint);
    return e * 100.0 / ((airTemperature + 273.15) * kWaterGasConstant) * 1000.0;
}

double CalcMixingRatio(double vapourPressure)
{
    return vapourPressure * kMolarMassRatio / (kStandardPressure - vapourPressure);
}

double MixingRatioToVolumePercent(double mixingRatio)
{
    return mixingRatio * 100.0 / (mixingRatio + kMolarMassRatio);
}

double CalcVolumePercent(double temperature, double relativeHumidity)
{
    const double e = CalcSaturationVapourPressure(temperature) * (relativeHumidity / 100.0);
    return MixingRatioToVolumePercent(CalcMixingRatio(e));
}

double CalcVolumePercentFromDewPoint(double dewPoint)
{
    return MixingRatioToVolumePercent(CalcMixingRatio(CalcSaturationVapourPressure(dewPoint)));
}

double PercentToPpm(double percent)
{
    return percent * 10000.0;
}

double CalcPpmv(double temperature, double relativeHumidity)
{
    const double p = CalcVolumePercent(temperature, relativeHumidity);
    return p < kUnsetInvalid ? PercentToPpm(p) : kUndefined;
}

int CorrectRelativeHumidity(double temperature, double referenceTemperature,
                            double relativeHumidity, double* corrected)
{
    if (!IsSet(temperature) || !IsSet(referenceTemperature))
        return 0;
    double value = relativeHumidity;
    if (relativeHumidity >= 30.0 && relativeHumidity <= 100.0)
        value = (referenceTemperature - temperature) * 0.15 + relativeHumidity;
    if (corrected)
        *corrected = value;
    return 1;
}

double ConvertHumidity(double temperature, double relativeHumidity, int unit, int celsius,
                       double referenceTemperature)
{
    double corrected = relativeHumidity;
    if (IsSet(referenceTemperature)
        && CorrectRelativeHumidity(temperature, referenceTemperature, relativeHumidity, &corrected)) {
        relativeHumidity = corrected;
        temperature = referenceTemperature;
    } else if (referenceTemperature >= kUnsetMissingReference
               && referenceTemperature <= kUnsetValue) {
        return referenceTemperature;
    }
    switch (unit) {
    case kHumidityAbsolute:
        return CalcAbsoluteHumidity(temperature, relativeHumidity);
    case kHumidityVolumePercent:
        return CalcVolumePercent(temperature, relativeHumidity);
    case kHumidityPpmv:
        return CalcPpmv(temperature, relativeHumidity);
    case kHumidityDewPoint: {
        const double dewPoint = CalcDewPoint(temperature, relativeHumidity);
        return celsius ? dewPoint : CelsiusToFahrenheit(dewPoint, 1);
    }
    default:
        return relativeHumidity;
    }
}

int IsHumidityUnitConverted(int unit)
{
    switch (unit) {
    case kHumidityAbsolute:
    case kHumidityVolumePercent:
    case kHumidityPpmv:
    case kHumidityDewPoint:
        return 1;
    default:
        return 0;
    }
}

double CalcRelativeHumidityFromWetBulb(double wetBulb, double dryBulb)
{
    const auto es = [](double x) { return std::exp((16.78 * x - 116.9) / (x + 237.3)); };
    const double saturation = es(dryBulb);
    if (saturation == 0.0)
        return 0.0;
    const double e = es(wetBulb) - (wetBulb * 0.00115 + 1.0) * 0.00066 * 101.3 * (dryBulb - wetBulb);
    const double rh = e / saturation * 100.0;
    if (rh < 0.0)
        return 0.0;
    if (rh > 100.0)
        return 100.0;
    return rh;
}
