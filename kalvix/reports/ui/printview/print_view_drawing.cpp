// What every page of a report carries: the frame, the header band, the
// footer line, the pass/fail lamps with their verdict, the run details block, the chart and
// the result-grid slices of the page.
#include "kalvix/reports/ui/printview/print_view.h"
#include "kalvix/analysis/pass_fail_verdict.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/graph/printed_report.h"
#include "kalvix/foundation/file_version_info.h"
#include "kalvix/graph/ui/plugins/g_floating_bar.h"
#include "kalvix/graph/ui/plugins/g_qi_band.h"
#include "kalvix/graph/ui/plugins/g_ranges.h"
#include "kalvix/graph/ui/plugins/g_trend.h"

#include "kalvix/controls/probe_colors.h"
#include "kalvix/controls/ui/grids/report_grid.h"
#include "kalvix/graph/ui/plugins/g_axes.h"
#include "kalvix/graph/ui/plugins/g_probe_result.h"
#include "kalvix/graph/ui/plugins/g_zones.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/memo.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/run_corrections.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/options/global_options.h"
#include "kalvix/graph/ui/views/graph_right_axis_controller.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/plugins/g_value_conversion.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/printview/graph_print_rules.h"
#include "kalvix/reports/printview/probe_labels.h"
#include "kalvix/reports/printview/section_caption.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/printview/report_grid_pages.h"
#include "kalvix/spc/trend_analysis.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/datetime.h"
#include "platform/chart/graph.h"
#include "platform/chart/graph_plugin.h"
#include "platform/ui/dc.h"
#include "platform/ui/gdi_objects.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Draws the parts that report pages share: rules and text cells, the header for each report type,
// the footer, the pass/fail lamps, the run details block, the result grid slices and the charts.
// Most of it works from rectangles and fonts the view has already laid out, and the drawing
// methods pass positions on through view members. The lamps must be drawn before the headers,
// because they set m_indicatorLeft, up to which the headers may write. The run details can be run
// through without drawing to learn their height, which may push the result grids off page 1. A
// chart is printed by changing the live screen chart inside scope objects whose destructors put
// its settings back, also when printing throws.
constexpr UINT kCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr UINT kHeaderFileLabel = 1006;
constexpr UINT kFurnaceSurveyGraphCaption = 1202;
// The longest path a header cell shows before it is shortened.
constexpr int kLabelledPathLength = 80;
constexpr UINT kHeaderPrintedLabel = 1007;
constexpr UINT kHeaderProcessLabel = 1008;
constexpr UINT kHeaderProductLabel = 1010;
constexpr UINT kHeaderComparisonText = 1330;
constexpr UINT kZavTrendLabel = 2705;
// The captions of the run's two report texts (its company and its site).
constexpr UINT kHeaderCompanyLabel = 159;
constexpr UINT kHeaderSiteLabel = 161;
constexpr UINT kHeaderBaselineRun = 2723;
constexpr UINT kResultsSummaryTitle = 2797;
constexpr UINT kRunDetailsTitle = 1012;
constexpr UINT kFooterPageText = 1020;
constexpr UINT kFooterPageCountText = 1426;
constexpr UINT kFooterVersionText = 121;
constexpr UINT kDetailsProbeCount = 1023;
constexpr UINT kDetailsSampleInterval = 1024;
constexpr UINT kDetailsDownloaded = 1025;
constexpr UINT kDetailsStarted = 1026;
constexpr UINT kDetailsInternalTemperature = 1027;
constexpr UINT kDetailsBatteryLeft = 889;
constexpr UINT kDetailsBatteryLow = 2528;
constexpr UINT kDetailsLoggerType = 710;
constexpr UINT kDetailsLoggerSerial = 1028;
constexpr UINT kDetailsPrinted = 2657;
constexpr UINT kDetailsLoggerName = 61901;
constexpr UINT kDetailsF0Title = 1806;
constexpr UINT kDetailsSource = 2525;
constexpr UINT kDetailsSourceFile = 1490;
constexpr UINT kDetailsOverlay = 1264;
constexpr UINT kDetailsToleranceCurve = 1265;
constexpr UINT kDetailsPredictionOverlay = 467;
constexpr UINT kDetailsSurveyOverlay = 33480;
constexpr UINT kDetailsOperator = 2395;
constexpr UINT kDetailsProbeCalibrationOffsets = 2392;
constexpr UINT kDetailsLoggerMeasurementOffsets = 2422;
constexpr UINT kDetailsUnnamedCorrection = 2504;
constexpr UINT kDetailsCertificateCorrection = 1695;
constexpr UINT kDetailsFirstUsed = 1977;
constexpr UINT kDetailsUsageTotal = 1860;
constexpr UINT kDetailsMixedIntervals = 1487;
constexpr UINT kDetailsCharacterisedOven = 1266;
constexpr UINT kDetailsProductFile = 919;
constexpr UINT kDetailsBoardRun = 1398;
constexpr UINT kDetailsBoardProfile = 1184;
constexpr UINT kDetailsPredictionCurve = 948;
constexpr UINT kDetailsPredictionRecipe = 921;
constexpr UINT kDetailsOvenLabel = 1009;
constexpr UINT kDetailsRecipeLabel = 1011;
constexpr UINT kDetailsNone = 2078;
constexpr UINT kDetailsInterfaceSerial = 2822;
constexpr UINT kDetailsInterfaceCertificate = 2823;
constexpr UINT kDetailsCertificateNumber = 33065;
constexpr int kRunDetailsMostRuns = 8;
constexpr int kRunDetailsMostBakeChartRuns = 3;

CString ReportText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// The smallest sample interval of the run's enabled temperature probes, and
// whether one of their segments is sampled at another; false without such
// a probe.
bool RunDetailsSampleInterval(const CVekfile& run, CMilliseconds& smallest, bool& mixed)
{
    // Probes of other measurement types, disabled probes and segments with an interval of zero or
    // less are left out, so neither the smallest value nor the mixed flag depends on them.
    std::vector<long long> intervals;
    for (int p = 0; p < run.GetProbeCount(); ++p) {
        const CProbeResult* probe = run.GetProbeResult(p);
        if (probe == nullptr || !probe->IsEnabled() || probe->GetMeasurementType() != 0)
            continue;
        for (int i = 0; i < probe->GetSampleIntervalCount(); ++i)
            if (const CSampleInterval* segment = probe->GetSampleIntervalSegment(i);
                segment != nullptr && segment->GetInterval().GetMilliseconds() > 0)
                intervals.push_back(segment->GetInterval().GetMilliseconds());
    }
    // Both outputs stay untouched here. DrawRunDetails relies on this: it fills in the first
    // probe's interval and a false flag before the call and prints those when nothing is found.
    if (intervals.empty())
        return false;
    const long long least = *std::min_element(intervals.begin(), intervals.end());
    smallest = CMilliseconds(least);
    // Intervals of 500, 500 and 1000 ms give a smallest of 500 and mixed true; three of 500 give
    // mixed false.
    mixed = std::any_of(intervals.begin(), intervals.end(), [least](long long v) { return v != least; });
    return true;
}

// A set-up file's own name, else its file's name without folder and
// extension; with fileFirst the other way round; "none" for neither when
// asked.
CString SetUpFileText(const CString& own, const CString& path, bool fileFirst, bool noneWhenEmpty)
{
    // For the own name "Line A" and the file "oven1.ext", the result is "oven1" with fileFirst and
    // "Line A" without. If the preferred one is empty the other is used.
    const CString file = RemoveFileExtension(GetFileNameFromPath(path));
    CString text = fileFirst ? (file.IsEmpty() ? own : file) : (own.IsEmpty() ? file : own);
    if (text.IsEmpty() && noneWhenEmpty)
        text = ReportText(kDetailsNone);
    return text;
}

// Turns every colon into a blank, so that a label written for the page header can stand in the
// label column of the run details.
CString UnColoned(UINT id)
{
    CString text = ReportText(id);
    text.Replace(":", " ");
    return text;
}

// Puts one blank between label and value unless the label already ends in one. An empty label adds
// nothing, so the value then stands alone.
CString LabelledText(UINT id, const CString& value)
{
    CString text = ReportText(id);
    if (!text.IsEmpty() && text.Right(1) != " ")
        text += " ";
    return text + value;
}

// The chart's screen settings, put back when the print is over, whatever
// happened while it printed.
class CChartPaperDress
{
public:
    // Takes a copy of every setting that PrintGraph may change on the chart itself. The chart must
    // not be null and must outlive this object, since the destructor writes to it.
    explicit CChartPaperDress(CGraph* chart) : m_chart(chart)
    {
        m_walls = chart->GetBackWallColor();
        m_legend = chart->GetLegendVisible();
        m_title = chart->GetTitleVisible(0);
        m_titleText = chart->GetTitleText(0);
        m_titleColour = chart->GetTitleFont().GetColor();
        m_axisTitleSize = chart->GetAxisTitleSize(0);
        // A chart that can't report its margins leaves this false. PrintGraph then changes no
        // margins, and the destructor does not write back the zeros held here.
        m_haveMargins = chart->GetPanelMargin(m_left, m_top, m_right, m_bottom) != FALSE;
    }
    ~CChartPaperDress()
    {
        m_chart->SetBackWallColor(m_walls);
        m_chart->SetLegendVisible(m_legend);
        m_chart->SetTitleVisible(0, m_title);
        m_chart->SetTitleText(0, m_titleText);
        m_chart->GetTitleFont().SetColor(m_titleColour);
        m_chart->SetAxisTitleSize(0, m_axisTitleSize);
        if (m_haveMargins)
            m_chart->SetPanelMargin(m_left, m_top, m_right, m_bottom);
    }
    CChartPaperDress(const CChartPaperDress&) = delete;
    CChartPaperDress& operator=(const CChartPaperDress&) = delete;
    // The screen's own top margin. PrintGraph passes it back when it sets the other three, so the
    // top stays as it was.
    long Top() const { return m_top; }
    bool HasMargins() const { return m_haveMargins; }

private:
    CGraph* m_chart;
    COLORREF m_walls = 0;
    BOOL m_legend = FALSE;
    BOOL m_title = FALSE;
    std::string m_titleText;
    COLORREF m_titleColour = 0;
    long m_axisTitleSize = 0;
    bool m_haveMargins = false;
    long m_left = 0;
    long m_top = 0;
    long m_right = 0;
    long m_bottom = 0;
};

// The oven and mimic bars and the quality index band on paper: the bars on
// white (hidden on the bake chart report's small graph), the band grey;
// their screen looks come back with the end of the print.
class CChartBarsOnPaper
{
public:
    CChartBarsOnPaper(CGraph* chart, bool hideBars)
    {
        // Bars that are already hidden are skipped and not recorded. The destructor can therefore
        // show every recorded bar again without bringing up one the user had switched off.
        for (long i = 0; i < chart->GetNumberOfPlugins(); ++i) {
            auto* bar = dynamic_cast<CGFloatingBar*>(chart->GetPlugin(i));
            if (bar == nullptr || !bar->IsVisible())
                continue;
            const bool mimic = dynamic_cast<CGMimicBar*>(bar) != nullptr;
            if (!mimic && dynamic_cast<CGOvenBar*>(bar) == nullptr)
                continue;
            // Only a bar docked below the axis labels takes room from the plot.
            if (bar->IsDocked()) {
                // Only the first docked bar of each kind is noted, with its height. PrintGraph
                // reads the result through Room() to work out the bottom margin of the chart.
                if (mimic && !m_room.mimicBar) {
                    m_room.mimicBar = true;
                    m_room.mimicBarHeight = bar->GetBarHeight();
                } else if (!mimic && !m_room.ovenBar) {
                    m_room.ovenBar = true;
                    m_room.ovenBarHeight = bar->GetBarHeight();
                }
            }
            // The fill is recorded before the bar is changed and for hidden bars too, so the
            // destructor can treat both cases alike.
            m_bars.push_back({bar, bar->GetFillColour()});
            if (hideBars)
                bar->SetVisible(FALSE);
            else
                bar->SetFillColour(RGB(255, 255, 255));
        }
        // A chart without the band gives null, and both the constructor and the destructor then
        // leave the band alone.
        m_qiBand = dynamic_cast<CGQIBand*>(chart->FindPlugin("CGQIBand"));
        if (m_qiBand != nullptr) {
            m_qiColour = m_qiBand->GetColour();
            m_qiBand->SetColour(RGB(0xC0, 0xC0, 0xC0));
        }
    }
    ~CChartBarsOnPaper()
    {
        for (const SKept& kept : m_bars) {
            kept.bar->SetFillColour(kept.fill);
            kept.bar->SetVisible(TRUE);
        }
        if (m_qiBand != nullptr)
            m_qiBand->SetColour(m_qiColour);
    }
    CChartBarsOnPaper(const CChartBarsOnPaper&) = delete;
    CChartBarsOnPaper& operator=(const CChartBarsOnPaper&) = delete;
    const SChartBars& Room() const { return m_room; }

private:
    struct SKept
    {
        CGFloatingBar* bar;
        COLORREF fill;
    };
    std::vector<SKept> m_bars;
    SChartBars m_room;
    CGQIBand* m_qiBand = nullptr;
    COLORREF m_qiColour = 0;
};

// The trend's limit bands and the survey's windows on paper: the bands
// white on a black-and-white printer, the window chosen on screen not
// picked out; both as they were when the print is over.
class CChartRangesOnPaper
{
public:
    CChartRangesOnPaper(CGraph* chart, bool monochrome)
    {
        // A plug-in is tested as a trend first and as ranges second. A hidden trend is not
        // recorded, while ranges are recorded whether or not they are visible.
        for (long i = 0; i < chart->GetNumberOfPlugins(); ++i) {
            if (auto* trend = dynamic_cast<CGZentrioTrend*>(chart->GetPlugin(i)); trend != nullptr && trend->IsVisible()) {
                STrendKept kept{trend, {}};
                // The colours are copied before any whitening, on colour printers too, so the
                // destructor needs no record of which case it was. The copy has room for three
                // colours, so the two arrays have to grow together.
                std::copy(std::begin(trend->m_bandColours), std::end(trend->m_bandColours), kept.bands);
                if (monochrome)
                    std::fill(std::begin(trend->m_bandColours), std::end(trend->m_bandColours), RGB(255, 255, 255));
                m_trends.push_back(kept);
            } else if (auto* ranges = dynamic_cast<CGRanges*>(chart->GetPlugin(i)); ranges != nullptr) {
                m_ranges.push_back({ranges, ranges->GetHighlightSelected()});
                // The earlier highlight state is kept for each plug-in, because some may have been
                // off already and must stay off afterwards.
                ranges->SetHighlightSelected(FALSE);
            }
        }
    }
    ~CChartRangesOnPaper()
    {
        for (const STrendKept& kept : m_trends)
            std::copy(std::begin(kept.bands), std::end(kept.bands), kept.trend->m_bandColours);
        for (const SRangesKept& kept : m_ranges)
            kept.ranges->SetHighlightSelected(kept.highlight);
    }
    CChartRangesOnPaper(const CChartRangesOnPaper&) = delete;
    CChartRangesOnPaper& operator=(const CChartRangesOnPaper&) = delete;

private:
    struct STrendKept
    {
        CGZentrioTrend* trend;
        COLORREF bands[3];
    };
    struct SRangesKept
    {
        CGRanges* ranges;
        BOOL highlight;
    };
    std::vector<STrendKept> m_trends;
    std::vector<SRangesKept> m_ranges;
};

// Traces outlined in the palette's white would lose their outline on
// paper: they are outlined light grey for the print.
class CProbeOutlinesOnPaper
{
public:
    CProbeOutlinesOnPaper(CGraph* chart, const CProbeColors* colours)
    {
        // Leaving early keeps the list of traces empty, so the destructor has nothing to put back
        // and m_white is not used.
        if (colours == nullptr || colours->m_colouredOverlayBorders == 0)
            return;
        // The palette may hold no pure white, so the entry nearest to it is what counts as white.
        // Traces are compared with that entry exactly.
        const COLORREF white = colours->GetPaletteColour(colours->FindNearestPaletteIndex(RGB(255, 255, 255)));
        for (long i = 0; i < chart->GetNumberOfPlugins(); ++i)
            if (auto* trace = dynamic_cast<CGProbeResult*>(chart->GetPlugin(i));
                trace != nullptr && trace->IsEnabled() && trace->GetOutlineColour() == white) {
                // Only traces that had this one outline colour are kept, so a single stored colour
                // is enough to restore all of them.
                m_kept.push_back(trace);
                trace->SetOutlineColour(kPaperOutline);
            }
        m_white = white;
    }
    ~CProbeOutlinesOnPaper()
    {
        for (CGProbeResult* trace : m_kept)
            trace->SetOutlineColour(m_white);
    }
    CProbeOutlinesOnPaper(const CProbeOutlinesOnPaper&) = delete;
    CProbeOutlinesOnPaper& operator=(const CProbeOutlinesOnPaper&) = delete;

private:
    static constexpr COLORREF kPaperOutline = 0xC6C6C6;
    std::vector<CGProbeResult*> m_kept;
    COLORREF m_white = 0;
};

// The texts of the probe labels.
constexpr UINT kProbeLabelBuiltInSensor = 33995;
constexpr UINT kProbeLabelBaseRun = 33846;
constexpr UINT kProbeLabelSurveyOverlay = 33480;
constexpr UINT kProbeLabelOverlay = 1569;

// At most this many times of a window are looked at for the label time.
constexpr long long kProbeLabelTimesLooked = 20000;

// The labels of a black-and-white graph: added to the run for the print,
// taken off again when the print is over, whatever happened meanwhile.
class CProbeLabelMemos
{
public:
    // The probes of the chart's right axis (`secondary`, 3..7) are labelled
    // where their traces are drawn, read against the temperature axis.
    CProbeLabelMemos(CVekfile* run, const CGraph* chart, int secondary, bool fahrenheit)
        : m_run(run), m_chart(chart), m_secondary(secondary), m_fahrenheit(fahrenheit)
    {
    }
    // Removes as many memos from the end of the run's list as were added. This holds only while
    // the labels are the last memos there, so nothing else may leave memos on the run during this
    // object's life, and two such objects must end in the reverse order of their start or hold
    // equal sets.
    ~CProbeLabelMemos()
    {
        for (; m_added > 0; --m_added)
            m_run->RemoveMemo(m_run->GetMemoCount() - 1);
    }
    CProbeLabelMemos(const CProbeLabelMemos&) = delete;
    CProbeLabelMemos& operator=(const CProbeLabelMemos&) = delete;

    // One set of labels for the window [start, end] of the run, stepped down
    // from the window's top value to its bottom one.
    void AddForWindow(long long start, long long end, double bottom, double top, long long zoomEnd)
    {
        if (end <= start)
            return;
        // The enabled temperature probes of the run and of its shown
        // overlays and those of the right axis's quantity that the chart
        // draws, each named by the run it belongs to.
        std::vector<SLabelledProbe> probes;
        // Gathers the probes of one run. The overlay number is -1 for the run itself and the
        // overlay's index otherwise; the label text and the time step both depend on it.
        auto collect = [&](const CVekfile* owner, int overlay) {
            for (int i = 0; i < owner->GetProbeCount(); ++i) {
                const CProbeResult* probe = owner->GetProbeResult(i);
                if (probe == nullptr || !probe->IsEnabled())
                    continue;
                const int type = probe->GetMeasurementType();
                const CGProbeResult* trace = nullptr;
                // Temperatures need no trace, since they are read on the left axis as they are.
                // Any other type is taken only if it is the right axis's type and an enabled trace
                // draws it, because that trace supplies the conversion.
                if (type != 0) {
                    trace = type == m_secondary ? FindTrace(owner, i) : nullptr;
                    if (trace == nullptr)
                        continue;
                }
                // The probe's readings lie this far after the run's time.
                CMilliseconds offset;
                // When no time offset can be had, the probe is taken to start with its run.
                if (!owner->GetProbeTimeOffset(i, offset, true))
                    offset = CMilliseconds(0);
                probes.push_back({probe, trace, LabelText(*probe, overlay), overlay, offset.GetMilliseconds()});
            }
        };
        // The run comes first and the visible overlays follow; hidden overlays get no labels
        // because their traces are not shown.
        collect(m_run, -1);
        for (int i = 0; i < m_run->GetOverlayCount(); ++i)
            if (const CVekfile* overlay = m_run->GetOverlay(i); overlay != nullptr && m_run->IsOverlayVisible(i))
                collect(overlay, i);
        const long long step = LabelTimeStep(probes, start, end);
        // Without a usable interval there are no times to look at, and the division below would
        // have a zero divisor.
        if (step <= 0)
            return;
        // Every time of the window at the step the probes were sampled at
        // (or a multiple of it, past the most times looked at).
        const long long stride = step * std::max(1LL, (end - start) / step / kProbeLabelTimesLooked + 1);
        // A window of 3,600,000 ms sampled every 100 ms has 36,000 steps. That is 1 when divided
        // by 20,000, plus 1 makes 2, so every second step is looked at: 18,001 times at 200 ms.
        std::vector<SLabelTimeSample> samples;
        for (long long t = start; t <= end; t += stride) {
            SLabelTimeSample sample;
            sample.time = t;
            for (const SLabelledProbe& probe : probes) {
                double v = 0;
                long long used = 0;
                // The nearest reading may lie outside the window although the time asked for is
                // inside it. Such readings are dropped here and again for the candidates below, so
                // that a label does not point into the other half of the run.
                if (PlottedValue(probe, t, v, used) && used >= start && used <= end)
                    sample.values.push_back(v);
            }
            samples.push_back(std::move(sample));
        }
        const long long labelTime = FindProbeLabelTime(samples);
        // A label time of 0 is read as none found; nothing is added and the last label time keeps
        // its value.
        if (labelTime == 0)
            return;
        std::vector<SProbeLabelCandidate> candidates;
        // The samples held bare values only. Now that the time is chosen, the probes are read once
        // more to get the number, the reading's own time and the text that go with each value.
        for (const SLabelledProbe& probe : probes) {
            double v = 0;
            long long used = 0;
            if (PlottedValue(probe, labelTime, v, used) && used >= start && used <= end)
                candidates.push_back({probe.probe->GetProbeNumber(), v, used, probe.text});
        }
        for (const SProbeLabel& label : PlaceProbeLabels(candidates, start, end, bottom, top, zoomEnd)) {
            CMemo memo;
            memo.SetMemoType(0);
            memo.SetPointerStyle(2);
            memo.SetPointerHidden(0);
            memo.SetText(CString(label.text.c_str()));
            // The end point sits on the reading and the position is where the text stands, so the
            // two may differ in both time and value.
            memo.SetEndPoint(CMilliseconds(label.pointTime), label.pointValue);
            memo.SetPosition(CMilliseconds(label.textTime), label.textValue);
            m_run->AddMemo(memo);
            // Counted right after each memo is added, so the destructor removes the correct number
            // even if a later label throws.
            ++m_added;
        }
        m_lastLabelTime = labelTime;
    }
    long long LastLabelTime() const { return m_lastLabelTime; }
    int GetAdded() const { return m_added; }

private:
    // The pointers are borrowed from the runs and the chart, and the list lives only as long as
    // one AddForWindow call.
    struct SLabelledProbe
    {
        const CProbeResult* probe;
        // The right-axis trace drawing the probe; none for a temperature.
        const CGProbeResult* trace;
        std::string text;
        int overlay;          // -1: the run itself
        long long offset;     // the probe's time origin in its run
    };

    // The smallest sample interval of the run's labelled probes within the
    // window, brought down to a step every shown overlay's probes share
    // too; 0 when none is found.
    long long LabelTimeStep(const std::vector<SLabelledProbe>& probes, long long start, long long end) const
    {
        // Finds the smallest interval among the probes of one run or overlay. The window is
        // shifted by each probe's offset, because the segments are kept in the probe's own time
        // and not the run's.
        auto smallestOf = [&](int overlay) {
            long long smallest = CVekfile::kNoInterval;
            for (const SLabelledProbe& probe : probes) {
                if (probe.overlay != overlay)
                    continue;
                // The window on the probe's own times.
                const CZoom window(CMilliseconds(start + probe.offset), CMilliseconds(end + probe.offset), 0.0, 0.0);
                CMilliseconds found;
                probe.probe->GetSmallestSegmentInterval(found, &window, 0);
                if (found.GetMilliseconds() > 0)
                    smallest = std::min(smallest, found.GetMilliseconds());
            }
            // kNoInterval doubles as the starting value, so finding it unchanged means that no
            // probe had an interval; this is reported as 0.
            return smallest < CVekfile::kNoInterval ? smallest : 0LL;
        };
        long long step = smallestOf(-1);
        // The run itself must supply an interval. If only its overlays have one, the window gets
        // no labels.
        if (step <= 0)
            return 0;
        for (int i = 0; i < m_run->GetOverlayCount(); ++i)
            if (const long long interval = m_run->IsOverlayVisible(i) ? smallestOf(i) : 0; interval > 0)
                step = CalcGreatestCommonDivisor(CMilliseconds(step), CMilliseconds(interval));
        return step;
    }

    // Two runs can have probes at the same index, so the owner is compared as well. Disabled
    // traces don't count, and null tells the caller that the probe is not drawn.
    const CGProbeResult* FindTrace(const CVekfile* owner, int index) const
    {
        if (m_chart == nullptr)
            return nullptr;
        for (long i = 0; i < m_chart->GetNumberOfPlugins(); ++i)
            if (const auto* trace = dynamic_cast<const CGProbeResult*>(m_chart->GetPlugin(i));
                trace != nullptr && trace->IsEnabled() && trace->GetRun() == owner && trace->GetProbeIndex() == index)
                return trace;
        return nullptr;
    }

    // The probe's value at the time in degrees C where the chart draws it:
    // a right-axis reading is converted as its trace converts it and read
    // back at the same height on the temperature axis.
    // `used` is the run's time of the reading taken (the probe's time
    // origin taken off again).
    bool PlottedValue(const SLabelledProbe& labelled, long long runTime, double& value, long long& used) const
    {
        int at = 0;
        int exact = 0;
        CMilliseconds time;
        if (!labelled.probe->FindNearestSample(CMilliseconds(runTime + labelled.offset), value, at, time, exact) ||
            !IsValidValue(value))
            return false;
        // With an offset of 2,000 ms, run time 10,000 is looked up at 12,000. If the nearest
        // reading is at 12,300, the run's time for it is 10,300.
        used = time.GetMilliseconds() - labelled.offset;
        if (labelled.trace == nullptr)
            return true;
        double partnerValue = 0;
        // Stays at the largest double when the run has no auxiliary probe, and is passed to the
        // conversion like that. If the probe exists but has no value at this time, the reading is
        // refused instead.
        double auxValue = std::numeric_limits<double>::max();
        bool withPartner = false;
        if (labelled.probe->GetMeasurementType() == 3) {
            // Humidity is worked out from its paired temperature.
            CVekfile* owner = labelled.trace->GetRun();
            const int paired = owner->GetPairedTemperatureIndex(labelled.trace->GetProbeIndex());
            const CProbeResult* partner = paired >= 0 ? owner->GetProbeResult(paired, true) : nullptr;
            // Without a value from the paired temperature the humidity can't be converted, so the
            // probe gets no label at this time.
            if (partner == nullptr || !partner->GetValueAtTime(time, partnerValue, at))
                return false;
            if (const CProbeResult* aux = owner->GetAuxiliaryProbeResult();
                aux != nullptr && !aux->GetValueAtTime(time, auxValue, at))
                return false;
            withPartner = true;
        }
        const ValueConverter& converter = labelled.trace->GetValueConverter();
        // The conversion writes its result back through the pointer to value. Everything below
        // works with the converted figure, which is why it is checked for validity again.
        ConvertValue(&converter, withPartner ? SValueConversion{labelled.probe->GetProbeNumber(), &value,
                                                                &partnerValue, &auxValue}
                                             : SValueConversion{labelled.probe->GetProbeNumber(), &value});
        const double low = m_chart->GetAxisScalesMin(atRight);
        const double high = m_chart->GetAxisScalesMax(atRight);
        const double temperatureLow = m_chart->GetAxisScalesMin(atLeft);
        const double temperatureHigh = m_chart->GetAxisScalesMax(atLeft);
        // The ranges must be positive for the scaling below; an empty right axis would divide by
        // zero.
        if (!IsValidValue(value) || !(high > low) || !(temperatureHigh > temperatureLow))
            return false;
        // Keeps the height on the paper and changes the scale it is read on. With a right axis of
        // 0 to 100 and a left axis of 0 to 300, a reading of 50 becomes 150.
        value = temperatureLow + (value - low) * (temperatureHigh - temperatureLow) / (high - low);
        // The left axis is in Fahrenheit here, while the label positions are kept in Celsius: 212
        // on the axis becomes 100.
        if (m_fahrenheit)
            value = (value - 32.0) / 1.8;
        return true;
    }

    // "#n" (the built-in sensor by its name), marked as the base of a
    // compared run, or led by its logger's number in a set of loggers, or by
    // the overlay it belongs to.
    std::string LabelText(const CProbeResult& probe, int overlay) const
    {
        // The cases are tested in order and the first that fits decides. In a set of loggers the
        // run itself (overlay -1) is "[1]" and overlay 0 is "[2]"; an ordinary overlay 0 carries
        // the overlay text followed by 1, in round brackets.
        std::string text = probe.IsProbeTypeCode7() ? LoadStringText(kProbeLabelBuiltInSensor)
                                                    : "#" + std::to_string(probe.GetProbeNumber());
        const bool made = m_run->GetSourceType() == 1;
        const int runType = m_run->GetRunType();
        if (overlay < 0 && made && (runType == 3 || runType == 11))
            return text + " " + LoadStringText(kProbeLabelBaseRun);
        if (m_run->IsMultiLoggerRun())
            return "[" + std::to_string(overlay + 2) + "] " + text;
        // These traces get the bare probe text: the run's own, any overlay of a made run of type
        // 11, and the last overlay of a made run of type 3.
        if (overlay < 0 || (made && runType == 11) ||
            (made && runType == 3 && overlay + 1 == m_run->GetOverlayCount()))
            return text;
        const CVekfile* run = m_run->GetOverlay(overlay);
        const std::string name = run != nullptr && run->GetRunType() == 4
                                     ? LoadStringText(kProbeLabelSurveyOverlay)
                                     : LoadStringText(kProbeLabelOverlay) + std::to_string(overlay + 1);
        return "(" + name + ") " + text;
    }

    CVekfile* m_run;
    const CGraph* m_chart;
    int m_secondary;
    bool m_fahrenheit;
    // The number of memos this object still has to take off the run.
    int m_added = 0;
    long long m_lastLabelTime = 0;
};

} // namespace

// Draws with the thin pen in black. The earlier pen is selected again before the local one is
// destroyed, so the device context is not left holding a pen that is gone.
void CPrintView::DrawRule(CDC& dc, int x1, int y1, int x2, int y2)
{
    CPen pen(PS_SOLID, m_metrics.thinPen, RGB(0, 0, 0));
    CPen* previous = dc.SelectObject(&pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    if (previous != nullptr)
        dc.SelectObject(previous);
}

// A null font means the large bold one, which many callers rely on by passing nullptr. Nothing is
// drawn for empty text or when there is no font. Text is drawn on a transparent background, and
// that mode stays set on the device context.
void CPrintView::DrawTextCell(CDC& dc, const CRect& rect, const CString& text, CFont* font, UINT format)
{
    CFont* use = font != nullptr ? font : m_largeBoldFont.get();
    if (use == nullptr || text.IsEmpty())
        return;
    CFont* previous = dc.SelectObject(use);
    // A copy, because DrawText takes a rectangle it may change.
    CRect r = rect;
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &r, format);
    if (previous != nullptr)
        dc.SelectObject(previous);
}

// Fits a label and a full path into a cell by giving way in stages: the whole path, then breaks at
// the folders, then a shortened path, and at last one line with an ellipsis. Each stage is tried
// only if the one before did not fit. Returns the text with any breaks or shortening made here, or
// an empty string without a font.
CString CPrintView::DrawLabelledPathCell(CDC& dc, CFont* font, const CRect& cell, const CString& label,
                                        const CString& path)
{
    CFont* use = font != nullptr ? font : m_largeBoldFont.get();
    if (use == nullptr)
        return CString();
    const int g = m_metrics.gap;
    const int width = cell.Width() - 2 * g;
    CString lead = label;
    lead.TrimRight();
    CFont* previous = dc.SelectObject(use);
    auto measure = [&](const CString& shown) {
        // The rectangle starts with no height and the width inside the gaps; measuring makes it
        // grow downwards, and wider only when a word can't be broken.
        CRect r(cell.left + g, m_pageRect.top, cell.right - g, m_pageRect.top);
        dc.DrawText(lead + " " + shown, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return r;
    };
    CString shown = path;
    CRect measured = measure(shown);
    if (measured.Width() > width) {
        // Lines may break where a folder starts.
        shown.Replace("/", " /");
        // Word wrapping breaks at blanks only, so a path without any is one long word. "C:\a\b"
        // becomes "C: \a \b" and can wrap at each folder.
        shown.Replace("\\", " \\");
        measured = measure(shown);
        if (measured.Width() > width) {
            CompactPath(shown, kLabelledPathLength);
            measured = measure(shown);
        }
    }
    // Width was dealt with above; wrapping may have made the text too tall, which is a separate
    // reason to shorten the path.
    if (measured.Height() > cell.Height()) {
        CompactPath(shown, kLabelledPathLength);
        measured = measure(shown);
    }
    const CString text = lead + " " + shown;
    dc.SetBkMode(TRANSPARENT);
    if (measured.Height() > cell.Height()) {
        CRect r = cell;
        dc.DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_PATH_ELLIPSIS | DT_NOPREFIX);
    } else {
        // Wrapped text can't be centred vertically by the drawing flags, so half of the free
        // height is added by hand: a 40 pixel text in a 60 pixel cell starts 10 pixels down.
        const int top = cell.top + (cell.Height() - measured.Height()) / 2;
        CRect r(cell.left + g, top, cell.right - g, top + measured.Height());
        dc.DrawText(text, &r, DT_WORDBREAK | DT_NOPREFIX);
    }
    if (previous != nullptr)
        dc.SelectObject(previous);
    return text;
}

void CPrintView::DrawPageFrame(CDC& dc)
{
    const CRect& c = m_contentRect;
    DrawRule(dc, c.left, c.top, c.right, c.top);
    DrawRule(dc, c.right, c.top, c.right, c.bottom);
    DrawRule(dc, c.right, c.bottom, c.left, c.bottom);
    DrawRule(dc, c.left, c.bottom, c.left, c.top);
}

// Chooses the header by report type. Some types have none, the surveys have methods of their own,
// and the rest share a band of two half lines: three columns for the run's texts and a box at the
// right for the print time. Cells are drawn first and the rules last, with the same conditions, so
// a change to a cell's width needs the matching change to its rule.
void CPrintView::DrawPageHeader(CDC& dc)
{
    const int type = m_report.reportType;
    if (type == REPORT_CO || type == REPORT_EXPORT_SETTINGS || type == REPORT_LMO)
        return;
    const int L = m_pageRect.left;
    const int T = m_pageRect.top;
    const int R = m_pageRect.right;
    const int h = m_metrics.lineHeight;
    const int y1 = T + h / 2;
    const int y2 = T + h;
    const CString now = LabelledText(kHeaderPrintedLabel, FormatDateTimeNow());
    // The survey headers use m_run without a check, so without a run these types fall through to
    // the general header.
    if ((type == REPORT_AUDIT_TRAIL || type == REPORT_FURNACE_SURVEY) && m_run != nullptr) {
        DrawSurveyPageHeader(dc);
        return;
    }
    if (type == REPORT_BASELINE_SURVEY && m_run != nullptr) {
        DrawBaselineSurveyPageHeader(dc);
        return;
    }
    if (type == REPORT_CORRECTION_DETAILS) {
        // Only the stamp, at the right, without rules.
        DrawTextCell(dc, CRect(L, T, R - static_cast<int>(0.02 * m_pageRect.Width()), y2), now + " ", m_textFont.get(),
                     DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        return;
    }
    if (type == REPORT_RESULTS) {
        const CString title(m_options != nullptr ? m_options->ReportTitle.c_str() : "");
        if (!title.IsEmpty())
            DrawTextCell(dc, CRect(L, T, R, y2), title, nullptr, kCellFormat);
        DrawRule(dc, L, y2, R, y2);
        return;
    }
    // The three columns together take 72.7% of the page width. On a page 3000 wide that is about
    // 2181, or 727 for each, which leaves about 819 for the box at the right.
    const int w3 = PercentOfPageWidth(72.7);
    const int c = w3 / 3;
    const CString title(m_options != nullptr ? m_options->ReportTitle.c_str() : "");
    if (!title.IsEmpty())
        DrawTextCell(dc, CRect(L, T, L + c, y1), title, nullptr, kCellFormat);
    // The document's name comes first here and the run's file only replaces an empty one.
    CString name = m_documentFileName;
    if (name.IsEmpty() && m_run != nullptr)
        name = m_run->GetFilename();
    // Without a title the file cell also covers the title's column.
    const CRect fileCell(title.IsEmpty() ? L : L + c, T, L + 2 * c, y1);
    if (m_options != nullptr && m_options->ShowFullPathInPrintout)
        DrawLabelledPathCell(dc, m_boldFont.get(), fileCell, ReportText(kHeaderFileLabel), name);
    else
        DrawTextCell(dc, fileCell, LabelledText(kHeaderFileLabel, GetFileNameFromPath(name)), m_boldFont.get(),
                     kCellFormat);
    // A graph report of the furnace family keeps to one row of run texts.
    const bool secondRow = m_run != nullptr && !(type == REPORT_GRAPH && m_installation.furnaceFamily);
    const bool extended = m_extendedHeader;
    // A predicted run names its prediction where other runs print their site.
    const bool predicted = m_run != nullptr && m_run->GetRunType() == 8;
    if (m_run != nullptr) {
        // The run's free texts: its company above, its site below.
        DrawTextCell(dc, CRect(L + 2 * c, T, L + w3, y1), LabelledText(kHeaderCompanyLabel, m_run->m_strCompany),
                     nullptr, kCellFormat);
        // The second row holds one wide cell, or three columns when the header is extended. A
        // prediction's text takes the first two of those three columns.
        if (secondRow) {
            if (predicted)
                DrawTextCell(dc, CRect(L, y1, extended ? L + 2 * c : L + 3 * c, y2), PredictionDescription(), nullptr,
                             kCellFormat);
            else
                DrawTextCell(dc, CRect(L, y1, extended ? L + c : L + 3 * c, y2),
                             LabelledText(kHeaderSiteLabel, m_run->m_strSite), nullptr, kCellFormat);
            if (extended) {
                const CProcessFile* process = m_run->GetProcessFile();
                CString second;
                CString third;
                if (type == REPORT_SURVEY) {
                    // The survey names the oven and recipe files it compares.
                    const COven* oven = m_run->GetOven();
                    const CRecipe* recipe = m_run->GetRecipe();
                    second = LabelledText(static_cast<UINT>(GetIndustryResourceId(kDetailsOvenLabel, kIndustryResourceText)),
                                          oven != nullptr ? SetUpFileText(oven->GetManufacturer(), oven->GetFilePath(), true, true)
                                                          : ReportText(kDetailsNone));
                    third = LabelledText(kDetailsRecipeLabel,
                                         recipe != nullptr ? SetUpFileText(recipe->GetName(), recipe->GetFilePath(), true, true)
                                                           : ReportText(kDetailsNone));
                } else {
                    const CProduct* product = process != nullptr ? process->GetProduct() : nullptr;
                    // With simplified names the header shows the process and product texts held by
                    // the process file, instead of names taken from files.
                    const bool typed = m_installation.simplifiedNames && process != nullptr;
                    second = LabelledText(kHeaderProcessLabel,
                                          typed                ? process->GetProcessLite()
                                          : process != nullptr ? RemoveFileExtension(GetFileNameFromPath(process->GetProcessName()))
                                                               : CString());
                    third = LabelledText(kHeaderProductLabel,
                                         typed                ? process->GetProductLite()
                                         : product != nullptr ? SetUpFileText(product->GetProductName(), product->GetFilePath(),
                                                                              false, false)
                                                              : CString());
                }
                // For a predicted run the prediction text already covers this column, so the
                // process or oven text is left out.
                if (!predicted)
                    DrawTextCell(dc, CRect(L + c, y1, L + 2 * c, y2), second, nullptr, kCellFormat);
                DrawTextCell(dc, CRect(L + 2 * c, y1, L + w3, y2), third, nullptr, kCellFormat);
            }
        }
    }
    const COleDateTime start = m_run != nullptr ? m_run->GetStartDateTime() : COleDateTime();
    // The stamp keeps left of the pass/fail lamps and their verdict (drawn
    // before the header), so that neither runs into the other.
    const int stampEnd = HasPassFailIndicator() && m_indicatorLeft > L + w3 ? m_indicatorLeft - m_metrics.gap : R;
    // A start time up to 1 January 1977 is not printed. The report then has the print time alone,
    // over the full height of the box.
    if (type == REPORT_GRAPH && m_run != nullptr && start > COleDateTime(1977, 1, 1, 0, 0, 0) && m_units != nullptr) {
        const int ym = T + (y2 - T) / 2;
        const CString started(
            (LoadStringText(kDetailsStarted) + ": " + m_units->FormatDate(start) + " " +
             m_units->FormatClockTime(start, false))
                .c_str());
        // A stamp wider than the box keeps its date and drops its time.
        const int boxWidth = stampEnd - (L + w3);
        auto dateOnly = [&dc, this, boxWidth](const CString& text) {
            // Measured in the large bold font, because the null font passed below makes
            // DrawTextCell use it. Another font here would misjudge the width.
            CFont* previous = m_largeBoldFont ? dc.SelectObject(m_largeBoldFont.get()) : nullptr;
            const bool fits = dc.GetTextExtent(text).cx <= boxWidth;
            if (previous != nullptr)
                dc.SelectObject(previous);
            const int blank = text.ReverseFind(' ');
            // Cuts at the last blank when the text is too wide. A text with no blank, or only a
            // leading one, is returned whole.
            return fits || blank <= 0 ? text : text.Left(blank);
        };
        DrawTextCell(dc, CRect(L + w3, T, stampEnd, ym), dateOnly(started), nullptr, 0x8829);
        DrawTextCell(dc, CRect(L + w3, ym, stampEnd, y2), dateOnly(now), nullptr, 0x8821);
    } else if (type == REPORT_GRAPH) {
        DrawTextCell(dc, CRect(L + w3, T, stampEnd, y2), now, nullptr, kCellFormat);
    } else {
        // Below the stamp the run details block starts.
        DrawTextCell(dc, CRect(L + w3, T, stampEnd, y1), now, m_textBoldFont.get(), kCellFormat);
    }
    // On a graph report the box at the right uses both half lines for its stamps, so this rule
    // stops at the box instead of running through it.
    DrawRule(dc, L, y1, type == REPORT_GRAPH ? L + w3 : R, y1);
    DrawRule(dc, L, y2, R, y2);
    DrawRule(dc, L + w3, T, L + w3, y2);
    // The column rules run through the second row only when it is split.
    const int columnsEnd = extended && secondRow ? y2 : y1;
    if (predicted) {
        // The prediction's text runs across the first two columns.
        if (!title.IsEmpty())
            DrawRule(dc, L + c, T, L + c, y1);
    } else if (!title.IsEmpty() || columnsEnd > y1) {
        // Without a title the file cell spans this column, so the rule starts below the first row.
        // If the second row is not split either, there is nothing to divide and no rule is drawn.
        DrawRule(dc, L + c, title.IsEmpty() ? y1 : T, L + c, columnsEnd);
    }
    DrawRule(dc, L + 2 * c, T, L + 2 * c, columnsEnd);
}

// Gives the overlay label, a colon and the source run's file name, then the name of the limits
// file in brackets if there is one. Without a predictor or a source run the text is empty, and
// DrawTextCell then draws nothing.
CString CPrintView::PredictionDescription() const
{
    // The run the prediction was made from, and the process limits it kept to.
    const CVekfile* source = m_predictor != nullptr ? m_predictor->GetSourceRun() : nullptr;
    if (source == nullptr)
        return CString();
    CString text = ReportText(kDetailsPredictionOverlay) + ": " + GetFileNameFromPath(source->GetFilename());
    if (const CRecipePredictionProcessLimits* limits = m_predictor->GetProcessLimits())
        if (!limits->GetFilePath().IsEmpty())
            text += " (" + RemoveFileExtension(GetFileNameFromPath(limits->GetFilePath())) + ")";
    return text;
}

// The label goes through the industry's own wording. It is printed even when there is no oven,
// with nothing after it.
CString CPrintView::OvenHeaderText() const
{
    const COven* oven = m_run != nullptr ? m_run->GetOven() : nullptr;
    return LabelledText(static_cast<UINT>(GetIndustryResourceId(kDetailsOvenLabel, kIndustryResourceText)),
                        oven != nullptr ? oven->GetManufacturer() : CString());
}

// The header for both the audit trail and the furnace survey; the caller makes sure there is a
// run. In the second row the furnace survey shows its details in four cells, where the audit trail
// has the oven and the operator in two halves.
void CPrintView::DrawSurveyPageHeader(CDC& dc)
{
    const int type = m_report.reportType;
    const int L = m_pageRect.left;
    const int T = m_pageRect.top;
    const int R = m_pageRect.right;
    const int W = m_pageRect.Width();
    const int y1 = T + m_metrics.lineHeight / 2;
    const int y2 = T + m_metrics.lineHeight;
    const int mid = L + W / 2;
    int q1 = L + W / 4;
    int q3 = mid + W / 4;
    const bool survey = type == REPORT_FURNACE_SURVEY;
    // The survey report leaves the top right to its lamps (and their
    // verdict, when they are drawn).
    const int lampsLeft = static_cast<int>(
        ComputeIndicatorLamps(m_pageRect, m_metrics.lineHeight, m_metrics.gap, GetIndicatorLampCount()).left.left);
    // The furnace survey stops short of the lamps even if they are not drawn, and further left if
    // a verdict stands beside them. The audit trail may use the full width.
    const int end = !survey                 ? R
                    : HasPassFailIndicator() ? std::min(lampsLeft, m_indicatorLeft - m_metrics.gap)
                                             : lampsLeft;
    const bool stamp = !(survey && (m_report.items & ITEM_HIDE_PRINT_TIME));
    // When the print time is hidden, the file name takes its half as well.
    DrawTextCell(dc, CRect(L, T, stamp ? mid : end, y1),
                 LabelledText(kHeaderFileLabel, GetFileNameFromPath(m_run->GetFilename())), nullptr, kCellFormat);
    if (stamp)
        DrawTextCell(dc, CRect(mid, T, end, y1), LabelledText(kHeaderPrintedLabel, m_printTime), nullptr, kCellFormat);
    // The survey's details: items 1, 6, 7 and 9 (furnace, date, time and
    // operator) side by side, each cell as wide as its text needs where the
    // line has the room (the room left shared out), else in proportion to
    // what each needs, so that no one text is cut while another has room.
    const std::vector<CString> items = survey ? SurveyHeaderItems() : std::vector<CString>();
    int middle = mid;
    // The list is empty for an audit trail, so the count also decides between the measured cells
    // and the fixed ones.
    if (items.size() == 4) {
        CFont* previous = dc.SelectObject(m_textFont.get());
        // Two wide letters serve as the margin of each cell, so the padding grows with the font.
        const int pad = static_cast<int>(dc.GetTextExtent(CString("MM")).cx);
        // The order on paper differs from the order of the list: the third item comes first and
        // the others follow in sequence.
        const CString* cells[] = {&items[2], &items[0], &items[1], &items[3]};
        int need[4] = {};
        int total = 0;
        for (int i = 0; i < 4; ++i) {
            need[i] = (cells[i]->IsEmpty() ? 0 : static_cast<int>(dc.GetTextExtent(*cells[i]).cx)) + pad;
            total += need[i];
        }
        if (previous != nullptr)
            dc.SelectObject(previous);
        int x = L;
        int edges[5] = {L, 0, 0, 0, R};
        for (int i = 0; i < 3; ++i) {
            // For a width of 1000 and needs of 100, 200, 150 and 150, the spare 400 adds 100 to
            // each cell. If the needs come to 1250 instead, a need of 250 gets 200. The product is
            // formed in 64 bits so that it can't overflow an int.
            const int share = total <= W ? need[i] + (W - total) / 4
                                         : static_cast<int>(static_cast<long long>(need[i]) * W / std::max(total, 1));
            x += share;
            // Only the three inner edges are computed. The last one is fixed at the page edge, so
            // the last cell takes up whatever the rounding lost.
            edges[i + 1] = x;
        }
        for (int i = 0; i < 4; ++i)
            DrawTextCell(dc, CRect(edges[i], y1, edges[i + 1], y2), *cells[i], m_textFont.get(), kCellFormat);
        // The rules below are drawn at these positions, so they have to follow the cells that were
        // just measured.
        q1 = edges[1];
        middle = edges[2];
        q3 = edges[3];
    } else {
        DrawTextCell(dc, CRect(L, y1, survey ? q1 : mid, y2), OvenHeaderText(), nullptr, kCellFormat);
        if (!survey)
            DrawTextCell(dc, CRect(mid, y1, R, y2), ReportText(kDetailsOperator) + ": " + m_run->GetOperatorName(),
                         nullptr, kCellFormat);
    }
    DrawRule(dc, L, y1, R, y1);
    DrawRule(dc, L, y2, R, y2);
    if (stamp)
        DrawRule(dc, mid, T, mid, y1);
    DrawRule(dc, middle, y1, middle, y2);
    if (survey) {
        DrawRule(dc, q1, y1, q1, y2);
        DrawRule(dc, q3, y1, q3, y2);
    }
}

// The caller must have checked that there is a run. Only the upper row keeps clear of the lamps;
// the lower one runs to the page edge.
void CPrintView::DrawBaselineSurveyPageHeader(CDC& dc)
{
    const int L = m_pageRect.left;
    const int T = m_pageRect.top;
    const int R = m_pageRect.right;
    const int y1 = T + m_metrics.lineHeight / 2;
    const int y2 = T + m_metrics.lineHeight;
    const int mid = L + m_pageRect.Width() / 2;
    const int end = HasPassFailIndicator() ? m_indicatorLeft - m_metrics.gap : R;
    CString comparison;
    // The name goes through a variable argument list, which can't take a string object, hence the
    // cast to a plain pointer. The temporary it points into lives until Format has returned.
    comparison.Format(ReportText(kHeaderComparisonText),
                      static_cast<const char*>(RemoveFileExtension(GetFileNameFromPath(m_run->GetFilename()))));
    DrawTextCell(dc, CRect(L, T, mid, y1), comparison, nullptr, kCellFormat);
    DrawTextCell(dc, CRect(mid, T, end, y1), LabelledText(kHeaderPrintedLabel, FormatDateTimeNow()), nullptr,
                 kCellFormat);
    DrawTextCell(dc, CRect(L, y1, mid, y2), OvenHeaderText(), nullptr, kCellFormat);
    // A survey run compared with its baseline names the baseline.
    const CVekfile* baseline = m_run->GetOverlayCount() > 0 ? m_run->GetOverlay(0) : nullptr;
    // The lower right cell is used only if the run is of type 5 and its first overlay is of type
    // 4. Otherwise the cell stays empty and the middle rule ends with the upper row.
    const bool named = m_run->GetRunType() == 5 && baseline != nullptr && baseline->GetRunType() == 4;
    if (named)
        DrawTextCell(dc, CRect(mid, y1, R, y2),
                     ReportText(kHeaderBaselineRun) + ": " +
                         RemoveFileExtension(GetFileNameFromPath(baseline->GetFilename())),
                     nullptr, kCellFormat);
    DrawRule(dc, L, y1, R, y1);
    DrawRule(dc, L, y2, R, y2);
    DrawRule(dc, mid, T, mid, named ? y2 : y1);
}

// A header of a single half line, without file name, print time or column rules.
void CPrintView::DrawResultsSummaryHeader(CDC& dc)
{
    const int L = m_pageRect.left;
    const int T = m_pageRect.top;
    const int R = m_pageRect.right;
    const int y1 = T + m_metrics.lineHeight / 2;
    CString title = ReportText(kResultsSummaryTitle);
    // A string table without this text would leave the page without a heading, so a fixed English
    // one is used.
    if (title.IsEmpty())
        title = "Results Summary";
    DrawTextCell(dc, CRect(L, T, R, y1), title, nullptr, kCellFormat);
    DrawRule(dc, L, y1, R, y1);
}

void CPrintView::DrawTrendPageHeader(CDC& dc)
{
    const int L = m_pageRect.left;
    const int T = m_pageRect.top;
    const int R = m_pageRect.right;
    const int W = m_pageRect.Width();
    const int y1 = T + m_metrics.lineHeight / 2;
    const int g = m_metrics.gap;
    const bool indicator = HasPassFailIndicator();
    // A trend of kind 1 has fixed columns that end at 18%, 40% and 62% of the width. Its search
    // string 0 is treated as a file path and reduced to a name, while search string 1 is printed
    // as it stands.
    if (m_trend != nullptr && m_trend->m_nTrendKind == 1) {
        // A ZAV trend: the trend, the baseline it follows and the oven.
        const int b1 = L + static_cast<int>(0.18 * W);
        const int b2 = L + static_cast<int>(0.40 * W);
        const int b3 = L + static_cast<int>(0.62 * W);
        const int end = indicator ? m_indicatorLeft - 2 * g : R;
        DrawTextCell(dc, CRect(L, T, b1, y1),
                     ReportText(kZavTrendLabel) + ": " +
                         RemoveFileExtension(GetFileNameFromPath(m_trend->GetPathName())),
                     nullptr, kCellFormat);
        DrawTextCell(dc, CRect(b1, T, b2, y1),
                     ReportText(kDetailsSurveyOverlay) + ": " +
                         RemoveFileExtension(GetFileNameFromPath(m_trend->GetSearchString(0))),
                     nullptr, kCellFormat);
        DrawTextCell(dc, CRect(b2, T, b3, y1),
                     LabelledText(static_cast<UINT>(GetIndustryResourceId(kDetailsOvenLabel, kIndustryResourceText)),
                                  m_trend->GetSearchString(1)),
                     nullptr, kCellFormat);
        DrawTextCell(dc, CRect(b3, T, end, y1), LabelledText(kHeaderPrintedLabel, FormatDateTimeNow()), nullptr,
                     kCellFormat);
        DrawRule(dc, L, y1, R, y1);
        for (const int x : {b1, b2, b3})
            DrawRule(dc, x, T, x, y1);
        if (indicator)
            DrawRule(dc, end, T, end, y1);
        return;
    }
    const int end = indicator ? m_indicatorLeft - 2 * g : R;
    // The print time has a fixed share of 27% of the page, measured back from the lamps or the
    // page edge. The document cell takes what is left after the title.
    const int stampLeft = end - static_cast<int>(0.27 * W);
    const CString title(m_options != nullptr ? m_options->SPCReportTitle.c_str() : "");
    int documentLeft = L;
    // A title takes the first 30% of the page; without one the document cell starts at the left
    // edge and no rule is drawn between them.
    if (!title.IsEmpty()) {
        documentLeft = L + static_cast<int>(0.30 * W);
        DrawTextCell(dc, CRect(L, T, documentLeft, y1), title, nullptr, kCellFormat);
        DrawRule(dc, documentLeft, T, documentLeft, y1);
    }
    CString name = m_documentFileName;
    if (name.IsEmpty() && m_trend != nullptr)
        name = m_trend->GetPathName();
    const CRect documentCell(documentLeft, T, stampLeft, y1);
    // The path is set in the large bold font when it has the title's room too, and in the smaller
    // bold font when a title stands beside it.
    if (m_options != nullptr && m_options->ShowFullPathInPrintout)
        DrawLabelledPathCell(dc, title.IsEmpty() ? m_largeBoldFont.get() : m_boldFont.get(), documentCell,
                             ReportText(kHeaderFileLabel), name);
    else
        DrawTextCell(dc, documentCell, LabelledText(kHeaderFileLabel, GetFileNameFromPath(name)), nullptr,
                     kCellFormat);
    DrawTextCell(dc, CRect(stampLeft, T, end, y1), LabelledText(kHeaderPrintedLabel, FormatDateTimeNow()), nullptr,
                 kCellFormat);
    DrawRule(dc, L, y1, R, y1);
    DrawRule(dc, stampLeft, T, stampLeft, y1);
    if (indicator)
        DrawRule(dc, end, T, end, y1);
}

// Writes three texts into one band at the bottom of the page, 1.8% of its height. Left and right
// are drawn every time; the user's own text goes in the middle, for some report types and only if
// it fits.
void CPrintView::DrawPageFooter(CDC& dc, int page)
{
    const int band = PercentOfPageHeight(1.8);
    const CRect footer(m_pageRect.left, m_pageRect.bottom - band, m_pageRect.right, m_pageRect.bottom);
    CFont* font = m_normalFont.get();
    // The version as the About box shows it, then the legal notice.
    CString left = CString("Kalvix ") + ReportText(kFooterVersionText) + ProgramVersionText(m_units).c_str();
    if (const std::string notice = ProgramCopyrightText(); !notice.empty())
        left += CString("  ") + notice.c_str();
    DrawTextCell(dc, footer, left, font, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    const int type = m_report.reportType;
    const int first = m_options != nullptr ? m_options->FirstPageNumber : 1;
    CString right;
    // The page and the page count go through the same numbering, so a first page number other than
    // 1 moves both and the two stay in step.
    right.Format(ReportText(kFooterPageText), FooterPageNumber(page, first, type));
    // The count is left off while the number of pages is not known.
    if (m_pageCount > 0) {
        CString count;
        count.Format(ReportText(kFooterPageCountText), FooterPageNumber(m_pageCount, first, type));
        right += count;
    }
    DrawTextCell(dc, footer, right, font, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (m_options != nullptr && (type == REPORT_STANDARD || type == REPORT_GRAPH || type == REPORT_TREND ||
                                 type == REPORT_SURVEY)) {
        // Trend reports have a footer text of their own, separate from that of the other reports.
        const CString user((type == REPORT_TREND ? m_options->SPCUserFooter : m_options->UserFooter).c_str());
        if (!user.IsEmpty() && font != nullptr) {
            CFont* previous = dc.SelectObject(font);
            // The text is centred on the whole band, so the wider neighbour limits it on both
            // sides. In a band of 2000 with 600 at the left and 200 at the right, 800 remain. A
            // text that is not shorter than that is left out, not cut.
            const int room = footer.Width() - 2 * std::max(dc.GetTextExtent(left).cx, dc.GetTextExtent(right).cx);
            const bool fits = dc.GetTextExtent(user).cx < room;
            if (previous != nullptr)
                dc.SelectObject(previous);
            if (fits)
                DrawTextCell(dc, footer, user, font, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
}

// Draws all lamps white, fills the one that applies and puts a tick or cross on it, then writes
// the verdict to their left. It leaves the left edge of everything drawn in m_indicatorLeft, where
// the headers pick it up.
void CPrintView::DrawPassFailIndicator(CDC& dc)
{
    const int state = GetPassFailState();
    const SIndicatorLamps lamps =
        ComputeIndicatorLamps(m_pageRect, m_metrics.lineHeight, m_metrics.gap, GetIndicatorLampCount());
    m_indicatorLeft = lamps.left.left;
    // A brush list that is too short gives null here, and the lamps are then drawn with whatever
    // brush is selected.
    CBrush* white = m_brushes.size() > 4 ? m_brushes[4].get() : nullptr;
    CBrush* previous = white != nullptr ? dc.SelectObject(white) : nullptr;
    dc.Ellipse(&lamps.left);
    dc.Ellipse(&lamps.right);
    if (lamps.count == 3)
        dc.Ellipse(&lamps.middle);
    const CRect& lit = LitLamp(lamps, state);
    // Green for a pass, amber for a warning, red for a failure.
    CBrush* fill = m_brushes.size() > 5 ? m_brushes[state == 2 ? 2 : state == 1 ? 5 : 1].get() : nullptr;
    // On a black-and-white printer the lamp stays white. The tick or cross is drawn in either
    // case, so the result does not depend on colour.
    if (!m_monochrome && fill != nullptr) {
        dc.SelectObject(fill);
        dc.Ellipse(&lit);
    }
    CRect symbol = lit;
    const int d = lit.Width();
    // Takes 20% of the diameter off each side: a lamp 50 wide leaves 30 for the symbol.
    symbol.DeflateRect(static_cast<int>(0.2 * d), static_cast<int>(0.2 * d));
    CBrush* black = m_brushes.size() > 3 ? m_brushes[3].get() : nullptr;
    // State 2 alone gets the tick; a warning gets the cross like a failure and differs from it in
    // the fill colour.
    if (state == 2)
        CReportGrid::DrawTick(&dc, symbol, black);
    else
        CReportGrid::DrawCross(&dc, symbol, black);
    if (previous != nullptr)
        dc.SelectObject(previous);
    // The verdict in words left of the lamps, so that it reads on paper
    // printed in black and by a reader who does not know the lamps; the
    // headers leave room up to it.
    const CString verdict((m_run != nullptr ? RunVerdictText(*m_run) : PassFailVerdictText(state)).c_str());
    CFont* font = m_smallFont != nullptr ? m_smallFont.get() : nullptr;
    CFont* previousFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    // The verdict's length depends on the language, so it is measured in the font it is drawn
    // with, and its cell grows to the left by that much.
    const int width = static_cast<int>(dc.GetTextExtent(verdict).cx);
    if (previousFont != nullptr)
        dc.SelectObject(previousFont);
    const int right = lamps.left.left - m_metrics.gap;
    const CRect words(right - width, m_pageRect.top, right, m_pageRect.top + m_metrics.lineHeight / 2);
    DrawTextCell(dc, words, verdict, font, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    // Moves the limit from the lamps to the start of the words.
    m_indicatorLeft = words.left;
}

// Draws one row of a label and a value, each wrapped in its own column, and returns the y below
// it. With draw false it only measures, and the result is the same either way; DrawRunDetails
// depends on that to size its block in advance.
int CPrintView::DrawLabelValueRow(CDC& dc, const CString& label, const CString& value, int x, int right,
                                  int labelWidth, int lineHeight, int y, bool draw)
{
    const UINT measure = DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT | DT_NOPREFIX;
    auto heightOf = [&dc, lineHeight, measure](const CString& text, int width) {
        // Empty text counts as one line, so a label without a value still takes a full row.
        if (text.IsEmpty())
            return lineHeight;
        // A column can come out at zero or less in a narrow block; one pixel keeps the measuring
        // rectangle valid.
        CRect r(0, 0, std::max(width, 1), 0);
        dc.DrawText(text, &r, measure);
        return std::max(static_cast<int>(r.Height()), lineHeight);
    };
    // The taller of the two sets the row height, so a value that wraps can't run into the next
    // label.
    const int height = std::max(heightOf(label, labelWidth), heightOf(value, right - x - labelWidth));
    if (draw) {
        // Word breaks are switched on only for a row taller than one line; a row that fits is
        // drawn as a single line.
        const UINT format = (height > lineHeight ? DT_WORDBREAK : DT_SINGLELINE) | DT_END_ELLIPSIS | DT_NOPREFIX |
                            DT_NOCLIP;
        CRect labelRect(x, y, x + labelWidth, y + height);
        CRect valueRect(x + labelWidth, y, right, y + height);
        // A row that would pass the end of the content area is skipped as a whole, not cut
        // through. The returned y moves on regardless, so a measuring run reports the height
        // really needed.
        if (labelRect.bottom <= m_contentRect.bottom) {
            dc.DrawText(label, &labelRect, format);
            dc.DrawText(value, &valueRect, format);
        }
    }
    return y + std::max(height, lineHeight);
}

std::vector<const CVekfile*> CPrintView::GetRunDetailsRuns(const CVekfile* run, int reportType)
{
    // The F0 report lists one run, the bake chart report up to three and every other type up to
    // eight.
    const std::size_t most = reportType == REPORT_F0           ? 1
                             : reportType == REPORT_BAKE_CHART ? kRunDetailsMostBakeChartRuns
                                                               : kRunDetailsMostRuns;
    return GetMultiLoggerRuns(run, most);
}

// Lists the loggers of a set: the run itself, then its visible overlays that belong to the set. A
// run that is no set is listed alone. A limit of 0 means no limit, and a null run gives an empty
// list.
std::vector<const CVekfile*> CPrintView::GetMultiLoggerRuns(const CVekfile* run, std::size_t most)
{
    std::vector<const CVekfile*> runs;
    if (run == nullptr)
        return runs;
    auto room = [&runs, most]() { return most == 0 || runs.size() < most; };
    // A set may hide its base run, which is then left out; an ordinary run is listed whatever that
    // setting says.
    if (!run->IsMultiLoggerRun() || run->IsBaseRunShown())
        runs.push_back(run);
    if (run->IsMultiLoggerRun())
        for (int i = 0; i < run->GetOverlayCount() && room(); ++i) {
            const CVekfile* member = run->GetOverlay(i);
            if (member != nullptr && member->IsMultiLoggerRun() && run->IsOverlayVisible(i))
                runs.push_back(member);
        }
    if (most != 0 && runs.size() > most)
        runs.resize(most);
    return runs;
}

CString CPrintView::LoadReportText(UINT id)
{
    return ReportText(id);
}

const CMeasurementCorrection* CPrintView::GetRunCorrection(const CVekfile* run, int overlayIndex, int which)
{
    return FindRunCorrection(run, overlayIndex, which);
}

// Adds rows for the probe offsets and the logger offsets to a details block and returns the y
// below them. With draw false it measures only. A correction the run does not have takes no row.
int CPrintView::DrawCorrectionDetails(CDC& dc, const CVekfile& run, int x, int right, int labelWidth,
                                      int lineHeight, int y, bool draw)
{
    auto row = [&](const CString& label, const CString& value) {
        y = DrawLabelValueRow(dc, label, value, x, right, labelWidth, lineHeight, y, draw);
    };
    // Certificates matter for logger type 19 only. For other types the count stays 0, and the
    // logger offsets take the ordinary route below.
    int certificates = 0;
    if (run.GetLoggerType() == 19)
        while (run.GetCalCertInfo(certificates) != nullptr)
            ++certificates;
    // The thermocouples' usage totals, kept in the offsets when the options
    // ask for them (a survey's runs keep none).
    const bool totals = m_globalOptions != nullptr && m_globalOptions->GetStoreThermocoupleTotalInOffsets() != 0 &&
                        run.GetRunType() != 6 && run.GetRunType() != 7 && m_units != nullptr;
    for (int which = 0; which < 2; ++which) {
        const CMeasurementCorrection* correction = FindRunCorrection(&run, -1, which);
        if (correction == nullptr)
            continue;
        const CString label =
            ReportText(which == 0 ? kDetailsProbeCalibrationOffsets : kDetailsLoggerMeasurementOffsets);
        if (which == 1 && certificates > 0) {
            // A thermocouple interface: per calibration certificate, the
            // file of the set that corrects its probes.
            unsigned first = 1;
            for (int i = 0; i < certificates; ++i) {
                const int count = std::max(run.GetCalCertInfo(i)->GetNumberOfProbes(), 0);
                // Certificates share out the probe numbers in order: with 4 and 6 probes they
                // cover 1 to 4 and 5 to 10. One that states no probes looks up a single number and
                // does not move the start for the next.
                const unsigned last = first + static_cast<unsigned>(std::max(count, 1)) - 1;
                int set = -1;
                if (correction->FindCorrectionProbesForProbeRange(first, last, set) && set >= 0) {
                    const CMeasurementCorrectionProbes* probes = correction->GetCorrectionProbes(set);
                    // Probes without a source of their own come from the correction's main file,
                    // so that file is named instead.
                    const CString path = probes == nullptr || probes->m_nSourceIndex < 0
                                             ? correction->GetFilePath()
                                             : correction->GetSourceName(probes->m_nSourceIndex);
                    CString certificate;
                    certificate.Format(ReportText(kDetailsCertificateCorrection), i + 1);
                    row(label + " " + certificate,
                        path.IsEmpty() ? ReportText(kDetailsUnnamedCorrection) : GetFileNameFromPath(path));
                }
                first += static_cast<unsigned>(count);
            }
            // The interface has named its files by certificate, so the summary row and the usage
            // totals below are skipped.
            continue;
        }
        CString value = GetFileNameFromPath(correction->GetFilePath());
        if (value.IsEmpty())
            value = ReportText(kDetailsUnnamedCorrection);
        // The further source files follow the main one, separated by commas; empty names are
        // passed over so that no stray comma appears.
        for (int i = 0; i < correction->GetSourceNameCount(); ++i)
            if (!correction->GetSourceName(i).IsEmpty())
                value += ", " + correction->GetSourceName(i);
        row(label, value);
        if (!totals || correction->m_usageTime.GetMilliseconds() <= 0)
            continue;
        // The first use is printed only for a valid date above zero, since an unset one would show
        // up as a date nobody entered.
        if (correction->m_firstUseDate.GetStatus() == COleDateTime::valid &&
            static_cast<DATE>(correction->m_firstUseDate) > 0)
            row(ReportText(kDetailsFirstUsed), CString(m_units->FormatDate(correction->m_firstUseDate).c_str()));
        CString usage(m_units->FormatTime(correction->m_usageTime).c_str());
        if (correction->m_nUseCount > 0) {
            CString count;
            // A count of 5 is shown as "[5]" after the time; with a count of zero the time stands
            // alone.
            count.Format(" [%d]", correction->m_nUseCount);
            usage += count;
        }
        row(ReportText(kDetailsUsageTotal) + " (" + CString(TimeUnitLabel(*m_units).c_str()) + ")", usage);
    }
    return y;
}

// A band with rules above and below but none at the sides. A null font means the text font here,
// not the large bold one that DrawTextCell would choose.
void CPrintView::DrawCaptionBand(CDC& dc, const CRect& rect, const CString& text, CFont* font)
{
    DrawTextCell(dc, rect, text, font != nullptr ? font : m_textFont.get(), kCellFormat);
    DrawRule(dc, rect.left, rect.top, rect.right, rect.top);
    DrawRule(dc, rect.left, rect.bottom, rect.right, rect.bottom);
}

// Prints the caption and, where the layout gives them room, the notes on corrections and rounding
// in small type. Draws no rules, so a caller that wants them adds its own, as PrintGraph does.
// Without a run nothing is drawn at all.
void CPrintView::DrawSectionCaption(CDC& dc, const CRect& rect, const CString& text, CFont* font)
{
    if (m_run == nullptr)
        return;
    const SSectionCaptionLayout layout = LayoutSectionCaption(rect, m_captionNotes);
    DrawTextCell(dc, layout.caption, text, font, kCellFormat);
    constexpr UINT noteFormat = DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (!layout.correctionRect.IsRectEmpty())
        DrawTextCell(dc, layout.correctionRect, CString(layout.correctionText.c_str()), m_smallFont.get(),
                     noteFormat);
    if (!layout.roundedRect.IsRectEmpty())
        DrawTextCell(dc, layout.roundedRect, CString(layout.roundedText.c_str()), m_smallFont.get(), noteFormat);
}

// Builds the whole block and returns its bottom edge. The same code runs for measuring and for
// drawing, so a row added here is included in the height by itself; anything drawn outside the
// rows must check the draw flag. Without a run or a rectangle the current bottom is returned.
int CPrintView::DrawRunDetails(CDC& dc, bool draw)
{
    if (m_run == nullptr || m_runDetailsRect.IsRectEmpty())
        return m_runDetailsRect.bottom;
    const int type = m_report.reportType;
    const CRect block = m_runDetailsRect;
    // Half a line rounded up: a line height of 41 gives a title band of 21.
    const int band = m_metrics.lineHeight / 2 + (m_metrics.lineHeight % 2);
    CFont* font = type == REPORT_F0 || type == REPORT_BAKE_CHART || type == REPORT_BASELINE_SURVEY
                      ? m_textFont.get()
                      : m_normalFont.get();
    if (draw)
        DrawTextCell(dc, CRect(block.left, block.top, block.right, block.top + band),
                     ReportText(type == REPORT_F0 ? kDetailsF0Title : kRunDetailsTitle), nullptr, kCellFormat);
    CFont* previous = dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The row height and the column widths come from the selected font, so the block adapts to the
    // printer. L is the height of a text line, c the average character width and W the width of
    // the label column.
    const int L = tm.tmHeight + tm.tmExternalLeading;
    const int c = std::max<int>(tm.tmAveCharWidth, 1);
    const int x = block.left + c;
    const int W = static_cast<int>((block.Width() - 2 * c) * (type == REPORT_F0 ? 0.51 : 0.56));
    int y = block.top + band + L / 2;
    // Every row goes through here and moves y on, so the order of the calls is the order on paper.
    auto row = [&](const CString& label, const CString& value) {
        y = DrawLabelValueRow(dc, label, value, x, block.right, W, L, y, draw);
    };
    row(ReportText(kDetailsSource),
        CString(GetRunSourceText(m_run->GetSourceType(), m_run->GetRunType(), m_run->IsTelemetryRun() != 0).c_str()));
    const int sourceFiles = m_run->GetSourceFileCount();
    for (int i = 0; i < sourceFiles; ++i) {
        CString number;
        // A single source file gets no number, so the mark in its label is filled with empty text.
        if (sourceFiles > 1)
            number.Format("%d", i + 1);
        CString label;
        label.Format(ReportText(kDetailsSourceFile), static_cast<const char*>(number));
        row(label, RemoveFileExtension(GetFileNameFromPath(m_run->GetSourceFileName(i))));
    }
    const bool multiLogger = m_run->IsMultiLoggerRun();
    // The rows up to the battery are repeated for each logger of a set; an ordinary run passes
    // through once.
    for (const CVekfile* listed : GetRunDetailsRuns(m_run, type)) {
        // How the run came about decides which of the logger's rows it has.
        const int source = listed->GetSourceType();
        CString count;
        count.Format("%d", listed->GetProbeCount());
        row(ReportText(kDetailsProbeCount), count);
        if (m_units != nullptr) {
            // The smallest interval, or "mixed" when the probes were
            // sampled at more than one.
            CMilliseconds interval = listed->GetProbeSampleInterval(0);
            bool mixed = false;
            RunDetailsSampleInterval(*listed, interval, mixed);
            row(ReportText(kDetailsSampleInterval),
                mixed ? ReportText(kDetailsMixedIntervals)
                      : CString(FormatTimeWithUnit(*m_units, interval.GetMilliseconds()).c_str()));
            // A run downloaded from a logger names when it was taken from
            // it (unless the print settings leave that out) and the logger's
            // internal temperature; an imported one its start only.
            const auto dateText = [this](const COleDateTime& when) {
                // Dates that should not be shown come back empty, and the callers below then leave
                // out the whole row.
                if (!IsShownPropertyDate(when))
                    return CString();
                return CString((m_units->FormatDate(when) + " " + m_units->FormatClockTime(when, false)).c_str());
            };
            if (source == 0 && (m_options == nullptr || m_options->ExcludeDownloadTimeFromPrintout == 0)) {
                const CString downloaded = dateText(listed->GetDownloadDateTime());
                if (!downloaded.IsEmpty())
                    row(ReportText(kDetailsDownloaded), downloaded);
            }
            if (source == 0 || source == 2) {
                const CString started = dateText(listed->GetStartDateTime());
                if (!started.IsEmpty())
                    row(ReportText(kDetailsStarted), started);
            }
            const double internal = listed->GetLoggerInternalTemperature().GetCelsius();
            if (source == 0 && IsShownInternalTemperature(internal) && IsValidValue(internal))
                row(ReportText(kDetailsInternalTemperature),
                    CString((m_units->FormatDegreesC(internal) + m_units->GetTemperatureUnitText()).c_str()));
        }
        if (source == 0 && listed->GetLoggerType() != 13)
            row(ReportText(kDetailsLoggerType), CString(GetLoggerTypeName(listed->GetLoggerType()).c_str()));
        if (!listed->GetLoggerName().IsEmpty())
            row(ReportText(kDetailsLoggerName), listed->GetLoggerName());
        // Only runs of source 0 and 3 have their serial number printed; for the others it stays
        // empty and its row disappears.
        const CString serial = source == 0 || source == 3 ? listed->GetLoggerSerialText() : CString();
        if (source == 0 && listed->GetLoggerType() == 19) {
            // The thermocouple interface: its serial number and each of its
            // calibration certificates.
            row(ReportText(kDetailsInterfaceSerial), serial);
            int certificates = 0;
            while (listed->GetCalCertInfo(certificates) != nullptr)
                ++certificates;
            for (int i = 0; i < certificates; ++i) {
                CString label = ReportText(kDetailsInterfaceCertificate);
                // Certificates are numbered only when there are two or more.
                if (certificates >= 2) {
                    CString number;
                    number.Format(" %d", i + 1);
                    label += number;
                }
                CString number;
                number.Format("%d", listed->GetCalCertInfo(i)->GetSerialNumber());
                row(label, ReportText(kDetailsCertificateNumber) + number);
            }
        } else if (!serial.IsEmpty()) {
            row(ReportText(kDetailsLoggerSerial), serial);
        }
        // In a set each logger has corrections of its own, so they stand under its rows. For a
        // single run they come further down, after the set-up files.
        if (multiLogger)
            y = DrawCorrectionDetails(dc, *listed, x, block.right, W, L, y, draw);
        // A radio run's battery: what was left of it, and when the logger
        // first said it was low.
        if (const SRunBatteryRecord* battery = source == 0 && listed->IsTelemetryRun() ? FindRunBattery(listed) : nullptr) {
            // A negative percentage means that no battery level is known, so no row is printed for
            // it.
            if (battery->usedPercent >= 0)
                row(ReportText(kDetailsBatteryLeft), FormatRemainingBattery(battery->usedPercent));
            if (m_units != nullptr)
                if (const CString low = FormatLowBatteryTime(*listed, *battery, *m_units); !low.IsEmpty())
                    row(ReportText(kDetailsBatteryLow), low);
        }
    }
    // Overlays that are not loggers of the set already listed.
    const int overlays = m_run->GetOverlayCount();
    const int loggerRuns = multiLogger ? m_run->CountMultiLoggerRuns(false) : 0;
    const bool predictionLast =
        m_run->GetSourceType() == 1 && (m_run->GetRunType() == 3 || m_run->GetRunType() == 11);
    for (int i = 0; i < overlays; ++i) {
        const CVekfile* overlay = m_run->GetOverlay(i);
        // Members of the set had their rows above, so only true overlays go on. The index keeps
        // counting over the skipped ones, which the numbering below allows for.
        if (overlay == nullptr || !m_run->IsOverlayVisible(i) || (multiLogger && overlay->IsMultiLoggerRun()))
            continue;
        CString label;
        // In a made run of type 3 or 11 the last overlay is the prediction and is labelled as
        // such, whatever its own run type.
        if (predictionLast && i == overlays - 1)
            label = ReportText(kDetailsPredictionOverlay);
        else if (overlay->GetRunType() == 4)
            label = ReportText(kDetailsSurveyOverlay);
        else
            label.Format(ReportText(kDetailsOverlay), i + 1 - (loggerRuns > 0 ? loggerRuns - 1 : 0));
        row(label, GetFileNameFromPath(overlay->GetFilename()));
    }
    // The tolerance curves the run is judged against (a survey names its
    // reference in a block of its own).
    if (const CRecipe* curves = m_run->GetRecipe();
        curves != nullptr && type != REPORT_BASELINE_SURVEY && type != REPORT_SURVEY)
        for (int i = 0; i < curves->GetToleranceCurveCount(); ++i) {
            const CToleranceCurve* curve = curves->GetToleranceCurve(i);
            if (curve == nullptr || curves->IsToleranceCurveSelected(i) == 0)
                continue;
            CString label;
            label.Format(ReportText(static_cast<UINT>(GetIndustryResourceId(kDetailsToleranceCurve, kIndustryResourceText))),
                         i + 1);
            row(label, GetFileNameFromPath(curve->GetFilename()));
        }
    // The set-up files of a run the program made (but a prediction's).
    const int source = m_run->GetSourceType();
    const int runType = m_run->GetRunType();
    // The test for the process file further down is the exact opposite of this one, so the oven,
    // product and recipe are not listed twice.
    const bool madeRun = source == 1 && runType != 3 && runType != 8 && runType != 11;
    const CProcessFile* process = m_run->GetProcessFile();
    const COven* oven = process != nullptr ? process->GetOven() : nullptr;
    const CProduct* product = process != nullptr ? process->GetProduct() : nullptr;
    const CRecipe* recipe = process != nullptr ? process->GetRecipe() : nullptr;
    if (madeRun) {
        if (oven != nullptr)
            row(ReportText(kDetailsCharacterisedOven), GetFileNameFromPath(oven->GetFilePath()));
        if (product != nullptr)
            row(ReportText(kDetailsProductFile), GetFileNameFromPath(product->GetFilePath()));
        // A board modelled from a run of its own names that run.
        if (const auto* board = dynamic_cast<const CNodedPcb*>(product); board != nullptr && board->GetFitProfile()) {
            const CString name = GetFileNameFromPath(board->GetFitProfile()->GetFilename());
            row(ReportText(kDetailsBoardRun), name.IsEmpty() ? ReportText(kDetailsBoardProfile) : name);
        }
        // The prediction's aim: its profile, or the recipe it searched.
        if (const auto* prediction = dynamic_cast<const CReflowPredictor*>(m_predictor)) {
            // Kind 0 names its ideal profile, kinds 1 and 2 the recipe of the process file; any
            // other kind gets no row.
            if (prediction->GetKind() == 0) {
                if (const CToleranceCurve* aim = prediction->GetIdealProfile())
                    row(ReportText(kDetailsPredictionCurve), GetFileNameFromPath(aim->GetFilename()));
            } else if ((prediction->GetKind() == 1 || prediction->GetKind() == 2) && recipe != nullptr) {
                row(ReportText(kDetailsPredictionRecipe), GetFileNameFromPath(recipe->GetFilePath()));
            }
        }
    }
    row(ReportText(kDetailsOperator), m_run->GetOperatorName());
    // A zoomed run's results cover the zoom only: the page says which part.
    if (m_units != nullptr)
        if (const std::string window = FormatResultsWindowNote(*m_run, *m_units); !window.empty())
            row(CString(ResultsWindowLabel().c_str()), CString(window.c_str()));
    // The process file the run was recorded with.
    if (process != nullptr && type != REPORT_BASELINE_SURVEY && m_installation.processDetailsShown &&
        (source != 1 || runType == 3 || runType == 8 || runType == 11)) {
        // A survey leaves out the process and product names. For the oven and recipe it puts the
        // file's name before the typed one, and prints the text for none if both are empty.
        const bool survey = type == REPORT_SURVEY;
        if (!survey && !(source == 1 && runType == 8))
            row(UnColoned(kHeaderProcessLabel), RemoveFileExtension(GetFileNameFromPath(process->GetProcessName())));
        if (oven != nullptr)
            row(UnColoned(static_cast<UINT>(GetIndustryResourceId(kDetailsOvenLabel, kIndustryResourceText))),
                SetUpFileText(oven->GetManufacturer(), oven->GetFilePath(), survey, survey));
        // A made run of type 3 or 8 gets no recipe row here.
        if (recipe != nullptr && !(source == 1 && (runType == 3 || runType == 8)))
            row(UnColoned(kDetailsRecipeLabel), SetUpFileText(recipe->GetName(), recipe->GetFilePath(), survey, survey));
        if (product != nullptr && !survey)
            row(UnColoned(kHeaderProductLabel), SetUpFileText(product->GetProductName(), product->GetFilePath(), false, false));
    }
    if (!multiLogger)
        y = DrawCorrectionDetails(dc, *m_run, x, block.right, W, L, y, draw);
    CString printed = ReportText(kDetailsPrinted);
    printed.Replace(":", " ");
    row(printed, m_printTime);
    // How the logger ended the run and the run's warning, each across the
    // whole block, after one blank line.
    const int endCode = m_run->GetStopReason();
    bool blankLine = false;
    // The two texts apply to source 0 only. The blank line is added before the first text that is
    // really printed, so a lone warning has it too, and two texts share one.
    for (const std::string& status : {GetRunEndText(endCode), GetRunWarningText(m_run->GetStatusWord(), endCode)}) {
        if (status.empty() || source != 0)
            continue;
        if (!blankLine)
            y += L;
        blankLine = true;
        // The label is given the full width and the value is empty, so a long sentence can wrap
        // across the whole block.
        y = DrawLabelValueRow(dc, CString(status.c_str()), CString(), x, block.right, block.Width() - 2 * c, L, y,
                              draw);
    }
    if (previous != nullptr)
        dc.SelectObject(previous);
    // Adds half a line below the last row, mirroring the space above the first. The block is held
    // inside the content area, even when its rows measured more.
    const int bottom = std::min(y + L - L / 2, static_cast<int>(m_contentRect.bottom));
    if (draw) {
        DrawRule(dc, block.left, block.top, block.right, block.top);
        DrawRule(dc, block.left, block.top + band, block.right, block.top + band);
        DrawRule(dc, block.right, block.top, block.right, bottom);
        // At the very bottom the page frame already has a line, so the closing rule is drawn only
        // when the block ends above it.
        if (type != REPORT_BAKE_CHART && bottom < m_contentRect.bottom)
            DrawRule(dc, block.left, bottom, block.right, bottom);
        // Only the baseline survey has a rule on the left of the block.
        if (type == REPORT_BASELINE_SURVEY)
            DrawRule(dc, block.left, block.top, block.left, bottom);
    }
    return bottom;
}

// Finds the record by the address of the run, not by its contents, so the same run object must be
// passed. The pointer returned goes into m_runBatteries and lasts only as long as that list is
// left alone.
const SRunBatteryRecord* CPrintView::FindRunBattery(const CVekfile* run) const
{
    for (const auto& [owner, battery] : m_runBatteries)
        if (owner == run)
            return &battery;
    return nullptr;
}

// Gives the details block the height its rows need and checks whether it now reaches into the
// result grids on page 1. If so, the grids are planned again from page 2 on and the graph takes
// over their space. Must run after the first plan of the grids, since it reads their slices.
void CPrintView::FitRunDetailsOnFirstPage(CDC& dc)
{
    const int bottom = DrawRunDetails(dc, false);
    m_runDetailsRect.bottom = bottom;
    LayoutRightColumn(bottom, m_ovenSettingsRect.bottom);
    const auto range = m_pagination.GetResultsPageRange(1);
    // With no grids on page 1 there is nothing the block could run into.
    if (range.first < 0 || m_pagination.GetSlices().empty())
        return;
    // The first slice stands in for the top of the grids; if it starts at or below the block's
    // end, the first plan is kept.
    if (m_pagination.GetSlices().front().rect.top >= bottom)
        return;
    // The block grew into the grids: they leave page 1 to the graph.
    m_currentY = m_resultsTop = m_contentRect.bottom;
    const int height = m_ovenSettingsRect.Height();
    m_ovenSettingsRect.bottom = m_contentRect.bottom;
    // The oven settings keep their height and move to the foot of the page, and the graph is
    // stretched down to meet them.
    m_ovenSettingsRect.top = m_contentRect.bottom - height;
    m_graphRect.bottom = m_ovenSettingsRect.top;
    // The old plan has to go before the grids are built, and the grids must exist before the
    // pagination is prepared and page 1 planned.
    m_pagination.Reset();
    BuildResultGrids(dc);
    PreparePagination(dc);
    int first = -1;
    int last = -1;
    m_pagination.PlanGridPage(1, first, last, true, true, false);
    // The oven settings have moved since the first call, so the right column is laid out once more
    // with their new bottom edge.
    LayoutRightColumn(bottom, m_ovenSettingsRect.bottom);
}

// The note is drawn only if the layout kept height for it and the page has result grids. Otherwise
// it would land on other content.
void CPrintView::DrawResultsWindowNote(CDC& dc, int page)
{
    if (m_pagination.Layout().resultsNoteHeight <= 0 || page > m_pagination.GetPlannedPageCount() ||
        m_pagination.GetResultsPageRange(page).first < 0)
        return;
    const CRect area = m_pagination.GetGridArea(page);
    DrawResultsWindowNoteAbove(dc, area.left, area.top, area.right);
}

// Zero when the run has no such note, so that callers can reserve the height without asking first.
int CPrintView::ResultsWindowNoteHeight() const
{
    return ResultsWindowNoteText().IsEmpty() ? 0 : m_metrics.lineHeight / 2;
}

// The note ends exactly at the given top. The room above it must have been reserved beforehand
// with ResultsWindowNoteHeight.
void CPrintView::DrawResultsWindowNoteAbove(CDC& dc, int left, int top, int right)
{
    const int height = ResultsWindowNoteHeight();
    if (height > 0)
        DrawTextCell(dc, CRect(left, top - height, right, top), ResultsWindowNoteText(), m_smallFont.get(),
                     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Prints the slices planned for one page and returns false when the page has none. m_resultsDone
// tells whether any results are left, and m_resultsTop is moved below the lowest slice so that
// other content can follow.
bool CPrintView::DrawResultGridPage(int page)
{
    if (m_gridPages.empty() || m_pagination.GetPlannedPageCount() < page) {
        m_resultsDone = true;
        return false;
    }
    const auto [first, last] = m_pagination.GetResultsPageRange(page);
    // A page without grids is not the end of the results: they may start on a later page, so the
    // done flag is left alone.
    if (first < 0)
        return false;
    const auto& slices = m_pagination.GetSlices();
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const SAnalysisResultsInfo& slice = slices[i];
        // The plan gives each page a range of bands, both ends included. Slices of other bands
        // belong to other pages.
        if (slice.band < first || slice.band > last)
            continue;
        if (slice.grid < 0 || slice.grid >= static_cast<int>(m_gridPages.size()))
            continue;
        m_gridPages[static_cast<std::size_t>(slice.grid)]->PrintSlice(slice);
        // The caller may have marked the report complete already; a printed slice takes that back.
        m_reportComplete = false;
        // Slices can stand side by side with different heights, so the lowest bottom counts, not
        // that of the last one.
        m_resultsTop = std::max(m_resultsTop, static_cast<int>(slice.rect.bottom) + m_metrics.gap);
        // Only printing the very last slice of the plan ends the results.
        if (i + 1 == slices.size()) {
            m_resultsDone = true;
            break;
        }
    }
    return true;
}

namespace print_view_drawing {

// The printed graph's routes. Each changes the chart for the print only and
// puts back what it changed when it goes.

// The grid lines and ticks of the value and time axes (0 and 3) in black:
// the monochrome route, and the plain route with "BlackGraphGridLines".
class CBlackAxesScope
{
public:
    // With no chart, or one without the axes plug-in, the pointer is null and the object does
    // nothing, neither now nor when it ends.
    explicit CBlackAxesScope(CGraph* chart)
        : m_axes(chart != nullptr ? dynamic_cast<CGAxes*>(chart->FindPlugin("CGAxes")) : nullptr)
    {
        if (m_axes == nullptr)
            return;
        for (SAxis& axis : m_kept) {
            m_axes->GetAxisGrid(axis.index, axis.gridVisible, axis.grid, axis.minorGrid, axis.gridOption);
            m_axes->GetAxisTicks(axis.index, axis.ticksVisible, axis.ticks, axis.tickLength);
            // The pens are copied and only their colour is changed, so widths and styles print as
            // on screen. The originals stay in m_kept for the destructor.
            SGAxisPen grid = axis.grid;
            SGAxisPen minorGrid = axis.minorGrid;
            SGAxisPen ticks = axis.ticks;
            grid.colour = minorGrid.colour = ticks.colour = RGB(0, 0, 0);
            m_axes->SetAxisGrid(axis.index, axis.gridVisible, grid, minorGrid, axis.gridOption);
            m_axes->SetAxisTicks(axis.index, axis.ticksVisible, ticks, axis.tickLength);
        }
    }
    ~CBlackAxesScope()
    {
        if (m_axes == nullptr)
            return;
        for (const SAxis& axis : m_kept) {
            m_axes->SetAxisGrid(axis.index, axis.gridVisible, axis.grid, axis.minorGrid, axis.gridOption);
            m_axes->SetAxisTicks(axis.index, axis.ticksVisible, axis.ticks, axis.tickLength);
        }
    }
    CBlackAxesScope(const CBlackAxesScope&) = delete;
    CBlackAxesScope& operator=(const CBlackAxesScope&) = delete;

private:
    struct SAxis
    {
        int index;
        BOOL gridVisible = FALSE;
        SGAxisPen grid{}, minorGrid{};
        int gridOption = 0;
        BOOL ticksVisible = FALSE;
        SGAxisPen ticks{};
        int tickLength = 0;
    };
    CGAxes* m_axes;
    // The first value of each entry is the axis number; the rest is filled in by the constructor.
    SAxis m_kept[2] = {{0}, {3}};
};

// The plain and picture routes: the zones print without their fill (the
// first zones plug-in; its settings come back afterwards).
class CZoneFillSuspended
{
public:
    explicit CZoneFillSuspended(CGraph* chart)
    {
        // The search stops at the first zones plug-in, so any further one keeps its fill.
        for (long i = 0; chart != nullptr && i < chart->GetNumberOfPlugins() && m_zones == nullptr; ++i)
            m_zones = dynamic_cast<CGZones*>(chart->GetPlugin(i));
        if (m_zones == nullptr)
            return;
        // All three options are read first, because they can only be set together and the
        // destructor needs every one of them.
        m_zones->GetShadingOptions(m_shading, m_heated, m_unheated);
        m_zones->SetShadingOptions(FALSE, TRUE, m_unheated);
    }
    ~CZoneFillSuspended()
    {
        if (m_zones != nullptr)
            m_zones->SetShadingOptions(m_shading, m_heated, m_unheated);
    }
    CZoneFillSuspended(const CZoneFillSuspended&) = delete;
    CZoneFillSuspended& operator=(const CZoneFillSuspended&) = delete;

private:
    CGZones* m_zones = nullptr;
    BOOL m_shading = FALSE, m_heated = FALSE, m_unheated = FALSE;
};

// The monochrome route: every enabled probe trace in black without its
// outline, the zones without their fill, the axes black, and the memos of
// the run and its recipe in paper colours (a line black, a label white).
class CMonochromeGraphScope
{
public:
    // The axes are blackened by the member m_axes before this body runs. They are restored after
    // the destructor's body, since members are destroyed last.
    CMonochromeGraphScope(CGraph* chart, CVekfile* run) : m_axes(chart), m_chart(chart), m_run(run)
    {
        for (long i = 0; chart != nullptr && i < chart->GetNumberOfPlugins(); ++i) {
            CGraphPlugin* plugin = chart->GetPlugin(i);
            if (auto* probe = dynamic_cast<CGProbeResult*>(plugin); probe != nullptr && probe->IsEnabled()) {
                // The colour and outline are noted before they change. Disabled probes are not
                // touched, as they are not drawn.
                m_probes.push_back({probe, probe->GetColour(), probe->IsOutlineVisible()});
                probe->SetColour(RGB(0, 0, 0));
                probe->SetOutlineVisible(FALSE);
            } else if (auto* zones = dynamic_cast<CGZones*>(plugin)) {
                SZones kept{zones};
                zones->GetShadingOptions(kept.shading, kept.heated, kept.unheated);
                m_zones.push_back(kept);
                zones->SetShadingOptions(FALSE, kept.heated, kept.unheated);
            }
        }
        if (m_run != nullptr) {
            // The memos take their paper colours from the run, so the chart's memo plug-ins are
            // refreshed afterwards to pick them up. The destructor repeats the refresh once the
            // old colours are back.
            m_run->PrepareMemoColoursForPrinting();
            if (m_chart != nullptr)
                m_chart->RefreshAllPlugins("CGMemos", FALSE);
        }
    }
    ~CMonochromeGraphScope()
    {
        for (const SProbe& kept : m_probes) {
            kept.probe->SetColour(kept.colour);
            // An outline that was off before the print stays off.
            if (kept.outline)
                kept.probe->SetOutlineVisible(TRUE);
        }
        for (const SZones& kept : m_zones)
            kept.zones->SetShadingOptions(kept.shading, kept.heated, kept.unheated);
        if (m_run != nullptr) {
            m_run->RestoreMemoColours();
            if (m_chart != nullptr)
                m_chart->RefreshAllPlugins("CGMemos", FALSE);
        }
    }
    CMonochromeGraphScope(const CMonochromeGraphScope&) = delete;
    CMonochromeGraphScope& operator=(const CMonochromeGraphScope&) = delete;

private:
    struct SProbe
    {
        CGProbeResult* probe;
        COLORREF colour;
        BOOL outline;
    };
    struct SZones
    {
        CGZones* zones;
        BOOL shading = FALSE, heated = FALSE, unheated = FALSE;
    };
    CBlackAxesScope m_axes;
    CGraph* m_chart;
    CVekfile* m_run;
    std::vector<SProbe> m_probes;
    std::vector<SZones> m_zones;
};

}  // namespace print_view_drawing

// Prints a live chart into a rectangle of the page. The steps depend on their order: rules and
// caption, then the size of the window the chart is drawn in, then the chart's paper settings, the
// probe labels, and last the drawing by one of the colour routes. Every change to the chart or the
// run is held by an object in the try block, so leaving that block restores them.
void CPrintView::PrintGraph(CDC& dc, CGraph* chart, const CRect& givenTarget, int page, bool compact)
{
    (void)page;
    QPainter* painter = dc.GetPainter();
    if (chart == nullptr || painter == nullptr || givenTarget.IsRectEmpty())
        return;
    const int type = m_report.reportType;
    const unsigned items = m_report.items;
    CRect target = givenTarget;
    // Only the furnace survey knows the compact form; for any other report the argument is
    // ignored.
    compact = compact && type == REPORT_FURNACE_SURVEY;
    if (type == REPORT_FURNACE_SURVEY && !compact && SurveyTitleFont() != nullptr) {
        // The survey's graph under its caption band.
        const CRect band(target.left, target.top, target.right, target.top + GetSurveyTitleBandHeight());
        DrawSectionCaption(dc, band, LoadReportText(kFurnaceSurveyGraphCaption), SurveyTitleFont());
        DrawRule(dc, band.left, band.top, band.right, band.top);
        DrawRule(dc, band.left, band.bottom, band.right, band.bottom);
        // The caption's height comes off the chart's room, and one more pixel keeps the chart
        // clear of the rule.
        target.top = band.bottom + 1;
        if (target.IsRectEmpty())
            return;
    }
    // A compared survey run's graph closes with a rule.
    if (type == REPORT_SURVEY && m_run != nullptr && m_run->GetRunType() == 7)
        DrawRule(dc, m_graphRect.left, m_graphRect.bottom, m_graphRect.right, m_graphRect.bottom);
    if (type != REPORT_GRAPH && type != REPORT_FURNACE_SURVEY && type != REPORT_TREND && type != REPORT_RESULTS)
        DrawRule(dc, target.right, target.top, target.right, target.bottom);
    CRect r = target;
    // Small margins taken from the page, not the chart: a page of 2000 by 3000 gives 10 at each
    // side. A trend also gets 30 at the top and 60 at the bottom, while other charts give up one
    // pixel at the bottom for the rule.
    const int w = m_pageRect.Width() / 200;
    const int h = m_pageRect.Height() / 100;
    r.left += w;
    r.right -= w;
    if (type == REPORT_TREND) {
        r.top += h;
        r.bottom -= 2 * h;
    } else {
        r.bottom -= 1;
    }
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    SChartWindowQuery query;
    query.reportType = type;
    const bool secondGraph = chart == m_graph3;
    // The same chart object may serve as the main graph and in a special role. The main role then
    // wins, so it is not treated as an extra chart.
    const bool extraGraph = chart == m_temperatureDifferenceGraph && chart != m_graph;
    const bool bakeChartGraph = chart == m_bakeChartGraph && chart != m_graph;
    query.chart = secondGraph      ? PRINTED_CHART_THIRD
                  : extraGraph     ? PRINTED_CHART_EXTRA
                  : bakeChartGraph ? PRINTED_CHART_BAKE_CHART
                  : type == REPORT_BAKE_CHART && chart != m_graph ? PRINTED_CHART_OTHER
                                                                   : PRINTED_CHART_RUN;
    query.fullWidth = target.right >= m_pageRect.right;
    const auto firstRange = m_pagination.GetResultsPageRange(1);
    // Band 0 on page 1 means that the result grids begin there and the chart shares the page with
    // them.
    query.gridsOnFirstPage = firstRange.first == 0;
    query.trendGraphsOwnPages = m_pagination.GetTrendGraphsOwnPages();
    query.compact = compact;
    SChartWindowSize window = PrintedChartWindowSize(query);
    // The preview too draws the chart in the paper's window: a window of the
    // page's own size, thousands of pixels wide, would print its texts and
    // labels a few pixels high.
    if (!window.resize) {
        // When no fixed size is asked for, the window takes the size of the target and the scaling
        // below comes to 1.
        window.width = r.Width();
        window.height = r.Height();
    }
    try {
        // Must be the first of the scope objects. Being destroyed last, it has the final word on
        // the settings that others change as well.
        CChartPaperDress dress(chart);
        chart->SetBackWallColor(RGB(255, 255, 255));
        // The F0 report's chart and the standard report's second chart print
        // without the data cursor the screen shows on them; it is back when
        // the print is over.
        struct SCursorHidden
        {
            CGraphPlugin* cursor = nullptr;
            BOOL visible = FALSE;
            ~SCursorHidden()
            {
                if (cursor != nullptr)
                    cursor->SetVisible(visible);
            }
        } cursorHidden;
        // Only these charts have their cursor hidden. For the rest the pointer stays null and the
        // destructor does nothing.
        if (type == REPORT_F0 || (type == REPORT_STANDARD && (extraGraph || secondGraph))) {
            cursorHidden.cursor = chart->FindPlugin("CGViewDataCursor");
            if (cursorHidden.cursor != nullptr) {
                cursorHidden.visible = cursorHidden.cursor->IsVisible();
                cursorHidden.cursor->SetVisible(FALSE);
            }
        }
        SLegendQuery legendQuery;
        legendQuery.reportType = type;
        legendQuery.chart = query.chart;
        legendQuery.screenGraphView = m_screenGraphView != nullptr;
        legendQuery.screenDisplayMode = m_screenGraphView != nullptr ? m_screenGraphView->GetDisplayMode() : 0;
        legendQuery.temperatureProbes = m_run != nullptr ? m_run->CountProbesOfType(0, false, true) : 0;
        // This has to be read before the legend is switched below, since it stands for what the
        // screen shows.
        legendQuery.shownOnChart = chart->GetLegendVisible() != FALSE;
        legendQuery.legendItem = (items & ITEM_GRAPH_LEGEND) != 0;
        legendQuery.detailBlocks = (items & (ITEM_RUN_DETAILS | ITEM_NOTES | ITEM_PROBE_MAP)) != 0;
        // The legend needs side margins that can be set, so a chart without readable margins
        // counts as having no room.
        legendQuery.roomForLegend = dress.HasMargins();
        legendQuery.probeKeyOption =
            m_globalOptions == nullptr || m_globalOptions->GetGraphOptions().ShowProbeKey != 0;
        const bool legend = PrintedLegendShown(legendQuery);
        chart->SetLegendVisible(legend ? TRUE : FALSE);
        // The temperature difference graph carries its caption as its title.
        chart->SetTitleVisible(0, type == REPORT_TREND || type == REPORT_GRAPH || extraGraph ? TRUE : FALSE);
        if (extraGraph)
            chart->SetTitleText(0, static_cast<const char*>(m_temperatureDifferenceCaption));
        const CChartRangesOnPaper ranges(chart, m_monochrome);
        const CProbeOutlinesOnPaper outlines(chart, m_globalOptions != nullptr ? m_globalOptions->GetProbeColors()
                                                                               : nullptr);
        // The run graph of the bake chart report is too small for its bars
        // and its time axis title.
        const bool smallBakeChartRun = type == REPORT_BAKE_CHART && query.chart == PRINTED_CHART_RUN;
        if (smallBakeChartRun)
            chart->SetAxisTitleSize(0, 0);
        if (m_monochrome)
            chart->GetTitleFont().SetColor(RGB(0, 0, 0));
        // Has to come before the margins are set, because it also measures the docked bars and the
        // bottom margin depends on their height.
        CChartBarsOnPaper bars(chart, type == REPORT_BAKE_CHART || compact);
        if (type != REPORT_TREND && dress.HasMargins() && secondGraph) {
            // The second chart keeps its own margins but the bottom one.
            long left = 0, top = 0, right = 0, bottom = 0;
            chart->GetPanelMargin(left, top, right, bottom);
            // Left, top and right are read just above and passed back unchanged; the margins can
            // only be set together.
            chart->SetPanelMargin(left, top, right, 2);
        } else if (type != REPORT_TREND && dress.HasMargins() && smallBakeChartRun) {
            chart->SetPanelMargin(5, 0, 3, 3);
        } else if (type != REPORT_TREND && dress.HasMargins()) {
            // Room below the plot for the docked oven and mimic bars.
            const int bottom = PrintedChartBottomMargin(type, bars.Room(), window.height, m_page.preview, compact,
                                                        m_run != nullptr ? m_run->GetRunType() : 0);
            const SChartSideMargins sides = PrintedChartSideMargins(type, query.chart, legend);
            // The sides depend on whether the legend is printed and the bottom on the bars and the
            // window height, so both decisions must have been made by now. The top stays as on
            // screen.
            chart->SetPanelMargin(sides.left, dress.Top(), sides.right, bottom);
        }
        // The second chart's value axis in tenths of its range, each split
        // five times, for the print only.
        CTAxis valueAxis = secondGraph ? chart->GetAxis(atLeft) : CTAxis();
        struct SAxisTicksKept
        {
            CTAxis axis;
            double increment = 0.0;
            long minor = 0;
            ~SAxisTicksKept()
            {
                if (!axis.IsEmpty()) {
                    axis.SetIncrement(increment);
                    axis.SetMinorTickCount(minor);
                }
            }
        } ticksKept{valueAxis, valueAxis.GetIncrement(), valueAxis.GetMinorTickCount()};
        if (!valueAxis.IsEmpty()) {
            // The range the chart is about to draw, also when the screen has
            // not drawn the chart since its data changed.
            chart->UpdateAutomaticAxes();
            const double span = chart->GetAxisScalesMax(atLeft) - chart->GetAxisScalesMin(atLeft);
            // A range of 0 to 250 gets a tick every 25. A range of zero or less keeps its
            // increment, since dividing it would give no usable step.
            if (span > 0.0)
                valueAxis.SetIncrement(span / 10.0);
            valueAxis.SetMinorTickCount(5);
        }
        std::unique_ptr<CProbeLabelMemos> labels;
        // Labels name the probe traces the screen's graph shows: a graph
        // view without them (or none at all) gets none on paper either.
        const bool screenShowsProbes = m_screenGraphView != nullptr && m_screenGraphView->HasProbeSeries();
        // Labels stand in for the trace colours that a black-and-white print loses, so a colour
        // print gets none. The F0 and bake chart reports and the compact survey graph go without
        // them too.
        if (m_run != nullptr && m_options != nullptr && m_options->PrintProbeMemos && m_monochrome &&
            screenShowsProbes && type != REPORT_F0 && type != REPORT_BAKE_CHART && !compact) {
            // One set of labels in each half of the run, the second only
            // well apart from the first.
            const int secondary = m_globalOptions != nullptr
                                      ? CGraphRightAxisController::PickMeasurementType(
                                            *m_run, m_globalOptions->GetGraphOptions().RightAxisSensorType)
                                      : CGraphRightAxisController::kNoType;
            const bool fahrenheit = m_units != nullptr && m_units->GetTemperatureUnit() == 1;
            labels = std::make_unique<CProbeLabelMemos>(m_run, chart, secondary, fahrenheit);
            // The zoom the graph shows, split at its middle.
            const CZoom* shown = m_run->GetZoomForMode(false, 0);
            // A zoom that covers no time would leave nothing to split, so the full zoom is used.
            if (shown == nullptr || !(shown->GetEndTime() > shown->GetStartTime()))
                shown = &m_run->GetFullZoom();
            const long long origin = shown->GetStartTime().GetMilliseconds();
            const long long length = shown->GetDuration().GetMilliseconds();
            const long long middle = origin + length / 2;
            double bottom = shown->GetLowValue();
            double top = shown->GetHighValue();
            // If the zoom has no usable value range, the labels are spread over the range of the
            // left axis. That range is in the displayed unit and is turned into Celsius, the unit
            // the labels are placed in.
            if (!(top > bottom) || !IsValidValue(bottom) || !IsValidValue(top)) {
                bottom = chart->GetAxisScalesMin(atLeft);
                top = chart->GetAxisScalesMax(atLeft);
                if (fahrenheit) {
                    bottom = (bottom - 32.0) / 1.8;
                    top = (top - 32.0) / 1.8;
                }
            }
            // The window is the first half only, but the end of the whole zoom is passed as well,
            // as the limit for placing the texts.
            labels->AddForWindow(origin, middle, bottom, top, origin + length);
            const long long firstTime = labels->LastLabelTime();
            CProbeLabelMemos second(m_run, chart, secondary, fahrenheit);
            second.AddForWindow(middle, origin + length, bottom, top, origin + length);
            // The second half is tried out first, and its labels count only if their time is more
            // than a fifth of the zoom after the first: over 20 minutes for a zoom of 100. Both
            // objects then hold an equal set for a moment. When the trial object ends it takes one
            // set off the end of the list, and the other stays for labels to remove.
            if (second.GetAdded() > 0 && second.LastLabelTime() - firstTime > length / 5)
                labels->AddForWindow(middle, origin + length, bottom, top, origin + length);
            // The memo plug-ins must read the run again, or the new labels would be missing from
            // the print.
            chart->RefreshAllPlugins("CGMemos", FALSE);
        }
        {
            struct SPainterKept
            {
                QPainter* painter;
                // Done in a destructor so that the page's painter gets its own transform back even
                // if the chart throws while drawing.
                ~SPainterKept() { painter->restore(); }
            } kept{painter};
            painter->save();
            painter->translate(r.left, r.top);
            // The chart draws in window units and the painter stretches them to the target: a
            // window 800 wide on a target of 2400 is scaled by 3. Width and height are scaled
            // separately, so the target is filled even if its shape differs.
            painter->scale(static_cast<double>(r.Width()) / window.width,
                           static_cast<double>(r.Height()) / window.height);
            const CPrintedReportScope printedKind(type);
            using namespace print_view_drawing;
            const QRect area(0, 0, window.width, window.height);
            // Without print options, black lines are the default for a monochrome print.
            const bool blackForColours = m_options == nullptr || m_options->UseBlackForColours != 0;
            if (m_monochrome && blackForColours) {
                // Black lines on white.
                const CMonochromeGraphScope black(chart, m_run);
                chart->Print(*painter, area);
            } else if (m_monochrome) {
                // A picture of the colours, which the printer turns to greys;
                // without one, black lines on white.
                QImage picture(area.size(), QImage::Format_RGB32);
                // A QImage is null when its memory can't be had. The black lines drawn in that
                // case need no picture.
                if (!picture.isNull()) {
                    picture.fill(Qt::white);
                    const CZoneFillSuspended noFill(chart);
                    QPainter onPicture(&picture);
                    chart->Print(onPicture, area);
                    // The painter is ended before the picture is used, so that nothing is still
                    // drawing on it.
                    onPicture.end();
                    painter->drawImage(area, picture);
                } else {
                    const CMonochromeGraphScope black(chart, m_run);
                    chart->Print(*painter, area);
                }
            } else {
                // Held by a pointer because the option decides whether it exists; it has to last
                // until the chart has been printed.
                std::unique_ptr<CBlackAxesScope> blackGrid;
                if (m_options != nullptr && m_options->BlackGraphGridLines)
                    blackGrid = std::make_unique<CBlackAxesScope>(chart);
                const CZoneFillSuspended noFill(chart);
                chart->Print(*painter, area);
            }
        }
        if (labels) {
            // The labels leave the run first and the refresh follows, so that the screen's chart
            // is rebuilt without them.
            labels.reset();
            chart->RefreshAllPlugins("CGMemos", FALSE);
        }
    } catch (const std::exception& error) {
        // The error is kept for later and not passed on, so a chart that fails does not stop the
        // rest of the page. The scope objects have put the chart back by the time this runs.
        m_graphError = error.what();
    } catch (...) {
        m_graphError = "?";
    }
}
