// The results of a wave-solder run: preheat, slopes, rise and peak from inner
// analyses of the board probes, and per probe and solder wave the contact
// with the wave (time, start, length, temperature swing), with the line
// speed, the parallelism of each wave and the total contact time per probe.
// Only ovens of type 3 (a wave machine with contact sensors: probes 0 to 2
// are the fixture probes, the contact data count from probe 3) and type 5
// are analysed.
#pragma once

#include "kalvix/analysis/results/maximum_minimum_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/analysis/results/rise_fall_analysis_results.h"
#include "kalvix/analysis/results/slope_analysis_results.h"
#include "kalvix/analysis/results/time_at_measurement_analysis_results.h"
#include "kalvix/foundation/c2d_array.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/milliseconds.h"

#include <vector>

class CWaveSolderAnalysisParameters;

class CWaveSolderResult : public CResultEntry<CWaveSolderResult>
{
public:
    static constexpr long long kNoTime = 0x7FFFFFFFFFFFFFFFLL;

    // 0x4 temperature difference, 0x20 contact time, 0x40 parallelism,
    // 0x80 line speed, 0x100 contact length; kUnsetValue and 0 for any other.
    int GetValue(unsigned item, double& value) const override;

    CMilliseconds GetContactTime() const { return m_contactTime; }
    CMilliseconds GetParallelism() const { return m_parallelism; }

    CMilliseconds m_parallelism{kNoTime};
    CMilliseconds m_contactTime{kNoTime};
    CMilliseconds m_contactStart{kNoTime};
    double m_dContactLength = kUnsetValue;   // millimetres
    double m_dTemperatureDifference = kUnsetValue;
    double m_dLineSpeed = kUnsetValue;
};

class CWaveSolderAnalysisResults : public CAnalysisResults
{
public:
    static constexpr int kType = 23;
    // Alarm types of the wave-solder alarm list and their messages.
    enum AlarmType : int { alarmTemperatureDrop = 1, alarmContactLong = 2, alarmContactShort = 4,
                           alarmSpeedHigh = 8, alarmSpeedLow = 16, alarmParallelism = 32, alarmWaveDeltaT = 64 };

    explicit CWaveSolderAnalysisResults(CAnalysis* analysis);

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;
    CResult* GetProbeResult(int probe, unsigned item, int extra) override;
    CResult* GetResult(int probe) override;
    double GetResultValue(int probe, unsigned item, int extra) override;
    int HasResults() const override;
    int GetPassFailStatus() const override;

    // None for wave 1 without a second wave, or out of range.
    CWaveSolderResult* GetEntry(int probe, int wave);
    // None until the first calculation (and wave 1 without a second wave).
    CWaveSolderResult* GetFixtureEntry(int index);
    CWaveSolderResult* GetOverallEntry();
    CWaveSolderResult* GetWaveEntry(int wave);
    // The largest 64-bit count outside the rows.
    CMilliseconds GetTotalContactTime(int row) const;
    int GetProbeCount() const { return m_table.GetRowCount(); }
    int HasSecondWave() const { return m_bSecondWave; }

    CMaximumMinimumAnalysisResults& GetPreheatResults() { return m_preheat; }
    CMaximumMinimumAnalysisResults& GetPeakResults() { return m_peak; }
    CSlopeAnalysisResults& GetSlopeResults() { return m_slope; }
    CRiseFallAnalysisResults& GetRiseFallResults() { return m_riseFall; }

private:
    // delaySource: the parameters whose wave delay counts (the recipe's when
    // the analysis brought parameters of its own).
    int CalculateWaves(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                       CWaveSolderAnalysisParameters* parameters, const CWaveSolderAnalysisParameters* delaySource);
    // The steps of CalculateWaves.
    void ResetWaveResults(int count);
    void CalculateFixtureDifferences(CVekfile* run, CWaveSolderAnalysisParameters* parameters, unsigned items,
                                     int count, long long waveTime, long long preheatStart, long long s0);
    void SumTotalContactTimes(int count);
    void CheckAlarms(CVekfile* run, const CWaveSolderAnalysisParameters& parameters, CWaveSolderResult& entry,
                     unsigned items, int probe, int wave) const;

    CMaximumMinimumAnalysisResults m_preheat;
    CSlopeAnalysisResults m_slope;
    CRiseFallAnalysisResults m_riseFall;
    CTimeAtMeasurementAnalysisResults m_timeAt;
    CMaximumMinimumAnalysisResults m_peak;
    C2DArray<CWaveSolderResult> m_table;
    CWaveSolderResult m_overall;
    CWaveSolderResult m_fixture[3];
    CWaveSolderResult m_waves[2];
    std::vector<CMilliseconds> m_totalContactTimes;
    int m_bCalculated = 0;
    int m_bSecondWave = 0;
};
