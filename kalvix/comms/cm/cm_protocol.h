#pragma once
// CCmProtocol: the protocol of the CM loggers over a serial transport. Every
// command is a 16-byte binary frame sent as 34 characters ('.', 32 letters
// 'A' to 'P', a space) after a wake-up handshake; the logger answers with 34
// characters of letter pairs, digit-pair repeats and filler. The download
// and telemetry streams use a binary and a character coding of single bytes.

#include "kalvix/comms/transport/port_information.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"
#include "platform/win/sync.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class CLogger;
class CLoggerStatusMonitor;

// One telemetry packet as the receiving thread framed it.
struct SCmTelemetryPacket {
    static constexpr int kMaxLength = 100;
    DWORD tick = 0;
    int length = 0;
    int valid = 0;
    int stopped = 0;
    int bytes[kMaxLength] = {};
};

// CM error codes (facility of the protocol).
enum ECmError {
    kCmErrorNoWakeUp = 1,      // 100 characters without an 'R'
    kCmErrorBadCheck = 4,      // a data check failed
    kCmErrorSendFailed = 7,
    kCmErrorReadFailed = 8,
    kCmErrorLoggerAborted = 9,  // 'Z' in a character stream
    kCmErrorNotReset = 13,
    kCmErrorNothingToDownload = 14,
};

// The binary command being built, or the reply decoded into it.
class CCmProtocolPacket : public CObject
{
public:
    static constexpr int kLength = 16;
    CCmProtocolPacket() = default;
    unsigned char* GetBytes() { return m_bytes; }
    const unsigned char* GetBytes() const { return m_bytes; }
    int GetLength() const { return kLength; }

private:
    unsigned char m_bytes[kLength] = {};
};

class CCmProtocol : public CProtocol
{
public:
    static constexpr int kEncodedLength = 34;
    static constexpr int kCommandPauseMs = 60;
    // The pause after each command: kCommandPauseMs, the time a logger needs
    // before it answers. The simulator program answers at once, so tests that
    // talk to it leave the pause out (a negative value restores it).
    static int CommandPauseMs();
    static void SetCommandPauseForTesting(int ms);
    static constexpr int kWakeUpReads = 100;

    explicit CCmProtocol(CProtocolSupervisor* supervisor);
    ~CCmProtocol() override;

    static constexpr int kTypeUnknown = 27;
    static constexpr int kResetSettleMs = 790;
    static constexpr int kMaxReadingsPerChannel = 32756;

    int GetProtocolType() override { return kProtocolCm; }
    // ---- identification and programming
    int BeginSession() override;
    int DoReset(CString* tag, int tagRequest) override;
    int EndReset(int samplingMode, int option) override;
    int StartLogging() override;
    int GetLoggerIdentity(CLoggerCapabilities* capabilities) override;
    int VerifyLoggerTag(const CString& tag) override;
    int GetLoggerAttributes(CLoggerAttributes* attributes) override;
    int GetSampleProfile(CSampleProfile* target, int samplingMode) override;
    int GetVolatile(CVolatile* state) override;
    int SetSampleProfile(const CSampleProfile& profile) override;
    int SetProbeProfile(const CProbeProfile& profile) override;
    int SetTriggerProfile(const CTriggerProfile& profile) override;
    int EndDownload() override;
    int GetProbeProfile(CProbeProfile* target) override;
    int GetPacketData(CPacketData* data, int* finished, int* count, int raw, int reconnect) override;
    int GetPacketHeader(CPacketHeader* header, int ignored) override;
    int GetLoggerProgress(int* percent) override;
    int StopTelemetry() override;
    int GetNumberOfMissedTelemetryPackets(CPacketData* data, CPacketHeader* header) override;
    int StartDownload(CLoggerCapabilities* capabilities, CVekfile* runFile) override;
    int SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                int flowControl) override;
    void CancelCommunication() override;
    LONG GetErrorCode() override { return m_errorCode.GetCode(); }

    // ---- what the logger offers (cm_capabilities.cpp)
    int GetLoggerInformation(CLoggerCapabilities* capabilities, CVolatile* state, int withCapabilities) override;
    int GetDefaultCommunicationCapabilities(CLoggerCommunicationCapabilities* target, int ignored) override;
    int GetCommunicationCapabilities(CLoggerCommunicationCapabilities* target) override;
    int GetDefaultLimitProfile(CLimitProfile* target, int) override { return GetLimitProfile(target); }
    int GetLimitProfile(CLimitProfile* target) override;
    int GetDefaultProbeProfile(CProbeProfile* target, int setCapacity) override;
    int GetRunProbeProfile(CProbeProfile* target, CVekfile*) override { return GetProbeProfile(target); }
    int GetDefaultTriggerCapabilities(CTriggerCapabilities* target, int) override
    {
        return GetTriggerCapabilities(target);
    }
    int GetTriggerCapabilities(CTriggerCapabilities* target) override;
    int GetDefaultSampleProfile(CSampleProfile* target, int ignored) override;
    int GetDefaultTriggerProfile(CTriggerProfile* target, int ignored) override;
    int GetTriggerProfile(CTriggerProfile* target) override;
    int GetVolatileForParameters(CResetParameters* parameters, CVolatile* state) override;
    static bool HasTriggerTypeB(int type);
    static bool HasTriggerTypeC(int type) { return type != 11; }
    static bool HasTriggerTypeD(int type) { return type == 11 || type == 12; }
    static bool HasTriggerTypeE(int type) { return type == 12; }
    long GetChannelTableWord(int index) const { return index >= 0 && index < 9 ? m_channelTable[index] : 0; }
    int IsChannelTableRead() const { return m_bChannelTableRead; }

    // ---- the command frame
    void BuildCommand(int code);
    void SetCommandByte(int offset, unsigned value);
    void SetCommandWord(int offset, unsigned value);
    void SetCommandLong(int offset, std::uint32_t value);
    // Puts the check byte in place and writes the 34 wire characters.
    void EncodeCommand();
    const char* GetEncodedCommand() const { return m_encoded; }
    const CCmProtocolPacket& GetPacket() const { return m_packet; }

    // ---- the reply
    // Decodes the reply characters into the packet's 16 bytes.
    void DecodeReply();
    // Copies characters into the reply buffer (at most 34; the rest cleared).
    void SetReplyText(const char* text, int length);
    int GetReplyByte(int offset) const;
    int GetReplyWord(int offset) const;
    std::uint32_t GetReplyLong(int offset) const;

    // ---- the exchange
    // Wake-up, send, read a reply of the expected length (0 = 34).
    int ExchangeCommand(int expectedLength);
    int SendControlByte(unsigned char byte, int report);
    int WakeUpLogger();
    int SendCommand();
    // Waits by the tick count while pumping; ends early on a cancel.
    void WaitMilliseconds(DWORD ms);
    int EchoTest();
    void SetSessionMode(int mode);
    int SetTransferBaudRate();
    const CPortInformation& GetPortRecord() const { return m_portRecord; }

    // ---- the stream codings
    // The next byte of a binary-coded stream.
    int ReadStreamByte(int* value);
    // Binary coding of a received byte: 1 and the value, 0 for 0x00, 0x14
    // and 0x15 (the escape is taken by ReadStreamByte).
    static int DecodeBinaryByte(unsigned char received, int* value);
    static int DecodeEscapedByte(unsigned char received) { return ((received & 0x7F) - 0x7F) & 0xFF; }
    // One character of a character-coded stream.
    int ReadStreamChar(char* c);
    // One pair: the byte it stands for, or a repeat count, in the pair
    // decoder state; 0 for an invalid pair.
    int ReadStreamPair();
    // The next decoded byte of a character-coded stream; -1 and 0 on failure.
    int NextStreamByte(int* value);
    void ResetStreamDecoder();

    // ---- identification
    int GetLoggerDeviceType();
    int ReadLoggerDiagnostics();
    // Sets the logger type from the device type and the two diagnostic
    // values; 1 when identified.
    int DetermineLoggerType(int device, int first, int second);
    int ReadSerialNumber();
    int ReadTemperatures();
    int ReadSessionAcknowledge();
    int SendDataRequestPreamble();
    int SetInternalChannelOption(int option);
    int InternalChannelNumber() const;
    // Readings that fit in the memory times the interval, in milliseconds.
    long long EstimateLoggingTime(long memory, int channels, long intervalMs, int group) const;
    int GetLoggerType() const { return m_attributes.GetLoggerType(); }
    int GetDeviceType() const { return m_deviceType; }
    int GetChannelCount() const { return m_channelCount; }
    int GetTriggerModeCode() const { return m_triggerModeCode; }
    void SetChannelTableWord(int index, long value);

    // ---- capabilities by logger type
    static bool IsSessionLogger(int type) { return type == 7; }
    static bool HasClock(int type);
    static bool HasTelemetry(int type);
    static bool HasInternalChannelOption(int type);
    static bool HasLongDownloadHeader(int type);
    static bool IsCompactLogger(int type) { return type == 2 || type == 3; }
    bool HasFeatureChannels() const { return (m_featureBits & 0x18) != 0; }
    bool HasBattery() const;
    bool HasTag() const;
    bool HasCurrentReadings() const;

    // ---- codes
    // A reading code as a temperature (°C) or a marker value.
    static double ConvertReadingCode(unsigned code);
    // A temperature as the code sent: 10 t rounded half away from zero,
    // plus 2000.
    static int EncodeTemperature(double celsius);
    // The eight-byte date code of a local time (the last byte zero).
    static void BuildDateCode(const COleDateTime& time, unsigned char code[8]);
    // Whole seconds from one local time to another.
    static long long SecondsBetween(const COleDateTime& from, const COleDateTime& to);
    // The logger's mode code of a trigger type, and back.
    static int TriggerModeCode(int triggerType);
    static int TriggerTypeFromModeCode(int code);

    // ---- download
    struct SVekHeader {
        int m_iRecordType = 0;
        int m_iVekNumber = 0;
        int m_iProbeNumber = 0;
        int m_iSubCode = 0;
    };
    enum { RECTYPE_DATA = 0, RECTYPE_PROCESSDATA = 2 };
    enum { PT_VEK0_GLOBAL = 0, PT_VEK1_GLOBAL = 1 };
    static constexpr int kDroppedBetweenChannels = 21;

    int ReadDownloadHeader();
    int ComputeExpectedSize();
    int SendTime();
    int IncrementProbeSequence();
    int ProcessVeks(int byte);
    int DecodeVekHeader();
    int ProcessVekRecord(int byte);
    int ProcessDataRecord(int byte);
    int ProcessVek1GlobalRecord(int byte);
    int ProcessSubRecordType0(int byte);
    int ProcessSubRecordType1(int byte);
    int ProcessSubRecordType2(int byte);
    int ProcessProcessRecord(int byte);
    int ProcessReadings(int byte);
    // The download conversion of a reading code.
    double ConvertDownloadReading(unsigned code) const;
    static COleDateTime VekDateTimeToOleDateTime(const char* code);
    static COleDateTimeSpan LongTimeToOleDateTimeSpan(long seconds);
    // The next byte of the download stream in its coding.
    int ReadDownloadByte(int* value);
    // What a download start tells the logger's status monitor: the
    // internal temperature against its limit, a compact logger's warning
    // and a flat battery or a full memory.
    void ReportLoggerCondition();
    // The run's start from the logger-details record becomes the start of
    // the logger object's trigger profile, which the monitor is told.
    void ReportRunStartTime();
    // A valid trigger-time record: the logger object's trigger profile.
    void ReportDownloadTrigger();

    int IsDownloadFinished() const { return m_bFinished; }
    int GetCurrentChannel() const { return m_currentChannel; }
    int IsSequenceDone() const { return m_bSequenceDone; }
    int IsBinaryTransfer() const { return m_bBinaryTransfer; }
    // Clears the record decoder and its counters for a new stream.
    void ResetDownloadDecoder();
    // Starts decoding a stream whose set-up exchange is done (a resumed
    // download): the decoder cleared, the coding chosen, not finished.
    void BeginStream(int binary);
    long GetExpectedBytes() const { return m_expectedBytes; }
    long GetSampleIntervalMs() const { return m_sampleIntervalMs; }
    const COleDateTime& GetRunStartTime() const { return m_runStartTime; }
    const CString& GetGroupText() const { return m_groupText; }
    const CTriggerProfile& GetDownloadTriggerProfile() const { return m_downloadTrigger; }
    void SetConversion(double multiplier, double divisor, double offset);
    // Sets what the channel sequence of a download walks (tests and
    // resumed downloads).
    void SetChannelLayout(int channels, unsigned mask, int readingsPerChannel);

    // ---- telemetry
    static constexpr int kTelemetryStopWaitMs = 20000;
    // While no frame waits, the queue's event is waited for this long at a
    // time and the window's messages are handled between: a silent logger
    // leaves the window working (the event does not wake on the window's
    // input).
    static constexpr int kTelemetryQueueWaitMs = 50;
    int StartTelemetrySession();
    int StartTelemetryThread();
    // Stops the receiving thread and waits for it to end (it is never
    // suspended), then frees the queue; 0 when no thread runs.
    int StopTelemetryThread();
    int IsTelemetryThreadRunning() const { return m_telemetryThread.joinable() ? 1 : 0; }
    // Frames packets from the transport into the queue; 1 when the caller
    // should wait before looking again, 0 after a resynchronisation that
    // ended on a frame end.
    int LookForTelemetryData();
    int ReadTelemetryPacket(int* stopped);
    int GetTelemetryQueueCount();
    int GetMissedPackets() const { return m_missed; }
    // What the long cycle of the telemetry packets carried once all its
    // slots were in: the logger's attributes and its trigger condition.
    int IsLongCycleComplete() const { return m_bLongCycleComplete; }
    const CLoggerAttributes& GetTelemetryAttributes() const { return m_telemetryAttributes; }
    const CTriggerQuantity& GetTelemetryTrigger() const { return m_telemetryTrigger; }
    // The logger type of a device type and two diagnostic values without
    // asking the logger; device type 9 takes the temperature flag given.
    static int LoggerTypeFromDiagnostics(int device, int first, int second, int channels, int temperatureFlag);
    const std::vector<double>& GetTelemetryReadings() const { return m_telemetryReadings; }
    // Whether a data packet's checks hold: the checksum, its copy (L = 2n +
    // 16) or its one-bit count (L = 2n + 15).
    static int CheckTelemetryChecksum(const int* bytes, int length, int channels, unsigned checksum);

    // The supervisor's test of captured bytes for CM telemetry.
    static int IsCMTelemetry(const unsigned char* bytes, int count, int trace);

protected:
    // The status monitor and the logger object of the layer this protocol
    // works for; null for a protocol on its own.
    CLoggerStatusMonitor* StatusMonitor() const;
    CLogger* OwnerLogger() const;
    void SetError(int code);
    // Reports the transport's own error code (when it has one), then code.
    void ReportTransportError(int code);
    int ReadOneByte(unsigned char* byte);

    CCmProtocolPacket m_packet;
    char m_encoded[kEncodedLength] = {};
    char m_reply[kEncodedLength] = {};
    // Exchange, then decode; 0 on a failed exchange.
    int Query(int expectedLength = 0);
    // 0 when the pump reports a cancel.
    int NotCancelled() { return PumpMessages(); }
    void FullPurge();
    static unsigned NormaliseStatus(unsigned status);

    int m_deviceType = 0;
    int m_diagnosticValue = 0;
    int m_firstDiagnostic = 0;
    int m_secondDiagnostic = 0;
    unsigned m_statusA = 0;
    unsigned m_statusB = 0;
    std::uint32_t m_featureBits = 0;
    double m_internalTemperature = 0.0;
    int m_temperatureFlag = 0;
    int m_channelCount = 0;
    unsigned m_channelMask = 0;
    int m_enabledChannelCount = 0;
    int m_readingsPerChannel = 0;
    long m_sampleIntervalMs = 0;
    CTriggerQuantity m_triggerCondition;
    int m_triggerModeCode = 0;
    int m_bDelayedStart = 0;
    long m_channelTable[9] = {};
    int m_bChannelTableRead = 0;
    // Telemetry state.
    int TeleThreadReadBinaryByte(int* raw, int* value);
    void TelemetryThreadNewPacket(const SCmTelemetryPacket& packet);
    void TelemetryThreadProc();
    int ConvertTelemetryReadings(unsigned* checksum, int sequence, int* channels);
    void FileShortCycle(int sequence, int value);
    void FileLongCycle(int sequence, int value);
    // The telemetry status to the logger's status monitor.
    void ReportTelemetryStatus();
    // The telemetry trace file, when tracing is on.
    void TraceTelemetry(const char* text) const;
    std::thread m_telemetryThread;
    std::atomic<bool> m_bThreadDone{false};
    std::mutex m_threadWaitLock;
    std::condition_variable m_threadWake;
    CCriticalSection m_queueLock;
    CEvent m_dataQueued{FALSE, FALSE};
    std::deque<SCmTelemetryPacket> m_telemetryQueue;
    int m_aiTelemetryPacket[SCmTelemetryPacket::kMaxLength] = {};
    int m_telemetryLength = 0;
    std::vector<double> m_telemetryReadings;
    int m_lastGoodSequence = 0;
    int m_lastSequence = -1;
    // Read by the receiving thread, which resynchronises on it.
    std::atomic<int> m_lastGoodLength{-1};
    int m_missed = 0;
    int m_bTelemetryReading = 0;
    int m_previousPacketState = 0;
    int m_shortCycle[8] = {};
    unsigned m_shortCycleMask = 0;
    int m_detailsState = 0;
    static constexpr std::uint64_t kLongCycleStartMask = 0x7ULL << 37;
    int m_longCycle[64] = {};
    std::uint64_t m_longCycleMask = kLongCycleStartMask;
    int m_bLongCycleComplete = 0;
    CLoggerAttributes m_telemetryAttributes;
    CTriggerQuantity m_telemetryTrigger;
    long m_telemetryStartTick = 0;

    // Download state.
    int m_bBinaryTransfer = 0;
    int m_headerBytes[12] = {};
    int m_headerCount = 0;
    int m_recordLength = 0;
    SVekHeader m_sVekHeader;
    int m_recordPosition = 0;
    int m_processPosition = 0;
    int m_readingBytes[2] = {};
    int m_iPairIndex = 0;
    int m_iReadingNumber = 0;
    int m_bReadingAvailable = 0;
    double m_lastReading = 0.0;
    int m_currentChannel = -1;
    int m_previousChannel = -1;
    int m_readingsDelivered = 0;
    long m_bytesProcessed = 0;
    long m_expectedBytes = 0;
    double m_multiplier = 1.0;
    double m_divisor = 1.0;
    double m_offset = 0.0;
    int m_downloadTriggerMode = 0;
    double m_downloadTriggerLevel = 0.0;
    int m_bTriggerTimeValid = 0;
    CString m_groupTextA;
    CString m_groupTextB;
    CString m_groupText;
    long m_lDeltaTOffset = 0;
    int m_bReadingsFailed = 0;
    int m_bSequenceDone = 0;
    int m_bSequenceDone2 = 0;
    int m_bFinished = 1;
    int m_bDownloadStarted = 0;
    COleDateTime m_downloadStartTime;
    unsigned char m_startDateBytes[8] = {};
    std::uint32_t m_collected = 0;
    char m_dateCode[8] = {};
    COleDateTime m_runStartTime;
    CTriggerProfile m_downloadTrigger;
    CProbeProfile m_probeProfile;
    int m_lastDecoded = 0;
    int m_repeat = -1;
    int m_streamLast = 0;
    int m_streamRepeat = -1;
    CPortInformation m_portRecord;
};
