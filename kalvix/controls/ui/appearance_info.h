// One appearance of a flashing button: picture, text and colours.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

class CBitmap;
class CGdiObject;

struct SAppearanceInfo
{
    // A white face with black text, no picture and no border; the button
    // owns the pictures it is given.
    SAppearanceInfo();

    CBitmap* pBitmap;
    int bOwnsBitmap;
    CGdiObject* pSecondObject;
    int bOwnsSecondObject;
    CString strText;
    COLORREF clrText;
    COLORREF clrBackground;
    int bBorder;
    COLORREF clrBorder;
    int nBorderWidth;
};
