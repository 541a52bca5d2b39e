// CMaxMinAlarmGrid: the alarms of the maximum/minimum analysis: limits on
// the highest and lowest temperature of a probe, on the deviation of its
// maximum from the reference temperature, on its spread and on the
// temperature difference over all probes within a zone. A fixed list has
// one row per alarm type; a custom list has a type drop-down and may bind
// an alarm to a zone or zone range.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

class CMaxMinAlarmGrid : public CTypedAlarmGrid
{
    Q_OBJECT
public:
    CMaxMinAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    void OnAlarmTypeChanged() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;
    CString FormatProbeRangeText(const CAlarmParameters* alarm, int row) override;
    CString GetZoneText(const CAlarmParameters* alarm) override;

    void SetZoneColumnEnabled(BOOL enable);
    void UpdateZoneChoices(const CString& list, int count, BOOL keepChoices, BOOL force);
    int CalcFullWidth() const;

    CString GetTypeText(int type) const override;

    int m_nProbeCol = 0;
    int m_nRunCheckCol = 0;
    int m_bZoneForType512 = 1;

protected:
    void InsertAlarmRow(CAlarmParameters* alarm, const CString& typeList, const CString& zoneList);
    void MakeValueCell(int row, int col, const CAlarmParameters* alarm);
    void MakeTypedProbeCell(int row, int col, int type, BOOL enabled);
    void MakeZoneCell(int row, int col, const CString& list, int choice, int type, BOOL enabled);
    void MakeRunCheckCell(int row, int col, int type, BOOL state, BOOL allowed);
    int RowType(int row) const;
    // Whether the row may be edited: not while zones are off and the row is
    // bound to a zone.
    BOOL IsRowLive(int row) const;
    void ApplyRowState(int row, BOOL fixedListCellsOnly);
    void ApplyRowState(int row) override { ApplyRowState(row, !m_bCustomAlarms); }
    static bool IsAbsoluteType(int type) { return type == 1 || type == 2 || type == 256; }
    static bool IsDifferenceType(int type) { return type == 4 || type == 128 || type == 512; }
};
