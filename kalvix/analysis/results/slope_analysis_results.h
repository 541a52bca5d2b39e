// Results of the slope analysis: per probe and calculation window (the whole
// zoom, one per oven zone or per zone range) the steepest rising and falling
// slope over a sliding time window with the times of their windows' centres,
// and regression slopes over the window, to the peak, from a first level to
// the peak and the steepest rise after a second level. Every slope is a
// least-squares slope of value against time in milliseconds, so it is in
// value units per millisecond. The rise/fall results drive one of these over
// per-probe windows of their own.
#pragma once

#include "kalvix/analysis/results/table_analysis_results.h"
#include "kalvix/analysis/results/result_entry.h"
#include "kalvix/foundation/milliseconds.h"

#include <memory>
#include <vector>

class CProbeResult;
class CSlopeAnalysisParameters;
class CZoneCalculation;

class CSlopeResult : public CResultEntry<CSlopeResult>
{
public:
    CSlopeResult();

    // Items 1, 2, 4, 8, 0x10 and 0x20 answer their value (kUnsetValue while unset)
    // with 1; any other item answers 0 with kUnsetValue.
    int GetValue(unsigned kind, double& value) const override;

    double GetSteepestRise() const { return m_dSteepestRise; }
    void SetSteepestRise(double slope) { m_dSteepestRise = slope; }
    const CMilliseconds& GetSteepestRiseTime() const { return m_steepestRiseTime; }
    void SetSteepestRiseTime(const CMilliseconds& time) { m_steepestRiseTime = time; }
    double GetSteepestFall() const { return m_dSteepestFall; }
    void SetSteepestFall(double slope) { m_dSteepestFall = slope; }
    const CMilliseconds& GetSteepestFallTime() const { return m_steepestFallTime; }
    void SetSteepestFallTime(const CMilliseconds& time) { m_steepestFallTime = time; }
    double GetOverallSlope() const { return m_dOverallSlope; }
    void SetOverallSlope(double slope) { m_dOverallSlope = slope; }
    double GetSlopeToPeak() const { return m_dSlopeToPeak; }
    void SetSlopeToPeak(double slope) { m_dSlopeToPeak = slope; }
    double GetSlopeFromLevelToPeak() const { return m_dSlopeFromLevelToPeak; }
    void SetSlopeFromLevelToPeak(double slope) { m_dSlopeFromLevelToPeak = slope; }
    double GetSteepestRiseAfterLevel() const { return m_dSteepestRiseAfterLevel; }
    void SetSteepestRiseAfterLevel(double slope) { m_dSteepestRiseAfterLevel = slope; }

    // Running regression sums of the overall slope, carried to the next
    // calculation of a run that is still growing.
    double GetSumTime() const { return m_dSumTime; }
    double GetSumValue() const { return m_dSumValue; }
    double GetSumTimeValue() const { return m_dSumTimeValue; }
    double GetSumTimeSquared() const { return m_dSumTimeSquared; }
    int GetPointCount() const { return m_nPointCount; }
    void SetRunningSums(double sumTime, double sumValue, double sumTimeValue, double sumTimeSquared, int count);

private:
    double m_dSteepestRise;
    CMilliseconds m_steepestRiseTime;
    double m_dSteepestFall;
    CMilliseconds m_steepestFallTime;
    double m_dOverallSlope;
    double m_dSlopeToPeak;
    double m_dSlopeFromLevelToPeak;
    double m_dSteepestRiseAfterLevel;
    double m_dSumTime = 0.0;
    double m_dSumValue = 0.0;
    double m_dSumTimeValue = 0.0;
    double m_dSumTimeSquared = 0.0;
    int m_nPointCount = 0;
};

class CSlopeAnalysisResults : public CTableAnalysisResults<CSlopeResult>
{
public:
    // Items of the analysis's flags.
    enum Item : unsigned { itemSteepestRise = 0x1, itemSteepestFall = 0x2, itemOverallSlope = 0x4,
                           itemSlopeToPeak = 0x8, itemSlopeFromLevelToPeak = 0x10,
                           itemSteepestRiseAfterLevel = 0x20 };
    // Alarm ids (the alarm rule types).
    enum AlarmId : unsigned { alarmRiseAbove = 0x1, alarmFallAbove = 0x2, alarmRiseAfter = 0x4,
                              alarmRiseBefore = 0x8, alarmFallAfter = 0x10, alarmFallBefore = 0x20 };

    explicit CSlopeAnalysisResults(CAnalysis* analysis);
    ~CSlopeAnalysisResults() override;

    // extra is non-zero when the owning analysis calculates over a window
    // of its own.
    int Calculate(CVekfile* run, unsigned items, CAnalysisParameters* parameters, int extra) override;
    int CalculateZoom(CVekfile* run, const CZoom* zoom, int probe, unsigned items, CAnalysisParameters* parameters,
                      int extra) override;

    // None when either index is out of range.
    CSlopeResult* GetSlopeResult(int probe, int window) { return GetTableEntry(probe, window); }
    const CSlopeResult* GetSlopeResult(int probe, int window) const { return GetTableEntry(probe, window); }
    void SetSlopeResult(int probe, int window, const CSlopeResult& entry) { m_table.SetAt(probe, window, entry); }
    // Sizes the table and gives every cell a default entry.
    void ResetTable(int probes, int windows) { ResetTableEntries(probes, windows); }

    // One window per table row used instead of the calculation windows;
    // While one lives, the slope analyses given, calculated together on the
    // same readings, share the steepest rise and fall their slides find: an
    // analysis that wants no item but those takes them where another of them
    // slid the same windows over the same samples before it, instead of
    // sliding again. The readings must not change while it lives.
    class CSharedSlides
    {
    public:
        // lanes: whether the rise/fall analyses' own slope analyses take
        // the lanes the slope analyses' slides keep.
        explicit CSharedSlides(const std::vector<CAnalysis*>& analyses, bool lanes = true);
        ~CSharedSlides();
        CSharedSlides(const CSharedSlides&) = delete;
        CSharedSlides& operator=(const CSharedSlides&) = delete;
        // Some of the analyses take what others slide (or the lanes they
        // kept).
        bool IsSharing() const { return m_sharing || !m_lanesTaken.empty(); }

        struct SStore;

    private:
        std::vector<const CSlopeAnalysisResults*> m_results;
        // The slope analyses of the rise/fall analyses among them.
        std::vector<const CAnalysis*> m_lanesTaken;
        bool m_sharing = false;
        std::unique_ptr<SStore> m_store;
    };
    // True for a slope analysis that takes shared slides (it wants no item
    // but the steepest rise and fall): it gains most when calculated after
    // the others.
    static bool TakesSharedSlides(const CAnalysis* analysis);
    // True for a rise/fall analysis whose slopes inside the rises and falls
    // take the lanes the slope analyses calculated with it kept: it gains
    // when calculated after them.
    static bool TakesSharedLanes(const CAnalysis* analysis);

    // not owned. The rise/fall results set it for one calculation and take
    // it back (none) afterwards.
    void SetProbeWindows(const std::vector<CZoom>* windows) { m_pProbeWindows = windows; }
    const std::vector<CZoom>* GetProbeWindows() const { return m_pProbeWindows; }

private:
    struct ProbeTrace;
    struct RegressionItems;
    struct FitSums;
    // Best slopes found so far in one window.
    struct WindowMaxima {
        double rise = -1.7976931348623157e308;
        long long riseTime = 0;
        bool riseFound = false;
        double fall = 1.7976931348623157e308;
        long long fallTime = 0;
        bool fallFound = false;
        double afterLevel = -1.7976931348623157e308;
        bool afterLevelFound = false;
    };
    // One sliding-window pass: window size in samples (single-interval
    // traces) and half its length in ms, and which slopes it looks for.
    struct SlideParameters {
        int count = 0;
        double halfMs = 0.0;
        bool rising = false;
        bool falling = false;
        bool afterLevel = false;
        double levelTime = 0.0;
        bool continuing = false;
        bool placeAtEnd = false;
        // The whole-window fits' sums to take on the way, if any.
        FitSums* sums = nullptr;
        // With afterLevel, where the probe first reaches `level` is found on
        // the way when the slide runs over the stretches of a single interval
        // (levelTime is set then), else it is levelTime already.
        const ProbeTrace* levelSearch = nullptr;
        double level = 0.0;
        // The slides' store of the analyses calculated with this one: the
        // slide keeps its lanes there, and (wanting only the steepest rise
        // and fall) leaves out stretches the lanes kept show cannot hold them.
        CSharedSlides::SStore* store = nullptr;
    };

    int CalculateInternal(CVekfile* run, const CZoom* zoom, int probe, unsigned items,
                          CAnalysisParameters* parameters, int extra);
    void RaiseAlarms(CVekfile* run, const CSlopeAnalysisParameters* parameters, CSlopeResult& entry, unsigned items,
                     int probe, int zone, const CZoneCalculation& zones);
    // The probe's values and sample times relative to origin, and the
    // window sizes in samples of a single-interval trace, into samples.
    static void CollectSamples(const CProbeResult& trace, const CMilliseconds& origin, long long riseWindow,
                               long long fallWindow, ProbeTrace& samples);
    static RegressionItems FitRegressionItems(const CProbeResult& trace, const CSlopeAnalysisParameters& parameters,
                                              const ProbeTrace& samples, int first, int last, bool continuing,
                                              const CSlopeResult* stored, CSlopeResult& entry, bool wantOverall,
                                              bool wantToPeak, bool wantLevelToPeak, FitSums* sums);
    // Slides the window over the centres first..last.
    static void Slide(const ProbeTrace& samples, int first, int last, const SlideParameters& slide,
                      WindowMaxima& maxima);

    const std::vector<CZoom>* m_pProbeWindows = nullptr;
};
