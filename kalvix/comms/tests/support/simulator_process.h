#pragma once
// The simulator program kalvix-loggersim on a pseudo-terminal for the tests
// that run the real serial transport: the program is started with
// posix_spawn and prints its slave's path, which a test maps to a COM port;
// it is stopped by SIGTERM at the end. A command log file goes with it.
// While one runs, the CM protocol leaves out the pause a real logger needs
// after each command: the simulator answers at once.

#include "kalvix/comms/cm/cm_protocol.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The simulator program with its options; stopped by SIGTERM at the end.
class SimulatorProcess
{
public:
    explicit SimulatorProcess(const std::vector<std::string>& options)
    {
        if (s_running++ == 0)
            CCmProtocol::SetCommandPauseForTesting(0);
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> words = {KALVIX_LOGGERSIM};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // The first line is the slave's path; a loaded machine can take
        // seconds to start a program, so give it thirty (a simulator that
        // started answers at once).
        std::string line;
        char c = 0;
        pollfd in = {out[0], POLLIN, 0};
        while (m_pid > 0 && poll(&in, 1, 30000) > 0 && read(out[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(out[0]);
        m_slave = line;
    }
    ~SimulatorProcess()
    {
        if (--s_running == 0)
            CCmProtocol::SetCommandPauseForTesting(-1);
        if (m_pid <= 0)
            return;
        // Test programs run side by side, each with its simulators: a
        // pseudo-terminal's number freed here would soon be another test's,
        // and a program still trying this path would reach that test's
        // simulator. The slave side held open keeps the number taken (the
        // path itself goes with the simulator, as a port that went).
        const int held = m_slave.empty() ? -1 : open(m_slave.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        kill(m_pid, SIGCONT);
        kill(m_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 500 && waitpid(m_pid, &status, WNOHANG) == 0; ++i)
            usleep(10000);
        if (waitpid(m_pid, &status, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        HoldNumber(held);
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    const std::string& SlavePath() const { return m_slave; }
    // The logger falls silent: the program stops (SIGSTOP) with its
    // pseudo-terminal still there, answering nothing until it ends.
    void Freeze()
    {
        if (m_pid > 0 && kill(m_pid, SIGSTOP) == 0)
            m_frozen = true;
    }
    // The simulator stops (SIGSTOP) and goes on (SIGCONT) where it was: a
    // logger out of reach for a while, its connection still in place.
    void Pause() const
    {
        if (m_pid > 0)
            kill(m_pid, SIGSTOP);
    }
    void Resume() const
    {
        if (m_pid > 0)
            kill(m_pid, SIGCONT);
    }
    // A telemetry stream never sends its next sequence number (SIGUSR1), as
    // a lost packet: dropped once the program listens, whatever the
    // simulator's clock says by then.
    void DropNextSequence() const
    {
        if (m_pid > 0)
            kill(m_pid, SIGUSR1);
    }
    // The same signal to a simulator whose rise waits for it ("--rise
    // signal:TENTHS"): its first channel rises from the next sequence on.
    void StartRiseAtNextSequence() const { DropNextSequence(); }
    // A running telemetry stream sends its next frame now (SIGUSR2): with
    // an interval longer than the test, the test decides when the logger
    // takes each reading.
    void TakeReadingNow() const
    {
        if (m_pid > 0)
            kill(m_pid, SIGUSR2);
    }

private:
    // The numbers of the last simulators ended stay taken until later ones
    // end (or the test program does).
    static void HoldNumber(int fd)
    {
        if (fd < 0)
            return;
        static std::mutex lock;
        static std::deque<int> held;
        const std::lock_guard<std::mutex> guard(lock);
        held.push_back(fd);
        if (held.size() > 32) {
            close(held.front());
            held.pop_front();
        }
    }

    bool m_frozen = false;
    static inline std::atomic<int> s_running{0};  // simulators are started from several threads at once
    pid_t m_pid = -1;
    std::string m_slave;
};

// A command log file for the simulator program, removed at the end.
struct SSimulatorLog {
    SSimulatorLog()
    {
        char pattern[] = "/tmp/loggersim_log_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0) {
            close(fd);
            path = pattern;
        }
    }
    ~SSimulatorLog()
    {
        if (!path.empty())
            std::remove(path.c_str());
    }
    SSimulatorLog(const SSimulatorLog&) = delete;
    SSimulatorLog& operator=(const SSimulatorLog&) = delete;
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream log(path);
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }
    // The lines once one of them is `line`: the simulator's log line of a
    // command can come after its reply reached us. Gives up after about
    // twenty seconds (a slow machine's).
    std::vector<std::string> LinesOnceLogged(const std::string& line) const
    {
        std::vector<std::string> lines = Lines();
        for (int i = 0; i < 2000 && std::find(lines.begin(), lines.end(), line) == lines.end(); ++i) {
            usleep(10000);
            lines = Lines();
        }
        return lines;
    }
    std::string path;
};

