// The five-line import: one, three or five value columns of a '#'-header
// text file as the five lines of a tolerance band.
#include "kalvix/reports/import/csv_import.h"

#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

#include <vector>

namespace csv_import_tolerance {

// Turns a table of one, three or five value columns into a run with five probes, one for each line
// of a tolerance band. The header sets separators, scale and interval, the first data line fixes
// the column count, and each line then appends its values while its time step extends or opens a
// sample interval. All five probes get the same intervals at the end.
constexpr unsigned kMsgMarker = 1368;
constexpr unsigned kMsgColumnCount = 1370;
constexpr unsigned kMsgNoData = 2559;
constexpr unsigned kMsgNoSegment = 2560;

}  // namespace csv_import_tolerance

// On success, layout tells the column count: 0 for one, 1 for three, 2 for five. On failure it is
// left unchanged, whereas celsius is set as soon as the header has been evaluated.
std::unique_ptr<CVekfile> CCSVImport::ImportToleranceLines(int& layout, int& celsius)
{
    using namespace csv_import_tolerance;
    if (!m_formatter)
        return nullptr;
    if (!ReadHeader())
        return nullptr;
    SCSVHeader header;
    if (!EvaluateHeader(kFiveLineHeader, header))
        return nullptr;
    celsius = header.celsius;
    auto fail = [&](unsigned id) -> std::unique_ptr<CVekfile> {
        SetErrorText(id);
        m_file.Close();
        return nullptr;
    };
    const bool hasTimeColumn = header.timeColumn != 0;
    CCSVDataLine line(&m_file);
    line.SetDecimalSeparator(header.decimalSeparator);
    line.SetListSeparator(header.listSeparator);

    auto run = std::make_unique<CVekfile>(0);
    run->SetKeepFilenameOnLoad(1);
    run->SetSourceType(2);
    run->RecordImportEntry();

    const std::size_t dataStart = m_file.GetPosition();
    int columns = 0;
    if (line.Read()) {
        if (line.DetectMissingListSeparator()) {
            m_file.Seek(dataStart);
            line.Read();
        }
        columns = line.GetFieldCount() - (hasTimeColumn ? 1 : 0);
    }
    // The counted line is also the first data line, so it has to be read again.
    m_file.Seek(dataStart);
    if (!IsToleranceColumnCount(columns)) {
        m_file.Close();
        m_errorText = CString(LoadStringText(kMsgColumnCount).c_str());
        return nullptr;
    }

    // Five probes are made whatever the column count, because the storing code below addresses
    // them by the fixed indexes 0 to 4.
    for (int k = 1; k <= 5; ++k) {
        int number = k;
        FindKeyInt(kCsvKeyProbeNumber, number, k);
        auto* probe = new CProbeResult(number);
        probe->SetEnabled(1);
        probe->SetMeasurementType(0);
        probe->SetProbeVariant(1);
        CString label;
        if (FindKeyValue(kCsvKeyProbeLabel, label, number))
            probe->SetLabel(label);
        run->AddProbeResult(probe);
    }

    std::vector<CSampleInterval> segments;
    long long current = 0, lineInterval = header.interval.GetMilliseconds(), previous = 0, hourWrap = 0;
    bool useTimeColumn = true, dataSeen = false;
    int lineIndex = -1;
    const int firstColumn = hasTimeColumn ? 1 : 0;
    while (line.Read()) {
        if (useTimeColumn && hasTimeColumn) {
            const CString field = line.GetField(0);
            if (field.IsEmpty()) {
                // The first empty time field switches the time column off for good; the following
                // lines go on at the last interval.
                useTimeColumn = false;
            } else {
                CMilliseconds parsed;
                // An unreadable time, or one that runs backwards, ends the table here; the lines
                // read so far are kept.
                if (!ParseTimeLength(field, parsed, header.timePattern, header.timeKind))
                    break;
                if (dataSeen && header.timeKind == 2 && parsed.GetMilliseconds() < previous)
                    hourWrap += 3600000;
                previous = parsed.GetMilliseconds();
                lineInterval = parsed.GetMilliseconds() + hourWrap - current;
                if (lineInterval < 0)
                    break;
            }
        } else if (useTimeColumn) {
            lineInterval = header.interval.GetMilliseconds();
        }
        const long long lastInterval = segments.empty() ? 0 : segments.back().GetInterval().GetMilliseconds();
        // Example: lines at 0, 1, 2 and 4 s. The first has interval 0 and opens nothing, the
        // second opens 1000 ms at index 0, and the fourth opens 2000 ms at index 2 and time 2000,
        // the line before the change.
        if (lineInterval != lastInterval)
            segments.emplace_back(CMilliseconds(lineInterval), static_cast<unsigned>(lineIndex < 0 ? 0 : lineIndex),
                                  CMilliseconds(current));
        current += lineInterval;

        // Appends one field to the given probes. An empty field is accepted but adds nothing; a
        // tested value that is not plain returns false, which refuses the import.
        auto put = [&](int field, std::initializer_list<int> probes, bool markerTested) -> bool {
            const CString text = line.GetField(field);
            if (text.IsEmpty())
                return true;
            dataSeen = true;
            const double value = ParseValue(text, header.decimalSeparator, header.celsius);
            if (markerTested && !IsPlainValue(value))
                return false;
            for (int p : probes)
                run->GetProbeResult(p)->AppendValue(value);
            return true;
        };
        bool ok = true;
        if (columns == 1) {
            ok = put(firstColumn, {0, 1, 2, 3, 4}, true);
        } else if (columns == 3) {
            // The middle column also fills the lines between: 180, 200, 220 become 180, 200, 200,
            // 200, 220. Its second use needs no test, since the chain stops earlier if the first
            // one fails.
            ok = put(firstColumn, {0}, true) && put(firstColumn + 1, {2}, true) && put(firstColumn + 2, {4}, true) &&
                 put(firstColumn + 1, {1, 3}, false);
        } else {
            for (int c = 0; c < 5 && ok; ++c)
                ok = put(firstColumn + c, {c}, true);
        }
        if (!ok)
            return fail(kMsgMarker);
        ++lineIndex;
    }
    if (!dataSeen)
        return fail(kMsgNoData);
    // Happens when no line had an interval other than 0, for instance with a single line at time
    // 0.
    if (segments.empty())
        return fail(kMsgNoSegment);
    for (int p = 0; p < 5; ++p)
        for (const CSampleInterval& segment : segments)
            run->GetProbeResult(p)->AddSampleInterval(segment);
    m_file.Close();
    layout = columns == 1 ? 0 : columns == 3 ? 1 : 2;
    return run;
}
