/*
 * Finds the folder the executable runs from and derives from it the folders the program writes to.
 * The link /proc/self/exe gives the folder unless a test override is set. The data folder follows
 * in steps: program folder, then the installed check on its location and marker file, then either
 * that folder or the user's own. Paths are converted to the program's text last; when that fails,
 * the system's bytes are returned.
 */
#include "platform/win/program_folder.h"
#include "platform/afx/system_path.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace kalvix::win {
namespace {
std::mutex g_mutex;
std::string g_override;
}  // namespace

std::string ProgramFolderPath()
{
    {
        // The lock ends with this block, so the file system calls below run without it.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.empty())
            return g_override;
    }
    std::error_code ec;
    // This form reports failure in ec instead of throwing, which leads to the current directory
    // below.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path folder = ec || exe.empty() ? std::filesystem::current_path(ec) : exe.parent_path();
    CString held;
    if (kalvix::afx::FromFsPath(folder, held))
        return held.str();
    // A folder the program cannot name: the system's bytes, which then find
    // nothing (IsProgramFolderUsable tells the user why).
    return folder.string();
}

bool IsProgramFolderUsable()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.empty())
            return true;
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    CString held;
    // False only when the link was read and its folder cannot be converted. A link that cannot be
    // read counts as usable.
    return ec || exe.empty() || kalvix::afx::FromFsPath(exe.parent_path(), held);
}

void SetProgramFolderPathForTesting(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = path;
}

bool IsInstalledProgramFolder(const std::string& folder)
{
    // The added slash makes the prefix tests compare whole folder names: "/opt" becomes "/opt/"
    // and matches, while "/optional/" does not.
    std::string f = folder;
    if (f.empty() || f.back() != '/')
        f += '/';
    if (f.rfind("/usr/", 0) == 0 || f.rfind("/opt/", 0) == 0)
        return true;
    return !kalvix::afx::PathExists((f + kBuildMarkerFile).c_str());
}

namespace {

// $<variable>/kalvix when it names an absolute folder, else ~/<fallback>/kalvix.
std::string UserFolder(const char* variable, const char* fallback)
{
    std::string folder;
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        folder = value;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : "") + "/" + fallback;
    }
    // Stripped before the name is appended, so "/data//" gives "/data/kalvix".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    folder += "/kalvix";
    CString held;
    return kalvix::afx::FromSystemPath(folder, held) ? held.str() : folder;
}

}  // namespace

std::string UserConfigFolder()
{
    return UserFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserDataFolder()
{
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

std::string ProgramDataFolderPath()
{
    const std::string folder = ProgramFolderPath();
    return IsInstalledProgramFolder(folder) ? UserDataFolder() : folder;
}

}  // namespace kalvix::win
