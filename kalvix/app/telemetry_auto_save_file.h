// The telemetry auto-save file: while loggers transmit, every reading that
// reaches a live run is also queued as a text line and written to a file in
// the run-file folder, so that runs which were never saved can be rebuilt at
// the next start. One file per telemetry session ("AutoSave.txt", or
// "AutoSave N.txt" beside older ones); each logger's lines carry its tag
// "<<n>>", and the file reads back through the text import.
#pragma once

#include "platform/afx/afxstring.h"

#include <cstdint>
#include <string>
#include <vector>

class CGlobalOptions;
class CLoggerAttributes;
class CLoggerDataPacket;
class COleDateTime;
class CUnitsFormatter;
class CSampleInterval;
class CVekfile;

// The document's settings the file records (the document hands them over;
// the file never reads the document).
struct SAutoSaveDocumentSettings
{
    int renumberProbes = 0;
    int separateLoggerTabs = 0;
};

class CTelemetryAutoSaveFile
{
public:
    // Builds the file's name in the options' run-file folder and queues the
    // setting lines; the file itself is made by the first Flush.
    CTelemetryAutoSaveFile(const CUnitsFormatter* units, const CGlobalOptions* options,
                           const SAutoSaveDocumentSettings& settings);
    CTelemetryAutoSaveFile(const CTelemetryAutoSaveFile&) = delete;
    CTelemetryAutoSaveFile& operator=(const CTelemetryAutoSaveFile&) = delete;

    const CString& GetPath() const { return m_strPath; }
    // Lines waiting for the next Flush.
    int GetPendingLineCount() const { return static_cast<int>(m_Lines.size()); }

    // The readings of a packet (k lines for a parallel list of k entries),
    // after the logger's probe header the first time the run holds readings.
    // A logger never seen by AddLoggerInfo or AddStartTime gets no header.
    void AddData(const CLoggerDataPacket* packet, int loggerNumber, const CVekfile* run);
    // The "#interval" line (the first sample interval of the session).
    void AddSampleInterval(std::int64_t intervalMs, int loggerNumber);
    // The four lines of the last sample interval of the run's first probe;
    // the 1-based number is the interval's position in that probe's list.
    void AddRealTimeSampleInterval(const CVekfile* run, std::uint32_t probeMask);
    // Start, "#logger" and "#device type" lines, each once per logger; the
    // start is the first trigger time (never before 1 Jan 1980 00:01:01).
    void AddLoggerInfo(const CLoggerAttributes& attributes, const COleDateTime& triggerStart, int loggerNumber);
    // The start lines once per logger, only for a set start.
    void AddStartTime(const COleDateTime& start, int loggerNumber);
    void AddCorrections(const CVekfile* run);
    void AddProcess(const CVekfile* run);
    // The process name, the product name and one line per probe-map entry.
    void AddProcessAndProduct(const CString& processName, const CString& productName,
                              const std::vector<CString>& probeMap);
    void AddOperator(const CString& name);
    // Each logger's probe header is written again with its next readings.
    void ResetProbeHeaders();
    // The whole run (and its further loggers) at once, then Flush.
    void WriteWholeRun(const CVekfile* run);
    // Appends the queued lines (the locale header first, once); false when
    // the file cannot be opened (the lines stay queued).
    bool Flush();

private:
    int FindSlot(int loggerNumber) const;
    int AddSlot(int loggerNumber);
    std::string Tag(int loggerNumber) const;
    std::string FormatReading(double value) const;
    void QueueStart(const COleDateTime& start, int slot, int loggerNumber);
    void QueueProbeHeader(const CVekfile* run, int slot, int loggerNumber);
    // The four lines of a real-time sample interval (no mask line for 0).
    void QueueRealTimeInterval(const std::string& tag, int index, const CSampleInterval& segment,
                               std::uint32_t probeMask);

    std::vector<std::string> m_Lines;
    std::vector<std::uint16_t> m_LoggerNumbers;
    std::vector<char> m_StartWritten;
    std::vector<char> m_LoggerWritten;
    std::vector<char> m_DeviceTypeWritten;
    std::vector<int> m_ProbeCount;
    CString m_strPath;
    const CUnitsFormatter* m_pUnits = nullptr;
    [[maybe_unused]] const CGlobalOptions* m_pOptions = nullptr;
    int m_bHeaderWritten = 0;
};

// How many packets may go by before the auto-save file is written again (it
// is written once the count since the last write exceeds this; -1: at every
// packet). Outside a live display the document's own setting decides, and
// when that is 0, 4 for a two-way logger and 1000 for any other; a live
// display writes about every 5 s of readings: 5000 / interval below 5 s,
// every packet from 5 s, and 10 while the interval is unknown.
int PacketsBetweenFlushes(int documentSetting, bool twoWayLogger, bool liveDisplay, long long sampleIntervalMs);
// The document's setting after a logger outside a live session has named
// itself: for a two-way logger 4 without an interval, else one 256th of the
// samples its clock says the run holds (at least 1); 1000 for any other.
int PacketsBetweenRefreshesForLogger(bool twoWayLogger, long long clockMs, long long sampleIntervalMs);

// What a recovery made of one file.
enum class EAutoSaveRecovery {
    kRecovered,     // runs were rebuilt
    kEmpty,         // the file was read but holds no logger's readings
    kUnreadable,    // the file could not be read; it is kept
};

// The auto-save files of a folder (the plain name first, then by number).
std::vector<std::string> ListAutoSaveFiles(const std::string& folder);
// Deletes every auto-save file of the run-file folder; the paths that could
// not be deleted.
std::vector<std::string> DeleteAutoSaveFiles(const CGlobalOptions& options);
// Rebuilds the runs of one auto-save file (the caller owns them).
EAutoSaveRecovery RecoverAutoSaveFile(const std::string& path, const CUnitsFormatter& units,
                                      std::vector<CVekfile*>& runs);
// The same for the index-th file of the options' run-file folder.
EAutoSaveRecovery RecoverAutoSaveFile(int index, const CGlobalOptions& options, const CUnitsFormatter& units,
                                      std::vector<CVekfile*>& runs);
// The run-file folder, the name and ".txt".
std::string GetAutoSaveFolderPath(const CGlobalOptions& options, const std::string& name);

// The auto-save file's test: eight packets of six made-up readings of
// transmitter 0 at 500 ms, with the run's process, product and probe map
// when a run is given, written to a new auto-save file; 1 when the file was
// written.
int WriteAutoSaveTestFile(const CUnitsFormatter& units, const CGlobalOptions& options, const CVekfile* run);
