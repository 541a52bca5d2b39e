/*
 * Assembles the wizard that downloads a run and attaches a set-up to it. CreatePages prepares the
 * logger link and the Bluetooth list before it builds the pages, and DefineSequence links them by
 * rules applied to the snapshot from GetState. Several pages receive addresses of the wizard's
 * members, such as the download flag, the run selection and the process file name, so those
 * members are the state shared between the steps. Cancel takes its own route, which can be refused
 * by the current page or by the user.
 */
#include "kalvix/app/ui/startup/load_profile_wizard.h"

#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/startup_screen_rules.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/comms_wizard.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/download_run_services.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/run_start_pages.h"
#include "kalvix/comms/ui/wizard_select_bluetooth_device_page.h"
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_select_calibration_offset_file.h"
#include "platform/ui/message_box.h"

namespace load_profile_wizard {
constexpr UINT kLoadProfilePrefix = 1114;
constexpr UINT kLoadProfileCancelDownloaded = 343;
constexpr UINT kLoadProfileBluetoothPage = 5410;
constexpr int kLoadProfileFeatureProcessSetup = 368;
constexpr int kLoadProfileFeatureCalibration = 962;
} // namespace load_profile_wizard

CLoadProfileWizard::CLoadProfileWizard(QWidget* parent, ICommsLink* comms, CGlobalOptions* options,
                                       CCustomizeableFeatures* features, bool veradazActive)
    : CWizard(IDD_LOAD_PROFILE_WIZARD, parent, 20, -1),
      m_pComms(comms != nullptr ? comms : GetApplicationCommsLink()), m_pOptions(options), m_pFeatures(features),
      m_bVeradazActive(veradazActive)
{
    SetTitlePrefix(LoadWizardString(load_profile_wizard::kLoadProfilePrefix));
    m_bShowSubHeader = 1;
}

CLoadProfileWizard::~CLoadProfileWizard()
{
    // Runs however the wizard ended, so the logger does not stay connected after a cancel; with no
    // link or no logger there is nothing to disconnect.
    if (CLogger* logger = m_pComms != nullptr ? m_pComms->GetLoggerObject() : nullptr)
        logger->Disconnect();
}

SLoadProfileWizardState CLoadProfileWizard::GetState() const
{
    using namespace load_profile_wizard;
    // Without options or features the matching fields keep the defaults of the struct. The
    // Bluetooth count is meaningful only after CreatePages has filled the list.
    SLoadProfileWizardState state;
    state.downloadSetting1 = m_nDownloadSetting1;
    state.bluetoothLoggers = static_cast<int>(m_bluetoothLoggers.size());
    state.veradazActive = m_bVeradazActive;
    if (m_pOptions != nullptr) {
        state.productFamily = m_pOptions->GetProductFamily();
        state.useProcessFile = m_pOptions->GetUseProcessFile() != 0;
        state.promptForCorrectionFactors = m_pOptions->GetPromptForCorrectionFactorsWhenDownloading() != 0;
        state.specifyOvenProductRecipe = m_pOptions->GetSpecifyOvenProductAndRecipeWhenDownloading() != 0;
    }
    if (m_pFeatures != nullptr) {
        state.processSetupFeatureShown = m_pFeatures->IsFeatureShown(kLoadProfileFeatureProcessSetup) != 0;
        state.calibrationOffsetFeatureShown = m_pFeatures->IsFeatureShown(kLoadProfileFeatureCalibration) != 0;
    }
    return state;
}

int CLoadProfileWizard::CreatePages()
{
    using namespace load_profile_wizard;
    if (m_pComms == nullptr || m_pOptions == nullptr)
        return 0;
    const int picture = GetCommsPageResourceId();
    SetDefaultPicture(picture);
    m_pComms->CreateLogger();
    m_pComms->ConfigurePort();
    // Emptied first so that a second call does not list the devices twice.
    m_bluetoothLoggers.clear();
    // For a result other than 1 the list stays empty and GetState reports no Bluetooth loggers.
    if (m_pComms->ChooseTransport(0, 0) == 1)
        for (SBluetoothDevice device : m_pOptions->GetBluetoothDevices()) {
            // The loop variable is a copy, so the mark goes into the wizard's list and leaves the
            // devices held by the options unchanged. No scan is made here: each listed device is
            // marked as in range.
            device.m_inRange = 1;
            m_bluetoothLoggers.push_back(device);
        }

    AddPage(new CProfileWizardStartDownloadDlg(this), IDD_START_DOWNLOAD);
    AddPage(new CWizardInformDownloadLogger(this, m_pComms, picture), IDD_WIZARD_INFORM_DOWNLOAD);
    // Added even when the list is empty; whether the user reaches it is left to the sequence.
    AddPage(new CWizardSelectBluetoothDeviceDlg(this, &m_bluetoothLoggers, m_pOptions), kLoadProfileBluetoothPage);
    // The download page keeps the document's run selection between runs of
    // the wizard: which run to read, of how many, and the run map.
    auto* download = new CDownloadLoggerProgressDlg(this, m_pComms, 1, 1, &m_bDownloaded, 0, picture, nullptr);
    // The two settings go by address and the page can update them, which matters because GetState
    // reads the first one. The run map pointer is read at this call, so it has to be set before
    // CreatePages.
    download->SetWizardRunSelection(&m_nDownloadSetting1, &m_nDownloadSetting2, m_pDownloadList);
    AddPage(download, IDD_DOWNLOAD_PROGRESS);
    // Taken only now because the state includes the number of Bluetooth loggers gathered above.
    const SLoadProfileWizardState state = GetState();
    // Just one of the two set-up pages is created, picked by the same start-up rules that supply
    // the sequence.
    if (LoadProfileProcessPageId(state) == static_cast<int>(IDD_SPECIFY_OVEN_PRODUCT_RECIPE)) {
        auto* setup = new CSpecifyOvenProductRecipeDlg(this, 1);
        setup->SetOpenerKind(4);
        setup->SetApplyToCurrentRun(true);
        setup->SetApplyToRun(m_applySetUp);
        // Both options have to be on for the analysis parameters to appear.
        setup->SetShowAnalysisParameters(m_pOptions->GetEnableAlarmsByZone() && m_pOptions->GetBrenholdExport());
        AddPage(setup, IDD_SPECIFY_OVEN_PRODUCT_RECIPE);
    } else {
        auto* select = new CProfileWizardSelectProcessFile(this, 1, &m_strProcessFileName, 0, 0, 16);
        select->SetApplyToRun(m_applySetUp);
        select->SetRemoveFromRun(m_removeSetUp);
        AddPage(select, IDD_SELECT_PROCESS_FILE);
    }
    // The chosen calibration offsets go straight onto the downloaded run.
    AddPage(new CWizardSelectCalibrationOffsetFile(this, 1, nullptr), IDD_WIZARD_SELECT_CALIBRATION_OFFSET);
    AddPage(new CProfileWizardAdjustOvenStart(this), IDD_ADJUST_OVEN_START);
    return 1;
}

int CLoadProfileWizard::DefineSequence()
{
    if (m_pOptions == nullptr || m_pFeatures == nullptr)
        return 0;
    // The state is read afresh here, so the options that picked the set-up page should not change
    // after CreatePages, or the sequence could name a page that was not added.
    for (const auto& [page, next] : LoadProfileWizardSequence(GetState()))
        SetNextPage(page, next);
    SetNextPage(7, -1);
    SetShowSequenceNumber(0);
    return 1;
}

void CLoadProfileWizard::OnCommand(UINT id)
{
    // Caught before the base class sees it, so that Cancel passes the checks in OnCancelWizard.
    if (id == IDCANCEL)
        OnCancelWizard();
    else
        CWizard::OnCommand(id);
}

void CLoadProfileWizard::OnCancelWizard()
{
    CWizardDlgBase* page = GetTargetPage();
    // Any answer other than 1 keeps the wizard open; with no current page there is nobody to
    // object.
    if (page != nullptr && page->CanCancel() != 1)
        return;
    if (m_bDownloaded) {
        IDownloadRunFiles* files = GetDownloadRunFiles();
        const CVekfile* run = files != nullptr ? files->GetCurrentRun() : nullptr;
        // The order of the tests matters: the question comes last, so it appears only when a
        // current run exists and holds probe data. A set download flag with no run closes the
        // wizard without asking, and any answer but Yes keeps it open.
        if (run != nullptr && run->HasProbeData(false, false, false) &&
            AfxMessageBox(LoadWizardString(load_profile_wizard::kLoadProfileCancelDownloaded), MB_YESNO) != IDYES)
            return;
    }
    CWizard::OnCancel();
}
