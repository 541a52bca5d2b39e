#include "kalvix/app/command_rules.h"

#include "kalvix/app/installation_profile.h"
#include "kalvix/foundation/command_ids.h"

#include <algorithm>

namespace {

using E = ECommandEnable;

SCommandRule On() { return {E::Enabled, -1}; }
SCommandRule Off() { return {E::Disabled, -1}; }
SCommandRule If(bool on) { return {on ? E::Enabled : E::Disabled, -1}; }
// Disabled unless the gate holds; then the class library's default.
SCommandRule DefaultIf(bool gate) { return {gate ? E::Default : E::Disabled, -1}; }
SCommandRule Checked(bool on, bool checked) { return {on ? E::Enabled : E::Disabled, checked ? 1 : 0}; }

// The common rules; A is "a tool window is open".
enum ECommonRule { R1, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11, R12, R13 };

bool Common(ECommonRule rule, const SCommandState& s)
{
    const bool a = s.toolWindowOpen;
    switch (rule) {
    case R1: return !a;
    case R2: return !s.realTime;
    case R3: return !a && !s.ovenStartOpen;
    case R4: return !a && !s.realTime;
    case R5: return !a && (!s.realTime || s.multiFiles);
    case R6: return !a && !s.ovenStartOpen && (!s.realTime || s.multiFiles);
    case R7: return !a && !s.ovenStartOpen && !s.realTime;
    case R8: return !a && s.items && !s.liveRunShown;
    case R9: return !a && s.items && (!s.realTime || s.multiFiles);
    case R10: return !a && s.run && !s.liveRunShown;
    case R11: return Common(R10, s) && s.runType != 11;
    case R12: return !a && !s.realTime && !s.busy;
    case R13: return !a && s.run && !s.liveRunShown && (!s.graphView || s.displayMode == 0);
    }
    return false;
}

bool IsLiveDisplay(int mode) { return mode == 3 || mode == 4 || mode == 5; }
bool RunType4Or5(int type) { return type == 4 || type == 5; }
bool RunType4To11(int type) { return type == 4 || type == 5 || type == 11; }
bool Reflow(const SCommandState& s) { return s.productFamily == kProductReflow; }
bool Furnace(const SCommandState& s) { return s.productFamily == kProductFurnace; }

// The ids whose rule is one of the common rules.
struct SCommonEntry
{
    UINT id;
    ECommonRule rule;
};
constexpr SCommonEntry kCommonRules[] = {
    {ID_ADJUST_PROFILE_TEMPERATURES, R1}, {ID_SET_LOGGER_TELEMETRY_LOCATION, R12},
    {ID_SET_RECEIVER_TELEMETRY_LOCATION, R12}, {ID_VIEW_LOGGER_FILE_SYSTEM, R12},
    {ID_TOGGLE_TEMPERATURE_UNIT, R1}, {ID_SERVICE_REQUEST, R12}, {ID_PROCESS_SETUP_WIZARD, R3},
    {ID_UNHANDLED_32772, R1}, {ID_TOLERANCE_CURVE_WIZARD, R3}, {ID_OVEN_SETUP_WIZARD, R1},
    {ID_PRODUCT_SETUP_WIZARD, R1}, {ID_RECIPE_SETUP_WIZARD, R1}, {ID_NEW_CHARACTERISATION_WIZARD, R2},
    {ID_NEW_BOARD_WIZARD, R2}, {ID_UNHANDLED_32779, R2}, {ID_RESET_WIZARD, R7}, {ID_OPEN_RUN_FILES, R6},
    {ID_UNHANDLED_32786, R6}, {ID_OPEN_TOLERANCE_CURVE_FILE, R3}, {ID_EDIT_OVEN, R1}, {ID_EDIT_PRODUCT, R1},
    {ID_EDIT_RECIPE, R1}, {ID_OPEN_CHARACTERISED_OVEN, R2}, {ID_OPEN_BOARD_PRODUCT, R4}, {ID_OPEN_PREDICTION, R5},
    {ID_PRINT_RUN, R8}, {ID_PRINT_PREVIEW, R8}, {ID_UNHANDLED_32813, R4}, {ID_GLOBAL_OPTIONS, R1},
    {ID_STARTUP_WIZARDS, R3}, {ID_OPEN_PROCESS_FILE, R3}, {ID_OPEN_REFLOW_RUN_FILES, R6},
    {ID_CHANGE_LANGUAGE, R1}, {ID_CHANGE_INDUSTRY, R1}, {ID_SAVE_ALL_RUNS, R9}, {ID_ATTACH_PROBE_CALIBRATION, R11},
    {ID_CLOSE_ALL_RUNS, R9}, {ID_START_SURVEY, R4}, {ID_CALIBRATION_OFFSET_WIZARD, R1},
    {ID_CALIBRATION_OFFSET_WIZARD_FROM_FILE, R1}, {ID_MERGE_WIZARD, R5}, {ID_START_SURVEY_FROM_TOOLBAR, R4},
    {ID_IMPORT_DATA_FILE, R5}, {ID_DOWNLOAD_PLUS, R7}, {ID_WAVE_SOLDER_WIZARD, R7}, {ID_EXTRACT_RUN, R10},
    {ID_CUSTOMER_CSV_EXPORT, R10}, {ID_EDIT_BAKE_CHART_DEFINITION, R1}, {ID_BAKE_CHART_SETUP_WIZARD, R1},
    {ID_BAKE_CHART_TOLERANCE_WIZARD, R10}, {ID_BAKE_CHART_TOLERANCE_FROM_FILE, R1}, {ID_NEW_SPC_ANALYSIS, R5},
    {ID_OPEN_TREND_ANALYSIS, R5}, {ID_BASELINE_SURVEY_WIZARD, R7}, {ID_SURVEY_OPERATOR_WIZARD, R7},
    {ID_OPEN_BASELINE_FILES, R6}, {ID_OPEN_SURVEY_FILES, R6}, {ID_NEW_FURNACE_CLASS_SPEC, R1},
    {ID_OPEN_FURNACE_CLASS_SPEC, R1}, {ID_LOGGER_OFFSET_WIZARD, R1}, {ID_LOGGER_OFFSET_WIZARD_FROM_FILE, R1},
    {ID_VIRTUAL_PROBES, R11}, {ID_ATTACH_LOGGER_CORRECTION, R11}, {ID_PRINT_CALIBRATION_CERTIFICATE, R4},
    {ID_PRINT_TO_PDF, R8}, {ID_CURE_VALUE_WIZARD, R3}, {ID_FILE_PRINT_SETUP, R1}, {ID_FILE_PRINT_DIRECT, R8},
    {ID_EDIT_COPY, R8},
};

// The ids whose rule is "always enabled" or "always disabled" but which have
// an update handler all the same.
constexpr UINT kAlwaysOn[] = {ID_MANUALS_BROWSER,    ID_RESUME_CURRENT_TRANSMITTER, ID_TARGET_PROFILE_FROM_FILE,
                              ID_TEST_GRAPH,         ID_RESUME_STOPPED_TRANSMITTERS, ID_IMPORT_SCANNER_FILE,
                              ID_NEW_PROCESS_LIMITS, ID_OPEN_PROCESS_LIMITS};
constexpr UINT kAlwaysOff[] = {ID_LIVE_DISPLAY_HINT};

SCommandRule SaveRule(const SCommandState& s)
{
    return If(!s.toolWindowOpen && s.items && (!RunType4Or5(s.runType) || !s.run || Furnace(s)));
}

SCommandRule DisplayModeRule(const SCommandState& s, int ownMode)
{
    if (!(s.items && !s.toolWindowOpen && !s.ovenStartOpen && !s.trend && s.run && !s.liveRunShown))
        return {E::Disabled, 0};
    const int mode = s.graphView ? s.displayMode : 0;
    if (IsLiveDisplay(mode))
        return {E::Disabled, 0};
    return {E::Enabled, mode == ownMode ? 1 : 0};
}

bool ZoomGate(const SCommandState& s)
{
    const bool mode = !s.graphView || s.displayMode == 0 || s.displayMode == 2 || s.displayMode == 6;
    return mode && s.run && !s.threeDShown;
}

bool PredictorBlocked(const SCommandState& s) { return s.predictorState == 2 || s.predictorState == 3; }

SCommandRule SpecialRule(UINT id, const SCommandState& s, bool* found)
{
    *found = true;
    const bool a = s.toolWindowOpen;
    const int mode = s.graphView ? s.displayMode : 0;
    switch (id) {
    case ID_PROFILE_ADJUSTED_TEMPERATURE: return If(!a && !s.liveRunShown);
    case ID_READ_LOGGER_CERTIFICATES: return If(!a && !s.realTime && s.run && !s.busy);
    // The prediction runs in a reflow installation only (elsewhere the
    // command would do nothing).
    case ID_PREDICTION_WIZARD: return DefaultIf(Reflow(s) && !s.ovenStartOpen && !s.liveRunShown);
    case ID_ADJUST_OVEN_START:
    case ID_ADJUST_OVEN_START_TOOL: {
        if (id == ID_ADJUST_OVEN_START && s.realTime)
            return Off();
        const bool gate = (!s.graphView || s.displayMode == 0) && !s.editingWindowOpen && !a && !s.ovenStartOpen
                          && !s.prediction && s.run && !RunType4To11(s.runType);
        return DefaultIf(gate);
    }
    case ID_UNHANDLED_32793: return If(!s.ovenStartOpen && !s.realTime);
    // A run opened from a file goes over the current tab's run (a recorded
    // run: not the prediction's).
    case ID_OPEN_RUN_AS_OVERLAY: return If(!a && !s.realTime && s.run && !s.prediction);
    // The points of a recorded run (not a prediction's, not a live one).
    case ID_EDIT_RUN_POINTS:
        return If(!a && !s.editingWindowOpen && !s.ovenStartOpen && s.run && !s.prediction && !s.liveRunShown);
    case ID_SAVE_RUN_AS: {
        if (a || !s.run || s.runType == 6 || s.runType == 7 || s.runType == 11)
            return Off();
        return DefaultIf(!RunType4Or5(s.runType) || Furnace(s));
    }
    case ID_SAVE_PROCESS_FILE_AS:
        return If(!a && (s.run || s.prediction) && (!RunType4Or5(s.runType) || Furnace(s)));
    case ID_SAVE_PREDICTION_AS: return If(s.items && s.prediction);
    case ID_SAVE_CURRENT_ENTRY:
    case ID_FILE_SAVE: return SaveRule(s);
    case ID_RUN_PROPERTIES: return If(s.run && s.items);
    case ID_IMPORT_BAKE_CHART_DEFINITION: return If(!a && !s.ovenStartOpen && s.run);
    case ID_PRINT_SETUP_SHEET:
        if (a)
            return Off();
        return If(s.run ? !s.liveRunShown : s.trend);
    case ID_RUN_NOTES: return If(!a && s.run);
    case ID_EDIT_PROCESS_FILE: return If(!a && s.run && !s.liveRunShown && !RunType4Or5(s.runType));
    case ID_GRAPH_TEMPERATURE: return DisplayModeRule(s, 1);
    case ID_GRAPH_TABLE: return DisplayModeRule(s, 6);
    case ID_UNHANDLED_32807: {
        // The gates of the 3-D display; only the check mark is its own.
        const SCommandRule rule = DisplayModeRule(s, 1);
        if (rule.enable == E::Disabled)
            return rule;
        return {E::Default, rule.check == 1 ? 1 : -1};
    }
    case ID_CLEAR_PAGE_SELECTION: return If(!a && (s.run || s.prediction || s.trend));
    case ID_RESET_LOGGER: {
        if (a || s.ovenStartOpen || s.stopping)
            return Off();
        return If(!s.realTime || (s.loggerConnected && s.activeLiveLogger && !s.sessionStarting));
    }
    case ID_DOWNLOAD_LOGGER: return If(!a && !s.ovenStartOpen && !s.realTime && !s.stopping);
    case ID_COMMUNICATIONS_SETUP:
    case ID_COMMUNICATIONS_SETUP_SEARCH: return If(!a && !s.realTime && !s.stopping);
    case ID_APPLY_PROCESS_FILE:
        if (s.realTime && IsLiveDisplay(mode))
            return Off();
        return If(!a && s.run && !RunType4To11(s.runType) && !s.prediction);
    case ID_OVEN_CHARACTERISATION_WIZARD: return If(Reflow(s) && !s.realTime && !s.ovenStartOpen);
    case ID_BOARD_SETUP_WIZARD: return DefaultIf(Reflow(s) && !s.realTime && !s.ovenStartOpen);
    case ID_REFLOW_TARGET_PROFILE_WIZARD:
    case ID_REFLOW_PREDICTION_WIZARD: return DefaultIf(Reflow(s) && !s.ovenStartOpen && !s.liveRunShown);
    case ID_TEST_PROFILE_WIZARD:
        return If(Reflow(s) && !s.realTime && s.items && !s.ovenStartOpen && s.prediction && !PredictorBlocked(s));
    case ID_EXPORT_BAKE_CHART_DEFINITION: return If(!a && !s.ovenStartOpen && !s.realTime && s.run);
    // Only a reflow installation predicts, as above.
    case ID_PREDICT_FROM_RUN:
    case ID_PREDICT_FROM_RUN_LIMITS: return If(Reflow(s) && !s.realTime && !s.ovenStartOpen);
    case ID_NEW_REPORT_TEMPLATE:
    case ID_EDIT_REPORT_TEMPLATE: return If(!s.realTime && !s.reportWizardOpen && !s.busy);
    case ID_FURNACE_SURVEY_REPORT:
        return If(!s.reportWizardOpen && !a && !s.busy && !s.liveRunShown && s.run && s.runType == 1
                  && s.runHasFurnaceSurveyDetails);
    case ID_CREATE_DERIVED_RUN:
        return If(!a && !s.ovenStartOpen && s.run && s.runType != 11
                  && (!s.realTime || (s.multiFiles && !s.liveRunShown)));
    case ID_SAVE_DERIVED_RUN_AS: return DefaultIf(!a && s.run && s.runType == 11);
    case ID_GRAPH_OPTIONS:
        if (!s.graphView)
            return {E::Default, -1};
        if (mode == 0 || mode == 1 || mode == 2 || mode == 6 || mode == 7)
            return If(s.items);
        return Off();
    case ID_OVERLAYS: {
        if ((s.graphView && mode != 0 && mode != 2) || s.threeDShown || a || s.trend || !(s.run || s.prediction))
            return Off();
        return {E::Default, -1};
    }
    case ID_ZOOM_FULL:
    case ID_ZOOM_LIVE_FULL: return If(ZoomGate(s));
    case ID_ZOOM_PROCESS:
        return If(ZoomGate(s)
                  && (!(s.runType == 6 || s.runType == 7) || s.processFileNamesOvenAndRecipe));
    case ID_SAVED_ZOOMS:
        if (!s.run || s.liveRunShown)
            return Off();
        return If(s.savedZoomCount > 0 && !s.threeDShown);
    case ID_STORE_ZOOM: return If(!a && s.run && !s.liveRunShown && !s.threeDShown);
    case ID_CLOSE_RUN:
        if (s.realTime && s.currentIsLiveRun)
            return Off();
        return If(!a && !s.ovenStartOpen && s.items);
    case ID_MORE_SAVED_ZOOMS: return If(s.run && !s.liveRunShown && s.savedZoomCount > 10);
    case ID_ANIMATION_WINDOW:
        return If(Reflow(s) && !s.realTime && s.prediction && !s.ovenStartOpen && s.predictorBoardDataPresent);
    case ID_SHOW_PROBE_WINDOW: {
        if ((s.graphView && mode != 0 && mode != 1 && mode != 2 && mode != 6) || !(s.run || s.prediction))
            return {E::Disabled, -1};
        return Checked(true, s.showProbeWindow);
    }
    case ID_REFLOW_TARGET_PROFILE_WIZARD_AGAIN: return If(!s.liveRunShown);
    case ID_ZONE_LENGTHS: {
        if (a || s.editingWindowOpen || s.ovenStartOpen || s.prediction || !s.run || s.liveRunShown || !s.items
            || RunType4To11(s.runType))
            return Off();
        if (s.runType == 6 || s.runType == 7)
            return If(s.processFileNamesOvenAndRecipe);
        return If(!s.runHasOven || s.ovenHasZoneInside);
    }
    case ID_ADJUST_PROBE_ALIGNMENT: {
        if (a || s.editingWindowOpen || s.ovenStartOpen || s.prediction || !s.run || s.liveRunShown)
            return Off();
        const bool special = RunType4To11(s.runType) || s.runType == 6 || s.runType == 7;
        return DefaultIf(!special || s.alwaysAllowProbeAlignment);
    }
    case ID_CALIBRATE_PREDICTION:
    case ID_REMOVE_TEST_PROFILE:
        return If(Reflow(s) && s.items && !s.ovenStartOpen && s.prediction && !PredictorBlocked(s)
                  && s.predictorFirstLoggerRun);
    case ID_PREDICTION_COMMAND: return If(!s.realTime && !a);
    case ID_SAVE_TEST_PROFILE:
        return If(Reflow(s) && (!s.graphView || mode == 0 || mode == 1 || mode == 2) && s.prediction
                  && s.predictorFirstLoggerRun);
    case ID_SAVE_PREDICTION_OVEN: return If(Reflow(s) && s.prediction && s.predictorHasOven);
    case ID_REFRESH_PREDICTION_BOARD: return If(s.items && s.prediction && s.predictorBoardWithRun);
    case ID_SAVE_PREDICTION_BOARD:
        return If(!s.realTime && s.prediction && s.predictorHasProduct && s.predictorBoardWithRun);
    case ID_RESET_PAGE_SELECTION: return If(!a && !s.trend && (s.run || s.prediction));
    case ID_EDIT_TOLERANCE_CURVES: {
        const bool gate = (!s.graphView || mode == 0) && !s.editingWindowOpen && s.run && !s.liveRunShown
                          && !(RunType4Or5(s.runType) || s.runType == 6 || s.runType == 7)
                          && (!s.runHasRecipe || s.recipeHasSelectedToleranceCurves);
        return DefaultIf(gate);
    }
    case ID_SHOW_CONTOUR_PLOT_WINDOW: {
        if (!s.run || s.liveRunShown || (s.graphView && mode != 0 && mode != 1 && mode != 6))
            return {E::Disabled, -1};
        bool oven = false;
        if (s.runHasOven) {
            if (s.productFamily == kProductSolar)
                oven = s.ovenType == 0 || s.ovenType == 6 || s.ovenType == 7 || s.ovenType == 9 || s.ovenType == 10;
            else if (s.productFamily == kProductReflow || s.productFamily == kProductOven
                     || s.productFamily == kProductFurnace)
                oven = s.ovenType == 0;
        }
        return Checked(oven, s.showContourPlotWindow);
    }
    case ID_VIEW_PROBE_TOOLBAR:
        if (s.graphView && IsLiveDisplay(mode))
            return {E::Disabled, s.probeToolBarVisible ? 1 : 0};
        return {E::Default, s.probeToolBarVisible ? 1 : 0};
    case ID_START_MONITORING: return If(!a && !s.realTime && !s.stopping);
    case ID_STOP_MONITORING:
        return If(s.realTime && (!s.liveLoggerEntries || !s.multiLoggerSession || s.currentIsLiveRun));
    case ID_REAL_TIME_TOOL:
        if (!s.realTime)
            return {E::Disabled, 0};
        return Checked(true, s.realTimeToolVisible);
    case ID_SMOOTHING:
    case ID_SWAP_PROBES: return If(!a && s.run && !s.liveRunShown && s.runBaseTraceShown);
    case ID_RESTORE_RECORDED_DATA: return If(s.run && !s.liveRunShown && s.runProbeCount >= 1 && !a);
    case ID_EDIT_UNDO: return If(!a && s.run && !s.liveRunShown && s.runReadingsEditToUndo);
    case ID_EDIT_REDO: return If(!a && s.run && !s.liveRunShown && s.runReadingsEditToRedo);
    case ID_REMOVE_PROBE_CALIBRATION:
        return If(!a && s.run && !s.liveRunShown && s.runType != 11 && s.runHasMeasurementCorrection);
    case ID_REMOVE_LOGGER_CORRECTION:
        return If(!a && s.run && !s.liveRunShown && s.runType != 11 && s.runHasCalibrationDetails);
    case ID_ADD_MEMO: return If(Common(R13, s) && !RunType4Or5(s.runType));
    case ID_MEMO_MANAGEMENT: return If(Common(R13, s) && !s.prediction && !RunType4Or5(s.runType));
    case ID_ADD_SLOPE_MARKER: return If(Common(R13, s) && !RunType4To11(s.runType));
    case ID_ADD_LIVE_MEMO:
        return If(s.realTime && s.liveRunExists && (!s.multiLoggerSession || s.currentIsLiveRun));
    case ID_LIVE_MEASUREMENTS_WINDOW:
        if (!s.realTime)
            return {E::Disabled, 0};
        return Checked(true, s.liveMeasurementsVisible);
    case ID_GRAPH_OVERVIEW:
        if (!s.items)
            return {E::Disabled, 0};
        if (s.graphView && (mode == 0 || mode == 7))
            return {E::Enabled, 1};
        if (s.graphView && IsLiveDisplay(mode))
            return {E::Disabled, 0};
        return {E::Enabled, 0};
    case ID_SEND_CURRENT_FILE: return If(!a && ((s.run && !s.liveRunShown) || s.trend));
    case ID_SAVE_TREND_ANALYSIS_AS:
    case ID_EDIT_TREND_ANALYSIS_PAGE: return If(!a && s.trend);
    case ID_EDIT_TREND_ANALYSIS:
    case ID_EDIT_TREND_ANALYSIS_DATA: return If(!a && s.trend && s.trendMode != 1);
    case ID_SAVE_SURVEY_RUN_AS: return If(!a && s.run && (s.runType == 4 || s.runType == 6));
    case ID_RERUN_OPERATOR_PROCEDURE: return If(!a && s.run && (s.runType == 5 || s.runType == 7));
    case ID_FURNACE_INFORMATION: return If(!a && s.run);
    case ID_FURNACE_LIMITS: return If(!a && s.run && RunType4Or5(s.runType));
    case ID_VIEW_LOGGER_TOOLBAR: {
        const int check = s.loggerToolBarExists ? (s.showLoggerToolBar ? 1 : 0) : -1;
        if (!s.runInMultiLoggerSet || (s.graphView && mode != 0 && mode != 1 && mode != 6))
            return {E::Disabled, check};
        return {E::Default, check};
    }
    case ID_RADIO_RECEIVERS: return If(!s.realTime && !a && !s.busy);
    case ID_IMPORT_MEASUREMENTS: return If(!a && !s.liveRunShown);
    case ID_SET_POINT_MODE_ON: return If(Common(R10, s) && !s.runFlag);
    case ID_SET_POINT_MODE_OFF: return If(Common(R10, s) && s.runFlag);
    case ID_SPC_WIZARD: return DefaultIf(!s.realTime || s.multiFiles);
    case ID_SHOW_CORRECTIONS: return If(!a && s.run && !(s.realTime && IsLiveDisplay(mode)));
    case ID_ADJUST_OVERLAY_ALIGNMENT: {
        if (a || s.editingWindowOpen || s.ovenStartOpen || s.prediction || !s.run)
            return Off();
        if (!s.runHasVisibleOverlays && !s.recipeHasSelectedToleranceCurves)
            return Off();
        return DefaultIf(!RunType4To11(s.runType) || s.alwaysAllowOverlayAlignment);
    }
    case ID_CUSTOMISE: return If(!a && !s.ovenStartOpen && !(s.realTime && IsLiveDisplay(mode)));
    case ID_SHOW_SCANNER_IMPORT_WINDOW: return Checked(s.scannerData, s.showScannerImportWindow);
    default: break;
    }
    *found = false;
    return {};
}

std::vector<UINT> BuildRuleIds()
{
    std::vector<UINT> ids;
    for (const SCommonEntry& entry : kCommonRules)
        ids.push_back(entry.id);
    for (UINT id : kAlwaysOn)
        ids.push_back(id);
    for (UINT id : kAlwaysOff)
        ids.push_back(id);
    const SCommandState probe;
    for (UINT id = 1000; id < 60000; ++id) {
        bool found = false;
        SpecialRule(id, probe, &found);
        if (found)
            ids.push_back(id);
    }
    for (UINT id = ID_SAVED_ZOOM_FIRST; id <= ID_SAVED_ZOOM_LAST; ++id)
        ids.push_back(id);
    for (UINT id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + 10; ++id)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace

namespace {

SCommandRule EvaluateRuleTable(UINT id, const SCommandState& s)
{
    for (const SCommonEntry& entry : kCommonRules)
        if (entry.id == id)
            return If(Common(entry.rule, s));
    if (std::find(std::begin(kAlwaysOn), std::end(kAlwaysOn), id) != std::end(kAlwaysOn))
        return On();
    if (std::find(std::begin(kAlwaysOff), std::end(kAlwaysOff), id) != std::end(kAlwaysOff))
        return Off();
    if (id >= ID_SAVED_ZOOM_FIRST && id <= ID_SAVED_ZOOM_LAST)
        return DefaultIf(s.run && !s.liveRunShown);
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 10) {
        if (s.ovenStartOpen)
            return Off();
        return DefaultIf(!AreRecentFilesGreyed(s));
    }
    bool found = false;
    const SCommandRule rule = SpecialRule(id, s, &found);
    return found ? rule : SCommandRule{};
}

// The ids that stand in the menus without any command behind them.
constexpr UINT kUnhandled[] = {ID_UNHANDLED_32772, ID_UNHANDLED_32779, ID_UNHANDLED_32786,
                               ID_UNHANDLED_32793, ID_UNHANDLED_32807, ID_UNHANDLED_32813};

// The commands that open, add or close entries: while the logger is read
// into a run (or programmed) they wait, so that the run it fills stays the
// current entry and stays open.
constexpr UINT kEntryCommands[] = {
    ID_FILE_NEW,           ID_FILE_OPEN,           ID_FILE_CLOSE,           ID_OPEN_RUN_FILES,
    ID_OPEN_REFLOW_RUN_FILES, ID_OPEN_SURVEY_FILES, ID_OPEN_BASELINE_FILES, ID_OPEN_TREND_POINT_RUN,
    ID_OPEN_PREDICTION,    ID_OPEN_TREND_ANALYSIS, ID_CLOSE_RUN,            ID_CLOSE_ALL_RUNS,
    ID_IMPORT_DATA_FILE,   ID_IMPORT_SCANNER_FILE, ID_MERGE_WIZARD,         ID_EXTRACT_RUN,
};

bool ChangesEntries(UINT id)
{
    return std::find(std::begin(kEntryCommands), std::end(kEntryCommands), id) != std::end(kEntryCommands)
           || (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 10);
}

} // namespace

SCommandRule EvaluateCommandRule(UINT id, const SCommandState& s)
{
    if (s.busy && ChangesEntries(id))
        return Off();
    SCommandRule rule = EvaluateRuleTable(id, s);
    // Nothing would run: where their rule would enable them, they are left
    // to the default, which is disabled without a handler.
    if (rule.enable == E::Enabled && std::find(std::begin(kUnhandled), std::end(kUnhandled), id) != std::end(kUnhandled))
        rule.enable = E::Default;
    return rule;
}

const char* CommandOffReason(UINT id, const SCommandState& s)
{
    if (EvaluateCommandRule(id, s).enable != E::Disabled || !(s.realTime || s.stopping))
        return "";
    switch (id) {
    case ID_DOWNLOAD_LOGGER:
        return "A live session is running on a tab: stop monitoring on every live tab before downloading a logger.";
    case ID_COMMUNICATIONS_SETUP:
    case ID_COMMUNICATIONS_SETUP_SEARCH:
        return "A live session is running on a tab: stop monitoring on every live tab before changing the "
               "communications.";
    default: return "";
    }
}

const std::vector<UINT>& CommandRuleIds()
{
    static const std::vector<UINT> ids = BuildRuleIds();
    return ids;
}

bool HasCommandRule(UINT id)
{
    const std::vector<UINT>& ids = CommandRuleIds();
    return std::binary_search(ids.begin(), ids.end(), id);
}

bool IsSavedZoomPopupGreyed(const SCommandState& s)
{
    if (!s.run)
        return true;
    if (s.liveRunShown)
        return true;
    return !(s.savedZoomCount > 0 && !s.threeDShown);
}

int SavedZoomItemCheck(const SCommandState& s, int position, int zoomMode, int currentSavedZoom)
{
    if (!s.run || s.liveRunShown)
        return 0;
    return s.savedZoomCount > 0 && zoomMode == 2 && currentSavedZoom == position ? 1 : 0;
}

bool AreRecentFilesGreyed(const SCommandState& s)
{
    return s.toolWindowOpen || (s.realTime && !s.multiFiles);
}
