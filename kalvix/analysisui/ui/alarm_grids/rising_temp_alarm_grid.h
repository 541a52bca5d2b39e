// CRisingTempAlarmGrid: the free list of temperature alarms of the
// rising-temperature analysis (the temperature rises above, or stays below,
// a limit), each with a type, a limit and probes.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CRisingTempAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CRisingTempAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;

    void DeleteCurrentAlarmRenumbered() { DeleteCurrentAlarm(TRUE); }
    void SetCellsEnabled(BOOL enable) { EnableAllCells(enable); }
    CString BuildTypeChoiceList() const;

protected:
    void AddRisingTempRow(CAlarmParameters* alarm, const CString& typeChoices);
};
