// The rules by which a target profile's regions change when the user drags a
// point of the profile or types a value for a region: each region's
// temperatures, time and slope stay consistent, a changed temperature is
// carried into the neighbouring region, later boundaries keep their times,
// and the reflow region's peak and time above liquidus follow; a requested
// time above liquidus or peak is solved for by changing regions or the peak.
//
// Temperatures are degrees Celsius, times milliseconds, slopes degrees
// Celsius per millisecond.
#pragma once

#include "platform/afx/afxstring.h"

#include <functional>

class CRegion;
class CSlopeRegion;
class CTargetProfileConstruction;
class CTargetProfileEditParameters;

class CTargetProfileRegionEditor
{
public:
    // What a value typed for a region stands for.
    enum ValueKind { valueStart = 0, valueEnd = 1, valueSlope = 2, valueTime = 3 };
    // The parameter a row of a region's block in the parameter grid shows.
    enum ParameterKind {
        parameterSlopeLimit = 0,
        parameterSlope = 1,
        parameterTime = 2,
        parameterLowerTime = 3,
        parameterUpperTime = 4,
        parameterNone = 5
    };
    static constexpr double kLowestDragTemperature = 0.0;
    static constexpr double kHighestDragTemperature = 600.0;
    static constexpr long long kShortestDraggedRegion = 2000;
    static constexpr double kSlowestTypedSlope = 0.0001;
    // A row code of the parameter grid with this bit names its value column.
    static constexpr unsigned kValueColumnBit = 0x80000000u;

    explicit CTargetProfileRegionEditor(CTargetProfileConstruction& construction);

    // Called when a typed value had to be replaced (the user is warned).
    void SetWarningHandler(std::function<void()> handler) { m_warn = std::move(handler); }
    // The region whose time was typed last: its time stays when its
    // temperatures change (-1 for none).
    int GetGridEditedRegion() const { return m_nGridEditedRegion; }
    void SetGridEditedRegion(int region) { m_nGridEditedRegion = region; }

    static int GetParameterKind(const CTargetProfileEditParameters* profile, const CRegion* region, int row);

    // A point of the profile dragged to a time and a temperature: point 0 is
    // the profile's start, point p the end of region p. The region changed,
    // -1 when there is none.
    int DragPoint(int point, long long time, double temperature);
    void MoveRegionBoundary(int index, long long start, long long end, double startTemperature,
                            double endTemperature);
    void SetRegionValue(int index, int kind, double value, bool propagate);
    void AdaptRegionToTemperatures(CSlopeRegion& region, int index);
    void SetRegionSlope(CSlopeRegion& region, int index, double slope, bool propagate);
    static void RecomputeRegionSlope(CSlopeRegion& region);
    void UpdateTimeAboveLiquidus();
    // -1 for either: the regions of the liquidus window.
    void UpdatePeakTemperature(int first = -1, int end = -1);
    void SetPeakTemperature(double temperature);
    void SetTimeAboveLiquidus(long long time);
    void FitFallTimeToTimeAboveLiquidus(long long time);
    void FitPeakToTimeAboveLiquidus(long long time);
    bool GetMinimumFallTime(long long& time) const;

    // A value typed into the parameter grid for a region (row code with the
    // value-column bit, the value in the units above, the text for names).
    // The profile's line is rebuilt afterwards.
    // True when the edit changed the profile and the curve was rebuilt (a
    // rename changes no trace).
    bool ApplyGridValue(int region, unsigned rowCode, double value, const CString& text);

private:
    CTargetProfileEditParameters* Profile() const;
    CSlopeRegion* SlopeRegionAt(int index) const;
    bool LiquidusWindow(long long& start, long long& end, int& up, int& down) const;
    // The window's start and falling region, the ideal trace's peak and the
    // value of the sample after it.
    bool FindPeakAndFall(long long& windowStart, int& down, double& peakValue, long long& peakTime,
                         double& after) const;
    void Warn();

    CTargetProfileConstruction& m_construction;
    std::function<void()> m_warn;
    int m_nGridEditedRegion = -1;
};
