// What a run shows is what it shows after it is saved, closed and opened
// again: for each command a user applies to a run, on the samples of the
// product families, the program's own command is run (its dialogs answered
// as a user answers them), and what the user then sees (every result grid's
// text with the alarms, the graph's extents, the title, the modified mark,
// the printed report's text and the CSV export of the results) is taken,
// the run saved, closed and opened again, and the same taken again. The
// first value that differs is named with the command.
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/slope_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/time_at_alarm_grid.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_page_item.h"
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/furnace_survey_page.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_slope.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_time_at_measurement.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/sdi_doc_template.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/dialogs/ui/profile/adjust_oven_start_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_overlay_alignment_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_probe_alignment_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_zone_lengths_dlg.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/graph/ui/options/overlay_page_vekfiles.h"
#include "kalvix/graph/ui/views/select_multiple_analyses_dlg.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/views/smoothing_dlg.h"
#include "kalvix/graph/ui/views/swap_probes_dlg.h"
#include "kalvix/logger/ui/logger_tool_bar.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/printview/print_to_pdf_dlg.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "kalvix/workflows/ui/furnace_limits_dlgs.h"
#include "kalvix/workflows/ui/survey_set_point_range_dlg.h"
#include "grid/grid.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/property_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace reopen_rule_test {

using namespace app_startup_fixture;
namespace fs = std::filesystem;

// What the user sees of the current run, one named value a line.
using Shown = std::vector<std::pair<std::string, std::string>>;

// The first difference of two takes: its name and both values ("" when the
// takes agree); values whose names start with `leaveOut` are not compared.
std::string FirstDifference(Shown before, Shown after, const std::string& leaveOut = {})
{
    if (!leaveOut.empty())
        for (Shown* take : {&before, &after})
            std::erase_if(*take, [&leaveOut](const auto& value) { return value.first.rfind(leaveOut, 0) == 0; });
    const size_t n = std::min(before.size(), after.size());
    for (size_t i = 0; i < n; ++i)
        if (before[i] != after[i])
            return before[i].first + ": \"" + before[i].second + "\" before, " +
                   (after[i].first == before[i].first ? "" : after[i].first + ": ") + "\"" + after[i].second +
                   "\" after";
    if (before.size() != after.size())
        return "value " + std::to_string(n) + ": " +
               (before.size() > n ? before[n].first + " only before" : after[n].first + " only after");
    return {};
}

void WaitForResults(CKalvixDoc* doc)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (doc->IsCalculatingResults() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReopenRuleTest : public StartupTest
{
protected:
    // The family's program started on a copy of its sample, shown, its
    // results calculated.
    CMainFrame* Start(FakeApp& app, const std::string& sample)
    {
        const std::string path = folder.Path(sample);
        fs::copy_file(fs::path(KALVIX_PROGRAM_DIR) / "Samples" / sample, path, fs::copy_options::overwrite_existing);
        app.englishPack = &english.english;
        if (!app.InitInstance({CString(path.c_str())}))
            return nullptr;
        CMainFrame* frame = app.GetMainFrame();
        frame->resize(1200, 800);
        frame->show();
        QApplication::processEvents();
        WaitForResults(app.GetDocument());
        return frame;
    }
    static void Command(UINT id)
    {
        CCommandRouter::Instance().Action(id)->trigger();
        QApplication::processEvents();
    }
    // Every result grid of every page of the analysis pane, cell by cell
    // (each page shown first, as the user clicks its tab).
    static void TakeGrids(CMainFrame* frame, CKalvixDoc* doc, Shown& shown)
    {
        CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
        if (analyses == nullptr)
            return;
        shown.emplace_back("pages", std::to_string(analyses->GetPageCount()));
        for (int p = 0; p < analyses->GetPageCount(); ++p) {
            analyses->ShowPage(p, 0);
            WaitForResults(doc);
            CAnalysisViewPage* page = analyses->GetPage(p);
            if (page == nullptr)
                continue;
            const std::string name = "page " + std::to_string(p);
            int g = 0;
            for (CGXGrid* grid : page->findChildren<CGXGrid*>()) {
                const std::string at = name + " grid " + std::to_string(g++);
                shown.emplace_back(at + " size",
                                   std::to_string(grid->GetRowCount()) + "x" + std::to_string(grid->GetColCount()));
                for (ROWCOL row = 0; row <= grid->GetRowCount(); ++row)
                    for (ROWCOL col = 0; col <= grid->GetColCount(); ++col)
                        shown.emplace_back(at + " cell " + std::to_string(row) + "," + std::to_string(col),
                                           grid->GetValueRowCol(row, col).GetString());
            }
        }
        analyses->ShowPage(0, 0);
        QApplication::processEvents();
    }
    // The printed report's text, without the time it was printed at.
    std::string Report(const std::string& name)
    {
        kalvix::ui::CScopedModalLoopHandler dialogs([this, &name](QDialog& opened) {
            auto* pdf = qobject_cast<CPrintToPdfDlg*>(&opened);
            if (pdf == nullptr)
                return static_cast<int>(QDialog::Rejected);
            pdf->GetFolderEdit()->setText(QString::fromStdString(folder.Path("")));
            pdf->GetNameEdit()->setText(QString::fromStdString(name));
            pdf->OnOK();
            return pdf->result();
        });
        Command(ID_PRINT_TO_PDF);
        static const std::regex clock("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?");
        return std::regex_replace(PdfText(folder.Path(name + ".pdf")), clock, "<time>");
    }
    // Results > Export, the analysis results as CSV to a file.
    std::string CsvExport(const std::string& name)
    {
        const std::string base = folder.Path(name);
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
            dialog->GetDlgItemAs<QCheckBox>(CResultsExportDlg::IDC_RUN_FOLDER)->setChecked(false);
            dialog->UpdateFileControls();
            dialog->GetDlgItemAs<QLineEdit>(CResultsExportDlg::IDC_FILE_NAME)->setText(QString::fromStdString(base));
            dialog->OnOK();
            return dialog->result();
        });
        Command(ID_RESULTS_EXPORT);
        return FileText(base + ".csv");
    }
    // What the user sees of the current run now.
    Shown Take(CMainFrame* frame, CKalvixDoc* doc, const std::string& name)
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
        const std::string printed = Report(name + " report");
        EXPECT_FALSE(printed.empty()) << "the report is printed (pdftotext reads it)";
        std::istringstream report(printed);
        int line = 0;
        for (std::string text; std::getline(report, text);)
            shown.emplace_back("report line " + std::to_string(++line), text);
        const std::string exported = CsvExport(name + " export");
        EXPECT_FALSE(exported.empty()) << "the results are exported";
        std::istringstream csv(exported);
        line = 0;
        for (std::string text; std::getline(csv, text);)
            shown.emplace_back("CSV line " + std::to_string(++line), text);
        return shown;
    }

    setup_ui_test::SScopedEnglishTexts english;
};

// The samples opened over the run as overlays (File > Open Run as Overlay).
void OpenOverlay(const std::string& path)
{
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(path.c_str());
            return true;
        });
    CCommandRouter::Instance().Action(ID_OPEN_RUN_AS_OVERLAY)->trigger();
    QApplication::processEvents();
}

// Edit > Edit Run Points, the dialog scripted, then OK.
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

void TypePoint(CEditVekfilePointsDlg& dialog, int row, int column, const char* text)
{
    dialog.GetGrid()->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)), CString(text));
}

// The tool window of that kind the command opened over the main window.
template <class Window>
Window* ToolWindow(CMainFrame* frame)
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(top))
            return window;
    return frame->findChild<Window*>();
}

// The results page of the analysis of that kind.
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
    return nullptr;
}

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

// A command as the user gives it, on the program started on the sample;
// false when it could not be given (the case fails).
struct SCommandCase
{
    const char* name;
    int family;
    const char* sample;
    std::function<bool(CMainFrame*, CKalvixDoc*, const std::string& folder)> apply;
    // Why a command leaves the run unmarked ("" when it marks it).
    const char* unmarkedBecause = "";
    // Why what the run shows is what it showed before ("" when the command
    // changes it).
    const char* unchangedBecause = "";
    // The report gains the audit trail's entries of the command.
    bool audited = false;
};

const char* const kOven = "Sample Oven Run.vek";

std::vector<SCommandCase> Commands()
{
    auto command = [](UINT id) {
        return [id](CMainFrame*, CKalvixDoc*, const std::string&) {
            CCommandRouter::Instance().Action(id)->trigger();
            QApplication::processEvents();
            return true;
        };
    };
    auto withOverlay = [](const std::string& folder, const char* sample) {
        const std::string copy = folder + "/overlay of " + sample;
        fs::copy_file(fs::path(KALVIX_PROGRAM_DIR) / "Samples" / sample, copy, fs::copy_options::overwrite_existing);
        OpenOverlay(copy);
    };
    std::vector<SCommandCase> cases;
    // Opened and saved as it is, in each family.
    for (const auto& [family, sample] : std::vector<std::pair<int, const char*>>{
             {kProductOven, kOven},
             {kProductFood, "Sample Retort Run.vek"},
             {kProductFurnace, "Sample Furnace Survey.vek"},
             {kProductReflow, "Sample Reflow Run.vek"},
             {kProductKiln, "Sample Kiln Firing.vek"},
             {kProductSolar, "Sample Solar Firing.vek"},
             {kProductReflow, "Sample Two Logger Run.vek"},
             {kProductReflow, "Sample Wave Solder Run.vek"}})
        cases.push_back({"no command", family, sample,
                         [](CMainFrame*, CKalvixDoc*, const std::string&) { return true; },
                         "nothing was changed", "nothing was changed"});
    cases.push_back({"edit a point", kProductOven, kOven, [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         EditPoints([](CEditVekfilePointsDlg& d) { TypePoint(d, 20, 1, "300"); });
                         return true;
                     }});
    cases.push_back({"paste points", kProductOven, kOven, [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         QGuiApplication::clipboard()->setText(QStringLiteral("250\t240"));
                         EditPoints([](CEditVekfilePointsDlg& d) {
                             d.GetGrid()->SetCurrentCell(30, 1);
                             d.OnPaste();
                         });
                         return true;
                     }});
    cases.push_back({"offset a probe", kProductOven, kOven, [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         EditPoints([](CEditVekfilePointsDlg& d) {
                             d.GetOffsetEdit()->setText("15");
                             d.OnAddOffset();
                         });
                         return true;
                     }});
    cases.push_back({"trim the run", kProductOven, kOven, [](CMainFrame*, CKalvixDoc* doc, const std::string&) {
                         const int samples = doc->GetVekfile()->GetProbeResult(0)->GetSampleCount();
                         EditPoints([samples](CEditVekfilePointsDlg& d) {
                             d.GetRemoveFirstEdit()->setText(QString::number(samples - samples / 4));
                             d.GetRemoveLastEdit()->setText(QString::number(samples));
                             d.OnRemove();
                         });
                         return true;
                     }});
    cases.push_back({"swap probes", kProductOven, kOven, [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         // The first two probes chosen in the dialog, then OK.
                         bool swapped = false;
                         kalvix::ui::CScopedModalLoopHandler handler([&swapped](QDialog& opened) {
                             auto* dialog = qobject_cast<CSwapProbesDlg*>(&opened);
                             if (dialog == nullptr || dialog->GetFirstList()->count() < 2)
                                 return static_cast<int>(QDialog::Rejected);
                             dialog->GetFirstList()->setCurrentIndex(0);
                             dialog->GetSecondList()->setCurrentIndex(1);
                             dialog->OnOK();
                             swapped = dialog->result() == QDialog::Accepted;
                             return dialog->result();
                         });
                         CCommandRouter::Instance().Action(ID_SWAP_PROBES)->trigger();
                         QApplication::processEvents();
                         return swapped;
                     }});
    cases.push_back({"smooth probes", kProductOven, kOven, [](CMainFrame*, CKalvixDoc* doc, const std::string&) {
                         // All probes, the slider moved to 5, then OK.
                         kalvix::ui::CScopedModalLoopHandler handler([](QDialog& opened) {
                             auto* dialog = qobject_cast<CSmoothingDlg*>(&opened);
                             if (dialog == nullptr)
                                 return static_cast<int>(QDialog::Rejected);
                             dialog->GetProbeList()->setCurrentIndex(0);
                             dialog->GetSlider()->setValue(5);
                             dialog->OnOK();
                             return dialog->result();
                         });
                         CCommandRouter::Instance().Action(ID_SMOOTHING)->trigger();
                         QApplication::processEvents();
                         return doc->GetVekfile()->GetSmoothingFactor(0) == 5;
                     }});
    cases.push_back({"restore recorded data", kProductOven, kOven,
                     [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         EditPoints([](CEditVekfilePointsDlg& d) { TypePoint(d, 20, 1, "300"); });
                         CCommandRouter::Instance().Action(ID_RESTORE_RECORDED_DATA)->trigger();
                         QApplication::processEvents();
                         return true;
                     },
                     "", "the logger's readings are back", true});
    cases.push_back({"oven start moved", kProductOven, kOven, [](CMainFrame* frame, CKalvixDoc* doc, const std::string&) {
                         CCommandRouter::Instance().Action(ID_ADJUST_OVEN_START)->trigger();
                         QApplication::processEvents();
                         auto* window = ToolWindow<CAdjustOvenStartDlg>(frame);
                         if (window == nullptr)
                             return false;
                         doc->OnEditCursorMoved(0, 30000);
                         window->OnOK();
                         return true;
                     }});
    cases.push_back({"probe alignment", kProductOven, kOven, [](CMainFrame* frame, CKalvixDoc*, const std::string&) {
                         CCommandRouter::Instance().Action(ID_ADJUST_PROBE_ALIGNMENT)->trigger();
                         QApplication::processEvents();
                         auto* window = ToolWindow<CAdjustProbeAlignmentDlg>(frame);
                         if (window == nullptr)
                             return false;
                         window->OnSpin(1, true);
                         window->OnOK();
                         return true;
                     }});
    cases.push_back({"zone lengths", kProductOven, kOven, [](CMainFrame* frame, CKalvixDoc* doc, const std::string&) {
                         CCommandRouter::Instance().Action(ID_ZONE_LENGTHS)->trigger();
                         QApplication::processEvents();
                         auto* window = ToolWindow<CAdjustZoneLengths>(frame);
                         if (window == nullptr)
                             return false;
                         // The first zone's end line dragged 40 s on.
                         sdi_doc_template::GraphViewContext(doc).ovenStartLineMoved(3, CMilliseconds(90000));
                         window->OnOK();
                         return true;
                     }});
    cases.push_back({"overlay added", kProductOven, kOven,
                     [withOverlay](CMainFrame*, CKalvixDoc* doc, const std::string& folder) {
                         withOverlay(folder, kOven);
                         return doc->GetVekfile()->GetOverlayCount() == 1;
                     }});
    cases.push_back({"overlay aligned", kProductOven, kOven,
                     [withOverlay](CMainFrame* frame, CKalvixDoc* doc, const std::string& folder) {
                         withOverlay(folder, kOven);
                         CCommandRouter::Instance().Action(ID_ADJUST_OVERLAY_ALIGNMENT)->trigger();
                         QApplication::processEvents();
                         auto* window = ToolWindow<CAdjustOverlayAlignmentDlg>(frame);
                         if (window == nullptr || doc->GetVekfile()->GetOverlayCount() != 1)
                             return false;
                         window->OnSpin(1, true);
                         window->OnOK();
                         return true;
                     }});
    cases.push_back({"overlay added and removed", kProductOven, kOven,
                     [withOverlay](CMainFrame*, CKalvixDoc* doc, const std::string& folder) {
                         withOverlay(folder, kOven);
                         WaitForResults(doc);
                         kalvix::ui::CScopedModalLoopHandler sheetHandler([](QDialog& shown) {
                             auto* sheet = qobject_cast<CPropertySheet*>(&shown);
                             if (sheet == nullptr)
                                 return static_cast<int>(QDialog::Rejected);
                             if (auto* page = dynamic_cast<COverlayPageVekfiles*>(sheet->GetActivePage()))
                                 page->OnRemove();
                             sheet->PressButton(PSBTN_OK);
                             return sheet->GetEndCode();
                         });
                         CCommandRouter::Instance().Action(ID_OVERLAYS)->trigger();
                         QApplication::processEvents();
                         return doc->GetVekfile()->GetOverlayCount() == 0;
                     },
                     "", "the overlay added is taken away again"});
    cases.push_back({"analysis settings changed", kProductOven, kOven,
                     [](CMainFrame* frame, CKalvixDoc*, const std::string&) {
                         return EditAnalysisSettings<CAnalysisPropertyPageMaximumMinimum>(
                             frame, CMaximumMinimumAnalysis::kType, [](CAnalysisPropertyPageMaximumMinimum& page) {
                                 page.GetDlgItemAs<QCheckBox>(CAnalysisPropertyPageMaximumMinimum::IDC_SHOW_MEAN)
                                     ->click();
                             });
                     }});
    cases.push_back({"alarm added", kProductOven, kOven, [](CMainFrame* frame, CKalvixDoc*, const std::string&) {
                         return EditAnalysisSettings<CAnalysisPropertyPageMaximumMinimum>(
                             frame, CMaximumMinimumAnalysis::kType, [](CAnalysisPropertyPageMaximumMinimum& page) {
                                 AddAlarm<CMaxMinAlarmGrid>(page, [](CMaxMinAlarmGrid& grid, DWORD row) {
                                     grid.SetCellValue(row, grid.m_nValueCol, "150");
                                 });
                             });
                     }});
    cases.push_back({"slope alarm added", kProductOven, kOven, [](CMainFrame* frame, CKalvixDoc*, const std::string&) {
                         return EditAnalysisSettings<CAnalysisPropertyPageSlope>(
                             frame, CSlopeAnalysis::kType, [](CAnalysisPropertyPageSlope& page) {
                                 AddAlarm<CSlopeAlarmGrid>(page, [](CSlopeAlarmGrid& grid, DWORD row) {
                                     grid.SetCellValue(row, grid.m_nValueCol, "0.5");
                                 });
                             });
                     }});
    cases.push_back({"time-at alarm added", kProductOven, kOven, [](CMainFrame* frame, CKalvixDoc*, const std::string&) {
                         return EditAnalysisSettings<CAnalysisPropertyPageTimeAtMeasurement>(
                             frame, CTimeAtMeasurementAnalysis::kType,
                             [](CAnalysisPropertyPageTimeAtMeasurement& page) {
                                 AddAlarm<CTimeAtAlarmGrid>(page, [](CTimeAtAlarmGrid& grid, DWORD row) {
                                     grid.SetCellValue(row, grid.m_nTimeCol, 30000LL, 0LL, 0LL);
                                 });
                             });
                     }});
    cases.push_back({"temperature unit changed", kProductOven, kOven, command(ID_TOGGLE_TEMPERATURE_UNIT),
                     "the unit is the program's option, not the run's"});
    cases.push_back({"process file applied", kProductOven, kOven, [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         const std::string process =
                             (fs::path(KALVIX_PROGRAM_DIR) / "Samples" / "Sample Oven Process.pro").string();
                         kalvix::ui::CScopedFileChooserHandler chooser(
                             [&process](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                                 paths.push_back(process.c_str());
                                 return true;
                             });
                         CCommandRouter::Instance().Action(ID_APPLY_PROCESS_FILE)->trigger();
                         QApplication::processEvents();
                         return true;
                     },
                     "", "the sample's own set-up is applied again"});
    cases.push_back({"retort point edited", kProductFood, "Sample Retort Run.vek",
                     [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         EditPoints([](CEditVekfilePointsDlg& d) { TypePoint(d, 40, 1, "125"); });
                         return true;
                     }});
    cases.push_back({"survey point edited", kProductFurnace, "Sample Furnace Survey.vek",
                     [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         EditPoints([](CEditVekfilePointsDlg& d) { TypePoint(d, 40, 1, "640"); });
                         return true;
                     }});
    cases.push_back({"a logger's probes removed", kProductReflow, "Sample Two Logger Run.vek",
                     [](CMainFrame* frame, CKalvixDoc* doc, const std::string&) {
                         // The second logger's button: its drop-down menu's
                         // Discard Data, the question answered Yes.
                         CLoggerToolBar* bar = frame->GetLoggerToolBar();
                         CEnhancedButton* button = bar != nullptr && bar->GetItemCount() > 1 ? bar->GetItemButton(1)
                                                                                             : nullptr;
                         if (button == nullptr)
                             return false;
                         const int overlays = doc->GetVekfile()->GetOverlayCount();
                         kalvix::ui::CScopedPopupMenuHandler menu([](QMenu& shown, const QPoint&) -> QAction* {
                             for (QAction* action : shown.actions())
                                 if (action->data().toUInt() == ID_ENHBUTTON_DISCARD_DATA && action->isEnabled()) {
                                     action->trigger();
                                     return action;
                                 }
                             return nullptr;
                         });
                         kalvix::ui::CScopedMessageBoxHandler yes(
                             [](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });
                         QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                                           QPoint(button->width() - 5, button->height() / 2));
                         QApplication::processEvents();
                         QApplication::processEvents();
                         return doc->GetVekfile()->GetOverlayCount() == overlays - 1;
                     }});
    cases.push_back({"survey set point window moved", kProductFurnace, "Sample Furnace Survey.vek",
                     [](CMainFrame* frame, CKalvixDoc* doc, const std::string&) {
                         // The survey tab's Edit button, the set point's
                         // window dragged a minute later on the graph, then
                         // Finish.
                         CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
                         CAnalysisFurnaceSurveyPage* page = nullptr;
                         for (int i = 0; page == nullptr && i < analyses->GetPageCount(); ++i)
                             if ((page = qobject_cast<CAnalysisFurnaceSurveyPage*>(analyses->GetPage(i))) != nullptr)
                                 analyses->ShowPage(i, 0);
                         const CRecipe* recipe = doc->GetVekfile()->GetRecipe();
                         const auto* survey =
                             recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                                     recipe->FindAnalysisParameters(
                                                         CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                                               : nullptr;
                         if (page == nullptr || page->GetEditButton() == nullptr || survey == nullptr)
                             return false;
                         page->GetEditButton()->click();
                         QApplication::processEvents();
                         auto* window = ToolWindow<CTempUniformitySurveySelectSetPointsDlg>(frame);
                         const CFurnaceSurveyAnalysisSetPoint* point =
                             window != nullptr ? survey->GetSetPoint(window->GetSetPointIndex()) : nullptr;
                         if (point == nullptr)
                             return false;
                         auto ms = [](const CMilliseconds& t) { return static_cast<double>(t.GetMilliseconds()); };
                         sdi_doc_template::GraphViewContext(doc).setPointRangesDragged(
                             ms(point->GetStartTime()) + 60000.0, ms(point->GetEndTime()),
                             ms(point->GetSecondStartTime()), ms(point->GetSecondEndTime()));
                         window->GetDlgItemAs<QPushButton>(CTempUniformitySurveySelectSetPointsDlg::IDC_FINISH_RANGES)
                             ->click();
                         QApplication::processEvents();
                         return true;
                     }});
    // The survey's furnace and limits windows, looked at and closed.
    for (const auto& [name, id] : std::vector<std::pair<const char*, UINT>>{
             {"furnace information shown", ID_FURNACE_INFORMATION}, {"furnace limits shown", ID_FURNACE_LIMITS}})
        cases.push_back({name, kProductFurnace, "Sample Furnace Survey.vek",
                         [id](CMainFrame*, CKalvixDoc*, const std::string&) {
                             bool shown = false;
                             kalvix::ui::CScopedModalLoopHandler handler([&shown](QDialog& opened) {
                                 shown = qobject_cast<CFurnaceInformationDlg*>(&opened) != nullptr ||
                                         qobject_cast<CViewZAVLimitsDlg*>(&opened) != nullptr;
                                 return static_cast<int>(QDialog::Rejected);
                             });
                             CCommandRouter::Instance().Action(id)->trigger();
                             QApplication::processEvents();
                             return shown;
                         },
                         "the window only shows the furnace", "the window only shows the furnace"});
    return cases;
}

class ReopenRuleCommandTest : public ReopenRuleTest, public ::testing::WithParamInterface<int>
{
};

// Each command: what the run shows after it is what it shows once saved,
// closed and opened again; the command changes what the run shows and marks
// it changed (unless listed with the reason), and the run is unmarked once
// saved and once opened again, under the same title.
TEST_P(ReopenRuleCommandTest, WhatTheRunShowsAfterTheCommandItShowsOnceSavedAndReopened)
{
    ASSERT_TRUE(english.Loaded());
    const SCommandCase c = Commands()[static_cast<size_t>(GetParam())];
    const std::string label = std::string(c.name) + " on " + c.sample;
    SetFamily(c.family);
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, c.sample);
    ASSERT_NE(frame, nullptr);
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_NE(doc->GetVekfile(), nullptr);
    const std::string path = doc->GetVekfile()->GetFilename().GetString();
    const Shown opening = Take(frame, doc, "opening");

    ASSERT_TRUE(c.apply(frame, doc, folder.Path(""))) << label << ": the command could not be given";
    WaitForResults(doc);
    const bool marked = doc->IsEntryModified(doc->GetCurrentIndex());
    EXPECT_EQ(marked, *c.unmarkedBecause == '\0')
        << label << (marked ? ": marks the run changed" : ": leaves the run unmarked");
    const Shown changed = Take(frame, doc, "changed");
    const std::string change = FirstDifference(opening, changed, c.audited ? "report" : "");
    if (*c.unchangedBecause == '\0')
        EXPECT_NE(change, "") << label << ": the command changes nothing the user sees";
    else
        EXPECT_EQ(change, "") << label << ": " << c.unchangedBecause;

    Command(ID_FILE_SAVE);
    WaitForResults(doc);
    EXPECT_FALSE(doc->IsEntryModified(doc->GetCurrentIndex())) << label << ": saved";
    const std::string title = frame->windowTitle().toStdString();

    Command(ID_CLOSE_RUN);
    EXPECT_EQ(doc->GetVekfile(), nullptr) << label << ": closed";
    {
        kalvix::ui::CScopedFileChooserHandler chooser(
            [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                paths.push_back(path.c_str());
                return true;
            });
        Command(ID_OPEN_RUN_FILES);
    }
    WaitForResults(doc);
    ASSERT_NE(doc->GetVekfile(), nullptr) << label << ": opened again";
    EXPECT_EQ(frame->windowTitle().toStdString(), title) << label;
    EXPECT_FALSE(doc->IsEntryModified(doc->GetCurrentIndex())) << label << ": opened again";
    const Shown reopened = Take(frame, doc, "reopened");
    EXPECT_EQ(FirstDifference(changed, reopened), "") << label;
    frame->hide();
    app.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, ReopenRuleCommandTest,
                         ::testing::Range(0, static_cast<int>(Commands().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const SCommandCase c = Commands()[static_cast<size_t>(info.param)];
                             std::string name = std::string(c.name) + " " + c.sample;
                             std::string id;
                             bool upper = true;
                             for (const char ch : name) {
                                 if (std::isalnum(static_cast<unsigned char>(ch))) {
                                     id += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
                                     upper = false;
                                 } else {
                                     upper = true;
                                 }
                             }
                             return id.substr(0, id.size() > 3 && id.compare(id.size() - 3, 3, "Vek") == 0
                                                     ? id.size() - 3
                                                     : id.size());
                         });

}  // namespace reopen_rule_test
