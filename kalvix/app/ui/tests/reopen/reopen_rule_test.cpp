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
#include "kalvix/analysisui/ui/pages/analysis_view_page.h"
#include "kalvix/analysisui/ui/pages/furnace_survey_page.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_slope.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_survey.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_time_at_measurement.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/sdi_doc_template.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/app/ui/tests/reopen/run_commands.h"
#include "kalvix/app/ui/tests/reopen/what_the_run_shows.h"
#include "kalvix/dialogs/ui/profile/adjust_oven_start_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_overlay_alignment_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_probe_alignment_dlg.h"
#include "kalvix/dialogs/ui/profile/adjust_zone_lengths_dlg.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/controls/ui/buttons/enhanced_button.h"
#include "kalvix/graph/ui/options/overlay_page_vekfiles.h"
#include "kalvix/graph/ui/views/smoothing_dlg.h"
#include "kalvix/graph/ui/views/swap_probes_dlg.h"
#include "kalvix/graph/ui/views/virtual_probe_dlg.h"
#include "kalvix/logger/ui/logger_tool_bar.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/model/survey/furnace_survey_set_point.h"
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
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace reopen_rule_test {

using namespace app_startup_fixture;
namespace fs = std::filesystem;

using namespace reopen_rule;

// Fixture shared by the command cases and the survey tests: it starts the program, gives commands
// and takes what the run shows. The test's folder and the choice of family come from the startup
// fixture, so a derived test sets the family first and then calls Start.
class ReopenRuleTest : public StartupTest
{
protected:
    // The family's program started on a copy of its sample, shown, its
    // results calculated.
    CMainFrame* Start(FakeApp& app, const std::string& sample)
    {
        // The program works on a copy in the test's folder, since the command cases save over the
        // file they opened. The sample in the program's folder has to stay as it is for the other
        // cases that start from it.
        const std::string path = folder.Path(sample);
        fs::copy_file(fs::path(KALVIX_PROGRAM_DIR) / "Samples" / sample, path, fs::copy_options::overwrite_existing);
        // The language pack is handed over before InitInstance, so that the program starts with
        // it. The app keeps only a pointer to the fixture's member, which therefore has to outlive
        // the app.
        app.englishPack = &english.english;
        if (!app.InitInstance({CString(path.c_str())}))
            return nullptr;
        // The frame belongs to the app, not to the caller. A start that fails gives null instead,
        // which callers check before they use the frame or the document.
        CMainFrame* frame = app.GetMainFrame();
        // A fixed window size keeps the graph and the grids laid out alike from run to run of the
        // test, whatever size the window would otherwise open with.
        frame->resize(1200, 800);
        frame->show();
        QApplication::processEvents();
        // Results may still be outstanding once the window is up. Waiting here means a snapshot
        // taken straight after Start holds finished figures and not a half-filled grid.
        WaitForResults(app.GetDocument());
        return frame;
    }
    static void Command(UINT id)
    {
        // Goes through the command's action, as a menu or toolbar would. A command that opens a
        // modal dialog does not return from trigger until the dialog is answered, so its handler
        // has to be in place before this call.
        CCommandRouter::Instance().Action(id)->trigger();
        QApplication::processEvents();
    }
    // What the user sees of the current run now.
    Shown Take(CMainFrame* frame, CKalvixDoc* doc, const std::string& name)
    {
        return TakeWhatTheRunShows(frame, doc, folder.Folder(), name);
    }

    // Declared in the base fixture, so it is destroyed after the members of a derived fixture.
    // SurveySampleTest relies on that: its app points to these texts and goes first.
    setup_ui_test::SScopedEnglishTexts english;
};

// Puts a text in one cell of the points grid. Row and column are grid cells as CGXRange counts
// them, not sample and probe indexes, and the value goes in as text, as typed input would.
void TypePoint(CEditVekfilePointsDlg& dialog, int row, int column, const char* text)
{
    dialog.GetGrid()->SetValueRange(CGXRange(static_cast<ROWCOL>(row), static_cast<ROWCOL>(column)), CString(text));
}

// The tool window of that kind the command opened over the main window.
template <class Window>
Window* ToolWindow(CMainFrame* frame)
{
    // A tool window can be a top-level widget of its own or a child of the main frame, so both
    // places are searched, top-level ones first. The first window of the kind is returned, and
    // null when there is none, which the commands report as a failure to apply.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(top))
            return window;
    return frame->findChild<Window*>();
}

// The survey's settings in the current run's recipe (null without them).
const CFurnaceSurveyAnalysisParameters* SurveyParameters(CKalvixDoc* doc)
{
    // The pointer leads into the current run's recipe and is not owned by the caller. A command
    // that changes the survey may replace the object, so tests call this again after a deletion or
    // an undo instead of keeping the earlier pointer.
    const CRecipe* recipe = doc->GetVekfile() != nullptr ? doc->GetVekfile()->GetRecipe() : nullptr;
    return recipe != nullptr ? dynamic_cast<const CFurnaceSurveyAnalysisParameters*>(
                                   recipe->FindAnalysisParameters(CFurnaceSurveyAnalysisParameters::kTypeCode, 0))
                             : nullptr;
}

// The survey's results tab, clicked (null without one).
CAnalysisFurnaceSurveyPage* ShowSurveyPage(CMainFrame* frame)
{
    // Looks for the page by its type, since its place among the tabs depends on the analyses of
    // the run. The loop's condition also covers a missing analysis view, which then gives null
    // like a run without a survey.
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    for (int i = 0; analyses != nullptr && i < analyses->GetPageCount(); ++i)
        if (auto* page = qobject_cast<CAnalysisFurnaceSurveyPage*>(analyses->GetPage(i))) {
            // The page is brought to the front before it is returned, so callers can click its
            // buttons at once. A change to the set points can rebuild the page, after which the
            // returned pointer must not be used.
            analyses->ShowPage(i, 0);
            return page;
        }
    return nullptr;
}

// A command as the user gives it, on the program started on the sample;
// false when it could not be given (the case fails).
struct SCommandCase
{
    // The cases are filled in by position, so the order of these members matters, and a case that
    // sets a later one has to give those before it. Name and sample together also make the test's
    // name, so the pair must be unique: "no command" occurs eight times, each time with another
    // sample.
    const char* name;
    int family;
    const char* sample;
    // Gives the command and tells whether that worked. The folder is the test's own, for files a
    // command needs, such as an overlay. Whether the command had the right effect on the mark and
    // on what is shown is judged by the test afterwards.
    std::function<bool(CMainFrame*, CKalvixDoc*, const std::string& folder)> apply;
    // Why a command leaves the run unmarked ("" when it marks it).
    const char* unmarkedBecause = "";
    // Why what the run shows is what it showed before ("" when the command
    // changes it).
    const char* unchangedBecause = "";
    // The report gains the audit trail's entries of the command.
    bool audited = false;
};

// The sample most cases start from, named once because many cases and the overlay copies use it.
const char* const kOven = "Sample Oven Run.vek";

// The list is built anew at each call: for the number of tests, for each test's name and again in
// each test. A case is known by its index, so every call must give the same cases in the same
// order. Nothing here may need a running program, as the names are made before one is started;
// such things belong inside the case's function.
std::vector<SCommandCase> Commands()
{
    // Makes the function of a case that is no more than one command without a dialog. The id is
    // captured by value because the returned function outlives this call.
    auto command = [](UINT id) {
        return [id](CMainFrame*, CKalvixDoc*, const std::string&) {
            CCommandRouter::Instance().Action(id)->trigger();
            QApplication::processEvents();
            return true;
        };
    };
    // The overlay gets a name of its own, such as "overlay of Sample Oven Run.vek", because the
    // run under test already lies in the same folder under the sample's name. Cases copy this
    // helper into their functions, which run long after Commands has returned.
    auto withOverlay = [](const std::string& folder, const char* sample) {
        const std::string copy = folder + "/overlay of " + sample;
        fs::copy_file(fs::path(KALVIX_PROGRAM_DIR) / "Samples" / sample, copy, fs::copy_options::overwrite_existing);
        OpenOverlay(copy);
    };
    // These cases are the baseline. With both reasons given, the test demands that the run stays
    // unmarked and unchanged, so a difference found here comes from saving and opening and not
    // from a command.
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
    // Returns true without looking at the result: an edit that did not take would show up in the
    // test as a run that is neither marked nor changed. The cases below that return true in the
    // same way rely on the same checks.
    cases.push_back({"edit a point", kProductOven, kOven, [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         EditPoints([](CEditVekfilePointsDlg& d) { TypePoint(d, 20, 1, "300"); });
                         return true;
                     }});
    cases.push_back({"paste points", kProductOven, kOven, [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         // A tab parts the cells of clipboard text, so this is one row of two
                         // values. The clipboard is filled before the dialog opens, and the
                         // current cell is set before the paste because it tells where the values
                         // go.
                         QGuiApplication::clipboard()->setText(QStringLiteral("250\t240"));
                         EditPoints([](CEditVekfilePointsDlg& d) {
                             d.GetGrid()->SetCurrentCell(30, 1);
                             d.OnPaste();
                         });
                         return true;
                     }});
    // The dialog's own choice of what to offset is left as it opens. The amount has to be in its
    // field before the button's handler runs, since the handler takes no arguments.
    cases.push_back({"offset a probe", kProductOven, kOven, [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         EditPoints([](CEditVekfilePointsDlg& d) {
                             d.GetOffsetEdit()->setText("15");
                             d.OnAddOffset();
                         });
                         return true;
                     }});
    cases.push_back({"trim the run", kProductOven, kOven, [](CMainFrame*, CKalvixDoc* doc, const std::string&) {
                         // The number of samples comes from the run before the dialog opens, so
                         // the case fits a sample of any length. With 401 samples, 401 / 4 is 100
                         // and the range given for removal runs from 301 to 401, the last quarter.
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
                         // The handler answers the dialog while trigger is still running, so it
                         // has to be alive across the command. Any other dialog, or one with fewer
                         // than two probes to choose from, is rejected, which leaves swapped false
                         // and fails the case.
                         kalvix::ui::CScopedModalLoopHandler handler([&swapped](QDialog& opened) {
                             auto* dialog = qobject_cast<CSwapProbesDlg*>(&opened);
                             if (dialog == nullptr || dialog->GetFirstList()->count() < 2)
                                 return static_cast<int>(QDialog::Rejected);
                             dialog->GetFirstList()->setCurrentIndex(0);
                             dialog->GetSecondList()->setCurrentIndex(1);
                             dialog->OnOK();
                             // OnOK can decline to close the dialog, so its result is read
                             // afterwards. Only an accepted dialog counts as a swap.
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
                             // Entry 0 of the list stands for all probes. Choosing it comes before
                             // the slider is moved, so that the factor is set for that choice.
                             dialog->GetProbeList()->setCurrentIndex(0);
                             dialog->GetSlider()->setValue(5);
                             dialog->OnOK();
                             return dialog->result();
                         });
                         CCommandRouter::Instance().Action(ID_SMOOTHING)->trigger();
                         QApplication::processEvents();
                         // The factor is read back from the run and not from the dialog, so a
                         // rejected or unexpected dialog does not pass as a smoothing. It is read
                         // for the first probe alone.
                         return doc->GetVekfile()->GetSmoothingFactor(0) == 5;
                     }});
    cases.push_back({"restore recorded data", kProductOven, kOven,
                     [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         // A point is changed first so that there is something to restore. Without
                         // the edit the run would look the same whether or not the command worked.
                         EditPoints([](CEditVekfilePointsDlg& d) { TypePoint(d, 20, 1, "300"); });
                         CCommandRouter::Instance().Action(ID_RESTORE_RECORDED_DATA)->trigger();
                         QApplication::processEvents();
                         return true;
                     },
                     "", "the logger's readings are back", true});
    // The adjustment windows are not modal: trigger returns while the window is still open, so no
    // loop handler is needed and the window is looked up afterwards. The cursor's move is told to
    // the document as the graph would tell it, and has to come before OK, which applies it.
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
    // The graph view's callback is called directly in place of a drag with the mouse. It carries
    // the line's new time, 90000 ms or 90 s, and not the distance moved. OK follows the move, as
    // it applies what the window then holds.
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
                         // Counts the overlays of the run after the command. Exactly one is
                         // expected, as the sample starts without any, so a copy that could not be
                         // opened fails the case here.
                         return doc->GetVekfile()->GetOverlayCount() == 1;
                     }});
    cases.push_back({"overlay aligned", kProductOven, kOven,
                     [withOverlay](CMainFrame* frame, CKalvixDoc* doc, const std::string& folder) {
                         withOverlay(folder, kOven);
                         CCommandRouter::Instance().Action(ID_ADJUST_OVERLAY_ALIGNMENT)->trigger();
                         QApplication::processEvents();
                         auto* window = ToolWindow<CAdjustOverlayAlignmentDlg>(frame);
                         // Both the window and the overlay are needed: without an overlay there
                         // would be nothing for the spin step to move, and the case would say
                         // nothing about alignment.
                         if (window == nullptr || doc->GetVekfile()->GetOverlayCount() != 1)
                             return false;
                         window->OnSpin(1, true);
                         window->OnOK();
                         return true;
                     }});
    cases.push_back({"overlay added and removed", kProductOven, kOven,
                     [withOverlay](CMainFrame*, CKalvixDoc* doc, const std::string& folder) {
                         withOverlay(folder, kOven);
                         // The results that include the overlay are finished before it is taken
                         // away, so the removal starts from a settled run as it would for a user.
                         WaitForResults(doc);
                         kalvix::ui::CScopedModalLoopHandler sheetHandler([](QDialog& shown) {
                             auto* sheet = qobject_cast<CPropertySheet*>(&shown);
                             if (sheet == nullptr)
                                 return static_cast<int>(QDialog::Rejected);
                             // The overlay is removed only when the sheet has opened on the page
                             // that lists the files. On any other page the sheet is closed with OK
                             // and nothing is removed, which the count at the end reports.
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
                                 // A click turns the box over whatever its state, so the setting
                                 // changes even if the sample's recipe is altered. Setting it to a
                                 // fixed state could leave it as it was.
                                 page.GetDlgItemAs<QCheckBox>(CAnalysisPropertyPageMaximumMinimum::IDC_SHOW_MEAN)
                                     ->click();
                             });
                     }});
    // The three alarm cases go through different settings pages and alarm grids, each with the
    // analysis it belongs to. Only the alarm's limit is filled in; the rest of the new row keeps
    // what the grid gives it.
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
    // This case has a reason to leave the run unmarked but none to leave it unchanged, so the
    // figures must change on screen. The reopened run must then show the new unit as well, since
    // the option stays with the program while the run is closed.
    cases.push_back({"temperature unit changed", kProductOven, kOven, command(ID_TOGGLE_TEMPERATURE_UNIT),
                     "the unit is the program's option, not the run's"});
    cases.push_back({"process file applied", kProductOven, kOven, [](CMainFrame*, CKalvixDoc*, const std::string&) {
                         const std::string process =
                             (fs::path(KALVIX_PROGRAM_DIR) / "Samples" / "Sample Oven Process.pro").string();
                         // The chooser answers the file dialog the command opens, so it has to
                         // exist before the trigger. It refers to the path above, which lives
                         // until the end of this function. The empty first reason below means the
                         // run must be marked even though nothing visible changes.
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
    // Edit > Virtual Probes: Add, the new row's kind chosen (of every probe
    // as added, or of the first two only), then OK.
    for (const auto& [name, choice, probes] : std::vector<std::tuple<const char*, int, int>>{
             {"lowest-of-probes virtual probe", 2, 0},
             {"highest-of-probes virtual probe", 1, 0},
             {"difference-of-two virtual probe", 3, 2}})
        cases.push_back({name, kProductFood, "Sample Retort Run.vek",
                         [choice, probes](CMainFrame*, CKalvixDoc* doc, const std::string&) {
                             // Taken before the dialog opens, so that the check at the end proves
                             // exactly one probe was added. A dialog that was cancelled or refused
                             // its input leaves the count as it was.
                             const int before = doc->GetVekfile()->GetProbeCount();
                             kalvix::ui::CScopedModalLoopHandler handler([choice, probes](QDialog& opened) {
                                 auto* dialog = qobject_cast<CVirtualProbeDlg*>(&opened);
                                 if (dialog == nullptr)
                                     return static_cast<int>(QDialog::Rejected);
                                 dialog->OnAddMeanProbe();
                                 CVirtualProbesGrid* grid = dialog->GetGrid(0);
                                 // The count is read after the row was added, so it is the index
                                 // of the new, last row. The kind is then chosen in that row, and
                                 // any virtual probes already listed stay as they are.
                                 const auto row = static_cast<DWORD>(grid->GetRowCount());
                                 grid->SetControlChoice(row, static_cast<DWORD>(grid->GetKindColumn()), choice);
                                 // Turns off the real probes from index probes on. With 2 and five
                                 // real probes, 2, 3 and 4 are switched off and the first two
                                 // remain. With 0 the condition stops the loop at once, which
                                 // leaves the probes as they were when the row was added.
                                 for (int p = probes; probes > 0 && p < dialog->GetRealProbeCount(); ++p)
                                     grid->SetButtonBankProbeOn(row, grid->GetProbeColumn(), p, FALSE);
                                 dialog->OnOK();
                                 // The dialog ends with Windows codes, the modal loop expects
                                 // Qt's. The mapping matters for a cancel: IDCANCEL is 2, which is
                                 // neither of Qt's two values.
                                 return dialog->GetEndCode() == IDOK ? static_cast<int>(QDialog::Accepted)
                                                                     : static_cast<int>(QDialog::Rejected);
                             });
                             CCommandRouter::Instance().Action(ID_VIRTUAL_PROBES)->trigger();
                             QApplication::processEvents();
                             return doc->GetVekfile()->GetProbeCount() == before + 1;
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
                         // The logger's button is looked up by position, 1 being the second. The
                         // count is checked first, so a toolbar with one logger fails the case and
                         // is not read beyond its end.
                         CEnhancedButton* button = bar != nullptr && bar->GetItemCount() > 1 ? bar->GetItemButton(1)
                                                                                             : nullptr;
                         if (button == nullptr)
                             return false;
                         const int overlays = doc->GetVekfile()->GetOverlayCount();
                         // Stands in for the user in the drop-down menu: it finds the entry by its
                         // command id and not by its text, triggers it and returns it as the
                         // chosen one. A missing or disabled entry gives null, no data is
                         // discarded and the final count fails the case.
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
                         // The click lands 5 pixels from the right edge, at half height, to hit
                         // the drop-down part and not the button itself. On a button 80 wide that
                         // is x = 75. Both handlers above must already be in place, as the menu
                         // and the question follow from this click.
                         QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                                           QPoint(button->width() - 5, button->height() / 2));
                         // Two rounds, because handling the first events can post further ones,
                         // and the overlay count is read straight after.
                         QApplication::processEvents();
                         QApplication::processEvents();
                         // The second logger's readings are held in the run as an overlay, so
                         // discarding them shows as one overlay fewer.
                         return doc->GetVekfile()->GetOverlayCount() == overlays - 1;
                     }});
    cases.push_back({"survey set point window moved", kProductFurnace, "Sample Furnace Survey.vek",
                     [](CMainFrame* frame, CKalvixDoc* doc, const std::string&) {
                         // The survey tab's Edit button, the set point's
                         // window dragged a minute later on the graph, then
                         // Finish.
                         CAnalysisFurnaceSurveyPage* page = ShowSurveyPage(frame);
                         const CFurnaceSurveyAnalysisParameters* survey = SurveyParameters(doc);
                         if (page == nullptr || page->GetEditButton() == nullptr || survey == nullptr)
                             return false;
                         page->GetEditButton()->click();
                         QApplication::processEvents();
                         auto* window = ToolWindow<CTempUniformitySurveySelectSetPointsDlg>(frame);
                         // The window tells which set point is being edited, and the times come
                         // from the survey's parameters for that index. Without a window there is
                         // no index to ask for, hence the null.
                         const CFurnaceSurveyAnalysisSetPoint* point =
                             window != nullptr ? survey->GetSetPoint(window->GetSetPointIndex()) : nullptr;
                         if (point == nullptr)
                             return false;
                         auto ms = [](const CMilliseconds& t) { return static_cast<double>(t.GetMilliseconds()); };
                         // The callback takes all four times of the set point in milliseconds.
                         // Only the first start differs, by 60000 ms: a start of 600000 is passed
                         // as 660000. The first end and the second pair are passed as they stand.
                         sdi_doc_template::GraphViewContext(doc).setPointRangesDragged(
                             ms(point->GetStartTime()) + 60000.0, ms(point->GetEndTime()),
                             ms(point->GetSecondStartTime()), ms(point->GetSecondEndTime()));
                         window->GetDlgItemAs<QPushButton>(CTempUniformitySurveySelectSetPointsDlg::IDC_FINISH_RANGES)
                             ->click();
                         QApplication::processEvents();
                         return true;
                     }});
    cases.push_back({"survey set point deleted", kProductFurnace, "Sample Furnace Survey.vek",
                     [](CMainFrame* frame, CKalvixDoc* doc, const std::string&) {
                         // The survey tab's Delete button, the question
                         // answered Yes.
                         // (The tab is made again with the survey's new
                         // set points: its controls are not read after.)
                         CAnalysisFurnaceSurveyPage* page = ShowSurveyPage(frame);
                         const CFurnaceSurveyAnalysisParameters* survey = SurveyParameters(doc);
                         // At least two set points are required, so that one remains and the
                         // survey is still there to be counted after the deletion.
                         if (page == nullptr || page->GetDeleteButton() == nullptr || survey == nullptr ||
                             survey->GetSetPointCount() < 2)
                             return false;
                         const int setPoints = survey->GetSetPointCount();
                         kalvix::ui::CScopedMessageBoxHandler yes(
                             [](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });
                         page->GetDeleteButton()->click();
                         QApplication::processEvents();
                         QApplication::processEvents();
                         // The parameters are fetched again, as the deletion may have replaced
                         // them. The count to compare with was saved as a number beforehand for
                         // the same reason.
                         survey = SurveyParameters(doc);
                         return survey != nullptr && survey->GetSetPointCount() == setPoints - 1;
                     }});
    cases.push_back({"survey settings changed", kProductFurnace, "Sample Furnace Survey.vek",
                     [](CMainFrame* frame, CKalvixDoc*, const std::string&) {
                         // The survey tab's settings: the first set point's
                         // tolerance narrowed to 2 degrees (the lower one
                         // follows) and the minimum survey time made 20
                         // minutes, in the user's time format, then OK.
                         const CUnitsFormatter* units = GetAppServices()->GetUnitsFormatter();
                         // The survey page has to be in front before its settings are opened. If
                         // it is missing, && stops here and the sheet is not opened at all.
                         return ShowSurveyPage(frame) != nullptr &&
                                EditAnalysisSettings<CAnalysisPropertyPageSurveyDisplayOptions>(
                                    frame, CFurnaceSurveyAnalysisParameters::kTypeCode,
                                    [units](CAnalysisPropertyPageSurveyDisplayOptions& page) {
                                        page.GetSetPointGrid()->SetCellValue(1, 2, 2.0);
                                        // The page is told of the changed cell by row and column,
                                        // the same 1 and 2 as above. This handler is what brings
                                        // the lower tolerance into line with the new one.
                                        page.OnSetPointCellChanged(1, 2);
                                        // The time is 1200000 ms, which is 1200 s or 20 minutes.
                                        // It is formatted by the program's own formatter, so the
                                        // page can read the text back whichever time format the
                                        // user has set.
                                        page.GetDlgItemAs<QLineEdit>(
                                                CAnalysisPropertyPageSurveyDisplayOptions::IDC_SET_POINT_TIME)
                                            ->setText(units->FormatTime(1200000).c_str());
                                    });
                     }});
    // The survey's furnace and limits windows, looked at and closed.
    for (const auto& [name, id] : std::vector<std::pair<const char*, UINT>>{
             {"furnace information shown", ID_FURNACE_INFORMATION}, {"furnace limits shown", ID_FURNACE_LIMITS}})
        cases.push_back({name, kProductFurnace, "Sample Furnace Survey.vek",
                         [id](CMainFrame*, CKalvixDoc*, const std::string&) {
                             bool shown = false;
                             kalvix::ui::CScopedModalLoopHandler handler([&shown](QDialog& opened) {
                                 // Either window will do, as both cases share this function.
                                 // Another kind of dialog, or none at all, leaves shown false and
                                 // fails the case. The window is then closed by rejecting it,
                                 // since nothing in it is to be applied.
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

// The parameter is an index into the list of Commands, not the case itself. A case inserted in the
// middle shifts the numbers of those after it, but their names stay, since names are made from the
// case's own texts.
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
    // The case is copied because the vector is a temporary that is gone at the end of this
    // statement; a reference to its element would dangle. The texts it points to are literals and
    // stay valid.
    const SCommandCase c = Commands()[static_cast<size_t>(GetParam())];
    const std::string label = std::string(c.name) + " on " + c.sample;
    // The family is set before the program is created and started, since the program comes up as
    // the one of that family.
    SetFamily(c.family);
    FakeApp app(folder.Folder());
    CMainFrame* frame = Start(app, c.sample);
    ASSERT_NE(frame, nullptr);
    CKalvixDoc* doc = app.GetDocument();
    ASSERT_NE(doc->GetVekfile(), nullptr);
    // Kept as a string of its own, because the run it is read from is gone once it has been
    // closed, and the path is needed to open it again.
    const std::string path = doc->GetVekfile()->GetFilename().GetString();
    const Shown opening = Take(frame, doc, "opening");

    // Stops the case when the command could not be given, as the comparisons that follow would
    // then blame the wrong thing. The snapshot above must already be taken, for the run is no
    // longer in its opening state after this line.
    ASSERT_TRUE(c.apply(frame, doc, folder.Path(""))) << label << ": the command could not be given";
    WaitForResults(doc);
    // The mark is read before the next snapshot, which also prints the report and exports the
    // results, so that it speaks for the command alone.
    const bool marked = doc->IsEntryModified(doc->GetCurrentIndex());
    // An empty reason means the run must be marked, any text means it must not be. Editing a point
    // gives no reason, so marked has to be true; the temperature unit gives one, so marked has to
    // be false.
    EXPECT_EQ(marked, *c.unmarkedBecause == '\0')
        << label << (marked ? ": marks the run changed" : ": leaves the run unmarked");
    const Shown changed = Take(frame, doc, "changed");
    // For an audited command the report is left out of this comparison, since the new audit
    // entries change it even when the readings are back as they were. The comparison after
    // reopening makes no such exception, so those entries have to survive the file.
    const std::string change = FirstDifference(opening, changed, c.audited ? "report" : "");
    if (*c.unchangedBecause == '\0')
        EXPECT_NE(change, "") << label << ": the command changes nothing the user sees";
    else
        EXPECT_EQ(change, "") << label << ": " << c.unchangedBecause;

    Command(ID_FILE_SAVE);
    WaitForResults(doc);
    EXPECT_FALSE(doc->IsEntryModified(doc->GetCurrentIndex())) << label << ": saved";
    // The title is taken after the save, when the run is unmarked, because the reopened run is
    // unmarked too and the two are compared.
    const std::string title = frame->windowTitle().toStdString();

    // The run has to be gone from the program before it is opened again. Otherwise the last
    // snapshot could show the run still in memory and prove nothing about the file.
    Command(ID_CLOSE_RUN);
    EXPECT_EQ(doc->GetVekfile(), nullptr) << label << ": closed";
    {
        // Answers the open dialog with the path of the saved file. The block ends the handler
        // right after the command, so a file dialog opened later would not be answered by it.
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
    // Compares with the snapshot taken before the save, so something lost in writing the file and
    // something lost in reading it are both found.
    EXPECT_EQ(FirstDifference(changed, reopened), "") << label;
    frame->hide();
    app.ExitInstance();
}

// The range stops before its upper bound, so the indexes run from 0 to one less than the number of
// cases. A case added to the list is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(EveryCommand, ReopenRuleCommandTest,
                         ::testing::Range(0, static_cast<int>(Commands().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts letters, digits and underscores in a name and
                             // demands that names differ. The loop drops all other characters and
                             // starts a new capital after each gap: "edit a point" with "Sample
                             // Oven Run.vek" becomes "EditAPointSampleOvenRunVek".
                             const SCommandCase c = Commands()[static_cast<size_t>(info.param)];
                             std::string name = std::string(c.name) + " " + c.sample;
                             std::string id;
                             bool upper = true;
                             for (const char ch : name) {
                                 // The cast keeps characters above 127 from reaching isalnum as
                                 // negative numbers, for which its behaviour is undefined.
                                 if (std::isalnum(static_cast<unsigned char>(ch))) {
                                     id += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
                                     upper = false;
                                 } else {
                                     upper = true;
                                 }
                             }
                             // The file's extension arrives here as "Vek", since the dot before it
                             // forced a capital. Cutting those three characters gives
                             // "EditAPointSampleOvenRun".
                             return id.substr(0, id.size() > 3 && id.compare(id.size() - 3, 3, "Vek") == 0
                                                     ? id.size() - 3
                                                     : id.size());
                         });


// The program started on the furnace survey's sample, its run shown.
class SurveySampleTest : public ReopenRuleTest
{
protected:
    // A failed ASSERT here skips the test's body, but TearDown still runs. The members may then be
    // only partly set.
    void SetUp() override
    {
        ASSERT_TRUE(english.Loaded());
        SetFamily(kProductFurnace);
        app = std::make_unique<FakeApp>(folder.Folder());
        frame = Start(*app, "Sample Furnace Survey.vek");
        ASSERT_NE(frame, nullptr);
        doc = app->GetDocument();
        ASSERT_NE(doc->GetVekfile(), nullptr);
    }
    void TearDown() override
    {
        // Both checks are for a start that failed: the frame stays null if the program did not
        // come up, and app is empty if even the texts could not be loaded.
        if (frame != nullptr)
            frame->hide();
        if (app)
            app->ExitInstance();
    }

    // The survey's settings sheet: set point 2 deleted, OK, and the results
    // worked out again.
    void DeleteSecondSetPointInTheSheet()
    {
        ASSERT_NE(ShowSurveyPage(frame), nullptr);
        ASSERT_TRUE(EditAnalysisSettings<CAnalysisPropertyPageSurveyDisplayOptions>(
            frame, CFurnaceSurveyAnalysisParameters::kTypeCode, [](CAnalysisPropertyPageSurveyDisplayOptions& page) {
                // The sheet's grid counts rows from 1, so row 2 is set point 2, which the
                // parameters and the events know as index 1. The cell has to be current before the
                // deletion, which takes no argument.
                page.GetSetPointGrid()->SetCurrentCell(2, 1);
                page.OnDeleteSetPoint();
            }));
        WaitForResults(doc);
    }
    // A "Set point reached" event of the set point (from 0) on the run.
    static void AddReachedEvent(CVekfile* run, int setPoint)
    {
        CAlarm reached;
        reached.SetSource(CAlarm::sourceRunCheck);
        reached.SetTextCode(5);
        reached.SetAnalysisType(CFurnaceSurveyAnalysisParameters::kTypeCode);
        // The value marks which set point an event was made for: 400, 600 and 800 for indexes 0, 1
        // and 2. The index may be renumbered by a deletion, the value still tells the events
        // apart.
        reached.SetMeasuredValue(400.0 + 200.0 * setPoint);
        reached.m_nItemIndex = setPoint;
        run->AddAlarm(reached);
    }

    // Held by pointer because the app may be created only after the family is set, in SetUp. Frame
    // and document belong to the app and are not to be used once ExitInstance has run.
    std::unique_ptr<FakeApp> app;
    CMainFrame* frame = nullptr;
    CKalvixDoc* doc = nullptr;
};

// The range dialog opened on a set point while another results page is
// shown brings the survey's own page beside it.
TEST_F(SurveySampleTest, TheRangeDialogShowsTheSurveysPage)
{
    CAnalysisView* analyses = frame->GetKalvixView()->GetAnalysisView();
    int other = -1;
    // Takes the first page that is not the survey's, whatever analysis it shows. Starting from
    // another page is the point of the test: with the survey already in front, the last check
    // would pass without the dialog doing anything.
    for (int i = 0; i < analyses->GetPageCount() && other < 0; ++i)
        if (qobject_cast<CAnalysisFurnaceSurveyPage*>(analyses->GetPage(i)) == nullptr)
            other = i;
    ASSERT_GE(other, 0);
    analyses->ShowPage(other, 0);
    ASSERT_TRUE(doc->OpenSetPointSelection(1, FALSE));
    QApplication::processEvents();
    const int shown = analyses->GetSelectedRunPage();
    EXPECT_NE(qobject_cast<CAnalysisFurnaceSurveyPage*>(analyses->GetPage(shown)), nullptr) << "page " << shown;
    // The selection is discarded so that no range dialog is left open when TearDown closes the
    // program.
    doc->DiscardSetPointSelection();
    QApplication::processEvents();
}

// Set point 2 deleted in the survey's settings sheet takes its events with
// it: the Alarms tab lists set point 1's and set point 3's, the latter now
// numbered 2.
TEST_F(SurveySampleTest, ASetPointDeletedTakesItsEventsWithIt)
{
    CVekfile* run = doc->GetVekfile();
    for (int setPoint = 0; setPoint < 3; ++setPoint)
        AddReachedEvent(run, setPoint);
    DeleteSecondSetPointInTheSheet();
    std::vector<std::pair<int, double>> events;
    // Source and text code together pick out the events added above, so alarms the run has of its
    // own do not disturb the comparison.
    for (int i = 0; i < run->GetAlarmCount(); ++i)
        if (const CAlarm* alarm = run->GetAlarm(i); alarm->GetSource() == CAlarm::sourceRunCheck && alarm->GetTextCode() == 5)
            events.emplace_back(alarm->m_nItemIndex, alarm->GetMeasuredValue());
    // The event with 600 is gone and the one with 800 has moved from index 2 to 1. The comparison
    // also covers the order, so the remaining events must keep theirs.
    EXPECT_EQ(events, (std::vector<std::pair<int, double>>{{0, 400.0}, {1, 800.0}}));
}

// Delete on the survey's tab (Yes), then Edit > Undo: the set points, their
// windows and the events are back as they were, Undo is grey again, and the
// run's audit trail tells the deletion and then that the set points are as
// before.
TEST_F(SurveySampleTest, EditUndoBringsADeletedSetPointBack)
{
    const CFurnaceSurveyAnalysisParameters* survey = SurveyParameters(doc);
    ASSERT_NE(survey, nullptr);
    ASSERT_GE(survey->GetSetPointCount(), 2);
    // A copy, not a pointer: the deletion changes the survey in the run, and the old temperatures
    // and windows are needed to compare with after the undo.
    const CFurnaceSurveyAnalysisParameters before(*survey);
    CVekfile* run = doc->GetVekfile();
    AddReachedEvent(run, 1);
    const int alarms = run->GetAlarmCount();
    // Asks whether Undo is enabled the way a menu does, by sending the command with a CCmdUI to
    // fill in. Nothing is undone by the question; the same call with a null pointer, further down,
    // carries the command out.
    const auto undoable = [this] {
        CCmdUI ui(ID_EDIT_UNDO);
        doc->OnCmdMsg(ID_EDIT_UNDO, &ui);
        return ui.m_enabled != 0;
    };
    EXPECT_FALSE(undoable()) << "nothing to undo yet";
    CAnalysisFurnaceSurveyPage* page = ShowSurveyPage(frame);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetDeleteButton(), nullptr);
    {
        kalvix::ui::CScopedMessageBoxHandler yes([](const kalvix::ui::SMessageBoxRequest&) { return IDYES; });
        // Index 1 is set point 2. The events are processed before the click, so that the page has
        // taken up the choice when Delete acts on it.
        page->GetSetPointSelector()->setCurrentIndex(1);
        QApplication::processEvents();
        page->GetDeleteButton()->click();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    WaitForResults(doc);
    ASSERT_EQ(SurveyParameters(doc)->GetSetPointCount(), before.GetSetPointCount() - 1);
    EXPECT_EQ(run->GetAlarmCount(), alarms - 1) << "set point 2's event went with it";
    ASSERT_TRUE(undoable());
    // Counted after the deletion has added its own entry, so that what the undo adds can be told
    // apart from it.
    const int entries = run->GetAuditTrail()->GetCount();
    doc->OnCmdMsg(ID_EDIT_UNDO, nullptr);
    QApplication::processEvents();
    WaitForResults(doc);
    // Fetched again, since the pointer from the start of the test may no longer be the survey the
    // run holds.
    survey = SurveyParameters(doc);
    ASSERT_NE(survey, nullptr);
    ASSERT_EQ(survey->GetSetPointCount(), before.GetSetPointCount());
    for (int i = 0; i < before.GetSetPointCount(); ++i) {
        EXPECT_EQ(survey->GetSetPoint(i)->GetSetPointTemperature().GetCelsius(),
                  before.GetSetPoint(i)->GetSetPointTemperature().GetCelsius()) << i;
        EXPECT_EQ(survey->GetSetPoint(i)->GetStartTime().GetMilliseconds(),
                  before.GetSetPoint(i)->GetStartTime().GetMilliseconds()) << i;
        EXPECT_EQ(survey->GetSetPoint(i)->GetEndTime().GetMilliseconds(),
                  before.GetSetPoint(i)->GetEndTime().GetMilliseconds()) << i;
    }
    int events = 0;
    // Adds one for each event that belongs to index 1 again. The sum must be exactly 1: 0 would
    // mean the event was lost, 2 that it was put back twice.
    for (int i = 0; i < run->GetAlarmCount(); ++i)
        events += run->GetAlarm(i)->GetSource() == CAlarm::sourceRunCheck && run->GetAlarm(i)->GetTextCode() == 5 &&
                  run->GetAlarm(i)->m_nItemIndex == 1;
    EXPECT_EQ(events, 1) << "set point 2's event is back";
    // The undo does not take the deletion's entry out of the trail but adds one after it. With 3
    // entries before, there are now 4, and the new one is at index 3, which is the old count.
    ASSERT_EQ(run->GetAuditTrail()->GetCount(), entries + 1);
    EXPECT_EQ(run->GetAuditTrail()->GetEntry(entries)->GetEventCode(), CAuditTrailEntry::eventSurveyRedone);
    EXPECT_FALSE(undoable());
}

// Set point 2 deleted in the survey's settings sheet, then OK, is in the
// run's audit trail with its window and set point 3's new number, and
// nothing else is told.
TEST_F(SurveySampleTest, ASetPointDeletedInTheSettingsSheetIsInTheAuditTrail)
{
    const CAuditTrail* trail = doc->GetVekfile()->GetAuditTrail();
    // A run may have no trail before its first entry; this counts as zero entries. For the same
    // reason the trail is fetched again after the deletion and not reused from here.
    const int before = trail != nullptr ? trail->GetCount() : 0;
    DeleteSecondSetPointInTheSheet();
    ASSERT_NE(SurveyParameters(doc), nullptr);
    EXPECT_EQ(SurveyParameters(doc)->GetSetPointCount(), 2);
    trail = doc->GetVekfile()->GetAuditTrail();
    ASSERT_NE(trail, nullptr);
    ASSERT_EQ(trail->GetCount(), before + 1) << "the deletion alone";
    const CAuditTrailEntry* deleted = trail->GetEntry(before);
    EXPECT_EQ(deleted->GetEventCode(), CAuditTrailEntry::eventSurveySetPointDeleted);
    ASSERT_EQ(deleted->GetExtras().size(), 4u);
    // The entry counts set points from 1, as the user sees them, so the deleted one is 2 and not
    // its index 1. The last extra is a text on the renumbering.
    EXPECT_EQ(deleted->GetExtras()[0].GetInteger(), 2);
    const std::string renumbered = deleted->GetExtras()[3].GetText().GetString();
    // The text has to name set point 3 by its old number and its temperature, then give the new
    // number. The two parts are looked for separately, so the wording between them is free to
    // change.
    EXPECT_NE(renumbered.find("3 (800.0"), std::string::npos) << renumbered;
    EXPECT_NE(renumbered.find("is now 2"), std::string::npos) << renumbered;
}

}  // namespace reopen_rule_test
