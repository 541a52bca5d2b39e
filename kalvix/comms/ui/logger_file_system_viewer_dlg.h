// A service tool for the loggers that keep a file system: their folders and
// files as a tree, a file's content as text or as a hex dump, saving edited
// text, new, renamed and deleted files, new and deleted folders. The name
// prompt for a new file or folder belongs to it.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <string>
#include <vector>

class CCommsManager;
class QTreeWidget;
class QTreeWidgetItem;

inline constexpr UINT IDD_VIEW_LOGGER_FILE_SYSTEM = 3441;
inline constexpr UINT IDD_PROMPT_FILE_NAME = 3444;

class CPromptFileNameDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr int kNameEdit = 5580;

    explicit CPromptFileNameDlg(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strName;
    int m_bFolderMode = 0;
};

class CViewLoggerFileSystemDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr int kTreeId = 5574, kRefreshId = 1749, kOpenId = 5575, kSaveId = 5060, kDeleteFileId = 1651,
                         kNewFileId = 1765, kNewFolderId = 5577, kDeleteFolderId = 5576, kPathId = 5579,
                         kContentId = 5578, kHelpId = 5061, kCloseId = 8, kRenameCommand = 9999;
    // Tree item kinds.
    enum EItemKind { kFolder = 0, kTextFile = 1, kDataFile = 2 };

    // manager null: the application's.
    explicit CViewLoggerFileSystemDlg(QWidget* parent = nullptr, CCommsManager* manager = nullptr);
    ~CViewLoggerFileSystemDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    void OnRefresh();
    void OnOpenFile();
    void OnSaveFile();
    void OnDeleteFile();
    void OnNewFile();
    void OnRenameFile();
    void OnNewFolder();
    void OnDeleteFolder();
    void UpdateButtons(bool enable);

    QTreeWidget* GetTree() const { return m_pTree; }
    // The logger path of an item ("/" for the root), cut at its first comma.
    static std::string ItemPath(const QTreeWidgetItem* item);
    static int ItemKind(const QTreeWidgetItem* item);
    // The name prompt; replaceable for tests: false when cancelled.
    using NamePrompt = std::function<bool(bool folder, CString* name)>;
    void SetNamePrompt(NamePrompt prompt) { m_prompt = std::move(prompt); }

private:
    bool EnsureLoggerConnected();
    bool PromptName(bool folder, CString* name);
    QTreeWidgetItem* Selected() const;
    void AddEntries(QTreeWidgetItem* parent, const std::vector<std::string>& entries);
    void RefreshItem(QTreeWidgetItem* item);
    std::string ChildPath(const CString& name) const;
    template <class Operation>
    void Run(Operation operation);

    CCommsManager* m_pManager;
    QTreeWidget* m_pTree = nullptr;
    bool m_bBusy = false;
    CString m_strIdentity;
    NamePrompt m_prompt;
};

// The viewer on the application's communications manager, modal over the
// parent; its result.
int RunLoggerFileSystemViewer(QWidget* parent);
