// The languages of the language packs: codes, the tag each pack carries as its
// string 367, the letters that name a pack's file and the system-language
// abbreviations; and the font and degree-symbol settings of a language.
#pragma once

#include <vector>

#include "platform/afx/afxstring.h"

inline constexpr int kLanguageNone = 99;
inline constexpr int kLanguageEnglish = 2;
inline constexpr int kLanguageGerman = 5;
inline constexpr int kLanguageJapanese = 7;
inline constexpr int kLanguageVietnamese = 13;
// The string id that carries a pack's tag.
inline constexpr unsigned kLanguageTagStringId = 367;

// "CN" ... "ZT" (any case) to 0 ... 14; anything else 99.
int LanguageCodeFromText(CString text);
// The file letters of a code; empty for other codes.
CString LanguageCodeToText(int code);
// The bitmap id of a language's flag; a code without a flag shows the first
// language's.
unsigned LanguageFlagBitmapId(int code);
// The tag of a code ("KalvixEN"); empty for other codes.
CString LanguageTagOfCode(int code);
// The code of a pack's tag; 99 when it is none of the tags.
int LanguageCodeFromTag(const CString& tag);
// The code of a system language abbreviation ("JPN", "CHS"); 2 for any other.
int LanguageCodeFromSystemAbbreviation(const CString& abbreviation);
// Latin languages: English, Spanish, French, German, Italian, Portuguese.
bool IsLatinLanguage(int code);

// The pack file of a language: "Langpack" for the installed pack's language
// (or a code without letters), else "Langpack_" + letters.
CString LanguagePackName(int code, int installedCode);

// What a language sets: the grid font flag and height and whether the degree
// symbol may be shown. changesGrid is false for codes that leave the grid
// font as it is.
struct SLanguageFontSettings
{
    bool changesGrid = false;
    int gridFontFlag = 0;
    int gridFontHeight = -11;
    bool degreeSymbolAllowed = true;
};
SLanguageFontSettings LanguageFontSettings(int code, int systemCode);

// Whether a Latin language is shown over an installed Asian pack.
bool IsLatinLanguageOverAsianLibrary(int currentCode, int installedCode, int installedCharSet);

// The languages the change-language choice offers: the installed library's
// first, then each further pack by its letters (any case; the last two
// characters of a name without its extension), leaving out unknown letters
// and the installed language again.
std::vector<int> LanguageChoices(int installedCode, const std::vector<CString>& packNames);
