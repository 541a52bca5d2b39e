// The board window's settings: what of the board is drawn (the board or its
// outline, components and their labels, the grid, holes, probes, the
// arrow of the direction of travel), the side it is seen from and the view
// (zoomed with the wheel, back to the centred view on request). The noded
// board window draws a board with them.
#pragma once

#include "kalvix/foundation/ui/offscreen_picture_window.h"
#include "platform/afx/afxstring.h"

class CGPcbWindow : public COffscreenPictureWindow
{
    Q_OBJECT

public:
    CGPcbWindow();
    ~CGPcbWindow() override;

    // The scene's drawing style (the OpenGL buffer option); set before the
    // window is made.
    void SetSceneStyle(int style) { m_sceneStyle = style; }
    int GetSceneStyle() const { return m_sceneStyle; }
    void SetShowArrow(int on) { Set(m_showArrow, on); }
    void SetShowBoard(int on) { Set(m_showBoard, on); }
    void SetBoardOutlineOnly(int on) { Set(m_boardOutlineOnly, on); }
    void SetShowComponentLabels(int on) { Set(m_showComponentLabels, on); }
    void SetShowComponents(int on) { Set(m_showComponents, on); }
    void SetComponentOutlinesOnly(int on) { Set(m_componentOutlinesOnly, on); }
    void SetShowGrid(int on) { Set(m_showGrid, on); }
    void SetShowHoles(int on) { Set(m_showHoles, on); }
    void SetShowProbes(int on) { Set(m_showProbes, on); }
    void SetColourProbesByValue(int on) { Set(m_colourProbesByValue, on); }
    void SetViewFromBelow(int on) { Set(m_viewFromBelow, on); }
    // The view setting (0 the board seen from above, 1 the user's own
    // view); the scene is built again.
    void SetViewSetting(int setting) { m_viewSetting = setting; }
    void SetViewSettingAndRebuild(int setting);
    int GetViewSetting() const { return m_viewSetting; }
    // The scene built again from the board, or only drawn again.
    void RefreshScene();
    void UpdateScene(int full);
    int GetSceneBuilds() const { return m_sceneBuilds; }
    // Back to the centred view at its first size.
    void ResetView();
    double GetViewScale() const { return m_viewScale; }
    // The components of one definition drawn highlighted (empty: none).
    void HighlightDefinition(const CString& name);
    CString GetHighlightedName() const { return m_highlighted; }

    // The switches as they stand.
    int m_showArrow = 0;
    int m_showBoard = 1;
    int m_boardOutlineOnly = 0;
    int m_showComponentLabels = 0;
    int m_showComponents = 1;
    int m_componentOutlinesOnly = 0;
    int m_showGrid = 1;
    int m_showHoles = 0;
    int m_showProbes = 1;
    int m_colourProbesByValue = 0;
    int m_viewFromBelow = 0;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void Set(int& member, int on);

    CString m_highlighted;
    int m_sceneStyle = 0;
    int m_viewSetting = 0;
    int m_sceneBuilds = 0;
    double m_viewScale = 1.0;
};
