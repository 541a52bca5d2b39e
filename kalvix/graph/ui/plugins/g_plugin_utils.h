// The plug-ins' shared toolbox: a probe's recorded samples turned into the
// points of a chart series (all at once, or only the new ones), series names,
// the visible range, and look-ups of probe trace plug-ins.
#pragma once

#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/afx/object.h"
#include "platform/chart/canvas.h"
#include "platform/chart/chart_values.h"
#include "platform/chart/series.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBitmap;
class CGraph;
class CGraphPlugin;
class CProcessFile;
class CRect;
class CProbeColors;
class CProbeResult;
class CUnitsFormatter;
class CVekfile;

// A label of an axis scale to be written: the plug-in asking, its run and
// process file, the axis, the series and value index of the label (0 when
// none), its value and its text, which the handler may rewrite (answering
// above 0 when it did). drawn is 1 when the axes or the view-data cursor
// ask for a label they draw, 0 when a plug-in formats a value as the scale
// does.
struct SAxisLabelRequest {
    const CGraphPlugin* plugin = nullptr;
    CVekfile* run = nullptr;
    CProcessFile* process = nullptr;
    long axis = 0;
    long series = 0;
    long valueIndex = 0;
    double value = 0;
    std::string* text = nullptr;
    int drawn = 0;
};
using AxisLabelHandler = std::function<int(const SAxisLabelRequest&)>;

// One turned mimic picture kept between repaints: picture name, orientation
// and the half-size, turned bitmap.
struct SMimicBarItem
{
    std::string name;
    int orientation = 0;
    std::unique_ptr<CBitmap> bitmap;
    SMimicBarItem();
    ~SMimicBarItem();
};
using CMimicBarCache = std::vector<std::unique_ptr<SMimicBarItem>>;

class CGPluginUtils : public CObject
{
public:
    void SetUnitsFormatter(const CUnitsFormatter* formatter) { m_formatter = formatter; }
    const CUnitsFormatter* GetUnitsFormatter() const { return m_formatter; }

    // The part of a long probe a series holds: the samples from `from` to
    // `to` (x values, ms) reduced to the first, lowest, highest and last
    // sample of each pixel column, the columns as the chart maps x to pixels
    // (from at startPx, to at endPx, rounded to the nearest), with one sample
    // beyond each end. The chart then draws the line through every sample
    // for any value converter that keeps or reverses the order of values
    // (not for a probe drawn with partners, nor with a time converter: those
    // fill every sample).
    struct SFillWindow
    {
        double from = 0.0;
        double to = 0.0;
        double startPx = 0.0;
        double endPx = 0.0;
        int Columns() const { return static_cast<int>(endPx - startPx) + 1; }
    };
    // Replaces the series' points by the probe's samples (x: time - origin in
    // ms; a time gap between segments breaks the line at the first sample
    // after it) and sets colour, pen and active state. 1 when points were set.
    static int FillSeries(CGraphPlugin* plugin, CProbeResult* probe, double origin, CTSeries series,
                          const ValueConverter* xConverter, const ValueConverter* valueConverter, COLORREF colour, int penWidth,
                          CProbeResult* partner, CProbeResult* auxiliary, int penStyle, COLORREF outlineColour,
                          const SFillWindow* window = nullptr);
    static int FillSeriesByName(CGraphPlugin* plugin, CProbeResult* probe, double origin, const char* nameFormat,
                                const std::string& prefix, const ValueConverter* xConverter, const ValueConverter* valueConverter,
                                COLORREF colour, int penWidth, CProbeResult* partner, CProbeResult* auxiliary,
                                int penStyle, const std::string& nameOverride, COLORREF outlineColour,
                                const SFillWindow* window = nullptr);
    // Adds the samples not yet shown to a series filled before.
    static int AppendSeries(CGraphPlugin* plugin, CProbeResult* probe, double origin, CTSeries series,
                            const ValueConverter* xConverter, const ValueConverter* valueConverter, CProbeResult* partner,
                            CProbeResult* auxiliary);
    static int AppendSeriesByName(CGraphPlugin* plugin, CProbeResult* probe, double origin, const char* nameFormat,
                                  const std::string& prefix, const ValueConverter* xConverter,
                                  const ValueConverter* valueConverter, CProbeResult* partner, CProbeResult* auxiliary,
                                  const std::string& nameOverride);
    // The same with a chart series index; 0 when the chart has no such series.
    static int FillSeriesByIndex(CGraphPlugin* plugin, CProbeResult* probe, double origin, long seriesIndex,
                                 const ValueConverter* xConverter, const ValueConverter* valueConverter, COLORREF colour,
                                 int penWidth, CProbeResult* partner, CProbeResult* auxiliary, int penStyle,
                                 COLORREF outlineColour);
    static int AppendSeriesByIndex(CGraphPlugin* plugin, CProbeResult* probe, double origin, long seriesIndex,
                                   const ValueConverter* xConverter, const ValueConverter* valueConverter,
                                   CProbeResult* partner, CProbeResult* auxiliary);
    static int BuildSeriesName(const CProbeResult* probe, const char* nameFormat, std::string& name,
                               const std::string& prefix);

    // Draws the run's oven zones in pixels on the plug-in's chart: zone
    // names at the top, boundaries, set-point lines with labels and shading.
    // 1 when at least one zone was processed; 0 without graph, process file,
    // oven or zone windows.
    int DrawOvenZones(CGraphPlugin* plugin, const ValueConverter* valueConverter, CVekfile* run, BOOL drawSetPoints,
                      BOOL useZoneNames, BOOL verticalNames, BOOL allZones, COLORREF penColour, int penWidth,
                      int penStyle, const CProbeColors* firstPalette, const CProbeColors* secondPalette,
                      BOOL keepCanvasPen, long offset, const CTRect& box, long frontDepth, long backDepth,
                      BOOL shadeZones, BOOL shadeHeated, BOOL shadeUnheated, BOOL setPointLabels,
                      BOOL drawSecond, BOOL drawFirst);
    // Draws the oven's mimic pictures along a bar (pixels) at their times;
    // turned, halved pictures are kept in the cache. True when a picture lay
    // within the bar's range.
    static bool DrawMimics(CGraphPlugin* plugin, CVekfile* run, int unused, const CTRect& bar, BOOL small,
                           CMimicBarCache& cache);

private:
    const CUnitsFormatter* m_formatter = nullptr;
};

CGraphPlugin* FindProbeResultPlugin(CGraph* graph, int n);
CGraphPlugin* FindProbeResultPluginBySeries(CGraph* graph, long seriesIndex, const std::string& seriesName);
CTPen GetSeriesLinePen(const CTSeries& series);
// The visible range (right, left, top, bottom from the chart's limits); all
// zeros and 0 when the plug-in is not attached.
int GetVisibleRect(const CGraphPlugin* plugin, CTRect& rect);
// The axes' scales: left and right from the bottom axis, bottom and top
// from the left axis (leftAxis nonzero) or the right one, the latter only
// when that axis is visible, series 0 has points and the series on that axis
// do not all lie at 0. All zeros when the plug-in is not attached.
int GetAxesScaleRect(const CGraphPlugin* plugin, CTRect& rect, BOOL leftAxis);
// Chart set-up shared by the graph views; each does nothing without a graph.
void SetLegendShadowSize(CGraph* graph, long size);
void SetLegendFrameVisible(CGraph* graph, BOOL visible);
// On the graph's canvas, after a paint: a light grey (0xC3C3C3) frame with
// rounded corners around the legend rectangle, 2 pixels wider to the left,
// top and right and 3 lower. Nothing without a graph or canvas.
void DrawLegendRoundFrame(CGraph* graph, const CRect& legend);
// Sets a title line's text, only when the text is not empty.
void SetGraphTitle(CGraph* graph, long line, const std::string& text);
// The user-interface character set on the title, legend, axis and canvas
// fonts; the legend font height from message string 34020 when it lies in
// 8..16, else 11.
void ApplyGraphFonts(CGraph* graph);
// The user-interface character set on the title, legend, axis title and
// canvas fonts.
void ApplyChartCharset(CGraph* graph);
// A text format of the language pack with its "%s" fields filled in order
// by substitution (the text is never used as a printf format).
std::string SubstituteFields(std::string format, const std::vector<std::string>& fields);
// The line speed 0 of the run, else of the process file's recipe; 0 without.
double GetRunLineSpeed(const CVekfile* run, const CProcessFile* process);
// The chart box in whole pixels with its front and back depth.
struct SPixelBox
{
    long left = 0, top = 0, right = 0, bottom = 0, front = 0, back = 0;
};
SPixelBox GetPixelChartBox(const CGraph* graph);
// Whether the chart's time axis shows positions: the bottom axis of the
// chart's axes plug-in when visible, else its top axis; false without one.
BOOL IsTimeAxisLength(const CGraphPlugin* plugin);

// Puts back the canvas pen, brush, font, background mode and text alignment
// a drawing changed, when it goes out of scope.
class CCanvasStateSaver
{
public:
    explicit CCanvasStateSaver(CTCanvas canvas);
    ~CCanvasStateSaver();
    CCanvasStateSaver(const CCanvasStateSaver&) = delete;
    CCanvasStateSaver& operator=(const CCanvasStateSaver&) = delete;

private:
    CTCanvas m_canvas;
    ChartPenState m_pen;
    ChartBrushState m_brush;
    ChartFontState m_font;
    long m_backMode;
    long m_align;
};
