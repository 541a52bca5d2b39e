// The main graph view's trend chart offscreen: a trend analysis over many
// runs drawn with its limit lines, and trend values formatted for labels.
#include "kalvix/controls/probe_colors.h"
#include "kalvix/dialogs/ui/runfile/vekfile_previewer_dlg.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/tests/english_texts.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_trend.h"
#include "kalvix/graph/ui/tests/graph_view_fixture.h"
#include "kalvix/graph/ui/views/simple_graph_view.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/pass_fail_verdict.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "kalvix/spc/trend_analysis.h"
#include "platform/afx/datetime.h"
#include "platform/chart/axis.h"
#include "platform/chart/graph.h"
#include "platform/chart/series.h"

#include "kalvix/graph/ui/plugins/g_axes.h"

#include "kalvix/graph/ui/tools/axis_labeller.h"

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace graph_view_trend_test {

using graph_view_fixture::CViewSetUp;

// A trend over three runs at days 0, 5 and 10 with two items.
struct CTrendSetUp
{
    CSimpleTrendAnalysis analysis;
    CViewSetUp s{kFamilyOven};
    CGraphView* view = nullptr;
    CTrendSetUp()
    {
        analysis.SetItemCount(2);
        analysis.AddParameterSet();
        analysis.SetStartDate(45000);
        analysis.SetRunOffsets({0, 5, 10});
        for (int i = 0; i < 2; ++i) {
            CTrendAnalysisResult* result = analysis.GetResult(0, i);
            result->SetValues({100.0 + 10 * i, 110.0 + 10 * i, 120.0 + 10 * i});
            result->SetFlags(3);
        }
        s.trend = &analysis;
        view = &s.Make(900, 600);
    }
};

using graph_view_fixture::ColourNear;

// Each item's values are drawn at their runs' dates in its probe colour (as
// the colour set holds it, not an overlay's lighter shade), inside the
// chart's full zoom; the time axis is labelled with dates.
TEST(GraphViewTrend, EveryItemIsDrawnAtItsRunsDates)
{
    CTrendSetUp t;
    t.view->OnUpdate(kHintRedraw, DWORD(0));
    ASSERT_EQ(t.view->GetDisplayMode(), 7);
    ASSERT_TRUE(t.view->IsTrendChartVisible());
    CGraph* chart = t.view->GetTrendChart();
    const QImage image = chart->GetPicture();
    if (const char* path = std::getenv("GRAPH_VIEW_DUMP"))
        image.save(path);
    const CTAxis bottom = chart->GetAxis(atBottom);
    const CTAxis left = chart->GetAxis(atLeft);
    EXPECT_LT(chart->GetAxisScalesMin(atBottom), 45000.0);
    EXPECT_GT(chart->GetAxisScalesMax(atBottom), 45010.0);
    EXPECT_LT(chart->GetAxisScalesMin(atLeft), 100.0);
    EXPECT_GT(chart->GetAxisScalesMax(atLeft), 130.0);
    const CProbeColors& colours = t.view->GetProbeColors();
    for (int item = 0; item < 2; ++item)
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(item * 10 + run);
            const int x = static_cast<int>(bottom.CalcXPosValue(45000.0 + 5 * run));
            const int y = static_cast<int>(left.CalcYPosValue(100.0 + 10 * item + 10 * run));
            EXPECT_TRUE(ColourNear(image, x, y, colours.GetProbeColour(item, -1)));
        }
    ASSERT_NE(t.analysis.GetFullZoom(), nullptr);
    EXPECT_NEAR(t.analysis.GetFullZoom()->GetStartTime().GetMilliseconds() / 86400000.0, 45000.0, 1.0);

    std::string label;
    SAxisLabelRequest request;
    request.axis = atBottom;
    request.value = 45000.0;
    request.text = &label;
    EXPECT_EQ(t.view->OnTrendAxisLabelEvent(request), 2);
    EXPECT_EQ(label, t.s.formatter.FormatDate(COleDateTime(45000.0)));
}

// The trend's own zoom changed outside the chart (the document's hint 2):
// the chart already drawn shows it; its full zoom gives it back.
TEST(GraphViewTrend, TheChartFollowsTheTrendsZoom)
{
    CTrendSetUp t;
    t.view->OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = t.view->GetTrendChart();
    ASSERT_LT(chart->GetAxisScalesMin(atBottom), 45000.0);
    t.analysis.SetZoom(CZoom(CMilliseconds(45002LL * 86400000), CMilliseconds(45006LL * 86400000), 105.0, 125.0));
    t.view->OnUpdate(kHintZoomChanged, DWORD(0));
    EXPECT_NEAR(chart->GetAxisScalesMin(atBottom), 45002.0, 1e-6);
    EXPECT_NEAR(chart->GetAxisScalesMax(atBottom), 45006.0, 1e-6);
    EXPECT_NEAR(chart->GetAxisScalesMin(atLeft), 105.0, 1e-6);
    EXPECT_NEAR(chart->GetAxisScalesMax(atLeft), 125.0, 1e-6);
    t.analysis.SetZoomMode(0);
    t.view->OnUpdate(kHintZoomChanged, DWORD(0));
    EXPECT_LT(chart->GetAxisScalesMin(atBottom), 45000.0);
    EXPECT_GT(chart->GetAxisScalesMax(atBottom), 45010.0);
}

// A trend of areas under the curve labels its value axis in whole steps
// with wider labels; other trends keep the fine steps.
TEST(GraphViewTrend, AreaUnderCurveTrendsTakeWholeStepsOnTheValueAxis)
{
    for (const int type : {12, 2}) {
        SCOPED_TRACE(type);
        CTrendSetUp t;
        std::unique_ptr<CAnalysis> analysis(CTrendAnalysisParameters::CreateAnalysis(type));
        ASSERT_NE(analysis, nullptr);
        t.analysis.GetParameters(0)->SetAnalysis(analysis.get());
        t.view->OnUpdate(kHintRedraw, DWORD(0));
        auto* axes = dynamic_cast<CGAxes*>(t.view->FindElement(t.view->GetTrendChart(), "TrendGraphAxes"));
        ASSERT_NE(axes, nullptr);
        const SAxisLabellerRecord* record = axes->GetLabellerRecord(atLeft);
        ASSERT_NE(record, nullptr);
        EXPECT_DOUBLE_EQ(record->smallestStep, type == 12 ? 1.0 : 0.01);
        EXPECT_EQ(record->mostLabels, type == 12 ? 10 : 8);
        EXPECT_EQ(axes->GetAxisLabeller()->GetValueTableChoice(), type == 12 ? 1 : 0);
        BOOL visible = FALSE;
        std::string format;
        ASSERT_TRUE(axes->GetAxisLabels(atLeft, visible, format));
        EXPECT_EQ(format, type == 12 ? "######0.0##" : "####0.0##");
    }
}

// The target and the limits of the current parameters as lines: a
// four-column table shows lines 1 to 4, a two-column one lines 5 and 6, any
// other leaves them as they were; an unset target draws no line.
// Trended values are drawn as the user reads them: a peak temperature in
// Fahrenheit on the value axis, its limit lines and labels alike, while
// the zooms keep degrees Celsius; each kind's conversion is undone
// exactly.
TEST(GraphViewTrend, ValuesAreShownInTheDisplayUnits)
{
    CTrendSetUp t;
    t.s.formatter.SetTemperatureUnit(1);
    CTrendAnalysisParameters* parameters = t.analysis.GetParameters(0);
    std::unique_ptr<CAnalysis> peak(CTrendAnalysisParameters::CreateAnalysis(2));
    ASSERT_NE(peak, nullptr);
    parameters->SetAnalysis(peak.get());
    parameters->SetValueFlags(0x1);
    parameters->SetTarget(0, 110.0);
    t.view->OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = t.view->GetTrendChart();
    EXPECT_LT(chart->GetAxisScalesMin(atLeft), 212.0);
    EXPECT_GT(chart->GetAxisScalesMax(atLeft), 266.0);
    EXPECT_GT(chart->GetAxisScalesMin(atLeft), 150.0);
    double target = 0;
    t.view->GetTrendLimitLines()->GetValue(0, target);
    EXPECT_NEAR(target, 230.0, 1e-9);
    ASSERT_NE(t.analysis.GetFullZoom(), nullptr);
    // The data's 100 to 130 degrees C with the element's margin.
    EXPECT_LT(t.analysis.GetFullZoom()->GetLowValue(), 100.0);
    EXPECT_GT(t.analysis.GetFullZoom()->GetLowValue(), 95.0);
    EXPECT_GT(t.analysis.GetFullZoom()->GetHighValue(), 130.0);
    EXPECT_LT(t.analysis.GetFullZoom()->GetHighValue(), 135.0);
    std::string label;
    ASSERT_TRUE(t.view->FormatTrendValue(230.0, label));
    EXPECT_EQ(label, t.s.formatter.FormatValue(230.0, t.s.formatter.GetTemperatureDecimals()));

    struct Case {
        int type;
        unsigned flags;
        double stored, shown;
    };
    const Case cases[] = {
        {2, 0x1, 100.0, 212.0},       // a temperature, absolute
        {6, 0, 10.0, 18.0},           // a difference
        {3, 0, 90000.0, 90.0},        // a time in seconds
        {5, 0, 0.002, 3.6},           // a slope per second
        {10, 0, 120000.0, 2.0},       // F0 in minutes
        {7, 0, 42.0, 42.0},           // a plain number
        {23, 0x100, 254.0, 10.0},     // a wave contact length in inches
        {23, 0x80, 0.0254, 60.0},     // a conveyor speed in inches per minute
        {23, 0x200, 7.0, 7.0},        // any other wave-solder value as it is
    };
    t.s.formatter.SetLengthUnit(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::unique_ptr<CAnalysis> analysis(CTrendAnalysisParameters::CreateAnalysis(c.type));
        ASSERT_NE(analysis, nullptr);
        parameters->SetAnalysis(analysis.get());
        parameters->SetValueFlags(c.flags);
        EXPECT_NEAR(t.view->TrendValueToDisplay(c.stored), c.shown, 1e-9);
        EXPECT_NEAR(t.view->TrendValueFromDisplay(c.shown), c.stored, 1e-9);
    }
    // A time labels as a time.
    std::unique_ptr<CAnalysis> time(CTrendAnalysisParameters::CreateAnalysis(3));
    parameters->SetAnalysis(time.get());
    ASSERT_TRUE(t.view->FormatTrendValue(90.0, label));
    EXPECT_EQ(label, t.s.formatter.FormatTime(90000));
    // A wave-solder speed labels as a speed, a length with its decimals.
    std::unique_ptr<CAnalysis> wave(CTrendAnalysisParameters::CreateAnalysis(23));
    parameters->SetAnalysis(wave.get());
    parameters->SetValueFlags(0x80);
    ASSERT_TRUE(t.view->FormatTrendValue(60.0, label));
    EXPECT_EQ(label, t.s.formatter.FormatSpeed(0.0254));
    parameters->SetValueFlags(0x100);
    ASSERT_TRUE(t.view->FormatTrendValue(10.0, label));
    EXPECT_EQ(label, t.s.formatter.FormatValue(10.0));
    t.s.formatter.SetTemperatureUnit(0);
    t.s.formatter.SetLengthUnit(0);
}

// The value axis names the trended value with its unit in the user's units;
// a value without a unit keeps its name alone.
TEST(GraphViewTrend, TheValueAxisTitleCarriesTheValuesUnit)
{
    CTrendSetUp t;
    CTrendAnalysisParameters* parameters = t.analysis.GetParameters(0);
    parameters->SetName("Peak");
    struct Case {
        int type;
        unsigned flags;
        int temperatureUnit;
        std::string unit;   // empty: no unit
    };
    const Case cases[] = {
        {2, 0x1, 0, t.s.formatter.GetTemperatureUnitText(true, 0)},
        {2, 0x1, 1, t.s.formatter.GetTemperatureUnitText(true, 1)},
        {7, 0, 0, ""},
    };
    auto* axes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(t.view->GetTrendChart(), "CGAxes"));
    ASSERT_NE(axes, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.temperatureUnit);
        t.s.formatter.SetTemperatureUnit(c.temperatureUnit);
        std::unique_ptr<CAnalysis> analysis(CTrendAnalysisParameters::CreateAnalysis(c.type));
        ASSERT_NE(analysis, nullptr);
        parameters->SetAnalysis(analysis.get());
        parameters->SetValueFlags(c.flags);
        t.view->OnUpdate(kHintRedraw, DWORD(0));
        EXPECT_EQ(axes->GetAxisTitle(atLeft), c.unit.empty() ? std::string("Peak") : "Peak " + c.unit);
    }
    t.s.formatter.SetTemperatureUnit(0);
}

// The date axis says how its dates read: the user's short date picture in
// lower case.
TEST(GraphViewTrend, TheDateAxisTitleCarriesTheDatePicture)
{
    CScopedStringTable texts({{2722, "Date (%s)"}});
    CTrendSetUp t;
    t.view->OnUpdate(kHintRedraw, DWORD(0));
    auto* axes = dynamic_cast<CGAxes*>(CGraphView::FindPluginByType(t.view->GetTrendChart(), "CGAxes"));
    ASSERT_NE(axes, nullptr);
    std::string picture = t.s.formatter.GetShortDateFormat();
    ASSERT_NE(picture.find_first_of("MY"), std::string::npos) << "the picture has capitals to lower";
    for (char& c : picture)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(axes->GetAxisTitle(atBottom), "Date (" + picture + ")");
}

TEST(GraphViewTrend, LimitLinesByTheLimitTable)
{
    struct Case {
        int columns;
        std::vector<bool> active;   // lines 1 to 6
        std::vector<double> values; // lines 1 to 6 when active
    };
    const std::vector<Case> cases = {
        {4, {true, true, true, true, false, false}, {90, 130, 80, 140, 0, 0}},
        {2, {false, false, false, false, true, true}, {0, 0, 0, 0, 130, 90}},
        {3, {false, false, false, false, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        CTrendSetUp t;
        CTrendAnalysisParameters* parameters = t.analysis.GetParameters(0);
        parameters->SetLimitDimensions(1, c.columns);
        const double limits[4] = {90, 130, 80, 140};
        for (int i = 0; i < c.columns && i < 4; ++i)
            parameters->SetLimit(i, 0, limits[i]);
        if (c.columns == 2) {
            parameters->SetLimit(0, 0, 90);
            parameters->SetLimit(1, 0, 130);
        }
        parameters->SetTarget(0, 110.0);
        t.view->OnUpdate(kHintRedraw, DWORD(0));
        CGColouredLine* lines = t.view->GetTrendLimitLines();
        ASSERT_NE(lines, nullptr);
        BOOL active = FALSE;
        double value = 0;
        lines->GetActive(0, active);
        lines->GetValue(0, value);
        EXPECT_TRUE(active);
        EXPECT_DOUBLE_EQ(value, 110.0);
        for (int line = 1; line <= 6; ++line) {
            lines->GetActive(line, active);
            EXPECT_EQ(active != 0, c.active[static_cast<size_t>(line - 1)]) << line;
            if (active) {
                lines->GetValue(line, value);
                EXPECT_DOUBLE_EQ(value, c.values[static_cast<size_t>(line - 1)]) << line;
            }
        }
        std::string label;
        lines->GetLabel(0, label);
        EXPECT_EQ(label, LoadStringText(707));
    }
    CTrendSetUp unset;
    unset.analysis.GetParameters(0)->SetTarget(0, kUnsetValue);
    unset.view->OnUpdate(kHintRedraw, DWORD(0));
    BOOL active = TRUE;
    unset.view->GetTrendLimitLines()->GetActive(0, active);
    EXPECT_FALSE(active);
}

// Limits a few units apart on a wide scale: the target's and the limits'
// labels on the SPC chart stand apart, each beside its own line.
TEST(GraphViewTrend, LabelsOfLimitsCloseTogetherStandApart)
{
    const kalvix::test::SScopedEnglishTexts english;
    ASSERT_TRUE(english.Loaded());
    CTrendSetUp t;
    for (int i = 0; i < 2; ++i)
        t.analysis.GetResult(0, i)->SetValues({0.0, 500.0 + 100 * i, 1000.0});
    CTrendAnalysisParameters* parameters = t.analysis.GetParameters(0);
    parameters->SetLimitDimensions(1, 4);
    const double limits[4] = {498, 502, 496, 504};
    for (int i = 0; i < 4; ++i)
        parameters->SetLimit(i, 0, limits[i]);
    parameters->SetTarget(0, 500.0);
    t.view->OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = t.view->GetTrendChart();
    chart->GetPicture();
    CGColouredLine* lines = t.view->GetTrendLimitLines();
    std::vector<CRect> boxes;
    for (int line = 0; line <= 4; ++line) {
        CRect box;
        ASSERT_TRUE(lines->GetLabelBox(line, box)) << line;
        for (const CRect& other : boxes) {
            CRect both;
            EXPECT_FALSE(both.IntersectRect(&box, &other)) << "label of line " << line;
        }
        boxes.push_back(box);
    }
}

// The trend chart paints its limit bands behind the values: white between
// the limits of a two-column table and the outer colour beyond them; with
// four columns the band between inner and outer limits is pale yellow. The
// trend lines are named after the view's label text.
TEST(GraphViewTrend, LimitBandsArePaintedBehindTheValues)
{
    const QRgb white = qRgb(255, 255, 255), outer = qRgb(0xFF, 0xAE, 0xAD), between = qRgb(0xFF, 0xFF, 0xD6);
    struct Case {
        std::vector<double> limits;
        QRgb inside;  // at 108, between the item lines at this date
        QRgb outside; // at 122
    };
    const Case cases[] = {
        {{100, 112}, white, outer},
        {{100, 112, 95, 125}, white, between},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits.size());
        CTrendSetUp t;
        CTrendAnalysisParameters* parameters = t.analysis.GetParameters(0);
        parameters->SetLimitDimensions(1, static_cast<int>(c.limits.size()));
        for (size_t i = 0; i < c.limits.size(); ++i)
            parameters->SetLimit(static_cast<int>(i), 0, c.limits[i]);
        t.view->OnUpdate(kHintRedraw, DWORD(0));
        ASSERT_TRUE(t.view->IsTrendChartVisible());
        CGraph* chart = t.view->GetTrendChart();
        const QImage image = chart->GetPicture();
        const int x = static_cast<int>(chart->GetAxis(atBottom).CalcXPosValue(45002.5));
        const CTAxis left = chart->GetAxis(atLeft);
        EXPECT_EQ(image.pixel(x, static_cast<int>(left.CalcYPosValue(108))), c.inside);
        EXPECT_EQ(image.pixel(x, static_cast<int>(left.CalcYPosValue(122))), c.outside);
    }
    CTrendSetUp lines;
    auto* trend = dynamic_cast<CGTrend*>(lines.view->FindElement(lines.view->GetTrendChart(), "TrendPlugin"));
    ASSERT_NE(trend, nullptr);
    EXPECT_EQ(trend->GetTrendLinePrefix(), "TrendLineLabel");
}

// The trend chart's key shows each item's line with its pointer symbol.
// The key names each item as a probe: the probe text and the item's number.
TEST(GraphViewTrend, TheItemsAreNamedAsProbes)
{
    CScopedStringTable texts({{433, "Probe "}});
    CTrendSetUp t;
    t.view->OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = t.view->GetTrendChart();
    std::vector<std::string> titles;
    for (long i = 0; i < chart->GetSeriesCount(); ++i)
        if (chart->GetSeries(i).GetTitle().rfind("TrendLineLabel", 0) != 0)
            titles.push_back(chart->GetSeries(i).GetTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"Probe 1", "Probe 2"}));
}

TEST(GraphViewTrend, TheKeyShowsTheItemsPointerSymbols)
{
    CTrendSetUp t;
    t.view->OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = t.view->GetTrendChart();
    auto* key = dynamic_cast<CGLegend*>(t.view->FindElement(chart, "TrendLegendPlugin"));
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->m_pointSymbols);
    chart->GetPicture();
    chart->Repaint();
    const QImage withSymbols = chart->GetPicture().copy();
    key->m_pointSymbols = FALSE;
    chart->Repaint();
    EXPECT_NE(chart->GetPicture(), withSymbols) << "the key's samples carry the symbols";
    key->m_pointSymbols = TRUE;
    chart->Repaint();
    EXPECT_EQ(chart->GetPicture(), withSymbols);
}

// Ctrl and the left button on the trend chart preview the run behind the
// nearest point beside the mouse, kept inside the work area, until the next
// press; a file that does not load shows nothing. The mouse resting on a
// point names its run; the menu's commands on one run of the trend follow
// the point under the right button.
TEST(GraphViewTrend, APointsRunIsPreviewedAndTheMenuActsOnThePointUnderTheMouse)
{
    CTrendSetUp t;
    for (const char* path : {"/nowhere/a.vek", "/nowhere/b.vek", "/nowhere/c.vek"})
        ASSERT_TRUE(t.analysis.AddFile(path));
    std::vector<std::string> loaded;
    SGraphViewContext context = t.view->GetContext();
    context.loadPreviewRun = [&loaded](const CString& path) -> std::unique_ptr<CVekfile> {
        loaded.emplace_back(path.GetString());
        if (loaded.back() == "/nowhere/c.vek")
            return nullptr;
        return MakeSampleRun(2, 50, [](int p, int i) { return 20.0 + p + i; }, true);
    };
    context.loadMenu = [](UINT) {
        return std::vector<SGraphMenuItem>{{32949, "Remove run"}, {32959, "Open run"}, {32929, "Save trend"}};
    };
    t.view->SetContext(context);
    t.view->OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = t.view->GetTrendChart();
    chart->GetPicture();
    const CTAxis bottom = chart->GetAxis(atBottom);
    const CTAxis left = chart->GetAxis(atLeft);
    auto pointOf = [&](int run, double value) {
        return QPoint(static_cast<int>(bottom.CalcXPosValue(45000.0 + 5 * run)),
                      static_cast<int>(left.CalcYPosValue(value)));
    };
    auto press = [chart](long button, long shift, const QPoint& at) {
        chart->ChartMouseDown(button, shift, at.x(), at.y());
        if (button == 1)
            chart->ChartMouseUp(button, shift, at.x(), at.y());
    };

    // The view near the work area's bottom right: the popup is moved in.
    const QPoint near = pointOf(1, 110.0) + QPoint(4, -3);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    t.view->move(area.right() - near.x() - 20, area.bottom() - near.y() - 20);
    press(1, 0, near);
    EXPECT_TRUE(loaded.empty()) << "a click without Ctrl previews nothing";
    press(1, 4, near);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0], "/nowhere/b.vek");
    auto* preview = qobject_cast<CVekfilePreviewerDlg*>(t.view->GetRunPreviewer());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    ASSERT_NE(preview->GetVekfile(), nullptr);
    ASSERT_NE(preview->GetChart(), nullptr);
    EXPECT_FALSE(preview->GetChart()->GetAxis(atLeft).GetVisible()) << "a bare chart of the run";
    EXPECT_FALSE(preview->GetChart()->GetAxis(atBottom).GetVisible());
    EXPECT_TRUE(area.contains(preview->geometry())) << preview->x() << "," << preview->y();

    // The next press closes it; a run that does not load opens none.
    press(1, 4, pointOf(2, 130.0));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1], "/nowhere/c.vek");
    EXPECT_EQ(t.view->GetRunPreviewer(), nullptr);
    press(1, 4, pointOf(0, 100.0));
    ASSERT_NE(t.view->GetRunPreviewer(), nullptr);
    EXPECT_EQ(loaded.back(), "/nowhere/a.vek");
    press(2, 0, pointOf(0, 100.0));
    EXPECT_EQ(t.view->GetRunPreviewer(), nullptr);

    // Resting on a point names its run beside the mouse; away from every
    // point nothing shows.
    const QPoint far = (pointOf(0, 130.0) + pointOf(1, 130.0)) / 2;
    t.view->ShowTrendHoverLabel(far.x(), far.y());
    EXPECT_EQ(t.view->GetProbeHoverLabel(), nullptr);
    t.view->ShowTrendHoverLabel(near.x(), near.y());
    auto* label = qobject_cast<QLabel*>(t.view->GetProbeHoverLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString("b.vek"));
    t.view->HideProbeHoverLabel();

    // The menu: a point under the right button names its run; away from
    // every point the commands on one run are off, as is saving an unnamed
    // trend.
    struct SCase { QPoint at; int run; bool onRun; };
    const SCase cases[] = {{pointOf(2, 120.0) + QPoint(2, 2), 2, true},
                           {(pointOf(0, 130.0) + pointOf(1, 130.0)) / 2, -1, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.run);
        press(2, 0, c.at);
        SGraphMenu menu;
        ASSERT_TRUE(t.view->BuildContextMenu(menu));
        EXPECT_EQ(t.view->GetTrendPointIndex(), c.run);
        EXPECT_EQ(menu.Find(32949)->enabled, c.onRun);
        EXPECT_EQ(menu.Find(32959)->enabled, c.onRun);
        EXPECT_FALSE(menu.Find(32929)->enabled);
    }
}

// The mouse on the trend chart: the right button opens the menu and never
// scrolls the chart; a left drag zooms the trend (days on the chart,
// milliseconds in the trend's zoom), which the views hear of on release;
// and wherever the chart scrolls, the window it scrolled to is the trend's
// zoom as well.
TEST(GraphViewTrend, TheRightButtonIsTheMenusAndALeftDragZoomsTheTrend)
{
    CTrendSetUp t;
    SGraphViewContext context = t.view->GetContext();
    context.loadMenu = [](UINT) { return std::vector<SGraphMenuItem>{{32949, "Remove run"}}; };
    t.view->SetContext(context);
    t.view->OnUpdate(kHintRedraw, DWORD(0));
    CGraph* chart = t.view->GetTrendChart();
    ASSERT_NE(chart, nullptr);
    chart->GetPicture();
    ASSERT_GT(chart->GetPlotRect().Width(), 200);
    graph_view_fixture::SPlotDrags mouse(chart);
    const long x0 = mouse.x0, y0 = mouse.y0, x1 = mouse.x1, y1 = mouse.y1;
    const double left = chart->GetAxisScalesMin(atBottom), right = chart->GetAxisScalesMax(atBottom);
    const double bottom = chart->GetAxisScalesMin(atLeft), top = chart->GetAxisScalesMax(atLeft);
    mouse.Drag(2, x1, y1, x0, y0);
    EXPECT_EQ(mouse.menus, 1);
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMin(atBottom), left);
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMax(atBottom), right);
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMin(atLeft), bottom);
    EXPECT_DOUBLE_EQ(chart->GetAxisScalesMax(atLeft), top);

    const double from = chart->GetAxis(atBottom).CalcPosPoint(x0), to = chart->GetAxis(atBottom).CalcPosPoint(x1);
    const double high = chart->GetAxis(atLeft).CalcPosPoint(y0), low = chart->GetAxis(atLeft).CalcPosPoint(y1);
    t.s.hintsSent.clear();
    mouse.Drag(1, x0, y0, x1, y1);
    ASSERT_NE(t.analysis.GetZoom(), nullptr);
    const CZoom zoomed = *t.analysis.GetZoom();
    EXPECT_NEAR(zoomed.GetStartTime().GetMillisecondsAsDouble(), from * 86400000.0, 0.01 * 86400000.0);
    EXPECT_NEAR(zoomed.GetEndTime().GetMillisecondsAsDouble(), to * 86400000.0, 0.01 * 86400000.0);
    EXPECT_NEAR(zoomed.GetLowValue(), low, 0.5);
    EXPECT_NEAR(zoomed.GetHighValue(), high, 0.5);
    EXPECT_EQ(t.view->GetCurrentZoomEntry()->current.kind, 3);
    EXPECT_GE(std::count(t.s.hintsSent.begin(), t.s.hintsSent.end(), kHintZoomChanged), 1);

    // The chart's own scroll (the left button scrolls where zooming is off)
    // moves the trend's zoom with it.
    chart->SetZoomEnabled(FALSE);
    const double span = chart->GetAxisScalesMax(atBottom) - chart->GetAxisScalesMin(atBottom);
    mouse.Drag(1, x1, y1, x0, y1);
    const double shownFrom = chart->GetAxisScalesMin(atBottom);
    EXPECT_GT(shownFrom, from) << "scrolled to later days";
    ASSERT_NE(t.analysis.GetZoom(), nullptr);
    EXPECT_NEAR(t.analysis.GetZoom()->GetStartTime().GetMillisecondsAsDouble(), shownFrom * 86400000.0,
                0.01 * 86400000.0);
    EXPECT_NEAR(t.analysis.GetZoom()->GetDuration().GetMillisecondsAsDouble(), span * 86400000.0, 0.01 * 86400000.0);
}

// The lamps over the trend chart say what the grid's "Within specification"
// row says of the values shown: a value outside its limits lights the red
// lamp, warning limits beside the limits give three lamps, and the caption
// names the verdict in words.
TEST(GraphViewTrend, TheLampsSayWhatTheValuesSay)
{
    struct SLampCase
    {
        double value;      // the second run's value of the first item
        bool warnings;     // four limit columns: warning limits beside the limits
        int kind;          // 0 failed, 1 warning, 2 passed
        UINT picture;
    } cases[] = {{110, false, 2, 861}, {200, false, 0, 863}, {110, true, 2, 3138},
                 {128, true, 1, 4637}, {200, true, 0, 4636}};
    for (const SLampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " warnings " << c.warnings);
        CTrendSetUp t;
        for (int i = 0; i < 2; ++i) {
            CTrendAnalysisResult* result = t.analysis.GetResult(0, i);
            if (i == 0)
                result->SetValues({100.0, c.value, 120.0});
            result->SetStatistic(CTrendAnalysisResult::kMinimum, 100.0);
            if (c.warnings)
                result->CheckLimits4(90, 150, 95, 125 + 10 * i);
            else
                result->CheckLimits(90, 150);
        }
        const double row[5] = {150, 0, 120, 0, 90};
        t.analysis.GetParameters(0)->SetLimitRow(row, !c.warnings);
        ASSERT_EQ(t.analysis.HasWarningLimits(), c.warnings);
        t.view->OnUpdate(kHintRedraw, DWORD(0));
        EXPECT_EQ(t.view->GetHeaderKind(), c.kind);
        EXPECT_EQ(t.view->GetHeaderBitmapId(t.view->GetHeaderKind()), c.picture);
        EXPECT_NE(t.view->GetHeaderCaption().find(PassFailVerdictText(c.kind)), std::string::npos)
            << t.view->GetHeaderCaption();
    }
    // Values without statistics are not within specification either.
    CTrendSetUp t;
    t.view->OnUpdate(kHintRedraw, DWORD(0));
    EXPECT_EQ(t.view->GetHeaderKind(), 0);
}

} // namespace graph_view_trend_test

namespace graph_view_trend_test {

// The trend menu's editing commands follow the kind of trend: a ZAV trend
// edits its limits and, in a furnace installation, its runs; an ordinary
// trend edits its selection and, outside furnaces, its runs.
TEST(GraphViewTrend, TheMenuOffersTheEditsOfTheTrendsKind)
{
    struct SCase { int family; int kind; bool selection; bool zavLimits; bool runs; };
    const SCase cases[] = {{kFamilyOven, 0, true, true, true},    {kFamilyOven, 1, false, true, false},
                           {kFamilyOven, 2, true, true, true},    {kFamilyFurnace, 0, true, false, false},
                           {kFamilyFurnace, 1, true, true, true}, {kFamilyKiln, 1, false, true, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.family * 10 + c.kind);
        CSimpleTrendAnalysis analysis;
        graph_view_fixture::FillTwoRunTrend(analysis);
        analysis.SetTrendType(c.kind);
        CViewSetUp s{c.family};
        s.trend = &analysis;
        CGraphView& view = s.Make(900, 600);
        std::vector<UINT> asked;
        SGraphViewContext context = view.GetContext();
        context.loadMenu = [&asked](UINT resource) {
            asked.push_back(resource);
            return std::vector<SGraphMenuItem>{{32947, "Edit"}, {32958, "Limits"}, {32948, "Data"}};
        };
        view.SetContext(context);
        view.OnUpdate(kHintRedraw, DWORD(0));
        SGraphMenu menu;
        ASSERT_TRUE(view.BuildContextMenu(menu));
        EXPECT_EQ(asked, std::vector<UINT>{c.family == kFamilyFurnace ? 3142u : 3020u});
        EXPECT_EQ(menu.Find(32947)->enabled, c.selection);
        EXPECT_EQ(menu.Find(32958)->enabled, c.zavLimits);
        EXPECT_EQ(menu.Find(32948)->enabled, c.runs);
    }
}

} // namespace graph_view_trend_test
