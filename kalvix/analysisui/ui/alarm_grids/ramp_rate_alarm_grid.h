// CRampRateAlarmGrid: the ramp-up analysis's time periods, one per row,
// each with its heating-rate alarm; storing rewrites the periods and
// renumbers the alarms' periods by row. Its texts cover the analysis's time
// alarms as well, so the printed alarm list goes through it.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CRampRateAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CRampRateAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;

    CString GetTypeText(int type) const;

protected:
    void InsertAlarmRow(CAlarmParameters* alarm);
};
