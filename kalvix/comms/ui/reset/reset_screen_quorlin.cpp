/*
 * Runs a reset screen on which one run can be extended with repeated runs, several events and a
 * stop condition. The mode list sets three flags, and these decide which controls show and which
 * way StoreParameters writes the result. Each event keeps a 64-bit mask of its probe buttons; the
 * buttons show the mask of m_nCurrentEvent, so it has to be stored before another event is shown
 * and loaded afterwards. OnInitDialog creates the controls first, then loads the values, and only
 * then sorts the widgets into columns. Closing goes through StoreAndClose or Cancel, with
 * m_bCloseFlag telling a finished screen from a change of layout.
 */
#include "kalvix/comms/ui/reset/reset_screen_quorlin.h"

#include "kalvix/comms/ui/reset/reset_screen_texts.h"

#include "kalvix/comms/ui/comms_ui_texts.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/controls/ui/buttons/button_list_ctrl.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"

#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

namespace {

// The captions of the mode buttons.
constexpr UINT kQuorlinMultiRunText = 1867;
constexpr UINT kQuorlinSeveralEventsText = 2853;
constexpr UINT kQuorlinStopConditionText = 2857;
// The basic layout's switch.
constexpr UINT kQuorlinMoreSettingsText = 1868;
// The pictures beside the notes on shared probes and on live readings, and
// the clock beside the logger's status.
constexpr UINT kQuorlinSharedProbesPicture = 1579;
constexpr UINT kQuorlinEventModePicture = 3437;
constexpr UINT kQuorlinStatusLinePicture = 3183;
// The mode list's buttons and the gaps between them.
constexpr int kQuorlinModeButtonHeight = 60;
constexpr int kQuorlinModeListGap = 6;
// A humidity probe's button stands for its two channels.
constexpr int kQuorlinHumidityProbe = 3;

} // namespace

// ---- the Quorlin loggers

CResetScreenQuorlinDlg::CResetScreenQuorlinDlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
    m_nMaxEvents = 10;
    // The channels' live readings are shown while the screen is open.
    m_bMeterGrid = 1;
    // Each event records in its own logging mode, and the list marks
    // those on radio telemetry.
    m_bPerEventModes = 1;
    m_bEventModeMarks = 1;
    // Each event records the probes chosen for it.
    m_bEventProbeMasks = 1;
    // The large pictures of the probes' types stand above their buttons;
    // the VT5's probes are all of one kind and show none.
    m_bProbeTypePictures = m_nLoggerType == 25 ? 0 : 1;
    m_nProbePictureSet = 1;
}

// Turns a mode's control id into its position in the mode list. An unknown id gives -1, and
// callers elsewhere in this class test for an index of at least 0 before using it.
int CResetScreenQuorlinDlg::GetModeIndex(int mode) const
{
    switch (mode) {
    case IDC_RESET_MODE_MULTI_RUN: return m_nMultiRunIndex;
    case IDC_RESET_MODE_EVENTS: return m_nEventsIndex;
    case IDC_RESET_MODE_STOP: return m_nStopIndex;
    default: return -1;
    }
}

// The order matters: the mode list must exist before its buttons can be set, ShowParameters must
// have loaded the events before their list is created, and ArrangeColumns comes after the controls
// it moves. With more probes than fit one row, the per-row count is rounded up, so 15 probes make
// two rows of 8 places.
BOOL CResetScreenQuorlinDlg::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    if (m_bMultiEvent)
        CreateModeList();
    const QString switchCaption = ResetScreenText(m_bMultiEvent ? IDS_RESET_BASIC_SETTINGS : kQuorlinMoreSettingsText);
    auto* layoutSwitch = new QPushButton(switchCaption, this);
    AddControl(layoutSwitch, IDC_RESET_SWITCH_LAYOUT);
    connect(layoutSwitch, &QPushButton::clicked, this, [this] { OnSwitchLayout(); });
    auto* add = new QPushButton(ResetScreenText(IDS_RESET_ADD_EVENT), this);
    auto* remove = new QPushButton(ResetScreenText(IDS_RESET_REMOVE_EVENT), this);
    AddControl(add, IDC_RESET_ADD_EVENT);
    AddControl(remove, IDC_RESET_REMOVE_EVENT);
    // ArrangeControls follows because the number of events can change which buttons and notes
    // apply, and the window is then fitted to what is shown.
    connect(add, &QPushButton::clicked, this, [this] {
        OnAddEvent();
        ArrangeControls();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        OnRemoveEvent();
        // The event now shown brings its own probes.
        ShowEventProbes();
        ArrangeControls();
    });
    // The combined condition's date and time belongs to a run that does
    // not repeat.
    if (auto* setUp = GetDlgItemAs<QPushButton>(IDC_RESET_COMBINED_SETUP)) {
        // Drops the connections already made from this button to the screen, so that a click runs
        // OnCombinedTrigger alone and not an earlier handler as well.
        setUp->disconnect(this);
        connect(setUp, &QPushButton::clicked, this, [this] { OnCombinedTrigger(); });
    }
    CreateNotes();
    // One row up to 12 probes (9 on the VT5), else two rows.
    if (m_nProbes <= (m_nLoggerType == 25 ? 9 : 12))
        CreateProbeButtons(1, m_nProbes);
    else
        CreateProbeButtons(2, (m_nProbes + 1) / 2);
    // The starting modes are read back from the logger's attributes and the trigger plan. A
    // trigger option B of 1 leaves the events mode off, while 3 turns it on. The index tests keep
    // a mode that the list does not offer from being switched on.
    if (m_bMultiEvent) {
        CTriggerDefinitions* plan = m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0);
        m_bMultiRun = m_nMultiRunIndex >= 0 && m_attributes.GetSingleRunFlag() == 0 ? 1 : 0;
        m_bSeveralEvents = m_nEventsIndex >= 0 && m_attributes.GetTriggerOptionB() > 1 ? 1 : 0;
        m_bStopTrigger = m_nStopIndex >= 0 && plan && plan->GetEndTrigger()->GetDefinedFlag() ? 1 : 0;
        const struct {
            int index;
            int on;
        } states[] = {{m_nMultiRunIndex, m_bMultiRun},
                      {m_nEventsIndex, m_bSeveralEvents},
                      {m_nStopIndex, m_bStopTrigger}};
        for (const auto& state : states)
            if (state.index >= 0 && state.on)
                m_pModeList->SetItemState(state.index, 1);
    }
    // Must follow the flags above and precede ShowParameters. A value other than 1 is how
    // OnCombinedTrigger recognises a repeated run.
    m_nProfiles = m_bMultiRun ? 10 : 1;
    ShowParameters();
    // The events are chosen from their list and edited in the controls.
    if (m_bMultiEvent && HasEventsButton())
        CreateEventButtonList();
    // The event list has to exist by now, because ArrangeColumns looks it up by id to move it into
    // the event group.
    ArrangeColumns();
    if (m_bStopTrigger)
        OnStopTriggerChoice();
    UpdateRunDuration();
    UpdateModeAvailability();
    ShowHotDataWarning();
    ArrangeControls();
    return FALSE;
}

void CResetScreenQuorlinDlg::CreateModeList()
{
    // The list tells its clicks to a holder of its own: the screen's
    // handler of that message serves the event list.
    auto* holder = new QWidget(this);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    m_pModeList = new CButtonListCtrl(holder);
    m_pModeList->m_nButtonHeight = kQuorlinModeButtonHeight;
    m_pModeList->m_nGap = kQuorlinModeListGap;
    m_pModeList->setMinimumWidth(100);
    AddControl(m_pModeList, IDC_RESET_MODE_LIST);
    column->addWidget(m_pModeList);
    column->addStretch(1);
    const struct {
        int value;
        UINT text;
        bool offered;
        int* index;
    } modes[] = {{IDC_RESET_MODE_MULTI_RUN, kQuorlinMultiRunText, true, &m_nMultiRunIndex},
                 {IDC_RESET_MODE_EVENTS, kQuorlinSeveralEventsText, HasEventsButton(), &m_nEventsIndex},
                 {IDC_RESET_MODE_STOP, kQuorlinStopConditionText, true, &m_nStopIndex}};
    // The item count before AddItem is the position the new button will take. When the events mode
    // is not offered, the stop condition therefore moves up from index 2 to index 1, which is why
    // the indexes are stored and not fixed.
    for (const auto& mode : modes) {
        if (!mode.offered)
            continue;
        *mode.index = m_pModeList->GetItemCount();
        m_pModeList->AddItem(LoadCommsUiText(mode.text), mode.value);
    }
    // One gap above the first button and one below each: three modes need 6 + 3 * (6 + 60) = 204
    // pixels, two need 138.
    m_pModeList->setMinimumHeight(kQuorlinModeListGap +
                                  m_pModeList->GetItemCount() * (kQuorlinModeListGap + kQuorlinModeButtonHeight));
    kalvix::ui::OnWindowMessage(holder, RegisterWindowMessage(kButtonListClickedMessage),
                                [this](CWindowMessageEvent& event) {
                                    // wParam carries the id of the list that was clicked and
                                    // lParam the position of the button in it. Messages from
                                    // another list are ignored.
                                    if (static_cast<int>(event.m_wParam) == IDC_RESET_MODE_LIST)
                                        OnModeListClicked(static_cast<int>(event.m_lParam));
                                    return LRESULT{0};
                                });
}

// Empties the dialog's single box layout and deals its contents out to columns, from left to
// right: modes, events, main, stop. The main column alone has a stretch factor, so it takes the
// spare width. Nothing happens when the layout is not a box or is empty, since the last row is
// taken off without a further check.
void CResetScreenQuorlinDlg::ArrangeColumns()
{
    auto* box = qobject_cast<QBoxLayout*>(layout());
    if (box == nullptr || box->count() == 0)
        return;
    // The last row holds OK, Cancel and Help; the switch goes before them.
    QLayoutItem* buttonRow = box->takeAt(box->count() - 1);
    auto* columns = new QHBoxLayout;
    auto* eventGroup = new QGroupBox(ResetScreenText(IDS_RESET_EVENTS_GROUP), this);
    AddControl(eventGroup, IDC_RESET_EVENT_GROUP);
    auto* eventColumn = new QVBoxLayout(eventGroup);
    // The list inside tells its clicks to the group: they go on to the
    // screen.
    const UINT clicked = RegisterWindowMessage(kButtonListClickedMessage);
    // The shown event's probes are saved before the click is passed on, because the screen's
    // handler may change m_nCurrentEvent. Clicking event 2 while event 0 is shown stores the
    // buttons into event 0 first and then shows the mask of event 2. Saving afterwards would write
    // event 0's buttons into event 2.
    kalvix::ui::OnWindowMessage(eventGroup, clicked, [this, clicked](CWindowMessageEvent& event) {
        const int shown = m_nCurrentEvent;
        StoreShownEventProbes();
        const LRESULT result = SendMessage(this, clicked, event.m_wParam, event.m_lParam);
        if (m_nCurrentEvent != shown)
            ShowEventProbes();
        return result;
    });
    auto* mainColumn = new QVBoxLayout;
    auto* stopColumn = new QVBoxLayout;
    QWidget* stopGroup = nullptr;
    // The stop controls are moved as a group only if the radio sits in a container of its own; if
    // its parent is the screen itself, there is no group to move.
    if (QWidget* stopRadio = GetDlgItem(IDC_RESET_STOP_MANUAL); stopRadio && stopRadio->parentWidget() != this)
        stopGroup = stopRadio->parentWidget();
    QWidget* modeHolder = m_pModeList ? m_pModeList->parentWidget() : nullptr;
    const QWidget* eventWidgets[] = {GetDlgItem(IDC_RESET_EVENT_LIST), GetDlgItem(IDC_RESET_ADD_EVENT),
                                     GetDlgItem(IDC_RESET_REMOVE_EVENT)};
    QWidget* layoutSwitch = GetDlgItem(IDC_RESET_SWITCH_LAYOUT);
    // takeAt hands over ownership of the item. A nested layout is its own item, so it is passed on
    // and not deleted; a spacer is passed on too. For a widget only the wrapping item is deleted,
    // and the widget lives on in its new column.
    while (box->count() > 0) {
        QLayoutItem* item = box->takeAt(0);
        if (QLayout* sub = item->layout()) {
            mainColumn->addLayout(sub);
            continue;
        }
        QWidget* widget = item->widget();
        if (widget == nullptr) {
            mainColumn->addItem(item);
            continue;
        }
        delete item;
        if (std::find(std::begin(eventWidgets), std::end(eventWidgets), widget) != std::end(eventWidgets))
            eventColumn->addWidget(widget);
        else if (widget == stopGroup || widget == GetDlgItem(IDC_RESET_STOP_WARNING))
            stopColumn->addWidget(widget);
        else if (widget != layoutSwitch)
            mainColumn->addWidget(widget);
    }
    // The event group: the list, then add and remove under it.
    for (const int id : {IDC_RESET_EVENT_LIST, IDC_RESET_ADD_EVENT, IDC_RESET_REMOVE_EVENT})
        if (QWidget* widget = GetDlgItem(id); widget && eventColumn->indexOf(widget) < 0)
            eventColumn->addWidget(widget);
    eventColumn->addStretch(1);
    stopColumn->addStretch(1);
    if (modeHolder != nullptr) {
        auto* modeColumn = new QVBoxLayout;
        columns->addLayout(modeColumn);
        modeColumn->addWidget(modeHolder);
    }
    columns->addWidget(eventGroup);
    columns->addLayout(mainColumn, 1);
    columns->addLayout(stopColumn);
    box->addLayout(columns);
    // The button row goes back last, so it stays below the columns. The layout switch was left out
    // of the columns above because it belongs at the front of this row.
    if (QLayout* row = buttonRow->layout()) {
        if (auto* buttons = qobject_cast<QBoxLayout*>(row); buttons && layoutSwitch)
            buttons->insertWidget(0, layoutSwitch);
        box->addLayout(row);
    } else {
        box->addItem(buttonRow);
    }
}

// Builds the notes hidden; the Show and Update methods reveal them later by control id. The clock
// picture is given no id, so addNote keeps it in m_pStatusLinePicture, and code that hides the
// status line must hide that picture separately.
void CResetScreenQuorlinDlg::CreateNotes()
{
    auto* column = new QVBoxLayout;
    // A note with its picture (bitmap 0: none) at its left.
    const auto addNote = [this, column](int pictureId, UINT bitmap, int id, const QString& text) {
        auto* row = new QHBoxLayout;
        if (bitmap != 0) {
            auto* picture = new QLabel(this);
            if (pictureId != 0)
                AddControl(picture, pictureId);
            QImage image;
            if (kalvix::ui::LoadBitmapResource(bitmap, image))
                picture->setPixmap(QPixmap::fromImage(image));
            picture->hide();
            row->addWidget(picture);
            if (pictureId == 0)
                m_pStatusLinePicture = picture;
        }
        auto* note = new QLabel(text, this);
        note->setWordWrap(true);
        AddControl(note, id);
        note->hide();
        row->addWidget(note, 1);
        column->addLayout(row);
        return note;
    };
    QLabel* multiRun = addNote(0, 0, IDC_RESET_MULTI_RUN_NOTE, ResetScreenText(IDS_RESET_MULTI_RUN_NOTE));
    multiRun->setStyleSheet(QStringLiteral("color: red"));
    addNote(0, 0, IDC_RESET_EVENTS_DURATION_NOTE, ResetScreenText(IDS_RESET_EVENTS_DURATION_NOTE));
    addNote(IDC_RESET_SHARED_PROBES_PICTURE, kQuorlinSharedProbesPicture, IDC_RESET_SHARED_PROBES_NOTE,
            ResetScreenText(IDS_RESET_SHARED_PROBES_NOTE));
    addNote(IDC_RESET_EVENT_MODE_PICTURE, kQuorlinEventModePicture, IDC_RESET_EVENT_MODE_NOTE,
            ResetScreenText(IDS_RESET_EVENT_MODE_NOTE));
    // The logger's state with a clock beside it.
    addNote(0, kQuorlinStatusLinePicture, IDC_RESET_STATUS_LINE, QString());
    // Inserts the notes above the last row, which holds the dialog buttons: with 5 rows the index
    // is 4. The lower bound of 0 covers an empty layout, where the index would otherwise be -1.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertLayout(std::max(0, box->count() - 1), column);
    // The note on live readings follows the logging mode chosen.
    for (const int mode : {IDC_RESET_MODE0, IDC_RESET_MODE1, IDC_RESET_MODE2, IDC_RESET_MODE3})
        if (auto* radio = GetDlgItemAs<QRadioButton>(mode))
            connect(radio, &QRadioButton::toggled, this, [this] { ShowEventModeNote(); });
}

// Recomputes the note from the current state on each call. This matters because toggled fires for
// the radio that goes off as well as for the one that goes on, so one change of mode can bring two
// calls.
void CResetScreenQuorlinDlg::ShowEventModeNote()
{
    const int mode = GetLoggingMode();
    const bool shown = m_bMultiEvent && m_bSeveralEvents && (mode == 2 || mode == 3);
    ShowControl(IDC_RESET_EVENT_MODE_PICTURE, shown);
    ShowControl(IDC_RESET_EVENT_MODE_NOTE, shown);
    UpdateEventButtonMarks();
}

// The warning on repeated runs shows only while a single event is repeated; with several events it
// is hidden.
void CResetScreenQuorlinDlg::UpdateModeAvailability()
{
    ShowControl(IDC_RESET_MULTI_RUN_NOTE, m_bMultiRun && !m_bSeveralEvents);
    // Repeated runs record no live modes and start or stop at no date and
    // time; one run has them again.
    UpdateSamplingModeAvailability();
    UpdateStopTriggerAvailability();
}

// Shows the recording time from a status report, or clears and hides the line when status is null.
// Times are cut to whole seconds and never fall below zero: 3725000 ms gives 3725 seconds, shown
// as 1:02:05. Type 25 has no status line.
void CResetScreenQuorlinDlg::ShowLoggerStatusLine(const CVolatile* status)
{
    if (m_nLoggerType == 25) {
        ShowControl(IDC_RESET_STATUS_LINE, false);
        if (m_pStatusLinePicture != nullptr)
            m_pStatusLinePicture->hide();
        return;
    }
    CString text;
    if (status != nullptr) {
        const long long seconds = std::max<long long>(0, status->GetRecordingTime()->GetMilliseconds() / 1000);
        CString time;
        time.Format("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
        text = LoadCommsUiText(IDS_RESET_LOGGING_TIME);
        text.Replace("%1", time);
    }
    SetDlgItemText(IDC_RESET_STATUS_LINE, text);
    ShowControl(IDC_RESET_STATUS_LINE, !text.IsEmpty());
    if (m_pStatusLinePicture != nullptr)
        m_pStatusLinePicture->setVisible(!text.IsEmpty());
}

// The base class handles the report first. The interval limits are then set again for every logger
// type, not just for the two that show the status line.
void CResetScreenQuorlinDlg::OnStatusReport(const CVolatile& status)
{
    CResetScreenDlg::OnStatusReport(status);
    if (m_nLoggerType == 23 || m_nLoggerType == 26)
        ShowLoggerStatusLine(&status);
    // The radio's least interval follows the battery the logger reports.
    SetIntervalLimits(CountSelectedProbes());
}

// m_limits must already match the new selection, since it is read here and not worked out again.
// The shown event's mask is stored first so that the events agree with the buttons.
void CResetScreenQuorlinDlg::OnProbeSelectionChanged()
{
    StoreShownEventProbes();
    // The other events of the mode shown record no faster than the least
    // interval the new selection allows.
    RaiseEventIntervals(m_limits.least);
    if (m_bSeveralEvents)
        ShowSharedProbesNote();
}

void CResetScreenQuorlinDlg::ShowSharedProbesNote()
{
    const bool shown = m_bMultiEvent && m_bSeveralEvents && AllEventsShareProbes();
    for (const int id : {IDC_RESET_SHARED_PROBES_PICTURE, IDC_RESET_SHARED_PROBES_NOTE})
        ShowControl(id, shown);
}

// ---- the probes of each event

unsigned long long CResetScreenQuorlinDlg::EventProbeMask(const StructEventInformation& event)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined. A low half of 1 and a high half of 2 give a mask with bits 0 and 33 set.
    return static_cast<unsigned long long>(event.m_probeMaskLow) |
           (static_cast<unsigned long long>(event.m_probeMaskHigh) << 32);
}

void CResetScreenQuorlinDlg::SetEventProbeMask(StructEventInformation& event, unsigned long long mask)
{
    event.m_probeMaskLow = static_cast<unsigned>(mask & 0xFFFFFFFFu);
    event.m_probeMaskHigh = static_cast<unsigned>(mask >> 32);
}

// Bit b stands for button b, not for a channel of the logger: a humidity probe has two channels
// but one button. Buttons from the 65th on have no bit, and without a button bank the mask is 0.
unsigned long long CResetScreenQuorlinDlg::ShownProbeMask() const
{
    unsigned long long mask = 0;
    if (CProbeButtonBank* bank = GetProbeButtons())
        for (int b = 0; b < bank->GetButtonCount() && b < 64; ++b)
            if (bank->GetButton(b)->GetState() == CEnhancedButton::StateNormal)
                mask |= 1ull << b;
    return mask;
}

void CResetScreenQuorlinDlg::ShowProbeMask(unsigned long long mask)
{
    CProbeButtonBank* bank = GetProbeButtons();
    if (bank == nullptr)
        return;
    for (int b = 0; b < bank->GetButtonCount() && b < 64; ++b) {
        CEnhancedButton* button = bank->GetButton(b);
        // A button with the "fixed" property stays selected whatever the mask says, so
        // ShownProbeMask can return more bits than were passed in here.
        const bool fixed = button->property("fixed").toBool();
        button->SetState((mask >> b) & 1 || fixed ? CEnhancedButton::StateNormal : CEnhancedButton::StateLatched);
        button->update();
    }
}

// Gathers each event's mask from the per-probe interval masks, where bit j belongs to event j. The
// buttons must already show the run's selection: it is used for the first event, and also for an
// event that has no probes in the profile, so that such an event does not start out empty.
void CResetScreenQuorlinDlg::LoadEventProbes()
{
    const CProbeProfile* profile = m_pResetParameters ? m_pResetParameters->GetProbeProfile() : nullptr;
    if (profile == nullptr || m_events.empty())
        return;
    const unsigned long long bank = ShownProbeMask();
    for (std::size_t j = 0; j < m_events.size(); ++j) {
        unsigned long long mask = 0;
        int button = 0;
        for (int i = 0; i < profile->GetProbeCount() && button < 64; ++i, ++button) {
            const CProbe* probe = profile->GetProbe(i);
            if (probe->IsIntervalMaskBitSet(static_cast<int>(j)))
                mask |= 1ull << button;
            // Skips the second humidity channel so that buttons and channels stay in step. If
            // channels 1 and 2 are a humidity pair, channel 3 belongs to button 2.
            if (probe->GetMeasurementType() == kQuorlinHumidityProbe && i + 1 < profile->GetProbeCount())
                ++i;
        }
        SetEventProbeMask(m_events[j], j == 0 || mask == 0 ? bank : mask);
    }
}

// Without an event list, or with no valid current event, the buttons belong to the run as a whole
// and no event is touched.
void CResetScreenQuorlinDlg::StoreShownEventProbes()
{
    if (GetEventList() != nullptr && m_nCurrentEvent >= 0 && m_nCurrentEvent < static_cast<int>(m_events.size()))
        SetEventProbeMask(m_events[static_cast<std::size_t>(m_nCurrentEvent)], ShownProbeMask());
}

void CResetScreenQuorlinDlg::ShowEventProbes()
{
    if (m_nCurrentEvent < 0 || m_nCurrentEvent >= static_cast<int>(m_events.size()))
        return;
    // The buttons must be set first, because the limits on the next line depend on the number of
    // probes selected. The interval edit is then read under the new limits.
    ShowProbeMask(EventProbeMask(m_events[static_cast<std::size_t>(m_nCurrentEvent)]));
    SetIntervalLimits(CountSelectedProbes());
    ReadIntervalEdit();
    ShowSharedProbesNote();
}

// The reverse of LoadEventProbes: turns the masks held per event into an interval mask per probe.
// It works on a copy of the profile and puts that back at the end.
void CResetScreenQuorlinDlg::StoreEventProbes()
{
    if (!m_pResetParameters)
        return;
    StoreShownEventProbes();
    CProbeProfile profile = *m_pResetParameters->GetProbeProfile();
    int button = 0;
    for (int i = 0; i < profile.GetProbeCount() && button < 64; ++i, ++button) {
        CProbe* probe = profile.GetProbe(i);
        // Clearing first removes the bits of events that no longer exist. A button chosen for
        // events 0 and 2 then ends up with the mask 5.
        probe->SetIntervalMask(0);
        for (std::size_t j = 0; j < m_events.size(); ++j)
            probe->SetIntervalMaskBit(static_cast<int>(j), (EventProbeMask(m_events[j]) >> button) & 1 ? 1 : 0);
        // Both channels of a humidity probe must record in the same events, so the second takes
        // the first one's mask and is stepped over.
        if (probe->GetMeasurementType() == kQuorlinHumidityProbe && i + 1 < profile.GetProbeCount())
            profile.GetProbe(++i)->SetIntervalMask(probe->GetIntervalMask());
    }
    m_pResetParameters->SetProbeProfile(profile);
}

// Compares the other events with the buttons and skips the current event, whose stored mask may be
// older than what the buttons show. With one event or none the answer is true.
bool CResetScreenQuorlinDlg::AllEventsShareProbes() const
{
    const unsigned long long shown = ShownProbeMask();
    for (std::size_t i = 0; i < m_events.size(); ++i)
        if (static_cast<int>(i) != m_nCurrentEvent && EventProbeMask(m_events[i]) != shown)
            return false;
    return true;
}

// Sets the visibility of the mode-dependent controls from the three flags and m_bMultiEvent, and
// changes no settings. The duration fields and the events note are opposites, so one of them is
// always shown in place of the other.
void CResetScreenQuorlinDlg::ShowModeGroups()
{
    const bool extended = m_bMultiEvent != 0;
    if (m_pModeList && m_pModeList->parentWidget())
        m_pModeList->parentWidget()->setVisible(extended);
    ShowControl(IDC_RESET_MODE_LIST, extended);
    const bool events = extended && m_bSeveralEvents != 0;
    ShowControl(IDC_RESET_EVENT_GROUP, events);
    ShowControl(IDC_RESET_ADD_EVENT, events);
    ShowControl(IDC_RESET_REMOVE_EVENT, events);
    UpdateEventButtons();
    if (GetEventList() != nullptr)
        ShowControl(IDC_RESET_EVENT_LIST, events);
    for (const int id :
         {IDC_RESET_START_DELAY, IDC_RESET_START_DELAY_TIME, IDC_RESET_START_COMBINED, IDC_RESET_COMBINED_SETUP})
        ShowControl(id, events);
    if (QWidget* stopRadio = GetDlgItem(IDC_RESET_STOP_MANUAL))
        if (QWidget* group = stopRadio->parentWidget(); group && group != this)
            group->setVisible(m_bStopTrigger != 0);
    ShowSharedProbesNote();
    // The note on a first event faster than radio telemetry goes with the
    // event list.
    ShowModeMinimumNote();
    ShowStopTriggerMessage();
    ShowEventModeNote();
    for (const int id : {IDC_RESET_DURATION_TEXT, IDC_RESET_DURATION, IDC_RESET_DURATION_UNIT})
        ShowControl(id, !events);
    ShowControl(IDC_RESET_EVENTS_DURATION_NOTE, events);
}

void CResetScreenQuorlinDlg::ArrangeControls()
{
    // Visibility has to be settled first, since the window is fitted to the controls that are
    // shown.
    ShowModeGroups();
    FitToShownControls();
}

// Rebuilds the three mode flags from the list's buttons. In the basic layout, or without a list,
// they all stay 0.
void CResetScreenQuorlinDlg::ReadModeButtons()
{
    m_bMultiRun = 0;
    m_bSeveralEvents = 0;
    m_bStopTrigger = 0;
    if (!m_bMultiEvent || m_pModeList == nullptr)
        return;
    if (m_nMultiRunIndex >= 0 && m_pModeList->GetItemState(m_nMultiRunIndex)) {
        // Several runs need a usable battery pack (known once the logger
        // has reported its status).
        if (GetStatusReports() > 0 && IsBatteryPackMissing(m_nLoggerType, GetBatteryLevel(), GetBatteryType())) {
            // Releases the button again, so that the list agrees with the flag, which stays 0.
            // Before the first status report the battery is unknown and the choice is accepted.
            m_pModeList->SetItemState(m_nMultiRunIndex, 0);
            m_pModeList->update();
        } else {
            m_bMultiRun = 1;
        }
    }
    m_bSeveralEvents = m_nEventsIndex >= 0 && m_pModeList->GetItemState(m_nEventsIndex) ? 1 : 0;
    m_bStopTrigger = m_nStopIndex >= 0 && m_pModeList->GetItemState(m_nStopIndex) ? 1 : 0;
}

void CResetScreenQuorlinDlg::ShowFirstEvent()
{
    if (GetEventList() == nullptr || m_events.empty())
        return;
    // The edits must be stored while m_nCurrentEvent still names the event they belong to; after
    // the reset to 0 they would land in the first event.
    if (m_nCurrentEvent != 0) {
        StoreCurrentEvent();
        StoreShownEventProbes();
        m_nCurrentEvent = 0;
    }
    GetEventList()->SelectOnly(0);
    GetEventList()->update();
    SelectEvent();
    ShowEventProbes();
}

// Compares the modes before and after the click, so the old flags are saved before ReadModeButtons
// overwrites them. Returning to the first event also comes before that call, while the events mode
// still counts as on.
void CResetScreenQuorlinDlg::OnModeListClicked(int index)
{
    const bool wasEvents = m_bSeveralEvents != 0;
    const bool wasStop = m_bStopTrigger != 0;
    // The run's repeats and its logging mode are set on its first event.
    if (index == m_nMultiRunIndex && wasEvents)
        ShowFirstEvent();
    ReadModeButtons();
    m_nProfiles = m_bMultiRun ? 10 : 1;
    if (index == m_nEventsIndex && m_bSeveralEvents && !wasEvents) {
        // Events already loaded are kept, so switching the mode off and on again does not lose
        // their settings. The button list is likewise created just once.
        if (m_events.empty()) {
            LoadEvents(2, 3000);
            LoadEventProbes();
        }
        if (GetEventList() == nullptr)
            CreateEventButtonList();
        ShowEventTrigger();
    } else if (index == m_nEventsIndex && !m_bSeveralEvents && wasEvents) {
        // The run's one start again: the first event's, shown.
        ShowFirstEvent();
        // The delay and combined starts are offered only with several events, and ShowModeGroups
        // hides them otherwise. A single run must not keep a hidden choice, so it falls back to
        // the manual start.
        if (IsChecked(IDC_RESET_START_DELAY) || IsChecked(IDC_RESET_START_COMBINED)) {
            Check(IDC_RESET_START_DELAY, false);
            Check(IDC_RESET_START_COMBINED, false);
            Check(IDC_RESET_START_MANUAL, true);
        }
        OnStartTriggerChoice();
    }
    if (index == m_nMultiRunIndex) {
        // One run at a time may be sent live again; several may not.
        SelectLoggingMode(GetLoggingMode());
    }
    UpdateModeAvailability();
    if (m_bStopTrigger && !wasStop)
        OnStopTriggerChoice();
    // Several runs change what is offered, not what is shown.
    if (index != m_nMultiRunIndex)
        ArrangeControls();
}

void CResetScreenQuorlinDlg::OnCombinedTrigger()
{
    // A repeated run's combined condition waits a delay rather than for a
    // date and time.
    const int optionOff = m_bTriggerOptionOff;
    if (m_nProfiles != 1)
        m_bTriggerOptionOff = 1;
    OnCombinedTriggerSetup();
    m_bTriggerOptionOff = optionOff;
}

void CResetScreenQuorlinDlg::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    // Loads at least two events even when the logger holds one, so the events mode has a list to
    // show once it is chosen: an option B of 1 gives 2 events, 4 gives 4.
    if (m_bMultiEvent)
        LoadEvents(std::max(2, m_attributes.GetTriggerOptionB()), 3000);
    LoadSingleRunControls(true);
    if (m_bMultiEvent)
        LoadEventProbes();
    LoadStopTrigger();
    ShowLoggerStatusLine(nullptr);
}

// Writes either the event list or a single run, depending on the flags, and adds the stop
// condition to both. On the events path the probe masks are stored first, and this includes the
// selection still on the buttons.
void CResetScreenQuorlinDlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    if (m_bMultiEvent && m_bSeveralEvents) {
        StoreEventProbes();
        // Several runs of several events: the logger is not held to one
        // event per reset either, and a repeated run's combined conditions
        // wait a delay rather than for a date.
        const int optionOff = m_bTriggerOptionOff;
        m_bTriggerOptionOff = m_bMultiRun ? 1 : 0;
        StoreEvents();
        m_bTriggerOptionOff = optionOff;
    } else {
        // The Korb loggers repeat one run by themselves; the VT5 takes the
        // run's set-up once per run.
        if (m_nLoggerType == 23 || m_nLoggerType == 26)
            m_nProfiles = 1;
        StoreProbeProfile(1);
        // Several runs: the logger is not held to one event per reset.
        SetSingleEventTriggerOption(m_pComms, m_bMultiRun ? TRUE : FALSE);
        StoreTriggerProfile();
        StoreSampleProfile();
    }
    if (m_bStopTrigger)
        StoreStopTrigger();
}

void CResetScreenQuorlinDlg::OnOK()
{
    m_bCloseFlag = 1;
    StoreAndClose();
}

void CResetScreenQuorlinDlg::OnCancel()
{
    m_bCloseFlag = 1;
    CResetScreenDlg::OnCancel();
}

// Stores the settings just as OK does, so the edits carry over to the other layout. The flag is 0
// here and 1 after OK or Cancel, which tells a change of layout from a real end of the screen.
void CResetScreenQuorlinDlg::OnSwitchLayout()
{
    m_bCloseFlag = 0;
    StoreAndClose();
}
