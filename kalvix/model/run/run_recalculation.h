// How a run is recalculated for the windows that show it: whether its zooms
// are made anew and which one it then shows, which results sets are reset
// and whether its results are calculated. Callers name the fields they set:
//
//     document->RecalculateVekfile(run, {.renewZooms = true, .calculateResults = true});
#pragma once

#include "platform/afx/types.h"

struct SRunRecalculation
{
    // The full zoom and the analysis zooms made anew; the run then shows
    // the process zoom (useProcessZoom, when longer than 0 ms), else the
    // full zoom unless keepZoom and a zoom mode other than 0.
    bool renewZooms = false;
    bool useProcessZoom = false;
    bool keepZoom = false;
    // Only the results sets whose first analysis has analysisType; every
    // set otherwise.
    bool onlyAnalysisType = false;
    int analysisType = 99;   // no type
    // The run's results calculated.
    bool calculateResults = false;
    // A live run's results sets reset as well (they are kept otherwise).
    bool resetLiveResults = false;
    // The results of a large run may be calculated off the window's thread:
    // the run keeps its previous results until the new ones are complete,
    // and the document sends the views a redraw when they are swapped in.
    bool offUiThread = false;

    // The record of the argument list the documents and their callers
    // speak: (recalculate, useProcessZoom, first, byCategory, category,
    // update, keepZoom, force); first is not used.
    static SRunRecalculation FromArguments(BOOL recalculate, BOOL useProcessZoom, int first, int byCategory,
                                           int category, BOOL update, BOOL keepZoom, BOOL force)
    {
        (void)first;
        SRunRecalculation how;
        how.renewZooms = recalculate != 0;
        how.useProcessZoom = useProcessZoom != 0;
        how.keepZoom = keepZoom != 0;
        how.onlyAnalysisType = byCategory != 0;
        how.analysisType = category;
        how.calculateResults = update != 0;
        how.resetLiveResults = force != 0;
        return how;
    }
};
