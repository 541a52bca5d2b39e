/*
 * Keeps the temperatures, threshold indices and time limits of conditions on a probe's peak, and
 * picks the entry that applies. The three lists are tied together by position alone: ChooseEntry
 * finds k in the temperatures, and the same k then serves to read the threshold and the time.
 * Additions and removals work on one list at a time, so callers have to keep the positions in
 * step. Copying takes the kind through the base class and then downcasts for the lists.
 */
#include "kalvix/model/parameters/time_at_conditional_parameters.h"

#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/model_archive_internal.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <new>

IMPLEMENT_SERIAL(CConditionalParameters, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CTimeAtConditionalParameters, CConditionalParameters, 1 | VERSIONABLE_SCHEMA)

namespace {

// Guards the getters, setters and removals. With two entries, 0 and 1 pass while 2 and -1 fail; an
// empty list passes nothing. The callers cast k to size_t only after this test, since -1 would
// become a huge index.
template <typename T>
bool InList(const std::vector<T>& list, int k)
{
    return k >= 0 && k < static_cast<int>(list.size());
}

// Entries after k move down by one, so removing entry 0 of two makes the old entry 1 the new entry
// 0. Dropping a whole condition takes a removal at the same k in all three lists.
template <typename T>
void RemoveFrom(std::vector<T>& list, int k)
{
    if (InList(list, k))
        list.erase(list.begin() + k);
}

}  // namespace

CConditionalParameters::CConditionalParameters(const CConditionalParameters& other) : CObject()
{
    CConditionalParameters::CopyFrom(&other);
}

// The caller owns the copy and has to test it, since the nothrow new returns null when the object
// cannot be allocated.
CConditionalParameters* CConditionalParameters::Clone() const
{
    auto* copy = new (std::nothrow) CConditionalParameters;
    if (copy)
        CopyTo(copy);
    return copy;
}

void CConditionalParameters::CopyTo(CConditionalParameters* target) const
{
    if (target && target != this)
        target->m_nKind = m_nKind;
}

void CConditionalParameters::CopyFrom(const CConditionalParameters* source)
{
    if (source && source != this)
        m_nKind = source->m_nKind;
}

BOOL CConditionalParameters::IsEqual(const CConditionalParameters* other) const
{
    if (other == this)
        return TRUE;
    return other && other->m_nKind == m_nKind;
}

BOOL CConditionalParameters::IsDifferent(const CConditionalParameters* other) const
{
    return !IsEqual(other);
}

void CConditionalParameters::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar.WriteClass(RUNTIME_CLASS(CConditionalParameters));
    else
        ReadHeader(ar, RUNTIME_CLASS(CConditionalParameters));
}

// ---------------------------------------------------------------------------

CTimeAtConditionalParameters::CTimeAtConditionalParameters()
{
    m_nKind = kindTimeAt;
}

// The default constructor sets kind 1 first; CopyFrom then replaces it with the source's kind.
CTimeAtConditionalParameters::CTimeAtConditionalParameters(const CTimeAtConditionalParameters& other)
    : CTimeAtConditionalParameters()
{
    CTimeAtConditionalParameters::CopyFrom(&other);
}

CConditionalParameters* CTimeAtConditionalParameters::Clone() const
{
    auto* copy = new (std::nothrow) CTimeAtConditionalParameters;
    if (copy)
        CopyTo(copy);
    return copy;
}

void CTimeAtConditionalParameters::CopyTo(CConditionalParameters* target) const
{
    if (!target || target == this)
        return;
    CConditionalParameters::CopyTo(target);
    // A target of the plain base class fails this downcast and receives just the kind copied
    // above.
    if (auto* other = DYNAMIC_DOWNCAST(CTimeAtConditionalParameters, target)) {
        other->m_temperatures = m_temperatures;
        other->m_thresholdIndices = m_thresholdIndices;
        other->m_times = m_times;
    }
}

void CTimeAtConditionalParameters::CopyFrom(const CConditionalParameters* source)
{
    if (!source || source == this)
        return;
    CConditionalParameters::CopyFrom(source);
    if (const auto* other = DYNAMIC_DOWNCAST(CTimeAtConditionalParameters, source)) {
        m_temperatures = other->m_temperatures;
        m_thresholdIndices = other->m_thresholdIndices;
        m_times = other->m_times;
    }
}

BOOL CTimeAtConditionalParameters::IsEqual(const CConditionalParameters* other) const
{
    if (!other || other == this)
        return TRUE;
    // The kind alone does not settle the type: SetKind can give a plain base object kind 1, which
    // passes here and fails the downcast below.
    if (other->GetKind() != m_nKind)
        return FALSE;
    const auto* timeAt = DYNAMIC_DOWNCAST(CTimeAtConditionalParameters, other);
    if (!timeAt)
        return FALSE;
    return m_temperatures == timeAt->m_temperatures && m_thresholdIndices == timeAt->m_thresholdIndices &&
           m_times == timeAt->m_times;
}

BOOL CTimeAtConditionalParameters::IsDifferent(const CConditionalParameters* other) const
{
    return !IsEqual(other);
}

void CTimeAtConditionalParameters::Serialize(CArchive& ar)
{
    // The stored order is the base class header, the own class header, then temperatures, indices
    // and times, each behind its own count. Both directions have to keep it, or a load would take
    // one list's values for another's.
    CConditionalParameters::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CTimeAtConditionalParameters));
        ar << GetTemperatureCount();
        for (const CDegreesC& t : m_temperatures)
            ar << t;
        ar << GetThresholdIndexCount();
        for (int index : m_thresholdIndices)
            ar << index;
        ar << GetTimeCount();
        for (const CMilliseconds& t : m_times)
            ar << t;
        return;
    }
    ReadHeader(ar, RUNTIME_CLASS(CTimeAtConditionalParameters));
    // Each list is read whole before it replaces the present one.
    int count = 0;
    ar >> count;
    // The count is checked before it sizes the list; the cast alone would turn -1 into a huge
    // size.
    std::vector<CDegreesC> temperatures(static_cast<std::size_t>(CModelStorage::CheckCount(count)));
    for (CDegreesC& t : temperatures)
        ar >> t;
    m_temperatures = std::move(temperatures);
    ar >> count;
    std::vector<int> indices(static_cast<std::size_t>(CModelStorage::CheckCount(count)));
    for (int& index : indices)
        ar >> index;
    m_thresholdIndices = std::move(indices);
    ar >> count;
    std::vector<CMilliseconds> times(static_cast<std::size_t>(CModelStorage::CheckCount(count)));
    for (CMilliseconds& t : times)
        ar >> t;
    m_times = std::move(times);
}

CDegreesC CTimeAtConditionalParameters::GetTemperature(int k) const
{
    return InList(m_temperatures, k) ? m_temperatures[static_cast<std::size_t>(k)] : CDegreesC();
}

int CTimeAtConditionalParameters::GetThresholdIndex(int k) const
{
    return InList(m_thresholdIndices, k) ? m_thresholdIndices[static_cast<std::size_t>(k)] : -1;
}

CMilliseconds CTimeAtConditionalParameters::GetTime(int k) const
{
    return InList(m_times, k) ? m_times[static_cast<std::size_t>(k)] : CMilliseconds();
}

void CTimeAtConditionalParameters::SetTemperature(int k, const CDegreesC& temperature)
{
    if (InList(m_temperatures, k))
        m_temperatures[static_cast<std::size_t>(k)] = temperature;
}

void CTimeAtConditionalParameters::SetThresholdIndex(int k, int index)
{
    if (InList(m_thresholdIndices, k))
        m_thresholdIndices[static_cast<std::size_t>(k)] = index;
}

void CTimeAtConditionalParameters::SetTime(int k, const CMilliseconds& time)
{
    if (InList(m_times, k))
        m_times[static_cast<std::size_t>(k)] = time;
}

void CTimeAtConditionalParameters::RemoveTemperature(int k)
{
    RemoveFrom(m_temperatures, k);
}

void CTimeAtConditionalParameters::RemoveThresholdIndex(int k)
{
    RemoveFrom(m_thresholdIndices, k);
}

void CTimeAtConditionalParameters::RemoveTime(int k)
{
    RemoveFrom(m_times, k);
}

int CTimeAtConditionalParameters::ChooseEntry(double peakCelsius) const
{
    if (!IsValidFiniteValue(peakCelsius))
        return -1;
    // Entry 1 is tried first and the test is strict. With 230 at entry 0 and 245 at entry 1, a
    // peak of 250 gives 1, 245 gives 0 and 230 gives -1. Position decides, not heat: with the two
    // swapped, 250 still gives 1, so the hotter condition belongs at entry 1.
    for (int k = 1; k >= 0; --k) {
        if (InList(m_temperatures, k) && peakCelsius > m_temperatures[static_cast<std::size_t>(k)].GetCelsius())
            return k;
    }
    return -1;
}
