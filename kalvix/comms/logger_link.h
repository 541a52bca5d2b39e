// What the wizard pages ask of the logger connected and of the
// communications manager: the least of both, behind interfaces, so that a
// page can be driven by an in-process logger as well as by the real one.
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>

// One reading of the logger's volatile state.
struct SLoggerVolatileState
{
    int batteryCharge = 0;   // per cent, or a negative state code
    int batteryKind = 15;
    int charger = 0;
};

class ILoggerLink
{
public:
    virtual ~ILoggerLink() = default;
    virtual int GetLoggerType() const = 0;
    virtual int GetProbeCount() const = 0;
    virtual CString GetModelName() const = 0;
    virtual CString GetSerial() const = 0;
    // False when the logger did not answer.
    virtual bool ReadVolatile(SLoggerVolatileState& state) = 0;
    // The sampling mode (0-3) of the reset parameters the logger holds.
    virtual int GetSamplingMode() const { return 0; }
};

// Communication events a page may register for.
inline constexpr int kCommsEventError = 4;

class ICommsLink
{
public:
    using EventHandler = std::function<int(int event, int data)>;

    virtual ~ICommsLink() = default;
    // The logger connected, or null.
    virtual ILoggerLink* GetLogger() = 0;
    // Returns the handler's index.
    virtual int RegisterEventHandler(EventHandler handler, int eventMask) = 0;
    virtual void UnregisterEventHandler(int index) = 0;
    // 1: Bluetooth; other values: the cable transports.
    virtual int GetTransportType() const { return 0; }
    // The last battery charge a page read.
    int m_nLastBatteryCharge = 0;
};

// A connection to a logger attached over USB, opened for one operation.
class IUsbLoggerSession
{
public:
    virtual ~IUsbLoggerSession() = default;
    // False when the capabilities could not be read.
    virtual bool ReadCapabilities(int& loggerType) = 0;
    // False when the logger refused.
    virtual bool SetDemoMode(bool on) = 0;
    virtual void Disconnect() = 0;
};
