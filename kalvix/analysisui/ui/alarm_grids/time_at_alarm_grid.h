// CTimeAtAlarmGrid: the alarms of the time-at-level analysis: the time a
// probe spends above or below a level, per probe, level and zone, with a
// run-check flag and, for type 1, a conditional variant whose two
// conditions the conditional alarm dialog edits. A fixed list shows the six
// default alarms at the analysis's selected level; a custom list lets each
// alarm choose its type, level and zone.
#pragma once

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"

#include <vector>

class CThresholdGrid;

class CTimeAtAlarmGrid : public CAlarmGrid
{
    Q_OBJECT
public:
    CTimeAtAlarmGrid();

    void FillGrid() override;
    void StoreGrid() override;
    void AddAlarm() override;
    void OnAlarmTypeChanged() override;
    CString GetAlarmText(const CAlarmParameters* alarm, int row) override;
    CString GetValueText(const CAlarmParameters* alarm, int row) override;
    CString GetAlarmKindText(int row) override;
    CString GetZoneText(const CAlarmParameters* alarm) override;

    // Opens the conditional alarm dialog on the row's alarm; levels are the
    // temperatures the owner's level grid shows.
    void EditConditions(int row, int col, const std::vector<double>& levels);
    void OnConditionalCheckChanged(int row);
    // The owner's handling of the conditional rows: a click on an enabled
    // conditions cell opens the dialog on the levels the level grid holds
    // (its edit ended first), a click on a row's conditional check box
    // remakes the row.
    void ForwardConditionNotifications(QObject* receiver, CThresholdGrid* levels);
    void EnableGrid(BOOL enable);
    void SetZoneColumnEnabled(BOOL enable);
    void ShowConditionalColumns(BOOL show);
    void UpdateZoneChoices(const CString& choices, int count, BOOL keepSelection, BOOL force);
    // The number of levels changed: every row's level list follows, a
    // choice beyond the new list falling onto its last entry.
    void SetLevelCount(int count);
    int CalcFullWidth() const;
    CString GetLevelText(const CAlarmParameters* alarm) const;

    static int TypeFromChoiceIndex(int index);
    static int ChoiceIndexFromType(int type);
    CString GetTypeText(int type) const;
    CString BuildTypeChoiceList() const;
    static CString BuildLevelChoiceList(int count) { return BuildNumberedChoiceList(count); }

    int m_bCustomAlarms = 0;
    int m_nCheckCol = 0;
    int m_nTypeCol = 0;
    int m_nTimeCol = 0;
    int m_nConditionalCol = 0;
    int m_nConditionsButtonCol = 0;
    int m_nProbeCol = 0;
    int m_nLevelCol = 0;
    int m_nZoneCol = 0;
    int m_nRunCheckCol = 0;

protected:
    void AddTimeAtRow(CAlarmParameters* alarm, const CString& typeChoices, const CString& levelChoices,
                      const CString& zoneChoices);
    void UpdateRowState(int row, BOOL remakeRunCheck);
    void MakeConditionalCells(int row, int type, BOOL conditional);
    void MakeRunCheckCell(int row, int col, int type, BOOL checked, BOOL allowed);
    void MakeZoneCell(int row, int col, const CString& choices, int selection, int type, BOOL enabled);
    int RowType(int row) const;
    // The alarm's effective level: its own (custom list) or the analysis's
    // selected one.
    int AlarmLevel(const CAlarmParameters* alarm) const;
    // The level indexes of a conditional alarm's two conditions, FALSE when
    // the alarm is not one whose conditions count.
    BOOL GetConditionLevels(const CAlarmParameters* alarm, int& first, int& second) const;
    CString LevelLabel(int level) const;
    CString LevelTemperature(int level) const;
    CString ListSeparator() const;
};
