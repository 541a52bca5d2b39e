// The bake chart: for each temperature probe of a run and its shown overlays,
// the time the probe spent above each temperature level (time across,
// temperature up), with average lines, the cure windows of the bake chart
// parameters as editable areas, iso-cure lines, target-point and note memos,
// a legend, a title naming the first cure window, a status text and a mouse
// read-out. Values are stored in degrees Celsius and shown in the units
// formatter's unit. The owner writes the settings, hands over a run and/or
// parameters and calls Refresh and UpdateLines; the graph reports edits,
// status texts and right clicks through its handlers.
#pragma once

#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBakeChartAnalysisDisplayOptions;
class CBakeChartAnalysisParameters;
class CBakeChartAnalysisResults;
class CBakeChartToleranceCurve;
class CCureSchedule;
class CCureWindow;
class CGAxes;
class CGBakeChartLegend;
class CGEditableAreas;
class CGIsocureLines;
class CGMousePosition;
class CGNoteMemos;
class CGSimpleLine;
class CGToleranceCurve;
class CGTargetPointMemos;
class CGraph;
class CLoggerColors;
class CProbeColors;
class CProbeResult;
class CRecipe;
class CUnitsFormatter;
class CVekfile;
class QLabel;
class QPoint;
class QRect;
class QWidget;
struct SAreaEditEvent;
struct SMemoMovedEvent;
struct SMemoList;

// The bands a tolerance-curve plug-in of the bake chart shows.
struct SBakeChartToleranceBands
{
    BOOL innerShown = FALSE;
    BOOL outerShown = FALSE;
};

// A time and temperature range of the bake chart (ms, degrees Celsius). The
// default is "nothing yet": any value widens it.
struct SBakeChartRange
{
    double start = 100000000000.0;
    double end = -100000000000.0;
    double minimum = 10000.0;
    double maximum = -10000.0;
    void Include(double time, double celsius);
    void IncludeTime(double time);
};

// Whose lines a shown run of the bake chart draws, as the key names them
// (the way the graph's legend names its traces): a logger of a set, downloaded
// or still live, by its number in the set (the base run 1, an overlay its
// index + 2), in the key's box and as "[n] " before the lines' titles; another
// overlay by its run number, "(Run n) ". runIndex is -1 for the base run.
struct SBakeChartLineOwner
{
    std::string prefix;
    int loggerNumber = -1;
};
SBakeChartLineOwner NameBakeChartLineOwner(const CVekfile& base, int runIndex, const std::string& runCounter);

// The grid steps of the bake chart for a displayed span: temperature in
// display units, time in ms.
double BakeChartTemperatureStep(double span);
double BakeChartTimeStep(double span);

// The cure schedule fitted to a cure window (degrees Celsius): point 1 at the
// window's highest temperature and earliest time (5 min when that is 0),
// point 3 at the lowest temperature and the earliest time of a corner within
// 10 degrees of it (point 1 + 5 min when that is not later), point 2 between.
void FitCureScheduleToWindow(const CCureWindow* window, CCureSchedule* schedule);

// Gives the plug-in the curve and shows its bands by the curve's band count:
// 0 neither band, 1 the outer band filled, more both bands filled.
void ApplyToleranceCurveStyle(CGToleranceCurve* plugin, CBakeChartToleranceCurve* curve);

class CBakeChartGraph
{
public:
    CBakeChartGraph();
    virtual ~CBakeChartGraph();
    CBakeChartGraph(const CBakeChartGraph&) = delete;
    CBakeChartGraph& operator=(const CBakeChartGraph&) = delete;

    // --- the chart window; the settings below apply from the next Refresh
    // Makes the chart and its fixed plug-ins (cure windows, axes, target
    // points, notes, mouse read-out); windowName prefixes the plug-ins' names.
    bool Create(QWidget* parent, const QRect& rect, unsigned id, const std::string& windowName = std::string());
    // Destroys the chart window and the tooltip (the plug-ins go with the object).
    void DestroyWindow();
    CGraph* GetChart() const { return m_pChart; }
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { Units = formatter; }

    // Status texts (code 2), right clicks (code 2 with the chart pixel) and
    // edits of the parameters through the chart.
    void SetStatusTextHandler(std::function<int(int, const std::string&)> handler) { m_statusText = std::move(handler); }
    void SetRightClickHandler(std::function<int(int, const QPoint&)> handler);
    void SetChangeHandler(std::function<int()> handler) { m_changed = std::move(handler); }

    // --- content
    // The run, its recipe's bake chart parameters and the display options of
    // its bake chart analysis.
    void SetRun(CVekfile* run);
    CVekfile* GetRun() const { return m_pRun; }
    void SetRecipe(CRecipe* recipe);
    // Rebuilds what comes from the parameters; without a run also the range.
    int Refresh();
    // The run's lines and range; keepZoom keeps a zoom of the user.
    void UpdateLines(int keepZoom);
    void SetPreviewMode(int on);
    void SetLeftMouseScrolling(int on) { ScrollEnabled = on; }
    BOOL IsCelsiusDisplay() const;

    // --- tolerance curves
    // A tolerance-curve plug-in in the graph's band colours and texts,
    // attached; editable 1 makes it the graph's editable one (its samples
    // dragged in time).
    CGToleranceCurve* CreateTolerancePlugin(int editable);
    // The curve edited on the chart; its cure windows replace the graph's.
    void SetToleranceCurve(CBakeChartToleranceCurve* curve);
    CGToleranceCurve* GetTolerancePlugin(int index) const;
    int GetTolerancePluginCount() const { return static_cast<int>(m_tolerancePlugins.size()); }
    CGToleranceCurve* GetEditableTolerancePlugin() const { return m_pEditableTolerance.get(); }

    // --- iso-cure lines and cure schedules
    void BeginIsoCureDefinition(const CCureSchedule& schedule);
    void ApplyCureSchedule(CCureSchedule& schedule, int fromPlugin);
    void AddIsoCureLineAtPoint(long x, long y);
    void RemoveIsoCureLines();
    void FitCureScheduleToCureWindow(CCureSchedule& schedule);
    CGIsocureLines* GetIsoCureLines() const { return m_pIsoCure.get(); }
    BOOL IsCureScheduleEdit() const { return m_cureScheduleEdit; }
    const CCureSchedule& GetCureSchedule() const;

    // --- lines, legend and editing
    // Draws the line at index (array order) bold and on top.
    void HighlightLine(int index);
    int GetHighlightedLine() const { return m_highlighted; }
    int GetCureWindowAreaCount() const;
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    // Lines in legend order; none out of range.
    CGSimpleLine* GetLine(int index) const
    {
        return index >= 0 && index < GetLineCount() ? m_lines[static_cast<size_t>(index)] : nullptr;
    }
    // Lines in creation order.
    int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
    CGSimpleLine* GetCurve(int index) const;
    CGEditableAreas* GetEditableAreas() const { return m_areas; }
    CGNoteMemos* GetNoteMemos() const { return m_pNotes.get(); }
    CGTargetPointMemos* GetTargetPointMemos() const { return m_pTargets.get(); }
    CGAxes* GetAxes() const { return m_pAxes.get(); }
    CGBakeChartLegend* GetLegendPlugin() const { return m_pLegend.get(); }
    // The areas' overlap levels, 0 without areas.
    int GetOverlapLevelCount() const;
    const std::vector<CCureWindow>& GetCureWindows() const { return *m_windows; }
    const SBakeChartRange& GetRange() const { return m_range; }
    double GetTimeStep() const { return m_timeStep; }
    double GetTemperatureStep() const { return m_temperatureStep; }
    BOOL IsFullRange() const { return m_fullRange; }
    const std::string& GetStatusText() const { return m_status; }
    // The legend rows recorded at the last drawing (row tops in pixels).
    const std::vector<long>& GetLegendRows() const { return m_legendRows; }
    // Rows that do not fit under one another go on in further columns side
    // by side, which share the legend's width: the left edge of each
    // recorded row's column and the columns' width.
    const std::vector<long>& GetLegendRowLefts() const { return m_legendRowLefts; }
    long GetLegendColumnWidth() const { return m_legendColumnWidth; }
    int GetLegendColumnCount() const { return m_legendColumns; }
    // The legend rectangle as the graph placed it at the last drawing.
    CRect GetLegendRect() const;
    // The chart series of each legend row, in the rows' order.
    std::vector<long> LegendRowSeries() const;
    // The symbol of every recorded legend row over the chart's own sample,
    // and the row titles when no legend plug-in writes them.
    void DrawLegendSymbols();
    std::string FormatPositionText(double time, double value, bool plain) const;

    // The handlers of the chart and its plug-ins.
    int OnCureWindowEdited(int area, int corner, double* time, double* value);
    int OnNoteMemoMoved(const SMemoMovedEvent& event);
    int OnTargetPointMemoMoved(const SMemoMovedEvent& event);
    int OnMouseMove(long x, long y);
    // The mouse read-out (every 250 ms): inside the chart rectangle or not.
    int OnMousePosition(bool inside, double time, double value);
    int OnAxisRangeChanged(bool scroll, bool zoomed, double left, double top, double right, double bottom);
    int OnUndoZoom();
    // A tolerance sample dragged in time: segment n of the curve's probe
    // result starts at *time, held within 0 .. 3 h and at least 1 s from its
    // neighbours' starts; the segment before it ends there.
    static void MoveToleranceSample(CProbeResult& result, int n, double* time);
    // The legend rectangle and one row of it.
    void OnLegendRect(long* left, long* top, long* right, long* bottom);
    void OnLegendPosition(long* x, long* y, long* xColour);
    // The legend's top and bottom on the chart's axes, and its columns.
    void LayOutLegendRows();
    // A row title cut, with the ellipsis text, to a fifth of the chart's width.
    void OnLegendText(std::string* text) const;
    // The tooltip of the first visible line within 5 pixels of the point
    // (time in ms, value in display units); none while one is shown.
    void ShowLineTooltip(double time, double value);
    void HideLineTooltip();
    QLabel* GetLineTooltip() const { return m_tooltip; }
    double ConvertToDisplay(double celsius) const;
    double ConvertToCelsius(double shown) const;

    // --- settings, written by the owner before Refresh or UpdateLines
    int TitleVisible = 1;
    int LegendVisible = 0;
    int ZoomEnabled = 1;
    int ScrollEnabled = 1;
    int IsoCureLinesVisible = 1;
    int TargetPointsVisible = 1;
    int NotesVisible = 1;
    int ToleranceCurvesVisible = 1;
    int FirstCureWindowOnly = 0;
    COLORREF WallColour = 0xD0D0D0;
    int AxesVisible = 1;
    int MemosEditable = 1;
    int CureWindowsEditable = 1;
    int CureWindowSnap = 1;
    int PreviewMode = 0;
    const CProbeColors* ProbeColours = nullptr;
    const CLoggerColors* LoggerColours = nullptr;
    void* LegendContext = nullptr;
    const CUnitsFormatter* Units = nullptr;
    CBakeChartAnalysisParameters* Parameters = nullptr;
    const CBakeChartAnalysisDisplayOptions* DisplayOptions = nullptr;
    COLORREF ToleranceInnerColour = 0xFFFFFF;
    COLORREF ToleranceOuterColour = 0xFFFF00;
    void SetToleranceText1(const std::string& text) { m_profileText = text; }
    void SetToleranceText2(const std::string& text) { m_innerText = text; }
    void SetToleranceText3(const std::string& text) { m_outerText = text; }

    // What the legend reads.
    BOOL HasToleranceRows() const { return m_toleranceRows; }
    int GetToleranceCurveCount() const { return static_cast<int>(m_toleranceCurves.size()); }
    const SBakeChartToleranceBands* GetToleranceCurve(int index) const
    {
        return index >= 0 && index < GetToleranceCurveCount() ? &m_toleranceCurves[static_cast<size_t>(index)]
                                                              : nullptr;
    }
    const std::string& GetProfileText() const { return m_profileText; }
    const std::string& GetInnerToleranceText() const { return m_innerText; }
    const std::string& GetOuterToleranceText() const { return m_outerText; }

    BOOL m_toleranceRows = TRUE;
    BOOL m_cureScheduleEdit = FALSE;
    std::vector<SBakeChartToleranceBands> m_toleranceCurves;
    std::vector<CGSimpleLine*> m_lines;   // legend order; the graph's own lines
    CGEditableAreas* m_areas = nullptr;   // the cure-window plug-in
    std::string m_profileText;
    std::string m_innerText;
    std::string m_outerText;

private:
    void CalculateRange();
    void ExtendRangeByCureWindows(SBakeChartRange& range) const;
    void ExtendRangeByToleranceCurve(const CBakeChartToleranceCurve* curve, SBakeChartRange& range) const;
    void RebuildTolerancePlugins();
    void OnToleranceSampleMoved(CBakeChartToleranceCurve* curve, int band, int sample, double* time);
    void ApplyRange();
    void UpdateGridSteps();
    void ApplyChartSettings();
    void ApplyDisplayOptions(const CBakeChartAnalysisDisplayOptions& options);
    void BuildLines();
    void AttachLines();
    void ClearLines();
    void EnsureIsoCureLines();
    void RebuildAreas();
    void Changed() const;
    void SetAxisRanges(double start, double end, double minimum, double maximum, bool limits);

    CGraph* m_pChart = nullptr;
    std::unique_ptr<CGEditableAreas> m_pAreas;
    std::unique_ptr<CGAxes> m_pAxes;
    std::unique_ptr<CGTargetPointMemos> m_pTargets;
    std::unique_ptr<CGNoteMemos> m_pNotes;
    std::unique_ptr<CGMousePosition> m_pMouse;
    std::unique_ptr<CGIsocureLines> m_pIsoCure;
    std::unique_ptr<CGBakeChartLegend> m_pLegend;
    std::unique_ptr<CGToleranceCurve> m_pEditableTolerance;
    std::vector<std::unique_ptr<CGToleranceCurve>> m_tolerancePlugins;
    CBakeChartToleranceCurve* m_pEditableCurve = nullptr;   // not owned
    std::unique_ptr<SMemoList> m_targetList, m_noteList;
    std::vector<std::unique_ptr<CGSimpleLine>> m_curves;   // creation order
    std::vector<int> m_attachOrder;                        // probe numbers
    std::unique_ptr<std::vector<CCureWindow>> m_windows;
    std::vector<COLORREF> m_windowColours;
    std::vector<int> m_windowHatches;
    std::unique_ptr<CCureSchedule> m_schedule;
    CVekfile* m_pRun = nullptr;
    CRecipe* m_pRecipe = nullptr;
    std::string m_namePrefix;
    std::string m_legendTitle;
    std::string m_status;

    SBakeChartRange m_range;
    BOOL m_fullRange = TRUE;
    double m_timeStep = 1000.0;
    double m_temperatureStep = 1.0;
    double m_marginLeft = 6, m_marginRight = 6, m_marginTop = 10, m_marginBottom = 10;

    long m_legend[4] = {0, 0, 0, 0};
    long m_legendWidth = 100;
    long m_symbolLeft = 0, m_symbolRight = 0;
    std::vector<long> m_legendRows;
    std::vector<long> m_legendRowLefts;
    long m_legendColumnWidth = 100;
    int m_legendColumns = 1;
    long m_legendRowsPerColumn = 1;
    long m_legendRowStep = 1;
    long m_legendPlaced = 0;   // rows the chart has placed in this drawing
    long m_legendHeight = 0;   // as the chart laid the legend out
    long m_legendShift = 0;    // from the chart's rows to the plot's top

    int m_highlighted = -1;
    int m_savedWidth = 1;
    int m_savedOutlineWidth = 1;
    // Per graph: a corner's text is in the status line; the mouse was inside
    // the chart at the last read-out.
    bool m_cornerStatusShown = false;
    bool m_mouseWasInside = false;
    QLabel* m_tooltip = nullptr;

    std::function<int(int, const std::string&)> m_statusText;
    std::function<int(int, const QPoint&)> m_rightClick;
    std::function<int()> m_changed;
};
