/*
 * Looks up a logger's internal temperature limit by type and variant and compares a temperature
 * with it.
 */
#include "kalvix/foundation/logger_temperature_limit.h"

#include "kalvix/foundation/degrees_c.h"

double InternalTemperatureLimitCelsius(int loggerType, int variant)
{
    switch (loggerType) {
    case 9:
        return 115.0;
    case 15:
    case 23:
    case 26:
        return variant == 15 ? 115.0 : 85.0;
    case 10:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 24:
    case 25:
        return 85.0;
    default:
        return 70.0;
    }
}

bool IsInternalTemperatureWithinLimit(const CDegreesC& temperature, int loggerType, int variant)
{
    // The limit itself still passes: for type 10, 85.0 is within and 85.1 is not.
    return temperature.GetCelsius() <= InternalTemperatureLimitCelsius(loggerType, variant);
}
