#include "kalvix/prediction/ui/g_noded_pcb_window.h"

#include "kalvix/prediction/board/component_definition.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/nodes/logical_node.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

CGNodedPcbWindow::CGNodedPcbWindow(BOOL useOpenGLBuffer) : m_useOpenGLBuffer(useOpenGLBuffer)
{
    SetSceneStyle(useOpenGLBuffer ? 1 : 0);
    m_switches[kSwitchNodeGrid] = m_switches[kSwitchProbes] = m_switches[kSwitchOutline] = TRUE;
}

CGNodedPcbWindow::~CGNodedPcbWindow() = default;

void CGNodedPcbWindow::SetDisplaySwitch(int index, BOOL on)
{
    if (index >= 0 && index < kSwitchCount)
        m_switches[static_cast<size_t>(index)] = on ? TRUE : FALSE;
}

BOOL CGNodedPcbWindow::GetDisplaySwitch(int index) const
{
    return index >= 0 && index < kSwitchCount ? m_switches[static_cast<size_t>(index)] : FALSE;
}

void CGNodedPcbWindow::SetProduct(const CNodedPcb* product, int redraw, int probeCount)
{
    m_product = product;
    m_probeCount = probeCount;
    if (redraw)
        RefreshScene();
}

void CGNodedPcbWindow::RotateBoard()
{
    m_orientation = (m_orientation + 3) % 4;
    RefreshScene();
}

void CGNodedPcbWindow::SetTimeIndex(int index)
{
    m_timeIndex = index;
    update();
}

QColor CGNodedPcbWindow::ColourOfTemperature(double t)
{
    const double f = std::clamp((t - 20.0) / 240.0, 0.0, 1.0);
    // Blue to green over the first half, green to red over the second.
    if (f < 0.5)
        return QColor(0, static_cast<int>(510 * f), static_cast<int>(255 * (1 - 2 * f)));
    return QColor(static_cast<int>(510 * (f - 0.5)), static_cast<int>(255 * (2 - 2 * f)), 0);
}

QTransform CGNodedPcbWindow::ViewTransform(const QRect& area) const
{
    // The board keeps its proportions inside the area, length across; a
    // quarter turn swaps them, and the view may be zoomed or seen from below.
    const QPointF centre = QRectF(area).center();
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.scale(GetViewScale() * (m_viewFromBelow ? -1.0 : 1.0), GetViewScale());
    transform.rotate(-90.0 * m_orientation);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

QRect CGNodedPcbWindow::BoardRect(const QRect& area) const
{
    const bool turned = m_orientation % 2 != 0;
    const QRect view = turned ? QRect(0, 0, area.height(), area.width()) : area;
    QRect room = view.adjusted(4, 4, -4, -4);
    room.moveCenter(area.center());
    const double length = std::max(m_product->GetLength().GetMillimeters(), 1e-3);
    const double breadth = std::max(m_product->GetWidth().GetMillimeters(), 1e-3);
    if (room.width() <= 0 || room.height() <= 0)
        return QRect();
    const double scale = std::min(room.width() / length, room.height() / breadth);
    const int w = std::max(1, static_cast<int>(length * scale));
    const int h = std::max(1, static_cast<int>(breadth * scale));
    return QRect(room.left() + (room.width() - w) / 2, room.top() + (room.height() - h) / 2, w, h);
}

void CGNodedPcbWindow::Draw(QPainter& painter, const QRect& area) const
{
    if (m_product == nullptr)
        return;
    painter.save();
    painter.setTransform(ViewTransform(area), true);
    DrawBoard(painter, BoardRect(area));
    painter.restore();
}

bool CGNodedPcbWindow::BoardPointAt(const QPointF& point, double& x, double& y) const
{
    if (m_product == nullptr)
        return false;
    const QRect board = BoardRect(rect());
    bool invertible = false;
    const QTransform back = ViewTransform(rect()).inverted(&invertible);
    if (board.isEmpty() || !invertible)
        return false;
    const QPointF on = back.map(point);
    const double length = m_product->GetLength().GetMillimeters();
    const double breadth = m_product->GetWidth().GetMillimeters();
    x = (on.x() - board.left()) / board.width() * length;
    y = (on.y() - board.top()) / board.height() * breadth;
    return x >= 0 && y >= 0 && x <= length && y <= breadth;
}

bool CGNodedPcbWindow::GetMarkerCentre(int probe, QPointF& point) const
{
    int rows = 0, columns = 0, row = 0, column = 0;
    if (m_product == nullptr || probe < 0 || probe >= m_product->GetProbeMapEntryCount())
        return false;
    m_product->GetGridSize(rows, columns);
    const QRect board = BoardRect(rect());
    if (rows <= 0 || columns <= 0 || board.isEmpty() || !m_product->GetProbeNode(probe, row, column) || row < 0 ||
        column < 0)
        return false;
    const double rowStep = static_cast<double>(board.width()) / rows;
    const double columnStep = static_cast<double>(board.height()) / columns;
    const QRectF cell(board.left() + row * rowStep, board.top() + column * columnStep, std::max(rowStep, 4.0),
                      std::max(columnStep, 4.0));
    point = ViewTransform(rect()).map(cell.center());
    return true;
}

int CGNodedPcbWindow::FindMarkerAt(const QPointF& point) const
{
    const int probes = m_product == nullptr ? 0
                       : m_probeCount > 0  ? std::min(m_probeCount, m_product->GetProbeMapEntryCount())
                                           : m_product->GetProbeMapEntryCount();
    // Within a few pixels of the marker's middle, the nearest.
    int found = -1;
    double nearest = 6.0 + 1e-9;
    for (int i = 0; i < probes; ++i) {
        QPointF at;
        if (!GetMarkerCentre(i, at))
            continue;
        const double distance = std::hypot(at.x() - point.x(), at.y() - point.y());
        if (distance < nearest) {
            nearest = distance;
            found = i;
        }
    }
    return found;
}

void CGNodedPcbWindow::mousePressEvent(QMouseEvent* event)
{
    m_draggedProbe = m_markerDragging && m_showProbes && event->button() == Qt::LeftButton
                         ? FindMarkerAt(event->pos())
                         : -1;
    CGPcbWindow::mousePressEvent(event);
}

void CGNodedPcbWindow::mouseMoveEvent(QMouseEvent* event)
{
    double x = 0, y = 0;
    if (m_draggedProbe >= 0 && (event->buttons() & Qt::LeftButton) && BoardPointAt(event->pos(), x, y)) {
        if (m_markerDragged)
            m_markerDragged(m_draggedProbe, x, y);
        update();
        return;
    }
    CGPcbWindow::mouseMoveEvent(event);
}

void CGNodedPcbWindow::DrawBoard(QPainter& painter, const QRect& board) const
{
    if (board.isEmpty())
        return;
    if (m_showBoard && !m_boardOutlineOnly)
        painter.fillRect(board, QColor(0x2E, 0x7D, 0x32));
    int blockRows = 0, blockColumns = 0, blockSize = 0;
    if (m_nodeValue && m_product->GetDisplayBlockInfo(blockRows, blockColumns, blockSize) && blockRows > 0 &&
        blockColumns > 0) {
        // Block rows run along the length, the last to enter at the left.
        const double across = static_cast<double>(board.width()) / blockRows;
        const double down = static_cast<double>(board.height()) / blockColumns;
        for (int y = 0; y < blockRows; ++y)
            for (int x = 0; x < blockColumns; ++x) {
                double value = std::numeric_limits<double>::quiet_NaN();
                if (m_nodeValue(kValueRequest, x, y, &value) != 2 || std::isnan(value))
                    continue;
                painter.fillRect(QRectF(board.left() + y * across, board.top() + x * down, across, down),
                                 ColourOfTemperature(value));
            }
    }
    if (m_switches[kSwitchOutline] || (m_showBoard && m_boardOutlineOnly)) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(board.adjusted(0, 0, -1, -1));
    }

    // Rows run along the length, columns across it.
    int rows = 0, columns = 0;
    m_product->GetGridSize(rows, columns);
    if (rows <= 0 || columns <= 0)
        return;
    const double rowStep = static_cast<double>(board.width()) / rows;
    const double columnStep = static_cast<double>(board.height()) / columns;
    if (m_showComponents)
        DrawComponentNodes(painter, board, rows, columns);
    if (m_switches[kSwitchNodeGrid] && m_showGrid && rowStep >= 3.0 && columnStep >= 3.0) {
        painter.setPen(QPen(QColor(0xA5, 0xD6, 0xA7), 1));
        for (int r = 1; r < rows; ++r) {
            const int x = board.left() + static_cast<int>(r * rowStep);
            painter.drawLine(x, board.top(), x, board.bottom());
        }
        for (int c = 1; c < columns; ++c) {
            const int y = board.top() + static_cast<int>(c * columnStep);
            painter.drawLine(board.left(), y, board.right(), y);
        }
    }
    if (!m_switches[kSwitchProbes] || !m_showProbes)
        return;
    const int probes = m_probeCount > 0 ? std::min(m_probeCount, m_product->GetProbeMapEntryCount())
                                        : m_product->GetProbeMapEntryCount();
    for (int i = 0; i < probes; ++i) {
        int row = 0, column = 0;
        if (!m_product->GetProbeNode(i, row, column) || row < 0 || column < 0)
            continue;
        const QRectF cell(board.left() + row * rowStep, board.top() + column * columnStep, std::max(rowStep, 4.0),
                          std::max(columnStep, 4.0));
        painter.fillRect(cell, QColor(0xD3, 0x2F, 0x2F));
        if (m_switches[kSwitchProbeNumbers]) {
            painter.setPen(Qt::black);
            painter.drawText(cell.bottomRight() + QPointF(2, 0), QString::number(i + 1));
        }
    }
}

void CGNodedPcbWindow::DrawComponentNodes(QPainter& painter, const QRect& board, int rows, int columns) const
{
    // The nodes a component covers on the side seen, the highlighted
    // definition's in yellow.
    const CPcb* pcb = m_product->GetPcb();
    const int side = m_viewFromBelow ? 2 : 1;
    const double rowStep = static_cast<double>(board.width()) / rows;
    const double columnStep = static_cast<double>(board.height()) / columns;
    const CString highlighted = GetHighlightedName();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const CLogicalNode* node = m_product->GetNode(r, c);
            const int count = node != nullptr ? node->GetPlacementCount(side) : 0;
            if (count <= 0)
                continue;
            bool lit = false;
            for (int i = 0; i < count && !lit && !highlighted.IsEmpty() && pcb != nullptr; ++i) {
                CString name;
                const CComponentDefinition* definition = pcb->GetComponentDefinition(node->GetPlacement(side, i));
                lit = definition != nullptr && definition->GetName(name) && name == highlighted;
            }
            painter.fillRect(QRectF(board.left() + r * rowStep, board.top() + c * columnStep, rowStep, columnStep),
                             lit ? QColor(0xFF, 0xD6, 0x00) : QColor(0x60, 0x60, 0x60));
        }
}
