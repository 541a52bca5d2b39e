#include "kalvix/analysis/results/furnace_survey_analysis_results.h"

#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/statistics.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/worker_pool.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/parameters/time_at_measurement_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// The first failed reading of the run's probe `index` as the calculation
// found it, or found now for a probe it does not know.
int ProbeFailure(const std::vector<int>& failures, int index, const CProbeResult* probe)
{
    return index >= 0 && static_cast<size_t>(index) < failures.size()
               ? failures[static_cast<size_t>(index)]
               : CFurnaceSurveyAnalysisSetPoint::FindProbeFailure(probe);
}

constexpr double kSurveyTie = 1e-9;
constexpr double kSurveyLimitMargin = 1e-4;
constexpr long long kLatestArrivalStart = -0x7FFFFFFFFFFFFFFFLL;

bool IsSetSample(double v) { return v < kUnsetNoReading; }
bool IsSetResult(double v) { return !IsUnsetValue(v); }

double SurveyDifference(double a, double b)
{
    return IsValidValue(a) && IsValidValue(b) ? CalcTemperatureDifference(a, b) : kUnsetValue;
}

// The sample standard deviation of the buffer and Cpk about the mean
// against the limits; fallback on any failure.
double SurveyCpk(const std::vector<double>& samples, double mean, double lower, double upper, double fallback)
{
    double sigma = 0.0;
    if (samples.empty() || ComputeStdDev(static_cast<int>(samples.size()), samples.data(), &sigma) != kMathOk)
        return fallback;
    double cpk = 0.0;
    if (ComputeCpk(upper, lower, mean, sigma, &cpk) != kMathOk || !IsValidValue(cpk))
        return fallback;
    return cpk;
}

// The probe's samples as one array; none without measurements.
const double* SurveySamples(const CProbeResult* probe)
{
    const CMeasurements* m = probe->GetMeasurements();
    return m && m->GetCount() > 0 ? m->GetValuePointer(0) : nullptr;
}

// First sample at or after the window start and last at or before its end,
// in probe time (origin added). A window without an end yet (a live set
// point's) runs to the last sample; a probe without a start time (a live
// probe without a reading yet) has no window. A time without a value stays
// out of the arithmetic.
bool FindSurveyWindowSamples(const CProbeResult* probe, long long origin, long long start, long long end, int& first,
                             int& last)
{
    double value = 0.0;
    int index = 0;
    CMilliseconds at;
    int exact = 0;
    if (IsTimeNotSet(origin) || IsTimeNotSet(start) || !probe->FindNearestSample(CMilliseconds(start + origin), value, index, at, exact))
        return false;
    if (!exact && at.GetMilliseconds() < start + origin)
        ++index;
    first = index;
    if (IsTimeNotSet(end)) {
        last = probe->GetSampleCount() - 1;
        return last >= 0;
    }
    if (!probe->FindNearestSample(CMilliseconds(end + origin), value, index, at, exact))
        return false;
    if (!exact && at.GetMilliseconds() > end + origin && index > 0)
        --index;
    last = index;
    return true;
}

// The probe selection's run index of a run: 0 for a run that is no overlay,
// k + 1 for overlay k of its base run.
int SurveyRunPosition(const CVekfile* run)
{
    const CVekfile* base = run->GetBaseRun();
    if (!base)
        return 0;
    for (int i = 0; i < base->GetOverlayCount(); ++i)
        if (base->GetOverlay(i) == run)
            return i + 1;
    return 0;
}

bool IsSurveySelected(const CProbeResult* probe, const CFurnaceSurveyAnalysisParameters& parameters, int position,
                      int index)
{
    return probe && probe->IsEnabled() && probe->GetMeasurementType() == 0 && (probe->GetProbeFlags() & 1) == 0 &&
           parameters.IsProbeSelected(position, index);
}

// Running extremes with their ties over the probes of one set point.
struct SSurveyExtremes
{
    double lowest = kLargestDouble;
    double highest = -kLargestDouble;
    double largestSpread = -kLargestDouble;
    double largestDeviation = -kLargestDouble;
    double low = 0.0;
    double high = 0.0;
    SProbeNumberOverlayIndexPair lowestProbe;
    SProbeNumberOverlayIndexPair highestProbe;
    SProbeNumberOverlayIndexPair spreadProbe;
    SProbeNumberOverlayIndexPair deviationProbe;
    std::vector<SProbeNumberOverlayIndexPair> lowestTies;
    std::vector<SProbeNumberOverlayIndexPair> highestTies;

    void Take(const CFurnaceSurveyResult& r, int overlayIndex)
    {
        const SProbeNumberOverlayIndexPair pair{r.GetProbeNumber(), overlayIndex};
        const double minimum = r.GetMinimum();
        if (IsSetResult(minimum)) {
            if (std::fabs(minimum - lowest) <= kSurveyTie) {
                lowestTies.push_back(pair);
            } else if (minimum < lowest) {
                lowest = minimum;
                lowestProbe = pair;
                low = r.GetMinimumDeviation();
                lowestTies.assign(1, pair);
            }
        }
        const double maximum = r.GetMaximum();
        if (IsSetResult(maximum)) {
            if (std::fabs(maximum - highest) <= kSurveyTie) {
                highestTies.push_back(pair);
            } else if (maximum > highest) {
                highest = maximum;
                highestProbe = pair;
                high = r.GetMaximumDeviation();
                highestTies.assign(1, pair);
            }
        }
        if (IsSetResult(r.GetSpread()) && r.GetSpread() > largestSpread) {
            largestSpread = r.GetSpread();
            spreadProbe = pair;
        }
        for (double deviation : {r.GetMaximumDeviation(), r.GetMinimumDeviation()}) {
            if (IsSetResult(deviation) && std::fabs(deviation) > largestDeviation) {
                largestDeviation = std::fabs(deviation);
                deviationProbe = pair;
            }
        }
    }
    void Store(CFurnaceSurveyOverallResult& overall) const
    {
        overall.SetValid(1);
        overall.m_lowestMinimumProbe = lowestProbe;
        overall.m_highestMaximumProbe = highestProbe;
        overall.m_largestSpreadProbe = spreadProbe;
        overall.m_largestDeviationProbe = deviationProbe;
        overall.SetUniformity(SurveyDifference(highest, lowest));
        overall.m_dLowestMinimumDeviation = low;
        overall.m_dHighestMaximumDeviation = high;
        overall.m_lowestMinimumTies = lowestTies;
        overall.m_highestMaximumTies = highestTies;
    }
};

CAlarm SurveyAlarm(int code, int valueFormat, int probeIndex, int setPointIndex)
{
    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetAnalysisType(CFurnaceSurveyAnalysisResults::kType);
    alarm.SetUnitKind(0);
    alarm.SetTextCode(code);
    alarm.SetValueFormat(valueFormat);
    alarm.m_nProbe = probeIndex;
    alarm.m_nItemIndex = setPointIndex;
    return alarm;
}

const CFurnaceSurveyAnalysisParameters* SurveyParametersOf(const CVekfile* run, CAnalysisParameters* given,
                                                           int measurementType)
{
    if (given)
        return dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(given);
    return dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
        CAnalysisResults::FindParameters(run, CFurnaceSurveyAnalysisResults::kType, measurementType));
}

}  // namespace

SProbeNumberOverlayIndexPair CFurnaceSurveyOverallResult::GetLowerExtremeProbe() const
{
    const auto a = static_cast<unsigned>(m_lowestMinimumProbe.m_nProbeNumber);
    const auto b = static_cast<unsigned>(m_highestMaximumProbe.m_nProbeNumber);
    return a < b ? m_lowestMinimumProbe : m_highestMaximumProbe;
}

SProbeNumberOverlayIndexPair CFurnaceSurveyOverallResult::GetUpperExtremeProbe() const
{
    const auto a = static_cast<unsigned>(m_lowestMinimumProbe.m_nProbeNumber);
    const auto b = static_cast<unsigned>(m_highestMaximumProbe.m_nProbeNumber);
    return a > b ? m_lowestMinimumProbe : m_highestMaximumProbe;
}

CFurnaceSurveyAnalysisResults::CFurnaceSurveyAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

void CFurnaceSurveyAnalysisResults::SetSize(int rows, int setPoints)
{
    m_table.SetSize(rows, setPoints);
    if (setPoints >= 0) {
        m_overall.resize(static_cast<size_t>(setPoints));
        m_shortWindows.resize(static_cast<size_t>(setPoints), 0);
        m_failedProbes.resize(static_cast<size_t>(setPoints));
    }
}

long long CFurnaceSurveyAnalysisResults::RequiredSurveyTime(const CFurnaceSurveyAnalysisParameters* parameters)
{
    const long long minimum = parameters != nullptr ? parameters->GetMinimumSurveyTime().GetMilliseconds() : 0;
    return minimum > 0 ? minimum : kMinimumWindow;
}

bool CFurnaceSurveyAnalysisResults::IsSetPointFailed(int setPoint, const CVekfile* run) const
{
    return GetSetPointFailures(setPoint, run) != 0;
}

unsigned CFurnaceSurveyAnalysisResults::GetSetPointFailures(int setPoint, const CVekfile* run) const
{
    if (setPoint < 0 || setPoint >= static_cast<int>(m_overall.size()))
        return 0;
    const auto at = static_cast<size_t>(setPoint);
    auto limitsBroken = [setPoint](const CFurnaceSurveyAnalysisResults& results) {
        for (int row = 0; row < results.GetRowCount(); ++row)
            if (const CFurnaceSurveyResult* entry = results.GetSurveyResult(row, setPoint); entry && entry->HasAlarm())
                return true;
        return false;
    };
    auto probeFailed = [at](const CFurnaceSurveyAnalysisResults& results) {
        return at < results.m_failedProbes.size() && !results.m_failedProbes[at].empty();
    };
    unsigned failures = 0;
    if (m_overall[at].m_bOvershoot != 0)
        failures |= failedOvershoot;
    if (at < m_shortWindows.size() && m_shortWindows[at])
        failures |= failedShortWindow;
    if (limitsBroken(*this))
        failures |= failedLimits;
    if (probeFailed(*this))
        failures |= failedProbe;
    if (run == nullptr || !run->IsMultiLoggerRun())
        return failures;
    for (int k = 0; k + 1 < run->GetRunCount(false); ++k) {
        const CVekfile* member = run->GetOverlay(k);
        const CAnalysis* analysis = member != nullptr && member->IsMultiLoggerRun()
                                        ? const_cast<CVekfile*>(member)->FindAnalysis(kType, 2, 0)
                                        : nullptr;
        const auto* results =
            analysis != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
        if (results == nullptr || results == this)
            continue;
        if (limitsBroken(*results))
            failures |= failedLimits;
        if (probeFailed(*results))
            failures |= failedProbe;
    }
    return failures;
}

std::vector<int> CFurnaceSurveyAnalysisResults::GetFailedProbes(int setPoint) const
{
    return setPoint >= 0 && setPoint < static_cast<int>(m_failedProbes.size())
               ? m_failedProbes[static_cast<size_t>(setPoint)]
               : std::vector<int>{};
}

int CFurnaceSurveyAnalysisResults::GetPassFailStatus() const
{
    for (int j = 0; j < static_cast<int>(m_overall.size()); ++j)
        if (IsSetPointFailed(j))
            return 0;
    return m_table.AnyHasAlarm() ? 0 : 2;
}

CFurnaceSurveyOverallResult* CFurnaceSurveyAnalysisResults::GetOverallResult(int setPoint)
{
    return setPoint >= 0 && setPoint < static_cast<int>(m_overall.size()) ? &m_overall[static_cast<size_t>(setPoint)]
                                                                          : nullptr;
}

const CFurnaceSurveyOverallResult* CFurnaceSurveyAnalysisResults::GetOverallResult(int setPoint) const
{
    return const_cast<CFurnaceSurveyAnalysisResults*>(this)->GetOverallResult(setPoint);
}

double CFurnaceSurveyAnalysisResults::GetUniformity(int setPoint) const
{
    const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);
    return o ? o->GetUniformity() : 0.0;
}

double CFurnaceSurveyAnalysisResults::GetCpk(int setPoint) const
{
    const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);
    return o ? o->m_dCpk : 0.0;
}

#define KALVIX_SURVEY_PROBE_GETTER(Name, member)                                \
    int CFurnaceSurveyAnalysisResults::Name(int setPoint) const                 \
    {                                                                           \
        const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);      \
        return o ? o->member.m_nProbeNumber : 0;                                \
    }
KALVIX_SURVEY_PROBE_GETTER(GetLowestMinimumProbe, m_lowestMinimumProbe)
KALVIX_SURVEY_PROBE_GETTER(GetHighestMaximumProbe, m_highestMaximumProbe)
KALVIX_SURVEY_PROBE_GETTER(GetLargestSpreadProbe, m_largestSpreadProbe)
KALVIX_SURVEY_PROBE_GETTER(GetLargestDeviationProbe, m_largestDeviationProbe)
KALVIX_SURVEY_PROBE_GETTER(GetEarliestArrivalProbe, m_earliestArrivalProbe)
KALVIX_SURVEY_PROBE_GETTER(GetLatestArrivalProbe, m_latestArrivalProbe)
#undef KALVIX_SURVEY_PROBE_GETTER

SProbeNumberOverlayIndexPair CFurnaceSurveyAnalysisResults::GetLowerExtremeProbe(int setPoint) const
{
    const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);
    return o ? o->GetLowerExtremeProbe() : SProbeNumberOverlayIndexPair{};
}

SProbeNumberOverlayIndexPair CFurnaceSurveyAnalysisResults::GetUpperExtremeProbe(int setPoint) const
{
    const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);
    return o ? o->GetUpperExtremeProbe() : SProbeNumberOverlayIndexPair{};
}

CMilliseconds CFurnaceSurveyAnalysisResults::GetArrivalSpread(int setPoint) const
{
    const CFurnaceSurveyOverallResult* o = GetOverallResult(setPoint);
    return o ? o->GetArrivalSpread() : CMilliseconds(0);
}

int CFurnaceSurveyAnalysisResults::HasValidResult() const
{
    if (GetRowCount() < 1 || GetColumnCount() < 1 || m_overall.empty())
        return 0;
    return m_table.AnyOf([](const CFurnaceSurveyResult& r) { return r.IsValid() != 0; }) ? 1 : 0;
}

void ClassifyFurnaceSurvey(const CFurnaceSurveyAnalysisParameters& parameters, int setPointIndex, double low,
                           double high, CFurnaceSurveyOverallResult& overall)
{
    const CFurnaceSurveyAnalysisSetPoint* point = parameters.GetSetPoint(setPointIndex);
    overall.m_classes.clear();
    for (int i = 0; i < parameters.GetClassSpecificationCount(); ++i) {
        const CFurnaceClassSpecification* specification = parameters.GetClassSpecification(i);
        int found = specification ? specification->FindClass(low, high) : 0;
        if (found > 0 && point && parameters.m_nIncludeToleranceInFurnaceClass) {
            const int band = specification->FindClass(point->GetLowerTolerance().GetCelsius(),
                                                      point->GetUpperTolerance().GetCelsius());
            found = band == 0 ? 0 : std::max(found, band);
        }
        overall.AddClass(static_cast<unsigned>(found));
    }
}

// ---------------------------------------------------------------------------
// One run

int CFurnaceSurveyAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* given, int)
{
    if (!run || !GetAnalysis() || !GetAnalysis()->GetDisplayOptions() ||
        (!run->IsMultiLoggerRun() && run->IsOverlay()))
        return 0;
    const CFurnaceSurveyAnalysisParameters* parameters = SurveyParametersOf(run, given, GetMeasurementType());
    if (!parameters)
        return 0;
    const int setPoints = parameters->GetSetPointCount();
    SetSize(run->CountProbesOfType(0), setPoints);
    for (int j = 0; j < setPoints; ++j) {
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(j);
        m_shortWindows[static_cast<size_t>(j)] =
            point != nullptr && parameters->IsCheckEnabled(checkDuration) &&
            point->GetDuration().GetMilliseconds() < RequiredSurveyTime(parameters);
    }
    const int position = SurveyRunPosition(run);
    const bool secondary = (items & kSecondaryWindow) != 0;
    // The table's rows: the run's temperature probes.
    std::vector<int> rowProbes;
    for (int i = 0; i < static_cast<int>(run->m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(i)];
        if (probe && probe->GetMeasurementType() == 0)
            rowProbes.push_back(i);
    }
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(rowProbes.size()) > 1)
        run->PrepareProbeCaches();
    // A failed thermocouple: none of its readings from the failure on is a
    // temperature. Each one is reported once, with the time it failed. Every
    // probe's failure is looked for once, side by side.
    m_probeFailures.assign(run->m_aProbeResults.size(), -1);
    pool.ForEach(m_probeFailures.size(), [&](size_t i) {
        m_probeFailures[i] = CFurnaceSurveyAnalysisSetPoint::FindProbeFailure(run->m_aProbeResults[i]);
    });
    std::vector<int> failedFrom(rowProbes.size());
    std::vector<long long> failedAt(rowProbes.size(), 0);
    for (size_t row = 0; row < rowProbes.size(); ++row) {
        const int i = rowProbes[row];
        const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(i)];
        const int failure = IsSurveySelected(probe, *parameters, position, i) ? m_probeFailures[static_cast<size_t>(i)] : -1;
        failedFrom[row] = failure >= 0 ? failure : probe->GetSampleCount();
        if (failure < 0)
            continue;
        CMilliseconds sampleTime;
        CMilliseconds originTime;
        probe->GetSampleTime(failure, sampleTime);
        run->GetProbeTimeOffset(i, originTime, true);
        failedAt[row] = sampleTime.GetMilliseconds() - originTime.GetMilliseconds();
        CAlarm alarm = SurveyAlarm(codeProbeFailed, CAlarm::formatDuration, i, -1);
        alarm.SetMeasuredValue(static_cast<double>(failedAt[row]));
        alarm.SetNotificationLevel(1);
        alarm.SetRaisedTimeNow();
        run->AddAlarm(alarm);
    }

    std::vector<std::pair<double, CFurnaceSurveyOverallResult>> arrivals;
    for (int j = 0; j < setPoints; ++j) {
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(j);
        if (!point)
            continue;
        const double sp = point->GetSetPointTemperature().GetCelsius();
        const double lower = sp + point->GetLowerTolerance().GetCelsius();
        const double upper = sp + point->GetUpperTolerance().GetCelsius();
        CMilliseconds windowStart = point->GetStartTime();
        CMilliseconds windowEnd = point->GetEndTime();
        run->SnapTimeToSampleStep(windowStart, true, false, 0);
        // A window without an end yet keeps it so (snapped, it would read as
        // a time).
        if (!IsTimeNotSet(windowEnd.GetMilliseconds()))
            run->SnapTimeToSampleStep(windowEnd, false, true, 0);
        CMilliseconds secondStart = point->GetSecondStartTime();
        CMilliseconds secondEnd = point->GetSecondEndTime();
        double secondaryMaximum = -kLargestDouble;
        std::vector<int>& failedProbes = m_failedProbes[static_cast<size_t>(j)];
        failedProbes.clear();
        for (size_t row = 0; row < rowProbes.size(); ++row) {
            const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(rowProbes[row])];
            if (failedFrom[row] < probe->GetSampleCount() && failedAt[row] <= windowEnd.GetMilliseconds())
                failedProbes.push_back(probe->GetProbeNumber());
        }

        // Every temperature probe's window scanned side by side (each scan
        // reads its probe and fills its own record); then, in the probes'
        // order, the entries, their alarms and the set point's pooled values
        // go in as one pass over the probes would put them.
        struct SScanned
        {
            bool selected = false;   // a valid window with a set sample in it
            double secondaryMaximum = -kLargestDouble;
            std::vector<double> buffer;
            CFurnaceSurveyResult result;
        };
        std::vector<SScanned> scanned(rowProbes.size());
        pool.ForEach(rowProbes.size(), [&](size_t row) {
            const int i = rowProbes[row];
            const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(i)];
            if (!IsSurveySelected(probe, *parameters, position, i))
                return;
            CMilliseconds originTime;
            run->GetProbeTimeOffset(i, originTime, true);
            const long long origin = originTime.GetMilliseconds();
            int first = 0;
            int last = 0;
            const int count = probe->GetSampleCount();
            if (!probe->GetMeasurements() ||
                !FindSurveyWindowSamples(probe, origin, windowStart.GetMilliseconds(), windowEnd.GetMilliseconds(),
                                         first, last) ||
                first >= count || last >= count || first >= last)
                return;
            SScanned& done = scanned[row];
            int secondFirst = 0;
            int secondLast = -1;
            if (secondary &&
                FindSurveyWindowSamples(probe, origin, secondStart.GetMilliseconds(), secondEnd.GetMilliseconds(),
                                        secondFirst, secondLast)) {
                for (int k = std::max(secondFirst, 0); k <= secondLast && k < failedFrom[row]; ++k) {
                    const double v = probe->GetValue(static_cast<unsigned>(k));
                    if (IsSetSample(v) && v >= done.secondaryMaximum)
                        done.secondaryMaximum = v;
                }
            }
            double minimum = kLargestDouble;
            double maximum = -kLargestDouble;
            double sum = 0.0;
            int set = 0;
            std::vector<double>& buffer = done.buffer;
            buffer.reserve(static_cast<size_t>(last - first + 1));
            const double* values = SurveySamples(probe);
            for (int k = first; k <= last; ++k) {
                const double v = values[k];
                if (k >= failedFrom[row] || !IsSetSample(v)) {
                    buffer.push_back(kLargestDouble);
                    continue;
                }
                minimum = std::min(minimum, v);
                maximum = std::max(maximum, v);
                sum += v;
                ++set;
                buffer.push_back(v);
            }
            done.selected = set != 0;
            if (!done.selected)
                return;
            CFurnaceSurveyResult& result = done.result;
            result.SetValid(1);
            result.SetProbeNumber(probe->GetProbeNumber());
            result.SetSampleRange(first, last);
            result.SetMaximum(maximum);
            result.SetMinimum(minimum);
            const double average = sum / set;
            result.SetAverage(average);
            result.SetSpread(SurveyDifference(maximum, minimum));
            result.SetMaximumDeviation(SurveyDifference(maximum, sp));
            result.SetMinimumDeviation(SurveyDifference(minimum, sp));
            result.SetCpk(SurveyCpk(buffer, average, lower, upper, kUnsetValue));
        });

        SSurveyExtremes extremes;
        // Every probe's window pooled, its room taken once.
        std::vector<double> pooled;
        std::size_t pooledCount = 0;
        for (const SScanned& done : scanned)
            pooledCount += done.buffer.size();
        pooled.reserve(pooledCount);
        double sumOfAverages = 0.0;
        int averages = 0;
        for (size_t row = 0; row < rowProbes.size(); ++row) {
            const int i = rowProbes[row];
            const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(i)];
            SScanned& done = scanned[row];
            if (done.secondaryMaximum >= secondaryMaximum)
                secondaryMaximum = done.secondaryMaximum;
            pooled.insert(pooled.end(), done.buffer.begin(), done.buffer.end());
            if (!done.selected) {
                // Not in the survey, or nothing measured in the window: only
                // the probe number.
                CFurnaceSurveyResult empty;
                empty.SetProbeNumber(probe->GetProbeNumber());
                m_table.SetAt(static_cast<int>(row), j, empty);
                continue;
            }
            CFurnaceSurveyResult& result = done.result;
            sumOfAverages += result.GetAverage();
            ++averages;
            if (probe->GetProbeType() != 7)
                CheckResultLimits(run, parameters, result, i, j);
            m_table.SetAt(static_cast<int>(row), j, result);
            extremes.Take(result, -1);
        }

        if (extremes.lowestProbe.m_nProbeNumber != 0) {
            CFurnaceSurveyOverallResult overall;
            extremes.Store(overall);
            if (secondary)
                overall.m_dSecondaryWindowMaximum = secondaryMaximum;
            if (!run->IsMultiLoggerRun())
                overall.m_dCpk = averages > 0 ? SurveyCpk(pooled, sumOfAverages / averages, lower, upper,
                                                          kLargestDouble)
                                              : kLargestDouble;
            // Set points of one arrival level share their arrivals: the
            // level's scan of every probe is taken once.
            const double arrivalLevel = lower;
            const auto known = std::find_if(arrivals.begin(), arrivals.end(),
                                            [arrivalLevel](const auto& a) { return a.first == arrivalLevel; });
            if (known != arrivals.end()) {
                const CFurnaceSurveyOverallResult& same = known->second;
                overall.m_earliestArrivalProbe = same.m_earliestArrivalProbe;
                overall.m_latestArrivalProbe = same.m_latestArrivalProbe;
                overall.m_earliestArrival = same.m_earliestArrival;
                overall.m_latestArrival = same.m_latestArrival;
            } else {
                FindArrivals(run, parameters, j, position, overall);
                arrivals.emplace_back(arrivalLevel, overall);
            }
            ClassifyFurnaceSurvey(*parameters, j, extremes.low, extremes.high, overall);
            m_overall[static_cast<size_t>(j)] = overall;
        }
        CheckOvershoot(run, parameters, j, windowStart);
    }
    return 1;
}

void CFurnaceSurveyAnalysisResults::FindArrivals(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters,
                                                 int setPointIndex, int position,
                                                 CFurnaceSurveyOverallResult& overall) const
{
    const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(setPointIndex);
    CTimeAtMeasurementAnalysis levelAnalysis;
    levelAnalysis.SetInstance(0);
    levelAnalysis.SetFlags(1);
    CTimeAtMeasurementAnalysisParameters level;
    level.ClearAlarmParameters();
    level.AddLevel(point->GetSetPointTemperature().GetCelsius() + point->GetLowerTolerance().GetCelsius(), 1, 0);
    level.GetZoneCalculation().SetCalculationType(1);
    CTimeAtMeasurementAnalysisResults times(&levelAnalysis);
    // Over the run's own readings, whatever its zooms: the zooms of a run
    // new to the views may not be made yet, and the recovery time a survey
    // shows must be the one its saved run shows again.
    CZoom full = run->GetFullZoom();
    CZoom readings;
    if (run->CalculateTimeExtents(readings, 0)) {
        full.SetStartTime(readings.GetStartTime());
        full.SetEndTime(readings.GetEndTime());
    }
    times.CalculateZoom(run, &full, -1, 1, &level, 0);

    long long earliest = CFurnaceSurveyOverallResult::kNoArrival;
    long long latest = kLatestArrivalStart;
    int earliestProbe = -1;
    int latestProbe = -1;
    int row = -1;
    for (int i = 0; i < static_cast<int>(run->m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = run->m_aProbeResults[static_cast<size_t>(i)];
        if (!probe || probe->GetMeasurementType() != 0)
            continue;
        ++row;
        if (!IsSurveySelected(probe, *parameters, position, i))
            continue;
        const CTimeAtMeasurementResult* entry = times.GetResult(row, 0, 0);
        if (!entry || !IsSetTime(entry->GetFirstTime()))
            continue;
        const long long t = entry->GetFirstTime().GetMilliseconds();
        // A failed thermocouple's over-range reading is no arrival.
        if (const int failure = ProbeFailure(m_probeFailures, i, probe); failure >= 0) {
            CMilliseconds failedTime;
            CMilliseconds originTime;
            probe->GetSampleTime(failure, failedTime);
            run->GetProbeTimeOffset(i, originTime, true);
            if (t >= failedTime.GetMilliseconds() - originTime.GetMilliseconds())
                continue;
        }
        if (t < earliest) {
            earliest = t;
            earliestProbe = probe->GetProbeNumber();
        }
        if (t > latest) {
            latest = t;
            latestProbe = probe->GetProbeNumber();
        }
    }
    overall.m_earliestArrivalProbe = {earliestProbe, -1};
    overall.m_latestArrivalProbe = {latestProbe, -1};
    if (earliestProbe != -1 && latestProbe != -1) {
        overall.m_earliestArrival = CMilliseconds(earliest);
        overall.m_latestArrival = CMilliseconds(latest);
    }
}

std::string DescribeSetPointFailures(const CFurnaceSurveyAnalysisResults& results, int setPoint, const CVekfile* run,
                                     const CFurnaceSurveyAnalysisParameters* parameters,
                                     const CUnitsFormatter& units)
{
    const unsigned failures = results.GetSetPointFailures(setPoint, run);
    if (failures == 0)
        return {};
    auto text = [](std::uint32_t id, const char* fallback) {
        std::string loaded = LoadStringText(id);
        return loaded.empty() ? std::string(fallback) : loaded;
    };
    auto fill = [](std::string line, std::initializer_list<std::string> values) {
        int n = 1;
        for (const std::string& value : values) {
            const std::string mark = "%" + std::to_string(n++);
            if (const std::size_t at = line.find(mark); at != std::string::npos)
                line.replace(at, mark.size(), value);
        }
        return line;
    };
    std::vector<std::string> reasons;
    const CFurnaceSurveyAnalysisSetPoint* point = parameters != nullptr ? parameters->GetSetPoint(setPoint) : nullptr;
    // A time with its unit, as the survey's window field shows it
    // ("1240.00 s", "00:20:40 (hh:mm:ss)"): a bare number is no time.
    auto time = [&units](std::int64_t milliseconds) { return FormatTimeWithUnit(units, milliseconds); };
    if ((failures & CFurnaceSurveyAnalysisResults::failedShortWindow) != 0 && point != nullptr)
        reasons.push_back(fill(text(42514, "window %1 shorter than the minimum survey time %2"),
                               {time(point->GetDuration().GetMilliseconds()),
                                time(CFurnaceSurveyAnalysisResults::RequiredSurveyTime(parameters))}));
    if ((failures & CFurnaceSurveyAnalysisResults::failedProbe) != 0) {
        std::string probes;
        for (const int number : results.GetFailedProbes(setPoint))
            probes += (probes.empty() ? "" : ", ") + std::to_string(number);
        reasons.push_back(probes.empty() ? text(42515, "a probe failed")
                                         : fill(text(42516, "probe %1 failed"), {probes}));
    }
    if ((failures & CFurnaceSurveyAnalysisResults::failedLimits) != 0)
        reasons.push_back(text(42517, "a probe out of tolerance"));
    if ((failures & CFurnaceSurveyAnalysisResults::failedOvershoot) != 0)
        reasons.push_back(text(42518, "overshoot before the set point"));
    std::string joined;
    for (const std::string& reason : reasons)
        joined += (joined.empty() ? "" : "; ") + reason;
    return joined;
}

bool IsSurveyReadingOutsideTolerance(const CFurnaceSurveyAnalysisSetPoint& point, double celsius)
{
    int above = 0;
    return !point.IsWithinLimits(CDegreesC(celsius, kUnitCelsius), above);
}

bool IsSurveyDeviationOutsideTolerance(const CFurnaceSurveyAnalysisSetPoint& point, double deviation)
{
    return !point.IsDeviationWithinTolerance(CDegreesC(deviation, kUnitCelsius));
}

SSurveyValuesOutside SurveyValuesOutsideTolerance(const CFurnaceSurveyAnalysisSetPoint& point,
                                                  const CFurnaceSurveyResult& result)
{
    SSurveyValuesOutside outside;
    outside.minimum = IsSurveyReadingOutsideTolerance(point, result.GetMinimum());
    outside.maximum = IsSurveyReadingOutsideTolerance(point, result.GetMaximum());
    outside.average = IsSurveyReadingOutsideTolerance(point, result.GetAverage());
    outside.deviation = IsSurveyDeviationOutsideTolerance(point, result.GetMaximumDeviation()) ||
                        IsSurveyDeviationOutsideTolerance(point, result.GetMinimumDeviation());
    return outside;
}

std::string DescribeUnreachedClass(const CFurnaceSurveyAnalysisParameters& parameters, int setPoint,
                                   int specification, const CFurnaceSurveyOverallResult& overall,
                                   const CUnitsFormatter& units)
{
    const CFurnaceClassSpecification* classes = parameters.GetClassSpecification(specification);
    const CFurnaceSurveyAnalysisSetPoint* point = parameters.GetSetPoint(setPoint);
    if (classes == nullptr || point == nullptr || !overall.IsValid() || overall.GetClass(specification) != 0)
        return {};
    auto text = [](std::uint32_t id, const char* fallback) {
        std::string loaded = LoadStringText(id);
        return loaded.empty() ? std::string(fallback) : loaded;
    };
    auto pair = [&](double low, double high) {
        return units.FormatTemperatureDifference(low, false, true) + "/" +
               units.FormatTemperatureDifference(high, false, true) + " " + units.GetTemperatureUnitText();
    };
    std::string line;
    if (classes->GetClassCount() == 0) {
        line = text(42532, "no classes in %1");
        if (const std::size_t at = line.find("%1"); at != std::string::npos)
            line.replace(at, 2, std::string(classes->GetName().GetString()));
        return line;
    }
    // The readings would have reached a class: only the tolerance, which the
    // survey counts in, stopped it.
    const bool byTolerance =
        classes->FindClass(overall.m_dLowestMinimumDeviation, overall.m_dHighestMaximumDeviation) > 0;
    line = byTolerance ? text(42533, "tolerance %1 wider than every class")
                       : text(42534, "readings %1 beyond every class");
    const std::string values =
        byTolerance ? pair(point->GetLowerTolerance().GetCelsius(), point->GetUpperTolerance().GetCelsius())
                    : pair(overall.m_dLowestMinimumDeviation, overall.m_dHighestMaximumDeviation);
    if (const std::size_t at = line.find("%1"); at != std::string::npos)
        line.replace(at, 2, values);
    return line;
}

// ---------------------------------------------------------------------------
// Checks

void CFurnaceSurveyAnalysisResults::CheckResultLimits(CVekfile* run,
                                                      const CFurnaceSurveyAnalysisParameters* parameters,
                                                      CFurnaceSurveyResult& result, int probeIndex,
                                                      int setPointIndex) const
{
    if (!run || !parameters || !parameters->HasActiveChecks() || (!run->IsMultiLoggerRun() && run->IsOverlay()))
        return;
    const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(setPointIndex);
    if (!point)
        return;
    CAlarm alarm = SurveyAlarm(codeMinimum, CAlarm::formatMeasurement, probeIndex, setPointIndex);
    alarm.SetWarning(0);
    if (GetAnalysis())
        alarm.SetAnalysisName(GetAnalysis()->GetName());
    const double sp = point->GetSetPointTemperature().GetCelsius();
    const double lowerTolerance = point->GetLowerTolerance().GetCelsius();
    const double upperTolerance = point->GetUpperTolerance().GetCelsius();
    const double lower = sp + lowerTolerance;
    const double upper = sp + upperTolerance;

    const struct { unsigned bit; int code; double value; } limits[] = {
        {checkMinimum, codeMinimum, result.GetMinimum()},
        {checkMaximum, codeMaximum, result.GetMaximum()},
        {checkAverage, codeAverage, result.GetAverage()},
    };
    for (const auto& check : limits) {
        if (!parameters->IsCheckEnabled(static_cast<int>(check.bit)) || !IsSetResult(check.value))
            continue;
        if (check.value <= upper + kSurveyLimitMargin && check.value >= lower - kSurveyLimitMargin)
            continue;
        const bool above = check.value >= sp;
        result.AddAlarmFlags(check.bit);
        alarm.SetTextCode(check.code);
        alarm.SetMeasuredValue(check.value);
        alarm.SetLimit(above ? upper : lower);
        alarm.SetAbove(above ? 1 : 0);
        run->AddAlarm(alarm);
    }

    if (!parameters->IsCheckEnabled(checkDeviation))
        return;
    auto fails = [&](double deviation) {
        if (!IsSetResult(deviation))
            return false;
        const double d = RoundToDecimals(deviation, 4);
        return d < 0.0 ? d < RoundToDecimals(lowerTolerance, 4) : d > RoundToDecimals(upperTolerance, 4);
    };
    const double maxDeviation = result.GetMaximumDeviation();
    const double minDeviation = result.GetMinimumDeviation();
    const bool maxFails = fails(maxDeviation);
    const bool minFails = fails(minDeviation);
    if (!maxFails && !minFails)
        return;
    double worse = minDeviation;
    if (maxFails && (!minFails || std::fabs(maxDeviation) > std::fabs(minDeviation)))
        worse = maxDeviation;
    result.AddAlarmFlags(checkDeviation);
    alarm.SetTextCode(codeDeviation);
    alarm.SetValueFormat(CAlarm::formatTemperatureDifference);
    alarm.SetMeasuredValue(std::fabs(worse));
    alarm.SetLimit(std::fabs(worse >= 0.0 ? upperTolerance : lowerTolerance));
    alarm.SetAbove(1);
    run->AddAlarm(alarm);
}

void CFurnaceSurveyAnalysisResults::CheckOvershoot(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters,
                                                   int setPointIndex, const CMilliseconds& windowStart)
{
    if ((!run->IsMultiLoggerRun() && run->IsOverlay()) || !parameters->m_nApproachBandMode)
        return;
    if (const CVekfile* base = run->GetBaseRun()) {
        if (base->HasAlarm(codeOvershoot, base->IsMultiLoggerRun(), setPointIndex, true, CAlarm::sourceAnalysis))
            return;
    }
    const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(setPointIndex);
    if (!parameters->m_nOvershootCheck || !point || point->GetApproachStart() >= windowStart)
        return;
    const double upper = point->GetSetPointTemperature().GetCelsius() + point->GetUpperTolerance().GetCelsius();
    // The first sample above the band in the approach, in the probes' order:
    // the probes are searched side by side, none after a probe already found
    // to overshoot.
    const int probeCount = static_cast<int>(run->m_aProbeResults.size());
    std::vector<int> above(static_cast<size_t>(probeCount), -1);
    std::atomic<int> firstFound{probeCount};
    CWorkerPool& pool = CWorkerPool::Shared();
    if (pool.GetThreadsFor(above.size()) > 1)
        run->PrepareProbeCaches();
    pool.ForEach(above.size(), [&](size_t index) {
        const int i = static_cast<int>(index);
        const CProbeResult* probe = run->m_aProbeResults[index];
        if (i > firstFound.load(std::memory_order_relaxed) || !probe || probe->GetMeasurementType() != 0 ||
            !probe->IsEnabled())
            return;
        CMilliseconds originTime;
        run->GetProbeTimeOffset(i, originTime, true);
        int first = 0;
        int last = 0;
        if (!FindSurveyWindowSamples(probe, originTime.GetMilliseconds(), point->GetApproachStart().GetMilliseconds(),
                                     windowStart.GetMilliseconds(), first, last))
            return;
        const double* values = SurveySamples(probe);
        const int failure = ProbeFailure(m_probeFailures, i, probe);
        const int end = std::min(last, failure >= 0 ? failure : probe->GetSampleCount());
        for (int k = std::max(first, 0); values && k < end; ++k) {
            const double v = values[k];
            if (!IsSetSample(v) || v <= upper)
                continue;
            above[index] = k;
            int known = firstFound.load(std::memory_order_relaxed);
            while (i < known && !firstFound.compare_exchange_weak(known, i, std::memory_order_relaxed)) {
            }
            return;
        }
    });
    const int i = firstFound.load();
    if (i >= probeCount)
        return;
    const double v = SurveySamples(run->m_aProbeResults[static_cast<size_t>(i)])[above[static_cast<size_t>(i)]];
    CAlarm alarm = SurveyAlarm(codeOvershoot, CAlarm::formatMeasurement, i, setPointIndex);
    alarm.SetLimit(point->GetSetPointTemperature().GetCelsius());
    alarm.SetMeasuredValue(v);
    alarm.SetNotificationLevel(1);
    alarm.SetRaisedTimeNow();
    run->AddAlarm(alarm);
    if (CFurnaceSurveyOverallResult* overall = GetOverallResult(setPointIndex))
        overall->m_bOvershoot = 1;
}

void CFurnaceSurveyAnalysisResults::CheckSurveyDuration(CVekfile* run,
                                                        const CFurnaceSurveyAnalysisParameters* parameters)
{
    CVekfile* first = run ? run->GetLeadRun() : nullptr;
    if (!first || !parameters || !parameters->IsCheckEnabled(checkDuration))
        return;
    const long long required = RequiredSurveyTime(parameters);
    for (int j = 0; j < parameters->GetSetPointCount(); ++j) {
        const long long duration = parameters->GetSetPoint(j)->GetDuration().GetMilliseconds();
        if (duration >= required)
            continue;
        CAlarm alarm = SurveyAlarm(codeDuration, CAlarm::formatDuration, -1, j);
        alarm.SetMeasuredValue(static_cast<double>(duration));
        alarm.SetLimit(static_cast<double>(required));
        alarm.SetAbove(0);
        alarm.SetNotificationLevel(1);
        alarm.SetRaisedTimeNow();
        first->AddAlarm(alarm);
    }
}

// ---------------------------------------------------------------------------
// The run set of a multi-logger survey

int CFurnaceSurveyAnalysisResults::IsApplicable(CVekfile* run)
{
    if (!run || !GetAnalysis() || run->IsOverlay())
        return 0;
    const CFurnaceSurveyAnalysisParameters* parameters = SurveyParametersOf(run, nullptr, GetMeasurementType());
    if (!parameters)
        return 0;
    CheckSurveyDuration(run, parameters);
    if (!run->IsMultiLoggerRun())
        return 0;
    Combine(run, parameters);
    return 1;
}

void CFurnaceSurveyAnalysisResults::Combine(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters)
{
    struct SMember
    {
        const CVekfile* run;
        CFurnaceSurveyAnalysisResults* results;
        int position;
    };
    std::vector<SMember> members;
    if (run->IsBaseRunShown())
        members.push_back({run, this, 0});
    for (int k = 1; k < run->GetRunCount(false); ++k) {
        CVekfile* overlay = run->GetOverlay(k - 1);
        if (!overlay || !run->IsOverlayVisible(k - 1) || !overlay->IsMultiLoggerRun())
            continue;
        CAnalysis* analysis = overlay->FindAnalysis(kType, 2, 0);
        auto* results = analysis ? dynamic_cast<CFurnaceSurveyAnalysisResults*>(analysis->GetResults()) : nullptr;
        if (results)
            members.push_back({overlay, results, k});
    }
    const bool secondary = (GetAnalysis()->GetFlags() & kSecondaryWindow) != 0;

    for (int j = 0; j < parameters->GetSetPointCount(); ++j) {
        SSurveyExtremes extremes;
        double secondaryMaximum = -kLargestDouble;
        long long earliest = CFurnaceSurveyOverallResult::kNoArrival;
        long long latest = kLatestArrivalStart;
        SProbeNumberOverlayIndexPair earliestProbe;
        SProbeNumberOverlayIndexPair latestProbe;
        for (const SMember& m : members) {
            const int overlayIndex = m.position - 1;
            for (int row = 0; row < m.results->GetRowCount(); ++row) {
                const CFurnaceSurveyResult* entry = m.results->GetSurveyResult(row, j);
                if (entry && entry->IsValid())
                    extremes.Take(*entry, overlayIndex);
            }
            const CFurnaceSurveyOverallResult* own = m.results->GetOverallResult(j);
            if (!own)
                continue;
            const long long first = own->m_earliestArrival.GetMilliseconds();
            if (first < CFurnaceSurveyOverallResult::kNoArrival - 1 && first < earliest) {
                earliest = first;
                earliestProbe = {own->m_earliestArrivalProbe.m_nProbeNumber, overlayIndex};
            }
            const long long last = own->m_latestArrival.GetMilliseconds();
            if (last < CFurnaceSurveyOverallResult::kNoArrival - 1 && last > latest) {
                latest = last;
                latestProbe = {own->m_latestArrivalProbe.m_nProbeNumber, overlayIndex};
            }
            if (secondary && IsSetResult(own->m_dSecondaryWindowMaximum))
                secondaryMaximum = std::max(secondaryMaximum, own->m_dSecondaryWindowMaximum);
        }

        if (j >= static_cast<int>(m_overall.size()))
            m_overall.resize(static_cast<size_t>(j) + 1);
        CFurnaceSurveyOverallResult combined = m_overall[static_cast<size_t>(j)];
        extremes.Store(combined);
        if (secondary)
            combined.m_dSecondaryWindowMaximum = secondaryMaximum;
        ClassifyFurnaceSurvey(*parameters, j, extremes.low, extremes.high, combined);
        combined.m_earliestArrival = CMilliseconds(earliest);
        combined.m_latestArrival = CMilliseconds(latest);
        combined.m_earliestArrivalProbe = earliestProbe;
        combined.m_latestArrivalProbe = latestProbe;

        // Pooled Cpk over every logger's selected probes.
        const CFurnaceSurveyAnalysisSetPoint* point = parameters->GetSetPoint(j);
        std::vector<double> pooled;
        double sumOfAverages = 0.0;
        int counting = 0;
        for (const SMember& m : members) {
            int row = -1;
            for (int i = 0; i < static_cast<int>(m.run->m_aProbeResults.size()); ++i) {
                const CProbeResult* probe = m.run->m_aProbeResults[static_cast<size_t>(i)];
                if (!probe || probe->GetMeasurementType() != 0)
                    continue;
                ++row;
                if (!IsSurveySelected(probe, *parameters, m.position, i) || !probe->GetMeasurements())
                    continue;
                const CFurnaceSurveyResult* entry = m.results->GetSurveyResult(row, j);
                if (!entry)
                    continue;
                if (IsSetResult(entry->GetAverage()))
                    sumOfAverages += entry->GetAverage();
                const int first = entry->GetFirstSample();
                const int last = entry->GetLastSample();
                if (first == -1 || last == -1 || last <= first)
                    continue;
                bool any = false;
                for (int k = first; k <= last && k < probe->GetSampleCount(); ++k) {
                    const double v = probe->GetValue(static_cast<unsigned>(k));
                    pooled.push_back(IsSetSample(v) ? v : kLargestDouble);
                    any = any || IsSetSample(v);
                }
                if (any)
                    ++counting;
            }
        }
        const double sp = point->GetSetPointTemperature().GetCelsius();
        combined.m_dCpk = counting > 0 ? SurveyCpk(pooled, sumOfAverages / counting, sp + point->GetLowerTolerance().GetCelsius(),
                                                   sp + point->GetUpperTolerance().GetCelsius(), kLargestDouble)
                                       : kLargestDouble;
        m_overall[static_cast<size_t>(j)] = combined;
    }
}
