#include "platform/ui/termination_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kalvix::ui {

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_requested{false};
QSocketNotifier* g_notifier = nullptr;

// Only what is safe in a signal handler: one byte into the socket pair.
void OnSignal(int)
{
    const char byte = 1;
    if (g_pipe[1] >= 0)
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void InstallTerminationHandler()
{
    if (g_notifier != nullptr || QCoreApplication::instance() == nullptr)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_notifier, &QSocketNotifier::activated, [] {
        char bytes[16];
        [[maybe_unused]] const ssize_t read = ::read(g_pipe[0], bytes, sizeof bytes);
        RequestTermination();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

void RemoveTerminationHandler()
{
    if (g_notifier == nullptr)
        return;
    std::signal(SIGTERM, SIG_DFL);
    delete g_notifier;
    g_notifier = nullptr;
    for (int& fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
}

bool IsTerminationRequested()
{
    return g_requested.load();
}

void RequestTermination()
{
    g_requested.store(true);
    // Leaves every running loop (a modal dialog's, the main one) and makes
    // each loop started afterwards return at once, until the main loop runs.
    QCoreApplication::exit(0);
}

void ClearTerminationRequest()
{
    g_requested.store(false);
    // Only the application's own loop forgets that every loop is to end.
    if (QCoreApplication::instance() != nullptr) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
}

} // namespace kalvix::ui
