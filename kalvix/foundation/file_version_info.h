// Version information of a program file and the program's folder.
//
// There are no version resources on this platform: the version block of a
// file comes from a source the program registers at start-up (the main
// program registers its own version and legal notice). Without a source, or
// for a file the source does not know, every query is empty and the short
// version is "x.xx".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CLocaleFormatter;
class CUnitsFormatter;

class CFileVersionInfo
{
public:
    // The version block of one file: its translations (language, code page)
    // and its values by sub-block path ("\StringFileInfo\040904b0\FileVersion\").
    struct Block
    {
        std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
        std::map<std::string, std::string> values;
    };
    using Source = std::function<bool(const std::string& path, Block& block)>;
    static void SetSource(Source source);

    CFileVersionInfo(const std::string& path, const CUnitsFormatter* formatter);
    ~CFileVersionInfo();

    bool Open(const std::string& path);
    bool Load(const std::string& path);
    bool ReadVersionBlock(const std::string& path);
    bool ReadTranslation();
    static std::string FormatLanguageKey(std::uint16_t language, std::uint16_t codePage);
    std::string QueryString(const std::string& subBlock) const;
    std::string GetLegalCopyright() const;
    std::string GetFileVersion() const;
    std::string GetLanguageKey() const { return m_languageKey; }
    std::string FormatVersion(std::string_view version) const;

private:
    std::unique_ptr<Block> m_block;
    std::string m_languageKey;
    mutable std::size_t m_valueLength = 0;
    const CUnitsFormatter* m_formatter;
};

// The short version number of a file version ("9, 1, 0, 5" -> "9.01",
// "9.12.3.0" -> "9.123"; "x.xx" with fewer than four fields), with the
// formatter's decimal separator.
std::string FormatShortVersion(std::string_view version, const CLocaleFormatter& formatter);

// Folder of the running program, without a trailing separator.
std::string GetModuleDirectory();

// The program's own version block, registered once at start-up: the file
// name of the program (any folder before it is ignored), its file version
// ("9.1.0.0") and its legal notice. Everything that shows the program's
// version (the About box, the report footer, the start-up screens, the
// version a saved run records) reads it through CFileVersionInfo.
void RegisterProgramVersion(const std::string& programFile, const std::string& fileVersion,
                            const std::string& copyright);
// The program's version as the user sees it ("9.01"), "x.xx" before it is
// registered; the program's legal notice.
std::string ProgramVersionText(const CUnitsFormatter* formatter);
// The registered file version ("9.1.0.0"), whatever the running program's
// file is called by then (replaced by an upgrade while it runs).
std::string ProgramFileVersion();
std::string ProgramCopyrightText();
// The product-and-version line of the start-up screens: the product's
// display name ("Kalvix" without one), "Version" and the version, and the
// legal notice. The version follows the formatter's number format (the
// default one without a formatter).
std::string ProgramProductVersionLine(std::string_view productDisplayName,
                                      const CUnitsFormatter* formatter = nullptr);
