// Reading, writing and range checks of dialog fields through CUnitsFormatter.
// The dialog kit binds these to its controls: it shows the message of a
// failed check and keeps the focus on the field.
#include "kalvix/foundation/units/units_formatter.h"

#include "kalvix/foundation/foundation_internal.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/string_table.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the text of a dialog field into a stored value, a stored value back into field text, and
// tests stored values against limits. A reader cuts the text to 30 characters, parses it into a
// local and assigns the caller's variable only on success, so a refused entry leaves the old value
// in place. Failures go through Fail, which fills the CFieldMessage and returns false. The range
// checks take the value and not the text, so they belong after a successful read; they compare in
// stored units and put the limits into the user's units for the message.
constexpr unsigned kStyleOk = 0x00;
// The range checks report with this style; the readers, whose text could not be understood, report
// with kStyleOk.
constexpr unsigned kStyleWarning = 0x30;
// The class library's prompts: a number is required / a number in a range.
constexpr std::uint32_t kPromptParseReal = 0xF111;
// Serves twice in the checks that use it: as the id of the prompt text and as the help id of the
// message.
constexpr std::uint32_t kPromptRealRange = 0xF113;
constexpr unsigned kNoHelp = static_cast<unsigned>(-1);

// A field holds at most 30 characters.
std::string_view FieldText(std::string_view text)
{
    // Characters past the thirtieth are ignored without an error, so 31 digits are read as the
    // first 30. The result is a view into the caller's buffer, not a copy.
    return text.substr(0, std::min<std::size_t>(text.size(), 30));
}

// Returns false in every case, so a caller can report and leave in one return statement. A null
// message is allowed and means that the caller wants the result alone.
bool Fail(CFieldMessage* message, std::string text, unsigned style, unsigned helpId, bool selectText = true)
{
    if (message) {
        message->text = std::move(text);
        message->style = style;
        message->helpId = helpId;
        message->selectText = selectText;
    }
    return false;
}

} // namespace

bool CUnitsFormatter::ReadDoubleField(std::string_view text, double& value, CFieldMessage* message) const
{
    double v;
    // Parsing goes to the local v, so value keeps its former content when the text is refused.
    if (!ParseDouble(FieldText(text), v))
        return Fail(message, T(kPromptParseReal), kStyleOk, kNoHelp);
    value = v;
    return true;
}

bool CUnitsFormatter::ReadFloatField(std::string_view text, float& value, CFieldMessage* message) const
{
    double v;
    if (!ParseDouble(FieldText(text), v))
        return Fail(message, T(kPromptParseReal), kStyleOk, kNoHelp);
    // The text is read at double precision and narrowed here, so 0.1 becomes the float nearest to
    // it.
    value = static_cast<float>(v);
    return true;
}

bool CUnitsFormatter::ReadIntField(std::string_view text, int& value, CFieldMessage* message) const
{
    text = FieldText(text);
    int status = 0;
    long long v = 0;
    // The form is tested before the conversion. Text of the wrong form gets a non-zero status by
    // hand, so that bad form, a failed conversion and a number out of range all end in the one
    // test below. 3000000000 converts as a long long but exceeds INT32_MAX (2147483647) and is
    // refused.
    if (IsIntegerText(text, 0))
        v = StringToLong(text, 0, &status);
    else
        status = kConvTrailing;
    // A number that does not fit the field's integer is refused, not cut.
    if (status != 0 || v < INT32_MIN || v > INT32_MAX)
        return Fail(message, T(33158), kStyleOk, 0);
    value = static_cast<int>(v);
    return true;
}

// The unit decides what is accepted: in unit 0 without precise, ParseLength takes whole numbers
// only, so 12.5 is refused there but accepted with precise set. The result is in millimetres
// whatever unit was typed.
bool CUnitsFormatter::ReadLengthField(std::string_view text, double& mm, bool useMessage, unsigned messageId,
                                      bool useUnit, int unit, bool precise, CFieldMessage* message) const
{
    double v;
    if (ParseLength(FieldText(text), useUnit, unit, precise, &v)) {
        mm = v;
        return true;
    }
    // A caller's message is used only if useMessage is set and the id is not 0; otherwise 33111
    // applies. Either text gets the unit's name as its single insert.
    const unsigned id = (useMessage && messageId != 0) ? messageId : 33111;
    return Fail(message, LocalizeDecimalPoints(FormatMessageText(T(id), {GetLengthUnitText(useUnit, unit)})),
                kStyleOk, 0);
}

bool CUnitsFormatter::ReadLineSpeedField(std::string_view text, double& value, bool useBase, int base,
                                         CFieldMessage* message) const
{
    double v;
    // ParseLineSpeed converts from the displayed unit and time base. The failure message below
    // names the same base, so both calls need the same useBase and base.
    if (ParseLineSpeed(FieldText(text), v, useBase, base)) {
        value = v;
        return true;
    }
    return Fail(message, FormatMessageText(T(33131), {GetSpeedUnitText(false, 0, useBase, base)}), kStyleOk, 0);
}

bool CUnitsFormatter::ReadFrequencyField(std::string_view text, double& value, CFieldMessage* message) const
{
    double v;
    // The number is stored as typed; unlike length, speed and temperature there is no unit
    // conversion.
    if (ParseDouble(FieldText(text), v)) {
        value = v;
        return true;
    }
    return Fail(message, FormatMessageText(T(33155), {GetFrequencyUnitText()}), kStyleOk, 0);
}

bool CUnitsFormatter::ReadTemperatureField(std::string_view text, double& celsius, bool absolute,
                                           CFieldMessage* message) const
{
    double v;
    // The flag is inverted because ParseTemperature asks whether the text is a difference. With °F
    // shown, 50 is stored as 10 °C when absolute, but as about 27.8 when it is a difference.
    if (ParseTemperature(FieldText(text), v, !absolute)) {
        celsius = v;
        return true;
    }
    return Fail(message, FormatMessageText(T(33110), {GetTemperatureUnitText()}), kStyleOk, 0);
}

bool CUnitsFormatter::ReadDateField(std::string_view text, COleDateTime& value, bool endOfDay,
                                    CFieldMessage* message) const
{
    text = FieldText(text);
    int y, m, d;
    std::uint16_t status = 0;
    // Empty text is refused before ParseDate sees it, and takes the same path as an unreadable
    // date.
    if (!text.empty() && ParseDate(text, y, m, d, status, false)) {
        {
            // The day from its fields: days since 1899-12-30.
            auto days = [](long long yy, unsigned mm, unsigned dd) {
                // Years are counted from March, so January and February belong to the year before
                // and a leap day comes last in its year. For 1970-01-01 this gives year 1969, era
                // 4, day 306 of the year and in the end day 0.
                yy -= mm <= 2;
                // Division truncates towards zero, so negative years are shifted by 399 first to
                // land in the 400-year era below.
                const long long era = (yy >= 0 ? yy : yy - 399) / 400;
                const unsigned yoe = static_cast<unsigned>(yy - era * 400);
                const unsigned doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
                const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
                return era * 146097 + static_cast<long long>(doe) - 719468;
            };
            // The difference makes 1899-12-30 day 0, so 1900-01-01 is day 2 and 1899-12-29 is day
            // -1.
            const long long day = days(y, m, d) - days(1899, 12, 30);
            // The end of the day is its last whole second, 86399/86400, so the value stays on the
            // same date.
            const double fraction = endOfDay ? (23 * 3600.0 + 59 * 60.0 + 59) / 86400.0 : 0.0;
            // An OLE date holds the time of day as a magnitude beside the signed day. Before day 0
            // the fraction must therefore be subtracted: 1899-12-29 at 06:00 is -1.25, not -0.75.
            value.m_dt = day >= 0 ? day + fraction : day - fraction;
            value.m_status = COleDateTime::valid;
            return true;
        }
    }
    // The hint is the short date format in the user's own letters, put into lower case; tolower
    // gets an unsigned char because a negative argument is undefined.
    std::string hint = GetDatePictureHint(GetShortDateFormat());
    std::transform(hint.begin(), hint.end(), hint.begin(), [](unsigned char c) { return std::tolower(c); });
    return Fail(message, FormatMessageText(T(33152), {hint}), kStyleOk, 0, false);
}

bool CUnitsFormatter::ReadTimeField(std::string_view text, std::int64_t& milliseconds, bool byFormat, int kind,
                                    bool useFormat, int format, bool useClock, bool twentyFour,
                                    CFieldMessage* message) const
{
    std::int64_t v;
    if (ParseTimeText(FieldText(text), v, byFormat, kind, useFormat, format, useClock, twentyFour)) {
        milliseconds = v;
        return true;
    }
    // With byFormat the message shows the picture of the format that was used for parsing,
    // otherwise a fixed picture from the string table.
    const std::string picture = byFormat ? GetTimeUnitText(false, useFormat, format) : T(33129);
    return Fail(message, LocalizeTimeText(FormatMessageText(T(33109), {picture})), kStyleOk, 0);
}

bool CUnitsFormatter::ReadTimeEntryField(std::string_view text, std::int64_t& milliseconds, int kind,
                                         bool alternative, CFieldMessage* message) const
{
    std::int64_t v;
    if (ParseTimeText(FieldText(text), v, false, kind)) {
        milliseconds = v;
        return true;
    }
    std::string picture;
    // Both branches choose the picture by kind, and kind 0 has its own. The alternative changes
    // the message alone, not what ParseTimeText accepts.
    if (alternative)
        picture = GetTimeEntryFormatText(kind == 0 ? 3 : 2, true);
    else
        picture = T(kind == 0 ? 33129 : 33128);
    return Fail(message, LocalizeTimeText(FormatMessageText(T(33109), {picture})), kStyleOk, 0);
}

// Differs from ReadTimeEntryField in handing the clock flags to the parser and in not selecting
// the text on failure. Kinds 0 and 1 show the same pictures in both; any other kind shows 33129
// here but 33128 there.
bool CUnitsFormatter::ReadTimeEntryClockField(std::string_view text, std::int64_t& milliseconds, int kind,
                                              bool useClock, bool twentyFour, CFieldMessage* message) const
{
    std::int64_t v;
    if (ParseTimeText(FieldText(text), v, false, kind, false, 0, useClock, twentyFour)) {
        milliseconds = v;
        return true;
    }
    // Kinds other than 0 and 1 show the hours-and-minutes picture.
    const std::uint32_t pictureId = kind == 1 ? 33128 : 33129;
    return Fail(message, LocalizeTimeText(FormatMessageText(T(33109), {T(pictureId)})), kStyleOk, 0, false);
}

std::string CUnitsFormatter::WriteLengthField(double mm, bool useUnit, int unit, bool precise) const
{
    const int u = useUnit ? unit : m_lengthUnit;
    // Plain millimetres are cut to a whole number, so 12.9 is written as 12. That matches
    // ReadLengthField, which takes only whole numbers in this case.
    if (u == 0 && !precise)
        return FormatLong(static_cast<long long>(mm), 0);
    return FormatDouble(MillimetersToLengthUnit(mm, u), kNumPrecision, GetLengthDecimals(useUnit, unit, precise), 0);
}

std::string CUnitsFormatter::WriteLineSpeedField(double value, bool useBase, int base) const
{
    // The -1 lies outside the decimals FormatSpeed accepts, so it uses the user's line speed
    // decimals.
    return FormatSpeed(value, -1, useBase, base);
}

std::string CUnitsFormatter::WriteTemperatureField(double celsius, bool absolute, bool useDecimals,
                                                   int decimals) const
{
    double shown = celsius;
    if (m_temperatureUnit == 1)
        shown = absolute ? celsius * 9.0 / 5.0 + 32.0 : celsius * 9.0 / 5.0;
    return FormatDouble(shown, kNumPrecision, useDecimals ? decimals : m_temperatureDecimals, 0);
}

// ---- range checks ---------------------------------------------------------------------

bool CUnitsFormatter::CheckDoubleRange(double value, double minimum, double maximum, bool useDecimals,
                                       int decimals, CFieldMessage* message) const
{
    // Both limits are allowed values. A NaN fails both comparisons and is refused.
    if (value >= minimum && value <= maximum)
        return true;
    // Without useDecimals the -1 leaves the number of decimals open, and the limits are written to
    // 15 significant digits.
    const int d = useDecimals ? decimals : -1;
    return Fail(message,
                LocalizeDecimalPoints(FormatMessageText(T(kPromptRealRange), {FormatSignificant(minimum, 15, d),
                                                                              FormatSignificant(maximum, 15, d)})),
                kStyleWarning, kPromptRealRange);
}

// messageId is both the text and the help id. With format set the text gets the minimum and then
// the maximum as inserts; without it the text is used as it stands.
bool CUnitsFormatter::CheckDoubleRangeMessage(double value, double minimum, double maximum, unsigned messageId,
                                              bool format, CFieldMessage* message) const
{
    if (value >= minimum && value <= maximum)
        return true;
    std::string text = format ? FormatMessageText(T(messageId), {FormatSignificant(minimum, 15),
                                                                 FormatSignificant(maximum, 15)})
                              : T(messageId);
    return Fail(message, LocalizeDecimalPoints(text), kStyleWarning, messageId);
}

bool CUnitsFormatter::CheckFloatRange(float value, float minimum, float maximum, CFieldMessage* message) const
{
    if (value >= minimum && value <= maximum)
        return true;
    // Six digits are what a float holds reliably, so a limit of 0.1f reads as 0.1 and not with the
    // digits of its rounding error.
    return Fail(message,
                LocalizeDecimalPoints(FormatMessageText(T(kPromptRealRange), {FormatSignificant(minimum, 6),
                                                                              FormatSignificant(maximum, 6)})),
                kStyleWarning, kPromptRealRange);
}

bool CUnitsFormatter::CheckFloatRangeMessage(float value, float minimum, float maximum, unsigned messageId,
                                             bool format, CFieldMessage* message) const
{
    if (value >= minimum && value <= maximum)
        return true;
    std::string text = format ? FormatMessageText(T(messageId), {FormatSignificant(minimum, 6),
                                                                 FormatSignificant(maximum, 6)})
                              : T(messageId);
    return Fail(message, LocalizeDecimalPoints(text), kStyleWarning, messageId);
}

bool CUnitsFormatter::CheckIntRange(int value, int minimum, int maximum, int messageId,
                                    CFieldMessage* message) const
{
    if (value >= minimum && value <= maximum)
        return true;
    // -1 asks for the standard range text 33157; any other number is taken as the id of both text
    // and help.
    const unsigned id = messageId == -1 ? 33157u : static_cast<unsigned>(messageId);
    return Fail(message, FormatMessageText(T(id), {FormatInt(minimum, 0), FormatInt(maximum, 0)}), kStyleWarning,
                id);
}

// Writes a limit by the same rules as WriteLengthField, so the message shows it as the field
// would. Keep the two in step.
std::string CUnitsFormatter::LengthBoundText(double mm, bool useUnit, int unit, bool precise) const
{
    const int u = useUnit ? unit : m_lengthUnit;
    if (u == 0 && !precise)
        return FormatLong(static_cast<long long>(mm), 0);
    return FormatDouble(MillimetersToLengthUnit(mm, u), kNumPrecision, GetLengthDecimals(useUnit, unit, precise), 0);
}

bool CUnitsFormatter::CheckLengthRange(double mm, double minimum, double maximum, bool useMessage,
                                       unsigned messageId, bool useUnit, int unit, bool precise,
                                       CFieldMessage* message) const
{
    // The comparison uses the rounded limits, while the message below is built from the limits as
    // given.
    const double low = RoundLengthLimit(minimum, useUnit, unit);
    const double high = RoundLengthLimit(maximum, useUnit, unit);
    // Asking for neither less nor greater lets a value equal to a limit pass.
    if (!IsLessDouble(mm, low) && !IsGreaterDouble(mm, high))
        return true;
    const unsigned id = (useMessage && messageId != 0) ? messageId : 33114;
    return Fail(message,
                LocalizeDecimalPoints(FormatMessageText(T(id), {LengthBoundText(minimum, useUnit, unit, precise),
                                                                LengthBoundText(maximum, useUnit, unit, precise),
                                                                GetLengthUnitText(useUnit, unit)})),
                kStyleWarning, id);
}

bool CUnitsFormatter::CheckLineSpeedRange(double value, double minimum, double maximum, bool useBase, int base,
                                          CFieldMessage* message) const
{
    const double low = RoundLineSpeedLimit(minimum, useBase, base);
    const double high = RoundLineSpeedLimit(maximum, useBase, base);
    if (!IsLessDouble(value, low) && !IsGreaterDouble(value, high))
        return true;
    // One millisecond expressed in the time base. Speeds are stored per millisecond, so dividing
    // by it gives the speed per base: 0.0045 mm/ms over 1/60000 min is 270 mm/min.
    const double oneMs = ConvertMillisecondsToTimeBase(1.0, useBase ? base : m_lineSpeedTimeBase);
    auto bound = [&](double v) {
        // A time base that converts to 0 would divide by zero; the limit is then shown
        // unconverted.
        double perBase = oneMs != 0 ? v / oneMs : v;
        // Whole millimetres per time base; a limit stored from a whole
        // number (270 mm/min) keeps it, though the division lands just below.
        const double whole = std::round(perBase);
        // The tolerance is relative, with 1e-9 as its least value. 269.9999999999 becomes 270,
        // whereas 269.7 is cut to 269.
        perBase = std::abs(perBase - whole) <= 1e-9 * std::max(1.0, std::abs(whole)) ? whole : std::trunc(perBase);
        return FormatDouble(MillimetersToLengthUnit(perBase, m_lengthUnit), kNumPrecision,
                            GetLineSpeedDecimals(false, 0), 0);
    };
    return Fail(message,
                LocalizeDecimalPoints(FormatMessageText(T(33130), {bound(minimum), bound(maximum),
                                                                   GetSpeedUnitText(false, 0, useBase, base)})),
                kStyleWarning, 33130);
}

bool CUnitsFormatter::CheckTemperatureRange(double celsius, double minimum, double maximum, bool absolute,
                                            bool useDecimals, int decimals, CFieldMessage* message) const
{
    if (celsius >= minimum && celsius <= maximum)
        return true;
    // The limits go through the field's own writer, so they have its unit and decimals; the
    // comparison itself is made in °C.
    auto bound = [&](double c) { return WriteTemperatureField(c, absolute, useDecimals, decimals); };
    return Fail(message,
                LocalizeDecimalPoints(
                    FormatMessageText(T(33113), {bound(minimum), bound(maximum), GetTemperatureUnitText()})),
                kStyleWarning, 33113);
}

bool CUnitsFormatter::CheckTimeRange(std::int64_t milliseconds, std::int64_t minimum, std::int64_t maximum,
                                     bool useFormat, int format, CFieldMessage* message) const
{
    // The comparison is in whole milliseconds, limits included. The time format affects the
    // message only.
    if (milliseconds >= minimum && milliseconds <= maximum)
        return true;
    return Fail(message,
                LocalizeTimeText(FormatMessageText(
                    T(33112), {FormatTime(minimum, false, useFormat, format), FormatTime(maximum, false, useFormat, format),
                               GetTimeUnitText(false, useFormat, format)})),
                kStyleWarning, 33112);
}
