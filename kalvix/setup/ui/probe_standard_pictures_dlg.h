// The standard pictures of a product (at most ten) that its probes can take
// as their own: added from picture files, replaced, deleted, and the
// selected one previewed. Changes reach the product at once; the caller
// keeps them or not by the dialog's result.
#pragma once

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <memory>
#include <vector>

class CBitmap;
class CBitmapListControl;
class CLargePreviewerDlg;
class CProbeMapEditor;
class CProduct;
class CProductProbeMap;

class CProbeStandardPicturesDlg : public CDialog
{
    Q_OBJECT

public:
    enum {
        IDD = 5418,
        IDC_PREVIEW = 1975,
        IDC_LIST = 1910,
        IDC_ADD = 5344,
        IDC_DELETE = 5348,
        IDC_REPLACE = 5347,
        IDC_ENLARGE = 2672,
        IDC_HELP_BUTTON = 9,
    };
    // The enlarged picture's size.
    static constexpr int kEnlargedWidth = 780;
    static constexpr int kEnlargedHeight = 580;
    static constexpr int kMaxPictures = 10;
    // A picture this wide or high is offered to be shrunk.
    static constexpr int kShrinkSize = 400;

    CProbeStandardPicturesDlg(CProduct* product, QWidget* parent = nullptr);
    ~CProbeStandardPicturesDlg() override;

    // The picture of the file as a new standard picture (its text the
    // file's folder); false when the file cannot be read as a picture.
    bool AddPicture(const CString& path);
    bool ReplacePicture(const CString& path);
    void DeleteSelected();
    // The selected picture enlarged, in a modal window.
    void OnEnlarge();
    // What the enlarged window shows: the selected picture in a probe map
    // view under this dialog's caption; false without a selected picture.
    bool SetUpEnlarged(CLargePreviewerDlg& enlarged);
    CBitmapListControl* GetList() const { return m_list; }
    // The picture previewed, null for none.
    const CProduct* GetPreviewProduct() const { return m_preview.get(); }

protected:
    BOOL OnInitDialog() override;

private:
    // The picture of a file, shrunk when the user agrees; null when unreadable.
    std::unique_ptr<CBitmap> LoadPicture(const CString& path);
    void UpdatePreview();
    void UpdateButtons();

    CProduct* m_pProduct;
    std::unique_ptr<CProduct> m_preview;
    std::unique_ptr<CProductProbeMap> m_previewMap;
    CProbeMapEditor* m_view = nullptr;
    CBitmapListControl* m_list = nullptr;
    std::vector<std::unique_ptr<CBitmap>> m_bitmaps;   // what the list shows
};
