#include "kalvix/app/command_runners.h"

#include <map>

std::shared_ptr<void>& CCommandRunners::Slot(std::type_index type)
{
    // Runners are registered and run on the window's thread only.
    static std::map<std::type_index, std::shared_ptr<void>> slots;
    return slots[type];
}
