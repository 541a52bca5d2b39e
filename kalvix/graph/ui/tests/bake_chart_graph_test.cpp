// The bake chart window without a run: its range from the cure windows and
// memos, the grid steps, the title, preview mode, fitting a cure schedule,
// edits in Fahrenheit, the legend rows, the mouse read-out of two charts and
// tolerance samples dragged in time.
#include "kalvix/graph/ui/views/bake_chart_graph.h"

#include "kalvix/analysis/curves/bake_chart_tolerance_curve.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/graph/ui/editors/g_tolerance_curve.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/time_measurement_pair.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_editable_areas.h"
#include "kalvix/graph/ui/plugins/g_memos.h"
#include "kalvix/graph/ui/plugins/g_simple_line.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/chart/axis.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/tests/test_app.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bake_chart_graph_test {

using SCorner = std::pair<std::int64_t, double>;   // ms, degrees C

CCureWindow MakeWindow(std::initializer_list<SCorner> corners, const char* name = "")
{
    CCureWindow window;
    window.SetName(name);
    for (const auto& [time, value] : corners)
        window.AddPoint(CTimeMeasurementPair(CMilliseconds(time), value));
    return window;
}

class BakeChartGraphTest : public ::testing::Test
{
protected:
    BakeChartGraphTest()
        : texts({{34015, "Cure window"}, {34012, "%s|%s|%s"}, {34013, "%s|%s|%s|%s"}})
    {
        host.resize(600, 400);
        units.SetTimeUnit(2);
        parameters.RemoveAllCureWindows();
    }
    void Make(CBakeChartGraph& graph)
    {
        graph.Units = &units;
        graph.Parameters = &parameters;
        ASSERT_TRUE(graph.Create(&host, QRect(0, 0, 600, 400), 33897));
    }
    std::vector<double> AxisRanges(const CBakeChartGraph& graph) const
    {
        double start = 0, end = 0, low = 0, high = 0;
        graph.GetAxes()->GetAxisRange(atBottom, start, end);
        graph.GetAxes()->GetAxisRange(atLeft, low, high);
        return {start, end, low, high};
    }

    CScopedStringTable texts;
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    QWidget host;
    CUnitsFormatter units;
    CBakeChartAnalysisParameters parameters;
};

TEST(BakeChartGridSteps, StepsChangeAtTheTablesBounds)
{
    struct Case { double span, step; };
    for (const Case& c : {Case{19.9, 0.5}, Case{20, 1}, Case{99, 1}, Case{100, 5}, Case{499, 5}, Case{500, 10}}) {
        SCOPED_TRACE(c.span);
        EXPECT_EQ(BakeChartTemperatureStep(c.span), c.step);
    }
    for (const Case& c : {Case{59999, 1000}, Case{60000, 2000}, Case{900000, 5000}, Case{1800000, 15000},
                          Case{3600000, 30000}, Case{18000000, 60000}, Case{86400000, 120000}}) {
        SCOPED_TRACE(c.span);
        EXPECT_EQ(BakeChartTimeStep(c.span), c.step);
    }
}

TEST_F(BakeChartGraphTest, NarrowRangesWidenBeforeTheMargins)
{
    struct Case
    {
        std::initializer_list<SCorner> corners;
        std::vector<double> axes;   // start, end, minimum, maximum
    };
    const Case cases[] = {
        // 1 s and 2 degrees: widened to 3 s and 6 degrees, then 6 % and 10 %.
        {{{10000, 100}, {11000, 101}, {10500, 102}}, {9000 - 180, 12000 + 180, 98 - 0.6, 104 + 0.6}},
        // Wide enough: only the margins.
        {{{0, 100}, {100000, 200}, {50000, 150}}, {-6000, 106000, 90, 210}},
    };
    for (const Case& c : cases) {
        CBakeChartGraph graph;
        Make(graph);
        parameters.RemoveAllCureWindows();
        parameters.AddCureWindow(MakeWindow(c.corners));
        graph.Refresh();
        const std::vector<double> axes = AxisRanges(graph);
        ASSERT_EQ(axes.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(axes[i], c.axes[i], 1e-6) << i;
        EXPECT_TRUE(graph.IsFullRange());
    }
}

TEST_F(BakeChartGraphTest, GridStepsFollowTheDisplayedRange)
{
    CBakeChartGraph graph;
    Make(graph);
    // 0 .. 500 s and 100 .. 200 degrees: 112 % of 500 s and 120 % of 100.
    parameters.AddCureWindow(MakeWindow({{0, 100}, {500000, 200}, {250000, 150}}));
    graph.Refresh();
    EXPECT_EQ(graph.GetTimeStep(), 2000.0);
    EXPECT_EQ(graph.GetTemperatureStep(), 5.0);
    // Without snapping the steps stay as they were.
    CBakeChartGraph still;
    still.CureWindowSnap = 0;
    Make(still);
    still.Refresh();
    EXPECT_EQ(still.GetTimeStep(), 1000.0);
    EXPECT_EQ(still.GetTemperatureStep(), 1.0);
}

TEST_F(BakeChartGraphTest, MemosWidenTheRangeButANoteOfType1OnlyInTime)
{
    CBakeChartGraph graph;
    Make(graph);
    parameters.AddCureWindow(MakeWindow({{60000, 100}, {120000, 100}, {120000, 120}}));
    CMemo note;
    note.SetMemoType(1);
    note.SetPosition(CMilliseconds(600000), 400.0);
    parameters.AddTargetNoteMemo(note);
    CMemo target;
    target.SetEndPoint(CMilliseconds(30000), 20.0);
    parameters.AddTargetPointMemo(target);
    graph.Refresh();
    const SBakeChartRange& range = graph.GetRange();
    EXPECT_EQ(range.start, 30000.0);
    EXPECT_EQ(range.end, 600000.0);
    EXPECT_EQ(range.minimum, 20.0);
    EXPECT_EQ(range.maximum, 120.0);
    // Hidden memos take no part.
    graph.NotesVisible = 0;
    graph.TargetPointsVisible = 0;
    graph.Refresh();
    EXPECT_EQ(graph.GetRange().start, 60000.0);
    EXPECT_EQ(graph.GetRange().end, 120000.0);
}

TEST_F(BakeChartGraphTest, TitleNamesTheFirstCureWindow)
{
    CBakeChartGraph graph;
    Make(graph);
    graph.Refresh();
    EXPECT_EQ(graph.GetChart()->GetTitleText(1), "") << "no label without a name after it";
    EXPECT_EQ(graph.GetChart()->GetTitleFont().GetColor(), 0xFFFFFFu);
    parameters.AddCureWindow(MakeWindow({{0, 100}, {60000, 100}, {60000, 150}}, "Oven A"));
    graph.Refresh();
    EXPECT_EQ(graph.GetChart()->GetTitleText(1), "Cure window: Oven A");
    EXPECT_EQ(graph.GetChart()->GetTitleFont().GetColor(), 0xFF0000u);
    // An unnamed window's area takes the text too.
    parameters.SetCureWindow(0, MakeWindow({{0, 100}, {60000, 100}, {60000, 150}}));
    graph.Refresh();
    ASSERT_EQ(graph.GetCureWindowAreaCount(), 1);
    EXPECT_EQ(graph.GetEditableAreas()->GetArea(0)->GetTitle(), "Cure window");
}

// The temperature axis writes its numbers with the user's decimal separator.
TEST_F(BakeChartGraphTest, AxisNumbersTakeTheUsersDecimalSeparator)
{
    for (const char separator : {',', '.'}) {
        SCOPED_TRACE(separator);
        CLocaleSettings locale;
        locale.decimalSeparator = separator;
        locale.thousandsSeparator = separator == ',' ? '.' : ',';
        units.LoadLocaleSettings(locale);
        CBakeChartGraph graph;
        Make(graph);
        graph.Refresh();
        EXPECT_EQ(graph.GetChart()->GetAxis(atLeft).FormatValue(12.5), separator == ',' ? "12,5" : "12.5");
    }
}

TEST_F(BakeChartGraphTest, PreviewHasNoMarginsAxesLegendOrEditing)
{
    CBakeChartGraph graph;
    graph.LegendVisible = 1;
    graph.SetPreviewMode(1);
    Make(graph);
    parameters.AddCureWindow(MakeWindow({{0, 100}, {60000, 100}, {60000, 150}}));
    parameters.SetShowIsoCureLines(1);
    parameters.AddIsoCureLevel(100);
    graph.Refresh();
    long l = -1, t = -1, r = -1, b = -1;
    graph.GetChart()->GetPanelMargin(l, t, r, b);
    EXPECT_EQ(std::vector<long>({l, t, r, b}), std::vector<long>({0, 0, 0, 0}));
    EXPECT_FALSE(graph.GetAxes()->IsVisible());
    EXPECT_FALSE(graph.GetChart()->GetLegendVisible());
    EXPECT_FALSE(graph.GetChart()->GetTitleVisible(1));
    EXPECT_FALSE(graph.GetChart()->GetZoomEnabled());
    EXPECT_FALSE(graph.GetChart()->GetScrollEnabled());
    EXPECT_FALSE(graph.GetEditableAreas()->IsEditable());
    EXPECT_EQ(graph.ToleranceCurvesVisible, 0);
    EXPECT_EQ(graph.GetIsoCureLines(), nullptr);

    // The ordinary chart: margins 3, 1 (title), 5 (no legend), 3 and iso-cure lines.
    CBakeChartGraph normal;
    Make(normal);
    normal.Refresh();
    normal.GetChart()->GetPanelMargin(l, t, r, b);
    EXPECT_EQ(std::vector<long>({l, t, r, b}), std::vector<long>({3, 1, 5, 3}));
    EXPECT_NE(normal.GetIsoCureLines(), nullptr);
}

TEST(BakeChartCureSchedule, FittedToACureWindow)
{
    struct Case
    {
        std::initializer_list<SCorner> corners;
        std::int64_t t1, t2, t3;
        double hot, mid, cool;
    };
    const Case cases[] = {
        // The earliest corner at 0: 5 min for point 1; the coolest corner is
        // at 0 too, so point 3 is point 1 + 5 min.
        {{{0, 100}, {1200000, 100}, {1200000, 180}, {0, 180}}, 300000, 400000, 600000, 180, 140, 100},
        // A corner within 10 degrees of the coolest lies later than point 1.
        {{{600000, 180}, {3000000, 180}, {3000000, 108}, {1800000, 100}}, 600000, 1000000, 1800000, 180, 140, 100},
    };
    for (const Case& c : cases) {
        CCureWindow window = MakeWindow(c.corners);
        CCureSchedule schedule;
        FitCureScheduleToWindow(&window, &schedule);
        EXPECT_EQ(schedule.GetTime1().GetMilliseconds(), c.t1);
        EXPECT_EQ(schedule.GetTime2().GetMilliseconds(), c.t2);
        EXPECT_EQ(schedule.GetTime3().GetMilliseconds(), c.t3);
        EXPECT_DOUBLE_EQ(schedule.GetTemperature1().GetCelsius(), c.hot);
        EXPECT_DOUBLE_EQ(schedule.GetTemperature2().GetCelsius(), c.mid);
        EXPECT_DOUBLE_EQ(schedule.GetTemperature3().GetCelsius(), c.cool);
        EXPECT_DOUBLE_EQ(schedule.GetUpperTemperatureLimit().GetCelsius(), c.hot + 10);
        EXPECT_DOUBLE_EQ(schedule.GetLowerTemperatureLimit().GetCelsius(), c.cool);
    }
    // Nothing to fit: the schedule stays.
    CCureSchedule untouched, copy;
    FitCureScheduleToWindow(nullptr, &untouched);
    EXPECT_EQ(untouched, copy);
}

TEST_F(BakeChartGraphTest, FahrenheitShowsConvertedAndStoresDraggedCornersInCelsius)
{
    units.SetTemperatureUnit(1);
    CBakeChartGraph graph;
    int changes = 0;
    graph.SetChangeHandler([&] { return ++changes; });
    Make(graph);
    parameters.AddCureWindow(MakeWindow({{0, 100}, {600000, 100}, {600000, 200}}));
    graph.Refresh();
    ASSERT_EQ(graph.GetCureWindowAreaCount(), 1);
    int count = 0;
    const double *x = nullptr, *y = nullptr;
    graph.GetEditableAreas()->GetArea(0)->GetPoints(count, x, y);
    ASSERT_GE(count, 3);
    EXPECT_DOUBLE_EQ(y[0], 212.0);
    EXPECT_DOUBLE_EQ(y[2], 392.0);

    struct Case { double time, value, storedTime, storedCelsius, shownValue; };
    for (const Case& c : {Case{120000, 302, 120000, 150, 302},
                          // Beyond 500 degrees C and 3 h: held at 932 F and 3 h.
                          Case{20000000, 1500, 10800000, 500, 932},
                          // Below 0 C and before 0 s.
                          Case{-5000, 0, 0, 0, 32}}) {
        SCOPED_TRACE(c.time);
        double time = c.time, value = c.value;
        graph.OnCureWindowEdited(0, 1, &time, &value);
        EXPECT_DOUBLE_EQ(time, c.storedTime);
        EXPECT_DOUBLE_EQ(value, c.shownValue);
        const CTimeMeasurementPair corner = parameters.GetCureWindow(0)->GetPoint(1);
        EXPECT_EQ(corner.GetTime().GetMilliseconds(), static_cast<std::int64_t>(c.storedTime));
        EXPECT_NEAR(corner.GetValue(), c.storedCelsius, 1e-9);
        EXPECT_EQ(graph.GetCureWindows()[0], *parameters.GetCureWindow(0));
    }
    EXPECT_EQ(changes, 3);
    // A corner beyond the shown range widens the axes to it.
    double start = 0, end = 0;
    graph.GetAxes()->GetAxisRange(atBottom, start, end);
    EXPECT_GE(end, 10800000.0);

    // Memos move in display units and are stored in Celsius.
    CMemo memo;
    parameters.AddTargetNoteMemo(memo);
    SMemoMovedEvent moved;
    moved.memoIndex = 0;
    moved.endTime = 60000;
    moved.endValue = 212;
    moved.positionTime = 90000;
    moved.positionValue = 302;
    graph.OnNoteMemoMoved(moved);
    CMilliseconds at;
    double celsius = 0;
    parameters.GetTargetNoteMemo(0)->GetEndPoint(at, celsius);
    EXPECT_EQ(at.GetMilliseconds(), 60000);
    EXPECT_NEAR(celsius, 100.0, 1e-9);
    parameters.GetTargetNoteMemo(0)->GetPosition(at, celsius);
    EXPECT_NEAR(celsius, 150.0, 1e-9);
    EXPECT_EQ(changes, 4);
    // A report for a memo that is not there changes nothing but still tells.
    moved.memoIndex = 3;
    graph.OnTargetPointMemoMoved(moved);
    EXPECT_EQ(changes, 5);
}

// A corner of the window is dragged with the mouse: the corner under the
// mouse moves, the others stay, also a corner of the same time above it.
TEST_F(BakeChartGraphTest, TheCornerUnderTheMouseIsDragged)
{
    CBakeChartGraph graph;
    Make(graph);
    parameters.AddCureWindow(MakeWindow({{300000, 180}, {300000, 220}, {1500000, 220}, {2700000, 200},
                                         {2700000, 160}, {1500000, 160}}));
    graph.Refresh();
    CGraph* chart = graph.GetChart();
    ASSERT_NE(chart, nullptr);
    chart->GetPicture();
    const CTAxis bottom = chart->GetAxis(atBottom);
    const CTAxis left = chart->GetAxis(atLeft);
    const long x = bottom.CalcXPosValue(1500000), y = left.CalcYPosValue(160);
    const long toY = left.CalcYPosValue(170);
    // The mouse comes over the corner before it is pressed.
    chart->ChartMouseMove(0, x + 20, y + 20);
    chart->ChartMouseMove(0, x, y);
    chart->ChartMouseDown(1, 0, x, y);
    chart->ChartMouseMove(0, x, (y + toY) / 2);
    chart->ChartMouseMove(0, x, toY);
    chart->ChartMouseUp(1, 0, x, toY);
    const CCureWindow* window = parameters.GetCureWindow(0);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->GetPointCount(), 6);
    EXPECT_NEAR(window->GetPoint(5).GetValue(), 170.0, 1.0);
    EXPECT_NEAR(window->GetPoint(2).GetValue(), 220.0, 1e-9);

    // Shift and a click on a corner takes it away: a window of five corners.
    chart->GetPicture();
    const long atX = chart->GetAxis(atBottom).CalcXPosValue(1500000);
    const long atY = chart->GetAxis(atLeft).CalcYPosValue(window->GetPoint(5).GetValue());
    chart->ChartMouseDown(1, 1, atX, atY);
    chart->ChartMouseUp(1, 1, atX, atY);
    EXPECT_EQ(parameters.GetCureWindow(0)->GetPointCount(), 5);
}

TEST_F(BakeChartGraphTest, LegendRowsTooNearTheBottomGoOffTheCanvas)
{
    CBakeChartGraph graph;
    Make(graph);
    graph.TitleVisible = 0;
    graph.GetChart()->GetPicture();
    long left = 400, top = 10, right = 500, bottom = 110;
    graph.OnLegendRect(&left, &top, &right, &bottom);
    EXPECT_EQ(top, graph.GetChart()->GetAxisPosition(atTop));
    EXPECT_EQ(bottom, top + 100);
    const long h = QFontMetrics(graph.GetChart()->font()).height();
    struct Case { long y; bool kept; };
    for (const Case& c : {Case{top + 5, true}, Case{bottom - h - 1, true}, Case{bottom - h, false}, Case{bottom, false}}) {
        SCOPED_TRACE(c.y);
        long x = 0, y = c.y, colour = 0;
        graph.OnLegendPosition(&x, &y, &colour);
        EXPECT_EQ(colour == 10000, !c.kept);
        EXPECT_EQ(x == 10000, !c.kept);
    }
    EXPECT_EQ(graph.GetLegendRows().size(), 2u);
    // With a title the legend starts 22 pixels lower.
    graph.TitleVisible = 1;
    top = 10;
    bottom = 110;
    graph.OnLegendRect(&left, &top, &right, &bottom);
    EXPECT_EQ(top, graph.GetChart()->GetAxisPosition(atTop) + 22);
}

// A run of forty probes lists more rows than the chart's height holds: the
// legend reaches down to the bottom axis and its rows go on in further
// columns side by side within its width, each row a line of the legend's
// font below the one before in its column, none past the bottom. Printed
// at another size, the rows are laid out on the axes of that drawing (the
// chart asks for the legend before it places them): a taller page holds
// the same rows in fewer columns.
TEST_F(BakeChartGraphTest, ALegendTallerThanTheChartGoesOnInColumns)
{
    CBakeChartGraph graph;
    graph.Units = &units;
    graph.Parameters = &parameters;
    ASSERT_TRUE(graph.Create(&host, QRect(0, 0, 600, 240), 33897));
    graph.TitleVisible = 0;
    CGraph* chart = graph.GetChart();
    chart->SetLegendVisible(TRUE);
    constexpr size_t kRows = 41;   // forty probes and their average
    for (size_t i = 1; i <= kRows; ++i)
        chart->AddSeries(nullptr, "#" + std::to_string(i), scLine);
    QFont legendFont(QString::fromStdString(chart->GetLegendFont().GetName()));
    legendFont.setPixelSize(static_cast<int>(chart->GetLegendFont().GetHeight()));
    const long legendLine = QFontMetrics(legendFont).height();
    const long textHeight = QFontMetrics(chart->font()).height();
    auto expectEveryRowInItsColumn = [&](const char* drawing) {
        SCOPED_TRACE(drawing);
        const std::vector<long>& rows = graph.GetLegendRows();
        const std::vector<long>& lefts = graph.GetLegendRowLefts();
        const CRect legend = graph.GetLegendRect();
        ASSERT_EQ(rows.size(), kRows) << "every probe has its row";
        ASSERT_EQ(lefts.size(), kRows);
        EXPECT_LE(legend.bottom, chart->GetAxisPosition(atBottom));
        EXPECT_EQ(legend.top, chart->GetAxisPosition(atTop));
        for (size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_GE(rows[r], legend.top);
            EXPECT_LT(rows[r], legend.bottom - textHeight);
            EXPECT_GE(lefts[r], legend.left);
            EXPECT_LE(lefts[r] + graph.GetLegendColumnWidth(), legend.right);
            if (r == 0)
                continue;
            if (lefts[r] == lefts[r - 1])
                EXPECT_GE(rows[r] - rows[r - 1], legendLine) << "a line apart in its column";
            else
                EXPECT_EQ(lefts[r] - lefts[r - 1], graph.GetLegendColumnWidth()) << "the next column";
        }
    };
    // The legend follows the axes of the layout before it.
    chart->GetPicture();
    chart->Repaint();
    chart->GetPicture();
    expectEveryRowInItsColumn("on screen");
    const int screenColumns = graph.GetLegendColumnCount();
    EXPECT_GT(screenColumns, 1);

    QImage page(600, 900, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        chart->Print(painter, QRect(0, 0, 600, 900));
    }
    expectEveryRowInItsColumn("printed taller");
    EXPECT_LT(graph.GetLegendColumnCount(), screenColumns);
}

TEST_F(BakeChartGraphTest, LegendTitlesAreCutToAFifthOfTheChartsWidth)
{
    CBakeChartGraph graph;
    Make(graph);
    CScopedStringTable ellipsis({{34005, "~"}});
    const long limit = graph.GetChart()->width() / 5;
    std::string shortTitle = "#1 Oven";
    graph.OnLegendText(&shortTitle);
    EXPECT_EQ(shortTitle, "#1 Oven");
    std::string longTitle = "#12 " + std::string(200, 'W');
    graph.OnLegendText(&longTitle);
    ASSERT_GT(longTitle.size(), 2u);
    EXPECT_EQ(longTitle.back(), '~');
    EXPECT_EQ(longTitle.rfind("#12 W", 0), 0u);
    EXPECT_LT(longTitle.size(), 204u);
    EXPECT_LE(graph.GetChart()->GetCanvas().TextWidth(longTitle) - 1, limit);
}

// The key names each logger of a set by its number in the set, downloaded or
// still live, the way the graph's legend does; a run outside the set keeps
// its run number, counted after the set's loggers.
TEST(BakeChartLineOwners, LoggersOfASetGoByTheirNumberLiveOrDownloaded)
{
    struct Way {
        const char* kind;
        void (*mark)(CVekfile&);
    };
    const Way ways[] = {
        {"downloaded set", [](CVekfile& r) { r.m_bMultiLogger = 1; }},
        {"live session", [](CVekfile& r) { r.SetLiveGroupMember(1); }},
        {"live session stopped", [](CVekfile& r) { r.SetLiveGroupMember(1); r.m_bMultiLogger = 1; }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.kind);
        CVekfile base;
        way.mark(base);
        for (int k = 0; k < 3; ++k)
            base.AddOverlay(new CVekfile());
        way.mark(*base.GetOverlay(0));
        way.mark(*base.GetOverlay(1));
        struct Case {
            int runIndex;
            const char* prefix;
            int number;
        };
        for (const Case& c : {Case{-1, "[1] ", 1}, Case{0, "[2] ", 2}, Case{1, "[3] ", 3}, Case{2, "(Run 1) ", -1}}) {
            SCOPED_TRACE(c.runIndex);
            const SBakeChartLineOwner owner = NameBakeChartLineOwner(base, c.runIndex, "Run");
            EXPECT_EQ(owner.prefix, c.prefix);
            EXPECT_EQ(owner.loggerNumber, c.number);
        }
    }
    // A run alone, and its overlays.
    CVekfile alone;
    alone.AddOverlay(new CVekfile());
    EXPECT_EQ(NameBakeChartLineOwner(alone, -1, "Run").prefix, "");
    EXPECT_EQ(NameBakeChartLineOwner(alone, -1, "Run").loggerNumber, -1);
    EXPECT_EQ(NameBakeChartLineOwner(alone, 0, "Run").prefix, "(Run 1) ");
}

TEST_F(BakeChartGraphTest, EachChartKeepsItsOwnMouseState)
{
    CBakeChartGraph first, second;
    std::vector<std::string> firstTexts, secondTexts;
    first.SetStatusTextHandler([&](int, const std::string& text) { firstTexts.push_back(text); return 1; });
    second.SetStatusTextHandler([&](int, const std::string& text) { secondTexts.push_back(text); return 1; });
    Make(first);
    Make(second);
    first.OnMousePosition(true, 60000, 100);
    // The mouse was never inside the second chart: it says nothing.
    second.OnMousePosition(false, 0, 0);
    EXPECT_TRUE(secondTexts.empty());
    // Leaving the first chart clears its text once.
    first.OnMousePosition(false, 0, 0);
    first.OnMousePosition(false, 0, 0);
    ASSERT_EQ(firstTexts.size(), 2u);
    EXPECT_EQ(firstTexts[0], units.FormatTime(std::int64_t{60000}) + "|" + units.GetTemperatureUnitText() + "|" +
                                 units.FormatValue(100, units.GetTemperatureDecimals()));
    EXPECT_EQ(firstTexts[1], "");

    // A corner under the mouse fills one chart's status text, not the other's.
    parameters.AddCureWindow(MakeWindow({{0, 100}, {600000, 100}, {600000, 200}}));
    first.Refresh();
    second.Refresh();
    first.GetChart()->GetPicture();
    const long px = first.GetChart()->GetAxis(atBottom).CalcXPosValue(600000);
    const long py = first.GetChart()->GetAxis(atLeft).CalcYPosValue(200);
    first.OnMouseMove(px, py);
    EXPECT_EQ(first.GetStatusText(), units.FormatTime(std::int64_t{600000}) + ", " +
                                         units.FormatValue(200, units.GetTemperatureDecimals()));
    EXPECT_TRUE(second.GetStatusText().empty());
    first.OnMouseMove(px + 100, py + 100);
    EXPECT_TRUE(first.GetStatusText().empty());
}

TEST_F(BakeChartGraphTest, ToleranceCurvesShowTheirBandsInTheGraphsColours)
{
    struct Case { int bands; int inner, outer; };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 1, 1}}) {
        SCOPED_TRACE(c.bands);
        parameters.DeleteAllToleranceCurves();
        auto* curve = new CBakeChartToleranceCurve;
        const std::vector<CBakeChartToleranceCurve::LevelPoint> levels{{CMilliseconds(600000), 100.0},
                                                                      {CMilliseconds(300000), 150.0}};
        ASSERT_TRUE(curve->BuildFromLevels(levels, c.bands, CMilliseconds(60000), CMilliseconds(60000),
                                           CMilliseconds(120000), CMilliseconds(120000), {}));
        parameters.AddToleranceCurve(curve);
        CBakeChartGraph graph;
        graph.ToleranceInnerColour = 0x00FF00;
        graph.ToleranceOuterColour = 0x0000FF;
        Make(graph);
        graph.Refresh();
        ASSERT_EQ(graph.GetTolerancePluginCount(), 1);
        const CGToleranceCurve* plugin = graph.GetTolerancePlugin(0);
        EXPECT_EQ(plugin->GetToleranceCurve(), curve);
        EXPECT_EQ(plugin->GetInnerVisible(), c.inner);
        EXPECT_EQ(plugin->GetOuterVisible(), c.outer);
        EXPECT_EQ(plugin->GetInnerColour(), 0x00FF00u);
        EXPECT_EQ(plugin->GetOuterFillColour(), 0x0000FFu);
        EXPECT_EQ(graph.GetTolerancePlugin(1), nullptr);
        // The range takes the middle trace, or the outer traces with bands.
        const double latest = c.bands > 0 ? 720000 : 600000;
        EXPECT_EQ(graph.GetRange().end, latest);
        // Hidden curves get no plug-in.
        graph.ToleranceCurvesVisible = 0;
        graph.Refresh();
        EXPECT_EQ(graph.GetTolerancePluginCount(), 0);
    }
}

// The editable curve of the tolerance wizard's chart: after every refresh
// (a band applied again, the set's curves changed, the curve given again)
// each of its four band lines is there with its points and can be picked,
// whatever texts the bands are named by.
TEST_F(BakeChartGraphTest, AnEditableCurvesBandsStayActiveAfterEveryRefresh)
{
    const std::vector<CBakeChartToleranceCurve::LevelPoint> levels{{CMilliseconds(600000), 100.0},
                                                                  {CMilliseconds(300000), 150.0}};
    const auto twoBands = [&levels] {
        auto curve = std::make_unique<CBakeChartToleranceCurve>();
        EXPECT_TRUE(curve->BuildFromLevels(levels, 2, CMilliseconds(60000), CMilliseconds(60000),
                                           CMilliseconds(120000), CMilliseconds(120000), {}));
        return curve;
    };
    // The active series of the plug-in that hold points.
    const auto activeLines = [](const CBakeChartGraph& graph) {
        std::vector<std::string> names;
        const CGraph* chart = graph.GetChart();
        for (long i = 0; i < chart->GetSeriesCount(); ++i) {
            const CTSeries series = chart->GetSeries(i);
            if (series.GetState()->owner == graph.GetEditableTolerancePlugin() && series.GetActive() &&
                series.GetCount() > 0)
                names.push_back(series.GetName());
        }
        return names;
    };
    const struct
    {
        const char* name;
        const char* profile;
        const char* inner;
        const char* outer;
    } cases[] = {
        {"named bands", "Profile", "Inner tolerance", "Outer tolerance"},
        {"bands named alike", "Profile", "Tolerance", "Tolerance"},
        {"no names", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CBakeChartToleranceCurve> curve = twoBands();
        CBakeChartGraph graph;
        graph.ToleranceCurvesVisible = 1;
        graph.SetToleranceText1(c.profile);
        graph.SetToleranceText2(c.inner);
        graph.SetToleranceText3(c.outer);
        Make(graph);
        ASSERT_NE(graph.CreateTolerancePlugin(1), nullptr);
        graph.SetToleranceCurve(curve.get());
        const std::function<void()> refreshes[] = {
            [&] { graph.Refresh(); },
            [&] {
                curve->RebuildTimeShiftedBand(CMilliseconds(30000), CMilliseconds(30000), CMilliseconds(90000),
                                              CMilliseconds(90000));
                graph.Refresh();
            },
            [&] {
                parameters.DeleteAllToleranceCurves();
                parameters.AddToleranceCurve(twoBands().release());
                graph.Refresh();
            },
            [&] {
                graph.SetToleranceCurve(curve.get());
                graph.Refresh();
            },
        };
        for (std::size_t step = 0; step < std::size(refreshes); ++step) {
            SCOPED_TRACE(step);
            refreshes[step]();
            const std::vector<std::string> lines = activeLines(graph);
            EXPECT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
            // Each band line the plug-in picks a point on is its own.
            const CGToleranceCurve* plugin = graph.GetEditableTolerancePlugin();
            for (int band : {0, 1, 3, 4}) {
                const CTSeries series = plugin->FindBandSeries(band);
                EXPECT_TRUE(series.GetActive()) << band;
                EXPECT_GT(series.GetCount(), 0) << band;
                for (int other : {0, 1, 3, 4})
                    if (other != band) {
                        EXPECT_NE(series.GetState(), plugin->FindBandSeries(other).GetState()) << band << " " << other;
                    }
            }
        }
        parameters.DeleteAllToleranceCurves();
    }
}

TEST(BakeChartToleranceSamples, ADraggedSampleStaysASecondFromItsNeighbours)
{
    struct Case { int sample; double to, held; };
    // Samples start at 0, 60 s, 120 s; the last runs 60 s.
    for (const Case& c : {Case{1, 90000, 90000}, Case{1, 200000, 119000}, Case{1, -500, 1000},
                          Case{2, 20000000, 10800000}, Case{0, -100, 0}, Case{0, 70000, 59000}}) {
        SCOPED_TRACE(testing::Message() << c.sample << " to " << c.to);
        CProbeResult result;
        for (std::int64_t start : {0, 60000, 120000})
            result.AddSampleInterval(CSampleInterval(CMilliseconds(60000), 0, CMilliseconds(start)));
        double time = c.to;
        CBakeChartGraph::MoveToleranceSample(result, c.sample, &time);
        EXPECT_DOUBLE_EQ(time, c.held);
        EXPECT_EQ(result.GetSampleIntervalSegment(c.sample)->GetStartTime().GetMilliseconds(),
                  static_cast<std::int64_t>(c.held));
        // No interval is negative or empty, and each ends where the next starts.
        for (int i = 0; i < result.GetSampleIntervalCount(); ++i) {
            const CSampleInterval* s = result.GetSampleIntervalSegment(i);
            EXPECT_GT(s->GetInterval().GetMilliseconds(), 0) << i;
            if (const CSampleInterval* next = result.GetSampleIntervalSegment(i + 1)) {
                EXPECT_EQ(s->GetStartTime() + s->GetInterval(), next->GetStartTime()) << i;
            }
        }
    }
}

} // namespace bake_chart_graph_test
