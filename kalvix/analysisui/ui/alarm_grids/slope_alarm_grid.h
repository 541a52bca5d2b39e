// CSlopeAlarmGrid: the alarms of the slope analysis: the rising and falling
// slope (the falling one stored negative) and four times, in a fixed list
// or a custom list with a type drop-down and a zone per row.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CSlopeAlarmGrid : public CTypedAlarmGrid
{
    Q_OBJECT
public:
    CSlopeAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    void OnAlarmTypeChanged() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;
    CString GetZoneText(const CAlarmParameters* alarm) override;

    void SetZoneColumnEnabled(BOOL enable);
    void UpdateZoneChoices(const CString& choices, int count, BOOL keepSelection, BOOL force);
    int CalcFullWidth() const;

    CString GetTypeText(int type) const override;
    static bool IsTimeType(int type) { return type == 4 || type == 8 || type == 16 || type == 32; }

    int m_nProbeCol = 0;

protected:
    void AddSlopeRow(CAlarmParameters* alarm, const CString& typeChoices, const CString& zoneChoices);
    void MakeValueCell(int row, int col, const CAlarmParameters* alarm);
    void MakeZoneCell(int row, int col, const CString& choices, int selection, BOOL enabled);
    int RowType(int row) const;
    void ApplyRowState(int row) override;
};
