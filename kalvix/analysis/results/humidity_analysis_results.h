// Results of the humidity analysis. The humidity channels of a run (probes
// of measurement type 3, each read with the temperature of the probe just
// before it) are converted into the humidity unit of the parameters inside a
// private copy of the run, the humidity run; an inner maximum/minimum and an
// inner time-at-measurement analysis are then calculated on that copy and
// their alarms are copied back into the run. The values are read from the
// inner analyses; this object keeps no table of its own.
//
// The wet-and-dry-bulb variant first makes humidity channels of its own from
// pairs of temperature probes (a dry bulb and a wet bulb); those channels
// belong to the run and are saved with it.
#pragma once

#include "kalvix/analysis/analysis_results.h"
#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CMaximumMinimumAnalysis;
class CTimeAtMeasurementAnalysis;
class CHumidityAnalysisParameters;
class CProbeResult;

class CHumidityAnalysisResults : public CAnalysisResults
{
public:
    // Item bits.
    enum : unsigned {
        itemMaximumMinimum = 0x1,
        itemTimeAt = 0x2,
        // Handed to the inner time-at analysis as its item 0x20.
        itemTimeAtExtra = 0x4,
    };
    static constexpr int kHumidityType = 3;
    // The value a humidity sample gets when its temperature is the
    // uncomputable marker.
    static constexpr double kUncomputable = kLargestDouble;

    explicit CHumidityAnalysisResults(CAnalysis* analysis);
    ~CHumidityAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;
    // 1 when both inner analyses have results that report results.
    int HasResults() const override;
    // The maximum/minimum status unless it passed, else the time-at status
    // unless it passed, else 2.
    int GetPassFailStatus() const override;

    // The private copy of the run the inner analyses work on (none before
    // the first full calculation).
    CVekfile* GetHumidityRun() const { return m_pHumidityRun; }
    CMaximumMinimumAnalysis& GetMaximumMinimumAnalysis() const { return *m_pMaximumMinimum; }
    CTimeAtMeasurementAnalysis& GetTimeAtMeasurementAnalysis() const { return *m_pTimeAt; }

    // The probe just before a humidity channel, whose temperature the
    // channel is read with; none for another probe or at index 0.
    static CProbeResult* GetHumidityTemperatureProbe(const CVekfile* run, int index);

protected:
    // The conversion and the inner calculations; zoom none for a full one.
    int CalculateHumidity(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                          CAnalysisParameters* parameters);

private:
    void DeleteHumidityRun();
    void BuildHumidityRun(CVekfile* run, const std::vector<int>& probes);
    void UpdateHumidityRun(const CVekfile* run, const std::vector<int>& probes);
    void PrepareInner(CAnalysis& inner, CVekfile* humidityRun, bool rebuilt, const CZoom* zoom);
    void CalculateInner(const std::vector<CAnalysis*>& inner, const CVekfile& run, CVekfile& humidityRun);

    CVekfile* m_pHumidityRun = nullptr;
    std::unique_ptr<CMaximumMinimumAnalysis> m_pMaximumMinimum;
    std::unique_ptr<CTimeAtMeasurementAnalysis> m_pTimeAt;
    int m_nLastProbeCount = 0;
    int m_nLastZoneCount = 0;
};

class CWetAndDryBulbHumidityAnalysisResults : public CHumidityAnalysisResults
{
public:
    explicit CWetAndDryBulbHumidityAnalysisResults(CAnalysis* analysis);

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    // The label of a derived channel: "(#dry, #wet)".
    static CString MakeChannelLabel(int dryProbeNumber, int wetProbeNumber);

private:
    // Builds or extends the derived channels; the items in force after it.
    int PrepareChannels(CVekfile* run, unsigned& items, CAnalysisParameters*& parameters);
};
