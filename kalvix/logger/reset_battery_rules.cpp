/*
 * Decides from the logger type, charge level and battery type how a battery is shown; logger type
 * 24 has its own thresholds and ignores the battery type.
 */
#include "kalvix/logger/reset_battery_rules.h"

#include "kalvix/logger/logger_types.h"

SBatteryThresholds GetBatteryThresholds(int loggerType)
{
    return loggerType == 24 ? SBatteryThresholds{20, 30} : SBatteryThresholds{};
}

EBatteryColour GetBatteryColour(int level, const SBatteryThresholds& thresholds)
{
    if (level < 0)
        return EBatteryColour::kUnchanged;
    // Limits belong to the lower colour: for logger type 24, 31 is green, 30 yellow and 20 red.
    if (level > thresholds.warn)
        return EBatteryColour::kGreen;
    return level > thresholds.low ? EBatteryColour::kYellow : EBatteryColour::kRed;
}

bool IsBatteryLevelShown(int loggerType, int level, int batteryType)
{
    // Level 0 means a missing battery for this type, so it is not shown as a charge.
    if (loggerType == 24)
        return level > 0;
    if (!IsVek21LoggerType(loggerType))
        return level >= 0;
    return level >= 0 && batteryType > 0;
}

bool IsBatteryMissingText(int loggerType, int level, int batteryType)
{
    if (loggerType == 24)
        return level == 0;
    return IsVek21LoggerType(loggerType) && batteryType == 0;
}

bool IsBatteryPackMissing(int loggerType, int level, int batteryType)
{
    if (loggerType == 24)
        return level == 0;
    if (!IsVek21LoggerType(loggerType))
        return false;
    if (batteryType == 0)
        return true;
    // An empty charge also counts as missing, except for battery type 15.
    return batteryType > 0 && level == 0 && batteryType != 15;
}
