// The commands a user gives a run in the window tests that hold what the
// run shows: the overlays opened, the run's points edited, a results page
// found, an analysis's settings sheet answered and an alarm added on one of
// its pages.
#pragma once

#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/analysisui/ui/settings/limit_settings_page.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/property_sheet.h"

#include <QCoreApplication>
#include <QDialog>

#include <functional>
#include <string>

class CEditVekfilePointsDlg;
class CAnalysisGrid;
class CGXGridCore;
class CMainFrame;

namespace reopen_rule {

// File > Open Run as Overlay on the file.
void OpenOverlay(const std::string& path);

// File > Import > Data File on the file, then OK.
void ImportDataFile(const std::string& path);

// File > Export > Results..., the dialog answered: what to export (the
// radio of the analysis results or of the raw measurements), CSV or text,
// the readings' "Header" ticked or not, "To a file" (into the file of that
// path without its extension) or the clipboard. Every box is set to the state wanted,
// whatever the dialog kept from the export before.
struct SResultsExport
{
    int kind = CResultsExportDlg::IDC_RAW;
    bool csv = true;
    bool rawHeader = false;
    bool toFile = true;
    // The analysis results: every chosen results set rather than the page
    // shown (a data page exports its own table).
    bool chosenSets = false;
};
void ExportResults(const std::string& base, const SResultsExport& what);

// The readings as CSV with their header (or without it).
void ExportReadings(const std::string& base, bool header);

// Edit > Edit Run Points, the dialog scripted, then OK.
void EditPoints(const std::function<void(CEditVekfilePointsDlg&)>& script);

// The results page of the analysis of that kind (null without one).
CAnalysisViewPage* ResultsPage(CMainFrame* frame, int analysisType);

// The rows of the data grid of that kind's page as the user reads them (its
// tab clicked first): one line a row, the time and the page's first value
// between a tab; empty without such a page.
std::string DataPageRows(CMainFrame* frame, int analysisType);

// File > Export > Results... of the analysis results while the last page of
// that kind is shown (a bake chart's data page, say), as CSV into the file
// of that path without its extension: the file's text, empty without such a
// page or file.
std::string PageExport(CMainFrame* frame, int analysisType, const std::string& base);

// Every cell of the grid as shown, one line a row, the cells between tabs
// and a heading's lines joined by a blank (hidden rows and columns left out).
std::string GridText(const CGXGridCore& grid);

// Every result grid of that kind's results pages as the user reads them
// (each page's tab clicked first): each grid's text after a line "## grid";
// empty without such a page.
std::string PageGridsText(CMainFrame* frame, int analysisType);

// Each result grid of that kind's results pages, each page's tab clicked
// first, given to visit.
void VisitPageGrids(CMainFrame* frame, int analysisType, const std::function<void(const CAnalysisGrid&)>& visit);

// The settings sheet of that analysis kind's results page, its page of
// that class answered by the script, then OK; false without such a page.
template <class Page>
bool EditAnalysisSettings(CMainFrame* frame, int analysisType, const std::function<void(Page&)>& script)
{
    CAnalysisViewPage* results = ResultsPage(frame, analysisType);
    if (results == nullptr)
        return false;
    bool answered = false;
    kalvix::ui::CScopedModalLoopHandler handler([&script, &answered](QDialog& shown) {
        auto* sheet = qobject_cast<CAnalysisPropertySheet*>(&shown);
        if (sheet == nullptr)
            return static_cast<int>(QDialog::Rejected);
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (auto* page = dynamic_cast<Page*>(sheet->GetPage(i))) {
                sheet->SetActivePage(i);
                script(*page);
                answered = true;
            }
        sheet->PressButton(PSBTN_OK);
        return sheet->GetEndCode();
    });
    results->EditAnalysisSettings();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return answered;
}

// A new alarm row of the page's grid, switched on, its value typed.
template <class Grid>
void AddAlarm(CLimitSettingsPage& page, const std::function<void(Grid&, DWORD row)>& typeValue)
{
    page.OnAdvancedAlarms();
    page.OnAddAlarm();
    if (auto* grid = dynamic_cast<Grid*>(page.GetGrid())) {
        const DWORD row = grid->GetRowCount();
        grid->SetCellValue(row, grid->m_nCheckCol, "1");
        typeValue(*grid, row);
    }
}

} // namespace reopen_rule
