/*
 * Shows, checks and stores cells that hold one number of a fixed type. Each number is written to
 * the style twice: as display text in the user's notation, which is the cell's value, and as raw
 * text in plain C notation, kept in a user attribute. OnValidate judges the typed text for form,
 * overflow and then range; Store parses it and hands the number to FormatNumber, which writes both
 * texts. Reformat goes from the raw text back to a new display text when the notation or the style
 * changes.
 */
#include "grid/number_edit_control.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "kalvix/foundation/units/locale_formatter.h"

#include "platform/ui/gdi_objects.h"

#include <QFontMetrics>

#include <cstdio>
#include <cstdlib>

GRID_IMPLEMENT_CONTROL(CGXNumberEditControl, CGXEditControl)

namespace {
// The attribute is free text, so the result may lie outside 0 to 3. HasOverflowOccurred,
// ValuesEqual and RangeValidate test for that themselves.
int NumberTypeOf(const CGXStyle& style)
{
    return TextToInt(style.GetUserAttribute(GX_UA_NUMBER_TYPE));
}

// A style a number can be rendered into: the number edit's id, its flags and
// its type.
bool IsRenderableNumberStyle(const CGXGrid* grid, const CGXStyle& style)
{
    // The null test on the grid comes first, so both FormatNumber overloads can pass GridX()
    // straight in and use the grid once this returns true.
    return grid && style.GetControl() == GX_IDS_CTRL_NUMBEREDIT && style.GetIncludeUserAttribute(GX_UA_NUMBER_FLAGS) &&
           style.GetIncludeUserAttribute(GX_UA_NUMBER_TYPE);
}
} // namespace

CGXNumberEditControl::CGXNumberEditControl(CGXGrid* grid, WORD id) : CGXEditControl(grid, id)
{
}

CGXGrid* CGXNumberEditControl::GridX() const
{
    // The constructor accepts nothing but a CGXGrid, which is what makes this downcast valid. A
    // null grid stays null, so callers test the result.
    return static_cast<CGXGrid*>(Grid());
}

BOOL CGXNumberEditControl::GetDecimalPlaces(const CGXStyle& style, WORD& decimals)
{
    // Zeroed before the attribute is looked for, because FormatNumber and RangeValidate ignore the
    // return value and go on with 0 decimals when none are set.
    decimals = 0;
    if (!style.GetIncludeUserAttribute(GX_UA_NUMBER_DECIMALS))
        return FALSE;
    decimals = static_cast<WORD>(TextToInt(style.GetUserAttribute(GX_UA_NUMBER_DECIMALS)));
    return TRUE;
}

BOOL CGXNumberEditControl::UseDecimalPlaces(const CGXStyle& style)
{
    // The flags are a bit set stored as decimal text: "6" means decimal places (2) and thousands
    // (4) without the range check (1).
    return (TextToInt(style.GetUserAttribute(GX_UA_NUMBER_FLAGS)) & GX_NUMBER_DECIMAL_PLACES) != 0;
}

BOOL CGXNumberEditControl::UseThousandSeparators(const CGXStyle& style)
{
    return (TextToInt(style.GetUserAttribute(GX_UA_NUMBER_FLAGS)) & GX_NUMBER_THOUSANDS) != 0;
}

void CGXNumberEditControl::Init(ROWCOL row, ROWCOL col)
{
    CGXEditControl::Init(row, col);
}

// Changes the caller's style as well as the cell. A style that lacks the control id, the flags or
// the type leaves both untouched.
void CGXNumberEditControl::FormatNumber(ROWCOL row, ROWCOL col, CGXStyle& style, long value, UINT flags)
{
    CGXGrid* grid = GridX();
    if (!IsRenderableNumberStyle(grid, style))
        return;
    const int type = NumberTypeOf(style);
    // The two overloads share the types between them: floating types are left to the double
    // version, which in turn turns away short and long.
    if (type == GX_NUMBER_FLOAT || type == GX_NUMBER_DOUBLE)
        return;
    CInternational* intl = grid->GetInternational();
    const std::string display = intl->FormatLong(value, UseThousandSeparators(style) ? unsigned{kNumGroup} : 0u);
    style.SetValue(CString(display));
    // The raw text carries no separators whatever the user's settings are, so Reformat can read it
    // back with atol.
    char raw[100];
    std::snprintf(raw, sizeof raw, "%ld", value);
    style.SetUserAttribute(GX_UA_NUMBER_RAW, CString(raw));
    // The caller chooses the repainting: Store passes GX_INVALIDATE, Reformat passes GX_NOUPDATE.
    grid->SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, flags, 0);
}

void CGXNumberEditControl::FormatNumber(ROWCOL row, ROWCOL col, CGXStyle& style, double value, BOOL isDouble,
                                        UINT flags)
{
    CGXGrid* grid = GridX();
    if (!IsRenderableNumberStyle(grid, style))
        return;
    const int type = NumberTypeOf(style);
    if (type == GX_NUMBER_SHORT || type == GX_NUMBER_LONG)
        return;
    CInternational* intl = grid->GetInternational();
    unsigned formatFlags = 0;
    WORD decimals = 0;
    // Without the decimal places flag, kNumPrecision stays off and the 0 in decimals is passed
    // along without it.
    if (UseDecimalPlaces(style)) {
        formatFlags = kNumPrecision;
        GetDecimalPlaces(style, decimals);
    }
    if (UseThousandSeparators(style))
        formatFlags |= kNumGroup;
    style.SetValue(CString(intl->FormatDouble(value, formatFlags, decimals, 0)));
    char raw[100];
    // Seven significant digits for a float and fifteen for a double, about what each type can
    // hold. As a float, 3.14159265 is kept as 3.141593, and later reformatting starts from that
    // rounded number.
    std::snprintf(raw, sizeof raw, isDouble ? "%.15g" : "%.7g", value);
    style.SetUserAttribute(GX_UA_NUMBER_RAW, CString(raw));
    grid->SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, flags, 0);
}

// Rebuilds the display text from the raw text and never from the old display text, whose
// separators may belong to the previous notation: "1.234" can mean 1234 in one and a fraction in
// another.
void CGXNumberEditControl::Reformat(ROWCOL row, ROWCOL col)
{
    CGXGrid* grid = GridX();
    if (!grid || !grid->HasInternational())
        return;
    CGXStyle style = grid->LookupStyleRowCol(row, col);
    const CGXStyle* own = grid->GetStoredStyle(row, col);
    // The value must be stored on the cell itself. Otherwise a number would be written into a cell
    // that has none of its own.
    if (!(own && own->GetIncludeValue()) || !style.GetIncludeUserAttribute(GX_UA_NUMBER_RAW) ||
        !style.GetIncludeUserAttribute(GX_UA_NUMBER_FLAGS) || !style.GetIncludeUserAttribute(GX_UA_NUMBER_TYPE))
        return;
    const int type = NumberTypeOf(style);
    const CString raw = style.GetUserAttribute(GX_UA_NUMBER_RAW);
    if (type == GX_NUMBER_FLOAT || type == GX_NUMBER_DOUBLE)
        FormatNumber(row, col, style, std::strtod(raw, nullptr), type == GX_NUMBER_DOUBLE, GX_NOUPDATE);
    else
        FormatNumber(row, col, style, std::atol(raw), GX_NOUPDATE);
}

// Tells whether the text fails to fit the type. A type outside 0 to 3 or a null grid counts as no
// overflow, while any parse status other than 0 counts as one.
BOOL CGXNumberEditControl::HasOverflowOccurred(CGXGrid* grid, const CString& text, int type)
{
    if (type > 3 || type < 0 || !grid)
        return FALSE;
    CInternational* intl = grid->GetInternational();
    int status = 0;
    if (type <= GX_NUMBER_LONG) {
        // Kept in a long long so that the limits can be tested before any narrowing: 40000 is too
        // big for a short but fits a long, and 3000000000 exceeds INT32_MAX and fits neither.
        const long long value = intl->StringToLong(text.view(), kNumGroup, &status);
        if (status != 0)
            return TRUE;
        if (type == GX_NUMBER_SHORT && (value < -32768 || value > 32767))
            return TRUE;
        if (value < INT32_MIN || value > INT32_MAX)
            return TRUE;
        return FALSE;
    }
    const double value = intl->StringToDouble(text.view(), kNumGroup, &status);
    if (status != 0)
        return TRUE;
    // A float is also refused when it is too close to zero: 1e-40 lies below kGXFloatMin and
    // overflows by this test, while 0 itself passes.
    if (type == GX_NUMBER_FLOAT && (value > kGXFloatMax || value < -kGXFloatMax || (value != 0 && value > -kGXFloatMin && value < kGXFloatMin)))
        return TRUE;
    return FALSE;
}

BOOL CGXNumberEditControl::ValuesEqual(CGXGrid* grid, const CString& a, const CString& b, int type)
{
    if (type > 3 || type < 0 || !grid)
        return FALSE;
    CInternational* intl = grid->GetInternational();
    int status = 0;
    // Numbers are compared, not texts, so "1,000" equals "1000" where the comma groups thousands.
    // There is no tolerance, for the floating types either.
    if (type <= GX_NUMBER_LONG)
        return intl->StringToLong(a.view(), kNumGroup, &status) == intl->StringToLong(b.view(), kNumGroup, &status);
    return intl->StringToDouble(a.view(), kNumGroup, &status) == intl->StringToDouble(b.view(), kNumGroup, &status);
}

BOOL CGXNumberEditControl::OnValidate()
{
    CGXGrid* grid = GridX();
    CString text;
    CGXStyle style;
    // A result of 0 or more is the final answer. A negative one means that the check goes on with
    // the text and style filled in here.
    if (const int early = BeginEditCheck(*this, grid, text, style); early >= 0)
        return early;
    CInternational* intl = grid->GetInternational();
    // Without a type and flags there is nothing to check against, so the entry is accepted.
    if (!style.GetIncludeUserAttribute(GX_UA_NUMBER_FLAGS) || !style.GetIncludeUserAttribute(GX_UA_NUMBER_TYPE))
        return TRUE;
    int digits = 0;
    // The overflow test runs only on text that already reads as a number; failing either test
    // gives the same message.
    if (!intl->IsNumberText(text.view(), &digits, UseThousandSeparators(style) ? 0x18 : 0x10) ||
        HasOverflowOccurred(grid, text, NumberTypeOf(style))) {
        DisplayInvalidNumberError();
        return FALSE;
    }
    if (TextToInt(style.GetUserAttribute(GX_UA_NUMBER_FLAGS)) & GX_NUMBER_RANGE_CHECK)
        return RangeValidate(grid, style, text);
    return TRUE;
}

BOOL CGXNumberEditControl::RangeValidate(CGXGrid* grid, const CGXStyle& style, const CString& text)
{
    // Both limits are needed; with one alone no range is enforced. The limits themselves are
    // allowed, so with 0 and 100 an entry of 100 passes and 101 is refused.
    if (!style.GetIncludeUserAttribute(GX_UA_NUMBER_MINIMUM) || !style.GetIncludeUserAttribute(GX_UA_NUMBER_MAXIMUM))
        return TRUE;
    const int type = NumberTypeOf(style);
    if (type > 3 || type < 0)
        return TRUE;
    CInternational* intl = grid->GetInternational();
    const CString& minText = style.GetUserAttribute(GX_UA_NUMBER_MINIMUM);
    const CString& maxText = style.GetUserAttribute(GX_UA_NUMBER_MAXIMUM);
    int status = 0;
    bool valid = false;
    CString minimum, maximum;
    if (type == GX_NUMBER_SHORT) {
        // The narrowing counts on OnValidate having run HasOverflowOccurred first; without it
        // 40000 would wrap to -25536 and be compared as that.
        const short value = static_cast<short>(intl->StringToLong(text.view(), kNumGroup, &status));
        // The limits are stored in plain C notation, unlike the typed text, so they are read with
        // the C functions and put into the user's notation only for the message.
        const short lo = static_cast<short>(std::atoi(minText)), hi = static_cast<short>(std::atoi(maxText));
        valid = status == 0 && lo <= value && value <= hi;
        minimum = CString(intl->FormatShort(lo, 0));
        maximum = CString(intl->FormatShort(hi, 0));
    } else if (type == GX_NUMBER_LONG) {
        const int value = static_cast<int>(intl->StringToLong(text.view(), kNumGroup, &status));
        const int lo = static_cast<int>(std::atol(minText)), hi = static_cast<int>(std::atol(maxText));
        valid = status == 0 && lo <= value && value <= hi;
        const unsigned group = UseThousandSeparators(style) ? unsigned{kNumGroup} : 0u;
        minimum = CString(intl->FormatLong(lo, group));
        maximum = CString(intl->FormatLong(hi, group));
    } else {
        const double value = intl->StringToDouble(text.view(), kNumGroup, &status);
        const double lo = std::strtod(minText, nullptr), hi = std::strtod(maxText, nullptr);
        valid = status == 0 && lo <= value && value <= hi;
        unsigned flags = 0;
        WORD decimals = 0;
        // The limits get the same flags and decimals as FormatNumber gives the cell, so the
        // message shows them as the cell would.
        if (UseDecimalPlaces(style)) {
            flags = kNumPrecision;
            GetDecimalPlaces(style, decimals);
        }
        if (UseThousandSeparators(style))
            flags |= kNumGroup;
        minimum = CString(intl->FormatDouble(lo, flags, decimals, 0));
        maximum = CString(intl->FormatDouble(hi, flags, decimals, 0));
    }
    if (valid)
        return TRUE;
    DisplayOutOfRangeError(minimum, maximum);
    return FALSE;
}

void CGXNumberEditControl::DisplayInvalidNumberError()
{
    ReportRefusedEntry(GridX(), LoadGridString(IDS_GX_INVALID_NUMBER));
}

void CGXNumberEditControl::DisplayOutOfRangeError(const CString& minimum, const CString& maximum)
{
    CGXGrid* grid = GridX();
    // The flag is set while the message is being reported, so a nested call that arrives meanwhile
    // ends here instead of raising a second one.
    if (!grid || m_bOutOfRangeShown)
        return;
    // When the cell is not being left, the entry is refused with an empty message and the limits
    // are not named.
    if (!grid->IsValidatingOnLeave()) {
        ReportRefusedEntry(grid, CString());
        return;
    }
    const CString pattern = LoadGridString(IDS_GX_NUMBER_OUT_OF_RANGE);
    // A pattern without a percent sign has no place for the limits: the message is marked as shown
    // and nothing is reported.
    if (pattern.Find('%') < 0) {
        grid->SetMessageShown(TRUE);
        return;
    }
    m_bOutOfRangeShown = TRUE;
    ReportRefusedEntry(grid, FillRangeMessage(pattern, minimum, maximum));
    m_bOutOfRangeShown = FALSE;
}

BOOL CGXNumberEditControl::Store()
{
    CGXGrid* grid = GridX();
    CString text;
    CGXStyle style;
    if (!BeginEditStore(*this, grid, text, style))
        return FALSE;
    const int type = NumberTypeOf(style);
    CInternational* intl = grid->GetInternational();
    int status = 0;
    // The type picks the overload, and each overload ignores the other's types. Passing a floating
    // number as a long would store nothing.
    if (type == GX_NUMBER_FLOAT || type == GX_NUMBER_DOUBLE)
        FormatNumber(m_nRow, m_nCol, style, intl->StringToDouble(text.view(), kNumGroup, &status),
                     type == GX_NUMBER_DOUBLE, GX_INVALIDATE);
    else
        FormatNumber(m_nRow, m_nCol, style, static_cast<long>(intl->StringToLong(text.view(), kNumGroup, &status)),
                     GX_INVALIDATE);
    return TRUE;
}

void CGXNumberEditControl::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                                const CGXStyle* standardStyle)
{
    CGXGrid* grid = GridX();
    // A cell whose number equals the special value is drawn with the special text instead. Only a
    // copy of the style is changed, so the stored value stays a number.
    if (grid && style.GetUserAttribute(GX_UA_NUMBER_SPECIAL_ON) == CString("1") &&
        ValuesEqual(grid, style.GetUserAttribute(GX_UA_NUMBER_SPECIAL_VALUE), style.GetValue(), NumberTypeOf(style))) {
        CGXStyle special = style;
        special.SetValue(style.GetUserAttribute(GX_UA_NUMBER_SPECIAL_TEXT));
        CGXEditControl::Draw(dc, rect, row, col, special, standardStyle);
        return;
    }
    CGXEditControl::Draw(dc, rect, row, col, style, standardStyle);
}

DWORD CGXNumberEditControl::CalcEditStyle(CRect* formatRect, int& height)
{
    const DWORD bits = CGXEditControl::CalcEditStyle(formatRect, height);
    if (formatRect && m_pGrid) {
        const LOGFONT lf = m_pGrid->LookupStyleRowCol(m_nRow, m_nCol).GetFont().GetLogFont();
        // What is left of the height after one line of text is split to centre it, with one pixel
        // less above when it is even: height 20 and a line of 15 move the top by 2, a line of 16
        // by 1.
        const int spare = height - QFontMetrics(CFont::ToQFont(lf)).height();
        formatRect->top += spare % 2 != 0 ? spare / 2 : spare / 2 - 1;
    }
    return bits;
}
