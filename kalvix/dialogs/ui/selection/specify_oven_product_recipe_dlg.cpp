/*
 * Lets the user pick an oven, a recipe, a product and optionally analysis parameters from file
 * lists, as a dialog or as a wizard page, with a preview beside the first three. The selection
 * handlers load each chosen file into one working process file, which the previews read and which
 * the commit later completes. Row 0 of a list stands for no file, and an empty file path on a
 * working part marks a load that failed. Data leaves through DoDataExchange, which runs
 * CommitSelection first and then copies the working file to the target. Controls are built in the
 * constructor, previews in OnInitDialog, and the lists are filled when the dialog is shown or the
 * page is entered going forward.
 */
#include "kalvix/dialogs/ui/selection/specify_oven_product_recipe_dlg.h"

#include "kalvix/dialogs/ui/selection/setup_file_request.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/g3d_probe_window.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "kalvix/dialogs/ui/recipe_summary_grid.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/industry_text.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/wizard/ui/wizard.h"
#include "platform/afx/collections.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/sys_colors.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>
#include <unistd.h>

namespace specify_setup_local {

// These values must equal the first four of ESetUpFileKind, because Browse hands them to
// FillSetUpFileRequest and SetUpFileFolder. They also index m_browse and the local array of lists
// in Browse.
enum EBrowseKind : int { kBrowseOven = 0, kBrowseRecipe = 1, kBrowseProduct = 2, kBrowseAnalysis = 3 };

constexpr UINT kSelectionTitleText = 1892;
constexpr UINT kRecipeLabelText = 1887;
constexpr UINT kOvenLabelText = 917;
constexpr UINT kNoOvenText = 1419;
constexpr UINT kNoRecipeText = 525;
constexpr UINT kNoProductText = 1895;
constexpr UINT kDefaultUsedText = 2582;
constexpr UINT kNotOvenFileText = 24403;
constexpr UINT kNotRecipeFileText = 24404;
constexpr UINT kNotProductFileText = 24405;
constexpr UINT kOvenTypeRefusedText = 174;
constexpr UINT kRecipeTypeRefusedText = 176;
constexpr UINT kProductTypeRefusedText = 178;
constexpr UINT kParametersNotAllTakenText = 1882;
constexpr COLORREF kProductFrameFill = RGB(128, 128, 128);

UINT Mapped(UINT id)
{
    return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
}

CString SetupText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// A list's file pattern: the kind's extension text, or its usual one.
CString PatternOf(UINT id, const char* usual)
{
    const CString text = SetupText(id);
    return text.IsEmpty() ? CString(usual) : text;
}

// The allowed types are kept as a vector, while the list boxes' filtering calls take a pointer to
// a CUIntArray.
CUIntArray ToCodes(const std::vector<unsigned>& types)
{
    CUIntArray codes;
    for (unsigned type : types)
        codes.Add(type);
    return codes;
}

// The code is compared as unsigned, so a negative one matches only its wrapped value: -1 is looked
// up as 4294967295 with a 32-bit unsigned.
bool HoldsCode(const std::vector<unsigned>& list, int code)
{
    return std::find(list.begin(), list.end(), static_cast<unsigned>(code)) != list.end();
}

void RefuseWith(QWidget* owner, UINT id)
{
    ShowMessageBoxText(SetupText(id), MB_OK | MB_ICONEXCLAMATION, FALSE, 0, 0, owner);
}

// The placeholder starts hidden and without a cell; the caller adds it to the grid layout, and the
// selection handlers decide when it is seen.
CSimpleControlStatic* MakePlaceholder(QWidget* parent, int id, UINT first, UINT second)
{
    auto* placeholder = new CSimpleControlStatic(3263, parent);
    placeholder->setProperty("controlId", id);
    placeholder->m_strText = SetupText(first) + "\n" + SetupText(second);
    placeholder->hide();
    return placeholder;
}

// A null product gives false, since dynamic_cast of a null pointer yields null. A CNodedPcb whose
// node model is switched off is treated as an ordinary product.
bool IsBoardProduct(const CProduct* product)
{
    const auto* board = dynamic_cast<const CNodedPcb*>(product);
    return board != nullptr && board->IsNodeModelEnabled();
}

// A product drawn in the 3-D window: a load model whose arrangement is not
// the flat one.
bool Has3DLoadModel(const CProduct* product)
{
    return product != nullptr && product->Has3DModel() && product->Get3DObjectKind() != 3;
}

// A board that can be drawn: its board, its node grid and its board data.
bool HasDrawableBoard(const CNodedPcb* board)
{
    return board != nullptr && board->GetPcb() != nullptr && board->GetNodeHolder() != nullptr &&
           board->IsModelReady();
}

// One set of services is shared by the whole process. Being a local static, it is constructed on
// first use and does not depend on the order in which globals are initialised.
SSetUpCommitServices& DocumentDefaultsSlot()
{
    static SSetUpCommitServices services;
    return services;
}

CSpecifyOvenProductRecipeDlg::SBoardPreviewMaker& SetUpBoardPreviewMakerSlot()
{
    static CSpecifyOvenProductRecipeDlg::SBoardPreviewMaker maker;
    return maker;
}

}  // namespace specify_setup_local

using namespace specify_setup_local;

CSpecifyOvenProductRecipeDlg::CSpecifyOvenProductRecipeDlg(QWidget* parent, int pageMode)
    : CWizardDlgBase(pageMode ? IDD_PAGE : IDD_DIALOG, nullptr), m_bPageMode(pageMode ? 1 : 0)
{
    // Passing the present window flags keeps them; QWidget's one-argument setParent would clear
    // the window type and embed a dialog in its parent.
    if (parent != nullptr)
        setParent(parent, windowFlags());
    BuildControls();
}

CSpecifyOvenProductRecipeDlg::CSpecifyOvenProductRecipeDlg(CWizard* wizard, int wizardFlag)
    : CWizardDlgBase(IDD_PAGE, wizard), m_bPageMode(1)
{
    (void)wizardFlag;
    BuildControls();
}

// Both constructors end here, after m_bPageMode is set, because the page id and the button row
// depend on it. The working file gets its parts before any widget exists, and the selection
// signals are connected last, so nothing done to the lists while building runs a handler.
void CSpecifyOvenProductRecipeDlg::BuildControls()
{
    m_nPageId = m_bPageMode ? IDD_PAGE : IDD_DIALOG;
    m_nHelpId = m_nPageId;
    m_pProcessFile = std::make_unique<CProcessFile>();
    m_pProcessFile->SetOven(MakeOutsideZonesOven(), 1);
    // Without the document's services the parts start as plain ones.
    m_pProcessFile->SetRecipe(new CRecipe, 1);
    m_pProcessFile->SetProduct(new CProduct);
    // Every opener (the wizards' pages and the plain dialog) starts from the
    // document's default recipe and product and completes with its defaults.
    if (const SSetUpCommitServices& document = DocumentDefaultsSlot(); document.makeDefaultRecipe)
        SetCommitServices(document);

    auto* layout = new QGridLayout(this);
    // Each list takes two grid rows, its label in the given row and itself in the next, so list
    // number kind sits in row kind * 2 + 1. The product list, kind 2, is in row 5, where its
    // Browse button and preview go as well. A labelControl of 0 leaves the label without a control
    // id.
    auto addList = [&](auto* list, int id, int row, UINT labelId, int labelControl) {
        auto* label = new QLabel(kalvix::ui::ToQString(SetupText(Mapped(labelId))));
        layout->addWidget(labelControl ? AddControl(label, labelControl) : label, row, 0);
        list->SetSpecialFirstItem(1);
        layout->addWidget(AddControl(list, id), row + 1, 0);
        return list;
    };
    m_ovenList = addList(new COvenFileListBox, IDC_OVEN_LIST, 0, kOvenLabelText, IDC_OVEN_LABEL);
    m_recipeList = addList(new CRecipeFileListBox, IDC_RECIPE_LIST, 2, kRecipeLabelText, IDC_RECIPE_LABEL);
    m_productList = addList(new CProductFileListBox, IDC_PRODUCT_LIST, 4, 1284, 0);
    m_analysisList = addList(new CFileListBox, IDC_ANALYSIS_LIST, 6, 1827, 0);
    static constexpr int kBrowseIds[] = {IDC_OVEN_BROWSE, IDC_RECIPE_BROWSE, IDC_PRODUCT_BROWSE, IDC_ANALYSIS_BROWSE};
    for (int kind = 0; kind < 4; ++kind) {
        m_browse[kind] = new QPushButton(QStringLiteral("&Browse..."));
        layout->addWidget(AddControl(m_browse[kind], kBrowseIds[kind]), kind * 2 + 1, 1, Qt::AlignTop);
        connect(m_browse[kind], &QPushButton::clicked, this, [this, kind] { Browse(kind); });
    }
    layout->addWidget(AddControl(new QLabel, IDC_ANALYSIS_STATIC), 6, 1);
    m_ovenFrame = new QFrame;
    m_ovenFrame->setMinimumSize(240, 90);
    layout->addWidget(AddControl(m_ovenFrame, IDC_OVEN_FRAME), 1, 2);
    m_recipePlace = new QWidget;
    m_recipePlace->setMinimumSize(240, 110);
    layout->addWidget(AddControl(m_recipePlace, IDC_RECIPE_GRID_PLACE), 3, 2);
    m_productFrame = new QFrame;
    m_productFrame->setMinimumSize(240, 120);
    layout->addWidget(AddControl(m_productFrame, IDC_PRODUCT_FRAME), 5, 2);
    // Only the plain dialog gets its own OK, Cancel and Help; a page relies on the wizard's
    // buttons.
    if (!m_bPageMode) {
        auto* buttons = new QHBoxLayout;
        auto* ok = new QPushButton(QStringLiteral("OK"));
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        auto* help = new QPushButton(QStringLiteral("&Help"));
        AddControl(ok, IDOK);
        AddControl(cancel, IDCANCEL);
        AddControl(help, IDC_HELP_BUTTON);
        buttons->addStretch(1);
        for (QPushButton* button : {ok, cancel, help})
            buttons->addWidget(button);
        layout->addLayout(buttons, 8, 0, 1, 3);
        connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
        connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
        connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    }
    connect(m_ovenList, &QListWidget::currentRowChanged, this, [this] { OnSelChangeOvenList(); });
    connect(m_recipeList, &QListWidget::currentRowChanged, this, [this] { OnSelChangeRecipeList(); });
    connect(m_productList, &QListWidget::currentRowChanged, this, [this] { OnSelChangeProductList(); });
    connect(m_analysisList, &QListWidget::currentRowChanged, this, [this] { OnSelChangeAnalysisParametersList(); });
}

CSpecifyOvenProductRecipeDlg::~CSpecifyOvenProductRecipeDlg()
{
    // The preview windows read the working product: they go first.
    delete m_boardWindow;
    // Members such as the working file and the probe map's source are destroyed after this body
    // has run, so they still exist while the windows go. A window that was not needed is null, and
    // deleting null does nothing.
    delete m_3DWindow;
    delete m_probeMap;
}

// The maker is looked up again on each use, so a new one also reaches dialogs that are already
// open.
void CSpecifyOvenProductRecipeDlg::SetBoardPreviewMaker(SBoardPreviewMaker maker)
{
    SetUpBoardPreviewMakerSlot() = std::move(maker);
}

// BuildControls copies these services once, so a change here affects only dialogs constructed
// afterwards.
void CSpecifyOvenProductRecipeDlg::SetDocumentDefaults(SSetUpCommitServices services)
{
    DocumentDefaultsSlot() = std::move(services);
}

// This replaces the working recipe and product, so it belongs before the user selects files; a
// later call would drop what the handlers loaded. A maker that is empty or returns null leaves the
// present part in place.
void CSpecifyOvenProductRecipeDlg::SetCommitServices(SSetUpCommitServices services)
{
    m_services = std::move(services);
    // The working file starts on the document's default recipe and product.
    if (m_services.makeDefaultRecipe)
        if (CRecipe* recipe = m_services.makeDefaultRecipe())
            m_pProcessFile->SetRecipe(recipe, 1);
    if (m_services.makeDefaultProduct)
        if (CProduct* product = m_services.makeDefaultProduct())
            m_pProcessFile->SetProduct(product);
}

CString CSpecifyOvenProductRecipeDlg::GetPageTitle()
{
    return SetupText(Mapped(kSelectionTitleText));
}

int CSpecifyOvenProductRecipeDlg::OnHelp()
{
    IAppServices* app = GetAppServices();
    return app != nullptr ? app->ShowDialogHelp(m_nHelpId) : 0;
}

// Only the current page of a wizard that can finish here commits anything: UpdateData runs
// DoDataExchange, and a refused selection makes the page incomplete. In other cases the page
// reports complete without looking at the lists.
int CSpecifyOvenProductRecipeDlg::IsPageComplete(BOOL isCurrent)
{
    if (isCurrent && m_bFinishCapable)
        return UpdateData(TRUE) ? 1 : 0;
    return 1;
}

void CSpecifyOvenProductRecipeDlg::OnActivatePage(BOOL show, BOOL forward)
{
    if (!show || parentWidget() == nullptr)
        return;
    // Filling the lists puts each one back on row 0, so it is done only when the page is entered
    // going forward. Coming back to the page keeps the user's choices.
    if (m_bPageMode && forward)
        FillFileLists();
    if ((m_nOpenerKind == 3 || m_nOpenerKind == 15) && m_bFinishCapable)
        if (CWizard* wizard = GetWizard()) {
            wizard->ShowFinish(TRUE);
            wizard->EnableFinish(TRUE);
            wizard->EnableNext(FALSE);
        }
}

void CSpecifyOvenProductRecipeDlg::showEvent(QShowEvent* event)
{
    CWizardDlgBase::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Refilling then would throw away the selections.
    if (!m_bPageMode && !event->spontaneous())
        FillFileLists();
}

// Without global options this stops before any placeholder or grid is made, which is why the
// handlers test those pointers for null.
BOOL CSpecifyOvenProductRecipeDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return FALSE;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    CString caption = SetupText(Mapped(kSelectionTitleText));
    if (!m_strCaptionSuffix.IsEmpty())
        caption += ": " + m_strCaptionSuffix;
    setWindowTitle(kalvix::ui::ToQString(caption));
    SetDlgItemTextFromResource(this, IDC_RECIPE_LABEL, kRecipeLabelText);
    SetDlgItemTextFromResource(this, IDC_OVEN_LABEL, kOvenLabelText);

    m_noOven = MakePlaceholder(m_ovenFrame->parentWidget(), IDC_NO_OVEN, Mapped(kNoOvenText), kDefaultUsedText);
    // The placeholder takes the preview's cell, as the recipe's and the
    // product's do; the preview fills its frame whatever size it is given.
    static_cast<QGridLayout*>(layout())->addWidget(m_noOven, 1, 2);
    // The frame keeps a layout it already has (a layout given to a widget
    // that has one is taken by nobody).
    if (m_ovenFrame->layout() == nullptr) {
        auto* ovenFrameLayout = new QGridLayout(m_ovenFrame);
        ovenFrameLayout->setContentsMargins(0, 0, 0, 0);
    }
    // The frame must have its layout by now, because the new preview adds itself to that layout
    // when there is one.
    RecreateOvenPreview();
    // A fixed folder takes away the Browse button, leaving only the files in the list; the recipe
    // and product follow the same rule below.
    m_browse[kBrowseOven]->setVisible(!options->GetFixOvenDir());

    m_recipeGrid = new CGXGrid(this);
    m_recipeGrid->setProperty("controlId", IDC_RECIPE_GRID);
    m_recipeGrid->Initialize();
    m_recipeGrid->SetRowCount(1);
    m_recipeGrid->SetColCount(1);
    ApplyOptionsGridFont(m_recipeGrid, 510, FALSE);
    m_recipeGrid->hide();
    m_noRecipe = MakePlaceholder(this, IDC_NO_RECIPE, kNoRecipeText, kDefaultUsedText);
    // Grid, placeholder and m_recipePlace share one cell, so the code keeps at most one of them
    // visible. m_recipePlace stays hidden from here on, but its width is still read for the
    // summary.
    static_cast<QGridLayout*>(layout())->addWidget(m_recipeGrid, 3, 2);
    static_cast<QGridLayout*>(layout())->addWidget(m_noRecipe, 3, 2);
    m_recipePlace->hide();
    m_browse[kBrowseRecipe]->setVisible(!options->GetFixRecipeDir());

    m_noProduct = MakePlaceholder(this, IDC_NO_PRODUCT, kNoProductText, kDefaultUsedText);
    static_cast<QGridLayout*>(layout())->addWidget(m_noProduct, 5, 2);
    CreateProductPreviews();
    m_browse[kBrowseProduct]->setVisible(!options->GetFixProductDir());

    if (m_bShowAnalysisParameters) {
        GetDlgItem(IDC_ANALYSIS_STATIC)->hide();
        m_browse[kBrowseAnalysis]->setVisible(!options->GetFixRecipeDir());
    } else {
        // The label of this list was added without a control id, so it has to be found by its grid
        // cell, row 6 and column 0.
        for (int id : {IDC_ANALYSIS_LIST, IDC_ANALYSIS_STATIC, IDC_ANALYSIS_BROWSE})
            GetDlgItem(id)->hide();
        if (QLayoutItem* label = static_cast<QGridLayout*>(layout())->itemAtPosition(6, 0))
            if (label->widget() != nullptr)
                label->widget()->hide();
    }
    CreateToolTips();
    return TRUE;
}

// The result is empty when there are no options, and Browse then leaves the current directory
// alone.
CString CSpecifyOvenProductRecipeDlg::FolderOption(int kind) const
{
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return CString();
    return SetUpFileFolder(kind, *options);
}

void CSpecifyOvenProductRecipeDlg::FillFileLists()
{
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return;
    const CString ovenPattern = PatternOf(362, "*.ovn");
    const CString recipePattern = PatternOf(369, "*.rcx");
    const CString productPattern = PatternOf(370, "*.prd");
    const int ovenSub = options->GetSearchSubOvenDir() ? 1 : 0;
    const int recipeSub = options->GetSearchSubRecipeDir() ? 1 : 0;
    const int productSub = options->GetSearchSubProductDir() ? 1 : 0;
    // Filling a list and setting its row would each fire currentRowChanged and load files halfway
    // through. Signals stay blocked until every list is ready, and the handlers are then called
    // once by hand.
    for (CFileListBox* list : {static_cast<CFileListBox*>(m_ovenList), static_cast<CFileListBox*>(m_recipeList),
                               static_cast<CFileListBox*>(m_productList), m_analysisList})
        list->blockSignals(true);
    // An empty set of allowed types means no restriction, so the plain fill is used; otherwise
    // only files of the given types are asked for. Recipes and products work the same way.
    if (m_allowed.ovenTypes.empty())
        m_ovenList->FillList(options->GetOvenDir(), ovenPattern, ovenSub, true, 0, 1);
    else {
        const CUIntArray codes = ToCodes(m_allowed.ovenTypes);
        m_ovenList->FillListByOvenType(options->GetOvenDir(), ovenPattern, ovenSub, true, &codes, 0);
    }
    if (m_allowed.recipeTypes.empty())
        m_recipeList->FillList(options->GetRecipeDir(), recipePattern, recipeSub, true, 1);
    else {
        const CUIntArray codes = ToCodes(m_allowed.recipeTypes);
        m_recipeList->FillListByType(options->GetRecipeDir(), recipePattern, recipeSub, true, &codes);
    }
    if (m_allowed.productTypes.empty())
        m_productList->FillList(options->GetProductDir(), productPattern, productSub, true, 1);
    else {
        const CUIntArray codes = ToCodes(m_allowed.productTypes);
        m_productList->FillListByProductType(options->GetProductDir(), productPattern, productSub, 1, &codes);
    }
    if (m_bShowAnalysisParameters)
        m_analysisList->Fill(options->GetRecipeDir(), PatternOf(1826, "*.apf"), recipeSub, true);
    for (CFileListBox* list : {static_cast<CFileListBox*>(m_ovenList), static_cast<CFileListBox*>(m_recipeList),
                               static_cast<CFileListBox*>(m_productList), m_analysisList}) {
        // Row 0 is the special first item, so after each fill no file is chosen. In a list with no
        // rows the current row stays -1.
        list->setCurrentRow(0);
        list->blockSignals(false);
        // As wide as the longest name (within reason): the previews beside
        // the lists must not squeeze the names to their first letters.
        int widest = 0;
        for (int row = 0; row < list->count(); ++row)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(row)->text()));
        // With a longest name of 200 pixels, a frame of 1 and a scroll bar of 16, the extra is 2 +
        // 16 + 8 = 26 and the minimum width becomes 226. An empty list gets 120, and a 400 pixel
        // name is held to 320.
        const int frame = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() + 8;
        list->setMinimumWidth(std::clamp(widest + frame, 120, 320));
    }
    // The recipe handler needs no call of its own, because the oven handler ends by running it.
    OnSelChangeOvenList();
    OnSelChangeProductList();
}

CString CSpecifyOvenProductRecipeDlg::GetListToolTip(int listId) const
{
    QWidget* list = GetDlgItem(listId);
    return list != nullptr ? kalvix::ui::ToCString(list->toolTip()) : CString();
}

// Only a real file row gets a tip with its name. Rows 0 and -1 clear it, so the name of an earlier
// choice does not linger.
void CSpecifyOvenProductRecipeDlg::SetListToolTip(CFileListBox* list)
{
    const CString name = list->currentRow() > 0 ? list->GetSelectedFileName() : CString();
    list->setToolTip(kalvix::ui::ToQString(name));
}

// In a list of five rows, row 3 gives true and row 0 gives false, while row -1 also gives true.
// With no rows at all the answer is false.
bool CSpecifyOvenProductRecipeDlg::IsChosen(const CFileListBox* list) const
{
    // A list without a selection keeps the part its handler left; a list
    // that was never filled names no file.
    return list->count() > 0 && list->currentRow() != 0;
}

// Loads the chosen oven into the working file, then refreshes preview, placeholder and tool tip. A
// row of -1 changes nothing, while row 0 shows the placeholder but leaves the working oven as it
// was; the commit goes by the row, not by that leftover.
void CSpecifyOvenProductRecipeDlg::OnSelChangeOvenList()
{
    const int index = m_ovenList->currentRow();
    if (index < 0)
        return;
    bool shown = false;
    if (index > 0) {
        COven* oven = m_pProcessFile->GetOven();
        if (oven == nullptr)
            return;
        // The path is cleared before loading and set again only on success. CommitSelection relies
        // on this to recognise a row whose file could not be loaded.
        oven->SetFilePath(CString());
        const CString name = m_ovenList->GetSelectedFileName();
        if (!name.IsEmpty()) {
            // Loading into a separate object keeps a failed read from leaving the working oven
            // half overwritten.
            COven loaded;
            if (LoadOven(&loaded, name, 1, 0)) {
                loaded.SetFilePath(name);
                *oven = loaded;
                // This must follow the assignment, since the kind of preview is picked from the
                // working oven's type code.
                RecreateOvenPreview();
                if (m_ovenPreview) {
                    IAppServices* app = GetAppServices();
                    CUnitsFormatter* units = app != nullptr ? app->GetUnitsFormatter() : nullptr;
                    m_ovenPreview->SetXAxisMode(oven->HasZoneLengths() ? 1 : 0,
                                                units != nullptr ? units->GetLengthUnit() : 0);
                    m_ovenPreview->SetProcessFile(m_pProcessFile.get());
                }
                shown = true;
            }
        }
    }
    // The preview follows the chosen file; a file that did not load shows
    // the placeholder, and the commit then takes the default oven.
    m_ovenFrame->setVisible(shown);
    if (m_noOven != nullptr)
        m_noOven->setVisible(!shown);
    SetListToolTip(m_ovenList);
    // The recipe summary warns when recipe and oven do not fit, so a new oven means the recipe has
    // to be loaded and judged again.
    OnSelChangeRecipeList();
}

// Also runs after each change of oven. As there, the path is emptied first and returns only after
// a successful load, and the working recipe is written only then.
void CSpecifyOvenProductRecipeDlg::OnSelChangeRecipeList()
{
    const int index = m_recipeList->currentRow();
    if (index < 0)
        return;
    bool shown = false;
    if (index > 0) {
        CRecipe* recipe = m_pProcessFile->GetRecipe();
        if (recipe == nullptr)
            return;
        recipe->SetFilePath(CString());
        const CString name = m_recipeList->GetSelectedFileName();
        if (!name.IsEmpty()) {
            // Each load starts on a new default recipe, so whatever the load does not set comes
            // from the default and not from the file chosen before.
            std::unique_ptr<CRecipe> fresh(m_services.makeDefaultRecipe ? m_services.makeDefaultRecipe()
                                                                       : new CRecipe);
            if (fresh && LoadRecipe(fresh.get(), name, 1, 0)) {
                fresh->SetFilePath(name);
                recipe->CopyFrom(*fresh);
                UpdateRecipeSummary(recipe);
                shown = true;
            }
        }
    }
    if (m_recipeGrid != nullptr)
        m_recipeGrid->setVisible(shown);
    if (m_noRecipe != nullptr)
        m_noRecipe->setVisible(!shown);
    SetListToolTip(m_recipeList);
    update();
}

void CSpecifyOvenProductRecipeDlg::OnSelChangeProductList()
{
    const int index = m_productList->currentRow();
    if (index < 0)
        return;
    bool shown = false;
    if (index > 0) {
        // The working product is assigned to, not replaced, so its class stays what the default
        // maker gave it.
        CProduct* product = m_pProcessFile->GetProduct();
        if (product == nullptr)
            return;
        product->SetFilePath(CString());
        const CString name = m_productList->GetSelectedFileName();
        if (!name.IsEmpty()) {
            std::unique_ptr<CProduct> fresh(m_services.makeDefaultProduct ? m_services.makeDefaultProduct()
                                                                         : new CProduct);
            if (fresh && LoadProduct(fresh.get(), name, 1, 0)) {
                fresh->SetFilePath(name);
                fresh->SetSpare(0);
                // Assigning through CProduct references would copy only the base part. When both
                // sides are boards they are assigned as CNodedPcb, so the board's own data comes
                // along.
                auto* targetBoard = dynamic_cast<CNodedPcb*>(product);
                auto* loadedBoard = dynamic_cast<CNodedPcb*>(fresh.get());
                if (targetBoard != nullptr && loadedBoard != nullptr)
                    *targetBoard = *loadedBoard;
                else
                    *product = *fresh;
                // The loaded product may need another kind of window than the last one, so that
                // window is made before anything is shown.
                CreateProductPreviews();
                ShowProductPreview();
                shown = true;
            }
        }
    }
    if (!shown)
        ShowNoProductPreview();
    SetListToolTip(m_productList);
}

void CSpecifyOvenProductRecipeDlg::OnSelChangeAnalysisParametersList()
{
    SetListToolTip(m_analysisList);
}

// The chosen file is added to the list and then handled like a click on its row. Cancelling, or
// ending with an empty path, leaves list and working file untouched.
void CSpecifyOvenProductRecipeDlg::Browse(int kind)
{
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr)
        return;
    // The same string goes in as the kind's folder and comes back as the chosen file name. The
    // chdir below changes the current directory of the whole process, not just of this dialog.
    CString path = FolderOption(kind);
    // Relative names in the kind's files are taken from its folder; a
    // folder that is missing leaves the current one.
    if (!path.IsEmpty())
        static_cast<void>(chdir(path) == 0);
    SFilePromptRequest request;
    FillSetUpFileRequest(kind, *options, request);
    request.path = &path;
    request.open = 1;
    request.preview = 1;
    request.parent = this;
    // Analysis files get no validator here; they are first loaded during the commit.
    switch (kind) {
    case kBrowseOven:
        request.validator = [this](const CString& chosen) { return ValidateOvenFile(chosen); };
        break;
    case kBrowseRecipe:
        request.validator = [this](const CString& chosen) { return ValidateRecipeFile(chosen); };
        break;
    case kBrowseProduct:
        request.validator = [this](const CString& chosen) { return ValidateProductFile(chosen); };
        break;
    default:
        break;
    }
    if (!PromptFileName(request) || path.IsEmpty())
        return;
    CFileListBox* lists[] = {m_ovenList, m_recipeList, m_productList, m_analysisList};
    // With signals blocked and the handler called directly, it runs exactly once, even if AddFile
    // leaves the current row where it was and no change would be signalled.
    lists[kind]->blockSignals(true);
    lists[kind]->AddFile(path, true);
    lists[kind]->blockSignals(false);
    switch (kind) {
    case kBrowseOven: OnSelChangeOvenList(); break;
    case kBrowseRecipe: OnSelChangeRecipeList(); break;
    case kBrowseProduct: OnSelChangeProductList(); break;
    default: OnSelChangeAnalysisParametersList(); break;
    }
}

// The cheap test for the kind of file comes first; the file is loaded only when oven types are
// restricted, as the type code is known only then. The load goes into a local oven, so refusing a
// file does not disturb the working one.
bool CSpecifyOvenProductRecipeDlg::ValidateOvenFile(const CString& path)
{
    if (!IsOvenFile(path, 0)) {
        RefuseWith(this, Mapped(kNotOvenFileText));
        return false;
    }
    if (m_allowed.ovenTypes.empty())
        return true;
    COven oven;
    if (!LoadOven(&oven, path, 0, 0))
        return false;
    if (!HoldsCode(m_allowed.ovenTypes, oven.GetOvenTypeCode())) {
        RefuseWith(this, Mapped(kOvenTypeRefusedText));
        return false;
    }
    return true;
}

bool CSpecifyOvenProductRecipeDlg::ValidateRecipeFile(const CString& path)
{
    if (!IsRecipeFile(path, 0)) {
        RefuseWith(this, kNotRecipeFileText);
        return false;
    }
    if (m_allowed.recipeTypes.empty())
        return true;
    CRecipe recipe;
    if (!LoadRecipe(&recipe, path, 0, 0))
        return false;
    // With allowed types 2 and 5, a recipe of type 3 is refused with a message. With an empty set
    // this point is not reached.
    if (!HoldsCode(m_allowed.recipeTypes, recipe.GetRecipeType())) {
        RefuseWith(this, kRecipeTypeRefusedText);
        return false;
    }
    return true;
}

// Follows the same steps as the oven and recipe checks: kind of file, then type if types are
// restricted. The working product is not touched.
bool CSpecifyOvenProductRecipeDlg::ValidateProductFile(const CString& path)
{
    if (!IsProductFile(path, 0)) {
        RefuseWith(this, kNotProductFileText);
        return false;
    }
    if (m_allowed.productTypes.empty())
        return true;
    CProduct product;
    if (!LoadProduct(&product, path, 0, 0))
        return false;
    if (!HoldsCode(m_allowed.productTypes, product.GetProductType())) {
        RefuseWith(this, kProductTypeRefusedText);
        return false;
    }
    return true;
}

// Returns 1 when the working file is complete and 0 when the selection is refused. The rows are
// reduced to three yes or no choices, missing makers get plain fallbacks, and CommitSetUpChoice
// does the rest.
int CSpecifyOvenProductRecipeDlg::CommitSelection()
{
    SSetUpChoice choice;
    choice.oven = IsChosen(m_ovenList);
    choice.recipe = IsChosen(m_recipeList);
    choice.product = IsChosen(m_productList);
    // A chosen part that failed to load would leave the previous file's
    // part behind while the page shows the placeholder: it counts as none.
    if (choice.oven && m_ovenList->currentRow() > 0 && m_pProcessFile->GetOven() != nullptr
        && m_pProcessFile->GetOven()->GetFilePath().IsEmpty())
        choice.oven = false;
    // The test for a row above 0 leaves out row -1, which IsChosen accepts too. There the part
    // still counts as chosen, even with an empty path.
    if (choice.recipe && m_recipeList->currentRow() > 0 && m_pProcessFile->GetRecipe() != nullptr
        && m_pProcessFile->GetRecipe()->GetFilePath().IsEmpty())
        choice.recipe = false;
    if (choice.product && m_productList->currentRow() > 0 && m_pProcessFile->GetProduct() != nullptr
        && m_pProcessFile->GetProduct()->GetFilePath().IsEmpty())
        choice.product = false;
    // Recipe row 2 with oven row 0 is stopped here. An oven row whose file failed to load passes
    // this test, because it asks the list again, and goes on to CommitSetUpChoice with choice.oven
    // false.
    if (!IsChosen(m_ovenList) && IsChosen(m_recipeList)) {
        RefuseWith(this, Mapped(kNotOvenFileText));
        m_ovenList->setFocus();
        return 0;
    }
    // Working on a copy keeps the fallbacks and the analysis callback of this attempt out of
    // m_services, so a later attempt with another selection starts afresh.
    SSetUpCommitServices services = m_services;
    if (!services.makeDefaultRecipe)
        services.makeDefaultRecipe = [] { return new CRecipe; };
    if (!services.makeDefaultProduct)
        services.makeDefaultProduct = [] { return new CProduct; };
    const bool parametersChosen = m_bShowAnalysisParameters && m_analysisList->currentRow() > 0;
    if (parametersChosen) {
        const CString path = m_analysisList->GetSelectedFileName();
        // The path is captured by value because the local goes out of scope before the callback is
        // used. The callback works on the file it is handed, and if the parameters cannot be
        // loaded it returns and leaves the recipe as it is.
        services.applyAnalysisParameters = [this, path](CProcessFile& file) {
            CAnalysisParametersFile parameters;
            if (!LoadStoredObject(&parameters, path, "CAnalysisParametersFile", "AnalysisParametersFile", 1, 1))
                return;
            parameters.SetPath(path);
            CRecipe* recipe = file.GetRecipe();
            if (recipe == nullptr)
                return;
            // The recipe's own sets take the file's settings in place.
            std::vector<CAnalysisParameters*> sets;
            for (int i = 0; i < recipe->GetAnalysisParametersCount(); ++i)
                sets.push_back(recipe->GetAnalysisParameters(i));
            // The sets are passed as pointers into the recipe, so the changes land there directly.
            // A message here is only a notice, since the callback returns nothing that could stop
            // the commit.
            if (!ApplyAnalysisParameters(&parameters.GetParameters(), &sets, 1, 1))
                RefuseWith(this, kParametersNotAllTakenText);
        };
    }
    // A refusal that stays 0 means there is no text to show, and the function then just returns 0.
    // For a recipe without an oven the focus also moves to the oven list, where the user can put
    // it right.
    UINT refusal = 0;
    if (CommitSetUpChoice(*m_pProcessFile, choice, services, &refusal))
        return 1;
    if (refusal != 0) {
        RefuseWith(this, Mapped(refusal));
        if (refusal == IDS_SETUP_RECIPE_WITHOUT_OVEN)
            m_ovenList->setFocus();
    }
    return 0;
}

// Nothing is done when data flows towards the controls. When saving, the commit comes first,
// because the target and the current run must receive a completed file. PrepareCtrl goes before
// Fail so that the failure is tied to the oven list.
void CSpecifyOvenProductRecipeDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (!CommitSelection()) {
        pDX->PrepareCtrl(IDC_OVEN_LIST);
        pDX->Fail();
    }
    // Both receivers are optional. The target gets a copy of the working file, while the run
    // callback is handed the working file itself.
    if (m_pTarget != nullptr)
        *m_pTarget = *m_pProcessFile;
    if (m_bApplyToCurrentRun && m_applyToRun)
        m_applyToRun(*m_pProcessFile);
}

// Keeps the present preview while the oven type is unchanged and builds a new one only for another
// type. If no preview can be made for a type, the pointer stays empty and the next call tries
// again.
void CSpecifyOvenProductRecipeDlg::RecreateOvenPreview()
{
    COven* oven = m_pProcessFile ? m_pProcessFile->GetOven() : nullptr;
    if (oven == nullptr)
        return;
    const int type = oven->GetOvenTypeCode();
    if (m_ovenPreview && type == m_nPreviewOvenType)
        return;
    m_ovenPreview.reset();
    m_nPreviewOvenType = type;
    m_ovenPreview = CreateOvenPreview(type);
    if (!m_ovenPreview)
        return;
    m_ovenPreview->SetTitle(std::string());
    m_ovenPreview->Create(m_ovenFrame, CRect(0, 0, m_ovenFrame->width(), m_ovenFrame->height()));
    m_ovenPreview->setProperty("controlId", IDC_OVEN_PREVIEW);
    // The size given to Create is that of the frame at this moment; the layout makes the preview
    // follow later changes.
    if (QLayout* frameLayout = m_ovenFrame->layout())
        frameLayout->addWidget(m_ovenPreview.get());
    m_ovenPreview->show();
    m_ovenPreview->SetOnClick([this](CGraphPreview*) { OnOvenPreviewClick(1); });
}

void CSpecifyOvenProductRecipeDlg::UpdateRecipeSummary(CRecipe* recipe)
{
    if (m_recipeGrid == nullptr || recipe == nullptr)
        return;
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    SRecipeSummaryRows rows;
    // The hidden place holder widget supplies the width that the summary is laid out for.
    rows.width = m_recipePlace->width();
    rows.bothHeaters = options != nullptr && options->GetOvenZonesHaveLowerAndUpperHeaters() != 0;
    COven* oven = m_pProcessFile->GetOven();
    // Fit is judged only when an oven row is selected. With row 0 the working file still holds
    // some oven, but not one the user picked, so a warning would mislead.
    if (m_ovenList->currentRow() > 0 && oven != nullptr && !recipe->IsCompatibleWithOven(oven, 0))
        rows.misfitText = SetupText(Mapped(IDS_SETUP_RECIPE_MISFITS_OVEN));
    FillRecipeSummaryGrid(*m_recipeGrid, *recipe, rows);
    m_browse[kBrowseRecipe]->update();
}

// Makes just the window the working product calls for, and each window at most once: a board
// window for boards, a 3-D window for load models, otherwise the probe map. Later products of the
// same kind reuse it.
void CSpecifyOvenProductRecipeDlg::CreateProductPreviews()
{
    CProduct* product = m_pProcessFile->GetProduct();
    if (product == nullptr)
        return;
    if (IsBoardProduct(product)) {
        const SBoardPreviewMaker& maker = SetUpBoardPreviewMakerSlot();
        // An empty create function leaves m_boardWindow null, and the board then falls through to
        // the probe map below.
        if (m_boardWindow == nullptr && maker.create) {
            IAppServices* app = GetAppServices();
            CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
            m_boardWindow = maker.create(this, options != nullptr && options->GetUseOpenGLBuffer(),
                                         [this] { return OnProductPreviewClick(); });
            if (m_boardWindow != nullptr) {
                m_boardWindow->setObjectName(QStringLiteral("SpecifyOvenProductRecipeDlgPCB"));
                m_boardWindow->setProperty("controlId", IDC_PRODUCT_BOARD);
                m_boardWindow->hide();
                static_cast<QGridLayout*>(layout())->addWidget(m_boardWindow, 5, 2);
            }
        }
        // Without a board window (no maker) the board shows on its probe map.
        if (m_boardWindow != nullptr)
            return;
    } else if (Has3DLoadModel(product)) {
        if (m_3DWindow == nullptr) {
            IAppServices* app = GetAppServices();
            CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
            m_3DWindow = new CG3DProbeWindow(options != nullptr && options->GetUseOpenGLBuffer());
            m_3DWindow->setParent(this);
            m_3DWindow->setObjectName(QStringLiteral("SpecifyOvenProductRecipeDlg3D"));
            m_3DWindow->setProperty("controlId", IDC_PRODUCT_3D);
            m_3DWindow->SetModel(nullptr, 0, 1);
            m_3DWindow->SetAlternateView(0);
            m_3DWindow->SetFixedView(TRUE);
            m_3DWindow->hide();
            static_cast<QGridLayout*>(layout())->addWidget(m_3DWindow, 5, 2);
        }
        return;
    }
    if (m_probeMap == nullptr) {
        m_probeMap = new CProbeMapEditor(m_productFrame, 0);
        m_probeMap->setProperty("controlId", IDC_PRODUCT_3D);
        // This runs only when the probe map is first made, so the frame does not receive a second
        // layout.
        auto* frameLayout = new QGridLayout(m_productFrame);
        frameLayout->setContentsMargins(0, 0, 0, 0);
        frameLayout->addWidget(m_probeMap);
        m_probeMap->show();
        m_probeMap->SetDisplayFlag(1);
        m_probeMap->SetClickCallback([this](int, CProbeMapEditor*, const SProbeMapEvent&) { OnProductPreviewClick(); });
        m_productFrame->hide();
    }
}

// Picks the preview in the same order as CreateProductPreviews, which has to run first for the
// board and 3-D windows to exist. Each branch calls SwitchProductPreview before it records the new
// kind, because that call compares against the old one.
void CSpecifyOvenProductRecipeDlg::ShowProductPreview()
{
    CProduct* product = m_pProcessFile->GetProduct();
    if (product == nullptr)
        return;
    const int count = product->GetProbeMapEntryCount();
    const SBoardPreviewMaker& boardMaker = SetUpBoardPreviewMakerSlot();
    if (IsBoardProduct(product) && m_boardWindow != nullptr && boardMaker.show) {
        auto* board = static_cast<CNodedPcb*>(product);
        // A board that cannot be drawn is passed as null with a count of 0, so the window is not
        // asked to draw incomplete data.
        if (HasDrawableBoard(board))
            boardMaker.show(m_boardWindow, board, count);
        else
            boardMaker.show(m_boardWindow, nullptr, 0);
        SwitchProductPreview(kPreviewBoard);
        m_boardWindow->show();
        m_nProductPreview = kPreviewBoard;
        return;
    }
    if (Has3DLoadModel(product) && !IsBoardProduct(product) && m_3DWindow != nullptr) {
        m_3DWindow->Redraw();
        m_3DWindow->SetAlternateView(product->Get3DAlternateView());
        m_3DWindow->SetModel(product, 1, 0);
        m_3DWindow->BuildScene(0);
        SwitchProductPreview(kPreview3D);
        m_3DWindow->show();
        m_3DWindow->update();
        m_nProductPreview = kPreview3D;
        return;
    }
    // The map may still be null after this call, since CreateProductPreviews returns early for a
    // board that has its window and for a 3-D model.
    if (m_probeMap == nullptr)
        CreateProductPreviews();
    if (m_probeMap == nullptr)
        return;
    // The map receives the new source before the move below frees the old one. The other way
    // round, it would hold a pointer to a destroyed source for a moment.
    auto source = std::make_unique<CProductProbeMap>(product);
    m_probeMap->SetProduct(source.get(), count, source->GetImage());
    m_probeMapSource = std::move(source);
    SwitchProductPreview(kPreviewProbeMap);
    m_productFrame->show();
    m_probeMap->update();
    m_nProductPreview = kPreviewProbeMap;
}

// Hides what the next kind does not use and returns at once if the kind is unchanged. It neither
// shows the new window nor records the kind; both are left to the caller.
void CSpecifyOvenProductRecipeDlg::SwitchProductPreview(int next)
{
    // Windows are hidden and shown only when the kind of preview changes.
    if (m_nProductPreview == next)
        return;
    if (next != kPreviewPlaceholder && m_noProduct != nullptr)
        m_noProduct->hide();
    if (next != kPreviewProbeMap) {
        m_productFrame->hide();
        // The map is detached from its source before the source is freed just below, as it keeps
        // using the pointer it was given.
        if (m_probeMap != nullptr)
            m_probeMap->SetProduct(nullptr, 0, nullptr);
        m_probeMapSource.reset();
    }
    if (next != kPreview3D && m_3DWindow != nullptr)
        m_3DWindow->hide();
    if (next != kPreviewBoard && m_boardWindow != nullptr)
        m_boardWindow->hide();
}

// Used for row 0 and for a product file that did not load. The placeholder is shown outside the
// switch, so it appears even if the kind was already the placeholder.
void CSpecifyOvenProductRecipeDlg::ShowNoProductPreview()
{
    SwitchProductPreview(kPreviewPlaceholder);
    if (m_noProduct != nullptr) {
        m_noProduct->show();
        m_noProduct->update();
    }
    m_nProductPreview = kPreviewPlaceholder;
}

// Returns 1 only if the enlarged view was opened; kinds other than 1 are ignored.
int CSpecifyOvenProductRecipeDlg::OnOvenPreviewClick(int kind)
{
    if (kind != 1 || !m_ovenPreview)
        return 0;
    CLargePreviewerDlg::EnlargeOvenPreview(this, m_ovenPreview.get(), m_pProcessFile.get());
    return 1;
}

// Opens the enlarged view that matches the preview now showing and waits until it closes. The
// result is 1 whenever there is a product, even if a board had nothing to draw.
int CSpecifyOvenProductRecipeDlg::OnProductPreviewClick()
{
    CProduct* product = m_pProcessFile->GetProduct();
    if (product == nullptr)
        return 0;
    // The large view is given the same working file as the small one, not a copy, so the small
    // board or 3-D window is redrawn once the large one has closed.
    CLargePreviewerDlg previewer(this, 1);
    previewer.SetProcessFile(m_pProcessFile.get());
    if (m_nProductPreview == kPreviewBoard && m_boardWindow != nullptr) {
        // A board without its board data has nothing to enlarge.
        if (!HasDrawableBoard(dynamic_cast<CNodedPcb*>(product)))
            return 1;
        previewer.ShowPcbWindow(0, nullptr);
        previewer.DoModal();
        if (SetUpBoardPreviewMakerSlot().redraw)
            SetUpBoardPreviewMakerSlot().redraw(m_boardWindow);
    } else if (m_nProductPreview == kPreview3D && m_3DWindow != nullptr) {
        previewer.Show3DProbeWindow(0, nullptr);
        previewer.DoModal();
        m_3DWindow->Redraw();
    } else {
        // Any other state comes here, so a board that is shown on its probe map is enlarged as a
        // probe map too.
        previewer.ShowProbeMapEditor(0, 1);
        previewer.DoModal();
    }
    return 1;
}

void CSpecifyOvenProductRecipeDlg::paintEvent(QPaintEvent* event)
{
    CWizardDlgBase::paintEvent(event);
    QPainter painter(this);
    const COLORREF fill = kProductFrameFill;
    // The fill does not ask whether the frame is visible, so the grey is painted at the frame's
    // last geometry behind whichever product preview is on top.
    painter.fillRect(m_productFrame->geometry(), QColor(GetRValue(fill), GetGValue(fill), GetBValue(fill)));
}
