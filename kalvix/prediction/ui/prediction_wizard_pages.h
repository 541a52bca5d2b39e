// The pages of the prediction wizard: the kind of prediction; the oven,
// board and tolerance curve (or recipe) with a board preview; a search over
// a folder's recipes or new recipes; the recipe folder; the line speed.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CCharacterizedOven;
class CFileListBox;
class CRecipeFileListBox;
class CGOvenPreview;
class CGTolerancePreview;
class CProcessFile;
class CToleranceCurve;
class CGNodedPcbWindow;
class CGXGrid;
class CReflowRecipe;
class CUnitsFormatter;
class CDataExchange;
class CNodedPcb;
class CPredictionWizard;
class CProbeMapEditor;
class CProductProbeMap;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

inline constexpr UINT IDD_PREDICTION_KIND = 853;
inline constexpr UINT IDD_PREDICTION_PARAMETERS = 855;
inline constexpr UINT IDD_PREDICTION_SEARCH = 2769;
inline constexpr UINT IDD_PREDICTION_FOLDER = 2781;
inline constexpr UINT IDD_PREDICTION_LINE_SPEED = 2767;

class CPredictionWizardSelectPrediction : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPredictionWizardSelectPrediction(CPredictionWizard* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnLeavePage(BOOL forward) override;
    QRadioButton* GetKindButton(int kind) const { return m_pKinds[kind]; }
    QLabel* GetCurrentRunNote() const { return m_pCurrentRunNote; }

private:
    CPredictionWizard* m_pPrediction;
    QRadioButton* m_pKinds[3] = {};
    QLabel* m_pCurrentRunNote = nullptr;
};

class CPredictionWizardSelectParameters : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPredictionWizardSelectParameters(CPredictionWizard* wizard);
    ~CPredictionWizardSelectParameters() override;
    CString GetPageTitle() override;
    int HasNoPicture() override { return 1; }
    int HideFinish() override { return m_bToleranceMode; }
    int GetNextChoice() override { return m_bToleranceMode ? 0 : 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int IsPageComplete(BOOL isCurrent) override;
    int IsToleranceMode() const { return m_bToleranceMode; }
    // The lists' selection handlers.
    void OnProductSelected();
    void OnOvenSelected();
    void OnRecipeSelected();
    // The chosen recipe in recipe mode: name, line speed, the inner zones'
    // highest and lowest set-points and their count, and a warning row when
    // it does not fit the chosen oven.
    CGXGrid* GetRecipeSummary() const { return m_pSummary; }
    CFileListBox* GetOvenList() const { return m_pOvens; }
    CFileListBox* GetProductList() const { return m_pProducts; }
    CFileListBox* GetRecipeList() const { return m_pRecipes; }
    QPushButton* GetBrowseButton(int which) const { return m_pBrowse[which]; }
    QPushButton* GetCreateButton(int which) const { return m_pCreate[which]; }
    // What the page asks for in the kind chosen, and the note standing in
    // the curve's place while no curve is shown.
    QLabel* GetModeLabel() const { return m_pModeLabel; }
    QLabel* GetToleranceNote() const { return m_pToleranceNote; }
    // A new oven, board, or tolerance curve (recipe) made by its wizard
    // while this one waits hidden; a file made is listed and chosen.
    void CreateFile(int which);
    const CNodedPcb* GetBoard() const { return m_pBoard.get(); }
    // The chosen oven drawn by the preview of its kind, and in tolerance
    // mode the chosen curve; null while nothing of the kind is shown.
    CGOvenPreview* GetOvenPreview() const { return m_pOvenPreview.get(); }
    CGTolerancePreview* GetTolerancePreview() const { return m_pTolerancePreview.get(); }
    // The chosen product: a board with a node model in 3-D, any other
    // product on its probe map.
    CGNodedPcbWindow* GetBoardWindow() const { return m_pWindow; }
    CProbeMapEditor* GetProbeMap() const { return m_pProbeMap; }
    // A click on a preview opens it enlarged; 1 when it opened.
    int OnOvenPreviewClick();
    int OnProductPreviewClick();
    int OnTolerancePreviewClick();

private:
    void ShowOvenPreview();
    void ShowTolerancePreview(const CString& path);
    // The note in the curve's place: in a tolerance search while no curve
    // is drawn there.
    void UpdateToleranceNote();
    void FillRecipeList();
    void FillRecipeSummary();
    bool RecipeFitsOven() const;
    void Browse(int which);

    CPredictionWizard* m_pPrediction;
    CFileListBox* m_pOvens = nullptr;
    CFileListBox* m_pProducts = nullptr;
    CFileListBox* m_pRecipes = nullptr;
    QLabel* m_pRecipeHeading = nullptr;
    QLabel* m_pModeLabel = nullptr;
    QLabel* m_pToleranceNote = nullptr;
    QPushButton* m_pBrowse[3] = {};
    QPushButton* m_pCreate[3] = {};
    CGNodedPcbWindow* m_pWindow = nullptr;
    CProbeMapEditor* m_pProbeMap = nullptr;
    std::unique_ptr<CProductProbeMap> m_pProbeMapSource;
    std::unique_ptr<CNodedPcb> m_pBoard;
    std::unique_ptr<CCharacterizedOven> m_pOven;
    std::unique_ptr<CReflowRecipe> m_pRecipe;
    CGXGrid* m_pSummary = nullptr;
    QWidget* m_pOvenArea = nullptr;
    QWidget* m_pToleranceArea = nullptr;
    // The oven shown, lent to the preview's process file.
    std::unique_ptr<CProcessFile> m_pPreviewFile;
    std::unique_ptr<CGOvenPreview> m_pOvenPreview;
    std::unique_ptr<CToleranceCurve> m_pCurve;
    std::unique_ptr<CGTolerancePreview> m_pTolerancePreview;
    int m_bToleranceMode = 1;
    int m_bFilled = 0;
};

class CPredictionWizardSelectRecipeSearch : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPredictionWizardSelectRecipeSearch(CPredictionWizard* wizard);
    CString GetPageTitle() override;
    int GetNextChoice() override;
    int HideFinish() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnLeavePage(BOOL forward) override;
    QRadioButton* GetFolderChoice() const { return m_pFolder; }
    QRadioButton* GetCalculateChoice() const { return m_pCalculate; }

private:
    void ApplyChoice();

    CPredictionWizard* m_pPrediction;
    QRadioButton* m_pFolder = nullptr;
    QRadioButton* m_pCalculate = nullptr;
};

class CPredictionWizardSelectRecipeFolder : public CWizardDlgBase
{
    Q_OBJECT

public:
    explicit CPredictionWizardSelectRecipeFolder(CPredictionWizard* wizard);
    CString GetPageTitle() override;
    int HideNext() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int OnLeavePage(BOOL forward) override;
    // The folder shown and its recipes listed: those with as many zone
    // settings as the wizard's oven has zones, which the oven accepts.
    void SetFolder(const CString& folder);
    const CString& GetFolder() const { return m_strFolder; }
    CRecipeFileListBox* GetRecipeList() const { return m_pRecipes; }
    // The browse button: another folder from the folder chooser.
    void OnBrowse();

private:
    CPredictionWizard* m_pPrediction;
    QLabel* m_pFolderDisplay = nullptr;
    CRecipeFileListBox* m_pRecipes = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CString m_strFolder;
};

class CPredictionWizardSpecifyLineSpeed : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum { IDC_LINE_SPEED = 1661 };
    explicit CPredictionWizardSpecifyLineSpeed(CPredictionWizard* wizard);
    CString GetPageTitle() override;
    int HideNext() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;
    int IsPageComplete(BOOL isCurrent) override;
    QLabel* GetMinimum() const { return m_pMinimum; }
    QLabel* GetMaximum() const { return m_pMaximum; }
    QLineEdit* GetEdit() const { return m_pEdit; }
    double GetLowerWarning() const { return m_dLowerWarning; }
    double GetUpperWarning() const { return m_dUpperWarning; }

protected:
    // Saving: the typed speed in the user's unit, within the product limits,
    // and confirmed when far from the default; it becomes the wizard's.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The program's units formatter (the plain one without a program).
    static const CUnitsFormatter& Units();

    CPredictionWizard* m_pPrediction;
    QLabel* m_pCaptions[3] = {nullptr, nullptr, nullptr};
    QLabel* m_pMinimum = nullptr;
    QLabel* m_pMaximum = nullptr;
    QLineEdit* m_pEdit = nullptr;
    double m_dLowerWarning = 0.0;
    double m_dUpperWarning = 0.0;
};
