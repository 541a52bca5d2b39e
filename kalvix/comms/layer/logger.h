#pragma once
// CLogger: the one object through which the program talks to a logger. It
// keeps the logger's last known model (reset parameters, capabilities,
// changing state), the link settings and the cancel flag, and owns the
// communications layer. Nearly every operation connects through the layer,
// sets the packet time-out, checks the cancel flag, calls one layer
// operation and disconnects when asked. What the logger reports while an
// operation runs comes back through the event hooks below; each hook is a
// handler of one event kind, called with that event's record
// (logger_events.h), which names this logger first.

#include "kalvix/comms/layer/logger_events.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/reset_parameters.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

class CCommsLayer;
class CDataError;
class CLoggerDataPacket;
class CLoggerStatistics;
class CProtocol;
class CRadioReceiver;
class CTelemetryStatus;
class CTriggerProfile;

// The event hooks, in the order the communications manager fills them.
enum ELoggerEvent {
    kEventDataPacket,
    kEventRunStart,
    kEventDataError,
    kEventCommsError,
    kEventLoggerAlarm,
    kEventChannelChange,
    kEventProfiles,
    kEventAttributesAndTrigger,
    kEventLoggerStatistics,
    kEventTemperatures,
    kEventTelemetryStatus,
    kEventStatusCode,
    kEventStatusLevel,
    kEventDownloadEnd,
    kEventLoggerMessage,
    kEventLoggerStatusFlags,
    kEventLoggerLastError,
    kEventTelemetryPacket,
    kEventNewTransmitter,
    kEventTelemetryRecord,
    kEventRawData,
    kLoggerEventCount
};

// ---- the Bluetooth side's wait cancel
// CancelWait of the application-wide Bluetooth manager: Abort calls it after
// the layer's abort, so that a Bluetooth reply wait in progress ends too.
// The Bluetooth side installs it; null removes it. Process-wide.
void SetBluetoothCancelWait(void (*cancelWait)());

class CLogger : public CObject
{
public:
    static constexpr int kDefaultPacketTimeoutMs = 5000;
    // Failed 21-series reads in a row that end a download.
    static constexpr int kMaxFailedReads = 3;

    explicit CLogger(int owner);
    ~CLogger() override;
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    // ---- connection and modes
    int Disconnect();
    int IsLoggerPresent();
    int IsConnected() const;
    int OpenReceiver();
    void SetTransportType(int type);
    int GetTransportType() const { return m_transportType; }
    void SetDeviceName(const CString& name);
    CString GetDeviceName() const { return m_deviceName; }
    void SetPortList(const std::vector<CString>& ports);
    // The Bluetooth loggers a series programmed: a live connection without
    // a device name listens to these (the communications layer's device
    // names).
    void SetProgrammedLoggerList(const std::vector<CString>& names);
    const std::vector<CString>& GetProgrammedLoggerList() const { return m_programmedLoggers; }
    void SetPortSettings(int port, int baud, int autobauding, int binary, int stopBits, int byteSize,
                         int flowControl);
    void SetLookForVek21First(int flag);
    void SetSupervisorOption(int flag);
    void SetPacketTimeout(int ms) { m_packetTimeout = ms; }
    int GetPacketTimeout() const { return m_packetTimeout; }
    void SetTransportThreadPriority(int priority) { m_threadPriority = priority; }
    int GetTransportThreadPriority() const { return m_threadPriority; }
    int SetOfflineLoggerType(int enable, int loggerType);
    int SetTelemetryMode(int enable);
    void SetRealTimeReceiverMode(int enable);
    void SetTelemetryTemperature(const CDegreesC& temperature);
    void SetTelemetryOutput(int flag, short mask)
    {
        m_telemetryOutputFlag = flag;
        m_telemetryOutputMask = mask;
    }
    CProtocol* GetProtocol() const;
    int GetProtocolType() const;
    // Why the last connect found its serial port closed to this user, with
    // how to be let in; empty when that was not the cause.
    CString GetPortAccessAdvice() const;
    static CString GetInterfaceVersion();
    int IsRax21Telemetry();
    int SelectHighBaudRate();
    int RestoreDefaultBaudRate();
    int GetConnectMode() const { return m_connectMode; }
    void SetConnectMode(int mode) { m_connectMode = mode; }
    int GetOperatingMode() const { return m_operatingMode; }
    void SetFastDownload(int on) { m_bFastDownload = on; }

    // ---- cancelling
    int Abort();
    // After an abort: the link to the logger carries requests again.
    int Rearm();
    void SetCancel(int value);
    void ClearCancel() { m_bCancel = 0; }
    int GetCancel() const { return m_bCancel; }
    int StopTelemetry();
    // 0 when the cancel flag is set or the application quits; else pumps the
    // waiting messages and answers 1.
    int PumpMessages();

    // ---- reading and programming
    // 1 only when the run was read whole; errors a retry recovered from
    // are left as warnings (GetWarnings), not reported.
    int Download(int run, const CString& deviceName, int disconnectAfter);
    // The composed error codes of the last download's recovered failures.
    std::vector<long> GetWarnings() const;
    // Bytes of late or broken answers dropped before requests so far.
    long GetDiscardedBytes() const;
    int ReadLoggerDetails(const CString& deviceName);
    int ReadAttributes(CLoggerCapabilities* capabilities, const CString& deviceName);
    int Reset(const CString& runLabel, int reserved, const CString& deviceName);
    int ReadLiveData(int disconnectAfter);
    int GetStatistics(CLoggerStatistics* statistics);
    int GetVolatile(int kind, CVolatile* state);
    int ReadStatus(CLoggerCapabilities* capabilities, CVolatile* state, int withDetails, int disconnectAfter,
                   const CString& deviceName);
    int GetRunSettings(int reserved, int* loggerType, CMilliseconds* interval, int* probeCount);
    COleDateTime GetStartTime() const { return m_runStartTime; }
    void SetStartTime(const COleDateTime& time) { m_runStartTime = time; }
    int GetCurrentRun() const { return m_currentRun; }
    int SetDownloadInternalTemperature(int value);
    int GetDownloadInternalTemperature() const { return m_downloadInternalTemperature; }
    int SetDownloadBatteryVoltage(int value);
    int GetDownloadBatteryVoltage() const { return m_downloadBatteryVoltage; }
    int SetDownloadBatteryPercent(int value);
    int SetSkipBadBlocks(int value);
    int SetLogPreTriggerData(int value);

    // ---- pass-throughs
    int GetDownloadProgress(int* percent, int earlier);
    int GetNumberOfTIs(int* count);
    int GetRunInformation(int a, int b, int c, int d, int e);
    int DeleteRuns();
    // The status word of a stored-run slot of a 21-series logger ("RUNS"
    // 'R') and its two date-times; bit 0x4000 says that the slot holds a
    // run, bit 8 that the second date-time is present. 0 when the logger
    // did not answer. A call with every argument 0 ends the enumeration.
    // answered (when given) tells whether the logger answered the read.
    int ReadRunSlotStatus(int run, COleDateTime* start, COleDateTime* second, int* status, bool* answered = nullptr);
    // "RUNS" 'D': the stored runs are done with.
    int FinishRuns();
    // A serial link to a 21-series logger at the fast record speed, and
    // back at 9600 baud.
    int RaiseBaudRate() { return SelectHighBaudRate(); }
    int RestoreBaudRate() { return RestoreDefaultBaudRate(); }
    int RunTest(int test);
    int EraseLogger();
    int ExecuteScript(const CString& text);

    // ==== radio receivers and the Rax21 module: pass-throughs to the
    // ==== protocol (logger_radio.cpp); 0 without one
    int GetReceivers(std::vector<CRadioReceiver>* receivers, int full, int region, int delayMs);
    int GetReceiverConfiguration(CRadioReceiver* receiver, int id, int full, int region, int delayMs);
    int GetReceiverSignalStrengths(std::vector<CRadioReceiver>* receivers);
    int GetAverageSignalStrength(int* average, std::vector<CRadioReceiver>* receivers);
    int SetReceiverConfiguration(int channel, int setting, int number, std::vector<CRadioReceiver>* receivers);
    int GetRax21Status(int* channel, BYTE* power);
    int GetRax21Interval(int* interval, int* mode);
    CObject* SetRax21Channel(int channel, int setting);
    CObject* SetRax21Interval(int interval, int mode);
    int GetRax21ROWFrequency(double* frequency, double* step, CRadioReceiver* receiver, int raw, int delayMs);
    int GetRax21MaxChannels(int* value, CRadioReceiver* receiver, int delayMs);
    int GetRax21NarrowBandBitMask(int* value, CRadioReceiver* receiver, int delayMs);
    int ReadRax21EEPROM(std::vector<unsigned short>* table, CRadioReceiver* receiver, int delayMs);
    // The supervisor's listen for telemetry: the kind heard (1 CM, 2 the
    // 21-series, 3 none) goes out, the bytes heard are dropped; 0 without a
    // supervisor or when the listening failed.
    int ProbeTelemetryKind(int* kind);
    // ==== end of the radio pass-throughs

    // ---- the logger's model
    CResetParameters* GetResetParameters() { return &m_resetParameters; }
    CLoggerCapabilities* GetCapabilities() { return &m_capabilities; }
    CVolatile* GetVolatileState() { return &m_volatile; }
    CCommsLayer* GetCommsLayer() const { return m_pLayer.get(); }

    // ---- event hooks (the handler replaced is dropped; an empty one removes the hook)
    template <class Event>
    void SetEventHandler(LoggerEventHandler<Event> handler)
    {
        std::get<LoggerEventHandler<Event>>(m_hooks) = std::move(handler);
    }
    int HasEventHandler(ELoggerEvent event) const;
    void SetDataPacketHandler(LoggerEventHandler<SLoggerDataPacketEvent> h) { SetEventHandler(std::move(h)); }
    void SetRunStartHandler(LoggerEventHandler<SLoggerRunStartEvent> h) { SetEventHandler(std::move(h)); }
    void SetDataErrorHandler(LoggerEventHandler<SLoggerDataErrorEvent> h) { SetEventHandler(std::move(h)); }
    void SetCommsErrorHandler(LoggerEventHandler<SLoggerCommsErrorEvent> h) { SetEventHandler(std::move(h)); }
    void SetLoggerAlarmHandler(LoggerEventHandler<SLoggerAlarmEvent> h) { SetEventHandler(std::move(h)); }
    void SetChannelChangeHandler(LoggerEventHandler<SLoggerChannelChangeEvent> h) { SetEventHandler(std::move(h)); }
    void SetProfilesHandler(LoggerEventHandler<SLoggerProfilesEvent> h) { SetEventHandler(std::move(h)); }
    void SetAttributesAndTriggerHandler(LoggerEventHandler<SLoggerAttributesAndTriggerEvent> h)
    {
        SetEventHandler(std::move(h));
    }
    void SetLoggerStatisticsHandler(LoggerEventHandler<SLoggerStatisticsEvent> h) { SetEventHandler(std::move(h)); }
    void SetTemperaturesHandler(LoggerEventHandler<SLoggerTemperaturesEvent> h) { SetEventHandler(std::move(h)); }
    void SetTelemetryStatusHandler(LoggerEventHandler<SLoggerTelemetryStatusEvent> h)
    {
        SetEventHandler(std::move(h));
    }
    void SetStatusCodeHandler(LoggerEventHandler<SLoggerStatusCodeEvent> h) { SetEventHandler(std::move(h)); }
    void SetStatusLevelHandler(LoggerEventHandler<SLoggerStatusLevelEvent> h) { SetEventHandler(std::move(h)); }
    void SetDownloadEndHandler(LoggerEventHandler<SLoggerDownloadEndEvent> h) { SetEventHandler(std::move(h)); }
    void SetLoggerMessageHandler(LoggerEventHandler<SLoggerMessageEvent> h) { SetEventHandler(std::move(h)); }
    void SetLoggerStatusFlagsHandler(LoggerEventHandler<SLoggerStatusFlagsEvent> h) { SetEventHandler(std::move(h)); }
    void SetLoggerLastErrorHandler(LoggerEventHandler<SLoggerLastErrorEvent> h) { SetEventHandler(std::move(h)); }
    void SetTelemetryPacketHandler(LoggerEventHandler<SLoggerTelemetryPacketEvent> h)
    {
        SetEventHandler(std::move(h));
    }
    void SetNewTransmitterHandler(LoggerEventHandler<SLoggerNewTransmitterEvent> h) { SetEventHandler(std::move(h)); }
    void SetTelemetryRecordHandler(LoggerEventHandler<SLoggerTelemetryRecordEvent> h)
    {
        SetEventHandler(std::move(h));
    }
    void RemoveTelemetryRecordHandler() { SetEventHandler(LoggerEventHandler<SLoggerTelemetryRecordEvent>()); }
    int HasTelemetryRecordHandler() const { return HasEventHandler(kEventTelemetryRecord); }
    void SetRawDataHandler(LoggerEventHandler<SLoggerRawDataEvent> h) { SetEventHandler(std::move(h)); }

    // ---- event raisers (nothing when the hook is not set)
    void ReportDataPacket(CLoggerDataPacket* packet, int firstFlag);
    void ReportDataError(CDataError* error);
    void ReportCommsError(long code);
    void ReportLoggerAlarm(int code);
    void ReportChannelChange(CObject* information);
    void ReportProfiles(CObject* sampleProfile, CObject* probeProfile);
    void ReportAttributesAndTrigger(CObject* attributes, CObject* trigger);
    void ReportLoggerStatistics(CObject* statistics);
    void ReportTelemetryStatus(CTelemetryStatus* status);
    void ReportStatusCode(int code, CObject* object);
    void ReportStatusLevel();
    void ReportTemperatures(const CDegreesC* temperature, CObject* object);
    void ReportLoggerMessage(const char* text);
    void ReportLoggerStatusFlags(std::uint16_t flags);
    void ReportLoggerLastError(std::uint16_t code);
    void ReportTelemetryPacket(CObject* packet);
    void ReportNewTransmitter(std::uint16_t transmitter);
    void ReportTelemetryRecord(int a, int b, int c, int d);
    // The run-start event, then the profiles of the run for the live views
    // and the run's start time.
    void ReportRunStart(int run, CObject* header, const COleDateTime* record, const CMilliseconds* offset);
    // Count 3 only: the raw-data hook gets the two out-parameters.
    int ReportRawData(char** data, int* length);
    // The run start time from the trigger time of the current run, else the
    // record given.
    void ComputeStartTime(const CTriggerProfile* trigger, const COleDateTime* record, const CMilliseconds* offset);

private:
    // Calls the hook of the event's kind when one is set; its answer, else 0.
    template <class Event>
    int Raise(const Event& event)
    {
        // A copy: the handler may replace itself while it runs.
        const LoggerEventHandler<Event> handler = std::get<LoggerEventHandler<Event>>(m_hooks);
        return handler ? handler(event) : 0;
    }
    int ConnectAndPrepare(int connectMode, int receiverFlag, const CString& deviceName);
    void ApplyPacketTimeout();
    int DisconnectCancelled();
    void CopyTelemetryOutputToLayer();
    // The profiles a download or run start reports: the probes of the
    // capabilities, or for a 21-series logger both profiles of the reset
    // parameters narrowed to the current run (its intervals, one a channel,
    // and the channels it recorded, interval mask 1).
    void BuildRunProfiles(CSampleProfile* sample, CProbeProfile* probes);
    // The same with a 21-series logger's extra channels after its probes.
    void BuildDownloadProfiles(CSampleProfile* sample, CProbeProfile* probes);
    void PrepareStandbyProtocol();

    int m_owner;
    std::unique_ptr<CCommsLayer> m_pLayer;
    int m_bCancel = 0;
    int m_packetTimeout = kDefaultPacketTimeoutMs;
    int m_threadPriority = 0;
    int m_transportType = 2;
    CString m_deviceName;
    std::vector<CString> m_portList;
    std::vector<CString> m_programmedLoggers;
    CResetParameters m_resetParameters;
    CLoggerCapabilities m_capabilities;
    CVolatile m_volatile;
    int m_connectMode = 0;
    int m_operatingMode = 0;
    COleDateTime m_runStartTime;
    int m_currentRun = 0;
    int m_bReceiver = 0;
    int m_downloadInternalTemperature = 0;
    int m_downloadBatteryVoltage = 0;
    int m_downloadBatteryPercent = 0;
    int m_skipBadBlocks = 0;
    int m_bFastDownload = 0;
    // One hook per event kind, in the order of ELoggerEvent.
    std::tuple<LoggerEventHandler<SLoggerDataPacketEvent>, LoggerEventHandler<SLoggerRunStartEvent>,
               LoggerEventHandler<SLoggerDataErrorEvent>, LoggerEventHandler<SLoggerCommsErrorEvent>,
               LoggerEventHandler<SLoggerAlarmEvent>, LoggerEventHandler<SLoggerChannelChangeEvent>,
               LoggerEventHandler<SLoggerProfilesEvent>, LoggerEventHandler<SLoggerAttributesAndTriggerEvent>,
               LoggerEventHandler<SLoggerStatisticsEvent>, LoggerEventHandler<SLoggerTemperaturesEvent>,
               LoggerEventHandler<SLoggerTelemetryStatusEvent>, LoggerEventHandler<SLoggerStatusCodeEvent>,
               LoggerEventHandler<SLoggerStatusLevelEvent>, LoggerEventHandler<SLoggerDownloadEndEvent>,
               LoggerEventHandler<SLoggerMessageEvent>, LoggerEventHandler<SLoggerStatusFlagsEvent>,
               LoggerEventHandler<SLoggerLastErrorEvent>, LoggerEventHandler<SLoggerTelemetryPacketEvent>,
               LoggerEventHandler<SLoggerNewTransmitterEvent>, LoggerEventHandler<SLoggerTelemetryRecordEvent>,
               LoggerEventHandler<SLoggerRawDataEvent>>
        m_hooks;
    static_assert(std::tuple_size_v<decltype(m_hooks)> == kLoggerEventCount);
    int m_telemetryOutputFlag = 0;
    short m_telemetryOutputMask = 0;
};
