// The connection loop of the service tools.
#include "kalvixcomms/tool_host.h"

#include "kalvixcomms/comms_manager.h"

namespace kalvixcomms {

bool RunConnectionLoop(CCommsManager& manager, IToolHost& host, const std::function<bool()>& work, bool retryWork,
                       bool* connected)
{
    if (connected != nullptr)
        *connected = false;
    for (;;) {
        manager.SelectTransport(-1, 0, TRUE);
        bool done = false;
        if (manager.Connect("", TRUE)) {
            if (connected != nullptr)
                *connected = true;
            done = work();
            if (!done && !retryWork)
                return false;
        }
        if (done)
            return true;
        if (host.Ask(strings::kRetryConnect, kBoxYesNo | kBoxIconQuestion) != kAnswerYes)
            return false;
    }
}

}  // namespace kalvixcomms
