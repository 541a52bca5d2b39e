/*
 * Fills a checkable list from the caller's entries and writes the ticks back into them when the
 * dialog is accepted. Row i of the list stands for entry i, and the loops that set and read the
 * ticks rely on that. Leaving by Cancel skips the copy, so the entries keep the ticks they had.
 */
#include "kalvix/graph/ui/views/select_multiple_analyses_dlg.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

CSelectMultipleAnalysesDlg::CSelectMultipleAnalysesDlg(std::vector<SEntry> entries, QWidget* parent)
    : CDialog(kTemplateId, parent), m_entries(std::move(entries)), m_list(new QListWidget)
{
    auto* layout = new QVBoxLayout(this);
    AddControl(m_list, kList);
    layout->addWidget(m_list);
    auto* selectAll = new QPushButton(QStringLiteral("Select all"));
    AddControl(selectAll, kSelectAll);
    connect(selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    layout->addWidget(selectAll, 0, Qt::AlignLeft);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    layout->addWidget(buttons);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [this] { OnHelp(); });
}

CSelectMultipleAnalysesDlg::~CSelectMultipleAnalysesDlg() = default;

BOOL CSelectMultipleAnalysesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Clearing first keeps row i matched to entry i if the dialog is initialised again.
    m_list->clear();
    for (const SEntry& entry : m_entries) {
        auto* item = new QListWidgetItem(kalvix::ui::ToQString(entry.title), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
    }
    if (m_entries.empty()) {
        auto* none = new QListWidgetItem(kalvix::ui::ToQString(LoadStringText(kNothingToChooseText)), m_list);
        // Without flags the row can be neither selected nor ticked.
        none->setFlags(Qt::NoItemFlags);
    }
    // Select all only helps with two entries or more.
    QWidget* selectAll = GetDlgItem(kSelectAll);
    selectAll->setEnabled(!m_entries.empty());
    selectAll->setVisible(m_entries.size() > 1);
    return TRUE;
}

void CSelectMultipleAnalysesDlg::OnSelectAll()
{
    // The second bound leaves out the placeholder row: with no entries the list counts 1 row, but
    // the limit is 0.
    for (int i = 0; i < m_list->count() && i < static_cast<int>(m_entries.size()); ++i)
        m_list->item(i)->setCheckState(Qt::Checked);
}

void CSelectMultipleAnalysesDlg::OnHelp()
{
    if (IAppServices* services = GetAppServices())
        services->ShowDialogHelp(kTemplateId);
}

void CSelectMultipleAnalysesDlg::OnOK()
{
    // Until here the ticks live in the list alone. The double bound keeps the placeholder row from
    // indexing an empty vector.
    for (int i = 0; i < m_list->count() && i < static_cast<int>(m_entries.size()); ++i)
        m_entries[static_cast<std::size_t>(i)].ticked = m_list->item(i)->checkState() == Qt::Checked;
    CDialog::OnOK();
}
