/*
 * Turns numeric codes, audit-trail entries, logger serials and file paths into text for display,
 * mostly by picking a string-table id and fetching it with T(). The code getters go through a
 * switch or through Lookup with a small static table. Audit entries are formatted one argument at
 * a time and then merged into a template. Logger names are built from one template, and the same
 * template is probed to recognise or strip them. Run-file names chain the path helpers: clean the
 * name, add the date, then test for a clash on disk. Apart from constant tables nothing is kept
 * between calls, but building a run-file name can create a folder.
 */
#include "kalvix/foundation/code_texts.h"

#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/foundation_internal.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

namespace {

struct CodeRow { int code; std::uint32_t id; };

// The array is taken by reference so that its length is deduced and a row can be added without
// changing a count. The first row with the code wins. A defaultId of 0 means "no default" and
// gives an empty text, so 0 cannot serve as a real default id.
template <std::size_t N>
std::string Lookup(const CodeRow (&table)[N], int code, std::uint32_t defaultId)
{
    for (const CodeRow& row : table)
        if (row.code == code)
            return T(row.id);
    return defaultId ? T(defaultId) : std::string();
}

} // namespace

std::string GetCommsErrorText(int code)
{
    // Some codes share a text: 14 and 111 both give 193, 15 and 112 both give 2699. An unlisted
    // code, such as 16, gets text 211.
    static const CodeRow table[] = {
        {1, 212}, {2, 213}, {3, 214}, {4, 215}, {5, 216}, {6, 217}, {7, 218}, {8, 219}, {9, 220}, {10, 221},
        {11, 222}, {12, 223}, {13, 224}, {14, 193}, {15, 2699}, {100, 225}, {101, 226}, {102, 180}, {103, 182},
        {104, 184}, {105, 186}, {106, 188}, {107, 189}, {108, 190}, {109, 191}, {110, 192}, {111, 193},
        {112, 2699}, {113, 42936},
    };
    return Lookup(table, code, 211);
}

std::string GetLoggerTypeName(int type)
{
    // The ids do not follow the order of the codes, so they cannot be computed from the type. Type
    // 13 has no row and gets the default 720, as does any other unlisted type.
    static const CodeRow table[] = {
        {0, 725}, {1, 727}, {2, 729}, {3, 731}, {4, 733}, {5, 735}, {6, 744}, {7, 737}, {8, 723},
        {9, 738}, {10, 740}, {11, 742}, {12, 722}, {14, 158}, {15, 730}, {16, 2730}, {17, 2771},
        {18, 2787}, {19, 1519}, {20, 2770}, {21, 2768}, {22, 1514}, {23, 1865}, {24, 2867}, {25, 2873},
        {26, 2879},
    };
    return Lookup(table, type, 720);
}

std::string GetBatteryTypeName(int type)
{
    // One text names every battery code by its number; a logger that
    // reports no battery type (0) gets none.
    if (type <= 0)
        return std::string();
    std::string text = T(38602);
    const std::string code = std::to_string(type);
    // If the text holds no "%1" it is returned unchanged, without the number. Otherwise the two
    // characters of the marker are replaced, so type 3 puts "3" in its place.
    const size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, code);
    return text;
}

std::string GetProbeTypeName(int type)
{
    // These codes are not the ones of GetCalibrationSensorTypeName, though both tables use many of
    // the same texts: text 2402 is type 1 here and type 3 there. A code from one numbering must
    // not be passed to the other function.
    static const CodeRow table[] = {
        {0, 2401}, {1, 2402}, {2, 2403}, {3, 2404}, {4, 2405}, {5, 2406}, {6, 2407}, {7, 2408},
        {9, 2715}, {15, 2721}, {17, 33164},
    };
    return Lookup(table, type, 2409);
}

std::string GetCalibrationSensorTypeName(int type)
{
    static const CodeRow table[] = {
        {2, 2401}, {3, 2402}, {4, 2404}, {5, 2406}, {6, 2405}, {7, 2403}, {8, 2407}, {9, 2715},
        {10, 2721}, {17, 1681},
    };
    return Lookup(table, type, 2409);
}

std::string GetMeasurementTypeName(int type)
{
    // Types 1 and 2 have no row. With a default of 0, they and other unlisted types give an empty
    // text rather than a general name.
    static const CodeRow table[] = {{0, 858}, {3, 2639}, {4, 1360}, {5, 33167}, {6, 33166}, {7, 24147}};
    return Lookup(table, type, 0);
}

std::string GetStartupModeName(int mode, int productFamily)
{
    // The product family matters only for modes 0 and 1. Family 3 has its own text for mode 0 but
    // shares 246 with the other families for mode 1, while family 4 differs in both.
    switch (mode) {
    case 0: return T(productFamily == 3 ? 392 : productFamily == 4 ? 405 : 244);
    case 1: return T(productFamily == 4 ? 407 : 246);
    case 2: return T(248);
    case 3: return T(1362);
    case 4: return T(398);
    case 5: return T(187);
    case 6: return T(1705);
    case 7: return T(1706);
    case 8: return T(1707);
    case 9: return T(1708);
    case 10: return T(1709);
    default: return {};
    }
}

std::string GetResultsSetOptionText(int kind, int category, int analysisType, bool showPuForFo, bool haveOptions)
{
    if (!haveOptions)
        return {};
    // Kind and category select the group first, since the same analysis type has different texts:
    // type 4 gives 853 for kind 0, category 0, but 33516 for kind 1, category 3. Other pairs fall
    // through to the empty text.
    if (kind == 0 && category == 0) {
        switch (analysisType) {
        case 2: return T(855);
        case 3: return T(424);
        case 4: return T(853);
        case 5: return T(33717);
        case 6: return T(33448);
        case 7: return T(2611);
        case 10: return T(showPuForFo ? 565 : 2637);
        case 19: return T(33517);
        default: return {};
        }
    }
    if (kind == 1 && category == 3 && analysisType == 4)
        return T(33516);
    return {};
}

// Returns 0 for a recipe type without a name, which callers must test before using the result as a
// text id. Types 14 and 15 share one name.
int GetSolarAnalysisNameId(int recipeType)
{
    switch (recipeType) {
    case 12: return 1710;
    case 13: return 1711;
    case 14: case 15: return 1712;
    case 16: return 1713;
    default: return 0;
    }
}

std::string GetSolarAnalysisName(int recipeType)
{
    const int id = GetSolarAnalysisNameId(recipeType);
    return id ? T(static_cast<std::uint32_t>(id)) : std::string();
}

std::string GetTelemetryLocationText(int location)
{
    static const CodeRow table[] = {{0, 1771}, {1, 1772}, {2, 1773}, {20, 1774}};
    return Lookup(table, location, 0);
}

std::string GetLoggerConditionText(int condition)
{
    // Several conditions share a text, so the condition cannot be worked back from what is
    // displayed. Codes below 8 have no row and give an empty text.
    static const CodeRow table[] = {{8, 1983}, {10, 1983}, {12, 1983}, {13, 1983}, {14, 1983},
                                    {9, 1981}, {11, 1981}, {15, 1982}};
    return Lookup(table, condition, 0);
}

// The run type is looked at only for source kind 1, and the real-time flag only for kinds outside
// 1 to 5. Each path returns a non-zero id, so GetRunSourceText can pass it to T() without a check.
unsigned GetRunSourceTextId(int sourceKind, int runType, bool realTime)
{
    switch (sourceKind) {
    case 1:
        switch (runType) {
        case 3: return 483;
        case 8: return 1548;
        case 9: return 1601;
        case 11: return 1898;
        default: return 1492;
        }
    case 2: return 1495;
    case 3: return 1481;
    case 4: return 1483;
    case 5: return 1725;
    default: return realTime ? 2526 : 1498;
    }
}

std::string GetRunSourceText(int sourceKind, int runType, bool realTime)
{
    return T(GetRunSourceTextId(sourceKind, runType, realTime));
}

std::string GetRunEndText(int endCode)
{
    switch (endCode) {
    case 1: return T(2075);
    case 2: return T(2074);
    case 7: return T(1371);
    default: return {};
    }
}

std::string GetRunWarningText(std::uint16_t statusWord, int endCode)
{
    // The warning needs bit 0x1000 of the status word, and end code 2 suppresses it. Status 0x1004
    // with end code 1 gives text 2674; the same status with end code 2 gives nothing.
    return ((statusWord & 0x1000) && endCode != 2) ? T(2674) : std::string();
}

// ---- audit trail -----------------------------------------------------------------

std::string FormatAuditTrailArgument(const SAuditTrailArgument& a, const CUnitsFormatter* formatter)
{
    char buf[64];
    // Types 1 to 4 are handled first because they need no units formatter and must work when it is
    // null. "%f" writes six decimals, so 1.5 becomes "1.500000".
    switch (a.type) {
    case 1:
    case 2:
        return a.text;
    case 3:
        std::snprintf(buf, sizeof buf, "%lld", a.integer);
        return buf;
    case 4:
        std::snprintf(buf, sizeof buf, "%f", a.real);
        return buf;
    default:
        break;
    }
    // The remaining types depend on the user's units or date format, so without a formatter they
    // give an empty text.
    if (!formatter)
        return {};
    // The validity flag travels with the value, so the formatter can tell an invalid date from a
    // real one. Only types 8 and 9 use it.
    COleDateTime moment;
    moment.m_dt = a.dateTime;
    moment.m_status = a.dateTimeValid ? COleDateTime::valid : COleDateTime::invalid;
    switch (a.type) {
    case 5: return formatter->FormatTemperature(a.real) + formatter->GetTemperatureUnitText();
    case 6: return formatter->FormatSlope(a.real);
    case 7: return formatter->FormatTemperatureDifference(a.real);
    case 8: return formatter->FormatDate(moment);
    case 9: return formatter->FormatClockTime(moment, false);
    default: return {};
    }
}

std::string ExpandAuditTrailText(std::string_view templateText, const std::vector<std::string>& argumentTexts)
{
    std::string out;
    out.reserve(templateText.size());
    const std::size_t n = argumentTexts.size();
    for (std::size_t i = 0; i < templateText.size();) {
        // The first digit must be 1 to 9, so "%0" or a lone "%" at the end is copied as ordinary
        // text.
        if (templateText[i] == '%' && i + 1 < templateText.size() && templateText[i + 1] >= '1' &&
            templateText[i + 1] <= '9') {
            std::size_t end = i + 1;
            // Takes at most ten digits, which keeps the index computed below within a 64-bit
            // size_t however long the digit run is.
            while (end < templateText.size() && end - i <= 10 && templateText[end] >= '0' && templateText[end] <= '9')
                ++end;
            // The longest run of digits that names an argument.
            bool replaced = false;
            // Drops one digit at a time from the right until the number names an argument. With
            // three arguments, "%12" fails as 12, then matches as 1: argument 1 is inserted and
            // the "2" follows as plain text.
            for (std::size_t stop = end; stop > i + 1; --stop) {
                std::size_t index = 0;
                for (std::size_t k = i + 1; k < stop; ++k)
                    index = index * 10 + static_cast<std::size_t>(templateText[k] - '0');
                if (index >= 1 && index <= n) {
                    out += argumentTexts[index - 1];
                    i = stop;
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
        }
        // Reached for ordinary characters and for a placeholder that matched nothing. Only the "%"
        // is copied then, and its digits follow in later rounds.
        out += templateText[i++];
    }
    return out;
}

std::string ExpandAuditTrailText(std::string_view templateText, const std::vector<SAuditTrailArgument>& arguments,
                                 const CUnitsFormatter* formatter)
{
    std::vector<std::string> texts;
    texts.reserve(arguments.size());
    // One text is added for each argument, even an empty one, because the position in the list is
    // the placeholder's number. Skipping an entry would shift all later ones.
    for (const SAuditTrailArgument& a : arguments)
        texts.push_back(FormatAuditTrailArgument(a, formatter));
    return ExpandAuditTrailText(templateText, texts);
}

// ---- logger names -------------------------------------------------------------------

namespace {

// The serial is joined in by hand rather than through a printf call, so a "%" in it has no effect.
// Only the first "%s" is replaced; a template without one is returned as it is and the serial does
// not appear.
std::string ApplyNameTemplate(std::string_view serial)
{
    std::string pattern = T(134);
    std::size_t at = pattern.find("%s");
    if (at == std::string::npos)
        return pattern;
    return pattern.substr(0, at) + std::string(serial) + pattern.substr(at + 2);
}

// The fixed part of the name template, and whether it stands before the
// serial (a prefix) or after it (a suffix).
std::string FixedPart(bool& isPrefix)
{
    // Formats a sample serial and looks for it in the result. A template "Logger %s" gives "Logger
    // 1234", so the fixed part is the prefix "Logger "; "%s-L" gives "1234-L", so it is the suffix
    // "-L". When text stands on both sides, only the part before the serial is returned.
    const std::string sample = ApplyNameTemplate("1234");
    const std::size_t at = sample.find("1234");
    isPrefix = true;
    if (at == std::string::npos)
        return "#";
    if (at > 0)
        return sample.substr(0, at);
    isPrefix = false;
    // Skips the four characters of the sample "1234"; the number must change with the sample's
    // length.
    return sample.substr(4);
}

} // namespace

std::string FormatLoggerName(std::string_view serial)
{
    return ApplyNameTemplate(serial);
}

bool IsLoggerNameFormatted(std::string_view name)
{
    bool isPrefix;
    const std::string fixed = FixedPart(isPrefix);
    return name.find(fixed) != std::string_view::npos;
}

void StripLoggerNamePrefix(std::string& name)
{
    bool isPrefix;
    const std::string fixed = FixedPart(isPrefix);
    if (fixed.empty())
        return;
    const std::size_t at = name.find(fixed);
    if (at == std::string::npos)
        return;
    // For a prefix, everything up to its end goes, including text that stands before it. For a
    // suffix, everything from its start goes.
    if (isPrefix)
        name.erase(0, at + fixed.size());
    else
        name.erase(at);
}

void StripLeadingZeros(std::string& text)
{
    // A text made only of zeros becomes empty; no last zero is kept. "00120" becomes "120".
    const std::size_t first = text.find_first_not_of('0');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

void ShortenText(std::string& text, int cutPosition)
{
    const int length = static_cast<int>(text.size());
    if (length <= 0 || cutPosition >= length)
        return;
    // Four characters are given up to make room for the text appended next. A 20-character text
    // cut at 10 keeps its first 6; a cut position below 4 keeps none. Texts no longer than the cut
    // position were already left alone above.
    const int keep = cutPosition < 4 ? 0 : cutPosition - 4;
    text = text.substr(0, static_cast<std::size_t>(keep)) + T(24459);
}

// ---- file names -------------------------------------------------------------------------

namespace {

std::string FileNamePart(std::string_view path)
{
    // Accepts both kinds of slash, since paths may come from either style. A path ending in a
    // slash has an empty name part, which GetCorrectionFileNames skips.
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FileTitle(std::string_view path)
{
    std::string name = FileNamePart(path);
    const std::size_t dot = name.rfind('.');
    // Only the last extension is removed, so "a.b.c" becomes "a.b". A dot in first place does not
    // start an extension, so ".setup" stays whole.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

bool HasFolderPart(std::string_view path)
{
    return path.find_first_of("\\/") != std::string_view::npos;
}

} // namespace

std::string GetCorrectionFileNames(const std::vector<std::string>* paths)
{
    if (!paths)
        return {};
    std::string out;
    for (const std::string& path : *paths) {
        const std::string name = FileNamePart(path);
        if (name.empty())
            continue;
        // Tests the output rather than the position in the list, so skipped empty names leave no
        // stray comma.
        if (!out.empty())
            out += ", ";
        out += name;
    }
    return out;
}

std::string GetPredictionTitle(const SPredictionTitleInfo* info)
{
    if (!info || info->mode != 3)
        return {};
    std::string title;
    std::string name;
    if (info->hasPredictedRun) {
        title = T(467) + T(1547) + " ";
        name = FileTitle(info->runFileName);
        // The limit is 50 characters in all: 47 of the name and three dots.
        if (name.size() > 50) {
            name.resize(47);
            name += "...";
        }
    }
    // Covers both a prediction without a run and a run that has no file name yet. In the second
    // case the run prefix is already in the title and stays there.
    if (name.empty())
        name = T(149);
    title += name;
    const std::string limits = FileTitle(info->limitsName);
    if (!info->limitsName.empty()) {
        std::string label = T(1576);
        if (label.empty())
            label = "Process Limits:";
        title += ", " + label + " " + limits;
    }
    return title;
}

std::string GetProductVersionLine(std::string_view productDisplayName, const CFileVersionInfo& versionInfo)
{
    // No blank is put between text 121 and the version number, so any spacing there has to come
    // from the text itself.
    return std::string(productDisplayName) + " " + T(121) + versionInfo.FormatVersion(versionInfo.GetFileVersion()) +
           " " + versionInfo.GetLegalCopyright();
}

std::string MakeValidFileName(std::string_view name)
{
    std::string out;
    for (char c : name) {
        // The comparison needs the unsigned value: where char is signed, bytes from 0x80 up would
        // be negative, count as below 0x20, and turn accented letters into "_".
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
            c == '<' || c == '>' || c == '|')
            out += '_';
        else
            out += c;
    }
    // No parent-folder steps, and no leading or trailing dots and blanks
    // (".", ".." and names Windows cannot hold).
    std::size_t pos;
    // Runs after the slashes are gone and before the trimming. Each round shortens the text by one
    // character, so the loop ends. "../x" becomes ".._x" and then "__x"; "..." becomes "_." and is
    // trimmed to "_".
    while ((pos = out.find("..")) != std::string::npos)
        out.replace(pos, 2, "_");
    const std::size_t first = out.find_first_not_of(". ");
    // A name of only dots and blanks comes back empty, so callers need a fallback.
    if (first == std::string::npos)
        return {};
    const std::size_t last = out.find_last_not_of(". ");
    return out.substr(first, last - first + 1);
}

namespace {

std::string DateText(double startDateTime)
{
    struct tm t {};
    if (startDateTime == 0) {
        t = CLocaleFormatter::Now();
    } else {
        // Days since 1899-12-30, the time of day counted away from zero.
        const double day = std::trunc(startDateTime);
        const long long seconds = std::llround(std::fabs(startDateTime - day) * 86400.0);
        // 25569 is the number of days from 1899-12-30 to 1970-01-01. For 25569.5 the day part
        // gives 0 and the rest 43200 seconds, so the text is "1970-01-01 12-00". gmtime_r is used
        // because the value already holds the clock time to show and must not be shifted by a time
        // zone.
        std::time_t base = static_cast<std::time_t>((static_cast<long long>(day) - 25569) * 86400LL + seconds);
        gmtime_r(&base, &t);
    }
    char buf[64];
    // Hours and minutes are joined with "-" because a colon is not allowed in a Windows file name,
    // and this text is not passed through MakeValidFileName.
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H-%M", &t);
    return buf;
}

// Follows the style the folder already uses: a backslash only if it has backslashes and no forward
// slash. An empty or mixed folder gets "/".
char FolderSeparator(const std::string& folder)
{
    return (folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos) ? '\\' : '/';
}

// The extension is used only for the test on disk; the returned path does not contain it.
// Numbering starts at 2, so the second "Oven" becomes "Oven (2)".
std::string Unique(const std::string& path, const std::string& extension)
{
    if (!kalvix::afx::PathExists((path + extension).c_str()))
        return path;
    for (int n = 2; n < 10000; ++n) {
        const std::string candidate = path + " (" + std::to_string(n) + ")";
        if (!kalvix::afx::PathExists((candidate + extension).c_str()))
            return candidate;
    }
    return path;
}

} // namespace

std::string MakeDefaultRunFileName(const SDefaultRunFileNameInput* input, std::string_view name, int* isDefault)
{
    // Cleared before any return, so the caller's flag is defined even when the input is null. It
    // is set to 1 only on the last path, where nothing but the general text 149 is left.
    if (isDefault)
        *isDefault = 0;
    if (!input)
        return {};
    const std::string dateText = DateText(input->startDateTime);
    std::string folder = input->runFileFolder;
    const char separator = FolderSeparator(folder);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += separator;
    const std::string givenName = MakeValidFileName(name);

    // Automatic naming needs a process file path with a folder part; a bare name does not count
    // and falls through to the given name below.
    if (input->automaticFileName && !input->useProcessFile && HasFolderPart(input->processFilePath)) {
        std::string base;
        if (input->defaultFilenameBasedOn == 0)
            base = MakeValidFileName(FileTitle(input->processFilePath));
        else if (input->defaultFilenameBasedOn == 1)
            base = MakeValidFileName(input->productName);
        // Reached when the chosen source cleans to nothing or when the basis is neither 0 nor 1.
        // The given name is preferred to the general text 149.
        if (base.empty())
            base = givenName.empty() ? MakeValidFileName(T(149)) : givenName;
        const std::string file = base + " " + dateText;
        // The folder has the same name as the file's base, so base "Oven" in "D:\Runs" gives
        // "D:\Runs\Oven\Oven 1970-01-01 12-00". It must be added before Unique, which has to look
        // in the final folder.
        if (input->createFolderForAutoName && !base.empty()) {
            folder += base + separator;
            kalvix::afx::MakeFolder(folder.c_str());   // a failure shows when the run is saved
        }
        return Unique(folder + file, input->extension);
    }
    if (!givenName.empty())
        return Unique(folder + givenName + " " + dateText, input->extension);
    // This result is only a name: it carries no folder and is not checked for a clash. The default
    // flag stays 0.
    if (input->productFamily == 2) {
        std::string text = T(1038);
        const std::size_t at = text.find("%1");
        if (at != std::string::npos)
            text.replace(at, 2, dateText);
        return text;
    }
    if (isDefault)
        *isDefault = 1;
    return T(149);
}

bool IsStringInArray(std::string_view text, const std::vector<std::string>* array)
{
    if (!array)
        return false;
    // The comparison is exact, including upper and lower case. A null array counts as empty.
    for (const std::string& s : *array)
        if (s == text)
            return true;
    return false;
}

// ---- raw bytes -----------------------------------------------------------------------------

std::string BytesToText(char* buffer, int length)
{
    if (!buffer || length <= 1)
        return {};
    // Changes the caller's buffer, not just the copy, so the buffer must be writable. The last
    // byte is left alone.
    for (int i = 0; i < length - 1; ++i)
        if (buffer[i] == '\0')
            buffer[i] = '?';
    std::string text(buffer, static_cast<std::size_t>(length - 1));
    // Walks from the end to the start so that an insertion moves only characters already handled.
    // An existing "\r\n" pair is kept as it is.
    for (std::size_t i = text.size(); i-- > 1;)
        if (text[i] == '\n' && text[i - 1] != '\r')
            text.insert(i, 1, '\r');
    return text;
}

std::string FormatHexDump(const unsigned char* buffer, int length, bool showCharacters)
{
    if (!buffer || length <= 0)
        return {};
    char buf[32];
    std::string text;
    std::snprintf(buf, sizeof buf, "%08X  ", 0u);
    text += buf;
    std::string column = "  ";
    int onLine = 0;
    // As in BytesToText, the last byte counts as a terminator and is not shown: a length of 17
    // dumps 16 bytes.
    for (int i = 0; i < length - 1; ++i) {
        const unsigned char b = buffer[i];
        std::snprintf(buf, sizeof buf, "%02X  ", b);
        text += buf;
        // Only the values 0, 1 and 9 are replaced by a dot; other bytes go into the character
        // column unchanged.
        if (showCharacters)
            column += (b == 0 || b == 1 || b == 9) ? '.' : static_cast<char>(b);
        if (++onLine == 16) {
            if (showCharacters) {
                text += column;
                column = "  ";
            }
            text += "\r\n";
            // The offset at the start of the next line is the count of bytes written so far, in
            // hexadecimal, so the second line starts with 00000010.
            std::snprintf(buf, sizeof buf, "%08X  ", static_cast<unsigned>(i + 1));
            text += buf;
            onLine = 0;
        }
    }
    if (showCharacters) {
        // Each missing byte takes four blanks, the width of "%02X  ", so the last character column
        // lines up with the ones above. With 5 bytes on the line, 11 gaps are filled.
        for (int k = onLine; k < 16; ++k)
            text += "    ";
        text += column;
    }
    return text;
}
