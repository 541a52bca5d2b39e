/*
 * Checks which menu commands are enabled, disabled or left to the default, and which check mark
 * they carry, for given application states. RunShown supplies the base state, and small named
 * changes such as Busy or Trend alter a few of its fields. Two tests build tables of one-line
 * cases and a third adds the prediction commands; Check runs such a table by building a state,
 * applying the change and comparing the evaluated rule. The other tests alter a state step by
 * step, so the order of their assignments matters. The last ones cover the saved zoom popup and
 * the recent files, whose helpers work beside the command rules.
 */
#include "kalvix/app/command_rules.h"
#include "kalvix/app/installation_profile.h"
#include "kalvix/app/menu_model.h"
#include "kalvix/foundation/command_ids.h"

#include <functional>

namespace command_rules_test {

using E = ECommandEnable;

// A plain oven run open and shown in the normal graph.
SCommandState RunShown()
{
    // Fields not assigned below keep the defaults of SCommandState, and many cases depend on that.
    // For example, the cases named after an oven installation that pass no change never set
    // productFamily.
    SCommandState s;
    s.items = true;
    s.run = true;
    s.graphView = true;
    s.displayMode = 0;
    // Mode 0 is the starting point the display cases move away from: the 3-D display command
    // expects check 0 here and check 1 once Mode(1) is applied.
    s.runProbeCount = 4;
    return s;
}

// One row of a table: the state is RunShown plus the change, and the last two members are what the
// rule must return. The rows are filled by position, so a new member belongs at the end with a
// default, or the existing rows would shift.
struct SCase
{
    // Appears in the failure message together with the id. Several rows share an id, so the name
    // is what tells them apart.
    const char* name;
    UINT id;
    // May be empty: a row that passes nullptr tests the unchanged base state.
    std::function<void(SCommandState&)> change;
    E enable;
    // Leaving this out is not the same as ignoring the check mark. Check still compares it, so a
    // row without a fifth value requires the rule to return -1, and 0 would fail.
    int check = -1;
};

// Evaluates the rows independently of one another, so their order has no effect and a row can be
// added or removed freely.
void Check(const std::vector<SCase>& cases)
{
    for (const SCase& c : cases) {
        // Built afresh for each row; a state kept across the loop would carry one row's change
        // into the next.
        SCommandState s = RunShown();
        // Calling an empty std::function throws std::bad_function_call, so rows given nullptr must
        // skip the call.
        if (c.change)
            c.change(s);
        const SCommandRule rule = EvaluateCommandRule(c.id, s);
        // The casts make a failure print both values as plain numbers. EXPECT rather than ASSERT
        // lets the loop go on, so one run reports all the failing rows.
        EXPECT_EQ(static_cast<int>(rule.enable), static_cast<int>(c.enable)) << c.name << " (" << c.id << ")";
        EXPECT_EQ(rule.check, c.check) << c.name << " (" << c.id << ")";
    }
}

// These changes touch only the fields they name and leave the rest of the state alone. They can
// therefore be stacked, as in the row that calls RealTimeMulti and then sets liveRunShown.
auto ToolWindow = [](SCommandState& s) { s.toolWindowOpen = true; };
auto OvenStart = [](SCommandState& s) { s.ovenStartOpen = true; };
auto RealTime = [](SCommandState& s) { s.realTime = true; };
// Differs from RealTime by multiFiles alone. That one flag turns the merge command from disabled
// to enabled in the first table.
auto RealTimeMulti = [](SCommandState& s) {
    s.realTime = true;
    s.multiFiles = true;
};
// Sets the session and both flags that tie the current entry to the live run. It leaves multiFiles
// as it was, so a test that wants other runs open as well sets that itself.
auto LiveRunShown = [](SCommandState& s) {
    s.realTime = true;
    s.liveRunShown = true;
    s.currentIsLiveRun = true;
};
// Also sets the product family to reflow. A case that wants a prediction in another family must
// assign productFamily after calling this, or its value is overwritten. The run flag from RunShown
// stays true, so a prediction without a run needs run cleared separately.
auto Prediction = [](SCommandState& s) {
    s.prediction = true;
    s.productFamily = kProductReflow;
    s.predictorFirstLoggerRun = true;
};
// Swaps the run for a trend while items stays true, which sets it apart from NoEntries. The setup
// sheet command shows the difference: enabled with a trend, disabled with no entries.
auto Trend = [](SCommandState& s) {
    s.run = false;
    s.trend = true;
};
auto Busy = [](SCommandState& s) { s.busy = true; };
// Clears run along with items, since a run without entries would contradict itself. graphView
// stays true, so these cases test the missing entries and not a missing graph.
auto NoEntries = [](SCommandState& s) {
    s.items = false;
    s.run = false;
};
// Returns a change for the given type. The number is captured by value because the returned lambda
// is called later, inside Check, when the parameter no longer exists.
auto RunType = [](int type) { return [type](SCommandState& s) { s.runType = type; }; };
// Built like RunType, but for the display mode: Mode(7) yields a change that sets displayMode to 7
// and nothing else.
auto Mode = [](int mode) { return [mode](SCommandState& s) { s.displayMode = mode; }; };

// Covers rules shared by several commands. Where possible a blocked row has an allowed partner, so
// a rule that always said disabled would fail: virtual probes are off for run type 11 and on for
// type 4, and opening runs is off during the oven start but on in real time with multi files.
TEST(CommandRules, CommonRulesOverTheDocumentsStates)
{
    // The memo rows show how two fields combine. Mode 1 in the graph view disables the command,
    // yet with graphView false even mode 3 leaves it enabled. The row has to clear graphView as
    // well, because RunShown sets it.
    Check({
        {"R1 options", ID_GLOBAL_OPTIONS, nullptr, E::Enabled},
        {"R1 options, tool window", ID_GLOBAL_OPTIONS, ToolWindow, E::Disabled},
        {"R1 options, real time", ID_GLOBAL_OPTIONS, RealTime, E::Enabled},
        {"R3 process wizard, oven start", ID_PROCESS_SETUP_WIZARD, OvenStart, E::Disabled},
        {"R5 merge, real time", ID_MERGE_WIZARD, RealTime, E::Disabled},
        {"R5 merge, real time with multi files", ID_MERGE_WIZARD, RealTimeMulti, E::Enabled},
        {"R6 open runs, oven start", ID_OPEN_RUN_FILES, OvenStart, E::Disabled},
        {"R6 open runs, multi files", ID_OPEN_RUN_FILES, RealTimeMulti, E::Enabled},
        {"R7 profile wizard, real time", ID_RESET_WIZARD, RealTime, E::Disabled},
        {"R8 print, live run", ID_PRINT_RUN, LiveRunShown, E::Disabled},
        {"R8 print, no entries", ID_FILE_PRINT_DIRECT, NoEntries, E::Disabled},
        {"R9 save all, real time", ID_SAVE_ALL_RUNS, RealTime, E::Disabled},
        {"R10 extract, trend only", ID_EXTRACT_RUN, Trend, E::Disabled},
        {"R11 virtual probes, type 11", ID_VIRTUAL_PROBES, RunType(11), E::Disabled},
        {"R11 virtual probes, type 4", ID_VIRTUAL_PROBES, RunType(4), E::Enabled},
        {"R12 file system, busy", ID_VIEW_LOGGER_FILE_SYSTEM, Busy, E::Disabled},
        {"R12 service request", ID_SERVICE_REQUEST, nullptr, E::Enabled},
        {"R13 memo, mode 1", ID_ADD_MEMO, Mode(1), E::Disabled},
        {"R13 memo, no graph view", ID_ADD_MEMO, [](SCommandState& s) { s.graphView = false; s.displayMode = 3; },
         E::Enabled},
        {"memo, type 5", ID_ADD_MEMO, RunType(5), E::Disabled},
        {"memo management, prediction", ID_MEMO_MANAGEMENT, Prediction, E::Disabled},
        {"slope marker, type 11", ID_ADD_SLOPE_MARKER, RunType(11), E::Disabled},
        // Overlaying a run from a file needs a recorded run as the current
        // entry.
        {"overlay on the current run", ID_OPEN_RUN_AS_OVERLAY, nullptr, E::Enabled},
        {"overlay, no current run", ID_OPEN_RUN_AS_OVERLAY, [](SCommandState& s) { s.run = false; }, E::Disabled},
        {"overlay, prediction", ID_OPEN_RUN_AS_OVERLAY, Prediction, E::Disabled},
        {"overlay, live session", ID_OPEN_RUN_AS_OVERLAY, [](SCommandState& s) { s.realTime = true; },
         E::Disabled},
        {"run points", ID_EDIT_RUN_POINTS, nullptr, E::Enabled},
        {"run points, no run", ID_EDIT_RUN_POINTS, [](SCommandState& s) { s.run = false; }, E::Disabled},
        {"run points, prediction", ID_EDIT_RUN_POINTS, Prediction, E::Disabled},
        {"run points, live run", ID_EDIT_RUN_POINTS, LiveRunShown, E::Disabled},
        {"run points, tool window", ID_EDIT_RUN_POINTS, ToolWindow, E::Disabled},
    });
}

// While the logger is read into a run no command opens, adds or closes an
// entry: the run being filled stays current and open.
TEST(CommandRules, WhileTheLoggerIsReadNoEntryOpensOrCloses)
{
    // The commands listed here are enabled in the base state, which the loop verifies before
    // setting busy. An id whose idle result is Default does not belong in this list.
    for (UINT id : {ID_OPEN_RUN_FILES, ID_CLOSE_RUN, ID_CLOSE_ALL_RUNS, ID_IMPORT_DATA_FILE, ID_MERGE_WIZARD,
                    ID_EXTRACT_RUN}) {
        SCommandState s = RunShown();
        // Without this check, a command that was disabled for some other reason would pass the
        // busy test below without proving anything.
        EXPECT_EQ(EvaluateCommandRule(id, s).enable, E::Enabled) << id;
        Busy(s);
        EXPECT_EQ(EvaluateCommandRule(id, s).enable, E::Disabled) << id;
    }
    // Tested outside the loop, with only the busy result compared. An idle recent-file id gives
    // Default and not Enabled, as the recent files test shows, so the loop's first expectation
    // would not fit it.
    SCommandState s = RunShown();
    Busy(s);
    EXPECT_EQ(EvaluateCommandRule(ID_FILE_MRU_FILE1, s).enable, E::Disabled);
    EXPECT_EQ(EvaluateCommandRule(ID_FILE_CLOSE, s).enable, E::Disabled);
    // Commands that leave the entries as they are keep their rule.
    EXPECT_EQ(EvaluateCommandRule(ID_GLOBAL_OPTIONS, s).enable, E::Enabled);
}

// Separates three outcomes that are easily confused: a rule that fixes the result, a rule that
// answers Default, and no rule at all. HasCommandRule is needed to tell the last two apart,
// because the enable value is Default in both.
TEST(CommandRules, AlwaysOnAndOffAndWithoutHandler)
{
    for (UINT id : {ID_LIVE_DISPLAY_HINT}) {
        SCommandState s = RunShown();
        EXPECT_EQ(EvaluateCommandRule(id, s).enable, E::Disabled) << id;
        // Repeats the check on a default state with no fields assigned, so the command is shown to
        // be disabled with and without a run.
        s = SCommandState();
        EXPECT_EQ(EvaluateCommandRule(id, s).enable, E::Disabled) << id;
    }
    // The six ids no command handles never come out enabled: their rule is
    // disabled or left to the default, which is disabled without a handler.
    for (UINT id : {ID_UNHANDLED_32772, ID_UNHANDLED_32779, ID_UNHANDLED_32786, ID_UNHANDLED_32793,
                    ID_UNHANDLED_32807, ID_UNHANDLED_32813}) {
        // A rule must exist even where it only answers Default; ID_RESULTS_EXPORT further down is
        // the opposite case.
        EXPECT_TRUE(HasCommandRule(id)) << id;
        // The element type is spelled out because nullptr and the lambdas all have different
        // types, so a bare brace list could not be deduced. The nullptr entry stands for the
        // unchanged state.
        for (const auto& change : std::vector<std::function<void(SCommandState&)>>{
                 nullptr, ToolWindow, RealTime, OvenStart, Mode(1), NoEntries}) {
            // Made anew for each change; otherwise the states would pile up and a later failure
            // could come from an earlier change.
            SCommandState s = RunShown();
            if (change)
                change(s);
            // Not-equal is used because both Disabled and Default are accepted here, depending on
            // the id and the state.
            EXPECT_NE(EvaluateCommandRule(id, s).enable, E::Enabled) << id;
        }
    }
    // 32807 keeps the 3-D display's check mark while left to the default.
    SCommandState mode1 = RunShown();
    mode1.displayMode = 1;
    // Compares the whole rule. Enable and check are independent: a rule can leave the enabling to
    // the default and still set the mark to 1.
    EXPECT_EQ(EvaluateCommandRule(ID_UNHANDLED_32807, mode1), (SCommandRule{E::Default, 1}));
    for (UINT id : {ID_MANUALS_BROWSER, ID_IMPORT_SCANNER_FILE, ID_NEW_PROCESS_LIMITS}) {
        SCommandState s = RunShown();
        s.toolWindowOpen = true;
        EXPECT_EQ(EvaluateCommandRule(id, s).enable, E::Enabled) << id;
    }
    // A command without a rule of its own is left to the default.
    EXPECT_FALSE(HasCommandRule(ID_RESULTS_EXPORT));
    // Compares with an empty rule, so a stray check mark would fail as well as a wrong enable
    // value.
    EXPECT_EQ(EvaluateCommandRule(ID_RESULTS_EXPORT, RunShown()), SCommandRule{});
}

// The first list must stay enabled although a tool window is open; the second must not.
TEST(CommandRules, ToolWindowBlocksAllButTheRulesWithoutIt)
{
    SCommandState s = RunShown();
    s.toolWindowOpen = true;
    // The live commands in the first list also depend on the session. The real-time tool, for one,
    // is disabled without realTime, so these flags are set to keep the tool window as the
    // condition under test.
    s.realTime = true;
    s.liveRunExists = true;
    s.liveMeasurementsVisible = true;
    for (UINT id : {ID_RUN_PROPERTIES, ID_REAL_TIME_TOOL, ID_ADD_LIVE_MEMO, ID_LIVE_MEASUREMENTS_WINDOW})
        EXPECT_EQ(EvaluateCommandRule(id, s).enable, E::Enabled) << id;
    for (UINT id : {ID_FILE_SAVE, ID_CUSTOMISE, ID_ZONE_LENGTHS, ID_EDIT_PROCESS_FILE, ID_SEND_CURRENT_FILE})
        EXPECT_EQ(EvaluateCommandRule(id, s).enable, E::Disabled) << id;
}

// Compares two states of the same real-time session, one showing the live run and one showing
// another run.
TEST(CommandRules, LiveRunBlocksEditingOnlyWhileItIsShown)
{
    SCommandState live = RunShown();
    LiveRunShown(live);
    // Set before the copy below, so both states have it and the results can differ only through
    // the two flags cleared afterwards.
    live.multiFiles = true;
    // The copy keeps realTime and multiFiles. The session therefore goes on in the second state,
    // and only the shown entry changes.
    SCommandState other = live;
    other.liveRunShown = false;
    other.currentIsLiveRun = false;
    for (UINT id : {ID_EXTRACT_RUN, ID_SMOOTHING, ID_EDIT_PROCESS_FILE, ID_STORE_ZOOM, ID_SEND_CURRENT_FILE}) {
        EXPECT_EQ(EvaluateCommandRule(id, live).enable, E::Disabled) << id;
        EXPECT_EQ(EvaluateCommandRule(id, other).enable, E::Enabled) << id;
    }
    // The live run cannot be closed; another run of the session can.
    EXPECT_EQ(EvaluateCommandRule(ID_CLOSE_RUN, live).enable, E::Disabled);
    // Passes with realTime still set, so it is the shown run and not the session that blocks
    // closing.
    EXPECT_EQ(EvaluateCommandRule(ID_CLOSE_RUN, other).enable, E::Enabled);
}

// Collects rules that depend on several fields at once or return a check mark. Many come in pairs
// that differ in one condition: saving a type 4 run is disabled with the default product family
// but enabled for the furnace family, and a contour window with oven type 6 is disabled until the
// family is solar.
TEST(CommandRules, RulesThatNeedMoreWords)
{
    // Default in the enable column means that the rule leaves the decision open, so it must not be
    // read as Enabled. The fifth value is the check mark and does not follow the enabling: normal
    // display expects 1 in mode 7, 0 in mode 1 where it is still enabled, and 0 in mode 5 where it
    // is disabled. The logger tool bar of a single run is disabled and still checked.
    Check({
        {"save type 4 oven", ID_FILE_SAVE, RunType(4), E::Disabled},
        {"save type 4 furnace", ID_FILE_SAVE,
         [](SCommandState& s) { s.runType = 4; s.productFamily = kProductFurnace; }, E::Enabled},
        {"save trend", ID_SAVE_CURRENT_ENTRY, Trend, E::Enabled},
        {"save as type 7", ID_SAVE_RUN_AS, RunType(7), E::Disabled},
        {"save as type 5 oven", ID_SAVE_RUN_AS, RunType(5), E::Disabled},
        {"save as", ID_SAVE_RUN_AS, nullptr, E::Default},
        {"save process file, prediction without run", ID_SAVE_PROCESS_FILE_AS,
         [](SCommandState& s) { s.run = false; s.prediction = true; }, E::Enabled},
        {"print options, trend", ID_PRINT_SETUP_SHEET, Trend, E::Enabled},
        {"print options, nothing", ID_PRINT_SETUP_SHEET, NoEntries, E::Disabled},
        {"attach process file, live display", ID_APPLY_PROCESS_FILE,
         [](SCommandState& s) { s.realTime = true; s.displayMode = 4; }, E::Disabled},
        {"attach process file, type 11", ID_APPLY_PROCESS_FILE, RunType(11), E::Disabled},
        {"attach process file, prediction", ID_APPLY_PROCESS_FILE, Prediction, E::Disabled},
        {"reset logger, real time, no connection", ID_RESET_LOGGER, RealTime, E::Disabled},
        {"reset logger, real time, active logger", ID_RESET_LOGGER,
         [](SCommandState& s) { s.realTime = true; s.loggerConnected = true; s.activeLiveLogger = true; },
         E::Enabled},
        {"reset logger, stopping", ID_RESET_LOGGER, [](SCommandState& s) { s.stopping = true; }, E::Disabled},
        {"download, stopping", ID_DOWNLOAD_LOGGER, [](SCommandState& s) { s.stopping = true; }, E::Disabled},
        {"oven start, display 1", ID_ADJUST_OVEN_START_TOOL, Mode(1), E::Disabled},
        {"oven start", ID_ADJUST_OVEN_START_TOOL, nullptr, E::Default},
        {"oven start from the menu, real time", ID_ADJUST_OVEN_START, RealTimeMulti, E::Disabled},
        {"oven start, editing window", ID_ADJUST_OVEN_START,
         [](SCommandState& s) { s.editingWindowOpen = true; }, E::Disabled},
        {"zone lengths, oven without zone inside", ID_ZONE_LENGTHS,
         [](SCommandState& s) { s.runHasOven = true; }, E::Disabled},
        {"zone lengths, no oven", ID_ZONE_LENGTHS, nullptr, E::Enabled},
        {"zone lengths, type 6 without oven and recipe", ID_ZONE_LENGTHS, RunType(6), E::Disabled},
        {"probe alignment, type 6", ID_ADJUST_PROBE_ALIGNMENT, RunType(6), E::Disabled},
        {"probe alignment, type 6 allowed", ID_ADJUST_PROBE_ALIGNMENT,
         [](SCommandState& s) { s.runType = 6; s.alwaysAllowProbeAlignment = true; }, E::Default},
        {"overlay alignment, nothing to align", ID_ADJUST_OVERLAY_ALIGNMENT, nullptr, E::Disabled},
        {"overlay alignment, overlays", ID_ADJUST_OVERLAY_ALIGNMENT,
         [](SCommandState& s) { s.runHasVisibleOverlays = true; }, E::Default},
        {"tolerance curves, recipe without curves", ID_EDIT_TOLERANCE_CURVES,
         [](SCommandState& s) { s.runHasRecipe = true; }, E::Disabled},
        {"zoom full, display 2", ID_ZOOM_FULL, Mode(2), E::Enabled},
        {"zoom full, 3-D shown", ID_ZOOM_FULL, [](SCommandState& s) { s.threeDShown = true; }, E::Disabled},
        {"process zoom, type 7", ID_ZOOM_PROCESS, RunType(7), E::Disabled},
        {"graph options, live display", ID_GRAPH_OPTIONS, Mode(4), E::Disabled},
        {"graph options, mode 7", ID_GRAPH_OPTIONS, Mode(7), E::Enabled},
        {"overlays, trend", ID_OVERLAYS, Trend, E::Disabled},
        {"3-D display, mode 1", ID_GRAPH_TEMPERATURE, Mode(1), E::Enabled, 1},
        {"3-D display, mode 0", ID_GRAPH_TEMPERATURE, nullptr, E::Enabled, 0},
        {"3-D display, live display", ID_GRAPH_TEMPERATURE, Mode(3), E::Disabled, 0},
        {"3-D display, trend", ID_GRAPH_TEMPERATURE, Trend, E::Disabled, 0},
        {"thermo graph, mode 6", ID_GRAPH_TABLE, Mode(6), E::Enabled, 1},
        {"normal display, mode 7", ID_GRAPH_OVERVIEW, Mode(7), E::Enabled, 1},
        {"normal display, mode 5", ID_GRAPH_OVERVIEW, Mode(5), E::Disabled, 0},
        {"normal display, mode 1", ID_GRAPH_OVERVIEW, Mode(1), E::Enabled, 0},
        {"normal display, no entries", ID_GRAPH_OVERVIEW, NoEntries, E::Disabled, 0},
        {"probe window, option on", ID_SHOW_PROBE_WINDOW, [](SCommandState& s) { s.showProbeWindow = true; },
         E::Enabled, 1},
        {"probe window, mode 7", ID_SHOW_PROBE_WINDOW, Mode(7), E::Disabled},
        {"contour window, oven type 0", ID_SHOW_CONTOUR_PLOT_WINDOW,
         [](SCommandState& s) { s.runHasOven = true; s.ovenType = 0; }, E::Enabled, 0},
        {"contour window, oven type 6 in an oven installation", ID_SHOW_CONTOUR_PLOT_WINDOW,
         [](SCommandState& s) { s.runHasOven = true; s.ovenType = 6; }, E::Disabled, 0},
        {"contour window, oven type 6 in solar", ID_SHOW_CONTOUR_PLOT_WINDOW,
         [](SCommandState& s) { s.runHasOven = true; s.ovenType = 6; s.productFamily = kProductSolar; },
         E::Enabled, 0},
        {"probe tool bar, live display", ID_VIEW_PROBE_TOOLBAR,
         [](SCommandState& s) { s.displayMode = 3; s.probeToolBarVisible = true; }, E::Disabled, 1},
        {"logger tool bar, single run", ID_VIEW_LOGGER_TOOLBAR,
         [](SCommandState& s) { s.loggerToolBarExists = true; s.showLoggerToolBar = true; }, E::Disabled, 1},
        {"logger tool bar, multi-logger run", ID_VIEW_LOGGER_TOOLBAR,
         [](SCommandState& s) { s.runInMultiLoggerSet = true; }, E::Default},
        {"scanner window", ID_SHOW_SCANNER_IMPORT_WINDOW, [](SCommandState& s) { s.scannerData = true; },
         E::Enabled, 0},
        {"scanner window, no data", ID_SHOW_SCANNER_IMPORT_WINDOW, nullptr, E::Disabled, 0},
        {"corrections removal, none", ID_REMOVE_PROBE_CALIBRATION, nullptr, E::Disabled},
        {"corrections removal", ID_REMOVE_PROBE_CALIBRATION,
         [](SCommandState& s) { s.runHasMeasurementCorrection = true; }, E::Enabled},
        {"stop monitoring, multi-logger on another run", ID_STOP_MONITORING,
         [](SCommandState& s) { s.realTime = true; s.liveLoggerEntries = true; s.multiLoggerSession = true; },
         E::Disabled},
        {"stop monitoring", ID_STOP_MONITORING, RealTime, E::Enabled},
        {"real-time tool, no session", ID_REAL_TIME_TOOL, nullptr, E::Disabled, 0},
        {"real-time tool, shown", ID_REAL_TIME_TOOL,
         [](SCommandState& s) { s.realTime = true; s.realTimeToolVisible = true; }, E::Enabled, 1},
        {"live memo in a multi-logger session", ID_ADD_LIVE_MEMO,
         [](SCommandState& s) { s.realTime = true; s.liveRunExists = true; s.multiLoggerSession = true; },
         E::Disabled},
        {"furnace report", ID_FURNACE_SURVEY_REPORT,
         [](SCommandState& s) { s.runType = 1; s.runHasFurnaceSurveyDetails = true; }, E::Enabled},
        {"furnace report, report wizard open", ID_FURNACE_SURVEY_REPORT,
         [](SCommandState& s) { s.runType = 1; s.runHasFurnaceSurveyDetails = true; s.reportWizardOpen = true; },
         E::Disabled},
        {"combined run, real time with multi files", ID_CREATE_DERIVED_RUN, RealTimeMulti, E::Enabled},
        {"combined run, live run", ID_CREATE_DERIVED_RUN,
         [](SCommandState& s) { RealTimeMulti(s); s.liveRunShown = true; }, E::Disabled},
        {"trend edit, trend mode 1", ID_EDIT_TREND_ANALYSIS,
         [](SCommandState& s) { Trend(s); s.trendMode = 1; }, E::Disabled},
        {"trend save", ID_SAVE_TREND_ANALYSIS_AS, Trend, E::Enabled},
        {"set-point mode on, flag set", ID_SET_POINT_MODE_ON, [](SCommandState& s) { s.runFlag = true; },
         E::Disabled},
        {"set-point mode off, flag set", ID_SET_POINT_MODE_OFF, [](SCommandState& s) { s.runFlag = true; },
         E::Enabled},
        {"customise, live display", ID_CUSTOMISE, [](SCommandState& s) { s.realTime = true; s.displayMode = 5; },
         E::Disabled},
        {"report template, busy", ID_NEW_REPORT_TEMPLATE, Busy, E::Disabled},
        {"survey save as, type 6", ID_SAVE_SURVEY_RUN_AS, RunType(6), E::Enabled},
        {"survey save as, type 5", ID_SAVE_SURVEY_RUN_AS, RunType(5), E::Disabled},
        {"furnace limits, type 5", ID_FURNACE_LIMITS, RunType(5), E::Enabled},
    });
}

// These commands depend on the product family, on whether a prediction is current and on the
// predictor's state. Reflow alone is not enough for the test profile, which stays disabled until
// prediction is set, whereas predicting from a run needs the family but no current prediction.
TEST(CommandRules, PredictionCommandsByProductKindAndPredictorState)
{
    // Rows with their own lambda call Prediction first and then change one field, so the field
    // under test wins. Calibration is enabled in predictor state 1 and disabled in state 3; with
    // the family set back to oven it is disabled too.
    Check({
        {"test profile", ID_TEST_PROFILE_WIZARD, Prediction, E::Enabled},
        {"test profile, state 2", ID_TEST_PROFILE_WIZARD,
         [](SCommandState& s) { Prediction(s); s.predictorState = 2; }, E::Disabled},
        {"calibrate, state 3", ID_CALIBRATE_PREDICTION,
         [](SCommandState& s) { Prediction(s); s.predictorState = 3; }, E::Disabled},
        {"calibrate, state 1", ID_CALIBRATE_PREDICTION,
         [](SCommandState& s) { Prediction(s); s.predictorState = 1; }, E::Enabled},
        {"calibrate, oven installation", ID_CALIBRATE_PREDICTION,
         [](SCommandState& s) { Prediction(s); s.productFamily = kProductOven; }, E::Disabled},
        {"test profile, not the prediction", ID_TEST_PROFILE_WIZARD,
         [](SCommandState& s) { s.productFamily = kProductReflow; }, E::Disabled},
        {"save test profile, mode 6", ID_SAVE_TEST_PROFILE, [](SCommandState& s) { Prediction(s); s.displayMode = 6; },
         E::Disabled},
        {"save oven", ID_SAVE_PREDICTION_OVEN, [](SCommandState& s) { Prediction(s); s.predictorHasOven = true; },
         E::Enabled},
        {"animation needs board data", ID_ANIMATION_WINDOW, Prediction, E::Disabled},
        {"animation", ID_ANIMATION_WINDOW, [](SCommandState& s) { Prediction(s); s.predictorBoardDataPresent = true; },
         E::Enabled},
        {"board refresh", ID_REFRESH_PREDICTION_BOARD,
         [](SCommandState& s) { Prediction(s); s.predictorBoardWithRun = true; }, E::Enabled},
        {"characterisation, oven installation", ID_OVEN_CHARACTERISATION_WIZARD, nullptr, E::Disabled},
        {"characterisation, reflow", ID_OVEN_CHARACTERISATION_WIZARD,
         [](SCommandState& s) { s.productFamily = kProductReflow; }, E::Enabled},
        {"target profile, reflow, live run", ID_REFLOW_TARGET_PROFILE_WIZARD,
         [](SCommandState& s) { s.productFamily = kProductReflow; LiveRunShown(s); }, E::Disabled},
        {"prediction wizard, reflow", ID_PREDICTION_WIZARD, [](SCommandState& s) { s.productFamily = kProductReflow; },
         E::Default},
        {"prediction wizard, oven installation", ID_PREDICTION_WIZARD, nullptr, E::Disabled},
        {"prediction from run, oven start", ID_PREDICT_FROM_RUN,
         [](SCommandState& s) { s.productFamily = kProductReflow; OvenStart(s); }, E::Disabled},
        {"prediction from run, reflow", ID_PREDICT_FROM_RUN, [](SCommandState& s) { s.productFamily = kProductReflow; },
         E::Enabled},
        {"prediction from run, oven installation", ID_PREDICT_FROM_RUN, nullptr, E::Disabled},
        {"prediction from run within limits, oven installation", ID_PREDICT_FROM_RUN_LIMITS, nullptr, E::Disabled},
    });
}

// Walks two states through successive changes. Unlike in the tables, earlier assignments stay in
// force, so moving a line changes what the following expectations test.
TEST(CommandRules, SavedZoomsAndRecentFiles)
{
    SCommandState s = RunShown();
    // No zoom count has been assigned yet, so this relies on the default count greying the popup.
    EXPECT_TRUE(IsSavedZoomPopupGreyed(s));
    EXPECT_EQ(EvaluateCommandRule(ID_SAVED_ZOOMS, s).enable, E::Disabled);
    s.savedZoomCount = 3;
    EXPECT_FALSE(IsSavedZoomPopupGreyed(s));
    EXPECT_EQ(EvaluateCommandRule(ID_SAVED_ZOOMS, s).enable, E::Enabled);
    // Three zooms fit in the popup itself, so the command for further ones stays disabled.
    EXPECT_EQ(EvaluateCommandRule(ID_MORE_SAVED_ZOOMS, s).enable, E::Disabled);
    // Arguments 1, 2, 1 give a mark. Changing the first to 0 or the second to 3 removes it, and
    // the result is then 0, not -1.
    EXPECT_EQ(SavedZoomItemCheck(s, 1, 2, 1), 1);
    EXPECT_EQ(SavedZoomItemCheck(s, 0, 2, 1), 0);
    EXPECT_EQ(SavedZoomItemCheck(s, 1, 3, 1), 0);
    // Greys the popup although three zooms are saved, so the count alone does not decide.
    s.threeDShown = true;
    EXPECT_TRUE(IsSavedZoomPopupGreyed(s));
    // Cleared again so that the next step depends on the count alone.
    s.threeDShown = false;
    // One more than the ten zooms the popup can list, which makes this the smallest count that
    // needs the extra command.
    s.savedZoomCount = 11;
    EXPECT_EQ(EvaluateCommandRule(ID_MORE_SAVED_ZOOMS, s).enable, E::Enabled);
    // The eleven zooms are still there, so the greying that follows comes from the live run.
    s.liveRunShown = true;
    s.realTime = true;
    EXPECT_TRUE(IsSavedZoomPopupGreyed(s));
    // The third zoom item, taken from inside the id range: the items follow the live run as the
    // popup does, not just the first id.
    EXPECT_EQ(EvaluateCommandRule(ID_SAVED_ZOOM_FIRST + 2, s).enable, E::Disabled);

    // Recent files: greyed by a tool window, or real time without multi files;
    // off while the oven start is adjusted.
    SCommandState r = RunShown();
    EXPECT_FALSE(AreRecentFilesGreyed(r));
    // The fourth recent-file id, so the rule is shown to cover the range beyond its first entry.
    // Default leaves the decision open where nothing blocks it.
    EXPECT_EQ(EvaluateCommandRule(ID_FILE_MRU_FILE1 + 3, r).enable, E::Default);
    r.toolWindowOpen = true;
    EXPECT_TRUE(AreRecentFilesGreyed(r));
    // Starts over to drop the tool window, which would otherwise keep the files greyed and hide
    // the effect of realTime.
    r = RunShown();
    r.realTime = true;
    EXPECT_TRUE(AreRecentFilesGreyed(r));
    EXPECT_EQ(EvaluateCommandRule(ID_FILE_MRU_FILE1, r).enable, E::Disabled);
    // Lifts the greying while realTime stays set, so it is the combination of the two flags that
    // counts.
    r.multiFiles = true;
    EXPECT_FALSE(AreRecentFilesGreyed(r));
    // With multiFiles set the files are no longer greyed by real time, so the disabled result
    // below comes from the oven start.
    r.ovenStartOpen = true;
    EXPECT_EQ(EvaluateCommandRule(ID_FILE_MRU_FILE1, r).enable, E::Disabled);
}

// FillSavedZoomPopup changes the vector in place. The three calls share one vector on purpose, so
// items left over from an earlier call would show up as a wrong size.
TEST(CommandRules, SavedZoomPopupIsMadeAgain)
{
    // Stands in for the text lookup. Id 1347 yields a format with a %d for the zoom number, and
    // any other id yields the text of the last item.
    auto textOf = [](UINT id) { return id == 1347 ? CString("Zoom %d") : CString("More"); };
    // The text "old" marks the placeholder item, so the test can see whether it was kept or
    // replaced.
    std::vector<SMenuItem> items{SMenuItem::Command(ID_SAVED_ZOOM_FIRST, "old")};
    // With a count of 0 the popup is left as it is, not emptied.
    FillSavedZoomPopup(&items, 0, textOf);
    // ASSERT stops the test on a wrong size, because the indexing that follows would otherwise
    // read past the end of the vector.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, CString("old"));
    FillSavedZoomPopup(&items, 3, textOf);
    ASSERT_EQ(items.size(), 3u);
    // Ids count from 0 and the shown numbers from 1, so the item at index 2 has the first id plus
    // 2 and reads "Zoom 3".
    EXPECT_EQ(items[2].id, ID_SAVED_ZOOM_FIRST + 2);
    EXPECT_EQ(items[2].text, CString("Zoom 3"));
    FillSavedZoomPopup(&items, 12, textOf);
    // Twelve zooms give ten zoom items plus one for the rest, 11 in all. The three items of the
    // previous call are gone; appending would have given 14.
    ASSERT_EQ(items.size(), 11u);
    // Index 9 carries the last id of the zoom range, so a further zoom item would run past the
    // range.
    EXPECT_EQ(items[9].id, ID_SAVED_ZOOM_LAST);
    EXPECT_EQ(items[9].text, CString("Zoom 10"));
    EXPECT_EQ(items[10].id, ID_MORE_SAVED_ZOOMS);
    EXPECT_EQ(items[10].text, CString("More"));
}

} // namespace command_rules_test
