// How a chart is dressed for paper: the window size it is laid out at for
// each report, and the room its bottom margin leaves for the oven and mimic
// bars.
#pragma once

enum EPrintedChart {
    PRINTED_CHART_RUN = 0,      // the run's chart
    PRINTED_CHART_BAKE_CHART,   // the bake chart graph
    PRINTED_CHART_EXTRA,        // the temperature difference graph
    PRINTED_CHART_THIRD,        // the survey's second chart
    PRINTED_CHART_OTHER,
};

struct SChartWindowQuery
{
    int reportType = 0;
    int chart = PRINTED_CHART_RUN;
    bool fullWidth = false;          // the target reaches the page's right edge
    bool gridsOnFirstPage = false;
    bool trendGraphsOwnPages = false;
    bool compact = false;            // the compact furnace survey graph
};

struct SChartWindowSize
{
    bool resize = true;  // false: the chart keeps its window size
    int width = 920;
    int height = 630;
};
SChartWindowSize PrintedChartWindowSize(const SChartWindowQuery& query);

struct SChartBars
{
    bool ovenBar = false;    // present, docked below the axis labels
    int ovenBarHeight = 0;
    bool mimicBar = false;
    int mimicBarHeight = 0;
};
// The bottom panel margin in per cent; referenceHeight: the chart window's
// height on paper.
int PrintedChartBottomMargin(int reportType, const SChartBars& bars, int referenceHeight, bool preview,
                             bool compact, int runType);
// The left and right panel margins in per cent: room for the value axis
// labels of each report's chart, and for the legend when it shows.
struct SChartSideMargins
{
    int left = 4;
    int right = 2;
};
SChartSideMargins PrintedChartSideMargins(int reportType, int chart, bool legend);
