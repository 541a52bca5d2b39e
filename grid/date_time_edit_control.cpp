/*
 * Shows, checks and stores dates and times of day in an edit cell. The cell's mode attribute
 * chooses between them: 1 means a date, and any other value a time. Each value is kept twice, as
 * display text in the user's locale and as a user attribute in a fixed layout. Store parses the
 * typed text and passes the fields to FormatDate or FormatTime, which write both forms. When the
 * locale changes, OnWinIniChange rebuilds the display text from the attribute. OnValidate parses
 * in the same way but stores nothing, and reports text that cannot be read.
 */
#include "grid/date_time_edit_control.h"

#include "grid/cell_routines.h"
#include "grid/grid.h"
#include "kalvix/foundation/units/locale_formatter.h"

#include <cstdio>
#include <cstdlib>

GRID_IMPLEMENT_CONTROL(CGXDateTimeEditControl, CGXEditControl)

CGXDateTimeEditControl::CGXDateTimeEditControl(CGXGrid* grid, WORD id) : CGXEditControl(grid, id)
{
}

CGXGrid* CGXDateTimeEditControl::GridX() const
{
    // The cast is unchecked and relies on the constructor accepting nothing but a CGXGrid. A null
    // grid stays null, so callers test the result.
    return static_cast<CGXGrid*>(Grid());
}

void CGXDateTimeEditControl::Init(ROWCOL row, ROWCOL col)
{
    CGXEditControl::Init(row, col);
}

void CGXDateTimeEditControl::FormatDate(ROWCOL row, ROWCOL col, CGXStyle& style, const CGXDate& date, UINT flags)
{
    CGXGrid* grid = GridX();
    // A cell that is not of this control type, or has no mode attribute, is left alone without any
    // sign to the caller.
    if (!grid || style.GetControl() != GX_IDS_CTRL_DATETIMEEDIT || !style.GetIncludeUserAttribute(GX_UA_DATETIME_MODE))
        return;
    style.SetValue(CString(grid->GetInternational()->FormatDateFields(date.day, date.month, date.year)));
    // The attribute is day/month/year in plain numbers whatever the locale, for example
    // "5/3/2024". GetDate relies on this order, so the two must change together.
    char raw[100];
    std::snprintf(raw, sizeof raw, "%u/%u/%u", unsigned(date.day), unsigned(date.month), unsigned(date.year));
    style.SetUserAttribute(GX_UA_DATETIME_DATE, CString(raw));
    grid->SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, flags, 0);
}

void CGXDateTimeEditControl::FormatTime(ROWCOL row, ROWCOL col, CGXStyle& style, const CGXTime& time, UINT flags)
{
    CGXGrid* grid = GridX();
    if (!grid || style.GetControl() != GX_IDS_CTRL_DATETIMEEDIT || !style.GetIncludeUserAttribute(GX_UA_DATETIME_MODE))
        return;
    style.SetValue(CString(grid->GetInternational()->FormatTimeOfDay(static_cast<int>(time.hours),
                                                                     static_cast<int>(time.minutes),
                                                                     static_cast<int>(time.seconds), false)));
    char raw[100];
    // Hours, minutes and seconds are kept in the order GetTime reads them, without leading zeros:
    // 9:05:00 is kept as "9:5:0". Milliseconds are not kept.
    std::snprintf(raw, sizeof raw, "%u:%u:%u", unsigned(time.hours), unsigned(time.minutes), unsigned(time.seconds));
    style.SetUserAttribute(GX_UA_DATETIME_TIME, CString(raw));
    grid->SetStyleRange(CGXRange(row, col), &style, gxOverride, 0, nullptr, flags, 0);
}

namespace {
// Up to three unsigned numbers separated by sep; a missing one stays.
void ReadThree(const CString& text, char sep, DWORD* fields)
{
    const std::string& s = text.str();
    size_t start = 0;
    for (int i = 0; i < 3 && start <= s.size(); ++i) {
        const size_t end = s.find(sep, start);
        const std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty part leaves its field as the caller set it: "5//2024" changes the first and
        // third fields only. A part that does not begin with a number sets its field to 0.
        if (!part.empty())
            fields[i] = static_cast<DWORD>(std::strtoul(part.c_str(), nullptr, 10));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}
} // namespace

BOOL CGXDateTimeEditControl::GetDate(const CGXStyle& style, CGXDate& date)
{
    if (!style.GetIncludeUserAttribute(GX_UA_DATETIME_DATE))
        return FALSE;
    // The fields start from the caller's date, so a part missing from the attribute keeps the
    // value passed in.
    DWORD fields[3] = {date.day, date.month, date.year};
    ReadThree(style.GetUserAttribute(GX_UA_DATETIME_DATE), '/', fields);
    date = CGXDate(static_cast<WORD>(fields[0]), static_cast<WORD>(fields[1]), static_cast<WORD>(fields[2]));
    return TRUE;
}

BOOL CGXDateTimeEditControl::GetTime(const CGXStyle& style, CGXTime& time)
{
    if (!style.GetIncludeUserAttribute(GX_UA_DATETIME_TIME))
        return FALSE;
    // Missing parts keep the caller's values here too, and milliseconds are never touched.
    DWORD fields[3] = {time.hours, time.minutes, time.seconds};
    ReadThree(style.GetUserAttribute(GX_UA_DATETIME_TIME), ':', fields);
    time.hours = fields[0];
    time.minutes = fields[1];
    time.seconds = fields[2];
    return TRUE;
}

void CGXDateTimeEditControl::OnWinIniChange(ROWCOL row, ROWCOL col)
{
    CGXGrid* grid = GridX();
    if (!grid)
        return;
    // Works from the attribute, because the cell's display text is still in the former locale's
    // format. A cell without a value, or without the attribute for its mode, is not rewritten.
    CGXStyle style = grid->LookupStyleRowCol(row, col);
    if (!style.GetIncludeValue() || !style.GetIncludeUserAttribute(GX_UA_DATETIME_MODE))
        return;
    if (TextToInt(style.GetUserAttribute(GX_UA_DATETIME_MODE)) == 1) {
        CGXDate date;
        if (GetDate(style, date))
            FormatDate(row, col, style, date, GX_UPDATENOW);
    } else {
        CGXTime time;
        if (GetTime(style, time))
            FormatTime(row, col, style, time, GX_UPDATENOW);
    }
}

BOOL CGXDateTimeEditControl::OnValidate()
{
    CGXGrid* grid = GridX();
    CString text;
    CGXStyle style;
    // A result of 0 or more is already the answer: without a grid the entry is refused, and in a
    // grid that does not validate it is accepted. Only -1 goes on to the parsing below.
    if (const int early = BeginEditCheck(*this, grid, text, style); early >= 0)
        return early;
    CInternational* intl = grid->GetInternational();
    if (!style.GetIncludeUserAttribute(GX_UA_DATETIME_MODE))
        return TRUE;
    const bool isDate = TextToInt(style.GetUserAttribute(GX_UA_DATETIME_MODE)) == 1;
    std::uint16_t status = 0;
    int a = 0, b = 0, c = 0;
    // Only success matters here; the parsed fields are dropped, and Store parses the text again.
    const bool ok = isDate ? intl->ParseDate(text.view(), a, b, c, status, false)
                           : intl->ParseTimeOfDay(text.view(), a, b, c, status);
    if (ok)
        return TRUE;
    DisplayInvalidDateTime(isDate);
    return FALSE;
}

void CGXDateTimeEditControl::DisplayInvalidDateTime(BOOL isDate)
{
    CGXGrid* grid = GridX();
    if (!grid)
        return;
    CInternational* intl = grid->GetInternational();
    CString message;
    if (isDate) {
        // The template names the date format with one "%s" (or "%1"); it is
        // put in as text, so another "%" of a translation stays as it is.
        CString pattern = LoadGridString(IDS_GX_INVALID_DATE);
        const CString format(intl->GetShortDateFormat());
        // Only the first "%s" is replaced, and Mid(at + 2) skips its two characters. A pattern
        // without "%s" is filled through "%1" instead.
        const int at = pattern.Find("%s");
        if (at >= 0)
            pattern = pattern.Left(at) + format + pattern.Mid(at + 2);
        else
            pattern = FillMessagePlaceholders(pattern, {format});
        std::string local;
        intl->ExpandPlaceholders(pattern.view(), local, 8);
        message = CString(local);
    } else {
        message = FillMessagePlaceholders(LoadGridString(IDS_GX_INVALID_TIME), {CString(intl->BuildTimeOfDayPicture())});
    }
    ReportRefusedEntry(grid, message);
}

BOOL CGXDateTimeEditControl::Store()
{
    CGXGrid* grid = GridX();
    CString text;
    CGXStyle style;
    if (!BeginEditStore(*this, grid, text, style))
        return FALSE;
    CInternational* intl = grid->GetInternational();
    std::uint16_t status = 0;
    int a = 0, b = 0, c = 0;
    if (TextToInt(style.GetUserAttribute(GX_UA_DATETIME_MODE)) == 1) {
        intl->ParseDate(text.view(), a, b, c, status, false);   // year, month, day
        // ParseDate gives the year first and CGXDate takes the day first, hence c, b, a: 2024, 3,
        // 5 becomes day 5, month 3, year 2024.
        FormatDate(m_nRow, m_nCol, style, CGXDate(static_cast<WORD>(c), static_cast<WORD>(b), static_cast<WORD>(a)),
                   GX_INVALIDATE);
    } else {
        intl->ParseTimeOfDay(text.view(), a, b, c, status);
        FormatTime(m_nRow, m_nCol, style,
                   CGXTime(static_cast<DWORD>(a), static_cast<DWORD>(b), static_cast<DWORD>(c), 0), GX_INVALIDATE);
    }
    return TRUE;
}
