/*
 * Builds the reset dialogs for the logger types, fills them from the logger's reset parameters and
 * writes the user's choices back on OK. CreateResetScreen picks the dialog class from the logger's
 * type number, RunBatteryPageResetScreen shows it modally, and RegisterResetScreens hands that
 * function to the wizard's battery page. Opening a screen runs the base OnInitDialog, creates the
 * extra controls and probe buttons, loads the parameters into them and then works out the run
 * duration. OK validates with UpdateData(TRUE), calls StoreParameters and then the base OnOK, so a
 * refused entry stores nothing. Nearly all of this depends on m_pResetParameters, and the loading
 * and storing steps do nothing while it is null.
 */
#include "kalvix/comms/ui/reset_screens.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/controls/ui/probe_button.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"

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

// The Orbix2 programs every probe slot it has.
constexpr int kOrbix2ProbeSlots = 64;

// Buttons per row for n probes: one row up to the type's row length, two
// rows beyond it.
int ResetScreenRowsFor(int count, int oneRowMost)
{
    // The result is one or two, however large the count: with a limit of 12, a count of 12 gives 1
    // and a count of 16 gives 2.
    return count > oneRowMost ? 2 : 1;
}

} // namespace

// ---- the 9000 loggers

CResetScreenDlg9000::CResetScreenDlg9000(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
}

// The load comes before the adjustments by type because they look at the start the plan has
// selected; the duration comes last, once the controls have settled.
BOOL CResetScreenDlg9000::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    const int n = m_nProbes;
    const int rows = n == 12 ? 1 : ResetScreenRowsFor(n, 12);
    // The division rounds up so that an odd count still fits: 13 probes give 2 rows of 7, with one
    // place spare, and 12 probes give 1 row of 12.
    CreateProbeButtons(rows, rows == 1 ? n : (n + 1) / 2);
    LoadParameters();
    if (m_nLoggerType == 14) {
        // No falls-below start on this logger: such a plan starts at once.
        const bool wasFall = IsChecked(IDC_RESET_START_FALL);
        ShowControl(IDC_RESET_START_FALL, false);
        ShowControl(IDC_RESET_START_FALL_LEVEL, false);
        // Hiding the radio button does not change the selection, so a plan loaded with this start
        // is moved to the start at once. OnStartTriggerChoice then brings the dependent fields in
        // line with the new selection.
        if (wasFall) {
            Check(IDC_RESET_START_FALL, false);
            Check(IDC_RESET_START_NOW, true);
            OnStartTriggerChoice();
        }
    } else if (m_nLoggerType == 4) {
        // Here the controls stay visible and are only greyed, where type 14 hides its falls-below
        // start.
        SetControlEnabled(IDC_RESET_START_MANUAL, false);
        SetControlEnabled(IDC_RESET_START_FALL, false);
        SetControlEnabled(IDC_RESET_START_FALL_LEVEL, false);
    }
    UpdateRunDuration();
    return FALSE;
}

void CResetScreenDlg9000::LoadParameters()
{
    if (!m_pResetParameters)
        return;
    LoadSingleRunControls(false);
}

void CResetScreenDlg9000::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    // The argument is the number of events the probe profile is stored for: 1 here, and the size
    // of the event list on the screens that store several events.
    StoreProbeProfile(1);
    StoreSampleProfile();
    StoreTriggerProfile();
}

void CResetScreenDlg9000::OnOK()
{
    // UpdateData(TRUE) reads and validates the controls. When it fails the dialog stays open and
    // the reset parameters keep their old values.
    if (!UpdateData(TRUE))
        return;
    StoreParameters();
    CResetScreenDlg::OnOK();
}

// ---- the Vantrel 11

CResetScreenVantrel11Dlg::CResetScreenVantrel11Dlg(QWidget* parent, ICommsLink* comms)
    : CResetScreenDlg9000(parent, comms)
{
}

// Ignores the layout that CResetScreenDlg9000::OnInitDialog works out from the probe count; this
// logger's buttons come in two rows of five.
void CResetScreenVantrel11Dlg::CreateProbeButtons(int /*rows*/, int /*perRow*/)
{
    CResetScreenDlg::CreateProbeButtons(2, 5);
}

// ---- the Vantrel 21 loggers

CResetScreenVantrel21Dlg::CResetScreenVantrel21Dlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
}

// The two event controls must exist before LoadParameters, which looks them up by id to show, tick
// and grey them. EnableMultipleEventControls runs last because it greys the start controls
// according to the tick that the load has set.
BOOL CResetScreenVantrel21Dlg::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    auto* several = new QCheckBox(QStringLiteral("Several trigger events"), this);
    AddControl(several, IDC_RESET_SEVERAL_EVENTS);
    auto* edit = new QPushButton(QStringLiteral("Events..."), this);
    AddControl(edit, IDC_RESET_EDIT_EVENTS);
    if (QLayout* layout = this->layout()) {
        layout->addWidget(several);
        layout->addWidget(edit);
    }
    // Qt emits clicked for the user's clicks and not for setChecked, so the tick set in
    // LoadParameters does not reach this handler. That is why OnInitDialog also calls
    // EnableMultipleEventControls itself.
    connect(several, &QCheckBox::clicked, this, [this] { EnableMultipleEventControls(); });
    CreateProbeButtons(0, 0);
    if (m_nLoggerType == 17 || m_nLoggerType == 20) {
        // No start at a date and time, nor on a falling probe.
        for (int id : {IDC_RESET_START_AT, IDC_RESET_START_DATE, IDC_RESET_START_TIME, IDC_RESET_START_FALL,
                       IDC_RESET_START_FALL_LEVEL})
            ShowControl(id, false);
    }
    LoadParameters();
    UpdateRunDuration();
    EnableMultipleEventControls();
    return FALSE;
}

// All conditions must hold: type 16, the special option switched on, and firmware major below 6.
// Firmware 5 with the option on qualifies, firmware 6 does not, and missing program options count
// as switched off.
bool CResetScreenVantrel21Dlg::IsMultiEventCapable() const
{
    const CGlobalOptions* options = GetProgramOptions();
    return m_nLoggerType == 16 && options && options->GetSpecialZel18MultipleEvents() &&
           m_attributes.GetFirmwareMajor() < 6;
}

// Switches the screen between one start condition and a list of events. On a logger that cannot
// have several events it returns at once and leaves the controls as the load set them.
void CResetScreenVantrel21Dlg::EnableMultipleEventControls()
{
    auto* several = GetDlgItemAs<QCheckBox>(IDC_RESET_SEVERAL_EVENTS);
    if (!IsMultiEventCapable() || !several)
        return;
    const bool on = several->isChecked();
    SetControlEnabled(IDC_RESET_EDIT_EVENTS, on);
    for (int id : {IDC_RESET_START_NOW, IDC_RESET_START_MANUAL, IDC_RESET_START_AT, IDC_RESET_START_RISE,
                   IDC_RESET_START_FALL})
        SetControlEnabled(id, !on);
    // With several events the date, time and level fields are greyed along with the start buttons.
    // Back on a single event, OnStartTriggerChoice decides which of them belong to the selected
    // start, so they are not simply all enabled again.
    if (on)
        for (int id : {IDC_RESET_START_DATE, IDC_RESET_START_TIME, IDC_RESET_START_RISE_LEVEL,
                       IDC_RESET_START_FALL_LEVEL})
            SetControlEnabled(id, false);
    else
        OnStartTriggerChoice();
    const CGlobalOptions* options = GetProgramOptions();
    // The interval can be edited only for a single event, and only when the options do not impose
    // the default sample interval. Missing options count as no default.
    const bool intervalFree = !on && !(options && options->GetUseDefaultSampleInterval());
    SetControlEnabled(IDC_RESET_INTERVAL, intervalFree);
    SetControlEnabled(IDC_RESET_INTERVAL_SPIN, intervalFree);
}

// The channel layout takes no row or column counts, which is why OnInitDialog passes zeros.
void CResetScreenVantrel21Dlg::CreateProbeButtons(int /*rows*/, int /*perRow*/)
{
    CreateChannelProbeButtons();
}

void CResetScreenVantrel21Dlg::LoadParameters()
{
    if (!m_pResetParameters)
        return;
    const bool capable = IsMultiEventCapable();
    const int events = m_attributes.GetTriggerOptionB();
    // Trigger option B holds the event count. At 0 or 1 a default list is prepared, so that
    // ticking the box later has events to work on; at 3, three events are loaded and the box
    // starts ticked.
    if (capable) {
        if (events < 2)
            LoadDefaultEvents();
        else
            LoadEvents(events, 500);
    }
    ShowControl(IDC_RESET_SEVERAL_EVENTS, capable);
    ShowControl(IDC_RESET_EDIT_EVENTS, capable);
    if (auto* several = GetDlgItemAs<QCheckBox>(IDC_RESET_SEVERAL_EVENTS))
        several->setChecked(capable && events > 1);
    SetControlEnabled(IDC_RESET_EDIT_EVENTS, capable && events > 1);
    LoadSingleRunControls(true);
}

void CResetScreenVantrel21Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    const auto* several = GetDlgItemAs<QCheckBox>(IDC_RESET_SEVERAL_EVENTS);
    // The early return matters: the code below would set trigger option B back to 1 and store the
    // single start and interval after the events had been stored. At least 2 is passed for the
    // probe profile, even when the event list is shorter.
    if (IsMultiEventCapable() && several && several->isChecked()) {
        StoreProbeProfile(static_cast<int>(std::max<std::size_t>(2, m_events.size())));
        StoreEvents();
        return;
    }
    StoreProbeProfile(1);
    // One start condition: either trigger option starts the run.
    if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr) {
        logger->GetCapabilities()->GetAttributes()->SetTriggerOptionA(1);
        logger->GetCapabilities()->GetAttributes()->SetTriggerOptionB(1);
    }
    StoreSampleProfile();
    StoreTriggerProfile();
}

void CResetScreenVantrel21Dlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    StoreParameters();
    CResetScreenDlg::OnOK();
}

// ---- the Ambrel loggers

CResetScreenAmbrel::CResetScreenAmbrel(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
}

// Type 11 is shown without the logging mode buttons. Derived screens reuse this method, and their
// differences lie in the CreateProbeButtons and ShowParameters steps it calls.
BOOL CResetScreenAmbrel::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    if (m_nLoggerType == 11)
        for (int id : {IDC_RESET_MODE0, IDC_RESET_MODE1, IDC_RESET_MODE2, IDC_RESET_MODE3})
            ShowControl(id, false);
    CreateProbeButtons(1, m_nProbes);
    ShowParameters();
    UpdateRunDuration();
    return TRUE;
}

// This screen has no probe buttons, and StoreParameters accordingly leaves the probe profile
// untouched. CResetScreenAmbrel2 replaces both methods.
void CResetScreenAmbrel::CreateProbeButtons(int /*rows*/, int /*perRow*/)
{
}

// The interval is loaded first and shown only after the start trigger has been loaded;
// UpdateData(FALSE) finally passes the dialog's members to the controls.
void CResetScreenAmbrel::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    LoadInitialSampleInterval();
    LoadStartTrigger();
    ShowSampleInterval();
    UpdateData(FALSE);
}

void CResetScreenAmbrel::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    StoreSampleProfile();
    StoreTriggerProfile();
}

void CResetScreenAmbrel::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    StoreParameters();
    CResetScreenDlg::OnOK();
}

CResetScreenAmbrel2::CResetScreenAmbrel2(QWidget* parent, ICommsLink* comms) : CResetScreenAmbrel(parent, comms)
{
}

// The check box is created before the base method runs, because that method calls ShowParameters,
// which clears the box by its id. It joins the layout afterwards and so lands at the end.
BOOL CResetScreenAmbrel2::OnInitDialog()
{
    auto* previous = new QCheckBox(QStringLiteral("A manual start takes the previous set-up"), this);
    AddControl(previous, IDC_RESET_MANUAL_PREVIOUS);
    const BOOL result = CResetScreenAmbrel::OnInitDialog();
    if (QLayout* layout = this->layout())
        layout->addWidget(previous);
    return result;
}

// Without the options' probe selection no buttons are created. StoreParameters tests for them and
// then leaves the logger's probe profile as it was.
void CResetScreenAmbrel2::CreateProbeButtons(int /*rows*/, int /*perRow*/)
{
    const CGlobalOptions* options = GetProgramOptions();
    if (options && options->GetAmbrelProbeSelection())
        CResetScreenDlg::CreateProbeButtons(1, m_nProbes);
}

void CResetScreenAmbrel2::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    LoadInitialSampleInterval();
    LoadStartTrigger();
    LoadLoggingMode();
    // The box opens unticked whatever the logger was last given, so the user has to ask for the
    // previous set-up at each reset.
    if (auto* previous = GetDlgItemAs<QCheckBox>(IDC_RESET_MANUAL_PREVIOUS))
        previous->setChecked(false);
    ShowSampleInterval();
    LoadProbeButtons();
    UpdateData(FALSE);
}

void CResetScreenAmbrel2::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    if (GetProbeButtons())
        StoreProbeProfile(1);
    StoreSampleProfile();
    StoreTriggerProfile();
    const auto* previous = GetDlgItemAs<QCheckBox>(IDC_RESET_MANUAL_PREVIOUS);
    // Written in both cases, so that an unticked box also clears a value left from an earlier
    // reset.
    m_pResetParameters->SetManualReset(previous && previous->isChecked() ? 1u : 0u);
}

CResetScreenAmbrel3::CResetScreenAmbrel3(QWidget* parent, ICommsLink* comms, COvenPassFailParameters* passFail)
    : CResetScreenDlg(IDD_RESET_SCREEN_AMBREL3, parent, comms), m_pPassFail(passFail)
{
}

BOOL CResetScreenAmbrel3::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    CreateProbeButtons(1, m_nProbes);
    ShowParameters();
    // Without the options' probe selection the buttons keep the logger's
    // selection out of sight.
    const CGlobalOptions* options = GetProgramOptions();
    // The buttons are hidden rather than left out, because StoreParameters stores the probe
    // profile without checking for them. Compare CResetScreenAmbrel2, which creates none and skips
    // that store.
    if (GetProbeButtons() && !(options && options->GetAmbrelProbeSelection()))
        ShowControl(IDC_RESET_PROBES, false);
    UpdateRunDuration();
    return TRUE;
}

void CResetScreenAmbrel3::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    // The pass/fail parameters belong to the caller and may be null, as they are when
    // CreateResetScreen makes this screen.
    if (m_pPassFail)
        m_pPassFail->m_nProbeCount = m_nProbes;
    LoadInitialSampleInterval();
    // The order counts: the interval limits depend on how many probes are selected, so the buttons
    // are loaded before SetIntervalLimits, and the interval is shown after the limits are known.
    LoadProbeButtons();
    SetIntervalLimits(CountSelectedProbes());
    LoadLoggingMode();
    LoadStartTrigger();
    ShowSampleInterval();
    UpdateData(FALSE);
}

void CResetScreenAmbrel3::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    StoreProbeProfile(1);
    StoreSampleProfile();
    StoreTriggerProfile();
    const CGlobalOptions* options = GetProgramOptions();
    // The test as a whole selects the value: missing program options give 1, as does the option
    // when set; only an option that is present and off gives 0. CResetScreenAmbrel2 takes this
    // value from a check box instead.
    m_pResetParameters->SetManualReset(!options || options->GetManualResetUsePreviousParametersAmb3() ? 1u : 0u);
}

void CResetScreenAmbrel3::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    StoreParameters();
    CResetScreenDlg::OnOK();
}

// ---- the Vek21 family

CResetScreenVek21Dlg::CResetScreenVek21Dlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
}

BOOL CResetScreenVek21Dlg::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    // m_bImmediateStart must have its value before the dialog opens, as it is read here once.
    ShowControl(IDC_RESET_START_NOW, m_bImmediateStart != 0);
    CreateProbeButtons(0, 0);
    ShowParameters();
    UpdateRunDuration();
    return FALSE;
}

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

// Stores the probe profile alone. The trigger and the sample profile are left to the derived
// screens, which add them through StoreSingleEvent or in their own StoreParameters.
void CResetScreenVek21Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    StoreProbeProfile(1);
}

// Marks the logger as having a single run and a single event, then stores the start and the
// interval. Without a logger object the attributes are skipped, but both profiles are still
// stored. Trigger option B at 1 also makes CreateResetScreen open the one-event layout next time.
void CResetScreenVek21Dlg::StoreSingleEvent()
{
    if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr) {
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        attributes->SetSingleRunFlag(1);
        attributes->SetTriggerOptionB(1);
    }
    StoreTriggerProfile();
    StoreSampleProfile();
}

void CResetScreenVek21Dlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    StoreParameters();
    CResetScreenDlg::OnOK();
}

CResetScreenTVek21Dlg::CResetScreenTVek21Dlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenVek21Dlg(parent, comms, templateId)
{
}

// The template given to the constructor decides the layout for the life of the dialog, so changing
// it means closing this dialog and opening another.
bool CResetScreenTVek21Dlg::IsSeveralEventsLayout() const
{
    return GetTemplateId() == IDD_RESET_SCREEN_TVEK21_EVENTS;
}

// The base method loads the events through ShowParameters, so the event count is known by the time
// UpdateEventButtons runs at the end. The single run duration is hidden in the several-events
// layout.
BOOL CResetScreenTVek21Dlg::OnInitDialog()
{
    const BOOL result = CResetScreenVek21Dlg::OnInitDialog();
    auto* layoutSwitch = new QPushButton(
        IsSeveralEventsLayout() ? QStringLiteral("One event") : QStringLiteral("Several events"), this);
    AddControl(layoutSwitch, IDC_RESET_SWITCH_LAYOUT);
    connect(layoutSwitch, &QPushButton::clicked, this, [this] { OnSwitchLayout(); });
    if (QLayout* layout = this->layout())
        layout->addWidget(layoutSwitch);
    if (IsSeveralEventsLayout()) {
        auto* add = new QPushButton(QStringLiteral("Add an event"), this);
        auto* remove = new QPushButton(QStringLiteral("Remove the last event"), this);
        AddControl(add, IDC_RESET_ADD_EVENT);
        AddControl(remove, IDC_RESET_REMOVE_EVENT);
        connect(add, &QPushButton::clicked, this, [this] {
            AddEvent();
            UpdateEventButtons();
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            RemoveEvent();
            UpdateEventButtons();
        });
        if (QLayout* layout = this->layout()) {
            layout->addWidget(add);
            layout->addWidget(remove);
        }
        for (int id : {IDC_RESET_DURATION_TEXT, IDC_RESET_DURATION, IDC_RESET_DURATION_UNIT})
            ShowControl(id, false);
        UpdateEventButtons();
    }
    return result;
}

// Must follow each change to the event list. Removal stops at one event, so the user cannot empty
// the list, and adding stops at m_nMaxEvents.
void CResetScreenTVek21Dlg::UpdateEventButtons()
{
    const int count = static_cast<int>(GetEvents().size());
    SetControlEnabled(IDC_RESET_ADD_EVENT, count < m_nMaxEvents);
    SetControlEnabled(IDC_RESET_REMOVE_EVENT, count > 1);
}

void CResetScreenTVek21Dlg::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    if (IsSeveralEventsLayout()) {
        // This layout starts with at least two events: a logger set up with 1 opens with 2, one
        // set up with 4 keeps its 4.
        const int events = std::max(2, m_attributes.GetTriggerOptionB());
        LoadEvents(events, 3000);
    }
    CResetScreenVek21Dlg::ShowParameters();
}

void CResetScreenTVek21Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    // Returns before StoreSingleEvent, which would set trigger option B back to 1 and store the
    // single start after the events.
    if (IsSeveralEventsLayout()) {
        StoreProbeProfile(static_cast<int>(std::max<std::size_t>(1, GetEvents().size())));
        StoreEvents();
        return;
    }
    CResetScreenVek21Dlg::StoreParameters();
    StoreSingleEvent();
}

// m_bCloseFlag tells the caller why the dialog ended: 1 when the user has finished with it by OK
// or Cancel, 0 when the other layout was asked for. It is set before the base call, which may
// close the dialog.
void CResetScreenTVek21Dlg::OnOK()
{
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
    // Calls the base OnOK directly, since this class's own OnOK would set the flag back to 1. If
    // validation fails the dialog stays open with the flag at 0, and a later OK or Cancel sets it
    // again.
    CResetScreenVek21Dlg::OnOK();
}

CResetScreenTVek6Dlg::CResetScreenTVek6Dlg(QWidget* parent, ICommsLink* comms)
    : CResetScreenVek21Dlg(parent, comms, IDD_RESET_SCREEN_VANTREL21)
{
}

BOOL CResetScreenTVek6Dlg::OnInitDialog()
{
    const BOOL result = CResetScreenVek21Dlg::OnInitDialog();
    // Done after the base method, which shows or hides this button by m_bImmediateStart; here it
    // is hidden whatever that field says.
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

// ---- the Orbix2

CResetScreenMemvekOrbix2Dlg::CResetScreenMemvekOrbix2Dlg(QWidget* parent, ICommsLink* comms,
                                                         COvenPassFailParameters* passFail, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms), m_pPassFail(passFail)
{
}

BOOL CResetScreenMemvekOrbix2Dlg::OnInitDialog()
{
    // A start at a time only where the options allow it; the plan keeps
    // the start at once even when the screen is cancelled.
    const CGlobalOptions* options = GetProgramOptions();
    const bool timeStart = options && options->GetEnableOrbix2TimeTrigger();
    // This must come before ShowParameters loads the start trigger; otherwise the start at a time
    // could be selected on a button that is hidden below. Only the first quantity of the first
    // definition is looked at, and starts of other types stay as they are. Missing options count
    // as not allowing a timed start.
    if (m_pResetParameters && !timeStart)
        if (CTriggerDefinitions* plan = m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0))
            if (CTriggerQuantity* first = plan->GetCount() > 0 ? plan->GetTriggerQuantity(0) : nullptr;
                first && first->GetTriggerType() == 3)
                first->SetTriggerType(0);
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    if (!timeStart)
        for (int id : {IDC_RESET_START_AT, IDC_RESET_START_DATE, IDC_RESET_START_TIME})
            ShowControl(id, false);
    auto* dib = new QCheckBox(QStringLiteral("16 channels (DIB fitted)"), this);
    AddControl(dib, IDC_RESET_USE_DIB);
    // The tick changes the channel count from 8 to 16, and the duration is worked out from that
    // count.
    connect(dib, &QCheckBox::clicked, this, [this] { UpdateRunDuration(); });
    if (QLayout* layout = this->layout())
        layout->addWidget(dib);
    ShowParameters();
    UpdateRunDuration();
    return FALSE;
}

// The Orbix2 has no probe selection on this screen; StoreParameters builds a fixed profile
// instead.
void CResetScreenMemvekOrbix2Dlg::CreateProbeButtons(int /*rows*/, int /*perRow*/)
{
}

void CResetScreenMemvekOrbix2Dlg::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    const CGlobalOptions* options = GetProgramOptions();
    // The tick comes from the program options and not from the logger. It is set before
    // OnInitDialog calls UpdateRunDuration, which reads it.
    if (auto* dib = GetDlgItemAs<QCheckBox>(IDC_RESET_USE_DIB))
        dib->setChecked(options && options->GetOrbix2UseDib());
    LoadInitialSampleInterval();
    LoadLoggingMode();
    LoadStartTrigger();
    ShowSampleInterval();
    UpdateData(FALSE);
}

void CResetScreenMemvekOrbix2Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    const auto* dib = GetDlgItemAs<QCheckBox>(IDC_RESET_USE_DIB);
    // The tick is kept in the program options, so it carries over to the next Orbix2 reset. The
    // probe profile below does not depend on it.
    if (CGlobalOptions* options = GetProgramOptions(); options && dib)
        options->SetOrbix2UseDib(dib->isChecked() ? 1 : 0);
    CProbeProfile probes;
    // The old probe profile is replaced as a whole: all 64 slots get a probe with the same
    // interval mask, whether 8 or 16 channels are in use.
    for (int i = 0; i < kOrbix2ProbeSlots; ++i) {
        CProbe probe;
        probe.SetIntervalMask(1);
        probes.AddProbe(probe);
    }
    probes.SetProfileFlag(1);
    m_pResetParameters->SetProbeProfile(probes);
    StoreSampleProfile();
    StoreTriggerProfile();
}

// Works without the base method because the channel count comes from the check box and there are
// no probe buttons to count. It may also raise or lower the sample interval to fit the limits.
void CResetScreenMemvekOrbix2Dlg::UpdateRunDuration()
{
    if (!m_pResetParameters)
        return;
    const auto* dib = GetDlgItemAs<QCheckBox>(IDC_RESET_USE_DIB);
    const int channels = dib && dib->isChecked() ? 16 : 8;
    long long interval = m_sampleInterval;
    if (GetLoggingMode() == 1 && interval < m_limits.leastLive)
        interval = m_limits.leastLive;
    // The upper bound is never taken below the lower one, because std::clamp is undefined for
    // reversed bounds. With least 200 and most 0, both bounds become 200 and so does the interval.
    interval = std::clamp(interval, m_limits.least, std::max(m_limits.least, m_limits.most));
    // A corrected interval is written back and shown, so that what the user sees, what is stored
    // and what the duration is based on agree. In mode 1 with leastLive 500, an entry of 100
    // becomes 500, provided most is not lower.
    if (interval != m_sampleInterval) {
        m_sampleInterval = interval;
        ShowSampleInterval();
    }
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, nullptr, m_attributes, channels, CMilliseconds(interval), 1);
    ShowRunDuration(duration.GetMilliseconds(), channels);
}

void CResetScreenMemvekOrbix2Dlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    StoreParameters();
    CResetScreenDlg::OnOK();
}

// ---- the MultiVek21

CResetScreenMultiVek21Dlg::CResetScreenMultiVek21Dlg(QWidget* parent, ICommsLink* comms)
    : CResetScreenVek21Dlg(parent, comms, IDD_RESET_SCREEN_MULTIVEK21)
{
}

BOOL CResetScreenMultiVek21Dlg::OnInitDialog()
{
    // Created before the base method runs, because UpdateRunDuration is called from there and
    // writes the run count into this field. textEdited follows the user's typing and not setText,
    // so that write does not call OnRunCountChange again.
    auto* runs = new QLineEdit(this);
    AddControl(runs, IDC_RESET_RUN_COUNT);
    connect(runs, &QLineEdit::textEdited, this, [this] { OnRunCountChange(); });
    const BOOL result = CResetScreenVek21Dlg::OnInitDialog();
    if (QLayout* layout = this->layout())
        layout->addWidget(runs);
    return result;
}

void CResetScreenMultiVek21Dlg::ShowParameters()
{
    // On this logger trigger option B holds the number of runs. It is taken as it stands;
    // UpdateRunDuration brings it into the range 1 to 8, so a 0 opens as 1.
    m_nProfiles = m_attributes.GetTriggerOptionB();
    CResetScreenVek21Dlg::ShowParameters();
}

void CResetScreenMultiVek21Dlg::OnRunCountChange()
{
    const auto* edit = GetDlgItemAs<QLineEdit>(IDC_RESET_RUN_COUNT);
    bool read = false;
    const int count = edit ? edit->text().trimmed().toInt(&read) : 0;
    // An empty or unreadable field and counts below 1 are passed over while the user is still
    // typing, and the last good count stays in force. DoDataExchange makes the final check.
    if (read && count > 0) {
        m_nProfiles = count;
        UpdateRunDuration();
    }
}

void CResetScreenMultiVek21Dlg::UpdateRunDuration()
{
    CResetScreenVek21Dlg::UpdateRunDuration();
    // A count beyond the logger's runs is brought back and written back.
    const int clamped = std::clamp(m_nProfiles, 1, 8);
    const bool changed = clamped != m_nProfiles;
    m_nProfiles = clamped;
    // The field is rewritten only if the count was corrected or nothing is in it yet. Typing 12
    // turns into 8, a logger with 3 runs gets its 3 on opening, and a valid entry is left alone
    // while it is being typed.
    if (auto* edit = GetDlgItemAs<QLineEdit>(IDC_RESET_RUN_COUNT); edit && (changed || edit->text().isEmpty()))
        edit->setText(QString::number(clamped));
}

void CResetScreenMultiVek21Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    CResetScreenVek21Dlg::StoreParameters();
    if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr) {
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        // One run gives flag 1 and option B 1; three runs give flag 0 and option B 3, which
        // ShowParameters reads back on the next opening.
        attributes->SetSingleRunFlag(m_nProfiles < 2 ? 1 : 0);
        attributes->SetTriggerOptionB(m_nProfiles);
    }
    StoreTriggerProfile();
    StoreSampleProfile();
}

void CResetScreenMultiVek21Dlg::DoDataExchange(CDataExchange* pDX)
{
    CResetScreenVek21Dlg::DoDataExchange(pDX);
    // Nothing is needed on the way to the controls, since UpdateRunDuration fills this field.
    if (!pDX->m_bSaveAndValidate)
        return;
    // Names the field that gets the focus if the check below fails. As in MFC, Fail does not
    // return: it ends the exchange, UpdateData(TRUE) reports failure, and m_nProfiles keeps its
    // value.
    pDX->PrepareEditCtrl(IDC_RESET_RUN_COUNT);
    const auto* edit = GetDlgItemAs<QLineEdit>(IDC_RESET_RUN_COUNT);
    bool read = false;
    const int count = edit ? edit->text().trimmed().toInt(&read) : 0;
    if (!read || count < 1 || count > 8) {
        AfxMessageBox(CString("Enter a number of runs from 1 to 8."), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    m_nProfiles = count;
}

// ---- the Nivo12

CResetScreenNivo12Dlg::CResetScreenNivo12Dlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
}

BOOL CResetScreenNivo12Dlg::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    CreateProbeButtons(1, m_nProbes);
    ShowParameters();
    UpdateRunDuration();
    return FALSE;
}

void CResetScreenNivo12Dlg::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    LoadSingleRunControls(true);
}

// Stores one event; the selection that UpdateRunDuration tries out on a copy reaches the reset
// parameters only here.
void CResetScreenNivo12Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    StoreProbeProfile(1);
    StoreSampleProfile();
    StoreTriggerProfile();
}

void CResetScreenNivo12Dlg::UpdateRunDuration()
{
    if (!m_pResetParameters)
        return;
    // The profile as the buttons select it.
    CProbeProfile selection = *m_pResetParameters->GetProbeProfile();
    unsigned mask = 0;
    CProbeButtonBank* bank = GetProbeButtons();
    // Each button in the normal state sets the bit of its index: buttons 0 and 2 give 1 + 4 = 5.
    // The loop stops at 32 because the mask has that many bits and a longer shift is undefined.
    // Without a button bank the profile keeps its own mask.
    for (int i = 0; bank && i < bank->GetButtonCount() && i < 32; ++i)
        if (bank->GetButton(i)->GetState() == CEnhancedButton::StateNormal)
            mask |= 1u << i;
    if (bank)
        selection.SetEnabledMask(mask);
    const int selected = CountSelectedProbes();
    long long interval = m_sampleInterval;
    const int mode = GetLoggingMode();
    // Radio and live logging have their own shortest intervals, applied before the general limits.
    // In mode 2 with leastRadio 1000, an interval of 250 is raised to 1000; the clamp that follows
    // can still lower it to most.
    if (mode == 2 && interval < m_limits.leastRadio)
        interval = m_limits.leastRadio;
    else if (mode == 1 && interval < m_limits.leastLive)
        interval = m_limits.leastLive;
    interval = std::clamp(interval, m_limits.least, std::max(m_limits.least, m_limits.most));
    if (interval != m_sampleInterval) {
        m_sampleInterval = interval;
        ShowSampleInterval();
    }
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, &selection, m_attributes, selected, CMilliseconds(interval), 1);
    ShowRunDuration(duration.GetMilliseconds(), selected);
}

void CResetScreenNivo12Dlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    StoreParameters();
    CResetScreenDlg::OnOK();
}

// ---- the Quorlin loggers

CResetScreenQuorlinDlg::CResetScreenQuorlinDlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
    // ShowModeGroups greys the button for adding an event once the list has this many.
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
        // A mode that is not offered gets no button at all, so later lookups by its id give null
        // and have to be checked, as ShowModeGroups does.
        if (!entry.offered)
            continue;
        auto* button = new QPushButton(QString::fromLatin1(entry.text), modes);
        button->setCheckable(true);
        AddControl(button, entry.id);
        modeLayout->addWidget(button);
        // Copied so that the handler holds the id itself; the loop's reference is gone by the time
        // of a click.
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
    connect(add, &QPushButton::clicked, this, [this] { AddEvent(); ShowModeGroups(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveEvent(); ShowModeGroups(); });
    if (QLayout* layout = this->layout())
        for (QWidget* widget : {modes, static_cast<QWidget*>(add), static_cast<QWidget*>(remove),
                                static_cast<QWidget*>(layoutSwitch)})
            layout->addWidget(widget);
    CreateProbeButtons(1, m_nProbes);
    // m_bMultiEvent must be set before the dialog opens, as CreateResetScreen does. Only then are
    // the modes taken from the logger; in the basic layout the fields keep the values they had.
    if (m_bMultiEvent) {
        CTriggerDefinitions* plan = m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0);
        // The logger's flag has the opposite sense: a single-run flag of 0 means several runs.
        m_bMultiRun = m_attributes.GetSingleRunFlag() == 0 ? 1 : 0;
        m_bSeveralEvents = HasEventsButton() && m_attributes.GetTriggerOptionB() > 1 ? 1 : 0;
        m_bStopTrigger = plan && plan->GetEndTrigger()->GetDefinedFlag() ? 1 : 0;
    }
    m_nProfiles = m_bMultiRun ? 10 : 1;
    // ShowParameters comes first because it loads the events, whose number decides which event
    // buttons ShowModeGroups enables.
    ShowParameters();
    ShowModeGroups();
    UpdateRunDuration();
    return FALSE;
}

// Brings the mode buttons and their groups in line with the three mode fields, and so has to
// follow each change to them or to the event list. setChecked does not emit clicked, so
// OnModeButton is not entered again.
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
    SetControlEnabled(IDC_RESET_ADD_EVENT, static_cast<int>(GetEvents().size()) < m_nMaxEvents);
    SetControlEnabled(IDC_RESET_REMOVE_EVENT, GetEvents().size() > 1);
    // The stop condition's controls are found through the parent of one of them. The comparison
    // with this keeps the whole dialog from being hidden if the button sits directly on it.
    if (QWidget* stopRadio = GetDlgItem(IDC_RESET_STOP_MANUAL))
        if (QWidget* group = stopRadio->parentWidget(); group && group != this)
            group->setVisible(m_bStopTrigger != 0);
    for (int id : {IDC_RESET_DURATION_TEXT, IDC_RESET_DURATION, IDC_RESET_DURATION_UNIT})
        ShowControl(id, !events);
    ShowStopTriggerMessage();
}

void CResetScreenQuorlinDlg::OnModeButton(int id)
{
    const auto* button = GetDlgItemAs<QPushButton>(id);
    // The button has already changed over when clicked arrives, so this is the state the user has
    // just asked for.
    const bool on = button && button->isChecked();
    if (id == IDC_RESET_MODE_MULTI_RUN) {
        // Several runs need the battery pack (known once the logger has
        // reported its status).
        const bool noPack = GetStatusReports() > 0 &&
                            IsBatteryPackMissing(m_nLoggerType, GetBatteryLevel(), GetBatteryType());
        // With the pack missing the mode stays off, and ShowModeGroups below releases the button
        // that the click had pressed. Before the first status report the mode is accepted.
        m_bMultiRun = on && !noPack ? 1 : 0;
        m_nProfiles = m_bMultiRun ? 10 : 1;
    } else if (id == IDC_RESET_MODE_EVENTS) {
        m_bSeveralEvents = on ? 1 : 0;
        // Events are loaded only into an empty list, so switching the mode off and on again keeps
        // what the user has set up.
        if (m_bSeveralEvents && GetEvents().empty())
            LoadEvents(2, 3000);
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
    // At least two events are loaded even when the several-events mode is off, so the list is
    // ready if the user turns it on. StoreParameters writes them only when that mode is on.
    if (m_bMultiEvent)
        LoadEvents(std::max(2, m_attributes.GetTriggerOptionB()), 3000);
    LoadSingleRunControls(true);
    LoadStopTrigger();
}

void CResetScreenQuorlinDlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    // Having events in the list is not enough: with the mode off they are ignored and the single
    // start and interval are stored.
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
            // The reverse of the reading in OnInitDialog: several runs are stored as flag 0.
            // Option B becomes 1, so the screen does not open in the several-events mode next
            // time.
            attributes->SetSingleRunFlag(m_bMultiRun ? 0 : 1);
            attributes->SetTriggerOptionB(1);
        }
        StoreTriggerProfile();
        StoreSampleProfile();
    }
    // Applies after either branch, so a stop condition can go with a single start or with several
    // events. With the mode off nothing is written here.
    if (m_bStopTrigger)
        StoreStopTrigger();
}

void CResetScreenQuorlinDlg::OnOK()
{
    m_bCloseFlag = 1;
    if (!UpdateData(TRUE))
        return;
    StoreParameters();
    CResetScreenDlg::OnOK();
}

void CResetScreenQuorlinDlg::OnCancel()
{
    m_bCloseFlag = 1;
    CResetScreenDlg::OnCancel();
}

// Stores as OnOK does but leaves m_bCloseFlag at 0 to ask for the other layout. Calling this
// class's OnOK would set it to 1. After a failed validation the dialog stays open, and OK or
// Cancel sets the flag anew.
void CResetScreenQuorlinDlg::OnSwitchLayout()
{
    m_bCloseFlag = 0;
    if (!UpdateData(TRUE))
        return;
    StoreParameters();
    CResetScreenDlg::OnOK();
}

// ---- choosing the screen

std::unique_ptr<CResetScreenDlg> CreateResetScreen(QWidget* parent, ICommsLink* comms)
{
    CLogger* logger = comms ? comms->GetLoggerObject() : nullptr;
    // Without a logger the type is taken as 27, which has no case and leads to null. The cases
    // that use logger directly are therefore reached only with a logger present.
    const int type = logger ? logger->GetCapabilities()->GetAttributes()->GetLoggerType() : 27;
    switch (type) {
    case 4: case 8: case 12: case 14: return std::make_unique<CResetScreenDlg9000>(parent, comms);
    case 9: return std::make_unique<CResetScreenVantrel11Dlg>(parent, comms);
    case 16: return std::make_unique<CResetScreenVantrel21Dlg>(parent, comms, IDD_RESET_SCREEN_VANTREL21);
    case 17: case 20: return std::make_unique<CResetScreenVantrel21Dlg>(parent, comms, IDD_RESET_SCREEN_CABLE);
    case 11: return std::make_unique<CResetScreenAmbrel>(parent, comms);
    case 10: return std::make_unique<CResetScreenMultiVek21Dlg>(parent, comms);
    case 22: return std::make_unique<CResetScreenNivo12Dlg>(parent, comms);
    case 23: case 25: case 26: {
        auto screen = std::make_unique<CResetScreenQuorlinDlg>(parent, comms);
        // Set before the dialog is shown, since OnInitDialog chooses the button texts and the
        // modes by it. One trigger definition opens the basic layout, two or more the extended
        // one.
        screen->m_bMultiEvent = logger->GetResetParameters()->GetTriggerProfile()->GetCount() > 1 ? 1 : 0;
        return screen;
    }
    case 19: return std::make_unique<CResetScreenMemvekOrbix2Dlg>(parent, comms, nullptr);
    case 15: {
        // Several events when the logger was set up with several.
        const int events = logger->GetCapabilities()->GetAttributes()->GetTriggerOptionB();
        // Option B at 3 opens the several-events layout; at 0 or 1 the one-event layout, which
        // shares its template with type 16.
        return std::make_unique<CResetScreenTVek21Dlg>(
            parent, comms, events > 1 ? IDD_RESET_SCREEN_TVEK21_EVENTS : IDD_RESET_SCREEN_VANTREL21);
    }
    case 21: return std::make_unique<CResetScreenTVek6Dlg>(parent, comms);
    case 18: return std::make_unique<CResetScreenAmbrel2>(parent, comms);
    case 24: return std::make_unique<CResetScreenAmbrel3>(parent, comms, nullptr);
    // Callers must expect null for a type that has no screen here.
    default: return nullptr;
    }
}

int RunBatteryPageResetScreen(ICommsLink* comms, int /*probeOffset*/, QWidget* parent)
{
    std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(parent, comms);
    // A logger without a screen is reported as if the user had cancelled, so the caller has one
    // case to handle. The dialog is destroyed on return, after its result has been taken.
    return screen ? static_cast<int>(screen->DoModal()) : IDCANCEL;
}

// Passes a plain function, so the battery page can open these screens without knowing their
// classes. It has to run before that page first asks for a reset screen.
void RegisterResetScreens()
{
    CWizardDisplayBatteryCharge::SetResetScreenRunner(&RunBatteryPageResetScreen);
}
