/*
 * Connects one grid with the page's state: which run to show, alone or with its overlays, and
 * under which settings. Each change of mode takes the same path: store the mode, let Configure
 * push the settings and attach the run, fit the cursor time into that run, then choose the note.
 * The order matters, because GetShownRun reads the mode and the note reads the run attached to the
 * grid. The mode lives in m_nOverlaysShown and is copied to the shared parameters when the user
 * switches.
 */
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page_item.h"

#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/view_data_grid.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/kit_text.h"

namespace view_data_item {

constexpr UINT kViewDataGridId = 33767;
constexpr UINT IDS_RUN_SWITCH_TIP = 33773;
constexpr UINT IDS_NOTE_LINE_SPEED = 33876;
constexpr UINT IDS_GRID_FONT_FACE = 33939;
// A run whose logger's configuration left its readings unchecked.
constexpr UINT IDS_NOTE_RUN_STATE = 24205;
constexpr int kRunStateNoteFlag = 4;
constexpr int kAllRunsBitmaps[2] = {24066, 24072};
constexpr int kOneRunBitmaps[2] = {24067, 24074};

} // namespace view_data_item

CViewDataAnalysisViewPageItem::CViewDataAnalysisViewPageItem(CAnalysisViewPage* page)
    : CAnalysisViewPageItem(page, nullptr, nullptr)
{
    m_nGridTop = 0;
}

CViewDataAnalysisViewPageItem::~CViewDataAnalysisViewPageItem() = default;

// Pushes the settings into the grid and then attaches the shown run with its columns built anew.
// AttachRun measures and filters with the font, the units formatter and the probes-with-data
// switch, so these have to be set before it.
void CViewDataAnalysisViewPageItem::Configure()
{
    CAnalysisView* view = GetAnalysisView();
    if (m_pGrid == nullptr || view == nullptr)
        return;
    // Painting is held back until settings and run fit together; a paint in between could show the
    // old run under the new settings.
    m_pGrid->setUpdatesEnabled(false);
    m_pGrid->SetUnitsFormatter(view->GetUnitsFormatter());
    m_pGrid->SetPalettes(view->GetProbeColours(), view->GetLoggerColours());
    m_pGrid->SetNotifyWindow(view->GetGraphViewWindow());
    m_pGrid->SetGraph(view->GetGraphViewChart());
    if (const CAnalysisViewOptions* options = view->GetViewOptions()) {
        // The cell colour goes in before SetGridTheme, which copies it to the alternate rows when
        // no theme is on.
        m_pGrid->SetColours(options->GetValidResultColour(), options->GetAlarmColour());
        // SetPositionColumn and SetShowZoneMarkers mask their arguments with the grid's position
        // features at the moment of the call, so this setting comes first.
        m_pGrid->SetPositionFeatures(options->m_bZoneFeatures != 0);
        m_pGrid->SetKilnPushes(options->m_bShowKilnPushes != 0);
    }
    if (m_pParameters != nullptr) {
        m_pGrid->SetGridTheme(m_pParameters->HasGridTheme(), m_pParameters->GetShadedColour(),
                              m_pParameters->GetLineColour());
        m_pGrid->SetShowAlarms(m_pParameters->m_showAlarms != 0);
        m_pGrid->SetRowHeaderShowsTime(m_pParameters->GetRowHeaderShowsTime() != 0);
        m_pGrid->SetPositionColumnFrozen(m_pParameters->IsPositionColumnFrozen() != 0);
        m_pGrid->SetHeaderStyle(m_pParameters->GetHeaderStyle());
        m_pGrid->SetOnlyProbesWithData(m_pParameters->m_showEnabledProbesOnly != 0);
        // The position column needs the page controls too; a run at another
        // line speed than the base run shows its position in the row headers.
        const bool speedNote = IsSpeedNoteShown();
        const CAnalysisViewOptions* options = view->GetViewOptions();
        m_pGrid->SetPositionColumn(m_pParameters->m_showDistance != 0 && options != nullptr
                                       && options->ArePageControlsEnabled() != 0,
                                   speedNote);
        m_pGrid->SetShowZoneMarkers(m_pParameters->m_showZones != 0 && !speedNote);
    }
    m_pGrid->setFont(view->CreateItemFont(view_data_item::IDS_GRID_FONT_FACE, 400));
    const CViewDataAnalysisViewPage* page = GetViewDataPage();
    m_pGrid->SetSelectedRunIndex(page != nullptr ? page->GetSelectedRunIndex() : -1);
    CVekfile* run = GetShownRun();
    // The last argument forces new columns even for the same number of probes, because units, font
    // or the choice of probes may have changed since.
    m_pGrid->AttachRun(run, m_nOverlaysShown, 1);
    // Scrolls without notifying: the grid is brought to the time the run already holds, so the
    // graph view window has nothing to learn from it.
    if (run != nullptr)
        m_pGrid->ScrollToTime(run->GetCursorTime(), false);
    m_pGrid->setGeometry(0, 0, width(), height());
    m_pGrid->setUpdatesEnabled(true);
    m_pGrid->update();
}

CViewDataAnalysisViewPage* CViewDataAnalysisViewPageItem::GetViewDataPage() const
{
    return qobject_cast<CViewDataAnalysisViewPage*>(GetPage());
}

CVekfile* CViewDataAnalysisViewPageItem::GetShownRun() const
{
    const CViewDataAnalysisViewPage* page = GetViewDataPage();
    CVekfile* selected = page != nullptr ? page->GetSelectedRun() : m_pVekfile;
    if (selected == nullptr)
        selected = m_pVekfile;
    if (m_nOverlaysShown && m_pVekfile != nullptr && m_pVekfile->GetRunCount(true) > 0)
        return m_pVekfile;
    return selected;
}

void CViewDataAnalysisViewPageItem::FitCursorTime(CVekfile* run, const CVekfile* previous)
{
    if (run == nullptr)
        return;
    const CZoom& full = run->GetFullZoom();
    // When switching between runs the time of the previous run is carried over, so the user stays
    // at the same moment. The time of an overlay is not taken; the new run's own cursor time is
    // used then.
    CMilliseconds time = previous != nullptr && !previous->IsOverlay() ? previous->GetCursorTime() : run->GetCursorTime();
    const CMilliseconds kept = time;
    // A run whose extent is not found yet (a fresh import, before its first
    // calculation) spans the empty zoom, from the end of time back: it moves
    // nothing, else the cursor would go to the end and stay at the last row.
    const bool extentKnown = full.GetStartTime() <= full.GetEndTime();
    // With a full zoom from 0 to 60000 ms a time of 75000 becomes 60000, while 20000 stays.
    if (extentKnown && time < full.GetStartTime())
        time = full.GetStartTime();
    else if (extentKnown && time > full.GetEndTime())
        time = full.GetEndTime();
    // The run is written to only if the time was moved or a previous run was given. The cursor
    // value is passed back unchanged.
    if (time != kept || previous != nullptr)
        run->SetCursorTime(time, run->GetCursorValue());
    if (m_pGrid != nullptr)
        m_pGrid->ScrollToTime(time, false);
}

BOOL CViewDataAnalysisViewPageItem::HasSortButton() const
{
    const CViewDataAnalysisViewPage* page = GetViewDataPage();
    return m_pVekfile != nullptr && m_pVekfile->GetRunCount(true) > 1 && page != nullptr && page->IsRunSwitchAllowed()
               ? TRUE
               : FALSE;
}

BOOL CViewDataAnalysisViewPageItem::GetSortButtonBitmaps(int* first, int* second) const
{
    if (first == nullptr || second == nullptr)
        return FALSE;
    // The pair follows the current mode, so the button has to be redrawn after each switch.
    const int* bitmaps = m_nOverlaysShown ? view_data_item::kAllRunsBitmaps : view_data_item::kOneRunBitmaps;
    *first = bitmaps[0];
    *second = bitmaps[1];
    return TRUE;
}

CString CViewDataAnalysisViewPageItem::GetSortButtonTip() const
{
    return kalvix::ui::LoadKitString(view_data_item::IDS_RUN_SWITCH_TIP);
}

bool CViewDataAnalysisViewPageItem::IsSpeedNoteShown() const
{
    // One run of a run that keeps its overlays' own settings, recorded at
    // another line speed than the base run: its zones do not line up.
    const CVekfile* shown = GetShownRun();
    return !m_nOverlaysShown && shown != nullptr && m_pVekfile != nullptr && shown != m_pVekfile
           && m_pVekfile->m_nOverlayMode == 1 && CAnalysisView::IsLineSpeedEqual(m_pVekfile, shown) == 0;
}

void CViewDataAnalysisViewPageItem::UpdateNote()
{
    CViewDataAnalysisViewPage* page = GetViewDataPage();
    CAnalysisView* view = GetAnalysisView();
    if (page == nullptr || view == nullptr)
        return;
    const CVekfile* shown = GetShownRun();
    const bool speedNote = IsSpeedNoteShown();
    // The flag is read from the run attached to the grid, so UpdateNote belongs after Configure;
    // while the grid has no run, the shown run stands in. The run-state note takes precedence over
    // the line-speed note, since the page has room for one text.
    const CVekfile* gridRun = m_pGrid != nullptr && m_pGrid->GetRun() != nullptr ? m_pGrid->GetRun() : shown;
    if (gridRun != nullptr && gridRun->IsRunFlagSet(view_data_item::kRunStateNoteFlag))
        page->ShowNote(true, view_data_item::IDS_NOTE_RUN_STATE);
    else
        page->ShowNote(speedNote, speedNote ? view_data_item::IDS_NOTE_LINE_SPEED : 0);
}

BOOL CViewDataAnalysisViewPageItem::CreateContents()
{
    if (m_pVekfile == nullptr || GetAnalysisView() == nullptr)
        return FALSE;
    // A second call keeps the grid and only sets it up again, so pointers handed out by
    // GetViewDataGrid stay valid.
    if (m_pGrid == nullptr) {
        m_pGrid = new CViewDataGrid(this);
        m_pGrid->setObjectName(QString::number(view_data_item::kViewDataGridId));
    }
    // Taken over before Configure, which passes the mode to the grid and uses it to find the run.
    if (m_pParameters != nullptr)
        m_nOverlaysShown = m_pParameters->GetOverlaysShown();
    Configure();
    FitCursorTime(GetShownRun(), nullptr);
    UpdateNote();
    m_pGrid->show();
    return TRUE;
}

BOOL CViewDataAnalysisViewPageItem::RefreshContents()
{
    Configure();
    return TRUE;
}

void CViewDataAnalysisViewPageItem::OnPageUpdate(int hint)
{
    switch (hint) {
    case kPageUpdateOneRun: {
        // Read before Configure, which attaches the newly chosen run; afterwards the grid would
        // already name the new run and its predecessor's time would be lost.
        const CVekfile* previous = m_pGrid != nullptr ? m_pGrid->GetRun() : nullptr;
        m_nOverlaysShown = 0;
        if (m_pParameters != nullptr)
            m_pParameters->SetOverlaysShown(0);
        Configure();
        FitCursorTime(GetShownRun(), previous);
        UpdateNote();
        return;
    }
    case kPageUpdateAllRuns:
        m_nOverlaysShown = 1;
        if (m_pParameters != nullptr)
            m_pParameters->SetOverlaysShown(1);
        // Brings the probe columns back to the start. With a frozen position column the grid
        // raises the 1 to 2, without one its clamp does, so both ways end at column 2, the first
        // probe column.
        if (m_pGrid != nullptr)
            m_pGrid->SetHorizontalScrollState(1, 0);
        Configure();
        FitCursorTime(GetShownRun(), nullptr);
        UpdateNote();
        return;
    case kPageUpdateViewData:
        // The grid follows the main chart's cursor; nothing is attached again.
        if (m_pGrid != nullptr)
            m_pGrid->SyncToCursor();
        UpdateNote();
        return;
    case kPageUpdateDisabledProbes:
    case kPageUpdateFull:
    case kPageUpdatePeriodic:
    case kPageUpdateResults:
        // These reasons change what the grid shows but not which run, so neither the run's cursor
        // time nor the note is touched.
        Configure();
        return;
    default:
        return;
    }
}

void CViewDataAnalysisViewPageItem::showEvent(QShowEvent* event)
{
    CAnalysisViewPageItem::showEvent(event);
    // Only the tab in front is refreshed while a run is recorded: brought
    // forward, a grid following the newest samples takes those that came.
    if (m_pGrid != nullptr && m_pGrid->IsCompactMode())
        RefreshContents();
}

void CViewDataAnalysisViewPageItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pGrid != nullptr)
        m_pGrid->setGeometry(0, 0, width(), height());
}
