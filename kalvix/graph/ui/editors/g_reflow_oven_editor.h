// A reflow recipe's profile zones over its oven: the oven editor draws the
// oven's zones, and each profile zone (a named run of consecutive oven
// zones, such as preheat or reflow) adds a span between two boundary lines
// with its name centred between two arrowheads. Profile zones that share
// oven zones take a second row; a third one overlapping both gets none.
// The spans are for looking only.
#pragma once

#include "kalvix/graph/ui/editors/g_oven_editor.h"

#include <string>
#include <vector>

class CGReflowOvenEditor : public CGOvenEditor
{
public:
    static constexpr const char* kProfileZoneLinesName = "OvenEditorProfileZoneLines";

    CGReflowOvenEditor();
    ~CGReflowOvenEditor() override;

    void SetProcessFile(CProcessFile* process);

    int GetProfileZoneCount() const { return m_profileZoneCount; }
    const std::vector<std::string>& GetProfileZoneNames() const { return m_names; }
    const std::vector<double>& GetProfileZoneStarts() const { return m_starts; }
    const std::vector<double>& GetProfileZoneEnds() const { return m_ends; }
    // The row (0 or 1) a profile zone is drawn on; -1 without one.
    int GetProfileZoneLevel(int zone) const;
    // How the last drawing showed each profile zone: skipped outside the
    // visible range, the name as shortened, and whether its arrows and frame
    // were drawn.
    struct SDrawnSpan
    {
        bool visible = false;
        bool framed = false;
        std::string name;
    };
    const std::vector<SDrawnSpan>& GetDrawnSpans() const { return m_drawn; }

    BOOL OnAttach(CGraph* graph) override;
    void OnDetach(CGraph* graph) override;
    void OnEnableChanged() override;
    void OnVisibleChanged() override;
    void OnRefresh(BOOL redraw, BOOL rescale) override;
    int DoOnBeforeDrawSeries(CGraph* chart) override;
    int DoOnClickSeries(CGraph*, long, long, long, long, long, long) override { return 0; }
    void AdjustMargins() override;

private:
    void ResetProfileZones();
    void BuildSpans();
    void BuildProfileSeries();
    void SetProfileSeriesActivation();
    void DrawSpan(int zone);

    std::vector<std::string> m_names;
    std::vector<double> m_starts;
    std::vector<double> m_ends;
    std::vector<int> m_levels;
    std::vector<SDrawnSpan> m_drawn;
    int m_profileZoneCount = 0;
};
