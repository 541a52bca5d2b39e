// CCureScheduleGrid: the cure schedules of a product value analysis, one
// per row, its three cure points in ascending temperature (the schedule's
// third point first), its two temperature limits and an edit button.
// CPassFailLimitsCureScheduleGrid adds a lower and an upper product value
// limit, kept as alarms of the same parameters; CCureScheduleParametersGrid
// shows the three points of the first schedule.
#pragma once

#include "grid/grid.h"

class CCureSchedule;
class CUnitsFormatter;
class CVantrelValueAnalysisDisplayOptions;
class CVantrelValueAnalysisParameters;
class CVekfile;

class CCureScheduleGrid : public CGXGrid
{
    Q_OBJECT
public:
    CCureScheduleGrid();
    ~CCureScheduleGrid() override;

    virtual void StoreSchedules();
    // 1 when every stored schedule is valid.
    virtual int ValidateSchedules();
    virtual void OnSchedulesFilled() {}
    // A schedule row was made at the end; the pass/fail variant adds its
    // limit cells.
    virtual void OnScheduleRowAdded(int) {}

    void FillSchedules();
    void AddSchedule();
    // 1 when a row was deleted.
    int DeleteCurrentSchedule();
    void EditScheduleRow(int row);
    int GetEditButtonColumn() const { return m_bShowEditButtons ? 13 : -1; }
    void SetEditable(BOOL editable);
    void RemovePlaceholderRow();
    // 0 and the failing column when the schedule is not valid (the message
    // is shown); index numbers the schedule in the message.
    int ValidateSchedule(const CCureSchedule& schedule, int index, int& column);
    BOOL IsPlaceholderShown() const { return m_bPlaceholderShown; }

    CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CVantrelValueAnalysisParameters* m_pCureParameters = nullptr;
    CVantrelValueAnalysisDisplayOptions* m_pDisplayOptions = nullptr;
    CVekfile* m_pVekfile = nullptr;
    int m_nMaxScheduleRows = 5;
    CRect m_rcFit;
    int m_bEditable = 1;
    int m_bShowPointFlags = 1;
    int m_bPlaceholderShown = 1;
    int m_bShowEditButtons = 1;
    int m_bShowLimits = 1;
    COLORREF m_clrEditor = 0xFFFFFF;

protected:
    void BuildHeaderRows();
    void MakeScheduleRow(int row, const CCureSchedule& schedule);
    void ReadScheduleRow(int row, CCureSchedule& schedule);
    void AddPlaceholderRow();
    void CoverSeparators();
    void ResizeToRows();
    double ShowTemperature(double celsius) const;
    double StoreTemperature(double shown) const;
    BOOL PointFlagsShown() const { return m_bShowPointFlags && m_pDisplayOptions; }
};

class CPassFailLimitsCureScheduleGrid : public CCureScheduleGrid
{
    Q_OBJECT
public:
    void StoreSchedules() override;
    int ValidateSchedules() override;
    void OnSchedulesFilled() override;
    void OnScheduleRowAdded(int row) override;

    BOOL IsLimited();
    void SetLimitChecks(BOOL on);

protected:
    void MakeLimitCell(int row, int col, double value);
};

class CCureScheduleParametersGrid : public CGXGrid
{
    Q_OBJECT
public:
    CCureScheduleParametersGrid(CVantrelValueAnalysisParameters* parameters, CUnitsFormatter* formatter);

    void FillPoints(int rows);

    CVantrelValueAnalysisParameters* m_pCureParameters;
    CUnitsFormatter* m_pUnitsFormatter;
    // 1 leaves the time column editable, 0 makes the grid read-only.
    int m_bTimesEditable = 0;
};
