/*
 * Finds the Bluetooth server's executable, starts it as a child process and records how the start
 * went. FindBluetoothServerProgram settles the folder and file name that StartBluetoothServer can
 * then be given. Each start makes a new shared record, also reachable through
 * LastBluetoothServerLaunch, which a detached watcher thread completes when the process ends.
 */
#include "kalvix/comms/bluetooth/bluetooth_server_start.h"
#include "kalvix/foundation/string_helpers.h"

#include "kalvix/foundation/debug_trace.h"

#include <cctype>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// Guards the g_lastLaunch pointer only, not the fields of the record it points to.
std::mutex g_launchLock;
std::shared_ptr<SBtServerLaunch> g_lastLaunch;

// The executable file of the folder named like fileName (the exact name
// first); empty when there is none.
std::string ProgramNamedIn(const std::string& folder, const std::string& fileName)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    auto isProgram = [](const fs::directory_entry& entry) {
        std::error_code statError;
        const fs::file_status status = entry.status(statError);
        return !statError && fs::is_regular_file(status) &&
               (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
    };
    if (fs::directory_entry exact(fs::path(folder) / fileName, ec); !ec && isProgram(exact))
        return fileName;
    std::string bare = fileName;
    // A name such as "VtlBTServer.exe" thus also matches a file "vtlbtserver". The name returned
    // is the one on disk, as file names here may be case-sensitive.
    if (bare.size() > 4 && EqualsIgnoringCase(bare.substr(bare.size() - 4), ".exe"))
        bare.resize(bare.size() - 4);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if ((EqualsIgnoringCase(name, fileName) || EqualsIgnoringCase(name, bare)) && isProgram(*it))
            return name;
    }
    return {};
}

bool IsLocalFolder(const std::string& folder)
{
    // Accepts absolute POSIX paths only; "C:\Tools" or a relative folder is passed over in favour
    // of the program folder.
    return !folder.empty() && folder.front() == '/' && folder.find('\\') == std::string::npos;
}

}  // namespace

SBtServerProgram FindBluetoothServerProgram(const std::string& folder, const std::string& fileName,
                                            const std::string& programFolder)
{
    if (!fileName.empty()) {
        for (const std::string& candidate : {IsLocalFolder(folder) ? folder : std::string(), programFolder}) {
            if (candidate.empty())
                continue;
            const std::string found = ProgramNamedIn(candidate, fileName);
            if (!found.empty())
                return {candidate, found};
        }
    }
    // With nothing found the names go back unchanged, so a result is no proof that the program
    // exists.
    return {folder, fileName};
}

bool StartBluetoothServer(const std::string& folder, const std::string& fileName, int port,
                          std::shared_ptr<SBtServerLaunch>* launchOut)
{
    auto launch = std::make_shared<SBtServerLaunch>();
    {
        // Published before any check, so a failed start also replaces the previous record.
        std::lock_guard<std::mutex> lock(g_launchLock);
        g_lastLaunch = launch;
    }
    if (launchOut != nullptr)
        *launchOut = launch;
    if (fileName.empty())
        return false;
    const std::string program = folder.empty() ? fileName : folder + "/" + fileName;
    // A program that is not there fails at once, without a process made to
    // find that out.
    if (access(program.c_str(), X_OK) != 0) {
        launch->launchStatus = 1;
        DebugTrace("StartBluetoothServer - %s is not there\n", program.c_str());
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The directory changes in the child only; this process keeps its own.
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::string portText = std::to_string(port);
    char portOption[] = "--port";
    // Port 42000 adds "--port" and "42000"; with 0 or less the list ends after the program name.
    // The pointers refer to program and portText, which must live until posix_spawn returns.
    char* const argv[] = {const_cast<char*>(program.c_str()), port > 0 ? portOption : nullptr,
                          port > 0 ? portText.data() : nullptr, nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    launch->launchStatus = 1;
    if (error != 0) {
        DebugTrace("StartBluetoothServer - %s could not be started (%d)\n", program.c_str(), error);
        return false;
    }
    launch->pid = pid;
    // Set before the watcher exists, so its 3 for an ended process cannot be overwritten by this
    // 2, however soon the server exits.
    launch->launchStatus = 2;
    launch->started = true;
    // The server runs on its own; a watcher reaps it when it ends and keeps
    // its exit code.
    std::thread([launch, pid] {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid) {
            // A server ended by a signal has no exit code and gets -1.
            launch->exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            launch->launchStatus = 3;
        }
    }).detach();
    // True means the process was created, not that it accepts connections yet.
    return true;
}

std::shared_ptr<SBtServerLaunch> LastBluetoothServerLaunch()
{
    std::lock_guard<std::mutex> lock(g_launchLock);
    return g_lastLaunch;
}
