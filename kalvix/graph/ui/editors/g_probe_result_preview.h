// A small read-only chart of a run's probe traces (and its visible
// overlays') as thin lines of a bounded number of points. Given probe
// colours and no run it shows a sample of five probes. The zoom preview also
// outlines one saved zoom of the run.
#pragma once

#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/editors/g_preview_window.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CProbeColors;
class CProbeResult;
class CVekfile;

class CGProbeResultPreview : public CGPreviewWindow
{
public:
    explicit CGProbeResultPreview(QWidget* parent = nullptr);
    CGProbeResultPreview(CVekfile* run, CProbeColors* colours);
    ~CGProbeResultPreview() override;

    BOOL Create(QWidget* parent, const CRect& rect);
    // The chart exists, updates are on and colours are given.
    bool CanDraw() const { return m_created && m_updatesEnabled && m_colours; }

    void SetRun(CVekfile* run);
    CVekfile* GetRun() const { return m_run; }
    bool OwnsRun() const { return m_ownsRun != 0; }
    void SetProbeColours(CProbeColors* colours);
    void SetUpdatesEnabled(int enabled);
    int GetUpdatesEnabled() const { return m_updatesEnabled; }
    void SetShowAxes(int show);
    int GetShowAxes() const { return m_showAxes; }
    void SetPointsVisible(int visible);
    int GetPointsVisible() const { return m_pointsVisible; }
    void SetSamplesPerProbe(int samples);
    int GetSamplesPerProbe() const { return m_samplesPerProbe; }
    void SetXAxisMode(int distance, int lengthUnit);
    int GetXAxisMode() const { return m_timeLabels.lengthAxis; }
    void SetBackColour(COLORREF colour);
    COLORREF GetBackColour() const { return m_backColour; }
    void SetShowLegend(int show);
    int GetShowLegend() const { return m_showLegend; }
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }
    void SetLineWidth(int width) { m_lineWidth = width; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetUseProbeLabels(int use) { m_useProbeLabels = use; }
    int GetUseProbeLabels() const { return m_useProbeLabels; }

    // Values before they are drawn (channel: the probe number).
    void SetValueConverter(ValueConverter converter) { m_valueConverter = std::move(converter); }

    // Draws the probe given by number (0 or more), or those whose names
    // match the text, twice as wide. A label matches where it contains the
    // text; a name made from the probe's number matches only the whole
    // number.
    void HighlightProbe(int probeNumber, const char* text);
    void HighlightProbeAt(int index, int byLabel);
    void HighlightProbeResult(const CProbeResult* probe);
    // The name of a probe on the chart: its label when labels are used and
    // it has one, else its number in the format.
    std::string FormatProbeName(const CProbeResult* probe, const char* format, const std::string& prefix) const;

    virtual double GetLineSpeed() const;
    CMilliseconds DistanceToTime(const CMillimeters& distance) const;
    CMillimeters TimeToDistance(const CMilliseconds& time) const;
    int GetVisibleTimeRange(CMilliseconds& start, CMilliseconds& end) const;
    int GetVisibleDistanceRange(CMillimeters& start, CMillimeters& end) const;
    void ShowTimeRange(const CMilliseconds& start, const CMilliseconds& end);
    void ShowDistanceRange(const CMillimeters& start, const CMillimeters& end);

    int DoOnAfterDraw() override;
    int DoOnBeforeDrawAxes() override { return 1; }
    int DoOnDblClick() override;
    int DoOnGetAxisLabel(long axis, long seriesIndex, long valueIndex, std::string* text) override;
    int DoOnScroll() override { return 1; }
    int DoOnUndoZoom() override { return 1; }

    // The sample trace of a probe: the sample profile shifted by an offset.
    static CProbeResult* MakeSampleProbe(int probeNumber, double offset);

protected:
    virtual void BuildSeries();
    void RemoveAllSeries();
    void AddProbeSeries(CTSeries series, CProbeResult* probe, COLORREF colour, double timeOffset);
    bool MatchesHighlight(const CProbeResult* probe, int probeNumber, const char* text) const;

    bool m_created = false;
    CVekfile* m_run = nullptr;
    int m_ownsRun = 0;
    int m_lineWidth = 1;
    int m_pointsVisible = 0;
    int m_showAxes = 1;
    int m_showLegend = 0;
    COLORREF m_backColour = RGB(255, 255, 255);
    int m_samplesPerProbe = 50;
    ValueConverter m_valueConverter;
    std::string m_title;
    CProbeColors* m_colours = nullptr;
    int m_useProbeLabels = 1;
    int m_updatesEnabled = 1;
    // The probe result behind each series, in series order.
    std::vector<CProbeResult*> m_seriesProbes;
};

class CGVekZoomPreview : public CGProbeResultPreview
{
public:
    CGVekZoomPreview(CVekfile* run, CProbeColors* colours);
    void SelectZoom(int index);
    int GetSelectedZoom() const { return m_selectedZoom; }
    long GetRectangleSeries() const { return m_rectangleSeries; }

protected:
    void BuildSeries() override;
    void BuildZoomRectangle();

    int m_selectedZoom = -1;
    long m_rectangleSeries = -1;
};
