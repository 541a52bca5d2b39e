// The axes page of the graph options: the run's zoom (time start and end,
// temperature low and high), the fixed tick intervals of the temperature
// and time axes and the window of the live chart. The page only collects
// and checks the values; the sheet fills it before it opens and takes the
// results after OK. In 3-D mode the zoom stays as it was.
//
// The page also chooses the measurement type of the right axis and edits
// the custom units (name, unit and scaling) of that type in a panel it
// shows and hides, and the run's right-axis range: fixed when the user
// types it, following the data after the default-range button.
#pragma once

#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/model/probes/zoom.h"
#include "platform/afx/types.h"
#include "platform/ui/property_sheet.h"

#include <vector>

class CAxisCustomUnits;

class CUnitsFormatter;

inline constexpr UINT IDD_GRAPH_OPTIONS_AXES = 848;
inline constexpr int IDC_GOA_ZOOM_START = 2759;
inline constexpr int IDC_GOA_ZOOM_END = 1717;
inline constexpr int IDC_GOA_ZOOM_LOW = 1556;
inline constexpr int IDC_GOA_ZOOM_HIGH = 1726;
inline constexpr int IDC_GOA_FULL_ZOOM = 2067;
inline constexpr int IDC_GOA_TIME_TICKS = 1792;
inline constexpr int IDC_GOA_TIME_MAJOR = 2760;
inline constexpr int IDC_GOA_TIME_MINOR = 1718;
inline constexpr int IDC_GOA_TEMPERATURE_TICKS = 1793;
inline constexpr int IDC_GOA_TEMPERATURE_MAJOR = 2761;
inline constexpr int IDC_GOA_TEMPERATURE_MINOR = 1719;
inline constexpr int IDC_GOA_LIVE_PERIOD = 1732;
inline constexpr int IDC_GOA_LIVE_CENTRE = 1820;
inline constexpr int IDC_GOA_LIVE_SPAN = 3620;
inline constexpr int IDC_GOA_RIGHT_AXIS_TYPE = 1773;
inline constexpr int IDC_GOA_CUSTOM_UNITS_BUTTON = 2070;
inline constexpr int IDC_GOA_RANGE_MIN = 1557;
inline constexpr int IDC_GOA_RANGE_MAX = 1727;
inline constexpr int IDC_GOA_RANGE_UNIT = 1956;
inline constexpr int IDC_GOA_DEFAULT_RANGE = 2069;
// The texts of the input limits and the worked example of the scale.
inline constexpr int IDC_GOA_RAW_LOW_TEXT = 5435;
inline constexpr int IDC_GOA_RAW_HIGH_TEXT = 5436;
inline constexpr int IDC_GOA_SCALE_EXAMPLE = 5437;
inline constexpr int IDC_GOA_RAW_LOW_LABEL = 5438;
inline constexpr int IDC_GOA_RAW_HIGH_LABEL = 5439;
inline constexpr int IDC_GOA_USE_CUSTOM_UNITS = 1794;
inline constexpr int IDC_GOA_CUSTOM_NAME = 3622;
inline constexpr int IDC_GOA_CUSTOM_UNIT = 3623;
inline constexpr int IDC_GOA_DISPLAYED_LOW = 3624;
inline constexpr int IDC_GOA_DISPLAYED_HIGH = 3625;
inline constexpr int IDC_GOA_RAW_LOW = 3626;
inline constexpr int IDC_GOA_RAW_HIGH = 3627;
// The longest custom name or unit.
inline constexpr int kGoaCustomTextLength = 50;

class CGraphOptionsAxes : public CPropertyPage
{
    Q_OBJECT
public:
    explicit CGraphOptionsAxes(int mode3D = 0, const CUnitsFormatter* formatter = nullptr);
    ~CGraphOptionsAxes() override;

    BOOL OnInitDialog() override;
    // Full zoom: the current run's full zoom in the zoom fields.
    void OnFullZoom();
    // The measurement type chosen in the list: the custom units of the one
    // before are kept first, and when they are refused the list goes back.
    void OnRightAxisTypeChanged(int index);
    // Shows or hides the custom-units panel.
    void OnCustomUnitsButton();
    void OnUseCustomUnitsClicked();
    // Default range: the range follows the data (or the custom scale) again.
    void OnDefaultRange();
    bool IsCustomUnitsPanelShown() const { return CustomUnitsPanelShown != 0; }
    int GetSelectedIndex() const { return SelectedIndex; }

    void SetZoom(const CZoom& zoom) { Zoom = zoom; }
    void GetZoom(CZoom& zoom) const { zoom = Zoom; }
    void SetTelemetryViewPeriod(const CMilliseconds& period) { TelemetryViewPeriod = period; }
    CMilliseconds GetTelemetryViewPeriod() const { return TelemetryViewPeriod; }
    void SetTelemetryYAxisRange(const CDegreesC& span) { TelemetryYAxisRange = span; }
    CDegreesC GetTelemetryYAxisRange() const { return TelemetryYAxisRange; }
    void SetXAxisMajorTickInterval(const CMilliseconds& t) { XAxisMajorTickInterval = t; }
    CMilliseconds GetXAxisMajorTickInterval() const { return XAxisMajorTickInterval; }
    void SetXAxisMinorTickInterval(const CMilliseconds& t) { XAxisMinorTickInterval = t; }
    CMilliseconds GetXAxisMinorTickInterval() const { return XAxisMinorTickInterval; }
    void SetRightAxisRange(double minimum, double maximum)
    {
        RangeMin = minimum;
        RangeMax = maximum;
    }
    void GetRightAxisRange(double& minimum, double& maximum) const
    {
        minimum = RangeMin;
        maximum = RangeMax;
    }

    CZoom Zoom;
    CMilliseconds TelemetryViewPeriod{0};
    CDegreesC TelemetryYAxisRange{100.0, kUnitCelsius};
    int TelemetryCenterInYAxis = 0;
    int ZoomChanged = 0;
    int TelemetryChanged = 0;
    int Mode3D;
    int ZoomOnly = 0;
    int OpenedRightAxisType = 3;
    int RightAxisType = 3;
    int RangeSensorType = 3;
    // The range follows the data rather than being fixed.
    int RangeIsAutomatic = 0;
    // The range shown for the type the page opened with, raw (or custom
    // when scaled), whether it is the data's and whether it was scaled.
    double ShownRangeMin = 0;
    double ShownRangeMax = 0;
    int ShownRangeFromData = 0;
    int ShownRangeInCustomUnits = 0;
    double RangeMin = 0;
    double RangeMax = 0;
    int RightAxisRangeChanged = 0;
    int SpecifyYAxisTickInterval = 0;
    double YAxisMajorTickInterval = 10.0;
    double YAxisMinorTickInterval = 5.0;
    int SpecifyXAxisTickInterval = 0;
    CMilliseconds XAxisMajorTickInterval{60000};
    CMilliseconds XAxisMinorTickInterval{10000};
    // The list edited (not owned); null offers no measurement types.
    std::vector<CAxisCustomUnits>* CustomUnits = nullptr;
    int SelectedIndex = -1;
    int CustomUnitsPanelShown = 0;
    int SavingCustomUnitsOnly = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // One entry of the measurement-type list: the run's data range of the
    // type (invalid without probes of it) and its custom units, if any.
    struct SRightAxisChoice
    {
        int type = 8;
        double low = 0;
        double high = 0;
        bool hasData = false;
    };
    void BuildControls();
    const SRightAxisChoice* SelectedChoice() const;
    void FillRangeFields(bool applyCustom);
    void PutRange(double low, double high, int decimals);
    void UpdateScaleExample();
    double RangeToDisplay(int type, double raw) const;
    double RangeFromDisplay(int type, double shown) const;
    void ApplyChecks();
    void LoadFields();
    void FillRightAxisChoices();
    CAxisCustomUnits* SelectedCustomUnits() const;
    int SelectedType() const;
    void ShowCustomUnits();
    void SaveCustomUnits(CDataExchange* pDX);
    void SaveRightAxisRange(CDataExchange* pDX);
    void ShowCustomUnitsPanel(bool show);

    const CUnitsFormatter* m_pFormatter;
    int m_bTrackEdits = 1;
    std::vector<SRightAxisChoice> m_choices;
};
