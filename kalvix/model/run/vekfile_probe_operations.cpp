// Operations on single probes of a run: enabled state, labels, exchanging
// two probes whose cables were swapped, smoothing, paired channels, unit
// conversion, numbering and the ties to the product's probe map.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"

#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/audit_trail_extra.h"

#include <algorithm>
#include <cfloat>
#include <memory>

namespace {

// The attributes that stay with a probe's place when two probes exchange
// their data.
struct ProbePlace {
    CString label;
    int number = 0;
    int enabled = 1;
    CMilliseconds start;
    CMilliseconds alignment;

    // The values are copied out, so they stay as they were when the two probe objects change
    // slots.
    explicit ProbePlace(const CProbeResult& probe)
        : label(probe.GetLabel()), number(probe.GetProbeNumber()), enabled(probe.IsEnabled()),
          start(probe.GetStartTime()), alignment(probe.GetAlignmentOffset())
    {
    }
    void ApplyTo(CProbeResult& probe) const
    {
        probe.SetLabel(label);
        probe.SetProbeNumber(number);
        probe.SetEnabled(enabled);
        probe.SetStartTime(start);
        probe.SetAlignmentOffset(alignment);
    }
};

// Exchanges the probe pointers in the list, then writes each slot's own label, number, enabled
// state and time settings back. With number 1 "Left" in slot 0 and number 2 "Right" in slot 1,
// slot 0 ends up with the other probe's readings but is still number 1 "Left". A pointer held to a
// probe from before follows the readings, not the slot.
bool SwapProbeData(std::vector<CProbeResult*>& list, int a, int b)
{
    const int n = static_cast<int>(list.size());
    // Both slots are checked before anything moves, so a refused swap leaves the list as it was.
    if (a < 0 || b < 0 || a >= n || b >= n || !list[static_cast<std::size_t>(a)] ||
        !list[static_cast<std::size_t>(b)])
        return false;
    if (a == b)
        return true;
    // These are references to the list's own pointers: after the swap atA names whichever probe
    // now sits in slot a.
    CProbeResult*& atA = list[static_cast<std::size_t>(a)];
    CProbeResult*& atB = list[static_cast<std::size_t>(b)];
    // Both places must be read before the swap, since afterwards each slot already holds the other
    // probe's attributes.
    const ProbePlace placeA(*atA);
    const ProbePlace placeB(*atB);
    std::swap(atA, atB);
    placeA.ApplyTo(*atA);
    placeB.ApplyTo(*atB);
    return true;
}

// Builds the number list of an audit entry, in the order given. MakeInteger hands back a heap
// object; the vector takes a copy of it and the unique_ptr frees the original.
std::vector<CAuditTrailExtra> IntegerExtras(std::initializer_list<int> values)
{
    std::vector<CAuditTrailExtra> extras;
    for (int value : values) {
        std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeInteger(value));
        extras.push_back(*extra);
    }
    return extras;
}

void KelvinToCelsius(CMeasurements* values)
{
    if (!values)
        return;
    for (int i = 0; i < values->GetCount(); ++i) {
        const double v = values->GetValue(i);
        // An unset sample is a marker, not a temperature; shifting it would turn it into something
        // that reads as a real value.
        if (!IsUnsetSample(v))
            values->SetValue(i, v - 273.15);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// State and lookups

bool CVekfile::IsProbeEnabledState(int probeNumber, int state, bool withOverlays) const
{
    // Number 0 stands for no probe here, so it gives false without a search.
    const CProbeResult* probe = probeNumber != 0 ? FindProbeByNumber(probeNumber) : nullptr;
    // The state is compared as an exact integer, not as a truth value, so callers pass the same
    // values that IsEnabled returns.
    if (!probe || probe->IsEnabled() != state)
        return false;
    if (withOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            const CProbeResult* other =
                overlay && IsOverlayVisible(i) ? overlay->FindProbeByNumber(probeNumber) : nullptr;
            // An overlay that is hidden or has no probe of this number has no say; one visible
            // probe in another state is enough for false.
            if (other && other->IsEnabled() != state)
                return false;
        }
    }
    return true;
}

// Looks at this run's probes while the base run is shown, then at the visible overlays. Each
// overlay is asked through this same method, so its own m_bShowBaseRun decides whether its probes
// count.
bool CVekfile::HasEnabledProbeOfType(int measurementType, bool searchOverlays, bool excludeSpecial,
                                     bool multiLoggerOnly) const
{
    if (m_bShowBaseRun) {
        for (const CProbeResult* probe : m_aProbeResults) {
            if (!probe || !probe->IsEnabled() || probe->GetMeasurementType() != measurementType)
                continue;
            // Types 7 and 17 are the extra probes that ToggleExtraProbe puts in and takes out.
            if (excludeSpecial && (probe->GetProbeType() == 7 || probe->GetProbeType() == 17))
                continue;
            return true;
        }
    }
    if (!searchOverlays)
        return false;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = GetOverlay(i);
        // The recursive call passes false for searchOverlays, which keeps the search one level
        // deep. The multi-logger condition has been tested on the overlay already and needs no
        // passing on.
        if (overlay && IsOverlayVisible(i) && (!multiLoggerOnly || overlay->IsMultiLoggerRun()) &&
            overlay->HasEnabledProbeOfType(measurementType, false, excludeSpecial, false))
            return true;
    }
    return false;
}

// Tells whether no probe other than the given one is enabled. The given probe's own state is not
// looked at, so a disabled probe also gets true when all the others are off. Probes are told apart
// by address, not by number.
bool CVekfile::IsOnlyEnabledProbe(const CProbeResult* probe) const
{
    const int count = GetProbeCount(false, true);
    for (int g = 0; g < count; ++g) {
        const CProbeResult* other = GetProbeResultGlobal(g, true);
        if (other && other != probe && other->IsEnabled())
            return false;
    }
    return true;
}

// Compares slot by slot, so the same probes in another order do not match, and neither does an
// empty slot.
bool CVekfile::MatchesBasicProbeInfo(const std::vector<SProbeKey>& list) const
{
    if (list.size() != m_aProbeResults.size())
        return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!m_aProbeResults[i] || !m_aProbeResults[i]->MatchesProbeKey(list[i]))
            return false;
    return true;
}

// The returned count includes empty slots, each of which adds a default key.
int CVekfile::GetBasicProbeInfos(std::vector<SProbeKey>& list) const
{
    // Empty entries keep their place so the list lines up with the probes.
    list.clear();
    for (const CProbeResult* probe : m_aProbeResults) {
        SProbeKey key;
        if (probe)
            probe->GetBasicInfo(key);
        list.push_back(key);
    }
    return static_cast<int>(list.size());
}

// A probe of measurement type 3 is paired with the probe directly before it: index 4 of that type
// gives 3. Index 0 has nothing before it and gives -1, as does a probe of another type. The type
// of the preceding probe is not checked.
int CVekfile::GetPairedTemperatureIndex(int index) const
{
    const CProbeResult* probe = index > 0 ? GetProbeResult(index) : nullptr;
    return probe && probe->GetMeasurementType() == 3 ? index - 1 : -1;
}

// Reads the paired temperature at a time and, where the run names a reference probe, that probe's
// reading too. On false, value may already be filled in, because a failing reference lookup comes
// after it.
bool CVekfile::GetPairedValueAtTime(int index, const CMilliseconds& time, double& value, double& reference) const
{
    // Set before the first return, so a caller finds DBL_MAX rather than an old value when no
    // reference is read.
    reference = DBL_MAX;
    const CProbeResult* paired = GetPairedTemperatureProbe(index);
    int sample = 0;
    if (!paired || !paired->GetValueAtTime(time, value, sample))
        return false;
    // With no reference probe chosen the call still succeeds, and reference stays at DBL_MAX.
    if (m_nReferenceProbe == 0)
        return true;
    // The run stores the reference by probe number while the lookup wants an index, so a number
    // that is no longer in the run makes the call fail.
    const int referenceIndex = FindProbeIndex(m_nReferenceProbe);
    return referenceIndex >= 0 && GetProbeValueOnRunAxis(referenceIndex, time, reference);
}

// True when the packet has at least one reading and each of them equals the value exactly, with no
// tolerance: 5, 5, 5 against 5 passes, 5, 5, 6 does not. A reading that cannot be fetched counts
// as unequal.
bool CVekfile::ReadingsEqual(const CPacketData& packet, double value)
{
    const int count = packet.GetReadingCount();
    double first = 0.0;
    if (count < 1 || !packet.GetReading(0, &first) || first != value)
        return false;
    for (int i = 1; i < count; ++i) {
        double reading = 0.0;
        if (!packet.GetReading(i, &reading) || reading != first)
            return false;
    }
    return true;
}

// Returns null as soon as the process file, the recipe or the matching parameters are absent. The
// pointer refers to an object reached through the recipe's parameters, so the caller must not
// delete it.
CZoneCalculation* CVekfile::GetZoneCalculation(int analysisType, int instance) const
{
    const CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    CAnalysisParameters* parameters = recipe ? recipe->FindAnalysisParameters(analysisType, instance) : nullptr;
    return parameters ? &parameters->GetZoneCalculation() : nullptr;
}

CProbeResult* CVekfile::GetPairedTemperatureProbe(int index) const
{
    const int paired = GetPairedTemperatureIndex(index);
    return paired >= 0 ? GetProbeResult(paired) : nullptr;
}

// An index outside the list reads as 0, which the restore code treats as not smoothed; the factor
// list may therefore be shorter than the probe list.
int CVekfile::GetSmoothingFactor(int index) const
{
    return index >= 0 && index < static_cast<int>(m_anSmoothingFactors.size())
               ? m_anSmoothingFactors[static_cast<std::size_t>(index)]
               : 0;
}

// Does not grow the list: a factor for an index outside it is dropped. ApplySmoothing is where the
// list gets its length.
void CVekfile::SetSmoothingFactor(int index, int value)
{
    if (index >= 0 && index < static_cast<int>(m_anSmoothingFactors.size()))
        m_anSmoothingFactors[static_cast<std::size_t>(index)] = value;
}

// ---------------------------------------------------------------------------
// Changes

void CVekfile::SetProbeLabel(int index, const CString& label, bool global, bool runOrder)
{
    CProbeResult* probe = global ? GetProbeResultGlobal(index, runOrder) : GetProbeResult(index);
    if (!probe)
        return;
    probe->SetLabel(label);
    // The probe map is indexed like this run's own probes. A global index may lead to an overlay's
    // probe, so in that case the map is left alone.
    CProduct* product = !global && m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    if (CProbeMapEntry* entry = product ? product->GetProbeMapEntry(index) : nullptr)
        entry->SetLabel(label);
}

// Exchanges the readings of two probes while number, label and the other place attributes stay
// put, and records the swap in the audit trail.
bool CVekfile::SwapProbes(int a, int b)
{
    if (!SwapProbeData(m_aProbeResults, a, b))
        return false;
    // Swapping a probe with itself succeeds but changes nothing, so no audit entry is written.
    if (a == b)
        return true;
    // The backups are matched to the probes by index. Were they not swapped too, a later restore
    // would copy the readings of one probe into the other.
    if (!m_aBackupProbeResults.empty())
        SwapProbeData(m_aBackupProbeResults, a, b);
    // Numbers stay with their slots, so reading them after the swap gives the same pair as reading
    // them before it.
    const std::vector<CAuditTrailExtra> extras =
        IntegerExtras({m_aProbeResults[static_cast<std::size_t>(a)]->GetProbeNumber(),
                       m_aProbeResults[static_cast<std::size_t>(b)]->GetProbeNumber()});
    if (EnsureAuditTrail())
        m_pAuditTrail->AddEntry(11, GetUserName(), &extras);
    return true;
}

// Replaces the smoothing of the run rather than adding to it: earlier smoothing is taken back,
// copies are kept, then each probe is smoothed from its unsmoothed readings. The window is the
// factor times the smallest sample interval, so factor 5 at 200 ms gives 1000 ms. An empty list
// takes smoothing back and leaves no audit entry.
void CVekfile::ApplySmoothing(const std::vector<int>* factors, int displayUnit)
{
    if (!factors)
        return;
    // The unsmoothed data is kept beside the probes so that smoothing can be
    // changed or taken back later. A probe not smoothed before keeps its
    // readings as they stand, an edit among them.
    RestoreSmoothedProbes();
    // This must come before the first call to Smooth, which changes the probe's readings in place.
    CreateBackups();
    CMilliseconds interval;
    GetSmallestProbeInterval(interval);
    m_anSmoothingFactors.resize(factors->size(), 0);
    // The factor list and the probe list may differ in length; the loop stops at the shorter one.
    const std::size_t count = std::min(factors->size(), m_aProbeResults.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int factor = (*factors)[i];
        CProbeResult* probe = m_aProbeResults[i];
        // Without a known sample interval there is no window to compute, so the readings are left
        // unsmoothed.
        if (factor > 0 && probe && interval.GetMilliseconds() != kNoInterval) {
            probe->Smooth(CMilliseconds(factor * interval.GetMilliseconds()));
            // Rounding follows smoothing, because smoothing computes new values that would
            // otherwise undo it.
            if (m_bRoundValues)
                probe->RoundValues(displayUnit);
        }
        // Zero and negative factors are stored as well; RestoreSmoothedProbes reads them as
        // nothing to take back.
        m_anSmoothingFactors[i] = factor;
    }
    // The check for an empty list also protects the calls to front() below.
    if (!EnsureAuditTrail() || factors->empty())
        return;
    // One shared factor gives a single entry, different factors one entry per probe: 3, 3, 3 is
    // logged once with code 17, while 3, 0, 3 is logged three times with code 9, each with probe
    // number and factor.
    const bool allEqual = std::all_of(factors->begin(), factors->end(), [&](int f) { return f == factors->front(); });
    if (allEqual) {
        const std::vector<CAuditTrailExtra> extras = IntegerExtras({factors->front()});
        m_pAuditTrail->AddEntry(17, GetUserName(), &extras);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // An empty slot is logged under probe number 0, so there is still one entry per position.
        const std::vector<CAuditTrailExtra> extras =
            IntegerExtras({m_aProbeResults[i] ? m_aProbeResults[i]->GetProbeNumber() : 0, (*factors)[i]});
        m_pAuditTrail->AddEntry(9, GetUserName(), &extras);
    }
}

// Writes into the caller's buffer, which must have room for count values. If the probe is missing
// or count is not positive, the buffer is left untouched, so the caller should not take it as
// filled.
void CVekfile::GetSmoothedValues(int index, double* values, int count, const CMilliseconds& window) const
{
    const CProbeResult* probe = GetProbeResult(index);
    if (probe && values && count > 0)
        probe->SmoothInto(values, count, window);
}

void CVekfile::ConvertProbeDataKelvinToCelsius()
{
    for (CProbeResult* probe : m_aProbeResults) {
        if (!probe)
            continue;
        // Both sets of readings are converted so that they stay in the same unit; a probe without
        // one of them passes null, which the helper ignores.
        KelvinToCelsius(probe->GetRawMeasurements());
        KelvinToCelsius(probe->GetEditedMeasurements());
        // Values were changed directly in the measurements, so anything the probe has cached from
        // them is out of date.
        probe->InvalidateCache();
    }
}

// Covers the backups as well as the probes. Probes that already have edited readings are skipped,
// so calling this again does not overwrite edits.
void CVekfile::EnsureEditedCopies()
{
    for (auto* list : {&m_aProbeResults, &m_aBackupProbeResults})
        for (CProbeResult* probe : *list)
            if (probe && !probe->HasEditedMeasurements())
                probe->CreateEditedCopy();
}

void CVekfile::DropEditedCopies()
{
    for (auto* list : {&m_aProbeResults, &m_aBackupProbeResults})
        for (CProbeResult* probe : *list)
            if (probe)
                probe->DiscardEditedMeasurements();
}

// Copies the backup readings over the probes that have a positive smoothing factor and resets that
// factor, so a second call finds nothing to do. Backups are kept, unlike in RestoreFromBackups.
void CVekfile::RestoreSmoothedProbes()
{
    for (std::size_t i = 0; i < m_aProbeResults.size() && i < m_aBackupProbeResults.size(); ++i) {
        // Skipping unsmoothed probes is what preserves edits made to them since the backup was
        // taken.
        if (GetSmoothingFactor(static_cast<int>(i)) <= 0)
            continue;
        if (m_aProbeResults[i] && m_aBackupProbeResults[i])
            m_aProbeResults[i]->CopyData(m_aBackupProbeResults[i]);
        SetSmoothingFactor(static_cast<int>(i), 0);
    }
}

namespace {

// The run and its overlays, in order: whose readings an edit may change.
template <class Run>
std::vector<Run*> RunAndOverlaysOf(Run* run)
{
    // The run itself is at position 0 and the overlays follow. Empty overlay slots are left out,
    // so a position counts the overlays that exist, not the slots. As a template it serves const
    // and non-const callers alike.
    std::vector<Run*> runs{run};
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (Run* overlay = run->GetOverlay(i))
            runs.push_back(overlay);
    return runs;
}

// The result is never null: an empty slot yields a blank probe result, which keeps the copies
// lined up with the probe indices.
std::unique_ptr<CProbeResult> CopyOfReadings(const CProbeResult* probe)
{
    auto copy = std::make_unique<CProbeResult>(0);
    if (probe != nullptr)
        copy->CopyData(probe);
    return copy;
}

} // namespace

// A snapshot of the readings of a run and its overlays, made by TakeReadingsState and read by
// DescribeReadingsChanges and RestoreReadings. Runs and probes are matched by position alone, so
// it fits as long as overlays and probes have not been added, removed or reordered in between.
struct SRunReadingsState
{
    struct SRun
    {
        std::vector<std::unique_ptr<CProbeResult>> probes;
        // The recorded copies whole, as CreateBackups made them.
        std::vector<std::unique_ptr<CProbeResult>> backups;
        // Kept with the readings because the factors say which of them are smoothed; restoring one
        // without the other would mislead RestoreSmoothedProbes.
        std::vector<int> smoothing;
    };
    std::vector<SRun> runs;   // the run first, then its overlays
};

// Makes deep copies, so later edits to the run do not reach the snapshot. The cost grows with the
// readings of all the runs together.
std::shared_ptr<const SRunReadingsState> CVekfile::TakeReadingsState() const
{
    auto state = std::make_shared<SRunReadingsState>();
    for (const CVekfile* run : RunAndOverlaysOf(this)) {
        SRunReadingsState::SRun& kept = state->runs.emplace_back();
        for (const CProbeResult* probe : run->m_aProbeResults)
            kept.probes.push_back(CopyOfReadings(probe));
        for (const CProbeResult* backup : run->m_aBackupProbeResults) {
            auto copy = std::make_unique<CProbeResult>(0);
            if (backup != nullptr)
                copy->CopyFrom(backup);
            kept.backups.push_back(std::move(copy));
        }
        kept.smoothing = run->m_anSmoothingFactors;
    }
    return state;
}

// Compares the present readings with a snapshot and returns at most one change per probe;
// unchanged probes give none. Positions beyond the shorter of two lists are not compared.
std::vector<CVekfile::SReadingsChange> CVekfile::DescribeReadingsChanges(const SRunReadingsState& before) const
{
    std::vector<SReadingsChange> changes;
    const std::vector<const CVekfile*> runs = RunAndOverlaysOf(this);
    for (std::size_t r = 0; r < runs.size() && r < before.runs.size(); ++r) {
        const CVekfile* run = runs[r];
        const SRunReadingsState::SRun& kept = before.runs[r];
        for (std::size_t i = 0; i < run->m_aProbeResults.size() && i < kept.probes.size(); ++i) {
            const CProbeResult* now = run->m_aProbeResults[i];
            const CProbeResult* was = kept.probes[i].get();
            if (now == nullptr || was == nullptr)
                continue;
            SReadingsChange change;
            // The run itself is reported as -1 and the first overlay as 0.
            change.runIndex = static_cast<int>(r) - 1;
            change.probeNumber = now->GetProbeNumber();
            change.temperature = now->GetMeasurementType() == 0;
            const int nowCount = now->GetSampleCount();
            const int wasCount = was->GetSampleCount();
            // At most one of the two is above zero: going from 10 samples to 7 gives 3 removed and
            // 0 added.
            change.removed = std::max(0, wasCount - nowCount);
            change.added = std::max(0, nowCount - wasCount);
            const int common = std::min(nowCount, wasCount);
            // May be called only for an index below common, where both sides have a sample. A
            // sample counts as changed when its time or its value differs, compared exactly.
            const auto differs = [&](int k) {
                CMilliseconds nowTime, wasTime;
                now->GetSampleTime(k, nowTime);
                was->GetSampleTime(k, wasTime);
                return nowTime != wasTime ||
                       now->GetValue(static_cast<unsigned>(k)) != was->GetValue(static_cast<unsigned>(k));
            };
            bool any = false;
            if (nowCount != wasCount) {
                // Readings gone or added: where the two first part.
                int k = 0;
                // With readings at 0, 1, 2, 3 s before and 0, 1, 3 s now, the walk stops at k = 2,
                // where 2 s meets 3 s.
                while (k < common && !differs(k))
                    ++k;
                const CProbeResult* longer = nowCount > wasCount ? now : was;
                // The longer side still has a sample where the two part. If 10 samples lose their
                // last 3, k runs up to 7 and the time comes from the old sample 7, which the
                // shorter side no longer has.
                longer->GetSampleTime(std::min(k, std::max(nowCount, wasCount) - 1), change.first);
                // With different counts the change is reported as a single point in time, and the
                // changed count and the values before and after are not filled in.
                change.last = change.first;
                any = true;
            } else {
                // With equal counts the change spans from the first to the last differing sample.
                // Differences at 3, 4 and 9 give the range 3 to 9 with changed = 3, so the count
                // can be smaller than the span.
                int firstChanged = -1, lastChanged = -1;
                for (int k = 0; k < common; ++k)
                    if (differs(k)) {
                        if (firstChanged < 0)
                            firstChanged = k;
                        lastChanged = k;
                        ++change.changed;
                    }
                if (firstChanged >= 0) {
                    any = true;
                    // The times are taken from the present readings, so a sample that was moved is
                    // reported where it is now.
                    now->GetSampleTime(firstChanged, change.first);
                    now->GetSampleTime(lastChanged, change.last);
                    // The two values describe the first changed sample alone, however many others
                    // changed.
                    change.before = was->GetValue(static_cast<unsigned>(firstChanged));
                    change.after = now->GetValue(static_cast<unsigned>(firstChanged));
                    // An unset or otherwise invalid value on either side makes the pair unfit to
                    // show as a before and after.
                    change.valueKnown = IsValidFiniteValue(change.before) && IsValidFiniteValue(change.after);
                }
            }
            if (any)
                changes.push_back(change);
        }
    }
    return changes;
}

// Puts readings, backups and smoothing factors back together, matched by position. The snapshot is
// copied from, not moved, so it can be restored more than once.
void CVekfile::RestoreReadings(const SRunReadingsState& state)
{
    const std::vector<CVekfile*> runs = RunAndOverlaysOf(this);
    for (std::size_t r = 0; r < runs.size() && r < state.runs.size(); ++r) {
        CVekfile* run = runs[r];
        const SRunReadingsState::SRun& kept = state.runs[r];
        for (std::size_t i = 0; i < run->m_aProbeResults.size() && i < kept.probes.size(); ++i)
            if (CProbeResult* probe = run->m_aProbeResults[i])
                probe->CopyData(kept.probes[i].get());
        // The present backups go first; the saved ones are appended below and would otherwise land
        // behind them at the wrong indices.
        run->DeleteBackupProbeResults();
        for (const auto& backup : kept.backups) {
            // The backup list holds raw pointers, so the new object belongs to the run once it is
            // pushed.
            auto* copy = new CProbeResult(0);
            copy->CopyFrom(backup.get());
            run->m_aBackupProbeResults.push_back(copy);
        }
        run->m_anSmoothingFactors = kept.smoothing;
    }
    // Called once on this run, since it passes the call on to the overlays itself.
    InvalidateProbeCaches();
}

// A snapshot of the corrections of a run and its overlays, matched to the runs by position as with
// the readings.
struct SRunCorrectionsState
{
    struct SRun
    {
        // Null means that the run had no such correction, which is not the same as having one with
        // zero offsets.
        std::unique_ptr<CMeasurementCorrection> probeCalibration;
        std::unique_ptr<CMeasurementCorrection> loggerOffsets;
        COleDateTime date;
        CString text;
    };
    std::vector<SRun> runs;   // the run first, then its overlays
};

namespace {

std::unique_ptr<CMeasurementCorrection> CopyOfCorrection(const CMeasurementCorrection* correction)
{
    return correction != nullptr ? std::make_unique<CMeasurementCorrection>(*correction) : nullptr;
}

// Two missing corrections are the same, and a missing one differs from any present one. The file
// path counts too, so equal offsets loaded from another file are seen as a difference.
bool SameCorrection(const CMeasurementCorrection* held, const CMeasurementCorrection* kept)
{
    if (held == nullptr || kept == nullptr)
        return held == kept;
    return held->IsEqual(*kept, true) && held->GetFilePath() == kept->GetFilePath();
}

}  // namespace

// The corrections are copied as objects, so the snapshot stays intact when the run replaces or
// changes its own.
std::shared_ptr<const SRunCorrectionsState> CVekfile::TakeCorrectionsState() const
{
    auto state = std::make_shared<SRunCorrectionsState>();
    for (const CVekfile* run : RunAndOverlaysOf(this)) {
        SRunCorrectionsState::SRun& kept = state->runs.emplace_back();
        kept.probeCalibration = CopyOfCorrection(run->m_pProbeCalibrationOffsets);
        kept.loggerOffsets = CopyOfCorrection(run->m_pLoggerMeasurementOffsets);
        kept.date = run->m_dtCorrection;
        kept.text = run->m_strCorrection;
    }
    return state;
}

// Unlike RestoreCorrections, this also reports a difference in date or text alone.
bool CVekfile::CorrectionsDifferFrom(const SRunCorrectionsState& state) const
{
    const std::vector<const CVekfile*> runs = RunAndOverlaysOf(this);
    // An overlay added or removed since the snapshot is a difference in itself, and the check
    // keeps the indexing below within both lists.
    if (runs.size() != state.runs.size())
        return true;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const SRunCorrectionsState::SRun& kept = state.runs[r];
        if (!SameCorrection(runs[r]->m_pProbeCalibrationOffsets, kept.probeCalibration.get()) ||
            !SameCorrection(runs[r]->m_pLoggerMeasurementOffsets, kept.loggerOffsets.get()) ||
            runs[r]->m_dtCorrection != kept.date || runs[r]->m_strCorrection != kept.text)
            return true;
    }
    return false;
}

// Sets just those corrections that differ from the snapshot and recomputes the runs concerned.
// True means that at least one correction was replaced; a date or text put back on its own does
// not count.
bool CVekfile::RestoreCorrections(const SRunCorrectionsState& state, int unit)
{
    const std::vector<CVekfile*> runs = RunAndOverlaysOf(this);
    bool restored = false;
    for (std::size_t r = 0; r < runs.size() && r < state.runs.size(); ++r) {
        CVekfile* run = runs[r];
        const SRunCorrectionsState::SRun& kept = state.runs[r];
        bool changed = false;
        if (!SameCorrection(run->m_pProbeCalibrationOffsets, kept.probeCalibration.get())) {
            // The run is given a fresh copy, or null where none was kept, so the snapshot can be
            // used again.
            run->SetMeasurementCorrection(CopyOfCorrection(kept.probeCalibration.get()).release(), false);
            changed = true;
        }
        if (!SameCorrection(run->m_pLoggerMeasurementOffsets, kept.loggerOffsets.get())) {
            run->SetLoggerMeasurementCorrection(CopyOfCorrection(kept.loggerOffsets.get()).release(), false);
            changed = true;
        }
        // Written after the corrections are set, so the saved date and text stand over anything
        // the setters may have put there.
        run->m_dtCorrection = kept.date;
        run->m_strCorrection = kept.text;
        // Applied once, after both corrections are in place, so the readings are not worked out
        // with one new and one old correction. Unchanged runs are spared the work.
        if (changed)
            run->ApplyMeasurementCorrections(unit);
        restored = restored || changed;
    }
    return restored;
}

// Gives the calibration of the run itself, not of an overlay. The pointer belongs to the state and
// is valid only while that lives; null means an empty state or a run without calibration.
const CMeasurementCorrection* CVekfile::KeptProbeCalibration(const SRunCorrectionsState& state)
{
    return state.runs.empty() ? nullptr : state.runs.front().probeCalibration.get();
}

// Creates backups where a run has probes but no backups yet, and returns just those runs. A caller
// can thus tell the backups made here from those that existed before.
std::vector<CVekfile*> CVekfile::KeepRecordedReadings()
{
    std::vector<CVekfile*> made;
    for (CVekfile* run : RunAndOverlaysOf(this))
        if (!run->HasBackupProbeResults() && run->GetProbeCount() > 0) {
            run->CreateBackups();
            made.push_back(run);
        }
    return made;
}

// Each restored run also loses its backups, so this undoes a run once; true means that at least
// one run had backups.
bool CVekfile::RestoreRecordedReadings()
{
    bool restored = false;
    for (CVekfile* run : RunAndOverlaysOf(this))
        if (run->HasBackupProbeResults()) {
            run->RestoreFromBackups();
            restored = true;
        }
    return restored;
}

// Goes down through overlays of overlays, so no run may appear among its own overlays, directly or
// further down.
void CVekfile::InvalidateProbeCaches()
{
    for (CProbeResult* probe : m_aProbeResults)
        if (probe)
            probe->InvalidateCache();
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (CVekfile* overlay = GetOverlay(i))
            overlay->InvalidateProbeCaches();
}

// Puts back the readings of every probe that has a backup, whatever its smoothing factor, so edits
// made since are lost. Afterwards the backups are deleted.
void CVekfile::RestoreFromBackups()
{
    if (m_aBackupProbeResults.empty())
        return;
    for (std::size_t i = 0; i < m_aProbeResults.size() && i < m_aBackupProbeResults.size(); ++i)
        if (m_aProbeResults[i] && m_aBackupProbeResults[i])
            m_aProbeResults[i]->CopyData(m_aBackupProbeResults[i]);
    DeleteBackupProbeResults();
}

// ---------------------------------------------------------------------------
// Numbers and the probe map

bool CVekfile::InsertProbeResult(int index, CProbeResult* probe)
{
    // On false the probe was not stored and is still the caller's to free. An index past the end
    // appends instead: index 9 in a list of 4 lands at 4. Probe numbers are not adjusted here.
    if (index < 0)
        return false;
    if (index < static_cast<int>(m_aProbeResults.size()))
        m_aProbeResults.insert(m_aProbeResults.begin() + index, probe);
    else
        m_aProbeResults.push_back(probe);
    return true;
}

// Puts the extra probe of the given type into the list or takes it out, and closes or opens the
// gap in the probe numbers. The show flag is set even where no probe can be inserted.
void CVekfile::ToggleExtraProbe(bool on, int probeType)
{
    // The loggers of a multi-logger run switch together, each as a run of
    // its own.
    if (m_bMultiLogger) {
        std::vector<CVekfile*> runs{this};
        for (CVekfile* overlay : m_aOverlays)
            runs.push_back(overlay);
        for (CVekfile* run : runs) {
            if (!run)
                continue;
            const int multi = run->m_bMultiLogger;
            // Clearing the flag sends the recursive call down the single-run path below; with it
            // set, this run would call itself without end. The old value is put back afterwards.
            run->m_bMultiLogger = 0;
            run->ToggleExtraProbe(on, probeType);
            run->m_bMultiLogger = multi;
        }
        return;
    }
    (probeType == 17 ? m_bShowExtraProbe17 : m_bShowExtraProbe7) = on ? 1 : 0;
    const int shown = FindNthProbeOfProbeType(1, probeType, true);
    if (!on) {
        if (shown < 0)
            return;
        RemoveProbeResult(shown);
        const CProbeResult* before = shown > 0 ? GetProbeResult(shown - 1) : nullptr;
        // After the removal, index shown holds the probe that followed. With numbers 1 to 6 and
        // index 4 removed, the probe now at index 4 goes from 6 to 5. Removing the first or the
        // last probe renumbers nothing.
        if (before && shown < static_cast<int>(m_aProbeResults.size()))
            RenumberProbes(shown, before->GetProbeNumber() + 1);
        return;
    }
    const CProbeResult* extra = GetNthProbeOfProbeType(1, probeType, false);
    // A probe that is already in the list is not added twice, and an empty run has no neighbour to
    // take a number from.
    if (shown >= 0 || !extra || m_aProbeResults.empty())
        return;
    // Extra probes stand after the ordinary ones, type 7 before type 17. If the last ordinary
    // index is 5, type 7 goes to 6, and type 17 goes to 7 when type 7 is shown.
    int place = GetLastOrdinaryProbeIndex(true) + 1;
    if (probeType == 17 && m_bShowExtraProbe7)
        ++place;
    // The place may equal the list size, which means appending, but not exceed it; beyond that
    // there is no neighbour and nothing is inserted.
    const CProbeResult* before = place > 0 && place <= static_cast<int>(m_aProbeResults.size())
                                     ? m_aProbeResults[static_cast<std::size_t>(place - 1)]
                                     : nullptr;
    if (!before)
        return;
    // The list gets its own copy, so removing it later leaves the source probe untouched.
    auto* copy = new CProbeResult(*extra);
    // Taking over the first probe's start time lines the copy up with the run's other probes.
    if (const CProbeResult* first = m_aProbeResults.front())
        copy->SetStartTime(first->GetStartTime());
    const int number = before->GetProbeNumber() + 1;
    copy->SetProbeNumber(number);
    InsertProbeResult(place, copy);
    // The probes behind the new one move up: inserted after number 6 it becomes 7, and the next
    // one becomes 8.
    RenumberProbes(place + 1, number + 1);
}

// Numbers the probes from firstIndex on without gaps: 5, 8, 9 starting at 5 become 5, 6, 7. An
// empty slot uses up no number, and a negative index starts at the first probe.
void CVekfile::RenumberProbes(int firstIndex, int firstNumber)
{
    int number = firstNumber;
    for (int i = std::max(firstIndex, 0); i < static_cast<int>(m_aProbeResults.size()); ++i)
        if (CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)])
            probe->SetProbeNumber(number++);
}

// This run is asked first, then, for a multi-logger run, its visible multi-logger overlays in
// order. Null means that no such run has the number.
CVekfile* CVekfile::FindRunOfProbeNumber(int probeNumber)
{
    if (probeNumber == 0)
        return nullptr;
    if (FindProbeIndex(probeNumber) >= 0)
        return this;
    if (!IsMultiLoggerRun())
        return nullptr;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        CVekfile* overlay = GetOverlay(i);
        if (overlay && IsOverlayVisible(i) && overlay->IsMultiLoggerRun() && overlay->FindProbeIndex(probeNumber) >= 0)
            return overlay;
    }
    return nullptr;
}

// Gives 1 when a probe has a label while no map entry has one, which includes an empty map.
// Without a product, or without any labelled probe, it gives 0.
int CVekfile::ProbeMapLacksLabels() const
{
    const CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    if (!product)
        return 0;
    const bool probeLabel = std::any_of(m_aProbeResults.begin(), m_aProbeResults.end(),
                                        [](const CProbeResult* p) { return p && !p->GetLabel().IsEmpty(); });
    if (!probeLabel)
        return 0;
    for (int i = 0; i < product->GetProbeMapEntryCount(); ++i)
        if (!product->GetProbeMapEntry(i)->GetLabel().IsEmpty())
            return 0;
    return 1;
}

// Brings the map to one entry per probe in three steps: drop entries whose number does not fit,
// append what is missing, cut what is left over. With probes 1, 2, 4 and entries 1, 2, 3, 4, entry
// 3 is dropped and entry 4 moves into its place.
void CVekfile::SyncProbeMap()
{
    CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    if (!product)
        return;
    const int probes = static_cast<int>(m_aProbeResults.size());
    for (int i = 0; i < probes && i < product->GetProbeMapEntryCount(); ++i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (probe && product->GetProbeMapEntry(i)->GetProbeNumber() != probe->GetProbeNumber())
            product->RemoveProbeMapEntry(i);
    }
    // Starting at the present entry count leaves existing entries, and whatever they hold,
    // untouched.
    for (int i = product->GetProbeMapEntryCount(); i < probes; ++i) {
        CProbeMapEntry entry;
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        entry.SetProbeNumber(probe ? probe->GetProbeNumber() : 0);
        product->AddProbeMapEntry(entry);
    }
    // Removing from the end keeps the remaining entries at their indices.
    while (product->GetProbeMapEntryCount() > probes)
        product->RemoveProbeMapEntry(product->GetProbeMapEntryCount() - 1);
}

// Copies labels by position in either direction, from the map to the probes or back. An empty
// label is copied like any other and overwrites the one on the other side.
void CVekfile::CopyProbeLabels(bool toProbes)
{
    CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    if (!product)
        return;
    auto copy = [&](CProbeResult* probe, CProbeMapEntry* entry) {
        if (toProbes)
            probe->SetLabel(entry->GetLabel());
        else
            entry->SetLabel(probe->GetLabel());
    };
    const int shared = std::min(product->GetProbeMapEntryCount(), static_cast<int>(m_aProbeResults.size()));
    for (int i = 0; i < shared; ++i)
        if (CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)])
            copy(probe, product->GetProbeMapEntry(i));
    if (!IsMultiLoggerRun())
        return;
    for (int o = 0; o < static_cast<int>(m_aOverlays.size()); ++o) {
        CVekfile* overlay = GetOverlay(o);
        if (!overlay || !overlay->IsMultiLoggerRun())
            continue;
        // The map lists the probes of all loggers in one row. With an offset of 6, probe 2 of this
        // overlay belongs to entry 8.
        const int offset = overlay->GetProbeIndexOffset(false);
        for (int i = 0;; ++i) {
            CProbeResult* probe = overlay->GetProbeResult(i);
            CProbeMapEntry* entry = product->GetProbeMapEntry(offset + i);
            // The loop has no other end: it stops at the first index without a probe or without a
            // map entry.
            if (!probe || !entry)
                break;
            copy(probe, entry);
        }
    }
}

// Adds one number per slot, 0 for an empty one, so positions match the probe list. With clear
// false the numbers are appended. The result tells whether any number added by this call is not 0,
// and hidden overlays are included.
bool CVekfile::GetProbeNumberList(std::vector<int>& list, bool clear, bool withOverlays) const
{
    if (clear)
        list.clear();
    bool any = false;
    auto add = [&](const CVekfile& run) {
        for (const CProbeResult* probe : run.m_aProbeResults) {
            list.push_back(probe ? probe->GetProbeNumber() : 0);
            any = any || list.back() != 0;
        }
    };
    add(*this);
    if (withOverlays)
        for (const CVekfile* overlay : m_aOverlays)
            if (overlay)
                add(*overlay);
    return any;
}

// Gives each correction an entry for the probe numbers this run skips. With probes 1, 2 and 5,
// expected reaches 3 after the first two, so 3 and 4 are inserted before 5 is met.
void CVekfile::FillCorrectionGaps()
{
    CMeasurementCorrection* corrections[] = {m_pProbeCalibrationOffsets, m_pLoggerMeasurementOffsets};
    if (!corrections[0] && !corrections[1])
        return;
    std::vector<int> numbers;
    GetProbeNumberList(numbers, true, false);
    int expected = 1;
    for (int number : numbers) {
        for (; expected < number; ++expected)
            for (CMeasurementCorrection* correction : corrections)
                if (correction)
                    correction->InsertProbe(static_cast<unsigned>(expected));
        // The maximum keeps expected from falling back when an empty slot gives 0 or the numbers
        // are out of order, which would insert the same probe twice.
        expected = std::max(expected, number + 1);
    }
}

void CVekfile::NormaliseCorrections()
{
    for (CMeasurementCorrection* correction : {m_pProbeCalibrationOffsets, m_pLoggerMeasurementOffsets})
        if (correction)
            correction->Normalise();
}

// Matches entries to probes by position; bit 0 of an entry's mask is the enabled state. Probes
// beyond the map keep their state and label.
void CVekfile::ApplyProbeMap()
{
    const CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    if (!product)
        return;
    for (int i = 0; i < product->GetProbeMapEntryCount() && i < static_cast<int>(m_aProbeResults.size()); ++i) {
        CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (!probe)
            continue;
        const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
        probe->SetEnabled(entry->IsIntervalMaskBitSet(0) ? 1 : 0);
        probe->SetLabel(entry->GetLabel());
    }
}

// Takes over the enabled state but not the labels. For a multi-logger run the map index is a
// global one that runs on through the probes of the other loggers.
void CVekfile::EnableProbesFromProbeMap()
{
    const CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    if (!product)
        return;
    const bool multi = IsMultiLoggerRun();
    const int probes = multi ? CountMultiLoggerProbes(false) : GetProbeCount();
    for (int i = 0; i < probes && i < product->GetProbeMapEntryCount(); ++i) {
        CProbeResult* probe =
            multi ? GetProbeResultGlobal(i, {.runOrder = true, .multiLogger = true}) : GetProbeResult(i);
        if (probe)
            probe->SetEnabled(product->GetProbeMapEntry(i)->IsIntervalMaskBitSet(0) ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------
// Small run utilities

void CVekfile::MakeWaveSolderRun()
{
    if (!m_pProcessFile)
        return;
    // The flag is raised for the count and put back at once, so the oven type does not hang on
    // whether the base run happens to be shown.
    const int saved = m_bShowBaseRun;
    m_bShowBaseRun = 1;
    const int n = CountProbesOfType(0);
    m_bShowBaseRun = saved;
    if (COven* oven = m_pProcessFile->GetOven()) {
        const int type = oven->GetOvenTypeCode();
        // Fewer than 6 probes lead to code 5, more to code 3, except that an existing 5 is kept.
        // Code 1 with 4 probes gives 5 and with 8 gives 3; code 3 with 4 gives 5; code 5 with 8
        // stays 5.
        if (type != 3 && type != 5)
            oven->SetOvenTypeCode(n < 6 ? 5 : 3);
        else if (type == 3 && n < 6)
            oven->SetOvenTypeCode(5);
    }
    // A layout that was already chosen is respected, and with exactly 6 probes the layout stays at
    // 0.
    if (n > 0 && m_nWaveProbeLayout == 0 && n != 6)
        SetWaveSolderProbeLayout(1, n);
    m_pProcessFile->SetUpWaveSolder();
    m_nRunType = 2;
}

// Reads the flag and clears it, so of several calls just the first returns 1. For a run of another
// type the flag is neither reported nor cleared.
int CVekfile::TakeWaveUpgradeFlag()
{
    if (m_nRunType != 2 || !IsRunFlagSet(1))
        return 0;
    SetRunFlag(1, false);
    return 1;
}

// ---------------------------------------------------------------------------
// Removing probes and the selections that name them by index

namespace {

// Every per-probe alarm selection of the parameters drops the removed
// probe indices.
void DropProbesFromAlarmSelections(CAnalysisParameters& parameters, const std::vector<int>& removed)
{
    for (int a = 0; a < parameters.GetAlarmParametersCount(); ++a) {
        CAlarmParameters* alarm = parameters.GetAlarmParameters(a);
        CAlarmProbes* selection = alarm ? alarm->GetProbes() : nullptr;
        // A selection of all probes names no indices, so there is nothing to move.
        if (!selection || selection->IsAllProbes())
            continue;
        // The selection keeps pointing at the same probes: the removed ones
        // leave it and those after them move down.
        std::vector<int> kept;
        for (int probe : selection->GetProbes()) {
            if (std::find(removed.begin(), removed.end(), probe) != removed.end())
                continue;
            // The removed indices are those from before the removal. With 0 and 3 removed, a
            // selection of 1, 3, 5 loses 3, while 1 becomes 0 and 5 becomes 3.
            const auto below = std::count_if(removed.begin(), removed.end(), [probe](int r) { return r < probe; });
            kept.push_back(probe - static_cast<int>(below));
        }
        // The new list is complete before the old one is emptied, since it is worked out from it.
        // A selection that named removed probes alone ends up empty.
        selection->RemoveAll();
        for (int probe : kept)
            selection->AddProbe(probe);
    }
}

} // namespace

// Takes all removed indices in one go, counted before any probe was taken out. Passing them one
// after another would need each index adjusted for the ones before.
void CVekfile::RemoveProbesFromAlarmSelections(const std::vector<int>& removed)
{
    CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    for (int p = 0; recipe && p < recipe->GetAnalysisParametersCount(); ++p) {
        CAnalysisParameters* parameters = recipe->GetAnalysisParameters(p);
        if (!parameters)
            continue;
        DropProbesFromAlarmSelections(*parameters, removed);
        // The solar analysis checks its inner analyses' rules too.
        if (auto* solar = dynamic_cast<CSolarAnalysisParameters*>(parameters)) {
            DropProbesFromAlarmSelections(solar->GetMaximumMinimumParameters(), removed);
            DropProbesFromAlarmSelections(solar->GetTimeAtParameters(), removed);
            DropProbesFromAlarmSelections(solar->GetSlopeParameters(), removed);
        }
    }
}

// For one probe at a time. When several go, call it from the highest index down, as
// RemoveDerivedProbes does, so the lower indices still fit.
void CVekfile::RemoveProbeFromAlarmSelections(int index)
{
    CRecipe* recipe = m_pProcessFile ? m_pProcessFile->GetRecipe() : nullptr;
    for (int p = 0; recipe && p < recipe->GetAnalysisParametersCount(); ++p) {
        CAnalysisParameters* parameters = recipe->GetAnalysisParameters(p);
        if (!parameters)
            continue;
        DropProbesFromAlarmSelections(*parameters, {index});
        // The peak difference keeps a flag per probe: the removed probe's
        // goes with it, or the flags after it would name the next probes.
        if (auto* peak = dynamic_cast<CPeakDifferenceAnalysisParameters*>(parameters))
            peak->RemoveProbeFlag(index);
    }
}

// Returns 1 if anything was removed, not how many.
int CVekfile::RemoveDerivedProbes(bool withOverlays)
{
    int removed = 0;
    CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    // Going backwards means a removal shifts just the probes already visited.
    for (int i = static_cast<int>(m_aProbeResults.size()) - 1; i >= 0; --i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (!probe || !probe->IsDerived())
            continue;
        // An overlay shares the process file of its base run, so dropping map entries and alarm
        // selections for it as well would take them out twice.
        if (!m_bIsOverlay) {
            if (product && i < product->GetProbeMapEntryCount())
                product->RemoveProbeMapEntry(i);
            RemoveProbeFromAlarmSelections(i);
        }
        RemoveProbeResult(i);
        removed = 1;
    }
    if (withOverlays)
        for (CVekfile* overlay : m_aOverlays)
            if (overlay && overlay->RemoveDerivedProbes(false))
                removed = 1;
    return removed;
}

// Looks entries up by probe number, whereas CopyProbeLabels goes by position. A probe without a
// number or a matching entry keeps its label.
void CVekfile::CopyLabelsFromProbeMap()
{
    CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    if (!product)
        return;
    const int saved = m_bShowBaseRun;
    m_bShowBaseRun = 1;
    // Matching the map to the probes first removes stale entries and adds missing ones before the
    // labels are read.
    SyncProbeMap();
    for (CProbeResult* probe : m_aProbeResults) {
        const CProbeMapEntry* entry =
            probe && probe->GetProbeNumber() != 0 ? product->FindProbeMapEntry(probe->GetProbeNumber()) : nullptr;
        if (entry)
            probe->SetLabel(entry->GetLabel());
    }
    // Still runs with the base run marked as shown; the flag is put back after it.
    ApplyProbePositions();
    m_bShowBaseRun = saved;
}

bool CVekfile::AreAlarmProbesWithinLogger(const CProcessFile* file) const
{
    // Without reset parameters the logger's probe count is unknown, so the answer is false rather
    // than a guess.
    if (!m_pResetParameters || !file)
        return false;
    return file->AreAlarmProbesWithin(m_pResetParameters->GetProbeProfile()->GetProbeCount()) != 0;
}

// The selections are repaired against the logger's probe count alone: a
// selection is wrong only when it names a probe the logger has not got,
// whatever each probe measures, so the process file's repair takes no list
// of measurement types.
void CVekfile::CheckAlarmProbesAgainstResetParameters(CProcessFile* file) const
{
    // The run is const, but the file passed in is changed. If the logger's probe count is not
    // known, the selections stay as they are.
    if (m_pResetParameters && file)
        file->ResetAlarmProbesBeyond(m_pResetParameters->GetProbeProfile()->GetProbeCount());
}

// Gives each probe the stretch from its first to its last reading above the middle of its range.
// Readings from 20 to 220 put the middle at 120; at 500 ms per sample, with samples 40 and 100 as
// the outermost above it, the window runs from 20000 to 50000 ms and from 20 to 220.
std::vector<CZoom> CVekfile::DetectProbeWindows() const
{
    std::vector<CZoom> windows;
    for (int p = 0; p < GetProbeCount(); ++p) {
        CZoom window;
        const CProbeResult* probe = GetProbeResult(p);
        const int count = probe != nullptr ? probe->GetSampleCount() : 0;
        double low = DBL_MAX, high = -DBL_MAX;
        for (int i = 0; i < count; ++i) {
            const double value = probe->GetValue(static_cast<unsigned>(i));
            // An unset marker counted as a reading would distort the range and with it the middle.
            if (IsUnsetSample(value))
                continue;
            low = std::min(low, value);
            high = std::max(high, value);
        }
        CMilliseconds interval;
        // A probe that is missing, empty, flat or wholly unset fails here and keeps a default
        // window, so the list still has one per probe index.
        if (count > 0 && high > low && probe->GetSampleInterval(0, interval)) {
            const double middle = low + (high - low) / 2.0;
            int first = -1, last = -1;
            for (int i = 0; i < count; ++i) {
                const double value = probe->GetValue(static_cast<unsigned>(i));
                if (!IsUnsetSample(value) && value > middle) {
                    if (first < 0)
                        first = i;
                    // Moves on with each reading above the middle, so a dip in between does not
                    // split the window.
                    last = i;
                }
            }
            // Times are the index times the first sample interval, which takes the sampling as
            // even and counts from the first sample.
            window.Set(CMilliseconds(interval.GetMilliseconds() * first), CMilliseconds(interval.GetMilliseconds() * last),
                       low, high);
        }
        windows.push_back(window);
    }
    return windows;
}
