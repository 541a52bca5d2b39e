/*
 * Runs the dialog that maintains a product's standard probe pictures, a limited set that is shown
 * without captions or probe markers. Strip items point to the CProbeBitmap objects in m_pProduct,
 * and UpdatePreview copies the selected one into the scratch product m_preview, which feeds both
 * the view and the enlarged window. Add, Replace and Delete change m_pProduct immediately, then
 * refresh the strip and the preview. Files come in through LoadPicture, and m_bitmaps owns the
 * thumbnails to which the strip has plain pointers.
 */
#include "kalvix/setup/ui/probe_standard_pictures_dlg.h"

#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/registered_message.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

#include <algorithm>

// Builds all controls and connections; the pictures follow in OnInitDialog. Ids passed to
// AddControl are what GetDlgItemAs and EnableDlgItem look up, so each control is registered before
// it is connected.
CProbeStandardPicturesDlg::CProbeStandardPicturesDlg(CProduct* product, QWidget* parent)
    : CDialog(IDD, parent), m_pProduct(product), m_preview(std::make_unique<CProduct>())
{
    auto* layout = new QGridLayout(this);
    m_list = new CBitmapListControl;
    m_list->m_bVertical = 0;
    m_list->setMinimumSize(500, 70);
    layout->addWidget(AddControl(m_list, IDC_LIST), 0, 0, 1, 4);
    m_view = new CProbeMapEditor(this, 0);
    m_view->SetDisplayFlag(1);
    m_view->setMinimumSize(300, 200);
    layout->addWidget(AddControl(m_view, IDC_PREVIEW), 1, 0, 4, 3);
    // The four buttons take rows 1 to 4 of column 3, next to the view that spans those rows. The
    // loop leaves row at 5, which places the OK/Cancel box below them.
    int row = 1;
    for (auto [id, text] : {std::pair{IDC_ADD, "Add..."}, std::pair{IDC_REPLACE, "Replace..."},
                            std::pair{IDC_DELETE, "Delete"}, std::pair{IDC_ENLARGE, "Enlarge"}})
        layout->addWidget(AddControl(new QPushButton(QString::fromLatin1(text)), id), row++, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    AddControl(help, IDC_HELP_BUTTON);
    connect(help, &QPushButton::clicked, this, [] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(IDD);
    });
    layout->addWidget(buttons, row, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    // Evaluated on each click rather than once here, so a product folder changed in the options is
    // picked up. It gives an empty folder when there are no app services or options.
    auto folder = [] {
        const IAppServices* app = GetAppServices();
        return app && app->GetGlobalOptions() ? app->GetGlobalOptions()->GetProductDir() : CString();
    };
    connect(GetDlgItemAs<QPushButton>(IDC_ADD), &QPushButton::clicked, this,
            [this, folder] { AddPicture(PromptPictureFile(folder(), this)); });
    connect(GetDlgItemAs<QPushButton>(IDC_REPLACE), &QPushButton::clicked, this,
            [this, folder] { ReplacePicture(PromptPictureFile(folder(), this)); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE), &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ENLARGE), &QPushButton::clicked, this, [this] { OnEnlarge(); });
    // A click on the strip changes only the selection, so the preview is refreshed but the buttons
    // are not: they depend on the item count.
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kBitmapListClickedMessage), [this](CWindowMessageEvent&) {
        UpdatePreview();
        return LRESULT(0);
    });
}

CProbeStandardPicturesDlg::~CProbeStandardPicturesDlg()
{
    // The preview product and its map are members, destroyed before the base class deletes the
    // child widgets; the view must not keep pointers to them until then.
    m_view->SetProduct(nullptr, 0, nullptr);
}

// Without a product it returns before anything is filled. Pictures without pixels get no item,
// since there is nothing to make a thumbnail from.
BOOL CProbeStandardPicturesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pProduct == nullptr)
        return FALSE;
    for (CProbeBitmap* picture : m_pProduct->m_standardProbeBitmaps) {
        if (picture == nullptr || picture->GetPicture() == nullptr)
            continue;
        // Stored first, then passed on as a plain pointer. Growth of the vector moves the
        // unique_ptrs, not the bitmaps, so earlier items stay valid.
        m_bitmaps.push_back(BitmapFromDib(picture->GetPicture(), nullptr));
        m_list->AddItem(0, CString(), picture, m_bitmaps.back().get());
    }
    // Precedes UpdatePreview, which shows whatever is selected.
    if (m_list->GetItemCount() > 0)
        m_list->SetSelectedIndex(0);
    m_list->UpdateLayout();
    m_list->update();
    UpdatePreview();
    UpdateButtons();
    return TRUE;
}

// Null for an empty path, an unreadable file or a failed conversion, so callers need just one
// test. The intermediate DIB is freed whether or not the conversion worked. The offer to shrink is
// made here, before callers derive the stored picture, so thumbnail and product get the same size.
std::unique_ptr<CBitmap> CProbeStandardPicturesDlg::LoadPicture(const CString& path)
{
    if (path.IsEmpty())
        return nullptr;
    HDIB dib = LoadBitmapFile(path.GetString(), nullptr, FALSE);
    if (dib == nullptr)
        return nullptr;
    std::unique_ptr<CBitmap> bitmap = BitmapFromDib(dib, nullptr);
    DibFree(dib);
    if (bitmap)
        OfferToShrinkPicture(bitmap.get(), kShrinkSize, kShrinkSize);
    return bitmap;
}

// The limit is checked before the file is read, and again in UpdateButtons, which disables Add at
// kMaxPictures. The new picture goes to the end of both the product and the strip, hence the
// selection of the last item.
bool CProbeStandardPicturesDlg::AddPicture(const CString& path)
{
    if (m_pProduct == nullptr || m_list->GetItemCount() >= kMaxPictures)
        return false;
    std::unique_ptr<CBitmap> bitmap = LoadPicture(path);
    if (!bitmap)
        return false;
    auto* picture = new CProbeBitmap;
    picture->SetPicture(DibFromBitmap(bitmap.get(), nullptr, 24, 0));
    picture->SetText(GetDirectoryFromPath(path));
    m_pProduct->AddStandardProbeBitmap(picture);
    // The move leaves bitmap null, so the DIB for the product has to be made from it beforehand.
    m_bitmaps.push_back(std::move(bitmap));
    m_list->AddItem(0, CString(), picture, m_bitmaps.back().get());
    m_list->SetSelectedIndex(m_list->GetItemCount() - 1);
    m_list->UpdateLayout();
    m_list->update();
    UpdatePreview();
    UpdateButtons();
    return true;
}

// Puts new pixels and a new folder into the existing CProbeBitmap, so the pointer held by the
// strip item stays valid and only its thumbnail has to be exchanged. The item count does not
// change, so the buttons need no update. Any failure returns before the picture is touched.
bool CProbeStandardPicturesDlg::ReplacePicture(const CString& path)
{
    const int index = m_list->GetSelectedIndex();
    auto* picture = index >= 0 ? static_cast<CProbeBitmap*>(m_list->GetItemData(index)) : nullptr;
    if (picture == nullptr)
        return false;
    std::unique_ptr<CBitmap> bitmap = LoadPicture(path);
    if (!bitmap)
        return false;
    picture->SetPicture(DibFromBitmap(bitmap.get(), nullptr, 24, 0));
    picture->SetText(GetDirectoryFromPath(path));
    // The old thumbnail is kept in m_bitmaps as well, so the list still points to a live bitmap
    // until SetItemBitmap switches it.
    m_bitmaps.push_back(std::move(bitmap));
    m_list->SetItemBitmap(m_bitmaps.back().get(), index);
    m_list->update();
    UpdatePreview();
    return true;
}

void CProbeStandardPicturesDlg::DeleteSelected()
{
    const int index = m_list->GetSelectedIndex();
    if (m_pProduct == nullptr || index < 0 || index >= m_list->GetItemCount())
        return;
    m_pProduct->RemoveStandardProbeBitmap(index);
    m_list->DeleteSelectedItem();
    // Moves the selection to the item before the deleted one: deleting item 3 selects 2, deleting
    // item 0 selects the new item 0. When the strip is empty nothing is selected and the preview
    // goes blank.
    if (m_list->GetItemCount() > 0)
        m_list->SetSelectedIndex(std::max(0, index - 1));
    m_list->UpdateLayout();
    m_list->update();
    UpdatePreview();
    UpdateButtons();
}

// Prepares the large window without showing it; false, with the window untouched, when no picture
// is selected.
bool CProbeStandardPicturesDlg::SetUpEnlarged(CLargePreviewerDlg& enlarged)
{
    const int index = m_list->GetSelectedIndex();
    const auto* picture = index >= 0 ? static_cast<const CProbeBitmap*>(m_list->GetItemData(index)) : nullptr;
    if (picture == nullptr || picture->GetPicture() == nullptr)
        return false;
    // The preview product carries the selected picture.
    UpdatePreview();
    // The window works on this dialog's own m_preview, so the preview must not be rebuilt or
    // destroyed while the window uses it. OnEnlarge meets this by running it modally as a local
    // object.
    enlarged.SetProduct(m_preview.get());
    enlarged.m_caption = kalvix::ui::ToCString(windowTitle());
    enlarged.m_forceProbeMapOption1 = 1;
    enlarged.m_forceProbeMapOption2 = 1;
    enlarged.ShowProbeMapEditor(0, 0);
    enlarged.SetInitialRect(0, 0, kEnlargedWidth, kEnlargedHeight, 1);
    return true;
}

void CProbeStandardPicturesDlg::OnEnlarge()
{
    CLargePreviewerDlg enlarged(this);
    if (!SetUpEnlarged(enlarged))
        return;
    enlarged.DoModal();
}

// Detaches the view before the image and map behind it are replaced, and attaches it again when
// the new map is ready. Without a selected picture the image is null and the view shows an empty
// product.
void CProbeStandardPicturesDlg::UpdatePreview()
{
    const int index = m_list->GetSelectedIndex();
    const auto* picture = index >= 0 ? static_cast<const CProbeBitmap*>(m_list->GetItemData(index)) : nullptr;
    m_view->SetProduct(nullptr, 0, nullptr);
    m_preview->SetProbeCount(0, 1);
    // A copy, so that the preview can drop its image without affecting the picture in the product.
    m_preview->SetImage(picture && picture->GetPicture() ? CopyDibRect(picture->GetPicture(), 0, 0, DibWidth(picture->GetPicture()), DibHeight(picture->GetPicture())) : nullptr);
    m_previewMap = std::make_unique<CProductProbeMap>(m_preview.get());
    // The entry count is passed as 0, as these pictures are shown without probe markers.
    m_view->SetProduct(m_previewMap.get(), 0, m_previewMap->GetImage());
    m_view->Redraw();
}

// Goes by the number of items: Add until the limit is reached, the other three as soon as there is
// one picture. Needed after each change of the count.
void CProbeStandardPicturesDlg::UpdateButtons()
{
    const int count = m_list->GetItemCount();
    EnableDlgItem(IDC_ADD, count < kMaxPictures);
    for (int id : {IDC_DELETE, IDC_REPLACE, IDC_ENLARGE})
        EnableDlgItem(id, count > 0);
}
