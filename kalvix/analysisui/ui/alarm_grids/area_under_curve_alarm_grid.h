// CAreaUnderCurveAlarmGrid: the fixed alarms of the area-under-curve
// analysis, an upper and a lower limit on the area (temperature times time)
// under the probe curves, shown in the user's temperature and time units.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CAreaUnderCurveAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    void FillGrid() override;
    void StoreGrid() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;
};
