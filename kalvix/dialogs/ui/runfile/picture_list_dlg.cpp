/*
 * Shows a list of pictures in a strip and lets the user add, replace and delete them. Changes go
 * straight into the list behind m_pPictures, not into a copy. The strip gets the same pictures in
 * the same order and its selected index serves as the list index, so each change must be made to
 * both.
 */
#include "kalvix/dialogs/ui/runfile/picture_list_dlg.h"

#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/picture_shrink.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/folder_dialog.h"
#include "platform/ui/gdi_objects.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

CPictureListDlg::CPictureListDlg(QWidget* parent) : CDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Pictures"));
    auto* layout = new QVBoxLayout(this);
    m_strip = new CBitmapListControl(this);
    m_strip->setMinimumSize(560, 120);
    AddControl(m_strip, IDC_STRIP);
    layout->addWidget(m_strip, 1);
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add..."), this);
    m_replace = new QPushButton(QStringLiteral("Replace..."), this);
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    AddControl(add, IDC_ADD);
    AddControl(m_replace, IDC_REPLACE);
    AddControl(m_delete, IDC_DELETE);
    row->addWidget(add);
    row->addWidget(m_replace);
    row->addWidget(m_delete);
    row->addStretch();
    layout->addLayout(row);
    auto* buttons = CreateDialogButtons(this, IDD);
    layout->addWidget(buttons);
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_replace, &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

BOOL CPictureListDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without a list the strip stays empty; the button handlers guard against a missing list
    // themselves.
    if (!m_pPictures)
        return TRUE;
    // One horizontal row; items an eighth of the strip wide, every one
    // framed, the selected one more thickly, pictures over the whole item.
    const int width = m_strip->width();
    m_strip->m_bVertical = 0;
    m_strip->m_bFitAll = 0;
    // At the strip's minimum width of 560 an item is 70 wide. The lower bound of 1 keeps a strip
    // narrower than 8 from getting items of size 0.
    m_strip->m_nFixedItemSize = std::max(1, width / 8);
    m_strip->m_nOffset = 10;
    m_strip->m_bFrameAll = 1;
    m_strip->m_bFrameWholeItem = 1;
    m_strip->m_bKeepAspect = 0;
    m_strip->m_nSelectedFrameWidth = 3;
    m_strip->m_nOtherFrameWidth = 1;
    for (CBitmap* picture : *m_pPictures)
        m_strip->AddItem(0, CString(), nullptr, picture);
    m_strip->UpdateLayout();
    m_strip->SetSelectedIndex(0);
    UpdateButtons();
    return TRUE;
}

void CPictureListDlg::UpdateButtons()
{
    const bool any = m_pPictures && !m_pPictures->empty();
    m_replace->setEnabled(any);
    m_delete->setEnabled(any);
}

// Gives a new picture that the caller must own, or null when there are no options or no list, the
// prompt gave no path or the file could not be read as a picture.
CBitmap* CPictureListDlg::ChoosePicture()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services ? services->GetGlobalOptions() : nullptr;
    if (!options || !m_pPictures)
        return nullptr;
    // A remembered folder that was deleted meanwhile starts in the product folder.
    const CString folder =
        !m_strLastFolder.IsEmpty() && DirectoryExists(m_strLastFolder) ? m_strLastFolder : options->GetProductDir();
    const CString path = PromptPictureFile(folder, this);
    if (path.IsEmpty())
        return nullptr;
    DibPtr dib(LoadBitmapFile(path, nullptr, TRUE));
    std::unique_ptr<CBitmap> picture = dib ? BitmapFromDib(dib.get(), nullptr) : nullptr;
    if (!picture)
        return nullptr;
    OfferToShrinkBitmap(picture.get(), kShrinkLimit, kShrinkLimit);
    // Remembered only once the picture has loaded, so a file that fails leaves the earlier folder
    // in place.
    m_strLastFolder = GetDirectoryFromPath(path);
    return picture.release();
}

void CPictureListDlg::OnAdd()
{
    // ChoosePicture gives null without a list, so m_pPictures can be used after this test.
    CBitmap* picture = ChoosePicture();
    if (!picture)
        return;
    m_pPictures->push_back(picture);
    m_strip->AddItem(0, CString(), nullptr, picture);
    m_strip->UpdateLayout();
    // The new picture is the last item: a fourth picture gets index 3.
    m_strip->SetSelectedIndex(m_strip->GetItemCount() - 1);
    m_strip->update();
    UpdateButtons();
}

void CPictureListDlg::OnReplace()
{
    const int index = m_strip->GetSelectedIndex();
    if (!m_pPictures || index < 0 || index >= static_cast<int>(m_pPictures->size()))
        return;
    CBitmap* picture = ChoosePicture();
    if (!picture)
        return;
    // The old picture is freed only after a new one was obtained, so backing out of the prompt
    // leaves the list untouched. The new one takes the same slot, and the other indexes stay
    // valid.
    delete (*m_pPictures)[static_cast<std::size_t>(index)];
    (*m_pPictures)[static_cast<std::size_t>(index)] = picture;
    m_strip->SetItemBitmap(picture, index);
    m_strip->update();
}

void CPictureListDlg::OnDelete()
{
    const int index = m_strip->GetSelectedIndex();
    if (!m_pPictures || index < 0 || index >= static_cast<int>(m_pPictures->size()))
        return;
    // The list owns its pictures through plain pointers, so erasing the entry alone would leak the
    // bitmap.
    delete (*m_pPictures)[static_cast<std::size_t>(index)];
    m_pPictures->erase(m_pPictures->begin() + index);
    // Takes no index, so the selection must still be the one read above. With A, B, C and index 1,
    // the list and the strip both end as A, C.
    m_strip->DeleteSelectedItem();
    m_strip->UpdateLayout();
    m_strip->update();
    UpdateButtons();
}
