/*
 * Converts and checks what is typed for a custom unit. TypedInputLimits and StoredFactor hold the
 * rules for each sensor type, and both the preview and the storing use them, so the two agree on
 * range and scale. They differ on bad input: PreviewInputRange pulls it into range, while
 * StoreCustomUnitFields refuses it.
 */
#include "kalvix/app/custom_unit_entry.h"

#include <algorithm>

void SCustomUnitScale::TypedInputLimits(int sensorType, bool voltsUnit, double& lower, double& upper)
{
    // Both ends start at 0, so a sensor type other than voltage or current accepts nothing but 0,
    // and current keeps 0 as its lower end.
    lower = upper = 0.0;
    if (sensorType == kVoltage) {
        lower = voltsUnit ? -100.0 : -100000.0;
        upper = voltsUnit ? 100.0 : 100000.0;
    } else if (sensorType == kCurrent) {
        upper = 100.0;
    }
}

double SCustomUnitScale::StoredFactor(int sensorType, bool voltsUnit)
{
    // voltsUnit matters for voltage alone; a current is scaled by 1000 either way.
    return (sensorType == kVoltage && voltsUnit) || sensorType == kCurrent ? 1000.0 : 1.0;
}

void SCustomUnitScale::PreviewInputRange(int sensorType, bool voltsUnit, double low, double high, double& storedLow,
                                         double& storedHigh)
{
    double lower = 0.0, upper = 0.0;
    TypedInputLimits(sensorType, voltsUnit, lower, upper);
    const double factor = StoredFactor(sensorType, voltsUnit);
    // The limits are scaled like the values, so the clamp compares stored units. In volts, -150
    // and 20 become -150000 and 20000, and the first is clamped to -100000.
    lower *= factor;
    upper *= factor;
    storedLow = std::clamp(low * factor, lower, upper);
    storedHigh = std::clamp(high * factor, lower, upper);
    if (storedLow > storedHigh)
        std::swap(storedLow, storedHigh);
}

bool StoreCustomUnitFields(CAxisCustomUnits& entry, const SCustomUnitFields& fields, bool voltsUnit)
{
    if (!fields.enabled) {
        // Name, unit and ranges stay in the entry, so enabling it again can bring them back.
        entry.Use = 0;
        return true;
    }
    // All checks come before the first write below; a check moved after one could leave a
    // half-changed entry.
    double lower = 0.0, upper = 0.0;
    SCustomUnitScale::TypedInputLimits(entry.SensorType, voltsUnit, lower, upper);
    for (double value : {fields.inputLow, fields.inputHigh})
        if (value < lower || value > upper)
            return false;
    const double limit = SCustomUnitScale::kOutputLimit;
    // Unlike the input ends, reversed output ends are refused, not swapped. Equal ends pass.
    if (fields.outputLow < -limit || fields.outputLow > limit || fields.outputHigh < fields.outputLow
        || fields.outputHigh > limit)
        return false;
    const double factor = SCustomUnitScale::StoredFactor(entry.SensorType, voltsUnit);
    entry.Use = 1;
    entry.Name = fields.name.Left(SCustomUnitScale::kMaxTextLength);
    entry.Unit = fields.unit.Left(SCustomUnitScale::kMaxTextLength);
    // Typed volts 5 and -2 are stored as -2000 and 5000.
    entry.LimitMin = std::min(fields.inputLow, fields.inputHigh) * factor;
    entry.LimitMax = std::max(fields.inputLow, fields.inputHigh) * factor;
    entry.Min = fields.outputLow;
    entry.Max = fields.outputHigh;
    return true;
}
