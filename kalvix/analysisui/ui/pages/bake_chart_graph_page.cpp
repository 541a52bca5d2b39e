/*
 * Shows a run's bake chart on a page of its own, with a button and title strip above it. The page
 * makes one item, the item owns the chart, and a right click on the chart opens a menu whose
 * commands edit the chart's analysis parameters and post messages to the analysis view's parent
 * window. Those parameters are reached through the chart, so they are out of reach until
 * CreateContents has made it. Their iso-cure flag is the shared state that decides whether a cure
 * schedule is in use, and the menu, the title and the note follow it. The modeless schedule window
 * points into both chart and parameters and must be gone before the chart is.
 */
#include "kalvix/analysisui/ui/pages/bake_chart_graph_page.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/bakechart/add_bake_chart_memo_dlg.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_memo_management_dlg.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_overlay_dlg.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_overlay_sheet.h"
#include "kalvix/analysisui/ui/bakechart/bake_chart_tolerance_dlg.h"
#include "kalvix/analysisui/ui/bakechart/cure_schedule_modeless_dlg.h"
#include "kalvix/analysisui/ui/bakechart/iso_cure_dlg.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/chart/axis.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/drawing_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/bake_chart_graph.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/graph.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace bake_chart_page_local {

// The header's buttons reach down to y 37, so the item starts just beneath them.
constexpr int kItemTop = 38;
// The string is a template: UpdateBakeChartTitle fills it with nine texts, a time, a temperature
// and a unit for each of three schedule points.
constexpr UINT IDS_BAKE_CHART_SCHEDULE_TITLE = 33990;
// Serves both as a button's width and as the step to the next one, so neighbours touch: the first
// spans x 9 to 44 and the second starts at 44.
constexpr int kButtonSize = 35;

struct SMenuEntry
{
    UINT command;
    const char* text;
};
// The chart's menu, in its order.
constexpr SMenuEntry kMenu[] = {
    {ID_BAKE_CHART_ADD_MEMO, "Add Memo..."},
    {ID_BAKE_CHART_MEMOS, "Manage Memos..."},
    {ID_BAKE_CHART_OVERLAY_SETTINGS, "Overlay and Tolerance Settings..."},
    {ID_BAKE_CHART_COPY, "Copy Chart"},
    {ID_BAKE_CHART_CHOOSE_CURE_SCHEDULE, "Choose Cure Schedule..."},
    {ID_BAKE_CHART_SHOW_CURE_SCHEDULE, "Show Cure Schedule"},
    {ID_BAKE_CHART_ISO_CURE_AT_POINT, "Iso-Cure Line Through This Point"},
    {ID_BAKE_CHART_SCHEDULE_TO_VALUE, "Use Cure Schedule in Value Analysis"},
    {ID_BAKE_CHART_STOP_CURE_SCHEDULE, "Stop Using Cure Schedule"},
    {ID_BAKE_CHART_NEW_CURE_TOLERANCE, "New Cure Tolerance..."},
};

} // namespace bake_chart_page_local

// With a chart the point is in the chart's own coordinates and is mapped to the screen here;
// without one it must already be a screen position.
void RunBakeChartMenu(QMenu& menu, const QWidget* chart, const QPoint& point)
{
    kalvix::ui::TrackPopupMenu(menu, chart != nullptr ? chart->mapToGlobal(point) : point);
}

// Each entry hands its command id to the callback, which is copied into the connection, so the
// caller's function object may go away. The menu is a child of the owner as well as held by the
// returned pointer: let go of the pointer before the owner is destroyed, or the menu is deleted
// twice.
std::unique_ptr<QMenu> BuildCureWindowMemoMenu(QWidget* owner, const std::function<void(UINT)>& command)
{
    auto menu = std::make_unique<QMenu>(owner);
    for (auto [id, text] : {std::pair{ID_BAKE_CHART_ADD_MEMO, "Add Memo..."},
                            std::pair{ID_BAKE_CHART_MEMOS, "Manage Memos..."}}) {
        // Before C++20 a lambda cannot capture a structured binding, so the id is copied to a
        // plain variable first.
        const UINT chosen = id;
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setData(chosen);
        // The owner is the connection's context object, so Qt drops the connection when the owner
        // is destroyed.
        QObject::connect(action, &QAction::triggered, owner, [command, chosen] { command(chosen); });
    }
    return menu;
}

// Strips the chart down to its cure windows and memos for editing. One flag governs both kinds of
// edit here, unlike the page's own chart, where memos may be movable while the cure windows stay
// fixed.
void SetUpCureWindowGraph(CBakeChartGraph& graph, int editable)
{
    graph.TitleVisible = 0;
    graph.LegendVisible = 0;
    graph.ZoomEnabled = 1;
    graph.SetLeftMouseScrolling(0);
    graph.CureWindowsEditable = editable;
    graph.MemosEditable = editable;
    graph.IsoCureLinesVisible = 0;
    graph.ToleranceCurvesVisible = 0;
}

// --- the item ---------------------------------------------------------------------------------

CAnalysisBakeChartGraphPageItem::CAnalysisBakeChartGraphPageItem(CAnalysisViewPage* page)
    : CAnalysisViewPageItem(page, nullptr, nullptr)
{
}

CAnalysisBakeChartGraphPageItem::~CAnalysisBakeChartGraphPageItem()
{
    // The schedule window keeps pointers into the chart: it goes first,
    // without reporting back to an item that is going away.
    if (m_pCureWindow)
        m_pCureWindow->m_onClosed = nullptr;
    // Members are destroyed after this body has run, so the chart still exists while the window is
    // being deleted, in whatever order the two are declared.
    m_pCureWindow.reset();
}

// False without a run or a process file. A password-protected file counts as editable once it is
// unlocked, and an unprotected one does so regardless of its lock state. Live runs are not
// considered here; callers that must exclude them test IsRealTime as well.
bool CAnalysisBakeChartGraphPageItem::IsEditable() const
{
    const CProcessFile* file = m_pVekfile != nullptr ? m_pVekfile->GetProcessFile() : nullptr;
    return file != nullptr && (!file->IsPasswordProtected() || file->IsUnlocked());
}

// Makes the chart once: a later call with the run and view still in place returns TRUE and keeps
// the existing chart. Handlers and display settings are put in place before Create, and the run
// follows after it.
BOOL CAnalysisBakeChartGraphPageItem::CreateContents()
{
    CAnalysisView* view = GetAnalysisView();
    if (m_pVekfile == nullptr || m_page == nullptr || view == nullptr || m_pVekfile->GetProcessFile() == nullptr)
        return FALSE;
    // The run and view are tested before this, so the answer is FALSE when they are missing even
    // if a chart exists.
    if (m_pGraph)
        return TRUE;
    m_pGraph = std::make_unique<CBakeChartGraph>();
    m_pGraph->SetUnitsFormatter(view->GetUnitsFormatter());
    m_pGraph->SetStatusTextHandler([this](int event, const std::string& text) {
        // The mouse read-out goes to the main window's read-out pane.
        IAppServices* app = GetAppServices();
        // The pane belongs to the main window, so the chart of a hidden page must not overwrite
        // what another page shows there.
        if (event == 2 && isVisible() && app != nullptr)
            app->SetStatusPaneText(1, CString(text.c_str()));
        return 1;
    });
    m_pGraph->SetRightClickHandler([this](int event, const QPoint& point) { return OnGraphRightClick(event, point); });
    // The parent is told by a posted message, so its response runs after the chart has finished
    // its own change.
    m_pGraph->SetChangeHandler([this]() {
        PostToViewParent("Analysis View: Edit Graph Plugins", 0, 0);
        return 0;
    });
    // Taken as the state stands when the chart is made, whereas the context menu asks IsEditable
    // afresh each time it opens.
    const int editable = IsEditable() ? 1 : 0;
    m_pGraph->MemosEditable = editable;
    // The tab's chart moves memos; the cure windows are edited in the
    // settings.
    m_pGraph->CureWindowsEditable = 0;
    m_pGraph->LegendVisible = 1;
    // Without view options the chart keeps its own colours and tolerance texts.
    if (const CAnalysisViewOptions* options = view->GetViewOptions()) {
        m_pGraph->WallColour = options->GetGraphBackgroundColour();
        m_pGraph->ToleranceInnerColour = options->GetToleranceInnerColour(0);
        m_pGraph->ToleranceOuterColour = options->GetToleranceOuterColour(0);
        m_pGraph->SetToleranceText1(options->GetToleranceText(0, 0).GetString());
        m_pGraph->SetToleranceText2(options->GetToleranceText(0, 1).GetString());
        m_pGraph->SetToleranceText3(options->GetToleranceText(0, 2).GetString());
    }
    m_pGraph->ProbeColours = view->GetProbeColours();
    m_pGraph->LoggerColours = view->GetLoggerColours();
    // One pixel is left free at the top and the chart is one pixel wider than the item: an item of
    // 400 by 300 gives a chart at (0, 1) of 401 by 299. The floor of 0 keeps the height from going
    // negative in an item with no height yet. resizeEvent repeats these figures, so change both
    // together.
    m_pGraph->Create(this, QRect(0, 1, width() + 1, std::max(height() - 1, 0)), kBakeChartGraphId);
    m_pGraph->GetChart()->raise();
    m_pGraph->SetRun(m_pVekfile);
    m_pGraph->Refresh();
    m_pGraph->UpdateLines(0);
    return TRUE;
}

// Returns TRUE whenever there is a run, even if nothing was redrawn because the chart is not made
// yet or the item is too low.
BOOL CAnalysisBakeChartGraphPageItem::RefreshContents()
{
    if (m_pVekfile == nullptr)
        return FALSE;
    // At a height of 19 the chart is left alone; from 20 on it is redrawn.
    if (m_pGraph && height() > 19) {
        m_pGraph->Refresh();
        m_pGraph->UpdateLines(1);
    }
    return TRUE;
}

void CAnalysisBakeChartGraphPageItem::resizeEvent(QResizeEvent* event)
{
    CAnalysisViewPageItem::resizeEvent(event);
    // A resize can arrive before CreateContents has made the chart, hence both tests.
    if (m_pGraph && m_pGraph->GetChart() != nullptr) {
        m_pGraph->GetChart()->setGeometry(0, 1, width() + 1, std::max(height() - 1, 0));
        m_pGraph->GetChart()->raise();
    }
}

// A run that follows live data may have grown while the page was hidden, so its chart is redrawn
// on showing. Other runs are left as they are.
void CAnalysisBakeChartGraphPageItem::showEvent(QShowEvent* event)
{
    CAnalysisViewPageItem::showEvent(event);
    if (m_pVekfile != nullptr && m_pVekfile->IsFollowingLiveData())
        RefreshContents();
}

// The menu is built anew for each right click, so its greyed entries reflect the state at that
// moment. Each action also carries its command id as data. The caller owns the menu.
std::unique_ptr<QMenu> CAnalysisBakeChartGraphPageItem::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const bool live = m_pVekfile != nullptr && m_pVekfile->IsRealTime();
    const bool editable = IsEditable();
    const CBakeChartAnalysisParameters* parameters = BakeChartParameters();
    const bool scheduleInUse = parameters != nullptr && parameters->GetShowIsoCureLines() != 0;
    const bool scheduleWindowOpen = m_pCureWindow != nullptr;
    // True for a command that cannot be used now. For a stored, editable run with no schedule in
    // use and no schedule window open, choosing a schedule is enabled while showing, stopping and
    // transferring one are greyed. An open schedule window greys all of these, since it is working
    // on the same schedule.
    auto greyed = [&](UINT command) {
        switch (command) {
        case ID_BAKE_CHART_SCHEDULE_TO_VALUE:
            // Only a recipe with a value analysis has somewhere to take it.
            return !scheduleInUse || live || !editable || scheduleWindowOpen || VantrelValueParameters() == nullptr;
        case ID_BAKE_CHART_SHOW_CURE_SCHEDULE:
        case ID_BAKE_CHART_ISO_CURE_AT_POINT:
        case ID_BAKE_CHART_STOP_CURE_SCHEDULE:
            return !scheduleInUse || live || !editable || scheduleWindowOpen;
        // No schedule needs to be in use for this one, because it is the command that starts one.
        case ID_BAKE_CHART_CHOOSE_CURE_SCHEDULE:
            return live || !editable || scheduleWindowOpen;
        // Neither command is held back by a locked file; a live run alone greys them.
        case ID_BAKE_CHART_COPY:
        case ID_BAKE_CHART_NEW_CURE_TOLERANCE:
            return live;
        case ID_BAKE_CHART_ADD_MEMO:
            return !editable;
        // Managing memos and the overlay settings stay available in a locked file, where their
        // dialogs are told that they are not editable.
        default:
            return false;
        }
    };
    for (const auto& entry : bake_chart_page_local::kMenu) {
        QAction* action = menu->addAction(QString::fromLatin1(entry.text));
        action->setData(entry.command);
        action->setEnabled(!greyed(entry.command));
        const UINT command = entry.command;
        connect(action, &QAction::triggered, this, [this, command]() { OnCommand(command); });
    }
    return menu;
}

// The clicked point is stored before the menu opens, because commands such as adding a memo read
// it back while the menu is being handled. The menu is destroyed when this method returns, so the
// choice has to be made while RunBakeChartMenu is still running.
int CAnalysisBakeChartGraphPageItem::OnGraphRightClick(int event, const QPoint& point)
{
    if (event != 2 || m_pVekfile == nullptr || !m_pGraph)
        return 0;
    m_nClickX = point.x();
    m_nClickY = point.y();
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    RunBakeChartMenu(*menu, m_pGraph->GetChart(), point);
    return 0;
}

// The message is identified by its text, so the receiver must register exactly the same string.
// Being posted, it is handled after the current command has gone on, and nothing is sent when the
// view or its parent is absent.
void CAnalysisBakeChartGraphPageItem::PostToViewParent(const char* message, WPARAM wParam, LPARAM lParam) const
{
    CAnalysisView* view = GetAnalysisView();
    if (view != nullptr && view->parentWidget() != nullptr)
        PostMessage(view->parentWidget(), RegisterWindowMessage(message), wParam, lParam);
}

// Carries out a menu command; unknown ids are ignored. A caller other than the menu must apply
// BuildContextMenu's conditions itself, since ShowCureSchedule and StopCureSchedule, for instance,
// test only that the parameters exist.
void CAnalysisBakeChartGraphPageItem::OnCommand(UINT command)
{
    CAnalysisView* view = GetAnalysisView();
    switch (command) {
    case ID_BAKE_CHART_ADD_MEMO:
        AddMemo();
        break;
    case ID_BAKE_CHART_MEMOS:
        ManageMemos();
        break;
    case ID_BAKE_CHART_OVERLAY_SETTINGS:
        EditOverlays();
        break;
    case ID_BAKE_CHART_COPY:
        if (view != nullptr && view->parentWidget() != nullptr && m_pGraph && m_pGraph->GetChart() != nullptr)
            PostBakeChartCopy(view->parentWidget(), m_pGraph->GetChart());
        break;
    case ID_BAKE_CHART_CHOOSE_CURE_SCHEDULE:
        ChooseCureSchedule();
        break;
    case ID_BAKE_CHART_SHOW_CURE_SCHEDULE:
        ShowCureSchedule();
        break;
    // Uses the point of the right click, not the present mouse position, which has moved to the
    // menu entry by now.
    case ID_BAKE_CHART_ISO_CURE_AT_POINT:
        if (m_pVekfile != nullptr && m_pGraph)
            m_pGraph->AddIsoCureLineAtPoint(m_nClickX, m_nClickY);
        break;
    case ID_BAKE_CHART_SCHEDULE_TO_VALUE:
        CureScheduleToValueAnalysis();
        break;
    case ID_BAKE_CHART_STOP_CURE_SCHEDULE:
        StopCureSchedule();
        break;
    case ID_BAKE_CHART_NEW_CURE_TOLERANCE:
        if (m_pVekfile != nullptr)
            PostToViewParent("Analysis View: New Cure Tolerance", 0, 0);
        break;
    default:
        break;
    }
}

// Null until the chart exists. A non-null result therefore also proves that m_pGraph is set, which
// the commands below rely on when they use the chart without testing it.
CBakeChartAnalysisParameters* CAnalysisBakeChartGraphPageItem::BakeChartParameters() const
{
    return m_pGraph ? m_pGraph->Parameters : nullptr;
}

// Null when there is no run or recipe, when the recipe has no such parameters, and when those
// found are of another class.
CVantrelValueAnalysisParameters* CAnalysisBakeChartGraphPageItem::VantrelValueParameters() const
{
    CRecipe* recipe = m_pVekfile != nullptr ? m_pVekfile->GetRecipe() : nullptr;
    return recipe != nullptr ? dynamic_cast<CVantrelValueAnalysisParameters*>(recipe->FindAnalysisParameters(7, 0))
                             : nullptr;
}

// The cast gives null for a missing page or one of another class, and then nothing happens.
void CAnalysisBakeChartGraphPageItem::UpdatePageTitle() const
{
    if (auto* page = dynamic_cast<CAnalysisBakeChartGraphPage*>(m_page))
        page->UpdateBakeChartTitle();
}

// Nothing is changed until the dialog is confirmed and the memo has found its place; cancelling or
// a failed placement leaves the parameters untouched.
void CAnalysisBakeChartGraphPageItem::AddMemo()
{
    CAnalysisView* view = GetAnalysisView();
    CBakeChartAnalysisParameters* parameters = BakeChartParameters();
    if (parameters == nullptr || view == nullptr || m_pVekfile == nullptr || !IsEditable())
        return;
    CAddBakeChartMemoDlg dialog(this, nullptr, m_pVekfile->IsRealTime(), view->GetProbeColours());
    if (dialog.DoModal() != IDOK)
        return;
    CMemo memo(dialog.GetMemo());
    if (!PlaceBakeChartMemoAtClick(memo, *m_pGraph, GetClickPoint()))
        return;
    parameters->AddTargetNoteMemo(memo);
    PostToViewParent("Analysis View: Options Changed", 0, 1);
}

// Opens for a locked file too, but then confirming the dialog reports no change to the parent.
void CAnalysisBakeChartGraphPageItem::ManageMemos()
{
    CAnalysisView* view = GetAnalysisView();
    CBakeChartAnalysisParameters* parameters = BakeChartParameters();
    if (parameters == nullptr || view == nullptr || m_pVekfile == nullptr || m_pGraph->GetChart() == nullptr)
        return;
    CBakeChartMemoManagementDlg dialog(this, parameters, m_pVekfile->IsRealTime());
    const bool editable = IsEditable();
    dialog.m_bEditable = editable ? TRUE : FALSE;
    SetUpBakeChartMemoList(dialog, *m_pGraph, GetClickPoint(), view);
    if (dialog.DoModal() == IDOK && editable)
        PostToViewParent("Analysis View: Options Changed", 0, 1);
}

// Both pages of the sheet work on the same parameters. The pages are local objects the sheet
// refers to, so they must stay alive until DoModal has returned. For a live run the sheet and both
// pages are told so.
void CAnalysisBakeChartGraphPageItem::EditOverlays()
{
    CAnalysisView* view = GetAnalysisView();
    CBakeChartAnalysisParameters* parameters = BakeChartParameters();
    if (parameters == nullptr || view == nullptr || m_pVekfile == nullptr || view->GetViewOptions() == nullptr)
        return;
    // Asked once, so the state when the sheet opened also decides whether confirming it is
    // reported.
    const bool editable = IsEditable();
    CBakeChartOverlayPropertySheet sheet(CBakeChartOverlayPropertySheet::kCaptionId, this, 0,
                                         m_pVekfile->IsRealTime() ? TRUE : FALSE);
    sheet.m_bUseDialogFont = view->GetViewOptions()->m_bForceDialogFont;
    sheet.m_nFontHeight = view->GetViewOptions()->m_nDialogFontHeight;
    CBakeChartOverlayDlg overlays(&sheet, view->GetHelp());
    overlays.m_pTarget = parameters;
    overlays.m_bEditable = editable ? 1 : 0;
    overlays.m_pView = view;
    overlays.m_bAutoClose = m_pVekfile->IsRealTime() ? 1 : 0;
    CBakeChartToleranceDlg tolerances;
    tolerances.m_pSource = parameters;
    tolerances.m_bEditable = editable ? 1 : 0;
    tolerances.m_pAnalysisView = view;
    tolerances.m_bAutoClose = m_pVekfile->IsRealTime() ? 1 : 0;
    sheet.AddPage(&overlays);
    sheet.AddPage(&tolerances);
    if (sheet.DoModal() == IDOK && editable)
        PostToViewParent("Analysis View: Options Changed", 0, 1);
}

// Lets the user define the schedule in a scratch copy of the value analysis parameters, whose
// schedule 0 is the one exchanged with the chart. Confirming stores it in the chart's parameters,
// marks it as in use and opens the schedule window; cancelling discards the copy.
void CAnalysisBakeChartGraphPageItem::ChooseCureSchedule()
{
    CAnalysisView* view = GetAnalysisView();
    CBakeChartAnalysisParameters* parameters = BakeChartParameters();
    if (parameters == nullptr || view == nullptr || m_pVekfile == nullptr)
        return;
    // The dialog edits a copy; the value analysis itself stays as it is. A
    // recipe without a value analysis starts from a default schedule.
    const CVantrelValueAnalysisParameters* vantrel = VantrelValueParameters();
    CVantrelValueAnalysisParameters copy = vantrel != nullptr ? *vantrel : CVantrelValueAnalysisParameters();
    // Schedule 0 is dereferenced below, so an empty list gets one first: a recipe without a value
    // analysis may arrive here with a count of 0 and goes on with 1.
    if (copy.GetCureScheduleCount() == 0)
        copy.AddCureSchedule(CCureSchedule(1));
    // A schedule already in use is offered again as it stands; otherwise the copy's first schedule
    // is fitted to the chart's cure window as a starting point.
    if (parameters->GetShowIsoCureLines() != 0) {
        copy.SetCureSchedule(0, parameters->GetCureSchedule());
    } else {
        CCureSchedule fitted(*copy.GetCureSchedule(0));
        m_pGraph->FitCureScheduleToCureWindow(fitted);
        copy.SetCureSchedule(0, fitted);
    }
    const bool live = m_pVekfile->IsRealTime();
    CIsoCureDlg dialog(this, live ? TRUE : FALSE);
    dialog.m_pUnitsFormatter = const_cast<CUnitsFormatter*>(view->GetUnitsFormatter());
    // The dialog works directly on the local copy, which is declared before the dialog and so
    // outlives it.
    dialog.m_pSource = &copy;
    // A live run could open the dialog only for viewing, even when its file is editable.
    dialog.m_bEditable = IsEditable() && !live ? TRUE : FALSE;
    if (const CAnalysisViewOptions* options = view->GetViewOptions()) {
        dialog.m_clrGrid = options->GetGraphBackgroundColour();
        dialog.m_nGridFontHeight = options->m_bGridFont ? options->m_nGridFontHeight : -1;
    }
    if (dialog.DoModal() != IDOK || copy.GetCureSchedule(0) == nullptr)
        return;
    // Flag and schedule both have to be stored before the title is updated, since the title reads
    // them from the parameters.
    parameters->SetShowIsoCureLines(1);
    parameters->SetCureSchedule(*copy.GetCureSchedule(0));
    UpdatePageTitle();
    OpenCureScheduleWindow();
    PostToViewParent("Analysis View: Edit Graph Plugins", 0, 0);
}

// Reopens the window on the schedule already stored, without fitting or replacing it. The title is
// brought up to date when the window closes.
void CAnalysisBakeChartGraphPageItem::ShowCureSchedule()
{
    CBakeChartAnalysisParameters* parameters = BakeChartParameters();
    if (parameters == nullptr)
        return;
    parameters->SetShowIsoCureLines(1);
    OpenCureScheduleWindow();
}

void CAnalysisBakeChartGraphPageItem::OpenCureScheduleWindow()
{
    CBakeChartAnalysisParameters* parameters = BakeChartParameters();
    if (parameters == nullptr)
        return;
    // An earlier window is removed first, so there is at most one, and its pointers into the chart
    // are gone before a new definition begins.
    CloseCureScheduleWindow();
    // The chart shows the schedule and lets it be reshaped while the window
    // is open.
    m_pGraph->BeginIsoCureDefinition(parameters->GetCureSchedule());
    QWidget* mainWindow = window();
    m_pCureWindow = std::make_unique<CCureScheduleModelessDlg>(mainWindow);
    m_pCureWindow->m_pGraph = m_pGraph.get();
    // Points at the schedule inside the parameters, not at a copy, so the parameters must outlive
    // the window.
    m_pCureWindow->m_pTarget = &parameters->GetCureSchedule();
    m_pCureWindow->m_onClosed = [this](int result) { OnCureScheduleWindowClosed(result); };
    m_pCureWindow->ShowBeside(mainWindow);
}

// Closes the window without a report: the callback is cleared first, so hiding it cannot lead back
// into OnCureScheduleWindowClosed. The window is deleted at once, so this must not be called from
// within the window's own code.
void CAnalysisBakeChartGraphPageItem::CloseCureScheduleWindow()
{
    if (!m_pCureWindow)
        return;
    m_pCureWindow->m_onClosed = nullptr;
    m_pCureWindow->hide();
    m_pCureWindow.reset();
}

// Handles OK and Cancel alike, as the result is not used. Releasing the pointer makes the item
// regard the window as closed straight away, which enables the schedule commands in the next menu.
void CAnalysisBakeChartGraphPageItem::OnCureScheduleWindowClosed(int)
{
    // The window is inside its own OK or Cancel: it is deleted once that
    // has returned.
    if (CCureScheduleModelessDlg* window = m_pCureWindow.release()) {
        window->m_onClosed = nullptr;
        window->hide();
        window->deleteLater();
    }
    UpdatePageTitle();
}

// Copies the chart's schedule to the recipe's value analysis; the chart keeps its own. With three
// schedules there, the first is replaced and the other two stay; with none, it is added as the
// first.
void CAnalysisBakeChartGraphPageItem::CureScheduleToValueAnalysis()
{
    CBakeChartAnalysisParameters* parameters = BakeChartParameters();
    CVantrelValueAnalysisParameters* vantrel = VantrelValueParameters();
    if (parameters == nullptr || vantrel == nullptr || parameters->GetShowIsoCureLines() == 0)
        return;
    if (vantrel->GetCureScheduleCount() > 0) {
        vantrel->SetCureSchedule(0, parameters->GetCureSchedule());
        PostToViewParent("Analysis View: Options Changed", 0, 1);
    } else {
        vantrel->AddCureSchedule(parameters->GetCureSchedule());
    }
}

// Clears the flag before updating the title, which then returns to the page's own text. With the
// flag off, ChooseCureSchedule next starts from the value analysis's first schedule, fitted to the
// cure window, and not from the one stopped here.
void CAnalysisBakeChartGraphPageItem::StopCureSchedule()
{
    CBakeChartAnalysisParameters* parameters = BakeChartParameters();
    if (parameters == nullptr)
        return;
    parameters->SetShowIsoCureLines(0);
    m_pGraph->RemoveIsoCureLines();
    UpdatePageTitle();
}

// --- the page ---------------------------------------------------------------------------------

CAnalysisBakeChartGraphPage::CAnalysisBakeChartGraphPage(CAnalysisView* view, int) : CAnalysisViewPage(view, nullptr) {}

// Null when item 0 is missing or of another class, so callers must test the result.
CAnalysisBakeChartGraphPageItem* CAnalysisBakeChartGraphPage::GetBakeChartItem() const
{
    return dynamic_cast<CAnalysisBakeChartGraphPageItem*>(GetItem(0));
}

// Returns the number of items made: 0 without a run or results set, otherwise 1. The item's
// constructor passes no results set, so it is supplied here.
int CAnalysisBakeChartGraphPage::CreateItems()
{
    if (m_pVekfile == nullptr || m_pResultsSet == nullptr)
        return 0;
    // The run's set at the page's index is preferred, with the page's own set as the fallback.
    const CResultsSet* set = m_pVekfile->GetResultsSet(m_nResultsSetIndex);
    AddBandItem(new CAnalysisBakeChartGraphPageItem(this), set != nullptr ? set : m_pResultsSet,
                bake_chart_page_local::kItemTop, 36);
    return 1;
}

// Lays out the strip above the chart from left to right: buttons, title, then the note with its
// icon. The title and note labels are made on the first call and kept by later ones, which then
// just update them.
int CAnalysisBakeChartGraphPage::CreateButtons(int flags)
{
    if (m_pView == nullptr || m_pOptions == nullptr)
        return 0;
    int x = 9;
    if (flags & kPageButtonSettings) {
        m_pSettingsButton = CreateAnalysisButton(CRect(x, 2, x + bake_chart_page_local::kButtonSize, 37), 33764, 24070,
                                                 24068, kSettingsButtonPair, this, false);
        x += bake_chart_page_local::kButtonSize;
    }
    if ((flags & kPageButtonProbeLabels) && m_pOptions->m_bProbeLabelEditing)
        m_pProbeLabelsButton = CreateAnalysisButton(CRect(x, 2, x + bake_chart_page_local::kButtonSize, 37), 33813,
                                                    24075, 24076, kProbeLabelsButtonPair, this, false);
    // Leaves 10 pixels after room for the probe label button, whether or not that is made: with
    // the settings button the two end at 9 + 35 + 35 = 79 and the title starts at 89; without it,
    // one ends at 44 and the title starts at 54.
    const int titleX = m_pSettingsButton != nullptr ? 89 : 54;
    if (m_pTitleStatic == nullptr) {
        m_pTitleStatic = new QLabel(this);
        m_pTitleStatic->setFont(m_pView->CreateItemFont(kItemFontFace, 700));
        m_pTitleStatic->setText(kalvix::ui::ToQString(m_strTitle));
        const QFontMetrics metrics(m_pTitleStatic->font());
        m_pTitleStatic->setGeometry(titleX, 13, metrics.horizontalAdvance(m_pTitleStatic->text()) + 4, metrics.height() + 2);
        m_pTitleStatic->show();
    }
    if (m_pNote == nullptr) {
        // Measured from the page's own title: starting at 89 and 120 wide, it puts the icon at 229
        // and the text at 249. A longer title with a schedule does not run into the note, because
        // the note is hidden then.
        const int noteX = titleX + m_pTitleStatic->width() + 20;
        m_pNote = new QLabel(this);
        m_pNote->setFont(m_pView->CreateItemFont(kItemFontFace, 400));
        m_pNote->setText(QStringLiteral(" ") + kalvix::ui::ToQString(kalvix::ui::LoadKitString(IDS_ITEM_NOTE_LINE_SPEED)));
        m_pNote->setGeometry(noteX + 20, 13, 530, 15);
        // Made together with the note, so UpdateBakeChartTitle tests the note alone before using
        // both. If the bitmap cannot be loaded the label stays without a picture.
        m_pNoteIcon = new QLabel(this);
        CBitmap icon;
        if (LoadMappedBitmap(&icon, IDB_ITEM_NOTE_ICON))
            m_pNoteIcon->setPixmap(QPixmap::fromImage(icon.Image()));
        m_pNoteIcon->setGeometry(noteX, 13, 18, 16);
    }
    // Sets the first visibility of the note and icon, which are not shown explicitly above.
    UpdateBakeChartTitle();
    return 1;
}

// Starts from the page's own title on each call, so repeated calls do not pile up schedule texts.
// Call it after the schedule or its flag has changed; before the labels exist it does no harm.
void CAnalysisBakeChartGraphPage::UpdateBakeChartTitle()
{
    if (m_pView == nullptr || m_pVekfile == nullptr)
        return;
    const CAnalysisBakeChartGraphPageItem* item = GetBakeChartItem();
    const CBakeChartGraph* graph = item != nullptr ? item->GetBakeChart() : nullptr;
    const CBakeChartAnalysisParameters* parameters = graph != nullptr ? graph->Parameters : nullptr;
    const bool scheduleInUse = parameters != nullptr && parameters->GetShowIsoCureLines() != 0;
    // Without a cure schedule in use the title is the page's own and the
    // note tells of overlays at another line speed.
    const bool note = !scheduleInUse && m_pView->HasLineSpeedMismatch() != 0;
    if (m_pNote != nullptr) {
        m_pNote->setVisible(note);
        m_pNoteIcon->setVisible(note);
    }
    if (m_pTitleStatic == nullptr)
        return;
    std::string title = m_strTitle.GetString();
    const CUnitsFormatter* units = m_pView->GetUnitsFormatter();
    // Without a units formatter the times and temperatures cannot be written, so the plain title
    // stays.
    if (scheduleInUse && units != nullptr) {
        // The schedule's points from the hottest to the coolest.
        const CCureSchedule& schedule = parameters->GetCureSchedule();
        const std::string unit = units->GetTemperatureUnitText();
        // Gives three texts for a point, in the order time, temperature, unit. The template's
        // placeholders rely on that order and on the order of the points below.
        const auto point = [&](CMilliseconds time, const CDegreesC& temperature) {
            return std::vector<std::string>{units->FormatTime(time.GetMilliseconds()),
                                            units->FormatTemperature(temperature.GetCelsius()), unit};
        };
        std::vector<std::string> texts;
        for (const auto& part : {point(schedule.GetTime3(), schedule.GetTemperature3()),
                                 point(schedule.GetTime2(), schedule.GetTemperature2()),
                                 point(schedule.GetTime1(), schedule.GetTemperature1())})
            texts.insert(texts.end(), part.begin(), part.end());
        title += ExpandAuditTrailText(kalvix::ui::LoadKitString(bake_chart_page_local::IDS_BAKE_CHART_SCHEDULE_TITLE).GetString(), texts);
    }
    m_pTitleStatic->setText(kalvix::ui::ToQString(std::string_view(title)));
    // The label was sized for the page's own title, so a longer one would be cut off without this.
    m_pTitleStatic->adjustSize();
}

// Goes to QWidget directly, so the item's size is set here alone: full width and the height less
// 36 for the strip. A page 300 high gives an item of 264, and one lower than 36 gives 0.
void CAnalysisBakeChartGraphPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (CAnalysisViewPageItem* item = GetItem(0))
        item->resize(width(), std::max(height() - 36, 0));
}
