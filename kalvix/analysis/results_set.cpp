/*
 * Holds an ordered list of owned analyses for a run, calculates them, and keeps track of which
 * alarms each one put into which run's alarm list. All full calculations pass through
 * CalculateSets, which flattens the sets into one item list and runs it in stretches, either one
 * analysis at a time or side by side with alarms captured and released in item order. What is
 * noted there, the raised alarms and where they began, is what lets RecalculateAnalysis later swap
 * one analysis's alarms in place. Changing the run, copying or taking results drops those notes,
 * so a full calculation has to come before the next single one. The keeper class at the end offers
 * the same operations to the run model through an interface installed during static
 * initialisation.
 */
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysis/results/furnace_survey_analysis_results.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/analysis_plateau_measures.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/analysis/results/humidity_analysis_results.h"
#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/model/parameters/humidity_analysis_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/run/alarm_capture.h"
#include "kalvix/model/run/failed_readings.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/results_set_keeper.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/foundation/worker_pool.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>
#include <exception>

// The list of analyses is still empty here, so the deletion loop in CopyFrom has nothing to free
// and the assignment path can be shared.
CResultsSet::CResultsSet(const CResultsSet& other) : CObject()
{
    CopyFrom(other);
}

CResultsSet& CResultsSet::operator=(const CResultsSet& other)
{
    // Self-assignment must be caught here: CopyFrom deletes its own analyses before it clones the
    // other's, which would then be the same freed objects.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CResultsSet::~CResultsSet()
{
    Clear();
}

// Analyses are cloned, since each set deletes its own, while the run pointer is merely shared.
// Null entries are kept as null so that indexes in the copy match those in the source.
void CResultsSet::CopyFrom(const CResultsSet& other)
{
    m_strName = other.m_strName;
    m_nNameId = other.m_nNameId;
    m_pVekfile = other.m_pVekfile;
    m_bCalculated = other.m_bCalculated;
    for (CAnalysis* analysis : m_analyses)
        delete analysis;
    m_analyses.clear();
    for (const CAnalysis* analysis : other.m_analyses)
        m_analyses.push_back(analysis != nullptr ? analysis->Clone() : nullptr);
    m_nKind = other.m_nKind;
    m_nCategory = other.m_nCategory;
    // The same options as the source's, kept alive while the copy shows
    // them: the source may go first.
    m_displayOptions = other.m_displayOptions;
    // The measured times come along, so the copy's first side-by-side calculation can already
    // order its parts by length.
    m_workMs = other.m_workMs;
    // The alarms noted are the source's, on its runs.
    m_raised.clear();
    m_alarmStarts.clear();
    // With this at 0, RecalculateAnalysis answers -1 on the copy until CalculateSets has run for
    // it.
    m_bRaisedKnown = 0;
}

// A null entry counts as an analysis that cannot calculate, whereas an empty set answers 1.
int CResultsSet::CanCalculate()
{
    for (CAnalysis* analysis : m_analyses)
        if (analysis == nullptr || !analysis->CanCalculate())
            return 0;
    return 1;
}

// Deletes the analyses, so pointers obtained from GetAnalysis or FindAnalysis dangle afterwards.
// The kind and the category keep their values.
void CResultsSet::Clear()
{
    for (CAnalysis* analysis : m_analyses)
        delete analysis;
    m_analyses.clear();
    m_pVekfile = nullptr;
    m_strName = CString();
    m_nNameId = 0;
    m_bCalculated = 0;
    m_displayOptions.Reset();
    m_workMs.clear();
    m_raised.clear();
    m_alarmStarts.clear();
    m_bRaisedKnown = 0;
}

// Stores a clone, so the caller keeps its own object and may destroy it at once. Later changes to
// that object do not reach the set; use GetAnalysis or FindAnalysis to get at the stored one.
void CResultsSet::AddAnalysis(const CAnalysis* analysis)
{
    m_analyses.push_back(analysis != nullptr ? analysis->Clone() : nullptr);
}

// Only negative indexes throw. An index past the end is left to the callers, which answer it with
// null or kTypeNone.
void CResultsSet::CheckIndex(int index) const
{
    if (index < 0)
        AfxThrowInvalidArgException();
}

CAnalysis* CResultsSet::GetAnalysis(int index) const
{
    CheckIndex(index);
    return index < GetAnalysisCount() ? m_analyses[static_cast<size_t>(index)] : nullptr;
}

// The first match in list order wins, and its position goes to index when that is given. On no
// match index is left untouched, so a caller has to test the returned pointer and not the
// position.
CAnalysis* CResultsSet::FindAnalysis(int type, int instance, int* index) const
{
    const auto wanted = static_cast<short>(type);
    for (int i = 0; i < GetAnalysisCount(); ++i) {
        CAnalysis* analysis = m_analyses[static_cast<size_t>(i)];
        if (analysis != nullptr && analysis->GetType() == wanted && analysis->GetInstance() == instance) {
            if (index != nullptr)
                *index = i;
            return analysis;
        }
    }
    return nullptr;
}

int CResultsSet::GetAnalysisType(int index) const
{
    CheckIndex(index);
    const CAnalysis* analysis = index < GetAnalysisCount() ? m_analyses[static_cast<size_t>(index)] : nullptr;
    return analysis != nullptr ? analysis->GetType() : kTypeNone;
}

// The noted alarms point at the former run and its overlays, so they are dropped before the
// analyses are moved to the new run.
void CResultsSet::SetVekfile(CVekfile* run)
{
    m_pVekfile = run;
    m_raised.clear();
    m_alarmStarts.clear();
    m_bRaisedKnown = 0;
    for (CAnalysis* analysis : m_analyses)
        if (analysis != nullptr)
            analysis->SetVekfile(run);
}

// An id of 0 or below loads no text and leaves the name empty, but the id itself is still stored.
void CResultsSet::SetNameId(int id)
{
    m_strName = CString();
    if (id > 0)
        m_strName = CString(LoadStringText(static_cast<std::uint32_t>(id)));
    m_nNameId = id;
}

// A free text replaces a name from the string table, so the id goes back to 0; SetNameId works the
// other way round.
void CResultsSet::SetName(const CString& name)
{
    m_strName = name;
    m_nNameId = 0;
}

// Index -1 asks for the set's own options. A valid index prefers the options of that analysis and
// falls back to the set's own, as does an index out of range, so the result is null only when
// neither exists.
CAnalysisDisplayOptions* CResultsSet::GetDisplayOptions(int index) const
{
    CAnalysisDisplayOptions* own = m_displayOptions.Get();
    if (index == -1 && own != nullptr)
        return own;
    if (index >= 0 && index < GetAnalysisCount()) {
        const CAnalysis* analysis = m_analyses[static_cast<size_t>(index)];
        if (analysis != nullptr && analysis->GetDisplayOptions() != nullptr)
            return analysis->GetDisplayOptions();
    }
    return own;
}

namespace {

// The runs whose alarm lists the analyses of a run may write: the run, its
// base run when it is an overlay, and the overlays of that base.
void AddAlarmRuns(CVekfile* run, std::vector<CVekfile*>& runs)
{
    if (run == nullptr)
        return;
    // Starting from the base makes the answer cover the same runs whichever of them is passed in.
    // For overlay B of base A with overlays B and C the order is B, A, C; the second B is dropped
    // by the duplicate test.
    CVekfile* base = run->GetBaseRun() != nullptr ? run->GetBaseRun() : run;
    auto add = [&runs](CVekfile* one) {
        if (one != nullptr && std::find(runs.begin(), runs.end(), one) == runs.end())
            runs.push_back(one);
    };
    add(run);
    add(base);
    for (int i = 0; i < base->GetOverlayCount(); ++i)
        add(base->GetOverlay(i));
}

// Where the alarms appear in the run's list one after the other, starting
// at or after `from`; -1 when they do not.
int FindAlarms(const CVekfile& run, const std::vector<CAlarm>& alarms, int from)
{
    const int count = run.GetAlarmCount();
    const int length = static_cast<int>(alarms.size());
    // Compares the whole block at each possible start. With 5 alarms in the list and 2 wanted,
    // starts 0 to 3 are tried. An empty block matches at once at the first start, which is why
    // RecalculateAnalysis handles that case itself.
    for (int start = std::max(from, 0); start + length <= count; ++start) {
        int k = 0;
        while (k < length && *run.GetAlarm(start + k) == alarms[static_cast<size_t>(k)])
            ++k;
        if (k == length)
            return start;
    }
    return -1;
}

} // namespace

// Duplicates are removed across analyses as well, because AddAlarmRuns searches the shared vector.
// The order follows the first analysis that reaches each run.
std::vector<CVekfile*> CResultsSet::GetAlarmRuns() const
{
    std::vector<CVekfile*> runs;
    for (const CAnalysis* analysis : m_analyses)
        if (analysis != nullptr)
            AddAlarmRuns(analysis->GetVekfile(), runs);
    return runs;
}

// Walks the analyses in set order and each one's alarms in the order raised. That equals the order
// in which they went into the run's list, which FindAlarms relies on to find them as one block.
std::vector<CAlarm> CResultsSet::GetRaisedAlarms(const CVekfile* run) const
{
    std::vector<CAlarm> alarms;
    for (const auto& raised : m_raised)
        for (const auto& [on, alarm] : raised)
            if (on == run)
                alarms.push_back(alarm);
    return alarms;
}

int CResultsSet::CalculateAll()
{
    return CalculateSets({this});
}

// The analyses of the sets, in the sets' order, with what each raised.
struct CResultsSet::SCalculation
{
    struct SItem
    {
        CResultsSet* set;
        int index;
        int calculated = 0;
    };
    std::vector<SItem> items;
    std::vector<CVekfile*> runs;
    // Turns false when an analysis leaves a run with fewer alarms than it found. From then on
    // alarms cannot be matched to analyses by counting, and no set of the call is marked as known.
    bool known = true;

    CAnalysis* Analysis(size_t i) const { return items[i].set->m_analyses[static_cast<size_t>(items[i].index)]; }
    // A null analysis is not alone, so it joins a stretch and simply ends up as not calculated. An
    // analysis that changes only its own kind is not alone either, because CalculateSideBySide
    // keeps its kind in one part.
    bool Alone(size_t i) const
    {
        return Analysis(i) != nullptr && Analysis(i)->IsCalculatedAlone() && !Analysis(i)->ChangesOnlyItsKind();
    }
    // Before a set's first analysis puts its alarms into the runs: where
    // they begin.
    void NoteStart(size_t i)
    {
        // Only the first item of a set records the counts. It must be called before that item's
        // alarms enter the lists, and after those of the preceding sets have, or the start would
        // be wrong.
        if (items[i].index != 0)
            return;
        for (const CVekfile* run : runs)
            items[i].set->m_alarmStarts.emplace_back(run, run->GetAlarmCount());
    }
    // Valid only once CalculateSets has sized m_raised to the number of analyses.
    std::vector<std::pair<CVekfile*, CAlarm>>& Raised(size_t i)
    {
        return items[i].set->m_raised[static_cast<size_t>(items[i].index)];
    }
    // Grows the list on demand, with 0 for analyses not yet timed. Since it may resize a vector
    // shared by the whole set, it is called outside the parts, never from the threads that
    // calculate them.
    double& WorkMs(size_t i)
    {
        std::vector<double>& work = items[i].set->m_workMs;
        work.resize(items[i].set->m_analyses.size(), 0.0);
        return work[static_cast<size_t>(items[i].index)];
    }
};

int CResultsSet::CalculateSets(const std::vector<CResultsSet*>& sets)
{
    SCalculation calculation;
    for (CResultsSet* set : sets) {
        // Cleared first and set again only at the end, so an exception on the way leaves the set
        // marked as unknown.
        set->m_bRaisedKnown = 0;
        set->m_raised.assign(set->m_analyses.size(), {});
        set->m_alarmStarts.clear();
        for (int i = 0; i < set->GetAnalysisCount(); ++i)
            calculation.items.push_back({set, i});
        for (CVekfile* run : set->GetAlarmRuns())
            if (std::find(calculation.runs.begin(), calculation.runs.end(), run) == calculation.runs.end())
                calculation.runs.push_back(run);
    }
    // No analysis takes a failed thermocouple's readings.
    const CFailedReadingsLeftOut leftOut(calculation.runs);
    // Stretches of analyses that may run side by side, each kind that is
    // calculated alone between them on its own.
    const size_t count = calculation.items.size();
    // For items A, B, X, C with X alone, this runs A and B as one stretch, then X, then C. A later
    // stretch starts only when the one before has finished and its alarms are in the lists.
    for (size_t first = 0; first < count;) {
        if (calculation.Alone(first)) {
            CalculateNoting(calculation, first);
            ++first;
            continue;
        }
        size_t end = first + 1;
        while (end < count && !calculation.Alone(end))
            ++end;
        CalculateSideBySide(calculation, first, end);
        first = end;
    }
    int result = 1;
    for (CResultsSet* set : sets) {
        int all = 1;
        for (const SCalculation::SItem& item : calculation.items)
            if (item.set == set && !item.calculated)
                all = 0;
        // Set even if an analysis failed; failure shows only in the returned value, which is 0 as
        // soon as one item of any set was not calculated.
        set->m_bCalculated = 1;
        set->m_bRaisedKnown = calculation.known ? 1 : 0;
        if (!all)
            result = 0;
    }
    return result;
}

namespace {

// Calculates the analysis and notes how long it took (its own time, when it
// takes its probes in step with others).
int CalculateTimed(CAnalysis& analysis)
{
    const auto start = std::chrono::steady_clock::now();
    const double others = CWorkerPool::GetStepTimeOnOthersMs();
    const int calculated = analysis.Calculate();
    // Elapsed time less the time spent on other analyses during the steps. If 50 ms pass and the
    // counter of time on others grows by 30 ms, 20 ms are noted.
    analysis.SetLastCalculationMs(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() -
        (CWorkerPool::GetStepTimeOnOthersMs() - others));
    return calculated;
}

// Readings of the runs together too large to stay cached from one analysis
// to the next.
bool AreReadingsLarge(const std::vector<CVekfile*>& runs)
{
    long long bytes = 0;
    for (const CVekfile* run : runs)
        bytes += run->GetReadingBytes();
    return bytes >= CVekfile::kReadingBytesBeyondCaches;
}

} // namespace

// Calculates one analysis directly on the runs and works out its alarms from the growth of each
// list: a count going from 4 to 6 means that entries 4 and 5 are its own. This holds only while
// nothing else writes to these runs, so it is used for one analysis at a time.
void CResultsSet::CalculateNoting(SCalculation& calculation, size_t i)
{
    const std::vector<CVekfile*>& runs = calculation.runs;
    calculation.NoteStart(i);
    std::vector<int> before;
    for (const CVekfile* run : runs)
        before.push_back(run->GetAlarmCount());
    CAnalysis* analysis = calculation.Analysis(i);
    calculation.items[i].calculated = analysis != nullptr ? CalculateTimed(*analysis) : 0;
    auto& raised = calculation.Raised(i);
    for (size_t k = 0; k < runs.size(); ++k) {
        const int after = runs[k]->GetAlarmCount();
        if (after < before[k])
            calculation.known = false;
        for (int j = before[k]; j < after; ++j)
            raised.emplace_back(runs[k], *runs[k]->GetAlarm(j));
    }
}

void CResultsSet::CalculateSideBySide(SCalculation& calculation, size_t first, size_t end)
{
    CWorkerPool& pool = CWorkerPool::Shared();
    const size_t count = end - first;
    // The parts: an analysis each, but for the analyses that change only
    // their own kind, which make one part per kind, in their order.
    std::vector<std::vector<size_t>> parts;
    // Maps a type to the position of its part. The positions are valid only while the parts are
    // being built, as the sorting below moves them.
    std::vector<std::pair<short, size_t>> kindParts;
    for (size_t i = first; i < end; ++i) {
        const CAnalysis* analysis = calculation.Analysis(i);
        // A null analysis gets a part of its own, so no later step has to find a kind for it.
        if (analysis == nullptr || !analysis->ChangesOnlyItsKind()) {
            parts.push_back({i});
            continue;
        }
        auto known = std::find_if(kindParts.begin(), kindParts.end(),
                                  [analysis](const auto& kind) { return kind.first == analysis->GetType(); });
        if (known != kindParts.end()) {
            parts[known->second].push_back(i);
        } else {
            kindParts.emplace_back(analysis->GetType(), parts.size());
            parts.push_back({i});
        }
    }
    const bool oneThread = pool.GetThreadsFor(parts.size()) <= 1;
    // The slope analyses that want only the steepest rise and fall take
    // them from the others' slides where they slid alike. On one thread the
    // rise/fall analyses' slopes take the lanes the slope analyses' slides
    // kept, calculated after them; side by side on several threads the
    // lanes would seldom be there in time, and keeping them costs the
    // slides.
    std::vector<CAnalysis*> analyses;
    for (size_t i = first; i < end; ++i)
        analyses.push_back(calculation.Analysis(i));
    // Both sharing objects are made before the choice of path and stay in scope until the parts
    // have finished, since the analyses use what they share while calculating.
    const CSlopeAnalysisResults::CSharedSlides sharedSlides(analyses, oneThread);
    // So do the maximum/minimum analyses that want only the extremes with
    // the others' scans.
    const CMaximumMinimumAnalysisResults::CSharedScans sharedScans(analyses);
    // On one thread, the analyses of runs larger than the processor's
    // caches take their probes in step: each probe's readings are read by
    // every analysis while they are cached, not streamed from memory by each
    // in turn. Smaller runs' analyses go one after the other, in the set's
    // order unless some share slides.
    const bool inStep = oneThread && parts.size() > 1 && !CWorkerPool::IsInsideParts() &&
                        AreReadingsLarge(calculation.runs);
    // The plain path: nothing to gain from steps or sharing, so each analysis writes its alarms
    // straight into the runs and no capture is needed.
    if (oneThread && !inStep && (parts.size() <= 1 || (!sharedSlides.IsSharing() && !sharedScans.IsSharing()))) {
        for (size_t i = first; i < end; ++i)
            CalculateNoting(calculation, i);
        return;
    }
    // The longest parts (the thread time their last calculation took, on
    // every thread) start first, so that none of them is left to run on
    // after the others.
    auto estimate = [&calculation](const std::vector<size_t>& part) {
        double ms = 0.0;
        for (size_t i : part)
            ms += calculation.WorkMs(i);
        return ms;
    };
    // The sort is stable, so on the first calculation, when every estimate is 0, the parts keep
    // the order of the set.
    if (!oneThread)
        std::stable_sort(parts.begin(), parts.end(),
                         [&estimate](const auto& a, const auto& b) { return estimate(a) > estimate(b); });
    // Those that take shared slides or scans after the others, which make
    // them.
    std::stable_partition(parts.begin(), parts.end(), [&calculation, oneThread](const std::vector<size_t>& part) {
        const CAnalysis* analysis = calculation.Analysis(part.front());
        return !CSlopeAnalysisResults::TakesSharedSlides(analysis) &&
               !(oneThread && CSlopeAnalysisResults::TakesSharedLanes(analysis)) &&
               !CMaximumMinimumAnalysisResults::TakesSharedScans(analysis);
    });
    // The analyses only read the probes from here on: their caches are
    // filled first. Each keeps the alarms it raises on the runs they share;
    // they go into the runs' lists afterwards in the analyses' order.
    for (const CVekfile* run : calculation.runs)
        run->PrepareProbeCaches();
    const std::vector<const CVekfile*> captured(calculation.runs.begin(), calculation.runs.end());
    std::vector<CAlarmCapture> captures;
    // One capture per analysis, not per part, so the alarms can be put back in item order however
    // the parts were arranged.
    captures.reserve(count);
    for (size_t i = 0; i < count; ++i)
        captures.emplace_back(captured);
    std::vector<std::exception_ptr> errors(count);
    // Each call writes only to the slots of its own items in captures, errors and calculated, so
    // parts on different threads need no lock. An exception is held per analysis, so it neither
    // leaves a worker thread nor stops the rest of the part.
    auto calculatePart = [&](size_t part) {
        for (size_t i : parts[part]) {
            CAlarmCapture::CScope scope(captures[i - first]);
            try {
                CAnalysis* analysis = calculation.Analysis(i);
                calculation.items[i].calculated = analysis != nullptr ? CalculateTimed(*analysis) : 0;
            } catch (...) {
                errors[i - first] = std::current_exception();
            }
        }
    };
    if (inStep) {
        pool.RunInStep(parts.size(), calculatePart);
    } else if (oneThread) {
        for (size_t part = 0; part < parts.size(); ++part)
            calculatePart(part);
    } else {
        std::vector<double> partMs;
        pool.ForEach(parts.size(), calculatePart, &partMs);
        // The pool times whole parts, so the time is split evenly: a part of 3 analyses that took
        // 60 ms gives 20 ms each, and the estimate adds them up to 60 again next time.
        for (size_t part = 0; part < parts.size(); ++part)
            for (size_t i : parts[part])
                calculation.WorkMs(i) = partMs[part] / static_cast<double>(parts[part].size());
    }
    // As on one thread: the alarms of the analyses before one that threw,
    // then its exception.
    for (size_t i = 0; i < count; ++i) {
        if (errors[i])
            std::rethrow_exception(errors[i]);
        // The order matters: the start is noted before this analysis's alarms enter the lists, and
        // the alarms are copied out of the capture before it is released.
        calculation.NoteStart(first + i);
        calculation.Raised(first + i) = captures[i].GetAlarms();
        captures[i].Release();
    }
}

// Moves results over from a set calculated separately, matched by position. Everything is compared
// before anything is changed, so false means this set is as it was; with onlyCheck it also stays
// unchanged on true.
bool CResultsSet::TakeResultsFrom(CResultsSet& calculated, bool onlyCheck)
{
    if (calculated.GetAnalysisCount() != GetAnalysisCount() || calculated.m_nKind != m_nKind ||
        calculated.m_nCategory != m_nCategory)
        return false;
    for (int i = 0; i < GetAnalysisCount(); ++i) {
        const CAnalysis* mine = m_analyses[static_cast<size_t>(i)];
        const CAnalysis* theirs = calculated.m_analyses[static_cast<size_t>(i)];
        // Both must be null or both of exactly the same class. This is what allows the loop below
        // to dereference the other set's entry without testing it.
        if ((mine == nullptr) != (theirs == nullptr) || (mine != nullptr && typeid(*mine) != typeid(*theirs)))
            return false;
    }
    if (onlyCheck)
        return true;
    for (int i = 0; i < GetAnalysisCount(); ++i)
        if (CAnalysis* mine = m_analyses[static_cast<size_t>(i)])
            mine->TakeResultsFrom(*calculated.m_analyses[static_cast<size_t>(i)]);
    m_bCalculated = calculated.m_bCalculated;
    // The alarms the set raised were recorded against the copy's runs.
    m_raised.clear();
    m_alarmStarts.clear();
    m_bRaisedKnown = 0;
    return true;
}

// Recalculates one analysis and replaces the set's alarms without disturbing those of others.
// Returns -1, with nothing calculated or changed, when the alarms are not known or no longer stand
// together in a list; otherwise the result of the analysis.
int CResultsSet::RecalculateAnalysis(int index)
{
    CAnalysis* analysis = GetAnalysis(index);
    if (analysis == nullptr || !m_bRaisedKnown || m_raised.size() != m_analyses.size() ||
        analysis->IsCalculatedAlone())
        return -1;
    // Where the set's alarms stand in each run's list now.
    const std::vector<CVekfile*> runs = GetAlarmRuns();
    std::vector<int> starts;
    std::vector<size_t> lengths;
    for (const CVekfile* run : runs) {
        const std::vector<CAlarm> before = GetRaisedAlarms(run);
        // None raised: where the set's first alarm went then.
        int start = run->GetAlarmCount();
        for (const auto& [on, first] : m_alarmStarts)
            if (on == run)
                start = std::min(start, first);
        if (!before.empty())
            start = FindAlarms(*run, before, 0);
        if (start < 0)
            return -1;
        // Start and length are taken before calculating, because m_raised changes below and the
        // old block could then no longer be found or measured.
        starts.push_back(start);
        lengths.push_back(before.size());
    }
    const CFailedReadingsLeftOut leftOut(runs);
    for (CVekfile* run : runs)
        run->PrepareProbeCaches();
    CAlarmCapture capture(std::vector<const CVekfile*>(runs.begin(), runs.end()));
    int result = 0;
    {
        // Within this scope new alarms go to the capture and not to the lists. If the analysis
        // throws, the lists and the noted alarms are still the old ones.
        CAlarmCapture::CScope scope(capture);
        result = analysis->Calculate();
    }
    m_raised[static_cast<size_t>(index)] = capture.GetAlarms();
    // Writes the whole block again, not just one analysis's share. If the list is x, a, b, y, with
    // a and b from this set, and the analysis behind b now raises c and d, the block at 1 of
    // length 2 is replaced and the list becomes x, a, c, d, y.
    for (size_t k = 0; k < runs.size(); ++k)
        runs[k]->ReplaceAlarms(starts[k], static_cast<int>(lengths[k]), GetRaisedAlarms(runs[k]));
    return result;
}

// Does not stop at a failure: the remaining analyses still get their run-level calculation, and
// the result is 0 if one failed or was null.
int CResultsSet::CalculateRunLevel()
{
    int result = 1;
    for (CAnalysis* analysis : m_analyses)
        if (analysis == nullptr || !analysis->CalculateRunLevel())
            result = 0;
    return result;
}

// 0 outweighs 1, and 1 outweighs 2. Statuses 2, 1, 2 give 1, and a single 0 gives 0. A null
// analysis counts as 0, while an analysis without results, or an empty set, leaves 2.
int CResultsSet::GetPassFailStatus() const
{
    int status = 2;
    for (const CAnalysis* analysis : m_analyses) {
        int one = 2;
        if (analysis == nullptr)
            one = 0;
        else if (analysis->GetResults() != nullptr)
            one = analysis->GetResults()->GetPassFailStatus();
        if (one == 0)
            return 0;
        if (one == 1)
            status = 1;
    }
    return status;
}

int CResultsSet::HasAlarmChecks() const
{
    for (CAnalysis* analysis : m_analyses)
        if (analysis != nullptr && analysis->IsEnabled() && analysis->HasActiveAlarms())
            return 1;
    return 0;
}

bool HasAlarmChecks(const CVekfile& run)
{
    for (int i = 0; i < run.GetResultsSetCount(); ++i)
        if (const CResultsSet* set = run.GetResultsSet(i); set != nullptr && set->HasAlarmChecks())
            return true;
    return false;
}

// The first analysis decides for the whole set. The set's own options step in only if that
// analysis has none and the category is not 0. When 0 is returned, colour has not been written.
int CResultsSet::GetTabColour(int tabIndex, unsigned& colour) const
{
    if (m_analyses.empty())
        return 0;
    const CAnalysis* first = m_analyses.front();
    const CAnalysisDisplayOptions* options = first != nullptr ? first->GetDisplayOptions() : nullptr;
    if (options == nullptr) {
        if (m_nCategory == 0)
            return 0;
        options = m_displayOptions.Get();
    }
    if (options == nullptr || options->GetShowDotsOnTabs() != 1)
        return 0;
    colour = options->GetTabColour(tabIndex);
    return 1;
}

namespace {

// The keeper through which runs copy, free and search the results sets they
// hold, installed at start-up by this file: whenever a program can make a
// results set, this file is part of it.
class CAnalysisResultsSetKeeper final : public CResultsSetKeeper
{
public:
    CResultsSet* Copy(const CResultsSet& set) const override { return new CResultsSet(set); }
    void Delete(CResultsSet* set) const override { delete set; }
    CAnalysis* FindAnalysis(const CResultsSet& set, int type, int category, int instance) const override
    {
        // The category belongs to the set, not to the analysis, so a set of another category is
        // ruled out without a search.
        return set.GetCategory() == category ? set.FindAnalysis(type, instance) : nullptr;
    }
    int Calculate(CResultsSet& set) const override { return set.CalculateAll(); }
    int CalculateSets(const std::vector<CResultsSet*>& sets) const override { return CResultsSet::CalculateSets(sets); }
    int CalculateSecondPass(CResultsSet& set) const override { return set.CalculateRunLevel(); }
    int GetFirstAnalysisType(const CResultsSet& set) const override { return set.GetAnalysisType(0); }
    void Attach(CResultsSet& set, CVekfile* run) const override { set.SetVekfile(run); }
    void Clear(CResultsSet& set) const override { set.Clear(); }
    bool TakeResults(CResultsSet& set, CResultsSet& calculated, bool onlyCheck) const override
    {
        return set.TakeResultsFrom(calculated, onlyCheck);
    }
    int GetPassFailStatus(const CResultsSet& set) const override { return set.GetPassFailStatus(); }
    void SetAnalysesWindow(CResultsSet& set, const CZoom* window) const override
    {
        for (int i = 0; i < set.GetAnalysisCount(); ++i)
            if (CAnalysis* analysis = set.GetAnalysis(i))
                analysis->SetWindow(window);
    }
    // Looks only at the first analysis of the set. False means that it is of another type or has
    // no results, and status is then left as it was.
    bool GetReflowSurveyStatus(const CResultsSet& set, int& status) const override
    {
        const CAnalysis* first = set.GetAnalysisCount() > 0 ? set.GetAnalysis(0) : nullptr;
        if (first == nullptr || first->GetType() != CReflowMarquonAnalysis::kType || first->GetResults() == nullptr)
            return false;
        status = first->GetResults()->GetPassFailStatus();
        return true;
    }
    int GetKind(const CResultsSet& set) const override { return set.GetKind(); }
    int GetCategory(const CResultsSet& set) const override { return set.GetCategory(); }
    // Unlike CResultsSet::FindAnalysis this ignores the instance and takes the first of the type.
    CAnalysis* FindFirstOfType(const CResultsSet& set, int type) const override
    {
        for (int i = 0; i < set.GetAnalysisCount(); ++i) {
            CAnalysis* analysis = set.GetAnalysis(i);
            if (analysis && analysis->GetType() == static_cast<short>(type))
                return analysis;
        }
        return nullptr;
    }
    unsigned GetFlags(const CAnalysis& analysis) const override { return analysis.GetFlags(); }
    void SetFlags(CAnalysis& analysis, unsigned flags) const override { analysis.SetFlags(flags); }
    CAnalysisResults* GetResults(const CAnalysis& analysis) const override { return analysis.GetResults(); }
    // One analysis is enough, but it has to be enabled and actually hold results; results left in
    // a disabled analysis do not count.
    bool ReportsResults(const CResultsSet& set) const override
    {
        for (int i = 0; i < set.GetAnalysisCount(); ++i) {
            const CAnalysis* analysis = set.GetAnalysis(i);
            if (analysis && analysis->IsEnabled() && analysis->GetResults() && analysis->GetResults()->HasResults())
                return true;
        }
        return false;
    }
    // The four outputs are written together or not at all, so on false the caller's values stand.
    bool GetSurveyExtremeProbes(const CAnalysisResults& results, int setPoint, int& lowerRun, int& lowerNumber,
                                int& upperRun, int& upperNumber) const override
    {
        const auto* survey = dynamic_cast<const CFurnaceSurveyAnalysisResults*>(&results);
        const CFurnaceSurveyOverallResult* overall = survey ? survey->GetOverallResult(setPoint) : nullptr;
        if (!overall || !overall->IsValid())
            return false;
        const SProbeNumberOverlayIndexPair lower = overall->GetLowerExtremeProbe();
        const SProbeNumberOverlayIndexPair upper = overall->GetUpperExtremeProbe();
        lowerRun = lower.m_nOverlayIndex;
        lowerNumber = lower.m_nProbeNumber;
        upperRun = upper.m_nOverlayIndex;
        upperNumber = upper.m_nProbeNumber;
        return true;
    }
    bool GetSlopeResult(const CAnalysis& analysis, int number, double& value, CMilliseconds& time) const override
    {
        const auto* slopes = dynamic_cast<const CSlopeAnalysisResults*>(analysis.GetResults());
        const CSlopeResult* entry = slopes ? slopes->GetSlopeResult(number, 0) : nullptr;
        if (entry == nullptr || !entry->IsValid())
            return false;
        value = entry->GetSteepestRise();
        time = entry->GetSteepestRiseTime();
        return true;
    }
    int GetDisplayCheckState(const CAnalysis& analysis) const override
    {
        const CAnalysisDisplayOptions* options = analysis.GetDisplayOptions();
        return options != nullptr ? options->GetViewSwitchState() : 0;
    }
    // Calculates a temporary set on the run and widens the caller's range. low and high must
    // therefore be initialised: starting from 40 and 60, a probe spanning 35 to 55 gives 35 and
    // 60. Returns false, with both unchanged, if no probe has a valid entry.
    bool GetHumidityRange(CVekfile& run, int humidityUnit, double& low, double& high) const override
    {
        CResultsSet set;
        {
            // Serves only as a template: AddAnalysis clones it and it is gone at the end of this
            // block, so the clone has to be looked up in the set below.
            CHumidityAnalysis humidity;
            auto* parameters = new CHumidityAnalysisParameters;
            parameters->SetHumidityUnit(humidityUnit);
            humidity.SetParameters(parameters);
            set.AddAnalysis(&humidity);
        }
        set.SetVekfile(&run);
        CAnalysis* analysis = set.FindAnalysis(CHumidityAnalysis::kType, 3);
        auto* results = analysis ? dynamic_cast<CHumidityAnalysisResults*>(analysis->GetResults()) : nullptr;
        if (!results)
            return false;
        results->GetMaximumMinimumAnalysis().SetParameters(new CMaximumMinimumAnalysisParameters(3));
        set.CalculateAll();
        const auto* extremes =
            dynamic_cast<const CMaximumMinimumAnalysisResults*>(results->GetMaximumMinimumAnalysis().GetResults());
        bool any = false;
        const int probes = run.CountProbesOfType(CHumidityAnalysisResults::kHumidityType);
        // Bounded by the probes of the humidity type as well as by the rows, so rows beyond either
        // count are not read.
        for (int i = 0; extremes && i < probes && i < extremes->GetRowCount(); ++i) {
            const CMaximumMinimumResult* entry = extremes->GetResult(i, 0);
            if (!entry || !entry->IsValid())
                continue;
            high = std::max(high, entry->GetMaximum());
            low = std::min(low, entry->GetMinimum());
            any = true;
        }
        return any;
    }
    bool IsEveryCheckPassed(const CRunCheck& check) const override { return check.IsEveryCheckPassed() != 0; }
    void ApplyFurnaceSurveyParameters(CRunCheck& check, CAnalysisParameters* parameters, int value) const override
    {
        check.ApplyFurnaceSurveyParameters(dynamic_cast<CFurnaceSurveyAnalysisParameters*>(parameters), value);
    }
};

// Must stay above the flag below: objects in one source file are initialised in order of
// definition, so the keeper exists before its address is handed over.
const CAnalysisResultsSetKeeper g_resultsSetKeeper;
// The flag exists for its initialiser, which runs both installations before main code uses them;
// the comma expression then yields true.
const bool g_resultsSetKeeperInstalled =
    (SetResultsSetKeeper(&g_resultsSetKeeper), InstallAnalysisPlateauMeasures(), true);

}  // namespace
