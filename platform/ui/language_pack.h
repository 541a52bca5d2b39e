// Language packs: the texts of one language, packed into a resource file
// "<program folder>/Langpack/<lang>.rcc" that holds "langpack/<lang>/strings.tsv"
// (one "id<TAB>text" line per text). A plain "<program folder>/Langpack/<lang>/
// strings.tsv" is read when there is no packed file.
//
// The kit does not keep the texts itself: the program registers a consumer
// (its string table) that takes the file's text; a pack whose text the
// consumer refuses leaves the current language in place.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>

namespace kalvix::ui {

// Takes the text of a strings.tsv file; false (with a reason) when it is bad.
using StringTableConsumer = std::function<bool(std::string_view tsv, std::string* error)>;

class CLanguagePack
{
public:
    static void SetConsumer(StringTableConsumer consumer);

    // Loads (or switches to) a language from a program folder. On failure the
    // language in use stays and error says why. After a switch every widget
    // gets a QEvent::LanguageChange, so open windows can load their texts
    // again.
    static bool Load(const QString& programFolder, const QString& language, QString* error = nullptr);
    // As Load; the texts the language's pack does not hold come from the
    // fallback pack (the installed one), so a partial translation shows the
    // rest in the installation's language. A fallback that cannot be read
    // leaves the pack alone.
    static bool LoadOver(const QString& programFolder, const QString& language, const QString& fallback,
                         QString* error = nullptr);
    // The language loaded last ("" before the first load).
    static QString CurrentLanguage();
    // Languages found in a program folder's Langpack folder, sorted.
    static QStringList AvailableLanguages(const QString& programFolder);
    // Reads a pack's strings.tsv without loading it.
    static bool ReadStrings(const QString& programFolder, const QString& language, std::string& tsv,
                            QString* error = nullptr);
    static QString PackFolder(const QString& programFolder);
};

} // namespace kalvix::ui
