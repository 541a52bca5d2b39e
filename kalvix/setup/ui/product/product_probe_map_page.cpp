/*
 * Lets the user place the probes of one product by typing coordinates in a grid or dragging them
 * in a view, and choose how they are aligned. The product picks one of three views (picture, node
 * board or 3-D rack), and the choice is made afresh from its state each time it is needed. Drags
 * write to the product and then refresh the grid row, while grid edits redraw the view, so the
 * product is the state they share. Edited probe pictures are held apart in a working copy and
 * reach the product only when the page is left forwards. On showing, the product is fetched first,
 * then the controls are loaded, the view created and filled, and the editing rights applied last.
 */
#include "kalvix/setup/ui/product/product_probe_map_page.h"

#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/model/process/probe_bitmap.h"
#include "kalvix/model/process/probe_map_entry.h"
#include "kalvix/model/process/product.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/board_setup_hooks.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/probe_map_grid.h"
#include "kalvix/setup/ui/probe_pictures_dlg.h"
#include "kalvix/setup/ui/product/product_views.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace product_probe_map_page {
constexpr UINT IDS_PROBE_MAP_TITLE = 497;
constexpr UINT IDS_LOCKED_NOTE = 2702;
constexpr UINT IDS_PROBE_MAP_HINT = 2167;
constexpr UINT IDS_ALIGNMENT_CAPTION = 566;
constexpr UINT IDS_BOARD_ALIGNMENT_CAPTION = 911;
constexpr UINT IDS_TYPE1_CAPTION = 172;
constexpr UINT IDS_TYPE2_CAPTION = 1596;
constexpr int kConveyorCarrier = 3;
constexpr int kKilnCarrier = 4;

// The fallback is used when the string table gives an empty text. It is read as Latin-1, so it
// should stay within that character set.
QString MapText(UINT id, const char* fallback)
{
    const CString text = LoadWizardString(id);
    return text.IsEmpty() ? QString::fromLatin1(fallback) : kalvix::ui::ToQString(text);
}

// Kinds 0, 1 and 2 count as carried. The conveyor (3) and kiln (4) kinds named above do not, which
// decides the alignment options of the reflow, oven and solar families.
bool IsCarried(int carrier)
{
    return carrier == 0 || carrier == 1 || carrier == 2;
}
} // namespace product_probe_map_page

// Builds the controls once, without reading the product, which in mode 1 may not be known yet. The
// board and rack windows are not made here but in CreateView, when a product first needs them, so
// code that uses them has to allow for null. m_working starts as an empty product that only serves
// to hold probe pictures.
CProductSetupWizardProbeMapDlg::CProductSetupWizardProbeMapDlg(CWizard* wizard, int mode, CProduct* product)
    : CWizardDlgBase(IDD, wizard), m_nMode(mode), m_pProduct(product), m_working(std::make_unique<CProduct>())
{
    m_nHelpId = IDD;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Drag each probe to where it sits on the product.")),
                                 IDC_HINT));
    AddControl(new QLabel, IDC_HINT_IMAGE)->hide();
    auto* row = new QHBoxLayout;
    m_grid = new CProbeMapGrid(this);
    m_grid->InitializeGrid();
    m_grid->SetCallback([this](int code, CProbeMapGrid*, int entry, int) {
        // While OnActivatePage fills the grid, m_bBusy is set and changes are ignored. Otherwise
        // filling it would map nodes and redraw views that are still being set up.
        if (code != CProbeMapGrid::kEntryChanged || m_bBusy)
            return;
        // An edited position moves the probe's node on a board.
        if (CNodedPcb* board = GetView() == kBoardView ? GetBoardProduct() : nullptr)
            board->MapProbesToNodes(entry);
        RedrawView();
    });
    row->addWidget(AddControl(m_grid, IDC_GRID));
    // The views share one place; only one is shown.
    m_viewArea = new QWidget;
    m_viewArea->setMinimumSize(420, 260);
    auto* viewLayout = new QGridLayout(m_viewArea);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new CProbeMapEditor(m_viewArea, 0);
    m_editor->SetMoveCallback([this](int event, CProbeMapEditor*, const SProbeMapEvent& data) {
        // Only event 2 with a real probe index touches the grid, and only that probe's row is
        // updated.
        if (event == 2 && data.index >= 0)
            m_grid->UpdateRows(data.index);
    });
    viewLayout->addWidget(AddControl(m_editor, IDC_VIEW), 0, 0);
    row->addWidget(m_viewArea, 1);
    layout->addLayout(row, 1);

    auto* checks = new QHBoxLayout;
    checks->addWidget(AddControl(new QLabel, IDC_ALIGN_CAPTION));
    m_align = new QCheckBox(QStringLiteral("Probes placed on the product"));
    m_alignParameter = new QCheckBox(QStringLiteral("Aligned across the belt"));
    m_alignOption = new QCheckBox(QStringLiteral("Aligned along the belt"));
    for (auto [box, id] : {std::pair{m_align, IDC_ALIGN}, std::pair{m_alignParameter, IDC_ALIGN_PARAMETER},
                           std::pair{m_alignOption, IDC_ALIGN_OPTION}}) {
        checks->addWidget(AddControl(box, id));
        // The boxes enable and disable each other, so all three share one handler. Qt emits
        // clicked for user action but not for setChecked, so loading the boxes from the product
        // does not run it.
        connect(box, &QCheckBox::clicked, this, [this] { ApplyAlignmentChecks(); });
    }
    layout->addLayout(checks);

    auto* groups = new QHBoxLayout;
    groups->addWidget(AddControl(new QLabel(QStringLiteral("Shelves:")), IDC_SHELF_LABEL));
    auto* shelves = new QLineEdit;
    groups->addWidget(AddControl(shelves, IDC_SHELF_COUNT));
    // textEdited fires for typing but not when the program sets the text, so loading the count
    // does not write it back to the product.
    connect(shelves, &QLineEdit::textEdited, this, [this] { OnShelfCountTyped(); });
    groups->addWidget(AddControl(new QLabel(QStringLiteral("Rack:")), IDC_RACK_LABEL));
    m_rackKind = new QComboBox;
    groups->addWidget(AddControl(m_rackKind, IDC_RACK_KIND));
    groups->addWidget(AddControl(new QLabel(QStringLiteral("Levels:")), IDC_KILN_LABEL1));
    for (int id : {IDC_KILN_LEVELS, IDC_KILN_SECOND}) {
        auto* count = new QLineEdit;
        if (id == IDC_KILN_SECOND)
            groups->addWidget(AddControl(new QLabel(QStringLiteral("Stacks:")), IDC_KILN_LABEL2));
        groups->addWidget(AddControl(count, id));
        // The id is captured by value, so the one handler can tell which of the two fields was
        // typed in.
        connect(count, &QLineEdit::textEdited, this, [this, id] { OnKilnCountTyped(id); });
    }
    m_alternateView = new QCheckBox(QStringLiteral("Other view"));
    groups->addWidget(AddControl(m_alternateView, IDC_ALTERNATE_VIEW));
    connect(m_alternateView, &QCheckBox::clicked, this, [this] { OnAlternateView(); });
    layout->addLayout(groups);

    auto* buttons = new QHBoxLayout;
    for (auto [id, text] : {std::pair{IDC_ROTATE, "Rotate"}, std::pair{IDC_ENLARGE, "Enlarge"},
                            std::pair{IDC_PROBE_PICTURES, "Probe Pictures..."}})
        buttons->addWidget(AddControl(new QPushButton(QString::fromLatin1(text)), id));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(GetDlgItemAs<QPushButton>(IDC_ROTATE), &QPushButton::clicked, this, [this] { OnRotate(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ENLARGE), &QPushButton::clicked, this, [this] { OnEnlarge(); });
    connect(GetDlgItemAs<QPushButton>(IDC_PROBE_PICTURES), &QPushButton::clicked, this, [this] { OnProbePictures(); });
    auto* note = new QLabel(kalvix::ui::ToQString(LoadStringText(product_probe_map_page::IDS_LOCKED_NOTE)));
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE));
    note->hide();
}

// Members such as m_map are destroyed before the widget base class deletes its child widgets. The
// views would outlive the map they point to, so they are detached here first. The two windows
// exist only if CreateView made them.
CProductSetupWizardProbeMapDlg::~CProductSetupWizardProbeMapDlg()
{
    // The views let go of the product before it goes.
    m_editor->SetProduct(nullptr, 0, nullptr);
    if (m_boardWindow)
        m_boardWindow->SetProduct(nullptr);
    if (m_3DWindow)
        m_3DWindow->SetModel(nullptr, 0, 0);
}

CString CProductSetupWizardProbeMapDlg::GetPageTitle()
{
    return LoadWizardString(product_probe_map_page::IDS_PROBE_MAP_TITLE);
}

int CProductSetupWizardProbeMapDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

// Mode 0 keeps the product given to the constructor. In mode 1 the wizard owns the choice of board
// and may have changed it since the last visit, so the pointer is read again. If the wizard lacks
// the hooks, the old pointer stays.
void CProductSetupWizardProbeMapDlg::FetchProduct()
{
    if (m_nMode != 1)
        return;
    if (auto* hooks = dynamic_cast<IBoardSetupHooks*>(GetWizard()))
        m_pProduct = hooks->GetBoardProduct();
}

// More than a query: in mode 1 it also prepares the run and, if that succeeds, applies it. The
// returned choice depends only on UsesRunFile, whether or not the preparation succeeded. With the
// skip flag set nothing is run and the choice is 0.
int CProductSetupWizardProbeMapDlg::GetNextChoice()
{
    if (m_nMode == 0)
        return 0;
    auto* hooks = dynamic_cast<IBoardSetupHooks*>(GetWizard());
    if (hooks == nullptr || hooks->IsSkipFlagSet())
        return 0;
    if (hooks->PrepareRun())
        hooks->ApplyRun();
    return hooks->UsesRunFile() ? 1 : 0;
}

int CProductSetupWizardProbeMapDlg::Family() const
{
    return oven_setup_wizard_pages::ProductFamily();
}

CNodedPcb* CProductSetupWizardProbeMapDlg::GetBoardProduct() const
{
    return dynamic_cast<CNodedPcb*>(m_pProduct);
}

// The node board is tested first, so it wins in every family. A board whose node model is off is
// treated like other products: layered in the food or kiln family it gives the rack, otherwise the
// picture. A null product also gives the picture view.
CProductSetupWizardProbeMapDlg::EView CProductSetupWizardProbeMapDlg::GetView() const
{
    if (const CNodedPcb* board = GetBoardProduct(); board && board->IsNodeModelEnabled())
        return kBoardView;
    const int family = Family();
    if ((family == kFamilyFood || family == kFamilyKiln) && m_pProduct && m_pProduct->m_bLayered)
        return k3DView;
    return kPictureView;
}

// Mode 0 takes its count from the enlarged previewer's own rule, which keeps page and enlargement
// in step. Mode 1 shows every entry and reads the product directly, so it must not be null.
int CProductSetupWizardProbeMapDlg::ShownProbeCount() const
{
    return m_nMode == 0 ? CLargePreviewerDlg::ShownProbeCount(m_pProduct, Family())
                        : m_pProduct->GetProbeMapEntryCount();
}

// Sets only what depends on the family and mode, which stay fixed for the page. What depends on
// the product, such as whether it is layered, is refined in ShowGroups at each activation.
BOOL CProductSetupWizardProbeMapDlg::OnInitDialog()
{
    using namespace product_probe_map_page;
    CWizardDlgBase::OnInitDialog();
    FetchProduct();
    const int family = Family();
    for (int id : {IDC_SHELF_LABEL, IDC_SHELF_COUNT, IDC_RACK_LABEL, IDC_RACK_KIND})
        GetDlgItem(id)->setVisible(family == kFamilyFood);
    for (int id : {IDC_KILN_LABEL1, IDC_KILN_LABEL2, IDC_KILN_LEVELS, IDC_KILN_SECOND})
        GetDlgItem(id)->setVisible(family == kFamilyKiln);
    GetDlgItem(IDC_ALTERNATE_VIEW)->setVisible(family == kFamilyFood || family == kFamilyKiln);
    GetDlgItem(IDC_PROBE_PICTURES)
        ->setVisible(family == kFamilyOven || family == kFamilyKiln || family == kFamilyFurnace);
    const QString hint = MapText(IDS_PROBE_MAP_HINT, "");
    // With no text in the string table, the English hint set in the constructor stays.
    if (!hint.isEmpty())
        GetDlgItemAs<QLabel>(IDC_HINT)->setText(hint);
    SetDlgItemText(IDC_ALIGN_CAPTION, LoadWizardString(m_nMode == 1 ? IDS_BOARD_ALIGNMENT_CAPTION : IDS_ALIGNMENT_CAPTION));
    // The two boxes are hidden in mode 1 but still loaded from the board, and their state still
    // decides in ApplyAlignmentChecks whether probes can be moved.
    if (m_nMode == 1)
        for (int id : {IDC_ALIGN, IDC_ALIGN_PARAMETER})
            GetDlgItem(id)->hide();
    GetDlgItem(IDC_ROTATE)->setToolTip(kalvix::ui::ToQString(oven_setup_wizard_pages::QuarterTurnTooltip()));
    // Focus is set by hand, so FALSE is returned, which in the MFC convention tells the dialog
    // code not to move it to the first control.
    GetDlgItem(IDC_ROTATE)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

// Makes the window for the current view the first time it is needed and keeps it for later visits.
// All views sit in the same grid cell; ShowGroups decides which one is visible.
void CProductSetupWizardProbeMapDlg::CreateView()
{
    auto* viewLayout = static_cast<QGridLayout*>(m_viewArea->layout());
    if (GetView() == kBoardView && m_boardWindow == nullptr) {
        m_boardWindow = MakeProductBoardWindow("PCBWindow2", 0, 1, 1);
        // A marker dragged on the board moves its probe, which takes the
        // node under it.
        m_boardWindow->SetMarkerDragging(1);
        m_boardWindow->SetMarkerDraggedCallback([this](int probe, double x, double y) {
            // The board is looked up at each drag instead of being captured, since in mode 1 the
            // product can be replaced while the window lives on.
            CNodedPcb* board = GetBoardProduct();
            CProbeMapEntry* entry = board ? board->GetProbeMapEntry(probe) : nullptr;
            if (entry == nullptr || !m_bPlacement)
                return;
            entry->SetX(CMillimeters(x, kLengthMillimeters));
            entry->SetY(CMillimeters(y, kLengthMillimeters));
            // The node is found from the stored position, so X and Y have to be written before
            // this call.
            board->MapProbesToNodes(probe);
            m_grid->UpdateRows(probe);
        });
        viewLayout->addWidget(m_boardWindow, 0, 0);
    }
    if (GetView() == k3DView && m_3DWindow == nullptr) {
        m_3DWindow = MakeProduct3DWindow("ProductWizProbeMap3DProbeWindow");
        // A probe moved in the rack takes its new place (the shelf as Z).
        m_3DWindow->SetProbeMovedCallback([this](int probe, double x, double y, double z) {
            CProbeMapEntry* entry = m_pProduct ? m_pProduct->GetProbeMapEntry(probe) : nullptr;
            // Returning false refuses the move. This happens for an unknown probe and while
            // placement is switched off.
            if (entry == nullptr || !m_bPlacement)
                return false;
            entry->SetX(CMillimeters(x, kLengthMillimeters));
            entry->SetY(CMillimeters(y, kLengthMillimeters));
            entry->SetZ(CMillimeters(z, kLengthMillimeters));
            m_grid->UpdateRows(probe);
            return true;
        });
        viewLayout->addWidget(m_3DWindow, 0, 0);
    }
    const int family = Family();
    const int both = family == kFamilyFurnace || family == kFamilyFood || family == kFamilyKiln ? 1 : 0;
    m_editor->m_keepPictureAspect = both;
    m_editor->m_clamp = both;
}

// Matches the groups and the visible view to the product. A layered food product of kind 1 shows
// the shelf and rack controls; kind 3, the conveyor, hides them even when layered.
void CProductSetupWizardProbeMapDlg::ShowGroups()
{
    using namespace product_probe_map_page;
    const int family = Family();
    const int carrier = m_pProduct->Get3DObjectKind();
    if (family == kFamilyFood) {
        const bool shown = m_pProduct->m_bLayered && carrier != kConveyorCarrier;
        for (int id : {IDC_SHELF_LABEL, IDC_SHELF_COUNT, IDC_RACK_LABEL, IDC_RACK_KIND, IDC_ALTERNATE_VIEW})
            GetDlgItem(id)->setVisible(shown);
        FillRackKindChoice(m_rackKind, carrier);
    } else if (family == kFamilyKiln) {
        for (int id : {IDC_KILN_LABEL1, IDC_KILN_LABEL2, IDC_KILN_LEVELS, IDC_KILN_SECOND, IDC_ALTERNATE_VIEW})
            GetDlgItem(id)->setVisible(m_pProduct->m_bLayered != 0);
    }
    const bool hints = OffersAlignment() && (carrier == kConveyorCarrier || carrier == kKilnCarrier);
    GetDlgItem(IDC_HINT)->setVisible(hints);
    const EView view = GetView();
    m_editor->setVisible(view == kPictureView);
    if (m_boardWindow)
        m_boardWindow->setVisible(view == kBoardView);
    if (m_3DWindow)
        m_3DWindow->setVisible(view == k3DView);
}

// Gives the current view the product again, for when its shape or contents changed. The board and
// rack windows are used without a null check, so CreateView must have run for the current view.
void CProductSetupWizardProbeMapDlg::RefreshView()
{
    switch (GetView()) {
    case kBoardView: {
        CNodedPcb* board = GetBoardProduct();
        // The window is emptied first, and filled again only if the board has both its PCB and its
        // node holder. A board lacking either leaves the view empty.
        m_boardWindow->SetProduct(nullptr);
        if (board->GetPcb() && board->GetNodeHolder())
            m_boardWindow->SetProduct(board, 1, ShownProbeCount());
        break;
    }
    case k3DView:
        // The check box is the source here: its state overwrites the product's. Code that changes
        // the setting in the product has to update the box before calling RefreshView.
        m_pProduct->Set3DAlternateView(m_alternateView->isChecked() ? 1 : 0);
        ShowProductRack(m_3DWindow, m_pProduct, Family() == kFamilyKiln ? 1 : 0);
        break;
    case kPictureView: {
        // The editor lets go of the old map before it goes.
        auto map = std::make_unique<CProductProbeMap>(m_pProduct);
        m_editor->SetProduct(map.get(), ShownProbeCount(), map->GetImage());
        m_map = std::move(map);
        m_editor->RecalcLayout();
        break;
    }
    }
}

// Repaints what the view already holds, without attaching the product again as RefreshView does.
// It can be reached from the grid before a window exists, hence the null checks.
void CProductSetupWizardProbeMapDlg::RedrawView()
{
    switch (GetView()) {
    case kBoardView:
        if (m_boardWindow)
            m_boardWindow->UpdateScene(1);
        break;
    case k3DView:
        if (m_3DWindow) {
            m_3DWindow->BuildScene(1);
            m_3DWindow->Redraw();
        }
        break;
    case kPictureView:
        m_editor->Redraw();
        break;
    }
}

void CProductSetupWizardProbeMapDlg::OnActivatePage(BOOL show, BOOL forward)
{
    using namespace product_probe_map_page;
    if (show)
        FetchProduct();
    if (m_pProduct == nullptr)
        return;
    const int family = Family();
    const bool picturesFamily = family == kFamilyOven || family == kFamilyKiln || family == kFamilyFurnace;
    if (!show) {
        // Going back leaves the product's pictures as they were; the edited ones stay in
        // m_working.
        if (!forward)
            return;
        if (CNodedPcb* board = GetBoardProduct())
            board->MapProbesToNodes(-1);
        // The pictures edited here replace the product's.
        if (picturesFamily) {
            DeleteProbeBitmaps(m_pProduct->m_probeBitmaps);
            // Each picture is copied, so the two products never own the same one. Empty slots are
            // kept as null so that later pictures keep their index.
            for (const CProbeBitmap* picture : m_working->m_probeBitmaps)
                m_pProduct->m_probeBitmaps.push_back(picture ? new CProbeBitmap(*picture) : nullptr);
        }
        return;
    }
    // No path between here and the end of the method returns early. One that did would leave the
    // flag set and the grid's changes ignored from then on.
    m_bBusy = true;
    // The working copy starts with the product's own pictures, so that
    // passing the page keeps them.
    if (picturesFamily && forward)
        m_working->CopyFrom(*m_pProduct);
    const int carrier = m_pProduct->Get3DObjectKind();
    // Furnace, kiln, food and the three light families never have the options. For reflow, oven
    // and solar the kind decides: an oven product of kind 1 has none, one of kind 3 has them.
    m_bNoAlignmentOptions = family == kFamilyFurnace || family == kFamilyKiln || family == kFamilyFood ||
                            family == kFamilyLite || family == kFamilyReflowLite || family == kFamilyAmbrel ||
                            ((family == kFamilyReflow || family == kFamilyOven || family == kFamilySolar) &&
                             IsCarried(carrier));
    // The grid and views need at least one entry to show. A product without probes gets the
    // default number from the options, or 1 when there are no options to ask.
    if (m_pProduct->GetProbeMapEntryCount() == 0) {
        const IAppServices* app = GetAppServices();
        const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
        m_pProduct->SetProbeCount(options ? options->GetDefaultNumberOfProbes() : 1, 1);
    }
    const int type = m_pProduct->GetProductType();
    if (m_nMode == 0 && family == kFamilyReflow && (type == 1 || type == 2)) {
        SetDlgItemText(IDC_ALIGN_CAPTION, LoadWizardString(type == 1 ? IDS_TYPE1_CAPTION : IDS_TYPE2_CAPTION));
        GetDlgItem(IDC_ALIGN_CAPTION)->show();
        GetDlgItem(IDC_ALIGN)->hide();
        GetDlgItem(IDC_ALIGN_PARAMETER)->hide();
        // Mode 1 with parameter 0 loads as the first box ticked and the second clear, which leaves
        // the probes movable though both boxes are hidden. It must be set before UpdateData reads
        // it.
        m_pProduct->SetProbeAlignmentMode(1);
        m_pProduct->SetProbeAlignmentParameter(0);
    } else if (m_nMode == 0) {
        SetDlgItemText(IDC_ALIGN_CAPTION, LoadWizardString(IDS_ALIGNMENT_CAPTION));
        for (int id : {IDC_ALIGN_CAPTION, IDC_ALIGN, IDC_ALIGN_PARAMETER})
            GetDlgItem(id)->setVisible(OffersAlignment());
    }
    GetDlgItem(IDC_ALIGN_OPTION)->setVisible((family == kFamilyOven || family == kFamilySolar) && OffersAlignment());
    // Loads the boxes from the product. ApplyAlignmentChecks below works from the boxes, so it has
    // to come later.
    UpdateData(FALSE);
    const EView view = GetView();
    // A board can be turned only when it has its PCB and node holder, a picture view only when
    // there is an image, and the rack not at all.
    const bool rotate = view == kBoardView   ? GetBoardProduct()->GetPcb() && GetBoardProduct()->GetNodeHolder()
                        : view == k3DView    ? false
                                             : m_pProduct->GetImage() != nullptr;
    GetDlgItem(IDC_ROTATE)->setVisible(rotate);

    // Must come before ShowGroups and RefreshView, which show and fill the window made here.
    CreateView();
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    m_grid->SetUnitsFormatter(app ? app->GetUnitsFormatter() : nullptr);
    m_grid->SetProduct(m_pProduct);
    if (m_nMode == 1) {
        m_grid->m_nProbeButtonMode = 1;
        m_grid->m_bAllRowsButtons = 0;
    } else {
        const int disable = options ? options->GetDisableProbesOnDownload() : 0;
        m_grid->m_nProbeButtonMode = disable;
        m_grid->m_bAllRowsButtons = disable ? 1 : 0;
    }
    ShowGroups();
    RefreshView();
    // Product types 1 and 2 always get labels only. Otherwise it follows from having no alignment
    // options, except for reflow and solar: an oven product of kind 1 gets labels only, a solar
    // product of kind 1 does not. The grid's settings are made before Rebuild.
    m_grid->m_bLabelsOnly = type == 1 || type == 2 ||
                                    (m_bNoAlignmentOptions && family != kFamilyReflow && family != kFamilySolar)
                                ? 1
                                : 0;
    m_grid->Rebuild();

    // A board in mode 1 is always editable. In mode 0 a password-protected product is editable
    // only once it is unlocked.
    m_bEditable = m_nMode != 0 || !m_pProduct->IsPasswordProtected() || m_pProduct->IsUnlocked();
    for (int id : {IDC_ROTATE, IDC_ALIGN, IDC_ALIGN_OPTION})
        EnableDlgItem(id, m_bEditable);
    m_viewArea->setEnabled(m_bEditable);
    if (!m_bEditable)
        EnableDlgItem(IDC_ALIGN_PARAMETER, FALSE);
    if (m_bEditable) {
        m_grid->SetEnabledLook(TRUE, TRUE);
        // Sets m_bPlacement and passes it on to the views and grid. The locked branch does not
        // come through here, so it clears the flag and switches the editor and grid off itself.
        ApplyAlignmentChecks();
    } else {
        m_bPlacement = false;
        m_grid->EnableEditing(FALSE, FALSE);
        m_grid->SetEnabledLook(FALSE, TRUE);
        m_editor->EnableEditor(FALSE);
    }
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(!m_bEditable);
    RedrawView();
    m_bBusy = false;
}

// Where alignment is offered, the caller's choice counts, limited by the lock. Where it is not,
// the boxes have no say and positions follow the lock alone. The grid is told of m_bEditable
// separately, so fixing the positions does not withdraw that right too.
void CProductSetupWizardProbeMapDlg::EnablePositionEditing(bool on)
{
    m_bPlacement = OffersAlignment() ? on && m_bEditable : m_bEditable;
    m_editor->EnableEditor(m_bPlacement ? TRUE : FALSE);
    if (m_boardWindow)
        m_boardWindow->setEnabled(m_bPlacement);
    if (m_3DWindow)
        m_3DWindow->setEnabled(m_bPlacement);
    m_grid->EnableEditing(m_bPlacement ? TRUE : FALSE, m_bEditable ? TRUE : FALSE);
    m_grid->SetEnabledLook(m_bPlacement ? TRUE : FALSE, FALSE);
}

// With the first box clear, the second is cleared and both others are disabled, though the third
// keeps its tick. With it ticked, one direction of alignment still leaves the probes movable; only
// both together fix them.
void CProductSetupWizardProbeMapDlg::ApplyAlignmentChecks()
{
    if (!m_align->isChecked()) {
        m_alignParameter->setChecked(false);
        m_alignParameter->setEnabled(false);
        m_alignOption->setEnabled(false);
        EnablePositionEditing(false);
        return;
    }
    m_alignParameter->setEnabled(m_bEditable);
    m_alignOption->setEnabled(m_bEditable);
    EnablePositionEditing(!(m_alignParameter->isChecked() && m_alignOption->isChecked()));
}

// Copies the rack window's current viewpoint into the product. It is called before the product is
// saved, enlarged or given a new shelf count, so that the view the user turned to is the one
// recorded.
void CProductSetupWizardProbeMapDlg::StoreCamera()
{
    if (m_3DWindow == nullptr || m_pProduct == nullptr)
        return;
    CProduct::Vector3 eye{}, direction{};
    m_3DWindow->GetView(eye, direction);
    m_pProduct->Set3DView(eye, direction);
}

void CProductSetupWizardProbeMapDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pProduct == nullptr)
        return;
    const int family = Family();
    CProduct& product = *m_pProduct;
    if (!pDX->m_bSaveAndValidate) {
        const int mode = product.GetProbeAlignmentMode();
        const int parameter = product.GetProbeAlignmentParameter();
        // Mode 1 with parameter 0 ticks only the first box, mode 1 with parameter 1 ticks both,
        // and 0 with 0 ticks neither.
        m_align->setChecked(mode != 0 || parameter == 1);
        m_alignParameter->setChecked(mode != 0 && parameter == 1);
        m_alignOption->setChecked(product.m_bProbeMapOption != 0);
        m_alternateView->setChecked(product.Get3DAlternateView() != 0);
        SetDlgItemInt(IDC_SHELF_COUNT, static_cast<UINT>(product.GetLayerCount()));
        SetDlgItemInt(IDC_KILN_LEVELS, static_cast<UINT>(product.GetGridLayerCount()));
        SetDlgItemInt(IDC_KILN_SECOND, static_cast<UINT>(product.m_nGridSize));
        return;
    }
    // A cell still being edited counts.
    DDV_Grid(pDX, m_grid);
    const int type = product.GetProductType();
    if (type == 1 || type == 2) {
        product.SetProbeAlignmentMode(1);
        product.SetProbeAlignmentParameter(1);
    } else {
        product.SetProbeAlignmentMode(m_align->isChecked() || m_alignParameter->isChecked() ? 1 : 0);
        product.SetProbeAlignmentParameter(m_alignParameter->isChecked() ? 1 : 0);
    }
    product.m_bProbeMapOption = m_alignOption->isChecked() ? 1 : 0;
    if (family == kFamilyFood && product.m_bLayered) {
        int shelves = 0;
        DDX_Text(pDX, IDC_SHELF_COUNT, shelves);
        // As in MFC, a failed range check leaves the exchange by an exception, so a count out of
        // range is never stored.
        DDV_MinMaxInt(pDX, shelves, kMinimumShelves, kMaximumShelves);
        product.SetLayerCount(shelves);
        // An empty rack list has index -1; the product then keeps its kind.
        if (m_rackKind->currentIndex() >= 0)
            product.Set3DObjectKind(m_rackKind->currentData().toInt());
        StoreCamera();
        product.Set3DAlternateView(m_alternateView->isChecked() ? 1 : 0);
    } else if (family == kFamilyKiln && product.m_bLayered) {
        int levels = 0, second = 0;
        DDX_Text(pDX, IDC_KILN_LEVELS, levels);
        DDV_MinMaxInt(pDX, levels, kMinimumKilnCount, kMaximumKilnCount);
        DDX_Text(pDX, IDC_KILN_SECOND, second);
        DDV_MinMaxInt(pDX, second, kMinimumKilnCount, kMaximumKilnCount);
        // Both numbers have passed their checks by now, so a bad second count does not leave the
        // first one changed alone.
        product.SetGridLayerCount(levels);
        product.m_nGridSize = second;
        product.Set3DObjectKind(product_probe_map_page::kKilnCarrier);
        StoreCamera();
        product.Set3DAlternateView(m_alternateView->isChecked() ? 1 : 0);
    }
}

// Applies the count while it is being typed. Empty text, text that is not a number and values
// outside the limits are passed over silently, leaving the last good count in the product; the
// message comes from the check on saving.
void CProductSetupWizardProbeMapDlg::OnShelfCountTyped()
{
    bool read = false;
    const int shelves = kalvix::ui::ToQString(GetDlgItemText(IDC_SHELF_COUNT)).toInt(&read);
    if (!read || shelves < kMinimumShelves || shelves > kMaximumShelves || m_pProduct == nullptr)
        return;
    StoreCamera();
    m_pProduct->SetLayerCount(shelves);
    m_grid->UpdateRows(-1);
    RefreshView();
    RedrawView();
}

void CProductSetupWizardProbeMapDlg::OnKilnCountTyped(int id)
{
    bool read = false;
    const int count = kalvix::ui::ToQString(GetDlgItemText(id)).toInt(&read);
    if (!read || count < kMinimumKilnCount || count > kMaximumKilnCount || m_pProduct == nullptr)
        return;
    // The levels field sets the grid layers; the only other field wired to this handler sets the
    // grid size.
    if (id == IDC_KILN_LEVELS)
        m_pProduct->SetGridLayerCount(count);
    else
        m_pProduct->m_nGridSize = count;
    RefreshView();
    RedrawView();
}

// The product is changed first and the window then takes its value from it, so the choice is kept
// even when no rack window exists yet.
void CProductSetupWizardProbeMapDlg::OnAlternateView()
{
    if (m_pProduct == nullptr)
        return;
    m_pProduct->Set3DAlternateView(m_alternateView->isChecked() ? 1 : 0);
    if (m_3DWindow)
        m_3DWindow->SetAlternateView(m_pProduct->Get3DAlternateView());
}

void CProductSetupWizardProbeMapDlg::OnRotate()
{
    switch (GetView()) {
    case kPictureView: m_editor->RotatePicture(); break;
    case kBoardView:
        if (m_boardWindow)
            m_boardWindow->RotateBoard();
        break;
    case k3DView: break;
    }
    m_grid->UpdateRows(-1);
}

// The enlarged view can be interactive only if the page's own view is enabled and the product
// editable. For the rack, the camera is stored first so that the product carries the viewpoint now
// on the page.
void CProductSetupWizardProbeMapDlg::SetUpEnlarged(CLargePreviewerDlg& enlarged)
{
    enlarged.SetProduct(m_pProduct);
    const int interactive = m_viewArea->isEnabled() && m_bEditable ? 1 : 0;
    switch (GetView()) {
    case kBoardView: enlarged.ShowPcbWindow(interactive, m_boardWindow); break;
    case k3DView:
        StoreCamera();
        enlarged.Show3DProbeWindow(interactive, m_3DWindow);
        break;
    case kPictureView: enlarged.ShowProbeMapEditor(interactive, 0); break;
    }
    enlarged.SetInitialRect(0, 0, kEnlargedWidth, kEnlargedHeight, 1);
}

void CProductSetupWizardProbeMapDlg::OnEnlarge()
{
    if (m_pProduct == nullptr)
        return;
    {
        // The inner block destroys the enlarged dialog, and whatever it holds of the product,
        // before the page's views are filled again.
        CLargePreviewerDlg enlarged(this);
        SetUpEnlarged(enlarged);
        enlarged.DoModal();
    }
    // The other view may have been switched in the enlarged dialog. RefreshView writes the box
    // back to the product, so without this step the old tick would undo that change.
    if (GetView() == k3DView)
        m_alternateView->setChecked(m_pProduct->Get3DAlternateView() != 0);
    RefreshView();
    RedrawView();
    m_grid->UpdateRows(-1);
}

// The dialog works on a clone that carries the working pictures in place of the product's own. OK
// takes the clone over into m_working, Cancel drops it, and the product keeps its pictures until
// the page is left forwards.
void CProductSetupWizardProbeMapDlg::OnProbePictures()
{
    if (m_pProduct == nullptr)
        return;
    // A copy of the product carrying the pictures being worked on.
    std::unique_ptr<CProduct> edited(m_pProduct->Clone());
    DeleteProbeBitmaps(edited->m_probeBitmaps);
    for (const CProbeBitmap* picture : m_working->m_probeBitmaps)
        edited->m_probeBitmaps.push_back(picture ? new CProbeBitmap(*picture) : nullptr);
    // The dialog is given a plain pointer to the clone. The clone is declared first, so it is
    // destroyed after the dialog.
    CProbePicturesDlg dialog(edited.get(), this);
    if (GetView() == k3DView) {
        StoreCamera();
        dialog.m_b3DView = 1;
    }
    if (dialog.DoModal() == IDOK)
        m_working->CopyFrom(*edited);
}
