// A child window that shows a product as a picture with a numbered label for
// every probe of its probe map, each at its place on the product, and lets
// the user move probes by dragging their labels. In contour mode the picture
// is replaced by the interpolated temperature map with a colour legend.
//
// The owner sets a product (and optionally a run), flags and callbacks; the
// editor tells it about user actions through the callbacks only.
// Painting never changes the product: a label outside the picture is only
// drawn at the picture's edge. Drags stay inside the picture and are refused
// on a product without a size.
#pragma once

#include "kalvix/foundation/maths/interpolator2d.h"
#include "platform/afx/afxstring.h"
#include "platform/afx/geometry.h"
#include "platform/afx/types.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class CBitmap;
class CDC;
class CFont;
class CUnitsFormatter;
class IProbeMapProduct;
class IProbeMapRun;

inline constexpr UINT IDS_PROBE_LABEL_LAYOUT = 24304;
inline constexpr UINT IDS_PROBE_LABEL_FACE = 24401;
inline constexpr UINT IDS_PROBE_TYPE7_LABEL = 24457;

// Callback events: 1 click, 2 probe moved or clicked (index), 3 value under
// the mouse (contour mode).
struct SProbeMapEvent {
    int index = -1;
    double value = 0.0;
    int valid = 0;
};
class CProbeMapEditor;

// The grey cross through the middle of the picture of a product whose probe
// map is divided in four (map division 4): two lines each way, one pixel
// apart. Nothing for any other product. The editor and the printed probe
// maps draw it.
void DrawPictureCentreCross(CDC* dc, const CRect& picture, const IProbeMapProduct* product);
using ProbeMapCallback = std::function<void(int event, CProbeMapEditor* editor, const SProbeMapEvent& data)>;

class CProbeMapEditor : public QWidget
{
    Q_OBJECT

public:
    CProbeMapEditor(QWidget* owner, int type7Label);
    ~CProbeMapEditor() override;

    BOOL Create(const CRect& rect, QWidget* parent, int id);
    void SetProduct(IProbeMapProduct* product, int probeCount, const CBitmap* picture);
    void SetRunFile(const IProbeMapRun* run);
    void SetProbeColours(int index, COLORREF background, COLORREF text);
    void SetPictureOnly(int flag) { m_pictureOnly = flag; }
    void SetDisplayFlag(int flag) { m_displayOnly = flag; }
    void SetUseRunFile(int flag) { m_useRunFile = flag; }
    void SetMoveCallback(ProbeMapCallback callback) { m_moveCallback = std::move(callback); }
    void SetClickCallback(ProbeMapCallback callback) { m_clickCallback = std::move(callback); }
    void SetProbeClickCallback(ProbeMapCallback callback) { m_probeClickCallback = std::move(callback); }
    virtual BOOL EnableEditor(BOOL enable);
    void RotatePicture();
    void RecalcLayout();
    void RebuildPicture();
    void Redraw();
    // A picture of the client area as the editor paints it (caller owns).
    std::unique_ptr<CBitmap> RenderToBitmap();
    void DrawAll(CDC* dc, const CRect& client);
    int HitTest(const CPoint& point);

    // Contour mode.
    void ResetProbeValues(int count);
    void SetProbeValue(int index, double value);
    BOOL BuildInterpolation();
    void UpdateMapValues();
    void DrawMap(CDC* dc, const CRect& client, const CRect& picture);
    // While the map holds the mouse, the last mouse position is moved over
    // again, so that the value reported under the mouse follows new values.
    void RepeatMouseMove();

    // Coordinates between millimetres on the product and pixels in a rectangle.
    static CPoint MillimetresToPixel(double x, double y, const IProbeMapProduct* product, const CRect& r);
    static void PixelToMillimetres(const IProbeMapProduct* product, const CRect& r, int px, int py, double* x,
                                   double* y);
    static CRect FitPictureRect(const CRect& client, int margin, const IProbeMapProduct* product,
                                BOOL keepPictureAspect, const CBitmap* ownerPicture);
    // The legend's values: first value shown, step between rows and row count.
    static void LegendScale(double lo, double hi, int rows, double* first, double* step, int* count);
    // The heat scale: black at or below the minimum, through blue, red and
    // yellow to white at and above the maximum.
    static COLORREF HeatColour(double value, double minimum, double maximum);

    const CRect& GetPictureRect() const { return m_pictureRect; }
    int IsDisplayOnly() const { return m_displayOnly; }
    int GetProbeCount() const { return m_probeCount; }
    // A probe's label background (yellow when none was set).
    COLORREF GetProbeBackground(int index) const;
    int GetDraggedProbe() const { return m_draggedProbe; }
    CSize GetLabelSize() const { return m_labelSize; }
    int GetLabelFontHeight() const { return m_labelFontHeight; }
    const std::vector<double>& GetProbeValues() const { return m_probeValues; }
    const double* GetGridValues() const { return m_gridValues.empty() ? nullptr : m_gridValues.data(); }
    int GetGridValueCount() const { return static_cast<int>(m_gridValues.size()); }
    const CBitmap* GetEditorPicture() const { return m_editorPicture.get(); }
    // The interpolator point of each probe, -1 for a probe left out of the map.
    const std::vector<int>& GetPointOfProbe() const { return m_pointOfProbe; }
    // The text of a probe's label: its number, index + 1 when it has none, or
    // the type-7 text.
    CString GetProbeLabelText(int index) const;

    // Flags and settings the owner sets directly.
    int m_enabled = 1;
    int m_keepPictureAspect = 0;
    int m_clamp = 0;
    int m_contourMode = 0;
    double m_scaleMinimum = 0.0;
    double m_scaleMaximum = 250.0;
    int m_quarterCross = 0;
    CFont* m_pLegendFont = nullptr;
    CString m_legendCaption;
    int m_gridColumns = 100;
    int m_gridRows = 100;
    CPoint m_lastMousePosition{0, 0};
    const CUnitsFormatter* m_pFormatter = nullptr;
    int m_paintingSuspended = 0;
    int m_circularLabels = 0;
    int m_mapValuesValid = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DrawFrameAndPicture(CDC* dc, const CRect& outer, const CRect& picture, const CBitmap* bitmap, BOOL origin,
                             COLORREF background, BOOL outline);
    void DrawProbes(CDC* dc, const CRect& clamp);
    void DrawProbeLabel(CDC* dc, CPoint centre, const CString& text, BOOL state, COLORREF background,
                        COLORREF textColour, CPoint textOffset);
    void DrawLegend(CDC* dc, const CRect& client, const CRect& picture);
    void MoveProbeTo(const CRect& clamp, int px, int py, int index);
    void InvalidateProbe(int index);
    void NotifyMove();
    bool HasSize() const;
    int ShownProbeCount() const;

    QWidget* m_owner;
    CRect m_pictureRect;
    int m_draggedProbe = -1;
    IProbeMapProduct* m_product = nullptr;
    int m_pictureOnly = 0;
    int m_displayOnly = 0;
    int m_useRunFile = 0;
    int m_type7Label;
    ProbeMapCallback m_moveCallback;
    ProbeMapCallback m_clickCallback;
    ProbeMapCallback m_probeClickCallback;
    std::unique_ptr<CBitmap> m_editorPicture;
    const IProbeMapRun* m_run = nullptr;
    int m_probeCount = 0;
    const CBitmap* m_ownerPicture = nullptr;
    std::vector<double> m_probeValues;
    std::vector<double> m_gridValues;
    C2DInterpolator m_interpolator;
    std::vector<int> m_pointOfProbe;  // interpolator point index per probe, -1 for none
    int m_interpolationBuilt = 0;
    int m_pointsChanged = 0;
    std::vector<COLORREF> m_labelBackgrounds;
    std::vector<COLORREF> m_labelTexts;
    int m_defaultLabelWidth = 0;
    int m_defaultLabelHeight = 0;
    int m_labelTextOffset = 0;
    CSize m_labelSize;
    int m_labelFontHeight = 0;
    bool m_captured = false;
};
