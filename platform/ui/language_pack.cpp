#include "platform/ui/language_pack.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QResource>

#include <set>
#include <string_view>
#include <utility>

namespace kalvix::ui {
namespace {

StringTableConsumer& Consumer()
{
    static StringTableConsumer consumer;
    return consumer;
}

QString& Current()
{
    static QString language;
    return language;
}

bool ValidLanguageName(const QString& language)
{
    // A name, not a path.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    return pattern.match(language).hasMatch();
}

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

void CLanguagePack::SetConsumer(StringTableConsumer consumer)
{
    Consumer() = std::move(consumer);
}

QString CLanguagePack::PackFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Langpack"));
}

bool CLanguagePack::ReadStrings(const QString& programFolder, const QString& language, std::string& tsv,
                                QString* error)
{
    if (!ValidLanguageName(language)) {
        SetError(error, QStringLiteral("not a language name: \"%1\"").arg(language));
        return false;
    }
    const QString folder = PackFolder(programFolder);
    const QString packed = QDir(folder).filePath(language + QStringLiteral(".rcc"));
    const QString inside = QStringLiteral("langpack/%1/strings.tsv").arg(language);
    if (QFileInfo::exists(packed)) {
        // Mapped under a root of its own so that two packs never mix.
        const QString root = QStringLiteral("/kalvix-langpack-read");
        if (!QResource::registerResource(packed, root)) {
            SetError(error, QStringLiteral("%1 is not a resource file").arg(packed));
            return false;
        }
        QFile file(QLatin1Char(':') + root + QLatin1Char('/') + inside);
        const bool opened = file.open(QIODevice::ReadOnly);
        const QByteArray bytes = opened ? file.readAll() : QByteArray();
        file.close();
        QResource::unregisterResource(packed, root);
        if (!opened) {
            SetError(error, QStringLiteral("%1 holds no %2").arg(packed, inside));
            return false;
        }
        tsv.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
        return true;
    }
    QFile plain(QDir(folder).filePath(language + QStringLiteral("/strings.tsv")));
    if (!plain.open(QIODevice::ReadOnly)) {
        SetError(error, QStringLiteral("no language pack \"%1\" in %2").arg(language, folder));
        return false;
    }
    const QByteArray bytes = plain.readAll();
    tsv.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

bool CLanguagePack::Load(const QString& programFolder, const QString& language, QString* error)
{
    return LoadOver(programFolder, language, QString(), error);
}

namespace {

// The id of a "id<TAB>text" line; empty for any other line.
std::string_view LanguagePackLineId(std::string_view line)
{
    const size_t tab = line.find('\t');
    if (tab == 0 || tab == std::string_view::npos)
        return {};
    for (size_t i = 0; i < tab; ++i)
        if (line[i] < '0' || line[i] > '9')
            return {};
    return line.substr(0, tab);
}

// Calls visit for every line of a strings.tsv text, without its line end.
template <typename Visit>
void ForEachLanguagePackLine(std::string_view text, Visit visit)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(line);
        start = end + 1;
    }
}

// The pack's text, then the texts of the fallback whose id the pack lacks.
std::string LanguagePackOverFallback(const std::string& pack, const std::string& fallback)
{
    std::set<std::string_view> held;
    ForEachLanguagePackLine(pack, [&held](std::string_view line) {
        if (const std::string_view id = LanguagePackLineId(line); !id.empty())
            held.insert(id);
    });
    std::string merged = pack;
    if (!merged.empty() && merged.back() != '\n')
        merged += '\n';
    ForEachLanguagePackLine(fallback, [&held, &merged](std::string_view line) {
        const std::string_view id = LanguagePackLineId(line);
        if (!id.empty() && held.count(id) == 0) {
            merged.append(line);
            merged += '\n';
        }
    });
    return merged;
}

} // namespace

bool CLanguagePack::LoadOver(const QString& programFolder, const QString& language, const QString& fallback,
                             QString* error)
{
    std::string tsv;
    if (!ReadStrings(programFolder, language, tsv, error))
        return false;
    std::string base;
    if (!fallback.isEmpty() && fallback != language && ReadStrings(programFolder, fallback, base, nullptr))
        tsv = LanguagePackOverFallback(tsv, base);
    if (Consumer()) {
        std::string reason;
        if (!Consumer()(tsv, &reason)) {
            SetError(error, QStringLiteral("language pack \"%1\": %2")
                                .arg(language, QString::fromStdString(reason)));
            return false;
        }
    }
    const bool switched = !Current().isEmpty() && Current() != language;
    Current() = language;
    if (switched && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        const auto widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets) {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(widget, &change);
        }
    }
    return true;
}

QString CLanguagePack::CurrentLanguage()
{
    return Current();
}

QStringList CLanguagePack::AvailableLanguages(const QString& programFolder)
{
    QStringList languages;
    const QDir folder(PackFolder(programFolder));
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        QString name;
        if (info.isFile() && info.suffix() == QLatin1String("rcc"))
            name = info.completeBaseName();
        else if (info.isDir() && QFileInfo::exists(info.filePath() + QStringLiteral("/strings.tsv")))
            name = info.fileName();
        if (!name.isEmpty() && ValidLanguageName(name) && !languages.contains(name))
            languages << name;
    }
    languages.sort();
    return languages;
}

} // namespace kalvix::ui
