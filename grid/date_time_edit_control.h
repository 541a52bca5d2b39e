// The date and time-of-day edit cell, and the date and time values the
// grid's value operations take.
#pragma once

#include "platform/gridkit/gx_control.h"

class CGXGrid;

// A plain value with no range check: a default one is all zeros, which is not a calendar date. The
// constructor takes the day first.
struct CGXDate
{
    CGXDate() = default;
    CGXDate(WORD d, WORD m, WORD y) : day(d), month(m), year(y) {}
    WORD day = 0, month = 0, year = 0;
};

// Milliseconds may be left out and are then 0. They do not survive storing in a cell, since
// FormatTime writes only the other three fields.
struct CGXTime
{
    CGXTime() = default;
    CGXTime(DWORD h, DWORD m, DWORD s, DWORD ms = 0) : hours(h), minutes(m), seconds(s), milliseconds(ms) {}
    DWORD hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
};

inline constexpr UINT IDS_GX_INVALID_DATE = 50306;
inline constexpr UINT IDS_GX_TIME_OUT_OF_RANGE = 50308;
inline constexpr UINT IDS_GX_INVALID_TIME = 50309;

class CGXDateTimeEditControl : public CGXEditControl
{
    GRID_DECLARE_CONTROL(CGXDateTimeEditControl)
    CGXDateTimeEditControl(CGXGrid* grid, WORD id = 50205);

    void Init(ROWCOL row, ROWCOL col) override;
    BOOL Store() override;
    BOOL OnValidate() override;
    virtual void OnWinIniChange(ROWCOL row, ROWCOL col);
    virtual void DisplayInvalidDateTime(BOOL isDate);

    // Both change the caller's style as well as the cell: its value and its raw attribute are set
    // before it is written to the grid.
    void FormatDate(ROWCOL row, ROWCOL col, CGXStyle& style, const CGXDate& date, UINT flags);
    void FormatTime(ROWCOL row, ROWCOL col, CGXStyle& style, const CGXTime& time, UINT flags);
    // Static, so a stored value can be read from a style without a control. On FALSE the output is
    // unchanged.
    static BOOL GetDate(const CGXStyle& style, CGXDate& date);
    static BOOL GetTime(const CGXStyle& style, CGXTime& time);

protected:
    CGXGrid* GridX() const;
};
