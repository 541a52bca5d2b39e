// CRiseFallAlarmGrid: the alarms of the rise/fall analysis (and of its chill
// variant): limits on heating and cooling rates and on rise and fall times,
// per temperature range in the custom list. Alarms of types the owner does
// not offer stay hidden in their place and are stored unchanged.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CRiseFallAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CRiseFallAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    void OnAlarmTypeChanged() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;

    void EnableGrid(BOOL enable);
    // The analysis's number of ranges changed: every row's range list
    // follows, a choice beyond the new list falling onto its last entry.
    void SetRangeCount(int count);

    CString GetTypeText(int type) const;
    CString BuildTypeChoiceList() const;
    static CString BuildRangeChoiceList(int count) { return BuildNumberedChoiceList(count); }
    static bool IsTimeType(int type) { return type == 16 || type == 32 || type == 64 || type == 128; }
    static bool IsFallingType(int type) { return type == 4 || type == 8 || type == 1024 || type == 2048; }

    int m_bCustomAlarms = 0;
    int m_bChill = 0;

    int CheckCol() const { return 1; }
    int TypeCol() const { return 2; }
    int LimitCol() const { return m_bCustomAlarms ? 3 : 2; }
    int ProbeCol() const { return m_bCustomAlarms ? 4 : 3; }
    int RangeCol() const { return 5; }
    int RunCheckCol() const { return m_bCustomAlarms ? 6 : 4; }

protected:
    void InsertAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& rangeList);
    void MakeValueCell(int row, int col, bool isTime);
};
