#include "kalvix/dialogs/ui/g3d_probe_window.h"

#include "kalvix/dialogs/probe_scene_geometry.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/message_box.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// A point of the product (millimetres) turned by the view angle and laid
// flat: x across the picture, y upwards.
QPointF ProjectProbeWindowPoint(const CG3DProbeWindow::Vector3& angle, double x, double y, double z)
{
    const double yaw = angle[0] * std::numbers::pi / 180.0;
    const double pitch = angle[1] * std::numbers::pi / 180.0;
    const double x1 = x * std::cos(yaw) - y * std::sin(yaw);
    const double y1 = x * std::sin(yaw) + y * std::cos(yaw);
    const double up = z * std::cos(pitch) + y1 * std::sin(pitch);
    return QPointF(x1, up);
}

// Degrees and radians of the view.
constexpr double kProbeViewDegree = std::numbers::pi / 180.0;
// How far the eye stands from the product's centre, in millimetres.
constexpr double kProbeViewEyeDistance = 1000.0;
// The load kinds of a product: 3 the conveyor's flat load, 4 a kiln's.
constexpr int kProbeWindowFlatLoad = 3;
constexpr int kProbeWindowKilnLoad = 4;

// A food load on a trolley of upright trays.
constexpr int kProbeWindowTrolleyLoad = 2;

// A product with a 3-D load: the racks', the trolley's or the kiln's scene
// layout (0, 1 or 2), -1 for a flat product.
int ProbeWindowShelfLayout(const CProduct* product)
{
    if (product == nullptr || !product->IsLayered() || product->Get3DObjectKind() == kProbeWindowFlatLoad)
        return -1;
    if (product->Get3DObjectKind() == kProbeWindowTrolleyLoad)
        return 1;
    return product->Get3DObjectKind() == kProbeWindowKilnLoad ? 2 : 0;
}

// Where a trolley's marker stands in the window's frame (x across the
// trolley's columns, y along its trays, z up): a probe on a column in its
// tray, one on no column beside the trolley near the floor.
ProbeSceneVector TrolleyMarkerPoint(const SProbeSceneBox& box, const SProbeScenePlace& place)
{
    if (place.level < 0)
        return {-1.5, 0.0, -0.85};
    return {place.level * ProbeSceneColumnPitch(box) - 1.5, 1.0 - place.x, 0.5 - place.y};
}

// Where the markers of a rack or a trolley stand in the window's frame.
ProbeSceneVector ShelfMarkerPoint(const SProbeSceneBox& box, const SProbeScenePlace& place)
{
    return box.layout == 1 ? TrolleyMarkerPoint(box, place) : ProbeMarkerTranslation(box, place);
}

CG3DProbeWindow::SceneViewSource& ProbeWindowSceneViewSource()
{
    static CG3DProbeWindow::SceneViewSource source;
    return source;
}

// The message when a window gets no 3-D view, and its caption.
constexpr std::uint32_t kProbeWindowNoViewTextId = 34027;
constexpr std::uint32_t kProbeWindowNoViewCaptionId = 34026;

}  // namespace

CG3DProbeWindow::CG3DProbeWindow(BOOL useOpenGLBuffer) : m_useOpenGLBuffer(useOpenGLBuffer) {}

CG3DProbeWindow::SceneViewSource CG3DProbeWindow::SetSceneViewSource(SceneViewSource source)
{
    SceneViewSource previous = std::move(ProbeWindowSceneViewSource());
    ProbeWindowSceneViewSource() = std::move(source);
    return previous;
}

BOOL CG3DProbeWindow::Create(const QString& name, const CRect& rect, QWidget* parent, int id)
{
    const BOOL created = COffscreenPictureWindow::Create(name, rect, parent, id);
    const SceneViewSource& source = ProbeWindowSceneViewSource();
    m_hasView = !source || source(*this) ? TRUE : FALSE;
    if (!m_hasView) {
        const std::string text = LoadStringText(kProbeWindowNoViewTextId);
        const std::string caption = LoadStringText(kProbeWindowNoViewCaptionId);
        kalvix::ui::SMessageBoxRequest request;
        request.parent = parent;
        request.text = text.c_str();
        request.caption = caption.c_str();
        request.type = MB_OK;
        kalvix::ui::ShowMessageBoxRequest(request);
    }
    return created;
}

void CG3DProbeWindow::SetModel(CProduct* model, int mode, int rebuild)
{
    m_model = model;
    m_mode = mode;
    if (rebuild)
        BuildScene(0);
}

void CG3DProbeWindow::BuildScene(int)
{
    m_scene.clear();
    m_shelves.reset();
    m_selectedProbe = -1;
    if (m_model == nullptr) {
        update();
        return;
    }
    const int layout = ProbeWindowShelfLayout(m_model);
    if (layout >= 0)
        m_shelves = std::make_unique<CProbeSceneEditor>(
            MakeProbeSceneBox(layout, m_model->GetLength().GetMillimeters(), m_model->GetLayerCount(),
                              m_model->GetLayerCount(), 1, 0));
    if (layout == 2) {
        // A kiln that stores no view is seen from its start view, looking
        // at the kiln's centre.
        CProduct::Vector3 storedEye{}, storedDirection{};
        m_model->Get3DView(storedEye, storedDirection);
        ProbeSceneVector eye{storedEye[0], storedEye[1], storedEye[2]};
        ProbeSceneVector second{storedDirection[0], storedDirection[1], storedDirection[2]};
        StartProbeSceneView(2, eye, second);
        if (eye[0] != storedEye[0] || eye[1] != storedEye[1] || eye[2] != storedEye[2])
            SetView({eye[0], eye[1], eye[2]}, {-eye[0], -eye[1], -eye[2]});
    }
    int count = m_model->GetProbeMapEntryCount();
    if (m_probeCount > 0)
        count = std::min(count, m_probeCount);
    for (int i = 0; i < count; ++i) {
        const CProbeMapEntry* entry = m_model->GetProbeMapEntry(i);
        const double x = entry->GetX().GetMillimeters();
        const double y = entry->GetY().GetMillimeters();
        const double z = entry->GetZ().GetMillimeters();
        if (m_shelves == nullptr) {
            m_scene.push_back({{x, y, z}, kProbeColour});
            continue;
        }
        // The level is the shelf's number, rounded as it was typed.
        m_shelves->AddMarker(x, y, std::round(z));
        const ProbeSceneVector at = ShelfMarkerPoint(m_shelves->GetBox(), m_shelves->GetPlace(i));
        m_scene.push_back({{at[0], at[1], at[2]}, kProbeColour});
    }
    update();
}

std::vector<double> CG3DProbeWindow::GetShelfHeights() const
{
    return m_shelves != nullptr ? ProbeSceneLevelHeights(m_shelves->GetBox()) : std::vector<double>{};
}

bool CG3DProbeWindow::SceneExtent(std::array<double, 3>& low, std::array<double, 3>& high) const
{
    if (m_shelves != nullptr && m_shelves->GetBox().layout == 1) {
        // The trolley from its wheels to its trays' tops.
        low = {-1.7, -1.2, -1.0};
        high = {1.7, 1.2, 0.5};
        return true;
    }
    if (m_shelves != nullptr) {
        const SProbeSceneBox& box = m_shelves->GetBox();
        low = {-box.width / 2.0, -box.depth / 2.0, -box.height / 2.0};
        high = {box.width / 2.0, box.depth / 2.0, box.height / 2.0};
        return true;
    }
    const CProcessFile* file = m_run != nullptr ? m_run->GetProcessFile() : nullptr;
    const CProduct* product = m_model != nullptr ? m_model : file != nullptr ? file->GetProduct() : nullptr;
    if (product == nullptr)
        return false;
    low = {0.0, 0.0, 0.0};
    high = {std::max(product->GetLength().GetMillimeters(), 1e-3), std::max(product->GetWidth().GetMillimeters(), 1e-3),
            std::max(product->GetThickness().GetMillimeters(), 1e-3)};
    return true;
}

void CG3DProbeWindow::SetProbeColour(int probe, COLORREF colour)
{
    if (probe < 0 || probe >= static_cast<int>(m_scene.size()))
        return;
    m_scene[static_cast<size_t>(probe)].colour = colour;
    update();
}

void CG3DProbeWindow::SetAlternateView(int on)
{
    m_alternateView = on ? 1 : 0;
    update();
}

void CG3DProbeWindow::SetGroupVisible(int on)
{
    m_groupVisible = on ? 1 : 0;
    update();
}

void CG3DProbeWindow::GetView(Vector3& eye, Vector3& direction) const
{
    const double yaw = m_viewAngle[0] * kProbeViewDegree;
    const double pitch = m_viewAngle[1] * kProbeViewDegree;
    direction = {std::sin(yaw) * std::cos(pitch), -std::cos(yaw) * std::cos(pitch), -std::sin(pitch)};
    eye = {-direction[0] * kProbeViewEyeDistance, -direction[1] * kProbeViewEyeDistance, -direction[2] * kProbeViewEyeDistance};
}

void CG3DProbeWindow::SetView(const Vector3& eye, const Vector3& direction)
{
    const double length = std::hypot(direction[0], direction[1], direction[2]);
    if ((eye[0] == 0.0 && eye[1] == 0.0 && eye[2] == 0.0) || !(length > 0.0))
        return;
    m_viewAngle[0] = std::atan2(direction[0], -direction[1]) / kProbeViewDegree;
    m_viewAngle[1] = std::asin(std::clamp(-direction[2] / length, -1.0, 1.0)) / kProbeViewDegree;
    update();
}

bool CG3DProbeWindow::Fit(const QRect& area, SProbeWindowFit& fit) const
{
    std::array<double, 3> low{}, high{};
    if (!SceneExtent(low, high))
        return false;
    double left = std::numeric_limits<double>::max(), right = -left, bottom = left, top = -left;
    for (int i = 0; i < 8; ++i) {
        const QPointF p = ProjectProbeWindowPoint(m_viewAngle, (i & 1) ? high[0] : low[0], (i & 2) ? high[1] : low[1],
                                                  (i & 4) ? high[2] : low[2]);
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        bottom = std::min(bottom, p.y());
        top = std::max(top, p.y());
    }
    fit.room = QRectF(area).adjusted(8, 8, -8, -8);
    if (fit.room.width() <= 0 || fit.room.height() <= 0)
        return false;
    fit.scale = std::min(fit.room.width() / std::max(right - left, 1e-3),
                         fit.room.height() / std::max(top - bottom, 1e-3));
    // Centred in the room.
    fit.dx = (fit.room.width() - (right - left) * fit.scale) / 2.0;
    fit.dy = (fit.room.height() - (top - bottom) * fit.scale) / 2.0;
    fit.left = left;
    fit.bottom = bottom;
    return true;
}

bool CG3DProbeWindow::GetProbeScreenPoint(int probe, QPointF& point) const
{
    SProbeWindowFit fit;
    if (probe < 0 || probe >= static_cast<int>(m_scene.size()) || !Fit(rect(), fit))
        return false;
    const Vector3& at = m_scene[static_cast<size_t>(probe)].position;
    const QPointF p = ProjectProbeWindowPoint(m_viewAngle, at[0], at[1], at[2]);
    point = QPointF(fit.room.left() + fit.dx + (p.x() - fit.left) * fit.scale,
                    fit.room.bottom() - fit.dy - (p.y() - fit.bottom) * fit.scale);
    return true;
}

int CG3DProbeWindow::FindProbeAt(const QPointF& point) const
{
    // Within the marker and a few pixels more.
    const double reach = (m_largeMarkers ? 5.0 : 3.0) + 4.0;
    int found = -1;
    double nearest = reach;
    for (int i = 0; i < static_cast<int>(m_scene.size()); ++i) {
        QPointF at;
        if (!GetProbeScreenPoint(i, at))
            continue;
        const double distance = std::hypot(at.x() - point.x(), at.y() - point.y());
        if (distance <= nearest) {
            nearest = distance;
            found = i;
        }
    }
    return found;
}

void CG3DProbeWindow::ReportMove()
{
    if (m_selectedProbe < 0 || m_selectedProbe >= static_cast<int>(m_scene.size()))
        return;
    const Vector3& at = m_scene[static_cast<size_t>(m_selectedProbe)].position;
    if (m_shelves != nullptr) {
        // The owner keeps probe-map places: millimetres and the shelf.
        const SProbeScenePlace& place = m_shelves->GetPlace(m_selectedProbe);
        double x = 0.0;
        double y = 0.0;
        SceneToProbe(m_shelves->GetBox(), place, x, y);
        if (m_probeMoved)
            m_probeMoved(m_selectedProbe, x, y, place.level);
    } else if (m_probeMoved) {
        m_probeMoved(m_selectedProbe, at[0], at[1], at[2]);
    }
    update();
}

void CG3DProbeWindow::MoveSelectedProbe(const QPoint& delta)
{
    SProbeWindowFit fit;
    if (m_model == nullptr || m_selectedProbe < 0 || m_selectedProbe >= static_cast<int>(m_scene.size()) ||
        !Fit(rect(), fit) || !(fit.scale > 0.0))
        return;
    // The drag undone through the view's turn, the shelf (Z) kept: across
    // the picture is x cos(yaw) - y sin(yaw), upwards sin(pitch) times
    // x sin(yaw) + y cos(yaw).
    const double yaw = m_viewAngle[0] * kProbeViewDegree;
    const double tilt = std::sin(m_viewAngle[1] * kProbeViewDegree);
    if (std::fabs(tilt) < 1e-6)
        return;
    const double across = delta.x() / fit.scale;
    const double up = -delta.y() / fit.scale / tilt;
    Vector3& at = m_scene[static_cast<size_t>(m_selectedProbe)].position;
    if (m_shelves != nullptr) {
        // On the rack: the marker's place in scene units, within its shelf
        // and as far as the owner lets it go.
        m_shelves->Select(m_selectedProbe);
        const SProbeScenePlace& place = m_shelves->GetPlace(m_selectedProbe);
        // A trolley's trays stand upright: its probes change columns with
        // the arrow keys only.
        if (m_shelves->GetBox().layout == 1)
            return;
        if (!m_shelves->DragTo(place.x + across * std::cos(yaw) + up * std::sin(yaw),
                               place.y - across * std::sin(yaw) + up * std::cos(yaw)))
            return;
        const ProbeSceneVector moved = ShelfMarkerPoint(m_shelves->GetBox(), m_shelves->GetPlace(m_selectedProbe));
        at = {moved[0], moved[1], moved[2]};
        ReportMove();
        return;
    }
    const double length = m_model->GetLength().GetMillimeters();
    const double breadth = m_model->GetWidth().GetMillimeters();
    at[0] = std::clamp(at[0] + across * std::cos(yaw) + up * std::sin(yaw), 0.0, std::max(length, 0.0));
    at[1] = std::clamp(at[1] - across * std::sin(yaw) + up * std::cos(yaw), 0.0, std::max(breadth, 0.0));
    ReportMove();
}

void CG3DProbeWindow::keyPressEvent(QKeyEvent* event)
{
    if (!m_probeMoving || m_model == nullptr || m_selectedProbe < 0 ||
        m_selectedProbe >= static_cast<int>(m_scene.size()) ||
        (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)) {
        COffscreenPictureWindow::keyPressEvent(event);
        return;
    }
    if (m_shelves != nullptr) {
        m_shelves->Select(m_selectedProbe);
        const SProbeScenePlace before = m_shelves->GetPlace(m_selectedProbe);
        // At the top or bottom shelf the marker stays where it is.
        if (!m_shelves->StepLevel(event->key() == Qt::Key_Up ? 1 : -1) ||
            m_shelves->GetPlace(m_selectedProbe) == before)
            return;
        const ProbeSceneVector moved = ShelfMarkerPoint(m_shelves->GetBox(), m_shelves->GetPlace(m_selectedProbe));
        m_scene[static_cast<size_t>(m_selectedProbe)].position = {moved[0], moved[1], moved[2]};
        ReportMove();
        return;
    }
    // A shelf (a kiln's level) up or down, within the load's shelves.
    const int shelves = std::max(1, m_mode == 1 ? m_model->GetGridLayerCount() : m_model->GetLayerCount());
    Vector3& at = m_scene[static_cast<size_t>(m_selectedProbe)].position;
    const double shelf = std::clamp(std::round(at[2]) + (event->key() == Qt::Key_Up ? 1.0 : -1.0), 0.0,
                                    static_cast<double>(shelves - 1));
    if (shelf == at[2])
        return;
    at[2] = shelf;
    ReportMove();
}

void CG3DProbeWindow::mousePressEvent(QMouseEvent* event)
{
    m_dragFrom = event->pos();
    if (m_probeMoving && !m_lButtonUp && m_hasView && event->button() == Qt::LeftButton) {
        m_selectedProbe = FindProbeAt(event->pos());
        if (m_selectedProbe >= 0) {
            setFocus(Qt::MouseFocusReason);
            if (m_probeClicked)
                m_probeClicked(m_selectedProbe);
        }
    }
    COffscreenPictureWindow::mousePressEvent(event);
}

void CG3DProbeWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint delta = event->pos() - m_dragFrom;
    // A picked probe follows the mouse.
    if (m_probeMoving && m_selectedProbe >= 0) {
        m_dragFrom = event->pos();
        MoveSelectedProbe(delta);
        return;
    }
    // Dragging turns an interactive view: across about the vertical, up and
    // down about the cross axis.
    if (!m_interactive)
        return;
    m_dragFrom = event->pos();
    m_viewAngle[0] += delta.x() * 0.5;
    m_viewAngle[1] = std::clamp(m_viewAngle[1] + delta.y() * 0.5, -89.0, 89.0);
    update();
}

void CG3DProbeWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_lButtonUp)
        m_lButtonUp(*this);
    COffscreenPictureWindow::mouseReleaseEvent(event);
}

CG3DProbeWindow::~CG3DProbeWindow() = default;

QColor CG3DProbeWindow::BackgroundColour() const
{
    return m_printMode ? QColor(Qt::white) : palette().color(QPalette::Window);
}

void CG3DProbeWindow::Draw(QPainter& painter, const QRect& area) const
{
    if (!m_hasView)
        return;
    DrawScene(painter, area);
    if (m_drawn)
        m_drawn(*this);
}

void CG3DProbeWindow::DrawScene(QPainter& painter, const QRect& area) const
{
    const CProcessFile* file = m_run != nullptr ? m_run->GetProcessFile() : nullptr;
    const CProduct* product = m_model != nullptr ? m_model : file != nullptr ? file->GetProduct() : nullptr;
    std::array<double, 3> low{}, high{};
    if (product == nullptr || !SceneExtent(low, high))
        return;

    // The box's corners and the probes, projected, then fitted to the area.
    std::vector<QPointF> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(ProjectProbeWindowPoint(m_viewAngle, (i & 1) ? high[0] : low[0], (i & 2) ? high[1] : low[1],
                                                  (i & 4) ? high[2] : low[2]));
    std::vector<QPointF> probes;
    std::vector<QColor> colours;
    if (m_model != nullptr) {
        for (const SSceneProbe& probe : m_scene) {
            probes.push_back(ProjectProbeWindowPoint(m_viewAngle, probe.position[0], probe.position[1], probe.position[2]));
            colours.push_back(QColor(GetRValue(probe.colour), GetGValue(probe.colour), GetBValue(probe.colour)));
        }
    } else {
        for (int i = 0; i < product->GetProbeMapEntryCount(); ++i) {
            const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
            probes.push_back(ProjectProbeWindowPoint(m_viewAngle, entry->GetX().GetMillimeters(),
                                                     entry->GetY().GetMillimeters(), entry->GetZ().GetMillimeters()));
            colours.push_back(QColor(0xD3, 0x2F, 0x2F));
        }
    }
    SProbeWindowFit fit;
    if (!Fit(area, fit))
        return;
    auto place = [&fit](const QPointF& p) {
        return QPointF(fit.room.left() + fit.dx + (p.x() - fit.left) * fit.scale,
                       fit.room.bottom() - fit.dy - (p.y() - fit.bottom) * fit.scale);
    };
    if (m_shelves != nullptr)
        DrawShelves(painter, [this, &place](double x, double y, double z) {
            return place(ProjectProbeWindowPoint(m_viewAngle, x, y, z));
        });

    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    painter.setPen(QPen(m_kiln ? QColor(0x8D, 0x6E, 0x63) : QColor(0x42, 0x42, 0x42), 1));
    if (m_shelves == nullptr)
        for (const auto& edge : kEdges)
            painter.drawLine(place(corners[edge[0]]), place(corners[edge[1]]));
    if (m_alternateView) {
        // The alternate view shades the top of the load.
        const QPolygonF top({place(corners[4]), place(corners[5]), place(corners[7]), place(corners[6])});
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xB0, 0xBE, 0xC5, 96));
        painter.drawPolygon(top);
    }
    const double radius = m_largeMarkers ? 5.0 : 3.0;
    for (size_t i = 0; i < probes.size(); ++i) {
        const QPointF at = place(probes[i]);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours[i]);
        painter.drawEllipse(at, radius, radius);
        if (m_groupVisible) {
            painter.setPen(Qt::black);
            painter.drawText(at + QPointF(radius + 1, -radius - 1), QString::number(static_cast<int>(i) + 1));
        }
    }
}

void CG3DProbeWindow::DrawShelves(QPainter& painter, const std::function<QPointF(double, double, double)>& place) const
{
    const SProbeSceneBox& box = m_shelves->GetBox();
    if (box.layout == 1) {
        DrawTrolley(painter, place);
        return;
    }
    const double w = box.width / 2.0;
    const double d = box.depth / 2.0;
    const double postSize = 0.8 * std::min(0.05 * box.width, 0.05 * box.height);
    const double wPost = w - postSize / 2.0;
    const double dPost = d - postSize / 2.0;
    // The rack's grey posts at its corners, floor to top.
    painter.setPen(QPen(QColor(0x99, 0x99, 0x99), std::max(2.0, postSize * 0.3), Qt::SolidLine, Qt::RoundCap));
    for (const auto& corner : {std::array<double, 2>{wPost, dPost}, std::array<double, 2>{wPost, -dPost},
                               std::array<double, 2>{-wPost, -dPost}, std::array<double, 2>{-wPost, dPost}})
        painter.drawLine(place(corner[0], corner[1], -box.height / 2.0), place(corner[0], corner[1], box.height / 2.0));
    // The shelves from the bottom up: the lowest light green, the others
    // white; each a slab one shelf thick.
    const double thickness = ProbeSceneShelfThickness(box);
    const std::vector<double> heights = ProbeSceneLevelHeights(box);
    for (size_t level = 0; level < heights.size(); ++level) {
        const QColor colour = level == 0 ? QColor(0x99, 0xFF, 0x99) : QColor(Qt::white);
        for (const double z : {heights[level] - thickness, heights[level]}) {
            const QPolygonF slab({place(-w, -d, z), place(w, -d, z), place(w, d, z), place(-w, d, z)});
            painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
            painter.setBrush(colour);
            painter.drawPolygon(slab);
        }
    }
}

void CG3DProbeWindow::DrawTrolley(QPainter& painter, const std::function<QPointF(double, double, double)>& place) const
{
    const SProbeSceneBox& box = m_shelves->GetBox();
    // The grey base plate.
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    painter.setBrush(QColor(0x99, 0x99, 0x99));
    painter.drawPolygon(QPolygonF({place(-1.7, -1.2, -0.6), place(1.7, -1.2, -0.6), place(1.7, 1.2, -0.6),
                                   place(-1.7, 1.2, -0.6)}));
    // The beige upright trays, one per column and row.
    const double pitch = ProbeSceneColumnPitch(box);
    const double across = 0.6 * 3.0 / box.columns;
    const double along = 0.9 * 2.0 / box.rows;
    painter.setBrush(QColor(0xF2, 0xDE, 0xA3));
    for (int row = 1; row <= box.rows; ++row)
        for (int column = 0; column < box.columns; ++column) {
            const double x = -1.5 + column * pitch;
            const double y = 1.04 - row * 2.0 / box.rows;
            for (const double side : {x, x + across})
                painter.drawPolygon(QPolygonF({place(side, y, -0.5), place(side, y + along, -0.5),
                                               place(side, y + along, 0.5), place(side, y, 0.5)}));
        }
}
