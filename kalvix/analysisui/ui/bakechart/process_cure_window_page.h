// The bake chart of the process file on the process sheet's bake chart page:
// its cure windows, target points and memos on a chart that fills the page.
// While the page is editable the cure window corners and memos are dragged
// on the chart, and a right click adds a memo or opens the memo list.
#pragma once

#include "kalvix/setup/ui/recipe/process_analysis_page.h"

#include <functional>
#include <memory>

class CAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CBakeChartGraph;
class QMenu;
class QPoint;

class CPPageProcessCureWindowDlg : public CPPageProcessAnalysisDlg
{
    Q_OBJECT

public:
    enum { IDD = 3091, IDC_GRAPH_PLACE = 4796 };

    CPPageProcessCureWindowDlg(QWidget* parent, CBakeChartAnalysisParameters* parameters);
    ~CPPageProcessCureWindowDlg() override;

    void SetEditable(BOOL editable) override;
    void OnShowPage() override;
    BOOL OnInitDialog() override;
    CBakeChartGraph* GetGraph() const { return m_pGraph.get(); }
    // The chart's menu (none on a read-only page) and its two commands.
    std::unique_ptr<QMenu> BuildContextMenu();
    void OnCommand(UINT command);
    void SetClickPoint(const QPoint& point);
    // A right click on the chart at a point in chart pixels.
    int OnGraphRightClick(int event, const QPoint& point);

    CAnalysisDisplayOptions* m_pDisplayOptions = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddMemo();
    void ManageMemos();

    CBakeChartAnalysisParameters* m_pParameters;
    std::unique_ptr<CBakeChartGraph> m_pGraph;
    int m_nClickX = 0;
    int m_nClickY = 0;
};
