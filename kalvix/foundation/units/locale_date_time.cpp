// Dates, clock times and durations of CLocaleFormatter.
#include "kalvix/foundation/units/locale_formatter.h"

#include "kalvix/foundation/foundation_internal.h"
#include "kalvix/foundation/string_table.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// The sign texts come from the string table, so their length is not fixed: FormatDurationText
// measures the sign it loaded instead of counting on one char.
constexpr std::uint32_t kTextMinusSign = 33136;
constexpr std::uint32_t kTextPlusSign = 33137;
constexpr std::uint32_t kTextDateEntryFailed = 33146;

bool IsDateFieldChar(char c) { return c == 'y' || c == 'M' || c == 'd'; }

// Stops at 10^18, the largest power of ten a signed 64-bit number holds. An n of zero or less
// gives 1, so the result can always be used as a divisor.
long long Pow10(int n)
{
    long long p = 1;
    for (int i = 0; i < n && i < 18; ++i)
        p *= 10;
    return p;
}

// Compares byte by byte and takes the whole text, so a longer or shorter tail never matches. The
// casts are needed because std::tolower is undefined for the negative values a plain char can
// have.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads the digits of one field: up to the separator (or the end of the text
// when the separator is 0 or absent). Returns false at a non-digit, with
// *stop at it. The text position moves past the digits (not the separator).
struct FieldDigits
{
    // The number the first 18 digits spell; digits after those are counted in 'count' but left out
    // here.
    long long value = 0;
    // All digits met, leading zeros included. It tells "05" from "5", which a fraction needs for
    // its scale, and 0 marks an empty field, whose value is then 0 as well.
    int count = 0;
};

bool ReadDigits(std::string_view text, std::size_t& pos, char separator, FieldDigits& out, std::size_t& stop)
{
    out = {};
    while (pos < text.size()) {
        char c = text[pos];
        if (separator != 0 && c == separator)
            return true;
        if (!IsDigit(c)) {
            stop = pos;
            return false;
        }
        // 18 digits stay below 10^18 and cannot overflow a long long. Longer input is still
        // consumed and counted, so that the caller can report it as too many digits.
        if (out.count < 18)
            out.value = out.value * 10 + (c - '0');
        ++out.count;
        ++pos;
    }
    return true;
}

// The rule for a field whose separator is missing from the rest of the text
// while the rest holds a non-digit: 1 = read the field as 0 without consuming
// text, 2 = fail, 0 = read normally.
int MissingSeparatorRule(std::string_view rest, char separator, char sepA, char sepB)
{
    // Without a separator the field runs to the end of the text, and with one still ahead
    // ReadDigits can find its end: both are the normal case.
    if (separator == 0 || rest.find(separator) != std::string_view::npos)
        return 0;
    std::size_t last = std::string_view::npos;
    // The last non-digit decides. In "5.25" read with "mm:ss.tt" the ':' is missing and the last
    // non-digit is '.', so the minutes become 0 and the seconds field then reads the 5. In "30"
    // there is none, and the field takes all the digits.
    for (std::size_t i = rest.size(); i-- > 0;)
        if (!IsDigit(rest[i])) {
            last = i;
            break;
        }
    if (last == std::string_view::npos)
        return 0;
    return (rest[last] == sepA || rest[last] == sepB) ? 1 : 2;
}

} // namespace

bool IsTimeFieldChar(char c)
{
    return c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 't';
}

// Takes one field off the picture and returns where to go on, or nullptr when no field is left.
// "dd.MM.yyyy" gives 'd', 2, '.' and a pointer to "MM.yyyy"; the last field gives 'y', 4, 0 and a
// pointer to the terminating zero, from which the next call returns nullptr. The pointer leads
// into the caller's picture, which must outlive the loop.
const char* NextPictureField(const char* picture, bool dateMode, char& letter, int& width, char& separator)
{
    letter = 0;
    width = 0;
    separator = 0;
    if (!picture)
        return nullptr;
    // 'M' is a field only in a date and 'm' only in a time; the letters of the other mode count as
    // literal text and are skipped.
    auto isField = [dateMode](char c) { return dateMode ? IsDateFieldChar(c) : IsTimeFieldChar(c); };
    const char* p = picture;
    while (*p && !isField(*p))
        ++p;
    if (!*p)
        return nullptr;
    letter = *p;
    // A run of the same letter is one field. Two runs of one letter parted by a separator, as in
    // "hh.hh", are two fields.
    while (*p == letter) {
        ++width;
        ++p;
    }
    // Only the first char after the run is reported. Where another field follows at once, or the
    // picture ends, the separator stays 0.
    if (*p && !isField(*p))
        separator = *p;
    while (*p && !isField(*p))
        ++p;
    return p;
}

// Works in two directions by width. Width 4 completes a two-digit year: 84 becomes 2084 and 85
// becomes 1985. Other widths shorten a longer year to its last two digits: 2024 becomes 24.
// Negative years pass unchanged, so the -1 of a year that was not read survives for ValidateDate.
long long ExpandYear(long long year, int width)
{
    if (width == 4) {
        if (year >= 100 || year < 0)
            return year;
        return year <= 84 ? year + 2000 : year + 1900;
    }
    if (year >= 0 && year <= 99)
        return year;
    if (year > 99)
        return year % 100;
    return year;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Returns 0 or the code of the first test that fails, with the clock's codes standing in:
// kTimeBadHour for the year, kTimeBadMinute for the month, kTimeBadSecond for the day or a field
// that was not read. Years 0 to 99 pass as they are, as do those from 1985 on.
std::uint16_t ValidateDate(int day, int month, int year)
{
    // Has to come before the range tests, which would otherwise report a missing year as
    // kTimeBadHour and a missing month as kTimeBadMinute.
    if (day == -1 || month == -1 || year == -1)
        return kTimeBadSecond;
    if (year != 0 && ((year >= 100 && year <= 1984) || year < 0))
        return kTimeBadHour;
    if (month < 1 || month > 12)
        return kTimeBadMinute;
    int days = 31;
    // The month is known to be 1 to 12 here. February follows IsLeapYear, so 29 February passes
    // for 2000 and fails for 2100.
    if (month == 2)
        days = IsLeapYear(year) ? 29 : 28;
    else if (month == 4 || month == 6 || month == 9 || month == 11)
        days = 30;
    if (day < 1 || day > days)
        return kTimeBadSecond;
    return 0;
}

// ---- pictures -----------------------------------------------------------------

std::string CLocaleFormatter::BuildTimePicture(int fractionDigits, bool twentyFour, int kind) const
{
    // 'twentyFour' can only force the 24-hour letter; passing false leaves the choice to the
    // locale.
    const char hour = (Is24HourClock() || twentyFour) ? 'H' : 'h';
    // A locale without a separator gets ':' here. With none, the fields would adjoin and
    // NextPictureField would report separator 0, so a reader could not tell where the hour ends.
    const char tsep = GetTimeSeparator() ? GetTimeSeparator() : ':';
    const char dsep = GetDecimalSeparator() ? GetDecimalSeparator() : '.';
    // A second hour letter widens the field to 2, which is what makes AppendDateTimeField pad it.
    // With a 24-hour clock, leading zero, ':' and '.', kind 0 and two fraction digits give
    // "HH:mm:ss.tt".
    std::string lead = HasHourLeadingZero() ? std::string(1, hour) : std::string();
    std::string p;
    switch (kind) {
    case 0: p = lead + hour + tsep + "mm" + tsep + "ss"; break;
    // Kind 1 has no hour field. FormatClockFields adds the hours to the minutes for it, and
    // ParseTime divides them out again.
    case 1: p = std::string("mmm") + tsep + "ss"; break;
    case 2: p = lead + hour + tsep + "mm"; break;
    default: p = lead; break;
    }
    switch (fractionDigits) {
    case 0: break;
    case 1: p += dsep; p += "t"; break;
    case 2: p += dsep; p += "tt"; break;
    case 3: p += dsep; p += "ttt"; break;
    default: p += dsep; break;
    }
    return p;
}

// FormatTimeOfDay and ParseTimeOfDay both walk this picture, so a change here alters what is
// written and what is accepted together. It has no fraction field.
std::string CLocaleFormatter::BuildTimeOfDayPicture() const
{
    const char hour = Is24HourClock() ? 'H' : 'h';
    const char tsep = GetTimeSeparator() ? GetTimeSeparator() : ':';
    std::string p = HasHourLeadingZero() ? std::string(1, hour) : std::string();
    p += hour;
    p += tsep;
    p += "mm";
    p += tsep;
    p += "ss";
    return p;
}

std::string CLocaleFormatter::BuildDurationPicture(int timeFormat) const
{
    // Unlike the clock pictures, a separator the locale lacks is left out here, not replaced by a
    // default.
    auto sep = [](char c) { return c ? std::string(1, c) : std::string(); };
    const std::string d = sep(GetDecimalSeparator());
    const std::string c = sep(GetTimeSeparator());
    // A negative count would turn into a huge size in the string's constructor, hence the clamp to
    // 0.
    const std::string t(m_fractionDigits > 0 ? m_fractionDigits : 0, 't');
    switch (timeFormat) {
    case 0: return t;
    case 1: return "ss" + d + t;
    case 2: return "mm" + c + "ss" + d + t;
    case 3: return "hh" + c + "mm" + c + "ss";
    // Formats 4 and 5 repeat one letter: the second run holds the decimals of a minute or an hour.
    // ParseDurationByPicture counts the runs to tell them apart.
    case 4: return "mm" + d + "mm";
    case 5: return "hh" + d + "hh";
    case 6: return "hh" + c + "mm";
    default: return {};
    }
}

// ---- writing ----------------------------------------------------------------------

void CLocaleFormatter::AppendDateTimeField(std::string& text, char letter, long long value, int width,
                                           char separator, int fractionDigits, bool keepZeroHour) const
{
    char buf[64];
    switch (letter) {
    case 'h':
        // Maps 13 to 1, and both 0 and 12 to 0, which is then shown as 12 unless the caller wants
        // to keep the zero. The caller must work out AM or PM from the hour before this step,
        // since the result no longer tells.
        value %= 12;
        if (value == 0 && !keepZeroHour)
            value = 12;
        [[fallthrough]];
    case 'H':
    case 'M':
    case 'd':
    case 'm':
    case 's':
        // Only a width of exactly 2 pads. The three-letter minutes field of kind 1 writes 5 as
        // "5", not "005".
        std::snprintf(buf, sizeof buf, width == 2 ? "%02lld" : "%lld", value);
        text += buf;
        break;
    case 't': {
        if (fractionDigits <= 0)
            break;
        const long long p = Pow10(fractionDigits);
        // Rounds the milliseconds to the wanted digits: 456 at two digits is (0.456 + 0.005) * 100
        // = 46.1, cut to 46.
        long long v = static_cast<long long>((static_cast<double>(value) / 1000.0 + 0.5 / p) * p);
        // 999 ms at two digits rounds up to a whole second, which the fields
        // in front no longer show: stay at the largest fraction instead.
        if (v >= p)
            v = p - 1;
        // Back to milliseconds, so that three padded digits can be cut from the left: 46 becomes
        // "460", of which "46" is written. The padding keeps the leading zeros of small fractions.
        long long ms = static_cast<long long>(static_cast<double>(v) / p * 1000.0);
        std::snprintf(buf, sizeof buf, "%03lld", ms);
        // At most the three chars in the buffer are taken, even when more fraction digits are
        // asked for.
        text.append(buf, std::min<std::size_t>(std::char_traits<char>::length(buf), fractionDigits));
        break;
    }
    case 'y':
        // The width serves twice: it picks the form of the year in ExpandYear and pads the result,
        // so 2005 is "05" at width 2 and 5 is "2005" at width 4.
        std::snprintf(buf, sizeof buf, "%0*lld", width, ExpandYear(value, width));
        text += buf;
        break;
    default:
        break;
    }
    // The separator belongs to the field in front of it. It is 0 for a last field with nothing
    // behind it, so nothing trails there.
    if (separator != 0)
        text += separator;
}

std::string CLocaleFormatter::FormatDateFields(int day, int month, int year) const
{
    std::string text;
    const std::string picture = GetShortDateFormat();
    const char* p = picture.c_str();
    char letter;
    int width;
    char separator;
    while ((p = NextPictureField(p, true, letter, width, separator)) != nullptr) {
        int value = letter == 'd' ? day : letter == 'M' ? month : year;
        // A zero part is left out along with the separator after it. With "dd.MM.yyyy", a day of 0
        // leaves "03.2024".
        if (value == 0)
            continue;
        AppendDateTimeField(text, letter, value, width, separator, 0, false);
    }
    return text;
}

std::string CLocaleFormatter::FormatCurrentDate() const
{
    return FormatDateFromTm(Now());
}

std::string CLocaleFormatter::FormatDateFromTm(const struct tm& t) const
{
    // struct tm counts months from 0 and years from 1900: March 2024 is stored as 2 and 124.
    return FormatDateFields(t.tm_mday, t.tm_mon + 1, t.tm_year + 1900);
}

std::string CLocaleFormatter::FormatTimeOfDay(int hour, int minute, int second, bool noDesignator) const
{
    std::string text;
    const std::string picture = BuildTimeOfDayPicture();
    const char* p = picture.c_str();
    char letter;
    int width;
    char separator;
    while ((p = NextPictureField(p, false, letter, width, separator)) != nullptr) {
        int value = (letter == 'H' || letter == 'h') ? hour : letter == 'm' ? minute : second;
        // Here -1 means "leave out", since 0 is a valid hour, minute and second. The field's own
        // separator goes with it, and an hour of -1 also drops the designator below.
        if (value == -1)
            continue;
        AppendDateTimeField(text, letter, value, width, separator, 0, false);
    }
    // Tests the hour as passed in, 0 to 23, so 0 to 11 take the AM text and 12 to 23 the PM text.
    // The designator follows the digits directly; any space has to be part of its text.
    if (!Is24HourClock() && !noDesignator && hour != -1)
        text += hour < 12 ? GetAMDesignator() : GetPMDesignator();
    return text;
}

std::string CLocaleFormatter::FormatCurrentTime(bool noDesignator) const
{
    return FormatTimeOfDayFromTm(Now(), noDesignator);
}

std::string CLocaleFormatter::FormatTimeOfDayFromTm(const struct tm& t, bool noDesignator) const
{
    return FormatTimeOfDay(t.tm_hour, t.tm_min, t.tm_sec, noDesignator);
}

std::string CLocaleFormatter::FormatClockFields(long long hour, int minute, int second, int millisecond,
                                                int fractionDigits, bool keepZeroHour, bool twentyFour,
                                                int kind) const
{
    std::string text;
    const std::string picture = BuildTimePicture(fractionDigits, twentyFour, kind);
    const char* p = picture.c_str();
    char letter;
    int width;
    char separator;
    while ((p = NextPictureField(p, false, letter, width, separator)) != nullptr) {
        long long value = 0;
        switch (letter) {
        case 'H': case 'h': value = hour; break;
        // Kind 1 shows no hours, so they are folded into the minutes: 2 hours and 5 minutes are
        // written as 125.
        case 'm': value = kind == 1 ? minute + 60 * hour : minute; break;
        case 's': value = second; break;
        case 't': value = millisecond; break;
        default: break;
        }
        AppendDateTimeField(text, letter, value, width, separator, fractionDigits, keepZeroHour);
    }
    // The first and last tests mirror the choice of 'H' or 'h' in BuildTimePicture, so a
    // designator appears only beside a 12-hour field. Kinds other than 0 never get one.
    if (!twentyFour && kind == 0 && !Is24HourClock())
        text += hour < 12 ? GetAMDesignator() : GetPMDesignator();
    return text;
}

// Only the hours are unbounded; the other parts are remainders. 90,061,001 ms gives 25 hours, 1
// minute, 1 second and 1 ms. A negative time would give negative parts, which is why
// FormatDurationText removes the sign before it splits.
void CLocaleFormatter::SplitHours(long long ms, long long& hours, int& minutes, int& seconds, int& milliseconds)
{
    hours = ms / 3600000;
    minutes = static_cast<int>(ms / 60000 % 60);
    seconds = static_cast<int>(ms / 1000 % 60);
    milliseconds = static_cast<int>(ms % 1000);
}

// The minutes take in the hours: 5,400,000 ms gives 90 minutes.
void CLocaleFormatter::SplitMinutes(long long ms, long long& minutes, int& seconds, int& milliseconds)
{
    minutes = ms / 60000;
    seconds = static_cast<int>(ms / 1000 % 60);
    milliseconds = static_cast<int>(ms % 1000);
}

void CLocaleFormatter::SplitSeconds(long long ms, long long& seconds, int& milliseconds)
{
    seconds = ms / 1000;
    milliseconds = static_cast<int>(ms % 1000);
}

namespace {

// Scales a fraction (0..1) to 'digits' decimals with the carry rule of the
// decimal-minute and decimal-hour formats. Returns the digits; carry is set
// when the fraction rounds up to a whole unit.
long long ScaleFraction(double fraction, int digits, bool& carry)
{
    const long long scale = Pow10(digits);
    double scaled = fraction * static_cast<double>(scale);
    double whole = std::floor(scaled);
    carry = false;
    // Rounds half up. 0.254 at two digits is 25.4 and gives 25; 0.256 gives 26.
    if (scaled - whole >= 0.5) {
        // At the largest fraction, rounding up would need one more digit: 0.999 at two digits
        // would become 100 and read as ".100". The caller gets 0 and adds one to the unit in front
        // instead.
        if (whole >= static_cast<double>(scale - 1)) {
            carry = true;
            return 0;
        }
        whole += 1;
    }
    return static_cast<long long>(whole);
}

} // namespace

namespace {

// "%.*lld" of a value that is not negative: at least 'digits' digits. A
// table's time column writes one of these per row.
void AppendDigits(std::string& text, long long value, int digits)
{
    // 24 chars hold the 20 digits a 64-bit number can have. The padding loop is not bounded by the
    // buffer, so 'digits' must not exceed 24.
    char reversed[24];
    int count = 0;
    unsigned long long n = static_cast<unsigned long long>(value);
    // The body runs at least once, so 0 still yields a digit.
    do {
        reversed[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count < digits)
        reversed[count++] = '0';
    while (count > 0)
        text.push_back(reversed[--count]);
}

} // namespace

std::string CLocaleFormatter::FormatDurationText(long long milliseconds, int timeFormat, bool pad, bool plusSign,
                                                 bool fraction) const
{
    std::string sign = plusSign ? LoadStringText(kTextPlusSign) : std::string();
    // The minus replaces a requested plus. From here on the value is a magnitude, so halves round
    // away from zero for negative durations; a duration of zero keeps the plus sign if one was
    // asked for.
    if (milliseconds < 0) {
        sign = LoadStringText(kTextMinusSign);
        milliseconds = -milliseconds;
    }
    const int n = m_fractionDigits;
    // Milliseconds in one unit of the last fraction digit: 1000 for no digits, 10 for two, 1 for
    // three. More digits would divide down to 0, so the step is held at 1 to keep the divisions
    // below valid.
    const long long step = std::max<long long>(1, 1000 / Pow10(n));
    // Rounding has to come before the split so that a carry reaches the larger units. At two
    // digits 59,996 ms has a remainder of 6 and becomes 60,000, written as "01:00.00" in format 2;
    // rounding the fraction afterwards could not move the minutes.
    if (timeFormat == 1 || timeFormat == 2) {
        const long long remainder = static_cast<std::uint32_t>(milliseconds) % step;
        if (remainder * 2 >= step)
            milliseconds += step - remainder;
        else
            milliseconds -= remainder;
    }
    const std::string s(1, GetDecimalSeparator() ? GetDecimalSeparator() : '.');
    const std::string c(1, GetTimeSeparator() ? GetTimeSeparator() : ':');
    char buf[128];
    std::string text = sign;
    auto fractionText = [&](int ms) {
        char f[32];
        // Padded to the full number of digits, since 50 ms at two digits is 5 units and has to
        // read "05".
        std::snprintf(f, sizeof f, "%0*lld", n, static_cast<long long>(ms / step));
        return s + f;
    };

    // The leading unit takes whatever does not fit below it, so long durations grow in front
    // instead of wrapping. An unknown format leaves the sign alone.
    switch (timeFormat) {
    case 0:
        AppendDigits(text, milliseconds, pad ? 2 : 1);
        break;
    case 1: {
        long long seconds;
        int ms;
        SplitSeconds(milliseconds, seconds, ms);
        AppendDigits(text, seconds, 2);
        if (fraction)
            text += fractionText(ms);
        break;
    }
    case 2: {
        long long minutes;
        int seconds, ms;
        SplitMinutes(milliseconds, minutes, seconds, ms);
        AppendDigits(text, minutes, 2);
        text += c;
        AppendDigits(text, seconds, 2);
        if (fraction)
            text += fractionText(ms);
        break;
    }
    // Formats 3 and 6 are not rounded; what lies below their last field is dropped. 3,599,999 ms
    // is "00:59:59" here and "00:59" in format 6.
    case 3: {
        long long hours;
        int minutes, seconds, ms;
        SplitHours(milliseconds, hours, minutes, seconds, ms);
        AppendDigits(text, hours, 2);
        text += c;
        AppendDigits(text, minutes, 2);
        text += c;
        AppendDigits(text, seconds, 2);
        break;
    }
    case 4: {
        long long minutes;
        int seconds, ms;
        SplitMinutes(milliseconds, minutes, seconds, ms);
        bool carry;
        // The rest of the minute as a fraction of it: 90,000 ms is 1 minute and 30 / 60 = 0.5, so
        // "1.50" at two digits. 59,800 ms gives 0.9967, which carries and is written as "1.00".
        long long f = ScaleFraction((seconds + ms / 1000.0) / 60.0, m_decimalMinutesDigits, carry);
        if (carry)
            ++minutes;
        std::snprintf(buf, sizeof buf, "%lld%s%0*lld", minutes, s.c_str(), m_decimalMinutesDigits, f);
        text += buf;
        break;
    }
    case 5: {
        long long hours;
        int minutes, seconds, ms;
        SplitHours(milliseconds, hours, minutes, seconds, ms);
        bool carry;
        // Minutes, seconds and milliseconds are first brought to minutes, then to a fraction of
        // the hour: 5,400,000 ms is 1 hour and 30 / 60, so "1.50" at two digits.
        long long f = ScaleFraction((seconds / 60.0 + minutes + ms / 60000.0) / 60.0, m_decimalHoursDigits, carry);
        if (carry)
            ++hours;
        std::snprintf(buf, sizeof buf, "%lld%s%0*lld", hours, s.c_str(), m_decimalHoursDigits, f);
        text += buf;
        break;
    }
    case 6: {
        long long hours;
        int minutes, seconds, ms;
        SplitHours(milliseconds, hours, minutes, seconds, ms);
        std::snprintf(buf, sizeof buf, "%.2lld%s%.2d", hours, c.c_str(), minutes);
        text += buf;
        break;
    }
    default:
        break;
    }
    if (timeFormat == 1 || timeFormat == 2) {
        // The search starts behind the sign, whose text could itself hold the separator char.
        std::size_t point = text.find(s[0], sign.size());
        if (point != std::string::npos && text.size() - point - 1 > static_cast<std::size_t>(n))
            text.resize(point + 1 + n);
    }
    return text;
}

// ---- reading ----------------------------------------------------------------------

bool ParseDateByPicture(std::string_view text, int& year, int& month, int& day, std::uint16_t& status,
                        std::string_view picture)
{
    status = 0;
    // -1 marks a field the text never reached, as the year of "24.12" read with "dd.MM.yyyy".
    // ValidateDate turns it into an error, so a date cannot be cut short.
    day = month = year = -1;
    // NextPictureField reads up to a terminating zero, which a string_view does not promise; the
    // copy supplies one and keeps 'p' valid through the loop.
    std::string pic(picture);
    const char* p = pic.c_str();
    std::size_t pos = 0;
    char letter;
    int width;
    char separator;
    while (pos < text.size() && (p = NextPictureField(p, true, letter, width, separator)) != nullptr) {
        FieldDigits digits;
        std::size_t stop = 0;
        if (!ReadDigits(text, pos, separator, digits, stop))
            return false;
        // The cap makes the cast to int fit, and a capped value is still far outside the range of
        // a day or month.
        const int value = static_cast<int>(std::min<long long>(digits.value, 1000000));
        switch (letter) {
        case 'M':
            if (digits.count > 2)
                status |= kTimeTooManyDigits;
            month = value;
            break;
        case 'd':
            if (digits.count > 2)
                status |= kTimeTooManyDigits;
            day = value;
            break;
        case 'y':
            // The picture sets the limit: "yy" takes two digits and "yyyy" four. Fewer are
            // accepted and completed below.
            if (digits.count > width)
                status |= kTimeTooManyDigits;
            year = value;
            break;
        default:
            status |= kTimeBadText;
            break;
        }
        // ReadDigits stops in front of the separator, so it is stepped over here; otherwise the
        // next field would meet it first.
        if (pos < text.size() && separator != 0 && text[pos] == separator)
            ++pos;
    }
    if (status != 0)
        return false;
    // Two-digit input is completed whatever the picture's width, so "24" becomes 2024 before the
    // range check.
    year = static_cast<int>(ExpandYear(year, 4));
    // An empty field, as the month in "1..2024", reads as 0. It is reported as bad text here,
    // before ValidateDate could report it as a value out of range.
    if (day == 0 || month == 0) {
        status = kTimeBadText;
        return false;
    }
    status = ValidateDate(day, month, year);
    return status == 0;
}

bool CLocaleFormatter::ParseDate(std::string_view text, int& year, int& month, int& day, std::uint16_t& status,
                                 bool showMessage) const
{
    const std::string picture = GetShortDateFormat();
    if (ParseDateByPicture(text, year, month, day, status, picture))
        return true;
    if (showMessage) {
        // The message can name its placeholder either way; both become the date picture, so the
        // user sees the expected form. Whether it is shown does not change the status or the
        // result.
        std::string message = LoadStringText(kTextDateEntryFailed);
        ReplaceText(message, "%s", picture);
        ReplaceText(message, "%1", picture);
        std::string expanded;
        ExpandPlaceholders(message, expanded, 8);
        ShowMessage(expanded);
    }
    return false;
}

namespace {

// Three non-empty groups of digits separated by exactly two separators.
bool IsThreeGroups(std::string_view text, char separator)
{
    // "1:02:03" passes; "1:02", "1::03", "1:02:" and "1:02:03:04" do not. Length and range of the
    // groups are left to the parsers. A separator of 0 matches nothing, so every text fails then.
    int groups = 0;
    int digits = 0;
    for (char c : text) {
        if (IsDigit(c)) {
            ++digits;
        } else if (c == separator && separator != 0) {
            if (digits == 0)
                return false;
            ++groups;
            digits = 0;
        } else {
            return false;
        }
    }
    return groups == 2 && digits > 0;
}

} // namespace

bool CLocaleFormatter::ParseDateChecked(std::string_view text, int& year, int& month, int& day,
                                        std::uint16_t& status) const
{
    // The shape is tested before anything is parsed: on failure only the status is written, and
    // year, month and day keep what the caller had in them.
    if (!IsThreeGroups(text, GetDateSeparator())) {
        status = kTimeBadText;
        return false;
    }
    return ParseDate(text, year, month, day, status, false);
}

int CLocaleFormatter::CountTimeFractionDigits(std::string_view text) const
{
    const char tsep = GetTimeSeparator();
    const char dsep = GetDecimalSeparator();
    // Besides refusing text that cannot be a time, this makes sure that a separator found in the
    // loop has a char before it, which text[i - 1] relies on.
    if (text.empty() || !IsDigit(text[0]))
        return 0;
    bool decimalSeen = false;
    bool counting = false;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (counting)
                ++count;
        } else if (c == dsep && dsep != 0) {
            if (decimalSeen)
                return 0;
            decimalSeen = true;
            // Digits count as a fraction only when the point directly follows a digit:
            // "1:02:03.25" gives 2.
            counting = IsDigit(text[i - 1]);
        } else if (c == tsep && tsep != 0) {
            continue;
        } else {
            return 0;
        }
    }
    return count;
}

bool CLocaleFormatter::ParseTime(std::string_view text, int& hour, int& minute, int& second, int& millisecond,
                                 std::uint16_t& status, int kind, bool useClock, bool twentyFour) const
{
    // -1 says that no hour was read, which the checks at the end depend on. The other parts start
    // at 0, so "5:30" is complete without its seconds, while an empty text fails on the hour in
    // kind 0.
    hour = -1;
    minute = second = millisecond = 0;
    status = 0;
    const bool clock24 = useClock ? twentyFour : Is24HourClock();
    // The picture is fitted to the text: its 't' run is as long as the fraction found there, and
    // text without a fraction gets no such field. Whether the hour letter is 'H' or 'h' does not
    // matter, since both are read alike below.
    const std::string picture = BuildTimePicture(CountTimeFractionDigits(text), false, kind);
    const char tsep = GetTimeSeparator();
    const char dsep = GetDecimalSeparator();
    const std::string am = GetAMDesignator();
    const std::string pm = GetPMDesignator();
    bool isAm = false, isPm = false;

    const char* p = picture.c_str();
    std::size_t pos = 0;
    char letter;
    int width;
    char separator;
    while (pos < text.size() && (p = NextPictureField(p, false, letter, width, separator)) != nullptr) {
        FieldDigits digits;
        const std::string_view rest = text.substr(pos);
        const int rule = MissingSeparatorRule(rest, separator, tsep, dsep);
        // Rule 1 skips this whole block and the next: the field counts as 0 and its text is left
        // for the next field.
        if (rule == 2) {
            status |= kTimeBadText;
            return false;
        }
        if (rule == 0) {
            std::size_t stop = 0;
            if (!ReadDigits(text, pos, separator, digits, stop)) {
                const std::string_view tail = text.substr(stop);
                // A designator is accepted only behind the seconds of a kind 0 time on a 12-hour
                // clock, and the entire rest of the text must equal it. "1:02:03PM" stops at the
                // 'P', and the tail "PM" is compared.
                const bool designatorField = letter == 's' && kind == 0 && !clock24;
                if (designatorField && !am.empty() && EqualNoCase(tail, am))
                    isAm = true;
                else if (designatorField && !pm.empty() && EqualNoCase(tail, pm))
                    isPm = true;
                else {
                    status |= kTimeBadText;
                    return false;
                }
                pos = text.size();
            }
        }
        const int value = static_cast<int>(std::min<long long>(digits.value, 1000000));
        switch (letter) {
        case 'H':
        case 'h':
            if (digits.count > 2)
                status |= kTimeTooManyDigits;
            hour = value;
            break;
        case 'm':
            // Kind 1 carries the hours in its minutes and may need three digits, as 125 for 2
            // hours and 5 minutes.
            if (digits.count > (kind == 1 ? 3 : 2))
                status |= kTimeTooManyDigits;
            minute = value;
            break;
        case 's':
            if (digits.count > 2)
                status |= kTimeTooManyDigits;
            second = value;
            break;
        case 't':
            if (digits.count > 3)
                status |= kTimeBadFraction;
            // The digit count sets the weight: "5" is 500 ms, "25" is 250 and "125" is 125.
            millisecond = digits.count == 1 ? value * 100 : digits.count == 2 ? value * 10 : value;
            break;
        default:
            status |= kTimeBadText;
            return false;
        }
        if (rule == 0 && pos < text.size() && separator != 0 && text[pos] == separator)
            ++pos;
    }

    if (kind == 0) {
        // 12 AM becomes 0 and 12 PM stays 12; 1 to 11 gain 12 with PM only. Without a designator
        // the hour is kept as typed, and anything above 12 is an error. This has to precede the 0
        // to 23 check, which expects the converted hour.
        if (!clock24) {
            if (hour > 12)
                status |= kTimeBadHour;
            else if (hour == 12 && isAm)
                hour = 0;
            else if (hour >= 0 && hour < 12 && isPm)
                hour += 12;
        }
        if (hour < 0 || hour > 23)
            status |= kTimeBadHour;
        if (minute < 0 || minute > 59)
            status |= kTimeBadMinute;
    } else if (kind == 1) {
        if (hour != -1)
            status |= kTimeBadHour;
        if (minute < 0 || minute > 998)
            status |= kTimeBadMinute;
    }
    if (second < 0 || second > 59)
        status |= kTimeBadSecond;
    if (millisecond < 0 || millisecond > 999)
        status |= kTimeBadFraction;
    // The codes are gathered up to here, so several can be set at once. The parts read so far stay
    // in the outputs even on failure.
    if (status != 0)
        return false;
    if (kind == 1) {
        // The hour must be taken before the minutes are reduced: 125 gives 2 and leaves 5.
        hour = minute / 60;
        minute %= 60;
    }
    return true;
}

bool CLocaleFormatter::ParseTimeChecked(std::string_view text, int& hour, int& minute, int& second,
                                        int& millisecond, std::uint16_t& status, int kind) const
{
    // Only digits and time separators pass, so a designator or a decimal fraction that ParseTime
    // itself would take is refused here.
    if (!IsThreeGroups(text, GetTimeSeparator())) {
        status = kTimeBadText;
        return false;
    }
    return ParseTime(text, hour, minute, second, millisecond, status, kind);
}

bool CLocaleFormatter::ParseTimeOfDay(std::string_view text, int& hour, int& minute, int& second,
                                      std::uint16_t& status) const
{
    // All parts start at 0, so missing ones count as zero: "7" is 7:00:00, and an empty text
    // succeeds as midnight.
    hour = minute = second = 0;
    status = 0;
    const std::string picture = BuildTimeOfDayPicture();
    const char* p = picture.c_str();
    std::size_t pos = 0;
    char letter;
    int width;
    char separator;
    while (pos < text.size() && (p = NextPictureField(p, false, letter, width, separator)) != nullptr) {
        FieldDigits digits;
        std::size_t stop = 0;
        // There is no handling of AM or PM here: a designator is bad text, and the hour is read as
        // 0 to 23 even when the picture uses 'h'.
        if (!ReadDigits(text, pos, separator, digits, stop)) {
            status |= kTimeBadText;
            return false;
        }
        if (digits.count > 2)
            status |= kTimeTooManyDigits;
        const int value = static_cast<int>(std::min<long long>(digits.value, 1000000));
        switch (letter) {
        case 'H': case 'h': hour = value; break;
        case 'm': minute = value; break;
        case 's': second = value; break;
        default:
            status |= kTimeBadText;
            return false;
        }
        if (pos < text.size() && separator != 0 && text[pos] == separator)
            ++pos;
    }
    if (hour < 0 || hour > 23)
        status |= kTimeBadHour;
    if (minute < 0 || minute > 59)
        status |= kTimeBadMinute;
    if (second < 0 || second > 59)
        status |= kTimeBadSecond;
    return status == 0;
}

bool CLocaleFormatter::ParseTimeOfDayChecked(std::string_view text, int& hour, int& minute, int& second,
                                             std::uint16_t& status) const
{
    // Unlike ParseTimeOfDay, this demands hour, minute and second, so "7" and an empty text fail.
    // The parts are left untouched then.
    if (!IsThreeGroups(text, GetTimeSeparator())) {
        status = kTimeBadText;
        return false;
    }
    return ParseTimeOfDay(text, hour, minute, second, status);
}

bool CLocaleFormatter::ParseTimeOfDayEx(std::string_view text, int& hour, int& minute, int& second,
                                        int& millisecond, std::uint16_t& status, int) const
{
    millisecond = 0;
    if (GetDecimalSeparator() == GetTimeSeparator())   // no fraction can be told apart
        return ParseTimeOfDay(text, hour, minute, second, status);
    const std::size_t lastField = text.rfind(GetTimeSeparator());
    // Only a point in the last field starts a fraction. One further in front, as in "1.5:30",
    // stays in the text and makes ParseTimeOfDay fail on it.
    const std::size_t point = text.find(GetDecimalSeparator(), lastField == std::string_view::npos ? 0 : lastField);
    if (point == std::string_view::npos)
        return ParseTimeOfDay(text, hour, minute, second, status);
    const std::string_view fraction = text.substr(point + 1);
    int scale = 100;
    for (const char c : fraction) {
        if (c < '0' || c > '9') {
            // ParseTimeOfDay, which would reset these, is not reached on this path.
            hour = minute = second = 0;
            status = kTimeBadFraction;
            return false;
        }
        // The weights run 100, 10, 1 and then 0: "25" is 200 + 50 = 250, and "1239" gives 123. A
        // point with nothing behind it adds nothing.
        millisecond += (c - '0') * scale;   // digits past the third are dropped
        scale /= 10;
    }
    return ParseTimeOfDay(text.substr(0, point), hour, minute, second, status);
}

bool ParseDurationByPicture(std::string_view text, std::string_view picture, int timeFormat, long long& hour,
                            long long& minute, int& second, int& millisecond, std::uint16_t& status,
                            int fractionDigits, int decimalMinutesDigits, int decimalHoursDigits)
{
    // Missing parts count as zero. The parts are not normalized either: "90" in format 1 comes
    // back as 90 seconds and 0 minutes, so the caller has to add them up.
    hour = minute = 0;
    second = millisecond = 0;
    status = 0;
    std::string pic(picture);
    const char* p = pic.c_str();
    std::size_t pos = 0;
    char letter;
    int width;
    char separator;
    int hourFields = 0, minuteFields = 0;
    while (pos < text.size() && (p = NextPictureField(p, false, letter, width, separator)) != nullptr) {
        FieldDigits digits;
        // Lets a leading unit be left out: "5.25" in "mm:ss.tt" is 0 minutes, 5 seconds and 250
        // ms.
        const int rule = MissingSeparatorRule(text.substr(pos), separator, ':', '.');
        if (rule == 2) {
            status |= kTimeBadText;
            return false;
        }
        if (rule == 0) {
            std::size_t stop = 0;
            if (!ReadDigits(text, pos, separator, digits, stop)) {
                status |= kTimeBadText;
                return false;
            }
        }
        const long long v = digits.value;
        const int d = digits.count;
        switch (letter) {
        case 'h':
        case 'H':
            ++hourFields;
            if (timeFormat == 5 && hourFields == 2) {
                if (d > decimalHoursDigits)
                    status |= kTimeTooManyDigits;
                // The digits behind the point are a fraction of an hour, scaled by their count:
                // "1.25" gives 25 / 100 * 60 = 15 minutes and "1.05" gives 3. What is left of the
                // last minute is rounded to whole seconds.
                const double minutes = static_cast<double>(v) / static_cast<double>(Pow10(d)) * 60.0;
                minute = static_cast<long long>(minutes);
                second = static_cast<int>(std::floor((minutes - std::floor(minutes)) * 60.0 + 0.5));
            } else {
                hour = v;
            }
            break;
        case 'm':
            ++minuteFields;
            if (timeFormat == 4 && minuteFields == 2) {
                if (d > decimalMinutesDigits)
                    status |= kTimeTooManyDigits;
                // The same for a fraction of a minute: "2.5" gives 5 / 10 * 60 = 30 seconds. The
                // rest is rounded to tenths, so "0.01", which is 0.6 seconds, gives 600 ms.
                const double seconds = static_cast<double>(v) / static_cast<double>(Pow10(d)) * 60.0;
                second = static_cast<int>(seconds);
                millisecond = static_cast<int>(std::floor((seconds - std::floor(seconds)) * 10.0 + 0.5)) * 100;
            } else {
                // Two digits are the limit only where hours stand in front; leading minutes may be
                // as long as needed.
                if ((timeFormat == 3 || timeFormat == 6) && d > 2)
                    status |= kTimeTooManyDigits;
                minute = v;
            }
            break;
        case 's':
            if ((timeFormat == 2 || timeFormat == 3) && d > 2)
                status |= kTimeTooManyDigits;
            // Seconds lead in format 1 and can be large there; the cap keeps them within an int.
            second = static_cast<int>(std::min<long long>(v, 1000000000));
            break;
        case 't':
            if (timeFormat == 1 || timeFormat == 2) {
                if (d > fractionDigits)
                    status |= kTimeTooManyDigits;
                // Scaled by the digits typed, not by the picture: "5" is 500 ms and "05" is 50.
                millisecond = static_cast<int>(v * 1000 / Pow10(d));
            } else {
                // In format 0 the 't' field is the whole duration in milliseconds and is returned
                // unsplit, capped to fit an int.
                millisecond = static_cast<int>(std::min<long long>(v, 1000000000));
            }
            break;
        default:
            status |= kTimeBadText;
            return false;
        }
        if (rule == 0 && pos < text.size() && separator != 0 && text[pos] == separator)
            ++pos;
    }
    // Only a unit with a larger one in front of it is held to its range. "90:00" is valid in
    // format 2, while "1:90" is not valid in format 6.
    switch (timeFormat) {
    case 3:
        if (minute < 0 || minute > 59)
            status |= kTimeBadMinute;
        if (second < 0 || second > 59)
            status |= kTimeBadSecond;
        break;
    case 2:
        if (second < 0 || second > 59)
            status |= kTimeBadSecond;
        if (millisecond < 0 || millisecond > 999)
            status |= kTimeBadFraction;
        break;
    case 1:
        if (millisecond < 0 || millisecond > 999)
            status |= kTimeBadFraction;
        break;
    case 6:
        if (minute < 0 || minute > 59)
            status |= kTimeBadMinute;
        break;
    default:
        break;
    }
    return status == 0;
}

bool CLocaleFormatter::ParseDurationByType(std::string_view text, int timeFormat, long long& hour,
                                           long long& minute, int& second, int& millisecond,
                                           std::uint16_t& status) const
{
    // Picture and digit limits come from the same settings that FormatDurationText writes with, so
    // a change to the fraction digits moves both sides.
    return ParseDurationByPicture(text, BuildDurationPicture(timeFormat), timeFormat, hour, minute, second,
                                  millisecond, status, m_fractionDigits, m_decimalMinutesDigits,
                                  m_decimalHoursDigits);
}
