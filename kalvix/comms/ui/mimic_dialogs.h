// The dialogs that give an oven its mimics: CAddMimicsDlg places rows of
// pictures at once (each row a picture a number of times from a start
// position at a fixed spacing), CAddUserMimicDlg turns a picture file of the
// user's into a named mimic picture kept in the mimic folder. With them the
// ways the mimic pages show a picture: a bitmap drop-down of a grid and a
// list icon.
#pragma once

#include "kalvix/model/process/mimic.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <QPixmap>

#include <memory>
#include <vector>

class CBitmap;
class CGXGrid;
class COven;
class CStaticBitmapDisplay;
class CUnitsFormatter;
class QLineEdit;
class QPushButton;

using MimicFiles = std::vector<CMimicFile>;

// The grid's bitmap drop-down holds one item per picture (its bitmap, name
// and corner colour as the transparent one), in the order of the array.
void FillMimicPictureDropDown(CGXGrid* grid, const MimicFiles* files);
// A picture on a white square of its size, its corner colour transparent;
// a white square alone without a picture.
QPixmap MimicPicturePixmap(const CMimicFile& file);

class CAddMimicsDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 3073,
        IDC_GRID = 590,
        IDC_FRAME = 4766,
        IDC_ADD = 96,
        IDC_DELETE = 97,
        IDC_HELP_BUTTON = 1465,
    };
    enum { kPictureColumn = 1, kCountColumn = 2, kStartColumn = 3, kSpacingColumn = 4, kPlacementColumn = 5 };
    static constexpr int kMaximumCount = 100;

    // The oven and the formatter are not owned.
    CAddMimicsDlg(QWidget* parent, const CString& mimicFolder, COven* oven, const CUnitsFormatter* formatter);
    ~CAddMimicsDlg() override;

    // Set before the dialog runs; not owned.
    void SetMimicFiles(const MimicFiles* files) { m_files = files; }
    CGXGrid* GetGrid() const { return m_grid; }
    void AddRow();
    void DeleteRow();
    // Every row's mimics into the oven, sorted by position; false (nothing
    // added, message 2690) while a cell of the first four columns is empty.
    bool AddMimicsToOven();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FormatRow(DWORD row);
    void UpdateButtons();
    void WidenForColumns();

    CString m_strMimicFolder;
    COven* m_pOven;
    const CUnitsFormatter* m_formatter;
    const MimicFiles* m_files = nullptr;
    bool m_bTimed = false;
    CGXGrid* m_grid = nullptr;
};

class CAddUserMimicDlg : public CDialog
{
    Q_OBJECT

public:
    enum { IDD = 3072, IDC_PREVIEW = 4763, IDC_NAME = 1877, IDC_BROWSE = 5242 };

    CAddUserMimicDlg(QWidget* parent, const CString& mimicFolder);
    ~CAddUserMimicDlg() override;

    // The picture of the file into the mimic picture and the preview; false
    // (nothing changed) when the file holds no picture.
    bool TakePictureFile(const CString& path);
    void OnBrowse();
    const CMimicFile& GetMimicFile() const { return m_file; }
    // Where OK wrote the picture.
    const CString& GetSavedPath() const { return m_strSavedPath; }
    // The name of a new file in the folder: name + "." + extension, with
    // " 1", " 2", ... before the extension while such a file exists.
    static CString FreeFileName(const CString& folder, const CString& name, const CString& extension);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateOk();

    CString m_strMimicFolder;
    CMimicFile m_file;
    CString m_strSavedPath;
    std::unique_ptr<CBitmap> m_preview;
    CStaticBitmapDisplay* m_display = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_ok = nullptr;
};
