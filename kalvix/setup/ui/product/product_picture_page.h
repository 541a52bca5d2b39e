// The product's shape: a picture (with its quarter-turn rotation) or an
// outline, and its length and width. The probes are shown on the picture
// but not moved here.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <memory>

class CProbeMapEditor;
class CProduct;
class CProductProbeMap;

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
        IDC_LOCKED_NOTE = 2697,
    };
    static constexpr double kMinimumSizeMm = 10;
    static constexpr double kMaximumSizeMm = 10000;

    // mode 0: the product given here.
    CProductSetupWizardPictureDlg(CWizard* wizard, int mode, CProduct* product);
    ~CProductSetupWizardPictureDlg() override;

    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;
    int GetNextChoice() override { return 0; }
    void OnActivatePage(BOOL show, BOOL forward) override;

    // The picture of the file (BMP, GIF, JPEG or PNG) with rotation 0; false
    // (the product unchanged) when the file cannot be read as a picture.
    bool TakePicture(const CString& path);
    void OnBrowse();
    void OnDelete();
    void OnRotate();
    void RefreshView();
    CProbeMapEditor* GetEditor() const { return m_editor; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool IsEditable() const;
    void ShowPictureButtons();

    int m_nMode;
    CProduct* m_pProduct;
    CProbeMapEditor* m_editor = nullptr;
    std::unique_ptr<CProductProbeMap> m_map;
};
