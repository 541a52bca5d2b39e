#pragma once
// How the analysis view and the result grids show one analysis kind: sort
// column, grid orientation, the tab dot colours and the kind's show/hide
// switches. Not stored in run files; the options file remembers them.
//
// The show/hide switches of a kind are numbered by the kind's enum and held
// in one list, so that the options file can walk them by table.

#include "platform/afx/types.h"

#include <cstdint>
#include <vector>

class CProcessFile;

class CAnalysisDisplayOptions
{
public:
    CAnalysisDisplayOptions() = default;
    virtual ~CAnalysisDisplayOptions() = default;

    // The base fields only: the six settings, the tab colours and the view
    // switch value. Kinds with fields to copy override it and call it first.
    virtual void CopyTo(CAnalysisDisplayOptions* target) const;

    int GetSortBy() const { return m_sortBy; }
    void SetSortBy(int v) { m_sortBy = v; }
    int GetGridOrientation() const { return m_gridOrientation; }
    void SetGridOrientation(int v) { m_gridOrientation = v; }
    int IsOrientationSwitchable() const { return m_orientationSwitchable; }
    void SetOrientationSwitchable(int v) { m_orientationSwitchable = v; }
    int IsViewSwitchOffered() const { return m_viewSwitchOffered; }
    int GetViewSwitchState() const { return m_viewSwitchState; }
    void SetViewSwitchState(int v) { m_viewSwitchState = v; }
    int GetViewSwitchValue() const { return m_viewSwitchValue; }
    void SetViewSwitchValue(int v) { m_viewSwitchValue = v; }
    int GetShowDotsOnTabs() const { return m_showDotsOnTabs; }
    void SetShowDotsOnTabs(int v) { m_showDotsOnTabs = v; }

    void SetTabColourCount(int n) { m_tabColours.assign(n > 0 ? n : 0, 0); }
    void SetTabColour(int index, std::uint32_t colour)
    {
        if (index >= 0 && index < static_cast<int>(m_tabColours.size()))
            m_tabColours[index] = colour;
    }
    std::uint32_t GetTabColour(int index) const
    {
        if (m_tabColours.empty())
            return 0;
        return (index >= 0 && index < static_cast<int>(m_tabColours.size())) ? m_tabColours[index] : m_tabColours[0];
    }
    int GetTabColourCount() const { return static_cast<int>(m_tabColours.size()); }

    // The kind's show/hide switches (numbered by the kind's enum).
    int GetSwitch(int which) const
    {
        return (which >= 0 && which < static_cast<int>(m_switches.size())) ? m_switches[which] : 0;
    }
    void SetSwitch(int which, int value)
    {
        if (which >= 0 && which < static_cast<int>(m_switches.size()))
            m_switches[which] = value;
    }
    int GetSwitchCount() const { return static_cast<int>(m_switches.size()); }

protected:
    // The base fields only: the six settings, the tab colours and the view
    // switch value (the kind's switches stay as the target has them).
    void CopyBaseTo(CAnalysisDisplayOptions* target) const
    {
        if (!target || target == this)
            return;
        target->m_sortBy = m_sortBy;
        target->m_viewSwitchState = m_viewSwitchState;
        target->m_gridOrientation = m_gridOrientation;
        target->m_viewSwitchOffered = m_viewSwitchOffered;
        target->m_orientationSwitchable = m_orientationSwitchable;
        target->m_showDotsOnTabs = m_showDotsOnTabs;
        target->m_tabColours = m_tabColours;
        target->m_viewSwitchValue = m_viewSwitchValue;
    }

    void Init(std::vector<int> switchDefaults, std::vector<std::uint32_t> tabColours)
    {
        m_switches = std::move(switchDefaults);
        m_tabColours = std::move(tabColours);
    }

    int m_sortBy = 0;
    int m_viewSwitchState = 1;
    int m_gridOrientation = 1;
    int m_viewSwitchOffered = 0;
    int m_orientationSwitchable = 1;
    int m_showDotsOnTabs = 1;
    std::vector<std::uint32_t> m_tabColours{0};
    int m_viewSwitchValue = -1;
    std::vector<int> m_switches;
};

inline void CAnalysisDisplayOptions::CopyTo(CAnalysisDisplayOptions* target) const
{
    CopyBaseTo(target);
}

class CMaximumMinimumAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowMaximumMeasurement, kShowTimeReachedMaximum, kShowMinimumMeasurement, kShowTimeReachedMinimum,
           kShowDeviation, kShowStandardDeviation, kShowMeanMeasurement, kShowDeltaT, kSwitches };
    CMaximumMinimumAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x008080}); }

    // Copies the base fields only.
    void CopyTo(CAnalysisDisplayOptions* target) const override { CopyBaseTo(target); }

    int GetShowMaximum() const { return GetSwitch(kShowMaximumMeasurement); }
    void SetShowMaximum(int v) { SetSwitch(kShowMaximumMeasurement, v); }
    int GetShowTimeMaximumReached() const { return GetSwitch(kShowTimeReachedMaximum); }
    void SetShowTimeMaximumReached(int v) { SetSwitch(kShowTimeReachedMaximum, v); }
    int GetShowMinimum() const { return GetSwitch(kShowMinimumMeasurement); }
    void SetShowMinimum(int v) { SetSwitch(kShowMinimumMeasurement, v); }
    int GetShowTimeMinimumReached() const { return GetSwitch(kShowTimeReachedMinimum); }
    void SetShowTimeMinimumReached(int v) { SetSwitch(kShowTimeReachedMinimum, v); }
    int GetShowDeviation() const { return GetSwitch(kShowDeviation); }
    void SetShowDeviation(int v) { SetSwitch(kShowDeviation, v); }
    int GetShowStandardDeviation() const { return GetSwitch(kShowStandardDeviation); }
    void SetShowStandardDeviation(int v) { SetSwitch(kShowStandardDeviation, v); }
    int GetShowMean() const { return GetSwitch(kShowMeanMeasurement); }
    void SetShowMean(int v) { SetSwitch(kShowMeanMeasurement, v); }
    int GetShowDeltaT() const { return GetSwitch(kShowDeltaT); }
    void SetShowDeltaT(int v) { SetSwitch(kShowDeltaT, v); }
};

// Per-threshold switch lists (time above/below and time reached). The list
// operations answer 0 for an index at or past the end and refuse a negative
// one (invalid-argument exception).
class CThresholdDisplayOptions : public CAnalysisDisplayOptions
{
public:
    std::vector<int> m_showTimeAt;      // one per threshold
    std::vector<int> m_showTimeReached; // one per threshold

protected:
    static int AddEntry(std::vector<int>& list, int value);
    static int GetEntry(const std::vector<int>& list, int index);
    static int SetEntry(std::vector<int>& list, int index, int value);
    static int RemoveEntry(std::vector<int>& list, int index);
    // Grows the list to n with the value or cuts it; with fill every entry
    // then holds the value.
    static void ResizeList(std::vector<int>& list, int n, int value, int fill);
    // Both lists follow the level count of the recipe's time-at parameters of
    // type code 3 and the instance (nothing without them): when it differs
    // from knownCount, both take that length and the entries from knownCount
    // on become 1.
    void MatchLevelCount(const CProcessFile* processFile, int knownCount, int instance);
};

class CTimeAtMeasurementAnalysisDisplayOptions : public CThresholdDisplayOptions
{
public:
    CTimeAtMeasurementAnalysisDisplayOptions()
    {
        Init({}, {0xFF00FF});
        m_viewSwitchValue = 0;
    }

    int AddShowTimeAboveBelow(int v) { return AddEntry(m_showTimeAt, v); }
    int AddShowTimeReached(int v) { return AddEntry(m_showTimeReached, v); }
    int GetShowTimeAboveBelow(int level) const { return GetEntry(m_showTimeAt, level); }
    int GetShowTimeReached(int level) const { return GetEntry(m_showTimeReached, level); }
    int SetShowTimeAboveBelow(int level, int v) { return SetEntry(m_showTimeAt, level, v); }
    int SetShowTimeReached(int level, int v) { return SetEntry(m_showTimeReached, level, v); }
    int GetShowTimeAboveBelowCount() const { return static_cast<int>(m_showTimeAt.size()); }
    int GetShowTimeReachedCount() const { return static_cast<int>(m_showTimeReached.size()); }
    void ClearShowTimeAboveBelow() { m_showTimeAt.clear(); }
    void ClearShowTimeReached() { m_showTimeReached.clear(); }
    void ResizeShowTimeAboveBelow(int n, int v, int overwrite) { ResizeList(m_showTimeAt, n, v, overwrite); }
    void ResizeShowTimeReached(int n, int v, int overwrite) { ResizeList(m_showTimeReached, n, v, overwrite); }
    void SyncLevelCount(const CProcessFile* processFile, int currentCount, int instance)
    {
        MatchLevelCount(processFile, currentCount, instance);
    }
};

class CHumidityAnalysisDisplayOptions : public CThresholdDisplayOptions
{
public:
    enum { kShowMaximumMeasurement, kShowMinimumMeasurement, kShowMeanMeasurement, kSwitches };
    CHumidityAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x00C800}); }

    // Copies the base fields only.
    void CopyTo(CAnalysisDisplayOptions* target) const override { CopyBaseTo(target); }

    int GetShowMaximum() const { return GetSwitch(kShowMaximumMeasurement); }
    void SetShowMaximum(int v) { SetSwitch(kShowMaximumMeasurement, v); }
    int GetShowMinimum() const { return GetSwitch(kShowMinimumMeasurement); }
    void SetShowMinimum(int v) { SetSwitch(kShowMinimumMeasurement, v); }
    int GetShowMean() const { return GetSwitch(kShowMeanMeasurement); }
    void SetShowMean(int v) { SetSwitch(kShowMeanMeasurement, v); }

    int AddShowTimeAt(int v) { return AddEntry(m_showTimeAt, v); }
    int GetShowTimeAtCount() const { return static_cast<int>(m_showTimeAt.size()); }
    int GetShowTimeAt(int index) const { return GetEntry(m_showTimeAt, index); }
    int SetShowTimeAt(int index, int v) { return SetEntry(m_showTimeAt, index, v); }
    int RemoveShowTimeAt(int index) { return RemoveEntry(m_showTimeAt, index); }
    void ClearShowTimeAt() { m_showTimeAt.clear(); }
    void SetShowTimeAtCount(int n, int v, int fill) { ResizeList(m_showTimeAt, n, v, fill); }

    int AddShowTimeReached(int v) { return AddEntry(m_showTimeReached, v); }
    int GetShowTimeReachedCount() const { return static_cast<int>(m_showTimeReached.size()); }
    int GetShowTimeReached(int index) const { return GetEntry(m_showTimeReached, index); }
    int SetShowTimeReached(int index, int v) { return SetEntry(m_showTimeReached, index, v); }
    int RemoveShowTimeReached(int index) { return RemoveEntry(m_showTimeReached, index); }
    void ClearShowTimeReached() { m_showTimeReached.clear(); }
    void SetShowTimeReachedCount(int n, int v, int fill) { ResizeList(m_showTimeReached, n, v, fill); }

    void MatchRecipeThresholdCount(const CProcessFile* processFile, int knownCount, int instance)
    {
        MatchLevelCount(processFile, knownCount, instance);
    }
};

// The switches of one rise/fall range.
struct CRangeDisplayOptions
{
    enum { kShowRiseTime, kShowRisingSlope, kShowMaxPositiveSlope, kShowFallTime, kShowFallingSlope,
           kShowMaxNegativeSlope, kShowTimeBetween, kSwitches };
    int m_show[kSwitches] = {1, 1, 1, 1, 1, 1, 1};

    // Whether the switch's column is printed: the steepest rising and
    // falling slopes need the analysis to calculate them as well.
    bool IsColumnShown(int which, bool risingAllowed, bool fallingAllowed) const;
    // The number of the range's printed columns.
    int GetShownColumnCount(bool risingAllowed, bool fallingAllowed) const;
};

class CProcessFile;

class CRiseFallAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    CRiseFallAnalysisDisplayOptions() { Init({}, {0x00FFFF}); }
    // Copies the base fields only (not the range list).
    void CopyTo(CAnalysisDisplayOptions* target) const override { CopyBaseTo(target); }

    // One entry per range of the parameters, every switch on when added.
    void AddRangeDisplayOptions() { m_ranges.emplace_back(); }
    int GetRangeDisplayCount() const { return static_cast<int>(m_ranges.size()); }
    // None outside the list.
    CRangeDisplayOptions* GetRangeDisplayOptions(int index)
    {
        return index >= 0 && index < GetRangeDisplayCount() ? &m_ranges[static_cast<std::size_t>(index)] : nullptr;
    }
    // Nothing past the end; a negative index raises the invalid-argument exception.
    void RemoveRangeDisplayOptions(int index);
    void ClearRangeDisplayOptions() { m_ranges.clear(); }
    void SetRangeDisplayCount(int n) { m_ranges.assign(n > 0 ? n : 0, CRangeDisplayOptions()); }
    // Lengthens the list (never shortens it) to the range count of the
    // rise/fall parameters of the process file's recipe for the instance,
    // unless that count equals knownCount.
    void MatchRecipeRangeCount(const CProcessFile* processFile, int knownCount, int instance);

    std::vector<CRangeDisplayOptions> m_ranges;
};

class CSlopeAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowPositiveSlope, kShowTimeReachedPositive, kShowNegativeSlope, kShowTimeReachedNegative,
           kShowMeanSlope, kSwitches };
    CSlopeAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0xFFFF00}); }
    // Copies the base fields only.
    void CopyTo(CAnalysisDisplayOptions* target) const override { CopyBaseTo(target); }
    int GetShowPositiveSlope() const { return GetSwitch(kShowPositiveSlope); }
    void SetShowPositiveSlope(int v) { SetSwitch(kShowPositiveSlope, v); }
    int GetShowTimeReachedPositive() const { return GetSwitch(kShowTimeReachedPositive); }
    void SetShowTimeReachedPositive(int v) { SetSwitch(kShowTimeReachedPositive, v); }
    int GetShowNegativeSlope() const { return GetSwitch(kShowNegativeSlope); }
    void SetShowNegativeSlope(int v) { SetSwitch(kShowNegativeSlope, v); }
    int GetShowTimeReachedNegative() const { return GetSwitch(kShowTimeReachedNegative); }
    void SetShowTimeReachedNegative(int v) { SetSwitch(kShowTimeReachedNegative, v); }
    int GetShowMeanSlope() const { return GetSwitch(kShowMeanSlope); }
    void SetShowMeanSlope(int v) { SetSwitch(kShowMeanSlope, v); }
};

class CPeakDifferenceAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    CPeakDifferenceAnalysisDisplayOptions() { Init({}, {0x800080}); }
};

class CReflowAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowMaxPositiveSlope, kShowMaxPositiveSlopeTime, kShowRiseTime, kShowRiseTimeToPeak,
           kShowMeanSlopeToPeak, kShowMeanSlopeThresholdToPeak, kShowPositiveSlopeAboveThreshold,
           kShowTimeAboveLiquidus, kShowPeakDifference, kShowTimeAbovePeakMinusOffset, kShowDeltaT,
           kShowMaxNegativeSlope, kSwitches };
    enum { kZoneAverageSlope, kZoneMaximumSlope, kZoneExitTemperature, kZoneSwitches };
    CReflowAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x800000}); }

    int GetProfileZoneCount() const { return static_cast<int>(m_zones.size()); }
    // Rebuilds the zone table with every switch on.
    void SetProfileZoneCount(int n) { m_zones.assign(n > 0 ? n : 0, {1, 1, 1}); }
    // 0 (get) or ignored (set) outside the zones or the three columns.
    int GetProfileZoneSwitch(int zone, int which) const
    {
        return (zone >= 0 && zone < GetProfileZoneCount() && which >= 0 && which < kZoneSwitches) ? m_zones[zone][which]
                                                                                               : 0;
    }
    void SetProfileZoneSwitch(int zone, int which, int v)
    {
        if (zone >= 0 && zone < GetProfileZoneCount() && which >= 0 && which < kZoneSwitches)
            m_zones[zone][which] = v;
    }
    // 1 when none of the zone's three switches reads 1.
    int IsProfileZoneHidden(int zone) const
    {
        for (int which = 0; which < kZoneSwitches; ++which)
            if (GetProfileZoneSwitch(zone, which) == 1)
                return 0;
        return 1;
    }
    // Whether the results set's item explains the "*" after a rise time
    // (its rise times are shown).
    bool ShowsRiseFallNote() const { return GetSwitch(kShowRiseTime) != 0; }
    // 1 when all twelve show switches are 0.
    int IsNothingShown() const
    {
        for (int which = 0; which < kSwitches; ++which)
            if (GetSwitch(which) != 0)
                return 0;
        return 1;
    }
    // Shows at least the maximum positive slope; returns whether nothing was shown.
    int EnsureSomethingShown()
    {
        const int nothing = IsNothingShown();
        if (nothing)
            SetSwitch(kShowMaxPositiveSlope, 1);
        return nothing;
    }
    // Copies the base fields only.
    void CopyTo(CAnalysisDisplayOptions* target) const override { CopyBaseTo(target); }

private:
    struct Zone { int v[kZoneSwitches]; int& operator[](int i) { return v[i]; } int operator[](int i) const { return v[i]; } };
    std::vector<Zone> m_zones;
};

class CEasyRecipePredictionReflowAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    // The show switches (stored), then whether each item is available (the
    // prediction made it) and whether the slope, peak and first time above
    // show their targets.
    enum { kShowOverallProfileSlopes, kShowRamp, kShowSoak, kShowSpike, kShowTimeAbove,
           kOverallProfileSlopesAvailable, kRampAvailable, kSoakAvailable, kSpikeAvailable, kTimeAboveAvailable,
           kShowSlopeTarget, kShowPeakTarget, kShowTimeAboveTarget, kSwitches };
    CEasyRecipePredictionReflowAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x800000}); }
};

class CFurnaceSurveyAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowFurnaceClass, kShowMinimum, kShowMaximum, kShowMean, kShowSpread, kShowMaxSpread,
           kShowDeviationFromSet, kShowMaxDeviationFromSet, kShowRecoveryTime, kShowPpk, kShowOverallPpk,
           kShowThermocoupleCorrection, kShowLoggerCorrection, kShowResults, kRestrictResultsDisplay,
           kResultsHideBlankRows, kShowGraphRange, kShowHorizontalLimits, kGraphRangeColour, kCurrentRangeColour,
           kSwitches };
    CFurnaceSurveyAnalysisDisplayOptions()
    {
        Init({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 15790320, 13684944}, {0x800000});
        m_orientationSwitchable = 0;
        m_gridOrientation = 0;
    }
    double m_resultsSampleIntervalMs = 1000.0;
    // Set by the document from a print option when it builds the survey's set.
    int m_nPrintSwitch = 0;
};

class CVantrelValueAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kTimeAboveLow, kTimeAboveMid, kTimeAboveHigh, kSwitches };
    CVantrelValueAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0xFF0000, 0x000080}); }
    // Copies the base fields only: the time-above switches stay.
    void CopyTo(CAnalysisDisplayOptions* target) const override { CopyBaseTo(target); }
    int GetTimeAboveLowShown() const { return GetSwitch(kTimeAboveLow); }
    void SetTimeAboveLowShown(int v) { SetSwitch(kTimeAboveLow, v); }
    int GetTimeAboveMidShown() const { return GetSwitch(kTimeAboveMid); }
    void SetTimeAboveMidShown(int v) { SetSwitch(kTimeAboveMid, v); }
    int GetTimeAboveHighShown() const { return GetSwitch(kTimeAboveHigh); }
    void SetTimeAboveHighShown(int v) { SetSwitch(kTimeAboveHigh, v); }
};

class CBakeChartAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kLinesJoined, kDisplayMeanOnly, kDisplayOverlaps, kLineThickness, kSwitches };
    CBakeChartAnalysisDisplayOptions()
    {
        Init({1, 0, 1, 2}, {0x00C800, 0x808000});
        m_sortBy = 1;
        m_gridOrientation = 0;
    }
    // The base fields; into another bake chart object also the four lists
    // and the four switches.
    void CopyTo(CAnalysisDisplayOptions* target) const override;

    // Window i takes colour and pattern i modulo the list length. Get answers
    // -1 past the end, set ignores it; a negative index raises the
    // invalid-argument exception. SetXCount makes n entries of 0.
    int GetColourCount() const { return static_cast<int>(m_colours.size()); }
    int GetColour(int index) const { return Entry(m_colours, index); }
    void SetColour(int index, int value) { SetEntry(m_colours, index, value); }
    void SetColourCount(int n) { m_colours.assign(n > 0 ? n : 0, 0); }
    int GetPatternCount() const { return static_cast<int>(m_patterns.size()); }
    int GetPattern(int index) const { return Entry(m_patterns, index); }
    void SetPattern(int index, int value) { SetEntry(m_patterns, index, value); }
    void SetPatternCount(int n) { m_patterns.assign(n > 0 ? n : 0, 0); }
    int GetOverlappedColourCount() const { return static_cast<int>(m_overlappedColours.size()); }
    int GetOverlappedColour(int index) const { return Entry(m_overlappedColours, index); }
    void SetOverlappedColour(int index, int value) { SetEntry(m_overlappedColours, index, value); }
    void SetOverlappedColourCount(int n) { m_overlappedColours.assign(n > 0 ? n : 0, 0); }
    int GetOverlappedPatternCount() const { return static_cast<int>(m_overlappedPatterns.size()); }
    int GetOverlappedPattern(int index) const { return Entry(m_overlappedPatterns, index); }
    void SetOverlappedPattern(int index, int value) { SetEntry(m_overlappedPatterns, index, value); }
    void SetOverlappedPatternCount(int n) { m_overlappedPatterns.assign(n > 0 ? n : 0, 0); }

    int GetLinesJoined() const { return GetSwitch(kLinesJoined); }
    void SetLinesJoined(int v) { SetSwitch(kLinesJoined, v); }
    int GetDisplayMeanOnly() const { return GetSwitch(kDisplayMeanOnly); }
    void SetDisplayMeanOnly(int v) { SetSwitch(kDisplayMeanOnly, v); }
    int GetDisplayOverlaps() const { return GetSwitch(kDisplayOverlaps); }
    void SetDisplayOverlaps(int v) { SetSwitch(kDisplayOverlaps, v); }
    int GetLineThickness() const { return GetSwitch(kLineThickness); }
    void SetLineThickness(int v) { SetSwitch(kLineThickness, v); }

    std::vector<int> m_colours{0, 1, 0, 1, 0};   // palette indices
    std::vector<int> m_patterns{1, 0, 1, 0, 1};  // 1-based, 0 none
    std::vector<int> m_overlappedColours{1};     // palette indices
    std::vector<int> m_overlappedPatterns{1};

private:
    static int Entry(const std::vector<int>& list, int index);
    static void SetEntry(std::vector<int>& list, int index, int value);
};

class CF0AnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kDisplayDecimalReduction, kDisplayTemperatureValue, kDisplayF0OnGraph, kShowPu, kShowC0ToF0Ratio,
           kSwitches };
    CF0AnalysisDisplayOptions() { Init({1, 1, 1, 0, 1}, {0xFF0000, 0x000080}); }
    // Copies the base fields only.
    void CopyTo(CAnalysisDisplayOptions* target) const override { CopyBaseTo(target); }
    int GetDecimalReductionShown() const { return GetSwitch(kDisplayDecimalReduction); }
    void SetDecimalReductionShown(int v) { SetSwitch(kDisplayDecimalReduction, v); }
    int GetTemperatureValueShown() const { return GetSwitch(kDisplayTemperatureValue); }
    void SetTemperatureValueShown(int v) { SetSwitch(kDisplayTemperatureValue, v); }
    int GetF0OnGraphShown() const { return GetSwitch(kDisplayF0OnGraph); }
    void SetF0OnGraphShown(int v) { SetSwitch(kDisplayF0OnGraph, v); }
    int GetC0ToF0RatioShown() const { return GetSwitch(kShowC0ToF0Ratio); }
    void SetC0ToF0RatioShown(int v) { SetSwitch(kShowC0ToF0Ratio, v); }
    // A switch kept and copied with the options; nothing reads it.
    int GetExtraSwitch() const { return m_nExtraSwitch; }
    void SetExtraSwitch(int v) { m_nExtraSwitch = v; }

private:
    int m_nExtraSwitch = 0;
};

class CChillAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    CChillAnalysisDisplayOptions() { Init({}, {0x808000}); }
};

class CWaveSolderAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowPreHeat, kShowMaxSlope, kShowMeanSlope, kShowPeakTemp, kShowDeltaT, kShowRiseTime, kShowPCBPeak,
           kShowMainWave, kShowChipWave, kShowContactTime, kShowContactLength, kShowParallelism,
           kShowTotalContactTime, kShowLineSpeed, kShowWaveDeltaT, kSwitches };
    CWaveSolderAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x800000}); }

    // The switch of the main wave (0) or the chip wave (1); 0 for another wave.
    int GetWaveSwitch(int wave) const
    {
        return (wave == 0 || wave == 1) ? GetSwitch(wave == 0 ? kShowMainWave : kShowChipWave) : 0;
    }
    void SetWaveSwitch(int wave, int value)
    {
        if (wave == 0 || wave == 1)
            SetSwitch(wave == 0 ? kShowMainWave : kShowChipWave, value);
    }
};

class CSolarAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowTimeAbove, kShowPeakTemp, kShowDeltaT, kShowMaxPositiveSlope, kShowMaxPositiveSlopeTime,
           kShowSlopeBetweenTemps, kShowMaxNegativeSlope, kContractedMode, kSwitches };
    CSolarAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0xFF0000}); }
};

class CQIAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowHeatingSlope, kShowCoolingSlope, kShowHeatingIndex, kShowCoolingIndex, kSwitches };
    CQIAnalysisDisplayOptions()
    {
        Init(std::vector<int>(kSwitches, 0), {0x808000});
        m_viewSwitchOffered = 1;
    }

    // Copies the base fields only.
    void CopyTo(CAnalysisDisplayOptions* target) const override { CopyBaseTo(target); }

    int GetHeatingSlopeShown() const { return GetSwitch(kShowHeatingSlope); }
    void SetHeatingSlopeShown(int v) { SetSwitch(kShowHeatingSlope, v); }
    int GetCoolingSlopeShown() const { return GetSwitch(kShowCoolingSlope); }
    void SetCoolingSlopeShown(int v) { SetSwitch(kShowCoolingSlope, v); }
    int GetHeatingIndexShown() const { return GetSwitch(kShowHeatingIndex); }
    void SetHeatingIndexShown(int v) { SetSwitch(kShowHeatingIndex, v); }
    int GetCoolingIndexShown() const { return GetSwitch(kShowCoolingIndex); }
    void SetCoolingIndexShown(int v) { SetSwitch(kShowCoolingIndex, v); }
};

class CHWIAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    CHWIAnalysisDisplayOptions()
    {
        Init({}, {0xFF0000});
        m_viewSwitchOffered = 1;
    }
};

class CTemperatureDifferenceAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    CTemperatureDifferenceAnalysisDisplayOptions()
    {
        Init({}, {0xFF6633});
        m_orientationSwitchable = 0;
    }
};

class CAreaUnderCurveAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kContractedMode, kShadeArea, kSwitches };
    CAreaUnderCurveAnalysisDisplayOptions() : m_colours{0, 1, 2, 3}, m_patterns{1, 2, 3, 4}
    {
        Init({1, 0}, {0xCC99FF});
    }

    // The base fields, both lists and the contracted mode; the shade switch
    // stays as the target has it.
    void CopyTo(CAnalysisDisplayOptions* target) const override
    {
        CopyBaseTo(target);
        auto* area = dynamic_cast<CAreaUnderCurveAnalysisDisplayOptions*>(target);
        if (!area || area == this)
            return;
        area->m_colours = m_colours;
        area->m_patterns = m_patterns;
        area->SetContractedMode(GetContractedMode());
    }

    int GetContractedMode() const { return GetSwitch(kContractedMode); }
    void SetContractedMode(int v) { SetSwitch(kContractedMode, v); }
    int GetShadeArea() const { return GetSwitch(kShadeArea); }
    void SetShadeArea(int v) { SetSwitch(kShadeArea, v); }

    // -1 at or past the end; changes there are ignored; a negative index is
    // refused (invalid-argument exception).
    int GetColourCount() const { return static_cast<int>(m_colours.size()); }
    int GetPatternCount() const { return static_cast<int>(m_patterns.size()); }
    int GetColour(int index) const;
    int GetPattern(int index) const;
    void SetColour(int index, int value);
    void SetPattern(int index, int value);
    // Empties the list and makes n entries of 0.
    void SetColourCount(int n) { m_colours.assign(n > 0 ? n : 0, 0); }
    void SetPatternCount(int n) { m_patterns.assign(n > 0 ? n : 0, 0); }

    std::vector<int> m_colours; // palette indices
    std::vector<int> m_patterns;
};

class CReflowMarquonAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowProbesPicture, kSwitches };
    // The show-probes-picture switch is kept in the options file; the three
    // further show switches are not.
    enum { kShowFirst = kSwitches, kShowSecond, kShowThird, kAllSwitches };
    CReflowMarquonAnalysisDisplayOptions() { Init(std::vector<int>(kAllSwitches, 1), {0x00C800}); }

    // Copies the base fields only.
    void CopyTo(CAnalysisDisplayOptions* target) const override { CopyBaseTo(target); }

    int GetShowProbesPicture() const { return GetSwitch(kShowProbesPicture); }
    void SetShowProbesPicture(int v) { SetSwitch(kShowProbesPicture, v); }
};

class CRampUpAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowRampRate, kShowNominalCure, kSwitches };
    CRampUpAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x0067FF}); }
    // Copies the base fields only.
    void CopyTo(CAnalysisDisplayOptions* target) const override { CopyBaseTo(target); }
    int GetShowRampRate() const { return GetSwitch(kShowRampRate); }
    void SetShowRampRate(int v) { SetSwitch(kShowRampRate, v); }
    int GetShowNominalCure() const { return GetSwitch(kShowNominalCure); }
    void SetShowNominalCure(int v) { SetSwitch(kShowNominalCure, v); }
};

// The display options of the trend analysis over many runs.
class CTrendAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowMax, kShowMin, kShowMean, kShowSD, kShowPp, kShowPpk, kShowCp, kShowCpk, kShowOverall,
           kShowWithinSpec, kSwitches };
    CTrendAnalysisDisplayOptions()
    {
        Init(std::vector<int>(kSwitches, 1), {0xFF0000, 0x00FFFF, 0x008000, 0xFFFFFF, 0xFF00FF});
    }
};

// The document's view-data settings (how the view-data grid titles its
// columns, what it marks and which columns it shows), with the grid theme of
// its grids. The four keyed fields live in the options file.
struct CViewDataAnalysisParameters
{
    // 0 number, 1 label, 2 label and number, 3 number and unit, 4 label and
    // unit, 5 label, number and unit.
    int m_headerStyle = 3;
    // The row header shows the time, else the sample number.
    int m_rowHeaderTime = 1;
    int m_showDistance = 1;   // "ViewDataShowDistance"
    int m_showAlarms = 1;     // "ViewDataShowAlarms"
    int m_showZones = 1;      // "ViewDataShowZones"
    int m_positionColumnFrozen = 1;
    int m_reserved[2] = {10, 10};
    // The view-data page's overlay switch and the run entry last chosen.
    int m_overlaysShown = 0;
    int m_selectedRunEntry = 0;
    int m_showEnabledProbesOnly = 0;   // "ViewDataShowEnabledProbesOnly"

    int GetHeaderStyle() const { return m_headerStyle; }
    void SetHeaderStyle(int style) { m_headerStyle = style; }
    int GetRowHeaderShowsTime() const { return m_rowHeaderTime; }
    void SetRowHeaderShowsTime(int on) { m_rowHeaderTime = on; }
    int GetShowPositionColumn() const { return m_showDistance; }
    void SetShowPositionColumn(int on) { m_showDistance = on; }
    int GetShowAlarms() const { return m_showAlarms; }
    void SetShowAlarms(int on) { m_showAlarms = on; }
    int GetShowZones() const { return m_showZones; }
    void SetShowZones(int on) { m_showZones = on; }
    int IsPositionColumnFrozen() const { return m_positionColumnFrozen; }
    void SetPositionColumnFrozen(int on) { m_positionColumnFrozen = on; }
    int GetOverlaysShown() const { return m_overlaysShown; }
    void SetOverlaysShown(int on) { m_overlaysShown = on; }
    int GetSelectedRunEntry() const { return m_selectedRunEntry; }
    void SetSelectedRunEntry(int entry) { m_selectedRunEntry = entry; }

    void SetGridThemeColours(bool on, COLORREF shaded, COLORREF lines)
    {
        m_bGridTheme = on;
        m_shadedColour = shaded;
        m_lineColour = lines;
    }
    void SetGridTheme(bool on, COLORREF shaded, COLORREF lines) { SetGridThemeColours(on, shaded, lines); }
    bool HasGridTheme() const { return m_bGridTheme; }
    COLORREF GetShadedColour() const { return m_shadedColour; }
    COLORREF GetLineColour() const { return m_lineColour; }

    bool m_bGridTheme = false;
    COLORREF m_shadedColour = 0xFFFFFF;   // RGB(255,255,255)
    COLORREF m_lineColour = 0x808080;     // RGB(128,128,128)
};
