#include "platform/win/program_folder.h"
#include "platform/afx/system_path.h"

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
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_override.empty())
            return g_override;
    }
    std::error_code ec;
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
    return ec || exe.empty() || kalvix::afx::FromFsPath(exe.parent_path(), held);
}

void SetProgramFolderPathForTesting(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = path;
}

}  // namespace kalvix::win
