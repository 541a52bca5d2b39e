/*
 * Shows a modal dialog for the chart's 3-D view settings. The constructor fills the controls from
 * a copy of the graph's aspect, and ShowEditor writes them back through Apply only when the dialog
 * is accepted, so cancelling leaves the chart as it was.
 */
#include "platform/chart/chart_editor.h"

#include "platform/chart/graph.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

QSpinBox* MakeSpin(QWidget* parent, int minimum, int maximum, int value)
{
    auto* spin = new QSpinBox(parent);
    // The range has to come first: a new QSpinBox ends at 99 and would cut a rotation of 345 down
    // to that.
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    return spin;
}

} // namespace

// Without a parent the dialog belongs to the graph's widget. Without a graph the controls show the
// defaults of ChartAspect.
CChartEditor::CChartEditor(CGraph* graph, QWidget* parent) : QDialog(parent ? parent : graph), m_graph(graph)
{
    setWindowTitle(tr("Chart"));
    const ChartAspect aspect = graph ? graph->GetAspect() : ChartAspect();
    m_view3D = new QCheckBox(tr("3-D"), this);
    m_view3D->setChecked(aspect.view3D);
    m_orthogonal = new QCheckBox(tr("Orthogonal"), this);
    m_orthogonal->setChecked(aspect.orthogonal);
    m_rotation = MakeSpin(this, 0, 360, aspect.rotation);
    m_elevation = MakeSpin(this, 0, 360, aspect.elevation);
    m_perspective = MakeSpin(this, 0, 100, aspect.perspective);
    // Values outside a control's range are clamped, so a zoom of 0 shows as 1 and is stored as 1
    // on OK.
    m_zoom = MakeSpin(this, 1, 1000, aspect.zoom);
    m_depth = MakeSpin(this, 0, 100, aspect.chart3DPercent);
    auto* form = new QFormLayout(this);
    form->addRow(m_view3D);
    form->addRow(m_orthogonal);
    form->addRow(tr("Rotation"), m_rotation);
    form->addRow(tr("Elevation"), m_elevation);
    form->addRow(tr("Perspective"), m_perspective);
    form->addRow(tr("Zoom"), m_zoom);
    form->addRow(tr("Depth (%)"), m_depth);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// Returns 1 once the settings are applied and 0 when the dialog is dismissed.
int CChartEditor::ShowEditor()
{
    if (exec() != QDialog::Accepted)
        return 0;
    Apply();
    return 1;
}

void CChartEditor::Apply()
{
    if (!m_graph)
        return;
    // A reference this time, so the assignments change the graph's own aspect; the repaint follows
    // once all of them are in place.
    ChartAspect& aspect = m_graph->GetAspect();
    aspect.view3D = m_view3D->isChecked();
    aspect.orthogonal = m_orthogonal->isChecked();
    aspect.rotation = m_rotation->value();
    aspect.elevation = m_elevation->value();
    aspect.perspective = m_perspective->value();
    aspect.zoom = m_zoom->value();
    aspect.chart3DPercent = m_depth->value();
    m_graph->Repaint();
}
