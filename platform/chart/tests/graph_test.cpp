/*
 * Exercises the chart through its public calls: plug-in hooks, series ownership, zooming and tools
 * by mouse, axis scaling, printing, the legend and label thinning. Most tests attach plug-ins that
 * record what they hear, feed the chart mouse calls or ask for its picture, and then compare the
 * record, the chart's state or single pixels. GetPicture comes before plot, legend or axis
 * positions are used for pixel work, because those belong to a laid-out chart. The fixture
 * supplies the chart and a shared log; logs are cleared where only the calls that follow should
 * count.
 */
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"
#include "platform/ui/dc.h"
#include "platform/ui/tests/test_app.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace graph_test {

namespace {

// A plug-in that writes every hook it receives into a shared log and answers
// mouse events as told.
class LoggingPlugin : public CGraphPlugin
{
public:
    // The base class gets the type name that FindPlugin searches for. The log is only pointed to,
    // so it must outlive the plug-in; two plug-ins may share one, and the tag tells their entries
    // apart.
    LoggingPlugin(std::vector<std::string>* log, std::string tag) : CGraphPlugin("CLogging"), m_log(log), m_tag(std::move(tag)) {}

    BOOL attachAnswer = TRUE;
    int mouseDownAnswer = 0;
    bool stopMouse = false;
    bool throwOnDraw = false;

    BOOL OnAttach(CGraph*) override { Log("attach"); return attachAnswer; }
    void OnDetach(CGraph*) override { Log("detach"); }
    int DoOnBeforeDrawChart(CGraph*) override { Log("BeforeDrawChart"); return 0; }
    int DoOnBeforeDrawAxes(CGraph*) override { Log("BeforeDrawAxes"); return 0; }
    int DoOnBeforeDrawSeries(CGraph*) override
    {
        // Logged before the throw, so the log shows the hook was reached even when it fails.
        Log("BeforeDrawSeries");
        if (throwOnDraw)
            throw std::runtime_error("drawing failed");
        return 0;
    }
    int DoOnAfterDraw(CGraph*) override { Log("AfterDraw"); return 0; }
    int DoOnMouseDown(CGraph* chart, long, long, long, long) override
    {
        Log("MouseDown");
        // Asks the chart to stop its own mouse handling from inside the hook, independently of the
        // answer returned, so the two ways of blocking a zoom can be tested apart.
        if (stopMouse)
            chart->ChartStopMouse();
        return mouseDownAnswer;
    }
    int DoOnMouseMove(CGraph*, long, long, long) override { Log("MouseMove"); return 0; }
    int DoOnMouseUp(CGraph*, long, long, long, long) override { Log("MouseUp"); return 0; }
    int DoOnZoom(CGraph*) override { Log("Zoom"); return 0; }
    int DoOnUndoZoom(CGraph*) override { Log("UndoZoom"); return 0; }
    int DoOnCursorToolChange(CGraph*, long tool, long, long, double xValue, double, long, long) override
    {
        // The tool's index is part of the entry, so a test can tell which tool moved: the first
        // tool added gives "CursorToolChange 0".
        Log("CursorToolChange " + std::to_string(tool));
        lastCursorValue = xValue;
        return 0;
    }
    double lastCursorValue = 0;

private:
    void Log(const std::string& what) { m_log->push_back(m_tag + ":" + what); }
    std::vector<std::string>* m_log;
    std::string m_tag;
};

// Members are built in the order declared and destroyed in reverse: the application object comes
// first, then the log, then the chart. The log therefore still exists while the chart is being
// destroyed.
class GraphTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kalvix::ui::test::App();
        graph.resize(400, 300);
    }
    // One series of a plug-in, 0..100 on both axes.
    void AddDiagonal(CGraphPlugin& plugin)
    {
        // The plug-in must already be attached, as the series is added through it and then fetched
        // from this chart by the index it returns.
        CTSeries s = graph.GetSeries(plugin.PiAddSeries("diagonal", scLine));
        s.AddXY(0, 0);
        s.AddXY(100, 100);
    }
    // The application exists before the chart does.
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    std::vector<std::string> log;
    CGraph graph;
};

// The hooks go stage by stage: the whole plug-in list hears one stage before the next stage
// begins. The log must match exactly, so it also shows that Repaint followed by GetPicture renders
// once, not twice.
TEST_F(GraphTest, RenderCallsTheDrawingHooksInOrderForEveryPluginInListOrder)
{
    LoggingPlugin a(&log, "a"), b(&log, "b");
    ASSERT_TRUE(graph.AttachPlugin(&a));
    ASSERT_TRUE(graph.AttachPlugin(&b));
    // Drops the two attach entries, which would otherwise stand in front of the drawing hooks.
    log.clear();
    graph.Repaint();
    graph.GetPicture();
    const std::vector<std::string> expected = {
        "a:BeforeDrawChart", "b:BeforeDrawChart", "a:BeforeDrawAxes", "b:BeforeDrawAxes",
        "a:BeforeDrawSeries", "b:BeforeDrawSeries", "a:AfterDraw", "b:AfterDraw"};
    EXPECT_EQ(log, expected);
}

TEST_F(GraphTest, AHookThatThrowsDoesNotStopTheRender)
{
    LoggingPlugin a(&log, "a"), b(&log, "b");
    a.throwOnDraw = true;
    graph.AttachPlugin(&a);
    graph.AttachPlugin(&b);
    log.clear();
    graph.Repaint();
    graph.GetPicture();
    // The first plug-in throws two stages earlier, in BeforeDrawSeries. The second plug-in's
    // AfterDraw as the last entry shows that the rest of the render still ran to its end.
    EXPECT_EQ(log.back(), "b:AfterDraw");
}

TEST_F(GraphTest, AttachAnsweredZeroIsRefusedAndDetachUnlists)
{
    LoggingPlugin refused(&log, "r"), kept(&log, "k");
    // The hook's answer decides: on zero the chart must not keep the plug-in in its list, nor the
    // plug-in count itself as attached.
    refused.attachAnswer = FALSE;
    EXPECT_FALSE(graph.AttachPlugin(&refused));
    EXPECT_FALSE(refused.IsAttached());
    EXPECT_EQ(graph.GetNumberOfPlugins(), 0);
    EXPECT_TRUE(graph.AttachPlugin(&kept));
    EXPECT_EQ(kept.GetAttachedGraph(), &graph);
    EXPECT_EQ(graph.GetPlugin(0), &kept);
    EXPECT_EQ(graph.FindPlugin("clogging"), &kept);   // type without case
    EXPECT_TRUE(graph.DetachPlugin(&kept));
    EXPECT_FALSE(kept.IsAttached());
    EXPECT_EQ(graph.GetNumberOfPlugins(), 0);
    EXPECT_EQ(log.back(), "k:detach");
}

// Series names are looked up per plug-in, so the same name in two plug-ins means two series with
// different indexes in the one chart.
TEST_F(GraphTest, OneNameInTwoPluginsGivesTwoSeries)
{
    LoggingPlugin a(&log, "a"), b(&log, "b");
    graph.AttachPlugin(&a);
    graph.AttachPlugin(&b);
    const long ia = a.PiAddSeries("Probe 1", scLine);
    const long ib = b.PiAddSeries("Probe 1", scFastLine);
    EXPECT_GE(ia, 0);
    EXPECT_GE(ib, 0);
    EXPECT_NE(ia, ib);
    EXPECT_EQ(graph.GetSeriesCount(), 2);
    EXPECT_EQ(a.PiGetSeriesIndex("Probe 1"), ia);
    EXPECT_EQ(b.PiGetSeriesIndex("Probe 1"), ib);
    // An unknown series class is answered with a negative index, which callers have to check
    // before they use it to get a series.
    EXPECT_LT(a.PiAddSeries("bad class", 99), 0);
    CTSeries s;
    EXPECT_TRUE(b.PiGetSeries("Probe 1", s));
    EXPECT_EQ(s.GetSeriesClass(), scFastLine);
    EXPECT_TRUE(a.PiRemoveSeries("Probe 1"));
    EXPECT_EQ(graph.GetSeriesCount(), 1);
    // Indexes close up after a removal: with the other series gone, this one is found at 0. An
    // index kept from before a removal has to be looked up again by name.
    EXPECT_EQ(b.PiGetSeriesIndex("Probe 1"), 0);
    graph.DetachPlugin(&b);   // its series go with it
    EXPECT_EQ(graph.GetSeriesCount(), 0);
}

TEST_F(GraphTest, MouseDownAnsweredTwoStopsTheBuiltInZoom)
{
    LoggingPlugin taker(&log, "t"), later(&log, "l");
    graph.AttachPlugin(&taker);
    graph.AttachPlugin(&later);
    AddDiagonal(taker);
    graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    struct Case { int answer; bool stop; bool zoomed; };
    // Answer 2 takes the press over: no zoom, and later plug-ins are not asked. ChartStopMouse
    // with answer 0 also prevents the zoom, but the later plug-in still hears the press. Answer 1
    // changes nothing, and the drag zooms.
    for (const Case& c : {Case{2, false, false}, Case{0, true, false}, Case{1, false, true}}) {
        SCOPED_TRACE(c.answer);
        // Each case starts unzoomed, whatever the one before it left behind; the log is cleared
        // after this so that it holds only the drag's entries.
        graph.UndoZoom();
        taker.mouseDownAnswer = c.answer;
        taker.stopMouse = c.stop;
        log.clear();
        graph.ChartMouseDown(1, 0, plot.left + 10, plot.top + 10);
        graph.ChartMouseMove(0, plot.left + 100, plot.top + 100);
        graph.ChartMouseUp(1, 0, plot.left + 100, plot.top + 100);
        EXPECT_EQ(graph.IsZoomed(), c.zoomed);
        // A take-over ends the walk: the later plug-in does not see the press.
        const bool laterSawDown = std::find(log.begin(), log.end(), "l:MouseDown") != log.end();
        EXPECT_EQ(laterSawDown, c.answer != 2);
    }
}

TEST_F(GraphTest, DragZoomsAndADragUpLeftUndoes)
{
    LoggingPlugin a(&log, "a");
    graph.AttachPlugin(&a);
    AddDiagonal(a);
    graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    const double before = graph.GetAxis(atBottom).GetMaximum();
    graph.ChartMouseDown(1, 0, plot.left, plot.top);
    // The drag covers the left half of the plot at full height. With the bottom axis starting at 0
    // its maximum must halve: 100 becomes 50, give or take 1 for pixel rounding.
    graph.ChartMouseMove(0, (plot.left + plot.right) / 2, plot.bottom - 1);
    graph.ChartMouseUp(1, 0, (plot.left + plot.right) / 2, plot.bottom - 1);
    EXPECT_TRUE(graph.IsZoomed());
    EXPECT_NEAR(graph.GetAxis(atBottom).GetMaximum(), before / 2, 1.0);
    // Released 40 pixels left of and above the press, with no move in between: the positions of
    // press and release are enough to make it an undo.
    graph.ChartMouseDown(1, 0, plot.left + 50, plot.top + 50);
    graph.ChartMouseUp(1, 0, plot.left + 10, plot.top + 10);
    EXPECT_FALSE(graph.IsZoomed());
    // Undoing gives back the automatic scaling the axis had before the zoom, not just its old
    // numbers.
    EXPECT_TRUE(graph.GetAxis(atBottom).GetAutomatic());
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:Zoom"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:UndoZoom"), 1);
}

TEST_F(GraphTest, ACursorToolUnderTheMouseIsDraggedInsteadOfZooming)
{
    LoggingPlugin a(&log, "a");
    graph.AttachPlugin(&a);
    AddDiagonal(a);
    const long cursor = graph.AddTool(tcCursor);
    graph.GetTool(cursor).SetValue(50);
    graph.GetPicture();
    const CTAxis bottom = graph.GetAxis(atBottom);
    const long x = bottom.CalcXPosValue(50);
    const CRect plot = graph.GetPlotRect();
    // Pressing 2 pixels beside the cursor line still catches it. The drag then carries the cursor
    // to the value under the mouse, 70, and the plug-in hears of one change with that value.
    graph.ChartMouseDown(1, 0, x + 2, plot.top + 20);
    graph.ChartMouseMove(0, bottom.CalcXPosValue(70), plot.top + 60);
    graph.ChartMouseUp(1, 0, bottom.CalcXPosValue(70), plot.top + 60);
    EXPECT_FALSE(graph.IsZoomed());
    EXPECT_NEAR(graph.GetTool(cursor).GetValue(), 70, 0.5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:CursorToolChange 0"), 1);
    EXPECT_NEAR(a.lastCursorValue, 70, 0.5);
    // Away from the cursor the drag zooms as before.
    graph.ChartMouseDown(1, 0, plot.left + 1, plot.top + 1);
    // The cursor now stands at 70, so a drag from the left edge to 30 stays clear of it.
    graph.ChartMouseMove(0, bottom.CalcXPosValue(30), plot.bottom - 1);
    graph.ChartMouseUp(1, 0, bottom.CalcXPosValue(30), plot.bottom - 1);
    EXPECT_TRUE(graph.IsZoomed());
}

TEST_F(GraphTest, AGrabRoutesMovesAndTheReleaseToTheHolderOnly)
{
    LoggingPlugin holder(&log, "h"), other(&log, "o");
    // Attached before the holder, so that the entries after the release show the list order is
    // back: first "o", then "h".
    graph.AttachPlugin(&other);
    graph.AttachPlugin(&holder);
    ASSERT_TRUE(holder.PiGrabMouseEvents());
    // There can be one holder at a time; a second grab is refused while the first lasts.
    EXPECT_FALSE(other.PiGrabMouseEvents());
    log.clear();
    graph.ChartMouseMove(0, 10, 10);
    graph.ChartMouseUp(1, 0, 10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"h:MouseMove", "h:MouseUp"}));
    // Once released, moves go to every plug-in in the list again.
    holder.PiReleaseMouseEvents();
    log.clear();
    graph.ChartMouseMove(0, 10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"o:MouseMove", "h:MouseMove"}));
}

TEST_F(GraphTest, ValuesAndPixelsRoundTripOnFourAxes)
{
    graph.GetAxis(atLeft).SetMinMax(-50, 250);
    graph.GetAxis(atRight).SetMinMax(0, 100);
    graph.GetAxis(atTop).SetMinMax(1000, 2000);
    graph.GetAxis(atBottom).SetMinMax(0, 600000);
    graph.GetAxis(atRight).SetVisible(TRUE);
    graph.GetAxis(atTop).SetVisible(TRUE);
    graph.GetPicture();
    const CRect plot = graph.GetPlotRect();
    struct Case { int axis; double value; };
    for (const Case& c : {Case{atLeft, 100}, Case{atRight, 37.5}, Case{atTop, 1234}, Case{atBottom, 300000}}) {
        SCOPED_TRACE(c.axis);
        CTAxis axis = graph.GetAxis(c.axis);
        const long px = axis.CalcPosValue(c.value);
        // The value of one pixel on this axis. Going from value to pixel rounds, so the way back
        // may miss the value by up to this much.
        const double perPixel = (axis.GetMaximum() - axis.GetMinimum()) / (axis.GetIEndPos() - axis.GetIStartPos());
        EXPECT_NEAR(axis.CalcPosPoint(px), c.value, perPixel);
        // From a pixel to its value and back there is no tolerance: the same pixel must come out,
        // or positions would creep with repeated conversion.
        EXPECT_EQ(axis.CalcPosValue(axis.CalcPosPoint(px)), px);
    }
    // Ends of the axes at the plot's edges; values grow upwards on vertical axes.
    EXPECT_EQ(graph.GetAxis(atBottom).CalcPosValue(0), plot.left);
    // The rectangle's bottom is one past its last row, so the minimum sits on plot.bottom - 1
    // while the maximum sits on plot.top itself.
    EXPECT_EQ(graph.GetAxis(atLeft).CalcPosValue(-50), plot.bottom - 1);
    EXPECT_EQ(graph.GetAxis(atLeft).CalcPosValue(250), plot.top);
}

// Records the printing state and the box while drawing.
class PrintProbe : public CGraphPlugin
{
public:
    BOOL printingSeen = FALSE;
    CTRect box;
    int DoOnAfterDraw(CGraph* chart) override
    {
        // Read inside the drawing hook because the printing state is set only for the duration of
        // Print; afterwards the chart answers FALSE again.
        printingSeen = chart->GetPrinting();
        long front, back;
        chart->GetChartBox(box, front, back);
        return 0;
    }
};

TEST_F(GraphTest, PrintingDrawsIntoTheGivenRectangleWithThePrintingStateSet)
{
    PrintProbe probe;
    graph.AttachPlugin(&probe);
    graph.SetPanelColor(RGB(0, 0, 255));
    QImage page(600, 500, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the page's pixels are read. The target covers x
        // 100 to 399 and y 50 to 249, so (99, 49) and (400, 250) are the nearest pixels diagonally
        // outside it.
        QPainter painter(&page);
        graph.Print(painter, QRect(100, 50, 300, 200));
    }
    EXPECT_TRUE(probe.printingSeen);
    EXPECT_FALSE(graph.GetPrinting());
    // The box handed to plug-ins must be in page coordinates, or whatever they draw by it would
    // miss the printed chart.
    EXPECT_GE(probe.box.GetLeft(), 100);
    EXPECT_LE(probe.box.GetRight(), 400);
    EXPECT_GE(probe.box.GetTop(), 50);
    EXPECT_LE(probe.box.GetBottom(), 250);
    EXPECT_EQ(page.pixel(99, 49), qRgb(255, 255, 255));    // outside: untouched
    EXPECT_EQ(page.pixel(101, 51), qRgb(0, 0, 255));      // the panel
    EXPECT_EQ(page.pixel(400, 250), qRgb(255, 255, 255));
    // An ordinary render runs the probe again and overwrites what it saw while printing.
    graph.GetPicture();
    EXPECT_FALSE(probe.printingSeen);
}

TEST_F(GraphTest, AnInvertedFrameDrawnTwiceLeavesThePictureUnchanged)
{
    LoggingPlugin a(&log, "a");
    graph.AttachPlugin(&a);
    AddDiagonal(a);
    // A deep copy, as the frame is drawn into the chart's own picture and must not change the one
    // kept for comparison.
    const QImage before = graph.GetPicture().copy();
    CTCanvas canvas = graph.GetCanvas();
    for (int pass = 0; pass < 2; ++pass) {
        CDC* dc = canvas.GetHandleDC();
        ASSERT_NE(dc, nullptr);
        // R2_NOT inverts the pixels under the pen and ignores its colour. Both passes follow the
        // same path, so each pixel is flipped an even number of times in total, corners included,
        // and ends as it began.
        const int oldRop = dc->SetROP2(R2_NOT);
        dc->MoveTo(20, 20);
        dc->LineTo(300, 20);
        dc->LineTo(300, 200);
        dc->LineTo(20, 200);
        dc->LineTo(20, 20);
        // Puts the old drawing mode back, so that later drawing on this device context is not
        // inverted too.
        dc->SetROP2(oldRop);
        if (pass == 0) {
            // Asking for the picture between the passes must return it with the frame on it. A
            // fresh render here would wipe the frame, and the second pass would then draw it
            // instead of removing it.
            EXPECT_NE(graph.GetPicture(), before);
        }
    }
    EXPECT_EQ(graph.GetPicture(), before);
}

TEST_F(GraphTest, ChartCursorsAndTimer)
{
    for (long code : {crDefault, crSizeWE, crSizeAll}) {
        graph.SetChartCursor(code);
        EXPECT_EQ(graph.GetChartCursor(), code);
    }
    // The loop ends with crSizeAll, so that is the shape the Qt widget must show now.
    EXPECT_EQ(graph.cursor().shape(), Qt::SizeAllCursor);
    graph.SetTimerInterval(250);
    graph.SetTimerEnabled(TRUE);
    EXPECT_TRUE(graph.GetTimerEnabled());
    graph.SetTimerEnabled(FALSE);
    EXPECT_FALSE(graph.GetTimerEnabled());
}

TEST_F(GraphTest, LegendListsActiveSeriesAndFindsTheClickedEntry)
{
    LoggingPlugin a(&log, "a");
    graph.AttachPlugin(&a);
    for (const char* name : {"one", "two", "three"}) {
        CTSeries s = graph.GetSeries(a.PiAddSeries(name, scLine));
        s.AddXY(0, 1);
        s.AddXY(1, 2);
    }
    // An inactive series loses its legend row but keeps its index, which makes row and series
    // index differ for "three".
    graph.GetSeries(1).SetActive(FALSE);
    graph.GetPicture();
    const CRect legend = graph.GetLegendRect();
    ASSERT_FALSE(legend.IsRectEmpty());
    EXPECT_GT(legend.left, graph.GetPlotRect().right);
    EXPECT_EQ(graph.GetLegendClicked(legend.left + 5, legend.top + 4), 0);
    // The answer is the series index, not the row: the last of the two rows gives 2. A point
    // outside the legend gives -1.
    EXPECT_EQ(graph.GetLegendClicked(legend.left + 5, legend.bottom - 4), 2);
    EXPECT_EQ(graph.GetLegendClicked(legend.left - 5, legend.top + 4), -1);
}

// Hears the legend style with every legend text and may rewrite the text.
class LegendStyleProbe : public CGraphPlugin
{
public:
    std::vector<long> styles;
    // Called for each legend entry while the chart draws; the text is changed in place through the
    // pointer.
    int DoOnGetLegendText(CGraph*, long legendStyle, long index, std::string* text) override
    {
        styles.push_back(legendStyle);
        if (index == 0)
            *text = "renamed";
        return 1;
    }
};

TEST_F(GraphTest, LegendStyleIsKeptAndReachesTheLegendTextEvent)
{
    EXPECT_EQ(graph.GetLegendStyle(), 0);
    EXPECT_EQ(graph.GetLegendTextStyle(), 0);
    LegendStyleProbe probe;
    ASSERT_TRUE(graph.AttachPlugin(&probe));
    for (const char* name : {"one", "two"}) {
        CTSeries s = graph.GetSeries(probe.PiAddSeries(name, scLine));
        s.AddXY(0, 1);
        s.AddXY(1, 2);
    }
    graph.SetLegendStyle(1);
    graph.SetLegendTextStyle(2);
    graph.GetPicture();
    // Two series, two calls, each with the legend style 1. The text style 2 is a separate setting
    // and must not turn up here.
    EXPECT_EQ(probe.styles, (std::vector<long>{1, 1}));
    EXPECT_EQ(graph.GetLegendTextStyle(), 2);
    // Still one entry per series under every style.
    graph.SetLegendStyle(3);
    graph.Repaint();
    // Removes the two entries of the first render, so that the list holds only calls made under
    // style 3.
    probe.styles.clear();
    graph.GetPicture();
    EXPECT_EQ(probe.styles, (std::vector<long>{3, 3}));
}

// Texts are the program's narrow strings (Windows-1252): a degree sign in an
// axis title or a series title is drawn as one, not as a replacement mark.
TEST_F(GraphTest, TitlesAreDrawnFromTheProgramsNarrowText)
{
    LoggingPlugin a(&log, "a");
    graph.AttachPlugin(&a);
    AddDiagonal(a);
    auto picture = [this](const std::string& text) {
        graph.GetAxis(atLeft).SetTitle(text);
        graph.GetSeries(0).SetTitle(text);
        graph.SetLegendVisible(TRUE);
        graph.ChartRepaint();
        // Copied, because three pictures are held side by side while the chart goes on drawing.
        return graph.GetPicture().copy();
    };
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the C would become part of the escape.
    const QImage degree = picture("T (\xB0" "C)");
    const QImage replacement = picture("T (\xEF\xBF\xBD" "C)");
    // Drawing the first text again must repeat its picture exactly. That shows the difference
    // checked last comes from the text and not from the order of the renders.
    const QImage same = picture("T (\xB0" "C)");
    EXPECT_EQ(degree, same);
    EXPECT_NE(degree, replacement);
}

// Long labels on a narrow bottom axis: labels are left out so that no two
// label texts touch, the ones kept at even steps (every n-th, counted back
// from the last).
class LongLabelsPlugin : public CGraphPlugin
{
public:
    LongLabelsPlugin() : CGraphPlugin("CLongLabels") {}
    int asked = 0;
    int DoOnGetAxisLabel(CGraph*, long axis, long, long, std::string* text) override
    {
        // Answering 0 leaves the labels of the other axes as they are; only bottom labels are
        // counted and lengthened, "50" for example to "00:00:00:50.000000".
        if (axis != atBottom || text == nullptr)
            return 0;
        ++asked;
        *text = "00:00:00:" + *text + ".000000";
        return 1;
    }
};

// The label texts drawn under the plot of a chart's picture: the band under
// the plot read column by column for dark (text) pixels; runs of inked
// columns, glyph gaps of up to 3 px within a run, are the drawn labels.
std::vector<std::pair<int, int>> DrawnBottomLabels(CGraph& graph)
{
    const QImage picture = graph.GetPicture().convertToFormat(QImage::Format_RGB32);
    const CRect plot = graph.GetPlotRect();
    // Sampled just under the plot, above the rows searched for text, so the search works with
    // whatever panel colour the chart has.
    const QColor background = picture.pixelColor(plot.left + 1, plot.bottom + 2);
    auto inked = [&](int x) {
        // Looks at up to 12 rows, from 6 to 17 pixels below the plot's bottom, and stops at the
        // picture's edge if that comes first. Starting at 6 skips the rows next to the axis.
        for (int y = plot.bottom + 6; y < std::min(picture.height(), static_cast<int>(plot.bottom) + 18); ++y)
            if (picture.pixelColor(x, y) != background && qGray(picture.pixel(x, y)) < 128)
                return true;
        return false;
    };
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < picture.width(); ++x) {
        if (!inked(x))
            continue;
        // With a run ending at column 10, ink at 14 continues it (three blank columns), while ink
        // at 15 starts a new label.
        if (!runs.empty() && x - runs.back().second <= 4)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

TEST_F(GraphTest, BottomLabelsThatWouldOverlapAreLeftOut)
{
    LoggingPlugin a(&log, "a");
    LongLabelsPlugin labels;
    graph.AttachPlugin(&a);
    graph.AttachPlugin(&labels);
    AddDiagonal(a);
    graph.resize(300, 200);
    graph.ChartRepaint();
    const std::vector<std::pair<int, int>> runs = DrawnBottomLabels(graph);
    ASSERT_GT(labels.asked, 2);
    const int blocks = static_cast<int>(runs.size());
    // Larger than any gap in a picture 300 pixels wide, so the first real gap replaces it.
    int shortestGap = 1000;
    for (size_t i = 1; i < runs.size(); ++i)
        shortestGap = std::min(shortestGap, runs[i].first - runs[i - 1].second);
    EXPECT_GE(blocks, 2) << "some labels are drawn";
    EXPECT_LT(blocks, labels.asked) << "not every label fits";
    EXPECT_GT(shortestGap, 4);
    // Even steps between the labels' middles (a pixel or two of rounding).
    std::vector<int> steps;
    for (size_t i = 1; i < runs.size(); ++i)
        steps.push_back((runs[i].first + runs[i].second) / 2 - (runs[i - 1].first + runs[i - 1].second) / 2);
    // Evenness needs at least two steps, that is three labels; with fewer there is nothing to
    // compare.
    if (steps.size() >= 2) {
        const auto [low, high] = std::minmax_element(steps.begin(), steps.end());
        EXPECT_LE(*high - *low, 4) << ::testing::PrintToString(steps);
    }
}

// Thinned labels a fixed step apart keep the round values: the multiples
// of the steps between the labels kept, from the axis' zero (0, 240, 480 ...
// or 0, 180, ... 1080 s), wherever the axis ends; never the odd minutes
// counted back from an end that is not round.
TEST_F(GraphTest, ThinnedLabelsKeepTheRoundValues)
{
    struct SCase
    {
        double maximum;
        double increment;
        int width;
    };
    // The ends are chosen to fall on and off the kept steps. 1230 by 60 does not even end on an
    // increment: its last label is 1200, half a step before the axis ends.
    for (const SCase c : {SCase{1260, 60, 300}, SCase{1230, 60, 420}, SCase{1200, 120, 260}, SCase{1290, 30, 500}}) {
        SCOPED_TRACE(std::to_string(c.maximum) + " by " + std::to_string(c.increment) + " in " +
                     std::to_string(c.width));
        CGraph chart;
        LoggingPlugin a(&log, "a");
        chart.AttachPlugin(&a);
        CTSeries s = chart.GetSeries(a.PiAddSeries("line", scLine));
        s.AddXY(0, 0);
        s.AddXY(c.maximum, 100);
        chart.resize(c.width, 200);
        CTAxis bottom = chart.GetAxis(atBottom);
        // With automatic scaling off, the axis keeps exactly the range and increment of the case.
        bottom.SetAutomatic(FALSE);
        bottom.SetMinMax(0, c.maximum);
        bottom.SetIncrement(c.increment);
        chart.ChartRepaint();
        const std::vector<std::pair<int, int>> runs = DrawnBottomLabels(chart);
        // Counts both ends: 1260 by 60 gives 21 steps and 22 labels; 1230 by 60 is cut to 20 steps
        // and 21 labels.
        const int labelCount = static_cast<int>(c.maximum / c.increment) + 1;
        ASSERT_GE(runs.size(), 2u);
        ASSERT_LT(static_cast<int>(runs.size()), labelCount) << "the labels are thinned";
        // Each drawn label's value, in steps from zero, by its middle.
        std::vector<int> multiples;
        for (const auto& [from, to] : runs) {
            const int middle = (from + to) / 2;
            int found = -1;
            // Finds the step whose pixel position lies within 3 pixels of the label's middle; the
            // slack allows for glyphs that do not fill their cell evenly. A label matching no step
            // fails the test.
            for (int k = 0; k < labelCount && found < 0; ++k)
                if (std::abs(bottom.CalcPosValue(k * c.increment) - middle) <= 3)
                    found = k;
            ASSERT_GE(found, 0) << "a label at x " << middle << " stands at no step";
            multiples.push_back(found);
        }
        EXPECT_EQ(multiples.front(), 0) << ::testing::PrintToString(multiples);
        // Two entries are certain here: at least two runs were asserted, and each run either added
        // one or ended the test.
        const int every = multiples[1] - multiples[0];
        for (size_t i = 1; i < multiples.size(); ++i)
            EXPECT_EQ(multiples[i] - multiples[i - 1], every) << ::testing::PrintToString(multiples);
        // The last multiple of the step that fits is drawn.
        EXPECT_EQ(multiples.back(), (labelCount - 1) / every * every) << ::testing::PrintToString(multiples);
    }
}

} // namespace

} // namespace graph_test


namespace graph_test {
namespace {

// The owner's chart events: before drawing, legend row positions, mouse moves
// and undo zoom, and the axis positions of the layout.
TEST_F(GraphTest, OwnerEventsReachTheOwnerAndCanTakeOver)
{
    LoggingPlugin a(&log, "a");
    graph.AttachPlugin(&a);
    AddDiagonal(a);
    graph.SetLegendVisible(TRUE);
    std::vector<long> rows;
    int beforeDraw = 0;
    graph.SetOnBeforeDrawChart([&](CGraph*) { ++beforeDraw; return 0; });
    // Called once per legend row; the handler moves the colour mark through the event's pointer
    // and answers 1.
    graph.SetOnGetLegendPos([&](const SChartLegendPosEvent& e) {
        rows.push_back(e.index);
        *e.xColour = 10000;   // off the canvas
        return 1;
    });
    graph.GetPicture();
    EXPECT_EQ(beforeDraw, 1);
    EXPECT_EQ(rows, std::vector<long>{0});
    const CRect plot = graph.GetPlotRect();
    EXPECT_EQ(graph.GetAxisPosition(atLeft), plot.left);
    // Axis positions are the plot rectangle's own edges, so the bottom axis is at plot.bottom, one
    // row below the pixel of the left axis' minimum. An unknown axis such as 7 answers 0.
    EXPECT_EQ(graph.GetAxisPosition(atBottom), plot.bottom);
    EXPECT_EQ(graph.GetAxisPosition(atTop), plot.top);
    EXPECT_EQ(graph.GetAxisPosition(7), 0);

    // A move answered 2 stops the drag: no zoom.
    int moves = 0;
    // The press goes through unhindered; it is the move that ends the drag, so the release that
    // follows finds nothing to zoom. Moves are reported with button 0.
    graph.SetOnMouseMove([&](const SChartMouseEvent& e) { ++moves; EXPECT_EQ(e.button, 0); return 2; });
    graph.ChartMouseDown(1, 0, plot.left + 5, plot.top + 5);
    graph.ChartMouseMove(0, plot.left + 100, plot.top + 100);
    graph.ChartMouseUp(1, 0, plot.left + 100, plot.top + 100);
    EXPECT_EQ(moves, 1);
    EXPECT_FALSE(graph.IsZoomed());

    // Undo zoom: a handler answering 2 keeps the axes it set; 1 lets the chart undo.
    graph.SetOnMouseMove(nullptr);
    graph.ZoomRect(CRect(plot.left + 10, plot.top + 10, plot.left + 100, plot.top + 100));
    ASSERT_TRUE(graph.IsZoomed());
    int answer = 2;
    // Sets the bottom range itself only when it takes over. When it answers 1 it leaves the axes
    // alone, so the range checked afterwards is the chart's own doing.
    graph.SetOnUndoZoom([&](CGraph* chart) {
        if (answer == 2)
            chart->GetAxis(atBottom).SetMinMax(5, 50);
        return answer;
    });
    graph.UndoZoom();
    // The zoomed state ends even when the handler takes over the axes, and the plug-in still hears
    // of the undo.
    EXPECT_FALSE(graph.IsZoomed());
    EXPECT_DOUBLE_EQ(graph.GetAxis(atBottom).GetMaximum(), 50.0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:UndoZoom"), 1);
    answer = 1;
    graph.GetPicture();
    graph.ZoomRect(CRect(plot.left + 10, plot.top + 10, plot.left + 100, plot.top + 100));
    EXPECT_LT(graph.GetAxis(atBottom).GetMaximum(), 50.0);
    graph.UndoZoom();
    // The chart goes back to the range that was in force before this zoom, the handler's 5 to 50,
    // and not to the range of the data.
    EXPECT_DOUBLE_EQ(graph.GetAxis(atBottom).GetMaximum(), 50.0);
}

} // namespace
} // namespace graph_test
