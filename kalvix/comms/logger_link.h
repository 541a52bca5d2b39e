// What the wizard pages ask of the logger connected and of the
// communications manager: the least of both, behind interfaces, so that a
// page can be driven by an in-process logger as well as by the real one.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"

#include <cstdint>
#include <functional>

class CRax21;

// The first condition of the logger's first trigger definition.
struct SLoggerTriggerCondition
{
    int type = 0;          // 1, 2 levels, 3 date and time, 4, 5 the other kinds
    double level = 0;      // degrees C
    COleDateTime when;
};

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

    // What the summary and battery pages read of the reset parameters and
    // the logger's attributes.
    // The first sample interval of the sample profile (ms).
    virtual std::int64_t GetFirstSampleInterval() const { return 0; }
    // False when the trigger profile holds no condition.
    virtual bool GetFirstTriggerCondition(SLoggerTriggerCondition& /*condition*/) const { return false; }
    // The logger object's own transport: 0 USB.
    virtual int GetLoggerTransportType() const { return -1; }
    // The attributes' flag and set count, and their notice flag.
    virtual int GetAttributesFlag() const { return 0; }
    virtual int GetAttributesSetCount() const { return 0; }
    virtual bool HasNoticeFlag() const { return false; }
    // The mains noise rejection: 1 for 60 Hz.
    virtual int Get60HzRejection() const { return 0; }
    // The telemetry module its communication capabilities report (2: Rax21).
    virtual int GetTelemetryModuleKind() const { return 0; }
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
    // Makes the logger object again (after a communication error).
    virtual void CreateLogger() {}
    // The radio receiver attached to the computer: false when none answers
    // with a valid channel; else the module takes its channel and settings.
    virtual bool ReadRadioReceiverSettings(CRax21& /*module*/) { return false; }
    // The module's settings as the logger holds them.
    virtual bool ReadLoggerRax21Settings(CRax21& /*module*/, ILoggerLink* /*logger*/, bool /*reportErrors*/,
                                         int /*initialInterleaves*/)
    {
        return false;
    }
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
