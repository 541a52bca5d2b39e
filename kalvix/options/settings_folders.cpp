/*
 * Two separate translations of folder names are done here. RewriteSettingsFolders runs a fixed
 * list of ini entries through RelocateFolder, which replaces the drive of a stored Windows path
 * with the leading part of the settings file's own path. StoredFolderValue and
 * FolderFromStoredValue form the other pair: one shortens a folder inside the program folder to a
 * relative value, the other joins it back on. The relocation works on text alone, while reading a
 * stored value may ask the disk whether a folder exists.
 */
#include "kalvix/options/settings_folders.h"

#include "kalvix/foundation/ini_file.h"
#include "platform/afx/system_path.h"

#include <vector>

namespace {

// ASCII letters only, byte for byte, so the length stays the same and positions found in an
// upper-cased copy hold for the original.
char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = UpperAscii(c);
    return s;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Position just after the separator that starts the first whole component
// equal (ignoring case) to name, or npos.
size_t FindComponent(const std::string& path, const std::string& name)
{
    const std::string upperPath = Upper(path);
    const std::string upperName = Upper(name);
    size_t from = 0;
    while (true)
    {
        size_t at = upperPath.find(upperName, from);
        if (at == std::string::npos)
            return std::string::npos;
        // A match at position 0 has no separator before it and does not count; the test also keeps
        // at - 1 in range.
        const bool startsComponent = at > 0 && IsSeparator(path[at - 1]);
        const size_t after = at + upperName.size();
        const bool endsComponent = after == path.size() || IsSeparator(path[after]);
        if (startsComponent && endsComponent)
            return at;
        // Moves on by one character after a partial match. For "Data" in "C:\MyData\Data\v.ini"
        // the hit at 5 follows a 'y' and is refused, and the one at 10 is returned.
        from = at + 1;
    }
}

} // namespace

// With settings in "Z:\Net\Kalvix\Users\Anna\Vantrel.ini", "C:\Kalvix\Samples" becomes
// "Z:\Net\Kalvix\Samples". "C:\Other\X" has no folder in common, so it goes beside "Users" as
// "Z:\Net\Kalvix\Other\X". On false, relocated is left untouched.
bool RelocateFolder(const std::string& settingsPath, const std::string& value, std::string& relocated)
{
    if (value.size() < 2 || value[1] != ':')
        return false;
    const char drive = UpperAscii(value[0]);
    if (drive < 'A' || drive > 'Z')
        return false;
    std::string remainder;
    if (value.size() > 2)
        remainder = value.substr(value[2] == '\\' ? 3 : 2);
    if (remainder.empty())
        return false;
    const size_t slash = remainder.find('\\');
    const std::string firstFolder = remainder.substr(0, slash);
    if (firstFolder.empty())
        return false;

    // A settings path without a backslash is taken as a local one.
    const bool localPath = settingsPath.find('\\') == std::string::npos;
    size_t baseLength = FindComponent(settingsPath, firstFolder);
    if (baseLength != std::string::npos)
    {
        // On a case-sensitive file system the folder found keeps the
        // spelling it has on disk.
        if (localPath)
            remainder.replace(0, firstFolder.size(), settingsPath.substr(baseLength, firstFolder.size()));
    }
    else
    {
        baseLength = FindComponent(settingsPath, "USERS");
        if (baseLength == std::string::npos)
            return false;
    }
    // The base keeps the case of the settings path (file names are case
    // sensitive here), and a local path gets local separators.
    std::string base = settingsPath.substr(0, baseLength);
    if (localPath)
        for (char& c : remainder)
            if (c == '\\')
                c = '/';
    relocated = base + remainder;
    return true;
}

// Keys that are missing or cannot be relocated keep their text; the changes are made within one
// update of the file.
void RewriteSettingsFolders(const std::string& settingsPath)
{
    CIniFile ini(settingsPath);
    struct Entry { const char* section; const char* key; };
    static const Entry entries[] = {
        {"DIRECTORIES", "VekfileDir"}, {"DIRECTORIES", "ProcessDir"}, {"DIRECTORIES", "OvenDir"},
        {"DIRECTORIES", "ProductDir"}, {"DIRECTORIES", "RecipeDir"}, {"DIRECTORIES", "IdealDir"},
        {"DIRECTORIES", "ToleranceDir"}, {"DIRECTORIES", "MimicDir"}, {"DIRECTORIES", "BakeChartDir"},
        {"DIRECTORIES", "ReportsDir"}, {"MRU", "1"},
    };
    if (!ini.BeginUpdate())
        return;
    for (const Entry& e : entries)
    {
        std::string value, relocated;
        if (ini.ReadString(e.section, e.key, value) && RelocateFolder(settingsPath, value, relocated))
            ini.WriteString(e.section, e.key, relocated);
    }
    ini.CommitUpdate();
}

namespace {

bool IsWindowsPath(const std::string& value)
{
    return (value.size() >= 2 && value[1] == ':') || value.rfind("\\\\", 0) == 0;
}

std::string WithoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

// For program "/opt/kalvix", "/opt/kalvix/Samples/" gives "Samples". "/opt/kalvix2/Samples" stays
// whole, because the character after the shared text must be a '/'.
std::string StoredFolderValue(const std::string& folder, const std::string& programFolder)
{
    const std::string program = WithoutTrailingSlash(programFolder);
    const std::string path = WithoutTrailingSlash(folder);
    if (program.empty() || program == "/" || path.empty() || path.front() != '/')
        return folder;
    if (path == program)
        return ".";
    if (path.size() > program.size() + 1 && path.compare(0, program.size(), program) == 0 && path[program.size()] == '/')
        return path.substr(program.size() + 1);
    return folder;
}

std::string FolderFromStoredValue(const std::string& stored, const std::string& programFolder)
{
    const std::string program = WithoutTrailingSlash(programFolder);
    if (stored.empty() || program.empty() || IsWindowsPath(stored))
        return stored;
    if (stored.front() != '/') {
        if (stored == ".")
            return program;
        return program + "/" + (stored.rfind("./", 0) == 0 ? stored.substr(2) : stored);
    }
    if (kalvix::afx::IsFolderPath(stored.c_str()))
        return stored;
    // The longest of the last three parts of the path that names a folder of
    // the program folder.
    const std::string path = WithoutTrailingSlash(stored);
    std::vector<size_t> starts;
    // Collects tails from the shortest up: "/gone/build/program/Samples" yields "/Samples",
    // "/program/Samples" and "/build/program/Samples". The slash at position 0 is left out, which
    // also keeps at - 1 from wrapping.
    for (size_t at = path.rfind('/'); at != std::string::npos && at > 0 && starts.size() < 3; at = path.rfind('/', at - 1))
        starts.push_back(at);
    // Walks backwards so that the longest tail is tried first.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        const std::string candidate = program + path.substr(*it);
        if (kalvix::afx::IsFolderPath(candidate.c_str()))
            return candidate;
    }
    return stored;
}
