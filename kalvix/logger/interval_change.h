// A logger channel that now samples at a new interval, and lists of such
// changes. Run-time only: never stored.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

#include <vector>

// Pairs a channel with its new interval and a start time, and collects such entries in a list that
// holds them by value. Callers get copies out, so an edited change takes effect in the list only
// once it is passed back through SetChange.
class CIntervalChange : public CObject
{
public:
    CIntervalChange() = default;
    CIntervalChange(int channel, const CMilliseconds& interval, const CMilliseconds& start)
        : m_nChannel(channel), m_interval(interval), m_start(start) {}
    CIntervalChange(const CIntervalChange& other) = default;
    CIntervalChange& operator=(const CIntervalChange& other) = default;
    ~CIntervalChange() override = default;

    int GetChannel() const { return m_nChannel; }   // probe number minus 1
    void SetChannel(int channel) { m_nChannel = channel; }
    const CMilliseconds& GetInterval() const { return m_interval; }
    void SetInterval(const CMilliseconds& interval) { m_interval = interval; }
    const CMilliseconds& GetStartTime() const { return m_start; }
    void SetStartTime(const CMilliseconds& start) { m_start = start; }

private:
    int m_nChannel = 0;
    CMilliseconds m_interval;
    CMilliseconds m_start;
};

class CChannelChangeInformation : public CObject
{
public:
    int AddChange(const CIntervalChange& change);
    // On false the caller's change keeps its old contents.
    bool GetChange(int index, CIntervalChange& change) const;
    bool SetChange(int index, const CIntervalChange& change);
    bool RemoveChange(int index);
    int GetChangeCount() const { return static_cast<int>(m_changes.size()); }

private:
    // The count is a signed int, so a negative index fails the first test instead of wrapping to a
    // large one; an empty list accepts no index.
    bool InRange(int index) const { return index >= 0 && index < GetChangeCount(); }
    std::vector<CIntervalChange> m_changes;
};
