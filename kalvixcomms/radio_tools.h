#pragma once
// The radio module tools: the location (frequency plan) of the logger's
// transmitter and of the radio receivers, the transmitter's power option,
// and the rules of the location dialog.

#include "platform/afx/afxstring.h"

#include <functional>

class CRax21;

namespace kalvixcomms {

class CCommsManager;
class IToolHost;

// Shows the location dialog for a module record (receiver or transmitter);
// true on OK, with the record set.
using LocationChooser = std::function<bool(CRax21* module, bool receiver)>;

bool SetTransmitterLocation(CCommsManager& manager, IToolHost& host, const LocationChooser& choose);
bool SetReceiverLocation(CCommsManager& manager, IToolHost& host, const LocationChooser& choose);
// value 0x44 (factory default) or 0x55 (alternative).
bool SetPowerOption(CCommsManager& manager, IToolHost& host, int value);

// ---- the location dialog's rules
namespace location {
inline constexpr int kIndiaCode = 8;
inline constexpr double kIndiaBaseMHz = 433.065;
inline constexpr double kIndiaOffsetMHz = 0.075;
inline constexpr unsigned char kOwnPlanLocation = 30;

// A number printed with precision decimals and the locale separator.
CString FormatNumber(double value, int precision, const CString& separator);
// A text with the locale separator read as a number.
double ReadNumber(const CString& text, const CString& separator);
// Checks the shown texts: true with the values in MHz; false with the
// range message and which edit (5457 or 5458) to put the focus on.
bool ReadFrequencies(const CString& baseText, const CString& offsetText, const CString& separator, double* baseMHz,
                     double* offsetMHz, CString* message, int* focus);
// The range message "Please enter a value between %1 and %2.".
CString RangeMessage(const CString& low, const CString& high);
}  // namespace location

}  // namespace kalvixcomms
