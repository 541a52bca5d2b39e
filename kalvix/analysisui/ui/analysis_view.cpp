/*
 * Shows the analyses of a run, or failing that of a trend, as pages behind a strip of tabs. A new
 * source goes through Rebuild, which refreshes the pages in place or saves their scroll state,
 * destroys them, builds them again and lets ShowPage bring one to the front. A results page has
 * the same index in m_pages as its tab has in the strip; the view-data and alarms tabs follow
 * after these and are reached through their own pointers and indexes. Scroll state is kept per tab
 * index, so it outlives the pages. CreateTabStrip has to run before the first run or trend is set,
 * because ShowPage selects in the strip.
 */
#include "kalvix/analysisui/ui/analysis_view.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/alarms_analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/bake_chart_graph_page.h"
#include "kalvix/analysisui/ui/pages/data_pages.h"
#include "kalvix/analysisui/ui/pages/furnace_survey_page.h"
#include "kalvix/analysisui/ui/pages/solar_uniformity_page.h"
#include "kalvix/analysisui/ui/pages/three_d_graph_view.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/analysisui/ui/texts/trend_value_texts.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page_items.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "kalvix/setup/ui/grid_top_left.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/chart/graph.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace analysis_view {

// The height of the tab strip and of a page's horizontal scroll bar.
constexpr int kTabStripHeight = kTabScrollThumb;
constexpr COLORREF kTabStripBackground = 0x646464;
constexpr COLORREF kNoTabColour = 0xFFFFFF;
// A COLORREF holds red in its lowest byte, so 255 is full red.
constexpr COLORREF kAlarmsTabColour = 255;
constexpr int kViewTemperatureType = 0;
constexpr int kViewHumidityType = 3;

// One opener serves all views of the process; as a function-local static it is made on first use,
// so it can be set before a view exists.
AnalysisSettingsOpener& SettingsOpener()
{
    static AnalysisSettingsOpener opener;
    return opener;
}

// Gives -1 for a null set, an empty set and a null first analysis. No case in BuildRunPages has
// that value, so such a set gets the plain page.
int FirstAnalysisType(const CResultsSet* set)
{
    const CAnalysis* analysis = set != nullptr && set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
    return analysis != nullptr ? analysis->GetType() : -1;
}

// The set's own text wins over its string id, and the name stays empty when the set has neither.
// The set must not be null.
CString SetName(const CResultsSet* set)
{
    CString name = set->GetName();
    if (name.IsEmpty() && set->GetNameId() != 0)
        name = kalvix::ui::LoadKitString(static_cast<UINT>(set->GetNameId()));
    return name;
}

// Grows the per-tab arrays to hold the index (a later index never lands
// under another tab).
void GrowTo(std::vector<int>& values, int index)
{
    // Grows but never shrinks, and fills with zeros: a size of 2 and index 4 give five entries,
    // the first two unchanged.
    if (index >= static_cast<int>(values.size()))
        values.resize(static_cast<size_t>(index) + 1, 0);
}

// An index without an entry reads as 0, the same as a position never saved, so callers need no
// range check.
int ValueAt(const std::vector<int>& values, int index)
{
    return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<size_t>(index)] : 0;
}

// Clears the result before the range check, so a failed lookup leaves 0. Since 0 is also a
// possible entry, the caller must go by the return value.
bool ReadMap(const std::vector<int>& map, int index, int& out)
{
    out = 0;
    if (index < 0 || index >= static_cast<int>(map.size()))
        return false;
    out = map[static_cast<size_t>(index)];
    return true;
}

} // namespace analysis_view

using namespace analysis_view;

CAnalysisView::CAnalysisView(QWidget* parent) : QWidget(parent) {}

// DestroyPages spares the view-data page while m_bKeepViewDataPage is set, so that page is deleted
// here as well. When it is already gone the pointer is null and the delete does nothing.
CAnalysisView::~CAnalysisView()
{
    DestroyPages();
    delete m_pViewDataPage;
    m_pViewDataPage = nullptr;
}

bool CAnalysisView::Create(QWidget* parent, const QRect& rect, UINT id)
{
    if (parent == nullptr)
        return false;
    setParent(parent);
    setObjectName(QStringLiteral("AnalysisView%1").arg(id));
    setGeometry(rect);
    // Registering the same name gives the same id throughout the session, so the strip and this
    // view agree on the message without a fixed number.
    static const UINT tabClicked = RegisterWindowMessage(kTabControlClickedMessage);
    kalvix::ui::OnWindowMessage(this, tabClicked, [this](CWindowMessageEvent& event) -> LRESULT {
        return OnTabClicked(event.m_wParam, event.m_lParam);
    });
    show();
    m_bCreated = true;
    return true;
}

// Packs the arguments into one request for the page handlers and returns 1 or 0 for their answer.
// The handler reports a time-out through the same request, so it has to be filled in by the time
// Ask returns.
int CAnalysisView::LoadOrSaveBakeChart(int mode, CBakeChartAnalysisParameters* parameters, BOOL saveDirectly,
                                       int closeAfterTimeOut, const CMilliseconds* span, int& timedOut) const
{
    // Cleared first, so the caller reads 0 when there are no parameters and nothing is asked.
    timedOut = 0;
    if (parameters == nullptr)
        return 0;
    SBakeChartFileRequest request;
    request.open = mode;
    request.parameters = parameters;
    request.saveDirectly = saveDirectly;
    request.closeAfterTimeOut = closeAfterTimeOut;
    request.span = span;
    const int done = m_pageHandlers.Ask(0, &request);
    timedOut = request.timedOut;
    return done != 0 ? 1 : 0;
}

// May be called again: the options and the strip are made once, and a later call just passes on
// the formatter.
int CAnalysisView::CreateTabStrip()
{
    if (!m_options)
        m_options = std::make_unique<CAnalysisViewOptions>();
    // Stands before the early return so that options made earlier also get a formatter that has
    // changed since.
    m_options->m_formatter = m_formatter;
    if (m_tabs != nullptr)
        return 1;
    m_tabs = new CVantrelTabControl(this);
    m_tabs->setObjectName(QString::number(kAnalysisTabStripId));
    // The strip sits at the bottom edge, kept at 0 or more for a view still without height. The
    // wide 10000 holds until resizeEvent sets the real width.
    m_tabs->setGeometry(0, std::max(height() - kTabStripHeight, 0), 10000, kTabStripHeight);
    m_tabs->SelectTab(0);
    m_tabs->SetBackgroundColour(kTabStripBackground);
    m_tabs->m_bBaseAtBottom = 0;
    m_tabs->m_bDotStyle = 1;
    // Stays hidden until the pages are built; BuildRunPages and BuildTrendPages show it once it
    // has its tabs.
    m_tabs->hide();
    return 1;
}

// The first parameters that are not null stay for the life of the view; later calls change
// nothing.
void CAnalysisView::SetViewDataParameters(CViewDataAnalysisParameters* parameters)
{
    if (m_pViewDataParameters == nullptr)
        m_pViewDataParameters = parameters;
}

// Setting the run already shown counts as a refresh and keeps the selected tab, even with reselect
// 0. A null run just clears the pointer and rebuilds nothing.
int CAnalysisView::SetRun(CVekfile* run, int reselect)
{
    const bool same = run != nullptr && run == m_run;
    m_run = run;
    if (run != nullptr)
        Rebuild(same ? 1 : reselect);
    return 1;
}

void CAnalysisView::SetGraphViewChart(CGraph* chart)
{
    // Remembered as well as passed on, so GetGraphViewChart can answer while no view-data page
    // exists.
    m_graphViewChart = chart;
    if (m_pViewDataPage != nullptr)
        if (CViewDataGrid* grid = m_pViewDataPage->GetViewDataGrid())
            grid->SetGraph(chart);
}

CGraph* CAnalysisView::GetGraphViewChart() const
{
    return m_graphViewChart.data();
}

// Works like SetRun, but a run goes first in Rebuild and BuildPages: while one is set, the run's
// pages are built and not the trend's. Clear it with SetRun(nullptr) beforehand.
int CAnalysisView::SetTrendAnalysis(CSimpleTrendAnalysis* trend, int reselect)
{
    const bool same = trend != nullptr && trend == m_trend;
    m_trend = trend;
    if (trend != nullptr)
        Rebuild(same ? 1 : reselect);
    return 1;
}

int CAnalysisView::Rebuild(int reselect)
{
    // The tab is read before anything is torn down. Run and trend each remember their own, so
    // switching between them does not mix the two.
    int tab = m_run != nullptr ? m_nSelectedRunPage : m_trend != nullptr ? m_nSelectedTrendPage : -1;
    if (reselect == 0)
        tab = -1;
    // Refreshing in place cannot add a tab. A run that has alarms but no alarms page yet therefore
    // takes the full rebuild, as does a view with no page to refresh, for which RefreshInPlace
    // returns 0.
    if (m_bRefreshInPlace && (m_run == nullptr || m_pAlarmsPage != nullptr || m_run->GetAlarmCount(true) == 0)
        && RefreshInPlace() == 1)
        return 1;
    // The order matters: the scroll positions are read from the grids of the old pages, and
    // BuildPages ends in ShowPage, which applies them to the new ones.
    SaveViewState();
    DestroyPages();
    BuildPages(tab);
    const int count = GetTabCount();
    // Gives each tab an entry in the four arrays. Entries past the present tab count are left,
    // since GrowTo does not shrink.
    if (count > 0) {
        GrowTo(m_gridTops, count - 1);
        GrowTo(m_gridLefts, count - 1);
        GrowTo(m_scrollMaxima, count - 1);
        GrowTo(m_scrollPositions, count - 1);
    }
    UpdateTabAlarmStates();
    update();
    return 1;
}

// Creates the 3-D view once and uses it again after later rebuilds; DestroyPages just hides it.
// Called while the pages are built, so it stays hidden until ShowPage reaches the solar page.
void CAnalysisView::Prepare3DView()
{
    if (!m_p3DView) {
        m_p3DView = std::make_unique<C3DGraphView>();
        m_p3DView->Create("AnalysisView3DGraph", QRect(), this, k3DGraphViewId);
        // The 3-D view gets a plain pointer to the options, which this view owns. CreateTabStrip
        // makes them once and does not replace them, so the pointer stays good across rebuilds.
        m_p3DView->m_pOptions = m_options.get();
        CString noData = kalvix::ui::LoadKitString(IDS_3D_NO_DATA);
        m_p3DView->m_strNoData = noData.IsEmpty() ? "Not enough data" : noData.GetString();
    }
    m_p3DView->hide();
    m_p3DView->SetUnitsFormatter(m_formatter);
    Set3DWindowFromRun();
    // The run is not handed over yet; ShowPage does that the first time the solar page comes up
    // and then clears the flag.
    m_b3DNeedsRun = 1;
}

// Limits the 3-D view to the calculation window of the recipe's solar parameters. Needs m_p3DView
// to exist; a missing run, recipe or parameter set leaves the window free.
void CAnalysisView::Set3DWindowFromRun()
{
    const CRecipe* recipe = m_run != nullptr ? m_run->GetRecipe() : nullptr;
    const auto* solar = recipe != nullptr ? dynamic_cast<const CSolarAnalysisParameters*>(
                                                recipe->FindAnalysisParameters(CSolarAnalysisParameters::kTypeCode, 0))
                                          : nullptr;
    // Reset first, or a run without solar parameters would keep the fixed window of the run before
    // it.
    m_p3DView->m_bFixedWindow = 0;
    if (solar != nullptr) {
        CZoom window;
        solar->GetCalculationWindow(m_run, window);
        m_p3DView->m_bFixedWindow = 1;
        m_p3DView->m_windowStart = window.GetStartTime();
        m_p3DView->m_windowEnd = window.GetEndTime();
    }
}

// Takes the width left beside the grid, at most 2.5 times the height and at least 390, even if the
// grid then has less room. With a work area of 1000 by 400 and a grid of 300: 1000 - 300 - 23 =
// 677, below (400 - 16) * 2.5 = 960, so right is 685.
QRect CAnalysisView::Get3DViewRect(int gridWidth) const
{
    const QRect work = PageRect();
    const int right = std::max(std::min(work.width() - gridWidth - 23, static_cast<int>((work.height() - 16) * 2.5)), 390) + 8;
    // QRect takes inclusive corners, hence the -1. The example gives (8, 8) to (684, 391), which
    // is 677 wide and 384 high.
    return QRect(QPoint(8, 8), QPoint(right - 1, work.height() - 8 - 1));
}

// Updates the selected page without rebuilding and returns 0 when there is neither a results page
// nor a view-data page, which sends Rebuild down the full path.
int CAnalysisView::RefreshInPlace()
{
    // The probe maps are otherwise made in BuildRunPages, which this path skips, so a changed
    // probe count has to renew them here.
    if (m_run != nullptr && m_run->GetProbeCount() != static_cast<int>(m_temperatureProbes.size()))
        BuildProbeMaps();
    // Just the page in front is refreshed; a results page behind it gets its item update when
    // ShowPage brings it up.
    const int selected = GetSelectedTab();
    if (selected >= 0 && selected < GetPageCount())
        m_pages[static_cast<size_t>(selected)]->RefreshContents();
    if (IsAlarmsPageSelected() && m_pAlarmsPage != nullptr)
        m_pAlarmsPage->FillGrid();
    else if (IsViewDataPageSelected() && m_pViewDataPage != nullptr)
        m_pViewDataPage->RefreshContents();
    // Without a tab and without a solar page both indexes are -1 and would compare equal, so the
    // second test is needed.
    if (m_p3DView && selected == m_nSolarPage && m_nSolarPage >= 0) {
        Set3DWindowFromRun();
        m_p3DView->SetRun(m_run);
    }
    UpdateTabAlarmStates();
    return GetPageCount() > 0 || m_pViewDataPage != nullptr ? 1 : 0;
}

// Stores the grid position and the scroll state of one results page under its index. The grid of
// the first item stands for the whole page; an index outside m_pages is ignored, which covers the
// view-data and alarms tabs.
void CAnalysisView::SavePageState(int index)
{
    if (index < 0 || index >= GetPageCount())
        return;
    const CAnalysisViewPage* page = m_pages[static_cast<size_t>(index)];
    const CAnalysisViewPageItem* item = page->GetItem(0);
    if (const CGXGrid* grid = item != nullptr ? item->GetGrid() : nullptr) {
        int top = 0, left = 0;
        GetGridTopLeft(grid, top, left);
        // The row is kept counted from the grid's first scrolling row: the
        // layout built again may freeze another number of heading rows (the
        // empty layout two, the whole run's none), and its own top is where
        // an unscrolled grid starts.
        SetPageGridPosition(index, top - static_cast<int>(grid->GetFrozenRows()), left);
    }
    // The maximum is stored with the position so that ShowPage can tell whether the layout is
    // still the same.
    if (page->IsHorizontalLayout() && page->HasScrollRange())
        SetPageScrollState(index, page->GetScrollMaximum(), page->GetScrollPosition());
}

// Takes in all pages, since Rebuild is about to delete them. The alarms and view-data positions
// have members of their own, as those pages are not in m_pages.
void CAnalysisView::SaveViewState()
{
    for (int i = 0; i < GetPageCount(); ++i)
        SavePageState(i);
    if (m_pAlarmsPage != nullptr && m_pAlarmsPage->GetGrid() != nullptr)
        m_nAlarmsGridTop = static_cast<int>(m_pAlarmsPage->GetGrid()->GetTopRow());
    if (m_pViewDataPage != nullptr)
        m_pViewDataPage->GetGridPosition(m_viewDataGridPosition[0], m_viewDataGridPosition[1]);
}

// Saves just the page being left on a tab click. Has to run before ShowPage, which scrolls the
// page it shows to the stored position.
void CAnalysisView::SaveLeavingPageState()
{
    const int previous = m_tabs != nullptr ? m_tabs->GetPreviousSelection() : -1;
    if (previous >= 0 && previous < GetPageCount())
        SavePageState(previous);
    else if (IsAlarmsPageSelected() && m_pAlarmsPage != nullptr && m_pAlarmsPage->GetGrid() != nullptr)
        m_nAlarmsGridTop = static_cast<int>(m_pAlarmsPage->GetGrid()->GetTopRow());
    else if (IsViewDataPageSelected() && m_pViewDataPage != nullptr)
        m_pViewDataPage->GetGridPosition(m_viewDataGridPosition[0], m_viewDataGridPosition[1]);
}

// Removes pages and tabs together so that their indexes stay in step. Call SaveViewState first if
// the scroll positions are to last.
int CAnalysisView::DestroyPages()
{
    for (CAnalysisViewPage* page : m_pages)
        delete page;
    m_pages.clear();
    if (m_tabs != nullptr) {
        m_tabs->DeleteAllTabs();
        m_tabs->hide();
    }
    // A kept view-data page loses its tab like the others; BuildRunPages gives it a new one.
    if (!m_bKeepViewDataPage) {
        delete m_pViewDataPage;
        m_pViewDataPage = nullptr;
    }
    delete m_pAlarmsPage;
    m_pAlarmsPage = nullptr;
    if (m_p3DView)
        m_p3DView->hide();
    // Dropping the picture makes RequestProductPicture ask for it again after the rebuild.
    m_productPicture.reset();
    return 1;
}

void CAnalysisView::BuildPages(int tab)
{
    // The special indexes are cleared before building because not every build sets them. An old
    // one would make ShowPage take some other tab for the solar or alarms page.
    m_nViewDataPage = m_nF0DataPage = m_nVNVDataPage = m_nTemperatureDifferencePage = -1;
    m_nBakeChartGraphPage = m_nBakeChartDataPage = m_nAlarmsPage = m_nSolarPage = -1;
    if (m_run != nullptr)
        BuildRunPages(tab);
    else if (m_trend != nullptr)
        BuildTrendPages(tab);
}

// The area above the tab strip; a view lower than the strip gives height 0, not a negative one.
QRect CAnalysisView::PageRect() const
{
    return QRect(0, 0, width(), std::max(height() - kTabStripHeight, 0));
}

// Appends at the end, which keeps tabs and m_pages in the same order as long as each caller adds
// both. Returns -1 without a strip, the value the page indexes use for "none".
int CAnalysisView::AddTab(const CString& caption, COLORREF colour)
{
    if (m_tabs == nullptr)
        return -1;
    return m_tabs->InsertTab(m_tabs->count(), caption, colour, 0, 0, 0, 0, nullptr, nullptr, 1, 40, 2);
}

// Takes over the page: it ends up in m_pages, or is deleted and null returned when its window
// cannot be created. In that case no tab is added either, so later indexes still match.
CAnalysisViewPage* CAnalysisView::AddResultsSetPage(CAnalysisViewPage* page, int setIndex, CResultsSet* set,
                                                    const CString& title, COLORREF colour, bool hasColour,
                                                    bool horizontal)
{
    // The tab count before the insertion is the new page's index and makes its window id differ
    // from those of the other pages.
    const int n = GetTabCount();
    if (!page->Create(this, PageRect(), kAnalysisPageFirstId + static_cast<UINT>(n), horizontal)) {
        delete page;
        return nullptr;
    }
    page->SetResultsSetIndex(setIndex);
    page->SetVekfile(m_run);
    page->SetTitle(title);
    if (m_tabs != nullptr)
        m_tabs->m_bDotStyle = hasColour ? 1 : 0;
    AddTab(title, colour);
    page->SetResultsSet(set);
    page->SetSheetPageShown(0, 0);
    page->hide();
    m_pages.push_back(page);
    return page;
}

// The counterpart of AddResultsSetPage for data pages, with the same ownership. It returns the
// page index, or -1 on failure, so callers can store the result directly as their special index.
int CAnalysisView::AddDataPage(CAnalysisDataPage* page, int setIndex, CResultsSet* set, const CString& caption,
                               COLORREF colour, bool hasColour)
{
    const int n = GetTabCount();
    if (!page->Create(this, PageRect(), kAnalysisPageFirstId + static_cast<UINT>(n))) {
        delete page;
        return -1;
    }
    page->SetViewDataParameters(m_pViewDataParameters);
    page->SetResultsSetIndex(setIndex);
    page->SetResultsSet(set);
    page->SetVekfile(m_run);
    page->SetSheetPageShown(0, 0);
    if (m_tabs != nullptr)
        m_tabs->m_bDotStyle = hasColour ? 1 : 0;
    AddTab(caption, colour);
    page->hide();
    m_pages.push_back(page);
    return GetPageCount() - 1;
}

// Adds the results pages first, then the view-data tab, then the alarms tab; ShowPage relies on
// this order. A set can give no page, one or two, so a page index is not a set index, and each
// page carries the index of its set.
void CAnalysisView::BuildRunPages(int tab)
{
    m_nHighestProbeNumber = m_run->GetProbeCount(false, true) > 0 ? m_run->GetLargestProbeNumber(true) : -1;
    BuildProbeMaps();
    // Painting stays off while pages and tabs come in one by one, and is turned on again before a
    // page is shown.
    setUpdatesEnabled(false);
    // An overlay shows the sets of the run it lies over.
    CVekfile* source = m_run->GetBaseRun() != nullptr ? m_run->GetBaseRun() : m_run;
    const bool live = source->IsRealTime();
    m_bLineSpeedMismatch = source->HasOverlayLineSpeedChange() ? 1 : 0;
    for (int i = 0; i < source->GetResultsSetCount(); ++i) {
        CResultsSet* set = source->GetResultsSet(i);
        if (set == nullptr) {
            // A null set still gets an empty page, so it stays visible as a tab.
            AddResultsSetPage(new CAnalysisViewPage(this, nullptr), i, nullptr,
                              kalvix::ui::LoadKitString(IDS_EMPTY_RESULTS_SET_PAGE), kNoTabColour, false);
            continue;
        }
        unsigned colour = kNoTabColour;
        const bool hasColour = set->GetTabColour(0, colour) != 0;
        if (!hasColour)
            colour = kNoTabColour;
        const CString name = SetName(set);
        const CAnalysis* first = set->GetAnalysisCount() > 0 ? set->GetAnalysis(0) : nullptr;
        // The colour the set keeps for its second tab (a data page).
        unsigned dataColour = colour;
        set->GetTabColour(1, dataColour);
        // A case that has dealt with its set ends in continue; a break leads to the plain results
        // page added below the switch.
        switch (FirstAnalysisType(set)) {
        case 7:
        case 10: {
            // Both types get a results page and, if the options ask for it, a data page right
            // after it. They differ in page class, option, title and caption.
            const bool f0 = FirstAnalysisType(set) == 10;
            AddResultsSetPage(new CAnalysisViewPage(this, nullptr), i, set, name, colour, hasColour);
            if (m_options && (f0 ? m_options->m_bF0DataPage : m_options->m_bVNVDataPage)) {
                CAnalysisDataPage* page = f0 ? static_cast<CAnalysisDataPage*>(
                                                   new CAnalysisF0DataPage(this, m_probeColours, m_loggerColours))
                                             : new CAnalysisVNVDataPage(this, m_probeColours, m_loggerColours);
                page->SetTitle(f0 ? CString() : CString("VNV Data"));
                const UINT caption = !f0 ? IDS_VNV_DATA_PAGE : m_options->m_bShowPuForFo ? IDS_PU_DATA_PAGE
                                                                                          : IDS_F0_DATA_PAGE;
                const int index = AddDataPage(page, i, set, kalvix::ui::LoadKitString(caption), dataColour, hasColour);
                (f0 ? m_nF0DataPage : m_nVNVDataPage) = index;
            }
            continue;
        }
        // This type has a data page alone, shown under the set's own name and colour.
        case 25:
            m_nTemperatureDifferencePage =
                AddDataPage(new CAnalysisTemperatureDifferenceDataPage(this, m_probeColours, m_loggerColours), i, set,
                            name, colour, hasColour);
            continue;
        case 11:
            // A bake chart shows only when its flags ask for a page; its data
            // page follows the graph page when the options ask for it.
            if ((first->GetFlags() & 1) == 0)
                continue;
            // The index is read after the page was pushed, so the count less one is the page
            // itself; on failure the index keeps its -1.
            if (AddResultsSetPage(new CAnalysisBakeChartGraphPage(this, 0), i, set, name, colour, hasColour))
                m_nBakeChartGraphPage = GetPageCount() - 1;
            if (m_options && m_options->m_bBakeChartDataPage) {
                if (AddResultsSetPage(new CAnalysisViewPage(this, nullptr), i, set,
                                      kalvix::ui::LoadKitString(IDS_BAKE_CHART_DATA_PAGE), dataColour, hasColour))
                    m_nBakeChartDataPage = GetPageCount() - 1;
            }
            continue;
        // Sets of this type get no tab.
        case 24:
            continue;
        case 18:
            AddResultsSetPage(new CAnalysisFurnaceSurveyPage(this), i, set, name, colour, hasColour);
            continue;
        case 19: {
            // Without wet and dry bulbs the set needs at least one humidity probe to get a page.
            // With bulbs the probe count does not matter, but the flags must have all bits set.
            // The first analysis cannot be null here, since its type chose the case.
            const int humidityProbes = m_run->CountProbesOfType(kViewHumidityType, false, true);
            const bool bulbs = HumidityFromWetAndDryBulb(first);
            if ((!bulbs && humidityProbes == 0) || (bulbs && first->GetFlags() != 0xFFFFFFFFu))
                continue;
            break;
        }
        case 23:
            // Left out while the source run is still in real time; otherwise this is the one kind
            // of page built with the horizontal layout.
            if (live)
                continue;
            AddResultsSetPage(new CAnalysisViewPage(this, nullptr), i, set, name, colour, hasColour, true);
            continue;
        case 27:
            if (AddResultsSetPage(new CAnalysisSolarUniformityPage(this, nullptr), i, set, name, colour, hasColour))
                m_nSolarPage = GetPageCount() - 1;
            // Comes after m_pages has grown, but nothing is shown yet: ShowPage places the 3-D
            // view beside this page.
            Prepare3DView();
            continue;
        default:
            break;
        }
        AddResultsSetPage(new CAnalysisViewPage(this, nullptr), i, set, name, colour, hasColour);
    }
    // The view-data page, kept across a rebuild when asked.
    if (!(m_bKeepViewDataPage && m_pViewDataPage != nullptr)) {
        // After DestroyPages the pointer is null unless the page was to be kept, so this usually
        // deletes nothing.
        delete m_pViewDataPage;
        m_pViewDataPage = new CViewDataAnalysisViewPage(this, nullptr);
        m_pViewDataPage->SetViewDataParameters(m_pViewDataParameters);
        m_pViewDataPage->Create(this, PageRect(), kViewDataPageId);
        m_pViewDataPage->SetTitle(kalvix::ui::LoadKitString(IDS_VIEW_DATA_PAGE));
        m_pViewDataPage->SetVekfile(m_run);
    }
    // A kept page may still be on screen from before the rebuild.
    m_pViewDataPage->hide();
    if (m_tabs != nullptr)
        m_tabs->m_bDotStyle = 0;
    m_nViewDataPage = AddTab(kalvix::ui::LoadKitString(IDS_VIEW_DATA_PAGE), 0);
    // The alarms page when the run raised alarms.
    if (m_run->GetResultsStatus(false) == 0) {
        // This page is not put into m_pages, so GetPage does not return it; ShowPage finds it
        // through m_nAlarmsPage. It is made just for a run status of 0, the same value that
        // stripes a tab in UpdateTabAlarmStates.
        m_pAlarmsPage = new CAlarmsAnalysisViewPage(this, m_run, m_formatter, m_probeColours);
        m_pAlarmsPage->setParent(this);
        m_pAlarmsPage->setObjectName(QString::number(kAlarmsPageId));
        m_pAlarmsPage->setGeometry(PageRect());
        m_pAlarmsPage->SetTitle(kalvix::ui::LoadKitString(IDS_ALARMS_PAGE));
        m_pAlarmsPage->CreateControls();
        m_pAlarmsPage->hide();
        m_nAlarmsPage = AddTab(kalvix::ui::LoadKitString(IDS_ALARMS_PAGE), kAlarmsTabColour);
    }
    setUpdatesEnabled(true);
    if (m_tabs != nullptr)
        m_tabs->show();
    // Falls back to the first tab when none is remembered, when the run now has fewer tabs (tab 5
    // of a former six, with four left), or when ShowPage finds no page for the index.
    if (tab == -1 || tab >= GetTabCount() || ShowPage(tab, 0) == 0)
        ShowPage(0, 0);
}

// Builds a page for each parameter set and a summary page after them. With three sets, pages 0 to
// 2 show the values and page 3 the summary.
void CAnalysisView::BuildTrendPages(int tab)
{
    const int count = m_trend->GetParameterSetCount();
    setUpdatesEnabled(false);
    const CTrendAnalysisDisplayOptions* display = m_trend->GetDisplayOptions();
    for (int i = 0; i <= count; ++i) {
        const bool summary = i == count;
        CString caption;
        COLORREF colour = kNoTabColour;
        if (summary) {
            caption = kalvix::ui::LoadKitString(IDS_TREND_SUMMARY_PAGE);
            colour = 0;
        } else {
            // A single value needs no telling apart, so its tab gets the general caption.
            if (count == 1)
                caption = kalvix::ui::LoadKitString(IDS_TREND_ANALYSIS_PAGE);
            else
                caption = BuildTrendValueCaption(m_trend, m_formatter, false, i, m_options && m_options->m_bShowPuForFo);
            if (display != nullptr)
                colour = display->GetTabColour(i);
        }
        auto* page = new CAnalysisViewPage(this, nullptr);
        if (!page->Create(this, PageRect(), kAnalysisPageFirstId + static_cast<UINT>(i))) {
            delete page;
            continue;
        }
        // The summary page stands for no trended analysis of its own.
        page->SetResultsSetIndex(summary ? -1 : i);
        page->SetTitle(caption);
        page->SetSummaryPage(summary ? 1 : 0);
        if (m_tabs != nullptr)
            m_tabs->m_bDotStyle = display != nullptr && display->GetShowDotsOnTabs() ? 1 : 0;
        AddTab(caption, colour);
        page->SetTrendAnalysis(m_trend);
        page->hide();
        m_pages.push_back(page);
    }
    // The summary stays selected if it was, since the trend's own selection cannot name it;
    // otherwise that selection wins over the remembered tab. With three sets, tab 3 stays 3, while
    // tab 1 with set 2 selected gives 2.
    int selected = tab == count ? count : m_trend->GetSelectedParameters();
    if (selected < 0 || selected >= GetPageCount())
        selected = 0;
    setUpdatesEnabled(true);
    if (m_tabs != nullptr)
        m_tabs->show();
    ShowPage(selected, 0);
}

// Maps each probe number counted across the run and its overlays to the temperature probe index
// within the run that owns the probe.
void CAnalysisView::BuildProbeMaps()
{
    m_temperatureProbes.clear();
    if (m_run == nullptr)
        return;
    const int count = m_run->GetProbeCount(false, true);
    for (int i = 0; i < count; ++i) {
        int local = 0, runIndex = -1;
        int temperature = -1;
        // A negative run index means the main run, otherwise it names an overlay. A probe that
        // cannot be located keeps -1.
        if (m_run->LocateProbe(local, runIndex, i, true))
            if (const CVekfile* own = runIndex < 0 ? m_run : m_run->GetOverlay(runIndex); own != nullptr)
                temperature = own->GetProbeIndexOfType(local, kViewTemperatureType);
        // Pushed for each probe, found or not, because the position in the vector is the probe
        // number.
        m_temperatureProbes.push_back(temperature);
    }
}

// Returns 1 for any probe number in range, even when the stored index is -1, so the caller has to
// check the result too.
int CAnalysisView::GetTemperatureProbeIndex(int globalProbe, int& out) const
{
    return ReadMap(m_temperatureProbes, globalProbe, out) ? 1 : 0;
}

// With no run, no overlay or no overlay parameters there is nothing to compare, and the speeds
// count as equal. A run that cannot give its line speed counts as different.
int CAnalysisView::IsLineSpeedEqual(const CVekfile* run, const CVekfile* overlay)
{
    if (run == nullptr || overlay == nullptr || overlay->GetOverlayParameters() == nullptr)
        return 1;
    double speed = 0.0;
    const double other = overlay->GetOverlayParameters()->GetLineSpeed().GetSpeed(0);
    if (!run->GetLineSpeed(speed))
        return 0;
    // The tolerance absorbs rounding: 1.5 and 1.5000000001 are equal, 1.5 and 1.501 are not. NaN
    // or infinity on either side means different.
    return std::isfinite(speed) && std::isfinite(other) && std::fabs(speed - other) <= 1e-9 ? 1 : 0;
}

int CAnalysisView::GetTabCount() const
{
    return m_tabs != nullptr ? m_tabs->count() : 0;
}

// Gives -1 without a strip or while it has no tabs, as between DestroyPages and the next build.
int CAnalysisView::GetSelectedTab() const
{
    return m_tabs != nullptr && m_tabs->count() > 0 ? m_tabs->GetSelected() : -1;
}

// Index -1 stands for the selected tab. The alarms tab gives null, so callers that work on the
// current page do nothing there.
CAnalysisViewPage* CAnalysisView::GetPage(int index) const
{
    if (m_pages.empty() && m_pViewDataPage == nullptr)
        return nullptr;
    if (index == -1)
        index = GetSelectedTab();
    if (index < 0)
        return nullptr;
    if (index < GetPageCount())
        return m_pages[static_cast<size_t>(index)];
    if (index == m_nViewDataPage)
        return m_pViewDataPage;
    return nullptr;
}

// Returns the first page whose set has the kind and category; the analysis type counts for kind 0
// alone, and kind 2 never matches. Without a match the out index is left as it was.
CAnalysisViewPage* CAnalysisView::FindPageByResultsSet(int kind, int category, int analysisType, int* outIndex) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        const CResultsSet* set = m_pages[static_cast<size_t>(i)]->GetResultsSet();
        if (set == nullptr || kind == 2 || set->GetKind() != kind || set->GetCategory() != category)
            continue;
        if (kind == 0 && FirstAnalysisType(set) != analysisType)
            continue;
        if (outIndex != nullptr)
            *outIndex = i;
        return m_pages[static_cast<size_t>(i)];
    }
    return nullptr;
}

// Returns the index of the results set, not of the page, or -1. Where a set has a results page and
// a data page, the results page was added first and is the one shown.
int CAnalysisView::SelectPageByAnalysisType(int type)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (FirstAnalysisType(m_pages[static_cast<size_t>(i)]->GetResultsSet()) == type) {
            ShowPage(i, 0);
            return m_pages[static_cast<size_t>(i)]->GetResultsSetIndex();
        }
    return -1;
}

// The first page of the set wins if it has two. In a trend, -1 selects the summary page, which
// carries that index.
int CAnalysisView::SelectPageByResultsSetIndex(int index)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)]->GetResultsSetIndex() == index) {
            ShowPage(i, 0);
            return 1;
        }
    return 0;
}

// Hides everything, then shows the page of the tab index and puts its scroll state back. Returns 0
// if the index belongs to no page; all pages are hidden by then, so the caller has to show
// another.
int CAnalysisView::ShowPage(int index, int reason)
{
    static const UINT tabClicked = RegisterWindowMessage("Analysis View: Tab Clicked");
    static const UINT viewDataVisible = RegisterWindowMessage("Analysis View: View Data Visible");
    const QRect work = PageRect();
    // Stored even if no page is found; the fallback in BuildRunPages then calls again and
    // overwrites it.
    if (m_run != nullptr)
        m_nSelectedRunPage = index;
    else if (m_trend != nullptr)
        m_nSelectedTrendPage = index;
    // Posted, not sent, so the parent handles it after this method has finished switching.
    if (parentWidget() != nullptr)
        PostMessage(parentWidget(), tabClicked, static_cast<WPARAM>(index), 0);
    for (CAnalysisViewPage* page : m_pages)
        page->hide();
    if (m_pViewDataPage != nullptr)
        m_pViewDataPage->hide();
    if (m_pAlarmsPage != nullptr)
        m_pAlarmsPage->hide();
    if (m_p3DView)
        m_p3DView->hide();
    auto tellGraph = [this](int value) {
        // Kept also when no graph view is set. The graph view itself is told with a sent message
        // and has dealt with it before the page appears.
        m_nLastViewDataVisible = value;
        if (m_graphView != nullptr)
            SendMessage(m_graphView, viewDataVisible, 0, value);
    };
    int shown = 0;
    if (index >= 0 && index < GetPageCount()) {
        CAnalysisViewPage* page = m_pages[static_cast<size_t>(index)];
        m_tabs->SelectTab(index);
        tellGraph(page->GetViewDataVisibleValue());
        CAnalysisViewPageItem* item = page->GetItem(0);
        // Runs before the positions are restored, so the row and column counts checked below are
        // those after the update.
        if (item != nullptr)
            item->OnPageUpdate(reason);
        page->setGeometry(work);
        if (page->IsHorizontalLayout() && page->HasScrollRange()) {
            int maximum = 0, position = 0;
            GetPageScrollState(index, maximum, position);
            // A different maximum means the layout has changed and the old position no longer
            // fits, so the page stays where it is.
            if (maximum == page->GetScrollMaximum()) {
                // The old position less the restored one: from 0 to a saved 50 the contents are
                // given -50.
                const int change = page->GetScrollPosition() - position;
                page->SetScrollPosition(position);
                page->ScrollContents(change);
            }
        }
        if (CGXGrid* grid = item != nullptr ? item->GetGrid() : nullptr) {
            int top = 0, left = 0;
            GetPageGridPosition(index, top, left);
            // A saved row or column beyond the present grid goes back to the start.
            if (top > static_cast<int>(grid->GetRowCount()))
                top = 0;
            if (left > static_cast<int>(grid->GetColCount()))
                left = 0;
            // Adds the frozen rows that SavePageState took off: a saved 1 gives row 1 without
            // frozen rows and row 3 with two. A 0, meaning nothing saved, is raised to 1 first.
            grid->SetTopRow(static_cast<ROWCOL>(std::max(top, 1)) + grid->GetFrozenRows(), 0);
            grid->SetLeftCol(static_cast<ROWCOL>(std::max(left, 1)), 0);
        }
        if (m_p3DView && m_run != nullptr && index == m_nSolarPage) {
            // The 3-D view at the left, the page with its grid beside it.
            const QRect view3D = Get3DViewRect(item != nullptr && item->GetGrid() != nullptr ? item->GetGrid()->width() : 0);
            m_p3DView->Place(view3D);
            // Starts 15 pixels right of the 3-D view. In the example of Get3DViewRect that is 684
            // + 1 + 15 = 700, which leaves just the 300 of the grid in a work area of 1000.
            page->setGeometry(view3D.right() + 1 + 15, 0, work.width(), work.height());
            if (m_b3DNeedsRun) {
                m_b3DNeedsRun = 0;
                m_p3DView->ShowRun(m_run);
            }
            m_p3DView->show();
            m_p3DView->raise();
        }
        page->show();
        page->update();
        shown = 1;
    } else if (index >= 0 && index == m_nViewDataPage && m_pViewDataPage != nullptr) {
        m_tabs->SelectTab(index);
        m_pViewDataPage->setGeometry(work);
        m_pViewDataPage->SetGridPosition(m_viewDataGridPosition[0], m_viewDataGridPosition[1]);
        tellGraph(1);
        m_pViewDataPage->show();
        shown = 1;
    } else if (index >= 0 && index == m_nAlarmsPage && m_pAlarmsPage != nullptr) {
        m_tabs->SelectTab(index);
        m_pAlarmsPage->setGeometry(work);
        if (CGXGrid* grid = m_pAlarmsPage->GetGrid()) {
            // The alarms grid's top row is saved and restored as it is, without counting off
            // frozen rows.
            const int top = m_nAlarmsGridTop > static_cast<int>(grid->GetRowCount()) ? 0 : m_nAlarmsGridTop;
            grid->SetTopRow(static_cast<ROWCOL>(std::max(top, 1)), 0);
        }
        tellGraph(0);
        // Reason 1 is what resizeEvent passes, so a change of size alone does not fill the grid
        // again.
        if (reason == 1)
            m_pAlarmsPage->SuppressNextRefill();
        m_pAlarmsPage->show();
        shown = 1;
    }
    if (m_tabs != nullptr)
        m_tabs->update();
    return shown;
}

// The strip calls this after its selection has changed. lParam goes on to ShowPage as the reason,
// and 0 also repaints the view.
LRESULT CAnalysisView::OnTabClicked(WPARAM, LPARAM lParam)
{
    // Has to come first, because ShowPage replaces the remembered selection and scrolls the page
    // it shows.
    SaveLeavingPageState();
    const int selection = GetSelectedTab();
    if (selection != -1 && (m_run != nullptr || m_trend != nullptr))
        ShowPage(selection, static_cast<int>(lParam));
    if (lParam == 0)
        update();
    return 0;
}

void CAnalysisView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_tabs == nullptr)
        return;
    const QRect work = PageRect();
    // Hidden pages are resized too, so they already fit when their tab is chosen.
    for (CAnalysisViewPage* page : m_pages)
        page->resize(work.size());
    if (m_pViewDataPage != nullptr)
        m_pViewDataPage->resize(work.size());
    if (m_pAlarmsPage != nullptr)
        m_pAlarmsPage->resize(work.size());
    m_tabs->setGeometry(0, work.height(), width(), kTabStripHeight);
    // Reuses the click path to lay out the page in front again, including the place of the 3-D
    // view. The 1 marks it as a resize.
    OnTabClicked(0, 1);
}

// The summary page stands for the selected trended value, so its request goes to that value's
// page. The view-data page gives null, and the alarms grid counts just while its page is shown.
CGXGrid* CAnalysisView::GetCurrentGrid() const
{
    if (IsAlarmsPageSelected() && m_pAlarmsPage != nullptr && m_pAlarmsPage->IsShown())
        return m_pAlarmsPage->GetGrid();
    const CAnalysisViewPage* page = GetPage(-1);
    if (page == nullptr)
        return nullptr;
    if (page->IsSummaryPage() && m_trend != nullptr)
        page = GetPage(m_trend->GetSelectedParameters());
    if (page == m_pViewDataPage)
        return nullptr;
    const CAnalysisViewPageItem* item = page != nullptr ? page->GetItem(0) : nullptr;
    return item != nullptr ? item->GetGrid() : nullptr;
}

// Negative indexes are ignored; others extend both arrays together, so they stay the same length.
void CAnalysisView::SetPageGridPosition(int index, int topRow, int leftColumn)
{
    if (index < 0)
        return;
    GrowTo(m_gridTops, index);
    GrowTo(m_gridLefts, index);
    m_gridTops[static_cast<size_t>(index)] = topRow;
    m_gridLefts[static_cast<size_t>(index)] = leftColumn;
}

void CAnalysisView::GetPageGridPosition(int index, int& topRow, int& leftColumn) const
{
    topRow = ValueAt(m_gridTops, index);
    leftColumn = ValueAt(m_gridLefts, index);
}

void CAnalysisView::SetPageScrollState(int index, int maximum, int position)
{
    if (index < 0)
        return;
    GrowTo(m_scrollMaxima, index);
    GrowTo(m_scrollPositions, index);
    m_scrollMaxima[static_cast<size_t>(index)] = maximum;
    m_scrollPositions[static_cast<size_t>(index)] = position;
}

// Gives 0 for both when nothing was saved.
void CAnalysisView::GetPageScrollState(int index, int& maximum, int& position) const
{
    maximum = ValueAt(m_scrollMaxima, index);
    position = ValueAt(m_scrollPositions, index);
}

QFont CAnalysisView::CreateItemFont(UINT faceId, int weight) const
{
    QFont font(kalvix::ui::ToQString(kalvix::ui::LoadKitString(faceId)));
    // A font height can be negative in the Windows manner; its absolute value is used, so -16
    // gives 16 pixels. Qt refuses a pixel size of 0, hence the lower limit of 1.
    const int height = m_bFontOverride ? std::abs(m_nFontOverrideHeight) : GetAnalysisFontHeight();
    font.setPixelSize(std::max(height, 1));
    // Weights fall into two steps: 700 and above is bold, and 600 is still normal.
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    return font;
}

// Has the page act as if its own settings button was pressed: a hidden button of that kind is made
// just to travel with the message. Returns 0 whether or not there is a page.
int CAnalysisView::OpenCurrentPageSettings()
{
    CAnalysisViewPage* page = GetPage(-1);
    if (page == nullptr)
        return 0;
    CEnhancedButton* button = CreateAnalysisButton(CRect(0, 0, 0, 0), 0, 0, 0, kSettingsButtonPair, page, false);
    button->hide();
    // Must be sent and not posted: the message carries the button's address, and the button is
    // deleted on the next line.
    SendMessage(page, kPageButtonMessage, 0, reinterpret_cast<LPARAM>(button));
    delete button;
    return 0;
}

// Takes the same way as OpenCurrentPageSettings, with the button pair for the probe labels.
int CAnalysisView::EditProbeLabelsOnCurrentPage()
{
    CAnalysisViewPage* page = GetPage(-1);
    if (page == nullptr)
        return 0;
    CEnhancedButton* button = CreateAnalysisButton(CRect(0, 0, 0, 0), 0, 0, 0, kProbeLabelsButtonPair, page, false);
    button->hide();
    SendMessage(page, kPageButtonMessage, 0, reinterpret_cast<LPARAM>(button));
    delete button;
    return 0;
}

// Returns 1 also when there is no view-data page to update.
int CAnalysisView::RefreshViewDataPage()
{
    if (m_pViewDataPage != nullptr)
        m_pViewDataPage->UpdateItems(kPageUpdateViewData);
    return 1;
}

void CAnalysisView::ResetTabFont()
{
    if (m_tabs != nullptr)
        m_tabs->RefreshFont();
}

// A picture already held answers 1, whatever target and run are asked for, until DestroyPages
// drops it.
int CAnalysisView::RequestProductPicture(const CRect* target, const CVekfile* run)
{
    if (m_productPicture)
        return 1;
    auto picture = std::make_unique<QPixmap>();
    SProductPictureRequest request{target, run, picture.get()};
    // The picture is kept just when the handler answers 1 and has filled it, so a failed request
    // is tried again on the next call.
    if (m_pageHandlers.Ask(kProductPictureCode, &request) != 1 || picture->isNull())
        return 0;
    m_productPicture = std::move(picture);
    return 1;
}

// Replaces the opener for all views; an empty one makes OpenAnalysisSettings return 0.
void CAnalysisView::SetAnalysisSettingsOpener(AnalysisSettingsOpener opener)
{
    SettingsOpener() = std::move(opener);
}

int CAnalysisView::OpenAnalysisSettings(const SAnalysisSettingsRequest& request) const
{
    return SettingsOpener() ? SettingsOpener()(request) : 0;
}

namespace {

// The analysis types whose alarms mark a tab of a single-analysis set.
bool MarksItsTab(int type)
{
    // Type 18 is missing because GetRunTabAlarmState judges it by the run's alarms, not by the
    // analysis itself.
    return (type >= 2 && type <= 12) || type == 17 || type == 19 || type == 23 || (type >= 25 && type <= 28);
}

// A furnace survey raised alarms on the run or on a visible logger of its set.
bool HasFurnaceSurveyAlarms(const CVekfile& run)
{
    // Looks through the alarm list for one raised by an analysis of type 18; null entries are
    // passed over.
    const auto raised = [](const CVekfile& each) {
        for (int i = 0; i < each.GetAlarmCount(); ++i)
            if (const CAlarm* alarm = each.GetAlarm(i); alarm != nullptr && alarm->GetAnalysisType() == 18)
                return true;
        return false;
    };
    if (raised(run))
        return true;
    // An overlay counts when it is visible and flagged as multi-logger; alarms of other overlays
    // do not mark the tab.
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run.GetOverlay(i);
            overlay != nullptr && run.IsOverlayVisible(i) && overlay->m_bMultiLogger && raised(*overlay))
            return true;
    return false;
}

} // namespace

// Returns 2 when the tab has nothing to mark and otherwise the set's status, where 0 means alarm.
// The flag tells whether some analysis in the set has alarms that count.
int CAnalysisView::GetRunTabAlarmState(const CAnalysisViewPage& page, bool& checked) const
{
    checked = false;
    const CResultsSet* set = page.GetResultsSet();
    if (set == nullptr || m_run == nullptr)
        return 2;
    const int kind = set->GetKind();
    const int category = set->GetCategory();
    // In these sets an active alarm of any analysis counts; a set of kind 0 is limited to the
    // types in MarksItsTab. Other sets are not marked.
    const bool wholeSet = kind == 1 && (category == 1 || category == 3 || category == 7);
    if (kind != 0 && !wholeSet)
        return 2;
    bool surveyAlarms = false;
    bool surveyKnown = false;
    for (int i = 0; i < set->GetAnalysisCount(); ++i) {
        CAnalysis* analysis = set->GetAnalysis(i);
        if (analysis == nullptr)
            continue;
        const int type = analysis->GetType();
        bool counts = false;
        if (type == 18) {
            // The survey answer depends on the run alone, so the alarm lists are searched once per
            // call, however many such analyses the set has.
            if (!surveyKnown) {
                surveyAlarms = HasFurnaceSurveyAlarms(*m_run);
                surveyKnown = true;
            }
            counts = surveyAlarms;
        } else if (wholeSet || MarksItsTab(type)) {
            counts = analysis->HasActiveAlarms() != 0;
        }
        if (counts) {
            checked = true;
            break;
        }
    }
    // The set's state takes in the visible overlays' results of the same set.
    return checked ? m_run->GetResultsSetStatus(page.GetResultsSetIndex(), true) : 2;
}

// Sets the stripes of the results tabs from their alarm states. With the option off it returns at
// once and leaves the tabs as they are.
void CAnalysisView::UpdateTabAlarmStates()
{
    if (!m_options || !m_options->m_bHighlightAlarmTabs || m_tabs == nullptr)
        return;
    // Ends at the last results page, so the view-data and alarms tabs behind it get no stripes.
    for (int i = 0; i < GetPageCount() && i < m_tabs->count(); ++i) {
        const CAnalysisViewPage* page = m_pages[static_cast<size_t>(i)];
        int state = 2;
        bool checked = false;
        if (m_run != nullptr)
            state = GetRunTabAlarmState(*page, checked);
        // A trended value's tab shows the alarms of its value; the summary
        // and a ZAV trend's tabs stand for no value of their own.
        else if (m_trend != nullptr && !page->IsSummaryPage() && m_trend->m_nTrendKind != 1) {
            state = m_trend->GetParametersAlarmState(page->GetResultsSetIndex());
            checked = true;
        }
        STabItemInfo* record = m_tabs->GetItemRecord(i);
        if (record == nullptr)
            continue;
        // Written for each tab, so the stripes go away once the alarm has ended.
        record->hasStripes = state == 0 && checked ? 1 : 0;
        if (state == 0) {
            record->stripe1 = 0xC0C0FF;
            record->stripe2 = 0x8080FF;
            record->stripe3 = 255;
        }
    }
    m_tabs->update();
}

namespace {

// A QPointer becomes null when its widget is destroyed, so the map can outlast the charts it
// names.
std::map<WPARAM, QPointer<QWidget>>& BakeChartGraphs()
{
    static std::map<WPARAM, QPointer<QWidget>> graphs;
    return graphs;
}

} // namespace

UINT BakeChartCopyMessage()
{
    static const UINT message = RegisterWindowMessage("Analysis View: Bake Chart Copy");
    return message;
}

// Gives a chart a number that can travel in a posted message, where a pointer might outlive its
// widget. The same chart keeps its number while it lives.
WPARAM RegisterBakeChartGraph(QWidget* graph)
{
    // Counts up from 1 and reuses no number, so an old message cannot reach a newer chart.
    static WPARAM next = 1;
    auto& graphs = BakeChartGraphs();
    // Forget the charts that are gone.
    for (auto it = graphs.begin(); it != graphs.end();)
        it = it->second.isNull() ? graphs.erase(it) : std::next(it);
    for (const auto& [token, known] : graphs)
        if (known == graph)
            return token;
    const WPARAM token = next++;
    graphs[token] = graph;
    return token;
}

// Null for an unknown number and for a chart destroyed since, so whoever handles the message must
// check.
QWidget* FindBakeChartGraph(WPARAM token)
{
    const auto& graphs = BakeChartGraphs();
    const auto it = graphs.find(token);
    return it == graphs.end() ? nullptr : it->second.data();
}

BOOL PostBakeChartCopy(QObject* mainView, QWidget* graph)
{
    if (mainView == nullptr || graph == nullptr)
        return FALSE;
    // The copy is handled later from the event queue, so the message carries the number and the
    // receiver looks the chart up with FindBakeChartGraph.
    return PostMessage(mainView, BakeChartCopyMessage(), RegisterBakeChartGraph(graph), 0);
}
