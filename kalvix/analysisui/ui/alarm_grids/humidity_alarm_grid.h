// CHumidityAlarmGrid: the alarms of the humidity analysis in one list:
// humidity limits of its maximum/minimum part and time limits at a level of
// its time-at-level part. Only humidity probes may be chosen.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CHumidityAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CHumidityAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;

    // The type choice of the current row changed (owner: stored cell in
    // the type column), with the time-at part's current number of levels.
    void OnTypeChoiceChanged(int levelCount);
    void SetLevelCount(int levelCount);
    void EnableGrid(BOOL enable);

    CString GetTypeText(int type, int valueKind) const;
    CString BuildTypeChoiceList() const;
    static CString BuildLevelChoiceList(int count) { return BuildNumberedChoiceList(count); }

    int m_bCustomAlarms = 0;

    int CheckCol() const { return 1; }
    int TypeCol() const { return 2; }
    int LimitCol() const { return m_bCustomAlarms ? 3 : 2; }
    int ProbeCol() const { return m_bCustomAlarms ? 4 : 3; }
    int LevelCol() const { return 5; }
    int RunCheckCol() const { return m_bCustomAlarms ? 6 : 4; }

protected:
    void InsertAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& levelList);
    void MakeValueCell(int row, int col, bool isTime);
    void MakeRunCheckCell(int row, BOOL applies, BOOL state);
    static int ChoiceOf(const CAlarmParameters* alarm);
    BOOL ShowsAsTemperature() const;
};
