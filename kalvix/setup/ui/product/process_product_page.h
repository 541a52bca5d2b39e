// The product page of the process sheet: the product's name, family and
// comments, its length and width, how its probes are aligned, its picture
// with the probes placed over it, and its probe map. Standalone it edits a product file by itself, with its own file
// commands and password.
#pragma once

#include "platform/afx/afxstring.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "platform/ui/property_sheet.h"

#include <array>
#include <functional>
#include <memory>

class CPSheetProcess;
class CG3DProbeWindow;
class CGNodedPcbWindow;
class CNodedPcb;
class CProbeMapEditor;
class CProbeMapGrid;
class CProduct;
class CProductProbeMap;
class CUnitsFormatter;

class CPPageProcessProductDlg : public CPropertyPage
{
    Q_OBJECT

public:
    enum {
        IDD = 1859,
        IDC_NAME = 1877,
        IDC_NAME_LABEL = 1878,
        IDC_COMMENTS_LABEL = 1881,
        IDC_LENGTH_LABEL = 2666,
        IDC_WIDTH_LABEL = 2667,
        IDC_VIEW = 1973,
        IDC_IMPORT_PICTURE = 1772,
        IDC_REMOVE_PICTURE = 1972,
        IDC_TURN_PICTURE = 1791,
        IDC_PROBE_PICTURES = 1999,
        IDC_STANDARD_PICTURES = 2000,
        IDC_PREVIEW = 2672,
        IDC_NODE_MODEL = 2671,
        IDC_3D_VIEW = 1822,
        IDC_LAYERS_LABEL = 4729,
        IDC_LAYERS = 4730,
        IDC_ALTERNATE_VIEW = 1792,
        IDC_STACK_LEVELS_LABEL = 4771,
        IDC_STACK_LEVELS = 4773,
        IDC_STACK_SECOND_LABEL = 4775,
        IDC_STACK_SECOND = 4772,
        IDC_RACK_KIND_LABEL = 4728,
        IDC_RACK_KIND = 1773,
        IDC_FAMILY = 1892,
        IDC_FAMILY_LABEL = 3619,
        IDC_COMMENTS = 1880,
        IDC_LENGTH = 1969,
        IDC_LENGTH_UNIT = 2983,
        IDC_WIDTH = 1713,
        IDC_WIDTH_UNIT = 2984,
        IDC_ALIGNMENT_MODE = 1793,
        IDC_ALIGNMENT_PARAMETER = 1823,
        IDC_ALIGNMENT_OPTION = 5114,
        IDC_LAMINATOR_LABEL = 4774,
        IDC_LAMINATOR = 1774,
        IDC_PRODUCT_TYPE_NOTE = 1988,
        IDC_LOAD = 2002,
        IDC_SAVE_AS = 2001,
        IDC_SAVE = 2127,
        IDC_PASSWORD = 2027,
        IDC_LOCK = 2025,
        IDC_NOT_EDITABLE = 2690,
        IDC_CUSTOMER = 5646,
    };
    // The notice shown while the set-up may not be changed.
    static constexpr UINT IDS_NOT_EDITABLE = 38701;
    static constexpr double kMinimumLengthMm = 10;
    static constexpr double kMaximumLengthMm = 10000;
    enum EProductView { kPictureView, kBoardView, k3DView };
    // The size the enlarged view opens at.
    static constexpr int kEnlargedWidth = 780;
    static constexpr int kEnlargedHeight = 580;
    static constexpr int kMinimumLayers = 2;
    static constexpr int kMaximumLayers = 20;
    static constexpr int kMinimumStackCount = 2;
    static constexpr int kMaximumStackCount = 10;
    // An imported picture is stored at this width and height.
    static constexpr int kPictureSize = 400;
    static constexpr UINT IDS_TURN_TIP = 1112;
    static constexpr UINT IDS_REMOVE_TIP = 2077;

    CPPageProcessProductDlg(CPSheetProcess* sheet, int loadProduct, int productFile, int fixedLayout);
    ~CPPageProcessProductDlg() override;

    void OnLoad();
    void OnSaveAs();
    void OnSave();
    void OnPassword();
    void OnCustomerInformation();
    // A length or width typed: written at once when it is a valid length.
    void OnDimensionEdited(int id);
    void ApplyAlignmentRule();
    // Furnace, kiln and food installations, and timed ovens, show neither
    // the probe alignment nor (but for reflow) the dimensions.
    bool IsSimplifiedLayout() const;
    // The reflow line's wave products are always aligned.
    bool IsAlignmentForced() const;
    // The laminator's choice of 1 or 4: offered for a process file whose
    // oven is a laminator; written into the product when chosen.
    bool IsLaminatorChoiceShown() const;
    void OnLaminatorChoice();
    // The picture of a file becomes the product's, stored at 400 by 400 and
    // unturned; false (nothing changed) when the file is no picture.
    bool TakePicture(const CString& path);
    // The board of an IDF file into the board product shown; false (nothing
    // changed) when it does not import.
    bool ImportBoard(const CString& path);
    // A picture, or an IDF board while the board model is shown.
    void OnImportPicture();
    void OnRemovePicture();
    // A quarter turn of the picture: 0, 1, 2, 3 and back to 0.
    void OnTurnPicture();
    // standard 0: the product's own probe pictures; 1: the standard ones.
    void OnProbePictures(int standard);
    // The board model or the 3-D (stacked) view turned on or off.
    void OnViewChoice();
    // A count of layers or of the stacked layout typed.
    void OnCountEdited(int id);
    void OnAlternateView();
    void OnRackKindChosen();
    // The tests that choose the view: a board product, its board shown, the
    // 3-D or stacked view chosen.
    bool IsNodeModelProduct() const;
    bool IsNodeModelShown() const;
    bool Is3DViewChosen() const;
    EProductView GetView() const;
    CGNodedPcbWindow* GetBoardWindow() const { return m_boardWindow; }
    CG3DProbeWindow* Get3DWindow() const { return m_3DWindow; }
    // The product's picture and probes in the large previewer.
    void OnPreview();

    bool IsEditable() const { return m_bEditable; }
    CProbeMapGrid* GetProbeGrid() const { return m_probes; }
    CProbeMapEditor* GetEditor() const { return m_editor; }

    // How the password button asks (the password dialogs by default).
    SPasswordQuestions m_passwords;
    // The customer information dialog: the text in, the edited text out.
    std::function<bool(CString& text)> m_editCustomerInformation;
    // The picture file to import; by default the program's picture chooser.
    std::function<CString()> m_promptPicture;
    // The IDF board file to import; by default the program's file dialog,
    // which takes only a file that imports.
    std::function<CString()> m_promptBoard;
    // A probe pictures dialog (standard 0 or 1) on a copy of the product;
    // true when the copy is to be kept.
    std::function<bool(int standard, CProduct& copy)> m_editProbePictures;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnQueryCancel() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CProduct* Product() const;
    bool PromptForPath(CString& path, int open);
    void AfterProductSaved();
    void SetStandaloneTitle();
    void RefreshPictureView();
    CNodedPcb* BoardProduct() const;
    void CreateViews();
    void ShowViewGroups();
    void ApplyLayout();
    void GiveDefaultProbes();
    void EnablePictureButtons();
    void MarkProductChanged();

    CPSheetProcess* m_pSheet;
    int m_bLoadProduct;
    int m_bProductFile;
    int m_bFixedLayout;
    bool m_bEditable = true;
    int m_nFamily = 0;
    const CUnitsFormatter* m_formatter = nullptr;
    CProbeMapGrid* m_probes = nullptr;
    CProbeMapEditor* m_editor = nullptr;
    std::unique_ptr<CProductProbeMap> m_map;
    QWidget* m_viewArea = nullptr;
    CGNodedPcbWindow* m_boardWindow = nullptr;
    CG3DProbeWindow* m_3DWindow = nullptr;
    bool m_bLoading = false;
    bool m_bLengthTyped = false;
    bool m_bWidthTyped = false;
    // The rack's view as the 3-D window first showed it: a view turned
    // since is kept with the product.
    std::array<double, 3> m_shownEye{};
    std::array<double, 3> m_shownDirection{};
};
