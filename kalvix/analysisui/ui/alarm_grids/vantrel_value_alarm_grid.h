// CVantrelValueAlarmGrid: the alarms of the product value (cure value)
// analysis: the value above, below or above a second limit, and the peak
// temperature alarm without a value; each with an option box. In the
// extended mode each row chooses its type and the cure schedule it applies
// to; the simple mode shows the analysis's four alarms in type order.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CVantrelValueAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CVantrelValueAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    void OnAlarmTypeChanged() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;

    void SetEnabled(BOOL enabled);
    void UpdateScheduleChoices(int count);
    CString GetTypeText(int type) const;
    static CString BuildScheduleChoiceList(int count) { return BuildNumberedChoiceList(count); }

    int m_bExtendedMode = 0;

    // Columns of the two layouts.
    int CheckCol() const { return 1; }
    int TypeCol() const { return 2; }
    int ValueCol() const { return m_bExtendedMode ? 3 : 2; }
    int ProbeCol() const { return m_bExtendedMode ? 4 : 3; }
    int ScheduleCol() const { return 5; }
    int OptionCol() const { return m_bExtendedMode ? 6 : 4; }

protected:
    void MakeAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& scheduleList);
    void MakeValueCell(int row, int col, int choice);
    void MakeOptionCell(int row, int col, int flag);
    static int TypeOfChoice(int choice);
    static int ChoiceOfType(int type);
};
