#pragma once
// Attaches a picture to one probe of a product: the user picks a probe that
// has no picture yet and a picture file, sees it, and confirms. After OK
// the caller takes the probe number, the picture and its folder.

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CBitmap;
class CProbeMapEditor;
class CProduct;
class QComboBox;
class QPushButton;

class CAddProbePicturesDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 3382, IDC_PROBE = 1773, IDC_PREVIEW = 1975, IDC_BROWSE = 1772 };
    static constexpr int kLargestProbePicture = 400;

    CAddProbePicturesDlg(CProduct* product, QWidget* parent = nullptr);
    ~CAddProbePicturesDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();

    // The mapped probes in map order, less those that have a picture.
    static std::vector<int> ProbesWithoutPictures(const CProduct& product);

    const CString& GetProbeNumberText() const { return m_probeNumber; }
    // The caller takes the picture over after OK.
    std::unique_ptr<CBitmap> TakePicture();
    const CBitmap* GetPicture() const { return m_picture.get(); }
    const CString& GetPictureFolder() const { return m_folder; }
    QComboBox* GetProbeCombo() const { return m_probes; }
    QPushButton* GetOkButton() const { return m_ok; }

private:
    class CPreviewProduct;

    CProduct* m_product;
    CString m_probeNumber;
    CString m_folder;
    std::unique_ptr<CBitmap> m_picture;
    std::unique_ptr<CPreviewProduct> m_previewProduct;
    CProbeMapEditor* m_preview = nullptr;
    QWidget* m_previewHost = nullptr;
    QComboBox* m_probes = nullptr;
    QPushButton* m_ok = nullptr;
};
