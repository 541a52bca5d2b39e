/*
 * Runs the temperature uniformity survey as a wizard, on a new measurement or on an existing run,
 * and in download mode just the reading of loggers. The wizard object holds the state its pages
 * share: they get the wizard itself or pointers to its members, so an answer on one page steers
 * the later ones. CreatePages adds the pages in a fixed order and DefineSequence links them by
 * number, so it has to run second and the two have to agree. OnNext decides before each move
 * whether the survey ends there, and FillSurveyData copies the outcome out.
 */
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"

#include "kalvix/comms/bluetooth/bluetooth_device.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/ui/download_logger_progress_dlg.h"
#include "kalvix/comms/ui/reset/logger_programming_pages.h"
#include "kalvix/comms/ui/reset/probe_selection_pages.h"
#include "kalvix/comms/ui/reset/trigger_mode_page.h"
#include "kalvix/comms/ui/wizard_select_bluetooth_device_page.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/logger_sensor_types.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/uniformity_survey_data.h"
#include "kalvix/workflows/uniformity_survey_rules.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/survey_inform_logger_reset_page.h"
#include "kalvix/workflows/ui/survey_source_pages.h"
#include "kalvix/workflows/ui/survey_set_points_page.h"
#include "kalvix/workflows/ui/survey_stabilisation_page.h"
#include "kalvix/workflows/ui/uniformity_survey_pages.h"
#include "kalvix/wizard/ui/wizard_battery_page.h"
#include "kalvix/wizard/ui/wizard_inform_download_page.h"
#include "platform/ui/message_box.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace temp_uniformity_survey_wizard {
namespace {
constexpr UINT kMeasureOrUseTitle = 41391;
constexpr UINT kMeasureFurnaceNowText = 41392;
constexpr UINT kUseExistingRunText = 41393;
constexpr UINT kSurveyWizardTitle = 2424;
constexpr int kSurveyWizardPageRoom = 22;
constexpr int kSurveyWizardKind = 11;
constexpr int kSurveyLoggerPicture = 3402;
constexpr int kSurveyDefaultPicture = 4627;
constexpr UINT kSurveyBluetoothDevicePage = 5410;
constexpr UINT kSurveyLoggerRecordsFewerProbes = 42127;

// An index outside the list and an empty slot both give null, so callers need a single test. The
// list keeps ownership of the entry.
template <typename T>
T* SurveyEntry(const std::vector<std::unique_ptr<T>>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}

// Replaces an entry, or appends one at or past the end; a negative index is
// ignored.
template <typename T, typename V>
void SetSurveyEntry(std::vector<T>& list, int index, V&& value)
{
    if (index < 0)
        return;
    // With two entries, index 1 replaces the second and index 2 appends a third. Index 5 would
    // append as well and land at 2, so the loggers of a set have to be filled in ascending order.
    if (index < static_cast<int>(list.size()))
        list[static_cast<std::size_t>(index)] = std::forward<V>(value);
    else
        list.push_back(std::forward<V>(value));
}
} // namespace
} // namespace temp_uniformity_survey_wizard

// Settings are laid down in layers, each replacing the one before: a built-in first set point, the
// program's survey defaults, then the survey of the open run if it has one. The open run is only
// pointed to and stays the caller's.
CTempUniformitySurveyWizardDlg::CTempUniformitySurveyWizardDlg(QWidget* parent, CVekfile* currentRun, int downloadMode)
    : CWizard(IDD_TEMP_UNIFORMITY_SURVEY_WIZARD, parent, temp_uniformity_survey_wizard::kSurveyWizardPageRoom, 9999),
      m_pCurrentRun(currentRun),
      m_pSurveyParameters(std::make_unique<CFurnaceSurveyAnalysisParameters>()),
      m_bDownloadMode(downloadMode)
{
    using namespace temp_uniformity_survey_wizard;
    SetTitlePrefix(LoadWizardString(kSurveyWizardTitle));
    m_bShowSubHeader = 1;
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* formatter = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    const bool fahrenheit = formatter != nullptr && formatter->GetTemperatureUnit() == 1 /* Fahrenheit */;
    const uniformity_survey::SSetPointDefaults first = uniformity_survey::FirstSetPoint(fahrenheit);
    // Cleared first, so the list holds exactly one set point whatever the parameters start with.
    m_pSurveyParameters->ClearSetPoints();
    CFurnaceSurveyAnalysisSetPoint point;
    point.SetSetPointTemperature(CDegreesC(first.temperature, kUnitCelsius));
    point.SetUpperTolerance(CDegreesC(first.tolerance, kUnitCelsius));
    // The lower tolerance is stored with its sign: a tolerance of 5 becomes +5 above and -5 below
    // the set point.
    point.SetLowerTolerance(CDegreesC(-first.tolerance, kUnitCelsius));
    m_pSurveyParameters->AddSetPoint(point);
    m_pSurveyParameters->SetMinimumSurveyTime(GetDefaultMinimumSurveyTime());
    ApplyOptionDefaults();
    // Download mode has no pages for the survey's settings, so there is nothing to propose from
    // the run.
    if (!downloadMode)
        OfferSurveyOf(currentRun);
    m_pCommsManager = services != nullptr ? services->GetCommsManager() : nullptr;
}

CTempUniformitySurveyWizardDlg::~CTempUniformitySurveyWizardDlg()
{
    // A logger just programmed to send its readings over this connection
    // stays connected: the survey's session follows it there, and it lets
    // the logger go once done. Letting it go here would leave the session
    // a logger that no longer answers.
    if (m_pCommsManager != nullptr && m_pCommsManager->GetLogger() != nullptr && !FollowsLoggerOnItsConnection())
        m_pCommsManager->DisconnectLogger();
    // The battery, probe selection and programming pages are given the address of this pointer and
    // work on the module it holds. The wizard owns it, and it may still be null here.
    delete m_pRadioModule;
}

// True only for a live survey finished with OK whose single logger was programmed for telemetry
// mode 1. If one condition fails, the destructor disconnects the logger. The loggers of a set are
// let go one by one as they are programmed, so no connection is left there to follow.
bool CTempUniformitySurveyWizardDlg::FollowsLoggerOnItsConnection() const
{
    return !m_bDownloadMode && GetEndCode() == static_cast<int>(IDOK) && m_nSurveySource == 0 &&
           m_nTelemetryMode == 1 && m_bResetLogger != 0 && m_bMultipleLoggers == 0;
}

// The counterpart of the stabilisation page's IsPageComplete, which writes these values into the
// options. A value added on one side has to be added on the other, or it is lost between two
// surveys. Without options the constructor's values stand.
void CTempUniformitySurveyWizardDlg::ApplyOptionDefaults()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return;
    const CFurnaceSurveyAnalysisParameters& defaults = options->GetFurnaceSurveyParameters();
    CFurnaceSurveyAnalysisParameters& survey = *m_pSurveyParameters;
    survey.m_nStabiliseByTime = defaults.m_nStabiliseByTime;
    survey.SetStabilizeByTimeTime(defaults.GetStabilizeByTimeTime());
    survey.m_nStabiliseByTempProbeCount = defaults.m_nStabiliseByTempProbeCount;
    survey.SetStabilizeByTempTemp(defaults.GetStabilizeByTempTemp());
    survey.SetStabilizeByTempTime(defaults.GetStabilizeByTempTime());
    survey.m_nAdvancedStabilisation = defaults.m_nAdvancedStabilisation;
    // Options without set points leave the constructor's first one in place, so the list does not
    // end up empty.
    if (defaults.GetSetPointCount() > 0)
        CopySetPoints(&defaults, &survey);
    // Replaces the default set by the constructor even when the options hold zero; the
    // stabilisation page then shows the default for it.
    survey.SetMinimumSurveyTime(defaults.GetMinimumSurveyTime());
    survey.SetCheckEnabled(16, defaults.IsCheckEnabled(16));
    survey.m_nIncludeToleranceInFurnaceClass = defaults.m_nIncludeToleranceInFurnaceClass;
}

// Changes nothing when the run carries no survey, so the option defaults remain. Otherwise the
// run's parameters replace them as a whole, which is why this has to come after
// ApplyOptionDefaults.
void CTempUniformitySurveyWizardDlg::OfferSurveyOf(const CVekfile* run)
{
    const CFurnaceSurveyAnalysisParameters* surveyed = uniformity_survey::RunSurveyParameters(run);
    if (surveyed == nullptr)
        return;
    // The set points with their tolerances and windows' rules, the classes,
    // stabilisation, checks and probes of the run's survey.
    *m_pSurveyParameters = *surveyed;
    m_bRunCorrection = uniformity_survey::SurveyAskedForCorrections(run) ? 1 : 0;
    // The calibration and the logger offsets the run was corrected with
    // are proposed again: their files for a new measurement, the run's own
    // corrections for the run itself.
    if (const CMeasurementCorrection* calibration = run->GetProbeCalibrationOffsets()) {
        m_strCalibrationFilePath = calibration->GetFilePath();
        // A copy, because the wizard deletes its calibration while the run keeps using its own.
        SetProbeCalibration(new CMeasurementCorrection(*calibration));
        // Proposed, not chosen: the page offers the run's own correction first.
        m_nCalibrationMode = 1;
    } else {
        // Surveyed without a calibration: that choice is offered again.
        SetCalibrationMode(0);
    }
    if (const CMeasurementCorrection* offsets = run->GetLoggerMeasurementOffsets()) {
        // Offsets are held per logger; those of the run go to the first one, index 0, together
        // with the choice to apply them.
        SetLoggerOffsets(new CMeasurementCorrection(*offsets), 0);
        SetLoggerOffsetsChoice(1, 0);
    }
}

// A page's number is its place in the order of the add calls, and DefineSequence and OnNext refer
// to pages by number. A page put in the middle would shift the ones after it, so a new page goes
// at the end.
int CTempUniformitySurveyWizardDlg::CreatePages()
{
    using namespace temp_uniformity_survey_wizard;
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    ICommsLink* comms = nullptr;
    // In download mode the link is set up only when there is a logger to replace: its old
    // connection is closed before a new logger is made. In the other cases without a link, comms
    // stays null and is passed to the pages as such.
    if (m_pCommsManager != nullptr && (!m_bDownloadMode || m_pCommsManager->GetLogger() != nullptr)) {
        if (m_bDownloadMode)
            m_pCommsManager->DisconnectLogger();
        m_pCommsManager->CreateLogger();
        m_pCommsManager->ConfigurePort();
        const int transport = m_pCommsManager->ChooseTransport(0, 0);
        m_bBluetoothTransport = transport == 1 ? 1 : 0;
        comms = m_pCommsManager->GetCommsLink();
    }
    // Works on the wizard's own copy of the device list, so marking the devices as in range does
    // not alter the options. With no known device the Bluetooth flag is dropped again.
    if (!m_bDownloadMode && m_bBluetoothTransport && options != nullptr) {
        m_bluetoothDevices = options->GetBluetoothDevices();
        for (SBluetoothDevice& device : m_bluetoothDevices)
            device.m_inRange = 1;
        m_bBluetoothTransport = m_bluetoothDevices.empty() ? 0 : 1;
    }
    // Brings the flag and the device ids into line: afterwards Bluetooth is on exactly when there
    // are ids to download from. addDownload relies on this when it passes the list or null.
    if (m_bDownloadMode) {
        if (!m_bBluetoothTransport)
            m_loggerDeviceIds.clear();
        else if (m_loggerDeviceIds.empty())
            m_bBluetoothTransport = 0;
    }
    // A help id of 0 leaves the page's own help and page ids alone.
    auto add = [this](CWizardDlgBase* page, UINT templateId, UINT helpId) {
        if (helpId != 0) {
            page->m_nHelpId = helpId;
            page->m_nPageId = helpId;
        }
        AddPage(page, templateId);
    };
    // Shared by download mode and the full survey. The page gets pointers to the wizard's members,
    // not values, as the serials and probe counts are not known until loggers have been connected.
    auto addInformDownload = [&] {
        auto* inform = new CWizardInformDownloadLogger(this, comms, kSurveyLoggerPicture);
        inform->m_pMultipleLoggers = &m_bMultipleLoggers;
        inform->m_pLoggerNames = &m_loggerSerials;
        inform->m_pProbesPerLogger = &m_loggerProbeCounts;
        inform->m_pCurrentLogger = &m_nCurrentLogger;
        add(inform, IDD_WIZARD_INFORM_DOWNLOAD, 188);
    };
    auto addDownload = [&] {
        // The page makes the run file it fills (a member of it for each
        // further logger of a set): the survey's run comes in as a tab of its
        // own, also with no run open, and the open run is left as it is.
        auto* download = new CDownloadLoggerProgressDlg(this, comms, 1, 1, &m_bRunDownloaded, 0, kSurveyLoggerPicture,
                                                        nullptr);
        download->m_pMultiLogger = &m_bMultipleLoggers;
        download->m_pLoggerNames = &m_loggerSerials;
        download->m_pCurrentLogger = &m_nCurrentLogger;
        // Once every logger of a set is read the set becomes one run, its
        // probes numbered across the loggers when the survey asks for it.
        download->m_pMergeArgument = &m_bContinuousProbeNumbering;
        download->m_pDeviceAddresses = m_bBluetoothTransport ? &m_loggerDeviceIds : nullptr;
        download->m_nHostKind = kSurveyWizardKind;
        add(download, IDD_DOWNLOAD_PROGRESS, 189);
    };
    // Three pages make up download mode, numbered 1 to 3 as DefineSequence expects them; the rest
    // are not created.
    if (m_bDownloadMode) {
        add(new CSelectRadioTelemetryDownloadMethodDlg(this, &m_nDownloadMethod), IDD_SURVEY_DOWNLOAD_METHOD, 0);
        addInformDownload();
        addDownload();
        return 1;
    }
    // 1-6: the survey's source, set points, stabilisation, calibration and alerts.
    add(new CMeasureFurnaceOrUseExistingVekfileDlg(this), IDD_MEASURE_FURNACE_OR_USE_EXISTING, 0);
    add(new CTempUniformitySurveySelectVekfileDlg(this), IDD_SELECT_EXISTING_SURVEY_RUN, 0);
    add(new CSpecifyTemperatureSetPointsDlg(this), IDD_SURVEY_SET_POINTS, 0);
    add(new CTempUniformitySurveyApplyCalibrationDlg(this), IDD_SURVEY_APPLY_CALIBRATION, 0);
    add(new CTempUniformitySurveyAlarmAlertDlg(this), IDD_SURVEY_ALARM_ALERT, 0);
    add(new CTempUniformitySurveyPositionThermocouplesDlg(this), IDD_SURVEY_POSITION_THERMOCOUPLES, 0);
    // 7-16: each logger connected, read, checked, set up and programmed, then downloaded.
    auto* connect = new CProfileWizardConnectCommunicationsLead(this, -1, kSurveyLoggerPicture, 0, IDD_CONNECT_LEAD, comms);
    connect->m_pMultipleLoggers = &m_bMultipleLoggers;
    connect->m_pLoggerNames = &m_loggerSerials;
    add(connect, IDD_CONNECT_LEAD, 5269);
    // The same page class serves twice: here it only identifies the logger, further down a second
    // instance programs it.
    auto* identify = new CResetLoggerProgressDlg(this, comms, {.identifyOnly = true, .pictureId = kSurveyLoggerPicture});
    // Over USB the next logger of a set is one not programmed yet.
    identify->m_pProgrammedLoggers = &m_loggerDeviceIds;
    add(identify, IDD_RESET_PROGRESS, 5269);
    auto* battery = new CWizardDisplayBatteryCharge(this, comms, kSurveyWizardKind, 1, kSurveyLoggerPicture);
    battery->m_pMultipleLoggers = &m_bMultipleLoggers;
    battery->m_pLoggerNames = &m_loggerSerials;
    battery->m_pProbesPerLogger = &m_loggerProbeCounts;
    battery->m_pContinuousNumbering = &m_bContinuousProbeNumbering;
    battery->m_pLoggerTypes = &m_loggerTypes;
    battery->m_ppRax21 = &m_pRadioModule;
    battery->m_pSamplingChoice = &m_nChosenSamplingMode;
    // 1 when the page completes; 0 when the user keeps the logger's own
    // mains rejection.
    battery->m_pNoiseRejectionAnswer = &m_nBatteryCheckResult;
    // Lets the wizard adjust the logger's settings as soon as the battery page completes, before
    // the pages that set up probes and trigger.
    battery->SetCompletionCallback([this](CWizardDlgBase*) { OnBatteryPageEvent(1); });
    add(battery, IDD_WIZARD_BATTERY, 5250);
    add(new CTempUniformitySurveySelectTelemetryDlg(this, comms), IDD_SURVEY_SELECT_TELEMETRY, 0);
    auto* probes = new CProfileWizardProbeSelection(this, kSurveyLoggerPicture, IDD_PROBE_SELECTION, comms);
    probes->m_pMultipleLoggers = &m_bMultipleLoggers;
    probes->m_pLoggerNames = &m_loggerSerials;
    probes->m_pLoggerProbeCounts = &m_loggerProbeCounts;
    probes->m_pContinueProbeNumbers = &m_bContinuousProbeNumbering;
    probes->m_pSensorTypes = &m_loggerSensorTypes;
    probes->m_ppRadioModule = &m_pRadioModule;
    add(probes, IDD_PROBE_SELECTION, 5251);
    auto* trigger = new CProfileWizardSelectTriggerMode(this, kSurveyLoggerPicture, comms);
    trigger->m_iWizardKind = kSurveyWizardKind;
    trigger->m_pMultipleLoggers = &m_bMultipleLoggers;
    trigger->m_pLoggerNames = &m_loggerSerials;
    add(trigger, IDD_SELECT_TRIGGER_MODE, 5252);
    auto* program = new CResetLoggerProgressDlg(this, comms, {.pictureId = kSurveyLoggerPicture});
    program->m_iWizardKind = kSurveyWizardKind;
    // With the developer's wizard short-cut on, the survey goes through its
    // programming page without programming the logger.
    program->m_bDeveloperSkip = 1;
    // Each logger of a set is let go once programmed and noted (its
    // Bluetooth device leaves the list offered); the radio module the
    // battery and telemetry pages set up is written; the battery page's
    // answer decides whose mains rejection is programmed.
    program->m_pMoreLoggersFollow = &m_bMultipleLoggers;
    program->m_pProgrammedLoggers = &m_loggerDeviceIds;
    program->m_pBluetoothDevices = &m_bluetoothDevices;
    program->m_ppRadioModule = &m_pRadioModule;
    program->m_pChargeChoice = &m_nBatteryCheckResult;
    add(program, IDD_RESET_PROGRESS, 5253);
    add(new CSurveyWizardInformLoggerReset(this, comms), IDD_WIZARD_RESET_SUMMARY, 5253);
    addInformDownload();
    addDownload();
    // 17-22: stabilisation, offsets, listen mode, probe count, the Ambrel
    // probe selection and the Bluetooth device.
    add(new CTemperatureUniformitySurveyStabilizationDlg(this, m_pSurveyParameters.get()), IDD_SURVEY_STABILISATION, 0);
    auto* offsets = new CSelectLoggerMeasurementOffsetsDlg(this, this);
    offsets->m_pSeveralLoggers = &m_bMultipleLoggers;
    offsets->m_pLoggerNames = &m_loggerSerials;
    add(offsets, CSelectLoggerMeasurementOffsetsDlg::IDD, 0);
    add(new CTempUniformitySurveyResetOrLoggerListenModeDlg(this), IDD_SURVEY_RESET_OR_LISTEN, 0);
    add(new CTempUniformitySurveySelectNoOfProbes(this), IDD_SURVEY_NUMBER_OF_PROBES, 0);
    auto* ambrel = new CProfileWizardProbeSelectionAmbrel(this, kSurveyLoggerPicture, comms);
    ambrel->m_pMultipleLoggers = &m_bMultipleLoggers;
    ambrel->m_pLoggerNames = &m_loggerSerials;
    ambrel->m_pLoggerProbeCounts = &m_loggerProbeCounts;
    ambrel->m_pSensorTypes = &m_loggerSensorTypes;
    add(ambrel, IDD_PROBE_SELECTION_AMBREL, 5251);
    add(new CWizardSelectBluetoothDeviceDlg(this, &m_bluetoothDevices, options), kSurveyBluetoothDevicePage, 0);
    return 1;
}

// Needs the device list prepared by CreatePages, since the route depends on how many Bluetooth
// devices are known. Where a page has several successors, the page's GetNextChoice picks one,
// counting from 0.
int CTempUniformitySurveyWizardDlg::DefineSequence()
{
    using namespace temp_uniformity_survey_wizard;
    SetShowSequenceNumber(0);
    SetDefaultPicture(kSurveyDefaultPicture);
    // The pages fit a 1366×768 screen with its title bar and panel.
    SetMaximumClientHeight(kSurveyMaximumClientHeight);
    if (m_bDownloadMode) {
        // Pages 2 and 3 form a loop, so the loggers of a set are read one after the other.
        SetNextPage(1, 2);
        SetNextPage(2, 3);
        SetNextPage(3, 2);
        return 1;
    }
    IAppServices* services = GetAppServices();
    const CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    const bool listenMode = options != nullptr && options->GetAllowLoggerListenModeInUniformityWizard() != 0;
    // With one known device there is nothing to choose, so the device page appears from two on.
    // The same decides where the route returns to for the next logger of a set.
    const bool chooseDevice = m_bluetoothDevices.size() >= 2;
    const int connect = chooseDevice ? kTusPageBluetoothDevice : kTusPageConnect;
    // The start page returns 0 for an existing run, which leads to the run selection, and 1 for a
    // measurement, which leads to the probe count. Swapping the two here means swapping them in
    // GetNextChoice.
    SetNextPages2(kTusPageStart, kTusPageSelectRun, kTusPageProbeCount);
    SetNextPage(kTusPageSelectRun, kTusPageSetPoints);
    SetNextPage(kTusPageProbeCount, kTusPageSetPoints);
    SetNextPage(kTusPageSetPoints, kTusPageStabilisation);
    SetNextPage(kTusPageStabilisation, kTusPageCalibration);
    SetNextPage(kTusPageCalibration, kTusPageAlerts);
    // The first successor leads towards the logger, the second straight to the offsets page. With
    // listen mode allowed, one more page asks whether the logger is to be reset at all.
    if (listenMode) {
        SetNextPages2(kTusPageAlerts, kTusPageResetOrListen, kTusPageOffsets);
        SetNextPages2(kTusPageResetOrListen, kTusPagePosition, kTusPageOffsets);
    } else {
        SetNextPages2(kTusPageAlerts, kTusPagePosition, kTusPageOffsets);
    }
    SetNextPage(kTusPagePosition, connect);
    if (chooseDevice)
        SetNextPage(kTusPageBluetoothDevice, kTusPageConnect);
    SetNextPage(kTusPageConnect, kTusPageReadLogger);
    SetNextPage(kTusPageReadLogger, kTusPageBattery);
    SetNextPages3(kTusPageBattery, kTusPageTelemetry, kTusPageProbeSelection, kTusPageProbeSelectionAmbrel);
    SetNextPages2(kTusPageTelemetry, kTusPageProbeSelection, kTusPageProbeSelectionAmbrel);
    SetNextPage(kTusPageProbeSelection, kTusPageTrigger);
    SetNextPage(kTusPageProbeSelectionAmbrel, kTusPageTrigger);
    // The offsets page lies on both routes: surveys that program a logger pass through it on the
    // way to programming, the others end on it, as EndsOnNext decides.
    SetNextPage(kTusPageTrigger, kTusPageOffsets);
    SetNextPage(kTusPageOffsets, kTusPageProgram);
    SetNextPage(kTusPageProgram, kTusPageLoggerReset);
    // Back to connecting while loggers of the set remain, otherwise on to the download.
    SetNextPages2(kTusPageLoggerReset, connect, kTusPageInformDownload);
    SetNextPage(kTusPageInformDownload, kTusPageDownload);
    SetNextPage(kTusPageDownload, kTusPageInformDownload);
    return 1;
}

// On the offsets page, existing data (a source other than 0) or a logger that is not reset ends
// the survey. On the reset page it takes telemetry mode 1 or 2, and for a set of loggers also that
// their probes cover the survey. Without telemetry the wizard goes on to the download.
bool CTempUniformitySurveyWizardDlg::EndsOnNext(int pageNumber) const
{
    if (m_bDownloadMode)
        return false;
    if (pageNumber == kTusPageOffsets)
        return m_nSurveySource != 0 || m_bResetLogger == 0;
    if (pageNumber == kTusPageLoggerReset)
        return (m_nTelemetryMode == 1 || m_nTelemetryMode == 2) && (!m_bMultipleLoggers || AreAllProbesCovered());
    return false;
}

void CTempUniformitySurveyWizardDlg::OnNext()
{
    // Existing data and listen mode end on the offsets page; a live survey
    // ends once its loggers are programmed (it needs no download).
    CWizardDlgBase* page = GetTargetPage();
    const int number = page != nullptr ? GetPageNumber(page) : 0;
    // Set afresh on each Next, to 0 as well as to 1, because the user may have gone back and
    // changed the source or telemetry. It has to be in place before the base class makes the move.
    if (page != nullptr && (number == kTusPageOffsets || number == kTusPageLoggerReset))
        page->m_bLastPage = EndsOnNext(number) ? 1 : 0;
    // The page and its number were taken before this call. A different target page afterwards
    // shows that the move took place, so a Next the page refuses brings no warning.
    CWizard::OnNext();
    // The logger has just been set up: a survey that asks for more probes
    // than it will record is told now, while probes can still be added.
    if ((number == kTusPageProbeSelection || number == kTusPageProbeSelectionAmbrel) && GetTargetPage() != page)
        WarnOfProbesTheLoggerLacks();
}

void CTempUniformitySurveyWizardDlg::WarnOfProbesTheLoggerLacks() const
{
    CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr;
    // With several loggers the probes are spread over the set, so a single logger is expected to
    // record fewer. A probe count of 0 means there is none to compare with.
    if (m_bMultipleLoggers || m_nProbeCount <= 0 || logger == nullptr)
        return;
    const int recorded = logger->GetResetParameters()->GetProbeProfile()->CountEnabled();
    // Only a real shortfall is told: 10 probes asked for and 8 enabled gives the message, 10 of 10
    // does not, and neither does a logger with no probe enabled.
    if (recorded <= 0 || recorded >= m_nProbeCount)
        return;
    std::string text = LoadStringText(temp_uniformity_survey_wizard::kSurveyLoggerRecordsFewerProbes);
    if (text.empty())
        text = "The survey asks for %1 probes, but the logger is set up to record %2. The probes that are missing "
               "will not be surveyed: connect and select them, or lower the survey's probe count.";
    // Each mark is looked up by itself, so a translation may put them in either order or leave one
    // out. The 2 is the length of a mark.
    for (const auto& [mark, value] : {std::pair{"%1", m_nProbeCount}, std::pair{"%2", recorded}})
        if (const std::size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, 2, std::to_string(value));
    AfxMessageBox(CString(text.c_str()), MB_OK | MB_ICONEXCLAMATION);
}

// The page shown can refuse the cancel; the wizard then stays open as if nothing had been pressed.
void CTempUniformitySurveyWizardDlg::OnCancel()
{
    const CWizardDlgBase* page = GetTargetPage();
    if (page != nullptr && !const_cast<CWizardDlgBase*>(page)->CanCancel())
        return;
    CWizard::OnCancel();
}

// Returns -1 for an event it does not handle and 1 otherwise, also when there was nothing to set.
// From the second logger of a set on, the sampling mode is derived from the telemetry mode and
// transport already chosen for the survey.
int CTempUniformitySurveyWizardDlg::OnBatteryPageEvent(int event)
{
    if (event != 1)
        return -1;
    CLogger* logger = m_pCommsManager != nullptr ? m_pCommsManager->GetLogger() : nullptr;
    if (logger == nullptr || !m_bMultipleLoggers || m_loggerSerials.size() < 2)
        return 1;
    logger->GetResetParameters()->GetSampleProfile()->SetSamplingMode(
        uniformity_survey::SamplingModeForTelemetry(m_nTelemetryMode, m_bBluetoothTransport != 0));
    return 1;
}

// Takes ownership and deletes the run held before, so pointers got from GetSurveyRun for a loaded
// file are no longer valid after a change. Null just drops the run. The test matters: resetting to
// the run already held would delete it and keep pointing to it.
void CTempUniformitySurveyWizardDlg::SetSurveyRunFile(CVekfile* run)
{
    if (run != m_pSurveyRunFile.get())
        m_pSurveyRunFile.reset(run);
}

// Owned in the same way as the run file, so callers hand over a correction of their own, as
// OfferSurveyOf does with its copy.
void CTempUniformitySurveyWizardDlg::SetProbeCalibration(CMeasurementCorrection* calibration)
{
    if (calibration != m_pProbeCalibration.get())
        m_pProbeCalibration.reset(calibration);
}

CMeasurementCorrection* CTempUniformitySurveyWizardDlg::GetLoggerOffsets(int index) const
{
    return temp_uniformity_survey_wizard::SurveyEntry(m_loggerOffsets, index);
}

void CTempUniformitySurveyWizardDlg::SetLoggerOffsets(CMeasurementCorrection* offsets, int index)
{
    // Taken over before the index is looked at, so offsets passed with a negative index are
    // deleted and not leaked.
    std::unique_ptr<CMeasurementCorrection> taken(offsets);
    if (index < 0)
        return;
    temp_uniformity_survey_wizard::SetSurveyEntry(m_loggerOffsets, index, std::move(taken));
}

// A logger without an entry counts as choice 0, so the list need not be filled before it is asked.
int CTempUniformitySurveyWizardDlg::GetLoggerOffsetsChoice(int index) const
{
    return index >= 0 && index < static_cast<int>(m_loggerOffsetsChoices.size())
               ? m_loggerOffsetsChoices[static_cast<std::size_t>(index)]
               : 0;
}

void CTempUniformitySurveyWizardDlg::SetLoggerOffsetsChoice(int choice, int index)
{
    temp_uniformity_survey_wizard::SetSurveyEntry(m_loggerOffsetsChoices, index, choice);
}

CString CTempUniformitySurveyWizardDlg::GetLoggerSerial(int index) const
{
    return index >= 0 && index < static_cast<int>(m_loggerSerials.size()) ? m_loggerSerials[static_cast<std::size_t>(index)]
                                                                            : CString();
}

int CTempUniformitySurveyWizardDlg::GetLoggerProbeCount(int index) const
{
    return index >= 0 && index < static_cast<int>(m_loggerProbeCounts.size())
               ? m_loggerProbeCounts[static_cast<std::size_t>(index)]
               : 0;
}

int CTempUniformitySurveyWizardDlg::GetTotalProbeCount() const
{
    int total = 0;
    for (int count : m_loggerProbeCounts)
        total += count;
    return total;
}

// Bounded by the serials as well as the types: a type counts only for a logger that has been noted
// with its serial.
int CTempUniformitySurveyWizardDlg::GetLoggerType(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_loggerSerials.size()) || index >= static_cast<int>(m_loggerTypes.size()))
        return 0;
    return m_loggerTypes[static_cast<std::size_t>(index)];
}

CString CTempUniformitySurveyWizardDlg::GetLoggerDeviceId(int index) const
{
    return index >= 0 && index < static_cast<int>(m_loggerDeviceIds.size())
               ? m_loggerDeviceIds[static_cast<std::size_t>(index)]
               : CString();
}

bool CTempUniformitySurveyWizardDlg::AreAllProbesCovered() const
{
    return uniformity_survey::AllSurveyProbesCovered(m_bMultipleLoggers != 0, m_loggerProbeCounts, m_nProbeCount);
}

// Source 1 is the open run, which belongs to the caller. Sources 2 and 3 share one slot, so
// loading one kind of file replaces the other. Null for a measured survey, and also while no file
// has been loaded.
const CVekfile* CTempUniformitySurveyWizardDlg::GetSurveyRun() const
{
    if (m_nSurveySource == 1)
        return m_pCurrentRun;
    if (m_nSurveySource == 2 || m_nSurveySource == 3)
        return m_pSurveyRunFile.get();
    return nullptr;
}

// Correction 0 of a run is taken as its probe calibration, correction 1 as its logger offsets.
// Both are null for a measured survey, as it has no run yet.
const CMeasurementCorrection* CTempUniformitySurveyWizardDlg::GetSurveyRunCorrection() const
{
    const CVekfile* run = GetSurveyRun();
    return run != nullptr ? run->GetCorrection(0) : nullptr;
}

const CMeasurementCorrection* CTempUniformitySurveyWizardDlg::GetSurveyRunOffsets() const
{
    const CVekfile* run = GetSurveyRun();
    return run != nullptr ? run->GetCorrection(1) : nullptr;
}

// An empty path does not tell whether the run is missing or just has no correction;
// GetSurveyRunCorrection does.
CString CTempUniformitySurveyWizardDlg::GetSurveyRunCorrectionPath() const
{
    const CMeasurementCorrection* correction = GetSurveyRunCorrection();
    return correction != nullptr ? correction->GetFilePath() : CString();
}

CString CTempUniformitySurveyWizardDlg::GetSurveyRunOffsetsPath() const
{
    const CMeasurementCorrection* offsets = GetSurveyRunOffsets();
    return offsets != nullptr ? offsets->GetFilePath() : CString();
}

CMeasureFurnaceOrUseExistingVekfileDlg::CMeasureFurnaceOrUseExistingVekfileDlg(CTempUniformitySurveyWizardDlg* wizard)
    : CWizardDlgBase(IDD_MEASURE_FURNACE_OR_USE_EXISTING, wizard), m_pOwner(wizard)
{
    using namespace temp_uniformity_survey_wizard;
    auto* layout = new QVBoxLayout(this);
    auto* measure = new QRadioButton(OperatorModeText(kMeasureFurnaceNowText, "Measure the furnace now").GetString());
    auto* existing = new QRadioButton(OperatorModeText(kUseExistingRunText, "Use an existing run file").GetString());
    layout->addWidget(AddControl(measure, IDC_MEASURE_FURNACE_NOW));
    layout->addWidget(AddControl(existing, IDC_USE_EXISTING_RUN));
    layout->addStretch();
}

// Starts on measuring the furnace. FALSE tells the dialog that the focus has been set here and is
// to stay there.
BOOL CMeasureFurnaceOrUseExistingVekfileDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    if (auto* measure = GetDlgItemAs<QRadioButton>(IDC_MEASURE_FURNACE_NOW)) {
        measure->setChecked(true);
        measure->setFocus();
    }
    if (auto* existing = GetDlgItemAs<QRadioButton>(IDC_USE_EXISTING_RUN))
        existing->setChecked(false);
    return FALSE;
}

// Does more than answer: choosing to measure also drops a run loaded earlier and sets the source
// to 0, so going back from an existing run leaves nothing of it for the later pages. For an
// existing run the source is left alone, as which of the three it is remains open here.
int CMeasureFurnaceOrUseExistingVekfileDlg::GetNextChoice()
{
    const auto* existing = GetDlgItemAs<QRadioButton>(IDC_USE_EXISTING_RUN);
    if (existing != nullptr && existing->isChecked())
        return 0;
    if (m_pOwner != nullptr) {
        m_pOwner->SetSurveyRunFile(nullptr);
        m_pOwner->SetSurveySource(0);
    }
    return 1;
}

CString CMeasureFurnaceOrUseExistingVekfileDlg::GetPageTitle()
{
    return OperatorModeText(temp_uniformity_survey_wizard::kMeasureOrUseTitle, "Furnace Survey");
}

int CMeasureFurnaceOrUseExistingVekfileDlg::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_MEASURE_FURNACE_OR_USE_EXISTING) : 0;
}

// Copies the wizard's state, so the data does not depend on the wizard once it is closed. The
// wizard itself stays unchanged.
void CTempUniformitySurveyWizardDlg::FillSurveyData(CUniformitySurveyData& data) const
{
    if (m_pSurveyParameters)
        data.m_surveyParameters = *m_pSurveyParameters;
    data.m_nAlertOption1 = m_alertOptions[0];
    data.m_nAlertOption2 = m_alertOptions[1];
    data.m_nAlertOption3 = m_alertOptions[2];
    data.m_nAlertOption4 = m_nAlertOption4;
    data.m_nRunCorrection = m_bRunCorrection;
    data.m_nContinuousProbeNumbering = m_bContinuousProbeNumbering;
    data.m_nMultipleLoggers = m_bMultipleLoggers;
    data.m_nSurveySource = m_nSurveySource;
    data.m_nTelemetryMode = m_nTelemetryMode;
    data.m_nCalibrationMode = m_nCalibrationMode;
    // Without a calibration an empty one is assigned, which replaces whatever the data held from
    // before.
    data.m_probeCalibration = m_pProbeCalibration ? *m_pProbeCalibration : CMeasurementCorrection();
    CopyStringArray(m_loggerSerials, data.m_loggerSerials);
    CopyIntArray(m_loggerProbeCounts, data.m_loggerProbeCounts);
    // Emptied first, since the copies are appended. A logger without offsets gets a null entry, so
    // position i still means the same logger as in the serials and choices. The copies are plain
    // pointers that belong to the data from here on.
    DeleteCorrectionArray(data.m_loggerOffsets);
    for (const auto& offsets : m_loggerOffsets)
        data.m_loggerOffsets.push_back(offsets ? new CMeasurementCorrection(*offsets) : nullptr);
    CopyIntArray(m_loggerOffsetsChoices, data.m_loggerOffsetsChoices);
}
