// The data pages over real runs with calculated F0, product-value and
// temperature-difference analyses: the tabs a rebuild makes, the probe and
// calculation a page opens on, the grid's cells and its step with the two
// charts, the derived run and its refresh, and the chart's axes, legend,
// hint and limit lines.
#include "kalvix/analysisui/ui/pages/data_pages.h"

#include "kalvix/analysis/results/f0_analysis_results.h"
#include "kalvix/analysis/results/temperature_difference_analysis_results.h"
#include "kalvix/analysis/results/vantrel_value_analysis_results.h"
#include "kalvix/analysisui/ui/pages/data_graph_view_kinds.h"
#include "kalvix/analysisui/ui/pages/data_grids.h"
#include "kalvix/analysisui/ui/pages/data_page_items.h"
#include "kalvix/analysisui/ui/pages/view_data_analysis_view_page.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_f0.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/f0_analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/settings_page_controls.h"
#include "kalvix/analysisui/ui/tests/result_grid_fixture.h"
#include "kalvix/controls/ui/probe_combo_box.h"
#include "kalvix/controls/ui/vantrel_tab_control.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/plugins/g_area_range.h"
#include "kalvix/graph/ui/plugins/g_coloured_line.h"
#include "kalvix/graph/ui/plugins/g_view_data_cursor.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/temperature_difference_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/process/oven.h"
#include "platform/chart/graph.h"
#include "platform/ui/dc.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/registered_message.h"

#include "kalvix/logger/sample_interval.h"

#include <QComboBox>
#include <QCoreApplication>

#include "kalvix/logger/measurements.h"

#include <gtest/gtest.h>

#include <set>

namespace data_pages_test {

using result_grid_fixture::CResultGridTest;
using result_grid_fixture::SRunShape;

class DataPagesTest : public CResultGridTest
{
protected:
    void BuildF0(int sets = 1, const std::function<void(CF0AnalysisParameters&)>& adjust = {},
                 const SRunShape& shape = {}, const std::function<void(CVekfile&)>& adjustRun = {})
    {
        auto* analysis = new CF0Analysis;
        analysis->SetDisplayOptions(new CF0AnalysisDisplayOptions);
        auto* parameters = new CF0AnalysisParameters;
        parameters->SetDefaultLethalityParameters(1, 10);
        for (int s = 1; s < sets; ++s)
            parameters->AddLethalityParameters(new CLethalityParameters(*parameters->GetLethalityParameters(0)));
        if (adjust)
            adjust(*parameters);
        Build(shape, analysis, parameters, adjustRun);
    }
    void BuildValue()
    {
        auto* analysis = new CVantrelValueAnalysis;
        analysis->SetDisplayOptions(new CVantrelValueAnalysisDisplayOptions);
        auto* parameters = new CVantrelValueAnalysisParameters;
        CCureSchedule schedule(1);
        schedule.SetTemperature1(CDegreesC(180.0, kUnitCelsius));
        schedule.SetTemperature2(CDegreesC(160.0, kUnitCelsius));
        schedule.SetTemperature3(CDegreesC(140.0, kUnitCelsius));
        parameters->AddCureSchedule(schedule);
        parameters->GetZoneCalculation().SetCalculationType(1);
        Build({}, analysis, parameters);
    }
    void BuildDifference(double limit, int enabled, int runA = -1, int runB = -1, const SRunShape& shape = {})
    {
        auto* analysis = new CTemperatureDifferenceAnalysis;
        analysis->SetDisplayOptions(new CTemperatureDifferenceAnalysisDisplayOptions);
        analysis->SetFlags(CTemperatureDifferenceAnalysisResults::kTrackFlag);
        auto* parameters = new CTemperatureDifferenceAnalysisParameters;
        parameters->SetProbeA(0);
        parameters->SetProbeB(runB == runA ? 1 : 0);
        parameters->SetRunA(runA);
        parameters->SetRunB(runB);
        if (auto* alarm = dynamic_cast<CAlarmParametersDouble*>(parameters->FindAlarmParameters(1))) {
            alarm->SetValue(limit);
            alarm->SetEnabled(enabled);
        }
        Build(shape, analysis, parameters);
    }
    CAnalysisDataPage* DataPage(int index) const { return dynamic_cast<CAnalysisDataPage*>(view.GetPage(index)); }
    CAnalysisDataPageItem* DataItem(int index) const
    {
        return DataPage(index) != nullptr ? DataPage(index)->GetDataItem() : nullptr;
    }
    // The first row whose derived cell reads a value.
    std::int64_t RowWithSample(CAnalysisDataGrid* grid) const
    {
        for (std::int64_t row = 0; row < grid->GetRowCount(); ++row) {
            CString text;
            COLORREF colour = 0;
            grid->GetDataCell(row, 1, text, colour);
            if (!text.IsEmpty())
                return row;
        }
        return -1;
    }
    // The sample the row of the grid's probe reads.
    static int SampleOfRow(CAnalysisDataGrid* grid, std::int64_t row)
    {
        CMilliseconds time;
        grid->GetRowTime(row, time);
        double value = 0.0;
        int sample = 0, isSample = 0;
        grid->GetRun()->GetProbeValueAtTime(grid->GetSelectedProbe(), time, value, sample, isSample, false, true);
        return sample;
    }
    static CString Cell(CAnalysisDataGrid* grid, std::int64_t row, int column, COLORREF* colour = nullptr)
    {
        CString text;
        COLORREF c = 0;
        grid->GetDataCell(row, column, text, c);
        if (colour != nullptr)
            *colour = c;
        return text;
    }
};

// --- the tabs a rebuild makes

TEST_F(DataPagesTest, AnF0SetGetsItsResultsPageAndAnF0DataPage)
{
    struct Case
    {
        int pu;
        UINT caption;
    };
    for (const Case& c : {Case{0, IDS_F0_DATA_PAGE}, Case{1, IDS_PU_DATA_PAGE}}) {
        view.GetViewOptions()->m_bShowPuForFo = c.pu;
        BuildF0();
        ASSERT_EQ(view.GetPageCount(), 2);
        EXPECT_EQ(dynamic_cast<CAnalysisDataPage*>(view.GetPage(0)), nullptr);
        ASSERT_NE(DataPage(1), nullptr);
        EXPECT_EQ(view.GetF0DataPage(), view.GetPage(1));
        EXPECT_EQ(view.GetTabStrip()->GetTabText(1), kalvix::ui::LoadKitString(c.caption));
        EXPECT_EQ(DataPage(1)->GetViewDataVisibleValue(), 1);
        // The controls, one item with its grid and chart, the two buttons.
        ASSERT_NE(DataItem(1), nullptr);
        EXPECT_NE(DataPage(1)->GetSettingsButton(), nullptr);
        EXPECT_NE(DataPage(1)->GetProbeLabelsButton(), nullptr);
        EXPECT_EQ(DataPage(1)->GetProbeSelector()->count(), 6);
        {
            // Each probe of the list shows its trace's line sample.
            CProbeColourComboBox* probes = DataPage(1)->GetProbeSelector();
            QImage image(200, 14, QImage::Format_RGB32);
            image.fill(Qt::white);
            CDC dc(&image);
            SDrawItem item;
            item.index = 0;
            item.rect = CRect(0, 0, 200, 14);
            probes->DrawItem(&dc, item);
            dc.Flush();
            const COLORREF trace = probes->GetRecord(0)->colour;
            EXPECT_EQ(image.pixel(10, 6), qRgb(GetRValue(trace), GetGValue(trace), GetBValue(trace)));
        }
        EXPECT_EQ(DataPage(1)->GetCalculationSelector()->count(), 1);
        ASSERT_NE(DataItem(1)->GetDataGrid(), nullptr);
        ASSERT_NE(DataItem(1)->GetDataGraph(), nullptr);
        // The derived run: one trace per temperature probe of the run.
        ASSERT_NE(DataItem(1)->GetDataGraph()->GetRun(), nullptr);
        EXPECT_EQ(DataItem(1)->GetDataGraph()->GetRun()->GetProbeCount(), 6);
        EXPECT_GT(DataItem(1)->GetDataGrid()->GetRowCount(), 0);
        // A second run is refused.
        EXPECT_EQ(DataPage(1)->SetVekfile(run.get()), 0);
    }
    view.GetViewOptions()->m_bF0DataPage = 0;
    BuildF0();
    EXPECT_EQ(view.GetPageCount(), 1);
    EXPECT_EQ(view.GetF0DataPage(), nullptr);
}

// The data chart's traces take each probe's line width and style from the
// probe display properties, as the main graph's do.
// The F0 data page's settings button opens the F0 data's own sheet (its
// general, F0 data and colour pages, not the F0 parameters' page), and OK
// writes what the page shows into the F0 display options; Cancel nothing.
TEST_F(DataPagesTest, TheF0DataPagesSettingsButtonOpensTheF0DataSheet)
{
    BuildF0();
    CAnalysisDataPage* data = DataPage(1);
    ASSERT_NE(data, nullptr);
    auto* options = dynamic_cast<CF0AnalysisDisplayOptions*>(data->GetResultsSet()->GetAnalysis(0)->GetDisplayOptions());
    ASSERT_NE(options, nullptr);
    options->SetDecimalReductionShown(1);
    options->SetF0OnGraphShown(1);
    CAnalysisView::SetAnalysisSettingsOpener(OpenAnalysisPropertySheet);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        bool f0Sheet = false, parametersPage = false;
        kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& shown) {
            auto& sheet = dynamic_cast<CAnalysisPropertySheet&>(shown);
            f0Sheet = dynamic_cast<CF0AnalysisPropertySheet*>(&sheet) != nullptr;
            CAnalysisF0DataPropertyPage* found = nullptr;
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                parametersPage |= dynamic_cast<CAnalysisPropertyPageF0*>(sheet.GetPage(i)) != nullptr;
                if (auto* f0 = dynamic_cast<CAnalysisF0DataPropertyPage*>(sheet.GetPage(i))) {
                    sheet.SetActivePage(i);
                    found = f0;
                }
            }
            if (found != nullptr) {
                EXPECT_TRUE(kalvix::settings::IsItemChecked(found, CAnalysisF0DataPropertyPage::IDC_SHOW_DECIMAL_REDUCTION));
                kalvix::settings::SetItemChecked(found, CAnalysisF0DataPropertyPage::IDC_SHOW_DECIMAL_REDUCTION, false);
                kalvix::settings::SetItemChecked(found, CAnalysisF0DataPropertyPage::IDC_F0_ON_GRAPH, false);
                kalvix::settings::SetItemChecked(found, CAnalysisF0DataPropertyPage::IDC_TEMPERATURE_ON_GRAPH, true);
            }
            sheet.PressButton(ok ? PSBTN_OK : PSBTN_CANCEL);
            return sheet.GetEndCode();
        });
        EXPECT_EQ(SendMessage(data, kPageButtonMessage, 0, reinterpret_cast<LPARAM>(data->GetSettingsButton())), 1);
        EXPECT_TRUE(f0Sheet);
        EXPECT_FALSE(parametersPage);
        EXPECT_EQ(options->GetDecimalReductionShown(), ok ? 0 : 1);
        EXPECT_EQ(options->GetF0OnGraphShown(), ok ? 0 : 1);
    }
    CAnalysisView::SetAnalysisSettingsOpener({});
}

TEST_F(DataPagesTest, TheDataChartsTracesTakeTheProbesLineLooks)
{
    probeColours.m_displayProperties.SetLineThickness(0, 3);
    probeColours.m_displayProperties.SetLineStyle(0, 2);
    probeColours.m_displayProperties.SetLineThickness(1, 1);
    probeColours.m_displayProperties.SetLineStyle(1, 0);
    BuildF0();
    ASSERT_NE(DataItem(1), nullptr);
    CDataGraphView* chart = DataItem(1)->GetDataGraph();
    ASSERT_NE(chart, nullptr);
    bool first = false, second = false;
    for (int i = 0; i < chart->GetTraceCount(); ++i) {
        const CGProbeResult* trace = chart->GetTrace(i);
        const CProbeResult* probe = trace != nullptr ? trace->GetRun()->GetProbeResult(trace->GetProbeIndex()) : nullptr;
        if (probe == nullptr)
            continue;
        if (probe->GetProbeNumber() == 1) {
            EXPECT_EQ(trace->m_penWidth, 3);
            EXPECT_EQ(trace->GetLineStyle(), 2);
            first = true;
        } else if (probe->GetProbeNumber() == 2) {
            EXPECT_EQ(trace->m_penWidth, 1);
            EXPECT_EQ(trace->GetLineStyle(), 0);
            second = true;
        }
    }
    EXPECT_TRUE(first && second);
}

// A live run's data chart has no cursor: picking a probe on the page draws
// its trace at twice its own width and the others at theirs. The chart
// writes its legend in the language's legend height, as the main charts.
TEST_F(DataPagesTest, PickingAProbeOfALiveRunWidensItsTrace)
{
    CScopedStringTable texts({{34020, "14"}});
    probeColours.m_displayProperties.SetLineThickness(0, 3);
    probeColours.m_displayProperties.SetLineThickness(1, 2);
    host.show();
    BuildF0(1, {}, {}, [](CVekfile& made) { made.SetRealTime(1, false); });
    ASSERT_NE(DataPage(1), nullptr);
    view.ShowPage(1, 0);
    CDataGraphView* chart = DataItem(1)->GetDataGraph();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->GetGraph(), nullptr);
    EXPECT_EQ(chart->GetGraph()->GetLegendFont().GetHeight(), 14);
    auto drawnWidth = [](const CGProbeResult* trace) {
        CTSeries series;
        return trace->GetSeries(series) ? static_cast<int>(series.GetLinePen().GetWidth()) : -1;
    };
    for (int picked : {1, 0}) {
        SCOPED_TRACE(picked);
        DataPage(1)->SelectProbe(picked);
        int checked = 0;
        for (int i = 0; i < chart->GetTraceCount(); ++i) {
            const CGProbeResult* trace = chart->GetTrace(i);
            if (trace == nullptr || trace->GetRun() != chart->GetRun())
                continue;
            if (drawnWidth(trace) < 0)
                continue;  // a probe without samples draws no series
            const int own = trace->m_penWidth;
            const bool selected = trace->GetProbeIndex() == chart->GetSelectedGlobalProbe();
            EXPECT_EQ(drawnWidth(trace), selected ? 2 * own : own) << "probe index " << trace->GetProbeIndex();
            checked += selected ? 1 : 0;
        }
        EXPECT_EQ(checked, 1);
    }
    host.hide();
}

// A run may hold voltage or current inputs beside its temperature probes:
// the page lists the temperature probes only, and the probe picked there
// is the one whose trace widens, not the one at its place among all the
// run's probes.
TEST_F(DataPagesTest, PickingAProbeAfterAVoltageInputWidensThatProbesTrace)
{
    host.show();
    BuildF0(1, {}, {}, [](CVekfile& made) {
        made.SetRealTime(1, false);
        made.GetProbeResult(1)->SetMeasurementType(5);
    });
    ASSERT_NE(DataPage(1), nullptr);
    view.ShowPage(1, 0);
    CDataGraphView* chart = DataItem(1)->GetDataGraph();
    ASSERT_NE(chart, nullptr);
    QComboBox* probes = DataPage(1)->findChild<QComboBox*>(QString::number(kDataPageProbeSelectorId));
    ASSERT_NE(probes, nullptr);
    auto drawnWidth = [](const CGProbeResult* trace) {
        CTSeries series;
        return trace->GetSeries(series) ? static_cast<int>(series.GetLinePen().GetWidth()) : -1;
    };
    for (int number : {4, 6, 1}) {
        SCOPED_TRACE(number);
        const int entry = probes->findData(number - 1);
        ASSERT_GE(entry, 0);
        DataPage(1)->SelectProbe(entry);
        int widened = 0;
        for (int i = 0; i < chart->GetTraceCount(); ++i) {
            const CGProbeResult* trace = chart->GetTrace(i);
            if (trace == nullptr || trace->GetRun() != chart->GetRun() || drawnWidth(trace) < 0)
                continue;
            const CProbeResult* probe = chart->GetRun()->GetProbeResult(trace->GetProbeIndex());
            ASSERT_NE(probe, nullptr);
            const bool picked = probe->GetProbeNumber() == number;
            EXPECT_EQ(drawnWidth(trace), picked ? 2 * trace->m_penWidth : trace->m_penWidth)
                << "probe " << probe->GetProbeNumber();
            widened += picked ? 1 : 0;
        }
        EXPECT_EQ(widened, 1);
    }
    host.hide();
}

// The hint over the data chart names the probe whose trace is under the
// pointer, also past a switched-off probe (whose trace the chart keeps):
// within 3 % of the value axis of probe 6's trace the hint says "#6".
TEST_F(DataPagesTest, TheChartsHintNamesTheProbeUnderThePointer)
{
    BuildF0();
    ASSERT_NE(DataItem(1), nullptr);
    CDataGraphView* chart = DataItem(1)->GetDataGraph();
    ASSERT_NE(chart, nullptr);
    CVekfile* derived = chart->GetRun();
    ASSERT_NE(derived, nullptr);
    ASSERT_EQ(derived->GetProbeCount(), 6);
    derived->GetProbeResult(4)->SetEnabled(0);
    std::vector<double> values(240, 2000.0);
    derived->GetProbeResult(5)->SetData(values.data(), 240, CMilliseconds(1000), 0);
    ASSERT_EQ(chart->GetTrace(5)->GetProbeIndex(), 5);
    double low = 0.0, high = 0.0;
    ASSERT_TRUE(chart->GetAxes()->GetAxisRange(atLeft, low, high));
    const double span = high - low;
    ASSERT_GT(span, 0.0);
    EXPECT_FALSE(chart->ShowProbeHint(60000.0, 2000.0 + 0.031 * span, 10, 10)) << "just beyond 3 %";
    ASSERT_TRUE(chart->ShowProbeHint(60000.0, 2000.0 + 0.029 * span, 10, 10));
    ASSERT_NE(chart->GetProbeHint(), nullptr);
    EXPECT_NE(chart->GetProbeHint()->text().indexOf("#6"), -1) << chart->GetProbeHint()->text().toStdString();
    chart->HideProbeHint();
    EXPECT_EQ(chart->GetProbeHint(), nullptr);
}

// Over a run recorded by several loggers the data chart names the loggers'
// traces by logger, and numbers the other overlays among themselves.
TEST_F(DataPagesTest, TheDataChartNamesTheLoggersOfASetAndNumbersTheOtherRuns)
{
    BuildF0(1, {}, {.overlays = {1, 1, 1}}, [](CVekfile& shown) {
        shown.m_bMultiLogger = 1;
        shown.GetOverlay(1)->m_bMultiLogger = 1;
    });
    ASSERT_NE(DataItem(1), nullptr);
    CDataGraphView* chart = DataItem(1)->GetDataGraph();
    ASSERT_NE(chart, nullptr);
    const std::string overlayPrefix = kalvix::ui::LoadKitString(33774).GetString();
    const auto numbered = [&overlayPrefix](long number) {
        char text[128];
        std::snprintf(text, sizeof text, overlayPrefix.c_str(), number);
        return std::string(text) + " #1";
    };
    const std::string expected[] = {numbered(1), "[3] #1", numbered(2)};
    CVekfile* derived = chart->GetRun();
    ASSERT_NE(derived, nullptr);
    ASSERT_EQ(derived->GetOverlayCount(), 3);
    int found = 0;
    for (int i = 0; i < chart->GetTraceCount(); ++i)
        for (int k = 0; k < 3; ++k)
            if (chart->GetTrace(i)->GetRun() == derived->GetOverlay(k)) {
                EXPECT_EQ(chart->GetTraceLegendText(i).rfind(expected[k], 0), 0u) << chart->GetTraceLegendText(i);
                ++found;
            }
    EXPECT_EQ(found, 3);
}

// Coloured by run, the data chart outlines each overlay's traces in its
// run's colour (a logger of the set keeps none); the run's own traces and
// every trace without the option have no outline.
TEST_F(DataPagesTest, TheDataChartOutlinesOverlaysInTheirRunsColour)
{
    for (const int byRun : {1, 0}) {
        SCOPED_TRACE(byRun);
        probeColours.m_colouredOverlayBorders = byRun;
        BuildF0(1, {}, {.overlays = {1, 1, 1}}, [](CVekfile& shown) {
            shown.m_bMultiLogger = 1;
            shown.GetOverlay(0)->m_bMultiLogger = 1;
        });
        ASSERT_NE(DataItem(1), nullptr);
        CDataGraphView* chart = DataItem(1)->GetDataGraph();
        CVekfile* derived = chart->GetRun();
        ASSERT_NE(derived, nullptr);
        ASSERT_EQ(derived->GetOverlayCount(), 3);
        // Overlays 1 and 2 are runs 1 and 2 beside the set's logger.
        const COLORREF none = static_cast<COLORREF>(-1);
        const COLORREF expected[] = {none, probeColours.GetOverlayOutlineColour(0),
                                     probeColours.GetOverlayOutlineColour(1)};
        for (int i = 0; i < chart->GetTraceCount(); ++i) {
            const CGProbeResult* trace = chart->GetTrace(i);
            int k = -1;
            for (int o = 0; o < 3; ++o)
                if (trace->GetRun() == derived->GetOverlay(o))
                    k = o;
            EXPECT_EQ(trace->GetOutlineColour(), byRun && k >= 0 ? expected[k] : none) << i;
        }
        // The page's probe list shows each overlay's entries as its traces.
        CProbeColourComboBox* probes = DataPage(1)->GetProbeSelector();
        ASSERT_NE(probes, nullptr);
        std::set<int> outlined;
        for (int row = 0; row < probes->GetRecordCount(); ++row) {
            int local = 0, k = -1;
            ASSERT_TRUE(run->LocateProbe(local, k, probes->itemData(row).toInt(), true));
            EXPECT_EQ(probes->GetRecord(row)->outlineColour, byRun && k >= 0 ? expected[k] : none) << row;
            if (probes->GetRecord(row)->outlineColour != none)
                outlined.insert(k);
        }
        EXPECT_EQ(outlined, (byRun ? std::set<int>{1, 2} : std::set<int>{}));
    }
}

// The data page's window follows how the analysis takes its zones: a zone
// range shows its first zone, zone by zone the zones inside the oven, the
// whole run all of it.
TEST_F(DataPagesTest, TheDataWindowFollowsTheZonesTheAnalysisTakes)
{
    struct SCase { int kind; int range; };
    for (const SCase& c : {SCase{2, 2}, SCase{0, 0}, SCase{1, 0}}) {
        SCOPED_TRACE(c.kind);
        BuildF0(1, [&c](CF0AnalysisParameters& parameters) {
            parameters.GetZoneCalculation().SetCalculationType(c.kind);
            parameters.GetZoneCalculation().ClearRanges();
            if (c.range > 0)
                parameters.GetZoneCalculation().AddRange(c.range, c.range);
        });
        ASSERT_NE(DataItem(1), nullptr);
        const CVekfile* derived = DataItem(1)->GetDataGraph()->GetRun();
        ASSERT_NE(derived, nullptr);
        const COven* oven = run->GetOven();
        ASSERT_NE(oven, nullptr);
        CZoom first, last;
        if (c.kind == 2) {
            ASSERT_TRUE(run->GetZoneWindow(oven->GetHeatedZoneIndex(c.range), first, 0));
            last = first;
        } else if (c.kind == 0) {
            ASSERT_TRUE(run->GetZoneWindow(1, first, 0));
            ASSERT_TRUE(run->GetZoneWindow(oven->GetZoneCount() - 2, last, 0));
        } else {
            // The whole run: past every zone inside the oven.
            ASSERT_TRUE(run->GetZoneWindow(oven->GetZoneCount() - 2, last, 0));
            EXPECT_EQ(derived->GetFullZoom().GetStartTime().GetMilliseconds(), 0);
            EXPECT_GT(derived->GetFullZoom().GetEndTime().GetMilliseconds(), last.GetEndTime().GetMilliseconds());
            continue;
        }
        EXPECT_EQ(derived->GetFullZoom().GetStartTime().GetMilliseconds(), first.GetStartTime().GetMilliseconds());
        EXPECT_EQ(derived->GetFullZoom().GetEndTime().GetMilliseconds(), last.GetEndTime().GetMilliseconds());
    }
}

TEST_F(DataPagesTest, ALargeRunsHiddenDataPageBuildsItsDerivedRunWhenShown)
{
    // Six probes of 340,000 readings: over two million readings, so the
    // hidden F0 data page leaves its derived run (as many values as the
    // readings) until it is first shown; a small run's page builds it at
    // once (the case above).
    host.show();
    BuildF0(1, {}, SRunShape{340000});
    ASSERT_NE(DataItem(1), nullptr);
    ASSERT_NE(view.GetSelectedTab(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(DataItem(1)->GetDataGraph()->GetRun(), nullptr);
    view.ShowPage(1, 0);
    QCoreApplication::processEvents();
    ASSERT_NE(DataItem(1)->GetDataGraph()->GetRun(), nullptr);
    EXPECT_EQ(DataItem(1)->GetDataGraph()->GetRun()->GetProbeCount(), 6);
    EXPECT_EQ(DataItem(1)->GetDataGraph()->GetRun()->GetProbeResult(0)->GetSampleCount(),
              run->GetProbeResult(0)->GetSampleCount());
    host.hide();
}

TEST_F(DataPagesTest, ProductValueAndTemperatureDifferenceSetsGetTheirDataPages)
{
    BuildValue();
    ASSERT_EQ(view.GetPageCount(), 2);
    ASSERT_NE(DataPage(1), nullptr);
    EXPECT_EQ(view.GetVNVDataPage(), view.GetPage(1));
    EXPECT_EQ(view.GetTabStrip()->GetTabText(1), kalvix::ui::LoadKitString(IDS_VNV_DATA_PAGE));
    EXPECT_EQ(DataPage(1)->GetCalculationSelector()->count(), 1);
    ASSERT_NE(DataItem(1), nullptr);
    EXPECT_NE(dynamic_cast<CVNVDataGraphView*>(DataItem(1)->GetDataGraph()), nullptr);

    BuildDifference(4.0, 1);
    // Only the data page, captioned with the set's name; no selectors.
    ASSERT_EQ(view.GetPageCount(), 1);
    ASSERT_NE(DataPage(0), nullptr);
    EXPECT_EQ(view.GetTemperatureDifferenceDataPage(), view.GetPage(0));
    EXPECT_EQ(DataPage(0)->GetProbeSelector(), nullptr);
    ASSERT_NE(DataItem(0), nullptr);
    auto* graph = dynamic_cast<CTemperatureDifferenceDataGraphView*>(DataItem(0)->GetDataGraph());
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(graph->GetDifferenceProbe(), nullptr);
    EXPECT_EQ(DataItem(0)->IncludesOverlays(), 0);
    EXPECT_TRUE(DataItem(0)->GetTitleText().Find("#1 - #2") >= 0) << DataItem(0)->GetTitleText().GetString();
}

// --- the probe and calculation a page opens on

TEST_F(DataPagesTest, StoredProbeAndCalculationAreCorrected)
{
    // Probe 5 (index 4) is switched off: the next enabled temperature probe.
    view.GetViewOptions()->SetCurrentDataPage(4);
    view.GetViewOptions()->m_nDataPageComboIndex = 5;
    BuildF0(3);
    EXPECT_EQ(view.GetViewOptions()->GetCurrentDataPage(), 5);
    EXPECT_EQ(view.GetViewOptions()->m_nDataPageComboIndex, 0);
    ASSERT_NE(DataPage(1), nullptr);
    EXPECT_EQ(DataPage(1)->GetCalculationSelector()->count(), 3);
    EXPECT_EQ(DataPage(1)->GetCalculationSelector()->currentIndex(), 0);
    EXPECT_EQ(DataPage(1)->GetProbeSelector()->itemData(DataPage(1)->GetProbeSelector()->currentIndex()).toInt(), 5);
    EXPECT_EQ(DataItem(1)->GetDataGrid()->GetSelectedProbe(), 5);
    // Choosing another probe on the page moves the grid and the options.
    DataPage(1)->SelectProbe(1);
    EXPECT_EQ(view.GetViewOptions()->GetCurrentDataPage(), 1);
    EXPECT_EQ(DataItem(1)->GetDataGrid()->GetSelectedProbe(), 1);
    EXPECT_EQ(DataItem(1)->GetDataGraph()->GetSelectedGlobalProbe(), 1);
    // An entry past the end changes nothing.
    DataPage(1)->SelectProbe(99);
    EXPECT_EQ(view.GetViewOptions()->GetCurrentDataPage(), 1);
}

// The F0 data page opens on the lethality set the analysis uses, whatever
// set was shown before: its grid and graph show that set's values.
TEST_F(DataPagesTest, TheF0DataPageOpensOnTheSetUsed)
{
    view.GetViewOptions()->m_nDataPageComboIndex = 0;
    BuildF0(3, [](CF0AnalysisParameters& parameters) { parameters.SetSelectedSet(2); });
    ASSERT_NE(DataPage(1), nullptr);
    EXPECT_EQ(DataPage(1)->GetCalculationSelector()->currentIndex(), 2);
    EXPECT_EQ(DataItem(1)->GetDataGrid()->GetCalculation(), 2);
    EXPECT_EQ(view.GetViewOptions()->m_nDataPageComboIndex, 2);
}

// --- the grid's cells

TEST_F(DataPagesTest, F0CellsShowTwoDecimalsUpToOneMillionMinutes)
{
    BuildF0();
    ASSERT_NE(DataItem(1), nullptr);
    CAnalysisDataGrid* grid = DataItem(1)->GetDataGrid();
    const std::int64_t row = RowWithSample(grid);
    ASSERT_GE(row, 0);
    const int sample = SampleOfRow(grid, row);
    auto* results = dynamic_cast<CF0AnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    CProbeResult* trace = results->GetFTrace(grid->GetTemperatureIndex(), 0);
    ASSERT_NE(trace, nullptr);
    const CString invalid = kalvix::ui::LoadKitString(33100);
    struct Case
    {
        double minutes;
        const char* text;
    };
    for (const Case& c : {Case{3.456, "3.46"}, Case{1000000.0, "1000000.00"}, Case{1000000.5, nullptr},
                          Case{-0.1, nullptr}}) {
        trace->SetValueAt(sample, c.minutes * 60000.0);
        EXPECT_EQ(Cell(grid, row, 2), c.text != nullptr ? CString(c.text) : invalid) << c.minutes;
    }
    // A sample past the end of the series shows the invalid text rather
    // than reading past it.
    std::vector<double> none;
    trace->SetData(none.data(), 0, CMilliseconds(1000), 0);
    EXPECT_EQ(Cell(grid, row, 2), invalid);
}

// The row headers of the view-data grid and of a data grid read as the
// chart's time axis and the printed table: elapsed, or the time of day from
// the run's start when the user reads times so.
TEST_F(DataPagesTest, RowHeadersFollowTheTimeOfDaySetting)
{
    BuildF0(1, {}, {}, [](CVekfile& each) { each.SetStartDateTime(COleDateTime(2026, 3, 4, 8, 30, 0)); });
    ASSERT_NE(DataItem(1), nullptr);
    ASSERT_NE(view.GetViewDataPage(), nullptr);
    CViewDataGrid* grids[] = {view.GetViewDataPage()->GetViewDataGrid(), DataItem(1)->GetDataGrid()};
    for (CViewDataGrid* grid : grids) {
        ASSERT_NE(grid, nullptr);
        const CVekfile* shown = grid->GetRun();
        CMilliseconds time;
        ASSERT_TRUE(grid->GetRowTime(30, time));
        for (const bool timeOfDay : {false, true}) {
            SCOPED_TRACE(timeOfDay);
            units.SetTimeOfDayFormat(timeOfDay);
            const std::string expected =
                timeOfDay ? units.FormatRunTime(shown->GetStartDateTime(), shown->GetFirstStartTime().GetMilliseconds(),
                                                shown->GetRunDuration().GetMilliseconds(), time.GetMilliseconds(), false, 0)
                          : units.FormatTime(time.GetMilliseconds());
            if (timeOfDay) {
                ASSERT_NE(expected, units.FormatTime(time.GetMilliseconds())) << "the fixture tells the two apart";
            }
            EXPECT_EQ(grid->GetCellText(30, 0), CString(expected.c_str()));
        }
        units.SetTimeOfDayFormat(false);
    }
}

// Where the F0 grid reads n/a because a set's F0 runs past the largest value
// shown (a set far below the probes' temperatures), the chart, whose traces
// stop there, names those probes and the reason; a set whose values all show
// leaves no note, and a probe switched off is not named.
TEST_F(DataPagesTest, TheF0ChartSaysWhyTheGridReadsNotAvailable)
{
    BuildF0(2, [](CF0AnalysisParameters& parameters) {
        parameters.SetReferenceTemperature(0, CDegreesC(1000.0, kUnitCelsius));
        parameters.SetReferenceTemperature(1, CDegreesC(0.0, kUnitCelsius));
        parameters.SetZValue(1, CDegreesC(1.0, kUnitCelsius));
    });
    ASSERT_NE(DataPage(1), nullptr);
    auto* graph = dynamic_cast<CF0DataGraphView*>(DataItem(1)->GetDataGraph());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetMissingValuesNote(), "");
    QComboBox* sets = DataPage(1)->GetCalculationSelector();
    ASSERT_EQ(sets->count(), 2);
    sets->setCurrentIndex(1);
    emit sets->activated(1);
    // Every enabled temperature probe runs past the limit; number 5 is off.
    EXPECT_EQ(graph->GetMissingValuesNote(), "#1, #2, #3, #4, #6: F0 beyond 1,000,000 min, n/a");
    EXPECT_EQ(graph->GetGraph()->GetTitleVisible(1), TRUE);
    // The traces agree: their last samples hold no value.
    const CVekfile* derived = graph->GetRun();
    ASSERT_NE(derived, nullptr);
    const CProbeResult* first = derived->GetProbeResult(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsUnsetValue(first->GetValue(static_cast<unsigned>(first->GetSampleCount() - 1))));
    // Back on the first set the note goes.
    sets->setCurrentIndex(0);
    emit sets->activated(0);
    EXPECT_EQ(graph->GetMissingValuesNote(), "");
}

// Each calculation chosen in the combo rebuilds the chart from a derived run
// of its own: switched back and forth, the chart's cursor stays on a trace of
// the chart shown, never on one that went with an earlier calculation.
TEST_F(DataPagesTest, SwitchingTheCalculationKeepsTheCursorOnTheTracesShown)
{
    BuildF0(3);
    ASSERT_NE(DataPage(1), nullptr);
    CDataGraphView* graph = DataItem(1)->GetDataGraph();
    ASSERT_NE(graph, nullptr);
    QComboBox* sets = DataPage(1)->GetCalculationSelector();
    ASSERT_EQ(sets->count(), 3);
    for (const int index : {1, 2, 0, 2, 1, 0}) {
        SCOPED_TRACE(index);
        sets->setCurrentIndex(index);
        emit sets->activated(index);
        EXPECT_EQ(DataItem(1)->GetDataGrid()->GetCalculation(), index);
        const CGViewDataCursor* cursor = graph->GetCursor();
        ASSERT_NE(cursor, nullptr);
        ASSERT_GT(graph->GetTraceCount(), 0);
        bool shown = false;
        for (int t = 0; t < graph->GetTraceCount(); ++t)
            shown = shown || cursor->GetSelectedTrace() == graph->GetTrace(t);
        EXPECT_TRUE(shown);
        EXPECT_EQ(cursor->GetRun(), graph->GetRun());
    }
}

TEST_F(DataPagesTest, ProductValueCellsAreWholeNumbersUpTo9999)
{
    BuildValue();
    ASSERT_NE(DataItem(1), nullptr);
    CAnalysisDataGrid* grid = DataItem(1)->GetDataGrid();
    const std::int64_t row = RowWithSample(grid);
    ASSERT_GE(row, 0);
    const int sample = SampleOfRow(grid, row);
    auto* results = dynamic_cast<CVantrelValueAnalysisResults*>(Analysis()->GetResults());
    ASSERT_NE(results, nullptr);
    CProbeResult* trace = results->GetValueTrace(grid->GetTemperatureIndex(), 0);
    ASSERT_NE(trace, nullptr);
    const CString invalid = kalvix::ui::LoadKitString(33100);
    struct Case
    {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{12.4, "12"}, Case{9999.0, "9999"}, Case{10000.0, nullptr}, Case{-0.1, nullptr}}) {
        trace->SetValueAt(sample, c.value);
        EXPECT_EQ(Cell(grid, row, 2), c.text != nullptr ? CString(c.text) : invalid) << c.value;
    }
}

TEST_F(DataPagesTest, TemperatureDifferenceAlarmOnlyAboveItsLimit)
{
    BuildDifference(4.0, 1);
    ASSERT_NE(DataItem(0), nullptr);
    auto* grid = dynamic_cast<CAnalysisTemperatureDifferenceDataGrid*>(DataItem(0)->GetDataGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->IsAlarmOn(), 1);
    EXPECT_DOUBLE_EQ(grid->GetAlarmLimit(), 4.0);
    auto* graph = dynamic_cast<CTemperatureDifferenceDataGraphView*>(DataItem(0)->GetDataGraph());
    CProbeResult* difference = graph->GetDifferenceProbe();
    ASSERT_NE(difference, nullptr);
    const std::int64_t row = RowWithSample(grid);
    ASSERT_GE(row, 0);
    const int sample = SampleOfRow(grid, row);
    const COLORREF alarm = view.GetViewOptions()->GetAlarmColour();
    for (const double value : {4.0, -4.0, 4.01, -4.01}) {
        difference->SetValueAt(sample, value);
        COLORREF colour = 0;
        EXPECT_FALSE(Cell(grid, row, 2, &colour).IsEmpty());
        EXPECT_EQ(colour == alarm, std::fabs(value) > 4.0) << value;
    }
    // Without an alarm of its kind the grid keeps its previous run.
    auto* parameters = dynamic_cast<CTemperatureDifferenceAnalysisParameters*>(
        run->GetRecipe()->FindAnalysisParameters(25, 0));
    parameters->ClearAlarmParameters();
    EXPECT_EQ(grid->SetRun(run.get(), 1, -1, 0), 0);
    EXPECT_EQ(grid->GetRun(), run.get());
}

// The difference graph shades its alarm limit as bands either side of zero
// (pale red beyond the limit, in the picture) while the alarm is switched on.
TEST_F(DataPagesTest, TheDifferenceGraphShadesItsAlarmLimitWhenTheAlarmIsOn)
{
    for (const int enabled : {1, 0}) {
        SCOPED_TRACE(enabled);
        BuildDifference(4.0, enabled);
        ASSERT_NE(DataItem(0), nullptr);
        auto* graph = dynamic_cast<CTemperatureDifferenceDataGraphView*>(DataItem(0)->GetDataGraph());
        ASSERT_NE(graph, nullptr);
        CGAreaRange* range = graph->GetAreaRange();
        ASSERT_NE(range, nullptr);
        EXPECT_TRUE(range->m_bandMode);
        EXPECT_TRUE(range->IsEnabled());
        EXPECT_TRUE(range->IsVisible());
        EXPECT_EQ(range->m_drawAlarmBands != FALSE, enabled != 0);
        CGraph* chart = graph->GetGraph();
        ASSERT_NE(chart, nullptr);
        chart->GetAxis(atLeft).SetMinMax(-10, 10);
        const QImage& picture = chart->GetPicture();
        const CRect plot = chart->GetPlotRect();
        const int x = static_cast<int>(plot.left + 3);
        const QRgb red = qRgb(0xff, 0xae, 0xad);
        for (const double value : {8.0, -8.0, 1.0}) {
            const int y = static_cast<int>(chart->GetAxis(atLeft).CalcYPosValue(value));
            EXPECT_EQ(picture.pixel(x, y) == red, enabled != 0 && std::fabs(value) > 4.0) << value;
        }
    }
}

// A live run's difference grid follows the newest samples, unless both
// probes come from runs laid over it: their difference does not grow.
TEST_F(DataPagesTest, ADifferenceOfTwoOverlaidRunsIsNotFollowedLive)
{
    struct Case
    {
        int runA, runB;
        bool compact;
    };
    for (const Case& c : {Case{-1, -1, true}, Case{-1, 0, true}, Case{0, 1, false}}) {
        BuildDifference(4.0, 1, c.runA, c.runB, {.overlays = {2, 2}});
        ASSERT_NE(DataItem(0), nullptr);
        auto* grid = dynamic_cast<CAnalysisTemperatureDifferenceDataGrid*>(DataItem(0)->GetDataGrid());
        ASSERT_NE(grid, nullptr);
        run->SetRealTime(1, false);
        ASSERT_TRUE(run->IsFollowingLiveData());
        ASSERT_EQ(grid->SetRun(run.get(), 1, -1, 0), 1);
        EXPECT_EQ(grid->IsCompactMode(), c.compact) << c.runA << " " << c.runB;
        run->SetRealTime(0, false);
    }
}

// The difference's rows step by the common divisor of its intervals, and a
// live difference shows the page that ends at its newest sample.
TEST_F(DataPagesTest, DifferenceRowsStepByTheCommonIntervalAndALiveOneShowsItsNewestPage)
{
    BuildDifference(4.0, 1);
    ASSERT_NE(DataItem(0), nullptr);
    auto* grid = dynamic_cast<CAnalysisTemperatureDifferenceDataGrid*>(DataItem(0)->GetDataGrid());
    ASSERT_NE(grid, nullptr);
    int position = -1, swapped = 0;
    CProbeResult* trace = CTemperatureDifferenceAnalysisResults::FindDifferenceTrace(run.get(), position, swapped);
    ASSERT_NE(trace, nullptr);
    // Forty samples two seconds apart from the start, then three seconds apart.
    const int count = 60;
    std::vector<double> values(count, 1.0);
    trace->SetData(values.data(), count, CMilliseconds(2000), 0);
    trace->RemoveAllSegments();
    trace->AddSampleInterval(CSampleInterval(CMilliseconds(2000), 0, CMilliseconds(0)));
    trace->AddSampleInterval(CSampleInterval(CMilliseconds(3000), 40, CMilliseconds(80000)));
    CMilliseconds start, end, step;
    ASSERT_TRUE(grid->GetTimeRange(start, end, step));
    EXPECT_EQ(step.GetMilliseconds(), 1000);
    EXPECT_EQ(start.GetMilliseconds(), trace->GetStartTime().GetMilliseconds());
    EXPECT_EQ(end.GetMilliseconds() - start.GetMilliseconds(), 80000 + 19 * 3000);
    ASSERT_EQ(grid->SetRun(run.get(), 1, -1, 0), 1);
    EXPECT_EQ(grid->GetRowCount(), 80 + 57 + 1);

    run->SetRealTime(1, false);
    ASSERT_EQ(grid->SetRun(run.get(), 1, -1, 0), 1);
    ASSERT_TRUE(grid->IsCompactMode());
    const std::int64_t steps = grid->GetRowCount() - 1;
    struct Case
    {
        int pageHeight;  // rows a page holds
    };
    for (const Case c : {Case{10}, Case{static_cast<int>(steps) + 20}}) {
        grid->resize(grid->width(), c.pageHeight * kViewDataRowHeight + kViewDataHeaderHeight);
        const int rows = grid->GetRowsOnPage();
        std::int64_t first = -1, last = -1;
        int highlighted = -2;
        grid->GetPageRows(first, highlighted, last);
        if (steps + 1 - rows >= 0) {
            // The page ends at the newest sample, highlighted on its last line.
            EXPECT_EQ(first, steps + 1 - rows) << rows;
            EXPECT_EQ(highlighted, rows - 1);
            EXPECT_EQ(last, steps);
        } else {
            // Fewer rows than the page holds: from the first row to the newest.
            EXPECT_EQ(first, 0) << rows;
            EXPECT_EQ(last, steps);
            EXPECT_EQ(highlighted, steps);
        }
    }
    run->SetRealTime(0, false);
}

// --- the grid in step with the charts

TEST_F(DataPagesTest, OneLineOfScrollingTellsBothCharts)
{
    QWidget mainGraph;
    view.SetGraphViewWindow(&mainGraph);
    BuildF0();
    ASSERT_NE(DataItem(1), nullptr);
    CAnalysisDataGrid* grid = DataItem(1)->GetDataGrid();
    const UINT message = RegisterWindowMessage("Analysis View: Top Row Changed");
    std::vector<WPARAM> toMain, toChart;
    kalvix::ui::OnWindowMessage(&mainGraph, message, [&](CWindowMessageEvent& e) -> LRESULT {
        toMain.push_back(e.m_wParam);
        return 0;
    });
    kalvix::ui::OnWindowMessage(DataItem(1)->GetDataGraph(), message, [&](CWindowMessageEvent& e) -> LRESULT {
        toChart.push_back(e.m_wParam);
        return 0;
    });
    grid->OnVScroll(1, 0);
    EXPECT_EQ(toChart, std::vector<WPARAM>{1});
    EXPECT_EQ(toMain, std::vector<WPARAM>{0});
    EXPECT_EQ(grid->GetTopRow(), 1);
}

TEST_F(DataPagesTest, TheChartsCursorFollowsTheGridsTopRow)
{
    BuildF0();
    ASSERT_NE(DataItem(1), nullptr);
    CDataGraphView* graph = DataItem(1)->GetDataGraph();
    ASSERT_NE(graph->GetCursor(), nullptr);
    CAnalysisDataGrid* grid = DataItem(1)->GetDataGrid();
    grid->OnVScroll(1, 0);
    grid->OnVScroll(1, 0);
    CMilliseconds time;
    grid->GetRowTime(2, time);
    EXPECT_EQ(graph->GetCursor()->GetCursorTime(0).GetMilliseconds(), time.GetMilliseconds());
    EXPECT_EQ(graph->GetRun()->GetCursorTime().GetMilliseconds(), time.GetMilliseconds());
}

// --- the derived run

TEST_F(DataPagesTest, UpdateFromRunCopiesOnlyNewSamples)
{
    BuildF0();
    ASSERT_NE(DataItem(1), nullptr);
    CDataGraphView* graph = DataItem(1)->GetDataGraph();
    CProbeResult* held = graph->GetRun()->GetProbeResult(0);
    ASSERT_NE(held, nullptr);
    const int before = held->GetSampleCount();
    ASSERT_GT(before, 2);
    const double first = held->GetValue(1);
    // Nothing new: nothing copied.
    graph->UpdateFromRun(run.get());
    EXPECT_EQ(held->GetSampleCount(), before);
    // An earlier value changed in the results is not copied again; three
    // new ones are, as minutes.
    auto* results = dynamic_cast<CF0AnalysisResults*>(Analysis()->GetResults());
    CProbeResult* trace = results->GetFTrace(0, 0);
    trace->SetValueAt(1, 123.0 * 60000.0);
    const double added[3] = {60000.0, 120000.0, kUnsetValue};
    trace->AppendRawValues(added, 3, 1);
    graph->UpdateFromRun(run.get());
    EXPECT_EQ(held->GetSampleCount(), before + 3);
    EXPECT_DOUBLE_EQ(held->GetValue(1), first);
    EXPECT_DOUBLE_EQ(held->GetValue(static_cast<unsigned>(before)), 1.0);
    EXPECT_DOUBLE_EQ(held->GetValue(static_cast<unsigned>(before + 1)), 2.0);
    EXPECT_TRUE(IsUnsetValue(held->GetValue(static_cast<unsigned>(before + 2))));
}

// While a run is recorded only the tab in front is refreshed: a live data
// page brought forward takes the samples that came while it was hidden.
TEST_F(DataPagesTest, ALiveDataPageBroughtForwardTakesTheNewSamples)
{
    host.show();
    BuildF0();
    ASSERT_NE(DataItem(1), nullptr);
    run->SetRealTime(1, false);
    ASSERT_TRUE(run->IsFollowingLiveData());
    view.ShowPage(1, 0);
    DataItem(1)->RefreshContents();
    ASSERT_TRUE(DataItem(1)->GetDataGrid()->IsCompactMode());
    view.ShowPage(0, 0);
    ASSERT_FALSE(DataItem(1)->isVisible());
    CProbeResult* held = DataItem(1)->GetDataGraph()->GetRun()->GetProbeResult(0);
    const int before = held->GetSampleCount();
    auto* results = dynamic_cast<CF0AnalysisResults*>(Analysis()->GetResults());
    const double added[2] = {60000.0, 120000.0};
    results->GetFTrace(0, 0)->AppendRawValues(added, 2, 1);
    view.ShowPage(1, 0);
    EXPECT_EQ(held->GetSampleCount(), before + 2);
    EXPECT_DOUBLE_EQ(held->GetValue(static_cast<unsigned>(before + 1)), 2.0);
    // A finished run's page shown again builds nothing new.
    run->SetRealTime(0, false);
    DataItem(1)->RefreshContents();
    view.ShowPage(0, 0);
    results->GetFTrace(0, 0)->AppendRawValues(added, 2, 1);
    view.ShowPage(1, 0);
    EXPECT_EQ(held->GetSampleCount(), before + 2);
    host.hide();
}

// A derived run built before the results had series holds no probe: the
// next refresh of the growing run has the page build it again, for each
// kind, rather than leaving the chart empty for the rest of the recording.
TEST_F(DataPagesTest, AnEmptyDerivedRunIsBuiltAgainOnTheNextRefresh)
{
    struct Case
    {
        const char* name;
        int page;
        std::function<void()> build;
    };
    const Case cases[] = {{"F0", 1, [this] { BuildF0(); }},
                          {"product value", 1, [this] { BuildValue(); }},
                          {"difference", 0, [this] { BuildDifference(4.0, 1); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.build();
        CAnalysisDataPageItem* item = DataItem(c.page);
        ASSERT_NE(item, nullptr);
        CDataGraphView* graph = item->GetDataGraph();
        ASSERT_NE(graph->GetRun(), nullptr);
        const int probes = graph->GetRun()->GetProbeCount();
        ASSERT_GT(probes, 0);
        // As the page made it before the first calculation.
        graph->SetRun(new CVekfile(0));
        ASSERT_EQ(graph->GetRun()->GetProbeCount(), 0);
        item->RefreshContents();
        ASSERT_NE(graph->GetRun(), nullptr);
        EXPECT_EQ(graph->GetRun()->GetProbeCount(), probes);
    }
}

// The derived run holds the temperature probes only: a refresh pairs the
// d-th temperature probe of the run with derived probe d and series d, even
// when another kind of probe stands before them.
TEST_F(DataPagesTest, UpdateFromRunPairsTheTemperatureProbes)
{
    auto* analysis = new CF0Analysis;
    analysis->SetDisplayOptions(new CF0AnalysisDisplayOptions);
    auto* parameters = new CF0AnalysisParameters;
    parameters->SetDefaultLethalityParameters(1, 10);
    Build({}, analysis, parameters, [](CVekfile& each) { each.GetProbeResult(0)->SetMeasurementType(3); });
    ASSERT_NE(DataItem(1), nullptr);
    CDataGraphView* graph = DataItem(1)->GetDataGraph();
    ASSERT_EQ(graph->GetRun()->GetProbeCount(), 5);
    // The first temperature probe (run index 1) starts later.
    run->GetProbeResult(1)->SetStartTime(CMilliseconds(5000));
    graph->UpdateFromRun(run.get());
    EXPECT_EQ(graph->GetRun()->GetProbeResult(0)->GetStartTime().GetMilliseconds(), 5000);
    EXPECT_EQ(graph->GetRun()->GetProbeResult(0)->GetProbeNumber(), 2);
}

TEST_F(DataPagesTest, TheDerivedRunHasADerivedOverlayPerOverlay)
{
    BuildF0(1, {}, {.overlays = {3, 2}});
    ASSERT_NE(DataItem(1), nullptr);
    CVekfile* derived = DataItem(1)->GetDataGraph()->GetRun();
    ASSERT_NE(derived, nullptr);
    ASSERT_EQ(derived->GetOverlayCount(), 2);
    EXPECT_EQ(derived->GetOverlay(0)->GetProbeCount(), 3);
    EXPECT_EQ(derived->GetOverlay(1)->GetProbeCount(), 2);
    // One trace per probe of the run and of each overlay.
    EXPECT_EQ(DataItem(1)->GetDataGraph()->GetTraceCount(), 6 + 3 + 2);
    // A build of its own is the caller's, whole.
    std::unique_ptr<CVekfile> again(DataItem(1)->BuildDataRun(run.get(), 10));
    EXPECT_EQ(again->GetOverlayCount(), 2);
}

// The value axis fits every curve it draws: an overlay whose running F0
// ends far above the run's own keeps its curve on the chart, and a hidden
// overlay does not stretch it.
TEST_F(DataPagesTest, TheValueAxisFitsTheOverlaysCurvesToo)
{
    BuildF0(1, {}, {.overlays = {3}});
    ASSERT_NE(DataItem(1), nullptr);
    CDataGraphView* chart = DataItem(1)->GetDataGraph();
    CVekfile* derived = chart->GetRun();
    ASSERT_NE(derived, nullptr);
    ASSERT_EQ(derived->GetOverlayCount(), 1);
    // Well above the highest value of the run's own curves, and below the
    // logger's over-range reading (a value there is a failed thermocouple's,
    // left out of the axis).
    const double highest = std::max(1.0, derived->GetFullZoom().GetHighValue());
    const double top = std::min(10.0 * highest, highest + 0.9 * (kMeasurementRangeTop - highest));
    std::vector<double> values(240, top);
    derived->GetOverlay(0)->GetProbeResult(0)->SetData(values.data(), 240, CMilliseconds(1000), 0);
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        derived->SetOverlayVisible(0, visible ? 1 : 0);
        run->SetOverlayVisible(0, visible ? 1 : 0);
        chart->UpdateFromRun(run.get());
        double low = 0.0, high = 0.0;
        ASSERT_TRUE(chart->GetAxes()->GetAxisRange(atLeft, low, high));
        EXPECT_EQ(high >= top, visible) << low << " .. " << high << ", the overlay at " << top;
    }
}

TEST_F(DataPagesTest, AtMostNineteenLimitLines)
{
    BuildF0(1, [](CF0AnalysisParameters& parameters) {
        parameters.ClearAlarmParameters();
        for (int a = 0; a < 25; ++a)
            parameters.AddAlarmParameters(new CAlarmParametersTime(2, CMilliseconds(60000LL * (a + 1)), 1, -1, 0));
        // Not a limit of the F time chart.
        parameters.AddAlarmParameters(new CAlarmParametersDouble(8, 3.0, 1, -1, 0));
    });
    ASSERT_NE(DataItem(1), nullptr);
    auto* graph = dynamic_cast<CF0DataGraphView*>(DataItem(1)->GetDataGraph());
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetSeriesKind(), 1);
    CGColouredLine* lines = graph->GetLimitLines();
    ASSERT_NE(lines, nullptr);
    BOOL active = TRUE;
    lines->GetActive(0, active);
    EXPECT_FALSE(active);
    for (int line = 1; line < data_graph_view::kLimitLineCount; ++line) {
        ASSERT_TRUE(lines->GetActive(line, active));
        EXPECT_TRUE(active) << line;
        double value = 0.0;
        lines->GetValue(line, value);
        EXPECT_DOUBLE_EQ(value, line) << line;
    }
}

TEST_F(DataPagesTest, TheStatusReadOutNamesTimeValueAndUnit)
{
    BuildF0();
    ASSERT_NE(DataItem(1), nullptr);
    auto* f0 = dynamic_cast<CF0DataGraphView*>(DataItem(1)->GetDataGraph());
    ASSERT_NE(f0, nullptr);
    const std::string time = f0->FormatReadout(60000.0, 1.234);
    EXPECT_NE(time.find("1.23 " + std::string(kalvix::ui::LoadKitString(33124).GetString())), std::string::npos) << time;
    f0->SetSeriesKind(0);
    EXPECT_NE(f0->FormatReadout(60000.0, 1.234).find("1.23 " + std::string(kalvix::ui::LoadKitString(33997).GetString())),
              std::string::npos);
    BuildValue();
    ASSERT_NE(DataItem(1), nullptr);
    const std::string value = DataItem(1)->GetDataGraph()->FormatReadout(60000.0, 12.4);
    EXPECT_NE(value.find(" 12 " + std::string(kalvix::ui::LoadKitString(33848).GetString())), std::string::npos) << value;
}

// --- the chart's rules

TEST(DataGraphViewRulesTest, AxisRangesOfEmptyAndFlatExtents)
{
    // No data: the time axis runs 0..100 with 3 % margins.
    const data_graph_view::SAxisRanges empty =
        data_graph_view::FitRanges(CZoom(CMilliseconds(2147483647), CMilliseconds(-2147483648LL), 5.0, 5.0), false, false);
    EXPECT_DOUBLE_EQ(empty.start, -3.0);
    EXPECT_DOUBLE_EQ(empty.end, 103.0);
    // A value span of 0 at v: widened to 4, then 5 % margins.
    EXPECT_DOUBLE_EQ(empty.low, 5.0 - 2.2);
    EXPECT_DOUBLE_EQ(empty.high, 5.0 + 2.2);
    // A difference converts to degrees F without the offset.
    const data_graph_view::SAxisRanges f =
        data_graph_view::FitRanges(CZoom(CMilliseconds(0), CMilliseconds(100000), 0.0, 10.0), true, true);
    EXPECT_DOUBLE_EQ(f.low, -0.9);
    EXPECT_DOUBLE_EQ(f.high, 18.9);
}

TEST(DataGraphViewRulesTest, LabelFormatLegendAndHint)
{
    struct Case
    {
        double highest;
        const char* format;
    };
    for (const Case& c : {Case{10.0, "###0.0#"}, Case{100.0, "####0.0#"}, Case{1000.0, "#####0.0#"},
                          Case{5000.0, "######0.0#"}, Case{-3.0, "###0.0#"}})
        EXPECT_EQ(data_graph_view::ValueAxisFormat("###0.0#", c.highest), c.format) << c.highest;
    EXPECT_EQ(data_graph_view::LegendText("Overlay 1", "#3", "", "Top"), "Overlay 1 #3 Top");
    EXPECT_EQ(data_graph_view::LegendText("", "#3", "Base", ""), "#3 (Base)");
    EXPECT_TRUE(data_graph_view::IsNearEnoughForHint(13.0, 10.0, 100.0));
    EXPECT_FALSE(data_graph_view::IsNearEnoughForHint(13.01, 10.0, 100.0));
    EXPECT_FALSE(data_graph_view::IsNearEnoughForHint(10.0, 10.0, 0.0));
}

} // namespace data_pages_test
