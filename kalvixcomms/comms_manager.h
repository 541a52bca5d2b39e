#pragma once
// kalvixcomms::CCommsManager: the service program's one way to a logger, its
// radio telemetry module and its radio receivers. It chooses and opens a
// transport, checks that a logger answers, and exchanges the 21-series
// commands of the service tools: one command at a time, with the service
// program's own retries, busy polling and time-outs. Every wait dispatches
// the process's waiting messages (the transports' message-pump seam) and
// ends early when the abort flag is set; time comes from the replaceable
// clock. No windows: messages go through a handler the program installs.

#include "kalvix/comms/transport/port_information.h"
#include "kalvixcomms/logger_details.h"
#include "kalvixcomms/run_records.h"
#include "platform/afx/afxstring.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CLowLevelComms;
class CRingBuffer;
class CVek21Command;
class CVek21Response;
class CVek21Packet;
class CRax21;
class CRadioReceiver;
class CPacketData;
class CPacketHeader;

namespace kalvixcomms {

// The error values of the exchange routines.
enum EExchangeError {
    kAnswered = 0,
    kNothingDone = -1,
    kWaitStopped = -2,
    kNoFrame = -3,
    kUnacceptableAnswer = -10,
    kNoAnswer = -11,
    kNotSent = -12,
};

// The manager's last-error codes.
enum ELastError {
    kNoError = 0,
    kConnectFailed = 1,
    kDetailsNotRead = 2,
    kResetFailed = 3,
    kRunIncompleteOneMore = 4,
    kRunIncomplete = 5,
    kDownloadFailed = 6,
};

// Selected transports of the port information.
enum ESelectedTransport {
    kSelectUsb = 0,
    kSelectBluetooth = 1,
    kSelectSerial = 2,
};

// What a long operation reports to the tool's progress callback.
struct SProgressInfo {
    int position = 0;
    // The tick count at which the operation began (null: none).
    const unsigned long long* start = nullptr;
    int rangeGiven = 0;
    int rangeLow = 0;
    int rangeHigh = 0;
};

// Stage 6 opens a transfer with its range, stage 3 reports each block.
// -1 asks to stop, 1 to go on (the transfers ignore the answer).
using ProgressCallback = std::function<int(int stage, const SProgressInfo& info)>;

class CCommsManager
{
public:
    static constexpr int kQuickTimeoutMs = 500;
    static constexpr int kCommandTimeoutMs = 1000;
    static constexpr int kBusyPollMs = 1000;
    static constexpr int kReceivePollMs = 30;
    static constexpr int kPacketBufferSize = 1040;
    static constexpr int kConfigTableSize = 244;
    static constexpr int kDetailsLength = 99;
    static constexpr int kFileBlock = 512;
    static constexpr int kModuleChannel = 255;
    static constexpr const char* kReportFile = "OutputFile.txt";

    // Shows a message box: the text and the box's type (MB_...); the
    // answer (IDYES, ...).
    using MessageHandler = std::function<int(const CString& text, unsigned type)>;
    // Opens a transport of a selected kind; the program's own by default,
    // tests give theirs.
    using TransportFactory = std::function<CLowLevelComms*(int selected)>;
    // Whether a 21-series logger is attached to USB.
    using UsbPresence = std::function<bool()>;

    CCommsManager();
    ~CCommsManager();
    CCommsManager(const CCommsManager&) = delete;
    CCommsManager& operator=(const CCommsManager&) = delete;

    // ---- connection
    void SelectTransport(int portNumber, int transportChoice, BOOL warn);
    BOOL Connect(const CString& deviceName, BOOL showMessages);
    void Disconnect();
    BOOL PingLogger();
    BOOL IsConnected() const;

    // ---- the exchange
    BOOL ExchangePackets(CVek21Command& command, CVek21Response& answer, int& error, BOOL retry);
    BOOL SendPacket(CVek21Command& command, int& error);
    BOOL ReceivePacket(CVek21Packet& packet, int& error);
    // One complete frame out of a ring buffer; the caller frees it with
    // delete[].
    static BOOL ExtractFrame(CRingBuffer* ring, char** frame, int* length);
    BOOL PumpMessages();
    void Wait(unsigned milliseconds, const int* stop = nullptr);

    // ---- logger service commands
    BOOL GetLoggerDetails(SLoggerDetails* details);
    static BOOL ParseLoggerDetails(char* data, SLoggerDetails* details);
    BOOL SetLoggerDetails(const SLoggerDetails* details);
    BOOL GetVek21ConfigTable(std::uint8_t table[kConfigTableSize]);
    BOOL SetVek21ConfigTable(const std::uint8_t table[kConfigTableSize]);
    BOOL WriteRealTimeClock();
    BOOL SendFlashCommands();
    BOOL OpenFile(const CString& name);
    BOOL CloseFile(const CString& name);
    // The file's bytes and a zero byte (size + 1), or nothing (size 0, or
    // the open refused). A block that fails or answers with more than was
    // asked fails the read and hands out nothing.
    BOOL ReadFile(const CString& name, std::vector<char>* data);
    BOOL Calibrate(int channel, int value);
    BOOL LoggerCLIMode(BOOL enter);
    BOOL CLICommand(const CString& text, int maxLines, int timeoutMs, std::vector<std::string>* lines);
    static CString LoggerTypeName(int type);
    // Calibration table 23 (the debug log) as text, cut at its end mark.
    BOOL ReadLoggerTable(std::vector<std::uint8_t>* out);
    int ReadLoggerTableBlock(char* buffer, unsigned* length);

    // ---- radio module EEPROM and receivers
    BOOL ReadRax21EEPROMSingleByte(int address, std::uint8_t* value, int channel);
    BOOL WriteRax21EEPROMSingleByte(int address, std::uint8_t value, int channel);
    BOOL ReadRax21EEPROMByte(int address, std::uint8_t* value, int channel, int pauseMs);
    BOOL ReadRax21EEPROMBytes(int address, std::uint8_t* values, int count, int channel, int pauseMs);
    BOOL WriteRax21EEPROMBytes(int address, const std::uint8_t* values, int count, int channel, int pauseMs);
    BOOL ReadRax21Frequencies(double* first, double* second, int channel, int pauseMs);
    BOOL ReadRax21Configuration(CRax21** module, BOOL full);
    BOOL WriteRax21Configuration(CRax21** module, int channel);
    BOOL DetectRadioReceivers(std::vector<CRadioReceiver*>* receivers);
    BOOL ReadRadioReceiver(CRadioReceiver* receiver, int channel, BOOL readFrequencies, int pauseMs);
    // The 16 bytes of a frequency block for a base frequency and offset
    // (MHz).
    static void BuildFrequencyBlock(double baseMHz, double offsetMHz, std::uint8_t block[16]);

    // ---- firmware and calibration tables
    static constexpr int kPageSize = 512;
    static constexpr int kPageCount = 1024;
    // The whole update: the image sent, the wait for the logger to program
    // itself, the reconnect and (type 23) the version check. status shows
    // the stage texts; *cancel stops the waits.
    BOOL UpdateFirmware(const CString& elfPath, const std::function<void(const CString&)>& status,
                        const SLoggerDetails* details, const ProgressCallback& progress, const int* cancel);
    // The loadable segments of an ELF image as pages, through the 21-series
    // protocol over the open link: a page the logger does not take in three
    // tries, or the cancel flag, stops the transfer before the programming
    // command; true only when the logger acknowledged that command.
    // firmwareVersion: the logger's (major + minor / 100), which places the
    // image when the logger cannot say where its program memory starts.
    BOOL ProgramFirmware(const std::uint8_t* image, size_t size, const ProgressCallback& progress, int loggerType,
                         double firmwareVersion = 0.0);
    // Whether an image is a 32-bit little-endian ARM executable whose
    // headers and loadable segments all lie inside it, with a program to
    // load.
    static bool IsAcceptableElf(const std::uint8_t* image, size_t size);
    // What is wrong with an image as firmware ("it is not an ELF file"),
    // empty when nothing is.
    static std::string ElfImageFault(const std::uint8_t* image, size_t size);
    // What is wrong with an acceptable image for a logger whose program
    // memory starts at memoryStart: none of its program lies there.
    static std::string FirmwarePlacementFault(const std::uint8_t* image, size_t size, std::uint32_t memoryStart);
    // "<file> cannot be programmed into the logger: <fault>. Nothing ...".
    static std::string FirmwareRefusal(const std::string& path, const std::string& fault);
    // Why the last ProgramFirmware refused its image before writing
    // anything; empty when it did not.
    const std::string& GetFirmwareFault() const { return m_firmwareFault; }
    // One table file, wherever it lies, sent as table tableNumber; a file
    // that is no such table is refused with its fault, nothing sent.
    BOOL UploadCalibrationTableFile(const std::string& path, int tableNumber, const ProgressCallback& progress,
                                    int* error);
    // The table number a file's name gives ("CalTable023.bin": 23, the plain
    // "CalTable.bin": 0); false for a name of another form.
    static bool CalibrationTableNumber(const std::string& fileName, int* number);
    BOOL SendCalibrationTable(const std::uint8_t* data, unsigned size, int tableNumber,
                              const ProgressCallback& progress, int* error);
    // The table files of a folder and their numbers, by name.
    static std::vector<std::pair<std::string, int>> FindCalibrationTables(const std::string& folder);
    // "*_v2.05*" gives 2.05 (any letter case); 0 without "_v".
    static double VersionFromFileName(const CString& name);
    static double RoundToWhole(double value);
    // What a table file holds that makes it no thermocouple type table for
    // tableNumber (its size, its header's table, length and empty mark);
    // empty when nothing does.
    static std::string CalibrationTableFault(const std::uint8_t* data, size_t size, int tableNumber);
    // "<file> is not a thermocouple type table ...: <fault>. Nothing ...".
    static std::string CalibrationTableRefusal(const std::string& path, const std::string& fault);
    void SetProgramFolder(const CString& folder) { m_programFolder = folder; }
    const CString& GetProgramFolder() const { return m_programFolder; }
    void SetConnectAttemptPauseMs(unsigned ms) { m_connectPauseMs = ms; }

    // ---- reset and the report file
    BOOL DoReset(SLoggerDetails* details);
    // The interval the reset writes for a logger type, a requested interval
    // and a number of selected probes.
    static int ResetInterval(int loggerType, int requestedMs, int selected);
    static void AppendToFile(const CString& fileName, const CString& text, BOOL deleteFirst);
    static void AppendHexDumpToFile(const std::uint8_t* data, const CString& fileName, int length);
    // The dump's text: 16 bytes a line, then an empty line.
    static std::string HexDumpText(const std::uint8_t* data, int length);
    static void ToDisplayText(CString* out, const char* text, int length);

    // ---- run records and download
    static constexpr int kRunRecords = 11;
    static constexpr int kBlockReadings = 250;
    BOOL DoDownload(SLoggerDetails* details);
    BOOL ReadRunRecords();
    int CountRuns() const;
    int CountCompleteRuns() const;
    static int IsMultiRunType(int type);
    int GetRunProbeCount(int run) const;
    int GetRunBlockCount(int run);
    BOOL DoNormalDownload(SLoggerDetails* details);
    BOOL DoFastDownload(SLoggerDetails* details, const CString& traceFile);
    // Prepares the decoder for the current run (or the next one); false
    // when no run is left.
    BOOL NextRun(BOOL advance);
    // Shares a block's readings out among the due probes; readings that do
    // not make a whole tick wait for the next block. True when a tick was
    // completed.
    BOOL DecodeBlock(const std::uint16_t* words, int count, CPacketData* out, SLoggerDetails* details);
    // Sets up the decoder for a run's interval codes and boards (tests and
    // the benchmark; NextRun does it for a download).
    void PrepareDecoder(const std::uint16_t codes[64], int channels, const SLoggerDetails& details);
    void StoreRunData(std::vector<double>* values, int run);
    void FillPacketHeader(CPacketHeader* header);
    BOOL GetProgress(long long* percent) const;
    void RemoveEmptyProbes();
    std::vector<SRunRecord>& RunRecords() { return m_runs; }
    const std::vector<SProbe>& Probes() const { return m_probes; }
    int GetRunsToDownload() const;
    int GetTickCount() const;
    long long GetReadingsDecoded() const;

    // ---- state
    CPortInformation& GetPortInformation() { return m_portInformation; }
    CLowLevelComms* GetTransport() const { return m_transport.get(); }
    int GetTransportChoice() const { return m_transportChoice; }
    void SetAbort(int abort) { m_abort = abort; }
    int GetAbort() const { return m_abort; }
    const int* AbortFlag() const { return &m_abort; }
    void SetCancel(int cancel) { m_cancel = cancel; }
    int GetCancel() const { return m_cancel; }
    void SetDoubleTimeoutOnce(int set) { m_doubleTimeoutOnce = set; }
    int GetDoubleTimeoutOnce() const { return m_doubleTimeoutOnce; }
    void SetRunOption(int option) { m_runOption = option; }
    int GetRunOption() const { return m_runOption; }
    void SetSampleInterval(int ms) { m_sampleInterval = ms; }
    int GetSampleInterval() const { return m_sampleInterval; }
    std::vector<int>& ProbeSelection() { return m_probeSelection; }
    int GetLoggerType() const { return m_loggerType; }
    double GetLoggerVersion() const { return m_loggerVersion; }
    int GetLastError() const { return m_lastError; }
    void SetLastError(int error) { m_lastError = error; }

    void SetMessageHandler(MessageHandler handler) { m_showMessage = std::move(handler); }
    void SetTransportFactory(TransportFactory factory) { m_makeTransport = std::move(factory); }
    void SetUsbPresence(UsbPresence presence) { m_usbPresent = std::move(presence); }
    // A serial port the technician named (the program's --port): the
    // tools use it without looking for a USB logger and without the notices
    // that they fall back to the serial port.
    void SetNamedSerialPort(bool named) { m_serialPortNamed = named; }
    bool HasNamedSerialPort() const { return m_serialPortNamed; }
    // Where the report file goes (the current folder's by default). Each
    // run of a tool starts it again; a run that reached a logger keeps its
    // report beside it under the logger's serial number and the time.
    void SetReportFile(const CString& path) { m_reportFile = path; }
    const CString& GetReportFile() const { return m_reportFile; }
    // "<stem>_<serial>_<YYYY-MM-DD_HHMMSS><extension>" in the folder of
    // besideFile (local time).
    static CString LoggerFilePath(const CString& besideFile, const char* stem, int serialNumber, std::time_t when,
                                  const char* extension);
    // Says in the report where it is kept and copies it there
    // ("OutputFile_<serial>_<time>.txt"); the line it added, empty when the
    // copy could not be written.
    CString KeepReport(int serialNumber, std::time_t when) const;

private:
    int ShowMessage(const char* text, unsigned type);
    // Where the logger's program memory starts: asked of the logger, else
    // by its type and firmware.
    std::uint32_t ProgramMemoryStart(int loggerType, double firmwareVersion);
    // Tells the technician how to get the use of a serial port that refused
    // to open for want of permission.
    void AdviseOnSerialAccess(int port);
    // Exchanges a command built from a name, kind and payload.
    BOOL Exchange(const char* name, char kind, const std::string& data, CVek21Response& answer, BOOL retry,
                  int* error = nullptr);
    BOOL ReceiveAcceptable(CVek21Response& answer, int& error);
    void Trace(const char* text);
    // One EEPROM command ('R' or 'W' with a value), asked again while the
    // module answers refusal 14 (at most five commands); the value in the
    // answer goes to answered.
    BOOL ExchangeEeprom(char kind, int address, const std::uint8_t* value, int channel, std::uint8_t* answered);

    struct SDecoder;
    void TraceStep(const char* text);
    // The converted reading of a channel.
    double ConvertReading(int channel, std::uint16_t value) const;

    std::vector<SRunRecord> m_runs = std::vector<SRunRecord>(kRunRecords);
    std::vector<SProbe> m_probes;
    std::unique_ptr<SDecoder> m_decoder;
    // The boards of the logger being downloaded (the decoder's conversions).
    SLoggerDetails m_boards;
    CPortInformation m_portInformation;
    std::unique_ptr<CLowLevelComms> m_transport;
    int m_transportChoice = 0;
    int m_abort = 0;
    int m_cancel = 0;
    int m_doubleTimeoutOnce = 0;
    int m_runOption = 0;
    int m_sampleInterval = 1000;
    std::vector<int> m_probeSelection;
    int m_loggerType = 13;
    double m_loggerVersion = 0.0;
    int m_lastError = 0;
    MessageHandler m_showMessage;
    TransportFactory m_makeTransport;
    UsbPresence m_usbPresent;
    bool m_serialPortNamed = false;
    // The notice that the tools go over the serial port ("Vek21 USB Logger
    // NOT Available." or "Connecting using Serial.") is given once a session.
    bool m_serialNoticeGiven = false;
    bool m_accessAdviceGiven = false;
    CString m_reportFile = kReportFile;
    CString m_programFolder = "./";
    unsigned m_connectPauseMs = 500;
    std::string m_firmwareFault;
};

}  // namespace kalvixcomms
