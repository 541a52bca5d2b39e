// The one item of a data page: it builds a derived run (a run whose probe
// traces hold an analysis's values instead of temperatures), shows it in
// its data chart on the right and lists the selected probe's values in its
// data grid on the left. The F0 item plots one lethality set, the product
// value item one cure schedule, the temperature-difference item the
// difference trace of its probe pair.
#pragma once

#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/data_graph_view.h"

#include <functional>
#include <vector>

class CAnalysisDataGrid;
class CProbeResult;
class CDataGraphView;
struct CViewDataAnalysisParameters;

// The control ids of a data item's grid and of the item on its page.
inline constexpr unsigned kDataGridId = 33767;
inline constexpr unsigned kDataPageItemId = 33901;

class CAnalysisDataPageItem : public CAnalysisViewPageItem, public CDataPageItemHost
{
    Q_OBJECT
public:
    explicit CAnalysisDataPageItem(CAnalysisViewPage* page);
    ~CAnalysisDataPageItem() override;

    void SetViewDataParameters(CViewDataAnalysisParameters* parameters) { m_pParameters = parameters; }
    BOOL RefreshContents() override;
    // Fills the derived run from the source run; the kinds say what.
    virtual void FillDataRun(CVekfile* source, CVekfile* target) = 0;
    // A new derived run of the source, owned by the caller's chart.
    CVekfile* BuildDataRun(CVekfile* source, int analysisType);
    void BuildAndShow(int analysisType);
    void OnProbeSelected(int probe);
    // The grid and the chart take the options' calculation; the derived run
    // is built again (F0 and product value).
    void ShowCalculation();
    void ApplyViewOptions();

    // --- what the chart asks
    void ForwardGridCommand() override;
    void SelectProbeOnPage(int entry) override;
    void SetStatusText(const std::string& text) override;
    void RebuildDataRun() override;

    CAnalysisDataGrid* GetDataGrid() const { return m_pGrid; }
    CDataGraphView* GetDataGraph() const { return m_pGraph; }
    int GetSplit() const { return m_nSplit; }
    int IncludesOverlays() const { return m_bIncludeOverlays; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The shared steps of CreateContents: the grid (made by the kind),
    // configured and given the run, and the chart placed beside it.
    BOOL BuildGridAndGraph(CAnalysisDataGrid* grid, CDataGraphView* graph, unsigned graphId);
    virtual void ConfigureGrid() {}
    virtual void ConfigureGraph() {}
    void PlaceGrid();
    void PlaceGraph();
    // A derived probe with the source's timing, number, state and label.
    static CProbeResult* DerivedProbe(const CProbeResult& source, const std::vector<double>& values);
    // The same with count readings left for the caller to write through
    // values (its own storage: no copy is made).
    static CProbeResult* DerivedProbe(const CProbeResult& source, int count, double*& values);
    static void CopySetup(const CVekfile& source, CVekfile& target);
    // The options' selected calculation (lethality set or cure schedule).
    int SelectedCalculation() const;
    // The target gets one derived probe per temperature probe of the source
    // that has a series (seriesOf: by its index among the temperature
    // probes), the values stored as store(from, to, count, flag) gives them.
    static void FillSeriesDataRun(CVekfile* source, CVekfile* target,
                                  const std::function<const CProbeResult*(int)>& seriesOf,
                                  void (*store)(const double*, double*, int, bool), bool flag);
    void MarkSelectedProbe();

    CAnalysisDataGrid* m_pGrid = nullptr;
    CViewDataAnalysisParameters* m_pParameters = nullptr;
    int m_nSplit = 350;
    CDataGraphView* m_pGraph = nullptr;
    int m_bIncludeOverlays = 1;
    int m_nTop = 0;
    // A large run's derived run waits until the page is first shown: it
    // holds a series for every probe, as many values as the readings.
    bool m_bDataRunPending = false;
    bool m_bShowingPendingRun = false;
    int m_nPendingAnalysisType = 0;
    void BuildPendingDataRun();
};

class CAnalysisF0DataPageItem : public CAnalysisDataPageItem
{
    Q_OBJECT
public:
    explicit CAnalysisF0DataPageItem(CAnalysisViewPage* page) : CAnalysisDataPageItem(page) {}
    BOOL CreateContents() override;
    BOOL RefreshContents() override;
    void FillDataRun(CVekfile* source, CVekfile* target) override;
    int IsTimeSeries() const { return m_bTimeSeries; }

protected:
    void ConfigureGrid() override;
    void ConfigureGraph() override;

private:
    int m_bTimeSeries = 1;
};

class CAnalysisVNVDataPageItem : public CAnalysisDataPageItem
{
    Q_OBJECT
public:
    explicit CAnalysisVNVDataPageItem(CAnalysisViewPage* page) : CAnalysisDataPageItem(page) {}
    BOOL CreateContents() override;
    void FillDataRun(CVekfile* source, CVekfile* target) override;

protected:
    void ConfigureGraph() override;
};

class CAnalysisTemperatureDifferenceDataPageItem : public CAnalysisDataPageItem
{
    Q_OBJECT
public:
    explicit CAnalysisTemperatureDifferenceDataPageItem(CAnalysisViewPage* page);
    BOOL CreateContents() override;
    void FillDataRun(CVekfile* source, CVekfile* target) override;
    // "#a - #b" of the analysis's probe pair (overlays named); empty when a
    // probe or its run is missing.
    static CString GetTemperatureDifferenceCaption(const CVekfile* run);
};
