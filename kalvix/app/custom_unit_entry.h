// What the custom-units dialog takes from its fields for one entry: the
// input range of a voltage or current in the unit the user types (volts or
// millivolts, milliamperes) stored in the stored unit (millivolts,
// microamperes), and the user's output range. The dialog previews on a copy
// of the entry; only OK or another selection writes the entry.
#pragma once

#include "kalvix/model/run/records/custom_units.h"

// The fields as typed.
struct SCustomUnitFields
{
    bool enabled = false;
    CString name;
    CString unit;
    double inputLow = 0.0;
    double inputHigh = 0.0;
    double outputLow = 0.0;
    double outputHigh = 0.0;
};

struct SCustomUnitScale
{
    static constexpr int kVoltage = 5;
    static constexpr int kCurrent = 6;
    static constexpr int kMaxTextLength = 50;
    static constexpr double kOutputLimit = 1'000'000.0;

    // The typed range of the sensor type (volts when voltsUnit, else
    // millivolts, for voltage; milliamperes for current; 0 to 0 for others).
    static void TypedInputLimits(int sensorType, bool voltsUnit, double& lower, double& upper);
    // The factor from the typed unit to the stored one.
    static double StoredFactor(int sensorType, bool voltsUnit);
    // The typed input range for the live preview: scaled, clamped and in
    // order, in the stored unit.
    static void PreviewInputRange(int sensorType, bool voltsUnit, double low, double high, double& storedLow,
                                  double& storedHigh);
};

// The entry takes the fields: with the box cleared only the flag goes off;
// otherwise name and unit (at most 50 characters), the input range (each end
// within the typed limits, put in order, stored in the stored unit) and the
// output range (low within ±1000000, high from low to 1000000). False, and
// the entry untouched, when a value is out of range.
bool StoreCustomUnitFields(CAxisCustomUnits& entry, const SCustomUnitFields& fields, bool voltsUnit);
