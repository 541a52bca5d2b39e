/*
 * Writes numbers as text and reads them back by working in the C locale's form, with "." as
 * decimal point, and translating separators before parsing or after printing. Settings come from
 * the formatter's own cached copy when it has one, otherwise from a process-wide object that
 * SetUser overwrites. Written values pass through FixedText or PrintF, then separator replacement
 * and grouping. Read text passes through NormalizeNumberText and then the C library's strto
 * functions. IsNumberText is a separate, stricter grammar check that the converting functions do
 * not run. User settings, message handler and clock are function-local statics shared by all
 * formatters.
 */
#include "kalvix/foundation/units/locale_formatter.h"

#include "kalvix/foundation/foundation_internal.h"
#include "kalvix/foundation/units/fixed_digits.h"
#include "kalvix/foundation/string_table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <mutex>

namespace {

constexpr std::size_t kMaxNumberText = 499;
// Limit of GroupDigits. A 20-character 64-bit value grouped digit by digit takes 39 characters, so
// only longer text passed to GroupDigits directly is cut.
constexpr std::size_t kMaxGroupedText = 129;

// A function-local static is built on first use, so static initialisers in other sources can
// already ask for the settings.
CLocaleSettings& UserSettings()
{
    static CLocaleSettings settings;
    return settings;
}

// The attribute lets the compiler check the arguments against the format string.
std::string PrintF(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string PrintF(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    // uselocale switches only the calling thread. Without the switch a process locale with "," as
    // decimal point would show in the text, and FormatDouble, which searches for ".", would miss
    // it. The old locale must be restored before returning.
    locale_t old = uselocale(CLocale());
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    uselocale(old);
    va_end(args);
    if (n < 0)
        return {};
    // vsnprintf returns the length the full text would have had, so a longer text is limited to
    // the 511 characters actually stored.
    return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

// "%.*f" in the C locale (a negative precision is printf's default of 6):
// the same digits, correctly rounded, without printf's format parsing and
// locale switch (a grid or an export formats millions of values).
std::string FixedText(double value, int precision)
{
    char buffer[512];
    // A null result means no digits were written here, and the general conversion below takes
    // over.
    if (char* end = WriteFixedDigits(buffer, value, precision < 0 ? 6 : precision))
        return std::string(buffer, end);
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision < 0 ? 6 : precision);
    // to_chars fails when the text does not fit the buffer, for instance 340 decimals after 172 or
    // more integer digits. PrintF then supplies the first 511 characters instead of nothing.
    if (error != std::errc())
        return precision < 0 ? PrintF("%f", value) : PrintF("%.*f", precision, value);
    return std::string(buffer, end);
}

// The slot holds an empty function until SetMessageHandler fills it, so callers must test it
// before calling.
CLocaleFormatter::MessageHandler& MessageHandlerSlot()
{
    static CLocaleFormatter::MessageHandler handler;
    return handler;
}

CLocaleFormatter::ClockFunction& ClockSlot()
{
    static CLocaleFormatter::ClockFunction clock;
    return clock;
}

} // namespace

CLocaleSettings CLocaleSettings::Germany()
{
    // Fields not assigned here keep the struct's defaults: 24-hour clock, two fraction digits,
    // groups of three and ":" between time fields.
    CLocaleSettings s;
    s.languageName = "German (Germany)";
    s.languageAbbreviation = "DEU";
    s.countryName = "Germany";
    s.shortDatePicture = "dd.MM.yyyy";
    s.longDatePicture = "dddd, d. MMMM yyyy";
    s.thousandsSeparator = '.';
    s.decimalSeparator = ',';
    s.dateSeparator = '.';
    s.listSeparator = ';';
    return s;
}

CLocaleSettings CLocaleSettings::UnitedStates()
{
    // The separators are left at the defaults, "," for thousands and lists, "." for decimals, "/"
    // for dates and ":" for times.
    CLocaleSettings s;
    s.clockType = 0;
    s.hourLeadingZero = 0;
    s.languageName = "English (United States)";
    s.languageAbbreviation = "ENU";
    s.countryName = "United States";
    s.amDesignator = "AM";
    s.pmDesignator = "PM";
    s.shortDatePicture = "M/d/yyyy";
    s.longDatePicture = "dddd, MMMM d, yyyy";
    return s;
}

const CLocaleSettings& CLocaleSettings::User()
{
    return UserSettings();
}

void CLocaleSettings::SetUser(const CLocaleSettings& settings)
{
    // Assigns in place, so references obtained from User() see the new values. Formatters with a
    // cache keep their old copy until LoadLocaleSettings is called.
    UserSettings() = settings;
}

CLocaleFormatter::CLocaleFormatter(bool withCache)
{
    if (withCache)
        LoadLocaleSettings();
}

CLocaleFormatter::CLocaleFormatter(bool withCache, const CLocaleSettings& settings)
{
    // Without a cache the given settings are not used at all; the getters then read the user's
    // settings.
    if (withCache)
        m_cache = std::make_unique<CLocaleSettings>(settings);
}

CLocaleFormatter::~CLocaleFormatter() = default;

void CLocaleFormatter::LoadLocaleSettings()
{
    LoadLocaleSettings(UserSettings());
}

void CLocaleFormatter::LoadLocaleSettings(const CLocaleSettings& settings)
{
    // The new copy is made before the old one is released, so the formatter's own
    // GetLocaleSettings() may be passed in. References handed out earlier dangle afterwards.
    m_cache = std::make_unique<CLocaleSettings>(settings);
}

const CLocaleSettings& CLocaleFormatter::GetLocaleSettings() const
{
    return m_cache ? *m_cache : UserSettings();
}

double CLocaleFormatter::SetExponentUpperThreshold(double value)
{
    // Values of 10 or less, and NaN, are ignored. The return value is the threshold now in force,
    // not the previous one.
    if (value > 10)
        m_upperExponentThreshold = value;
    return m_upperExponentThreshold;
}

double CLocaleFormatter::SetExponentLowerThreshold(double value)
{
    // Values of 0.1 or more are ignored. Zero or a negative value is accepted and turns off
    // exponent notation for small numbers, since no magnitude lies below it.
    if (value < 0.1)
        m_lowerExponentThreshold = value;
    return m_lowerExponentThreshold;
}

bool CLocaleFormatter::Is24HourClock() const { return GetLocaleSettings().clockType != 0; }
bool CLocaleFormatter::HasHourLeadingZero() const { return GetLocaleSettings().hourLeadingZero != 0; }
bool CLocaleFormatter::HasLeadingZero() const { return GetLocaleSettings().leadingZero != 0; }
int CLocaleFormatter::GetLocaleDigits() const { return GetLocaleSettings().digits; }
int CLocaleFormatter::GetDigitGrouping() const
{
    int g = GetLocaleSettings().grouping;
    // Anything outside 1 to 9 counts as 3. Group divides by this number, so it must never be 0.
    return (g <= 0 || g > 9) ? 3 : g;
}
std::string CLocaleFormatter::GetLanguageName() const { return GetLocaleSettings().languageName; }
std::string CLocaleFormatter::GetLanguageAbbreviation() const { return GetLocaleSettings().languageAbbreviation; }
std::string CLocaleFormatter::GetCountryName() const { return GetLocaleSettings().countryName; }
std::string CLocaleFormatter::GetAMDesignator() const { return GetLocaleSettings().amDesignator; }
std::string CLocaleFormatter::GetPMDesignator() const { return GetLocaleSettings().pmDesignator; }
std::string CLocaleFormatter::GetShortDateFormat() const { return GetLocaleSettings().shortDatePicture; }
std::string CLocaleFormatter::GetLongDateFormat() const { return GetLocaleSettings().longDatePicture; }
char CLocaleFormatter::GetThousandsSeparator() const { return GetLocaleSettings().thousandsSeparator; }
char CLocaleFormatter::GetDecimalSeparator() const { return GetLocaleSettings().decimalSeparator; }
char CLocaleFormatter::GetDateSeparator() const { return GetLocaleSettings().dateSeparator; }
char CLocaleFormatter::GetTimeSeparator() const { return GetLocaleSettings().timeSeparator; }
char CLocaleFormatter::GetListSeparator() const { return GetLocaleSettings().listSeparator; }
// Unlike GetDecimalSeparator this yields "." when there is no cache, whatever the user's settings
// say.
char CLocaleFormatter::GetCachedDecimalSeparator() const { return m_cache ? m_cache->decimalSeparator : '.'; }

void CLocaleFormatter::SetDecimalSeparator(char separator)
{
    if (m_cache)
        m_cache->decimalSeparator = separator;
}

// ---- writing numbers ---------------------------------------------------------

namespace {

// Inserts thousands separators into the integer part (the first intLength
// characters) of text; the sign counts as a character.
std::string Group(const std::string& text, std::size_t intLength, int g, char separator)
{
    std::string out;
    // The leading group takes what is left over after full groups of g. For "1234567.89" with
    // intLength 7 and g 3, first is 1: "1," is written, the loop adds "234,56", and the tail
    // "7.89" completes "1,234,567.89".
    std::size_t first = intLength % g;
    out.append(text, 0, first);
    // A leading group that is only the sign gets no separator: "-123456" becomes "-123,456", not
    // "-,123,456".
    if (first > 0 && IsDigit(text[first - 1]))
        out += separator;
    std::size_t count = 0;
    // Stops one character before the end of the integer part, so no separator can follow the last
    // group. That character is copied together with the fraction.
    for (std::size_t i = first; i + 1 < intLength; ++i) {
        out += text[i];
        if (++count % g == 0)
            out += separator;
    }
    if (intLength > first)
        out.append(text, intLength - 1, std::string::npos);
    return out;
}

} // namespace

std::string CLocaleFormatter::FormatDouble(double value, unsigned flags, int precision, int width) const
{
    // -1 stands for no requested precision and leads to printf's default of six decimals. When
    // several precision flags are set, the locale's digits win over 20, and 20 over the given
    // value.
    int prec = -1;
    if (flags & kNumLocaleDigits)
        prec = GetLocaleDigits();
    else if (flags & kNumPrecision20)
        prec = 20;
    else if (flags & kNumPrecision)
        prec = precision;
    if (prec > 340)
        prec = 340;

    const double magnitude = std::fabs(value);
    const char thousands = GetThousandsSeparator();
    // A thousands separator of 0 means the locale has none, which turns grouping off.
    bool group = (flags & kNumGroup) && magnitude >= 1000 && thousands != 0;
    bool removeLeadingZero = false;
    bool fixed = true;
    std::string text;

    // Zero is handled first because its magnitude lies below the lower threshold and would
    // otherwise be written with an exponent.
    if (value == 0) {
        text = FixedText(value, prec);
        removeLeadingZero = !HasLeadingZero();
    } else if (magnitude > m_upperExponentThreshold ||
               (magnitude < m_lowerExponentThreshold && !(flags & kNumPrecision)) || !std::isfinite(value)) {
        // With two decimals, 0.000001 becomes "1.00e-06" under kNumLocaleDigits but "0.00" under
        // kNumPrecision. Infinities and NaN also end here; NaN needs the isfinite test because
        // comparisons with it are false. The mantissa has a single integer digit, so there is
        // nothing to group.
        text = prec < 0 ? PrintF("%e", value) : PrintF("%.*e", prec, value);
        group = false;
        fixed = false;
    } else {
        text = FixedText(value, prec);
        // Judges the rounded text, not the value: 0.999 with two decimals reads "1.00" and has no
        // leading zero. The size test is needed because the removal below sees only the digit
        // before the point, which is also 0 in "10.50". The text still has its "." here, hence the
        // C locale.
        if (!HasLeadingZero() && std::fabs(strtod_l(text.c_str(), nullptr, CLocale())) < 1)
            removeLeadingZero = true;

        // A width of 0 or 1 means no limit. The width is applied before thousands separators are
        // inserted.
        if (width > 1 && text.size() > static_cast<std::size_t>(width)) {
            // Searching width + 1 characters finds the point exactly when the integer part fits
            // into the width.
            std::size_t p = text.substr(0, width + 1).find('.');
            if (p != std::string::npos) {
                // Rounds again to the decimals that fit: 123.456789 in width 6 has its point at 3,
                // leaving two decimals and "123.46".
                if (p < static_cast<std::size_t>(width))
                    text = FixedText(value, static_cast<int>(width - p - 1));
                // Rounding can carry into a new digit. 999.96 in width 5 is rounded to "1000.0",
                // cut to "1000." and then loses the bare point, giving "1000".
                text.resize(std::min<std::size_t>(text.size(), width));
                if (!text.empty() && text.back() == '.')
                    text.pop_back();
            } else if (value > 0) {
                // The integer part does not fit, so a bound is shown instead of misleading digits:
                // ">9999" for width 5, and "<-999" for negative values.
                text = ">" + std::string(width - 1, '9');
            } else {
                // The test keeps the unsigned repeat count from wrapping for small widths; width 2
                // gives just "<-".
                text = "<-" + std::string(width > 2 ? width - 2 : 0, '9');
            }
        }
    }
    (void)fixed;

    // Without a point the whole text counts as integer part.
    std::size_t intLength = text.size();
    std::size_t point = text.find('.');
    if (point != std::string::npos) {
        intLength = point;
        const char decimal = GetDecimalSeparator();
        if (decimal != 0)
            text[point] = decimal;
        // Turns "0.50" into ".50" and "-0.50" into "-.50". The integer length shrinks along with
        // the text so that it still ends at the separator.
        if (removeLeadingZero && point > 0 && text[point - 1] == '0') {
            text.erase(point - 1, 1);
            --intLength;
        }
    }
    // A bound such as ">9999" is left ungrouped, although the value itself may be large enough for
    // grouping.
    if (group && text.find_first_of("<>") == std::string::npos)
        text = Group(text, intLength, GetDigitGrouping(), thousands);
    if (text.size() > kMaxNumberText)
        text.resize(kMaxNumberText);
    return text;
}

std::string CLocaleFormatter::FormatSignificant(double value, int precision, int decimals) const
{
    // With a given number of decimals the significant-digit precision is not used, and small
    // values stay in fixed notation.
    if (decimals != -1)
        return FormatDouble(value, kNumPrecision, decimals, 0);
    // "%g" drops trailing zeros and chooses the notation itself: 1234.5 with three digits becomes
    // "1.23e+03".
    std::string text = PrintF("%.*g", precision, value);
    if (text.size() > 30)
        text.resize(30);
    const char decimal = GetDecimalSeparator();
    if (decimal != 0)
        for (char& c : text)
            if (c == '.')
                c = decimal;
    return text;
}

std::string CLocaleFormatter::FormatLong(long long value, unsigned flags) const
{
    // Converting before taking the absolute value avoids negating the smallest long long, whose
    // positive counterpart does not exist in that type.
    const double magnitude = std::fabs(static_cast<double>(value));
    // The default threshold of 1e20 is above every 64-bit integer, so this branch is reached only
    // after the threshold has been lowered.
    if (magnitude > m_upperExponentThreshold)
        return FormatDouble(static_cast<double>(value), flags, 0, 0);
    // The digits come from the integer itself and stay exact beyond 2^53; the double serves only
    // for the comparisons.
    return GroupDigits(PrintF("%lld", value), magnitude > 999, flags);
}

std::string CLocaleFormatter::FormatUnsignedLong(unsigned long long value, unsigned flags) const
{
    const double magnitude = static_cast<double>(value);
    if (magnitude > m_upperExponentThreshold)
        return FormatDouble(magnitude, flags, 0, 0);
    return GroupDigits(PrintF("%llu", value), value > 999, flags);
}

std::string CLocaleFormatter::GroupDigits(std::string_view text, bool aboveThousand, unsigned flags) const
{
    std::string in(text);
    const char thousands = GetThousandsSeparator();
    // The text is not parsed: the caller says whether it exceeds 999, and its whole length is
    // taken as integer part. It must therefore be a plain integer with at most a sign.
    std::string out = ((flags & kNumGroup) && thousands != 0 && aboveThousand && !in.empty())
                          ? Group(in, in.size(), GetDigitGrouping(), thousands)
                          : in;
    if (out.size() > kMaxGroupedText)
        out.resize(kMaxGroupedText);
    return out;
}

// ---- reading numbers -----------------------------------------------------------

bool CLocaleFormatter::IsNumberText(std::string_view text, int* fractionDigits, unsigned flags) const
{
    // Cleared first so that every failing return below leaves 0.
    if (fractionDigits)
        *fractionDigits = 0;
    const char decimal = GetDecimalSeparator();
    const char thousands = GetThousandsSeparator();

    bool digitSeen = false;
    bool decimalSeen = false;
    bool exponentSeen = false;
    int exponentDigits = 0;
    int fraction = 0;
    long lastThousands = -1;      // index of the last thousands separator
    bool thousandsClosed = false; // a decimal separator or exponent followed it
    enum { None, Digit, Sign, Decimal, Exponent, Thousands } previous = None;

    // Ends the open thousands group, if any, at index end: false unless it
    // held exactly three digits.
    auto closeGroup = [&](long end) {
        // The last group is checked once, at the point, the exponent or the end, whichever comes
        // first; later calls pass. In "1,234.5" the separator is at 1 and the point at 5, so 5 - 1
        // - 1 = 3 digits. "1,23" ends at 4 and fails with 2.
        if (lastThousands < 0 || thousandsClosed)
            return true;
        thousandsClosed = true;
        return end - lastThousands - 1 == 3;
    };

    const long n = static_cast<long>(text.size());
    if (n == 0)
        return false;
    for (long i = 0; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (exponentSeen) {
                // More than three exponent digits are rejected.
                if (++exponentDigits > 3)
                    return false;
            } else if (decimalSeen) {
                // Digits after the exponent letter do not count as fraction digits, so "1.25e10"
                // has two.
                ++fraction;
            }
            digitSeen = true;
            previous = Digit;
        } else if (i == 0) {
            // Besides a digit, only a sign or the decimal separator may open the text, so leading
            // blanks are rejected.
            if (c == '+' || c == '-')
                previous = Sign;
            else if (c == decimal && decimal != 0) {
                decimalSeen = true;
                previous = Decimal;
            } else
                return false;
        } else if (c == '+' || c == '-') {
            // Past the first character a sign is valid only directly after the exponent letter.
            if (previous != Exponent)
                return false;
            previous = Sign;
        } else if ((flags & kNumDecimal) && c == decimal && decimal != 0) {
            // A sign may stand directly before the separator, so "-.5" is accepted; a second
            // separator or one inside the exponent is not.
            if (decimalSeen || exponentSeen || (previous != Digit && previous != Sign))
                return false;
            if (!closeGroup(i))
                return false;
            decimalSeen = true;
            previous = Decimal;
        } else if ((flags & kNumGroup) && c == thousands && thousands != 0) {
            // A digit must come before each thousands separator, which rules out doubled
            // separators and separators in the fraction or exponent.
            if (previous != Digit || decimalSeen || exponentSeen)
                return false;
            // Checks the group between two separators: "1,23,456" fails here. The final group is
            // left to closeGroup.
            if (lastThousands >= 0 && i - lastThousands - 1 != 3)
                return false;
            lastThousands = i;
            previous = Thousands;
        } else if (c == 'e' || c == 'E') {
            // "1.e5" passes, while ".e5" fails because no digit has been seen yet.
            if (exponentSeen || !digitSeen || (previous != Digit && previous != Decimal))
                return false;
            if (!closeGroup(i))
                return false;
            exponentSeen = true;
            previous = Exponent;
        } else {
            return false;
        }
    }
    // The text may end in a digit or the decimal separator, so "5." is valid but "5e", "5e+", "1,"
    // and a lone "." are not.
    if (!digitSeen || (previous != Digit && previous != Decimal))
        return false;
    if (!closeGroup(n))
        return false;
    if (fractionDigits)
        *fractionDigits = fraction;
    return true;
}

int CLocaleFormatter::CheckNumberText(std::string_view text, unsigned flags) const
{
    int digits = 0;
    // 0 is returned both for invalid text and for a number without fraction; use IsNumberText to
    // tell them apart.
    return IsNumberText(text, &digits, flags) ? digits : 0;
}

std::string CLocaleFormatter::NormalizeNumberText(std::string_view text, unsigned flags) const
{
    const char decimal = GetDecimalSeparator();
    const char thousands = GetThousandsSeparator();
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // With the German settings "1.234,5" becomes "1234.5" under kNumGroup. Without that flag
        // the result is "1.234.5", which StringToDouble reads as 1.234 and reports as
        // kConvTrailing.
        if (c == decimal && decimal != 0)
            out += '.';
        else if ((flags & kNumGroup) && c == thousands && thousands != 0)
            continue;
        else
            out += c;
    }
    return out;
}

double CLocaleFormatter::StringToDouble(std::string_view text, unsigned flags, int* status) const
{
    std::string normal = NormalizeNumberText(text, flags);
    char* end = nullptr;
    // The C library sets errno on a range error but does not clear it on success, so an old ERANGE
    // would be taken for this conversion's.
    errno = 0;
    double value = strtod_l(normal.c_str(), &end, CLocale());
    int s = 0;
    if (errno == ERANGE)
        s |= kConvRange;
    // Empty text converts to 0 with no status bit set, so callers that must reject it test for it
    // themselves.
    if (end && *end != '\0')
        s |= kConvTrailing;
    if (status)
        *status = s;
    return value;
}

bool CLocaleFormatter::ReadLeadingNumber(std::string_view text, double& value) const
{
    // No flags are passed, so thousands separators stay in and end the number: with the United
    // Kingdom's settings "1,234" reads as 1.
    const std::string normal = NormalizeNumberText(text, 0);
    const char* begin = normal.c_str();
    char* end = nullptr;
    const double read = strtod_l(begin, &end, CLocale());
    // An end pointer that has not moved means nothing was converted; value is then left untouched.
    if (end == begin)
        return false;
    value = read;
    return true;
}

long long CLocaleFormatter::StringToLong(std::string_view text, unsigned flags, int* status) const
{
    std::string normal = NormalizeNumberText(text, flags);
    char* end = nullptr;
    errno = 0;
    // Conversion stops at a decimal point, so "12.5" gives 12 with kConvTrailing. Out-of-range
    // text gives the nearest long long limit with kConvRange.
    long long value = strtoll_l(normal.c_str(), &end, 10, CLocale());
    int s = 0;
    if (errno == ERANGE)
        s |= kConvRange;
    if (end && *end != '\0')
        s |= kConvTrailing;
    if (status)
        *status = s;
    return value;
}

unsigned long long CLocaleFormatter::StringToUnsignedLong(std::string_view text, unsigned flags, int* status) const
{
    std::string normal = NormalizeNumberText(text, flags);
    char* end = nullptr;
    errno = 0;
    unsigned long long value = strtoull_l(normal.c_str(), &end, 10, CLocale());
    int s = 0;
    if (errno == ERANGE)
        s |= kConvRange;
    if (end && *end != '\0')
        s |= kConvTrailing;
    if (status)
        *status = s;
    return value;
}

bool CLocaleFormatter::IsIntegerText(std::string_view text, unsigned flags) const
{
    if (text.empty())
        return false;
    int status = 0;
    StringToLong(text, flags, &status);
    // Text beyond the range of long long also counts as not an integer.
    return status == 0;
}

bool CLocaleFormatter::IsNegativeNumber(std::string_view text, unsigned flags) const
{
    if (text.empty())
        return false;
    int status = 0;
    double v = StringToDouble(text, flags, &status);
    // "-0" is not negative, because negative zero compares equal to 0.
    return status == 0 && v < 0;
}

// ---- placeholders ----------------------------------------------------------------

bool CLocaleFormatter::ReplaceText(std::string& text, std::string_view find, std::string_view replacement)
{
    // An empty search text matches everywhere without advancing pos, and the loop below would
    // never end.
    if (find.empty())
        return false;
    bool any = false;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        // Searches the original while building a separate result, so a replacement that contains
        // the search text is not replaced again.
        std::size_t hit = text.find(find, pos);
        if (hit == std::string::npos)
            break;
        out.append(text, pos, hit - pos);
        out.append(replacement);
        pos = hit + find.size();
        any = true;
    }
    if (any) {
        out.append(text, pos, std::string::npos);
        text.swap(out);
    }
    return any;
}

bool CLocaleFormatter::ExpandPlaceholders(std::string_view text, std::string& out, unsigned flags) const
{
    // A separator of 0 becomes an empty string, so its placeholder vanishes instead of leaving a
    // null character in the text.
    auto one = [](char c) { return c ? std::string(1, c) : std::string(); };
    out.assign(text);
    bool any = false;
    if (flags & 1) {
        // The |= operator does not short-circuit, so every replacement runs even after an earlier
        // one has succeeded.
        any |= ReplaceText(out, "!.!", one(GetDecimalSeparator()));
        any |= ReplaceText(out, "!,!", one(GetThousandsSeparator()));
    }
    if (flags & 2)
        any |= ReplaceText(out, "?,?", one(GetListSeparator()));
    if (flags & 4) {
        any |= ReplaceText(out, "!:!", one(GetTimeSeparator()));
        // Looks for the placeholder first, so the current time is formatted only when needed.
        if (out.find("!t!") != std::string::npos)
            any |= ReplaceText(out, "!t!", FormatCurrentTime(false));
        any |= ReplaceText(out, "!a!", GetAMDesignator());
        any |= ReplaceText(out, "!p!", GetPMDesignator());
    }
    if (flags & 8) {
        any |= ReplaceText(out, "!/!", one(GetDateSeparator()));
        if (out.find("!d!") != std::string::npos)
            any |= ReplaceText(out, "!d!", FormatCurrentDate());
    }
    return any;
}

std::string CLocaleFormatter::AddListSeparator(std::string_view text, bool inFront) const
{
    // Falls back to "," when the locale has no list separator, so the result always gains one.
    std::string sep(1, GetListSeparator() ? GetListSeparator() : ',');
    return inFront ? sep + std::string(text) : std::string(text) + sep;
}

// ---- process-wide hooks ----------------------------------------------------------

void CLocaleFormatter::SetMessageHandler(MessageHandler handler)
{
    MessageHandlerSlot() = std::move(handler);
}

void CLocaleFormatter::ShowMessage(const std::string& text, unsigned type, unsigned helpId)
{
    if (MessageHandlerSlot())
        MessageHandlerSlot()(text, type, helpId);
}

void CLocaleFormatter::SetClock(ClockFunction clock)
{
    ClockSlot() = std::move(clock);
}

struct tm CLocaleFormatter::Now()
{
    if (ClockSlot())
        return ClockSlot()();
    std::time_t t = std::time(nullptr);
    // Zeroed so that the fields are defined even if localtime_r fails. localtime_r fills this
    // local struct rather than the buffer that localtime shares between threads.
    struct tm local {};
    localtime_r(&t, &local);
    return local;
}
