// When the commands of the main window are enabled and checked: one table
// over the document's state. The document fills an SCommandState each time
// a menu opens or the tool bars update, and every update handler reads its
// command's rule from EvaluateCommandRule. The rules only read the state.
#pragma once

#include "platform/afx/types.h"

#include <vector>

struct SCommandState
{
    // The document's windows.
    bool toolWindowOpen = false;      // set-point, area-under-curve or solar uniformity tool window
    bool ovenStartOpen = false;       // the adjust-oven-start window
    bool editingWindowOpen = false;   // any of the run-editing tool windows
    bool reportWizardOpen = false;
    // The entries.
    bool items = false;               // the entry list is not empty
    bool run = false;                 // a current run (the prediction's run when it is current)
    bool prediction = false;          // the current entry is the prediction
    bool trend = false;               // the current entry is a trend analysis
    int trendMode = 0;
    // Live sessions and the logger.
    bool realTime = false;
    bool liveRunShown = false;        // real time and the current run is the session's live run
    bool stopping = false;            // the session is being stopped
    bool sessionStarting = false;
    bool multiFiles = false;          // "AllowMultipleFilesInRealTime"
    bool busy = false;
    bool loggerConnected = false;     // the logger reports connection state 1
    bool activeLiveLogger = false;    // a live-logger entry of the session is marked active
    bool liveLoggerEntries = false;   // the session has live-logger entries
    bool multiLoggerSession = false;
    bool currentIsLiveRun = false;    // the current entry is one of the session's live runs
    bool liveRunExists = false;
    bool liveMeasurementsVisible = false;
    bool realTimeToolVisible = false;
    // The current run.
    int runType = 0;
    bool runFlag = false;
    bool runBaseTraceShown = true;
    int runProbeCount = 0;
    int savedZoomCount = 0;
    bool runHasFurnaceSurveyDetails = false;
    bool processFileNamesOvenAndRecipe = false;   // runs of type 6 and 7
    bool runHasOven = false;
    int ovenType = -1;                // -1 without an oven
    bool ovenHasZoneInside = false;   // an oven zone (timed zones counted) lies inside the oven
    bool runHasRecipe = false;
    bool recipeHasSelectedToleranceCurves = false;
    bool runHasVisibleOverlays = false;
    bool runInMultiLoggerSet = false;
    bool runHasMeasurementCorrection = false;   // in the run or the logger runs of its set
    bool runHasCalibrationDetails = false;
    bool runReadingsEditToUndo = false;   // an edit of the current run's readings can be taken back
    bool runReadingsEditToRedo = false;   // an edit taken back can be made again
    // The graph view.
    bool graphView = false;
    int displayMode = 0;
    bool threeDShown = false;
    bool probeToolBarVisible = false;
    bool loggerToolBarExists = false;
    // Options and the installation.
    int productFamily = 2;            // EProductFamily
    bool alwaysAllowProbeAlignment = false;
    bool alwaysAllowOverlayAlignment = false;
    bool showProbeWindow = false;
    bool showContourPlotWindow = false;
    bool showLoggerToolBar = false;
    bool showScannerImportWindow = false;
    bool useNewTelemetrySystem = true;
    bool scannerData = false;
    // The prediction.
    int predictorState = 0;
    bool predictorFirstLoggerRun = false;
    bool predictorHasOven = false;
    bool predictorHasProduct = false;
    bool predictorBoardWithRun = false;    // its product is a board model that carries a run
    bool predictorBoardDataPresent = false;
};

// What a rule decides: enabled, disabled or (Default) what the class library
// gives a command, enabled exactly when some target handles it. check is -1
// when the rule leaves the check mark alone.
enum class ECommandEnable { Enabled, Disabled, Default };
struct SCommandRule
{
    ECommandEnable enable = ECommandEnable::Default;
    int check = -1;
    bool operator==(const SCommandRule& other) const { return enable == other.enable && check == other.check; }
};

// The rule of a command id (ranges: the ten saved zooms and the ten recent
// files). An id without a rule gives Default: a command with a handler and
// no update rule is always enabled.
SCommandRule EvaluateCommandRule(UINT id, const SCommandState& state);
// Why the rules turn a logger command off, for its tool tip and status
// line (a live session holds the logger link): empty when it is on or
// nothing needs telling.
const char* CommandOffReason(UINT id, const SCommandState& state);
// Whether the id has a rule of its own; the document registers an update
// handler for each of these.
bool HasCommandRule(UINT id);
// Every id with a rule, in order (the ranges given by their first and last).
const std::vector<UINT>& CommandRuleIds();

// The menu side of the saved zooms: whether the popup that holds the saved
// zooms is greyed, and the check of a saved-zoom item at a position.
// currentSavedZoom is the position of the run's current zoom among its saved
// zooms (-1 none) and zoomMode the run's zoom mode (2: a saved zoom applied).
bool IsSavedZoomPopupGreyed(const SCommandState& state);
int SavedZoomItemCheck(const SCommandState& state, int position, int zoomMode, int currentSavedZoom);
// The recent files of the menu are greyed (the class library's own update
// otherwise enables them).
bool AreRecentFilesGreyed(const SCommandState& state);
