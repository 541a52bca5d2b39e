// The units formatter: every value the user sees, types or validates goes
// through it.
//
// Internal units are fixed: temperatures in °C, times in ms, lengths in mm,
// masses in g, line speeds in mm per ms, slopes in °C per ms and
// temperature-time integrals in °C·ms. The formatter holds the display choices
// (copied in from the options at start-up and after the options dialog) and
// converts, formats and parses with them. Texts named by number are string ids
// of the language pack (string_table.h).
//
// Temperatures are passed as doubles in °C and times as signed 64-bit
// millisecond counts.
#pragma once

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/units/locale_formatter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CProductLimits;
class COleDateTime;
class CDegreesC;
class CMilliseconds;
class CMillimeters;

// The "not set" marker of results and settings; it shows the invalid text.
constexpr double kInvalidDisplayValue = kUnsetGap;
// A time at or above this count is not set.
constexpr std::int64_t kInvalidTimeCount = kTimeNotSet;

// A value that is shown as no value: a marker (a sample without a reading
// and its status markers among them, never written as a number), infinite
// or not a number.
bool IsInvalidMarker(double value);
bool IsInvalidTime(std::int64_t milliseconds);
int NormalizeTimeFormat(int code);
// A value counting milliseconds expressed in the time base (code as the time
// formats: 0 ms, 1 s, 2 and 4 min, 3, 5 and 6 h; others ms).
double ConvertMillisecondsToTimeBase(double value, int base);
// Length conversions (unit 0 mm, 1 cm, 2 m, 3 inch, 4 foot; others as mm).
double MillimetersToLengthUnit(double mm, int unit);
double LengthUnitToMillimeters(double value, int unit);
// Day of the week of a date (1 Sunday .. 7 Saturday), -1 when not valid.
int GetDayOfWeekNumber(const COleDateTime& dateTime);
// The current local hour, minute and second as milliseconds.
std::int64_t GetCurrentTimeOfDay();

// A message for the user produced by a failed field check: what a dialog
// shows in its message box before it keeps the focus on the field.
struct CFieldMessage
{
    std::string text;
    unsigned style = 0;       // message-box style bits (0 = OK button, 0x30 = warning icon)
    unsigned helpId = 0;
    bool selectText = true;   // false: focus the field without selecting its text
};

class CUnitsFormatter : public CLocaleFormatter
{
public:
    // On the user's regional settings, or on the given ones.
    CUnitsFormatter();
    explicit CUnitsFormatter(const CLocaleSettings& locale);
    ~CUnitsFormatter();

    // ---- settings -------------------------------------------------------------
    int GetLengthUnit() const { return m_lengthUnit; }
    void SetLengthUnit(int unit) { m_lengthUnit = unit; }
    int GetTemperatureUnit() const { return m_temperatureUnit; }
    void SetTemperatureUnit(int unit) { m_temperatureUnit = unit; }
    bool GetShowDegreeSymbol() const { return m_showDegreeSymbol; }
    void SetShowDegreeSymbol(bool show) { m_showDegreeSymbol = show; }
    bool GetLanguageShowsDegreeSign() const { return m_languageShowsDegreeSign; }
    void SetLanguageShowsDegreeSign(bool show) { m_languageShowsDegreeSign = show; }
    int GetTimeUnit() const { return m_timeFormat; }
    void SetTimeUnit(int format) { m_timeFormat = format; }
    int GetSlopeTimeBase() const { return m_slopeTimeBase; }
    void SetSlopeTimeBase(int base) { m_slopeTimeBase = base; }
    int GetHumidityUnit() const { return m_humidityUnit; }
    void SetHumidityUnit(int unit) { m_humidityUnit = unit; }
    int GetLineSpeedTimeBase() const { return m_lineSpeedTimeBase; }
    void SetLineSpeedTimeBase(int base) { m_lineSpeedTimeBase = base; }
    int GetMassUnit() const { return m_massUnit; }
    int GetTemperatureDecimals() const { return m_temperatureDecimals; }
    void SetTemperatureDecimals(int decimals) { m_temperatureDecimals = decimals; }
    bool IsTimeOfDayFormat() const { return m_timeOfDay; }
    void SetTimeOfDayFormat(bool on) { m_timeOfDay = on; }
    CProductLimits* GetProductLimits() const { return m_productLimits.get(); }

    int GetTimeFormat(bool useFormat, int format) const;

    // ---- decimals ---------------------------------------------------------------
    int GetLengthDecimals(bool useUnit, int unit, bool precise) const;
    int GetLineSpeedDecimals(bool useUnit, int unit) const;
    int GetSlopeDecimals() const { return 2; }
    // Areas under a curve (degree-time values) are shown with these decimals.
    int GetTemperatureTimeDecimals() const { return m_temperatureTimeDecimals; }
    int GetHumidityDecimals(bool useUnit, int unit) const;
    int GetMassDecimals(bool useUnit, int unit) const;
    int GetMeasurementDecimals(int type) const;

    // ---- conversions ------------------------------------------------------------
    double ConvertTemperatureFromDisplay(double value) const;
    double ConvertTemperatureForDisplay(double celsius) const;
    // A temperature difference (an offset, a band, a tolerance) shown in the
    // user's unit, in °C: by the scale alone (10 °F is 5.56 °C).
    double ConvertTemperatureDifferenceFromDisplay(double value) const;
    double ConvertTemperatureTimeForDisplay(double value, bool useBase, int base) const;
    double ConvertTemperatureTimeFromDisplay(double value, bool useBase, int base) const;
    double ConvertSlopeForDisplay(double value, bool useBase, int base, bool useUnit, int unit) const;
    double ConvertSlopeFromDisplay(double value, bool useBase, int base) const;
    double ConvertLineSpeedForDisplay(double value, bool useBase, int base) const;
    double ConvertLineSpeedFromDisplay(double value, bool useBase, int base) const;
    double RoundLengthForDisplay(double mm, int unit) const;
    double RoundLengthLimit(double mm, bool useUnit, int unit) const;
    double RoundLineSpeedForDisplay(double value, int unit, bool useBase, int base) const;
    double RoundLineSpeedLimit(double value, bool useBase, int base) const;
    std::int64_t TimeFromDisplayValue(double value) const;
    std::int64_t TimeFromDisplayCount(std::int64_t count) const;
    std::int64_t TimeToDisplayCount(std::int64_t milliseconds) const;

    // ---- unit texts -------------------------------------------------------------
    std::string GetTemperatureUnitText(bool useUnit = false, int unit = 0) const;
    // The unit's letter alone ("C", "F"), for a text that writes its own
    // degree sign before it (a temperature difference's "(%1%2)").
    std::string GetTemperatureUnitLetter() const;
    std::string GetDegreeSymbolText() const;
    std::string GetDegreeSignText() const;
    std::string GetLengthUnitText(bool useUnit = false, int unit = 0) const;
    std::string GetSpeedUnitText(bool useUnit = false, int unit = 0, bool useBase = false, int base = 0) const;
    std::string GetSlopeUnitText(bool useBase = false, int base = 0) const;
    std::string GetSlopeDisplayUnitText() const;
    std::string GetTemperatureTimeUnitText(bool useUnits = false, int temperatureUnit = 0, int base = 0) const;
    std::string GetTimeUnitName(bool useBase, int base, bool shortName) const;
    std::string GetTimeUnitText(bool timeOfDay = false, bool useFormat = false, int format = 0) const;
    std::string GetTimeEntryFormatText(int format, bool alternative) const;
    // The same text under the name the interval and duration captions use:
    // the time part of a speed unit, 33128 (33153 alternative) for style 2,
    // 33129 for any other style.
    std::string GetSpeedTimeUnitText(int style, bool alternative = false) const
    { return GetTimeEntryFormatText(style, alternative); }
    std::string GetHumidityUnitText(bool useUnit = false, int unit = 0) const;
    std::string GetMassUnitText(bool useUnit = false, int unit = 0) const;
    std::string GetType4UnitText() const;
    std::string GetType6UnitText(bool useUnit = false, int unit = 0) const;
    std::string GetFrequencyUnitText() const;
    std::string GetQuantityUnitText(int type) const;
    std::string GetInvalidValueText() const;
    bool GetSpecialValueText(double value, std::string& text) const;

    // ---- value text -------------------------------------------------------------
    std::string FormatValue(double value, int decimals = -1) const;
    std::string FormatTemperature(double celsius, bool special = false, bool plus = false, bool useDecimals = false,
                                  int decimals = 0, bool useUnit = false, int unit = 0) const;
    // A reading as a field of an exported table: the temperature, or the
    // empty field where the sample holds no reading.
    std::string FormatReadingField(double celsius) const;
    std::string FormatTemperatureDifference(double celsius, bool special = false, bool plus = false,
                                            bool useDecimals = false, int decimals = 0, bool useUnit = false,
                                            int unit = 0) const;
    std::string& FormatTemperatureDifferenceEx(std::string& out, double celsius, bool special = false,
                                               bool plus = false, bool useDecimals = false, int decimals = 0,
                                               bool useUnit = false, int unit = 0) const;
    std::string FormatDegreesC(double celsius, bool useDecimals = false, int decimals = 0, bool useUnit = false,
                               int unit = 0) const;
    std::string FormatTemperatureTime(double value, bool useBase = false, int base = 0) const;
    std::string FormatSlope(double value, bool useBase = false, int base = 0, bool useUnit = false,
                            int unit = 0) const;
    std::string FormatSpeed(double value, int decimals = -1, bool useBase = false, int base = 0) const;
    std::string FormatLength(double mm, bool useUnit = false, int unit = 0, int decimals = -1) const;
    std::string FormatHumidity(double relativeHumidity, double temperature, bool useUnit, int unit,
                               double referenceTemperature, bool useDecimals, int decimals) const;
    std::string FormatMass(double grams, int decimals = -1) const;
    // Voltage and current readings of a probe (measurement types 5 and 6),
    // as plain numbers with the decimals of their type (-1) or those given.
    std::string FormatVoltage(double volts, int decimals = -1) const;
    std::string FormatCurrent(double amperes, int decimals = -1) const;
    std::string FormatType4Value(double value, int decimals = -1) const;
    std::string FormatType6Value(double value, int decimals = -1) const;
    std::string FormatFrequency(double value, bool useDecimals = false, int decimals = 0) const;
    std::string FormatMeasurement(double value, int type, bool humidity, double temperature, double reference,
                                  bool difference, bool useDecimals, int decimals) const;

    std::string FormatTime(std::int64_t milliseconds, bool pad = false, bool useFormat = false, int format = 0,
                           bool plus = false, bool fraction = true) const;
    std::string FormatRunTime(const COleDateTime& start, std::int64_t offset, std::int64_t runLength,
                              std::int64_t time, bool showDate, int kind, bool pad = false,
                              bool fraction = true) const;
    std::string FormatDuration(std::int64_t milliseconds, int fractionDigits, bool keepZeroHour, bool twentyFour,
                               int kind) const;
    // FormatDuration with the picture kind first.
    std::string FormatDurationEx(int kind, std::int64_t milliseconds, int fractionDigits, bool keepZeroHour = false,
                                 bool twentyFour = false) const
    { return FormatDuration(milliseconds, fractionDigits, keepZeroHour, twentyFour, kind); }
    std::string FormatDate(const COleDateTime& dateTime) const;
    std::string FormatClockTime(const COleDateTime& dateTime, bool noDesignator) const;
    // The time of day of a date and time in the regional clock: style 2 in
    // hours and minutes, any other style with the seconds; empty for an
    // invalid value.
    using CLocaleFormatter::FormatTimeOfDay;
    std::string FormatTimeOfDay(const COleDateTime& dateTime, int style) const;
    std::string FormatClockTimeFields(const COleDateTime& dateTime, int fractionDigits, bool keepZeroHour,
                                      bool twentyFour, int kind) const;
    std::string FormatCurrentClockTime(int fractionDigits, bool keepZeroHour, int kind) const;
    std::string FormatClockTimeFromTm(const struct tm& t, int fractionDigits, bool keepZeroHour, int kind) const;

    // ---- parsing ----------------------------------------------------------------
    bool ParseDouble(std::string_view text, double& value) const;
    bool TryParseDouble(std::string_view text, double& value) const { return ParseDouble(text, value); }
    bool ParseLength(std::string_view text, bool useUnit, int unit, bool precise, double* mm) const;
    bool ParseLineSpeed(std::string_view text, double& value, bool useBase = false, int base = 0) const;
    bool ParseTemperature(std::string_view text, double& celsius, bool difference) const;
    double ParseMass(std::string_view text) const;
    double ParseType6Value(std::string_view text) const;
    bool ParseTimeEntry(std::int64_t& milliseconds, std::string_view text, std::uint16_t& status, int kind) const;
    bool ParseTimeText(std::string_view text, std::int64_t& milliseconds, bool byFormat, int kind,
                       bool useFormat = false, int format = 0, bool useClock = false, bool twentyFour = false) const;
    bool ParseDurationByFormat(std::string_view text, long long& hour, long long& minute, int& second,
                               int& millisecond, std::uint16_t& status, bool useFormat, int format) const;
    bool ParseClockTimeToDateTime(COleDateTime& out, std::string_view text, std::uint16_t& status, int kind) const;

    // ---- texts ------------------------------------------------------------------
    std::string LocalizeDecimalPoints(std::string text) const;
    std::string DelocalizeDecimalPoints(std::string text) const;
    std::string LocalizeTimeText(std::string text) const;
    // Time lengths written in a picture of a time kind (0 ms, 1 s, 2 min:s,
    // 3 h:min:s, 4 decimal minutes, 5 decimal hours, 6 h:min): the picture
    // in its neutral form ('.' and ':'), the same with the locale's
    // separators, and a text read against a given picture (the kind decides
    // what a second field of minutes or hours means).
    std::string GetTimeLengthPattern(int kind) const;
    std::string LocalizeTimePattern(std::string pattern) const { return LocalizeTimeText(std::move(pattern)); }
    bool ParseTimeLengthPattern(std::string_view text, std::string_view pattern, int kind, long long& hour,
                                long long& minute, int& second, int& millisecond) const;
    // Voltage and current texts as the text import reads them back.
    bool ParseVoltageText(std::string_view text, double& value) const { return ParseDouble(text, value); }
    bool ParseCurrentText(std::string_view text, double& value) const { return ParseDouble(text, value); }
    std::string PrependPlusSign(const std::string& text) const;
    std::string GetDatePictureHint(std::string_view picture) const;
    bool CheckTimeTextChar(std::string_view text) const;

    // ---- dialog fields ------------------------------------------------------------
    // Reading a field: the text as typed (at most 30 characters are looked
    // at); on failure the value is left alone and *message (when given) says
    // what to show. Writing a field: the text to put into it.
    bool ReadDoubleField(std::string_view text, double& value, CFieldMessage* message) const;
    bool ReadFloatField(std::string_view text, float& value, CFieldMessage* message) const;
    bool ReadIntField(std::string_view text, int& value, CFieldMessage* message) const;
    bool ReadLengthField(std::string_view text, double& mm, bool useMessage, unsigned messageId, bool useUnit,
                         int unit, bool precise, CFieldMessage* message) const;
    bool ReadLineSpeedField(std::string_view text, double& value, bool useBase, int base,
                            CFieldMessage* message) const;
    bool ReadFrequencyField(std::string_view text, double& value, CFieldMessage* message) const;
    bool ReadTemperatureField(std::string_view text, double& celsius, bool absolute, CFieldMessage* message) const;
    bool ReadDateField(std::string_view text, COleDateTime& value, bool endOfDay, CFieldMessage* message) const;
    bool ReadTimeField(std::string_view text, std::int64_t& milliseconds, bool byFormat, int kind, bool useFormat,
                       int format, bool useClock, bool twentyFour, CFieldMessage* message) const;
    bool ReadTimeEntryField(std::string_view text, std::int64_t& milliseconds, int kind, bool alternative,
                            CFieldMessage* message) const;
    bool ReadTimeEntryClockField(std::string_view text, std::int64_t& milliseconds, int kind, bool useClock,
                                 bool twentyFour, CFieldMessage* message) const;

    std::string WriteDoubleField(double value, int decimals) const { return FormatSignificant(value, 15, decimals); }
    std::string WriteFloatField(float value, int decimals) const { return FormatSignificant(value, 6, decimals); }
    std::string WriteIntField(int value) const { return FormatLong(value, 0); }
    std::string WriteLengthField(double mm, bool useUnit, int unit, bool precise) const;
    std::string WriteLineSpeedField(double value, bool useBase, int base) const;
    std::string WriteFrequencyField(double value, bool useDecimals, int decimals) const
    { return FormatFrequency(value, useDecimals, decimals); }
    std::string WriteTemperatureField(double celsius, bool absolute, bool useDecimals, int decimals) const;
    std::string WriteDateField(const COleDateTime& value) const { return FormatDate(value); }
    std::string WriteTimeField(std::int64_t milliseconds, bool pad, bool useFormat, int format, bool fraction) const
    { return FormatTime(milliseconds, pad, useFormat, format, false, fraction); }

    // Range checks of a stored value; false with *message when out of range.
    bool CheckDoubleRange(double value, double minimum, double maximum, bool useDecimals, int decimals,
                          CFieldMessage* message) const;
    bool CheckDoubleRangeMessage(double value, double minimum, double maximum, unsigned messageId, bool format,
                                 CFieldMessage* message) const;
    bool CheckFloatRange(float value, float minimum, float maximum, CFieldMessage* message) const;
    bool CheckFloatRangeMessage(float value, float minimum, float maximum, unsigned messageId, bool format,
                                CFieldMessage* message) const;
    bool CheckIntRange(int value, int minimum, int maximum, int messageId, CFieldMessage* message) const;
    bool CheckLengthRange(double mm, double minimum, double maximum, bool useMessage, unsigned messageId,
                          bool useUnit, int unit, bool precise, CFieldMessage* message) const;
    bool CheckLineSpeedRange(double value, double minimum, double maximum, bool useBase, int base,
                             CFieldMessage* message) const;
    bool CheckTemperatureRange(double celsius, double minimum, double maximum, bool absolute, bool useDecimals,
                               int decimals, CFieldMessage* message) const;
    bool CheckTimeRange(std::int64_t milliseconds, std::int64_t minimum, std::int64_t maximum, bool useFormat,
                        int format, CFieldMessage* message) const;

    // ---- the same for the value types --------------------------------------------
    std::string FormatDegreesC(const CDegreesC& temperature, bool useDecimals = false, int decimals = 0,
                               bool useUnit = false, int unit = 0) const;
    double ConvertTemperatureForDisplay(const CDegreesC& temperature) const;
    void ConvertTemperatureFromDisplay(double value, CDegreesC& out) const;
    bool ParseTemperature(std::string_view text, CDegreesC& out, bool difference) const;
    std::string FormatTime(const CMilliseconds& time, bool pad = false, bool useFormat = false, int format = 0,
                           bool plus = false, bool fraction = true) const;
    std::int64_t TimeToDisplayCount(const CMilliseconds& time) const;
    std::string FormatDurationEx(int kind, const CMilliseconds& duration, int fractionDigits,
                                 bool keepZeroHour = false, bool twentyFour = false) const;
    std::string FormatLength(const CMillimeters& length, bool useUnit = false, int unit = 0,
                             int decimals = -1) const;
    bool ParseLength(std::string_view text, bool useUnit, int unit, bool precise, CMillimeters* out) const;

    // Humidity conversion (relative humidity into the humidity unit) used by
    // FormatHumidity: temperature °C, RH %, unit, Celsius flag, reference °C.
    // ConvertHumidity unless replaced; null puts it back.
    using HumidityConverter = double (*)(double, double, int, int, double);
    static void SetHumidityConverter(HumidityConverter converter);
    static HumidityConverter GetHumidityConverter();

private:
    std::string LengthBoundText(double mm, bool useUnit, int unit, bool precise) const;

    int m_lengthUnit = 0;
    int m_temperatureUnit = 0;
    bool m_showDegreeSymbol = true;
    bool m_languageShowsDegreeSign = true;
    int m_timeFormat = 0;
    int m_slopeTimeBase = 1;
    int m_humidityUnit = 0;
    int m_lineSpeedTimeBase = 2;
    int m_massUnit = 1;
    int m_type6Unit = 0;
    int m_temperatureDecimals = 1;
    int m_type4Decimals = 2;
    int m_temperatureTimeDecimals = 2;
    bool m_timeOfDay = false;
    int m_frequencyDecimals = 3;
    int m_type6Decimals = 2;
    std::unique_ptr<CProductLimits> m_productLimits;
};

// Readings written as CUnitsFormatter::FormatTemperature writes them (the
// user's unit and decimals, the locale's decimal mark), the formatter's
// settings taken once: a table's export writes millions of readings.
class CTemperatureTextWriter
{
public:
    // Room a reading's text needs.
    static constexpr int kRoom = 32;

    // exact: a reading that the user's decimals would round is written
    // with the fewest digits that give it back when read (an export that is
    // read again); else to the user's decimals, as the screen shows it.
    explicit CTemperatureTextWriter(const CUnitsFormatter& formatter, bool exact = false);
    // The text at 'at' and its end; nullptr where the reading is not a plain
    // number (an invalid marker, an exponent, the leading-zero rule): then
    // FormatTemperature formats it.
    char* Write(char* at, double celsius) const;

private:
    bool m_usable = false;
    bool m_exact = false;
    bool m_fahrenheit = false;
    int m_decimals = 0;
    char m_decimal = '.';
    double m_limit = 0.0;
};

// Fills "%1".."%9" (and a first "%s" as the first argument) the way messages
// with inserts are built.
std::string FormatMessageText(std::string_view pattern, std::initializer_list<std::string> args);
