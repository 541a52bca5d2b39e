// CThresholdGrid: the levels of a time-at-measurement analysis, one row per
// level (value, above or below, two display flags, zone), for temperature
// or humidity levels. CPassFailLimitsThresholdGrid adds per level a lower
// and an upper time limit, kept as time alarms of the same parameters.
#pragma once

#include "grid/grid.h"

#include <vector>

class CHumidityAnalysisDisplayOptions;
class CTimeAtMeasurementAnalysisDisplayOptions;
class CTimeAtMeasurementAnalysisParameters;
class CUnitsFormatter;

class CThresholdGrid : public CGXGrid
{
    Q_OBJECT
public:
    CThresholdGrid();
    ~CThresholdGrid() override;

    virtual void StoreLevels();
    virtual void AddLevelRow();
    // 1 when a row was deleted.
    virtual int DeleteCurrentLevel();
    virtual void OnLevelsFilled() {}

    void FillLevels();
    void SetZoneChoiceList(const CString& text, int count);
    void UpdateZoneChoiceList(const CString& text, int count, BOOL keepChoices, BOOL force);
    void SetZoneColumnEnabled(BOOL enabled);
    // The values shown in the value column, as displayed.
    void GetLevelValues(std::vector<double>& values);
    void ApplyEnabledState(BOOL enable);
    void ResizeToRows();
    void EnableStoreNotification(BOOL on) { EnableNotification(GXNB_STYLECHANGED, on); }
    BOOL IsPlaceholderShown() const { return m_bPlaceholderShown; }

    CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CTimeAtMeasurementAnalysisParameters* m_pLevels = nullptr;
    CTimeAtMeasurementAnalysisDisplayOptions* m_pTimeAtOptions = nullptr;
    CHumidityAnalysisDisplayOptions* m_pHumidityOptions = nullptr;
    int m_nMaxLevelRows = 5;
    int m_nHeaderRows = 0;
    CRect m_rcFit;
    int m_bPlaceholderShown = 0;
    int m_bEditable = 1;
    int m_bShowFlagColumns = 1;
    int m_bHumidityMode = 0;
    int m_bShowDirectionColumn = 1;
    int m_bAlternativeValueHeading = 0;
    int m_bShowZoneColumn = 0;
    int m_bZoneColumnEnabled = 1;
    CString m_strZoneChoices;
    int m_nZoneChoiceCount = 0;
    int m_nValueCol = 1;
    int m_nDirectionCol = 2;
    int m_nFirstFlagCol = 3;
    int m_nSecondFlagCol = 4;
    int m_nZoneCol = 5;

protected:
    void MakeLevelRow(int row, int directionChoice, int zone);
    void MakeZoneCell(int row, int choice);
    void AddPlaceholderRow();
    void RemovePlaceholderRow();
    void ApplyRowEnabledState(int row);
    // A level value into the shown unit and back.
    BOOL ConvertsAsTemperature() const;
    double LevelForDisplay(double value) const;
    double LevelFromDisplay(double value) const;
    int LevelFlag(int level, bool second, int missing) const;
    void SetLevelFlag(int level, bool second, int value);
    int LevelRowCount() const { return GetRowCount() - m_nHeaderRows; }
};

class CPassFailLimitsThresholdGrid : public CThresholdGrid
{
    Q_OBJECT
public:
    CPassFailLimitsThresholdGrid();

    void StoreLevels() override;
    // A new level comes with its limit cells, both ticked.
    void AddLevelRow() override;
    int DeleteCurrentLevel() override { return CThresholdGrid::DeleteCurrentLevel(); }
    void OnLevelsFilled() override;

    // 1 when every level has a limit and no lower limit reaches its upper.
    int ValidateLimits();
    BOOL IsLevelLimited(int level);
    void SetLevelLimitChecks(int level, BOOL on);

    int m_nMaxLimitedLevels = 3;

protected:
    void MakeLimitCells(int row);
};

