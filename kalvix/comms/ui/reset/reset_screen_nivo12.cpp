/*
 * Runs a reset screen on top of CResetScreenDlg, from which it inherits the reset parameters, the
 * probe buttons and the helpers that load and store single controls. Opening fills the controls
 * from the parameters, and storing collects probes, samples and trigger from them again; both do
 * nothing without parameters. The longest run is worked out from the probe buttons as they stand,
 * not from the stored profile.
 */
#include "kalvix/comms/ui/reset/reset_screen_nivo12.h"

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

// ---- the Nivo12

CResetScreenNivo12Dlg::CResetScreenNivo12Dlg(QWidget* parent, ICommsLink* comms, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
    // The channels' live readings are shown while the screen is open.
    m_bMeterGrid = 1;
    // The small pictures of the probes' types stand above their buttons.
    m_bProbeTypePictures = 1;
    m_nProbePictureSet = 0;
}

BOOL CResetScreenNivo12Dlg::OnInitDialog()
{
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    // The buttons have to exist first, because UpdateRunDuration below reads the selection from
    // them.
    CreateProbeButtons(1, m_nProbes);
    ShowParameters();
    UpdateRunDuration();
    // Runs still on the logger are warned of before they are overwritten.
    ShowHotDataWarning();
    return FALSE;
}

void CResetScreenNivo12Dlg::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    LoadSingleRunControls(true);
}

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
    // Bit i stands for button i, so buttons 0 and 2 in StateNormal give 1 | 4 = 5. The loop stops
    // at 32 buttons, the width of the mask.
    unsigned mask = 0;
    CProbeButtonBank* bank = GetProbeButtons();
    for (int i = 0; bank && i < bank->GetButtonCount() && i < 32; ++i)
        if (bank->GetButton(i)->GetState() == CEnhancedButton::StateNormal)
            mask |= 1u << i;
    // The mask goes into the copy, so working out a duration leaves the stored profile as it was.
    // Without a bank the copy keeps the mask it came with.
    if (bank)
        selection.SetEnabledMask(mask);
    const int selected = CountSelectedProbes();
    const long long interval = RaiseIntervalForMode();
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, &selection, m_attributes, selected, CMilliseconds(interval), 1);
    ShowRunDuration(duration.GetMilliseconds(), selected);
}

void CResetScreenNivo12Dlg::OnOK()
{
    StoreAndClose();
}
