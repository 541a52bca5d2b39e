/*
 * Compares a survey run's temperature probes with the same-numbered probes of its baseline run,
 * writes the differences into a separate run attached to the survey, and grades each probe by them
 * and by the recipe's tolerance curve. CalculateInternal checks the runs, prepares the table and
 * the difference run, and then handles one probe at a time. CompareWithBaseline gathers sums and
 * extremes and calls GradeZone as it leaves a zone; without usable zone limits CheckAlarmRules
 * judges the largest difference instead. m_nToleranceStatus carries the worst curve result across
 * the probes. The extent of the difference run is set last, from the ranges collected on the way.
 */
#include "kalvix/analysis/results/reflow_marquon_analysis_results.h"

#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/model/parameters/reflow_marquon_analysis_parameters.h"
#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/logger/measurements.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/process/zone_calculation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSurveyRun = 7;
constexpr int kBaselineRun = 6;
// Tolerance-curve alarms are reported under the curve's own analysis code.
constexpr short kToleranceCurveType = 13;

enum ReflowSurveyMessageId { msgDifferenceLimit = 34114, msgOutsideToleranceCurve = 33032 };

// Fills the fields that the alarms raised here have in common. The caller adds the measured value
// and, where there is one, the limit, direction, zones and name.
CAlarm CalculationAlarm(int code, int format, short analysisType, int unitKind, int probe)
{
    CAlarm alarm;
    alarm.SetSource(CAlarm::sourceAnalysis);
    alarm.SetWarning(0);
    alarm.SetTextCode(code);
    alarm.SetValueFormat(format);
    alarm.SetAnalysisType(analysisType);
    alarm.SetUnitKind(unitKind);
    alarm.m_nProbe = probe;
    return alarm;
}

// Index of the window that holds the time; -1 when none does.
int FindWindow(const std::vector<CZoom>& windows, long long time)
{
    // Both ends belong to a window and the first match wins. With windows 0 to 60000 and 60000 to
    // 120000, the time 60000 gives window 0.
    for (size_t z = 0; z < windows.size(); ++z)
        if (windows[z].GetStartTime().GetMilliseconds() <= time && time <= windows[z].GetEndTime().GetMilliseconds())
            return static_cast<int>(z);
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------
// One probe's entry
// ---------------------------------------------------------------------------

CReflowMarquonResult::CReflowMarquonResult()
    : m_dLargestDifference(kUnsetValue), m_largestDifferenceTime(kUnsetTime), m_dMeanDifference(kUnsetValue)
{
}

// The mean is stored times ten, so a stored -25 comes back as -2.5. The unset mark is passed on
// undivided, since dividing it would turn it into an ordinary number.
double CReflowMarquonResult::GetMeanDifferenceDegrees() const
{
    return m_dMeanDifference == kUnsetValue ? kUnsetValue : m_dMeanDifference / 10.0;
}

// The mean is given as stored, ten times the degrees. An unknown kind sets the value to unset and
// returns 0.
int CReflowMarquonResult::GetValue(unsigned kind, double& value) const
{
    switch (kind) {
    case CReflowMarquonAnalysisResults::itemLargestDifference: value = m_dLargestDifference; return 1;
    case CReflowMarquonAnalysisResults::itemMeanDifference: value = m_dMeanDifference; return 1;
    default: value = kUnsetValue; return 0;
    }
}

// The worse of the two judgements wins: 0 for a red grade or a tolerance status of 0, then 1 for
// amber or a tolerance status of 1, else 2. An amber entry with tolerance status 0 therefore gives
// 0.
int CReflowMarquonResult::GetStatus() const
{
    if (AreAlarmFlagsSet(CReflowMarquonAnalysisResults::gradeRed) || m_nToleranceStatus == 0)
        return 0;
    if (AreAlarmFlagsSet(CReflowMarquonAnalysisResults::gradeAmber) || m_nToleranceStatus == 1)
        return 1;
    return 2;
}

// ---------------------------------------------------------------------------
// The results table
// ---------------------------------------------------------------------------

// The per-zone limits of one probe's walk through the oven zones.
struct CReflowMarquonAnalysisResults::ZoneGrading
{
    // Windows and limit lists share one index, the zone number.
    std::vector<CZoom> windows;
    const CReflowMarquonAnalysisParameters* parameters = nullptr;
    bool alarmsOn = false;
    bool warningsOn = false;
    // -1 while no zone is being graded. The limits below belong to this zone only.
    int zone = -1;
    double upperAlarm = 0.0;
    double upperWarning = 0.0;
    double lowerWarning = 0.0;
    double lowerAlarm = 0.0;
    // The largest difference upwards since the zone was loaded. The one downwards is held in
    // negative as a magnitude, so neither of them is ever below 0.
    double positive = 0.0;
    long long positiveTime = 0;
    double negative = 0.0;
    long long negativeTime = 0;

    // Loads the limits of a zone; false (grading stops) when the zone is
    // none or lies past the limit lists.
    bool Load(int index)
    {
        // The extremes are cleared even when the load fails, so the zone left behind must be
        // graded before this is called.
        zone = index;
        positive = negative = 0.0;
        positiveTime = negativeTime = 0;
        // Only the length of the upper alarm list is tested, so the other three lists must be at
        // least as long.
        if (index < 0 || static_cast<size_t>(index) >= parameters->m_alarmLimitsAbove.size() ||
            static_cast<size_t>(index) >= windows.size()) {
            zone = -1;
            return false;
        }
        const auto i = static_cast<size_t>(index);
        upperAlarm = parameters->m_alarmLimitsAbove[i];
        upperWarning = parameters->m_warningLimitsAbove[i];
        lowerWarning = parameters->m_warningLimitsBelow[i];
        lowerAlarm = parameters->m_alarmLimitsBelow[i];
        return true;
    }
};

CReflowMarquonAnalysisResults::CReflowMarquonAnalysisResults(CAnalysis* analysis) : CTableAnalysisResults(analysis) {}

CReflowMarquonAnalysisResults::~CReflowMarquonAnalysisResults() = default;

int CReflowMarquonAnalysisResults::GetPassFailStatus() const
{
    return GetWorstEntryStatus([](const CReflowMarquonResult& entry) { return entry.GetStatus(); });
}

// Entries count in each row and column whether or not they were marked valid, because GetStatus
// does not look at that.
int CReflowMarquonAnalysisResults::CountEntriesWithStatus(int status) const
{
    int count = 0;
    for (int r = 0; r < m_table.GetRowCount(); ++r)
        for (int c = 0; c < m_table.GetColumnCount(); ++c)
            if (m_table.GetAt(r, c)->GetStatus() == status)
                ++count;
    return count;
}

int CReflowMarquonAnalysisResults::Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters,
                                             int /*extra*/)
{
    return CalculateInternal(run, nullptr, -1, items, parameters);
}

int CReflowMarquonAnalysisResults::CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                 CAnalysisParameters* parameters, int /*extra*/)
{
    return CalculateInternal(run, zoom, probe, items, parameters);
}

// Returns the run that receives the differences. It is kept in the survey run's m_pToleranceCurve,
// which here holds this run and not a curve. It is created on the first call and reused later, so
// the process file and start date are taken over only once.
CVekfile* CReflowMarquonAnalysisResults::PrepareDifferenceRun(CVekfile* run)
{
    if (run->m_pToleranceCurve != nullptr)
        return run->m_pToleranceCurve;
    auto* differences = new CVekfile(0);
    if (const CProcessFile* file = run->GetProcessFile()) {
        // A copy is needed because the curves are removed from its recipe. CalculateInternal still
        // uses a curve it got from the survey's own recipe, which has to stay as it is.
        auto* copy = new CProcessFile(*file);
        // The differences are not judged against the curves of the survey.
        if (CRecipe* recipe = copy->GetRecipe())
            recipe->RemoveAllToleranceCurves();
        differences->SetProcessFile(copy);
        // The copy has no other owner, so the difference run is marked as owning it.
        differences->SetProcessFileOwned(true);
    }
    differences->SetStartDateTime(run->GetStartDateTime());
    // The survey run keeps the pointer, which is how the next calculation finds the same run
    // again.
    run->m_pToleranceCurve = differences;
    return differences;
}

// What the comparison of one probe with its baseline found.
struct CReflowMarquonAnalysisResults::SurveyDifferences
{
    int count = 0;
    // The signed sum only decides the sign of the mean; its size comes from the absolute sum.
    double signedSum = 0.0;
    double absoluteSum = 0.0;
    // Holds the signed difference with the largest magnitude.
    double largest = 0.0;
    long long largestTime = 0;
    int zoneStatus = 0;
    // The range of the readings written into the difference trace.
    double low = kUnsetInvalid;
    // Low and high start at opposite ends, so the first reading sets both. A pair still in this
    // state means that nothing was written.
    double high = -kUnsetInvalid;
};

// The checks run from cheap to costly and return 0 without touching the table when the run, the
// parameters, the baseline, the curve or the probes do not fit. After that the table is prepared,
// and a run without a full zoom still returns 0.
int CReflowMarquonAnalysisResults::CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                                                     CAnalysisParameters* given)
{
    if (run == nullptr)
        return 0;
    if (given == nullptr)
        given = FindParameters(run, CReflowMarquonAnalysis::kType, GetMeasurementType());
    const auto* parameters = dynamic_cast<const CReflowMarquonAnalysisParameters*>(given);
    if (parameters == nullptr)
        return 0;

    // With a zoom the whole run counts as one zone; the zones of the parameters are used only for
    // a full calculation.
    CZoneCalculation zones;
    zones.SetCalculationType(CZoneCalculation::typeWholeRun);
    if (zoom == nullptr)
        zones = parameters->GetZoneCalculation();

    // A survey run compared with its baseline, judged by the recipe's curve.
    if (run->IsOverlay() || run->GetRunType() != kSurveyRun)
        return 0;
    // Only the first overlay is looked at, so the baseline has to be overlay 0.
    CVekfile* baseline = run->GetOverlay(0);
    if (baseline == nullptr || baseline->GetRunType() != kBaselineRun)
        return 0;
    const CRecipe* recipe = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetRecipe() : nullptr;
    const CToleranceCurve* curve = recipe != nullptr ? recipe->GetToleranceCurve(0) : nullptr;
    if (curve == nullptr)
        return 0;
    CZoom comparison;
    if (!FindComparisonWindow(*curve, comparison))
        return 0;

    std::vector<unsigned> probes;
    if (SelectProbes(run, probe, probes) == 0)
        return 0;
    const int rows = static_cast<int>(probes.size());
    const int columns = GetZoneCount(run, &zones);
    // A zoom that still matches the table's size keeps the table and replaces the entries it
    // calculates.
    if (zoom == nullptr || rows != m_table.GetRowCount() || columns != m_table.GetColumnCount())
        ResetTable(rows, columns);
    if (!run->HasFullZoom())
        return 0;
    const CZoom fullZoom = run->GetFullZoom();

    ZoneGrading grading;
    const bool zoneLimits = PrepareZoneGrading(run, parameters, grading);
    // The zone in which the comparison begins, the same for all probes. If the start lies in no
    // zone this is -1, Load then fails and the probes are compared without zone grading.
    const int startZone = zoneLimits ? FindWindow(grading.windows, comparison.GetStartTime().GetMilliseconds()) : -1;

    CVekfile* differences = PrepareDifferenceRun(run);
    const CAnalysis* analysis = GetAnalysis();
    // A missing analysis counts as enabled here.
    const bool analysisEnabled = analysis == nullptr || analysis->IsEnabled();
    // Starts at the best status; CheckToleranceCurve only ever lowers it while the probes are
    // handled.
    m_nToleranceStatus = 2;
    // The ranges of the difference traces filled here, known without reading
    // them again.
    DifferenceRanges filled;

    for (int row = 0; row < rows; ++row) {
        const int index = static_cast<int>(probes[static_cast<size_t>(row)]);
        const CProbeResult* trace = run->GetProbeResult(index);
        if (trace == nullptr)
            continue;
        // Probes are paired by their number and not by position, since the two runs may list them
        // differently.
        const CProbeResult* reference = baseline->FindProbeByNumber(trace->GetProbeNumber());
        const bool measured = trace->IsEnabled() && trace->GetMeasurementType() == kTemperatureMeasurement;
        CReflowMarquonResult entry;
        // Without a partner in the baseline there are no differences to form, but a measured probe
        // is still checked against the curve.
        if (reference == nullptr) {
            if (measured) {
                CheckToleranceCurve(run, curve, trace, index, comparison, entry);
                entry.SetValid(1);
            }
            m_table.SetAt(row, 0, entry);
            continue;
        }

        CProbeResult* difference = PrepareDifferenceTrace(*differences, *trace);
        auto& range = filled[difference];
        // An empty range is noted before the probe can be skipped, so that
        // UpdateDifferenceRunExtent treats the freshly cleared trace as empty instead of reading
        // it.
        range = {kUnsetInvalid, -kUnsetInvalid};
        if (!measured || items == 0) {
            m_table.SetAt(row, 0, entry);
            continue;
        }

        SurveyDifferences found;
        // The grading object is shared by the probes, so each one loads the start zone again,
        // which also clears the extremes of the probe before.
        const bool grading0 = zoneLimits && grading.Load(startZone);
        if (items & (itemLargestDifference | itemMeanDifference))
            CompareWithBaseline(run, *trace, *reference, *difference, comparison, fullZoom, grading, grading0, index,
                                found);
        range = {found.low, found.high};

        entry.SetValid(1);
        // If no sample could be compared, this stores a difference of 0 at time 0 while the mean
        // stays unset.
        entry.SetLargestDifference(found.largest);
        entry.SetLargestDifferenceTime(CMilliseconds(found.largestTime));
        // The size is ten times the mean of the absolute differences and the sign is that of the
        // plain mean. Differences of 3, -1 and -5 have the sums -3 and 9, so the result is -30,
        // which stands for -3.0 degrees.
        if (found.count > 0) {
            const double mean = 10.0 * (found.absoluteSum / found.count);
            entry.SetMeanDifference(found.signedSum / found.count < 0.0 ? -mean : mean);
        }
        if (items & itemToleranceCurve) {
            CheckToleranceCurve(run, curve, trace, index, comparison, entry);
            entry.SetValid(1);
        }
        // The zone status goes in directly as flag bits, so the values GradeZone sets must agree
        // with the grade bits that GetStatus tests. The alarm rules apply only when there are no
        // usable zone limits.
        if (zoneLimits)
            entry.AddAlarmFlags(static_cast<unsigned>(found.zoneStatus));
        else if (analysisEnabled)
            CheckAlarmRules(run, parameters, entry, items, index);
        m_table.SetAt(row, 0, entry);
    }

    m_statusTimes.clear();
    m_statusCodes.clear();
    curve->GetBandStateTimeline(run, &m_statusTimes, &m_statusCodes);
    differences->SetOvenStartOffset(run->GetFirstStartTime(), false);
    // Has to follow the probe loop, because filled is complete only then.
    UpdateDifferenceRunExtent(differences, filled);
    return 1;
}

// The window covers the first segment of the curve's first trace, with times relative to the start
// of the curve. A segment that starts with the curve and has 5 points 1000 ms apart gives 0 to
// 4000. With one point or none the window has no length, and without a segment the result is
// false.
bool CReflowMarquonAnalysisResults::FindComparisonWindow(const CToleranceCurve& curve, CZoom& window)
{
    const CProbeResult* curveTrace = curve.GetProbeResult(0);
    const CSampleInterval* curveSegment = curveTrace != nullptr ? curveTrace->GetSampleIntervalSegment(0) : nullptr;
    if (curveSegment == nullptr)
        return false;
    const long long curveStart = curve.GetFirstStartTime().GetMilliseconds();
    const int curvePoints = curveTrace->GetSegmentSampleCount(0);
    const long long windowStart = curveSegment->GetStartTime().GetMilliseconds() - curveStart;
    const long long windowEnd = windowStart + curveSegment->GetInterval().GetMilliseconds() *
                                                  static_cast<long long>(curvePoints > 0 ? curvePoints - 1 : 0);
    window = CZoom(CMilliseconds(windowStart), CMilliseconds(windowEnd), 0.0, 0.0);
    return true;
}

bool CReflowMarquonAnalysisResults::PrepareZoneGrading(CVekfile* run,
                                                       const CReflowMarquonAnalysisParameters* parameters,
                                                       ZoneGrading& grading)
{
    // Per-zone limits: four equal lists with one entry per oven zone.
    grading.parameters = parameters;
    // The parameters must both ask for limits per zone and contain them; otherwise the caller
    // falls back to the alarm rules.
    if (parameters->m_bPerZoneLimits == 0 || parameters->HasZoneLimits() == 0)
        return false;
    CZoneCalculation perZone;
    perZone.SetCalculationType(CZoneCalculation::typePerZone);
    // The limits are used only if there are at least two oven zones and exactly one limit per
    // zone. With 8 zones and lists of 7 entries the result is false.
    const bool zoneLimits = BuildCalculationWindows(run, &perZone, nullptr, grading.windows, 0) != 0 &&
                            grading.windows.size() >= 2 &&
                            grading.windows.size() == parameters->m_alarmLimitsAbove.size();
    int warningsOn = 0;
    int alarmsOn = 0;
    parameters->GetAlarmSwitches(warningsOn, alarmsOn);
    grading.alarmsOn = alarmsOn != 0;
    grading.warningsOn = warningsOn != 0;
    return zoneLimits;
}

// Finds or creates the trace for the probe's number and clears it. It gets as many samples as the
// probe, at the same indexes, which lets CompareWithBaseline write a difference at the index of
// the reading it came from.
CProbeResult* CReflowMarquonAnalysisResults::PrepareDifferenceTrace(CVekfile& differences, const CProbeResult& trace)
{
    // Same settings and time base as the probe, all unset.
    CProbeResult* difference = differences.FindProbeByNumber(trace.GetProbeNumber());
    if (difference == nullptr) {
        difference = new CProbeResult(trace.GetProbeNumber());
        // Assigns only the CProbe part, the probe's settings, and leaves out its readings.
        static_cast<CProbe&>(*difference) = static_cast<const CProbe&>(trace);
        differences.AddProbeResult(difference);
    }
    const int sampleCount = trace.GetSampleCount();
    // Overwrites the differences of an earlier calculation. The even 1000 ms spacing is then
    // replaced by the probe's own segments.
    difference->FillData(kUnsetValue, sampleCount, CMilliseconds(1000));
    difference->CopySegments(&trace);
    difference->SetLabel(trace.GetLabel());
    difference->SetEnabled(trace.IsEnabled());
    difference->SetStartTime(trace.GetStartTime());
    difference->SetAlignmentOffset(trace.GetAlignmentOffset());
    return difference;
}

// Goes through the probe's samples that lie both in the full zoom and in the comparison window,
// and subtracts the baseline's value at the same time after its start. Where the baseline has
// stored values at exactly those times they are handled in blocks, otherwise one by one; both ways
// end in takeDifference. The difference trace must already have the probe's sample layout.
void CReflowMarquonAnalysisResults::CompareWithBaseline(CVekfile* run, const CProbeResult& trace,
                                                        const CProbeResult& reference, CProbeResult& difference,
                                                        const CZoom& comparison, const CZoom& fullZoom,
                                                        ZoneGrading& grading, bool grading0, int probe,
                                                        SurveyDifferences& found) const
{
    const long long windowStart = comparison.GetStartTime().GetMilliseconds();
    const long long windowEnd = comparison.GetEndTime().GetMilliseconds();
    const int lastZone = static_cast<int>(grading.windows.size()) - 1;
    CMeasurements* stored = difference.GetRawMeasurements();
    const int storedCount = stored != nullptr ? stored->GetCount() : 0;
    // Written through directly, which is why the cache of the difference trace is invalidated at
    // the end.
    double* storedValues = storedCount > 0 ? stored->GetValuePointer(0) : nullptr;
    const CMeasurements* readings = trace.GetMeasurements();
    const int readingCount = readings != nullptr ? readings->GetCount() : 0;
    const double* values = readingCount > 0 ? readings->GetValuePointer(0) : nullptr;
    bool zoneValid = grading0;
    // Sample times are counted from the trace's start and added to the baseline's adjusted start,
    // so the two runs are lined up by their starts and not by clock time.
    const long long origin = trace.GetStartTime().GetMilliseconds();
    const CMilliseconds referenceStart = reference.GetAdjustedStartTime(1);
    // One compared sample: the difference taken into the sums, the largest,
    // the graded zone's extremes (zone) and the difference trace (sample at).
    auto takeDifference = [&](SurveyDifferences& sums, auto& zone, double d, long long when, long long at) {
        // The first sample is taken whatever its size, later ones only if they are strictly
        // larger, so on a tie the earlier time stays.
        if (sums.count == 0 || std::fabs(d) > std::fabs(sums.largest)) {
            sums.largest = d;
            sums.largestTime = when;
        }
        ++sums.count;
        sums.signedSum += d;
        sums.absoluteSum += std::fabs(d);
        // Both start at 0 and only grow: a difference above the one is
        // positive, above the other negative.
        if (zoneValid) {
            // A difference of exactly 0 changes neither side.
            if (d > zone.positive) {
                zone.positive = d;
                zone.positiveTime = when;
            } else if (-d > zone.negative) {
                zone.negative = -d;
                zone.negativeTime = when;
            }
        }
        // An index outside the difference trace still counts in the sums but is not written.
        if (at >= 0 && at < storedCount) {
            storedValues[at] = d;
            // Values from kUnsetNoReading upwards are marks and must not stretch the range.
            if (d < kUnsetNoReading) {
                sums.low = d < sums.low ? d : sums.low;
                sums.high = d > sums.high ? d : sums.high;
            }
        }
    };
    // The zone's extremes held apart from the grading while a block runs.
    struct ZoneExtremes
    {
        double positive;
        long long positiveTime;
        double negative;
        long long negativeTime;
    };
    // The baseline's samples at the times of a block of the trace's, read in
    // place where they lie exactly at those times.
    constexpr long long kBlock = 1024;
    const double* baseBlock = nullptr;
    long long blockFirst = 0;
    long long blockEnd = 0;
    for (int s = 0; s < trace.GetSampleIntervalCount(); ++s) {
        const CSampleInterval* segment = trace.GetSampleIntervalSegment(s);
        const int segmentCount = trace.GetSegmentSampleCount(s);
        long long first = 0;
        long long last = 0;
        if (segment == nullptr || !GetSampleRangeInZoom(segment->GetStartTime(), segment->GetInterval(),
                                                        CMilliseconds(origin), segmentCount, &fullZoom, first, last))
            continue;
        const long long step = segment->GetInterval().GetMilliseconds();
        const long long segmentStart = segment->GetStartTime().GetMilliseconds() - origin;
        // A block is valid for one segment only, because the step may differ in the next. Setting
        // blockEnd to the first index forces a new request there.
        baseBlock = nullptr;
        blockEnd = first;
        for (long long i = first; i <= last; ++i) {
            // With a segment start of 5000 and a step of 500, index 4 lies at 7000.
            const long long t = segmentStart + i * step;
            if (t < windowStart || t > windowEnd)
                continue;
            // The loop counts within the segment, while the readings are indexed across all
            // segments.
            const int sample = static_cast<int>(segment->GetFirstSampleIndex() + i);
            const double value = sample >= 0 && sample < readingCount ? values[sample] : kSampleOutside;
            // A sample without a reading compares nothing.
            if (IsUnsetSample(value))
                continue;
            if (i >= blockEnd) {
                blockFirst = i;
                // Samples left in the window, this one included: from 7000 to a window end of
                // 10000 in steps of 500 there are 3000 / 500 + 1 = 7. A step of 0 must not be
                // divided by and counts as one sample.
                const long long inWindow = step > 0 ? (windowEnd - t) / step + 1 : 1;
                const long long count = std::min({kBlock, last - i + 1, inWindow});
                // Set even if no block is found, so the request is not repeated for each sample;
                // up to blockEnd they are then looked up singly.
                blockEnd = i + count;
                baseBlock = step > 0 && count > 1
                                ? reference.GetStoredValuesAtSteps(referenceStart + CMilliseconds(t), CMilliseconds(step),
                                                                   static_cast<int>(count), CMilliseconds(0), 0, 0)
                                : nullptr;
            }
            // The zone just left is graded before the next one is loaded, because Load clears the
            // extremes. The last zone is never left, so samples after its end still count in it.
            // If the time falls into no window, Load fails and grading ends for this probe.
            if (zoneValid && t > grading.windows[static_cast<size_t>(grading.zone)].GetEndTime().GetMilliseconds() &&
                grading.zone < lastZone) {
                GradeZone(run, grading, probe, found.zoneStatus);
                zoneValid = grading.Load(FindWindow(grading.windows, t));
            }
            if (baseBlock != nullptr && sample >= 0) {
                // The rest of the block in one go, up to the end of the zone
                // graded (the sample after it starts the next zone) and of
                // the readings: what the steps below do sample by sample.
                long long stop = blockEnd;
                if (zoneValid && grading.zone < lastZone) {
                    const long long zoneEnd =
                        grading.windows[static_cast<size_t>(grading.zone)].GetEndTime().GetMilliseconds();
                    const long long span = zoneEnd - segmentStart;
                    // Rounds down to the last index not after the zone's end, also for negative
                    // spans. With the zone's end at 10000, a segment start of 5200 and a step of
                    // 500, the span 4800 gives 9: sample 9 lies at 9700, sample 10 at 10200 is in
                    // the next zone. A span of -300 gives -1. The step cannot be 0 here, since a
                    // block exists only for a positive step.
                    const long long lastInZone = span >= 0 ? span / step : -((-span + step - 1) / step);
                    stop = std::min(stop, lastInZone + 1);
                }
                // Keeps the block from reading past the end of the trace's readings.
                stop = std::min(stop, i + (readingCount - sample));
                if (stop > i) {
                    const long long toSample = segment->GetFirstSampleIndex();
                    // Kept in locals for the block: the difference trace
                    // written in between may not stand for them.
                    SurveyDifferences sums = found;
                    ZoneExtremes zone{grading.positive, grading.positiveTime, grading.negative, grading.negativeTime};
                    for (long long k = i; k < stop; ++k) {
                        const double reading = values[toSample + k];
                        const double base = baseBlock[k - blockFirst];
                        if (IsUnsetSample(reading) || IsUnsetSample(base))
                            continue;
                        takeDifference(sums, zone, reading - base, segmentStart + k * step, toSample + k);
                    }
                    // Written back at once, because the next zone change grades from these fields.
                    found = sums;
                    grading.positive = zone.positive;
                    grading.positiveTime = zone.positiveTime;
                    grading.negative = zone.negative;
                    grading.negativeTime = zone.negativeTime;
                    // The loop's own increment then continues at stop, the first sample not
                    // handled yet.
                    i = stop - 1;
                    continue;
                }
            }
            const CMilliseconds at = referenceStart + CMilliseconds(t);
            double base = kUnsetValue;
            int baseIndex = 0;
            int matched = 0;
            if (baseBlock != nullptr) {
                base = baseBlock[i - blockFirst];
                matched = 1;
            } else {
                matched = reference.GetValueAtTime(at, base, baseIndex);
            }
            if (!matched) {
                // Second choice when the baseline has no value at exactly this time: the lookup
                // near it.
                int isSample = 0;
                matched = reference.LookupValueNearTime(at, base, isSample, baseIndex, 0, 0, 0);
            }
            if (!matched || IsUnsetSample(base))
                continue;
            // Takes the grading itself as the zone, since it has the same four extreme fields as
            // the block's local copy.
            takeDifference(found, grading, value - base, t, sample);
        }
    }
    // Zones are otherwise graded only when a later sample leaves them, so the one still open is
    // graded here.
    if (zoneValid)
        GradeZone(run, grading, probe, found.zoneStatus);
    difference.InvalidateCache();
}

// Compares the extremes of the loaded zone with its limits. The status is shared by the probe's
// zones: an alarm sets 1 for good, a warning sets 2 only while there is no alarm. Zones with a
// warning, an alarm and a warning leave 2, then 1, then 1.
void CReflowMarquonAnalysisResults::GradeZone(CVekfile* run, ZoneGrading& zones, int probe, int& status) const
{
    const int last = static_cast<int>(zones.windows.size()) - 1;
    const CZoom& window = zones.windows[static_cast<size_t>(zones.zone)];
    // Differences before the first zone or after the last are reported
    // under their own zone numbers.
    auto zoneNumber = [&](long long time) {
        if (zones.zone == 0 && time < window.GetStartTime().GetMilliseconds())
            return -3;
        if (zones.zone == last && time > window.GetEndTime().GetMilliseconds())
            return -2;
        return zones.zone;
    };
    auto raise = [&](double measured, double limit, int above, int zone) {
        CAlarm alarm = CalculationAlarm(msgDifferenceLimit, CAlarm::formatTemperatureDifference,
                                        CReflowMarquonAnalysis::kType, GetMeasurementType(), probe);
        alarm.SetMeasuredValue(measured);
        alarm.SetLimit(limit);
        alarm.SetAbove(above);
        alarm.SetFirstZone(zone);
        alarm.SetLastZone(zone);
        if (GetAnalysis() != nullptr)
            alarm.SetAnalysisName(GetAnalysis()->GetDescription());
        RaiseAlarm(run, alarm);
    };
    if (zones.alarmsOn) {
        // An unset limit switches the check off, and a difference equal to the limit still passes.
        if (!IsUnsetValue(zones.upperAlarm) && zones.positive > zones.upperAlarm) {
            raise(zones.positive, zones.upperAlarm, 1, zoneNumber(zones.positiveTime));
            status = 1;
        }
        if (!IsUnsetValue(zones.lowerAlarm) && zones.negative > zones.lowerAlarm) {
            // The lower limit is kept as a magnitude and gets its sign back for the alarm: a drop
            // of 6.0 against a limit of 4.0 is reported as -6.0 with the limit -4.0.
            raise(-zones.negative, -zones.lowerAlarm, 0, zoneNumber(zones.negativeTime));
            status = 1;
        }
    }
    // A warning only changes the status; no alarm is raised for it.
    if (zones.warningsOn && status != 1 &&
        ((!IsUnsetValue(zones.upperWarning) && zones.positive > zones.upperWarning) ||
         (!IsUnsetValue(zones.lowerWarning) && zones.negative > zones.lowerWarning)))
        status = 2;
}

// Turns the curve's band result into the entry's status and lowers the status shared by the probes
// where needed. Band 0 raises an alarm and gives 0, band 2 of a curve with more than one band
// gives 1, and any other result gives 2.
void CReflowMarquonAnalysisResults::CheckToleranceCurve(CVekfile* run, const CToleranceCurve* curve,
                                                        const CProbeResult* probe, int index, const CZoom& window,
                                                        CReflowMarquonResult& entry)
{
    const CProduct* product = run->GetProcessFile() != nullptr ? run->GetProcessFile()->GetProduct() : nullptr;
    const int alignMode = product != nullptr ? product->GetProbeAlignmentMode() : 0;
    const CMilliseconds start = window.GetStartTime();
    const CMilliseconds end = window.GetEndTime();
    const int band = curve->CheckProbe(probe, alignMode, nullptr, 0, nullptr, nullptr, &start, &end);
    if (band == 0) {
        CAlarm alarm = CalculationAlarm(msgOutsideToleranceCurve, CAlarm::formatMeasurement, kToleranceCurveType,
                                        GetMeasurementType(), index);
        alarm.SetMeasuredValue(1.0);
        RaiseAlarm(run, alarm);
        m_nToleranceStatus = 0;
        entry.SetToleranceStatus(0);
    } else if (band == 2 && curve->GetBandCount() > 1) {
        entry.SetToleranceStatus(1);
        // A 0 from an earlier probe must not be improved to 1.
        if (m_nToleranceStatus != 0)
            m_nToleranceStatus = 1;
    } else {
        entry.SetToleranceStatus(2);
    }
}

// Judges the largest difference in two passes, limits first and warnings only if no limit was
// broken. An entry therefore never gets both grades here.
void CReflowMarquonAnalysisResults::CheckAlarmRules(CVekfile* run, const CReflowMarquonAnalysisParameters* parameters,
                                                    CReflowMarquonResult& entry, unsigned items, int probe) const
{
    entry.ClearAlarmFlags();
    if (!parameters->HasAlarms())
        return;
    // Rules are matched by a probe number that includes the logger's offset in a multi-logger run;
    // the alarm keeps the number without it.
    const int globalProbe = run->IsMultiLoggerRun() ? probe + run->GetProbeIndexOffset(false) : probe;
    const double largest = entry.GetLargestDifference();
    // Without the item or without a value nothing can be judged, but the loop below still runs and
    // reads the limits.
    const bool judged = (items & itemLargestDifference) != 0 && !IsUnsetValue(largest);
    double limit = 0.0;
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe))
            continue;
        // Read before the rule's type is tested, so a warning rule's number also becomes the limit
        // for a later rule that has none of its own.
        if (rule->GetValueKind() == 0)
            limit = rule->GetDoubleValue();
        if (rule->GetAlarmType() != alarmLimit || !judged || !(std::fabs(largest) > limit))
            continue;
        entry.AddAlarmFlags(gradeRed);
        CAlarm alarm = CalculationAlarm(msgDifferenceLimit, CAlarm::formatTemperatureDifference,
                                        CReflowMarquonAnalysis::kType, GetMeasurementType(), probe);
        alarm.SetMeasuredValue(largest);
        // Rules hold a limit for the magnitude, so the reported one takes the sign of the
        // difference. With a limit of 5, a difference of -7.5 is reported against -5 as below it.
        alarm.SetLimit(largest > 0.0 ? limit : -limit);
        alarm.SetAbove(largest > 0.0 ? 1 : 0);
        if (GetAnalysis() != nullptr)
            alarm.SetAnalysisName(GetAnalysis()->GetDescription());
        RaiseAlarm(run, alarm);
    }
    if (entry.AreAlarmFlagsSet(gradeRed) || !judged)
        return;
    // Each warning rule is judged against its own limit (a rule without a
    // number of its own takes the last limit read above).
    for (int i = 0; i < parameters->GetAlarmParametersCount(); ++i) {
        const CAlarmParameters* rule = parameters->GetAlarmParameters(i);
        if (rule == nullptr || !rule->GetActive() || !rule->AppliesToProbe(globalProbe) ||
            rule->GetAlarmType() != warningLimit)
            continue;
        const double warning = rule->GetValueKind() == 0 ? rule->GetDoubleValue() : limit;
        // Amber is only a mark on the entry; no alarm is raised for a warning.
        if (std::fabs(largest) > warning)
            entry.AddAlarmFlags(gradeAmber);
    }
}

// Sets the full zoom of the difference run so that it covers the times and values of its enabled
// traces. Ranges collected during the comparison are used where there are any; traces that were
// not filled this time, such as those of probes outside a zoom, are read.
void CReflowMarquonAnalysisResults::UpdateDifferenceRunExtent(CVekfile* differences, const DifferenceRanges& filled)
{
    // Times and values start the wrong way round, so that the first trace replaces them.
    long long start = 2147483647LL;
    long long end = -2147483648LL;
    double low = kUnsetInvalid;
    double high = -kUnsetInvalid;
    auto widen = [&](bool useKnown) {
        for (int p = 0; p < differences->GetProbeCount(); ++p) {
            const CProbeResult* probe = differences->GetProbeResult(p);
            if (probe == nullptr || !probe->IsEnabled())
                continue;
            CMilliseconds last;
            CMilliseconds first;
            // The end of the range comes back first and its start second.
            if (probe->GetTimeRange(last, first, 0)) {
                start = std::min(start, first.GetMilliseconds());
                end = std::max(end, last.GetMilliseconds());
            }
            // Samples that were not compared hold no value and widen nothing.
            const auto known = useKnown ? filled.find(probe) : filled.end();
            if (known != filled.end()) {
                low = known->second.first < low ? known->second.first : low;
                high = known->second.second > high ? known->second.second : high;
                continue;
            }
            const CMeasurements* m = probe->GetMeasurements();
            const int count = m != nullptr ? m->GetCount() : 0;
            const double* values = count > 0 ? m->GetValuePointer(0) : nullptr;
            WidenRange(count, values, true, low, high);
        }
    };
    widen(true);
    // Which of a +0 and a -0 ends the range depends on the order the
    // samples are read in: a range ending at zero is read in the trace order.
    if (low == 0.0 || high == 0.0) {
        low = kUnsetInvalid;
        high = -kUnsetInvalid;
        // The times are widened a second time as well, which changes nothing because they only
        // grow to the same ends.
        widen(false);
    }
    const bool lowSet = low < kUnsetInvalid;
    const bool highSet = high > -kUnsetInvalid;
    // A missing end is placed one unit from the known one, so a low of 3.0 alone gives 3.0 to 4.0.
    // Without any value the range becomes -2 to 2, which keeps the zoom from having no height.
    if (lowSet && !highSet)
        high = low + 1.0;
    else if (highSet && !lowSet)
        low = high - 1.0;
    else if (!lowSet && !highSet) {
        low = -2.0;
        high = 2.0;
    }
    differences->SetFullZoom(CZoom(CMilliseconds(start), CMilliseconds(end), low, high));
}
