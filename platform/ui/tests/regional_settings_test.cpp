/*
 * Checks how RegionalSettingsOf turns a QLocale into separators, clock type, date pictures and
 * names. A table of four locales is compared field by field, and the C locale is tested on its own
 * as the case that counts as unknown.
 */
#include "platform/ui/regional_settings.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <string>

namespace regional_settings_test {

using namespace kalvix::ui;

// Qt's own locale data: the same on every machine.
TEST(RegionalSettings, SeparatorsClockAndPicturesOfALocale)
{
    struct Case
    {
        const char* name;
        // A separator has room for one char, so a wider one must be reduced, as the French
        // grouping space is to a plain space.
        char decimal, thousands, list, date, time;
        // 1 stands for the 24-hour clock and 0 for the twelve-hour one, which in this table only
        // en_US uses.
        int clockType;
        const char* shortDate;
        const char* country;
        const char* abbreviation;
    };
    const Case cases[] = {
        {"en_GB", '.', ',', ',', '/', ':', 1, "dd/MM/yyyy", "United Kingdom", "ENG"},
        {"de_DE", ',', '.', ';', '.', ':', 1, "dd.MM.yy", "Germany", "DED"},
        {"en_US", '.', ',', ',', '/', ':', 0, "M/d/yy", "United States", "ENU"},
        // The grouping space of French is a narrow no-break space.
        {"fr_FR", ',', ' ', ';', '/', ':', 1, "dd/MM/yyyy", "France", "FRF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SRegionalSettings s = RegionalSettingsOf(QLocale(QString::fromLatin1(c.name)));
        EXPECT_TRUE(s.known);
        EXPECT_EQ(s.decimalSeparator, c.decimal);
        EXPECT_EQ(s.thousandsSeparator, c.thousands);
        EXPECT_EQ(s.listSeparator, c.list);
        EXPECT_EQ(s.dateSeparator, c.date);
        EXPECT_EQ(s.timeSeparator, c.time);
        EXPECT_EQ(s.clockType, c.clockType);
        EXPECT_EQ(s.shortDatePicture, c.shortDate);
        EXPECT_EQ(s.countryName, c.country);
        EXPECT_EQ(s.languageAbbreviation, c.abbreviation);
        EXPECT_FALSE(s.longDatePicture.empty());
        // Designators only where the clock has twelve hours.
        EXPECT_EQ(s.amDesignator.empty(), c.clockType == 1);
    }
}

TEST(RegionalSettings, TheCLocaleIsNoUsersSetting)
{
    const SRegionalSettings s = RegionalSettingsOf(QLocale::c());
    // Only this flag marks the settings as nobody's choice. The separators are filled in
    // regardless, so a caller has to test known first.
    EXPECT_FALSE(s.known);
    EXPECT_EQ(s.decimalSeparator, '.');
}

} // namespace regional_settings_test
