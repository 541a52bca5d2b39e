// Iso-cure curves of the bake chart: for each cure percentage the curve of
// time against temperature along which a part reaches that cure, and the
// percentage's three cure points, both cut at the end of the run, labelled
// and bracketed. In edit mode the 100 % curve's cure points are dragged
// (within the schedule's limits) and the temperature limits are shown.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <memory>
#include <vector>

class CGColouredLine;
class CGEditableLine;
class CGIsocureLines;
class CGSimpleLine;
class CUnitsFormatter;
class CZoom;
struct SLineEditEvent;

// A drag of the edit line's cure points ended.
struct SIsocureEditEndEvent {
    CGIsocureLines* lines = nullptr;
};
using IsocureEditEndHandler = std::function<int(const SIsocureEditEndEvent&)>;

class CGIsocureLines : public CGraphPlugin
{
public:
    CGIsocureLines();
    ~CGIsocureLines() override;

    void OnDetach(CGraph* graph) override;
    int DoOnAfterDraw(CGraph* chart) override;

    void SetLineStyle(COLORREF colour, int width)
    {
        m_colour = colour;
        m_width = width;
    }
    // Called when a drag of the edit line ends.
    void SetCallback(IsocureEditEndHandler handler) { m_callback = std::move(handler); }
    int AddLine(double percent);
    void SetSchedule(const CCureSchedule& schedule);
    const CCureSchedule& GetSchedule() const { return m_schedule; }
    void StartEdit(const CCureSchedule& schedule);
    void EndEdit();
    void FitZoom(CZoom& zoom) const;
    void RemoveAllLines();
    void RecomputeAll();
    int OnEditLineChanged(const SLineEditEvent& edit);

    int GetLineCount() const { return static_cast<int>(m_curves.size()); }
    // The cure value of line index, 0 out of range.
    double GetLineValue(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_values.size()) ? m_values[static_cast<size_t>(index)] : 0.0;
    }
    CGSimpleLine* GetCurve(int index) const;
    CGSimpleLine* GetMarkers(int index) const;
    CGEditableLine* GetEditLine() const { return m_editLine.get(); }
    CGColouredLine* GetLimitLines() const { return m_limitLines.get(); }

    CMilliseconds m_endTime;
    const CUnitsFormatter* m_formatter = nullptr;

private:
    std::unique_ptr<CGSimpleLine> CreateLinePlugin(bool curve);
    void ComputeLine(double percent, CGSimpleLine& curve, CGSimpleLine& markers) const;
    void FillLine(CGSimpleLine& line, const CCureSchedule& schedule, bool curveMode, bool cut) const;
    double ToDisplay(double celsius) const;
    double ToCelsius(double display) const;
    // The curves with the lowest and the highest cure value (with at least
    // minimumPoints points); -1 when none.
    void FindExtremes(int minimumPoints, int& lowest, int& highest) const;
    void DrawLabels(CGraph* chart);
    void DrawBrackets(CGraph* chart);
    void DrawSegment(CGraph* chart, double x0, double y0, double x1, double y1);

    std::vector<double> m_values;
    std::vector<std::unique_ptr<CGSimpleLine>> m_curves;
    std::vector<std::unique_ptr<CGSimpleLine>> m_markers;
    std::unique_ptr<CGEditableLine> m_editLine;
    std::unique_ptr<CGColouredLine> m_limitLines;
    CCureSchedule m_schedule;
    COLORREF m_colour = 0xFF0000;
    int m_width = 2;
    IsocureEditEndHandler m_callback;
    int m_nextNumber = 0;
};
