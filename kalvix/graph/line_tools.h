// What the vertical zone lines the graph draws over a run show (the graph
// view places them, CGraphView::FillOvenStartLineTool): a zone entrance's
// label and set temperatures, and the oven-start line's caption.
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

class COven;
class CRecipe;

// What the graph's display settings give the zone lines.
struct SOvenStartCursorOptions {
    bool showSetTemperatures = false;
    // Both set temperatures of a zone (the oven family reads its option for
    // ovens with lower and upper heaters), else only the second.
    bool bothTemperatures = true;
};

// What the line at the entrance of a zone inside the oven shows beside its
// place: the zone's name (or "#n" for the n-th heated zone; none for an
// unheated zone) and, when the set temperatures are shown and the recipe
// gives them for the zone (insideIndex counts the zones inside the oven from
// 0), the zone's set temperatures in degrees Celsius drawn on to the next
// line (segment set when the zone is not timed in the settings).
struct SZoneLineContent {
    CString zoneLabel;
    int segment = 0;
    std::vector<double> values;
};
SZoneLineContent GetZoneLineContent(const COven& oven, int zoneIndex, int insideIndex, const CRecipe* recipe,
                                    const SOvenStartCursorOptions& options);

// The caption of the oven-start line: string 650 in the installation's
// industry wording.
CString GetOvenStartCursorCaption();
