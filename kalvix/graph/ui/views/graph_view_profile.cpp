// The profile chart of the graph view: rebuilt for the current run with its
// title, axis titles, probe traces, curves, limit lines, legend and the
// family-specific elements, then the graph options applied to every
// element; the deviation graph below it for a compared run.
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/graph/ui/plugins/g_area_range.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_axes_ticks.h"
#include "kalvix/graph/ui/plugins/g_draggable_cursor.h"
#include "kalvix/graph/ui/plugins/g_editable_range.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/plugins/g_graph_limits.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/graph/ui/plugins/g_profile_zones.h"
#include "kalvix/graph/ui/plugins/g_qi_band.h"
#include "kalvix/graph/ui/plugins/g_ranges.h"
#include "kalvix/graph/ui/plugins/g_slope_markers.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "platform/afx/system_path.h"
#include "platform/chart/graph.h"

#include <cstdio>

namespace graph_view_profile {

// A file's name without folder and extension; the text of string 149 when
// it has none.
std::string BareName(const CString& path)
{
    // Both slash kinds count as separators, so a path of either style works. "C:\runs\batch.7.vek"
    // becomes "batch.7": the cut falls at the last dot, and earlier dots stay in the name.
    std::string name = path.GetString();
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    // A dot at position 0 starts the name instead of an extension, so ".vek" stays whole instead
    // of becoming empty.
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    // Also reached for an empty path or one that ends in a slash. Callers can therefore pass
    // CString() for an object that doesn't exist and still get a printable name.
    return name.empty() ? LoadStringText(149) : name;
}

// Fills a string-table text that is a printf format. The text may hold at most two conversions,
// both %s, because two C strings are what is passed; a text with one %s ignores the second.
std::string FormatText(UINT id, const std::string& a, const std::string& b = {})
{
    char text[1024];
    // snprintf cuts the result at 1023 characters and still terminates it, so a very long file
    // name shortens the text instead of overrunning the buffer.
    std::snprintf(text, sizeof text, LoadStringText(id).c_str(), a.c_str(), b.c_str());
    return text;
}

// The area-under-curve fill of each shown run: the palette colours at the
// indexes the analysis's display options list (a negative index leaves 0)
// and the fill patterns listed there.
void ApplyAreaUnderCurveLook(CGAreaUnderCurveRange& area, const CVekfile& run, const CProbeColors& colours)
{
    const CAnalysis* analysis = run.FindAnalysis(12, 0, 0);
    const auto* display = analysis != nullptr
                              ? dynamic_cast<const CAreaUnderCurveAnalysisDisplayOptions*>(analysis->GetDisplayOptions())
                              : nullptr;
    // Without a type 12 analysis, or with display options of another class, the area keeps the
    // look it already has.
    if (display == nullptr)
        return;
    area.SetColourCount(display->GetColourCount());
    // The count is set before the loop so that each index i has its slot. Slot i takes the palette
    // colour whose index the options store at i: a stored 5 at i = 0 gives slot 0 the palette
    // colour 5.
    for (int i = 0; i < display->GetColourCount(); ++i) {
        const int index = display->GetColour(i);
        if (index >= 0)
            area.SetColour(i, colours.GetPaletteColour(index));
    }
    area.SetPatternCount(display->GetPatternCount());
    for (int i = 0; i < display->GetPatternCount(); ++i)
        area.SetPattern(i, display->GetPattern(i));
}

} // namespace graph_view_profile

using graph_view_profile::BareName;
using graph_view_profile::FormatText;

void CGraphView::SetGraphTitle(CGraph* chart, const std::string& title)
{
    // An empty title is ignored, so the chart keeps its previous one. SetProfileTitle relies on
    // this when none of its branches produces a text.
    if (chart != nullptr && !title.empty())
        chart->SetTitleText(0, title);
}

// Chooses the title in three stages: a shown prediction wins, then comes the short form used while
// feature 368 is off, and last the form for the run type. The run and m_profileChart are used
// without a test, so the caller must have checked both, as BuildProfileChart does.
void CGraphView::SetProfileTitle(CVekfile* run)
{
    const std::string runName = BareName(run->GetFilename());
    const CProcessFile* process = run->GetProcessFile();
    // A run without a process file gets the text of string 149 here. The name is used in the
    // default title for families other than furnace.
    const std::string processName = BareName(process != nullptr ? process->GetProcessName() : CString());
    CTFont font = m_profileChart->GetTitleFont();
    // Each title starts with this colour; the furnace branch below replaces it with 255 when the
    // run doesn't count as a survey.
    font.SetColor(0xFF0000);
    std::string title;
    // Any negative kind means that no prediction is shown, and a callback that isn't set is
    // treated the same way. A kind above 3 matches no branch below, leaves the title empty and so
    // keeps the old one.
    const int predictionKind = m_context.predictionShownKind ? m_context.predictionShownKind() : -1;
    if (predictionKind >= 0) {
        // The prediction's title names what it was made from.
        if (predictionKind == 0 || predictionKind == 1) {
            const CProduct* product = process != nullptr ? process->GetProduct() : nullptr;
            const COven* oven = process != nullptr ? process->GetOven() : nullptr;
            std::string third;
            // The third field is the one part that depends on the kind: the target profile's file
            // for kind 0, the recipe's file for kind 1. The string ids 2073 and 2072 follow the
            // same choice.
            if (predictionKind == 0) {
                const CToleranceCurve* target = m_context.predictionTargetProfile ? m_context.predictionTargetProfile() : nullptr;
                third = BareName(target != nullptr ? target->GetFilename() : CString());
            } else {
                const CRecipe* recipe = process != nullptr ? process->GetRecipe() : nullptr;
                third = BareName(recipe != nullptr ? recipe->GetFilePath() : CString());
            }
            const std::string ovenName = BareName(oven != nullptr ? oven->GetFilePath() : CString());
            std::string productName = BareName(product != nullptr ? product->GetFilePath() : CString());
            // The callback is asked only for an existing product; the suffix of string 1376 is
            // then joined to the bare name, after the extension has been removed.
            if (product != nullptr && m_context.productCarriesRun && m_context.productCarriesRun(product))
                productName += LoadStringText(1376);
            // Without a process file the three fields stay blank. With one, a missing oven,
            // product or recipe shows the text of string 149 instead, because BareName supplies
            // it.
            title = process == nullptr ? SubstituteFields(LoadStringText(predictionKind == 0 ? 2073 : 2072), {"", "", ""})
                                       : SubstituteFields(LoadStringText(predictionKind == 0 ? 2073 : 2072),
                                                          {ovenName, productName, third});
        } else if (predictionKind == 2) {
            // The last overlay is the one named here, whereas a compared run (type 7) takes its
            // reference from overlay 0.
            const int overlays = run->GetOverlayCount();
            const CVekfile* last = overlays > 0 ? run->GetOverlay(overlays - 1) : nullptr;
            std::string name = BareName(last != nullptr ? last->GetFilename() : CString());
            // Keeps the end of a long name. A name of 60 characters loses its first 13, and "..."
            // plus the remaining 47 gives exactly 50.
            if (name.size() > 50)
                name = "..." + name.substr(name.size() - 47);
            title = LoadStringText(467) + LoadStringText(1547) + " " + name;
        } else if (predictionKind == 3) {
            // Predicted from a run, under process limits when it was.
            SPredictionTitleInfo info;
            info.mode = 3;
            info.hasPredictedRun = true;
            info.runFileName = run->GetFilename().GetString();
            const CRecipePredictionProcessLimits* limits =
                m_context.predictionProcessLimits ? m_context.predictionProcessLimits() : nullptr;
            if (limits != nullptr)
                info.limitsName = limits->m_name.GetString();
            title = GetPredictionTitle(&info);
        }
    } else if (!IsFeatureShown(368)) {
        title = FormatText(2643, runName);
    } else {
        switch (run->GetRunType()) {
        case 5: title = FormatText(1330, runName); break;
        case 4: title = LoadStringText(1332); break;
        // A baseline run is the reference itself: its own name fills the format.
        case 6: title = FormatText(1415, runName); break;
        case 7:
            // Type 7 is a run compared with a reference in overlay 0. If that overlay is absent or
            // null, the title falls back to the one of type 5, without the reference part.
            if (run->GetOverlayCount() == 0 || run->GetOverlay(0) == nullptr)
                title = FormatText(1330, runName);
            else
                title = FormatText(1330, runName) + ", " + FormatText(1415, BareName(run->GetOverlay(0)->GetFilename()));
            break;
        default:
            if (GetProductFamily() == kFamilyFurnace) {
                title = FormatText(2643, runName);
                // Not a survey: a run of another kind, or a recipe without
                // the survey's set points.
                const CRecipe* recipe = run->GetRecipe();
                // The cast gives null for a missing recipe and for parameters of another class, so
                // one test of survey below covers both cases.
                const auto* survey = recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                                             recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                                                       : nullptr;
                if (run->GetRunType() != 1 || survey == nullptr || survey->GetSetPointCount() == 0) {
                    title += " (" + LoadStringText(1593) + ")";
                    font.SetColor(255);
                }
            } else {
                title = FormatText(1209, runName, processName);
            }
            break;
        }
    }
    SetGraphTitle(m_profileChart, title);
}

// Returns 0 before touching anything when the chart, run, options or formatter is missing, and 1
// after a full rebuild. The order matters: elements let go of the old run, old traces and tools
// are removed, new ones are added, and then the options are applied to what is attached.
int CGraphView::BuildProfileChart()
{
    CVekfile* run = GetRun();
    const CGraphOptions* options = GetGraphOptions();
    CUnitsFormatter* formatter = GetUnitsFormatter();
    if (m_profileChart == nullptr || run == nullptr || options == nullptr || formatter == nullptr)
        return 0;
    m_legendVisible = options->ShowProbeKey != 0;
    m_profileChart->SetChartAutoRepaint(FALSE);
    // Repaints stay blocked until the end, where this is undone together with auto repaint and the
    // widget updates. An early return added in between would leave the view frozen.
    m_profileChart->SetBlockRepaints(TRUE);
    // The data cursor lets go of its run before the traces it reads from are taken off the chart.
    if (m_viewDataCursor != nullptr) {
        m_viewDataCursor->SetRun(nullptr, -1, FALSE);
        m_viewDataCursor->SetVisible(FALSE);
    }
    // Emptied while the old traces still exist, ahead of RemoveProbeSeries below.
    m_rightAxis.ClearSeries();
    // The casts give the four pointers one common type; a braced list in a range-based for can't
    // be deduced from mixed types. The elements are hidden first, then their run is taken away.
    for (CGraphPlugin* element : {static_cast<CGraphPlugin*>(m_zones), static_cast<CGraphPlugin*>(m_profileZones),
                                  static_cast<CGraphPlugin*>(m_ovenBar), static_cast<CGraphPlugin*>(m_mimicBar)})
        if (element != nullptr)
            element->SetVisible(FALSE);
    if (m_zones != nullptr)
        m_zones->SetVekfile(nullptr);
    if (m_profileZones != nullptr)
        m_profileZones->SetVekfile(nullptr);
    if (m_ovenBar != nullptr)
        m_ovenBar->SetVekfile(nullptr);
    if (m_mimicBar != nullptr)
        m_mimicBar->SetVekfile(nullptr);
    setUpdatesEnabled(false);
    if (m_profileChart->GetLegendSymbolWidth() != 10)
        m_profileChart->SetLegendSymbolWidth(10);
    SetProfileTitle(run);

    // A point grabbed on the traces that go now is let go.
    m_dragGrabbed = FALSE;
    // Cleared before RemoveProbeSeries, so that a drag can't go on with a probe result or a series
    // index belonging to the old traces.
    m_dragProbeResult = nullptr;
    m_dragSeries = -1;
    RemoveProbeSeries(m_profileChart);
    // An oven-start line tool left by an adjustment whose change stays.
    if (m_ovenStartToolAttached) {
        // The tool is looked up by name, and the flag is cleared even when it isn't found. It has
        // to be detached before it is deleted, or the chart would keep a pointer to a freed
        // object.
        if (CGraphPlugin* tool = FindPluginByName(m_profileChart, m_ovenStartToolName)) {
            m_profileChart->DetachPlugin(tool);
            delete tool;
        }
        m_ovenStartToolAttached = FALSE;
    }
    // The legend is replaced on each build. It is detached, deleted and set to null here, well
    // before AddLegend runs, so no code in between sees a dangling pointer.
    if (m_profileLegend != nullptr) {
        m_profileChart->DetachPlugin(m_profileLegend);
        delete m_profileLegend;
        m_profileLegend = nullptr;
    }
    if (m_profileAxes != nullptr) {
        m_profileAxes->SetRun(run);
        m_profileAxes->SetAxisTitle(atLeft, FormatText(150, formatter->GetTemperatureUnitText()));
        m_profileAxes->SetAxisTitle(atBottom, FormatText(152, TimeAxisUnitLabel(*formatter, true)));
        // The right axis is attached after the main axes have their run and titles, and is
        // switched off before AddProbeSeries starts.
        m_rightAxis.Attach(m_profileChart, m_profileAxes, GetGlobalOptions(), formatter);
        m_rightAxis.SetActive(FALSE);
    }
    AddProbeSeries(run);
    AddPredictionProfileSeries();
    // The callback returns the animated run, or null for none, and fills probeIndex by reference.
    // The time it also fills isn't needed for adding the trace.
    if (m_animationShown && m_context.animationVirtualProbe) {
        int probeIndex = -1;
        CMilliseconds time;
        if (CVekfile* animated = m_context.animationVirtualProbe(probeIndex, time))
            AddAnimationVirtualProbe(animated, probeIndex);
    }
    AddToleranceCurves(run);
    AddPredictionTargetProfile();
    FillLimitLines(run);
    // Called after the traces, curves and limit lines, so those are already on the chart when the
    // legend is made.
    AddLegend(run);

    if (auto* area = dynamic_cast<CGAreaUnderCurveRange*>(m_areaUnderCurve)) {
        // Disabled while it is reconfigured and enabled again after the run is set, so it isn't
        // active with a new look and an old run. The callback captures this view, which must
        // therefore outlive any call the element makes to it.
        area->SetEnabled(FALSE);
        area->SetValueCallback([this](const SValueConversion& v) { return OnTemperatureValueEvent(v); });
        area->m_formatter = formatter;
        graph_view_profile::ApplyAreaUnderCurveLook(*area, *run, GetProbeColors());
        area->SetRun(run);
        // Drawn whenever the user shows the analysis; dragging its window
        // waits for the options window.
        if (!IsAnalysisRangeOpen(12))
            area->SetEditable(FALSE);
        area->SetEnabled(TRUE);
        UpdateAreaUnderCurveMode(run);
    }
    if (m_areaRange != nullptr) {
        // Used for a compared run (type 7) alone; for other types the run is set to null as well,
        // so no earlier comparison stays attached.
        const bool compared = run->GetRunType() == 7;
        m_areaRange->SetRun(compared ? run : nullptr);
        m_areaRange->SetEnabled(compared);
        m_areaRange->SetVisible(compared);
    }
    if (m_solarRange != nullptr)
        m_solarRange->SetEnabled(FALSE);
    ReapplyAnalysisRanges();
    ApplyFurnaceSurveyRanges();
    if (m_eosLimits != nullptr) {
        const CRecipePredictionProcessLimits* limits =
            m_context.predictionProcessLimits ? m_context.predictionProcessLimits() : nullptr;
        // The limits are filled in before the element is shown. Without limits it is hidden and
        // its old contents stay unused.
        if (limits != nullptr)
            FillPredictionProcessLimits(limits, run);
        m_eosLimits->SetVisible(limits != nullptr);
    }
    FillAlarmLimitLines(run);
    if (m_wavePreHeatCursor != nullptr) {
        // At the pre-heat time of the recipe's wave-solder settings.
        const bool wave = run->GetRunType() == 2;
        if (wave) {
            const CRecipe* recipe = run->GetRecipe();
            const auto* parameters = recipe != nullptr ? dynamic_cast<const CWaveSolderAnalysisParameters*>(
                                                             recipe->FindAnalysisParameters(CWaveSolderAnalysisParameters::kTypeCode, 0))
                                                       : nullptr;
            // A wave run whose recipe has no such parameters puts the cursor at time 0 instead of
            // leaving it at the previous run's time.
            const CMilliseconds preHeat = parameters != nullptr ? parameters->GetReferenceTime() : CMilliseconds(0);
            // The cursor is added on the first wave run and moved on later ones; adding it each
            // time would pile up one cursor per rebuild.
            if (m_wavePreHeatCursor->GetCursorCount() == 0)
                m_wavePreHeatCursor->AddCursor(preHeat);
            else
                m_wavePreHeatCursor->SetCursorTime(preHeat, FALSE, 0);
        }
        m_wavePreHeatCursor->SetEnabled(wave);
        m_wavePreHeatCursor->SetVisible(wave);
    }
    if (m_memos != nullptr) {
        // The unit text is joined to a format with two %s fields: a unit text of "C" gives "%s @
        // %s C". It is renewed on each build because the unit can change, and set before the run
        // file.
        if (const CUnitsFormatter* formatter = GetUnitsFormatter())
            m_memos->m_valueFormat = "%s @ %s " + formatter->GetTemperatureUnitText();
        m_memos->SetRunFile(run);
    }
    if (m_qiBand != nullptr)
        m_qiBand->SetRunFile(run);
    if (m_slopeMarkers != nullptr)
        m_slopeMarkers->SetRun(run);

    // Has to follow the steps that add elements, because it walks the plugins attached at this
    // moment; a curve added later would miss the user's visibility and colours.
    ApplyOptionsToProfileChart(m_profileChart);
    SetProfileChartMargins();
    LayOutBars();
    m_profileChart->SetChartAutoRepaint(TRUE);
    // Runs with auto repaint on again but repaints still blocked, so the zoom change isn't drawn
    // on its own. It also precedes UpdateDeviationGraph, which copies the current and previous
    // zoom to the lower graph.
    ReapplyCurrentZoom();
    UpdateDeviationGraph(run);
    setUpdatesEnabled(true);
    m_updateLocked = FALSE;
    m_profileBuilt = TRUE;
    m_profileChart->SetBlockRepaints(FALSE);
    // Starts after the chart is marked as built and no longer blocked; started earlier, its line
    // tool could be deleted by the clean-up above. The flag is cleared first so that a rebuild
    // caused by the edit doesn't start it again.
    if (m_ovenStartEditPending) {
        m_ovenStartEditPending = FALSE;
        BeginOvenStartEdit();
    }
    m_profileChart->Repaint();
    return 1;
}

void CGraphView::UpdateDeviationGraph(CVekfile* run)
{
    if (m_deviationGraph == nullptr)
        return;
    // The lower graph needs a type 7 run with a reference in overlay 0. Another run type, no
    // overlays or a null overlay all give null and lead to the hiding branch.
    CVekfile* reference = run->GetRunType() == 7 && run->GetOverlayCount() > 0 ? run->GetOverlay(0) : nullptr;
    // m_currentZoom is tested too because SetZooms below reads both of its zoom states.
    if (reference != nullptr && m_currentZoom != nullptr) {
        m_deviationGraph->SetPartnerChart(m_profileChart);
        m_deviationGraph->SetAreaRangeRun(run);
        m_deviationGraph->SetVekfile(run);
        m_deviationGraph->SetZoomTarget(run);
        // The ticks follow the same graph options as the profile chart, though with a different
        // first flag. They are set after the graph has its run and before the zooms are handed
        // over.
        if (CGAxes* axes = m_deviationGraph->GetAxes(); axes != nullptr && GetGraphOptions() != nullptr) {
            CGAxesTicks ticks(*axes);
            GetGraphOptions()->ApplyAxisTickIntervals(&ticks, false, true, run, GetUnitsFormatter());
        }
        m_deviationGraph->SetZooms(&m_currentZoom->previous.zoom, m_currentZoom->previous.kind, &m_currentZoom->current.zoom,
                                   m_currentZoom->current.kind);
        m_deviationGraphShown = TRUE;
    } else {
        // Hidden before its run is taken away, so it isn't left on screen without data.
        m_deviationGraph->hide();
        m_deviationGraph->SetVekfile(nullptr);
        m_deviationGraphShown = FALSE;
    }
    // Needed after both branches, since showing or hiding the lower graph changes how the charts
    // share the view.
    LayoutCharts();
}

// Walks the chart's plugins and gives each recognised type its settings; others are left alone.
// The first matching branch wins, so a class derived from another one tested here must be tested
// before its base. The flags computed ahead of the loop hold for the whole run.
void CGraphView::ApplyOptionsToProfileChart(CGraph* chart)
{
    const CGraphOptions* options = GetGraphOptions();
    const CGlobalOptions* global = GetGlobalOptions();
    CVekfile* run = GetRun();
    if (chart == nullptr || options == nullptr || run == nullptr)
        return;
    const bool barsShown = IsFeatureShown(368);
    const int runType = run->GetRunType();
    const CProcessFile* process = run->GetProcessFile();
    // True for a type 6 or 7 run whose process file has no oven. A run with no process file at all
    // doesn't count. AreZonesShown applies the same test, and the two should stay in step.
    const bool noSavedSetUp = (runType == 6 || runType == 7) && process != nullptr && process->GetOven() == nullptr;
    for (long i = 0; i < chart->GetNumberOfPlugins(); ++i) {
        CGraphPlugin* plugin = chart->GetPlugin(i);
        if (auto* axes = dynamic_cast<CGAxes*>(plugin)) {
            SGAxisPen grid;
            grid.colour = RGB(192, 192, 192);
            // The minor lines copy the grid's pen but are invisible. The right axis never gets a
            // grid, which would otherwise cross the left axis's lines at other values.
            SGAxisPen minor = grid;
            minor.visible = FALSE;
            axes->SetAxisGrid(atLeft, options->GridVisible, grid, minor, 0);
            axes->SetAxisGrid(atBottom, options->GridVisible, grid, minor, 0);
            axes->SetAxisGrid(atRight, FALSE, grid, minor, 0);
            CGAxesTicks ticks(*axes);
            options->ApplyAxisTickIntervals(&ticks, true, true, run, GetUnitsFormatter());
        } else if (auto* mimic = dynamic_cast<CGMimicBar*>(plugin)) {
            mimic->SetCompact(options->MimicBarHalfHeight != 0);
            const COven* oven = mimic->GetProcessFile() != nullptr ? mimic->GetProcessFile()->GetOven() : nullptr;
            // Mimics need a run, an oven with at least one mimic and one zone, and an oven type
            // other than 2. Unlike the oven bar below, the run type plays no part.
            const bool applies = mimic->GetVekfile() != nullptr && oven != nullptr && oven->GetMimicCount() > 0
                                 && oven->GetZoneCount() > 0 && oven->GetOvenTypeCode() != 2;
            mimic->SetVisible(applies && options->MimicBarVisible && barsShown);
        } else if (auto* bar = dynamic_cast<CGOvenBar*>(plugin)) {
            // The bar lays zones along the oven: none for an oven without
            // zones, or a timed one other than a cyclic one.
            const COven* oven = bar->GetProcessFile() != nullptr ? bar->GetProcessFile()->GetOven() : nullptr;
            const int ovenType = oven != nullptr ? oven->GetOvenTypeCode() : 0;
            // With three zones, an oven of type 2 passes, while one of another timed type fails. A
            // missing oven gives type 0 but is already ruled out by the null test.
            const bool applies = bar->GetVekfile() != nullptr && oven != nullptr && oven->GetZoneCount() >= 1
                                 && !(IsTimedOvenType(ovenType) && ovenType != 2);
            // The user's option can hide the bar but can't force it to appear: the oven must suit
            // it, feature 368 must be on, and run types 4 and 5 are excluded.
            const bool shown = applies && options->OvenBarVisible && barsShown && runType != 4
                               && runType != 5 && !noSavedSetUp;
            bar->SetVisible(shown);
            if (global != nullptr)
                bar->m_conversionFlag = global->GetResetDistanceAfterDeadZone() != 0 ? TRUE : FALSE;
            // A kiln's scale counts every push, or the cars alone.
            if (dynamic_cast<CGKilnBar*>(bar) != nullptr && GetGlobalOptions() != nullptr)
                bar->m_countPerCar = GetGlobalOptions()->GetShowKilnPushes() != 0 ? 1 : 0;
        } else if (auto* profileZones = dynamic_cast<CGProfileZones*>(plugin)) {
            profileZones->SetVisible(options->ProfileZonesVisible);
        } else if (auto* zones = dynamic_cast<CGZones*>(plugin)) {
            // Mode 2 is used when the zone limits are switched on and mode 1 when they aren't; the
            // numerical limits have their own option, set separately below.
            zones->SetDisplayMode(options->ZoneLimitsVisible ? 2 : 1);
            zones->SetVerticalLabels(options->ZoneLabelsVertical);
            zones->SetTemperatureLabels(options->NumericalZoneLimitsVisible);
            // An oven's zones show their upper heater, and their lower one
            // only where the ovens have both.
            if (global != nullptr && global->GetProductFamily() == kFamilyOven)
                zones->SetDrawTemperatures(TRUE, global->GetOvenZonesHaveLowerAndUpperHeaters() != 0 ? TRUE : FALSE);
            zones->SetVisible(AreZonesShown());
        } else if (auto* memos = dynamic_cast<CGMemos*>(plugin)) {
            memos->SetVisible(options->MemosVisible);
        } else if (auto* band = dynamic_cast<CGQIBand*>(plugin)) {
            // A callback that isn't set counts as "analysis shown", so the band then depends on
            // the option alone. The area under the curve follows the same rule, but without an
            // option of its own.
            band->SetVisible(options->QIBandVisible && (!m_context.isAnalysisShown || m_context.isAnalysisShown(9)));
        } else if (auto* curve = dynamic_cast<CGToleranceCurve*>(plugin)) {
            ApplyOptionsToCurve(*curve, *options, runType);
        } else if (plugin->IsType("CGAreaUnderCurveRange")) {
            plugin->SetVisible(!m_context.isAnalysisShown || m_context.isAnalysisShown(12));
        }
    }
    chart->SetBackWallColor(options->GraphBgColour);
}

void CGraphView::ApplyOptionsToCurve(CGToleranceCurve& curve, const CGraphOptions& options, int runType)
{
    // The element's name decides its look. The two target profiles are matched by their full name
    // including the view's prefix, and must be handled before the digit test.
    const std::string& name = curve.GetName();
    if (name == m_namePrefix + "PredictionTargetProfile" || name == m_namePrefix + "RecipeTargetProfile") {
        // A target profile: its initial profile only, black and wide.
        curve.SetEnabled(FALSE);
        curve.SetInitialProfileName(LoadStringText(1091));
        curve.SetVisible(TRUE);
        curve.SetInitialProfileVisible(TRUE);
        curve.SetInnerVisible(FALSE);
        curve.SetOuterVisible(FALSE);
        curve.SetInitialProfileColour(0);
        curve.SetLineWidth(5);
        curve.SetEnabled(TRUE);
        return;
    }
    // The recipe's curves 1 to 4 by the last digit of their name; a name
    // ending otherwise (a tenth curve) keeps its looks.
    const char last = name.empty() ? '\0' : name.back();
    if (last < '1' || last > '4')
        return;
    // The options count curves from 0 while the names count from 1: a name ending in "3" gives n =
    // 2.
    const int n = last - '1';
    curve.SetEnabled(FALSE);
    curve.SetVisible(options.ToleranceCurvesVisible);
    curve.SetInnerVisible(options.GetToleranceInnerBoundaryVisible(n));
    curve.SetOuterVisible(options.GetToleranceOuterBoundaryVisible(n));
    // The initial profile is left out for run types 4 to 7 and for curves of kind 2, even when the
    // option is on. An element with no curve attached passes the kind test.
    const bool initial = options.GetToleranceInitialProfileVisible(n) && !(runType >= 4 && runType <= 7)
                         && !(curve.GetToleranceCurve() != nullptr && curve.GetToleranceCurve()->GetCurveKind() == 2);
    curve.SetInitialProfileVisible(initial);
    curve.SetInnerColour(options.GetToleranceInnerColour(n));
    // Fill and line share one colour option, so a change of colour affects both; whether the area
    // is filled at all is a separate option. The outer boundary works the same way.
    curve.SetInnerFillColour(options.GetToleranceInnerColour(n));
    curve.SetInnerFilled(options.GetToleranceInnerBoundaryShaded(n));
    curve.SetOuterColour(options.GetToleranceOuterColour(n));
    curve.SetOuterFillColour(options.GetToleranceOuterColour(n));
    curve.SetOuterFilled(options.GetToleranceOuterBoundaryShaded(n));
    curve.SetEnabled(TRUE);
}

// Decides for the zones what ApplyOptionsToProfileChart asks about the oven bar's run, but without
// looking at the oven's type or zone count. No run or no options means hidden.
BOOL CGraphView::AreZonesShown() const
{
    const CVekfile* run = GetRun();
    const CGraphOptions* options = GetGraphOptions();
    if (run == nullptr || options == nullptr)
        return FALSE;
    const int runType = run->GetRunType();
    if (runType == 4 || runType == 5)
        return FALSE;
    const CProcessFile* process = run->GetProcessFile();
    // A type 6 or 7 run is refused only when its process file exists and has no oven; with no
    // process file the decision passes to the option and feature 368.
    if ((runType == 6 || runType == 7) && process != nullptr && process->GetOven() == nullptr)
        return FALSE;
    return options->OvenZonesVisible && IsFeatureShown(368);
}
