// Number, date and time text in the user's regional conventions.
//
// CLocaleFormatter writes and reads numbers with the user's decimal and
// thousands separators, grouping and leading-zero rule, and dates, clock times
// and durations with the user's pictures and separators. The conventions are a
// value (CLocaleSettings) given to the formatter; nothing here reads the
// machine's locale. The C library always uses "." as decimal point; this class
// translates between that form and the user's.
//
// It is the base of CUnitsFormatter, through which every value is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct tm;

// The cached regional settings. Defaults: United Kingdom.
struct CLocaleSettings
{
    int clockType = 1;          // 0 12-hour clock, 1 24-hour clock
    int hourLeadingZero = 1;    // hours written with two digits
    int leadingZero = 1;        // 0.5 rather than .5
    int digits = 2;             // fraction digits of plain numbers
    int grouping = 3;           // digits per thousands group
    std::string languageName = "English (United Kingdom)";
    std::string languageAbbreviation = "ENG";
    std::string countryName = "United Kingdom";
    std::string amDesignator;
    std::string pmDesignator;
    std::string shortDatePicture = "dd/MM/yy";
    std::string longDatePicture = "dd MMMM yyyy";
    char thousandsSeparator = ',';
    char decimalSeparator = '.';
    char dateSeparator = '/';
    char timeSeparator = ':';
    char listSeparator = ',';

    static CLocaleSettings UnitedKingdom() { return {}; }
    // The user's regional settings, as the program read them at start-up
    // (the United Kingdom's until then).
    static const CLocaleSettings& User();
    static void SetUser(const CLocaleSettings& settings);
    static CLocaleSettings Germany();
    static CLocaleSettings UnitedStates();
};

// Flags of the number operations.
enum : unsigned {
    kNumLocaleDigits = 1,     // precision = the locale's fraction digits
    kNumPrecision = 2,        // precision = the given one; fixed notation for tiny values
    kNumPrecision20 = 4,      // precision = 20
    kNumGroup = 8,            // group thousands (writing); accept and drop them (reading)
    kNumDecimal = 16,         // accept the locale decimal separator (reading)
};

// Status bits of the date, time and duration parsers (0 = valid).
enum : std::uint16_t {
    kTimeBadText = 1,
    kTimeBadHour = 2,         // or year, for dates
    kTimeBadMinute = 4,       // or month, for dates
    kTimeBadSecond = 8,       // or day, for dates
    kTimeTooManyDigits = 16,
    kTimeBadFraction = 32,
};

// Status bits of StringToDouble / StringToLong.
enum : int {
    kConvTrailing = 1,        // characters left after the number
    kConvRange = 2,           // out of range
};

class CLocaleFormatter
{
public:
    // withCache: keep the user's settings in a cache (the normal case).
    // Without a cache every getter reads the user's settings afresh and the
    // decimal separator cannot be changed.
    explicit CLocaleFormatter(bool withCache = true);
    CLocaleFormatter(bool withCache, const CLocaleSettings& settings);
    ~CLocaleFormatter();
    CLocaleFormatter(const CLocaleFormatter&) = delete;
    CLocaleFormatter& operator=(const CLocaleFormatter&) = delete;

    // Fills the cache with the user's settings, or with the given ones.
    void LoadLocaleSettings();
    void LoadLocaleSettings(const CLocaleSettings& settings);
    const CLocaleSettings& GetLocaleSettings() const;

    double GetExponentUpperThreshold() const { return m_upperExponentThreshold; }
    double SetExponentUpperThreshold(double value);
    double SetExponentLowerThreshold(double value);

    // Locale values.
    bool Is24HourClock() const;
    bool HasHourLeadingZero() const;
    bool HasLeadingZero() const;
    int GetLocaleDigits() const;
    int GetDigitGrouping() const;
    std::string GetLanguageName() const;
    std::string GetLanguageAbbreviation() const;
    std::string GetCountryName() const;
    std::string GetAMDesignator() const;
    std::string GetPMDesignator() const;
    std::string GetShortDateFormat() const;
    std::string GetLongDateFormat() const;
    char GetThousandsSeparator() const;
    char GetDecimalSeparator() const;
    char GetDateSeparator() const;
    char GetTimeSeparator() const;
    char GetListSeparator() const;
    char GetCachedDecimalSeparator() const;
    void SetDecimalSeparator(char separator);

    // ---- number text ------------------------------------------------------
    std::string FormatDouble(double value, unsigned flags, int precision = 0, int width = 0) const;
    void FormatDouble(double value, std::string& out, unsigned flags, int precision, int width) const
    { out = FormatDouble(value, flags, precision, width); }
    std::string FormatSignificant(double value, int precision, int decimals = -1) const;
    std::string FormatShort(short value, unsigned flags) const { return FormatLong(value, flags); }
    std::string FormatUnsignedShort(unsigned short value, unsigned flags) const { return FormatUnsignedLong(value, flags); }
    std::string FormatInt(int value, unsigned flags) const { return FormatLong(value, flags); }
    std::string FormatUnsignedInt(unsigned value, unsigned flags) const { return FormatUnsignedLong(value, flags); }
    std::string FormatLong(long long value, unsigned flags) const;
    std::string FormatUnsignedLong(unsigned long long value, unsigned flags) const;
    std::string GroupDigits(std::string_view text, bool aboveThousand, unsigned flags) const;

    // Reading. fractionDigits (may be null) receives the digits after the
    // decimal separator, 0 on failure.
    bool IsNumberText(std::string_view text, int* fractionDigits, unsigned flags) const;
    int CheckNumberText(std::string_view text, unsigned flags) const;
    bool IsIntegerText(std::string_view text, unsigned flags) const;
    bool IsNegativeNumber(std::string_view text, unsigned flags) const;
    std::string NormalizeNumberText(std::string_view text, unsigned flags) const;
    double StringToDouble(std::string_view text, unsigned flags, int* status) const;
    // The number the text starts with (blanks before it skipped), written
    // with the user's decimal separator; what follows it is ignored. False
    // when the text starts with no number.
    bool ReadLeadingNumber(std::string_view text, double& value) const;
    long long StringToLong(std::string_view text, unsigned flags, int* status) const;
    unsigned long long StringToUnsignedLong(std::string_view text, unsigned flags, int* status) const;

    // Texts with placeholders ("!.!", "!,!", "?,?", "!:!", "!t!", "!a!",
    // "!p!", "!/!", "!d!"); flags 1 numbers, 2 list, 4 time, 8 date.
    bool ExpandPlaceholders(std::string_view text, std::string& out, unsigned flags) const;
    static bool ReplaceText(std::string& text, std::string_view find, std::string_view replacement);
    // Adds the list separator in front of (inFront) or after the text.
    std::string AddListSeparator(std::string_view text, bool inFront) const;

    // ---- dates, clock times and durations ------------------------------
    std::string BuildTimePicture(int fractionDigits, bool twentyFour, int kind) const;
    std::string BuildTimeOfDayPicture() const;
    std::string BuildDurationPicture(int timeFormat) const;

    void AppendDateTimeField(std::string& text, char letter, long long value, int width, char separator,
                             int fractionDigits, bool keepZeroHour) const;
    std::string FormatDateFields(int day, int month, int year) const;
    std::string FormatCurrentDate() const;
    std::string FormatDateFromTm(const struct tm& t) const;
    std::string FormatTimeOfDay(int hour, int minute, int second, bool noDesignator) const;
    std::string FormatCurrentTime(bool noDesignator) const;
    std::string FormatTimeOfDayFromTm(const struct tm& t, bool noDesignator) const;
    std::string FormatClockFields(long long hour, int minute, int second, int millisecond, int fractionDigits,
                                  bool keepZeroHour, bool twentyFour, int kind) const;
    std::string FormatDurationText(long long milliseconds, int timeFormat, bool pad, bool plusSign,
                                   bool fraction) const;

    static void SplitHours(long long ms, long long& hours, int& minutes, int& seconds, int& milliseconds);
    static void SplitMinutes(long long ms, long long& minutes, int& seconds, int& milliseconds);
    static void SplitSeconds(long long ms, long long& seconds, int& milliseconds);

    bool ParseDate(std::string_view text, int& year, int& month, int& day, std::uint16_t& status,
                   bool showMessage) const;
    bool ParseDateChecked(std::string_view text, int& year, int& month, int& day, std::uint16_t& status) const;
    bool ParseTime(std::string_view text, int& hour, int& minute, int& second, int& millisecond,
                   std::uint16_t& status, int kind, bool useClock = false, bool twentyFour = false) const;
    bool ParseTimeChecked(std::string_view text, int& hour, int& minute, int& second, int& millisecond,
                          std::uint16_t& status, int kind) const;
    bool ParseTimeOfDay(std::string_view text, int& hour, int& minute, int& second, std::uint16_t& status) const;
    bool ParseTimeOfDayChecked(std::string_view text, int& hour, int& minute, int& second,
                               std::uint16_t& status) const;
    // A time of day whose seconds may carry a fraction after the decimal
    // separator (up to three digits are read as milliseconds). flag is
    // reserved and 0.
    bool ParseTimeOfDayEx(std::string_view text, int& hour, int& minute, int& second, int& millisecond,
                          std::uint16_t& status, int flag = 0) const;
    bool ParseDurationByType(std::string_view text, int timeFormat, long long& hour, long long& minute,
                             int& second, int& millisecond, std::uint16_t& status) const;
    int CountTimeFractionDigits(std::string_view text) const;

    int GetFractionDigits() const { return m_fractionDigits; }
    int GetDecimalMinutesDigits() const { return m_decimalMinutesDigits; }
    // Decimals of the minute in decimal-minute durations, 0 to 9 (2 by
    // default; the COMSOL export asks for 6).
    void SetDecimalMinutesDigits(int digits) { m_decimalMinutesDigits = digits < 0 ? 0 : digits > 9 ? 9 : digits; }
    int GetDecimalHoursDigits() const { return m_decimalHoursDigits; }

    // Where messages to the user go (the user-interface side registers a
    // message box; without one, messages are dropped). type carries the
    // message-box style bits, helpId the help context.
    using MessageHandler = std::function<void(const std::string& text, unsigned type, unsigned helpId)>;
    static void SetMessageHandler(MessageHandler handler);
    static void ShowMessage(const std::string& text, unsigned type = 0, unsigned helpId = 0);

    // The clock behind "current" date and time (tests replace it).
    using ClockFunction = std::function<struct tm()>;
    static void SetClock(ClockFunction clock);
    static struct tm Now();

private:
    std::unique_ptr<CLocaleSettings> m_cache;
    double m_upperExponentThreshold = 1e20;
    double m_lowerExponentThreshold = 1e-5;
    int m_decimalMinutesDigits = 2;
    int m_decimalHoursDigits = 2;
    int m_fractionDigits = 2;
};

// Date and duration helpers shared with the units formatter.
const char* NextPictureField(const char* picture, bool dateMode, char& letter, int& width, char& separator);
bool IsTimeFieldChar(char c);
long long ExpandYear(long long year, int width);
std::uint16_t ValidateDate(int day, int month, int year);
bool IsLeapYear(int year);
bool ParseDateByPicture(std::string_view text, int& year, int& month, int& day, std::uint16_t& status,
                        std::string_view picture);
bool ParseDurationByPicture(std::string_view text, std::string_view picture, int timeFormat, long long& hour,
                            long long& minute, int& second, int& millisecond, std::uint16_t& status,
                            int fractionDigits, int decimalMinutesDigits, int decimalHoursDigits);
