// CNominalCureTempAlarmGrid: the time alarms of the ramp-up analysis (the
// time at the nominal cure temperature), in three columns.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CNominalCureTempAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CNominalCureTempAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;

protected:
    void InsertAlarmRow(CAlarmParameters* alarm);
};
