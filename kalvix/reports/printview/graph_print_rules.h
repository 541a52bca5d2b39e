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

// Whether a printed chart shows its legend (probe key).
struct SLegendQuery
{
    int reportType = 0;
    int chart = PRINTED_CHART_RUN;
    bool screenGraphView = false;    // the run is shown in a graph view
    int screenDisplayMode = 0;       // that view's display mode
    int temperatureProbes = 0;       // the run's enabled temperature probes
    bool shownOnChart = false;       // the chart's own legend is on
    bool legendItem = false;         // the report asks for the probe key
    bool detailBlocks = false;       // run details, notes or probe map printed
    bool roomForLegend = true;       // the chart lets its margins be set
    bool probeKeyOption = true;      // the graph options show the probe key
};
bool PrintedLegendShown(const SLegendQuery& query);
