#include "kalvix/analysisui/bake_chart_overlays.h"

#include "kalvix/model/curves/cure_window.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/process/memo.h"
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

// The first target of the list equal to the memo taken out; false when
// none is (it was edited or deleted since).
template <typename Count, typename Get, typename Remove>
bool RemoveEqualTarget(const CMemo& memo, Count count, Get get, Remove remove)
{
    for (int i = 0; i < count(); ++i)
        if (const CMemo* target = get(i); target != nullptr && *target == memo) {
            remove(i);
            return true;
        }
    return false;
}

void RemoveRecordedTargets(CBakeChartAnalysisParameters& parameters, const std::vector<CMemo>& points,
                           const std::vector<CMemo>& notes)
{
    for (const CMemo& memo : points)
        RemoveEqualTarget(
            memo, [&parameters] { return parameters.GetTargetPointMemoCount(); },
            [&parameters](int i) { return parameters.GetTargetPointMemo(i); },
            [&parameters](int i) { parameters.RemoveTargetPointMemo(i); });
    for (const CMemo& memo : notes)
        RemoveEqualTarget(
            memo, [&parameters] { return parameters.GetTargetNoteMemoCount(); },
            [&parameters](int i) { return parameters.GetTargetNoteMemo(i); },
            [&parameters](int i) { parameters.RemoveTargetNoteMemo(i); });
}

// The loaded chart's targets appended to the parameters and to the lists.
void AppendLoadedTargets(CBakeChartAnalysisParameters& parameters, const CBakeChartAnalysisParameters& loaded,
                         std::vector<CMemo>& points, std::vector<CMemo>& notes)
{
    points.clear();
    notes.clear();
    for (int i = 0; i < loaded.GetTargetPointMemoCount(); ++i) {
        parameters.AddTargetPointMemo(*loaded.GetTargetPointMemo(i));
        points.push_back(*loaded.GetTargetPointMemo(i));
    }
    for (int i = 0; i < loaded.GetTargetNoteMemoCount(); ++i) {
        parameters.AddTargetNoteMemo(*loaded.GetTargetNoteMemo(i));
        notes.push_back(*loaded.GetTargetNoteMemo(i));
    }
}

// The memos of a that b lacks, counted with repeats.
std::vector<CMemo> MemosMissingFrom(const std::vector<std::vector<CMemo>>& a,
                                    const std::vector<std::vector<CMemo>>& b)
{
    std::vector<CMemo> left;
    for (const auto& list : b)
        left.insert(left.end(), list.begin(), list.end());
    std::vector<CMemo> missing;
    for (const auto& list : a)
        for (const CMemo& memo : list) {
            const auto found = std::find(left.begin(), left.end(), memo);
            if (found != left.end())
                left.erase(found);
            else
                missing.push_back(memo);
        }
    return missing;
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

void RestoreBakeChartCureWindows(CBakeChartAnalysisParameters& parameters, const CBakeChartAnalysisParameters& earlier)
{
    parameters.RemoveAllCureWindows();
    for (int i = 0; i < earlier.GetCureWindowCount(); ++i)
        parameters.AddCureWindow(*earlier.GetCureWindow(i));
    parameters.RemoveAllCureWindowGroups();
    for (int i = 0; i < earlier.GetCureWindowGroupCount(); ++i)
        parameters.AddCureWindowGroup(earlier.GetCureWindowGroupSize(i));
}

// ---------------------------------------------------------------------------
// CBakeChartOverlayTargets

CBakeChartOverlayTargets::CBakeChartOverlayTargets() = default;
CBakeChartOverlayTargets::CBakeChartOverlayTargets(const CBakeChartOverlayTargets& other) = default;
CBakeChartOverlayTargets& CBakeChartOverlayTargets::operator=(const CBakeChartOverlayTargets& other) = default;
CBakeChartOverlayTargets::~CBakeChartOverlayTargets() = default;

void CBakeChartOverlayTargets::Align(const CBakeChartAnalysisParameters& parameters)
{
    const auto overlays = static_cast<std::size_t>(std::max(0, parameters.GetCureWindowGroupCount() - 1));
    m_points.resize(overlays);
    m_notes.resize(overlays);
}

void CBakeChartOverlayTargets::AddOverlay(CBakeChartAnalysisParameters& parameters,
                                          const CBakeChartAnalysisParameters& loaded)
{
    m_points.emplace_back();
    m_notes.emplace_back();
    bake_chart_overlays_local::AppendLoadedTargets(parameters, loaded, m_points.back(), m_notes.back());
}

void CBakeChartOverlayTargets::RemoveOverlay(CBakeChartAnalysisParameters& parameters, int overlay)
{
    if (overlay < 1 || overlay > GetOverlayCount())
        return;
    const auto at = static_cast<std::ptrdiff_t>(overlay - 1);
    bake_chart_overlays_local::RemoveRecordedTargets(parameters, m_points[static_cast<std::size_t>(at)],
                                                     m_notes[static_cast<std::size_t>(at)]);
    m_points.erase(m_points.begin() + at);
    m_notes.erase(m_notes.begin() + at);
}

void CBakeChartOverlayTargets::ReplaceOverlay(CBakeChartAnalysisParameters& parameters, int overlay,
                                              const CBakeChartAnalysisParameters& loaded)
{
    if (overlay < 1 || overlay > GetOverlayCount())
        return;
    const auto at = static_cast<std::size_t>(overlay - 1);
    bake_chart_overlays_local::RemoveRecordedTargets(parameters, m_points[at], m_notes[at]);
    bake_chart_overlays_local::AppendLoadedTargets(parameters, loaded, m_points[at], m_notes[at]);
}

void CBakeChartOverlayTargets::RestoreTo(CBakeChartAnalysisParameters& parameters,
                                         const CBakeChartOverlayTargets& earlier)
{
    using namespace bake_chart_overlays_local;
    RemoveRecordedTargets(parameters, MemosMissingFrom(m_points, earlier.m_points),
                          MemosMissingFrom(m_notes, earlier.m_notes));
    for (const CMemo& memo : MemosMissingFrom(earlier.m_points, m_points))
        parameters.AddTargetPointMemo(memo);
    for (const CMemo& memo : MemosMissingFrom(earlier.m_notes, m_notes))
        parameters.AddTargetNoteMemo(memo);
    *this = earlier;
}
