// The overlays of a bake chart: further bake charts whose cure windows are
// appended to the chart's own. Group 0 of the parameters' cure-window groups
// is the chart's own window; group k counts the windows overlay k brought,
// which follow those of the overlays before it. A chart holds at most five
// cure windows in all; an overlay file with more gives only its first ones.
#pragma once

#include "platform/afx/afxstring.h"

class CBakeChartAnalysisParameters;

inline constexpr int kBakeChartMaxCureWindows = 5;

// The index of overlay k's first cure window (k from 1).
int BakeChartOverlayStart(const CBakeChartAnalysisParameters& parameters, int overlay);
// A bake chart file's name without folder and extension: the overlay's name.
CString BakeChartFileTitle(const CString& path);
// The loaded chart's windows appended as a new overlay (the first named
// after its file) as far as the limit allows; the number taken.
int AddBakeChartOverlay(CBakeChartAnalysisParameters& parameters, const CBakeChartAnalysisParameters& loaded);
// Overlay k's windows replaced by the loaded chart's, in its place; the
// overlays after it keep theirs after the new ones. The number taken.
int ReplaceBakeChartOverlay(CBakeChartAnalysisParameters& parameters, int overlay,
                            const CBakeChartAnalysisParameters& loaded);
// Overlay k and its windows removed.
void RemoveBakeChartOverlay(CBakeChartAnalysisParameters& parameters, int overlay);
