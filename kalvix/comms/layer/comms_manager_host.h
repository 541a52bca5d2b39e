#pragma once
// What the communications manager needs of the program around it: the
// communications settings of the global options, the document's real-time
// state, the user-interface thread and its timers, and the USB devices
// attached. The application registers its host at start-up; a manager made
// without one behaves as if the program had no options and no window.

#include "platform/afx/afxstring.h"

#include <functional>
#include <memory>

// The options the manager reads (sections "COMMUNICATIONS", "LOGGER" and
// "BluetoothDevicesSection").
struct SCommsManagerSettings {
    int port = 1;
    int baud = 9600;
    int autobauding = 0;
    int binary = 1;
    int lookForVek21First = 0;
    int connectionMethod = 2;
    int enableBluetooth = 0;
    CString bluetoothAddress;
    int alwaysOverrideWithUsb = 1;
    int attemptBluetoothRecovery = 1;
    int bluetoothRecoveryIntervalMs = 5000;
};

// A timer of the user-interface thread.
class ICommsPollTimer
{
public:
    virtual ~ICommsPollTimer() = default;
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
    virtual bool IsRunning() const = 0;
    virtual int GetInterval() const = 0;
};

class ICommsManagerHost
{
public:
    virtual ~ICommsManagerHost() = default;
    // False when the program has no options.
    virtual bool GetSettings(SCommsManagerSettings& settings) const = 0;
    // The document exists and shows a live run.
    virtual bool IsRealTimeModeActive() const = 0;
    // The user-interface thread has its main window.
    virtual bool HasMainWindow() const = 0;
    // A stopped timer of the user-interface thread that calls tick.
    virtual std::unique_ptr<ICommsPollTimer> CreatePollTimer(std::function<void()> tick) = 0;
    // Runs the task on the user-interface thread (later, from any thread).
    virtual void PostToUiThread(std::function<void()> task) = 0;
    // A USB logger, and a USB device that is not a logger, are attached.
    virtual bool IsUsbLoggerAttached() const = 0;
    virtual bool IsUsbOtherDeviceAttached() const = 0;
    // The port-name prefix (string 679).
    virtual CString GetPortPrefix() const { return CString("COM"); }
    // Whether a port of that name exists and can be opened now.
    virtual bool CanOpenPort(const CString& name) const = 0;
};

// The host of the program's managers; null removes it. The caller keeps
// ownership.
void SetCommsManagerHost(ICommsManagerHost* host);
ICommsManagerHost* GetCommsManagerHost();
