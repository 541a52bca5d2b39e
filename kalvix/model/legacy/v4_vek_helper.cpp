/*
 * Turns the raw bytes, numbers and codes of legacy run files into values, dates and names. Nearly
 * all of it is stateless; the exception is the check flag that ReadCheckedWord sets, so ask
 * HasCheckError before the next checked read on the same object. Both conversions from seconds
 * share one breakdown into calendar parts, while letter-coded dates take their own route. A code
 * without a table entry comes back as a text that carries the number.
 */
#include "kalvix/model/legacy/v4_vek_helper.h"

#include "platform/afx/file.h"
#include "platform/afx/system_path.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <sys/stat.h>

CString CV4VekHelper::GetFileName(const char* path)
{
    const char* p = path ? path : "";
    // Stored paths use backslashes, local ones slashes: either ends a folder.
    const char* back = std::strrchr(p, '\\');
    const char* slash = std::strrchr(p, '/');
    // The later separator wins, so a path that mixes both styles still splits at its last folder:
    // "C:\runs/a.vek" gives "a.vek".
    const char* last = back > slash ? back : slash;
    return CString(last ? last + 1 : p);
}

int CV4VekHelper::GetFileKind(const char* path)
{
    const CString name = GetFileName(path);
    if (name.IsEmpty())
        return kindNone;
    const auto starts = [&](const char* prefix) {
        const char* s = name.GetString();
        for (int i = 0; i < 3; ++i) {
            // The end is tested first, so a name of one or two letters stops here and counts as a
            // run. Only the name is raised to capitals: "tol7.vek" matches "TOL".
            if (s[i] == '\0' || std::toupper(static_cast<unsigned char>(s[i])) != prefix[i])
                return false;
        }
        return true;
    };
    if (starts("IDL"))
        return kindIdealCurve;
    if (starts("TOL"))
        return kindToleranceCurve;
    if (starts("SET"))
        return kindSetup;
    return kindRun;
}

int32_t CV4VekHelper::ReadBigEndian32(const unsigned char* bytes, int offset)
{
    const unsigned char* b = bytes + offset;
    // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would
    // overflow. Bytes FF FF FF FE give -2 after the cast.
    const uint32_t v = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
    return static_cast<int32_t>(v);
}

unsigned CV4VekHelper::ReadBigEndian16(const unsigned char* bytes, int offset)
{
    return unsigned(bytes[offset]) * 256u + bytes[offset + 1];
}

unsigned CV4VekHelper::ReadLittleEndian16(const unsigned char* bytes, int offset)
{
    return unsigned(bytes[offset]) + unsigned(bytes[offset + 1]) * 256u;
}

void CV4VekHelper::WriteBigEndian32(unsigned char* bytes, int offset, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    bytes[offset] = static_cast<unsigned char>(v >> 24);
    bytes[offset + 1] = static_cast<unsigned char>(v >> 16);
    bytes[offset + 2] = static_cast<unsigned char>(v >> 8);
    bytes[offset + 3] = static_cast<unsigned char>(v);
}

int CV4VekHelper::ReadWord(CFile& file, unsigned& value)
{
    unsigned char b[2];
    if (file.Read(b, 2) < 2)
        return 0;
    value = unsigned(b[0]) * 256u + b[1];
    return 1;
}

int CV4VekHelper::ReadCheckedWord(CFile& file, unsigned& value)
{
    m_nCheckError = 0;
    unsigned char b[3];
    if (file.Read(b, 3) < 3)
        return 0;
    // 01 02 FD adds up to 256, passes and yields 258; 01 02 FC adds up to 255 and fails.
    if ((unsigned(b[0]) + b[1] + b[2]) % 256u != 0) {
        m_nCheckError = 1;
        return 0;
    }
    value = unsigned(b[0]) * 256u + b[1];
    return 1;
}

CDegreesC CV4VekHelper::DecodeTemperature(double raw)
{
    // 2250 gives 25.0 and 1900 gives -10.0. The test must come before the scaling, or 65529 would
    // turn into 6352.9.
    if (raw >= 65529.0)
        return CDegreesC(raw, kUnitCelsius);
    return CDegreesC((raw - 2000.0) / 10.0, kUnitCelsius);
}

namespace {

struct V4DateParts
{
    // The defaults stand for "no date": month 0 is no calendar month, so DateFromSeconds ends up
    // invalid when the breakdown fails.
    int year = 2000, month = 0, day = 1, hour = 0, minute = 0, second = 0;
};

V4DateParts V4BreakDownSeconds(int32_t seconds)
{
    V4DateParts parts;
    if (seconds < 0)
        return parts;
    const std::time_t t = seconds;
    std::tm tm {};
    if (!gmtime_r(&t, &tm))
        return parts;
    // A 32-bit count from 0 up reaches from 1970 to 2038, so the two digits lead back to the same
    // year: 138 leaves 38 and gives 2038.
    const int yy = tm.tm_year % 100;
    parts.year = yy >= 50 ? 1900 + yy : 2000 + yy;
    parts.month = tm.tm_mon + 1;
    parts.day = tm.tm_mday;
    parts.hour = tm.tm_hour;
    parts.minute = tm.tm_min;
    parts.second = tm.tm_sec;
    return parts;
}

int V4CodeDigitValue(char c, int firstDigit)
{
    if (c >= static_cast<char>('0' + firstDigit) && c <= '9')
        return c - '0';
    return static_cast<unsigned char>(c) - 55;
}

int V4TwoDigits(const char* p)
{
    // strtol reads on as long as digits follow, so the pair is copied and terminated first; text
    // that is no number gives 0.
    const char buf[3] = {p[0], p[1], '\0'};
    return static_cast<int>(std::strtol(buf, nullptr, 10));
}

}  // namespace

COleDateTime CV4VekHelper::DateFromSeconds(int32_t seconds)
{
    const V4DateParts p = V4BreakDownSeconds(seconds);
    COleDateTime date;
    // Reading each part back also catches a date that was accepted but normalised to other values,
    // not just one that was refused.
    if (date.SetDateTime(p.year, p.month, p.day, p.hour, p.minute, p.second) != 0
        || date.GetYear() != p.year || date.GetMonth() != p.month || date.GetDay() != p.day
        || date.GetHour() != p.hour || date.GetMinute() != p.minute || date.GetSecond() != p.second) {
        date.SetStatus(COleDateTime::invalid);
    }
    return date;
}

COleDateTimeSpan CV4VekHelper::SpanFromSeconds(int32_t seconds)
{
    if (seconds < 0)
        return COleDateTimeSpan(0.0);
    const V4DateParts p = V4BreakDownSeconds(seconds);
    // Day 1 means that no full day has passed: 90000 seconds break down to 2 January 01:00, which
    // gives one day and one hour.
    return COleDateTimeSpan(p.day - 1, p.hour, p.minute, p.second);
}

COleDateTime CV4VekHelper::DateFromCode(const char* text)
{
    COleDateTime fallback(1950, 1, 1, 0, 0, 0);
    if (!text || std::strlen(text) < 7)
        return fallback;
    // Months start at 'B' = 1, so 'A' gives 0 and is refused below. "F24CE30" reads as month 5,
    // year 2024, day 12, hour 14, minute 30.
    const int month = text[0] - 'A';
    const int n = V4TwoDigits(text + 1);
    const int year = n < 50 ? 2000 + n : 1900 + n;
    const int day = text[3] >= '1' && text[3] <= '9' ? text[3] - '0' : static_cast<unsigned char>(text[3]) - 55;
    const int hour = V4CodeDigitValue(text[4], 0);
    const int minute = V4TwoDigits(text + 5);
    COleDateTime date;
    if (month < 1 || date.SetDateTime(year, month, day, hour, minute, 0) != 0
        || date.GetStatus() != COleDateTime::valid)
        return fallback;
    return date;
}

bool CV4VekHelper::IsRegularFile(const char* path)
{
    return kalvix::afx::IsFilePath(path);
}

CString CV4VekHelper::MakeValidFileName(const char* text)
{
    // Characters are swapped one for one, so the length stays the same: "Run 3: 10/12?" becomes
    // "Run 3. 10-12!". Different texts can end up as the same name.
    CString out;
    for (const char* p = text ? text : ""; *p; ++p) {
        char c = *p;
        switch (c) {
        case '"': c = '~'; break;
        case '*': c = '+'; break;
        case '/': case '<': case '>': case '\\': c = '-'; break;
        case ':': c = '.'; break;
        case '?': case '|': c = '!'; break;
        default: break;
        }
        out += c;
    }
    return out;
}

CString CV4VekHelper::GetDeviceTypeName(int code)
{
    static const char* const names[] = {"MVek", "PinVek", "Zuduzu", "TCVek", "MemVek89", "Plavunet",
        "ReflowVek89", "VanTrel", "ZUV", "MultiKelvo", "Dorvu", "Cumo", "Ombrix", "Tafri", "Gavu",
        "Fast Vantrel", "DuvozuZidi"};
    if (code >= 0 && code < static_cast<int>(std::size(names)))
        return CString(names[code]);
    CString s;
    s.Format("Unknown device %d", code);
    return s;
}

CString CV4VekHelper::GetRecordTypeName(int type)
{
    static const char* const names[] = {"Data", "Text", "ProcessData", "VekSetup", "System", "User", "Archive", "Text"};
    if (type >= 0 && type < static_cast<int>(std::size(names)))
        return CString(names[type]);
    CString s;
    s.Format("Unknown type :%d", type);
    return s;
}

CString CV4VekHelper::GetRecordName(int type, int subCode)
{
    static const char* const textNames[] = {"VekName", "VekText", "ProbeDesc", "LineSpeed", "CycleTime"};
    static const char* const processNames[] = {"Zooms", "Cure", "Scribes", "ZoneS", "Thresh", "PPos", "PSel",
        "Presets", "OvenStart", "ProbeMap", "BoardSize", "TZones", "OffSet", "ZOffSet", "MeanZooms",
        "ProcessType", "SZones", "KilnL", "DUnits", "KilnFeats", "XYPos", "XYInfo", "ZoneData", "NOOFMemos",
        "Memos", "AddZone", "Loggers", "XYLinked", "MemoFont", "CustomUnits", "TriggerTime", "RTInfo"};
    static const char* const userNames[] = {"Invalid", "Operator"};
    static const char* const archiveNames[] = {"Invalid", "Process", "Product", "Building"};
    // The counts are passed by hand and must match the tables, since the range test relies on them
    // alone. A type without a table passes 0, which fails the test before the null table could be
    // read. Type 2 with sub-code 9 gives "ProbeMap".
    const auto pick = [subCode](const char* const* table, int count, const char* unknown) {
        if (subCode >= 0 && subCode < count)
            return CString(table[subCode]);
        CString s;
        s.Format("%s%d", unknown, subCode);
        return s;
    };
    switch (type) {
    case 0: return CString("Data");
    case 1: return pick(textNames, 5, "Unknown text type ");
    case 2: return pick(processNames, 32, "Unknown process type ");
    case 3: return pick(nullptr, 0, "Unknown Setup type ");
    case 4: return pick(nullptr, 0, "Unknown system type ");
    case 5: return pick(userNames, 2, "Unknown user type ");
    case 6: return pick(archiveNames, 4, "Unknown arctype ");
    case 7: return pick(nullptr, 0, "Unknown usertext type ");
    default: break;
    }
    CString s;
    s.Format("Unknown type %d SubCode: %d", type, subCode);
    return s;
}
