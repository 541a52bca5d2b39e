// What a document tells its views: the hint of an update (what changed) and
// the flag word a sender may pass with it (how the views should react). A
// window sends and reads hints and flags only by these names; the numbers
// are the ones every view and window of the program agree on.
#pragma once

#include "platform/afx/object.h"
#include "platform/afx/types.h"

// The hint of an update. Views that do not know a hint redraw what they
// show, as for a plain update.
enum EViewHint : int {
    kHintNone = 0,                  // a plain update
    kHintRedraw = 1,                // redraw the current entry
    kHintZoomChanged = 2,           // the current run's zoom changed: recalculate and rebuild
    kHintLiveDataFlushed = 3,       // readings of a live run were added
    kHintRunRecalculated = 4,       // the run's set-up was applied and the run recalculated
    kHintOptionsChanged = 5,        // display options changed: lay the view out again
    kHintGraphModeChanged = 6,      // the graph view changed its mode
    kHintAnalysesChanged = 9,       // analyses or their display changed: rebuild the pages
    kHintDownloaded = 10,           // a run was downloaded from a logger
    kHintClosing = 11,              // an entry is being closed
    kHintEditToolClosed = 12,       // a run-editing tool closed
    kHintPredictionLeft = 13,       // the prediction entry stops being current
    kHintAnimationWindow = 16,      // the graph view opens or closes its animation window
    kHintTimeRangesChanged = 17,    // the run's time ranges were refreshed
    kHintLayoutChanged = 18,        // as kHintOptionsChanged
    kHintSelectedNodeChanged = 19,  // another node of the predicted board was selected
    kHintReserved20 = 20,           // ignored by the main view
    kHintSettingsPageChanged = 21,  // the analysis view's settings page refreshes
    kHintPageSelectionReset = 23,   // the current page is told "no selection" (-1, -1)
    kHintZonesChanged = 24,         // the oven's zones were recomputed
    kHintAdded = 25,                // an entry was added
    kHintSheetOpening = 26,         // a run sheet is about to open
    kHintSheetClosed = 27,          // a run sheet closed
    kHintPageSelectionCleared = 28, // the current page is told "clear the selection" (-99, -99)
    kHintEditToolOpened = 29,       // a run-editing tool window opened
    kHintLiveDisplayMode3 = 30,     // the graph view's live display modes 3, 4 and 5
    kHintLiveDisplayMode4 = 31,
    kHintLiveDisplayMode5 = 32,
    kHintLiveRunChanged = 33,       // the live run's run-dependent parts refresh
    kHintResultsSetSelected = 34,   // another results set was selected
    kHintMemosChanged = 35,         // memos or slope markers changed
    kHintOverlaySelected = 36,      // the analysis view selected an overlay run
    kHintRunDisplayChanged = 37,    // the run is shown again without a recalculation
    kHintCurveEditingToggled = 38,  // the tolerance-curve editor opened or closed: curve editing on or off
    kHintKindElevenFlag = 39,       // the prediction flag of a run of type 11 changed
};

// The bits of the flag word passed with a hint (CHintFlag).
enum EHintFlag : DWORD {
    kHintFlagNoRecalculation = 0x2,     // kHintZoomChanged: do not recalculate
    kHintFlagNoRebuild = 0x4,           // kHintZoomChanged: do not rebuild the analysis view
    kHintFlagLiveSetUpChanged = 0x8,    // kHintLiveRunChanged after the live run's set-up changed
    kHintFlagNewResults = 0x20,         // the run's results were made anew (its first ones)
    kHintFlagToolDiscarded = 0x40,      // kHintEditToolClosed: the tool's changes were put back
    kHintFlagToolKept = 0x80,           // kHintEditToolClosed: the tool's changes stay
    kHintFlagKeepProbeToolBar = 0x100,  // kHintAnalysesChanged: leave the probe tool bar
    kHintFlagKeepLoggerToolBar = 0x200, // kHintAnalysesChanged: leave the logger tool bar
    kHintFlagFullLayout = 0x400,        // kHintOptionsChanged, kHintLayoutChanged: re-create the pane
    kHintFlagKindElevenOff = 0x800,     // a run of type 11 recalculated with its flag off
    kHintFlagSessionReset = 0x1000,     // kHintDownloaded: a live session started again
    kHintFlagLiveRun = 0x2000,          // the run is a live run
};

// A refinement of a view hint: one flag word of EHintFlag bits.
class CHintFlag : public CObject
{
public:
    CHintFlag(DWORD value = 0) : flags(value) {}
    DWORD flags = 0;
};
