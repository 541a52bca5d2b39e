// Results of the heat work index analysis: per probe and calculation window
// (the whole zoom, one per oven zone or per zone range) the heat work a
// probe received while hotter than the threshold, the sum over its samples
// of exp(90 - 100000 / T) times the sample interval in hours (T in kelvin),
// and the temperature that gives the same heat work in one hour.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"

class CHWIAnalysisParameters;

class CHWIResult : public CResultEntry<CHWIResult>
{
public:
    CHWIResult() = default;

    // Every item answers the equivalent temperature with 1.
    int GetValue(unsigned kind, double& value) const override;

    double GetHeatWork() const { return m_dHeatWork; }
    void SetHeatWork(double heatWork) { m_dHeatWork = heatWork; }
    double GetEquivalentTemperature() const { return m_dEquivalentTemperature; }
    void SetEquivalentTemperature(double temperature) { m_dEquivalentTemperature = temperature; }
    // The last set sample value up to the end of the window.
    double GetLastValue() const { return m_dLastValue; }
    void SetLastValue(double value) { m_dLastValue = value; }

private:
    double m_dHeatWork = kUnsetValue;
    double m_dEquivalentTemperature = kUnsetValue;
    double m_dLastValue = kUnsetValue;
};

class CHWIAnalysisResults : public CTableAnalysisResults<CHWIResult>
{
public:
    // Alarm ids (the alarm rule types) and the entry's alarm bits.
    enum AlarmId : unsigned { alarmAbove = 0x1, alarmBelow = 0x2 };

    explicit CHWIAnalysisResults(CAnalysis* analysis);
    ~CHWIAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    // None when either index is out of range.
    CHWIResult* GetEntry(int probe, int window) { return GetTableEntry(probe, window); }
    const CHWIResult* GetEntry(int probe, int window) const { return GetTableEntry(probe, window); }
    // Sizes the table and gives every cell a default entry.
    void ResetTable(int probes, int windows);

    // Whole-degree readings of the equivalent temperature and the limits,
    // as the alarms compare and show them.
    static double ToWholeDegrees(double value);

private:
    int CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, CAnalysisParameters* parameters);
    void RaiseAlarms(CVekfile* run, const CHWIAnalysisParameters* parameters, CHWIResult& entry, int probe);
};
