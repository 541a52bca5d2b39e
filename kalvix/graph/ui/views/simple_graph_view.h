// A small chart of one run for pages and dialogs: the axes, one trace per
// probe in the probe colours and the legend, scaled to the run's full zoom.
#pragma once

#include "platform/chart/graph.h"

#include <memory>
#include <vector>

class CGAxes;
class CGLegend;
class CGProbeResult;
class CVekfile;

class CSimpleGraphView : public CGraph
{
    Q_OBJECT

public:
    CSimpleGraphView();
    ~CSimpleGraphView() override;

    // Makes the view a visible child of the parent with the control id; the
    // margins, title, legend, zoom and style given before apply now.
    BOOL Create(QWidget* parent, UINT id);
    BOOL IsCreated() const { return m_bCreated; }
    UINT GetControlId() const { return m_nId; }

    // Shows the run (null: nothing); the further arguments are kept for the
    // callers that pass them and must be 0.
    void SetVekfile(CVekfile* run, int = 0, int = 0, int = 0, int = 0);
    CVekfile* GetVekfile() const { return m_run; }

    void SetPanelMargins(long left, long top, long right, long bottom);
    void SetChartStyle(BOOL on) { m_bChartStyle = on; }
    BOOL GetChartStyle() const { return m_bChartStyle; }
    void SetTitleText(const std::string& text);
    void SetTitleVisible(BOOL visible);
    BOOL GetTitleVisible() const { return m_bTitleVisible; }
    std::string GetTitle() const { return m_title; }
    void SetLegendVisible(BOOL visible);

    CGAxes* GetAxes() const { return m_axes.get(); }
    CGLegend* GetLegend() const { return m_legend.get(); }
    int GetTraceCount() const { return static_cast<int>(m_traces.size()); }
    CGProbeResult* GetTrace(int index) const;

private:
    void RemoveTraces();
    void ApplyTitle();

    std::unique_ptr<CGAxes> m_axes;
    std::unique_ptr<CGLegend> m_legend;
    std::vector<std::unique_ptr<CGProbeResult>> m_traces;
    CVekfile* m_run = nullptr;
    BOOL m_bCreated = FALSE;
    UINT m_nId = 0;
    long m_margins[4] = {0, 0, 0, 0};
    BOOL m_bChartStyle = FALSE;
    std::string m_title;
    BOOL m_bTitleVisible = TRUE;
    BOOL m_bLegendVisible = TRUE;
};
