// The grids of the data pages: one row per sample time, the time, the
// temperature of the selected probe and one or two columns of the values
// the page is about (the F0 time and number series, the product value, the
// temperature difference). They reuse the view-data grid's rows, scrolling,
// colours and zone markers, and keep three displays on one time: scrolling
// the grid moves the cursors of its data chart and of the main graph, and
// either cursor scrolls the grid.
#pragma once

#include "kalvix/analysisui/ui/pages/view_data_grid.h"

#include <initializer_list>

class CAnalysis;
class CAnalysisParameters;
class CTemperatureDifferenceDataGraphView;

class CAnalysisDataGrid : public CViewDataGrid
{
    Q_OBJECT
public:
    CAnalysisDataGrid(QWidget* owner, CAnalysis* analysis);
    ~CAnalysisDataGrid() override;

    // Takes the document's run with the probe (a global index; -1 keeps the
    // selection) and its rows; the columns are set up again when asked or
    // when there are none. 0 without a run (or, for the temperature
    // difference, without its parameters: the previous run stays).
    virtual int SetRun(CVekfile* run, int overlaysShown, int probe, int rebuildColumns);
    // The main graph view window (hears "Analysis View: Top Row Changed")
    // and its chart (holds its view-data cursor).
    void SetMainGraph(QObject* window, CGraph* chart);
    bool HookMainGraphCursor();
    bool HookDataGraphCursor() { return HookCursor(); }
    void ClearHooks();
    bool IsMainCursorHooked() const { return m_bMainCursorHooked; }

    int GetSelectedProbe() const { return m_nSelectedProbe; }
    int GetTemperatureIndex() const { return m_nTemperatureIndex; }
    CVekfile* GetDocumentRun() const { return m_pDocumentRun; }
    void SetTemperatureColumnShown(bool shown) { m_bTemperatureColumn = shown; }
    void SetCalculation(int index) { m_nCalculation = index; }
    int GetCalculation() const { return m_nCalculation; }
    // The last column and the widths of the shown columns.
    int GetLastColumn() const { return m_nLastColumn; }
    int GetDataColumnWidth(int column) const;
    bool IsDataColumnShown(int column) const;
    int GetColumnsWidth() const;
    // Column 0 the time, 1 the temperature, then the kind's value headings.
    CString GetColumnHeading(int column) const;
    virtual CString GetValueHeading(int column) const = 0;
    // A cell's text and background; column 1 the temperature, 2 and 3 the
    // derived values. An empty text where the row has no sample.
    void GetDataCell(std::int64_t row, int column, CString& text, COLORREF& colour) const;
    // The width and height that hold the columns, the bar and whole rows
    // within the room given.
    QSize FitToRoom(const QSize& room) const;

    void OnVScroll(int code, int position) override;
    int OnCursorMoved(const CMilliseconds& time) override;
    int SyncToCursor() override;
    void OnHeaderLeftClick(const QPoint&) override {}
    void OnHeaderRightClick(const QPoint&) override {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    virtual void SetupColumns() = 0;
    // Columns 0 and 1 (time, temperature) and the kind's value columns.
    void SetupTimeAndTemperatureColumns(std::initializer_list<int> valueWidths, std::initializer_list<char> valueShown);
    // The derived value of a column at the probe's sample: false when none.
    virtual bool DerivedCell(int column, int sample, double temperature, CString& text, bool& alarm) const = 0;
    // The probe whose samples the derived cells read: its run and index.
    virtual const CProbeResult* CellProbe(const CVekfile** owner, int* local) const;
    CString InvalidText() const;
    const CAnalysisParameters* RunParameters(int type) const;
    void SendToMainGraph();
    // A cell of the probe of owner at the row: the value and the sample.
    bool ProbeValueAtRow(std::int64_t row, const CVekfile* owner, int local, double& value, int& sample) const;

    CAnalysis* m_pAnalysis;
    int m_nSelectedProbe = 0;
    int m_nTemperatureIndex = 0;
    bool m_bTemperatureColumn = true;
    QObject* m_pMainWindow = nullptr;
    QPointer<CGraph> m_pMainGraph;
    bool m_bMainCursorHooked = false;
    bool m_bLocate = true;
    CVekfile* m_pDocumentRun = nullptr;
    int m_nLastColumn = 2;
    std::vector<int> m_widths;
    std::vector<char> m_shown;
    int m_nCalculation = 0;
};

class CAnalysisF0DataGrid : public CAnalysisDataGrid
{
    Q_OBJECT
public:
    using CAnalysisDataGrid::CAnalysisDataGrid;
    void SetNumberColumnShown(bool shown) { m_bNumberColumn = shown; }
    // The heading of the F column names PU (the view options' switch).
    void SetPuForF0(bool pu) { m_bPuForF0 = pu; }
    CString GetValueHeading(int column) const override;

protected:
    void SetupColumns() override;
    bool DerivedCell(int column, int sample, double temperature, CString& text, bool& alarm) const override;

private:
    bool m_bNumberColumn = true;
    bool m_bPuForF0 = false;
};

class CAnalysisVNVDataGrid : public CAnalysisDataGrid
{
    Q_OBJECT
public:
    using CAnalysisDataGrid::CAnalysisDataGrid;
    CString GetValueHeading(int column) const override;

protected:
    void SetupColumns() override;
    bool DerivedCell(int column, int sample, double temperature, CString& text, bool& alarm) const override;
};

class CAnalysisTemperatureDifferenceDataGrid : public CAnalysisDataGrid
{
    Q_OBJECT
public:
    CAnalysisTemperatureDifferenceDataGrid(QWidget* owner, CAnalysis* analysis);
    int SetRun(CVekfile* run, int overlaysShown, int probe, int rebuildColumns) override;
    CString GetValueHeading(int column) const override;
    void SetDataGraphView(CTemperatureDifferenceDataGraphView* view) { m_pGraphView = view; }
    bool GetTimeRange(CMilliseconds& start, CMilliseconds& end, CMilliseconds& step) const override;
    // A live difference shows its newest page, counted from the difference's
    // sample at the run's start.
    void GetCompactRange(std::int64_t& first, int& highlighted, std::int64_t& last) const override;
    int IsAlarmOn() const { return m_bAlarmOn; }
    double GetAlarmLimit() const { return m_dAlarmLimit; }

protected:
    void SetupColumns() override;
    bool DerivedCell(int column, int sample, double temperature, CString& text, bool& alarm) const override;
    const CProbeResult* CellProbe(const CVekfile** owner, int* local) const override;
    bool FollowsLiveData() const override;

private:
    int m_bAlarmOn = 0;
    double m_dAlarmLimit = 0.0;
    int m_nProbeOrder = 0;
    int m_nRunA = -1, m_nProbeA = 0, m_nRunB = -1, m_nProbeB = 0;
    CTemperatureDifferenceDataGraphView* m_pGraphView = nullptr;
};
