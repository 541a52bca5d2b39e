/*
 * Turns the numbers met in logger communication into short texts for traces, and reads decimal
 * numbers back out of text. Each kind of code has a constant table, which its getter hands to one
 * shared lookup together with the fallback for codes the table lacks. Measured values take another
 * path: a threshold test decides between a formatted number and a marker name. Nothing here
 * changes between calls, so they may come in any order.
 */
#include "kalvix/comms/layer/debug_object.h"

#include "kalvix/foundation/maths/unset.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct SCodeText {
    int code;
    const char* text;
};

// N is deduced from the array, so a table can gain rows without a count to keep in step. The first
// row with the code wins, and codes may have gaps or any order. The fallback must not be null,
// since it becomes a std::string.
template <size_t N>
std::string LookUpCodeText(const SCodeText (&table)[N], int code, const char* otherwise)
{
    for (const auto& row : table)
        if (row.code == code)
            return row.text;
    return otherwise;
}

const SCodeText kCommsErrorTexts[] = {
    {1, "Chars expected did not arrive"},
    {2, "User aborted the operation"},
    {3, "Logger did not understand command sent to it"},
    {4, "Packet chksum from logger is bad"},
    {5, "Logger reports OUR packet is bad "},
    {6, "An error was encountered creating the I/O file"},
    {7, "A write to the I/O file failed"},
    {8, "A read from the I/O file failed"},
    {9, "The transmission was aborted by the logger"},
    {10, "Logger reports serial hardware error"},
    {11, " Local serial hardware error"},
    {12, "An error was encountered setting the Eprom (for Kestavin)"},
    {13, "The logger was not successfully reset"},
    {14, "There were insufficient readings to perform a download"},
    {15, "The logger didn't trigger"},
    {100, "CE_GET_PACKET_HEADER_FAILED"},
    {101, "CE_START_DOWNLOAD_FAILED"},
    {102, "CE_END_DOWNLOAD_FAILED"},
    {103, "CE_DO_RESET_FAILED"},
    {104, "CE_END_RESET_FAILED"},
    {105, "CE_GET_LOGGER_CAPS_FAILED"},
    {106, "CE_GET_RESET_PARAMS_FAILED"},
    {107, "CE_GET_VOLATILE_FAILED"},
    {108, "CE_GET_LOGGER_PROGRESS_FAILED"},
    {109, "CE_SET_RESET_PARAMS_FAILED"},
    {110, "CE_SET_COMMS_METHOD_FAILED"},
    {111, "CE_INSUFFICIENT_READINGS"},
    {112, "CE_LOGGER_DIDNT_TRIGGER"},
};

const SCodeText kChargeStateTexts[] = {
    {-2, "Logger On Fast Charge"}, {-3, "Logger On Charge"}, {-4, "Logger On Slow Charge"},
    {-5, "NO LOGGER_CONNECTED"},   {-6, "<N/A>"},
};

const SCodeText kRegionTexts[] = {
    {0, "<N/A>"},     {1, "UK"},        {2, "EUROPE & SCANDINAVIA"}, {3, "JAPAN"},        {4, "FAR EAST"},
    {5, "AUSTRALIA"}, {6, "USA & CANADA"}, {7, "SOUTH AFRICA"},      {8, "NEW ZEALAND"},
};

// Code 13 has no name; spelled as the logger texts have always had it.
const SCodeText kLoggerTypeTexts[] = {
    {0, "Pinvek"},        {1, "Aerovek"},      {2, "TVek"},       {3, "Multivek"},
    {4, "Vek2000"},       {5, "Tesmora"},      {6, "Memvek"},     {7, "Memvek XL"},
    {8, "Vantrel 9000"},  {9, "Vantrel 11"},   {10, "Digivek 21"}, {11, "Ambrel"},
    {12, "Vantrel Marquon"}, {14, "Vantrel4"}, {15, "TVek21"},
};

const SCodeText kComponentTexts[] = {
    {0, "System"}, {1808, "Protocol"}, {1809, "Protocol Supervsior"}, {1810, "Comms Layer"},
};

const SCodeText kStopReasonTexts[] = {
    {0, "STOP BUTTON"}, {1, "BATTERY FLAT"}, {2, "OVER TEMPERATURE"}, {3, "COMMS CABLE"}, {6, "UI STOP"},
};

const SCodeText kTriggerMethodTexts[] = {
    {0, "NO TRIGGER"},          {1, "RISING TEMP. TRIGGER"}, {2, "FALLING TEMP. TRIGGER"},
    {3, "DATE TIME TRIGGER"},   {4, "START BUTTON TRIGGER"}, {5, "EXTERNAL TRIGGER"},
    {8, "MAX TRIGGER METHODS"},
};

// The format must take exactly one long long; the parameter type widens int and long, which is why
// the callers can share %lld. The longest 64-bit value, -9223372036854775808, has 20 characters
// and fits.
std::string FormatNumber(const char* format, long long n)
{
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

}  // namespace

bool CDebugObject::IsMeasurement(double value)
{
    // NaN compares false here, so it is handled as a marker and ends as "*UNKNOWN*".
    return value < kUnsetNoReading;
}

std::string CDebugObject::GetValueText(double value)
{
    if (!IsMeasurement(value))
        return GetMarkerText(value);
    char text[64];
    // 21.46 gives "21.5" and 5 gives "5.0"; snprintf cuts an extremely long number off at 63
    // characters.
    std::snprintf(text, sizeof text, "%3.1f", value);
    return text;
}

std::string CDebugObject::GetMarkerText(double value)
{
    // The comparisons are exact, so a marker must arrive unchanged: one that went through
    // arithmetic or a scale conversion matches nothing and gives "*UNKNOWN*".
    if (value == kUnsetGap)
        return "*OC*";
    if (value == kUnsetBelowRange)
        return "*LO*";
    if (value == kUnsetAboveRange)
        return "*HI*";
    if (value == kUnsetBadProbe)
        return "*BP*";
    if (value == kUnsetNoValueAtTime)
        return "*NA*";
    if (value == kUnsetEventMark)
        return "*BZ*";
    if (value == kUnsetNotConnected)
        return "*NC*";
    if (value == kUnsetBrokenConnection)
        return "*BC*";
    return "*UNKNOWN*";
}

std::string CDebugObject::GetCommsErrorText(int code)
{
    return LookUpCodeText(kCommsErrorTexts, code, "*UNKNOWN*");
}

std::string CDebugObject::GetChargeStateText(int code)
{
    // Negative codes are states, the rest are levels: 85 gives "85", -3 gives "Logger On Charge",
    // and -1, which has no row, gives an empty text.
    if (code >= 0)
        return GetIntText(code);
    return LookUpCodeText(kChargeStateTexts, code, "");
}

std::string CDebugObject::GetRegionText(int code)
{
    return LookUpCodeText(kRegionTexts, code, "");
}

std::string CDebugObject::GetLoggerTypeText(int code)
{
    return LookUpCodeText(kLoggerTypeTexts, code, "UNKOWN");
}

std::string CDebugObject::GetComponentText(int code)
{
    return LookUpCodeText(kComponentTexts, code, "*UNKNOWN*");
}

std::string CDebugObject::GetStopReasonText(int code)
{
    return LookUpCodeText(kStopReasonTexts, code, "");
}

std::string CDebugObject::GetTriggerMethodText(int code)
{
    return LookUpCodeText(kTriggerMethodTexts, code, "");
}

std::string CDebugObject::GetNumberOrNotAvailable(int n)
{
    return n == 0 ? "<N/A>" : GetIntText(n);
}

std::string CDebugObject::GetIntText(int n)
{
    return FormatNumber("%lld", n);
}

std::string CDebugObject::GetLongText(long n)
{
    return FormatNumber("%lld", n);
}

std::string CDebugObject::GetInt64Text(long long n)
{
    return FormatNumber("%lld", n);
}

int CDebugObject::ParseInt(const char* text)
{
    // atoi needs a real string, so null is caught first. "12abc" gives 12 and "abc" gives 0, so a
    // result of 0 does not prove that a number was there.
    return text ? std::atoi(text) : 0;
}

long CDebugObject::ParseLong(const char* text)
{
    return text ? std::atol(text) : 0;
}

CDebugObject& GetDebugObject()
{
    // Built on the first call, which C++ makes thread-safe, and alive until the program's statics
    // are destroyed.
    static CDebugObject instance;
    return instance;
}
