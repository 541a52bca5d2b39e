// The chart's editor window: a small dialog over a chart's 3-D view
// (3-D on or off, orthogonal, rotation, elevation, perspective, zoom and
// the depth in percent). OK applies the values to the chart and repaints.
#pragma once

#include <QDialog>

class CGraph;
class QCheckBox;
class QSpinBox;

class CChartEditor : public QDialog
{
    Q_OBJECT

public:
    explicit CChartEditor(CGraph* graph, QWidget* parent = nullptr);

    // Shows the editor modally; on OK the values reach the chart. Nonzero
    // when the user accepted.
    int ShowEditor();
    // Writes the editor's values into the chart's aspect and repaints.
    void Apply();

    QCheckBox* View3D() const { return m_view3D; }
    QCheckBox* Orthogonal() const { return m_orthogonal; }
    QSpinBox* Rotation() const { return m_rotation; }
    QSpinBox* Elevation() const { return m_elevation; }
    QSpinBox* Perspective() const { return m_perspective; }
    QSpinBox* Zoom() const { return m_zoom; }
    QSpinBox* Depth() const { return m_depth; }

private:
    CGraph* m_graph;
    QCheckBox* m_view3D;
    QCheckBox* m_orthogonal;
    QSpinBox* m_rotation;
    QSpinBox* m_elevation;
    QSpinBox* m_perspective;
    QSpinBox* m_zoom;
    QSpinBox* m_depth;
};
