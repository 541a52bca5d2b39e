#include "kalvix/comms/ui/reset/memvek_xl_dib_dlg.h"

#include "kalvix/comms/ui/reset/reset_screen_dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDibLeastChannels = 8;
constexpr int kDibMostChannels = 16;

} // namespace

QGroupBox* MakeMemvekXlChannelGroup(CDialog& dialog, std::function<void(int id)> radio, std::function<void()> dib)
{
    auto* channels = new QGroupBox(QStringLiteral("Channels"), &dialog);
    auto* row = new QHBoxLayout(channels);
    const struct {
        int id;
        const char* text;
    } radios[] = {{IDC_RESET_XL_FOUR, "4"}, {IDC_RESET_XL_SIX, "6"}, {IDC_RESET_XL_EIGHT, "8"}, {IDC_RESET_XL_DIB, "DIB"}};
    for (const auto& entry : radios) {
        auto* button = new QRadioButton(QString::fromLatin1(entry.text), channels);
        dialog.AddControl(button, entry.id);
        row->addWidget(button);
        const int id = entry.id;
        QObject::connect(button, &QRadioButton::clicked, &dialog, [radio, id] { radio(id); });
    }
    auto* setup = new QPushButton(QStringLiteral("DIB set-up..."), channels);
    dialog.AddControl(setup, IDC_RESET_XL_DIB_SETUP);
    row->addWidget(setup);
    QObject::connect(setup, &QPushButton::clicked, &dialog, std::move(dib));
    return channels;
}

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
    AddResetOkCancelRow(*this, layout);
    return TRUE;
}

void CMemvekXlDibDialog::OnOK()
{
    if (const auto* total = GetDlgItemAs<QComboBox>(IDC_MEMVEK_XL_DIB_TOTAL))
        m_nTotal = total->currentData().toInt();
    CDialog::OnOK();
}
