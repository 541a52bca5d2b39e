// The results sets a run owns: copies of what it is given, freed with the
// run, emptied when the run is cleared and copied with it. The copies are
// made and freed by the keeper the analysis side installs.
#include "kalvix/model/run/results_set_keeper.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/foundation/maths/unset.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A results set exists only where the analysis code is part of the program,
// and that code installs the keeper at start-up.
const CResultsSetKeeper& Keeper()
{
    // Asked for anew on each call, so nothing here holds a stale pointer. Lookups that must still
    // answer without the analysis side call GetResultsSetKeeper themselves and handle null instead
    // of coming through here.
    const CResultsSetKeeper* keeper = GetResultsSetKeeper();
    if (keeper == nullptr)
        throw std::logic_error("results sets need the analysis library");
    return *keeper;
}

}  // namespace

// The caller keeps ownership of the set passed in. The copy goes to the end of the list, so the
// indexes of the sets already held do not change.
void CVekfile::AddResultsSet(const CResultsSet& set)
{
    m_aResultsSets.push_back(Keeper().Copy(set));
}

// The pointer is borrowed and dangles once the sets are deleted or replaced. Null can mean a bad
// index or an empty slot, so callers must be ready for it even when the index is in range.
CResultsSet* CVekfile::GetResultsSet(int index) const
{
    if (index < 0 || index >= GetResultsSetCount())
        return nullptr;
    return m_aResultsSets[static_cast<size_t>(index)];
}

void CVekfile::DeleteResultsSets()
{
    // The keeper is asked for once a non-null set turns up, so a run without sets can be emptied
    // in a program that has no keeper, without an exception.
    for (CResultsSet* set : m_aResultsSets)
        if (set != nullptr)
            Keeper().Delete(set);
    m_aResultsSets.clear();
}

// Works on this run's list alone: overlays are left as they are and the copies are not attached to
// the run. CopyResultsSetsFrom also clears the visible overlays and attaches.
void CVekfile::CopyResultsSetsListFrom(const CVekfile& source)
{
    // Without this test DeleteResultsSets would free the sets that are about to be read.
    if (&source == this)
        return;
    DeleteResultsSets();
    m_aResultsSets.reserve(source.m_aResultsSets.size());
    // An empty slot is copied as an empty slot, so a set keeps its index: from {A, null, B} the
    // copy of B is again at index 2.
    for (const CResultsSet* set : source.m_aResultsSets)
        m_aResultsSets.push_back(set != nullptr ? Keeper().Copy(*set) : nullptr);
}

void CVekfile::CopyResultsSetsFrom(const CVekfile& source)
{
    // Copies are taken first: the source may be this run or one of the
    // overlays cleared below.
    const CResultsSetKeeper& keeper = Keeper();
    std::vector<CResultsSet*> copies;
    copies.reserve(source.m_aResultsSets.size());
    for (const CResultsSet* set : source.m_aResultsSets)
        copies.push_back(set ? keeper.Copy(*set) : nullptr);
    // Clears this run's sets and, when it had any, those of its visible overlays too. From here on
    // the source's own sets may be gone, so only the copies may be read.
    ResetResultsSets(true, false, 0);
    ReplaceResultsSets(copies);
    // ReplaceResultsSets stored copies of its own, so the temporary ones still belong to this
    // method and would leak here.
    for (CResultsSet* set : copies)
        if (set)
            keeper.Delete(set);
    // ReplaceResultsSets does not attach what it stores, so the new sets are attached to this run
    // as the last step.
    for (CResultsSet* set : m_aResultsSets)
        if (set)
            keeper.Attach(*set, this);
}

// Takes over the results, alarms and verdicts of another run holding the same list of sets. On
// false the alarms, run status and whole-run verdict are untouched, and the second round of
// TakeResults has not started.
bool CVekfile::TakeCalculatedResults(CVekfile& calculated)
{
    const CResultsSetKeeper& keeper = Keeper();
    if (calculated.m_aResultsSets.size() != m_aResultsSets.size())
        return false;
    // Both lists must match slot by slot: an empty slot against a filled one refuses the whole
    // transfer. This round passes true and decides; the next passes false and its answers are not
    // looked at.
    for (std::size_t i = 0; i < m_aResultsSets.size(); ++i) {
        CResultsSet* mine = m_aResultsSets[i];
        CResultsSet* theirs = calculated.m_aResultsSets[i];
        if ((mine == nullptr) != (theirs == nullptr) || (mine != nullptr && !keeper.TakeResults(*mine, *theirs, true)))
            return false;
    }
    for (std::size_t i = 0; i < m_aResultsSets.size(); ++i)
        if (m_aResultsSets[i] != nullptr)
            keeper.TakeResults(*m_aResultsSets[i], *calculated.m_aResultsSets[i], false);
    CopyAlarmsFrom(calculated, true);
    m_nRunStatus = calculated.m_nRunStatus;
    m_nWholeRunVerdict = calculated.m_nWholeRunVerdict;
    return true;
}

void CVekfile::CopyResultsSetsToOverlays()
{
    // GetOverlay may give null, and hidden overlays are served as well as visible ones, unlike in
    // ResetResultsSets.
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i)
        if (CVekfile* overlay = GetOverlay(i))
            overlay->CopyResultsSetsFrom(*this);
}

CAnalysis* CVekfile::FindAnalysis(int type, int category, int instance) const
{
    // The sets are searched in list order and the first match wins, so when two sets hold a
    // matching analysis the one with the lower index is returned.
    for (const CResultsSet* set : m_aResultsSets) {
        if (set == nullptr)
            continue;
        if (CAnalysis* analysis = Keeper().FindAnalysis(*set, type, category, instance))
            return analysis;
    }
    return nullptr;
}

// With clear the sets are emptied, without it they are attached to this run again. With oneType
// only sets whose first analysis has the given type are touched; otherwise analysisType is
// ignored, which is why callers pass 0 or 99.
int CVekfile::ResetResultsSets(bool clear, bool oneType, int analysisType)
{
    // An empty list ends the call before the overlays are visited. The result 0 reports this case;
    // 1 says that the run had sets.
    if (m_aResultsSets.empty())
        return 0;
    const CResultsSetKeeper& keeper = Keeper();
    for (CResultsSet* set : m_aResultsSets) {
        if (!set)
            continue;
        // The types are compared as 16-bit values, so 65549 (65536 + 13) would match type 13.
        if (oneType && static_cast<short>(keeper.GetFirstAnalysisType(*set)) != static_cast<short>(analysisType))
            continue;
        if (clear)
            keeper.Clear(*set);
        else
            keeper.Attach(*set, this);
    }
    // Clearing by type keeps the emptied sets in their slots, so indexes stay valid. A full clear
    // frees the sets and gives the list's memory back.
    if (clear && !oneType) {
        DeleteResultsSets();
        m_aResultsSets.shrink_to_fit();
    }
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i)
        if (CVekfile* overlay = GetOverlay(i); overlay && IsOverlayVisible(i))
            overlay->ResetResultsSets(clear, oneType, analysisType);
    return 1;
}

void CVekfile::SetAnalysesZoom(const CZoom* zoom)
{
    // Leaves before Keeper() is called, which would throw in a program without the analysis side.
    if (m_aResultsSets.empty())
        return;
    const CResultsSetKeeper& keeper = Keeper();
    for (CResultsSet* set : m_aResultsSets)
        if (set)
            keeper.SetAnalysesWindow(*set, zoom);
}

// ---------------------------------------------------------------------------
// Looking sets and analyses up

CResultsSet* CVekfile::FindResultsSet(int kind, int category, int analysisType, int* index) const
{
    // Only kinds 0 and 1 are looked up. For kind 0 the type of the first analysis must match too;
    // for kind 1 kind and category suffice and analysisType plays no part.
    if (kind != 0 && kind != 1)
        return nullptr;
    const CResultsSetKeeper* keeper = GetResultsSetKeeper();
    if (!keeper)
        return nullptr;
    for (int i = 0; i < static_cast<int>(m_aResultsSets.size()); ++i) {
        CResultsSet* set = m_aResultsSets[static_cast<std::size_t>(i)];
        if (!set || keeper->GetKind(*set) != kind || keeper->GetCategory(*set) != category)
            continue;
        if (kind == 0 &&
            static_cast<short>(keeper->GetFirstAnalysisType(*set)) != static_cast<short>(analysisType))
            continue;
        // Written on success only, so a caller's index keeps its former value when null is
        // returned.
        if (index)
            *index = i;
        return set;
    }
    return nullptr;
}

CResultsSet* CVekfile::FindResultsSetByCategory(int category) const
{
    const CResultsSetKeeper* keeper = GetResultsSetKeeper();
    if (!keeper)
        return nullptr;
    for (CResultsSet* set : m_aResultsSets)
        if (set && keeper->GetCategory(*set) == category)
            return set;
    return nullptr;
}

// The given sets stay the caller's. They must not be the pointers this run holds, because those
// are freed before the copying starts; CopyResultsSetsFrom passes separate copies for this reason.
void CVekfile::ReplaceResultsSets(const std::vector<CResultsSet*>& sets)
{
    DeleteResultsSets();
    m_aResultsSets.shrink_to_fit();
    m_aResultsSets.reserve(sets.size());
    for (const CResultsSet* set : sets)
        m_aResultsSets.push_back(set ? Keeper().Copy(*set) : nullptr);
}

CAnalysisResults* CVekfile::GetAnalysisResults(int kind, int category, int analysisType) const
{
    const CResultsSet* set = FindResultsSet(kind, category, analysisType);
    if (!set)
        return nullptr;
    // The set found need not start with this type: for kind 1 the type was not compared, so the
    // set is searched here and may turn out not to hold it.
    const CAnalysis* analysis = Keeper().FindFirstOfType(*set, analysisType);
    return analysis ? Keeper().GetResults(*analysis) : nullptr;
}

unsigned CVekfile::GetAnalysisFlags(int analysisType, int category, int instance) const
{
    const CAnalysis* analysis = FindAnalysis(analysisType, category, instance);
    // Zero stands both for no flags set and for no such analysis.
    return analysis ? Keeper().GetFlags(*analysis) : 0u;
}

// Category comes before the type here, while GetAnalysisFlags and FindAnalysis take the type
// first. All are ints, so a swapped call compiles without a word.
void CVekfile::SetAnalysisFlags(int category, int analysisType, int instance, unsigned flags, bool withOverlays)
{
    if (CAnalysis* analysis = FindAnalysis(analysisType, category, instance))
        Keeper().SetFlags(*analysis, flags);
    // Overlays are called with withOverlays false, so the change goes one level deep. Hidden
    // overlays get the flags as well, and they do so even if this run has no such analysis.
    if (withOverlays)
        for (CVekfile* overlay : m_aOverlays)
            if (overlay)
                overlay->SetAnalysisFlags(category, analysisType, instance, flags, false);
}

// ---------------------------------------------------------------------------
// Status

int CVekfile::GetResultsSetStatus(int index, bool withOverlays) const
{
    const CResultsSet* set = GetResultsSet(index);
    // A missing set counts as 2, the value that lets the other runs decide. 0 outranks 1, and 1
    // outranks 2: with 2 here and overlays giving 2 and 1 the answer is 1; one visible overlay
    // giving 0 makes it 0.
    const int own = set ? Keeper().GetPassFailStatus(*set) : 2;
    if (own == 0)
        return 0;
    int status = own;
    if (withOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (!overlay || !IsOverlayVisible(i))
                continue;
            const int other = overlay->GetResultsSetStatus(index, false);
            if (other == 0)
                return 0;
            if (other == 1)
                status = 1;
        }
    }
    return status;
}

int CVekfile::GetResultsVerdict() const
{
    int verdict = GetResultsStatus(true);
    // The lowest status wins and the loop stops once it reaches 0. Starting from 2, set statuses
    // 2, 1, 2 give 1. Visible overlays are counted in through GetResultsSetStatus, for the indexes
    // this run has.
    for (int i = 0; verdict > 0 && i < GetResultsSetCount(); ++i)
        verdict = std::min(verdict, GetResultsSetStatus(i, true));
    return verdict;
}

bool CVekfile::AreResultsOverZoom() const
{
    if (m_nZoomMode != 2 && m_nZoomMode != 3)
        return false;
    const CZoom& shown = m_zoomUser;
    // True when the user's range is not empty and cuts something off. With a full range of 0 to
    // 100 s, 20 to 100 s gives true, while 0 to 120 s and the empty 50 to 50 s give false.
    return shown.GetEndTime() > shown.GetStartTime() &&
           (shown.GetStartTime() > m_zoomFull.GetStartTime() || shown.GetEndTime() < m_zoomFull.GetEndTime());
}

int CVekfile::GetResultsStatus(bool toleranceAlarm) const
{
    // Only 0 is reported from the sets; a set with status 1 does not change the result here, and
    // GetResultsVerdict brings it in.
    for (const CResultsSet* set : m_aResultsSets)
        if (set && Keeper().GetPassFailStatus(*set) == 0)
            return 0;
    if (toleranceAlarm) {
        const CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
        if (recipe && recipe->IsToleranceAlarmEnabled() && GetAlarmCount() > 0)
            return 0;
    }
    return 2;
}

// ---------------------------------------------------------------------------
// Alarms

bool CVekfile::HasAlarm(int code, bool searchOverlays, int itemIndex, bool checkSource, int source) const
{
    for (const CAlarm* alarm : m_aAlarms) {
        if (!alarm || alarm->GetTextCode() != code)
            continue;
        // A negative itemIndex matches alarms of whatever item.
        if (itemIndex >= 0 && alarm->m_nItemIndex != itemIndex)
            continue;
        if (checkSource && alarm->GetSource() != source)
            continue;
        return true;
    }
    // Only multi-logger overlays are asked, with searchOverlays false so that the search stops one
    // level down.
    if (searchOverlays)
        for (const CVekfile* overlay : m_aOverlays)
            if (overlay && overlay->m_bMultiLogger && overlay->HasAlarm(code, false, itemIndex, checkSource, source))
                return true;
    return false;
}

// Overwrites the stored alarm in place, so pointers to it stay valid. It does not add: a bad index
// or an empty slot gives false.
bool CVekfile::SetAlarm(int index, const CAlarm& alarm)
{
    if (index < 0 || index >= static_cast<int>(m_aAlarms.size()) || !m_aAlarms[static_cast<std::size_t>(index)])
        return false;
    *m_aAlarms[static_cast<std::size_t>(index)] = alarm;
    return true;
}

bool CVekfile::SetAlert(int index, const CAlarm& alert)
{
    if (index < 0 || index >= static_cast<int>(m_aAlerts.size()) || !m_aAlerts[static_cast<std::size_t>(index)])
        return false;
    *m_aAlerts[static_cast<std::size_t>(index)] = alert;
    return true;
}

// This run comes first, then the overlays in order, so callers that take the first hit prefer the
// base run. The list can be empty, and its pointers are borrowed.
std::vector<const CVekfile*> CVekfile::ShownRunsForResults(bool withOverlays, bool shownOnly) const
{
    std::vector<const CVekfile*> runs;
    if (!shownOnly || m_bShowBaseRun)
        runs.push_back(this);
    if (withOverlays)
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i)
            if (const CVekfile* overlay = GetOverlay(i); overlay && (!shownOnly || IsOverlayVisible(i)))
                runs.push_back(overlay);
    return runs;
}

CAnalysisResults* CVekfile::GetFirstAnalysisOutput(bool withOverlays, bool shownOnly) const
{
    // An analysis without results does not end the search; the next run is tried.
    for (const CVekfile* run : ShownRunsForResults(withOverlays, shownOnly))
        if (const CAnalysis* analysis = run->FindAnalysis(CAreaUnderCurveAnalysisParameters::kTypeCode, 0, 0))
            if (CAnalysisResults* results = Keeper().GetResults(*analysis))
                return results;
    return nullptr;
}

void CVekfile::FindSteepestSlope(bool includeOverlays, int setIndex, int analysisType, int measurementType,
                                 int& probeIndex, double& steepest, CMilliseconds& time,
                                 const std::vector<int>* filter) const
{
    // Starting at 0 with a strict comparison means that only rising slopes count and that ties
    // keep the first one found. When nothing qualifies, probeIndex and time are left as the caller
    // set them.
    steepest = 0.0;
    for (const CVekfile* run : ShownRunsForResults(includeOverlays, true)) {
        const CResultsSet* set = run->GetResultsSet(setIndex);
        if (!set)
            continue;
        const CResultsSetKeeper& keeper = Keeper();
        const CAnalysis* analysis = keeper.FindAnalysis(*set, analysisType, keeper.GetCategory(*set), measurementType);
        if (!analysis || analysisType != CSlopeAnalysisParameters::kTypeCode)
            continue;
        int number = 0;
        for (int i = 0; i < static_cast<int>(run->m_aProbeResults.size()); ++i) {
            const CProbeResult* probe = run->m_aProbeResults[static_cast<std::size_t>(i)];
            if (!probe || probe->GetMeasurementType() != measurementType)
                continue;
            // The row counts probes of this measurement type, including disabled and excluded
            // ones, so it must advance before they are skipped. For types 0, 4, 0, 0 and a wanted
            // type 0, probes 0, 2 and 3 are rows 0, 1 and 2.
            const int row = number++;
            // The filter goes by probe index, not by row. Probes beyond its end, or a null filter,
            // exclude nothing.
            const bool excluded = filter && i < static_cast<int>(filter->size()) && (*filter)[static_cast<std::size_t>(i)] == 0;
            if (!probe->IsEnabled() || excluded)
                continue;
            double value = 0.0;
            CMilliseconds at;
            if (keeper.GetSlopeResult(*analysis, row, value, at) && IsValidFiniteValue(value) && value > steepest) {
                steepest = value;
                time = at;
                // An index within the run being looked at, which may be an overlay; the run itself
                // is not reported.
                probeIndex = i;
            }
        }
    }
}

int CVekfile::GetF0DisplayCheckState() const
{
    const CResultsSetKeeper* keeper = GetResultsSetKeeper();
    if (!keeper)
        return 0;
    // The first set that starts with this analysis type decides; 0 is also the answer when there
    // is none.
    for (const CResultsSet* set : m_aResultsSets) {
        if (!set || static_cast<short>(keeper->GetFirstAnalysisType(*set)) != CF0AnalysisParameters::kTypeCode)
            continue;
        if (const CAnalysis* analysis = keeper->FindFirstOfType(*set, CF0AnalysisParameters::kTypeCode))
            return keeper->GetDisplayCheckState(*analysis);
    }
    return 0;
}

bool CVekfile::IsRunCheckPassed(const CRunCheck* check) const
{
    // A null check counts as not passed, and is settled before Keeper() could throw.
    return check && Keeper().IsEveryCheckPassed(*check);
}

void ApplyFurnaceSurveyParametersToRunCheck(CVekfile* run, int value, CRunCheck* check)
{
    // A null run, a missing recipe or a null check makes this a no-op, and so does a recipe
    // without survey parameters.
    CRecipe* recipe = run ? run->GetRecipe() : nullptr;
    if (!check || !recipe)
        return;
    if (CAnalysisParameters* parameters = recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
        Keeper().ApplyFurnaceSurveyParameters(*check, parameters, value);
}

bool CVekfile::HasAnalysisOutput() const
{
    if (IsFurnaceSurveyWithSetPoints() || m_bHasExtraResults)
        return true;
    for (const CAlarm* alarm : m_aAlarms)
        if (alarm && alarm->GetWarning() == 1)
            return true;
    if (const CResultsSetKeeper* keeper = GetResultsSetKeeper())
        for (const CResultsSet* set : m_aResultsSets)
            if (set && keeper->ReportsResults(*set))
                return true;
    // An overlay is judged by its own alarms and sets; the recipe's tolerance alarm below counts
    // for the base run only, as in AddToleranceCurveAlarms.
    if (m_bIsOverlay)
        return false;
    const CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    return recipe && recipe->IsToleranceAlarmEnabled() && recipe->IsToleranceCurveSelected(recipe->GetToleranceAlarmCurve());
}

bool CVekfile::GetHumidityRange(double& low, double& high, int humidityUnit, bool withOverlays)
{
    // These starting values remain when nothing contributes, so callers must test the returned
    // bool before using low and high.
    low = kUnsetInvalid;
    high = -kUnsetInvalid;
    bool any = false;
    const CResultsSetKeeper* keeper = GetResultsSetKeeper();
    if (m_bShowBaseRun && keeper)
        any = keeper->GetHumidityRange(*this, humidityUnit, low, high);
    if (withOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            CVekfile* overlay = GetOverlay(i);
            double overlayLow = 0.0, overlayHigh = 0.0;
            // The overlay writes to its own pair, so its starting values cannot reach the joint
            // range when it has no humidity to report.
            if (!overlay || !IsOverlayVisible(i) ||
                !overlay->GetHumidityRange(overlayLow, overlayHigh, humidityUnit, false))
                continue;
            low = std::min(low, overlayLow);
            high = std::max(high, overlayHigh);
            any = true;
        }
    }
    return any;
}
