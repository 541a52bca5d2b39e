#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/graph/ui/tests/oven_run_fixture.h"
#include "kalvix/graph/ui/tests/plain_chart.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/testing/command_output.h"
#include "platform/ui/tests/test_app.h"
#include "platform/chart/graph.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace g_legend_test {

namespace {

class GLegendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph.resize(800, 400);
        ASSERT_TRUE(graph.AttachPlugin(&legend));
        for (const char* name : {"Probe1", "Probe2"}) {
            CTSeries s = graph.GetSeries(legend.PiAddSeries(name, scLine));
            s.SetColor(RGB(255, 0, 0));
            s.AddXY(0, 0);
            s.AddXY(10, 10);
        }
        // A fixed place, 100 pixels wide.
        owner = {600, 20, 700, 200};
        legend.SetLegendRectCallback(owner.Handler());
    }
    std::vector<int> LitColumns(const QImage& image, int y, int from, int to) const
    {
        std::vector<int> lit;
        for (int x = from; x < to; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                lit.push_back(x);
        return lit;
    }
    struct AppFirst { AppFirst() { kalvix::ui::test::App(); } } appFirst;
    CGraph graph;
    CGLegend legend;
    plain_chart::CFixedLegendRect owner;
};

TEST_F(GLegendTest, AHundredPixelLegendDrawsTwentyTwoPixelSamples)
{
    const QImage& picture = graph.GetPicture();
    ASSERT_GT(legend.GetRowHeight(), 0);
    const int y = 20 + legend.GetRowHeight() / 2 + 1;
    const auto lit = LitColumns(picture, y, 601, 630);   // the title starts at 631
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(lit.front(), 605);
    EXPECT_EQ(lit.back(), 626);
    EXPECT_EQ(lit.size(), 22u);
    EXPECT_EQ(picture.pixel(610, y), qRgb(255, 0, 0));
}

// The key of a trace in a pale colour (the palette's light cyan) is shaded
// until it shows on the legend's white; the trace keeps its own colour, and
// a colour that shows is drawn as it is.
TEST_F(GLegendTest, APaleTracesKeyStandsOutFromTheLegend)
{
    const COLORREF cyan = CProbeColors().GetPaletteColour(13);
    ASSERT_LT(ColourContrast(cyan, RGB(255, 255, 255)), 3.0) << "the palette's light cyan is pale";
    for (const COLORREF colour : {cyan, RGB(0, 0, 160)}) {
        SCOPED_TRACE(colour);
        CTSeries first = graph.GetSeries(0);
        first.SetColor(colour);
        graph.Repaint();
        const QImage& picture = graph.GetPicture();
        const int y = 20 + legend.GetRowHeight() / 2 + 1;
        const QRgb key = picture.pixel(610, y);
        const COLORREF drawn = RGB(qRed(key), qGreen(key), qBlue(key));
        EXPECT_GE(ColourContrast(drawn, RGB(255, 255, 255)), 3.0);
        EXPECT_EQ(drawn == colour, colour != cyan);
        EXPECT_EQ(graph.GetSeries(0).GetColor(), colour) << "the trace keeps its colour";
    }
}

// Printed to a PDF, the chart under the plug-in's legend lays its rows out
// but draws no legend of its own: each title is in the page's text once.
TEST_F(GLegendTest, APrintedChartNamesEachSeriesOnce)
{
    const std::string path = testing::TempDir() + "g_legend_once.pdf";
    {
        QPdfWriter pdf(QString::fromStdString(path));
        QPainter painter(&pdf);
        graph.Print(painter, QRect(0, 0, 800, 400));
    }
    const std::string words = kalvix::testing::CommandOutput("pdftotext -bbox '" + path + "' - 2>/dev/null");
    for (const char* title : {">Probe1<", ">Probe2<"}) {
        int count = 0;
        for (size_t at = words.find(title); at != std::string::npos; at = words.find(title, at + 1))
            ++count;
        EXPECT_EQ(count, 1) << title << " in " << words;
    }
    std::remove(path.c_str());
}

TEST_F(GLegendTest, DashDotSampleLightsItsPieces)
{
    graph.GetPicture();
    struct Case { int style; std::vector<int> pieces; };
    const Case cases[] = {
        {psDashDot, {0, 1, 2, 3, 4, 12, 13, 21, 22, 23, 24, 25}},
        {psDot, {0, 1, 9, 10, 18, 19, 27, 28}},
    };
    int y = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        CGLegend::DrawLineSample(&graph, c.style, 100, 130, y);
        std::vector<int> lit;
        for (int x : LitColumns(graph.GetPicture(), y, 90, 140))
            lit.push_back(x - 100);
        EXPECT_EQ(lit, c.pieces);
        y += 10;
    }
}

TEST_F(GLegendTest, PointSymbolsLightTheirShapesAroundTheSamplesCentre)
{
    graph.GetPicture();
    const QRgb blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0);
    auto at = [&](int x, int y) { return graph.GetPicture().pixel(x, y); };
    // Centre x = 100 + (130 - 100) / 2 = 115.
    CGLegend::DrawPointerSymbol(&graph, 0, RGB(0, 0, 255), 100, 130, 300);   // square 112..118
    EXPECT_EQ(at(112, 300), black);
    EXPECT_EQ(at(118, 300), black);
    EXPECT_EQ(at(115, 300), blue);
    EXPECT_EQ(at(119, 300), qRgb(255, 255, 255));
    CGLegend::DrawPointerSymbol(&graph, 4, RGB(0, 0, 255), 100, 130, 330);   // plus in the colour
    EXPECT_EQ(at(112, 330), blue);
    EXPECT_EQ(at(118, 330), blue);
    EXPECT_EQ(at(115, 327), blue);
    EXPECT_EQ(at(113, 328), qRgb(255, 255, 255));
    CGLegend::DrawPointerSymbol(&graph, 7, RGB(0, 0, 255), 100, 130, 360);   // diamond
    EXPECT_EQ(at(115, 360), blue);
    EXPECT_EQ(at(112, 357), qRgb(255, 255, 255));
    // Unknown styles draw nothing and the canvas keeps its pen.
    const COLORREF pen = graph.GetCanvas().GetPen().GetColor();
    CGLegend::DrawPointerSymbol(&graph, 8, RGB(0, 0, 255), 100, 130, 380);
    for (int x = 100; x < 130; ++x)
        EXPECT_EQ(at(x, 380), qRgb(255, 255, 255));
    EXPECT_EQ(graph.GetCanvas().GetPen().GetColor(), pen);
}

TEST_F(GLegendTest, ToleranceRecordsKeepTheirBitsAndColoursPerCurve)
{
    legend.SetToleranceCount(2);
    legend.SetToleranceFlag(1, 2, TRUE);
    legend.SetToleranceFlag(1, 4, FALSE);
    legend.SetToleranceFlag(5, 1, TRUE);   // beyond the count: ignored
    legend.SetToleranceColour(0, 3, RGB(1, 2, 3));
    EXPECT_EQ(legend.GetToleranceCount(), 2);
    EXPECT_TRUE(legend.GetToleranceFlag(1, 2));
    EXPECT_FALSE(legend.GetToleranceFlag(1, 4));
    EXPECT_FALSE(legend.GetToleranceFlag(0, 2));
    EXPECT_EQ(legend.GetToleranceColour(0, 3), RGB(1, 2, 3));
    EXPECT_EQ(legend.GetToleranceColour(0, 4), 0u);
    legend.SetToleranceCount(1);   // emptied and zeroed
    EXPECT_EQ(legend.GetToleranceColour(0, 3), 0u);
    EXPECT_FALSE(legend.GetToleranceFlag(1, 2));
}

TEST_F(GLegendTest, HoveringARowHighlightsItsSeriesAndLeavingRestoresIt)
{
    legend.m_hoverHighlight = TRUE;
    graph.GetPicture();
    const int h = legend.GetRowHeight();
    legend.DoOnMouseMove(&graph, 0, 650, 20 + 2);
    EXPECT_EQ(legend.GetHighlightedSeries(), 0);
    // The first series is now drawn last, twice as wide.
    EXPECT_EQ(graph.GetSeries(1).GetTitle(), "Probe1");
    EXPECT_EQ(graph.GetSeries(1).GetLinePen().GetWidth(), 2);
    legend.DoOnMouseMove(&graph, 0, 10, 10);
    EXPECT_EQ(legend.GetHighlightedSeries(), -1);
    EXPECT_EQ(graph.GetSeries(0).GetTitle(), "Probe1");
    EXPECT_EQ(graph.GetSeries(0).GetLinePen().GetWidth(), 1);
    (void)h;
}

TEST_F(GLegendTest, ARunsLegendDrawsTenPixelSamples)
{
    oven_run_fixture::COvenRun r({{1000, "A", 1, 100, 100}});
    CProbeColors colours;
    legend.m_run = &r.run;
    legend.m_probeColours = &colours;
    graph.Repaint();
    const QImage& picture = graph.GetPicture();
    const int y = 20 + legend.GetRowHeight() / 2 + 1;
    const auto lit = LitColumns(picture, y, 601, 616);
    ASSERT_FALSE(lit.empty());
    EXPECT_EQ(lit.front(), 605);
    EXPECT_EQ(lit.back(), 614);
    EXPECT_EQ(picture.pixel(610, y), qRgb(255, 0, 0));

    // Without probe colours the run legend draws nothing.
    legend.m_probeColours = nullptr;
    graph.Repaint();
    EXPECT_EQ(graph.GetPicture().pixel(610, y), qRgb(255, 255, 255));
}

// The logger box (in the logger's colour, after the line sample) marks the
// probes of a run recorded by several loggers: downloaded as a set, or
// still arriving from a live session of several loggers; a run of one
// logger has none.
TEST_F(GLegendTest, ALoggerOfASetIsMarkedByItsBoxLiveOrDownloaded)
{
    struct Case {
        const char* kind;
        int multiLogger;
        int liveMember;
        bool boxed;
    };
    const Case cases[] = {
        {"one logger", 0, 0, false},
        {"downloaded set", 1, 0, true},
        {"live session of several loggers", 0, 1, true},
    };
    CProbeColors colours;
    CLoggerColors loggers;
    loggers.SetLoggerSlot(0, 3);   // green: the first default is white
    const COLORREF first = loggers.GetLoggerColour(0);
    const QRgb boxColour = qRgb(GetRValue(first), GetGValue(first), GetBValue(first));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        oven_run_fixture::COvenRun r({{1000, "A", 1, 100, 100}});
        r.run.m_bMultiLogger = c.multiLogger;
        r.run.SetLiveGroupMember(c.liveMember);
        legend.m_run = &r.run;
        legend.m_probeColours = &colours;
        legend.m_loggerColours = &loggers;
        graph.Repaint();
        const QImage& picture = graph.GetPicture();
        const int y = 20 + legend.GetRowHeight() / 2 + 1;
        // The box stands between x 620 and 632 on this 100-pixel legend.
        const auto marked = LitColumns(picture, y, 620, 633);
        const bool filled = std::any_of(marked.begin(), marked.end(), [&](int x) { return picture.pixel(x, y) == boxColour; });
        EXPECT_EQ(filled, c.boxed);
    }
}

// Two loggers whose probes are both numbered 1 and 2 (as a live session's
// are): the rows follow the chart's series, the first logger's probes and
// then the second's, and each row's box is in its own logger's colour.
TEST_F(GLegendTest, EachRowsBoxNamesItsOwnLoggerWhenProbeNumbersRepeat)
{
    for (const char* name : {"Probe3", "Probe4"}) {
        CTSeries s = graph.GetSeries(legend.PiAddSeries(name, scLine));
        s.SetColor(RGB(255, 0, 0));
        s.AddXY(0, 0);
        s.AddXY(10, 10);
    }
    auto base = MakeSampleRun(2, 10, [](int, int i) { return 20.0 + i; }, false);
    base->AddOverlay(MakeSampleRun(2, 10, [](int, int i) { return 30.0 + i; }, false).release());
    base->SetLiveGroupMember(1);
    base->GetOverlay(0)->SetLiveGroupMember(1);
    CProbeColors colours;
    CLoggerColors loggers;
    loggers.SetLoggerSlot(0, 3);   // green
    loggers.SetLoggerSlot(1, 5);   // light blue
    legend.m_run = base.get();
    legend.m_probeColours = &colours;
    legend.m_loggerColours = &loggers;
    graph.Repaint();
    const QImage& picture = graph.GetPicture();
    const int h = legend.GetRowHeight();
    ASSERT_GT(h, 0);
    auto rgb = [](COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); };
    const int rowLogger[] = {0, 0, 1, 1};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const int y = 20 + h / 2 + 1 + row * h;
        int own = 0;
        int other = 0;
        for (int x = 620; x < 633; ++x) {
            own += picture.pixel(x, y) == rgb(loggers.GetLoggerColour(rowLogger[row])) ? 1 : 0;
            other += picture.pixel(x, y) == rgb(loggers.GetLoggerColour(1 - rowLogger[row])) ? 1 : 0;
        }
        EXPECT_GT(own, 0);
        EXPECT_EQ(other, 0);
    }
}

// More rows than the legend's height holds go on in columns side by side:
// forty series, each in a colour of its own, all show their line sample,
// the series legend's and the run legend's alike; the pointer over a row of
// a later column highlights that row's series.
TEST_F(GLegendTest, RowsBeyondTheLegendsHeightGoOnInColumns)
{
    auto colourOf = [](int i) { return RGB(10 + 6 * i, 250 - 6 * i, (37 * i) % 200); };
    for (int i = 2; i < 40; ++i) {
        CTSeries s = graph.GetSeries(legend.PiAddSeries("Probe" + std::to_string(i + 1), scLine));
        s.AddXY(0, 0);
        s.AddXY(10, 10);
    }
    for (int i = 0; i < 40; ++i)
        graph.GetSeries(i).SetColor(colourOf(i));
    owner = {400, 20, 700, 200};
    auto run = MakeSampleRun(40, 10, [](int p, int i) { return 20.0 + p + i; }, false);
    CProbeColors colours;
    for (const bool runLegend : {false, true}) {
        SCOPED_TRACE(runLegend ? "run legend" : "series legend");
        legend.m_run = runLegend ? run.get() : nullptr;
        legend.m_probeColours = runLegend ? &colours : nullptr;
        graph.Repaint();
        const QImage& picture = graph.GetPicture();
        const int h = legend.GetRowHeight();
        ASSERT_GT(h, 0);
        const int rows = legend.GetRowsPerColumn();
        ASSERT_GT(rows, 0);
        ASSERT_LT(rows, 40) << "the fixture's legend holds fewer rows than series";
        EXPECT_EQ(legend.GetColumnCount(), (40 + rows - 1) / rows);
        EXPECT_EQ(legend.GetColumnWidth(), 300 / legend.GetColumnCount());
        for (int i = 0; i < 40; ++i) {
            SCOPED_TRACE(i);
            const long left = 400 + (i / rows) * legend.GetColumnWidth();
            const int y = 20 + h / 2 + 1 + (i % rows) * h;
            // Each in its colour, shaded where it is too pale for the white.
            const COLORREF c = ReadableColourOn(colourOf(i), RGB(255, 255, 255));
            EXPECT_EQ(picture.pixel(static_cast<int>(left) + 6, y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    // The first row of the second column is the series after the first
    // column's last.
    legend.m_hoverHighlight = TRUE;
    const int rows = legend.GetRowsPerColumn();
    legend.DoOnMouseMove(&graph, 0, 400 + legend.GetColumnWidth() + 10, 20 + 3);
    EXPECT_EQ(legend.GetHighlightedSeries(), rows);
    legend.DoOnMouseMove(&graph, 0, 10, 10);
    EXPECT_EQ(legend.GetHighlightedSeries(), -1);
}

// A key that may grow towards the plot for its columns: where the columns
// at the chart's font would need more than two thirds of the chart, the
// font gets smaller until every title shows whole; where one column holds
// the rows, the chart's own font stays.
TEST_F(GLegendTest, AKeyTooWideForItsColumnsShowsEveryTitleWholeInASmallerFont)
{
    struct Case
    {
        const char* what;
        int series;
        bool smaller;
    };
    const Case cases[] = {
        {"eighteen probes and their overlay's", 36, true},
        {"four probes", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGraph chart;
        CGLegend key;
        chart.resize(800, 600);
        chart.GetLegendFont().SetHeight(11);
        ASSERT_TRUE(chart.AttachPlugin(&key));
        key.m_widenForColumns = TRUE;
        for (int i = 0; i < c.series; ++i) {
            const int probe = i % 18 + 1;
            std::string title = "Furnace load TC " + std::to_string(probe);
            if (i >= 18)
                title += " (Overlay 1) #" + std::to_string(probe);
            CTSeries s = chart.GetSeries(key.PiAddSeries(title, scLine));
            s.AddXY(0, 0);
            s.AddXY(10, 10);
        }
        // The key's place under a result picture: 180 pixels wide, low.
        long left = 600;
        const long top = 330, right = 780, bottom = 590;
        key.WidenForColumns(&chart, left, top, right, bottom);
        EXPECT_EQ(key.GetFittedFontHeight() != 0, c.smaller);
        if (c.smaller) {
            EXPECT_LT(key.GetFittedFontHeight(), 11);
            EXPECT_GE(key.GetFittedFontHeight(), 8);
        }
        EXPECT_GE(left, right - chart.GetChartRect().Width() * 2 / 3) << "the key keeps the plot a third";
        plain_chart::CFixedLegendRect place{left, top, right, bottom};
        key.SetLegendRectCallback(place.Handler());
        chart.Repaint();
        ASSERT_EQ(key.GetShownTitles().size(), static_cast<size_t>(c.series));
        EXPECT_EQ(key.GetFittedFontHeight() != 0, c.smaller) << "the drawing keeps the font chosen";
        if (c.smaller) {
            for (const CGLegend::SShownTitle& row : key.GetShownTitles()) {
                EXPECT_EQ(row.shown, row.title);
            }
        }
    }
}

TEST(GLegendTitles, AMultiLoggerTitleLosesItsBracketedPart)
{
    struct Case { const char* title; const char* stripped; };
    const Case cases[] = {
        {"Probe 1 [Logger 2]", "Probe 1"},
        {"[L2] Probe 3", "Probe 3"},
        {"Probe [open", "Probe [open"},
        {"Plain", "Plain"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGLegend::StripLoggerPart(c.title), c.stripped) << c.title;
}

} // namespace

} // namespace g_legend_test
