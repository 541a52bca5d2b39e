// Results of the maximum/minimum analysis: per probe and zone (or window)
// the highest and lowest reading with the times they were first reached,
// mean, mode, standard deviation, deviations from the nominal and the
// probe's own delta T; per window the spread across the probes, the overall
// delta T and the window alarms. Other results classes embed this one to
// reuse its calculation.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/foundation/milliseconds.h"

#include <memory>
#include <vector>

class CAlarm;
class CMaximumMinimumAnalysisParameters;
class CProbeResult;
class CZoneCalculation;

class CMaximumMinimumResult : public CResultEntry<CMaximumMinimumResult>
{
public:
    // The bits under which GetValue answers a field.
    enum ValueKind : unsigned { valueMaximum = 0x1, valueMinimum = 0x2, valueMaximumDeviation = 0x4,
                                valueStandardDeviation = 0x8, valueMean = 0x10, valueMode = 0x20,
                                valueDeltaT = 0x80 };

    CMaximumMinimumResult();

    int GetValue(unsigned kind, double& value) const override;

    double GetMaximum() const { return m_dMaximum; }
    void SetMaximum(double value) { m_dMaximum = value; }
    double GetMinimum() const { return m_dMinimum; }
    void SetMinimum(double value) { m_dMinimum = value; }
    double GetMean() const { return m_dMean; }
    void SetMean(double value) { m_dMean = value; }
    double GetMode() const { return m_dMode; }
    void SetMode(double value) { m_dMode = value; }
    double GetMaximumDeviation() const { return m_dMaximumDeviation; }
    void SetMaximumDeviation(double value) { m_dMaximumDeviation = value; }
    double GetMinimumDeviation() const { return m_dMinimumDeviation; }
    void SetMinimumDeviation(double value) { m_dMinimumDeviation = value; }
    double GetStandardDeviation() const { return m_dStandardDeviation; }
    void SetStandardDeviation(double value) { m_dStandardDeviation = value; }
    const CMilliseconds& GetTimeOfMaximum() const { return m_timeOfMaximum; }
    void SetTimeOfMaximum(const CMilliseconds& time) { m_timeOfMaximum = time; }
    const CMilliseconds& GetTimeOfMinimum() const { return m_timeOfMinimum; }
    void SetTimeOfMinimum(const CMilliseconds& time) { m_timeOfMinimum = time; }
    double GetDeltaT() const { return m_dDeltaT; }
    void SetDeltaT(double value) { m_dDeltaT = value; }

private:
    double m_dMaximum;
    double m_dMinimum;
    double m_dMean;
    double m_dMode;
    double m_dMaximumDeviation;
    double m_dMinimumDeviation;
    double m_dStandardDeviation;
    CMilliseconds m_timeOfMaximum;
    CMilliseconds m_timeOfMinimum;
    double m_dDeltaT;
};

// The values of one zone or window that span the probes.
class CMaximumMinimumOverallResult : public CObject
{
public:
    CMaximumMinimumOverallResult();
    CMaximumMinimumOverallResult(const CMaximumMinimumOverallResult& other) = default;
    CMaximumMinimumOverallResult& operator=(const CMaximumMinimumOverallResult& other) = default;
    ~CMaximumMinimumOverallResult() override = default;

    const CMilliseconds& GetThresholdTime() const { return m_thresholdTime; }
    void SetThresholdTime(const CMilliseconds& time) { m_thresholdTime = time; }
    double GetSpread() const { return m_dSpread; }
    void SetSpread(double value) { m_dSpread = value; }
    double GetDeltaT() const { return m_dDeltaT; }
    void SetDeltaT(double value) { m_dDeltaT = value; }
    unsigned GetAlarmFlags() const { return m_nAlarmFlags; }
    void SetAlarmFlags(unsigned flags) { m_nAlarmFlags = flags; }
    int GetThresholdSearch() const { return m_bThresholdSearch; }
    void SetThresholdSearch(int search) { m_bThresholdSearch = search; }

    // Table rows (probe positions) at the highest and lowest value.
    std::vector<int> m_spreadHigh;
    std::vector<int> m_spreadLow;
    std::vector<int> m_deltaTHigh;
    std::vector<int> m_deltaTLow;

private:
    CMilliseconds m_thresholdTime;
    double m_dSpread;
    double m_dDeltaT;
    unsigned m_nAlarmFlags = 0;
    int m_bThresholdSearch = 0;
};

class CMaximumMinimumAnalysisResults : public CTableAnalysisResults<CMaximumMinimumResult>
{
public:
    // Flag bits of the analysis choosing what is computed.
    enum Flag : unsigned { flagMaximum = 0x1, flagMinimum = 0x2, flagDeviation = 0x4, flagStandardDeviation = 0x8,
                           flagMean = 0x10, flagMode = 0x20, flagSpread = 0x40, flagDeltaT = 0x80 };
    // Alarm ids of the entries and of the windows.
    enum AlarmId : unsigned { alarmMaximumAbove = 0x1, alarmMinimumBelow = 0x2, alarmDeviation = 0x4,
                              alarmMaximumDeviation = 0x8, alarmMinimumDeviation = 0x10, alarmMeanAbove = 0x20,
                              alarmMeanBelow = 0x40, alarmStandardDeviation = 0x80, alarmMaximumBelow = 0x100,
                              alarmSpread = 0x200, alarmDeltaT = 0x800 };
    // Value kind of GetResultValue for the first window's spread.
    static constexpr unsigned kSpreadValue = 0x40;

    explicit CMaximumMinimumAnalysisResults(CAnalysis* analysis);
    ~CMaximumMinimumAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;
    double GetResultValue(int probe, unsigned item, int extra) override;
    int GetPassFailStatus() const override;

    using CTableAnalysisResults::GetResult;
    CMaximumMinimumResult* GetResult(int row, int column) { return GetTableEntry(row, column); }
    const CMaximumMinimumResult* GetResult(int row, int column) const { return GetTableEntry(row, column); }
    void SetResult(int row, int column, const CMaximumMinimumResult& entry) { m_table.SetAt(row, column, entry); }
    // Sizes the table (keeping what both sizes allow), empties every entry
    // and gives every column a fresh overall result; nothing for a size
    // of 0 or below.
    void Reset(int rows, int columns);

    // Message of the maximum-above-limit alarm: 1 for the alternate one.
    int GetAlternateMessage() const { return m_bAlternateMessage; }
    void SetAlternateMessage(int alternate) { m_bAlternateMessage = alternate; }

    int GetWindowCount() const { return static_cast<int>(m_overall.size()); }
    // None out of range.
    const CMaximumMinimumOverallResult* GetOverallResult(int window) const;
    CMaximumMinimumOverallResult* GetOverallResult(int window);

    // Per window; 0 out of range.
    double GetSpread(int window) const;
    double GetDeltaT(int window) const;
    CMilliseconds GetThresholdTime(int window) const;
    // Counts (0 out of range) and elements (-1 out of range) of the lists.
    int GetSpreadHighProbeCount(int window) const;
    int GetSpreadHighProbe(int window, int position) const;
    int GetSpreadLowProbeCount(int window) const;
    int GetSpreadLowProbe(int window, int position) const;
    int GetDeltaTHighProbeCount(int window) const;
    int GetDeltaTHighProbe(int window, int position) const;
    int GetDeltaTLowProbeCount(int window) const;
    int GetDeltaTLowProbe(int window, int position) const;

    // Where a limit of the parameters, given for a zone (-1: every zone),
    // is checked on the run: over every window the results are calculated
    // in, over its zone's (or zone range's) window only, which is then
    // given, or nowhere (a zone the calculation has no window of).
    enum class ERuleSpan { everywhere, inWindow, nowhere };
    static ERuleSpan GetRuleSpan(const CVekfile* run, const CMaximumMinimumAnalysisParameters& parameters, int zone,
                                 int measurementType, CZoom& window);

    // While one lives, the maximum/minimum analyses given, calculated
    // together on the same readings, share the extremes their scans find:
    // one that wants no statistic of the readings but the extremes (no mean,
    // standard deviation or mode) takes a probe's extremes in a window, with
    // their times and the threshold's, where another of them scanned the
    // same samples of the same trace the same way before it, instead of
    // scanning again. Never for a live run. The readings must not change
    // while it lives.
    class CSharedScans
    {
    public:
        explicit CSharedScans(const std::vector<CAnalysis*>& analyses);
        ~CSharedScans();
        CSharedScans(const CSharedScans&) = delete;
        CSharedScans& operator=(const CSharedScans&) = delete;
        // Some of the analyses take what others scan.
        bool IsSharing() const { return m_store != nullptr; }

        struct SStore;

    private:
        std::vector<const CMaximumMinimumAnalysisResults*> m_results;
        std::unique_ptr<SStore> m_store;
    };
    // True for a maximum/minimum analysis that takes shared scans (it wants
    // no statistic but the extremes): it gains most when calculated after
    // the others.
    static bool TakesSharedScans(const CAnalysis* analysis);

    int HasWindowAlarm(int window) const;
    int AreWindowAlarmFlagsSet(unsigned bits, int window) const;
    void AddWindowAlarmFlags(unsigned bits, int window);
    void ClearWindowAlarmFlags(int window);

private:
    int CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                          CAnalysisParameters* parameters);
    // Spread of the probes in one window (step over the table rows, or the
    // run's spread at the threshold time).
    void CalculateSpread(const CVekfile* run, int window, int spreadMode, const std::vector<unsigned>& rowProbes);
    // The first window's delta T across the probes.
    void CalculateOverallDeltaT(const CVekfile* run, const std::vector<unsigned>& rowProbes);
    void CheckEntryAlarms(CVekfile* run, const CMaximumMinimumAnalysisParameters* parameters,
                          CMaximumMinimumResult& entry, unsigned items, int probe, int window,
                          const CZoneCalculation& zones);
    void CheckWindowAlarms(CVekfile* run, const CMaximumMinimumAnalysisParameters* parameters, unsigned items,
                           int window, const CZoneCalculation& zones);
    // Whether an alarm rule's zone lets it take part in a window's check.
    static bool IsRuleInWindow(const CVekfile* run, const CMaximumMinimumAnalysisParameters* parameters, int zone,
                               int window, const CZoneCalculation& zones);
    // Whether the run's values are checked against the alarm rules at all
    // (an oven and an active rule).
    static bool ChecksAlarms(const CVekfile* run, const CMaximumMinimumAnalysisParameters* parameters);
    void FillAlarmRecord(CAlarm& alarm, const CVekfile* run, int window, const CZoneCalculation& zones) const;

    std::vector<CMaximumMinimumOverallResult> m_overall;
    int m_bAlternateMessage = 0;
};
