// A message port served by a thread of its own, so that a test can block
// on it from the main thread as another process would.
#pragma once

#include "platform/ui/message_port.h"

#include <QObject>
#include <QThread>

#include <functional>

namespace kalvix::ui::test {

class CThreadedPort
{
public:
    CThreadedPort(const QString& name, std::function<void(QObject*)> setup)
    {
        m_thread.start();
        m_target = new QObject;
        m_target->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_target,
            [&] {
                setup(m_target);
                auto* port = new kalvix::ui::CMessagePort(m_target, m_target);
                m_listening = port->Listen(name);
            },
            Qt::BlockingQueuedConnection);
    }
    ~CThreadedPort()
    {
        QMetaObject::invokeMethod(m_target, [this] { delete m_target; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool Listening() const { return m_listening; }

private:
    QThread m_thread;
    QObject* m_target = nullptr;
    bool m_listening = false;
};

} // namespace kalvix::ui::test
