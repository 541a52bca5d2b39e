// Where a section caption and its note line go: a caption alone fills its
// rectangle; with a correction or rounding note the caption takes the upper
// part and the notes share a line along the bottom.
#pragma once

#include "platform/afx/geometry.h"

#include <string>

class CUnitsFormatter;
class CVekfile;

// What the notes say about the printed run's readings.
struct SCaptionNotes
{
    int probeCalibrationCount = 0;    // runs corrected by probe calibration offsets
    int loggerMeasurementCount = 0;   // runs corrected by logger measurement offsets
    std::string probeCalibrationText;     // which probes, for each kind
    std::string loggerMeasurementText;
    bool roundedNote = false;         // the corrected readings are rounded
};

struct SSectionCaptionLayout
{
    CRect caption;
    CRect correctionRect;     // empty without a correction note
    std::string correctionText;
    CRect roundedRect;        // empty without a rounding note
    std::string roundedText;
};

// The correction note of the counts (empty when neither kind applies).
std::string FormatCorrectionNote(const SCaptionNotes& notes);
SSectionCaptionLayout LayoutSectionCaption(const CRect& rect, const SCaptionNotes& notes);

// Which part of the run the results cover when it is not the whole run:
// results calculated over the whole run cover the window the run is shown
// in (its zoom on the graph), so a zoomed run's report and export say so.
// The window as "the part of the run zoomed on the graph: 2:00.00 to
// 5:00.00 (m:s)"; "" when the run is shown whole.
std::string FormatResultsWindowNote(const CVekfile& run, const CUnitsFormatter& units);
// "Results over", the label the note is given.
std::string ResultsWindowLabel();
