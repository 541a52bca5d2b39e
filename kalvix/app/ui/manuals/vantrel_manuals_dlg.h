// The manuals browser: the manuals, user guides and quick reference guides
// of the installation's products in the languages whose PDF is there, one
// grid row each with a language drop-down; Open shows the ticked ones with
// the desktop's PDF viewer. "Look elsewhere" browses a DVD or a chosen
// folder in a second browser, which copies the ticked manuals into the
// program's folders.
#pragma once

#include "kalvix/app/manuals_catalogue.h"
#include "platform/ui/dialog.h"

#include <functional>
#include <memory>

class CBitmap;
class CGXGrid;

// What the browser takes from the program; every function has a default
// (the Access catalogue, the desktop's opener, mounted optical media, the
// folder chooser).
struct SManualsBrowserSetup
{
    CString programFolder;
    int languageCode = 2;
    std::vector<CString> productNames{"All"};
    std::function<std::unique_ptr<IManualsCatalogue>(const CString& databasePath)> openCatalogue;
    std::function<void(const CString& path)> openFile;
    // Roots of the mounted optical media (DVDs), in drive order.
    std::function<std::vector<CString>()> opticalMedia;
    // The folder the user picks to look in; empty when cancelled.
    std::function<CString(const CString& startFolder)> chooseFolder;
    // Runs a second browser on another root; answers whether it copied.
    std::function<bool(const SManualsBrowserSetup& setup, const CString& otherRoot)> browseOtherRoot;
};

class CVantrelManualsDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 5277,
        IDC_NOTHING_FOUND = 5566,
        IDC_INSTALLED_TEXT = 5568,
        IDC_PICTURE = 5154,
        IDC_LOOK_ELSEWHERE = 5564,
        IDC_OTHER_CAPTION = 5565,
        IDC_INSTALLED_CAPTION = 5567,
        IDC_SEPARATOR = 1332,
        IDC_OPEN = 5560,
        IDC_COPY = 5561,
        IDC_GRID = 1894,
    };
    enum EViewMode { kNothingFound = 0, kInstalled = 1, kOtherLocation = 2 };
    // Grid columns.
    enum { kColumnTick = 1, kColumnTitle = 2, kColumnPartNumber = 3, kColumnLanguage = 4, kColumnInstalled = 5 };

    // otherRoot given: the second browser, over that root.
    explicit CVantrelManualsDlg(SManualsBrowserSetup setup, const CString& otherRoot = CString(),
                                QWidget* parent = nullptr);
    ~CVantrelManualsDlg() override;

    BOOL OnInitDialog() override;
    void LoadManualList();
    void OnOpenManuals();
    void OnCopyManuals();
    void OnLookElsewhere();
    void OnGridCellChanged(int row, int column);

    int GetViewMode() const { return m_viewMode; }
    bool HasCopied() const { return m_copied; }
    const SManualLists& GetLists() const { return m_lists; }
    CGXGrid* GetGrid() const { return m_grid; }
    // The item of a grid row and the version chosen in it (null for title
    // rows and rows past their list).
    const SManualItem* GetItemAtRow(int row, int* list = nullptr) const;
    const SManualVersion* GetChosenPair(int row) const;

private:
    void BuildManualGrid();
    void AddGroupRows(int list, int& row, bool first);
    CString RootFolder() const;
    // The file of the chosen version of a row under a root, empty when none.
    CString VersionFile(const CString& root, int list, const SManualVersion& version) const;
    // The file of a ticked row's chosen version under the root; empty for a
    // row not ticked, and for a missing file, which is told.
    CString TickedRowFile(int row, const CString& root, int& list, const SManualVersion*& version) const;

    SManualsBrowserSetup m_setup;
    SManualLists m_lists;
    CGXGrid* m_grid = nullptr;
    std::unique_ptr<CBitmap> m_picture;
    int m_viewMode = kNothingFound;
    CString m_otherRoot;
    bool m_copied = false;
};

// Opens the browser on the installation (the manuals command's window).
int RunManualsBrowser(int languageCode, const std::vector<CString>& productNames,
                      std::function<void(const CString&)> openFile, QWidget* parent);
