// What File > Print to PDF prints is what the results pages show: the
// sample run with two runs opened over it as overlays and a reading edited in
// Edit Run Points, every value of every analysis' grid on its results page
// found in the printed report (read with pdftotext) and in the results
// export, over the whole run and again after a drag-zoom, when the report
// and the export also say which part of the run the results cover.
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/app/ui/tests/reopen/run_commands.h"
#include "kalvix/app/ui/tests/reopen/what_the_run_shows.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/analysis/pass_fail_verdict.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/parameters/alarm_parameters.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/sample_run.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/printview/report_types.h"
#include "kalvix/reports/ui/settings/print_options_property_sheet_dlg.h"
#include "kalvix/reports/ui/settings/print_options_sections_dlg.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "grid/grid.h"
#include "platform/chart/graph.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/qt_convert.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace printed_as_shown_test {

using namespace app_startup_fixture;
using reopen_rule::WaitForResults;
namespace fs = std::filesystem;

constexpr int kPeakDifferenceType = 6;
constexpr int kBakeChartType = 11;

void Command(UINT id)
{
    CCommandRouter::Instance().Action(id)->trigger();
    QApplication::processEvents();
}



// How often each word stands in a text (split at blanks, the CSV's
// separators and quotes).
std::map<std::string, int> Words(const std::string& text)
{
    std::map<std::string, int> words;
    static const std::regex word(R"([^\s,;"]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        ++words[it->str()];
    return words;
}

// A value the grid shows: a number, a time or a temperature as it is
// written (no letters).
bool IsValue(const std::string& text)
{
    static const std::regex value(R"(-?[0-9]+([.:][0-9]+)*)");
    return std::regex_match(text, value);
}

struct SShownValue
{
    std::string where;   // page title, row and column
    std::string text;
};

// Every value of every grid of every results page, each page shown as the
// user clicks its tab; the peak difference page's values apart.
std::vector<SShownValue> ShownValues(CMainFrame* frame, CKalvixDoc* doc, std::vector<std::string>* peakDifference,
                                     std::vector<std::string>* headings)
{
    std::vector<SShownValue> values;
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    for (int p = 0; analyses != nullptr && p < analyses->GetPageCount(); ++p) {
        analyses->ShowPage(p, 0);
        WaitForResults(doc);
        CAnalysisViewPage* page = analyses->GetPage(p);
        if (page == nullptr)
            continue;
        const CResultsSet* set = page->GetResultsSet();
        const CAnalysis* first = set != nullptr ? set->GetAnalysis(0) : nullptr;
        const bool peak = first != nullptr && first->GetType() == kPeakDifferenceType;
        // The bake chart's data page lists the chart's curves, point by
        // point: the bake chart report prints them, not this report.
        if (first != nullptr && first->GetType() == kBakeChartType)
            continue;
        const std::string title = "page " + std::to_string(p) + " (" + std::string(page->GetTitle().GetString()) + ")";
        for (CGXGrid* grid : page->findChildren<CGXGrid*>())
            for (int row = 0; row <= grid->GetRowCount(); ++row)
                for (int col = 1; col <= grid->GetColCount(); ++col) {
                    // A merged cell is read once, at its top left; a range
                    // bar's ends are drawn, not written.
                    CGXRange covered;
                    if (grid->GetCoveredCellsRowCol(row, col, covered) &&
                        (covered.top != static_cast<ROWCOL>(row) || covered.left != static_cast<ROWCOL>(col)))
                        continue;
                    CGXStyle style;
                    grid->ComposeStyleRowCol(row, col, &style);
                    if (style.GetControl() == GX_IDS_CTRL_RANGE)
                        continue;
                    const std::string text = grid->GetValueRowCol(row, col).GetString();
                    if (peak && row == 0 && headings != nullptr)
                        headings->push_back(text);
                    if (!IsValue(text))
                        continue;
                    values.push_back({title + " row " + std::to_string(row) + " column " + std::to_string(col), text});
                    if (peak && peakDifference != nullptr)
                        peakDifference->push_back(text);
                }
    }
    if (analyses != nullptr)
        analyses->ShowPage(0, 0);
    QApplication::processEvents();
    return values;
}

// The values shown that the text holds fewer times than the results pages
// show them, one a line with where the page shows it ("" when none).
std::string MissingFrom(const std::string& text, const std::vector<SShownValue>& shown)
{
    std::map<std::string, int> left = Words(text);
    std::string missing;
    for (const SShownValue& value : shown)
        if (--left[value.text] < 0)
            missing += value.where + ": " + value.text + "\n";
    return missing;
}

class PrintedAsShown : public StartupTest
{
protected:
    CMainFrame* Start(FakeApp& app)
    {
        const std::string path = folder.Path("Run.vek");
        fs::copy_file(fs::path(KALVIX_PROGRAM_DIR) / "Samples" / "Sample Oven Run.vek", path,
                      fs::copy_options::overwrite_existing);
        app.englishPack = &english.english;
        // Null unless the program starts in English on the run.
        if (!english.Loaded() || !app.InitInstance({CString(path.c_str())}) ||
            app.GetDocument()->GetVekfile() == nullptr)
            return nullptr;
        CMainFrame* frame = app.GetMainFrame();
        frame->resize(1200, 800);
        frame->show();
        QApplication::processEvents();
        WaitForResults(app.GetDocument());
        return frame;
    }
    // File > Open Run as Overlay on a copy of the sample.
    void OpenOverlay(const std::string& name)
    {
        const std::string path = folder.Path(name);
        fs::copy_file(fs::path(KALVIX_PROGRAM_DIR) / "Samples" / "Sample Oven Run.vek", path,
                      fs::copy_options::overwrite_existing);
        reopen_rule::OpenOverlay(path);
    }
    // The program's window, its document and RunB, all null unless the
    // program starts in English on RunB with both overlays.
    struct SStarted
    {
        CMainFrame* frame = nullptr;
        CKalvixDoc* doc = nullptr;
        CVekfile* run = nullptr;
    };
    // RunB with RunA (5 degrees cooler) and Line3_Run4 (1 degree warmer)
    // opened over it as overlays; RunB's #1 starts at 300.
    SStarted StartWithTwoOverlays(FakeApp& app)
    {
        const double shifts[] = {5.0, 0.0, 6.0};
        const char* names[] = {"RunB.vek", "RunA.vek", "Line3_Run4.vek"};
        for (int r = 0; r < 3; ++r) {
            const double shift = shifts[r];
            const bool spike = r == 0;
            std::unique_ptr<CVekfile> made = MakeSampleRun(
                3, 300,
                [shift, spike](int p, int i) {
                    return spike && p == 0 && i == 0 ? 300.0 : SampleOvenReading(p, i, 300) + shift;
                },
                true);
            if (!WriteSampleRun(made.get(), folder.Path(names[r]).c_str()))
                return {};
        }
        app.englishPack = &english.english;
        if (!english.Loaded() || !app.InitInstance({CString(folder.Path(names[0]).c_str())}))
            return {};
        CMainFrame* frame = app.GetMainFrame();
        frame->resize(1200, 800);
        frame->show();
        CKalvixDoc* doc = app.GetDocument();
        WaitForResults(doc);
        for (int r = 1; r < 3; ++r) {
            reopen_rule::OpenOverlay(folder.Path(names[r]));
            WaitForResults(doc);
        }
        CVekfile* run = doc->GetVekfile();
        if (run == nullptr || run->GetOverlayCount() != 2)
            return {};
        return {frame, doc, run};
    }
    // Edit > Edit Run Points: the first reading of probe 1 typed, then OK.
    static void EditFirstReading(const char* text)
    {
        kalvix::ui::CScopedModalLoopHandler handler([text](QDialog& opened) {
            auto* dialog = qobject_cast<CEditVekfilePointsDlg*>(&opened);
            if (dialog == nullptr)
                return static_cast<int>(QDialog::Rejected);
            dialog->GetGrid()->SetValueRange(CGXRange(1, 1), CString(text));
            dialog->OnOK();
            return dialog->result();
        });
        Command(ID_EDIT_RUN_POINTS);
    }
    // A rubber band drawn over the second quarter of the profile chart.
    static void DragZoom(CMainFrame* frame)
    {
        CGraph* chart = frame->GetGraphView()->GetProfileChart();
        ASSERT_NE(chart, nullptr);
        chart->GetPicture();
        const CRect plot = chart->GetPlotRect();
        ASSERT_GT(plot.Width(), 200);
        const long x0 = plot.left + plot.Width() / 4, x1 = plot.left + plot.Width() / 2;
        const long y0 = plot.top + plot.Height() / 8, y1 = plot.top + plot.Height() * 7 / 8;
        chart->ChartMouseDown(1, 0, x0, y0);
        chart->ChartMouseMove(0, x1, y1);
        chart->ChartMouseUp(1, 0, x1, y1);
        QApplication::processEvents();
    }

    // The window of the zoom as the results name it: "2:00.00 to 5:00.00"
    // ("" without the units).
    static std::string ZoomWindowText(CMainFrame* frame, CKalvixDoc* doc)
    {
        const CZoom& window = doc->GetVekfile()->GetUserZoom();
        const CUnitsFormatter* units = frame->GetKalvixView()->GetAnalysisView()->GetUnitsFormatter();
        return units != nullptr ? units->FormatTime(window.GetStartTime()) + " to " + units->FormatTime(window.GetEndTime())
                                : std::string();
    }
    // File > Print Setup: the report's run details block ticked off on its
    // sections page, then OK.
    static void LeaveOutRunDetails()
    {
        bool unticked = false;
        kalvix::ui::CScopedModalLoopHandler sheets([&unticked](QDialog& dialog) {
            auto* sheet = qobject_cast<CPrintOptionsPropertySheetDlg*>(&dialog);
            if (sheet == nullptr)
                return static_cast<int>(QDialog::Rejected);
            for (int i = 0; i < sheet->GetPageCount(); ++i) {
                auto* sections = qobject_cast<CPrintOptionsSectionsDlg*>(sheet->GetPage(i));
                if (sections == nullptr)
                    continue;
                sheet->SetActivePage(sections);
                const std::vector<unsigned>& codes = sections->GetItemCodes();
                for (std::size_t row = 0; row < codes.size(); ++row)
                    if (codes[row] == ITEM_RUN_DETAILS) {
                        sections->GetItemsGrid()->SetTick(static_cast<ROWCOL>(row + 1), 1, FALSE);
                        sections->OnItemChecked(static_cast<int>(row + 1));
                        unticked = true;
                    }
            }
            sheet->OnOK();
            return sheet->result();
        });
        Command(ID_PRINT_SETUP_SHEET);
        EXPECT_TRUE(unticked) << "the sections page lists the run details";
    }

    setup_ui_test::SScopedEnglishTexts english;
};

// A report printed without its run details block still says, above the
// results of each page that has any, which part of the run they cover: the
// zoom window, once the run is zoomed; and every value shown still prints.
TEST_F(PrintedAsShown, WithoutTheRunDetailsTheResultsPagesNameTheZoomWindow)
{
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app);
    ASSERT_NE(frame, nullptr) << "the program starts on the sample, in English";
    CKalvixDoc* doc = app.GetDocument();
    LeaveOutRunDetails();
    const std::string whole = reopen_rule::PrintedText(folder.Folder(), "no details whole");
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(whole.find("Operator"), std::string::npos) << "no run details block";
    EXPECT_EQ(whole.find("Results over"), std::string::npos) << "the whole run needs no note";

    DragZoom(frame);
    WaitForResults(doc);
    ASSERT_EQ(doc->GetVekfile()->GetZoomMode(), 3);
    const std::vector<SShownValue> shown = ShownValues(frame, doc, nullptr, nullptr);
    const std::string printed = reopen_rule::PrintedText(folder.Folder(), "no details zoomed");
    ASSERT_FALSE(printed.empty());
    const std::string window = ZoomWindowText(frame, doc);
    ASSERT_FALSE(window.empty());
    const std::string note = "Results over the part of the run zoomed on the graph: " + window;
    // Page by page (pdftotext ends each with a form feed): every page that
    // prints a shown value of the results carries the note.
    int pagesWithResults = 0;
    std::istringstream pages(printed);
    int number = 0;
    for (std::string page; std::getline(pages, page, '\f');) {
        ++number;
        const std::map<std::string, int> words = Words(page);
        // A page of results shows several of the values (a graph's axis
        // may happen to share one).
        std::set<std::string> found;
        for (const SShownValue& value : shown)
            if (value.text.find('.') != std::string::npos && words.count(value.text) > 0)
                found.insert(value.text);
        if (found.size() < 3)
            continue;
        ++pagesWithResults;
        EXPECT_NE(page.find(note), std::string::npos) << "page " << number << ":\n" << page;
    }
    EXPECT_GT(pagesWithResults, 0);
    EXPECT_EQ(MissingFrom(printed, shown), "") << "values shown but not printed";
    frame->hide();
    app.ExitInstance();
}

// Two overlays and an edited reading: the peak difference compares each
// probe with the same probe of the overlays, on its page, in the report and
// in the export alike, under the same heading; every other analysis' values
// are printed and exported as shown. Zoomed, the results cover the zoom on
// every page, and the report and the export name that window.
TEST_F(PrintedAsShown, EveryAnalysisPrintsAndExportsTheValuesItsPageShowsWholeAndZoomed)
{
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app);
    ASSERT_NE(frame, nullptr) << "the program starts on the sample, in English";
    CKalvixDoc* doc = app.GetDocument();
    OpenOverlay("Second.vek");
    OpenOverlay("Third.vek");
    ASSERT_EQ(doc->GetVekfile()->GetOverlayCount(), 2);
    EditFirstReading("300");
    WaitForResults(doc);

    for (const bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed ? "zoomed" : "whole run");
        const std::string name = zoomed ? "zoomed" : "whole";
        if (zoomed) {
            DragZoom(frame);
            WaitForResults(doc);
            ASSERT_EQ(doc->GetVekfile()->GetZoomMode(), 3) << "the band zoomed the run";
        }
        std::vector<std::string> peakDifference;
        std::vector<std::string> headings;
        const std::vector<SShownValue> shown = ShownValues(frame, doc, &peakDifference, &headings);
        ASSERT_FALSE(peakDifference.empty()) << "the peak difference page shows its results";
        if (!zoomed) {
            // Probe 1 of the run reads 300 at the start, the overlays'
            // probe 1 what the sample recorded: the difference is the
            // edited reading less the overlays'.
            double recorded = 0.0;
            CMilliseconds at;
            CMilliseconds interval;
            ASSERT_TRUE(doc->GetVekfile()->GetOverlay(0)->GetProbeResult(0)->GetSample(0, recorded, at, interval));
            char expected[32];
            std::snprintf(expected, sizeof expected, "%.1f", 300.0 - recorded);
            EXPECT_NE(std::find(peakDifference.begin(), peakDifference.end(), expected), peakDifference.end())
                << "probe 1 against its overlays: " << expected;
            const std::string unit = frame->GetKalvixView()->GetAnalysisView()->GetUnitsFormatter()->GetTemperatureUnitText();
            EXPECT_NE(std::find(headings.begin(), headings.end(), "Range (" + unit + ")"), headings.end())
                << "the range bars' heading on screen: " << ::testing::PrintToString(headings);
        }
        const std::string printed = reopen_rule::PrintedText(folder.Folder(), name);
        ASSERT_FALSE(printed.empty()) << "the report is printed";
        EXPECT_EQ(MissingFrom(printed, shown), "") << "values shown but not printed";
        EXPECT_NE(printed.find("Range (\xC2\xB0" "C)"), std::string::npos) << "the range bars' heading in print";
        if (!zoomed) {
            // Page 1's graph labels its time axis (in seconds) up to its
            // end: the last label is less than a step before the axis ends.
            CGraph* chart = frame->GetGraphView()->GetProfileChart();
            chart->GetPicture();
            const double end = chart->GetAxisScalesMax(atBottom) / 1000.0;
            std::smatch labels;
            static const std::regex axis(R"(((?:[0-9]+\.[0-9]+\s+)+)Time \([^)]+\))");
            ASSERT_TRUE(std::regex_search(printed, labels, axis)) << "the time axis of page 1";
            std::vector<double> times;
            std::istringstream in(labels[1].str());
            for (double t = 0; in >> t;)
                times.push_back(t);
            ASSERT_GE(times.size(), 3u) << labels[1].str();
            const double step = times[1] - times[0];
            EXPECT_LT(end - times.back(), step) << "the last label of the time axis: " << labels[1].str() << " of "
                                                 << end;
        }
        const std::string exported = reopen_rule::CsvExport(folder.Folder(), name);
        ASSERT_FALSE(exported.empty()) << "the results are exported";
        EXPECT_EQ(MissingFrom(exported, shown), "") << "values shown but not exported";
        // Which part of the run the results cover.
        const bool named = printed.find("Results over") != std::string::npos;
        EXPECT_EQ(named, zoomed) << "the report names the zoom window";
        EXPECT_EQ(exported.find("Results over") != std::string::npos, zoomed) << "the export names the zoom window";
        if (zoomed) {
            const std::string window = ZoomWindowText(frame, doc);
            ASSERT_FALSE(window.empty());
            EXPECT_NE(printed.find(window), std::string::npos) << window << "\n" << printed;
            EXPECT_NE(exported.find(window), std::string::npos) << window;
        }
    }
    frame->hide();
    app.ExitInstance();
}

// The highest reading of the run's probes inside the window.
double HighestIn(const CVekfile& run, const CZoom& window)
{
    double highest = -1e300;
    for (int k = 0; k < run.GetProbeCount(); ++k) {
        const CProbeResult* probe = run.GetProbeResult(k);
        double value = 0.0;
        CMilliseconds at, interval;
        for (int i = 0; probe != nullptr && probe->GetMeasurementType() == 0 && i < probe->GetSampleCount(); ++i)
            if (probe->GetSample(i, value, at, interval) && at >= window.GetStartTime() && at <= window.GetEndTime())
                highest = std::max(highest, value);
    }
    return highest;
}

// A run that fails, zoomed on a zone where its readings pass: the lamps'
// caption, every printed page's header and the run status stored with it
// give the whole run's "Failed", saying that the results are over the zoom;
// Zoom to Full gives the plain verdict again.
TEST_F(PrintedAsShown, AZoomedRunShowsAndPrintsTheWholeRunsVerdict)
{
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app);
    ASSERT_NE(frame, nullptr) << "the program starts on the sample, in English";
    CKalvixDoc* doc = app.GetDocument();
    EditFirstReading("300");
    WaitForResults(doc);
    CVekfile* run = doc->GetVekfile();
    // The second zone, as View > Zoom to Next Zone twice shows it.
    Command(ID_ZOOM_NEXT_ZONE);
    Command(ID_ZOOM_NEXT_ZONE);
    WaitForResults(doc);
    ASSERT_EQ(run->GetZoomMode(), 3);
    const CZoom zone = run->GetUserZoom();
    ASSERT_GT(zone.GetStartTime(), CMilliseconds(0)) << "the zone leaves the edited first reading out";
    const double inZone = HighestIn(*run, zone);
    ASSERT_LT(inZone + 1.0, 300.0);
    Command(ID_ZOOM_FULL);
    WaitForResults(doc);

    // "Maximum above" just over the zone's highest reading, for every probe.
    auto* maxMin = dynamic_cast<CMaximumMinimumAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(2, 0));
    ASSERT_NE(maxMin, nullptr) << "the sample's recipe has a maximum/minimum analysis";
    maxMin->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmMaximumAbove);
    CAlarmParameters* rule = maxMin->GetAlarmParameters(maxMin->GetAlarmParametersCount() - 1);
    rule->SetDoubleValue(inZone + 1.0);
    rule->SetActive(1);
    doc->OnVekfilePropertiesChanged(run, TRUE);
    WaitForResults(doc);
    ASSERT_EQ(run->GetRunVerdict(), 0) << "the edited 300 is above the limit";
    CGraphView* graph = frame->GetGraphView();
    EXPECT_EQ(graph->GetHeaderCaption().find("(the whole run"), std::string::npos) << graph->GetHeaderCaption();

    Command(ID_ZOOM_NEXT_ZONE);
    Command(ID_ZOOM_NEXT_ZONE);
    WaitForResults(doc);
    ASSERT_EQ(run->GetUserZoom(), zone);
    EXPECT_EQ(run->GetResultsVerdict(), 2) << "the zone's own results pass";
    EXPECT_EQ(run->GetRunVerdict(), 0);
    EXPECT_EQ(run->GetStoredRunStatus(), 0) << "the run status kept with the run is the whole run's";
    EXPECT_EQ(graph->GetHeaderKind(), 0) << "the lamps";
    const std::string caption = graph->GetHeaderCaption();
    EXPECT_NE(caption.find("Failed (the whole run; results over the zoom)"), std::string::npos) << caption;
    EXPECT_EQ(caption.find("Passed"), std::string::npos) << caption;

    const std::string printed = reopen_rule::PrintedText(folder.Folder(), "zoomed verdict");
    ASSERT_FALSE(printed.empty());
    std::istringstream pages(printed);
    int number = 0;
    for (std::string page; std::getline(pages, page, '\f');) {
        if (page.find_first_not_of(" \n") == std::string::npos)
            continue;
        ++number;
        EXPECT_NE(page.find("Failed (the whole run; results over the zoom)"), std::string::npos)
            << "page " << number << ":\n" << page;
        EXPECT_EQ(page.find("Passed"), std::string::npos) << "page " << number << ":\n" << page;
    }
    EXPECT_GE(number, 2);

    Command(ID_ZOOM_FULL);
    WaitForResults(doc);
    EXPECT_EQ(run->GetRunVerdict(), 0);
    EXPECT_EQ(graph->GetHeaderCaption().find("(the whole run"), std::string::npos) << graph->GetHeaderCaption();
    EXPECT_NE(graph->GetHeaderCaption().find(PassFailVerdictText(0)), std::string::npos) << graph->GetHeaderCaption();
    frame->hide();
    app.ExitInstance();
}

// The cells of the grid of an analysis' page as shown: the heading of each column and every
// row's probe and values, one line a row, the cells apart by " | ".
std::vector<std::string> GridLines(CMainFrame* frame, CKalvixDoc* doc, int analysisType)
{
    std::vector<std::string> lines;
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    for (int p = 0; analyses != nullptr && p < analyses->GetPageCount(); ++p) {
        CAnalysisViewPage* page = analyses->GetPage(p);
        const CResultsSet* set = page != nullptr ? page->GetResultsSet() : nullptr;
        const CAnalysis* first = set != nullptr ? set->GetAnalysis(0) : nullptr;
        if (first == nullptr || first->GetType() != analysisType)
            continue;
        analyses->ShowPage(p, 0);
        WaitForResults(doc);
        for (CGXGrid* grid : page->findChildren<CGXGrid*>())
            for (int row = 0; row <= grid->GetRowCount(); ++row) {
                std::string line;
                for (int col = 0; col <= grid->GetColCount(); ++col)
                    line += (col > 0 ? " | " : "") + kalvix::ui::ToQString(grid->GetValueRowCol(row, col)).toStdString();
                lines.push_back(line);
            }
        break;
    }
    return lines;
}

// The area of each probe of a run above its own lowest reading, by the
// trapezoid rule on its readings (in degrees × milliseconds).
std::vector<double> OwnAreas(const CVekfile& run)
{
    double lowest = 1e300;
    for (int k = 0; k < run.GetProbeCount(); ++k) {
        double value = 0.0;
        CMilliseconds at, interval;
        for (int i = 0; i < run.GetProbeResult(k)->GetSampleCount(); ++i)
            if (run.GetProbeResult(k)->GetSample(i, value, at, interval))
                lowest = std::min(lowest, value);
    }
    std::vector<double> areas;
    for (int k = 0; k < run.GetProbeCount(); ++k) {
        double area = 0.0, previous = 0.0, value = 0.0;
        CMilliseconds at, interval;
        for (int i = 0; i < run.GetProbeResult(k)->GetSampleCount(); ++i) {
            if (!run.GetProbeResult(k)->GetSample(i, value, at, interval))
                continue;
            if (i > 0)
                area += static_cast<double>(interval.GetMilliseconds()) * ((previous - lowest) + (value - lowest)) / 2;
            previous = value;
        }
        areas.push_back(area);
    }
    return areas;
}

// Three runs a few degrees apart, two of them overlays: each row of the area
// grid holds its own run's area above its own run's lowest reading, and each
// run's heading names its own base.
TEST_F(PrintedAsShown, TheAreasOfOverlaysAreTheirOwn)
{
    FakeApp app(folder.Folder());
    const auto [frame, doc, run] = StartWithTwoOverlays(app);
    ASSERT_NE(frame, nullptr);
    const std::vector<std::string> lines = GridLines(frame, doc, 12);
    ASSERT_FALSE(lines.empty()) << "the program has an area under curve page";
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    const std::vector<const CVekfile*> runs{run, run->GetOverlay(0), run->GetOverlay(1)};
    const CUnitsFormatter* units = frame->GetKalvixView()->GetAnalysisView()->GetUnitsFormatter();
    // Each row by its label: "#2 (°C)" the run's, "#2 (°C) (run 1)" the
    // first overlay's.
    static const std::regex label(R"(^#([0-9]+) \([^)]*\)\s*(?:\(run ([0-9]+)\))?\s*\| (\S+))");
    int rows = 0;
    for (const std::string& line : lines) {
        std::smatch m;
        if (!std::regex_search(line, m, label))
            continue;
        ++rows;
        const int probe = std::stoi(m[1].str());
        const int r = m[2].matched ? std::stoi(m[2].str()) : 0;
        ASSERT_LT(r, 3) << line;
        const std::vector<double> areas = OwnAreas(*runs[static_cast<size_t>(r)]);
        ASSERT_LE(probe, static_cast<int>(areas.size())) << line;
        EXPECT_EQ(m[3].str(), units->FormatTemperatureTime(areas[static_cast<size_t>(probe - 1)])) << line << "\n" << all;
    }
    EXPECT_EQ(rows, 9) << all;
    // The heading names each run's base: 27, 22 and 28 degrees.
    EXPECT_NE(all.find("above 27.0"), std::string::npos) << all;
    EXPECT_NE(all.find("(run 1) above 22.0"), std::string::npos) << all;
    EXPECT_NE(all.find("(run 2) above 28.0"), std::string::npos) << all;
    // The printed heading names them alike.
    const std::string printed = reopen_rule::PrintedText(folder.Folder(), "areas");
    ASSERT_FALSE(printed.empty());
    for (const char* level : {"above 27.0", "(run 1) above 22.0", "(run 2) above 28.0"})
        EXPECT_NE(printed.find(level), std::string::npos) << level << "\n" << printed;
    frame->hide();
    app.ExitInstance();
}

// The lines of the printed peak difference tables (pdftotext -layout),
// from each "Peak Difference" title to the page's end.
std::vector<std::string> PrintedPeakDifferenceLines(const std::string& pdf)
{
    const std::string text = app_ui_fixture::PdfText(pdf, true);
    std::vector<std::string> lines;
    bool inside = false;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find('\f') != std::string::npos || line.find("Kalvix Version") != std::string::npos)
            inside = false;
        // "Difference" may come with its "ff" as one letter.
        if (line.find("Peak Di") != std::string::npos && line.find("erence") != std::string::npos)
            inside = true;
        else if (inside)
            lines.push_back(line);
    }
    return lines;
}

// Two overlays, the peak difference comparing each probe with the same
// probe of the overlays: every printed row is the row its page shows, the
// labels in the same order and each difference beside the probe it is of.
TEST_F(PrintedAsShown, ThePrintedPeakDifferenceRowsAreTheScreensRows)
{
    FakeApp app(folder.Folder());
    const auto [frame, doc, run] = StartWithTwoOverlays(app);
    ASSERT_NE(frame, nullptr);
    static const std::regex shownRow(R"(^#([0-9]+) (\([^)]*\)(?: \(run [0-9]+\))?)\s*\| ([^|]*) \| ([^|]*) \| (.*)$)");
    std::vector<std::string> labels;
    std::vector<std::pair<int, std::string>> blocks;   // probe number, time of the difference
    std::string all;
    for (const std::string& line : GridLines(frame, doc, kPeakDifferenceType)) {
        all += line + "\n";
        std::smatch m;
        if (!std::regex_search(line, m, shownRow))
            continue;
        labels.push_back("#" + m[1].str() + " " + m[2].str());
        if (!m[5].str().empty())
            blocks.emplace_back(std::stoi(m[1].str()), m[5].str());
    }
    ASSERT_EQ(labels.size(), 9u) << all;
    ASSERT_EQ(blocks.size(), 3u) << "each probe compared across the runs\n" << all;
    EXPECT_EQ(labels[1], "#1 (\xC2\xB0" "C) (run 1)") << "the page lists each probe with its overlays\n" << all;

    reopen_rule::PrintedText(folder.Folder(), "peak difference");
    const std::vector<std::string> printed = PrintedPeakDifferenceLines(folder.Path("peak difference.pdf"));
    std::string shown;
    for (const std::string& line : printed)
        shown += line + "\n";
    static const std::regex label(R"(^\s*#([0-9]+) (\([^)]*\)(?: \(run [0-9]+\))?))");
    std::vector<std::string> printedLabels;
    std::vector<int> numbers;   // each line's probe number, 0 without a label
    for (const std::string& line : printed) {
        std::smatch m;
        const bool labelled = std::regex_search(line, m, label);
        if (labelled)
            printedLabels.push_back("#" + m[1].str() + " " + m[2].str());
        numbers.push_back(labelled ? std::stoi(m[1].str()) : 0);
    }
    EXPECT_EQ(printedLabels, labels) << shown;
    // Each difference's time stands on its probe's line, or between two
    // lines of its probe (equal spreads give several the same time: the
    // printed times, each with the probe it stands by, are the page's; a
    // probe's rows continued on the next page repeat its difference).
    static const std::regex timeAtEnd(R"([0-9:]+\.[0-9]{2}$)");
    std::vector<std::pair<int, std::string>> printedBlocks;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        std::smatch m;
        if (!std::regex_search(printed[i], m, timeAtEnd))
            continue;
        int above = numbers[i], below = numbers[i];
        for (std::size_t k = i; above == 0 && k-- > 0;)
            above = numbers[k];
        for (std::size_t k = i + 1; below == 0 && k < printed.size(); ++k)
            below = numbers[k];
        printedBlocks.emplace_back(above == below ? above : -1, m.str());
    }
    std::sort(printedBlocks.begin(), printedBlocks.end());
    printedBlocks.erase(std::unique(printedBlocks.begin(), printedBlocks.end()), printedBlocks.end());
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(printedBlocks, blocks) << "each difference's time by its probe (-1: between two probes)\n" << shown;
    frame->hide();
    app.ExitInstance();
}

// "Maximum above" just under the warmer overlay's peak: the run's own #1
// (300 at its start) and the warmer overlay's probes break it; the report's
// alarms list names both, the overlay's probes with their run, as the grid
// marks their cells.
TEST_F(PrintedAsShown, TheReportsAlarmsListTheOverlaysToo)
{
    FakeApp app(folder.Folder());
    const auto [frame, doc, run] = StartWithTwoOverlays(app);
    ASSERT_NE(frame, nullptr);
    const CZoom whole = run->GetFullZoom();
    const double cooler = HighestIn(*run->GetOverlay(0), whole);
    const double warmer = HighestIn(*run->GetOverlay(1), whole);
    ASSERT_LT(cooler + 1.0, warmer);
    auto* maxMin = dynamic_cast<CMaximumMinimumAnalysisParameters*>(run->GetRecipe()->FindAnalysisParameters(2, 0));
    ASSERT_NE(maxMin, nullptr);
    maxMin->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmMaximumAbove);
    CAlarmParameters* rule = maxMin->GetAlarmParameters(maxMin->GetAlarmParametersCount() - 1);
    rule->SetDoubleValue(warmer - 0.5);
    rule->SetActive(1);
    doc->OnVekfilePropertiesChanged(run, TRUE);
    WaitForResults(doc);
    EXPECT_GT(run->GetAlarmCount(false), 0) << "the run's own #1";
    EXPECT_GT(run->GetOverlay(1)->GetAlarmCount(false), 0) << "the warmer overlay keeps its alarms";
    EXPECT_EQ(run->GetOverlay(0)->GetAlarmCount(false), 0) << "the cooler overlay stays under the limit";
    const std::string printed = reopen_rule::PrintedText(folder.Folder(), "alarms");
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(printed.find("(Line3_Run4)"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("(RunA)"), std::string::npos) << printed;
    frame->hide();
    app.ExitInstance();
}

} // namespace printed_as_shown_test
