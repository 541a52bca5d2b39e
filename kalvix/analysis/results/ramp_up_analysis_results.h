// Results of the ramp-up analysis: from the moment each probe first reaches
// the ramp start temperature, the rate of change of its value over each of
// the consecutive time periods of the parameters (value units per
// millisecond), and the moment it reaches the nominal cure temperature,
// which is only checked against the time alarms. Two inner time-at-level
// analyses find the two moments.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"

#include <memory>
#include <vector>

class CRampUpAnalysisParameters;
class CTimeAtMeasurementAnalysis;
class CTimeAtMeasurementResult;

class CRampUpResult : public CResultEntry<CRampUpResult>
{
public:
    CRampUpResult() = default;

    // The rate for every item, with 1.
    int GetValue(unsigned kind, double& value) const override;

    double GetRate() const { return m_dRate; }
    void SetRate(double rate) { m_dRate = rate; }

private:
    double m_dRate = kUnsetValue;
};

class CRampUpAnalysisResults : public CTableAnalysisResults<CRampUpResult, 3>
{
public:
    // Items of the analysis's flags.
    enum Item : unsigned { itemRates = 0x1, itemCureTime = 0x2 };
    // Alarm bits of an entry.
    enum AlarmBit : unsigned { alarmRateAbove = 0x1, alarmCureTimeBelow = 0x2 };

    explicit CRampUpAnalysisResults(CAnalysis* analysis);
    ~CRampUpAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;
    // The cure-time analysis's status when it failed; else 0 when any rate
    // raised an alarm; else the cure-time status (2 without one).
    int GetPassFailStatus() const override;

    // None out of range.
    CRampUpResult* GetEntry(int probe, int period, int layer) { return GetTableEntry(probe, period, layer); }
    const CRampUpResult* GetEntry(int probe, int period, int layer) const
    {
        return GetTableEntry(probe, period, layer);
    }
    int GetPeriodCount() const { return m_table.GetSize2(); }

    CTimeAtMeasurementAnalysis* GetStartAnalysis() const { return m_pStart.get(); }
    CTimeAtMeasurementAnalysis* GetCureAnalysis() const { return m_pCure.get(); }

private:
    int CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                          CAnalysisParameters* parameters);
    // Sets the inner analysis's level and window and calculates it.
    void CalculateInner(CTimeAtMeasurementAnalysis& inner, CVekfile* run, double level, const CZoneCalculation& zones,
                        const CZoom* zoom, bool separateTabs, bool reset);
    void CalculateRates(CVekfile* run, const CRampUpAnalysisParameters* parameters,
                        const std::vector<unsigned>& probes, unsigned items);
    bool CanRaiseAlarms(const CVekfile* run, const CRampUpAnalysisParameters* parameters, int probe,
                        int& globalProbe) const;
    void RaiseRateAlarms(CVekfile* run, const CRampUpAnalysisParameters* parameters, CRampUpResult& entry,
                         unsigned items, int probe, int period);
    void RaiseCureTimeAlarms(CVekfile* run, const CRampUpAnalysisParameters* parameters,
                             CTimeAtMeasurementResult& entry, unsigned items, int probe);
    void ResetTable(int probes, int periods, int layers) { ResetTableEntries(probes, periods, layers); }

    std::unique_ptr<CTimeAtMeasurementAnalysis> m_pStart;
    std::unique_ptr<CTimeAtMeasurementAnalysis> m_pCure;
};
