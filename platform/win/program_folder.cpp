#include "platform/win/program_folder.h"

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
    if (ec || exe.empty())
        return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

void SetProgramFolderPathForTesting(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_override = path;
}

}  // namespace kalvix::win
