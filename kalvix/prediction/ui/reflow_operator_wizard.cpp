/*
 * Builds the dialog that takes an operator through one reflow run: CreatePages adds the pages and
 * DefineSequence links them by number, so the two must agree on which pages exist. The reference
 * run is the survey with which the live readings and the downloaded run are compared. Before the
 * logger is reset, CheckSensors collects live readings through OnLoggerEvent and has JudgeSensors
 * compare them with the survey's start. After the download, PrepareDownloadedRun names the run,
 * overlays a copy of the survey, then aligns and recalculates. Save mode needs a single page and
 * skips the rest.
 */
#include "kalvix/prediction/ui/reflow_operator_wizard.h"

#include "kalvix/prediction/ui/reflow_survey_logger_pages.h"

#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/analysis/reflow_survey_alignment.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/run_recalculation.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/users_manager.h"
#include "kalvix/prediction/ui/reflow_check_sensors_page.h"
#include "kalvix/workflows/operator_mode_options.h"
#include "kalvix/workflows/operator_mode_rules.h"
#include "kalvix/workflows/reflow_operator_rules.h"
#include "kalvix/workflows/ui/operator_mode_logger_pages.h"
#include "kalvix/workflows/ui/operator_mode_display_results.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/operator_run_services.h"
#include "kalvix/workflows/ui/select_baseline_survey_page.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "kalvix/wizard/ui/wizard_oven_setup_pages.h"
#include "kalvix/wizard/ui/wizard_reset_summary_page.h"
#include "kalvix/wizard/ui/wizard_select_calibration_offset_file.h"
#include "platform/afx/datetime.h"
#include "platform/afx/system_path.h"

#include <QApplication>

#include <memory>

namespace reflow_operator_wizard {
namespace {

constexpr UINT kReflowOperatorCaption = 797;
constexpr UINT kReflowSaveCaption = 821;
constexpr UINT kReflowRunExtension = 786;
constexpr UINT kReflowBaselineCurveName = 1451;
constexpr int kReflowOperatorPicture = 3278;
constexpr UINT kReflowCorrectionsTemplate = 2459;
constexpr UINT kReflowCorrectionsHelp = 957;
// PrepareDownloadedRun puts this type on the run, drops it to 0 while the baseline is added and
// aligned, and then puts it back.
constexpr int kReflowSurveyRunType = 7;
// Key of the survey analysis in a recipe. CheckSensors, JudgeSensors and PrepareDownloadedRun look
// it up with index 0, so they must keep using the same value to reach the same entry.
constexpr short kReflowSurveyAnalysisType = 17;
// Compared with the count field of a manager event, which the handler in CheckSensors passes on as
// the event number.
constexpr int kReflowLiveDataEvent = 5;

// Options given by the caller win over the application's. The result is still null when there are
// no application services, which is why m_pOptions is tested before use in the methods below.
CGlobalOptions* ReflowWizardOptions(CGlobalOptions* given)
{
    if (given != nullptr)
        return given;
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

} // namespace
} // namespace reflow_operator_wizard

CReflowMarquonOperatorModeWizard::CReflowMarquonOperatorModeWizard(QWidget* parent, CCommsManager* manager,
                                                                   int saveOnly, int fromDocument,
                                                                   CGlobalOptions* options, CUsersManager* users)
    : CCommsWizard(IDD_REFLOW_OPERATOR_WIZARD, parent, manager, 20), m_bSaveOnly(saveOnly),
      m_bFromDocument(fromDocument), m_pOptions(reflow_operator_wizard::ReflowWizardOptions(options)), m_pUsers(users)
{
    using namespace reflow_operator_wizard;
    // Gives the wizard an empty survey from the start, so that GetReferenceRun has an object to
    // return before one is chosen. CheckSensors still turns down a survey that has no tolerance
    // curve or recipe.
    SetReferenceRun(new CVekfile(0));
    if (m_bSaveOnly) {
        SetTitlePrefix(OperatorModeText(kReflowSaveCaption, "Save Operator Run"));
        // The save page is the first and the last page at once, so Finish has to take the place of
        // Next.
        m_bFinishReplacesNext = 1;
    } else {
        SetTitlePrefix(OperatorModeText(kReflowOperatorCaption, "Operator Mode"));
    }
    m_nWizardKind = kReflowOperatorWizardKind;
    SetShowSequenceNumber(0);
    SetDefaultPicture(kReflowOperatorPicture);
    m_bShowSubHeader = 1;
}

// The handler registered in CheckSensors captures this wizard, so one that is still registered
// must go before the object does. An index of -1 means there is none; CheckSensors sets it back
// after removing its own, so the same index is not removed twice.
CReflowMarquonOperatorModeWizard::~CReflowMarquonOperatorModeWizard()
{
    if (CCommsManager* manager = GetCommsManager(); manager != nullptr && m_nHandlerIndex != -1)
        manager->RemoveEventHandler(m_nHandlerIndex);
}

// Naming CDialog in save mode steps over CCommsWizard::OnCancel, which stays in force for the
// modes that work with a logger.
void CReflowMarquonOperatorModeWizard::OnCancel()
{
    if (m_bSaveOnly)
        CDialog::OnCancel();
    else
        CCommsWizard::OnCancel();
}

// Null without options. DefineSequence then reports failure, PrintResults prints nothing and
// IsAutoPrint answers 0.
COperatorWizardSettings* CReflowMarquonOperatorModeWizard::GetSettings() const
{
    return m_pOptions != nullptr ? m_pOptions->GetOperatorWizardSettings() : nullptr;
}

// Pages are numbered by the order in which they are added, and EReflowOperatorPage repeats those
// numbers: the ninth add is kReflowPageCheckSensors = 9. Moving or inserting an add without
// changing the enum would make DefineSequence link the wrong pages. Returns 0 when the manager or
// the options are missing.
int CReflowMarquonOperatorModeWizard::CreatePages()
{
    using namespace reflow_operator_wizard;
    CCommsManager* manager = GetCommsManager();
    // The help id doubles as the page id and need not be unique: the two oven pages both get 3291,
    // the connect and identify pages both 3284. DefineSequence therefore goes by page number, not
    // by this id.
    auto add = [this](CWizardDlgBase* page, UINT templateId, UINT helpId) {
        page->m_nHelpId = helpId;
        page->m_nPageId = helpId;
        AddPage(page, templateId);
    };
    // Save mode returns before the manager and the options are tested, so a run can be saved
    // without either.
    if (m_bSaveOnly) {
        add(new COperatorWizardSave(this, this), IDD_OPERATOR_WIZARD_SAVE, IDD_OPERATOR_WIZARD_SAVE);
        return 1;
    }
    if (manager == nullptr || m_pOptions == nullptr)
        return 0;
    ICommsLink* comms = manager->GetCommsLink();
    if (comms != nullptr)
        comms->ChooseTransport(0, 0);
    // 1-5: who runs it, against which survey, and the oven made ready.
    add(new COperatorWizardSelectOperatorName(this, m_pUsers), IDD_OPERATOR_SELECT_NAME, 5204);
    add(new COperatorModeWizardPassword(this, m_pUsers, m_pOptions), IDD_OPERATOR_MODE_PASSWORD, 5205);
    add(new COperatorWizardSelectBaseLineSurvey(this, m_pOptions), IDD_SELECT_BASELINE_SURVEY,
        IDD_SELECT_BASELINE_SURVEY);
    add(new CReflowMarquonBaseLineSurveyOvenSetup(this, nullptr), 3259, 3291);
    add(new CReflowMarquonBaseLineSurveyOvenStabilize(this), 3291, 3291);
    // 6-9: the logger connected, its battery and its sensors.
    add(new CProfileWizardConnectCommunicationsLead(this, -1, kReflowOperatorPicture, 0, IDD_CONNECT_LEAD, comms),
        IDD_CONNECT_LEAD, 3284);
    // The reset progress page in its identify-only form: it checks which logger is connected and
    // leaves the reset to page 10. AcceptReflowSurveyLoggerTypes is applied to both pages, so that
    // a logger accepted here is not judged by another list there.
    auto* identify = new CResetLoggerProgressDlg(this, comms, {.identifyOnly = true, .checkLoggerType = true,
                                                               .pictureId = kReflowOperatorPicture});
    identify->m_iWizardKind = kReflowOperatorWizardKind;
    AcceptReflowSurveyLoggerTypes(identify, m_pOptions);
    add(identify, IDD_RESET_PROGRESS, 3284);
    auto* battery = new CWizardDisplayBatteryCharge(this, comms, kReflowOperatorWizardKind, 1, kReflowOperatorPicture);
    // The page gets an address and a callback instead of values, because both matter only once the
    // page is shown. The 1 or 0 from CheckSensors stands for the two successors DefineSequence
    // gives this page: the reset (10) or the sensor page (9).
    battery->m_pOperatorModeFlag = &m_bLoggerAttributes;
    battery->m_checkLogger = [this] { return CheckSensors(); };
    add(battery, IDD_WIZARD_BATTERY, 3276);
    add(new CReflowMarquonOperatorModeWizardCheckSensorsDlg(this), IDD_REFLOW_CHECK_SENSORS,
        IDD_REFLOW_CHECK_SENSORS);
    // 10-13: reset, the run through the oven and the download.
    auto* program = new CReflowMarquonBaseLineSurveyResetLoggerProgressDlg(this, comms, kReflowOperatorPicture);
    program->m_iWizardKind = kReflowOperatorWizardKind;
    AcceptReflowSurveyLoggerTypes(program, m_pOptions);
    add(program, IDD_RESET_PROGRESS, 3289);
    add(new CReflowMarquonBaseLineSurveyInformLoggerReset(this, comms, 1445, 3289, IDD_REFLOW_OPERATOR_INFORM_RESET),
        IDD_REFLOW_OPERATOR_INFORM_RESET, 3289);
    add(new CReflowMarquonBaseLineSurveyInformDownloadLogger(this, comms, kReflowOperatorPicture),
        IDD_WIZARD_INFORM_DOWNLOAD, 3292);
    auto* download = new CDownloadLoggerProgressDlg(this, comms, 1, 0, nullptr, 0, kReflowOperatorPicture, nullptr);
    m_pDownloadPage = download;
    add(download, IDD_DOWNLOAD_PROGRESS, 5171);
    // 14-18: the verdict and what follows it.
    m_bCorrectionPrompt = m_pOptions->GetPromptForCorrectionFactorsWhenDownloading() ? 1 : 0;
    // The prompt option has just been read once into m_bCorrectionPrompt. DefineSequence tests
    // that member and not the option, so it links page 20 only if the page was added below.
    // CreatePages must therefore run first.
    auto* lights = new CReflowMarquonOperatorModeWizardTrafficLights(this, this);
    lights->m_bCorrectionPrompt = m_bCorrectionPrompt;
    add(lights, IDD_REFLOW_OPERATOR_TRAFFIC_LIGHTS, IDD_REFLOW_OPERATOR_TRAFFIC_LIGHTS);
    add(new COperatorWizardPromptViewResults(this, this), IDD_OPERATOR_MODE_VIEW_OR_SAVE,
        IDD_OPERATOR_MODE_VIEW_OR_SAVE);
    // The operator-mode results page on the run just judged: the range of
    // the survey's area, the zoom kept in the page, and no oven-start move
    // (the verdict was given for the start the survey set).
    auto* results = new COperatorModeWizardDisplayResults(this, nullptr, &m_nFullZoom);
    // The page was given the address of m_nFullZoom, since PrepareDownloadedRun sets the value
    // only after a run has been downloaded.
    results->SetCreateAreaRange(1);
    results->SetStoreZoomInRun(0);
    results->m_bShowOvenStartControls = 0;
    add(results, IDD_OPERATOR_MODE_DISPLAY_RESULTS, 3148);
    add(new COperatorWizardPrintResults(this, this), IDD_OPERATOR_MODE_PRINT, IDD_OPERATOR_MODE_PRINT);
    add(new COperatorWizardRunAgain(this, this), IDD_OPERATOR_MODE_RUN_AGAIN, IDD_OPERATOR_MODE_RUN_AGAIN);
    // 19: a new run or the download of one made already.
    add(new COperatorWizardNewOrDownload(this, this), IDD_OPERATOR_WIZARD_NEW_OR_DOWNLOAD,
        IDD_OPERATOR_WIZARD_NEW_OR_DOWNLOAD);
    // 20: the correction factors of the run just downloaded.
    if (m_bCorrectionPrompt) {
        // The optional page is added last, so leaving it out does not shift the number of another
        // page.
        auto* corrections = new CWizardSelectCalibrationOffsetFile(this, 1, nullptr);
        corrections->m_nWizardKind = kReflowOperatorWizardKind;
        // Passed as a function because there is no downloaded run yet while the pages are being
        // built.
        corrections->SetRunSource([this] { return GetDownloadedRun(); });
        add(corrections, kReflowCorrectionsTemplate, kReflowCorrectionsHelp);
    }
    return 1;
}

// Links the pages for the current mode and settings, with -1 as the end of the wizard.
// SetNextPages2 and SetNextPages4 list alternatives, one of which is taken at run time. Returns 0
// when the options or the operator settings are missing, except in save mode, which needs neither.
int CReflowMarquonOperatorModeWizard::DefineSequence()
{
    if (m_bSaveOnly) {
        SetNextPage(1, -1);
        return 1;
    }
    const COperatorWizardSettings* settings = GetSettings();
    if (m_pOptions == nullptr || settings == nullptr)
        return 0;
    // Name and password are linked only when operator accounts exist and the wizard was not
    // started from the main window. From the name the way leads to the survey directly or through
    // the password page.
    if (!m_bFromDocument && m_pUsers != nullptr && m_pUsers->CountUsersOfRole(CUser::kOperator) > 0) {
        SetNextPages2(kReflowPageName, kReflowPageSurvey, kReflowPagePassword);
        SetNextPage(kReflowPagePassword, kReflowPageSurvey);
    }
    SetNextPage(kReflowPageSurvey, kReflowPageNewOrDownload);
    // A run file recorded before goes straight to its verdict.
    // With the correction prompt the factors are chosen before any verdict.
    const int beforeVerdict = m_bCorrectionPrompt ? kReflowPageCorrections : kReflowPageVerdict;
    // Four ways on from page 19: oven set-up, stabilising, the download of a run the logger
    // already holds, or a stored file, which needs no logger and joins at beforeVerdict. With the
    // correction prompt on that is page 20, which leads to 14; with it off it is 14 itself.
    SetNextPages4(kReflowPageNewOrDownload, kReflowPageOvenSetup, kReflowPageStabilise, kReflowPageInformDownload,
                  beforeVerdict);
    SetNextPage(kReflowPageOvenSetup, kReflowPageConnect);
    SetNextPage(kReflowPageStabilise, kReflowPageConnect);
    SetNextPage(kReflowPageConnect, kReflowPageIdentify);
    SetNextPage(kReflowPageIdentify, kReflowPageBattery);
    // The battery page runs the sensor check: a check that passed goes
    // straight to the reset.
    SetNextPages2(kReflowPageBattery, kReflowPageProgram, kReflowPageCheckSensors);
    // Links 9 to 10, 10 to 11, 11 to 12 and 12 to 13, which relies on these enum values being
    // consecutive. The download page is left out because its successor depends on the correction
    // prompt.
    for (int page = kReflowPageCheckSensors; page < kReflowPageDownload; ++page)
        SetNextPage(page, page + 1);
    SetNextPage(kReflowPageDownload, beforeVerdict);
    if (m_bCorrectionPrompt)
        SetNextPage(kReflowPageCorrections, kReflowPageVerdict);
    if (m_bFromDocument) {
        SetNextPage(kReflowPageVerdict, -1);
        return 1;
    }
    SetNextPage(kReflowPageVerdict, kReflowPageViewResults);
    const bool noViewing = settings->GetDisableViewingOfResults() != 0;
    const bool noPrinting = settings->GetDisablePrinting() != 0;
    // Pages that the settings forbid are bypassed. With viewing allowed and printing disabled,
    // afterResults is 18: page 15 offers 16 or 18, 16 leads to 18, and 17 is not linked. With both
    // allowed, 15 offers 16 or 17, and 17 leads to 18.
    const int afterResults = noPrinting ? kReflowPageRunAgain : kReflowPagePrint;
    if (noViewing) {
        SetNextPage(kReflowPageViewResults, afterResults);
    } else {
        SetNextPages2(kReflowPageViewResults, kReflowPageResults, afterResults);
        SetNextPage(kReflowPageResults, afterResults);
    }
    if (!noPrinting)
        SetNextPage(kReflowPagePrint, kReflowPageRunAgain);
    SetNextPage(kReflowPageRunAgain, -1);
    return 1;
}

// --- the sensor check ---

ESensorCheckResult CReflowMarquonOperatorModeWizard::JudgeSensors(const std::vector<double>& readings) const
{
    // Takes the start temperature and time from the survey's first tolerance curve and hands them
    // to JudgeSensorReadings with the rise limit and a lookup into the survey. A missing curve,
    // analysis or valid limit value gives kSensorCheckNotChecked, which is kept apart from a
    // failed check.
    CVekfile* survey = GetReferenceRun();
    const CRecipe* recipe = survey != nullptr ? survey->GetRecipe() : nullptr;
    const CToleranceCurve* curve = survey != nullptr ? FirstToleranceCurveOf(survey->GetProcessFile()) : nullptr;
    const CAnalysisParameters* parameters =
        recipe != nullptr ? recipe->FindAnalysisParameters(reflow_operator_wizard::kReflowSurveyAnalysisType, 0)
                          : nullptr;
    if (curve == nullptr || parameters == nullptr)
        return kSensorCheckNotChecked;
    // The survey starts where the limit trace (the inner upper band of a
    // two-band curve) first has a value.
    const CProbeResult* limit = curve->GetTrace(curve->GetBandCount() == 2 ? 1 : 0);
    int first = -1;
    double startTemperature = 0.0;
    CMilliseconds startTime;
    CMilliseconds interval;
    // The index must have been found before the sample is read. GetSample then overwrites
    // startTemperature, so that temperature and time come from the same sample.
    if (limit == nullptr || !limit->GetFirstValidValue(startTemperature, &first) || first < 0
        || !limit->GetSample(first, startTemperature, startTime, interval))
        return kSensorCheckNotChecked;
    SSensorCheckInput input;
    input.readings = readings;
    input.startTemperature = startTemperature;
    input.riseLimit = ReflowSensorRiseLimit(parameters);
    // Reads one probe's survey temperature at the start, shifted by that probe's own time offset:
    // with a start at 60 s and an offset of 5 s, the trace is read near 65 s. False means there is
    // no baseline for the index, for instance when it lies beyond the survey's probes.
    input.baselineAt = [survey, startTime](int probe, double& baseline) {
        if (probe >= survey->GetProbeCount())
            return false;
        const CProbeResult* trace = survey->GetProbeResult(probe);
        CMilliseconds offset;
        if (trace == nullptr || !survey->GetProbeTimeOffset(probe, offset, true))
            return false;
        int isSample = 0;
        int index = 0;
        return trace->LookupValueNearTime(startTime + offset, baseline, isSample, index, 0, 0, 0) != 0;
    };
    return JudgeSensorReadings(input);
}

// Collects readings while CheckSensors has its handler registered, and returns -1 whether or not
// the event was used. Readings are appended, so several packets add up in m_readings until the
// next check clears it.
int CReflowMarquonOperatorModeWizard::OnLoggerEvent(int event, const void* data)
{
    const CVekfile* survey = GetReferenceRun();
    if (event != reflow_operator_wizard::kReflowLiveDataEvent || data == nullptr || survey == nullptr)
        return -1;
    const auto* packet = static_cast<const CLoggerDataPacket*>(data);
    // Derived probes are left out of the count: a survey of six probes, two of them derived, gives
    // 4.
    int measured = 0;
    for (int i = 0; i < survey->GetProbeCount(); ++i)
        if (const CProbeResult* probe = survey->GetProbeResult(i); probe != nullptr && !probe->IsDerived())
            ++measured;
    // Sized by the packet's own count, since the logger may report another number of channels than
    // the survey has probes.
    std::vector<double> values(static_cast<size_t>(packet->m_Readings.GetReadingCount()), 0.0);
    for (size_t i = 0; i < values.size(); ++i)
        packet->m_Readings.GetReading(static_cast<int>(i), &values[i]);
    for (double reading : TakeSensorReadings(values, measured))
        m_readings.push_back(reading);
    return -1;
}

int CReflowMarquonOperatorModeWizard::CheckSensors()
{
    // A check already running, or one that has nothing to compare, has not
    // passed: the operator is shown the sensor page and asked.
    CCommsManager* manager = GetCommsManager();
    if (m_bSensorCheckBusy || manager == nullptr || GetReferenceRun() == nullptr)
        return 0;
    // Reset only after the busy test, so that a nested call leaves the result of the running check
    // alone.
    m_lastSensorCheck = kSensorCheckNotChecked;
    const CVekfile* survey = GetReferenceRun();
    const CRecipe* recipe = survey->GetRecipe();
    if (FirstToleranceCurveOf(survey->GetProcessFile()) == nullptr || recipe == nullptr
        || recipe->FindAnalysisParameters(reflow_operator_wizard::kReflowSurveyAnalysisType, 0) == nullptr)
        return 0;
    // Cursor, busy flag and handler are set up after the last early return and undone together at
    // the end. A return added in between would have to undo all three.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bSensorCheckBusy = 1;
    if (m_nHandlerIndex == -1)
        m_nHandlerIndex = manager->RegisterEventHandler(kCommsEventDataRecord, [this](const SCommsManagerEvent& e) {
            return OnLoggerEvent(e.count, e.first);
        });
    manager->ChooseTransport(0, 0);
    ICommsLink* link = manager->GetCommsLink();
    CLogger* logger = link != nullptr ? link->GetLoggerObject() : nullptr;
    if (logger != nullptr) {
        // Emptied just before the status is read, so readings of an earlier check are not judged
        // again. JudgeSensors sees what OnLoggerEvent has collected by the time ReadStatus
        // returns. A failed read gives kSensorCheckFailed; without a logger the result stays
        // kSensorCheckNotChecked.
        m_readings.clear();
        if (logger->ReadStatus(logger->GetCapabilities(), logger->GetVolatileState(), 1, 0, logger->GetDeviceName()))
            m_lastSensorCheck = JudgeSensors(m_readings);
        else
            m_lastSensorCheck = kSensorCheckFailed;
    }
    // Removed as soon as the check is over, so later live packets no longer reach m_readings.
    manager->RemoveEventHandler(m_nHandlerIndex);
    m_nHandlerIndex = -1;
    m_bSensorCheckBusy = 0;
    QApplication::restoreOverrideCursor();
    return IsSensorCheckPassed(m_lastSensorCheck) ? 1 : 0;
}

// --- the downloaded run ---

void CReflowMarquonOperatorModeWizard::PrepareDownloadedRun()
{
    using namespace reflow_operator_wizard;
    // The order matters: name and type, the survey's set-up, the baseline and its alignment, and
    // then the recalculation, which builds on all of them. If the run, the survey or the options
    // are missing, nothing is changed. Without run services the run is still named, overlaid and
    // aligned, but not recalculated.
    CVekfile* run = GetDownloadedRun();
    CVekfile* survey = GetReferenceRun();
    IOperatorRunServices* services = GetOperatorRunServices();
    if (run == nullptr || survey == nullptr || m_pOptions == nullptr)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    run->SetRunType(kReflowSurveyRunType);
    // Names have minute resolution: a second run of the same minute is kept
    // beside the first.
    run->SetFilename(ReflowOperatorRunPath(
        survey->GetFilename(), run->GetStartDateTime(), OperatorModeText(kReflowRunExtension, ".vkm"),
        [](const CString& path) { return kalvix::afx::PathExists(path.GetString()); }));
    run->SetKeepFilenameOnLoad(0);
    run->SetHasFilename(0);
    if (!m_bFromDocument && !m_strOperatorName.IsEmpty())
        run->SetOperatorName(m_strOperatorName);
    // The run's list is emptied so that the baseline lands at index 0, which the visibility calls
    // below rely on.
    run->DeleteOverlays(0);
    survey->DeleteOverlays(0);
    // The survey's set-up, its alarms on for its bands, with the document's
    // defaults and analyses.
    std::unique_ptr<CProcessFile> setup;
    if (const CProcessFile* surveySetup = survey->GetProcessFile()) {
        // The alarms are switched on in a copy instead of the survey's own process file. The copy
        // is freed when this method returns, so PrepareOperatorRun only borrows it; it gets null
        // when the survey has no process file.
        setup = std::make_unique<CProcessFile>(*surveySetup);
        const CToleranceCurve* curve = FirstToleranceCurveOf(setup.get());
        if (CRecipe* recipe = setup->GetRecipe(); recipe != nullptr && curve != nullptr)
            EnableReflowSurveyAlarms(recipe->FindAnalysisParameters(kReflowSurveyAnalysisType, 0),
                                     curve->GetBandCount());
    }
    if (services != nullptr)
        services->PrepareOperatorRun(run, CString(), setup.get());
    // The survey's mean probes, on the run's own probes.
    TakeSurveyMeanProbes(*survey, *run);
    // The survey rides along as the hidden baseline.
    auto baseline = std::make_unique<CVekfile>(0);
    *baseline = *survey;
    baseline->DeleteOverlays(0);
    if (CRecipe* recipe = baseline->GetRecipe())
        recipe->RemoveAllToleranceCurves();
    // The run has type 0 while the overlay is added and aligned, and is a survey run again before
    // SyncOverlays. Moving either call changes the type these steps see.
    run->SetRunType(0);
    // The run takes over the copy only when the index is 0 or more, so release() has to wait for
    // the answer. After a negative one the unique_ptr still owns the copy and deletes it, and the
    // run goes on without a baseline.
    if (run->AddOverlay(baseline.get()) >= 0) {
        CVekfile* overlay = baseline.release();
        run->SetOverlayVisible(0, 0);
        // A survey whose probes were laid over each other has the run's
        // probes aligned the same way.
        const bool aligned = HasAlignedTemperatureProbe(*overlay);
        // Alignment by shape needs both an aligned survey and the option. AlignRunOnBaseline below
        // runs in either case and is told only whether the survey was aligned.
        if (aligned && m_pOptions->GetAlignProbesUsingMinimumDifference() != 0)
            run->AutoAlignProbesByShape();
        if (CProduct* product = run->GetProduct()) {
            product->SetProbeAlignmentMode(1);
            product->SetProbeAlignmentParameter(0);
        }
        // The run in time where the survey was.
        AlignRunOnBaseline(*run, *overlay, aligned);
    }
    run->SetRunType(kReflowSurveyRunType);
    run->SyncOverlays();
    run->CopyProbeLabels(true);
    // Without the analysis alarms, the run is judged by the document's
    // survey analysis alone.
    if (services != nullptr && m_pOptions->GetIncludeAnalysisAlarmsWhenCheckingProfile() == 0)
        services->UseSurveyResultsSet(run);
    run->UpdateFullZoom();
    // Must be set before the two recalculations below, which both take their zoom argument from
    // it.
    m_nFullZoom = PrepareReflowRunSetUp(run->GetProcessFile(), OperatorModeText(kReflowBaselineCurveName, "Baseline survey"));
    if (services != nullptr) {
        // Brings the results up to date first; the alignment search that follows calls back into
        // the same service for its own recalculations.
        services->RecalculateOperatorRun(run, SRunRecalculation::FromArguments(true, m_nFullZoom == 0, 1, false, 99,
                                                                                true, false, false));
        // The baseline tried around where it lies, the best-judged place kept.
        CReflowSurveyRecalculation document([services](CVekfile* target, const SRunRecalculation& how) {
            services->RecalculateOperatorRun(target, how);
        });
        CalculateAdjustedReflowMarquonAlignment(run, &document, false, m_nFullZoom != 0, false, true);
    }
    // The survey is made visible just while the full zoom is computed again, then hidden as
    // before.
    if (run->GetOverlayCount() > 0) {
        run->SetOverlayVisible(0, 1);
        run->UpdateFullZoom();
        run->SetOverlayVisible(0, 0);
    }
    if (IAppServices* app = GetAppServices())
        app->RefreshMeasurementCorrections(run);
    QApplication::restoreOverrideCursor();
    // From the main window the run is kept here; in operator mode the save
    // page keeps it.
    if (m_bFromDocument)
        m_bRunSaved = SaveVekfileVerified(run, 0, 1, 12, this, 1) != 0 ? 1 : 0;
}

CString CReflowMarquonOperatorModeWizard::GetPdfFileName() const
{
    return OperatorWizardPdfFileName(GetDownloadedRun(), m_pOptions);
}

void CReflowMarquonOperatorModeWizard::PrintResults()
{
    const COperatorWizardSettings* settings = GetSettings();
    if (settings != nullptr)
        PrintOperatorWizardRun(GetDownloadedRun(), settings->GetPrintToPDF() != 0, m_pOptions, this);
}

// AlwaysPrint counts only while printing is disabled: DefineSequence then leaves out the print
// page, so the run has to be printed without asking. With printing enabled the answer is 0 and the
// operator decides on page 17. A run started from the main window also gives 0.
int CReflowMarquonOperatorModeWizard::IsAutoPrint() const
{
    const COperatorWizardSettings* settings = GetSettings();
    return settings != nullptr && !m_bFromDocument && settings->GetDisablePrinting() && settings->GetAlwaysPrint()
               ? 1
               : 0;
}
