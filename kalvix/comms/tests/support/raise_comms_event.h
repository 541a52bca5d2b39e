// A test's event from the logger: dispatched by the manager to the handlers
// registered for its mask, as the manager's relays do.
#pragma once

#include "kalvix/comms/layer/comms_manager.h"

namespace kalvix::testing {

inline int RaiseCommsEvent(CCommsManager& manager, int mask, int count, void* first = nullptr,
                           void* second = nullptr, long value = 0)
{
    SCommsManagerEvent event;
    event.manager = &manager;
    event.mask = mask;
    event.count = count;
    event.logger = manager.GetLogger();
    event.first = first;
    event.second = second;
    event.value = value;
    return manager.Dispatch(event);
}

}  // namespace kalvix::testing
