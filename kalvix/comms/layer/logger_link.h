// What the wizard pages ask of the logger connected and of the
// communications manager: the least of both, behind interfaces, so that a
// page can be driven by an in-process logger as well as by the real one.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"

#include <cstdint>
#include <functional>

class CCommsManager;
class CLogger;
class CRax21;

// The picture the communication wizard pages show beside their page.
inline constexpr int kCommsPagePicture = 483;
inline int GetCommsPageResourceId() { return kCommsPagePicture; }
// A logger page's picture: the one it was given, or the communications
// picture for -1.
inline UINT GetCommsPagePicture(int pictureId)
{
    return static_cast<UINT>(pictureId < 0 ? GetCommsPageResourceId() : pictureId);
}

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

// Communication events a page may register for: one bit of the event mask
// per event of the logger object. A handler with the plain signature gets
// the event's bit and the event's number (an error code, a run number, a
// status word).
inline constexpr int kCommsEventError = 4;
enum ECommsEventMask : int {
    kCommsMaskDataPacket = 0x1,
    kCommsMaskDataError = 0x2,
    kCommsMaskCommsError = kCommsEventError,
    kCommsMaskRunStart = 0x8,
    kCommsMaskChannelChange = 0x10,
    kCommsMaskProfiles = 0x20,
    kCommsMaskAttributes = 0x40,
    kCommsMaskStatistics = 0x80,
    kCommsMaskAlarm = 0x100,
    kCommsMaskTelemetryStatus = 0x200,
    kCommsMaskTemperatures = 0x400,
    kCommsMaskStatusCode = 0x800,
    kCommsMaskDownloadEnd = 0x1000,
    kCommsMaskMessage = 0x2000,
    kCommsMaskStatusLevel = 0x4000,
    kCommsMaskStatusFlags = 0x8000,
    kCommsMaskLastError = 0x10000,
    kCommsMaskTelemetryPacket = 0x20000,
    kCommsMaskNewTransmitter = 0x40000,
    kCommsMaskTelemetryRecord = 0x80000,
};

// What an event carries to a handler registered with its payload: the
// logger object that raised it, its two data (objects of the logger's
// records) and its number. Which datum is which, per event:
// data packet (packet, -, first-packet flag); profiles (sample profile,
// probe profile); attributes (trigger profile, attributes); temperatures
// (temperature in degrees Celsius, -); channel change (interval changes, -);
// run start (run header, -, run number); status flags and last error
// (-, -, the 16-bit word); download end (-, -).
struct SCommsEventPayload
{
    CLogger* logger = nullptr;
    void* first = nullptr;
    void* second = nullptr;
    long value = 0;
};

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
    // A handler that receives the event's code (2 plus the number of data
    // the event carries, see the manager) and its payload. By default it is
    // registered as a plain handler whose payload holds the number only.
    using PayloadHandler = std::function<int(int code, const SCommsEventPayload& payload)>;
    virtual int RegisterPayloadHandler(PayloadHandler handler, int eventMask)
    {
        return RegisterEventHandler(
            [handler = std::move(handler)](int event, int data) {
                SCommsEventPayload payload;
                payload.value = data;
                return handler(event, payload);
            },
            eventMask);
    }
    // 1: Bluetooth; other values: the cable transports.
    virtual int GetTransportType() const { return 0; }
    // Before a wizard talks to a logger: a fresh logger object, the serial
    // port settings from the options, and the transport (0 USB, 1
    // Bluetooth, 2 serial), which is returned.
    virtual void CreateLogger() {}
    virtual void ConfigurePort() {}
    // The same logger object, its link closed, on the port settings as they
    // stand now.
    virtual void ReopenLogger() { ConfigurePort(); }
    virtual int ChooseTransport(int /*flag*/, int /*option*/) { return GetTransportType(); }
    // The logger object itself, for what the link does not carry; null when
    // there is none (an in-process logger of the tests).
    virtual CLogger* GetLoggerObject() { return nullptr; }
    // The communications manager behind the link (its pass-throughs to the
    // logger's memory and files); null when the link has none.
    virtual CCommsManager* GetCommsManager() { return nullptr; }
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
