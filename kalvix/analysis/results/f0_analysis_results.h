// Results of the F0 analysis (and of the cook value, type code 24): per
// probe, window and lethality set the F value (the time at the set's
// reference temperature with the same lethal effect) and the number of
// decimal reductions, with per probe and set two traces of both growing
// sample by sample. The lethal rate of a sample at T is
// 10^((T - Tref) / z); the F value integrates it over time, and the
// trapezoid integral of it divided by the D value gives the reductions.
#pragma once

#include "kalvix/foundation/c2d_array.h"
#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/probes/probe_result.h"

#include <memory>

class CF0AnalysisParameters;

class CF0Result : public CResultEntry<CF0Result>
{
public:
    // Value kinds of GetValue.
    enum ValueKind : unsigned { valueFTime = 1, valueDecimalReductions = 2 };

    CF0Result();

    // Kind 1: the F time in milliseconds; kind 2: the decimal reductions;
    // other kinds kUnsetValue and 0.
    int GetValue(unsigned kind, double& value) const override;

    // The F value cut to whole milliseconds; unset without a calculation.
    CMilliseconds GetFTime() const { return m_fTime; }
    void SetFTime(const CMilliseconds& time) { m_fTime = time; }
    // kUnsetValue when not set.
    double GetDecimalReductions() const { return m_dDecimalReductions; }
    void SetDecimalReductions(double value) { m_dDecimalReductions = value; }
    // Carried to a live run's next calculation.
    double GetLastRate() const { return m_dLastRate; }
    void SetLastRate(double rate) { m_dLastRate = rate; }
    double GetTrapezoidSum() const { return m_dTrapezoidSum; }
    void SetTrapezoidSum(double sum) { m_dTrapezoidSum = sum; }
    double GetFValue() const { return m_dFValue; }
    void SetFValue(double value) { m_dFValue = value; }
    double GetRunningDecimalReductions() const { return m_dRunningReductions; }
    void SetRunningDecimalReductions(double value) { m_dRunningReductions = value; }
    double GetLastTemperature() const { return m_dLastTemperature; }
    void SetLastTemperature(double temperature) { m_dLastTemperature = temperature; }

    // The F time divided by the given time; 0 for a zero time or without F time.
    double GetFRatio(const CMilliseconds& time) const;

private:
    CMilliseconds m_fTime;
    double m_dDecimalReductions;
    double m_dLastRate = 0.0;
    double m_dTrapezoidSum = 0.0;
    double m_dFValue = 0.0;
    double m_dRunningReductions = 0.0;
    double m_dLastTemperature;
};

class CF0AnalysisResults : public CTableAnalysisResults<CF0Result, 3>
{
public:
    // Flag bits: the F value alarms; the decimal reductions and their alarms.
    enum Flag : unsigned { flagFValueAlarms = 0x1, flagDecimalReductions = 0x2 };
    // Alarm flags of the entries (the alarm ids of the parameters).
    enum AlarmId : unsigned { alarmFAbove = 0x1, alarmFBelow = 0x2, alarmReductionsAbove = 0x4,
                              alarmReductionsBelow = 0x8 };
    // Warning flags: a below-limit rule with its second switch that passed.
    enum WarningId : unsigned { warningFPassed = 0x10, warningReductionsPassed = 0x20 };
    // Text codes of the alarms added to the run.
    static constexpr int kMessageFAbove = 33073;
    static constexpr int kMessageFBelow = 33074;
    static constexpr int kMessageReductionsAbove = 33075;
    static constexpr int kMessageReductionsBelow = 33076;
    static constexpr int kMessageFAboveAlternative = 33093;
    static constexpr int kMessageFBelowAlternative = 33094;
    static constexpr int kMessageCookValueAbove = 34103;
    static constexpr int kMessageCookValueBelow = 34104;

    explicit CF0AnalysisResults(CAnalysis* analysis);
    ~CF0AnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    // 1 done, 0 not done. No window: the parameters' zone calculation;
    // probe -1: every probe of the analysis's measurement type; no
    // parameters: the run recipe's.
    int CalculateLethality(CVekfile* run, const CZoom* window, int probe, unsigned flags,
                           CAnalysisParameters* parameters);

    // None when any index is outside the tables.
    CF0Result* GetResultAt(int probe, int window, int set) { return GetTableEntry(probe, window, set); }
    const CF0Result* GetResultAt(int probe, int window, int set) const { return GetTableEntry(probe, window, set); }
    // The running traces of a probe and set. After a calculation over a
    // finished run they are worked out when first asked for (both of the
    // probe and set at once), from the run's samples as they stand then: a
    // survey's two traces per probe would otherwise double the memory of
    // its readings while nothing looks at them. Live runs write them as
    // they go.
    CProbeResult* GetFTrace(int probe, int set);
    const CProbeResult* GetFTrace(int probe, int set) const;
    CProbeResult* GetDecimalReductionTrace(int probe, int set);
    const CProbeResult* GetDecimalReductionTrace(int probe, int set) const;
    // Sizes the tables and empties every entry and trace.
    void ResizeTables(int probes, int windows, int sets);

    int GetProbeCount() const { return m_table.GetSize1(); }
    int GetWindowCount() const { return m_table.GetSize2(); }
    int GetSetCount() const { return m_table.GetSize3(); }

private:
    struct EntryInput;
    struct DeferredTraces;

    // One entry of one window: 0 when the window holds no sample.
    static int CalculateEntry(const EntryInput& input, CF0Result& entry);
    // Writes the traces of the probe and set that wait for it (nothing when
    // none wait), or every waiting trace.
    void WriteDeferredTraces(int probe, int set) const;
    void WriteAllDeferredTraces() const;
    void CheckAlarms(CVekfile* run, const CF0AnalysisParameters* parameters, CF0Result& entry, unsigned flags,
                     int probe, int alarmZone, int set) const;

    // Written when first asked for, hence mutable.
    mutable C2DArray<CProbeResult> m_fTraces;
    mutable C2DArray<CProbeResult> m_reductionTraces;
    // What the waiting traces are worked out from; none when none wait.
    mutable std::unique_ptr<DeferredTraces> m_deferred;
};

// 1 when x breaks an active alarm rule of the parameters for the probe and
// set: with flags 1 x is an F time in milliseconds (rules 1 and 2), with
// flags 2 a number of decimal reductions (rules 4 and 8). A running value
// partway through the run (lowerLimits false) is judged by the upper limits
// alone: it has yet to gather what a lower limit asks of the whole run.
int IsF0OutOfLimits(const CVekfile* run, const CF0AnalysisParameters* parameters, unsigned flags, double x,
                    int probe, int set, bool lowerLimits = true);
