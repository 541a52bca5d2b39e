/*
 * Keeps a duration in two forms: the text shown, in the cell's value, and the signed milliseconds,
 * in the GX_UA_TIME_RAW attribute. OnValidate parses typed text and checks its range; Store parses
 * it again and passes the total to FormatTime, which writes both forms at once. After a locale
 * change OnWinIniChange rebuilds the text from the milliseconds. The style's time type steers both
 * parsing and formatting, which the grid's CInternational carries out.
 */
#include "grid/enh_time_edit_control.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "kalvix/foundation/units/locale_formatter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

GRID_IMPLEMENT_CONTROL(CGXEnhTimeEditControl, CGXEditControl)

CGXEnhTimeEditControl::CGXEnhTimeEditControl(CGXGrid* grid, WORD id) : CGXEditControl(grid, id)
{
}

CGXGrid* CGXEnhTimeEditControl::GridX() const
{
    return static_cast<CGXGrid*>(Grid());
}

long long CGXEnhTimeEditControl::GetMilliseconds(DWORD hours, DWORD minutes, DWORD seconds, DWORD milliseconds)
{
    // Widening the hours to 64 bits first keeps the products from overflowing a DWORD: 1 h 2 min 3
    // s 4 ms gives ((60 + 2) * 60 + 3) * 1000 + 4 = 3723004. The sign is left to the callers.
    return ((static_cast<long long>(hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

int CGXEnhTimeEditControl::GetTimeType(const CGXStyle& style)
{
    if (!style.GetIncludeUserAttribute(GX_UA_TIME_TYPE))
        return 0;
    const int type = TextToInt(style.GetUserAttribute(GX_UA_TIME_TYPE));
    return type < 0 || type > 6 ? 2 : type;
}

void CGXEnhTimeEditControl::Init(ROWCOL row, ROWCOL col)
{
    CGXEditControl::Init(row, col);
}

void CGXEnhTimeEditControl::FormatTime(ROWCOL row, ROWCOL col, CGXStyle& style, long long milliseconds, UINT flags)
{
    CGXGrid* grid = GridX();
    // A style without the time control, a value or the two time attributes is left unchanged, and
    // nothing is stored.
    if (!grid || style.GetControl() != GX_IDS_CTRL_ENHTIMEEDIT || !style.GetIncludeValue() ||
        !style.GetIncludeUserAttribute(GX_UA_TIME_FLAGS) || !style.GetIncludeUserAttribute(GX_UA_TIME_TYPE))
        return;
    const int type = GetTimeType(style);
    style.SetValue(CString(grid->GetInternational()->FormatDurationText(milliseconds, type, true, false, true)));
    char raw[100];
    std::snprintf(raw, sizeof raw, "%lld", milliseconds);
    style.SetUserAttribute(GX_UA_TIME_RAW, CString(raw));
    grid->SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, flags, 0);
}

void CGXEnhTimeEditControl::FormatTime(ROWCOL row, ROWCOL col, CGXStyle& style, const CGXTime& time, UINT flags)
{
    FormatTime(row, col, style, GetMilliseconds(time.hours, time.minutes, time.seconds, time.milliseconds), flags);
}

BOOL CGXEnhTimeEditControl::GetTime(const CGXStyle& style, long long& milliseconds)
{
    if (!style.GetIncludeUserAttribute(GX_UA_TIME_RAW))
        return FALSE;
    // atoll gives 0 for text that is not a number, and the result is still TRUE.
    milliseconds = std::atoll(style.GetUserAttribute(GX_UA_TIME_RAW));
    return TRUE;
}

BOOL CGXEnhTimeEditControl::IsTimeValid(const CString& text, DWORD& hours, DWORD& minutes, DWORD& seconds,
                                        DWORD& milliseconds, BOOL& negative, int type)
{
    // The sign is reset before the early return but the four parts are not, so callers start those
    // at 0.
    negative = FALSE;
    CGXGrid* grid = GridX();
    if (!grid || text.IsEmpty())
        return FALSE;
    std::string_view body = text.view();
    // The parts are unsigned, so a leading minus is taken off before parsing and reported
    // separately through negative.
    if (!body.empty() && body.front() == '-') {
        negative = TRUE;
        body.remove_prefix(1);
    }
    long long h = 0, m = 0;
    int s = 0, ms = 0;
    std::uint16_t status = 0;
    const bool ok = grid->GetInternational()->ParseDurationByType(body, type, h, m, s, ms, status);
    hours = static_cast<DWORD>(h);
    minutes = static_cast<DWORD>(m);
    seconds = static_cast<DWORD>(s);
    milliseconds = static_cast<DWORD>(ms);
    return ok;
}

BOOL CGXEnhTimeEditControl::GetTime(const CString& text, DWORD& hours, DWORD& minutes, DWORD& seconds,
                                    DWORD& milliseconds, BOOL& negative, int type)
{
    return IsTimeValid(text, hours, minutes, seconds, milliseconds, negative, type);
}

BOOL CGXEnhTimeEditControl::GetTime(CGXGrid* grid, ROWCOL row, ROWCOL col, long long& milliseconds)
{
    milliseconds = 0;
    if (!grid)
        return FALSE;
    const CGXStyle style = grid->LookupStyleRowCol(row, col);
    if (style.GetControl() != GX_IDS_CTRL_ENHTIMEEDIT || !style.GetIncludeUserAttribute(GX_UA_TIME_FLAGS) ||
        !style.GetIncludeUserAttribute(GX_UA_TIME_TYPE))
        return FALSE;
    // Parsing needs an object with a grid behind it, so this static method borrows the grid's
    // registered time control. It reads the displayed text, not GX_UA_TIME_RAW as the style
    // overload does.
    auto* control = dynamic_cast<CGXEnhTimeEditControl*>(grid->GetRegisteredControl(GX_IDS_CTRL_ENHTIMEEDIT));
    if (!control)
        return FALSE;
    DWORD h = 0, m = 0, s = 0, ms = 0;
    BOOL negative = FALSE;
    const BOOL ok = control->IsTimeValid(style.GetValue(), h, m, s, ms, negative, GetTimeType(style));
    milliseconds = GetMilliseconds(h, m, s, ms);
    if (negative)
        milliseconds = -milliseconds;
    return ok;
}

void CGXEnhTimeEditControl::OnWinIniChange(ROWCOL row, ROWCOL col)
{
    CGXGrid* grid = GridX();
    if (!grid)
        return;
    CGXStyle style = grid->LookupStyleRowCol(row, col);
    long long milliseconds = 0;
    // Works from the raw milliseconds because the old text was written for the old settings; cells
    // without them are left as they are.
    if (style.GetIncludeValue() && style.GetIncludeUserAttribute(GX_UA_TIME_FLAGS) && GetTime(style, milliseconds))
        FormatTime(row, col, style, milliseconds, GX_UPDATENOW);
}

BOOL CGXEnhTimeEditControl::OnValidate()
{
    CGXGrid* grid = GridX();
    CString text;
    CGXStyle style;
    // A result of 0 or more is the final answer; a negative one means that the checks below still
    // have to run.
    if (const int early = BeginEditCheck(*this, grid, text, style); early >= 0)
        return early;
    CInternational* intl = grid->GetInternational();
    const int type = GetTimeType(style);
    if (!style.GetIncludeUserAttribute(GX_UA_TIME_FLAGS))
        return TRUE;
    DWORD h = 0, m = 0, s = 0, ms = 0;
    BOOL negative = FALSE;
    if (!IsTimeValid(text, h, m, s, ms, negative, type)) {
        DisplayInvalidTime(CString(intl->BuildDurationPicture(type)));
        return FALSE;
    }
    // The range counts only if bit 0 of the flags is set and both limits are present. Equal limits
    // mean no range, and they may come in either order: 5000 and 1000 allow 1000 to 5000
    // inclusive, so 6000 is refused.
    if ((TextToInt(style.GetUserAttribute(GX_UA_TIME_FLAGS)) & 1) && style.GetIncludeUserAttribute(GX_UA_TIME_MINIMUM) &&
        style.GetIncludeUserAttribute(GX_UA_TIME_MAXIMUM)) {
        const long long a = std::atoll(style.GetUserAttribute(GX_UA_TIME_MINIMUM));
        const long long b = std::atoll(style.GetUserAttribute(GX_UA_TIME_MAXIMUM));
        if (a != b) {
            const long long low = std::min(a, b), high = std::max(a, b);
            long long value = GetMilliseconds(h, m, s, ms);
            if (negative)
                value = -value;
            if (value < low || value > high) {
                DisplayRangeError(low, high, type);
                return FALSE;
            }
        }
    }
    return TRUE;
}

void CGXEnhTimeEditControl::DisplayInvalidTime(const CString& pattern)
{
    ReportRefusedEntry(GridX(), FillMessagePlaceholders(LoadGridString(IDS_GX_INVALID_TIME), {pattern}));
}

void CGXEnhTimeEditControl::DisplayRangeError(long long low, long long high, int type)
{
    CGXGrid* grid = GridX();
    if (!grid)
        return;
    CInternational* intl = grid->GetInternational();
    // The placeholders take the low limit, the high limit and the entry picture, in that order,
    // with both limits written in the cell's own time type.
    const CString message = FillMessagePlaceholders(
        LoadGridString(IDS_GX_TIME_OUT_OF_RANGE),
        {CString(intl->FormatDurationText(low, type, true, false, true)),
         CString(intl->FormatDurationText(high, type, true, false, true)), CString(intl->BuildDurationPicture(type))});
    ReportRefusedEntry(grid, message);
}

BOOL CGXEnhTimeEditControl::Store()
{
    CGXGrid* grid = GridX();
    CString text;
    CGXStyle style;
    if (!BeginEditStore(*this, grid, text, style))
        return FALSE;
    DWORD h = 0, m = 0, s = 0, ms = 0;
    BOOL negative = FALSE;
    // Text that does not parse leaves the cell as it was.
    if (!GetTime(text, h, m, s, ms, negative, GetTimeType(style)))
        return FALSE;
    long long value = GetMilliseconds(h, m, s, ms);
    FormatTime(m_nRow, m_nCol, style, negative ? -value : value, GX_INVALIDATE);
    return TRUE;
}
