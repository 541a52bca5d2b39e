#pragma once
// CVek21Protocol: the protocol of the 21-series loggers. Every request is one
// command frame answered by one response frame (ExchangePackets); frames are
// found in the transport's ring buffer by their delimiters
// (LookForPacketInRingBuffer). Waits pump the application's messages so a
// cancel button can set the process-wide cancel flag, and they measure time
// with the tick count of platform/win, so a test clock drives them.

#include "kalvix/comms/port_information.h"
#include "kalvix/comms/protocol.h"
#include "kalvix/comms/rax21_telemetry_manager.h"
#include "kalvix/comms/radio_receiver.h"
#include "kalvix/comms/vek21_packet.h"
#include "kalvix/comms/vek21_records.h"
#include "kalvix/comms/vek21_service_records.h"
#include "platform/afx/afxstring.h"
#include "platform/win/sync.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CDegreesC;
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
    int ExchangeCommand(CVek21Command& command, CVek21Response& response, int* error, int retry);
    static int ExchangePackets(CLowLevelComms* transport, CVek21Command& command, CVek21Response& response,
                               int* error, int retry, int debugMask, CProtocolSupervisor* supervisor);
    // XON, then the query frame; 1 when the logger answered with a query.
    static int ResynchroniseLogger(CLowLevelComms* transport, int debugMask, CProtocolSupervisor* supervisor);
    // The query frame "[QXXXX]]" with its retries; 1 when a query frame came
    // back.
    static int ExchangeQuery(CLowLevelComms* transport, int debugMask, CProtocolSupervisor* supervisor);

    // ---- framing
    // Takes one complete frame (still escaped) out of the ring; the caller
    // frees it with delete[]. 0 when none is complete yet.
    static int LookForPacketInRingBuffer(CRingBuffer* ring, unsigned char** frame, long* length, int debug,
                                         CProtocolSupervisor* supervisor);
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
    void SetKeepProcessCancelFlag(int keep) { m_bKeepProcessCancelFlag = keep; }
    int GetKeepProcessCancelFlag() const { return m_bKeepProcessCancelFlag; }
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
                           int allSamples);
    int GetVek21ConfigTable(unsigned char* table);
    int GetVek21TITable(int ti, unsigned char* buffer, int bufferSize, int tableNumber);
    int Calibrate(int channel, long reference, int board, int* resultCode);
    // A whole calibration area; data holds what was read.
    int ReadCalibrationArea(int area, std::vector<unsigned char>* data);
    // range 1 or 2 (else the 50 range); four group switches.
    int GetCalibrationReadings(int range, const int switches[4], std::vector<int>* values);
    int ReadTestSheet(SVek21TestSheet* sheet);
    int GetMaximumInternalTemperature(CDegreesC* temperature);
    int GetInternalTemperature(CDegreesC* temperature);
    int GetTemperatures(CDegreesC* first, CDegreesC* second, CDegreesC* third);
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
    int SetReceiverConfiguration(int channel, int thirdSetting, int receiverNumber,
                                 std::vector<CRadioReceiver>* receivers) override;
    int WriteRealTimeClock();
    // The "CLOC" payload of a local time: 14 digits, year first.
    static std::string FormatClockPayload(std::time_t time);

    // ---- the logger's file system ("DIRE", "FILE")
    int ReadDirectory(const std::string& path, std::vector<std::string>* entries);
    int CreateDirectory(const std::string& path);
    int RemoveDirectory(const std::string& path);
    int OpenFile(const std::string& path, int mode);
    int CloseFile(const std::string& path);
    int DeleteFile(const std::string& path);
    // 1 once the file's size is known; data then holds the file and a
    // closing zero byte (empty for an empty or unopenable file).
    int ReadFile(const std::string& path, std::vector<unsigned char>* data);
    int WriteFile(const std::string& path, const unsigned char* data, unsigned length);

    // ---- tables, records and uploads
    int QueryTI(int ti, unsigned char buffer[212]);
    int SelectTI(int ti);
    int SetVek21TITable(int ti, const unsigned char* table, int length, int area);
    int SetVek21ConfigTable(const unsigned char* table);
    int SetLoggerDetails(const SVek21LoggerDetails& details);
    int SetLoggerMode(const unsigned char* mode);
    int WriteTestSheet(const SVek21TestSheet& sheet);
    int ProgramFirmware(const unsigned char* image, size_t imageSize, IVek21Progress* progress, int loggerType,
                        double firmwareVersion);
    int QueryInfo(const std::string& topic, SINFOCmdValues* values);
    int WriteCalibration(const unsigned char* data, unsigned size, int table, IVek21Progress* progress);
    int UploadCalibration(const unsigned char* data, unsigned size, int table, int startOffset, int sendEndMarker);
    // ==== end of the service operations

private:
    void ClearTelemetryStatuses();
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
    int m_bRax21TelemetrySeen = 0;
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
    int m_bKeepProcessCancelFlag = 0;
    int m_debugMask = 0;
};
