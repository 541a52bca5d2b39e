// The bake chart tab: the bake chart filling the page below a band with the
// settings and probe-label buttons and the title, and a right-click menu of
// the bake chart's commands on the chart. The commands whose windows belong
// to the bake chart's own tools post their requests to the main view.
#pragma once

#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"

#include <functional>
#include <memory>

class CBakeChartGraph;
class CBakeChartAnalysisParameters;
class CCureScheduleModelessDlg;
class CVantrelValueAnalysisParameters;
class QMenu;

// The commands of the chart's menu.
inline constexpr UINT ID_BAKE_CHART_ADD_MEMO = 33975;
inline constexpr UINT ID_BAKE_CHART_OVERLAY_SETTINGS = 33976;
inline constexpr UINT ID_BAKE_CHART_COPY = 33977;
inline constexpr UINT ID_BAKE_CHART_CHOOSE_CURE_SCHEDULE = 33978;
inline constexpr UINT ID_BAKE_CHART_ISO_CURE_AT_POINT = 33979;
inline constexpr UINT ID_BAKE_CHART_SCHEDULE_TO_VALUE = 33980;
inline constexpr UINT ID_BAKE_CHART_STOP_CURE_SCHEDULE = 33981;
inline constexpr UINT ID_BAKE_CHART_MEMOS = 33982;
inline constexpr UINT ID_BAKE_CHART_SHOW_CURE_SCHEDULE = 33983;
inline constexpr UINT ID_BAKE_CHART_NEW_CURE_TOLERANCE = 33984;
inline constexpr UINT kBakeChartGraphId = 33897;

// A bake chart's menu shown at a click on its chart (chart pixels).
void RunBakeChartMenu(QMenu& menu, const QWidget* chart, const QPoint& point);
// The menu of a cure window chart: a memo added at the click, the memo
// list; a chosen entry runs command with its id.
std::unique_ptr<QMenu> BuildCureWindowMemoMenu(QWidget* owner, const std::function<void(UINT)>& command);
// A cure window chart as the cure window panes show it: no title or
// legend, zoomable without left-mouse scrolling, the windows and memos
// draggable while editable, no iso-cure lines or tolerance curves.
void SetUpCureWindowGraph(CBakeChartGraph& graph, int editable);

class CAnalysisBakeChartGraphPageItem : public CAnalysisViewPageItem
{
    Q_OBJECT
public:
    explicit CAnalysisBakeChartGraphPageItem(CAnalysisViewPage* page);
    ~CAnalysisBakeChartGraphPageItem() override;

    int CanToggleOrientation() const override { return 0; }
    BOOL RefreshContents() override;
    BOOL CreateContents() override;
    CBakeChartGraph* GetBakeChart() const { return m_pGraph.get(); }
    // Editing needs a process file that is not locked by its password.
    bool IsEditable() const;
    // The chart's menu with the entries greyed that cannot run now.
    std::unique_ptr<QMenu> BuildContextMenu();
    void OnCommand(UINT command);
    QPoint GetClickPoint() const { return QPoint(m_nClickX, m_nClickY); }
    void SetClickPoint(const QPoint& point)
    {
        m_nClickX = point.x();
        m_nClickY = point.y();
    }
    // The window that reshapes the iso-cure schedule on the chart; it
    // reports here when it closes.
    CCureScheduleModelessDlg* GetCureScheduleWindow() const { return m_pCureWindow.get(); }
    void OnCureScheduleWindowClosed(int result);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A chart of a run that follows its newest samples is redrawn whenever
    // it comes into view.
    void showEvent(QShowEvent* event) override;

private:
    int OnGraphRightClick(int event, const QPoint& point);
    void PostToViewParent(const char* message, WPARAM wParam, LPARAM lParam) const;
    CBakeChartAnalysisParameters* BakeChartParameters() const;
    CVantrelValueAnalysisParameters* VantrelValueParameters() const;
    void AddMemo();
    void ManageMemos();
    void EditOverlays();
    void ChooseCureSchedule();
    void ShowCureSchedule();
    void OpenCureScheduleWindow();
    void CloseCureScheduleWindow();
    void CureScheduleToValueAnalysis();
    void StopCureSchedule();
    void UpdatePageTitle() const;

    std::unique_ptr<CBakeChartGraph> m_pGraph;
    std::unique_ptr<CCureScheduleModelessDlg> m_pCureWindow;
    int m_nClickX = 0;
    int m_nClickY = 0;
};

class CAnalysisBakeChartGraphPage : public CAnalysisViewPage
{
    Q_OBJECT
public:
    CAnalysisBakeChartGraphPage(CAnalysisView* view, int value);
    int CreateItems() override;
    int CreateButtons(int flags) override;
    // The title (and the line-speed note) from the current parameters.
    void UpdateBakeChartTitle();
    CAnalysisBakeChartGraphPageItem* GetBakeChartItem() const;
    QLabel* GetNoteStatic() const { return m_pNote; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pNote = nullptr;
    QLabel* m_pNoteIcon = nullptr;
};
