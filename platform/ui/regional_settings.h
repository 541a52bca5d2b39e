// The user's regional settings: how numbers, dates and clock times are
// written where the user lives. Read from the process's locale (LC_ALL,
// LC_NUMERIC, LC_TIME, LANG), as Qt sees it. Texts are in the program's
// Windows-1252.
#pragma once

#include <string>

class QLocale;

namespace kalvix::ui {

struct SRegionalSettings
{
    bool known = false;          // false: the process has no locale ("C", "POSIX")
    int clockType = 1;           // 0 12-hour clock, 1 24-hour clock
    int hourLeadingZero = 1;
    int leadingZero = 1;
    int digits = 2;
    int grouping = 3;
    std::string languageName;            // "English (United Kingdom)"
    std::string languageAbbreviation;    // "ENG"
    std::string countryName;             // "United Kingdom"
    std::string amDesignator;
    std::string pmDesignator;
    std::string shortDatePicture;        // "dd/MM/yyyy"
    std::string longDatePicture;         // "dd MMMM yyyy"
    char thousandsSeparator = ',';
    char decimalSeparator = '.';
    char dateSeparator = '/';
    char timeSeparator = ':';
    char listSeparator = ',';
};

// The settings of one locale.
SRegionalSettings RegionalSettingsOf(const QLocale& locale);
// The settings of the process's locale.
SRegionalSettings ReadUserRegionalSettings();

} // namespace kalvix::ui
