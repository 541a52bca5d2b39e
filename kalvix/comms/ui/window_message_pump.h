#pragma once
// CWindowMessagePump: while a loop that talks to a logger or to the Bluetooth
// server waits (a live session's reads, a Bluetooth search), the windows'
// events are handled every few milliseconds, so that the window repaints and
// its Stop can be pressed. Installed for the loop only; the pump it replaced
// comes back afterwards.

#include "kalvix/comms/transport/low_level_comms.h"

#include <QElapsedTimer>

class CWindowMessagePump : public ICommsMessagePump
{
public:
    CWindowMessagePump();
    ~CWindowMessagePump() override;
    CWindowMessagePump(const CWindowMessagePump&) = delete;
    CWindowMessagePump& operator=(const CWindowMessagePump&) = delete;
    bool HasWaitingMessage() override;
    // False once the program was asked to end (SIGTERM or quitting): the
    // loop is left and the program's shutdown follows.
    bool PumpWaitingMessage() override;

private:
    static constexpr int kSliceMs = 20;
    ICommsMessagePump* m_previous;
    QElapsedTimer m_lastPump;
};
