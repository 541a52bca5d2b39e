#include "kalvix/foundation/file_version_info.h"

#include "kalvix/foundation/code_texts.h"

#include "kalvix/foundation/units/units_formatter.h"
#include "platform/win/program_folder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

CFileVersionInfo::Source& SourceSlot()
{
    static CFileVersionInfo::Source source;
    return source;
}

} // namespace

void CFileVersionInfo::SetSource(Source source)
{
    SourceSlot() = std::move(source);
}

CFileVersionInfo::CFileVersionInfo(const std::string& path, const CUnitsFormatter* formatter)
    : m_formatter(nullptr)
{
    Open(path);
    m_formatter = formatter;
}

CFileVersionInfo::~CFileVersionInfo() = default;

bool CFileVersionInfo::Open(const std::string& path)
{
    if (path.empty())
        return false;
    return Load(path);
}

bool CFileVersionInfo::Load(const std::string& path)
{
    return ReadVersionBlock(path) && ReadTranslation();
}

bool CFileVersionInfo::ReadVersionBlock(const std::string& path)
{
    if (!SourceSlot())
        return false;
    auto block = std::make_unique<Block>();
    if (!SourceSlot()(path, *block))
        return false;
    m_valueLength = block->values.size();
    m_block = std::move(block);
    return true;
}

bool CFileVersionInfo::ReadTranslation()
{
    if (!m_block || m_block->translations.empty())
        return false;
    m_languageKey = FormatLanguageKey(m_block->translations.front().first, m_block->translations.front().second);
    return true;
}

std::string CFileVersionInfo::FormatLanguageKey(std::uint16_t language, std::uint16_t codePage)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04x%04x", language, codePage);
    return buf;
}

std::string CFileVersionInfo::QueryString(const std::string& subBlock) const
{
    if (!m_block)
        return {};
    auto it = m_block->values.find(subBlock);
    if (it == m_block->values.end())
        return {};
    m_valueLength = it->second.size();
    return it->second;
}

std::string CFileVersionInfo::GetLegalCopyright() const
{
    return QueryString("\\StringFileInfo\\" + m_languageKey + "\\LegalCopyright\\");
}

std::string CFileVersionInfo::GetFileVersion() const
{
    return QueryString("\\StringFileInfo\\" + m_languageKey + "\\FileVersion\\");
}

std::string CFileVersionInfo::FormatVersion(std::string_view version) const
{
    if (m_formatter)
        return FormatShortVersion(version, *m_formatter);
    const CLocaleFormatter plain;
    return FormatShortVersion(version, plain);
}

std::string FormatShortVersion(std::string_view version, const CLocaleFormatter& formatter)
{
    std::string text(version.substr(0, std::min<std::size_t>(version.size(), 99)));
    const char separator = text.find(',') != std::string::npos ? ',' : '.';
    std::size_t first = text.find(separator);
    if (first == std::string::npos)
        return "x.xx";
    std::size_t second = text.find(separator, first + 1);
    if (second == std::string::npos)
        return "x.xx";
    std::size_t third = text.find(separator, second + 1);
    if (third == std::string::npos)
        return "x.xx";
    const int major = std::atoi(text.substr(0, first).c_str());
    const int minor = std::atoi(text.substr(first + 1, second - first - 1).c_str());
    const int build = std::atoi(text.substr(second + 1, third - second - 1).c_str());
    float x = static_cast<float>(minor) / 100.0f + static_cast<float>(major);
    int decimals = 2;
    if (build != 0) {
        x = x + static_cast<float>(build) / 1000.0f;
        decimals = 3;
    }
    return formatter.FormatDouble(x, kNumPrecision, decimals, 0);
}

std::string GetModuleDirectory()
{
    std::string folder = kalvix::win::ProgramFolderPath();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

namespace {

std::string& RegisteredProgramFile()
{
    static std::string file;
    return file;
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void RegisterProgramVersion(const std::string& programFile, const std::string& fileVersion,
                            const std::string& copyright)
{
    const std::string name = FileNameOf(programFile);
    RegisteredProgramFile() = name;
    CFileVersionInfo::SetSource([name, fileVersion, copyright](const std::string& path, CFileVersionInfo::Block& block) {
        if (FileNameOf(path) != name)
            return false;
        const std::string key = CFileVersionInfo::FormatLanguageKey(0x0409, 0x04b0);
        block.translations = {{0x0409, 0x04b0}};
        block.values["\\StringFileInfo\\" + key + "\\FileVersion\\"] = fileVersion;
        block.values["\\StringFileInfo\\" + key + "\\LegalCopyright\\"] = copyright;
        return true;
    });
}

std::string ProgramVersionText(const CUnitsFormatter* formatter)
{
    const CFileVersionInfo info(RegisteredProgramFile(), formatter);
    return info.FormatVersion(info.GetFileVersion());
}

std::string ProgramFileVersion()
{
    return CFileVersionInfo(RegisteredProgramFile(), nullptr).GetFileVersion();
}

std::string ProgramCopyrightText()
{
    return CFileVersionInfo(RegisteredProgramFile(), nullptr).GetLegalCopyright();
}

std::string ProgramProductVersionLine(std::string_view productDisplayName, const CUnitsFormatter* formatter)
{
    const std::string_view name = productDisplayName.empty() ? std::string_view("Kalvix") : productDisplayName;
    return GetProductVersionLine(name, CFileVersionInfo(RegisteredProgramFile(), formatter));
}
