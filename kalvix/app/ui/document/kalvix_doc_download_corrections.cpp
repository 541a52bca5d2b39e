// The measurement and logger corrections a downloaded run is offered before
// its analyses: which the user's customisation shows, for which loggers of
// the run, and what the chosen files do to the run.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"

#include <memory>

namespace kalvix_doc_download_corrections {
namespace {

constexpr int kLoggerCorrectionFeature = 2422;
constexpr int kMeasurementCorrectionFeature = 962;
constexpr int kMultiBoardLoggerType = 19;

// Gives 1 when the formatter's temperature unit is 0 and 0 for every other unit, so the correction
// code's numbering runs opposite to the formatter's. With no services or no formatter it falls
// back to 1, the same answer as for unit 0.
int CorrectionUnit()
{
    IAppServices* services = GetAppServices();
    CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    return units == nullptr || units->GetTemperatureUnit() == 0 ? 1 : 0;
}

// Works on a std::string copy because StripLoggerNamePrefix edits its argument in place; the
// caller's name keeps its prefix.
CString PlainLoggerName(const CString& name)
{
    std::string plain = static_cast<const char*>(name);
    StripLoggerNamePrefix(plain);
    return CString(plain.c_str());
}

} // namespace
} // namespace kalvix_doc_download_corrections

bool CKalvixDoc::IsCorrectionPromptProduct(int productFamily)
{
    return productFamily == kProductOven || productFamily == kProductFurnace || productFamily == kProductSolar ||
           productFamily == kProductReflow;
}

// Missing features or options count as "do not ask", and so does a process file being in use,
// whatever the feature says.
bool CKalvixDoc::ShouldAskForSetUp() const
{
    return m_features != nullptr && m_options != nullptr && !m_options->GetUseProcessFile() &&
           m_features->IsFeatureShown(368);
}

// Works in three stages: the checks that can end it silently, the request put to the user, then
// the changes to the run. This method changes nothing on the run until the request comes back with
// IDOK. After that the order matters: corrections first, then recalculation, auto-save and views,
// since each later step works from the corrected run.
void CKalvixDoc::PromptForCorrectionFactors(CVekfile* run, BOOL recalculate, BOOL updateViews, int runIndex,
                                            const std::vector<CCalCertInfo*>* certificates)
{
    namespace local = kalvix_doc_download_corrections;
    if (run == nullptr || m_features == nullptr || m_options == nullptr || !m_bTransferStep)
        return;
    if (!IsCorrectionPromptProduct(m_productFamily) || !m_options->GetPromptForCorrectionFactorsWhenDownloading())
        return;
    const bool loggerShown = m_features->IsFeatureShown(local::kLoggerCorrectionFeature) != 0;
    const bool measurementShown = m_features->IsFeatureShown(local::kMeasurementCorrectionFeature) != 0;
    if (!loggerShown && !measurementShown)
        return;

    SApplyCorrectionFactorsRequest request;
    const bool hasLoggerCorrection = run->GetLoggerMeasurementOffsets() != nullptr;
    const bool hasMeasurementCorrection = run->GetProbeCalibrationOffsets() != nullptr;
    // Automatic use needs a logger correction already on the run, no certificate list from the
    // caller and no uniformity survey in progress. It narrows the request to mode 1, and the
    // logger block further down is then skipped, so that correction stays as it is.
    if (certificates == nullptr && !IsUniformitySurveyRunning() && loggerShown &&
        m_options->GetAutoApplyLoggerCorrectionWhenDownloading() && hasLoggerCorrection) {
        request.autoApply = true;
        request.mode = 1;
    } else {
        // Mode 0 asks for both corrections, 1 for the measurement correction only, 2 for the
        // logger correction only. With only the logger feature shown the result is 2. Neither
        // being shown has already returned above.
        request.mode = loggerShown && measurementShown ? 0 : (loggerShown ? 2 : 1);
    }
    // Appending to a run that has what would be asked for asks nothing.
    if (m_bRealTimeWithoutRun && ((request.mode == 1 && hasMeasurementCorrection) ||
                                  (request.mode == 2 && hasLoggerCorrection) ||
                                  (request.mode == 0 && hasLoggerCorrection && hasMeasurementCorrection)))
        return;

    // The loggers asked about: the boards of a multi-board logger by their
    // certificates, else the run's logger.
    CString name;
    int certificateCount = 0;
    // The run is asked for certificates by rising index until it answers null, so the count is
    // also the first index without one.
    while (run->GetCalCertInfo(certificateCount) != nullptr)
        ++certificateCount;
    // The caller's list wins even for a multi-board run; an empty list falls through to the run's
    // own data. Each branch adds a name and a probe count together, so index i means the same
    // logger in both lists. Two certificates with serials 101 and 102 and 8 probes each give names
    // "101", "102" and counts 8, 8.
    if (certificates != nullptr && !certificates->empty()) {
        for (const CCalCertInfo* certificate : *certificates) {
            name.Format("%d", certificate->m_nSerialNumber);
            request.loggerNames.push_back(name);
            request.probeCounts.push_back(certificate->GetNumberOfProbes());
        }
    } else if (run->GetLoggerType() == local::kMultiBoardLoggerType && certificateCount > 0) {
        for (int c = 0; c < certificateCount; ++c) {
            const CCalCertInfo* certificate = run->GetCalCertInfo(c);
            name.Format("%d", certificate->m_nSerialNumber);
            request.loggerNames.push_back(name);
            request.probeCounts.push_back(certificate->GetNumberOfProbes());
        }
    } else {
        request.loggerNames.push_back(local::PlainLoggerName(run->GetLoggerName()));
        request.probeCounts.push_back(run->GetProbeCount());
    }
    const COleDateTime start = run->GetStartDateTime();
    // A start time that is not valid is passed on as 0.0 rather than as whatever number the date
    // object holds.
    request.runStart = start.GetStatus() == COleDateTime::valid ? static_cast<double>(start) : 0.0;
    request.presetLogger = run->GetLoggerName();
    // A request that yields no answer is treated like Cancel.
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;

    // The measurement correction: the chosen file, none when nothing was
    // chosen or the file did not load (the loader has said why).
    std::unique_ptr<CMeasurementCorrection> measurement;
    if (!request.measurementCorrectionFile.IsEmpty()) {
        measurement = std::make_unique<CMeasurementCorrection>();
        if (!LoadMeasurementCorrection(measurement.get(), request.measurementCorrectionFile, 1))
            measurement.reset();
    }
    // Also called with null when the run already has a measurement correction, so choosing no file
    // replaces the old one instead of keeping it. release() gives up the pointer, so nothing here
    // deletes it afterwards.
    if (measurement != nullptr || run->GetProbeCalibrationOffsets() != nullptr)
        run->SetMeasurementCorrection(measurement.release(), true);

    if (!request.autoApply) {
        std::vector<CMeasurementCorrection*> corrections;
        for (size_t i = 0; i < request.loggerNames.size(); ++i) {
            // The list of files may be shorter than the list of loggers; with three loggers and
            // two files the third gets an empty path and so no correction.
            const CString path = i < request.loggerCorrectionFiles.size() ? request.loggerCorrectionFiles[i] : CString();
            std::unique_ptr<CMeasurementCorrection> correction;
            if (!path.IsEmpty()) {
                correction = std::make_unique<CMeasurementCorrection>();
                if (!LoadMeasurementCorrection(correction.get(), path, 1))
                    correction.reset();
            }
            // A null is pushed for a logger without a usable file. Leaving it out would shift
            // later corrections against probeCounts and put them on the wrong logger's probes.
            corrections.push_back(correction.release());
        }
        // Every pointer still in the vector after this call is deleted below, so one that the run
        // keeps must have been taken out of the vector by then. Deleting the null entries is
        // harmless.
        run->CombineLoggerCorrections(&corrections, &request.probeCounts, local::CorrectionUnit());
        for (CMeasurementCorrection* left : corrections)
            delete left;
    }

    UpdateEntryTitle(TRUE, runIndex);
    if (recalculate) {
        CWaitCursorScope wait;
        RecalculateVekfile(run, {.calculateResults = true});
    }
    if (m_pTelemetryAutoSave)
        m_pTelemetryAutoSave->AddCorrections(run);
    if (updateViews) {
        CHintFlag flag{kHintFlagNewResults};
        UpdateAllViews(kHintRedraw, &flag);
    }
}

// Returns 1 only when a correction was put on the run. A result of 0 can still mean that the
// calibration date and text were copied from the logger's record.
int CKalvixDoc::ApplyLoggerOffsets(CVekfile* run)
{
    if (run == nullptr || m_options == nullptr)
        return 0;
    std::string name = run->GetLoggerName().str();
    StripLoggerNamePrefix(name);
    if (name.empty())
        return 0;
    const CLoggerInformation* record = m_options->GetLoggerInformation().Find(name);
    if (record == nullptr)
        return 0;
    bool corrected = false;
    if (m_productFamily == kProductFood && record->GetCorrection() != nullptr) {
        // The run gets its own copy, so the record in the options keeps its correction for later
        // runs.
        run->SetLoggerMeasurementCorrection(new CMeasurementCorrection(*record->GetCorrection()), true);
        corrected = true;
    }
    run->SetCorrectionDate(record->GetExpiryDateTime());
    run->SetCorrectionText(record->GetLoggerText().c_str());
    if (!corrected)
        return 0;
    run->ApplyMeasurementCorrections(GetTemperatureUnit() == 0 ? 1 : 0);
    if (run->IsRealTime())
        RecalculateVekfile(run, {.calculateResults = true});
    return 1;
}

// Returns how many events were recorded, at most one for each run checked. A date on the run's
// logger correction takes precedence over the one in the options' logger list.
int CKalvixDoc::CheckLoggerCalibrationDates(CVekfile* run, bool wholeSet)
{
    if (run == nullptr || m_options == nullptr || m_productFamily != kProductFurnace)
        return 0;
    const CLoggerInformationArray& loggers = m_options->GetLoggerInformation();
    std::vector<CVekfile*> runs{run};
    if (wholeSet) {
        for (int i = 0; i < run->GetOverlayCount(); ++i) {
            CVekfile* overlay = run->GetOverlay(i);
            // The set ends at the first overlay that is missing or not a multi-logger run;
            // overlays after it are not checked.
            if (overlay == nullptr || !overlay->IsMultiLoggerRun())
                break;
            runs.push_back(overlay);
        }
    }
    const COleDateTime now = COleDateTime::GetCurrentTime();
    int recorded = 0;
    for (CVekfile* checked : runs) {
        // The logger's own correction carries the date it was calibrated to.
        const CMeasurementCorrection* correction = checked->GetLoggerMeasurementOffsets();
        const CMeasurementCorrectionProbes* first =
            correction != nullptr && correction->GetCorrectionProbesCount() > 0 ? correction->GetCorrectionProbes(0)
                                                                                : nullptr;
        // Zero is a valid COleDateTime value, so it is tested separately and treated as no date
        // given.
        if (first != nullptr && first->m_expiryDate.GetStatus() == COleDateTime::valid &&
            static_cast<double>(first->m_expiryDate) != 0.0) {
            // Written as "not later than now" so that a date exactly equal to the current time
            // already counts as expired.
            if (!(first->m_expiryDate > now)) {
                checked->RecordDateEvent(first->m_expiryDate);
                ++recorded;
            }
            // A usable date on the correction settles the matter even when it has not expired; the
            // logger list is not consulted.
            continue;
        }
        std::string name = static_cast<const char*>(checked->GetLoggerName());
        StripLoggerNamePrefix(name);
        const CLoggerInformation* information = loggers.Find(name);
        const bool dated = information != nullptr && information->HasExpiryDate();
        // Testing dated first keeps a null record from being dereferenced.
        const bool due = dated && !(COleDateTime(information->GetExpiryDate()) > now);
        // Only a furnace survey run is marked for having no date on record; any other undated run
        // passes without an event.
        if (checked->IsFurnaceSurveyRun() && !dated) {
            checked->RecordEvent8();
            ++recorded;
        } else if (due) {
            checked->RecordDateEvent(COleDateTime(information->GetExpiryDate()));
            ++recorded;
        }
    }
    return recorded;
}
