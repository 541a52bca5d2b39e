/*
 * Opens, fills and stores the set-up dialogs of three loggers. After the base dialog's opening,
 * which has to run first, a screen goes on only if m_pResetParameters is set, makes its probe
 * buttons and calls ShowParameters to load the controls. OK goes to StoreAndClose, and
 * StoreParameters writes the controls back into the same reset parameters. The second screen
 * reuses the first one's opening and changes it by overriding CreateProbeButtons and
 * ShowParameters, while the third derives from the base dialog and sets its own order.
 */
#include "kalvix/comms/ui/reset/reset_screens_ambrel.h"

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

// ---- the Ambrel loggers

namespace {

// The recording time the memory allows is shown on the Ambrel screens only
// where the options ask for it.
void ShowAmbrelMemoryCalculation(CResetScreenDlg& screen)
{
    // Missing program options hide the three duration controls, just as a switched-off option
    // does.
    const CGlobalOptions* options = GetProgramOptions();
    const bool shown = options != nullptr && options->GetShowAmbMemCalc();
    for (const int id : {IDC_RESET_DURATION_TEXT, IDC_RESET_DURATION, IDC_RESET_DURATION_UNIT})
        if (QWidget* control = screen.GetDlgItem(id))
            control->setVisible(shown);
}

} // namespace

CResetScreenAmbrel::CResetScreenAmbrel(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
}

BOOL CResetScreenAmbrel::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    // The second screen opens through this method with the same template, so the mode controls are
    // hidden by logger type and stay available there.
    if (m_nLoggerType == 11)
        for (int id : {IDC_RESET_MODE0, IDC_RESET_MODE1, IDC_RESET_MODE2, IDC_RESET_MODE3})
            ShowControl(id, false);
    // This call and the next are virtual: a derived screen's versions run here, buttons first, so
    // that its ShowParameters finds them to load.
    CreateProbeButtons(1, m_nProbes);
    ShowParameters();
    UpdateRunDuration();
    ShowAmbrelMemoryCalculation(*this);
    return TRUE;
}

void CResetScreenAmbrel::CreateProbeButtons(int /*rows*/, int /*perRow*/)
{
}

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
    StoreAndClose();
}

CResetScreenAmbrel2::CResetScreenAmbrel2(QWidget* parent, ICommsLink* comms) : CResetScreenAmbrel(parent, comms)
{
    // The channels' live readings are shown while the screen is open.
    m_bMeterGrid = 1;
}

BOOL CResetScreenAmbrel2::OnInitDialog()
{
    // The box must be registered before the inherited opening runs, because that calls
    // ShowParameters, which looks the box up by its id to clear it.
    auto* previous = new QCheckBox(QStringLiteral("A manual start takes the previous set-up"), this);
    AddControl(previous, IDC_RESET_MANUAL_PREVIOUS);
    const BOOL result = CResetScreenAmbrel::OnInitDialog();
    if (QLayout* layout = this->layout())
        layout->addWidget(previous);
    if (m_pResetParameters)
        ShowHotDataWarning();
    return result;
}

void CResetScreenAmbrel2::CreateProbeButtons(int /*rows*/, int /*perRow*/)
{
    const CGlobalOptions* options = GetProgramOptions();
    // Calls past the direct parent, whose version is empty and would make no buttons.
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
    // The box starts clear whatever the parameters hold, so the choice is made anew at each
    // opening.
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
    // Without buttons there is no selection to read, and the probe profile in the parameters stays
    // untouched.
    if (GetProbeButtons())
        StoreProbeProfile(1);
    StoreSampleProfile();
    StoreTriggerProfile();
    const auto* previous = GetDlgItemAs<QCheckBox>(IDC_RESET_MANUAL_PREVIOUS);
    m_pResetParameters->SetManualReset(previous && previous->isChecked() ? 1u : 0u);
}

CResetScreenAmbrel3::CResetScreenAmbrel3(QWidget* parent, ICommsLink* comms, COvenPassFailParameters* passFail)
    : CResetScreenDlg(IDD_RESET_SCREEN_AMBREL3, parent, comms)
{
    m_pPassFail = passFail;
    // The channels' live readings are shown while the screen is open.
    m_bMeterGrid = 1;
}

BOOL CResetScreenAmbrel3::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    CreateTriggerOptionRadios();
    CreateProbeButtons(1, m_nProbes);
    ShowParameters();
    // Without the options' probe selection the buttons keep the logger's
    // selection out of sight.
    const CGlobalOptions* options = GetProgramOptions();
    if (GetProbeButtons() && !(options && options->GetAmbrelProbeSelection()))
        ShowControl(IDC_RESET_PROBES, false);
    UpdateRunDuration();
    ShowAmbrelMemoryCalculation(*this);
    ShowHotDataWarning();
    ShowPassFailStatus(m_pPassFail);
    TieTriggerOptionToLoggingModes();
    return TRUE;
}

void CResetScreenAmbrel3::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    if (m_pPassFail)
        m_pPassFail->m_nProbeCount = m_nProbes;
    LoadInitialSampleInterval();
    LoadProbeButtons();
    // The interval limits depend on how many probes are selected, so the buttons are loaded before
    // this line and the interval is shown after it.
    SetIntervalLimits(CountSelectedProbes());
    LoadLoggingMode();
    LoadStartTrigger();
    ShowSampleInterval();
    UpdateData(FALSE);
    // The stored option is loaded first; the other way round it would replace the option forced
    // for the live mode.
    LoadTriggerOption();
    // The live mode runs a single event.
    if (IsChecked(IDC_RESET_MODE1))
        ForceTriggerOptionA();
}

void CResetScreenAmbrel3::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    StoreProbeProfile(1);
    StoreSampleProfile();
    StoreTriggerProfile();
    const CGlobalOptions* options = GetProgramOptions();
    // The flag is 0 only when options exist and the setting is off; missing options give 1.
    m_pResetParameters->SetManualReset(!options || options->GetManualResetUsePreviousParametersAmb3() ? 1u : 0u);
    StoreTriggerOption();
}

void CResetScreenAmbrel3::OnOK()
{
    StoreAndClose();
}
