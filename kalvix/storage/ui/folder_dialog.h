// The folder chooser: the file chooser with folders only, relabelled for
// folders; its name field shows the folder that is open or selected, and OK
// takes that folder without entering it.
#pragma once

#include "platform/ui/file_dialog.h"

class CFolderDialog : public CFileDialog
{
public:
    // mode 0 or 1 chooses the texts (OK 326 or 327, caption 328 or 329).
    CFolderDialog(const CString& folder, int mode, QWidget* parent = nullptr);

    INT_PTR DoModal() override;
    // The chosen folder after IDOK.
    CString GetFolder() const { return m_folder; }
    // Writes the folder into the name field and the member.
    void SetFolder(const CString& folder);
    // The text of the name field.
    CString GetFolderText() const { return GetRequest().fileName; }
    // A change of the open folder or of the selection: the folder becomes the
    // open one, or the selected item when it is a folder; shown in the field.
    CString OnFolderChange(const CString& openFolder, const CString& selected);
    int GetMode() const { return m_mode; }

private:
    CString m_folder;
    int m_mode = 0;
};

// True when the path names an existing folder.
BOOL DirectoryExists(const CString& path);
