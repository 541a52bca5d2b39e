// The run check: watches one run for what no single analysis reports by
// itself. When live recording ends it looks at the logger's battery and
// internal-temperature warnings and at invalid values; while a run is
// recorded live it watches the logger's internal temperature, the alarm
// rules of the maximum/minimum and time-at analyses that the live results
// break, and probes crossing a rising-temperature level. Alarms go to the
// run and, as separate copies, to the pending list the document takes.
//
// The furnace, oven, food and kiln checks derive from it.
#pragma once

#include "kalvix/analysis/checks/real_time_checks.h"
#include "platform/afx/object.h"

#include <functional>
#include <string>
#include <vector>

class CAlarm;
class CAlarmParameters;
class CAnalysisParameters;
class CAnalysisResults;
class CFurnaceSurveyAnalysisParameters;
class CMilliseconds;
class CTelemetryStatus;
class CVekfile;

class CRunCheck : public CObject
{
    DECLARE_DYNAMIC(CRunCheck)
public:
    // Check types; the same numbers are the run-check alarm codes.
    enum CheckType {
        typeAll = -1,
        typeMaximum = 6,
        typeTimeAt = 7,
        typeValue = 8,
        typeChill = 9,
        typeF0Time = 10,
        typeF0Value = 11,
        typeHumidityMaximum = 12,
        typeHumidityTimeAt = 13,
        typeValueWarning = 14,
        typeValueLow = 15,
        typeValuePeak = 16,
        typeLethality = 17,
        typeRise = 18,
        typeFall = 19,
    };
    // Codes of the alarms raised when live recording ends and by the
    // internal-temperature check.
    enum AlarmCode { codeBattery = 1, codeInternalTemperature = 2, codeInvalidValues = 3, codeTelemetryTemperature = 4 };

    CRunCheck();
    CRunCheck(const CRunCheck& other);
    CRunCheck& operator=(const CRunCheck& other);
    ~CRunCheck() override;

    // Virtual operations in slot order.
    virtual int CheckFinishedRun(CVekfile* run);
    virtual int CheckTelemetryStatus(CVekfile* run, const CTelemetryStatus* packet);
    virtual int CheckTelemetryData(CVekfile* run, const CMilliseconds& time, int* surveyChanged);
    virtual int CheckAnalysisAlarms(CVekfile* run);
    virtual void BuildChecks(CVekfile* run, int type);
    virtual void ResetChecks(int type);
    virtual int HasChecks(const CVekfile* run) const;
    // Whether every check passed: a plain check has nothing left unmet.
    virtual int IsEveryCheckPassed() const { return 1; }
    // Furnace-survey parameters and a value handed to the check (a plain
    // check has no use for them).
    virtual void ApplyFurnaceSurveyParameters(CFurnaceSurveyAnalysisParameters* /*parameters*/, int /*value*/) {}

    void SetCheckInternalTemp(int on) { m_bCheckInternalTemp = on; }
    void SetCheckBatteryCharge(int on) { m_bCheckBatteryCharge = on; }
    void SetCheckInvalidResults(int on) { m_bCheckInvalidResults = on; }
    int GetCheckInternalTemp() const { return m_bCheckInternalTemp; }
    int GetCheckBatteryCharge() const { return m_bCheckBatteryCharge; }
    int GetCheckInvalidResults() const { return m_bCheckInvalidResults; }
    // Copies the list element by element; nothing for none.
    void SetInternalTemperatureChecks(const std::vector<CInternalLoggerTemperatureCheck>* checks);
    int GetInternalTemperatureCheckCount() const { return static_cast<int>(m_internalTempChecks.size()); }
    const CInternalLoggerTemperatureCheck* GetInternalTemperatureCheck(int index) const;
    int IsCheckingEnabled() const { return m_bCheckingEnabled; }
    void SetCheckingEnabled(int on) { m_bCheckingEnabled = on; }

    // Alarms raised and not yet taken by the document (the check owns them).
    int GetPendingAlarmCount() const { return static_cast<int>(m_pendingAlarms.size()); }
    const CAlarm* GetPendingAlarm(int index) const;
    // Hands the pending alarms to the caller, who deletes them.
    std::vector<CAlarm*> TakePendingAlarms();
    void ClearPendingAlarms();
    // A new pending alarm of a run check (the caller gives the run a copy).
    CAlarm* RaiseAlarm(int textCode, int analysisType, int probe, int itemIndex, int notificationLevel,
                       int valueFormat, double limit, int above, const CVekfile* run);

    // After an analysis settings page of a live run was confirmed.
    void UpdateAlarmChecks(const CVekfile* run, const CAnalysisParameters* oldParameters,
                           const CAnalysisParameters* newParameters, int alarmId, int checkType);
    void RunRenamed(const std::string& oldName, const std::string& newName);
    // The run is closed: what the checks kept under its logger name and
    // those of the loggers of its live group (probes already alarmed,
    // crossing states, samples examined, internal-temperature alarms) is
    // dropped, so that a run taking the check over is watched afresh.
    void RunClosed(const CVekfile* run);

    int GetAnalysisCheckCount() const { return static_cast<int>(m_analysisChecks.size()); }
    CRealTimeAnalysisCalculationCheck* GetAnalysisCheck(int index);
    int GetTelemetryCheckCount() const { return static_cast<int>(m_telemetryChecks.size()); }
    CRealTimeTelemetryDataCheck* GetTelemetryCheck(int index);
    void AddAnalysisCheck(int type);
    void AddTelemetryCheck(int type);

protected:
    // The names a real-time operation works with.
    struct RunNames
    {
        std::string name;      // the run's logger name
        std::string baseName;  // its base run's (its own when no overlay)
        int current = 1;       // 0 for an overlay
    };
    // Common start of the real-time operations: false for an overlay whose
    // live group is not consistent.
    static bool BeginRealTime(const CVekfile* run, RunNames& names);
    // Makes sure the check keeps state for the run (one level).
    static void PrepareState(CRealTimeAnalysisCalculationCheck& check, const CVekfile* run, const RunNames& names);
    static void PrepareState(CRealTimeTelemetryDataCheck& check, const CVekfile* run, const RunNames& names);
    // The alarm rule the check watches: the ordinal-th rule with the id
    // (counted among all rules with the id), when both its active and its
    // second switch are set; none otherwise.
    static const CAlarmParameters* FindWatchedAlarm(const CAnalysisParameters* parameters, int alarmId,
                                                    int ordinal);
    // The check's ordinal among the checks of its type in its list.
    int AnalysisCheckOrdinal(int index) const;
    int TelemetryCheckOrdinal(int index) const;
    // Whether probe index j of the run takes part for the rule.
    static bool ProbeTakesPart(const CVekfile* run, int probeIndex, const CAlarmParameters* alarm,
                               int& probeNumber);
    // The alarm id a check type watches.
    static int AlarmIdOfType(int type);
    // Appends one analysis calculation check per rule with the id.
    void AppendAnalysisChecks(const CAnalysisParameters* parameters, int alarmId, int type);
    // Removes every check of the type from both lists.
    void RemoveChecksOfType(int type);
    // Whether the parameters hold a rule with the id with both switches set.
    static bool HasWatchedAlarm(const CAnalysisParameters* parameters, int alarmId);
    // Keeps the alarm pending and gives the run a copy in its alarm list
    // (alert list with toAlerts).
    void Deliver(CAlarm* alarm, CVekfile* run, bool toAlerts);

    // One probe's decision for one visited check.
    using ProbeDecision = std::function<void(CRealTimeAnalysisCalculationCheck& check, const CAlarmParameters* alarm,
                                             int probeIndex, int probeNumber, int* raised)>;
    // The watched parameters of a check type (none skips the check).
    using ParametersOfType = std::function<const CAnalysisParameters*(int type)>;
    // Visits the enabled analysis calculation checks of the types in order
    // while no alarm has been raised, preparing their state and calling the
    // decision for every taking-part probe; the common steps of the live
    // operations. Returns 1 when an alarm was raised.
    int VisitAnalysisChecks(CVekfile* run, const std::vector<int>& types, const ParametersOfType& parametersOf,
                            const ProbeDecision& decide);
    // Makes the check's state of the run keep one column per item (schedule,
    // set, range) when it holds another count.
    static void EnsureColumns(CRealTimeAnalysisCalculationCheck& check, const CVekfile* run, int columns);
    // Appends one check per rule of the parameters whose id maps to a type
    // (0: none), limited to the requested type unless it is -1.
    void AppendChecksByRule(const CAnalysisParameters* parameters, const std::function<int(int id)>& typeOfId,
                            int requested);
    // The checks of the humidity analysis's maximum and time-at rules (the
    // oven, food and kiln checks share them; defined with those checks).
    void AppendHumidityChecks(const CVekfile* run, int requested);

    // Per-probe decisions; raised is set when an alarm was raised.
    void CheckMaximumOrTimeAt(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                              CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                              CAnalysisParameters* parameters);
    void CheckHumidity(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                       CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                       CAnalysisParameters* parameters);
    void CheckCrossing(int type, int* raised, const CAlarmParameters* alarm, CAnalysisResults* results,
                       CVekfile* run, CRealTimeCheck* check, int probeNumber, int probeIndex,
                       CAnalysisParameters* parameters);

    std::vector<CAlarm*> m_pendingAlarms;

private:
    // The maximum and time-at decisions on any row of the results.
    void DecideMaximumOrTimeAt(int type, int textCode, int analysisType, int* raised, const CAlarmParameters* alarm,
                               CAnalysisResults* results, CVekfile* run, CRealTimeCheck* check, int probeNumber,
                               int probeIndex, int row, CAnalysisParameters* parameters);
    void CopyFrom(const CRunCheck& other);

    int m_bCheckInternalTemp = 0;
    int m_bCheckBatteryCharge = 0;
    int m_bCheckInvalidResults = 0;
    std::vector<CInternalLoggerTemperatureCheck> m_internalTempChecks;
    std::vector<CRealTimeAnalysisCalculationCheck> m_analysisChecks;
    std::vector<CRealTimeTelemetryDataCheck> m_telemetryChecks;
    int m_bCheckingEnabled = 1;
};
