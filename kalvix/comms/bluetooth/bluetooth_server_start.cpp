#include "kalvix/comms/bluetooth/bluetooth_server_start.h"

#include "kalvix/foundation/debug_trace.h"

#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

std::mutex g_launchLock;
std::shared_ptr<SBtServerLaunch> g_lastLaunch;

}  // namespace

bool StartBluetoothServer(const std::string& folder, const std::string& fileName,
                          std::shared_ptr<SBtServerLaunch>* launchOut)
{
    auto launch = std::make_shared<SBtServerLaunch>();
    {
        std::lock_guard<std::mutex> lock(g_launchLock);
        g_lastLaunch = launch;
    }
    if (launchOut != nullptr)
        *launchOut = launch;
    if (fileName.empty())
        return false;
    const std::string program = folder.empty() ? fileName : folder + "/" + fileName;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    launch->launchStatus = 1;
    if (error != 0) {
        DebugTrace("StartBluetoothServer - %s could not be started (%d)\n", program.c_str(), error);
        return false;
    }
    launch->pid = pid;
    launch->launchStatus = 2;
    launch->started = true;
    // The server runs on its own; a watcher reaps it when it ends and keeps
    // its exit code.
    std::thread([launch, pid] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid) {
            launch->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            launch->launchStatus = 3;
        }
    }).detach();
    return true;
}

std::shared_ptr<SBtServerLaunch> LastBluetoothServerLaunch()
{
    std::lock_guard<std::mutex> lock(g_launchLock);
    return g_lastLaunch;
}
