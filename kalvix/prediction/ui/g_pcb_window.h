// The 3-D board window: a display board (board cells coloured by node, or
// the outline; components as solids, outlines and labels; the node grid,
// drilled holes, probe markers and the arrow of the direction of travel) in
// nine groups that are shown and hidden without building again. The user
// turns and zooms the view, or in pick mode selects components and probe
// markers and drags the markers; owners hear of it through callbacks and
// can colour the cells by a value. The scene draws off screen as well.
#pragma once

#include "kalvix/foundation/ui/offscreen_picture_window.h"
#include "platform/afx/afxstring.h"

#include <memory>
#include <vector>

class CCalculatedPalette;
class CGPCBUtils;
class CGPCBoard;
class CGComponent;
class CMemberPtrBase;
class CScene3D;
struct SScene3DNode;

class CGPcbWindow : public COffscreenPictureWindow
{
    Q_OBJECT

public:
    // The callbacks' event codes.
    static constexpr int kEventCellValue = 3;
    static constexpr int kEventSelect = 5;
    static constexpr int kEventProbeMove = 6;
    static constexpr int kEventCellClick = 6;
    static constexpr int kEventLButtonUp = 1;

    // The groups of the scene.
    enum EGroup : int {
        kGroupBoard,
        kGroupBoardOutline,
        kGroupComponents,
        kGroupComponentOutlines,
        kGroupComponentLabels,
        kGroupGrid,
        kGroupHoles,
        kGroupProbes,
        kGroupArrow,
        kGroupCount
    };
    static const char* GroupName(int group);

    CGPcbWindow();
    ~CGPcbWindow() override;

    // The board shown (not owned); with rebuild the scene is built.
    void SetBoard(CGPCBoard* board, int rebuild);
    CGPCBoard* GetBoard() const { return m_board; }
    // The window can draw: it has a board and a scene.
    bool IsReady() const;

    // Callbacks (owned; each replaces and deletes the one before).
    void SetCellValueCallback(CMemberPtrBase* callback);
    void SetComponentSelectCallback(CMemberPtrBase* callback);
    void SetProbeSelectCallback(CMemberPtrBase* callback);
    void SetProbeMoveCallback(CMemberPtrBase* callback);
    void SetCellClickCallback(CMemberPtrBase* callback);
    void SetLButtonUpCallback(CMemberPtrBase* callback);

    // Settings: each does nothing when unchanged.
    void SetShowBoard(int on);
    void SetBoardOutlineOnly(int on);
    void SetShowComponents(int on);
    void SetComponentOutlinesOnly(int on);
    void SetShowComponentLabels(int on);
    void SetShowGrid(int on);
    int GetShowGrid() const { return m_showGrid; }
    void SetShowHoles(int on);
    void SetShowProbes(int on);
    void SetShowArrow(int on);
    void SetColourCellsByValue(int on);
    // Non-zero: the board seen from above (the default); 0 from below.
    void SetViewFromAbove(int on);
    // The navigation lock; the view goes back to the centre.
    void SetViewSetting(int setting);
    int GetViewSetting() const { return m_navigationLocked; }
    // Pick mode and the navigation lock together; the scene is built again.
    void SetViewSettingAndRebuild(int setting);
    int IsPickMode() const { return m_pickMode; }
    // 4 for true, 8 for false; used when the scene is made.
    void SetSceneStyle(int on) { m_sceneStyle = on ? 4 : 8; }
    int GetSceneStyle() const { return m_sceneStyle; }
    void SetBackgroundColour(COLORREF colour);
    void SetComponentColour(COLORREF colour);
    void SetSelectedComponentColour(COLORREF colour) { m_selectedComponentColour = colour; }
    void SetSelectedProbeColour(COLORREF colour) { m_selectedProbeColour = colour; }
    // Takes the palette (null: a new default one).
    void SetPalette(CCalculatedPalette* palette);
    CCalculatedPalette* GetPalette() const { return m_palette.get(); }
    void SetContextMenu(int on);
    void SetViewOption(int option);
    void SetDisplayOption(int option);
    int GetViewOption() const { return m_viewOption; }
    int GetDisplayOption() const { return m_displayOption; }
    // The cells: pitch in nodes, columns along x and rows along y.
    void SetCellGrid(int pitch, int columns, int rows);
    int GetCellPitch() const { return m_cellPitch; }
    void GetCellGrid(int& columns, int& rows) const { columns = m_cellColumns, rows = m_cellRows; }

    void RebuildScene();
    // Recolours the cells when the colours changed (or forced), rebuilds
    // the arrow when it changed and applies the camera.
    void UpdateScene(int force);
    void RefreshScene() { RebuildScene(); }
    void RefreshProbes();
    void Redraw();
    void ResetView();
    void SetZoomOffset(int offset);
    int GetZoomOffset() const { return m_zoomOffset; }
    void ZoomIn();
    void ZoomOut();
    int GetSceneBuilds() const { return m_sceneBuilds; }

    // Every component group of that part number in the selected colour.
    void HighlightComponents(const CString& partNumber);
    void ClearHighlight();
    CString GetHighlightText() const { return m_highlightText; }
    // Clears the selection (restoring its colour) without telling anyone.
    void ClearSelection();
    // The selected group, and whether it is a probe's.
    SScene3DNode* GetSelectedGroup() const { return m_selected; }
    int IsProbeSelected() const { return m_selectedIsProbe; }


    // What the scene is made of (the owner's tests read it).
    CScene3D* GetScene() const { return m_scene.get(); }
    SScene3DNode* GetGroup(int group) const;
    int IsGroupBuilt(int group) const;
    double GetCameraDistance() const { return m_cameraDistance; }
    void GetViewSize(double& width, double& height) const { width = m_viewWidth, height = m_viewHeight; }
    // A cell's representative node and colour; false outside the cells.
    bool GetCellNode(int column, int row, int& nodeX, int& nodeY) const;
    bool GetCellColour(int column, int row, COLORREF& colour) const;
    int GetCellPolygonCount(int column, int row) const;
    // The size of a probe marker in world units (follows the view).
    double GetProbeMarkerSize() const;

    // The switches as they stand.
    int m_showComponents = 0;
    int m_componentOutlinesOnly = 0;
    int m_showComponentLabels = 0;
    int m_showProbes = 0;
    int m_showHoles = 0;
    int m_showBoard = 0;
    int m_boardOutlineOnly = 0;
    int m_showGrid = 0;
    int m_viewFromAbove = 0;
    int m_colourByValue = 0;
    int m_showArrow = 0;

protected:
    QColor BackgroundColour() const override;
    void Draw(QPainter& painter, const QRect& area) const override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // What the user does, in the window's own terms (the events call them).
    void OnLButtonDown(int flags, int x, int y);
    void OnLButtonUp(int flags, int x, int y);
    void OnRButtonDown(int flags, int x, int y);
    void OnMouseMove(int flags, int x, int y);
    // A key for the view's own navigation; non-zero when the view used it.
    int OnChar(int character, int repeat, int flags);

    // The settings and camera as Create gives them.
    void ResetSettings();
    void ClearScene();
    CGPCBUtils& Utils() const { return *m_utils; }

private:
    // One display cell: its polygons clipped to the outline (x, y pairs),
    // colour, representative node and colour node.
    struct SCell
    {
        std::vector<std::vector<double>> polygons;
        COLORREF colour = 0;
        int nodeX = -1, nodeY = -1;
        SScene3DNode* colourNode = nullptr;
        bool full = false;
    };
    using Filler = void (CGPcbWindow::*)();

    int GroupVisible(int group) const;
    void ApplyGroupVisibility();
    void RebuildGroup(int group, bool build, Filler filler);
    void ComputeCamera(int width, int height);
    void ApplyCamera();
    void ApplyStateToScene();
    void RecolourCells();
    COLORREF CellColour(int column, int row) const;
    void SetMaterial(const float rgba[4]);
    void BuildIfNeeded(int group, Filler filler);
    void SetSetting(int& member, int on);

    // Scene builders.
    void FillBoardCells();
    void FillBoardOutline();
    void FillComponents();
    void FillComponentOutlines();
    void FillComponentLabels();
    void FillComponentGroups(int mode);
    void EmitComponent(const CGComponent& component, int mode);
    void EmitComponentLabel(const CGComponent& component);
    void FillGrid();
    void FillHoles();
    void FillProbes();
    void FillArrow();
    void EmitTessellated(const std::vector<double>& xy, double z, double normalZ);
    void EmitPolygonFill(const std::vector<double>& xyz, double normalZ);

    // Picking.
    int FindComponentIndex(const char* name) const;
    int FindProbeIndex(const char* name) const;
    void Deselect(bool tell);
    SScene3DNode* FirstMaterialOf(SScene3DNode* group) const;

    CGPCBoard* m_board = nullptr;
    std::unique_ptr<CScene3D> m_scene;
    std::unique_ptr<CGPCBUtils> m_utils;
    std::unique_ptr<CCalculatedPalette> m_palette;
    int m_navigationLocked = 0;
    int m_pickMode = 0;
    int m_contextMenu = 0;
    int m_viewOption = 0;
    int m_displayOption = 0;
    COLORREF m_selectedComponentColour = 0x80FF;
    COLORREF m_selectedProbeColour = 0x80FF;
    COLORREF m_componentColour = 0xFFFF80;
    COLORREF m_backgroundColour = 0x606060;
    int m_arrowChanged = 1, m_coloursChanged = 1, m_cameraChanged = 1;
    int m_sceneInitialised = 0;
    int m_painting = 0;
    int m_sceneStyle = 4;
    int m_sceneBuilds = 0;
    // Camera.
    double m_clientWidth = 0, m_clientHeight = 0, m_aspect = 1;
    double m_sceneWidth = 0, m_sceneDepth = 0, m_viewWidth = 0, m_viewHeight = 0;
    double m_viewCentre[2] = {0, 0};
    double m_cameraDistance = 100;
    double m_fieldOfView = 20, m_nearPlane = 1, m_farPlane = 10000;
    double m_dpiX = 96, m_dpiY = 96;
    int m_zoomOffset = 0;
    // Groups and cells.
    SScene3DNode* m_groups[kGroupCount] = {};
    int m_built[kGroupCount] = {};
    SScene3DNode* m_rotateNode = nullptr;
    SScene3DNode* m_translateNode = nullptr;
    std::vector<SCell> m_cells;
    int m_cellPitch = 3, m_cellColumns = 0, m_cellRows = 0;
    int m_labelFont = 0;
    // Selection and highlight.
    SScene3DNode* m_selected = nullptr;
    int m_selectedIsProbe = 0;
    int m_dragStart[2] = {0, 0};
    int m_lastPoint[2] = {0, 0};
    bool m_leftHeld = false;
    float m_savedColour[4] = {0, 0, 0, 0};
    CString m_highlightText;
    std::vector<std::pair<SScene3DNode*, std::vector<float>>> m_highlightSaved;
    // Callbacks.
    CMemberPtrBase* m_cellValue = nullptr;
    CMemberPtrBase* m_componentSelect = nullptr;
    CMemberPtrBase* m_probeSelect = nullptr;
    CMemberPtrBase* m_probeMove = nullptr;
    CMemberPtrBase* m_cellClick = nullptr;
    CMemberPtrBase* m_lButtonUp = nullptr;
};
