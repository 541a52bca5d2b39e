#pragma once
// CVek21Protocol: the protocol of the 21-series loggers. Every request is one
// command frame answered by one response frame (ExchangePackets); frames are
// found in the transport's ring buffer by their delimiters
// (LookForPacketInRingBuffer). Waits pump the application's messages so a
// cancel button can set the process-wide cancel flag, and they measure time
// with the tick count of platform/win, so a test clock drives them.

#include "kalvix/comms/transport/port_information.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/telemetry/rax21_telemetry_manager.h"
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/vek21/vek21_records.h"
#include "kalvix/comms/vek21/vek21_service_records.h"
#include "kalvix/foundation/maths/unset.h"
#include "platform/afx/afxstring.h"
#include "platform/win/sync.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CDegreesC;
class CLoggerStatusMonitor;
class CProbeProfile;
class CRingBuffer;

// What an exchange reports besides its result.
enum EVek21ExchangeError {
    kVek21Answered = 0,         // a response was received
    kVek21NotSent = -1,         // no transport, not connected or an invalid command
    kVek21InvalidResponse = -10,  // final: no further try
    kVek21NoResponse = -11,     // nothing within the time-out
    kVek21SendFailed = -12,
    kVek21Cancelled = -13,      // the user cancelled the exchange
};

// What ReceivePacket reports besides its result.
enum EVek21ReceiveStatus {
    kVek21Received = 0,
    kVek21NothingReceived = -1,
    kVek21ReceiveCancelled = -2,
    kVek21ReceiveTimedOut = -3,
};

// A block of a run as the fast download collects it: its number, whether
// it came in the logger's stream (its values already counted) and its
// values.
struct SVek21DownloadBlock {
    int number = 0;
    bool streamed = false;
    std::vector<std::uint16_t> values;
};

// One frame waiting for the telemetry thread.
struct SVek21TelemetryQueueEntry {
    static constexpr int kFrameSize = 180;

    SVek21TelemetryQueueEntry() = default;
    // Copies tick count, length, the frame bytes in use, stop mark and the
    // reserved word; the copy is linked nowhere.
    SVek21TelemetryQueueEntry(const SVek21TelemetryQueueEntry& other);
    SVek21TelemetryQueueEntry& operator=(const SVek21TelemetryQueueEntry& other);

    int tickCount = 0;
    int length = 0;
    unsigned char frame[kFrameSize] = {};
    int stopMark = 0;
    int reserved = 0;
};

class CVek21Protocol : public CProtocol
{
public:
    static constexpr int kEventHeaders = 10;
    static constexpr int kQueryTimeoutMs = 500;
    static constexpr int kCommandTimeoutMs = 1000;
    static constexpr int kBusyPollMs = 1000;
    static constexpr int kReceivePollMs = 30;
    static constexpr int kPacketReceiveSize = 1040;

    // Process-wide: the cancel flag every wait of the protocol reads, and
    // the request to double the next exchange's time-out.
    static std::atomic<int> m_bStaticCancelOperation;
    static std::atomic<int> m_bDoubleNextTimeout;

    CVek21Protocol(CProtocolSupervisor* supervisor, int clearCancelFlag);
    ~CVek21Protocol() override;

    // ---- protocol operations
    int GetProtocolType() override { return kProtocolVek21; }
    // Whether a Rax21 telemetry frame has been seen.
    int GetSessionState() override { return m_bRax21TelemetrySeen; }
    int SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                int flowControl) override;
    int StartDownload(CLoggerCapabilities* capabilities, CVekfile* runFile) override;
    // Ends a session: stops telemetry, purges, restores the default speed.
    int EndDownload() override;
    // Cancels what runs: stops telemetry, raises the cancel flags and stops
    // the transport's waits and threads.
    void CancelCommunication() override;
    int ReservedOperation(int) override { return 0; }
    // Gaps are reported as missed packets instead.
    int GetStopMarkerPacket(CPacketData*, CPacketHeader*) override { return 0; }
    // Whether the logger answers the query frame.
    int QueryLogger() override { return PingLogger(); }

    int PingLogger();

    // ---- the command exchange
    // Exchanges a command on connection 0; 0 when it is missing or not
    // connected (error kVek21NotSent).
    // Whatever the receive buffer still holds is discarded before each try
    // (a late answer never answers a later command); failedTries, when
    // given, counts the tries that failed before the answer.
    int ExchangeCommand(CVek21Command& command, CVek21Response& response, int* error, int retry,
                        int* failedTries = nullptr);
    static int ExchangePackets(CLowLevelComms* transport, CVek21Command& command, CVek21Response& response,
                               int* error, int retry, int debugMask, CProtocolSupervisor* supervisor,
                               int* failedTries = nullptr);
    // Whether an answer is the one to a run read ("EVDA" 'R'): an 'A'
    // answer echoes the request's characters (run index, block number and
    // extras); other commands and answers pass.
    static bool AnswerEchoesRequest(CVek21Command& command, CVek21Response& response);
    // XON, then the query frame; 1 when the logger answered with a query.
    static int ResynchroniseLogger(CLowLevelComms* transport, int debugMask, CProtocolSupervisor* supervisor);
    // The query frame "[QXXXX]]" with its retries (without when retry is
    // 0); 1 when a query frame came back.
    static int ExchangeQuery(CLowLevelComms* transport, int debugMask, CProtocolSupervisor* supervisor,
                             int retry = 1);
    // Whether a 21-series logger answers the query frame sent once.
    static int IsVek21Logger(CLowLevelComms* transport, int debugMask, CProtocolSupervisor* supervisor)
    {
        return ExchangeQuery(transport, debugMask, supervisor, 0);
    }

    // ---- framing
    // Takes one complete frame (still escaped) out of the ring into frame
    // (its length also in *length). 0 when none is complete yet.
    static int LookForPacketInRingBuffer(CRingBuffer* ring, std::vector<unsigned char>* frame, long* length,
                                         int debug, CProtocolSupervisor* supervisor);
    // Waits for a response or query frame within the transport's packet
    // time-out and stores it raw in the packet. Status: EVek21ReceiveStatus.
    static int ReceivePacket(CLowLevelComms* transport, CVek21Packet& packet, int* status, int debug,
                             CProtocolSupervisor* supervisor);
    // Whether captured bytes hold a complete 21-series frame of a known kind
    // (the supervisor's telemetry test).
    static int IsVek21Telemetry(const unsigned char* bytes, int length, int debugMask,
                                CProtocolSupervisor* supervisor);
    // Escapes and sends a frame; a frame of a multiple of 64 bytes gets one
    // pad byte. Status 0 when sent, else -1.
    static int SendFrame(CLowLevelComms* transport, CVek21Packet& packet, int* status);

    // ---- command-line mode
    int CLICommand(const char* command, int maximumLines, int timeoutMs, std::vector<std::string>* lines);
    int LoggerCLIMode(int enter);
    // The command-line exchange on a transport: the ring emptied, the text
    // sent as it is, lines collected until the prompt, maximumLines lines
    // or the time-out; pump runs between reads. 1 when a line holds the
    // prompt.
    static int CommandLineExchange(CLowLevelComms* transport, const char* command, int maximumLines, int timeoutMs,
                                   std::vector<std::string>* lines, const std::function<void()>& pump);

    // ---- waits
    // Handles the messages waiting for this thread; 0 at once when the
    // cancel flag is set or the application is quitting, else 1.
    static int PumpWaitingMessages();
    // Waits ms milliseconds of the tick count, pumping; ends early when the
    // pump reports a cancel.
    static void WaitPumping(DWORD ms);
    // Hex dump of up to max bytes, 16 to a line, to the debug trace.
    static void TraceFrameBytes(const unsigned char* bytes, long length, long max);

    // ---- options and state
    void SetTelemetryMode(int mode) { m_telemetryMode = mode; }
    int GetTelemetryMode() const { return m_telemetryMode; }
    void SetReadingMode(int mode) { m_readingMode = mode; }
    int GetReadingMode() const { return m_readingMode; }
    void SetDebugMask(int mask) { m_debugMask = mask; }
    int GetDebugMask() const { return m_debugMask; }
    int GetOperationCancel() const { return m_bOperationCancel; }
    const SVek21LoggerDetails& GetLoggerDetailsRecord() const { return m_loggerDetails; }
    const SVek21EventHeader& GetEventHeader(int index) const { return m_eventHeaders[index]; }
    std::time_t GetEventHeadersReadTime() const { return m_eventHeadersReadTime; }
    int AreLoggerDetailsValid() const { return m_bLoggerDetailsValid; }
    int AreEventHeadersValid() const { return m_bEventHeadersValid; }
    double GetProtocolVersion() const { return m_protocolVersion; }
    int GetTelemetryStatusCount() const { return static_cast<int>(m_telemetryStatuses.size()); }
    CTelemetryStatus* GetTelemetryStatusAt(int index) const;
    const CPortInformation& GetPortSettings() const { return m_portSettings; }
    // Stops the telemetry thread when one runs.
    void StopTelemetryThread();

    // ---- receiver transports and link speed (vek21_receivers.cpp)
    // Builds and connects the transport list: one per USB device found, or
    // one per Bluetooth device the server lists that the communications
    // layer uses, or the named device; else the base connect. The list
    // keeps at least one transport.
    int ConnectReceivers(int mode, const char* deviceName);
    int ConnectTelemetry(int mode, const char* deviceName) override { return ConnectReceivers(mode, deviceName); }
    // 38400 baud for a download and 9600 again afterwards, each announced
    // with "BAUD" (only with autobauding).
    void SelectHighBaudRate();
    void RestoreDefaultBaudRate();
    void RaiseBaudRate() override { SelectHighBaudRate(); }
    void RestoreBaudRate() override { RestoreDefaultBaudRate(); }
    // "BAUD" 'A' for the port's speed; 0 (nothing sent) for another speed.
    int SendBaudCommand();

    // ---- lost Bluetooth devices of a telemetry session
    void AddLostDevice(const CString& name);
    int GetLostDeviceCount() const { return static_cast<int>(m_lostDevices.size()); }

    // ---- telemetry queue (under the queue lock)
    // Builds the empty queue; the telemetry thread does so when it starts.
    void BuildTelemetryQueue();
    void AddToTelemetryQueue(const SVek21TelemetryQueueEntry& entry);
    int GetTelemetryQueueCount();
    // The first entry, null when the queue is empty. Valid until the entry
    // is taken off.
    const SVek21TelemetryQueueEntry* PeekTelemetryQueue();
    int IsTelemetryQueueEmpty();
    CEvent& GetDataQueueEvent() { return m_dataQueueEvent; }

    // ---- helpers the 21-series operations share
    // Two lines to the telemetry output file: the bytes in decimal, then in
    // hex, comma separated, each after the label; nothing without bytes.
    static void TraceHexBytes(const unsigned char* bytes, int length, const char* label);
    // The local time formatted with strftime (at most 127 characters); an
    // invalid time raises the invalid-argument error.
    static CString FormatLocalTime(std::int64_t time, const char* format);
    // Sector (512 bytes) and offset of an address in the 512 KiB from base;
    // sector -1 outside it (offset untouched). Nothing without outputs.
    static void SplitProgramAddress(unsigned long address, long* sector, long* offset, unsigned long base);
    static CString GetDeviceName(CLowLevelComms* transport);
    using CProtocol::GetDeviceName;

    // Copies what a snapshot of the live protocol keeps: attributes, reading
    // mode, telemetry flags, channel tables, telemetry statuses (deep; the
    // target's own are destroyed), radio receiver, receiver list and
    // telemetry statistics.
    static void CopyProtocolState(const CVek21Protocol& from, CVek21Protocol& to);

    // ==== logger details, run headers, block download, reset and start ====
    // (vek21_details.cpp, vek21_events.cpp, vek21_download.cpp,
    // vek21_reset.cpp)
    static constexpr int kDetailsLength = 99;
    static constexpr ULONGLONG kCacheLifetimeMs = 15000;
    static constexpr int kValuesPerBlock = 250;
    static constexpr int kEndOfEventReason = 128;
    // The protocol's error when a block request went unanswered.
    static constexpr int kBlockReadFailed = 1;
    static constexpr int kTiTableSize = 260;
    static constexpr int kMaxTiChannels = 16;

    // ---- logger details and capabilities
    // The details record, read again when it is older than 15 s (never once
    // a reset completed); the valid flag after the refresh.
    int CacheLoggerDetails();
    // An "LDET" answer of exactly 99 characters into a cleared record.
    static int ParseLoggerDetails(const unsigned char* text, int length, SVek21LoggerDetails* details);
    // The temperature extremes of TI tables (260 bytes each, null for a
    // failed read) into the details record, as the logger type keeps them.
    static void ApplyTiTables(const std::vector<const unsigned char*>& tables, SVek21LoggerDetails* details);
    // Details and run headers into the cached attributes; 0 when the
    // details cannot be read.
    int UpdateLoggerAttributes(int eventIndex);
    int GetModuleChannelCount() const;
    int GetEventCount() const;
    int GetRecordedRunCount() const;
    int IsMultiEventMode() const;
    int HasCapability(unsigned bit) const { return (m_loggerDetails.m_capabilities & bit) != 0 ? 1 : 0; }
    int IsTelemetryPresent() const;
    int GetLoggerLastError() const { return m_loggerLastError; }
    int GetResetCompleted() const { return m_bResetCompleted; }
    static CString FormatCapabilities(unsigned word);
    static CString FormatPeripherals(unsigned byte);
    static CString FormatLoggerStatus(unsigned word);
    static CString FormatModuleType(int code);
    // The logger details dump to the debug trace (valid details only).
    void TraceLoggerDetails() const;
    // Probe type and measurement type of a module type code.
    static int ProbeTypeOfChannelType(int code);
    static int MeasurementTypeOfSensor(int code);
    int GetDefaultLoggerAttributes(CLoggerAttributes* attributes, int ignored) override;
    int GetLoggerAttributes(CLoggerAttributes* attributes) override;
    int GetDefaultCommunicationCapabilities(CLoggerCommunicationCapabilities* target, int defaults) override;
    int GetCommunicationCapabilities(CLoggerCommunicationCapabilities* target) override;
    int GetDefaultLimitProfile(CLimitProfile* target, int defaults) override;
    int GetLimitProfile(CLimitProfile* target) override;
    int GetDefaultTriggerCapabilities(CTriggerCapabilities* target, int defaults) override;
    int GetTriggerCapabilities(CTriggerCapabilities* target) override;

    // ---- run headers and run geometry
    int ReadEventHeaders();
    static char HeaderIndexCharacter(int index);
    static int CountSetHeaders(const SVek21EventHeader* table);
    // Least common multiple of the non-zero periods (0xFFFE as 1), formed at
    // 32 bits and kept as 16.
    static std::uint16_t PeriodLcm(const SVek21EventHeader& header);
    int CountActiveChannels(int index) const;
    std::uint16_t GetChannelPeriodLcm(int index) const;
    int GetValuesPerCycle(int index, int withInternal, int withBattery, int* sum, int* internal, int* battery) const;
    int GetEventValueLayout(int index, int* valuesPerCycle, int* total) const;
    int GetEventValueCount(int index);
    int GetEventBlockCount(int index) const;
    int GetEventAlignment(int index, int* blocksLeft) const;
    int IsEventDownloadable(int index) const;
    // A recorded run whose readings were all logged before its trigger (its
    // trigger never came); 0 for a run above 9.
    int IsPreTriggerOnlyRun(int index) const;
    long long GetFirstChannelPeriod(int index) const;
    // Milliseconds of one event, or of every recorded event with the gaps
    // between them (-1).
    long long GetRunDuration(int index);
    int IsMultiEventDownload() const;
    int GetTerminationReason(int index) const;
    void ClearEventHeaders();
    // Texts of the run header dump.
    static CString FormatTriggerFlags(unsigned flags);
    static CString FormatTriggerTime(const SVek21EventHeader& header);
    static CString FormatProbePeriods(const SVek21EventHeader& header);
    // The run header dump to the debug trace (while the attributes are read).
    void TraceEventHeaders() const;
    // A header of the table as if read (tests and the start of a logger).
    void SetEventHeader(int index, const SVek21EventHeader& header);
    void SetLoggerDetails(const SVek21LoggerDetails& details, double protocolVersion);
    // Whether the download options for the internal temperature and the
    // battery voltage apply to this logger.
    int AppliesInternalTemperature() const;
    int AppliesBatteryVoltage() const;
    int GetDefaultProbeProfile(CProbeProfile* target, int defaults) override;
    int GetProbeProfile(CProbeProfile* target) override;
    int GetRunProbeProfile(CProbeProfile* target, CVekfile* runFile) override;
    int GetDefaultSampleProfile(CSampleProfile* target, int addDefault) override;
    int GetSampleProfile(CSampleProfile* target, int flag) override;
    int SetDownloadProfiles(CSampleProfile* sampleProfile, CProbeProfile* probeProfile) override;
    int GetDefaultTriggerProfile(CTriggerProfile* target, int defaults) override;
    int GetTriggerProfile(CTriggerProfile* target) override;

    // ---- download
    int SelectDownloadEvent(int advance);
    // Decodes one block's values into samples of the due channels; values
    // that do not make a whole sample wait for the next block.
    int DecodeBlock(const std::uint16_t* values, int count, int raw, int extras, CPacketData* packet);
    // One sampling step on: every active channel's countdown lowered.
    void LowerCountdowns();
    int GetPacketData(CPacketData* data, int* finished, int* count, int raw, int reconnect) override;
    int GetPacketHeader(CPacketHeader* header, int transmitter) override;
    int DoFastDownload() override;
    int GetDownloadProgress(int* percent, int earlier);
    // The extras code of the block requests: bit 0 the internal
    // temperature, bit 1 the battery as percent, bit 2 the battery voltage
    // (which wins over the percent where both are set).
    static constexpr int kExtraInternal = 1;
    static constexpr int kExtraPercent = 2;
    static constexpr int kExtraVoltage = 4;
    // The kind the battery percent channel is decoded and kept as.
    static constexpr int kPercentChannelKind = 2;
    // The extra channels after the module channels an extras code asks for.
    static int ExtraChannelCount(int extras);
    int GetExtrasCode() const;
    int BeginSession() override;
    int GetLoggerInformation(CLoggerCapabilities* capabilities, CVolatile* state, int withCapabilities) override;
    int RunLoggerTest(int test) override;
    int DeleteRuns() override;
    static int StatusCodeOfTermination(int reason);
    int GetDownloadEvent() const { return m_eventIndex; }
    int GetBlockNumber() const { return m_blockNumber; }
    int GetCarriedValueCount() const { return static_cast<int>(m_carried.size()); }
    // Prepares decoding for a period table (tests and the download start).
    // extras: the extras code whose channels follow the module channels
    // (-1: the one the block requests carry).
    void PrepareDecoding(const std::uint16_t* periods, int channels, int carryIndex, int extras = -1);
    long GetValuesExpected() const { return m_valuesExpected; }
    void SetValuesExpected(long values) { m_valuesExpected = values; }
    long GetValuesDelivered() const { return m_valuesDelivered; }
    void SetValuesDelivered(long values) { m_valuesDelivered = values; }
    // Fast download: inserts a block at index, moving the rest up (an index
    // past the end appends).
    void InsertBlockAt(int index, const SVek21DownloadBlock& block);
    int GetFastBlockCount() const { return static_cast<int>(m_blocks.size()); }

    // Live readings ("CIMP"): one converted reading per channel of the
    // present modules, then the internal temperature (0 without its read);
    // 0 when the reply does not hold every reading it announces.
    int ReadCurrentReadings(CPacketData* packet);
    // The sampled download's read of the sample near a time (ms) of an
    // event; 0 unless the reply holds every reading its mask announces.
    int GetSampleAtTime(int event, long long timeMs, CPacketData* packet, long long* sampleTimeMs);
    // The logger's time stamp of an event; valid only with year, month and
    // day set.
    int GetEventClock(int event, int* valid, COleDateTime* date);
    // "RUNS" 'R': the run's flags and three date-times (42-byte answer).
    int GetRunInformation(int run, COleDateTime* first, COleDateTime* second, COleDateTime* third, int* flags);

    // ---- reset and start
    // The run mode ("MODE" 'R'): the first three characters; 0 for a null
    // buffer or a shorter answer.
    int GetLoggerMode(char* buffer) override;
    int RunEventTest(int test) override;
    int DoReset(CString* tag, int tagRequest) override;
    int EndReset(int startMode, int confirm) override;
    int StartLogging() override;
    int SetSampleProfile(const CSampleProfile& profile) override;
    int SetProbeProfile(const CProbeProfile& profile) override;
    int SetTriggerProfile(const CTriggerProfile& profile) override;
    const SVek21EventHeader& GetEventHeaderToWrite(int index) const;
    void ClearHeadersToWrite();
    // "MR" or "ME".
    std::string GetRunModeCode() const;
    // The 147-byte "EVDA" write of a header.
    static std::string BuildHeaderWrite(int index, const SVek21EventHeader& header);
    // Default trigger limits and type corrections once the details are read.
    void ApplyLoggerTypeLimits();

    // ==== Service operations: status, statistics, calibration, memory, the
    // ==== file system, tables and uploads (vek21_reads.cpp, vek21_memory.cpp,
    // ==== vek21_files.cpp, vek21_upload.cpp). Each returns 1 on success.

    // ---- status, statistics and reads
    // "STAT", then the attributes read afresh into the holder.
    int GetLoggerStatus(CLoggerCapabilities* holder);
    int GetLoggerIdentity(CLoggerCapabilities* holder) override { return GetLoggerStatus(holder); }
    // Battery ("BATT") and internal temperature.
    int GetVolatile(CVolatile* state) override;
    int ReadVolatile(CVolatile* state) { return GetVolatile(state); }
    int GetVolatileForParameters(CResetParameters*, CVolatile* state) override { return ReadVolatile(state); }
    int GetLoggerStatistics(CLoggerStatistics* statistics) override;
    int GetNumberOfTIs(int* count) override;
    // Live readings ("CIMP") appended to the packet. Period codes 1 to 4 are
    // 60, 100, 500 and 1000 ms (50 otherwise); kinds '1' to '5' and '9'.
    int GetInstantReadings(CPacketData* data, int periodCode, int readingKind, int resynchronise, int valueKind,
                           int allSamples) override;
    int GetVek21ConfigTable(unsigned char* table) override;
    int GetVek21TITable(int ti, unsigned char* buffer, int bufferSize, int tableNumber) override;
    int Calibrate(int channel, long reference, int board, int* resultCode) override;
    // A whole calibration area; data holds what was read.
    int ReadCalibrationArea(int area, std::vector<unsigned char>* data) override;
    // range 1 or 2 (else the 50 range); four group switches.
    int GetCalibrationReadings(int range, const int switches[4], std::vector<int>* values) override;
    int ReadTestSheet(SVek21TestSheet* sheet) override;
    int GetMaximumInternalTemperature(CDegreesC* temperature) override;
    int GetInternalTemperature(CDegreesC* temperature) override;
    int GetTemperatures(CDegreesC* first, CDegreesC* second, CDegreesC* third) override;
    int ReadCalibrationRecord(int area, int offset, unsigned char record[20]);
    // The "VPRO" version the reply layouts depend on.
    void SetProtocolVersion(double version) { m_protocolVersion = version; }

    // ---- memory, calibration blocks, the Rax21 EEPROM, radio settings, clock
    // The memory from start; size in: the bytes wanted (types without a
    // sector scan and type 25); out: the bytes covered. An empty memory
    // gives 1 with no bytes.
    int ReadVek21Memory(std::vector<unsigned char>* buffer, unsigned* size, unsigned start, int loggerType,
                        IVek21Progress* progress);
    // size 0 reads to the end of the 64 KiB block, stopping at erased data.
    int ReadCalibrationBlock(unsigned char* buffer, int size, int block, int startOffset, int* count);
    // Bank 255 is the Rax21 module ("RAEE"), others a receiver ("RXEE").
    int ReadRax21EEPROMSingleByte(unsigned char address, unsigned char* value, unsigned char bank);
    int ReadRax21EEPROMByteVerified(unsigned char address, unsigned char* value, unsigned char bank, int pauseMs);
    int ReadRax21EEPROMBlock(unsigned char start, unsigned char* buffer, int count, unsigned char bank, int pauseMs);
    int WriteRax21EEPROMSingleByte(unsigned char address, unsigned char value, unsigned char bank);
    int WriteRax21EEPROMBlock(unsigned char start, const unsigned char* buffer, int count, unsigned char bank,
                              int pauseMs);
    int SetRax21Channel(int channel, int secondSetting);
    int SetRax21Interval(int interval, int mode);
    // The layer's forms of the run query and the radio module's writes: the
    // answer object of a write is the protocol itself, none when refused.
    int ReadRunInformation(int run, int, int, int, int) override;
    CObject* WriteRax21Channel(int channel, int secondSetting) override;
    CObject* WriteRax21Settings(int interval, int mode) override;
    int SetReceiverConfiguration(int channel, int thirdSetting, int receiverNumber,
                                 std::vector<CRadioReceiver>* receivers) override;
    int WriteRealTimeClock();
    // The "CLOC" payload of a local time: 14 digits, year first.
    static std::string FormatClockPayload(std::time_t time);

    // ---- the logger's file system ("DIRE", "FILE")
    int ReadDirectory(const std::string& path, std::vector<std::string>* entries) override;
    int CreateDirectory(const std::string& path) override;
    int RemoveDirectory(const std::string& path) override;
    int OpenFile(const std::string& path, int mode) override;
    int CloseFile(const std::string& path) override;
    int DeleteFile(const std::string& path) override;
    // 1 when the file was read whole: data then holds it and a closing zero
    // byte (empty for an empty file). 0, with data empty, when the logger
    // does not know the file, will not open it or breaks off its reads.
    int ReadFile(const std::string& path, std::vector<unsigned char>* data) override;
    int WriteFile(const std::string& path, const unsigned char* data, unsigned length) override;

    // ---- tables, records and uploads
    int QueryTI(int ti, unsigned char buffer[212]) override;
    int SelectTI(int ti) override;
    int SetVek21TITable(int ti, const unsigned char* table, int length, int area) override;
    int SetVek21ConfigTable(const unsigned char* table) override;
    int SetLoggerDetails(const SVek21LoggerDetails& details) override;
    int SetLoggerMode(const unsigned char* mode) override;
    int WriteTestSheet(const SVek21TestSheet& sheet) override;
    int ProgramFirmware(const unsigned char* image, size_t imageSize, IVek21Progress* progress, int loggerType,
                        double firmwareVersion) override;
    int QueryInfo(const std::string& topic, SINFOCmdValues* values);
    int WriteCalibration(const unsigned char* data, unsigned size, int table, IVek21Progress* progress) override;
    int UploadCalibration(const unsigned char* data, unsigned size, int table, int startOffset, int sendEndMarker);
    // ==== end of the service operations

    // ==== The remaining 21-series operations and the details refresh's table
    // ==== reads (vek21_details_tables.cpp, vek21_download_reports.cpp,
    // ==== vek21_event_queries.cpp).
    // Purges, refreshes the details and copies the record.
    int GetLoggerDetails(SVek21LoggerDetails* details) override;
    // "TTST" 'A' and "CMPT" 'A'.
    int RunTelemetryTest() override;
    int CompactMemory() override;
    // The module table of one run from the calibration area (type 19);
    // nothing above run 9 or once read. 1 when a block was read.
    int ReadModuleTable(int eventIndex);
    int AreCalibrationBoardsRead() const { return m_bCalibrationBoardsRead; }
    // The temperature extremes of the configuration table (bytes 84 and
    // 132, 1/16 degree) into the details record.
    static void ApplyConfigTable(const unsigned char* table, SVek21LoggerDetails* details);
    // The temperature range of a fresh reading: from the TI tables (types
    // 19, 23, 24, 26) or, after protocol 4.01, the configuration table.
    void ReadDetailsTables(SVek21LoggerDetails* details);
    // Why a run ended as StartDownload reports it: over temperature, flat
    // battery or out of memory, from the termination reason or, before
    // protocol 1.3, from the logger's last error and status word.
    struct SRunConditions {
        int flatBattery = 0;
        int overTemperature = 0;
        int outOfMemory = 0;
    };
    SRunConditions GetRunConditions() const;
    // StartDownload's reports to the status monitor: the temperatures
    // ("TEMP") against the internal temperature limit, and the lifetime
    // statistics of the types that keep them.
    void ReportDownloadTemperatures(CLoggerStatusMonitor* monitor, int overTemperature);
    void ReportDownloadStatistics(CLoggerStatusMonitor* monitor);
    // ---- run header queries (vek21_event_queries.cpp); an index outside
    // ---- 0 to 9 gives nothing
    // The trigger time of a header; the date's status is invalid when the
    // time is not a date.
    void GetEventStartTime(int index, COleDateTime* date) const;
    // Appends the numbers (from 1) of the channels with a period.
    void GetActiveChannelNumbers(int index, std::vector<int>* numbers) const;
    int GetPreTriggerReadings(int index) const;
    int GetDataReadings(int index) const;
    // ==== end of the remaining operations

    // ==== Live telemetry: the telemetry thread and its frame queue, frame
    // ==== processing, the radio receivers and the per-transmitter status
    // ==== (vek21_telemetry.cpp, vek21_telemetry_frames.cpp,
    // ==== vek21_telemetry_receivers.cpp)
    static constexpr int kTelemetryTickMs = 500;
    // While no frame waits, the queue's event is waited for this long at a
    // time and the window's messages are handled between: a silent logger
    // leaves the window working (the event does not wake on the window's
    // input).
    static constexpr int kTelemetryQueueWaitMs = 50;
    static constexpr int kTelemetryStopWaitMs = 20000;
    static constexpr int kTelemetryGarbageLimit = 540;
    static constexpr int kTelemetryPacketWaitMs = 3000;
    static constexpr double kTelemetryFillerReading = kUnsetNoValueAtTime;

    // ---- the thread and the queue
    // The telemetry branch of StartDownload: purges, clears the session
    // state and starts the thread; 0 for a mode above 3.
    int StartTelemetry();
    // 1 when the thread runs; a running thread is kept.
    int StartTelemetryThread();
    int IsTelemetryThreadRunning() const { return m_telemetryThread.joinable() ? 1 : 0; }
    // Signals the thread to end and waits up to ms for it: 0 ended, 258
    // timed out (the thread is joined all the same: it is never suspended
    // and freed only once it has ended), 0 without a thread.
    int WaitForThreads(int ms);
    // One tick of the thread: every complete frame of the current transport
    // into the queue, then the next transport.
    int LookForTelemetryData();
    // What a frame is by its first bytes: 'T', 't', 'Y', 'A' or 'X'.
    static char GetTelemetryFrameType(const unsigned char* bytes, long length);
    // Takes the oldest entry off the queue.
    void RemoveFromTelemetryQueue();
    void AddToFrontOfTelemetryQueue(const SVek21TelemetryQueueEntry& entry);
    void SetCancelFlag(int value) override;
    int StopTelemetry() override;
    // Rebuilds the transports after a loss and restarts the thread; a call
    // while one runs is queued as one more run.
    void RestoreTelemetry(int deviceIndex, const char* deviceName);
    // Replaces the transports of the lost Bluetooth loggers only; a logger
    // that connects again leaves the lost list.
    void RestoreBluetoothTelemetry();
    int IsRestoreInProgress() const { return m_bRestoreInProgress; }
    void RequestRestore() { m_bRestoreRequested = 1; }
    int GetCurrentTransportIndex() const { return m_currentTransport; }
    void SetCommsCancelled(int value) { m_bCommsCancelled = value; }
    int GetCommsCancelled() const { return m_bCommsCancelled; }
    int GetEndOfData() const { return m_bEndOfData; }

    // ---- frame processing
    // Takes one frame (or the pending identification frame) and processes
    // it. Status: 0 normal, 1 stopped or cancelled, 2 an 'A' frame.
    int ReadTelemetryPacket(int* status, std::uint16_t* transmitter, CLoggerDataPacket* packet);
    int ProcessTelemetryFrame(CTelemetryStatus* status, CLoggerDataPacket* packet, int valid);
    void SetInitialTelemetryData(const unsigned char* bytes, int length) override;
    void SetIdentificationFrame(const unsigned char* bytes, int length) { SetInitialTelemetryData(bytes, length); }
    int LoggerDataToPacketData(std::uint64_t mask, const std::uint16_t* readings, int count,
                               CLoggerDataPacket* packet);
    int RemoveTelemetryStatus(int index);
    // The samples of the last telemetry packet read (the parallel-data
    // entries GetPacketHeader hands on).
    const std::vector<_SParallelDataMask>& GetTelemetrySamples() const { return m_telemetrySamples; }
    std::uint16_t GetCurrentTransmitter() const { return m_currentTransmitter; }
    void SetInternalChannelFlag(int flag) { m_bInternalChannel = flag; }
    int GetInternalChannelFlag() const { return m_bInternalChannel; }

    // ---- receivers, Rax21 queries and the transmitter statuses
    int GetReceiverConfiguration(CRadioReceiver* receiver, int number, int full, int raw, int delayMs) override;
    int GetRadioReceivers(std::vector<CRadioReceiver>* receivers, int full, int raw, int delayMs) override;
    int GetReceiverSignalStrength(int number, int* strength);
    int GetReceiverSignalStrengths(std::vector<CRadioReceiver>* receivers);
    // The layer's signal-strength request (slot 67) asks each listed receiver.
    int SetReceiverList(std::vector<CRadioReceiver>* receivers) override { return GetReceiverSignalStrengths(receivers); }
    int QueryReceivers(int* mean, std::vector<CRadioReceiver>* receivers) override;
    int ReadRax21Status(int* channel, BYTE* status) override;
    int ReadRax21Settings(int* interval, int* mode) override;
    int GetRax21ROWFrequency(double* frequency, double* step, CRadioReceiver* receiver, int raw,
                             int delayMs) override;
    int GetRax21MaxChannels(int* value, CRadioReceiver* receiver, int delayMs) override;
    int GetRax21NarrowBandBitMask(int* value, CRadioReceiver* receiver, int delayMs) override;
    int ReadRax21SecureBlock(std::vector<unsigned short>* table, CRadioReceiver* receiver, int delayMs) override;
    // The status of a transmitter (see the Part's rules for claiming and
    // creating); FindTelemetryStatus its index or -1.
    CTelemetryStatus* GetTelemetryStatus(std::uint16_t transmitter, int create);
    using CProtocol::GetTelemetryStatus;
    int FindTelemetryStatus(std::uint16_t transmitter) const;
    int HandleSequenceState(long sequence, int* gap, int* duplicate, CTelemetryStatus* status);
    int ReportTelemetryState(int flags, CTelemetryStatus* status);
    int GetNumberOfMissedTelemetryPackets(CPacketData* data, CPacketHeader* header) override;
    std::uint64_t GetTelemetryChannelMask(long sequence, int* channels);
    int ProbeProfileFromTelemetry(const unsigned char* data, CProbeProfile* profile);
    void ResetChannelTables(int count);
    long GetMissedTelemetryPackets() const { return m_missedTelemetryPackets; }
    long GetNextTelemetrySequence() const { return m_nextTelemetrySequence; }
    // ==== end of live telemetry

private:
    // The steps every restore shares: stopping the thread, tearing down
    // one transport, and restarting the thread on what is left.
    void BeginRestore();
    static void TearDownTransport(CLowLevelComms* transport);
    void FinishRestore();
    void ClearTelemetryStatuses();
    // One command; 1 when answered 'A' (error as the exchange left it).
    int ExchangeSimple(const char* name, unsigned char access, const std::string& data, CVek21Response* response,
                       int* error = nullptr);
    int RequestBlock(int block, CVek21Response* response, int* error, int* failedTries);
    // A block read that needed a retry: a warning for the caller.
    void ReportRecoveredRead();
    // The blocks a run's probe readings fill without any extra channel:
    // the logger cannot end the run before them.
    int StoredProbeBlocks(int index) const;
    int EventReadings(int index);
    void CountDownloadTotals();
    // The values of an "EVDA" block reply after its echo.
    static std::vector<std::uint16_t> BlockValues(CVek21Response& response, long echo);
    // One event's stream, gap fetching and delivery; 0 when the logger
    // cannot stream it.
    int FastDownloadEvent(bool firstEvent);
    void ReportLoggerCondition();
    // One service command with retries; 1 when answered 'A'. error may be
    // null.
    int ExchangeService(const char* name, unsigned char access, const std::string& data, CVek21Response& response,
                        int* error = nullptr, int retry = 1);
    int CalibrationTransfer(int area, int offset, int length, CVek21Response& response, int* error);
    int WriteCalibrationChunks(const unsigned char* data, unsigned size, int table, int offset,
                               IVek21Progress* progress);

    int m_bLoggerDetailsValid = 0;
    SVek21LoggerDetails m_loggerDetails;
    std::time_t m_loggerDetailsReadTime = 0;
    int m_bEventHeadersValid = 0;
    SVek21EventHeader m_eventHeaders[kEventHeaders];
    std::time_t m_eventHeadersReadTime = 0;
    SVek21EventHeader m_summaryEventHeader;
    int m_bCalibrationBoardsRead = 0;
    SVek21EventHeader m_eventHeadersToWrite[kEventHeaders];
    SVek21EventHeader m_summaryHeaderToWrite;
    CPortInformation m_portSettings;
    int m_bResetCompleted = 0;
    double m_protocolVersion = 1.21;
    std::vector<int> m_channelSequences;
    std::vector<long> m_channelFirstSamples;
    std::vector<std::int64_t> m_channelPeriods;
    int m_telemetryFlags[5] = {};
    std::uint16_t m_telemetryFlagWord = 0;
    std::atomic<int> m_bRax21TelemetrySeen{0};  // set by the telemetry thread
    CRax21TelemetryManager m_telemetryManager;
    std::vector<std::unique_ptr<CTelemetryStatus>> m_telemetryStatuses;
    CRadioReceiver m_radioReceiver;
    std::vector<unsigned int> m_receivers;
    CCriticalSection m_queueLock;
    bool m_bQueueBuilt = false;
    std::deque<SVek21TelemetryQueueEntry> m_telemetryQueue;
    CEvent m_dataQueueEvent{FALSE, FALSE};
    int m_telemetryStatistics[2] = {};
    std::vector<CString> m_lostDevices;
    double m_progressStart = 0.0;
    double m_progressEnd = 100.0;

    int m_telemetryMode = 0;
    int m_readingMode = 0;
    int m_bOperationCancel = 0;
    int m_debugMask = 0;
    // details and headers
    ULONGLONG m_detailsReadTick = 0;
    ULONGLONG m_headersReadTick = 0;
    int m_bGettingAttributes = 0;
    int m_loggerLastError = 0;
    int m_bSingleBlock = 0;
    // download state
    int m_eventIndex = 0;
    int m_bAllEvents = 0;
    int m_blockNumber = 1;
    int m_firstBlock = 1;
    int m_carryIndex = 0;
    int m_bRestart = 0;
    int m_bEndOfData = 1;
    int m_eventsToDownload = 0;
    int m_lastReportedEvent = -1;
    long m_valuesExpected = 0;
    long m_valuesDelivered = 0;
    int m_channelCount = 0;
    int m_step = 1;
    std::uint16_t m_periods[64] = {};
    int m_countdowns[64] = {};
    int m_channelKinds[64] = {};
    std::vector<std::uint16_t> m_carried;
    std::vector<_SParallelDataMask> m_decodedSamples;
    std::vector<SVek21DownloadBlock> m_blocks;

    // ==== live telemetry state
    void TelemetryThreadProc();
    void TelemetryThreadNewPacket(const SVek21TelemetryQueueEntry& entry);
    // One pass over the frames the transport holds; 1 unless a quit ended it.
    void TakeTelemetryFrames(CLowLevelComms* transport);
    // Drops garbage among the first held bytes of the ring (those a failed
    // frame search saw) once there are more than the limit; bytes after them
    // are kept for the next search.
    void PurgeTelemetryGarbage(CRingBuffer* ring, int held);
    void SwitchTransmitter(std::uint16_t transmitter, unsigned errorCode);
    // The stop check of a valid frame; status becomes 1 for a stop.
    void CheckTelemetryStop(CTelemetryStatus* status, int* stopStatus, int* valid);
    void StampTelemetryStart(CTelemetryStatus* status, DWORD packetTick);
    void ReadRax21Frame(CTelemetryStatus* status, CLoggerDataPacket* packet, int valid, int* stopStatus,
                        int* result);
    // A new event of a transmitter; its attributes go with it when the
    // status word's bit 11 asks for them or the logger has just been named.
    void ReportTelemetryEvent(CTelemetryStatus* status, int event, std::uint16_t statusWord, bool named);
    // The logger attributes take a transmitter's logger type and serial
    // number, and the logger object is told of them.
    void ReportTransmitterAttributes(const STransmitterTrack& track);
    void ReportStatusToMonitor(CTelemetryStatus* status);
    void TraceTelemetryText(const char* text) const;
    CLoggerStatusMonitor* StatusMonitor() const;
    int ExchangeReceiverCommand(const char* name, const std::string& data, CVek21Response* response);
    // A verified EEPROM byte of a receiver (the module without one).
    int ReadReceiverSetting(unsigned char address, int* value, CRadioReceiver* receiver, int delayMs);

    std::thread m_telemetryThread;
    CEvent m_threadDoneEvent{FALSE, TRUE};
    std::atomic<int> m_bQuitRequested{0};
    std::atomic<int> m_bCommsCancelled{0};
    int m_bRestoreInProgress = 0;
    int m_bRestoreRequested = 0;
    int m_bTelemetryDebug = 0;
    CVek21TelemetryPacket m_telemetryPacket;
    CVekRax21TelemetryPacket m_rax21Packet;
    int m_bIdentificationPending = 0;
    int m_bConverted = 0;
    std::uint16_t m_currentTransmitter = 0;
    DWORD m_lastArrivalTick = 0;
    long m_missedTelemetryPackets = 0;
    long m_nextTelemetrySequence = 0;
    long m_firstMissedSequence = -1;
    int m_bInternalChannel = 0;
    CMilliseconds m_telemetryStartTime;
    COleDateTime m_telemetryStartDate;
    std::vector<std::uint32_t> m_extraChannels;
    std::uint16_t m_rax21HeaderRecord[2] = {};
    std::vector<_SParallelDataMask> m_telemetrySamples;
    std::vector<double> m_telemetryReadings;
};
