// Where each probe sits on the product: a grid lists every probe with its
// label and position, and beside it the product is shown with its probes,
// as a picture (or outline) on which the probes are dragged, as a board with
// its node model, or, for food and kiln, as a 3-D rack whose shelves or
// levels are counted here. Alignment check boxes decide whether positions
// may be placed at all; the probe pictures of oven, kiln and furnace
// products are edited on a working copy that replaces the product's when
// the page is left forwards.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CG3DProbeWindow;
class CGNodedPcbWindow;
class CLargePreviewerDlg;
class CNodedPcb;
class CProbeMapEditor;
class CProbeMapGrid;
class CProduct;
class CProductProbeMap;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

class CProductSetupWizardProbeMapDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 545,
        IDC_VIEW = 1973,
        IDC_LOCKED_NOTE = 2697,
        IDC_GRID = 101,
        IDC_ROTATE = 1791,
        IDC_HINT = 2668,
        IDC_HINT_IMAGE = 1974,
        IDC_ALIGN = 1793,
        IDC_ALIGN_PARAMETER = 1823,
        IDC_ALIGN_OPTION = 5114,
        IDC_ALIGN_CAPTION = 1934,
        IDC_ENLARGE = 2672,
        IDC_PROBE_PICTURES = 1999,
        IDC_SHELF_LABEL = 4729,
        IDC_SHELF_COUNT = 4730,
        IDC_RACK_LABEL = 4728,
        IDC_RACK_KIND = 1773,
        IDC_ALTERNATE_VIEW = 1792,
        IDC_KILN_LABEL1 = 4771,
        IDC_KILN_LABEL2 = 4775,
        IDC_KILN_LEVELS = 4773,
        IDC_KILN_SECOND = 4772,
    };
    enum EView { kPictureView, kBoardView, k3DView };
    static constexpr int kMinimumShelves = 2;
    static constexpr int kMaximumShelves = 20;
    static constexpr int kMinimumKilnCount = 2;
    static constexpr int kMaximumKilnCount = 10;
    static constexpr int kEnlargedWidth = 780;
    static constexpr int kEnlargedHeight = 580;

    // mode 0: the product given here; mode 1: the board set-up wizard's
    // board, fetched from it whenever the page starts or is shown.
    CProductSetupWizardProbeMapDlg(CWizard* wizard, int mode, CProduct* product);
    ~CProductSetupWizardProbeMapDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    void OnActivatePage(BOOL show, BOOL forward) override;
    // Mode 1: the board wizard's run decides the next page.
    int GetNextChoice() override;

    EView GetView() const;
    bool IsEditable() const { return m_bEditable; }
    bool OffersAlignment() const { return !m_bNoAlignmentOptions; }
    // Positions may be placed (grid cells and dragging).
    bool IsPlacementOn() const { return m_bPlacement; }
    // The alignment check boxes clicked (or the page shown).
    void ApplyAlignmentChecks();
    void OnRotate();
    void OnShelfCountTyped();
    void OnKilnCountTyped(int id);
    void OnAlternateView();
    // What the enlarged window shows: the view's kind with this product.
    void SetUpEnlarged(CLargePreviewerDlg& enlarged);
    void OnEnlarge();
    // The probe pictures of the working product, edited in their dialog.
    void OnProbePictures();
    const CProduct* GetWorkingProduct() const { return m_working.get(); }
    CProduct* GetWorkingProduct() { return m_working.get(); }

    CProbeMapEditor* GetEditor() const { return m_editor; }
    CProbeMapGrid* GetGrid() const { return m_grid; }
    CGNodedPcbWindow* GetBoardWindow() const { return m_boardWindow; }
    CG3DProbeWindow* Get3DWindow() const { return m_3DWindow; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int Family() const;
    void FetchProduct();
    CNodedPcb* GetBoardProduct() const;
    void CreateView();
    void ShowGroups();
    void RefreshView();
    void RedrawView();
    void EnablePositionEditing(bool on);
    void StoreCamera();
    int ShownProbeCount() const;

    int m_nMode;
    CProduct* m_pProduct;
    std::unique_ptr<CProduct> m_working;
    QWidget* m_viewArea = nullptr;
    CProbeMapEditor* m_editor = nullptr;
    CGNodedPcbWindow* m_boardWindow = nullptr;
    CG3DProbeWindow* m_3DWindow = nullptr;
    CProbeMapGrid* m_grid = nullptr;
    QCheckBox* m_align = nullptr;
    QCheckBox* m_alignParameter = nullptr;
    QCheckBox* m_alignOption = nullptr;
    QCheckBox* m_alternateView = nullptr;
    QComboBox* m_rackKind = nullptr;
    // While the page is being shown the grid's change reports are ignored.
    bool m_bBusy = false;
    bool m_bEditable = true;
    bool m_bNoAlignmentOptions = false;
    bool m_bPlacement = true;
    std::unique_ptr<CProductProbeMap> m_map;
};
