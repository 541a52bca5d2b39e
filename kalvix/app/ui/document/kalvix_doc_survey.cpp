// The temperature-uniformity survey run from the document: the wizard's
// set-up (or the one stored for a resume) applied to an existing run, or a
// live session whose run then gets the survey. A live survey keeps its
// set-up in "TusParameters.tus" until the caller deletes it.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/app/window_message_names.h"
#include "kalvix/app/ui/document/kalvix_doc_survey_state.h"
#include "kalvix/app/ui/document/thermocouple_usage_settings.h"
#include "kalvix/analysis/checks/furnace_run_check.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/thermocouple_usage.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_audit.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/registered_message.h"
#include "platform/ui/termination_signal.h"
#include "kalvix/workflows/uniformity_survey_rules.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kalvix_doc_survey {
namespace {

constexpr int kSurveyAnalysisType = 18;
constexpr UINT kSurveyUntitledString = 149;
constexpr UINT kSurveyKeepForResumeString = 1702;
// The catalogue category of the survey's results, whose page a survey
// turns to when it ends.
constexpr int kSurveyCategory = 2;
constexpr UINT kSurveyResumeWriteFailedString = 41930;
constexpr UINT kSurveyFileNotDeletedString = 1756;
constexpr UINT kSurveyFewerProbesString = 42124;
constexpr UINT kSurveyFailedProbeString = 42126;
constexpr int kSurveyStabilisationAlarmCode = 5;
constexpr int kSurveyAlertFlags = 16;

bool SurveyShownInFahrenheit()
{
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    return units != nullptr && units->GetTemperatureUnit() != 0;
}

int SurveyCorrectionUnit()
{
    return SurveyShownInFahrenheit() ? 0 : 1;
}

CFurnaceSurveyAnalysisParameters* SurveyParametersOf(CVekfile* run)
{
    CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    return recipe != nullptr ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(
                                   recipe->FindAnalysisParameters(kSurveyAnalysisType, 0))
                             : nullptr;
}

// The probes the survey asked for (the wizard's probe selection, numbered
// across every logger) and the temperature probes the logger(s) recorded:
// a survey that got fewer is told, with both numbers, since the missing
// probes' positions go unsurveyed.
void TellMissingSurveyProbes(const CFurnaceSurveyAnalysisParameters& asked, const CVekfile* run)
{
    if (run == nullptr || asked.GetProbeSelectionRunCount() < 1)
        return;
    const int wanted = asked.GetRunProbeCount(0);
    const int recorded = run->CountProbesOfType(0, true);
    if (wanted <= 0 || recorded >= wanted)
        return;
    std::string text = LoadStringText(kSurveyFewerProbesString);
    if (text.empty())
        text = "The survey asked for %1 probes, but the logger recorded %2.";
    for (const auto& [mark, value] : {std::pair{"%1", wanted}, std::pair{"%2", recorded}})
        if (const std::size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, 2, std::to_string(value));
    ShowMessageBoxText(CString(text.c_str()), MB_OK | MB_ICONEXCLAMATION);
}

// Logger names compare without surrounding blanks and case.
CString NormalisedSurveyLoggerName(const CString& name)
{
    CString normal = name;
    normal.Trim();
    normal.MakeUpper();
    return normal;
}

// A logger's correction written for probes 1 to n moved so that its sets
// start at the run's first probe number (a later logger of a set numbers
// its probes on from the earlier ones); nothing when they already do.
void StartCorrectionAtRunsFirstProbe(CMeasurementCorrection& correction, const CVekfile& run)
{
    const CProbeResult* firstProbe = run.GetProbeCount() > 0 ? run.GetProbeResult(0) : nullptr;
    const unsigned lowest = correction.GetLowestProbe();
    if (firstProbe == nullptr || lowest == 0 || firstProbe->GetProbeNumber() <= 0)
        return;
    const int shift = firstProbe->GetProbeNumber() - static_cast<int>(lowest);
    for (int i = 0; shift != 0 && i < correction.GetCorrectionProbesCount(); ++i)
        correction.GetCorrectionProbes(i)->OffsetProbeNumbers(shift);
}

// The run and the members of its logger set.
std::vector<CVekfile*> SurveyRunSet(CVekfile* run)
{
    std::vector<CVekfile*> runs{run};
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (CVekfile* member = run->GetOverlay(i); member != nullptr && member->IsMultiLoggerRun())
            runs.push_back(member);
    return runs;
}

// The survey's set-point mode on the run and the members of its logger set
// (their corrected readings rounded to whole degrees); switched on, each
// run's trail says who switched it on and when.
void GiveSurveySetPointMode(CVekfile* run, int mode, const COleDateTime& when)
{
    run->SetRoundValues(mode, true);
    if (mode == 0)
        return;
    for (CVekfile* member : SurveyRunSet(run))
        member->AddAuditTrailEntry(CAuditTrailEntry::eventRoundingOn, CVekfile::GetUserName(), when);
}

// The thermocouples the survey found failed (the logger's open-circuit or
// over-range value): the user is told which probe failed and when, since
// its readings from then on take no part in the survey's figures.
void TellFailedSurveyProbes(CVekfile* run)
{
    std::string lines;
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    std::string format = LoadStringText(kSurveyFailedProbeString);
    if (format.empty())
        format = "Probe %1 failed at %2: its readings from then on take no part in the survey.";
    for (CVekfile* member : SurveyRunSet(run)) {
        for (int i = 0; i < member->GetAlarmCount(); ++i) {
            const CAlarm* alarm = member->GetAlarm(i);
            if (alarm == nullptr || alarm->GetTextCode() != CFurnaceSurveyAnalysisResults::codeProbeFailed ||
                alarm->GetSource() != CAlarm::sourceAnalysis)
                continue;
            const CProbeResult* probe = member->GetProbeResult(alarm->m_nProbe);
            const auto at = static_cast<long long>(alarm->GetMeasuredValue());
            std::string line = format;
            const std::string number = std::to_string(probe != nullptr ? probe->GetProbeNumber() : alarm->m_nProbe + 1);
            // In the user's time unit; in seconds without one.
            const std::string time = units != nullptr ? FormatTimeWithUnit(*units, at)
                                                      : std::to_string(at / 1000) + " s";
            for (const auto& [mark, value] : {std::pair{"%1", number}, std::pair{"%2", time}})
                if (const std::size_t found = line.find(mark); found != std::string::npos)
                    line.replace(found, 2, value);
            lines += (lines.empty() ? "" : "\n") + line;
        }
    }
    if (!lines.empty())
        ShowMessageBoxText(CString(lines.c_str()), MB_OK | MB_ICONEXCLAMATION);
}

CString SurveyUntitledText()
{
    CString text;
    if (!text.LoadString(kSurveyUntitledString) || text.IsEmpty())
        text = "Untitled";
    return text;
}

// The run's recipe takes a copy of the survey parameters (added when it has
// none of its own).
void PutSurveyParameters(CVekfile* run, const CFurnaceSurveyAnalysisParameters& parameters)
{
    CRecipe* recipe = run->GetRecipe();
    if (recipe == nullptr)
        return;
    const int index = recipe->FindAnalysisParametersIndex(kSurveyAnalysisType, 0);
    if (index >= 0)
        recipe->SetAnalysisParameters(index, new CFurnaceSurveyAnalysisParameters(parameters));
    else
        recipe->AddAnalysisParameters(new CFurnaceSurveyAnalysisParameters(parameters));
}

} // namespace
} // namespace kalvix_doc_survey

SKalvixDocSurvey::SKalvixDocSurvey() = default;

SKalvixDocSurvey::~SKalvixDocSurvey()
{
    DeleteCorrectionArray(corrections);
}

void SKalvixDocSurvey::Clear()
{
    applyCorrections = false;
    renumberLiveProbes = true;
    loggerNames.clear();
    probeCounts.clear();
    deviceIds.clear();
    correctionKinds.clear();
    DeleteCorrectionArray(corrections);
    correction.reset();
    backupRun.reset();
    backupExpected = false;
    loggerSetArranged = false;
}

SKalvixDocSurvey& CKalvixDoc::GetSurvey()
{
    if (!m_survey)
        m_survey = std::make_shared<SKalvixDocSurvey>();
    return *m_survey;
}

bool CKalvixDoc::IsUniformitySurveyRunning() const
{
    return m_survey && m_survey->running;
}

void CKalvixDoc::SetSurveyFolder(const CString& folder)
{
    CUniformitySurveyData& data = GetSurvey().data;
    data = CUniformitySurveyData(folder);
}

bool CKalvixDoc::HasUnfinishedSurvey() const
{
    return m_survey && m_survey->data.FileExists();
}

bool CKalvixDoc::ResumeSurvey()
{
    // A stored set-up that does not read is no survey to resume: it stays
    // for the user to look at, nothing is started.
    if (!GetSurvey().data.Load())
        return false;
    return StartSurvey(1) != 0;
}

void CKalvixDoc::DeleteSurveyState()
{
    // A survey the program's end (SIGTERM) broke off keeps its set-up: the
    // next start offers to resume it.
    if (kalvix::ui::IsTerminationRequested())
        return;
    if (!m_survey || m_survey->data.DeleteFile())
        return;
    // A resume point left behind would offer this finished survey again.
    CString text;
    text.Format(static_cast<const char*>(kalvix::ui::LoadKitString(kalvix_doc_survey::kSurveyFileNotDeletedString)),
                m_survey->data.GetFilePath().GetString());
    ShowMessageBoxText(text, MB_OK | MB_ICONEXCLAMATION);
}

void CKalvixDoc::RegisterUniformitySurveyCommands()
{
    for (UINT id : {ID_START_SURVEY, ID_START_SURVEY_FROM_TOOLBAR})
        OnCommand(id, [this] {
            // A survey left unfinished is offered first; a new one starts
            // only when the offer does not take over.
            SKalvixDocSurvey& survey = GetSurvey();
            if (survey.offerResume && survey.offerResume())
                return;
            if (StartSurvey(0) != 0)
                DeleteSurveyState();
        });
}

bool CKalvixDoc::SaveSurveyResumePoint()
{
    using namespace kalvix_doc_survey;
    SKalvixDocSurvey& survey = GetSurvey();
    if (survey.data.Save())
        return true;
    // The survey goes on, but a program that ends now cannot resume it.
    if (!survey.resumeWriteFailureTold) {
        survey.resumeWriteFailureTold = true;
        std::string text = static_cast<const char*>(kalvix::ui::LoadKitString(kSurveyResumeWriteFailedString));
        const std::string path = static_cast<const char*>(survey.data.GetFilePath());
        if (const std::size_t at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, path);
        ShowMessageBoxText(CString(text.c_str()), MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
}

int CKalvixDoc::StartSurvey(int resume)
{
    using namespace kalvix_doc_survey;
    const int refused = resume ? 0 : 1;
    if (m_bBusy)
        return refused;
    CloseEditTools(TRUE, -1);
    SKalvixDocSurvey& survey = GetSurvey();
    if (m_frame == nullptr || survey.running || m_pCommsManager == nullptr)
        return refused;

    survey.Clear();
    survey.running = true;
    survey.resumeWriteFailureTold = false;
    ClearIgnoredTransmitters();
    CUniformitySurveyData& stored = survey.data;

    // The set-up: the wizard's, or the stored one without the set points
    // already done.
    CUniformitySurveyData setup;
    CString runFilePath;
    CString importFilePath;
    bool resetLogger = false;
    // The wizard's download page reads the logger into a run file of its own.
    const int entriesBeforeWizard = GetEntryCount();
    bool wizardDownloaded = false;
    if (resume) {
        setup = stored;
        setup.m_surveyParameters.RemoveMarkedSetPoints();
    } else {
        SUniformitySurveyStartRequest request;
        request.currentRun = GetVekfile();
        request.setup = &setup;
        const bool finished = CCommandRunners::Run(request) == static_cast<int>(IDOK);
        wizardDownloaded = request.runDownloaded && GetEntryCount() > entriesBeforeWizard && GetVekfile() != nullptr;
        if (!finished) {
            if (wizardDownloaded) {
                // A run read before the wizard was left is kept as after any
                // download; a run file the logger never filled goes again.
                CVekfile* run = GetVekfile();
                if (run->GetLargestSampleCount() > 0) {
                    FinishDownloadedRun(run, 1, 1, CString(), 1, 0);
                } else {
                    UpdateEntryTitle(FALSE, m_nCurrent);
                    CloseEntry(-1, TRUE, FALSE);
                }
            } else if (request.discardRun && GetVekfile() != nullptr) {
                UpdateEntryTitle(FALSE, m_nCurrent);
                CloseEntry(-1, TRUE, FALSE);
            }
            survey.running = false;
            return 1;
        }
        runFilePath = request.runFilePath;
        importFilePath = request.importFilePath;
        resetLogger = request.resetLogger;
        survey.deviceIds = request.deviceIds;
        // A live survey keeps its set-up for a resume from the start.
        if (setup.m_nSurveySource == 0 && (setup.m_nTelemetryMode == 1 || setup.m_nTelemetryMode == 2)) {
            const CString path = stored.GetFilePath();
            stored = setup;
            stored.SetFilePath(path);
            stored.m_nSurveySource = 0;
            SaveSurveyResumePoint();
        }
    }

    // The first alert option asks for stabilisation alarms on the finished
    // run; the other three switch the live checks' alarms.
    survey.stabilisationAlarms = setup.m_nAlertOption1;
    survey.checks[0] = setup.m_nAlertOption2;
    survey.checks[1] = setup.m_nAlertOption3;
    survey.checks[2] = setup.m_nAlertOption4;
    survey.setPointMode = setup.m_nRunCorrection;
    survey.liveMode = setup.m_nTelemetryMode;
    survey.loggerSet = setup.m_nMultipleLoggers != 0;

    CFurnaceSurveyAnalysisParameters& parameters = survey.parameters;
    parameters = setup.m_surveyParameters;
    // The run keeps whether its survey asked for the measurement
    // corrections, so that a second survey of it offers the same.
    parameters.m_nReportFlags = (survey.stabilisationAlarms ? kSurveyAlertFlags : 0) |
                                (setup.m_nRunCorrection != 0 ? uniformity_survey::kSurveyCorrectionsAskedFlag : 0);
    const int loggers = static_cast<int>(setup.m_loggerSerials.size());
    const int counted = static_cast<int>(setup.m_loggerProbeCounts.size());
    // Several loggers: one probe-selection row per logger, each taking the
    // wizard's choice of the probes numbered across all loggers.
    const bool perLogger = survey.loggerSet && loggers > 0 && counted > 0;
    if (perLogger)
        parameters.CreateProbeSelection(loggers);
    int probe = 0;
    for (int i = 0; i < std::max(loggers, 1); ++i) {
        if (i < loggers)
            survey.loggerNames.push_back(setup.m_loggerSerials[static_cast<std::size_t>(i)]);
        if (i < counted) {
            const int count = setup.m_loggerProbeCounts[static_cast<std::size_t>(i)];
            survey.probeCounts.push_back(count);
            if (perLogger && i < loggers) {
                parameters.ResetProbeSelection(i, count);
                for (int j = 0; j < count; ++j, ++probe) {
                    const int run = setup.m_surveyParameters.GetProbeSelectionRunCount() > 0 ? 0 : -1;
                    const int selected =
                        run < 0 || probe >= setup.m_surveyParameters.GetRunProbeCount(run)
                            ? 1
                            : setup.m_surveyParameters.IsProbeSelected(run, probe);
                    parameters.SetProbeSelected(i, j, selected);
                }
            }
        }
        const std::size_t at = static_cast<std::size_t>(i);
        const CMeasurementCorrection* given = at < setup.m_loggerOffsets.size() ? setup.m_loggerOffsets[at] : nullptr;
        survey.corrections.push_back(given != nullptr ? new CMeasurementCorrection(*given) : nullptr);
        if (at < setup.m_loggerOffsetsChoices.size())
            survey.correctionKinds.push_back(setup.m_loggerOffsetsChoices[at]);
    }
    survey.renumberLiveProbes = setup.m_nContinuousProbeNumbering != 0;
    if (setup.m_nCalibrationMode != 0)
        survey.correction = std::make_unique<CMeasurementCorrection>(setup.m_probeCalibration);
    // A survey measured from a logger finds its set points on the run
    // itself.
    if (setup.m_nSurveySource == 0)
        survey.temperatureToSubtract = uniformity_survey::SurveyTemperatureToSubtract(
            SurveyShownInFahrenheit(), m_options != nullptr && m_options->GetOverrideTemperatureToSubtract() != 0,
            m_options != nullptr ? m_options->GetDefaultTemperatureToSubtract() : 0.0);
    // Its approach to each set point starts that far below it.
    if (setup.m_nSurveySource == 0)
        parameters.SetApproachBand(CDegreesC(survey.temperatureToSubtract, kUnitCelsius));
    survey.applyCorrections = true;

    SSurveyRunFinish how;
    how.parameters = &parameters;
    how.keepCorrections = setup.m_nCalibrationMode == 2;
    how.correction = survey.correction.get();
    how.stabilisationAlarms = survey.stabilisationAlarms != 0;
    how.setPointMode = survey.setPointMode;
    how.locateSetPoints = setup.m_nSurveySource == 0;
    how.tellFailedProbes = setup.m_nAlertOption3 != 0;
    const auto end = [&](int result) {
        survey.loggerNames.clear();
        survey.probeCounts.clear();
        survey.running = false;
        return result;
    };
    // A survey applied to a run ends in the choice of its set points.
    const auto applied = [&](int result) {
        survey.loggerNames.clear();
        survey.probeCounts.clear();
        ShowCatalogueCategoryPage(kSurveyCategory);
        OpenSetPointSelection(0, TRUE);
        return end(result);
    };

    if (setup.m_nSurveySource == 1) {
        CVekfile* run = GetVekfile();
        if (run == nullptr)
            return end(refused);
        survey.backupRun = std::make_unique<CVekfile>(*run);
        survey.backupExpected = true;
        run->RemoveAlarms(true, false);
        FinishSurveyRun(run, how);
        return applied(1);
    }
    // Every way but the run already shown brings a run new to the views.
    how.newRun = true;
    if (setup.m_nSurveySource == 2) {
        if (!runFilePath.IsEmpty()) {
            if (!OpenVekfile(runFilePath))
                return end(refused);
            if (CVekfile* run = GetVekfile()) {
                run->RemoveAlarms(true, false);
                FinishSurveyRun(run, how);
            }
        }
        return applied(1);
    }
    if (setup.m_nSurveySource == 3) {
        // An imported run takes no stored corrections of loggers.
        survey.applyCorrections = false;
        if (!importFilePath.IsEmpty()) {
            if (!ImportTextFile(importFilePath))
                return end(refused);
            if (CVekfile* run = GetVekfile()) {
                run->RemoveAlarms(true, true);
                FinishSurveyRun(run, how);
            }
        }
        return applied(1);
    }
    if (setup.m_nSurveySource != 0)
        return end(refused);
    if (setup.m_nTelemetryMode != 1 && setup.m_nTelemetryMode != 2) {
        how.rename = true;
        how.runCheck = true;
        // The survey is the run the wizard downloaded, never a run that was
        // merely open.
        if (CVekfile* run = wizardDownloaded ? GetVekfile() : nullptr) {
            FinishSurveyRun(run, how);
            TellMissingSurveyProbes(setup.m_surveyParameters, run);
            CheckLoggerCalibrationDates(run, true);
        }
        return applied(1);
    }

    // The live survey. Through the radio receiver the loggers must be off
    // the port first; otherwise a reset session follows the logger the
    // wizard programmed, and several loggers (or a resume, which starts with
    // a fresh logger object on the transport it finds) are listened to.
    const int entriesBefore = GetEntryCount();
    int session = 0;
    if (setup.m_nTelemetryMode == 2) {
        session = StartLiveSessionWhenUnplugged(nullptr, CString());
    } else {
        if (resume) {
            m_pCommsManager->CreateLogger();
            m_pCommsManager->ChooseTransport(0, 0);
        }
        m_pCommsManager->ConfigurePort();
        CLogger* logger = m_pCommsManager->GetLogger();
        const bool monitoring = resume || !resetLogger || setup.m_nMultipleLoggers != 0;
        if (logger != nullptr && monitoring)
            logger->SetRealTimeReceiverMode(1);
        if (logger != nullptr)
            session = StartRealTimeAfterReset(nullptr, CString(), monitoring);
        // The wizard hands a logger it programmed on connected; the session
        // over, it is let go.
        if (logger != nullptr && !monitoring)
            m_pCommsManager->DisconnectLogger();
    }
    if (CFurnaceRunCheck* check = dynamic_cast<CFurnaceRunCheck*>(GetRunCheck(0)))
        check->SetCheckingEnabled(1);
    if (session == 0)
        return end(resume ? 0 : 1);
    return end(EndLiveSurvey(entriesBefore, resume != 0));
}

int CKalvixDoc::EndLiveSurvey(int entriesBefore, bool resume)
{
    using namespace kalvix_doc_survey;
    SKalvixDocSurvey& survey = GetSurvey();
    // A session that recorded nothing ended without a run: only a resumed
    // survey's set-up stays.
    if (GetEntryCount() <= entriesBefore)
        return resume ? 0 : 1;
    SetCurrentEntry(entriesBefore);
    CVekfile* run = GetEntryRun(entriesBefore);
    if (run == nullptr)
        return resume ? 0 : 1;
    run->SetFurnaceSurveyRun(true, true);
    AddDefaultAnalyses(run);
    PutSurveyParameters(run, survey.parameters);
    auto* check = dynamic_cast<CFurnaceRunCheck*>(GetRunCheckFor(run));

    // A survey that did not reach every set point may be kept for a resume
    // with the set points still to do; the run keeps the ones it reached.
    int result = 1;
    if (check != nullptr && check->GetSetPointCheckCount() > 0 && !check->AllSetPointsReached() &&
        !kalvix::ui::IsTerminationRequested() &&
        ShowMessageBox(kSurveyKeepForResumeString, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        result = 0;
        check->RemoveSetPoints(SurveyParametersOf(run), 0);
        CUniformitySurveyData& stored = survey.data;
        stored.m_surveyParameters.RemoveMarkedSetPoints();
        check->RemoveSetPoints(&stored.m_surveyParameters, 1);
        SaveSurveyResumePoint();
    }
    run->CalculateSetPointTimes(true, false);
    if (check != nullptr)
        check->CheckFinishedRun(run);
    if (survey.liveMode == 2)
        SetFurnaceSurveyAnalyses(TRUE, run);
    RecalculateNewRun(run);
    CheckLoggerCalibrationDates(run, true);
    // The recorded run counts into the survey's correction file, and the
    // corrections the run and its loggers hold show the new totals.
    if (survey.correction && !survey.correction->GetFilePath().IsEmpty()) {
        SThermocoupleUsageSettings usage = DocThermocoupleUsageSettings(*this);
        if (usage.keepTotals) {
            std::vector<CMeasurementCorrection*> held;
            CollectRunMeasurementCorrections(run, held);
            ReassignThermocoupleUsage(run, {CString()}, {survey.correction->GetFilePath()}, &held, nullptr, nullptr,
                                      usage);
            KeepThermocoupleUsageChoices(*this, usage);
        }
    }
    run->SetFilename(SurveyUntitledText());
    UpdateEntryTitle(TRUE, entriesBefore);
    UpdateAllViews(kHintRunRecalculated);
    // Through the receiver the results step follows, unless the survey was
    // kept for a resume.
    if (survey.liveMode == 2 && result != 0 && !RunSurveyResultsStep(entriesBefore))
        return result;
    survey.loggerNames.clear();
    survey.probeCounts.clear();
    ShowCatalogueCategoryPage(kSurveyCategory);
    OpenSetPointSelection(0, TRUE);
    return result;
}

bool CKalvixDoc::RunSurveyResultsStep(int sessionEntry)
{
    using namespace kalvix_doc_survey;
    SKalvixDocSurvey& survey = GetSurvey();
    survey.applyCorrections = false;
    SUniformitySurveyResultsRequest request;
    request.loggerNames = survey.loggerNames;
    request.probeCounts = survey.probeCounts;
    request.multipleLoggers = survey.loggerSet;
    request.deviceIds = survey.deviceIds;
    const int entriesBefore = GetEntryCount();
    // Without a results window to ask, the radio data stand as recorded.
    const int answer = CCommandRunners::Run(request).value_or(static_cast<int>(IDOK));
    if (answer != static_cast<int>(IDOK)) {
        // A run file the download page made but the logger never filled
        // goes again; what follows concerns the session's run.
        if (GetEntryCount() > entriesBefore && GetVekfile() != nullptr && GetVekfile()->GetLargestSampleCount() == 0) {
            UpdateEntryTitle(FALSE, m_nCurrent);
            CloseEntry(-1, TRUE, FALSE);
            if (sessionEntry >= 0 && sessionEntry < GetEntryCount())
                SetCurrentEntry(sessionEntry);
        }
        // Cancelled: the run stays as recorded, without the survey.
        if (request.discardRun) {
            UpdateEntryTitle(FALSE, sessionEntry);
            CloseEntry(-1, TRUE, FALSE);
        }
        if (CVekfile* run = GetVekfile()) {
            run->SetFurnaceSurveyRun(false, true);
            if (CFurnaceSurveyAnalysisParameters* parameters = SurveyParametersOf(run))
                parameters->ClearSetPoints();
            AddDefaultAnalyses(run);
            RecalculateVekfile(run, {.calculateResults = true});
            run->SetFilename(SurveyUntitledText());
            UpdateEntryTitle(TRUE, m_nCurrent);
            UpdateAllViews(kHintRunRecalculated);
        }
        survey.loggerNames.clear();
        survey.probeCounts.clear();
        return false;
    }
    CVekfile* run = GetVekfile();
    if (run != nullptr && !request.skipApply) {
        SSurveyRunFinish how;
        how.parameters = &survey.parameters;
        how.rename = true;
        how.runCheck = true;
        how.correction = survey.correction.get();
        how.stabilisationAlarms = survey.stabilisationAlarms != 0;
        how.setPointMode = survey.setPointMode;
        how.locateSetPoints = true;
        how.newRun = true;
        FinishSurveyRun(run, how);
        if (request.completed) {
            CheckLoggerCalibrationDates(run, true);
            run->FindTemperatureTriggerTime();
        }
    }
    return true;
}

void CKalvixDoc::FinishSurveyRun(CVekfile* run, const SSurveyRunFinish& how)
{
    using namespace kalvix_doc_survey;
    if (run == nullptr || how.parameters == nullptr)
        return;
    // A run surveyed again keeps the details typed for its report (the
    // furnace, the instrumentation, who surveyed it, ...).
    std::unique_ptr<CFurnaceSurveyVekfileDetails> details;
    if (run->IsFurnaceSurveyRun() && run->GetFurnaceSurveyDetails() != nullptr)
        details = std::make_unique<CFurnaceSurveyVekfileDetails>(*run->GetFurnaceSurveyDetails());
    // The settings and windows it was surveyed with, for its audit trail.
    std::unique_ptr<CFurnaceSurveyAnalysisParameters> surveyedBefore;
    if (const CFurnaceSurveyAnalysisParameters* surveyed = run->IsFurnaceSurveyRun() ? SurveyParametersOf(run) : nullptr)
        surveyedBefore = std::make_unique<CFurnaceSurveyAnalysisParameters>(*surveyed);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    // Set before the corrections are applied again below: the mode decides
    // how they are applied.
    GiveSurveySetPointMode(run, how.setPointMode, now);
    run->SetFurnaceSurveyRun(true, true);
    if (details)
        run->SetFurnaceSurveyDetails(details.release());
    AddDefaultAnalyses(run);
    std::size_t position = 0;
    // The correction files before and after, per member, for their usage
    // totals.
    std::vector<CString> oldPaths;
    std::vector<CString> newPaths;
    std::vector<CMeasurementCorrection*> newCorrections;
    for (CVekfile* member : SurveyRunSet(run)) {
        // The survey's correction replaces the run's own unless the
        // per-logger corrections decide; the same correction stays.
        if (!how.keepCorrections) {
            const CMeasurementCorrection* present = member->GetProbeCalibrationOffsets();
            oldPaths.push_back(present != nullptr ? present->GetFilePath() : CString());
            newPaths.push_back(how.correction != nullptr ? how.correction->GetFilePath() : CString());
            if (how.correction == nullptr) {
                member->SetMeasurementCorrection(nullptr, false);
            } else if (present == nullptr || !present->IsEqual(*how.correction, true)) {
                auto* copy = new CMeasurementCorrection(*how.correction);
                member->SetMeasurementCorrection(copy, false);
                newCorrections.push_back(copy);
            }
        }
        if (how.loggerCorrections && position < GetSurvey().correctionKinds.size())
            ApplySurveyLoggerCorrection(member);
        ++position;
        member->ApplyMeasurementCorrections(SurveyCorrectionUnit());
    }
    PutSurveyParameters(run, *how.parameters);
    // The trail of each logger's run says when it has no calibration, or
    // one that does not reach the survey's set points.
    run->CheckCorrectionRanges();
    run->CalculateSetPointTimes(how.locateSetPoints, how.setPointTimes);
    if (how.runCheck)
        if (CRunCheck* check = GetRunCheckFor(run))
            check->CheckFinishedRun(run);
    // The survey's own analysis keeps calculating: switched off here (its
    // flags 0), it would keep the results of the windows before they were
    // located, and the verdict would judge those.
    if (how.newRun)
        RecalculateNewRun(run);
    else
        RecalculateVekfile(run, {.calculateResults = true});
    // The run counts into the correction files it now uses and comes off
    // those it no longer does.
    if (!how.keepCorrections) {
        SThermocoupleUsageSettings usage = DocThermocoupleUsageSettings(*this);
        if (usage.keepTotals) {
            ReassignThermocoupleUsage(run, oldPaths, newPaths, &newCorrections, nullptr, nullptr, usage);
            KeepThermocoupleUsageChoices(*this, usage);
        }
    }

    // One stabilisation alarm per set point the data settle into, on the
    // run that holds the probe that settled last.
    const CFurnaceSurveyAnalysisParameters* placed = SurveyParametersOf(run);
    if (placed != nullptr) {
        IAppServices* services = GetAppServices();
        RecordSurveyRedone(*run, surveyedBefore.get(), *placed, services != nullptr ? services->GetUnitsFormatter() : nullptr);
        // The failed thermocouples, the event an auditor looks for first.
        for (CVekfile* member : SurveyRunSet(run))
            for (int i = 0; i < member->GetAlarmCount(); ++i)
                if (const CAlarm* alarm = member->GetAlarm(i);
                    alarm != nullptr && alarm->GetSource() == CAlarm::sourceAnalysis &&
                    alarm->GetTextCode() == CFurnaceSurveyAnalysisResults::codeProbeFailed) {
                    const CProbeResult* probe = member->GetProbeResult(alarm->m_nProbe);
                    RecordSurveyProbeFailed(*member, probe != nullptr ? probe->GetProbeNumber() : alarm->m_nProbe + 1,
                                            CMilliseconds(static_cast<long long>(alarm->GetMeasuredValue())),
                                            services != nullptr ? services->GetUnitsFormatter() : nullptr);
                }
    }
    // A survey made again says again where its set points were reached:
    // the events of the survey before go first.
    for (CVekfile* member : SurveyRunSet(run))
        member->RemoveCheckEvents(kSurveyAnalysisType, kSurveyStabilisationAlarmCode);
    if (how.stabilisationAlarms && placed != nullptr) {
        const CMilliseconds hold =
            placed->m_nStabiliseByTime ? placed->GetStabilizeByTimeTime() : placed->GetStabilizeByTempTime();
        long long previousEnd = -1;
        for (int i = 0; i < placed->GetSetPointCount(); ++i) {
            const CFurnaceSurveyAnalysisSetPoint* point = placed->GetSetPoint(i);
            const double temperature = point->GetSetPointTemperature().GetCelsius();
            const long long endTime = point->GetEndTime().GetMilliseconds();
            uniformity_survey::SSettledProbe settled;
            if (uniformity_survey::FindSetPointStabilisation(run, temperature,
                                                             point->GetUpperTolerance().GetCelsius(),
                                                             hold.GetMilliseconds(), previousEnd, endTime,
                                                             run->IsMultiLoggerRun(), settled)) {
                CAlarm alarm;
                alarm.SetSource(CAlarm::sourceRunCheck);
                alarm.SetTextCode(kSurveyStabilisationAlarmCode);
                alarm.SetAnalysisType(kSurveyAnalysisType);
                alarm.m_nProbe = settled.local;
                alarm.SetLimit(temperature);
                alarm.SetMeasuredValue(temperature);
                alarm.m_nItemIndex = i;
                alarm.SetRaisedTime(now);
                alarm.SetWarning(1);
                alarm.SetValueFormat(CAlarm::formatMeasurement);
                alarm.SetNotificationLevel(CAlarm::notifyNone);
                (settled.run != nullptr ? settled.run : run)->AddAlarm(alarm);
            }
            previousEnd = endTime;
        }
    }
    if (how.rename)
        run->SetFilename(SurveyUntitledText());
    UpdateEntryTitle(TRUE, m_nCurrent);
    UpdateAllViews(kHintRunRecalculated);
    // Told once the views show the surveyed run: the graph behind the
    // message is the survey's, not the run shown before it.
    if (how.tellFailedProbes)
        TellFailedSurveyProbes(run);
}

void CKalvixDoc::PrepareSurveyLiveRun(CVekfile* run)
{
    using namespace kalvix_doc_survey;
    SKalvixDocSurvey& survey = GetSurvey();
    if (run == nullptr || !survey.running)
        return;
    // The checks follow the survey's set points as the data come; they
    // wait until the survey's set holds all its loggers.
    if (auto* check = dynamic_cast<CFurnaceRunCheck*>(GetRunCheckFor(run))) {
        check->SetUp(&survey.parameters, survey.stabilisationAlarms, survey.checks[0], survey.checks[1],
                     survey.checks[2]);
        check->SetAddMarkers(m_options != nullptr ? m_options->GetAddTUSVerticalMarkersInRealtime() : 0);
        check->SetCheckingEnabled(0);
    }
    GiveSurveySetPointMode(run, survey.setPointMode, COleDateTime::GetCurrentTime());
    PutSurveyParameters(run, survey.parameters);
    run->SetMeasurementCorrection(survey.correction ? new CMeasurementCorrection(*survey.correction) : nullptr, false);
    run->ApplyMeasurementCorrections(SurveyCorrectionUnit());
    run->SetFurnaceSurveyRun(true, false);
}

CVekfile* CKalvixDoc::SurveyLiveDataArrived(CVekfile* run)
{
    using namespace kalvix_doc_survey;
    SKalvixDocSurvey& survey = GetSurvey();
    run = SurveyAttachLoggerRun(run, 1);
    if (run == nullptr || !survey.running)
        return run;
    EvaluateSurveyLiveCheck(run->IsOverlay() && run->GetBaseRun() != nullptr ? run->GetBaseRun() : run);
    return run;
}

void CKalvixDoc::EvaluateSurveyLiveCheck(CVekfile* base)
{
    using namespace kalvix_doc_survey;
    auto* check = dynamic_cast<CFurnaceRunCheck*>(GetRunCheckFor(base));
    if (check == nullptr || !check->IsCheckingEnabled())
        return;
    CMilliseconds first;
    CMilliseconds last;
    if (!base->GetCombinedTimeRange(first, last, base->IsMultiLoggerRun()))
        return;
    int changed = 0;
    check->CheckTelemetryData(base, last, &changed);
    // A set point reached or left: the resume point follows the run's set
    // points with their windows.
    if (changed != 0) {
        CopySetPoints(SurveyParametersOf(base), &GetSurvey().data.m_surveyParameters);
        SaveSurveyResumePoint();
    }
}

CVekfile* CKalvixDoc::SurveyAttachLoggerRun(CVekfile* run, int redraw)
{
    if (m_frame == nullptr || run == nullptr)
        return nullptr;
    const int renumber = GetRenumberLiveProbesSetting();
    SKalvixDocSurvey& survey = GetSurvey();
    if (!survey.running)
        return run;
    // Every logger of the survey gives its run the survey's correction once
    // its name is known.
    CVekfile* base = run->IsOverlay() && run->GetBaseRun() != nullptr ? run->GetBaseRun() : run;
    if (survey.correction && run != base && run->GetProbeCalibrationOffsets() == nullptr &&
        !run->GetLoggerName().IsEmpty()) {
        run->SetMeasurementCorrection(new CMeasurementCorrection(*survey.correction), false);
        run->ApplyMeasurementCorrections(kalvix_doc_survey::SurveyCorrectionUnit());
        if (redraw)
            UpdateAllViews(kHintRedraw);
    }
    // The set holds every logger the survey names, each heard and named:
    // put in the survey's order once, and taken as a whole.
    if (!survey.loggerSetArranged && base->IsLiveGroupMember() && !survey.loggerNames.empty() && base->IsRealTime() &&
        CVekfile::ReorderLoggers(survey.loggerNames, base, renumber != 0)) {
        survey.loggerSetArranged = true;
        run = SurveyLoggerSetComplete(base, redraw);
    }
    // The checks start once the set holds a run for every logger of the
    // survey.
    // A session's run kept for the wizard's first logger, not heard yet,
    // does not count.
    CRunCheck* check = GetRunCheckFor(base);
    const bool baseWaiting = base->GetLoggerNumber() == 0 && base->GetOverlayCount() > 0 &&
                             (base->GetProbeCount() == 0 || base->GetProbeResult(0)->GetSampleCount() == 0);
    const int heard = base->GetRunCount(false) - (baseWaiting ? 1 : 0);
    if (check != nullptr && (survey.loggerNames.empty() || heard == static_cast<int>(survey.loggerNames.size())))
        check->SetCheckingEnabled(1);
    return run;
}

CVekfile* CKalvixDoc::SurveyLoggerSetComplete(CVekfile* base, int redraw)
{
    using namespace kalvix_doc_survey;
    SKalvixDocSurvey& survey = GetSurvey();
    // The base run may now be another logger's: its analyses are given
    // afresh, as a plain run's, and then marked the survey's.
    const bool surveyRun = base->IsFurnaceSurveyRun();
    base->SetFurnaceSurveyRun(false, false);
    AddDefaultAnalyses(base);
    base->ResetZoneCalculations();
    SetFurnaceSurveyAnalyses(FALSE, base);
    base->SetFurnaceSurveyRun(surveyRun, false);
    // Each logger's run holds a correction of its own.
    if (survey.correction) {
        const auto give = [&survey](CVekfile* logger) {
            logger->SetMeasurementCorrection(new CMeasurementCorrection(*survey.correction), false);
            logger->ApplyMeasurementCorrections(SurveyCorrectionUnit());
        };
        give(base);
        for (int i = 0; i < base->GetOverlayCount(); ++i)
            if (CVekfile* member = base->GetOverlay(i); member != nullptr && member->IsLiveGroupMember())
                give(member);
    }
    // The session's tab answers for the logger now first in the set.
    if (m_liveRunIndex >= 0 && base == GetEntryRun(m_liveRunIndex) && base->GetLoggerNumber() != 0)
        SetEntryTransmitter(m_liveRunIndex, static_cast<WORD>(base->GetLoggerNumber()));
    RecalculateVekfile(base, {.renewZooms = true, .calculateResults = true});
    // The loggers' runs were made afresh: the one of the logger heard now.
    CVekfile* current = FindLiveLoggerRun(m_wLiveTransmitter);
    if (current == nullptr)
        current = base;
    if (redraw)
        UpdateAllViews(kHintRedraw);
    // What the check collected before the set was whole is judged again
    // over the whole set.
    if (CRunCheck* check = GetRunCheckFor(base)) {
        check->ClearPendingAlarms();
        check->SetCheckingEnabled(1);
        EvaluateSurveyLiveCheck(base);
    }
    if (m_pTelemetryAutoSave)
        m_pTelemetryAutoSave->ResetProbeHeaders();
    if (CLiveMeasurementsDlg* readings = GetLiveMeasurementsWindow())
        readings->Rebuild(base, FALSE);
    PostRealTimeToolUpdate();
    return current;
}

int CKalvixDoc::ApplySurveyLoggerCorrection(CVekfile* run)
{
    using namespace kalvix_doc_survey;
    if (run == nullptr || !m_survey)
        return 0;
    SKalvixDocSurvey& survey = *m_survey;
    const CString name = NormalisedSurveyLoggerName(run->GetLoggerName());
    if (name.IsEmpty())
        return 0;
    std::size_t at = 0;
    while (at < survey.loggerNames.size() && !(NormalisedSurveyLoggerName(survey.loggerNames[at]) == name))
        ++at;
    if (at >= survey.loggerNames.size() || at >= survey.correctionKinds.size() || at >= survey.corrections.size())
        return 0;
    const int kind = survey.correctionKinds[at];
    // Kind 3 leaves the run as it is; 1 takes the correction given for the
    // logger in the wizard, 2 the offsets the options keep for the logger.
    if (kind == 3)
        return 0;
    const CMeasurementCorrection* given =
        kind == 1 ? survey.corrections[at] : kind == 2 ? GetStoredLoggerOffsetsForRun(run) : nullptr;
    if (given != nullptr) {
        auto* copy = new CMeasurementCorrection(*given);
        StartCorrectionAtRunsFirstProbe(*copy, *run);
        run->SetLoggerMeasurementCorrection(copy, false);
        run->SetCorrectionInfo(copy);
        return 1;
    }
    run->SetLoggerMeasurementCorrection(nullptr, false);
    run->SetCorrectionInfo(nullptr);
    return 0;
}

void CKalvixDoc::FinishSetPointSelection(bool cancelled, int setPoint, bool back, bool finished, bool inTurn)
{
    CWaitCursorScope wait;
    CloseSetPointSelection();
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    SKalvixDocSurvey& survey = GetSurvey();
    CRecipe* recipe = run->GetRecipe();
    auto* parameters = recipe != nullptr ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(recipe->FindAnalysisParameters(
                                               CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                                         : nullptr;
    // A window moved and left with Previous stays moved: told as well.
    if (!cancelled)
        RecordSurveyWindowEdit(run, parameters, setPoint);
    if (!cancelled && !finished) {
        // The windows as the dialog left them are what the survey judges.
        RecalculateAnalysisOfType(CFurnaceSurveyAnalysisParameters::kTypeCode);
        const int next = back ? setPoint - 1 : setPoint + 1;
        if (parameters != nullptr && next >= 0 && next < parameters->GetSetPointCount())
            OpenSetPointSelection(next, inTurn ? TRUE : FALSE);
        return;
    }
    const bool expected = survey.backupExpected;
    survey.backupExpected = false;
    if (!cancelled) {
        UpdateEntryTitle(TRUE, m_nCurrent);
        SetFurnaceSurveyAnalyses(TRUE, run);
        if (parameters != nullptr)
            parameters->CalculateApproachStarts(run);
        // The survey ends where the run's readings end.
        CMilliseconds start, end;
        if (CFurnaceSurveyVekfileDetails* details = run->GetFurnaceSurveyDetails();
            details != nullptr && run->GetCombinedTimeRange(start, end, false)) {
            COleDateTime ended = run->GetStartDateTime();
            ended += COleDateTimeSpan(static_cast<double>(end.GetMilliseconds() - start.GetMilliseconds()) / 86400000.0);
            details->m_surveyDate = ended;
        }
        RecalculateVekfile(run, {.keepZoom = true, .calculateResults = true});
        survey.backupRun.reset();
        UpdateAllViews(kHintRedraw);
        return;
    }
    if (survey.backupRun) {
        // Cancelled: the run is what it was before the survey was applied.
        *run = *survey.backupRun;
        survey.backupRun.reset();
        UpdateEntryTitle(FALSE, m_nCurrent);
        RecalculateVekfile(run, {.calculateResults = true});
        UpdateAllViews(kHintRedraw);
        return;
    }
    if (expected) {
        // The copy to go back to is gone: the survey's changes are not kept.
        UpdateEntryTitle(FALSE, m_nCurrent);
        CloseEntry(-1, TRUE, FALSE);
        return;
    }
    RecalculateVekfile(run, {.keepZoom = true, .calculateResults = true});
    UpdateAllViews(kHintRedraw);
}

void CKalvixDoc::RememberSurveyWindow(int setPoint)
{
    const CFurnaceSurveyAnalysisParameters* parameters = kalvix_doc_survey::SurveyParametersOf(GetVekfile());
    const CFurnaceSurveyAnalysisSetPoint* point = parameters != nullptr ? parameters->GetSetPoint(setPoint) : nullptr;
    SKalvixDocSurvey& survey = GetSurvey();
    survey.windowSetPoint = point != nullptr ? setPoint : -1;
    if (point != nullptr) {
        survey.windowStart = point->GetStartTime();
        survey.windowEnd = point->GetEndTime();
    }
}

void CKalvixDoc::RecordSurveyWindowEdit(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters, int setPoint)
{
    SKalvixDocSurvey& survey = GetSurvey();
    const CFurnaceSurveyAnalysisSetPoint* point = parameters != nullptr ? parameters->GetSetPoint(setPoint) : nullptr;
    if (run != nullptr && point != nullptr && survey.windowSetPoint == setPoint) {
        IAppServices* services = GetAppServices();
        RecordSurveyWindowChange(*run, setPoint, *point, survey.windowStart, survey.windowEnd, point->GetStartTime(),
                                 point->GetEndTime(), services != nullptr ? services->GetUnitsFormatter() : nullptr);
    }
    survey.windowSetPoint = -1;
}

CMeasurementCorrection* CKalvixDoc::GetStoredLoggerOffsets(const CString& loggerName)
{
    if (m_options == nullptr || loggerName.IsEmpty())
        return nullptr;
    CLoggerInformation* record = m_options->GetLoggerInformation().Find(loggerName.str());
    CMeasurementCorrection* offsets = record != nullptr ? record->GetCorrection() : nullptr;
    if (offsets == nullptr)
        return nullptr;
    if (CMeasurementCorrectionProbes* first = offsets->GetCorrectionProbes(0)) {
        first->m_expiryDate = record->GetExpiryDateTime();
        first->m_strGroupText = CString(record->GetLoggerText());
    }
    return offsets;
}

CMeasurementCorrection* CKalvixDoc::GetStoredLoggerOffsetsForRun(const CVekfile* run)
{
    if (run == nullptr || run->GetLoggerName().IsEmpty())
        return nullptr;
    std::string name = run->GetLoggerName().str();
    StripLoggerNamePrefix(name);
    return GetStoredLoggerOffsets(CString(name));
}

int CKalvixDoc::GetRenumberLiveProbesSetting() const
{
    // Runs carried on keep the numbers they were stored with.
    if (m_bRealTimeWithoutRun)
        return 0;
    if (IsUniformitySurveyRunning())
        return m_survey->renumberLiveProbes ? 1 : 0;
    return m_options != nullptr ? m_options->GetRenumberMultipleLoggerProbesSequentially() : 1;
}

void CKalvixDoc::RenumberLiveProbes(int redraw)
{
    CVekfile* base = GetLiveRun();
    if (m_frame == nullptr || base == nullptr || !GetRenumberLiveProbesSetting() || base->GetRunCount(false) <= 1)
        return;
    // The loggers' probes one after another across the set; the auto-save
    // file writes each logger's probe header again with its new numbers.
    CVekfile::OffsetAllProbeNumbers(base, false);
    if (m_pTelemetryAutoSave)
        m_pTelemetryAutoSave->ResetProbeHeaders();
    RecalculateVekfile(base, {.calculateResults = true});
    if (redraw)
        UpdateAllViews(kHintRedraw);
    PostRealTimeToolUpdate();
}

void CKalvixDoc::PostRealTimeToolUpdate()
{
    // Refreshed when the live loop next takes the window's messages.
    const UINT message = RegisterWindowMessage(std::string(kMsgUpdateRealTimeTool).c_str());
    for (IDocumentView* view : m_views)
        if (auto* window = dynamic_cast<QObject*>(view))
            PostMessage(window, message);
}

void CKalvixDoc::FollowOvenStartInSurveyCheck(CVekfile* run, const CMilliseconds& before)
{
    if (run == nullptr || run->IsOverlay())
        return;
    const CMilliseconds moved = before - run->GetFirstStartTime();
    if (moved.GetMilliseconds() == 0)
        return;
    if (auto* check = dynamic_cast<CFurnaceRunCheck*>(GetRunCheckFor(run)))
        check->ShiftTimes(moved);
}
