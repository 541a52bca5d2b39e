// Values in the units the records keep, for the sources of the model
// library (not part of its interface).
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/millimeters.h"

inline CDegreesC Celsius(double value)
{
    return CDegreesC(value, kUnitCelsius);
}

inline CMillimeters Mm(double value)
{
    return CMillimeters(value, kLengthMillimeters);
}

// Two temperatures of a record are the same within this.
constexpr double kTemperatureTolerance = 1e-7;
