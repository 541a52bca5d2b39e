// Areas of the bake chart: polygons of (time, temperature) vertices, each
// filled in its colour and pattern and edited through one closed editable
// line. With overlaps shown, the regions where two, three or more areas meet
// (up to four levels of pairwise intersections) are drawn on top in
// per-level colours and patterns, with one legend entry per level.
#pragma once

#include "kalvix/foundation/maths/polygon.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGEditableAreas;
class CGEditableLine;
class CMilliseconds;
struct SLineEditEvent;

// A change of one area's line (see SLineEditEvent for the index, x and y),
// with the area's number.
struct SAreaEditEvent {
    CGEditableAreas* areas = nullptr;
    CGEditableLine* line = nullptr;
    int area = 0;
    int index = 0;
    double* x = nullptr;
    double* y = nullptr;
};
using AreaEditHandler = std::function<int(const SAreaEditEvent&)>;

// Fill pattern codes: -1 solid, 0..5 hatch styles, 7 long dashes, 8 short
// dashes, any other code above 5 the outline only.
class CFilledPolygon : public CPolygon
{
public:
    int pattern = -1;
    COLORREF colour = 0;
    int overlap = 0;
    std::vector<int> areas;
};

class CGEditableAreas : public CGraphPlugin
{
public:
    CGEditableAreas();
    ~CGEditableAreas() override;

    BOOL OnAttach(CGraph* graph) override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;

    void AddArea(int count, const CMilliseconds* times, const double* values, const std::string& title,
                 COLORREF colour, int pattern);
    void AttachAreas();
    void RemoveAllAreas();
    CGEditableLine* GetArea(int number) const;
    int GetAreaCount() const { return static_cast<int>(m_lines.size()); }
    int GetOverlapLevelCount() const { return m_levelCount; }
    void SetLevelColours(const COLORREF* colours, int count);
    void SetLevelPatterns(const int* patterns, int count);
    COLORREF GetLevelColour(int level) const;
    int GetLevelPattern(int level) const;
    void SetSnapSteps(double xStep, double yStep);
    // Every change of an area's line.
    void SetCallback(AreaEditHandler handler) { m_callback = std::move(handler); }
    int OnAreaEdited(const SLineEditEvent& edit);
    int GetVertexAt(long x, long y, double& xValue, double& yValue) const;

    void RebuildPolygons();
    void DrawPolygons();
    const std::vector<CFilledPolygon>& GetPolygons() const { return m_polygons; }
    // The pieces where two input polygons meet, one per region: each piece
    // lists the areas it lies in.
    static void IntersectLevel(const std::vector<CFilledPolygon>& input, std::vector<CFilledPolygon>& output,
                               COLORREF colour, int pattern);

    BOOL m_snap = FALSE;
    BOOL m_showOverlaps = FALSE;
    int m_outlineWidth = 2;

private:
    void UpdateLegendSeries(int levels);
    void DrawPolygon(const CFilledPolygon& polygon);

    std::vector<std::unique_ptr<CGEditableLine>> m_lines;
    std::vector<CFilledPolygon> m_polygons;
    AreaEditHandler m_callback;
    std::vector<COLORREF> m_levelColours;
    std::vector<int> m_levelPatterns;
    double m_xSnapStep = 1000.0;
    double m_ySnapStep = 1.0;
    int m_levelCount = 0;
    std::vector<COLORREF> m_areaColours;
    std::vector<int> m_areaPatterns;
};
