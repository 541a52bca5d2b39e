// Results of the entry and exit analysis: for every probe of the run the
// value at the start (entry) and at the end (exit) of the analysis's time
// window, each the value of the sample nearest to that instant.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"

class CEntryExitResult : public CResultEntry<CEntryExitResult>
{
public:
    CEntryExitResult() = default;

    // Item 1 the entry value, item 2 the exit value (kUnsetValue while unset),
    // with 1; any other item kUnsetValue with 0.
    int GetValue(unsigned kind, double& value) const override;

    double GetEntryTemperature() const { return m_dEntry; }
    void SetEntryTemperature(double value) { m_dEntry = value; }
    double GetExitTemperature() const { return m_dExit; }
    void SetExitTemperature(double value) { m_dExit = value; }

private:
    double m_dEntry = kUnsetValue;
    double m_dExit = kUnsetValue;
};

class CEntryExitAnalysisResults : public CTableAnalysisResults<CEntryExitResult>
{
public:
    // Items of the analysis's flags.
    enum Item : unsigned { itemEntry = 0x1, itemExit = 0x2 };

    explicit CEntryExitAnalysisResults(CAnalysis* analysis);
    ~CEntryExitAnalysisResults() override;

    // Without a window every entry stays unset.
    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    // Every probe of the run over the window; the probe argument is not used.
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;
    // 0 whatever the table holds: this kind reports no results through the
    // common interface.
    int HasResults() const override { return CAnalysisResults::HasResults(); }

    // None when either index is out of range.
    CEntryExitResult* GetEntry(int probe, int column = 0) { return GetTableEntry(probe, column); }
    const CEntryExitResult* GetEntry(int probe, int column = 0) const { return GetTableEntry(probe, column); }
    // Sizes the table and gives every cell a default entry.
    void ResetTable(int probes, int columns);

private:
    int CalculateInternal(CVekfile* run, const CZoom* zoom, unsigned items);
};
