// Where the probes sit on the product, worked back from when they passed
// the oven (probe shapes, or the wave contacts of a wave-solder run), and
// the time offsets that line the probes up from those positions.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/profile_shape.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/probes/probe_result.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// DBL_MAX marks a probe or group for which no time was worked out. The minimum searches below
// start from the same value, so a search that meets no time leaves the mark in place.
bool IsFittedTime(double t)
{
    return t < DBL_MAX;
}

// A probe without a map entry is passed over in silence, so callers can loop over the probe count
// even where the map is shorter.
void SetMapX(CProduct& product, int index, double x)
{
    if (CProbeMapEntry* entry = product.GetProbeMapEntry(index))
        entry->SetX(CMillimeters(x, kLengthMillimeters));
}

// A missing entry reads as 0.0, which a caller can't tell from a probe placed at 0 mm.
double MapX(const CProduct& product, int index)
{
    const CProbeMapEntry* entry = product.GetProbeMapEntry(index);
    return entry ? entry->GetX().GetMillimeters() : 0.0;
}

} // namespace

// Moves each group so that its earliest probe is at 0, sets the groups apart by their smallest
// steps, then multiplies time by line speed to get X. With steps 40 and 46 and fitted times 12, 15
// and 30, 34, the groups first become 0, 3 and 0, 4, and then 0, 3 and 6, 10.
void CVekfile::ComputeProbePositions()
{
    const int n = GetProbeCount();
    if (n == 0)
        return;
    double earliest = DBL_MAX;
    std::vector<double> fitted, steps;
    std::vector<CProfileShape> shapes;
    AnalyseProbeShapes(earliest, fitted, steps, shapes);

    // Ordinary temperature probes open groups; a probe joins one group only.
    const std::vector<std::vector<int>> groups = CProfileShape::Group(
        shapes,
        [this](int i) {
            const CProbeResult* probe = GetProbeResult(i);
            return probe && probe->GetProbeType() != 7 && probe->GetMeasurementType() == 0;
        },
        true);

    CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    // The backup has to come before the positions are overwritten. Zeroing comes before the speed
    // check, so without a line speed the mapped probes are left at 0.
    if (product) {
        product->SaveProbeMapBackup();
        for (int i = 0; i < n; ++i)
            SetMapX(*product, i, 0.0);
    }
    double speed = 0.0;
    if (!GetLineSpeed(speed, 0))
        return;
    std::vector<double> groupSteps(groups.size(), DBL_MAX);
    for (std::size_t k = 0; k < groups.size(); ++k) {
        // The minimum needs a pass of its own: the next loop changes the fitted times through
        // references, and searching while subtracting would mix shifted with unshifted times.
        double smallest = DBL_MAX;
        for (int member : groups[k])
            smallest = std::min(smallest, fitted[static_cast<std::size_t>(member)]);
        for (int member : groups[k]) {
            double& f = fitted[static_cast<std::size_t>(member)];
            if (IsFittedTime(f) && IsFittedTime(smallest))
                f -= smallest;
            groupSteps[k] = std::min(groupSteps[k], steps[static_cast<std::size_t>(member)]);
        }
    }
    // With no groups min_element would return the end iterator, which must not be dereferenced.
    const double lowestStep = groups.empty() ? DBL_MAX : *std::min_element(groupSteps.begin(), groupSteps.end());
    if (IsFittedTime(lowestStep)) {
        for (std::size_t k = 0; k < groups.size(); ++k) {
            // A group without a step has no known distance to the others and keeps its own zero;
            // adding DBL_MAX would destroy its times.
            if (!IsFittedTime(groupSteps[k]))
                continue;
            for (int member : groups[k]) {
                double& f = fitted[static_cast<std::size_t>(member)];
                if (IsFittedTime(f))
                    f += groupSteps[k] - lowestStep;
            }
        }
    }
    if (!product)
        return;
    for (int i = 0; i < n; ++i) {
        const double f = fitted[static_cast<std::size_t>(i)];
        SetMapX(*product, i, (IsFittedTime(f) ? f : 0.0) * speed);
    }
    // Read once, after the fitted positions are written and before a type 7 probe is moved, so
    // that the type 7 probes all land on the same, furthest X.
    const double largest = MapX(*product, product->GetIndexOfLargestX());
    for (int i = 0; i < n; ++i) {
        const CProbeResult* probe = GetProbeResult(i);
        if (probe && probe->GetProbeType() == 7)
            SetMapX(*product, i, largest);
    }
}

// Smooths each probe, takes the stretch up to a rise of 10 and looks there for the first steep
// slope. A probe without such a rise adds 0, but a missing or filtered probe adds nothing, so
// starts is numbered by the probes kept. Returns the number of entries.
int CVekfile::DetectProbeStartIndices(std::vector<int>& starts, bool ordinaryOnly, bool excludeSpecial) const
{
    const int n = ordinaryOnly ? GetLastOrdinaryProbeIndex(excludeSpecial) + 1 : GetProbeCount();
    starts.clear();
    // 0.0 means the logger type doesn't settle the resolution. The first probe kept then supplies
    // it, and a non-zero value stays in force for the probes after it.
    double factor = IsVek21LoggerType(m_nLoggerType) ? 0.1 : (IsHalfDegreeResolutionType(m_nLoggerType) ? 0.5 : 0.0);
    for (int i = 0; i < n; ++i) {
        const CProbeResult* probe = GetProbeResult(i);
        if (!probe)
            continue;
        if (ordinaryOnly && (probe->IsDerived() || (excludeSpecial && (probe->GetProbeType() == 7 ||
                                                                        probe->GetProbeType() == 17))))
            continue;
        if (factor == 0.0)
            factor = probe->GetResolution();
        int entry = 0;
        long long window = 15000;
        // The first attempt smooths over 15000 ms, or 30000 ms at a resolution of 0.5; the second
        // doubles that to 30000 or 60000 ms. Leaving the loop early keeps entry at 0.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt == 0 && factor == 0.5)
                window *= 2;
            if (attempt == 1)
                window *= 2;
            CProbeResult smoothed(*probe);
            smoothed.Smooth(CMilliseconds(window));
            int count = 0;
            CMilliseconds interval, start;
            std::unique_ptr<double[]> values(smoothed.GetResampledValues(count, interval, start));
            if (!values || count <= 0 || interval.GetMilliseconds() <= 0)
                break;
            // Half the smoothing window in samples, added to the index found below: 15000 ms at an
            // interval of 500 ms gives 15, so a rise found at 12 is entered as 27.
            const int shift = static_cast<int>(window / (2 * interval.GetMilliseconds()));
            int c = -1;
            for (int k = 0; k < count; ++k) {
                if (values[k] >= values[0] + 10.0) {
                    c = k;
                    break;
                }
            }
            if (c < 0)
                break;
            // Five samples from c onwards are taken in, capped at the end of the data. Since c is
            // below count, the stretch always contains sample c itself.
            const int length = std::min(c + 5, count);
            double* derivative = nullptr;
            if (MovingSlope(length, values.get(), 0.1, 10, &derivative, 2) != kMathOk || !derivative) {
                delete[] derivative;
                break;
            }
            // MovingSlope hands back an array that this method must free; the failure branch above
            // deletes it by hand, and from here on the unique_ptr does.
            std::unique_ptr<double[]> owned(derivative);
            // Length of the stretch in the same 0.1 steps passed to MovingSlope, so 10.0 / m is
            // the mean slope of a rise of 10. With c = 45, m is 5.0 and the mean slope 2.0.
            const double m = (c + 5) * 0.1;
            double greatest = 0.0, lowest = 0.0;
            for (int k = 0; k < length; ++k) {
                // Values from 1e300 up are marks for a slope not available and would swamp the
                // maximum.
                if (derivative[k] >= 1e300)
                    continue;
                greatest = std::max(greatest, derivative[k]);
                lowest = std::min(lowest, derivative[k]);
            }
            // A fall steeper than ten times the mean slope (20 for c = 45) sends the first attempt
            // back for the wider window. The second attempt takes the curve as it is.
            if (attempt == 0 && std::fabs(lowest) > 10.0 / m * 10.0)
                continue;
            // A fifth of the steepest slope, but at least half the mean slope: with c = 45 and a
            // steepest slope of 8 the limits are 1.6 and 1.0, so 1.6 applies.
            const double threshold = std::max(greatest / 5.0, 10.0 / m * 0.5);
            int found = -1;
            for (int k = 0; k < length && found < 0; ++k)
                if (derivative[k] < 1e300 && derivative[k] >= threshold)
                    found = k;
            // Used when no slope reaches the threshold. Sample c is 10 above the first value and
            // lies inside the stretch, so this search ends at c at the latest.
            for (int k = 0; k < length && found < 0; ++k)
                if (values[k] >= values[0] + 1.0)
                    found = k;
            if (found < 0)
                found = length - 1;
            entry = found + shift;
            break;
        }
        starts.push_back(entry);
    }
    return static_cast<int>(starts.size());
}

// Gets a contact start per probe, in samples, and turns its distance from the earliest start into
// X. A start of 0 in a means none is known, and such a probe keeps the X it already had.
void CVekfile::ComputeWaveProbePositions()
{
    const bool limited = !m_pProcessFile || !m_pProcessFile->GetOven() ||
                         m_pProcessFile->GetOven()->GetOvenTypeCode() == 3;
    std::vector<int> a, fast;
    double contactSpeed = kUnsetValue;
    if (!GetWaveContactStarts(a, contactSpeed, fast, true))
        return;
    int n = static_cast<int>(a.size());
    // One probe without a start is enough to ask for a second set of starts, which is used only if
    // it covers the same number of probes.
    if (std::find(a.begin(), a.end(), 0) != a.end()) {
        std::vector<int> b, fastB;
        if (GetWaveContactStarts(b, contactSpeed, fastB, false) && static_cast<int>(b.size()) == n) {
            int gap = 0;
            for (int j = 0; j < n; ++j) {
                if (a[static_cast<std::size_t>(j)] > 0 && IsWaveSolderProbe(j) &&
                    b[static_cast<std::size_t>(j)] - a[static_cast<std::size_t>(j)] > 0) {
                    // Samples by which the second search is later than the first, taken from the
                    // first wave-solder probe that shows such a delay: starts 120 and 135 give 15.
                    gap = b[static_cast<std::size_t>(j)] - a[static_cast<std::size_t>(j)];
                    break;
                }
            }
            a = b;
            fast = fastB;
            for (int j = 0; j < n; ++j) {
                if (a[static_cast<std::size_t>(j)] != 0)
                    continue;
                const CProbeResult* probe = GetProbeResult(j);
                CMilliseconds smallest;
                if (!probe)
                    continue;
                probe->GetSmallestSegmentInterval(smallest, nullptr, 0);
                const long long i = smallest.GetMilliseconds();
                // The interval is a divisor below, so zero and the mark for no interval must be
                // kept out.
                if (i <= 0 || i == kNoInterval)
                    continue;
                std::vector<int> rises;
                // The limits are scaled to the sample interval: 500 ms gives 10000 / 500 = 20
                // samples and a value of 10.0, while 8000 ms would give 1 sample and is raised to
                // 2.
                if (probe->FindRiseStarts(0, std::max<int>(2, static_cast<int>(10000 / i)), 10, rises,
                                         static_cast<double>(i) * 20.0 / 1000.0) &&
                    !rises.empty())
                    a[static_cast<std::size_t>(j)] = rises.front();
            }
            for (int j = 0; j < n; ++j)
                if (a[static_cast<std::size_t>(j)] != 0 && j < static_cast<int>(fast.size()) &&
                    fast[static_cast<std::size_t>(j)] == 0)
                    a[static_cast<std::size_t>(j)] += gap;
        }
    }
    // Returns false for a missing probe, an index outside its samples or an unset reading, so that
    // comparisons below rest on real readings.
    auto valueAt = [&](int probeIndex, int sample, double& value) {
        const CProbeResult* probe = GetProbeResult(probeIndex);
        if (!probe || sample < 0 || sample >= probe->GetSampleCount())
            return false;
        value = probe->GetValue(static_cast<unsigned>(sample));
        return !IsUnsetSample(value);
    };
    std::vector<double> firstValues(static_cast<std::size_t>(n), 0.0);
    for (int j = 0; j < n; ++j) {
        const CProbeResult* probe = GetProbeResult(j);
        double first = 0.0, value = 0.0;
        if (probe && probe->GetFirstValidValue(first))
            firstValues[static_cast<std::size_t>(j)] = first;
        // A start must read at least 5 above the probe's first valid value. With a first value of
        // 24, a reading of 28 turns the start back to 0.
        if (a[static_cast<std::size_t>(j)] > 0 && (!valueAt(j, a[static_cast<std::size_t>(j)], value) ||
                                                   value - first < 5.0))
            a[static_cast<std::size_t>(j)] = 0;
    }

    std::vector<int> detected;
    DetectProbeStartIndices(detected, true, true);
    const int m = std::min(n, static_cast<int>(detected.size()));
    if (m > 0) {
        const auto [low, high] = std::minmax_element(firstValues.begin(), firstValues.begin() + m);
        const double spread = *high - *low;
        // Probes that began at different temperatures are allowed a wider difference: a spread of
        // 12 gives 20, a spread of 30 gives 35.
        const double tolerance = spread > 20.0 ? spread + 5.0 : 20.0;
        std::vector<int> flagged(static_cast<std::size_t>(m), 0);
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < m; ++j) {
                const int ai = a[static_cast<std::size_t>(i)], aj = a[static_cast<std::size_t>(j)];
                const int d = aj - ai;
                if (i == j || ai <= 0 || aj <= 0 || d <= 0)
                    continue;
                const int di = detected[static_cast<std::size_t>(i)];
                double vi = 0.0, vj = 0.0;
                // Both probes are read at the same stage, allowing for their contact delay d. With
                // starts 100 and 130 and di = 40, probe i is read at 40 and probe j at 70; j is
                // flagged if it is hotter by more than the tolerance.
                if (valueAt(i, di, vi) && valueAt(j, di + d, vj) && vj - vi > tolerance)
                    flagged[static_cast<std::size_t>(j)] = 1;
            }
        }
        const int flaggedCount = static_cast<int>(std::count(flagged.begin(), flagged.end(), 1));
        bool dropUnflagged = flaggedCount * 2 > m;
        for (int j = 3; limited && j < m; ++j)
            dropUnflagged = dropUnflagged || flagged[static_cast<std::size_t>(j)] != 0;
        bool dropped = false;
        for (int j = 0; j < m; ++j) {
            if ((flagged[static_cast<std::size_t>(j)] != 0) != dropUnflagged)
                continue;
            a[static_cast<std::size_t>(j)] = 0;
            dropped = true;
        }
        dropped = dropped || std::find(a.begin(), a.begin() + m, 0) != a.begin() + m;
        if (dropped) {
            int r = -1;
            for (int j = 0; j < m && r < 0; ++j)
                if (a[static_cast<std::size_t>(j)] > 0)
                    r = j;
            // Rebuilds a start from the first probe r that still has one, keeping the distance
            // between their detected rises: a start of 200 with rises at 50 and 62 gives 212.
            // Without such a probe nothing is rebuilt.
            for (int k = 0; r >= 0 && k < m; ++k)
                if (a[static_cast<std::size_t>(k)] <= 0 && detected[static_cast<std::size_t>(k)] > 0)
                    a[static_cast<std::size_t>(k)] = a[static_cast<std::size_t>(r)] -
                                                     detected[static_cast<std::size_t>(r)] +
                                                     detected[static_cast<std::size_t>(k)];
        }
    }

    int smallestStart = 0;
    for (int start : a)
        if (start > 0 && (smallestStart == 0 || start < smallestStart))
            smallestStart = start;
    double speed = 0.0;
    if (!GetLineSpeed(speed, 0))
        return;
    // A speed measured from the contacts replaces the stored one and is written back to the run,
    // because AlignProbesByPosition asks for the line speed again afterwards.
    if (contactSpeed < kUnsetNoReading) {
        speed = contactSpeed;
        SetLineSpeed(speed, 0);
    }
    CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    if (!product)
        return;
    product->SetProbeAlignmentMode(1);
    const int taking = limited ? std::min(3, product->GetProbeMapEntryCount()) : product->GetProbeMapEntryCount();
    // The smallest existing X becomes the position of the earliest contact. It must be read before
    // the loop below overwrites the map; limited runs look at no more than the first three
    // entries.
    double x0 = 0.0;
    for (int i = 0; i < taking; ++i)
        x0 = i == 0 ? MapX(*product, i) : std::min(x0, MapX(*product, i));
    const double t = static_cast<double>(GetProbeSampleInterval(0).GetMilliseconds());
    for (int k = 0; k < n; ++k) {
        const CProbeResult* probe = GetProbeResult(k);
        if (!probe || probe->GetMeasurementType() != 0 || !product->GetProbeMapEntry(k) ||
            a[static_cast<std::size_t>(k)] <= 0)
            continue;
        // Samples times milliseconds times speed in mm per ms: 30 samples after the earliest
        // start, at 500 ms and 0.02, is 300 mm beyond x0.
        SetMapX(*product, k, (a[static_cast<std::size_t>(k)] - smallestStart) * t * speed + x0);
    }
}

// Positions are worked out first where the product asks for it, then turned into time offsets, and
// the zooms are updated last, also when there is nothing to align. Run type 2 goes by wave
// contacts, the others by probe shapes.
void CVekfile::ApplyProbePositions()
{
    CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    const int probes = IsMultiLoggerRun() ? CountMultiLoggerProbes(false) : GetProbeCount();
    const bool usable = product && product->GetProbeMapEntryCount() > 0 && probes > 0;
    const bool computed = usable && product->GetProbeAlignmentMode() && product->GetProbeAlignmentParameter() &&
                          m_nRunType != 6 && m_nRunType != 7;
    const bool usePositions = usable && product->GetProbeAlignmentMode() != 0;
    if (!computed && !usePositions) {
        UpdateFullZoom();
        UpdateProcessZoom(false);
        return;
    }
    std::vector<double> savedX;
    if (computed && !usePositions)
        for (int i = 0; i < product->GetProbeMapEntryCount(); ++i)
            savedX.push_back(MapX(*product, i));
    if (computed) {
        if (m_nRunType == 2)
            ComputeWaveProbePositions();
        else
            ComputeProbePositions();
    }
    AlignProbesByPosition();
    for (std::size_t i = 0; i < savedX.size(); ++i)
        SetMapX(*product, static_cast<int>(i), savedX[i]);
    UpdateFullZoom();
    UpdateProcessZoom(false);
}

// Turns positions into time offsets against the probe with the smallest X, which gets 0. Returns
// false, with the offsets untouched, if the product, map entries, probes or line speed are
// missing.
bool CVekfile::AlignProbesByPosition()
{
    CProduct* product = m_pProcessFile ? m_pProcessFile->GetProduct() : nullptr;
    const int probes = IsMultiLoggerRun() ? CountMultiLoggerProbes(false) : GetProbeCount();
    if (!product || product->GetProbeMapEntryCount() == 0 || probes == 0)
        return false;
    int reference = product->GetIndexOfSmallestX();
    if (MapX(*product, reference) < 0.0) {
        // Normalising rewrites the map, so the index of the smallest X is asked for again before
        // it is used as the reference.
        product->NormaliseXPositions();
        reference = product->GetIndexOfSmallestX();
    }
    const double xRef = MapX(*product, reference);
    double speed = 0.0;
    if (!GetLineSpeed(speed, 0))
        return false;
    for (int i = 0; i < probes; ++i) {
        CProbeResult* probe = IsMultiLoggerRun() ? GetProbeResultGlobal(i, {.runOrder = true, .multiLogger = true})
                                                 : GetProbeResult(i);
        if (!probe)
            continue;
        const double distance = MapX(*product, i) - xRef;
        // Distance over speed gives whole milliseconds, fractions cut off: 300 mm at 0.02 mm per
        // ms is 15000. A zero speed gives offset 0 instead of a division by zero.
        const long long offset = distance > 0.0 && speed != 0.0 ? static_cast<long long>(distance / speed) : 0;
        probe->SetAlignmentOffset(CMilliseconds(offset));
        probe->ApplyAlignment(CMilliseconds(0));
    }
    return true;
}
