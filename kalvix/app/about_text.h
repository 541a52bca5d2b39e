// What the About box says: the product name with its trademark marks, the
// trademarks it names with their descriptions, and the program version.
#pragma once

#include "platform/afx/afxstring.h"

#include <utility>
#include <vector>

struct SAboutText
{
    // The product name with the marks inserted after each name it holds.
    CString productName;
    // Each trademark found: its name in upper case and its description.
    std::vector<std::pair<CString, CString>> trademarks;
};

// The marks go right after the first occurrence of each name.
SAboutText BuildAboutText(const CString& productName, const CString& registeredMark, const CString& trademarkMark);

// The version from a file version "a, b, c, d" (commas, or points without
// a comma): a + b/100 + c/1000 with 2 decimals, 3 when c is not 0, the
// decimal point given; "x.xx" with fewer than four parts.
CString FormatProgramVersion(const CString& fileVersion, char decimalPoint = '.');
