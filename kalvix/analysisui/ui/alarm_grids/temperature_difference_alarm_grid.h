// CTemperatureDifferenceAlarmGrid: the fixed alarms of the
// temperature-difference analysis: a check box and a difference limit per
// alarm, without probes.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CTemperatureDifferenceAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    void FillGrid() override;
    void StoreGrid() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;
    CString FormatProbeRangeText(const CAlarmParameters*, int) override { return CString(); }
};
