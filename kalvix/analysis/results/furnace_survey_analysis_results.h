// The results of a furnace survey: per temperature probe and set point the
// statistics of the probe inside the set point's window, and per set point
// the extremes over all probes (with ties), the uniformity, the arrivals at
// the lower limit, the furnace classes achieved and the pooled Cpk. The limit,
// overshoot and duration checks raise the survey's alarms; on the base run of
// a multi-logger run set the per-set-point results are combined over every
// logger's run.
#pragma once

#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"

#include <string>
#include <vector>

class CFurnaceSurveyAnalysisParameters;
class CFurnaceSurveyAnalysisSetPoint;
class CProbeResult;

// A probe of a run set: its number and the overlay it belongs to (-1 the run
// itself).
struct SProbeNumberOverlayIndexPair
{
    int m_nProbeNumber = 0;
    int m_nOverlayIndex = -1;
    bool operator==(const SProbeNumberOverlayIndexPair& other) const
    {
        return m_nProbeNumber == other.m_nProbeNumber && m_nOverlayIndex == other.m_nOverlayIndex;
    }
};

// A thermocouple of the surveyed run that failed: its number, its index in
// the run and the run time of its first failed reading (none of its
// readings from then on takes part in the survey).
struct SSurveyProbeFailure
{
    int probeNumber = 0;
    int probeIndex = -1;
    long long failedAtMs = 0;
    bool operator==(const SSurveyProbeFailure& other) const
    {
        return probeNumber == other.probeNumber && probeIndex == other.probeIndex && failedAtMs == other.failedAtMs;
    }
};

// One probe at one set point.
class CFurnaceSurveyResult : public CResultEntry<CFurnaceSurveyResult>
{
public:
    double GetMinimum() const { return m_dMinimum; }
    void SetMinimum(double v) { m_dMinimum = v; }
    double GetMaximum() const { return m_dMaximum; }
    void SetMaximum(double v) { m_dMaximum = v; }
    double GetAverage() const { return m_dAverage; }
    void SetAverage(double v) { m_dAverage = v; }
    double GetSpread() const { return m_dSpread; }
    void SetSpread(double v) { m_dSpread = v; }
    double GetMaximumDeviation() const { return m_dMaximumDeviation; }
    void SetMaximumDeviation(double v) { m_dMaximumDeviation = v; }
    double GetMinimumDeviation() const { return m_dMinimumDeviation; }
    void SetMinimumDeviation(double v) { m_dMinimumDeviation = v; }
    double GetCpk() const { return m_dCpk; }
    void SetCpk(double v) { m_dCpk = v; }
    int GetProbeNumber() const { return m_nProbeNumber; }
    void SetProbeNumber(int number) { m_nProbeNumber = number; }
    int GetFirstSample() const { return m_nFirstSample; }
    int GetLastSample() const { return m_nLastSample; }
    void SetSampleRange(int first, int last)
    {
        m_nFirstSample = first;
        m_nLastSample = last;
    }

private:
    double m_dMinimum = 0.0;
    double m_dMaximum = 0.0;
    double m_dAverage = 0.0;
    double m_dSpread = 0.0;
    double m_dMaximumDeviation = 0.0;
    double m_dMinimumDeviation = 0.0;
    double m_dCpk = 0.0;
    int m_nProbeNumber = -1;
    int m_nFirstSample = -1;
    int m_nLastSample = -1;
};

// One set point over all probes.
class CFurnaceSurveyOverallResult : public CResultEntry<CFurnaceSurveyOverallResult>
{
public:
    static constexpr long long kNoArrival = 0x7FFFFFFFFFFFFFFFLL;

    double GetUniformity() const { return m_dUniformity; }
    void SetUniformity(double v) { m_dUniformity = v; }
    void AddClass(unsigned furnaceClass) { m_classes.push_back(furnaceClass); }
    // 0 past the end.
    unsigned GetClass(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_classes.size()) ? m_classes[static_cast<size_t>(index)] : 0;
    }
    int GetClassCount() const { return static_cast<int>(m_classes.size()); }
    // The smaller and the larger of the lowest-minimum and highest-maximum
    // probe numbers (as unsigned), each with its own pair's overlay index.
    SProbeNumberOverlayIndexPair GetLowerExtremeProbe() const;
    SProbeNumberOverlayIndexPair GetUpperExtremeProbe() const;
    CMilliseconds GetArrivalSpread() const { return m_latestArrival - m_earliestArrival; }

    SProbeNumberOverlayIndexPair m_lowestMinimumProbe;
    SProbeNumberOverlayIndexPair m_highestMaximumProbe;
    SProbeNumberOverlayIndexPair m_largestSpreadProbe;
    SProbeNumberOverlayIndexPair m_largestDeviationProbe;
    SProbeNumberOverlayIndexPair m_earliestArrivalProbe;
    SProbeNumberOverlayIndexPair m_latestArrivalProbe;
    CMilliseconds m_earliestArrival{kNoArrival};
    CMilliseconds m_latestArrival{kNoArrival};
    double m_dCpk = kUnsetValue;
    std::vector<unsigned> m_classes;
    int m_bOvershoot = 0;
    double m_dLowestMinimumDeviation = 0.0;
    std::vector<SProbeNumberOverlayIndexPair> m_lowestMinimumTies;
    double m_dHighestMaximumDeviation = 0.0;
    std::vector<SProbeNumberOverlayIndexPair> m_highestMaximumTies;
    double m_dSecondaryWindowMaximum = kUnsetValue;

private:
    double m_dUniformity = 0.0;
};

class CUnitsFormatter;

class CFurnaceSurveyAnalysisResults : public CTableAnalysisResults<CFurnaceSurveyResult>
{
public:
    static constexpr int kType = 18;
    // Check bits of the parameters and their alarm codes.
    enum Check : unsigned { checkMinimum = 1, checkMaximum = 2, checkAverage = 4, checkDeviation = 8,
                            checkDuration = 16 };
    enum AlarmCode : int { codeMinimum = 33035, codeMaximum = 33036, codeAverage = 33037, codeDeviation = 33038,
                           codeDuration = 34128, codeOvershoot = 5, codeProbeFailed = 34130 };
    // What failed a set point (a set of these bits).
    enum Failure : unsigned { failedLimits = 1, failedOvershoot = 2, failedShortWindow = 4, failedProbe = 8 };
    // Option bit: the set points' secondary windows are evaluated too.
    static constexpr unsigned kSecondaryWindow = 0x80;
    // The shortest set-point window the duration check accepts when the
    // survey names no minimum survey time of its own.
    static constexpr long long kMinimumWindow = 1800000;
    // The survey time a set point's window must last: the survey's minimum
    // survey time, half an hour when it names none.
    static long long RequiredSurveyTime(const CFurnaceSurveyAnalysisParameters* parameters);

    explicit CFurnaceSurveyAnalysisResults(CAnalysis* analysis);

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    // Runs the duration check, then combines the overall results over a
    // multi-logger run set; 1 when combined.
    int IsApplicable(CVekfile* run) override;
    // No single entry stands for a probe, and the object offers no entries
    // through the common read interface.
    CResult* GetResult(int) override { return nullptr; }
    int HasResults() const override { return 0; }

    void SetSize(int rows, int setPoints);
    CFurnaceSurveyResult* GetSurveyResult(int row, int setPoint) { return GetTableEntry(row, setPoint); }
    const CFurnaceSurveyResult* GetSurveyResult(int row, int setPoint) const { return GetTableEntry(row, setPoint); }
    CFurnaceSurveyOverallResult* GetOverallResult(int setPoint);
    const CFurnaceSurveyOverallResult* GetOverallResult(int setPoint) const;
    int GetOverallResultCount() const { return static_cast<int>(m_overall.size()); }
    double GetUniformity(int setPoint) const;
    double GetCpk(int setPoint) const;
    int GetLowestMinimumProbe(int setPoint) const;
    int GetHighestMaximumProbe(int setPoint) const;
    int GetLargestSpreadProbe(int setPoint) const;
    int GetLargestDeviationProbe(int setPoint) const;
    int GetEarliestArrivalProbe(int setPoint) const;
    int GetLatestArrivalProbe(int setPoint) const;
    SProbeNumberOverlayIndexPair GetLowerExtremeProbe(int setPoint) const;
    SProbeNumberOverlayIndexPair GetUpperExtremeProbe(int setPoint) const;
    CMilliseconds GetArrivalSpread(int setPoint) const;
    int HasValidResult() const;
    // The verdict on one set point, the one the result grids, the reports and
    // the exports all show: failed when a probe's reading broke a limit check
    // in its window, a probe overshot before it, or (with the survey-time
    // check on) the window is shorter than the survey's minimum time. With a
    // run, the results of its multi-logger members count too.
    // A thermocouple that failed before the window's end fails it too.
    bool IsSetPointFailed(int setPoint, const CVekfile* run = nullptr) const;
    // The rules the set point broke (Failure bits); 0 when it passed.
    unsigned GetSetPointFailures(int setPoint, const CVekfile* run = nullptr) const;
    // The numbers of the probes that had failed by the end of the set
    // point's window, in the probes' order.
    std::vector<int> GetFailedProbes(int setPoint) const;
    // Every surveyed probe of the run that failed, with the time it failed,
    // in the probes' order; with a set point, those failed by the end of
    // its window.
    const std::vector<SSurveyProbeFailure>& GetProbeFailures() const { return m_probeFailureTimes; }
    std::vector<SSurveyProbeFailure> GetProbeFailures(int setPoint) const;
    // Failed when any set point failed; else passed.
    int GetPassFailStatus() const override;

    // The limit checks of one computed result of the probe at the index.
    void CheckResultLimits(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters,
                           CFurnaceSurveyResult& result, int probeIndex, int setPointIndex) const;
    // Every set-point window of at least the survey's minimum time, on the
    // first shown run.
    static void CheckSurveyDuration(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters);

private:
    void CheckOvershoot(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters, int setPointIndex,
                        const CMilliseconds& windowStart);
    void FindArrivals(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters, int setPointIndex,
                      int position, CFurnaceSurveyOverallResult& overall) const;
    void Combine(CVekfile* run, const CFurnaceSurveyAnalysisParameters* parameters);

    std::vector<CFurnaceSurveyOverallResult> m_overall;
    // Per set point: its window is shorter than the survey time checked.
    std::vector<char> m_shortWindows;
    // Per set point: the probes failed by the end of its window.
    std::vector<std::vector<int>> m_failedProbes;
    // The surveyed probes that failed and when.
    std::vector<SSurveyProbeFailure> m_probeFailureTimes;
    // While calculating, per probe of the run: its first failed reading, -1
    // when none (found once for every set point's checks).
    std::vector<int> m_probeFailures;
    // While calculating, per probe of the run: the largest set sample of
    // each block of its readings up to its failure (the overshoot checks
    // pass over the blocks that stay within the band).
    std::vector<std::vector<double>> m_blockMaxima;
    // While calculating, per probe of the run: its first block holding a
    // reading at or above the range's top (the number of its blocks when
    // none), which the block maxima leave out.
    std::vector<int> m_firstMarkedBlocks;
};

// Why a set point failed, in words, the rules it broke one after the other
// ("window 20:30 (mm:ss) shorter than the minimum survey time 30:00 (mm:ss);
// probe 3 failed; ..."): empty when it passed. The screen's and the printed
// verdict both take it; times with their unit and temperatures in the
// user's units.
std::string DescribeSetPointFailures(const CFurnaceSurveyAnalysisResults& results, int setPoint, const CVekfile* run,
                                     const CFurnaceSurveyAnalysisParameters* parameters,
                                     const CUnitsFormatter& units);

// Why a set point reached no class of one class specification, in words
// ("-2.4/+7.2 °C beyond every class", "tolerance -6.0/+6.0 °C wider than
// every class"): empty when it reached one or has no valid overall result.
std::string DescribeUnreachedClass(const CFurnaceSurveyAnalysisParameters& parameters, int setPoint,
                                   int specification, const CFurnaceSurveyOverallResult& overall,
                                   const CUnitsFormatter& units);

// Which values of one probe's result at a set point lie outside the set
// point's tolerance: a reading beyond its limits, a deviation beyond its
// tolerance. Red means exactly this on the screen's grids and on the
// printed tables alike.
bool IsSurveyReadingOutsideTolerance(const CFurnaceSurveyAnalysisSetPoint& point, double celsius);
bool IsSurveyDeviationOutsideTolerance(const CFurnaceSurveyAnalysisSetPoint& point, double deviation);
struct SSurveyValuesOutside
{
    bool minimum = false;
    bool maximum = false;
    bool average = false;
    // Either of the two deviations.
    bool deviation = false;
};
SSurveyValuesOutside SurveyValuesOutsideTolerance(const CFurnaceSurveyAnalysisSetPoint& point,
                                                  const CFurnaceSurveyResult& result);

// The classes achieved under every class specification of the parameters,
// from the lowest-minimum and highest-maximum deviations of a set point.
void ClassifyFurnaceSurvey(const CFurnaceSurveyAnalysisParameters& parameters, int setPointIndex, double low,
                           double high, CFurnaceSurveyOverallResult& overall);
