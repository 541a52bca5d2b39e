#include "kalvix/reports/import/csv_import.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/datetime.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/afx/plain_ascii.h"
#include "platform/afx/system_path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <fstream>
#include <sstream>

namespace {

constexpr unsigned kCsvMsgCannotOpen = 2547;
constexpr unsigned kCsvMsgNoHeader = 2548;
constexpr unsigned kCsvMsgNoInterval = 2550;
constexpr unsigned kCsvTextMinus = 33136;
constexpr unsigned kCsvTextTimePattern = 33129;

CCSVImport::ProcessFileAssigner& CsvProcessFileAssigner()
{
    static CCSVImport::ProcessFileAssigner assigner;
    return assigner;
}

CCSVImport::AlignmentRule& CsvAlignByTimeRule()
{
    static CCSVImport::AlignmentRule rule;
    return rule;
}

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

// White space as the trimming of lines and fields takes it.
bool CsvIsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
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

// The number at the start of a text in the C locale whatever the process's
// locale is: leading blanks skipped, the conversion stops at the first
// character that cannot continue it. False when there is no number.
// Written into its callers: the import reads every reading through it.
[[gnu::always_inline]] inline bool CsvNumber(std::string_view text, double& value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    // The usual reading, a plain decimal of up to 15 digits that fills the
    // text ("-12.5"), is its digits as a whole number divided by a power of
    // ten: both are exact doubles and the one division rounds correctly, so
    // the result is the one from_chars gives. A longer text (a reading
    // written with every digit that gives it back) goes to from_chars at
    // once: scanning it first would only be done twice.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr std::size_t kLongestPlainText = 16;
    if (text.size() - i <= kLongestPlainText) {
        std::size_t at = i;
        const bool negative = at < text.size() && text[at] == '-';
        if (negative)
            ++at;
        std::uint64_t digits = 0;
        int count = 0, fraction = -1;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            if (c >= '0' && c <= '9') {
                if (++count > 15)
                    break;
                digits = digits * 10 + static_cast<unsigned>(c - '0');
                if (fraction >= 0)
                    ++fraction;
            } else if (c == '.' && fraction < 0) {
                fraction = 0;
            } else {
                break;
            }
        }
        if (at == text.size() && count > 0 && count <= 15) {
            const double whole = static_cast<double>(digits);
            const double read = fraction > 0 ? whole / kPowersOfTen[fraction] : whole;
            value = negative ? -read : read;
            return true;
        }
    }
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    return result.ec == std::errc();
}

// A time-length pattern as a picture of the duration parser: 's' after the
// decimal separator of the seconds counts fractions ('t'). Empty when the
// text is no picture (a unit name such as "min").
std::string CsvPictureOf(const std::string& pattern)
{
    std::string picture = pattern;
    bool decimal = false;
    char previous = 0;
    for (char& c : picture) {
        if (c >= 'a' && c <= 'z') {
            if (c != 'h' && c != 'm' && c != 's' && c != 't')
                return {};
            if (decimal && c == 's')
                c = 't';
            previous = c;
        } else if (c >= 'A' && c <= 'Z') {
            return {};
        } else if ((c == '.' || c == ',') && previous == 's') {
            decimal = true;
        }
    }
    return picture;
}

// The kind a picture reads in: a second field of minutes or hours after a
// decimal separator is a fraction of the first.
int CsvKindOfPicture(const std::string& picture, int fallback)
{
    const bool h = picture.find('h') != std::string::npos;
    const bool m = picture.find('m') != std::string::npos;
    const bool sec = picture.find('s') != std::string::npos;
    const auto decimalAfter = [&](char letter) {
        const std::size_t first = picture.find(letter);
        const std::size_t sep = picture.find_first_of(".,", first);
        return first != std::string::npos && sep != std::string::npos && picture.find(letter, sep) != std::string::npos;
    };
    if (h && m && sec)
        return 3;
    if (h && m)
        return 6;
    if (h)
        return decimalAfter('h') ? 5 : fallback;
    if (m && sec)
        return 2;
    if (m)
        return decimalAfter('m') ? 4 : fallback;
    if (sec)
        return 1;
    if (picture.find('t') != std::string::npos)
        return 0;
    return fallback;
}

}  // namespace

// ---------------------------------------------------------------------------
// The file

void CCSVTextFile::OpenText(const std::string& text)
{
    Close();
    m_text.reset(new char[text.size() + 1]);
    std::memcpy(m_text.get(), text.data(), text.size());
    m_size = text.size();
    m_position = 0;
    m_open = true;
}

bool CCSVTextFile::Open(const CString& path)
{
    Close();
    FILE* file = kalvix::afx::OpenStream(path.GetString(), "rb");
    if (!file)
        return false;
    // Read whole: the size first, then one read into a buffer the read
    // fills (not zeroed before).
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    std::unique_ptr<char[]> text;
    if (ok) {
        text.reset(new char[static_cast<std::size_t>(size) + 1]);
        ok = std::fread(text.get(), 1, static_cast<std::size_t>(size), file) == static_cast<std::size_t>(size);
    }
    std::fclose(file);
    if (!ok)
        return false;
    std::size_t length = static_cast<std::size_t>(size);
    // The program writes its exports in UTF-8 (a byte-order mark may come
    // from an editor that saved one); files written before, and other
    // programs' files that are not UTF-8, are Windows-1252 as they stand.
    std::string_view bytes(text.get(), length);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const bool wide = !kalvix::afx::IsPlainAscii(bytes);
    if (bytes.size() != length || (wide && kalvix::afx::IsValidUtf8(bytes))) {
        const std::string converted = wide ? kalvix::afx::Utf8ToCp1252(bytes).str() : std::string(bytes);
        std::unique_ptr<char[]> narrow(new char[converted.size() + 1]);
        std::memcpy(narrow.get(), converted.data(), converted.size());
        text = std::move(narrow);
        length = converted.size();
    }
    m_text = std::move(text);
    m_size = length;
    m_position = 0;
    m_open = true;
    return true;
}

void CCSVTextFile::Close()
{
    m_text.reset();
    m_size = 0;
    m_position = 0;
    m_open = false;
}

bool CCSVTextFile::ReadLineView(std::string_view& line)
{
    line = {};
    if (!m_open || m_position >= m_size)
        return false;
    const std::string_view text = Text();
    const std::size_t end = text.find('\n', m_position);
    const std::size_t stop = end == std::string_view::npos ? m_size : end;
    line = text.substr(m_position, stop - m_position);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    m_position = end == std::string_view::npos ? m_size : end + 1;
    return true;
}

bool CCSVTextFile::ReadLine(std::string& line)
{
    std::string_view view;
    const bool read = ReadLineView(view);
    line.assign(view);
    return read;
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
    // Two forms: "#key = value", the value everything after the '=', and
    // "#key,value" (or with ';' or a tab), the value one field, quoted where
    // it holds the separator or a quote. A key holds neither '=' nor a
    // separator, so whichever comes first tells the form.
    const std::string_view text = m_text.view();
    const std::size_t equals = text.find('=');
    const std::size_t separator = text.find_first_of(",;\t");
    const std::size_t end = std::min(equals, separator);
    if (end == std::string_view::npos || end == 0)
        return false;
    key = CString(std::string(text.substr(0, end)));
    key.TrimRight();
    std::string_view rest = text.substr(end + 1);
    if (end == equals) {
        value = CString(std::string(rest));
        return true;
    }
    std::string field;
    if (!rest.empty() && rest.front() == '"') {
        for (std::size_t i = 1; i < rest.size(); ++i) {
            if (rest[i] == '"') {
                if (i + 1 < rest.size() && rest[i + 1] == '"') {
                    field.push_back('"');
                    ++i;
                    continue;
                }
                break;
            }
            field.push_back(rest[i]);
        }
    } else {
        field.assign(rest.substr(0, rest.find(text[separator])));
    }
    value = CString(field);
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
    CString key, value;
    return SplitKeyValue(key, value) ? value : CString();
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
    m_spans.clear();
    m_text.Empty();
    // The next non-empty line, trimmed (the text of a data line is its
    // fields).
    std::string_view line;
    for (;;) {
        if (!m_file || !m_file->ReadLineView(line))
            return false;
        while (!line.empty() && CsvIsBlank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && CsvIsBlank(line.back()))
            line.remove_suffix(1);
        if (!line.empty())
            break;
    }
    const std::size_t n = line.size();
    auto isDecimal = [&](std::size_t i) {
        return i > 0 && i + 1 < n && CsvIsDigit(line[i - 1]) && CsvIsDigit(line[i + 1]) &&
               !(i + 2 < n && CsvIsDigit(line[i + 2]));
    };
    // In single-separator mode a decimal separator stays one only between
    // two digits and before a single decimal digit; every other one
    // separates fields.
    if (m_bSingleSeparator) {
        m_line.assign(line);
        for (std::size_t i = 0; i < n; ++i) {
            const char c = line[i];
            if (c == m_decimalSeparator && !isDecimal(i))
                m_line[i] = '\x01';
            else if (c == m_listSeparator && m_listSeparator != m_decimalSeparator)
                m_line[i] = '\x01';
        }
        line = m_line;
    }
    m_view = line;
    const char separator = m_bSingleSeparator ? '\x01' : m_listSeparator;
    auto addField = [&](std::size_t start, std::size_t end) {
        while (start < end && CsvIsBlank(line[start]))
            ++start;
        while (end > start && CsvIsBlank(line[end - 1]))
            --end;
        m_spans.emplace_back(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start));
    };
    // The separators found 16 bytes at a time: a data line is mostly short
    // fields, each of which would otherwise be a search of its own.
    std::size_t start = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i separators = _mm_set1_epi8(separator);
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
        for (unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, separators))); found != 0;
             found &= found - 1) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(found));
            addField(start, at);
            start = at + 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (line[i] == separator) {
            addField(start, i);
            start = i + 1;
        }
    }
    // A separator at the end only closes the last field.
    if (start < n)
        addField(start, n);
    return true;
}

bool CCSVDataLine::DetectMissingListSeparator()
{
    // Only a line whose decimal separator stands between its fields too (it
    // occurs more than once) is read so; a one-column line holds one value.
    const std::string_view text = m_view;
    if (text.find(m_listSeparator) == std::string_view::npos &&
        std::count(text.begin(), text.end(), m_decimalSeparator) > 1)
        m_bSingleSeparator = 1;
    return m_bSingleSeparator != 0;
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
    if (m_fromText)
        m_file.OpenText(m_text);
    else if (!m_file.Open(m_path)) {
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

namespace {

constexpr unsigned kCsvTextTimeTitle = 33478;   // "Time (%1)": the time column's title
constexpr unsigned kCsvTextRunSuffix = 33653;   // "(run %s)": an overlay's columns
constexpr unsigned kCsvTextDistanceTitle = 33650;     // "Distance (%1)"
constexpr unsigned kCsvTextZoneSettingTitle = 1066;   // the zone settings' columns
constexpr unsigned kCsvTextNumberTitle = 1505;        // "No.": the sample numbers' column

// The fields of a line at the separator, a field in double quotes holding
// separators and doubled quotes; each trimmed of blanks.
std::vector<std::string> CsvQuotedFields(std::string_view line, char separator)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back().push_back('"');
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back().push_back(c);
            }
        } else if (c == '"' && fields.back().find_first_not_of(" \t") == std::string::npos) {
            fields.back().clear();
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    for (std::string& field : fields) {
        const std::size_t first = field.find_first_not_of(" \t");
        field = first == std::string::npos ? std::string()
                                           : field.substr(first, field.find_last_not_of(" \t") - first + 1);
    }
    if (fields.size() > 1 && fields.back().empty())
        fields.pop_back();
    return fields;
}

// The text around a message's "%1" (or "%s"): what comes before and after
// the inserted text.
std::pair<std::string, std::string> CsvAroundInsert(unsigned id)
{
    const std::string text = LoadStringText(id);
    std::size_t at = text.find("%1");
    if (at == std::string::npos)
        at = text.find("%s");
    if (at == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, at), text.substr(at + 2)};
}

bool CsvStartsWith(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

bool CsvEndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "#n" alone: the probe number n.
// The texts a column title names a temperature scale by: "°C" and "°F" as
// the program writes them, and the letters without the degree sign.
std::vector<std::string> CsvTemperatureUnitTexts()
{
    const std::string degree = LoadStringText(33115);
    std::vector<std::string> texts;
    for (const unsigned letter : {33171u, 33172u}) {
        if (!degree.empty())
            texts.push_back(degree + LoadStringText(letter));
        texts.push_back(LoadStringText(letter));
    }
    return texts;
}

bool CsvProbeNumberText(std::string_view text, int& number)
{
    if (text.size() < 2 || text[0] != '#')
        return false;
    const auto parsed = std::from_chars(text.data() + 1, text.data() + text.size(), number);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && number > 0;
}

}  // namespace

bool CCSVImport::HasRecognisedHeader() const
{
    return std::any_of(m_headerLines.begin(), m_headerLines.end(),
                       [](const std::unique_ptr<CCSVLine>& line) { return line->GetKeyKind() != kCsvKeyUnrecognised; });
}

bool CCSVImport::ReadColumnTitleLayout()
{
    if (!m_formatter)
        return false;
    const CUnitsFormatter& units = *m_formatter;
    // The line of column titles: the time column's title ("Time (pattern)")
    // first, or the sample numbers' ("No."), whose rows are the interval
    // given apart; the curves and the title the text layout writes above it
    // are passed over.
    const auto [timeBefore, timeAfter] = CsvAroundInsert(kCsvTextTimeTitle);
    const std::string numberTitle = LoadStringText(kCsvTextNumberTitle);
    const auto isSeparator = [&units](char c) {
        return c == ',' || c == ';' || c == '\t' || c == units.GetListSeparator();
    };
    std::string pattern;
    std::vector<std::string> titles;
    char separator = 0;
    std::size_t dataStart = 0;
    m_sampleNumberTable = false;
    m_file.Seek(0);
    std::string_view line;
    while (m_file.ReadLineView(line)) {
        while (!line.empty() && CsvIsBlank(line.front()))
            line.remove_prefix(1);
        if (!numberTitle.empty() && CsvStartsWith(line, numberTitle) && line.size() > numberTitle.size() &&
            isSeparator(line[numberTitle.size()])) {
            separator = line[numberTitle.size()];
            titles = CsvQuotedFields(line, separator);
            dataStart = m_file.GetPosition();
            m_sampleNumberTable = true;
            break;
        }
        if (timeBefore.empty() || !CsvStartsWith(line, timeBefore))
            continue;
        const std::size_t close = line.find(timeAfter.empty() ? std::string_view(" ") : std::string_view(timeAfter),
                                            timeBefore.size());
        if (close == std::string::npos || close + timeAfter.size() >= line.size())
            continue;
        const char next = line[close + timeAfter.size()];
        if (!isSeparator(next))
            continue;
        pattern = std::string(line.substr(timeBefore.size(), close - timeBefore.size()));
        separator = next;
        titles = CsvQuotedFields(line, separator);
        dataStart = m_file.GetPosition();
        break;
    }
    if (m_sampleNumberTable) {
        if (titles.size() < 2 || m_sampleNumberInterval <= 0)
            return false;
    } else if (pattern.empty() || titles.size() < 2) {
        return false;
    }

    // The decimal mark: the locale's unless it is the separator; a comma in
    // the readings of a file separated otherwise is the decimal mark.
    char decimal = units.GetDecimalSeparator() != separator ? units.GetDecimalSeparator() : '.';
    const int kind = GetTimeLengthKind(CString(pattern.c_str()));
    long long times[2] = {0, 0};
    int timed = 0;
    for (std::size_t position = dataStart; timed < 2 && !m_sampleNumberTable;) {
        m_file.Seek(position);
        if (!m_file.ReadLineView(line))
            break;
        position = m_file.GetPosition();
        const std::vector<std::string> fields = CsvQuotedFields(line, separator);
        if (fields.empty() || fields[0].empty())
            continue;
        if (timed == 0 && separator != ',')
            decimal = std::any_of(fields.begin() + 1, fields.end(),
                                  [](const std::string& f) { return f.find(',') != std::string::npos; })
                          ? ','
                          : (decimal == ',' ? '.' : decimal);
        CMilliseconds parsed;
        if (!ParseTimeLength(CString(fields[0].c_str()), parsed, CString(pattern.c_str()), kind))
            return false;
        times[timed++] = parsed.GetMilliseconds();
    }
    if (m_sampleNumberTable) {
        // The decimal mark as the rows show it.
        if (separator != ',') {
            m_file.Seek(dataStart);
            if (m_file.ReadLineView(line)) {
                const std::vector<std::string> fields = CsvQuotedFields(line, separator);
                decimal = std::any_of(fields.begin() + (fields.empty() ? 0 : 1), fields.end(),
                                      [](const std::string& f) { return f.find(',') != std::string::npos; })
                              ? ','
                              : (decimal == ',' ? '.' : decimal);
            }
        }
        m_titleLayoutInterval = m_sampleNumberInterval;
    } else if (timed == 0) {
        return false;
    } else {
        m_titleLayoutInterval = timed == 2 && times[1] > times[0] ? times[1] - times[0] : 1000;
    }

    // The probes from their titles, as the export names them: "[n] " before
    // a merged logger's, "(run n)" after an overlay's (kept with a label, as
    // the header's labels keep it), the number "#n" alone, after the label
    // in brackets ("label (#n)", "label (#n) - unit") or before the unit
    // ("#n (unit)"); a label of its own otherwise. An overlay's numbers go
    // on from the run's, as the header numbers them.
    const auto [runBefore, runAfter] = CsvAroundInsert(kCsvTextRunSuffix);
    // A column's unit is the one its title names, whichever unit the
    // session shows: the temperature scales with and without the degree
    // sign, the humidity and the other quantities.
    std::vector<std::string> unitTexts = {units.GetHumidityUnitText()};
    for (int type = 4; type <= 7; ++type)
        unitTexts.push_back(units.GetQuantityUnitText(type));
    const std::vector<std::string> scaleTexts = CsvTemperatureUnitTexts();
    unitTexts.insert(unitTexts.begin(), scaleTexts.begin(), scaleTexts.end());
    auto add = [this](const std::string& text) {
        auto entry = std::make_unique<CCSVLine>(&m_file);
        entry->SetText(CString(text.c_str()));
        m_headerLines.push_back(std::move(entry));
    };
    // The distance and zone-setting columns the export puts before the
    // probes'.
    const std::string distanceTitle = CsvAroundInsert(kCsvTextDistanceTitle).first;
    const std::string zoneTitle = LoadStringText(kCsvTextZoneSettingTitle);
    std::size_t firstProbe = 1;
    int distanceColumn = 0, zoneColumns = 0;
    if (firstProbe < titles.size() && !distanceTitle.empty() && CsvStartsWith(titles[firstProbe], distanceTitle)) {
        distanceColumn = 1;
        ++firstProbe;
    }
    while (firstProbe < titles.size() && !zoneTitle.empty() && CsvStartsWith(titles[firstProbe], zoneTitle)) {
        ++zoneColumns;
        ++firstProbe;
    }
    std::vector<int> numbers;
    std::vector<std::string> labels;
    std::vector<bool> humidity;
    std::vector<std::string> scales;   // "C" or "F" where the title names one
    for (std::size_t c = firstProbe; c < titles.size(); ++c) {
        std::string title = titles[c];
        if (title.size() > 3 && title[0] == '[') {
            const std::size_t close = title.find("] ");
            if (close != std::string::npos)
                title.erase(0, close + 2);
        }
        std::string run;
        if (!runBefore.empty()) {
            const std::size_t at = title.rfind(" " + runBefore);
            if (at != std::string::npos && CsvEndsWith(title, runAfter)) {
                run = title.substr(at);
                title.erase(at);
            }
        }
        int number = 0;
        std::string label = title;
        std::string columnUnit;
        for (const std::string& unit : unitTexts) {
            if (unit.empty())
                continue;
            if (CsvEndsWith(label, " - " + unit) || CsvEndsWith(label, " (" + unit + ")")) {
                label.erase(label.size() - unit.size() - 3);
                columnUnit = unit;
                break;
            }
        }
        if (CsvProbeNumberText(label, number)) {
            label.clear();
        } else if (const std::size_t open = label.rfind(" (#"); open != std::string::npos && label.back() == ')' &&
                   CsvProbeNumberText(std::string_view(label).substr(open + 2, label.size() - open - 3), number)) {
            label.erase(open);
        } else {
            number = static_cast<int>(c - firstProbe + 1);
        }
        // A number met before is an overlay's: it goes on from the highest.
        // An overlay's probe without a label keeps the name it had, its own
        // number in its run ("#1 (run 1)").
        if (label.empty() && !run.empty())
            label = "#" + std::to_string(number);
        if (std::find(numbers.begin(), numbers.end(), number) != numbers.end())
            number = *std::max_element(numbers.begin(), numbers.end()) + 1;
        numbers.push_back(number);
        labels.push_back(label.empty() ? std::string() : label + run);
        // A humidity column keeps its kind, as the header's probe unit
        // gives it (the import reads humidity in %RH).
        humidity.push_back(columnUnit == "%RH" && columnUnit == units.GetHumidityUnitText());
        const int scale = TemperatureScaleOfUnit(columnUnit);
        scales.push_back(scale < 0 ? std::string() : scale == 0 ? "C" : "F");
    }

    // What the header would have said, in its words.
    const std::string path = m_path.str();
    std::string name = path.substr(path.find_last_of("\\/") == std::string::npos ? 0 : path.find_last_of("\\/") + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    add("#title = " + name);
    add("#list separator = " + std::to_string(static_cast<unsigned char>(separator)));
    add("#decimal separator = " + std::to_string(static_cast<unsigned char>(decimal)));
    if (m_sampleNumberTable) {
        // The sample numbers stand where the offsets stand, before the
        // probes, and every row is one interval on.
        add("#time column = 0");
        add("#offset column = 1");
    } else {
        add("#time length format = " + pattern);
        add("#time column = 1");
    }
    add("#distance column = " + std::to_string(distanceColumn));
    if (zoneColumns > 0)
        add("#zone setting column = " + std::to_string(zoneColumns));
    add("#number of enabled probes = " + std::to_string(numbers.size()));
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        add("#probe number #" + std::to_string(k + 1) + " = " + std::to_string(numbers[k]));
        if (!labels[k].empty())
            add("#" + std::to_string(numbers[k]) + " = " + labels[k]);
        if (humidity[k])
            add("#probe unit #" + std::to_string(numbers[k]) + " = %RH");
        else if (!scales[k].empty())
            add("#probe unit #" + std::to_string(numbers[k]) + " = " + scales[k]);
    }
    // The temperature unit of the columns, when their titles agree on one
    // (a title without its unit is read in it too).
    const auto named = std::find_if(scales.begin(), scales.end(), [](const std::string& u) { return !u.empty(); });
    if (named != scales.end() &&
        std::all_of(scales.begin(), scales.end(), [&](const std::string& u) { return u.empty() || u == *named; }))
        add("#temperature unit = " + *named);
    // The data lines follow the titles.
    m_file.Seek(dataStart);
    return true;
}

int CCSVImport::TemperatureScaleOfUnit(std::string_view unit)
{
    const std::vector<std::string> texts = CsvTemperatureUnitTexts();
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (!texts[k].empty() && unit == texts[k])
            return k < texts.size() / 2 ? 0 : 1;
    return -1;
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

double CCSVImport::ParseValueText(std::string_view text, char decimalSeparator, int celsius) const
{
    if (!text.empty() && text[0] == '*') {
        for (const SCsvMarker& marker : kCsvMarkers) {
            if ((marker.token && text == marker.token) || text == LoadStringText(marker.textId))
                return marker.value;
        }
        return kCsvOtherMarker;
    }
    double value = 0.0;
    bool ok;
    if (decimalSeparator != '.' && text.find(decimalSeparator) != std::string_view::npos) {
        char buffer[64];
        const std::size_t n = std::min(text.size(), sizeof buffer);
        for (std::size_t i = 0; i < n; ++i)
            buffer[i] = text[i] == decimalSeparator ? '.' : text[i];
        ok = CsvNumber(std::string_view(buffer, n), value);
    } else {
        ok = CsvNumber(text, value);
    }
    if (!ok)
        return kUnsetNoReading;
    return celsius ? value : (value - 32.0) * 5.0 / 9.0;
}

bool CCSVImport::IsColumnNamesLine(const CCSVDataLine& line)
{
    bool named = false;
    for (int f = 0; f < line.GetFieldCount(); ++f) {
        const std::string_view text = line.GetFieldView(f);
        double value = 0.0;
        if (text.empty())
            continue;
        if (text[0] == '*' || CsvNumber(text, value))
            return false;
        named = true;
    }
    return named;
}

bool CCSVImport::IsPlainValue(double value)
{
    for (const SCsvMarker& marker : kCsvMarkers)
        if (value == marker.value)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Header evaluation and times

void CCSVImport::SetProcessFileAssigner(ProcessFileAssigner assigner)
{
    CsvProcessFileAssigner() = std::move(assigner);
}

bool CCSVImport::FindKeyInt(int kind, int& value, int index) const
{
    CString text;
    if (!FindKeyValue(kind, text, index))
        return false;
    value = std::atoi(text.GetString());
    return true;
}

const CCSVImport::ProcessFileAssigner& CCSVImport::GetProcessFileAssigner()
{
    return CsvProcessFileAssigner();
}

void CCSVImport::SetAlignByTimeRule(AlignmentRule rule)
{
    CsvAlignByTimeRule() = std::move(rule);
}

bool CCSVImport::AlignsProbesByTime()
{
    return !CsvAlignByTimeRule() || CsvAlignByTimeRule()();
}

CString CCSVImport::FindKeyText(int kind, int index) const
{
    CString text;
    FindKeyValue(kind, text, index);
    return text;
}

int CCSVImport::GetTimeLengthKind(const CString& pattern)
{
    const std::string text = pattern.str();
    auto startsLike = [&](unsigned id) {
        const std::string name = LoadStringText(id);
        return text.size() >= 2 && name.size() >= 2 && text.compare(0, 2, name, 0, 2) == 0;
    };
    auto endsLike = [&](unsigned id) {
        const std::string name = LoadStringText(id);
        return text.size() >= 2 && name.size() >= 2 && text.compare(text.size() - 2, 2, name, name.size() - 2, 2) == 0;
    };
    int kind = startsLike(33127) ? 1 : startsLike(33126) ? 0 : 2;
    if (startsLike(33128))
        kind = endsLike(33175) ? 4 : 2;
    if (startsLike(33129))
        kind = endsLike(33176) ? 5 : 3;
    return kind;
}

namespace {

// Removes a leading minus sign (and the blanks after it); true when there was one.
bool CsvTakeMinus(std::string& text)
{
    const std::string minus = LoadStringText(kCsvTextMinus);
    if (minus.empty() || text.compare(0, minus.size(), minus) != 0)
        return false;
    std::size_t i = minus.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    text.erase(0, i);
    return true;
}

}  // namespace

bool CCSVImport::ParseTimeLengthStandard(const CString& text, CMilliseconds& time, int kind) const
{
    if (!m_formatter)
        return false;
    if (kind < 1 || kind > 6)
        kind = 0;
    std::string body = text.str();
    const bool negative = CsvTakeMinus(body);
    long long h = 0, m = 0;
    int s = 0, ms = 0;
    if (!m_formatter->ParseTimeLengthPattern(body, m_formatter->BuildDurationPicture(kind), kind, h, m, s, ms))
        return false;
    const long long total = h * 3600000LL + m * 60000LL + s * 1000LL + ms;
    time = CMilliseconds(negative ? -total : total);
    return true;
}

bool CCSVImport::ParseTimeLength(const CString& text, CMilliseconds& time, const CString& pattern, int kind) const
{
    if (!m_formatter)
        return false;
    if (m_cachedKind != kind || m_cachedPattern != pattern.str()) {
        std::string picture = CsvPictureOf(pattern.str());
        if (picture.empty())
            picture = m_formatter->LocalizeTimePattern(CsvPictureOf(m_formatter->GetTimeLengthPattern(kind)));
        m_cachedPattern = pattern.str();
        m_cachedKind = kind;
        m_cachedPicture = picture;
        m_cachedPictureKind = CsvKindOfPicture(picture, kind);
    }
    const std::string& picture = m_cachedPicture;
    const int pictureKind = m_cachedPictureKind;
    std::string body = text.str();
    const bool negative = CsvTakeMinus(body);
    long long h = 0, m = 0;
    int s = 0, ms = 0;
    if (body.empty() || !m_formatter->ParseTimeLengthPattern(body, picture, pictureKind, h, m, s, ms))
        return false;
    const long long total = h * 3600000LL + m * 60000LL + s * 1000LL + ms;
    time = CMilliseconds(negative ? -total : total);
    return true;
}

bool CCSVImport::ParseStartDateTime(const CString& dateText, const CString& timeText, COleDateTime& start,
                                    const CString& datePattern) const
{
    if (!m_formatter)
        return false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::uint16_t status = 0;
    if (!ParseDateByPicture(dateText.view(), year, month, day, status, datePattern.view()) || status != 0)
        return false;
    if (!m_formatter->ParseTimeOfDay(timeText.view(), hour, minute, second, status))
        return false;
    COleDateTime value;
    const bool ok = value.SetDateTime(year, month, day, hour, minute, second) == 0;
    start = value;
    return ok;
}

bool CCSVImport::ParseTimeOfDayStamp(const CVekfile& run, const CString& text, CMilliseconds& time,
                                     const CString& datePattern) const
{
    if (!m_formatter)
        return false;
    const COleDateTime start = run.GetStartDateTime();
    const std::string stamp = text.str();
    const std::size_t space = stamp.rfind(' ');
    const std::string datePart = space == std::string::npos ? std::string() : stamp.substr(0, space);
    const std::string timePart = space == std::string::npos ? stamp : stamp.substr(space + 1);
    int year = 0, month = 0, day = 0;
    std::uint16_t status = 0;
    if (datePart.empty() || !ParseDateByPicture(datePart, year, month, day, status, datePattern.view()) ||
        status != 0) {
        const bool valid = start.GetStatus() == COleDateTime::valid;
        year = valid ? start.GetYear() : -1;
        month = valid ? start.GetMonth() : -1;
        day = valid ? start.GetDay() : -1;
    }
    int hour = 0, minute = 0, second = 0;
    if (!m_formatter->ParseTimeOfDay(timePart, hour, minute, second, status))
        return false;
    COleDateTime moment;
    if (moment.SetDateTime(year, month, day, hour, minute, second) != 0)
        return false;
    const double seconds = std::floor((static_cast<double>(moment) - static_cast<double>(start)) * 86400.0 + 0.5);
    time = CMilliseconds(static_cast<long long>(seconds) * 1000);
    return true;
}

bool CCSVImport::EvaluateHeader(EHeaderMode mode, SCSVHeader& header)
{
    if (!m_formatter) {
        SetErrorText(kCsvMsgNoInterval);
        m_file.Close();
        return false;
    }
    const CUnitsFormatter& units = *m_formatter;
    int code = 0;
    header.listSeparator = FindKeyInt(kCsvKeyListSeparator, code) ? static_cast<char>(code) : units.GetListSeparator();
    for (auto& line : m_headerLines)
        line->TrimTrailingSeparators(header.listSeparator);
    header.decimalSeparator =
        FindKeyInt(kCsvKeyDecimalSeparator, code) ? static_cast<char>(code) : units.GetDecimalSeparator();

    if (mode == kRunHeader) {
        CString timeFormat;
        header.timeFormat = FindKeyValue(kCsvKeyTimeFormat, timeFormat)
                                ? timeFormat
                                : CString(units.LocalizeTimePattern(LoadStringText(kCsvTextTimePattern)).c_str());
    }
    CString pattern;
    if (FindKeyValue(kCsvKeyTimeLengthFormat, pattern)) {
        header.timePattern = pattern;
        header.timeKind = GetTimeLengthKind(pattern);
    } else {
        header.timePattern = CString(units.GetTimeUnitText().c_str());
        header.timeKind = units.GetTimeUnit();
    }

    CString intervalText;
    const bool hasInterval = FindKeyValue(kCsvKeyInterval, intervalText);
    auto fail = [&] {
        SetErrorText(kCsvMsgNoInterval);
        m_file.Close();
        return false;
    };
    if (mode == kRunHeader && !hasInterval && m_titleLayoutInterval > 0) {
        // A table without its header: its rows carry their times.
        header.interval = CMilliseconds(m_titleLayoutInterval);
    } else if (mode == kRunHeader) {
        if (!hasInterval)
            return fail();
        CMilliseconds interval;
        bool parsed = ParseTimeLengthStandard(intervalText, interval, header.timeKind);
        if (!parsed) {
            // The standard pictures of every kind, as built, localized and with
            // a decimal comma.
            std::vector<std::pair<std::string, int>> candidates;
            auto forms = [&](const std::string& built, int kind, int count) {
                candidates.emplace_back(built, kind);
                const std::string localized = units.LocalizeTimePattern(built);
                candidates.emplace_back(localized, kind);
                if (count == 3) {
                    std::string comma = localized;
                    for (char& c : comma)
                        if (c == '.')
                            c = ',';
                    candidates.emplace_back(comma, kind);
                }
            };
            candidates.emplace_back(units.GetTimeLengthPattern(0), 0);
            forms(units.GetTimeLengthPattern(1), 1, 3);
            forms("m:ss.t", 2, 3);
            forms(units.GetTimeLengthPattern(2), 2, 3);
            forms(units.GetTimeLengthPattern(3), 3, 2);
            forms(units.GetTimeLengthPattern(4), 4, 3);
            forms(units.GetTimeLengthPattern(5), 5, 3);
            for (const auto& [candidate, kind] : candidates) {
                if (ParseTimeLength(intervalText, interval, CString(candidate.c_str()), kind)) {
                    header.timePattern = CString(candidate.c_str());
                    parsed = true;
                    break;
                }
            }
        }
        if (!parsed || interval.GetMilliseconds() == 0)
            return fail();
        header.interval = interval;
    } else {
        header.timeColumn = 0;
        FindKeyInt(kCsvKeyTimeColumn, header.timeColumn);
        header.interval = CMilliseconds(0);
        if (hasInterval) {
            CMilliseconds interval;
            if (!ParseTimeLength(intervalText, interval, header.timePattern, header.timeKind))
                return fail();
            header.interval = interval;
        }
        if (header.interval.GetMilliseconds() == 0 && !header.timeColumn)
            return fail();
    }
    CString unit;
    if (FindKeyValue(kCsvKeyTemperatureUnit, unit))
        header.celsius = unit.GetLength() == 1 && (unit[0] == 'C' || unit[0] == 'c');
    else
        header.celsius = units.GetTemperatureUnit() == 0;
    return true;
}
