// Texts of the codes and values of logger communication for diagnostic
// output: measured values and probe-state markers, communication errors,
// charge states, radio regions, logger types, stack parts, stop reasons and
// trigger methods. The tables also fix the numeric codes. No state: every
// call returns a new text.
#pragma once

#include <string>

class CDebugObject
{
public:
    // Values below the first marker are measurements.
    static bool IsMeasurement(double value);
    // A measurement as "%3.1f", a marker as its text.
    static std::string GetValueText(double value);
    static std::string GetMarkerText(double value);
    static std::string GetCommsErrorText(int code);
    // A level of 0 or more as its number; the charge codes -2 to -6 by name.
    static std::string GetChargeStateText(int code);
    static std::string GetRegionText(int code);
    static std::string GetLoggerTypeText(int code);
    static std::string GetComponentText(int code);
    static std::string GetStopReasonText(int code);
    static std::string GetTriggerMethodText(int code);
    // "<N/A>" for 0.
    static std::string GetNumberOrNotAvailable(int n);
    static std::string GetIntText(int n);
    static std::string GetLongText(long n);
    static std::string GetInt64Text(long long n);
    // The leading decimal number, 0 when there is none.
    static int ParseInt(const char* text);
    static long ParseLong(const char* text);
};

// The program's one instance.
CDebugObject& GetDebugObject();
