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
#include "kalvix/app/ui/tests/reopen/what_the_run_shows.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/model/probes/probe_result.h"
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
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                paths.push_back(path.c_str());
                return true;
            });
        Command(ID_OPEN_RUN_AS_OVERLAY);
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

} // namespace printed_as_shown_test
