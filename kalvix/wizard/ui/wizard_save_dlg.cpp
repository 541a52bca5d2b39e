#include "kalvix/wizard/ui/wizard_save_dlg.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

CWizardSaveDlg::SaveCallback g_saveCallback;
CWizardSaveDlg::NameProvider g_nameProvider;

QLineEdit* AddSaveEdit(CDialog* page, int id, int maxChars)
{
    auto* edit = new QLineEdit(page);
    edit->setMaxLength(maxChars);
    page->AddControl(edit, id);
    return edit;
}

} // namespace

CWizardSaveDlg::CWizardSaveDlg(CWizard* wizard) : CWizardDlgBase(IDD_WIZARD_SAVE, wizard)
{
    g_saveCallback = nullptr;
    g_nameProvider = nullptr;
    auto* form = new QFormLayout(this);
    auto* label1 = new QLabel(this);
    auto* label2 = new QLabel(this);
    AddControl(label1, IDC_SAVE_LABEL1);
    AddControl(label2, IDC_SAVE_LABEL2);
    m_pName = AddSaveEdit(this, IDC_SAVE_NAME, 254);
    m_pFolder = new QLabel(this);
    AddControl(m_pFolder, IDC_SAVE_FOLDER);
    m_pBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    AddControl(m_pBrowse, IDC_SAVE_BROWSE);
    auto* listLabel = new QLabel(this);
    AddControl(listLabel, IDC_SAVE_LIST_LABEL);
    m_pList = new CFileListBox(this);
    AddControl(m_pList, IDC_SAVE_LIST);
    m_pDescription = AddSaveEdit(this, IDC_SAVE_DESCRIPTION, 500);
    m_pPassword = AddSaveEdit(this, IDC_SAVE_PASSWORD, 16);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pConfirmation = AddSaveEdit(this, IDC_SAVE_CONFIRMATION, 16);
    m_pConfirmation->setEchoMode(QLineEdit::Password);
    form->addRow(listLabel, m_pList);
    form->addRow(label1, m_pName);
    form->addRow(m_pBrowse, m_pFolder);
    form->addRow(label2, m_pDescription);
    form->addRow(QStringLiteral("Password"), m_pPassword);
    form->addRow(QStringLiteral("Confirm"), m_pConfirmation);
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] { OnListSelChange(); });
}

CWizardSaveDlg::~CWizardSaveDlg()
{
    g_saveCallback = nullptr;
    g_nameProvider = nullptr;
}

void CWizardSaveDlg::SetSaveCallback(SaveCallback callback)
{
    g_saveCallback = std::move(callback);
}

void CWizardSaveDlg::SetNameProvider(NameProvider provider)
{
    g_nameProvider = std::move(provider);
}

BOOL CWizardSaveDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_SAVE_LABEL1, m_strLabel1);
    SetDlgItemText(IDC_SAVE_LABEL2, m_strLabel2);
    m_pBrowse->setVisible(!m_bListMode);
    m_pList->setVisible(m_bListMode != 0);
    GetDlgItem(IDC_SAVE_LIST_LABEL)->setVisible(m_bListMode != 0);
    if (m_bListMode) {
        // Filling selects the first file; that is no choice of the user's.
        const QSignalBlocker quiet(m_pList);
        m_pList->Fill(m_strListFolder, LoadStringText(m_nExtensionId).c_str(), m_bListSubFolders, true);
        m_pList->setCurrentRow(-1);
    }
    m_pName->setFocus();
    if (m_bEditingExisting)
        m_strExistingPath = JoinLocalPath(m_strFolder, m_strFileName);
    CreateToolTips();
    AddToolTip(m_pFolder, m_strFolder);
    return FALSE;
}

void CWizardSaveDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    CString name, description, password, confirmation;
    DDX_Text(pDX, IDC_SAVE_NAME, name);
    DDV_MaxChars(pDX, name, 254);
    DDX_Text(pDX, IDC_SAVE_DESCRIPTION, description);
    DDV_MaxChars(pDX, description, 500);
    DDX_Text(pDX, IDC_SAVE_PASSWORD, password);
    DDV_MaxChars(pDX, password, 16);
    DDX_Text(pDX, IDC_SAVE_CONFIRMATION, confirmation);
    DDV_MaxChars(pDX, confirmation, 16);
    m_strFileName = name;
    m_strDescription = description;
    m_strPassword = password;
    m_strConfirmation = confirmation;
}

void ShowSaveFolder(CWizardDlgBase* page, QLabel* folderStatic, const CString& folder)
{
    folderStatic->setText(kalvix::ui::ToQString(FitPathToWindow(folder, folderStatic)));
    page->UpdateToolTipText(folderStatic, folder);
}

void CWizardSaveDlg::UpdateFolderDisplay()
{
    ShowSaveFolder(this, m_pFolder, m_strFolder);
}

void CWizardSaveDlg::OnListSelChange()
{
    const CString path = m_pList->GetSelectedFileName();
    if (!path.IsEmpty())
        TakeChosenFile(path);
}

void CWizardSaveDlg::TakeChosenFile(const CString& path)
{
    m_strFileName = RemoveFileExtension(GetFileNameFromPath(path));
    m_strFolder = GetDirectoryFromPath(path);
    m_pName->setText(kalvix::ui::ToQString(m_strFileName));
    UpdateFolderDisplay();
}

void CWizardSaveDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward)
        return;
    if (g_nameProvider)
        g_nameProvider(m_strFileName);
    m_pName->setText(kalvix::ui::ToQString(RemoveFileExtension(m_strFileName)));
    UpdateFolderDisplay();
    m_pDescription->setText(kalvix::ui::ToQString(m_strDescription));
    m_pPassword->setText(kalvix::ui::ToQString(m_strPassword));
    m_pConfirmation->setText(kalvix::ui::ToQString(m_strConfirmation));
    if (m_bEditingExisting && m_bListMode) {
        const QSignalBlocker quiet(m_pList);
        m_pList->setCurrentRow(m_pList->FindFile(JoinLocalPath(m_strFolder, m_strFileName)));
    }
    m_pName->selectAll();
    m_pName->setFocus();
}

int CWizardSaveDlg::Refuse(UINT messageId, QLineEdit* focus)
{
    AfxMessageBox(LoadWizardString(messageId), MB_ICONEXCLAMATION);
    if (focus)
        focus->setFocus();
    return 0;
}

int CWizardSaveDlg::IsPageComplete(BOOL isCurrent)
{
    if (!UpdateData(TRUE))
        return 0;
    if (!isCurrent)
        return 1;
    CString name = RemoveFileExtension(m_strFileName);
    CString trimmed = name;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return Refuse(IDS_SAVE_NAME_EMPTY, m_pName);
    if (!IsValidFileTitle(name))
        return Refuse(IDS_SAVE_NAME_INVALID, m_pName);
    CString extension(LoadStringText(m_nExtensionId));
    extension.Remove('*');
    name += extension;
    m_strFileName = name;
    if (!m_strPassword.IsEmpty() && m_strConfirmation.IsEmpty())
        return Refuse(IDS_SAVE_CONFIRM_EMPTY, m_pPassword);
    if (m_strPassword != m_strConfirmation)
        return Refuse(IDS_SAVE_CONFIRM_DIFFERS, m_pPassword);
    const CString path = JoinLocalPath(m_strFolder, name);
    // A file of that name that is not the one being edited: the user decides.
    // No keeps the page, so the wizard never ends without saving.
    if (QFileInfo::exists(kalvix::ui::ToQString(path)) && path != m_strExistingPath &&
        AfxMessageBox(LoadWizardString(IDS_SAVE_OVERWRITE), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_pName->setFocus();
        return 0;
    }
    if (g_saveCallback)
        return g_saveCallback(path, m_strDescription, m_strPassword, m_strConfirmation);
    return 1;
}

void CWizardSaveDlg::OnBrowse()
{
    CString filter(LoadStringText(m_nFilterId));
    CString extension(LoadStringText(m_nExtensionId));
    extension.Remove('*');
    extension.Remove('.');
    CFileDialog dialog(FALSE, extension, m_pName->text().isEmpty() ? nullptr : kalvix::ui::ToCString(m_pName->text()).GetString(),
                       OFN_HIDEREADONLY, filter.IsEmpty() ? nullptr : filter.GetString(), this);
    dialog.SetTitle(LoadWizardString(m_nTitleId));
    dialog.SetInitialFolder(m_strFolder.IsEmpty() ? m_strListFolder : m_strFolder);
    if (dialog.DoModal() == IDOK)
        TakeChosenFile(dialog.GetPathName());
}
