// The number edit cell: one number of a fixed type shown in the user's
// notation, with an optional range, decimal places and a special value.
#pragma once

#include "platform/gridkit/gx_control.h"

class CGXGrid;

enum GX_NUMBER_TYPE { GX_NUMBER_SHORT = 0, GX_NUMBER_LONG = 1, GX_NUMBER_FLOAT = 2, GX_NUMBER_DOUBLE = 3 };
// The float type's limits.
inline constexpr double kGXFloatMax = 3.4028234663852886e38;
inline constexpr double kGXFloatMin = 1.1754943508222875e-38;
inline constexpr WORD GX_NUMBER_RANGE_CHECK = 1, GX_NUMBER_DECIMAL_PLACES = 2, GX_NUMBER_THOUSANDS = 4;
// Message ids in the language pack.
inline constexpr UINT IDS_GX_NUMBER_OUT_OF_RANGE = 50302;
inline constexpr UINT IDS_GX_INVALID_NUMBER = 50305;

class CGXNumberEditControl : public CGXEditControl
{
    GRID_DECLARE_CONTROL(CGXNumberEditControl)
    CGXNumberEditControl(CGXGrid* grid, WORD id = 50200);

    void Init(ROWCOL row, ROWCOL col) override;
    BOOL Store() override;
    BOOL OnValidate() override;
    void Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    // As the plain edit, with one line of text in the vertical middle.
    DWORD CalcEditStyle(CRect* formatRect, int& height) override;

    virtual BOOL RangeValidate(CGXGrid* grid, const CGXStyle& style, const CString& text);
    virtual void FormatNumber(ROWCOL row, ROWCOL col, CGXStyle& style, long value, UINT flags);
    virtual void FormatNumber(ROWCOL row, ROWCOL col, CGXStyle& style, double value, BOOL isDouble, UINT flags);
    virtual void OnWinIniChange(ROWCOL row, ROWCOL col) { Reformat(row, col); }
    virtual void OnStyleChange(ROWCOL row, ROWCOL col) { Reformat(row, col); }
    virtual void DisplayOutOfRangeError(const CString& minimum, const CString& maximum);
    virtual void DisplayInvalidNumberError();
    virtual void Reformat(ROWCOL row, ROWCOL col);

    static BOOL GetDecimalPlaces(const CGXStyle& style, WORD& decimals);
    static BOOL UseDecimalPlaces(const CGXStyle& style);
    static BOOL UseThousandSeparators(const CGXStyle& style);
    static BOOL HasOverflowOccurred(CGXGrid* grid, const CString& text, int type);
    static BOOL ValuesEqual(CGXGrid* grid, const CString& a, const CString& b, int type);

protected:
    CGXGrid* GridX() const;
    BOOL m_bOutOfRangeShown = FALSE;
};
