// The base of every analysis-parameter record: the key that ties it to an
// analysis (type code and instance), name and description, the alarm rules
// the calculation checks its results against and the zone selection of the
// calculation. Every analysis kind derives its own parameter class from it.
//
// Stored form: the base record is written first (its class record, then its
// fields); a kind's Serialize calls CAnalysisParameters::Serialize and then
// writes its own class record and fields. Beside the record, in the object's
// own storage: the stream "ZoneCalculation", the stream "AlarmParamsExtra"
// and, when a rule has conditional parameters, the sub-storage
// "ConditionalParams" with "ConditionalParam%d"; with a password, the stream
// "Password" (its salted hash; files without it have no password).
#pragma once

#include "kalvix/model/process/zone_calculation.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/object.h"

#include <vector>

class CArchive;
class CAlarmParameters;
class CMilliseconds;

// The per-rule values that the rule records themselves do not store, one
// entry per rule of the owning parameters in list order: zone, conditional
// flag (the second value) and the condition kind of the rule's conditional
// parameters (0 none, 1 time-at conditions).
class CAlarmParametersExtra : public CObject
{
    DECLARE_SERIAL(CAlarmParametersExtra)
public:
    CAlarmParametersExtra() = default;
    ~CAlarmParametersExtra() override = default;

    void AppendZone(int zone) { m_zones.push_back(zone); }
    void AppendConditional(int value) { m_conditionals.push_back(value); }
    void AppendConditionCount(int value) { m_conditionCounts.push_back(value); }
    void AppendSecondValue(int value) { AppendConditional(value); }
    void AppendConditionalKind(int kind) { AppendConditionCount(kind); }

    // Outside a list: zone -1, the others 0.
    int GetZone(int index) const;
    int GetConditional(int index) const;
    int GetConditionCount(int index) const;
    int GetSecondValue(int index) const { return GetConditional(index); }
    int GetConditionalKind(int index) const { return GetConditionCount(index); }

    int GetZoneCount() const { return static_cast<int>(m_zones.size()); }
    int GetConditionalCount() const { return static_cast<int>(m_conditionals.size()); }
    int GetConditionCountSize() const { return static_cast<int>(m_conditionCounts.size()); }

    void Serialize(CArchive& ar) override;

private:
    std::vector<int> m_zones;
    std::vector<int> m_conditionals;
    std::vector<int> m_conditionCounts;
};

class CAnalysisParameters : public CObject
{
    DECLARE_SERIAL(CAnalysisParameters)
public:
    static constexpr short kTypeNone = 99;

    CAnalysisParameters();
    // Deep: every rule is recreated as its kind.
    CAnalysisParameters(const CAnalysisParameters& other);
    CAnalysisParameters& operator=(const CAnalysisParameters&) = delete;
    ~CAnalysisParameters() override;

    // Virtual operations in slot order.
    // A new object of the kind filled by CopyTo; none in the base.
    virtual CAnalysisParameters* Clone() const;
    // Nothing when given none or this object.
    virtual void CopyTo(CAnalysisParameters* target) const;
    virtual void CopyFrom(const CAnalysisParameters* source);
    virtual BOOL IsEqual(const CAnalysisParameters* other) const;
    virtual BOOL IsDifferent(const CAnalysisParameters* other) const;
    // Deletes every rule; kinds add their default rules after that.
    virtual void ClearAlarmParameters();
    // Appends the kind's default rule for the id; nothing in the base.
    virtual void AddDefaultAlarmParameters(int alarmId);
    // Clears the list and adds the kind's default rules; the base clears
    // through ClearAlarmParameters.
    virtual void ResetAlarmParameters(int mode);

    // The base record; kinds call it before their own.
    void Serialize(CArchive& ar) override;

    // Key.
    short GetType() const { return m_nType; }
    void SetType(short type) { m_nType = type; }
    int GetInstance() const { return m_nInstance; }
    void SetInstance(int instance) { m_nInstance = instance; }

    CString GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }
    BOOL HasName() const { return !m_strName.IsEmpty(); }
    CString GetDescription() const { return m_strDescription; }
    void SetDescription(const CString& description) { m_strDescription = description; }
    int GetNameFlag() const { return m_nNameFlag; }
    void SetNameFlag(int flag) { m_nNameFlag = flag; }

    const CZoneCalculation& GetZoneCalculation() const { return m_zoneCalculation; }
    CZoneCalculation& GetZoneCalculation() { return m_zoneCalculation; }
    // Takes the calculation type and the first pair of the given one.
    void SetZoneCalculation(const CZoneCalculation* zoneCalculation);
    void SetZoneCalculation(const CZoneCalculation& zoneCalculation) { SetZoneCalculation(&zoneCalculation); }

    // Password of a parameter file: kept as its salted one-way hash; an
    // empty text means none.
    void SetPassword(const CString& typed);
    const CString& GetPassword() const { return m_strPassword; }
    bool IsPasswordProtected() const { return !m_strPassword.IsEmpty(); }
    bool CheckPassword(const CString& typed) const;
    // Puts back a stored form taken with GetPassword.
    void RestoreStoredPassword(const CString& stored) { m_strPassword = stored; }

    int GetSecondValueAlarms() const { return m_bSecondValueAlarms; }
    void SetSecondValueAlarms(int value) { m_bSecondValueAlarms = value; }

    // Whether the password was given while the program runs (never stored).
    BOOL HasPassword() const { return IsPasswordProtected() ? TRUE : FALSE; }
    int IsUnlocked() const { return m_bUnlocked; }
    void SetUnlocked(int unlocked) { m_bUnlocked = unlocked; }

    // The file the parameters were last read from or written to. It is not
    // part of the stored record, and two sets that differ only by it are
    // equal.
    const CString& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const CString& path) { m_strFilePath = path; }

    // Masks of records from before the rule list (read, never written).
    unsigned GetLegacyLimitMask() const { return m_nLegacyLimitMask; }
    void SetLegacyLimitMask(unsigned mask) { m_nLegacyLimitMask = mask; }
    unsigned GetLegacySecondMask() const { return m_nLegacySecondMask; }
    void SetLegacySecondMask(unsigned mask) { m_nLegacySecondMask = mask; }

    // Rule list. A negative index raises the invalid-argument exception; an
    // index at or past the end yields none or 0.
    int AddAlarmParameters(CAlarmParameters* parameters);   // takes ownership; the new index
    CAlarmParameters* GetAlarmParameters(int index) const;
    int GetAlarmParametersCount() const { return static_cast<int>(m_alarms.size()); }
    BOOL HasAlarms() const { return !m_alarms.empty(); }
    CAlarmParameters* FindAlarmParameters(int alarmId) const;
    int FindAlarmParametersIndex(int alarmId) const;
    // The first rule of the id whose level index is -1 or levelIndex.
    CAlarmParameters* FindAlarmParametersForLevel(int alarmId, int levelIndex) const;
    BOOL DeleteAlarmParametersAt(int index);
    void DeleteAlarmParametersById(int alarmId);
    void DeleteAlarmParameters();
    BOOL HasActiveAlarmParameters() const;
    BOOL HasEnabledAlarm() const { return HasActiveAlarmParameters(); }
    BOOL HasActiveSecondValueAlarms() const;
    // The enabled switches of the rules of alarm types 2 and 1 (the last of
    // each in the list); an output stays as it was when there is no such rule.
    void GetAlarmEnables(int& type2Enabled, int& type1Enabled) const;
    void ClearActive(int alarmId);
    void ClearAllActive();
    void RemoveAlarmProbeAt(int index);
    // Recreates every rule of this object in target (its list deleted first
    // when clearFirst).
    void CopyAlarmParametersTo(CAnalysisParameters* target, BOOL clearFirst = TRUE) const;
    // Gives a limit of an older record to the first rule of the id.
    void SetDoubleAlarmLimit(int alarmId, double value);
    void SetTimeAlarmLimit(int alarmId, const CMilliseconds& time, int levelIndex);

protected:
    // The base fields of source (with its rules).
    void CopyBaseFrom(const CAnalysisParameters& source);
    BOOL IsBaseEqual(const CAnalysisParameters& other) const;

    int m_nInstance = 0;
    short m_nType = kTypeNone;
    std::vector<CAlarmParameters*> m_alarms;   // owned
    unsigned m_nLegacyLimitMask = 0;
    unsigned m_nLegacySecondMask = 0;
    CString m_strName;
    CString m_strDescription;
    int m_nNameFlag = 0;
    CZoneCalculation m_zoneCalculation;
    int m_bSecondValueAlarms = 0;
    CString m_strPassword;
    int m_bUnlocked = 0;
    CString m_strFilePath;

private:
    void StoreSideRecords(CArchive& ar);
    void LoadSideRecords(CArchive& ar);
};
