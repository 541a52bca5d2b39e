#include "kalvix/analysisui/bake_chart_overlays.h"

#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/storage/path_functions.h"

#include <algorithm>

namespace bake_chart_overlays_local {

// The loaded windows from index at on (appended past the end), as many as
// fit beside the windows in use.
int TakeOverlayWindows(CBakeChartAnalysisParameters& parameters, const CBakeChartAnalysisParameters& loaded, int at)
{
    const int room = kBakeChartMaxCureWindows - parameters.GetCureWindowCount();
    const int count = std::max(0, std::min(loaded.GetCureWindowCount(), room));
    const CString name = BakeChartFileTitle(loaded.GetFilePath());
    for (int i = 0; i < count; ++i) {
        CCureWindow window = *loaded.GetCureWindow(i);
        if (i == 0)
            window.SetName(name);
        if (at + i < parameters.GetCureWindowCount())
            parameters.InsertCureWindow(at + i, window);
        else
            parameters.AddCureWindow(window);
    }
    return count;
}

} // namespace bake_chart_overlays_local

int BakeChartOverlayStart(const CBakeChartAnalysisParameters& parameters, int overlay)
{
    int start = parameters.GetCureWindowGroupSize(0);
    for (int k = 1; k < overlay; ++k)
        start += parameters.GetCureWindowGroupSize(k);
    return start;
}

CString BakeChartFileTitle(const CString& path)
{
    const CString name = GetFileNameFromPath(path.GetString());
    return RemoveFileExtension(name.GetString());
}

int AddBakeChartOverlay(CBakeChartAnalysisParameters& parameters, const CBakeChartAnalysisParameters& loaded)
{
    // The chart's own windows make the first group.
    if (parameters.GetCureWindowGroupCount() == 0)
        parameters.AddCureWindowGroup(parameters.GetCureWindowCount());
    const int count =
        bake_chart_overlays_local::TakeOverlayWindows(parameters, loaded, parameters.GetCureWindowCount());
    parameters.AddCureWindowGroup(count);
    return count;
}

int ReplaceBakeChartOverlay(CBakeChartAnalysisParameters& parameters, int overlay,
                            const CBakeChartAnalysisParameters& loaded)
{
    if (overlay < 1 || overlay >= parameters.GetCureWindowGroupCount())
        return 0;
    const int start = BakeChartOverlayStart(parameters, overlay);
    for (int i = 0; i < parameters.GetCureWindowGroupSize(overlay); ++i)
        parameters.RemoveCureWindow(start);
    const int count = bake_chart_overlays_local::TakeOverlayWindows(parameters, loaded, start);
    parameters.SetCureWindowGroupSize(overlay, count);
    return count;
}

void RemoveBakeChartOverlay(CBakeChartAnalysisParameters& parameters, int overlay)
{
    if (overlay < 1 || overlay >= parameters.GetCureWindowGroupCount())
        return;
    const int start = BakeChartOverlayStart(parameters, overlay);
    for (int i = 0; i < parameters.GetCureWindowGroupSize(overlay); ++i)
        parameters.RemoveCureWindow(start);
    parameters.RemoveCureWindowGroup(overlay);
}
