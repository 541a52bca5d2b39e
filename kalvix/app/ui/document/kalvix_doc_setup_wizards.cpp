// The set-up wizards the commands start: process, oven, product, recipe,
// board, characterisation, process limits and target profiles. None changes
// the current run; each wizard saves what it makes into its own file.
#include "kalvix/app/ui/kalvix_doc.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/customizeable_features.h"
#include "kalvix/app/ui/document/thermocouple_usage_settings.h"
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/dialogs/ui/correction_file_prompt.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/logger_information.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "platform/ui/message_box.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace kalvix_doc_setup_wizards {
// Most of these ids go as they are to a file prompt, a message box or AfxFormatString1. This one
// first passes through GetIndustryResourceId, so the filter text can differ by industry.
constexpr UINT kOvenFilter = 361;
constexpr UINT kOvenExtension = 362;
constexpr UINT kCharacterisedOvenTitle = 1266;
constexpr UINT kNotACharacterisedOven = 862;
constexpr UINT kRecordedRunName = 1038;
constexpr UINT kPredictedArtefactRunName = 1271;
constexpr UINT kProcessLimitsFilter = 1540;
constexpr UINT kProcessLimitsExtension = 1543;
constexpr UINT kProcessLimitsTitle = 1574;
} // namespace kalvix_doc_setup_wizards

namespace kalvix_doc_logger_offsets {

constexpr UINT kLoggerCorrectionFilter = 1342;
constexpr UINT kLoggerCorrectionExtension = 1159;
constexpr UINT kLoggerCorrectionKind = 2422;

// The options' record of the correction's logger (a new one when none)
// takes the correction's identity and a copy of it.
void StoreLoggerCorrection(CGlobalOptions* options, const CMeasurementCorrection& correction)
{
    // Leaving on a correction without probes keeps the GetCorrectionProbes(0) below within range,
    // and a document without options has nowhere to store the logger.
    if (options == nullptr || correction.GetCorrectionProbesCount() == 0)
        return;
    // The first probe entry speaks for the whole correction: the logger's name, expiry date, probe
    // type and text are all read from it, and later entries are not consulted.
    const CMeasurementCorrectionProbes* first = correction.GetCorrectionProbes(0);
    const std::string name = first->m_strLoggerName.GetString();
    CLoggerInformationArray& loggers = options->GetLoggerInformation();
    CLoggerInformation* entry = nullptr;
    // Find is used just to identify the record. The loop then looks for the same pointer through
    // GetAt, which yields the entry that can be changed. When nothing matches, entry stays null
    // and a new record is added.
    for (int i = 0; i < loggers.GetCount() && entry == nullptr; ++i)
        if (loggers.GetAt(i) == loggers.Find(name))
            entry = loggers.GetAt(i);
    if (entry == nullptr) {
        // A blank record is added first and then fetched from the end of the array, so the setters
        // below work on the element held in the options and not on the temporary.
        loggers.Add(CLoggerInformation());
        entry = loggers.GetAt(loggers.GetCount() - 1);
    }
    entry->SetLoggerName(name);
    entry->SetExpiryDate(first->m_expiryDate);
    entry->SetProbeType(first->m_strProbeType.GetString());
    entry->SetLoggerText(first->m_strLoggerText.GetString());
    // The record gets a copy of its own, because the caller keeps the correction and frees it
    // after this call.
    entry->SetMeasurementCorrection(new CMeasurementCorrection(correction));
}

// A logger correction file to edit: true with the loaded correction.
bool ChooseLoggerCorrection(CGlobalOptions* options, CMeasurementCorrection& correction, CString& path)
{
    // The order of the two conditions matters: the file is loaded once the prompt has filled in
    // the path. LoadMeasurementCorrection reports success as exactly 1, and a cancelled prompt or
    // a failed load both come back as false, with no message from here.
    return PromptCorrectionFile(options, kLoggerCorrectionFilter, kLoggerCorrectionExtension, kLoggerCorrectionKind,
                                FilePromptValidator(), nullptr, path) &&
           LoadMeasurementCorrection(&correction, path, 1) == 1;
}

constexpr UINT kThermocoupleCorrectionFilter = 1197;
constexpr UINT kThermocoupleCorrectionExtension = 1198;
constexpr UINT kThermocoupleCorrectionKind = 2392;

// A thermocouple correction file to edit: true with the loaded correction.
bool ChooseThermocoupleCorrection(CGlobalOptions* options, CMeasurementCorrection& correction, CString& path)
{
    // Works like ChooseLoggerCorrection but with the thermocouple filter, extension and kind. On
    // false the caller has to drop the correction, as a failed load may have been tried on it.
    return PromptCorrectionFile(options, kThermocoupleCorrectionFilter, kThermocoupleCorrectionExtension,
                                kThermocoupleCorrectionKind, FilePromptValidator(), nullptr, path) &&
           LoadMeasurementCorrection(&correction, path, 1) == 1;
}

constexpr UINT kReplaceCorrectionQuestion = 2597;
constexpr UINT kReplaceLoggerCorrectionQuestion = 1389;
// The logger of two boards, each with its calibration certificate.
constexpr int kBoardLoggerType = 19;
// Upper limit of the certificate loop in ApplyBoardCorrectionFactors; a run with further
// certificates has just the first two offered for correction files.
constexpr int kMaximumBoards = 2;
constexpr UINT kUnloadableCalibrationMessage = 2480;
constexpr UINT kUncoveredSetPointsQuestion = 2503;
constexpr int kFurnaceSurveyAnalysisType = 18;
// Holds the same number as kLoggerCorrectionKind but is used differently: this one is asked of
// IsFeatureShown, the other names the file kind in a prompt.
constexpr UINT kLoggerCorrectionFeature = 2422;
constexpr UINT kMeasurementCorrectionFeature = 962;

// A furnace survey's set points that the calibration offsets do not cover:
// the user may take the file all the same.
bool ConfirmSurveyCoverage(CVekfile& run, const CMeasurementCorrection& correction)
{
    // True means "go on". A run that is no survey, or a survey whose recipe or analysis parameters
    // can't be found, has no set points to check and passes without a question.
    if (!run.IsFurnaceSurveyRun())
        return true;
    const CRecipe* recipe = run.GetRecipe();
    const auto* survey = recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                                 recipe->FindAnalysisParameters(kFurnaceSurveyAnalysisType, 0))
                                           : nullptr;
    if (survey == nullptr)
        return true;
    CDegreesC lowest;
    CDegreesC highest;
    double low = 0.0;
    double high = 0.0;
    if (survey->GetSetPointTemperatureRange(lowest, highest)) {
        low = lowest.GetCelsius();
        high = highest.GetCelsius();
    }
    // The question appears just when the range is not covered, since the first condition ends the
    // test when it holds. Any answer but Yes makes the caller leave the run as it was.
    return correction.CoversRange(low, high) ||
           AfxMessageBox(kUncoveredSetPointsQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The runs of a multi-logger set: the base run and its overlays.
CVekfile* CorrectionRunPart(CVekfile* run, int i)
{
    // Part 0 is the base run and part i is overlay i - 1, so part 2 is overlay 1. The result can
    // be null for an overlay, and callers test for that before they use it.
    return i == 0 ? run : run->GetOverlay(i - 1);
}

// Number of parts to pass through CorrectionRunPart. A set whose count comes back as 0 still gives
// 1, so the base run is covered in every case; a count of 3 stands for the base run and overlays 0
// and 1.
int CorrectionRunCount(const CVekfile* run)
{
    return run->IsMultiLoggerRun() ? std::max(1, run->CountMultiLoggerRuns(false)) : 1;
}

// Copies of the runs' logger corrections (logger) or measurement
// corrections; null for a run without one.
std::vector<CMeasurementCorrection*> CollectRunCorrections(CVekfile* run, int count, bool logger)
{
    // The caller owns the copies and must pass the list to FreeCorrections or ApplyRunCorrections,
    // since the vector holds plain pointers and would not free them itself.
    std::vector<CMeasurementCorrection*> list;
    for (int i = 0; i < count; ++i) {
        const CVekfile* part = CorrectionRunPart(run, i);
        const CMeasurementCorrection* correction =
            part == nullptr ? nullptr
                            : (logger ? part->GetLoggerMeasurementOffsets() : part->GetProbeCalibrationOffsets());
        // An entry is pushed even when there is no correction, so that position i in the list
        // keeps meaning part i of the run. ApplyRunCorrections relies on this to put each
        // correction back where it came from.
        list.push_back(correction != nullptr ? new CMeasurementCorrection(*correction) : nullptr);
    }
    return list;
}

// The probe calibrations the runs of the set hold (theirs, not copies);
// null for a run without one.
std::vector<CMeasurementCorrection*> HeldProbeCalibrations(CVekfile* run)
{
    // These pointers belong to the runs and must not go to FreeCorrections. They are good until
    // the runs' calibrations are replaced, which is why UndoCorrectionChange asks for them again
    // after restoring.
    std::vector<CMeasurementCorrection*> held;
    for (int i = 0; i < CorrectionRunCount(run); ++i) {
        const CVekfile* part = CorrectionRunPart(run, i);
        held.push_back(part != nullptr ? part->GetProbeCalibrationOffsets() : nullptr);
    }
    return held;
}

void FreeCorrections(std::vector<CMeasurementCorrection*>& list)
{
    // Null entries are harmless here, as delete ignores null. The list is emptied as well, so a
    // second call on it does nothing.
    for (CMeasurementCorrection* correction : list)
        delete correction;
    list.clear();
}

// The edited list back into the runs, their corrections applied again; the
// list is emptied (the runs own what it held).
void ApplyRunCorrections(CVekfile* run, std::vector<CMeasurementCorrection*>& list, bool logger, int celsius)
{
    for (size_t i = 0; i < list.size(); ++i) {
        CVekfile* part = CorrectionRunPart(run, static_cast<int>(i));
        // Each entry moves from the list into a unique_ptr before anything else happens. If the
        // part turns out to be null, the correction is freed on the way to the next one and the
        // list no longer points to it.
        std::unique_ptr<CMeasurementCorrection> correction(list[i]);
        list[i] = nullptr;
        if (part == nullptr)
            continue;
        if (logger) {
            if (correction != nullptr) {
                // A logger's file may number its probes from another start than the run part does,
                // so the numbers are shifted until the lowest ones agree. With lowest 1 and target
                // 5, each probe entry is offset by 4. A lowest number of 0 or less on either side
                // means there is nothing to line up, and the numbers stay.
                const int lowest = static_cast<int>(correction->GetLowestProbe());
                const int target = part->GetSmallestProbeNumber(false);
                if (lowest > 0 && target > 0 && lowest != target)
                    for (int g = 0; g < correction->GetCorrectionProbesCount(); ++g)
                        correction->GetCorrectionProbes(g)->OffsetProbeNumbers(target - lowest);
            }
            // SetCorrectionInfo has to come before the next line, because release leaves the
            // unique_ptr empty. With a null correction both calls receive null, which clears what
            // the part had.
            part->SetCorrectionInfo(correction.get());
            part->SetLoggerMeasurementCorrection(correction.release(), true);
        } else {
            part->SetMeasurementCorrection(correction.release(), true);
        }
        // Done for each part of the set, because RecalculateCorrectedRun, which callers run
        // afterwards, applies corrections on the base run alone.
        part->ApplyMeasurementCorrections(celsius);
    }
    list.clear();
}

// Before the run's thermocouple correction changes: the run's use leaves the
// file it had and goes to the file that takes its place (none: only leaves).
void UpdateTcUsageOnCorrectionChange(const CKalvixDoc& doc, CVekfile* run, CMeasurementCorrection* correction)
{
    // The settings are read once, passed through both changes and then kept, so that a choice made
    // during the first change still counts in the second.
    SThermocoupleUsageSettings usage = DocThermocoupleUsageSettings(doc);
    // The present calibration is read from the run itself, so this function must run before the
    // new one is set. Callers therefore call it ahead of SetMeasurementCorrection or
    // RestoreCorrections.
    const CMeasurementCorrection* present = run->GetProbeCalibrationOffsets();
    if (correction != nullptr && present != nullptr && !correction->HasSameFilePath(present))
        ChangeRunThermocoupleUsage(run, nullptr, usage);
    // With a file replaced by a different one this is the second step, after the use has left the
    // old file. With the same file, no earlier file, or a null correction, it is the only step.
    ChangeRunThermocoupleUsage(run, correction, usage);
    KeepThermocoupleUsageChoices(doc, usage);
}

// The file path of every entry, empty for none.
std::vector<CString> CorrectionFilePaths(const std::vector<CMeasurementCorrection*>& list)
{
    // The result lines up with the list position by position, with an empty string for a null
    // entry. Being copies, the paths outlast any later change or deletion of the corrections.
    std::vector<CString> paths;
    for (const CMeasurementCorrection* correction : list)
        paths.push_back(correction != nullptr ? correction->GetFilePath() : CString());
    return paths;
}

}  // namespace kalvix_doc_logger_offsets

// Edits the corrections of a whole multi-logger set in one dialog. It works on copies, so Cancel
// costs nothing but freeing them. The attach commands pass action 1 and the remove commands pass
// 2.
void CKalvixDoc::EditMultiLoggerCorrections(bool logger, int action)
{
    using namespace kalvix_doc_logger_offsets;
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    std::vector<CMeasurementCorrection*> list = CollectRunCorrections(run, CorrectionRunCount(run), logger);
    SCorrectionFactorsDialogRequest request;
    request.run = run;
    // The grid number picks the side the dialog shows: 2 for logger corrections, 1 for
    // thermocouple ones. ID_SHOW_CORRECTIONS also uses 0, for both together.
    request.grids = logger ? 2 : 1;
    request.action = action;
    (logger ? request.logger : request.thermocouple) = &list;
    // Taken before the dialog opens, because the dialog works on the list itself and the old paths
    // could not be read from it afterwards.
    const std::vector<CString> previousPaths = CorrectionFilePaths(list);
    // Run gives an optional result; when it holds none, value_or turns it into a cancel and the
    // run is left alone. The same pattern is used throughout these commands.
    if (CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK) {
        // The files chosen or cleared for the loggers' thermocouples take
        // the run's use along with them.
        SThermocoupleUsageSettings usage = DocThermocoupleUsageSettings(*this);
        // Thermocouple use is counted for thermocouple corrections, not logger ones. This has to
        // happen before ApplyRunCorrections, which hands the corrections to the runs and leaves
        // the list empty.
        if (!logger && usage.keepTotals) {
            ReassignThermocoupleUsage(run, previousPaths, CorrectionFilePaths(list), &list, nullptr, nullptr, usage);
            KeepThermocoupleUsageChoices(*this, usage);
        }
        ApplyRunCorrections(run, list, logger, GetTemperatureUnit() == 0 ? 1 : 0);
        RecalculateCorrectedRun(run);
    }
    // After OK the list is already empty and this does nothing; after Cancel it frees the copies.
    FreeCorrections(list);
}

// Common last step of the commands that change corrections: the corrections are applied to the
// readings first, then the results are calculated from them, and then the views are told to
// redraw.
void CKalvixDoc::RecalculateCorrectedRun(CVekfile* run)
{
    if (run == nullptr)
        return;
    // A temperature unit of 0 is passed on as 1 for Celsius, any other unit as 0. The same
    // conversion is repeated wherever corrections or default analyses are set.
    run->ApplyMeasurementCorrections(GetTemperatureUnit() == 0 ? 1 : 0);
    UpdateEntryTitle(TRUE, m_nCurrent);
    {
        // The inner block ends the wait cursor as soon as the calculation is done, before the
        // views are updated.
        CWaitCursorScope wait;
        RecalculateVekfile(run, {.calculateResults = true});
    }
    // The flag lives on the stack and is passed by address, so it is valid just for the length of
    // the UpdateAllViews call.
    CHintFlag flag{kHintFlagNewResults};
    UpdateAllViews(kHintRedraw, &flag);
}

// Wraps a command that changes corrections so that it can be undone: the state is recorded, the
// change made, and the record kept if something differs. A cancelled dialog leaves no difference
// and so adds no undo step.
void CKalvixDoc::ChangeCorrectionsUndoably(const std::function<void(CVekfile*)>& change)
{
    CVekfile* run = GetVekfile();
    if (run == nullptr)
        return;
    // Must be taken before change runs, as it is the sole record here of what the run held.
    std::shared_ptr<const SRunCorrectionsState> before = run->TakeCorrectionsState();
    change(run);
    // The command may have closed or replaced the run: only a change of the
    // run still current can be taken back.
    if (GetVekfile() == run && run->CorrectionsDifferFrom(*before))
        KeepReadingsForUndo(run, nullptr, std::move(before));
}

// Counterpart of ChangeCorrectionsUndoably: puts the recorded corrections back and moves the
// thermocouple use with them. A single run and a multi-logger set need different orders, because
// their use is moved by different helpers.
void CKalvixDoc::UndoCorrectionChange(CVekfile* run, const SRunCorrectionsState& before)
{
    using namespace kalvix_doc_logger_offsets;
    // The run's thermocouple use goes back to the file it was counted in:
    // each logger's of a set, once the set's calibrations are back.
    const bool set = run->IsMultiLoggerRun();
    // For a set, the file paths in force before the undo are noted now, since after
    // RestoreCorrections the runs hold the earlier calibrations. Both lists are then compared in
    // ReassignThermocoupleUsage.
    const std::vector<CString> setPaths = set ? CorrectionFilePaths(HeldProbeCalibrations(run)) : std::vector<CString>();
    if (!set) {
        const CMeasurementCorrection* kept = CVekfile::KeptProbeCalibration(before);
        const CMeasurementCorrection* present = run->GetProbeCalibrationOffsets();
        // The use moves when the calibration file really changes: one side is null and the other
        // not, or the paths differ. If both are null, or both name the same file, the count stays
        // as it is.
        if (kept != present && (kept == nullptr || present == nullptr || !kept->HasSameFilePath(present))) {
            // A local copy is passed on because the recorded calibration is const while the helper
            // takes a pointer it may change. The undo record stays untouched.
            CMeasurementCorrection restored;
            if (kept != nullptr)
                restored = *kept;
            UpdateTcUsageOnCorrectionChange(*this, run, kept != nullptr ? &restored : nullptr);
        }
    }
    if (!run->RestoreCorrections(before, GetTemperatureUnit() == 0 ? 1 : 0))
        return;
    if (SThermocoupleUsageSettings usage = DocThermocoupleUsageSettings(*this); set && usage.keepTotals) {
        // Asked for anew, after the restore, so that the use goes to the calibrations the runs
        // hold now.
        std::vector<CMeasurementCorrection*> held = HeldProbeCalibrations(run);
        ReassignThermocoupleUsage(run, setPaths, CorrectionFilePaths(held), &held, nullptr, nullptr, usage);
        KeepThermocoupleUsageChoices(*this, usage);
    }
    RecalculateCorrectedRun(run);
}

// Builds one logger correction for the whole run out of one file per board. The request carries
// each board's serial number as its name and its probe count, both in certificate order.
void CKalvixDoc::ApplyBoardCorrectionFactors(CVekfile* run)
{
    using namespace kalvix_doc_logger_offsets;
    // The boards are the run's first two calibration certificates.
    std::vector<int> probeCounts;
    SApplyCorrectionFactorsRequest request;
    request.mode = 2;
    request.runStart = static_cast<double>(run->GetStartDateTime());
    // The loop ends at the first certificate that is null, so the boards form an unbroken row from
    // 0. Names and probe counts are added together and share the same index.
    for (int i = 0; i < kMaximumBoards; ++i) {
        const CCalCertInfo* certificate = run->GetCalCertInfo(i);
        if (certificate == nullptr)
            break;
        CString name;
        name.Format("%d", certificate->GetSerialNumber());
        request.loggerNames.push_back(name);
        probeCounts.push_back(certificate->GetNumberOfProbes());
    }
    request.probeCounts = probeCounts;
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return;
    // Each board's file numbers its probes from 1: they follow the probes
    // of the boards before it, and a board without a file only moves on.
    std::unique_ptr<CMeasurementCorrection> combined;
    unsigned passed = 0;
    for (std::size_t board = 0; board < probeCounts.size(); ++board) {
        // A negative probe count is raised to 0 before the conversion; as an unsigned number it
        // would become huge and push the later boards' numbers out of range.
        const unsigned count = static_cast<unsigned>(std::max(probeCounts[board], 0));
        // The dialog may give back fewer files than there are boards. A board past the end gets an
        // empty path and is treated like one for which no file was chosen.
        const CString path = board < request.loggerCorrectionFiles.size() ? request.loggerCorrectionFiles[board] : CString();
        auto correction = std::make_unique<CMeasurementCorrection>();
        // A file that doesn't load is passed over just like a board without one; the other boards
        // still get their corrections.
        if (!path.IsEmpty() && LoadMeasurementCorrection(correction.get(), path, 1) == 1) {
            correction->SetFilePath(path);
            correction->OffsetProbeNumbers(passed + 1);
            // The limit counts probes over the whole run, so it applies after the renumbering. For
            // boards of 8 and 12 probes it is 8 for the first and 20 for the second, which keeps a
            // file with too many probes from reaching into the next board.
            correction->RemoveProbesAbove(passed + count);
            // The first file that loads becomes the combined correction and later ones are merged
            // into it. A merged correction is still owned here and is freed at the end of its
            // pass.
            if (!combined)
                combined = std::move(correction);
            else
                combined->Merge(correction.get(), 0);
        }
        passed += count;
    }
    // If no board had a usable file, combined is null and both calls clear the run's logger
    // correction, just as the remove command does.
    run->SetCorrectionInfo(combined.get());
    run->SetLoggerMeasurementCorrection(combined.release(), true);
    RecalculateCorrectedRun(run);
}

// Ties each command id to its handler. The handlers capture this, so the document has to outlive
// them; loops that serve two ids capture the id by value to tell them apart when they run.
void CKalvixDoc::RegisterSetupWizardCommands()
{
    OnCommand(ID_ATTACH_PROBE_CALIBRATION, [this] { ChangeCorrectionsUndoably([this](CVekfile* run) {
        using namespace kalvix_doc_logger_offsets;
        // A set gets the dialog with all its loggers, and the single-file steps below are skipped.
        // EditMultiLoggerCorrections moves the use and recalculates by itself.
        if (run->IsMultiLoggerRun()) {
            EditMultiLoggerCorrections(false, 1);
            return;
        }
        SSelectCalibrationFileRequest request;
        if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK || request.path.IsEmpty())
            return;
        auto correction = std::make_unique<CMeasurementCorrection>();
        if (LoadMeasurementCorrection(correction.get(), request.path, 1) != 1) {
            AfxMessageBox(kUnloadableCalibrationMessage, MB_ICONEXCLAMATION);
            return;
        }
        if (run->GetProbeCalibrationOffsets() != nullptr &&
            AfxMessageBox(kReplaceCorrectionQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // The questions come before the first change, so a No at any of them leaves the run and
        // the thermocouple use as they were; the correction is then freed by its unique_ptr.
        if (!ConfirmSurveyCoverage(*run, *correction))
            return;
        // Needs the run's old calibration to take its use away, so it goes before
        // SetMeasurementCorrection. It borrows the pointer; ownership leaves in the next line.
        UpdateTcUsageOnCorrectionChange(*this, run, correction.get());
        run->SetMeasurementCorrection(correction.release(), true);
        RecalculateCorrectedRun(run);
    }); });
    OnCommand(ID_ATTACH_LOGGER_CORRECTION, [this] { ChangeCorrectionsUndoably([this](CVekfile* run) {
        using namespace kalvix_doc_logger_offsets;
        if (run->IsMultiLoggerRun()) {
            EditMultiLoggerCorrections(true, 1);
            return;
        }
        // A logger of two boards with calibration certificates takes a
        // correction file per board.
        if (run->GetLoggerType() == kBoardLoggerType && run->GetCalCertInfo(0) != nullptr) {
            ApplyBoardCorrectionFactors(run);
            return;
        }
        SSelectLoggerCorrectionRequest request{run};
        if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK || request.path.IsEmpty())
            return;
        auto correction = std::make_unique<CMeasurementCorrection>();
        if (LoadMeasurementCorrection(correction.get(), request.path, 1) != 1)
            return;
        // The path is stored with the correction before it goes to the run, so the run's
        // correction can be traced back to its file.
        correction->SetFilePath(request.path);
        if (run->GetLoggerMeasurementOffsets() != nullptr &&
            AfxMessageBox(kReplaceLoggerCorrectionQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // The run shows the date and text its logger was calibrated with.
        run->SetCorrectionInfo(correction.get());
        run->SetLoggerMeasurementCorrection(correction.release(), true);
        RecalculateCorrectedRun(run);
    }); });
    for (const UINT id : {ID_REMOVE_PROBE_CALIBRATION, ID_REMOVE_LOGGER_CORRECTION})
        OnCommand(id, [this, id] { ChangeCorrectionsUndoably([this, id](CVekfile* run) {
            const bool logger = id == ID_REMOVE_LOGGER_CORRECTION;
            if (run->IsMultiLoggerRun()) {
                EditMultiLoggerCorrections(logger, 2);
                return;
            }
            // Passing null removes a correction. For a logger the shown calibration date and text
            // go with it; for thermocouples the run's use first leaves the file, while the run
            // still holds it.
            if (logger) {
                run->SetCorrectionInfo(nullptr);
                run->SetLoggerMeasurementCorrection(nullptr, true);
            } else {
                kalvix_doc_logger_offsets::UpdateTcUsageOnCorrectionChange(*this, run, nullptr);
                run->SetMeasurementCorrection(nullptr, true);
            }
            RecalculateCorrectedRun(run);
        }); });
    // Shows the corrections without changing the run: the dialog gets copies, its answer is not
    // looked at, and the copies are freed afterwards. This is why it isn't wrapped for undo.
    OnCommand(ID_SHOW_CORRECTIONS, [this] {
        using namespace kalvix_doc_logger_offsets;
        CVekfile* run = GetVekfile();
        if (run == nullptr)
            return;
        // Without a customisation every feature counts as shown.
        const bool logger = m_features == nullptr || m_features->IsFeatureShown(kLoggerCorrectionFeature) != 0;
        const bool measurement =
            m_features == nullptr || m_features->IsFeatureShown(kMeasurementCorrectionFeature) != 0;
        if (!logger && !measurement)
            return;
        const int count = CorrectionRunCount(run);
        std::vector<CMeasurementCorrection*> loggerList =
            logger ? CollectRunCorrections(run, count, true) : std::vector<CMeasurementCorrection*>();
        std::vector<CMeasurementCorrection*> measurementList =
            measurement ? CollectRunCorrections(run, count, false) : std::vector<CMeasurementCorrection*>();
        SCorrectionFactorsDialogRequest request;
        request.run = run;
        // The value 0 asks for both grids, 2 for the logger's and 1 for the thermocouples'. A side
        // that isn't shown still has its pointer set, but to an empty list.
        request.grids = logger && measurement ? 0 : (logger ? 2 : 1);
        request.action = 0;
        request.thermocouple = &measurementList;
        request.logger = &loggerList;
        // A survey's loggers are named by the thermocouple type its details
        // give, as its report and export name them.
        if (run->IsFurnaceSurveyRun()) {
            IAppServices* services = GetAppServices();
            CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
            const CLoggerInformationArray* known = m_options != nullptr ? &m_options->GetLoggerInformation() : nullptr;
            // The base run's type comes first and overlay i follows at position i + 1. A null
            // overlay adds an empty string, so the names after it don't slip to the wrong logger.
            request.thermocoupleTypes.push_back(SurveyThermocoupleType(*run, units, known));
            for (int i = 0; i < run->GetOverlayCount(); ++i)
                request.thermocoupleTypes.push_back(run->GetOverlay(i) != nullptr
                                                        ? SurveyThermocoupleType(*run->GetOverlay(i), units, known)
                                                        : CString());
        }
        CCommandRunners::Run(request);
        FreeCorrections(loggerList);
        FreeCorrections(measurementList);
    });
    for (const UINT id : {ID_CALIBRATION_OFFSET_WIZARD, ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE})
        OnCommand(id, [this, id] {
            using namespace kalvix_doc_logger_offsets;
            // An open editing tool goes first, its changes discarded.
            CloseEditTools();
            SCalibrationOffsetWizardRequest request;
            if (id == ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE) {
                auto loaded = std::make_unique<CMeasurementCorrection>();
                // Nothing has been handed over yet when the prompt is cancelled or the file
                // doesn't load, so the unique_ptr frees the correction and the wizard doesn't
                // start.
                if (!ChooseThermocoupleCorrection(m_options, *loaded, request.path))
                    return;
                request.correction = loaded.release();
            }
            CCommandRunners::Run(request);
            // A runner that takes the correction has to set the pointer to null, or it would be
            // freed twice. In the case without a file it is null from the start.
            delete request.correction;   // a runner that did not take it
        });
    for (const UINT id : {ID_LOGGER_OFFSET_WIZARD, ID_LOGGER_OFFSET_WIZARD_FROM_FILE})
        OnCommand(id, [this, id] {
            using namespace kalvix_doc_logger_offsets;
            // The wizard reads the current run: an open editing tool goes
            // first, its changes discarded.
            CloseEditTools();
            SLoggerOffsetWizardRequest request;
            if (id == ID_LOGGER_OFFSET_WIZARD_FROM_FILE) {
                auto loaded = std::make_unique<CMeasurementCorrection>();
                if (!ChooseLoggerCorrection(m_options, *loaded, request.path))
                    return;
                request.correction = loaded.release();
            }
            request.run = GetVekfile();
            request.realTime = IsRealTimeModeActive() != 0;
            const bool finished = CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK;
            delete request.correction;   // a runner that did not take it
            // The result is taken over before the outcome is checked, so one left by a cancelled
            // wizard is freed too. StoreLoggerCorrection copies what it needs, and this object
            // goes away when the handler ends.
            std::unique_ptr<CMeasurementCorrection> result(request.result);
            if (finished && result)
                StoreLoggerCorrection(m_options, *result);
        });
    OnCommand(ID_PROCESS_SETUP_WIZARD, [this] {
        CloseEditTools();
        std::unique_ptr<CProcessFile> file = MakeWizardProcessFile();
        // The request borrows the file, which stays owned by this handler; the process is read
        // from it again once the wizard is done.
        SProcessSetupWizardRequest request{file.get(), m_productFamily};
        if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
            return;
        // The process made with the current run open becomes the run's, as
        // Apply Process File gives it: read back from the file it was saved
        // to, the run recalculated and marked changed.
        CVekfile* run = GetVekfile();
        // A run that has no process file yet is left alone, and the wizard's work then remains
        // just in what the wizard saved.
        if (run == nullptr || run->GetProcessFile() == nullptr)
            return;
        const CString path = file->GetProcessName();
        // The run gets an object of its own, as the wizard's file is freed when the handler ends.
        // If there is no path or the file can't be read back, a copy of the wizard's process in
        // memory replaces the object that failed to load.
        auto applied = std::make_unique<CProcessFile>();
        if (path.IsEmpty() || !OpenProcessFile(applied.get(), path, true, false, true))
            applied = std::make_unique<CProcessFile>(*file);
        applied->SetProcessName(path);
        ApplyProcessFileToRun(run, applied.get());
        // Ownership is decided by looking at the run: if it now holds this very object, the
        // unique_ptr lets go of it; if not, the object is freed here.
        if (run->GetProcessFile() == applied.get())
            applied.release();
    });
    OnCommand(ID_OVEN_SETUP_WIZARD, [this] {
        CloseEditTools();
        RunOvenSetupWizard(nullptr, CString());
    });
    OnCommand(ID_PRODUCT_SETUP_WIZARD, [this] {
        CloseEditTools();
        RunProductSetupWizard(nullptr, CString());
    });
    OnCommand(ID_RECIPE_SETUP_WIZARD, [this] {
        CloseEditTools();
        RunRecipeSetupWizard(CString());
    });
    OnCommand(ID_NEW_BOARD_WIZARD, [this] { RunBoardSetupWizard(nullptr, CString()); });
    OnCommand(ID_NEW_CHARACTERISATION_WIZARD, [this] { RunCharacterisationWizard(nullptr, CString()); });
    OnCommand(ID_NEW_PROCESS_LIMITS, [this] {
        CloseEditTools();
        RunProcessLimitsWizard(nullptr, CString());
    });
    OnCommand(ID_OPEN_PROCESS_LIMITS, [this] {
        using namespace kalvix_doc_setup_wizards;
        CloseEditTools();
        CString path;
        SFilePromptRequest prompt{.filterId = kProcessLimitsFilter, .defaultExtensionId = kProcessLimitsExtension,
                                  .path = &path, .open = 1, .kindNameId = kProcessLimitsTitle,
                                  .folderKind = kFolderToleranceCurves,
                                  .parent = m_frame != nullptr ? m_frame->GetWindow() : nullptr,
                                  .options = m_options};
        ApplyFolderSettingsOfKind(prompt);
        if (!PromptFileName(prompt) || path.IsEmpty())
            return;
        CRecipePredictionProcessLimits limits;
        // A file that doesn't load opens no wizard. The limits live on the stack, so the wizard
        // must be finished with them when RunProcessLimitsWizard returns.
        if (LoadProcessLimitsFile(&limits, path))
            RunProcessLimitsWizard(&limits, path);
    });
    OnCommand(ID_OPEN_CHARACTERISED_OVEN, [this] {
        using namespace kalvix_doc_setup_wizards;
        CloseEditTools();
        CString path;
        SFilePromptRequest prompt{
            .filterId = static_cast<UINT>(GetIndustryResourceId(kOvenFilter, kIndustryResourceText)),
            .defaultExtensionId = kOvenExtension, .path = &path, .preview = 7, .className = "CCharacterizedOven",
            .rootPath = "Oven", .kindNameId = kCharacterisedOvenTitle, .folderKind = kFolderCharacterisedOvens,
            .parent = m_frame != nullptr ? m_frame->GetWindow() : nullptr, .options = m_options};
        ApplyFolderSettingsOfKind(prompt);
        if (PromptFileName(prompt) && !path.IsEmpty())
            OpenCharacterisedOven(path);
    });
    // Both ids start the same wizard with an empty curve path, and the file name it returns is not
    // used here.
    for (UINT id : {ID_REFLOW_TARGET_PROFILE_WIZARD, ID_REFLOW_TARGET_PROFILE_WIZARD_AGAIN})
        OnCommand(id, [this] { RunTargetProfileWizard(CString()); });
}

// Gives a recipe with the default analyses in the document's temperature unit, or null when no
// default recipe can be made; callers have to allow for that.
std::unique_ptr<CRecipe> CKalvixDoc::MakeDefaultRecipeWithAnalyses() const
{
    std::unique_ptr<CRecipe> recipe(CreateDefaultRecipe());
    if (recipe != nullptr)
        recipe->SetDefaultAnalysisParameters(GetTemperatureUnit() == 0 ? 1 : 0);
    return recipe;
}

std::unique_ptr<CProcessFile> CKalvixDoc::MakeWizardProcessFile() const
{
    auto file = std::make_unique<CProcessFile>();
    // release gives up the recipe, and the oven is a bare new, so from here the process file has
    // to own both. A null recipe is passed on as it is, which is why the recipe wizards check
    // GetRecipe.
    file->SetRecipe(MakeDefaultRecipeWithAnalyses().release(), 1);
    file->SetOven(new COven, 1);
    return file;
}

int CKalvixDoc::RunOvenSetupWizard(COven* oven, const CString& path)
{
    SOvenSetupWizardRequest request{oven, path};
    return CCommandRunners::Run(request).value_or(IDCANCEL);
}

int CKalvixDoc::RunProductSetupWizard(CProduct* product, const CString& path)
{
    SProductSetupWizardRequest request{product, path};
    return CCommandRunners::Run(request).value_or(IDCANCEL);
}

CString CKalvixDoc::RunRecipeSetupWizard(const CString& path)
{
    std::unique_ptr<CProcessFile> file = MakeWizardProcessFile();
    // Borrowed from the process file and valid as long as that lives, so the path is read from it
    // before the function returns.
    CRecipe* recipe = file->GetRecipe();
    // An empty string tells the caller that the wizard was cancelled or that there is no recipe.
    // After OK the path is the one ShowRecipeSetupWizard set from the saved file.
    if (!ShowRecipeSetupWizard(file.get(), recipe, CString(), path) || recipe == nullptr)
        return CString();
    return recipe->GetFilePath();
}

CString CKalvixDoc::CreateRecipeForOven(const CString& ovenPath)
{
    std::unique_ptr<CProcessFile> file = MakeWizardProcessFile();
    CRecipe* recipe = file->GetRecipe();
    // Unlike RunRecipeSetupWizard, a null recipe is caught before the wizard opens. The recipe
    // path stays empty and the oven's path is passed as the last argument.
    if (recipe == nullptr || !ShowRecipeSetupWizard(file.get(), recipe, CString(), CString(), ovenPath))
        return CString();
    return recipe->GetFilePath();
}

bool CKalvixDoc::ShowRecipeSetupWizard(CProcessFile* file, CRecipe* recipe, const CString& text, const CString& path,
                                       const CString& ovenPath)
{
    // Closes the editing tools itself, so callers such as CreateRecipeForOven need not do it
    // first.
    CloseEditTools();
    SRecipeSetupWizardRequest request{file, recipe, text, path, m_productFamily, ovenPath};
    const bool ok = CCommandRunners::Run(request).value_or(IDCANCEL) == IDOK;
    // The recipe takes the new path just after OK and when the wizard really saved a file;
    // otherwise it keeps the path it had.
    if (ok && recipe != nullptr && !request.savedPath.IsEmpty())
        recipe->SetFilePath(request.savedPath);
    return ok;
}

int CKalvixDoc::RunProcessLimitsWizard(CObject* limits, const CString& path)
{
    // Without a frame window the wizard isn't started, and the caller sees the same answer as for
    // a cancel.
    if (m_frame == nullptr)
        return IDCANCEL;
    SProcessLimitsWizardRequest request{limits, path};
    return CCommandRunners::Run(request).value_or(IDCANCEL);
}

// Returns the file name of the profile that was made, or an empty string when the wizard was
// cancelled.
CString CKalvixDoc::RunTargetProfileWizard(const CString& curvePath)
{
    CloseEditTools();
    STargetProfileWizardRequest request{curvePath};
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return CString();
    return request.profileFileName;
}

// Returns how many runs were opened. The answer is 0 for a file that can't be used and also for an
// oven sent on to its characterisation, so 0 is not in itself an error.
int CKalvixDoc::OpenCharacterisedOven(const CString& path)
{
    using namespace kalvix_doc_setup_wizards;
    if (m_frame == nullptr)
        return 0;
    // The kind of file is checked before loading, so a wrong file gets a message. A file of the
    // right kind that fails to load ends quietly with 0.
    if (!IsCharacterizedOvenFile(path, 0)) {
        AfxMessageBox(kNotACharacterisedOven, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    auto oven = std::make_unique<CCharacterizedOven>();
    if (!LoadOven(oven.get(), path, 1, 1))
        return 0;
    oven->SetFilePath(path);
    // An oven never characterised goes on with its characterisation.
    if (!oven->IsCharacterised()) {
        // The oven is still owned here and is freed on return, so the wizard can use it just for
        // the length of this call.
        RunCharacterisationWizard(oven.get(), path);
        return 0;
    }
    // The runs are named after the oven (its manufacturer text, as the oven
    // is named everywhere), or its file when it has no name.
    const CString prefix = !oven->GetManufacturer().IsEmpty()
                               ? oven->GetManufacturer()
                               : CString(std::filesystem::path(static_cast<const char*>(path)).stem().string().c_str());
    int opened = 0;
    // Takes a run already in the document's list through the remaining steps: defaults, analyses,
    // name, tab and calculation. The defaults must come first, and a run that gets no default
    // analyses is closed again and not counted.
    auto show = [this, &opened](CVekfile* run, const CString& name) {
        SetUpProcessFileDefaults(run, run->GetProcessFile(), true);
        if (!AddDefaultAnalyses(run)) {
            CloseEntry(-1, TRUE, FALSE);
            return;
        }
        run->SetFilename(name);
        // The tab's index also serves as the index of the current entry. If no tab could be added,
        // the index is negative and the current entry stays as it was.
        const int tab = m_frame->AddRunTab(name, GetRunTabSuffix(run), TRUE, TRUE, -1);
        if (tab >= 0)
            m_nCurrent = tab;
        UpdateAllViews(kHintDownloaded);
        RecalculateNewRun(run);
        CHintFlag flag{kHintFlagNewResults};
        UpdateAllViews(kHintRedraw, &flag);
        ++opened;
    };
    // The runs it was characterised from, as recorded, then what the oven
    // predicts for each with the measured run laid over it.
    for (int i = 0; i < oven->GetRecordedArtefactRunCount(); ++i) {
        const CVekfile* recorded = oven->GetRecordedArtefactRun(i);
        if (recorded == nullptr)
            continue;
        CString number;
        // Numbers shown to the user start at 1, and they follow the position in the oven: if the
        // first recorded run is null, the second is still shown as 2.
        number.Format("%d", i + 1);
        CString name;
        AfxFormatString1(name, kRecordedRunName, number);
        show(AddVekfile(recorded), prefix + " " + name);
    }
    // A second loop, so that the recorded runs all come before the predicted ones in the tabs. A
    // run for which the oven gives no prediction is passed over.
    for (int i = 0; i < oven->GetRecordedArtefactRunCount(); ++i) {
        std::unique_ptr<CVekfile> predicted(oven->PredictTestProfileRun(oven->GetRecordedArtefactRun(i)));
        if (!predicted)
            continue;
        CString number;
        number.Format("%d", i + 1);
        CString name;
        AfxFormatString1(name, kPredictedArtefactRunName, number);
        AppendEntry(CString(), predicted.get());
        // The new entry is last in the list and must be made current before show runs, because
        // show closes the entry with index -1 on failure and recalculates with the new run in
        // place.
        m_nCurrent = GetEntryCount() - 1;
        // The entry list has the run by now, so the unique_ptr gives it up; keeping it would free
        // a run the document still shows.
        show(predicted.release(), name);
    }
    return opened;
}
