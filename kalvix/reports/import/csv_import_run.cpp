// The text profile import: a '#'-header text file as a new run.
#include "kalvix/reports/import/csv_import.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace csv_import_run {

// Reads a text table of probe readings into a new CVekfile. ImportRun takes the header keys first,
// builds a probe per value column from them, then goes through the data lines once, collecting
// values in per-column blocks that are flushed into the probes' readings. Sample times become
// segments of constant interval, tracked per column in SPROBEINFO; a real-time recording takes its
// segments and column masks from the header instead. Corrections, the removal of empty probes and
// the oven start come last, because they need the finished readings and probe positions.
constexpr unsigned kMsgNoHeader = 2548;
constexpr unsigned kMsgNoInterval = 2550;
constexpr unsigned kMsgBadStartTime = 2551;
constexpr unsigned kMsgBadStartDate = 2553;
constexpr unsigned kMsgBadStartOffset = 2557;
constexpr unsigned kMsgNoData = 2559;
constexpr unsigned kMsgBadTime = 2560;
constexpr unsigned kMsgMaskColumns = 2549;
constexpr unsigned kTextUntitled = 149;
constexpr unsigned kTextGapMarker = 33103;
constexpr double kNoValue = kUnsetNoValueAtTime;   // the marker of a refused reading

// The sampling state of one probe column while its values arrive.
struct SPROBEINFO
{
    // Line time of the column's first stored sample; segment starts are measured from here, not
    // from the first line of the file.
    long long firstSampleTime = 0;
    // Interval of the segment still open; it is written to the probe when a different interval
    // follows or the file ends.
    long long currentInterval = 0;
    // Stays 0 until the first sample is stored, so the first difference taken against it is no
    // real interval.
    long long previousSampleTime = 0;
    // Start of the open segment in milliseconds after firstSampleTime.
    long long segmentStart = 0;
    // Index of the sample the open segment starts at. Neighbouring segments share that sample: it
    // ends one and begins the next.
    int segmentFirstIndex = 0;
    // Samples stored before the current one; while a sample is being handled this is also its
    // index.
    int samplesCounted = 0;
};

// A colon counts too, so a drive-relative name such as C:run is taken as a path of its own.
bool HasFolder(const std::string& text)
{
    return text.find_first_of("\\/:") != std::string::npos;
}

// Keeps the trailing separator so that a file name can be appended directly: C:\data\run.csv gives
// C:\data\, and a bare run.csv gives an empty string.
std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// True for a regular file only; a folder of that name or an empty path is refused.
bool FileExists(const std::string& path)
{
    struct stat st{};
    return !path.empty() && kalvix::afx::StatPath(path.c_str(), st) == 0 && S_ISREG(st.st_mode);
}

// A row that holds nothing but separators is no time step (a full header
// ends with one).
bool AllFieldsEmpty(const CCSVDataLine& line)
{
    // A line with no fields at all passes the loop untouched and counts as empty as well.
    for (int f = 0; f < line.GetFieldCount(); ++f)
        if (!line.GetFieldView(f).empty())
            return false;
    return true;
}

}  // namespace csv_import_run

// Returns the finished run, or null when any step refuses the file. The header must be evaluated
// before the first data line is read, since separators, time pattern, interval and temperature
// scale all come from it.
std::unique_ptr<CVekfile> CCSVImport::ImportRun()
{
    using namespace csv_import_run;
    if (!m_formatter)
        return nullptr;
    const CUnitsFormatter& units = *m_formatter;
    // The program's own table without its header is read by its column
    // titles.
    m_titleLayoutInterval = 0;
    if (!ReadHeaderLines())
        return nullptr;
    // Whatever was collected as a header is cleared before the column titles are tried, so that
    // stray keys cannot mix with the ones the title layout supplies.
    if (!HasRecognisedHeader()) {
        ClearHeader();
        if (!ReadColumnTitleLayout()) {
            // A table of sample numbers lacks only its interval.
            SetErrorText(IsSampleNumberTable() ? kMsgNoInterval : kMsgNoHeader);
            m_file.Close();
            return nullptr;
        }
    }
    SCSVHeader header;
    if (!EvaluateHeader(kRunHeader, header))
        return nullptr;
    // Ends the import with a message: sets the error text, closes the file and yields null. A run
    // already under construction is released by its unique_ptr on the way out.
    auto fail = [&](unsigned id) -> std::unique_ptr<CVekfile> {
        SetErrorText(id);
        m_file.Close();
        return nullptr;
    };

    // The header's own date pattern wins; without one the formatter's short date format is
    // assumed, both for the start date and for time-of-day stamps in the data.
    CString datePattern;
    if (!FindKeyValue(kCsvKeyDateFormat, datePattern))
        datePattern = CString(units.GetShortDateFormat().c_str());
    int timeOfDay = 0;
    FindKeyInt(kCsvKeyUseTimeOfDay, timeOfDay);

    // Start date and time: the header's patterns, else US English. A date
    // without a time starts the run at midnight; a file that gives no date
    // dates its run when it was last written (no longer 1 January 1970).
    COleDateTime start(1970, 1, 1, 0, 0, 0);
    CString dateText, timeText;
    const bool dated = FindKeyValue(kCsvKeyVekfileStartDate, dateText);
    if (dated && !FindKeyValue(kCsvKeyVekfileStartTime, timeText))
        timeText = "00:00:00";
    struct stat written{};
    if (!dated && kalvix::afx::StatPath(m_path.GetString(), written) == 0)
        start = COleDateTime(static_cast<long long>(written.st_mtime));
    // The US English fallback parses date and time separately so that each can report its own
    // message. A date that parses but cannot be set on the calendar type is reported as a bad
    // date.
    if (dated && !ParseStartDateTime(dateText, timeText, start, datePattern)) {
        const CLocaleFormatter us(true, CLocaleSettings::UnitedStates());
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        std::uint16_t status = 0;
        if (!us.ParseDate(dateText.view(), year, month, day, status, false))
            return fail(kMsgBadStartDate);
        if (!us.ParseTimeOfDay(timeText.view(), hour, minute, second, status))
            return fail(kMsgBadStartTime);
        if (start.SetDateTime(year, month, day, hour, minute, second) != 0)
            return fail(kMsgBadStartDate);
    }
    // The time the file's clock shows at the start of the run. It is taken off the elapsed times
    // below: with a start of 10 s, a line marked 12 s lands at 2000 ms.
    long long startOffset = 0;
    CString startText;
    if (FindKeyValue(kCsvKeyStartTime, startText)) {
        CMilliseconds parsed;
        if (!ParseTimeLength(startText, parsed, header.timePattern, header.timeKind))
            return fail(kMsgBadStartOffset);
        startOffset = parsed.GetMilliseconds();
    }
    // Opens as the negated start offset and is moved further at the end, once the position or lag
    // of the front probe is known.
    long long ovenStartOffset = -startOffset;

    auto run = std::make_unique<CVekfile>(0);
    run->SetKeepFilenameOnLoad(1);
    run->SetSourceType(2);
    if (!m_bRealTimeRecording)
        run->RecordImportEntry();
    run->SetStartDateTime(start);

    std::string notes;
    // Notes are numbered from 1 and the first missing number ends the list. The parts are joined
    // without a separator.
    for (int n = 1;; ++n) {
        CString note;
        if (!FindKeyValue(kCsvKeyNote, note, n))
            break;
        notes += note.str();
    }
    run->SetNotes(CString(notes.c_str()));

    CString title;
    // A title with a folder is used as the run's file name unchanged. Any other title is made a
    // valid file name and placed in the folder of the imported file; if nothing is left after
    // trimming, the untitled text takes its place.
    if (FindKeyValue(kCsvKeyTitle, title) && HasFolder(title.str())) {
        run->SetFilename(title);
    } else {
        std::string name = title.IsEmpty() ? std::string() : MakeValidFileName(title.str());
        CString trimmed(name.c_str());
        trimmed.Trim();
        if (trimmed.IsEmpty())
            trimmed = CString(LoadStringText(kTextUntitled).c_str());
        run->SetFilename(CString((FolderOf(m_path.str()) + trimmed.str()).c_str()));
    }
    run->SetOperatorName(FindKeyText(kCsvKeyOperator));
    run->SetLoggerName(FindKeyText(kCsvKeyLogger));
    int deviceType = 0;
    if (FindKeyInt(kCsvKeyDeviceType, deviceType))
        run->SetDeviceType(deviceType);

    int probeColumns = 0, timeColumn = 0, offsetColumn = 0, distanceColumn = 0, zoneColumns = 0;
    FindKeyInt(kCsvKeyEnabledProbeCount, probeColumns);
    FindKeyInt(kCsvKeyOffsetColumn, offsetColumn);
    FindKeyInt(kCsvKeyDistanceColumn, distanceColumn);
    FindKeyInt(kCsvKeyTimeColumn, timeColumn);
    FindKeyInt(kCsvKeyZoneSettingColumn, zoneColumns);
    // Example: with a time, an offset and a distance column, leading is 3 but leadingRead is 2,
    // because time and offset share field 0; the probe values then start at field 2.
    const int leading = (timeColumn ? 1 : 0) + (offsetColumn ? 1 : 0) + (distanceColumn ? 1 : 0) +
                        (zoneColumns > 0 ? zoneColumns : 0);
    // The time and the offset column are both read from field 0.
    const int leadingRead = leading - (timeColumn && offsetColumn ? 1 : 0);

    CCSVDataLine line(&m_file);
    line.SetDecimalSeparator(header.decimalSeparator);
    line.SetListSeparator(header.listSeparator);
    bool labelMismatch = false;
    if (probeColumns < 1) {
        const std::size_t first = m_file.GetPosition();
        // The first line that holds a field decides the column count.
        std::size_t lineStart = first;
        // Skips blank rows and the row of column names, remembering where each line began so that
        // the deciding line can be read a second time.
        while (true) {
            lineStart = m_file.GetPosition();
            if (!line.Read() || !(AllFieldsEmpty(line) || IsColumnNamesLine(line)))
                break;
        }
        // When the detection reports a missing list separator, the line is read again so that the
        // field count below comes from the new split.
        if (line.DetectMissingListSeparator()) {
            m_file.Seek(lineStart);
            line.Read();
        }
        probeColumns = line.GetFieldCount() - leadingRead;
        // Counting has consumed lines, so the position goes back to let the main loop see the same
        // data from its start.
        m_file.Seek(first);
        int labels = 0;
        // Counts labels numbered from 1 without a gap. If their number differs from the columns
        // found, the header's numbers, labels and units cannot be matched to columns, and the
        // probes below are simply numbered by position.
        for (CString label; FindKeyValue(kCsvKeyProbeLabel, label, labels + 1);)
            ++labels;
        labelMismatch = labels != probeColumns;
    }
    // A line with fewer fields than the leading columns gives a negative count, which would turn
    // into a huge size when cast for the vectors below.
    if (probeColumns < 0)
        probeColumns = 0;

    std::vector<CString> probeUnits(static_cast<std::size_t>(probeColumns));
    // Each column's temperatures in the scale its own unit names, else in
    // the file's.
    std::vector<int> celsiusByColumn(static_cast<std::size_t>(probeColumns), header.celsius);
    for (int k = 1; k <= probeColumns; ++k) {
        auto* probe = new CProbeResult(k);
        probe->SetEnabled(1);
        probe->SetMeasurementType(0);
        probe->SetProbeVariant(1);
        // Labels and units are looked up by the probe's number, not by its column. If column 2
        // carries probe number 5, its label is the one stored under 5.
        int number = k;
        if (!labelMismatch) {
            FindKeyInt(kCsvKeyProbeNumber, number, k);
            CString label, unit;
            // A probe without a label of its own is written as its number.
            if (FindKeyValue(kCsvKeyProbeLabel, label, number) && label.str() != "#" + std::to_string(number))
                probe->SetLabel(label);
            if (FindKeyValue(kCsvKeyProbeUnit, unit, number)) {
                probeUnits[static_cast<std::size_t>(k - 1)] = unit;
                const std::string u = unit.str();
                // The first column is exempt: with one of these units it keeps measurement type 0
                // unless a later test matches. A unit that names no temperature scale leaves the
                // column at the file's scale.
                if ((u == "%RH" || u == "g/m3" || u == "%Mv" || u == "ppm" || u == "DP") && k != 1)
                    probe->SetMeasurementType(3);
                else if (u == "I")
                    probe->SetMeasurementType(6);
                else if (u == "V")
                    probe->SetMeasurementType(5);
                else if (u == "CJ")
                    probe->SetProbeType(7);
                else if (const int scale = TemperatureScaleOfUnit(u); scale >= 0)
                    celsiusByColumn[static_cast<std::size_t>(k - 1)] = scale == 0 ? 1 : 0;
            }
        }
        probe->SetProbeNumber(number);
        run->AddProbeResult(probe);
    }
    run->m_nOrdinaryChannels = probeColumns;

    // The run keeps the process the file names (the program's exports and
    // live recordings name it).
    CString processName;
    FindKeyValue(kCsvKeyProcess, processName);
    // The assigner is an optional hook, so a program that installs none still gets a run. It is
    // called after the probes are added, because the labels copied next belong to them.
    if (CsvProcessFileAssigner()) {
        CsvProcessFileAssigner()(*run, processName);
        run->CopyProbeLabels(false);
    }
    CProduct* product = run->GetProduct();
    const bool byTime = AlignsProbesByTime();

    std::vector<SPROBEINFO> info(static_cast<std::size_t>(probeColumns));
    // Starts from the header's interval; the first two samples of a column replace it with what
    // their times show.
    for (SPROBEINFO& p : info)
        p.currentInterval = header.interval.GetMilliseconds();
    // Holds 1 until the column stores its first timed sample. A column still at 1 after the last
    // line gets no closing segment.
    std::vector<char> firstPending(static_cast<std::size_t>(probeColumns), 1);
    // The values go straight into each probe's readings, room made once for
    // as many lines as the rest of the file can hold.
    std::vector<CMeasurements*> columnValues(static_cast<std::size_t>(probeColumns), nullptr);
    {
        // The longest of the first lines (a separator-only line may come
        // first), and never more values than the bytes can hold.
        const std::size_t dataStart = m_file.GetPosition();
        std::size_t lineLength = 0;
        std::string first;
        // Samples up to eight lines, adding one byte for the line end, and then rewinds to the
        // data.
        for (int k = 0; k < 8 && m_file.ReadLine(first); ++k)
            lineLength = std::max(lineLength, first.size() + 1);
        m_file.Seek(dataStart);
        const std::size_t bytes = m_file.GetSize() - dataStart;
        // Example: 10000 bytes, a longest line of 50 and 4 columns give 10000 / 50 + 16 = 216
        // against 10000 / 8 + 16 = 1266, so room for 216 values is reserved. The second bound
        // assumes at least two bytes a value, a character and its separator. An empty rest of file
        // gives 0.
        const std::size_t estimate =
            lineLength ? std::min(bytes / lineLength + 16,
                                  bytes / (2 * static_cast<std::size_t>(std::max(probeColumns, 1))) + 16)
                       : 0;
        for (int column = 0; column < probeColumns; ++column) {
            CProbeResult* probe = run->GetProbeResult(column);
            if (!probe)
                continue;
            // The segments are copied by value before the data is reset and the list cleared, then
            // added back, so that the reset costs the probe none of them.
            const std::vector<CSampleInterval> kept = [&] {
                std::vector<CSampleInterval> segments;
                for (int s = 0; s < probe->GetSampleIntervalCount(); ++s)
                    segments.push_back(*probe->GetSampleIntervalSegment(s));
                return segments;
            }();
            probe->SetData(nullptr, 0, CMilliseconds(0), 0);
            probe->ClearSampleIntervals();
            for (const CSampleInterval& segment : kept)
                probe->AddSampleInterval(segment);
            // These pointers lead into the probes and are used until the last line is stored, so
            // the probes' data must not be reset again in between.
            columnValues[static_cast<std::size_t>(column)] = probe->GetRawMeasurements();
            if (columnValues[static_cast<std::size_t>(column)])
                columnValues[static_cast<std::size_t>(column)]->ReserveFor(estimate);
        }
    }

    // Real-time recordings: segments and the probe columns of each.
    std::vector<CSampleInterval> segments;
    std::vector<std::uint64_t> masks;
    bool anyMask = false;
    if (m_bRealTimeRecording) {
        // The first number without an interval ends the list. An entry with an unreadable or
        // missing part is skipped before anything is stored, which keeps segments and masks the
        // same length and matched by index.
        for (int k = 1;; ++k) {
            CString intervalText, startText2, indexText;
            if (!FindKeyValue(kCsvKeyRTSampleInterval, intervalText, k))
                break;
            CMilliseconds interval, segmentStart;
            int firstIndex = -1;
            if (!ParseTimeLengthStandard(intervalText, interval, 0) ||
                !FindKeyValue(kCsvKeyRTSampleIntervalStartTime, startText2, k) ||
                !ParseTimeLengthStandard(startText2, segmentStart, 0) ||
                !FindKeyInt(kCsvKeyRTSampleIntervalDatapointIndex, firstIndex, k) || firstIndex < 0)
                continue;
            segments.emplace_back(interval, static_cast<unsigned>(firstIndex), segmentStart);
            CString maskText;
            if (FindKeyValue(kCsvKeyRTSampleIntervalProbeMask, maskText, k)) {
                // The mask is written as a signed decimal number; going through the signed type
                // keeps its bit pattern, so -1 selects all 64 columns.
                masks.push_back(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::atoll(maskText.GetString()))));
                anyMask = true;
            } else {
                masks.push_back(~std::uint64_t(0));
            }
        }
        // A mask names 64 columns: a file whose masks must name more cannot
        // be read without losing columns.
        if (anyMask && probeColumns > 64)
            return fail(kMsgMaskColumns);
        // A recording that lists no segments (a logger on the cable has no
        // logger number to name them by) was sampled at the header's
        // interval from its first line: without a segment its probes would
        // hold readings at no time and be dropped as empty.
        if (segments.empty() && header.interval.GetMilliseconds() > 0) {
            segments.emplace_back(header.interval, 0u, CMilliseconds(0));
            masks.push_back(~std::uint64_t(0));
        }
        if (!segments.empty()) {
            for (int p = 0; p < probeColumns; ++p) {
                CProbeResult* probe = run->GetProbeResult(p);
                if (!probe)
                    continue;
                // Any segments the probe already holds are replaced by the recording's own.
                probe->ClearSampleIntervals();
                long long renumbered = 0;
                for (std::size_t s = 0; s < segments.size(); ++s) {
                    // Shifting a 64-bit mask by 64 or more is undefined, hence the column test
                    // first. Columns from 64 on count as present, which fits the refusal above of
                    // masks with more than 64 columns.
                    if (p < 64 && !(masks[s] >> p & 1))
                        continue;
                    CSampleInterval segment = segments[s];
                    if (p != 0)
                        segment.SetFirstSampleIndex(static_cast<unsigned>(renumbered));
                    probe->AddSampleInterval(segment);
                    // The length of a segment is the distance to the next one's first index. The
                    // last segment has no successor, so it adds 0.
                    const long long next = s + 1 < segments.size() ? segments[s + 1].GetFirstSampleIndex()
                                                                   : segments[s].GetFirstSampleIndex();
                    renumbered += next - static_cast<long long>(segments[s].GetFirstSampleIndex());
                }
            }
        }
    }
    auto inMask = [&](std::uint64_t mask, int column) { return column >= 64 || (mask >> column & 1); };

    // The probe and measurement type of each column, looked up once.
    std::vector<CProbeResult*> probesByColumn(static_cast<std::size_t>(probeColumns), nullptr);
    std::vector<int> typeByColumn(static_cast<std::size_t>(probeColumns), 0);
    for (int column = 0; column < probeColumns; ++column) {
        probesByColumn[static_cast<std::size_t>(column)] = run->GetProbeResult(column);
        if (const CProbeResult* probe = probesByColumn[static_cast<std::size_t>(column)])
            typeByColumn[static_cast<std::size_t>(column)] = probe->GetMeasurementType();
    }
    // Values wait in small blocks and go into the readings a block at a time.
    constexpr std::size_t kPendingValues = 4096;
    std::vector<std::vector<double>> pending(static_cast<std::size_t>(probeColumns));
    // Moves a column's waiting values into its readings. It has to run before anything looks at
    // the stored count or sets a stored value, and once more after the last line, or the tail of
    // the column would be missing.
    auto flush = [&](int column) {
        std::vector<double>& waiting = pending[static_cast<std::size_t>(column)];
        if (CMeasurements* stored = columnValues[static_cast<std::size_t>(column)]; stored && !waiting.empty())
            stored->AddValues(waiting.data(), static_cast<int>(waiting.size()));
        waiting.clear();
    };
    // lineTime carries over from line to line, which the import without a time column relies on.
    // previousParsed holds the time before the hour correction, so that the next comparison is
    // made between like values.
    long long firstLineTime = 0, lineTime = 0, previousParsed = 0, hourWrap = 0;
    bool firstLine = true, dataSeen = false, gapMarkerSeen = false;
    std::uint64_t currentMask = masks.empty() ? ~std::uint64_t(0) : masks[0];
    std::size_t maskIndex = 0, nextSegment = 1;
    long long dataLines = 0;
    const CString gapMarker(LoadStringText(kTextGapMarker).c_str());

    bool namesPassed = false;
    while (line.Read()) {
        if (AllFieldsEmpty(line))
            continue;
        // The row of column names before the first data row.
        if (!namesPassed) {
            // Set by the first non-empty line whatever it holds, so a row of names is looked for
            // only there.
            namesPassed = true;
            if (IsColumnNamesLine(line))
                continue;
        }
        if (timeColumn) {
            const CString field = line.GetField(0);
            // A line without a time cannot be placed and is passed over, values included.
            if (field.IsEmpty())
                continue;
            CMilliseconds parsed;
            // Stamps are resolved with the help of the run, whose start date and time were set
            // above.
            if (timeOfDay) {
                if (!ParseTimeOfDayStamp(*run, field, parsed, datePattern))
                    return fail(kMsgBadTime);
                lineTime = parsed.GetMilliseconds();
            } else {
                if (!ParseTimeLength(field, parsed, header.timePattern, header.timeKind))
                    return fail(kMsgBadTime);
                const long long value = parsed.GetMilliseconds() - startOffset;
                // Times of this kind begin again after an hour. Example: 59:58 followed by 00:03
                // goes from 3598000 to 3000, so an hour is added and the line lands at 3603000.
                // Later lines keep the added hour.
                if (dataSeen && header.timeKind == 2 && value < previousParsed)
                    hourWrap += 3600000;
                previousParsed = value;
                lineTime = value + hourWrap;
            }
        } else {
            // The first line therefore stands at one interval rather than at 0. This does no harm
            // to the lags and segment starts, which are differences between line times.
            lineTime += header.interval.GetMilliseconds();
        }
        if (firstLine) {
            firstLineTime = lineTime;
            firstLine = false;
        }
        const int offset = offsetColumn ? std::atoi(line.GetField(0).GetString()) : 0;
        const int fieldCount = line.GetFieldCount();
        bool appended = false;
        int column = 0;
        // Taken before the fields are read, so a gap marker found in this line changes the
        // handling from the next line on, not for the remaining columns of this one.
        const bool gapMarkerWasSeen = gapMarkerSeen;
        for (int l = 0; l < fieldCount - leadingRead; ++l, ++column) {
            if (m_bRealTimeRecording) {
                // Fields are written only for the columns in the mask, so the column runs ahead of
                // the field. With mask 5 (binary 101), field 0 goes to column 0 and field 1 to
                // column 2.
                while (column < probeColumns && !inMask(currentMask, column))
                    ++column;
                if (column >= probeColumns)
                    break;
            }
            const std::string_view text = line.GetFieldView(leadingRead + l);
            if (column >= probeColumns)
                continue;
            // A real-time recording holds one sample a line: a reading the
            // logger could not give (a missed packet, written as an empty
            // field or a special value's text) stays a sample without a
            // value, so that the later samples keep their times.
            const bool keepsEmptySample = m_bRealTimeRecording != 0;
            if (text.empty() && !keepsEmptySample)
                continue;
            CProbeResult* probe = probesByColumn[static_cast<std::size_t>(column)];
            if (!probe)
                continue;
            double value = 0.0;
            bool mayAppend = true;
            switch (typeByColumn[static_cast<std::size_t>(column)]) {
            case 3:
                // Of the units that share this type, only %RH has its values stored; the others
                // leave the readings untouched.
                if (probeUnits[static_cast<std::size_t>(column)].str() != "%RH") {
                    value = kNoValue;
                    mayAppend = false;
                } else {
                    // Readings are limited to 0 to 100, so 103.2 becomes 100. Markers lie at or
                    // above kUnsetNoReading and skip the limit, which would otherwise turn a
                    // missing reading into 100 %.
                    value = ParseValueText(text, header.decimalSeparator, 1);
                    if (value < kUnsetNoReading)
                        value = std::min(100.0, std::max(0.0, value));
                }
                break;
            case 5:
            case 6: {
                value = ParseValueText(text, header.decimalSeparator, 1);
                if (value < kUnsetNoReading) {
                    // The number goes back through text because the formatter's voltage and
                    // current parsers take text. If the parser refuses it, the value stays as it
                    // was read.
                    const std::string formatted = units.FormatDouble(value, kNumPrecision, 6);
                    double read = value;
                    if (typeByColumn[static_cast<std::size_t>(column)] == 5 ? units.ParseVoltageText(formatted, read)
                                                         : units.ParseCurrentText(formatted, read))
                        value = read;
                }
                break;
            }
            default:
                value = ParseValueText(text, header.decimalSeparator, celsiusByColumn[static_cast<std::size_t>(column)]);
                break;
            }
            // A text without a number is no reading, like an empty field.
            if (text.empty())
                value = kUnsetNoReading;
            if (value == kUnsetNoReading && !keepsEmptySample)
                continue;
            // This point is reached without a reading only in a real-time recording; the sample is
            // kept as a marker and does not count as data, so a file of nothing but gaps is still
            // refused.
            if (value == kUnsetNoReading)
                value = kNoValue;
            else
                dataSeen = true;
            if (offsetColumn && !gapMarkerSeen && text == gapMarker.view())
                gapMarkerSeen = true;
            if (!mayAppend)
                continue;
            CMeasurements* stored = columnValues[static_cast<std::size_t>(column)];
            if (!stored)
                continue;
            std::vector<double>& waiting = pending[static_cast<std::size_t>(column)];
            // Once the marker has been seen, a negative offset rewrites an earlier value instead
            // of adding one. With 10 values stored, offset -1 sets index 8 and -9 sets index 0;
            // -10 would give -1 and is ignored. The flush makes the count include the waiting
            // values.
            if (gapMarkerWasSeen && offset < 0) {
                flush(column);
                const int index = stored->GetCount() + offset - 1;
                if (index >= 0)
                    stored->SetValue(index, value);
                continue;
            }
            // Before the marker, lines with a negative offset store nothing.
            if (offset < 0)
                continue;
            waiting.push_back(value);
            if (waiting.size() >= kPendingValues)
                flush(column);
            appended = true;
            // The segments of a real-time recording were set from the header, so its sample times
            // are not tracked.
            if (m_bRealTimeRecording)
                continue;
            SPROBEINFO& p = info[static_cast<std::size_t>(column)];
            const long long t = lineTime;
            // Example: the first line is at 0 and this column's first value at 5 s, so the offset
            // by time is -5000 ms. Otherwise the same lag becomes a distance, and the distance for
            // the oven start is taken off it.
            if (firstPending[static_cast<std::size_t>(column)]) {
                // The probe's lag behind the first line: its alignment offset,
                // or its place in the probe map ahead of the oven start.
                if (byTime)
                    probe->SetAlignmentOffset(CMilliseconds(firstLineTime - t));
                else if (CProbeMapEntry* entry = product != nullptr ? product->GetProbeMapEntry(column) : nullptr)
                    entry->SetX(CMillimeters(run->DurationToDistance(CMilliseconds(firstLineTime - t)) -
                                                 run->DurationToDistance(CMilliseconds(ovenStartOffset)),
                                             kLengthMillimeters));
                firstPending[static_cast<std::size_t>(column)] = 0;
                p.firstSampleTime = t;
                p.samplesCounted = 0;
            }
            const long long delta = t - p.previousSampleTime;
            if (p.samplesCounted == 0) {
                p.segmentStart = t - p.firstSampleTime;
                p.segmentFirstIndex = 0;
            } else if (delta == 0) {
                // Two samples of one column at the same time would make an interval of 0, so the
                // whole import is refused.
                return fail(kMsgBadTime);
            }
            // The first sample has no predecessor and the second sets the interval, so neither can
            // close a segment; comparison starts with the third.
            if (p.samplesCounted <= 1)
                p.currentInterval = t - p.previousSampleTime;
            // Example: samples at 0, 1, 2, 4 and 6 s. The one at 4 s closes a segment of 1000 ms
            // from index 0, and the next opens at 2000 ms with index 2, the last sample before the
            // change. The closing loop later adds it with 2000 ms.
            if (p.currentInterval != delta) {
                probe->AddSampleInterval(CSampleInterval(CMilliseconds(p.currentInterval),
                                                         static_cast<unsigned>(p.segmentFirstIndex),
                                                         CMilliseconds(p.segmentStart)));
                p.segmentStart = p.previousSampleTime - p.firstSampleTime;
                p.segmentFirstIndex = p.samplesCounted - 1;
            }
            p.currentInterval = delta;
            p.previousSampleTime = t;
            ++p.samplesCounted;
        }
        if (m_bRealTimeRecording && appended) {
            ++dataLines;
            // A segment starting at index 100 takes effect once 100 lines (0 to 99) have been
            // counted, so its mask applies to the line that follows. Lines that stored nothing are
            // not counted.
            if (nextSegment < segments.size() && segments[nextSegment].GetFirstSampleIndex() == dataLines) {
                ++maskIndex;
                if (maskIndex < masks.size())
                    currentMask = masks[maskIndex];
                ++nextSegment;
            }
        }
    }
    if (!dataSeen)
        return fail(kMsgNoData);
    // The values went into the readings directly, past the probe, so its cache is dropped once the
    // last block is in.
    for (int column = 0; column < probeColumns; ++column) {
        flush(column);
        if (CProbeResult* probe = run->GetProbeResult(column))
            probe->InvalidateCache();
    }
    if (!m_bRealTimeRecording) {
        // Writes the segment still open for each column that received a sample; without it the
        // readings after the last change of interval would have no times.
        for (int column = 0; column < probeColumns; ++column) {
            const SPROBEINFO& p = info[static_cast<std::size_t>(column)];
            CProbeResult* probe = run->GetProbeResult(column);
            if (probe && !firstPending[static_cast<std::size_t>(column)])
                probe->AddSampleInterval(CSampleInterval(CMilliseconds(p.currentInterval),
                                                         static_cast<unsigned>(p.segmentFirstIndex),
                                                         CMilliseconds(p.segmentStart)));
        }
    }

    // Correction files named by the header.
    CString correctionPath;
    // A missing file is passed over without a message. A correction that loads is handed to the
    // run; one that fails to load is deleted here and the run's correction is set to null.
    if (FindKeyValue(kCsvKeyLoggerCorrection, correctionPath) && FileExists(correctionPath.str())) {
        auto* correction = new CMeasurementCorrection;
        if (LoadMeasurementCorrectionFile(correction, correctionPath, 0)) {
            run->SetLoggerMeasurementCorrection(correction, false);
        } else {
            run->SetLoggerMeasurementCorrection(nullptr, false);
            delete correction;
        }
    }
    if (FindKeyValue(kCsvKeyThermocoupleCorrection, correctionPath) && FileExists(correctionPath.str())) {
        auto* correction = new CMeasurementCorrection;
        if (LoadMeasurementCorrection(correction, correctionPath, 0)) {
            run->SetMeasurementCorrection(correction, false);
        } else {
            run->SetMeasurementCorrection(nullptr, false);
            delete correction;
        }
    }
    // Runs after all values and both corrections are in place, and before empty probes are
    // dropped.
    run->ApplyMeasurementCorrections(units.GetTemperatureUnit() == 0 ? 1 : 0);
    m_file.Close();
    // From here on the per-column tables above must not be used, since a dropped probe shifts the
    // columns behind it.
    run->RemoveEmptyProbes();

    if (product) {
        product->SetProbeAlignmentMode(1);
        // Must come before the front probe is looked up and its position read, as both use the
        // normalised positions.
        product->NormaliseXPositions();
        // The oven starts where the front probe (the one furthest along the
        // product) enters it.
        const int front = product->GetIndexOfLargestX();
        // Example by time: with no start offset and a front probe lagging 5 s (offset -5000), the
        // oven start becomes 5000 ms. By position, the front probe's distance is turned back into
        // a duration and taken off.
        if (byTime) {
            if (const CProbeResult* probe = run->GetProbeResult(front))
                ovenStartOffset -= probe->GetAlignmentOffset().GetMilliseconds();
        } else if (const CProbeMapEntry* entry = product->GetProbeMapEntry(front)) {
            // At the first line speed, as the positions were found.
            ovenStartOffset -= run->DistanceToDuration(entry->GetX().GetMillimeters()).GetMilliseconds();
        }
    }
    // The run and its recipe receive the same offset, and the recipe's distance is derived from
    // it, so the three have to be changed together.
    run->SetOvenStartOffset(CMilliseconds(ovenStartOffset));
    // The recipe starts the oven where the file says, by value.
    if (CRecipe* recipe = run->GetRecipe()) {
        COvenStart& start = recipe->GetOvenStart();
        start.SetStartMode(COvenStart::modeValue);
        start.SetStartType(COvenStart::typeTime);
        start.SetTime(CMilliseconds(ovenStartOffset));
        start.SetDistance(CMillimeters(run->DurationToDistance(CMilliseconds(ovenStartOffset)), kLengthMillimeters));
    }
    return run;
}
