#pragma once
// Humidity physics: saturation vapour pressure, dew point, absolute humidity,
// water vapour by volume, the reference-temperature correction of a relative
// humidity and the psychrometer equation. Temperatures in degrees Celsius,
// pressures in hPa, humidities in percent.
//
// A temperature at or above kUnsetInvalid (unset.h) is not set. Where a quantity
// is undefined (dew point of dry air, vapour pressure of 0 or less) the
// result is the largest double.

enum HumidityUnit {
    kHumidityRelative = 0,     // % RH (after the correction)
    kHumidityAbsolute = 1,     // g/m3
    kHumidityVolumePercent = 2,
    kHumidityPpmv = 3,
    kHumidityDewPoint = 4,     // degC, or degF when the Celsius flag is 0
};

// The value in the unit; a reference temperature below the not-set value
// corrects the humidity to it, one in [kUnsetMissingReference, kUnsetValue] (a
// missing reference reading) is returned unchanged; any other switches the
// correction off (callers pass the largest double).
double ConvertHumidity(double temperature, double relativeHumidity, int unit, int celsius,
                       double referenceTemperature);
// 1 when ConvertHumidity changes a relative humidity in the unit without a
// reference temperature (the largest double passed); 0 when it gives the
// humidity back as it is.
int IsHumidityUnitConverted(int unit);
// 0 when a temperature is not set (out untouched); else 1 with the corrected
// humidity (0.15 %RH per degree the reference is warmer, for 30..100 %RH).
int CorrectRelativeHumidity(double temperature, double referenceTemperature,
                            double relativeHumidity, double* corrected);
double CalcSaturationVapourPressure(double temperature);
double CalcDewPointFromVapourPressure(double vapourPressure, int overWater);
double CalcDewPoint(double temperature, double relativeHumidity);
double CalcAbsoluteHumidity(double temperature, double relativeHumidity);
double CalcAbsoluteHumidityFromDewPoint(double dewPoint, double airTemperature);
double CalcMixingRatio(double vapourPressure);
double MixingRatioToVolumePercent(double mixingRatio);
double CalcVolumePercent(double temperature, double relativeHumidity);
double CalcVolumePercentFromDewPoint(double dewPoint);
double PercentToPpm(double percent);
double CalcPpmv(double temperature, double relativeHumidity);
double CalcRelativeHumidityFromWetBulb(double wetBulb, double dryBulb);
