// The preview of a trend analysis file: a plain window holding a chart with
// one trend plug-in, hidden until an analysis is given.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <memory>

class CGraph;
class CGZentrioTrend;
class CProbeColors;
class CTrendAnalysis;

class CTrendAnalysisPreview : public QWidget
{
public:
    explicit CTrendAnalysisPreview(QWidget* parent = nullptr);
    ~CTrendAnalysisPreview() override;

    // Places the window, makes its chart over the same rectangle and the
    // trend plug-in on it.
    BOOL Create(QWidget* parent, const CRect& rect);
    void SetProbeColours(const CProbeColors* colours) { m_colours = colours; }
    void SetWallsColour(COLORREF colour) { m_wallsColour = colour; }
    COLORREF GetWallsColour() const { return m_wallsColour; }
    // Shows the analysis: its current parameter set, every item or, when
    // the set's analysis is of type 16, item 0 only.
    void SetTrendAnalysis(CTrendAnalysis* analysis);
    CTrendAnalysis* GetTrendAnalysis() const { return m_analysis; }
    CGraph* GetGraph() const { return m_graph.get(); }
    CGZentrioTrend* GetTrendPlugin() const { return m_plugin.get(); }
    // Detaches and deletes the plug-in, then the chart.
    void Destroy();

private:
    CTrendAnalysis* m_analysis = nullptr;
    std::unique_ptr<CGraph> m_graph;
    std::unique_ptr<CGZentrioTrend> m_plugin;
    COLORREF m_wallsColour = RGB(64, 64, 64);
    const CProbeColors* m_colours = nullptr;
};
