// The service program's small utilities and the close-server run.
#include "kalvixcomms/service_utilities.h"

#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "platform/win/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace kalvixcomms {

double RoundToFourDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", 4, value);
    return std::strtod(text, nullptr);
}

void CCLErrorCode::SetCode(int code)
{
    if (code > 0)
        m_code = static_cast<int>(static_cast<std::uint32_t>(code) | 0x80000000U |
                                  (static_cast<std::uint32_t>(m_facility & 0x7FFF) << 16));
    else
        m_code = code;
}

std::string DumpBytesAsHex(const std::uint8_t* data, int length, int perLine, bool withCharacters)
{
    std::string text;
    if (data == nullptr || length <= 0 || perLine <= 0)
        return text;
    char field[48];
    for (int start = 0; start < length; start += perLine) {
        const int count = std::min(perLine, length - start);
        // The offset within the record; where the bytes lay in this
        // program's memory says nothing to the reader of a report.
        std::snprintf(field, sizeof field, "%08lx  ", static_cast<unsigned long>(start));
        text += field;
        for (int i = 0; i < count; ++i) {
            std::snprintf(field, sizeof field, "%02x ", data[start + i]);
            text += field;
        }
        if (withCharacters)
            for (int i = 0; i < count; ++i) {
                const std::uint8_t byte = data[start + i];
                text += byte < 32 || byte >= 127 ? '.' : static_cast<char>(byte);
            }
        text += "\r\n";
    }
    text += "\r\n";
    return text;
}

CString FormatTimeStampBanner()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[257];
    if (std::strftime(text, sizeof text, "\r\n----------------%d/%m/%y %H:%M:%S----------------\r\n", &local) == 0)
        text[0] = '\0';
    return CString(text);
}

bool IsProcessRunning(const std::string& executableName)
{
    DIR* processes = opendir("/proc");
    if (processes == nullptr)
        return false;
    const uid_t me = getuid();
    bool found = false;
    while (!found) {
        const dirent* entry = readdir(processes);
        if (entry == nullptr)
            break;
        char* end = nullptr;
        std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0')
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        struct stat owner {};
        if (stat(folder.c_str(), &owner) != 0 || owner.st_uid != me)
            continue;
        char target[4096];
        const ssize_t n = readlink((folder + "/exe").c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        std::string path(target, static_cast<size_t>(n));
        const std::string deleted = " (deleted)";
        if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize(path.size() - deleted.size());
        const size_t slash = path.rfind('/');
        found = path.substr(slash == std::string::npos ? 0 : slash + 1) == executableName;
    }
    closedir(processes);
    return found;
}

int CloseBluetoothServer(const SCloseServerSettings& settings, std::string* said)
{
    const auto say = [said](const char* text) {
        if (said != nullptr)
            *said = text;
    };
    if (settings.mainProgramRunning && settings.mainProgramRunning()) {
        say("The main program is running and keeps its Bluetooth server: nothing was closed.");
        return 0;
    }
    if (!IsProcessRunning(settings.serverExecutable)) {
        say("No Bluetooth server was running.");
        return 1;
    }
    auto client = std::make_unique<CBluetoothManager>();
    client->SetServerAddress(settings.serverAddress);
    client->SetServerPort(settings.serverPort);
    if (!client->EnsureConnected()) {
        say("The Bluetooth server did not answer: it was left running.");
        return 0;
    }
    if (!client->IsAvailable(true)) {
        say("The Bluetooth server reports no Bluetooth adapter: it was left running.");
        return 0;
    }
    client->ShutdownServer();
    Sleep(100);
    const ULONGLONG start = GetTickCount64();
    while (IsProcessRunning(settings.serverExecutable) && GetTickCount64() - start < settings.waitMs) {
        if (settings.pumpMessages)
            settings.pumpMessages();
        Sleep(100);
    }
    const bool gone = !IsProcessRunning(settings.serverExecutable);
    say(gone ? "The Bluetooth server was closed." : "The Bluetooth server was asked to close but is still running.");
    return gone ? 1 : 0;
}

}  // namespace kalvixcomms
