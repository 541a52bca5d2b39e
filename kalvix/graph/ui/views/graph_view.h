// The main chart view: the document's current run as a profile chart
// (temperatures against time, every probe and overlay with the oven zones,
// bars, cursors, memos, legend and the deviation graph below), as a 3-D
// chart or a thermo graph, and the current trend analysis as a trend chart.
// Each display is a chart window of its own, made once with its elements;
// the view only shows, hides, fills and empties them. The document drives
// the view with update hints; the charts are (re)built lazily at the next
// paint. The view owns no model data: it reads the run, the trend analysis
// and the options through its context.
//
// The work is split by topic: graph_view.cpp (creation, layout, drawing),
// graph_view_update.cpp (the hints), graph_view_profile.cpp (the profile
// chart), graph_view_traces.cpp (probe traces), graph_view_legend.cpp,
// graph_view_limits.cpp (limit lines, curves), graph_view_zoom.cpp,
// graph_view_callbacks.cpp (chart callbacks), graph_view_menu.cpp (mouse
// and context menu), graph_view_charts.cpp (3-D, thermo and trend charts).
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/views/graph_right_axis_controller.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CTRect;
class CProduct;
class CToleranceCurve;
class CTuvelar;
class QFontMetrics;
class QImage;
class QPoint;
class CGAreaRange;
class CGAxes;
class CGColouredLine;
class CGDraggableCursor;
class CGEditableRange;
class CGGraphLimits;
class CGLegend;
class CGLineTools;
class CGMemos;
class CGMimicBar;
class CGMousePosition;
class CGOvenBar;
class CGProbeResult;
class CGProfileZones;
class CGQIBand;
class CGRanges;
class CGSlopeMarkers;
class CGThermoGraph;
class CGToleranceCurve;
class CGTrend;
class CGZentrioTrend;
class CGViewDataCursor;
class CGZones;
struct SOvenStartCursorOptions;
class C3DGraphWindow;
struct C3DGraphLine;
class CGlobalOptions;
class CGraph;
class CGraphOptions;
class CGraphPlugin;
class CHintFlag;
class CProbeResult;
class CRecipePredictionProcessLimits;
struct SSlopeIndicator;
struct SToleranceCurvePointMovedEvent;
class CProbeColors;
class CSimpleGraphView;
class CSimpleTrendAnalysis;
class CUnitsFormatter;
class CVekfile;
struct SAxesZoomEvent;
struct SMemoMovedEvent;
struct SSlopeMarkerMovedEvent;
struct SAxisLabelRequest;
struct SValueConversion;

// A context-menu item: a command (id), a separator (id 0, no items) or a
// popup (its items).
struct SGraphMenuItem
{
    UINT id = 0;
    std::string text;
    bool enabled = true;
    bool checked = false;
    bool popup = false;
    std::vector<SGraphMenuItem> items{};
    bool IsPopup() const { return popup || !items.empty(); }
};

// The items of a context menu while the view prepares it.
struct SGraphMenu
{
    std::vector<SGraphMenuItem> items;
    void Grey(UINT id);
    void Check(UINT id, bool checked);
    void Remove(UINT id);
    const SGraphMenuItem* Find(UINT id) const;
};

// What the view reads of the application and the document. The document
// template fills it; a missing shared object is taken from the application's
// services.
struct SGraphViewContext
{
    CGlobalOptions* globalOptions = nullptr;
    CUnitsFormatter* unitsFormatter = nullptr;
    // The document's current run and trend analysis (null: none).
    std::function<CVekfile*()> run;
    std::function<CSimpleTrendAnalysis*()> trend;
    // The installation's product family (EProductFamily); 0: the global
    // options' own.
    int productFamily = 0;
    // The results set of the run the user selected last (its index in the
    // run, -1 for none).
    std::function<int()> selectedResultsSet;
    // Whether the user's feature (by number) is shown; all are without it.
    std::function<bool(int)> isFeatureShown;
    // Whether the user shows an analysis kind; all are without it.
    std::function<bool(int)> isAnalysisShown;
    // Whether the document lets the user edit the run's points (all runs
    // without it), and its recalculation of a run whose points were dragged.
    std::function<bool()> isRunEditable;
    std::function<void()> recalculateEditedRun;
    // A tolerance curve was changed on the chart (the document's edit state
    // becomes modified).
    std::function<void()> markEditModified;
    // How the prediction shown was made (the document's prediction mode);
    // -1 when no prediction is shown.
    std::function<int()> predictionShownKind;
    // The target profile of the prediction shown (null otherwise).
    std::function<CToleranceCurve*()> predictionTargetProfile;
    // Whether a product is a board that carries a run (named so in the
    // prediction's title).
    std::function<bool(const CProduct*)> productCarriesRun;
    // The predicted run of the prediction when the current entry is the
    // prediction's (null otherwise).
    std::function<CVekfile*()> predictedRun;
    // The animation window's virtual probe (its run, null without one, and
    // the probe's index) and the time it shows.
    std::function<CVekfile*(int& probeIndex, CMilliseconds& time)> animationVirtualProbe;
    // Makes the prediction's animation window as a child of the view (null
    // when there is nothing to animate); the view keeps it for its life.
    std::function<QWidget*(QWidget* parent)> createAnimationWindow;
    // The document edits the tolerance curves on the chart.
    std::function<bool()> isCurveEditing;
    // While an entry closes: its run or trend analysis (null when none, or
    // when the view is not told which), whose zooms go with it.
    std::function<const void*()> closingEntry;
    // What the analysis view last told the view of its view-data table (the
    // value of its "View Data Visible" message); -1 without an analysis view.
    std::function<int()> analysisViewDataState;
    // A line of the oven-start line tool was dragged (its index and time):
    // the oven-start or zone-length adjustment takes it.
    std::function<void(int index, const CMilliseconds& time)> ovenStartLineMoved;
    // The process limits of the prediction shown when it was made under
    // them (null otherwise).
    std::function<const CRecipePredictionProcessLimits*()> predictionProcessLimits;
    // The document updates every view with a hint (the view's own zoom and
    // cursor writes), and the commands of the view's context menu.
    std::function<void(int hint)> updateAllViews;
    std::function<void(UINT command)> runCommand;
    // The first popup of a menu resource; empty when there is none.
    std::function<std::vector<SGraphMenuItem>(UINT resource)> loadMenu;
    // The document's states the menu looks at (EGraphDocumentState bits).
    std::function<int()> documentState;
    // The frame's mouse read-out (its status bar's second pane); an empty
    // text clears it.
    std::function<void(const std::string&)> showStatusText;
    // The area-under-curve (12) or solar (27) range was dragged on the
    // chart (start and end in ms): the document hands it to the open
    // option window.
    std::function<void(int analysisType, double startMs, double endMs)> analysisRangeDragged;
    // A survey set point's windows were dragged (window start and end,
    // second window start and end, in ms): the open range dialog takes them.
    std::function<void(double startMs, double endMs, double secondStartMs, double secondEndMs)> setPointRangesDragged;
    // Whether the drag just reported was stored into its set point (the
    // survey's range window is open and maps it onto the run's samples):
    // the ranges then show the stored window.
    std::function<bool()> setPointWindowStored;
    // The analysis of the type is calculated again and the pages refreshed.
    std::function<void(int analysisType)> recalculateAnalysis;
    // A setting of the current run changed on the chart (the wave pre-heat
    // time): the run is marked modified, calculated again and redrawn.
    std::function<void()> recalculateChangedRun;
    // The run file behind a trend point, loaded and prepared as the
    // document prepares the runs it opens (set-up defaults, its analyses,
    // overlays synchronised, calculated) for the run preview; null when the
    // file cannot be loaded.
    std::function<std::unique_ptr<CVekfile>(const CString& path)> loadPreviewRun;
    // A memo dragged on the chart: its index among the run's memos (runMemo)
    // or the recipe's, its pointer's end and its text's place (ms, °C).
    std::function<void(int index, BOOL runMemo, const CMilliseconds& endTime, double endValue,
                       const CMilliseconds& textTime, double textValue)>
        moveMemo;
    // A slope marker dragged: its index and its first and second point
    // (ms, °C).
    std::function<void(int index, const CMilliseconds& firstTime, double firstValue, const CMilliseconds& secondTime,
                       double secondValue)>
        moveSlopeMarker;
    // A command of the memo or slope-marker menu on the one clicked: 32993
    // edits the run's memo, 32994 deletes it, 32997 deletes the marker.
    std::function<void(UINT command, int index)> markerCommand;
};

enum EGraphDocumentState
{
    kDocumentLiveRun = 1,        // the document shows a live run
    kDocumentRangeEditing = 2,   // one of the range-editing states
    kDocumentAdjusting = 4,      // adjusting the oven start or zone lengths, or an edit state
    kDocumentOvenStartTool = 8,  // the oven-start adjustment is open
    kDocumentZoneLengthTool = 16, // the zone-length adjustment is open
};

// One zoom with its kind (0 full, 1 automatic, 2 saved, 3 user) and the
// saved zoom's index (-1 for the other kinds).
struct SGraphZoomState
{
    CZoom zoom;
    int kind = 0;
    int index = -1;
};

// The zooms the view keeps for one run or trend analysis.
struct SGraphZooms
{
    const void* owner = nullptr;
    // The trend's parameters set the entry belongs to (-1 for a run).
    int item = -1;
    CZoom full;
    SGraphZoomState previous;
    SGraphZoomState current;
    BOOL userZoomFlag = FALSE;
    // Set while the entry follows a live run's readings: its full zoom is
    // then the live window, not the run's whole time range.
    bool liveWindow = false;

    // The live window as the full and current zoom, and as the zoom to go
    // back to.
    void FollowLiveWindow(const CZoom& live)
    {
        full = live;
        current = {live, 0, -1};
        previous = current;
        liveWindow = true;
    }
};

class CGraphView : public QWidget
{
    Q_OBJECT
public:
    explicit CGraphView(QWidget* parent = nullptr);
    ~CGraphView() override;

    // --- creation --------------------------------------------------------
    void SetContext(SGraphViewContext context);
    const SGraphViewContext& GetContext() const { return m_context; }
    // Makes the chart windows and their elements, named prefix + suffix.
    // FALSE, with no chart or element made, when a shared object (global
    // options, units formatter, probe palette) is missing.
    BOOL Create(const CString& namePrefix = "Graph");
    BOOL IsCreated() const { return m_profileChart != nullptr; }
    const std::string& GetNamePrefix() const { return m_namePrefix; }

    // --- the document's hints ------------------------------------------
    void OnUpdate(int hint, const CHintFlag* flag);
    void OnUpdate(int hint, DWORD flags);
    void OnDocumentUpdate(int hint) { OnUpdate(hint, DWORD(0)); }
    // The part of the view that depends on the run drawn again for it.
    void RefreshRunDependent(const CVekfile* run);

    // --- charts -----------------------------------------------------------
    CGraph* GetProfileChart() const { return m_profileChart; }
    CGraph* Get3DChart() const { return m_chart3D; }
    CGraph* GetThermoChart() const { return m_thermoChart; }
    CGraph* GetTrendChart() const { return m_trendChart; }
    CSimpleGraphView* GetDeviationGraph() const { return m_deviationGraph; }
    CGraph* GetDeviationGraphChart() const;
    // The second chart: the deviation graph while it is shown, else none.
    CGraph* GetSecondGraph() const;
    BOOL IsProfileChartVisible() const;
    BOOL Is3DChartVisible() const;
    // The probe-lines window that stands in for the 3-D chart is shown.
    BOOL IsLines3DWindowVisible() const;
    BOOL IsThermoChartVisible() const;
    BOOL IsTrendChartVisible() const;
    BOOL GetVisibleChartKind(int& kind) const;
    CGraph* GetVisibleChart() const;
    static CGraphPlugin* FindPluginByType(const CGraph* chart, const char* typeName);
    static CGraphPlugin* FindPluginByName(const CGraph* chart, const std::string& name);
    // An element of a chart by its name suffix (the prefix added).
    CGraphPlugin* FindElement(const CGraph* chart, const char* suffix) const;
    // The wave pre-heat cursor dropped at a time: the recipe's wave-solder
    // pre-heat time becomes it and the run is calculated again. 1 when
    // taken.
    int OnWavePreHeatCursorEvent(CGDraggableCursor* cursor, const CMilliseconds* time);
    CGDraggableCursor* GetWavePreHeatCursor() const { return m_wavePreHeatCursor; }
    CGraphRightAxisController& GetRightAxis() { return m_rightAxis; }
    CGLegend* GetProfileLegend() const { return m_profileLegend; }

    // The thermo graph's top axis: the smallest label step by length unit.
    static double ThermoTopAxisMinimumStep(int lengthUnit);

    // --- display mode -----------------------------------------------------
    // 0 profile, 1 3-D, 3 to 5 the empty live displays, 6 thermo graph, 7
    // trend chart. Returns the mode set.
    int SetDisplayMode(int mode);
    int GetDisplayMode() const { return m_displayMode; }
    // Whether the run, drawn now, shows the live session's notice instead of
    // its traces: a live run still waiting for its readings while the session
    // shows the notice. Another run is drawn, also while the notice is up.
    bool ShowsLiveNoticeFor(const CVekfile* run) const;
    int GetPreviousDisplayMode() const { return m_previousDisplayMode; }
    static BOOL IsEmptyDisplayMode(int mode) { return mode >= 3 && mode <= 5; }

    // --- state read by the document and the tests -----------------------
    BOOL IsViewReady() const { return m_viewReady; }
    BOOL IsProfileBuilt() const { return m_profileBuilt; }
    BOOL IsProfileZoomPending() const { return m_profileZoomPending; }
    BOOL IsLiveMode() const { return m_liveMode; }
    // The document tells the view, as another entry becomes current, whether
    // it is a run the live session records: the titles, margins and zooms of
    // a recorded run chosen during a session are those of a recorded run.
    void SetShowsLiveRun(BOOL live) { m_liveMode = live; }
    // What the live run's title says beside its zoom while it waits for a
    // logger that is not heard (empty: nothing); a recorded run's title
    // never says it.
    void SetLiveNote(const std::string& note);
    const std::string& GetLiveNote() const { return m_liveNote; }
    BOOL IsUpdateLocked() const { return m_updateLocked; }
    BOOL IsDeviationGraphShown() const { return m_deviationGraphShown; }
    double GetDeviationGraphHeight() const { return m_deviationGraphHeight; }
    BOOL IsAnimationShown() const { return m_animationShown; }
    void SetAnimationWindow(QWidget* window) { m_animationWindow = window; }
    QWidget* GetAnimationWindow() const { return m_animationWindow; }
    // Line 1 of the limit lines at the animation's time, while the animation
    // shows a virtual probe; 1 when drawn.
    int ShowAnimationTimeLine();
    void SetViewDataVisible(BOOL visible) { m_viewDataVisible = visible; }
    BOOL IsViewDataVisible() const { return m_viewDataVisible; }
    void SetLoggerAttributes(int sampleCount, const CMilliseconds& duration);
    // How many times the view repainted after a hint (tests).
    long GetRepaintCount() const { return m_repaintCount; }

    // --- layout -----------------------------------------------------------
    // The run tab strip sits over the top of the view.
    void SetTopMargin(int pixels);
    int GetTopMargin() const { return m_topMargin; }
    void SetProfileChartMargins();
    void SetTrendChartMargins();
    // The elements' texts from the language pack (again after the
    // language changed).
    void LoadElementTexts();
    void ShowProfileChart();
    void Show3DChart();
    void ShowThermoGraphChart();
    void ShowTrendChart();
    // Paints the empty view (variant 0 to 3) into the painter.
    void PaintEmptyView(QPainter& painter, int variant);
    const CTuvelar& GetAssistant() const { return *m_assistant; }

    // --- chart building ---------------------------------------------------
    int BuildProfileChart();
    void ApplyOptionsToProfileChart(CGraph* chart);
    void AlignDeviationGraphLabels();
    BOOL AreZonesShown() const;
    void AddProbeSeries(CVekfile* run);
    // The predicted run's probes over the prediction's run, shaded as its
    // first overlay; nothing unless the prediction's entry is current.
    void AddPredictionProfileSeries();
    void RemoveProbeSeries(CGraph* chart);
    void ReleaseSeriesData(CGraph* chart);
    BOOL IsProbeSeriesVisible(int probeIndex, const CVekfile* run) const;
    BOOL HasProbeSeries() const;
    BOOL HasAllProbeSeries() const;
    void SetProbeSeriesEditable(BOOL editable);
    void AddLegend(CVekfile* run);
    // The chart asks where its legend goes: under the header, as high as
    // given; 0 when nothing is plotted.
    int PositionLegend(CGraph* chart, long& left, long& top, long& right, long& bottom);
    // Where a legend row's symbol and text start; a row within a text
    // height of the legend's bottom goes off the chart (10000).
    int PlaceLegendItem(long symbolWidth, long& textLeft, long itemTop, long& symbolLeft, long textHeight) const;
    BOOL HasActiveSeries() const;
    // Whether a result picture and its caption stand above the legend: a
    // compared run's chart (run types 5 and 7) with the legend shown.
    BOOL HasLegendHeader() const;
    // The result the header shows: 0 failed, 1 warning, 2 passed (or none).
    int GetHeaderKind() const;
    // The result picture of the header for a result (by the kind of run).
    UINT GetHeaderBitmapId(int kind) const;
    // The caption over the result picture: for a run, with its result in
    // words ("Result: Failed"), the whole run's, saying so over a zoom.
    std::string GetHeaderCaption() const;
    // The picture of a header bitmap: the language pack's, else the
    // program's own lamps; null for an id it does not know.
    static QImage LoadHeaderBitmap(UINT id);
    // Drawn after the chart: the result caption and picture over the
    // legend, the legend's caption above it.
    void DrawChartHeader(CGraph* chart);
    // The unit over the colour scale of the 3-D and thermo charts.
    void DrawScaleCaption(CGraph* chart);
    const CRect& GetLegendRect() const { return m_legendRect; }
    int GetTitleBitmapHeight() const { return m_titleBitmapHeight; }
    void FillLimitLines(CVekfile* run);
    // Line 1 at the animation's time (no repaint); false when not shown.
    bool SetAnimationTimeLine();
    // The first slot of the threshold lines: the levels fill the slots up
    // to 19, never below slot 2 (slots 0 and 1 are the liquidus and the
    // animation's time), one less when the oven-start line is wanted.
    static int FirstThresholdSlot(int levels, bool ovenStartLine);
    int GetOvenStartLineIndex() const { return m_ovenStartLineIndex; }
    void AddToleranceCurves(CVekfile* run);
    // The prediction's target profile when the prediction is shown.
    void AddPredictionTargetProfile();
    // The animation's virtual probe as a trace after the others; 1 when
    // added.
    int AddAnimationVirtualProbe(CVekfile* run, int probeIndex);
    // The curves that may be edited on the chart become editable (or not).
    void SetToleranceCurvesEditable(BOOL editable);
    // The process window of a prediction made under process limits around
    // the run: the liquidus line, the peak limits across the window of the
    // times above liquidus, the window's edges, two dimension lines for the
    // shortest and longest time and the steepest selected probe's slope.
    void FillPredictionProcessLimits(const CRecipePredictionProcessLimits* limits, CVekfile* run);
    // A line at each temperature limit of the recipe's maximum/minimum
    // alarms that is switched on (maximum above, maximum below, minimum
    // below), labelled with its value.
    void FillAlarmLimitLines(CVekfile* run);
    CGGraphLimits* GetPredictionLimits() const { return m_eosLimits; }
    CGGraphLimits* GetAlarmLimits() const { return m_alarmLimits; }
    // The ends of a slope indicator through (time, value) at the slope
    // (degrees per ms), a tenth of the plot's width long on the screen for
    // a plot of width x height pixels showing span degrees over duration ms;
    // both ends 0 when it cannot be drawn.
    static void PlaceSlopeIndicator(SSlopeIndicator& indicator, double slope, double time, double value, double span,
                                    double duration, int width, int height);
    int BuildThermoGraphChart();
    int BuildTrendChart();
    // The trend element on the current parameters of the trend, the chart's
    // titles; the options' grids, wall and the limit lines (the target, and
    // the limits of a two- or four-column limit table).
    void SetUpTrend(CSimpleTrendAnalysis* trend);
    void ApplyOptionsToTrendChart();
    // The trend chart's time axis is labelled with dates, its value axis by
    // the kind of the current trend parameters' values.
    int OnTrendAxisLabelEvent(const SAxisLabelRequest& request) const;
    // A trended value of the current parameters between its stored units
    // and what the trend chart shows: temperatures and differences in the
    // display unit, times in seconds, slopes per second, F0 values in
    // minutes; the two are exact inverses. Unchanged without a trend.
    double TrendValueToDisplay(double value) const;
    double TrendValueFromDisplay(double value) const;
    double ConvertTrendValue(double value, bool toDisplay) const;
    // A shown trend value as a label text: false when the chart's own
    // number stays.
    bool FormatTrendValue(double value, std::string& text) const;
    // The trend's value axis by what the current trend parameters trend: an
    // area under the curve takes whole steps and wider labels.
    void SetTrendValueAxis(bool wide);
    static constexpr int kTrendAreaUnderCurveType = 12;
    CGColouredLine* GetTrendLimitLines() const { return m_trendLimitLines; }
    int Build3DChart();
    // The graph options on the 3-D chart's surface and axes.
    void ApplyOptionsTo3DChart();
    // The surface's rotation and elevation back into the graph options, after
    // the user turned it.
    void KeepSurfaceAngles();
    // The palette range and the distance axis of the thermo graph from the
    // graph options.
    void ApplyOptionsToThermoGraph();
    void EmptyView();
    // The chart's title line 1 (an empty text leaves it).
    static void SetGraphTitle(CGraph* chart, const std::string& title);

    // --- zooms ------------------------------------------------------------
    SGraphZooms* GetCurrentZoomEntry() const { return m_currentZoom; }
    SGraphZooms* SelectZoomList(const void* owner, bool create);
    void RemoveZoomList(const void* owner);
    // An entry of the current zoom list: of a run index 0, of a trend
    // analysis the entry of its parameters set index; null when none.
    const SGraphZooms* GetZoomEntry(int index) const;
    void ApplyZoom(int kind, const CZoom* zoom, int index);
    void ApplyZoomEntry(const SGraphZoomState& state) { ApplyZoom(state.kind, &state.zoom, state.index); }
    void ReapplyCurrentZoom();
    void ApplyInitialRunZoom();
    // An editor on the chart closed: the view-data cursor follows the
    // analysis view's table again.
    void RestoreAnalysisViewData();
    int SetAxesToZoom(const CZoom& zoom, BOOL withMargins, BOOL setLimits, BOOL set3D, const CVekfile* run);
    void UpdateZoomTitle(CGraph* chart, int kind, int index);
    static int FindSavedZoom(const CVekfile* run, const CZoom* zoom);
    static void AddZoomMargins(CZoom& zoom);
    static void IntersectZooms(CZoom& zoom, const CZoom& other);
    int OnZoomRectangle(int event, CGAxes* axes, const CTRect* rect);
    // The live window of a live run: the last telemetry period, its values
    // from the probes in it with margins; FALSE without data.
    BOOL ComputeLiveZoom(const CVekfile* run, CZoom& zoom);
    // The zoom's high raised to the run's data maximum over every probe
    // when that is above it (without data the last maximum found counts).
    void ExtendZoomToDataMaximum(CZoom& zoom, const CVekfile* run);
    // A live run's zoom after new data: an automatic zoom grows with the
    // data, a saved or user zoom stays, the full zoom follows the live
    // window (hint flag 0x08 ends following the user's zoom).
    void UpdateLiveZoom(CVekfile* run, SGraphZooms* entry, DWORD flags);
    // The live zoom worked out again for a run the view keeps zooms for
    // (nothing for a run it has never shown).
    void ReapplyRunZoom(CVekfile* run, DWORD flags = 0);
    // A live run's automatic zoom (worked out again first when asked),
    // raised to the data's maximum, becomes the run's zoom, its loggers'
    // and the entry's current one.
    void GrowAutomaticLiveZoom(CVekfile* run, SGraphZooms* entry, bool recompute);
    double GetLiveLastMaximum() const { return m_liveLastMaximum; }
    // The mark that the analysis zoom is in use: the zoom the user returns
    // to from the current one becomes the automatic zoom.
    void SetAnalysisZoomMark();

    // --- activation and the run tabs --------------------------------------
    // The frame made this view or another one active: with the view data
    // shown, the next zoom that changes no axis draws the bottom axis
    // again; the 3-D window hears whether the view is active.
    Q_INVOKABLE void OnActivateView(bool activate, QWidget* activated, QWidget* deactivated);
    // The main window was activated (state non-zero) or deactivated.
    Q_INVOKABLE void OnActivateFrame(int state);
    static BOOL IsAxisRedrawPending();
    static void SetAxisRedrawPending(BOOL pending);
    // A click on the run tab strip over the view (wParam 1 for the right
    // button, lParam its screen point) goes to the main window's handling;
    // 1 when handled, 0 without a main window.
    LRESULT OnTabControlClicked(WPARAM wParam, LPARAM lParam);
    void SetTabClickedHandler(std::function<void(bool right, const QPoint& point)> handler)
    {
        m_tabClickedHandler = std::move(handler);
    }

    // --- chart callbacks --------------------------------------------------
    int OnTemperatureValueEvent(const SValueConversion& value) const;
    int OnTemperatureDifferenceValueEvent(const SValueConversion& value) const;
    int OnHumidityValueEvent(const SValueConversion& value) const;
    int OnCustomUnitsValueEvent(const SValueConversion& value) const;
    int AcceptValueEvent(const SValueConversion& value) const;
    int OnLegendTextEvent(long index, std::string* text);
    // Labels of the time axes (the time in the user's time unit) and of the
    // thermo graph's distance axis; 2 when a text was made.
    int OnAxisLabelEvent(const SAxisLabelRequest& request) const;
    int OnBarLabelEvent(const SAxisLabelRequest& request) const;
    // A legend text shortened to a quarter of the chart's width (85 %).
    static std::string FitLegendText(const QFontMetrics& metrics, int chartWidth, const std::string& text);
    bool IsCelsiusDisplay() const;
    // Alt and the right button open the chart's editor through this (tests).
    void SetChartEditorRunner(std::function<void(CGraph*)> runner) { m_chartEditorRunner = std::move(runner); }
    // The context menu: built for the display and the run, shown at the
    // point of the chart; false when no menu shows.
    bool BuildContextMenu(SGraphMenu& menu);
    void PrepareContextMenu(SGraphMenu& menu, bool remove);
    UINT GetContextMenuResource() const;
    void ShowContextMenu(CGraph* chart, const QPoint& point);
    // The registered messages the view handles: the analysis view's top
    // row and view-data state, the deviation graph's height.
    void RegisterMessageHandlers();
    // The option windows of the area-under-curve and solar analyses: while
    // one is open its range on the chart follows the recipe (dragged, it
    // reports to the document); closed, the range goes.
    void RegisterAnalysisRangeHandlers();
    void OnAnalysisRangeOptionsChanged(int analysisType, bool recalculate);
    void HideAnalysisRange(int analysisType);
    // After the profile chart was built again: the ranges of open windows.
    void ReapplyAnalysisRanges();
    // Another entry shown or the entry closing: the furnace ranges, the
    // area-under-curve range and the solar range can no longer be dragged.
    void EndRangeEditing();
    // The furnace ranges take the current run's survey parameters (none
    // without them); unchanged parameters are left as they are.
    void ApplyFurnaceSurveyRanges();
    // The analysis type of the run's selected results set (99 for none).
    int GetSelectedResultsSetType(const CVekfile* run) const;
    // Another results set was selected: the furnace ranges mark the
    // survey's selected window while the survey's set is the one shown.
    void SelectFurnaceSurveyRange(const CVekfile* run);
    // The area under the curve is filled; in a solar installation only
    // while the area-under-curve results are the ones shown.
    void UpdateAreaUnderCurveMode(const CVekfile* run);
    CGEditableRange* GetAnalysisRange(int analysisType) const;
    bool IsAnalysisRangeOpen(int analysisType) const;
    int GetTrendPointIndex() const { return m_trendPointIndex; }
    // A memo or slope marker dragged on the profile chart goes to the
    // document in degrees C; 1 when it did.
    int OnMemoMoved(const SMemoMovedEvent& event);
    int OnSlopeMarkerMoved(const SSlopeMarkerMovedEvent& event);
    // The right button on a memo of the run (menu 3259) or a slope marker
    // (menu 3260) at the point of the chart: the chosen command acts on
    // that one; 1 when a menu showed.
    enum : UINT { kMemoMenuResource = 3259, kSlopeMarkerMenuResource = 3260 };
    int OnMemoContextMenu(int index, const QPoint& point);
    int OnSlopeMarkerContextMenu(int index, const QPoint& point);
    int GetMemoMenuIndex() const { return m_memoMenuIndex; }
    int GetSlopeMarkerMenuIndex() const { return m_slopeMarkerMenuIndex; }
    // The run of the trend point nearest the point of the trend chart (chart
    // coordinates) among the shown items' values, no further than maxPixels
    // away (any distance when negative); -1 outside the plot or when none.
    int FindTrendRunAt(long x, long y, double maxPixels) const;
    // Ctrl and the left button on a point of the trend chart: the run behind
    // the nearest point in a preview beside the mouse, until the next press
    // on the view; 1 when a preview opened.
    int OpenRunPreview(long x, long y);
    QWidget* GetRunPreviewer() const { return m_runPreviewer.data(); }
    void DestroyRunPreviewer();
    // Where the probe lines of the 3-D window go (the window, or a test),
    // with the window's title.
    using LinesSink = std::function<void(const std::vector<C3DGraphLine>&, const std::string& title)>;
    void SetLinesWindowSink(LinesSink sink) { m_linesWindowSink = std::move(sink); }
    C3DGraphWindow* GetLines3DWindow() const { return m_lines3DWindow; }
    BOOL IsNo3DChart() const { return m_no3DChart; }
    BOOL SurfaceHasData() const { return m_surfaceHasData; }
    int OnChartMouseDown(CGraph* chart, long button, long shift, long x, long y);
    int OnChartMouseUp(CGraph* chart, long button, long shift, long x, long y);
    // The hover label of the profile chart: the legend title of the trace
    // whose shown value at the time lies nearest the mouse's value, measured
    // in spans of the trace's axis, within 3 % of the span (the first of
    // equals); empty when none is that near.
    std::string FindHoverTraceTitle(double time, double leftValue, double rightValue) const;
    // Shows the label 10 pixels right of the mouse (x, y on the profile
    // chart) unless one is shown; HideProbeHoverLabel removes it.
    int ShowProbeHoverLabel(double time, double leftValue, double rightValue, long x, long y);
    int HideProbeHoverLabel();
    // The mouse resting on the trend chart (x, y on it): the name of the
    // run behind the point under it, beside the mouse; the same label goes
    // with HideProbeHoverLabel.
    int ShowTrendHoverLabel(long x, long y);
    QWidget* GetProbeHoverLabel() const { return m_probeHoverLabel; }
    // The mouse read-out of the profile chart: the time under the mouse in
    // the user's time unit (or as a time of day), the left axis's title and
    // value, and the right axis's when it is in use.
    // The status bar's read-out of the profile chart, or of the thermo
    // graph (the temperature under the mouse) when thermo is set.
    std::string FormatMousePosition(double time, double leftValue, double rightValue, bool thermo = false) const;
    // The read-out goes to the frame while the mouse is inside the chart
    // (inside 1); the first report outside clears it.
    int ShowMousePosition(double time, double leftValue, double rightValue, int inside, bool thermo = false);
    // The last right-button press on the profile chart: time (ms) and
    // temperature (degrees C).
    double GetClickTime() const { return m_clickTime; }
    double GetClickTemperature() const { return m_clickTemperature; }
    // The profile chart's visible ranges: time (ms) left and right,
    // temperature (degrees C) bottom and top, and the plot's size in pixels;
    // false without a profile chart on show.
    struct SVisibleRanges
    {
        double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
        int widthPixels = 0, heightPixels = 0;
    };
    bool GetProfileVisibleRanges(SVisibleRanges& ranges) const;

    // --- editing on the profile chart ------------------------------------
    // A trace clicked (series index, mouse x): the nearest point is grabbed
    // when the trace is editable; 2 when a point was found.
    int OnSeriesPointGrab(CGraph* chart, long seriesIndex, long x);
    // The mouse moved with a point grabbed: the points passed over are set
    // on the line to the mouse value (only the grabbed point with Ctrl,
    // key state 4); 1 while a point is grabbed.
    int OnSeriesPointDrag(CGraph* chart, long shift, long x, long y);
    // The value (display unit) held to the product limits, written into the
    // grabbed probe's reading at the time; the left axis widened to it.
    double StoreDraggedPoint(double time, double value);
    BOOL IsPointGrabbed() const { return m_dragGrabbed; }
    // A point of an editable tolerance curve dragged: its value held to the
    // product limits and written into the band's trace (and, moved in time,
    // kept a second from its neighbours with the segments either side
    // following); the axes widened to it.
    int OnToleranceCurvePointMoved(const SToleranceCurvePointMovedEvent& event);
    double ClampToProductLimits(double value) const;
    long GetDragPointIndex() const { return m_dragPointIndex; }
    // The oven-start line: the recipe's oven start, else the end of the run.
    static CMilliseconds GetOvenStartTime(const CVekfile* run);
    // With zones, a line at the entry of each zone inside the oven (the
    // first, at the oven start, with the oven-start caption) and a closing
    // line at the end of the last; line n is the end of zone n (movable, with
    // their times, for zone lengths). Without zones one caption line at the
    // oven start (a kiln gets the end of its dwell too). A zone inside the
    // oven is labelled with its name or heated-zone number and, with the
    // display's set temperatures, carries them on to the next line.
    static void FillOvenStartLineTool(CGLineTools& tool, const CVekfile& run, double start, bool zones,
                                      bool zoneLengths, int productFamily,
                                      const SOvenStartCursorOptions* display = nullptr);
    // The line tool of the oven-start and zone-length adjustments (zones
    // hidden while it is on the chart); EndOvenStartEdit leaves it until the
    // next rebuild unless asked to remove it.
    int BeginOvenStartEdit();
    int EndOvenStartEdit(BOOL removeTool);
    // The oven-start line (and the zone lines with it) to a time relative to
    // the run's origin, as a detected start puts it; 0 without the line.
    int MoveOvenStartLine(const CMilliseconds& relative);
    BOOL IsOvenStartToolLeft() const { return m_ovenStartToolAttached; }

    // --- the probe windows' data cursor ------------------------------------
    using DataCursorCallback = std::function<void(const CMilliseconds& time)>;
    void SetProbeWindowCursorCallback(int window, DataCursorCallback callback);
    void ClearProbeWindowCursorCallback(int window);
    bool HasProbeWindowCursorCallback(int window) const;
    // The data cursor moved to the time: the probe windows hear of it.
    void OnDataCursorMoved(const CMilliseconds& time);
    // A probe window's player chose a time: it becomes the run's cursor
    // time and the data cursor's, and the profile chart is drawn again when
    // the cursor moved. FALSE without a run, or when the cursor already
    // stood there.
    BOOL MoveDataCursor(const CMilliseconds& time);
    CMilliseconds GetDataCursorTime() const;

    // --- probe colours ------------------------------------------------------
    // The probe colours (the options' palette when given, else the default).
    void SetProbeColors(const CProbeColors* colors) { m_colors = colors; }
    const CProbeColors& GetProbeColors() const;
    COLORREF GetProbeColour(int probe) const;


    // --- shared objects -----------------------------------------------------
    CGlobalOptions* GetGlobalOptions() const;
    CGraphOptions* GetGraphOptions() const;
    CUnitsFormatter* GetUnitsFormatter() const;
    CVekfile* GetRun() const;
    CSimpleTrendAnalysis* GetTrend() const;
    int GetProductFamily() const;
    bool IsFeatureShown(int feature) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnDraw(QPainter& painter);
    // Builds and shows the chart of the display mode (the step of drawing
    // that changes windows, done when the view repaints after a hint).
    void UpdateDisplay();
    // The oven and mimic bars take their room under the profile chart.
    void LayOutBars();
    void LayoutCharts();
    void HideChartsExcept(QWidget* shown);
    static void EnableReadOut(CGMousePosition* readOut);
    void Repaint();
    void ClearBuiltFlags();
    void EnableReadOuts(BOOL profile, BOOL trend);
    void AddZoomListFor(const void* owner);
    void SetProfileTitle(CVekfile* run);
    void UpdateDeviationGraph(CVekfile* run);
    void ApplyValueRangeToRightAxis(const CZoom& zoom, double low, double high);
    // A trace of a probe with the view's looks on the profile chart.
    CGProbeResult* MakeTrace(CVekfile* run, int paletteIndex, int overlay, const std::string& name,
                             const std::string& title, int measurementType);
    void SetTraceValueCallback(CGProbeResult* trace, int measurementType);
    // The title of the profile chart's oven bar for an oven type.
    std::string OvenBarCaption(int ovenType) const;
    void ApplyOptionsToCurve(CGToleranceCurve& curve, const CGraphOptions& options, int runType);
    void DestroyCharts();
    bool IsRunEditableByDocument() const;
    void EndPointDrag();
    // The hover label with the text beside the mouse on the chart.
    void ShowHoverLabel(QWidget* chart, const std::string& text, long x, long y);
    // The menu of a memo or marker: the index kept, the chosen command of
    // those given handed to the document.
    int ShowMarkerMenu(int& menuIndex, int index, UINT resource, std::initializer_list<UINT> commands,
                       const QPoint& point);
    int OnOvenStartLineMoved(int index, const CMilliseconds* time);

    SGraphViewContext m_context;
    const CProbeColors* m_colors = nullptr;
    std::string m_namePrefix;
    int m_productFamily = 0;

    // Chart windows.
    CGraph* m_profileChart = nullptr;
    CGraph* m_chart3D = nullptr;
    CGraph* m_thermoChart = nullptr;
    CGraph* m_trendChart = nullptr;
    CSimpleGraphView* m_deviationGraph = nullptr;
    QWidget* m_animationWindow = nullptr;

    // Elements (owned by their charts).
    CGAxes* m_profileAxes = nullptr;
    CGMousePosition* m_profileMousePosition = nullptr;
    CGDraggableCursor* m_wavePreHeatCursor = nullptr;
    CGraphPlugin* m_areaUnderCurve = nullptr;
    CGQIBand* m_qiBand = nullptr;
    CGRanges* m_furnaceRanges = nullptr;
    CGEditableRange* m_solarRange = nullptr;
    // Whether the area-under-curve (0) and solar (1) option windows are open.
    BOOL m_analysisRangeOpen[2] = {FALSE, FALSE};
    BOOL m_analysisRangeHooked[2] = {FALSE, FALSE};
    CGGraphLimits* m_eosLimits = nullptr;
    CGGraphLimits* m_furnaceSurveyLimits = nullptr;
    CGGraphLimits* m_alarmLimits = nullptr;
    CGAreaRange* m_areaRange = nullptr;
    CGZones* m_zones = nullptr;
    CGProfileZones* m_profileZones = nullptr;
    CGOvenBar* m_ovenBar = nullptr;
    CGMimicBar* m_mimicBar = nullptr;
    CGColouredLine* m_limitLines = nullptr;
    CGMemos* m_memos = nullptr;
    CGSlopeMarkers* m_slopeMarkers = nullptr;
    CGAxes* m_axes3D = nullptr;
    CGAxes* m_thermoAxes = nullptr;
    CGZones* m_thermoZones = nullptr;
    CGMousePosition* m_thermoMousePosition = nullptr;
    CGOvenBar* m_thermoOvenBar = nullptr;
    CGAxes* m_trendAxes = nullptr;
    CGMousePosition* m_trendMousePosition = nullptr;
    CGZentrioTrend* m_trend = nullptr;
    CGColouredLine* m_trendLimitLines = nullptr;
    CGLegend* m_profileLegend = nullptr;
    CGLegend* m_trendLegend = nullptr;
    CGThermoGraph* m_thermoGraph = nullptr;
    CGViewDataCursor* m_viewDataCursor = nullptr;

    // View state.
    int m_displayMode = 0;
    int m_previousDisplayMode = 0;
    BOOL m_viewReady = FALSE;
    BOOL m_profileZoomPending = FALSE;
    BOOL m_profileBuilt = FALSE;
    BOOL m_chart3DBuilt = FALSE;
    BOOL m_trendBuilt = FALSE;
    BOOL m_thermoBuilt = FALSE;
    BOOL m_rubberBandActive = FALSE;
    BOOL m_animationShown = FALSE;
    BOOL m_viewDataVisible = FALSE;
    BOOL m_predictionShown = FALSE;
    BOOL m_updateLocked = FALSE;
    BOOL m_liveMode = FALSE;
    BOOL m_liveDataShown = FALSE;
    // The notice (display mode 3, 4 or 5) the live session's run shows while
    // no readings came; 0 without one.
    int m_liveNoticeMode = 0;
    std::string m_liveNote;
    // The user zoomed into the live data ahead of them: the live window
    // keeps that zoom's length (and, without the options'
    // "CenterRTMouseZoomAroundLastDataPoint", its temperatures) until the
    // data reach its end.
    BOOL m_liveFollow = FALSE;
    CZoom m_liveZoom;
    // While following: per probe, 1 for those that had data inside the
    // user's zoom (found on the first window worked out; empty till then).
    std::vector<int> m_liveProbeList;
    // The lowest reading the last valid readings gave (the highest is kept
    // below with the live margins).
    double m_liveLastMinimum = 0.0;
    BOOL m_liveLastMinimumValid = FALSE;
    BOOL m_forceAxisReset = FALSE;
    BOOL m_deviationGraphShown = FALSE;
    double m_deviationGraphHeight = 0.2;
    BOOL m_no3DChart = FALSE;
    BOOL m_legendVisible = TRUE;
    long m_bottomMargin = 2;
    int m_legendWidth = 100;
    CRect m_legendRect;
    BOOL m_legendPlaced = FALSE;
    // The chart's drawing area when the legend was last placed: the plot
    // the chart kept belongs to it, not to a page it now prints on.
    CRect m_legendChartRect;
    int m_titleBitmapHeight = 0;
    std::string m_headerBitmapText;
    std::string m_headerText;
    BOOL m_mouseDown = FALSE;
    BOOL m_menuOpen = FALSE;
    int m_trendPointIndex = -1;
    int m_memoMenuIndex = -1;
    // A memo's or marker's menu showed at the press: the chart's own menu
    // stays away at the release.
    BOOL m_markerMenuShown = FALSE;
    int m_slopeMarkerMenuIndex = -1;
    // Where the right button went down on the trend chart (chart
    // coordinates; x -1 when elsewhere) for the menu's trend point.
    QPoint m_trendMenuPoint{-1, -1};
    QPointer<QWidget> m_runPreviewer;
    std::function<void(CGraph*)> m_chartEditorRunner;
    QWidget* m_probeHoverLabel = nullptr;
    LinesSink m_linesWindowSink;
    std::vector<C3DGraphLine> m_lines3D;
    // The probe-lines window of the 3-D display without a 3-D chart.
    C3DGraphWindow* m_lines3DWindow = nullptr;
    BOOL m_surfaceHasData = FALSE;
    double m_clickTime = 0.0;
    double m_clickTemperature = 0.0;
    CMilliseconds m_telemetryViewPeriod = CMilliseconds(180000);
    double m_telemetryYAxisRange = 100.0;
    BOOL m_telemetryCentreInYAxis = FALSE;
    double m_liveMarginAbove = 20.0;
    double m_liveMarginBelow = 5.0;
    double m_liveLastMaximum = 0.0;
    BOOL m_liveLastMaximumValid = FALSE;
    std::function<void(bool, const QPoint&)> m_tabClickedHandler;
    // The bottom axis hidden and shown once when a view-data redraw is
    // pending and the zoom moved no axis.
    void RedrawBottomAxisIfPending(CGAxes* axes, bool changed);
    int m_loggerSampleCount = 0;
    CMilliseconds m_loggerRunDuration;
    int m_topMargin = 0;
    int m_ovenStartLineIndex = -1;
    BOOL m_ovenStartToolAttached = FALSE;
    // The adjustment opened before the chart was built: the tool comes
    // with the build.
    BOOL m_ovenStartEditPending = FALSE;
    std::string m_ovenStartToolName;
    BOOL m_dragGrabbed = FALSE;
    long m_dragPointIndex = -1;
    long m_dragSeries = -1;
    CProbeResult* m_dragProbeResult = nullptr;
    int m_dragProbeIndex = -1;
    long m_repaintCount = 0;

    std::vector<std::unique_ptr<SGraphZooms>> m_zoomLists;
    SGraphZooms* m_currentZoom = nullptr;

    CGraphRightAxisController m_rightAxis;
    std::unique_ptr<CTuvelar> m_assistant;
    DataCursorCallback m_probeWindowCursor[2];
};
