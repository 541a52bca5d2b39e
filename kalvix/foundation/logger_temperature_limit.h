#pragma once
// The highest internal temperature a logger stands, by its type code and
// variant (15: the mains-powered variant of types 15, 23 and 26).

class CDegreesC;

// The limit in degrees Celsius: 115 for type 9 and for types 15, 23 and 26 of
// variant 15; 85 for those three of another variant and for types 10, 16 to
// 20, 24 and 25; 70 for every other type.
double InternalTemperatureLimitCelsius(int loggerType, int variant);

// True when the temperature is not above the logger's limit.
bool IsInternalTemperatureWithinLimit(const CDegreesC& temperature, int loggerType, int variant);
