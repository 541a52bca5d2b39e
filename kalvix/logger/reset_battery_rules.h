// What a reset shows of a logger's battery and temperature: the charge
// thresholds of the colours, when the charge is shown, when the battery
// pack counts as missing (the logger may then only record while
// connected), and whether the logger is too hot.
#pragma once

// The charge (per cent) at or under which the status shows red, and at or
// under which it shows yellow.
struct SBatteryThresholds
{
    int low = 15;
    int warn = 25;
};
SBatteryThresholds GetBatteryThresholds(int loggerType);

enum class EBatteryColour { kGreen, kYellow, kRed, kUnchanged };
// The bar's colour for a charge; a negative charge (a state code) leaves
// it as it was.
EBatteryColour GetBatteryColour(int level, const SBatteryThresholds& thresholds);

// The charge is shown as a percentage.
bool IsBatteryLevelShown(int loggerType, int level, int batteryType);
// The status asks for the battery to be charged or fitted.
bool IsBatteryMissingText(int loggerType, int level, int batteryType);
// The logger has no battery pack fitted.
bool IsBatteryPackMissing(int loggerType, int level, int batteryType);
