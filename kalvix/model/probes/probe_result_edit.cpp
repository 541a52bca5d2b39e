// Getting values into a trace and changing them afterwards: appends, single
// sample writes and removals, offsets, scaling, measurement correction,
// rounding and event marks; and the edits of the time base (cropping,
// prepending, inserting and moving samples, re-spacing).
#include "kalvix/model/probes/probe_result.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"

#include <cmath>

namespace {

// The tolerance of 1e-9 lets a mark still count after rounding noise, and a NaN sample compares
// false, so it is never taken for a mark.
bool IsEventMark(double v)
{
    return std::fabs(v - kSampleEventMark) < 1e-9;
}

}  // namespace

// ---------------------------------------------------------------------------
// Appending
// ---------------------------------------------------------------------------

namespace {

// The run list after values were written: a single reading keeps it current,
// everything else has it rebuilt. A no-reading appended at the end touches
// no run; one written over a sample may split a run, so that rebuilds too.
void AfterWrite(CProbeResult& trace, int keepRuns, int count, double firstValue, int index)
{
    // Here index -1 stands for an append at the end, any other index for the sample that was
    // written over. Only the first value is looked at, which is enough because a count other than
    // 1 has already led to a rebuild.
    if (!keepRuns || count != 1) {
        trace.InvalidateCache();
        return;
    }
    if (IsValidValue(firstValue))
        trace.ExtendRunsForAppend(index);
    else if (index != -1)
        trace.InvalidateCache();
}

}  // namespace

// Feeds both series so that they grow by the same count: the raw storage is created on demand,
// while an edited copy is only extended if there is one already. Without an edited copy
// editedValues is ignored.
void CProbeResult::AppendValues(const double* values, const double* editedValues, int count, int keepRuns)
{
    if (!values || count <= 0)
        return;
    if (!m_pRaw)
        m_pRaw = new CMeasurements;
    m_pRaw->AddValues(values, count);
    const double* active = values;
    if (m_pEdited) {
        // With no edited values given, the copy receives the raw ones. From here on active is the
        // series the run list describes, and its first value decides in AfterWrite whether the
        // list can be kept.
        active = editedValues ? editedValues : values;
        m_pEdited->AddValues(active, count);
    }
    AfterWrite(*this, keepRuns, count, active[0], -1);
}

// Leaves an edited copy at its old length, so afterwards it can be shorter than the raw series.
// Code that walks both needs a range check for each, as SetValueAt has.
void CProbeResult::AppendRawValues(const double* values, int count, int keepRuns)
{
    if (!values || count <= 0)
        return;
    if (!m_pRaw)
        m_pRaw = new CMeasurements;
    m_pRaw->AddValues(values, count);
    // With an edited copy the run list describes that copy, which the raw
    // values do not change; keeping it current from them would describe
    // samples the copy does not have.
    if (m_pEdited)
        InvalidateCache();
    else
        AfterWrite(*this, keepRuns, count, values[0], -1);
}

// Adds the value only, not a segment. In a trace with one segment per sample the caller has to add
// the matching segment, as InsertSampleAtTime does just before its call.
void CProbeResult::AppendValue(double value)
{
    if (!m_pRaw)
        m_pRaw = new CMeasurements;
    m_pRaw->AddValue(value);
    InvalidateCache();
}

void CProbeResult::SetValueAt(int index, double value)
{
    if (!m_pRaw || index < 0 || index >= m_pRaw->GetCount())
        return;
    m_pRaw->SetValue(index, value);
    // The edited copy may hold fewer samples than the raw series, so the index is checked against
    // its own count as well.
    if (m_pEdited && index < m_pEdited->GetCount())
        m_pEdited->SetValue(index, value);
    InvalidateCache();
}

void CProbeResult::AppendSegment(const double* values, const CMilliseconds& interval, const CMilliseconds& startTime,
                                 int count)
{
    if (!m_pRaw)
        return;
    // The segment has to be added before the values: the count at this moment is the index of the
    // first new sample. With 40 samples held, the segment starts at 40. It is added even when no
    // values are given, so a later append can fill it.
    m_segments.emplace_back(interval, static_cast<unsigned>(m_pRaw->GetCount()), startTime);
    if (values && count > 0)
        m_pRaw->AddValues(values, count);
    InvalidateCache();
}

// Joins the other trace's raw samples and segments to the end of this one. Returns 0 and changes
// nothing if the other trace is this one, is empty, has no segment or a first interval of 0, if
// this trace has no raw storage, or if sameProbe is set and the probe numbers differ.
int CProbeResult::AppendTrace(const CProbeResult* other, int sameProbe)
{
    if (!other || other == this || !other->m_pRaw || other->m_pRaw->GetCount() == 0 || other->m_segments.empty() ||
        other->m_segments[0].GetInterval().GetMilliseconds() == 0 || !m_pRaw)
        return 0;
    if (sameProbe && other->m_nProbeNumber != m_nProbeNumber)
        return 0;
    const int c = m_pRaw->GetCount();
    CMilliseconds shift;
    if (c == 0) {
        shift = other->m_segments[0].GetInterval();
    } else {
        double value = 0.0;
        CMilliseconds time;
        CMilliseconds interval;
        if (!GetSample(c - 1, value, time, interval))
            return 0;
        // The other trace begins one interval after the last sample here. With 10 samples, the
        // last at 9000 ms and an interval of 1000 ms, its segment at sample 0 and time 0 becomes
        // one at sample 10 and 10000 ms.
        shift = time + interval;
    }
    for (const CSampleInterval& s : other->m_segments) {
        const CSampleInterval moved(s.GetInterval(), s.GetFirstSampleIndex() + static_cast<unsigned>(c),
                                    s.GetStartTime() + shift);
        AddSampleInterval(&moved);
    }
    m_pRaw->AddValues(other->m_pRaw->GetValuePointer(0), other->m_pRaw->GetCount());
    // Only raw values were appended, so an edited copy would not cover them. It is dropped, and
    // the edits it held are lost.
    delete m_pEdited;
    m_pEdited = nullptr;
    InvalidateCache();
    return 1;
}

// ---------------------------------------------------------------------------
// Single samples
// ---------------------------------------------------------------------------

void CProbeResult::SetSampleValues(int index, double rawValue, double editedValue, int keepRuns)
{
    if (m_pRaw)
        m_pRaw->SetValue(index, rawValue);
    if (m_pEdited)
        m_pEdited->SetValue(index, editedValue);
    // The run list follows the edited series where there is one, so that value decides whether the
    // list can be extended or has to be rebuilt.
    AfterWrite(*this, keepRuns, 1, m_pEdited ? editedValue : rawValue, index);
}

void CProbeResult::SetSampleValue(int index, double rawValue, int keepRuns)
{
    if (m_pRaw)
        m_pRaw->SetValue(index, rawValue);
    // Only the raw value was written. Runs that describe an edited copy cannot be extended from
    // it, hence the rebuild.
    if (m_pEdited)
        InvalidateCache();
    else
        AfterWrite(*this, keepRuns, 1, rawValue, index);
}

int CProbeResult::ClearRawSample(int index)
{
    if (!m_pRaw || !m_pRaw->ClearValue(index))
        return 0;
    InvalidateCache();
    // If clearing made the storage shorter than the segment list, the segment at the same position
    // goes too, so that a trace timed per sample keeps one segment for each sample.
    if (m_pRaw->GetCount() < GetSampleIntervalCount())
        RemoveSegment(index);
    return 1;
}

// Looks up the sample index for the time and leaves the rest to ClearRawSample. Returns 0 if no
// value is found there or the sample cannot be cleared.
int CProbeResult::ClearSampleAtTime(const CMilliseconds& time)
{
    double value = 0.0;
    int index = 0;
    if (!GetValueAtTime(time, value, index))
        return 0;
    return ClearRawSample(index);
}

// With recompute 0 the segments keep their old sample indexes and intervals. A caller that removes
// several samples can pass 1 for the last one only, as RemoveOvertakenSamples does.
void CProbeResult::RemoveRawSample(int index, int recompute)
{
    if (!m_pRaw || index < 0 || index >= m_pRaw->GetCount())
        return;
    InvalidateCache();
    m_pRaw->RemoveRange(index, index);
    // With 5 samples and 5 segments, removing one leaves 4 against 5, so its segment is erased as
    // well. With a single segment for all 5 samples the segment stays, and the later samples move
    // one interval earlier.
    if (m_pRaw->GetCount() < GetSampleIntervalCount())
        RemoveSegment(index);
    if (recompute)
        RecomputeTimedIntervals();
}

// Keeps the samples before index and drops the rest from both series, together with the segments
// that start at or after index.
void CProbeResult::TruncateAt(int index)
{
    if (index < 0)
        return;
    if (m_pRaw)
        m_pRaw->RemoveRange(index, m_pRaw->GetCount() - 1);
    // Truncating at 0 empties the values but keeps the segments, so the trace does not lose its
    // time base.
    if (index != 0) {
        // Runs backwards because erasing an element moves the later ones down, which would make a
        // forward loop skip segments.
        for (std::size_t k = m_segments.size(); k-- > 0;)
            if (static_cast<long long>(m_segments[k].GetFirstSampleIndex()) >= index)
                m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (m_pEdited)
        m_pEdited->RemoveRange(index, m_pEdited->GetCount() - 1);
    InvalidateCache();
}

// Returns 1 if anything was removed, not the number of samples. Samples without a reading stay.
int CProbeResult::RemoveSamplesAbove(double level)
{
    if (!m_pRaw)
        return 0;
    int removed = 0;
    // Goes from the end to the start, so a removal only moves samples that have been checked
    // already.
    for (int i = m_pRaw->GetCount() - 1; i >= 0; --i) {
        const double v = m_pRaw->GetValue(i);
        if (IsValidValue(v) && IsGreaterDouble(v, level, true)) {
            RemoveRawSample(i, 1);
            removed = 1;
        }
    }
    return removed;
}

// Looks at the samples up to the first one equal to level and removes everything from the first to
// the last one above it, lower samples in between included. For level 50 and the values 20, 60,
// 40, 70, 50, 80 it removes 60, 40 and 70 and returns 3. If no sample equals level, the whole
// trace is searched.
int CProbeResult::RemoveSpanAboveBeforeLevel(double level)
{
    if (!m_pRaw)
        return 0;
    int first = -1;
    int last = -1;
    for (int i = 0; i < m_pRaw->GetCount(); ++i) {
        const double v = m_pRaw->GetValue(i);
        if (IsEqualDouble(v, level, true))
            break;
        if (IsGreaterDouble(v, level, true)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return 0;
    for (int i = last; i >= first; --i)
        RemoveRawSample(i, 1);
    return last - first + 1;
}

// ---------------------------------------------------------------------------
// Whole trace
// ---------------------------------------------------------------------------

void CProbeResult::ScaleValues(double factor, int editedToo)
{
    if (m_pRaw)
        m_pRaw->Scale(factor);
    if (editedToo && m_pEdited)
        m_pEdited->Scale(factor);
}

// The limit is a floor for a negative offset and a ceiling for a positive one. A sample that would
// pass it is not clipped but left as it was: with offset -5 and limit 0, 7 becomes 2 while 3 stays
// 3. An offset of 0 changes nothing.
void CProbeResult::AddOffsetWithinLimit(double offset, double limit)
{
    if (!m_pRaw)
        return;
    for (int i = 0; i < m_pRaw->GetCount(); ++i) {
        const double v = m_pRaw->GetValue(i);
        if (!IsValidValue(v))
            continue;
        if ((offset < 0 && v + offset >= limit) || (offset > 0 && v + offset <= limit))
            m_pRaw->SetValue(i, v + offset);
    }
}

// Replaces the missing readings before the first and after the last valid one by that reading.
// Gaps in the middle stay: none, 21, none, 23, none becomes 21, 21, none, 23, 23. A trace without
// a valid reading is left alone.
void CProbeResult::FillEnds()
{
    CMeasurements* m = GetMeasurements();
    if (!m)
        return;
    const int n = m->GetCount();
    int first = -1;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        if (IsValidValue(m->GetValue(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return;
    const double head = m->GetValue(first);
    const double tail = m->GetValue(last);
    for (int i = 0; i < first; ++i)
        m->SetValue(i, head);
    for (int i = last + 1; i < n; ++i)
        m->SetValue(i, tail);
}

// Works on the edited copy, creating it first if needed, so the raw readings are kept as measured.
void CProbeResult::ApplyMeasurementCorrection(const IMeasurementCorrection* correction, int argument1, int argument2)
{
    if (!correction)
        return;
    if (!m_pEdited)
        CreateEditedCopy();
    if (!m_pEdited || m_pEdited->GetCount() == 0)
        return;
    // Has to come before the pointer is taken, because the correction is handed the value array
    // itself.
    m_pEdited->Unshare();
    correction->ApplyToProbe(m_nProbeNumber, m_pEdited->GetValuePointer(0), m_pEdited->GetCount(), argument1,
                             argument2);
    InvalidateCache();
}

// Rounds in the unit the user sees while the stored values remain Celsius: with celsius 0 each
// value is turned into Fahrenheit, rounded and turned back. Without halfToEven the result keeps
// one digit more than decimals says, so decimals 0 gives tenths; with it, decimals 0 gives whole
// degrees.
void RoundValues(int celsius, double* values, int count, int skipInvalid, int halfToEven, int difference,
                 int decimals)
{
    if (!values || count <= 0)
        return;
    const double m = std::pow(10.0, decimals);
    for (int k = 0; k < count; ++k) {
        double v = values[k];
        if (skipInvalid && !IsValidValue(v))
            continue;
        // A temperature difference takes only the factor 9/5, a temperature also the 32 degrees.
        // 20.3 C is 68.54 F, which with halfToEven and decimals 0 becomes 69 F and is stored as
        // about 20.56 C.
        if (!celsius)
            v = difference ? v * 9.0 / 5.0 : v * 9.0 / 5.0 + 32.0;
        // The test below is negated so that a NaN, which fails each comparison, is skipped along
        // with values that are too large.
        const double e = v * m;
        // Beyond what the tenths can hold in an integer the value is no
        // temperature anyway: it stays as it is.
        if (!(std::fabs(e) < 1e17))
            continue;
        double f = RoundToOneDecimal(e);
        if (halfToEven) {
            // Twice an exact half is an odd whole number, as 2 * 20.5 = 41. The tolerance covers
            // halves that the conversion does not hit exactly in binary.
            const double twice = 2.0 * e;
            if (std::fabs(f - std::round(f)) < 1e-9) {
                // a whole number stays
            } else if (std::fabs(twice - std::round(twice)) < 1e-9 &&
                       (static_cast<long long>(std::round(twice)) % 2) != 0) {
                // The step has the sign of f, so halves go to the even neighbour on both sides of
                // zero: 20.5 becomes 20, 21.5 becomes 22, -20.5 becomes -20 and -21.5 becomes -22.
                const double g = f < 0 ? -0.5 : 0.5;
                const long long whole = static_cast<long long>(f);
                f = (whole % 2) != 0 ? f + g : f - g;
            } else {
                // The cast cuts towards zero, so half a unit is added with the sign of f first:
                // -20.7 becomes -21.2 and then -21.
                f = static_cast<double>(static_cast<long long>(f < 0 ? f - 0.5 : f + 0.5));
            }
        }
        v = f / m;
        if (!celsius)
            v = difference ? v * 5.0 / 9.0 : (v - 32.0) * 5.0 / 9.0;
        values[k] = v;
    }
}

// Rounds the readings to whole degrees, halves to even, run by run. The edited copy has to exist
// before the runs are asked for, since they describe that copy once it is there.
void CProbeResult::RoundEditedValues(int celsius)
{
    if (!m_pEdited)
        CreateEditedCopy();
    if (!m_pEdited)
        return;
    const int runs = GetRunCount();
    for (int r = 0; r < runs; ++r) {
        double* values = nullptr;
        CMilliseconds interval;
        CMilliseconds start;
        const int length = GetRun(r, values, interval, start);
        ::RoundValues(celsius, values, length, 0, 1, 0, 0);
    }
    InvalidateCache();
}

// Takes the ranges from the run list but writes to the raw series. With halfToEven 0 the values
// keep tenths, otherwise they become whole degrees.
void CProbeResult::RoundRawValues(int celsius, int halfToEven)
{
    if (!m_pRaw)
        return;
    m_pRaw->Unshare();
    const int runs = GetRunCount();
    for (int r = 0; r < runs; ++r) {
        const SProbeRun run = m_runs[static_cast<std::size_t>(r)];
        int length = run.length;
        // The runs may describe an edited copy of another length, so each is cut to the raw
        // samples: a run of 20 from sample 90 shrinks to 10 when there are 100. One that starts
        // past the end gets a length of 0 or less and is skipped.
        if (run.first + length > m_pRaw->GetCount())
            length = m_pRaw->GetCount() - run.first;
        // Invalid values are skipped here because a run taken from the edited copy may cover raw
        // samples that have no reading.
        if (length > 0)
            ::RoundValues(celsius, m_pRaw->GetValuePointer(run.first), length, 1, halfToEven, 0, 0);
    }
    InvalidateCache();
}

// ---------------------------------------------------------------------------
// Event marks
// ---------------------------------------------------------------------------

void CProbeResult::SetEventMarks(int index1, int index2)
{
    CMeasurements* m = GetMeasurements();
    if (!m)
        return;
    // A mark takes the place of the reading, which is not kept anywhere. ReplaceEventMarks can
    // later only fill in a neighbouring value.
    m->SetValue(index1, kSampleEventMark);
    m->SetValue(index2, kSampleEventMark);
    InvalidateCache();
}

void CProbeResult::SetEventMarksAtTimes(const CMilliseconds& t1, const CMilliseconds& t2)
{
    if (!GetMeasurements() || m_segments.empty())
        return;
    const long long iv = m_segments[0].GetInterval().GetMilliseconds();
    if (iv <= 0)
        return;
    // Sample positions are counted from time 0 with the interval of the first segment for the
    // whole trace, and the division cuts off: 12500 ms at 5000 ms gives sample 2.
    SetEventMarks(static_cast<int>(t1.GetMilliseconds() / iv), static_cast<int>(t2.GetMilliseconds() / iv));
}

// Returns 1 and the position of the first mark, or 0 with index 0 if there is none.
int CProbeResult::FindFirstEventMark(int& index, int inclusive) const
{
    index = 0;
    const CMeasurements* m = GetMeasurements();
    const int n = m ? m->GetCount() : 0;
    for (int i = 0; i < n; ++i) {
        if (IsEventMark(m->GetValue(i))) {
            index = i;
            // Without inclusive the sample after the mark is reported, unless the mark is one of
            // the last two samples. With 10 samples, a mark at 7 gives 8, and a mark at 8 also
            // gives 8.
            if (!inclusive && i < n - 2)
                index = i + 1;
            return 1;
        }
    }
    return 0;
}

// Finds the first mark and then the next one that is at least a minimum distance away. Both
// results are 0 when it returns 0. With factor 0 the next mark counts, however close it is.
int CProbeResult::FindEventMarkPair(int& first, int& second, int inclusive, double factor) const
{
    first = 0;
    second = 0;
    const CMeasurements* m = GetMeasurements();
    const int n = m ? m->GetCount() : 0;
    if (n == 0)
        return 0;
    int a = -1;
    for (int i = 0; i < n && a < 0; ++i)
        if (IsEventMark(m->GetValue(i)))
            a = i;
    if (a < 0)
        return 0;
    long long distance = 1;
    if (factor != 0.0) {
        const double divisor = (m_segments.empty() ? 0.0 : m_segments[0].GetInterval().GetMillisecondsAsDouble()) *
                               factor;
        // Without a positive divisor (no interval) the marks are one apart at
        // least; two marks are never one and the same sample.
        if (divisor > 0.0)
            distance = static_cast<long long>(500.0 / divisor);
        if (distance < 1)
            distance = 1;
    }
    int b = -1;
    for (long long i = a + distance; i < n; ++i) {
        if (IsEventMark(m->GetValue(static_cast<int>(i)))) {
            b = static_cast<int>(i);
            break;
        }
    }
    if (b < 0)
        return 0;
    // Moves both ends inwards to the samples between the marks: 10 and 20 become 11 and 19.
    // Neighbouring marks 10 and 11 become 11 and 10, so first greater than second means nothing
    // lies between.
    if (!inclusive) {
        if (a != n - 1)
            ++a;
        if (b != 0)
            --b;
    }
    first = a;
    second = b;
    return 1;
}

// Counts the samples strictly between the marks, 9 for marks at 10 and 20. Neighbouring marks give
// 0, just as a missing pair does.
int CProbeResult::GetEventMarkSpan() const
{
    int first = 0;
    int second = 0;
    if (!FindEventMarkPair(first, second, 1, 0.0))
        return 0;
    return second - first - 1;
}

void CProbeResult::ReplaceEventMarks()
{
    CMeasurements* m = GetMeasurements();
    if (!m)
        return;
    const int n = m->GetCount();
    // The ascending order matters: for two marks in a row the second takes the value the first has
    // just received, so 21, mark, mark becomes 21, 21, 21.
    for (int i = 0; i < n; ++i) {
        if (!IsEventMark(m->GetValue(i)))
            continue;
        if (i > 0)
            m->SetValue(i, m->GetValue(i - 1));
        else if (n > 1)
            m->SetValue(i, m->GetValue(i + 1));
        else
            m->SetValue(i, 23.0);
    }
}

// Puts the pair at a new time with the same number of samples between the marks. Nothing happens
// if that number is 0.
void CProbeResult::MoveEventMarks(const CMilliseconds& time)
{
    CMilliseconds minimum;
    GetMinimumInterval(minimum, nullptr, 0);
    // Has to be read before ReplaceEventMarks, which removes the marks it is counted from.
    const int span = GetEventMarkSpan();
    if (span == 0)
        return;
    // The first mark goes one interval before time, so time itself is the first sample inside. At
    // 1000 ms with 9 samples between, a time of 31000 gives marks at 30000 and 40000 ms.
    const CMilliseconds t1 = time - minimum;
    const CMilliseconds t2(t1.GetMilliseconds() + (span + 1) * minimum.GetMilliseconds());
    ReplaceEventMarks();
    SetEventMarksAtTimes(t1, t2);
}

// ---------------------------------------------------------------------------
// Editing the time base
// ---------------------------------------------------------------------------

int CProbeResult::Crop(int first, int last)
{
    if (!m_pRaw || first < 0 || last < first || last >= m_pRaw->GetCount())
        return 0;
    // The segment list is moved so that sample first becomes sample 0 at time 0. For segments at
    // samples 0 (1000 ms each) and 100 (from 100000 ms), Crop(40, 159) sets the offset to 40000
    // ms, and the second segment then starts at sample 60 and 60000 ms. Later segments use the
    // shift and offset left by the last one that began before first.
    long long shift = 0;
    CMilliseconds offset;
    for (CSampleInterval& s : m_segments) {
        if (static_cast<long long>(s.GetFirstSampleIndex()) < first) {
            offset = CMilliseconds(s.GetStartTime().GetMilliseconds() +
                                   (first - static_cast<long long>(s.GetFirstSampleIndex())) *
                                       s.GetInterval().GetMilliseconds());
            shift = first;
            s.SetFirstSampleIndex(0);
            s.SetStartTime(CMilliseconds(0));
        } else {
            s.SetFirstSampleIndex(static_cast<unsigned>(s.GetFirstSampleIndex() - shift));
            s.SetStartTime(s.GetStartTime() - offset);
        }
    }
    // Segments that would start past the kept samples hold none of them.
    const long long kept = static_cast<long long>(last) - first + 1;
    // Several segments may now start at sample 0. Seen from the back, the first of them is the one
    // that really covers the sample, so the earlier ones are erased.
    bool zeroKept = false;
    for (std::size_t k = m_segments.size(); k-- > 0;) {
        const long long f = m_segments[k].GetFirstSampleIndex();
        bool remove = f >= kept;
        if (!remove && f == 0) {
            remove = zeroKept;
            zeroKept = true;
        }
        if (remove)
            m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // The tail goes before the head, because removing the head first would change the index that
    // last refers to.
    m_pRaw->RemoveRange(last + 1, m_pRaw->GetCount() - 1);
    if (m_pEdited)
        m_pEdited->RemoveRange(last + 1, m_pEdited->GetCount() - 1);
    m_pRaw->RemoveRange(0, first - 1);
    if (m_pEdited)
        m_pEdited->RemoveRange(0, first - 1);
    InvalidateCache();
    return 1;
}

// Turns the time base into a single segment from sample 0. Returns 0 if there is nothing to do.
int CProbeResult::NormaliseIntervals()
{
    if (!m_pRaw || m_segments.empty())
        return 0;
    // A copy, not a reference: the list it comes from is replaced below.
    const CSampleInterval first = m_segments[0];
    if (m_segments.size() == 1 && first.GetFirstSampleIndex() == 0)
        return 0;
    // Samples with uneven spacing are resampled to the same number of points at the first
    // interval, as one segment could not describe their times otherwise.
    if (!HasUniformIntervals() && m_pRaw->GetCount() >= 2)
        ResampleToPointsInPlace(m_pRaw->GetCount(), first.GetInterval(), 1);
    m_segments = CSampleIntervalList::Items{CSampleInterval(first.GetInterval(), 0, first.GetStartTime())};
    InvalidateCache();
    return 1;
}

// Puts samples in front and keeps the segments in step. With shift 0 the start times of the former
// segments stay as they are and only their sample indexes move.
void CProbeResult::PrependValues(const double* values, const double* editedValues, int count, int shift)
{
    if (!values || count <= 0 || !m_pRaw || m_pRaw->GetCount() == 0 || m_segments.empty())
        return;
    const int c = m_pRaw->GetCount();
    const CMilliseconds iv = m_segments[0].GetInterval();
    m_pRaw->InsertAt(0, values, count);
    if (editedValues && m_pEdited)
        m_pEdited->InsertAt(0, editedValues, count);
    // c is the count before the insertion, so this asks whether the trace had one segment per
    // sample until now.
    const bool timed = GetSampleIntervalCount() == c;
    if (timed || m_segments.size() > 1) {
        // If the trace was not timed per sample, its first segment stays at sample 0 and simply
        // grows over the new values; only the later ones move. If it was, all of them move and the
        // new samples get segments of their own below.
        for (std::size_t k = timed ? 0 : 1; k < m_segments.size(); ++k) {
            CSampleInterval& s = m_segments[k];
            s.SetFirstSampleIndex(s.GetFirstSampleIndex() + static_cast<unsigned>(count));
            if (shift)
                s.SetStartTime(CMilliseconds(s.GetStartTime().GetMilliseconds() + count * iv.GetMilliseconds()));
        }
    }
    if (timed) {
        // Counts down because each segment goes to the very front, which leaves them in ascending
        // order. Three samples at 1000 ms start at 0, 1000 and 2000 ms.
        for (int k = count - 1; k >= 0; --k)
            m_segments.insert(m_segments.begin(),
                              CSampleInterval(iv, static_cast<unsigned>(k), CMilliseconds(k * iv.GetMilliseconds())));
    }
    InvalidateCache();
}

// Puts one sample at time 0. With shift the whole former trace moves later by interval; without it
// the later segments keep their times.
void CProbeResult::PrependSample(double value, const CMilliseconds& interval, int shift)
{
    if (!m_pRaw || m_segments.empty())
        return;
    if (m_pRaw->GetCount() == 0)
        m_pRaw->AddValue(value);
    else
        m_pRaw->InsertAt(0, &value, 1);
    // The former first segment gives up the part the new sample takes: with 5000 ms before and an
    // interval of 2000 ms it now starts at 2000 ms and lasts 3000 ms, so the next one still starts
    // at 5000 ms.
    if (!shift) {
        CSampleInterval& former = m_segments[0];
        former.SetStartTime(interval);
        former.SetInterval(former.GetInterval() - interval);
    }
    for (CSampleInterval& s : m_segments) {
        s.SetFirstSampleIndex(s.GetFirstSampleIndex() + 1);
        if (shift)
            s.SetStartTime(s.GetStartTime() + interval);
    }
    m_segments.insert(m_segments.begin(), CSampleInterval(interval, 0u, CMilliseconds(0)));
    InvalidateCache();
}

// Changes the values only. The caller has to bring the segments in line, usually with
// InsertSegment.
void CProbeResult::InsertRawValue(int index, double value)
{
    if (m_pRaw)
        m_pRaw->InsertAt(index, &value, 1);
    InvalidateCache();
}

// Inserts before an existing segment; an index at the end is refused, and AddSampleInterval is
// used there. With shift the later segments count one sample more, which makes room for the value
// that InsertRawValue adds.
void CProbeResult::InsertSegment(int index, const CSampleInterval* segment, int shift)
{
    if (!segment || index < 0 || index >= GetSampleIntervalCount())
        return;
    m_segments.insert(m_segments.begin() + index, *segment);
    if (shift)
        for (std::size_t k = static_cast<std::size_t>(index) + 1; k < m_segments.size(); ++k)
            m_segments[k].SetFirstSampleIndex(m_segments[k].GetFirstSampleIndex() + 1);
    InvalidateCache();
}

void CProbeResult::RemoveSegment(int index)
{
    if (index < 0 || index >= GetSampleIntervalCount())
        return;
    m_segments.erase(m_segments.begin() + index);
    InvalidateCache();
}

// Handles three cases in a trace timed per sample: a sample at exactly this time is overwritten, a
// time before a later sample is inserted ahead of it, and a time after all of them is appended.
void CProbeResult::InsertSampleAtTime(const CMilliseconds& time, double value)
{
    if (!IsTimedPerSample())
        return;
    const int n = GetSampleIntervalCount();
    for (int i = 0; i < n; ++i) {
        CSampleInterval& s = m_segments[static_cast<std::size_t>(i)];
        if (s.GetStartTime() == time) {
            SetSampleValue(i, value, 0);
            return;
        }
        if (s.GetStartTime() > time) {
            if (i > 0) {
                // The sample before must end where the new one starts. With samples at 0, 5000 and
                // 10000 ms, inserting 7000 cuts the interval at 5000 to 2000 ms and gives the new
                // sample 3000 ms.
                CSampleInterval& before = m_segments[static_cast<std::size_t>(i) - 1];
                if (before.GetStartTime() + before.GetInterval() > time)
                    before.SetInterval(time - before.GetStartTime());
            }
            // Read before InsertSegment, which raises the index of the following segments and
            // makes references into the list unusable.
            const unsigned first = m_segments[static_cast<std::size_t>(i)].GetFirstSampleIndex();
            const CSampleInterval inserted(m_segments[static_cast<std::size_t>(i)].GetStartTime() - time, first, time);
            InsertSegment(i, &inserted, 1);
            InsertRawValue(static_cast<int>(first), value);
            return;
        }
    }
    CSampleInterval added(CMilliseconds(1000), 0u, time);
    // The new last sample takes over the interval of the former last one, which in turn now
    // reaches up to the new time. The 1000 ms only remain if there was no segment.
    if (n > 0) {
        CSampleInterval& last = m_segments.back();
        added.SetFirstSampleIndex(last.GetFirstSampleIndex() + 1);
        added.SetInterval(last.GetInterval());
        last.SetInterval(time - last.GetStartTime());
    }
    AddSampleInterval(&added);
    AppendValue(value);
}

// Enters a sample at a position with its own time. With samples at 0, 5000, 10000 and 15000 ms,
// index 2 and time 12000 replace the one at 10000, while time 8000 is added before it. An index
// past the end or an unchanged time goes to InsertSampleAtTime.
void CProbeResult::SetSampleAtSegment(int index, const CMilliseconds& time, double value)
{
    if (!IsTimedPerSample() || index < 0)
        return;
    const int n = GetSampleIntervalCount();
    if (index >= n || m_segments[static_cast<std::size_t>(index)].GetStartTime() == time) {
        InsertSampleAtTime(time, value);
        return;
    }
    const CMilliseconds former = m_segments[static_cast<std::size_t>(index)].GetStartTime();
    // The 1000 ms are provisional: RecomputeTimedIntervals derives the interval from the next
    // start time, and they stay only if this sample ends up last. The same call renumbers the
    // segments, so none are shifted here.
    const CSampleInterval inserted(CMilliseconds(1000), static_cast<unsigned>(index), time);
    InsertSegment(index, &inserted, 0);
    InsertRawValue(index, value);
    RemoveOvertakenSamples(index, time, former);
    RecomputeTimedIntervals();
}

void CProbeResult::SetSampleAtTime(int index, const CMilliseconds& time, double value)
{
    if (!IsTimedPerSample() || index < 0 || index >= GetSampleIntervalCount())
        return;
    // The old time has to be saved before it is overwritten, since RemoveOvertakenSamples needs
    // both to know the direction of the move.
    const CMilliseconds former = m_segments[static_cast<std::size_t>(index)].GetStartTime();
    m_segments[static_cast<std::size_t>(index)].SetStartTime(time);
    SetSampleValue(index, value, 0);
    RemoveOvertakenSamples(index, time, former);
    RecomputeTimedIntervals();
}

// Removes the neighbours that a sample has passed or met on its way from oldTime to newTime. The
// result is no count: it is the lowest removed index, or, if nothing was removed, 1 after a move
// to a later time and 0 otherwise.
int CProbeResult::RemoveOvertakenSamples(int index, const CMilliseconds& newTime, const CMilliseconds& oldTime)
{
    if (!IsTimedPerSample() || index < 0)
        return 0;
    const int n = GetSampleIntervalCount();
    int low = -1;
    int high = -1;
    if (newTime > oldTime) {
        for (int k = index + 1; k < n && m_segments[static_cast<std::size_t>(k)].GetStartTime() <= newTime; ++k) {
            if (low < 0)
                low = k;
            high = k;
        }
        if (low < 0)
            return 1;
    } else {
        if (index == 0)
            return 0;
        for (int k = index - 1; k >= 0 && k < n && m_segments[static_cast<std::size_t>(k)].GetStartTime() >= newTime;
             --k) {
            if (high < 0)
                high = k;
            low = k;
        }
        if (low < 0)
            return 0;
    }
    // Goes from the highest index down, so the lower ones remain valid. Intervals and numbering
    // are only recomputed with the last removal, when the list is complete again.
    for (int k = high; k >= low; --k)
        RemoveRawSample(k, k == low ? 1 : 0);
    return low;
}

// Gives a sample a new time, which must be above 0 and later than the sample before it. For sample
// 0 only the start time changes.
int CProbeResult::MoveSample(int index, const CMilliseconds& newTime, int reinterpolate)
{
    const int count = GetSampleCount();
    if (count == 0 || index < 0 || index >= count || newTime.GetMilliseconds() <= 0 || !IsTimedPerSample())
        return 0;
    if (index == 0) {
        m_segments[0].SetStartTime(newTime);
        InvalidateCache();
        return 1;
    }
    CMilliseconds previous;
    CMilliseconds current;
    if (!GetSampleTime(index - 1, previous) || (reinterpolate && !GetSampleTime(index, current)))
        return 0;
    if ((newTime - previous).GetMilliseconds() <= 0)
        return 0;
    // The sample before has to last until the new time, otherwise its interval and the next start
    // time would disagree.
    m_segments[static_cast<std::size_t>(index) - 1].SetInterval(newTime - previous);
    // The new value lies on the line through the previous sample and this one at its old time.
    // From 20 at 0 ms and 30 at 10000 ms, a move to 5000 gives 25 and a move to 15000 gives 35.
    if (reinterpolate) {
        double slope = 0.0;
        double intercept = 0.0;
        if (LineThroughPoints(previous.GetMillisecondsAsDouble(), GetValue(static_cast<unsigned>(index - 1)),
                              current.GetMillisecondsAsDouble(), GetValue(static_cast<unsigned>(index)), &slope,
                              &intercept) == kMathOk) {
            const double value = newTime.GetMillisecondsAsDouble() * slope + intercept;
            if (m_pRaw)
                m_pRaw->SetValue(index, value);
            if (m_pEdited)
                m_pEdited->SetValue(index, value);
        }
    }
    m_segments[static_cast<std::size_t>(index)].SetStartTime(newTime);
    InvalidateCache();
    return 1;
}

// Moves a sample without removing others. Either all later samples move by the same amount, or
// neighbours in the way are pushed aside, each by just as much as needed.
int CProbeResult::MoveSampleTime(int index, const CMilliseconds& newTime, int shiftFollowing)
{
    const int count = GetSampleCount();
    if (count == 0 || index < 0 || index >= count || newTime.GetMilliseconds() <= 0 || !IsTimedPerSample())
        return 0;
    const int n = GetSampleIntervalCount();
    if (!shiftFollowing) {
        long long limit = newTime.GetMilliseconds();
        for (int j = index - 1; j >= 0; --j) {
            CSampleInterval& s = m_segments[static_cast<std::size_t>(j)];
            if (s.GetStartTime().GetMilliseconds() < limit)
                break;
            // Earlier samples step back in seconds, but not below 0. Moving a sample to 5000 ms
            // when the one before is at 5000 too puts that one at 4000, and the loop ends at the
            // first sample that is already early enough.
            limit = limit - 1000 < 0 ? 0 : limit - 1000;
            s.SetStartTime(CMilliseconds(limit));
        }
        limit = newTime.GetMilliseconds();
        for (int j = index + 1; j < n; ++j) {
            CSampleInterval& s = m_segments[static_cast<std::size_t>(j)];
            if (s.GetStartTime().GetMilliseconds() > limit)
                break;
            // Later samples step forward likewise: with 10000 and 15000 ms following, a move to
            // 10000 pushes the first to 11000 and leaves the second.
            limit += 1000;
            s.SetStartTime(CMilliseconds(limit));
        }
    } else {
        const CMilliseconds delta = newTime - m_segments[static_cast<std::size_t>(index)].GetStartTime();
        for (int j = index + 1; j < n; ++j)
            m_segments[static_cast<std::size_t>(j)].SetStartTime(m_segments[static_cast<std::size_t>(j)].GetStartTime() +
                                                                 delta);
    }
    m_segments[static_cast<std::size_t>(index)].SetStartTime(newTime);
    // Several start times may have changed, so all intervals are derived again. The last sample
    // has no successor and keeps its own.
    if (n >= 2)
        for (int j = 0; j + 1 < n; ++j)
            m_segments[static_cast<std::size_t>(j)].SetInterval(m_segments[static_cast<std::size_t>(j) + 1].GetStartTime() -
                                                                m_segments[static_cast<std::size_t>(j)].GetStartTime());
    InvalidateCache();
    return 1;
}

// The start times are what counts here; sample indexes and intervals are derived from them. The
// last interval stays as it is. ChainTimedSamples works the other way round.
void CProbeResult::RecomputeTimedIntervals()
{
    if (!IsTimedPerSample())
        return;
    const std::size_t n = m_segments.size();
    for (std::size_t i = 0; i < n; ++i) {
        m_segments[i].SetFirstSampleIndex(static_cast<unsigned>(i));
        if (i + 1 < n) {
            const CMilliseconds next = m_segments[i + 1].GetStartTime();
            if (m_segments[i].GetStartTime() + m_segments[i].GetInterval() != next)
                m_segments[i].SetInterval(next - m_segments[i].GetStartTime());
        }
    }
}

// Replaces the time base by one segment for each sample. If a time is missing it returns 0 with
// the segments unchanged.
int CProbeResult::RebuildPerSampleSegments()
{
    const int n = GetSampleCount();
    if (n == 0)
        return 0;
    // All times are read before anything is replaced, because they come from the segments that are
    // about to go.
    std::vector<CMilliseconds> times(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        if (!GetSampleTime(j, times[static_cast<std::size_t>(j)]) ||
            times[static_cast<std::size_t>(j)].GetMilliseconds() == kSampleTimeNone)
            return 0;
    std::vector<CSampleInterval> segments;
    segments.reserve(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        CSampleInterval s;
        s.SetFirstSampleIndex(static_cast<unsigned>(j));
        // Tested first so that times[1] is only read when there are at least two samples. The last
        // sample has no successor to measure to and gets 1000 ms.
        if (j == n - 1) {
            s.SetStartTime(n == 1 ? CMilliseconds(0) : times[static_cast<std::size_t>(j)]);
            s.SetInterval(CMilliseconds(1000));
        } else if (j == 0) {
            s.SetStartTime(CMilliseconds(0));
            s.SetInterval(times[1]);
        } else {
            s.SetStartTime(times[static_cast<std::size_t>(j)]);
            s.SetInterval(times[static_cast<std::size_t>(j) + 1] - times[static_cast<std::size_t>(j)]);
        }
        segments.push_back(s);
    }
    m_segments = segments;
    InvalidateCache();
    return 1;
}

// Derives the start times from the intervals, the first start time being kept.
void CProbeResult::ChainTimedSamples()
{
    for (std::size_t k = 1; k < m_segments.size(); ++k)
        m_segments[k].SetStartTime(m_segments[k - 1].GetStartTime() + m_segments[k - 1].GetInterval());
}

// Stretches or shrinks a trace timed per sample so that its last sample falls on newEnd. Refused
// if the last sample is not later than 0.
int CProbeResult::ScaleTimeBase(const CMilliseconds& newEnd)
{
    if (!IsTimedPerSample())
        return 0;
    const int n = GetSampleIntervalCount();
    CMilliseconds lastTime;
    if (n == 0 || !GetSampleTime(n - 1, lastTime) || lastTime.GetMilliseconds() <= 0)
        return 0;
    const double factor = newEnd.GetMillisecondsAsDouble() / lastTime.GetMillisecondsAsDouble();
    long long sum = 0;
    for (int k = 0; k + 1 < n; ++k) {
        CSampleInterval& s = m_segments[static_cast<std::size_t>(k)];
        const long long iv =
            static_cast<long long>(std::floor(s.GetInterval().GetMillisecondsAsDouble() * factor + 0.5));
        s.SetInterval(CMilliseconds(iv));
        if (k >= 1)
            s.SetStartTime(CMilliseconds(sum));
        sum += iv;
    }
    // The end is set exactly, and the interval before it takes up the rounding error. Samples at
    // 0, 1000, 2000 and 3000 ms scaled to 1000 get intervals of 333, and the last of these becomes
    // 334.
    m_segments.back().SetStartTime(newEnd);
    if (n >= 2) {
        CSampleInterval& before = m_segments[static_cast<std::size_t>(n) - 2];
        before.SetInterval(newEnd - before.GetStartTime());
    }
    return 1;
}

// Needs one segment per sample. The start times of the later samples are not moved here;
// ChainTimedSamples derives them from the intervals.
void CProbeResult::AddToSegmentInterval(int index, const CMilliseconds& delta)
{
    const int count = GetSampleCount();
    if (count == 0 || count != GetSampleIntervalCount() || index < 0 || index >= count)
        return;
    CSampleInterval& s = m_segments[static_cast<std::size_t>(index)];
    s.SetInterval(s.GetInterval() + delta);
}

// Rounds the offset to the nearest multiple of step, or of the smallest interval if step is not
// positive.
int CProbeResult::RoundAlignmentOffset(const CMilliseconds& step)
{
    long long unit = step.GetMilliseconds();
    if (unit <= 0) {
        if (m_segments.empty())
            return 0;
        CMilliseconds minimum;
        GetMinimumInterval(minimum, nullptr, 0);
        unit = minimum.GetMilliseconds();
    }
    if (unit <= 0)
        return 0;
    const long long o = m_alignmentOffset.GetMilliseconds();
    long long q = o / unit;
    const long long r = o % unit;
    // Division and remainder cut towards zero, so the correction has the sign of the offset. For a
    // unit of 1000, 2600 becomes 3000 and -2600 becomes -3000; an exact half such as 2500 goes
    // towards zero, to 2000.
    if ((r < 0 ? -r : r) * 2 > unit)
        q += o < 0 ? -1 : 1;
    m_alignmentOffset = CMilliseconds(q * unit);
    return 1;
}
