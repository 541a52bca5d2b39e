#include "platform/ui/regional_settings.h"

#include "platform/ui/qt_convert.h"

#include <QLocale>
#include <QString>

namespace kalvix::ui {

namespace {

// A separator the program's one-byte texts can hold. Spaces of every width
// (French and Swiss grouping) become a plain space.
char SingleCharacter(QChar c, char fallback)
{
    const char16_t u = c.unicode();
    if (u == 0x00A0 || u == 0x202F || u == 0x2009 || u == 0x2007)
        return ' ';
    if (u > 0x20 && u < 0x7F)
        return static_cast<char>(u);
    return fallback;
}

// The first character of a picture that is no field letter and no quote.
char PictureSeparator(const QString& picture, const char* letters, char fallback)
{
    bool inField = false;
    for (const QChar c : picture) {
        if (QString::fromLatin1(letters).contains(c)) {
            inField = true;
            continue;
        }
        if (inField && c != QLatin1Char('\''))
            return SingleCharacter(c, fallback);
    }
    return fallback;
}

// Qt's date pictures use the letters, widths and quoted literals of the
// program's own (d, dd, ddd, dddd, M to MMMM, yy, yyyy).
std::string Picture(const QString& picture)
{
    return ToStdString1252(picture.trimmed());
}

std::string Upper(const QString& text)
{
    return ToStdString1252(text.toUpper());
}

} // namespace

SRegionalSettings RegionalSettingsOf(const QLocale& locale)
{
    SRegionalSettings s;
    s.known = locale.language() != QLocale::C;
    s.decimalSeparator = SingleCharacter(locale.decimalPoint(), '.');
    s.thousandsSeparator = SingleCharacter(locale.groupSeparator(), s.decimalSeparator == ',' ? '.' : ',');
    if (s.thousandsSeparator == s.decimalSeparator)
        s.thousandsSeparator = s.decimalSeparator == ',' ? '.' : ',';
    // Where the decimal separator is a comma, lists are separated by
    // semicolons.
    s.listSeparator = s.decimalSeparator == ',' ? ';' : ',';

    const QString time = locale.timeFormat(QLocale::ShortFormat);
    s.clockType = time.contains(QLatin1Char('a'), Qt::CaseInsensitive) ? 0 : 1;
    s.hourLeadingZero = time.contains(QLatin1String("hh"), Qt::CaseInsensitive) ? 1 : 0;
    s.timeSeparator = PictureSeparator(time, "hHms", ':');
    if (s.clockType == 0) {
        s.amDesignator = ToStdString1252(locale.amText());
        s.pmDesignator = ToStdString1252(locale.pmText());
    }

    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    s.shortDatePicture = Picture(shortDate);
    s.longDatePicture = Picture(locale.dateFormat(QLocale::LongFormat));
    s.dateSeparator = PictureSeparator(shortDate, "dMy", '/');

    const QString language = QLocale::languageToString(locale.language());
    const QString country = QLocale::countryToString(locale.country());
    s.countryName = ToStdString1252(country);
    s.languageName = ToStdString1252(language + QStringLiteral(" (") + country + QStringLiteral(")"));
    // The language's two letters and the country's first, as "ENG" for
    // British and "ENU" for American English.
    const QString name = locale.name();   // "en_GB"
    const QString code = name.section(QLatin1Char('_'), 0, 0);
    const QString region = name.section(QLatin1Char('_'), 1, 1);
    s.languageAbbreviation = Upper(code.left(2) + region.left(1));
    return s;
}

SRegionalSettings ReadUserRegionalSettings()
{
    return RegionalSettingsOf(QLocale::system());
}

} // namespace kalvix::ui
