// What the bake chart's legend reads of the bake chart graph: its rows of
// tolerance curves, its lines, its editable areas and its texts. The bake
// chart graph view fills it; the legend only reads it.
#pragma once

#include "platform/afx/types.h"

#include <string>
#include <vector>

class CGEditableAreas;
class CGSimpleLine;

// The bands a tolerance-curve plug-in of the bake chart shows.
struct SBakeChartToleranceBands
{
    BOOL innerShown = FALSE;
    BOOL outerShown = FALSE;
};

class CBakeChartGraph
{
public:
    virtual ~CBakeChartGraph() = default;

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
};
