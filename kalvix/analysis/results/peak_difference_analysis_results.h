// Results of the peak difference analysis: per calculation window the step
// at which the spread across the probes (largest minus smallest value) is
// greatest, with the probes (and, when runs are compared, the runs) that
// held the two extremes. Also builds minimum/middle/maximum envelope traces
// of selected probes for the tolerance-curve wizards.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/foundation/milliseconds.h"

#include <memory>
#include <string>
#include <vector>

class CPeakDifferenceAnalysisParameters;
class CProbeResult;
class CUnitsFormatter;
class CZoneCalculation;

// The heading of the column of range bars (each result's lowest and highest
// reading, in its probe's or run's row): "Range (°C)" in the display unit.
// The result grid, the printed report and the export name it alike.
std::string PeakDifferenceRangeHeading(const CUnitsFormatter& units);

class CPeakDifferenceResult : public CResultEntry<CPeakDifferenceResult>
{
public:
    // Everything 0, not valid.
    CPeakDifferenceResult();
    // A calculated entry: valid, no alarm flags.
    CPeakDifferenceResult(double peakDifference, const CMilliseconds& time, double minimum, int minimumRun,
                          int minimumProbe, double maximum, int maximumRun, int maximumProbe);

    // The peak difference, whatever kind is asked.
    int GetValue(unsigned kind, double& value) const override;

    double GetPeakDifference() const { return m_dPeakDifference; }
    const CMilliseconds& GetTime() const { return m_time; }
    double GetMinimumValue() const { return m_dMinimum; }
    // 1 when probes of one run are compared; else the 1-based position of
    // the run among the runs holding the probe.
    int GetMinimumRun() const { return m_nMinimumRun; }
    int GetMinimumProbe() const { return m_nMinimumProbe; }   // probe number
    double GetMaximumValue() const { return m_dMaximum; }
    int GetMaximumRun() const { return m_nMaximumRun; }
    int GetMaximumProbe() const { return m_nMaximumProbe; }   // probe number

private:
    double m_dPeakDifference = 0.0;
    CMilliseconds m_time;
    double m_dMinimum = 0.0;
    int m_nMinimumRun = 0;
    int m_nMinimumProbe = 0;
    double m_dMaximum = 0.0;
    int m_nMaximumRun = 0;
    int m_nMaximumProbe = 0;
};

class CPeakDifferenceAnalysisResults : public CTableAnalysisResults<CPeakDifferenceResult>
{
public:
    enum AlarmId : unsigned { alarmDifferenceAbove = 0x1, alarmTimeLater = 0x2, alarmTimeEarlier = 0x4 };
    enum MessageId { msgDifferenceAbove = 33029, msgTimeLater = 33030, msgTimeEarlier = 33031 };

    explicit CPeakDifferenceAnalysisResults(CAnalysis* analysis);
    ~CPeakDifferenceAnalysisResults() override;

    // The windowed calculation.
    int CalculateZoomWithOptions(CVekfile* run, const CZoom* zoom, int probe, CAnalysisParameters* parameters,
                                 CAnalysisDisplayOptions* options) override;
    // The whole run, without display options (probes of one run compared).
    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    // The cell of row 0, column 0 whatever probe is asked for.
    CResult* GetResult(int probe) override;
    // 0 whatever the grid holds: this kind reports no results through the
    // common interface.
    int HasResults() const override { return CAnalysisResults::HasResults(); }

    // Without parameters the run's recipe parameters are used; without
    // display options the runs are not compared with each other. 0 when the
    // calculation cannot run (no run, oven, parameters, probe or window, or
    // fewer than two probes to compare).
    int CalculatePeakDifference(CVekfile* run, const CZoom* zoom, int probe, CAnalysisParameters* parameters,
                                CAnalysisDisplayOptions* options);

    // Row 0 when probes of one run are compared, one row per probe when runs
    // are; one column per calculation window. None outside the grid.
    CPeakDifferenceResult* GetResultAt(int row, int column) { return GetTableEntry(row, column); }
    const CPeakDifferenceResult* GetResultAt(int row, int column) const { return GetTableEntry(row, column); }
    CPeakDifferenceResult* GetZoneResult(int column) { return GetResultAt(0, column); }
    // Sizes the grid and empties every cell; nothing for a size of 0 or below.
    void ResizeResults(int rows, int columns);

    // Clears and re-derives the entry's alarm flags and appends the alarms
    // raised to the run. zone is the window index, -1 for the whole run.
    void CheckAlarms(CVekfile* run, const CPeakDifferenceAnalysisParameters* parameters, CPeakDifferenceResult* entry,
                     int minimumProbe, int maximumProbe, int zone, const CZoneCalculation& zones) const;

    // Minimum, middle and maximum traces over the probes of the measurement
    // type, stepped at the smallest sample interval in the window; resampled
    // to points samples when points is not 0. Without a selection every
    // probe takes part; with one, the probes whose entry (one per probe
    // index) is not 0. Empty when nothing (or fewer than two samples)
    // results.
    static std::vector<std::unique_ptr<CProbeResult>> BuildEnvelopeTraces(const CVekfile* run, int measurementType,
                                                                          const std::vector<int>* selection,
                                                                          int points, const CZoom* window,
                                                                          int keepGaps);
};
