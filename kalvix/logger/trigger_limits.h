// What a logger allows a reset to program: the trigger features it offers
// and the bounds of sample interval and trigger level, per channel set and
// per limit definition. The protocols fill them; the reset screens bound what
// the user may enter by them. None of them is stored.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

// The trigger features a logger offers, one bit each.
class CTriggerCapabilities : public CObject
{
public:
    enum Flag : unsigned {
        flagNoTrigger = 1u << 0,
        flagRising = 1u << 1,
        flagFalling = 1u << 2,
        flagTime = 1u << 3,
        flagButton = 1u << 4,
        flagExternal = 1u << 5,
        // A further capability of the Korb loggers (types 23 and 26).
        flagExtra = 1u << 6,
    };

    CTriggerCapabilities() = default;
    CTriggerCapabilities(const CTriggerCapabilities& other) = default;
    CTriggerCapabilities& operator=(const CTriggerCapabilities& other) = default;
    ~CTriggerCapabilities() override = default;
    void CopyFrom(const CTriggerCapabilities& other) { m_nFlags = other.m_nFlags; }

    unsigned GetFlags() const { return m_nFlags; }
    void SetFlags(unsigned flags) { m_nFlags = flags; }

    int CanRecordWithoutTrigger() const { return HasFlag(flagNoTrigger); }
    int CanTriggerOnRise() const { return HasFlag(flagRising); }
    int CanTriggerOnFall() const { return HasFlag(flagFalling); }
    int CanTriggerOnTime() const { return HasFlag(flagTime); }
    int CanStartByButton() const { return HasFlag(flagButton); }
    int CanTriggerOnExternalEvent() const { return HasFlag(flagExternal); }

private:
    int HasFlag(unsigned flag) const { return (m_nFlags & flag) != 0 ? 1 : 0; }

    unsigned m_nFlags = 0;
};

// The longest and the shortest sample interval allowed.
class CIntervalLimit : public CObject
{
public:
    CIntervalLimit() = default;
    CIntervalLimit(const CIntervalLimit& other) = default;
    CIntervalLimit& operator=(const CIntervalLimit& other) = default;
    ~CIntervalLimit() override = default;
    void CopyFrom(const CIntervalLimit& other) { *this = other; }

    CMilliseconds* GetLongest() { return &m_longest; }
    const CMilliseconds* GetLongest() const { return &m_longest; }
    CMilliseconds* GetShortest() { return &m_shortest; }
    const CMilliseconds* GetShortest() const { return &m_shortest; }
    void SetLongest(const CMilliseconds& longest) { m_longest = longest; }
    void SetShortest(const CMilliseconds& shortest) { m_shortest = shortest; }
    void SetRange(const CMilliseconds& longest, const CMilliseconds& shortest)
    {
        m_longest = longest;
        m_shortest = shortest;
    }

private:
    CMilliseconds m_longest;
    CMilliseconds m_shortest;
};

// The highest and the lowest trigger level allowed.
class CTemperatureTriggerLimit : public CObject
{
public:
    CTemperatureTriggerLimit() = default;
    CTemperatureTriggerLimit(const CTemperatureTriggerLimit& other) = default;
    CTemperatureTriggerLimit& operator=(const CTemperatureTriggerLimit& other) = default;
    ~CTemperatureTriggerLimit() override = default;
    void CopyFrom(const CTemperatureTriggerLimit& other) { *this = other; }

    CDegreesC* GetHighest() { return &m_highest; }
    const CDegreesC* GetHighest() const { return &m_highest; }
    CDegreesC* GetLowest() { return &m_lowest; }
    const CDegreesC* GetLowest() const { return &m_lowest; }
    void SetHighest(const CDegreesC& highest) { m_highest = highest; }
    void SetLowest(const CDegreesC& lowest) { m_lowest = lowest; }
    void SetRange(const CDegreesC& highest, const CDegreesC& lowest)
    {
        m_highest = highest;
        m_lowest = lowest;
    }

private:
    CDegreesC m_highest;
    CDegreesC m_lowest;
};

// Four entries (0 to 3) of availability, interval limit and trigger-level
// limit. An index above 3 reads a spare entry, cleared first, and writes
// nowhere.
class CLimitDefinition : public CObject
{
public:
    static constexpr unsigned kEntryCount = 4;

    CLimitDefinition() = default;
    CLimitDefinition(const CLimitDefinition& other) : CObject() { CopyFrom(other); }
    CLimitDefinition& operator=(const CLimitDefinition& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CLimitDefinition() override = default;
    // Copies the four entries; the spare ones stay as they are.
    void CopyFrom(const CLimitDefinition& other);

    CIntervalLimit* GetIntervalLimit(unsigned k);
    CTemperatureTriggerLimit* GetTemperatureLimit(unsigned k);
    int GetAvailable(unsigned k) const { return k < kEntryCount ? m_entries[k].available : 0; }
    void SetIntervalLimit(unsigned k, const CIntervalLimit& limit);
    void SetAvailable(unsigned k, int available);
    void SetTemperatureLimit(unsigned k, const CTemperatureTriggerLimit& limit);

    // Clears entry k (flag 0, both limits 0); ignored above 3.
    void ClearEntry(unsigned k);

private:
    struct Entry {
        int available = 0;
        CIntervalLimit interval;
        CTemperatureTriggerLimit temperature;
    };
    Entry m_entries[kEntryCount];
    CIntervalLimit m_spareInterval;
    CTemperatureTriggerLimit m_spareTemperature;
};

// Four limit definitions (0 to 3); definition k holds entries 0 to k. An
// index above 3 reads a spare definition and writes nowhere.
class CLimitProfile : public CObject
{
public:
    static constexpr unsigned kDefinitionCount = 4;

    CLimitProfile() = default;
    CLimitProfile(const CLimitProfile& other) : CObject() { CopyFrom(other); }
    CLimitProfile& operator=(const CLimitProfile& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CLimitProfile() override = default;
    // Copies the four definitions and the spare one.
    void CopyFrom(const CLimitProfile& other);

    // The spare definition comes back with its entries 0 and 1 cleared.
    CLimitDefinition* GetLimitDefinition(unsigned k);
    void SetLimitDefinition(unsigned k, const CLimitDefinition& definition);

private:
    CLimitDefinition m_definitions[kDefinitionCount];
    CLimitDefinition m_spare;
};
