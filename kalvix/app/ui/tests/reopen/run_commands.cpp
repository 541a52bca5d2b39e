/*
 * Drives the application's own commands and reads back what its result pages show. The command
 * helpers install a scoped handler that answers the file chooser or modal dialog, trigger the
 * routed action, and then let Qt process pending events; the handler has to be in place before the
 * trigger. The reading helpers find pages by analysis type, show them, process events, collect
 * text from the grids inside, and return to page 0. Exporting joins the two: the page is shown
 * first, the export command runs on it, and the written file is read back. The visible tab is
 * therefore shared state that these functions change.
 */
#include "kalvix/app/ui/tests/reopen/run_commands.h"

#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/data_grids.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/import/data_import_dlg.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace reopen_rule {

void OpenOverlay(const std::string& path)
{
    // The handler captures path by reference and stays installed until this function returns, so
    // it covers the trigger below. It supplies exactly one path and returns true, leaving the
    // chooser's int argument as it came in.
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(path.c_str());
            return true;
        });
    CCommandRouter::Instance().Action(ID_OPEN_RUN_AS_OVERLAY)->trigger();
    QApplication::processEvents();
}

// Looks twice, in order of preference. A page whose set starts with the wanted type wins, even if
// an earlier page holds that type further in. With sets {A, B} on page 0 and {B} on page 1, asking
// for B gives page 1; without page 1, the second pass gives page 0. Returns null when neither pass
// matches or there is no analysis view. The frame must already have its view.
CAnalysisViewPage* ResultsPage(CMainFrame* frame, int analysisType)
{
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    for (int i = 0; analyses != nullptr && i < analyses->GetPageCount(); ++i) {
        CAnalysisViewPage* page = analyses->GetPage(i);
        const CResultsSet* set = page != nullptr ? page->GetResultsSet() : nullptr;
        const CAnalysis* first = set != nullptr ? set->GetAnalysis(0) : nullptr;
        if (first != nullptr && first->GetType() == analysisType)
            return page;
    }
    // Else the page of a set holding the kind (the humidity set).
    for (int i = 0; analyses != nullptr && i < analyses->GetPageCount(); ++i) {
        CAnalysisViewPage* page = analyses->GetPage(i);
        const CResultsSet* set = page != nullptr ? page->GetResultsSet() : nullptr;
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a)
            if (set->GetAnalysis(a) != nullptr && set->GetAnalysis(a)->GetType() == analysisType)
                return page;
    }
    return nullptr;
}

namespace {

// What the read gives of that kind's results page, its tab clicked first and
// the first page shown again after; empty without such a page.
std::string ReadShownPage(CMainFrame* frame, int analysisType,
                          const std::function<std::string(CAnalysisViewPage&)>& read)
{
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    CAnalysisViewPage* page = ResultsPage(frame, analysisType);
    if (analyses == nullptr || page == nullptr)
        return {};
    // ShowPage takes an index while ResultsPage returns a pointer, so the index is looked up again
    // here.
    for (int i = 0; i < analyses->GetPageCount(); ++i)
        if (analyses->GetPage(i) == page)
            analyses->ShowPage(i, 0);
    QApplication::processEvents();
    // The text is taken by value while the page is still the shown one, before the switch back to
    // page 0.
    const std::string text = read(*page);
    analyses->ShowPage(0, 0);
    QApplication::processEvents();
    return text;
}

} // namespace

// Gives one line per data row, made of columns 0 and 2 with a tab between them, for the grids
// found at any depth below the page. Rows count from 0 here, and the colour that GetDataCell also
// fills in is dropped.
std::string DataPageRows(CMainFrame* frame, int analysisType)
{
    return ReadShownPage(frame, analysisType, [](CAnalysisViewPage& page) {
        std::string rows;
        for (const CAnalysisDataGrid* grid : page.findChildren<CAnalysisDataGrid*>())
            for (std::int64_t row = 0; row < grid->GetRowCount(); ++row) {
                CString time, value;
                COLORREF colour = 0;
                grid->GetDataCell(row, 0, time, colour);
                grid->GetDataCell(row, 2, value, colour);
                rows += std::string(time.GetString()) + "\t" + value.GetString() + "\n";
            }
        return rows;
    });
}

// Both loops include the count itself, so row 0 and column 0 are part of the text along with rows
// and columns 1 to the count. Hidden ones are left out.
std::string GridText(const CGXGridCore& grid)
{
    std::string text;
    for (ROWCOL row = 0; row <= static_cast<ROWCOL>(grid.GetRowCount()); ++row) {
        if (grid.IsRowHidden(row))
            continue;
        std::string line;
        // The tab depends on the column number, not on what is already in the line: with column 0
        // hidden and "a" and "b" in columns 1 and 2, the line is "\ta\tb". Line breaks inside a
        // cell become spaces so that one grid row stays one text line; "Max\nTemp" comes out as
        // "Max Temp".
        for (ROWCOL col = 0; col <= static_cast<ROWCOL>(grid.GetColCount()); ++col)
            if (!grid.IsColHidden(col))
                line += std::string(col ? "\t" : "") + kalvix::ui::ToQString(grid.LookupStyleRowCol(row, col).GetValue())
                                                            .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                                            .toStdString();
        text += line + "\n";
    }
    return text;
}

std::string PageGridsText(CMainFrame* frame, int analysisType)
{
    std::string text;
    // The marker line keeps the grids apart, since a page may hold several and their rows would
    // otherwise run together.
    VisitPageGrids(frame, analysisType, [&text](const CAnalysisGrid& grid) { text += "## grid\n" + GridText(grid); });
    return text;
}

void VisitPageGrids(CMainFrame* frame, int analysisType, const std::function<void(const CAnalysisGrid&)>& visit)
{
    // A kind may have more than one page (a bake chart's graph, then its
    // data page): each is shown in turn.
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    for (int i = 0; analyses != nullptr && i < analyses->GetPageCount(); ++i) {
        CAnalysisViewPage* page = analyses->GetPage(i);
        // A page of a set holding the kind (the humidity set holds its
        // maximum/minimum and time-at analyses too).
        const CResultsSet* set = page != nullptr ? page->GetResultsSet() : nullptr;
        // Any analysis in the set may match, not just the first, so this can visit pages that the
        // first pass of ResultsPage would pass over.
        bool holds = false;
        for (int a = 0; set != nullptr && a < set->GetAnalysisCount(); ++a)
            holds = holds || (set->GetAnalysis(a) != nullptr && set->GetAnalysis(a)->GetType() == analysisType);
        if (!holds)
            continue;
        analyses->ShowPage(i, 0);
        QApplication::processEvents();
        // The grid references are handed out while their page is shown, so visit should read what
        // it needs during the call.
        for (const CAnalysisGrid* grid : page->findChildren<CAnalysisGrid*>())
            visit(*grid);
    }
    // Page 0 is shown again even when no page matched and nothing was visited.
    if (analyses != nullptr && analyses->GetPageCount() > 0) {
        analyses->ShowPage(0, 0);
        QApplication::processEvents();
    }
}

// Considers only the first analysis of each set, and when several pages match, the last one is
// used, because shown is overwritten on each hit: matches at 1 and 2 export page 2. Returns an
// empty string without a match, and also when the file cannot be opened.
std::string PageExport(CMainFrame* frame, int analysisType, const std::string& base)
{
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    int shown = -1;
    for (int i = 0; analyses != nullptr && i < analyses->GetPageCount(); ++i) {
        const CResultsSet* set = analyses->GetPage(i) != nullptr ? analyses->GetPage(i)->GetResultsSet() : nullptr;
        if (set != nullptr && set->GetAnalysis(0) != nullptr && set->GetAnalysis(0)->GetType() == analysisType)
            shown = i;
    }
    if (shown < 0)
        return {};
    analyses->ShowPage(shown, 0);
    QApplication::processEvents();
    ExportResults(base, {.kind = CResultsExportDlg::IDC_ANALYSIS_RESULTS});
    analyses->ShowPage(0, 0);
    QApplication::processEvents();
    // The export is given the base name, and the file is read with ".csv" added. Binary mode keeps
    // the line endings as written, so the result is the file's exact bytes.
    std::ifstream in(base + ".csv", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ImportDataFile(const std::string& path)
{
    kalvix::ui::CScopedModalLoopHandler dialogs([&path](QDialog& shown) {
        auto* dialog = qobject_cast<CDataImportDlg*>(&shown);
        // Any other dialog that comes up during the command is rejected, so it doesn't wait for a
        // user. The cast gives both returns the type int, which the lambda's deduced return type
        // requires.
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        dialog->SetPath(CString(path.c_str()));
        dialog->OnOK();
        return dialog->result();
    });
    CCommandRouter::Instance().Action(ID_IMPORT_DATA_FILE)->trigger();
    QApplication::processEvents();
}

// Fills in the export dialog from what and accepts it. The choices are set in steps, with the
// dialog's own update calls run in between, so keep this order when adding an option.
void ExportResults(const std::string& base, const SResultsExport& what)
{
    kalvix::ui::CScopedModalLoopHandler dialogs([&base, &what](QDialog& opened) {
        auto* dialog = qobject_cast<CResultsExportDlg*>(&opened);
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        dialog->GetDlgItemAs<QRadioButton>(what.kind)->setChecked(true);
        dialog->GetDlgItemAs<QRadioButton>(what.csv ? CResultsExportDlg::IDC_CSV : CResultsExportDlg::IDC_TEXT)
            ->setChecked(true);
        dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_TO_FILE)->setChecked(what.toFile);
        dialog->UpdateControls();
        dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_HEADER)->setChecked(what.rawHeader);
        dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_CHOSEN_SETS)->setChecked(what.chosenSets);
        // These two are switched off explicitly, so the export doesn't depend on the state the
        // dialog opened with.
        dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RAW_ZOOM)->setChecked(false);
        dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RUN_FOLDER)->setChecked(false);
        dialog->UpdateFileControls();
        // The name goes in after both update calls, so it is the last thing set before OnOK.
        dialog->GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->setText(QString::fromStdString(base));
        dialog->OnOK();
        return dialog->result();
    });
    CCommandRouter::Instance().Action(ID_RESULTS_EXPORT)->trigger();
    QApplication::processEvents();
}

void ExportReadings(const std::string& base, bool header)
{
    // Fields not named here keep the defaults declared in SResultsExport.
    ExportResults(base, {.kind = CResultsExportDlg::IDC_RAW, .csv = true, .rawHeader = header});
}

// The script gets the open dialog and makes its edits there; OnOK follows at once, so the script
// itself need not accept the dialog. If the command opens no dialog of this type, the script is
// never called.
void EditPoints(const std::function<void(CEditVekfilePointsDlg&)>& script)
{
    kalvix::ui::CScopedModalLoopHandler handler([&](QDialog& opened) {
        auto* dialog = qobject_cast<CEditVekfilePointsDlg*>(&opened);
        if (dialog == nullptr)
            return static_cast<int>(QDialog::Rejected);
        script(*dialog);
        dialog->OnOK();
        return dialog->result();
    });
    CCommandRouter::Instance().Action(ID_EDIT_RUN_POINTS)->trigger();
    QApplication::processEvents();
}

} // namespace reopen_rule
