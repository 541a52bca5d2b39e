/*
 * Runs the wizard page that gives a product its picture, its IDF board or its 3-D rack, together
 * with its length and width. GetLayout works out which of the three applies from the mode, the
 * product family, the product's type and the two check boxes, and the other methods branch on its
 * answer. A change of layout goes through CreateView, which makes the window needed, then
 * RefreshView, which fills it, then LayOut and ShowPictureButtons, which show the fitting
 * controls. Edits go straight into the product, which the page points to but does not delete.
 */
#include "kalvix/setup/ui/product/product_picture_page.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/millimeters.h"
#include "kalvix/foundation/pictures/dib.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dib_bitmap.h"
#include "kalvix/foundation/ui/grid_bitmap_helpers.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_debug_options.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/board_setup_hooks.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/product/product_views.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace product_picture_page {
constexpr UINT IDS_PICTURE_TITLE = 676;
constexpr UINT IDS_LOCKED_NOTE = 2702;
constexpr UINT IDS_PICTURE_HINT = 2167;
constexpr UINT IDS_KILN_RACK = 594;
constexpr UINT IDS_BOARD_HEADER = 672;
constexpr UINT IDS_BOARD_BROWSE_LABEL = 671;
constexpr UINT IDS_BOARD_BROWSE = 673;
constexpr UINT IDS_PICTURE_BROWSE_LABEL = 675;
constexpr UINT IDS_PICTURE_BROWSE = 674;
constexpr UINT IDS_IDF_FILTER = 2731;
constexpr UINT IDS_NODE_MODEL_FAILED = 1304;
constexpr UINT IDS_REMOVE_TIP = 2077;
constexpr int kQuarterTurns = 4;
// The carrier the rack check box needs: not this one for food, this one for
// a kiln.
constexpr int kConveyorCarrier = 3;
constexpr int kKilnCarrier = 4;
const QColor kBoardBackground(100, 100, 100);

int PictureFamily()
{
    return oven_setup_wizard_pages::ProductFamily();
}

// For these families the rack check box counts and is written back to m_bLayered. For others it is
// hidden, and GetLayout ignores its tick.
bool IsRackFamily(int family)
{
    return family == kFamilyFood || family == kFamilyKiln;
}

// A text of the table, or the fallback while the table has none.
QString PageText(UINT id, const char* fallback)
{
    const CString text = LoadWizardString(id);
    return text.IsEmpty() ? QString::fromLatin1(fallback) : kalvix::ui::ToQString(text);
}
} // namespace product_picture_page

// Builds the controls without their final texts: OnInitDialog and LayOut fill in the labels and
// the Browse caption later. In mode 0 the product passed here is the one edited throughout; in
// mode 1 FetchProduct may replace it with the wizard's.
CProductSetupWizardPictureDlg::CProductSetupWizardPictureDlg(CWizard* wizard, int mode, CProduct* product)
    : CWizardDlgBase(IDD, wizard), m_nMode(mode), m_pProduct(product)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    layout->addWidget(AddControl(new QLabel, IDC_HINT), 0, 0, 1, 4);
    layout->addWidget(AddControl(new QLabel, IDC_BROWSE_LABEL), 1, 0);
    auto* browse = new QPushButton(QStringLiteral("Picture..."));
    auto* rotate = new QPushButton(QStringLiteral("Rotate"));
    auto* remove = new QPushButton(QStringLiteral("Remove"));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 2, 0);
    layout->addWidget(AddControl(rotate, IDC_ROTATE), 3, 0);
    layout->addWidget(AddControl(remove, IDC_DELETE), 4, 0);
    layout->addWidget(AddControl(new QLabel, IDC_HINT_IMAGE), 5, 0);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(rotate, &QPushButton::clicked, this, [this] { OnRotate(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    m_boardCheck = new QCheckBox(QStringLiteral("Board model from IDF files"));
    m_rackCheck = new QCheckBox(QStringLiteral("3-D rack"));
    layout->addWidget(AddControl(m_boardCheck, IDC_BOARD_MODEL), 6, 0);
    layout->addWidget(AddControl(m_rackCheck, IDC_RACK_MODEL), 7, 0);
    // Qt emits clicked only for the user's action, not for setChecked, so DoDataExchange can set
    // both boxes without running OnLayoutCheck.
    connect(m_boardCheck, &QCheckBox::clicked, this, [this] { OnLayoutCheck(); });
    connect(m_rackCheck, &QCheckBox::clicked, this, [this] { OnLayoutCheck(); });
    // The three views share one place; only one is shown.
    m_viewArea = new QWidget;
    m_viewArea->setMinimumSize(360, 220);
    auto* viewLayout = new QGridLayout(m_viewArea);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new CProbeMapEditor(m_viewArea, 0);
    m_editor->SetDisplayFlag(1);
    AddControl(m_editor, IDC_VIEW);
    viewLayout->addWidget(m_editor, 0, 0);
    layout->addWidget(m_viewArea, 1, 1, 7, 3);
    // The view takes rows 1 to 7, so the fields start at 8. The row moves on once per pass: length
    // gets 8, width 9, and the locked note below them 10.
    int row = 8;
    for (auto [edit, unit, labelId, label] : {std::tuple{IDC_LENGTH, IDC_LENGTH_UNIT, IDC_LENGTH_LABEL, "Length:"},
                                              std::tuple{IDC_WIDTH, IDC_WIDTH_UNIT, IDC_WIDTH_LABEL, "Width:"}}) {
        layout->addWidget(AddControl(new QLabel(QString::fromLatin1(label)), labelId), row, 0);
        auto* field = new QLineEdit;
        layout->addWidget(AddControl(field, edit), row, 1);
        layout->addWidget(AddControl(new QLabel, unit), row++, 2);
        // The control id is copied into the lambda because the loop variable is gone when the
        // signal comes. textEdited fires for typing only, so filling the field from the product
        // does not write back to it.
        connect(field, &QLineEdit::textEdited, this, [this, id = edit] { OnSizeTyped(id); });
    }
    auto* note = new QLabel;
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE), row, 0, 1, 4);
    note->hide();
    layout->setColumnStretch(3, 1);
}

// The child widgets are deleted by the base class, after this body and after the page's own
// members, m_map among them. Without these calls the editor would still hold a map that has been
// destroyed.
CProductSetupWizardPictureDlg::~CProductSetupWizardPictureDlg()
{
    // The views let go of the product before it goes.
    if (m_editor)
        m_editor->SetProduct(nullptr, 0, nullptr);
    if (m_boardWindow)
        m_boardWindow->SetProduct(nullptr);
    if (m_rackWindow)
        m_rackWindow->SetModel(nullptr, 0, 0);
}

// The title goes through the industry lookup, so an industry can have its own wording. LayOut uses
// the same lookup for the header whenever the board is not shown.
CString CProductSetupWizardPictureDlg::GetPageTitle()
{
    return LoadWizardString(static_cast<UINT>(
        GetIndustryResourceId(product_picture_page::IDS_PICTURE_TITLE, kIndustryResourceText)));
}

int CProductSetupWizardPictureDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// Null when there is no product or when it is not a board, so callers test the result unless
// GetLayout has just returned kBoardLayout, which implies a board.
CNodedPcb* CProductSetupWizardPictureDlg::GetBoardProduct() const
{
    return dynamic_cast<CNodedPcb*>(m_pProduct);
}

// Reads the check boxes, not the product, so a tick counts before it is saved. The board is tested
// first and wins if both boxes are ticked. In mode 1 the board layout never occurs, whatever the
// product is. The isChecked test ignores visibility, so a box that is hidden must also be unticked
// if it is not to count.
CProductSetupWizardPictureDlg::ELayout CProductSetupWizardPictureDlg::GetLayout() const
{
    if (m_nMode == 0 && GetBoardProduct() != nullptr && m_boardCheck->isChecked())
        return kBoardLayout;
    if (product_picture_page::IsRackFamily(product_picture_page::PictureFamily()) && m_rackCheck->isChecked())
        return kRackLayout;
    return kPictureLayout;
}

// In mode 1 the wizard holds the product, so the pointer is fetched again before each use that
// matters, in case another object has taken its place. A wizard without the board hooks leaves the
// pointer as it was.
void CProductSetupWizardPictureDlg::FetchProduct()
{
    if (m_nMode != 1)
        return;
    if (auto* hooks = dynamic_cast<IBoardSetupHooks*>(GetWizard()))
        m_pProduct = hooks->GetBoardProduct();
}

// Mode 0 has nothing to hold the user back here. In mode 1 the fields are validated and written to
// the product first, because the node model is built only after that, and only when going forward.
// A failed build shows a message and keeps the page incomplete.
int CProductSetupWizardPictureDlg::IsPageComplete(BOOL forward)
{
    if (m_nMode == 0)
        return 1;
    if (!UpdateData(TRUE) || !forward)
        return 0;
    auto* hooks = dynamic_cast<IBoardSetupHooks*>(GetWizard());
    if (hooks && hooks->BuildNodeModel())
        return 1;
    ShowMessageBox(product_picture_page::IDS_NODE_MODEL_FAILED, MB_ICONSTOP, FALSE, 0, 0, this);
    return 0;
}

// Sets the texts that do not depend on the layout, then prepares the view without filling it; the
// product is drawn when OnActivatePage runs.
BOOL CProductSetupWizardPictureDlg::OnInitDialog()
{
    using namespace product_picture_page;
    CWizardDlgBase::OnInitDialog();
    FetchProduct();
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(IDS_LOCKED_NOTE));
    SetDlgItemText(IDC_HINT, LoadWizardString(IDS_PICTURE_HINT));
    GetDlgItem(IDC_ROTATE)->setToolTip(kalvix::ui::ToQString(oven_setup_wizard_pages::QuarterTurnTooltip()));
    GetDlgItem(IDC_DELETE)->setToolTip(kalvix::ui::ToQString(LoadWizardString(IDS_REMOVE_TIP)));
    if (const IAppServices* app = GetAppServices(); app && app->GetUnitsFormatter()) {
        const CString unit = app->GetUnitsFormatter()->GetLengthUnitText().c_str();
        SetDlgItemText(IDC_LENGTH_UNIT, unit);
        SetDlgItemText(IDC_WIDTH_UNIT, unit);
    }
    const int family = PictureFamily();
    m_rackCheck->setVisible(IsRackFamily(family));
    if (family == kFamilyKiln)
        m_rackCheck->setText(PageText(IDS_KILN_RACK, "3-D kiln load"));
    // The board choice is offered only where GetLayout would honour it: in mode 0 with a board
    // product.
    m_boardCheck->setVisible(m_nMode == 0 && GetBoardProduct() != nullptr);
    // The view must exist before LayOut, which shows or hides only the windows already made.
    CreateView();
    LayOut();
    GetDlgItem(IDC_BROWSE)->setFocus(Qt::OtherFocusReason);
    // FALSE tells the dialog code that the focus has been set here and must not be moved to the
    // first control, as in MFC.
    return FALSE;
}

// Only a product in mode 0 can be locked, and only while it has a password and has not been
// unlocked. Mode 1 and a missing product count as editable.
bool CProductSetupWizardPictureDlg::IsEditable() const
{
    return m_nMode != 0 || m_pProduct == nullptr || !m_pProduct->IsPasswordProtected() || m_pProduct->IsUnlocked();
}

// The count comes from the large previewer's rule, so the page and the previewer agree on how many
// probes to show.
int CProductSetupWizardPictureDlg::ShownProbeCount() const
{
    return CLargePreviewerDlg::ShownProbeCount(m_pProduct, product_picture_page::PictureFamily());
}

// Makes the window of the current layout on first use and keeps it for later switches; calling
// this again is harmless. It must run before RefreshView, which uses the board and rack windows
// without testing them for null.
void CProductSetupWizardPictureDlg::CreateView()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    auto* viewLayout = static_cast<QGridLayout*>(m_viewArea->layout());
    switch (GetLayout()) {
    case kBoardLayout:
        if (m_boardWindow == nullptr) {
            m_boardWindow = MakeProductBoardWindow("PCBWindow", 1, 0, 0);
            viewLayout->addWidget(m_boardWindow, 0, 0);
        }
        break;
    case kRackLayout:
        if (m_rackWindow == nullptr) {
            m_rackWindow = MakeProduct3DWindow("ProductWizard3DProbeWindow");
            viewLayout->addWidget(m_rackWindow, 0, 0);
        }
        break;
    // Without global options the aspect is not kept and the flag becomes 0.
    case kPictureLayout:
        // The editor is made with the page; furnace, food and kiln products
        // keep their picture's aspect.
        m_editor->m_keepPictureAspect =
            options && (options->GetProductFamily() == kFamilyFurnace || product_picture_page::IsRackFamily(
                                                                             options->GetProductFamily()))
                ? 1
                : 0;
        break;
    }
}

// Shows the controls of the current layout and hides the rest. It touches no product data, so it
// can be called again after any change of layout.
void CProductSetupWizardPictureDlg::LayOut()
{
    using namespace product_picture_page;
    const ELayout layout = GetLayout();
    const bool board = layout == kBoardLayout;
    const bool rack = layout == kRackLayout;
    const bool picture = layout == kPictureLayout;
    if (board) {
        SetHeaderText(LoadWizardString(IDS_BOARD_HEADER), FALSE);
        SetDlgItemText(IDC_BROWSE_LABEL, LoadWizardString(IDS_BOARD_BROWSE_LABEL));
        GetDlgItemAs<QPushButton>(IDC_BROWSE)->setText(PageText(IDS_BOARD_BROWSE, "Import IDF..."));
    } else {
        SetHeaderText(LoadWizardString(static_cast<UINT>(GetIndustryResourceId(IDS_PICTURE_TITLE,
                                                                               kIndustryResourceText))),
                      FALSE);
        if (picture) {
            SetDlgItemText(IDC_BROWSE_LABEL, LoadWizardString(IDS_PICTURE_BROWSE_LABEL));
            GetDlgItemAs<QPushButton>(IDC_BROWSE)->setText(PageText(IDS_PICTURE_BROWSE, "Picture..."));
        }
    }
    m_editor->setVisible(picture);
    if (m_boardWindow)
        m_boardWindow->setVisible(board);
    if (m_rackWindow)
        m_rackWindow->setVisible(rack);
    // A rack is drawn from the product's own data, so there is no file to choose.
    GetDlgItem(IDC_BROWSE)->setVisible(!rack);
    bool sizes = picture;
    bool hints = picture;
    // Families whose products are not drawn from a picture, and carriers
    // that take no picture.
    const int family = PictureFamily();
    // With no product the carrier counts as 3, which is not among the carried kinds 0, 1 and 2, so
    // the family alone decides.
    const int carrier = m_pProduct ? m_pProduct->Get3DObjectKind() : kConveyorCarrier;
    const bool carried = carrier == 0 || carrier == 1 || carrier == 2;
    const bool pictureFamily = family == kFamilyReflow || family == kFamilyOven || family == kFamilySolar;
    // Hints and sizes start as shown for the picture layout only. A reflow product on carrier 1
    // loses the hints but keeps its sizes; an oven product on carrier 1 loses both; an oven
    // product on carrier 3 keeps both. A furnace, food or kiln product loses both on any carrier.
    if (!pictureFamily || carried) {
        hints = false;
        if (family != kFamilyReflow && family != kFamilySolar)
            sizes = false;
    }
    for (int id : {IDC_HINT, IDC_HINT_IMAGE})
        GetDlgItem(id)->setVisible(hints);
    for (int id : {IDC_LENGTH, IDC_WIDTH, IDC_LENGTH_UNIT, IDC_WIDTH_UNIT, IDC_LENGTH_LABEL, IDC_WIDTH_LABEL})
        GetDlgItem(id)->setVisible(sizes);
}

// Gives the product to the current view again after a change to it. It also sets the Next button:
// a board page needs an imported board to go on, a picture page does not need a picture, and the
// rack leaves the button as it is.
void CProductSetupWizardPictureDlg::RefreshView()
{
    if (m_pProduct == nullptr)
        return;
    CWizard* wizard = GetWizard();
    switch (GetLayout()) {
    case kBoardLayout: {
        CNodedPcb* board = GetBoardProduct();
        // The window is emptied first because the board is usually the same object as before, with
        // changed contents.
        m_boardWindow->SetProduct(nullptr);
        m_boardWindow->SetProduct(board, 1, ShownProbeCount());
        // The flag is read back from the product, so a board imported earlier counts when the page
        // is opened again.
        m_bBoardImported = board->GetPcb() != nullptr;
        if (wizard)
            wizard->EnableNext(m_bBoardImported ? TRUE : FALSE);
        break;
    }
    case kRackLayout:
        // Only food and kiln reach this layout, so the last argument is 1 for a kiln load and 0
        // for a food rack.
        ShowProductRack(m_rackWindow, m_pProduct, product_picture_page::PictureFamily() == kFamilyKiln ? 1 : 0);
        break;
    case kPictureLayout: {
        // The editor lets go of the old map before it goes.
        auto map = std::make_unique<CProductProbeMap>(m_pProduct);
        m_editor->SetProduct(map.get(), ShownProbeCount(), map->GetImage());
        m_map = std::move(map);
        m_editor->RecalcLayout();
        m_editor->Redraw();
        if (wizard)
            wizard->EnableNext(TRUE);
        break;
    }
    }
}

// Rotate and Remove appear only when there is something to turn or remove: an imported board or a
// stored picture. The rack has neither.
void CProductSetupWizardPictureDlg::ShowPictureButtons()
{
    bool shown = false;
    switch (GetLayout()) {
    case kBoardLayout: shown = GetBoardProduct()->GetPcb() != nullptr; break;
    case kRackLayout: shown = false; break;
    case kPictureLayout: shown = m_pProduct && m_pProduct->GetImage() != nullptr; break;
    }
    GetDlgItem(IDC_ROTATE)->setVisible(shown);
    GetDlgItem(IDC_DELETE)->setVisible(shown);
}

// Nothing happens when the page is left or while there is no product. Otherwise the fields are
// loaded first, since that sets the check boxes, and every later step depends on the layout they
// give.
void CProductSetupWizardPictureDlg::OnActivatePage(BOOL show, BOOL /*forward*/)
{
    using namespace product_picture_page;
    if (!show)
        return;
    FetchProduct();
    if (m_pProduct == nullptr)
        return;
    UpdateData(FALSE);
    const int family = PictureFamily();
    if (IsRackFamily(family)) {
        const int carrier = m_pProduct->Get3DObjectKind();
        // Food on carrier 3 is not offered the rack, while on carrier 4 it is. A kiln is offered
        // it on carrier 4 only.
        const bool offered = family == kFamilyFood ? carrier != kConveyorCarrier : carrier == kKilnCarrier;
        m_rackCheck->setVisible(offered);
        // UpdateData may just have ticked the box from the product. It is cleared before
        // CreateView, or GetLayout would still choose the rack for a carrier that does not offer
        // it.
        if (!offered) {
            m_rackCheck->setChecked(false);
            m_pProduct->Set3DModel(0);
        }
    }
    CreateView();
    RefreshView();
    LayOut();
    ShowPictureButtons();
    const BOOL editable = IsEditable() ? TRUE : FALSE;
    for (int id : {IDC_BOARD_MODEL, IDC_BROWSE, IDC_ROTATE, IDC_DELETE, IDC_LENGTH, IDC_WIDTH})
        EnableDlgItem(id, editable);
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!editable);
}

// Loads the page from the product or saves it back, depending on the direction. The local length
// and width start with the product's values, so the same exchange calls serve both ways.
void CProductSetupWizardPictureDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    FetchProduct();
    if (m_pProduct == nullptr)
        return;
    double length = m_pProduct->GetLength().GetMillimeters();
    double width = m_pProduct->GetWidth().GetMillimeters();
    CNodedPcb* board = GetBoardProduct();
    if (!pDX->m_bSaveAndValidate) {
        if (board && m_nMode == 0)
            m_boardCheck->setChecked(board->IsNodeModelEnabled() != 0);
        m_rackCheck->setChecked(m_pProduct->m_bLayered != 0);
    }
    const CMillimeters minimum(kMinimumSizeMm, kLengthMillimeters);
    const CMillimeters maximum(kMaximumSizeMm, kLengthMillimeters);
    CUnitsExchange::DDX_Length(pDX, IDC_LENGTH, length);
    // The range check follows the exchange of its own field directly, as MFC's pattern asks, so
    // that a failure points to the right control.
    if (pDX->m_bSaveAndValidate)
        CUnitsExchange::DDV_Length(pDX, length, minimum, maximum);
    CUnitsExchange::DDX_Length(pDX, IDC_WIDTH, width);
    if (!pDX->m_bSaveAndValidate)
        return;
    CUnitsExchange::DDV_Length(pDX, width, minimum, maximum);
    // The product is written only after both sizes have been through their checks.
    m_pProduct->SetLength(CMillimeters(length, kLengthMillimeters));
    m_pProduct->SetWidth(CMillimeters(width, kLengthMillimeters));
    // In mode 1 the board's own setting is left alone, since the check box is not offered there.
    if (board && m_nMode == 0)
        board->SetNodeModelEnabled(m_boardCheck->isChecked() ? 1 : 0);
    // The box is hidden for other families, so their m_bLayered must not be overwritten from it.
    if (product_picture_page::IsRackFamily(product_picture_page::PictureFamily()))
        m_pProduct->m_bLayered = m_rackCheck->isChecked() ? 1 : 0;
}

// Stores a size as it is typed. Text that does not parse or lies outside the limits is ignored
// without a message, so a half-typed number leaves the last valid size in the product;
// DoDataExchange does the checking that the user sees.
void CProductSetupWizardPictureDlg::OnSizeTyped(int id)
{
    const IAppServices* app = GetAppServices();
    const CUnitsFormatter* formatter = app ? app->GetUnitsFormatter() : nullptr;
    if (m_pProduct == nullptr || formatter == nullptr)
        return;
    double mm = 0;
    const std::string text = GetDlgItemText(id).GetString();
    if (!formatter->ParseLength(text, false, 0, false, &mm) || mm < kMinimumSizeMm || mm > kMaximumSizeMm)
        return;
    if (id == IDC_LENGTH)
        m_pProduct->SetLength(CMillimeters(mm, kLengthMillimeters));
    else
        m_pProduct->SetWidth(CMillimeters(mm, kLengthMillimeters));
    // Only the picture view is rebuilt, with a new probe map made from the changed product.
    if (GetLayout() == kPictureLayout)
        RefreshView();
}

// Returns false when there is no product, the file does not read as a picture or the product does
// not take it; the view and buttons are then left as they were. The offer to shrink comes before
// the picture is handed over, so the product gets the size the user settled on.
bool CProductSetupWizardPictureDlg::TakePicture(const CString& path)
{
    if (m_pProduct == nullptr)
        return false;
    std::unique_ptr<CBitmap> bitmap = ReadProductPicture(path);
    if (!bitmap)
        return false;
    OfferToShrinkPicture(bitmap.get(), kShrinkSize, kShrinkSize);
    if (!GiveProductPicture(m_pProduct, bitmap.get(), path))
        return false;
    RefreshView();
    ShowPictureButtons();
    return true;
}

// Imports into a throwaway board, so trying a file in the file dialog does not touch the product
// shown. The chosen file is therefore read again by ImportBoard.
bool CProductSetupWizardPictureDlg::TryImportIdf(const CString& path)
{
    CNodedPcb trial;
    return ImportProductBoard(&trial, path);
}

// Next is enabled only by a successful import; a failed one leaves the button and the flag
// unchanged.
bool CProductSetupWizardPictureDlg::ImportBoard(const CString& path)
{
    CNodedPcb* board = GetBoardProduct();
    if (board == nullptr || path.IsEmpty())
        return false;
    if (m_boardWindow)
        m_boardWindow->SetViewSettingAndRebuild(1);
    const bool imported = ImportProductBoard(board, path);
    if (imported) {
        m_bBoardImported = true;
        if (m_boardWindow) {
            m_boardWindow->SetProduct(nullptr);
            m_boardWindow->SetProduct(board, 1, ShownProbeCount());
        }
        if (CWizard* wizard = GetWizard())
            wizard->EnableNext(TRUE);
    }
    // The setting made before the import is put back whether it succeeded or not, so an early
    // return must not be added between the two calls.
    if (m_boardWindow)
        m_boardWindow->SetViewSettingAndRebuild(0);
    ShowPictureButtons();
    return imported;
}

// Opens the file prompt that suits the layout, starting in the product folder. Without global
// options the folder is empty and the search settings are 0. Cancelling changes nothing, and the
// rack has no file to choose.
void CProductSetupWizardPictureDlg::OnBrowse()
{
    const IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    const CString folder = options ? options->GetProductDir() : CString();
    if (GetLayout() == kBoardLayout) {
        CString path = folder;
        SFilePromptRequest request{.filterId = product_picture_page::IDS_IDF_FILTER, .path = &path, .open = 1,
                                   .preview = 0,
                                   .fixedFolder = options ? options->GetFixProductDir() : 0,
                                   .searchSubFolders = options ? options->GetSearchSubProductDir() : 0,
                                   .validator = [](const CString& candidate) { return TryImportIdf(candidate); },
                                   .folderKind = kFolderProducts, .parent = this, .options = options};
        if (PromptFileName(request))
            ImportBoard(path);
        return;
    }
    if (GetLayout() == kPictureLayout) {
        // Only a file that reads as a picture ends the choice.
        CString path;
        if (PromptProductPictureFile(&path, folder, options ? options->GetSearchSubProductDir() : 0,
                                     options ? options->GetFixProductDir() : 0,
                                     [](const CString& candidate) { return ReadProductPicture(candidate) != nullptr; },
                                     this))
            TakePicture(path);
    }
}

void CProductSetupWizardPictureDlg::OnDelete()
{
    if (m_pProduct == nullptr)
        return;
    switch (GetLayout()) {
    case kBoardLayout: {
        CNodedPcb* board = GetBoardProduct();
        // The node holder goes together with the board, so no nodes remain from a board that has
        // been removed.
        board->SetPcb(nullptr);
        board->SetNodeHolder(nullptr);
        m_bBoardImported = false;
        break;
    }
    case kPictureLayout:
        // The source path and the turn are cleared with the image, so the next picture does not
        // inherit them.
        m_pProduct->SetImage(nullptr);
        m_pProduct->SetPictureSourcePath(CString());
        m_pProduct->SetPictureType(0);
        break;
    case kRackLayout:
        return;
    }
    // For a board this also disables Next, because RefreshView finds no board any more.
    RefreshView();
    ShowPictureButtons();
}

void CProductSetupWizardPictureDlg::OnRotate()
{
    if (m_pProduct == nullptr)
        return;
    switch (GetLayout()) {
    case kPictureLayout:
        // Only the number of quarter turns is stored: 0, 1, 2, 3, and then (3 + 1) % 4 gives 0
        // again. The image itself is not changed here.
        m_pProduct->SetPictureType((m_pProduct->GetPictureType() + 1) % product_picture_page::kQuarterTurns);
        RefreshView();
        break;
    case kBoardLayout:
        // The board window does the turning itself, so no refresh follows.
        m_boardWindow->RotateBoard();
        break;
    case kRackLayout:
        break;
    }
}

// Switches the view as soon as a box is clicked. The board box is not stored here; DoDataExchange
// writes it when the page is saved.
void CProductSetupWizardPictureDlg::OnLayoutCheck()
{
    // A load ticked as 3-D is drawn as its rack at once, not only after
    // the page is left.
    if (m_pProduct != nullptr && product_picture_page::IsRackFamily(product_picture_page::PictureFamily()))
        m_pProduct->m_bLayered = m_rackCheck->isChecked() ? 1 : 0;
    CreateView();
    RefreshView();
    LayOut();
    if (GetLayout() == kBoardLayout && !m_bBoardImported)
        if (CWizard* wizard = GetWizard())
            wizard->EnableNext(FALSE);
    ShowPictureButtons();
}
