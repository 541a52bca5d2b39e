/*
 * Keeps changes by position; calls that take an index return false and alter nothing when it is
 * out of range.
 */
#include "kalvix/logger/interval_change.h"

int CChannelChangeInformation::AddChange(const CIntervalChange& change)
{
    m_changes.push_back(change);
    return GetChangeCount() - 1;
}

bool CChannelChangeInformation::GetChange(int index, CIntervalChange& change) const
{
    if (!InRange(index))
        return false;
    change = m_changes[static_cast<std::size_t>(index)];
    return true;
}

bool CChannelChangeInformation::SetChange(int index, const CIntervalChange& change)
{
    if (!InRange(index))
        return false;
    m_changes[static_cast<std::size_t>(index)] = change;
    return true;
}

bool CChannelChangeInformation::RemoveChange(int index)
{
    if (!InRange(index))
        return false;
    // Later entries move down one: after removing 0, the change at 2 is at 1, so indexes from
    // AddChange go stale.
    m_changes.erase(m_changes.begin() + index);
    return true;
}
