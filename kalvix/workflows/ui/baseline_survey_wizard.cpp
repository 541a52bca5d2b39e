/*
 * Runs the furnace survey from choosing the run's source to completing the run for the opener, by
 * linking thirteen pages into one sequence. The pages work on state held by the wizard: a process
 * file, an optional correction, and a flag that says whether the current run is the one from a
 * file or the downloaded one. GetCurrentRun and TakeCurrentRun both switch on that flag.
 * CompleteRun has to come before TakeCurrentRun, because it works on the run the wizard still
 * holds.
 */
#include "kalvix/workflows/ui/baseline_survey_wizard.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/workflows/ui/baseline_survey_graph_pages.h"
#include "kalvix/workflows/ui/baseline_survey_pages.h"

namespace baseline_survey_wizard {
namespace {

constexpr UINT kBaselineWizardCaption = 746;
constexpr UINT kBaselineUntitledRun = 149;
constexpr UINT kBaselineInformResetFormat = 754;
constexpr int kBaselineDefaultPicture = 3118;

CGlobalOptions* BaselineWizardOptions(CGlobalOptions* given)
{
    // Options passed in win; otherwise the application's are used, and the result is null when
    // there are no application services.
    if (given != nullptr)
        return given;
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

CString BaselineWizardText(UINT id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    // An id with no text in the string table gives the English fallback, so a caption or zone name
    // is not left blank.
    return CString(text.empty() ? fallback : text.c_str());
}

} // namespace
} // namespace baseline_survey_wizard

void AddBaselineDefaultZones(COven& oven)
{
    CZone entry;
    entry.SetInsideOven(0);
    entry.SetName(baseline_survey_wizard::BaselineWizardText(1105, "Entry"));
    oven.AddZone(entry);
    CZone exit;
    exit.SetInsideOven(0);
    exit.SetName(baseline_survey_wizard::BaselineWizardText(1106, "Exit"));
    oven.AddZone(exit);
}

// Each call builds a new file for the caller to own. The wizard's constructor keeps one itself and
// gives a second to the baseline run, so the two have separate ovens and recipes.
CProcessFile* NewBaselineProcessFile()
{
    auto* file = new CProcessFile;
    auto* oven = new COven;
    AddBaselineDefaultZones(*oven);
    oven->SetLength(CMillimeters(0.0, 0));
    auto* recipe = new CFurnaceRecipe;
    // The recipe takes its zone count from the oven, so the entry and exit zones have to be added
    // before this line.
    recipe->GetOvenSettings().SetZoneCount(oven->GetZoneCount());
    recipe->GetLineSpeed().Initialise(0, 1);
    recipe->GetLineSpeed().SetSpeed(0, 0.0);
    file->SetOven(oven, 1);
    file->SetRecipe(recipe, 1);
    return file;
}

CBaseLineSurveyWizard::CBaseLineSurveyWizard(QWidget* parent, CCommsManager* manager, CGlobalOptions* options)
    : CCommsWizard(IDD_BASELINE_SURVEY_WIZARD, parent, manager, 20),
      m_pOptions(baseline_survey_wizard::BaselineWizardOptions(options)), m_pProcessFile(NewBaselineProcessFile()),
      m_pBaselineRun(std::make_unique<CVekfile>(0))
{
    using namespace baseline_survey_wizard;
    SetTitlePrefix(BaselineWizardText(kBaselineWizardCaption, "Baseline Survey"));
    m_bShowSubHeader = 1;
    m_pBaselineRun->SetProcessFile(NewBaselineProcessFile());
    m_pBaselineRun->SetProcessFileOwned(true);
}

// Defined here because the header only forward-declares types held by unique_ptr, and deleting
// them needs their full definitions.
CBaseLineSurveyWizard::~CBaseLineSurveyWizard() = default;

int CBaseLineSurveyWizard::CreatePages()
{
    using namespace baseline_survey_wizard;
    CCommsManager* manager = GetCommsManager();
    // Without options or a manager no page is added and 0 is returned. A missing link does not
    // stop the wizard: the pages are then given null.
    if (m_pOptions == nullptr || manager == nullptr)
        return 0;
    ICommsLink* comms = manager->GetCommsLink();
    if (comms != nullptr)
        comms->ChooseTransport(0, 0);
    // Pages are numbered in the order they are added, and that order must match
    // EBaselineSurveyPage, which DefineSequence uses for its links. The template id cannot tell
    // pages apart: pages 5 and 7 both use IDD_RESET_PROGRESS.
    auto add = [this](CWizardDlgBase* page, UINT templateId, UINT helpId) {
        page->m_nHelpId = helpId;
        page->m_nPageId = templateId;
        AddPage(page, templateId);
    };
    add(new CBaseLineSurveyWizardNewBaseline(this), CBaseLineSurveyWizardNewBaseline::IDD, 5215);
    add(new CBaseLineSurveyWizardSetupProcess(this), CBaseLineSurveyWizardSetupProcess::IDD, 3112);
    add(new CBaseLineSurveyWizardCorrectionFactors(this), CBaseLineSurveyWizardCorrectionFactors::IDD, 3142);
    add(new CProfileWizardConnectCommunicationsLead(this, 136, -1, 0, 3113, comms), 3113, 3113);
    add(new CResetLoggerProgressDlg(this, comms, {.identifyOnly = true}), IDD_RESET_PROGRESS, 3113);
    auto* battery = new CWizardDisplayBatteryCharge(this, comms, 16, 1, -1);
    // No to the mains-rejection question keeps the logger's own for the
    // programming page.
    battery->m_pNoiseRejectionAnswer = &m_bLoggerAttributes;
    add(battery, IDD_WIZARD_BATTERY, 102);
    add(new CBaseLineSurveyResetLoggerProgressDlg(this, comms, m_pOptions), IDD_RESET_PROGRESS, 3114);
    add(new CBaseLineSurveyInformLoggerReset(this, comms, kBaselineInformResetFormat), CBaseLineSurveyInformLoggerReset::IDD,
        3114);
    add(new CBaseLineSurveyWizardInformDownloadLogger(this), CBaseLineSurveyWizardInformDownloadLogger::IDD, 3117);
    auto* download = new CDownloadLoggerProgressDlg(this, comms, 1, 0, nullptr, 0, 3116, nullptr);
    m_pDownloadPage = download;
    add(download, IDD_DOWNLOAD_PROGRESS, 1630);
    // Both graph pages get the address of the same m_nFullZoom, so they share one zoom setting.
    add(new CBaseLineSurveyWizardSetupPeakTemp(this, &m_nFullZoom), CBaseLineSurveyWizardSetupPeakTemp::IDD, 3171);
    add(new CBaseLineSurveyWizardSetupTimeAtBrazing(this, &m_nFullZoom), CBaseLineSurveyWizardSetupTimeAtBrazing::IDD,
        3172);
    add(new CBaseLineSurveyWizardSave(this), CBaseLineSurveyWizardSave::IDD, 2946);
    return 1;
}

int CBaseLineSurveyWizard::DefineSequence()
{
    // Choice 0 on the first page goes to page 2; choice 1 jumps to page 11, past the recording and
    // download pages.
    SetNextPages2(kBaselinePageFirst, kBaselinePageProcess, kBaselinePagePeak);
    // Links 2 to 3, 3 to 4 and so on up to 12 to 13; the save page then ends the sequence with -1.
    for (int page = kBaselinePageProcess; page < kBaselinePageSave; ++page)
        SetNextPage(page, page + 1);
    SetNextPage(kBaselinePageSave, -1);
    SetShowSequenceNumber(0);
    SetDefaultPicture(baseline_survey_wizard::kBaselineDefaultPicture);
    return 1;
}

CVekfile* CBaseLineSurveyWizard::GetCurrentRun() const
{
    return m_bUseBaselineFile ? m_pBaselineRun.get() : GetDownloadedRun();
}

std::unique_ptr<CVekfile> CBaseLineSurveyWizard::TakeCurrentRun()
{
    // After a file's run is taken, GetCurrentRun returns null and CompleteRun does nothing.
    return m_bUseBaselineFile ? std::move(m_pBaselineRun) : TakeDownloadedRun();
}

void CBaseLineSurveyWizard::SetMeasurementCorrection(const CMeasurementCorrection* correction)
{
    // The copy is made before reset deletes the old correction, so passing in the wizard's own
    // held correction works too.
    m_pCorrection.reset(correction != nullptr ? new CMeasurementCorrection(*correction) : nullptr);
}

void CBaseLineSurveyWizard::ApplyMeasurementCorrection(CVekfile* run)
{
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    // Tested before the release below, so the correction stays with the wizard when there is no
    // run or no units formatter. A second call finds no correction and returns here.
    if (run == nullptr || units == nullptr || !m_pCorrection)
        return;
    run->SetMeasurementCorrection(m_pCorrection.release(), true);
    run->ApplyMeasurementCorrections(units->GetTemperatureUnit() == 0 ? 1 : 0);
}

void CBaseLineSurveyWizard::CompleteRun(bool cancelled)
{
    using namespace baseline_survey_wizard;
    CVekfile* run = GetCurrentRun();
    if (run == nullptr)
        return;
    run->SetRunType(kBaselineSurveyRunType);
    if (cancelled)
        run->SetFilename(BaselineWizardText(kBaselineUntitledRun, "Untitled"));
    run->SetKeepFilenameOnLoad(cancelled ? 1 : 0);
    run->SetHasFilename(cancelled ? 1 : 0);
    // The second argument is true only for a logger run that was not cancelled: a downloaded run
    // cancelled on the save page reports false, true.
    if (m_completion)
        m_completion(run, m_bUseBaselineFile == 0 && !cancelled, cancelled);
}

void CBaseLineSurveyWizard::OnCancel()
{
    if (GetShownPage() == nullptr)
        return;
    // From the save page on, the run is completed even on cancel, and the dialog closes directly
    // without going through CCommsWizard::OnCancel.
    if (m_bSavePageReached) {
        CompleteRun(true);
        CDialog::OnCancel();
        return;
    }
    CCommsWizard::OnCancel();
}
