// CHWIAlarmGrid: the two fixed alarms of the HWI analysis, the value above
// and below a plain limit.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CHWIAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    void FillGrid() override;
    void StoreGrid() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;

    // The decimals of the limits (the low 16 bits).
    int m_nDecimals = 0;
};
