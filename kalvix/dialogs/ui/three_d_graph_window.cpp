/*
 * Turns probe lines into a picture of a box seen in perspective, painted with QPainter. SetLines
 * reduces the lines and gives them to the model, which works out range, ticks and fit; held keys,
 * the mouse and the swing then change only the model. DrawScene reads the model back and sends the
 * walls, grid, lines and labels through ProjectPoint, which combines the model's turn and camera
 * with the aspect and focal length set by SetProjection. There is no depth test, so the order of
 * drawing decides what covers what.
 */
#include "kalvix/dialogs/ui/three_d_graph_window.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/wide_segments.h"

#include <QHideEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QPainter>
#include <QLineF>
#include <QPolygonF>
#include <QVector>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace three_d_graph_window {
// This is the vertical angle: ProjectPoint uses the focal length as it is for y and divides it by
// the aspect for x.
constexpr double kFieldOfViewDegrees = 35.0;
// Points less than this far in front of the eye are refused, which keeps the perspective division
// away from zero and from points behind the viewer.
constexpr double kNearPlane = 0.12;
// Dashes of the grid: 0.6 long with 0.6 gaps, the first 0.36 from the edge.
constexpr float kDashLength = 0.6f;
constexpr float kDashStart = 0.36f;
// Shifts the grid off the faces into the box: up from the floor, towards -z from the back wall and
// towards +x from the side wall.
constexpr float kGridLift = 0.045f;

// The colours of the box, as the window's colour records give them.
constexpr COLORREF kGridColour = 0x000000;
constexpr COLORREF kEdgeColour = 0xD0D0D0;
// A COLORREF has red in its lowest byte, so this is red 225, green 210, blue 210.
constexpr COLORREF kWallColour = 0xD2D2E1;

// Uses the base class's conversion, always fully opaque, so that a colour record gives the same
// colour here as elsewhere in the window classes.
QColor ColourOf(COLORREF colour)
{
    float rgba[4];
    C3DWindow::ColorToRGBA(colour, 1.0f, rgba);
    return QColor::fromRgbF(rgba[0], rgba[1], rgba[2], rgba[3]);
}
} // namespace three_d_graph_window

C3DGraphWindow::C3DGraphWindow(QWidget* parent, Clock clock) : C3DWindow(parent, std::move(clock))
{
    m_model.ResetCamera();
}

// Stopped here and not left to the base destructor, because by then the model is gone and virtual
// calls no longer reach this class.
C3DGraphWindow::~C3DGraphWindow()
{
    StopAnimation();
}

void C3DGraphWindow::ClearLines()
{
    m_lines.clear();
    m_model.RemoveAllLines();
    m_model.ComputeDataRange();
    update();
}

// The common time range must be known before any line is reduced, so that all lines are cut over
// the same span. The range, the ticks and the fit follow in that order once the model has its
// lines. DrawScene takes the model's times and values directly as box coordinates, while m_lines
// keeps the data as it was handed over.
void C3DGraphWindow::SetLines(std::vector<C3DGraphLine> lines)
{
    m_lines = std::move(lines);
    // Each line cut to the box's resolution along its time axis, once.
    const S3DDataRange range = Compute3DDataRange(m_lines);
    m_model.RemoveAllLines();
    for (const C3DGraphLine& line : m_lines)
        m_model.AddLine(Reduce3DGraphLine(line, range.timeMin, range.timeMax, kTimeSteps));
    m_model.ComputeDataRange();
    const IAppServices* app = GetAppServices();
    // The window's own formatter comes first, then the program's; without application services
    // there may be none. It is looked up only here, so one set later shows at the next SetLines.
    const CUnitsFormatter* formatter = m_formatter != nullptr ? m_formatter
                                       : app != nullptr      ? app->GetUnitsFormatter()
                                                             : nullptr;
    // Copies, so that the formats filled in below do not stay in the members and a different
    // formatter can take effect next time.
    C3DGraphModel::LabelFormat value = m_valueLabel;
    C3DGraphModel::LabelFormat time = m_timeLabel;
    if (formatter != nullptr && !value)
        value = [formatter](double v) { return formatter->FormatValue(v, 1); };
    // The time arrives as a double in milliseconds; the cast drops any fraction.
    if (formatter != nullptr && !time)
        time = [formatter](double ms) { return formatter->FormatTime(static_cast<std::int64_t>(ms)); };
    m_model.BuildAxisTicks(value, time);
    m_model.FitDataToBox();
    update();
}

void C3DGraphWindow::showEvent(QShowEvent* event)
{
    C3DWindow::showEvent(event);
    StartAnimation();
}

void C3DGraphWindow::hideEvent(QHideEvent* event)
{
    StopAnimation();
    C3DWindow::hideEvent(event);
}

void C3DGraphWindow::SetTitle(const std::string& title)
{
    SetCaption(title);
    update();
}


void C3DGraphWindow::SetActive(BOOL active)
{
    if (active)
        StartAnimation();
    else
        StopAnimation();
}

// Collects all held keys into one mask, so that several work together: W and D held give k3DKeyW |
// k3DKeyD in a single call. With no key held the model is not called.
void C3DGraphWindow::ProcessInput()
{
    if (!IsInputActive())
        return;
    static const std::pair<int, unsigned> kGraphKeys[] = {
        {Qt::Key_W, k3DKeyW}, {Qt::Key_S, k3DKeyS}, {Qt::Key_A, k3DKeyA}, {Qt::Key_D, k3DKeyD},
        {Qt::Key_Q, k3DKeyQ}, {Qt::Key_E, k3DKeyE}, {Qt::Key_T, k3DKeyT}, {Qt::Key_Y, k3DKeyY},
        {Qt::Key_R, k3DKeyR}, {Qt::Key_F, k3DKeyF}, {Qt::Key_G, k3DKeyG}, {Qt::Key_X, k3DKeyX},
        {Qt::Key_Z, k3DKeyZ}};
    unsigned held = 0;
    for (const auto& key : kGraphKeys)
        if (IsKeyHeld(key.first))
            held |= key.second;
    if (held != 0)
        m_model.ProcessKeys(held, GetFramesPerSecond(), Now() * 1000.0);
}

// Passes the time step to the model, together with whether the mouse is dragging. When the model
// reports a pause the clock is marked afresh; otherwise the waiting time would count as motion in
// the next step.
void C3DGraphWindow::Animate(double seconds)
{
    // The pause at an end of the swing is not passed on.
    if (m_model.Animate(seconds, IsDragging())) {
        GetElapsed();
        MarkTime();
    }
}

// The flag is ignored, as the view is always in perspective. A window of 800 by 400 gives an
// aspect of 2 and a focal length of about 3.17, which is 1 / tan(17.5 degrees). The height is
// raised to at least 1 against division by zero. ProjectPoint reads the window's size afresh but
// the aspect from here, so this has to run again after a resize.
void C3DGraphWindow::SetProjection(bool)
{
    m_aspect = static_cast<double>(GetViewportWidth()) / std::max(GetViewportHeight(), 1);
    m_focal = 1.0 / std::tan(three_d_graph_window::kFieldOfViewDegrees / 2.0 * std::numbers::pi / 180.0);
}

void C3DGraphWindow::TrackMouse(const QPoint& point)
{
    m_model.TrackMouse(point.x(), point.y(), IsDragging());
}

void C3DGraphWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_model.ToggleSwing();
    C3DWindow::mouseDoubleClickEvent(event);
}

bool C3DGraphWindow::ProjectPoint(float x, float y, float z, QPointF& point) const
{
    // Turned by the yaw about the vertical, then by the pitch about x, then
    // moved by the camera; seen in a perspective of 35 degrees.
    const double yaw = m_model.yaw * std::numbers::pi / 180.0;
    const double pitch = m_model.pitch * std::numbers::pi / 180.0;
    // Filled from a const method, hence mutable. The initial values already fit a turn of 0 and 0,
    // so the first call needs no special case.
    if (yaw != m_turn.yaw || pitch != m_turn.pitch)
        m_turn = {yaw, pitch, std::cos(yaw), std::sin(yaw), std::cos(pitch), std::sin(pitch)};
    const double x1 = x * m_turn.cosYaw + z * m_turn.sinYaw;
    const double z1 = -x * m_turn.sinYaw + z * m_turn.cosYaw;
    const double y2 = y * m_turn.cosPitch - z1 * m_turn.sinPitch;
    const double z2 = y * m_turn.sinPitch + z1 * m_turn.cosPitch;
    const double ex = x1 + m_model.cameraX;
    const double ey = y2 + m_model.cameraY;
    const double ez = z2 + m_model.cameraZ;
    // The eye looks along -z, so -ez is the distance ahead. On false the point is left unset, and
    // callers must drop whatever they were about to draw.
    if (-ez < three_d_graph_window::kNearPlane)
        return false;
    const double halfWidth = GetViewportWidth() / 2.0;
    const double halfHeight = GetViewportHeight() / 2.0;
    // Example: in an 800 by 400 window, a point 10 ahead and 1 to the right lands at x = 400 +
    // 3.17 / 2 / 10 * 400, about 463. One unit up also moves it by 63 pixels, so shapes keep their
    // proportions. The y term is subtracted because window coordinates grow downwards.
    point.setX(halfWidth + m_focal / m_aspect * ex / -ez * halfWidth);
    point.setY(halfHeight - m_focal * ey / -ez * halfHeight);
    return true;
}

// Draws along one axis, 0 for x, 1 for y, 2 for z, from the given point; extent is the positive
// length of the box that way. With 4.0 there are 6 / 2 + 1 = 4 dashes, starting at 0.36, 1.56,
// 2.76 and 3.96, the last cut off at 4.0.
void C3DGraphWindow::DrawDashedLine(QPainter& painter, const float from[3], int axis, float extent)
{
    // trunc(extent / 0.6) / 2 + 1 dashes, the last one ending at the edge.
    const int dashes = static_cast<int>(extent / three_d_graph_window::kDashLength) / 2 + 1;
    for (int i = 0; i < dashes; ++i) {
        const float start = three_d_graph_window::kDashStart + 2.0f * three_d_graph_window::kDashLength * i;
        // The count can be one too many: 2.5 gives 3 dashes, but the third would start at 2.76,
        // beyond the edge.
        if (start >= extent)
            break;
        const float end = std::min(start + three_d_graph_window::kDashLength, extent);
        float a[3] = {from[0], from[1], from[2]};
        float b[3] = {from[0], from[1], from[2]};
        // Along the depth the box runs towards -z.
        const float sign = axis == 2 ? -1.0f : 1.0f;
        a[axis] += sign * start;
        b[axis] += sign * end;
        QPointF p, q;
        if (ProjectPoint(a[0], a[1], a[2], p) && ProjectPoint(b[0], b[1], b[2], q))
            painter.drawLine(p, q);
    }
}

// The letters scale with the box: the height of one box unit on the screen sets the font size. A
// unit of 45 pixels gives 31 at scale 1 and 15 at scale 0.5, and the result is kept between 6 and
// 48. A point that cannot be projected gets no text.
void C3DGraphWindow::DrawText(QPainter& painter, float x, float y, float z, const std::string& text, double scale,
                              bool centred)
{
    QPointF at;
    if (text.empty() || !ProjectPoint(x, y, z, at))
        return;
    // One box unit high, seen at its distance.
    QPointF above;
    const double unit = ProjectPoint(x, y + 1.0f, z, above) ? std::abs(at.y() - above.y()) : 10.0;
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::clamp(static_cast<int>(unit * scale * 0.7), 6, 48));
    painter.setFont(font);
    const QString shown = kalvix::ui::ToQString(std::string_view(text));
    // Measured after the font is set, since the width depends on the size just chosen.
    const double width = painter.fontMetrics().horizontalAdvance(shown);
    // The y given to drawText is the baseline; half the font size below the point puts the letters
    // roughly level with it.
    painter.drawText(QPointF(centred ? at.x() - width / 2.0 : at.x(), at.y() + font.pixelSize() / 2.0), shown);
}

// Paints from back to front: background, walls, grid, edge bars, probe lines, labels, names,
// caption. Later items cover earlier ones from every angle, so the lines stay visible over the
// walls, and among themselves the later probe lies on top.
void C3DGraphWindow::DrawScene(QPainter& painter)
{
    using three_d_graph_window::ColourOf;
    using three_d_graph_window::kGridLift;
    painter.fillRect(QRect(0, 0, GetViewportWidth(), GetViewportHeight()), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const float w = m_model.width;
    const float h = m_model.height;
    const float d = m_model.depth;
    // Projects a face's corners; if one of them is refused the whole face is left out, not
    // clipped.
    auto polygon = [this](std::initializer_list<std::array<float, 3>> corners, QPolygonF& made) {
        made.clear();
        for (const auto& c : corners) {
            QPointF p;
            if (!ProjectPoint(c[0], c[1], c[2], p))
                return false;
            made << p;
        }
        return true;
    };
    // The walls: the side wall at x = 0, the back wall at z = 0, the floor.
    const QColor wall = ColourOf(three_d_graph_window::kWallColour);
    QPolygonF face;
    painter.setPen(Qt::NoPen);
    if (polygon({{0, 0, 0}, {0, h, 0}, {0, h, -d}, {0, 0, -d}}, face)) {
        painter.setBrush(wall.darker(110));
        painter.drawPolygon(face);
    }
    if (polygon({{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}}, face)) {
        painter.setBrush(wall);
        painter.drawPolygon(face);
    }
    if (polygon({{0, 0, 0}, {w, 0, 0}, {w, 0, -d}, {0, 0, -d}}, face)) {
        painter.setBrush(wall.darker(120));
        painter.drawPolygon(face);
    }
    // The dashed grid, majors wide and minors thin.
    const S3DAxisTicks& timeTicks = m_model.GetTimeTicks();
    const S3DAxisTicks& valueTicks = m_model.GetValueTicks();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int pass = 0; pass < 2; ++pass) {
        painter.setPen(QPen(ColourOf(three_d_graph_window::kGridColour), pass == 0 ? 2.0 : 1.0));
        for (float t : pass == 0 ? timeTicks.majorsInBox : timeTicks.minorsInBox) {
            // A time tick gives one line, across the floor. A value tick below gives two: one
            // across the back wall and one running into the depth along the side wall.
            const float from[3] = {0, kGridLift, -t};
            DrawDashedLine(painter, from, 0, w);
        }
        for (float v : pass == 0 ? valueTicks.majorsInBox : valueTicks.minorsInBox) {
            const float back[3] = {0, v, -kGridLift};
            DrawDashedLine(painter, back, 0, w);
            const float side[3] = {kGridLift, v, 0};
            DrawDashedLine(painter, side, 2, d);
        }
    }
    // The grey edge bars.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ColourOf(three_d_graph_window::kEdgeColour), 3.0, Qt::SolidLine, Qt::FlatCap));
    // Six of the box's twelve edges: the first three meet at the origin, the other three at the
    // opposite corner (w, h, -d).
    const std::array<std::array<float, 6>, 6> bars{{{0, 0, 0, w, 0, 0},
                                                     {0, 0, 0, 0, h, 0},
                                                     {0, 0, 0, 0, 0, -d},
                                                     {w, h, 0, w, h, -d},
                                                     {0, h, -d, w, h, -d},
                                                     {w, 0, -d, w, h, -d}}};
    for (const auto& bar : bars) {
        QPointF p, q;
        if (ProjectPoint(bar[0], bar[1], bar[2], p) && ProjectPoint(bar[3], bar[4], bar[5], q))
            painter.drawLine(p, q);
    }
    // The probes' lines, each in its own plane: segments two pixels wide
    // without smoothing, filled straight into the frame (a frame holds tens
    // of thousands of them).
    painter.setRenderHint(QPainter::Antialiasing, false);
    const std::vector<C3DGraphLine>& lines = m_model.GetLines();
    QVector<QLineF> segments;
    for (size_t i = 0; i < lines.size(); ++i) {
        const C3DGraphLine& line = lines[i];
        const float x = m_model.LineX(static_cast<int>(i));
        // Guards against a line whose times and values differ in number.
        const size_t count = std::min(line.times.size(), line.values.size());
        segments.clear();
        segments.reserve(static_cast<int>(count));
        QPointF previous;
        bool hasPrevious = false;
        for (size_t k = 0; k < count; ++k) {
            QPointF p;
            if (!ProjectPoint(x, line.values[k], -line.times[k], p)) {
                // Breaks the line, so that the points on either side of a refused stretch are not
                // joined.
                hasPrevious = false;
                continue;
            }
            // Points that fall on the same pixel add nothing.
            if (hasPrevious && std::abs(p.x() - previous.x()) < 0.5 && std::abs(p.y() - previous.y()) < 0.5)
                continue;
            if (hasPrevious)
                segments.append(QLineF(previous, p));
            previous = p;
            hasPrevious = true;
        }
        kalvix::ui::DrawWideSegments(painter, segments.constData(), segments.size(), 2.0, ColourOf(line.colour));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The axes' labels in cyan.
    painter.setPen(QColor(0, 240, 255));
    const float o = 0.05f * w;
    for (size_t k = 0; k < timeTicks.majorsInBox.size() && k < timeTicks.labels.size(); ++k)
        DrawText(painter, w + o, 0, -timeTicks.majorsInBox[k], timeTicks.labels[k], 1.0, true);
    for (size_t k = 0; k < valueTicks.majorsInBox.size() && k < valueTicks.labels.size(); ++k) {
        // The lowest value label on this side is left out when it is less than 0.08 above the
        // floor, where the time labels stand in the same column beside the box. The other side has
        // no time labels and shows it regardless.
        if (k > 0 || valueTicks.majorsInBox[k] >= 0.08f)
            DrawText(painter, w + o, valueTicks.majorsInBox[k], 0, valueTicks.labels[k], 1.0, true);
        DrawText(painter, 0, valueTicks.majorsInBox[k], -(d + o), valueTicks.labels[k], 1.0, true);
    }
    // The names at the ends of the lines.
    if (m_model.showLineNames)
        for (size_t i = 0; i < lines.size(); ++i) {
            const C3DGraphLine& line = lines[i];
            if (line.times.empty() || line.values.empty() || line.name.empty())
                continue;
            painter.setPen(ColourOf(line.colour));
            // The name begins just beyond the line's last point, at half the size of the axis
            // labels. LineX takes the line's index, so empty lines are skipped without renumbering
            // the rest.
            DrawText(painter, m_model.LineX(static_cast<int>(i)), line.values.back(),
                     -(line.times.back() + 0.02f * w), line.name, 0.5, false);
        }
    if (!GetCaption().empty())
        DrawOverlay(painter);
}

// The caption is placed in the box's space, a tenth of its height above the top and halfway into
// its depth, so it turns and shrinks with the box instead of staying fixed in the window.
void C3DGraphWindow::DrawOverlay(QPainter& painter)
{
    painter.setPen(QColor(255, 240, 0));
    DrawText(painter, 0, 1.1f * m_model.height, -m_model.depth / 2.0f, GetCaption(), 0.5, true);
}
