#pragma once
// CProtocol: the abstract logger protocol. It owns the transports a protocol
// talks over (every operation uses the first), keeps what both logger
// protocols share (attributes last read, telemetry status, cancel flag,
// download options) and declares the protocol operations the communications
// layer calls. Every operation has a default here, so a protocol overrides
// only what its loggers support; 0 means failed or not supported.
//
// The order of the virtual operations is binding: later protocol code refers
// to them by their place in this list.

#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/telemetry/telemetry_status.h"
#include "kalvix/foundation/error_code.h"
#include "kalvix/logger/logger_attributes.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDegreesC;
class CLimitProfile;
class CLoggerCapabilities;
class CLoggerCommunicationCapabilities;
class CLoggerStatistics;
class CPacketData;
class CPacketHeader;
class CProbeProfile;
class CProtocolSupervisor;
class CRadioReceiver;
class CResetParameters;
class CSampleProfile;
class CTriggerCapabilities;
class CTriggerProfile;
class CVekfile;
class CVolatile;
class IVek21Progress;
struct SVek21LoggerDetails;
struct SVek21TestSheet;

class CProtocol;

// A transport's receive request as the protocol passes it on: the protocol
// asking, and where the byte array (allocated with new[]) and its length go.
struct SProtocolDataRequest {
    CProtocol* protocol = nullptr;
    char** data = nullptr;
    int* length = nullptr;
};
using ProtocolDataSink = std::function<int(const SProtocolDataRequest&)>;

// Protocol codes.
enum EProtocolType {
    kProtocolCm = 1,
    kProtocolVek21 = 2,
    kProtocolNone = 3,
};

// Makes a transport of one kind; null when it cannot be had.
using TransportMaker = CLowLevelComms* (*)();

// Installs the maker CreateTransport uses for a transport type (USB,
// Bluetooth or serial); null restores the built-in one (the USB transport
// for USB, the Bluetooth transport for Bluetooth, serial for the others).
// Process-wide.
void SetTransportMaker(int type, TransportMaker maker);

// A new transport for a type: 0 USB, 1 Bluetooth; any other type, or a kind
// that could not be made, gives a serial transport.
CLowLevelComms* CreateTransport(int type);

class CProtocol : public CObject
{
public:
    explicit CProtocol(CProtocolSupervisor* supervisor);
    ~CProtocol() override;
    CProtocol(const CProtocol&) = delete;
    CProtocol& operator=(const CProtocol&) = delete;

    // ---- transports
    CLowLevelComms* GetTransport(int index) const;
    CLowLevelComms* GetCurrentTransport() const;
    void AdvanceTransport();
    // Stores the pointer inside the array; the one it replaces is not freed.
    void SetTransport(CLowLevelComms* transport, int index);
    // Puts a transport in place of the first one and frees the old one (the
    // supervisor hands over the transport it probed with).
    void ReplaceTransport(CLowLevelComms* transport);
    int GetTransportCount() const { return static_cast<int>(m_transports.size()); }
    void SetTransportType(int type);
    int GetTransportType() const { return m_transportType; }
    int Connect(int port, int mode, const char* deviceName);
    int Disconnect();
    int IsConnected() const;
    CString GetDeviceName() const;
    void SetReceiveTimeout(int ms);
    // The reader-thread priority of the logger object above a supervisor (0
    // without one). The protocol gives it to every transport it installs;
    // the supervisor to the transports it probes with.
    static int GetLoggerThreadPriority(const CProtocolSupervisor* supervisor);
    int GetTransportThreadPriority() const { return m_transportThreadPriority; }

    // ---- options
    void SetCommsMethod(int source, int kind);
    int GetTelemetrySource() const { return m_telemetrySource; }
    int GetDownloadKind() const { return m_downloadKind; }
    void SetTraceOptions(unsigned short bits);
    int IsTraceOn() const { return m_bTraceOn; }
    unsigned short GetTraceOptions() const { return m_traceOptions; }
    int SetChannelOption(int value);
    int SetEventOption(int value);
    int SetEventModeOption(int value);
    int SetRetryOption(int value);
    // 1 when the last download skipped a block it could not read.
    int IsDownloadIncomplete() const { return m_bDownloadIncomplete; }
    void SetRunOption(int value) { m_runOption = value; }
    int GetRunOption() const { return m_runOption; }
    // Set on a protocol the supervisor keeps while its logger is left alone
    // (a radio receiver's link): a cancel or a stopped telemetry then leaves
    // the process-wide cancel flag as it is.
    void SetKeepStateOnStop(int value) { m_bKeepStateOnStop = value; }
    int GetKeepStateOnStop() const { return m_bKeepStateOnStop; }
    void SetTelemetryTemperatureLimit(const CDegreesC& limit);
    CProtocolSupervisor* GetSupervisor() const { return m_pSupervisor; }
    // The run (event) the next download or run profile read is for; -1 the
    // settings now in the logger.
    void SetRequestedRun(int run) { m_requestedRun = run; }
    int GetRequestedRun() const { return m_requestedRun; }
    int GetCancelFlag() const { return m_bCancel; }
    CTelemetryStatus& GetTelemetryStatus() { return m_telemetryStatus; }
    CLoggerAttributes& GetAttributes() { return m_attributes; }

    // ---- events
    // Takes the communications layer's handler of receive requests; with a
    // transport present, the transport's data hook routes its requests here.
    void SetEventSink(ProtocolDataSink sink);
    // Data hook target: the transport's receive request goes to the sink
    // with this protocol as the asker; 1.
    int OnTransportEvent(const SCommsDataRequest& request);

    // Dispatches the calling thread's waiting messages; 0 as soon as a
    // message waits while the cancel flag is set (the message stays), or
    // when the application is quitting. 1 once none waits.
    int PumpMessages();
    // The pumping of PumpMessages with the caller's cancel test.
    static int PumpMessagesUnless(const std::function<bool()>& cancelled);
    // Passes an error code on to the supervisor, which hands it to the
    // communications monitor (the logger's error events).
    void ReportError(LONG code);

    // ---- protocol operations, in their binding order
    virtual void SetInitialTelemetryData(const unsigned char* bytes, int length);
    virtual int GetProtocolType();
    virtual int GetSessionState();
    virtual int ConnectTelemetry(int port, const char* deviceName);
    virtual int SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                        int flowControl);
    virtual int StartDownload(CLoggerCapabilities* capabilities, CVekfile* runFile) = 0;
    virtual int DoFastDownload();
    virtual int EndDownload();
    virtual void RaiseBaudRate();
    virtual void RestoreBaudRate();
    virtual int BeginSession();
    virtual int DoReset(CString* tag, int tagRequest);
    virtual int EndReset(int samplingMode, int option);
    virtual int StartLogging();
    virtual int GetLoggerInformation(CLoggerCapabilities* capabilities, CVolatile* state, int withCapabilities);
    virtual int GetLoggerIdentity(CLoggerCapabilities* capabilities);
    virtual int VerifyLoggerTag(const CString& tag);
    virtual int GetPacketData(CPacketData* data, int* finished, int* count, int raw, int reconnect);
    virtual int GetPacketHeader(CPacketHeader* header, int ignored);
    virtual int GetDefaultLoggerAttributes(CLoggerAttributes* attributes, int ignored);
    virtual int GetLoggerAttributes(CLoggerAttributes* attributes);
    virtual int SetLoggerAttributes(const CLoggerAttributes& attributes);
    virtual int GetDefaultCommunicationCapabilities(CLoggerCommunicationCapabilities* target, int ignored);
    virtual int GetCommunicationCapabilities(CLoggerCommunicationCapabilities* target);
    virtual int GetDefaultLimitProfile(CLimitProfile* target, int ignored);
    virtual int GetLimitProfile(CLimitProfile* target);
    virtual int GetDefaultProbeProfile(CProbeProfile* target, int setCapacity);
    virtual int GetProbeProfile(CProbeProfile* target);
    virtual int GetRunProbeProfile(CProbeProfile* target, CVekfile* runFile);
    virtual int GetDefaultTriggerCapabilities(CTriggerCapabilities* target, int ignored);
    virtual int GetTriggerCapabilities(CTriggerCapabilities* target);
    virtual int GetDefaultSampleProfile(CSampleProfile* target, int ignored);
    virtual int GetSampleProfile(CSampleProfile* target, int flag);
    virtual int SetDownloadProfiles(CSampleProfile* sampleProfile, CProbeProfile* probeProfile);
    virtual int GetDefaultTriggerProfile(CTriggerProfile* target, int ignored);
    virtual int GetTriggerProfile(CTriggerProfile* target);
    virtual int ReservedOperation(int value);
    virtual int GetVolatileForParameters(CResetParameters* parameters, CVolatile* state);
    virtual int GetVolatile(CVolatile* state);
    virtual int GetLoggerProgress(int* percent);
    virtual int SetSampleProfile(const CSampleProfile& profile);
    virtual int SetProbeProfile(const CProbeProfile& profile);
    virtual int SetTriggerProfile(const CTriggerProfile& profile);
    virtual int GetLoggerStatistics(CLoggerStatistics* statistics);
    virtual void CancelCommunication();
    virtual void SetCancelFlag(int value);
    virtual int StopTelemetry();
    virtual LONG GetErrorCode();
    virtual int GetNumberOfTIs(int* count);
    virtual int RunLoggerTest(int value);
    virtual int GetNumberOfMissedTelemetryPackets(CPacketData* data, CPacketHeader* header);
    virtual int GetStopMarkerPacket(CPacketData* data, CPacketHeader* header);
    virtual int ReadRunInformation(int a, int b, int c, int d, int e);
    virtual int DeleteRuns();
    virtual int ReadRax21Status(int* channel, BYTE* status);
    virtual CObject* WriteRax21Channel(int a, int b);
    virtual int ReadRax21Settings(int* interval, int* mode);
    virtual CObject* WriteRax21Settings(int a, int b);
    virtual int QueryLogger();
    virtual int GetReceiverConfiguration(CRadioReceiver* receiver, int number, int full, int raw, int delayMs);
    virtual int GetRadioReceivers(std::vector<CRadioReceiver>* receivers, int full, int raw, int delayMs);
    virtual int SetReceiverConfiguration(int channel, int flag, int index, std::vector<CRadioReceiver>* receivers);
    virtual int SetReceiverList(std::vector<CRadioReceiver>* receivers);
    virtual int QueryReceivers(int* mean, std::vector<CRadioReceiver>* receivers);
    virtual int GetRax21ROWFrequency(double* frequency, double* step, CRadioReceiver* receiver, int raw, int delayMs);
    virtual int GetRax21MaxChannels(int* value, CRadioReceiver* receiver, int delayMs);
    virtual int GetRax21NarrowBandBitMask(int* value, CRadioReceiver* receiver, int delayMs);
    // The whole 256-byte EEPROM of the module or receiver, one 16-bit entry
    // per address (0x7FFF where the byte could not be read); the number of
    // entries, 0 when not supported.
    virtual int ReadRax21SecureBlock(std::vector<unsigned short>* table, CRadioReceiver* receiver, int delayMs);

    // ==== the 21-series operations, in their binding order. Only the
    // ==== 21-series protocol offers them: the base answers 0 (not
    // ==== supported) and leaves every output as it was.
    virtual int GetInstantReadings(CPacketData* data, int periodCode, int readingKind, int resynchronise,
                                   int valueKind, int allSamples);
    virtual int GetLoggerDetails(SVek21LoggerDetails* details);
    virtual int SetLoggerDetails(const SVek21LoggerDetails& details);
    virtual int GetLoggerMode(char* buffer);
    virtual int SetLoggerMode(const unsigned char* mode);
    virtual int GetVek21ConfigTable(unsigned char* table);
    virtual int SetVek21ConfigTable(const unsigned char* table);
    virtual int ProgramFirmware(const unsigned char* image, size_t imageSize, IVek21Progress* progress,
                                int loggerType, double firmwareVersion);
    virtual int WriteCalibration(const unsigned char* data, unsigned size, int table, IVek21Progress* progress);
    virtual int QueryTI(int ti, unsigned char buffer[212]);
    virtual int GetVek21TITable(int ti, unsigned char* buffer, int bufferSize, int tableNumber);
    virtual int SetVek21TITable(int ti, const unsigned char* table, int length, int area);
    virtual int SelectTI(int ti);
    virtual int ReadDirectory(const std::string& path, std::vector<std::string>* entries);
    virtual int CreateDirectory(const std::string& path);
    virtual int RemoveDirectory(const std::string& path);
    virtual int OpenFile(const std::string& path, int mode);
    virtual int CloseFile(const std::string& path);
    virtual int DeleteFile(const std::string& path);
    virtual int ReadFile(const std::string& path, std::vector<unsigned char>* data);
    virtual int WriteFile(const std::string& path, const unsigned char* data, unsigned length);
    virtual int Calibrate(int channel, long reference, int board, int* resultCode);
    virtual int ReadCalibrationArea(int area, std::vector<unsigned char>* data);
    virtual int GetCalibrationReadings(int range, const int switches[4], std::vector<int>* values);
    virtual int RunEventTest(int test);
    virtual int RunTelemetryTest();
    virtual int ReadTestSheet(SVek21TestSheet* sheet);
    virtual int WriteTestSheet(const SVek21TestSheet& sheet);
    virtual int CompactMemory();
    virtual int GetMaximumInternalTemperature(CDegreesC* temperature);
    virtual int GetInternalTemperature(CDegreesC* temperature);
    virtual int GetTemperatures(CDegreesC* first, CDegreesC* second, CDegreesC* third);
    // ==== end of the 21-series operations

protected:
    // The first transport, none when the array is empty.
    CLowLevelComms* FirstTransport() const { return GetTransport(0); }
    // Purges, disconnects and frees a transport.
    static void DropTransport(CLowLevelComms* transport);
    void InstallDataHook();

    CErrorCode m_errorCode;
    CTelemetryStatus m_telemetryStatus;
    CLoggerAttributes m_attributes;
    int m_channelOption = 0;
    int m_runOption = 1;
    int m_eventOption = 0;
    int m_eventModeOption = 0;
    int m_retryOption = 0;
    // Set when the download went on past a block it could not read.
    int m_bDownloadIncomplete = 0;
    std::vector<CLowLevelComms*> m_transports;
    // The telemetry thread moves on to the next transport while the caller's
    // thread may ask which one it is on.
    std::atomic<int> m_currentTransport{0};
    int m_transportType = kTransportSerial;
    CProtocolSupervisor* m_pSupervisor = nullptr;
    int m_telemetrySource = 0;
    int m_downloadKind = 5;
    int m_bCancel = 0;
    int m_bTraceOn = 0;
    unsigned short m_traceOptions = 0;
    int m_bKeepStateOnStop = 0;
    ProtocolDataSink m_pEventSink;
    int m_requestedRun = -1;
    int m_transportThreadPriority = 0;
};
