/*
 * Runs the wizard pages that turn an IDF import or a board taken from a run into a saved product.
 * The pages keep little of their own: they work on the one board the wizard holds, fetch it when
 * needed and hand it back to the 3-D view after changing it. Going forward, the user chooses the
 * road, imports or defines the board, corrects thickness, heights and types, and names the file.
 * The last two pages do their storing inside IsPageComplete, so asking whether they are complete
 * has effects. After placements change, the node grid is rebuilt before the view gets the board
 * again.
 */
#include "kalvix/prediction/ui/pcb_setup_wizard_pages.h"

#include "grid/grid.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/prediction/ui/g_pcb_board.h"
#include "kalvix/prediction/ui/g_pcb_utils.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/board/component_definition.h"
#include "kalvix/prediction/board/pcb.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/prediction/ui/pcb_setup_wizard.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QDir>
#include <QListWidget>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr UINT IDC_PCB_USE_IDF = 1512;
constexpr UINT IDC_PCB_NO_IDF = 1514;
constexpr UINT IDC_PCB_WINDOW = 2700;
constexpr UINT IDC_PCB_IMPORT = 2701;
constexpr UINT IDC_PCB_GRID = 2108;
constexpr UINT IDC_PCB_THICKNESS = 2139;
constexpr UINT IDC_PCB_THICKNESS_UNIT = 2138;
constexpr UINT IDC_PCB_WARNING = 2704;
constexpr UINT IDC_PCB_FLIP = 2810;
constexpr UINT IDC_PCB_LARGE_PREVIEW = 2672;
constexpr UINT IDC_PCB_SAVE_FILES = 2992;
constexpr UINT IDS_PCB_BUTTON_LARGE_PREVIEW = 42560;
constexpr UINT IDS_PCB_COLUMN_WIDTHS = 834;
// Used for a column the language pack gives no width for, indexed by grid column. Column 1 is
// hidden and skipped when widths are set, so its 0 is not applied.
constexpr int kPcbDefaultColumnWidths[4] = {110, 0, 90, 110};
constexpr UINT IDC_PCB_DELETE_FAR_SIDE = 4871;
constexpr UINT IDC_PCB_SAVE_FOLDER = 2716;
constexpr UINT IDC_PCB_SAVE_NAME = 2715;
constexpr UINT IDC_PCB_SAVE_BROWSE = 5242;

constexpr UINT IDS_PCB_USE_IDF_TITLE = 812;
constexpr UINT IDS_PCB_IDF_FILE_TITLE = 814;
constexpr UINT IDS_PCB_DEFINE_TITLE = 816;
constexpr UINT IDS_PCB_SAVE_TITLE = 832;
constexpr UINT IDS_PCB_COLUMN_NAME = 836;
constexpr UINT IDS_PCB_COLUMN_HEIGHT = 839;
constexpr UINT IDS_PCB_COLUMN_TYPE = 841;
constexpr UINT IDS_PCB_COMPONENT_TYPES = 843;
constexpr UINT IDS_PCB_GRID_FAILED = 913;
constexpr UINT IDS_PCB_MODEL_FAILED = 915;
constexpr UINT IDS_PCB_THICKNESS_UNREADABLE = 2614;
constexpr UINT IDS_PCB_THICKNESS_RANGE = 2615;
constexpr UINT IDS_PCB_HEIGHT_RANGE = 2616;
constexpr UINT IDS_PCB_NAME_EMPTY = 864;
constexpr UINT IDS_PCB_NAME_INVALID = 1182;
constexpr UINT IDS_PCB_OVERWRITE = 513;
constexpr UINT IDS_PCB_PRODUCT_EXTENSION = 511;
constexpr UINT IDS_PCB_PRODUCT_FILTER = 372;
constexpr UINT IDS_PCB_PRODUCT_DEFAULT_EXTENSION = 511;
constexpr UINT IDS_PCB_IDF_FILTER = 2731;
constexpr UINT IDS_PCB_PAGE_TEXT_USE_IDF = 2732;
constexpr UINT IDS_PCB_PAGE_TEXT_IDF_FILE = 2733;
constexpr UINT IDS_PCB_PAGE_TEXT_DEFINE = 2734;
constexpr UINT IDS_PCB_PAGE_TEXT_SAVE = 2735;
constexpr UINT IDS_PCB_BUTTON_USE_IDF = 2736;
constexpr UINT IDS_PCB_BUTTON_NO_IDF = 2737;
constexpr UINT IDS_PCB_BUTTON_IMPORT = 2738;
constexpr UINT IDS_PCB_BUTTON_FLIP = 2739;
constexpr UINT IDS_PCB_BUTTON_FAR_SIDE = 2740;
constexpr UINT IDS_PCB_LABEL_THICKNESS = 2741;
constexpr UINT IDS_PCB_NO_HEIGHT_WARNING = 2742;
constexpr UINT IDS_PCB_LABEL_NAME = 2743;
constexpr UINT IDS_PCB_BUTTON_BROWSE = 2744;
constexpr UINT IDS_PCB_SAVE_PROMPT_TITLE = 1284;

constexpr int kPcbPageWidth = 620;
constexpr int kPcbPageHeight = 420;
// Bounds the material class shown in the grid to 0 to 6. The list of type names in the language
// pack is indexed by the same number.
constexpr int kPcbComponentTypes = 7;
constexpr COLORREF kWhite = 0xFFFFFF;

QString Text(UINT id)
{
    return kalvix::ui::ToQString(LoadWizardString(id));
}

QLabel* AddPageText(CWizardDlgBase* page, QVBoxLayout* layout, UINT id)
{
    auto* label = new QLabel(Text(id), page);
    label->setWordWrap(true);
    layout->addWidget(label);
    return label;
}

// The button is registered with the page under its control id but not connected; the caller
// connects the click.
QPushButton* AddButton(CWizardDlgBase* page, QLayout* layout, UINT id, UINT textId)
{
    auto* button = new QPushButton(Text(textId), page);
    page->AddControl(button, static_cast<int>(id));
    layout->addWidget(button);
    return button;
}

// Null when there are no application services. Callers then fall back to length unit 0, plain
// number formatting and the text "mm".
CUnitsFormatter* Units()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

// A length as the page shows it: with the user's decimal separator when the
// units are known. The page reads a comma or a point back alike.
QString ShownLength(const CUnitsFormatter* units, double value, int decimals)
{
    // The value must already be in the unit shown, since nothing is converted here. Without a
    // formatter, 1.6 with one decimal becomes "1.6", with a point as separator.
    return units != nullptr ? kalvix::ui::ToQString(units->FormatValue(value, decimals))
                            : QString::number(value, 'f', decimals);
}

// The board's 3-D view of the IDF and definition pages: the solid board with
// its components and holes, without the node grid, on a grey scene drawn as
// the options' "UseOpenGLBuffer" asks.
CGNodedPcbWindow* MakeBoardWindow(CWizardDlgBase* page, QLayout* layout, const CGlobalOptions* options)
{
    // Without options the scene is drawn unbuffered.
    const BOOL buffered = options != nullptr && options->GetUseOpenGLBuffer() ? TRUE : FALSE;
    auto* window = new CGNodedPcbWindow(buffered);
    window->setParent(page);
    window->setObjectName(QStringLiteral("PCBWindowOpenIdf"));
    window->setMinimumSize(300, 200);
    window->SetShowBoard(1);
    window->SetBoardOutlineOnly(0);
    window->SetShowComponents(1);
    window->SetShowHoles(1);
    window->SetShowGrid(0);
    window->SetViewFromAbove(1);
    window->SetBackgroundColour(RGB(100, 100, 100));
    page->AddControl(window, static_cast<int>(IDC_PCB_WINDOW));
    // Adding the view to the layout moves it under the widget that owns the layout. On the
    // definition page that is the static holding the view, while the control id stays registered
    // with the page.
    layout->addWidget(window);
    return window;
}

// A file title that names no folder and holds none of < > : / \ | " * . ?
bool IsValidFileTitle(const CString& name)
{
    // An empty name passes this test, so the caller has to refuse it first. The cast to unsigned
    // matters where char is signed: bytes above 127 would be negative there, count as below 32,
    // and make accented names fail.
    static const char kRefused[] = "<>:/\\|\"*.?";
    for (const char c : std::string(static_cast<const char*>(name)))
        if (std::strchr(kRefused, c) != nullptr || static_cast<unsigned char>(c) < 32)
            return false;
    return true;
}

} // namespace

// Unit 0, the millimetre fallback, gets one decimal, units 2 to 4 get four, and other values,
// negative ones included, get two. A thickness of 1.6 in unit 0 therefore reads "1.6", while in
// unit 3 a length is written with four places.
int PcbPageLengthDecimals(int lengthUnit)
{
    if (lengthUnit == 0)
        return 1;
    if (lengthUnit >= 2 && lengthUnit <= 4)
        return 4;
    return 2;
}

// Goes from the placement to its definition and reads the name there. The result is empty without
// a board or when the placement has no definition, so an empty name must not be used as a match.
CString PlacementDefinitionName(const CPcb* pcb, int placement)
{
    CString name;
    if (pcb == nullptr)
        return name;
    if (const CComponentDefinition* definition = pcb->GetComponentDefinition(pcb->GetComponentPlacement(placement)))
        definition->GetName(name);
    return name;
}

// Removes the placements that use the definition and leaves the definition itself on the board. An
// empty name is turned away because it would match the placements whose definition cannot be
// found. Returns how many were deleted.
int RemovePlacementsOfDefinition(CPcb* pcb, const CString& definitionName)
{
    if (pcb == nullptr || definitionName.IsEmpty())
        return 0;
    int removed = 0;
    // Runs from the last placement down, so a deletion cannot shift one still to be visited. With
    // placements A, B, A and the name A, index 2 goes first, then index 0, and the result is 2.
    for (int i = pcb->GetComponentPlacementCount() - 1; i >= 0; --i)
        if (PlacementDefinitionName(pcb, i) == definitionName && pcb->DeleteComponentPlacement(i))
            ++removed;
    return removed;
}

// Seen from above, the placements on side 2 go; seen from below, those on side 1. A placement
// whose side cannot be read is kept. The caller uses the count to decide whether the node grid and
// view need rebuilding.
int RemoveFarSidePlacements(CPcb* pcb, int viewFromAbove)
{
    if (pcb == nullptr)
        return 0;
    // Side 1 is the top, 2 the bottom; the far side is the one turned away.
    const int farSide = viewFromAbove ? 2 : 1;
    int removed = 0;
    for (int i = pcb->GetComponentPlacementCount() - 1; i >= 0; --i) {
        int side = 0;
        const CComponentPlacement* placement = pcb->GetComponentPlacement(i);
        if (placement != nullptr && placement->GetSide(side) && side == farSide && pcb->DeleteComponentPlacement(i))
            ++removed;
    }
    return removed;
}

// --- the IDF choice ----------------------------------------------------------

CPcbSetupWizardUseIDFDlg::CPcbSetupWizardUseIDFDlg(CPcbSetupWizardDlg* wizard)
    : CWizardDlgBase(IDD_PCB_USE_IDF, wizard), m_pPcbWizard(wizard)
{
    m_nHelpId = IDD_PCB_USE_IDF;
    resize(kPcbPageWidth, kPcbPageHeight / 2);
    auto* layout = new QVBoxLayout(this);
    AddPageText(this, layout, IDS_PCB_PAGE_TEXT_USE_IDF);
    auto* buttons = new QHBoxLayout;
    QPushButton* idf = AddButton(this, buttons, IDC_PCB_USE_IDF, IDS_PCB_BUTTON_USE_IDF);
    QPushButton* manual = AddButton(this, buttons, IDC_PCB_NO_IDF, IDS_PCB_BUTTON_NO_IDF);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(idf, &QPushButton::clicked, this, [this] { OnUseIdf(); });
    connect(manual, &QPushButton::clicked, this, [this] { OnNoIdf(); });
}

CString CPcbSetupWizardUseIDFDlg::GetPageTitle()
{
    return LoadWizardString(IDS_PCB_USE_IDF_TITLE);
}

// The choice is stored before moving on, because GetNextChoice works out the following page from
// it.
void CPcbSetupWizardUseIDFDlg::OnUseIdf()
{
    m_pPcbWizard->SetUsingIdf(1);
    m_nChoice = 1;
    PostNext();
}

void CPcbSetupWizardUseIDFDlg::OnNoIdf()
{
    m_pPcbWizard->SetUsingIdf(0);
    m_nChoice = 0;
    PostNext();
}

// Translates the stored choice into the index of the next page: 1, with IDF files, gives 0, and 0,
// without them, gives 1. Asking also applies the default probe count and resets the probe map, so
// this is not a plain query.
int CPcbSetupWizardUseIDFDlg::GetNextChoice()
{
    m_pPcbWizard->ApplyDefaultProbeCount();
    m_pPcbWizard->ResetProbeMap();
    return m_nChoice == 1 ? 0 : 1;
}

// --- the IDF file -------------------------------------------------------------

CPcbSetupWizardIDFFilenameDlg::CPcbSetupWizardIDFFilenameDlg(CPcbSetupWizardDlg* wizard)
    : CWizardDlgBase(IDD_PCB_IDF_FILE, wizard), m_pPcbWizard(wizard)
{
    m_nHelpId = IDD_PCB_IDF_FILE;
    resize(kPcbPageWidth, kPcbPageHeight);
    auto* layout = new QVBoxLayout(this);
    AddPageText(this, layout, IDS_PCB_PAGE_TEXT_IDF_FILE);
    auto* row = new QHBoxLayout;
    QPushButton* import = AddButton(this, row, IDC_PCB_IMPORT, IDS_PCB_BUTTON_IMPORT);
    m_pFileName = new QLabel(this);
    row->addWidget(m_pFileName, 1);
    layout->addLayout(row);
    m_pWindow = MakeBoardWindow(this, layout, wizard->GetOptions());
    connect(import, &QPushButton::clicked, this, [this] { OnImport(); });
}

CPcbSetupWizardIDFFilenameDlg::~CPcbSetupWizardIDFFilenameDlg() = default;

CString CPcbSetupWizardIDFFilenameDlg::GetPageTitle()
{
    return LoadWizardString(IDS_PCB_IDF_FILE_TITLE);
}

// Arriving forward starts afresh: the view and file name are emptied and Next stays disabled until
// an import succeeds. Just the page's own display and flag are reset here, not the wizard's board.
void CPcbSetupWizardIDFFilenameDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    if (!activate)
        return;
    CNodedPcb* board = m_pPcbWizard->GetNodedPcb();
    if (forward) {
        m_bBoardLoaded = 0;
        m_pWindow->SetProduct(nullptr, 1, 0);
        m_pFileName->clear();
    } else {
        // Back from the definition: the imported board is kept.
        m_bBoardLoaded = board != nullptr && board->GetPcb() != nullptr &&
                                 board->GetPcb()->GetComponentDefinitionCount() > 0
                             ? 1
                             : 0;
        m_pWindow->SetProduct(board, 1, 0);
    }
    // The button has to be set on both ways in, since m_bBoardLoaded was decided anew above.
    if (CWizard* wizard = GetWizard())
        wizard->EnableNext(m_bBoardLoaded ? TRUE : FALSE);
}

int CPcbSetupWizardIDFFilenameDlg::IsPageComplete(BOOL /*isCurrent*/)
{
    return m_bBoardLoaded;
}

void CPcbSetupWizardIDFFilenameDlg::OnImport()
{
    CGlobalOptions* options = m_pPcbWizard->GetOptions();
    if (options == nullptr)
        return;
    // Holds the product folder going in and the chosen file coming out, as the prompt works on it
    // through the pointer in the request.
    CString path = options->GetProductDir();
    SFilePromptRequest request;
    request.filterId = IDS_PCB_IDF_FILTER;
    request.path = &path;
    request.open = 1;
    request.preview = 0;
    request.fixedFolder = options->GetFixProductDir();
    request.searchSubFolders = options->GetSearchSubProductDir();
    request.folderKind = kFolderProducts;
    request.parent = this;
    request.options = options;
    // A file that does not import into a board of its own, as the wizard
    // will import it, is refused.
    CPcbSetupWizardDlg* pcbWizard = m_pPcbWizard;
    // The trial board is local to the call, so a candidate is tested without replacing the board
    // the wizard holds. A file that passes is then imported a second time, into the wizard's
    // board, by ImportFile.
    request.validator = [pcbWizard](const CString& candidate) {
        CNodedPcb trial;
        return pcbWizard->ImportIdfInto(&trial, candidate) != 0;
    };
    if (PromptFileName(request))
        ImportFile(path);
}

// Returns what the wizard's import returned. On failure the view, the file name, the loaded flag
// and the Next button stay as they were.
int CPcbSetupWizardIDFFilenameDlg::ImportFile(const CString& path)
{
    // The setting is on while the file is imported and shown, and is put back at the end for both
    // outcomes. A return added in between would leave it on.
    m_pWindow->SetViewSettingAndRebuild(1);
    const int imported = m_pPcbWizard->ImportIdfFile(path);
    if (imported) {
        CNodedPcb* board = m_pPcbWizard->GetNodedPcb();
        // The view is reset before it gets the new board, so it does not start from the angle and
        // zoom used for the previous one.
        m_pWindow->ResetView();
        m_pWindow->SetProduct(board, 1, 0);
        board->SetNodeModelEnabled(1);
        m_bBoardLoaded = 1;
        m_pFileName->setText(QFileInfo(kalvix::ui::ToQString(path)).fileName());
        if (CWizard* wizard = GetWizard())
            wizard->EnableNext(TRUE);
    }
    m_pWindow->SetViewSettingAndRebuild(0);
    return imported;
}

// --- the board definition ----------------------------------------------------

CPcbSetupWizardDefinePcbDlg::CPcbSetupWizardDefinePcbDlg(CPcbSetupWizardDlg* wizard, int editing)
    : CWizardDlgBase(IDD_PCB_DEFINE, wizard), m_pPcbWizard(wizard), m_bEditing(editing)
{
    m_nHelpId = IDD_PCB_DEFINE;
    resize(kPcbPageWidth + 200, kPcbPageHeight + 60);
    auto* layout = new QVBoxLayout(this);
    AddPageText(this, layout, IDS_PCB_PAGE_TEXT_DEFINE);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // The view sits in a static that hands the page every key the view does
    // not use itself, so that Delete removes what was picked in the view.
    m_pPlaceholder = new CSubclassedStatic(this);
    // This layout belongs to the static, so the view becomes its child and the keys it leaves
    // unused pass through the static to the page.
    auto* holder = new QVBoxLayout(m_pPlaceholder);
    holder->setContentsMargins(0, 0, 0, 0);
    m_pWindow = MakeBoardWindow(this, holder, wizard->GetOptions());
    left->addWidget(m_pPlaceholder);
    auto* viewButtons = new QHBoxLayout;
    QPushButton* flip = AddButton(this, viewButtons, IDC_PCB_FLIP, IDS_PCB_BUTTON_FLIP);
    QPushButton* farSide = AddButton(this, viewButtons, IDC_PCB_DELETE_FAR_SIDE, IDS_PCB_BUTTON_FAR_SIDE);
    QPushButton* enlarge = AddButton(this, viewButtons, IDC_PCB_LARGE_PREVIEW, IDS_PCB_BUTTON_LARGE_PREVIEW);
    left->addLayout(viewButtons);
    // Components are picked in the view.
    m_pWindow->SetViewSettingAndRebuild(1);
    // The arguments come as an untyped list and must be taken in exactly this order: window,
    // board, then index, state and selected. The two pointers are read just to step past them. For
    // other events the list is left unread and 0 is returned.
    m_pWindow->SetComponentSelectCallback(new CFunctionMemberPtr([this](int event, va_list args) {
        if (event != CGPcbWindow::kEventSelect)
            return 0;
        va_arg(args, CGPcbWindow*);
        va_arg(args, CGPCBoard*);
        const int index = va_arg(args, int);
        const int state = va_arg(args, int);
        const int selected = va_arg(args, int);
        return OnComponentPicked(index, state, selected);
    }));
    auto* thickness = new QHBoxLayout;
    thickness->addWidget(new QLabel(Text(IDS_PCB_LABEL_THICKNESS), this));
    m_pThickness = new QLineEdit(this);
    AddControl(m_pThickness, static_cast<int>(IDC_PCB_THICKNESS));
    thickness->addWidget(m_pThickness);
    m_pThicknessUnit = new QLabel(this);
    AddControl(m_pThicknessUnit, static_cast<int>(IDC_PCB_THICKNESS_UNIT));
    thickness->addWidget(m_pThicknessUnit);
    thickness->addStretch(1);
    left->addLayout(thickness);
    body->addLayout(left, 3);
    auto* right = new QVBoxLayout;
    m_pGrid = new CGXGrid(this);
    AddControl(m_pGrid, static_cast<int>(IDC_PCB_GRID));
    right->addWidget(m_pGrid, 1);
    m_pWarning = new QLabel(Text(IDS_PCB_NO_HEIGHT_WARNING), this);
    m_pWarning->setWordWrap(true);
    m_pWarning->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    AddControl(m_pWarning, static_cast<int>(IDC_PCB_WARNING));
    right->addWidget(m_pWarning);
    body->addLayout(right, 2);
    layout->addLayout(body, 1);
    connect(flip, &QPushButton::clicked, this, [this] { OnFlipView(); });
    connect(farSide, &QPushButton::clicked, this, [this] { OnDeleteFarSide(); });
    connect(enlarge, &QPushButton::clicked, this, [this] { OnLargePreview(); });
    // A click on a row, or the current cell moving to it, highlights the
    // row's components; Delete in the grid deletes them.
    m_pGrid->EnableNotification(GXNB_LBUTTONCLICKED | GXNB_CURRENTCELLCHANGED | GXNB_CELLSDELETED | GXNB_DATACHANGE,
                                TRUE);
    // Edits to the height and type columns go to the definition as they are made, without waiting
    // for Next. Column numbers here are the grid's: 2 is the height and 3 the type.
    connect(m_pGrid, &CGXGrid::dataChangeNotification, this, [this](UINT, WPARAM, GX_DATACHANGE* change, LRESULT*) {
        if (change != nullptr && (change->nCol == 2 || change->nCol == 3))
            StoreCell(static_cast<int>(change->nRow), static_cast<int>(change->nCol), change->strFirst);
    });
    connect(m_pGrid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* record, LRESULT*) {
        if (msg == GXN_LBUTTONCLICKED && record != nullptr)
            SelectDefinitionRow(static_cast<int>(record->nRow));
    });
    // Ends in the same DeleteSelection as the Delete key on the page, so both obey the same rule
    // about what is removed.
    connect(m_pGrid, &CGXGrid::keyNotification, this, [this](UINT msg, WPARAM, GX_KEY*, LRESULT*) {
        if (msg == GXN_CELLSDELETED)
            DeleteSelection();
    });
    // Covers moves made with the keyboard as well as clicks. OnComponentPicked switches this
    // notification off while it moves the cell itself.
    connect(m_pGrid, &CGXGrid::currentCellNotification, this,
            [this](UINT, WPARAM, GX_CHANGECELL*, LRESULT*) {
                ROWCOL row = 0, col = 0;
                if (m_pGrid->GetCurrentCell(row, col))
                    SelectDefinitionRow(static_cast<int>(row));
            });
}

CPcbSetupWizardDefinePcbDlg::~CPcbSetupWizardDefinePcbDlg() = default;

BOOL CPcbSetupWizardDefinePcbDlg::OnInitDialog()
{
    const BOOL result = CWizardDlgBase::OnInitDialog();
    m_pGrid->Initialize();
    return result;
}

CString CPcbSetupWizardDefinePcbDlg::GetPageTitle()
{
    return LoadWizardString(IDS_PCB_DEFINE_TITLE);
}

// Unit 0 stands for millimetres on this page: it is the fallback without a formatter, and the
// label then reads "mm".
int CPcbSetupWizardDefinePcbDlg::LengthUnit() const
{
    const CUnitsFormatter* units = Units();
    return units != nullptr ? units->GetLengthUnit() : 0;
}

int CPcbSetupWizardDefinePcbDlg::GetDecimals() const
{
    return PcbPageLengthDecimals(LengthUnit());
}

// Looked up at each call instead of being kept, so the page follows whatever board the wizard
// holds at the time. Null when there is no board, which callers have to expect.
CPcb* CPcbSetupWizardDefinePcbDlg::Pcb() const
{
    const CNodedPcb* board = m_pPcbWizard->GetNodedPcb();
    return board != nullptr ? board->GetPcb() : nullptr;
}

// Entering the page reloads the thickness, the view and the grid from the wizard's board, so
// changes made on earlier pages show up.
void CPcbSetupWizardDefinePcbDlg::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    // Cleared on leaving as well as on entering. The value is an index into the board's placements
    // and means nothing once another board or another set of placements is in use.
    m_nPickedPlacement = -1;
    if (!activate)
        return;
    const CUnitsFormatter* units = Units();
    m_pThicknessUnit->setText(units != nullptr ? kalvix::ui::ToQString(units->GetLengthUnitText(true, LengthUnit()))
                                               : QStringLiteral("mm"));
    CMillimeters thickness;
    const CBoardOutline* outline = Pcb() != nullptr ? Pcb()->GetBoardOutline() : nullptr;
    // A thickness the outline cannot give is shown as zero.
    if (outline != nullptr && !outline->GetThickness(thickness))
        thickness = CMillimeters(0.0, kLengthMillimeters);
    // Without an outline there is nowhere to store a thickness: the field is disabled and empty,
    // and StoreThickness lets the page pass.
    m_pThickness->setEnabled(outline != nullptr);
    m_pThickness->setText(outline != nullptr ? ShownLength(units, MillimetersToLengthUnit(thickness.GetMillimeters(),
                                                                                          LengthUnit()),
                                                           GetDecimals())
                                             : QString());
    // The grid over the components as well, so that the view shows them.
    m_pPcbWizard->BuildNodeGridFromPcb();
    m_pWindow->ResetView();
    m_pWindow->SetViewFromAbove(1);
    m_pWindow->SetProduct(m_pPcbWizard->GetNodedPcb(), 1, 0);
    FillGrid();
}

// Rebuilds the grid and m_names together. Row 0 holds the headings and row r + 1 belongs to
// m_names[r]; StoreGrid, StoreCell and SelectDefinitionRow rely on that pairing, so neither may be
// reordered alone.
void CPcbSetupWizardDefinePcbDlg::FillGrid()
{
    m_names.clear();
    CPcb* pcb = Pcb();
    CGXGrid* grid = m_pGrid;
    // Filling stores nothing back.
    grid->EnableNotification(GXNB_DATACHANGE, FALSE);
    // Switches the notification back on however the function is left, including the early return
    // without a board. Without it, later edits in the grid would no longer reach StoreCell.
    struct SRestore
    {
        CGXGrid* grid;
        ~SRestore() { grid->EnableNotification(GXNB_DATACHANGE, TRUE); }
    } restore{grid};
    // The count leaves out column 0, which carries the names; columns 1 to 3 are the hidden one,
    // the height and the type.
    grid->SetColCount(3);
    grid->SetRowCount(0);
    grid->SetValueRange(CGXRange(0, 0), LoadWizardString(IDS_PCB_COLUMN_NAME));
    grid->SetValueRange(CGXRange(0, 1), CString("?"));
    const CUnitsFormatter* units = Units();
    CString heightHeader = LoadWizardString(IDS_PCB_COLUMN_HEIGHT);
    if (units != nullptr)
        heightHeader = FillWizardFormat(heightHeader, {CString(units->GetLengthUnitText(true, LengthUnit()).c_str())});
    grid->SetValueRange(CGXRange(0, 2), heightHeader);
    grid->SetValueRange(CGXRange(0, 3), LoadWizardString(IDS_PCB_COLUMN_TYPE));
    grid->HideCols(1, 1, TRUE);
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    // The widths the language pack lists.
    for (int column = 0; column < 4; ++column) {
        if (column == 1)
            continue;
        const int width = GetResourceListWidth(column, IDS_PCB_COLUMN_WIDTHS, kPcbDefaultColumnWidths[column]);
        grid->SetColWidth(static_cast<ROWCOL>(column), width);
    }
    if (pcb == nullptr) {
        m_pWarning->hide();
        return;
    }
    // Must come before the definitions are read, so that whatever it changes on the board appears
    // in the rows. When an existing product is edited the call is left out and its definitions are
    // shown as they stand.
    if (!m_bEditing)
        m_pPcbWizard->LoadKnownComponents();
    std::vector<CComponentDefinition*> definitions;
    // Argument 0 starts the walk and 1 continues it. The position is kept by the board, not by the
    // caller, so a second walk started inside this loop would disturb it.
    for (CComponentDefinition* d = pcb->GetNextComponentDefinition(0); d != nullptr;
         d = pcb->GetNextComponentDefinition(1)) {
        CString name;
        // A definition without a name gets no row, since rows are matched back to definitions by
        // name.
        if (d->GetName(name) && !name.IsEmpty()) {
            m_names.append(kalvix::ui::ToQString(name));
            definitions.push_back(d);
        }
    }
    // Sorted by name; each row keeps its definition.
    std::vector<int> order(definitions.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [this](int a, int b) { return m_names[a] < m_names[b]; });
    QStringList sorted;
    std::vector<CComponentDefinition*> sortedDefinitions;
    for (int i : order) {
        sorted.append(m_names[i]);
        sortedDefinitions.push_back(definitions[static_cast<size_t>(i)]);
    }
    // Replaced only after the loop, because the sort and the loop both read m_names by the old
    // positions.
    m_names = sorted;
    grid->SetRowCount(static_cast<ROWCOL>(m_names.size()));
    const CString types = LoadWizardString(IDS_PCB_COMPONENT_TYPES);
    // One type name per line; the line's position is the material class, so translations must keep
    // the order.
    const QStringList typeNames = kalvix::ui::ToQString(types).split(QLatin1Char('\n'));
    const int unit = LengthUnit();
    const int decimals = GetDecimals();
    bool missingHeight = false;
    for (int r = 0; r < m_names.size(); ++r) {
        const ROWCOL row = static_cast<ROWCOL>(r + 1);
        const CComponentDefinition* d = sortedDefinitions[static_cast<size_t>(r)];
        grid->SetStyleRange(CGXRange(row, 0), CGXStyle().SetValue(kalvix::ui::ToCString(m_names[r]))
                                                  .SetInterior(kWhite)
                                                  .SetReadOnly(TRUE));
        grid->SetStyleRange(CGXRange(row, 1), CGXStyle().SetValue("?").SetInterior(kWhite).SetReadOnly(TRUE));
        double height = d->GetHeightMm();
        // Heights within 1e-7 mm of zero count as missing: 0.00000005 mm is shown as 0 and brings
        // up the warning. The definition itself is not changed here.
        if (std::fabs(height) <= 1e-7) {
            height = 0.0;
            missingHeight = true;
        }
        const double shown = MillimetersToLengthUnit(height, unit);
        grid->SetStyleRange(CGXRange(row, 2),
                            CGXStyle().SetValue(kalvix::ui::ToCString(ShownLength(units, shown, decimals)))
                                .SetInterior(kWhite));
        // A class outside the list is shown as the nearest end: 9 becomes 6 and -1 becomes 0. The
        // second test below leaves the cell without a value if the language pack has fewer names
        // than that.
        const int type = std::clamp(d->GetMaterialClassValue(), 0, kPcbComponentTypes - 1);
        CGXStyle typeStyle;
        typeStyle.SetControl(GX_IDS_CTRL_COMBO_LIST).SetChoiceList(types).SetInterior(kWhite);
        if (type < typeNames.size())
            typeStyle.SetValue(kalvix::ui::ToCString(typeNames[type]));
        grid->SetStyleRange(CGXRange(row, 3), typeStyle);
    }
    // Two lines for the headings (the height's carries its unit).
    if (grid->GetRowCount() > 0)
        grid->SetRowHeight(0, 0, 2 * grid->GetRowHeight(ROWCOL{1}));
    m_pWarning->setVisible(missingHeight);
}

// Reads every row back into its definition when the page is left. Returns 1 when done or when
// there is no board, and 0 after telling the user about a bad height. It stops at the first bad
// row, with the rows above it already stored.
int CPcbSetupWizardDefinePcbDlg::StoreGrid()
{
    CPcb* pcb = Pcb();
    if (pcb == nullptr)
        return 1;
    // Brings in the text of a cell still being edited; otherwise a height typed just before
    // pressing Next would be missed.
    m_pGrid->TransferCurrentCell(TRUE);
    const int unit = LengthUnit();
    const QStringList typeNames = kalvix::ui::ToQString(LoadWizardString(IDS_PCB_COMPONENT_TYPES)).split('\n');
    // The limit is converted to the user's unit and compared there. The small tolerance lets a
    // height equal to the limit pass in spite of floating-point error in the conversion.
    const double limit = MillimetersToLengthUnit(kPcbMaxComponentHeightMm, unit);
    const double rounding = 1e-9;
    for (int r = 0; r < m_names.size(); ++r) {
        const ROWCOL row = static_cast<ROWCOL>(r + 1);
        CComponentDefinition* definition = nullptr;
        for (CComponentDefinition* d = pcb->GetNextComponentDefinition(0); d != nullptr && definition == nullptr;
             d = pcb->GetNextComponentDefinition(1)) {
            CString name;
            if (d->GetName(name) && kalvix::ui::ToQString(name) == m_names[r])
                definition = d;
        }
        // A row whose name is no longer on the board is passed over, not treated as an error.
        if (definition == nullptr)
            continue;
        bool ok = false;
        // Either decimal separator is accepted: " 1,25 " is read as 1.25. A thousands separator is
        // not, since "1,234.5" turns into "1.234.5", which is no number. Empty text fails too.
        const double value =
            kalvix::ui::ToQString(m_pGrid->GetValueRowCol(row, 2)).trimmed().replace(',', '.').toDouble(&ok);
        if (!ok || value < 0.0 || value > limit + rounding) {
            AfxMessageBox(LoadWizardString(IDS_PCB_HEIGHT_RANGE), MB_OK | MB_ICONEXCLAMATION);
            // Puts the user on the offending cell, as the message does not name the row.
            m_pGrid->SetCurrentCell(row, 2);
            return 0;
        }
        definition->SetHeight(CMillimeters(LengthUnitToMillimeters(value, unit), kLengthMillimeters));
        const QString type = kalvix::ui::ToQString(m_pGrid->GetValueRowCol(row, 3));
        const int index = typeNames.indexOf(type);
        // Text that is not in the list leaves the definition's class as it was. The third name in
        // the list has index 2 and stores class 2.
        if (index >= 0)
            definition->SetMaterialClass(index);
    }
    return 1;
}

// Stores a single edit as it happens and never shows a message; refusing bad input is left to
// StoreGrid. The row counts from 1, so the heading row 0 and rows past the names are ignored.
void CPcbSetupWizardDefinePcbDlg::StoreCell(int row, int column, const CString& text)
{
    CPcb* pcb = Pcb();
    if (pcb == nullptr || row < 1 || row > m_names.size())
        return;
    CComponentDefinition* definition = nullptr;
    for (CComponentDefinition* d = pcb->GetNextComponentDefinition(0); d != nullptr && definition == nullptr;
         d = pcb->GetNextComponentDefinition(1)) {
        CString name;
        if (d->GetName(name) && kalvix::ui::ToQString(name) == m_names[row - 1])
            definition = d;
    }
    // The name may no longer be found on the board, in which case the edit has nowhere to go.
    if (definition == nullptr)
        return;
    if (column == 2) {
        bool ok = false;
        const double value = kalvix::ui::ToQString(text).trimmed().replace(',', '.').toDouble(&ok);
        // A height outside the range waits for the page's check.
        if (ok && value >= 0.0 && value <= MillimetersToLengthUnit(kPcbMaxComponentHeightMm, LengthUnit()) + 1e-9)
            definition->SetHeight(CMillimeters(LengthUnitToMillimeters(value, LengthUnit()), kLengthMillimeters));
    } else if (column == 3) {
        const QStringList typeNames = kalvix::ui::ToQString(LoadWizardString(IDS_PCB_COMPONENT_TYPES)).split('\n');
        const int index = typeNames.indexOf(kalvix::ui::ToQString(text));
        if (index >= 0)
            definition->SetMaterialClass(index);
    }
}

// Returns 1 when the thickness is stored or there is no outline to store it in, and 0 after a
// message, with the focus on the field. A refused value leaves the outline unchanged.
int CPcbSetupWizardDefinePcbDlg::StoreThickness()
{
    CPcb* pcb = Pcb();
    CBoardOutline* outline = pcb != nullptr ? pcb->GetBoardOutline() : nullptr;
    if (outline == nullptr)
        return 1;
    bool ok = false;
    const double value = m_pThickness->text().trimmed().replace(',', '.').toDouble(&ok);
    if (!ok) {
        AfxMessageBox(LoadWizardString(IDS_PCB_THICKNESS_UNREADABLE), MB_OK | MB_ICONEXCLAMATION);
        m_pThickness->setFocus();
        return 0;
    }
    const double mm = LengthUnitToMillimeters(value, LengthUnit());
    // The limits in the user's unit, as the page shows them.
    const double rounding = 1e-9;
    const double shownMin = MillimetersToLengthUnit(kPcbMinThicknessMm, LengthUnit());
    const double shownMax = MillimetersToLengthUnit(kPcbMaxThicknessMm, LengthUnit());
    // The slack works as in StoreGrid: a value equal to a limit is accepted even if converting
    // that limit left a tiny error.
    if (value < shownMin - rounding || value > shownMax + rounding) {
        AfxMessageBox(LoadWizardString(IDS_PCB_THICKNESS_RANGE), MB_OK | MB_ICONEXCLAMATION);
        m_pThickness->setFocus();
        return 0;
    }
    outline->SetThickness(CMillimeters(mm, kLengthMillimeters));
    return 1;
}

// Besides turning the view, this changes which side OnDeleteFarSide removes, since both use the
// window's m_viewFromAbove.
void CPcbSetupWizardDefinePcbDlg::OnFlipView()
{
    m_pWindow->SetViewFromAbove(m_pWindow->m_viewFromAbove ? 0 : 1);
}

void CPcbSetupWizardDefinePcbDlg::OnDeleteFarSide()
{
    // The grid and view are rebuilt just when something was deleted; a board with nothing on the
    // far side is left alone.
    if (RemoveFarSidePlacements(Pcb(), m_pWindow->m_viewFromAbove) > 0) {
        m_pPcbWizard->BuildNodeGridFromPcb();
        m_pWindow->SetProduct(m_pPcbWizard->GetNodedPcb(), 1, 0);
    }
}

// Turns a pick in the view into an index among the board's placements, which DeleteSelection then
// uses. The old pick is dropped first, so deselecting, or picking something that cannot be
// matched, leaves none. The event counts as handled in each case.
int CPcbSetupWizardDefinePcbDlg::OnComponentPicked(int index, int state, int selected)
{
    m_nPickedPlacement = -1;
    CGPCBoard* board = m_pWindow->GetBoard();
    const CGComponent* component = board != nullptr ? board->GetComponent(index) : nullptr;
    CPcb* pcb = Pcb();
    if (component == nullptr || pcb == nullptr || state != 1 || !selected)
        return 1;
    // The window names a component by its part number and reference.
    for (int i = 0; i < pcb->GetComponentPlacementCount(); ++i) {
        const CComponentPlacement* placement = pcb->GetComponentPlacement(i);
        CString partNumber, refDes;
        if (placement == nullptr || !placement->GetRefDes(refDes))
            continue;
        placement->GetPartNumber(partNumber);
        // The view knows components by a joined name and not by placement index, so the same
        // joining is done here to compare. A placement without a reference cannot be matched and
        // was passed over above.
        if (CGPCBUtils::JoinName(partNumber, refDes) != component->GetName())
            continue;
        m_nPickedPlacement = i;
        // Its definition's row, without highlighting the whole definition.
        const QString definition = kalvix::ui::ToQString(PlacementDefinitionName(pcb, i));
        // A name that is not found gives -1, and so row 0, the heading row, which the test below
        // leaves alone.
        const int row = static_cast<int>(m_names.indexOf(definition)) + 1;
        if (row >= 1) {
            // Moving the current cell would otherwise run SelectDefinitionRow, which highlights
            // the definition's other parts too and hides which single one was picked.
            m_pGrid->EnableNotification(GXNB_CURRENTCELLCHANGED, FALSE);
            m_pGrid->SetCurrentCell(static_cast<ROWCOL>(row), 0);
            m_pGrid->EnableNotification(GXNB_CURRENTCELLCHANGED, TRUE);
        }
        break;
    }
    // Takes the focus from the grid, so that a following Delete reaches the page's keyPressEvent.
    setFocus();
    return 1;
}

void CPcbSetupWizardDefinePcbDlg::OnLargePreview()
{
    CNodedPcb* board = m_pPcbWizard->GetNodedPcb();
    // The typed thickness is stored first so that the preview shows it. If it is refused, the
    // message has been shown and no preview opens.
    if (board == nullptr || !StoreThickness())
        return;
    CProcessFile file;
    file.SetProduct(board);
    // The file merely borrows the wizard's board to pass it to the previewer. It is marked as not
    // owning it, and the board is taken out again before the file goes out of scope, because the
    // wizard goes on using it.
    file.SetOwnsProduct(0);
    CLargePreviewerDlg previewer(this, 1);
    previewer.SetProcessFile(&file);
    previewer.ShowPcbWindow(1, m_pWindow);
    // Opens the previewer over the area the wizard's window covers.
    if (QWidget* wizard = window())
        previewer.SetInitialRect(wizard->x(), wizard->y(), wizard->x() + wizard->width(), wizard->y() + wizard->height(), 1);
    previewer.DoModal();
    file.SetProduct(nullptr);
    m_pWindow->ResetView();
}

// Remembers the definition as the one DeleteSelection falls back on, then highlights its parts in
// the view. A definition with no placements is still remembered, but the highlight does not
// change.
void CPcbSetupWizardDefinePcbDlg::SelectDefinitionRow(int row)
{
    if (row < 1 || row > m_names.size())
        return;
    m_strHighlighted = kalvix::ui::ToCString(m_names[row - 1]);
    // The board shows the definition's parts by their part number.
    CPcb* pcb = Pcb();
    for (int i = 0; pcb != nullptr && i < pcb->GetComponentPlacementCount(); ++i) {
        CString partNumber;
        if (PlacementDefinitionName(pcb, i) == m_strHighlighted &&
            pcb->GetComponentPlacement(i)->GetPartNumber(partNumber)) {
            m_pWindow->HighlightComponents(partNumber);
            // One placement is enough, as the view highlights by part number and not by placement.
            break;
        }
    }
}

// A component picked in the view goes first, and then just that one is deleted. Without a pick,
// the placements of the highlighted definition go; if nothing was highlighted the name is empty
// and none are removed. The definitions stay, so the grid keeps its rows.
void CPcbSetupWizardDefinePcbDlg::DeleteSelection()
{
    CPcb* pcb = Pcb();
    if (pcb == nullptr)
        return;
    if (m_nPickedPlacement < 0) {
        RemovePlacementsOfDefinition(pcb, m_strHighlighted);
    } else {
        pcb->DeleteComponentPlacement(m_nPickedPlacement);
        // After the deletion the same index may name a different placement, so a second Delete
        // must not reuse it.
        m_nPickedPlacement = -1;
        m_pWindow->ClearSelection();
    }
    m_pPcbWizard->BuildNodeGridFromPcb();
    m_pWindow->SetProduct(m_pPcbWizard->GetNodedPcb(), 1, 0);
}

// Reached when the page has the focus or when the static around the view passes a key on. Other
// keys go to the base class.
void CPcbSetupWizardDefinePcbDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        DeleteSelection();
        event->accept();
        return;
    }
    CWizardDlgBase::keyPressEvent(event);
}

int CPcbSetupWizardDefinePcbDlg::IsPageComplete(BOOL isCurrent)
{
    // Checks and storing are done just for the current page; asked from elsewhere, it counts as
    // complete and shows no messages.
    if (!isCurrent)
        return 1;
    // The grid is not read if the thickness was refused, so the user gets one message at a time.
    // Both must be stored before the node grid and model are built, as these work from the board.
    if (!StoreThickness() || !StoreGrid())
        return 0;
    int complete = 1;
    if (!m_pPcbWizard->BuildNodeGridFromPcb()) {
        AfxMessageBox(LoadWizardString(IDS_PCB_GRID_FAILED), MB_OK | MB_ICONSTOP);
        complete = 0;
    }
    // The node model is computed for a new board but not when an existing product is edited.
    if (!m_bEditing && !m_pPcbWizard->ComputeNodeModel()) {
        AfxMessageBox(LoadWizardString(IDS_PCB_MODEL_FAILED), MB_OK | MB_ICONSTOP);
        complete = 0;
    }
    // Probes are placed last, once the grid and the model have both been built.
    if (complete && !m_bEditing)
        m_pPcbWizard->PlaceUnplacedProbes();
    return complete;
}

// --- the save page -----------------------------------------------------------

CPcbSetupWizardSaveDlg::CPcbSetupWizardSaveDlg(CPcbSetupWizardDlg* wizard, const CString& givenPath)
    : CWizardDlgBase(IDD_PCB_SAVE, wizard), m_pPcbWizard(wizard), m_strGivenPath(givenPath),
      m_bEditing(givenPath.IsEmpty() ? 0 : 1)
{
    // A given path means an existing product is being edited: the page then proposes that file's
    // folder and name, and saving back to it needs no overwrite question.
    m_nHelpId = IDD_PCB_SAVE;
    resize(kPcbPageWidth, kPcbPageHeight / 2);
    auto* layout = new QVBoxLayout(this);
    AddPageText(this, layout, IDS_PCB_PAGE_TEXT_SAVE);
    auto* folder = new QHBoxLayout;
    m_pFolderDisplay = new QLabel(this);
    AddControl(m_pFolderDisplay, static_cast<int>(IDC_PCB_SAVE_FOLDER));
    folder->addWidget(m_pFolderDisplay, 1);
    m_pBrowse = AddButton(this, folder, IDC_PCB_SAVE_BROWSE, IDS_PCB_BUTTON_BROWSE);
    layout->addLayout(folder);
    // A fixed product folder: its product files to pick a name from, and
    // no browsing elsewhere.
    m_pFiles = new CFileListBox(this);
    AddControl(m_pFiles, static_cast<int>(IDC_PCB_SAVE_FILES));
    layout->addWidget(m_pFiles, 1);
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(Text(IDS_PCB_LABEL_NAME), this));
    m_pName = new QLineEdit(this);
    m_pName->setMaxLength(254);
    AddControl(m_pName, static_cast<int>(IDC_PCB_SAVE_NAME));
    name->addWidget(m_pName, 1);
    layout->addLayout(name);
    layout->addStretch(1);
    CGlobalOptions* options = wizard != nullptr ? wizard->GetOptions() : nullptr;
    // With a fixed product folder the list takes the place of the browse button, so exactly one of
    // the two is visible.
    const bool fixed = options != nullptr && options->GetFixProductDir() != 0;
    m_pBrowse->setVisible(!fixed);
    m_pFiles->setVisible(fixed);
    if (fixed) {
        const QSignalBlocker quiet(m_pFiles);
        m_pFiles->Fill(options->GetProductDir(), "*.prd", options->GetSearchSubProductDir(), true);
        // Starts with no file selected. The selection signal is connected further down, so filling
        // the list does not put a file's name into the name field.
        m_pFiles->setCurrentRow(-1);
    }
    connect(m_pFiles, &QListWidget::currentRowChanged, this, [this] { OnFileSelected(); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

// Takes over the name and also the folder, because the list may include files from subfolders.
// Choosing an existing file leads to the overwrite question when the page is completed.
void CPcbSetupWizardSaveDlg::OnFileSelected()
{
    const QString path = kalvix::ui::ToQString(m_pFiles->GetSelectedFileName());
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    m_pName->setText(chosen.completeBaseName());
    SetFolder(kalvix::ui::ToCString(chosen.path()));
}

// The shortened folder depends on the label's width, so it is worked out again after a change of
// size.
void CPcbSetupWizardSaveDlg::resizeEvent(QResizeEvent* event)
{
    CWizardDlgBase::resizeEvent(event);
    ShowFolder();
}

void CPcbSetupWizardSaveDlg::ShowFolder()
{
    // Shortened to fit, the whole folder in the tip.
    m_pFolderDisplay->setText(kalvix::ui::ToQString(FitPathToWindow(m_strFolder, m_pFolderDisplay)));
    m_pFolderDisplay->setToolTip(kalvix::ui::ToQString(m_strFolder));
}

CString CPcbSetupWizardSaveDlg::GetPageTitle()
{
    return LoadWizardString(IDS_PCB_SAVE_TITLE);
}

// Keeps the folder ending in a separator, because the full path is made by simply joining folder
// and name: "boards" becomes "boards/". An empty folder stays empty, as a lone "/" would mean the
// root.
void CPcbSetupWizardSaveDlg::SetFolder(const CString& folder)
{
    m_strFolder = folder;
    if (!m_strFolder.IsEmpty() && m_strFolder.Right(1) != "/" && m_strFolder.Right(1) != "\\")
        m_strFolder += "/";
    ShowFolder();
}

void CPcbSetupWizardSaveDlg::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (!activate)
        return;
    if (m_bEditing) {
        SetFolder(kalvix::ui::ToCString(QFileInfo(kalvix::ui::ToQString(m_strGivenPath)).path()));
    } else {
        CGlobalOptions* options = m_pPcbWizard->GetOptions();
        SetFolder(options != nullptr ? options->GetProductDir() : CString());
    }
    // A name the user typed stays; the one proposed before follows the board
    // (another IDF file or run chosen since).
    if (m_pName->text().isEmpty() || m_pName->text() == m_proposedName) {
        QString name;
        if (m_bEditing)
            name = QFileInfo(kalvix::ui::ToQString(m_strGivenPath)).completeBaseName();
        else if (const CNodedPcb* board = m_pPcbWizard->GetNodedPcb(); board != nullptr && m_pPcbWizard->IsUsingIdf())
            name = QFileInfo(kalvix::ui::ToQString(board->GetFileName())).completeBaseName();
        else if (const CVekfile* run = m_pPcbWizard->GetVekfile())
            // A board measured or taken from a run is named as its run.
            name = QFileInfo(kalvix::ui::ToQString(run->GetFilename())).completeBaseName();
        m_pName->setText(name);
        m_proposedName = name;
    }
    m_pName->setFocus();
}

// Asks for a place and name to save under, but saves nothing itself; that happens in
// IsPageComplete. Cancelling leaves both fields as they were.
void CPcbSetupWizardSaveDlg::OnBrowse()
{
    CGlobalOptions* options = m_pPcbWizard->GetOptions();
    CString path = m_strFolder;
    SFilePromptRequest request;
    request.filterId = IDS_PCB_PRODUCT_FILTER;
    request.defaultExtensionId = IDS_PCB_PRODUCT_DEFAULT_EXTENSION;
    request.path = &path;
    request.open = 0;
    request.preview = 0;
    request.fileName = kalvix::ui::ToCString(m_pName->text());
    request.kindNameId = IDS_PCB_SAVE_PROMPT_TITLE;
    request.folderKind = kFolderProducts;
    request.parent = this;
    request.options = options;
    if (!PromptFileName(request))
        return;
    const QFileInfo chosen(kalvix::ui::ToQString(path));
    // The name is shown without its extension, which IsPageComplete adds again.
    m_pName->setText(chosen.completeBaseName());
    SetFolder(kalvix::ui::ToCString(chosen.path()));
}

// Saving the product is the completeness test of this page. It returns 1 just when the file was
// written; a missing product, a refused name, a No to overwriting or a failed save returns 0.
int CPcbSetupWizardSaveDlg::IsPageComplete(BOOL isCurrent)
{
    CProduct* product = m_pPcbWizard->GetProduct();
    if (product == nullptr)
        return 0;
    QString name = m_pName->text();
    const CString extension = LoadWizardString(IDS_PCB_PRODUCT_EXTENSION);
    // The extension is appended as it stands, so the language pack's text must include the dot, as
    // the fallback does.
    const QString ext = kalvix::ui::ToQString(extension.IsEmpty() ? CString(".prd") : extension);
    if (isCurrent) {
        // A typed extension goes first; a dot left over is refused.
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name = name.left(dot);
        // Must come before the character check, which lets an empty name through.
        if (name.trimmed().isEmpty()) {
            AfxMessageBox(LoadWizardString(IDS_PCB_NAME_EMPTY), MB_OK | MB_ICONEXCLAMATION);
            m_pName->setFocus();
            return 0;
        }
        if (!IsValidFileTitle(kalvix::ui::ToCString(name))) {
            AfxMessageBox(LoadWizardString(IDS_PCB_NAME_INVALID), MB_OK | MB_ICONEXCLAMATION);
            m_pName->setFocus();
            return 0;
        }
        name += ext;
    } else if (!name.endsWith(ext, Qt::CaseInsensitive)) {
        // When the page is not the current one the name is not checked, just completed. Case is
        // ignored, so "Board.PRD" does not get a second extension.
        name += ext;
    }
    const QString full = kalvix::ui::ToQString(m_strFolder) + name;
    // Asks before replacing a file, except when an edited product goes back to its own file. The
    // paths are compared in absolute form and without regard to case, so a different spelling of
    // the same path does not raise the question.
    if (QFileInfo::exists(full) &&
        !(m_bEditing && QFileInfo(full).absoluteFilePath().compare(
                            QFileInfo(kalvix::ui::ToQString(m_strGivenPath)).absoluteFilePath(),
                            Qt::CaseInsensitive) == 0)) {
        if (AfxMessageBox(LoadWizardString(IDS_PCB_OVERWRITE), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
    }
    // Set only after the overwrite question, so answering No leaves the product's path unchanged.
    product->SetFilePath(kalvix::ui::ToCString(full));
    const int saved = SaveProduct(product, kalvix::ui::ToCString(full));
    // The known components are updated once the product has been written, so a failed save does
    // not change them. FillGrid loads them for the next new board.
    if (saved)
        m_pPcbWizard->SaveKnownComponents();
    return saved ? 1 : 0;
}
