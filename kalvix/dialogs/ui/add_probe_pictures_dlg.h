// A picture for one probe of a product: the user picks a picture file and
// the probe it shows. On OK the picture (the caller's from then on), the
// file's folder and the probe number as text are offered.
#pragma once

#include "kalvix/foundation/pictures/dib.h"
#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <memory>

class CBitmap;
class CProduct;
class CStaticBitmapDisplay;
class QComboBox;
class QPushButton;

class CAddProbePicturesDlg : public CDialog
{
    Q_OBJECT

public:
    enum { IDD = 3382, IDC_PREVIEW = 1975, IDC_BROWSE = 5242, IDC_PROBE = 1773 };

    // The product is not owned.
    CAddProbePicturesDlg(CProduct* product, QWidget* parent = nullptr);
    ~CAddProbePicturesDlg() override;

    // The picture of a file; false (nothing changed) when it holds none.
    bool TakePictureFile(const CString& path);
    void OnBrowse();
    void SelectProbe(int probeNumber);
    // After OK: the picture, null once taken.
    HDIB TakePicture();
    const CString& GetFolder() const { return m_strFolder; }
    const CString& GetProbeNumberText() const { return m_strProbe; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void UpdateOk();

    CProduct* m_pProduct;
    DibPtr m_picture;
    std::unique_ptr<CBitmap> m_preview;
    CString m_strFolder;
    CString m_strProbe;
    CStaticBitmapDisplay* m_display = nullptr;
    QComboBox* m_probes = nullptr;
    QPushButton* m_ok = nullptr;
};
