// Wave-solder runs: where each probe touches the solder waves, the time
// window of each contact, the conveyor speed from two probes at a known
// distance, and which runs and probes take part.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/line_fit.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/probes/probe_result.h"

#include <cfloat>
#include <memory>
#include <vector>

namespace {

bool IsWaveValue(double v)
{
    // Both limits are exclusive, so the no-reading marker itself fails, as does NaN.
    return v < kUnsetNoReading && v > -kUnsetNoReading;
}

// One detected peak of a probe's resampled series.
struct WavePeak {
    // The three positions count from the first value of the series; DetectWaveContacts adds the
    // offset that turns them into positions on the time axis.
    int peak = 0;
    int start = 0;
    int end = 0;
    double value = 0.0;
};

// The contact window of one peak as sample positions relative to the
// peak's start; false when none was found. reject is set when the start
// output must be cleared.
bool FindContactEnd(const double* values, int count, const WavePeak& peak, int limit, bool firstContact,
                    long long interval, int& position, bool& reject)
{
    reject = false;
    // Contact is taken to last while the value stays within 20 of the peak: a peak of 240 gives a
    // threshold of 220.
    const double threshold = peak.value - 20.0;
    int end = peak.end;
    int walk = end;
    int changes = 0;
    double previousDiff = 0.0;
    int step = 0;
    // Walks on from the detected end as long as the value holds above the threshold, counting how
    // often the slope changes sign. Such a change means the value ripples on a plateau, and the
    // contact is then extended to where the walk stopped.
    while (walk < limit && walk < count && values[walk] >= threshold) {
        if (walk > 0 && step >= 2) {
            const double diff = values[walk] - values[walk - 1];
            if ((diff < 0.0) != (previousDiff < 0.0))
                ++changes;
            // The first two steps just set the slope to compare with, so a change of direction
            // right at the detected end is not counted.
            previousDiff = diff;
        } else if (walk > 0) {
            previousDiff = values[walk] - values[walk - 1];
        }
        ++walk;
        ++step;
    }
    if (changes >= 1)
        end = walk;
    const int length = end - peak.start;
    // An empty stretch, or one that runs past the series, would make the slope call read outside
    // the values.
    if (length <= 0 || peak.start + length > count) {
        reject = true;
        return false;
    }
    double* derivative = nullptr;
    // The slope array is allocated by the call and belongs to this function afterwards: freed by
    // hand on the failing path, held by the unique_ptr from there on.
    if (MovingSlope(length, values + peak.start, 1.0, 5, &derivative, 2) != kMathOk || !derivative) {
        delete[] derivative;
        reject = true;
        return false;
    }
    std::unique_ptr<double[]> owned(derivative);
    auto valid = [&](int u) { return u >= 0 && u < length && IsWaveValue(derivative[u]) && derivative[u] < 1e300; };
    int w = -1;
    // Looks backwards for the last sample that is not yet falling and still lies above the
    // threshold. The end of contact is searched from there on.
    for (int u = length - 1; u >= 1; --u) {
        if (valid(u) && derivative[u] >= 0.0 && values[peak.start + u] > threshold) {
            w = u;
            break;
        }
    }
    // reject stays false here, so the caller keeps the contact's start although it gets no window.
    if (w < 0)
        return false;
    int picked = -1;
    // Picks the sharpest downward bend, the place where the slope drops most from one sample to
    // the next. Slopes of 1, 0, -6 and -7 differ by -1, -6 and -1, so the second sample is picked.
    if (firstContact) {
        double smallest = DBL_MAX;
        for (int u = w; u + 1 < length; ++u) {
            if (values[peak.start + u] > threshold && valid(u) && valid(u + 1) &&
                derivative[u + 1] - derivative[u] < smallest) {
                smallest = derivative[u + 1] - derivative[u];
                picked = u;
            }
        }
    } else {
        // For the other contact the first drop is enough: values of 230, 232 and 231 pick the
        // third sample.
        for (int u = w; u + 1 < length; ++u) {
            if (values[peak.start + u + 1] < values[peak.start + u]) {
                picked = u + 1;
                break;
            }
        }
    }
    if (picked < 0)
        return false;
    // Limits this contact to 30 seconds from its start. At 500 ms per sample, 60 samples are still
    // accepted and 61 are rejected.
    if (!firstContact && static_cast<long long>(picked) * interval > 30000) {
        reject = true;
        return false;
    }
    position = picked;
    return true;
}

} // namespace

// With layout 1 and 8 probes, first is 6 and second is 7. A combination not handled here leaves
// all three outputs as they were, so callers have to set them beforehand.
void GetWaveSolderProbeLayout(int layout, int probeCount, int& first, int& contacts, int& second)
{
    if (layout == 0 && probeCount == 6) {
        first = 5;
        contacts = 3;
        second = 4;
    } else if (layout == 1) {
        first = probeCount - 2;
        contacts = 3;
        second = probeCount - 1;
    }
}

bool CVekfile::IsWaveSolderRun() const
{
    if (m_nRunType != 2 || !m_pProcessFile || !m_pProcessFile->GetOven())
        return false;
    const int type = m_pProcessFile->GetOven()->GetOvenTypeCode();
    // Type 5 qualifies by itself, while type 3 also needs at least six counted probes.
    if (type == 5)
        return true;
    if (type != 3)
        return false;
    auto* self = const_cast<CVekfile*>(this);
    const int saved = self->m_bShowBaseRun;
    // The flag is set for the duration of the count, so the probes are counted as if the base run
    // were shown. A return added before the flag is put back would change what the user sees.
    self->m_bShowBaseRun = 1;
    const int count = CountProbesOfType(0, false, false, true);
    self->m_bShowBaseRun = saved;
    return count > 5;
}

bool CVekfile::IsWaveSolderProbe(int index) const
{
    if (!IsWaveSolderRun())
        return false;
    // The process file and the oven need no null test here because IsWaveSolderRun has just
    // checked both. On type 3 the first three probes are not solder probes.
    if (m_pProcessFile->GetOven()->GetOvenTypeCode() == 3)
        return index >= 3;
    // The cast gives null if the parameters are absent or of another class, and the probe then
    // does not count.
    const auto* parameters = dynamic_cast<const CWaveSolderAnalysisParameters*>(FindAnalysisParameters(23, 0));
    return parameters && parameters->IsProbeIncluded(index);
}

bool CVekfile::DetectWaveContacts(std::vector<int>& firstStarts, std::vector<int>& secondStarts,
                                  std::vector<CZoom>& firstWindows, std::vector<CZoom>& secondWindows,
                                  std::vector<int>& fastFlags) const
{
    const int n = CountProbesOfType(0, false, false, true);
    const bool waveMachine =
        m_pProcessFile && m_pProcessFile->GetOven() && m_pProcessFile->GetOven()->GetOvenTypeCode() == 3;
    // On a type 3 oven the first three probes get no window, so 8 probes need 5 slots and probe 3
    // uses slot 0. The start lists and flags are still indexed by probe.
    const int slots = waveMachine ? std::max(n - 3, 0) : n;
    // A start of 0 means no contact; probes skipped in the loop below keep it.
    firstStarts.assign(static_cast<std::size_t>(n), 0);
    secondStarts.assign(static_cast<std::size_t>(n), 0);
    fastFlags.assign(static_cast<std::size_t>(n), 0);
    firstWindows.assign(static_cast<std::size_t>(slots), CZoom());
    secondWindows.assign(static_cast<std::size_t>(slots), CZoom());
    std::vector<int> higherFirst(static_cast<std::size_t>(slots), 0);
    // Kept across the probes, so the first resolution found is reused for those that follow.
    double detectedResolution = 0.0;

    for (int j = 0; j < n; ++j) {
        const CProbeResult* probe = GetProbeResult(j);
        if (!probe || probe->GetMeasurementType() != 0 || probe->GetProbeType() == 7)
            continue;
        bool fast = waveMachine && j > 2;
        int count = 0;
        CMilliseconds interval, start;
        double* resampled = nullptr;
        const double* values = probe->ReadAtCommonInterval(count, interval, start, resampled);
        // Takes over the buffer the read may have allocated. values can point into it, so it has
        // to live until the end of this pass.
        const std::unique_ptr<double[]> owned(resampled);
        if (!values || count <= 0)
            continue;
        const long long delta = interval.GetMilliseconds();
        // Number of samples between time zero and the first value: a start of 2000 ms at 500 ms
        // per sample gives 4.
        const int offset = delta > 0 ? static_cast<int>(start.GetMilliseconds() / delta) : 0;
        double peakValue = 0.0, rise = 0.0;
        if (probe->GetPeakAndMaxRise(peakValue, rise, values, count, interval)) {
            // A steep rise to a high peak marks the probe as fast on any machine. A rise of 2.8 or
            // less is too flat for a contact, and the probe is skipped.
            if (rise >= 80.0 && peakValue > 150.0)
                fast = true;
            else if (rise <= 2.8)
                continue;
        }
        const double minimumRise = fast ? 20.0 : 5.0;
        const double slopeTolerance = fast ? 3.0 : 0.5;
        fastFlags[static_cast<std::size_t>(j)] = fast ? 1 : 0;

        double noise = probe->GetNoiseLevel().GetCelsius();
        if (!IsVek21LoggerType(m_nLoggerType)) {
            double resolution = 0.0;
            if (m_nLoggerType >= 0 && m_nLoggerType <= 12 && m_nLoggerType != 10) {
                resolution = 0.5;
            } else {
                if (detectedResolution == 0.0)
                    detectedResolution = probe->GetResolution();
                resolution = detectedResolution;
            }
            // Coarse steps look like noise, so the level is reduced: 0.6 becomes 0.12, falls below
            // the 0.2 limit and switches smoothing off.
            if (resolution == 0.5)
                noise /= 5.0;
        }
        // Finer intervals get more smoothing, since the same noise spreads over more samples: 10
        // below 500 ms, 2 at 500 ms and none above.
        const int smoothing = noise > 0.2 && delta < 500 ? 10 : (noise > 0.2 && delta == 500 ? 2 : 0);
        const int window = delta < 500 ? 9 : 5;

        std::vector<int> peakIndexes;
        std::vector<int> startIndexes;
        std::vector<int> endIndexes;
        std::vector<double> peakValues;
        const int found = probe->FindPeaks(1, window, 2, 100.0, minimumRise, slopeTolerance, smoothing, peakIndexes,
                                           startIndexes, endIndexes, peakValues);
        std::vector<WavePeak> peaks;
        for (int k = 0; k < found && k < 2; ++k)
            peaks.push_back({peakIndexes[static_cast<std::size_t>(k)], startIndexes[static_cast<std::size_t>(k)],
                             endIndexes[static_cast<std::size_t>(k)], peakValues[static_cast<std::size_t>(k)]});
        if (peaks.empty())
            continue;
        // These probes supply just a start, the same in both lists, and have no slot for a window.
        if (waveMachine && j <= 2) {
            firstStarts[static_cast<std::size_t>(j)] = peaks[0].start + offset;
            secondStarts[static_cast<std::size_t>(j)] = peaks[0].start + offset;
            continue;
        }
        const int slot = waveMachine ? j - 3 : j;
        // A single peak is handled as the later one, so it ends up in the first lists.
        WavePeak later = peaks[0];
        WavePeak earlier;
        bool two = peaks.size() == 2;
        if (two) {
            const bool firstIsEarlier = peaks[0].peak < peaks[1].peak;
            earlier = firstIsEarlier ? peaks[0] : peaks[1];
            later = firstIsEarlier ? peaks[1] : peaks[0];
            // Remembers that the peak listed first by FindPeaks is also the earlier one; the
            // clean-up after the loop uses this to choose which contact survives.
            if (firstIsEarlier)
                higherFirst[static_cast<std::size_t>(slot)] = 1;
            // A lower, separate earlier peak well before the main wave is no
            // wave contact.
            if (earlier.end < later.start && earlier.value < 0.9 * later.value &&
                static_cast<long long>(later.start - earlier.end) * delta > 6000)
                two = false;
        }
        for (int k = 0; k < (two ? 2 : 1); ++k) {
            // Mind the order: the first lists receive the later peak in time and the second lists
            // the earlier one.
            const WavePeak& peak = k == 0 ? later : earlier;
            std::vector<int>& starts = k == 0 ? firstStarts : secondStarts;
            int& startOut = starts[static_cast<std::size_t>(j)];
            startOut = peak.start + offset;
            // Slow probes must also reach a minimum value, 181 for the later peak and 150 for the
            // earlier.
            if (!fast && peak.value < (k == 0 ? 181.0 : 150.0)) {
                startOut = 0;
                continue;
            }
            // Keeps the walk of the earlier contact from running into the later peak.
            const int limit = k == 1 ? later.start - 1 : count;
            int position = 0;
            bool reject = false;
            if (!FindContactEnd(values, count, peak, limit, k == 0, delta, position, reject)) {
                if (reject)
                    startOut = 0;
                continue;
            }
            CZoom& zoomOut = (k == 0 ? firstWindows : secondWindows)[static_cast<std::size_t>(slot)];
            // Positions become milliseconds here. With start 40, offset 4, position 10 and 500 ms
            // per sample the window runs from 22000 to 27000 ms.
            zoomOut.SetStartTime(CMilliseconds(static_cast<long long>(peak.start + offset) * delta));
            zoomOut.SetEndTime(CMilliseconds(static_cast<long long>(position + peak.start + offset) * delta));
        }
    }

    bool anySecond = false;
    for (int s = 0; s < slots; ++s) {
        CZoom& first = firstWindows[static_cast<std::size_t>(s)];
        CZoom& second = secondWindows[static_cast<std::size_t>(s)];
        const int probeIndex = waveMachine ? s + 3 : s;
        // Contacts more than 20 seconds apart are not kept as a pair. If the second window ends at
        // 60000 and the first starts at 85000, just one of them survives, in the first lists.
        if (second.GetEndTime().GetMilliseconds() != 0 &&
            first.GetStartTime().GetMilliseconds() > second.GetEndTime().GetMilliseconds() + 20000) {
            // The earlier contact has to be copied over before its window is cleared below.
            if (higherFirst[static_cast<std::size_t>(s)]) {
                first = second;
                firstStarts[static_cast<std::size_t>(probeIndex)] = secondStarts[static_cast<std::size_t>(probeIndex)];
            }
            second.SetStartTime(CMilliseconds(0));
            second.SetEndTime(CMilliseconds(0));
        }
        if (second.GetEndTime() > second.GetStartTime())
            anySecond = true;
    }
    // Empty second lists tell callers that no probe had a second contact; GetWaveContactStarts
    // tests for this.
    if (!anySecond) {
        secondStarts.clear();
        secondWindows.clear();
    }
    return true;
}

bool CVekfile::GetWaveSolderContacts(std::vector<int>& firstStarts, std::vector<int>& secondStarts,
                                     std::vector<CZoom>& firstWindows, std::vector<CZoom>& secondWindows,
                                     std::vector<int>& fastFlags, double& speed) const
{
    // Stays unset on all paths that yield no speed, including those that return true, so callers
    // must test the value itself.
    speed = kUnsetValue;
    if (!m_pProcessFile || !m_pProcessFile->GetRecipe() || !m_pProcessFile->GetOven() ||
        !dynamic_cast<const CWaveSolderAnalysisParameters*>(FindAnalysisParameters(23, 0)))
        return false;
    DetectWaveContacts(firstStarts, secondStarts, firstWindows, secondWindows, fastFlags);
    // Other oven types deliver their contacts without a speed.
    if (m_pProcessFile->GetOven()->GetOvenTypeCode() != 3)
        return true;
    const int n = static_cast<int>(firstStarts.size());
    // Fails for a probe without a detected contact, whose start is 0, so that it cannot enter the
    // speed calculation as a real time.
    auto contactTime = [&](int index, long long& time) {
        const CProbeResult* probe = GetProbeResult(index);
        CMilliseconds at;
        if (index < 0 || index >= n || !probe || firstStarts[static_cast<std::size_t>(index)] == 0 ||
            !probe->GetSampleTime(firstStarts[static_cast<std::size_t>(index)], at))
            return false;
        time = at.GetMilliseconds();
        return true;
    };
    long long difference = 0;
    long long second = 0, first = 0;
    // With this flag the reference is the mean contact time of the probes from 3 on, leaving out
    // m_nSpeedProbe2. Times of 10000 and 10400 average 10200; a contact of m_nSpeedProbe2 at 15200
    // gives a difference of 5000 ms.
    if (IsRunFlagSet(2) && n >= 4) {
        double sum = 0.0;
        int averaged = 0;
        for (int i = 3; i < n; ++i) {
            long long t = 0;
            if (i != m_nSpeedProbe2 && contactTime(i, t)) {
                sum += static_cast<double>(t);
                ++averaged;
            }
        }
        if (averaged > 0 && contactTime(m_nSpeedProbe2, second))
            difference = second - static_cast<long long>(sum / averaged);
    } else if (contactTime(m_nSpeedProbe2, second) && contactTime(m_nSpeedProbe1, first)) {
        difference = second - first;
    }
    // The result is distance per millisecond: a distance of 500 over 5000 ms gives 0.1. A
    // difference of zero or less, meaning the probes touched together or in reverse order, yields
    // no speed.
    if (difference > 0)
        speed = static_cast<double>(m_nSpeedProbeDistance) / static_cast<double>(difference);
    return true;
}

bool CVekfile::GetWaveContactStarts(std::vector<int>& starts, double& speed, std::vector<int>& fastFlags,
                                    bool useSecondContact) const
{
    std::vector<int> firstStarts, secondStarts;
    std::vector<CZoom> firstWindows, secondWindows;
    if (!GetWaveSolderContacts(firstStarts, secondStarts, firstWindows, secondWindows, fastFlags, speed))
        return false;
    // Without any second contact the first starts are returned, even if the caller asked for the
    // second.
    starts = useSecondContact && !secondStarts.empty() ? secondStarts : firstStarts;
    return true;
}
