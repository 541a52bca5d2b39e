/*
 * Keeps the display choices of each analysis kind as one flat list of integer switches, a list of
 * tab colours and a few settings common to all kinds. A kind's constructor hands its defaults to
 * Init; after that the lists are read and written through calls that check the index, using the
 * numbers of the kind's enum. Tables whose length varies, such as thresholds, ranges, zones and
 * palette entries, are separate vectors in the kind's class that start empty and have to be filled
 * by whoever sets the options up. Nothing here tells a view of a change, so a new value shows when
 * it is next read.
 */
#pragma once
// How the analysis view and the result grids show one analysis kind: sort
// column, grid orientation, the tab dot colours and the kind's show/hide
// switches. Not stored in run files; the options file remembers them.
//
// The show/hide switches of a kind are numbered by the kind's enum and held
// in one list, so that the options file can walk them by table.

#include <cstdint>
#include <vector>

// An analysis and its copies refer to one options object, so a switch changed through one copy
// changes for all of them. CopyTo is the way to give a separate object the same values.
class CAnalysisDisplayOptions
{
public:
    CAnalysisDisplayOptions() = default;
    // Virtual so that deleting a kind's options through a pointer to this class also destroys the
    // lists the kind adds.
    virtual ~CAnalysisDisplayOptions() = default;

    virtual void CopyTo(CAnalysisDisplayOptions* target) const;

    int GetSortBy() const { return m_sortBy; }
    void SetSortBy(int v) { m_sortBy = v; }
    int GetGridOrientation() const { return m_gridOrientation; }
    void SetGridOrientation(int v) { m_gridOrientation = v; }
    int IsOrientationSwitchable() const { return m_orientationSwitchable; }
    void SetOrientationSwitchable(int v) { m_orientationSwitchable = v; }
    // Has no setter: a kind turns the offer on in its constructor, as the QI and HWI options do.
    int IsViewSwitchOffered() const { return m_viewSwitchOffered; }
    int GetViewSwitchState() const { return m_viewSwitchState; }
    void SetViewSwitchState(int v) { m_viewSwitchState = v; }
    int GetViewSwitchValue() const { return m_viewSwitchValue; }
    void SetViewSwitchValue(int v) { m_viewSwitchValue = v; }
    int GetShowDotsOnTabs() const { return m_showDotsOnTabs; }
    void SetShowDotsOnTabs(int v) { m_showDotsOnTabs = v; }

    // Earlier colours are lost: each slot is 0 until SetTabColour fills it. A count of zero or
    // less leaves an empty list, for which GetTabColour answers 0.
    void SetTabColourCount(int n) { m_tabColours.assign(n > 0 ? n : 0, 0); }
    // The list does not grow here, so SetTabColourCount has to come first when more colours are
    // needed than the kind's default; an index outside the list is ignored.
    void SetTabColour(int index, std::uint32_t colour)
    {
        if (index >= 0 && index < static_cast<int>(m_tabColours.size()))
            m_tabColours[index] = colour;
    }
    std::uint32_t GetTabColour(int index) const
    {
        if (m_tabColours.empty())
            return 0;
        // An index without a colour of its own falls back to the first one. With {0xFF0000,
        // 0x000080}, index 1 gives 0x000080, while 5 and -1 both give 0xFF0000.
        return (index >= 0 && index < static_cast<int>(m_tabColours.size())) ? m_tabColours[index] : m_tabColours[0];
    }
    int GetTabColourCount() const { return static_cast<int>(m_tabColours.size()); }

    // The kind's show/hide switches (numbered by the kind's enum).
    int GetSwitch(int which) const
    {
        // A number outside the list reads as 0, the same as a switch that is off, so a caller that
        // must tell them apart compares with GetSwitchCount.
        return (which >= 0 && which < static_cast<int>(m_switches.size())) ? m_switches[which] : 0;
    }
    void SetSwitch(int which, int value)
    {
        // A value for an unknown number is dropped; the length of the list stays what Init made
        // it.
        if (which >= 0 && which < static_cast<int>(m_switches.size()))
            m_switches[which] = value;
    }
    int GetSwitchCount() const { return static_cast<int>(m_switches.size()); }

protected:
    // Replaces both lists whole. Defaults are matched to the enum by position alone: the third
    // default belongs to the enumerator with value 2, so a new enumerator needs its default at the
    // same place.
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
    // The braces make one element of value 0, not an empty list, so the colour count is 1 until
    // Init replaces the list.
    std::vector<std::uint32_t> m_tabColours{0};
    int m_viewSwitchValue = -1;
    std::vector<int> m_switches;
};

inline void CAnalysisDisplayOptions::CopyTo(CAnalysisDisplayOptions* target) const
{
    // The assignment below replaces the lists too, so the target's switch and colour counts become
    // those of the source.
    if (!target || target == this)
        return;
    *target = *this;
}

class CMaximumMinimumAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    // The last enumerator is the count, here 8 for the switches 0 to 7, and sizes the list of
    // defaults. A new switch therefore has to stand before it.
    enum { kShowMaximumMeasurement, kShowTimeReachedMaximum, kShowMinimumMeasurement, kShowTimeReachedMinimum,
           kShowDeviation, kShowStandardDeviation, kShowMeanMeasurement, kShowDeltaT, kSwitches };
    CMaximumMinimumAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x008080}); }
};

// Per-threshold switch lists (time above/below and time reached).
class CThresholdDisplayOptions : public CAnalysisDisplayOptions
{
public:
    std::vector<int> m_showTimeAt;      // one per threshold
    std::vector<int> m_showTimeReached; // one per threshold
};

class CTimeAtMeasurementAnalysisDisplayOptions : public CThresholdDisplayOptions
{
public:
    CTimeAtMeasurementAnalysisDisplayOptions()
    {
        Init({}, {0xFF00FF});
        // Set after the base class has given it -1; the other kinds here keep that -1.
        m_viewSwitchValue = 0;
    }
};

class CHumidityAnalysisDisplayOptions : public CThresholdDisplayOptions
{
public:
    enum { kShowMaximumMeasurement, kShowMinimumMeasurement, kShowMeanMeasurement, kSwitches };
    CHumidityAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x00C800}); }
};

// The switches of one rise/fall range.
struct CRangeDisplayOptions
{
    enum { kShowRiseTime, kShowRisingSlope, kShowMaxPositiveSlope, kShowFallTime, kShowFallingSlope,
           kShowMaxNegativeSlope, kShowTimeBetween, kSwitches };
    // One initialiser for each of the seven switches. An eighth enumerator without an eighth 1
    // would start at 0, because the rest of an array is filled with zeros.
    int m_show[kSwitches] = {1, 1, 1, 1, 1, 1, 1};
};

class CRiseFallAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    CRiseFallAnalysisDisplayOptions() { Init({}, {0x00FFFF}); }
    // Starts empty; a range appended with its default values has all its switches on.
    std::vector<CRangeDisplayOptions> m_ranges;
};

class CSlopeAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowPositiveSlope, kShowTimeReachedPositive, kShowNegativeSlope, kShowTimeReachedNegative,
           kShowMeanSlope, kSwitches };
    CSlopeAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0xFFFF00}); }
};

// Besides serving the views, this object is passed to the results object by the peak difference
// calculation.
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
    // Numbers for the switches of one zone, separate from the list above: they index a Zone, not
    // GetSwitch. SetNumberOfZones writes three ones, so a fourth switch would start at 0 unless
    // its initialiser is extended as well.
    enum { kZoneAverageSlope, kZoneMaximumSlope, kZoneExitTemperature, kZoneSwitches };
    CReflowAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x800000}); }

    int GetNumberOfZones() const { return static_cast<int>(m_zones.size()); }
    // Rebuilds the zone table with every switch on.
    void SetNumberOfZones(int n) { m_zones.assign(n > 0 ? n : 0, {1, 1, 1}); }
    // Only the zone is range checked, with 0 for a zone outside the table. The switch number
    // indexes the zone's fixed array directly and must be from 0 to kZoneSwitches - 1.
    int GetZoneSwitch(int zone, int which) const
    {
        return (zone >= 0 && zone < GetNumberOfZones()) ? m_zones[zone][which] : 0;
    }
    void SetZoneSwitch(int zone, int which, int v)
    {
        if (zone >= 0 && zone < GetNumberOfZones())
            m_zones[zone][which] = v;
    }

private:
    // Has no constructor, so that {1, 1, 1} can fill it directly.
    struct Zone { int v[kZoneSwitches]; int& operator[](int i) { return v[i]; } int operator[](int i) const { return v[i]; } };
    std::vector<Zone> m_zones;
};

class CEasyRecipePredictionReflowAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowOverallProfileSlopes, kShowRamp, kShowSoak, kShowSpike, kShowTimeAbove, kSwitches };
    CEasyRecipePredictionReflowAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x800000}); }
};

class CFurnaceSurveyAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    // The last two entries before the count hold colour numbers, not on/off values, although they
    // are read through the same GetSwitch.
    enum { kShowFurnaceClass, kShowMinimum, kShowMaximum, kShowMean, kShowSpread, kShowMaxSpread,
           kShowDeviationFromSet, kShowMaxDeviationFromSet, kShowRecoveryTime, kShowPpk, kShowOverallPpk,
           kShowThermocoupleCorrection, kShowLoggerCorrection, kShowResults, kRestrictResultsDisplay,
           kResultsHideBlankRows, kShowGraphRange, kShowHorizontalLimits, kGraphRangeColour, kCurrentRangeColour,
           kSwitches };
    CFurnaceSurveyAnalysisDisplayOptions()
    {
        // Twenty defaults for twenty enumerators. Numbers 11 and 12, the two corrections, start
        // off, as do 14 and 15, which restrict the results and hide blank rows; 18 and 19 take the
        // two colours.
        Init({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 1, 15790320, 13684944}, {0x800000});
        // The grid is held in orientation 0 and the user's switch for it is withdrawn, while the
        // base class would give 1 for both.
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
};

class CBakeChartAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kLinesJoined, kDisplayMeanOnly, kDisplayOverlaps, kLineThickness, kSwitches };
    CBakeChartAnalysisDisplayOptions()
    {
        // By position: lines joined, not the mean only, overlaps shown, and a line thickness of 2.
        // The last is a quantity, so it must not be treated as on/off.
        Init({1, 0, 1, 2}, {0x00C800, 0x808000});
        m_sortBy = 1;
        m_gridOrientation = 0;
    }
    std::vector<int> m_colours;           // palette indices
    std::vector<int> m_patterns;
    std::vector<int> m_overlappedColours; // palette indices
    std::vector<int> m_overlappedPatterns;
};

class CF0AnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kDisplayDecimalReduction, kDisplayTemperatureValue, kDisplayF0OnGraph, kShowPu, kShowC0ToF0Ratio,
           kSwitches };
    // The 0 at position 3 belongs to kShowPu, the one switch of this kind that starts off.
    CF0AnalysisDisplayOptions() { Init({1, 1, 1, 0, 1}, {0xFF0000, 0x000080}); }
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
        // The wave number is translated to the enum: wave 0 reads switch 7 and wave 1 reads switch
        // 8.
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
        // Unlike the other kinds with switches, this one starts with all of them off.
        Init(std::vector<int>(kSwitches, 0), {0x808000});
        m_viewSwitchOffered = 1;
    }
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
    // Starts in contracted mode with the area unshaded.
    CAreaUnderCurveAnalysisDisplayOptions() { Init({1, 0}, {0xCC99FF}); }
    std::vector<int> m_colours; // palette indices
    std::vector<int> m_patterns;
};

class CReflowMarquonAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowProbesPicture, kSwitches };
    CReflowMarquonAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x00C800}); }
};

class CRampUpAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowRampRate, kShowNominalCure, kSwitches };
    CRampUpAnalysisDisplayOptions() { Init(std::vector<int>(kSwitches, 1), {0x0067FF}); }
};

// The display options of the trend analysis over many runs.
class CTrendAnalysisDisplayOptions : public CAnalysisDisplayOptions
{
public:
    enum { kShowMax, kShowMin, kShowMean, kShowSD, kShowPp, kShowPpk, kShowCp, kShowCpk, kShowOverall,
           kShowWithinSpec, kSwitches };
    CTrendAnalysisDisplayOptions()
    {
        // Five tab colours against ten switches: the two lists are independent and need not have
        // the same length.
        Init(std::vector<int>(kSwitches, 1), {0xFF0000, 0x00FFFF, 0x008000, 0xFFFFFF, 0xFF00FF});
    }
};

// The document's view-data settings.
struct CViewDataAnalysisParameters
{
    int m_showDistance = 1;
    int m_showAlarms = 1;
    int m_showZones = 1;
    int m_showEnabledProbesOnly = 0;
};
