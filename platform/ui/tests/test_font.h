// The one font family the window tests draw with, whatever else the machine
// has installed: fontconfig is shown only the DejaVu fonts of the package
// fonts-dejavu-core (scripts/deps.sh installs it; the machine's own
// configuration stands otherwise), so a face a window asks for by name
// ("Arial", "Courier New") comes out as the same DejaVu face everywhere, and
// DejaVu Sans, loaded from its file, is the application font with no glyphs
// merged in from other fonts.
#pragma once

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace kalvix::ui::test {

inline constexpr const char* kTestFontFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr const char* kTestFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Call before the QApplication is made (fontconfig reads its configuration
// once). Every other folder, the machine's font folders among them, is
// rejected (the rejection holds for the folders fontconfig scans too, hence
// the DejaVu folder named on its own). The configuration lives in a
// temporary folder of the process's own, removed when the program ends.
inline void ShowOnlyTheTestFonts()
{
    struct SConfiguration
    {
        std::string folder, file;
        ~SConfiguration()
        {
            if (!file.empty())
                std::remove(file.c_str());
            if (!folder.empty())
                ::rmdir(folder.c_str());
        }
    };
    static SConfiguration configuration;
    if (!configuration.file.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalvix-test-fonts-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    configuration.folder = pattern;
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string system = before && *before ? before : "/etc/fonts/fonts.conf";
    const std::string file = configuration.folder + "/fonts.conf";
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr)
        return;
    std::fprintf(out,
                 "<?xml version=\"1.0\"?>\n"
                 "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                 "<fontconfig>\n"
                 "  <include ignore_missing=\"yes\">%s</include>\n"
                 "  <dir>%s</dir>\n"
                 "  <selectfont>\n"
                 "    <rejectfont><glob>*</glob></rejectfont>\n"
                 "    <acceptfont><glob>%s</glob><glob>%s/*</glob></acceptfont>\n"
                 "  </selectfont>\n"
                 "</fontconfig>\n",
                 system.c_str(), kTestFontFolder, kTestFontFolder, kTestFontFolder);
    std::fclose(out);
    configuration.file = file;
    ::setenv("FONTCONFIG_FILE", file.c_str(), 1);
}

// Call once the QApplication is made: DejaVu Sans from its file, at the
// given size, is the application font, without font merging.
inline void UseTestFont(int pointSize = 9)
{
    QString family = QStringLiteral("DejaVu Sans");
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kTestFontFile));
    if (id >= 0) {
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty())
            family = families.first();
    } else {
        std::fprintf(stderr, "The test font %s is missing (install fonts-dejavu-core)\n", kTestFontFile);
    }
    QFont font(family, pointSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    QApplication::setFont(font);
}

} // namespace kalvix::ui::test
