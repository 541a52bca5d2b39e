// Results of the value analysis: per probe, window and cure schedule the
// cure value (percent of full cure the probe's heat gave, 100 being one of
// the schedule's cure points exactly), the times at or above the schedule's
// three cure temperatures and the peak; per probe and schedule a trace of
// the cure value growing over the run. The cure model fits two rate
// constants through the schedule's points: the time for full cure at T is
// t2 * exp(-k * (T - T2)), with the high constant at or above T2 and the
// low one below it.
#pragma once

#include "kalvix/foundation/c2d_array.h"
#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/probes/probe_result.h"

#include <memory>
#include <vector>

class CAnalysisParameters;
class CCureSchedule;
class CVantrelValueAnalysisParameters;

class CVantrelValueResult : public CResultEntry<CVantrelValueResult>
{
public:
    // Values above this stand for 10000 or more.
    static constexpr double kValueCap = 10000.0;

    CVantrelValueResult();

    // The cure value for every kind; the largest double above 9999.
    int GetValue(unsigned kind, double& value) const override;

    CMilliseconds GetTimeAboveHigh() const { return m_timeAboveHigh; }
    void SetTimeAboveHigh(const CMilliseconds& time) { m_timeAboveHigh = time; }
    CMilliseconds GetTimeAboveMid() const { return m_timeAboveMid; }
    void SetTimeAboveMid(const CMilliseconds& time) { m_timeAboveMid = time; }
    CMilliseconds GetTimeAboveLow() const { return m_timeAboveLow; }
    void SetTimeAboveLow(const CMilliseconds& time) { m_timeAboveLow = time; }
    // kUnsetValue when not set.
    double GetPeak() const { return m_dPeak; }
    void SetPeak(double peak) { m_dPeak = peak; }
    double GetCureValue() const { return m_dValue; }
    void SetCureValue(double value) { m_dValue = value; }
    // The last valid sample, carried to a live run's next calculation.
    double GetLastValidTemperature() const { return m_dLastValid; }
    void SetLastValidTemperature(double temperature) { m_dLastValid = temperature; }

private:
    CMilliseconds m_timeAboveHigh;
    CMilliseconds m_timeAboveMid;
    CMilliseconds m_timeAboveLow;
    double m_dPeak;
    double m_dValue;
    double m_dLastValid;
};

class CVantrelValueAnalysisResults : public CTableAnalysisResults<CVantrelValueResult, 3>
{
public:
    // Alarm flags of the entries.
    enum AlarmId : unsigned { alarmValueAbove = 0x1, alarmValueBelow = 0x2, alarmPeakAboveUpperLimit = 0x4 };
    // Warning flags of the entries.
    enum WarningId : unsigned { warningValueAbove = 0x8, warningValueBelowPassed = 0x10 };
    // Text codes of the alarms added to the run.
    static constexpr int kMessageValueBelow = 33067;
    static constexpr int kMessageValueAbove = 33068;
    static constexpr int kMessagePeakAboveLimit = 33069;

    explicit CVantrelValueAnalysisResults(CAnalysis* analysis);
    ~CVantrelValueAnalysisResults() override;

    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    // 1 done, 0 not done. No window: the parameters' zone calculation;
    // probe -1: every probe of the analysis's measurement type; no
    // parameters: the run recipe's.
    int CalculateValues(CVekfile* run, const CZoom* window, int probe, unsigned flags,
                        CAnalysisParameters* parameters);

    // None when any index is outside the table.
    CVantrelValueResult* GetResultAt(int probe, int window, int schedule)
    {
        return GetTableEntry(probe, window, schedule);
    }
    const CVantrelValueResult* GetResultAt(int probe, int window, int schedule) const
    {
        return GetTableEntry(probe, window, schedule);
    }
    // The cure value per sample of a probe and schedule. A run that is not
    // live keeps what its traces are calculated from (the readings the
    // calculation read, shared with the run, and the samples of each
    // window), not the traces: a trace is filled when it is first asked for,
    // with the values the calculation would have written.
    CProbeResult* GetValueTrace(int probe, int schedule);
    const CProbeResult* GetValueTrace(int probe, int schedule) const;
    // Sizes both tables and empties every entry and trace; nothing for a
    // size of 0 or below.
    void ResizeTables(int probes, int windows, int schedules);

    int GetProbeCount() const { return m_table.GetSize1(); }
    int GetWindowCount() const { return m_table.GetSize2(); }
    int GetScheduleCount() const { return m_table.GetSize3(); }

private:
    struct EntryInput;
    // One window's samples of a value trace still to be written.
    struct STracePass {
        std::shared_ptr<const CProbeResult> probe;
        std::shared_ptr<const CCureSchedule> schedule;
        int first = 0;
        int last = 0;
        int windowIndex = 0;
        unsigned flags = 0;
    };

    // One entry of one window: 0 when the schedule is missing or the window
    // holds no sample. With a pass given the trace is not written: the pass
    // takes the samples of the window instead.
    int CalculateEntry(const EntryInput& input, CVantrelValueResult& entry, STracePass* pass = nullptr) const;
    // The entry (and the trace, when the input has one) over the samples
    // first..last.
    void AccumulateEntry(const EntryInput& input, int first, int last, CVantrelValueResult& entry) const;
    // Writes the passes a trace still waits for.
    void FillValueTrace(int probe, int schedule) const;
    void CheckAlarms(CVekfile* run, const CVantrelValueAnalysisParameters* parameters, CVantrelValueResult& entry,
                     int probe, int alarmZone, int schedule) const;

    C2DArray<CProbeResult> m_traces;
    // Per probe and schedule (probe * schedules + schedule), the passes the
    // trace waits for, in the order of the calculation.
    mutable std::vector<std::vector<STracePass>> m_tracePasses;
};

// Points of the time needed for full cure from the hotter of point 1 and the
// upper limit down to the cooler of point 3 and the lower limit: times in
// milliseconds, temperatures in degrees C (both empty without a schedule).
// The points are put in order for the curve only. Returns the number of
// points, 0 without a schedule.
int CalculateCureCurve(const CCureSchedule* schedule, double step, std::vector<double>& times,
                       std::vector<double>& temperatures);
// The target takes the source's temperatures and limits and its times scaled
// to percent (cut to whole milliseconds): the iso-cure line of percent.
void ScaleCureSchedule(const CCureSchedule& source, double percent, CCureSchedule& target);
// The cure percent a temperature held for a duration gives; 0 below the
// schedule's lower limit or without a schedule.
double CalculateCureContribution(const CCureSchedule* schedule, double temperature, const CMilliseconds& duration);
// 1 when the value or peak breaks an active alarm rule of the parameters.
int IsVantrelValueOutOfLimits(const CVekfile* run, const CVantrelValueAnalysisParameters* parameters, double peak,
                              double value, int probe, int schedule);
