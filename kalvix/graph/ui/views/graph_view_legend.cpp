// The legends of the profile and trend charts: made on every rebuild with
// the run's tolerance-curve entries, placed under the chart's header; the
// header itself (the run's result as a picture of lamps with its caption
// and its verdict in words, and the legend's caption) is drawn after the
// chart.
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/printed_report.h"

#include "kalvix/analysis/pass_fail_verdict.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/controls/probe_colors.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/bitmap_resources.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/plugins/g_legend.h"
#include "kalvix/graph/ui/plugins/g_surface.h"
#include "kalvix/graph/ui/plugins/g_thermo_graph.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/spc/simple_trend_analysis.h"
#include "platform/chart/canvas.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace graph_view_legend {

// Each of the three colour bytes lowered by 80, not below 0.
COLORREF Darkened(COLORREF colour)
{
    auto lower = [](int byte) { return std::max(0, byte - 80); };
    return RGB(lower(GetRValue(colour)), lower(GetGValue(colour)), lower(GetBValue(colour)));
}

// The header pictures by id: how many lamps (red, amber when three, green)
// and which one is lit. Failed runs light red, warnings amber, passed runs
// green; a picture of three lamps for the runs whose results know warnings.
struct SHeaderLamps
{
    UINT id;
    int lamps;
    int lit;
};
constexpr SHeaderLamps kHeaderLampPictures[] = {
    {863, 2, 0}, {861, 2, 1}, {4636, 3, 0}, {4637, 3, 1}, {3138, 3, 2},
};

QImage DrawHeaderLamps(int lamps, int lit)
{
    constexpr int kLampSize = 18;
    constexpr int kLampGap = 6;
    QImage image(lamps * kLampSize + (lamps + 1) * kLampGap, kLampSize + 2 * 4, QImage::Format_RGB32);
    image.fill(QColor(64, 64, 64));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor on[3] = {QColor(220, 30, 30), QColor(240, 170, 0), QColor(30, 170, 60)};
    for (int i = 0; i < lamps; ++i) {
        const QColor colour = on[lamps == 2 && i == 1 ? 2 : i];
        painter.setPen(QPen(QColor(20, 20, 20), 1));
        painter.setBrush(i == lit ? colour : colour.darker(300));
        painter.drawEllipse(kLampGap + i * (kLampSize + kLampGap), 4, kLampSize, kLampSize);
    }
    return image;
}

// A text in the installation's industry's own words.
std::string IndustryText(UINT id)
{
    return LoadStringText(static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText)));
}

// The name of a band level of a compared run's curve.
std::string LevelText(int level)
{
    char text[256];
    std::snprintf(text, sizeof text, LoadStringText(1441).c_str(), level);
    return text;
}

} // namespace graph_view_legend

void CGraphView::AddLegend(CVekfile* run)
{
    CGraph* chart = run != nullptr ? m_profileChart : m_trendChart;
    const CGraphOptions* options = GetGraphOptions();
    if (chart == nullptr || options == nullptr)
        return;
    auto* legend = new CGLegend;
    legend->SetName(m_namePrefix + (run != nullptr ? "2DLegendPlugin" : "TrendLegendPlugin"));
    legend->m_probeColours = &GetProbeColors();
    if (const CGlobalOptions* global = GetGlobalOptions())
        legend->m_loggerColours = global->GetLoggerColors();
    legend->m_run = run;
    // A run's key: its overlays' rows never cut in further columns.
    legend->m_widenForColumns = run != nullptr;
    legend->SetLegendRectCallback([this](const SLegendRectRequest& request) {
        return PositionLegend(request.chart, *request.left, *request.top, *request.right, *request.bottom);
    });
    if (run != nullptr) {
        legend->m_hoverHighlight = !(m_viewDataVisible || run->IsSeparateLoggerTabs());
        const CRecipe* recipe = run->GetRecipe();
        const int curves = recipe != nullptr ? recipe->GetToleranceCurveCount() : 0;
        legend->SetToleranceCount(curves);
        const int runType = run->GetRunType();
        const bool compared = runType == 6 || runType == 7;
        const std::string initialText = graph_view_legend::IndustryText(1313);
        if (!compared)
            legend->SetToleranceTexts(initialText, graph_view_legend::IndustryText(1315),
                                      graph_view_legend::IndustryText(1314));
        for (int i = 0; i < curves; ++i) {
            if (!options->ToleranceCurvesVisible)
                continue;
            const CToleranceCurve* curve = recipe->GetToleranceCurve(i);
            const int bands = curve != nullptr ? curve->GetBandCount() : 0;
            legend->SetToleranceFlag(i, 1, options->GetToleranceInitialProfileVisible(i));
            // An inner band only where the curve has two band levels.
            legend->SetToleranceFlag(i, 2, options->GetToleranceInnerBoundaryVisible(i) && bands > 1);
            if (compared) {
                // A compared run's bands are named by their level.
                const int outer = bands == 2 ? 2 : 1;
                legend->SetToleranceTexts(initialText, graph_view_legend::LevelText(3 - outer),
                                          graph_view_legend::LevelText(outer));
            }
            legend->SetToleranceFlag(i, 4, options->GetToleranceOuterBoundaryVisible(i));
            legend->SetToleranceColour(i, 1, graph_view_legend::Darkened(0xFF0000));
            legend->SetToleranceColour(i, 2, graph_view_legend::Darkened(options->GetToleranceInnerColour(i)));
            legend->SetToleranceColour(i, 3, graph_view_legend::Darkened(options->GetToleranceOuterColour(i)));
        }
    } else {
        // The trend's items are lines with pointers: the key shows both.
        legend->m_hoverHighlight = TRUE;
        legend->m_pointSymbols = TRUE;
    }
    // The chart's own legend items go where the key's rows are, and off the
    // chart below the key's bottom, so that none shows under the key.
    chart->SetOnGetLegendPos([this](const SChartLegendPosEvent& e) {
        if (e.chart == nullptr || e.x == nullptr || e.y == nullptr || e.xColour == nullptr)
            return 0;
        const CGLegend* key = e.chart == m_trendChart ? m_trendLegend : m_profileLegend;
        const long share = key != nullptr && key->GetSymbolWidth() >= 0 ? key->GetSymbolWidth() : 10;
        return PlaceLegendItem(share, *e.x, *e.y, *e.xColour, QFontMetrics(e.chart->font()).height());
    });
    chart->AttachPlugin(legend);
    legend->SetLegendVisible(m_legendVisible);
    chart->SetLegendVisible(m_legendVisible);
    if (run != nullptr) {
        m_profileLegend = legend;
        SetProfileChartMargins();
        legend->m_secondMeasurementType = m_rightAxis.IsActive() ? m_rightAxis.GetCurrentType() : 8;
    } else {
        m_trendLegend = legend;
        SetTrendChartMargins();
    }
}

int CGraphView::PositionLegend(CGraph* chart, long& left, long& top, long& right, long& bottom)
{
    m_legendRect = CRect(left, top, right, bottom);
    m_legendWidth = static_cast<int>(right - left);
    m_legendPlaced = FALSE;
    const long height = bottom - top;
    if (chart == nullptr || !HasActiveSeries())
        return 0;
    // Under the chart's header: the top of the plot (on the first layout,
    // before there is a plot, the top the chart gives) a line and a half
    // and 15 pixels lower, or under the result picture and its caption, no
    // lower than the plot's bottom.
    const long h = QFontMetrics(chart->font()).height();
    const CRect plot = chart->GetPlotRect();
    // The plot the chart kept is of its last drawing: on the first layout
    // there is none, and a chart now drawn on paper (or resized) kept the
    // screen's, which would cut the printed legend to the screen's height
    // and squeeze its rows into narrow columns.
    const CRect area = chart->GetChartRect();
    const bool sameArea = area == m_legendChartRect;
    m_legendChartRect = area;
    const bool laidOut = plot.Height() > 0 && sameArea;
    const long axisTop = laidOut ? plot.top : top;
    const long bottomLimit = laidOut ? plot.bottom : area.IsRectEmpty() ? chart->height() : area.bottom;
    const bool header = !chart->GetPrinting() && HasLegendHeader();
    long newTop = axisTop + h / 2 + h + 15;
    if (chart->GetPrinting()) {
        // Under the printed page's own header: a trend report's, a graph
        // report's (15 pixels lower), or at the plot's top.
        const int kind = GetPrintedReportKind();
        newTop = kind == 11 ? axisTop + h / 2 + h
                 : kind == 1 ? axisTop + h / 2 + h + 15
                 : kind <= 0 ? axisTop
                             : top;
    } else if (header) {
        const long e = axisTop + m_titleBitmapHeight + 35;
        if (GetRun() != nullptr && m_displayMode != 7)
            newTop = chart == m_profileChart ? e + h / 2 + h : e + h / 2;
        else
            newTop = GetTrend() != nullptr ? e + h / 2 : e;
    }
    top = newTop;
    bottom = std::max(newTop + h, std::min<long>(bottomLimit, newTop + height));
    // The line samples take a tenth of the legend's width, a quarter on
    // the trend chart. A legend narrower than the picture over it is
    // widened to it (the chart takes the edge written back in the same
    // drawing) and its samples' share grows by the widening.
    CGLegend* legend = chart == m_trendChart ? m_trendLegend : chart == m_profileChart ? m_profileLegend : nullptr;
    const int share = m_displayMode == 7 ? 25 : 10;
    if (legend != nullptr)
        legend->SetSymbolWidth(share);
    if (header) {
        const int pictureWidth = LoadHeaderBitmap(GetHeaderBitmapId(2)).width();
        if (right - left < pictureWidth && right > left) {
            if (legend != nullptr)
                legend->SetSymbolWidth(static_cast<int>(std::lround(share * static_cast<double>(pictureWidth) / (right - left))));
            left = right - pictureWidth;
        }
    }
    m_legendRect = CRect(left, top, right, bottom);
    m_legendWidth = static_cast<int>(right - left);
    m_legendPlaced = TRUE;
    return 1;
}

BOOL CGraphView::HasLegendHeader() const
{
    if (!m_legendVisible)
        return FALSE;
    if (m_displayMode == 7) {
        // A trend's lamps judge the item shown against its limits.
        const CSimpleTrendAnalysis* trend = GetTrend();
        if (trend == nullptr)
            return TRUE;
        const CTrendAnalysisParameters* item = trend->GetParameters(trend->GetSelectedParameters());
        return item != nullptr && item->m_bCheckLimits != 0;
    }
    const CVekfile* run = GetRun();
    if (run == nullptr)
        return FALSE;
    bool header = run->GetRunType() == 5 || run->GetRunType() == 7 || HasAlarmChecks(*run);
    // A run checked against limits: its result stands over the key; a
    // logger shown on its own tab takes the header its set has.
    if (!header && run->IsSeparateLoggerTabs()) {
        const CVekfile* base = run->GetBaseRun() != nullptr ? run->GetBaseRun() : run;
        header = HasAlarmChecks(*base);
        for (int i = 0; !header && i < base->GetOverlayCount(); ++i) {
            const CVekfile* logger = base->GetOverlay(i);
            header = logger != nullptr && logger->IsMultiLoggerRun() && HasAlarmChecks(*logger);
        }
    }
    // On the thermo graph the oven bar over the image takes the room.
    if (header && m_displayMode == 6 && m_thermoChart != nullptr && m_thermoGraph != nullptr &&
        m_thermoGraph->GetOvenBarShown())
        header = false;
    return header ? TRUE : FALSE;
}

int CGraphView::GetHeaderKind() const
{
    // The trend chart's lamps say what its rows say.
    if (m_displayMode == 7) {
        const CSimpleTrendAnalysis* trend = GetTrend();
        return trend != nullptr ? trend->GetHeaderKind() : 2;
    }
    const CVekfile* run = GetRun();
    return run != nullptr ? run->GetRunVerdict() : 2;
}

UINT CGraphView::GetHeaderBitmapId(int kind) const
{
    // Results that know warnings: a compared run, a comparison with its
    // reference against a tolerance band of kind 2 or against a survey of
    // inner and outer bands (amber between them). A warning is never shown
    // on the two lamps, whose lit right-hand one is green.
    bool threeLamps = kind == 1;
    if (m_displayMode != 7) {
        if (const CVekfile* run = GetRun()) {
            const CRecipe* recipe = run->GetRecipe();
            const CToleranceCurve* first = recipe != nullptr && recipe->GetToleranceCurveCount() > 0
                                               ? recipe->GetToleranceCurve(0)
                                               : nullptr;
            const bool banded = first != nullptr && (first->GetCurveKind() == 2 || first->GetBandCount() >= 2);
            threeLamps = threeLamps || run->GetRunType() == 5 || (run->GetRunType() == 7 && banded);
        }
    } else if (const CSimpleTrendAnalysis* trend = GetTrend()) {
        threeLamps = threeLamps || trend->HasWarningLimits();
    }
    if (threeLamps)
        return kind == 0 ? 4636 : kind == 1 ? 4637 : 3138;
    return kind != 0 ? 861 : 863;
}

std::string CGraphView::GetHeaderCaption() const
{
    // A run's result in words beside the caption: the lamps alone do not
    // say which one is lit to a reader who does not know them.
    if (m_displayMode == 7 ? GetTrend() == nullptr : GetRun() == nullptr)
        return m_headerBitmapText;
    const std::string verdict = m_displayMode == 7 ? PassFailVerdictText(GetHeaderKind()) : RunVerdictText(*GetRun());
    return m_headerBitmapText + (m_headerBitmapText.empty() ? "" : ": ") + verdict;
}

QImage CGraphView::LoadHeaderBitmap(UINT id)
{
    QImage image;
    if (kalvix::ui::LoadBitmapResource(id, image))
        return image;
    for (const graph_view_legend::SHeaderLamps& entry : graph_view_legend::kHeaderLampPictures)
        if (entry.id == id)
            return graph_view_legend::DrawHeaderLamps(entry.lamps, entry.lit);
    return QImage();
}

void CGraphView::DrawScaleCaption(CGraph* chart)
{
    // The colour scale of the surface and of the thermo graph (in the
    // temperature view, not the distance one) is captioned with its unit.
    CRect scale;
    if (chart == m_chart3D && m_surfaceHasData) {
        if (const auto* surface = dynamic_cast<const CGSurface*>(FindPluginByType(chart, "CGSurface")))
            scale = surface->GetLegendRect();
    } else if (chart == m_thermoChart && m_displayMode == 6 && m_thermoGraph != nullptr) {
        scale = m_thermoGraph->GetLegendRect();
    }
    const CUnitsFormatter* formatter = GetUnitsFormatter();
    if (!m_legendVisible || scale.IsRectEmpty() || formatter == nullptr || GetRun() == nullptr)
        return;
    CTCanvas canvas = chart->GetCanvas();
    const long savedMode = canvas.GetBackMode();
    canvas.SetBackMode(1);
    const std::string caption = formatter->GetTemperatureUnitText() + " " + LoadStringText(1305);
    canvas.TextOut(scale.left, scale.top - canvas.TextHeight("M"), caption);
    canvas.SetBackMode(savedMode);
}

void CGraphView::DrawChartHeader(CGraph* chart)
{
    if (chart != nullptr && (chart == m_chart3D || chart == m_thermoChart)) {
        DrawScaleCaption(chart);
        return;
    }
    if (chart == nullptr || (chart != m_profileChart && chart != m_trendChart) || !m_legendPlaced)
        return;
    if ((GetRun() == nullptr && GetTrend() == nullptr) || !HasActiveSeries())
        return;
    CTCanvas canvas = chart->GetCanvas();
    CDC* dc = canvas.GetHandleDC();
    QPainter* painter = dc != nullptr ? dc->GetPainter() : nullptr;
    if (painter == nullptr)
        return;
    // The chart's title font in black, put back afterwards.
    CTFont font = canvas.GetFont();
    const CTFont title = chart->GetTitleFont();
    const std::string savedName = font.GetName();
    const long savedSize = font.GetSize();
    const long savedHeight = font.GetHeight();
    const COLORREF savedColour = font.GetColor();
    const BOOL savedBold = font.GetBold();
    const long savedMode = canvas.GetBackMode();
    font.SetName(title.GetName());
    font.SetSize(title.GetSize());
    font.SetBold(title.GetBold());
    font.SetColor(0);
    canvas.SetBackMode(1);
    const long h = canvas.TextHeight("M");
    const long y = chart->GetPlotRect().top;
    const bool printing = chart->GetPrinting() != 0;
    if (!printing && HasLegendHeader()) {
        const QImage picture = LoadHeaderBitmap(GetHeaderBitmapId(GetHeaderKind()));
        const std::string caption = GetHeaderCaption();
        // A long caption (a zoomed run's verdict says whose it is) ends at
        // the chart's right edge rather than past it.
        if (!caption.empty()) {
            const long room = chart->GetChartRect().right - 4 - canvas.TextWidth(caption);
            canvas.TextOut(std::max<long>(0, std::min<long>(m_legendRect.left, room)), y - h, caption);
        }
        // As high as the room down to the legend allows (5 pixels kept).
        const int height = std::min<int>(picture.height(), static_cast<int>(m_legendRect.top - y - 5));
        if (!picture.isNull() && height > 0)
            painter->drawImage(QPoint(m_legendRect.left, y), picture, QRect(0, 0, picture.width(), height));
    }
    // On paper the profile chart names its probes only on a graph report of
    // a run of several probes.
    const CVekfile* run = GetRun();
    const bool printedHeader = chart == m_trendChart
                               || (GetPrintedReportKind() == 1 && run != nullptr && run->CountProbesOfType(0, false, true) > 1);
    if (m_legendVisible && !m_headerText.empty() && (!printing || printedHeader))
        canvas.TextOut(m_legendRect.left, m_legendRect.top - h, m_headerText);
    canvas.SetBackMode(savedMode);
    font.SetName(savedName);
    font.SetSize(savedSize);
    font.SetHeight(savedHeight);
    font.SetColor(savedColour);
    font.SetBold(savedBold);
}

int CGraphView::PlaceLegendItem(long symbolWidth, long& textLeft, long itemTop, long& symbolLeft, long textHeight) const
{
    symbolLeft = m_legendRect.left + 5;
    textLeft = m_legendRect.left + static_cast<long>(m_legendWidth / 100.0 * symbolWidth) + 9;
    if (itemTop >= m_legendRect.bottom - textHeight) {
        textLeft = 10000;
        symbolLeft = 10000;
    }
    return 1;
}

BOOL CGraphView::HasActiveSeries() const
{
    if (m_displayMode == 7)
        return m_trendChart != nullptr && m_trendChart->GetSeriesCount() > 0;
    if (m_profileChart == nullptr)
        return FALSE;
    for (long i = 0; i < m_profileChart->GetSeriesCount(); ++i)
        if (m_profileChart->GetSeries(i).GetActive())
            return TRUE;
    return FALSE;
}
