/*
 * Lets the user pick a product family by name: the list holds only names, and the row number alone
 * leads back to the family, so both vectors have to run in step.
 */
#include "kalvix/app/ui/change_industry_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

CChangeIndustryDlg::CChangeIndustryDlg(const std::vector<int>& families, const std::vector<QString>& names,
                                       int current, const QString& caption, const QString& prompt, QWidget* parent)
    : CDialog(0, parent), m_families(families)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt));
    m_list = new QComboBox;
    for (const QString& name : names)
        m_list->addItem(name);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    layout->addWidget(buttons);
    // With families {4, 7, 9} and current 7 the search stops at offset 1 and row 1 is selected; a
    // current family that is not listed selects row 0.
    const auto inUse = std::find(m_families.begin(), m_families.end(), current);
    m_list->setCurrentIndex(inUse != m_families.end() ? static_cast<int>(inUse - m_families.begin()) : 0);
}

CChangeIndustryDlg::~CChangeIndustryDlg() = default;

int CChangeIndustryDlg::GetFamily() const
{
    const int row = m_list->currentIndex();
    // No selection (row -1) or a row beyond the families gives 0.
    return row >= 0 && row < static_cast<int>(m_families.size()) ? m_families[static_cast<std::size_t>(row)] : 0;
}
