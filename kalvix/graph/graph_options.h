#pragma once
// The chart settings kept in the options file: which chart elements are
// shown, the probe colour palette, the tolerance curve display, the axis tick
// intervals, the live chart window, the 3-D view and the custom names, units
// and scaling of the non-temperature measurement types. One object lives in
// the global options, which load, save and reset it with their own file.

#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"

#include <string>
#include <vector>

class CIniFile;
class CUnitsFormatter;
class CVekfile;

// The axes of a chart as the tick settings reach them (the chart windows
// implement it). Axis 0 is the temperature axis, axis 3 the time axis.
class IChartAxisTicks
{
public:
    virtual ~IChartAxisTicks() = default;
    virtual void SetAxisAutomaticIncrement(int axis, bool automatic) = 0;
    virtual void SetAxisFixedIncrement(int axis, double increment) = 0;
    // Keeps the axis's other minor-tick settings and re-applies the axis.
    virtual void SetAxisMinorTickCount(int axis, int count) = 0;
    virtual int GetDefaultMinorTickCount(int /*axis*/) const { return 3; }
};

struct _ToleranceCurveOptions
{
    int InitialProfileVisible = 1;
    int InnerBoundaryVisible = 1;
    int OuterBoundaryVisible = 1;
    int InnerBoundaryShaded = 1;
    int OuterBoundaryShaded = 1;
    int InnerColour = 0xFFFFFF;
    int OuterColour = 0xFFFF00;

    bool operator==(const _ToleranceCurveOptions& other) const = default;
};

class CGraphOptions
{
public:
    static constexpr int kToleranceCurves = 4;

    CGraphOptions();

    void SetDefaults();
    int ResetToDefaults();
    void RestoreDefaults() { SetDefaults(); }

    // Sections "COLORS", "GRAPH" and "AxisCustomUnitsSection". 0 without a
    // file, else 1.
    int Load(CIniFile* ini);
    int Save(CIniFile* ini) const;

    CProbeColors& GetProbeColors() { return ProbeColors; }
    const CProbeColors& GetProbeColors() const { return ProbeColors; }
    void SetProbeColourIndex(int probe, int paletteIndex) { ProbeColors.SetProbeSlot(probe, paletteIndex); }
    COLORREF GetProbeColour(int probe) const { return ProbeColors.GetProbeColour(probe, -1); }

    // Tolerance curves 0 to 3; another index reads 0 and writes nothing.
    int GetToleranceInitialProfileVisible(int curve) const;
    void SetToleranceInitialProfileVisible(int curve, int value);
    int GetToleranceInnerBoundaryVisible(int curve) const;
    void SetToleranceInnerBoundaryVisible(int curve, int value);
    int GetToleranceOuterBoundaryVisible(int curve) const;
    void SetToleranceOuterBoundaryVisible(int curve, int value);
    int GetToleranceInnerBoundaryShaded(int curve) const;
    void SetToleranceInnerBoundaryShaded(int curve, int value);
    int GetToleranceOuterBoundaryShaded(int curve) const;
    void SetToleranceOuterBoundaryShaded(int curve, int value);
    int GetToleranceInnerColour(int curve) const;
    void SetToleranceInnerColour(int curve, int value);
    int GetToleranceOuterColour(int curve) const;
    void SetToleranceOuterColour(int curve, int value);

    CDegreesC GetTelemetryYAxisRange() const { return TelemetryYAxisRange; }
    void SetTelemetryYAxisRange(const CDegreesC& range) { TelemetryYAxisRange = range; }
    CMilliseconds GetXAxisMajorTickInterval() const { return XAxisMajorTickInterval; }
    void SetXAxisMajorTickInterval(const CMilliseconds& t) { XAxisMajorTickInterval = t; }
    CMilliseconds GetXAxisMinorTickInterval() const { return XAxisMinorTickInterval; }
    void SetXAxisMinorTickInterval(const CMilliseconds& t) { XAxisMinorTickInterval = t; }

    CAxisCustomUnits* FindAxisCustomUnits(int sensorType);
    const CAxisCustomUnits* FindAxisCustomUnits(int sensorType) const;

    // Minor tick count of an axis with fixed intervals: major / minor less
    // one, kept within 0 and 50; the default count (3) when the fixed
    // intervals are off or the minor interval is not above 0.
    static int MinorTickCount(int fixedIntervals, double major, double minor);
    static double GetMinimumAxisIncrement() { return 0.1; }

    enum { kTemperatureAxis = 0, kTimeAxis = 3 };
    // Hands the tick intervals to a chart's axes: the temperature axis (the
    // recipe's own fixed intervals take over for a run in automatic zoom
    // whose recipe fixes its range; Fahrenheit intervals are whole degrees)
    // and the time axis in milliseconds. Nothing without axes, a formatter or
    // an axis to set.
    void ApplyAxisTickIntervals(IChartAxisTicks* axes, bool temperatureAxis, bool timeAxis, const CVekfile* run,
                                const CUnitsFormatter* formatter) const;

    // Read and set directly by the views and option pages.
    int ShowWaveSolderCarrierProbes;
    CProbeColors ProbeColors;
    int GridVisible;
    int OvenZonesVisible;
    int ZoneLimitsVisible;
    int NumericalZoneLimitsVisible;
    int ZoneLabelsVertical;
    int OvenBarVisible;
    int MimicBarVisible;
    int MimicBarHalfHeight;
    int ProfileZonesVisible;
    int LiquidusLineVisible;
    int ThresholdLinesVisible;
    int QIBandVisible;
    int ReflowZoneVisible;
    int ToleranceCurvesVisible; // not stored: 1 after every start
    std::vector<_ToleranceCurveOptions> ToleranceCurves;
    int ReverseProbeZOrder3D;
    double PaletteTopValue3D;
    double PaletteBottomValue3D;
    COLORREF GraphBgColour;
    CMilliseconds TelemetryViewPeriod;
    CDegreesC TelemetryYAxisRange;
    int TelemetryCenterInYAxis;
    int ThermoTopAxisVisible;
    int UseOvenSettingsForFullZoom;
    int MemosVisible;
    int RightAxisSensorType;
    int SpecifyYAxisTickInterval;
    double YAxisMajorTickInterval;
    double YAxisMinorTickInterval;
    int SpecifyXAxisTickInterval;
    CMilliseconds XAxisMajorTickInterval;
    CMilliseconds XAxisMinorTickInterval;
    int Rotation3D;
    int Elevation3D;
    int UseOpenGLIn3DGraph;
    int NumberOfStepValuesIn3DGraph;
    std::vector<CAxisCustomUnits> AxisCustomUnitsList;
    int ShowProbeKey;
    int DrawColoredBorderForOverlayTraces;
    int CurrentDataPageComboIndex;
    int ExcludeDisabledProbesFromZoomCalculation;

private:
    _ToleranceCurveOptions* Curve(int curve);
    const _ToleranceCurveOptions* Curve(int curve) const;
};
