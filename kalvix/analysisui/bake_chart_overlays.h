// The overlays of a bake chart: further bake charts whose cure windows are
// appended to the chart's own. Group 0 of the parameters' cure-window groups
// is the chart's own window; group k counts the windows overlay k brought,
// which follow those of the overlays before it. A chart holds at most five
// cure windows in all; an overlay file with more gives only its first ones.
#pragma once

#include "platform/afx/afxstring.h"

#include <vector>

class CBakeChartAnalysisParameters;
class CMemo;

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
// The cure windows and their groups of an earlier copy put back (the
// targets, levels and the rest stay as they are).
void RestoreBakeChartCureWindows(CBakeChartAnalysisParameters& parameters, const CBakeChartAnalysisParameters& earlier);

// The target points and notes each overlay brought into the chart, kept by
// an editor while it runs so that removing or replacing an overlay takes
// them out again. Overlays the editor did not add are recorded as having
// brought none; a target edited since it came in stays.
class CBakeChartOverlayTargets
{
public:
    CBakeChartOverlayTargets();
    CBakeChartOverlayTargets(const CBakeChartOverlayTargets& other);
    CBakeChartOverlayTargets& operator=(const CBakeChartOverlayTargets& other);
    ~CBakeChartOverlayTargets();

    // As many overlays as the chart has (group count less one), the ones
    // not recorded yet having brought nothing.
    void Align(const CBakeChartAnalysisParameters& parameters);
    // A new overlay at the end: the loaded chart's targets appended.
    void AddOverlay(CBakeChartAnalysisParameters& parameters, const CBakeChartAnalysisParameters& loaded);
    // The targets overlay k (from 1) brought taken out; the later
    // overlays move down.
    void RemoveOverlay(CBakeChartAnalysisParameters& parameters, int overlay);
    // Overlay k's targets replaced by the loaded chart's.
    void ReplaceOverlay(CBakeChartAnalysisParameters& parameters, int overlay,
                        const CBakeChartAnalysisParameters& loaded);
    // Back to an earlier record: the targets recorded now but not then are
    // taken out, those recorded then but taken out since come back.
    void RestoreTo(CBakeChartAnalysisParameters& parameters, const CBakeChartOverlayTargets& earlier);
    int GetOverlayCount() const { return static_cast<int>(m_points.size()); }

private:
    // Entry k - 1: overlay k's target points and target notes.
    std::vector<std::vector<CMemo>> m_points;
    std::vector<std::vector<CMemo>> m_notes;
};
