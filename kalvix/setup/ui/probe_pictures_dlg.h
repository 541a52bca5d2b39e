// The pictures of single probes of a product: a strip of thumbnails, one per
// probe picture in the order of the probe numbers, a preview of the selected
// one with its probe's marker (dragged to where the probe sits on it), and
// the product with all its probes. Callers pass a copy of their product and
// take it back when the dialog ends with OK.
#pragma once

#include "kalvix/foundation/pictures/dib.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CBitmap;
class CBitmapListControl;
class CG3DProbeWindow;
class CProbeBitmap;
class CProbeMapEditor;
class CProduct;
class CProductProbeMap;
class CRunProbeMap;
class CVekfile;

class CProbePicturesDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 3381,
        IDC_PRODUCT_VIEW = 5345,
        IDC_PREVIEW = 1975,
        IDC_LIST = 1910,
        IDC_ADD = 5344,
        IDC_REPLACE = 5347,
        IDC_REMOVE = 5348,
        IDC_HELP_BUTTON = 9,
    };
    static constexpr int kShrinkSize = 400;

    // The product is not owned.
    CProbePicturesDlg(CProduct* product, QWidget* parent = nullptr);
    ~CProbePicturesDlg() override;

    // Probe-map indexes drawn in red and in light blue (-1 none), the run
    // whose values colour the product, and the product drawn as a 3-D model.
    int m_nFirstMarkedProbe = -1;
    int m_nSecondMarkedProbe = -1;
    CVekfile* m_pRun = nullptr;
    int m_b3DView = 0;

    // A picture (taken over) for a probe: placed before the first picture
    // of a higher probe number, labelled as the product's entry of that
    // number. False without a picture.
    bool AddPicture(HDIB picture, const CString& folder, const CString& probeNumberText);
    void OnAdd();
    // The selected picture from a file, shrunk when the user agrees; false
    // (unchanged) without a selection or when the file holds no picture.
    bool ReplacePicture(const CString& path);
    void OnReplace();
    void RemoveSelected();
    // The thumbnail list was clicked: the preview follows its selection.
    void OnListClicked();
    // The preview's marker was dragged: the selected picture's probe sits
    // there.
    void OnPreviewProbeMoved();
    // Every probe of the product has a picture.
    bool AllProbesHavePictures() const;

    CBitmapListControl* GetList() const { return m_list; }
    const CProduct* GetPreviewProduct() const { return m_preview.get(); }
    CProbeMapEditor* GetPreviewEditor() const { return m_previewEditor; }
    CProbeMapEditor* GetProductEditor() const { return m_productEditor; }
    CG3DProbeWindow* GetProduct3DWindow() const { return m_product3D; }

protected:
    BOOL OnInitDialog() override;

private:
    CProbeBitmap* SelectedPicture() const;
    void ShowPreview();
    void UpdateButtons();
    void Redraw();

    CProduct* m_pProduct;
    std::unique_ptr<CProduct> m_preview;
    std::unique_ptr<CProductProbeMap> m_previewMap;
    std::unique_ptr<CProductProbeMap> m_productMap;
    std::unique_ptr<CRunProbeMap> m_runMap;
    CProbeMapEditor* m_previewEditor = nullptr;
    CProbeMapEditor* m_productEditor = nullptr;
    CG3DProbeWindow* m_product3D = nullptr;
    QWidget* m_productPlace = nullptr;
    CBitmapListControl* m_list = nullptr;
    std::vector<std::unique_ptr<CBitmap>> m_bitmaps;   // what the list shows
};
