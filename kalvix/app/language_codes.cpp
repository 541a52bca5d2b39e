#include "kalvix/app/language_codes.h"

#include <algorithm>

#include <array>
#include <cstring>

namespace {

struct SLanguageRow
{
    const char* tag;
    const char* letters;
    const char* systemNames[3];
    unsigned flagBitmap;
};

// By code 0 ... 14.
constexpr std::array<SLanguageRow, 15> kLanguages{{
    {"KalvixZH", "CN", {"CHS", "ZHI", nullptr}, 3425},
    {"KalvixCS", "CS", {"CSY", nullptr, nullptr}, 3418},
    {"KalvixEN", "EN", {nullptr, nullptr, nullptr}, 3414},
    {"KalvixES", "ES", {nullptr, nullptr, nullptr}, 3419},
    {"KalvixFR", "FR", {nullptr, nullptr, nullptr}, 3416},
    {"KalvixDE", "GE", {nullptr, nullptr, nullptr}, 3417},
    {"KalvixIT", "IT", {nullptr, nullptr, nullptr}, 3420},
    {"KalvixJA", "JP", {"JPN", nullptr, nullptr}, 3426},
    {"KalvixKO", "KO", {"KOR", nullptr, nullptr}, 3427},
    {"KalvixPL", "PL", {"PLK", nullptr, nullptr}, 3428},
    {"KalvixPT", "PT", {nullptr, nullptr, nullptr}, 3429},
    {"KalvixRU", "RU", {"RUS", nullptr, nullptr}, 3433},
    {"KalvixSK", "SK", {"SKY", nullptr, nullptr}, 3423},
    {"KalvixVN", "VN", {"VIT", nullptr, nullptr}, 3432},
    {"KalvixZT", "ZT", {"CHT", "ZHH", "ZHM"}, 3424},
}};

bool ValidCode(int code)
{
    return code >= 0 && code < static_cast<int>(kLanguages.size());
}

} // namespace

int LanguageCodeFromText(CString text)
{
    text.MakeUpper();
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (text == kLanguages[i].letters)
            return static_cast<int>(i);
    return kLanguageNone;
}

CString LanguageCodeToText(int code)
{
    return ValidCode(code) ? CString(kLanguages[static_cast<size_t>(code)].letters) : CString();
}

unsigned LanguageFlagBitmapId(int code)
{
    return kLanguages[static_cast<size_t>(ValidCode(code) ? code : 0)].flagBitmap;
}

CString LanguageTagOfCode(int code)
{
    return ValidCode(code) ? CString(kLanguages[static_cast<size_t>(code)].tag) : CString();
}

int LanguageCodeFromTag(const CString& tag)
{
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (tag == kLanguages[i].tag)
            return static_cast<int>(i);
    return kLanguageNone;
}

int LanguageCodeFromSystemAbbreviation(const CString& abbreviation)
{
    CString upper = abbreviation;
    upper.MakeUpper();
    for (size_t i = 0; i < kLanguages.size(); ++i)
        for (const char* name : kLanguages[i].systemNames)
            if (name != nullptr && upper == name)
                return static_cast<int>(i);
    return kLanguageEnglish;
}

bool IsLatinLanguage(int code)
{
    return (code >= 2 && code <= 6) || code == 10;
}

CString LanguagePackName(int code, int installedCode)
{
    const CString letters = LanguageCodeToText(code);
    if (code == installedCode || letters.IsEmpty())
        return CString("Langpack");
    return CString("Langpack_") + letters;
}

SLanguageFontSettings LanguageFontSettings(int code, int systemCode)
{
    SLanguageFontSettings settings;
    switch (code) {
    case 0: case 1: case 9: case 11: case 13: case 14:
        settings.changesGrid = true;
        break;
    case 7:
        settings.changesGrid = true;
        settings.gridFontFlag = 1;
        settings.gridFontHeight = -12;
        break;
    case 8: case 12:
        settings.changesGrid = true;
        settings.gridFontFlag = 1;
        break;
    default:
        if (IsLatinLanguage(code)) {
            settings.changesGrid = true;
            switch (systemCode) {
            case 0: case 1: case 7: case 8: case 9: case 11: case 12: case 14:
                settings.gridFontFlag = 1;
                settings.degreeSymbolAllowed = systemCode != kLanguageJapanese;
                break;
            default:
                break;
            }
        }
        break;
    }
    return settings;
}

bool IsLatinLanguageOverAsianLibrary(int currentCode, int installedCode, int installedCharSet)
{
    return currentCode != installedCode && installedCharSet > 1 && IsLatinLanguage(currentCode);
}

std::vector<int> LanguageChoices(int installedCode, const std::vector<CString>& packNames)
{
    std::vector<int> codes{installedCode};
    for (CString name : packNames) {
        const int dot = name.ReverseFind('.');
        if (dot >= 0)
            name = name.Left(dot);
        const int code = name.GetLength() >= 2 ? LanguageCodeFromText(name.Right(2)) : kLanguageNone;
        if (code != kLanguageNone && code != installedCode
            && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}
