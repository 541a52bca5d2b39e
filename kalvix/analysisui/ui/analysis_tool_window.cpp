/*
 * Builds the window's controls in code and keeps its two time edits, the recipe and the graph in
 * step. The constructor lays out the controls, and a derived class then calls SetUpCommon, which
 * reads the recipe window, fills the alarm grid and raises m_bSetUp; until then data exchange, OK
 * and Cancel leave the recipe alone. Typed and dragged times go straight to the recipe and are
 * announced by a broadcast, so Cancel has to write the opening times back. m_bReady mutes the edit
 * handler while code fills the edits. Both ways of closing end in Finish.
 */
#include "kalvix/analysisui/ui/analysis_tool_window.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysisui/ui/alarm_grids/alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/result_grids/grid_formatting.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace analysis_tool_window {

constexpr int kToolWindowTitleId = 1000;
constexpr UINT IDS_TOOL_END_BEFORE_START = 34601;
constexpr UINT IDS_TOOL_MORE = 34602;
constexpr UINT IDS_TOOL_LESS = 34603;
constexpr const char* kToolOptionsChanged = "Analysis View: Options Changed";
// The window's corner stands this far inside the main window's.
constexpr int kToolWindowRightMargin = 10;
constexpr int kToolWindowBottomMargin = 30;

} // namespace analysis_tool_window

using namespace analysis_tool_window;

// The run and the analysis are kept as plain pointers and are not deleted here, so they have to
// outlive the window. The derived class cannot be asked for anything yet: its overrides are not
// active while this constructor runs.
CAnalysisToolWindow::CAnalysisToolWindow(UINT templateId, QWidget* parent, CVekfile* run, CAnalysis* analysis)
    : CDialog(templateId, parent), m_run(run), m_analysis(analysis)
{
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(analysis != nullptr ? kalvix::ui::ToQString(analysis->GetName()) : QString());
    layout->addWidget(AddControl(title, kToolWindowTitleId));
    auto* note = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    layout->addWidget(AddControl(note, IDC_TOOL_READ_ONLY));
    note->hide();
    auto* frame = new QGroupBox;
    AddControl(frame, IDC_TOOL_FRAME);
    m_pContent = new QVBoxLayout(frame);
    auto* times = new QHBoxLayout;
    times->addWidget(new QLabel(QStringLiteral("From")));
    times->addWidget(AddControl(new QLineEdit, IDC_TOOL_START));
    times->addWidget(new QLabel(QStringLiteral("to")));
    times->addWidget(AddControl(new QLineEdit, IDC_TOOL_END));
    times->addWidget(AddControl(new QLabel, IDC_TOOL_TIME_UNIT));
    m_pContent->addLayout(times);
    m_pAlarmSection = new QWidget;
    auto* alarms = new QVBoxLayout(m_pAlarmSection);
    alarms->setContentsMargins(0, 0, 0, 0);
    alarms->addWidget(AddControl(new QLabel(QStringLiteral("Alarms")), IDC_TOOL_ALARM_LABEL));
    alarms->addWidget(AddControl(new QLabel, IDC_TOOL_ALARM_NOTE));
    auto* place = new QWidget;
    // SetUpCommon finds this empty holder by its object name and puts the grid into its layout, so
    // the two strings must stay equal.
    place->setObjectName(QStringLiteral("toolAlarmPlace"));
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    alarms->addWidget(place);
    m_pContent->addWidget(m_pAlarmSection);
    layout->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    m_pMoreLess = new QPushButton;
    buttons->addWidget(AddControl(m_pMoreLess, IDC_TOOL_MORE_LESS));
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* help = new QPushButton(QStringLiteral("Help"));
    buttons->addWidget(AddControl(ok, IDOK));
    buttons->addWidget(AddControl(cancel, IDCANCEL));
    buttons->addWidget(AddControl(help, IDC_TOOL_HELP));
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(m_pMoreLess, &QPushButton::clicked, this, [this] { OnMoreLess(); });
    // Help and F1: the window's own topic.
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    ConnectHelpKey(this, [this] { OnHelp(); });
    // textChanged also fires when code sets the text, not only when the user types, which is why
    // OnTimeEdited checks m_bReady first.
    for (int id : {int(IDC_TOOL_START), int(IDC_TOOL_END)})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textChanged, this, [this, id] { OnTimeEdited(id); });
    // A live run: the window gives up as Cancel does after two minutes.
    if (run != nullptr && run->IsRealTime()) {
        m_pAutoCancel = std::make_unique<CTimer>();
        m_pAutoCancel->CreateTimerWindow(this);
        m_pAutoCancel->SetCallback([this](const STimerTick&) {
            OnAutoCancel();
            return 0;
        });
        m_pAutoCancel->SetInterval(kAnalysisSheetAutoCancelMs);
        // The time runs from construction, and nothing in this class restarts it when the user
        // types or clicks.
        m_pAutoCancel->Start();
    }
}

void CAnalysisToolWindow::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(GetTemplateId());
}

// The timer's callback captures this window, so the timer window is taken down before the members
// go.
CAnalysisToolWindow::~CAnalysisToolWindow()
{
    if (m_pAutoCancel)
        m_pAutoCancel->DestroyWindow();
}

BOOL CAnalysisToolWindow::Create(UINT templateId, QWidget* parent)
{
    if (templateId != GetTemplateId())
        return FALSE;
    // Qt::Tool keeps the dialog a window of its own although it has a parent. Qt hides a widget
    // when its parent is set this way.
    setParent(parent, Qt::Tool);
    EnsureInitialised();
    return TRUE;
}

bool CAnalysisToolWindow::IsProcessFileEditable() const
{
    return CAnalysisPropertySheet::IsRunProcessFileEditable(m_run);
}

bool CAnalysisToolWindow::IsAlarmSectionShown() const
{
    // Asks whether the section would show if the window did, so the answer also holds while the
    // window itself is hidden.
    return m_pAlarmSection->isVisibleTo(const_cast<CAnalysisToolWindow*>(this));
}

// The message goes to the descendants of the parent, the main window; without a parent nothing is
// sent.
void CAnalysisToolWindow::Broadcast(const char* name, WPARAM wParam, LPARAM lParam) const
{
    if (QWidget* main = parentWidget())
        SendMessageToDescendants(main, RegisterWindowMessage(name), wParam, lParam);
}

bool CAnalysisToolWindow::SetUpCommon(std::unique_ptr<CAlarmGrid> grid, CAnalysisParameters* alarms,
                                      int visibleRows, int compact)
{
    // The owner has to supply the formatter before this point. On failure the passed grid is
    // destroyed with its unique_ptr and m_bSetUp stays 0.
    if (m_formatter == nullptr || m_run == nullptr || !GetRecipeWindow(m_startMs, m_endMs))
        return false;
    m_bEditable = IsProcessFileEditable() ? 1 : 0;
    // Kept apart from m_startMs and m_endMs, which dragging and OK overwrite; OnCancel writes this
    // pair back.
    m_openingStartMs = m_startMs;
    m_openingEndMs = m_endMs;
    kalvix::ui::SetControlText(GetDlgItem(IDC_TOOL_TIME_UNIT),
                               TimeAxisUnitLabel(*m_formatter, IsTimeOfDayEntry()).c_str());
    for (int id : {int(IDC_TOOL_START), int(IDC_TOOL_END)})
        kalvix::settings::EnableItem(this, id, m_bEditable);
    m_pAlarmGrid = std::move(grid);
    auto* place = findChild<QWidget*>(QStringLiteral("toolAlarmPlace"));
    m_pAlarmGrid->Create(0, CRect(0, 0, 400, 60), place, IDC_TOOL_ALARM_GRID);
    place->layout()->addWidget(m_pAlarmGrid.get());
    m_pAlarmGrid->Initialize();
    if (m_useGridFont)
        ApplyGridFont(m_pAlarmGrid.get(), m_gridFontHeight);
    // The grid gets its formatter, run, alarms and edit state before FillGrid, so that the first
    // fill already works from them.
    m_pAlarmGrid->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(m_formatter);
    m_pAlarmGrid->m_nProbeCount = m_run->GetProbeCount(false, true);
    m_pAlarmGrid->m_pProbeColours = const_cast<CProbeColors*>(m_probeColours);
    m_pAlarmGrid->m_pAnalysisParameters = alarms;
    m_pAlarmGrid->SetVekfile(m_run);
    m_pAlarmGrid->m_pHelpUtility = m_help;
    m_pAlarmGrid->m_bEditable = m_bEditable;
    m_pAlarmGrid->m_nMaxVisibleRows = visibleRows;
    m_pAlarmGrid->FillGrid();
    connect(m_pAlarmGrid.get(), &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE*, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED)
            OnAlarmGridClicked();
    });
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_pAlarmGrid.get(), [] { return kalvix::settings::SAlarmGridColumns{1, 2, 3}; }, [] { return false; });
    kalvix::settings::ShowItem(this, IDC_TOOL_READ_ONLY, !m_bEditable);
    // DoDataExchange returns early while this is 0, so it must be set before UpdateData can load
    // the times.
    m_bSetUp = 1;
    m_bReady = 1;
    UpdateData(FALSE);
    // More/Less flips the flag: the window opens as the flag remembers.
    m_bCompact = compact ? 0 : 1;
    // With compact 1, m_bCompact is 0 at this point; the call turns it to 1 and passes that same
    // state to OnCompactChanged.
    OnMoreLess();
    return true;
}

void CAnalysisToolWindow::OnMoreLess()
{
    m_bCompact = m_bCompact ? 0 : 1;
    OnCompactChanged(m_bCompact != 0);
    // A grid with a single row counts as having nothing to show unless the derived class says
    // otherwise.
    const bool alarmRows = m_pAlarmGrid && (m_pAlarmGrid->GetRowCount() > 1 || ShowsSingleAlarmRow());
    m_pAlarmSection->setVisible(!m_bCompact && alarmRows);
    for (QWidget* section : ExtraSections())
        section->setVisible(!m_bCompact);
    kalvix::ui::SetControlText(m_pMoreLess, kalvix::ui::LoadKitString(m_bCompact ? IDS_TOOL_MORE : IDS_TOOL_LESS));
    // The new size must be settled first, because the placing subtracts width and height. Each
    // click therefore also moves the window back to the corner.
    adjustSize();
    PlaceNearMainWindowCorner();
}

void CAnalysisToolWindow::PlaceNearMainWindowCorner()
{
    const QWidget* main = parentWidget();
    if (main == nullptr)
        return;
    const QRect area = main->geometry();
    // With the main window's right edge at 1199 and a width of 300, the left edge lands at 1199 -
    // 10 - 300 = 889.
    move(area.right() - kToolWindowRightMargin - width(), area.bottom() - kToolWindowBottomMargin - height());
}

// Both conditions count: with a time-of-day format but a run without a start date and time, the
// edits are read as run time.
bool CAnalysisToolWindow::IsTimeOfDayEntry() const
{
    return m_formatter != nullptr && m_run != nullptr && m_formatter->IsTimeOfDayFormat() && m_run->HasStartDateTime();
}

std::string CAnalysisToolWindow::FormatWindowTime(std::int64_t runTimeMs) const
{
    if (m_formatter == nullptr)
        return {};
    if (m_run == nullptr)
        return m_formatter->FormatTime(runTimeMs);
    // A time of day while the user's format asks for one, else run time.
    return m_formatter->FormatRunTime(m_run->GetStartDateTime(), m_run->GetFirstStartTime().GetMilliseconds(), 0,
                                      runTimeMs, false, 0);
}

std::int64_t CAnalysisToolWindow::ToRunTime(std::int64_t typedMs) const
{
    if (!IsTimeOfDayEntry())
        return typedMs;
    CMilliseconds time(typedMs);
    m_run->TimeOfDayToRunTime(time);
    return time.GetMilliseconds();
}

void CAnalysisToolWindow::ExchangeTimes(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate) {
        kalvix::ui::SetControlText(GetDlgItem(IDC_TOOL_START), FormatWindowTime(m_startMs).c_str());
        kalvix::ui::SetControlText(GetDlgItem(IDC_TOOL_END), FormatWindowTime(m_endMs).c_str());
        return;
    }
    std::int64_t start = m_startMs;
    std::int64_t end = m_endMs;
    // Times of day are read as clock times.
    const bool clock = IsTimeOfDayEntry();
    CUnitsExchange::DDX_Time(pDX, IDC_TOOL_START, start, !clock, 0, false, 0, clock, true);
    CUnitsExchange::DDX_Time(pDX, IDC_TOOL_END, end, !clock, 0, false, 0, clock, true);
    // Both times become run times before they are compared. Equal times pass, as only an end below
    // the start is refused.
    start = ToRunTime(start);
    end = ToRunTime(end);
    if (end < start) {
        AfxMessageBox(IDS_TOOL_END_BEFORE_START, MB_ICONEXCLAMATION);
        pDX->PrepareEditCtrl(IDC_TOOL_START);
        pDX->Fail();
    }
    m_startMs = start;
    m_endMs = end;
}

void CAnalysisToolWindow::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!m_bSetUp)
        return;
    // The exchange routines work with this window's formatter for the length of the scope.
    CExchangeFormatterScope scope(m_formatter);
    const int ready = m_bReady;
    // Loading sets the edits' text and so fires textChanged; at 0, OnTimeEdited ignores it and
    // neither the recipe nor the graph is touched.
    m_bReady = 0;
    ExchangeTimes(pDX);
    m_bReady = ready;
    // The grid is validated only when saving, and after the times.
    if (pDX->m_bSaveAndValidate && m_pAlarmGrid)
        DDV_Grid(pDX, m_pAlarmGrid.get());
}

void CAnalysisToolWindow::OnTimeEdited(int id)
{
    if (!m_bReady || !m_bEditable || m_formatter == nullptr || m_run == nullptr)
        return;
    std::int64_t value = 0;
    const CString text = kalvix::ui::GetControlText(GetDlgItem(id));
    const bool clock = IsTimeOfDayEntry();
    // Text that does not parse, such as a half-typed time, is ignored and the recipe keeps its
    // last good value.
    if (!m_formatter->ParseTimeText(text.GetString(), value, !clock, 0, false, 0, clock, true))
        return;
    value = ToRunTime(value);
    std::int64_t start = 0;
    std::int64_t end = 0;
    GetRecipeWindow(start, end);
    // Only the edited side changes and the other comes from the recipe: with 1000 to 5000 stored
    // and 6000 typed as the end, 1000 and 6000 are written.
    std::int64_t& changed = id == IDC_TOOL_START ? start : end;
    // A text change that still means the same time stops here, without a broadcast.
    if (changed == value)
        return;
    changed = value;
    SetRecipeWindow(start, end);
    // lParam 1 tells a typed change from a dragged one, which sends 0.
    Broadcast(ChangeMessageName(), 0, 1);
}

void CAnalysisToolWindow::SetTimeWindow(double startMs, double endMs)
{
    if (m_run == nullptr || m_formatter == nullptr)
        return;
    // The cast drops fractions of a millisecond: 1500.9 becomes 1500.
    m_startMs = static_cast<std::int64_t>(startMs);
    m_endMs = static_cast<std::int64_t>(endMs);
    // With the handler active, setting the first edit would write the new start with the old end
    // to the recipe and broadcast that mixture.
    m_bReady = 0;
    kalvix::ui::SetControlText(GetDlgItem(IDC_TOOL_START), FormatWindowTime(m_startMs).c_str());
    kalvix::ui::SetControlText(GetDlgItem(IDC_TOOL_END), FormatWindowTime(m_endMs).c_str());
    m_bReady = 1;
    SetRecipeWindow(m_startMs, m_endMs);
    Broadcast(ChangeMessageName(), 0, 0);
}

void CAnalysisToolWindow::Finish(int result)
{
    EndDialog(result);
    Broadcast(ShowMessageName(), 0, 0);
    // wParam is 0 after OK and 1 after Cancel, including the automatic one.
    Broadcast(kToolOptionsChanged, result == IDOK ? 0 : 1, 1);
    if (m_closeRequest) {
        // The owner may destroy this window inside the call, and m_closeRequest with it. The local
        // copy keeps the function alive while it runs, and no member is used after it.
        const std::function<void()> request = m_closeRequest;
        request();
    }
}

void CAnalysisToolWindow::OnAutoCancel()
{
    // Stopped first so that it does not fire again while the window closes.
    if (m_pAutoCancel)
        m_pAutoCancel->Stop();
    OnCancel();
}

// A window that was never set up, or is read-only, closes without storing. On an editable one, a
// failed exchange keeps the window open.
void CAnalysisToolWindow::OnOK()
{
    if (!m_bSetUp) {
        Finish(IDOK);
        return;
    }
    if (m_bEditable && !UpdateData(TRUE))
        return;
    if (m_bEditable) {
        // The window snapped to the run's samples.
        CZoom zoom(CMilliseconds(m_startMs), CMilliseconds(m_endMs), 0.0, 0.0);
        m_run->RoundZoomToSampleGrid(&zoom, 0);
        // Taken back before StoreOnOK, which stores these members and not the text of the edits.
        m_startMs = zoom.GetStartTime().GetMilliseconds();
        m_endMs = zoom.GetEndTime().GetMilliseconds();
        StoreOnOK();
    }
    Finish(IDOK);
}

void CAnalysisToolWindow::OnCancel()
{
    if (m_bSetUp) {
        // Typing and dragging have already changed the recipe, so closing alone would keep their
        // times.
        SetRecipeWindow(m_openingStartMs, m_openingEndMs);
        RestoreOnCancel();
    }
    Finish(IDCANCEL);
}
