/*
 * Takes a logger run from the choice of its survey to a verdict, or in save mode shows the one
 * page that saves a run. The constructor fixes the mode, and CreatePages and DefineSequence read
 * it to decide which pages exist and the route through them. After the download, PrepareRun gives
 * the run the survey's process file, position in time and correction, and EvaluateTrafficLight
 * judges it by the limits in its recipe. That order matters: a run judged unprepared would lack
 * the survey's correction and an up-to-date full zoom. The downloaded run, the reference run and
 * the option settings are what the steps share.
 */
#include "kalvix/workflows/ui/operator_wizard.h"

#include "kalvix/workflows/ui/wizard_sequence.h"
#include "kalvix/workflows/ui/baseline_survey_pages.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/temperature_limits.h"
#include "kalvix/model/recipes/furnace_recipe.h"
#include "kalvix/model/run/failed_readings.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "kalvix/workflows/reflow_operator_rules.h"
#include "kalvix/workflows/survey_verdict.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "kalvix/workflows/ui/operator_wizard_pages.h"
#include "kalvix/workflows/ui/select_baseline_survey_page.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"

#include <QApplication>

#include <limits>
#include <memory>
#include <vector>

namespace operator_wizard {
namespace {

// Codes of texts. Where this code looks one up through OperatorModeText, it passes an English
// wording beside the code.
constexpr UINT kSurveyOperatorCaption = 797;
constexpr UINT kSurveyMainWindowCaption = 1329;
constexpr UINT kSurveySaveCaption = 821;
constexpr UINT kSurveyUntitledRun = 149;
constexpr UINT kSurveyRunExtension = 786;
constexpr UINT kSurveyVerdictAlarmText = 840;
constexpr UINT kSurveyLoggerReadyFormat = 803;
constexpr UINT kSurveyNotJudgedAlarmText = 42685;
constexpr int kSurveyOperatorRunType = 5;
constexpr int kSurveyDefaultPicture = 3118;

// Options handed in win over the application's. The result can still be null when there are no
// application services, which is why the methods below test m_pOptions before using it.
CGlobalOptions* SurveyWizardOptions(CGlobalOptions* given)
{
    if (given != nullptr)
        return given;
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

// Gives null when the run has no recipe or one of another kind. EvaluateTrafficLight then has no
// limits at all to judge by.
const CFurnaceRecipe* SurveyLimitsRecipe(const CVekfile* run)
{
    return dynamic_cast<const CFurnaceRecipe*>(run->GetRecipe());
}

// The result rows of the run's shown temperature probes, in order. The
// temperature analyses give one row to every temperature probe (shown or
// not) and none to probes of other measurements, so a probe's row is its
// place among the temperature probes, not its probe number.
std::vector<int> SurveyJudgedRows(CVekfile* run)
{
    std::vector<int> rows;
    const int count = run->GetProbeCount(false, false, false, false);
    int row = 0;
    // Example: probe 0 temperature and shown, probe 1 another measurement, probe 2 temperature but
    // hidden, probe 3 temperature and shown. Probe 1 takes no row and probe 2 takes row 1 without
    // being listed, so the result is 0 and 2, not 0 and 3.
    for (int i = 0; i < count; ++i) {
        if (run->GetProbeMeasurementType(i) != 0)
            continue;
        if (run->IsProbeEnabled(i))
            rows.push_back(row);
        // Counted for hidden temperature probes too, because the analyses give them a row;
        // skipping them here would shift the later probes onto their neighbours' results.
        ++row;
    }
    return rows;
}

} // namespace
} // namespace operator_wizard

COperatorWizard::COperatorWizard(QWidget* parent, CCommsManager* manager, int saveMode, int fromMainWindow,
                                 CGlobalOptions* options, CUsersManager* users)
    : CCommsWizard(IDD_OPERATOR_WIZARD, parent, manager, 20), m_bSaveMode(saveMode), m_bFromMainWindow(fromMainWindow),
      m_pOptions(operator_wizard::SurveyWizardOptions(options)), m_pUsers(users)
{
    using namespace operator_wizard;
    m_bSizeToPage = 1;
    // The wizard starts with an empty reference run instead of none. PrepareRun reads the survey
    // from this same place.
    SetReferenceRun(new CVekfile(0));
    if (m_bSaveMode) {
        SetTitlePrefix(OperatorModeText(kSurveySaveCaption, "Save Operator Run"));
        m_bFinishReplacesNext = 1;
    } else {
        // Save mode has been dealt with first, so the main window flag matters for the title only
        // outside it. DefineSequence ranks the modes in the same order.
        SetTitlePrefix(m_bFromMainWindow ? OperatorModeText(kSurveyMainWindowCaption, "Operator Wizard")
                                         : OperatorModeText(kSurveyOperatorCaption, "Operator Mode"));
    }
    m_nWizardKind = kSurveyOperatorWizardKind;
    m_bShowSubHeader = 1;
}

COperatorWizard::~COperatorWizard() = default;

COperatorWizardSettings* COperatorWizard::GetSettings() const
{
    return m_pOptions != nullptr ? m_pOptions->GetOperatorWizardSettings() : nullptr;
}

void COperatorWizard::OnCancel()
{
    if (m_bSaveMode)
        CDialog::OnCancel();
    else
        CCommsWizard::OnCancel();
}

// Returns 0 and adds no page without options, or without a comms manager outside save mode. The
// numbers in the comments below count the add calls, from 1 for the operator name to 15 for
// running again, so a page inserted in the middle renumbers those after it.
int COperatorWizard::CreatePages()
{
    CCommsManager* manager = GetCommsManager();
    if (m_pOptions == nullptr || (!m_bSaveMode && manager == nullptr))
        return 0;
    // The help id and the page id get the same value. Neither that id nor the template singles out
    // a page: connecting and identifying share 103, programming and its notice share 104, and
    // identifying and programming use one template.
    auto add = [this](CWizardDlgBase* page, UINT templateId, UINT pageId) {
        page->m_nHelpId = pageId;
        page->m_nPageId = pageId;
        AddPage(page, templateId);
    };
    if (m_bSaveMode) {
        add(new COperatorWizardSave(this, this), IDD_OPERATOR_WIZARD_SAVE, IDD_OPERATOR_WIZARD_SAVE);
        return 1;
    }
    // The link may be null even with a manager; it is then handed to the pages as null, and only
    // the choice of transport is left out.
    ICommsLink* comms = manager->GetCommsLink();
    if (comms != nullptr)
        comms->ChooseTransport(0, 0);
    // 1-3: who runs it and against which survey.
    add(new COperatorWizardSelectOperatorName(this, m_pUsers), IDD_OPERATOR_SELECT_NAME, 5202);
    add(new COperatorModeWizardPassword(this, m_pUsers, m_pOptions), IDD_OPERATOR_MODE_PASSWORD,
        IDD_OPERATOR_MODE_PASSWORD);
    add(new COperatorWizardSelectBaseLineSurvey(this, m_pOptions), IDD_SELECT_BASELINE_SURVEY,
        IDD_SELECT_BASELINE_SURVEY);
    // 4-10: the logger connected, programmed, recorded and downloaded.
    add(new CProfileWizardConnectCommunicationsLead(this, 136, -1, 0, 3113, comms), 3113, 103);
    // The same kind of progress page as the programming step, but told to identify the logger
    // only, so that the battery page and the programming come after the logger is known.
    auto* identify = new CResetLoggerProgressDlg(this, comms, {.identifyOnly = true});
    identify->m_iWizardKind = kSurveyOperatorWizardKind;
    add(identify, IDD_RESET_PROGRESS, 103);
    auto* battery = new CWizardDisplayBatteryCharge(this, comms, 16, 1, -1);
    // No to the mains-rejection question keeps the logger's own for the
    // programming page.
    battery->m_pNoiseRejectionAnswer = &m_bLoggerAttributes;
    add(battery, IDD_WIZARD_BATTERY, 101);
    // Programmed, and told about, as the survey itself was recorded.
    auto* program = new CBaseLineSurveyResetLoggerProgressDlg(this, comms, m_pOptions);
    program->m_iWizardKind = kSurveyOperatorWizardKind;
    add(program, IDD_RESET_PROGRESS, 104);
    add(new CBaseLineSurveyInformLoggerReset(this, comms, operator_wizard::kSurveyLoggerReadyFormat),
        CBaseLineSurveyInformLoggerReset::IDD, 104);
    add(new CBaseLineSurveyWizardInformDownloadLogger(this), CBaseLineSurveyWizardInformDownloadLogger::IDD, 105);
    auto* download = new CDownloadLoggerProgressDlg(this, comms, 1, 0, nullptr, 0, 3116, nullptr);
    m_pDownloadPage = download;
    add(download, IDD_DOWNLOAD_PROGRESS, 106);
    // 11-15: the verdict and what follows it.
    add(new COperatorWizardTrafficLights(this), IDD_OPERATOR_WIZARD_TRAFFIC_LIGHTS,
        IDD_OPERATOR_WIZARD_TRAFFIC_LIGHTS);
    add(new COperatorWizardPromptViewResults(this, this), IDD_OPERATOR_MODE_VIEW_OR_SAVE, IDD_OPERATOR_MODE_VIEW_OR_SAVE);
    add(new COperatorWizardDisplayResults(this, &m_nFullZoom), IDD_OPERATOR_WIZARD_DISPLAY_RESULTS,
        IDD_OPERATOR_WIZARD_DISPLAY_RESULTS);
    add(new COperatorWizardPrintResults(this, this), IDD_OPERATOR_MODE_PRINT, IDD_OPERATOR_MODE_PRINT);
    add(new COperatorWizardRunAgain(this, this), IDD_OPERATOR_MODE_RUN_AGAIN, IDD_OPERATOR_MODE_RUN_AGAIN);
    return 1;
}

// Needs the settings as well as the options and returns 0 without them. The pages are the same for
// operator mode and the main window; what differs is the route declared here.
int COperatorWizard::DefineSequence()
{
    const COperatorWizardSettings* settings = GetSettings();
    if (m_pOptions == nullptr || settings == nullptr)
        return 0;
    SetShowSequenceNumber(0);
    SetDefaultPicture(operator_wizard::kSurveyDefaultPicture);
    const int mode = m_bSaveMode ? kSurveySaveMode : m_bFromMainWindow ? kSurveyFromMainWindow : kSurveyOperatorMode;
    // Accounts count only if at least one user has the operator role. A user list holding other
    // roles alone gives the same route as no list.
    const bool accounts = m_pUsers != nullptr && m_pUsers->CountUsersOfRole(CUser::kOperator) > 0;
    const bool operatorMode = mode == kSurveyOperatorMode;
    // The switches against viewing and printing apply to operator mode alone. Started from the
    // main window with printing disabled in the settings, the wizard still passes false for both.
    const SOperatorModeSequence sequence =
        SurveyOperatorWizardSequence(mode, accounts, operatorMode && settings->GetDisableViewingOfResults() != 0,
                                     operatorMode && settings->GetDisablePrinting() != 0);
    DeclareWizardSequence(*this, sequence);
    return 1;
}

// Works on the downloaded run in place and does nothing if either run is missing. The steps build
// on each other: process file first, then the defaults for it, then the overlay and the
// correction, and the full zoom last, once the readings have their final values.
void COperatorWizard::PrepareRun()
{
    using namespace operator_wizard;
    CVekfile* run = GetDownloadedRun();
    CVekfile* survey = GetReferenceRun();
    if (run == nullptr || survey == nullptr)
        return;
    run->SetRunType(kSurveyOperatorRunType);
    if (m_bFromMainWindow) {
        run->SetFilename(OperatorModeText(kSurveyUntitledRun, "Untitled"));
        run->SetKeepFilenameOnLoad(1);
        run->SetHasFilename(1);
    } else {
        if (!m_strOperatorName.IsEmpty())
            run->SetOperatorName(m_strOperatorName);
        // Names have minute resolution: a second run of the same minute is
        // kept beside the first.
        run->SetFilename(ReflowOperatorRunPath(
            survey->GetFilename(), run->GetStartDateTime(), OperatorModeText(kSurveyRunExtension, ".vkm"),
            [](const CString& path) { return kalvix::afx::PathExists(path.GetString()); }));
        run->SetKeepFilenameOnLoad(0);
        run->SetHasFilename(0);
    }
    if (const CProcessFile* surveyProcess = survey->GetProcessFile()) {
        // The run gets a copy it owns, so the survey and the run do not share one process file and
        // each can be destroyed on its own. If the survey has none, the run keeps what it came
        // with.
        auto* process = new CProcessFile;
        *process = *surveyProcess;
        run->SetProcessFile(process);
        run->SetProcessFileOwned(true);
    }
    // Clearing the run's overlays makes the reference added further down number 0, the index by
    // which it is then hidden.
    run->DeleteOverlays(0);
    survey->DeleteOverlays(0);
    IAppServices* services = GetAppServices();
    // The document's defaults for the survey's set-up and the product's
    // probe map fitted to the run.
    if (services != nullptr)
        services->SetUpProcessFileDefaults(run);
    // The survey itself rides along as the hidden reference curve, the run
    // moved in time to lie where the survey did.
    auto reference = std::make_unique<CVekfile>(0);
    *reference = *survey;
    reference->DeleteOverlays(0);
    if (CRecipe* recipe = reference->GetRecipe())
        recipe->RemoveAllToleranceCurves();
    run->AlignToRunByPeak(reference.get());
    // A negative result means the overlay was not taken, and the unique_ptr then frees the copy.
    // On success the run holds the pointer, so it must be released here or it would be deleted
    // twice.
    if (run->AddOverlay(reference.get()) >= 0) {
        reference.release();
        run->SetOverlayVisible(0, 0);
        run->SyncOverlays();
    }
    // The survey's thermocouple correction corrects the run's readings the
    // same way, so the limits judge what the survey judged.
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    if (const CMeasurementCorrection* correction = survey->GetProbeCalibrationOffsets()) {
        // A copy again, handed over with ownership, so the correction does not depend on the
        // survey staying alive.
        run->SetMeasurementCorrection(new CMeasurementCorrection(*correction), true);
        // The argument is 1 for temperature unit 0 and also when no formatter is available,
        // otherwise 0.
        run->ApplyMeasurementCorrections(units == nullptr || units->GetTemperatureUnit() == 0 ? 1 : 0);
    }
    // Must follow the correction, which changes the readings: EvaluateTrafficLight uses this full
    // zoom as the window of both its analyses.
    run->UpdateFullZoom();
    if (services != nullptr)
        services->RefreshMeasurementCorrections(run);
}

// Collects one peak and one time above the level for each shown probe with a valid result, and
// lets JudgeSurveyRun weigh them against the limits. A verdict other than a pass is also recorded
// in the run as an alarm.
int COperatorWizard::EvaluateTrafficLight()
{
    using namespace operator_wizard;
    CVekfile* run = GetDownloadedRun();
    if (run == nullptr)
        return CTemperatureLimits::gradePass;
    // Override cursors stack up in Qt, so this call must be matched by the restore at the end. A
    // return added in between would leave the wait cursor showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A failed thermocouple's readings give no peak and no time.
    const CFailedReadingsLeftOut leftOut(*run);
    const CFurnaceRecipe* recipe = SurveyLimitsRecipe(run);
    const CTemperatureLimits* temperatureLimits = recipe != nullptr ? recipe->GetTemperatureLimits() : nullptr;
    const CTimeLimits* timeLimits = recipe != nullptr ? recipe->GetTimeLimits() : nullptr;
    const auto* levels = recipe != nullptr
                             ? dynamic_cast<const CTimeAtMeasurementAnalysisParameters*>(
                                   recipe->GetTimeAtLevelParameters())
                             : nullptr;
    const std::vector<int> rows = SurveyJudgedRows(run);

    std::vector<double> peaks;
    // Without temperature limits the analysis is not run and the peaks stay empty; the times below
    // are treated the same way.
    if (temperatureLimits != nullptr) {
        CMaximumMinimumAnalysis extremes(run);
        extremes.SetFlags(1);
        extremes.SetEnabled(0);
        extremes.SetParameters(new CMaximumMinimumAnalysisParameters);
        extremes.SetWindow(&run->GetFullZoom());
        if (extremes.Calculate()) {
            const auto* results = dynamic_cast<const CMaximumMinimumAnalysisResults*>(extremes.GetResults());
            for (int row : rows) {
                // Rows without a valid result are left out, not entered as zero, so there can be
                // fewer peaks than rows and a peak's place in the list does not tell its probe.
                const CMaximumMinimumResult* peak = results != nullptr ? results->GetResult(row, 0) : nullptr;
                if (peak != nullptr && peak->IsValid())
                    peaks.push_back(peak->GetMaximum());
            }
        }
    }
    std::vector<long long> timesAbove;
    if (timeLimits != nullptr) {
        CTimeAtMeasurementAnalysis above(run);
        auto* parameters = new CTimeAtMeasurementAnalysisParameters;
        parameters->ClearAlarmParameters();
        parameters->ClearLevels();
        // Only the first level of the recipe is measured, as the single level with index 0 that
        // the results are read by. If the recipe has no level, the time above 0.0 is taken.
        parameters->AddLevel(levels != nullptr && levels->GetLevelCount() > 0 ? levels->GetLevel(0) : 0.0, 1, -1);
        above.SetParameters(parameters);
        above.SetWindow(&run->GetFullZoom());
        above.Calculate();
        const auto* results = dynamic_cast<const CTimeAtMeasurementAnalysisResults*>(above.GetResults());
        for (int row : rows) {
            // The largest 64-bit value marks a time that is not a real duration. It is dropped,
            // since taken as milliseconds it would exceed whatever limit it was compared with.
            const CTimeAtMeasurementResult* time = results != nullptr ? results->GetResult(row, 0, 0) : nullptr;
            if (time != nullptr && time->IsValid()
                && time->GetTime().GetMilliseconds() != std::numeric_limits<long long>::max())
                timesAbove.push_back(time->GetTime().GetMilliseconds());
        }
    }
    const int verdict = JudgeSurveyRun(peaks, temperatureLimits, timesAbove, timeLimits);
    if (verdict != CTemperatureLimits::gradePass) {
        // Earlier alarms are cleared before the new one is added, so judging the same run again
        // does not pile up verdicts.
        run->RemoveAlarms(false, true);
        CAlarm alarm;
        alarm.SetSource(CAlarm::sourceRunCheck);
        // A run nothing judged keeps a warning, so that it never reads as
        // passed.
        alarm.SetWarning(verdict == CTemperatureLimits::gradeFail ? 0 : 1);
        if (verdict == kSurveyRunNotJudged) {
            alarm.SetTextCode(kSurveyNotJudgedAlarmText);
            alarm.SetText(OperatorModeText(kSurveyNotJudgedAlarmText,
                                           "The run could not be judged: its survey gave no limits to judge it by."));
        } else {
            alarm.SetTextCode(kSurveyVerdictAlarmText);
            alarm.SetText(OperatorModeText(kSurveyVerdictAlarmText, "The run is outside the limits of its survey."));
        }
        alarm.SetMeasuredValue(1.0);
        run->AddAlarm(alarm);
    }
    QApplication::restoreOverrideCursor();
    return verdict;
}

CString COperatorWizard::GetPdfFileName() const
{
    return OperatorWizardPdfFileName(GetDownloadedRun(), m_pOptions);
}

// Does nothing outside operator mode or without settings, so callers need not check the mode
// first.
void COperatorWizard::PrintResults()
{
    const COperatorWizardSettings* settings = GetSettings();
    if (IsOperatorMode() && settings != nullptr)
        PrintOperatorWizardRun(GetDownloadedRun(), settings->GetPrintToPDF() != 0, m_pOptions, this);
}

int COperatorWizard::IsAutoPrint() const
{
    const COperatorWizardSettings* settings = GetSettings();
    return settings != nullptr && IsOperatorMode() && settings->GetDisablePrinting() && settings->GetAlwaysPrint() ? 1 : 0;
}
