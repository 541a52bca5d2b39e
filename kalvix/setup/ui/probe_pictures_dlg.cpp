/*
 * Runs the dialog that gives single probes of a product their own picture and a position on it.
 * The strip's selection drives everything: each item carries a pointer to a CProbeBitmap of
 * m_pProduct, SelectedPicture reads it back, and ShowPreview copies that picture into the scratch
 * product m_preview for the marker editor. Add, Replace, Remove and marker drags change m_pProduct
 * at once, so there is no separate apply step on OK. After a change to the pictures the strip is
 * laid out first, then the preview is rebuilt from the new selection. m_bitmaps owns the
 * thumbnails, to which the strip gets plain pointers.
 */
#include "kalvix/setup/ui/probe_pictures_dlg.h"

#include "kalvix/controls/ui/bitmap_list_control.h"
#include "kalvix/dialogs/ui/runfile/add_probe_pictures_dlg.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "kalvix/storage/bitmap_file.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/registered_message.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace probe_pictures_dlg {
constexpr COLORREF kFirstMarkColour = RGB(255, 0, 0);
constexpr COLORREF kSecondMarkColour = RGB(100, 100, 255);
// Used by the 2-D editor only; the 3-D window takes a mark colour without a text colour.
constexpr COLORREF kMarkTextColour = RGB(255, 255, 255);
// The strip shows eight thumbnails at a time.
constexpr int kThumbnailsInView = 8;
} // namespace probe_pictures_dlg

// Builds the fixed controls only. The product view is left as an empty place, because whether it
// becomes a 2-D editor or a 3-D window depends on m_b3DView, which callers set after construction
// and OnInitDialog reads.
CProbePicturesDlg::CProbePicturesDlg(CProduct* product, QWidget* parent)
    : CDialog(IDD, parent), m_pProduct(product), m_preview(std::make_unique<CProduct>())
{
    auto* layout = new QGridLayout(this);
    m_productPlace = new QWidget;
    m_productPlace->setMinimumSize(300, 220);
    auto* placeLayout = new QGridLayout(m_productPlace);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AddControl(m_productPlace, IDC_PRODUCT_VIEW), 0, 0, 3, 1);
    m_previewEditor = new CProbeMapEditor(this, 0);
    m_previewEditor->setMinimumSize(220, 220);
    layout->addWidget(AddControl(m_previewEditor, IDC_PREVIEW), 0, 1, 3, 1);
    // The three buttons fill rows 0 to 2 of column 2, beside the two views that span the same
    // rows; the strip then takes row 3 across all three columns.
    int row = 0;
    for (auto [id, text] : {std::pair{IDC_ADD, "Add..."}, std::pair{IDC_REPLACE, "Replace..."},
                            std::pair{IDC_REMOVE, "Remove"}})
        layout->addWidget(AddControl(new QPushButton(QString::fromLatin1(text)), id), row++, 2);
    m_list = new CBitmapListControl;
    m_list->m_bVertical = 0;
    m_list->setMinimumSize(520, 80);
    layout->addWidget(AddControl(m_list, IDC_LIST), 3, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
    AddControl(help, IDC_HELP_BUTTON);
    layout->addWidget(buttons, 4, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    connect(help, &QPushButton::clicked, this, [] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(IDD);
    });
    // GetDlgItemAs finds the buttons by the ids given to AddControl above, so these connections
    // have to follow the loop.
    connect(GetDlgItemAs<QPushButton>(IDC_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REPLACE), &QPushButton::clicked, this, [this] { OnReplace(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE), &QPushButton::clicked, this, [this] { RemoveSelected(); });
    kalvix::ui::OnWindowMessage(this, RegisterWindowMessage(kBitmapListClickedMessage), [this](CWindowMessageEvent&) {
        OnListClicked();
        return LRESULT(0);
    });
}

CProbePicturesDlg::~CProbePicturesDlg()
{
    // The maps are members and are destroyed before the base class deletes the child widgets.
    // Detaching here keeps the editors from holding pointers to maps that are already gone.
    m_previewEditor->SetProduct(nullptr, 0, nullptr);
    // The product views exist only once OnInitDialog has run with a product, hence the tests.
    if (m_productEditor) {
        m_productEditor->SetRunFile(nullptr);
        m_productEditor->SetProduct(nullptr, 0, nullptr);
    }
    if (m_product3D)
        m_product3D->SetModel(nullptr, 0, 0);
}

// Creates the product view, fills the strip and shows the first picture. Without a product it
// stops early, leaving the strip empty and both product view pointers null.
BOOL CProbePicturesDlg::OnInitDialog()
{
    using namespace probe_pictures_dlg;
    CDialog::OnInitDialog();
    if (m_pProduct == nullptr)
        return FALSE;
    const int family = oven_setup_wizard_pages::ProductFamily();
    const bool rackFamily = family == kFamilyFurnace || family == kFamilyFood || family == kFamilyKiln;
    auto* placeLayout = static_cast<QGridLayout*>(m_productPlace->layout());
    if (m_b3DView) {
        const int kind = family == kFamilyKiln ? 1 : family == kFamilyFurnace ? 2 : 0;
        // Created without a parent; adding it to the layout of m_productPlace below gives it one,
        // and with it an owner.
        m_product3D = new CG3DProbeWindow;
        m_product3D->setObjectName(QStringLiteral("Survey3DProbeWindow"));
        m_product3D->SetGroupVisible(0);
        m_product3D->SetAlternateView(family == kFamilyFurnace ? 1 : m_pProduct->Get3DAlternateView());
        m_product3D->SetFixedView(TRUE);
        // The model gets a thickness derived from its footprint: 200 mm by 100 mm gives 0.75 * 300
        // = 225 mm. It is written into m_pProduct itself, before SetModel hands the product to the
        // window.
        const double thickness = 0.75 * (m_pProduct->GetLength().GetMillimeters() + m_pProduct->GetWidth().GetMillimeters());
        m_pProduct->SetThickness(CMillimeters(thickness, kLengthMillimeters));
        if (m_pRun)
            m_product3D->SetRunFile(m_pRun, 1);
        m_product3D->SetModel(m_pProduct, kind, 0);
        m_product3D->BuildScene(1);
        // Both indexes start at -1, so equal values cover the case that nothing is marked. The
        // second mark is set before the first, here and in the 2-D branch.
        if (m_nFirstMarkedProbe != m_nSecondMarkedProbe) {
            m_product3D->SetProbeColour(m_nSecondMarkedProbe, kSecondMarkColour);
            m_product3D->SetProbeColour(m_nFirstMarkedProbe, kFirstMarkColour);
        }
        placeLayout->addWidget(m_product3D, 0, 0);
    } else {
        m_productEditor = new CProbeMapEditor(m_productPlace, 0);
        m_productEditor->m_keepPictureAspect = rackFamily ? 1 : 0;
        m_productEditor->m_clamp = rackFamily ? 1 : 0;
        m_productEditor->SetDisplayFlag(1);
        // The editor works on this adapter rather than on the product, and gets it as a plain
        // pointer; the member keeps it alive for as long as the editor uses it.
        m_productMap = std::make_unique<CProductProbeMap>(m_pProduct);
        m_productEditor->SetProduct(m_productMap.get(), m_productMap->GetProbeMapEntryCount(), m_productMap->GetImage());
        // In the 2-D view the marks depend on a run as well: without m_pRun the probes keep their
        // usual colours even when two different indexes are set.
        if (m_pRun) {
            m_runMap = std::make_unique<CRunProbeMap>(m_pRun);
            m_productEditor->SetRunFile(m_runMap.get());
            m_productEditor->SetUseRunFile(1);
            if (m_nFirstMarkedProbe != m_nSecondMarkedProbe) {
                m_productEditor->SetProbeColours(m_nSecondMarkedProbe, kSecondMarkColour, kMarkTextColour);
                m_productEditor->SetProbeColours(m_nFirstMarkedProbe, kFirstMarkColour, kMarkTextColour);
            }
        }
        placeLayout->addWidget(m_productEditor, 0, 0);
    }
    m_previewEditor->m_keepPictureAspect = 1;
    m_previewEditor->m_clamp = 1;
    // Only event 2 is written back to the picture; other events of the editor are ignored.
    m_previewEditor->SetMoveCallback([this](int event, CProbeMapEditor*, const SProbeMapEvent&) {
        if (event == 2)
            OnPreviewProbeMoved();
    });
    // A strip 520 wide gives items of 520 / 8 = 65. The lower bound of 1 covers a strip narrower
    // than eight, where the division yields 0.
    m_list->m_nFixedItemSize = std::max(1, m_list->width() / kThumbnailsInView);
    for (CProbeBitmap* picture : m_pProduct->m_probeBitmaps) {
        // The caption comes from entry 0 and the thumbnail from the picture, so one that lacks
        // either is left out. Positions in the strip can therefore differ from indexes in
        // m_probeBitmaps, and AddPicture and RemoveSelected match by pointer instead.
        if (picture == nullptr || picture->GetPicture() == nullptr || picture->GetEntryCount() == 0)
            continue;
        char text[16];
        std::snprintf(text, sizeof text, "%d", picture->GetEntry(0)->GetProbeNumber());
        // The vector may reallocate as it grows, but that moves only the unique_ptrs; the CBitmap
        // addresses given to the list stay valid.
        m_bitmaps.push_back(BitmapFromDib(picture->GetPicture(), nullptr));
        m_list->AddItem(0, CString(text), picture, m_bitmaps.back().get());
    }
    // Has to come before ShowPreview, which takes its picture from the selection.
    if (m_list->GetItemCount() > 0)
        m_list->SetSelectedIndex(0);
    m_list->UpdateLayout();
    ShowPreview();
    UpdateButtons();
    return TRUE;
}

// Null when the strip is empty or nothing is selected. The cast holds because every item is added
// with a CProbeBitmap pointer as its data; new code that adds items must do the same.
CProbeBitmap* CProbePicturesDlg::SelectedPicture() const
{
    const int index = m_list->GetSelectedIndex();
    return index >= 0 && index < m_list->GetItemCount() ? static_cast<CProbeBitmap*>(m_list->GetItemData(index))
                                                        : nullptr;
}

// Looks pictures up by probe number, not by index. A product without probe-map entries counts as
// complete, which disables Add; no product at all gives false.
bool CProbePicturesDlg::AllProbesHavePictures() const
{
    if (m_pProduct == nullptr)
        return false;
    for (int i = 0; i < m_pProduct->GetProbeMapEntryCount(); ++i)
        if (m_pProduct->FindProbeBitmapOfProbe(m_pProduct->GetProbeMapEntry(i)->GetProbeNumber()) == nullptr)
            return false;
    return true;
}

// Rebuilds the scratch product from the selected picture. The editor is detached first because its
// map and image are about to be replaced, and attached again once the new map exists. With no
// selection it ends up showing a product with neither image nor probes.
void CProbePicturesDlg::ShowPreview()
{
    const CProbeBitmap* picture = SelectedPicture();
    m_previewEditor->SetProduct(nullptr, 0, nullptr);
    // Drops the entries of the picture shown before, so that the selected picture's own entry
    // becomes entry 0, the one OnPreviewProbeMoved reads.
    m_preview->SetProbeCount(0, 1);
    m_preview->SetImage(nullptr);
    if (picture && picture->GetPicture()) {
        m_preview->SetLength(m_pProduct->GetLength());
        m_preview->SetWidth(m_pProduct->GetWidth());
        // The preview gets its own copy of the pixels, so replacing its image does not touch the
        // picture held by the product.
        m_preview->SetImage(CopyDibRect(picture->GetPicture(), 0, 0, DibWidth(picture->GetPicture()),
                                        DibHeight(picture->GetPicture())));
        for (int i = 0; i < picture->GetEntryCount(); ++i)
            m_preview->AddProbeMapEntry(*const_cast<CProbeBitmap*>(picture)->GetEntry(i));
    }
    m_previewMap = std::make_unique<CProductProbeMap>(m_preview.get());
    m_previewEditor->SetProduct(m_previewMap.get(), m_previewMap->GetProbeMapEntryCount(), m_previewMap->GetImage());
    m_previewEditor->Redraw();
}

void CProbePicturesDlg::OnListClicked()
{
    ShowPreview();
}

// Carries the dragged position from the preview's entry 0 to entry 0 of the selected picture,
// which is what makes the drag last beyond the next ShowPreview. Z is set to 0 mm, as a place on a
// flat picture has only X and Y.
void CProbePicturesDlg::OnPreviewProbeMoved()
{
    CProbeBitmap* picture = SelectedPicture();
    const CProbeMapEntry* moved = m_preview->GetProbeMapEntry(0);
    if (picture == nullptr || moved == nullptr || picture->GetEntryCount() == 0)
        return;
    CProbeMapEntry* entry = picture->GetEntry(0);
    entry->SetX(moved->GetX());
    entry->SetY(moved->GetY());
    entry->SetZ(CMillimeters(0.0, kLengthMillimeters));
}

// Replace and Remove follow the number of items, not the selection; both handlers check the
// selection themselves. Add stays available while at least one probe lacks a picture.
void CProbePicturesDlg::UpdateButtons()
{
    const bool any = m_list->GetItemCount() > 0;
    EnableDlgItem(IDC_ADD, !AllProbesHavePictures());
    EnableDlgItem(IDC_REPLACE, any);
    EnableDlgItem(IDC_REMOVE, any);
}

// In the 3-D view m_productEditor is null and only the strip is refreshed. The preview is not
// included; callers follow up with ShowPreview.
void CProbePicturesDlg::Redraw()
{
    m_list->UpdateLayout();
    m_list->update();
    if (m_productEditor)
        m_productEditor->Redraw();
}

bool CProbePicturesDlg::AddPicture(HDIB picture, const CString& folder, const CString& probeNumberText)
{
    // Takes ownership before the first check, so the picture is released on the early return too.
    DibPtr owned(picture);
    if (m_pProduct == nullptr || !owned)
        return false;
    // Text that does not start with a number gives 0, and the picture is then filed under probe 0.
    const int number = std::atoi(probeNumberText.GetString());
    auto* probePicture = new CProbeBitmap;
    probePicture->SetPicture(owned.release());
    probePicture->SetText(folder);
    CProbeMapEntry entry;
    entry.SetProbeNumber(number);
    if (CProbeMapEntry* own = m_pProduct->FindProbeMapEntry(number))
        entry.SetLabel(own->GetLabel());
    probePicture->AddEntry(entry);
    // In the order of the probe numbers: before the first picture of a
    // higher number, else at the end.
    CProbeBitmapList& pictures = m_pProduct->m_probeBitmaps;
    const int count = static_cast<int>(pictures.size());
    int index = 0;
    // With pictures for probes 1, 3 and 5, number 4 stops at index 2, before 5. The comparison is
    // strict, so a second picture for probe 3 also lands at index 2, after the existing one. Null
    // pictures and those without entries are passed over.
    while (index < count) {
        CProbeBitmap* other = pictures[static_cast<std::size_t>(index)];
        if (other && other->GetEntryCount() > 0 && other->GetEntry(0)->GetProbeNumber() > number)
            break;
        ++index;
    }
    // Read before the insertion, because afterwards this index holds the new picture.
    const CProbeBitmap* following = index < count ? pictures[static_cast<std::size_t>(index)] : nullptr;
    if (index < count)
        m_pProduct->InsertProbeBitmap(index, probePicture);
    else
        m_pProduct->AddProbeBitmap(probePicture);
    // The list shows the pictures in the product's order.
    int item = 0;
    // Finds the strip position by the following picture's pointer. When there is none, or it has
    // no thumbnail, item runs up to the item count and the new picture is appended; either way
    // item is where it ends up, so it can be selected below.
    while (item < m_list->GetItemCount() && (following == nullptr || m_list->GetItemData(item) != following))
        ++item;
    m_bitmaps.push_back(BitmapFromDib(probePicture->GetPicture(), nullptr));
    if (item < m_list->GetItemCount())
        m_list->InsertItem(item, 0, probeNumberText, probePicture, m_bitmaps.back().get());
    else
        m_list->AddItem(0, probeNumberText, probePicture, m_bitmaps.back().get());
    m_list->SetSelectedIndex(item);
    Redraw();
    ShowPreview();
    UpdateButtons();
    return true;
}

// The bitmap taken from the dialog lives until the end of this method; AddPicture takes over the
// DIB made from it.
void CProbePicturesDlg::OnAdd()
{
    CAddProbePicturesDlg dialog(m_pProduct, this);
    if (dialog.DoModal() != IDOK)
        return;
    const std::unique_ptr<CBitmap> picture = dialog.TakePicture();
    if (picture == nullptr)
        return;
    AddPicture(DibFromBitmap(picture.get(), nullptr, 24, 0), dialog.GetPictureFolder(), dialog.GetProbeNumberText());
}

// Loading and converting come before the first change, so a failure there leaves the picture as it
// was. Only pixels and folder are exchanged: the probe number, label and marker position stay, and
// so does the place in the order.
bool CProbePicturesDlg::ReplacePicture(const CString& path)
{
    CProbeBitmap* picture = SelectedPicture();
    if (picture == nullptr || path.IsEmpty())
        return false;
    DibPtr read(LoadBitmapFile(path.GetString(), nullptr, FALSE));
    if (!read)
        return false;
    std::unique_ptr<CBitmap> bitmap = BitmapFromDib(read.get(), nullptr);
    if (!bitmap)
        return false;
    OfferToShrinkPicture(bitmap.get(), kShrinkSize, kShrinkSize);
    // Made from the bitmap after the offer to shrink, so product and thumbnail show the same
    // pixels. It must precede the move into m_bitmaps, which leaves bitmap null.
    picture->SetPicture(DibFromBitmap(bitmap.get(), nullptr, 24, 0));
    picture->SetText(GetDirectoryFromPath(path));
    // The former thumbnail stays in m_bitmaps until the dialog is destroyed, so the list's pointer
    // to it remains valid up to the SetItemBitmap call.
    m_bitmaps.push_back(std::move(bitmap));
    m_list->SetItemBitmap(m_bitmaps.back().get(), m_list->GetSelectedIndex());
    Redraw();
    ShowPreview();
    return true;
}

// The prompt starts in the product folder, or gets an empty one when there are no options. An
// empty path coming back is turned down by ReplacePicture.
void CProbePicturesDlg::OnReplace()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    ReplacePicture(PromptPictureFile(options ? options->GetProductDir() : CString(), this));
}

// A selected picture implies a product, since items are added only when there is one.
void CProbePicturesDlg::RemoveSelected()
{
    CProbeBitmap* picture = SelectedPicture();
    if (picture == nullptr)
        return;
    const int item = m_list->GetSelectedIndex();
    CProbeBitmapList& pictures = m_pProduct->m_probeBitmaps;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] == picture) {
            // The strip lets go of its item first, so it never holds a pointer to a picture the
            // product has already removed.
            m_list->DeleteSelectedItem();
            m_pProduct->RemoveProbeBitmap(static_cast<int>(i));
            break;
        }
    // Keeps the selection at the same position, or on the new last item: after removing item 2 of
    // three, min(2, 1) selects item 1.
    if (m_list->GetItemCount() > 0)
        m_list->SetSelectedIndex(std::min(item, m_list->GetItemCount() - 1));
    Redraw();
    ShowPreview();
    UpdateButtons();
}
