#include "kalvix/comms/ui/reset/memvek_xl_dib_dlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDibLeastChannels = 8;
constexpr int kDibMostChannels = 16;

} // namespace

CMemvekXlDibDialog::CMemvekXlDibDialog(QWidget* parent, int channels)
    : CDialog(IDD_MEMVEK_XL_DIB, parent), m_nTotal(NearestDibTotal(channels))
{
}

int CMemvekXlDibDialog::NearestDibTotal(int channels)
{
    const int within = std::clamp(channels, kDibLeastChannels, kDibMostChannels);
    return within - within % 2;
}

BOOL CMemvekXlDibDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    setWindowTitle(QStringLiteral("DIB channels"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Channels recorded"), this));
    auto* total = new QComboBox(this);
    for (int n = kDibLeastChannels; n <= kDibMostChannels; n += 2)
        total->addItem(QString::number(n), n);
    total->setCurrentIndex((m_nTotal - kDibLeastChannels) / 2);
    AddControl(total, IDC_MEMVEK_XL_DIB_TOTAL);
    row->addWidget(total);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    AddControl(ok, IDOK);
    AddControl(cancel, IDCANCEL);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    return TRUE;
}

void CMemvekXlDibDialog::OnOK()
{
    if (const auto* total = GetDlgItemAs<QComboBox>(IDC_MEMVEK_XL_DIB_TOTAL))
        m_nTotal = total->currentData().toInt();
    CDialog::OnOK();
}
