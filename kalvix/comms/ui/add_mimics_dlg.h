// The two dialogs of an oven's mimics: rows of pictures placed a number of
// times from a start at a fixed spacing, and a picture file of the user's
// made into a new mimic picture in the folder of user pictures.
#pragma once

#include "kalvix/model/process/mimic.h"
#include "platform/ui/dialog.h"

#include <vector>

class CGXGrid;
class COven;
class CUnitsFormatter;

inline constexpr UINT IDD_ADD_MIMICS = 3073;
inline constexpr UINT IDD_ADD_USER_MIMIC = 3072;

// One row of the mimics grid: a picture placed count times from start at a
// spacing (millimetres, or milliseconds for a timed oven).
struct SMimicRow {
    int picture = 0;
    int count = 0;
    double start = 0;
    double spacing = 0;
    int placementChoice = 0;
};
// The placement code a choice of the grid stands for.
int MimicPlacementOfChoice(int choice);
// Adds the rows' mimics to the oven and sorts them by position; the number
// added.
int AddMimicRows(COven* oven, const std::vector<CMimicFile>& pictures, const std::vector<SMimicRow>& rows);

class CAddMimicsDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr int kGridId = 590;
    static constexpr int kFrameId = 4766;
    static constexpr int kAddId = 96;
    static constexpr int kDeleteId = 97;
    static constexpr int kHelpId = 1465;

    CAddMimicsDlg(QWidget* parent, COven* oven, const CUnitsFormatter* units);

    void SetPictures(const std::vector<CMimicFile>* pictures) { m_pPictures = pictures; }
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnDelete();
    CGXGrid* GetGrid() const { return m_pGrid; }
    bool IsTimedOven() const { return m_bTimed; }

private:
    void FormatRow(DWORD row);
    void UpdateButtons();
    void FitGrid();

    COven* m_pOven;
    const CUnitsFormatter* m_pUnits;
    const std::vector<CMimicFile>* m_pPictures = nullptr;
    CGXGrid* m_pGrid = nullptr;
    bool m_bTimed = false;
};

// The file name a user picture of that name gets in the folder: name +
// "." + extension, with " 1", " 2", ... before the extension while a file
// of that name exists.
CString UserMimicFileName(const CString& folder, const CString& name, const CString& extension);

class CAddUserMimicDlg : public CDialog
{
    Q_OBJECT

public:
    static constexpr int kPreviewId = 4763;
    static constexpr int kNameId = 1877;
    static constexpr int kBrowseId = 5242;

    CAddUserMimicDlg(QWidget* parent, const CString& folder);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    // Takes a picture file as the browse does.
    bool LoadPicture(const CString& path);
    void UpdateOk();
    const CMimicFile& GetMimicFile() const { return m_mimic; }
    CString GetSavedPath() const { return m_strSaved; }
    // The process file of the current run, for the picture's identifier.
    void SetProcessFileName(const CString& name) { m_strProcessFile = name; }

private:
    CString m_strFolder;
    CString m_strProcessFile;
    CString m_strSaved;
    CMimicFile m_mimic;
    bool m_bHasPicture = false;
};
