/*
 * Builds the reset screens in which the user sets up a Vek21 family logger, and stores what was
 * chosen. The family class fixes the sequence: its OnInitDialog creates the probe buttons, shows
 * the parameters and works out the run duration through virtual calls, so a derived screen changes
 * a step by overriding it. Its own StoreParameters writes just the probe profile; the derived
 * screens add the trigger and sample profiles. The TVek21 screen can also hold several events, and
 * the MultiVek21 screen keeps a run count in m_nProfiles that its duration, storing and validation
 * share.
 */
#include "kalvix/comms/ui/reset/reset_screens_vek21.h"

#include "kalvix/comms/ui/reset/reset_screen_texts.h"

#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/comms/ui/reset/probe_button_choice.h"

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
#include <QLineEdit>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Text id of the message shown when the run count is not a number from 1 to 8.
constexpr UINT kResetScreenRunCountRange = 38904;

} // namespace

// ---- the Vek21 family

CResetScreenVek21Dlg::CResetScreenVek21Dlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
    // The channels' live readings are shown while the screen is open.
    m_bMeterGrid = 1;
}

BOOL CResetScreenVek21Dlg::OnInitDialog()
{
    // The base goes first, since m_pResetParameters is tested right after it; without parameters
    // the screen gets neither probe buttons nor values.
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    ShowControl(IDC_RESET_START_NOW, m_bImmediateStart != 0);
    // The buttons come before UpdateRunDuration, because the MultiVek21 override counts the
    // selected channels from them.
    CreateProbeButtons(0, 0);
    ShowParameters();
    ShowHotDataWarning();
    UpdateRunDuration();
    return FALSE;
}

void CResetScreenVek21Dlg::OnStatusReport(const CVolatile& status)
{
    CResetScreenDlg::OnStatusReport(status);
    // The radio's least interval follows the battery the logger reports.
    SetIntervalLimits(CountSelectedProbes());
}

// The family lays its buttons out by channel, so both arguments are ignored and OnInitDialog
// passes zeros.
void CResetScreenVek21Dlg::CreateProbeButtons(int /*rows*/, int /*perRow*/)
{
    CreateChannelProbeButtons();
}

void CResetScreenVek21Dlg::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    LoadSingleRunControls(true);
}

// Writes the probe profile for one event and nothing else. A screen that derives from this one has
// to store its trigger and sample profiles itself, as the overrides below do.
void CResetScreenVek21Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    StoreProbeProfile(1);
}

void CResetScreenVek21Dlg::StoreSingleEvent()
{
    SetSingleEventTriggerOption(m_pComms, FALSE);
    StoreTriggerProfile();
    StoreSampleProfile();
}

void CResetScreenVek21Dlg::OnOK()
{
    StoreAndClose();
}

CResetScreenTVek21Dlg::CResetScreenTVek21Dlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenVek21Dlg(parent, comms, templateId)
{
    m_bModeMinimumPicture = 1;
}

// The template id passed to the constructor is what tells the two layouts apart, so changing the
// layout takes a new dialog.
bool CResetScreenTVek21Dlg::IsSeveralEventsLayout() const
{
    return GetTemplateId() == IDD_RESET_SCREEN_TVEK21_EVENTS;
}

BOOL CResetScreenTVek21Dlg::OnInitDialog()
{
    // This already runs the ShowParameters override below, so the events are loaded before their
    // buttons and list are created here.
    const BOOL result = CResetScreenVek21Dlg::OnInitDialog();
    // The label names the layout the button leads to, not the one on screen.
    auto* layoutSwitch = new QPushButton(
        ResetScreenText(IsSeveralEventsLayout() ? IDS_RESET_ONE_EVENT : IDS_RESET_SEVERAL_EVENTS), this);
    AddControl(layoutSwitch, IDC_RESET_SWITCH_LAYOUT);
    connect(layoutSwitch, &QPushButton::clicked, this, [this] { OnSwitchLayout(); });
    if (QLayout* layout = this->layout())
        layout->addWidget(layoutSwitch);
    if (IsSeveralEventsLayout()) {
        auto* add = new QPushButton(ResetScreenText(IDS_RESET_ADD_EVENT), this);
        auto* remove = new QPushButton(ResetScreenText(IDS_RESET_REMOVE_EVENT), this);
        AddControl(add, IDC_RESET_ADD_EVENT);
        AddControl(remove, IDC_RESET_REMOVE_EVENT);
        connect(add, &QPushButton::clicked, this, [this] { OnAddEvent(); });
        connect(remove, &QPushButton::clicked, this, [this] { OnRemoveEvent(); });
        if (QLayout* layout = this->layout()) {
            layout->addWidget(add);
            layout->addWidget(remove);
        }
        for (int id : {IDC_RESET_DURATION_TEXT, IDC_RESET_DURATION, IDC_RESET_DURATION_UNIT})
            ShowControl(id, false);
        // Each event is chosen from the list and edited in the controls.
        CreateEventButtonList();
        // Called once by hand, so that the loaded events respect the radio minimum before the user
        // touches a probe.
        OnProbeSelectionChanged();
    }
    return result;
}

void CResetScreenTVek21Dlg::OnProbeSelectionChanged()
{
    if (IsSeveralEventsLayout() && m_pTelemetrySettings != nullptr)
        RaiseEventIntervalsToRadioMinimum();
}

void CResetScreenTVek21Dlg::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    if (IsSeveralEventsLayout()) {
        // The several-events layout starts with at least two events: a stored count of 0 or 1
        // gives 2, a stored 4 stays 4.
        const int events = std::max(2, m_attributes.GetTriggerOptionB());
        LoadEvents(events, 3000);
    }
    CResetScreenVek21Dlg::ShowParameters();
}

void CResetScreenTVek21Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    if (IsSeveralEventsLayout()) {
        // The probe profile is stored for the number of events, but for no fewer than one: three
        // events give 3, an empty list gives 1. The return below keeps the family's version from
        // storing it again for a single event.
        StoreProbeProfile(static_cast<int>(std::max<std::size_t>(1, GetEvents().size())));
        StoreEvents();
        return;
    }
    CResetScreenVek21Dlg::StoreParameters();
    StoreSingleEvent();
}

void CResetScreenTVek21Dlg::OnOK()
{
    // Set again on OK and on Cancel, so that a 0 left by an earlier OnSwitchLayout is not taken
    // for a layout switch.
    m_bCloseFlag = 1;
    CResetScreenVek21Dlg::OnOK();
}

void CResetScreenTVek21Dlg::OnCancel()
{
    m_bCloseFlag = 1;
    CResetScreenVek21Dlg::OnCancel();
}

void CResetScreenTVek21Dlg::OnSwitchLayout()
{
    // Stored like OK; the caller opens the other layout on what was stored.
    m_bCloseFlag = 0;
    // Calls the family's OnOK directly; this class's own OnOK would put the close flag back to 1
    // and the caller would not see the switch.
    CResetScreenVek21Dlg::OnOK();
}

CResetScreenTVek6Dlg::CResetScreenTVek6Dlg(QWidget* parent, ICommsLink* comms)
    : CResetScreenVek21Dlg(parent, comms, IDD_RESET_SCREEN_VANTREL21)
{
}

BOOL CResetScreenTVek6Dlg::OnInitDialog()
{
    const BOOL result = CResetScreenVek21Dlg::OnInitDialog();
    // Has to follow the base call, which shows or hides this control according to
    // m_bImmediateStart.
    ShowControl(IDC_RESET_START_NOW, false);
    return result;
}

void CResetScreenTVek6Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    CResetScreenVek21Dlg::StoreParameters();
    StoreSingleEvent();
}

// ---- the MultiVek21

CResetScreenMultiVek21Dlg::CResetScreenMultiVek21Dlg(QWidget* parent, ICommsLink* comms)
    : CResetScreenVek21Dlg(parent, comms, IDD_RESET_SCREEN_MULTIVEK21)
{
}

BOOL CResetScreenMultiVek21Dlg::OnInitDialog()
{
    // The edit is created before the base call, because that call reaches UpdateRunDuration, which
    // writes the run count into it.
    auto* runs = new QLineEdit(this);
    AddControl(runs, IDC_RESET_RUN_COUNT);
    // textEdited fires for typing but not for setText, so the count UpdateRunDuration writes back
    // does not come in here again.
    connect(runs, &QLineEdit::textEdited, this, [this] { OnRunCountChange(); });
    const BOOL result = CResetScreenVek21Dlg::OnInitDialog();
    if (QLayout* layout = this->layout())
        layout->addWidget(runs);
    return result;
}

void CResetScreenMultiVek21Dlg::ShowParameters()
{
    // Taken over unchecked; UpdateRunDuration, which OnInitDialog calls next, brings it into 1 to
    // 8, so a stored 0 is shown as 1.
    m_nProfiles = m_attributes.GetTriggerOptionB();
    CResetScreenVek21Dlg::ShowParameters();
}

// Text that is empty, not a number or below 1 keeps the last count and is left as typed, so the
// field can be cleared and filled anew. A typed 12 is accepted here, then cut to 8 and rewritten
// by UpdateRunDuration.
void CResetScreenMultiVek21Dlg::OnRunCountChange()
{
    const auto* edit = GetDlgItemAs<QLineEdit>(IDC_RESET_RUN_COUNT);
    bool read = false;
    const int count = edit ? edit->text().trimmed().toInt(&read) : 0;
    if (read && count > 0) {
        m_nProfiles = count;
        UpdateRunDuration();
    }
}

void CResetScreenMultiVek21Dlg::UpdateRunDuration()
{
    if (!m_pResetParameters)
        return;
    // The interval minimums of the family first.
    CResetScreenVek21Dlg::UpdateRunDuration();
    // A count beyond the logger's runs is brought back and written back;
    // what the count allows is offered before the duration is worked out.
    const int clamped = std::clamp(m_nProfiles, 1, 8);
    const bool changed = clamped != m_nProfiles;
    m_nProfiles = clamped;
    // The text is replaced just when the count was corrected or the field is empty; otherwise what
    // the user typed stays untouched.
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_RESET_RUN_COUNT); edit && (changed || edit->text().isEmpty()))
        edit->setText(QString::number(clamped));
    UpdateSamplingModeAvailability();
    // The runs share the memory: what is shown is how long each may last,
    // a humidity probe recording two channels.
    const CProbeButtonBank* bank = GetProbeButtons();
    // Probes and channels are counted separately: the channels decide how fast memory fills, while
    // the number of probes goes to ShowRunDuration. Without a button bank each probe counts as one
    // channel.
    const int selected = CountSelectedProbes();
    const int channels = bank ? CountSelectedChannels(*bank) : selected;
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, nullptr, m_attributes, channels, CMilliseconds(m_sampleInterval),
                                      m_nProfiles);
    ShowRunDuration(duration.GetMilliseconds(), selected);
}

void CResetScreenMultiVek21Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    CResetScreenVek21Dlg::StoreParameters();
    if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr) {
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        // One run gives flag 1 and option 1; three runs give flag 0 and option 3. ShowParameters
        // reads the count from this same option. Without a logger object both are skipped, but the
        // profiles below are still stored.
        attributes->SetSingleRunFlag(m_nProfiles < 2 ? 1 : 0);
        attributes->SetTriggerOptionB(m_nProfiles);
    }
    StoreTriggerProfile();
    StoreSampleProfile();
}

void CResetScreenMultiVek21Dlg::DoDataExchange(CDataExchange* pDX)
{
    // Beyond the base exchange, work is done just when saving; the edit is filled by
    // UpdateRunDuration, not here.
    CResetScreenVek21Dlg::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    pDX->PrepareEditCtrl(IDC_RESET_RUN_COUNT);
    const auto* edit = GetDlgItemAs<QLineEdit>(IDC_RESET_RUN_COUNT);
    bool read = false;
    const int count = edit ? edit->text().trimmed().toInt(&read) : 0;
    // Stricter than OnRunCountChange: an empty field, a 0 or a 9 is refused with a message instead
    // of being ignored or corrected. PrepareEditCtrl has named the edit beforehand, which in MFC
    // lets Fail put the focus back on it.
    if (!read || count < 1 || count > 8) {
        AfxMessageBox(LoadCommsUiText(kResetScreenRunCountRange), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    m_nProfiles = count;
}
