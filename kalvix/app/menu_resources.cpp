// The menu resources of the main program. Every main menu id gives the same
// full menu with every command the tailoring looks for; the tailoring then
// removes what the installation does not offer. A command's text is the
// language pack's string of the command id when the pack has one (for the
// ids 32768 to 32999), else the English text given here.
#include "kalvix/app/menu_model.h"
#include "kalvix/foundation/command_ids.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// The size is spelt out, so a new id means raising it too. A size larger than the list would add a
// 0, and IsMenuResource would then accept id 0.
constexpr std::array<UINT, 10> kMainMenuIds{3261, 148, 3254, 3017, 747, 754, 3021, 3011, 3012, 3263};

// Ids whose string of the same number is the menu text; the other commands
// (the class library's, and a few below 32768 whose numbers the string
// table uses for messages) keep the text given here.
bool IsPackMenuText(UINT id)
{
    // The range is half open: ID_MENU_TEXT_END itself is already outside it.
    return id >= ID_MENU_TEXT_FIRST && id < ID_MENU_TEXT_END;
}

// Makes menu items for the builders below: C a command whose text may come from the language pack,
// S a separator, P a popup. It keeps no state besides the text source, so one maker serves a whole
// menu.
class CMenuMaker
{
public:
    // Only a reference is stored, so the function passed in must outlive the maker.
    // LoadMenuResource meets this by using its maker within a single call.
    explicit CMenuMaker(const std::function<CString(UINT)>& textOf) : m_textOf(textOf) {}

    SMenuItem C(UINT id, const char* fallback) const
    {
        // The language pack names the commands of the menus by their id.
        CString text = m_textOf && IsPackMenuText(id) ? m_textOf(id) : CString();
        // An empty answer counts as no translation. An id in the range whose string is missing
        // from the pack, an id outside the range and a missing text source all end with the
        // fallback.
        return SMenuItem::Command(id, text.IsEmpty() ? CString(fallback) : text);
    }
    static SMenuItem S() { return SMenuItem::Separator(); }
    // A popup has no command id to look up, so its title is always the text given here.
    static SMenuItem P(const char* text, std::vector<SMenuItem> items)
    {
        return SMenuItem::Popup(CString(text), std::move(items));
    }

private:
    const std::function<CString(UINT)>& m_textOf;
};

// Builds the eight popups of the full menu. Their order is part of the contract: the real-time
// functions take the third one by index. Commands can otherwise move within the tree, as the
// tailoring finds them by id, but several neighbours are used as anchors or relied on below.
CMenuBar MainMenu(const CMenuMaker& m)
{
    using M = CMenuMaker;
    CMenuBar bar;
    // The Open popup holds one command on purpose of the tidying rule: TidyMenu turns a popup with
    // only ID_OPEN_RUN_FILES into that command, unless the tailoring has put
    // ID_ADJUST_PROFILE_TEMPERATURES in front of it. The clipboard import must stay inside the
    // Import popup, because the scanner import is added only next to a nested one.
    bar.popups.push_back(M::P(
        "&File",
        {M::P("&Open", {m.C(ID_OPEN_RUN_FILES, "&Run Files...")}),
         m.C(ID_OPEN_REFLOW_RUN_FILES, "Open Reflow Surve&y Runs..."),
         m.C(ID_OPEN_RUN_AS_OVERLAY, "Open Run as O&verlay..."),
         m.C(ID_OPEN_BASELINE_FILES, "Open &Baseline Survey Runs..."),
         m.C(ID_OPEN_SURVEY_FILES, "Open &Furnace Survey Runs..."), m.S(), m.C(ID_CLOSE_RUN, "&Close"),
         m.C(ID_CLOSE_ALL_RUNS, "Close A&ll"), m.S(), m.C(ID_FILE_SAVE, "&Save"), m.C(ID_SAVE_RUN_AS, "Save &As..."),
         m.C(ID_SAVE_SURVEY_RUN_AS, "Save Survey Run As..."), m.C(ID_SAVE_DERIVED_RUN_AS, "Save Combined Run As..."),
         m.C(ID_SAVE_ALL_RUNS, "Save All &Runs"), m.S(),
         M::P("&Import", {m.C(ID_IMPORT_MEASUREMENTS, "From the &Clipboard"),
                          m.C(ID_IMPORT_DATA_FILE, "&Data File...")}),
         M::P("&Export", {m.C(ID_RESULTS_EXPORT, "&Results..."), m.C(ID_CUSTOMER_CSV_EXPORT, "&Customer CSV File...")}),
         m.C(ID_SEND_CURRENT_FILE, "Sen&d by E-mail..."), m.S(), m.C(ID_PRINT_SETUP_SHEET, "Print Set&up..."),
         m.C(ID_PRINT_PREVIEW, "Print Previe&w"), m.C(ID_FILE_PRINT_DIRECT, "&Print"),
         m.C(ID_PRINT_TO_PDF, "Pri&nt to PDF..."), m.C(ID_FILE_PRINT_SETUP, "Printer Set-up..."),
         m.C(ID_PRINT_CALIBRATION_CERTIFICATE, "Calibration Certificate..."),
         m.C(ID_NEW_REPORT_TEMPLATE, "New Report &Template..."),
         m.C(ID_EDIT_REPORT_TEMPLATE, "Edit Report Te&mplate..."),
         m.C(ID_FURNACE_SURVEY_REPORT, "Furnace Survey Report..."), m.S(), m.C(ID_FILE_MRU_FILE1, "Recent File"),
         m.S(), m.C(ID_APP_EXIT, "E&xit")}));
    // The fixed rules of TailorMainMenu touch nothing in this popup; only a hidden feature or
    // analysis can take commands from it.
    bar.popups.push_back(M::P(
        "&Edit",
        {m.C(ID_EDIT_UNDO, "&Undo"), m.C(ID_EDIT_REDO, "Red&o"), m.S(), m.C(ID_EDIT_COPY, "&Copy"), m.S(), m.C(ID_RUN_PROPERTIES, "Run &Properties..."),
         m.C(ID_RUN_NOTES, "Run &Notes..."), m.S(), m.C(ID_ADD_MEMO, "Add &Memo"),
         m.C(ID_MEMO_MANAGEMENT, "M&emos..."), m.C(ID_ADD_SLOPE_MARKER, "Add S&lope Marker"), m.S(),
         m.C(ID_SMOOTHING, "Smoot&hing..."), m.C(ID_SWAP_PROBES, "S&wap Probes..."),
         m.C(ID_RESTORE_RECORDED_DATA, "&Restore Recorded Data"), m.C(ID_VIRTUAL_PROBES, "&Virtual Probes..."),
         m.C(ID_EDIT_RUN_POINTS, "Edit Run Po&ints..."), m.S(), m.C(ID_ADJUST_OVEN_START, "Adjust Oven &Start..."), m.C(ID_ZONE_LENGTHS, "Adjust &Zone Lengths..."),
         m.C(ID_ADJUST_PROBE_ALIGNMENT, "Adjust Probe &Alignment..."),
         m.C(ID_ADJUST_OVERLAY_ALIGNMENT, "Adjust Overla&y Alignment..."),
         m.C(ID_EDIT_TOLERANCE_CURVES, "Edit &Tolerance Curves..."), m.S(), m.C(ID_MERGE_WIZARD, "Mer&ge Runs..."),
         m.C(ID_EXTRACT_RUN, "E&xtract Zoomed Part..."), m.C(ID_CREATE_DERIVED_RUN, "Create Com&bined Run..."),
         m.S(), m.C(ID_SET_POINT_MODE_ON, "Set-Point Mo&de On..."),
         m.C(ID_SET_POINT_MODE_OFF, "Set-Point Mode O&ff")}));
    // Must stay third. The saved-zoom popup and the two commands after it directly follow Zoom to
    // Process, which is where SetRealTimeStartItems puts them back after taking them away. The
    // single zoom item marks the popup for that function and stands in until FillSavedZoomPopup
    // makes the real list.
    bar.popups.push_back(M::P(
        "&View",
        {m.C(ID_ZOOM_FULL, "Zoom to &Full"), m.C(ID_ZOOM_PROCESS, "Zoom to &Process"),
         M::P("Saved &Zooms", {m.C(ID_SAVED_ZOOM_FIRST, "Zoom 1")}), m.C(ID_SAVED_ZOOMS, "Saved Zoo&ms..."),
         m.C(ID_STORE_ZOOM, "S&tore Zoom"), m.C(ID_ZOOM_NEXT_ZONE, "Zoom to &Next Zone"), m.S(),
         m.C(ID_GRAPH_OVERVIEW, "&2-D Graph"), m.C(ID_GRAPH_TEMPERATURE, "&3-D Surface"),
         m.C(ID_GRAPH_TABLE, "T&hermo Graph"), m.S(), m.C(ID_GRAPH_OPTIONS, "&Graph Options..."),
         m.C(ID_OVERLAYS, "&Overlays..."), m.S(), m.C(ID_SHOW_PROBE_WINDOW, "Probe &Window"),
         m.C(ID_SHOW_CONTOUR_PLOT_WINDOW, "&Contour Plot Window"), m.C(ID_VIEW_PROBE_TOOLBAR, "Probe Tool&bar"),
         m.C(ID_VIEW_LOGGER_TOOLBAR, "&Logger Toolbar"), m.C(ID_ANIMATION_WINDOW, "&Animation"), m.S(),
         m.C(ID_CLEAR_PAGE_SELECTION, "Clear Page &Selection"),
         m.C(ID_RESET_PAGE_SELECTION, "&Reset Page Selection")}));
    // The Profile Wizard popup is folded into its one command by TidyMenu unless the
    // profile-adjusted command joins it. That command is placed before ID_START_SURVEY instead
    // when veradazActive is set, so both ids serve as anchors here.
    bar.popups.push_back(M::P(
        "&Logger",
        {M::P("&Profile Wizard", {m.C(ID_RESET_WIZARD, "&Profile Wizard...")}),
         m.C(ID_RESET_LOGGER, "&Reset Logger..."), m.C(ID_DOWNLOAD_LOGGER, "&Download Logger..."),
         m.C(ID_DOWNLOAD_PLUS, "Downlo&ad Plus..."), m.S(), m.C(ID_START_MONITORING, "Start &Monitoring"),
         m.C(ID_STOP_MONITORING, "S&top Monitoring"), m.C(ID_START_SURVEY, "Start &Survey..."),
         m.C(ID_RADIO_RECEIVERS, "Radio Recei&vers..."), m.C(ID_REAL_TIME_TOOL, "Real-Time Tool &Window"),
         m.C(ID_LIVE_MEASUREMENTS_WINDOW, "Live Measureme&nts"), m.C(ID_ADD_LIVE_MEMO, "Add Live M&emo"), m.S(),
         m.C(ID_COMMUNICATIONS_SETUP, "&Communications Set-up..."),
         m.C(ID_COMMUNICATIONS_SETUP_SEARCH, "Search for &Loggers..."),
         m.C(ID_SERVICE_REQUEST, "Service Re&quest..."), m.C(ID_VIEW_LOGGER_FILE_SYSTEM, "Logger &File System..."),
         m.C(ID_SET_LOGGER_TELEMETRY_LOCATION, "Logger Rad&io Location..."),
         m.C(ID_SET_RECEIVER_TELEMETRY_LOCATION, "Receiver Radio L&ocation..."),
         m.C(ID_BRISKO_USB_MODE, "&USB Mode"), m.S(),
         m.C(ID_ATTACH_PROBE_CALIBRATION, "Attach Pro&be Calibration..."),
         m.C(ID_REMOVE_PROBE_CALIBRATION, "Remove Probe Calibration"),
         m.C(ID_ATTACH_LOGGER_CORRECTION, "Attach Logger Correction..."),
         m.C(ID_REMOVE_LOGGER_CORRECTION, "Remove Logger Correction"),
         m.C(ID_SHOW_CORRECTIONS, "Show Corrections..."),
         m.C(ID_READ_LOGGER_CERTIFICATES, "Read Calibration from Logger"), m.S(),
         m.C(ID_CALIBRATION_OFFSET_WIZARD, "Calibration Offset Wizard..."),
         m.C(ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE, "Calibration Offset Wizard from File..."),
         m.C(ID_LOGGER_OFFSET_WIZARD, "Logger Offset Wizard..."),
         m.C(ID_LOGGER_OFFSET_WIZARD_FROM_FILE, "Logger Offset Wizard from File...")}));
    // The last section, from the bake chart definition to the cure value wizard, is left out of
    // the food menu as a whole. The separator before it then ends the popup until TidyMenu removes
    // it.
    bar.popups.push_back(M::P(
        "&Set-up",
        {m.C(ID_OPEN_PROCESS_FILE, "Open &Process File..."), m.C(ID_EDIT_OVEN, "Open &Oven..."),
         m.C(ID_EDIT_PRODUCT, "Open P&roduct..."), m.C(ID_EDIT_RECIPE, "Open R&ecipe..."), m.S(),
         m.C(ID_EDIT_PROCESS_FILE, "E&dit Process File..."), m.C(ID_APPLY_PROCESS_FILE, "&Attach Process File..."),
         m.C(ID_SAVE_PROCESS_FILE_AS, "&Save Process File As..."), m.S(),
         m.C(ID_STARTUP_WIZARDS, "Start-up &Wizards..."), m.C(ID_PROCESS_SETUP_WIZARD, "Process Set-up Wizard..."),
         m.C(ID_OVEN_SETUP_WIZARD, "Oven Set-up Wizard..."), m.C(ID_PRODUCT_SETUP_WIZARD, "Product Set-up Wizard..."),
         m.C(ID_RECIPE_SETUP_WIZARD, "Recipe Set-up Wizard..."), m.C(ID_NEW_PROCESS_LIMITS, "New Process Limits..."),
         m.C(ID_OPEN_PROCESS_LIMITS, "Open Process Limits..."), m.S(),
         m.C(ID_TOLERANCE_CURVE_WIZARD, "&Tolerance Curve Wizard..."),
         m.C(ID_OPEN_TOLERANCE_CURVE_FILE, "Open Tolerance &Curve..."), m.S(),
         m.C(ID_EDIT_BAKE_CHART_DEFINITION, "Open &Bake Chart Definition..."),
         m.C(ID_BAKE_CHART_SETUP_WIZARD, "Bake Chart Set-up Wi&zard..."),
         m.C(ID_BAKE_CHART_TOLERANCE_WIZARD, "Bake Chart Tolerance Curve..."),
         m.C(ID_BAKE_CHART_TOLERANCE_FROM_FILE, "Open Bake Chart Tolerance Curve..."),
         m.C(ID_IMPORT_BAKE_CHART_DEFINITION, "&Import Bake Chart Definition..."),
         m.C(ID_EXPORT_BAKE_CHART_DEFINITION, "E&xport Bake Chart Definition..."),
         m.C(ID_CURE_VALUE_WIZARD, "C&ure Value Wizard...")}));
    // The furnace tailoring finds this popup through ID_PREDICTION_WIZARD and erases it whole, so
    // that command must stay here. For the food menu, all 22 commands are listed in
    // kNotInTheFoodMenu; a new command added here and not there would keep the popup alive in that
    // menu.
    bar.popups.push_back(M::P(
        "&Prediction",
        {m.C(ID_PREDICTION_WIZARD, "&Prediction Wizard..."),
         m.C(ID_REFLOW_PREDICTION_WIZARD, "&Reflow Prediction Wizard..."),
         m.C(ID_PREDICT_FROM_RUN, "Predict from the R&un..."),
         m.C(ID_PREDICT_FROM_RUN_LIMITS, "Predict from the Run within &Limits..."),
         m.C(ID_REFLOW_TARGET_PROFILE_WIZARD, "Reflow &Target Profile Wizard..."),
         m.C(ID_TARGET_PROFILE_FROM_FILE, "Target Profile from &File..."), m.S(),
         m.C(ID_OVEN_CHARACTERISATION_WIZARD, "Oven &Characterisation Wizard..."),
         m.C(ID_NEW_CHARACTERISATION_WIZARD, "Characterise a &New Oven..."),
         m.C(ID_OPEN_CHARACTERISED_OVEN, "Open Characterised &Oven..."),
         m.C(ID_BOARD_SETUP_WIZARD, "&Board Set-up Wizard..."), m.C(ID_NEW_BOARD_WIZARD, "Ne&w Board..."),
         m.C(ID_OPEN_BOARD_PRODUCT, "Open Boar&d..."), m.S(), m.C(ID_OPEN_PREDICTION, "Open Pred&iction..."),
         m.C(ID_SAVE_PREDICTION_AS, "Save Prediction &As..."), m.C(ID_TEST_PROFILE_WIZARD, "T&est Profile Wizard..."),
         m.C(ID_CALIBRATE_PREDICTION, "Calibrate to the Test Profile..."),
         m.C(ID_REMOVE_TEST_PROFILE, "Remove the Test Profile"), m.C(ID_SAVE_TEST_PROFILE, "Save the Test Profile..."),
         m.C(ID_SAVE_PREDICTION_OVEN, "Save the Predicted Oven..."),
         m.C(ID_REFRESH_PREDICTION_BOARD, "Refresh the Board Model"),
         m.C(ID_SAVE_PREDICTION_BOARD, "Save the Board..."), m.C(ID_PREDICTION_TEST, "Prediction Test...")}));
    // The middle section, from wave soldering to the furnace class specifications, is absent from
    // the food menu, which brings its two separators together until TidyMenu drops one. The
    // language command goes when no language pack is present.
    bar.popups.push_back(M::P(
        "&Tools",
        {m.C(ID_NEW_SPC_ANALYSIS, "New &SPC Analysis..."), m.C(ID_OPEN_TREND_ANALYSIS, "Open &Trend Analysis..."),
         m.C(ID_SAVE_TREND_ANALYSIS_AS, "Save Trend Analysis &As..."),
         m.C(ID_EDIT_TREND_ANALYSIS, "&Edit Trend Analysis..."),
         m.C(ID_EDIT_TREND_ANALYSIS_DATA, "Edit Trend &Data..."), m.C(ID_SPC_WIZARD, "SPC &Wizard..."), m.S(),
         m.C(ID_WAVE_SOLDER_WIZARD, "Wa&ve Solder Wizard..."), m.C(ID_BASELINE_SURVEY_WIZARD, "&Baseline Survey..."),
         m.C(ID_SURVEY_OPERATOR_WIZARD, "Ope&rator Wizard..."),
         m.C(ID_RERUN_OPERATOR_PROCEDURE, "Re&peat the Operator Procedure..."),
         m.C(ID_FURNACE_INFORMATION, "Furnace &Information..."), m.C(ID_FURNACE_LIMITS, "Furnace &Limits..."),
         m.C(ID_NEW_FURNACE_CLASS_SPEC, "New Furnace &Class Specification..."),
         m.C(ID_OPEN_FURNACE_CLASS_SPEC, "Open Furnace Class Speci&fication..."), m.S(),
         m.C(ID_GLOBAL_OPTIONS, "&Options..."), m.C(ID_CUSTOMISE, "C&ustomise..."),
         m.C(ID_CHANGE_LANGUAGE, "Change Lan&guage..."),
         m.C(ID_CHANGE_INDUSTRY, "Change Industr&y..."), m.C(ID_TOGGLE_TEMPERATURE_UNIT, "Temperature U&nit...")}));
    // The tailoring always takes ID_OPEN_MANUAL out and keeps the quick reference and accessories
    // items by product family. The manuals browser is not touched by those fixed rules, so it
    // normally keeps the section between the separators filled.
    bar.popups.push_back(M::P(
        "&Help", {m.C(ID_HELP_FINDER, "&Help Topics"), m.C(ID_HELP_TOPIC, "&Getting Started"),
                  m.C(ID_HELP_SURVEY_TOPIC, "&Surveys"), m.S(), m.C(ID_OPEN_MANUAL, "&Manual"),
                  m.C(ID_OPEN_QUICK_REFERENCE, "&Quick Reference Guide"),
                  m.C(ID_OPEN_ACCESSORIES_MANUAL, "A&ccessories Manuals"), m.C(ID_MANUALS_BROWSER, "Ma&nuals..."),
                  m.S(), m.C(ID_APP_ABOUT, "&About Kalvix...")}));
    return bar;
}

// A bar with a single popup, as in the other small menus below: the bar is just the carrier and
// the popup is the menu itself.
CMenuBar DeveloperMenu(const CMenuMaker& m)
{
    CMenuBar bar;
    bar.popups.push_back(CMenuMaker::P(
        "&Developer", {m.C(ID_LIVE_DISPLAY_HINT, "Live Display &Hint"), m.C(ID_TEST_GRAPH, "Test &Graph..."),
                       m.C(ID_TEST_MARK_PEAKS, "Mark &Peaks"), m.C(ID_TEST_MARK_WINDOWS, "Mark Time &Windows"),
                       m.C(ID_TEST_MEASUREMENT_CORRECTION, "Test Measurement &Correction"),
                       m.C(ID_TEST_AUTO_SAVE, "Test Telemetry &Auto-Save...")}));
    return bar;
}

// The popup the live session lends the third menu back at its end: the
// saved zooms (their items are made when the menu opens).
CMenuBar RealTimeMenu(const CMenuMaker& m)
{
    CMenuBar bar;
    // SetRealTimeStartItems copies this first popup and replaces its title with string 2606. Its
    // first item must be ID_SAVED_ZOOM_FIRST, since the same function later recognises the popup
    // by that id when it takes it away.
    bar.popups.push_back(CMenuMaker::P("Saved &Zooms", {m.C(ID_SAVED_ZOOM_FIRST, "Zoom 1")}));
    return bar;
}

// The drop-down menu of a logger's button on the logger tool bar: the
// button posts the command chosen, for its logger, to the main window.
constexpr UINT kLoggerButtonMenuId = 24246;

// The three commands are made through the maker like any other, so a pack can name them if their
// ids lie in its range.
CMenuBar LoggerButtonMenu(const CMenuMaker& m)
{
    CMenuBar bar;
    bar.popups.push_back(CMenuMaker::P("Logger", {m.C(ID_ENHBUTTON_DISCARD_DATA, "&Discard Data"),
                                                  m.C(ID_ENHBUTTON_STOP_DATA_COLLECTION, "&Stop Data Collection"),
                                                  m.C(ID_ENHBUTTON_SAVE_VEKFILE, "Save &Run File...")}));
    return bar;
}

// The menu of the notification-area icon that stands for a running
// prediction; a double click on the icon runs its third item.
constexpr UINT kPredictionTrayMenuId = 132;

CMenuBar PredictionTrayMenu(const CMenuMaker& m)
{
    CMenuBar bar;
    // The separator counts as an item: About is first, the separator second and Cancel third.
    // Adding or removing an item before Cancel would change what the double click runs.
    bar.popups.push_back(CMenuMaker::P("Prediction", {m.C(ID_APP_ABOUT, "&About Kalvix..."), CMenuMaker::S(),
                                                      m.C(ID_CANCEL_PREDICTION, "&Cancel Prediction")}));
    return bar;
}

// The context menus of the graph view, one per product family; their
// first popup is what the view shows. The thermo families (oven, food,
// furnace) switch between the 2-D graph, the 3-D surface and the thermo
// graph; the others have the 3-D surface only. The view greys, checks and
// removes items for the run shown.
constexpr std::array<UINT, 5> kProfileContextMenuIds{254, 3016, 3018, 3022, 3264};
// The two menus differ by one item, which TrendContextMenu adds for 3142.
constexpr std::array<UINT, 2> kTrendContextMenuIds{3020, 3142};

// Picks out two of the ids in kProfileContextMenuIds; the remaining three get the shorter graph
// list.
bool IsThermoContextMenu(UINT id)
{
    return id == 3016 || id == 3022;
}

// Puts the menu together from three parts: the options, the graph choices that depend on the id,
// and the commands shared by all five ids. Only the middle part varies, so a shared command needs
// adding just once.
CMenuBar ProfileContextMenu(const CMenuMaker& m, UINT id)
{
    using M = CMenuMaker;
    std::vector<SMenuItem> graphs;
    if (IsThermoContextMenu(id))
        graphs = {m.C(ID_GRAPH_OVERVIEW, "&2-D Graph"), m.C(ID_GRAPH_TEMPERATURE, "&3-D Surface"),
                  m.C(ID_GRAPH_TABLE, "T&hermo Graph")};
    else
        graphs = {m.C(ID_GRAPH_TEMPERATURE, "&3-D Surface")};
    std::vector<SMenuItem> savedZooms;
    // Makes ten items with consecutive ids. The number shown is the offset from the first id plus
    // one: the first gives "Zoom 1" and the first plus 9 gives "Zoom 10". The texts are built here
    // and do not pass through the language pack.
    for (UINT zoom = ID_SAVED_ZOOM_FIRST; zoom < ID_SAVED_ZOOM_FIRST + 10; ++zoom)
        savedZooms.push_back(SMenuItem::Command(zoom, CString("Zoom ") + CString(std::to_string(zoom - ID_SAVED_ZOOM_FIRST + 1).c_str())));
    // Always present here, whatever the number of saved zooms; FillSavedZoomPopup, by contrast,
    // adds it only when there are more zooms than it can list.
    savedZooms.push_back(m.C(ID_MORE_SAVED_ZOOMS, "&More Zooms..."));
    std::vector<SMenuItem> items = {m.C(ID_GRAPH_OPTIONS, "&Graph Options..."), m.C(ID_OVERLAYS, "&Overlays..."),
                                    M::S()};
    // Inserted between two separators: the one that ends the first part and the one that begins
    // the rest.
    items.insert(items.end(), graphs.begin(), graphs.end());
    const std::vector<SMenuItem> rest = {
        M::S(), m.C(ID_ZOOM_FULL, "Zoom to &Full"), m.C(ID_ZOOM_PROCESS, "Zoom to &Process"),
        m.C(ID_ZOOM_LIVE_FULL, "Zoom to the &Live Run"), M::P("Saved &Zooms", savedZooms),
        m.C(ID_SAVED_ZOOMS, "Saved Zoo&ms..."), m.C(ID_STORE_ZOOM, "S&tore Zoom"), M::S(),
        m.C(ID_ADD_MEMO, "Add &Memo"), m.C(ID_ADD_SLOPE_MARKER, "Add S&lope Marker"), M::S(),
        m.C(ID_ADJUST_OVEN_START_TOOL, "Adjust Oven &Start"), m.C(ID_ZONE_LENGTHS, "Adjust &Zone Lengths..."),
        m.C(ID_ADJUST_PROBE_ALIGNMENT, "Adjust Probe &Alignment..."),
        m.C(ID_ADJUST_OVERLAY_ALIGNMENT, "Adjust O&verlay Alignment..."),
        m.C(ID_EDIT_TOLERANCE_CURVES, "Edit &Tolerance Curves..."), M::S(),
        m.C(ID_RUN_PROPERTIES, "Run &Properties..."), m.C(ID_VIRTUAL_PROBES, "&Virtual Probes..."),
        m.C(ID_ATTACH_PROBE_CALIBRATION, "Attach Pro&be Calibration..."),
        m.C(ID_RESULTS_EXPORT, "&Export Results..."), m.C(ID_STARTUP_WIZARDS, "Start-up &Wizards...")};
    items.insert(items.end(), rest.begin(), rest.end());
    CMenuBar bar;
    // The finished list is handed over to the popup, so items must not be used after this line.
    bar.popups.push_back(M::P("Graph", std::move(items)));
    return bar;
}

CMenuBar TrendContextMenu(const CMenuMaker& m, UINT id)
{
    using M = CMenuMaker;
    std::vector<SMenuItem> items = {m.C(ID_GRAPH_OPTIONS, "&Graph Options..."), M::S(),
                                    m.C(ID_OPEN_TREND_POINT_RUN, "&Open the Run of this Point"),
                                    m.C(ID_REMOVE_TREND_FILE, "&Remove the Run of this Point"),
                                    m.C(ID_ADD_PENDING_TREND_FILE, "&Add Runs Waiting..."), M::S(),
                                    m.C(ID_EDIT_TREND_ANALYSIS, "&Edit Trend Analysis...")};
    // The limits command goes in ahead of the data command, which is appended afterwards in both
    // cases. Menu 3020 thus has eight items with its separators and 3142 has nine.
    if (id == 3142)
        items.push_back(m.C(ID_EDIT_TREND_ANALYSIS_PAGE, "Edit Trend &Limits..."));
    items.push_back(m.C(ID_EDIT_TREND_ANALYSIS_DATA, "Edit Trend &Data..."));
    CMenuBar bar;
    bar.popups.push_back(M::P("Trend", std::move(items)));
    return bar;
}

// The menus of a run's memo and of a slope marker on the profile chart.
constexpr UINT kMemoContextMenuId = 3259;
// Both marker ids must also be named in IsMenuResource and in the test in LoadMenuResource that
// leads to MarkerContextMenu.
constexpr UINT kSlopeMarkerContextMenuId = 3260;

// Any id other than the memo menu's gives the slope marker menu, so the caller has to have checked
// the id. LoadMenuResource passes only the two marker ids.
CMenuBar MarkerContextMenu(const CMenuMaker& m, UINT id)
{
    using M = CMenuMaker;
    CMenuBar bar;
    if (id == kMemoContextMenuId)
        bar.popups.push_back(
            M::P("Memo", {m.C(ID_EDIT_MEMO, "&Edit Memo..."), m.C(ID_DELETE_MEMO, "&Delete Memo")}));
    else
        bar.popups.push_back(M::P("Slope Marker", {m.C(ID_DELETE_SLOPE_MARKER, "&Delete Slope Marker")}));
    return bar;
}

// The array's length is deduced, so the one search serves the id lists of different sizes. It is
// linear and needs no sorted order.
template <std::size_t N>
bool IsOneOf(const std::array<UINT, N>& ids, UINT id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The food installation's main menu: the full one without what serves
// other industries (the reflow prediction, reflow, baseline and furnace
// surveys with their operator procedure, furnace classes, wave soldering,
// and the paint line's bake charts and cure values).
constexpr UINT kFoodMainMenuId = 3011;
// The commands may stand at any depth and in any popup, since LeaveOut walks the whole tree; the
// order here has no effect. The count has to follow the list: too small does not compile, while
// too large adds zeros, which match nothing because separators are kept before the list is asked.
constexpr std::array<UINT, 43> kNotInTheFoodMenu{
    ID_OPEN_REFLOW_RUN_FILES, ID_OPEN_BASELINE_FILES, ID_OPEN_SURVEY_FILES, ID_SAVE_SURVEY_RUN_AS,
    ID_FURNACE_SURVEY_REPORT, ID_START_SURVEY, ID_EDIT_BAKE_CHART_DEFINITION, ID_BAKE_CHART_SETUP_WIZARD,
    ID_BAKE_CHART_TOLERANCE_WIZARD, ID_BAKE_CHART_TOLERANCE_FROM_FILE, ID_IMPORT_BAKE_CHART_DEFINITION,
    ID_EXPORT_BAKE_CHART_DEFINITION, ID_CURE_VALUE_WIZARD, ID_PREDICTION_WIZARD, ID_REFLOW_PREDICTION_WIZARD,
    ID_PREDICT_FROM_RUN, ID_PREDICT_FROM_RUN_LIMITS, ID_REFLOW_TARGET_PROFILE_WIZARD, ID_TARGET_PROFILE_FROM_FILE,
    ID_OVEN_CHARACTERISATION_WIZARD, ID_NEW_CHARACTERISATION_WIZARD, ID_OPEN_CHARACTERISED_OVEN,
    ID_BOARD_SETUP_WIZARD, ID_NEW_BOARD_WIZARD, ID_OPEN_BOARD_PRODUCT, ID_OPEN_PREDICTION, ID_SAVE_PREDICTION_AS,
    ID_TEST_PROFILE_WIZARD, ID_CALIBRATE_PREDICTION, ID_REMOVE_TEST_PROFILE, ID_SAVE_TEST_PROFILE,
    ID_SAVE_PREDICTION_OVEN, ID_REFRESH_PREDICTION_BOARD, ID_SAVE_PREDICTION_BOARD, ID_PREDICTION_TEST,
    ID_WAVE_SOLDER_WIZARD, ID_BASELINE_SURVEY_WIZARD, ID_SURVEY_OPERATOR_WIZARD, ID_RERUN_OPERATOR_PROCEDURE,
    ID_FURNACE_INFORMATION, ID_FURNACE_LIMITS, ID_NEW_FURNACE_CLASS_SPEC, ID_OPEN_FURNACE_CLASS_SPEC};

// Drops the commands named and every popup they leave empty.
template <class TIsLeftOut>
void LeaveOut(std::vector<SMenuItem>& items, const TIsLeftOut& leftOut)
{
    // Nested lists are thinned out first, so that the step below judges a popup by what is left in
    // it.
    for (SMenuItem& item : items)
        if (item.popup)
            LeaveOut(item.items, leftOut);
    // A popup goes when nothing but separators remains. The Prediction popup has 22 commands and
    // two separators; all the commands are left out, the two separators remain, and the popup is
    // dropped. Separators in a popup that survives are kept here, even side by side, and are left
    // to TidyMenu.
    std::erase_if(items, [&leftOut](const SMenuItem& item) {
        return item.popup ? item.items.empty() || std::all_of(item.items.begin(), item.items.end(),
                                                                 [](const SMenuItem& i) { return i.IsSeparator(); })
                          : !item.IsSeparator() && leftOut(item.id);
    });
}

CMenuBar FoodMainMenu(const CMenuMaker& m)
{
    // Starting from the full menu means a new command in MainMenu shows up here too, unless it is
    // added to kNotInTheFoodMenu.
    CMenuBar bar = MainMenu(m);
    const auto leftOut = [](UINT id) { return IsOneOf(kNotInTheFoodMenu, id); };
    // The top-level popups are themselves a list of items, so the same rule that drops nested
    // popups drops whole menus. Prediction is the only one to go; it comes after View, which
    // therefore stays third for the real-time functions.
    LeaveOut(bar.popups, leftOut);
    return bar;
}

} // namespace

// Has to agree with LoadMenuResource. An id accepted here without a branch of its own there would
// be given the full main menu.
bool IsMenuResource(UINT id)
{
    return id == 743 || id == 3005 || id == kLoggerButtonMenuId || id == kPredictionTrayMenuId || IsOneOf(kMainMenuIds, id) ||
           IsOneOf(kProfileContextMenuIds, id) || IsOneOf(kTrendContextMenuIds, id) || id == kMemoContextMenuId ||
           id == kSlopeMarkerContextMenuId;
}

// Builds the menu afresh on each call and returns it by value, so the caller may tailor its copy
// without affecting later calls. Without a text source the menus come out in English.
CMenuBar LoadMenuResource(UINT id, const std::function<CString(UINT)>& textOf)
{
    const CMenuMaker maker(textOf);
    if (id == 743)
        return DeveloperMenu(maker);
    if (id == 3005)
        return RealTimeMenu(maker);
    if (id == kLoggerButtonMenuId)
        return LoggerButtonMenu(maker);
    if (id == kPredictionTrayMenuId)
        return PredictionTrayMenu(maker);
    if (IsOneOf(kProfileContextMenuIds, id))
        return ProfileContextMenu(maker, id);
    if (IsOneOf(kTrendContextMenuIds, id))
        return TrendContextMenu(maker, id);
    if (id == kMemoContextMenuId || id == kSlopeMarkerContextMenuId)
        return MarkerContextMenu(maker, id);
    // Must come before the general test below: 3011 is also in kMainMenuIds and would otherwise
    // get the full menu.
    if (id == kFoodMainMenuId)
        return FoodMainMenu(maker);
    // The ids with a menu of their own have returned by now, so those still accepted are the
    // remaining main menu ids.
    if (IsMenuResource(id))
        return MainMenu(maker);
    // An unknown id is not an error; SetRealTimeStartItems, for one, checks for a bar without
    // popups before it takes the first.
    return CMenuBar();
}
