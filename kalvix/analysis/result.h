// One entry of an analysis results table: whether it holds a calculated
// value and which alarms and warnings it raised. The results classes keep
// arrays of subclasses by value and copy entries with CopyFrom.
#pragma once

#include "kalvix/foundation/maths/unset.h"
#include "platform/afx/object.h"

class CDegreesC;
class CMilliseconds;

class CResult : public CObject
{
public:
    CResult() = default;
    CResult(const CResult& other) : CObject() { CopyFrom(&other); }
    CResult& operator=(const CResult& other)
    {
        CopyFrom(&other);
        return *this;
    }
    ~CResult() override = default;

    // Copies the valid flag and both flag words; nothing for none.
    virtual void CopyFrom(const CResult* source);
    // The entry's value for one value kind; 1 when the class has the kind.
    virtual int GetValue(unsigned kind, double& value) const;

    int IsValid() const { return m_bValid; }
    void SetValid(int valid) { m_bValid = valid; }

    int AreAlarmFlagsSet(unsigned bits) const { return (m_nAlarmFlags & bits) == bits ? 1 : 0; }
    int HasAlarm() const { return m_nAlarmFlags != 0 ? 1 : 0; }
    unsigned GetAlarmFlags() const { return m_nAlarmFlags; }
    void AddAlarmFlags(unsigned bits) { m_nAlarmFlags |= bits; }
    void ClearAlarmFlags() { m_nAlarmFlags = 0; }

    int AreWarningFlagsSet(unsigned bits) const { return (m_nWarningFlags & bits) == bits ? 1 : 0; }
    unsigned GetWarningFlags() const { return m_nWarningFlags; }
    void AddWarningFlags(unsigned bits) { m_nWarningFlags |= bits; }
    void ClearWarningFlags() { m_nWarningFlags = 0; }

private:
    int m_bValid = 0;
    unsigned m_nAlarmFlags = 0;
    unsigned m_nWarningFlags = 0;
};

// IsUnsetValue (unset.h) on the temperature in degrees Celsius.
int IsUnsetTemperature(const CDegreesC& temperature);
// A time without value holds the largest millisecond count.
int IsTimeUnset(const CMilliseconds& time);
inline bool IsSetTime(const CMilliseconds& time) { return !IsTimeUnset(time); }
