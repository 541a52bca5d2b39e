/*
 * Builds the reset screens of the 9000, Vantrel 11 and Vantrel 21 loggers and picks the screen
 * class for the logger on a link. Each screen runs the base initialisation, creates its probe
 * buttons, loads the reset parameters into the controls and then adjusts them for the logger type;
 * the store methods take the same settings back from the controls. CreateResetScreen maps the
 * reported type to a screen object, which RunBatteryPageResetScreen runs modally.
 * RegisterResetScreens hands that runner to the battery page as a function pointer, so it has to
 * be called before the page can open a screen this way.
 */
#include "kalvix/comms/ui/reset/reset_screens.h"

#include "kalvix/comms/ui/reset/multiple_events_dlg.h"
#include "kalvix/comms/ui/reset/reset_screen_nivo12.h"
#include "kalvix/comms/ui/reset/reset_screen_orbix2.h"
#include "kalvix/comms/ui/reset/reset_screen_quorlin.h"
#include "kalvix/comms/ui/reset/reset_screens_ambrel.h"
#include "kalvix/comms/ui/reset/reset_screens_polled.h"
#include "kalvix/comms/ui/reset/reset_screens_vek21.h"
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

// Buttons per row for n probes: one row up to the type's row length, two
// rows beyond it.
int ResetScreenRowsFor(int count, int oneRowMost)
{
    // The limit itself still fits in one row: with a limit of 12, 12 probes give one row and 13
    // give two.
    return count > oneRowMost ? 2 : 1;
}

} // namespace

// ---- the 9000 loggers

CResetScreenDlg9000::CResetScreenDlg9000(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
}

// The order matters: the base initialisation comes first, and without reset parameters the screen
// stops there with no probe buttons made. The adjustments for the logger type follow
// LoadParameters because they act on the start choice it has loaded.
BOOL CResetScreenDlg9000::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    const int n = m_nProbes;
    const int rows = n == 12 ? 1 : ResetScreenRowsFor(n, 12);
    // Two rows round the row length up so that an odd count still fits: 15 probes give rows of (15
    // + 1) / 2 = 8, which leaves 7 for the second.
    CreateProbeButtons(rows, rows == 1 ? n : (n + 1) / 2);
    LoadParameters();
    if (m_nLoggerType == 14) {
        // No falls-below start on this logger: such a plan starts at once.
        const bool wasFall = IsChecked(IDC_RESET_START_FALL);
        // The loaded choice is read before the control is hidden. A hidden button would otherwise
        // stay the checked start, so the check moves to the immediate start and the choice handler
        // is run for it.
        ShowControl(IDC_RESET_START_FALL, false);
        ShowControl(IDC_RESET_START_FALL_LEVEL, false);
        if (wasFall) {
            Check(IDC_RESET_START_FALL, false);
            Check(IDC_RESET_START_NOW, true);
            OnStartTriggerChoice();
        }
    } else if (m_nLoggerType == 4) {
        // Unlike on type 14, these choices stay visible and are only greyed.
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
    // The argument is the number of events the probes are stored for; these loggers have a single
    // one.
    StoreProbeProfile(1);
    StoreSampleProfile();
    StoreTriggerProfile();
}

void CResetScreenDlg9000::OnOK()
{
    StoreAndClose();
}

// ---- the Vantrel 11

CResetScreenVantrel11Dlg::CResetScreenVantrel11Dlg(QWidget* parent, ICommsLink* comms)
    : CResetScreenDlg9000(parent, comms)
{
}

// The initialisation of the 9000 screen reaches this through the virtual call, and the layout it
// worked out is dropped: for 10 probes it asks for one row of 10, and two rows of 5 are made
// instead.
void CResetScreenVantrel11Dlg::CreateProbeButtons(int /*rows*/, int /*perRow*/)
{
    CResetScreenDlg::CreateProbeButtons(2, 5);
}

// ---- the Vantrel 21 loggers

CResetScreenVantrel21Dlg::CResetScreenVantrel21Dlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
    // The channels' live readings are shown while the screen is open.
    m_bMeterGrid = 1;
}

BOOL CResetScreenVantrel21Dlg::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    // The dialog is the parent of both widgets and so deletes them. They are made before
    // LoadParameters, which looks them up by id to show, tick and enable them.
    auto* several = new QCheckBox(QStringLiteral("Several trigger events"), this);
    AddControl(several, IDC_RESET_SEVERAL_EVENTS);
    auto* edit = new QPushButton(QStringLiteral("Events..."), this);
    AddControl(edit, IDC_RESET_EDIT_EVENTS);
    if (QLayout* layout = this->layout()) {
        layout->addWidget(several);
        layout->addWidget(edit);
    }
    // The clicked signal comes from the user's click and not from setChecked, so the tick set
    // while loading does not run this handler. That is why the initialisation ends with a call of
    // its own to EnableMultipleEventControls.
    connect(several, &QCheckBox::clicked, this, [this] { EnableMultipleEventControls(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnEditEvents(); });
    CreateProbeButtons(0, 0);
    if (m_nLoggerType == 17 || m_nLoggerType == 20) {
        // No start at a date and time, nor on a falling probe.
        for (int id : {IDC_RESET_START_AT, IDC_RESET_START_DATE, IDC_RESET_START_TIME, IDC_RESET_START_FALL,
                       IDC_RESET_START_FALL_LEVEL})
            ShowControl(id, false);
    }
    LoadParameters();
    UpdateRunDuration();
    ShowHotDataWarning();
    EnableMultipleEventControls();
    return FALSE;
}

bool CResetScreenVantrel21Dlg::IsMultiEventCapable() const
{
    // All the conditions must hold, and missing options count as the feature being off. Firmware 5
    // qualifies, firmware 6 does not.
    const CGlobalOptions* options = GetProgramOptions();
    return m_nLoggerType == 16 && options && options->GetSpecialZel18MultipleEvents() &&
           m_attributes.GetFirmwareMajor() < 6;
}

void CResetScreenVantrel21Dlg::EnableMultipleEventControls()
{
    auto* several = GetDlgItemAs<QCheckBox>(IDC_RESET_SEVERAL_EVENTS);
    // On a logger without several events the enabling set up by the load is left as it is.
    if (!IsMultiEventCapable() || !several)
        return;
    const bool on = several->isChecked();
    SetControlEnabled(IDC_RESET_EDIT_EVENTS, on);
    for (int id : {IDC_RESET_START_NOW, IDC_RESET_START_MANUAL, IDC_RESET_START_AT, IDC_RESET_START_RISE,
                   IDC_RESET_START_FALL})
        SetControlEnabled(id, !on);
    // With several events the date, time and level fields are greyed along with the start choices.
    // When the box is cleared the choices come back first, and the choice handler then settles
    // which fields belong to the one checked.
    if (on)
        for (int id : {IDC_RESET_START_DATE, IDC_RESET_START_TIME, IDC_RESET_START_RISE_LEVEL,
                       IDC_RESET_START_FALL_LEVEL})
            SetControlEnabled(id, false);
    else
        OnStartTriggerChoice();
    const CGlobalOptions* options = GetProgramOptions();
    // The interval can be edited only for a single event, and only while the options do not impose
    // the default interval.
    const bool intervalFree = !on && !(options && options->GetUseDefaultSampleInterval());
    SetControlEnabled(IDC_RESET_INTERVAL, intervalFree);
    SetControlEnabled(IDC_RESET_INTERVAL_SPIN, intervalFree);
}

void CResetScreenVantrel21Dlg::OnEditEvents()
{
    // Limits in milliseconds: with logging mode 1 checked, the editor gets 1000 to 600000. It
    // works on the screen's own event list, and the run duration is worked out again only after
    // OK.
    const long long least = IsChecked(IDC_RESET_MODE2) ? 100 : IsChecked(IDC_RESET_MODE1) ? 1000 : 50;
    CMultipleEventsDlg editor(this, &m_events, least, 600000, m_nMaxEvents,
                              GetTriggerLevelRange(m_nLoggerType, false));
    if (editor.DoModal() == IDOK)
        UpdateRunDuration();
}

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
    if (capable) {
        // A logger set up with fewer than two events gets the default ones, so the editor has a
        // list to show once the box is ticked. An option of 3 loads three events and ticks the
        // box; an option of 1 loads the defaults and leaves it clear.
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
    // The single-run controls are loaded even when several events are set, so they hold values if
    // the user clears the box.
    LoadSingleRunControls(true);
}

void CResetScreenVantrel21Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    const auto* several = GetDlgItemAs<QCheckBox>(IDC_RESET_SEVERAL_EVENTS);
    if (IsMultiEventCapable() && several && several->isChecked()) {
        // The probes are stored for at least two events: a list of one gives 2, a list of four
        // gives 4. StoreEvents then takes the place of the single run's sample and trigger
        // profiles, hence the early return.
        StoreProbeProfile(static_cast<int>(std::max<std::size_t>(2, m_events.size())));
        StoreEvents();
        return;
    }
    StoreProbeProfile(1);
    // One start condition: one run of one event.
    SetSingleEventTriggerOption(m_pComms, FALSE);
    StoreSampleProfile();
    StoreTriggerProfile();
}

void CResetScreenVantrel21Dlg::OnOK()
{
    StoreAndClose();
}

// ---- choosing the screen

std::unique_ptr<CResetScreenDlg> CreateResetScreen(QWidget* parent, ICommsLink* comms,
                                                   COvenPassFailParameters* passFail)
{
    CLogger* logger = comms ? comms->GetLoggerObject() : nullptr;
    // Without a link or a logger the type is 27, which has no case below, so the result is null.
    // The cases that use the logger pointer are therefore reached only when there is a logger.
    const int type = logger ? logger->GetCapabilities()->GetAttributes()->GetLoggerType() : 27;
    switch (type) {
    case 2: case 3: return std::make_unique<CResetScreenTVEK>(parent, comms);
    case 7: return std::make_unique<CResetScreenMemvekXL>(parent, comms);
    case 4: case 8: case 12: case 14: return std::make_unique<CResetScreenDlg9000>(parent, comms);
    case 9: return std::make_unique<CResetScreenVantrel11Dlg>(parent, comms);
    case 16: return std::make_unique<CResetScreenVantrel21Dlg>(parent, comms, IDD_RESET_SCREEN_VANTREL21);
    case 17: case 20: return std::make_unique<CResetScreenVantrel21Dlg>(parent, comms, IDD_RESET_SCREEN_CABLE);
    case 11: return std::make_unique<CResetScreenAmbrel>(parent, comms);
    case 10: return std::make_unique<CResetScreenMultiVek21Dlg>(parent, comms);
    case 22: return std::make_unique<CResetScreenNivo12Dlg>(parent, comms);
    case 23: case 25: case 26: {
        auto screen = std::make_unique<CResetScreenQuorlinDlg>(parent, comms);
        // Set before the caller runs the screen: a trigger profile with two or more entries opens
        // the extended layout, one entry the basic layout.
        screen->m_bMultiEvent = logger->GetResetParameters()->GetTriggerProfile()->GetCount() > 1 ? 1 : 0;
        return screen;
    }
    case 19: return std::make_unique<CResetScreenMemvekOrbix2Dlg>(parent, comms, passFail);
    case 15: {
        // Several events when the logger was set up with several.
        const int events = logger->GetCapabilities()->GetAttributes()->GetTriggerOptionB();
        return std::make_unique<CResetScreenTVek21Dlg>(
            parent, comms, events > 1 ? IDD_RESET_SCREEN_TVEK21_EVENTS : IDD_RESET_SCREEN_VANTREL21);
    }
    case 21: return std::make_unique<CResetScreenTVek6Dlg>(parent, comms);
    case 18: return std::make_unique<CResetScreenAmbrel2>(parent, comms);
    case 24: return std::make_unique<CResetScreenAmbrel3>(parent, comms, passFail);
    default: return nullptr;
    }
}

int RunBatteryPageResetScreen(ICommsLink* comms, int /*probeOffset*/, QWidget* parent)
{
    // No pass/fail checks are passed on, so the screens that can edit them open without them. The
    // screen object is destroyed when this function returns, after the modal run has ended.
    std::unique_ptr<CResetScreenDlg> screen = CreateResetScreen(parent, comms);
    return screen ? static_cast<int>(screen->DoModal()) : IDCANCEL;
}

void RegisterResetScreens()
{
    CWizardDisplayBatteryCharge::SetResetScreenRunner(&RunBatteryPageResetScreen);
}
