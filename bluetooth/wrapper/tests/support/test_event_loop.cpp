/*
 * Creates the tests' single application object and runs its event loop in short steps while a test
 * waits.
 */
#include "test_event_loop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

void EnsureTestApplication()
{
    // Static because QApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "bluetooth_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

bool SpinUntil(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // Checked after the condition, so a condition that already holds succeeds even with 0 ms.
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
