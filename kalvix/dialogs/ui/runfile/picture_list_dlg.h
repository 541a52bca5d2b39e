#pragma once
// Edits a list of pictures in a strip: add a picture file, replace the
// selected picture, delete it. Changes go straight into the list given
// (the caller passes a working copy and keeps it only on OK).

#include "platform/afx/afxstring.h"
#include "platform/ui/dialog.h"

#include <vector>

class CBitmap;
class CBitmapListControl;
class QPushButton;

class CPictureListDlg : public CDialog
{
    Q_OBJECT
public:
    enum { IDD = 5417, IDC_STRIP = 1910, IDC_ADD = 5344, IDC_REPLACE = 5347, IDC_DELETE = 5348 };
    static constexpr int kShrinkLimit = 400;

    explicit CPictureListDlg(QWidget* parent = nullptr);

    // Set before DoModal; not owned. The dialog deletes and creates pictures
    // in it.
    std::vector<CBitmap*>* m_pPictures = nullptr;
    // Where the last picture came from (empty at first).
    CString m_strLastFolder;

    BOOL OnInitDialog() override;

    // What the buttons do; each needs the options object for the folder.
    void OnAdd();
    void OnReplace();
    void OnDelete();
    CBitmapListControl* GetStrip() const { return m_strip; }

private:
    // Steps shared by add and replace: the folder, the file, the picture
    // (offered for shrinking). Null when nothing was chosen or it did not load.
    CBitmap* ChoosePicture();
    void UpdateButtons();

    CBitmapListControl* m_strip = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_delete = nullptr;
};
