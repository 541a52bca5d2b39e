// CWaveSolderAlarmGrid: the alarms of the wave-solder analysis: limits on
// temperatures, differences, times, the slope and conveyor speeds, in a
// fixed list or a custom list with a type drop-down. In recipes of kind 7
// the wave-sensor alarms watch the probes from the fourth on and every
// other alarm the first three probes.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CWaveSolderAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CWaveSolderAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    void OnAlarmTypeChanged() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;

    void EnableGrid(BOOL enable);
    CString BuildTypeChoiceList() const;

    int m_bCustomAlarms = 0;

    int LimitCol() const { return m_bCustomAlarms ? 3 : 2; }
    int ProbeCol() const { return m_bCustomAlarms ? 4 : 3; }

    // The kind of limit a type has.
    enum ELimitKind { kNoLimit, kTemperature, kDifference, kTime, kSlope, kSpeed };
    static ELimitKind LimitKind(int type);

protected:
    void AddWaveSolderRow(CAlarmParameters* alarm, const CString& typeChoices);
    void MakeValueCell(int row, int col, const CAlarmParameters* alarm);
    void RestrictProbeButtons(int row, int col, int type);
    // The probes an alarm of the type watches in a recipe of kind 7.
    void SetRecipeProbes(CAlarmParameters* alarm, int type) const;
    int TypeAt(int choice) const;
};
