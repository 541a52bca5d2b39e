// The probe traces of the profile chart: one element per probe of the run
// and of its visible overlays, named, titled and coloured for the legend,
// with the value callback of its measurement type; then the bars, zones and
// the view-data cursor for the run.
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_profile_zones.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/model/probes/derived_probe_result.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/chart/graph.h"

#include <cstdio>

namespace graph_view_traces {

// The text is cut at 255 characters, because snprintf never writes past the buffer and always ends
// it.
std::string Format(const std::string& format, long value)
{
    char text[256];
    std::snprintf(text, sizeof text, format.c_str(), value);
    return text;
}

// A rate-of-change trace (measurement type 4) names the probe it is taken
// from: " <link word> #n" after its own number; empty for other traces.
std::string LinkedProbeText(const CVekfile& run, const CProbeResult& probe, const std::string& linkWord)
{
    // A negative index means the probe has no source. The index is looked up in the run passed in,
    // so an overlay's probe has to come with the overlay and not with the base run. The result
    // starts with a space because the callers append it straight after the probe's own number:
    // probe 5 taken from probe 3 with the link word "(1d)" reads "#5 (1d) #3".
    const int linked = GetLinkedProbeIndex(probe);
    const CProbeResult* source = linked >= 0 ? run.GetProbeResult(linked) : nullptr;
    if (source == nullptr)
        return std::string();
    char text[256];
    std::snprintf(text, sizeof text, " %s #%d", linkWord.c_str(), source->GetProbeNumber());
    return text;
}

} // namespace graph_view_traces

using graph_view_traces::Format;
using graph_view_traces::LinkedProbeText;

// Gives the trace the converter for its measurement type and, for types 3 to 7, puts it on the
// right axis. The converters capture the view itself, so a trace must not ask for values once the
// view is gone. Types 5 and 6 share one converter; types without a case, such as 1 and 2, get
// none.
void CGraphView::SetTraceValueCallback(CGProbeResult* trace, int type)
{
    switch (type) {
    case 0: trace->SetValueConverter([this](const SValueConversion& v) { return OnTemperatureValueEvent(v); }); break;
    case 3: trace->SetValueConverter([this](const SValueConversion& v) { return OnHumidityValueEvent(v); }); break;
    case 4: trace->SetValueConverter([this](const SValueConversion& v) { return AcceptValueEvent(v); }); break;
    case 5:
    case 6: trace->SetValueConverter([this](const SValueConversion& v) { return OnCustomUnitsValueEvent(v); }); break;
    case 7: trace->SetValueConverter([this](const SValueConversion& v) { return OnTemperatureDifferenceValueEvent(v); }); break;
    default: break;
    }
    // Type 0 stays off the right axis. The axis title is refreshed with each trace added, so
    // whatever the title depends on has to be set on the axis before the traces are made.
    if (type >= 3 && type <= 7) {
        m_rightAxis.SetActive(TRUE);
        m_rightAxis.AddSeries(trace, type);
        m_rightAxis.UpdateTitle();
    }
}

// Builds a trace with its look, converter and title but does not attach it: the caller sets the
// probe index and hands the trace to the chart. The palette index counts from zero, so callers
// pass the probe number less one; an overlay of -1 asks for the colour of a base trace.
CGProbeResult* CGraphView::MakeTrace(CVekfile* run, int paletteIndex, int overlay, const std::string& name,
                                     const std::string& title, int type)
{
    const CProbeColors& colours = GetProbeColors();
    auto* trace = new CGProbeResult(run, -1);
    trace->SetName(name);
    trace->SetNameOverride(name);
    trace->SetNameFormat(LoadStringText(154));
    trace->SetColour(colours.GetProbeColour(paletteIndex, overlay));
    const CProbeDisplayProperties& looks = colours.m_displayProperties;
    // The display table may be shorter than the palette index. Past its end the trace gets width 1
    // and line style 0, and a stored thickness of 0 is raised to 1.
    trace->m_penWidth = paletteIndex < looks.GetCount() ? std::max(1, looks.GetLineThickness(paletteIndex)) : 1;
    trace->SetLineStyle(paletteIndex < looks.GetCount() ? looks.GetLineStyle(paletteIndex) : 0);
    trace->SetWindowed(TRUE);
    // A live run grows: a refresh adds the new readings only.
    trace->SetIncrementalRefresh(m_liveMode);
    SetTraceValueCallback(trace, type);
    trace->SetTitle(title);
    return trace;
}

std::string CGraphView::OvenBarCaption(int ovenType) const
{
    // A cyclic oven counts its cycles along the bar; a kiln its pushes or
    // its cars; any other timed oven has no distances and no title; an oven
    // laid out by length titles its bar with the distance unit.
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    char text[256];
    // Tested ahead of the general timed-oven check below, which would otherwise return an empty
    // caption for a cyclic oven that also counts as timed. Without a formatter the caption is
    // still made, only with no degree text.
    if (ovenType == 2) {
        const std::string suffix = formatter != nullptr ? formatter->GetDegreeSymbolText() : std::string();
        std::snprintf(text, sizeof text, LoadStringText(2673).c_str(), suffix.c_str());
        return text;
    }
    if (IsTimedOvenType(ovenType))
        return std::string();
    // Without global options the kiln takes text 2703, the same as when pushes are switched off.
    if (ovenType == 4) {
        const CGlobalOptions* global = GetGlobalOptions();
        return LoadStringText(global != nullptr && global->GetShowKilnPushes() != 0 ? 2702 : 2703);
    }
    if (formatter == nullptr)
        return std::string();
    std::snprintf(text, sizeof text, LoadStringText(130).c_str(), formatter->GetLengthUnitText().c_str());
    return text;
}

// Adds traces and removes none, so a second call without RemoveProbeSeries in between leaves two
// sets with the same names. Base traces go in before the overlays because an overlay's visibility
// is looked up from the traces already on the chart.
void CGraphView::AddProbeSeries(CVekfile* run)
{
    CGraphOptions* options = GetGraphOptions();
    if (run == nullptr || m_profileChart == nullptr || options == nullptr)
        return;
    // The elements are found again by name: without the text, a name that
    // still differs per probe.
    std::string nameFormat = LoadStringText(156);
    if (nameFormat.empty())
        nameFormat = "Probe %ld";
    const int probeCount = run->GetProbeCount();
    // These two flags shape the titles: in both cases the base traces carry the comparison tag,
    // and some or all of the overlays lose their run number.
    const bool compareWithLast = run->GetSourceType() == 1 && run->GetRunType() == 3;
    const bool editableRun = run->GetSourceType() == 1 && run->GetRunType() == 11;
    const std::string comparisonTag = LoadStringText(33846);
    const std::string builtInTitle = LoadStringText(2444);
    std::string linkWord = LoadStringText(24084);
    if (linkWord.empty())
        linkWord = "(1d)";
    // The base run is logger 1 of its set; overlays that belong to a set count on from there with
    // k + 2, so overlay 0 is given the number 2.
    const std::string loggerTag = run->IsLoggerOfSet() ? "[1]" : "";
    // One chart shows type 0 and at most one further type, the one picked here for the right axis.
    // Probes of other types get no trace, in the base run and in the overlays alike.
    const int secondary = CGraphRightAxisController::PickMeasurementType(*run, options->RightAxisSensorType);
    // Handed over before the loops, since every trace that joins the right axis refreshes its
    // title.
    m_rightAxis.SetCustomUnits(run->FindAxisCustomUnits(secondary));
    const bool waveSolder = run->GetRunType() == 2 && run->GetOven() != nullptr && run->GetOven()->GetOvenTypeCode() == 3
                            && !options->ShowWaveSolderCarrierProbes;
    const bool threeD = m_profileChart->GetAspect().view3D;
    // Base traces.
    for (int i = 0; i < probeCount; ++i) {
        CProbeResult* probe = run->GetProbeResult(i);
        if (probe == nullptr || !probe->IsEnabled())
            continue;
        // A skipped probe leaves a gap but does not shift the others: names and probe indexes
        // follow the position in the run, not the count of traces made.
        const int type = probe->GetMeasurementType();
        if (type != 0 && type != secondary)
            continue;
        // The title and the colour follow the probe's number, while the element's name follows its
        // position. A first probe with number 3 is titled "#3" and takes palette entry 2, but is
        // named with 1.
        const int number = probe->GetProbeNumber();
        std::string title = loggerTag.empty() ? "" : loggerTag + " ";
        if (type == 4)
            title += Format("#%ld", number) + LinkedProbeText(*run, *probe, linkWord);
        else
            title += probe->IsProbeTypeCode7() ? builtInTitle : Format("#%ld", number);
        // Rate-of-change traces go without the tag, as their title already carries the link to
        // their source.
        if (type != 4 && (compareWithLast || editableRun))
            title += " (" + comparisonTag + ")";
        const std::string label = probe->GetLabel().GetString();
        if (!label.empty())
            title += " " + label;
        CGProbeResult* trace = MakeTrace(run, number - 1, -1, m_namePrefix + Format(nameFormat, i + 1), title, type);
        trace->SetProbeIndex(i);
        m_profileChart->AttachPlugin(trace);
        // The trace is attached even when it is hidden. In a 3D chart every base trace is hidden;
        // for a wave-solder run with the carrier option off, those from index 3, the fourth probe,
        // onwards are.
        trace->SetVisible(!threeD && !(waveSolder && i > 2));
        if (editableRun && type == 0) {
            // The mark stays on the trace so that SetProbeSeriesEditable can find it later,
            // whether or not editing is allowed now. If no isRunEditable callback is set, the
            // trace starts out not editable.
            trace->m_editableTrace = TRUE;
            const bool editable = m_context.isRunEditable && m_context.isRunEditable();
            trace->SetEditable(editable);
            trace->ShowEditPoints(editable);
        }
    }
    // Overlay traces: a hidden overlay keeps the numbers of the others.
    const int overlays = run->GetOverlayCount();
    // The word may carry its own space ("Overlay " is written before a
    // number on paper): one space between it and the number here.
    std::string runWord = LoadStringText(1569);
    while (!runWord.empty() && runWord.back() == ' ')
        runWord.pop_back();
    const std::string targetWord = LoadStringText(33480);
    const bool outlines = options->DrawColoredBorderForOverlayTraces != 0;
    for (int k = 0; k < overlays; ++k) {
        CVekfile* overlay = run->GetOverlay(k);
        if (overlay == nullptr || !run->IsOverlayVisible(k))
            continue;
        std::string prefix;
        char text[256];
        const bool multiLogger = overlay->IsLoggerOfSet();
        // When comparing with the last run, only the final overlay goes without its run number:
        // with three overlays that is k = 2. For an editable run it holds for every overlay.
        // Overlays from a logger set still show their logger number.
        if ((compareWithLast && k == overlays - 1) || editableRun) {
            if (multiLogger)
                prefix = Format("[%d]", k + 2);
        } else if (multiLogger) {
            prefix = Format("[%d]", k + 2);
        } else if (overlay->GetRunType() == 4 || overlay->GetRunType() == 6) {
            std::snprintf(text, sizeof text, "(%s)", targetWord.c_str());
            prefix = text;
        } else {
            // The number shown comes from the run's own overlay numbering, not from the loop
            // index.
            std::snprintf(text, sizeof text, "(%s %ld)", runWord.c_str(), static_cast<long>(run->GetOverlayRunNumber(k)));
            prefix = text;
        }
        for (int j = 0; j < overlay->GetProbeCount(); ++j) {
            CProbeResult* probe = overlay->GetProbeResult(j);
            if (probe == nullptr || !probe->IsEnabled())
                continue;
            const int type = probe->GetMeasurementType();
            if (type != 0 && type != secondary)
                continue;
            const int number = probe->GetProbeNumber();
            std::string title = prefix.empty() ? "" : prefix + " ";
            if (type == 4)
                title += Format("#%ld", number) + LinkedProbeText(*overlay, *probe, linkWord);
            else
                title += probe->IsProbeTypeCode7() ? builtInTitle : Format("#%ld", number);
            const std::string label = probe->GetLabel().GetString();
            if (!label.empty())
                title += " " + label;
            // The suffix keeps an overlay's name apart from the base trace at the same position:
            // with the fallback format, probe 0 of overlay 1 ends in "Probe 1_Overlay01".
            const std::string name = m_namePrefix + Format(nameFormat, j + 1) + Format("_Overlay%02ld", k);
            // An outlined overlay passes -1 and so takes the base colour of its probe, with the
            // outline telling the runs apart. Otherwise the overlay index picks the colour.
            // Overlays from a logger set are never outlined.
            const bool outlined = outlines && !multiLogger;
            CGProbeResult* trace = MakeTrace(overlay, number - 1, outlined ? -1 : k, name, title, type);
            if (outlined)
                trace->SetOutlineColour(GetProbeColors().GetOverlayOutlineColour(run->GetOverlayRunNumber(k) - 1));
            trace->SetMode(1);
            trace->SetEmphasis(FALSE);
            trace->SetProbeIndex(j);
            m_profileChart->AttachPlugin(trace);
            // The base run is passed here, not the overlay, so the base run's type decides on the
            // carrier probes. The overlay trace is already attached: if no earlier trace has index
            // j, the lookup finds this one and returns its own state.
            trace->SetVisible(IsProbeSeriesVisible(j, run));
        }
    }
    // Bars, zones and the view-data cursor for the run.
    const bool barsShown = IsFeatureShown(368);
    // A run without an oven counts as having no zones, which hides the oven bar below.
    const int zoneCount = run->GetOven() != nullptr ? run->GetOven()->GetZoneCount() : 0;
    if (m_ovenBar != nullptr) {
        m_ovenBar->SetVekfile(run);
        const int ovenType = run->GetOven() != nullptr ? run->GetOven()->GetOvenTypeCode() : 0;
        m_ovenBar->SetCaption(OvenBarCaption(ovenType));
        // A timed oven other than a cyclic one has no distances to lay its
        // zones along: no bar.
        const bool timedOnly = IsTimedOvenType(ovenType) && ovenType != 2;
        m_ovenBar->SetVisible(options->OvenBarVisible && barsShown && zoneCount >= 1 && !timedOnly);
    }
    if (m_mimicBar != nullptr) {
        m_mimicBar->SetVekfile(run);
        const COven* oven = run->GetOven();
        // The null test comes first and guards the calls on the oven. With no oven, only the
        // feature and the option decide.
        m_mimicBar->SetVisible(barsShown && options->MimicBarVisible
                               && (oven == nullptr || (oven->GetMimicCount() > 0 && zoneCount > 0 && oven->GetOvenTypeCode() != 2)));
    }
    // Here the zones follow the run in live mode only and the profile zones are emptied and
    // hidden. The view-data cursor is left as it is; it is made and placed in the other branch
    // alone.
    if (!m_profileZoomPending || run->IsSeparateLoggerTabs()) {
        if (m_zones != nullptr) {
            m_zones->SetVekfile(m_liveMode ? run : nullptr);
            m_zones->SetVisible(m_liveMode && barsShown);
        }
        if (m_profileZones != nullptr) {
            m_profileZones->SetVekfile(nullptr);
            m_profileZones->SetVisible(FALSE);
        }
    } else {
        if (m_zones != nullptr)
            m_zones->SetVekfile(run);
        if (m_profileZones != nullptr)
            m_profileZones->SetVekfile(options->ProfileZonesVisible ? run : nullptr);
        // The cursor is made once and reused by later builds, which only move it to the new run
        // and time.
        if (m_viewDataCursor == nullptr) {
            m_viewDataCursor = new CGViewDataCursor;
            m_viewDataCursor->SetName(m_namePrefix + "ViewDataCursor");
            // Moved on the chart: the run's view-data position follows and
            // the analysis view's table with it, and the probe windows.
            auto moved = [this](const SCursorMovedEvent& e) {
                // A move without a time changes nothing and reports 0.
                if (e.time == nullptr)
                    return 0;
                CVekfile* current = GetRun();
                // The cursor's run may be another than the view's current one, so its probe index
                // is shifted by the offset of the run it sits on: index 1 on a run with offset 4
                // is stored as 5 in the current run.
                const CVekfile* owner = m_viewDataCursor != nullptr ? m_viewDataCursor->GetRun() : nullptr;
                if (current != nullptr && owner != nullptr) {
                    current->SetCursorTime(*e.time,
                                           m_viewDataCursor->GetProbeIndex() + owner->GetProbeIndexOffset(false));
                    if (m_context.updateAllViews)
                        m_context.updateAllViews(kHintSettingsPageChanged);
                }
                // Called even when one of the two runs is missing; only the stored position and
                // the update of the other views depend on them.
                OnDataCursorMoved(*e.time);
                return 1;
            };
            m_viewDataCursor->SetObserver1(moved);
            m_viewDataCursor->SetDropCallback(moved);
            // A chart without a trace takes no cursor: it is made again with
            // the next build that has one (kept, it would never be attached
            // and be lost with the view).
            if (!m_profileChart->AttachPlugin(m_viewDataCursor)) {
                delete m_viewDataCursor;
                m_viewDataCursor = nullptr;
                return;
            }
            // Hidden until it has its run and time; the last line of the block shows it if the
            // view-data display is on.
            m_viewDataCursor->SetVisible(FALSE);
        }
        // On the run's view-data probe, at its view-data time.
        m_viewDataCursor->SetEnabled(TRUE);
        m_viewDataCursor->SetRun(run, run->GetCursorValue(), FALSE);
        m_viewDataCursor->SetCursorTime(run->GetCursorTime(), FALSE, 0);
        m_viewDataCursor->SetVisible(m_viewDataVisible);
    }
}

void CGraphView::AddPredictionProfileSeries()
{
    // Without the callback, or with no run returned by it, there is no prediction and nothing is
    // drawn.
    CVekfile* predicted = m_context.predictedRun ? m_context.predictedRun() : nullptr;
    if (predicted == nullptr || m_profileChart == nullptr || GetGraphOptions() == nullptr)
        return;
    std::string nameFormat = LoadStringText(156);
    if (nameFormat.empty())
        nameFormat = "Probe %ld";
    const std::string board = LoadStringText(1184);
    char text[256];
    for (int k = 0; k < predicted->GetProbeCount(); ++k) {
        // Unlike the base and overlay loops, this one does not test whether the probe is enabled
        // or what type it has.
        CProbeResult* probe = predicted->GetProbeResult(k);
        if (probe == nullptr)
            continue;
        const int number = probe->GetProbeNumber();
        // Like an overlay's probes: the board profile, then the probe's number
        // (the key showed "(Board profile 1)" once per probe).
        if (probe->GetLabel().IsEmpty())
            std::snprintf(text, sizeof text, "(%s %ld) #%ld", board.c_str(), 1L, static_cast<long>(number));
        else
            std::snprintf(text, sizeof text, "%s #%ld", board.c_str(), static_cast<long>(number));
        const std::string name = m_namePrefix + Format(nameFormat, k + 1) + "_Profile";
        // Every predicted trace is made as type 0, so it gets the temperature converter and stays
        // off the right axis. Overlay index 1 sets its colour apart from the base trace.
        CGProbeResult* trace = MakeTrace(predicted, number - 1, 1, name, text, 0);
        trace->SetMode(1);
        trace->SetProbeIndex(k);
        m_profileChart->AttachPlugin(trace);
        // Asked after attaching, as for the overlays, so the trace follows an earlier one with the
        // same probe index and otherwise keeps its own state.
        trace->SetVisible(IsProbeSeriesVisible(k, predicted));
    }
}

// Answers from the first trace on the chart that has this probe index, so later traces with the
// same index are not consulted. With no such trace the answer is FALSE. A null run skips the
// wave-solder rule.
BOOL CGraphView::IsProbeSeriesVisible(int probeIndex, const CVekfile* run) const
{
    if (m_profileChart == nullptr)
        return FALSE;
    const CGraphOptions* options = GetGraphOptions();
    for (long i = 0; i < m_profileChart->GetNumberOfPlugins(); ++i) {
        auto* trace = dynamic_cast<CGProbeResult*>(m_profileChart->GetPlugin(i));
        if (trace == nullptr || trace->GetProbeIndex() != probeIndex)
            continue;
        // The same limit as in AddProbeSeries, where base traces with an index above 2 are hidden.
        if (run != nullptr && run->GetRunType() == 2 && options != nullptr && !options->ShowWaveSolderCarrierProbes
            && probeIndex >= 3)
            return FALSE;
        return trace->IsVisible();
    }
    return FALSE;
}

void CGraphView::RemoveProbeSeries(CGraph* chart)
{
    if (chart == nullptr)
        return;
    // Runs from the end so that a removal does not shift the plugins still to be visited. Each one
    // is detached before it is deleted, so the chart is not left with a pointer to a freed object.
    // Bars, zones and the view-data cursor stay.
    for (long i = chart->GetNumberOfPlugins() - 1; i >= 0; --i) {
        CGraphPlugin* plugin = chart->GetPlugin(i);
        if (plugin->IsType("CGProbeResult") || plugin->IsType("CGToleranceCurve")) {
            chart->DetachPlugin(plugin);
            delete plugin;
        }
    }
}

// Keeps the plugins on the chart and only clears their pointers to the run's data, where
// RemoveProbeSeries deletes them.
void CGraphView::ReleaseSeriesData(CGraph* chart)
{
    if (chart == nullptr)
        return;
    // The earlier state is put back at the end, so a caller that had already blocked repaints
    // keeps them blocked.
    const BOOL blocked = chart->GetBlockRepaints();
    chart->SetBlockRepaints(TRUE);
    // The traces and the tolerance curves let go of what the run owns.
    for (long i = chart->GetNumberOfPlugins() - 1; i >= 0; --i) {
        if (auto* trace = dynamic_cast<CGProbeResult*>(chart->GetPlugin(i)))
            trace->SetRun(nullptr);
        else if (auto* curve = dynamic_cast<CGToleranceCurve*>(chart->GetPlugin(i)))
            curve->SetToleranceCurve(nullptr);
    }
    chart->SetBlockRepaints(blocked);
}

BOOL CGraphView::HasProbeSeries() const
{
    // One trace of any kind is enough, be it a base, overlay, prediction or animation trace.
    return FindPluginByType(m_profileChart, "CGProbeResult") != nullptr;
}

BOOL CGraphView::HasAllProbeSeries() const
{
    const CVekfile* run = GetRun();
    // With no run there is nothing to be missing, so the answer is TRUE. A run without a chart
    // gives FALSE.
    if (run == nullptr)
        return TRUE;
    return m_profileChart != nullptr && m_profileChart->CountPlugins("CGProbeResult") == run->GetProbeCount(false, true);
}

void CGraphView::SetProbeSeriesEditable(BOOL editable)
{
    if (m_profileChart == nullptr)
        return;
    m_profileChart->SetBlockRepaints(TRUE);
    for (long i = 0; i < m_profileChart->GetNumberOfPlugins(); ++i)
        if (auto* trace = dynamic_cast<CGProbeResult*>(m_profileChart->GetPlugin(i)); trace && trace->m_editableTrace) {
            trace->SetEditable(editable);
            trace->ShowEditPoints(editable);
        }
    m_profileChart->SetBlockRepaints(FALSE);
    m_profileChart->Repaint();
}

// Returns 1 when the trace was added and 0 when the run, the chart or the probe is missing.
int CGraphView::AddAnimationVirtualProbe(CVekfile* run, int probeIndex)
{
    if (run == nullptr || m_profileChart == nullptr || run->GetProbeResult(probeIndex) == nullptr)
        return 0;
    // Drawn in the colour of the next palette entry after the traces.
    const int shown = static_cast<int>(m_profileChart->CountPlugins("CGProbeResult"));
    CGProbeResult* trace = MakeTrace(run, shown, -1, m_namePrefix + "AnimationVirtualProbe", LoadStringText(1081), 0);
    // Clears the name format that MakeTrace has just set.
    trace->SetNameFormat(std::string());
    trace->SetProbeIndex(probeIndex);
    m_profileChart->AttachPlugin(trace);
    trace->SetVisible(!m_profileChart->GetAspect().view3D);
    return 1;
}
