/*
 * Turns what is shown of a run into an ordered list of named values and finds where two such lists
 * part. A take reads the model first, then the graph's zoom, then walks the analysis pages, and
 * last prints and exports through the application's own commands. Those commands open modal
 * dialogs, so a handler that answers them is in place before the command is triggered. Lists are
 * compared by position, so the order in which values are added matters as much as their names.
 */
#include "kalvix/app/ui/tests/reopen/what_the_run_shows.h"

#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_ui_fixture.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/views/select_multiple_analyses_dlg.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "grid/grid.h"
#include "platform/ui/command.h"
#include "platform/ui/modal_loop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>

namespace reopen_rule {

// Entries are paired by index, not looked up by name, so an extra entry shows up where the lists
// first go out of step, with both names: ("a", "1") against ("b", "1") gives a: "1" before, b: "1"
// after. Both lists are copies, so the erasing leaves the caller's takes whole.
std::string FirstDifference(Shown before, Shown after, const std::string& leaveOut)
{
    // Erasing comes before the pairing so that the remaining entries line up again. The test is on
    // the prefix: "page 1" also takes out "page 10 grid 0 size". An empty prefix would match every
    // name, hence the guard.
    if (!leaveOut.empty())
        for (Shown* take : {&before, &after})
            std::erase_if(*take, [&leaveOut](const auto& value) { return value.first.rfind(leaveOut, 0) == 0; });
    const size_t n = std::min(before.size(), after.size());
    for (size_t i = 0; i < n; ++i)
        if (before[i] != after[i])
            return before[i].first + ": \"" + before[i].second + "\" before, " +
                   (after[i].first == before[i].first ? "" : after[i].first + ": ") + "\"" + after[i].second +
                   "\" after";
    // The first n entries agree here, so entry n exists in the longer list only. Takes of 3 and 5
    // entries give "value 3", counted from 0, as "only after".
    if (before.size() != after.size())
        return "value " + std::to_string(n) + ": " +
               (before.size() > n ? before[n].first + " only before" : after[n].first + " only after");
    return {};
}

void WaitForResults(CKalvixDoc* doc)
{
    // Events are pumped in slices of about 10 ms rather than slept through, so that work queued to
    // this thread goes on. When the time is up the function returns without reporting it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (doc->IsCalculatingResults() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

namespace {

void Command(UINT id)
{
    CCommandRouter::Instance().Action(id)->trigger();
    QApplication::processEvents();
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps the line ends as written. A file that cannot be opened gives an empty
    // text, which the take's expectation on the export then reports.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every result grid of every page of the analysis pane, cell by cell
// (each page shown first, as the user clicks its tab).
void TakeGrids(CMainFrame* frame, CKalvixDoc* doc, Shown& shown)
{
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    if (analyses == nullptr)
        return;
    // The count goes in ahead of the pages, so a page gained or lost is reported as such and not
    // as some shifted cell.
    shown.emplace_back("pages", std::to_string(analyses->GetPageCount()));
    for (int p = 0; p < analyses->GetPageCount(); ++p) {
        analyses->ShowPage(p, 0);
        // Cells are read only after this wait, so that they hold results and not a state halfway
        // through the calculation.
        WaitForResults(doc);
        CAnalysisViewPage* page = analyses->GetPage(p);
        if (page == nullptr)
            continue;
        const std::string name = "page " + std::to_string(p);
        int g = 0;
        for (CGXGrid* grid : page->findChildren<CGXGrid*>()) {
            const std::string at = name + " grid " + std::to_string(g++);
            // The size precedes the cells for the same reason as the page count: a grid that grew
            // by a row differs here first.
            shown.emplace_back(at + " size",
                               std::to_string(grid->GetRowCount()) + "x" + std::to_string(grid->GetColCount()));
            // Both bounds are inclusive and start at 0, so a 2x3 grid adds 3 * 4 = 12 cell
            // entries.
            for (int row = 0; row <= grid->GetRowCount(); ++row)
                for (int col = 0; col <= grid->GetColCount(); ++col)
                    shown.emplace_back(at + " cell " + std::to_string(row) + "," + std::to_string(col),
                                       grid->GetValueRowCol(row, col).GetString());
        }
    }
    // Back to the first page, so that the printing and the export that follow start from the same
    // page in each take.
    analyses->ShowPage(0, 0);
    QApplication::processEvents();
}
// The printed report's text, without the time it was printed at.
std::string Report(const std::string& folder, const std::string& name)
{
    // Matches 9:05 as well as 14:32:10. Whatever has that shape is masked, so a duration printed
    // as 3:45 is left out of the comparison too.
    static const std::regex clock("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
    return std::regex_replace(PrintedText(folder, name), clock, "<time>");
}
// What the user sees of the current run now.
} // namespace

std::string PrintedText(const std::string& folder, const std::string& name)
{
    // The handler stays in force until the function returns and so covers the dialog that the
    // command opens. A dialog of another kind is rejected, which keeps the test from waiting for a
    // user.
    kalvix::ui::CScopedModalLoopHandler dialogs([&folder, &name](QDialog& opened) {
        auto* pdf = qobject_cast<CPrintToPdfDlg*>(&opened);
        if (pdf == nullptr)
            return static_cast<int>(QDialog::Rejected);
        pdf->GetFolderEdit()->setText(QString::fromStdString(folder + "/"));
        pdf->GetNameEdit()->setText(QString::fromStdString(name));
        pdf->OnOK();
        return pdf->result();
    });
    Command(ID_PRINT_TO_PDF);
    return app_ui_fixture::PdfText(folder + "/" + name + ".pdf");
}

std::string CsvExport(const std::string& folder, const std::string& name)
{
    const std::string base = folder + "/" + name;
    // One handler answers two dialogs: OnSelectAnalyses below asks for the sets in a dialog of its
    // own, which comes back to the first branch.
    kalvix::ui::CScopedModalLoopHandler dialogs([&base](QDialog& opened) {
        // The choice of results sets: all of them.
        if (auto* sets = qobject_cast<CSelectMultipleAnalysesDlg*>(&opened)) {
            sets->OnSelectAll();
            sets->OnOK();
            return sets->result();
        }
        auto* dialog = qobject_cast<CResultsExportDlg*>(&opened);
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        dialog->GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_ANALYSIS_RESULTS)->setChecked(true);
        dialog->GetDlgItemAs<QRadioButton>(CResultsExportDlg::IDC_CSV)->setChecked(true);
        dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->setChecked(true);
        dialog->UpdateControls();
        // Every results set of the run, not only the page shown.
        dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_CHOSEN_SETS)->setChecked(true);
        dialog->OnSelectAnalyses();
        // The base is already a full path, so the run's own folder is switched off before the name
        // is typed.
        dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RUN_FOLDER)->setChecked(false);
        dialog->UpdateFileControls();
        dialog->GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->setText(QString::fromStdString(base));
        dialog->OnOK();
        return dialog->result();
    });
    Command(ID_RESULTS_EXPORT);
    return FileText(base + ".csv");
}

// Without a run the take is the single entry "run" = "none", so two such takes agree. The report
// and the export get different suffixes to the name, and takes that share a folder need different
// names to keep their files.
Shown TakeWhatTheRunShows(CMainFrame* frame, CKalvixDoc* doc, const std::string& folder, const std::string& name)
{
    Shown shown;
    const CVekfile* run = doc->GetVekfile();
    shown.emplace_back("run", run != nullptr ? "open" : "none");
    if (run == nullptr)
        return shown;
    shown.emplace_back("overlays", std::to_string(run->GetOverlayCount()));
    // The zones' set temperatures, as the process set-up shows them.
    if (const CRecipe* recipe = run->GetRecipe()) {
        const COvenSettings& settings = recipe->GetOvenSettings();
        for (int zone = 0; zone < settings.GetZoneCount(); ++zone) {
            CDegreesC first;
            CDegreesC second;
            int timed = 0;
            // A zone whose settings cannot be read adds no entry. Names count from 1, so zone 0 is
            // "set-up zone 1".
            if (settings.GetZoneSettings(zone, first, second, timed))
                shown.emplace_back("set-up zone " + std::to_string(zone + 1),
                                   std::to_string(first.GetCelsius()) + " / " +
                                       std::to_string(second.GetCelsius()));
        }
    }
    if (const SGraphZooms* zooms = frame->GetGraphView()->GetCurrentZoomEntry()) {
        const CZoom& zoom = zooms->current.zoom;
        std::ostringstream extents;
        extents << zoom.GetStartTime().GetMilliseconds() << ".." << zoom.GetEndTime().GetMilliseconds() << " ms, "
                << zoom.GetLowValue() << ".." << zoom.GetHighValue();
        shown.emplace_back("graph extents", extents.str());
    }
    TakeGrids(frame, doc, shown);
    const std::string printed = Report(folder, name + " report");
    // An EXPECT because gtest's ASSERT macros need a function returning void. An empty report adds
    // no lines and the take goes on to the export.
    EXPECT_FALSE(printed.empty()) << "the report is printed (pdftotext reads it)";
    std::istringstream report(printed);
    int line = 0;
    for (std::string text; std::getline(report, text);)
        shown.emplace_back("report line " + std::to_string(++line), text);
    const std::string exported = CsvExport(folder, name + " export");
    EXPECT_FALSE(exported.empty()) << "the results are exported";
    std::istringstream csv(exported);
    line = 0;
    for (std::string text; std::getline(csv, text);)
        shown.emplace_back("CSV line " + std::to_string(++line), text);
    return shown;
}

} // namespace reopen_rule
