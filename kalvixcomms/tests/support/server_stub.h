#pragma once
// The Bluetooth server stand-in run as the server's executable: the stub
// program copied into a folder of its own under a name of this test's own
// (other programs on the machine may run a real "VtlBTServer"), listening
// on a free port it takes itself, ended (if still there) at the end.

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class CServerStub
{
public:
    explicit CServerStub(int lingerMs = 0)
    {
        char pattern[] = "/tmp/kalvixcomms_server_XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        m_folder = pattern;
        m_name = "KcServer" + std::to_string(getpid()) + "_" + m_folder.substr(m_folder.size() - 6);
        std::filesystem::copy_file(KALVIX_BTSERVER_STUB, m_folder + "/" + m_name);
        std::ofstream(m_folder + "/port") << 0;
        const std::string command =
            "cd '" + m_folder + "' && exec ./" + m_name + " --lifetime 30 --linger " + std::to_string(lingerMs);
        char shell[] = "/bin/sh";
        char flag[] = "-c";
        std::string text = command;
        char* argv[] = {shell, flag, text.data(), nullptr};
        if (posix_spawn(&m_pid, shell, nullptr, nullptr, argv, environ) != 0)
            m_pid = -1;
        // The stub listens on a free port it takes itself and then names
        // (a port chosen here could be taken by another program before the
        // stub listens). A loaded machine can take seconds to start it: wait
        // for it to listen (up to 30 s), so that a test never runs against a
        // stub that is not there yet.
        for (int i = 0; i < 3000 && m_pid > 0 && !(m_ready = BoundPort() && Listening()) && Running(); ++i)
            usleep(10000);
    }
    ~CServerStub()
    {
        if (m_pid > 0 && Running()) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }
    CServerStub(const CServerStub&) = delete;
    CServerStub& operator=(const CServerStub&) = delete;

    // The stub runs under its name and listens on its port.
    bool Ready() const { return m_ready; }
    int Port() const { return m_port; }
    // The executable's name, as the process list shows it.
    const std::string& Name() const { return m_name; }
    bool Running()
    {
        if (m_pid <= 0 || m_reaped)
            return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_reaped = true;
        return !m_reaped;
    }
    // Collects the process once it ended (so that it leaves the process
    // list), waiting up to ms.
    bool WaitEnded(int ms)
    {
        for (int waited = 0; waited <= ms; waited += 10) {
            if (!Running())
                return true;
            usleep(10000);
        }
        return false;
    }
    pid_t Pid() const { return m_pid; }

private:
    // The port the stub named, once it did.
    bool BoundPort()
    {
        if (m_port <= 0)
            std::ifstream(m_folder + "/port.bound") >> m_port;
        return m_port > 0;
    }
    bool Listening() const
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(m_port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        return ok;
    }

    std::string m_folder;
    std::string m_name;
    int m_port = 0;
    pid_t m_pid = -1;
    bool m_reaped = false;
    bool m_ready = false;
};
