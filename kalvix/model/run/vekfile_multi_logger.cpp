// Multi-logger runs: the loggers' probes numbered one logger after the
// other, and the logger texts compared without leading zeros or the word
// the program puts before a logger's number.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/run/vekfile_merge_internal.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The word before a logger's number in its text.
constexpr unsigned kLoggerNumberWord = 33065;

// Moves every probe number (and that of the probe copies an overlay keeps)
// by the shift.
void ShiftProbeNumbers(CVekfile& run, int shift)
{
    if (shift == 0)
        return;
    for (CProbeResult* probe : run.m_aProbeResults)
        if (probe)
            probe->SetProbeNumber(probe->GetProbeNumber() + shift);
    if (CVekfileOverlayParameters* parameters = run.m_pOverlayParameters)
        for (int i = 0; i < parameters->GetProbeResultCount(); ++i)
            if (CProbeResult* copy = parameters->GetProbeResult(i))
                copy->SetProbeNumber(copy->GetProbeNumber() + shift);
}

}  // namespace

void RemoveLoggerNameWord(std::string& text)
{
    const std::string word = LoadStringText(kLoggerNumberWord);
    // An empty word would be found at every position and erasing it would remove nothing, so the
    // loop below would not end.
    if (word.empty())
        return;
    // The search resumes at the same position because the text behind the erased word has moved
    // down to it.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at))
        text.erase(at, word.size());
}

std::string NormaliseLoggerText(const CString& text)
{
    std::string normalised(static_cast<const char*>(text));
    // A live logger's run is named in the wording of every logger's name
    // ("Logger #1234"); a list of loggers names it by its number.
    StripLoggerNamePrefix(normalised);
    // The prefix has to go first, since zeros behind it only then stand at the front: "Logger
    // #0012" is to compare equal to "12".
    StripLeadingZeros(normalised);
    RemoveLoggerNameWord(normalised);
    return normalised;
}

// Null slots take no number: a probe, a null and a probe become 1 and 2, and 2 is returned. The
// answer is thus both the probe count and the last number used, from which MergeRun carries on.
int CVekfile::NumberProbesFromOne()
{
    int number = 0;
    for (CProbeResult* probe : m_aProbeResults)
        if (probe)
            probe->SetProbeNumber(++number);
    return number;
}

void CVekfile::OffsetLoggerProbeNumbers(CVekfile* run)
{
    if (!run)
        return;
    // An overlay leads to its base, and then the whole set is numbered, not just the overlay
    // passed in. A base run only has its own numbers brought back to start at 1.
    CVekfile* base = run->IsOverlay() && run->GetBaseRun() ? run->GetBaseRun() : run;
    if (run == base) {
        const int first = base->GetFirstProbeNumberOffset() + 1;
        if (first >= 2) {
            // A first number of 5 gives a shift of -4 and so starts at 1; a run already starting
            // at 1 is left alone.
            ShiftProbeNumbers(*base, 1 - first);
            base->m_bOffsetProbeNumbers = 1;
        }
        return;
    }
    // Numbers follow the channel counts. With 6 channels in the base, a first member starting at 1
    // shifts by 6 and starts at 7; if it has 4 channels, the next member starts at 11.
    int next = base->m_nOrdinaryChannels;
    for (CVekfile* member : base->m_aOverlays) {
        // A live session's further loggers count as the set's members
        // before the session ends and makes them so.
        if (!member || !(member->m_bMultiLogger || member->m_bLiveGroupMember))
            continue;
        const int first = member->GetFirstProbeNumberOffset() + 1;
        // A member already in its place gets a shift of 0 (6 - 7 + 1), so numbering a set
        // repeatedly does no harm.
        ShiftProbeNumbers(*member, next - first + 1);
        member->m_bOffsetProbeNumbers = 1;
        next += member->m_nOrdinaryChannels;
    }
}

int CVekfile::MergeMultiLoggerSet(int numberAcross)
{
    // The count starts with this run, so 1 after the loop means that no overlay belongs to a set;
    // 0 is then returned and nothing has been changed.
    int loggers = 1;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        CVekfile* member = GetOverlay(i);
        if (!member || !member->m_bMultiLogger)
            continue;
        ++loggers;
        // Only a missing number is filled in, from the place in the set: the first member becomes
        // 2, since this run is 1.
        if (member->GetLoggerNumber() == 0)
            member->SetLoggerNumber(static_cast<WORD>(loggers));
        SetOverlayVisible(i, 1);
    }
    if (loggers == 1)
        return 0;
    m_bMultiLogger = 1;
    if (GetLoggerNumber() == 0)
        SetLoggerNumber(1);
    SyncOverlays();
    if (numberAcross)
        OffsetAllProbeNumbers(this, false);
    return loggers;
}

void CVekfile::OffsetAllProbeNumbers(CVekfile* run, bool visibleOnly)
{
    if (!run)
        return;
    if (run->m_bShowBaseRun || !visibleOnly) {
        OffsetLoggerProbeNumbers(run);
        // Corrections refer to probes by number, so they are matched after the numbers have moved.
        run->MatchCorrectionProbeNumbers(nullptr);
    }
    for (int i = 0; i < static_cast<int>(run->m_aOverlays.size()); ++i) {
        CVekfile* overlay = run->GetOverlay(i);
        // With visibleOnly, hidden members are passed over here, yet a visible one still has the
        // whole set numbered through its base, so the numbers also count the hidden loggers.
        if (!overlay || !(overlay->m_bMultiLogger || overlay->m_bLiveGroupMember) ||
            (visibleOnly && !run->IsOverlayVisible(i)))
            continue;
        OffsetLoggerProbeNumbers(overlay);
        overlay->MatchCorrectionProbeNumbers(nullptr);
    }
}


// ---------------------------------------------------------------------------
// What joining runs does alike

void ClearJoinedRunDetails(CVekfile& target, const CVekfile& source, bool recordFiles, int targetSourceType,
                           int sourceSourceType, const CString& targetLogger, const CString& sourceLogger)
{
    if (recordFiles) {
        target.m_astrSourceFiles.RemoveAll();
        target.m_astrSourceFiles.Add(target.m_strFilename);
        target.m_astrSourceFiles.Add(source.m_strFilename);
    }
    // ClearRunDetails would take the details along, so a copy is made first and handed to the
    // target afterwards; a target without any gets null.
    std::unique_ptr<CFurnaceSurveyVekfileDetails> survey;
    if (target.m_pFurnaceSurveyDetails)
        survey = std::make_unique<CFurnaceSurveyVekfileDetails>(*target.m_pFurnaceSurveyDetails);
    target.ClearRunDetails();
    // The kinds come as arguments because both callers have already set the target's own to 3.
    // Texts "12" and "15" of two downloads become "12 15".
    if (targetSourceType == 0 && sourceSourceType == 0 && !targetLogger.IsEmpty() && !sourceLogger.IsEmpty())
        target.m_strLogger = targetLogger + " " + sourceLogger;
    else
        target.m_strLogger.Empty();
    target.SetFurnaceSurveyDetails(survey.release());
}

void SettleJoinedRunType(CVekfile& run)
{
    // The count is that of the joined run: 4 temperature probes joined by 3 more make 7 and the
    // type stays, while 2 and 3 make 5 and it becomes 0.
    if (run.m_nRunType == 2 && run.CountProbesOfType(0) < 6)
        run.m_nRunType = 0;
    if (run.m_nRunType == 6 || run.m_nRunType == 7) {
        run.m_nRunType = 0;
        if (CRecipe* recipe = run.GetRecipe())
            recipe->RemoveAllToleranceCurves();
    }
}

// ---------------------------------------------------------------------------
// Merging runs of several loggers into one

namespace {

// The furnace-survey analysis of a run's recipe: its parameters, if any.
CFurnaceSurveyAnalysisParameters* MultiLoggerSurveyParameters(const CVekfile& run)
{
    // Null when the run has no recipe, when the recipe holds no such analysis, or when what it
    // finds is of another class.
    CRecipe* recipe = run.GetRecipe();
    return recipe ? dynamic_cast<CFurnaceSurveyAnalysisParameters*>(recipe->FindAnalysisParameters(18, 0)) : nullptr;
}

// A copy of a run that shares (does not own) the run's process file.
CVekfile* CopyRunSharingProcessFile(CVekfile& run)
{
    // The flag is raised only while the copy is made, so the copy is marked as a borrower and the
    // run then gets its own state back. The caller owns the copy, which must not use the process
    // file after the run has freed it.
    const int borrowed = run.m_bProcessFileBorrowed;
    run.m_bProcessFileBorrowed = 1;
    auto* copy = new CVekfile(run);
    run.m_bProcessFileBorrowed = borrowed;
    return copy;
}

// The run takes over what the assembled run holds, keeping its own process
// file (the set-up of the whole set of loggers) and its ownership of it.
void AssignKeepingProcessFile(CVekfile& run, const CVekfile& assembled)
{
    // Pointer and flag are noted before the assignment and put back together after it, since they
    // must agree on who frees the file.
    CProcessFile* file = run.m_pProcessFile;
    const int borrowed = run.m_bProcessFileBorrowed;
    run.m_bProcessFileBorrowed = 1;   // the assignment must not free it
    run = assembled;
    run.m_pProcessFile = file;
    run.m_bProcessFileBorrowed = borrowed;
    // The run is a base run from here on, whatever the assembled run was copied from, and its new
    // overlays are brought in line with it.
    run.m_bIsOverlay = 0;
    run.m_pBaseRun = nullptr;
    run.SyncOverlays();
}

// What a rebuilt multi-logger run gives back when another logger comes first.
struct SMultiLoggerNoted {
    int realTime = 0;
    int runType = 0;
    CString filename;
    int hasFilename = 0;
    int roundValues = 0;
    std::unique_ptr<CFurnaceSurveyVekfileDetails> survey;
    std::vector<CMemo> memos;
    std::vector<CSlopeMarker> markers;

    // Has to be built before the run is overwritten. Survey details and slope markers are copied
    // in full, because the run holds them by pointer and the assignment may free them.
    explicit SMultiLoggerNoted(const CVekfile& run)
        : realTime(run.m_bRealTime), runType(run.m_nRunType), filename(run.m_strFilename),
          hasFilename(run.m_bHasFilename), roundValues(run.m_bRoundValues), memos(run.m_aMemos)
    {
        if (run.m_pFurnaceSurveyDetails)
            survey = std::make_unique<CFurnaceSurveyVekfileDetails>(*run.m_pFurnaceSurveyDetails);
        for (const CSlopeMarker* marker : run.m_aSlopeMarkers)
            if (marker)
                markers.push_back(*marker);
    }

    void PutBack(CVekfile& run, bool withMarkers)
    {
        run.m_bRealTime = realTime;
        run.m_nRunType = runType;
        run.m_strFilename = filename;
        run.m_bHasFilename = hasFilename;
        run.m_bRoundValues = roundValues;
        // The run gets a fresh copy, so the noted details keep their own owner and are not freed
        // twice.
        run.SetFurnaceSurveyDetails(survey ? new CFurnaceSurveyVekfileDetails(*survey) : nullptr);
        run.m_aMemos = memos;
        // Clearing first keeps the markers from appearing twice. RemoveLogger asks for them back;
        // ReorderLoggers does not.
        if (withMarkers) {
            run.ClearSlopeMarkers();
            for (const CSlopeMarker& marker : markers)
                run.AddSlopeMarker(marker);
        }
    }
};

// Copies the source's probe-map entries behind the target's first count
// entries, numbered from firstNumber, their depth kept inside the target
// product's layers as they were before.
void CopyMergedProbeMap(CProduct& target, const CProduct& source, int firstIndex, int firstNumber, int layersBefore)
{
    if (layersBefore < 2)
        target.SetLayerCount(2);
    // Depths are limited by the layer count before the join: with 4 layers the deepest is 3, so an
    // entry at 5 moves to 3 and one at 2 stays.
    const double deepest = static_cast<double>(layersBefore - 1);
    for (int j = 0; j < source.GetProbeMapEntryCount(); ++j) {
        const CProbeMapEntry* from = source.GetProbeMapEntry(j);
        if (!from)
            continue;
        CProbeMapEntry entry(*from);
        // Index and number advance together, and a null entry still uses up its place: from index
        // 4 and number 5, the third entry goes to index 6 as probe 7.
        entry.SetProbeNumber(firstNumber + j);
        if (entry.GetZ().GetMillimeters() > deepest)
            entry.SetZ(CMillimeters(deepest, 0));
        target.SetProbeMapEntry(firstIndex + j, entry);
    }
}

// The source's correction of a kind joined to the target's: every set
// follows the probe it corrects to the number that probe's copy has in the
// target (sets for numbers the source has no probe for are left out); a
// copy is installed when the target has none.
void MergeCorrection(CVekfile& target, const CMeasurementCorrection* source, int kind,
                     const std::vector<std::pair<unsigned, unsigned>>& numbers)
{
    if (!source)
        return;
    // The numbers are changed in a copy, so the source run keeps its correction as it was.
    auto renumbered = std::make_unique<CMeasurementCorrection>(*source);
    // Runs backwards because sets may be removed on the way.
    for (int i = renumbered->GetCorrectionProbesCount() - 1; i >= 0; --i) {
        CMeasurementCorrectionProbes* set = renumbered->GetCorrectionProbes(i);
        // The new numbers are collected before the set is emptied, since the old ones are read
        // from that set. If source probes 1 and 2 were copied as 7 and 8, a set for 1 and 9 ends
        // up with 7 alone.
        std::vector<unsigned> mapped;
        for (int k = 0; set && k < set->GetProbeCount(); ++k)
            for (const auto& [from, to] : numbers)
                if (from == set->GetProbe(k))
                    mapped.push_back(to);
        // A set without a partner must go, or its old number could match a different probe of the
        // target.
        if (mapped.empty()) {
            renumbered->RemoveCorrectionProbes(i);
            continue;
        }
        set->RemoveAllProbes();
        for (unsigned number : mapped)
            set->AddProbe(number);
    }
    // An existing correction takes in the renumbered one, which is freed on return; otherwise
    // ownership passes to the target.
    if (CMeasurementCorrection* held = target.GetCorrection(kind)) {
        held->Merge(renumbered.get(), 0);
        return;
    }
    if (kind == 0)
        target.SetMeasurementCorrection(renumbered.release(), false);
    else
        target.SetLoggerMeasurementCorrection(renumbered.release(), false);
}

int CountMergedType3(const CVekfile& run)
{
    int count = 0;
    for (const CProbeResult* probe : run.m_aProbeResults)
        if (probe && probe->GetMeasurementType() == 3)
            ++count;
    return count;
}

}  // namespace

// Puts copies of the source's probes behind the target's as new probes, in contrast to
// MergeRunInto, which lengthens the probes already there. The target is changed in place. A return
// of 0 means that one of the runs is missing or has no probes; a failure in padding shows only
// through result.
int CVekfile::MergeRun(CVekfile* target, CVekfile* source, bool recordFiles, int correctionArgument, bool pad,
                       int padLimit, int /*alignmentKind*/, int* result, bool clearCalCertInfo)
{
    if (!target || !source || source->GetProbeCount() == 0)
        return 0;
    CVekfile& a = *target;
    CVekfile& b = *source;
    if (CountMergedType3(a) + CountMergedType3(b) > 1)
        a.m_nReferenceProbe = 0;
    // Runs of kind 3 are left out, that being the kind this method gives its target. The step
    // works on the source itself as well as on the target.
    for (CVekfile* run : {target, source})
        if (run->m_nSourceType != 3) {
            run->FillCorrectionGaps();
            run->NormaliseCorrections();
        }
    // The target's probes must be numbered without gaps before the source's follow on, so that no
    // number occurs twice.
    const int last = a.NumberProbesFromOne();
    if (last == 0)
        return 0;
    // Counts slots, null ones included, while last counts probes. The first serves as an index
    // into the probe map, the second as the base for probe numbers.
    const int countBefore = static_cast<int>(a.m_aProbeResults.size());

    // The source's probe numbers and the numbers their copies take.
    std::vector<std::pair<unsigned, unsigned>> numbers;
    // With 6 probes in the target, source probes 1, 2 and 3 become 7, 8 and 9. The pairs (1, 7),
    // (2, 8) and (3, 9) let MergeCorrection follow them.
    int next = last;
    for (const CProbeResult* probe : b.m_aProbeResults) {
        if (!probe)
            continue;
        auto* copy = new CProbeResult(*probe);
        copy->SetProbeNumber(++next);
        numbers.emplace_back(static_cast<unsigned>(probe->GetProbeNumber()), static_cast<unsigned>(next));
        a.AddProbeResult(copy);
    }
    // Done after the copies are in, so it reaches the target's own probes and the copied ones
    // without touching the source's.
    for (CProbeResult* probe : a.m_aProbeResults)
        if (probe && probe->GetMeasurementType() == 3)
            probe->SetCalculated(0);
    const int countAfter = static_cast<int>(a.m_aProbeResults.size());
    if (a.m_pProcessFile)
        a.m_pProcessFile->ResetAlarmProbesBeyond(countAfter);
    if (CProduct* product = a.GetProduct()) {
        // The layer count is read before the product is changed, and the probe count is raised
        // before the entries are copied in behind the old ones. Two runs sharing one product have
        // nothing to copy.
        const int layersBefore = product->GetLayerCount();
        product->SetProbeCount(countAfter, 0);
        if (const CProduct* other = b.GetProduct(); other && other != product)
            CopyMergedProbeMap(*product, *other, countBefore, last + 1, layersBefore);
    }

    // Both kinds of correction are joined and renumbered first, so that the application afterwards
    // covers the appended probes too.
    MergeCorrection(a, b.GetProbeCalibrationOffsets(), 0, numbers);
    MergeCorrection(a, b.GetLoggerMeasurementOffsets(), 1, numbers);
    a.ApplyMeasurementCorrections(correctionArgument);

    // Noted before the kind is set to 3 below, as ClearJoinedRunDetails needs to know what both
    // runs were.
    const int sourceKindA = a.m_nSourceType;
    const int sourceKindB = b.m_nSourceType;
    const CString loggerA = a.m_strLogger;
    const CString loggerB = b.m_strLogger;
    a.m_nEditKind = 0;
    a.m_nSourceType = 3;
    a.UpdateFullZoom();
    a.m_nZoomMode = 0;

    ClearJoinedRunDetails(a, b, recordFiles, sourceKindA, sourceKindB, loggerA, loggerB);

    if (pad)
        a.PadProbes(false, padLimit, result);

    SettleJoinedRunType(a);
    if (clearCalCertInfo)
        a.ClearCalCertInfo();
    return 1;
}

// Joins the runs and the members of their sets, one after another, into a copy of the first run,
// which the caller owns. It is all or nothing: one failed padding discards the copy. The alignment
// changes the runs in the list themselves.
CVekfile* CVekfile::CombineRuns(const std::vector<CVekfile*>& runs, int correctionArgument, bool pad, int padLimit,
                                int alignmentKind, int* result, bool clearCalCertInfo)
{
    // Starts at 1 and becomes 0 only when a join reports failure, so an empty list returns null
    // with 1 here.
    if (result)
        *result = 1;
    if (runs.empty() || !runs.front())
        return nullptr;
    CVekfile& first = *runs.front();
    const CMilliseconds firstStart = first.GetFirstStartTime();

    if (alignmentKind == 2) {
        // Every later run gets the first run's start, whatever their dates say.
        for (std::size_t i = 1; i < runs.size(); ++i)
            if (runs[i])
                runs[i]->SetOvenStartOffset(firstStart, true, false, false);
    } else if (alignmentKind == 1) {
        // The runs keep the distance in time between their start dates; the earliest date is
        // gathered on the way for the first run below.
        COleDateTime earliest = first.m_dtStart;
        for (std::size_t i = 1; i < runs.size(); ++i) {
            CVekfile* run = runs[i];
            if (!run)
                continue;
            // Whole seconds, half a second rounded away from zero.
            double days = static_cast<double>(run->m_dtStart) - static_cast<double>(first.m_dtStart);
            // The constant is half a second in days, and the cast below cuts towards zero: 90.6 s
            // becomes 91.1 and then 91, and -90.6 s becomes -91.
            days += days < 0.0 ? -5.787037037037037e-6 : 5.787037037037037e-6;
            const auto seconds = static_cast<long long>(days * 86400.0);
            const CMilliseconds offset(seconds * 1000LL + firstStart.GetMilliseconds());
            // Measured before the run's offset is changed, because it is the distance still to go.
            // The members of the run's set move by the same amount and so keep their places
            // relative to it.
            const CMilliseconds delta = offset - run->GetFirstStartTime();
            run->SetOvenStartOffset(offset, false, false, false);
            for (CVekfile* member : run->m_aOverlays)
                if (member && member->m_bMultiLogger)
                    member->SetOvenStartOffset(member->GetFirstStartTime() + delta, false, false, false);
            if (static_cast<double>(run->m_dtStart) < static_cast<double>(earliest))
                earliest = run->m_dtStart;
        }
        // Applies when some run began before the first. One started a minute earlier gives a
        // negative shift of about 60000 ms for the first run's timed items, and its date becomes
        // the first run's.
        if (static_cast<double>(earliest) < static_cast<double>(first.m_dtStart)) {
            const double days = static_cast<double>(earliest) - static_cast<double>(first.m_dtStart);
            first.ShiftTimedItems(CMilliseconds(static_cast<long long>(days * 86400000.0)), false);
            first.m_dtStart = earliest;
        }
    }

    // These steps change the first run itself and come before the copy, so that the copy starts
    // without the extra probes.
    first.m_bShowBaseRun = 1;
    first.ToggleExtraProbe(false, 7);
    first.ToggleExtraProbe(false, 17);
    first.SyncProbeMap();
    first.DeleteExtraProbeResults();

    std::unique_ptr<CVekfile> combined(new CVekfile(first));
    combined->m_bIsOverlay = 0;
    combined->m_pBaseRun = nullptr;
    // Appended probes are numbered upwards from the copy's own. With 6 as the largest number, a
    // leftover set for 7 would otherwise apply to the first probe joined.
    const unsigned largest = static_cast<unsigned>(std::max(0, combined->GetLargestProbeNumber(false)));
    for (int kind = 0; kind < 2; ++kind)
        if (CMeasurementCorrection* correction = combined->GetCorrection(kind))
            correction->RemoveProbesAbove(largest);
    // Only the copy loses its overlays; the first run keeps its own, and the loop below takes the
    // set's members from them.
    combined->DeleteOverlays();

    // The order here decides the probe numbers: the first run's members, then each further run
    // directly followed by its members. Other overlays are not joined.
    std::vector<CVekfile*> sources;
    for (CVekfile* member : first.m_aOverlays)
        if (member && member->m_bMultiLogger)
            sources.push_back(member);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        if (!runs[i])
            continue;
        sources.push_back(runs[i]);
        for (CVekfile* member : runs[i]->m_aOverlays)
            if (member && member->m_bMultiLogger)
                sources.push_back(member);
    }
    const int sourceKind = combined->m_nSourceType;
    for (CVekfile* source : sources) {
        // Each join sets the kind to 3, so the first run's kind is put back; otherwise later joins
        // would skip the target's correction steps and empty the logger text.
        combined->m_nSourceType = sourceKind;
        int merged = 1;
        // The return value is not used: a source without probes is passed over, and only merged,
        // which the padding can set, stops the whole.
        MergeRun(combined.get(), source, false, correctionArgument, pad, padLimit, alignmentKind, &merged,
                 clearCalCertInfo);
        if (merged == 0) {
            if (result)
                *result = 0;
            return nullptr;
        }
    }

    combined->m_astrSourceFiles.RemoveAll();
    // Lists the runs that were passed in, not the set members joined along with them.
    for (const CVekfile* run : runs)
        if (run)
            combined->m_astrSourceFiles.Add(run->m_strFilename);
    combined->AddAuditTrailEvent(10, GetUserName());
    combined->m_bMultiLogger = 0;
    return combined.release();
}

// Puts the loggers of a set in the order of the names, which must name each logger exactly once.
// Until all checks are passed nothing is changed, so false leaves the run as it was.
bool CVekfile::ReorderLoggers(const std::vector<CString>& names, CVekfile* run, bool offsetNumbers)
{
    if (!run || names.empty())
        return false;
    std::vector<std::string> wanted;
    for (const CString& name : names)
        wanted.push_back(NormaliseLoggerText(name));

    // The loggers: the run itself, then its members in overlay order (the
    // loggers of a live session's set are its members while they send).
    struct SLogger {
        CVekfile* run;
        int overlayIndex;   // -1: the base run
        std::string text;
    };
    const auto member = [](const CVekfile& logger) { return logger.m_bMultiLogger || logger.m_bLiveGroupMember; };
    std::vector<SLogger> loggers{{run, -1, NormaliseLoggerText(run->m_strLogger)}};
    // Overlays are counted as loggers only if the run itself belongs to a set; a single run can
    // therefore match just one name.
    if (member(*run))
        for (int i = 0; i < static_cast<int>(run->m_aOverlays.size()); ++i)
            if (CVekfile* other = run->GetOverlay(i); other && member(*other))
                loggers.push_back({other, i, NormaliseLoggerText(other->m_strLogger)});
    if (loggers.size() != wanted.size())
        return false;
    // An empty or repeated text could not be matched to a name without doubt, so the order is
    // refused.
    for (std::size_t i = 0; i < loggers.size(); ++i) {
        if (loggers[i].text.empty() || loggers[i].run->GetProbeCount() == 0)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (loggers[j].text == loggers[i].text)
                return false;
    }
    // Holds for each new place the old index: loggers A, B, C wanted as C, A, B give 2, 0, 1. With
    // equal counts and no index taken twice, no logger can be lost.
    std::vector<std::size_t> order;
    for (const std::string& name : wanted) {
        std::size_t found = loggers.size();
        for (std::size_t i = 0; i < loggers.size(); ++i)
            if (loggers[i].text == name)
                found = i;
        if (found == loggers.size())
            return false;
        for (std::size_t taken : order)
            if (taken == found)
                return false;
        order.push_back(found);
    }
    bool inPlace = true;
    for (std::size_t i = 0; i < order.size(); ++i)
        inPlace = inPlace && order[i] == i;
    // Nothing has to be rebuilt when the order already fits, but the numbering is still done on
    // request.
    if (inPlace) {
        if (offsetNumbers)
            OffsetAllProbeNumbers(run, false);
        return true;
    }

    const bool firstChanges = order.front() != 0;
    // Noted now, because the run is overwritten further down.
    SMultiLoggerNoted noted(*run);

    // The base run's visibility is a flag of its own, while that of an overlay is kept by the run
    // under its index.
    auto visibility = [run](const SLogger& logger) {
        return logger.overlayIndex < 0 ? run->m_bShowBaseRun : run->IsOverlayVisible(logger.overlayIndex);
    };
    // The new order is built in a separate run out of copies, since the run and its overlays are
    // still being read until the assignment.
    std::unique_ptr<CVekfile> assembled(CopyRunSharingProcessFile(*loggers[order.front()].run));
    assembled->DeleteOverlays();
    assembled->m_bIsOverlay = 0;
    assembled->m_pBaseRun = nullptr;
    assembled->m_bShowBaseRun = visibility(loggers[order.front()]);
    auto overlay = [&assembled](CVekfile& from, int visible) {
        CVekfile* copy = CopyRunSharingProcessFile(from);
        copy->DeleteOverlays();
        const int index = assembled->AddOverlay(copy);
        // A negative index means that the copy was not taken over, so it is deleted here.
        if (index < 0) {
            delete copy;
            return;
        }
        assembled->SetOverlayVisible(index, visible);
    };
    // A copy is no live logger of its own: the loggers of a live set stay
    // the set's.
    std::vector<int> live;
    for (std::size_t k = 1; k < order.size(); ++k) {
        live.push_back(loggers[order[k]].run->m_bLiveGroupMember);
        overlay(*loggers[order[k]].run, visibility(loggers[order[k]]));
    }
    // Overlays outside the set follow the loggers, in their old order and with their visibility.
    for (int i = 0; i < static_cast<int>(run->m_aOverlays.size()); ++i)
        if (CVekfile* other = run->GetOverlay(i); other && !member(*other))
            overlay(*other, run->IsOverlayVisible(i));
    assembled->SyncOverlays();
    // From here on the pointers in loggers may refer to overlays that no longer exist, so only the
    // flags gathered in live are used.
    AssignKeepingProcessFile(*run, *assembled);
    assembled.reset();
    for (std::size_t k = 0; k < live.size() && k < run->m_aOverlays.size(); ++k)
        if (CVekfile* logger = run->GetOverlay(static_cast<int>(k)))
            logger->m_bLiveGroupMember = live[k];

    if (offsetNumbers)
        OffsetAllProbeNumbers(run, false);
    // File name, run type, memos and the other noted values belong to the set as a whole; the
    // assignment replaced them with those of the logger now in front.
    if (firstChanges)
        noted.PutBack(*run, false);
    return true;
}

// Takes out the overlay at the index, or for a negative index the base run, whose place the first
// overlay then takes. The run object stays the same, so pointers to it remain valid.
bool CVekfile::RemoveLogger(CVekfile* run, int index)
{
    if (!run)
        return false;
    if (index >= 0) {
        // The pointer is fetched first because RemoveOverlay takes the overlay out of the list and
        // leaves deleting it to this method.
        CVekfile* overlay = run->GetOverlay(index);
        if (!overlay)
            return false;
        run->RemoveOverlay(index);
        delete overlay;
    } else {
        if (run->m_aOverlays.empty() || !run->m_aOverlays.front())
            return false;
        SMultiLoggerNoted noted(*run);
        std::unique_ptr<CVekfile> assembled(CopyRunSharingProcessFile(*run->m_aOverlays.front()));
        assembled->DeleteOverlays();
        assembled->m_bIsOverlay = 0;
        assembled->m_pBaseRun = nullptr;
        // The process file belongs to the run, which keeps it through the assignment; the
        // assembled run lets go of it so that it has nothing to free.
        assembled->m_pProcessFile = nullptr;
        assembled->m_bProcessFileBorrowed = 0;
        assembled->m_bShowBaseRun = run->IsOverlayVisible(0);
        // Starts at 1 because overlay 0 has become the base.
        for (int i = 1; i < static_cast<int>(run->m_aOverlays.size()); ++i) {
            CVekfile* from = run->GetOverlay(i);
            if (!from)
                continue;
            CVekfile* copy = CopyRunSharingProcessFile(*from);
            copy->DeleteOverlays();
            const int at = assembled->AddOverlay(copy);
            if (at < 0)
                delete copy;
            else
                assembled->SetOverlayVisible(at, run->IsOverlayVisible(i));
        }
        assembled->SyncOverlays();
        AssignKeepingProcessFile(*run, *assembled);
        assembled.reset();
        noted.PutBack(*run, true);
    }
    // The selection counts the base run as 0 and the first overlay as 1, so -1 becomes 0 and
    // overlay 2 becomes 3.
    if (CFurnaceSurveyAnalysisParameters* survey = MultiLoggerSurveyParameters(*run))
        survey->RemoveProbeSelectionRun(index + 1);
    return true;
}

// ---------------------------------------------------------------------------
// Taking one logger out of a set

int CVekfile::RemoveLoggerRun(int index)
{
    const auto isMember = [](const CVekfile* run) {
        return run != nullptr && (run->m_bMultiLogger || run->m_bLiveGroupMember);
    };
    // An overlay is taken out whole, together with its own overlays. The base run cannot leave, as
    // it holds the set, so below it takes over the data of the first member instead.
    if (index >= 0) {
        CVekfile* overlay = GetOverlay(index);
        if (!RemoveOverlay(index))
            return 0;
        if (overlay) {
            overlay->DeleteOverlays(0);
            delete overlay;
        }
        return 1;
    }
    int first = -1;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()) && first < 0; ++i)
        if (isMember(m_aOverlays[static_cast<std::size_t>(i)]))
            first = i;
    // Without another member there is no data to take over, and the run stays as it is.
    if (first < 0)
        return 0;
    CVekfile* next = m_aOverlays[static_cast<std::size_t>(first)];
    // Read before the overlay is removed, after which the index stands for another one.
    const int nextShown = IsOverlayVisible(first);
    // The logger's own data trade places: this run takes the member's, the
    // member (deleted below) takes this run's.
    using std::swap;
    // Swapping moves the data without copying and leaves each pointer with exactly one owner. What
    // is not in the list, such as the file name, the memos, the run type and the overlays, stays
    // with this run.
    swap(m_aProbeResults, next->m_aProbeResults);
    swap(m_aBackupProbeResults, next->m_aBackupProbeResults);
    swap(m_anSmoothingFactors, next->m_anSmoothingFactors);
    swap(m_aExtraProbeResults, next->m_aExtraProbeResults);
    // The pointer and its ownership flag have to move together, or the parameters could be freed
    // twice or not at all.
    swap(m_pResetParameters, next->m_pResetParameters);
    swap(m_bOwnsResetParameters, next->m_bOwnsResetParameters);
    swap(m_pCalibrationDetails, next->m_pCalibrationDetails);
    swap(m_pLoggerStatistics, next->m_pLoggerStatistics);
    swap(m_pTelemetryParameters, next->m_pTelemetryParameters);
    swap(m_pProbeCalibrationOffsets, next->m_pProbeCalibrationOffsets);
    swap(m_pLoggerMeasurementOffsets, next->m_pLoggerMeasurementOffsets);
    swap(m_pLoggerPassFailParameters, next->m_pLoggerPassFailParameters);
    swap(m_aCalCertInfo, next->m_aCalCertInfo);
    swap(m_strLogger, next->m_strLogger);
    swap(m_wTelemetryTx, next->m_wTelemetryTx);
    swap(m_nLoggerType, next->m_nLoggerType);
    swap(m_nMultiLoggerNumber, next->m_nMultiLoggerNumber);
    swap(m_dtDownload, next->m_dtDownload);
    swap(m_dtStart, next->m_dtStart);
    swap(m_aStartTimes, next->m_aStartTimes);
    swap(m_tempLoggerInternal, next->m_tempLoggerInternal);
    swap(m_dtCorrection, next->m_dtCorrection);
    swap(m_strCorrection, next->m_strCorrection);
    swap(m_nStopReason, next->m_nStopReason);
    swap(m_bRealTime, next->m_bRealTime);
    swap(m_bTelemetry, next->m_bTelemetry);
    swap(m_nLiveState, next->m_nLiveState);
    swap(m_bFirstLiveReading, next->m_bFirstLiveReading);
    swap(m_nLoggerWarning, next->m_nLoggerWarning);
    swap(m_nMissedSamples, next->m_nMissedSamples);
    swap(m_dMissedPercent, next->m_dMissedPercent);
    swap(m_nLongestGapStart, next->m_nLongestGapStart);
    swap(m_nLongestGap, next->m_nLongestGap);
    swap(m_nReadingCount, next->m_nReadingCount);
    swap(m_nReadingCountHigh, next->m_nReadingCountHigh);
    // The channel count goes with the probes, since OffsetLoggerProbeNumbers works out the other
    // loggers' numbers from it.
    swap(m_nOrdinaryChannels, next->m_nOrdinaryChannels);
    swap(m_bOffsetProbeNumbers, next->m_bOffsetProbeNumbers);
    swap(m_anTelemetryRx, next->m_anTelemetryRx);
    swap(m_nNoiseRejection, next->m_nNoiseRejection);
    swap(m_debugLogBytes, next->m_debugLogBytes);
    swap(m_configBytes, next->m_configBytes);
    swap(m_bSampleIntervalsSet, next->m_bSampleIntervalsSet);
    m_bShowBaseRun = nextShown ? 1 : 0;
    // The member now holds the data of the logger being taken out, so removing and deleting it
    // completes the exchange.
    RemoveOverlay(first);
    next->DeleteOverlays(0);
    delete next;
    return 1;
}
