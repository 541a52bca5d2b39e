// One segment of a probe trace's time base: from the sample at the first
// index on, samples follow each other at the interval, the first of them at
// the start time.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

class CArchive;

class CSampleInterval : public CObject
{
    DECLARE_SERIAL(CSampleInterval)
public:
    CSampleInterval() = default;
    CSampleInterval(const CMilliseconds& interval, unsigned firstIndex, const CMilliseconds& startTime)
        : m_interval(interval), m_nFirstSampleIndex(firstIndex), m_startTime(startTime)
    {
    }
    CSampleInterval(const CSampleInterval& other);
    CSampleInterval& operator=(const CSampleInterval& other);
    ~CSampleInterval() override = default;

    bool operator==(const CSampleInterval& other) const;
    bool operator!=(const CSampleInterval& other) const { return !(*this == other); }

    const CMilliseconds& GetInterval() const { return m_interval; }
    CMilliseconds* GetIntervalPtr() { return &m_interval; }
    const CMilliseconds* GetIntervalPtr() const { return &m_interval; }
    const CMilliseconds& GetStartTime() const { return m_startTime; }
    CMilliseconds* GetStartTimePtr() { return &m_startTime; }
    const CMilliseconds* GetStartTimePtr() const { return &m_startTime; }
    unsigned GetFirstSampleIndex() const { return m_nFirstSampleIndex; }

    void SetInterval(const CMilliseconds& interval) { m_interval = interval; }
    void SetStartTime(const CMilliseconds& startTime) { m_startTime = startTime; }
    void SetFirstSampleIndex(unsigned index) { m_nFirstSampleIndex = index; }

    // Class record (schema 1), interval (8 bytes), first index (4 bytes),
    // start time (8 bytes).
    void Serialize(CArchive& ar) override;

private:
    CMilliseconds m_interval;
    unsigned m_nFirstSampleIndex = 0;
    CMilliseconds m_startTime;
};
