#include "kalvix/graph/ui/views/bake_chart_export_dlg.h"


#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CBakeChartExportDlg::CBakeChartExportDlg(QWidget* chart, QWidget* parent)
    : CDialog(kTemplateId, parent), m_chart(chart)
{
    m_export = [](QWidget* graph) { QApplication::clipboard()->setPixmap(graph->grab()); };
}

BOOL CBakeChartExportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Copy a picture of the bake chart to the clipboard."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    layout->addWidget(buttons);
    return TRUE;
}

INT_PTR CBakeChartExportDlg::DoModal()
{
    const INT_PTR result = CDialog::DoModal();
    if (result == IDOK && !m_chart.isNull() && m_export)
        m_export(m_chart.data());
    return result;
}
