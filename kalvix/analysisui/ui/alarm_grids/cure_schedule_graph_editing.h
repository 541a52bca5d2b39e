// A cure schedule shaped on the VNV editor graph: its three cure points
// dragged within their neighbours and the two limit lines, the iso-cure
// curve recomputed after every move, the mouse read-out. Temperatures show
// in the display unit; the schedule keeps degrees Celsius, dragged points
// rounded to whole degrees and to 10 s. The wizard's graph page and the
// cure schedule editor share it.
#pragma once

#include "platform/afx/types.h"

#include <functional>
#include <memory>

class CCureSchedule;
class CGVNVEditor;
class CUnitsFormatter;
class QLabel;
class QWidget;

// The rule for a dragged cure point (index 0 point 1, the hottest): points
// keep 1 degree and 10 s from their neighbours and stay within the limit
// lines, the visible time range and the input time limits. points holds
// (time, value) of the three points in the display unit.
void ClampDraggedCurePoint(int index, double& time, double& value, const double points[3][2], double lower,
                           double upper, double left, double right, double minimumTime, double maximumTime);

class CCureScheduleGraphEditing
{
public:
    CCureScheduleGraphEditing();
    ~CCureScheduleGraphEditing();
    CCureScheduleGraphEditing(const CCureScheduleGraphEditing&) = delete;
    CCureScheduleGraphEditing& operator=(const CCureScheduleGraphEditing&) = delete;

    // The editor over the placeholder (hidden), in its rectangle.
    bool Create(QWidget* placeholder, COLORREF background);
    void SetSchedule(CCureSchedule* schedule) { m_pSchedule = schedule; }
    void SetUnits(const CUnitsFormatter* units) { m_pUnits = units; }
    void SetReadOut(QLabel* label) { m_pReadOut = label; }
    // Off: the graph only shows the schedule; neither its points nor its
    // limit lines can be dragged.
    void SetEditing(bool on);
    // Told after a point or a limit line moved the schedule.
    void SetChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }
    bool IsEditing() const { return m_editing; }
    void FullRefresh();

    // The editor's reports, as the editor makes them.
    int OnPointMoved(int index, double* time, double* value);
    void OnLimitsMoved(double lower, double upper);
    void OnMousePosition(double time, double value);

    CGVNVEditor* GetEditor() const { return m_editor.get(); }
    double GetFirstCurveTime() const { return m_firstTime; }
    double GetLastCurveTime() const { return m_lastTime; }

private:
    bool IsCelsius() const;
    double ToDisplay(double celsius) const;
    double ToCelsius(double shown) const;
    void UpdateLimitLabels();
    void UpdateCurve();
    void UpdateRanges();

    std::unique_ptr<CGVNVEditor> m_editor;
    CCureSchedule* m_pSchedule = nullptr;
    const CUnitsFormatter* m_pUnits = nullptr;
    QLabel* m_pReadOut = nullptr;
    bool m_editing = true;
    double m_firstTime = 0;
    double m_lastTime = 0;
    std::function<void()> m_changed;
};
