// The points of a bake chart's first cure window: a grid of its corners and
// the window drawn on a bake chart beside it; points are added, inserted,
// deleted (never below three) and moved, or a cure window is imported from a
// bake chart CSV file. OK writes the edited window back; Cancel leaves the
// caller's parameters alone.
#pragma once

#include "platform/ui/dialog.h"

#include <memory>

class CBakeChartAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CBakeChartGraph;
class CBCTempGrid;
class CProbeColors;
class CUnitsFormatter;

class CCureWindowPointsDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 24103;
    enum { IDC_ADD_POINT = 33529, IDC_INSERT_POINT = 33515, IDC_DELETE_POINT = 33508, IDC_MOVE_UP = 33519,
           IDC_MOVE_DOWN = 33432, IDC_IMPORT = 33513, IDC_POINTS_GRID = 33531, IDC_GRAPH = 33516 };

    explicit CCureWindowPointsDlg(QWidget* parent = nullptr);
    CCureWindowPointsDlg(UINT templateId, QWidget* parent);
    ~CCureWindowPointsDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAddPoint();
    void OnInsertPoint();
    void OnDeletePoint();
    void OnMovePoint(bool up);
    virtual void OnImport();
    // A grid cell was stored (row of the grid).
    void OnPointChanged(int row);

    CBCTempGrid* GetGrid() const { return m_grid.get(); }
    CBakeChartGraph* GetGraph() const { return m_graph.get(); }
    const CBakeChartAnalysisParameters* GetWorkingParameters() const { return m_working.get(); }

    int m_bEditable = 1;
    CBakeChartAnalysisParameters* m_pSource = nullptr;
    const CUnitsFormatter* m_pUnitsFormatter = nullptr;
    const CBakeChartAnalysisDisplayOptions* m_pDisplayOptions = nullptr;

protected:
    // Where the dialog takes its look from: the probe colours and chart
    // wall of its graph (false: nothing to show the window with).
    virtual bool GetOwnerLook(const CProbeColors*& colours, COLORREF& wall);
    virtual void ApplyGridFont(QWidget* grid);
    // The working cure window replaced by window 0 of the parameters.
    void TakeCureWindow(const CBakeChartAnalysisParameters& parameters);
    void ApplyDeleteRule();
    void RefreshGraph();

    std::unique_ptr<CBakeChartAnalysisParameters> m_working;
    std::unique_ptr<CBCTempGrid> m_grid;
    std::unique_ptr<CBakeChartGraph> m_graph;
};
