// The program's own open and save dialog for a folder the user may not
// leave: every file of the folder (and, with the search mode, of its
// sub-folders) matching the chosen filter, legacy runs by their run names,
// no navigation and no preview. With a file-chooser handler installed
// (tests) the handler answers; an answer outside the folder is refused.
#pragma once

#include "kalvix/controls/ui/custom_dlg.h"
#include "kalvix/foundation/milliseconds.h"

#include <functional>
#include <memory>
#include <vector>

class CFileListBox;
class CTimer;
class QComboBox;
class QLabel;
class QLineEdit;

class CFixedFileDialog : public CCustomDlg
{
    Q_OBJECT

public:
    enum {
        IDD = 24301,
        IDC_FILTER_LABEL = 24304,
        IDC_FILTER = 24303,
        IDC_NAME_LABEL = 24418,
        IDC_FOLDER = 24412,
        IDC_FILE_LIST = 24409,
        IDC_FILE_NAME = 24415,
    };
    // Answers (1, chosen path) at OK of a single open choice; only 1 accepts.
    using AcceptCallback = std::function<int(int, const CString&)>;

    CFixedFileDialog(BOOL open, const CString& initialFileName, const CString& folder, const CString& kindName,
                     int searchMode, const std::vector<CString>& filters, BOOL multipleSelection, int closeTimer,
                     const CMilliseconds& timeOut, QWidget* parent);
    ~CFixedFileDialog() override;

    static void SetAcceptCallback(AcceptCallback callback);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString GetPathName() const { return m_result; }
    int GetFileCount() const { return static_cast<int>(m_chosen.size()); }
    CString GetFile(int index) const;
    BOOL IsTimedOut() const { return m_timedOut; }
    const std::vector<CString>& GetExtensions() const { return m_extensions; }

    // The list's selection changed (Ctrl held: added to it).
    void OnSelChangeFileList(bool ctrl = false);
    void OnSelChangeFilter();
    void OnCloseTimer();
    bool IsNameInList(const CString& name) const;

    CFileListBox* GetFileList() const { return m_list; }
    QComboBox* GetFilterBox() const { return m_filterBox; }
    QLineEdit* GetNameEdit() const { return m_name; }
    QLabel* GetFolderStatic() const { return m_folderStatic; }
    const CString& GetCurrentFolder() const { return m_currentFolder; }

private:
    void ShowCurrentFolder();
    int ChosenFilter() const;
    bool IsInFolder(const CString& path) const;

    CString m_initialFolder;
    CString m_currentFolder;
    CString m_kindName;
    BOOL m_open = TRUE;
    int m_searchMode = 0;
    CString m_initialFileName;
    CString m_quoted;
    CString m_result;
    BOOL m_multiple = FALSE;
    std::vector<CString> m_chosen;
    std::vector<CString> m_filters;
    std::vector<CString> m_extensions;
    std::unique_ptr<CTimer> m_timer;
    BOOL m_timedOut = FALSE;
    QLabel* m_filterLabel = nullptr;
    QComboBox* m_filterBox = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_folderStatic = nullptr;
    CFileListBox* m_list = nullptr;
    QLineEdit* m_name = nullptr;
};
