/*
 * Asks for a file name, folder, description and password, checks them and hands them to a save
 * callback. OnActivatePage fills the fields, and UpdateData in IsPageComplete brings them back
 * through DoDataExchange into the members. The folder has no edit field: a choice in the list or
 * the Browse dialog sets it through TakeChosenFile. The two hooks are file-wide variables that the
 * constructor and the destructor both clear, so they must be set after the page has been made.
 */
#include "kalvix/wizard/ui/wizard_save_dlg.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/afx/system_path.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

CWizardSaveDlg::SaveCallback g_saveCallback;
CWizardSaveDlg::NameProvider g_nameProvider;

QLineEdit* MakeSaveEdit(QWidget* page, int maxChars)
{
    auto* edit = new QLineEdit(page);
    edit->setMaxLength(maxChars);
    return edit;
}

} // namespace

CWizardSaveDlg::CWizardSaveDlg(CWizard* wizard) : CWizardDlgBase(IDD_WIZARD_SAVE, wizard)
{
    g_saveCallback = nullptr;
    g_nameProvider = nullptr;
    // The page's template is its list-mode layout: the first label, the
    // folder with Browse, the list under its caption, the name, the
    // description under its caption, then the password and its confirmation
    // under the second label. Outside list mode the name and the description
    // move up into the list's place.
    resize(kWizardPageWidth, kSaveTemplateHeight);
    m_pName = MakeSaveEdit(this, 254);
    m_pFolder = new QLabel(this);
    m_pBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    m_pList = new CFileListBox(this);
    m_pDescription = MakeSaveEdit(this, 500);
    m_pPassword = MakeSaveEdit(this, 16);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pConfirmation = MakeSaveEdit(this, 16);
    m_pConfirmation->setEchoMode(QLineEdit::Password);
    struct SPlacedControl {
        QWidget* control;
        int id;
        QRect rect;
    };
    const SPlacedControl placed[] = {
        {new QLabel(this), IDC_SAVE_LABEL1, {10, 4, 300, 16}},
        {m_pFolder, IDC_SAVE_FOLDER, {10, 24, 220, 20}},
        {m_pBrowse, IDC_SAVE_BROWSE, {236, 22, 74, 24}},
        {new QLabel(this), IDC_SAVE_LIST_LABEL, {10, 50, 300, 14}},
        {m_pList, IDC_SAVE_LIST, {10, 66, 300, 90}},
        {m_pName, IDC_SAVE_NAME, {10, 162, 220, 22}},
        {new QLabel(this), IDC_SAVE_DESCRIPTION_LABEL, {10, 192, 300, 16}},
        {m_pDescription, IDC_SAVE_DESCRIPTION, {10, 210, 300, 24}},
        {new QLabel(this), IDC_SAVE_LABEL2, {10, 240, 300, 16}},
        {m_pPassword, IDC_SAVE_PASSWORD, {10, 258, 145, 22}},
        {m_pConfirmation, IDC_SAVE_CONFIRMATION, {165, 258, 145, 22}},
        {new QLabel(this), IDC_SAVE_HINT, {10, 284, 300, 14}},
    };
    for (const SPlacedControl& p : placed) {
        p.control->setGeometry(p.rect);
        AddControl(p.control, p.id);
    }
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
    } else {
        // A first label longer than its line wraps onto the list label's
        // free line; the folder and Browse move down under it.
        auto* label = GetDlgItemAs<QLabel>(IDC_SAVE_LABEL1);
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->width()) {
            // With the template's places this is 66 - 2 - 45 - 1 = 18: the label grows from 16 to
            // 34, and Browse moves from 22 to 40, which ends it 2 pixels above the list's top.
            // QRect::bottom() is the last row inside the rectangle, hence the 1.
            const int extra = GetDlgItem(IDC_SAVE_LIST)->geometry().top() - 2 - m_pBrowse->geometry().bottom() - 1;
            if (extra > 0) {
                label->setWordWrap(true);
                label->resize(label->width(), label->height() + extra);
                m_pFolder->move(m_pFolder->x(), m_pFolder->y() + extra);
                m_pBrowse->move(m_pBrowse->x(), m_pBrowse->y() + extra);
            }
        }
        // The name takes the list's place, as wide as the description; the
        // description's caption follows 8 pixels below it and the
        // description grows up to 4 pixels under its caption.
        const QRect list = m_pList->geometry();
        const QRect description = m_pDescription->geometry();
        // With the template's places the name sits at 66, 300 wide and 22 high, the caption at 96
        // and the description at 116. The description's lower edge stays at 234, so its height
        // grows from 24 to 118.
        m_pName->setGeometry(list.left(), list.top(), description.right() + 1 - list.left(), m_pName->height());
        QWidget* caption = GetDlgItem(IDC_SAVE_DESCRIPTION_LABEL);
        caption->move(list.left(), m_pName->geometry().bottom() + 1 + 8);
        const int top = caption->geometry().bottom() + 1 + 4;
        m_pDescription->setGeometry(list.left(), top, description.right() + 1 - list.left(),
                                    description.bottom() + 1 - top);
    }
    m_pName->setFocus();
    GetDlgItem(IDC_SAVE_HINT)->hide();
    // Records the path before the user can change name or folder; IsPageComplete skips the
    // overwrite question for this path alone.
    if (m_bEditingExisting)
        m_strExistingPath = JoinLocalPath(m_strFolder, m_strFileName);
    CreateToolTips();
    AddToolTip(m_pFolder, m_strFolder);
    // FALSE tells the framework, as in MFC, that the focus has been set here and is not to be
    // moved.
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
    // The members are set together after the last check, so a check that leaves by an exception
    // changes none of them.
    m_strFileName = name;
    m_strDescription = description;
    m_strPassword = password;
    m_strConfirmation = confirmation;
}

void ShowSaveFolder(CWizardDlgBase* page, QLabel* folderStatic, const CString& folder)
{
    // The label may show a shortened path, so the tooltip carries the whole one. OnInitDialog adds
    // that tooltip first, for this call to update.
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
    // The name goes into the field without its extension, which IsPageComplete adds again: a file
    // run.abc shows as run.
    m_strFileName = RemoveFileExtension(GetFileNameFromPath(path));
    m_strFolder = GetDirectoryFromPath(path);
    m_pName->setText(kalvix::ui::ToQString(m_strFileName));
    UpdateFolderDisplay();
}

void CWizardSaveDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate || !forward)
        return;
    // The provider runs before the field is filled, so a name it puts into m_strFileName is the
    // one shown.
    if (g_nameProvider)
        g_nameProvider(m_strFileName);
    m_pName->setText(kalvix::ui::ToQString(RemoveFileExtension(m_strFileName)));
    UpdateFolderDisplay();
    m_pDescription->setText(kalvix::ui::ToQString(m_strDescription));
    m_pPassword->setText(kalvix::ui::ToQString(m_strPassword));
    m_pConfirmation->setText(kalvix::ui::ToQString(m_strConfirmation));
    if (m_bEditingExisting && m_bListMode) {
        // Marks the edited file in the list without the signal, which would run TakeChosenFile and
        // replace the name and folder just shown.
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
    // A page that is not the current one only has its fields taken over, with no check of the
    // name, question or save.
    if (!isCurrent)
        return 1;
    // The checks use the name without its extension; trimming serves the empty test only, so
    // blanks around a name still reach IsValidFileTitle. An extension text of the form *.abc loses
    // its star, and both run and run.abc become run.abc. When a later check refuses, m_strFileName
    // keeps this full name until the next UpdateData reads the field again.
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
    // An empty password with an empty confirmation passes. A password alone gets its own message;
    // a confirmation alone falls to the comparison below and is reported as different.
    if (!m_strPassword.IsEmpty() && m_strConfirmation.IsEmpty())
        return Refuse(IDS_SAVE_CONFIRM_EMPTY, m_pPassword);
    if (m_strPassword != m_strConfirmation)
        return Refuse(IDS_SAVE_CONFIRM_DIFFERS, m_pPassword);
    const CString path = JoinLocalPath(m_strFolder, name);
    // A file of that name that is not the one being edited: the user decides.
    // No keeps the page, so the wizard never ends without saving.
    if (kalvix::afx::PathExists(path) && path != m_strExistingPath &&
        AfxMessageBox(LoadWizardString(IDS_SAVE_OVERWRITE), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_pName->setFocus();
        return 0;
    }
    // The callback's answer becomes the page's, so a 0 from it refuses the page. Without a
    // callback the page completes and writes nothing itself.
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
    CString typed;
    // Text that cannot be stored exactly as a CString is refused before the dialog opens, so it is
    // not offered there in altered form.
    if (!kalvix::ui::ToCStringExact(m_pName->text(), typed)) {
        AfxMessageBox(kalvix::ui::UnstorableTextMessage(m_pName->text()), MB_ICONEXCLAMATION);
        m_pName->setFocus();
        return;
    }
    // FALSE asks for a save dialog. The flags passed hold no overwrite prompt; IsPageComplete asks
    // that question for browsed, listed and typed names alike.
    CFileDialog dialog(FALSE, extension, typed.IsEmpty() ? nullptr : typed.GetString(), OFN_HIDEREADONLY,
                       filter.IsEmpty() ? nullptr : filter.GetString(), this);
    dialog.SetTitle(LoadWizardString(m_nTitleId));
    dialog.SetInitialFolder(m_strFolder.IsEmpty() ? m_strListFolder : m_strFolder);
    if (dialog.DoModal() == IDOK)
        TakeChosenFile(dialog.GetPathName());
}
