// CPeakDifferenceAlarmGrid: the alarms of the peak-difference analysis, a
// limit on the largest temperature difference between the chosen probes
// and two limits on its time. The probes are the analysis's, chosen once
// for all alarms, so the grid has no probe column.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CPeakDifferenceAlarmGrid : public CTypedAlarmGrid
{
    Q_OBJECT
public:
    CPeakDifferenceAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    void OnAlarmTypeChanged() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;
    CString FormatProbeRangeText(const CAlarmParameters* alarm, int row) override;
    CString GetZoneText(const CAlarmParameters* alarm) override;

    void SetZoneColumnEnabled(BOOL enable);
    void UpdateZoneChoices(const CString& list, int count, BOOL keepChoices, BOOL force);
    int CalcFullWidth() const;

    CString GetTypeText(int type) const override;
    static bool IsTimeType(int type) { return type == 2 || type == 4; }


protected:
    void InsertAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& zoneList);
    void MakeValueCell(int row, int col, const CAlarmParameters* alarm);
    void MakeZoneCell(int row, int col, const CString& list, int choice, BOOL enabled);
    void ApplyRowState(int row) override;
};
