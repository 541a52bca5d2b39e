/*
 * Builds the pages and the page graph of a wizard that programs a logger or downloads a run, and
 * rewrites the logger's reset parameters just before a reset. CWizard calls CreatePages and then
 * DefineSequence when the window is first shown; the second refers to pages by the position in
 * which the first added them, so the two have to change together. Pages share answers through
 * members of CWaveSolderWizardDlg, some by pointers into it. The wave reset page reads the logger
 * type on entry, and its RunReset passes that type and the wave-type flag to ApplyWaveSolderReset
 * before the base class carries on.
 */
#include "kalvix/wizard/ui/wave_solder_wizard.h"

#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wave_solder_pages.h"
#include "kalvix/wizard/ui/wave_solder_rules.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"
#include "platform/ui/message_box.h"

namespace {

// Process types of the two wave machines.
constexpr int kWaveProcessType3 = 3;
constexpr int kWaveProcessType5 = 5;

// Types 10 and 15 to 26 have their parameters edited in place by ApplyWaveSolderReset; others,
// such as 8, 12 and 14 from the accepted list, take its copy-and-set path.
bool IsWaveVek21LoggerType(int type)
{
    return type == 10 || (type >= 15 && type <= 26);
}

// The logger type's probe limit mask: all interval bits set, then bit 0 for
// the probes that record.
void MarkWaveProbe(CProbe& probe, bool records)
{
    probe.ResetMask();
    probe.SetIntervalMaskBit(0, records ? 1 : 0);
}

} // namespace

// The in-place branch drops the sample intervals and start triggers the parameters held. The other
// branch installs a new sample profile and changes just the type of an existing first trigger.
// Both take the interval from the full probe count, not from the number of probes that record.
void ApplyWaveSolderReset(CResetParameters& parameters, int loggerType, int waveTypeFlag,
                          bool externalTriggerAllowed)
{
    CProbeProfile* probes = parameters.GetProbeProfile();
    const int probeCount = probes->GetProbeCount();
    // The limit of 12 may exceed the probe count; the loops run to probeCount and only compare
    // with it. With flag 1, 6 probes all fall below the limit, while 20 probes leave indexes 12 to
    // 19 not recording.
    const int limit = waveTypeFlag == 1 ? 12 : probeCount;
    const int interval = WaveSolderSampleInterval(loggerType, probeCount, waveTypeFlag);
    if (IsWaveVek21LoggerType(loggerType)) {
        probes->SetProfileFlag(0);
        for (int i = 0; i < probeCount; ++i) {
            CProbe* probe = probes->GetProbe(i);
            MarkWaveProbe(*probe, i < limit && probe->GetMeasurementType() != 3);
        }
        CSampleProfile* samples = parameters.GetSampleProfile();
        samples->RemoveAll();
        samples->m_nGroupSetting = 1;
        CProbeSampleIntervals group;
        // This branch adds one equal interval per probe, so 6 probes give six entries; the other
        // branch adds a single interval.
        for (int i = 0; i < probeCount; ++i)
            group.AddInterval(CSampleInterval(CMilliseconds(interval), 0, CMilliseconds()));
        samples->AddProbeSampleIntervals(group);
        samples->SetSamplingMode(0);
        if (CTriggerDefinitions* definitions = parameters.GetTriggerProfile()->GetTriggerDefinitions(0)) {
            // Removing from the end keeps the index valid until the list is empty, so the trigger
            // of type 4 added next stands alone. externalTriggerAllowed plays no part in this
            // branch.
            while (definitions->GetCount() > 0)
                definitions->RemoveTriggerQuantity(definitions->GetCount() - 1);
            CTriggerQuantity start;
            start.SetTriggerType(4);
            definitions->AddTriggerQuantity(start);
        }
        return;
    }
    for (int i = 0; i < probeCount; ++i)
        MarkWaveProbe(*probes->GetProbe(i), i < limit);
    CSampleProfile samples;
    CProbeSampleIntervals group;
    group.AddInterval(CSampleInterval(CMilliseconds(interval), 0, CMilliseconds()));
    samples.AddProbeSampleIntervals(group);
    samples.SetSamplingMode(0);
    parameters.SetSampleProfile(samples);
    // The trigger profile is edited as a copy and handed back at the end. With no definitions at
    // index 0, or no first quantity in them, it goes back unchanged.
    CTriggerProfile trigger(*parameters.GetTriggerProfile());
    if (CTriggerDefinitions* definitions = trigger.GetTriggerDefinitions(0))
        if (CTriggerQuantity* start = definitions->GetTriggerQuantity(0))
            start->SetTriggerType(WaveSolderTriggerType(loggerType, externalTriggerAllowed));
    parameters.SetTriggerProfile(trigger);
}

// ---------------------------------------------------------------------------

CWaveSolderWizardDlg::CWaveSolderWizardDlg(QWidget* parent, ICommsLink* comms, CGlobalOptions* options,
                                           CGlobalDebugOptions* debug)
    : CWizard(IDD_WAVE_SOLDER_WIZARD, parent, 20, -1),
      m_pAnalysisParameters(std::make_unique<CWaveSolderAnalysisParameters>()),
      m_pComms(comms != nullptr ? comms : GetApplicationCommsLink()),
      m_pOptions(options), m_pDebug(debug)
{
    SetTitlePrefix(LoadWizardString(IDS_WAVE_SOLDER_PREFIX));
    m_bSizeToPage = 1;
    m_bShowSubHeader = 1;
}

CWaveSolderWizardDlg::~CWaveSolderWizardDlg()
{
    // This body runs before ~CWizard deletes the pages, so the logger is disconnected while they
    // still exist.
    if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr)
        logger->Disconnect();
}

SWaveSolderFamily CWaveSolderWizardDlg::GetFamily() const
{
    return m_pOptions ? WaveSolderFamilyOf(m_pOptions->GetProductFamily()) : SWaveSolderFamily();
}

bool CWaveSolderWizardDlg::IsExternalTriggerAllowed() const
{
    // Both the product family and the global option have to agree; with no options the answer is
    // false.
    return GetFamily().offersExternalTrigger && m_pOptions && m_pOptions->GetAllowWaveSolderExternalTrigger();
}

int CWaveSolderWizardDlg::GetSampleInterval(int loggerType, int probeCount) const
{
    return WaveSolderSampleInterval(loggerType, probeCount, m_bWaveTypeFlag);
}

// CreatePages builds just one of the two set-up pages, so at least one pointer is null here. The
// page starts out accepting types 3 and 5 and is narrowed to one: flag 1 leaves 3, any other value
// leaves 5.
void CWaveSolderWizardDlg::SetWaveType(int flag)
{
    m_bWaveTypeFlag = flag;
    const int type = flag == 1 ? kWaveProcessType3 : kWaveProcessType5;
    if (m_pSelectProcessFile)
        m_pSelectProcessFile->m_processTypes = {type};
    if (m_pSpecifyOvenProductRecipe) {
        m_pSpecifyOvenProductRecipe->ClearAllowedTypes();
        m_pSpecifyOvenProductRecipe->AddAllowedOvenType(type);
    }
}

int CWaveSolderWizardDlg::CreatePages()
{
    // Without a link or options no page is added; DefineSequence then finds empty slots and
    // declares no nodes, so there is nothing to show.
    if (!m_pComms || !m_pOptions)
        return 0;
    SetDefaultPicture(kWaveSolderDefaultPicture);
    // The logger pages show the product family's picture.
    const int picture = GetCommsPageResourceId();
    m_pComms->CreateLogger();
    m_pComms->ConfigurePort();
    m_pComms->ChooseTransport(0, 0);

    // The help id is written after AddPage, so it wins over a substitute that AddPage may have put
    // in.
    auto add = [this](CWizardDlgBase* page, UINT templateId, UINT helpId) {
        AddPage(page, templateId);
        page->m_nHelpId = helpId;
    };
    // The order of these add calls fixes the page numbers used by DefineSequence, from 1 for this
    // page to 12 for the reset summary. A page inserted in between shifts the numbers after it.
    add(new CWaveSolderWizardRunOrDownloadDlg(this), IDD_WAVE_RUN_OR_DOWNLOAD, IDD_WAVE_RUN_OR_DOWNLOAD);
    add(new CProfileWizardConnectCommunicationsLead(this, -1, picture, 0, IDD_CONNECT_LEAD), IDD_CONNECT_LEAD, 5491);
    auto* reset = new CResetLoggerProgressDlg(this, m_pComms,
                                              {.identifyOnly = true, .checkLoggerType = true, .pictureId = picture});
    reset->m_acceptedLoggerTypes.assign(std::begin(kWaveSolderAcceptedTypes), std::end(kWaveSolderAcceptedTypes));
    add(reset, IDD_RESET_PROGRESS, 5491);
    auto* battery = new CWizardDisplayBatteryCharge(this, m_pComms, kWaveSolderWizardKind, 1, picture);
    // This page and the wave reset page below both hold the address of m_nChargeChoice, so an
    // answer stored by one is seen by the other without a copy step.
    battery->m_pNoiseRejectionAnswer = &m_nChargeChoice;
    add(battery, IDD_WIZARD_BATTERY, 5492);
    auto* waveReset = new CWaveSolderResetLoggerProgressDlg(this, m_pComms);
    waveReset->m_pChargeChoice = &m_nChargeChoice;
    waveReset->m_nPictureId = picture;
    add(waveReset, IDD_RESET_PROGRESS, 5491);
    add(new CWaveSolderWizardPositionProbesDlg(this), IDD_WAVE_POSITION_PROBES, IDD_WAVE_POSITION_PROBES);
    add(new CWizardInformDownloadLogger(this, m_pComms, picture), IDD_WIZARD_INFORM_DOWNLOAD, 5493);
    auto* download = new CDownloadLoggerProgressDlg(this, m_pComms, 1, 1, &m_bDownloaded, 0, picture, nullptr);
    download->m_nHostKind = kWaveSolderWizardKind;
    download->m_pHostRunFlag = &m_bRunFlag;
    add(download, IDD_DOWNLOAD_PROGRESS, 5494);
    // Either branch adds exactly one page, so the set-up page is number 9 in both cases and the
    // sequence needs no variant.
    if (GetFamily().choosesSetupAtDownload && m_pOptions->GetSpecifyOvenProductAndRecipeWhenDownloading()) {
        auto* setup = new CSpecifyOvenProductRecipeDlg(this, 1);
        setup->SetApplyToCurrentRun(false);
        setup->SetOpenerKind(6);
        setup->SetBackAllowed(true);
        setup->SetFinishCapable(false);
        setup->SetTargetProcessFile(m_pProcessFile);
        setup->AddAllowedOvenType(kWaveProcessType3);
        setup->AddAllowedOvenType(kWaveProcessType5);
        setup->SetHelpId(5495);
        setup->SetShowAnalysisParameters(m_pOptions->GetEnableAlarmsByZone() && m_pOptions->GetBrenholdExport());
        m_pSpecifyOvenProductRecipe = setup;
        add(setup, IDD_SPECIFY_OVEN_PRODUCT_RECIPE, 5495);
    } else {
        auto* select = new CProfileWizardSelectProcessFile(this, 0, &m_strProcessFileName, 1, 0, 16);
        select->m_processTypes = {kWaveProcessType3, kWaveProcessType5};
        select->m_bFurtherFlag = 1;
        m_pSelectProcessFile = select;
        add(select, IDD_SELECT_PROCESS_FILE, 5495);
    }
    add(new CWaveSolderWizardSelectTypeDlg(this), IDD_WAVE_SELECT_TYPE, IDD_WAVE_SELECT_TYPE);
    add(new CWaveSolderWizardSelectProbesDlg(this), IDD_WAVE_SELECT_PROBES, IDD_WAVE_SELECT_PROBES);
    auto* summary = new CWizardInformLoggerReset(this, m_pComms, CWizardInformLoggerReset::kInstalledFamily, picture);
    summary->m_nWizardKind = kWaveSolderWizardKind;
    add(summary, IDD_WIZARD_RESET_SUMMARY, 5493);
    return 1;
}

// The numbers after the first are successors, picked by the page's GetNextChoice counting from 0.
// Declaration order matters as well: the first node is the start page, and CheckPagesComplete
// walks from the current node to the last one declared. Page 9 is declared last, so finishing
// there checks that page alone.
int CWaveSolderWizardDlg::DefineSequence()
{
    SetNextPages2(1, 2, 7);
    SetNextPage(2, 3);
    SetNextPage(3, 4);
    SetNextPage(4, 10);
    SetNextPages3(10, 11, 5, 9);
    SetNextPage(11, 5);
    // Page 5 answers 1 for wave-type flag 1, which picks page 6; the answer 0 picks page 12. Both
    // lead on to page 7.
    SetNextPages2(5, 12, 6);
    SetNextPage(12, 7);
    SetNextPage(6, 7);
    SetNextPage(7, 8);
    SetNextPages2(8, 9, 10);
    SetNextPage(9, -1);
    SetShowSequenceNumber(0);
    return 1;
}

void CWaveSolderWizardDlg::OnCommand(UINT id)
{
    // CWizard::reject also arrives here as IDCANCEL, so Escape is treated like the button.
    if (id == IDCANCEL)
        OnCancelWizard();
    else
        CWizard::OnCommand(id);
}

void CWaveSolderWizardDlg::OnCancelWizard()
{
    CWizardDlgBase* page = GetTargetPage();
    if (!page || page->CanCancel() != 1)
        return;
    // The download page was given the address of m_bDownloaded. Any answer but Yes keeps the
    // wizard open.
    if (m_bDownloaded && AfxMessageBox(LoadWizardString(IDS_WAVE_CANCEL_DOWNLOADED_RUN), MB_YESNO) != IDYES)
        return;
    // The base OnCancel closes without asking the page again, which is why CanCancel is tested
    // above.
    CWizard::OnCancel();
}

// ---------------------------------------------------------------------------

CWaveSolderResetLoggerProgressDlg::CWaveSolderResetLoggerProgressDlg(CWaveSolderWizardDlg* wizard, ICommsLink* comms)
    : CResetLoggerProgressDlg(wizard, comms, {.checkLoggerType = true}), m_pWaveWizard(wizard)
{
}

int CWaveSolderResetLoggerProgressDlg::GetNextChoice()
{
    return m_pWaveWizard->m_bWaveTypeFlag == 1 ? 1 : 0;
}

int CWaveSolderResetLoggerProgressDlg::OnEnterPage(BOOL forward)
{
    // The type is read before the base class takes over, so that RunReset finds it set. The logger
    // object is preferred, then the link; with neither, the earlier value stays, 27 at first.
    if (CLogger* logger = m_pComms ? m_pComms->GetLoggerObject() : nullptr) {
        CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
        m_nLoggerType = attributes->GetLoggerType();
        // The multi-run loggers of the 21 series start the wave run on
        // either trigger.
        if (m_nLoggerType == 15 || m_nLoggerType == 16 || IsTVLoggerType(m_nLoggerType)) {
            attributes->SetTriggerOptionA(1);
            attributes->SetTriggerOptionB(1);
        }
    } else if (ILoggerLink* link = m_pComms ? m_pComms->GetLogger() : nullptr) {
        m_nLoggerType = link->GetLoggerType();
    }
    return CResetLoggerProgressDlg::OnEnterPage(forward);
}

int CWaveSolderResetLoggerProgressDlg::RunReset()
{
    // Parameters are fetched only when the page already holds some or a logger object exists. They
    // have to be rewritten before the base RunReset below.
    const bool held = m_pResetParameters || (m_pComms && m_pComms->GetLoggerObject());
    if (m_bSecondFlag == 0 && held)
        ApplyWaveSolderReset(*GetResetParameters(), m_nLoggerType, m_pWaveWizard->m_bWaveTypeFlag,
                             m_pWaveWizard->IsExternalTriggerAllowed());
    return CResetLoggerProgressDlg::RunReset();
}
