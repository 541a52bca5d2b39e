/*
 * Builds and runs the main window of the program: its views, run tabs, menus, toolbars and status
 * bar, and its answers to window messages. OnCreate makes the views first, then the bars, and last
 * hooks the window into the shared command router and the message table. User commands travel
 * through the router, while a left click on a run tab comes back as a registered message and ends
 * in the document's SetCurrentEntry. The menu bar is drawn from one description, m_menu, which
 * live mode and the developer menu edit before the bar is rebuilt. The splitter share and toolbar
 * state written on closing are read back by OnCreateClient and RestoreBarsAndMenus. While a
 * prediction runs the frame is disabled, and its end messages enable it again.
 */
#include "kalvix/app/ui/main_frame.h"

#include "kalvix/app/command_rules.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/sdi_doc_template.h"
#include "kalvix/app/ui/toolbar_pictures.h"
#include "kalvix/app/window_message_names.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/controls/ui/system_tray.h"
#include "kalvix/controls/ui/tool_bar_info.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ini_file.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/logger/ui/logger_tool_bar.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/ui/cancel_prediction_dlg.h"
#include "kalvix/setup/ui/probe_tool_bar.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/collections.h"
#include "platform/ui/command.h"
#include "platform/ui/device_monitor.h"
#include "platform/ui/kalvix_interface.h"
#include "platform/ui/keyboard_locks.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QLabel>
#include <QProgressBar>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSessionManager>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

// The recent files' names are shortened to this many characters in the menu.
constexpr int kRecentFileDisplayLength = 30;
// The notification-area icon of a running prediction: its clicks come back
// as this message, and its id is also the id of its menu.
constexpr UINT kTrayCallbackMessage = WM_USER + 10;
constexpr UINT kTrayIconId = 132;

}  // namespace

namespace {

// Marks a WM_COPYDATA text as a file to open. What follows these seven characters is the path, so
// "KALVIX-run.x" asks for "run.x"; a text without the prefix is answered FALSE.
constexpr const char* kCopyDataPrefix = "KALVIX-";
// The ini section holding the list of saved bars and the saved state of the whole window, written
// by SaveFrameState and read by RestoreBarsAndMenus.
constexpr const char* kToolbarStateSummary = "Toolbar State-Summary";
// The main toolbar's own entry of the saved bar state.
constexpr const char* kMainToolbarBarState = "Toolbar State-Bar0";
// Used both as the toolbar's object name and in the saved "Bars" list. Qt matches saved bars by
// object name, and RestoreBarsAndMenus looks the bar up by it, so changing this text makes states
// saved earlier count as foreign and be cleared.
constexpr const char* kMainToolbarName = "MainToolbar";
// Button states and lock indicators are polled at this interval, four times a second.
constexpr int kToolbarButtonStateMs = 250;
// The lock indicators' pane ids and their texts.
constexpr int kLockIndicatorIds[3] = {0xE701, 0xE702, 0xE703};
// Runs parallel to kLockIndicatorIds and to the lock array in UpdateLockIndicators: Caps, Num,
// Scroll. The three must keep the same order.
constexpr UINT kLockIndicatorTexts[3] = {41000, 41001, 41002};

// The keys of the usual File and Edit commands, as every desktop program
// has them; none for the commands without one.
QList<QKeySequence> MainMenuCommandShortcuts(UINT command)
{
    // The standard keys take the platform's own primary binding, so they need not be Ctrl
    // combinations everywhere.
    switch (command) {
    case ID_OPEN_RUN_FILES: return {QKeySequence(QKeySequence::Open)};
    case ID_FILE_SAVE: return {QKeySequence(QKeySequence::Save)};
    case ID_FILE_PRINT_DIRECT: return {QKeySequence(QKeySequence::Print)};
    case ID_EDIT_COPY: return {QKeySequence(QKeySequence::Copy)};
    case ID_EDIT_UNDO: return {QKeySequence(QKeySequence::Undo)};
    case ID_EDIT_REDO: return {QKeySequence(QKeySequence::Redo)};
    // Close closes the current run, as a document tab closes elsewhere.
    case ID_CLOSE_RUN:
        return {QKeySequence(Qt::ControlModifier | Qt::Key_W), QKeySequence(Qt::ControlModifier | Qt::Key_F4)};
    case ID_HELP_FINDER: return {QKeySequence(Qt::Key_F1)};
    // An empty list is meaningful: RebuildMenuBar passes it to setShortcuts, which then clears the
    // action's keys.
    default: return {};
    }
}

// The graph view follows the document through this adapter.
class CGraphViewAdapter : public IDocumentView
{
public:
    // The view is borrowed, not owned. The frame holds the adapter and takes it off the document
    // in its destructor, so the document is not left with a pointer to a deleted adapter.
    explicit CGraphViewAdapter(CGraphView* view) : m_view(view) {}
    void OnUpdate(int hint, const CHintFlag* flag) override { m_view->OnUpdate(hint, flag); }

private:
    CGraphView* m_view;
};

// The graph pane over the analysis view is never squashed below this.
constexpr int kSmallestGraphPaneHeight = 120;

// Height of the primary screen without the space taken by task bars and the like. Without a screen
// the result is 0, which OnCreateClient raises to 600.
int ScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() : 0;
}

// The message number is looked up once and kept. The sender, OnRunTabClicked, and the registration
// in RegisterMessages both take it from here, so they cannot disagree.
UINT TabClickedMessage()
{
    static const UINT message = RegisterWindowMessage(std::string(kMsgTabClicked).c_str());
    return message;
}

} // namespace

// Only stores what it is given; the window's contents are made by OnCreate, which can report
// failure. When the context brings no template list, the frame makes and owns one, and m_templates
// points at whichever list is in use.
CMainFrame::CMainFrame(CKalvixDoc* document, const SFrameContext& context, QWidget* parent)
    : CSDIFrameWnd(parent), m_document(document), m_context(context), m_templates(context.templates),
      m_toolbarInfo(std::make_unique<CToolBarInfo>(20))
{
    setObjectName(QStringLiteral("KalvixMainFrame"));
    // The description starts without buttons. OnReadCanActivate relies on this count and answers 0
    // until BuildMainToolbar has filled it.
    m_toolbarInfo->SetButtonCount(0);
    if (m_templates == nullptr) {
        m_ownTemplates = std::make_unique<CDocTemplateList>();
        RegisterMainViewTemplates(*m_ownTemplates);
        m_templates = m_ownTemplates.get();
    }
}

// Takes back each pointer that outside objects were given: the adapter and frame held by the
// document, the router's Frame target and the shared menu sources. Members such as m_commands and
// m_graphAdapter are destroyed only after this body, so the unhooking happens while they still
// exist.
CMainFrame::~CMainFrame()
{
    m_tray.reset();
    // The cancel window is made without a parent, so Qt does not delete it along with the frame.
    delete m_cancelPrediction;
    m_cancelPrediction = nullptr;
    if (m_document != nullptr) {
        if (m_graphAdapter)
            m_document->RemoveView(m_graphAdapter.get());
        // The document may have been given another frame since; that one must stay set.
        if (m_document->GetFrame() == this)
            m_document->SetFrame(nullptr);
    }
    CCommandRouter::Instance().SetTarget(CCommandRouter::Frame, nullptr);
    // These are settings shared by the whole program. They are reset only if this frame got far
    // enough in OnCreate to set them, so a frame that failed earlier does not wipe those of
    // another.
    if (m_menuSourcesSet) {
        CEnhancedButton::SetMenuSource(nullptr);
        CEnhancedButton::SetMainWindow(nullptr);
        CSystemTray::SetMenuSource(nullptr);
    }
}

// A text function in the context takes precedence over the kit's own strings, and the frame's
// captions follow that choice.
CString CMainFrame::Text(UINT id) const
{
    return m_context.textOf ? m_context.textOf(id) : kalvix::ui::LoadKitString(id);
}

// Returns 0 when the window is complete and -1 when the options, features or document are missing
// or the views could not be made. Both failures come before the frame registers itself with the
// document or the router.
int CMainFrame::OnCreate()
{
    if (m_context.options == nullptr || m_context.features == nullptr || m_document == nullptr)
        return -1;
    if (!OnCreateClient())
        return -1;
    m_document->SetFrame(this);
    // The Cancel command and the aborted message run the same handler, so a prediction ends the
    // same way whichever arrives.
    m_commands = std::make_unique<CCmdTarget>();
    m_commands->OnCommand(ID_CANCEL_PREDICTION, [this] { OnPredictionAborted(); });
    CCommandRouter::Instance().SetTarget(CCommandRouter::Frame, m_commands.get());
    // A command's key (Ctrl+S, Ctrl+W, ...) follows the state of the run
    // open now, whatever its menu showed when it was last opened.
    CCommandRouter::Instance().UpdateBeforeShortcuts(this);
    // Ctrl+Tab and Ctrl+Shift+Tab step through the open runs' tabs.
    auto stepTab = [this](int step) {
        const int count = m_document->GetEntryCount();
        if (count < 2 || !isEnabled())
            return;
        // With no current run the index may be -1; it is taken as the first tab, so the step stays
        // in range.
        const int current = std::max(0, m_document->GetCurrentIndex());
        // The count is added before the remainder because C++ gives a negative remainder for a
        // negative number. Stepping back from tab 0 of 3 computes (0 - 1 + 3) % 3 = 2, the last
        // tab; without it the result would be -1.
        m_document->SetCurrentEntry((current + step + count) % count);
    };
    auto* nextTab = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Tab), this);
    connect(nextTab, &QShortcut::activated, this, [stepTab] { stepTab(1); });
    // Qt usually reports Shift+Tab as Backtab, but not on each platform and keyboard, so both
    // spellings are registered for the backward step.
    auto* previousTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(previousTab, &QShortcut::activated, this, [stepTab] { stepTab(-1); });
    auto* previousTabToo = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    connect(previousTabToo, &QShortcut::activated, this, [stepTab] { stepTab(-1); });
#ifndef QT_NO_SESSIONMANAGER
    // When the user logs off, the document may refuse as it may on a normal close; cancelling asks
    // the session manager to stop the log-off.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!OnQueryEndSession())
            manager.cancel();
    });
#endif
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { OnActivateApp(state == Qt::ApplicationActive ? TRUE : FALSE); });

    // The bar is made empty here and gets its buttons from BuildMainToolbar. Its object name must
    // be set before any state is saved or restored, since Qt identifies bars by that name.
    m_toolbar = addToolBar(QStringLiteral("Main"));
    m_toolbar->setObjectName(QString::fromLatin1(kMainToolbarName));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The timer belongs to the frame and is destroyed with it, so its handler cannot run on a
    // deleted window.
    auto* buttonStates = new QTimer(this);
    buttonStates->setInterval(kToolbarButtonStateMs);
    connect(buttonStates, &QTimer::timeout, this, [this] {
        UpdateToolbarButtons();
        UpdateLockIndicators();
    });
    buttonStates->start();

    // The probe toolbar stands in a row of its own under the main toolbar,
    // hidden until asked for: a bar floating over the window covers the
    // graph wherever no window manager lets the user move it.
    if (m_context.productFamily != kProductAmbrel) {
        // For kProductAmbrel this pointer stays null, as m_loggerToolbar does when the options do
        // not support that bar. Methods that use either bar therefore test it first.
        m_probeToolbar = new QToolBar(MenuCommandCaption(ID_VIEW_PROBE_TOOLBAR), this);
        m_probeToolbar->setObjectName(QStringLiteral("ProbeToolbar1586"));
        m_probeToolbar->setAllowedAreas(Qt::TopToolBarArea);
        addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, m_probeToolbar);
        m_probeToolbar->hide();
    }
    // The logger bar stands at the window's left edge, beside the views: a
    // bar floating over the window covers the graph of the live session it
    // serves wherever no window manager lets the user move it.
    if (m_context.options->GetLoggerToolBarSupported()) {
        m_loggerToolbar = new QToolBar(MenuCommandCaption(ID_VIEW_LOGGER_TOOLBAR), this);
        m_loggerToolbar->setObjectName(QStringLiteral("LoggerToolbar3187"));
        m_loggerToolbar->setAllowedAreas(Qt::LeftToolBarArea);
        m_loggerToolbar->setMovable(false);
        m_loggerToolbar->setFloatable(false);
        addToolBar(Qt::LeftToolBarArea, m_loggerToolbar);
        m_loggerToolbar->hide();
    }
    if (m_probeToolbar) {
        // The probe buttons are a widget of their own placed inside the QToolBar: the outer bar
        // handles docking and visibility, the inner one its contents. The logger bar below is
        // built the same way.
        m_probeBar = new CProbeToolBar(m_probeToolbar);
        m_probeToolbar->addWidget(m_probeBar);
    }
    if (m_loggerToolbar) {
        m_loggerBar = new CLoggerToolBar(m_loggerToolbar);
        m_loggerToolbar->addWidget(m_loggerBar);
        // Hidden from the window's tool-bar menu, the bar stays hidden for
        // the set's runs as when hidden from the View menu.
        CLoggerToolBar* bar = m_loggerBar;
        // The signal is triggered, not toggled: it fires when the user picks the menu entry, not
        // when the program shows or hides the bar itself, so only a choice of the user is passed
        // to DelayShow.
        connect(m_loggerToolbar->toggleViewAction(), &QAction::triggered, bar,
                [bar](bool shown) { bar->DelayShow(shown); });
    }

    m_statusPane = new QLabel;
    m_statusPane->setObjectName(QStringLiteral("StatusPane321"));
    // The mouse's read-out: at least its usual width, wider for a longer
    // read-out (a fixed width cut the temperature off at the right).
    m_statusPane->setMinimumWidth(320);
    statusBar()->addPermanentWidget(m_statusPane);
    for (int i = 0; i < 3; ++i) {
        m_lockPanes[i] = new QLabel;
        m_lockPanes[i]->setObjectName(QStringLiteral("StatusPane%1").arg(kLockIndicatorIds[i]));
        const QString text = kalvix::ui::ToQString(Text(kLockIndicatorTexts[i]));
        // The width is measured from the full text plus 8 pixels, so the pane keeps its place when
        // the lock goes off and its text is emptied.
        m_lockPanes[i]->setMinimumWidth(m_lockPanes[i]->fontMetrics().horizontalAdvance(text) + 8);
        m_lockPanes[i]->setAlignment(Qt::AlignCenter);
        statusBar()->addPermanentWidget(m_lockPanes[i]);
    }
    // Fills the panes at once instead of leaving them blank until the first tick of the timer.
    UpdateLockIndicators();
    m_updatingBar = new QProgressBar;
    m_updatingBar->setObjectName(QStringLiteral("ResultsUpdating"));
    // A range of 0 to 0 makes Qt draw a busy indicator without a percentage, since no progress
    // figure is available here.
    m_updatingBar->setRange(0, 0);
    m_updatingBar->setFixedWidth(120);
    m_updatingBar->setMaximumHeight(16);
    m_updatingBar->setVisible(false);
    statusBar()->addPermanentWidget(m_updatingBar);
    statusBar()->showMessage(kalvix::ui::ToQString(Text(0xE000 + 1)));

    setWindowTitle(QString());
    setAcceptDrops(true);
    // The drop-down menus of the buttons and the tray icon come from the
    // menu resources; the buttons' messages go to this window.
    auto source = [textOf = m_context.textOf](UINT id, QMenu& menu) { return FillMenuFromResource(id, menu, textOf); };
    // The source function holds a copy of textOf rather than a pointer to this window, and is
    // shared by the buttons and the tray icon.
    CEnhancedButton::SetMenuSource(source);
    CEnhancedButton::SetMainWindow(this);
    CSystemTray::SetMenuSource(source);
    // Tells the destructor that the shared sources were set by this frame and have to be reset.
    m_menuSourcesSet = true;
    // Registered late on purpose: the handlers reach for the toolbar, the status bar and the
    // strips, which exist by now.
    RegisterMessages();
    CCommandRouter::Instance().SetTarget(CCommandRouter::Document, m_document);
    return 0;
}

// Makes one view per template, hands them all to the base class for placement in the splitters,
// then looks up the graph and main views by class. A missing graph view is not a failure; a view
// that cannot be created is.
bool CMainFrame::OnCreateClient()
{
    if (m_context.options == nullptr || m_document == nullptr)
        return false;
    std::vector<SViewPlacement> placements;
    bool made = true;
    // The loop ends at the first view that cannot be made, and that null is not added, so
    // placements holds real views only.
    for (int i = 0; i < m_templates->GetCount() && made; ++i) {
        CSDIDocTemplate* docTemplate = m_templates->GetAt(i);
        QWidget* view = docTemplate->CreateView(m_document);
        made = view != nullptr;
        if (made)
            placements.push_back({view, docTemplate->GetSplitterGroup(), docTemplate->GetSplitterRow(),
                                  docTemplate->GetSplitterColumn()});
    }
    if (!made || !CSDIFrameWnd::OnCreateClient(placements)) {
        // Here the views made so far are deleted one by one, so a failed start leaves none behind.
        for (const SViewPlacement& placement : placements)
            delete placement.view;
        return false;
    }
    // One placement was added per template in list order, so index i names the same view in both
    // lists. Templates learn their view only after placement succeeded, so they never point at one
    // deleted above.
    for (int i = 0; i < m_templates->GetCount(); ++i)
        m_templates->GetAt(i)->SetView(placements[static_cast<size_t>(i)].view);
    CSDIDocTemplate* graphTemplate = m_templates->FindTemplateByViewClass(&CGraphView::staticMetaObject);
    CSDIDocTemplate* mainTemplate = m_templates->FindTemplateByViewClass(&CKalvixView::staticMetaObject);
    m_graphView = graphTemplate != nullptr ? qobject_cast<CGraphView*>(graphTemplate->GetView()) : nullptr;
    m_kalvixView = mainTemplate != nullptr ? qobject_cast<CKalvixView*>(mainTemplate->GetView()) : nullptr;
    // The main view makes its analysis view once it sits in the frame.
    if (m_kalvixView != nullptr && m_kalvixView->OnCreate() != 0)
        return false;
    // Without a graph view there is nothing to size or to put tabs over, and the window is still
    // usable.
    if (m_graphView == nullptr)
        return true;
    // From here on the document's updates reach the graph through the adapter; the destructor
    // removes it again.
    m_graphAdapter = std::make_unique<CGraphViewAdapter>(m_graphView);
    m_document->AddView(m_graphAdapter.get());
    // The rows of the graph view's splitter from the remembered share.
    if (QSplitter* splitter = GetSplitter(graphTemplate->GetSplitterGroup())) {
        // The floor of 600 covers a missing screen, where the height is 0. The sizes need not
        // match the real window, because QSplitter scales them: 700 and 300 in a splitter 500 high
        // become about 350 and 150.
        const int height = std::max(ScreenHeight(), 600);
        const int lower = SplitterLowerPaneHeight(m_context.options->GetSplitterBarPosition(), height);
        splitter->setSizes({std::max(height - lower, 1), std::max(lower, 1)});
        // However small the window, the graph keeps a height to read.
        splitter->setCollapsible(0, false);
        // A larger minimum that the view has set for itself is kept; this only raises a smaller
        // one.
        if (QWidget* graph = splitter->widget(0))
            graph->setMinimumHeight(std::max(graph->minimumHeight(), kSmallestGraphPaneHeight));
    }
    // With id 0 the strip gets the plain name "RunTabs"; other ids are appended to it.
    CreateRunTabStrip(graphTemplate, 0);
    return true;
}

// Lays a tab strip over the top of a view, outside any layout, and adds it to m_strips so that
// later tab changes reach it. The strip belongs to the view; m_strips only borrows it. Returns
// null when the template or its view is missing.
CVantrelTabControl* CMainFrame::CreateRunTabStrip(CSDIDocTemplate* viewTemplate, UINT id)
{
    QWidget* view = viewTemplate != nullptr ? viewTemplate->GetView() : nullptr;
    if (view == nullptr)
        return nullptr;
    auto* strip = new CVantrelTabControl(view);
    strip->setObjectName(id != 0 ? QStringLiteral("RunTabs%1").arg(id) : QStringLiteral("RunTabs"));
    // Logger marks (a clock, or a clock and the logger's number) stand before
    // the run names.
    strip->m_bIconStyle = 1;
    // The graph view hears the strip's clicks and hands them on; over other
    // views the strip tells the frame itself.
    if (auto* graphView = qobject_cast<CGraphView*>(view))
        graphView->SetTabClickedHandler([this](bool right, const QPoint& point) { OnRunTabClicked(right, point); });
    else
        strip->SetClickHandler([this](bool right, const QPoint& point) { OnRunTabClicked(right, point); });
    // Stays hidden until AddRunTab puts the first tab in, which is also when it gets its position
    // and height.
    strip->hide();
    // No layout manages the strip, so the frame watches the view's resizes and adjusts the width
    // in eventFilter.
    view->installEventFilter(this);
    m_strips.push_back(strip);
    return strip;
}

// Takes clicks from each strip. A left click is passed on as the tab message, a right click opens
// the run menu at the given point.
void CMainFrame::OnRunTabClicked(bool right, const QPoint& point)
{
    if (m_document == nullptr)
        return;
    // During a live session clicks are ignored unless the options allow several files and the
    // product is not kProductAmbrel. With no session active the test lets the click through
    // whatever the options say. OnCopyData applies the same rule.
    if (m_document->IsRealTimeModeActive()
        && !(m_context.options != nullptr && m_context.options->GetAllowMultipleFilesInRealTime()
             && m_context.productFamily != kProductAmbrel))
        return;
    if (!right) {
        // No tab index is sent along: OnTabClicked reads the selection from the strip over the
        // active view.
        SendMessage(this, TabClickedMessage());
        return;
    }
    // No closing a run while the logger is read into one.
    if (m_document->IsBusy())
        return;
    QMenu menu(this);
    // The document decides which commands appear. The texts are chosen here: 1161 for closing,
    // 2027 for resuming the current transmitter, and 2028 for whatever else comes, so a further
    // command in that list needs its own branch.
    for (UINT command : m_document->GetRunTabMenuCommands())
        menu.addAction(
            CCommandRouter::Instance().Action(command, Text(command == ID_CLOSE_RUN                    ? 1161
                                                            : command == ID_RESUME_CURRENT_TRANSMITTER ? 2027
                                                                                                       : 2028)));
    kalvix::ui::TrackPopupMenu(menu, point);
}

// Keeps each strip as wide as the view beneath it and leaves its height alone. The event is then
// passed on, so the view still handles its own resize.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        for (CVantrelTabControl* strip : m_strips)
            if (strip->parentWidget() == watched)
                strip->resize(static_cast<QWidget*>(watched)->width(), strip->height());
    return CSDIFrameWnd::eventFilter(watched, event);
}

// Without an open run this does nothing, so callers may ask for the graph freely and the present
// view stays when there is nothing to draw.
void CMainFrame::ShowGraphViewIfRunOpen()
{
    if (m_document == nullptr || m_document->GetVekfile() == nullptr)
        return;
    if (CSDIDocTemplate* graphTemplate = m_templates->FindTemplateByViewClass(&CGraphView::staticMetaObject))
        SwitchToView(graphTemplate->GetView());
}

// ---------------------------------------------------------------------------
// Menus

void CMainFrame::SetMainMenu(const CMenuBar& menu)
{
    // The frame keeps its own copy as the working description. Later changes edit this copy and
    // rebuild the bar from it; changes made directly to the QMenuBar are lost at the next rebuild.
    m_menu = menu;
    // A freshly loaded menu has no developer popup. If the flag stayed set, SetDeveloperMenu would
    // return early and never add it.
    m_developerMenuShown = false;
    // A menu loaded during a live session takes the session's form.
    if (m_liveMode) {
        ::SetRealTimeStartItems(&m_menu, 1, m_context.textOf);
        ::SetRealTimeStopItem(&m_menu, 0, m_context.textOf);
    }
    RebuildMenuBar();
}

// Empties the menu bar and fills it anew from m_menu. The command entries are the router's
// actions, one per command and shared with the toolbar, so a rebuild does not create a second
// action for a command.
void CMainFrame::RebuildMenuBar()
{
    QMenuBar* bar = menuBar();
    bar->clear();
    CCommandRouter& router = CCommandRouter::Instance();
    // The lambda calls itself for nested popups, which is why it is held in a std::function. It
    // captures by reference because it is used only within this call; the handlers connected
    // inside it run much later and therefore copy what they need.
    std::function<void(QMenu*, const std::vector<SMenuItem>&)> fill = [&](QMenu* menu,
                                                                           const std::vector<SMenuItem>& items) {
        for (const SMenuItem& item : items) {
            // The saved-zoom popup is recognised by its first item, not by its title, so it is
            // found in whatever language the menu is.
            if (item.popup && !item.items.empty() && item.items.front().id == ID_SAVED_ZOOM_FIRST) {
                QMenu* zooms = menu->addMenu(kalvix::ui::ToQString(item.text));
                fill(zooms, item.items);
                // The saved zooms of the run shown, made when the menu opens.
                connect(menu, &QMenu::aboutToShow, this, [this, zooms] { RefreshSavedZoomMenu(zooms); });
            } else if (item.popup) {
                fill(menu->addMenu(kalvix::ui::ToQString(item.text)), item.items);
            } else if (item.IsSeparator()) {
                menu->addSeparator();
            } else if (item.id == ID_FILE_MRU_FILE1) {
                // The recent files stand here; the list is read each time the
                // menu opens, leaving out files that are no longer there.
                QAction* anchor = menu->addSeparator();
                // An invisible separator marks the place. Recent files are inserted before it each
                // time, so they stay in position among the neighbouring entries.
                anchor->setVisible(false);
                anchor->setObjectName(QStringLiteral("RecentFiles"));
                const QString emptyText = kalvix::ui::ToQString(item.text);
                connect(menu, &QMenu::aboutToShow, this, [this, menu, anchor, emptyText] {
                    // Takes out what the previous opening put in, recognised by the "recent"
                    // property. actions() returns a copy of the list, so removing entries while
                    // looping over it is fine.
                    for (QAction* action : menu->actions())
                        if (action->property("recent").toBool()) {
                            menu->removeAction(action);
                            // Only the placeholder is deleted, as it is made anew for this menu.
                            // The file entries are the router's actions and are used again at the
                            // next opening.
                            if (action->property("placeholder").toBool())
                                action->deleteLater();
                        }
                    if (m_context.options == nullptr)
                        return;
                    // A small receiver: UpdateRecentFileMenu reports the names through this
                    // interface, and they are collected here instead of going straight into a
                    // menu.
                    struct CRecentItems final : IRecentFileMenu {
                        std::vector<CString> names;
                        void SetRecentFileItems(const std::vector<CString>& items) override { names = items; }
                        // The command rules grey the items when the menu shows.
                        void EnableCommand(UINT, bool) override {}
                    } items;
                    m_context.options->UpdateRecentFileMenu(&items, 0);
                    // With no recent file a disabled line with the menu's own text is shown, so
                    // the place is not simply empty.
                    if (items.names.empty()) {
                        auto* placeholder = new QAction(emptyText, menu);
                        placeholder->setEnabled(false);
                        placeholder->setProperty("recent", true);
                        placeholder->setProperty("placeholder", true);
                        menu->insertAction(anchor, placeholder);
                        return;
                    }
                    // The shortened names correspond by index to the full ones, which are used for
                    // the tooltips below.
                    const std::vector<CString> compacted = CompactPathsApart(items.names, kRecentFileDisplayLength);
                    for (size_t p = 0; p < items.names.size(); ++p) {
                        const CString& shown = compacted[p];
                        // The command id carries the position in the list: the third file has p =
                        // 2, gets ID_FILE_MRU_FILE1 + 2 and is shown with the number 3.
                        QAction* recent = CCommandRouter::Instance().Action(ID_FILE_MRU_FILE1 + static_cast<UINT>(p));
                        // The number is filled in before the name, so a percent sign in a path is
                        // not taken for a place marker. The ampersand makes the digit the entry's
                        // access key.
                        recent->setText(QStringLiteral("&%1 %2").arg(p + 1).arg(kalvix::ui::ToQString(shown)));
                        recent->setToolTip(kalvix::ui::ToQString(items.names[p]));
                        recent->setProperty("recent", true);
                        menu->insertAction(anchor, recent);
                    }
                });
            } else {
                // The router may already hold this action with another caption, for instance from
                // the toolbar, so the menu's text is set again on the next line.
                QAction* action = router.Action(item.id, item.text);
                action->setText(kalvix::ui::ToQString(item.text));
                action->setShortcuts(MainMenuCommandShortcuts(item.id));
                menu->addAction(action);
            }
        }
    };
    // The nested popups are filled through their parents; only the top-level menus are attached to
    // the router, each once its entries are in.
    for (const SMenuItem& popup : m_menu.popups) {
        QMenu* menu = bar->addMenu(kalvix::ui::ToQString(popup.text));
        fill(menu, popup.items);
        router.AttachMenu(menu);
    }
}

// Runs when the menu above the zoom popup is about to open, so the popup's grey state and entries
// match the run shown at that moment. With no run or no saved zoom only the grey state is updated
// and the entries are left as they are.
void CMainFrame::RefreshSavedZoomMenu(QMenu* zooms)
{
    if (m_document == nullptr || zooms == nullptr)
        return;
    const SCommandState state = m_document->GetCommandState();
    // Greys the popup's own line in the parent menu, not the entries inside it.
    zooms->menuAction()->setEnabled(!IsSavedZoomPopupGreyed(state));
    const CVekfile* run = m_document->GetVekfile();
    if (run == nullptr || state.savedZoomCount == 0)
        return;
    std::vector<SMenuItem> items;
    FillSavedZoomPopup(&items, state.savedZoomCount, m_context.textOf);
    zooms->clear();
    CCommandRouter& router = CCommandRouter::Instance();
    // Finds which saved zoom equals the run's present user zoom, so that its entry can be ticked.
    const int current = run->FindSavedZoom(&run->GetUserZoom());
    for (size_t i = 0; i < items.size(); ++i) {
        QAction* action = router.Action(items[i].id, items[i].text);
        action->setText(kalvix::ui::ToQString(items[i].text));
        zooms->addAction(action);
        // Entries with ids above ID_SAVED_ZOOM_LAST are plain commands and get no tick. For the
        // others the position in the list is passed as the zoom's index, so the zoom entries must
        // come first and in order.
        if (items[i].id <= ID_SAVED_ZOOM_LAST) {
            action->setCheckable(true);
            action->setChecked(SavedZoomItemCheck(state, static_cast<int>(i), run->GetZoomMode(), current) == 1);
        }
    }
}

// The view's mode counts when there is a view; otherwise the mode last given to SetGraphMode is
// returned.
int CMainFrame::GetGraphMode() const
{
    return m_graphView != nullptr ? m_graphView->GetDisplayMode() : m_graphMode;
}

void CMainFrame::SetGraphMode(int mode)
{
    // The view keeps the mode it leaves as its previous one; the hint that
    // follows rebuilds and shows the chart of the new mode.
    m_graphMode = mode;
    if (m_graphView != nullptr) {
        m_graphView->SetDisplayMode(mode);
        m_graphView->update();
    }
}

// Only mode 1 ticks the temperature command. The action is shared, so a menu entry and a toolbar
// button for it change together.
void CMainFrame::SetGraphModeButtons(int mode)
{
    QAction* temperature = CCommandRouter::Instance().Action(ID_GRAPH_TEMPERATURE);
    temperature->setCheckable(true);
    temperature->setChecked(mode == 1);
}

// Goes straight to the graph view. Without one the value is dropped, not remembered for later; the
// same holds for the live note, the logger attributes and the zoom mark below.
void CMainFrame::SetGraphShowsLiveRun(bool live)
{
    if (m_graphView != nullptr)
        m_graphView->SetShowsLiveRun(live ? TRUE : FALSE);
}

void CMainFrame::SetGraphLiveNote(const CString& note)
{
    if (m_graphView != nullptr)
        m_graphView->SetLiveNote(note.str());
}

void CMainFrame::SetGraphLoggerAttributes(int sampleCount, const CMilliseconds& duration)
{
    if (m_graphView != nullptr)
        m_graphView->SetLoggerAttributes(sampleCount, duration);
}

void CMainFrame::SetAnalysisZoomMark()
{
    if (m_graphView != nullptr)
        m_graphView->SetAnalysisZoomMark();
}

// Fills a menu from the first popup of a menu resource and returns false, leaving the menu
// untouched, when the id is no menu resource or has no popup. Unlike RebuildMenuBar it makes plain
// actions that belong to the given menu instead of using the router's.
bool CMainFrame::FillMenuFromResource(UINT menuId, QMenu& menu, const std::function<CString(UINT)>& textOf)
{
    if (!IsMenuResource(menuId))
        return false;
    const CMenuBar bar = LoadMenuResource(menuId, textOf);
    if (bar.popups.empty())
        return false;
    std::function<void(QMenu&, const std::vector<SMenuItem>&)> fill = [&fill](QMenu& into,
                                                                             const std::vector<SMenuItem>& items) {
        for (const SMenuItem& item : items) {
            if (item.popup) {
                fill(*into.addMenu(kalvix::ui::ToQString(item.text)), item.items);
            } else if (item.IsSeparator()) {
                into.addSeparator();
            } else {
                QAction* action = into.addAction(kalvix::ui::ToQString(item.text));
                // The action is not connected to anything here; the command id in its data is how
                // the code that shows the menu learns what was chosen.
                action->setData(static_cast<uint>(item.id));
            }
        }
    };
    fill(menu, bar.popups.front().items);
    return true;
}


// A value of 1 takes the start items out and 0 puts them back, as the calls in SetLiveMode show.
// The edit goes to m_menu, so the bar has to be rebuilt for it to appear.
void CMainFrame::SetRealTimeStartItems(int remove)
{
    ::SetRealTimeStartItems(&m_menu, remove, m_context.textOf);
    RebuildMenuBar();
}

void CMainFrame::SetRealTimeStopItem(int remove)
{
    ::SetRealTimeStopItem(&m_menu, remove, m_context.textOf);
    RebuildMenuBar();
}

// Switches menu and toolbar into or out of the form of a live session. A call that does not change
// the mode returns at once, so a different command list has no effect while the session is already
// on; EnableToolbarCommands is the way to add buttons then.
void CMainFrame::SetLiveMode(bool live, const std::vector<UINT>& enabledCommands)
{
    if (live == m_liveMode)
        return;
    // Set before the rebuilds, since SetMainMenu and BuildMainToolbar consult it to give a new
    // menu or bar the session's form.
    m_liveMode = live;
    if (live) {
        // All buttons go off first and the listed ones come on afterwards; in the other order the
        // list would be wiped out again.
        EnableAllToolbarButtons(FALSE);
        CUIntArray commands;
        for (const UINT command : enabledCommands)
            commands.Add(command);
        EnableToolbarButtons(TRUE, &commands);
        SetRealTimeStartItems(1);
        SetRealTimeStopItem(0);
        return;
    }
    // The exact reverse of the start: start items back, stop item out, and all buttons enabled.
    SetRealTimeStartItems(0);
    SetRealTimeStopItem(1);
    EnableAllToolbarButtons(TRUE);
}

// Only switches buttons on. Nothing is disabled here, so this adds to what a live session already
// allows.
void CMainFrame::EnableToolbarCommands(const std::vector<UINT>& commands)
{
    CUIntArray enabled;
    for (const UINT command : commands)
        enabled.Add(command);
    EnableToolbarButtons(TRUE, &enabled);
}

// Returns false both when there is no main view and when that view has no such page.
bool CMainFrame::SelectAnalysisPage(int resultsSetIndex)
{
    return m_kalvixView != nullptr && m_kalvixView->SelectAnalysisPage(resultsSetIndex) != FALSE;
}

void CMainFrame::SetDeveloperMenu(BOOL show)
{
    if (m_context.options == nullptr)
        return;
    if (!show) {
        // The developer popup stands second to last, which is where the removal looks. With popups
        // A, B, developer, C, end() - 2 is the developer popup and A, B, C remain.
        if (m_developerMenuShown && m_menu.popups.size() >= 2) {
            m_menu.popups.erase(m_menu.popups.end() - 2);
            m_developerMenuShown = false;
            RebuildMenuBar();
        }
        return;
    }
    // A second request to show must not insert the popup twice.
    if (m_developerMenuShown)
        return;
    m_developerMenuShown = true;
    const CMenuBar developer = LoadMenuResource(743, m_context.textOf);
    if (!developer.popups.empty()) {
        SMenuItem popup = developer.popups.front();
        // The text with id 782 replaces the popup's own title, but only if it is not empty.
        const CString title = Text(782);
        if (!title.IsEmpty())
            popup.text = title;
        // One before the end keeps the last popup last: A, B, C becomes A, B, developer, C, the
        // order the removal above counts on.
        const auto at = m_menu.popups.empty() ? m_menu.popups.end() : m_menu.popups.end() - 1;
        m_menu.popups.insert(at, popup);
    }
    // The service commands the options ask for, unless the menu holds them
    // already.
    const auto insertBeforeHint = [this](UINT command, const CString& text) {
        // The three numbers describe a place in the menu. The first search only asks whether the
        // command is there already; the second overwrites them with the place of the hint item,
        // which is then used for the insertion. If the hint is not found, nothing is inserted.
        int top, position, sub;
        if (!FindMenuCommand(&m_menu, command, &top, &position, &sub) &&
            FindMenuCommand(&m_menu, ID_LIVE_DISPLAY_HINT, &top, &position, &sub))
            InsertMenuCommandAt(&m_menu, top, position, sub, command, text);
    };
    if (m_context.options->GetSetRax21Location()) {
        insertBeforeHint(ID_SET_LOGGER_TELEMETRY_LOCATION, Text(1766));
        int top, position, sub;
        // This command is placed by the logger location item, not by the hint, so it has to come
        // after the insertion of that item above.
        if (!FindMenuCommand(&m_menu, ID_SET_RECEIVER_TELEMETRY_LOCATION, &top, &position, &sub) &&
            FindMenuCommand(&m_menu, ID_SET_LOGGER_TELEMETRY_LOCATION, &top, &position, &sub))
            InsertMenuCommandAt(&m_menu, top, position, sub, ID_SET_RECEIVER_TELEMETRY_LOCATION, Text(1767));
    }
    if (m_context.options->GetShowViewLoggerFileSystemMenu())
        insertBeforeHint(ID_VIEW_LOGGER_FILE_SYSTEM, "View Logger file system...");
    RebuildMenuBar();
}

// ---------------------------------------------------------------------------
// Toolbars

void CMainFrame::BuildMainToolbar(BOOL withCaptions)
{
    // Turns options and features into a list of entries, the list into the description
    // m_toolbarInfo, and the description into the buttons of m_toolbar. It can be called
    // repeatedly, and does nothing before OnCreate has made the bar.
    if (m_toolbar == nullptr || m_context.options == nullptr || m_context.features == nullptr)
        return;
    // During a live session the rebuilt bar keeps the session's buttons
    // enabled and no others.
    CUIntArray liveCommands;
    // Must be read before the new entries are made: GetEnabledToolbarCommands goes through
    // m_toolbarEntries and the present buttons, and both are replaced below.
    if (m_liveMode)
        GetEnabledToolbarCommands(liveCommands);
    SToolbarContext context;
    context.productFamily = m_context.productFamily;
    context.startupMode = m_context.startupMode;
    context.zavSurveyActive = m_context.zavSurveyActive;
    context.veradazActive = m_context.veradazActive;
    context.enableAlarmsByZone = m_context.options->GetEnableAlarmsByZone() != 0;
    context.brenholdExport = m_context.options->GetBrenholdExport() != 0;
    context.useNewTelemetrySystem = m_context.options->GetNewTelemetrySystem() != 0;
    context.largeButtons = m_context.options->GetLargeToolbarButtons() != 0;
    context.features = m_context.features;
    m_toolbarEntries = BuildMainToolbarEntries(context);
    const SToolbarSizes sizes = MainToolbarSizes(context.largeButtons, withCaptions != FALSE);
    m_toolbar->hide();
    // The description: the sizes as given, captions when asked, shown after
    // the rebuild, docked at the top and movable to every side.
    CToolBarInfo& info = *m_toolbarInfo;
    info.SetButtonCount(0);
    info.SetSmallButtons(1);
    info.SetSmallImageSize(sizes.imageWidth, sizes.imageHeight);
    info.SetSmallButtonSize(sizes.buttonWidth, sizes.buttonHeight);
    info.SetLabelMode(withCaptions);
    info.SetVisible(1);
    // A bar the user floated stays where it floats, upright or not, in the
    // rows it has; else it docks at the top.
    const bool floated = m_toolbar->isWindow() || m_bRestoreFloatingToolbar;
    info.SetDocked(floated ? 0 : 1);
    // For a bar floating now, its present place is put into the description. When floating is
    // merely being restored, the bar is not a window yet and RestoreBarsAndMenus has already put
    // the saved place there, so it must not be overwritten.
    if (m_toolbar->isWindow()) {
        // Measured from the frame's corner, as SaveFrameState does, so the bar keeps its place
        // relative to the window.
        const QPoint offset = m_toolbar->pos() - geometry().topLeft();
        info.SetFloating(m_toolbar->orientation() == Qt::Vertical ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP, offset.x(),
                         offset.y());
        info.SetRows(CToolBarInfo::GetBarRows(m_toolbar));
    }
    // The request to restore holds for one build only. Left set, it would make each later rebuild
    // float a bar the user has docked since.
    m_bRestoreFloatingToolbar = false;
    info.SetDockSide(CBRS_ALIGN_TOP);
    info.SetDockAnywhere(1);
    const QSize pictureSize(sizes.imageWidth, sizes.imageHeight);
    CCommandRouter& router = CCommandRouter::Instance();
    for (const SToolbarEntry& entry : m_toolbarEntries) {
        CButtonInfo button;
        // Kind 1 is a separator, which has no command, picture or caption.
        if (entry.kind == 1) {
            button.SetStyle(TBSTYLE_SEP);
            info.AddButton(button);
            continue;
        }
        // The command's action carries the button's picture, drawn at the
        // bar's picture size each time the bar is built (small and large
        // buttons differ); without one the button shows its caption.
        const CString caption = entry.captionId != 0 ? Text(entry.captionId) : CString();
        // An action the router already has keeps the caption it was given, for instance by the
        // menu; the toolbar's caption is used only for a new action.
        QAction* action = router.HasAction(entry.command) ? router.Action(entry.command)
                                                          : router.Action(entry.command, caption);
        // As a last resort the command's number serves as text, so that the button is not blank.
        if (action->text().isEmpty())
            action->setText(QString::number(entry.command));
        if (HasToolbarPicture(entry.command))
            action->setIcon(ToolbarPicture(entry.command, pictureSize));
        button.SetCommandId(static_cast<int>(entry.command));
        button.SetState(TBSTATE_ENABLED);
        button.SetSmallBitmapId(static_cast<int>(context.largeButtons ? entry.largeBitmap : entry.smallBitmap));
        if (withCaptions)
            button.SetLabelText(kalvix::ui::ToCString(action->text()));
        info.AddButton(button);
    }
    info.BuildToolBar(m_toolbar);
    // The rebuild gave all buttons the enabled state, so the session's selection is applied again
    // from the list taken at the start.
    if (m_liveMode) {
        EnableAllToolbarButtons(FALSE);
        EnableToolbarButtons(TRUE, &liveCommands);
    }
}

void CMainFrame::RestoreBarsAndMenus()
{
    // The order in this method matters: the floating place has to be in the description before the
    // bar is built, and the bar has to be built before Qt's saved state is applied to it.
    SetDeveloperMenu(m_context.debugOptions != nullptr && m_context.debugOptions->GetShowDeveloperMenu());
    CIniFile* ini = m_context.options != nullptr ? m_context.options->GetIniFile() : nullptr;
    // The main toolbar floats again where and in the rows it floated.
    int floating = 0;
    if (ini != nullptr && m_toolbarInfo && ini->ReadInt(kMainToolbarBarState, "Floating", floating) && floating != 0) {
        // The starting values describe a bar lying at the frame's corner in one row, for entries
        // that the ini file does not supply.
        int style = CBRS_ALIGN_TOP, x = 0, y = 0, rows = 1;
        ini->ReadInt(kMainToolbarBarState, "FloatStyle", style);
        ini->ReadInt(kMainToolbarBarState, "FloatX", x);
        ini->ReadInt(kMainToolbarBarState, "FloatY", y);
        ini->ReadInt(kMainToolbarBarState, "Rows", rows);
        m_toolbarInfo->SetFloating(style, x, y);
        // At least one row, whatever number was saved.
        m_toolbarInfo->SetRows(std::max(rows, 1));
        // Tells the next BuildMainToolbar to float the bar although it is not a window yet.
        m_bRestoreFloatingToolbar = true;
    }
    BuildMainToolbar(FALSE);
    if (ini == nullptr)
        return;
    std::vector<std::string> bars;
    ini->ReadList(kToolbarStateSummary, "Bars", bars);
    std::string state;
    const bool named = !bars.empty();
    // A saved state is used only if its list names at least one bar and each named bar exists in
    // this window. A list of just "MainToolbar" passes; one more name that is not found rejects
    // the whole state.
    const bool valid = named && std::all_of(bars.begin(), bars.end(), [this](const std::string& bar) {
        return findChild<QToolBar*>(QString::fromStdString(bar)) != nullptr;
    });
    if (valid && ini->ReadString(kToolbarStateSummary, "State", state)) {
        // Undoes the hex text that SaveFrameState made from Qt's binary state.
        restoreState(QByteArray::fromHex(QByteArray::fromStdString(state)));
        return;
    }
    // No list of bars means there is no saved state to clear.
    if (!named)
        return;
    // A state naming a bar this frame does not have is deleted.
    m_context.options->ClearToolbarState();
}

// ---------------------------------------------------------------------------
// Run tabs

CString CMainFrame::BuildRunTabText(const CString& name, const CString& prefix)
{
    // The name gets what the prefix leaves of 28 characters, but at least 5. A prefix of 3
    // characters leaves 25 for the name, and one of 30 still leaves 5. The joining " - " and the
    // spaces at both ends are not counted.
    CString shortened = name;
    CompactText(shortened, std::max(5, 28 - prefix.GetLength()));
    CString text(" ");
    if (!prefix.IsEmpty())
        text += prefix + " - ";
    return text + shortened + " ";
}

// Joins the place of the last click with the visible ranges and pixel size of the chart, so the
// caller can relate one to the other. When it returns false, click has not been changed.
bool CMainFrame::GetChartClick(SChartClick& click) const
{
    CGraphView::SVisibleRanges ranges;
    if (m_graphView == nullptr || !m_graphView->GetProfileVisibleRanges(ranges))
        return false;
    click.time = m_graphView->GetClickTime();
    click.value = m_graphView->GetClickTemperature();
    click.left = ranges.left;
    click.right = ranges.right;
    click.bottom = ranges.bottom;
    click.top = ranges.top;
    click.widthPixels = ranges.widthPixels;
    click.heightPixels = ranges.heightPixels;
    return true;
}

// Returns -1 when there is no graph view.
int CMainFrame::GetSelectedTrendFile() const
{
    return m_graphView != nullptr ? m_graphView->GetTrendPointIndex() : -1;
}

// Adds the tab to each strip and returns the number of tabs there were before, which is the new
// tab's index if it went to the end: with two tabs present it returns 2. Without any strip the
// result is -1.
int CMainFrame::AddRunTab(const CString& name, const CString& prefix, BOOL select, BOOL showGraph, int position)
{
    int n = -1;
    for (CVantrelTabControl* strip : m_strips) {
        n = strip->count();
        const int at = strip->InsertTab(position, BuildRunTabText(name, prefix));
        // Leaves room for a plain clock mark, the same 15 that SetRunTabLoggerMark uses for it.
        if (STabItemRecord* record = strip->GetItemRecord(at))
            record->markWidth = 15;
        if (select)
            strip->SelectTab(at);
        // A hidden strip is one that had no tabs. It is laid across the top of its view, and the
        // graph gets a top margin of the same height so that the chart is not covered. isHidden
        // asks whether the strip itself was hidden, so a window not yet on screen does not matter.
        if (strip->isHidden()) {
            QWidget* view = strip->parentWidget();
            strip->setGeometry(0, 0, view->width(), strip->sizeHint().height());
            strip->show();
            strip->raise();
            if (auto* graph = qobject_cast<CGraphView*>(view))
                graph->SetTopMargin(strip->sizeHint().height());
        }
    }
    if (showGraph)
        ShowGraphViewIfRunOpen();
    return n;
}

// Removes the tab from each strip that has one at this index and skips the others.
void CMainFrame::RemoveRunTab(int index)
{
    for (CVantrelTabControl* strip : m_strips) {
        if (index < 0 || index >= strip->count())
            continue;
        strip->DeleteTab(index);
        // The reverse of AddRunTab: with its last tab gone the strip disappears and the graph gets
        // its full height back.
        if (strip->count() == 0) {
            strip->hide();
            if (auto* graph = qobject_cast<CGraphView*>(strip->parentWidget()))
                graph->SetTopMargin(0);
        }
    }
}

// Changes only strips that show another tab, which avoids needless redrawing. repaint draws at
// once instead of waiting for the event loop, so the new selection is visible even if a long
// operation follows.
void CMainFrame::SelectRunTab(int index, BOOL showGraph)
{
    for (CVantrelTabControl* strip : m_strips)
        if (index < strip->count() && strip->GetSelected() != index) {
            strip->SelectTab(index);
            strip->repaint();
        }
    if (showGraph)
        ShowGraphViewIfRunOpen();
}

// Strips already showing this text are left alone, so repeated calls cost no redraw.
void CMainFrame::SetRunTabTextAll(int index, const CString& name, const CString& prefix)
{
    const CString text = BuildRunTabText(name, prefix);
    for (CVantrelTabControl* strip : m_strips)
        if (index >= 0 && index < strip->count() && strip->GetTabText(index) != text) {
            strip->SetTabText(index, text);
            strip->update();
        }
}

// Pane 0 is the message area and pane 1 the read-out at the right; any other number is refused
// with false.
bool CMainFrame::SetStatusPaneText(int pane, const QString& text)
{
    if (pane == 0) {
        // A message longer than the room left of the panes is read whole
        // in the tooltip.
        statusBar()->setToolTip(text);
        if (text.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(text);
        return true;
    }
    if (pane != 1 || m_statusPane == nullptr)
        return false;
    m_statusPane->setText(text);
    return true;
}

void CMainFrame::UpdateLockIndicators()
{
    // The order must match kLockIndicatorTexts and the panes made in OnCreate.
    const EKeyboardLock locks[3] = {EKeyboardLock::Caps, EKeyboardLock::Num, EKeyboardLock::Scroll};
    for (int i = 0; i < 3; ++i) {
        if (m_lockPanes[i] == nullptr)
            continue;
        const QString text = IsKeyboardLockOn(locks[i]) ? kalvix::ui::ToQString(Text(kLockIndicatorTexts[i])) : QString();
        // Since this runs four times a second, the label is touched only when its text changes.
        if (m_lockPanes[i]->text() != text)
            m_lockPanes[i]->setText(text);
    }
}

void CMainFrame::ShowResultsUpdating(bool updating)
{
    // isVisibleTo asks whether the bar would show if the frame did. Plain isVisible is false in a
    // hidden frame, and a request to hide would then be skipped wrongly.
    if (m_updatingBar == nullptr || m_updatingBar->isVisibleTo(this) == updating)
        return;
    // The results shown stay those of the previous settings until the new
    // ones are complete.
    QString text;
    if (updating) {
        const CString loaded = Text(IDS_UPDATING_RESULTS);
        text = loaded.IsEmpty() ? QStringLiteral("Updating the results...") : kalvix::ui::ToQString(loaded);
    }
    m_updatingBar->setToolTip(text);
    m_updatingBar->setVisible(updating);
    if (updating)
        statusBar()->showMessage(text);
    else
        statusBar()->clearMessage();
}

void CMainFrame::SetWindowTitle(const CString& title)
{
    setWindowTitle(kalvix::ui::ToQString(title));
}

// Tabs are added to and removed from the strips together, so the first strip's count is used for
// them all.
int CMainFrame::GetRunTabCount() const
{
    return m_strips.empty() ? 0 : m_strips.front()->count();
}

// Returns null for an index outside the list of strips.
CVantrelTabControl* CMainFrame::GetRunTabStrip(int index) const
{
    return index >= 0 && index < static_cast<int>(m_strips.size()) ? m_strips[static_cast<size_t>(index)] : nullptr;
}

// Marks one tab, or all of them when index is -1. A number of -1 resets the mark, and an index of
// -1 resets the marks whatever the number is.
void CMainFrame::SetRunTabLoggerMark(int index, int number)
{
    if (m_context.options == nullptr || m_document == nullptr || index < -1)
        return;
    for (CVantrelTabControl* strip : m_strips) {
        // Index -1 becomes the whole range: with three tabs the loop runs from 0 to 2, while index
        // 1 gives 1 to 1. On an empty strip last is -1 and the loop does not run.
        const int first = index == -1 ? 0 : index;
        const int last = index == -1 ? strip->count() - 1 : index;
        if (index >= strip->count())
            continue;
        for (int i = first; i <= last; ++i) {
            STabItemRecord* record = strip->GetItemRecord(i);
            if (record == nullptr)
                continue;
            // Kind 2 is neither the clock nor the number; the old logger number is cleared with
            // it.
            if (number == -1 || index == -1) {
                record->markKind = 2;
                record->markNumber = 0;
                continue;
            }
            record->markNumber = number;
            if (m_context.options->GetShowMultipleLoggersOnSeparateTabs()) {
                // One tab per logger: the logger's number in its colour.
                record->markKind = 1;
                // Two digits need more room: logger 9 gets 30, logger 10 gets 38.
                record->markWidth = number < 10 ? 30 : 38;
                // Loggers are numbered from 1 and colours from 0, so logger 1 takes colour 0.
                // Without a colour table the tab keeps the colour it has.
                if (const CLoggerColors* colours = m_context.options->GetLoggerColors())
                    record->markColour = colours->GetLoggerColour(number - 1);
            } else {
                // The loggers of a run share one tab: a plain clock.
                record->markKind = 0;
                record->markWidth = 15;
            }
        }
        strip->update();
    }
}

// The look and the reaction to clicks are separate settings of the strip and have to be changed
// together.
void CMainFrame::EnableRunTabs(BOOL enable)
{
    for (CVantrelTabControl* strip : m_strips) {
        strip->SetDisabledLook(!enable);
        strip->setEnabled(enable != FALSE);
    }
}

void CMainFrame::RefreshRunTabs()
{
    for (CVantrelTabControl* strip : m_strips)
        strip->RefreshFont();
}

// ---------------------------------------------------------------------------
// Messages

void CMainFrame::RegisterMessages()
{
    const SKalvixMessages& messages = SKalvixMessages::Get();
    using kalvix::ui::OnWindowMessage;
    const UINT identity = messages.identity;
    // The answer is the message's own number. A window that does not know the message normally
    // answers 0, so the asker can tell this program's window from others.
    OnWindowMessage(this, identity, [identity](CWindowMessageEvent&) { return static_cast<LRESULT>(identity); });
    // Commands sent to the window (the tray icon's menu) take the command route.
    OnWindowMessage(this, WM_COMMAND, [](CWindowMessageEvent& e) {
        CCommandRouter::Instance().Execute(static_cast<UINT>(e.m_wParam));
        return LRESULT(0);
    });
    OnWindowMessage(this, messages.canActivate, [this](CWindowMessageEvent&) { return OnReadCanActivate(); });
    OnWindowMessage(this, messages.canDoComms, [this](CWindowMessageEvent&) { return OnReadCanDoComms(); });
    // The answer tells whether there is a document, not whether anything was started: 1 is
    // returned even when no callback is set. The download message below follows the same pattern.
    OnWindowMessage(this, messages.startReset, [this](CWindowMessageEvent&) -> LRESULT {
        if (m_document == nullptr)
            return 0;
        if (m_onStartReset)
            m_onStartReset();
        return 1;
    });
    OnWindowMessage(this, messages.startDownload, [this](CWindowMessageEvent&) -> LRESULT {
        if (m_document == nullptr)
            return 0;
        if (m_onStartDownload)
            m_onStartDownload();
        return 1;
    });
    // raise alone does not bring back a minimized window, hence showNormal first.
    OnWindowMessage(this, messages.activate, [this](CWindowMessageEvent&) -> LRESULT {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
        return 1;
    });
    OnWindowMessage(this, TabClickedMessage(), [this](CWindowMessageEvent&) { return OnTabClicked(); });
    // Answers 0 in either case, so the sender cannot tell whether telemetry was resumed.
    OnWindowMessage(this, RegisterWindowMessage(std::string(kMsgResumeTelemetryOnUsb).c_str()),
                    [this](CWindowMessageEvent&) -> LRESULT {
                        if (m_document != nullptr && m_onResumeTelemetry)
                            m_onResumeTelemetry();
                        return 0;
                    });
    OnWindowMessage(this, WM_DEVICECHANGE,
                    [this](CWindowMessageEvent& event) { return OnDeviceChange(event.m_wParam); });
    OnWindowMessage(this, RegisterWindowMessage(std::string(kMsgShowTrayIcon).c_str()),
                    [this](CWindowMessageEvent&) { return OnShowTrayIcon(); });
    OnWindowMessage(this, RegisterWindowMessage(std::string(kMsgHideTrayIcon).c_str()),
                    [this](CWindowMessageEvent&) { return OnHideTrayIcon(); });
    OnWindowMessage(this, RegisterWindowMessage(std::string(kMsgPredictionMatchFound).c_str()),
                    [this](CWindowMessageEvent& event) { return OnPredictionMatchFound(event.m_wParam); });
    OnWindowMessage(this, RegisterWindowMessage(std::string(kMsgPredictionStatus).c_str()),
                    [this](CWindowMessageEvent& event) { return OnPredictionStatus(event.m_wParam); });
    OnWindowMessage(this, RegisterWindowMessage(std::string(kMsgPredictionComplete).c_str()),
                    [this](CWindowMessageEvent&) { return OnPredictionComplete(); });
    OnWindowMessage(this, RegisterWindowMessage(std::string(kMsgPredictionAborted).c_str()),
                    [this](CWindowMessageEvent&) { return OnPredictionAborted(); });
    OnWindowMessage(this, RegisterWindowMessage(std::string(kMsgPredictionError).c_str()),
                    [this](CWindowMessageEvent&) { return OnPredictionError(); });
    OnWindowMessage(this, RegisterWindowMessage(kEnhancedButtonStopDataCollection),
                    [this](CWindowMessageEvent& event) { return OnStopLoggerDataCollection(event.m_lParam); });
    OnWindowMessage(this, RegisterWindowMessage(kEnhancedButtonDiscardData),
                    [this](CWindowMessageEvent& event) { return OnDiscardLoggerData(event.m_lParam); });
    OnWindowMessage(this, RegisterWindowMessage(kEnhancedButtonSaveVekfile),
                    [this](CWindowMessageEvent& event) { return OnSaveLoggerVekfile(event.m_lParam); });
    // The text arrives as a string in the event's data, not through the message's parameters.
    OnWindowMessage(this, WM_COPYDATA,
                    [this](CWindowMessageEvent& event) -> LRESULT { return OnCopyData(event.m_data); });
}

// Starts the watch for device changes and the server for outside programs, both tied to this
// window. Only the server's success is returned; if it fails, the device monitor stays in place.
bool CMainFrame::StartInterfaceServer()
{
    m_devices = std::make_unique<CDeviceChangeMonitor>(this);
    m_devices->Start();
    m_server = std::make_unique<CKalvixInterfaceServer>(this);
    return m_server->Start();
}

// The kind of change is not looked at: each device message leads to the same callback, which has
// to find out for itself what is connected.
LRESULT CMainFrame::OnDeviceChange(WPARAM event)
{
    (void)event;
    if (m_document != nullptr && m_onDeviceChange)
        m_onDeviceChange();
    return TRUE;
}

// Puts the same question to the document as closeEvent does; without a document nothing stands in
// the way.
BOOL CMainFrame::OnQueryEndSession()
{
    return m_document == nullptr || m_document->CanCloseFrame() ? TRUE : FALSE;
}

// On coming back to the program the graph is brought forward if a run is open, and the views are
// refreshed without a particular hint. Losing the focus changes nothing.
void CMainFrame::OnActivateApp(BOOL active)
{
    if (active && m_document != nullptr) {
        ShowGraphViewIfRunOpen();
        m_document->UpdateAllViews(kHintNone);
    }
}

void CMainFrame::DestroyCancelPrediction()
{
    // The window's Cancel may be on the call stack (its message is handled
    // here): it goes once control is back in the event loop.
    if (m_cancelPrediction == nullptr)
        return;
    CCancelPredictionDlg* dialog = m_cancelPrediction;
    // Forgotten before it is hidden and deleted, so a prediction message arriving in between finds
    // no window to write to.
    m_cancelPrediction = nullptr;
    dialog->hide();
    dialog->deleteLater();
}

// Opens the waiting state of a prediction: cancel window, disabled frame and tray icon. Returns 1
// when the icon is up and -1 when it could not be made. While the frame is disabled
// OnReadCanDoComms answers 0.
LRESULT CMainFrame::OnShowTrayIcon()
{
    DestroyCancelPrediction();
    // Made without a parent so that disabling the frame below does not disable this window too.
    // The price is that the frame must delete it itself.
    m_cancelPrediction = new CCancelPredictionDlg(nullptr);
    m_cancelPrediction->SetAbortTarget(this);
    // The window needs its final size before it can be centred on the frame.
    m_cancelPrediction->adjustSize();
    const QPoint centre = frameGeometry().center();
    m_cancelPrediction->move(centre.x() - m_cancelPrediction->width() / 2,
                             centre.y() - m_cancelPrediction->height() / 2);
    m_cancelPrediction->show();
    // The frame waits for the prediction; its cancel window stays usable.
    setEnabled(false);
    // The icon is made once and kept; later predictions only show it again.
    if (m_tray == nullptr) {
        // The icon's menu is menu 132; a double click runs its third item.
        auto tray = std::make_unique<CSystemTray>();
        m_trayToolTip = TrayToolTip(0);
        if (!tray->Create(this, kTrayCallbackMessage, m_trayToolTip, windowIcon(), kTrayIconId))
            return -1;
        // Positions count from 0, so 2 is the third item; TRUE says that the number is a position
        // and not a command id.
        tray->SetMenuDefaultItem(2, TRUE);
        // Handed over only after Create succeeded, so a failed attempt leaves m_tray null and the
        // next prediction tries again.
        m_tray = std::move(tray);
    }
    if (m_tray->IsHidden())
        m_tray->ShowIcon();
    return 1;
}

CString CMainFrame::TrayToolTip(int matches)
{
    CString tip;
    // The loaded text is used as a format and must take exactly one int. The temporary strings
    // live until the end of the statement, so the pointer stays valid during Format.
    tip.Format(static_cast<const char*>(Text(961).IsEmpty() ? CString("Predictions found: %d") : Text(961)), matches);
    return tip;
}

// The count replaces the one shown before, it is not added to it. The cancel window and the icon
// are each updated only if they exist.
LRESULT CMainFrame::OnPredictionMatchFound(WPARAM count)
{
    m_trayToolTip = TrayToolTip(static_cast<int>(count));
    if (m_cancelPrediction != nullptr)
        m_cancelPrediction->SetMatches(static_cast<int>(count));
    if (m_tray != nullptr)
        m_tray->SetTooltipText(m_trayToolTip);
    return 0;
}

// Only hides the icon, so OnShowTrayIcon can use it again. Returns 0 when no icon has been made
// yet.
LRESULT CMainFrame::OnHideTrayIcon()
{
    if (m_tray == nullptr)
        return 0;
    m_tray->HideIcon();
    return 1;
}

LRESULT CMainFrame::OnPredictionStatus(WPARAM value)
{
    CString text;
    text.Format(static_cast<const char*>(Text(1291).IsEmpty() ? CString("%d") : Text(1291)), static_cast<int>(value));
    statusBar()->showMessage(kalvix::ui::ToQString(text));
    if (m_cancelPrediction != nullptr)
        m_cancelPrediction->SetStatusText(text);
    return 0;
}

// Ends the waiting state. The callback hears how the prediction ended: 0 for complete here, 1 for
// aborted and 2 for an error in the handlers below.
LRESULT CMainFrame::OnPredictionComplete()
{
    // Enabled before the cancel window goes, so that there is a usable window to take over the
    // focus.
    setEnabled(true);
    OnHideTrayIcon();
    DestroyCancelPrediction();
    if (m_onPredictionEvent)
        m_onPredictionEvent(0);
    return 0;
}

LRESULT CMainFrame::OnPredictionAborted()
{
    // The worker may be waiting in its send of this very message: joining it
    // here would wait for ever. It is only asked to stop, and joined once
    // this handler has returned and the worker could go on.
    if (IPredictionWorker* worker = m_predictionWorker) {
        worker->RequestStop();
        // Cleared at once, so a second abort message, say from the command and the worker both,
        // does not stop and join the same worker twice.
        m_predictionWorker = nullptr;
        // The pointer is copied into the call, so the worker must stay alive until the join has
        // run.
        QTimer::singleShot(0, this, [worker] { worker->Join(); });
    }
    setEnabled(true);
    OnHideTrayIcon();
    DestroyCancelPrediction();
    if (m_onPredictionEvent)
        m_onPredictionEvent(1);
    return 0;
}

LRESULT CMainFrame::OnPredictionError()
{
    setEnabled(true);
    DestroyCancelPrediction();
    if (m_onPredictionEvent)
        m_onPredictionEvent(2);
    return 0;
}

namespace {

// The main toolbar's button of a command, with its index among the bar's
// buttons and separators; null when the command has none.
QAction* MainToolbarAction(QToolBar* bar, UINT command, int* index)
{
    CCommandRouter& router = CCommandRouter::Instance();
    // HasAction is asked first because Action may create a missing action, and a mere lookup
    // should not add one.
    QAction* action = bar != nullptr && router.HasAction(command) ? router.Action(command) : nullptr;
    const int at = CToolBarInfo::GetButtonIndex(bar, action);
    if (index != nullptr)
        *index = at;
    // An action that exists but has no button on this bar, such as a menu-only command, gives null
    // as well.
    return at >= 0 ? action : nullptr;
}

} // namespace

// Judged by the picture width in the bar's description, 32 being large. It tells what the bar was
// last built with, not what the options say now.
BOOL CMainFrame::HasLargeToolbarButtons() const
{
    int width = 0, height = 0;
    m_toolbarInfo->GetSmallImageSize(width, height);
    return m_toolbar != nullptr && width == 32 ? TRUE : FALSE;
}

void CMainFrame::EnableAllToolbarButtons(BOOL enable)
{
    CToolBarInfo::EnableAllButtons(m_toolbar, enable);
}

// A null list means there is nothing to change.
void CMainFrame::EnableToolbarButtons(BOOL enable, const CUIntArray* commands)
{
    if (commands == nullptr)
        return;
    std::vector<int> listed;
    for (INT_PTR i = 0; i < commands->GetSize(); ++i)
        listed.push_back(static_cast<int>(commands->GetAt(i)));
    CToolBarInfo::EnableButtons(m_toolbar, enable, listed);
}

// Adds the commands whose buttons are enabled now to the list given, without emptying it first.
// The button widget is asked, not the action, because buttons are enabled on the bar separately
// from the command.
void CMainFrame::GetEnabledToolbarCommands(CUIntArray& commands) const
{
    if (m_toolbar == nullptr)
        return;
    for (const SToolbarEntry& entry : m_toolbarEntries) {
        if (entry.kind == 1)
            continue;
        QAction* action = MainToolbarAction(m_toolbar, entry.command, nullptr);
        QWidget* button = CToolBarInfo::GetButtonWidget(m_toolbar, action);
        if (button != nullptr && button->isEnabled())
            commands.Add(entry.command);
    }
}

// State 1 ticks the button, any other value unticks it. When ticking, or without a bar, the result
// is 0; otherwise it is the button's index with separators counted, or a negative number if there
// is none.
int CMainFrame::SetToolbarButtonCheck(UINT command, int state)
{
    if (m_toolbar == nullptr)
        return 0;
    int index = -1;
    QAction* action = MainToolbarAction(m_toolbar, command, &index);
    if (action != nullptr) {
        action->setCheckable(true);
        action->setChecked(state == 1);
    }
    return state == 1 ? 0 : index;
}

void CMainFrame::ShowMainToolbar(BOOL show)
{
    if (m_toolbar)
        m_toolbar->setVisible(show != FALSE);
}

// Makes a window title from a menu text by dropping the access-key mark and the dots: "&Bar..."
// becomes "Bar". If the command has no text of its own, the caption of its action is used,
// provided there is one.
QString CMainFrame::MenuCommandCaption(UINT command) const
{
    QString caption = kalvix::ui::ToQString(Text(command));
    if (caption.isEmpty() && CCommandRouter::Instance().HasAction(command))
        caption = CCommandRouter::Instance().Action(command)->text();
    return caption.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
}

void CMainFrame::ShowProbeToolbar(BOOL show)
{
    if (m_probeToolbar) {
        // The title is set again at each call, because the action it may be taken from can have
        // got its caption after OnCreate.
        m_probeToolbar->setWindowTitle(MenuCommandCaption(ID_VIEW_PROBE_TOOLBAR));
        m_probeToolbar->setVisible(show != FALSE);
    }
}

bool CMainFrame::IsProbeToolBarVisible() const
{
    // Asks whether the bar itself was hidden, so the answer stays true while the whole window is
    // not on screen.
    return m_probeToolbar != nullptr && !m_probeToolbar->isHidden();
}

// Returns the bar so the caller can go on with it; null when the options do not support a logger
// bar.
QToolBar* CMainFrame::ShowLoggerToolbar(BOOL show)
{
    if (m_loggerToolbar) {
        m_loggerToolbar->setWindowTitle(MenuCommandCaption(ID_VIEW_LOGGER_TOOLBAR));
        m_loggerToolbar->setVisible(show != FALSE);
    }
    return m_loggerToolbar;
}

void CMainFrame::RecalcLayout()
{
    for (QToolBar* bar : {m_probeToolbar, m_loggerToolbar})
        if (bar != nullptr)
            bar->adjustSize();
}

// Makes the run of the clicked tab current. Returns -1 without a document or when no tab is
// selected, otherwise 0, even if the click was refused.
LRESULT CMainFrame::OnTabClicked()
{
    if (m_document == nullptr)
        return -1;
    QWidget* active = GetActiveView();
    if (active == nullptr)
        return 0;
    // The strip over the active view tells the tab.
    int selected = 0;
    // If no strip lies over the active view, selected keeps its 0 and the first run is chosen.
    for (const CVantrelTabControl* strip : m_strips)
        if (strip->parentWidget() == active) {
            selected = strip->GetSelected();
            break;
        }
    if (selected == -1)
        return -1;
    // While the logger is read or programmed the run it fills stays the
    // current one: the click is refused and the strip shows that run again.
    if (m_document->IsBusy()) {
        // FALSE keeps the present view: only the strip's selection is put back.
        if (m_document->GetCurrentIndex() >= 0)
            SelectRunTab(m_document->GetCurrentIndex(), FALSE);
        return 0;
    }
    m_document->SetCurrentEntry(selected);
    return 0;
}

// Tells an asking program whether the window is ready; a toolbar with buttons is the sign that the
// start has come that far.
LRESULT CMainFrame::OnReadCanActivate()
{
    return m_toolbarInfo->GetButtonCount() > 0 ? 1 : 0;
}

// Answers 1 only when a document exists, the logger is idle and no dialog or prediction is holding
// the window.
LRESULT CMainFrame::OnReadCanDoComms()
{
    if (m_document == nullptr || m_document->IsLoggerBusy())
        return 0;
    // A modal dialog disables the main window.
    if (!isEnabled() || QApplication::activeModalWidget() != nullptr)
        return 0;
    return 1;
}

// Opens the file named in a text sent by another program. FALSE means that the text is not meant
// for this window or that the file cannot be taken now; TRUE means that the request was dealt
// with.
BOOL CMainFrame::OnCopyData(const std::string& payload)
{
    // The text ends at its zero byte, and never later than the payload.
    const size_t end = payload.find('\0');
    // With the payload "KALVIX-a", a zero byte and further bytes, the text is "KALVIX-a". Without
    // a zero byte the whole payload is used.
    const std::string text = payload.substr(0, end == std::string::npos ? payload.size() : end);
    if (text.compare(0, std::char_traits<char>::length(kCopyDataPrefix), kCopyDataPrefix) != 0)
        return FALSE;
    if (m_document == nullptr)
        return TRUE;
    const CString path(text.substr(std::char_traits<char>::length(kCopyDataPrefix)).c_str());
    // The current run must not change under an open analysis tool or the oven start tool.
    if (m_document->IsAnyAnalysisToolOpen() || m_document->IsOvenStartToolOpen())
        return FALSE;
    if (m_document->IsRealTimeModeActive()
        && !(m_context.options != nullptr && m_context.options->GetAllowMultipleFilesInRealTime()
             && m_context.productFamily != kProductAmbrel))
        return FALSE;
    // For kProductAmbrel the request is refused while a run is open.
    if (m_context.productFamily == kProductAmbrel && m_document->GetVekfile() != nullptr)
        return FALSE;
    int index = -1;
    // A file that is already open is brought to the front instead of being opened a second time.
    if (m_document->FindOpenFile(path, &index))
        m_document->SetCurrentEntry(index);
    else
        m_document->OpenVekfile(path);
    // Reached only when the request was accepted, so a refused one does not push the window in
    // front of the user's work.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Closing and geometry

void CMainFrame::SaveFrameState()
{
    // Called from closeEvent after the document has agreed to close. It saves the splitter share,
    // the window's place and the toolbar state, each independently of the others.
    if (m_context.options == nullptr)
        return;
    if (QSplitter* splitter = GetSplitter(0)) {
        // The share of the panes' own height: a window smaller than the
        // screen gets back the layout it had, not a smaller graph at every
        // start.
        const QList<int> sizes = splitter->sizes();
        int total = 0;
        for (int size : sizes)
            total += size;
        // A splitter that has not been laid out yet has a total height of 0; the share saved
        // earlier is then kept. Panes of 600 and 400 are saved as the share of 600 in 1000.
        if (!sizes.isEmpty() && total > 0)
            m_context.options->SetSplitterBarPosition(SplitterUpperShare(sizes.front(), total));
    }
    if (isVisible() && m_context.options->GetMaintainApplicationPosition()) {
        // A minimized or maximized window is saved as four zeros instead of the rectangle it has
        // at that moment.
        const bool plain = !isMinimized() && !isMaximized();
        const QRect r = geometry();
        m_context.options->SetApplicationPositionLeft(plain ? r.left() : 0);
        m_context.options->SetApplicationPositionTop(plain ? r.top() : 0);
        // QRect::right() is the last column inside the rectangle, so one is added to save the
        // edge: left 100 and width 800 give right() 899 and a saved 900. The bottom is treated the
        // same way.
        m_context.options->SetApplicationPositionRight(plain ? r.right() + 1 : 0);
        m_context.options->SetApplicationPositionBottom(plain ? r.bottom() + 1 : 0);
    }
    if (CIniFile* ini = m_context.options->GetIniFile()) {
        // The list RestoreBarsAndMenus checks before it trusts the state in the next entry; both
        // must be written together.
        ini->WriteString(kToolbarStateSummary, "Bars", kMainToolbarName);
        // Qt's state is binary, and the hex form makes it plain text for the ini file.
        ini->WriteString(kToolbarStateSummary, "State", saveState().toHex().toStdString());
        // Whether the main toolbar floats, where from the frame's corner,
        // upright or lying, and in how many rows.
        const bool floating = m_toolbar != nullptr && m_toolbar->isWindow();
        ini->WriteInt(kMainToolbarBarState, "Floating", floating ? 1 : 0);
        // For a docked bar the old place stays in the file but is not read, because "Floating" is
        // 0.
        if (floating) {
            const QPoint offset = m_toolbar->pos() - geometry().topLeft();
            ini->WriteInt(kMainToolbarBarState, "FloatStyle",
                          m_toolbar->orientation() == Qt::Vertical ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP);
            ini->WriteInt(kMainToolbarBarState, "FloatX", offset.x());
            ini->WriteInt(kMainToolbarBarState, "FloatY", offset.y());
            ini->WriteInt(kMainToolbarBarState, "Rows", CToolBarInfo::GetBarRows(m_toolbar));
        }
    }
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The document is asked first; on a refusal nothing has been saved or shut down, and the
    // window goes on as before.
    if (m_document != nullptr && !m_document->CanCloseFrame()) {
        event->ignore();
        return;
    }
    // Has to run while the window is still visible, since the position is saved only for a visible
    // window.
    SaveFrameState();
    if (m_kalvixView != nullptr)
        m_kalvixView->PrepareToClose();
    event->accept();
}

// Qt delivers the later drop only if this event is accepted, so dragged content without URLs, such
// as plain text, never reaches dropEvent.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (m_document == nullptr)
        return;
    // Several files can be dropped at once and are opened one after the other. Web addresses and
    // other URLs that are no local file are passed over.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
        {
            CString path;
            // A name that cannot be converted skips this file only; the rest of the drop goes on.
            if (!kalvix::ui::ToCPathOrTell(url.toLocalFile(), path))
                continue;
            // A handler given in the context takes precedence; the document opens the file itself
            // only when there is none.
            if (m_context.openDocumentFile)
                m_context.openDocumentFile(path);
            else
                m_document->OpenFromOutside(path);
        }
    event->acceptProposedAction();
}

// Called by the timer made in OnCreate. Hidden bars are left out to spare the work, and are caught
// up at the first tick after they are shown.
void CMainFrame::UpdateToolbarButtons()
{
    CCommandRouter& router = CCommandRouter::Instance();
    for (QToolBar* bar : {m_toolbar, m_probeToolbar, m_loggerToolbar})
        if (bar != nullptr && !bar->isHidden())
            router.UpdateWidget(bar);
}
