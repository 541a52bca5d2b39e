// File choosers. CFileDialog keeps the class library's shape (open or save,
// default extension, file name, flags, "Text (*.txt)|*.txt||" filters) and
// asks one replaceable handler for the answer, so tests choose files without
// a window.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/afx/types.h"

#include <functional>
#include <vector>

class QWidget;

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;

namespace kalvix::ui {

struct SFileChooserRequest
{
    QWidget* parent = nullptr;
    bool open = true;
    CString title;
    CString initialFolder;
    CString fileName;        // proposed name
    CString defaultExtension;
    DWORD flags = 0;
    // The filter as pairs of description and patterns ("*.txt;*.csv").
    std::vector<std::pair<CString, CString>> filters;
    int filterIndex = 1;     // 1-based, as nFilterIndex
    // A folder chooser: folders only, no file types; OK takes the folder
    // that is open or selected (fileName shows it whole) without entering
    // it; acceptText and fileNameLabel relabel the dialog (empty: the kit's).
    bool folders = false;
    CString acceptText;
    CString fileNameLabel;
    // Called with the open folder and the selected item's name (empty when
    // none) whenever either changes; answers the folder to show and take.
    std::function<CString(const CString& openFolder, const CString& selected)> folderChanged;
};

// Fills paths (local paths) and returns true when the user chose; false for
// Cancel.
using FileChooserHandler =
    std::function<bool(const SFileChooserRequest& request, std::vector<CString>& paths, int& filterIndex)>;

FileChooserHandler SetFileChooserHandler(FileChooserHandler handler);
// The handler in place (empty when the real chooser answers): the
// program's own dialogs answer through it too.
const FileChooserHandler& GetFileChooserHandler();

class CScopedFileChooserHandler
{
public:
    explicit CScopedFileChooserHandler(FileChooserHandler handler);
    ~CScopedFileChooserHandler();
    CScopedFileChooserHandler(const CScopedFileChooserHandler&) = delete;
    CScopedFileChooserHandler& operator=(const CScopedFileChooserHandler&) = delete;

private:
    FileChooserHandler m_previous;
};

// "Text (*.txt)|*.txt|All (*.*)|*.*||" -> pairs.
std::vector<std::pair<CString, CString>> ParseFileFilter(LPCTSTR filter);

} // namespace kalvix::ui

class CFileDialog
{
public:
    CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                QWidget* parent = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK or IDCANCEL.
    virtual INT_PTR DoModal();

    void SetTitle(const CString& title) { m_request.title = title; }
    void SetInitialFolder(const CString& folder) { m_request.initialFolder = folder; }
    void SetFilterIndex(int index) { m_request.filterIndex = index; }
    void SetFileName(const CString& name) { m_request.fileName = name; }

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    int GetFilterIndex() const { return m_filterIndex; }
    const std::vector<CString>& GetPathNames() const { return m_paths; }
    const kalvix::ui::SFileChooserRequest& GetRequest() const { return m_request; }

protected:
    kalvix::ui::SFileChooserRequest& Request() { return m_request; }

private:
    kalvix::ui::SFileChooserRequest m_request;
    std::vector<CString> m_paths;
    int m_filterIndex = 1;
};
