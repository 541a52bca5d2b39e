// The bake chart: bake time (the time each probe spent above a level)
// against the level's temperature, one curve per probe of the run's bake
// chart results, on a chart window of its own. The legend reads its rows of
// tolerance curves, its lines, its editable areas and its texts; the bake
// chart page owns it and hears its status texts, right clicks and changes.
#pragma once

#include "platform/afx/types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGAxes;
class CGEditableAreas;
class CGSimpleLine;
class CGraph;
class CLoggerColors;
class CProbeColors;
class CUnitsFormatter;
class CVekfile;
class QPoint;
class QRect;
class QWidget;

// The bands a tolerance-curve plug-in of the bake chart shows.
struct SBakeChartToleranceBands
{
    BOOL innerShown = FALSE;
    BOOL outerShown = FALSE;
};

class CBakeChartGraph
{
public:
    CBakeChartGraph();
    virtual ~CBakeChartGraph();

    // --- the chart window (id 33897); the switches below apply when it is made
    bool Create(QWidget* parent, const QRect& rect, unsigned id);
    CGraph* GetChart() const { return m_pChart; }
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_pFormatter = formatter; }
    // Status texts (event 2), right clicks (event 2 with the client point)
    // and changes of the chart's plug-ins.
    void SetStatusTextHandler(std::function<int(int, const std::string&)> handler) { m_statusText = std::move(handler); }
    void SetRightClickHandler(std::function<int(int, const QPoint&)> handler);
    void SetChangeHandler(std::function<int()> handler) { m_changed = std::move(handler); }
    void SetRun(CVekfile* run) { m_pRun = run; }
    CVekfile* GetRun() const { return m_pRun; }
    // The axes and one curve per probe of the run's bake chart results.
    void BuildPlugins();
    void Redraw(bool full);
    int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
    CGSimpleLine* GetCurve(int index) const;

    BOOL m_bTitleShown = TRUE;
    BOOL m_bLegendShown = TRUE;
    BOOL m_bZoom = TRUE;
    BOOL m_bMouseScroll = TRUE;
    BOOL m_bEditable = TRUE;
    BOOL m_bCureWindowsEditable = FALSE;
    COLORREF m_backgroundColour = 0xD0D0D0;
    const CProbeColors* m_pProbeColours = nullptr;
    const CLoggerColors* m_pLoggerColours = nullptr;
    COLORREF m_toleranceInner = 0xFFFFFF;
    COLORREF m_toleranceOuter = 0xFFFF00;
    std::string m_toleranceTexts[3];

    BOOL HasToleranceRows() const { return m_toleranceRows; }
    BOOL IsCureScheduleEdit() const { return m_cureScheduleEdit; }
    int GetToleranceCurveCount() const { return static_cast<int>(m_toleranceCurves.size()); }
    const SBakeChartToleranceBands* GetToleranceCurve(int index) const
    {
        return index >= 0 && index < GetToleranceCurveCount() ? &m_toleranceCurves[static_cast<size_t>(index)]
                                                              : nullptr;
    }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    CGSimpleLine* GetLine(int index) const
    {
        return index >= 0 && index < GetLineCount() ? m_lines[static_cast<size_t>(index)] : nullptr;
    }
    CGEditableAreas* GetEditableAreas() const { return m_areas; }
    // The areas' overlap levels, 0 without areas.
    int GetOverlapLevelCount() const;
    const std::string& GetProfileText() const { return m_profileText; }
    const std::string& GetInnerToleranceText() const { return m_innerText; }
    const std::string& GetOuterToleranceText() const { return m_outerText; }

    BOOL m_toleranceRows = TRUE;
    BOOL m_cureScheduleEdit = FALSE;
    std::vector<SBakeChartToleranceBands> m_toleranceCurves;
    std::vector<CGSimpleLine*> m_lines;   // not owned
    CGEditableAreas* m_areas = nullptr;   // not owned
    std::string m_profileText;
    std::string m_innerText;
    std::string m_outerText;

private:
    CGraph* m_pChart = nullptr;
    std::unique_ptr<CGAxes> m_pAxes;
    std::vector<std::unique_ptr<CGSimpleLine>> m_curves;
    CVekfile* m_pRun = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;
    std::function<int(int, const std::string&)> m_statusText;
    std::function<int(int, const QPoint&)> m_rightClick;
    std::function<int()> m_changed;
};
