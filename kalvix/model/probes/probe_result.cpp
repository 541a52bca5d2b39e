// The probe trace itself: construction, copies, settings, the time model of
// samples and segments, the run list and the stored form.
#include "kalvix/model/probes/probe_result.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <utility>
#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The schema number goes up whenever Serialize writes another field. Loading accepts 1 to 3 and
// reads the later fields only from records that have them.
IMPLEMENT_SERIAL(CProbeResult, CProbe, 3 | VERSIONABLE_SCHEMA)

namespace {

// An offset no larger than this in size counts as none, and the copied values stay bit for bit the
// same.
constexpr double kOffsetTolerance = 1e-9;

// The first of values[i..end) that is a reading (kReading) or is none
// (a marker or a NaN), or end. Sixteen values are compared at a time while
// none of them ends the search: a run of readings, or a gap, is passed over
// with one comparison a value and no branch between them.
template <bool kReading>
int FirstOfKind(const double* values, int i, int end)
{
#if defined(__SSE2__)
    // The ordered less-than comparison is false for a NaN, as the plain comparison in the closing
    // loop is, so both parts treat a NaN as no reading.
    const __m128d top = _mm_set1_pd(kSampleNoReading);
    for (; i + 16 <= end; i += 16) {
        __m128d below = _mm_cmplt_pd(_mm_loadu_pd(values + i), top);
        for (int k = 2; k < 16; k += 2) {
            const __m128d two = _mm_cmplt_pd(_mm_loadu_pd(values + i + k), top);
            // Looking for a reading, the pairs are joined with OR and the search goes on while the
            // mask is 0. Looking for a gap, they are joined with AND and it goes on while the mask
            // is 3. A marker at i + 5 clears the second bit, so the mask becomes 1 and the block
            // loop stops.
            below = kReading ? _mm_or_pd(below, two) : _mm_and_pd(below, two);
        }
        if (_mm_movemask_pd(below) != (kReading ? 0 : 3))
            break;
    }
#endif
    // Finds the exact place inside the block that stopped the loop above, handles the last values
    // when fewer than 16 remain, and does the whole search where SSE2 is not available.
    while (i < end && (values[i] < kSampleNoReading) != kReading)
        ++i;
    return i;
}

// Values of a stored array go straight into the array in one block when the
// stream holds them all; otherwise (a damaged count) they are read in slices
// so that the count cannot make us allocate much more than the stream holds.
constexpr unsigned kReadSlice = 65536;

// The caller owns the returned array. If a read throws, the partly filled array is deleted here
// and the exception passes on.
CMeasurements* ReadMeasurements(CArchive& ar, unsigned count)
{
    auto* values = new CMeasurements;
    try {
        // The count is widened before the multiplication so that the byte size cannot wrap round
        // in 32 bits.
        const bool held = count <= 0x7FFFFFFFu && static_cast<ULONGLONG>(count) * sizeof(double) <= ar.GetBytesLeft();
        unsigned done = 0;
        while (done < count) {
            // If the stream does not hold them all, a count of 200000 is read as three slices of
            // 65536 and one of 3392. Each slice has to be read before the array grows for the
            // next, so a short stream throws early.
            const unsigned n = held ? count : (count - done < kReadSlice ? count - done : kReadSlice);
            // Read over in full, or the read throws.
            values->SetSizeForOverwrite(static_cast<int>(done + n));
            ar.ReadDoubles(values->GetValuePointer(static_cast<int>(done)), n);
            done += n;
        }
    } catch (...) {
        delete values;
        throw;
    }
    return values;
}

void WriteMeasurements(CArchive& ar, const CMeasurements* values)
{
    // A missing array and an empty one are both written as a count of 0, so the stored form does
    // not tell them apart.
    const unsigned count = values ? static_cast<unsigned>(values->GetCount()) : 0u;
    ar << count;
    if (count > 0)
        ar.WriteDoubles(values->GetValuePointer(0), count);
}

// Markers are left alone, because adding an offset to one could turn it into something that passes
// for a reading.
void AddOffsetToValid(CMeasurements* values, double offset)
{
    if (!values)
        return;
    for (int i = 0; i < values->GetCount(); ++i) {
        const double v = values->GetValue(i);
        if (IsValidValue(v))
            values->SetValue(i, v + offset);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The segment list
// ---------------------------------------------------------------------------

int CSampleIntervalList::IsOrdered() const
{
    // A negative flag means not yet worked out. Relaxed access is enough, since two threads that
    // both work it out for an unchanged list store the same answer.
    if (const int known = m_nOrdered.load(std::memory_order_relaxed); known >= 0)
        return known;
    // An empty list counts as unordered. The binary searches that start at begin() + 1 depend on
    // this, as they run only on an ordered list.
    int ordered = m_items.empty() ? 0 : 1;
    for (std::size_t k = 0; k < m_items.size() && ordered; ++k) {
        const CSampleInterval& s = m_items[k];
        const long long iv = s.GetInterval().GetMilliseconds();
        if (iv <= 0)
            ordered = 0;
        else if (k + 1 < m_items.size()) {
            // With a start of 0, an interval of 500 ms and a next segment from sample 10, the last
            // own sample lies at 9 * 500 = 4500 ms. A next start of 5000 keeps the order, while
            // one of 4000 breaks it.
            const CSampleInterval& next = m_items[k + 1];
            const long long first = s.GetFirstSampleIndex();
            const long long nextFirst = next.GetFirstSampleIndex();
            // The time of the last sample before the next segment.
            if (nextFirst <= first || next.GetStartTime() <= s.GetStartTime() ||
                s.GetStartTime().GetMilliseconds() + (nextFirst - 1 - first) * iv > next.GetStartTime().GetMilliseconds())
                ordered = 0;
        }
    }
    m_nOrdered.store(ordered, std::memory_order_relaxed);
    return ordered;
}

// An index before the first segment still gives segment 0 in an ordered list, so callers that must
// reject it have to test for it. Without segments the result is -1.
int CProbeResult::FindSegmentPlacingIndex(long long index) const
{
    const int n = GetSampleIntervalCount();
    if (m_segments.IsOrdered()) {
        // The search starts at the second segment, so the result cannot fall below 0. With first
        // samples 0, 100 and 250, index 99 gives segment 0 and index 100 gives segment 1.
        const auto from = m_segments.begin() + 1;
        const auto at = std::upper_bound(from, m_segments.end(), index, [](long long i, const CSampleInterval& s) {
            return i < static_cast<long long>(s.GetFirstSampleIndex());
        });
        return static_cast<int>(at - m_segments.begin()) - 1;
    }
    for (int k = 0; k + 1 < n; ++k)
        if (static_cast<long long>(m_segments[k + 1].GetFirstSampleIndex()) > index)
            return k;
    return n - 1;
}

int CProbeResult::FindSegmentPlacingTime(const CMilliseconds& time) const
{
    const int n = GetSampleIntervalCount();
    // A segment takes in its own start time but not that of the next. In an ordered list a time
    // before the first start gives segment 0.
    if (m_segments.IsOrdered()) {
        const auto from = m_segments.begin() + 1;
        const auto at = std::upper_bound(from, m_segments.end(), time,
                                         [](const CMilliseconds& t, const CSampleInterval& s) { return t < s.GetStartTime(); });
        return static_cast<int>(at - m_segments.begin()) - 1;
    }
    // Without order, a time that no two neighbouring starts enclose is given to the last segment.
    for (int j = 0; j + 1 < n; ++j)
        if (m_segments[j].GetStartTime() <= time && time < m_segments[j + 1].GetStartTime())
            return j;
    return n - 1;
}

// ---------------------------------------------------------------------------
// Construction and copies
// ---------------------------------------------------------------------------

CProbeResult::CProbeResult(int probeNumber) : m_nProbeNumber(probeNumber), m_pRaw(new CMeasurements) {}

CProbeResult::CProbeResult(const CProbeResult& source, double valueOffset) : CProbe()
{
    CopyFrom(&source);
    m_nCalculated = source.m_nCalculated;
    // Both arrays are shifted, so the raw and the edited values stay in step. The caches are
    // dropped because the values were changed after CopyFrom had taken the source's caches over.
    if (std::fabs(valueOffset) > kOffsetTolerance) {
        AddOffsetToValid(m_pRaw, valueOffset);
        AddOffsetToValid(m_pEdited, valueOffset);
        InvalidateCache();
    }
}

CProbeResult& CProbeResult::operator=(const CProbeResult& source)
{
    CopyFrom(&source);
    return *this;
}

CProbeResult::~CProbeResult()
{
    delete m_pRaw;
    delete m_pEdited;
}

void CProbeResult::CopyFrom(const CProbeResult* source)
{
    if (!source || source == this)
        return;
    // Clearing comes first: it frees the old arrays and nulls the pointers, so the assignments
    // below do not leak, and it empties the segment list that AddSampleInterval appends to.
    ClearData();
    CProbe::operator=(*source);
    // AddSampleInterval passes over a segment that repeats the one before it, so the copy can end
    // up with fewer segments than the source.
    for (const CSampleInterval& segment : source->m_segments)
        AddSampleInterval(&segment);
    // When bit 0 of m_nCopyOption is set, the copy gets the segments and the settings but an empty
    // raw array and no edited one.
    const bool withValues = (m_nCopyOption & 1u) == 0;
    if (withValues) {
        if (source->m_pRaw)
            m_pRaw = new CMeasurements(*source->m_pRaw);
        if (source->m_pEdited)
            m_pEdited = new CMeasurements(*source->m_pEdited);
    } else {
        m_pRaw = new CMeasurements;
    }
    m_nEnabled = source->m_nEnabled;
    m_strAux = source->m_strAux;
    m_dAux1 = source->m_dAux1;
    m_dAux2 = source->m_dAux2;
    m_alignmentOffset = source->m_alignmentOffset;
    m_startTime = source->m_startTime;
    m_nProbeNumber = source->m_nProbeNumber;
    // The runs describe the values and go with them. They have to be taken over after the
    // segments, because AddSampleInterval clears them with every segment it adds.
    if (withValues) {
        m_runs = source->m_runs;
        m_nRunsDirty = source->m_nRunsDirty;
        m_nFirstValidCache = source->m_nFirstValidCache.load();
        m_nLastValidCache = source->m_nLastValidCache.load();
    }
    m_nCalculated = source->m_nCalculated;
    m_nProbeFlags = source->m_nProbeFlags;
}

// Takes over the time base and the values but leaves the probe number, the settings and the start
// times of this trace alone. The calculated flag ends at 0, and a source without a raw array
// leaves this trace without one too.
void CProbeResult::CopyData(const CProbeResult* source)
{
    if (!source || source == this)
        return;
    ClearData();
    for (const CSampleInterval& segment : source->m_segments)
        AddSampleInterval(&segment);
    if (source->m_pRaw)
        m_pRaw = new CMeasurements(*source->m_pRaw);
    if (source->m_pEdited)
        m_pEdited = new CMeasurements(*source->m_pEdited);
}

// The values stay as they are, so the first sample indices of the source's segments have to suit
// the values of this trace.
void CProbeResult::CopySegments(const CProbeResult* source)
{
    if (!source || source == this)
        return;
    m_segments.clear();
    for (const CSampleInterval& segment : source->m_segments)
        AddSampleInterval(&segment);
    // Also covers a source without segments, for which AddSampleInterval is not called at all and
    // the old runs would stay.
    InvalidateCache();
}

void CProbeResult::SetData(const double* values, int count, const CMilliseconds& interval, int segmentPerSample)
{
    ClearData();
    m_pRaw = new CMeasurements;
    if (values && count > 0)
        m_pRaw->AddValues(values, count);
    // One segment per sample gives, for 3 values at 500 ms, first samples 0, 1 and 2 with starts
    // 0, 500 and 1000 ms. Otherwise a single segment starting at 0 covers all the values.
    if (segmentPerSample) {
        for (int i = 0; i < count; ++i)
            m_segments.emplace_back(interval, static_cast<unsigned>(i),
                                    CMilliseconds(interval.GetMilliseconds() * i));
    } else {
        m_segments.emplace_back(interval, 0u, CMilliseconds(0));
    }
}

void CProbeResult::FillData(double value, int count, const CMilliseconds& interval)
{
    // A trace filled again at every calculation keeps the storage of its
    // readings where it has the size already.
    if (!(m_pRaw && !m_pEdited && count > 0 && m_pRaw->GetCount() == count)) {
        // Called with no values to get an empty raw array and one segment. The array is then sized
        // without being initialised, because the fill below writes every element.
        SetData(nullptr, 0, interval, 0);
        if (count > 0)
            m_pRaw->SetSizeForOverwrite(count);
    } else {
        // This path skips ClearData, so it has to reset the caches, the segments and the
        // calculated flag itself.
        InvalidateCache();
        m_segments.clear();
        m_segments.emplace_back(interval, 0u, CMilliseconds(0));
        m_nCalculated = 0;
    }
    if (count > 0) {
        // Has to come before the pointers are taken, since the fill writes straight through them
        // and not through SetValue.
        m_pRaw->Unshare();
        std::fill(m_pRaw->GetValuePointer(0), m_pRaw->GetValuePointer(0) + count, value);
    }
}

// The caller must write all count values through the returned pointer before anything reads the
// trace. The trace keeps ownership, and the pointer ends with the next call that clears or
// replaces the raw array. A count of 0 or less gives null and an empty trace.
double* CProbeResult::SetDataForOverwrite(int count, const CMilliseconds& interval)
{
    SetData(nullptr, 0, interval, 0);
    if (count <= 0)
        return nullptr;
    m_pRaw->SetSizeForOverwrite(count);
    return m_pRaw->GetValuePointer(0);
}

// Leaves the raw pointer null, unlike the constructor, which creates an empty array; code that
// runs afterwards has to allow for null. Each pointer is nulled at once because InvalidateCache
// calls into every array that is still set.
void CProbeResult::ClearData()
{
    delete m_pRaw;
    m_pRaw = nullptr;
    delete m_pEdited;
    m_pEdited = nullptr;
    InvalidateCache();
    m_segments.clear();
    m_nCalculated = 0;
}

// Puts the settings back to their defaults and drops the edited values, but keeps the raw values,
// the segments, the probe number and the calculated flag.
void CProbeResult::Reset()
{
    m_dAux1 = 0.0;
    m_dAux2 = 0.0;
    m_strAux.Empty();
    m_nEnabled = 1;
    m_alignmentOffset = CMilliseconds(0);
    m_startTime = CMilliseconds(0);
    delete m_pEdited;
    m_pEdited = nullptr;
    InvalidateCache();
}

// ---------------------------------------------------------------------------
// Identity and settings
// ---------------------------------------------------------------------------

CMilliseconds CProbeResult::GetAdjustedStartTime(int align) const
{
    // The time-range methods subtract the start time and, when aligned, the offset too, so this
    // sum is the moment that becomes 0 on the aligned scale.
    return align ? m_startTime + m_alignmentOffset : m_startTime;
}

void CProbeResult::SetAuxValues(double v1, double v2, const CString& text)
{
    m_dAux1 = v1;
    m_dAux2 = v2;
    m_strAux = text;
}

// The enabled state is part of the key, so switching a probe on or off makes it stop matching a
// key taken before.
SProbeKey CProbeResult::GetProbeKey() const
{
    SProbeKey key;
    key.probeNumber = m_nProbeNumber;
    key.enabled = m_nEnabled;
    key.measurementType = GetMeasurementType();
    return key;
}

int CProbeResult::MatchesProbeKey(const SProbeKey& key) const
{
    return GetProbeKey() == key ? 1 : 0;
}

// The bit number is ignored: all bits share the one enabled switch, so clearing any of them
// disables the probe as a whole.
void CProbeResult::SetIntervalMaskBit(int /*bit*/, int on)
{
    SetEnabled(on);
}

int CProbeResult::IsIntervalMaskBitSet(int /*bit*/) const
{
    return IsEnabled();
}

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

CMeasurements* CProbeResult::CreateEditedCopy()
{
    // Starts again from the raw values, so changes in an earlier edited copy are lost. The trace
    // owns the returned array, and the pointer ends with the next call here,
    // DiscardEditedMeasurements, ClearData or Reset. Without raw values the result is null.
    delete m_pEdited;
    m_pEdited = m_pRaw ? new CMeasurements(*m_pRaw) : nullptr;
    InvalidateCache();
    return m_pEdited;
}

void CProbeResult::DiscardEditedMeasurements()
{
    delete m_pEdited;
    m_pEdited = nullptr;
    InvalidateCache();
}

int CProbeResult::GetSampleCount() const
{
    const CMeasurements* m = GetMeasurements();
    return m ? m->GetCount() : 0;
}

int CProbeResult::GetValidSampleCount() const
{
    const CMeasurements* m = GetMeasurements();
    return m ? m->CountValues() : 0;
}

double CProbeResult::GetValue(unsigned index) const
{
    const CMeasurements* m = GetMeasurements();
    // The index is unsigned, so a caller's -1 arrives as a very large number and is answered with
    // the outside marker.
    if (!m || index >= static_cast<unsigned>(m->GetCount()))
        return kSampleOutside;
    return m->GetValue(static_cast<int>(index));
}

int CProbeResult::IsSampleNotSet(int index) const
{
    const CMeasurements* m = GetMeasurements();
    // A position outside the trace also gives 0, so 0 alone does not prove that there is a
    // reading.
    if (!m || index < 0 || index >= m->GetCount())
        return 0;
    return m->GetValue(index) >= kSampleNoReading ? 1 : 0;
}

int CProbeResult::IsRawSampleSet(int index) const
{
    // Looks at the raw values even when an edited copy exists.
    return m_pRaw && m_pRaw->HasValue(index) ? 1 : 0;
}

int CProbeResult::HasData(int requireSetValue) const
{
    const CMeasurements* m = GetMeasurements();
    // One segment with an interval of 0 or less is enough to make the whole trace count as having
    // no data.
    if (!HasPositiveIntervals() || !m)
        return 0;
    if (requireSetValue)
        return m->HasAnyValue();
    return m->GetCount() != 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Time base
// ---------------------------------------------------------------------------

CSampleInterval* CProbeResult::GetSampleIntervalSegment(int index)
{
    if (index < 0 || index >= GetSampleIntervalCount())
        return nullptr;
    return &m_segments[static_cast<std::size_t>(index)];
}

const CSampleInterval* CProbeResult::GetSampleIntervalSegment(int index) const
{
    if (index < 0 || index >= GetSampleIntervalCount())
        return nullptr;
    return &m_segments[static_cast<std::size_t>(index)];
}

CMilliseconds CProbeResult::GetSegmentInterval(int index) const
{
    const CSampleInterval* segment = GetSampleIntervalSegment(index);
    return segment ? segment->GetInterval() : CMilliseconds(0);
}

// Returns the index of the new segment, or -1 when it is null or refused. Only the last segment is
// compared, so a repeat of an earlier one is accepted.
int CProbeResult::AddSampleInterval(const CSampleInterval* segment)
{
    if (!segment)
        return -1;
    if (!m_segments.empty()) {
        const CSampleInterval& last = m_segments.back();
        // An exact repeat is refused. So is any segment starting at time 0 after another that
        // starts at 0, even with a different interval: the first one stays.
        if (last.GetStartTime() == segment->GetStartTime() &&
            ((last.GetInterval() == segment->GetInterval() &&
              last.GetFirstSampleIndex() == segment->GetFirstSampleIndex()) ||
             segment->GetStartTime().GetMilliseconds() == 0))
            return -1;
    }
    m_segments.push_back(*segment);
    // Runs end at segment starts, so a new segment can split a run that was found before.
    InvalidateCache();
    return GetSampleIntervalCount() - 1;
}

// An index outside the list is ignored without a sign to the caller. The values are not moved, so
// the new first sample index has to fit them.
void CProbeResult::SetSegment(int index, const CSampleInterval& segment)
{
    CSampleInterval* target = GetSampleIntervalSegment(index);
    if (!target)
        return;
    target->SetInterval(segment.GetInterval());
    target->SetStartTime(segment.GetStartTime());
    target->SetFirstSampleIndex(segment.GetFirstSampleIndex());
    InvalidateCache();
}

void CProbeResult::RemoveAllSegments()
{
    m_segments.clear();
    InvalidateCache();
}

int CProbeResult::GetSample(int index, double& value, CMilliseconds& time, CMilliseconds& interval) const
{
    // The outputs are set first, so a failed call leaves markers in them and not leftovers of an
    // earlier call.
    value = kSampleOutside;
    time = CMilliseconds(kSampleTimeNone);
    interval = CMilliseconds(kSampleTimeNone);
    const CMeasurements* m = GetMeasurements();
    if (!m || index < 0 || index >= m->GetCount())
        return 0;
    value = m->GetValue(index);
    // Without segments the value is still delivered and the result is 1, but the time and the
    // interval keep the marker.
    if (GetSampleIntervalCount() > 0) {
        const CSampleInterval& s = m_segments[static_cast<std::size_t>(FindSegmentPlacingIndex(index))];
        interval = s.GetInterval();
        // For a segment from sample 10 at 5000 ms with an interval of 500 ms, index 13 gives 5000
        // + 3 * 500 = 6500 ms. The first index is widened so that the difference can be negative
        // for an earlier sample.
        time = CMilliseconds(s.GetStartTime().GetMilliseconds() +
                             (index - static_cast<long long>(s.GetFirstSampleIndex())) * s.GetInterval().GetMilliseconds());
    }
    return 1;
}

int CProbeResult::GetSampleTime(int index, CMilliseconds& time) const
{
    double value;
    CMilliseconds interval;
    return GetSample(index, value, time, interval);
}

int CProbeResult::GetSampleInterval(int index, CMilliseconds& interval) const
{
    double value;
    CMilliseconds time;
    return GetSample(index, value, time, interval);
}

// Tells the caller up to which sample the interval stays the same. With 250 samples and segments
// from 0 and 100, index 20 gives 99 and index 120 gives 249. In an unordered list lastIndex stays
// at index, and the caller moves on one sample at a time.
int CProbeResult::GetSampleIntervalRun(int index, CMilliseconds& interval, int& lastIndex) const
{
    lastIndex = index;
    if (!GetSampleInterval(index, interval))
        return 0;
    const int n = GetSampleIntervalCount();
    if (n > 0 && m_segments.IsOrdered()) {
        const int k = FindSegmentPlacingIndex(index);
        const long long end = k + 1 < n ? static_cast<long long>(m_segments[static_cast<std::size_t>(k) + 1].GetFirstSampleIndex()) - 1
                                        : static_cast<long long>(GetSampleCount()) - 1;
        // Keeps the result inside the trace and not below index, even when a segment starts beyond
        // the last sample.
        lastIndex = static_cast<int>(std::max<long long>(index, std::min<long long>(end, GetSampleCount() - 1LL)));
    }
    return 1;
}

int CProbeResult::CalculateSampleTime(int index, CMilliseconds& time) const
{
    // Unlike GetSample this does not check the number of samples, so it also works out the time of
    // an index past the end. An index before the first segment fails. The empty list is tested
    // here because FindSegmentOfIndex answers 0 for it.
    const int k = m_segments.empty() ? -1 : FindSegmentOfIndex(index);
    if (k < 0)
        return 0;
    const CSampleInterval& s = m_segments[static_cast<std::size_t>(k)];
    time = CMilliseconds(s.GetStartTime().GetMilliseconds() +
                         (index - static_cast<long long>(s.GetFirstSampleIndex())) * s.GetInterval().GetMilliseconds());
    return 1;
}

int CProbeResult::GetLastSample(double& value, CMilliseconds& time) const
{
    const int count = GetSampleCount();
    // GetSample would succeed without segments but leave the time unset, so that case is refused
    // here.
    if (count == 0 || m_segments.empty())
        return 0;
    CMilliseconds interval;
    return GetSample(count - 1, value, time, interval);
}

int CProbeResult::GetEndTime(CMilliseconds& time) const
{
    double value;
    return GetLastSample(value, time);
}

// Finds only a sample taken exactly at the given time; FindNearestSample is the one that rounds.
// On failure value and index are left untouched.
int CProbeResult::GetValueAtTime(const CMilliseconds& time, double& value, int& index) const
{
    const CMeasurements* m = GetMeasurements();
    const int n = GetSampleIntervalCount();
    if (!m || n == 0)
        return 0;
    int chosen = 0;
    if (m_segments.IsOrdered()) {
        // No interval of 0 stops the search early here.
        chosen = FindSegmentPlacingTime(time);
    } else {
        for (int k = 1;; ++k) {
            // The end of the list or a segment with interval 0 ends the search and leaves the
            // segment before it. There is at least one segment, so k - 1 is a valid index.
            if (k >= n || m_segments[k].GetInterval().GetMilliseconds() == 0) {
                chosen = k - 1;
                break;
            }
            if (m_segments[k - 1].GetStartTime() <= time && time < m_segments[k].GetStartTime()) {
                chosen = k - 1;
                break;
            }
        }
    }
    const CSampleInterval& s = m_segments[static_cast<std::size_t>(chosen)];
    const long long iv = s.GetInterval().GetMilliseconds();
    // Also keeps an interval of 0 away from the division below.
    if (time < s.GetStartTime() || iv == 0)
        return 0;
    const long long d = time.GetMilliseconds() - s.GetStartTime().GetMilliseconds();
    // With a start of 0 and an interval of 500 ms, 1500 ms is sample 3, while 1200 ms leaves a
    // remainder of 200 and has no sample.
    if (d % iv != 0)
        return 0;
    const long long i = d / iv + s.GetFirstSampleIndex();
    if (i < 0 || i >= m->GetCount())
        return 0;
    // In a gap between segments the calculation runs on into samples of the next one. If that
    // starts with sample 10 at 7000 ms, a time of 6000 ms gives 6000 / 500 = 12, which belongs to
    // the next segment and is refused.
    if (chosen + 1 < n && i >= static_cast<long long>(m_segments[chosen + 1].GetFirstSampleIndex()))
        return 0;
    index = static_cast<int>(i);
    value = m->GetValue(index);
    return 1;
}

int CProbeResult::FindNearestSample(const CMilliseconds& time, double& value, int& index,
                                    CMilliseconds& sampleTime, int& exact) const
{
    const CMeasurements* m = GetMeasurements();
    const int n = GetSampleIntervalCount();
    const int count = m ? m->GetCount() : 0;
    if (!m || count == 0 || n == 0)
        return 0;
    // A time before the trace is answered with the first sample, marked as not exact.
    if (time < m_segments[0].GetStartTime()) {
        index = 0;
        sampleTime = m_segments[0].GetStartTime();
        value = m->GetValue(0);
        exact = 0;
        return 1;
    }
    const int k = FindSegmentPlacingTime(time);
    const long long iv = m_segments[k].GetInterval().GetMilliseconds();
    if (iv <= 0)
        return 0;
    int f = 0;
    int l = 0;
    CMilliseconds s;
    CMilliseconds e;
    if (!GetSegmentBounds(k, f, s, l, e, 0, 0))
        return 0;
    long long i = 0;
    // The time lies after the last sample of the segment, either in a gap or behind the end of the
    // trace. At the end there is no following sample and the last one is taken.
    if (time > e) {
        exact = 0;
        i = l;
        sampleTime = e;
        if (l + 1 < count) {
            CMilliseconds next;
            GetSampleTime(l + 1, next);
            const long long d1 = (time - e).GetMilliseconds();
            const long long d2 = (next - time).GetMilliseconds();
            // On equal distances the later sample wins: between samples at 4500 and 7000 ms, a
            // time of 5750 ms gives the one at 7000.
            if (!(d1 < d2)) {
                i = l + 1;
                sampleTime = next;
            }
        }
    } else {
        const long long d = (time - s).GetMilliseconds();
        const long long q = d / iv;
        const long long r = d % iv;
        // With an interval of 500 ms, 1250 ms after the segment start gives q = 2 and r = 250,
        // which moves on to the third sample after the first; r = 249 stays at the second.
        i = f + q + (r >= iv / 2 ? 1 : 0);
        if (i < 0 || i >= count)
            return 0;
        sampleTime = CMilliseconds(s.GetMilliseconds() + (i - f) * iv);
        exact = r == 0 ? 1 : 0;
    }
    if (i < 0 || i >= count)
        return 0;
    index = static_cast<int>(i);
    value = m->GetValue(index);
    return 1;
}

int CProbeResult::FindSegmentOfIndex(int index) const
{
    const int n = GetSampleIntervalCount();
    // No segments gives 0, not -1, so callers have to test for an empty list themselves.
    if (n == 0)
        return 0;
    if (static_cast<long long>(index) < static_cast<long long>(m_segments[0].GetFirstSampleIndex()))
        return -1;
    if (m_segments.IsOrdered()) {
        const auto at = std::upper_bound(m_segments.begin(), m_segments.end(), static_cast<long long>(index),
                                         [](long long i, const CSampleInterval& s) {
                                             return i < static_cast<long long>(s.GetFirstSampleIndex());
                                         });
        return static_cast<int>(at - m_segments.begin()) - 1;
    }
    // Without order, the last listed segment that starts at or before the index is taken.
    int found = 0;
    for (int k = 0; k < n; ++k)
        if (static_cast<long long>(m_segments[k].GetFirstSampleIndex()) <= index)
            found = k;
    return found;
}

int CProbeResult::GetSegmentBounds(int segment, int& firstIndex, CMilliseconds& start, int& lastIndex,
                                   CMilliseconds& end, int relative, int align) const
{
    const int n = GetSampleIntervalCount();
    if (segment < 0 || segment >= n)
        return 0;
    const CSampleInterval& s = m_segments[static_cast<std::size_t>(segment)];
    const long long iv = s.GetInterval().GetMilliseconds();
    long long first = s.GetFirstSampleIndex();
    long long last = 0;
    long long e = 0;
    if (segment < n - 1) {
        const CSampleInterval& next = m_segments[static_cast<std::size_t>(segment) + 1];
        const long long nextFirst = next.GetFirstSampleIndex();
        // Avoids a last index of -1 when the next segment starts at sample 0; the clamp below then
        // leaves the segment with at least its first sample.
        last = nextFirst == 0 ? 0 : nextFirst - 1;
        if (last < first)
            last = first;
        e = s.GetStartTime().GetMilliseconds() + (last - first) * iv;
        // If the next segment follows after exactly one interval, its first sample closes this
        // segment too. From 0 at 500 ms with the next from sample 10 at 5000 ms, the end moves
        // from sample 9 at 4500 to sample 10 at 5000, so neighbouring segments share that sample.
        if (e + iv == next.GetStartTime().GetMilliseconds()) {
            e = next.GetStartTime().GetMilliseconds();
            last = last + 1;
        }
    } else {
        const long long count = GetSampleCount();
        // The last segment runs to the end of the trace. Without samples this gives a last index
        // of -1.
        last = count - 1;
        e = s.GetStartTime().GetMilliseconds() + (count - first - 1) * iv;
    }
    firstIndex = static_cast<int>(first);
    lastIndex = static_cast<int>(last);
    start = s.GetStartTime();
    end = CMilliseconds(e);
    if (relative) {
        start -= m_startTime;
        end -= m_startTime;
        // The alignment offset counts only together with relative here, whereas GetTimeSpan
        // applies it independently.
        if (align) {
            start -= m_alignmentOffset;
            end -= m_alignmentOffset;
        }
    }
    return 1;
}

int CProbeResult::GetSegmentSampleCount(int segment) const
{
    int first = 0;
    int last = 0;
    CMilliseconds start;
    CMilliseconds end;
    if (!GetSegmentBounds(segment, first, start, last, end, 0, 0))
        return 0;
    // Includes the sample shared with the following segment, so the counts of all segments can add
    // up to more than the samples of the trace.
    return last - first + 1;
}

int CProbeResult::GetTimeSpan(CMilliseconds& start, CMilliseconds& end, int relative, int align) const
{
    const int n = GetSampleIntervalCount();
    if (n == 0)
        return 0;
    start = m_segments[0].GetStartTime();
    int e = n - 1;
    // A last segment with interval 0 has no length, so the end is worked out from the segment
    // before it if there is one.
    if (m_segments[static_cast<std::size_t>(e)].GetInterval().GetMilliseconds() == 0 && n >= 2)
        e = n - 2;
    const CSampleInterval& s = m_segments[static_cast<std::size_t>(e)];
    end = s.GetStartTime();
    const long long rawCount = m_pRaw ? m_pRaw->GetCount() : 0;
    // For a segment from sample 10 at 5000 ms and 20 raw values, the end is 5000 + (20 - 10 - 1) *
    // 500 = 9500 ms. If only its first sample exists, the end is its start. The raw count is used
    // even when edited values exist.
    if (rawCount > 0 && static_cast<long long>(s.GetFirstSampleIndex()) < rawCount - 1)
        end = CMilliseconds(s.GetStartTime().GetMilliseconds() +
                            (rawCount - s.GetFirstSampleIndex() - 1) * s.GetInterval().GetMilliseconds());
    if (relative) {
        start -= m_startTime;
        end -= m_startTime;
    }
    if (align) {
        start -= m_alignmentOffset;
        end -= m_alignmentOffset;
    }
    return 1;
}

// The end comes before the start in the parameter list, the reverse of GetTimeSpan. Both times are
// relative to the start time of the trace without being asked for.
int CProbeResult::GetTimeRange(CMilliseconds& end, CMilliseconds& start, int align) const
{
    // The outputs start as a reversed range, so a trace without segments cannot be taken for a
    // real span.
    end = CMilliseconds(-2147483648LL);
    start = CMilliseconds(2147483647LL);
    const int n = GetSampleIntervalCount();
    if (n == 0)
        return 0;
    start = m_segments[0].GetStartTime() - m_startTime;
    const CMeasurements* m = GetMeasurements();
    if (m) {
        const CSampleInterval& last = m_segments.back();
        const long long c = m->GetCount();
        const long long f = last.GetFirstSampleIndex();
        long long g = 0;
        // If the last segment holds no sample or one, the range ends at its start. A trace with a
        // single segment gets one interval instead, so one sample at 500 ms still spans 500 ms.
        if (c == f || c == f + 1)
            g = n == 1 ? 2 : 1;
        else
            g = c - f;
        end = CMilliseconds(last.GetStartTime().GetMilliseconds() + (g - 1) * last.GetInterval().GetMilliseconds()) -
              m_startTime;
    }
    if (align) {
        start -= m_alignmentOffset;
        if (m)
            end -= m_alignmentOffset;
    }
    // Without values the result is 0 although start has been set; end then still holds its lowest
    // value.
    return m ? 1 : 0;
}

int CProbeResult::GetRunsTimeRange(CMilliseconds& start, CMilliseconds& end) const
{
    // GetRunCount has to come first, as it builds the runs that the next line reads.
    const int runs = GetRunCount();
    if (runs == 0 || m_runs[0].length == 0)
        return 0;
    double* values = nullptr;
    CMilliseconds interval;
    CMilliseconds runStart;
    const int length = GetRun(0, values, interval, runStart);
    start = runStart;
    if (runs == 1) {
        // The end lies one interval after the last reading: a run of 3 samples at 500 ms starting
        // at 0 ends at 1500, not at 1000.
        end = CMilliseconds(runStart.GetMilliseconds() + length * interval.GetMilliseconds());
    } else {
        const int lastLength = GetRun(runs - 1, values, interval, runStart);
        end = CMilliseconds(runStart.GetMilliseconds() + lastLength * interval.GetMilliseconds());
    }
    return 1;
}

int CProbeResult::IsTimedPerSample() const
{
    // Compares the counts alone, so an empty trace without segments and a single sample with one
    // segment give 1 too.
    return GetSampleCount() == GetSampleIntervalCount() ? 1 : 0;
}

int CProbeResult::HasPositiveIntervals() const
{
    if (m_segments.empty())
        return 0;
    for (const CSampleInterval& s : m_segments)
        if (s.GetInterval().GetMilliseconds() <= 0)
            return 0;
    return 1;
}

// ---------------------------------------------------------------------------
// Runs and caches
// ---------------------------------------------------------------------------

int CProbeResult::BuildRuns() const
{
    // Works on demand and fills the caches of a const object, so a change to values or segments
    // has to go through InvalidateCache or the old runs stay in use.
    if (!m_nRunsDirty)
        return 1;
    const CMeasurements* m = GetMeasurements();
    const int count = m ? m->GetCount() : 0;
    const int n = GetSampleIntervalCount();
    // The dirty flag stays set here, so GetRunCount reports 0 and the next call tries again.
    if (!m || count == 0 || n == 0)
        return 0;
    m_runs.clear();
    // The values are read in place, not one look-up each. Where the store
    // keeps its blocks (the failed-reading search found them), a run passes
    // over the blocks of readings only unread.
    const double* values = m->GetValuePointer(0);
    const bool blocksKept = m->AreReadingBlocksKept();
    int next = 1;
    // After the last segment the boundary is count + 1, which lies beyond every sample, so the
    // search for the next boundary always ends.
    auto boundaryOf = [&](int k) -> long long {
        return k < n ? static_cast<long long>(m_segments[static_cast<std::size_t>(k)].GetFirstSampleIndex())
                     : static_cast<long long>(count) + 1;
    };
    // Segment by segment: a run never goes on across the start of a sample
    // interval; within one the set values are counted in a tight scan.
    int i = 0;
    while (i < count) {
        long long boundary = boundaryOf(next);
        // Passes over all segments that start at or before i, also several that start at the same
        // sample.
        while (boundary <= i) {
            ++next;
            boundary = boundaryOf(next);
        }
        const int end = static_cast<int>(std::min<long long>(boundary, count));
        while (i < end) {
            // Values 20, 21, marker, 22 with a second segment from sample 1 give the runs {0, 1},
            // {1, 1} and {3, 1}: the first split comes from the segment, the second from the
            // marker.
            i = FirstOfKind<true>(values, i, end);
            if (i >= end)
                break;
            SProbeRun run;
            run.first = i;
            i = blocksKept ? static_cast<int>(m->FindPassingBlocks(
                                 i, end, [](const CMeasurements::SReadingBlock& block) { return block.readingsOnly; },
                                 [values](long long from, long long to) {
                                     return FirstOfKind<false>(values, static_cast<int>(from), static_cast<int>(to));
                                 }))
                           : FirstOfKind<false>(values, i, end);
            run.length = i - run.first;
            m_runs.push_back(run);
        }
    }
    m_nRunsDirty = 0;
    return 1;
}

int CProbeResult::GetRunCount() const
{
    // The other run methods go through here before they touch m_runs, so the list they read is up
    // to date.
    BuildRuns();
    return m_nRunsDirty ? 0 : static_cast<int>(m_runs.size());
}

int CProbeResult::GetRunBounds(int run, int& firstIndex, int& length) const
{
    if (run < 0 || run >= GetRunCount())
        return 0;
    firstIndex = m_runs[static_cast<std::size_t>(run)].first;
    length = m_runs[static_cast<std::size_t>(run)].length;
    return 1;
}

int CProbeResult::GetRunLength(int run) const
{
    if (run < 0 || run >= GetRunCount())
        return 0;
    return m_runs[static_cast<std::size_t>(run)].length;
}

// Returns the length of the run, or 0 for a number outside the list, in which case the outputs are
// left alone. The values pointer leads into the trace's own array and lasts no longer than that
// array.
int CProbeResult::GetRun(int run, double*& values, CMilliseconds& interval, CMilliseconds& startTime) const
{
    if (run < 0 || run >= GetRunCount())
        return 0;
    const SProbeRun& r = m_runs[static_cast<std::size_t>(run)];
    const int n = GetSampleIntervalCount();
    // The segment holding the run's first sample; the last one when no
    // segment does.
    int k = n - 1;
    if (m_segments.IsOrdered()) {
        k = FindSegmentPlacingIndex(r.first);
        // The ordered search gives segment 0 for a run before every segment. Going to the last
        // segment instead gives the same answer as the search through an unordered list.
        if (static_cast<long long>(m_segments[static_cast<std::size_t>(k)].GetFirstSampleIndex()) > r.first)
            k = n - 1;
    } else {
        for (int j = 0; j + 1 < n; ++j) {
            if (static_cast<long long>(m_segments[j].GetFirstSampleIndex()) <= r.first &&
                static_cast<long long>(m_segments[j + 1].GetFirstSampleIndex()) > r.first) {
                k = j;
                break;
            }
        }
    }
    const CSampleInterval& s = m_segments[static_cast<std::size_t>(k)];
    interval = s.GetInterval();
    startTime = CMilliseconds(s.GetStartTime().GetMilliseconds() +
                              (r.first - static_cast<long long>(s.GetFirstSampleIndex())) * interval.GetMilliseconds());
    // Read through the values' own reading pointer: a caller that writes
    // through this one calls InvalidateCache after, as for the runs.
    values = const_cast<double*>(std::as_const(*GetMeasurements()).GetValuePointer(r.first));
    return r.length;
}

int CProbeResult::IsSingleCompleteRun() const
{
    // One run over all samples means that no reading is missing and that no later segment starts
    // inside the trace. The count is tested first because m_runs may be empty.
    return GetRunCount() == 1 && m_runs[0].length == GetSampleCount() ? 1 : 0;
}

// Must follow every change to the segments and every write that goes past the methods of this
// class. The arrays are told as well, because they keep their own record of blocks of readings,
// which BuildRuns uses.
void CProbeResult::InvalidateCache()
{
    if (m_pRaw != nullptr)
        m_pRaw->NoteValuesWritten();
    if (m_pEdited != nullptr)
        m_pEdited->NoteValuesWritten();
    m_runs.clear();
    m_nRunsDirty = 1;
    // The two unknown marks differ: -1 for the first valid index and 0 for the last.
    m_nFirstValidCache = -1;
    m_nLastValidCache = 0;
}

void CProbeResult::PrepareCaches() const
{
    BuildRuns();
    // Called for its side effect of storing the order flag. Together with the runs, this lets
    // later const calls read these two caches without filling them.
    m_segments.IsOrdered();
}

bool CProbeResult::AreCachesPrepared() const
{
    if (!m_segments.IsOrderKnown())
        return false;
    if (!m_nRunsDirty)
        return true;
    // The runs are built only from readings in segments: without them there
    // is nothing to build.
    const CMeasurements* m = GetMeasurements();
    // BuildRuns leaves the dirty flag set for such a trace, so without this test it would count as
    // unprepared for good.
    return m == nullptr || m->GetCount() == 0 || GetSampleIntervalCount() == 0;
}

int CProbeResult::ComputeFirstValidIndex(int start) const
{
    const int count = GetSampleCount();
    for (int i = start < 0 ? 0 : start; i < count; ++i) {
        if (IsValidValue(GetValue(static_cast<unsigned>(i)))) {
            m_nFirstValidCache = i;
            return i;
        }
    }
    m_nFirstValidCache = -1;
    // A result of 0 can mean that sample 0 is valid or that no valid sample was found; the cache
    // holds -1 in the second case.
    return 0;
}

int CProbeResult::ComputeLastValidIndex(int start) const
{
    const int count = GetSampleCount();
    // A start of 0 means searching back from the last sample.
    int i = start == 0 ? count - 1 : start;
    if (i >= count)
        i = count - 1;
    // Stops at index 0 without testing it, so 0 is also the answer when nothing is valid.
    for (; i > 0; --i)
        if (IsValidValue(GetValue(static_cast<unsigned>(i))))
            break;
    const int last = i < 0 ? 0 : i;
    m_nLastValidCache = last;
    return last;
}

int CProbeResult::GetLastValidIndex() const
{
    const int cached = m_nLastValidCache;
    // A cached 0 cannot be told from unknown, so a trace whose answer is 0 is searched again at
    // each call.
    return cached == 0 ? ComputeLastValidIndex(0) : cached;
}

// Call this after a reading has been written to the raw array. The value itself is not checked
// here, so a marker would be counted into a run.
void CProbeResult::ExtendRunsForAppend(int index)
{
    if (m_nRunsDirty || m_runs.empty() || !m_pRaw) {
        InvalidateCache();
        return;
    }
    const int n = m_pRaw->GetCount();
    if (index == -1 || index >= n) {
        SProbeRun& last = m_runs.back();
        // The new sample is already in the count. With a last run {0, 5} and 6 samples, 0 + 5
        // equals 5 and the run grows to 6; with 8 samples there is a gap and a new run {7, 1}
        // begins.
        if (last.first + last.length != n - 1) {
            m_runs.push_back(SProbeRun{n - 1, 1});
            return;
        }
        ++last.length;
        const int segments = GetSampleIntervalCount();
        if (segments >= 2 && m_segments.back().GetInterval().GetMilliseconds() > 0) {
            const long long lastFirst = m_segments.back().GetFirstSampleIndex();
            for (auto it = m_runs.rbegin(); it != m_runs.rend(); ++it) {
                if (it->first <= lastFirst) {
                    // The run starts before the last segment and may now reach across its first
                    // sample, which a run must not do, so the runs are dropped and built again on
                    // demand.
                    if (it->first < lastFirst)
                        InvalidateCache();
                    break;
                }
            }
        }
        return;
    }
    // A write inside the trace: it can only lengthen the run that ends right
    // before it, and only when that neither joins the following run nor
    // crosses into another segment; anything else is rebuilt.
    for (std::size_t k = m_runs.size(); k-- > 0;) {
        SProbeRun& run = m_runs[k];
        if (run.first >= index)
            continue;
        // Filling the one gap between two runs would mean merging them, which is left to a
        // rebuild.
        const bool joinsNext = k + 1 < m_runs.size() && m_runs[k + 1].first == index + 1;
        bool startsSegment = false;
        for (const CSampleInterval& s : m_segments)
            if (static_cast<long long>(s.GetFirstSampleIndex()) == index && index != 0)
                startsSegment = true;
        // With runs {0, 5} and {8, 3}, a write at 5 makes the first {0, 6}. A write at 7 does not
        // touch its end, so the runs are rebuilt.
        if (index == run.first + run.length && !joinsNext && !startsSegment) {
            ++run.length;
            return;
        }
        break;
    }
    InvalidateCache();
}

// ---------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------

void CProbeResult::Serialize(CArchive& ar)
{
    CProbe::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteClass(RUNTIME_CLASS(CProbeResult));
        ar << m_nProbeNumber << m_nEnabled << m_dAux1 << m_dAux2;
        // Raw and edited values are both stored, each with its own count in front, and loading
        // reads them back in the same order.
        WriteMeasurements(ar, m_pRaw);
        WriteMeasurements(ar, m_pEdited);
        ar << static_cast<int>(m_segments.size());
        for (CSampleInterval& segment : m_segments)
            segment.Serialize(ar);
        ar << m_alignmentOffset << m_startTime;
        ar << m_nCalculated;
        ar << m_nProbeFlags;
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CProbeResult), &schema);
    if (schema < 1 || schema > 3)
        AfxThrowArchiveException(CArchiveException::badSchema);
    // Done before the first field is read, so that a load broken off by an exception leaves no
    // runs of the earlier contents.
    InvalidateCache();
    ar >> m_nProbeNumber >> m_nEnabled >> m_dAux1 >> m_dAux2;
    unsigned rawCount = 0;
    ar >> rawCount;
    if (rawCount > 0) {
        // The new array is complete before the old one is deleted, so a read that throws leaves
        // the pointer at a valid array.
        CMeasurements* raw = ReadMeasurements(ar, rawCount);
        delete m_pRaw;
        m_pRaw = raw;
    }
    unsigned editedCount = 0;
    ar >> editedCount;
    if (editedCount > 0) {
        CMeasurements* edited = ReadMeasurements(ar, editedCount);
        delete m_pEdited;
        m_pEdited = edited;
    }
    int segmentCount = 0;
    ar >> segmentCount;
    // A negative count would skip the loop unnoticed and leave the trace without a time base, so
    // it is rejected as damaged.
    if (segmentCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_segments.clear();
    for (int i = 0; i < segmentCount; ++i) {
        CSampleInterval segment;
        segment.Serialize(ar);
        // Added directly and not through AddSampleInterval, so the list comes back just as it was
        // stored, repeated segments included.
        m_segments.push_back(segment);
    }
    ar >> m_alignmentOffset >> m_startTime;
    // Older records end before these fields, so the members keep the values they had before the
    // load.
    if (schema >= 2)
        ar >> m_nCalculated;
    if (schema >= 3)
        ar >> m_nProbeFlags;
    // Needed again because the arrays and the segments have been replaced since the first call,
    // and new arrays have to be told as well.
    InvalidateCache();
}
