// The board window the program creates: a noded board product shown in 3-D
// (its IDF board, thermal node grid and probe map turned into the display
// board), its cells coloured by values its owner provides (predicted or
// measured temperatures, step by step), turned by quarter turns, with
// components taken off the display. The printed reports draw it off screen.
#pragma once

#include "kalvix/prediction/ui/g_pcb_window.h"

#include <array>
#include <functional>
#include <vector>

class CNodedPcb;
class QPoint;

class CGNodedPcbWindow : public CGPcbWindow
{
    Q_OBJECT

public:
    // The display switches, in the order the callers set them: arrow,
    // board, board outline only, component labels, components, grid,
    // holes, view setting, probes, colour by value, view from above, view
    // setting with a rebuild.
    static constexpr int kSwitchCount = 12;
    static constexpr int kValueRequest = 3;

    explicit CGNodedPcbWindow(BOOL useOpenGLBuffer = FALSE);
    CGNodedPcbWindow(CNodedPcb* product, int owner);
    ~CGNodedPcbWindow() override;

    void SetDisplaySwitch(int index, BOOL on);
    BOOL GetDisplaySwitch(int index) const;

    // The board shown with that many probes (0: all of its probe map);
    // null shows nothing. A board given as const is only shown: it is
    // never turned.
    void SetProduct(CNodedPcb* product, int rebuild, int probeCount);
    void SetProduct(const CNodedPcb* product);
    const CNodedPcb* GetProduct() const { return m_product; }
    int GetShownProbeCount() const { return m_probeCount; }
    // Builds the display board; 0 when the product has no board data or
    // no nodes (the previous display stays).
    int BuildSceneObjects(int rebuild);

    // Value providers (owned), asked with event 3 and (x, y, double*):
    // the node provider for a node, the cell provider for a display cell;
    // an answer of 1 or more gives the value.
    void SetCellValueProvider(CMemberPtrBase* provider);
    void SetNodeValueProvider(CMemberPtrBase* provider);
    // A cell provider from a function: asked with kValueRequest for the
    // display block (x across the board, y along it); an answer of 1 or
    // more with the value set gives it. An empty function removes it.
    using NodeValueHandler = std::function<int(int request, int x, int y, double* value)>;
    void SetNodeValueHandler(NodeValueHandler handler);
    // The animation step the values belong to; the cells are recoloured.
    void SetAnimationStep(int step);
    void SetTimeIndex(int index) { SetAnimationStep(index); }
    int GetTimeIndex() const { return m_animationStep; }

    // Quarter turns 0 to 3 (0 without a board).
    int GetOrientation() const;
    void SetOrientation(int orientation, int rebuild);
    // A quarter turn clockwise: 0 becomes 3, 1 becomes 0.
    void RotateBoard();

    // Components taken off the display (the board model keeps them).
    int RemoveComponentByLabel(const CString& refDes);
    int RemoveComponentAt(int index);
    void RemoveComponentsByPartNumber(const CString& partNumber);
    void RemoveComponentsOnSide(int top);
    void SetOwnerData(int owner) { m_owner = owner; }
    int GetOwnerData() const { return m_owner; }
    BOOL UsesOpenGLBuffer() const { return m_useOpenGLBuffer; }

    // Dragging probe markers (pick mode): each move is told with the
    // probe's entry in the product's probe map and its new place on the
    // board, in millimetres as the probe map keeps them.
    using MarkerDraggedHandler = std::function<void(int probe, double x, double y)>;
    void SetMarkerDragging(int on);
    void SetMarkerDraggedCallback(MarkerDraggedHandler handler) { m_markerDragged = std::move(handler); }
    // The window point where the marker of a probe-map entry is drawn;
    // false when it is not shown.
    bool FindMarkerPoint(int probe, QPoint& point) const;

private:
    int OnMarkerSelected(int event, va_list args);
    int OnMarkerMoved(int event, va_list args);

    int GetCellValue(int event, va_list args);
    void ReleaseBoard();
    void AfterRemoval();

    BOOL m_useOpenGLBuffer = FALSE;
    CNodedPcb* m_product = nullptr;
    bool m_readOnly = false;
    int m_owner = 0;
    CGPCBoard* m_ownedBoard = nullptr;
    int m_animationStep = 0;
    int m_fallbackWidth = 0, m_fallbackHeight = 0;
    std::vector<double> m_fallback;
    CMemberPtrBase* m_cellProvider = nullptr;
    CMemberPtrBase* m_nodeProvider = nullptr;
    int m_cachedNode[2] = {-1, -1};
    double m_cachedValue = 0.0;
    int m_probeCount = 0;
    std::array<BOOL, kSwitchCount> m_switches{};
    // The probe-map entry of each probe of the display board.
    std::vector<int> m_boardProbeEntries;
    MarkerDraggedHandler m_markerDragged;
};
