// A small read-only chart of one tolerance curve, drawn as the tolerance
// curve element draws it: the initial profile and the two bands as lines
// over their filled areas, and an optional title. Given no curve it shows a
// built-in sample, so the colours and fills can be judged before a curve
// exists.
#pragma once

#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/graph/ui/editors/g_preview_window.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CGraphOptions;
class CProbeResult;
class CProcessFile;
class CToleranceCurve;
class CVekfile;

class CGTolerancePreview : public CGPreviewWindow
{
public:
    explicit CGTolerancePreview(QWidget* parent = nullptr);
    explicit CGTolerancePreview(CVekfile* run);
    explicit CGTolerancePreview(CProcessFile* process);
    explicit CGTolerancePreview(CToleranceCurve* curve);
    ~CGTolerancePreview() override;

    // Creates the window in its parent, sets up the chart and builds the series.
    BOOL Create(QWidget* parent, const CRect& rect);

    void SetToleranceCurve(CToleranceCurve* curve);
    void SetProcessFile(CProcessFile* process);
    void SetRun(CVekfile* run);
    // Null while the sample is shown.
    CToleranceCurve* GetToleranceCurve() const { return m_ownsCurve ? nullptr : m_curve; }
    // The curve drawn: the one given or the sample.
    CToleranceCurve* GetShownCurve() const { return m_curve; }
    // The sample: 25 -> 210 -> 72 degrees over 8 minutes, bands +30, +15,
    // -20, -40.
    static std::unique_ptr<CToleranceCurve> MakeSampleCurve();

    void SetInitialProfileVisible(int visible);
    int GetInitialProfileVisible() const { return m_initialVisible; }
    void SetInitialProfileColour(COLORREF colour);
    COLORREF GetInitialProfileColour() const { return m_initialColour; }
    void SetInnerVisible(int visible);
    int GetInnerVisible() const { return m_innerVisible; }
    void SetInnerColour(COLORREF colour);
    COLORREF GetInnerColour() const { return m_innerColour; }
    void SetInnerFilled(int filled);
    int GetInnerFilled() const { return m_innerFilled; }
    void SetInnerFillColour(COLORREF colour);
    COLORREF GetInnerFillColour() const { return m_innerFillColour; }
    void SetOuterVisible(int visible);
    int GetOuterVisible() const { return m_outerVisible; }
    void SetOuterColour(COLORREF colour);
    COLORREF GetOuterColour() const { return m_outerColour; }
    void SetOuterFilled(int filled);
    int GetOuterFilled() const { return m_outerFilled; }
    void SetOuterFillColour(COLORREF colour);
    COLORREF GetOuterFillColour() const { return m_outerFillColour; }
    // Each band's line and its filled area in one colour.
    void SetBandColours(COLORREF inner, COLORREF outer);
    // Draws the curve as the graph draws tolerance curve `curve` of these
    // options: which lines show, which bands are shaded, and their colours.
    void ShowLooksOf(const CGraphOptions& graph, int curve);
    void SetShowAxes(int show);
    int GetShowAxes() const { return m_showAxes; }
    void SetPointsVisible(int visible);
    int GetPointsVisible() const { return m_pointsVisible; }
    void SetXAxisMode(int distance, int lengthUnit);
    int GetXAxisMode() const { return m_timeLabels.lengthAxis; }
    int GetXAxisUnit() const { return m_timeLabels.lengthUnit; }
    void SetLineWidth(int width) { m_lineWidth = width; }
    int GetLineWidth() const { return m_lineWidth; }
    void SetBackColour(COLORREF colour);
    COLORREF GetBackColour() const { return m_backColour; }
    void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }
    void SetUpdatesEnabled(int enabled);
    int GetUpdatesEnabled() const { return m_updatesEnabled; }
    double GetTimeOrigin() const { return m_origin; }

    // The visible horizontal range; 0 without a chart or with updates off.
    int GetVisibleTimeRange(CMilliseconds& start, CMilliseconds& end) const;
    int GetVisibleDistanceRange(CMillimeters& start, CMillimeters& end) const;
    void ShowTimeRange(const CMilliseconds& start, const CMilliseconds& end);
    void ShowDistanceRange(const CMillimeters& start, const CMillimeters& end);

    void SetTimeConverter(ValueConverter converter) { m_timeConverter = std::move(converter); }
    void SetValueConverter(ValueConverter converter) { m_valueConverter = std::move(converter); }

    const std::vector<std::pair<double, double>>& GetFillOutline(int pair) const { return m_fills[pair]; }

    int DoOnBeforeDrawSeries() override;
    int DoOnAfterDraw() override;
    int DoOnDblClick() override;

private:
    void SetupChart();
    void BuildSeries();
    void Rebuild();
    void DropSample();
    void LoadSeries(long index, CProbeResult* trace, COLORREF colour, int inLegend);
    bool Ready() const { return m_created && m_updatesEnabled; }

    bool m_created = false;
    CToleranceCurve* m_curve = nullptr;
    int m_ownsCurve = 0;
    int m_initialVisible = 1;
    COLORREF m_initialColour = RGB(0, 0, 255);
    int m_innerVisible = 1;
    COLORREF m_innerColour = RGB(0, 128, 0);
    int m_innerFilled = 1;
    COLORREF m_innerFillColour = RGB(0, 128, 0);
    int m_outerVisible = 1;
    COLORREF m_outerColour = RGB(0, 255, 255);
    int m_outerFilled = 1;
    COLORREF m_outerFillColour = RGB(0, 255, 255);
    double m_origin = 0;
    int m_lineWidth = 1;
    int m_pointsVisible = 0;
    int m_showAxes = 1;
    COLORREF m_backColour = RGB(255, 255, 255);
    std::vector<std::pair<double, double>> m_fills[2];
    std::string m_title;
    int m_updatesEnabled = 1;
    ValueConverter m_timeConverter, m_valueConverter;
};
