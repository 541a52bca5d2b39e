#include "kalvix/reports/import/csv_import.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/afx/system_path.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr unsigned kCsvMsgCannotOpen = 2547;
constexpr unsigned kCsvMsgNoHeader = 2548;

// Header keys in the order they are tested. Plain keys match exactly,
// prefixed keys carry an index after the prefix (or, without one, anything).
struct SCsvKey
{
    const char* key;
    int kind;
    enum { kExact, kIndexed, kPrefix } match;
};

const SCsvKey kCsvKeys[] = {
    {"#interval", kCsvKeyInterval, SCsvKey::kExact},
    {"#number of channels", kCsvKeyChannelCount, SCsvKey::kExact},
    {"#vekfile start time", kCsvKeyVekfileStartTime, SCsvKey::kExact},
    {"#vekfile start date", kCsvKeyVekfileStartDate, SCsvKey::kExact},
    {"#start time", kCsvKeyStartTime, SCsvKey::kExact},
    {"#title", kCsvKeyTitle, SCsvKey::kExact},
    {"#operator", kCsvKeyOperator, SCsvKey::kExact},
    {"#process", kCsvKeyProcess, SCsvKey::kExact},
    {"#product", kCsvKeyProduct, SCsvKey::kExact},
    {"#site", kCsvKeySite, SCsvKey::kExact},
    {"#logger", kCsvKeyLogger, SCsvKey::kExact},
    {nullptr, kCsvKeyProbeLabel, SCsvKey::kIndexed},   // '#' and a probe number
    {"#note #", kCsvKeyNote, SCsvKey::kIndexed},
    {"#temperature unit", kCsvKeyTemperatureUnit, SCsvKey::kExact},
    {"#list separator", kCsvKeyListSeparator, SCsvKey::kExact},
    {"#decimal separator", kCsvKeyDecimalSeparator, SCsvKey::kExact},
    {"#time format", kCsvKeyTimeFormat, SCsvKey::kExact},
    {"#time length format", kCsvKeyTimeLengthFormat, SCsvKey::kExact},
    {"#date format", kCsvKeyDateFormat, SCsvKey::kExact},
    {"#time column", kCsvKeyTimeColumn, SCsvKey::kExact},
    {"#distance column", kCsvKeyDistanceColumn, SCsvKey::kExact},
    {"#probe number #", kCsvKeyProbeNumber, SCsvKey::kIndexed},
    {"#number of enabled probes", kCsvKeyEnabledProbeCount, SCsvKey::kExact},
    {"#use time of day", kCsvKeyUseTimeOfDay, SCsvKey::kExact},
    {"#zone setting column", kCsvKeyZoneSettingColumn, SCsvKey::kExact},
    {"#device type", kCsvKeyDeviceType, SCsvKey::kExact},
    {"#offset column", kCsvKeyOffsetColumn, SCsvKey::kExact},
    {"#probe unit #", kCsvKeyProbeUnit, SCsvKey::kIndexed},
    {"#RTSampleInterval#", kCsvKeyRTSampleInterval, SCsvKey::kIndexed},
    {"#RTSampleIntervalStartTime#", kCsvKeyRTSampleIntervalStartTime, SCsvKey::kIndexed},
    {"#RTSampleIntervalDatapointIndex#", kCsvKeyRTSampleIntervalDatapointIndex, SCsvKey::kIndexed},
    {"#LoggerCorrection", kCsvKeyLoggerCorrection, SCsvKey::kPrefix},
    {"#ThermocoupleCorrection", kCsvKeyThermocoupleCorrection, SCsvKey::kPrefix},
    {"#MultipleLoggerNumber", kCsvKeyMultipleLoggerNumber, SCsvKey::kPrefix},
    {"#RTSampleIntervalProbeMask#", kCsvKeyRTSampleIntervalProbeMask, SCsvKey::kIndexed},
};

bool CsvStartsWith(const CString& text, const char* prefix)
{
    return text.str().rfind(prefix, 0) == 0;
}

// The leading integer of a text (atoi rules).
int CsvLeadingInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

// The kind and index of a key; the unrecognised kind when none matches.
int CsvMatchKey(const CString& key, int* index)
{
    *index = -1;
    for (const SCsvKey& entry : kCsvKeys) {
        if (entry.key == nullptr) {
            // A probe label: '#' and a number above 0.
            if (key.GetLength() > 1 && key[0] == '#' && CsvLeadingInt(key.str().substr(1)) > 0) {
                *index = CsvLeadingInt(key.str().substr(1));
                return entry.kind;
            }
            continue;
        }
        switch (entry.match) {
        case SCsvKey::kExact:
            if (key.str() == entry.key)
                return entry.kind;
            break;
        case SCsvKey::kIndexed:
            if (CsvStartsWith(key, entry.key)) {
                *index = CsvLeadingInt(key.str().substr(std::string(entry.key).size()));
                return entry.kind;
            }
            break;
        case SCsvKey::kPrefix:
            if (CsvStartsWith(key, entry.key))
                return entry.kind;
            break;
        }
    }
    return kCsvKeyUnrecognised;
}

CString CsvTrimmed(const std::string& text)
{
    CString result(text);
    result.Trim();
    return result;
}

bool CsvIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Markers of values that hold no measurement: the file's token, the text
// shown for it, and the value.
struct SCsvMarker
{
    const char* token;
    unsigned textId;
    double value;
};

const SCsvMarker kCsvMarkers[] = {
    {"*OC", 33101, kUnsetGap},          {"*LO", 33102, kUnsetBelowRange},
    {"*U1", 33103, kUnsetNoValueAtTime}, {"*BZ", 33104, kUnsetEventMark},
    {"*NA", 33105, kUnsetNotConnected},  {"*TI", 33106, kUnsetBrokenConnection},
    {"*HI", 33107, kUnsetAboveRange},    {nullptr, 33108, kUnsetBadProbe},
};
constexpr double kCsvOtherMarker = kUnsetNoValueAtTime;

// strtod in the C locale whatever the process's locale is.
double CsvNumber(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    double value = 0.0;
    stream >> value;
    return stream.fail() ? 0.0 : value;
}

}  // namespace

// ---------------------------------------------------------------------------
// The file

bool CCSVTextFile::Open(const CString& path)
{
    Close();
    std::ifstream in(kalvix::afx::ToFsPath(path.str()), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        return false;
    m_text = content.str();
    m_position = 0;
    m_open = true;
    return true;
}

void CCSVTextFile::Close()
{
    m_text.clear();
    m_position = 0;
    m_open = false;
}

bool CCSVTextFile::ReadLine(std::string& line)
{
    line.clear();
    if (!m_open || m_position >= m_text.size())
        return false;
    const std::size_t end = m_text.find('\n', m_position);
    const std::size_t stop = end == std::string::npos ? m_text.size() : end;
    line.assign(m_text, m_position, stop - m_position);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    m_position = end == std::string::npos ? m_text.size() : end + 1;
    return true;
}

// ---------------------------------------------------------------------------
// Lines

bool CCSVLine::Read()
{
    m_text.Empty();
    std::string line;
    while (m_file && m_file->ReadLine(line)) {
        m_text = CsvTrimmed(line);
        if (!m_text.IsEmpty())
            return true;
    }
    return false;
}

bool CCSVLine::SplitKeyValue(CString& key, CString& value) const
{
    if (!IsKeyLine())
        return false;
    const int equals = m_text.Find('=');
    if (equals <= 0)
        return false;
    key = m_text.Left(equals);
    key.TrimRight();
    value = m_text.Mid(equals + 1);
    return true;
}

int CCSVLine::GetKeyKind() const
{
    CString key, value;
    if (!SplitKeyValue(key, value))
        return kCsvKeyUnrecognised;
    int index = -1;
    return CsvMatchKey(key, &index);
}

int CCSVLine::GetKeyIndex() const
{
    CString key, value;
    if (!SplitKeyValue(key, value))
        return -1;
    int index = -1;
    CsvMatchKey(key, &index);
    return index;
}

CString CCSVLine::GetValue() const
{
    const int equals = m_text.Find('=');
    return equals < 0 ? CString() : m_text.Mid(equals + 1);
}

void CCSVLine::TrimTrailingSeparators(char separator)
{
    if (m_text.IsEmpty())
        return;
    m_text.Trim();
    if (m_text.IsEmpty() || m_text[m_text.GetLength() - 1] != separator)
        return;
    int last = m_text.GetLength() - 1;
    while (last > 0 && m_text[last] == separator)
        --last;
    m_text = m_text.Left(last + 1);
}

bool CCSVDataLine::Read()
{
    m_fields.clear();
    if (!CCSVLine::Read())
        return false;
    const std::string& line = m_text.str();
    const std::size_t n = line.size();
    // In single-separator mode a decimal separator stays one only between
    // two digits and before a single decimal digit; every other one
    // separates fields.
    auto separates = [&](std::size_t i) {
        const char c = line[i];
        if (m_bSingleSeparator && c == m_decimalSeparator) {
            const bool decimal = i > 0 && i + 1 < n && CsvIsDigit(line[i - 1]) && CsvIsDigit(line[i + 1]) &&
                                 !(i + 2 < n && CsvIsDigit(line[i + 2]));
            return !decimal;
        }
        return c == m_listSeparator;
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (separates(i)) {
            m_fields.push_back(CsvTrimmed(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    // A separator at the end only closes the last field.
    if (start < n)
        m_fields.push_back(CsvTrimmed(line.substr(start)));
    return true;
}

bool CCSVDataLine::DetectMissingListSeparator()
{
    if (m_text.Find(m_listSeparator) < 0)
        m_bSingleSeparator = 1;
    return m_bSingleSeparator != 0;
}

CString CCSVDataLine::GetField(int index) const
{
    if (index < 0 || index >= GetFieldCount())
        return CString();
    return m_fields[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------
// The import

CCSVImport::CCSVImport() = default;

CCSVImport::CCSVImport(const CString& path) : m_path(path) {}

CCSVImport::~CCSVImport() = default;

void CCSVImport::SetErrorText(unsigned id)
{
    m_errorText = CString(LoadStringText(id));
}

void CCSVImport::ClearHeader()
{
    m_headerLines.clear();
}

bool CCSVImport::ReadHeaderLines()
{
    ClearHeader();
    if (!m_file.Open(m_path)) {
        SetErrorText(kCsvMsgCannotOpen);
        return false;
    }
    m_errorText.Empty();
    for (;;) {
        const std::size_t before = m_file.GetPosition();
        auto line = std::make_unique<CCSVLine>(&m_file);
        if (!line->Read())
            break;
        if (!line->IsKeyLine()) {
            m_file.Seek(before);
            break;
        }
        m_headerLines.push_back(std::move(line));
    }
    return true;
}

bool CCSVImport::ReadHeader()
{
    if (!ReadHeaderLines())
        return false;
    if (m_headerLines.empty()) {
        SetErrorText(kCsvMsgNoHeader);
        m_file.Close();
        return false;
    }
    return true;
}

bool CCSVImport::FindKeyValue(int kind, CString& value, int index) const
{
    for (auto line = m_headerLines.rbegin(); line != m_headerLines.rend(); ++line) {
        if ((*line)->GetKeyKind() == kind && (*line)->GetKeyIndex() == index) {
            value = (*line)->GetValue();
            value.Trim();
            return true;
        }
    }
    return false;
}

bool CCSVImport::ParseTime(const CString& text, CMilliseconds& time, const CString& formatText, int format) const
{
    (void)formatText;   // the format number says all the reader needs
    if (!m_formatter)
        return false;
    std::int64_t milliseconds = 0;
    if (!m_formatter->ParseTimeText(text.view(), milliseconds, true, 0, true, format))
        return false;
    time = CMilliseconds(milliseconds);
    return true;
}

double CCSVImport::ParseValue(const CString& text, char decimalSeparator, int celsius) const
{
    if (!text.IsEmpty() && text[0] == '*') {
        for (const SCsvMarker& marker : kCsvMarkers) {
            if ((marker.token && text.str() == marker.token) || text.str() == LoadStringText(marker.textId))
                return marker.value;
        }
        return kCsvOtherMarker;
    }
    std::string number = text.str();
    if (decimalSeparator != '.')
        for (char& c : number)
            if (c == decimalSeparator)
                c = '.';
    const double value = CsvNumber(number);
    return celsius ? value : (value - 32.0) * 5.0 / 9.0;
}

bool CCSVImport::IsPlainValue(double value)
{
    for (const SCsvMarker& marker : kCsvMarkers)
        if (value == marker.value)
            return false;
    return true;
}
