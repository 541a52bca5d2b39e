// Results of the entry and exit analysis: for every probe of the run the
// value at the start (entry) and at the end (exit) of the analysis's time
// window, each the value of the sample nearest to that instant.
#pragma once

#include "kalvix/analysis/analysis_results.h"
#include "kalvix/analysis/c2d_array.h"
#include "kalvix/analysis/result.h"

class CEntryExitResult : public CResult
{
public:
    CEntryExitResult() = default;
    CEntryExitResult(const CEntryExitResult& other);
    CEntryExitResult& operator=(const CEntryExitResult& other);
    ~CEntryExitResult() override = default;

    void CopyFrom(const CResult* source) override;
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

class CEntryExitAnalysisResults : public CAnalysisResults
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
    // The row's entry; none past the last row.
    CResult* GetResult(int probe) override;
    // This analysis raises no alarms: 2 unless an entry carries alarm bits.
    int GetPassFailStatus() const override;

    // None when either index is out of range.
    CEntryExitResult* GetEntry(int probe, int column = 0);
    const CEntryExitResult* GetEntry(int probe, int column = 0) const;
    int GetRowCount() const { return m_table.GetRowCount(); }
    int GetColumnCount() const { return m_table.GetColumnCount(); }
    // Sizes the table and gives every cell a default entry.
    void ResetTable(int probes, int columns);

private:
    int CalculateInternal(CVekfile* run, const CZoom* zoom, unsigned items);

    C2DArray<CEntryExitResult> m_table;
};
