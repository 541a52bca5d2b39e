// The choice of a run's set-up from separate files: an oven, a recipe, a
// product and, where the installation uses them, analysis parameters. Each
// list starts with a "none" entry (the default part); choosing a file copies
// its part into the working process file at once and previews it. The
// commit completes the process file and checks that its parts fit. The same
// class is a modal dialog or a wizard page, fixed at construction.
#pragma once

#include "kalvix/dialogs/setup_selection.h"
#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <functional>
#include <memory>

class CFileListBox;
class CG3DProbeWindow;
class CNodedPcb;
class CGOvenPreview;
class CGXGrid;
class COvenFileListBox;
class CProbeMapEditor;
class CProcessFile;
class CProductFileListBox;
class CProductProbeMap;
class CRecipe;
class CRecipeFileListBox;
class CSimpleControlStatic;
class QFrame;
class QPushButton;

class CSpecifyOvenProductRecipeDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD_PAGE = 5275,
        IDD_DIALOG = 3439,
        IDC_OVEN_LIST = 2772,
        IDC_OVEN_FRAME = 1668,
        IDC_OVEN_BROWSE = 1543,
        IDC_RECIPE_LIST = 2773,
        IDC_RECIPE_BROWSE = 1656,
        IDC_PRODUCT_LIST = 2774,
        IDC_PRODUCT_FRAME = 5552,
        IDC_PRODUCT_BROWSE = 1546,
        IDC_ANALYSIS_LIST = 2775,
        IDC_ANALYSIS_STATIC = 5554,
        IDC_ANALYSIS_BROWSE = 1547,
        IDC_RECIPE_GRID_PLACE = 1618,
        IDC_RECIPE_LABEL = 5551,
        IDC_OVEN_LABEL = 1979,
        IDC_HELP_BUTTON = 1465,
        IDC_OVEN_PREVIEW = 1883,
        IDC_RECIPE_GRID = 1894,
        IDC_PRODUCT_3D = 1973,
        IDC_PRODUCT_BOARD = 1658,
        IDC_NO_OVEN = 9997,
        IDC_NO_RECIPE = 9998,
        IDC_NO_PRODUCT = 9999,
    };
    // Product preview modes.
    enum EProductPreview : int { kPreviewNone = 0, kPreviewPlaceholder = 1, kPreviewProbeMap = 2, kPreviewBoard = 3,
                                 kPreview3D = 4 };
    static constexpr int kNoOvenType = 11;
    // The scene behind a board that has no board data to show.
    static constexpr COLORREF kEmptyBoardColour = 0x646464;

    // The board window lives with the board model, above this page: the
    // application gives the page its maker. create makes the page's hidden
    // child for looking only (its scene style from "UseOpenGLBuffer", its
    // clicks calling back); show redraws it on the board given (null: the
    // empty scene in kEmptyBoardColour) with that many probes and updates
    // its scene; redraw updates its scene only.
    struct SBoardPreviewMaker {
        std::function<QWidget*(QWidget* page, bool useOpenGLBuffer, std::function<int()> onClick)> create;
        std::function<void(QWidget* window, CNodedPcb* board, int probes)> show;
        std::function<void(QWidget* window)> redraw;
    };
    static void SetBoardPreviewMaker(SBoardPreviewMaker maker);
    // The document's default parts and defaults, which every page and
    // dialog starts from (the application installs them with its document;
    // empty: plain parts).
    static void SetDocumentDefaults(SSetUpCommitServices services);

    CSpecifyOvenProductRecipeDlg(QWidget* parent, int pageMode);
    // A page of the wizard; the wizard's own flag is kept for it.
    CSpecifyOvenProductRecipeDlg(CWizard* wizard, int wizardFlag);
    ~CSpecifyOvenProductRecipeDlg() override;

    // The opener's settings, given before the page shows.
    void SetOpenerKind(int kind) { m_nOpenerKind = kind; }
    void SetBackAllowed(bool on) { m_bBackAllowed = on; }
    void SetFinishCapable(bool on) { m_bFinishCapable = on; }
    void SetApplyToCurrentRun(bool on) { m_bApplyToCurrentRun = on; }
    void SetTargetProcessFile(CProcessFile* target) { m_pTarget = target; }
    void SetCaptionSuffix(const CString& suffix) { m_strCaptionSuffix = suffix; }
    void SetShowAnalysisParameters(bool on) { m_bShowAnalysisParameters = on; }
    void SetHelpId(int id) { m_nHelpId = static_cast<UINT>(id); }
    // What the page needs of the document: its default parts and defaults,
    // and the applying of the chosen set-up to the current run (skipped
    // when empty).
    void SetCommitServices(SSetUpCommitServices services);
    void SetApplyToRun(std::function<void(const CProcessFile&)> apply) { m_applyToRun = std::move(apply); }

    void ClearAllowedTypes() { m_allowed.Clear(); }
    void AddAllowedOvenType(int ovenType) { m_allowed.AddOvenType(ovenType); }
    const SSetUpTypeFilter& GetAllowedTypes() const { return m_allowed; }

    CProcessFile* GetProcessFile() const { return m_pProcessFile.get(); }
    // The working process file, which the page then no longer deletes.
    CProcessFile* DetachProcessFile() { return m_pProcessFile.release(); }

    // Wizard-page behaviour.
    int IsPageComplete(BOOL isCurrent) override;
    int HasNoPicture() override { return 1; }
    CString GetPageTitle() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    int HideFinish() override { return 1; }
    int HideBack() override { return m_bBackAllowed ? 0 : 1; }
    int OnHelp() override;

    BOOL OnInitDialog() override;

    // The lists from the options' folders, each on its none entry, and the
    // previews that follow.
    void FillFileLists();
    void OnSelChangeOvenList();
    void OnSelChangeRecipeList();
    void OnSelChangeProductList();
    void OnSelChangeAnalysisParametersList();
    // The checks of a browsed file: true accepts.
    bool ValidateOvenFile(const CString& path);
    bool ValidateRecipeFile(const CString& path);
    bool ValidateProductFile(const CString& path);
    // Completes the working process file from the lists; 1 when accepted.
    int CommitSelection();

    // The previews.
    void RecreateOvenPreview();
    void UpdateRecipeSummary(CRecipe* recipe);
    void CreateProductPreviews();
    void ShowProductPreview();
    void ShowNoProductPreview();
    int OnOvenPreviewClick(int kind);
    int OnProductPreviewClick();

    COvenFileListBox* GetOvenList() const { return m_ovenList; }
    CRecipeFileListBox* GetRecipeList() const { return m_recipeList; }
    CProductFileListBox* GetProductList() const { return m_productList; }
    CFileListBox* GetAnalysisParametersList() const { return m_analysisList; }
    CGOvenPreview* GetOvenPreview() const { return m_ovenPreview.get(); }
    CGXGrid* GetRecipeGrid() const { return m_recipeGrid; }
    CG3DProbeWindow* Get3DWindow() const { return m_3DWindow; }
    QWidget* GetBoardWindow() const { return m_boardWindow; }
    QFrame* GetProductFrame() const { return m_productFrame; }
    CSimpleControlStatic* GetNoProductPlaceholder() const { return m_noProduct; }
    CProbeMapEditor* GetProbeMap() const { return m_probeMap; }
    int GetProductPreviewMode() const { return m_nProductPreview; }
    // The list's tooltip: the chosen file.
    CString GetListToolTip(int listId) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildControls();
    CString FolderOption(int kind) const;
    void Browse(int kind);
    bool IsChosen(const CFileListBox* list) const;
    void SetListToolTip(CFileListBox* list);
    void SwitchProductPreview(int next);

    int m_bPageMode = 0;
    int m_nOpenerKind = 16;
    bool m_bBackAllowed = false;
    bool m_bFinishCapable = false;
    bool m_bApplyToCurrentRun = true;
    bool m_bShowAnalysisParameters = false;
    CProcessFile* m_pTarget = nullptr;
    CString m_strCaptionSuffix;
    SSetUpTypeFilter m_allowed;
    SSetUpCommitServices m_services;
    std::function<void(const CProcessFile&)> m_applyToRun;
    std::unique_ptr<CProcessFile> m_pProcessFile;

    COvenFileListBox* m_ovenList = nullptr;
    CRecipeFileListBox* m_recipeList = nullptr;
    CProductFileListBox* m_productList = nullptr;
    CFileListBox* m_analysisList = nullptr;
    QPushButton* m_browse[4] = {};
    QFrame* m_ovenFrame = nullptr;
    QFrame* m_productFrame = nullptr;
    QWidget* m_recipePlace = nullptr;

    std::unique_ptr<CGOvenPreview> m_ovenPreview;
    int m_nPreviewOvenType = kNoOvenType;
    CGXGrid* m_recipeGrid = nullptr;
    CSimpleControlStatic* m_noOven = nullptr;
    CSimpleControlStatic* m_noRecipe = nullptr;
    CSimpleControlStatic* m_noProduct = nullptr;
    CG3DProbeWindow* m_3DWindow = nullptr;
    QWidget* m_boardWindow = nullptr;
    CProbeMapEditor* m_probeMap = nullptr;
    std::unique_ptr<CProductProbeMap> m_probeMapSource;
    int m_nProductPreview = kPreviewNone;
};
