// The two child panes of a bake chart's main settings page, shown one at a
// time beside the page's list of them: the chart of the working copy with
// its cure windows and memos, and the chart's calculation (its levels, as a range with a step or as a
// list) with its target points. Each is loaded from the working copy when
// the page shows it and can be made read-only.
#pragma once

#include "kalvix/analysisui/ui/bakechart/analysis_property_page_child_dlg.h"

#include <functional>
#include <memory>

class CAnalysisView;
class CBakeChartAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CBakeChartGraph;
class CBCTargetPointsGrid;
class CBCTempGrid;
class CUnitsFormatter;
class QMenu;
class QPoint;
class QRadioButton;

// The chart of the working copy: its cure windows, target points and
// notes, the corners and memos dragged on it while the pane is editable,
// and a right-click menu that adds a note at the click or opens the notes'
// list.
class CAnalysisPropertyPageCureWindowDlg : public CAnalysisPropertyPageChildDlg
{
    Q_OBJECT
public:
    enum { IDD = 24101, IDC_GRAPH_PLACE = 33999 };
    CAnalysisPropertyPageCureWindowDlg(QWidget* parent, CBakeChartAnalysisParameters* workingCopy);
    ~CAnalysisPropertyPageCureWindowDlg() override;

    BOOL OnInitDialog() override;
    void SetEditable(int editable) override;
    CBakeChartGraph* GetGraph() const { return m_pGraph.get(); }
    // The chart's menu (none on a read-only pane) and its two commands.
    std::unique_ptr<QMenu> BuildContextMenu();
    void OnCommand(UINT command);
    void SetClickPoint(const QPoint& point);

    const CUnitsFormatter* m_pUnitsFormatter = nullptr;
    CAnalysisView* m_pAnalysisView = nullptr;
    CBakeChartAnalysisDisplayOptions* m_pDisplayOptions = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int OnGraphRightClick(int event, const QPoint& point);
    void AddMemo();
    void ManageMemos();

    CBakeChartAnalysisParameters* m_pWorkingCopy;
    std::unique_ptr<CBakeChartGraph> m_pGraph;
    int m_nClickX = 0;
    int m_nClickY = 0;
};

// The levels the bake times are calculated at and the chart's target
// points. Saving writes both into the parameters while the pane is
// editable; without a units formatter the range edits are neither shown
// nor read.
class CAnalysisBakeChartDlg : public CAnalysisPropertyPageChildDlg
{
    Q_OBJECT
public:
    enum {
        IDD = 24102,
        IDC_RANGE = 33560,
        IDC_LIST = 33575,
        IDC_MINIMUM_CAPTION = 33557,
        IDC_MINIMUM = 33577,
        IDC_MINIMUM_UNIT = 33541,
        IDC_MAXIMUM_CAPTION = 33552,
        IDC_MAXIMUM = 33579,
        IDC_MAXIMUM_UNIT = 33531,
        IDC_STEP_CAPTION = 33522,
        IDC_STEP = 33583,
        IDC_STEP_UNIT = 33537,
        IDC_LEVEL_GRID = 33528,
        IDC_ADD_LEVEL = 33569,
        IDC_DELETE_LEVEL = 33585,
        IDC_TARGET_GRID = 33615,
        IDC_ADD_TARGET = 33549,
        IDC_DELETE_TARGET = 33578,
    };
    CAnalysisBakeChartDlg(QWidget* parent, CBakeChartAnalysisParameters* parameters, const CUnitsFormatter* units,
                          CAnalysisView* view);
    ~CAnalysisBakeChartDlg() override;

    void SetEditable(int editable) override;
    // Around a bake chart file taken into the working copy: the target
    // grid's rows stored first, and shown again afterwards.
    void StoreTargetPoints();
    void ReloadTargetPoints();

    void OnAddLevel();
    void OnDeleteLevel();
    void OnAddTarget();
    void OnDeleteTarget();
    // Range or list: the range edits or the level grid shown.
    void ApplyMode();
    CBCTempGrid* GetLevelGrid() const { return m_levels.get(); }
    CBCTargetPointsGrid* GetTargetGrid() const { return m_targets.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool IsListMode() const;
    void ApplyDeleteRule();
    void LoadGrids();

    CBakeChartAnalysisParameters* m_pParameters;
    const CUnitsFormatter* m_pUnitsFormatter;
    CAnalysisView* m_pAnalysisView;
    std::unique_ptr<CBCTempGrid> m_levels;
    std::unique_ptr<CBCTargetPointsGrid> m_targets;
    QRadioButton* m_range = nullptr;
    QRadioButton* m_list = nullptr;
};
