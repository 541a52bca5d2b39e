// Arranging an oven's mimic pictures on a chart whose top axis spans the
// oven: pictures above, across or below the plot; click, Ctrl-click or a
// rubber band selects; a drag moves the selection along the axis and
// between the three places, Ctrl-drag copies it, Delete removes it; pictures
// dragged in from the mimic page's list (as drag tokens of this process)
// become new mimics. Every change goes straight into the oven.
#pragma once

#include "kalvix/graph/ui/plugins/g_plugin_utils.h"
#include "platform/afx/geometry.h"
#include "platform/chart/graph_plugin.h"

#include <functional>
#include <memory>
#include <vector>

class CCustomOleDropTarget;
class CMimic;
class CMimicEditPlugin;
class COven;
class CProcessFile;
struct SDragOverEvent;
struct SDropEvent;

// The oven's mimics changed (index -1: any of them).
struct SMimicsChangedEvent {
    CMimicEditPlugin* plugin = nullptr;
    int index = -1;
};

// A drag in progress: its phase, the top axis value under the mouse and the
// zone (see ZoneOf).
struct SMimicTrackEvent {
    CMimicEditPlugin* plugin = nullptr;
    int phase = 0;
    double value = 0;
    int zone = 0;
};

class CMimicEditPlugin : public CGraphPlugin
{
public:
    CMimicEditPlugin();
    ~CMimicEditPlugin() override;

    BOOL OnAttach(CGraph* graph) override;
    int DoOnAfterDraw(CGraph* chart) override;
    int DoOnMouseDown(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnMouseMove(CGraph* chart, long shift, long x, long y) override;
    int DoOnMouseUp(CGraph* chart, long button, long shift, long x, long y) override;
    int DoOnKeyDown(CGraph* chart, long key, long shift) override;

    void SetProcessFile(CProcessFile* process);
    // Called after every change of the oven's mimics.
    void SetChangedCallback(std::function<int(const SMimicsChangedEvent&)> handler) { m_changed = std::move(handler); }
    void SetTrackCallback(std::function<int(const SMimicTrackEvent&)> handler) { m_track = std::move(handler); }
    void SetDropFormat(UINT format);
    void Repaint();
    void ApplyMargins();

    // The oven index of the picture under the pixel, -1 when none.
    int HitTest(long x, long y) const;
    // 2 in the top third of the plot, 3 in the bottom third, else 0.
    int ZoneOf(long y) const;
    // The picture's top left (pixels) of an oven mimic.
    CPoint PicturePlace(int index) const;
    const std::vector<int>& GetSelection() const { return m_selection; }
    BOOL IsMoving() const { return m_moving; }
    CCustomOleDropTarget* GetDropTarget() const { return m_dropTarget.get(); }

    // The drop target's notices; the item is the dragged picture (a
    // CMimicFile of this process).
    int OnDragOver(const SDragOverEvent& drag);
    int OnDrop(const SDropEvent& drop);

    int m_topMargin = 5;
    int m_bottomMargin = 14;

private:
    void DrawMimics();
    void DrawBand();
    void Select(int index);
    bool IsSelected(int index) const;
    void DuplicateSelection();
    void MoveSelection(long x, long y);
    void Changed();
    void Track(int phase, double value, int zone);
    double AxisValue(long x) const;

    std::function<int(const SMimicsChangedEvent&)> m_changed;
    std::function<int(const SMimicTrackEvent&)> m_track;
    UINT m_format = 0;
    std::unique_ptr<CCustomOleDropTarget> m_dropTarget;
    CProcessFile* m_process = nullptr;
    COven* m_oven = nullptr;
    BOOL m_moving = FALSE;
    BOOL m_banding = FALSE;
    CRect m_band;
    // Oven indexes of the selected mimics (the oven keeps its mimics by
    // value, so an index stays right while a pointer would not).
    std::vector<int> m_selection;
    long m_pressX = 0, m_pressY = 0;
    BOOL m_pressed = FALSE;
    int m_grabbed = -1;
    int m_lastZone = 1;
    CMimicBarCache m_cache;
};
