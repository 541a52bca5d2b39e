// Results of the solar analysis: six ordinary analyses run over the whole
// run (two maximum/minimum, one time-at-measurement, two slope and one
// rise/fall analysis), and a table that records the shape of the last
// calculation (one row per selected probe, one column).
#pragma once

#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/result.h"

#include <vector>

class CAlarm;
class CSolarAnalysisParameters;

class CSolarResult : public CResult
{
public:
    // Every item gives the not-set value, with success.
    int GetValue(unsigned kind, double& value) const override;
};

class CSolarAnalysisResults : public CTableAnalysisResults<CSolarResult>
{
public:
    // Solar analysis parameters are found under this code.
    static constexpr short kParametersType = 28;
    enum Item : unsigned { itemMaximum = 0x1, itemOverallMaximum = 0x2, itemTimeAt = 0x4, itemSecondMaximum = 0x8,
                           itemSecondDeviation = 0x10, itemSlope = 0x20, itemBandSlope = 0x40,
                           itemBandSlopeToo = 0x80, itemSecondSlope = 0x100 };

    explicit CSolarAnalysisResults(CAnalysis* solarAnalysis);
    ~CSolarAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    CResult* GetProbeResult(int probe, unsigned item, int extra) override;
    CResult* GetResult(int probe) override;
    double GetResultValue(int probe, unsigned item, int extra) override;
    int HasResults() const override;
    int GetPassFailStatus() const override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    // The inner analyses, A to F.
    CMaximumMinimumAnalysis& GetMaximumAnalysis() { return m_maximum; }
    CMaximumMinimumAnalysis& GetSecondMaximumAnalysis() { return m_secondMaximum; }
    CTimeAtMeasurementAnalysis& GetTimeAtAnalysis() { return m_timeAt; }
    CSlopeAnalysis& GetSlopeAnalysis() { return m_slope; }
    CRiseFallAnalysis& GetRiseFallAnalysis() { return m_riseFall; }
    CSlopeAnalysis& GetBandSlopeAnalysis() { return m_bandSlope; }

    // Sizes the table and fills every cell with a default entry.
    void ResetTable(int rows, int columns) { ResetTableEntries(rows, columns); }

    // The rise (or fall) window of every temperature probe of the run, in
    // probe order, from the band analysis's entries; the empty window where
    // a probe has no valid rise (or fall).
    void BuildBandWindows(const CVekfile* run, std::vector<CZoom>& windows);

private:
    // Per-probe alarm of the window maximum's delta T (row of the table,
    // run probe index).
    void CheckProbeAlarms(CVekfile* run, const CSolarAnalysisParameters& parameters, int row, int probe);
    // Alarm of the window's overall delta T.
    void CheckOverallAlarm(CVekfile* run, const CSolarAnalysisParameters& parameters);
    void PrepareAlarm(CAlarm& alarm) const;

    CMaximumMinimumAnalysis m_maximum;
    CMaximumMinimumAnalysis m_secondMaximum;
    CTimeAtMeasurementAnalysis m_timeAt;
    CSlopeAnalysis m_slope;
    CRiseFallAnalysis m_riseFall;
    CSlopeAnalysis m_bandSlope;
};
