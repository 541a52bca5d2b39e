// CF0AlarmGrid: the alarms of the F0 (lethality) analysis: times above or
// below in minutes and F0 values above or below, each with an option box
// for the types that use it. In the extended mode each row chooses its type
// and the lethality set it applies to.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CF0AlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CF0AlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    void OnAlarmTypeChanged() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;

    void SetExtendedMode(BOOL extended);
    void SetEnabled(BOOL enabled);
    // The number of lethality sets changed: every row's set list follows.
    void UpdateSetChoices(int count);

    CString GetTypeText(int type) const;
    CString BuildTypeChoiceList() const;
    static CString BuildSetChoiceList(int count) { return BuildNumberedChoiceList(count); }

    int m_bAlternativeTexts = 0;
    int m_nDecimals = 2;
    int m_bExtendedMode = 0;
    int m_nTypeCol = 1;
    int m_nValueCol = 2;
    int m_nProbeCol = 3;
    int m_nOptionCol = 4;
    int m_nSetCol = 5;
    int m_nCheckCol = 1;

protected:
    void MakeAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& setList);
    void MakeValueCell(int row, int col, int type);
    void MakeOptionCell(int row, int col, int type, int flag);
    int RowType(int row) const;
    static bool IsTimeType(int type) { return type == 1 || type == 2; }
    static bool HasOption(int type) { return type == 2 || type == 8; }
};
