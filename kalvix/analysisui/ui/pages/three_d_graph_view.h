// The 3-D view beside the solar uniformity grid: one run as a surface, time
// along one axis, the probes along the depth and temperature as height,
// coloured by temperature. The analysis view owns one and shares it between
// its solar pages. The user's rotation and elevation are kept in the view
// options, so a reopened page shows the surface as it was left. The OpenGL
// switch of the options stays a setting: with it on a copy takes the
// window's picture, with it off the chart's own export.
#pragma once

#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/types.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class CAnalysisViewOptions;
class CGAxes;
class CGMouseControl;
class CGSurface;
class CGraph;
class CUnitsFormatter;
class CVekfile;
class QAction;
class QMenu;
class QPoint;

inline constexpr unsigned k3DGraphViewId = 1000;
// The copy command of the view's menu.
inline constexpr unsigned ID_3D_COPY = 33434;

class C3DGraphView : public QWidget
{
    Q_OBJECT
public:
    C3DGraphView();
    ~C3DGraphView() override;

    // The window (hidden) and its chart with the axes and mouse control.
    bool Create(const std::string& name, const QRect& rect, QWidget* parent, unsigned id);
    void SetUnitsFormatter(const CUnitsFormatter* formatter);
    // Moves the view with its chart (a hidden window hears of its size only
    // when shown).
    void Place(const QRect& rect);
    // Shows a run, building the surface again.
    void ShowRun(CVekfile* run);
    // A new run for the existing surface.
    void SetRun(CVekfile* run);
    // Copies the picture to the clipboard (command 33434).
    void CopyToClipboard();
    // The chart's rotation and elevation into the options (after a drag).
    void KeepRotation();
    // Shows the right-click menu and answers the chosen entry (a test hands
    // a runner that does not block).
    void SetMenuRunner(std::function<QAction*(QMenu*, const QPoint&)> runner) { m_menuRunner = std::move(runner); }

    CAnalysisViewOptions* m_pOptions = nullptr;
    int m_bFixedWindow = 0;
    CMilliseconds m_windowStart;
    CMilliseconds m_windowEnd;
    std::string m_strNoData;

    CGraph* GetGraph() const { return m_pGraph; }
    CGSurface* GetSurface() const { return m_pSurface.get(); }
    CVekfile* GetRun() const { return m_pRun; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildSurface();
    void ApplySurfaceSettings();
    void ApplyAxesSettings();

    CGraph* m_pGraph = nullptr;
    std::unique_ptr<CGAxes> m_pAxes;
    std::unique_ptr<CGMouseControl> m_pMouse;
    std::unique_ptr<CGSurface> m_pSurface;
    CVekfile* m_pRun = nullptr;
    const CUnitsFormatter* m_pFormatter = nullptr;
    int m_bFahrenheit = 0;
    std::string m_strPrefix = "3DGraphPlugin";
    std::function<QAction*(QMenu*, const QPoint&)> m_menuRunner;
};
