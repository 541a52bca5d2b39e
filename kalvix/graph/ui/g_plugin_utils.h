// The plug-ins' shared toolbox: a probe's recorded samples turned into the
// points of a chart series (all at once, or only the new ones), series names,
// the visible range, and look-ups of probe trace plug-ins.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "platform/afx/object.h"
#include "platform/chart/chart_values.h"
#include "platform/chart/series.h"

#include <memory>
#include <string>
#include <vector>

class CBitmap;
class CGraph;
class CGraphPlugin;
class CProbeColors;
class CProbeResult;
class CUnitsFormatter;
class CVekfile;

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

    // Replaces the series' points by the probe's samples (x: time - origin in
    // ms; a time gap between segments breaks the line at the first sample
    // after it) and sets colour, pen and active state. 1 when points were set.
    static int FillSeries(CGraphPlugin* plugin, CProbeResult* probe, double origin, CTSeries series,
                          CMemberPtrBase* xConverter, CMemberPtrBase* valueConverter, COLORREF colour, int penWidth,
                          CProbeResult* partner, CProbeResult* auxiliary, int penStyle, COLORREF outlineColour);
    static int FillSeriesByName(CGraphPlugin* plugin, CProbeResult* probe, double origin, const char* nameFormat,
                                const std::string& prefix, CMemberPtrBase* xConverter, CMemberPtrBase* valueConverter,
                                COLORREF colour, int penWidth, CProbeResult* partner, CProbeResult* auxiliary,
                                int penStyle, const std::string& nameOverride, COLORREF outlineColour);
    // Adds the samples not yet shown to a series filled before.
    static int AppendSeries(CGraphPlugin* plugin, CProbeResult* probe, double origin, CTSeries series,
                            CMemberPtrBase* xConverter, CMemberPtrBase* valueConverter, CProbeResult* partner,
                            CProbeResult* auxiliary);
    static int AppendSeriesByName(CGraphPlugin* plugin, CProbeResult* probe, double origin, const char* nameFormat,
                                  const std::string& prefix, CMemberPtrBase* xConverter,
                                  CMemberPtrBase* valueConverter, CProbeResult* partner, CProbeResult* auxiliary,
                                  const std::string& nameOverride);
    static int BuildSeriesName(const CProbeResult* probe, const char* nameFormat, std::string& name,
                               const std::string& prefix);
    // Time gaps between consecutive segments lying wholly before x.
    static int CountExistingBreaks(const CProbeResult* probe, double origin, double x, CMemberPtrBase* xConverter);

    // Draws the run's oven zones in pixels on the plug-in's chart: zone
    // names at the top, boundaries, set-point lines with labels and shading.
    // 1 when at least one zone was processed; 0 without graph, process file,
    // oven or zone windows.
    int DrawOvenZones(CGraphPlugin* plugin, CMemberPtrBase* valueConverter, CVekfile* run, BOOL drawSetPoints,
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
