// Waiting in a test for something another thread, a child process or a
// pseudo-terminal brings about, with the event loop running meanwhile.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace kalvix::ui::test {

// Runs the event loop until `done` holds or `ms` milliseconds have passed by
// the clock; true when it holds. processEvents returns at once when nothing
// is pending, so a loop that counts its calls measures no time at all and
// gives up early on a busy machine: this one waits by the clock.
template <class Condition>
bool ProcessEventsUntil(Condition done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

} // namespace kalvix::ui::test
