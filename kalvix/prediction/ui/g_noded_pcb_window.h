// The board window: a board product drawn from above (or below), its
// outline, its thermal node grid and the node each probe sits on, turned
// by quarter turns. The printed reports draw it off screen into a picture
// of the size they need.
#pragma once

#include "kalvix/prediction/ui/g_pcb_window.h"

#include <QTransform>

#include <array>
#include <functional>

class CNodedPcb;
class QColor;

class CGNodedPcbWindow : public CGPcbWindow
{
    Q_OBJECT

public:
    // The display switches, in the order the callers set them.
    static constexpr int kSwitchCount = 12;
    enum ESwitch : int {
        kSwitchNodeGrid = 1,    // the node grid's cell lines
        kSwitchProbes = 4,      // the probes' nodes and numbers
        kSwitchOutline = 6,     // the board's outline
        kSwitchProbeNumbers = 9,
    };

    explicit CGNodedPcbWindow(BOOL useOpenGLBuffer = FALSE);
    ~CGNodedPcbWindow() override;

    void SetDisplaySwitch(int index, BOOL on);
    BOOL GetDisplaySwitch(int index) const;
    void SetProduct(const CNodedPcb* product) { m_product = product; }
    // The board with the probes shown (all of its probe map with 0).
    void SetProduct(const CNodedPcb* product, int redraw, int probeCount);
    int GetShownProbeCount() const { return m_probeCount; }
    // A quarter turn: the orientation codes go 0, 3, 2, 1 and back to 0.
    void RotateBoard();
    int GetOrientation() const { return m_orientation; }
    const CNodedPcb* GetProduct() const { return m_product; }
    BOOL UsesOpenGLBuffer() const { return m_useOpenGLBuffer; }

    // The board's blocks coloured by a value: the handler is asked with
    // kValueRequest for block (x = column, y = row) and returns 2 with the
    // value set when it has one. An empty handler draws no block colours.
    static constexpr int kValueRequest = 3;
    using NodeValueHandler = std::function<int(int request, int x, int y, double* value)>;
    void SetNodeValueHandler(NodeValueHandler handler) { m_nodeValue = std::move(handler); }
    // The time index the block values belong to; the window redraws.
    void SetTimeIndex(int index);
    int GetTimeIndex() const { return m_timeIndex; }
    // The colour of a block at temperature t (degrees Celsius): blue at
    // 20 and below, through green to red at 260 and above.
    static QColor ColourOfTemperature(double t);

    // Dragging probe markers: a marker pressed follows the mouse, and each
    // move is reported with the probe's entry index and the board place
    // under the mouse (millimetres within the board).
    using MarkerDraggedHandler = std::function<void(int probe, double x, double y)>;
    void SetMarkerDragging(int on) { m_markerDragging = on ? 1 : 0; }
    void SetMarkerDraggedCallback(MarkerDraggedHandler handler) { m_markerDragged = std::move(handler); }
    // The board place (millimetres) under a point of the window; false off
    // the board.
    bool BoardPointAt(const QPointF& point, double& x, double& y) const;
    // The probe whose marker is drawn under a point; -1 none.
    int FindMarkerAt(const QPointF& point) const;
    // Where a probe's marker is drawn; false when it has no node.
    bool GetMarkerCentre(int probe, QPointF& point) const;

protected:
    void Draw(QPainter& painter, const QRect& area) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The painter's turn, flip and zoom of the view, and the board's
    // rectangle before them.
    QTransform ViewTransform(const QRect& area) const;
    QRect BoardRect(const QRect& area) const;
    void DrawBoard(QPainter& painter, const QRect& room) const;
    void DrawComponentNodes(QPainter& painter, const QRect& board, int rows, int columns) const;

    BOOL m_useOpenGLBuffer;
    const CNodedPcb* m_product = nullptr;
    std::array<BOOL, kSwitchCount> m_switches{};
    NodeValueHandler m_nodeValue;
    int m_timeIndex = 0;
    int m_probeCount = 0;
    int m_orientation = 0;
    int m_markerDragging = 0;
    int m_draggedProbe = -1;
    MarkerDraggedHandler m_markerDragged;
};
