// The product's shape, in one of three layouts: a picture (with its
// quarter-turn rotation) or an outline with the length and width; a board
// imported from IDF files (a board product); or, for food and kiln, the
// product as a 3-D rack. The probes are shown but not moved here.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CG3DProbeWindow;
class CGNodedPcbWindow;
class CNodedPcb;
class CProbeMapEditor;
class CProduct;
class CProductProbeMap;
class QCheckBox;
class QWidget;

class CProductSetupWizardPictureDlg : public CWizardDlgBase
{
    Q_OBJECT

public:
    enum {
        IDD = 541,
        IDC_VIEW = 1973,
        IDC_BROWSE = 1970,
        IDC_DELETE = 1972,
        IDC_ROTATE = 1791,
        IDC_LENGTH = 1969,
        IDC_WIDTH = 1713,
        IDC_LENGTH_UNIT = 2984,
        IDC_WIDTH_UNIT = 2983,
        IDC_LENGTH_LABEL = 2662,
        IDC_WIDTH_LABEL = 2663,
        IDC_LOCKED_NOTE = 2697,
        IDC_BOARD_MODEL = 2671,
        IDC_RACK_MODEL = 1822,
        IDC_HINT = 2668,
        IDC_HINT_IMAGE = 1974,
        IDC_BROWSE_LABEL = 2661,
    };
    enum ELayout { kPictureLayout, kBoardLayout, kRackLayout };
    static constexpr double kMinimumSizeMm = 10;
    static constexpr double kMaximumSizeMm = 10000;
    // A picture this wide or high is offered to be shrunk to fit.
    static constexpr int kShrinkSize = 400;

    // mode 0: the product given here; mode 1: the board set-up wizard's
    // board, fetched from it whenever the page needs it.
    CProductSetupWizardPictureDlg(CWizard* wizard, int mode, CProduct* product);
    ~CProductSetupWizardPictureDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override { return 0; }
    // Mode 1 leaves forwards only once the board wizard built the node model.
    int IsPageComplete(BOOL forward) override;
    void OnActivatePage(BOOL show, BOOL forward) override;

    // The picture of the file (BMP, GIF, JPEG or PNG), shrunk when the user
    // agrees, with rotation 0; false (the product unchanged) when the file
    // cannot be read as a picture.
    bool TakePicture(const CString& path);
    // The board of an IDF file into the board product; false (product and
    // Next unchanged) when it does not import.
    bool ImportBoard(const CString& path);
    // Whether an IDF file imports into a board of its own.
    static bool TryImportIdf(const CString& path);
    void OnBrowse();
    void OnDelete();
    void OnRotate();
    // A check box of the board or rack layout clicked.
    void OnLayoutCheck();
    void RefreshView();
    ELayout GetLayout() const;
    bool IsBoardImported() const { return m_bBoardImported; }
    CProbeMapEditor* GetEditor() const { return m_editor; }
    CGNodedPcbWindow* GetBoardWindow() const { return m_boardWindow; }
    CG3DProbeWindow* GetRackWindow() const { return m_rackWindow; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool IsEditable() const;
    void FetchProduct();
    CNodedPcb* GetBoardProduct() const;
    void CreateView();
    void LayOut();
    void ShowPictureButtons();
    void OnSizeTyped(int id);
    int ShownProbeCount() const;

    int m_nMode;
    CProduct* m_pProduct;
    QWidget* m_viewArea = nullptr;
    CProbeMapEditor* m_editor = nullptr;
    CGNodedPcbWindow* m_boardWindow = nullptr;
    CG3DProbeWindow* m_rackWindow = nullptr;
    QCheckBox* m_boardCheck = nullptr;
    QCheckBox* m_rackCheck = nullptr;
    bool m_bBoardImported = false;
    std::unique_ptr<CProductProbeMap> m_map;
};
