#pragma once
// Parameters of the value analysis (type code 7, and 22 in the simplified
// configurations): the cure schedules the analysis rates each probe against,
// the chosen schedule and whether the alarm rules apply per schedule.

#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/curves/cure_schedule.h"

#include <vector>

class CVantrelValueAnalysisParameters : public CAnalysisParameters
{
    DECLARE_SERIAL(CVantrelValueAnalysisParameters)
public:
    static constexpr short kTypeCode = 7;
    static constexpr short kSimplifiedTypeCode = 22;
    // Alarm ids: cure value above / below the limit, peak above the schedule's
    // upper temperature limit, cure value above the limit as a warning only.
    enum AlarmId { alarmValueAbove = 1, alarmValueBelow = 2, alarmPeakAboveUpperLimit = 4, alarmValueAboveWarning = 8 };

    CVantrelValueAnalysisParameters();
    CVantrelValueAnalysisParameters(const CVantrelValueAnalysisParameters& other);
    CVantrelValueAnalysisParameters& operator=(const CVantrelValueAnalysisParameters& other);
    ~CVantrelValueAnalysisParameters() override = default;

    CAnalysisParameters* Clone() const override;
    void CopyTo(CAnalysisParameters* target) const override;
    void CopyFrom(const CAnalysisParameters* source) override;
    BOOL IsEqual(const CAnalysisParameters* other) const override;
    // Clears the list, then adds the four default rules (ids 1, 8, 2, 4).
    void ClearAlarmParameters() override;

    void Serialize(CArchive& ar) override;

    // Appends a copy.
    void AddCureSchedule(const CCureSchedule& schedule);
    int GetCureScheduleCount() const { return static_cast<int>(m_schedules.size()); }
    // Into the list (not owned by the caller); none outside the list.
    CCureSchedule* GetCureSchedule(int index);
    const CCureSchedule* GetCureSchedule(int index) const;
    // Ignored outside the list.
    void SetCureSchedule(int index, const CCureSchedule& schedule);
    void RemoveCureSchedule(int index);
    void RemoveAllCureSchedules() { m_schedules.clear(); }
    // Keeps the first count schedules; a selection at or past count becomes 0.
    void TruncateCureSchedules(int count);

    int GetSelectedCureSchedule() const { return m_nSelected; }
    void SetSelectedCureSchedule(int index) { m_nSelected = index; }
    int GetAlarmsPerSchedule() const { return m_bAlarmsPerSchedule; }
    void SetAlarmsPerSchedule(int value) { m_bAlarmsPerSchedule = value; }

    // Back to one set of rules for the selected schedule, without the peak
    // and warning rules: only ids 1 and 2 remain.
    void ReduceAlarms();

private:
    void CopyOwnFields(const CVantrelValueAnalysisParameters& source);

    std::vector<CCureSchedule> m_schedules;
    int m_nSelected = -1;
    int m_bAlarmsPerSchedule = 0;
};
