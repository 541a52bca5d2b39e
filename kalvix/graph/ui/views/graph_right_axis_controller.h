// The right axis of the profile chart: one measurement type other than
// temperature at a time (humidity, the further quantities 4 to 6, or a
// temperature-like type 7). The view registers the traces of such types
// while it builds the chart; the controller titles the axis, sets its
// labeller and label format for the type and computes its range from the
// traces' data, or from the run's fixed range, whenever a zoom is applied.
#pragma once

#include "kalvix/model/run/records/custom_units.h"
#include "platform/afx/object.h"

#include <string>
#include <vector>

class CGAxes;
class CGProbeResult;
class CGlobalOptions;
class CGraph;
class CUnitsFormatter;
class CVekfile;
class CZoom;
struct SAxisLabelRequest;
struct SValueConversion;

class CGraphRightAxisController : public CObject
{
public:
    static constexpr int kRightAxis = 2;
    static constexpr int kNoType = 8;

    // The measurement type the right axis shows for the run: the preferred
    // type (the graph options') when the run has probes of it, else the
    // first of 3 to 7 it has, else 8 (none).
    static int PickMeasurementType(const CVekfile& run, int preferred);
    // A humidity reading (with its paired temperature and reference) in the
    // formatter's humidity unit, rounded to one decimal; 0 without a value
    // or formatter.
    static int ConvertHumidityValue(const SValueConversion& value, const CUnitsFormatter* formatter, bool celsius);

    void Attach(CGraph* chart, CGAxes* axes, CGlobalOptions* options, CUnitsFormatter* formatter);
    void SetActive(int active);
    int IsActive() const { return Active; }
    void ClearSeries();
    void AddSeries(CGProbeResult* trace, int type);
    int GetSeriesCount() const { return static_cast<int>(m_series.size()); }
    void SetMeasurementType(int type);
    int GetCurrentType() const { return CurrentType; }
    void SetCustomUnits(const CAxisCustomUnits* entry);
    void UpdateTitle();
    // The zoom spanning the whole view, the temperatures now shown on the
    // left axis (degrees C), the current zoom's kind and the run.
    void UpdateRange(const CZoom& reference, double low, double high, int kind, const CVekfile* run);
    std::string GetUnitText() const;
    std::string FormatValue(double value) const;
    int OnAxisLabelEvent(const SAxisLabelRequest& request) const;
    // A value of the right axis's type on the run's custom scale.
    double ScaleToCustomUnits(double value) const { return UsesCustomUnits() ? CustomUnits.Convert(value) : value; }
    double GetShownMin() const { return ShownMin; }
    double GetShownMax() const { return ShownMax; }

private:
    bool UsesCustomUnits() const;
    // The run's fixed range for the current type, in the axis's units;
    // false when the range follows the data.
    bool FixedRange(const CVekfile* run, double& low, double& high) const;
    bool IsFahrenheit() const;

    CGraph* m_chart = nullptr;
    CGAxes* m_axes = nullptr;
    CGlobalOptions* m_options = nullptr;
    CUnitsFormatter* m_formatter = nullptr;
    std::vector<CGProbeResult*> m_series;
    std::vector<int> m_types;
    int Active = 0;
    int CurrentType = kNoType;
    double ShownMin = 0.0;
    double ShownMax = 0.0;
    CAxisCustomUnits CustomUnits;
};
