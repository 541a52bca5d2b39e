// The cure-schedule editor: a small chart with three handle points of time
// and temperature that the user drags, a minimum and a maximum line dragged
// with the chart's cursor tools, a curve the owner computes and hands in,
// and an optional title in a white box. The owner decides whether a drag may
// start, accepts or corrects every move and hears the final values. Times
// are in ms, temperatures in the owner's display unit.
#pragma once

#include "kalvix/graph/ui/editors/g_preview_window.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CGVNVEditor;

// A handle is clicked (starting 1: the answer 0 refuses the drag) or its drag
// ends (starting 0).
struct SVNVHandleDragEvent
{
    CGVNVEditor* editor = nullptr;
    int starting = 0;
    int handle = 0;
    double time = 0;
    double value = 0;
};
using VNVHandleDragHandler = std::function<int(const SVNVHandleDragEvent&)>;

// A handle moved to the mouse; non-zero accepts the (possibly corrected)
// position.
struct SVNVHandleMoveEvent
{
    CGVNVEditor* editor = nullptr;
    int handle = 0;
    double* time = nullptr;
    double* value = nullptr;
};
using VNVHandleMoveHandler = std::function<int(const SVNVHandleMoveEvent&)>;

// The mouse over the chart, inside the plausible range.
struct SVNVMousePositionEvent
{
    CGVNVEditor* editor = nullptr;
    double* time = nullptr;
    double* value = nullptr;
};
using VNVMousePositionHandler = std::function<void(const SVNVMousePositionEvent&)>;

// A limit line moved.
struct SVNVLimitsChangedEvent
{
    CGVNVEditor* editor = nullptr;
    double minimum = 0;
    double maximum = 0;
};
using VNVLimitsChangedHandler = std::function<void(const SVNVLimitsChangedEvent&)>;
using VNVEditorHandler = std::function<int(CGVNVEditor*)>;

class CGVNVEditor : public CGPreviewWindow
{
public:
    static constexpr int kHandleCount = 3;

    explicit CGVNVEditor(QWidget* parent = nullptr);

    // Creates the window in its parent, sets up the chart and loads the series.
    BOOL Create(QWidget* parent, const CRect& rect);
    BOOL IsReady() const { return m_created && m_curveSeries >= 0 && m_handleSeries >= 0; }

    // --- data ------------------------------------------------------------------
    // Only once ready: 0 and nothing kept before.
    int SetCurve(int count, const double* times, const double* values);
    void SetHandlePoint(int index, double time, double value);
    void GetHandlePoint(int index, double& time, double& value) const;
    void SetLimits(double maximum, double minimum);
    void GetLimits(double& maximum, double& minimum) const;
    const std::vector<double>& GetCurveTimes() const { return m_curveTimes; }

    // --- appearance ------------------------------------------------------------
    void SetBackColour(COLORREF colour);
    COLORREF GetBackColour() const { return m_backColour; }
    void SetShowLegend(int show);
    int GetShowLegend() const { return m_showLegend; }
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }
    void SetHeader(const std::string& header);
    const std::string& GetHeader() const { return m_header; }
    void SetTimeAxisTitle(const std::string& title);
    const std::string& GetTimeAxisTitle() const { return m_timeTitle; }
    void SetValueAxisTitle(const std::string& title);
    const std::string& GetValueAxisTitle() const { return m_valueTitle; }
    void SetMaximumLabel(const std::string& label);
    const std::string& GetMaximumLabel() const { return m_maximumLabel; }
    void SetMinimumLabel(const std::string& label);
    const std::string& GetMinimumLabel() const { return m_minimumLabel; }
    int m_editingEnabled = 1;

    // --- view ------------------------------------------------------------------
    void SetRange(double left, double right, double bottom, double top);
    int GetVisibleRange(double& left, double& right, double& bottom, double& top) const;
    const CTRect& GetLastSetRange() const { return m_lastSet; }

    // --- the owner's handlers ----------------------------------------------------
    void SetTimeConverter(ValueConverter converter) { m_timeConverter = std::move(converter); }
    void SetValueConverter(ValueConverter converter) { m_valueConverter = std::move(converter); }
    void SetHandleDragHandler(VNVHandleDragHandler handler) { m_handleDrag = std::move(handler); }
    void SetHandleMoveHandler(VNVHandleMoveHandler handler) { m_handleMove = std::move(handler); }
    void SetMousePositionHandler(VNVMousePositionHandler handler) { m_mousePosition = std::move(handler); }
    void SetLimitsChangedHandler(VNVLimitsChangedHandler handler) { m_limitsChanged = std::move(handler); }
    void SetDoubleClickHandler(VNVEditorHandler handler) { m_doubleClick = std::move(handler); }
    void SetUndoZoomHandler(VNVEditorHandler handler) { m_undoZoom = std::move(handler); }

    long GetCurveSeries() const { return m_curveSeries; }
    long GetHandleSeries() const { return m_handleSeries; }
    long GetMinimumTool() const { return m_minimumTool; }
    long GetMaximumTool() const { return m_maximumTool; }
    BOOL IsDraggingHandle() const { return m_dragging; }

    // --- the chart's events --------------------------------------------------------
    int DoOnAfterDraw() override;
    int DoOnBeforeDrawAxes() override;
    int DoOnClickSeries(long seriesIndex, long valueIndex, long button, long shift, long x, long y) override;
    int DoOnDblClick() override;
    int DoOnMouseMove(long shift, long x, long y) override;
    int DoOnMouseUp(long button, long shift, long x, long y) override;
    int DoOnUndoZoom() override;
    int DoOnCursorToolChange(long tool, long x, long y, double xValue, double yValue, long series, long value) override;

private:
    void SetupChart();
    void LoadSeries();
    void FillCurveSeries();
    void MoveTool(long tool, double value);
    void DrawLimitLine(long tool, double value, COLORREF colour, const std::string& label);
    void TellMousePosition(double time, double value);

    bool m_created = false;
    std::array<double, kHandleCount> m_handleTimes{};
    std::array<double, kHandleCount> m_handleValues{};
    std::array<COLORREF, kHandleCount> m_handleColours{RGB(0, 128, 0), RGB(0, 128, 0), RGB(0, 128, 0)};
    std::vector<double> m_curveTimes, m_curveValues;
    COLORREF m_curveColour = 0;
    double m_minimum = 20.0;
    COLORREF m_minimumColour = RGB(0, 0, 255);
    double m_maximum = 80.0;
    COLORREF m_maximumColour = RGB(255, 0, 0);
    std::string m_minimumLabel = "Minimum";
    std::string m_maximumLabel = "Maximum";
    std::string m_header = "VantrelValue Editor";
    std::string m_valueTitle = "Temperature";
    std::string m_timeTitle = "Time";
    std::string m_title;
    COLORREF m_backColour = RGB(255, 255, 255);
    int m_showAxes = 1;
    int m_showLegend = 0;
    long m_curveSeries = -1;
    long m_handleSeries = -1;
    long m_minimumTool = -1;
    long m_maximumTool = -1;
    CTRect m_lastSet;
    int m_dragHandle = 0;
    long m_dragX = 0, m_dragY = 0;
    BOOL m_dragging = FALSE;
    bool m_suppressToolChange = false;
    ValueConverter m_timeConverter, m_valueConverter;
    VNVEditorHandler m_doubleClick, m_undoZoom;
    VNVHandleDragHandler m_handleDrag;
    VNVHandleMoveHandler m_handleMove;
    VNVMousePositionHandler m_mousePosition;
    VNVLimitsChangedHandler m_limitsChanged;
};
