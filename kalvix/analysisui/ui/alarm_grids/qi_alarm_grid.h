// CQIAlarmGrid: the fixed alarms of the QI analysis, one row each: rising
// and falling slope limits (falling ones stored negative) and two
// percentage limits.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CQIAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    void FillGrid() override;
    void StoreGrid() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;

    static bool IsPercentageType(int type) { return type == 16 || type == 32; }
    static bool IsFallingType(int type) { return type == 4 || type == 8; }
};
