/*
 * Measures how the probes of a run met one or two solder waves: contact times, contact length,
 * parallelism, line speed and temperature differences, and raises alarms on them. Calculate and
 * CalculateZoom check the run and find the parameters, then CalculateWaves clears the old results,
 * takes the contacts from the run, fixes the wave time and fills the tables. The wave time also
 * ends the preheat window over which the inner slope, preheat and rise analyses run, so it has to
 * be settled before them. While the inner analyses run, some probes are switched off in the shared
 * run and switched back afterwards. The getters read what the last calculation stored and compute
 * nothing new.
 */
#include "kalvix/analysis/results/wave_solder_analysis_results.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"

#include <cmath>
#include <cstdint>

namespace {

// Marks a time that was not measured. Zero can't do this, because a parallelism of 0 is a real
// result.
constexpr long long kWaveNoTime = CWaveSolderResult::kNoTime;
// On a wave machine probes 0 to 2 are the fixture probes, so contact lists that start at the first
// board probe are indexed by probe - 3: probe 5 has contact index 2.
constexpr int kFixtureProbes = 3;

bool IsWaveTimeSet(const CMilliseconds& t) { return t.GetMilliseconds() != kWaveNoTime; }

// The wave's window: the longest contact window, relative to its probe.
CZoom LongestWaveWindow(const CVekfile* run, const std::vector<CZoom>& windows, int firstProbe)
{
    // Start 1 and end 0 make a reversed window. It is what comes back when nothing is found, and
    // CalculateWaves recognises it by testing for a duration above 0.
    CZoom window(CMilliseconds(1), CMilliseconds(0), 0.0, 0.0);
    long long best = 0;
    int bestIndex = -1;
    for (int k = 0; k < static_cast<int>(windows.size()); ++k) {
        const long long d = windows[static_cast<size_t>(k)].GetDuration().GetMilliseconds();
        // Strictly greater: of two equally long windows the first wins, and windows of zero length
        // are never picked.
        if (d > best) {
            best = d;
            bestIndex = k;
        }
    }
    CMilliseconds start;
    // The list position plus firstProbe gives the probe whose offset is taken off. Position 2 with
    // firstProbe 3 asks for the offset of probe 5; a window from 120500 to 123500 with offset 500
    // becomes 120000 to 123000.
    if (bestIndex < 0 || !run->GetProbeTimeOffset(bestIndex + firstProbe, start, true))
        return window;
    const CZoom& w = windows[static_cast<size_t>(bestIndex)];
    return CZoom(w.GetStartTime() - start, w.GetEndTime() - start, w.GetLowValue(), w.GetHighValue());
}

int SampleIndexOf(const std::vector<int>& list, int probe)
{
    // An index outside the list gives 0, the same value that stands for "no wave sample", so
    // callers need just one test for both cases.
    return probe >= 0 && probe < static_cast<int>(list.size()) ? list[static_cast<size_t>(probe)] : 0;
}

// The wave contacts the run found: sample indexes per probe and contact
// windows of the first and second wave.
struct WaveContacts
{
    std::vector<int> firstIndices, secondIndices, fastFlags;
    std::vector<CZoom> firstWindows, secondWindows;
};

// Wave time: the earliest wave sample over the contact probes from
// firstContactProbe on (the fixture probes of a wave machine when none has
// one); waveTime is left as it was and waveProbe -1 without any.
void FindWaveTime(const CVekfile* run, const WaveContacts& contacts, int firstContactProbe, bool wave3,
                  long long& waveTime, int& waveProbe)
{
    // With two waves the second one sets the wave time; the first is used only when the second has
    // no indexes at all.
    const std::vector<int>& waveIndices =
        contacts.secondIndices.empty() ? contacts.firstIndices : contacts.secondIndices;
    auto searchWave = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const CProbeResult* p = run->GetProbeResult(i);
            const int sample = SampleIndexOf(waveIndices, i);
            CMilliseconds t;
            // waveTime is both input and result: a sample counts only if it is earlier than the
            // value passed in. Starting from 300000, samples at 120000 and 118500 leave 118500 and
            // its probe. On a tie the lower probe stays.
            if (p && sample != 0 && p->GetSampleTime(sample, t) && t.GetMilliseconds() < waveTime) {
                waveTime = t.GetMilliseconds();
                waveProbe = i;
            }
        }
    };
    searchWave(firstContactProbe, run->GetProbeCount());
    if (wave3 && waveProbe < 0)
        searchWave(0, kFixtureProbes);
}

// Contact times and starts per contact index of each wave: the contact
// windows' own, or by level the time each probe spends above the first
// level from its wave sample.
void MeasureContactTimes(const CVekfile* run, const CWaveSolderAnalysisParameters& parameters, bool byLevel,
                         const WaveContacts& contacts, std::vector<CMilliseconds> contactTimes[2],
                         std::vector<CMilliseconds> contactStarts[2])
{
    // Both result lists of a wave get the same length, filled with kWaveNoTime, so a probe skipped
    // below stays unset. By level the index is the probe number; otherwise it is the position in
    // the contact windows. The caller turns on byLevel only where the two numberings agree, that
    // is, not on a wave machine.
    for (int w = 0; w < 2; ++w) {
        const std::vector<CZoom>& windows = w == 0 ? contacts.firstWindows : contacts.secondWindows;
        const int n = byLevel ? run->GetProbeCount() : static_cast<int>(windows.size());
        contactTimes[w].assign(static_cast<size_t>(n), CMilliseconds(kWaveNoTime));
        contactStarts[w].assign(static_cast<size_t>(n), CMilliseconds(kWaveNoTime));
        for (int k = 0; k < n; ++k) {
            if (!byLevel) {
                contactTimes[w][static_cast<size_t>(k)] = windows[static_cast<size_t>(k)].GetDuration();
                contactStarts[w][static_cast<size_t>(k)] = windows[static_cast<size_t>(k)].GetStartTime();
                continue;
            }
            const CProbeResult* p = run->GetProbeResult(k);
            const int first = SampleIndexOf(contacts.firstIndices, k);
            const int second = SampleIndexOf(contacts.secondIndices, k);
            // A second wave without a sample for this probe is left unset. Index 0 means no
            // sample, so it must not be used as a starting point here.
            if (!p || (w == 1 && second == 0))
                continue;
            CMilliseconds above, start;
            double lowest = 0.0, highest = 0.0;
            const int ok = w == 0 ? p->GetTimeAboveLevelWindowEx(first, parameters.m_level.GetLevel(0), above,
                                                                 start, lowest, highest, 0, 0)
                                  : p->GetTimeAboveLevelWindowEx(second, parameters.m_level.GetLevel(0), above,
                                                                 start, lowest, highest, 0, first);
            if (ok) {
                contactTimes[w][static_cast<size_t>(k)] = above;
                contactStarts[w][static_cast<size_t>(k)] = start;
            }
        }
    }
}

// Parallelism of each wave of a wave machine: how much later the second
// speed probe met the wave than the first (by contact times with the
// contact option, else by wave samples).
void MeasureParallelism(const CVekfile* run, const CWaveSolderAnalysisParameters& parameters,
                        const WaveContacts& contacts, const std::vector<CMilliseconds> contactTimes[2],
                        CMilliseconds parallelism[2])
{
    // The result is signed: the second speed probe minus the first. CheckAlarms compares its
    // absolute value with the limit, but reports it with its sign.
    const int p = run->m_nSpeedProbe1;
    const int q = run->m_nSpeedProbe2;
    for (int w = 0; w < 2; ++w) {
        // Without a second wave the caller's starting value of 0 stays in place. The same holds
        // for the first wave when a speed probe has no wave sample, while a second wave in that
        // case is marked unset.
        if (w == 1 && contacts.secondWindows.empty())
            break;
        const std::vector<int>& indices = w == 0 ? contacts.firstIndices : contacts.secondIndices;
        const int ip = SampleIndexOf(indices, p);
        const int iq = SampleIndexOf(indices, q);
        if (ip == 0 || iq == 0) {
            if (w == 1)
                parallelism[w] = CMilliseconds(kWaveNoTime);
            continue;
        }
        const std::vector<CMilliseconds>& times = contactTimes[w];
        // Contact times are listed from the first board probe on, so the probe numbers are
        // shifted: speed probe 4 reads entry 1. A speed probe that is a fixture probe gives a
        // negative index and falls through to the sample times.
        const int cp = p - kFixtureProbes;
        const int cq = q - kFixtureProbes;
        const int n = static_cast<int>(times.size());
        if (parameters.m_nContactOption && cp >= 0 && cq >= 0 && cp < n && cq < n) {
            const CMilliseconds& a = times[static_cast<size_t>(cp)];
            const CMilliseconds& b = times[static_cast<size_t>(cq)];
            // Here two contact durations are compared, not two moments: 3000 for the first probe
            // and 3200 for the second give 200. If either is unset the result is unset too, since
            // subtracting the marker would give a meaningless number.
            parallelism[w] = IsWaveTimeSet(a) && IsWaveTimeSet(b)
                                 ? CMilliseconds(static_cast<std::int32_t>(b.GetMilliseconds() - a.GetMilliseconds()))
                                 : CMilliseconds(kWaveNoTime);
        } else {
            CMilliseconds tp, tq;
            const CProbeResult* pp = run->GetProbeResult(p);
            const CProbeResult* pq = run->GetProbeResult(q);
            // For the second wave both sample times must also be above 0, otherwise the
            // parallelism counts as unset.
            if (pp && pq && pp->GetSampleTime(ip, tp) && pq->GetSampleTime(iq, tq) &&
                (w == 0 || (tp.GetMilliseconds() > 0 && tq.GetMilliseconds() > 0)))
                parallelism[w] = tq - tp;
            else
                parallelism[w] = CMilliseconds(kWaveNoTime);
        }
    }
}

}  // namespace

int CWaveSolderResult::GetValue(unsigned item, double& value) const
{
    // Each item is a single bit, so a combined mask lands in the default branch, which hands back
    // kUnsetValue and 0. Times are returned in milliseconds.
    switch (item) {
    case 0x4: value = m_dTemperatureDifference; return 1;
    case 0x20: value = static_cast<double>(m_contactTime.GetMilliseconds()); return 1;
    case 0x40: value = static_cast<double>(m_parallelism.GetMilliseconds()); return 1;
    case 0x80: value = m_dLineSpeed; return 1;
    case 0x100: value = m_dContactLength; return 1;
    default: value = kUnsetValue; return 0;
    }
}

CWaveSolderAnalysisResults::CWaveSolderAnalysisResults(CAnalysis* analysis)
    : CAnalysisResults(analysis), m_preheat(analysis), m_slope(analysis), m_riseFall(analysis), m_timeAt(analysis),
      m_peak(analysis)
{
}

int CWaveSolderAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int)
{
    // No window and probe -1: CalculateWaves then falls back to the run's own user zoom.
    return CalculateZoom(run, nullptr, -1, items, parameters, 0);
}

int CWaveSolderAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                              CAnalysisParameters* given, int)
{
    if (!run || !run->GetProcessFile() || !run->GetOven())
        return 0;
    // Parameters passed in take precedence over the ones looked up for the run. The cast also
    // turns away parameters of another analysis kind, which ends in a return of 0 with the earlier
    // results untouched.
    auto* parameters = dynamic_cast<CWaveSolderAnalysisParameters*>(
        given ? given
              : FindParameters(run, GetAnalysis() ? GetAnalysis()->GetType() : kType, GetMeasurementType()));
    if (!parameters)
        return 0;
    // Code 3 is handled as a wave machine with fixture probes; code 5 has none, so its contacts
    // count from probe 0. Other oven types are refused.
    const int type = run->GetOven()->GetOvenTypeCode();
    if (type != 3 && type != 5)
        return 0;
    // An analysis with parameters of its own (a copy, as a trend keeps)
    // still follows the wave delay the recipe holds: that is the one the
    // user moves on the chart.
    const CWaveSolderAnalysisParameters* delaySource = parameters;
    // Without given parameters the lookup above already returned the recipe's, so a second one is
    // needed only here. If it finds nothing, the given parameters supply their own delay.
    if (given && GetAnalysis())
        if (auto* recipe = dynamic_cast<CWaveSolderAnalysisParameters*>(
                FindParameters(run, GetAnalysis()->GetType(), GetMeasurementType())))
            delaySource = recipe;
    return CalculateWaves(run, zoom, probe, items, parameters, delaySource);
}

// Every calculation describes only itself: the inner analyses and the
// tables sized for the probes and emptied, the overall, fixture and wave
// entries cleared.
void CWaveSolderAnalysisResults::ResetWaveResults(int count)
{
    m_preheat.Reset(count, 1);
    m_peak.Reset(count, 1);
    m_slope.ResetTable(count, 1);
    m_riseFall.ResetTable(count, 1);
    m_timeAt.Reset(count, 1, 1);
    // One row per selected probe and one column per wave, column 0 being the first wave.
    m_table.SetSize(count, 2);
    m_table.Fill(CWaveSolderResult());
    // SumTotalContactTimes writes only rows that have a contact time, so the unset marker has to
    // be put in here.
    m_totalContactTimes.assign(static_cast<size_t>(count), CMilliseconds(kWaveNoTime));
    m_overall = CWaveSolderResult();
    for (CWaveSolderResult& entry : m_fixture)
        entry = CWaveSolderResult();
    for (CWaveSolderResult& entry : m_waves)
        entry = CWaveSolderResult();
    m_bSecondWave = 0;
}

// The fixture probes of a wave machine: their peak less their temperature
// at wave time (after the preheat's start).
void CWaveSolderAnalysisResults::CalculateFixtureDifferences(CVekfile* run, CWaveSolderAnalysisParameters* parameters,
                                                             unsigned items, int count, long long waveTime,
                                                             long long preheatStart, long long s0)
{
    for (int k = 0; k < kFixtureProbes && k < count; ++k) {
        // The test doesn't depend on k: when the wave time is not after the preheat's start, no
        // fixture probe gets a value. Adding s0 brings the preheat start, which counts in sample
        // time, back to the scale of waveTime.
        if (waveTime <= preheatStart + s0)
            break;
        const CProbeResult* p = run->GetProbeResult(k);
        double value = kLargestDouble;
        int index = 0;
        // The wave time is moved from the start of the probe that set it to the start of this one.
        // With waveTime 120000, s0 200 and a start of 350 the temperature is read at 120150.
        if (p)
            p->GetValueAtTime(CMilliseconds(waveTime + p->GetAdjustedStartTime(1).GetMilliseconds() - s0), value,
                              index);
        // m_peak must already have been calculated for this item; CalculateWaves does so when 0x4
        // is requested, even if the peak item 0x10 is not.
        const CMaximumMinimumResult* peak = m_peak.GetResult(k, 0);
        if (!(items & 0x4) || !peak || !peak->IsValid())
            continue;
        const double top = peak->GetMaximum();
        if (IsValidValue(top) && IsValidValue(value) && value < kUnsetNoReading) {
            // A peak of 250 and 110 at wave time give 140. The entry is marked valid before its
            // alarms are checked.
            m_fixture[k].m_dTemperatureDifference = top - value;
            m_fixture[k].SetValid(1);
            CheckAlarms(run, *parameters, m_fixture[k], items, k, -1);
        }
    }
}

// Each probe's contact times of both waves added up (unset without any).
void CWaveSolderAnalysisResults::SumTotalContactTimes(int count)
{
    for (int r = 0; r < count; ++r) {
        long long total = 0;
        bool any = false;
        for (int w = 0; w < 2; ++w) {
            // Reads the finished table, so it has to run after the wave entries are stored.
            // Contact times of 2400 and 3100 give 5500; if just one wave has a time, that time is
            // the total.
            const CWaveSolderResult* e = m_table.GetAt(r, w);
            if (e && IsWaveTimeSet(e->m_contactTime)) {
                total += e->m_contactTime.GetMilliseconds();
                any = true;
            }
        }
        if (any)
            m_totalContactTimes[static_cast<size_t>(r)] = CMilliseconds(total);
    }
}

int CWaveSolderAnalysisResults::CalculateWaves(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                               CWaveSolderAnalysisParameters* parameters,
                                               const CWaveSolderAnalysisParameters* delaySource)
{
    // The flag changes probe numbering, which probes the inner analyses see and which values are
    // measured, so most steps below depend on it.
    const bool wave3 = run->GetOven()->GetOvenTypeCode() == 3;
    std::vector<unsigned> probes;
    if (SelectProbes(run, probe, probes) == 0 || probes.empty())
        return 0;
    const int count = static_cast<int>(probes.size());
    ResetWaveResults(count);

    WaveContacts contacts;
    double lineSpeed = kUnsetValue;
    if (!run->GetWaveSolderContacts(contacts.firstIndices, contacts.secondIndices, contacts.firstWindows,
                                    contacts.secondWindows, contacts.fastFlags, lineSpeed) ||
        contacts.firstIndices.empty() || contacts.firstWindows.empty()) {
        // A run without wave contacts counts as calculated, with cleared results. This is a
        // success and differs from the 0 returned when no probe could be selected.
        m_bCalculated = 1;
        return 1;
    }

    // Both the given window and the user zoom count in the probes' sample
    // time: onto the sample grid only, never moved by the first sample again.
    CZoom window = zoom ? *zoom : run->GetUserZoom();
    run->RoundZoomToSampleGrid(&window, 0);
    const int firstContactProbe = wave3 ? kFixtureProbes : 0;
    const CZoom waveWindows[2] = {LongestWaveWindow(run, contacts.firstWindows, firstContactProbe),
                                  LongestWaveWindow(run, contacts.secondWindows, firstContactProbe)};
    // Decides whether GetEntry and GetWaveEntry give out anything for the second wave.
    m_bSecondWave = waveWindows[1].GetDuration().GetMilliseconds() > 0 ? 1 : 0;

    // Wave time: the earliest wave sample over the contact probes (the
    // fixture probes when none has one).
    CMilliseconds rangeStart, rangeEnd;
    run->GetCombinedTimeRange(rangeStart, rangeEnd, false);
    // The end of the run is the upper bound for the search. If no probe has a wave sample it
    // remains the wave time, and the preheat then reaches to the end of the run.
    long long waveTime = rangeEnd.GetMilliseconds();
    int waveProbe = -1;
    FindWaveTime(run, contacts, firstContactProbe, wave3, waveTime, waveProbe);
    // The start of the probe that set the wave time; subtracting it turns run time into sample
    // time. FindWaveTime names a probe only after it found its result, so the pointer is not null
    // when waveProbe is 0 or more.
    const long long s0 =
        waveProbe >= 0 ? run->GetProbeResult(waveProbe)->GetAdjustedStartTime(1).GetMilliseconds() : 0;

    // Wave delay: measured once, then kept in the parameters.
    const long long delay = delaySource->m_referenceTime.GetMilliseconds();
    // A delay of 0 means not measured yet. A wave at 120500 on a probe starting at 500 stores
    // 120000; a later run whose probe starts at 800 then gets 120800, whatever its own samples
    // say. When no wave was found 0 is stored, so the next calculation measures again.
    if (delay == 0)
        parameters->m_referenceTime = CMilliseconds(waveProbe >= 0 ? waveTime - s0 : 0);
    else
        waveTime = s0 + delay;

    // Contact times and starts per contact index.
    const bool byLevel = parameters->m_nLevelSwitch && !wave3 && parameters->m_level.GetLevelCount() > 0;
    std::vector<CMilliseconds> contactTimes[2], contactStarts[2];
    MeasureContactTimes(run, *parameters, byLevel, contacts, contactTimes, contactStarts);

    // Parallelism of each wave (wave machines only).
    CMilliseconds parallelism[2] = {CMilliseconds(0), CMilliseconds(0)};
    if (wave3)
        MeasureParallelism(run, *parameters, contacts, contactTimes, parallelism);

    // Inner analyses over the board probes.
    std::vector<int> savedEnabled(static_cast<size_t>(count), 1);
    // The inner analyses are asked for all probes (-1), so unwanted ones are switched off in the
    // run itself. On a wave machine this leaves the first three selected probes; otherwise just
    // probes of type 7 are taken out. The old state is kept, and nothing may return before it is
    // put back.
    for (int r = 0; r < count; ++r) {
        CProbeResult* p = run->GetProbeResult(static_cast<int>(probes[static_cast<size_t>(r)]));
        if (!p)
            continue;
        savedEnabled[static_cast<size_t>(r)] = p->IsEnabled();
        if ((wave3 && r >= kFixtureProbes) || (!wave3 && p->GetProbeType() == 7))
            p->SetEnabled(0);
    }
    // The fixture temperature differences need the peak as well, hence 0x4 next to 0x10. The peak
    // is searched over the whole window, not just up to the wave.
    if ((items & (0x10 | 0x4)) && window.GetEndTime() > window.GetStartTime())
        m_peak.CalculateZoom(run, &window, -1, 0x1, &parameters->m_secondMaximumMinimum, 0);
    // Built from 0 to the wave time in run time, then moved to sample time and cut to the user's
    // window. With waveTime 120500 and s0 500 it goes from -500 to 120000 before the cut.
    CZoom preheat(CMilliseconds(0), CMilliseconds(waveTime), window.GetLowValue(), window.GetHighValue());
    if (waveTime > 0) {
        preheat.SetStartTime(preheat.GetStartTime() - CMilliseconds(s0));
        preheat.SetEndTime(preheat.GetEndTime() - CMilliseconds(s0));
        preheat.IntersectWith(&window);
        if (items & 0x2)
            m_preheat.CalculateZoom(run, &preheat, -1, 0x1, &parameters->m_firstMaximumMinimum, 0);
        // Items 0x1 and 0x400 share one slope table. The second adds the inner bit 0x4, under
        // which GetResultValue later reads it.
        if (items & (0x1 | 0x400))
            m_slope.CalculateZoom(run, &preheat, -1, 0x1 | ((items & 0x400) ? 0x4u : 0u), &parameters->m_slope, 0);
        if (parameters->m_nRiseTimeSwitch && (items & 0x8)) {
            m_riseFall.CalculateZoom(run, &preheat, -1, 0x11, &parameters->m_rise, 0);
            for (int r = kFixtureProbes; r < m_riseFall.GetRowCount(); ++r)
                for (int c = 0; c < m_riseFall.GetColumnCount(); ++c)
                    if (CRiseFallResult* e = m_riseFall.GetResult(r, c))
                        e->SetPartial(0);
        }
    }
    if (wave3)
        CalculateFixtureDifferences(run, parameters, items, count, waveTime, preheat.GetStartTime().GetMilliseconds(),
                                    s0);
    // This must come before the wave entries: they skip disabled probes, and on a wave machine the
    // board probes were just switched off.
    for (int r = 0; r < count; ++r)
        if (CProbeResult* p = run->GetProbeResult(static_cast<int>(probes[static_cast<size_t>(r)])))
            p->SetEnabled(savedEnabled[static_cast<size_t>(r)]);

    // Wave entries.
    for (int w = 0; w < 2; ++w) {
        // Contact times by level don't come from the contact windows, so an empty window does not
        // end the work for that wave.
        const bool windowEmpty = waveWindows[w].GetDuration().GetMilliseconds() <= 0;
        if (windowEmpty && !byLevel)
            continue;
        for (int r = 0; r < count; ++r) {
            const int index = static_cast<int>(probes[static_cast<size_t>(r)]);
            const CProbeResult* p = run->GetProbeResult(index);
            CWaveSolderResult entry;
            // Such probes still get an entry, but a default one that is not marked valid.
            if (!p || !p->IsEnabled() || p->GetMeasurementType() != 0 || p->GetProbeType() == 7) {
                m_table.SetAt(r, w, entry);
                continue;
            }
            // Fixture probes get a negative index here and so no contact values, though their
            // entry is still marked valid.
            const int c = wave3 ? index - kFixtureProbes : index;
            const bool hasContact =
                w == 0 || (!contacts.secondIndices.empty() && SampleIndexOf(contacts.secondIndices, index) > 0);
            if (hasContact && c >= 0 && c < static_cast<int>(contactTimes[w].size())) {
                entry.m_contactTime = contactTimes[w][static_cast<size_t>(c)];
                entry.m_contactStart = contactStarts[w][static_cast<size_t>(c)];
                // Milliseconds times line speed, so the speed counts as distance per millisecond:
                // 3000 at 0.02 gives 60. Without a time or a speed the length keeps its default.
                if (IsWaveTimeSet(entry.m_contactTime) && lineSpeed < kUnsetValue)
                    entry.m_dContactLength = static_cast<double>(entry.m_contactTime.GetMilliseconds()) * lineSpeed;
            }
            // On ovens without fixture probes the temperature difference is the swing within the
            // wave window, in the same field that holds peak less wave temperature in the fixture
            // entries.
            if (hasContact && !wave3 && !windowEmpty && parameters->IsProbeIncluded(index) && (items & 0x200)) {
                double highest = 0.0, lowest = 0.0;
                p->GetMinMaxInWindow(waveWindows[w], highest, lowest, 1);
                if (IsValidValue(highest) && IsValidValue(lowest))
                    entry.m_dTemperatureDifference = highest - lowest;
            }
            entry.SetValid(1);
            // Alarms are checked for the first wave only, and before the entry is stored, so that
            // its alarm flags go into the table with it.
            if (w == 0)
                CheckAlarms(run, *parameters, entry, items, index, 0);
            m_table.SetAt(r, w, entry);
        }
        m_waves[w].SetValid(1);
        m_waves[w].m_parallelism = parallelism[w];
        if (w == 0)
            CheckAlarms(run, *parameters, m_waves[w], items, -1, 0);
    }

    SumTotalContactTimes(count);

    // An unset line speed equals kUnsetValue, so this comparison lets through just measured ones.
    // The speed is also handed to the run, which makes it visible outside these results.
    if (lineSpeed < kUnsetValue) {
        m_overall.m_dLineSpeed = lineSpeed;
        m_overall.SetValid(1);
        run->SetLineSpeed(lineSpeed, 0);
        if (wave3)
            CheckAlarms(run, *parameters, m_overall, items, -1, -1);
    }
    m_bCalculated = 1;
    return 1;
}

void CWaveSolderAnalysisResults::CheckAlarms(CVekfile* run, const CWaveSolderAnalysisParameters& parameters,
                                             CWaveSolderResult& entry, unsigned items, int probe, int wave) const
{
    // Flags are cleared even when no rule is active, so switching the alarms off also removes old
    // flags from the entry.
    entry.ClearAlarmFlags();
    if (!parameters.HasActiveAlarmParameters())
        return;
    // With several loggers the rules number the probes across all of them, so the logger's offset
    // is added. It serves to match the rule; the alarm itself carries the local number.
    const int global = probe >= 0 && run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;
    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.m_nItemIndex = wave;
    if (GetAnalysis())
        alarm.SetAnalysisName(GetAnalysis()->GetName());
    alarm.SetAnalysisType(kType);
    alarm.SetUnitKind(GetMeasurementType());
    // The parameters' own probe selection counts for oven type 5 only, and never for entries
    // without a probe.
    const bool included = parameters.m_nOvenTypeCode != 5 || probe < 0 || parameters.IsProbeIncluded(probe);
    double timeLimit = 0.0;
    double limit = 0.0;
    // Each rule is tested by itself, so one entry can collect several flags and raise several
    // alarms.
    for (int i = 0; i < parameters.GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters.GetAlarmParameters(i);
        if (!rule || !rule->IsActive() || (probe >= 0 && !rule->IsProbeIncluded(global)))
            continue;
        if (rule->IsTimeKind())
            timeLimit = static_cast<double>(rule->GetTimeValue().GetMilliseconds());
        else
            limit = rule->GetDoubleValue();
        const double contact = static_cast<double>(entry.m_contactTime.GetMilliseconds());
        const double swing = std::fabs(entry.m_dTemperatureDifference);
        // Starts with all members zero, so an alarm id that no case handles does not fire.
        struct { bool fires; int message; int format; int probe; double measured; double limit; int above; } c{};
        switch (rule->GetAlarmId()) {
        case alarmContactLong:
        case alarmContactShort: {
            const bool longer = rule->GetAlarmId() == alarmContactLong;
            // Needs both contact items, 0x20 and 0x100. The limit itself is still allowed: with a
            // limit of 4000 a contact of 4000 raises nothing, 4001 is too long.
            c = {(items & 0x120) == 0x120 && included && IsWaveTimeSet(entry.m_contactTime) &&
                     (longer ? contact > timeLimit : contact < timeLimit),
                 longer ? 33081 : 33082, CAlarm::formatDuration, probe, contact, timeLimit, longer ? 1 : 0};
            break;
        }
        case alarmParallelism:
            // Either direction counts: -800 against a limit of 500 fires, with -800 as the
            // measured value. Probe -1 shows that the alarm belongs to the wave.
            c = {(items & 0x40) != 0 && IsWaveTimeSet(entry.m_parallelism) &&
                     std::fabs(static_cast<double>(entry.m_parallelism.GetMilliseconds())) > timeLimit,
                 33083, CAlarm::formatDuration, -1, static_cast<double>(entry.m_parallelism.GetMilliseconds()),
                 timeLimit, 1};
            break;
        case alarmTemperatureDrop:
            c = {(items & 0x4) != 0 && entry.m_dTemperatureDifference != kUnsetValue &&
                     limit < entry.m_dTemperatureDifference,
                 33084, CAlarm::formatMeasurement, probe, entry.m_dTemperatureDifference, limit, 1};
            break;
        case alarmSpeedHigh:
        case alarmSpeedLow: {
            const bool high = rule->GetAlarmId() == alarmSpeedHigh;
            c = {(items & 0x80) != 0 && entry.m_dLineSpeed != kUnsetValue &&
                     (high ? limit < entry.m_dLineSpeed : limit > entry.m_dLineSpeed),
                 high ? 33085 : 33086, CAlarm::formatSpeed, -1, entry.m_dLineSpeed, limit, high ? 1 : 0};
            break;
        }
        case alarmWaveDeltaT:
            c = {(items & 0x200) != 0 && included && swing != kUnsetValue && swing > limit, 33084,
                 CAlarm::formatTemperatureDifference, probe, swing, limit, 1};
            break;
        default:
            break;
        }
        if (!c.fires)
            continue;
        // The alarm id itself serves as the flag bits in the entry.
        entry.AddAlarmFlags(static_cast<unsigned>(rule->GetAlarmId()));
        alarm.SetTextCode(c.message);
        alarm.SetValueFormat(c.format);
        alarm.m_nProbe = c.probe;
        alarm.SetMeasuredValue(c.measured);
        alarm.SetLimit(c.limit);
        alarm.SetAbove(c.above);
        RaiseAlarm(run, alarm);
    }
}

// ---------------------------------------------------------------------------
// Reading the results

CResult* CWaveSolderAnalysisResults::GetProbeResult(int probe, unsigned item, int extra)
{
    // Contact items come from the first wave's column. extra matters for parallelism alone, where
    // it selects the wave.
    switch (item) {
    case 0x1:
    case 0x400: return m_slope.GetResult(probe);
    case 0x2: return m_preheat.GetResult(probe);
    case 0x4: return GetFixtureEntry(probe);
    case 0x8: return m_riseFall.GetResult(probe);
    case 0x10: return m_peak.GetResult(probe);
    case 0x20:
    case 0x100: return m_table.GetAt(probe, 0);
    case 0x40: return GetWaveEntry(extra);
    case 0x80: return GetOverallEntry();
    default: return nullptr;
    }
}

CResult* CWaveSolderAnalysisResults::GetResult(int probe)
{
    return m_table.GetAt(probe, 0);
}

double CWaveSolderAnalysisResults::GetResultValue(int probe, unsigned item, int extra)
{
    // The inner analyses number their items differently, so each one is translated first: rise
    // time is 0x8 here and 0x4 there. The total contact time, 0x800, has no result object and must
    // be answered before GetProbeResult is asked.
    switch (item) {
    case 0x1: return m_slope.GetResultValue(probe, 0x1, 0);
    case 0x400: return m_slope.GetResultValue(probe, 0x4, 0);
    case 0x2: return m_preheat.GetResultValue(probe, 0x1, 0);
    case 0x8: return m_riseFall.GetResultValue(probe, 0x4, 0);
    case 0x10: return m_peak.GetResultValue(probe, 0x1, 0);
    case 0x800: {
        const CMilliseconds t = GetTotalContactTime(probe);
        return IsWaveTimeSet(t) ? static_cast<double>(t.GetMilliseconds()) : kNoResultValue;
    }
    default: break;
    }
    CResult* entry = GetProbeResult(probe, item, extra);
    double value = 0.0;
    return entry && entry->GetValue(item, value) ? value : kNoResultValue;
}

int CWaveSolderAnalysisResults::HasResults() const
{
    return m_preheat.HasResults() && m_peak.HasResults() && m_slope.HasResults() && m_riseFall.HasResults() &&
                   m_table.GetRowCount() > 0 && m_table.GetColumnCount() > 0 && m_bCalculated
               ? 1
               : 0;
}

int CWaveSolderAnalysisResults::GetPassFailStatus() const
{
    // 0 means failed and ends the check at once. Otherwise the last inner analysis with results
    // supplies the status, or 2 stays if none has any.
    int status = 2;
    const CAnalysisResults* inner[] = {&m_preheat, &m_peak, &m_slope, &m_riseFall, &m_timeAt};
    for (const CAnalysisResults* results : inner) {
        if (!results->HasResults())
            continue;
        status = results->GetPassFailStatus();
        if (status == 0)
            return 0;
    }
    if (m_table.AnyHasAlarm() || m_overall.HasAlarm())
        return 0;
    for (const CWaveSolderResult& e : m_fixture)
        if (e.HasAlarm())
            return 0;
    for (const CWaveSolderResult& e : m_waves)
        if (e.HasAlarm())
            return 0;
    return status;
}

CWaveSolderResult* CWaveSolderAnalysisResults::GetEntry(int probe, int wave)
{
    // Refused without a second wave window, so callers don't take the default entries in that
    // column for results.
    if (wave == 1 && !m_bSecondWave)
        return nullptr;
    return m_table.GetAt(probe, wave);
}

CWaveSolderResult* CWaveSolderAnalysisResults::GetFixtureEntry(int index)
{
    // The pointer leads into this object and the caller must not free it; the next calculation
    // overwrites the entry behind it.
    return m_bCalculated && index >= 0 && index < kFixtureProbes ? &m_fixture[index] : nullptr;
}

CWaveSolderResult* CWaveSolderAnalysisResults::GetOverallEntry()
{
    return m_bCalculated ? &m_overall : nullptr;
}

CWaveSolderResult* CWaveSolderAnalysisResults::GetWaveEntry(int wave)
{
    if (!m_bCalculated || wave < 0 || wave > 1 || (wave == 1 && !m_bSecondWave))
        return nullptr;
    return &m_waves[wave];
}

CMilliseconds CWaveSolderAnalysisResults::GetTotalContactTime(int row) const
{
    // The row is the position among the selected probes. Rows out of range give the same unset
    // marker as a probe without contact.
    return row >= 0 && row < static_cast<int>(m_totalContactTimes.size())
               ? m_totalContactTimes[static_cast<size_t>(row)]
               : CMilliseconds(kWaveNoTime);
}
