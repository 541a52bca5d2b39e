// The chart beside a data page's grid. It owns a private run whose probe
// traces hold an analysis's derived values (F0, product value, temperature
// difference) instead of temperatures, so the ordinary trace, zone, axes and
// cursor plug-ins draw them. Its view-data cursor keeps step with the grid:
// the grid's "Analysis View: Top Row Changed" moves the cursor, and a moved
// cursor brings the grid to it. The three kinds (data_graph_view_kinds.h)
// decide what the private run holds, how the value axis is titled and
// labelled, which limits are drawn and how the private run grows with the
// document's run.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/types.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CAnalysisViewOptions;
class CGAreaRange;
class CGAxes;
class CGColouredLine;
class CGMousePosition;
class CGProbeResult;
class CGViewDataCursor;
class CGZones;
class CGraph;
class CProbeColors;
class CUnitsFormatter;
class CVekfile;
class CZoom;
class QLabel;
struct SAxisLabelRequest;
struct SValueConversion;

// The ids of the three kinds' windows.
inline constexpr unsigned kF0DataGraphId = 1000;
inline constexpr unsigned kVnvDataGraphId = 1001;
inline constexpr unsigned kTemperatureDifferenceDataGraphId = 1002;

namespace data_graph_view {

// The axis ranges a data chart shows for a full extent: the value range
// (converted to degrees F when asked, as an absolute value or a difference)
// and the time range, widened where they are too narrow (time under 100 ms by
// 50 each side, values under 4 by 2 each side; a time extent without data
// reads 0..100) and given margins of 5 % of the values (1 when that is 0)
// and 3 % of the time.
struct SAxisRanges
{
    double low = 0.0;
    double high = 0.0;
    double start = 0.0;
    double end = 0.0;
};
SAxisRanges FitRanges(const CZoom& full, bool fahrenheit, bool differences);
// The narrow ranges widened as FitRanges does, without margins.
void WidenRanges(SAxisRanges& ranges);
// The value axis's label format: the base with one more leading "#" for
// every division by 10 that keeps the highest value above 10.
std::string ValueAxisFormat(const std::string& base, double highest);
// A trace's legend text: prefix and probe name joined by a space (or the
// name alone), " (marked)" when the run is marked, then the label.
std::string LegendText(const std::string& prefix, const std::string& probeName, const std::string& marked,
                       const std::string& label);
// The hint names the nearest trace only within 3 % of the value axis span.
inline constexpr double kHintDistance = 0.03;
bool IsNearEnoughForHint(double pointerValue, double traceValue, double span);
// Line 0 of the limit lines is left off: lines 1..19 carry limits.
inline constexpr int kLimitLineCount = 20;

} // namespace data_graph_view

// What a data chart asks of the page item that holds it (its parent).
class CDataPageItemHost
{
public:
    virtual ~CDataPageItemHost() = default;
    // The grid follows the chart's cursor.
    virtual void ForwardGridCommand() = 0;
    // The page's probe selector takes the entry of the chosen trace.
    virtual void SelectProbeOnPage(int entry) = 0;
    // The read-out of the pointer (empty: cleared).
    virtual void SetStatusText(const std::string& text) = 0;
    // A chart whose private run holds no probe asks for a new one (built
    // from the document's run as it stands now).
    virtual void RebuildDataRun() = 0;
};

class CDataGraphView : public QWidget
{
    Q_OBJECT
public:
    CDataGraphView();
    ~CDataGraphView() override;

    // The window, a child of the parent with the id, and its chart with the
    // axes; false without a parent.
    bool Create(const std::string& name, const QRect& rect, QWidget* parent, unsigned id);
    void SetUnitsFormatter(const CUnitsFormatter* formatter);
    void SetTitleVisible(int visible);
    void SetLegendVisible(int visible);
    void SetZoomEnable(int enable);
    void SetScrollEnable(int enable);
    void SetViewOptions(CAnalysisViewOptions* options) { m_pOptions = options; }
    void SetProbeColours(const CProbeColors* colours) { m_pProbeColours = colours; }

    // --- the private run
    // Takes ownership of a new private run and rebuilds the chart from it.
    virtual void SetRun(CVekfile* run) = 0;
    // Brings the private run up to date with the document's run (only what
    // is new).
    virtual void UpdateFromRun(CVekfile* documentRun) = 0;
    // Says on the chart why a probe's series has no value where the page's
    // grid reads n/a (a line under the plot's title); nothing in most kinds.
    virtual void ExplainMissingValues(const CVekfile* documentRun) { (void)documentRun; }
    // The status-bar text of the pointer at (time, value); empty outside.
    virtual std::string FormatReadout(double time, double value) const = 0;
    // The text of one axis label: run time on the time axis, the kind's
    // value text on the value axis; 0 when the handler declines.
    int GetAxisLabelText(const SAxisLabelRequest& request);
    // A value axis label of the kind; proposed is the chart's own text.
    virtual std::string ValueLabelText(double value, const std::string& proposed) const = 0;
    // The analysis type whose series the view plots.
    virtual int GetAnalysisType() const = 0;
    // Asks the page item for a new private run when this one holds no probe
    // (the results had no series yet when it was built); true when asked.
    bool RebuildWhenEmpty();

    CVekfile* GetRun() const { return m_pRun.get(); }
    CGraph* GetGraph() const { return m_pGraph; }
    CGAxes* GetAxes() const { return m_pAxes.get(); }
    CGZones* GetZones() const { return m_pZones.get(); }
    CGViewDataCursor* GetCursor() const { return m_pCursor.get(); }
    CGColouredLine* GetLimitLines() const { return m_pLimitLines.get(); }
    CGAreaRange* GetAreaRange() const { return m_pAreaRange.get(); }
    int GetTraceCount() const { return static_cast<int>(m_traces.size()); }
    CGProbeResult* GetTrace(int index) const;
    std::string GetTraceLegendText(int index) const;
    int IsFullExtent() const { return m_bFullExtent; }
    void FitAxesToRun();
    // Removes every trace plug-in from the chart (last first) and the list.
    void RemoveProbeTraces();

    // --- selection, cursor and grid
    void SelectProbe(int probeIndex, int runIndex, int globalIndex);
    int GetSelectedProbe() const { return m_nSelectedProbe; }
    int GetSelectedRun() const { return m_nSelectedRun; }
    int GetSelectedGlobalProbe() const { return m_nSelectedGlobal; }
    // The grid's top row moved: the cursor follows (0 answered).
    LRESULT OnTopRowChanged(const CMilliseconds& time);
    // The axes' zoom (zoomed 1 / undone 0) or scroll (code 4).
    int OnZoom(int code, int zoomed, double left, double right, double top, double bottom);
    // The pointer rested at (time, value): the hint names the nearest trace
    // within 3 % of the value span; true when one is shown.
    bool ShowProbeHint(double time, double value, long x, long y);
    void HideProbeHint();
    QLabel* GetProbeHint() const { return m_pHint; }
    int ConvertsToFahrenheit() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The shared steps of SetRun around the kind's own: repaint batch,
    // traces removed, run stored, axes and titles, plug-ins, options, fit.
    void BeginSetRun(CVekfile* run);
    void FinishSetRun();
    // Traces of one run of the private run (-1 the base).
    void AddProbeTraces(CVekfile* run, int runIndex);
    void MakeZones();
    void MakeMouseReadout();
    void MakeCursor(const std::string& unitText, bool widen);
    void MakeAreaRange();
    void ApplyChartOptions();
    // The value axis title and its label format from the private run's
    // highest value.
    void ApplyValueAxis(const std::string& title, const std::string& baseFormat);
    void RefreshAfterUpdate(const CVekfile* documentRun);
    // The run time of a time on the private run's clock.
    std::string RunTimeText(double time) const;
    int OnConvertValue(const SValueConversion& conversion) const;
    void OnCursorEvent(int code, CGProbeResult* trace);
    void ForwardToGrid();
    void SelectOnPage(int entry);
    // The kind's name of its plug-ins and traces.
    std::string PluginName(const char* word) const { return m_strTitle + m_strNamePrefix + word; }

    CGraph* m_pGraph = nullptr;
    std::unique_ptr<CGAxes> m_pAxes;
    std::unique_ptr<CGZones> m_pZones;
    std::unique_ptr<CGAreaRange> m_pAreaRange;
    std::unique_ptr<CGColouredLine> m_pLimitLines;
    std::unique_ptr<CGViewDataCursor> m_pCursor;
    std::vector<std::unique_ptr<CGProbeResult>> m_traces;
    std::vector<std::string> m_legendTexts;
    int m_bShowProbeLabels = 1;
    std::unique_ptr<CGMousePosition> m_pMouse;
    std::unique_ptr<CVekfile> m_pRun;
    std::string m_strTitle;
    int m_bTitleVisible = 1;
    int m_bLegendVisible = 0;
    int m_bZoomEnabled = 1;
    int m_bScrollEnabled = 1;
    CAnalysisViewOptions* m_pOptions = nullptr;
    const CProbeColors* m_pProbeColours = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;
    int m_nTemperatureUnit = 0;
    int m_bValuesAreTemperatures = 0;
    int m_bValuesAreDifferences = 0;
    int m_nSelectedProbe = 0;
    int m_nSelectedRun = -1;
    int m_nSelectedGlobal = 0;
    int m_bFullExtent = 1;
    QLabel* m_pHint = nullptr;
    std::string m_strNamePrefix = "F0DataGraphView";
    int m_bHighlightSelected = 1;
    bool m_bInside = false;
};
