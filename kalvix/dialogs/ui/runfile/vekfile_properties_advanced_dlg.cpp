#include "kalvix/dialogs/ui/runfile/vekfile_properties_advanced_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CVekfilePropertiesAdvancedDlg::CVekfilePropertiesAdvancedDlg(QWidget* parent) : CDialog(IDD, parent)
{
    // The layout stacks the shown boxes from the top, the note 40 pixels
    // below the last one, and sizes the dialog to its buttons.
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    m_probe7 = new QCheckBox(QStringLiteral("Show the logger's internal temperature as a probe"), this);
    m_probe17 = new QCheckBox(QStringLiteral("Show the logger's humidity sensor as a probe"), this);
    AddControl(m_probe7, IDC_SHOW_PROBE_7);
    AddControl(m_probe17, IDC_SHOW_PROBE_17);
    layout->addWidget(m_probe7);
    layout->addWidget(m_probe17);
    layout->addSpacing(30);
    auto* note = new QLabel(QStringLiteral("The sensor is shown after the ordinary probes; the probes after it are numbered on."), this);
    note->setWordWrap(true);
    AddControl(note, IDC_NOTE);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
}

BOOL CVekfilePropertiesAdvancedDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_probe7->setChecked(m_bShowProbe7 != 0);
    m_probe17->setChecked(m_bShowProbe17 != 0);
    m_probe7->setVisible(m_bHasProbe7);
    m_probe17->setVisible(m_bHasProbe17);
    return TRUE;
}

void CVekfilePropertiesAdvancedDlg::OnOK()
{
    m_bShowProbe7 = m_probe7->isChecked() ? 1 : 0;
    m_bShowProbe17 = m_probe17->isChecked() ? 1 : 0;
    CDialog::OnOK();
}
