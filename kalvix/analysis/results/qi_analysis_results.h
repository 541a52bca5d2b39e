// Results of the QI analysis: how each probe passes through the band around
// the quartz inversion (573 degrees C) on heating and on cooling. The rates
// come from an inner rise/fall analysis over the band; the two quality
// indices grow with the back-and-forth movement of the trace inside the band
// and double when the trace crosses 573 degrees C back the wrong way or,
// with relative slopes, passes through more than twice as fast as the
// slowest probe.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"

#include <memory>
#include <span>
#include <vector>

class CProbeResult;
class CQIAnalysisParameters;
class CRiseFallAnalysis;

class CQIResult : public CResultEntry<CQIResult>
{
public:
    CQIResult() = default;

    // Item 1 the heating rate, item 2 the cooling rate; other items answer
    // 0 with kUnsetValue.
    int GetValue(unsigned kind, double& value) const override;

    double GetHeatingRate() const { return m_dHeatingRate; }
    void SetHeatingRate(double rate) { m_dHeatingRate = rate; }
    double GetCoolingRate() const { return m_dCoolingRate; }
    void SetCoolingRate(double rate) { m_dCoolingRate = rate; }
    double GetHeatingIndex() const { return m_dHeatingIndex; }
    void SetHeatingIndex(double index) { m_dHeatingIndex = index; }
    double GetCoolingIndex() const { return m_dCoolingIndex; }
    void SetCoolingIndex(double index) { m_dCoolingIndex = index; }

private:
    double m_dHeatingRate = 0.0;
    double m_dCoolingRate = 0.0;
    double m_dHeatingIndex = 0.0;
    double m_dCoolingIndex = 0.0;
};

class CQIAnalysisResults : public CTableAnalysisResults<CQIResult>
{
public:
    // Items of the analysis's flags.
    enum Item : unsigned { itemHeating = 0x1, itemCooling = 0x2 };

    explicit CQIAnalysisResults(CAnalysis* analysis);
    ~CQIAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    // None when either index is out of range.
    CQIResult* GetQIResult(int probe, int window) { return GetTableEntry(probe, window); }
    const CQIResult* GetQIResult(int probe, int window) const { return GetTableEntry(probe, window); }
    int GetWindowCount() const { return GetColumnCount(); }
    // Sizes the table and gives every cell a default entry.
    void ResetTable(int probes, int windows) { ResetTableEntries(probes, windows); }

    // The heating and cooling indices of one probe through the parameters'
    // band; both kUnsetValue when not computed.
    static void ComputeIndices(const CProbeResult* probe, const CQIAnalysisParameters* parameters, bool heating,
                               bool cooling, double& heatingIndex, double& coolingIndex);
    // The index of the passage values[first..last] through a band of the
    // given width: 1 for a smooth passage, 1 + 100 x (sum of reversals) /
    // width otherwise, doubled when the passage re-crosses 573 degrees C.
    static double SmoothnessIndex(std::span<const double> values, int first, int last, double width);

    // The inner rise/fall analysis that measures the rates.
    CRiseFallAnalysis* GetRiseFallAnalysis() const { return m_pRiseFall.get(); }

private:
    int CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                          CAnalysisParameters* parameters);
    void RaiseAlarms(CVekfile* run, const CQIAnalysisParameters* parameters, CQIResult& entry, unsigned items,
                     int probe) const;

    std::unique_ptr<CRiseFallAnalysis> m_pRiseFall;
    int m_nProbeCount = 0;
    int m_nWindowCount = 0;
};
