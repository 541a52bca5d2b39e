/*
 * Runs the reset screen of a logger that has no probe buttons and gets a fixed set of 64 probe
 * slots. OnInitDialog settles the trigger type and the live-readings flag before the base class
 * builds the dialog, then adds the DIB check box and the picture and fills the controls through
 * ShowParameters. The check box drives the channel count in UpdateRunDuration and is kept in the
 * program options, not in the reset parameters. StoreParameters writes the controls back, probes
 * first, then the sample and trigger settings. Loading and storing both do nothing when there are
 * no reset parameters.
 */
#include "kalvix/comms/ui/reset/reset_screen_orbix2.h"
#include "kalvix/comms/ui/reset/reset_screen_texts.h"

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

#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/trigger_profile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// The Orbix2 programs every probe slot it has.
constexpr int kOrbix2ProbeSlots = 64;

} // namespace

// ---- the Orbix2

CResetScreenMemvekOrbix2Dlg::CResetScreenMemvekOrbix2Dlg(QWidget* parent, ICommsLink* comms,
                                                         COvenPassFailParameters* passFail, UINT templateId)
    : CResetScreenDlg(templateId, parent, comms)
{
    m_pPassFail = passFail;
    m_bMeterGrid = 1;
}

CResetScreenMemvekOrbix2Dlg::~CResetScreenMemvekOrbix2Dlg() = default;

BOOL CResetScreenMemvekOrbix2Dlg::OnInitDialog()
{
    // A start at a time only where the options allow it; the plan keeps
    // the start at once even when the screen is cancelled.
    const CGlobalOptions* options = GetProgramOptions();
    const bool timeStart = options && options->GetEnableOrbix2TimeTrigger();
    // Trigger type 3 becomes 0 directly in m_pResetParameters, before the base class runs. An
    // empty plan or another trigger type is left as it is. Missing program options count as not
    // allowing a time start.
    if (m_pResetParameters && !timeStart)
        if (CTriggerDefinitions* plan = m_pResetParameters->GetTriggerProfile()->GetTriggerDefinitions(0))
            if (CTriggerQuantity* first = plan->GetCount() > 0 ? plan->GetTriggerQuantity(0) : nullptr;
                first && first->GetTriggerType() == 3)
                first->SetTriggerType(0);
    // The channels read live through the logger's thermocouple interfaces:
    // a logger that reports none has no live readings to show.
    // The simulated logger cannot be asked: it counts as having one.
    m_nTIs = 0;
    if (m_nModeFlag == 1)
        m_nTIs = 1;
    else if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr)
        if (int count = 0; logger->GetNumberOfTIs(&count) && count > 0)
            m_nTIs = count;
    // Set ahead of the base OnInitDialog, so that it runs with this logger's answer and not with
    // the constructor's 1. A logger that gives no count leaves both m_nTIs and this flag at 0.
    m_bMeterGrid = m_nTIs > 0 ? 1 : 0;
    CResetScreenDlg::OnInitDialog();
    if (!m_pResetParameters)
        return FALSE;
    ShowControl(IDC_RESET_LOGGER_TEMPERATURE, m_nTIs > 0);
    if (!timeStart)
        for (int id : {IDC_RESET_START_AT, IDC_RESET_START_DATE, IDC_RESET_START_TIME})
            ShowControl(id, false);
    auto* dib = new QCheckBox(ResetScreenText(IDS_RESET_ORBIX2_DIB), this);
    AddControl(dib, IDC_RESET_USE_DIB);
    connect(dib, &QCheckBox::clicked, this, [this] { UpdateRunDuration(); });
    auto* picture = new QLabel(this);
    AddControl(picture, IDC_RESET_ORBIX2_PICTURE);
    if (QLayout* layout = this->layout()) {
        layout->addWidget(dib);
        layout->addWidget(picture);
    }
    CreateTriggerOptionRadios();
    // ShowParameters finds the DIB box by its id, so the box must already be added.
    // UpdateRunDuration comes next because it reads the tick that ShowParameters has just set.
    ShowParameters();
    UpdateRunDuration();
    ShowHotDataWarning();
    m_picture = SetDlgItemBitmap(this, IDC_RESET_ORBIX2_PICTURE, kResetOrbix2Picture, FALSE);
    ShowPassFailStatus(m_pPassFail);
    TieTriggerOptionToLoggingModes();
    return FALSE;
}

void CResetScreenMemvekOrbix2Dlg::OnLoggerTemperature(double celsius)
{
    CResetScreenDlg::OnLoggerTemperature(celsius);
    // Applied again after the base call, so the reading stays hidden without interfaces whatever
    // that call did to the control.
    ShowControl(IDC_RESET_LOGGER_TEMPERATURE, m_nTIs > 0);
}

// Empty, so a call to this virtual creates no buttons; StoreParameters builds the probe profile
// without reading a selection.
void CResetScreenMemvekOrbix2Dlg::CreateProbeButtons(int /*rows*/, int /*perRow*/)
{
}

void CResetScreenMemvekOrbix2Dlg::ShowParameters()
{
    if (!m_pResetParameters)
        return;
    const CGlobalOptions* options = GetProgramOptions();
    if (auto* dib = GetDlgItemAs<QCheckBox>(IDC_RESET_USE_DIB))
        dib->setChecked(options && options->GetOrbix2UseDib());
    LoadInitialSampleInterval();
    LoadLoggingMode();
    LoadStartTrigger();
    ShowSampleInterval();
    UpdateData(FALSE);
    // Comes before the mode check, which must have the last word over the option loaded here.
    LoadTriggerOption();
    // The live mode runs a single event.
    if (IsChecked(IDC_RESET_MODE1))
        ForceTriggerOptionA();
}

void CResetScreenMemvekOrbix2Dlg::StoreParameters()
{
    if (!m_pResetParameters)
        return;
    const auto* dib = GetDlgItemAs<QCheckBox>(IDC_RESET_USE_DIB);
    if (CGlobalOptions* options = GetProgramOptions(); options && dib)
        options->SetOrbix2UseDib(dib->isChecked() ? 1 : 0);
    // The profile is built afresh and replaces the one in the parameters. Mask 1 sets bit 0 alone,
    // so each of the 64 slots is marked for the first interval.
    CProbeProfile probes;
    for (int i = 0; i < kOrbix2ProbeSlots; ++i) {
        CProbe probe;
        probe.SetIntervalMask(1);
        probes.AddProbe(probe);
    }
    probes.SetProfileFlag(1);
    m_pResetParameters->SetProbeProfile(probes);
    StoreSampleProfile();
    StoreTriggerProfile();
    StoreTriggerOption();
}

void CResetScreenMemvekOrbix2Dlg::UpdateRunDuration()
{
    if (!m_pResetParameters)
        return;
    const auto* dib = GetDlgItemAs<QCheckBox>(IDC_RESET_USE_DIB);
    // A ticked box gives 16 channels. An unticked one gives 8, and so does a box that does not
    // exist yet, as is the case until OnInitDialog has added it.
    const int channels = dib && dib->isChecked() ? 16 : 8;
    const long long interval = RaiseIntervalForMode();
    CMilliseconds duration;
    GetLoggerMaximumRecordingDuration(duration, nullptr, m_attributes, channels, CMilliseconds(interval), 1);
    ShowRunDuration(duration.GetMilliseconds(), channels);
}

void CResetScreenMemvekOrbix2Dlg::OnOK()
{
    StoreAndClose();
}
