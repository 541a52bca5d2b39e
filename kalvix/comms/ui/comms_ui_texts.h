// The texts of string ids for the communications windows: the text alone,
// and with its "%1" replaced.
#pragma once

#include "platform/afx/afxstring.h"

inline CString LoadCommsUiText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

inline CString FormatCommsUiText(UINT id, const CString& insert)
{
    CString text = LoadCommsUiText(id);
    text.Replace("%1", insert);
    return text;
}

// The loaded language library is the Japanese one (its language tag).
inline bool IsJapaneseResourceLibraryLoaded()
{
    constexpr UINT kLibraryLanguageTagString = 367;
    return LoadCommsUiText(kLibraryLanguageTagString) == "KalvixJA";
}
