#include "kalvix/comms/ui/reset/reset_screen_quorlin.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/controls/ui/buttons/probe_button.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"

#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

// ---- the Quorlin loggers

CResetScreenQuorlinDlg::CResetScreenQuorlinDlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
    m_nMaxEvents = 10;
}

BOOL CResetScreenQuorlinDlg::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    auto* modes = new QWidget(this);
    AddControl(modes, IDC_RESET_MODE_LIST);
    auto* modeLayout = new QHBoxLayout(modes);
    const struct {
        int id;
        const char* text;
        bool offered;
    } buttons[] = {{IDC_RESET_MODE_MULTI_RUN, "Several runs", true},
                   {IDC_RESET_MODE_EVENTS, "Several events", HasEventsButton()},
                   {IDC_RESET_MODE_STOP, "Stop condition", true}};
    for (const auto& entry : buttons) {
        if (!entry.offered)
            continue;
        auto* button = new QPushButton(QString::fromLatin1(entry.text), modes);
        button->setCheckable(true);
        AddControl(button, entry.id);
        modeLayout->addWidget(button);
        const int id = entry.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnModeButton(id); });
    }
    auto* layoutSwitch = new QPushButton(
        m_bMultiEvent ? QStringLiteral("Basic settings") : QStringLiteral("More settings"), this);
    AddControl(layoutSwitch, IDC_RESET_SWITCH_LAYOUT);
    connect(layoutSwitch, &QPushButton::clicked, this, [this] { OnSwitchLayout(); });
    auto* add = new QPushButton(QStringLiteral("Add an event"), this);
    auto* remove = new QPushButton(QStringLiteral("Remove the last event"), this);
    AddControl(add, IDC_RESET_ADD_EVENT);
    AddControl(remove, IDC_RESET_REMOVE_EVENT);
    connect(add, &QPushButton::clicked, this, [this] { OnAddEvent(); ShowModeGroups(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemoveEvent(); ShowModeGroups(); });
    if (QLayout* layout = this->layout())
        for (QWidget* widget : {modes, static_cast<QWidget*>(add), static_cast<QWidget*>(remove),
                                static_cast<QWidget*>(layoutSwitch)})
            layout->addWidget(widget);
    CreateNotes();
    CreateProbeButtons(1, m_nProbes);
    if (m_bMultiEvent) {
        CTriggerDefinitions* plan = m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0);
        m_bMultiRun = m_attributes.GetSingleRunFlag() == 0 ? 1 : 0;
        m_bSeveralEvents = HasEventsButton() && m_attributes.GetTriggerOptionB() > 1 ? 1 : 0;
        m_bStopTrigger = plan && plan->GetEndTrigger()->GetDefinedFlag() ? 1 : 0;
    }
    m_nProfiles = m_bMultiRun ? 10 : 1;
    ShowParameters();
    // The events are chosen from their list and edited in the controls.
    if (m_bSeveralEvents)
        CreateEventButtonList();
    UpdateModeAvailability();
    ShowModeGroups();
    UpdateRunDuration();
    ShowHotDataWarning();
    return FALSE;
}

void CResetScreenQuorlinDlg::CreateNotes()
{
    auto* column = new QVBoxLayout;
    const auto addNote = [this, column](int pictureId, int id, const QString& text) {
        auto* row = new QHBoxLayout;
        if (pictureId != 0) {
            auto* picture = new QLabel(this);
            const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
            picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
            AddControl(picture, pictureId);
            picture->hide();
            row->addWidget(picture);
        }
        auto* note = new QLabel(text, this);
        note->setWordWrap(true);
        AddControl(note, id);
        note->hide();
        row->addWidget(note, 1);
        column->addLayout(row);
        return note;
    };
    QLabel* multiRun = addNote(0, IDC_RESET_MULTI_RUN_NOTE,
                               QStringLiteral("The logger repeats this run, with the same start and interval, "
                                              "up to 10 times before it is reset again."));
    multiRun->setStyleSheet(QStringLiteral("color: red"));
    addNote(0, IDC_RESET_EVENTS_DURATION_NOTE,
            QStringLiteral("How long the logger records depends on the interval of each event."));
    addNote(IDC_RESET_SHARED_PROBES_PICTURE, IDC_RESET_SHARED_PROBES_NOTE,
            QStringLiteral("Every event records the probes selected."));
    addNote(IDC_RESET_EVENT_MODE_PICTURE, IDC_RESET_EVENT_MODE_NOTE,
            QStringLiteral("Live readings are sent for the first event only."));
    addNote(0, IDC_RESET_STATUS_LINE, QString());
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertLayout(std::max(0, box->count() - 1), column);
    // The note on live readings follows the logging mode chosen.
    for (const int mode : {IDC_RESET_MODE0, IDC_RESET_MODE1, IDC_RESET_MODE2, IDC_RESET_MODE3})
        if (auto* radio = GetDlgItemAs<QRadioButton>(mode))
            connect(radio, &QRadioButton::toggled, this, [this] { ShowEventModeNote(); });
}

void CResetScreenQuorlinDlg::ShowEventModeNote()
{
    const int mode = GetLoggingMode();
    const bool shown = m_bMultiEvent && m_bSeveralEvents && (mode == 2 || mode == 3);
    ShowControl(IDC_RESET_EVENT_MODE_PICTURE, shown);
    ShowControl(IDC_RESET_EVENT_MODE_NOTE, shown);
}

void CResetScreenQuorlinDlg::UpdateModeAvailability()
{
    ShowControl(IDC_RESET_MULTI_RUN_NOTE, m_bMultiRun && !m_bSeveralEvents);
}

void CResetScreenQuorlinDlg::ShowLoggerStatusLine(const CVolatile* status)
{
    if (m_nLoggerType == 25) {
        ShowControl(IDC_RESET_STATUS_LINE, false);
        return;
    }
    CString text;
    if (status != nullptr) {
        const long long seconds = std::max<long long>(0, status->GetRecordingTime()->GetMilliseconds() / 1000);
        text.Format("Logging time: %lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    SetDlgItemText(IDC_RESET_STATUS_LINE, text);
    ShowControl(IDC_RESET_STATUS_LINE, !text.IsEmpty());
}

void CResetScreenQuorlinDlg::OnStatusReport(const CVolatile& status)
{
    CResetScreenDlg::OnStatusReport(status);
    if (m_nLoggerType == 23 || m_nLoggerType == 26)
        ShowLoggerStatusLine(&status);
}

void CResetScreenQuorlinDlg::ShowModeGroups()
{
    ShowControl(IDC_RESET_MODE_LIST, m_bMultiEvent != 0);
    const struct {
        int id;
        int on;
    } states[] = {{IDC_RESET_MODE_MULTI_RUN, m_bMultiRun}, {IDC_RESET_MODE_EVENTS, m_bSeveralEvents},
                  {IDC_RESET_MODE_STOP, m_bStopTrigger}};
    for (const auto& state : states)
        if (auto* button = GetDlgItemAs<QPushButton>(state.id))
            button->setChecked(state.on != 0);
    const bool events = m_bSeveralEvents != 0;
    ShowControl(IDC_RESET_ADD_EVENT, events);
    ShowControl(IDC_RESET_REMOVE_EVENT, events);
    UpdateEventButtons();
    if (GetEventList() != nullptr) {
        ShowControl(IDC_RESET_EVENT_LIST, events);
        for (const int id : {IDC_RESET_START_DELAY, IDC_RESET_START_DELAY_TIME, IDC_RESET_START_COMBINED,
                             IDC_RESET_COMBINED_SETUP})
            ShowControl(id, events);
    }
    if (QWidget* stopRadio = GetDlgItem(IDC_RESET_STOP_MANUAL))
        if (QWidget* group = stopRadio->parentWidget(); group && group != this)
            group->setVisible(m_bStopTrigger != 0);
    for (int id : {IDC_RESET_DURATION_TEXT, IDC_RESET_DURATION, IDC_RESET_DURATION_UNIT})
        ShowControl(id, !events);
    ShowControl(IDC_RESET_EVENTS_DURATION_NOTE, events);
    for (const int id : {IDC_RESET_SHARED_PROBES_PICTURE, IDC_RESET_SHARED_PROBES_NOTE})
        ShowControl(id, events && AllEventsShareProbes());
    ShowStopTriggerMessage();
    ShowEventModeNote();
}

void CResetScreenQuorlinDlg::OnModeButton(int id)
{
    const auto* button = GetDlgItemAs<QPushButton>(id);
    const bool on = button && button->isChecked();
    if (id == IDC_RESET_MODE_MULTI_RUN) {
        // Several runs need the battery pack (known once the logger has
        // reported its status).
        const bool noPack = GetStatusReports() > 0 &&
                            IsBatteryPackMissing(m_nLoggerType, GetBatteryLevel(), GetBatteryType());
        m_bMultiRun = on && !noPack ? 1 : 0;
        m_nProfiles = m_bMultiRun ? 10 : 1;
        // One run at a time may be sent live again; several may not, nor
        // start or stop at a date and time.
        SelectLoggingMode(GetLoggingMode());
        UpdateSamplingModeAvailability();
        UpdateStopTriggerAvailability();
        ApplyLoggingModeLimits();
        UpdateModeAvailability();
    } else if (id == IDC_RESET_MODE_EVENTS) {
        if (on && !m_bSeveralEvents) {
            if (GetEvents().empty())
                LoadEvents(2, 3000);
            if (GetEventList() == nullptr)
                CreateEventButtonList();
            else
                ShowEventTrigger();
        } else if (!on && m_bSeveralEvents) {
            // The run's one start again: every start of a first event.
            StoreCurrentEvent();
            for (const int start : {IDC_RESET_START_NOW, IDC_RESET_START_AT, IDC_RESET_START_MANUAL,
                                    IDC_RESET_START_EXTERNAL})
                SetControlEnabled(start, true);
            if (IsChecked(IDC_RESET_START_DELAY) || IsChecked(IDC_RESET_START_COMBINED)) {
                Check(IDC_RESET_START_DELAY, false);
                Check(IDC_RESET_START_COMBINED, false);
                Check(IDC_RESET_START_MANUAL, true);
            }
            OnStartTriggerChoice();
        }
        m_bSeveralEvents = on ? 1 : 0;
        UpdateModeAvailability();
    } else if (id == IDC_RESET_MODE_STOP) {
        m_bStopTrigger = on ? 1 : 0;
        if (m_bStopTrigger)
            OnStopTriggerChoice();
    }
    ShowModeGroups();
}

void CResetScreenQuorlinDlg::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    if (m_bMultiEvent)
        LoadEvents(std::max(2, m_attributes.GetTriggerOptionB()), 3000);
    LoadSingleRunControls(true);
    LoadStopTrigger();
    ShowLoggerStatusLine(nullptr);
}

void CResetScreenQuorlinDlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    if (m_bMultiEvent && m_bSeveralEvents) {
        StoreProbeProfile(static_cast<int>(std::max<std::size_t>(1, GetEvents().size())));
        StoreEvents();
    } else {
        // The Korb loggers repeat one run by themselves; the VT5 takes the
        // run's set-up once per run.
        if (m_nLoggerType == 23 || m_nLoggerType == 26)
            m_nProfiles = 1;
        StoreProbeProfile(1);
        if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr) {
            CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
            attributes->SetSingleRunFlag(m_bMultiRun ? 0 : 1);
            attributes->SetTriggerOptionB(1);
        }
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

void CResetScreenQuorlinDlg::OnSwitchLayout()
{
    m_bCloseFlag = 0;
    StoreAndClose();
}
