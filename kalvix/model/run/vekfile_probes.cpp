// The run with its overlaid runs: which runs count as shown, and the global
// probe index that numbers the probes of the whole group, either run by run or
// interleaved by probe number.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile_overlay_parameters.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Accepts null, so callers can pass an overlay slot without testing it first.
bool IsMember(const CVekfile* run)
{
    return run && run->m_bMultiLogger != 0;
}
} // namespace

// ---------------------------------------------------------------------------
// Runs

bool CVekfile::CountsAsShown(bool ignoreShown, bool multiLogger) const
{
    // One reason is enough: the caller ignores visibility, the run belongs to a multi-logger set
    // the caller wants whole, or its own show flag is on.
    return ignoreShown || (multiLogger && m_bMultiLogger) || m_bShowBaseRun;
}

// Changes nothing: it returns the base run, or this run when it has none, so that a method can be
// called on an overlay and still work from the base's overlay list.
const CVekfile* CVekfile::SetBase() const
{
    const CVekfile* base = GetBaseRun();
    return base ? base : this;
}

// Null can mean an index out of range or an empty slot, so callers test the result even inside a
// loop over the overlays.
CVekfile* CVekfile::GetOverlay(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_aOverlays.size()))
        return nullptr;
    return m_aOverlays[static_cast<std::size_t>(index)];
}

// The flags are kept in a list apart from the overlays. An overlay without a flag of its own
// counts as hidden.
int CVekfile::IsOverlayVisible(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_abOverlayVisible.size()))
        return 0;
    return m_abOverlayVisible[static_cast<std::size_t>(index)];
}

void CVekfile::SetOverlayVisible(int index, int visible)
{
    if (index >= 0 && index < static_cast<int>(m_abOverlayVisible.size()))
        m_abOverlayVisible[static_cast<std::size_t>(index)] = visible;
}

// With all set, empty slots are counted too. Otherwise an overlay counts once, for being visible
// or, if multiLogger is set, for being a member of the set although hidden.
int CVekfile::GetOverlayCount(bool all, bool multiLogger) const
{
    const int count = static_cast<int>(m_aOverlays.size());
    if (all)
        return count;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (IsOverlayVisible(i))
            ++n;
        else if (multiLogger && IsMember(GetOverlay(i)))
            ++n;
    }
    return n;
}

int CVekfile::GetRunCount(bool shownOnly) const
{
    if (!shownOnly)
        return static_cast<int>(m_aOverlays.size()) + 1;
    return GetOverlayCount(false, false) + (m_bShowBaseRun ? 1 : 0);
}

// Index -1 stands for the base run and 0 upwards for its overlays, also when called on an overlay.
// With shownOnly a hidden run comes back as null, just like a bad index.
CVekfile* CVekfile::GetRunByIndex(int runIndex, bool shownOnly) const
{
    CVekfile* base = const_cast<CVekfile*>(SetBase());
    if (runIndex == -1)
        return (!shownOnly || base->m_bShowBaseRun) ? base : nullptr;
    CVekfile* overlay = base->GetOverlay(runIndex);
    if (overlay && shownOnly && !base->IsOverlayVisible(runIndex))
        return nullptr;
    return overlay;
}

// A run outside a multi-logger set leads itself, shown or not. In a set whose base is hidden the
// first visible member takes over, and null means that no member is visible.
CVekfile* CVekfile::GetLeadRun()
{
    if (!m_bMultiLogger || m_bShowBaseRun)
        return this;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        CVekfile* overlay = GetOverlay(i);
        if (IsOverlayVisible(i) && IsMember(overlay))
            return overlay;
    }
    return nullptr;
}

int CVekfile::CountMultiLoggerRuns(bool shownOnly) const
{
    int n = (m_bMultiLogger && (!shownOnly || m_bShowBaseRun)) ? 1 : 0;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i)
        if (IsMember(GetOverlay(i)) && (!shownOnly || IsOverlayVisible(i)))
            ++n;
    return n;
}

// Numbers the overlays from 1, but in a logger set the loggers of the set take no number. For set,
// plain, set, plain the overlay at index 3 gets 2. An empty slot still uses up a number.
int CVekfile::GetOverlayRunNumber(int index) const
{
    if (!IsLoggerOfSet())
        return index + 1;
    int number = 0;
    for (int i = 0; i <= index && i < static_cast<int>(m_aOverlays.size()); ++i)
        if (const CVekfile* overlay = GetOverlay(i); overlay == nullptr || !overlay->IsLoggerOfSet())
            ++number;
    return number;
}

// Gives the slot in the base's overlay list, not a count of members. The base itself has no slot
// and gets -1, as does a run outside a set.
int CVekfile::GetMultiLoggerIndex() const
{
    if (!m_bMultiLogger)
        return -1;
    const CVekfile* base = SetBase();
    if (base == this || !base->m_bMultiLogger)
        return -1;
    for (int i = 0; i < static_cast<int>(base->m_aOverlays.size()); ++i)
        if (base->GetOverlay(i) == this)
            return i;
    return -1;
}

// Counts the overlays outside the multi-logger set up to and including this one, so after one set
// member and one plain overlay the next plain overlay is number 2. A set member gets the count of
// plain overlays ahead of it.
int CVekfile::GetOverlayNumber() const
{
    const CVekfile* base = GetBaseRun();
    if (!base)
        return -1;
    int n = 0;
    for (int i = 0; i < static_cast<int>(base->m_aOverlays.size()); ++i) {
        const CVekfile* overlay = base->GetOverlay(i);
        if (overlay && !overlay->m_bMultiLogger)
            ++n;
        if (overlay == this)
            return n;
    }
    return -1;
}

// Sums the ordinary channels of the base and of the overlays ahead of this one. With 8 on the base
// and 6 on the first overlay, the second overlay starts at 14.
int CVekfile::GetMultiLoggerChannelOffset() const
{
    const CVekfile* base = GetBaseRun();
    if (!base || !base->m_bMultiLogger)
        return 0;
    int offset = base->m_nOrdinaryChannels;
    for (int i = 0; i < static_cast<int>(base->m_aOverlays.size()); ++i) {
        const CVekfile* overlay = base->GetOverlay(i);
        if (overlay == this)
            break;
        if (overlay)
            offset += overlay->m_nOrdinaryChannels;
    }
    return offset;
}

// ---------------------------------------------------------------------------
// Probes of one run

int CVekfile::GetLastProbeNumber() const
{
    for (auto it = m_aProbeResults.rbegin(); it != m_aProbeResults.rend(); ++it)
        if (*it)
            return (*it)->GetProbeNumber();
    return 0;
}

// The index is a slot in m_aProbeResults, and the slot may hold null. Hidden runs give null unless
// ignoreShown or multiLogger lets them through.
CProbeResult* CVekfile::GetProbeResult(int index, bool overlayParameters, bool ignoreShown, bool multiLogger) const
{
    // For an overlay whose base is in overlay mode 1, the copy held with the overlay parameters
    // comes first. It is returned before the visibility test, so it is available for a hidden run
    // too; without a copy the run's own probe is used.
    if (overlayParameters && m_bIsOverlay && m_pBaseRun && m_pBaseRun->m_nOverlayMode == 1 && m_pOverlayParameters) {
        if (CProbeResult* copy = OverlayParameterProbe(index))
            return copy;
    }
    if (!CountsAsShown(ignoreShown, multiLogger))
        return nullptr;
    if (index < 0 || index >= static_cast<int>(m_aProbeResults.size()))
        return nullptr;
    return m_aProbeResults[static_cast<std::size_t>(index)];
}

long long CVekfile::GetReadingBytes() const
{
    long long bytes = 0;
    for (int i = 0; i < GetProbeCount(); ++i)
        if (const CProbeResult* probe = GetProbeResult(i))
            bytes += static_cast<long long>(probe->GetSampleCount()) * static_cast<long long>(sizeof(double));
    return bytes;
}

// Gathers the probes of this run, its overlays and their overlay parameters whatever their
// visibility, drops those already prepared, and shares the rest among the worker threads if more
// than one is to be used.
void CVekfile::PrepareProbeCaches() const
{
    std::vector<const CVekfile*> runs{this};
    for (const CVekfile* overlay : m_aOverlays)
        if (overlay && overlay != this)
            runs.push_back(overlay);
    std::vector<const CProbeResult*> probes;
    for (const CVekfile* run : runs) {
        for (const CProbeResult* probe : run->m_aProbeResults)
            if (probe)
                probes.push_back(probe);
        if (const CVekfileOverlayParameters* parameters = run->m_pOverlayParameters)
            for (int i = 0; i < parameters->GetProbeResultCount(); ++i)
                if (const CProbeResult* probe = parameters->GetProbeResult(i))
                    probes.push_back(probe);
    }
    // Each probe's caches are its own: on a run just opened or edited, where
    // finding a probe's runs of set values reads every one of its readings,
    // the probes are prepared side by side. Those prepared already (every
    // one when the run is calculated again without an edit) wake no thread;
    // inside the parts of a calculation they were prepared before it started.
    std::erase_if(probes, [](const CProbeResult* probe) { return probe->AreCachesPrepared(); });
    CWorkerPool& pool = CWorkerPool::Shared();
    // Work already running inside a pool part stays on its own thread, as does a list too small to
    // share out.
    if (CWorkerPool::IsInsideParts() || pool.GetThreadsFor(probes.size()) <= 1) {
        for (const CProbeResult* probe : probes)
            probe->PrepareCaches();
        return;
    }
    // The same probe may have been gathered twice, and two threads must not fill one probe's
    // caches together. Sorting brings equal pointers side by side, as unique removes only
    // neighbours.
    std::sort(probes.begin(), probes.end());
    probes.erase(std::unique(probes.begin(), probes.end()), probes.end());
    pool.ForEach(probes.size(), [&probes](std::size_t i) { probes[i]->PrepareCaches(); });
}

// Empty slots are left out, and so are probes numbered 0 unless includeUnnumbered is set, so the
// result can be smaller than the number of slots.
int CVekfile::GetProbeCount(bool includeUnnumbered, bool allRuns, bool ignoreShown, bool multiLogger) const
{
    int n = 0;
    if (CountsAsShown(ignoreShown, multiLogger)) {
        for (const CProbeResult* probe : m_aProbeResults)
            if (probe && (includeUnnumbered || probe->GetProbeNumber() != 0))
                ++n;
    }
    if (allRuns) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (!overlay)
                continue;
            // The overlay is asked with allRuns off, so its own overlays aren't added, and it
            // applies its own show test to the flags passed on.
            if (IsOverlayVisible(i) || ignoreShown || (multiLogger && overlay->m_bMultiLogger))
                n += overlay->GetProbeCount(includeUnnumbered, false, ignoreShown, multiLogger);
        }
    }
    return n;
}

// Looks at the slots directly, so it also finds probes of a hidden run. Returns the first match,
// or -1.
int CVekfile::FindProbeIndex(int probeNumber) const
{
    for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (probe && probe->GetProbeNumber() == probeNumber)
            return i;
    }
    return -1;
}

const CVekfile* CVekfile::FindRunWithProbe(int probeNumber) const
{
    if (FindProbeIndex(probeNumber) >= 0)
        return this;
    for (int i = 0; i < GetOverlayCount(); ++i)
        if (const CVekfile* overlay = GetOverlay(i); overlay != nullptr && overlay->FindProbeIndex(probeNumber) >= 0)
            return overlay;
    return nullptr;
}

// This run must have the number with the given type. A visible overlay that lacks the number gives
// -1 and is no objection; one that has it with another type makes the answer false.
bool CVekfile::IsProbeNumberOfType(int probeNumber, int measurementType, bool withOverlays) const
{
    auto typeOf = [probeNumber](const CVekfile* run) {
        const int index = run->FindProbeIndex(probeNumber);
        const CProbeResult* probe = index >= 0 ? run->m_aProbeResults[static_cast<std::size_t>(index)] : nullptr;
        return probe != nullptr ? probe->GetMeasurementType() : -1;
    };
    if (typeOf(this) != measurementType)
        return false;
    if (!withOverlays)
        return true;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = GetOverlay(i);
        if (overlay == nullptr || !IsOverlayVisible(i))
            continue;
        const int type = typeOf(overlay);
        if (type != -1 && type != measurementType)
            return false;
    }
    return true;
}

// Number 0 marks unnumbered probes and so identifies none. A match may still be refused by
// GetProbeResult, in which case the search goes on through the visible members of the set.
CProbeResult* CVekfile::FindProbeByNumber(int probeNumber, bool multiLogger) const
{
    if (probeNumber == 0)
        return nullptr;
    const int index = FindProbeIndex(probeNumber);
    if (index >= 0)
        if (CProbeResult* probe = GetProbeResult(index))
            return probe;
    if (multiLogger && m_bMultiLogger) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (!IsOverlayVisible(i) || !IsMember(overlay))
                continue;
            const int k = overlay->FindProbeIndex(probeNumber);
            if (k >= 0)
                if (CProbeResult* probe = overlay->GetProbeResult(k))
                    return probe;
        }
    }
    return nullptr;
}

// The output is set to -1 before the checks, so it is defined on each way out. Probes are matched
// by number, since the same slot may hold another probe in the base run.
bool CVekfile::FindMatchingBaseProbe(int probeIndex, int& baseIndex) const
{
    baseIndex = -1;
    const CVekfile* base = GetBaseRun();
    if (!base || probeIndex < 0 || probeIndex >= static_cast<int>(m_aProbeResults.size()))
        return false;
    const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(probeIndex)];
    if (!probe)
        return false;
    baseIndex = base->FindProbeIndex(probe->GetProbeNumber());
    return baseIndex >= 0;
}

// True with the slot of the probe if the number exists, otherwise false with the slot to insert
// at. For numbers 1, 2, 5 in a shown run, 5 gives true and 2, 3 gives false and 2, and 7 gives
// false and 3.
bool CVekfile::FindProbeInsertPosition(int probeNumber, int& index) const
{
    for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (!probe)
            continue;
        if (probe->GetProbeNumber() == probeNumber) {
            index = i;
            return true;
        }
    }
    // Stands when no probe has a larger number, which puts the new one at the end.
    index = GetProbeCount();
    for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        if (probe && probe->GetProbeNumber() > probeNumber) {
            index = i;
            break;
        }
    }
    return false;
}

// A run whose first probe is number 9 has offset 8. The show flag is ignored here, so hiding the
// run doesn't change its numbering; an empty run has offset 0.
int CVekfile::GetFirstProbeNumberOffset() const
{
    const CProbeResult* first = GetProbeResult(0, false, true);
    return first ? first->GetProbeNumber() - 1 : 0;
}

int CVekfile::GetProbeNumberBase() const
{
    return m_bOffsetProbeNumbers ? GetFirstProbeNumberOffset() : 0;
}

// Looks only at the last slot of each run, so it relies on the probes being kept in ascending
// number order. Hidden runs add nothing, and 0 means no number was found.
int CVekfile::GetLargestProbeNumber(bool withOverlays) const
{
    int largest = 0;
    if (m_bShowBaseRun && !m_aProbeResults.empty() && m_aProbeResults.back())
        largest = m_aProbeResults.back()->GetProbeNumber();
    if (withOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (overlay && IsOverlayVisible(i)) {
                const int n = overlay->GetLargestProbeNumber(false);
                if (n > largest)
                    largest = n;
            }
        }
    }
    return largest;
}

int CVekfile::GetSmallestProbeNumber(bool withOverlays) const
{
    int smallest = 0;
    // Tells a number 0 that was really read from the starting value, which would otherwise win
    // every comparison.
    bool have = false;
    if (!m_aProbeResults.empty() && m_aProbeResults.front()) {
        smallest = m_aProbeResults.front()->GetProbeNumber();
        have = true;
    }
    if (withOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (!overlay || !IsOverlayVisible(i) || overlay->m_aProbeResults.empty() ||
                !overlay->m_aProbeResults.front())
                continue;
            const int n = overlay->GetSmallestProbeNumber(false);
            if (!have || n < smallest) {
                smallest = n;
                have = true;
            }
        }
    }
    return smallest;
}

// ---------------------------------------------------------------------------
// The global probe index

bool CVekfile::LocateProbe(int& probeIndex, int& runIndex, int globalIndex, bool runOrder, bool includeUnnumbered,
                           bool ignoreShown, bool multiLogger) const
{
    int g = globalIndex;
    if (g < 0)
        return false;
    // Without overlays both orders number the probes alike, so the plain count serves for either.
    if (m_aOverlays.empty() || runOrder) {
        if (CountsAsShown(ignoreShown, multiLogger)) {
            const int n = GetProbeCount(includeUnnumbered, false, ignoreShown, multiLogger);
            if (g < n) {
                runIndex = -1;
                probeIndex = g;
                return true;
            }
            // Takes off the probes of the runs passed. With 8, 6 and 4 probes, global index 15
            // becomes 7, then 1, and lands on probe index 1 of the second overlay.
            g -= n;
        }
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (!overlay)
                continue;
            if (!(ignoreShown || (multiLogger && overlay->m_bMultiLogger) || IsOverlayVisible(i)))
                continue;
            const int n = overlay->GetProbeCount(false, false, ignoreShown, multiLogger);
            if (g < n) {
                runIndex = i;
                probeIndex = g;
                return true;
            }
            g -= n;
        }
        return false;
    }

    // Interleaved by probe number: number 1 of every run, then number 2 ...
    const int largest = GetLargestProbeNumber(true);
    int next = 0;
    // With numbers 1, 2, 3 in the base and 1, 3 in one overlay, the order is base 1, overlay 1,
    // base 2, base 3, overlay 3, so global index 4 is the overlay's local index 1. Starting at 1
    // leaves unnumbered probes out of this order.
    for (int c = 1; c <= largest; ++c) {
        for (int r = -1; r < static_cast<int>(m_aOverlays.size()); ++r) {
            const CVekfile* run = r < 0 ? this : GetOverlay(r);
            if (!run)
                continue;
            const bool shown = r < 0 ? m_bShowBaseRun != 0 : IsOverlayVisible(r) != 0;
            if (!(ignoreShown || (multiLogger && run->m_bMultiLogger) || shown))
                continue;
            const int local = run->FindProbeIndex(c);
            if (local < 0)
                continue;
            // Compared before counting on, since next is the global index of the probe just found.
            if (next == g) {
                probeIndex = local;
                runIndex = r;
                return true;
            }
            ++next;
        }
    }
    return false;
}

CProbeResult* CVekfile::GetOverlayProbeResult(int overlayIndex, int probeIndex, bool overlayParameters,
                                              bool ignoreShown, bool multiLogger) const
{
    const CVekfile* overlay = GetOverlay(overlayIndex);
    return overlay ? overlay->GetProbeResult(probeIndex, overlayParameters, ignoreShown, multiLogger) : nullptr;
}

// The same flags go to the search and to the fetch; if they differed, a probe could be located and
// then refused as hidden.
CProbeResult* CVekfile::GetProbeResultGlobal(int globalIndex, bool runOrder, bool includeUnnumbered,
                                             bool overlayParameters, bool ignoreShown, bool multiLogger) const
{
    int probe = -1, run = -1;
    if (!LocateProbe(probe, run, globalIndex, runOrder, includeUnnumbered, ignoreShown, multiLogger))
        return nullptr;
    if (run == -1)
        return GetProbeResult(probe, overlayParameters, ignoreShown, multiLogger);
    return GetOverlayProbeResult(run, probe, overlayParameters, ignoreShown, multiLogger);
}

// In a multi-logger set the hidden members are counted by LocateProbe but answered with null here,
// so hiding one logger doesn't move the indices of the loggers behind it.
CProbeResult* CVekfile::GetShownProbeResult(int globalIndex) const
{
    int probe = -1, run = -1;
    if (!LocateProbe(probe, run, globalIndex, true, false, false, m_bMultiLogger != 0))
        return nullptr;
    if (run == -1)
        return m_bShowBaseRun ? GetProbeResult(probe, false, false, m_bMultiLogger != 0) : nullptr;
    if (!IsOverlayVisible(run))
        return nullptr;
    return GetOverlayProbeResult(run, probe, false, false, m_bMultiLogger != 0);
}

// The number of probes ahead of this overlay in run order: 8 in the base and 6 in the overlay
// before it give 14. A run without a base starts at 0.
int CVekfile::GetProbeIndexOffset(bool shownOnly) const
{
    const CVekfile* base = GetBaseRun();
    if (!base)
        return 0;
    int offset = 0;
    // Here !shownOnly is passed on as ignoreShown, so hidden runs take up index space exactly when
    // the caller wants all of them.
    if (!shownOnly || base->m_bShowBaseRun)
        offset += base->GetProbeCount(false, false, !shownOnly, false);
    for (int i = 0; i < static_cast<int>(base->m_aOverlays.size()); ++i) {
        const CVekfile* overlay = base->GetOverlay(i);
        if (overlay == this)
            break;
        if (!overlay || (shownOnly && !base->IsOverlayVisible(i)))
            continue;
        offset += overlay->GetProbeCount(false, false, !shownOnly, false);
    }
    return offset;
}

// 0 is returned for a missing probe as well as for an unnumbered one.
int CVekfile::GetProbeNumber(int index, bool global, bool runOrder) const
{
    const CProbeResult* probe = global ? GetProbeResultGlobal(index, runOrder) : GetProbeResult(index);
    return probe ? probe->GetProbeNumber() : 0;
}

bool CVekfile::FindMatchingBaseProbeOfOverlay(int overlayIndex, int probeIndex, int& baseIndex) const
{
    const CVekfile* overlay = GetOverlay(overlayIndex);
    if (!overlay) {
        baseIndex = -1;
        return false;
    }
    return overlay->FindMatchingBaseProbe(probeIndex, baseIndex);
}

// This run has to be live with a first reading before the others matter. An overlay outside the
// set can't turn the answer to false.
bool CVekfile::AreAllMultiLoggerRunsLive() const
{
    if (!m_bRealTime || !m_bFirstLiveReading)
        return false;
    if (!m_bMultiLogger)
        return true;
    const int count = std::min(GetOverlayCount(false, true), static_cast<int>(m_aOverlays.size()));
    for (int i = 0; i < count; ++i) {
        const CVekfile* overlay = GetOverlay(i);
        if (IsMember(overlay) && (!overlay->m_bRealTime || !overlay->m_bFirstLiveReading))
            return false;
    }
    return true;
}

// Both searches use the same test, so they succeed or fail together, and a single usable probe is
// both first and last. Without one the outputs keep the caller's values. A flagMask of 0 switches
// the flag test off.
bool CVekfile::GetFirstAndLastEnabledProbes(int& firstNumber, int& lastNumber, int flagMask) const
{
    auto usable = [&](const CProbeResult* probe) {
        return probe && probe->IsEnabled() && !(flagMask != 0 && (probe->GetProbeFlags() & flagMask) != 0);
    };
    bool first = false, last = false;
    for (const CProbeResult* probe : m_aProbeResults)
        if (usable(probe)) {
            firstNumber = probe->GetProbeNumber();
            first = true;
            break;
        }
    for (auto it = m_aProbeResults.rbegin(); it != m_aProbeResults.rend(); ++it)
        if (usable(*it)) {
            lastNumber = (*it)->GetProbeNumber();
            last = true;
            break;
        }
    return first && last;
}

// The result is true on every path, so it doesn't tell whether a probe was found. If none is, the
// numbers keep what the caller put in; a run of -1 is the base run as well as the starting value.
bool CVekfile::GetFirstAndLastEnabledProbesAllRuns(int& firstNumber, int& firstRun, int& lastNumber, int& lastRun,
                                                   int flagMask) const
{
    firstRun = -1;
    lastRun = -1;
    if (!IsMultiLoggerRun()) {
        GetFirstAndLastEnabledProbes(firstNumber, lastNumber, flagMask);
        return true;
    }
    // The runs of the set in order, -1 for the base run.
    std::vector<std::pair<int, const CVekfile*>> runs;
    if (m_bShowBaseRun)
        runs.emplace_back(-1, this);
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i)
        if (const CVekfile* overlay = GetOverlay(i); overlay && IsOverlayVisible(i) && overlay->IsMultiLoggerRun())
            runs.emplace_back(i, overlay);
    for (const auto& [index, run] : runs) {
        // Locals take the answer of each run, so the outputs change only once a run with a usable
        // probe is reached.
        int first = 0, last = 0;
        if (run->GetFirstAndLastEnabledProbes(first, last, flagMask)) {
            firstNumber = first;
            firstRun = index;
            break;
        }
    }
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        int first = 0, last = 0;
        if (it->second->GetFirstAndLastEnabledProbes(first, last, flagMask)) {
            lastNumber = last;
            lastRun = it->first;
            break;
        }
    }
    return true;
}

// Being uniform within itself, each run can stand on its first probe: it is enough to compare that
// with this run's first probe and then ask the overlay about its own.
bool CVekfile::HasUniformSampleIntervalAllRuns(bool withOverlays, bool visibleOnly) const
{
    if (!HasUniformSampleInterval())
        return false;
    if (!withOverlays)
        return true;
    const CProbeResult* reference = GetProbeResult(0);
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = GetOverlay(i);
        if (!overlay || (visibleOnly && !IsOverlayVisible(i)))
            continue;
        const CProbeResult* first = overlay->GetProbeResult(0);
        // The counts are compared first so that the segment loop stays within both probes. If
        // either run has no first probe, the answer is no.
        if (!reference || !first || first->GetSampleIntervalCount() != reference->GetSampleIntervalCount())
            return false;
        for (int k = 0; k < reference->GetSampleIntervalCount(); ++k)
            if (first->GetSegmentInterval(k) != reference->GetSegmentInterval(k))
                return false;
        if (!overlay->HasUniformSampleInterval())
            return false;
    }
    return true;
}

// All probes are compared with probe 0 of this run, segment by segment. Without that probe there
// is nothing to differ from and the answer is true.
bool CVekfile::HaveSameSampleIntervals(bool enabledOnly, bool otherOverlays, bool allOtherOverlays,
                                       bool multiLogger, bool multiLoggerVisibleOnly) const
{
    const CProbeResult* reference = GetProbeResult(0);
    if (!reference)
        return true;
    auto sameAsReference = [&](const CProbeResult* probe) {
        // Empty slots, and disabled probes when enabledOnly is set, are no reason for a
        // difference.
        if (!probe || (enabledOnly && !probe->IsEnabled()))
            return true;
        if (probe->GetSampleIntervalCount() != reference->GetSampleIntervalCount())
            return false;
        for (int k = 0; k < reference->GetSampleIntervalCount(); ++k)
            if (probe->GetSegmentInterval(k) != reference->GetSegmentInterval(k))
                return false;
        return true;
    };
    auto runMatches = [&](const CVekfile& run, int first) {
        for (int i = first; i < static_cast<int>(run.m_aProbeResults.size()); ++i)
            if (!sameAsReference(run.m_aProbeResults[static_cast<std::size_t>(i)]))
                return false;
        return true;
    };
    // Starts at slot 1 because slot 0 is the reference itself. The run's own probes are passed
    // over only when it is a hidden base of a set and only visible loggers are wanted.
    if ((!m_bMultiLogger || !multiLoggerVisibleOnly || m_bShowBaseRun) && !runMatches(*this, 1))
        return false;
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = GetOverlay(i);
        if (!overlay)
            continue;
        const bool visible = IsOverlayVisible(i) != 0;
        // Set members answer to multiLogger and multiLoggerVisibleOnly, other overlays to
        // otherOverlays and allOtherOverlays. A hidden member is thus still compared when
        // multiLogger is on and multiLoggerVisibleOnly is off.
        const bool included = overlay->m_bMultiLogger ? multiLogger && (!multiLoggerVisibleOnly || visible)
                                                       : otherOverlays && (allOtherOverlays || visible);
        if (included && !runMatches(*overlay, 0))
            return false;
    }
    return true;
}

// Works from the base, so each run of the set gets the same total. The base's probes are counted
// with its show flag ignored, because shownOnly has already decided whether it belongs.
int CVekfile::CountMultiLoggerProbes(bool shownOnly) const
{
    const CVekfile* base = SetBase();
    int n = 0;
    if (base->m_bMultiLogger && (!shownOnly || base->m_bShowBaseRun))
        n += base->GetProbeCount(false, false, true);
    for (int i = 0; i < static_cast<int>(base->m_aOverlays.size()); ++i) {
        const CVekfile* overlay = base->GetOverlay(i);
        if (IsMember(overlay) && (!shownOnly || base->IsOverlayVisible(i)))
            n += overlay->GetProbeCount();
    }
    return n;
}

// Adds the probes of this type in the shown runs ahead. With 5 in the base and 3 in the first
// overlay, local index 2 of the second overlay becomes 10. If the run asked for isn't shown, the
// result is the total, one past the last index.
int CVekfile::GetGlobalIndexOfType(int localIndex, int overlayIndex, int measurementType) const
{
    int before = 0;
    if (m_bShowBaseRun) {
        if (overlayIndex == -1)
            return localIndex;
        before += CountProbesOfType(measurementType);
    }
    for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
        const CVekfile* overlay = GetOverlay(i);
        if (!overlay || !IsOverlayVisible(i))
            continue;
        if (i == overlayIndex)
            return localIndex + before;
        before += overlay->CountProbesOfType(measurementType);
    }
    return before;
}

// Position of the probe among those of its type: for types 0, 3, 0, 0, index 3 gives 2. A probe of
// another type gives -1. With enabledOnly the earlier disabled probes aren't counted, but the
// probe itself isn't tested.
int CVekfile::GetProbeIndexOfType(int index, int measurementType, bool enabledOnly) const
{
    const CProbeResult* probe = GetProbeResult(index);
    if (probe == nullptr || probe->GetMeasurementType() != measurementType)
        return -1;
    int before = 0;
    for (int i = 0; i < index; ++i)
        if (const CProbeResult* other = GetProbeResult(i); other != nullptr
            && other->GetMeasurementType() == measurementType && (!enabledOnly || other->IsEnabled()))
            ++before;
    return before;
}

CString CVekfile::GetProbeLabel(int index, bool global, bool runOrder) const
{
    const CProbeResult* probe = global ? GetProbeResultGlobal(index, runOrder) : GetProbeResult(index);
    return probe ? probe->GetLabel() : CString();
}

// A missing probe gives 8 and not 0, because 0 is the type of the ordinary temperature probes.
int CVekfile::GetProbeMeasurementType(int index, bool global, bool runOrder) const
{
    const CProbeResult* probe = global ? GetProbeResultGlobal(index, runOrder) : GetProbeResult(index);
    return probe ? probe->GetMeasurementType() : 8;
}

int CVekfile::IsProbeEnabled(int index, bool global, bool runOrder) const
{
    const CProbeResult* probe = global ? GetProbeResultGlobal(index, runOrder) : GetProbeResult(index);
    return probe ? probe->IsEnabled() : 0;
}

// The result has three meanings: the value set, 0 if there is no such probe, or, for a local index
// past the end, the last slot's index with nothing changed.
int CVekfile::SetProbeEnabled(int index, int value, bool global, bool runOrder)
{
    if (!global && index >= static_cast<int>(m_aProbeResults.size()) && !m_aProbeResults.empty())
        return static_cast<int>(m_aProbeResults.size()) - 1;
    CProbeResult* probe = global ? GetProbeResultGlobal(index, runOrder) : GetProbeResult(index);
    if (!probe)
        return 0;
    probe->SetEnabled(value);
    return value;
}

void CVekfile::EnableAllProbes(int value)
{
    for (CProbeResult* probe : m_aProbeResults)
        if (probe)
            probe->SetEnabled(value);
}

// Checks the probes of all counted runs and returns their number if one is enabled. Otherwise it
// enables the first probe of this run and returns 1, or 0 if that probe can't be had.
int CVekfile::EnsureAnyProbeEnabled()
{
    const int count = GetProbeCount(false, true);
    for (int g = 0; g < count; ++g)
        if (IsProbeEnabled(g, true, true))
            return count;
    return SetProbeEnabled(0, 1);
}

// Reaches the slot directly, so a reading can be blanked in a hidden run too. A bad index or empty
// slot gives 0.
int CVekfile::BlankProbeSample(int probeIndex, int sample)
{
    if (probeIndex < 0 || probeIndex >= static_cast<int>(m_aProbeResults.size()))
        return 0;
    CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(probeIndex)];
    return probe ? probe->ClearRawSample(sample) : 0;
}

int CVekfile::BlankProbeSampleAtTime(int probeIndex, const CMilliseconds& time)
{
    if (probeIndex < 0 || probeIndex >= static_cast<int>(m_aProbeResults.size()))
        return 0;
    CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(probeIndex)];
    return probe ? probe->ClearSampleAtTime(time) : 0;
}

void CVekfile::CopyProbeDataToAll(int probeIndex)
{
    if (probeIndex < 0 || probeIndex >= static_cast<int>(m_aProbeResults.size()))
        return;
    const CProbeResult* source = m_aProbeResults[static_cast<std::size_t>(probeIndex)];
    if (!source)
        return;
    // The source is left out so that it isn't copied onto itself while being read.
    for (CProbeResult* probe : m_aProbeResults)
        if (probe && probe != source)
            probe->CopyDataFrom(source);
}

void CVekfile::ReleaseMeasurementValues()
{
    // The values go, the time base stays.
    for (CProbeResult* probe : m_aProbeResults) {
        if (!probe)
            continue;
        if (CMeasurements* raw = probe->GetRawMeasurements())
            raw->RemoveAll();
        if (CMeasurements* edited = probe->GetEditedMeasurements())
            edited->RemoveAll();
        // The caches were built from the values just removed, so they must go as well or the probe
        // would answer with old readings.
        probe->InvalidateCache();
    }
}
