#pragma once
// A message pump for tests that runs an action at the nth look for waiting
// messages: what a user (a cancel button) or a logger does while the
// protocol waits. It never has a message of its own.

#include "kalvix/comms/transport/low_level_comms.h"

#include <functional>

struct CScriptedPump : ICommsMessagePump {
    bool PumpWaitingMessage() override { return true; }
    bool HasWaitingMessage() override
    {
        if (++looks == at && action)
            action();
        return false;
    }
    int looks = 0;
    int at = 0;
    std::function<void()> action;
};
