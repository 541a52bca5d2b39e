/*
 * Builds the contents of a data page, a grid on the left and a graph on the right, for the F0,
 * product value and temperature difference kinds. CreateContents hands a new grid and graph to
 * BuildGridAndGraph, which sets them up and places them; BuildAndShow then gives the graph a
 * derived run, whose probes hold the values the page is about on the times of the source probes.
 * Each kind fills that run in its FillDataRun, while the grid keeps reading the document's run.
 * The calculation and the selected probe live in the view options, so these must be set before the
 * graph, grid and derived run are brought in line with them. A large run is built when the page is
 * shown, and a live run is brought up to date through RefreshContents.
 */
#include "kalvix/analysisui/ui/pages/data_page_items.h"

#include <QShowEvent>
#include <QTimer>

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/data_graph_view_kinds.h"
#include "kalvix/analysisui/ui/pages/data_grids.h"
#include "kalvix/analysisui/ui/pages/data_page_values.h"
#include "kalvix/analysisui/ui/pages/data_pages.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/kit_text.h"

#include "kalvix/foundation/ui/app_services.h"

#include <algorithm>

namespace data_items_local {

constexpr UINT IDS_DIFFERENCE_TITLE = 24147;
constexpr UINT IDS_OVERLAY_RUN = 33887;

CString FormatProbe(int number)
{
    CString text;
    text.Format("#%d", number);
    return text;
}

// The derived probes of (source probe, series) pairs, the series' values
// stored as `store(from, to, count)` keeps them; the probes are worked out side by side and
// added in order.
template <typename Store>
void AddDerivedProbes(CVekfile& target, const std::vector<std::pair<const CProbeResult*, const CProbeResult*>>& pairs,
                      Store store, CProbeResult* (*derive)(const CProbeResult&, int, double*&))
{
    // One slot for each pair: the workers write to different elements without a lock, and the
    // order of the pairs survives whichever worker ends first.
    std::vector<CProbeResult*> made(pairs.size(), nullptr);
    CWorkerPool::Shared().ForEach(pairs.size(), [&](std::size_t i) {
        const CMeasurements* series = pairs[i].second->GetMeasurements();
        // A series without readings still gives a derived probe, with a count of 0; store is then
        // skipped, as there is no first value to point to.
        const int count = series != nullptr ? series->GetCount() : 0;
        // Written straight into the derived probe's own readings: a derived
        // run of a large run with its overlays is hundreds of megabytes, and
        // a second buffer copied over would double what is allocated.
        double* to = nullptr;
        made[i] = derive(*pairs[i].first, count, to);
        if (count > 0)
            store(series->GetValuePointer(0), to, count);
        // The extents and the chart read the probe's caches: made here, side
        // by side, rather than one probe after the other later.
        made[i]->PrepareCaches();
    });
    // Added after the parallel part, by the calling thread, so the workers never touch the target
    // run.
    for (CProbeResult* probe : made)
        target.AddProbeResult(probe);
}

} // namespace data_items_local

CAnalysisDataPageItem::CAnalysisDataPageItem(CAnalysisViewPage* page) : CAnalysisViewPageItem(page, nullptr, nullptr) {}

CAnalysisDataPageItem::~CAnalysisDataPageItem()
{
    // Both widgets are children of this item as well. Deleting a QWidget takes it out of its
    // parent's list, so the base destructor does not delete it a second time.
    delete m_pGraph;
    m_pGraph = nullptr;
    delete m_pGrid;
    m_pGrid = nullptr;
}

// Hands the view's colours and palettes to the grid. Called while the grid is set up and again on
// every refresh that has a grid, so changed options reach it without a rebuild; does nothing
// before there is a grid.
void CAnalysisDataPageItem::ApplyViewOptions()
{
    CAnalysisView* view = GetAnalysisView();
    if (m_pGrid == nullptr || view == nullptr || view->GetViewOptions() == nullptr)
        return;
    m_pGrid->SetColours(view->GetViewOptions()->GetValidResultColour(), view->GetViewOptions()->GetAlarmColour());
    m_pGrid->SetPalettes(view->GetProbeColours(), view->GetLoggerColours());
}

BOOL CAnalysisDataPageItem::BuildGridAndGraph(CAnalysisDataGrid* grid, CDataGraphView* graph, unsigned graphId)
{
    // Owned from the first line: each early return below deletes the grid and graph passed in. The
    // caller may use its own pointers again only after TRUE, and only when no grid existed before
    // the call.
    std::unique_ptr<CAnalysisDataGrid> ownedGrid(grid);
    std::unique_ptr<CDataGraphView> ownedGraph(graph);
    CAnalysisView* view = GetAnalysisView();
    CAnalysisViewOptions* options = view != nullptr ? view->GetViewOptions() : nullptr;
    if (m_page == nullptr || options == nullptr || view->GetUnitsFormatter() == nullptr
        || view->GetProbeColours() == nullptr || m_pParameters == nullptr || m_pVekfile == nullptr)
        return FALSE;
    if (m_pGrid != nullptr)
        return TRUE;
    m_pGrid = ownedGrid.release();
    m_pGrid->setParent(this);
    m_pGrid->setObjectName(QString::number(kDataGridId));
    // Painting stays off until the grid has its columns, its rows and its place, so no half set up
    // state is drawn.
    m_pGrid->setUpdatesEnabled(false);
    m_pGrid->SetUnitsFormatter(view->GetUnitsFormatter());
    m_pGrid->setFont(view->CreateItemFont(kItemFontFace, 400));
    m_pGrid->SetShowAlarms(m_pParameters->GetShowAlarms() != 0);
    m_pGrid->SetShowZoneMarkers(m_pParameters->GetShowZones() != 0);
    m_pGrid->SetOnlyProbesWithData(false);
    if (m_pParameters->HasGridTheme())
        m_pGrid->SetGridTheme(true, m_pParameters->GetShadedColour(), m_pParameters->GetLineColour());
    // The kind's choice of columns and the calculation have to be in place before SetRun below,
    // which sets up the columns and rows from them.
    ConfigureGrid();
    ApplyViewOptions();
    m_pGrid->SetCalculation(options->m_nDataPageComboIndex);
    m_pGrid->SetRun(m_pVekfile, 1, options->GetCurrentDataPage(), 1);
    // The split follows the columns just set up, so it can be worked out only after SetRun.
    // Columns 300 wide give a split of 340; PlaceGrid then offers the grid 320 of it, and the
    // graph is laid out from the split.
    m_nSplit = m_pGrid->GetColumnsWidth() + 40;
    PlaceGrid();
    m_pGrid->setUpdatesEnabled(true);
    m_pGrid->show();
    m_pGraph = ownedGraph.release();
    m_pGraph->setParent(this);
    // The rectangle gives just the size for Create; PlaceGraph at the end moves the graph to its
    // real position.
    const QRect rect = data_page_values::DataGraphRect(width(), height(), m_nSplit, m_nTop);
    m_pGraph->Create("DataPageItem", QRect(0, 0, rect.width(), rect.height()), this, graphId);
    m_pGraph->SetUnitsFormatter(view->GetUnitsFormatter());
    m_pGraph->SetTitleVisible(0);
    m_pGraph->SetLegendVisible(0);
    m_pGraph->SetZoomEnable(1);
    m_pGraph->SetScrollEnable(1);
    m_pGraph->SetViewOptions(options);
    m_pGraph->SetProbeColours(view->GetProbeColours());
    ConfigureGraph();
    PlaceGraph();
    return TRUE;
}

// Offers the grid the room left of the split, less 20, and the height below m_nTop, then takes the
// size FitToRoom returns, which holds whole rows. With a split of 340, a height of 600 and m_nTop
// 0 the room is 320 by 600. The lower bounds of 0 and 10 keep the room valid while the item is
// still tiny.
void CAnalysisDataPageItem::PlaceGrid()
{
    if (m_pGrid == nullptr)
        return;
    const QSize room(std::max(m_nSplit - 20, 0), std::max(height() - m_nTop, 10));
    const QSize fitted = m_pGrid->FitToRoom(room);
    m_pGrid->setGeometry(0, m_nTop, fitted.width(), fitted.height());
}

// Lays the graph out from the same split and top as the grid and raises it, so it lies in front
// where the two overlap.
void CAnalysisDataPageItem::PlaceGraph()
{
    if (m_pGraph == nullptr)
        return;
    m_pGraph->setGeometry(data_page_values::DataGraphRect(width(), height(), m_nSplit, m_nTop));
    m_pGraph->raise();
}

// Both branches end with the grid placed, since RefreshContents calls PlaceGrid itself; the graph
// follows in either case.
void CAnalysisDataPageItem::resizeEvent(QResizeEvent* event)
{
    CAnalysisViewPageItem::resizeEvent(event);
    // A live grid following the newest samples takes them as it is laid
    // out again; any other grid is only moved.
    if (m_pGrid != nullptr && m_pGrid->IsCompactMode() && m_pVekfile != nullptr)
        RefreshContents();
    else
        PlaceGrid();
    PlaceGraph();
}

// Makes a probe for count derived values and returns its buffer through values; the caller must
// fill all of them, and owns the probe until it is added to a run. Segments, alignment offset and
// start time come from the source, so a derived value stands at the time of the reading it belongs
// to.
CProbeResult* CAnalysisDataPageItem::DerivedProbe(const CProbeResult& source, int count, double*& values)
{
    auto* probe = new CProbeResult(source.GetProbeNumber());
    values = probe->SetDataForOverwrite(count, CMilliseconds(1000));
    probe->CopySegments(&source);
    probe->SetAlignmentOffset(source.GetAlignmentOffset());
    probe->SetStartTime(source.GetStartTime());
    probe->SetEnabled(source.IsEnabled());
    // Type 0 is the type FillSeriesDataRun counts as temperature, so the derived probes are of the
    // same type as the probes they stand for.
    probe->SetMeasurementType(0);
    probe->SetProbeType(source.GetProbeType());
    return probe;
}

// The same for values already worked out. With an empty vector the copy writes nothing, so the
// buffer pointer is not used.
CProbeResult* CAnalysisDataPageItem::DerivedProbe(const CProbeResult& source, const std::vector<double>& values)
{
    double* to = nullptr;
    CProbeResult* probe = DerivedProbe(source, static_cast<int>(values.size()), to);
    std::copy(values.begin(), values.end(), to);
    return probe;
}

// Gives the target a copy of the source's process file, with the tolerance curves removed from the
// copy's recipe before it is handed over. A source without a process file leaves the target
// without one.
void CAnalysisDataPageItem::CopySetup(const CVekfile& source, CVekfile& target)
{
    if (const CProcessFile* file = source.GetProcessFile()) {
        auto* copy = new CProcessFile(*file);
        if (CRecipe* recipe = copy->GetRecipe())
            recipe->RemoveAllToleranceCurves();
        target.SetProcessFile(copy);
    }
}

// Returns a new run that the caller must take over; it is never null, and without a source it is
// empty. The order matters: run settings first, then the probes through the kind's FillDataRun,
// then the overlays, then the extents, and last the time window, which changes the extent just
// worked out.
CVekfile* CAnalysisDataPageItem::BuildDataRun(CVekfile* source, int analysisType)
{
    auto* target = new CVekfile(0);
    if (source == nullptr)
        return target;
    target->SetRealTime(source->IsRealTime() ? 1 : 0, false);
    target->SetCursorTime(source->GetCursorTime(), source->GetCursorValue());
    target->SetStartDateTime(source->GetStartDateTime());
    target->m_bShowBaseRun = source->IsBaseRunShown() ? 1 : 0;
    target->SetSourceType(source->GetSourceType());
    target->SetRunType(source->GetRunType());
    // The loggers of a set stay marked so: their traces are named by logger.
    target->m_bMultiLogger = source->m_bMultiLogger;
    target->SetLiveGroupMember(source->IsLiveGroupMember());
    // The kind adds its probes here. It runs after the settings above, so a kind can override
    // them, as the temperature difference does with the base run's visibility.
    FillDataRun(source, target);
    // An overlay keeps a copy of each of its probes for aligning it again;
    // the derived run is only shown, so the copies share the readings.
    CMeasurements::CSharingCopies sharedReadings;
    if (m_bIncludeOverlays)
        for (int o = 0; o < source->GetOverlayCount(); ++o) {
            // A missing overlay is skipped, so an overlay's index in the derived run can be lower
            // than in the source. With the source's overlay 1 missing, its overlay 2 becomes
            // derived overlay 1; the visibility is therefore read at o and set at index.
            CVekfile* overlay = source->GetOverlay(o);
            if (overlay == nullptr)
                continue;
            auto* derived = new CVekfile(0);
            derived->SetStartDateTime(overlay->GetStartDateTime());
            FillDataRun(overlay, derived);
            // The run model takes at most ten overlays (-1: the run stays ours).
            const int index = target->AddOverlay(derived);
            if (index < 0) {
                delete derived;
                break;
            }
            target->SetOverlayVisible(index, source->IsOverlayVisible(o));
            // Marked once in place: the overlays keep the source's order.
            derived->m_bMultiLogger = overlay->m_bMultiLogger;
            derived->SetLiveGroupMember(overlay->IsLiveGroupMember());
        }
    // The window: the source's user zoom when it has one, else the whole
    // derived run.
    // Each run's extent is its own: worked out side by side.
    CWorkerPool::Shared().ForEach(static_cast<std::size_t>(target->GetOverlayCount()) + 1, [target](std::size_t i) {
        // Item 0 is the derived run itself and item i its overlay i - 1: two overlays make three
        // items, and item 2 is overlay 1. This has to be finished before GetFullZoom is read
        // below.
        if (CVekfile* each = i == 0 ? target : target->GetOverlay(static_cast<int>(i) - 1))
            each->UpdateFullZoom();
    });
    // The window follows how the analysis takes its zones: over the whole
    // run the source's zoom, over a range its first zone, zone by zone the
    // zones inside the oven.
    const CRecipe* recipe = source->GetRecipe();
    const CAnalysisParameters* parameters =
        recipe != nullptr ? recipe->FindAnalysisParameters(analysisType, 0) : nullptr;
    // Without a recipe or parameters of this type the page is treated as whole run, so the
    // source's user zoom can still apply. The test of kind also guards the uses of parameters
    // below: typeRanges can only come from parameters that exist, unless it equals the default.
    const int kind = parameters != nullptr ? parameters->GetZoneCalculation().GetCalculationType()
                                           : CZoneCalculation::typeWholeRun;
    const COven* oven = source->GetOven();
    CZoom window;
    bool windowed = false;
    // Takes the range at index 0 and of that just its first zone, turned into a zone index by the
    // oven; the range's last zone is read but plays no part in the window.
    if (kind == CZoneCalculation::typeRanges && oven != nullptr && parameters->GetZoneCalculation().GetRangeCount() > 0) {
        int first = 0, last = 0;
        parameters->GetZoneCalculation().GetRange(first, last, 0);
        windowed = source->GetZoneWindow(oven->GetHeatedZoneIndex(first), window, 0);
    } else if (kind == CZoneCalculation::typePerZone && oven != nullptr && oven->GetZoneCount() > 0) {
        // Runs from the start of zone 1 to the end of zone count - 2: with ten zones that is 1 to
        // 8, leaving out 0 and 9. With two zones the lower bound of 1 makes both ends come from
        // zone 1. If either window is not found, the derived run keeps its full extent.
        CZoom last;
        const int zones = oven->GetZoneCount();
        windowed = source->GetZoneWindow(1, window, 0) && source->GetZoneWindow(std::max(1, zones - 2), last, 0);
        if (windowed)
            window.SetEndTime(last.GetEndTime());
    }
    if (windowed) {
        // Only the start and end times are replaced; the rest of the extent stays as
        // UpdateFullZoom left it.
        CZoom full = target->GetFullZoom();
        full.SetStartTime(window.GetStartTime());
        full.SetEndTime(window.GetEndTime());
        target->SetFullZoom(full);
    } else if (kind == CZoneCalculation::typeWholeRun && source->GetZoomMode() != 0) {
        CZoom full = target->GetFullZoom();
        full.SetStartTime(source->GetUserZoom().GetStartTime());
        // A live run keeps the end of its own extent: the zoom's end would cut off samples
        // recorded after the zoom was made.
        if (!source->IsRealTime())
            full.SetEndTime(source->GetUserZoom().GetEndTime());
        target->SetFullZoom(full);
    }
    return target;
}

// Marks in the graph the probe the view options name as the current one. It reads the options and
// not an argument, so a new selection must be stored there first. A probe that cannot be located
// leaves the graph unchanged.
void CAnalysisDataPageItem::MarkSelectedProbe()
{
    CAnalysisView* view = GetAnalysisView();
    CAnalysisViewOptions* options = view != nullptr ? view->GetViewOptions() : nullptr;
    if (m_pGraph == nullptr || options == nullptr || m_pVekfile == nullptr)
        return;
    const int global = options->GetCurrentDataPage();
    int local = global, runIndex = -1;
    if (!m_pVekfile->LocateProbe(local, runIndex, global, true))
        return;
    // The derived series run holds probes for temperature sources only, so the graph is given the
    // temperature index and not the index within the source run. With a temperature probe, another
    // kind and a temperature probe, the third is the second derived probe, index 1. A negative
    // result is raised to 0.
    int temperature = 0;
    view->GetTemperatureProbeIndex(global, temperature);
    m_pGraph->SelectProbe(std::max(temperature, 0), runIndex, global);
    m_pGraph->update();
}

namespace data_items_local {
// From this many readings a hidden page builds its derived run when first shown.
constexpr long long kDeferredDataRunReadings = 2'000'000;

// Adds up the sample counts of the run's probes, passing over empty places. The sum is a long
// long, as many large probes together could exceed an int.
long long CountReadings(const CVekfile& run)
{
    long long readings = 0;
    for (int p = 0; p < run.GetProbeCount(); ++p)
        if (const CProbeResult* probe = run.GetProbeResult(p))
            readings += probe->GetSampleCount();
    return readings;
}
}

// A run put off earlier is built now; that build reads the current source, so no refresh is needed
// after it.
void CAnalysisDataPageItem::showEvent(QShowEvent* event)
{
    CAnalysisViewPageItem::showEvent(event);
    if (m_bDataRunPending)
        BuildPendingDataRun();
    // Only the tab in front is refreshed while a run is recorded: a live
    // page brought forward takes the samples that came while it was hidden.
    else if (m_pGrid != nullptr && m_pGrid->IsCompactMode())
        RefreshContents();
}

// Builds the run that was put off. m_bShowingPendingRun tells BuildAndShow to skip its size test;
// without it a large run would be put off again each time and never appear. The pending flag is
// cleared first, so a timer still waiting finds nothing to do.
void CAnalysisDataPageItem::BuildPendingDataRun()
{
    m_bDataRunPending = false;
    m_bShowingPendingRun = true;
    BuildAndShow(m_nPendingAnalysisType);
    m_bShowingPendingRun = false;
}

// Gives the graph a fresh derived run and ties grid, data graph and main graph together. Needs
// BuildGridAndGraph to have succeeded, else it returns without effect. A source of 2,000,000
// readings or more is put off unless the call comes from BuildPendingDataRun.
void CAnalysisDataPageItem::BuildAndShow(int analysisType)
{
    CAnalysisView* view = GetAnalysisView();
    if (m_page == nullptr || view == nullptr || view->GetViewOptions() == nullptr || m_pVekfile == nullptr
        || m_pGrid == nullptr || m_pGraph == nullptr)
        return;
    if (!m_bShowingPendingRun && data_items_local::CountReadings(*m_pVekfile) >= data_items_local::kDeferredDataRunReadings) {
        // Built when the page is shown; a page that stays in front builds
        // it once the view is laid out.
        m_bDataRunPending = true;
        // The last request wins: a second call before the build replaces the type kept here.
        m_nPendingAnalysisType = analysisType;
        // Runs once control is back in the event loop. With this item as context the call is
        // dropped if the item is destroyed first. A page still hidden by then stays pending until
        // showEvent, and of several waiting timers the first to build clears the flag for the
        // others.
        QTimer::singleShot(0, this, [this] {
            if (m_bDataRunPending && isVisible())
                BuildPendingDataRun();
        });
        return;
    }
    // The grid must know both charts before their cursors are hooked further down.
    m_pGrid->SetNotifyWindow(m_pGraph);
    m_pGrid->SetGraph(m_pGraph->GetGraph());
    m_pGrid->SetMainGraph(view->GetGraphViewWindow(), view->GetGraphViewChart());
    // The derived run is handed to the graph; nothing here keeps a pointer to it or deletes it.
    m_pGraph->SetRun(BuildDataRun(m_pVekfile, analysisType));
    m_pGraph->ExplainMissingValues(m_pVekfile);
    m_pGrid->setUpdatesEnabled(false);
    // This method runs again for each change of calculation, so the earlier hooks are dropped
    // before new ones are made on the two charts.
    m_pGrid->ClearHooks();
    m_pGrid->HookMainGraphCursor();
    m_pGrid->HookDataGraphCursor();
    MarkSelectedProbe();
    m_pGrid->setUpdatesEnabled(true);
    m_pGrid->update();
}

// Moves the page to another probe, given by its global index. The grid gets its rows and columns
// again and is placed anew, as its fitted size may differ; the graph keeps its derived run, which
// already holds all the probes, and only its mark moves.
void CAnalysisDataPageItem::OnProbeSelected(int probe)
{
    if (m_pGrid == nullptr || m_page == nullptr || GetAnalysisView() == nullptr || m_pVekfile == nullptr)
        return;
    m_pGrid->setUpdatesEnabled(false);
    m_pGrid->SetRun(m_pVekfile, 1, probe, 1);
    PlaceGrid();
    m_pGrid->setUpdatesEnabled(true);
    // Stored before MarkSelectedProbe, which reads the current probe from the options; the other
    // way round the graph would mark the previous one.
    if (CAnalysisViewOptions* options = GetAnalysisView()->GetViewOptions())
        options->SetCurrentDataPage(probe);
    MarkSelectedProbe();
    m_pGrid->update();
}

// Brings the grid, a series graph and the derived run to the calculation selected in the view
// options. FillDataRun reads the same index through SelectedCalculation, so the derived run has to
// be built again last, or the graph would show the values of the previous calculation.
void CAnalysisDataPageItem::ShowCalculation()
{
    CAnalysisView* view = GetAnalysisView();
    if (m_pGrid == nullptr || m_pGraph == nullptr || view == nullptr || view->GetViewOptions() == nullptr)
        return;
    const int calculation = view->GetViewOptions()->m_nDataPageComboIndex;
    m_pGrid->SetCalculation(calculation);
    if (auto* series = dynamic_cast<CSeriesDataGraphView*>(m_pGraph))
        series->SetCalculation(calculation);
    BuildAndShow(m_pGraph->GetAnalysisType());
}

// The index selected on the page, or 0 while there is no view or it has no options.
int CAnalysisDataPageItem::SelectedCalculation() const
{
    const CAnalysisView* view = GetAnalysisView();
    return view != nullptr && view->GetViewOptions() != nullptr ? view->GetViewOptions()->m_nDataPageComboIndex : 0;
}

// Fills target with one derived probe for each temperature probe of source that has a series, then
// copies the setup. seriesOf gets the position among the temperature probes and may return null;
// store turns the series' values into those shown, with flag passed through to it.
void CAnalysisDataPageItem::FillSeriesDataRun(CVekfile* source, CVekfile* target,
                                              const std::function<const CProbeResult*(int)>& seriesOf,
                                              void (*store)(const double*, double*, int, bool), bool flag)
{
    // The series are asked for here, one after the other: a finished run's
    // results work them out when first asked.
    std::vector<std::pair<const CProbeResult*, const CProbeResult*>> pairs;
    int temperature = 0;
    for (int p = 0; p < source->GetProbeCount(); ++p) {
        const CProbeResult* probe = source->GetProbeResult(p);
        if (probe == nullptr || probe->GetMeasurementType() != 0)
            continue;
        // The index advances even when there is no series, so later probes still ask for their
        // own. With probe types 0, 1, 0 the first probe asks for series 0 and the third for series
        // 1.
        if (const CProbeResult* series = seriesOf(temperature++))
            pairs.emplace_back(probe, series);
    }
    // DerivedProbe has two overloads; the typed pointer picks the one that hands out its buffer.
    CProbeResult* (*derive)(const CProbeResult&, int, double*&) = &CAnalysisDataPageItem::DerivedProbe;
    data_items_local::AddDerivedProbes(
        *target, pairs, [store, flag](const double* from, double* to, int count) { store(from, to, count, flag); },
        derive);
    CopySetup(*source, *target);
}

// Takes new samples into the graph and grid without building the derived run again. Returns FALSE
// when the item has no run.
BOOL CAnalysisDataPageItem::RefreshContents()
{
    // A live run grows: the derived run takes the new samples only.
    if (m_pVekfile == nullptr)
        return FALSE;
    // While a build is pending the graph does not yet have the run asked for, so there is nothing
    // to extend; the build will read the source as it then stands.
    if (m_pGraph != nullptr && !m_bDataRunPending) {
        m_pGraph->UpdateFromRun(m_pVekfile);
        m_pGraph->ExplainMissingValues(m_pVekfile);
    }
    if (m_pGrid != nullptr) {
        // Keeps the selected probe (-1) and the columns (0), so a refresh changes rows alone.
        m_pGrid->SetRun(m_pVekfile, 1, -1, 0);
        ApplyViewOptions();
        PlaceGrid();
        m_pGrid->update();
    }
    return TRUE;
}

void CAnalysisDataPageItem::ForwardGridCommand()
{
    if (m_pGrid != nullptr)
        m_pGrid->SyncToCursor();
}

// The choice goes through the page and not straight to this item. On a page of another kind, or
// without a page, the cast gives null and nothing happens.
void CAnalysisDataPageItem::SelectProbeOnPage(int entry)
{
    if (m_pVekfile == nullptr)
        return;
    if (auto* page = dynamic_cast<CAnalysisDataPage*>(m_page))
        page->SelectProbe(entry);
}

// Builds the derived run once on either path, since ShowCalculation itself ends in BuildAndShow. A
// large run may be put off here too.
void CAnalysisDataPageItem::RebuildDataRun()
{
    if (m_pGraph == nullptr)
        return;
    // The series kinds take the page's calculation again on the way.
    if (dynamic_cast<CSeriesDataGraphView*>(m_pGraph) != nullptr)
        ShowCalculation();
    else
        BuildAndShow(m_pGraph->GetAnalysisType());
}

void CAnalysisDataPageItem::SetStatusText(const std::string& text)
{
    // The status bar's message area (the text is in the program's code page).
    if (IAppServices* app = GetAppServices())
        app->SetStatusPaneText(0, CString(text));
}

// --- F0 ------------------------------------------------------------------------------------------

void CAnalysisF0DataPageItem::ConfigureGrid()
{
    // The cast holds because CreateContents passes a CAnalysisF0DataGrid. Called before the
    // columns are set up, so the choices made here decide which of them are shown; without display
    // options both optional columns are.
    auto* grid = static_cast<CAnalysisF0DataGrid*>(m_pGrid);
    const auto* display =
        m_pAnalysis != nullptr ? dynamic_cast<const CF0AnalysisDisplayOptions*>(m_pAnalysis->GetDisplayOptions()) : nullptr;
    grid->SetNumberColumnShown(display == nullptr || display->GetDecimalReductionShown() != 0);
    grid->SetTemperatureColumnShown(display == nullptr || display->GetTemperatureValueShown() != 0);
    // Chosen once here and used by the graph's series kind and by FillDataRun, which must agree on
    // it. The conditional applies to the whole || expression, so missing display options give 1,
    // the time series.
    m_bTimeSeries = display == nullptr || display->GetF0OnGraphShown() != 0 ? 1 : 0;
    if (CAnalysisView* view = GetAnalysisView(); view != nullptr && view->GetViewOptions() != nullptr)
        grid->SetPuForF0(view->GetViewOptions()->m_bShowPuForFo != 0);
}

void CAnalysisF0DataPageItem::ConfigureGraph()
{
    // The series kind was decided in ConfigureGrid, which BuildGridAndGraph calls earlier.
    static_cast<CF0DataGraphView*>(m_pGraph)->SetSeriesKind(m_bTimeSeries);
    static_cast<CF0DataGraphView*>(m_pGraph)->SetCalculation(SelectedCalculation());
}

// Safe to call again: with a grid in place it returns TRUE at once. BuildGridAndGraph leaves the
// graph without values; ShowCalculation builds the first derived run or puts it off.
BOOL CAnalysisF0DataPageItem::CreateContents()
{
    if (m_pGrid != nullptr)
        return TRUE;
    if (!BuildGridAndGraph(new CAnalysisF0DataGrid(this, m_pAnalysis), new CF0DataGraphView, kF0DataGraphId))
        return FALSE;
    ShowCalculation();
    return TRUE;
}

BOOL CAnalysisF0DataPageItem::RefreshContents()
{
    // The graph is told its kind before the base class lets it take new samples, so these are read
    // as the right series.
    if (auto* graph = dynamic_cast<CF0DataGraphView*>(m_pGraph))
        graph->SetSeriesKind(m_bTimeSeries);
    return CAnalysisDataPageItem::RefreshContents();
}

// Derives the F time or the decimal reduction series of the selected calculation. BuildDataRun
// calls it for the run and for each overlay, so every run uses its own results. Without F0 results
// no probe is added and the target gets the setup alone.
void CAnalysisF0DataPageItem::FillDataRun(CVekfile* source, CVekfile* target)
{
    const auto* results = dynamic_cast<const CF0AnalysisResults*>(data_page_values::FindResultsOfType(source, 10));
    const int set = SelectedCalculation();
    const bool timeSeries = m_bTimeSeries != 0;
    FillSeriesDataRun(
        source, target,
        [results, set, timeSeries](int probe) -> const CProbeResult* {
            if (results == nullptr)
                return nullptr;
            // The same flag goes to F0DataValues below, so the values are converted for the series
            // that was picked here.
            return timeSeries ? results->GetFTrace(probe, set) : results->GetDecimalReductionTrace(probe, set);
        },
        &data_page_values::F0DataValues, timeSeries);
}

// --- product value ---------------------------------------------------------------------------

void CAnalysisVNVDataPageItem::ConfigureGraph()
{
    static_cast<CVNVDataGraphView*>(m_pGraph)->SetCalculation(SelectedCalculation());
}

BOOL CAnalysisVNVDataPageItem::CreateContents()
{
    if (m_pGrid != nullptr)
        return TRUE;
    if (!BuildGridAndGraph(new CAnalysisVNVDataGrid(this, m_pAnalysis), new CVNVDataGraphView, kVnvDataGraphId))
        return FALSE;
    // The first derived run is asked for here, after the grid and graph are known to exist.
    ShowCalculation();
    return TRUE;
}

// Derives the value trace of the selected schedule for each temperature probe. A run without
// results of this type gets no derived probes, just the setup. The store function needs no flag,
// so the false passed at the end has no effect.
void CAnalysisVNVDataPageItem::FillDataRun(CVekfile* source, CVekfile* target)
{
    const auto* results =
        dynamic_cast<const CVantrelValueAnalysisResults*>(data_page_values::FindResultsOfType(source, 7));
    const int schedule = SelectedCalculation();
    FillSeriesDataRun(
        source, target,
        [results, schedule](int probe) { return results != nullptr ? results->GetValueTrace(probe, schedule) : nullptr; },
        [](const double* from, double* to, int count, bool) { data_page_values::VnvDataValues(from, to, count); },
        false);
}

// --- temperature difference ------------------------------------------------------------------

CAnalysisTemperatureDifferenceDataPageItem::CAnalysisTemperatureDifferenceDataPageItem(CAnalysisViewPage* page)
    : CAnalysisDataPageItem(page)
{
    // The page shows a single difference trace, whose two sides may themselves come from overlays,
    // so no overlays are derived. The top is moved down by the title band, which PlaceGrid and
    // PlaceGraph leave free.
    m_bIncludeOverlays = 0;
    m_nTop = kItemTitleBand;
}

// Names the two sides of the difference, A first. The result is empty when the parameters are
// missing or when either probe or its run cannot be found, so half a caption is never returned.
CString CAnalysisTemperatureDifferenceDataPageItem::GetTemperatureDifferenceCaption(const CVekfile* run)
{
    const CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    const auto* parameters = dynamic_cast<const CTemperatureDifferenceAnalysisParameters*>(
        recipe != nullptr ? recipe->FindAnalysisParameters(25, 0) : nullptr);
    if (parameters == nullptr)
        return CString();
    CString sides[2];
    const int runs[2] = {parameters->GetRunA(), parameters->GetRunB()};
    const int probes[2] = {parameters->GetProbeA(), parameters->GetProbeB()};
    for (int s = 0; s < 2; ++s) {
        const CVekfile* owner = runs[s] < 0 ? run : run->GetOverlay(runs[s]);
        const CProbeResult* probe = owner != nullptr ? owner->GetProbeResult(probes[s]) : nullptr;
        if (probe == nullptr)
            return CString();
        CString side = data_items_local::FormatProbe(probe->GetProbeNumber());
        // A negative run index means the base run, named by its probe number alone. Overlay 0 is
        // shown as [2] among loggers, leaving 1 for the base run, else as the kit's word and 1.
        // Probe 3 of the base run less probe 5 of overlay 0 reads "#3 - [2] #5" for loggers.
        if (runs[s] >= 0) {
            CString prefix;
            if (run->IsMultiLoggerRun() && owner->IsMultiLoggerRun())
                prefix.Format("[%d] ", runs[s] + 2);
            else {
                CString name = kalvix::ui::LoadKitString(data_items_local::IDS_OVERLAY_RUN);
                prefix.Format("%s %ld ", name.GetString(), static_cast<long>(runs[s] + 1));
            }
            side = prefix + side;
        }
        sides[s] = side;
    }
    CString caption;
    caption.Format("%s - %s", sides[0].GetString(), sides[1].GetString());
    return caption;
}

BOOL CAnalysisTemperatureDifferenceDataPageItem::CreateContents()
{
    if (m_pGrid != nullptr)
        return TRUE;
    if (m_pParameters == nullptr || m_pVekfile == nullptr)
        return FALSE;
    SetTitle(kalvix::ui::LoadKitString(data_items_local::IDS_DIFFERENCE_TITLE) + " " + GetTemperatureDifferenceCaption(m_pVekfile));
    CreateTitle();
    auto* grid = new CAnalysisTemperatureDifferenceDataGrid(this, m_pAnalysis);
    auto* graph = new CTemperatureDifferenceDataGraphView;
    // On failure both widgets have already been deleted, so grid and graph must not be used past
    // this return.
    if (!BuildGridAndGraph(grid, graph, kTemperatureDifferenceDataGraphId))
        return FALSE;
    grid->SetDataGraphView(graph);
    // Called directly, as this kind has no calculation to choose; 25 is the type
    // GetTemperatureDifferenceCaption looks up too.
    BuildAndShow(25);
    return TRUE;
}

// Copies the difference trace of the source's results into one derived probe, which takes its
// times from the trace itself. Without a trace no probe is added. The position and swapped outputs
// are needed for the call but not used here.
void CAnalysisTemperatureDifferenceDataPageItem::FillDataRun(CVekfile* source, CVekfile* target)
{
    int position = -1, swapped = 0;
    if (const CProbeResult* trace = CTemperatureDifferenceAnalysisResults::FindDifferenceTrace(source, position, swapped)) {
        std::vector<double> values(static_cast<size_t>(trace->GetSampleCount()));
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = trace->GetValue(static_cast<unsigned>(i));
        target->AddProbeResult(DerivedProbe(*trace, values));
    }
    CopySetup(*source, *target);
    // The difference sits in the base run. BuildDataRun has already copied the source's setting by
    // now, so this one wins and the trace stays visible even when the user has hidden the base
    // run.
    target->m_bShowBaseRun = 1;
}
