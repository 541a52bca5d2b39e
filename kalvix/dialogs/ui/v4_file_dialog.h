// The base of the program's open and save dialogs: a file dialog of the
// kit's own (never the desktop's) whose list shows legacy run files by
// their run names (the labelled items cannot be renamed in place), and
// which gives ".bad" run files their names back whenever its folder
// changes. Without the run-file index switch it is the plain dialog.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <QFileDialog>

#include <vector>

class CV4FileListProxy;

class CV4FileDialog : public QFileDialog
{
    Q_OBJECT

public:
    CV4FileDialog(BOOL open, const char* defaultExtension, const char* fileName, DWORD flags, const char* filter,
                  QWidget* parent);
    ~CV4FileDialog() override;

    BOOL IsOpenDialog() const { return m_open; }
    DWORD GetFlags() const { return m_flags; }
    const CString& GetFilterText() const { return m_filter; }
    const CString& GetDefaultExtension() const { return m_defaultExtension; }
    // The folder shown, with '/' and no trailing separator.
    CString GetFolderPath() const;
    // The text of the file-name field.
    CString GetFileNameFieldText() const;
    void SetFileNameFieldText(const CString& text);
    // The names the file-name field holds: each between double quotes, or
    // the whole text as one.
    std::vector<CString> GetFieldNames() const;

    // A folder change: ".bad" run files of the folder are recovered and the
    // legacy runs relabelled.
    virtual void OnFolderChange();
    // The selection changed: the field shows the display names.
    virtual void OnFileNameChange();
    // A labelled run name back to its file name; false when it is none.
    bool DisplayTextToFileName(const CString& text, CString& fileName) const;
    CString GetDisplayName(const CString& name) const;

protected:
    // The names of the selected items (file names, not labels).
    std::vector<CString> GetSelectedNames() const;

    BOOL m_open = TRUE;
    DWORD m_flags = 0;
    CString m_filter;
    CString m_defaultExtension;
    CString m_initialFileName;
    CString m_currentPath;
    CV4FileListProxy* m_proxy = nullptr;
};
