// Results of the reflow survey analysis: a survey run of a reflow oven
// against the baseline run recorded earlier (the survey's first overlay).
// Per temperature probe the sample-by-sample difference run minus baseline
// gives the signed largest difference with its time and a signed mean
// difference; each probe is graded red, amber or green against per-zone
// limits or the alarm rules, and against the recipe's tolerance curve. The
// differences are kept as a run of their own (the run's difference run) so
// that they can be drawn.
#pragma once

#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/c2d_array.h"
#include "kalvix/analysis/result.h"
#include "kalvix/foundation/milliseconds.h"

#include <vector>

class CProbeResult;
class CReflowMarquonAnalysisParameters;
class CToleranceCurve;

class CReflowMarquonResult : public CResult
{
public:
    CReflowMarquonResult();
    CReflowMarquonResult(const CReflowMarquonResult& other);
    CReflowMarquonResult& operator=(const CReflowMarquonResult& other);
    ~CReflowMarquonResult() override = default;

    void CopyFrom(const CResult* source) override;
    // Item 1 the largest difference, item 2 the mean difference (kUnsetValue
    // while unset) with 1; any other item answers 0 with kUnsetValue.
    int GetValue(unsigned kind, double& value) const override;
    // 0 red (alarm bit 1 or outside the tolerance curve), 1 amber (warning
    // bit 2 or the curve's outer band), else 2 green.
    int GetStatus() const;

    double GetLargestDifference() const { return m_dLargestDifference; }
    void SetLargestDifference(double difference) { m_dLargestDifference = difference; }
    const CMilliseconds& GetLargestDifferenceTime() const { return m_largestDifferenceTime; }
    void SetLargestDifferenceTime(const CMilliseconds& time) { m_largestDifferenceTime = time; }
    double GetMeanDifference() const { return m_dMeanDifference; }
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

class CReflowMarquonAnalysisResults : public CAnalysisResults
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
    // The row's entry in the first column; none past the last row.
    CResult* GetResult(int probe) override;
    int HasResults() const override;
    // 0 when any entry is red, else 1 when any is amber, else 2.
    int GetPassFailStatus() const override;

    int CountEntriesWithStatus(int status) const;
    // None when either index is out of range.
    CReflowMarquonResult* GetEntry(int row, int column);
    const CReflowMarquonResult* GetEntry(int row, int column) const;
    int GetRowCount() const { return m_table.GetRowCount(); }
    int GetColumnCount() const { return m_table.GetColumnCount(); }
    // Sizes the table and gives every cell a fresh entry.
    void ResetTable(int rows, int columns);

    // 0 when a probe left the tolerance curve, 1 when one reached only its
    // outer band, else 2.
    int GetToleranceStatus() const { return m_nToleranceStatus; }
    // When the run's tolerance state changed, and to what (parallel lists).
    const std::vector<CMilliseconds>& GetStatusTimes() const { return m_statusTimes; }
    const std::vector<unsigned>& GetStatusCodes() const { return m_statusCodes; }

private:
    struct ZoneGrading;
    int CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                          CAnalysisParameters* parameters);
    void GradeZone(CVekfile* run, ZoneGrading& zones, int probe, int& status) const;
    void CheckToleranceCurve(CVekfile* run, const CToleranceCurve* curve, const CProbeResult* probe, int index,
                             const CZoom& window, CReflowMarquonResult& entry);
    void CheckAlarmRules(CVekfile* run, const CReflowMarquonAnalysisParameters* parameters,
                         CReflowMarquonResult& entry, unsigned items, int probe) const;
    static CVekfile* PrepareDifferenceRun(CVekfile* run);
    static void UpdateDifferenceRunExtent(CVekfile* run, CVekfile* differences);

    C2DArray<CReflowMarquonResult> m_table;
    std::vector<CMilliseconds> m_statusTimes;
    std::vector<unsigned> m_statusCodes;
    int m_nToleranceStatus = 2;
};
