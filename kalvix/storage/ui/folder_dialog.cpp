#include "kalvix/storage/ui/folder_dialog.h"

#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"

#include <sys/stat.h>

namespace folder_dialog {
CString ModeText(int mode, UINT mode0, UINT mode1)
{
    CString text;
    if (mode == 0 || mode == 1)
        text.LoadString(mode == 0 ? mode0 : mode1);
    return text;
}
} // namespace folder_dialog

BOOL DirectoryExists(const CString& path)
{
    struct stat st{};
    return !path.IsEmpty() && kalvix::afx::StatPath(path.GetString(), st) == 0 && S_ISDIR(st.st_mode);
}

CFolderDialog::CFolderDialog(const CString& folder, int mode, QWidget* parent)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, parent), m_mode(mode)
{
    m_folder = folder;
    TrimBackslash(m_folder, 1);
    SetInitialFolder(m_folder);
    kalvix::ui::SFileChooserRequest& request = Request();
    request.folders = true;
    request.title = folder_dialog::ModeText(mode, 328, 329);
    request.acceptText = folder_dialog::ModeText(mode, 326, 327);
    request.fileNameLabel.LoadString(330);
    request.fileName = m_folder;
    request.folderChanged = [this](const CString& open, const CString& selected) {
        return OnFolderChange(open, selected);
    };
}

void CFolderDialog::SetFolder(const CString& folder)
{
    m_folder = folder;
    Request().fileName = folder;
}

CString CFolderDialog::OnFolderChange(const CString& openFolder, const CString& selected)
{
    m_folder = openFolder;
    if (!selected.IsEmpty()) {
        CString open = openFolder;
        TrimBackslash(open, 1);
        const CString candidate = JoinLocalPath(open, selected);
        if (DirectoryExists(candidate))
            m_folder = candidate;
    }
    Request().fileName = m_folder;
    return m_folder;
}

INT_PTR CFolderDialog::DoModal()
{
    Request().fileName = m_folder;
    const INT_PTR result = CFileDialog::DoModal();
    if (result == IDOK) {
        m_folder = GetPathName();
        TrimBackslash(m_folder, 1);
    }
    return result;
}
