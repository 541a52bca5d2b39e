/*
 * Shows the files on a logger as a tree and lets the user open, save, create, rename and delete
 * them. The commands go through Run, which locks the dialog, connects the logger if needed,
 * performs the operation and then sets the buttons for the selected item. Folders are read one at
 * a time: RefreshItem asks the logger for one directory and replaces the children of its item. The
 * tree is also the record of where things are, since ItemPath rebuilds a logger path from the item
 * texts. The connection stays open between commands and is closed by the destructor.
 */
#include "kalvix/comms/ui/logger_file_system_viewer_dlg.h"

#include "kalvix/comms/layer/comms_manager.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/ui/comms_dialog_parts.h"
#include "kalvix/comms/ui/comms_ui_texts.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "platform/ui/message_box.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/qt_convert.h"

#include <QAction>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace logger_file_system_viewer {
namespace {

constexpr UINT kNoLoggerString = 196;
constexpr UINT kNotSupportedString = 1946;
// The kind is stored with the item because AddEntries strips the leading slash that marks a
// folder, after which the text alone no longer tells.
constexpr int kKindRole = Qt::UserRole + 1;

void Warn(const char* text)
{
    AfxMessageBox(CString(text), MB_OK | MB_ICONEXCLAMATION);
}

// Line ends as the logger keeps them.
std::string WithLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Only a carriage return directly before a line feed is dropped: "a\r\nb" becomes "a\nb",
    // while a lone one stays. The length test keeps the look-ahead inside the text.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// A file as read, without the closing zero the read adds.
unsigned ContentLength(const std::vector<unsigned char>& read)
{
    // A file of 5 bytes is read as 6, so 5 is returned. The empty case is separate because 0 - 1
    // would wrap to a huge length.
    return read.empty() ? 0u : static_cast<unsigned>(read.size() - 1);
}

// The logger lists folders with a leading slash. The endings are searched anywhere in the entry,
// because more may follow the name after a comma: "log.txt,120" is still a text file. The search
// is case-sensitive, so "LOG.TXT" counts as data.
int KindOfEntry(const std::string& entry)
{
    if (!entry.empty() && entry[0] == '/')
        return CViewLoggerFileSystemDlg::kFolder;
    if (entry.find(".txt") != std::string::npos || entry.find(".csv") != std::string::npos)
        return CViewLoggerFileSystemDlg::kTextFile;
    return CViewLoggerFileSystemDlg::kDataFile;
}

} // namespace
} // namespace logger_file_system_viewer

// ---- the name prompt ------------------------------------------------------------

CPromptFileNameDlg::CPromptFileNameDlg(QWidget* parent) : CDialog(IDD_PROMPT_FILE_NAME, parent) {}

BOOL CPromptFileNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    setWindowTitle(m_bFolderMode ? QStringLiteral("Please provide a folder name.")
                                 : QStringLiteral("Please provide a file name."));
    auto* layout = new QVBoxLayout(this);
    auto* edit = new QLineEdit(this);
    AddControl(edit, kNameEdit);
    layout->addWidget(edit);
    layout->addLayout(MakeDialogButtonRow(this, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    // A name set by the caller is offered as it is; the default appears only when there is none.
    if (m_strName.IsEmpty())
        m_strName = m_bFolderMode ? "NewFolder" : "NewFile";
    SetDlgItemText(kNameEdit, m_strName);
    edit->setFocus();
    // FALSE tells the dialog that the focus has already been set; TRUE would let it choose the
    // first control itself.
    return FALSE;
}

void CPromptFileNameDlg::OnOK()
{
    const CString name = GetDlgItemText(kNameEdit);
    // An empty name keeps the prompt open. The member is written only after this check, so after a
    // cancel it still holds the name that was offered.
    if (name.IsEmpty()) {
        AfxMessageBox(CString(m_bFolderMode ? "Please provide a folder name." : "Please provide a file name."),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strName = name;
    EndDialog(IDOK);
}

// ---- the viewer ------------------------------------------------------------------

CViewLoggerFileSystemDlg::CViewLoggerFileSystemDlg(QWidget* parent, CCommsManager* manager)
    : CDialog(IDD_VIEW_LOGGER_FILE_SYSTEM, parent), m_pManager(manager)
{
    // Without a manager from the caller, the application's own is used. It may still be null, in
    // which case EnsureLoggerConnected fails and no command runs.
    if (m_pManager == nullptr)
        if (IAppServices* services = GetAppServices())
            m_pManager = services->GetCommsManager();
}

// Closes the connection that the commands left open, and also one that already existed when the
// viewer was opened. The manager must therefore outlive the dialog.
CViewLoggerFileSystemDlg::~CViewLoggerFileSystemDlg()
{
    if (m_pManager != nullptr && m_pManager->GetLogger() != nullptr && m_pManager->GetLogger()->IsConnected())
        m_pManager->GetLogger()->Disconnect();
}

BOOL CViewLoggerFileSystemDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    setWindowTitle(QStringLiteral("Logger File System"));
    auto* layout = new QGridLayout(this);
    m_pTree = new QTreeWidget(this);
    m_pTree->setHeaderHidden(true);
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    AddControl(m_pTree, kTreeId);
    layout->addWidget(m_pTree, 0, 0, 2, 1);
    auto* path = new QLineEdit(this);
    path->setReadOnly(true);
    AddControl(path, kPathId);
    layout->addWidget(path, 0, 1);
    auto* content = new QPlainTextEdit(this);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(14);
    content->setFont(fixed);
    content->setLineWrapMode(QPlainTextEdit::NoWrap);
    AddControl(content, kContentId);
    layout->addWidget(content, 1, 1);
    auto* buttons = new QHBoxLayout;
    // Each row ties a button's id and label to its handler. A new command also needs its id in the
    // list of UpdateButtons, or it stays enabled while another one runs.
    const struct {
        int id;
        const char* text;
        void (CViewLoggerFileSystemDlg::*handler)();
    } commands[] = {
        {kRefreshId, "&Refresh", &CViewLoggerFileSystemDlg::OnRefresh},
        {kOpenId, "&Open", &CViewLoggerFileSystemDlg::OnOpenFile},
        {kSaveId, "&Save", &CViewLoggerFileSystemDlg::OnSaveFile},
        {kDeleteFileId, "&Delete File", &CViewLoggerFileSystemDlg::OnDeleteFile},
        {kNewFileId, "New &File", &CViewLoggerFileSystemDlg::OnNewFile},
        {kNewFolderId, "New F&older", &CViewLoggerFileSystemDlg::OnNewFolder},
        {kDeleteFolderId, "Delete Fo&lder", &CViewLoggerFileSystemDlg::OnDeleteFolder},
    };
    for (const auto& command : commands) {
        auto* button = new QPushButton(QString::fromLatin1(command.text), this);
        AddControl(button, command.id);
        buttons->addWidget(button);
        // Copied into a local so that the lambda holds the pointer by value; the table is gone by
        // the time a button is clicked.
        const auto handler = command.handler;
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    AddControl(help, kHelpId);
    buttons->addWidget(help);
    ConnectDialogHelp(this, help, IDD_VIEW_LOGGER_FILE_SYSTEM);
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    AddControl(close, kCloseId);
    buttons->addWidget(close);
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    layout->addLayout(buttons, 2, 0, 1, 2);
    // Commands remove and select items while they run. Setting the buttons on those changes would
    // enable them in the middle of a command, so Run does it once at the end.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_bBusy)
            UpdateButtons(true);
    });
    connect(m_pTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_bBusy)
            return;
        // The item under the pointer becomes the current one, because the handlers act on the
        // selection and not on a position. A click on empty space keeps the item selected before.
        if (QTreeWidgetItem* item = m_pTree->itemAt(at))
            m_pTree->setCurrentItem(item);
        QTreeWidgetItem* selected = Selected();
        if (selected == nullptr)
            return;
        QMenu menu(this);
        const int kind = ItemKind(selected);
        // Pairs each action with a command id, so the chosen one is found by its pointer. If none
        // matches, as with a null pointer, nothing runs.
        std::vector<std::pair<QAction*, int>> actions;
        if (kind == kFolder) {
            actions.emplace_back(menu.addAction(QStringLiteral("Open")), kRefreshId);
            actions.emplace_back(menu.addAction(QStringLiteral("Delete")), kDeleteFolderId);
        } else {
            actions.emplace_back(menu.addAction(QStringLiteral("Open")), kOpenId);
            // Renaming is offered only in this menu; it has no button in the row below the tree.
            actions.emplace_back(menu.addAction(QStringLiteral("Rename")), kRenameCommand);
            actions.emplace_back(menu.addAction(QStringLiteral("Delete")), kDeleteFileId);
        }
        QAction* chosen = kalvix::ui::TrackPopupMenu(menu, m_pTree->viewport()->mapToGlobal(at));
        for (const auto& [action, id] : actions) {
            if (action != chosen)
                continue;
            switch (id) {
            case kRefreshId: OnRefresh(); break;
            case kDeleteFolderId: OnDeleteFolder(); break;
            case kOpenId: OnOpenFile(); break;
            case kRenameCommand: OnRenameFile(); break;
            case kDeleteFileId: OnDeleteFile(); break;
            default: break;
            }
        }
    });
    resize(760, 480);
    // Nothing is selected yet, so only Refresh, Help and Close are enabled. The logger is first
    // contacted when the user refreshes.
    UpdateButtons(true);
    return TRUE;
}

void CViewLoggerFileSystemDlg::OnCancel()
{
    // Closing is refused during a command, since the operation still uses this dialog and its tree
    // further up the call stack.
    if (!m_bBusy)
        CDialog::OnCancel();
}

QTreeWidgetItem* CViewLoggerFileSystemDlg::Selected() const
{
    return m_pTree != nullptr ? m_pTree->currentItem() : nullptr;
}

// Returns -1 without an item, which UpdateButtons tells apart from the real kinds by its sign.
int CViewLoggerFileSystemDlg::ItemKind(const QTreeWidgetItem* item)
{
    return item != nullptr ? item->data(0, logger_file_system_viewer::kKindRole).toInt() : -1;
}

// Walks from the item up to the root and puts each name in front. The root's own text is the
// logger's name and is left out: "run.txt,120" in folder "data" gives "/data/run.txt". The root
// itself, or no item, gives "/".
std::string CViewLoggerFileSystemDlg::ItemPath(const QTreeWidgetItem* item)
{
    if (item == nullptr || item->parent() == nullptr)
        return "/";
    std::string path;
    for (const QTreeWidgetItem* at = item; at != nullptr && at->parent() != nullptr; at = at->parent())
        path = "/" + at->text(0).toStdString() + path;
    // What follows the first comma is extra text of the directory entry and not part of the name.
    // Without a comma, find returns npos and the whole path is kept.
    return path.substr(0, path.find(','));
}

void CViewLoggerFileSystemDlg::UpdateButtons(bool enable)
{
    const int all[] = {kRefreshId, kOpenId,   kSaveId,  kDeleteFileId, kNewFileId,
                       kNewFolderId, kDeleteFolderId, kHelpId, kCloseId};
    // All buttons go off first, so each case below lists only what it allows. With enable false
    // even Help and Close stay off, as Run wants it during a command.
    for (const int id : all)
        EnableDlgItem(id, FALSE);
    if (!enable)
        return;
    EnableDlgItem(kHelpId, TRUE);
    EnableDlgItem(kCloseId, TRUE);
    const int kind = ItemKind(Selected());
    if (kind < 0) {
        EnableDlgItem(kRefreshId, TRUE);
    } else if (kind == kFolder) {
        for (const int id : {kRefreshId, kNewFileId, kNewFolderId, kDeleteFolderId})
            EnableDlgItem(id, TRUE);
    } else {
        EnableDlgItem(kOpenId, TRUE);
        EnableDlgItem(kDeleteFileId, TRUE);
        // A data file is displayed as a hex dump, and saving would write that dump in place of its
        // bytes, so Save is left to text files.
        EnableDlgItem(kSaveId, kind == kTextFile);
    }
}

template <class Operation>
void CViewLoggerFileSystemDlg::Run(Operation operation)
{
    // Message boxes and prompts inside an operation process events, so a second command could
    // start before the first has ended. It is dropped without a message.
    if (m_bBusy)
        return;
    m_bBusy = true;
    UpdateButtons(false);
    // Operations leave with a plain return from their lambda, which comes back here, so the
    // unlocking below follows each of their early exits as well.
    if (EnsureLoggerConnected())
        operation();
    m_bBusy = false;
    UpdateButtons(true);
}

bool CViewLoggerFileSystemDlg::EnsureLoggerConnected()
{
    using namespace logger_file_system_viewer;
    if (m_pManager == nullptr)
        return false;
    CLogger* logger = m_pManager->GetLogger();
    // An open connection is used as it is. This relies on the type check at the end, which closes
    // the connection to a logger that has no run directory.
    if (logger != nullptr && logger->IsConnected())
        return true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_pManager->CreateLogger();
    m_pManager->ConfigurePort();
    m_pManager->ChooseTransport(0, 0);
    // Fetched again because CreateLogger may have changed the manager's logger; the pointer from
    // above may be null or outdated.
    logger = m_pManager->GetLogger();
    const int read = logger != nullptr ? logger->ReadAttributes(logger->GetCapabilities(), CString()) : 0;
    // The wait cursor is taken off before any message box opens, so the user does not answer one
    // under it.
    QGuiApplication::restoreOverrideCursor();
    if (!read) {
        if (logger != nullptr)
            logger->Disconnect();
        AfxMessageBox(LoadCommsUiText(kNoLoggerString), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The logger cannot be null here, because read stays 0 without one and that case has already
    // returned.
    const CLoggerAttributes* attributes = logger->GetCapabilities()->GetAttributes();
    m_strIdentity = attributes->GetIdentityString(0);
    const int type = attributes->GetLoggerType();
    if (HasRunDirectory(type))
        return true;
    // Without this, the next command would find an open connection, take the short way out at the
    // top and skip the type check.
    logger->Disconnect();
    // Type 27 gets the same message as a failed read; other types without a run directory are
    // reported as not supported.
    AfxMessageBox(LoadCommsUiText(type == 27 ? kNoLoggerString : kNotSupportedString), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CViewLoggerFileSystemDlg::AddEntries(QTreeWidgetItem* parent, const std::vector<std::string>& entries)
{
    using namespace logger_file_system_viewer;
    for (const std::string& entry : entries) {
        const int kind = KindOfEntry(entry);
        // "/data" is shown as "data", and ItemPath puts the slash back. A new folder item has no
        // children until it is refreshed itself.
        const std::string text = kind == kFolder ? entry.substr(1) : entry;
        auto* item = new QTreeWidgetItem(parent, QStringList{kalvix::ui::ToQString(text)});
        item->setData(0, kKindRole, kind);
    }
}

void CViewLoggerFileSystemDlg::RefreshItem(QTreeWidgetItem* item)
{
    using namespace logger_file_system_viewer;
    // An empty tree means the first refresh: the root directory is read and the root item created,
    // whatever item was passed. Later calls need an item.
    const bool empty = m_pTree->topLevelItemCount() == 0;
    if (!empty && item == nullptr)
        return;
    const std::string path = empty ? std::string("/") : ItemPath(item);
    std::vector<std::string> entries;
    // The directory is read before the old children are removed, so a failed read leaves the tree
    // as it was.
    if (!m_pManager->ReadLoggerDirectory(path, &entries) || entries.empty())
        return;
    if (!empty) {
        // takeChildren only detaches the items, so they have to be deleted here. Pointers to them
        // are invalid afterwards, which callers holding a child must allow for.
        qDeleteAll(item->takeChildren());
        AddEntries(item, entries);
        item->setExpanded(true);
    } else {
        char root[32];
        // The root is named after the identity read at connection, padded to six digits: "123"
        // gives "Logger000123".
        std::snprintf(root, sizeof root, "Logger%06d", std::atoi(m_strIdentity.GetString()));
        auto* top = new QTreeWidgetItem(m_pTree, QStringList{QString::fromLatin1(root)});
        top->setData(0, kKindRole, kFolder);
        AddEntries(top, entries);
        m_pTree->setCurrentItem(top);
        top->setExpanded(true);
    }
    m_pTree->setFocus();
}

void CViewLoggerFileSystemDlg::OnRefresh()
{
    Run([this] { RefreshItem(Selected()); });
}

void CViewLoggerFileSystemDlg::OnOpenFile()
{
    Run([this] {
        QTreeWidgetItem* item = Selected();
        const std::string path = item != nullptr ? ItemPath(item) : std::string();
        // The root stands for a directory, so there is nothing to open; the same test covers a
        // missing selection.
        if (path.empty() || path == "/")
            return;
        std::vector<unsigned char> data;
        if (!m_pManager->ReadLoggerFile(path, &data))
            return;
        // The read counts a closing zero of its own, which the texts leave out.
        if (data.empty())
            data.push_back(0);
        SetDlgItemText(kPathId, CString(path.c_str()));
        std::string shown;
        const int kind = ItemKind(item);
        // Data files are shown as a hex dump and text files as text; for another kind the content
        // field is emptied.
        if (kind == kDataFile)
            shown = FormatHexDump(data.data(), static_cast<int>(data.size()), true);
        else if (kind == kTextFile)
            shown = BytesToText(reinterpret_cast<char*>(data.data()), static_cast<int>(data.size()));
        GetDlgItemAs<QPlainTextEdit>(kContentId)->setPlainText(QString::fromLatin1(shown.c_str()));
    });
}

void CViewLoggerFileSystemDlg::OnSaveFile()
{
    using namespace logger_file_system_viewer;
    Run([this] {
        QTreeWidgetItem* item = Selected();
        if (item == nullptr || item->parent() == nullptr)
            return;
        const std::string path = ItemPath(item);
        // The editor's line breaks are widened to CR LF and then narrowed by WithLineFeeds, so one
        // line feed per line reaches the logger.
        const std::string text =
            WithLineFeeds(GetDlgItemAs<QPlainTextEdit>(kContentId)->toPlainText().replace('\n', "\r\n").toStdString());
        // The old content is kept until the new one is written: a failed
        // write puts it back instead of leaving the logger without the file.
        std::vector<unsigned char> previous;
        // Remembers whether the read succeeded, because an empty vector alone could also be a
        // failed read. Only content that was really read is written back.
        const bool hadPrevious = m_pManager->ReadLoggerFile(path, &previous) != 0;
        if (!m_pManager->DeleteLoggerFile(path)) {
            Warn("Failed to save file.");
            return;
        }
        if (m_pManager->WriteLoggerFile(path, reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<unsigned>(text.size())) == 0) {
            // ContentLength leaves out the zero that the read added; otherwise the restored file
            // would be one byte longer than before.
            if (hadPrevious)
                m_pManager->WriteLoggerFile(path, previous.data(), ContentLength(previous));
            Warn("Failed to save file.");
            return;
        }
        // The parent is fetched and selected first, because RefreshItem deletes its children, and
        // item is one of them. After the refresh item must not be used.
        QTreeWidgetItem* parent = item->parent();
        m_pTree->setCurrentItem(parent);
        RefreshItem(parent);
    });
}

void CViewLoggerFileSystemDlg::OnDeleteFile()
{
    using namespace logger_file_system_viewer;
    Run([this] {
        QTreeWidgetItem* item = Selected();
        if (item == nullptr || item->parent() == nullptr)
            return;
        // The question comes inside Run, so it appears only once a logger is connected, and the
        // other commands stay locked while it is open.
        if (AfxMessageBox(CString("Delete selected File?"), MB_YESNO) != IDYES)
            return;
        // Deleting a tree item also takes it out of its parent, so the folder need not be read
        // again. The item goes only after the logger has confirmed the deletion.
        if (m_pManager->DeleteLoggerFile(ItemPath(item)))
            delete item;
        else
            Warn("Failed to delete file.");
    });
}

bool CViewLoggerFileSystemDlg::PromptName(bool folder, CString* name)
{
    // A callback, when set, replaces the dialog completely. The name works both ways: it carries
    // the proposal in and the accepted name out, and a cancelled dialog leaves it unchanged.
    if (m_prompt)
        return m_prompt(folder, name);
    CPromptFileNameDlg dialog(this);
    dialog.m_bFolderMode = folder ? 1 : 0;
    dialog.m_strName = *name;
    if (dialog.DoModal() != IDOK)
        return false;
    *name = dialog.m_strName;
    return true;
}

// Joins the selected folder and a new name. The root is handled apart because its path already
// ends in a slash: "/" and "a.txt" give "/a.txt", "/data" gives "/data/a.txt". The selection must
// be a folder, which the buttons ensure by enabling the two New commands only there.
std::string CViewLoggerFileSystemDlg::ChildPath(const CString& name) const
{
    const std::string folder = ItemPath(Selected());
    return folder == "/" ? "/" + std::string(name.GetString()) : folder + "/" + name.GetString();
}

void CViewLoggerFileSystemDlg::OnNewFile()
{
    using namespace logger_file_system_viewer;
    Run([this] {
        // The new file receives what the editor holds at this moment, so an opened text can be
        // stored under another name.
        const std::string text =
            WithLineFeeds(GetDlgItemAs<QPlainTextEdit>(kContentId)->toPlainText().replace('\n', "\r\n").toStdString());
        CString name("NewFile.txt");
        if (!PromptName(false, &name))
            return;
        if (m_pManager->WriteLoggerFile(ChildPath(name), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<unsigned>(text.size())) != 0)
            RefreshItem(Selected());
        else
            Warn("Failed to create file.");
    });
}

// Renames by copying: the content is read, written under the new name, and then the old file is
// deleted. The new name stays in the same folder.
void CViewLoggerFileSystemDlg::OnRenameFile()
{
    using namespace logger_file_system_viewer;
    Run([this] {
        QTreeWidgetItem* item = Selected();
        if (item == nullptr || ItemKind(item) != kTextFile)
            return;
        std::string path = ItemPath(item);
        const size_t slash = path.rfind('/');
        // ItemPath always begins with a slash, so rfind succeeds: "/data/run.txt" splits into
        // "/data/" and "run.txt", and a file at the top gives "/" as its folder.
        const std::string folder = path.substr(0, slash + 1);
        CString name(path.substr(slash + 1).c_str());
        if (!PromptName(false, &name))
            return;
        std::vector<unsigned char> data;
        if (!m_pManager->ReadLoggerFile(path, &data))
            return;
        const std::string target = folder + name.GetString();
        // The order matters: || stops at a failed write, so the old file is not deleted unless the
        // copy was written. If only the deletion fails, both files remain and the same warning
        // appears.
        if (m_pManager->WriteLoggerFile(target, data.data(), ContentLength(data)) == 0 ||
            !m_pManager->DeleteLoggerFile(path)) {
            Warn("Failed to write file.");
            return;
        }
        QTreeWidgetItem* parent = item->parent();
        m_pTree->setCurrentItem(parent);
        RefreshItem(parent);
    });
}

void CViewLoggerFileSystemDlg::OnNewFolder()
{
    using namespace logger_file_system_viewer;
    Run([this] {
        CString name("NewFolder");
        if (!PromptName(true, &name))
            return;
        // The selected folder is read again to show the new one, so the item comes from the
        // logger's own listing and not from the typed name.
        if (m_pManager->MakeLoggerDirectory(ChildPath(name)))
            RefreshItem(Selected());
        else
            Warn("Failed to create folder.");
    });
}

void CViewLoggerFileSystemDlg::OnDeleteFolder()
{
    using namespace logger_file_system_viewer;
    Run([this] {
        QTreeWidgetItem* item = Selected();
        // The root has no parent and is refused here, so the logger's top directory cannot be sent
        // for removal.
        if (item == nullptr || item->parent() == nullptr)
            return;
        if (AfxMessageBox(CString("Delete selected Folder?"), MB_YESNO) != IDYES)
            return;
        // Deleting the folder's item also frees the items below it.
        if (m_pManager->RemoveLoggerDirectory(ItemPath(item)))
            delete item;
        else
            Warn("Failed to delete folder.");
    });
}

int RunLoggerFileSystemViewer(QWidget* parent)
{
    // No manager is passed, so the constructor's default applies. The dialog lives on the stack,
    // and its destructor closes the connection before this function returns.
    CViewLoggerFileSystemDlg dialog(parent);
    return static_cast<int>(dialog.DoModal());
}
