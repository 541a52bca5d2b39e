/*
 * Pins how a version text is shortened for display, how values are looked up in a version block,
 * and the form of the module folder. A registered source function fills the block for a path, and
 * an info object made for that path answers from it. The source and the program folder are
 * process-wide, so the cases that set them clear them again.
 */
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

namespace file_version_info_test {

TEST(FileVersion, ShortVersionNumber)
{
    CUnitsFormatter uk;
    CFileVersionInfo info("", &uk);
    struct Case { const char* version; const char* want; };
    // The second field counts hundredths and carries over: 1,150 is 1 + 1.50 = 2.50. A nonzero
    // third field adds a digit, so 9,1,5,0 gives 9.015. With fewer than four fields the result is
    // the placeholder x.xx.
    const Case cases[] = {
        {"9, 1, 0, 5", "9.01"}, {"9,1,0,5", "9.01"}, {"9.12.3.0", "9.123"}, {"9,1,5,0", "9.015"},
        {"1,150,0,0", "2.50"}, {"9,1", "x.xx"}, {"9.1.0", "x.xx"}, {"", "x.xx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info.FormatVersion(c.version), c.want) << c.version;

    CUnitsFormatter german(CLocaleSettings::Germany());
    CFileVersionInfo localized("", &german);
    EXPECT_EQ(localized.FormatVersion("9,1,0,5"), "9,01");
}

TEST(FileVersion, BlockQueriesThroughTheRegisteredSource)
{
    EXPECT_EQ(CFileVersionInfo::FormatLanguageKey(0x0409, 0x04B0), "040904b0");
    EXPECT_EQ(CFileVersionInfo::FormatLanguageKey(0x0409, 0xFDE9), "0409fde9");

    CFileVersionInfo::SetSource([](const std::string& path, CFileVersionInfo::Block& block) {
        if (path != "Kalvix")
            return false;
        // With two translations listed, the first one supplies the language key used for the
        // lookups below.
        block.translations = {{0x0409, 0x04B0}, {0x0407, 0x04B0}};
        block.values["\\StringFileInfo\\040904b0\\FileVersion\\"] = "9, 1, 0, 5";
        block.values["\\StringFileInfo\\040904b0\\LegalCopyright\\"] = "(c) Makers";
        return true;
    });
    CUnitsFormatter uk;
    CFileVersionInfo info("Kalvix", &uk);
    EXPECT_EQ(info.GetLanguageKey(), "040904b0");
    EXPECT_EQ(info.GetFileVersion(), "9, 1, 0, 5");
    EXPECT_EQ(info.FormatVersion(info.GetFileVersion()), "9.01");
    EXPECT_EQ(info.GetLegalCopyright(), "(c) Makers");
    EXPECT_EQ(info.QueryString("\\StringFileInfo\\040904b0\\Missing\\"), "");

    // The source returns false for this path, so the key and the version are empty and the display
    // falls back to x.xx.
    CFileVersionInfo unknown("Other", &uk);
    EXPECT_EQ(unknown.GetLanguageKey(), "");
    EXPECT_EQ(unknown.FormatVersion(unknown.GetFileVersion()), "x.xx");
    CFileVersionInfo::SetSource(nullptr);
    CFileVersionInfo none("Kalvix", &uk);
    EXPECT_EQ(none.GetFileVersion(), "");
}

TEST(FileVersion, ModuleDirectoryHasNoTrailingSeparator)
{
    kalvix::win::SetProgramFolderPathForTesting("/opt/kalvix/");
    EXPECT_EQ(GetModuleDirectory(), "/opt/kalvix");
    kalvix::win::SetProgramFolderPathForTesting("");
    // An empty override does not make the result empty; a folder is still returned.
    EXPECT_FALSE(GetModuleDirectory().empty());
}

}  // namespace file_version_info_test
