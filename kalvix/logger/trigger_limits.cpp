/*
 * Keeps the limits in fixed arrays and guards each access by its index. A getter given an index
 * beyond the array hands out a spare member, so callers always receive a usable pointer, while a
 * setter ignores such an index. The profile applies the same scheme one level up, to whole
 * definitions.
 */
#include "kalvix/logger/trigger_limits.h"

void CLimitDefinition::CopyFrom(const CLimitDefinition& other)
{
    if (this == &other)
        return;
    for (unsigned k = 0; k < kEntryCount; ++k)
        m_entries[k] = other.m_entries[k];
}

CIntervalLimit* CLimitDefinition::GetIntervalLimit(unsigned k)
{
    if (k < kEntryCount)
        return &m_entries[k].interval;
    // Resetting the spare drops whatever a caller wrote through an earlier pointer. That pointer
    // refers to the same object, so it sees the reset too.
    m_spareInterval = CIntervalLimit();
    return &m_spareInterval;
}

CTemperatureTriggerLimit* CLimitDefinition::GetTemperatureLimit(unsigned k)
{
    if (k < kEntryCount)
        return &m_entries[k].temperature;
    m_spareTemperature = CTemperatureTriggerLimit();
    return &m_spareTemperature;
}

void CLimitDefinition::SetIntervalLimit(unsigned k, const CIntervalLimit& limit)
{
    if (k < kEntryCount)
        m_entries[k].interval = limit;
}

void CLimitDefinition::SetAvailable(unsigned k, int available)
{
    if (k < kEntryCount)
        m_entries[k].available = available;
}

void CLimitDefinition::SetTemperatureLimit(unsigned k, const CTemperatureTriggerLimit& limit)
{
    if (k < kEntryCount)
        m_entries[k].temperature = limit;
}

void CLimitDefinition::ClearEntry(unsigned k)
{
    if (k < kEntryCount)
        m_entries[k] = Entry();
}

void CLimitProfile::CopyFrom(const CLimitProfile& other)
{
    if (this == &other)
        return;
    // Copying goes through the definition's own CopyFrom, which leaves the spare entries inside
    // each definition untouched.
    for (unsigned k = 0; k < kDefinitionCount; ++k)
        m_definitions[k].CopyFrom(other.m_definitions[k]);
    m_spare.CopyFrom(other.m_spare);
}

CLimitDefinition* CLimitProfile::GetLimitDefinition(unsigned k)
{
    if (k < kDefinitionCount)
        return &m_definitions[k];
    m_spare.ClearEntry(0);
    m_spare.ClearEntry(1);
    return &m_spare;
}

void CLimitProfile::SetLimitDefinition(unsigned k, const CLimitDefinition& definition)
{
    if (k < kDefinitionCount)
        m_definitions[k].CopyFrom(definition);
}
