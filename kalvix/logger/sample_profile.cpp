/*
 * Keeps sampling intervals in two nested lists, a profile of runs that each hold their own
 * entries, and moves both levels to and from an archive. Shortest-interval searches work bottom
 * up: each list names its own shortest entry and the profile compares those. When storing, a level
 * writes its class, its count with its numbered elements through stored_list, and then any plain
 * fields; loading has to read in that same order. The profile puts its runs in child storages, and
 * each list puts its entries in streams.
 */
#include "kalvix/logger/sample_profile.h"

#include "kalvix/logger/stored_list.h"

// VERSIONABLE_SCHEMA lets a record with an older schema number be read, which the profile needs to
// accept schema 1 beside 2.
IMPLEMENT_SERIAL(CProbeSampleIntervals, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CSampleProfile, CObject, 2 | VERSIONABLE_SCHEMA)

namespace {

using stored_list::kMostStored;

}  // namespace

CMilliseconds GetHalfIntervalTime(const CSampleInterval& segment)
{
    // Whole milliseconds only: start 1000 and interval 25 give 1000 + 12 = 1012.
    return CMilliseconds(segment.GetStartTime().GetMilliseconds() + segment.GetInterval().GetMilliseconds() / 2);
}

CMilliseconds GetTimeAtPercent(const CSampleInterval& segment, int percent)
{
    // The percentage is taken in double so a fraction survives until the cast: 50 percent of 25 ms
    // is 12.5, cut to 12. The percentage is not clamped, so 200 lands a full interval past the
    // end.
    const double offset = segment.GetInterval().GetMillisecondsAsDouble() * percent / 100.0;
    return CMilliseconds(segment.GetStartTime().GetMilliseconds() + static_cast<long long>(offset));
}

// ---------------------------------------------------------------------------

CProbeSampleIntervals& CProbeSampleIntervals::operator=(const CProbeSampleIntervals& other)
{
    if (this != &other)
        m_entries = other.m_entries;
    return *this;
}

int CProbeSampleIntervals::AddInterval(const CSampleInterval& entry)
{
    // Appending may move the entries in memory, so pointers handed out by GetInterval must not be
    // kept across this call.
    m_entries.push_back(entry);
    return GetIntervalCount() - 1;
}

CSampleInterval* CProbeSampleIntervals::GetInterval(int i)
{
    // Null covers both a negative index and one past the end. The pointer is borrowed from the
    // vector.
    return i >= 0 && i < GetIntervalCount() ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
}

const CSampleInterval* CProbeSampleIntervals::GetInterval(int i) const
{
    return i >= 0 && i < GetIntervalCount() ? &m_entries[static_cast<std::size_t>(i)] : nullptr;
}

int CProbeSampleIntervals::SetIntervalAt(int i, const CSampleInterval& entry)
{
    // A negative index throws, while one past the end only reports 0. With three entries, -1
    // throws, 3 returns 0 and 2 replaces the last.
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetIntervalCount())
        return 0;
    m_entries[static_cast<std::size_t>(i)] = entry;
    return 1;
}

int CProbeSampleIntervals::RemoveInterval(int i)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetIntervalCount())
        return 0;
    // Later entries move down by one, so a loop that removes by index should run from the end.
    m_entries.erase(m_entries.begin() + i);
    return 1;
}

bool CProbeSampleIntervals::HasUniformInterval() const
{
    // Zero doubles as "nothing seen yet", which works because zero intervals are skipped before
    // the comparison. {0, 1000, 1000} is uniform, {1000, 0, 2000} is not, and an empty list is.
    long long common = 0;
    for (const CSampleInterval& e : m_entries) {
        const long long iv = e.GetInterval().GetMilliseconds();
        if (iv == 0)
            continue;
        if (common == 0)
            common = iv;
        else if (iv != common)
            return false;
    }
    return true;
}

const CSampleInterval* CProbeSampleIntervals::FindZeroInterval() const
{
    for (const CSampleInterval& e : m_entries)
        if (e.GetInterval().GetMilliseconds() == 0)
            return &e;
    return nullptr;
}

const CSampleInterval* CProbeSampleIntervals::GetShortestInterval() const
{
    const CSampleInterval* best = nullptr;
    for (const CSampleInterval& e : m_entries) {
        const long long iv = e.GetInterval().GetMilliseconds();
        // Zero intervals never win, and the strict comparison keeps the first of equals: {0, 500,
        // 200, 200} gives the entry at index 2.
        if (iv != 0 && (!best || iv < best->GetInterval().GetMilliseconds()))
            best = &e;
    }
    return best;
}

void CProbeSampleIntervals::Serialize(CArchive& ar)
{
    using stored_list::Place;
    // An empty list can be stored without a storage; with entries, a missing one throws before
    // anything is written.
    CStructuredStorage* storage = stored_list::StorageFor(ar, !m_entries.empty());
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProbeSampleIntervals));
        stored_list::Store(ar, storage, Place::stream, "ProbeSampleInterval", m_entries);
        return;
    }
    ar.ReadClass(RUNTIME_CLASS(CProbeSampleIntervals));
    // Assigned only once Load has returned, so a refused count leaves the present entries in
    // place.
    m_entries = stored_list::Load<CSampleInterval>(ar, storage, Place::stream, "ProbeSampleInterval", kMostStored);
}

// ---------------------------------------------------------------------------

void CSampleProfile::CopyFrom(const CSampleProfile& other)
{
    if (this == &other)
        return;
    // Fields are copied by name, so a new one must be added here, in the comparison and in both
    // branches of Serialize.
    m_nSamplingMode = other.m_nSamplingMode;
    m_nReadBack = other.m_nReadBack;
    m_nConfigurationCode = other.m_nConfigurationCode;
    m_nGroupSetting = other.m_nGroupSetting;
    m_runs = other.m_runs;
}

bool CSampleProfile::operator==(const CSampleProfile& other) const
{
    return m_runs == other.m_runs && m_nSamplingMode == other.m_nSamplingMode && m_nReadBack == other.m_nReadBack &&
           m_nConfigurationCode == other.m_nConfigurationCode && m_nGroupSetting == other.m_nGroupSetting;
}

int CSampleProfile::AddProbeSampleIntervals(const CProbeSampleIntervals& list)
{
    m_runs.push_back(list);
    return GetCount() - 1;
}

CProbeSampleIntervals* CSampleProfile::GetProbeSampleIntervals(int i)
{
    return i >= 0 && i < GetCount() ? &m_runs[static_cast<std::size_t>(i)] : nullptr;
}

const CProbeSampleIntervals* CSampleProfile::GetProbeSampleIntervals(int i) const
{
    return i >= 0 && i < GetCount() ? &m_runs[static_cast<std::size_t>(i)] : nullptr;
}

int CSampleProfile::SetProbeSampleIntervalsAt(int i, const CProbeSampleIntervals& list)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetCount())
        return 0;
    m_runs[static_cast<std::size_t>(i)] = list;
    return 1;
}

int CSampleProfile::RemoveProbeSampleIntervals(int i)
{
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i >= GetCount())
        return 0;
    // Destroys the run's entries with it and renumbers the runs behind it.
    m_runs.erase(m_runs.begin() + i);
    return 1;
}

const CSampleInterval* CSampleProfile::GetShortestSampleInterval() const
{
    const CSampleInterval* best = nullptr;
    for (const CProbeSampleIntervals& list : m_runs) {
        const CSampleInterval* candidate = list.GetShortestInterval();
        // A run that is empty or has only zero intervals yields null and is passed over. On a tie
        // the earlier run keeps its place.
        if (candidate && candidate->GetInterval().GetMilliseconds() > 0 &&
            (!best || candidate->GetInterval() < best->GetInterval()))
            best = candidate;
    }
    return best;
}

void CSampleProfile::Serialize(CArchive& ar)
{
    using stored_list::Place;
    CStructuredStorage* storage = stored_list::StorageFor(ar, !m_runs.empty());
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CSampleProfile));
        // Each run needs a storage of its own, because every run names its first entry
        // "ProbeSampleInterval0".
        stored_list::Store(ar, storage, Place::storage, "SampleProfile", m_runs);
        ar << m_nSamplingMode << m_nReadBack << m_nConfigurationCode << m_nGroupSetting;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CSampleProfile), &schema);
    // Everything is read into locals first, so an archive exception halfway leaves the profile
    // unchanged.
    std::vector<CProbeSampleIntervals> runs =
        stored_list::Load<CProbeSampleIntervals>(ar, storage, Place::storage, "SampleProfile", kMostStored);
    int mode = 0;
    int readBack = 0;
    ar >> mode >> readBack;
    int code = 0;
    // A schema 1 record ends after the read-back flag. The group setting then keeps its present
    // value, whereas the configuration code becomes 0.
    int group = m_nGroupSetting;
    if (schema >= 2)
        ar >> code >> group;
    m_runs = std::move(runs);
    m_nSamplingMode = mode;
    m_nReadBack = readBack;
    m_nConfigurationCode = code;
    m_nGroupSetting = group;
}
