#include "kalvix/dialogs/ui/g3d_probe_window.h"

#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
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

}  // namespace

CG3DProbeWindow::CG3DProbeWindow(BOOL useOpenGLBuffer) : m_useOpenGLBuffer(useOpenGLBuffer) {}

CG3DProbeWindow::~CG3DProbeWindow() = default;

QColor CG3DProbeWindow::BackgroundColour() const
{
    return m_printMode ? QColor(Qt::white) : palette().color(QPalette::Window);
}

void CG3DProbeWindow::Draw(QPainter& painter, const QRect& area) const
{
    const CProcessFile* file = m_run != nullptr ? m_run->GetProcessFile() : nullptr;
    const CProduct* product = file != nullptr ? file->GetProduct() : nullptr;
    if (product == nullptr)
        return;
    const double length = std::max(product->GetLength().GetMillimeters(), 1e-3);
    const double breadth = std::max(product->GetWidth().GetMillimeters(), 1e-3);
    const double height = std::max(product->GetThickness().GetMillimeters(), 1e-3);

    // The box's corners and the probes, projected, then fitted to the area.
    std::vector<QPointF> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(ProjectProbeWindowPoint(m_viewAngle, (i & 1) ? length : 0.0, (i & 2) ? breadth : 0.0,
                                                  (i & 4) ? height : 0.0));
    std::vector<QPointF> probes;
    for (int i = 0; i < product->GetProbeMapEntryCount(); ++i) {
        const CProbeMapEntry* entry = product->GetProbeMapEntry(i);
        probes.push_back(ProjectProbeWindowPoint(m_viewAngle, entry->GetX().GetMillimeters(),
                                                 entry->GetY().GetMillimeters(), entry->GetZ().GetMillimeters()));
    }
    double left = std::numeric_limits<double>::max(), right = -left, bottom = left, top = -left;
    for (const QPointF& p : corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        bottom = std::min(bottom, p.y());
        top = std::max(top, p.y());
    }
    const QRectF room = QRectF(area).adjusted(8, 8, -8, -8);
    if (room.width() <= 0 || room.height() <= 0)
        return;
    const double scale = std::min(room.width() / std::max(right - left, 1e-3), room.height() / std::max(top - bottom, 1e-3));
    // Centred in the room.
    const double dx = (room.width() - (right - left) * scale) / 2.0;
    const double dy = (room.height() - (top - bottom) * scale) / 2.0;
    auto place = [&](const QPointF& p) {
        return QPointF(room.left() + dx + (p.x() - left) * scale, room.bottom() - dy - (p.y() - bottom) * scale);
    };

    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    painter.setPen(QPen(m_kiln ? QColor(0x8D, 0x6E, 0x63) : QColor(0x42, 0x42, 0x42), 1));
    for (const auto& edge : kEdges)
        painter.drawLine(place(corners[edge[0]]), place(corners[edge[1]]));
    painter.setBrush(QColor(0xD3, 0x2F, 0x2F));
    for (size_t i = 0; i < probes.size(); ++i) {
        const QPointF at = place(probes[i]);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(at, 3.0, 3.0);
        painter.setPen(Qt::black);
        painter.drawText(at + QPointF(4, -4), QString::number(static_cast<int>(i) + 1));
    }
}
