// A tolerance curve on a chart of temperature against time: the initial
// profile and up to two bands around it (inner and outer, each an upper and
// a lower limit curve), drawn as lines over filled areas. Editable, the
// element lets the user drag the curves' points; it never writes the curve
// but tells its owner of every point it changes, and the owner writes it.
//
// Bands: 0 outer upper, 1 inner upper, 2 initial profile, 3 inner lower,
// 4 outer lower; point by point 0 >= 1 >= 2 >= 3 >= 4.
#pragma once

#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "platform/chart/graph_plugin.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CGToleranceCurve;
class CProbeResult;
class CProcessFile;
class CToleranceCurve;
class CVekfile;

// Grouped editing: the bands that move together with a band, the band
// whose curve may limit its value and whether its first point keeps its time.
struct SToleranceBandEdit
{
    int firstBand = 0;
    int lastBand = 0;
    int limitBand = 0;
    int firstPointFixed = 1;
};


// A point changed by a drag. Value mode: the absolute time (a copy) and the
// value, which the owner may correct and is stored back. Time mode: the
// absolute time (stored back), the value and the point. Grouped mode: the
// point, its old chart time and value, and the new chart time and value
// (both stored back).
struct SToleranceCurvePointMovedEvent
{
    CGToleranceCurve* element = nullptr;
    CToleranceCurve* curve = nullptr;
    int band = 0;
    int mode = 0;
    int point = 0;
    double oldTime = 0;
    double oldValue = 0;
    double* time = nullptr;
    double* value = nullptr;
};
using ToleranceCurvePointMovedHandler = std::function<void(const SToleranceCurvePointMovedEvent&)>;

// A point picked in grouped mode: its band and its chart time and value.
struct SToleranceCurvePointPickedEvent
{
    CGToleranceCurve* element = nullptr;
    CToleranceCurve* curve = nullptr;
    int band = 0;
    double time = 0;
    double value = 0;
};
using ToleranceCurvePointPickedHandler = std::function<void(const SToleranceCurvePointPickedEvent&)>;

// The mouse during and at the end of a drag; the answer goes to the chart.
struct SToleranceCurveMouseEvent
{
    CGToleranceCurve* element = nullptr;
    long button = 0;
    long shift = 0;
    long x = 0;
    long y = 0;
};
using ToleranceCurveMouseHandler = std::function<int(const SToleranceCurveMouseEvent&)>;

// Tolerance curve 0 of the process file's recipe, null without one.
CToleranceCurve* FirstToleranceCurveOf(const CProcessFile* process);
// The curve's first start time (ms), 0 without a curve.
double ToleranceCurveOrigin(const CToleranceCurve* curve);

// The closed outline of the area between an upper and a lower limit trace:
// the upper trace's points forwards, the lower one's backwards, at their
// sample time less the origin (whole ms) through the converters; a segment
// that does not start where the one before ended leaves out its first
// point. Empty unless the upper trace has more than one sample.
std::vector<std::pair<double, double>> BuildToleranceBandOutline(const CProbeResult* upper, const CProbeResult* lower,
                                                                 double origin, const ValueConverter* timeConverter,
                                                                 const ValueConverter* valueConverter);
// Draws an outline as one closed polygon on the chart's canvas: a solid pen
// of the width in the line colour, the fill colour's brush when filled.
void DrawToleranceBandOutline(CGraph* graph, const std::vector<std::pair<double, double>>& outline, int lineWidth,
                              COLORREF line, COLORREF fill, int filled);

class CGToleranceCurve : public CGraphPlugin
{
public:
    static constexpr int kBandCount = 5;
    enum EEditMode { kEditValue = 0, kEditGrouped = 1, kEditTime = 2 };

    CGToleranceCurve();
    explicit CGToleranceCurve(CVekfile* run);
    explicit CGToleranceCurve(CProcessFile* process);
    explicit CGToleranceCurve(CToleranceCurve* curve);
    ~CGToleranceCurve() override;

    void SetToleranceCurve(CToleranceCurve* curve);
    void SetProcessFile(CProcessFile* process);
    void SetRun(CVekfile* run);
    CToleranceCurve* GetToleranceCurve() const { return m_curve; }
    CProbeResult* GetBandTrace(int band) const;
    double GetTimeOrigin() const { return m_origin; }

    // --- display ---------------------------------------------------------------
    void SetInitialProfileVisible(int visible);
    int GetInitialProfileVisible() const { return m_initialVisible; }
    void SetInitialProfileColour(COLORREF colour);
    COLORREF GetInitialProfileColour() const { return m_initialColour; }
    void SetInitialProfileName(const std::string& name);
    const std::string& GetInitialProfileName() const { return m_initialName; }
    void SetInnerVisible(int visible);
    int GetInnerVisible() const { return m_innerVisible; }
    void SetInnerColour(COLORREF colour);
    COLORREF GetInnerColour() const { return m_innerColour; }
    void SetInnerFilled(int filled);
    int GetInnerFilled() const { return m_innerFilled; }
    void SetInnerFillColour(COLORREF colour);
    COLORREF GetInnerFillColour() const { return m_innerFillColour; }
    void SetInnerName(const std::string& name);
    const std::string& GetInnerName() const { return m_innerName; }
    void SetOuterVisible(int visible);
    int GetOuterVisible() const { return m_outerVisible; }
    void SetOuterColour(COLORREF colour);
    COLORREF GetOuterColour() const { return m_outerColour; }
    void SetOuterFilled(int filled);
    int GetOuterFilled() const { return m_outerFilled; }
    void SetOuterFillColour(COLORREF colour);
    COLORREF GetOuterFillColour() const { return m_outerFillColour; }
    void SetOuterName(const std::string& name);
    const std::string& GetOuterName() const { return m_outerName; }
    void SetLineWidth(int width);
    int GetLineWidth() const { return m_lineWidth; }
    void SetPointSize(int size);
    int GetPointSize() const { return m_pointSize; }
    void SetPointsVisible(int visible);
    int GetPointsVisible() const { return m_pointsVisible; }

    // --- editing ---------------------------------------------------------------
    void SetEditMode(int mode) { m_editMode = mode; }
    int GetEditMode() const { return m_editMode; }
    void SetDrawFillsWhileDragging(int draw) { m_drawFillsWhileDragging = draw; }
    int GetDrawFillsWhileDragging() const { return m_drawFillsWhileDragging; }
    void SetBandGroup(int band, int first, int last);
    void GetBandGroup(int band, int& first, int& last) const;
    void SetBandLimitBand(int band, int limitBand);
    void SetBandFirstPointFixed(int band, int fixed);
    int m_constrain = 1;
    int m_limitByBand = 0;
    double m_maximumTime = 1e9;
    int m_editableMark = 0;

    // --- the owner's handlers --------------------------------------------------
    // Every time and value put into a series or a fill outline (channel 0).
    void SetTimeConverter(ValueConverter converter) { m_timeConverter = std::move(converter); }
    void SetValueConverter(ValueConverter converter) { m_valueConverter = std::move(converter); }
    void SetPointMovedHandler(ToleranceCurvePointMovedHandler h) { m_pointMoved = std::move(h); }
    void SetPointPickedHandler(ToleranceCurvePointPickedHandler h) { m_pointPicked = std::move(h); }
    // Each move of a drag, after the points moved; its answer goes to the
    // chart (1 without a handler).
    void SetMouseMoveHandler(ToleranceCurveMouseHandler h) { m_mouseMove = std::move(h); }
    void SetMouseUpHandler(ToleranceCurveMouseHandler h) { m_mouseUp = std::move(h); }

    // --- queries ---------------------------------------------------------------
    // The band whose interpolated value at the time is nearest the value
    // (ties: the lower band); false when no band's curve reaches the time.
    bool FindNearestBand(double time, double value, int& band, int& segment) const;
    CTRect GetVisibleRect() const;
    bool FindBandOfSeries(long seriesIndex, int& band) const;
    CTSeries FindBandSeries(int band) const;
    static long NearestPointByX(const CTSeries& series, long pixel, const CTAxis& axis);
    // The point nearest the pixel position on the screen, in both
    // directions (a profile that rises and falls has several points at one
    // value, and may have several at one time); ties go to the preferred
    // point, else to the first.
    static long NearestPointAt(const CTSeries& series, long x, long y, const CTAxis& bottom, const CTAxis& left,
                               long preferred = -1);
    static bool InterpolateAt(const CTSeries& series, double time, bool holdEnds, double& value, int& segment);
    // Each colour channel of at most 80 becomes 0, the others drop by 80.
    static COLORREF DarkenColour(COLORREF colour);
    // The fill outline of the outer (0) or inner (1) pair: chart times and
    // values, the upper trace forwards then the lower one backwards.
    const std::vector<std::pair<double, double>>& GetFillOutline(int pair) const { return m_fills[pair]; }
    int GetFillCount(int pair) const { return m_fillCounts[pair]; }
    BOOL IsDragging() const { return m_dragging; }
    // The band and point of the last pick, and the point's chart time and
    // value when it was picked.
    int GetPickedBand() const { return m_band; }
    long GetPickedPoint() const { return m_point; }
    double GetPickedTime() const { return m_pickedTime; }
    double GetPickedValue() const { return m_pickedValue; }
    bool IsBandChanged(int band) const { return band >= 0 && band < kBandCount && m_changed[static_cast<size_t>(band)]; }

    // --- the chart's events ----------------------------------------------------
    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnEditableChanged() override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    int DoOnBeforeDrawAxes(CGraph* chart) override;
    int DoOnClickSeries(CGraph* chart, long seriesIndex, long valueIndex, long button, long shift, long x, long y) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseCaptureLost(CGraph* chart) override;

protected:
    void ResetDefaults();
    void RemoveSeries();
    void BuildSeries();
    void Rebuild();
    bool CanBuild() const;
    void FillBandSeries(CTSeries series, CProbeResult* trace, COLORREF colour, int inLegend);
    void BuildBandFill(int pair, const CProbeResult* upper, const CProbeResult* lower);
    void DrawBands();
    void DrawOutline(int pair, COLORREF line, COLORREF fill, int filled);
    std::string SeriesName(int band) const;
    static std::string SeriesKey(int band);
    bool CanEdit() const;
    int OnSeriesClicked(CGraph* chart, long seriesIndex, long valueIndex, long x, long y);
    int OnDragMove(CGraph* chart, long shift, long x, long y);
    int OnDragEnd(CGraph* chart, long button, long shift, long x, long y);
    // Applies the band order to a moving point; new positions in grouped mode.
    void ConstrainPoint(int band, long point, double* time, double* value,
                        std::array<std::pair<double, double>, kBandCount>* positions);
    void ReportMoved(int band, long point, double chartTime, double* value, double* time);
    bool BandValue(int band, long point, double& value) const;
    bool BandTime(int band, long point, double& time) const;

    CToleranceCurve* m_curve = nullptr;
    double m_origin = 0;
    int m_initialVisible = 1;
    COLORREF m_initialColour = RGB(0, 0, 255);
    int m_innerVisible = 0;
    COLORREF m_innerColour = RGB(0, 128, 0);
    int m_innerFilled = 1;
    COLORREF m_innerFillColour = RGB(0, 128, 0);
    int m_outerVisible = 0;
    COLORREF m_outerColour = RGB(0, 255, 255);
    int m_outerFilled = 1;
    COLORREF m_outerFillColour = RGB(0, 255, 255);
    std::string m_initialName = "Initial Profile";
    std::string m_innerName = "Inner Tolerance";
    std::string m_outerName = "Outer Tolerance";
    int m_lineWidth = 1;
    int m_pointsVisible = 0;
    int m_pointSize = 2;
    int m_editMode = kEditValue;
    int m_drawFillsWhileDragging = 1;
    std::array<SToleranceBandEdit, kBandCount> m_bandRules{};
    ValueConverter m_timeConverter, m_valueConverter;
    ToleranceCurvePointMovedHandler m_pointMoved;
    ToleranceCurvePointPickedHandler m_pointPicked;
    ToleranceCurveMouseHandler m_mouseMove;
    ToleranceCurveMouseHandler m_mouseUp;

    BOOL m_dragging = FALSE;
    int m_band = 0;
    long m_point = 0;
    double m_pickedTime = 0;
    double m_pickedValue = 0;
    std::array<bool, kBandCount> m_changed{};
    std::array<CTSeries, kBandCount> m_series{};
    std::vector<std::pair<double, double>> m_fills[2];
    int m_fillCounts[2] = {-1, -1};
};
