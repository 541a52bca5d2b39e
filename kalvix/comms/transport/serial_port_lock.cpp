#include "kalvix/comms/transport/serial_port_lock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the holders' notes go: the session's runtime folder, else the
// shared temporary folder.
std::string NoteFolder()
{
    for (const char* name : {"KALVIX_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
        struct stat folder {};
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0' && stat(value, &folder) == 0 && S_ISDIR(folder.st_mode))
            return value;
    }
    return "/tmp";
}

// The note of a device: named by the device itself (its device number, or
// its file for what is not a device), so every path to it finds one note.
std::string NotePathOf(const struct stat& device)
{
    char name[96];
    if (S_ISCHR(device.st_mode))
        std::snprintf(name, sizeof name, "/kalvix-serial-%llx.holder", static_cast<unsigned long long>(device.st_rdev));
    else
        std::snprintf(name, sizeof name, "/kalvix-serial-%llx-%llx.holder",
                      static_cast<unsigned long long>(device.st_dev), static_cast<unsigned long long>(device.st_ino));
    return NoteFolder() + name;
}

// The holder a note names, when the process it names is still there.
std::string ReadNote(const std::string& notePath)
{
    std::ifstream note(notePath);
    long pid = 0;
    std::string holder;
    if (!(note >> pid) || pid <= 0 || !std::getline(note >> std::ws, holder) || holder.empty())
        return std::string();
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return std::string();
    return holder;
}

}  // namespace

bool CSerialPortLock::Take(int fd, std::string* holder)
{
    if (holder != nullptr)
        holder->clear();
    Release();
    struct stat device {};
    if (fd < 0 || fstat(fd, &device) != 0)
        return false;
    const std::string notePath = NotePathOf(device);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (holder != nullptr)
            *holder = ReadNote(notePath);
        return false;
    }
    m_fd = fd;
    m_notePath = notePath;
    // The note is written beside the lock and replaced whole, so a reader
    // never meets half of one.
    const std::string temporary = notePath + "." + std::to_string(getpid());
    {
        std::ofstream note(temporary, std::ios::trunc);
        note << getpid() << ' ' << program_invocation_short_name << " (process " << getpid() << ")\n";
    }
    if (rename(temporary.c_str(), notePath.c_str()) != 0)
        unlink(temporary.c_str());
    return true;
}

void CSerialPortLock::Release()
{
    if (m_fd < 0)
        return;
    // Only this process's own note goes: another's may already stand there
    // (one that took the device after a crash of ours left the note).
    std::ifstream note(m_notePath);
    long pid = 0;
    if (note >> pid && pid == static_cast<long>(getpid()))
        unlink(m_notePath.c_str());
    flock(m_fd, LOCK_UN);
    m_fd = -1;
    m_notePath.clear();
}

std::string SerialPortHolder(const std::string& path)
{
    struct stat device {};
    return path.empty() || stat(path.c_str(), &device) != 0 ? std::string() : ReadNote(NotePathOf(device));
}

std::string SerialPortHeldMessage(const std::string& path, const std::string& holder)
{
    char text[640];
    std::snprintf(text, sizeof text,
                  "The serial port %s is in use by %s.\r\n"
                  "Two programs cannot talk to a logger at once: end what the other program is doing with the "
                  "logger (its live session, a download or a service tool) or close it, then try again.",
                  path.c_str(), holder.empty() ? "another program" : holder.c_str());
    return text;
}
