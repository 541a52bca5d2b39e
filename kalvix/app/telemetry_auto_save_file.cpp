/*
 * Keeps a running text copy of live logger sessions and turns such files back into runs. The class
 * collects finished lines in memory, tagged <<n>> when they belong to logger n, and Flush appends
 * them to the file, so nothing reaches the disk before it is called. Per-logger state sits in
 * parallel vectors indexed by a slot, which AddLoggerInfo or AddStartTime creates; until then
 * AddData queues readings without a probe header. Recovery goes the other way: it sorts the lines
 * by tag, writes a temporary file for a tag with readings, passes it through the CSV importer and
 * joins the resulting runs.
 */
#include "kalvix/app/telemetry_auto_save_file.h"

#include "kalvix/app/string_ids.h"

#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/import/csv_import.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace telemetry_auto_save {

// The constructor builds file names from this stem and AutoSaveNumberOf recognises them by it;
// with another stem, files already on disk would no longer be listed, recovered or deleted.
constexpr const char* kAutoSaveStem = "AutoSave";
// The text is used as a printf format with one string argument, the logger's identity, so a
// translation may hold at most one %s.
constexpr unsigned kTextLoggerName = 134;

// An empty folder stays empty, which makes the resulting path relative to the current directory
// instead of pointing at the root.
std::string FolderOf(const CGlobalOptions& options)
{
    std::string folder = options.GetVekfileDir().str();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

// The line end is spelled out because the file is opened in binary mode, where nothing turns a
// bare newline into CR LF.
std::string KeyInt(const char* key, long long value)
{
    return std::string(key) + " = " + std::to_string(value) + "\r\n";
}

std::string KeyText(const char* key, const std::string& value)
{
    return std::string(key) + " = " + value + "\r\n";
}

// The number of an auto-save file's name ("AutoSave.txt" 0, "AutoSave 3.txt"
// 3); -1 for any other name, the recovery's temporary files among them.
int AutoSaveNumberOf(const std::string& name)
{
    const std::string stem = kAutoSaveStem;
    // The length test comes first: it keeps the stem and the extension from overlapping and the
    // length in the substr below from wrapping round. The comparison is case-sensitive.
    if (name.size() < stem.size() + 4 || name.compare(0, stem.size(), stem) != 0 ||
        name.compare(name.size() - 4, 4, ".txt") != 0)
        return -1;
    const std::string middle = name.substr(stem.size(), name.size() - stem.size() - 4);
    if (middle.empty())
        return 0;
    // A temporary file such as "AutoSave 3Temp1.txt" has the middle " 3Temp1" and must not be
    // offered for recovery itself.
    if (middle.find("Temp") != std::string::npos)
        return -1;
    // Leading blanks are optional, so "AutoSave 3.txt" and "AutoSave3.txt" both give 3.
    std::size_t digits = 0;
    while (digits < middle.size() && middle[digits] == ' ')
        ++digits;
    const std::string number = middle.substr(digits);
    // Nine digits at most keep atoi within an int and below the value returned here: 999999999
    // still sorts before 1000000000. A middle made only of blanks ends up here as well.
    if (number.empty() || number.size() > 9 || !std::all_of(number.begin(), number.end(), ::isdigit))
        return 1000000000;  // another name of the pattern: after the numbered ones
    return std::atoi(number.c_str());
}

// The earliest start the file records.
COleDateTime EarliestStart()
{
    // AddLoggerInfo raises an earlier trigger start to this moment; AddStartTime does not use it
    // and only turns down dates that are not positive.
    return COleDateTime(1980, 1, 1, 0, 1, 1);
}

// The tag of a line ("<<n>>"), its number and where the rest starts; false
// for a line without one.
bool SplitTag(const std::string& line, std::string& tag, std::size_t& rest)
{
    // The tag is looked for anywhere in the line and text before it is not reported. For "<<12>>
    // 0;" the tag is "<<12>>" and rest is 6, the index just past the closing brackets.
    const std::size_t open = line.find("<<");
    if (open == std::string::npos)
        return false;
    const std::size_t close = line.find(">>", open + 2);
    if (close == std::string::npos)
        return false;
    tag = line.substr(open, close + 2 - open);
    rest = close + 2;
    return true;
}

// The real-time interval lines are read back as milliseconds, whatever the
// user's time unit.
std::string MillisecondsText(const CMilliseconds& time)
{
    return std::to_string(time.GetMilliseconds());
}

// Expects a tag from SplitTag: the two opening brackets are skipped and atoi stops at the closing
// ones, so "<<12>>" gives 12.
int TagNumber(const std::string& tag)
{
    return std::atoi(tag.c_str() + 2);
}

bool WriteText(const std::string& path, const std::string& text)
{
    std::FILE* file = kalvix::afx::OpenStream(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close is evaluated first so that the file is closed even after a short write. Its result
    // counts because buffered text may fail to reach the disk only at this point.
    return std::fclose(file) == 0 && ok;
}

}  // namespace telemetry_auto_save

using namespace telemetry_auto_save;

// Picks the file name but creates nothing; the file appears when Flush first opens it. Without
// options the path stays empty and Flush returns false, leaving the lines queued.
CTelemetryAutoSaveFile::CTelemetryAutoSaveFile(const CUnitsFormatter* units, const CGlobalOptions* options,
                                               const SAutoSaveDocumentSettings& settings)
    : m_pUnits(units), m_pOptions(options)
{
    if (options) {
        std::string path = GetAutoSaveFolderPath(*options, kAutoSaveStem);
        // Takes the first free name: "AutoSave.txt", then "AutoSave 1.txt", "AutoSave 2.txt" and
        // so on, so a file left by an earlier session is not appended to.
        for (int n = 1; kalvix::afx::PathExists(path.c_str()); ++n)
            path = GetAutoSaveFolderPath(*options, std::string(kAutoSaveStem) + " " + std::to_string(n));
        m_strPath = CString(path.c_str());
    }
    // These settings carry no tag because they hold for all loggers; recovery copies them into
    // each temporary file. It also compares the align and separate-tabs keys letter by letter, so
    // their wording must match RecoverAutoSaveFile.
    m_Lines.push_back(KeyInt("#align vekfiles", options ? options->GetAlignVekfilesInRealTime() : 1));
    m_Lines.push_back(KeyInt("#renumber probes sequentially", settings.renumberProbes));
    m_Lines.push_back("#offset column = 1\r\n");
    m_Lines.push_back(KeyInt("#show multiple loggers on separate tabs", settings.separateLoggerTabs));
}

// Numbers are kept in 16 bits, so the argument is narrowed the same way before comparing. Returns
// -1 for a logger without a slot, which callers must test before indexing.
int CTelemetryAutoSaveFile::FindSlot(int loggerNumber) const
{
    for (std::size_t i = 0; i < m_LoggerNumbers.size(); ++i)
        if (m_LoggerNumbers[i] == static_cast<std::uint16_t>(loggerNumber))
            return static_cast<int>(i);
    return -1;
}

// Returns the existing slot or appends one. The five vectors share one index and must grow
// together; a new per-logger field needs its push_back here too.
int CTelemetryAutoSaveFile::AddSlot(int loggerNumber)
{
    const int slot = FindSlot(loggerNumber);
    if (slot >= 0)
        return slot;
    m_LoggerNumbers.push_back(static_cast<std::uint16_t>(loggerNumber));
    m_StartWritten.push_back(0);
    m_LoggerWritten.push_back(0);
    m_DeviceTypeWritten.push_back(0);
    m_ProbeCount.push_back(0);
    return static_cast<int>(m_LoggerNumbers.size()) - 1;
}

// SplitTag looks for exactly these brackets, so the two have to change together.
std::string CTelemetryAutoSaveFile::Tag(int loggerNumber) const
{
    return "<<" + std::to_string(loggerNumber) + ">>";
}

// Special values are asked for first, since they have a text of their own in place of a number.
// m_pUnits is used unchecked: AddData and WriteWholeRun test it before they get here.
std::string CTelemetryAutoSaveFile::FormatReading(double value) const
{
    std::string text;
    if (m_pUnits->GetSpecialValueText(value, text))
        return text;
    return m_pUnits->FormatDouble(value, kNumPrecision, m_pUnits->GetTemperatureDecimals(), 0);
}

// Does not look at m_StartWritten itself; callers test it first, and setting it here is what
// limits a logger to one start. The slot must be valid.
void CTelemetryAutoSaveFile::QueueStart(const COleDateTime& start, int slot, int loggerNumber)
{
    const std::string tag = Tag(loggerNumber);
    m_Lines.push_back(tag + KeyText("#vekfile start date", m_pUnits->FormatDate(start)));
    m_Lines.push_back(tag + KeyText("#vekfile start time", m_pUnits->FormatClockTime(start, false)));
    m_StartWritten[static_cast<std::size_t>(slot)] = 1;
}

// Queues the logger's order, title and probe list, then marks the slot through m_ProbeCount so
// that AddData does not queue them again. The order number is what recovery later sorts the
// loggers by.
void CTelemetryAutoSaveFile::QueueProbeHeader(const CVekfile* run, int slot, int loggerNumber)
{
    const std::string tag = Tag(loggerNumber);
    const int multiple = run->GetMultipleLoggerNumber();
    // A run that is neither numbered on separate tabs nor found among a base run's overlays counts
    // as the first logger.
    int order = 1;
    if (run->IsSeparateLoggerTabs() && multiple > 0) {
        order = multiple;
    } else if (const CVekfile* base = run->GetBaseRun()) {
        // During a session the loggers laid over the first one are members
        // of its live group; they become a multiple-logger set only when
        // the session ends.
        for (int i = 0, position = 1; i < base->GetOverlayCount(); ++i) {
            // The base run holds position 1, so counting starts with the first overlay as 2.
            // Overlays outside the session are passed over: with A live, B an ordinary overlay and
            // C live, A gets 2 and C gets 3.
            const CVekfile* overlay = base->GetOverlay(i);
            if (!overlay || !(overlay->IsMultiLoggerRun() || overlay->IsLiveGroupMember()))
                continue;
            ++position;
            if (overlay == run)
                order = position;
        }
    }
    m_Lines.push_back(tag + KeyInt("#MultipleLoggerNumber", order));
    const CString filename = run->GetFilename();
    if (!filename.IsEmpty())
        m_Lines.push_back(tag + KeyText("#title", filename.str()));
    const int probes = run->GetProbeCount();
    int written = 0;
    for (int i = 0; i < probes; ++i) {
        const CProbeResult* probe = run->GetProbeResult(i);
        if (!probe)
            continue;
        // The two keys count differently: "#probe number" uses the running count, "#probe unit"
        // the probe's own number. If the second probe present has number 5 and measures type 5,
        // the lines are "#probe number #2 = 5" and "#probe unit #5 = V".
        ++written;
        const int number = probe->GetProbeNumber();
        m_Lines.push_back(tag + "#probe number #" + std::to_string(written) + " = " + std::to_string(number) + "\r\n");
        // Probe type 7 is tested before the measurement type and therefore wins. A probe that
        // matches none of the cases gets no unit line.
        const char* unit = nullptr;
        if (probe->GetProbeType() == 7)
            unit = "CJ";
        else if (probe->GetMeasurementType() == 3)
            unit = "%RH";
        else if (probe->GetMeasurementType() == 5)
            unit = "V";
        else if (probe->GetMeasurementType() == 6)
            unit = "I";
        if (unit)
            m_Lines.push_back(tag + "#probe unit #" + std::to_string(number) + " = " + unit + "\r\n");
    }
    m_Lines.push_back(tag + KeyInt("#number of enabled probes", written));
    // Zero means that the header is still due, so a run without probes is stored as 1; otherwise
    // AddData could queue the header again with later packets.
    m_ProbeCount[static_cast<std::size_t>(slot)] = written > 0 ? written : 1;
}

// The probe header is due once a probe of the run holds readings. A live
// run's time base may not be known yet (its probes then hold no positive
// interval), so only the readings themselves are counted.
static bool HasProbeReadings(const CVekfile& run)
{
    // Probes numbered 0 do not count, even when they hold readings.
    for (int i = 0; i < run.GetProbeCount(); ++i)
        if (const CProbeResult* probe = run.GetProbeResult(i);
            probe && probe->GetProbeNumber() != 0 && probe->GetSampleCount() > 0)
            return true;
    return false;
}

// Turns a packet into text lines, preceded by the probe header if that is still due. The run may
// be null; the readings are then queued alone. An empty packet queues nothing and leaves the
// header due.
void CTelemetryAutoSaveFile::AddData(const CLoggerDataPacket* packet, int loggerNumber, const CVekfile* run)
{
    if (!packet || !m_pUnits)
        return;
    const CPacketData& readings = packet->m_Readings;
    const int count = readings.GetReadingCount();
    if (count == 0)
        return;
    const int slot = FindSlot(loggerNumber);
    // A logger has no slot before its start or its details were added, so the first packets may
    // pass without a header. That does no harm to the order, because recovery puts a tag's header
    // lines ahead of its readings.
    if (run && slot >= 0 && m_ProbeCount[static_cast<std::size_t>(slot)] == 0 && HasProbeReadings(*run))
        QueueProbeHeader(run, slot, loggerNumber);

    const std::string separator(1, m_pUnits->GetListSeparator());
    const std::string tag = Tag(loggerNumber);
    // The sequence step is the first column, before the readings. With ";" as list separator and
    // one decimal, a line of logger 5 reads "<<5>> 1; 23.0; 23.5;".
    const std::string step = " " + std::to_string(static_cast<long>(packet->m_Header.m_lSequenceStep)) + separator;
    const int entries = static_cast<int>(packet->m_Header.m_ParallelData.size());
    // Parallel data gets one line per entry: 12 readings with 3 entries make 3 lines of 4. No
    // entry or a single one means one line with everything, and the minimum of 1 also prevents a
    // division by zero.
    const int lines = entries > 1 ? entries : 1;
    const int perLine = count / lines;
    for (int l = 0; l < lines; ++l) {
        std::string line = tag + step;
        for (int r = l * perLine; r < (l + 1) * perLine; ++r) {
            double value = 0.0;
            readings.GetReading(r, &value);
            line += " " + FormatReading(value) + separator;
        }
        line += "\r\n";
        m_Lines.push_back(std::move(line));
    }
}

// The interval goes through the units formatter here, unlike the "#RTSampleInterval" lines, which
// hold plain milliseconds.
void CTelemetryAutoSaveFile::AddSampleInterval(std::int64_t intervalMs, int loggerNumber)
{
    if (!m_pUnits)
        return;
    m_Lines.push_back(Tag(loggerNumber) + KeyText("#interval", m_pUnits->FormatTime(intervalMs)));
}

// Records only the newest interval of the run's first probe, so it has to be called after each new
// segment; an older one is not caught up on.
void CTelemetryAutoSaveFile::AddRealTimeSampleInterval(const CVekfile* run, std::uint32_t probeMask)
{
    if (!run || !m_pUnits || run->GetLoggerNumber() == 0)
        return;
    const CProbeResult* probe = run->GetProbeResult(0);
    if (!probe || probe->GetSampleIntervalCount() == 0)
        return;
    // The count doubles as the number in the key, counted from 1: with three segments, segment 2
    // is written as "#3". WriteWholeRun numbers them the same way.
    const int index = probe->GetSampleIntervalCount();
    const CSampleInterval* segment = probe->GetSampleIntervalSegment(index - 1);
    QueueRealTimeInterval(Tag(run->GetLoggerNumber()), index, *segment, probeMask);
}

void CTelemetryAutoSaveFile::QueueRealTimeInterval(const std::string& tag, int index, const CSampleInterval& segment,
                                                   std::uint32_t probeMask)
{
    const std::string number = std::to_string(index);
    m_Lines.push_back(tag + "#RTSampleInterval#" + number + " = " + MillisecondsText(segment.GetInterval()) + "\r\n");
    m_Lines.push_back(tag + "#RTSampleIntervalStartTime#" + number + " = " + MillisecondsText(segment.GetStartTime()) +
                      "\r\n");
    m_Lines.push_back(tag + "#RTSampleIntervalDatapointIndex#" + number + " = " +
                      std::to_string(segment.GetFirstSampleIndex()) + "\r\n");
    // A mask of 0 means that no probes were named, and the line is left out.
    if (probeMask != 0)
        m_Lines.push_back(tag + "#RTSampleIntervalProbeMask#" + number + " = " + std::to_string(probeMask) + "\r\n");
}

// Can be called repeatedly: start, name and device type each have their own flag and are queued
// once per logger. If AddStartTime came first, its start stands and triggerStart is ignored.
void CTelemetryAutoSaveFile::AddLoggerInfo(const CLoggerAttributes& attributes, const COleDateTime& triggerStart,
                                           int loggerNumber)
{
    if (!m_pUnits)
        return;
    const int slot = AddSlot(loggerNumber);
    const std::size_t s = static_cast<std::size_t>(slot);
    if (!m_StartWritten[s]) {
        const COleDateTime earliest = EarliestStart();
        // Dates compare as day numbers. A zero trigger date, for instance, lies before 1980 and is
        // written as the earliest start.
        QueueStart(static_cast<DATE>(triggerStart) < static_cast<DATE>(earliest) ? earliest : triggerStart, slot,
                   loggerNumber);
    }
    const std::string tag = Tag(loggerNumber);
    if (!m_LoggerWritten[s]) {
        // A name longer than 255 characters is cut off by snprintf.
        char name[256];
        std::snprintf(name, sizeof name, LoadStringText(kTextLoggerName).c_str(),
                      attributes.GetIdentityString(0).GetString());
        m_Lines.push_back(tag + KeyText("#logger", name));
        m_LoggerWritten[s] = 1;
    }
    if (!m_DeviceTypeWritten[s]) {
        m_Lines.push_back(tag + KeyInt("#device type", attributes.GetLoggerType()));
        m_DeviceTypeWritten[s] = 1;
    }
}

// A date that is not positive is ignored and creates no slot either. Otherwise the first start
// recorded for a logger is kept.
void CTelemetryAutoSaveFile::AddStartTime(const COleDateTime& start, int loggerNumber)
{
    if (!m_pUnits || static_cast<DATE>(start) <= 0)
        return;
    const int slot = AddSlot(loggerNumber);
    if (!m_StartWritten[static_cast<std::size_t>(slot)])
        QueueStart(start, slot, loggerNumber);
}

// Correction 1 is written as the logger's and correction 0 as the probes'. Only the file paths are
// stored, not the values. Nothing remembers that the lines were queued, so a second call adds them
// again.
void CTelemetryAutoSaveFile::AddCorrections(const CVekfile* run)
{
    if (!run)
        return;
    const std::string tag = Tag(run->GetLoggerNumber());
    if (const CMeasurementCorrection* logger = run->GetCorrection(1); logger && !logger->GetFilePath().IsEmpty())
        m_Lines.push_back(tag + KeyText("#LoggerCorrection", logger->GetFilePath().str()));
    if (const CMeasurementCorrection* probes = run->GetCorrection(0); probes && !probes->GetFilePath().IsEmpty())
        m_Lines.push_back(tag + KeyText("#ThermocoupleCorrection", probes->GetFilePath().str()));
}

void CTelemetryAutoSaveFile::AddProcess(const CVekfile* run)
{
    if (!run || !run->GetProcessFile())
        return;
    const CString name = run->GetProcessFile()->GetProcessName();
    if (!name.IsEmpty())
        m_Lines.push_back(Tag(run->GetLoggerNumber()) + KeyText("#process", name.str()));
}

// These lines have no tag, unlike the one from AddProcess, so recovery passes them to each logger
// it rebuilds. Empty names are written too. The probe map is numbered from 1: its first label
// becomes "#1 = label".
void CTelemetryAutoSaveFile::AddProcessAndProduct(const CString& processName, const CString& productName,
                                                  const std::vector<CString>& probeMap)
{
    m_Lines.push_back(KeyText("#process", processName.str()));
    m_Lines.push_back(KeyText("#product", productName.str()));
    for (std::size_t i = 0; i < probeMap.size(); ++i)
        m_Lines.push_back("#" + std::to_string(i + 1) + " = " + probeMap[i].str() + "\r\n");
}

void CTelemetryAutoSaveFile::AddOperator(const CString& name)
{
    if (!name.IsEmpty())
        m_Lines.push_back(KeyText("#operator", name.str()));
}

// Puts the slots back to "header due", so the next packet whose run has readings queues the probe
// list again. The slots and the other flags stay, so start, name and device type are not repeated.
void CTelemetryAutoSaveFile::ResetProbeHeaders()
{
    std::fill(m_ProbeCount.begin(), m_ProbeCount.end(), 0);
}

// Queues a complete run and its multiple-logger overlays in the same line format as a live
// session, then flushes. Loggers numbered 0 are left out.
void CTelemetryAutoSaveFile::WriteWholeRun(const CVekfile* run)
{
    if (!run || !m_pUnits)
        return;
    std::vector<const CVekfile*> loggers{run};
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run->GetOverlay(i); overlay && overlay->IsMultiLoggerRun())
            loggers.push_back(overlay);
    const std::string separator(1, m_pUnits->GetListSeparator());
    for (const CVekfile* logger : loggers) {
        const int number = logger->GetLoggerNumber();
        if (number == 0)
            continue;
        AddStartTime(logger->GetStartDateTime(), number);
        // AddStartTime makes no slot for a date that is not positive, so the slot is asked for
        // again; if it exists, AddSlot just returns it.
        const int slot = AddSlot(number);
        const CProbeResult* first = logger->GetProbeResult(0);
        if (!first)
            continue;
        QueueProbeHeader(logger, slot, number);
        const std::string tag = Tag(number);
        // The limit keeps the shift that builds the probe mask within its 64 bits.
        const int probes = std::min(logger->GetProbeCount(), 64);
        const int segments = first->GetSampleIntervalCount();
        for (int s = 0; s < segments; ++s) {
            const CSampleInterval* segment = first->GetSampleIntervalSegment(s);
            if (s == 0)
                AddSampleInterval(segment->GetInterval().GetMilliseconds(), number);
            // Bit j stands for probe j. Bit 0 is set from the start because the segments are taken
            // from probe 0; another probe joins if it has a segment with the same interval and
            // start. If only probe 2 matches, the mask is 1 + 4 = 5.
            std::uint64_t mask = 1;
            for (int j = 1; j < probes; ++j) {
                const CProbeResult* probe = logger->GetProbeResult(j);
                if (!probe)
                    continue;
                for (int t = 0; t < probe->GetSampleIntervalCount(); ++t) {
                    const CSampleInterval* other = probe->GetSampleIntervalSegment(t);
                    if (other->GetInterval() == segment->GetInterval() &&
                        other->GetStartTime() == segment->GetStartTime())
                        mask |= std::uint64_t(1) << j;
                }
            }
            QueueRealTimeInterval(tag, s + 1, *segment, static_cast<std::uint32_t>(mask));
        }
        // One line per data point of the first probe, each probe taking its
        // next reading where its intervals cover the point.
        std::vector<int> next(static_cast<std::size_t>(probes), 0);
        // The first probe sets the number of lines. Each probe has its own cursor in next, and one
        // that has run out adds nothing: with 3 and 2 readings, the third line holds only the
        // first probe's value.
        const int points = first->GetSampleCount();
        for (int p = 0; p < points; ++p) {
            // No sequence step is at hand for a stored run, so the column is filled with 0 to keep
            // the readings in the same place as in AddData.
            std::string line = tag + " 0" + separator;
            for (int j = 0; j < probes; ++j) {
                const CProbeResult* probe = logger->GetProbeResult(j);
                if (!probe || next[static_cast<std::size_t>(j)] >= probe->GetSampleCount())
                    continue;
                line += " " + FormatReading(probe->GetValue(static_cast<unsigned>(next[static_cast<std::size_t>(j)]++))) +
                        separator;
            }
            line += "\r\n";
            m_Lines.push_back(std::move(line));
        }
        AddProcess(logger);
        AddCorrections(logger);
    }
    Flush();
}

// Appends the queued lines, preceded by the format header the first time. Returns true without
// opening the file when there is nothing to add. On false the queue is kept, so a later call can
// try again.
bool CTelemetryAutoSaveFile::Flush()
{
    if (m_Lines.empty() && m_bHeaderWritten)
        return true;
    if (m_strPath.IsEmpty() || !m_pUnits)
        return false;
    std::FILE* file = kalvix::afx::OpenStream(m_strPath.GetString(), "ab");
    if (!file)
        return false;
    std::string text;
    if (!m_bHeaderWritten) {
        // Separators are stored as character codes, a comma as 44 and a semicolon as 59, so that
        // they cannot be mistaken for punctuation of the line. The cast keeps codes above 127 from
        // turning negative.
        text += KeyInt("#decimal separator", static_cast<unsigned char>(m_pUnits->GetDecimalSeparator()));
        text += KeyInt("#list separator", static_cast<unsigned char>(m_pUnits->GetListSeparator()));
        text += KeyText("#time format", m_pUnits->LocalizeTimePattern(LoadStringText(IDS_TIME_LENGTH_PATTERN)));
        text += KeyText("#date format", m_pUnits->GetShortDateFormat());
        text += "#temperature unit = C\r\n";
    }
    for (const std::string& line : m_Lines)
        text += line;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    std::fclose(file);
    // After a short write neither the queue nor the header flag changes, so the next call sends
    // the same text again.
    if (!written)
        return false;
    m_bHeaderWritten = 1;
    m_Lines.clear();
    return true;
}

std::string GetAutoSaveFolderPath(const CGlobalOptions& options, const std::string& name)
{
    return FolderOf(options) + name + ".txt";
}

// Sorts by number first and name second, which puts "AutoSave 2.txt" before "AutoSave 10.txt". A
// folder that cannot be listed gives an empty result, the same as one without such files.
std::vector<std::string> ListAutoSaveFiles(const std::string& folder)
{
    std::vector<kalvix::afx::SFolderEntry> entries;
    std::vector<std::pair<int, std::string>> found;
    if (kalvix::afx::ListFolder(folder.c_str(), entries))
        for (const auto& entry : entries) {
            const std::string name = entry.name.str();
            const int number = AutoSaveNumberOf(name);
            if (!entry.folder && number >= 0)
                found.emplace_back(number, name);
        }
    std::sort(found.begin(), found.end());
    std::string prefix = folder;
    if (!prefix.empty() && prefix.back() != '/' && prefix.back() != '\\')
        prefix += '/';
    std::vector<std::string> paths;
    for (const auto& [number, name] : found)
        paths.push_back(prefix + name);
    return paths;
}

// Returns the files that could not be removed; an empty list means that none was left. Whatever
// ListAutoSaveFiles accepts is deleted, and that includes names without a number such as "AutoSave
// old.txt".
std::vector<std::string> DeleteAutoSaveFiles(const CGlobalOptions& options)
{
    std::vector<std::string> kept;
    for (const std::string& path : ListAutoSaveFiles(options.GetVekfileDir().str()))
        if (kalvix::afx::RemovePath(path.c_str()) != 0)
            kept.push_back(path);
    return kept;
}

// The folder is listed afresh on each call, so index refers to its present content: once a file is
// deleted, those after it move down by one.
EAutoSaveRecovery RecoverAutoSaveFile(int index, const CGlobalOptions& options, const CUnitsFormatter& units,
                                      std::vector<CVekfile*>& runs)
{
    const std::vector<std::string> files = ListAutoSaveFiles(options.GetVekfileDir().str());
    if (index < 0 || index >= static_cast<int>(files.size()))
        return EAutoSaveRecovery::kUnreadable;
    return RecoverAutoSaveFile(files[static_cast<std::size_t>(index)], units, runs);
}

// Splits the file by tag, imports each part and appends the results to runs as raw pointers, which
// pass to the caller. kEmpty means that no tagged line was found; kUnreadable means that the file
// did not open or that none of its tags yielded a run.
EAutoSaveRecovery RecoverAutoSaveFile(const std::string& path, const CUnitsFormatter& units,
                                      std::vector<CVekfile*>& runs)
{
    CCSVTextFile file;
    if (!file.Open(CString(path.c_str())))
        return EAutoSaveRecovery::kUnreadable;
    std::vector<std::string> headers;   // untagged header lines
    std::vector<std::string> tags;      // in order of appearance
    std::map<std::string, std::string> tagHeaders, tagReadings;
    int align = 0, separateTabs = 0;
    std::string line;
    while (file.ReadLine(line)) {
        // Lines get a fresh CR LF when they are put together again, so a leftover CR would be
        // doubled.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A "#" in the first column marks a line for all loggers; a logger's own header line
        // starts with its tag instead.
        if (!line.empty() && line[0] == '#') {
            headers.push_back(line);
            CString key, value;
            CCSVLine parsed(nullptr);
            parsed.SetText(CString(line.c_str()));
            // Only the value 1 switches a setting on, and a later line with another value does not
            // switch it off again.
            if (parsed.SplitKeyValue(key, value) && std::atoi(value.GetString()) == 1) {
                if (key.str() == "#align vekfiles")
                    align = 1;
                if (key.str() == "#show multiple loggers on separate tabs")
                    separateTabs = 1;
            }
            continue;
        }
        std::string tag;
        std::size_t rest = 0;
        if (!SplitTag(line, tag, rest))
            continue;
        if (std::find(tags.begin(), tags.end(), tag) == tags.end())
            tags.push_back(tag);
        const std::string body = line.substr(rest);
        // What follows the tag decides: "#interval = ..." is a header line, " 1; 23.0;" a reading.
        // Collecting them apart moves the headers to the front, even if the session wrote some of
        // them after the first readings.
        const std::size_t text = body.find_first_not_of(' ');
        if (text != std::string::npos && body[text] == '#')
            tagHeaders[tag] += body + "\r\n";
        else
            tagReadings[tag] += body + "\r\n";
    }
    file.Close();

    std::string untagged;
    for (const std::string& header : headers)
        untagged += header + "\r\n";
    // Drops the extension, so that "AutoSave 3.txt" leads to "AutoSave 3Temp1.txt", a name that
    // AutoSaveNumberOf rejects.
    const std::string base = path.substr(0, path.size() >= 4 ? path.size() - 4 : path.size());
    struct SRecoveredRun { CVekfile* run; int order; };
    std::vector<SRecoveredRun> recovered;
    for (std::size_t t = 0; t < tags.size(); ++t) {
        const std::string& tag = tags[t];
        // A logger with header lines only gives no run, but its tag still counts below, where the
        // result is then kUnreadable and not kEmpty if nothing else came back.
        if (tagReadings[tag].empty())
            continue;
        const std::string temporary = base + "Temp" + std::to_string(t + 1) + ".txt";
        if (!WriteText(temporary, untagged + tagHeaders[tag] + tagReadings[tag])) {
            kalvix::afx::RemovePath(temporary.c_str());
            continue;
        }
        CCSVImport import{CString(temporary.c_str())};
        import.SetUnitsFormatter(&units);
        import.SetRealTimeRecording(1);
        std::unique_ptr<CVekfile> run = import.ImportRun();
        // Stays 0 when the key is missing. That is outside 1 to 64, so a single logger without an
        // order makes all of them fall back to the order of their tags.
        int order = 0;
        CString orderText;
        if (run && import.FindKeyValue(kCsvKeyMultipleLoggerNumber, orderText))
            order = std::atoi(orderText.GetString());
        // Done before the result is judged, so the temporary file goes whether or not the import
        // worked.
        kalvix::afx::RemovePath(temporary.c_str());
        // A run without a probe holds none of the readings: the file is
        // kept rather than deleted as recovered.
        if (!run || run->GetProbeCount() == 0)
            continue;
        run->SetLoggerNumber(static_cast<WORD>(TagNumber(tag)));
        // The text file only carried the readings: the run comes back as the
        // live recording it was, as a session leaves its runs when it ends.
        run->SetSourceType(0);
        run->m_bTelemetry = 1;
        // From here the run is held by a plain pointer; it must end up in runs or among the first
        // run's overlays, or it is lost.
        recovered.push_back({run.release(), order});
    }
    if (recovered.empty())
        return tags.empty() ? EAutoSaveRecovery::kEmpty : EAutoSaveRecovery::kUnreadable;

    // The order the file gave, unless it is not a set of distinct numbers
    // from 1 to 64: then the order of the tags.
    bool usable = true;
    // Gaps are allowed, duplicates are not: orders 3 and 1 are sorted to 1, 3, while 1 and 1 are
    // replaced by 1 and 2 in tag order.
    for (std::size_t i = 0; i < recovered.size() && usable; ++i) {
        usable = recovered[i].order >= 1 && recovered[i].order <= 64;
        for (std::size_t j = 0; j < i && usable; ++j)
            usable = recovered[j].order != recovered[i].order;
    }
    if (usable)
        std::stable_sort(recovered.begin(), recovered.end(),
                         [](const SRecoveredRun& a, const SRecoveredRun& b) { return a.order < b.order; });
    else
        for (std::size_t i = 0; i < recovered.size(); ++i)
            recovered[i].order = static_cast<int>(i) + 1;
    for (SRecoveredRun& item : recovered)
        item.run->m_nMultiLoggerNumber = item.order;

    // Separate tabs, or a single logger, need no joining: the runs are handed over side by side in
    // the order found above.
    if (separateTabs == 1 || recovered.size() == 1) {
        for (SRecoveredRun& item : recovered)
            runs.push_back(item.run);
    } else {
        // Past the overlays a run holds, a further logger comes back as a run
        // of its own.
        CVekfile* first = recovered.front().run;
        runs.push_back(first);
        for (std::size_t i = 1; i < recovered.size(); ++i) {
            recovered[i].run->m_bMultiLogger = 1;
            // A negative result means that the overlay was not taken. The flag set just before is
            // then withdrawn and the caller receives the run directly.
            if (first->AddOverlay(recovered[i].run) < 0) {
                recovered[i].run->m_bMultiLogger = 0;
                runs.push_back(recovered[i].run);
            }
        }
        // Comes after the loop so that all accepted overlays are in place when the set is merged.
        first->MergeMultiLoggerSet(0);
    }
    // Goes through the whole of runs, including entries the caller had in it before the call. Runs
    // without overlays have nothing to align.
    if (align == 1)
        for (CVekfile* run : runs)
            if (run->GetOverlayCount() > 0)
                run->AlignOverlaysToBase(run, false, false, false);
    return EAutoSaveRecovery::kRecovered;
}

int WriteAutoSaveTestFile(const CUnitsFormatter& units, const CGlobalOptions& options, const CVekfile* run)
{
    // Transmitter 0's made-up session: one packet of six readings, the
    // 500 ms interval and the logger's start (now), seven packets more, and
    // the current run's process, product and probe map when there is a run.
    CTelemetryAutoSaveFile file(&units, &options, SAutoSaveDocumentSettings());
    CLoggerDataPacket packet;
    packet.m_Header.m_lSequenceStep = 1;
    for (const double reading : {23.0, 23.5, 24.0, 22.0, 22.5, 24.5})
        packet.m_Readings.AddReading(reading);
    // With a null run no probe header is due, and transmitter 0 has no slot yet, so only the line
    // of readings is queued.
    file.AddData(&packet, 0, nullptr);
    file.AddSampleInterval(500, 0);
    CLoggerAttributes attributes;
    file.AddLoggerInfo(attributes, COleDateTime::GetCurrentTime(), 0);
    for (int i = 0; i < 7; ++i)
        file.AddData(&packet, 0, nullptr);
    if (run != nullptr) {
        const CProcessFile* process = run->GetProcessFile();
        const CProduct* product = run->GetProduct();
        std::vector<CString> probeMap;
        // A null product ends the loop before its first pass and leaves the probe map empty.
        for (int i = 0; product != nullptr && i < product->GetProbeMapEntryCount(); ++i)
            probeMap.push_back(product->GetProbeMapEntry(i)->GetLabel());
        file.AddProcessAndProduct(process != nullptr ? process->GetProcessName() : CString(),
                                  product != nullptr ? product->GetProductName() : CString(), probeMap);
    }
    return file.Flush() ? 1 : 0;
}

// With live display the document setting is ignored and the count is chosen to span about 5
// seconds: 500 ms gives 10 packets, 2000 ms gives 2. An unknown interval gives 10, and from 5000
// ms on the result is -1, which callers must not take for a count.
int PacketsBetweenFlushes(int documentSetting, bool twoWayLogger, bool liveDisplay, long long sampleIntervalMs)
{
    if (liveDisplay) {
        if (sampleIntervalMs <= 0)
            return 10;
        if (sampleIntervalMs < 5000)
            return static_cast<int>(5000 / sampleIntervalMs);
        return -1;
    }
    if (documentSetting != 0)
        return documentSetting;
    return twoWayLogger ? 4 : 1000;
}

// Spreads the refreshes over the clock time, one for every 1/256 of the samples. An hour at 500 ms
// is 7200 samples, so 28 packets pass between refreshes.
int PacketsBetweenRefreshesForLogger(bool twoWayLogger, long long clockMs, long long sampleIntervalMs)
{
    if (!twoWayLogger)
        return 1000;
    if (sampleIntervalMs <= 0)
        return 4;
    const long long samples = clockMs / sampleIntervalMs;
    // The lower bound matters for short runs, where fewer than 256 samples would divide to 0; the
    // upper one is applied before narrowing to int.
    return static_cast<int>(std::clamp<long long>(samples / 256, 1, INT_MAX));
}
