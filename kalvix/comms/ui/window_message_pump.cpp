#include "kalvix/comms/ui/window_message_pump.h"

#include "platform/ui/termination_signal.h"

#include <QCoreApplication>

CWindowMessagePump::CWindowMessagePump() : m_previous(CommsMessagePump())
{
    SetCommsMessagePump(this);
}

CWindowMessagePump::~CWindowMessagePump()
{
    SetCommsMessagePump(m_previous);
}

bool CWindowMessagePump::HasWaitingMessage()
{
    return !m_lastPump.isValid() || m_lastPump.elapsed() >= kSliceMs;
}

// The slice is counted from the end of the last pump: a window that keeps the
// event queue busy (a live tool repainting) still leaves the loop its turn
// between two slices.
bool CWindowMessagePump::PumpWaitingMessage()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, kSliceMs);
    m_lastPump.start();
    return !QCoreApplication::closingDown() && !kalvix::ui::IsTerminationRequested();
}
