// The time edit cell: a duration in milliseconds shown in one of seven
// forms, with an optional range.
#pragma once

#include "grid/date_time_edit_control.h"

class CGXEnhTimeEditControl : public CGXEditControl
{
    GRID_DECLARE_CONTROL(CGXEnhTimeEditControl)
    CGXEnhTimeEditControl(CGXGrid* grid, WORD id = 50211);

    void Init(ROWCOL row, ROWCOL col) override;
    BOOL Store() override;
    BOOL OnValidate() override;
    virtual void OnWinIniChange(ROWCOL row, ROWCOL col);
    virtual void DisplayInvalidTime(const CString& pattern);
    virtual void DisplayRangeError(long long low, long long high, int type);

    void FormatTime(ROWCOL row, ROWCOL col, CGXStyle& style, long long milliseconds, UINT flags);
    void FormatTime(ROWCOL row, ROWCOL col, CGXStyle& style, const CGXTime& time, UINT flags);
    static BOOL GetTime(CGXGrid* grid, ROWCOL row, ROWCOL col, long long& milliseconds);
    static BOOL GetTime(const CGXStyle& style, long long& milliseconds);
    BOOL GetTime(const CString& text, DWORD& hours, DWORD& minutes, DWORD& seconds, DWORD& milliseconds,
                 BOOL& negative, int type);
    BOOL IsTimeValid(const CString& text, DWORD& hours, DWORD& minutes, DWORD& seconds, DWORD& milliseconds,
                     BOOL& negative, int type);
    static long long GetMilliseconds(DWORD hours, DWORD minutes, DWORD seconds, DWORD milliseconds);
    // The time type of a style: 0 when absent, 2 outside 0 to 6.
    static int GetTimeType(const CGXStyle& style);

protected:
    CGXGrid* GridX() const;
};
