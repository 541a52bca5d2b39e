// The pages of the board set-up wizard: whether the board comes from IDF
// files, the IDF import, the board definition (heights and types of the
// component definitions, board thickness, deletions) and the product file
// save. Each page works on the wizard's product and never owns it.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <QStringList>
#include <vector>

class CFileListBox;
class CGNodedPcbWindow;
class CSubclassedStatic;
class CGXGrid;
class CPcb;
class CPcbSetupWizardDlg;
class QLabel;
class QResizeEvent;
class QLineEdit;
class QPushButton;

inline constexpr UINT IDD_PCB_USE_IDF = 773;
inline constexpr UINT IDD_PCB_IDF_FILE = 775;
inline constexpr UINT IDD_PCB_DEFINE = 777;
inline constexpr UINT IDD_PCB_SAVE = 803;

// The decimals lengths of the board pages show in a length unit: 1 for
// millimetres, 4 for metres, inches and feet, 2 otherwise.
int PcbPageLengthDecimals(int lengthUnit);
// The largest component height the definition grid takes (mm).
inline constexpr double kPcbMaxComponentHeightMm = 120.0;
// The board thickness the definition page takes (mm).
inline constexpr double kPcbMinThicknessMm = 0.1;
inline constexpr double kPcbMaxThicknessMm = 10.0;

// Removes from the board every placement on the side the viewer does not
// see: the top seen from below, the bottom seen from above. Placements
// without a side stay. The number removed.
int RemoveFarSidePlacements(CPcb* pcb, int viewFromAbove);
// Removes every placement of the named definition; the number removed.
int RemovePlacementsOfDefinition(CPcb* pcb, const CString& definitionName);
// The name of a placement's component definition (empty without one).
CString PlacementDefinitionName(const CPcb* pcb, int placement);

class CPcbSetupWizardUseIDFDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPcbSetupWizardUseIDFDlg(CPcbSetupWizardDlg* wizard);

    int GetNextChoice() override;
    int HideFinish() override { return 1; }
    int HideNext() override { return 1; }
    CString GetPageTitle() override;
    int GetChoice() const { return m_nChoice; }
    // The buttons' commands: 1512 the board from IDF files, 1514 by hand.
    void OnUseIdf();
    void OnNoIdf();

private:
    CPcbSetupWizardDlg* m_pPcbWizard;
    int m_nChoice = 0;
};

class CPcbSetupWizardIDFFilenameDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPcbSetupWizardIDFFilenameDlg(CPcbSetupWizardDlg* wizard);
    ~CPcbSetupWizardIDFFilenameDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int IsPageComplete(BOOL isCurrent) override;
    // Command 2701: the IDF file prompt, then the import.
    void OnImport();
    // The import of a chosen file; 1 when the board is shown.
    int ImportFile(const CString& path);
    int IsBoardLoaded() const { return m_bBoardLoaded; }
    CGNodedPcbWindow* GetBoardWindow() const { return m_pWindow; }

private:
    CPcbSetupWizardDlg* m_pPcbWizard;
    CGNodedPcbWindow* m_pWindow = nullptr;
    QLabel* m_pFileName = nullptr;
    int m_bBoardLoaded = 0;
};

class CPcbSetupWizardDefinePcbDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    CPcbSetupWizardDefinePcbDlg(CPcbSetupWizardDlg* wizard, int editing);
    ~CPcbSetupWizardDefinePcbDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int HasNoPicture() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int IsPageComplete(BOOL isCurrent) override;
    BOOL OnInitDialog() override;

    // The grid of the board's component definitions (name, height, type),
    // sorted by name; the warning shows when one has no height.
    void FillGrid();
    // The grid's heights and types stored into the definitions; 0 (with
    // the range message) when a height is outside 0 to 120 mm.
    int StoreGrid();
    // The thickness entry: 0 with message 2614 (not a number) or 2615
    // (outside 0.1 to 10 mm), else stored into the board outline.
    int StoreThickness();
    // Command 2810: the board seen from the other side.
    void OnFlipView();
    // Command 4871: the components of the side turned away are deleted.
    void OnDeleteFarSide();
    // The Delete key: the picked placement, or every placement of the
    // definition of the grid's current row.
    void DeleteSelection();
    // A component picked (state 1, selected) or let go in the 3-D view
    // (the window's component index): the placement picked, its
    // definition's row selected; 1 lets the pick stand.
    int OnComponentPicked(int index, int state, int selected);
    int GetPickedPlacement() const { return m_nPickedPlacement; }
    // Command 2672: the board enlarged (the thickness must be valid).
    void OnLargePreview();
    // A height (column 2) or type (column 3) typed into a row goes to its
    // definition at once.
    void StoreCell(int row, int column, const CString& text);
    void SelectDefinitionRow(int row);
    CString GetHighlightedDefinition() const { return m_strHighlighted; }
    int GetDecimals() const;
    CGXGrid* GetGrid() const { return m_pGrid; }
    QLabel* GetWarning() const { return m_pWarning; }
    QLineEdit* GetThicknessEdit() const { return m_pThickness; }
    CGNodedPcbWindow* GetBoardWindow() const { return m_pWindow; }
    CSubclassedStatic* GetBoardPlaceholder() const { return m_pPlaceholder; }
    const QStringList& GetDefinitionNames() const { return m_names; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int LengthUnit() const;
    CPcb* Pcb() const;

    CPcbSetupWizardDlg* m_pPcbWizard;
    QLabel* m_pWarning = nullptr;
    CGNodedPcbWindow* m_pWindow = nullptr;
    CSubclassedStatic* m_pPlaceholder = nullptr;
    CGXGrid* m_pGrid = nullptr;
    QLineEdit* m_pThickness = nullptr;
    QLabel* m_pThicknessUnit = nullptr;
    QStringList m_names;
    CString m_strHighlighted;
    int m_nPickedPlacement = -1;
    int m_bEditing;
};

class CPcbSetupWizardSaveDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    CPcbSetupWizardSaveDlg(CPcbSetupWizardDlg* wizard, const CString& givenPath);

    CString GetPageTitle() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int IsPageComplete(BOOL isCurrent) override;
    int HideNext() override { return 1; }
    // Command 5242: the save prompt in the product folder.
    void OnBrowse();
    QLineEdit* GetNameEdit() const { return m_pName; }
    // With a fixed product folder: its product files; one chosen gives its
    // name and folder.
    CFileListBox* GetFileList() const { return m_pFiles; }
    QPushButton* GetBrowseButton() const { return m_pBrowse; }
    void OnFileSelected();
    const CString& GetFolder() const { return m_strFolder; }
    void SetFolder(const CString& folder);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowFolder();
    CPcbSetupWizardDlg* m_pPcbWizard;
    QLabel* m_pFolderDisplay = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CFileListBox* m_pFiles = nullptr;
    QLineEdit* m_pName = nullptr;
    CString m_strGivenPath;
    CString m_strFolder;
    int m_bEditing;
    // The name the page proposed last; while the name is still that one it
    // follows the board.
    QString m_proposedName;
};
