// Alarm rules of an analysis: the probe selection of a rule (CAlarmProbes),
// the common part of every rule (CAlarmParameters) and the two kinds of limit,
// a number (CAlarmParametersDouble) and a time (CAlarmParametersTime).
//
// Field names: the alarm type is also called the alarm id (one bit of the
// analysis kind's own code list); enabled is the active switch; the item
// index is the level index; real-time is the second switch; the conditional
// flag is the second value. Both spellings are offered below.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/object.h"

#include <cstdint>
#include <vector>

class CArchive;
class CTimeAtConditionalParameters;

// The probes one alarm rule applies to: global probe indices (position over
// the run and its overlays); -1 as the first element means every probe.
class CAlarmProbes : public CObject
{
    DECLARE_SERIAL(CAlarmProbes)
public:
    CAlarmProbes();   // {-1}: all probes
    CAlarmProbes(const CAlarmProbes& other);
    CAlarmProbes& operator=(const CAlarmProbes& other);
    ~CAlarmProbes() override;

    void CopyFrom(const CAlarmProbes& other) { *this = other; }

    BOOL IsEqual(const CAlarmProbes& other) const;
    BOOL IsDifferent(const CAlarmProbes& other) const { return !IsEqual(other); }

    BOOL IsAllProbes() const;
    // Drops the all-probes marker first; returns the index stored at.
    int AddProbe(int probe);
    int GetCount() const { return static_cast<int>(m_probes.size()); }
    // -1 past the end; a negative index raises the invalid-argument exception.
    int GetProbe(int index) const;
    int FindProbe(int probe) const;   // -1 when absent
    BOOL IncludesProbe(int probe) const;
    BOOL SetProbe(int index, int probe);   // 0 past the end
    BOOL RemoveAt(int index);              // 0 past the end
    void RemoveAll() { m_probes.clear(); }
    // Makes the selection {-1}; 1 when it held something before.
    BOOL SelectAll();
    // Makes the selection {0, 1, ..., count - 1}.
    void SelectFirst(int count);

    const std::vector<int>& GetProbes() const { return m_probes; }

    void Serialize(CArchive& ar) override;

private:
    std::vector<int> m_probes;
};

// The common part of an alarm rule. Value kind, zone, conditional flag and
// conditional parameters are not part of this record's stored form: the
// owning analysis parameters store them beside the list.
class CAlarmParameters : public CObject
{
    DECLARE_SERIAL(CAlarmParameters)
public:
    enum ValueKind { kindDouble = 0, kindTime = 1 };

    CAlarmParameters();   // empty probe list
    CAlarmParameters(const CAlarmParameters& other);
    CAlarmParameters& operator=(const CAlarmParameters&) = delete;
    ~CAlarmParameters() override;

    // A new record of this object's class filled by CopyTo (caller owns it).
    virtual CAlarmParameters* Clone() const;
    // Nothing for null or this object.
    virtual void CopyTo(CAlarmParameters* target) const;
    virtual void CopyFrom(const CAlarmParameters* source);
    // The limit and the enabled switch, only from a rule of the same kind and
    // class; nothing in the base.
    virtual void CopyLimitFrom(const CAlarmParameters* source);
    virtual BOOL IsEqual(const CAlarmParameters* other) const;
    virtual BOOL IsDifferent(const CAlarmParameters* other) const;

    void CopyValueFrom(const CAlarmParameters* source) { CopyLimitFrom(source); }

    void Serialize(CArchive& ar) override;

    // Value kind: 0 number, 1 time (the class decides).
    int GetValueKind() const { return m_nValueKind; }
    int GetKind() const { return m_nValueKind; }
    BOOL IsTimeKind() const { return m_nValueKind == kindTime; }
    BOOL IsDoubleKind() const { return m_nValueKind == kindDouble; }

    int GetAlarmType() const { return m_nAlarmType; }
    void SetAlarmType(int type) { m_nAlarmType = type; }
    int GetAlarmId() const { return m_nAlarmType; }
    void SetAlarmId(int id) { m_nAlarmType = id; }

    BOOL IsEnabled() const { return m_bEnabled != 0; }
    int GetEnabled() const { return m_bEnabled; }
    void SetEnabled(int enabled) { m_bEnabled = enabled; }
    BOOL IsActive() const { return m_bEnabled != 0; }
    int GetActive() const { return m_bEnabled; }
    void SetActive(int active) { m_bEnabled = active; }

    int GetItemIndex() const { return m_nItemIndex; }
    void SetItemIndex(int index) { m_nItemIndex = index; }
    int GetLevelIndex() const { return m_nItemIndex; }
    void SetLevelIndex(int index) { m_nItemIndex = index; }

    int GetRealTime() const { return m_bRealTime; }
    void SetRealTime(int realTime) { m_bRealTime = realTime; }
    int GetSecondSwitch() const { return m_bRealTime; }
    void SetSecondSwitch(int value) { m_bRealTime = value; }

    int GetZone() const { return m_nZone; }
    void SetZone(int zone) { m_nZone = zone; }

    int GetConditional() const { return m_bConditional; }
    void SetConditional(int conditional) { m_bConditional = conditional; }
    int GetSecondValue() const { return m_bConditional; }
    void SetSecondValue(int value) { m_bConditional = value; }

    // Null when the rule has none.
    CAlarmProbes* GetProbes() { return m_pProbes; }
    const CAlarmProbes* GetProbes() const { return m_pProbes; }

    CTimeAtConditionalParameters* GetConditionalParameters() { return m_pConditional; }
    const CTimeAtConditionalParameters* GetConditionalParameters() const { return m_pConditional; }
    // Frees the present ones and takes ownership of the given ones (null allowed).
    void SetConditionalParameters(CTimeAtConditionalParameters* parameters);

    // False without a probe list; true when it holds -1 or the probe.
    BOOL IsProbeIncluded(int probe) const;
    BOOL AppliesToProbe(int probe) const { return IsProbeIncluded(probe); }

    // Probe selections as 64-bit masks (bit n = probe n), as the oven
    // pass/fail parameters exchange them.
    void SetProbesFromMask(std::uint64_t mask, int count);
    void GetProbeMask(std::uint64_t& mask, int count) const;

    // The limit of either kind: 0 on a rule of the other kind.
    CMilliseconds GetTimeValue() const;
    void SetTimeValue(const CMilliseconds& value);
    double GetDoubleValue() const;
    void SetDoubleValue(double value);

protected:
    int m_nValueKind = kindDouble;
    int m_nAlarmType = 0;
    int m_bEnabled = 0;
    CAlarmProbes* m_pProbes = nullptr;   // owned
    int m_nItemIndex = -1;
    int m_bRealTime = 0;
    int m_nZone = -1;
    int m_bConditional = 0;
    CTimeAtConditionalParameters* m_pConditional = nullptr;   // owned

    // The base fields of source (no limit).
    void CopyBaseFrom(const CAlarmParameters& source);
    BOOL IsBaseEqual(const CAlarmParameters& other) const;
};

class CAlarmParametersDouble : public CAlarmParameters
{
    DECLARE_SERIAL(CAlarmParametersDouble)
public:
    CAlarmParametersDouble();
    // A rule as the analysis kinds make their defaults.
    explicit CAlarmParametersDouble(int alarmType, double limit = 0.0, int enabled = 0, int itemIndex = -1,
                                    int realTime = 0);
    CAlarmParametersDouble(const CAlarmParametersDouble& other);
    ~CAlarmParametersDouble() override = default;

    CAlarmParameters* Clone() const override;
    void CopyTo(CAlarmParameters* target) const override;
    void CopyFrom(const CAlarmParameters* source) override;
    void CopyLimitFrom(const CAlarmParameters* source) override;
    BOOL IsEqual(const CAlarmParameters* other) const override;
    BOOL IsDifferent(const CAlarmParameters* other) const override;

    void Serialize(CArchive& ar) override;

    double GetValue() const { return m_dValue; }
    void SetValue(double value) { m_dValue = value; }
    double GetLimit() const { return m_dValue; }
    void SetLimit(double value) { m_dValue = value; }

private:
    double m_dValue = 0.0;
};

class CAlarmParametersTime : public CAlarmParameters
{
    DECLARE_SERIAL(CAlarmParametersTime)
public:
    CAlarmParametersTime();
    explicit CAlarmParametersTime(int alarmType, const CMilliseconds& limit = CMilliseconds(), int enabled = 0,
                                  int itemIndex = -1, int realTime = 0);
    CAlarmParametersTime(const CAlarmParametersTime& other);
    ~CAlarmParametersTime() override = default;

    CAlarmParameters* Clone() const override;
    void CopyTo(CAlarmParameters* target) const override;
    void CopyFrom(const CAlarmParameters* source) override;
    void CopyLimitFrom(const CAlarmParameters* source) override;
    BOOL IsEqual(const CAlarmParameters* other) const override;
    BOOL IsDifferent(const CAlarmParameters* other) const override;

    void Serialize(CArchive& ar) override;

    const CMilliseconds& GetValue() const { return m_value; }
    void SetValue(const CMilliseconds& value) { m_value = value; }
    const CMilliseconds& GetLimit() const { return m_value; }
    void SetLimit(const CMilliseconds& value) { m_value = value; }

private:
    CMilliseconds m_value;
};
