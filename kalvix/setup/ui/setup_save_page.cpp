/*
 * Lets the user name a document, comment it and give it a password, and writes it when the page
 * completes; what depends on the kind of document is left to virtual functions. The folder list
 * and the file prompt only fill the title edit and m_strFolder. An UpdateData(TRUE) turns the
 * title into m_strFileName, after which IsPageComplete checks the entries, joins folder and name
 * and hands the path to WriteDocument. The join adds no separator, so m_strFolder must end in one.
 */
#include "kalvix/setup/ui/setup_save_page.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/afx/system_path.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace setup_save_page {
constexpr UINT IDS_SAVE_CONFIRMATION_MISSING = 774;
constexpr UINT IDS_SAVE_CONFIRMATION_DIFFERS = 776;
constexpr UINT IDS_SAVE_LOCKED_NOTE = 2702;

// No parent is given: adding the edit to the page's layout makes the page its parent, which then
// deletes it.
QLineEdit* MakeSaveEdit(int maxLength, bool password)
{
    auto* edit = new QLineEdit;
    edit->setMaxLength(maxLength);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void SelectAllAndFocusEdit(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll();
        edit->setFocus(Qt::OtherFocusReason);
    }
}
} // namespace setup_save_page

// The derived class is not built yet, so its virtual functions must not be called here; what
// depends on them waits for OnInitDialog and the data exchange.
CSetupSavePage::CSetupSavePage(UINT templateId, CWizard* wizard, const SSavePageKind& kind, CFileListBox* list,
                               const CString& fileName, const CString& folder, int hideFinish)
    : CWizardDlgBase(templateId, wizard), m_strFileName(fileName), m_strFolder(folder), m_kind(kind),
      m_bHideFinish(hideFinish), m_list(list)
{
    using namespace setup_save_page;
    m_nHelpId = templateId;
    AppendBackslash(m_strFolder);
    auto* layout = new QGridLayout(this);
    int row = 0;
    // Takes a whole row and moves row on. An id of 0 leaves the label without AddControl, so it
    // can be reached only through the returned pointer.
    const auto addText = [&](int id) {
        auto* text = new QLabel;
        text->setWordWrap(true);
        layout->addWidget(id ? AddControl(text, id) : text, row++, 0, 1, 3);
        return text;
    };
    if (kind.introId)
        addText(kind.introId);
    layout->addWidget(AddControl(new QLabel, kind.folderId), row, 0, 1, 2);
    auto* browse = new QPushButton(QStringLiteral("Browse..."));
    layout->addWidget(AddControl(browse, IDC_BROWSE), row++, 2);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    addText(IDC_LIST_LABEL)->setText(QStringLiteral("Files in the folder:"));
    layout->addWidget(AddControl(m_list, kind.listId), row++, 0, 1, 3);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { OnListSelectionChanged(); });
    addText(0)->setText(QStringLiteral("Name:"));
    layout->addWidget(AddControl(MakeSaveEdit(kMaxTitleLength, false), kind.titleId), row++, 0, 1, 3);
    addText(IDC_COMMENTS_LABEL)->setText(QStringLiteral("Comments:"));
    layout->addWidget(AddControl(MakeSaveEdit(kind.commentsLength, false), IDC_COMMENTS), row++, 0, 1, 3);
    if (kind.passwordTextId)
        addText(kind.passwordTextId);
    else
        addText(0)->setText(QStringLiteral("Password and confirmation (optional):"));
    layout->addWidget(AddControl(MakeSaveEdit(kMaxPasswordLength, true), IDC_PASSWORD), row, 0);
    layout->addWidget(AddControl(MakeSaveEdit(kMaxPasswordLength, true), IDC_CONFIRMATION), row++, 1);
    addText(IDC_LOCKED_NOTE)->hide();
    // row is now the first unused one; as the only row with a stretch it takes the spare height
    // and keeps the controls at the top.
    layout->setRowStretch(row, 1);
}

CSetupSavePage::~CSetupSavePage() = default;

BOOL CSetupSavePage::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(setup_save_page::IDS_SAVE_LOCKED_NOTE));
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    // Without options the default has fixed 0, so the page falls back to the browse button.
    const SSaveListedFolder listed = options ? ListedFolder(*options) : SSaveListedFolder{};
    if (listed.fixed) {
        // Only the kind's folder: its files stand in for the browse button.
        GetDlgItem(IDC_BROWSE)->hide();
        m_list->show();
        // Filling the list can move its current row, and the connected slot would then put that
        // file's name and folder in place of the page's own. Signals stay blocked until no row is
        // current.
        m_list->blockSignals(true);
        m_list->Fill(listed.folder.GetString(), listed.pattern.GetString(), listed.searchSubFolders, true);
        m_list->setCurrentRow(-1);
        m_list->blockSignals(false);
    } else {
        GetDlgItem(IDC_BROWSE)->show();
        m_list->hide();
        GetDlgItem(IDC_LIST_LABEL)->hide();
    }
    GetDlgItem(m_kind.titleId)->setFocus(Qt::OtherFocusReason);
    // FALSE by the MFC convention: the focus has been set here and is not to be moved to the first
    // control.
    return FALSE;
}

void CSetupSavePage::SetFolder(const CString& folder)
{
    m_strFolder = folder;
    AppendBackslash(m_strFolder);
}

void CSetupSavePage::ShowFolder()
{
    QWidget* label = GetDlgItem(m_kind.folderId);
    if (label == nullptr)
        return;
    SetDlgItemText(m_kind.folderId, FitPathToWindow(m_strFolder, label));
    label->setToolTip(kalvix::ui::ToQString(m_strFolder));
}

void CSetupSavePage::TakeChosenFile(const CString& path)
{
    if (path.IsEmpty())
        return;
    SetDlgItemText(m_kind.titleId, RemoveFileExtension(GetFileNameFromPath(path).GetString()));
    SetFolder(GetDirectoryFromPath(path));
    ShowFolder();
}

void CSetupSavePage::OnListSelectionChanged()
{
    TakeChosenFile(m_list->GetSelectedFileName());
}

void CSetupSavePage::OnBrowse()
{
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    const SSavePrompt kind = Prompt(app);
    // Holds the folder to start in and, once the prompt succeeds, the chosen path. A cancelled
    // prompt leaves the page as it was.
    CString path = kind.startFolder;
    SFilePromptRequest prompt{.filterId = kind.filterId, .defaultExtensionId = kind.extensionId, .path = &path,
                              .open = 0, .preview = 0, .fileName = GetDlgItemText(m_kind.titleId),
                              .kindNameId = kind.kindNameId, .folderKind = kind.folderKind, .parent = this,
                              .options = options};
    if (PromptFileName(prompt))
        TakeChosenFile(path);
}

void CSetupSavePage::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!HasDocument())
        return;
    if (!pDX->m_bSaveAndValidate) {
        m_strComments = GetComments();
        m_strTitle = RemoveFileExtension(m_strFileName.GetString());
        if (m_strTitle.IsEmpty())
            m_strTitle = DefaultTitle();
        // Both passwords are emptied at each load, so a stored one is not shown and blank edits
        // mean that nothing new was typed.
        m_strPassword.Empty();
        m_strConfirmation.Empty();
    }
    DDX_Text(pDX, IDC_COMMENTS, m_strComments);
    DDX_Text(pDX, m_kind.titleId, m_strTitle);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDX_Text(pDX, IDC_CONFIRMATION, m_strConfirmation);
    if (pDX->m_bSaveAndValidate) {
        SetComments(m_strComments);
        m_strFileName = RemoveFileExtension(m_strTitle.GetString()) + FileExtension();
    }
}

void CSetupSavePage::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    if (show) {
        UpdateData(FALSE);
        setup_save_page::SelectAllAndFocusEdit(GetDlgItem(m_kind.titleId));
        ShowFolder();
    }
    const BOOL editable = IsEditable() ? TRUE : FALSE;
    for (int id : {static_cast<int>(IDC_PASSWORD), static_cast<int>(IDC_CONFIRMATION), m_kind.titleId,
                   m_kind.listId, static_cast<int>(IDC_BROWSE)})
        EnableDlgItem(id, editable);
    if (QWidget* note = GetDlgItem(IDC_LOCKED_NOTE))
        note->setVisible(!editable);
    // Repeated after the enabling: Qt ignores a request for the focus on a disabled widget, so the
    // earlier one may have had no effect.
    if (QWidget* title = GetDlgItem(m_kind.titleId))
        title->setFocus(Qt::OtherFocusReason);
}

bool CSetupSavePage::CheckEntries(const CString& title)
{
    using namespace setup_save_page;
    CString bare = title;
    bare.Remove(' ');
    if (bare.IsEmpty() || !IsValidFileTitle(title.GetString())) {
        ShowMessageBox(bare.IsEmpty() ? static_cast<UINT>(m_kind.blankTitleMessage) : m_kind.invalidTitleMessage,
                       MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        SelectAllAndFocusEdit(GetDlgItem(m_kind.titleId));
        return false;
    }
    // With the password left blank the confirmation is not looked at.
    if (!m_strPassword.IsEmpty() && m_strConfirmation != m_strPassword) {
        ShowMessageBox(m_strConfirmation.IsEmpty() ? IDS_SAVE_CONFIRMATION_MISSING : IDS_SAVE_CONFIRMATION_DIFFERS,
                       MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        SelectAllAndFocusEdit(GetDlgItem(IDC_CONFIRMATION));
        return false;
    }
    return true;
}

// Bad entries on the current page are reported in a message box. When another page is current, a
// bad name just gives 0 without a message, and no password is passed on.
int CSetupSavePage::IsPageComplete(BOOL isCurrent)
{
    if (!HasDocument())
        return 0;
    // A locked file goes through unchanged.
    if (IsLocked())
        return 1;
    // Finish on an earlier page saves only a file the user has named here.
    if (!isCurrent && m_strFileName.IsEmpty())
        return 0;
    if (!UpdateData(TRUE))
        return 0;
    CString fileName;
    if (isCurrent) {
        const CString title = RemoveFileExtension(m_strTitle.GetString());
        if (!CheckEntries(title))
            return 0;
        fileName = title + FileExtension();
        m_strFileName = fileName;
        // An empty password keeps the one the file has.
        if (!m_strPassword.IsEmpty())
            SetPassword(m_strPassword);
    } else {
        const CString stem = RemoveFileExtension(m_strFileName.GetString());
        CString bare = stem;
        bare.Remove(' ');
        // A name emptied on the page before the user went back names no file:
        // nothing is written under the extension alone.
        if (bare.IsEmpty() || !IsValidFileTitle(stem.GetString()))
            return 0;
        fileName = stem + FileExtension();
    }
    const CString path = m_strFolder + fileName;
    // MayReplace is asked only when a file is already there; a refusal returns 0 before
    // WriteDocument is reached.
    if (kalvix::afx::PathExists(path.GetString()) && !MayReplace(path))
        return 0;
    return WriteDocument(path, fileName);
}
