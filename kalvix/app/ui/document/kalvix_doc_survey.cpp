// The temperature-uniformity survey run from the document: the wizard's
// set-up (or the one stored for a resume) applied to an existing run, or a
// live session whose run then gets the survey. A live survey keeps its
// set-up in "TusParameters.tus" until the caller deletes it.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/ui/document/kalvix_doc_survey_state.h"
#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"

#include <algorithm>

namespace kalvix_doc_survey {
namespace {

constexpr int kSurveyAnalysisType = 18;
constexpr UINT kSurveyUntitledString = 149;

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
    correctionKinds.clear();
    DeleteCorrectionArray(corrections);
    correction.reset();
    backupRun.reset();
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
    if (m_survey)
        m_survey->data.DeleteFile();
}

void CKalvixDoc::RegisterUniformitySurveyCommands()
{
    for (UINT id : {ID_START_SURVEY, ID_START_SURVEY_FROM_TOOLBAR})
        OnCommand(id, [this] {
            if (StartSurvey(0) != 0)
                DeleteSurveyState();
        });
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
    ClearIgnoredTransmitters();
    CUniformitySurveyData& stored = survey.data;

    // The set-up: the wizard's, or the stored one without the set points
    // already done.
    CUniformitySurveyData setup;
    CString runFilePath;
    CString importFilePath;
    bool resetLogger = false;
    if (resume) {
        setup = stored;
        setup.m_surveyParameters.RemoveMarkedSetPoints();
    } else {
        SUniformitySurveyStartRequest request;
        request.currentRun = GetVekfile();
        request.setup = &setup;
        if (CCommandRunners::Run(request) != static_cast<int>(IDOK)) {
            if (request.discardRun && GetVekfile() != nullptr) {
                UpdateEntryTitle(FALSE, m_nCurrent);
                CloseEntry(-1, TRUE, FALSE);
            }
            survey.running = false;
            return 1;
        }
        runFilePath = request.runFilePath;
        importFilePath = request.importFilePath;
        resetLogger = request.resetLogger;
        // A live survey keeps its set-up for a resume from the start.
        if (setup.m_nSurveySource == 0 && (setup.m_nTelemetryMode == 1 || setup.m_nTelemetryMode == 2)) {
            const CString path = stored.GetFilePath();
            stored = setup;
            stored.SetFilePath(path);
            stored.Save();
        }
    }

    CFurnaceSurveyAnalysisParameters parameters = setup.m_surveyParameters;
    const int loggers = static_cast<int>(setup.m_loggerSerials.size());
    const int counted = static_cast<int>(setup.m_loggerProbeCounts.size());
    // Several loggers: one probe-selection row per logger, each taking the
    // wizard's choice of the probes numbered across all loggers.
    const bool perLogger = setup.m_nMultipleLoggers != 0 && loggers > 0 && counted > 0;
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
    survey.applyCorrections = true;

    const auto finish = [&](CVekfile* run, bool rename) {
        if (run == nullptr)
            return;
        run->SetFurnaceSurveyRun(true, true);
        AddDefaultAnalyses(run);
        // The survey's correction replaces the run's own unless the
        // per-logger corrections decide.
        if (setup.m_nCalibrationMode != 2) {
            run->SetMeasurementCorrection(survey.correction ? new CMeasurementCorrection(*survey.correction) : nullptr,
                                          false);
            run->ApplyMeasurementCorrections(1);
        }
        kalvix_doc_survey::PutSurveyParameters(run, parameters);
        if (m_setFurnaceSurveyFlags)
            m_setFurnaceSurveyFlags(FALSE, run);
        RecalculateVekfile(run, {.calculateResults = true});
        if (rename)
            run->SetFilename(SurveyUntitledText());
        UpdateEntryTitle(TRUE, m_nCurrent);
        UpdateAllViews(kHintRunRecalculated);
    };
    const auto end = [&](int result) {
        survey.loggerNames.clear();
        survey.probeCounts.clear();
        survey.running = false;
        return result;
    };

    if (setup.m_nSurveySource == 1) {
        CVekfile* run = GetVekfile();
        if (run == nullptr)
            return end(refused);
        survey.backupRun = std::make_unique<CVekfile>(*run);
        finish(run, false);
        return end(1);
    }
    if (setup.m_nSurveySource == 2) {
        if (!runFilePath.IsEmpty()) {
            if (!OpenVekfile(runFilePath))
                return end(refused);
            finish(GetVekfile(), false);
        }
        return end(1);
    }
    if (setup.m_nSurveySource == 3) {
        // An imported run takes no stored corrections of loggers.
        survey.applyCorrections = false;
        if (!importFilePath.IsEmpty()) {
            if (!ImportTextFile(importFilePath))
                return end(refused);
            finish(GetVekfile(), false);
        }
        return end(1);
    }
    if (setup.m_nSurveySource != 0)
        return end(refused);
    if (setup.m_nTelemetryMode != 1 && setup.m_nTelemetryMode != 2) {
        finish(GetVekfile(), true);
        return end(1);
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
    }
    // A session that recorded nothing ended without a run: only a resumed
    // survey's set-up stays.
    if (session == 0 || GetEntryCount() <= entriesBefore)
        return end(resume ? 0 : 1);
    SetCurrentEntry(entriesBefore);
    finish(GetEntryRun(entriesBefore), true);
    return end(1);
}
