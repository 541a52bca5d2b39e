/*
 * Calculates traces from other traces and stores them with their source positions. The slope takes
 * a whole source trace in one Calculate call, while the mean, spread, extreme and difference kinds
 * grow by one sample per AppendStep call, so the caller has to make those calls in time order. A
 * step without a usable value still appends the largest double as a marker, which keeps sample
 * numbers in line with time. The spread and extreme kinds also add list entries at each step, so
 * entry i of their lists belongs to sample i. Copying and storing let the base class go first and
 * then handle the kind, the two settings and the two lists.
 */
#include "kalvix/model/probes/derived_probe_result.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/documents/model_storage.h"
#include "kalvix/model/model_archive_internal.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CDerivedProbeResult, CProbeResult, 3 | VERSIONABLE_SCHEMA)

CDerivedProbeResult::CDerivedProbeResult(int probeNumber) : CProbeResult(probeNumber) {}

CDerivedProbeResult::CDerivedProbeResult(const CDerivedProbeResult& source, double valueOffset)
    : CProbeResult(source, valueOffset)
{
    // The base constructor applies the offset to the values; the kind and the source lists are
    // taken over unchanged.
    CopyDerivedFields(source);
}

CDerivedProbeResult& CDerivedProbeResult::operator=(const CDerivedProbeResult& source)
{
    if (this != &source) {
        CProbeResult::operator=(source);
        CopyDerivedFields(source);
    }
    return *this;
}

void CDerivedProbeResult::CopyFrom(const CProbeResult* source)
{
    if (!source || source == this)
        return;
    CProbeResult::CopyFrom(source);
    // A plain recorded trace has no derived fields, so after copying one this object keeps its own
    // kind and source lists.
    if (const auto* derived = dynamic_cast<const CDerivedProbeResult*>(source))
        CopyDerivedFields(*derived);
}

void CDerivedProbeResult::CopyDerivedFields(const CDerivedProbeResult& source)
{
    m_nDerivedKind = source.m_nDerivedKind;
    m_nStoredSetting1 = source.m_nStoredSetting1;
    m_nStoredSetting2 = source.m_nStoredSetting2;
    m_sourcesA = source.m_sourcesA;
    m_sourcesB = source.m_sourcesB;
}

std::vector<int>* CDerivedProbeResult::List(int list)
{
    // Any other list number gives null, which the callers turn into no addition, a count of 0, a
    // position of -1 or no removal.
    return list == listA ? &m_sourcesA : list == listB ? &m_sourcesB : nullptr;
}

const std::vector<int>* CDerivedProbeResult::List(int list) const
{
    return list == listA ? &m_sourcesA : list == listB ? &m_sourcesB : nullptr;
}

void CDerivedProbeResult::AddSourceProbe(int position, int list)
{
    if (std::vector<int>* l = List(list))
        l->push_back(position);
}

int CDerivedProbeResult::GetSourceProbeCount(int list) const
{
    const std::vector<int>* l = List(list);
    return l ? static_cast<int>(l->size()) : 0;
}

int CDerivedProbeResult::GetSourceProbe(int index, int list) const
{
    const std::vector<int>* l = List(list);
    if (!l || index < 0 || index >= static_cast<int>(l->size()))
        return -1;
    return (*l)[static_cast<std::size_t>(index)];
}

int GetLinkedProbeIndex(const CProbeResult& probe)
{
    const auto* derived = dynamic_cast<const CDerivedProbeResult*>(&probe);
    return derived != nullptr ? derived->GetSourceProbe(0, CDerivedProbeResult::listA) : -1;
}

int CDerivedProbeResult::RemoveSourceProbe(int index, int list)
{
    std::vector<int>* l = List(list);
    if (!l || index < 0 || index >= static_cast<int>(l->size()))
        return 0;
    // Later entries move down by one. In a list with one entry per sample this shifts the match
    // between entry and sample number from here on.
    l->erase(l->begin() + index);
    return 1;
}

namespace {

std::vector<int> ReadList(CArchive& ar)
{
    int count = 0;
    ar >> count;
    // A per-sample list may be as long as the trace.
    count = CModelStorage::CheckCount(count, 0x10000000);
    std::vector<int> list;
    // The reservation is capped, so a count of 1000000 sets aside room for 65536 entries and the
    // rest grows only as values really arrive from the stream.
    list.reserve(static_cast<std::size_t>(count < 65536 ? count : 65536));
    for (int i = 0; i < count; ++i) {
        int v = 0;
        ar >> v;
        list.push_back(v);
    }
    return list;
}

}  // namespace

void CDerivedProbeResult::Serialize(CArchive& ar)
{
    CProbeResult::Serialize(ar);
    if (ar.IsStoring()) {
        // The class is named explicitly, so the calculating subclasses, which do not override
        // Serialize, write this same record.
        ar.WriteClass(RUNTIME_CLASS(CDerivedProbeResult));
        ar << m_nDerivedKind << m_nStoredSetting1 << m_nStoredSetting2;
        WriteList(ar, m_sourcesA);
        WriteList(ar, m_sourcesB);
        return;
    }
    UINT schema = 0;
    ar.ReadClass(RUNTIME_CLASS(CDerivedProbeResult), &schema);
    if (schema < 1 || schema > 3)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_nDerivedKind >> m_nStoredSetting1 >> m_nStoredSetting2;
    // Schema 1 ends after the settings and schema 2 adds list A. A list that the record lacks
    // keeps its present contents.
    if (schema >= 2)
        m_sourcesA = ReadList(ar);
    if (schema >= 3)
        m_sourcesB = ReadList(ar);
}

// ---------------------------------------------------------------------------
// The kinds

CFirstDerivativeDerivedProbeResult::CFirstDerivativeDerivedProbeResult(int probeNumber)
    : CDerivedProbeResult(probeNumber)
{
    m_nDerivedKind = kindFirstDerivative;
}

int CFirstDerivativeDerivedProbeResult::Calculate(const CProbeResult* source, const CMilliseconds& window)
{
    if (!source)
        return 0;
    // Work on the raw values only.
    CopyData(source);
    // CopyData brings the source's edited values along as well, so they are dropped before the
    // slope is worked out.
    DiscardEditedMeasurements();
    CMeasurements* raw = GetRawMeasurements();
    if (!raw || raw->GetCount() <= 0)
        return 0;

    // Segment by segment: a window never reaches across a change of sample
    // interval, but it does reach over a missing reading, which the fit
    // leaves out (so a dropped reading does not punch a hole in the trace).
    struct Stretch {
        int first;
        // Owns the array handed out by MovingSlope, so the slopes of earlier segments are freed
        // when a later segment makes the calculation return 0.
        std::unique_ptr<double[]> slopes;
        int length;
    };
    std::vector<Stretch> results;
    const int segments = GetSampleIntervalCount();
    std::vector<double> values;
    for (int k = 0; k < segments; ++k) {
        CMilliseconds interval;
        CMilliseconds start;
        const int length = GetSegmentValues(k, values, interval, start);
        const long long iv = interval.GetMilliseconds();
        // A segment without a positive interval keeps the copied values.
        if (iv <= 0)
            continue;
        if (length <= 0)
            return 0;
        // A window of 10000 ms at an interval of 500 ms gives 10000 / 500 + 1 = 21 samples; a
        // window shorter than the interval gives 1. A window negative enough to give 0 or less
        // fails, and the upper limit protects the cast to int.
        const long long samples = window.GetMilliseconds() / iv + 1;
        if (samples <= 0 || samples > 0x7FFFFFFF)
            return 0;
        double* series = nullptr;
        // The interval is passed in seconds, 500 ms as 0.5, which makes the slope a change per
        // second.
        if (MovingSlope(length, values.data(), static_cast<double>(iv) / 1000.0, static_cast<int>(samples), &series,
                        0) != kMathOk)
            return 0;
        const int first = static_cast<int>(GetSampleIntervalSegment(k)->GetFirstSampleIndex());
        results.push_back({first, std::unique_ptr<double[]>(series), length});
    }
    // Written only after every segment is known: the slopes must not be read
    // back as values of a later segment.
    for (const Stretch& s : results)
        for (int i = 0; i < s.length; ++i)
            raw->SetValue(s.first + i, s.slopes[static_cast<std::size_t>(i)]);
    // SetValue wrote new values and markers into the array, so runs and first or last valid
    // positions found earlier no longer hold.
    InvalidateCache();
    return 1;
}

CMeanDerivedProbeResult::CMeanDerivedProbeResult(int probeNumber) : CDerivedProbeResult(probeNumber)
{
    m_nDerivedKind = kindMean;
}

// Divides by the number of valid values and not by count: 10, a marker and 20 give 30 / 2 = 15. A
// null array skips the loop and appends the marker.
void CMeanDerivedProbeResult::AppendStep(const double* values, int count)
{
    double sum = 0.0;
    int used = 0;
    for (int i = 0; values && i < count; ++i) {
        if (!IsValidValue(values[i]))
            continue;
        sum += values[i];
        ++used;
    }
    AppendValue(used > 0 ? sum / used : kLargestDouble);
}

CMaximumPeakDifferenceDerivedProbeResult::CMaximumPeakDifferenceDerivedProbeResult(int probeNumber)
    : CDerivedProbeResult(probeNumber)
{
    m_nDerivedKind = kindMaximumPeakDifference;
}

// With values 20, 25, 20 at positions 2, 5, 7 the lowest is 2, the highest is 5 and the appended
// spread is 5. One valid value alone sets both positions to the same probe and gives a spread of
// 0.
void CMaximumPeakDifferenceDerivedProbeResult::AppendStep(const double* values, const int* positions, int count)
{
    int lowest = -1;
    int highest = -1;
    double low = 0.0;
    double high = 0.0;
    for (int i = 0; values && i < count; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        const int position = positions ? positions[i] : i;
        // Strict comparisons: the first of equal values wins.
        if (lowest < 0 || v < low) {
            low = v;
            lowest = position;
        }
        if (highest < 0 || v > high) {
            high = v;
            highest = position;
        }
    }
    // Both entries are added even when they are -1, otherwise the lists would fall behind the
    // samples.
    AddSourceProbe(lowest, listA);
    AddSourceProbe(highest, listB);
    AppendValue(lowest < 0 ? kLargestDouble : high - low);
}

CExtremeDerivedProbeResult::CExtremeDerivedProbeResult(int kind) : CDerivedProbeResult(0)
{
    // Every kind other than kindHighest is treated as kindLowest.
    m_nDerivedKind = kind == kindHighest ? kindHighest : kindLowest;
}

void CExtremeDerivedProbeResult::AppendStep(const double* values, const int* positions, int count)
{
    const bool highest = m_nDerivedKind == kindHighest;
    int chosen = -1;
    double best = 0.0;
    for (int i = 0; values && i < count; ++i) {
        const double v = values[i];
        if (!IsValidValue(v))
            continue;
        // Strict comparisons: the first of equal values wins.
        if (chosen < 0 || (highest ? v > best : v < best)) {
            best = v;
            // Without a positions array the place in values serves as the position.
            chosen = positions ? positions[i] : i;
        }
    }
    AddSourceProbe(chosen, listA);
    AppendValue(chosen < 0 ? kLargestDouble : best);
}

CDifferenceDerivedProbeResult::CDifferenceDerivedProbeResult(int first, int second) : CDerivedProbeResult(0)
{
    m_nDerivedKind = kindDifference;
    // Each list gets one entry for the whole trace here, because the two probes are the same at
    // every step.
    AddSourceProbe(first, listA);
    AddSourceProbe(second, listB);
}

void CDifferenceDerivedProbeResult::AppendStep(double first, bool firstValid, double second, bool secondValid)
{
    // The values are tested as well as the flags: subtracting a marker from 20 would give a huge
    // negative number instead of a marker.
    const bool usable = firstValid && secondValid && IsValidValue(first) && IsValidValue(second);
    AppendValue(usable ? first - second : kLargestDouble);
}
