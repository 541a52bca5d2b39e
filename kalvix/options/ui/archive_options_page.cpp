#include "kalvix/options/ui/archive_options_page.h"

#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/options_sheet_rules.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CGlobalOptionsArchiveDataDlg::CGlobalOptionsArchiveDataDlg() : COptionsPage(IDD, 39112)
{
    auto* layout = new QGridLayout(this);
    auto* save = new QCheckBox(kalvix::ui::ToQString(kalvix::ui::LoadKitString(39137)));
    layout->addWidget(AddControl(save, IDC_SAVE_PERIODICALLY), 0, 0, 1, 3);
    layout->addWidget(new QLabel(kalvix::ui::ToQString(kalvix::ui::LoadKitString(39168))), 1, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_INTERVAL), 1, 1);
    layout->addWidget(AddControl(new QLabel, IDC_INTERVAL_UNIT), 1, 2);
    layout->addWidget(new QLabel(kalvix::ui::ToQString(kalvix::ui::LoadKitString(39169))), 2, 0);
    auto* prefix = new QLineEdit;
    prefix->setMaxLength(kMaxPrefixLength);
    layout->addWidget(AddControl(prefix, IDC_PREFIX), 2, 1, 1, 2);
    layout->setRowStretch(3, 1);
    connect(save, &QCheckBox::clicked, this, [this] { UpdateFields(); });
}

CGlobalOptionsArchiveDataDlg::~CGlobalOptionsArchiveDataDlg() = default;

BOOL CGlobalOptionsArchiveDataDlg::OnInitDialog()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr)
        return FALSE;
    GetDlgItemAs<QLabel>(IDC_INTERVAL_UNIT)->setText(QStringLiteral("Hours"));
    m_bSavePeriodically = options->GetSaveDataPeriodically() ? 1 : 0;
    m_nHours = ArchiveIntervalHours(options->GetSaveDataEvery());
    m_prefix = options->GetArchiveFilenamePrefix();
    UpdateData(FALSE);
    UpdateFields();
    GetDlgItem(IDC_INTERVAL)->setFocus();
    return TRUE;
}

void CGlobalOptionsArchiveDataDlg::UpdateFields()
{
    auto* save = GetDlgItemAs<QCheckBox>(IDC_SAVE_PERIODICALLY);
    const bool on = save->isEnabled() && save->isChecked();
    GetDlgItem(IDC_INTERVAL)->setEnabled(on);
    GetDlgItem(IDC_PREFIX)->setEnabled(on);
}

void CGlobalOptionsArchiveDataDlg::EnableControls(bool editable)
{
    GetDlgItem(IDC_SAVE_PERIODICALLY)->setEnabled(editable);
    UpdateFields();
}

void CGlobalOptionsArchiveDataDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_SAVE_PERIODICALLY, m_bSavePeriodically);
    if (pDX->m_bSaveAndValidate && (!CanEditOptions() || !m_bSavePeriodically))
        return;
    CUnitsExchange::DDX_Int(pDX, IDC_INTERVAL, &m_nHours);
    CUnitsExchange::DDV_Int(pDX, m_nHours, kMinimumHours, kMaximumHours);
    DDX_Text(pDX, IDC_PREFIX, m_prefix);
    DDV_MaxChars(pDX, m_prefix, kMaxPrefixLength);
}

void CGlobalOptionsArchiveDataDlg::OnOK()
{
    CGlobalOptions* options = GetGlobalOptions();
    if (options == nullptr || !IsBuilt() || !CanEditOptions())
        return;
    UpdateData(TRUE);
    options->SetSaveDataPeriodically(m_bSavePeriodically);
    if (m_bSavePeriodically) {
        options->SetSaveDataEvery(ArchiveIntervalMs(m_nHours));
        options->SetArchiveFilenamePrefix(m_prefix);
    }
}
