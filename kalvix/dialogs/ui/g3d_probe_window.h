// The 3-D probe window: a product (the model, else the run's product) seen
// from a view angle, with its probes at their places (food and kiln loads,
// furnace surveys). It keeps a retained 3-D scene of named groups: a
// product with a 3-D load is its rack ("Rack", "ShelfOutline",
// "ShelfSolid"), the probe markers ("Probes", one "Probe: n" group each),
// the arrow of the direction of travel ("3DArrow") and hidden axes
// ("3DAxes"); any other product is its box with the markers inside it. The
// markers show through whatever stands in front of them, faded. The
// scene is drawn by the software renderer, so the window draws the same
// on screen, off screen and on paper; clicks pick markers by a ray through
// the same camera. An interactive window turns with the mouse; its view
// (eye position and direction) is kept with the product by its owner.
#pragma once

#include "kalvix/foundation/ui/offscreen_picture_window.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CProbeSceneEditor;
class CProduct;
class CScene3D;
class CVekfile;
struct SScene3DNode;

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

    // The scene's background on screen (dark grey unless set).
    void SetBackgroundColour(COLORREF colour);
    COLORREF GetBackgroundColour() const { return m_background; }
    // Print mode: white background, no interaction.
    void SetPrintMode(BOOL on) { m_printMode = on; }
    BOOL IsPrintMode() const { return m_printMode; }
    // Turns about the vertical, then the cross axis, in degrees.
    void SetViewAngle(const Vector3& angle) { m_viewAngle = angle; }
    const Vector3& GetViewAngle() const { return m_viewAngle; }
    // The run whose product (and probes) the window shows.
    void SetRun(const CVekfile* run);
    // A kiln load: the probes stand on the kiln's shelves.
    void SetKiln(BOOL kiln);
    BOOL IsKiln() const { return m_kiln; }
    BOOL UsesOpenGLBuffer() const { return m_useOpenGLBuffer; }

    // Large markers for the OpenGL buffer's look.
    void SetMarkerSize(int large) { m_largeMarkers = large ? 1 : 0; }
    int GetMarkerSize() const { return m_largeMarkers; }
    // The product drawn and how: 0 a food load, 1 a kiln load, 2 a
    // furnace (kFurnaceMode: five shelves of the product's shelf shape,
    // whatever its carrier); the scene is built again when asked.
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
    // A fixed view does not turn with the mouse (the default); picking and
    // dragging probes are not affected.
    void SetFixedView(BOOL fixed);
    BOOL IsFixedView() const { return m_fixedView; }
    // The run whose values the window shows.
    void SetRunFile(const CVekfile* run, int display);
    int GetRunDisplay() const { return m_runDisplay; }
    // The view as an eye position and a view direction; a zero eye
    // position keeps the window's own view.
    void GetView(Vector3& eye, Vector3& direction) const;
    void SetView(const Vector3& eye, const Vector3& direction);
    void Redraw() { update(); }
    // A kiln's shelves: 0 rectangular, 1 round, 2 hexagonal (a furnace
    // model's shape is the product's own).
    void SetShelfShape(int shape);
    int GetShelfShape() const { return m_shelfShape; }
    // The arrow of the direction of travel beside a rack (shown unless
    // hidden).
    void SetArrowVisible(int on);
    int IsArrowVisible() const { return m_arrowVisible; }
    // The scene drawn into a picture of that size (for paper: a white
    // background in print mode); null without a product or a view.
    QImage PrintScene(int width, int height) const;
    // The retained scene (tests read its groups).
    const CScene3D& GetScene3D() const { return *m_scene3D; }

    // Moving probes: a click picks the probe under the mouse, dragging moves
    // it within its shelf, the up and down keys move it a shelf up or down;
    // each move is put to the moved handler with the probe's new place
    // (millimetres, the shelf as Z), which accepts it (true) or refuses it,
    // the marker then staying. A click first lets go of the selected probe
    // (the clicked handler is told: selected false), then asks the handler
    // whether the probe under the mouse may be selected (selected true; a
    // false answer leaves nothing selected).
    using ProbeMovedHandler = std::function<bool(int probe, double x, double y, double z)>;
    using ProbeClickedHandler = std::function<bool(int probe, bool selected)>;
    void SetProbeMoving(int on);
    int IsProbeMoving() const { return m_probeMoving; }
    void SetProbeMovedCallback(ProbeMovedHandler handler) { m_probeMoved = std::move(handler); }
    void SetProbeClickedCallback(ProbeClickedHandler handler) { m_probeClicked = std::move(handler); }
    const ProbeMovedHandler& GetProbeMovedCallback() const { return m_probeMoved; }
    const ProbeClickedHandler& GetProbeClickedCallback() const { return m_probeClicked; }
    int GetSelectedProbe() const { return m_selectedProbe; }
    // Told when the left button is let go over the window. While one is
    // set, a press picks no probe.
    using WindowHandler = std::function<void(CG3DProbeWindow& window)>;
    void SetLButtonUpCallback(WindowHandler handler) { m_lButtonUp = std::move(handler); }
    // Where a probe of the scene is drawn in the window; false outside it.
    bool GetProbeScreenPoint(int probe, QPointF& point) const;
    // The probe drawn nearest the point, within a few pixels; -1 none.
    int FindProbeAt(const QPointF& point) const;

    static constexpr int kFurnaceMode = 2;
    static constexpr COLORREF kProbeColour = 0x00FFFF;
    // The colour a selected marker takes while it is selected.
    static constexpr COLORREF kSelectionColour = 0x0080FF;
    // The colour of a disabled probe's marker.
    static constexpr COLORREF kDisabledProbeColour = 0x989898;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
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
    BOOL m_fixedView = TRUE;
    std::vector<SSceneProbe> m_scene;
    QPoint m_dragFrom;
    int m_probeMoving = 0;
    int m_selectedProbe = -1;
    ProbeMovedHandler m_probeMoved;
    ProbeClickedHandler m_probeClicked;
    WindowHandler m_lButtonUp;
    BOOL m_hasView = TRUE;

    int m_arrowVisible = 1;
    int m_shelfShape = 0;
    COLORREF m_background = 0x6E6E6E;
    int m_font = 0;
    // The scene, its groups and each shown probe's marker nodes (null for
    // a probe the run leaves out).
    std::unique_ptr<CScene3D> m_scene3D;
    struct SMarkerNodes
    {
        SScene3DNode* group = nullptr;
        SScene3DNode* move = nullptr;
        SScene3DNode* colour = nullptr;
        bool disabled = false;
    };
    std::vector<SMarkerNodes> m_markers;
    SScene3DNode* m_contentGroup = nullptr;
    SScene3DNode* m_probesGroup = nullptr;
    SScene3DNode* m_outlineGroup = nullptr;
    SScene3DNode* m_solidGroup = nullptr;
    SScene3DNode* m_arrowGroup = nullptr;
    // The centre of a flat product's box (millimetres): its scene is built
    // around the origin.
    Vector3 m_flatCentre{0.0, 0.0, 0.0};
    // The size of the scene's box (for the camera), and the last frame's
    // view.
    Vector3 m_sceneSize{1.0, 1.0, 1.0};
    mutable Vector3 m_lastEye{0.0, 0.0, 0.0};
    mutable Vector3 m_lastAbove{0.0, 0.0, 1.0};
    // The plane a picked marker is dragged on: the height of its level (a
    // trolley's: the x of its column).
    double m_dragPlane = 0.0;

    const CProduct* ShownProduct() const;
    void BuildRack();
    void BuildMarkers();
    // The markers built again, keeping the selection.
    void RebuildMarkers();
    void BuildFlatBox(const CProduct& product);
    void BuildArrow();
    // Places the camera for a view of that size from the view angle.
    void PlaceCamera(int width, int height) const;
    // Where a probe's marker stands in the scene's world.
    Vector3 MarkerWorldPoint(int probe) const;
    void ShowSelection(bool selected);
    void Deselect();
    // The point where the ray through a point of the window meets the
    // drag plane; false when it runs along it.
    bool DragPlaneHit(const QPointF& at, Vector3& hit) const;
    // The rack and its markers, kept in scene units so that a moved probe
    // is drawn where it was dropped.
    std::unique_ptr<CProbeSceneEditor> m_shelves;
    void MoveSelectedProbe(const QPointF& to);
    void MoveMarker(int probe);
};
