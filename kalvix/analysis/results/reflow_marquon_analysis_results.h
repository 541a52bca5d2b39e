// Results of the reflow survey analysis: a survey run of a reflow oven
// against the baseline run recorded earlier (the survey's first overlay).
// Per temperature probe the sample-by-sample difference run minus baseline
// gives the signed largest difference with its time and a signed mean
// difference; each probe is graded red, amber or green against per-zone
// limits or the alarm rules, and against the recipe's tolerance curve. The
// differences are kept as a run of their own (the run's difference run) so
// that they can be drawn.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/foundation/milliseconds.h"

#include <unordered_map>
#include <utility>
#include <vector>

class CProbeResult;
class CReflowMarquonAnalysisParameters;
class CToleranceCurve;

class CReflowMarquonResult : public CResultEntry<CReflowMarquonResult>
{
public:
    CReflowMarquonResult();

    // Item 1 the largest difference, item 2 the mean difference (kUnsetValue while
    // unset) with 1; any other item answers 0 with kUnsetValue.
    int GetValue(unsigned kind, double& value) const override;
    // 0 red (alarm bit 1 or outside the tolerance curve), 1 amber (warning
    // bit 2 or the curve's outer band), else 2 green.
    int GetStatus() const;

    double GetLargestDifference() const { return m_dLargestDifference; }
    void SetLargestDifference(double difference) { m_dLargestDifference = difference; }
    const CMilliseconds& GetLargestDifferenceTime() const { return m_largestDifferenceTime; }
    void SetLargestDifferenceTime(const CMilliseconds& time) { m_largestDifferenceTime = time; }
    // Kept in tenths of a degree: 10 x the mean of the absolute differences,
    // negative when the signed mean is.
    double GetMeanDifference() const { return m_dMeanDifference; }
    // The mean difference in degrees, as grids and reports show it (unset
    // stays unset).
    double GetMeanDifferenceDegrees() const;
    void SetMeanDifference(double difference) { m_dMeanDifference = difference; }
    // 0 outside the tolerance curve, 1 warning, 2 inside.
    int GetToleranceStatus() const { return m_nToleranceStatus; }
    void SetToleranceStatus(int status) { m_nToleranceStatus = status; }

private:
    double m_dLargestDifference;
    CMilliseconds m_largestDifferenceTime;
    double m_dMeanDifference;
    int m_nToleranceStatus = 2;
};

class CReflowMarquonAnalysisResults : public CTableAnalysisResults<CReflowMarquonResult>
{
public:
    // Items of the analysis's flags.
    enum Item : unsigned { itemLargestDifference = 0x1, itemMeanDifference = 0x2, itemToleranceCurve = 0x4 };
    // Bits of an entry's alarm mask.
    enum Grade : unsigned { gradeRed = 0x1, gradeAmber = 0x2 };
    // Alarm ids (the alarm rule types).
    enum AlarmId : int { alarmLimit = 1, warningLimit = 2 };

    explicit CReflowMarquonAnalysisResults(CAnalysis* analysis);
    ~CReflowMarquonAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;
    // 0 when any entry is red, else 1 when any is amber, else 2.
    int GetPassFailStatus() const override;

    int CountEntriesWithStatus(int status) const;
    // None when either index is out of range.
    CReflowMarquonResult* GetEntry(int row, int column) { return GetTableEntry(row, column); }
    const CReflowMarquonResult* GetEntry(int row, int column) const { return GetTableEntry(row, column); }
    // Sizes the table and gives every cell a fresh entry.
    void ResetTable(int rows, int columns) { ResetTableEntries(rows, columns); }

    // 0 when a probe left the tolerance curve, 1 when one reached only its
    // outer band, else 2.
    int GetToleranceStatus() const { return m_nToleranceStatus; }
    // When the run's tolerance state changed, and to what (parallel lists).
    const std::vector<CMilliseconds>& GetStatusTimes() const { return m_statusTimes; }
    const std::vector<unsigned>& GetStatusCodes() const { return m_statusCodes; }

private:
    struct ZoneGrading;
    struct SurveyDifferences;
    int CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                          CAnalysisParameters* parameters);
    // The span of the curve's first segment, relative to the curve's start;
    // false when the curve has no segment.
    static bool FindComparisonWindow(const CToleranceCurve& curve, CZoom& window);
    // The oven's zone windows and the switches for grading against per-zone
    // limits; false when the parameters give no usable per-zone limits.
    bool PrepareZoneGrading(CVekfile* run, const CReflowMarquonAnalysisParameters* parameters, ZoneGrading& grading);
    // The probe's difference trace in the difference run (added when
    // missing), laid out like the probe with every sample unset.
    static CProbeResult* PrepareDifferenceTrace(CVekfile& differences, const CProbeResult& trace);
    // Compares the probe's samples inside the comparison window with the
    // baseline probe at the same time: the differences go into the
    // difference trace and found, and into the zone grading while it runs.
    void CompareWithBaseline(CVekfile* run, const CProbeResult& trace, const CProbeResult& reference,
                             CProbeResult& difference, const CZoom& comparison, const CZoom& fullZoom,
                             ZoneGrading& grading, bool grading0, int probe, SurveyDifferences& found) const;
    void GradeZone(CVekfile* run, ZoneGrading& zones, int probe, int& status) const;
    void CheckToleranceCurve(CVekfile* run, const CToleranceCurve* curve, const CProbeResult* probe, int index,
                             const CZoom& window, CReflowMarquonResult& entry);
    void CheckAlarmRules(CVekfile* run, const CReflowMarquonAnalysisParameters* parameters,
                         CReflowMarquonResult& entry, unsigned items, int probe) const;
    static CVekfile* PrepareDifferenceRun(CVekfile* run);
    // The lowest and highest difference of each trace filled by a calculation.
    using DifferenceRanges = std::unordered_map<const CProbeResult*, std::pair<double, double>>;
    // The difference run's time span and value range: the traces filled by
    // this calculation from their known ranges, any other by reading it.
    static void UpdateDifferenceRunExtent(CVekfile* differences, const DifferenceRanges& filled);

    std::vector<CMilliseconds> m_statusTimes;
    std::vector<unsigned> m_statusCodes;
    int m_nToleranceStatus = 2;
};
