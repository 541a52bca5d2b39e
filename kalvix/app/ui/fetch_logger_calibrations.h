#pragma once
// FetchLoggerCalibrations: connects to the logger with the communications
// manager, reads its calibration certificates into a list and disconnects.
// Interactive over Bluetooth the user picks the device and waits for it in
// the communications wait dialog; a failure is told in a message box.

#include "platform/afx/afxstring.h"

#include <functional>
#include <vector>

class CCalCertInfo;
class CCommsManager;
class CGlobalOptions;
class CLogger;
class CLoggerCapabilities;

inline constexpr UINT kNoTICertificatesString = 1655;
inline constexpr UINT kNoLoggerAnswerString = 196;
inline constexpr UINT kNoCertificatesString = 1694;
inline constexpr UINT kNoLoggerSetUpString = 42846;

struct SFetchCalibrationsHooks {
    // The Bluetooth device to connect to: IDOK with the address, IDCANCEL
    // (default: the remembered "BluetoothAddress").
    std::function<int(CString* address)> chooseDevice;
    // Waits for the device and reads the capabilities: -1 when cancelled,
    // else the read's result (default: the communications wait dialog).
    std::function<int(CLogger* logger, CLoggerCapabilities* capabilities, const CString& address)> waitForDevice;
};

// 1 when certificates were read into the list; 0 otherwise (the user has
// then been told, or cancelled).
int FetchLoggerCalibrations(CCommsManager* manager, std::vector<CCalCertInfo*>& list, int interactive,
                            CGlobalOptions* options, const SFetchCalibrationsHooks& hooks = {});

// The measurement-offset wizard's reading of the logger, with the program's
// communications manager and options: no device choice and no wait dialog
// inside the wizard, whatever the connection.
int ReadOffsetWizardCertificates(std::vector<CCalCertInfo*>& list);
