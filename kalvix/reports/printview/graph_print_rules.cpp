#include "kalvix/reports/printview/graph_print_rules.h"

#include "kalvix/reports/printview/report_types.h"

SChartWindowSize PrintedChartWindowSize(const SChartWindowQuery& q)
{
    auto size = [](int w, int h) { return SChartWindowSize{true, w, h}; };
    switch (q.reportType) {
    case REPORT_F0:
        return size(770, 440);
    case REPORT_BASELINE_SURVEY:
        return size(770, 580);
    case REPORT_BAKE_CHART:
        if (q.chart == PRINTED_CHART_RUN)
            return size(340, 200);
        if (q.chart == PRINTED_CHART_BAKE_CHART)
            return size(770, 520);
        return SChartWindowSize{false, 0, 0};
    case REPORT_TREND:
        return q.trendGraphsOwnPages ? size(920, 630) : size(920, 530);
    case REPORT_SURVEY:
        if (q.chart == PRINTED_CHART_THIRD)
            return size(720, 110);
        return q.gridsOnFirstPage ? size(720, 420) : size(720, 600);
    case REPORT_FURNACE_SURVEY:
        return q.compact ? size(800, 240) : size(800, 600);
    case REPORT_GRAPH:
    case REPORT_BAKE_CHART_GRAPH:
        return size(920, 630);
    case REPORT_STANDARD:
        if (q.chart == PRINTED_CHART_BAKE_CHART || q.chart == PRINTED_CHART_EXTRA)
            return size(920, 630);
        [[fallthrough]];
    case REPORT_RESULTS:
        return size(q.fullWidth ? 920 : 660, q.gridsOnFirstPage ? 480 : 630);
    default:
        return size(920, 630);
    }
}

int PrintedChartBottomMargin(int reportType, const SChartBars& bars, int referenceHeight, bool preview, bool compact,
                             int runType)
{
    const bool barsShown = reportType != REPORT_BAKE_CHART && !compact && referenceHeight > 0;
    const bool oven = barsShown && bars.ovenBar;
    const bool mimic = barsShown && bars.mimicBar;
    int bottom = reportType == REPORT_SURVEY && runType == 7 ? 1 : 2;
    if (oven)
        bottom += bars.ovenBarHeight * 100 / referenceHeight + (mimic ? 0 : 1);
    if (mimic)
        bottom += bars.mimicBarHeight * 100 / referenceHeight + (oven ? 0 : 1);
    if (reportType == REPORT_GRAPH || reportType == REPORT_RESULTS)
        bottom += 2;
    if (preview && reportType == REPORT_STANDARD && oven && mimic)
        bottom += 1;
    if (preview && reportType == REPORT_SURVEY && runType == 7 && oven)
        bottom += 1;
    return bottom;
}

SChartSideMargins PrintedChartSideMargins(int reportType, int chart, bool legend)
{
    SChartSideMargins margins;
    switch (reportType) {
    case REPORT_STANDARD:
        margins.left = chart == PRINTED_CHART_BAKE_CHART ? 5 : chart == PRINTED_CHART_EXTRA ? 1 : 4;
        break;
    case REPORT_F0: margins.left = 14; break;
    case REPORT_BAKE_CHART:
    case REPORT_BAKE_CHART_GRAPH: margins.left = 5; break;
    case REPORT_BASELINE_SURVEY: margins.left = 8; break;
    default: break;
    }
    if (legend)
        margins.right = 2;
    else if (reportType == REPORT_FURNACE_SURVEY || reportType == REPORT_BAKE_CHART)
        margins.right = 3;
    else if (reportType == REPORT_F0 || reportType == REPORT_BASELINE_SURVEY)
        margins.right = 4;
    return margins;
}

bool PrintedLegendShown(const SLegendQuery& q)
{
    const int type = q.reportType;
    bool legend = false;
    // The profile and the combined display modes of the graph view key their
    // probes; the graph report keys them whatever the view shows.
    if (q.screenGraphView &&
        (((q.screenDisplayMode == 1 || q.screenDisplayMode == 6) && type != REPORT_F0) || type == REPORT_GRAPH))
        legend = q.temperatureProbes > 1;
    if (type == REPORT_BAKE_CHART_GRAPH || type == REPORT_TREND)
        legend = true;
    if (type == REPORT_STANDARD) {
        legend = q.roomForLegend && (legend || q.shownOnChart || q.legendItem || !q.detailBlocks);
        // The temperature difference graph names its traces itself; the
        // bake chart graph's probes are its legend.
        if (q.chart == PRINTED_CHART_EXTRA)
            legend = false;
        if (q.chart == PRINTED_CHART_BAKE_CHART)
            return true;
    }
    if (q.chart == PRINTED_CHART_BAKE_CHART)
        return legend;
    return legend && q.probeKeyOption;
}
