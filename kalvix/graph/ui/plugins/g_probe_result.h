// The probe trace plug-in: one probe of a run drawn as one line series, in
// the probe's colour, pen width and style, converted to the displayed unit.
#pragma once

#include "kalvix/foundation/member_ptr.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/chart/graph_plugin.h"

#include <string>

class CProbeResult;
class CProcessFile;
class CVekfile;

class CGProbeResult : public CGraphPlugin
{
public:
    CGProbeResult();
    CGProbeResult(CVekfile* run, int probeIndex);
    ~CGProbeResult() override;

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;

    BOOL IsValid() const;
    void CreateSeries();
    // A probe of measurement type 1..7 is drawn against the right axis.
    void PlaceOnAxis(CProbeResult* probe);
    void RemoveSeries();
    BOOL GetSeries(CTSeries& series) const;
    std::string GetSeriesName() const;
    void FillSeries();
    void AppendNewSamples();

    void SetProbeIndex(int index);
    void SetMode(int mode);
    void SetEmphasis(BOOL emphasis);
    void SetNoTimeAlignment(BOOL noAlignment);
    void SetRun(CVekfile* run);
    void SetColour(COLORREF colour);
    void SetOutlineColour(COLORREF colour);
    COLORREF GetOutlineColour() const { return m_outlineColour; }
    void SetOutlineVisible(BOOL visible);
    BOOL IsOutlineVisible() const;
    // 0..4 kept, any other value becomes 0 (solid).
    void SetLineStyle(int style) { m_penStyle = style >= 0 && style <= 4 ? style : 0; }
    void SetLineStyleRaw(int style) { m_penStyle = style; }
    void ShowEditPoints(BOOL show);
    void SetXConverter(ValueConverter converter) { m_xConverter = std::move(converter); }
    void SetValueConverter(ValueConverter converter) { m_valueConverter = std::move(converter); }
    const ValueConverter& GetValueConverter() const { return m_valueConverter; }
    // The other callback slots (0, 1, 4, 5) are kept and freed only; slots 2
    // and 3 are the converters above, set through their setters.
    void SetCallback(int slot, CMemberPtrBase* callback);
    void SetNameFormat(const std::string& format) { m_nameFormat = format; }
    void SetNamePrefix(const std::string& prefix) { m_namePrefix = prefix; }
    void SetNameOverride(const std::string& name) { m_nameOverride = name; }
    // The series' title in the legend (empty: the series name).
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }
    // Refreshes add only the new samples while set.
    void SetIncrementalRefresh(BOOL incremental) { m_incremental = incremental; }
    // While set, a probe of more than kWindowedAbove samples holds only the
    // part the chart shows, a few points a pixel column, filled before the
    // chart draws its series whenever the time axis or the plot width
    // changed (the traces of one chart in parallel); a fill before the
    // chart has a plot holds nothing.
    void SetWindowed(BOOL windowed);
    BOOL IsWindowed() const { return m_windowed; }
    static constexpr int kWindowedAbove = 20000;
    // Fills now every windowed trace of the chart whose window changed.
    static void FillWindowedTraces(CGraph* chart);

    CVekfile* GetRun() const { return m_run; }
    CProcessFile* GetProcessFile() const { return m_processFile; }
    void SetProcessFile(CProcessFile* file) { m_processFile = file; }
    int GetProbeIndex() const { return m_probeIndex; }
    CProbeResult* GetProbe() const;
    COLORREF GetColour() const { return m_colour; }
    int GetMode() const { return m_mode; }
    int GetLineStyle() const { return m_penStyle; }
    const std::string& GetNameFormat() const { return m_nameFormat; }
    const std::string& GetNamePrefix() const { return m_namePrefix; }

    int m_penWidth = 1;
    BOOL m_editableTrace = FALSE;

    // The program-wide switch for fast line series ("UseFastLineSeries").
    static void SetUseFastLineSeries(BOOL use);
    static BOOL IsFastLineSeries();

private:
    // The probe, the time origin and the humidity partner of a fill.
    void GetFillInputs(CProbeResult*& probe, double& origin, CProbeResult*& partner, CProbeResult*& auxiliary) const;
    // Stores the value and rebuilds the series when it changed.
    template <class T>
    void Rebuild(T& field, T value, bool onlyWhenValid);

    CVekfile* m_run = nullptr;
    CProcessFile* m_processFile = nullptr;
    int m_mode = 0;
    int m_probeIndex = -1;
    int m_secondIndex = -1;
    COLORREF m_colour = clTeeColor;
    std::string m_nameFormat = "Probe%ld";
    std::string m_namePrefix;
    BOOL m_emphasis = TRUE;
    BOOL m_noAlignment = FALSE;
    CGPluginUtils m_utils;
    CMemberPtrBase* m_callbacks[6] = {};
    ValueConverter m_xConverter;
    ValueConverter m_valueConverter;
    int m_penStyle = 0;
    std::string m_nameOverride;
    std::string m_title;
    COLORREF m_outlineColour = static_cast<COLORREF>(-1);
    BOOL m_incremental = FALSE;
    // The window of a windowed trace: as filled last, and whether the trace
    // holds the whole probe instead.
    bool UsesWindow() const;
    bool CurrentWindow(CGPluginUtils::SFillWindow& window) const;
    BOOL m_windowed = FALSE;
    // The window last filled; none (endPx not above startPx) while the
    // trace holds nothing yet.
    CGPluginUtils::SFillWindow m_window;
    // The render of the chart whose windows were last looked at (one trace
    // looks at them all).
    long m_windowsCheckedAt = -1;
};

// The index of the series point whose pixel position is nearest to x.
long FindNearestPointIndex(CGraph* graph, const CTSeries& series, long x);
