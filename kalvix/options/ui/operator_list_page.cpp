/*
 * Presents the operator accounts as a list that is edited in memory and written back only on OK.
 * OnInitDialog copies each account into m_entries and gives its list item the entry's index. OnAdd
 * appends to both, while OnRemove takes away only the item, so the indexes of the others stay
 * right. OnOK follows the items left in the list to their entries and hands that selection to
 * WriteOperatorList.
 */
#include "kalvix/options/ui/operator_list_page.h"

#include "kalvix/options/users_manager.h"
#include "kalvix/options/ui/options_sheet.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace operator_list_page {

QString OperatorText(UINT id) { return kalvix::ui::ToQString(kalvix::ui::LoadKitString(id)); }

CString FieldText(const CPropertyPage& page, int id) { return kalvix::ui::GetControlText(page.GetDlgItem(id)); }

} // namespace operator_list_page

using namespace operator_list_page;

CGlobalOptionsOperatorList::CGlobalOptionsOperatorList() : COptionsPage(IDD, 39108)
{
    auto* layout = new QGridLayout(this);
    // The list spans five rows on the left, beside three rows of fields and the row of the two
    // buttons.
    layout->addWidget(AddControl(new QListWidget, IDC_OPERATORS), 0, 0, 5, 1);
    int row = 0;
    for (auto [id, text, secret] : {std::tuple{IDC_NAME, 39178u, false}, std::tuple{IDC_PASSWORD, 39179u, true},
                                    std::tuple{IDC_CONFIRMATION, 39180u, true}}) {
        layout->addWidget(new QLabel(OperatorText(text)), row, 1);
        auto* edit = new QLineEdit;
        edit->setMaxLength(kMaxFieldLength);
        if (secret)
            edit->setEchoMode(QLineEdit::Password);
        layout->addWidget(AddControl(edit, id), row++, 2);
    }
    layout->addWidget(AddControl(new QPushButton(OperatorText(39161)), IDC_ADD), row, 1);
    layout->addWidget(AddControl(new QPushButton(OperatorText(39181)), IDC_REMOVE), row, 2);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE), &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(GetDlgItemAs<QLineEdit>(IDC_NAME), &QLineEdit::textChanged, this, [this] { UpdateAddButton(); });
    // Qt emits editingFinished on Return and also when the field loses focus. The focus test keeps
    // the message box and the setFocus call in CheckPasswords, which both take the focus away,
    // from starting the check a second time.
    connect(GetDlgItemAs<QLineEdit>(IDC_CONFIRMATION), &QLineEdit::editingFinished, this, [this] {
        if (GetDlgItem(IDC_CONFIRMATION)->hasFocus())
            CheckPasswords();
    });
}

CGlobalOptionsOperatorList::~CGlobalOptionsOperatorList() = default;

QListWidget* CGlobalOptionsOperatorList::GetList() const { return GetDlgItemAs<QListWidget>(IDC_OPERATORS); }

// The item carries the index of its entry in m_entries, so the entry must be pushed before this
// call. The new item also becomes the current one, which is the one OnRemove deletes.
void CGlobalOptionsOperatorList::AddListItem(const CString& name, size_t entry)
{
    auto* item = new QListWidgetItem(kalvix::ui::ToQString(name), GetList());
    item->setData(Qt::UserRole, static_cast<int>(entry));
    GetList()->setCurrentItem(item);
}

BOOL CGlobalOptionsOperatorList::OnInitDialog()
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    CUsersManager* users = sheet != nullptr ? sheet->GetHooks().users : nullptr;
    if (users == nullptr)
        return FALSE;
    std::vector<CString> names;
    users->GetOperatorNames(names);
    // A name without an account is skipped. The index is taken from the size of m_entries after
    // the push, so such gaps don't shift it.
    for (const CString& name : names)
        if (const CUser* user = users->FindUser(name)) {
            // The flag is true for a password taken over in its stored form; OnAdd passes false
            // with one typed as plain text.
            m_entries.push_back({name, user->GetStoredPassword(), true});
            AddListItem(name, m_entries.size() - 1);
        }
    GetList()->setCurrentRow(0);
    return TRUE;
}

void CGlobalOptionsOperatorList::UpdateAddButton()
{
    GetDlgItem(IDC_ADD)->setEnabled(CanEditOptions() && !FieldText(*this, IDC_NAME).IsEmpty());
}

void CGlobalOptionsOperatorList::EnableControls(bool editable)
{
    // Everything is switched first and then narrowed: Add also needs a name and Remove a listed
    // operator. The other way round, this loop would undo both conditions.
    for (int id : {IDC_NAME, IDC_OPERATORS, IDC_ADD, IDC_REMOVE, IDC_PASSWORD, IDC_CONFIRMATION})
        GetDlgItem(id)->setEnabled(editable);
    if (editable) {
        UpdateAddButton();
        GetDlgItem(IDC_REMOVE)->setEnabled(GetList()->count() > 0);
    }
}

BOOL CGlobalOptionsOperatorList::OnSetActive()
{
    const BOOL result = COptionsPage::OnSetActive();
    GetList()->setCurrentRow(0);
    return result;
}

bool CGlobalOptionsOperatorList::CheckPasswords()
{
    if (OperatorPasswordsAgree(FieldText(*this, IDC_NAME), FieldText(*this, IDC_PASSWORD),
                               FieldText(*this, IDC_CONFIRMATION)))
        return true;
    AfxMessageBox(IDS_PASSWORDS_DIFFER, MB_ICONEXCLAMATION);
    GetDlgItem(IDC_PASSWORD)->setFocus();
    return false;
}

void CGlobalOptionsOperatorList::OnAdd()
{
    CString name;
    if (!kalvix::ui::TakeTypedText(GetDlgItem(IDC_NAME), name) || name.IsEmpty())
        return;
    if (GetList()->count() == 0)
        GetDlgItem(IDC_REMOVE)->setEnabled(true);
    // The names come from the list and not from m_entries, which still holds removed operators; a
    // name removed earlier can therefore be added again.
    std::vector<CString> listed;
    for (int i = 0; i < GetList()->count(); ++i)
        listed.push_back(kalvix::ui::ToCString(GetList()->item(i)->text()));
    if (OperatorListHasName(listed, name)) {
        AfxMessageBox(IDS_OPERATOR_LISTED, MB_ICONEXCLAMATION);
    } else {
        // On a mismatch the fields keep their text for correction, whereas a name already listed
        // falls through to the clearing below.
        if (!CheckPasswords())
            return;
        m_entries.push_back({name, FieldText(*this, IDC_PASSWORD), false});
        AddListItem(name, m_entries.size() - 1);
    }
    GetDlgItem(IDC_NAME)->setFocus();
    for (int id : {IDC_NAME, IDC_PASSWORD, IDC_CONFIRMATION})
        kalvix::ui::SetControlText(GetDlgItem(id), CString());
    GetDlgItem(IDC_ADD)->setEnabled(false);
}

void CGlobalOptionsOperatorList::OnRemove()
{
    QListWidgetItem* item = GetList()->currentItem();
    if (item == nullptr)
        return;
    // Deleting a QListWidgetItem also takes it out of its list. Its entry must stay in m_entries:
    // with entries 0, 1 and 2, erasing entry 0 would leave the item holding 2 pointing past the
    // end.
    delete item;
    GetList()->setCurrentRow(0);
    if (GetList()->count() == 0)
        GetDlgItem(IDC_REMOVE)->setEnabled(false);
}

void CGlobalOptionsOperatorList::OnOK()
{
    CGlobalOptionsPropertySheet* sheet = GetOptionsSheet();
    CUsersManager* users = sheet != nullptr ? sheet->GetHooks().users : nullptr;
    // The list is empty until the page has been filled, and that must not be taken for the removal
    // of every operator.
    if (users == nullptr || !IsBuilt())
        return;
    // The entries are collected in list order. If the operator of entry 0 was removed and added
    // again as entry 2, the items give 1 and 2, so the new password is passed on and the old entry
    // is left out.
    std::vector<SPendingOperator> list;
    for (int i = 0; i < GetList()->count(); ++i) {
        const auto entry = static_cast<size_t>(GetList()->item(i)->data(Qt::UserRole).toInt());
        if (entry < m_entries.size())
            list.push_back(m_entries[entry]);
    }
    WriteOperatorList(*users, list);
}
