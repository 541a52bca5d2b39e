/*
 * Copies the state shared by analysis entries, answers "no value" by default, and tests
 * temperatures and times for being unset.
 */
#include "kalvix/analysis/result.h"

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

// The copy constructor runs this version even for a subclass, whose own fields it leaves alone.
void CResult::CopyFrom(const CResult* source)
{
    if (source == nullptr || source == this)
        return;
    m_bValid = source->m_bValid;
    m_nAlarmFlags = source->m_nAlarmFlags;
    m_nWarningFlags = source->m_nWarningFlags;
}

int CResult::GetValue(unsigned, double& value) const
{
    // Set despite the 0 answer, so value is never left indeterminate.
    value = 0.0;
    return 0;
}

int IsUnsetTemperature(const CDegreesC& temperature)
{
    return IsUnsetValue(temperature.GetCelsius());
}

int IsTimeUnset(const CMilliseconds& time)
{
    return IsTimeNotSet(time.GetMilliseconds()) ? 1 : 0;
}
