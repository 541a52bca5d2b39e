// Kalvix main program. Until the application shell exists it reports its
// version and the program folder it works from, and loads the language pack
// from that folder.

#include "kalvix/foundation/string_table.h"
#include "kalvix/registry/stored_classes.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/language_pack.h"
#include "platform/win/program_folder.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// The kit's texts and the language packs both go through the string table.
void ConnectStringTable()
{
    kalvix::ui::CLanguagePack::SetConsumer([](std::string_view tsv, std::string* error) {
        return CStringTable::Instance().LoadTsv(tsv, error);
    });
    kalvix::ui::SetTextSource([](UINT id, std::string& text) {
        return CStringTable::Instance().Lookup(id, text);
    });
}

QString StartLanguage()
{
    const char* chosen = std::getenv("KALVIX_LANGUAGE");
    return chosen && *chosen ? QString::fromLocal8Bit(chosen) : QStringLiteral("en");
}

} // namespace

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    RegisterStoredClasses();
    const std::string folder = kalvix::win::ProgramFolderPath();
    std::printf("Kalvix %s\n", KALVIX_VERSION_TEXT);
    std::printf("Program folder: %s\n", folder.c_str());

    ConnectStringTable();
    const QString language = StartLanguage();
    QString error;
    if (kalvix::ui::CLanguagePack::Load(QString::fromLocal8Bit(folder.c_str()), language, &error))
        std::printf("Language: %s (%zu texts)\n", language.toLocal8Bit().constData(),
                    CStringTable::Instance().Size());
    else
        std::printf("Language pack not loaded: %s\n", error.toLocal8Bit().constData());
    return 0;
}
