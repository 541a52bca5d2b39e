// The run's slope markers on the temperature-against-time chart: arrows
// from a tail point to a head point labelled with the slope between them in
// the user's units. While editable a Ctrl-drag on the tail handle moves the
// arrow and on the head handle the head only, drawn inverted during the
// drag; the end of a drag and a right-click on a handle reach the creator.
#pragma once

#include "platform/afx/geometry.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <string>
#include <vector>

class CGSlopeMarkers;
class CUnitsFormatter;
class CVekfile;

// A marker dragged to a new place (values in degrees Celsius as the
// markers hold them).
struct SSlopeMarkerMovedEvent {
    CGSlopeMarkers* markers = nullptr;
    CVekfile* run = nullptr;
    int index = 0;
    double headTime = 0;
    double headValue = 0;
    double tailTime = 0;
    double tailValue = 0;
};

// A right click on a marker's handle: the marker and the pixel.
struct SSlopeMarkerContextEvent {
    int index = 0;
    POINT point{};
};

class CGSlopeMarkers : public CGraphPlugin
{
public:
    struct SSlopeMarkerData
    {
        CRect tailHandle;
        CRect headHandle;
        double tailTime = 0;
        double tailValue = 0;
        double headTime = 0;
        double headValue = 0;
        std::string label;
        double labelTime = 0;
        double labelValue = 0;
    };

    CGSlopeMarkers();
    ~CGSlopeMarkers() override;

    void OnRefresh(BOOL redraw, BOOL rescale) override;
    int DoOnBeforeDrawChart(CGraph* chart) override;
    int DoOnAfterDraw(CGraph* chart) override;
    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;

    void SetRun(CVekfile* run);
    // Values in degrees Celsius, converted by the value callback.
    void AddMarker(double tailTime, double tailValue, double headTime, double headValue);
    void SetMovedCallback(std::function<int(const SSlopeMarkerMovedEvent&)> handler) { m_moved = std::move(handler); }
    // On a right click on a handle.
    void SetContextCallback(std::function<int(const SSlopeMarkerContextEvent&)> handler)
    {
        m_context = std::move(handler);
    }
    // Code 2 with (-1, double*): degrees Celsius to the display unit in place.
    void SetValueCallback(ValueConverter converter) { m_valueCallback = std::move(converter); }
    // The first marker whose tail handle (handle 1) or else head handle
    // (handle 0) holds the point.
    bool HitTest(long x, long y, int& index, int& handle) const;
    const std::vector<SSlopeMarkerData>& GetMarkers() const { return m_markers; }
    BOOL IsDragging() const { return m_dragging; }
    // The slope text for two points (display values): the formatted slope in
    // degrees Celsius per millisecond, the temperature unit, "/", the slope
    // time unit; empty without a formatter or for equal times.
    std::string BuildLabel(double tailTime, double tailValue, double headTime, double headValue) const;

    const CUnitsFormatter* m_formatter = nullptr;

private:
    void Rebuild();
    void DrawMarker(CGraph* chart, SSlopeMarkerData& marker, bool invert);
    void PlaceLabel(CGraph* chart, SSlopeMarkerData& marker) const;

    std::function<int(const SSlopeMarkerMovedEvent&)> m_moved;
    std::function<int(const SSlopeMarkerContextEvent&)> m_context;
    ValueConverter m_valueCallback;
    std::vector<SSlopeMarkerData> m_markers;
    BOOL m_fullDrawPending = FALSE;
    BOOL m_dragging = FALSE;
    long m_lastMoveX = -1, m_lastMoveY = -1;
    BOOL m_headOnly = FALSE;
    int m_dragged = -1;
    long m_lastDragX = 0, m_lastDragY = 0;
    CRect m_labelArea;
    BOOL m_hoverCursor = FALSE;
    CVekfile* m_run = nullptr;
};
