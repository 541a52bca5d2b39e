// Every figure the program shows for a run, against an independent reference
// (tests/reference/kalvix_reference.py) worked out from the same readings.
// The program is driven through its own commands: the oven sample opened
// and, in combinations that meet every pair of values of any two of the
// dimensions, the temperature unit toggled to degrees Fahrenheit, the run
// saved, closed and opened again or exported and imported back, a maximum
// limit typed in the session's unit, an offset typed in the session's unit
// added to every reading, two runs of other lengths, intervals and levels
// laid over it, and a zone zoomed. The readings as the program holds them
// (its raw export with the header) against the readings it was opened with,
// the results export, the printed report and the lamp over the legend go to
// the reference's check, which names the combination and the first figures
// that differ.
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/main_frame.h"
#include "kalvix/app/ui/tests/app_startup_fixture.h"
#include "kalvix/app/ui/tests/reopen/run_commands.h"
#include "kalvix/app/ui/tests/reopen/what_the_run_shows.h"
#include "kalvix/analysis/analysis_kinds.h"
#include "kalvix/analysis/results_set.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/result_grids/analysis_grid.h"
#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/analysis/results/bake_chart_analysis_results.h"
#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/survey/furnace_class_specification.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/wizard/ui/wizard.h"
#include "kalvix/workflows/ui/survey_set_point_range_dlg.h"
#include "kalvix/workflows/ui/survey_set_points_page.h"
#include "kalvix/workflows/ui/survey_source_pages.h"
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/setup/ui/recipe/process_analysis_cook_page.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/analysisui/ui/alarm_grids/humidity_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_f0.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_humidity.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_maximum_minimum.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_rise_fall.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_slope.h"
#include "kalvix/analysisui/ui/settings/analysis_property_page_time_at_measurement.h"
#include "kalvix/analysisui/ui/alarm_grids/range_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/threshold_grid.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/ui/general_options_page.h"
#include "kalvix/options/ui/options_sheet.h"
#include "kalvix/options/ui/units_options_page.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "platform/ui/qt_convert.h"
#include "platform/chart/graph.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/graph/ui/views/graph_view.h"
#include "kalvix/graph/ui/views/select_multiple_analyses_dlg.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/ui/export/results_export_dlg.h"
#include "kalvix/reports/ui/import/data_import_dlg.h"
#include "kalvix/dialogs/ui/profile/edit_vekfile_points_dlg.h"
#include "kalvix/setup/ui/tests/english_texts.h"
#include "kalvix/testing/command_output.h"
#include "platform/ui/command.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/modal_loop.h"
#include "platform/ui/property_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace reference_matrix_test {

using namespace app_startup_fixture;
namespace fs = std::filesystem;

const char* const kOven = "Sample Oven Run.vek";
const char* const kRetort = "Sample Retort Run.vek";
const char* const kReflow = "Sample Reflow Run.vek";
const char* const kSurvey = "Sample Furnace Survey.vek";

enum class EWayIn
{
    opened,
    reopened,
    imported
};

enum class ERange
{
    whole,
    zoomed,
    trimmed
};

enum class EEdit
{
    none,
    point,
    offset,
    // Readings of probe #1 marked lost ("no value at that time"), as a logger
    // records a reading it missed.
    lost
};

// The option "Show the F0 cook value" (a food installation's F0 page then
// shows each probe's cook value and its ratio to each F0): left off, or
// switched on in Tools > Options as soon as the run is open (before the
// unit is toggled, a run imported, the run saved and opened again, laid
// over or zoomed), or last, when everything else is done.
enum class ECookValue
{
    hidden,
    shownFirst,
    shownLast
};

struct SCombination
{
    const char* name;
    int family;
    const char* sample;
    bool fahrenheit;
    ERange range;
    bool overlays;
    EEdit edit;
    EWayIn way;
    // The reading of probe #1 typed over, by its row of the points' grid,
    // and the value typed; 0 for the family's own.
    ROWCOL pointRow = 0;
    const char* pointValue = "250";
    // A run made to have known answers (tests/reference/runs), imported in
    // place of the sample's own export.
    const char* knownRun = nullptr;
    // The humidity unit chosen on the options' units page (0 relative
    // humidity to 4 dew point), -1 to leave the user's.
    int humidityUnit = -1;
    // A humidity above limit typed in that unit on the humidity page.
    const char* humidityLimit = nullptr;
    // The imported run saved, closed and opened again.
    bool thenReopened = false;
    // The imported run exported by the program (the raw export with its
    // header) and that file imported back.
    bool thenExportedAndImported = false;
    // The option "Repeat the last valid temperature in time-above
    // calculations" switched on in Tools > Options.
    bool repeatLast = false;
    // The run surveyed again through Set-up > Uniformity Survey on the run
    // shown, with these class files added on its set-points page: each
    // specification "name:lower,upper;lower,upper..." (class 1 first, in
    // degrees Celsius from the set point), specifications between "|".
    const char* classFiles = nullptr;
    // The installation offers "Include the tolerance in the furnace class"
    // and the user ticks it.
    bool includeTolerance = false;
    // Whether and when "Show the F0 cook value" is switched on.
    ECookValue cookValue = ECookValue::hidden;
    // The cook value's reference temperature and z typed on its settings
    // page in the session's unit ("Tref,z"), once it is shown; nullptr to
    // keep the run's.
    const char* cookSet = nullptr;
    // A minimum cook value in minutes: the cook value's "below" alarm
    // ticked on its settings page and the limit typed.
    const char* cookMinimum = nullptr;
    // "Show the ratio of C0 to F0" unticked on the cook value's page.
    bool cookRatioOff = false;
    // The minimum ticked in Set-up > Edit Process File (the cook value's
    // page of the sheet's calculations) rather than on the run's settings.
    bool cookMinimumInProcessFile = false;
};

// Every pair of values of any two of the five dimensions is met on the oven
// sample; the retort cycle of a food installation, the reflow profile of an
// electronics one and the furnace survey of a heat-treatment one take a few
// of them.
const std::vector<SCombination>& Combinations()
{
    using enum ERange;
    using enum EEdit;
    using enum EWayIn;
    static const std::vector<SCombination> combinations{
        {"celsius_whole_run", kProductOven, kOven, false, whole, false, none, opened},
        {"celsius_zoomed_overlays_point_reopened", kProductOven, kOven, false, zoomed, true, point, reopened},
        {"fahrenheit_whole_run_overlays_offset_imported", kProductOven, kOven, true, whole, true, offset, imported},
        {"fahrenheit_trimmed_reopened", kProductOven, kOven, true, trimmed, false, none, reopened},
        {"celsius_zoomed_offset_imported", kProductOven, kOven, false, zoomed, false, offset, imported},
        {"fahrenheit_trimmed_overlays_point", kProductOven, kOven, true, trimmed, true, point, opened},
        {"celsius_trimmed_point_imported", kProductOven, kOven, false, trimmed, false, point, imported},
        {"fahrenheit_zoomed_overlays", kProductOven, kOven, true, zoomed, true, none, opened},
        {"celsius_whole_run_point_reopened", kProductOven, kOven, false, whole, false, point, reopened},
        {"celsius_trimmed_offset", kProductOven, kOven, false, trimmed, false, offset, opened},
        {"celsius_whole_run_imported", kProductOven, kOven, false, whole, false, none, imported},
        {"celsius_whole_run_offset_reopened", kProductOven, kOven, false, whole, false, offset, reopened},
        // A retort cycle in a food installation: its F0.
        {"food_celsius_whole_run", kProductFood, kRetort, false, whole, false, none, opened},
        {"food_fahrenheit_zoomed_offset_reopened", kProductFood, kRetort, true, zoomed, false, offset, reopened},
        {"food_celsius_overlays_imported", kProductFood, kRetort, false, whole, true, none, imported},
        // A reflow profile in an electronics installation.
        {"reflow_celsius_whole_run", kProductReflow, kReflow, false, whole, false, none, opened},
        {"reflow_fahrenheit_zoomed_offset_reopened", kProductReflow, kReflow, true, zoomed, false, offset, reopened},
        {"reflow_celsius_trimmed_overlays_point_imported", kProductReflow, kReflow, false, trimmed, true, point, imported},
        // A furnace survey in a heat-treatment installation: its set points' windows.
        {"furnace_celsius_whole_run", kProductFurnace, kSurvey, false, whole, false, none, opened},
        {"furnace_fahrenheit_offset_reopened", kProductFurnace, kSurvey, true, whole, false, offset, reopened},
        {"furnace_celsius_zoomed_point", kProductFurnace, kSurvey, false, zoomed, false, point, opened},
        // A reading above the first set point's band typed in before its
        // window, while the furnace approaches it: an overshoot.
        {"furnace_celsius_overshoot_reopened", kProductFurnace, kSurvey, false, whole, false, point, reopened, 170, "420"},
        // Runs made to have known answers, imported into an oven
        // installation: a hold with a dip, a short hold and a lost reading.
        {"known_hold_with_a_dip_imported", kProductOven, kOven, false, whole, false, none, imported, 0, "250",
         "hold_with_a_dip.csv"},
        {"known_hold_with_a_dip_fahrenheit_zoomed_overlays_point_imported", kProductOven, kOven, true, zoomed, true,
         point, imported, 0, "250", "hold_with_a_dip.csv"},
        // An air probe with a humidity probe after it, imported in %RH into a
        // food installation (which offers the humidity analysis) and shown in
        // each humidity unit the user can choose.
        {"humidity_relative_celsius_imported", kProductFood, kRetort, false, whole, false, none, imported, 0, "250",
         "humidity_beside_air.csv", 0, "75"},
        {"humidity_absolute_fahrenheit_zoomed_imported", kProductFood, kRetort, true, zoomed, false, none, imported, 0,
         "250", "humidity_beside_air.csv", 1, "70"},
        {"humidity_volume_percent_celsius_zoomed_imported", kProductFood, kRetort, false, zoomed, false, none, imported,
         0, "250", "humidity_beside_air.csv", 2, "9"},
        {"humidity_ppmv_fahrenheit_imported", kProductFood, kRetort, true, whole, false, none, imported, 0, "250",
         "humidity_beside_air.csv", 3, "100000"},
        {"humidity_dew_point_celsius_imported", kProductFood, kRetort, false, whole, false, none, imported, 0, "250",
         "humidity_beside_air.csv", 4, "45"},
        {"humidity_dew_point_fahrenheit_zoomed_imported", kProductFood, kRetort, true, zoomed, false, none, imported, 0,
         "250", "humidity_beside_air.csv", 4, "115"},
        // The same in an oven installation, which does not offer the
        // humidity analysis unless the user shows it: the humidity probe's
        // readings beside the bake chart and the other analyses.
        {"humidity_oven_ppmv_fahrenheit_imported", kProductOven, kOven, true, whole, false, none, imported, 0, "250",
         "humidity_beside_air.csv", 3},
        // Saved as a run, closed and opened again, in a °F session.
        {"humidity_dew_point_fahrenheit_imported_reopened", kProductFood, kRetort, true, whole, false, none, imported, 0,
         "250", "humidity_beside_air.csv", 4, "113", true},
        // Exported with its header in a °F session and imported back, then
        // shown in g/m³ and zoomed.
        {"humidity_absolute_fahrenheit_zoomed_imported_exported_imported", kProductFood, kRetort, true, zoomed, false,
         none, imported, 0, "250", "humidity_beside_air.csv", 1, "60", false, true},
        // A run whose sample interval changes (10 s, 5 s, 20 s, 10 s) and
        // which misses one reading of #3: every sum over the readings goes on
        // across each change. In a food installation too, for its F0.
        {"known_two_intervals_imported", kProductOven, kOven, false, whole, false, none, imported, 0, "250",
         "two_intervals.csv"},
        {"known_two_intervals_fahrenheit_zoomed_overlays_point_imported", kProductOven, kOven, true, zoomed, true,
         point, imported, 0, "130", "two_intervals.csv"},
        {"food_known_two_intervals_imported", kProductFood, kRetort, false, whole, false, none, imported, 0, "250",
         "two_intervals.csv"},
        {"food_known_two_intervals_fahrenheit_zoomed_offset_imported", kProductFood, kRetort, true, zoomed, false,
         offset, imported, 0, "250", "two_intervals.csv"},
        // A logger recording with lost readings (probe #1 around the time it
        // passes 150 °C and at its maximum), saved and opened again: the time
        // above a level counts them at the last valid temperature only with
        // the option to repeat it.
        {"lost_readings_celsius_reopened", kProductOven, kOven, false, whole, false, lost, reopened},
        {"lost_readings_repeated_celsius_reopened", kProductOven, kOven, false, whole, false, lost, reopened, 0, "250",
         nullptr, -1, nullptr, false, false, true},
        {"lost_readings_repeated_fahrenheit_zoomed_overlays_reopened", kProductOven, kOven, true, zoomed, true, lost,
         reopened, 0, "250", nullptr, -1, nullptr, false, false, true},
        {"lost_readings_fahrenheit_trimmed_overlays", kProductOven, kOven, true, trimmed, true, lost, opened},
        // A reflow profile's time above the liquidus, with the option, after
        // the run is opened again (its set is built anew for the run).
        {"reflow_lost_readings_repeated_reopened", kProductReflow, kReflow, false, whole, false, lost, reopened, 0,
         "250", nullptr, -1, nullptr, false, false, true},
        // The survey sample surveyed again with three class files of its
        // user, after probe #1 was typed up to 404.5 °C in the first set
        // point's window (its probes lie 3 °C either side of each set point):
        // that probe puts the first set point in the second class of
        // "Upper" and beyond "Narrow" and "Edge"; the other set points reach
        // their first classes, "Edge" only on its edges.
        {"furnace_celsius_point_classes_surveyed", kProductFurnace, kSurvey, false, whole, false, point, opened, 250,
         "404.5", nullptr, -1, nullptr, false, false, false, "Upper:-3.5,3;-5,5;-10,10|Narrow:-4,4|Edge:-3,3"},
        // In a °F session, the tolerance (6 °C either side) counted in the
        // class, saved and opened again: the readings' class 1 of "Wide"
        // becomes the tolerance's class 2; "Tight" holds the readings but
        // not the tolerance, so no class.
        {"furnace_fahrenheit_classes_with_tolerance_surveyed_reopened", kProductFurnace, kSurvey, true, whole, false,
         none, reopened, 0, "250", nullptr, -1, nullptr, false, false, false, "Wide:-5,5;-8,8|Tight:-3,3;-5,5", true},
        // The cook value shown beside F0, switched on in Tools > Options:
        // as soon as the run is open, before it is saved and opened again,
        // the runs laid over it and the zoom; after all that; before a run
        // is imported in a °F session; on a run whose sample interval
        // changes, zoomed with runs laid over it.
        {"food_cook_value_celsius_zoomed_overlays_point_reopened", kProductFood, kRetort, false, zoomed, true, point,
         reopened, 0, "250", nullptr, -1, nullptr, false, false, false, nullptr, false, ECookValue::shownFirst},
        {"food_cook_value_last_fahrenheit_zoomed_overlays_offset_reopened", kProductFood, kRetort, true, zoomed, true,
         offset, reopened, 0, "250", nullptr, -1, nullptr, false, false, false, nullptr, false, ECookValue::shownLast},
        // Its own set typed on its settings page: 95 °C, z 30 °C, in °F.
        {"food_cook_value_set_typed_fahrenheit_whole_run_point_reopened", kProductFood, kRetort, true, whole, false,
         point, reopened, 0, "250", nullptr, -1, nullptr, false, false, false, nullptr, false, ECookValue::shownFirst,
         "203,54"},
        {"food_cook_value_set_typed_celsius_zoomed_imported", kProductFood, kRetort, false, zoomed, false, none,
         imported, 0, "250", nullptr, -1, nullptr, false, false, false, nullptr, false, ECookValue::shownLast, "95,30"},
        {"food_cook_value_fahrenheit_whole_run_offset_imported", kProductFood, kRetort, true, whole, false, offset,
         imported, 0, "250", nullptr, -1, nullptr, false, false, false, nullptr, false, ECookValue::shownFirst},
        {"food_known_two_intervals_cook_value_last_fahrenheit_zoomed_overlays_imported", kProductFood, kRetort, true,
         zoomed, true, none, imported, 0, "250", "two_intervals.csv", -1, nullptr, false, false, false, nullptr, false,
         ECookValue::shownLast},
        {"food_cook_value_last_celsius_trimmed_opened", kProductFood, kRetort, false, trimmed, false, none, opened, 0,
         "250", nullptr, -1, nullptr, false, false, false, nullptr, false, ECookValue::shownLast},
        // A minimum cook value ticked and typed on its settings page: one
        // that a probe's cook value falls short of, in °C, saved and opened
        // again; one that every probe's cook value meets, in °F, zoomed with
        // runs laid over it, ticked in Set-up > Edit Process File.
        {"food_cook_minimum_failed_celsius_whole_run_point_reopened", kProductFood, kRetort, false, whole, false,
         point, reopened, 0, "250", nullptr, -1, nullptr, false, false, false, nullptr, false, ECookValue::shownFirst,
         nullptr, "80"},
        {"food_cook_minimum_met_fahrenheit_zoomed_overlays_offset_imported", kProductFood, kRetort, true, zoomed, true,
         offset, imported, 0, "250", nullptr, -1, nullptr, false, false, false, nullptr, false, ECookValue::shownLast,
         nullptr, "10", false, true},
        // The ratio to F0 unticked: the cook value's heading gives its
        // reference temperature only, here of the set typed in °F.
        {"food_cook_ratio_off_set_typed_fahrenheit_trimmed_opened", kProductFood, kRetort, true, trimmed, false, none,
         opened, 0, "250", nullptr, -1, nullptr, false, false, false, nullptr, false, ECookValue::shownLast, "203,54",
         nullptr, true},
    };
    return combinations;
}

// The full cross of the dimensions: for each family's sample run every
// unit, range, overlay, edit and way in (the lost readings, with the option
// to repeat the last valid temperature off and on, on the recording itself,
// opened or saved and opened again), and for each run made to have known
// answers every unit, range, overlay and edit, imported; a food run each
// with the cook value hidden and switched on last. It runs as an
// entry of its own (DISABLED_ here, --gtest_also_run_disabled_tests there).
const std::vector<SCombination>& FullCross()
{
    static const std::vector<SCombination> cross = [] {
        struct SRun
        {
            const char* name;
            int family;
            const char* sample;
            const char* knownRun;
            const char* pointValue;
        };
        const SRun runs[] = {
            {"oven", kProductOven, kOven, nullptr, "250"},
            {"food", kProductFood, kRetort, nullptr, "250"},
            {"reflow", kProductReflow, kReflow, nullptr, "250"},
            {"furnace", kProductFurnace, kSurvey, nullptr, "250"},
            {"hold_with_a_dip", kProductOven, kOven, "hold_with_a_dip.csv", "250"},
            {"two_intervals", kProductOven, kOven, "two_intervals.csv", "130"},
            {"food_two_intervals", kProductFood, kRetort, "two_intervals.csv", "130"},
        };
        const char* const rangeNames[] = {"whole_run", "zoomed", "trimmed"};
        const char* const editNames[] = {"", "_point", "_offset", "_lost"};
        const char* const wayNames[] = {"_opened", "_reopened", "_imported"};
        static std::vector<std::string> names;
        std::vector<SCombination> out;
        for (const SRun& r : runs)
            for (bool fahrenheit : {false, true})
                for (ERange range : {ERange::whole, ERange::zoomed, ERange::trimmed})
                    for (bool overlays : {false, true})
                        for (EEdit edit : {EEdit::none, EEdit::point, EEdit::offset, EEdit::lost})
                            for (EWayIn way : {EWayIn::opened, EWayIn::reopened, EWayIn::imported})
                                for (bool repeat : {false, true})
                                    for (ECookValue cook : {ECookValue::hidden, ECookValue::shownLast}) {
                                        // A run made to have known answers comes in by import;
                                        // readings are marked lost on a recording; the cook
                                        // value is a food installation's.
                                        if (r.knownRun != nullptr && way != EWayIn::imported)
                                            continue;
                                        if (edit == EEdit::lost ? way == EWayIn::imported : repeat)
                                            continue;
                                        const bool shown = cook != ECookValue::hidden;
                                        if (shown && r.family != kProductFood)
                                            continue;
                                        names.push_back(std::string(r.name) + (shown ? "_cook_value" : "") +
                                                        (fahrenheit ? "_fahrenheit_" : "_celsius_") +
                                                        rangeNames[static_cast<int>(range)] +
                                                        (overlays ? "_overlays" : "") +
                                                        editNames[static_cast<int>(edit)] +
                                                        (repeat ? "_repeated" : "") + wayNames[static_cast<int>(way)]);
                                        out.push_back({nullptr, r.family, r.sample, fahrenheit, range, overlays, edit,
                                                       way, 0, r.pointValue, r.knownRun, -1, nullptr, false, false,
                                                       repeat, nullptr, false, cook});
                                    }
        for (size_t i = 0; i < out.size(); ++i)
            out[i].name = names[i].c_str();
        return out;
    }();
    return cross;
}

// The combination of a test: the pairwise ones first, then the full cross.
const SCombination& CombinationAt(int index)
{
    const size_t i = static_cast<size_t>(index);
    return i < Combinations().size() ? Combinations()[i] : FullCross()[i - Combinations().size()];
}

void Command(UINT id)
{
    CCommandRouter::Instance().Action(id)->trigger();
    QApplication::processEvents();
}

// Tools > Options, the humidity unit chosen on the units page, OK.
void ChooseHumidityUnit(int unit)
{
    bool chosen = false;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<CGlobalOptionsPropertySheet*>(&dialog);
        if (sheet == nullptr)
            return IDCANCEL;
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            if (auto* page = dynamic_cast<CGlobalOptionsUnitsDlg*>(sheet->GetPage(i))) {
                sheet->SetActivePage(i);
                QListWidget* list = page->GetList(CGlobalOptionsUnitsDlg::IDC_HUMIDITY);
                for (int row = 0; row < list->count(); ++row)
                    if (list->item(row)->data(Qt::UserRole).toInt() == unit) {
                        list->setCurrentRow(row);
                        chosen = true;
                    }
            }
        sheet->PressButton(PSBTN_OK);
        return sheet->GetEndCode();
    });
    Command(ID_GLOBAL_OPTIONS);
    EXPECT_TRUE(chosen) << "the units page offers humidity unit " << unit;
}

// File > Save, File > Close and File > Open on the run's file.
void SaveCloseAndOpen(CKalvixDoc* doc, const std::string& saveAs)
{
    // A run imported has no run file yet: File > Save asks for one.
    std::string path = doc->GetVekfile()->GetFilename().GetString();
    if (path.size() < 4 || path.substr(path.size() - 4) != ".vek")
        path = saveAs;
    {
        kalvix::ui::CScopedFileChooserHandler named(
            [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                paths.push_back(path.c_str());
                return true;
            });
        Command(ID_FILE_SAVE);
    }
    reopen_rule::WaitForResults(doc);
    EXPECT_TRUE(fs::exists(path)) << "the run was saved as " << path;
    Command(ID_CLOSE_RUN);
    kalvix::ui::CScopedFileChooserHandler chooser(
        [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
            paths.push_back(path.c_str());
            return true;
        });
    Command(ID_OPEN_RUN_FILES);
    reopen_rule::WaitForResults(doc);
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Tools > Options: an option of the general page switched on, and OK (24
// "Repeat the last valid temperature in time-above calculations", 9 "Show
// the F0 cook value").
void SwitchOnGeneralOption(UINT option)
{
    kalvix::ui::CScopedModalLoopHandler handler([option](QDialog& opened) {
        auto* sheet = dynamic_cast<CGlobalOptionsPropertySheet*>(&opened);
        if (sheet == nullptr)
            return static_cast<int>(QDialog::Rejected);
        CGlobalOptionsGeneralDlg& page = sheet->GetGeneralPage();
        const int row = page.FindRow(option);
        EXPECT_GT(row, 0) << "the general page lists option " << option;
        if (row > 0)
            page.GetGrid()->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1), "1");
        sheet->PressButton(PSBTN_OK);
        return sheet->GetEndCode();
    });
    Command(ID_GLOBAL_OPTIONS);
}

// Tools > Options: "Show the F0 cook value" switched on.
void ShowCookValue(CKalvixDoc* doc)
{
    SwitchOnGeneralOption(9);
    EXPECT_NE(GetAppServices()->GetGlobalOptions()->GetShowF0CookValue(), 0);
    reopen_rule::WaitForResults(doc);
}

// The cook value's alarms are a fixed list, each row ticked or not: the
// one below a minimum ticked and given the minimum (minutes).
void TickCookMinimum(CF0AlarmGrid* grid, const char* minimum)
{
    ASSERT_NE(grid, nullptr);
    ROWCOL below = 0;
    for (ROWCOL row = 1; row <= static_cast<ROWCOL>(grid->GetRowCount()); ++row)
        if (const CAlarmParameters* alarm = grid->GetAlarm(static_cast<int>(row) - 1);
            alarm != nullptr && alarm->GetAlarmType() == CF0AnalysisParameters::alarmValueBelow)
            below = row;
    ASSERT_NE(below, 0u) << "the cook value's alarms offer a minimum";
    grid->SetCellValue(below, grid->m_nCheckCol, "1");
    grid->SetCellValue(below, grid->m_nValueCol, minimum);
}

// Set-up > Edit Process File: on the sheet's calculations page the cook
// value's page, its minimum ticked and typed, OK.
void TickCookMinimumInProcessFile(CKalvixDoc* doc, const char* minimum)
{
    bool ticked = false;
    kalvix::ui::CScopedModalLoopHandler loop([&](QDialog& dialog) {
        auto* sheet = dynamic_cast<CPSheetProcess*>(&dialog);
        if (sheet == nullptr)
            return static_cast<int>(IDCANCEL);
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            auto* calculations = dynamic_cast<CPPageProcessRecipeCalculationsDlg*>(sheet->GetPage(i));
            if (calculations == nullptr)
                continue;
            sheet->SetActivePage(i);
            calculations->resize(800, 500);
            calculations->OnSetActive();
            CPPageProcessAnalysisCookDlg* cook = nullptr;
            for (int row = 0; row < calculations->GetList()->count() && cook == nullptr; ++row) {
                calculations->GetList()->setCurrentRow(row);
                calculations->OnAnalysisSelChange();
                cook = dynamic_cast<CPPageProcessAnalysisCookDlg*>(calculations->GetCurrentPage());
            }
            if (cook != nullptr) {
                TickCookMinimum(cook->GetGrid(), minimum);
                ticked = true;
            }
        }
        sheet->OnOK();
        return sheet->m_bAccepted ? static_cast<int>(IDOK) : static_cast<int>(IDCANCEL);
    });
    Command(ID_EDIT_PROCESS_FILE);
    EXPECT_TRUE(ticked) << "the process file's calculations offer the cook value once it is shown";
    reopen_rule::WaitForResults(doc);
}

// The cook value's page of the F0 settings: its set typed ("Tref,z" in
// the session's unit), its minimum ticked and typed in minutes, the ratio
// to F0 unticked, as the combination asks.
void EditCookValue(CMainFrame* frame, CKalvixDoc* doc, const SCombination& c)
{
    const char* minimum = c.cookMinimumInProcessFile ? nullptr : c.cookMinimum;
    if (c.cookSet != nullptr || minimum != nullptr || c.cookRatioOff) {
        EXPECT_TRUE(reopen_rule::EditAnalysisSettings<CAnalysisPropertyPageF0Cook>(
            frame, CF0Analysis::kType, [&](CAnalysisPropertyPageF0Cook& page) {
                EXPECT_TRUE(page.IsEditable());
                if (c.cookSet != nullptr) {
                    const std::string typed(c.cookSet);
                    page.GetDlgItemAs<QLineEdit>(CAnalysisPropertyPageF0Cook::IDC_REFERENCE)
                        ->setText(QString::fromStdString(typed.substr(0, typed.find(','))));
                    page.GetDlgItemAs<QLineEdit>(CAnalysisPropertyPageF0Cook::IDC_Z_VALUE)
                        ->setText(QString::fromStdString(typed.substr(typed.find(',') + 1)));
                }
                if (c.cookRatioOff)
                    page.GetDlgItemAs<QCheckBox>(CAnalysisPropertyPageF0Cook::IDC_SHOW_RATIO)->setChecked(false);
                if (minimum != nullptr)
                    TickCookMinimum(page.findChild<CF0AlarmGrid*>(), minimum);
            }))
            << "the F0 settings have the cook value's page once it is shown";
    }
    reopen_rule::WaitForResults(doc);
    if (c.cookMinimum != nullptr && c.cookMinimumInProcessFile)
        TickCookMinimumInProcessFile(doc, c.cookMinimum);
}

// The F0 page's cook value cells as the user sees them judged: a line a
// probe, its label and "failed" where the cell has the fail colour,
// "shown" otherwise (a passed value has the pass colour, by default the
// row's own, as one no limit judges).
std::string CookValueVerdicts(CMainFrame* frame)
{
    const COLORREF fail = frame->GetKalvixView()->GetAnalysisView()->GetViewOptions()->GetFailColour();
    std::string text;
    reopen_rule::VisitPageGrids(frame, CF0Analysis::kType, [&](const CAnalysisGrid& grid) {
        const auto cell = [&grid](ROWCOL row, ROWCOL col) {
            return kalvix::ui::ToQString(grid.LookupStyleRowCol(row, col).GetValue())
                .replace(QLatin1Char('\n'), QLatin1Char(' '))
                .trimmed()
                .toStdString();
        };
        ROWCOL cook = 0;
        for (ROWCOL col = 1; cook == 0 && col <= static_cast<ROWCOL>(grid.GetColCount()); ++col)
            for (ROWCOL row = 0; row < 3; ++row)
                if (const std::string heading = cell(row, col);
                    heading.size() >= 8 && heading.compare(heading.size() - 8, 8, "C0 (min)") == 0)
                    cook = col;
        for (ROWCOL row = 3; cook != 0 && row <= static_cast<ROWCOL>(grid.GetRowCount()); ++row)
            if (!grid.IsRowHidden(row) && !cell(row, 0).empty())
                text += cell(row, 0) + "\t" +
                        (grid.LookupStyleRowCol(row, cook).GetInterior().GetColor() == fail ? "failed" : "shown") + "\n";
    });
    return text;
}

// The samples of probe #1 the lost combinations mark lost: five from 32 %
// of the run on (on the oven sample just after it passes 150 °C, in the
// zoom) and its maximum with the readings either side.
std::vector<int> LostSamples(const CProbeResult& probe)
{
    const int count = probe.GetSampleCount();
    std::vector<int> samples;
    for (int i = count * 8 / 25 + 1; i <= count * 8 / 25 + 5; ++i)
        samples.push_back(i);
    double maximum = 0.0;
    int at = 0;
    CMilliseconds when;
    if (probe.GetMaximum(maximum, at, when, 1))
        for (int i = at - 1; i <= at + 1; ++i)
            if (i > samples.back() && i < count)
                samples.push_back(i);
    return samples;
}

// The class files a description names ("name:lower,upper;..." between
// "|"), written in the folder: their paths.
std::vector<std::string> WriteClassFiles(const std::string& folder, const std::string& description)
{
    std::vector<std::string> paths;
    std::istringstream specifications(description);
    for (std::string specification; std::getline(specifications, specification, '|');) {
        const std::size_t colon = specification.find(':');
        CFurnaceClassSpecification file;
        file.m_strName = specification.substr(0, colon).c_str();
        std::istringstream classes(specification.substr(colon + 1));
        for (std::string band; std::getline(classes, band, ';');)
            file.AddClass(std::stod(band.substr(0, band.find(','))), std::stod(band.substr(band.find(',') + 1)));
        const std::string path = folder + "/" + specification.substr(0, colon) + ".fcs";
        EXPECT_EQ(SaveFurnaceClassSpecification(&file, CString(path.c_str())), 1) << path;
        paths.push_back(path);
    }
    return paths;
}

// Set-up > Uniformity Survey on the run shown, as its user goes: the run
// open in the program, Next to its set points (the run's own), each class
// file added with "Add a class file...", Next to the wizard's end; then
// the set points' windows left where they are with Finish. The classes the
// set-points page offered checked when the wizard went on.
int SurveyWithClassFiles(CMainFrame* frame, CKalvixDoc* doc, const std::vector<std::string>& classFiles,
                         bool includeTolerance)
{
    int checked = -1;
    kalvix::ui::CScopedModalLoopHandler wizardLoop([&](QDialog& dialog) {
        auto* wizard = dynamic_cast<CTempUniformitySurveyWizardDlg*>(&dialog);
        if (wizard == nullptr)
            return IDCANCEL;
        wizard->show();
        QApplication::processEvents();
        for (int step = 0; step < 20; ++step) {
            CWizardDlgBase* page = wizard->GetCurrentPage();
            const int number = wizard->GetPageNumber(page);
            if (number == kTusPageStart)
                page->GetDlgItemAs<QRadioButton>(IDC_USE_EXISTING_RUN)->setChecked(true);
            if (number == kTusPageSelectRun) {
                EXPECT_TRUE(page->GetDlgItemAs<QRadioButton>(CTempUniformitySurveySelectVekfileDlg::IDC_CURRENT_RUN)
                                ->isChecked())
                    << "the run shown is offered first";
            }
            if (auto* setPoints = dynamic_cast<CSpecifyTemperatureSetPointsDlg*>(page)) {
                for (const std::string& path : classFiles) {
                    kalvix::ui::CScopedFileChooserHandler chooser(
                        [&path](const kalvix::ui::SFileChooserRequest&, std::vector<CString>& paths, int&) {
                            paths.push_back(path.c_str());
                            return true;
                        });
                    setPoints->GetDlgItemAs<QPushButton>(CSpecifyTemperatureSetPointsDlg::IDC_IMPORT_CLASS)->click();
                    QApplication::processEvents();
                }
                if (includeTolerance) {
                    auto* include =
                        setPoints->GetDlgItemAs<QCheckBox>(CSpecifyTemperatureSetPointsDlg::IDC_INCLUDE_TOLERANCE);
                    EXPECT_TRUE(include->isVisibleTo(setPoints) && include->isEnabled())
                        << "the page offers to count the tolerance in";
                    include->setChecked(true);
                }
                checked = 0;
                for (int row = 1; row <= static_cast<int>(setPoints->GetClassGrid()->GetRowCount()); ++row)
                    checked += std::string(setPoints->GetClassGrid()->GetCellText(row, 1).GetString()) == "1" ? 1 : 0;
            }
            const bool ends = wizard->EndsOnNext(number) || !wizard->GetButton(CWizard::NextButton)->isVisible();
            wizard->GetButton(ends && wizard->GetButton(CWizard::FinishButton)->isVisible() ? CWizard::FinishButton
                                                                                            : CWizard::NextButton)
                ->click();
            QApplication::processEvents();
            if (ends || wizard->GetCurrentPage() == page)
                break;
        }
        return wizard->GetEndCode();
    });
    Command(ID_START_SURVEY);
    reopen_rule::WaitForResults(doc);
    // The modeless window of the set points' windows: Finish.
    auto* windows = frame->findChild<CTempUniformitySurveySelectSetPointsDlg*>();
    EXPECT_NE(windows, nullptr) << "the survey ends in the choice of its set points' windows";
    if (windows != nullptr) {
        windows->GetDlgItemAs<QPushButton>(CTempUniformitySurveySelectSetPointsDlg::IDC_FINISH_RANGES)->click();
        QApplication::processEvents();
    }
    reopen_rule::WaitForResults(doc);
    return checked;
}

// The settings of that analysis kind in the run's recipe, the description
// the check works from (none without them).
template <class Parameters>
const Parameters* RecipeParameters(CKalvixDoc& doc, short analysisType)
{
    const CRecipe* recipe = doc.GetVekfile()->GetRecipe();
    return recipe != nullptr ? dynamic_cast<const Parameters*>(recipe->FindAnalysisParameters(analysisType, 0))
                             : nullptr;
}

class ReferenceMatrixTest : public StartupTest, public ::testing::WithParamInterface<int>
{
protected:
    setup_ui_test::SScopedEnglishTexts english;
};

TEST_P(ReferenceMatrixTest, EveryFigureIsTheReferencesFromTheSameReadings)
{
    ASSERT_TRUE(english.Loaded());
    const SCombination& c = CombinationAt(GetParam());
    SCOPED_TRACE(c.name);
    SetFamily(c.family);
    FakeApp app(folder.Folder());
    app.englishPack = &english.english;
    const std::string run = folder.Path("RunB.vek");
    const fs::path samples = fs::path(KALVIX_PROGRAM_DIR) / "Samples";
    fs::copy_file(samples / c.sample, run, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(app.InitInstance({CString(run.c_str())}));
    CMainFrame* frame = app.GetMainFrame();
    frame->resize(1200, 800);
    frame->show();
    QApplication::processEvents();
    CKalvixDoc* doc = app.GetDocument();
    reopen_rule::WaitForResults(doc);
    const std::string base = folder.Path(c.name);
    // The readings the run was opened with, in degrees Celsius.
    reopen_rule::ExportReadings(base + " opened with", true);
    ASSERT_TRUE(fs::exists(base + " opened with.csv"));

    if (c.cookValue == ECookValue::shownFirst)
        ShowCookValue(doc);
    if (c.fahrenheit)
        Command(ID_TOGGLE_TEMPERATURE_UNIT);
    if (c.way == EWayIn::imported) {
        // The program's own export, without its header, imported back: the
        // unit comes from the columns' titles.
        if (c.knownRun != nullptr) {
            // The run made to have known answers is what is imported, and
            // what the readings are held to.
            const fs::path known = fs::path(KALVIX_SOURCE_DIR) / "tests/reference/runs" / c.knownRun;
            fs::copy_file(known, base + " exported.csv", fs::copy_options::overwrite_existing);
            fs::copy_file(known, base + " opened with.csv", fs::copy_options::overwrite_existing);
        } else {
            reopen_rule::ExportReadings(base + " exported", false);
        }
        ASSERT_TRUE(fs::exists(base + " exported.csv"));
        const int entries = doc->GetEntryCount();
        reopen_rule::ImportDataFile(base + " exported.csv");
        ASSERT_EQ(doc->GetEntryCount(), entries + 1) << "the export was imported";
        reopen_rule::WaitForResults(doc);
        if (c.thenExportedAndImported) {
            reopen_rule::ExportReadings(base + " exported again", true);
            ASSERT_TRUE(fs::exists(base + " exported again.csv"));
            reopen_rule::ImportDataFile(base + " exported again.csv");
            ASSERT_EQ(doc->GetEntryCount(), entries + 2) << "the program's own export was imported back";
            reopen_rule::WaitForResults(doc);
        }
    }
    if (c.humidityUnit >= 0) {
        ChooseHumidityUnit(c.humidityUnit);
        reopen_rule::WaitForResults(doc);
        EXPECT_EQ(GetAppServices()->GetUnitsFormatter()->GetHumidityUnit(), c.humidityUnit);
        // A humidity above limit, switched on and typed in that unit.
        EXPECT_EQ(c.humidityLimit != nullptr,
                  reopen_rule::EditAnalysisSettings<CAnalysisPropertyPageHumidityMaxMin>(
            frame, CHumidityAnalysis::kType, [&c](CAnalysisPropertyPageHumidityMaxMin& page) {
                if (c.humidityLimit == nullptr)
                    return;
                page.OnAdvancedAlarms();
                page.OnAddAlarm();
                CHumidityAlarmGrid* grid = page.GetAlarmGrid();
                ASSERT_NE(grid, nullptr);
                const ROWCOL row = grid->GetRowCount();
                grid->SetCellValue(row, grid->CheckCol(), "1");
                grid->SetCellValue(row, grid->LimitCol(), c.humidityLimit);
            }))
            << "the installation offers the humidity analysis";
        reopen_rule::WaitForResults(doc);
    }
    // A maximum limit typed in the session's unit: 200 °C, which probe #1
    // of the oven sample passes (206.5 °C) in the third zone, out of the
    // zoom.
    const bool limited = c.family == kProductOven;
    if (limited) {
        ASSERT_TRUE(reopen_rule::EditAnalysisSettings<CAnalysisPropertyPageMaximumMinimum>(
            frame, CMaximumMinimumAnalysis::kType, [&c](CAnalysisPropertyPageMaximumMinimum& page) {
                reopen_rule::AddAlarm<CMaxMinAlarmGrid>(page, [&c](CMaxMinAlarmGrid& grid, DWORD row) {
                    grid.SetCellValue(row, grid.m_nValueCol, c.fahrenheit ? "392" : "200");
                });
            }));
    }
    reopen_rule::WaitForResults(doc);
    if (c.repeatLast) {
        SwitchOnGeneralOption(24);
        ASSERT_NE(GetAppServices()->GetGlobalOptions()->GetRepeatLastValidTempForTimeAboveCalcs(), 0);
        reopen_rule::WaitForResults(doc);
    }
    if (c.cookValue == ECookValue::shownFirst)
        EditCookValue(frame, doc, c);
    // The slopes over a window of 20 s, typed as the page shows times.
    const CUnitsFormatter* units = GetAppServices()->GetUnitsFormatter();
    const bool sloped = reopen_rule::EditAnalysisSettings<CAnalysisPropertyPageSlope>(
        frame, CSlopeAnalysis::kType, [units](CAnalysisPropertyPageSlope& page) {
            page.GetDlgItemAs<QLineEdit>(CAnalysisPropertyPageSlope::IDC_FIRST_INTERVAL)
                ->setText(units->FormatTime(20000).c_str());
        });
    reopen_rule::WaitForResults(doc);
    // A level of 150 °C, typed in the session's unit.
    const bool levelled = reopen_rule::EditAnalysisSettings<CAnalysisPropertyPageTimeAtMeasurement>(
        frame, CTimeAtMeasurementAnalysis::kType, [&c](CAnalysisPropertyPageTimeAtMeasurement& page) {
            page.OnAddThreshold();
            CThresholdGrid* levels = page.GetThresholdGrid();
            const ROWCOL row = levels->GetRowCount();
            levels->SetValueRange(CGXRange(row, static_cast<ROWCOL>(levels->m_nValueCol)),
                                  CString(c.fahrenheit ? "302" : "150"));
        });
    reopen_rule::WaitForResults(doc);
    // A rise and fall range of 100 °C to 150 °C, typed in the session's unit
    // (an oven's: a food run's first rise and fall page is its chill set's).
    const bool ranged = limited && reopen_rule::EditAnalysisSettings<CAnalysisPropertyPageRiseFall>(
        frame, CRiseFallAnalysis::kType, [&c](CAnalysisPropertyPageRiseFall& page) {
            page.OnAddRange();
            CRangeGrid* ranges = page.GetRangeGrid();
            const ROWCOL row = ranges->GetRowCount();
            ranges->SetValueRange(CGXRange(row, static_cast<ROWCOL>(ranges->UpperCol())),
                                  CString(c.fahrenheit ? "302" : "150"));
            ranges->SetValueRange(CGXRange(row, static_cast<ROWCOL>(ranges->LowerCol())),
                                  CString(c.fahrenheit ? "212" : "100"));
        });
    reopen_rule::WaitForResults(doc);
    std::string edited;
    if (c.edit == EEdit::offset) {
        // Ten degrees of the session's unit added to every reading.
        reopen_rule::EditPoints([](CEditVekfilePointsDlg& d) {
            d.GetOffsetEdit()->setText("10");
            d.OnAddOffset();
        });
        edited = " --offset 10";
    } else if (c.edit == EEdit::point) {
        // One reading of probe #1 typed over, in the session's unit (on a
        // furnace survey, inside the first set point's window).
        const ROWCOL typedOver = c.pointRow != 0 ? c.pointRow : c.family == kProductFurnace ? 250 : 100;
        reopen_rule::EditPoints([typedOver, &c](CEditVekfilePointsDlg& d) {
            d.GetGrid()->SetValueRange(CGXRange(typedOver, 1), CString(c.pointValue));
        });
        edited = std::string(" --point ") + c.pointValue;
    } else if (c.edit == EEdit::lost) {
        // Each selected and marked with the "no value at that time" button.
        const CProbeResult* probe = doc->GetVekfile()->GetProbeResult(0);
        const std::vector<int> lost = LostSamples(*probe);
        reopen_rule::EditPoints([&lost](CEditVekfilePointsDlg& d) {
            for (int sample : lost) {
                d.GetGrid()->SetCurrentCell(static_cast<ROWCOL>(sample + 1), 1);
                d.OnMarker(4);
            }
        });
        probe = doc->GetVekfile()->GetProbeResult(0);
        std::string samples;
        for (int sample : lost) {
            EXPECT_TRUE(probe->IsSampleNotSet(sample)) << "sample " << sample << " was marked lost";
            samples += (samples.empty() ? "" : ",") + std::to_string(sample);
        }
        edited = " --lost-samples " + samples;
    }
    if (c.range == ERange::trimmed) {
        // The run's last quarter removed.
        const int samples = doc->GetVekfile()->GetProbeResult(0)->GetSampleCount();
        reopen_rule::EditPoints([samples](CEditVekfilePointsDlg& d) {
            d.GetRemoveFirstEdit()->setText(QString::number(samples - samples / 4));
            d.GetRemoveLastEdit()->setText(QString::number(samples));
            d.OnRemove();
        });
        const int kept = doc->GetVekfile()->GetProbeResult(0)->GetSampleCount();
        EXPECT_NEAR(kept, samples - samples / 4, 1) << "the last quarter was removed";
        edited += " --trimmed-to " + std::to_string(kept);
    }
    reopen_rule::WaitForResults(doc);
    if (c.classFiles != nullptr) {
        const std::vector<std::string> files = WriteClassFiles(folder.Folder(), c.classFiles);
        GetAppServices()->GetGlobalOptions()->SetShowIncludeToleranceInFurnaceClass(c.includeTolerance ? 1 : 0);
        EXPECT_EQ(SurveyWithClassFiles(frame, doc, files, c.includeTolerance), static_cast<int>(files.size()))
            << "every class file added is checked on the set-points page";
        const auto* survey = RecipeParameters<CFurnaceSurveyAnalysisParameters>(*doc, CFurnaceSurveyAnalysis::kType);
        ASSERT_NE(survey, nullptr);
        EXPECT_EQ(survey->GetClassSpecificationCount(), static_cast<int>(files.size())) << "the survey holds its classes";
        EXPECT_EQ(survey->m_nIncludeToleranceInFurnaceClass, c.includeTolerance ? 1 : 0);
    }
    if (c.way == EWayIn::reopened || c.thenReopened)
        SaveCloseAndOpen(doc, base + " saved.vek");
    ASSERT_NE(doc->GetVekfile(), nullptr);
    if (c.overlays) {
        // Two runs of other lengths, intervals and levels: a reflow profile
        // at two readings a second and a retort cycle.
        for (const char* sample : {"Sample Reflow Run.vek", "Sample Retort Run.vek"}) {
            const std::string copy = folder.Path(std::string("overlay ") + sample);
            fs::copy_file(samples / sample, copy, fs::copy_options::overwrite_existing);
            reopen_rule::OpenOverlay(copy);
        }
        ASSERT_EQ(doc->GetVekfile()->GetOverlayCount(), 2);
    }
    std::string window = "none";
    std::string band = "none";
    if (c.range == ERange::zoomed) {
        Command(ID_ZOOM_NEXT_ZONE);
        Command(ID_ZOOM_NEXT_ZONE);
        if (doc->GetVekfile()->GetUserZoom() == doc->GetVekfile()->GetFullZoom()) {
            // A run without oven zones (an imported run, a retort cycle): a
            // band dragged over the second quarter of the graph, from its top
            // to its bottom.
            CGraph* chart = frame->GetGraphView()->GetProfileChart();
            ASSERT_NE(chart, nullptr);
            chart->GetPicture();
            const CRect plot = chart->GetPlotRect();
            const long x0 = plot.left + plot.Width() / 4, x1 = plot.left + plot.Width() / 2;
            const long y0 = plot.top + 1, y1 = plot.bottom - 1;
            chart->ChartMouseDown(1, 0, x0, y0);
            chart->ChartMouseMove(0, (x0 + x1) / 2, (y0 + y1) / 2);
            chart->ChartMouseMove(0, x1, y1);
            chart->ChartMouseUp(1, 0, x1, y1);
            QApplication::processEvents();
        }
        reopen_rule::WaitForResults(doc);
        // The part of the run the results are worked out over.
        const CZoom& zoom = doc->GetVekfile()->GetUserZoom();
        window = std::to_string(zoom.GetStartTime().GetMilliseconds() / 1000.0) + "," +
                 std::to_string(zoom.GetEndTime().GetMilliseconds() / 1000.0);
        // The zoom's band of values, in degrees Celsius.
        band = std::to_string(zoom.GetLowValue()) + "," + std::to_string(zoom.GetHighValue());
    }
    reopen_rule::WaitForResults(doc);
    if (c.cookValue == ECookValue::shownLast) {
        ShowCookValue(doc);
        EditCookValue(frame, doc, c);
    }

    const std::string lamp = frame->GetGraphView()->GetHeaderCaption();
    // The difference of probes #1 and #2 as its page lists it, sample by
    // sample.
    const std::string difference = reopen_rule::DataPageRows(frame, CTemperatureDifferenceAnalysis::kType);
    if (!difference.empty()) {
        std::ofstream out(base + " difference.txt", std::ios::binary);
        out << difference;
    }
    // The furnace survey's page: a grid a set point.
    const std::string survey = reopen_rule::PageGridsText(frame, CFurnaceSurveyAnalysis::kType);
    // The readings exported and imported back are a run of readings: the
    // survey's set points stay with the survey's own run file.
    EXPECT_EQ(survey.empty(), c.family != kProductFurnace || c.way == EWayIn::imported)
        << "a furnace survey run has its survey page";
    std::string stabilised;
    if (!survey.empty()) {
        std::ofstream out(base + " survey.txt", std::ios::binary);
        out << survey;
        // A survey that stabilises by time: how long every probe holds
        // within the band before its window starts.
        const auto* parameters = RecipeParameters<CFurnaceSurveyAnalysisParameters>(*doc, CFurnaceSurveyAnalysis::kType);
        if (parameters != nullptr && parameters->m_nStabiliseByTime != 0)
            stabilised = " --stabilised-after " +
                         std::to_string(parameters->GetStabilizeByTimeTime().GetMilliseconds() / 1000.0);
        // The approach to each set point checked for overshoot.
        if (parameters != nullptr && parameters->m_nApproachBandMode != 0 && parameters->m_nOvershootCheck != 0)
            stabilised += " --approach-band " + std::to_string(parameters->GetApproachBand().GetCelsius());
    }
    // The F0 page: each probe's F0 of every lethality set and, when shown,
    // its cook value and their ratios.
    const std::string lethality = reopen_rule::PageGridsText(frame, CF0Analysis::kType);
    EXPECT_EQ(lethality.empty(), c.family != kProductFood) << "a food installation has its F0 page";
    if (!lethality.empty()) {
        std::ofstream out(base + " f0.txt", std::ios::binary);
        out << lethality;
    }
    // The cook value's cells judged against its minimum, which the run's
    // recipe now holds.
    if (c.cookMinimum != nullptr) {
        const auto* cook =
            RecipeParameters<CF0AnalysisParameters>(*doc, CF0AnalysisParameters::kCookValueTypeCode);
        ASSERT_NE(cook, nullptr);
        bool held = false;
        for (int i = 0; i < cook->GetAlarmParametersCount(); ++i)
            if (const CAlarmParameters* alarm = cook->GetAlarmParameters(i);
                alarm->GetAlarmType() == CF0AnalysisParameters::alarmValueBelow && alarm->GetActive() != 0)
                held = held || alarm->GetTimeValue().GetMilliseconds() == std::atoll(c.cookMinimum) * 60000;
        EXPECT_TRUE(held) << "the run's cook value has the minimum " << c.cookMinimum << " min";
        const std::string verdicts = CookValueVerdicts(frame);
        EXPECT_FALSE(verdicts.empty()) << "the F0 page shows the cook value";
        std::ofstream out(base + " cook verdicts.txt", std::ios::binary);
        out << verdicts;
    }
    // The humidity page: each humidity probe's maximum, mean and minimum in
    // the humidity unit chosen.
    const std::string humidity = reopen_rule::PageGridsText(frame, CHumidityAnalysis::kType);
    if (!humidity.empty()) {
        std::ofstream out(base + " humidity.txt", std::ios::binary);
        out << humidity;
    }
    // The bake chart's page: the time above each level a probe, and each
    // probe's verdict against the cure windows, which go to the check as
    // their points (time in seconds, temperature in degrees Celsius).
    const std::string bake = reopen_rule::PageGridsText(frame, CBakeChartAnalysis::kType);
    std::string cureWindows, bakeLevels, bakeSetPoints;
    if (!bake.empty()) {
        std::ofstream out(base + " bake chart.txt", std::ios::binary);
        out << bake;
        const auto* parameters = RecipeParameters<CBakeChartAnalysisParameters>(*doc, CBakeChartAnalysis::kType);
        if (parameters != nullptr) {
            const CBakeChartCalculationParameters& levels = parameters->GetCalculationParameters();
            bakeLevels = std::to_string(levels.GetMinimumTemperature().GetCelsius()) + "," +
                         std::to_string(levels.GetMaximumTemperature().GetCelsius()) + "," +
                         std::to_string(levels.GetTemperatureStep().GetCelsius());
            for (int i = 0; levels.GetCalculationType() != 0 && i < levels.GetSetPointCount(); ++i)
                bakeSetPoints += (i ? ";" : "") + std::to_string(levels.GetSetPoint(i).GetCelsius());
        }
        for (const CCureWindow* w : parameters != nullptr ? CBakeChartAnalysisResults::GetJudgedCureWindows(*parameters)
                                                          : std::vector<const CCureWindow*>{}) {
            cureWindows += cureWindows.empty() ? "" : "|";
            for (int i = 0; i < w->GetPointCount(); ++i) {
                const CTimeMeasurementPair point = w->GetPoint(i);
                cureWindows += (i ? ";" : "") + std::to_string(point.GetTime().GetMilliseconds() / 1000.0) + ":" +
                               std::to_string(point.GetValue());
            }
        }
    }
    // The bake chart as File > Export > Results gives it from its page.
    const std::string bakeExport =
        bake.empty() ? std::string() : reopen_rule::PageExport(frame, CBakeChartAnalysis::kType, base + " bake chart");
    EXPECT_EQ(bakeExport.empty(), bake.empty()) << "the bake chart's page exports its table";
    reopen_rule::ExportReadings(base + " readings", true);
    ASSERT_TRUE(fs::exists(base + " readings.csv")) << "the readings were exported";
    const std::string results = reopen_rule::CsvExport(folder.Folder(), std::string(c.name) + " results");
    ASSERT_FALSE(results.empty()) << "the results were exported";
    const std::string report = reopen_rule::PrintedText(folder.Folder(), std::string(c.name) + " report");
    ASSERT_FALSE(report.empty()) << "the report was printed";
    {
        std::ofstream out(base + " report.txt", std::ios::binary);
        out << report;
    }
    std::string arguments = " --readings " + Quoted(base + " readings.csv") + " --opened-with " +
                            Quoted(base + " opened with.csv") + edited + " --results " +
                            Quoted(base + " results.csv") + " --report " + Quoted(base + " report.txt") +
                            " --unit " + (c.fahrenheit ? "F" : "C") + " --window=" + window + " --band=" + band +
                            " --overlays " + (c.overlays ? "2" : "0");
    // A file imported that is not a live recording holds no sample where a
    // field is empty: the reading before it stands until the next.
    if (c.way == EWayIn::imported)
        arguments += " --empty-fields absent";
    if (GetAppServices()->GetGlobalOptions()->GetRepeatLastValidTempForTimeAboveCalcs() != 0)
        arguments += " --time-at-repeats-last-value";
    if (c.humidityUnit >= 0)
        arguments += " --humidity-unit " + std::to_string(c.humidityUnit) +
                     (c.humidityLimit != nullptr ? std::string(" --humidity-limit ") + c.humidityLimit
                                                 : std::string(" --humidity-not-offered"));
    if (!humidity.empty())
        arguments += " --humidity-page " + Quoted(base + " humidity.txt");
    if (!lethality.empty())
        arguments += " --f0-page " + Quoted(base + " f0.txt") +
                     (GetAppServices()->GetGlobalOptions()->GetShowF0CookValue() != 0 ? " --cook-value" : "") +
                     (c.cookSet != nullptr ? std::string(" --cook-set ") + c.cookSet : std::string()) +
                     (c.cookMinimum != nullptr ? std::string(" --cook-minimum ") + c.cookMinimum +
                                                     " --cook-verdicts " + Quoted(base + " cook verdicts.txt")
                                               : std::string()) +
                     (c.cookRatioOff ? " --cook-ratio-off" : "");
    if (limited)
        arguments += " --maximum-limit 200";
    if (sloped)
        arguments += " --slope-window 20";
    // A reflow or solar installation keeps each slope window inside the part
    // of the run worked out over.
    if (const CRecipe* recipe = doc->GetVekfile()->GetRecipe())
        if (const auto* slopes =
                dynamic_cast<const CSlopeAnalysisParameters*>(recipe->FindAnalysisParameters(CSlopeAnalysis::kType, 0));
            slopes != nullptr && slopes->GetCalculationSwitch() != 0)
            arguments += " --slopes-inside";
    if (levelled)
        arguments += " --level 150";
    if (ranged)
        arguments += " --rise-range 100,150";
    // The difference's probes are the settings' first two, here the air and
    // its humidity probe: not a temperature difference the reference gives.
    if (!difference.empty() && c.humidityUnit < 0)
        arguments += " --difference " + Quoted(base + " difference.txt");
    if (!survey.empty())
        arguments += " --survey-page " + Quoted(base + " survey.txt") + stabilised;
    if (const auto* parameters = RecipeParameters<CFurnaceSurveyAnalysisParameters>(*doc, CFurnaceSurveyAnalysis::kType);
        parameters != nullptr && parameters->GetClassSpecificationCount() > 0) {
        // The classes the survey holds, as the check works them out.
        std::string classes;
        for (int i = 0; i < parameters->GetClassSpecificationCount(); ++i) {
            const CFurnaceClassSpecification* specification = parameters->GetClassSpecification(i);
            classes += (i ? "|" : "") + std::string(specification->GetName().GetString()) + ":";
            for (int j = 0; j < specification->GetClassCount(); ++j) {
                double lower = 0.0, upper = 0.0;
                specification->GetLowerDeviation(j, lower);
                specification->GetUpperDeviation(j, upper);
                classes += (j ? ";" : "") + std::to_string(lower) + "," + std::to_string(upper);
            }
        }
        arguments += " --survey-classes " + Quoted(classes) +
                     (parameters->m_nIncludeToleranceInFurnaceClass != 0 ? " --include-tolerance" : "");
    }
    if (!bake.empty())
        arguments += " --bake-page " + Quoted(base + " bake chart.txt") + " --cure-windows " + Quoted(cureWindows) +
                     " --bake-levels " + bakeLevels + " --bake-set-points " + Quoted(bakeSetPoints) +
                     (bakeExport.empty() ? "" : " --bake-export " + Quoted(base + " bake chart.csv"));
    // A furnace survey prints the survey report.
    if (c.family == kProductFurnace)
        arguments += " --printed-tables " + Quoted("Uniformity Survey");
    arguments += std::string(" --name ") + c.name + " --lamp " + Quoted(lamp);
    // REFERENCE_ARGUMENTS=1 prints what the check is given.
    if (std::getenv("REFERENCE_ARGUMENTS") != nullptr)
        std::cerr << c.name << ":" << arguments << "\n";
    const std::string check = kalvix::testing::CommandOutput(
        std::string(KALVIX_SYSTEM_PYTHON) + " " +
        Quoted(std::string(KALVIX_SOURCE_DIR) + "/tests/reference/matrix_check.py") + arguments + " 2>&1");
    EXPECT_NE(check.find("every figure agrees"), std::string::npos) << c.name << ":\n" << check;
    // Faults still being mended are named in the log.
    std::istringstream lines(check);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("NOT YET HELD", 0) == 0)
            std::cout << c.name << ": " << line << "\n";
    frame->hide();
    app.ExitInstance();
}

std::string CombinationName(const ::testing::TestParamInfo<int>& info) { return CombinationAt(info.param).name; }

INSTANTIATE_TEST_SUITE_P(EveryCombination, ReferenceMatrixTest,
                         ::testing::Range(0, static_cast<int>(Combinations().size())), CombinationName);
INSTANTIATE_TEST_SUITE_P(DISABLED_FullCross, ReferenceMatrixTest,
                         ::testing::Range(static_cast<int>(Combinations().size()),
                                          static_cast<int>(Combinations().size() + FullCross().size())),
                         CombinationName);

} // namespace reference_matrix_test
