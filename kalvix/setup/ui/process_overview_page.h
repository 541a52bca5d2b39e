// The first page of the process sheet: the whole process file at a glance
// (its name, the oven with a preview, the recipe's summary, the product) and
// the place where its parts are replaced from their files or wizards, where
// the process file is opened, saved, cleared, locked with a password and
// given notes. In run mode it edits the run's copy; in process-file mode a
// process file that lives in its own file.
#pragma once

#include "platform/afx/afxstring.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "platform/ui/property_sheet.h"

#include <cstdarg>
#include <functional>
#include <memory>

class CG3DProbeWindow;
class CGNodedPcbWindow;
class CGOvenPreview;
class CGXGrid;
class CPSheetProcess;
class CProcessFile;
class CProbeMapEditor;
class CProductProbeMap;
class CUnitsFormatter;
class CVekfile;

class CPPageProcessOverviewDlg : public CPropertyPage
{
    Q_OBJECT

public:
    enum {
        IDD = 1866,
        IDC_NAME = 1510,
        IDC_NAME_LABEL = 2133,
        IDC_LOAD_OVEN = 1543,
        IDC_LOAD_PRODUCT = 1664,
        IDC_LOAD_RECIPE = 1656,
        IDC_OVEN_WIZARD = 1346,
        IDC_RECIPE_WIZARD = 1615,
        IDC_PRODUCT_WIZARD = 1620,
        IDC_LINK_PANEL = 1676,
        IDC_OVEN_NAME = 2052,
        IDC_RECIPE_NAME = 2056,
        IDC_PRODUCT_NAME = 2054,
        IDC_PREVIEW = 1883,
        IDC_PRODUCT_VIEW = 1658,
        IDC_3D_VIEW = 1973,
        IDC_SUMMARY = 1989,
        IDC_NO_RECIPE = 2713,
        IDC_LOCK = 2684,
        IDC_PASSWORD = 2683,
        IDC_OPEN = 3000,
        IDC_SAVE_AS = 2999,
        IDC_SAVE = 2127,
        IDC_NOTES = 4792,
        IDC_NEW = 4793,
        // Captions of the oven's name and of its preview.
        IDC_OVEN_CAPTION = 2154,
        IDC_PREVIEW_CAPTION = 2153,
    };
    enum { kModeRun = 0, kModeProcessFile = 1 };
    // Colours of the summary's note rows and of the lock indicator.
    static constexpr COLORREF kNoteRowColour = 0xE1E1E1;
    static constexpr COLORREF kWarningColour = 0x0000FF;
    // The board view's background while it shows no board.
    static constexpr COLORREF kEmptyBoardColour = 0x646464;

    CPPageProcessOverviewDlg(CPSheetProcess* sheet, int mode);
    ~CPPageProcessOverviewDlg() override;

    // The commands of the page's buttons and links.
    void OnLoadOven();
    void OnLoadProduct();
    void OnLoadRecipe();
    void OnOvenWizard();
    void OnRecipeWizard();
    void OnProductWizard();
    void OnPassword();
    void OnOpen();
    void OnSaveAs();
    void OnSave();
    void OnNotes();
    void OnNew();

    void RefreshAll();
    void RefreshLockState();
    void RefreshOvenArea();
    void RefreshRecipeArea();
    void RefreshProductArea();
    // A click on the oven preview: the oven enlarged.
    void OnOvenPreviewClicked();
    // How the product is shown: a noded board with its node model on its
    // board, a food or kiln rack laid out in 3-D as a rack, any other as
    // its probes over its picture.
    enum EProductView { kProbeMapView, kBoardView, k3DView };
    EProductView ChooseProductView() const;
    // A click on the product's view: the same view enlarged.
    void OnProductViewClicked();
    CProbeMapEditor* GetProductView() const { return m_productView; }
    // The board and 3-D windows, made when a product first needs them.
    CGNodedPcbWindow* GetBoardView() const { return m_boardView; }
    CG3DProbeWindow* Get3DView() const { return m_3DView; }

    // The checks of the file dialogs: true accepts the chosen file.
    bool AcceptOvenFile(const CString& path) const;
    bool AcceptProcessFile(const CString& path) const;
    // Reflow installations: a product of the oven's kind (wave products for
    // wave-solder ovens), a recipe of the oven's recipe type.
    bool AcceptProductFile(const CString& path) const;
    bool AcceptRecipeFile(const CString& path) const;

    bool IsEditable() const { return m_bEditable != 0; }
    int GetMode() const { return m_nMode; }
    CGXGrid* GetSummaryGrid() const { return m_summary; }
    CGOvenPreview* GetOvenPreview() const { return m_preview.get(); }

    // How the password button asks (the password dialogs by default).
    SPasswordQuestions m_passwords;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void CreateWizardLinks(QWidget* panel);
    CProcessFile* File() const;
    // proposed: the name a save prompt offers.
    bool PromptForPath(CString& path, int open, const CString& kind, UINT filter, UINT extension, UINT title,
                       int folderKind, std::function<bool(const CString&)> validator,
                       const CString& proposed = CString());
    bool WritePageData();
    bool FitRecipe();
    void AfterProcessFileSaved();
    // The run whose set-up the sheet edits (run mode), else null.
    CVekfile* Run() const;
    // Writes the process file to the path; a run's windows are written off
    // the run's time.
    bool SaveToFile(const CProcessFile& file, const CString& path) const;
    void AddSummaryRow(const CString& label, const CString& value);
    void AddNoteRow(UINT textId, bool red);
    int OnBoardViewReleased(int event, va_list args);
    void MakeBoardView();
    void Make3DView();

    CPSheetProcess* m_pSheet;
    int m_nMode;
    int m_bEditable = 1;
    const CUnitsFormatter* m_formatter = nullptr;
    CGXGrid* m_summary = nullptr;
    std::unique_ptr<CGOvenPreview> m_preview;
    // The product's probes over its picture, shown only.
    CProbeMapEditor* m_productView = nullptr;
    std::unique_ptr<CProductProbeMap> m_productMap;
    CGNodedPcbWindow* m_boardView = nullptr;
    CG3DProbeWindow* m_3DView = nullptr;
    // Where the product's view goes in the page's layout.
    int m_productViewRow = 0;
};
