// CGXGrid: typed cell values and the number, date-time and time edit cells.
#include "grid/cell_routines.h"
#include "grid/date_time_edit_control.h"
#include "grid/enh_time_edit_control.h"
#include "grid/grid.h"
#include "grid/number_edit_control.h"
#include "kalvix/foundation/units/locale_formatter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <type_traits>

// --- getters ------------------------------------------------------------------------------

CString CGXGrid::GetCellCStringValue(DWORD row, DWORD col) const
{
    // A style that holds no value gives an empty text, so callers cannot tell such a cell from one
    // that holds an empty text.
    const CGXStyle style = LookupStyleRowCol(row, col);
    return style.GetIncludeValue() ? style.GetValue() : CString();
}

void CGXGrid::GetCellCStringValues(DWORD row, DWORD col, CString& text, CString& second) const
{
    // Both texts are emptied first, so a caller that reuses its strings keeps nothing from an
    // earlier cell. The second text is filled only for a split control whose style carries the
    // split attribute.
    text.Empty();
    second.Empty();
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (style.GetIncludeValue())
        text = style.GetValue();
    if (style.GetControl() == GX_IDS_CTRL_SPLIT && style.GetIncludeUserAttribute(GX_UA_SPLIT_TEXT))
        second = style.GetUserAttribute(GX_UA_SPLIT_TEXT);
}

namespace {
// The integer readings: the locale's notation (thousands separators allowed)
// for number edits or when asked, else the run-time library's.
template <class T>
bool ReadCellInteger(CGXGrid* grid, const CGXStyle& style, int international, T& out)
{
    // The standard style carries an empty value: an empty text is no number.
    if (!style.GetIncludeValue() || style.GetValue().IsEmpty())
        return false;
    const CString& text = style.GetValue();
    constexpr bool isSigned = std::is_signed_v<T>;
    // With a comma as thousands separator, "1,234" reads as 1234 in a number edit or with a
    // nonzero international. In a plain text cell strtol stops at the comma and the reading fails.
    if (style.GetControl() == GX_IDS_CTRL_NUMBEREDIT || international) {
        CInternational* intl = grid->GetInternational();
        int digits = 0, status = 0;
        if (!intl->IsNumberText(text.view(), &digits, kNumGroup))
            return false;
        long long value = 0;
        if constexpr (isSigned)
            value = intl->StringToLong(text.view(), kNumGroup, &status);
        else
            value = static_cast<long long>(intl->StringToUnsignedLong(text.view(), kNumGroup, &status));
        // The value is held in a long long so that the limits of T can be checked before the cast:
        // 3000000000 is refused for a 32-bit signed T but fits an unsigned one.
        if (status != 0 || value < static_cast<long long>(std::numeric_limits<T>::min()) ||
            value > static_cast<long long>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(value);
        return true;
    }
    char* end = nullptr;
    // strtol and strtoul set errno on overflow but never clear it, so an old ERANGE would make a
    // good number fail.
    errno = 0;
    long long value = 0;
    if constexpr (isSigned)
        value = std::strtol(text, &end, 10);
    else
        value = static_cast<long long>(std::strtoul(text, &end, 10));
    // The number must reach the end of the text, so "12 pcs" and "12.5" fail. ERANGE catches an
    // overflow of long itself; the two comparisons catch values that fit a 64-bit long but not T.
    if (*end != '\0' || errno == ERANGE || value < static_cast<long long>(std::numeric_limits<T>::min()) ||
        value > static_cast<long long>(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(value);
    return true;
}
} // namespace

// Reads into 32 bits whatever the width of long, so 2147483648 is an error even where long could
// hold it. The result is 0 whenever error is TRUE, so only error tells a failed reading from a
// cell that holds 0.
long CGXGrid::GetCellLongValue(DWORD row, DWORD col, int& error, int international)
{
    std::int32_t value = 0;
    error = ReadCellInteger(this, LookupStyleRowCol(row, col), international, value) ? FALSE : TRUE;
    return error ? 0 : value;
}

int CGXGrid::GetCellIntValue(DWORD row, DWORD col, int& error, int international)
{
    const long value = GetCellLongValue(row, col, error, international);
    return error ? 0 : static_cast<int>(value);
}

// Narrows the long reading and turns a value outside the short range into an error: 40000 gives
// TRUE in error and a result of 0, not a wrapped -25536.
short CGXGrid::GetCellShortValue(DWORD row, DWORD col, int& error, int international)
{
    const long value = GetCellLongValue(row, col, error, international);
    if (error || value < -32768 || value > 32767) {
        error = TRUE;
        return 0;
    }
    return static_cast<short>(value);
}

WORD CGXGrid::GetCellWordValue(DWORD row, DWORD col, int& error, int international)
{
    const long value = GetCellLongValue(row, col, error, international);
    if (error || value < -65536 || value > 65535) {
        error = TRUE;
        return 0;
    }
    // Keeps the low 16 bits, so a negative reading comes back as its unsigned counterpart: -1
    // gives 65535 and -32768 gives 32768.
    return static_cast<WORD>(value & 0xFFFF);
}

// Makes its own unsigned reading instead of going through GetCellLongValue, which refuses the
// upper half of the range, such as 4000000000.
DWORD CGXGrid::GetCellDWordValue(DWORD row, DWORD col, int& error, int international)
{
    DWORD value = 0;
    error = ReadCellInteger(this, LookupStyleRowCol(row, col), international, value) ? FALSE : TRUE;
    return error ? 0 : value;
}

UINT CGXGrid::GetCellUIntValue(DWORD row, DWORD col, int& error, int international)
{
    return GetCellDWordValue(row, col, error, international);
}

double CGXGrid::GetCellDoubleValue(DWORD row, DWORD col, int& error, int international)
{
    // Failure is assumed until a reading succeeds, so the early returns below need not set the
    // error again.
    error = TRUE;
    const CGXStyle style = LookupStyleRowCol(row, col);
    if (!style.GetIncludeValue() || style.GetValue().IsEmpty())
        return 0;
    const CString& text = style.GetValue();
    if (style.GetControl() == GX_IDS_CTRL_NUMBEREDIT || international) {
        CInternational* intl = GetInternational();
        int digits = 0, status = 0;
        if (!intl->IsNumberText(text.view(), &digits, kNumGroup | kNumDecimal))
            return 0;
        const double value = intl->StringToDouble(text.view(), kNumGroup | kNumDecimal, &status);
        if (status != 0)
            return 0;
        error = FALSE;
        return value;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    // strtod comes first, so a text it reads in full is not read again in the locale's notation.
    // Where strtod expects '.' and the locale has ',', "1,5" stops at the comma and is read below
    // as 1.5, while "1.234" stays 1.234.
    if (*end != '\0' || errno == ERANGE) {
        // A number the user typed into a text cell has the user's decimal
        // separator.
        CInternational* intl = GetInternational();
        if (intl->GetDecimalSeparator() == '.' || !intl->IsNumberText(text.view(), nullptr, kNumGroup | kNumDecimal))
            return 0;
        int status = 0;
        const double typed = intl->StringToDouble(text.view(), kNumGroup | kNumDecimal, &status);
        if (status != 0)
            return 0;
        error = FALSE;
        return typed;
    }
    error = FALSE;
    return value;
}

float CGXGrid::GetCellFloatValue(DWORD row, DWORD col, int& error, int international)
{
    const double value = GetCellDoubleValue(row, col, error, international);
    // Limits the double to the range allowed for a float. Zero is exempt from the lower limit, as
    // it would otherwise count as a value too small to hold.
    if (error || std::fabs(value) > kGXFloatMax || (value != 0 && std::fabs(value) < kGXFloatMin)) {
        error = TRUE;
        return 0;
    }
    return static_cast<float>(value);
}

// --- setters ----------------------------------------------------------------------------------

namespace {
// Gives null when the style names no control or when the control registered under its id is of
// another class. The setters use this to skip the formatting step for cells that are not number
// edits.
CGXNumberEditControl* NumberEditOf(CGXGrid* grid, const CGXStyle& style)
{
    if (!style.GetIncludeControl())
        return nullptr;
    return dynamic_cast<CGXNumberEditControl*>(grid->GetRegisteredControl(style.GetControl()));
}
} // namespace

void CGXGrid::SetCellValue(DWORD row, DWORD col, const char* text)
{
    StoreCellStyle(row, col, CGXStyle().SetValue(CString(text)));
}

// The second text is stored only for a split cell; for other controls it is dropped without notice
// and the first is stored alone.
void CGXGrid::SetCellValue(DWORD row, DWORD col, const char* text, const char* second)
{
    CGXStyle style;
    style.SetValue(CString(text));
    if (IsNumberEdit(row, col) == FALSE && LookupStyleRowCol(row, col).GetControl() == GX_IDS_CTRL_SPLIT)
        style.SetUserAttribute(GX_UA_SPLIT_TEXT, CString(second));
    StoreCellStyle(row, col, style);
}

namespace {
// Writes the number as text and marks the cell numeric, both in one style. The format has to match
// the type of the value, as with printf, so callers cast an int to long for %ld and a UINT to
// unsigned long for %lu.
void StoreNumberText(CGXGrid* grid, DWORD row, DWORD col, const char* format, auto value)
{
    CString text;
    text.Format(format, value);
    CGXStyle style;
    style.SetValue(text).SetValueType(GX_VT_NUMERIC);
    grid->SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
}
} // namespace

// Stores the plain text first, then hands a number edit the value to format. The style is looked
// up after the store, so the control works from the cell as it now stands, not from its former
// value.
void CGXGrid::SetCellValue(DWORD row, DWORD col, short value)
{
    StoreNumberText(this, row, col, "%d", static_cast<int>(value));
    CGXStyle style = LookupStyleRowCol(row, col);
    if (CGXNumberEditControl* number = NumberEditOf(this, style))
        number->FormatNumber(row, col, style, static_cast<long>(value), GX_UPDATENOW);
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, long value)
{
    StoreNumberText(this, row, col, "%ld", value);
    CGXStyle style = LookupStyleRowCol(row, col);
    if (CGXNumberEditControl* number = NumberEditOf(this, style))
        number->FormatNumber(row, col, style, value, GX_UPDATENOW);
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, int value)
{
    StoreNumberText(this, row, col, "%ld", static_cast<long>(value));
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, WORD value)
{
    StoreNumberText(this, row, col, "%u", static_cast<unsigned>(value));
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, UINT value)
{
    StoreNumberText(this, row, col, "%lu", static_cast<unsigned long>(value));
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, unsigned long value)
{
    StoreNumberText(this, row, col, "%lu", value);
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, float value)
{
    // Seven significant digits hide the noise of widening a float: 0.1f is about 0.10000000149 as
    // a double but is stored as 0.1.
    StoreNumberText(this, row, col, "%.7g", static_cast<double>(value));
    CGXStyle style = LookupStyleRowCol(row, col);
    if (CGXNumberEditControl* number = NumberEditOf(this, style))
        number->FormatNumber(row, col, style, static_cast<double>(value), FALSE, GX_UPDATENOW);
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, double value)
{
    // Thirteen significant digits are kept: 1234567.123456789 is stored as 1234567.123457, and a
    // whole number of 14 digits goes to exponent notation.
    StoreNumberText(this, row, col, "%.13g", value);
    CGXStyle style = LookupStyleRowCol(row, col);
    if (CGXNumberEditControl* number = NumberEditOf(this, style))
        number->FormatNumber(row, col, style, value, TRUE, GX_UPDATENOW);
}

// Stores a value together with its limits. Outside a number edit the limits are ignored and only
// the text is written. In a number edit they are stored before the style is looked up, so
// FormatNumber gets a style read after the limits were set, and the value goes in through that
// call alone.
void CGXGrid::SetCellValue(DWORD row, DWORD col, short value, short a, short b)
{
    if (!IsNumberEdit(row, col)) {
        StoreNumberText(this, row, col, "%d", static_cast<int>(value));
        return;
    }
    CGXStyle range;
    range.SetUserAttribute(GX_UA_NUMBER_MINIMUM, IntToText(a)).SetUserAttribute(GX_UA_NUMBER_MAXIMUM, IntToText(b));
    StoreCellStyle(row, col, range);
    CGXStyle style = LookupStyleRowCol(row, col);
    if (CGXNumberEditControl* number = NumberEditOf(this, style))
        number->FormatNumber(row, col, style, static_cast<long>(value), GX_UPDATENOW);
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, long value, long a, long b)
{
    if (!IsNumberEdit(row, col)) {
        StoreNumberText(this, row, col, "%ld", value);
        return;
    }
    CString lo, hi;
    lo.Format("%ld", a);
    hi.Format("%ld", b);
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_NUMBER_MINIMUM, lo).SetUserAttribute(GX_UA_NUMBER_MAXIMUM, hi));
    CGXStyle style = LookupStyleRowCol(row, col);
    if (CGXNumberEditControl* number = NumberEditOf(this, style))
        number->FormatNumber(row, col, style, value, GX_UPDATENOW);
}

// The decimal places are set first, which repaints a number edit and initialises its control again
// if the cell is current. The value is formatted afterwards, from a style read after that change.
void CGXGrid::SetCellValue(DWORD row, DWORD col, float value, WORD decimals, float a, float b)
{
    if (!IsNumberEdit(row, col)) {
        StoreNumberText(this, row, col, "%.7g", static_cast<double>(value));
        return;
    }
    SetNumberEditDecimalPlaces(row, col, decimals);
    // A range is written only when both limits are nonzero. Limits of 1 and 10 are stored, while 0
    // and 10 leave the cell's present range as it is.
    if (a != 0 && b != 0) {
        CString lo, hi;
        lo.Format("%.7g", static_cast<double>(a));
        hi.Format("%.7g", static_cast<double>(b));
        StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_NUMBER_MINIMUM, lo).SetUserAttribute(GX_UA_NUMBER_MAXIMUM, hi));
    }
    CGXStyle style = LookupStyleRowCol(row, col);
    if (CGXNumberEditControl* number = NumberEditOf(this, style))
        number->FormatNumber(row, col, style, static_cast<double>(value), FALSE, GX_UPDATENOW);
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, double value, WORD decimals, double a, double b)
{
    if (!IsNumberEdit(row, col)) {
        StoreNumberText(this, row, col, "%.13g", value);
        return;
    }
    SetNumberEditDecimalPlaces(row, col, decimals);
    if (a != 0 && b != 0) {
        CString lo, hi;
        lo.Format("%.15g", a);
        hi.Format("%.15g", b);
        StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_NUMBER_MINIMUM, lo).SetUserAttribute(GX_UA_NUMBER_MAXIMUM, hi));
    }
    CGXStyle style = LookupStyleRowCol(row, col);
    if (CGXNumberEditControl* number = NumberEditOf(this, style))
        number->FormatNumber(row, col, style, value, TRUE, GX_UPDATENOW);
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, const CGXDate* date)
{
    CGXStyle style = LookupStyleRowCol(row, col);
    auto* control = dynamic_cast<CGXDateTimeEditControl*>(GetRegisteredControl(style.GetControl()));
    if (style.GetControl() != GX_IDS_CTRL_DATETIMEEDIT || !control)
        return;
    CGXDate value;
    // A null pointer stands for the current date. struct tm counts months from 0 and years from
    // 1900, so a tm_mon of 11 and a tm_year of 100 become December 2000.
    if (date) {
        value = *date;
    } else {
        const struct tm now = CLocaleFormatter::Now();
        value = CGXDate(static_cast<WORD>(now.tm_mday), static_cast<WORD>(now.tm_mon + 1),
                        static_cast<WORD>(now.tm_year + 1900));
    }
    control->FormatDate(row, col, style, value, GX_UPDATENOW);
}

// Serves two kinds of control, the time edit and the date-time edit, and has no effect on a cell
// of another kind. A null pointer stands for the current time, taken to the second.
void CGXGrid::SetCellValue(DWORD row, DWORD col, const CGXTime* time)
{
    CGXStyle style = LookupStyleRowCol(row, col);
    CGXTime value;
    if (time) {
        value = *time;
    } else {
        const struct tm now = CLocaleFormatter::Now();
        value = CGXTime(static_cast<DWORD>(now.tm_hour), static_cast<DWORD>(now.tm_min), static_cast<DWORD>(now.tm_sec));
    }
    if (style.GetControl() == GX_IDS_CTRL_ENHTIMEEDIT) {
        if (auto* control = dynamic_cast<CGXEnhTimeEditControl*>(GetRegisteredControl(GX_IDS_CTRL_ENHTIMEEDIT)))
            control->FormatTime(row, col, style, value, GX_UPDATENOW);
    } else if (style.GetControl() == GX_IDS_CTRL_DATETIMEEDIT) {
        if (auto* control = dynamic_cast<CGXDateTimeEditControl*>(GetRegisteredControl(GX_IDS_CTRL_DATETIMEEDIT)))
            control->FormatTime(row, col, style, value, GX_UPDATENOW);
    }
}

void CGXGrid::SetCellValue(DWORD row, DWORD col, long long value, long long a, long long b)
{
    CGXStyle style = LookupStyleRowCol(row, col);
    if (style.GetControl() != GX_IDS_CTRL_ENHTIMEEDIT)
        return;
    auto* control = dynamic_cast<CGXEnhTimeEditControl*>(GetRegisteredControl(GX_IDS_CTRL_ENHTIMEEDIT));
    if (!control)
        return;
    if (!style.GetIncludeValue())
        style.SetValue(CString());
    control->FormatTime(row, col, style, value, GX_UPDATENOW);
    // As with the floating-point number setters, a zero on either side leaves the range alone.
    // SetTimeEditRange makes its own test as well and ignores a cell that lacks the time flags.
    if (a != 0 && b != 0)
        SetTimeEditRange(row, col, a, b);
}

void CGXGrid::SetCellValueDP(DWORD row, DWORD col, float value, WORD decimals)
{
    SetCellValueDP(row, col, static_cast<double>(value), decimals);
}

void CGXGrid::SetCellValueDP(DWORD row, DWORD col, double value, WORD decimals)
{
    // A number edit is left alone, as it takes its decimal places from the style through
    // SetNumberEditDecimalPlaces. For other cells the formatted text goes through the plain text
    // setter, so this call does not mark the cell numeric.
    if (IsNumberEdit(row, col) || !m_pInternational)
        return;
    SetCellValue(row, col, m_pInternational->FormatDouble(value, kNumPrecision, decimals, 0).c_str());
}

// --- number edits ----------------------------------------------------------------------------------

void CGXGrid::MakeCellANumberEdit(DWORD row, DWORD col, WORD flags, int type)
{
    // The type attribute written here is what the special value and range setters look for; both
    // pass over a cell without it.
    CGXStyle style;
    style.SetControl(GX_IDS_CTRL_NUMBEREDIT)
        .SetUserAttribute(GX_UA_NUMBER_FLAGS, IntToText(flags))
        .SetUserAttribute(GX_UA_NUMBER_TYPE, IntToText(type));
    StoreCellStyle(row, col, style);
}

BOOL CGXGrid::IsNumberEdit(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    return style.GetIncludeControl() && style.GetControl() == GX_IDS_CTRL_NUMBEREDIT;
}

namespace {
// The style has to be stored before this is called, as the control is found through a fresh
// lookup. Init runs only for the current cell; another cell is just repainted. A cell without a
// number edit is skipped.
void AfterNumberEditChange(CGXGrid* grid, DWORD row, DWORD col)
{
    const CGXStyle style = grid->LookupStyleRowCol(row, col);
    if (auto* number = dynamic_cast<CGXNumberEditControl*>(grid->GetRegisteredControl(style.GetControl()))) {
        number->OnStyleChange(row, col);
        grid->RedrawRowCol(row, col, GX_UPDATENOW);
        if (grid->IsCurrentCell(row, col))
            number->Init(row, col);
    }
}
} // namespace

void CGXGrid::SetNumberEditDecimalPlaces(DWORD row, DWORD col, WORD decimals)
{
    StoreCellStyle(row, col, CGXStyle().SetUserAttribute(GX_UA_NUMBER_DECIMALS, IntToText(decimals)));
    AfterNumberEditChange(this, row, col);
}

namespace {
// Holds the common part of the SetNumberEditSpecialValue overloads. The value is kept as text, and
// the format must suit T. Switching off writes only the flag and does not touch a stored value or
// text; switching on writes the flag, value and text together, with a null text taken as empty.
template <class T>
void SetSpecialValue(CGXGrid* grid, DWORD row, DWORD col, BOOL enable, const char* format, T value, const char* text)
{
    if (!grid->LookupStyleRowCol(row, col).GetIncludeUserAttribute(GX_UA_NUMBER_TYPE))
        return;
    CGXStyle style;
    if (enable) {
        char raw[100];
        std::snprintf(raw, sizeof raw, format, value);
        style.SetUserAttribute(GX_UA_NUMBER_SPECIAL_ON, "1")
            .SetUserAttribute(GX_UA_NUMBER_SPECIAL_VALUE, CString(raw))
            .SetUserAttribute(GX_UA_NUMBER_SPECIAL_TEXT, CString(text ? text : ""));
    } else {
        style.SetUserAttribute(GX_UA_NUMBER_SPECIAL_ON, "0");
    }
    grid->SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
    AfterNumberEditChange(grid, row, col);
}
} // namespace

void CGXGrid::SetNumberEditSpecialValue(DWORD row, DWORD col, BOOL enable, short value, const char* text)
{
    SetSpecialValue(this, row, col, enable, "%d", static_cast<int>(value), text);
}

void CGXGrid::SetNumberEditSpecialValue(DWORD row, DWORD col, BOOL enable, long value, const char* text)
{
    SetSpecialValue(this, row, col, enable, "%ld", value, text);
}

void CGXGrid::SetNumberEditSpecialValue(DWORD row, DWORD col, BOOL enable, float value, const char* text)
{
    SetSpecialValue(this, row, col, enable, "%.7g", static_cast<double>(value), text);
}

void CGXGrid::SetNumberEditSpecialValue(DWORD row, DWORD col, BOOL enable, double value, const char* text)
{
    SetSpecialValue(this, row, col, enable, "%.15g", value, text);
}

namespace {
template <class T>
void SetNumberRange(CGXGrid* grid, DWORD row, DWORD col, int requiredType, const char* format, T minimum, T maximum)
{
    CGXStyle style = grid->LookupStyleRowCol(row, col);
    // The overload has to match the type given to MakeCellANumberEdit. For a cell made with
    // GX_NUMBER_LONG, calling SetNumberEditRange with short arguments changes nothing and gives no
    // sign of it.
    if (!style.GetIncludeUserAttribute(GX_UA_NUMBER_TYPE) ||
        TextToInt(style.GetUserAttribute(GX_UA_NUMBER_TYPE)) != requiredType)
        return;
    char lo[100], hi[100];
    std::snprintf(lo, sizeof lo, format, minimum);
    std::snprintf(hi, sizeof hi, format, maximum);
    style.SetUserAttribute(GX_UA_NUMBER_MINIMUM, CString(lo)).SetUserAttribute(GX_UA_NUMBER_MAXIMUM, CString(hi));
    grid->SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, GX_UPDATENOW, 0);
}
} // namespace

void CGXGrid::SetNumberEditRange(DWORD row, DWORD col, short minimum, short maximum)
{
    SetNumberRange(this, row, col, GX_NUMBER_SHORT, "%d", static_cast<int>(minimum), static_cast<int>(maximum));
}

void CGXGrid::SetNumberEditRange(DWORD row, DWORD col, long minimum, long maximum)
{
    SetNumberRange(this, row, col, GX_NUMBER_LONG, "%ld", minimum, maximum);
}

void CGXGrid::SetNumberEditRange(DWORD row, DWORD col, float minimum, float maximum)
{
    SetNumberRange(this, row, col, GX_NUMBER_FLOAT, "%.7g", static_cast<double>(minimum), static_cast<double>(maximum));
}

void CGXGrid::SetNumberEditRange(DWORD row, DWORD col, double minimum, double maximum)
{
    SetNumberRange(this, row, col, GX_NUMBER_DOUBLE, "%.15g", minimum, maximum);
}

// --- date-time and time edits ----------------------------------------------------------------------

void CGXGrid::MakeCellADateTime(DWORD row, DWORD col, WORD mode)
{
    StoreCellStyle(row, col,
                   CGXStyle().SetControl(GX_IDS_CTRL_DATETIMEEDIT).SetUserAttribute(GX_UA_DATETIME_MODE, IntToText(mode)));
}

BOOL CGXGrid::IsDateTimeEdit(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    return style.GetIncludeControl() && style.GetControl() == GX_IDS_CTRL_DATETIMEEDIT;
}

// A date edit is a date-time control with mode 1, a time edit one with mode 2. A cell with another
// mode, or with none in its style, is neither, so GetCellDateValue and the CGXTime getter both
// refuse it.
BOOL CGXGrid::IsDateEdit(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    return style.GetControl() == GX_IDS_CTRL_DATETIMEEDIT && style.GetIncludeUserAttribute(GX_UA_DATETIME_MODE) &&
           static_cast<WORD>(TextToInt(style.GetUserAttribute(GX_UA_DATETIME_MODE))) == 1;
}

BOOL CGXGrid::IsTimeEdit(DWORD row, DWORD col) const
{
    const CGXStyle style = LookupStyleRowCol(row, col);
    return style.GetControl() == GX_IDS_CTRL_DATETIMEEDIT && style.GetIncludeUserAttribute(GX_UA_DATETIME_MODE) &&
           static_cast<WORD>(TextToInt(style.GetUserAttribute(GX_UA_DATETIME_MODE))) == 2;
}

// The date is written only on success; on FALSE the caller's variable keeps its content. A cell
// without a value is handed to the parser as an empty text.
BOOL CGXGrid::GetCellDateValue(DWORD row, DWORD col, CGXDate& date)
{
    if (!IsDateEdit(row, col))
        return FALSE;
    int year = 0, month = 0, day = 0;
    std::uint16_t status = 0;
    if (!GetInternational()->ParseDate(GetCellCStringValue(row, col).view(), year, month, day, status, false))
        return FALSE;
    date = CGXDate(static_cast<WORD>(day), static_cast<WORD>(month), static_cast<WORD>(year));
    return TRUE;
}

// Takes only date-time controls with mode 2. Cells made by MakeCellATime use another control and
// are read through the overload with long long.
BOOL CGXGrid::GetCellTimeValue(DWORD row, DWORD col, CGXTime& time)
{
    if (!IsTimeEdit(row, col))
        return FALSE;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    std::uint16_t status = 0;
    if (!GetInternational()->ParseTimeOfDayEx(GetCellCStringValue(row, col).view(), hour, minute, second,
                                              millisecond, status, 0))
        return FALSE;
    time = CGXTime(static_cast<DWORD>(hour), static_cast<DWORD>(minute), static_cast<DWORD>(second),
                   static_cast<DWORD>(millisecond));
    return TRUE;
}

// The flags attribute stored here is also the mark that SetTimeEditRange requires before it
// accepts limits.
void CGXGrid::MakeCellATime(DWORD row, DWORD col, WORD flags, int type)
{
    StoreCellStyle(row, col, CGXStyle()
                                 .SetControl(GX_IDS_CTRL_ENHTIMEEDIT)
                                 .SetUserAttribute(GX_UA_TIME_FLAGS, IntToText(flags))
                                 .SetUserAttribute(GX_UA_TIME_TYPE, IntToText(type)));
}

BOOL CGXGrid::GetCellTimeValue(DWORD row, DWORD col, long long& milliseconds)
{
    // Zeroed before the control is tested, so a cell of another kind gives FALSE and 0, unlike the
    // CGXTime overload, which leaves its argument untouched on failure.
    milliseconds = 0;
    if (LookupStyleRowCol(row, col).GetControl() != GX_IDS_CTRL_ENHTIMEEDIT)
        return FALSE;
    return CGXEnhTimeEditControl::GetTime(this, row, col, milliseconds);
}

void CGXGrid::SetTimeEditRange(DWORD row, DWORD col, long long minimum, long long maximum)
{
    CGXStyle style = LookupStyleRowCol(row, col);
    if (style.GetControl() != GX_IDS_CTRL_ENHTIMEEDIT || !style.GetIncludeUserAttribute(GX_UA_TIME_FLAGS))
        return;
    // A long long needs at most 20 characters with its sign, so these buffers cannot cut a limit
    // short.
    char lo[100], hi[100];
    std::snprintf(lo, sizeof lo, "%lld", minimum);
    std::snprintf(hi, sizeof hi, "%lld", maximum);
    style.SetUserAttribute(GX_UA_TIME_MINIMUM, CString(lo)).SetUserAttribute(GX_UA_TIME_MAXIMUM, CString(hi));
    StoreCellStyle(row, col, style);
}
