// The 3-D probe window: a product (the model, else the run's product) as a
// box seen from a view angle, with its probes at their places inside it
// (food and kiln loads, furnace surveys). The scene is built from the model:
// one marker per probe, which may be coloured. An interactive window turns
// with the mouse; its view (eye position and direction) is kept with the
// product by its owner. The printed reports draw it off screen into a
// picture of the size they need.
#pragma once

#include "kalvix/foundation/ui/offscreen_picture_window.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CProbeSceneEditor;
class CProduct;
class CVekfile;

class CG3DProbeWindow : public COffscreenPictureWindow
{
    Q_OBJECT

public:
    using Vector3 = std::array<double, 3>;

    explicit CG3DProbeWindow(BOOL useOpenGLBuffer = FALSE);
    ~CG3DProbeWindow() override;

    // A hidden child window of the parent, with its 3-D view. When the
    // view cannot be had the user is told once and the window draws
    // nothing (a window never created draws as an off-screen picture).
    BOOL Create(const QString& name, const CRect& rect, QWidget* parent, int id);
    BOOL HasView() const { return m_hasView; }
    // Where the windows get their views (true: a view); an empty function
    // puts back the standard one. Returns the one installed before.
    using SceneViewSource = std::function<bool(CG3DProbeWindow&)>;
    static SceneViewSource SetSceneViewSource(SceneViewSource source);

    // Print mode: white background, no interaction.
    void SetPrintMode(BOOL on) { m_printMode = on; }
    BOOL IsPrintMode() const { return m_printMode; }
    // Turns about the vertical, then the cross axis, in degrees.
    void SetViewAngle(const Vector3& angle) { m_viewAngle = angle; }
    const Vector3& GetViewAngle() const { return m_viewAngle; }
    // The run whose product (and probes) the window shows.
    void SetRun(const CVekfile* run) { m_run = run; }
    // A kiln load: the probes stand on the kiln's shelves.
    void SetKiln(BOOL kiln) { m_kiln = kiln; }
    BOOL IsKiln() const { return m_kiln; }
    BOOL UsesOpenGLBuffer() const { return m_useOpenGLBuffer; }

    // Large markers for the OpenGL buffer's look.
    void SetMarkerSize(int large) { m_largeMarkers = large ? 1 : 0; }
    int GetMarkerSize() const { return m_largeMarkers; }
    // The product drawn and how: 0 a food load, 1 a kiln load, 2 a
    // furnace; the scene is built again when asked.
    void SetModel(CProduct* model, int mode, int rebuild);
    CProduct* GetModel() const { return m_model; }
    int GetMode() const { return m_mode; }
    // The probes the scene shows (all of the probe map with 0).
    void SetProbeCount(int count) { m_probeCount = count; }
    // One marker per probe of the model, in its own colour. A product with
    // a 3-D load (racks of shelves, a kiln's shelves) is drawn as its rack
    // with the markers on their shelves, in scene units; any other product
    // as its box with the markers at their places in millimetres.
    void BuildScene(int full);
    bool HasShelfScene() const { return m_shelves != nullptr; }
    // The heights of the rack's shelves (scene units); empty without a rack.
    std::vector<double> GetShelfHeights() const;
    struct SSceneProbe
    {
        Vector3 position;
        COLORREF colour;
    };
    const std::vector<SSceneProbe>& GetScene() const { return m_scene; }
    // A probe's colour; nothing for a probe outside the scene.
    void SetProbeColour(int probe, COLORREF colour);
    void SetAlternateView(int on);
    int GetAlternateView() const { return m_alternateView; }
    // The probes' group (their numbers) shown.
    void SetGroupVisible(int on);
    int GetGroupVisible() const { return m_groupVisible; }
    // The user may turn the view with the mouse.
    void SetInteractive(int on) { m_interactive = on ? 1 : 0; }
    int IsInteractive() const { return m_interactive; }
    // The run whose values the window shows.
    void SetRunFile(const CVekfile* run, int display)
    {
        m_run = run;
        m_runDisplay = display ? 1 : 0;
    }
    int GetRunDisplay() const { return m_runDisplay; }
    // The view as an eye position and a view direction; a zero eye
    // position keeps the window's own view.
    void GetView(Vector3& eye, Vector3& direction) const;
    void SetView(const Vector3& eye, const Vector3& direction);
    void Redraw() { update(); }

    // Moving probes: a click picks the probe under the mouse (reported to
    // the clicked handler), dragging moves it within its shelf, the up and
    // down keys move it a shelf up or down; each move is reported to the
    // moved handler with the probe's new place (millimetres, the shelf as Z).
    using ProbeMovedHandler = std::function<void(int probe, double x, double y, double z)>;
    using ProbeClickedHandler = std::function<void(int probe)>;
    void SetProbeMoving(int on) { m_probeMoving = on ? 1 : 0; }
    int IsProbeMoving() const { return m_probeMoving; }
    void SetProbeMovedCallback(ProbeMovedHandler handler) { m_probeMoved = std::move(handler); }
    void SetProbeClickedCallback(ProbeClickedHandler handler) { m_probeClicked = std::move(handler); }
    int GetSelectedProbe() const { return m_selectedProbe; }
    // Told when the left button is let go over the window. While one is
    // set, a press picks no probe.
    using WindowHandler = std::function<void(CG3DProbeWindow& window)>;
    void SetLButtonUpCallback(WindowHandler handler) { m_lButtonUp = std::move(handler); }
    // Told after each frame the window has drawn, on screen or off.
    using DrawHandler = std::function<void(const CG3DProbeWindow& window)>;
    void SetDrawCallback(DrawHandler handler) { m_drawn = std::move(handler); }
    // Where a probe of the scene is drawn in the window; false outside it.
    bool GetProbeScreenPoint(int probe, QPointF& point) const;
    // The probe drawn nearest the point, within a few pixels; -1 none.
    int FindProbeAt(const QPointF& point) const;

    static constexpr COLORREF kProbeColour = 0x2F2FD3;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QColor BackgroundColour() const override;
    void Draw(QPainter& painter, const QRect& area) const override;

private:
    BOOL m_useOpenGLBuffer;
    BOOL m_printMode = FALSE;
    BOOL m_kiln = FALSE;
    Vector3 m_viewAngle{30.0, 20.0, 0.0};
    const CVekfile* m_run = nullptr;
    int m_runDisplay = 0;
    int m_largeMarkers = 0;
    CProduct* m_model = nullptr;
    int m_mode = 0;
    int m_probeCount = 0;
    int m_alternateView = 0;
    int m_groupVisible = 1;
    int m_interactive = 0;
    std::vector<SSceneProbe> m_scene;
    QPoint m_dragFrom;
    int m_probeMoving = 0;
    int m_selectedProbe = -1;
    ProbeMovedHandler m_probeMoved;
    ProbeClickedHandler m_probeClicked;
    WindowHandler m_lButtonUp;
    DrawHandler m_drawn;
    BOOL m_hasView = TRUE;

    // How the product's box is fitted into an area of the window.
    struct SProbeWindowFit
    {
        double left = 0, bottom = 0, scale = 0, dx = 0, dy = 0;
        QRectF room;
    };
    bool Fit(const QRect& area, SProbeWindowFit& fit) const;
    // The corners of what is drawn: the product's box, or the rack's.
    bool SceneExtent(std::array<double, 3>& low, std::array<double, 3>& high) const;
    void DrawScene(QPainter& painter, const QRect& area) const;
    void DrawTrolley(QPainter& painter, const std::function<QPointF(double, double, double)>& place) const;
    void DrawShelves(QPainter& painter, const std::function<QPointF(double, double, double)>& place) const;
    // The rack and its markers, kept in scene units so that a moved probe
    // is drawn where it was dropped.
    std::unique_ptr<CProbeSceneEditor> m_shelves;
    void MoveSelectedProbe(const QPoint& delta);
    void ReportMove();
};
