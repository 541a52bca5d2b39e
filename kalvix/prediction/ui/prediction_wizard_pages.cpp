/*
 * Implements the wizard's five pages: the kind of prediction, its files, how recipes are found,
 * the recipe folder and the line speed. Each page keeps its own widgets and hands its answers to
 * the shared CPredictionWizard when it is left or validated; later pages read them from there. The
 * parameters page is the largest: a selection in one of its lists loads the file, replaces the
 * object held for it and redraws the preview. Its previews and windows only borrow those objects,
 * so they have to let go before an object is replaced or destroyed.
 */
#include "kalvix/prediction/ui/prediction_wizard_pages.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "platform/afx/collections.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/graph/ui/editors/g_oven_preview.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/graph/ui/editors/oven_editor_factory.h"
#include "kalvix/model/curves/target_profile_construction.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven_settings.h"
#include "kalvix/model/recipes/reflow_recipe.h"
#include "kalvix/model/recipes/target_profile_edit_parameters.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/dialogs/setup_file_validators.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/product_probe_map.h"
#include "kalvix/foundation/member_ptr.h"
#include "kalvix/foundation/ui/probe_map_editor.h"
#include "kalvix/graph/ui/editors/large_previewer_dlg.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/product/idf_board_import.h"
#include "kalvix/prediction/product/noded_pcb.h"
#include "kalvix/prediction/ui/g_noded_pcb_window.h"
#include "kalvix/prediction/ui/prediction_wizard.h"
#include "kalvix/storage/ui/folder_dialog.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// All three colour bytes are 0x64, so the blue-green-red byte order of a COLORREF makes no
// difference here.
constexpr COLORREF kPredictionBoardBackground = 0x646464;
constexpr UINT IDS_KIND_TITLE = 929;
constexpr UINT IDS_PARAMETERS_TITLE = 931;
constexpr UINT IDS_SPEED_TITLE = 957;
constexpr UINT IDS_SEARCH_TITLE = 959;
constexpr UINT IDS_FOLDER_TITLE = 1174;
constexpr UINT IDS_HEADING_TOLERANCE = 948;
constexpr UINT IDS_HEADING_RECIPE = 921;
constexpr UINT IDS_MODE_TOLERANCE = 952;
constexpr UINT IDS_MODE_RECIPE = 953;
constexpr UINT IDS_NO_TOLERANCE_CURVE = 509;
constexpr int IDC_PREDICTION_MODE_LABEL = 2792;
constexpr UINT IDS_NOTHING_CHOSEN = 955;
constexpr UINT IDS_BOARD_WITHOUT_MODEL = 1210;
constexpr UINT IDS_BOARD_WITHOUT_PROBES = 1211;
constexpr UINT IDS_CURVE_WITHOUT_TARGET_PROFILE = 1556;
constexpr UINT IDS_RECIPE_NOT_FOR_OVEN = 542;
constexpr UINT IDS_SUMMARY_COLUMN_WIDTHS = 1560;
constexpr int IDC_PREDICTION_OVEN_AREA = 1668;
constexpr int IDC_PREDICTION_TOLERANCE_AREA = 2782;
constexpr int IDC_PREDICTION_OVEN_PREVIEW = 1883;
constexpr int IDC_PREDICTION_TOLERANCE_PREVIEW = 1885;
// The title column's width when the language pack gives none; FillRecipeSummary widens it further
// for long titles.
constexpr int kSummaryTitleWidth = 140;
// Room beside a summary text, that it is not cut at the cell's edges.
constexpr int kSummaryCellPadding = 10;
constexpr UINT IDS_SUMMARY_NAME = 529;
constexpr UINT IDS_SUMMARY_SPEED = 527;
constexpr UINT IDS_SUMMARY_SPEED_UNIT = 538;
constexpr UINT IDS_SUMMARY_HIGHEST = 519;
constexpr UINT IDS_SUMMARY_LOWEST = 521;
constexpr UINT IDS_SUMMARY_ZONES = 1120;
constexpr UINT IDS_SUMMARY_NO_INNER_ZONES = 508;
constexpr UINT IDS_SPEED_WARNING = 1345;
constexpr UINT IDS_SPEED_MINIMUM = 1078;
constexpr UINT IDS_SPEED_MAXIMUM = 1079;
constexpr UINT IDS_SPEED_VALUE = 1080;
constexpr UINT IDS_KIND_SEARCH = 2745;
constexpr UINT IDS_KIND_RECIPE = 2746;
constexpr UINT IDS_KIND_RUN = 42584;
constexpr UINT IDS_KIND_RUN_NOTE = 42697;
constexpr int IDC_PREDICTION_RUN_NOTE = 4764;
constexpr UINT IDS_SEARCH_FOLDER = 42585;
constexpr UINT IDS_SEARCH_CALCULATE = 2749;
constexpr UINT IDS_OVEN_HEADING = 2750;
constexpr UINT IDS_BOARD_HEADING = 2751;
constexpr UINT IDS_BROWSE = 2744;
constexpr UINT IDS_PREDICTION_OVEN_FILTER = 361;
constexpr UINT IDS_PRODUCT_FILTER = 372;
constexpr UINT IDS_RECIPE_FILTER = 371;
constexpr UINT IDS_TOLERANCE_FILTER = 1146;
constexpr UINT IDS_OVEN_PATTERN = 362;
constexpr UINT IDS_PRODUCT_PATTERN = 370;
constexpr UINT IDS_RECIPE_PATTERN = 369;
constexpr UINT IDS_TOLERANCE_PATTERN = 1145;
constexpr UINT IDS_OVEN_KIND = 1266;
constexpr UINT IDS_PRODUCT_KIND = 1284;
constexpr UINT IDS_RECIPE_KIND = 1285;
constexpr UINT IDS_TOLERANCE_KIND = 2585;
constexpr UINT IDS_PRODUCT_OF_ANOTHER_TYPE = 178;

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 400;

// These values index the three columns of the parameters page: the lists, the browse buttons and
// the create links all use the same order, so a change here must be made in those arrays too.
enum EBrowse : int { kBrowseOven = 0, kBrowseProduct = 1, kBrowseRecipe = 2 };

// The links that make a new oven, board and tolerance curve (or recipe).
constexpr int kPredictionCreateIds[3] = {1662, 1667, 1671};
// Each link's title and the line under it; the third makes a recipe in
// recipe mode.
constexpr UINT kPredictionCreateTitles[3] = {847, 810, 173};
// Parallel to the titles above and to kPredictionCreateIds: entry i belongs to column i of the
// parameters page.
constexpr UINT kPredictionCreateDescriptions[3] = {942, 944, 946};
constexpr UINT kPredictionNewRecipeTitle = 648;
constexpr UINT kPredictionNewRecipeDescription = 950;

QString PageText(UINT id)
{
    return kalvix::ui::ToQString(LoadWizardString(id));
}

// A link's title over its description. A title kept for a wizard's caption
// ("... Wizard - ") loses its trailing dash.
QString LinkText(UINT title, UINT description)
{
    QString heading = PageText(title).trimmed();
    // Loops so that several trailing dashes go as well, trimming after each one: "Oven Wizard - "
    // becomes "Oven Wizard -" and then "Oven Wizard". Dashes inside the title stay.
    while (heading.endsWith(QLatin1Char('-')))
        heading = heading.left(heading.size() - 1).trimmed();
    const QString text = PageText(description).trimmed();
    return text.isEmpty() ? heading : heading + QLatin1Char('\n') + text;
}

// A list's file pattern from the language pack ("*.ovn", or an extension
// alone such as ".tol"); the fallback when the pack has none.
CString ListPattern(UINT id, const char* fallback)
{
    CString pattern = LoadWizardString(id);
    pattern.Trim();
    if (pattern.IsEmpty())
        return CString(fallback);
    // A bare extension gets a star in front, so ".tol" becomes "*.tol"; a pattern that already
    // starts with a star is returned as it is.
    if (pattern[0] == '.')
        pattern = "*" + pattern;
    return pattern;
}

CUnitsFormatter* SpeedUnits()
{
    // Looked up on each call and not cached. The result is null when there are no application
    // services, so callers need a fallback of their own.
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetUnitsFormatter() : nullptr;
}

void Warn(UINT id)
{
    AfxMessageBox(LoadWizardString(id), MB_OK | MB_ICONEXCLAMATION);
}

// A board the prediction can run on: its node grid is there and built, as
// the product list asks of the boards it offers.
bool HasCompleteBoardModel(const CNodedPcb& board)
{
    // All three are needed. The parameters page uses this one test for the board drawing, the
    // enlarged view, the browse check and the final check, so that they agree on what a usable
    // board is.
    return board.GetPcb() != nullptr && board.GetNodeHolder() != nullptr && board.IsModelReady();
}

} // namespace

// --- kind ---------------------------------------------------------------------

CPredictionWizardSelectPrediction::CPredictionWizardSelectPrediction(CPredictionWizard* wizard)
    : CWizardDlgBase(IDD_PREDICTION_KIND, wizard), m_pPrediction(wizard)
{
    m_nHelpId = IDD_PREDICTION_KIND;
    resize(kPageWidth, kPageHeight / 2);
    auto* layout = new QVBoxLayout(this);
    // The position of a radio button is also its EKind value, because OnLeavePage stores the
    // index: 0 recipe search, 1 recipe prediction, 2 current run. Reordering these arrays changes
    // what the wizard reports.
    const UINT ids[3] = {2768, 2770, 2771};
    const UINT texts[3] = {IDS_KIND_SEARCH, IDS_KIND_RECIPE, IDS_KIND_RUN};
    for (int i = 0; i < 3; ++i) {
        m_pKinds[i] = new QRadioButton(PageText(texts[i]), this);
        AddControl(m_pKinds[i], static_cast<int>(ids[i]));
        layout->addWidget(m_pKinds[i]);
    }
    m_pKinds[0]->setChecked(true);
    // What the current-run choice does, under its radio.
    m_pCurrentRunNote = new QLabel(PageText(IDS_KIND_RUN_NOTE), this);
    m_pCurrentRunNote->setWordWrap(true);
    m_pCurrentRunNote->setContentsMargins(20, 0, 0, 0);
    AddControl(m_pCurrentRunNote, IDC_PREDICTION_RUN_NOTE);
    layout->addWidget(m_pCurrentRunNote);
    layout->addStretch(1);
}

CString CPredictionWizardSelectPrediction::GetPageTitle()
{
    return LoadWizardString(IDS_KIND_TITLE);
}

void CPredictionWizardSelectPrediction::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (!activate)
        return;
    // Read at each showing, so the caller can set m_bCurrentRunEnabled after the pages have been
    // made.
    m_pKinds[2]->setEnabled(m_pPrediction->m_bCurrentRunEnabled != 0);
    m_pCurrentRunNote->setEnabled(m_pPrediction->m_bCurrentRunEnabled != 0);
    // Disabling a radio button does not uncheck it, so a current-run choice that is no longer
    // allowed is moved to the first kind; otherwise OnLeavePage would still store it.
    if (!m_pPrediction->m_bCurrentRunEnabled && m_pKinds[2]->isChecked())
        m_pKinds[0]->setChecked(true);
}

int CPredictionWizardSelectPrediction::OnLeavePage(BOOL forward)
{
    if (!forward)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (m_pKinds[i]->isChecked()) {
            // The kind must be stored before m_bLastPage is worked out below. That flag is set
            // again on each forward leave, so going back and choosing another kind reopens the
            // rest of the sequence.
            m_pPrediction->m_nPredictionKind = i;
            break;
        }
    // The current run needs no files: the wizard ends here.
    m_bLastPage = m_pPrediction->m_nPredictionKind == CPredictionWizard::kCurrentRun ? 1 : 0;
    return 0;
}

// --- parameters ---------------------------------------------------------------

CPredictionWizardSelectParameters::CPredictionWizardSelectParameters(CPredictionWizard* wizard)
    : CWizardDlgBase(IDD_PREDICTION_PARAMETERS, wizard), m_pPrediction(wizard)
{
    m_nHelpId = IDD_PREDICTION_PARAMETERS;
    resize(kPageWidth + 160, kPageHeight + 40);
    auto* layout = new QGridLayout(this);
    const int listIds[3] = {2772, 2774, 2780};
    const int browseIds[3] = {1543, 2778, 2784};
    // Pointers to the members themselves, so the loop below can create each list and store it in
    // m_pOvens, m_pProducts or m_pRecipes by column index.
    CFileListBox** lists[3] = {&m_pOvens, &m_pProducts, &m_pRecipes};
    const UINT headings[3] = {IDS_OVEN_HEADING, IDS_BOARD_HEADING, IDS_HEADING_TOLERANCE};
    m_pModeLabel = new QLabel(PageText(IDS_MODE_TOLERANCE), this);
    m_pModeLabel->setWordWrap(true);
    AddControl(m_pModeLabel, IDC_PREDICTION_MODE_LABEL);
    layout->addWidget(m_pModeLabel, 0, 0, 1, 3);
    // One pass builds one column: heading, list, browse button and create link in grid rows 1, 2,
    // 3 and 6. Row 4 is left for the previews, which are added after the loop and take the spare
    // height.
    for (int i = 0; i < 3; ++i) {
        auto* heading = new QLabel(PageText(headings[i]), this);
        // Only the third heading is kept, because it changes between tolerance curve and recipe
        // with the mode; FillRecipeList rewrites it.
        if (i == 2)
            m_pRecipeHeading = heading;
        layout->addWidget(heading, 1, i);
        // The ovens listed are those characterised (only they can predict).
        *lists[i] = i == 0   ? static_cast<CFileListBox*>(new CCharOvenFileListBox(this))
                    : i == 1 ? static_cast<CFileListBox*>(new CProductFileListBox(this))
                             : new CFileListBox(this);
        AddControl(*lists[i], listIds[i]);
        layout->addWidget(*lists[i], 2, i);
        m_pBrowse[i] = new QPushButton(PageText(IDS_BROWSE), this);
        AddControl(m_pBrowse[i], browseIds[i]);
        layout->addWidget(m_pBrowse[i], 3, i);
        // The column index is captured by value, since i is gone by the time the button is
        // clicked.
        connect(m_pBrowse[i], &QPushButton::clicked, this, [this, i] { Browse(i); });
        m_pCreate[i] = new QPushButton(LinkText(kPredictionCreateTitles[i], kPredictionCreateDescriptions[i]), this);
        m_pCreate[i]->setFlat(true);
        m_pCreate[i]->setCursor(Qt::PointingHandCursor);
        AddControl(m_pCreate[i], kPredictionCreateIds[i]);
        layout->addWidget(m_pCreate[i], 6, i);
        connect(m_pCreate[i], &QPushButton::clicked, this, [this, i] { CreateFile(i); });
    }
    m_pWindow = new CGNodedPcbWindow(FALSE);
    m_pWindow->setParent(this);
    m_pWindow->setObjectName(QStringLiteral("PCBWindowOverview"));
    m_pWindow->setMinimumHeight(150);
    m_pWindow->SetShowProbes(1);
    m_pWindow->SetShowGrid(0);
    // Grey, also while no board is chosen.
    m_pWindow->SetBackgroundColour(kPredictionBoardBackground);
    AddControl(m_pWindow, 1658);
    m_pWindow->SetLButtonUpCallback(CFunctionMemberPtr::Ignoring([this] { return OnProductPreviewClick(); }));
    // A product without a node model shows on its probe map in the board's
    // place.
    m_pProbeMap = new CProbeMapEditor(this, 0);
    m_pProbeMap->SetDisplayFlag(1);
    m_pProbeMap->setMinimumHeight(150);
    m_pProbeMap->SetClickCallback([this](int, CProbeMapEditor*, const SProbeMapEvent&) { OnProductPreviewClick(); });
    m_pProbeMap->hide();
    // Oven, board and curve (or the recipe's summary) side by side.
    m_pOvenArea = new QWidget(this);
    AddControl(m_pOvenArea, IDC_PREDICTION_OVEN_AREA);
    m_pOvenArea->setMinimumHeight(150);
    // Each preview fills its place as the page is sized.
    (new QVBoxLayout(m_pOvenArea))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pOvenArea, 4, 0);
    // The board window and the probe map share grid cell (4, 1); OnProductSelected hides one when
    // it shows the other. The tolerance area and the recipe summary share cell (4, 2) in the same
    // way of layout.
    layout->addWidget(m_pWindow, 4, 1);
    layout->addWidget(m_pProbeMap, 4, 1);
    m_pToleranceArea = new QWidget(this);
    AddControl(m_pToleranceArea, IDC_PREDICTION_TOLERANCE_AREA);
    (new QVBoxLayout(m_pToleranceArea))->setContentsMargins(0, 0, 0, 0);
    m_pToleranceNote = new QLabel(PageText(IDS_NO_TOLERANCE_CURVE), m_pToleranceArea);
    m_pToleranceNote->setAlignment(Qt::AlignCenter);
    m_pToleranceNote->setWordWrap(true);
    m_pToleranceArea->layout()->addWidget(m_pToleranceNote);
    layout->addWidget(m_pToleranceArea, 4, 2);
    layout->setRowStretch(4, 1);
    m_pSummary = new CGXGrid(this);
    AddControl(m_pSummary, 2797);
    m_pSummary->Initialize();
    m_pSummary->SetRowCount(0);
    m_pSummary->SetColCount(1);
    m_pSummary->HideRows(0, 0);
    // Column 0, normally the grid's header column, is kept visible because the summary uses it for
    // the row titles; header row 0 is hidden. Data rows therefore start at 1 and data columns at
    // 0.
    m_pSummary->HideCols(0, 0, FALSE);
    m_pSummary->EnableCellSelection(FALSE);
    m_pSummary->EnableColSizing(FALSE);
    m_pSummary->EnableRowSizing(FALSE);
    m_pSummary->setMinimumHeight(110);
    m_pSummary->hide();
    layout->addWidget(m_pSummary, 4, 2);
    // Connected only now, when the widgets that the handlers touch exist. Filling a list below can
    // change its current row and so run a handler while the constructor is still working.
    connect(m_pProducts, &QListWidget::currentRowChanged, this, [this] { OnProductSelected(); });
    connect(m_pOvens, &QListWidget::currentRowChanged, this, [this] { OnOvenSelected(); });
    connect(m_pRecipes, &QListWidget::currentRowChanged, this, [this] { OnRecipeSelected(); });
    // Without options the page still opens, but the oven and product lists stay empty and the
    // browse buttons stay visible. The third list is not filled here, as its content depends on
    // the mode, which is known only when the page is activated.
    if (CGlobalOptions* options = wizard->GetOptions()) {
        static_cast<CCharOvenFileListBox*>(m_pOvens)->FillCharacterizedOvens(
            options->GetOvenDir(), ListPattern(IDS_OVEN_PATTERN, "*.ovn"), options->GetSearchSubOvenDir(), 1, 1, 1);
        // Every plain product when the options say so, else only boards
        // with a complete board model.
        auto* products = static_cast<CProductFileListBox*>(m_pProducts);
        if (options->GetShowAllProductsInPrediction() == 1) {
            // Type 0 is the plain product; the product check in Browse accepts the same type under
            // this option, so the list and the file dialog offer the same products.
            CUIntArray plain;
            plain.Add(0);
            products->FillListByProductType(options->GetProductDir(), ListPattern(IDS_PRODUCT_PATTERN, "*.prd"),
                                            options->GetSearchSubProductDir(), 1, &plain);
        } else {
            products->FillListByBoardModel(options->GetProductDir(), ListPattern(IDS_PRODUCT_PATTERN, "*.prd"),
                                           options->GetSearchSubProductDir(), true, 1);
        }
        m_pBrowse[kBrowseOven]->setVisible(options->GetFixOvenDir() != 1);
        m_pBrowse[kBrowseProduct]->setVisible(options->GetFixProductDir() != 1);
        m_pBrowse[kBrowseRecipe]->setVisible(options->GetFixToleranceDir() != 1);
    }
}

CPredictionWizardSelectParameters::~CPredictionWizardSelectParameters()
{
    // The window and the probe map are child widgets, which Qt deletes in the base destructor,
    // after this class's own members are gone. They must drop the board here, or they would be
    // left with a pointer to a destroyed one.
    m_pWindow->SetProduct(nullptr, 0, 0);
    m_pProbeMap->SetProduct(nullptr, 0, nullptr);
    // The previews go before what they draw.
    m_pTolerancePreview.reset();
    m_pOvenPreview.reset();
}

void CPredictionWizardSelectParameters::ShowOvenPreview()
{
    // The old preview goes first in every case, so with no oven loaded the area is simply left
    // empty.
    m_pOvenPreview.reset();
    if (!m_pOven)
        return;
    // The preview draws a process file and not a bare oven, so one file is made on first use and
    // kept; each new oven is put into the same file.
    if (!m_pPreviewFile)
        m_pPreviewFile = std::make_unique<CProcessFile>();
    // The file only borrows the oven, whose owner is m_pOven. Clearing the ownership flag keeps
    // the file from freeing it a second time.
    m_pPreviewFile->SetOven(m_pOven.get(), 0);
    m_pPreviewFile->SetOwnsOven(0);
    // The preview of the oven's kind: a batch oven, a wave-solder machine or
    // a conveyor oven.
    m_pOvenPreview = MakeOvenPreviewByType(m_pOven->GetOvenTypeCode());
    m_pOvenPreview->SetTitle(std::string());
    // Width and height are held to at least 1, as the area may not have been laid out yet; the
    // area's layout sizes the preview afterwards.
    m_pOvenPreview->Create(m_pOvenArea, CRect(0, 0, std::max(1, m_pOvenArea->width()), std::max(1, m_pOvenArea->height())));
    m_pOvenPreview->setProperty("controlId", IDC_PREDICTION_OVEN_PREVIEW);
    m_pOvenPreview->SetProcessFile(m_pPreviewFile.get());
    m_pOvenPreview->SetOnClick([this](CGraphPreview*) { OnOvenPreviewClick(); });
    m_pOvenArea->layout()->addWidget(m_pOvenPreview.get());
    m_pOvenPreview->show();
}

int CPredictionWizardSelectParameters::OnOvenPreviewClick()
{
    // The file outlives the preview when no oven is loaded, so the preview has to be tested as
    // well: only while it exists does the file refer to the current oven.
    if (!m_pOvenPreview || !m_pPreviewFile)
        return 0;
    CLargePreviewerDlg::EnlargeOvenPreview(this, m_pOvenPreview.get(), m_pPreviewFile.get());
    return 1;
}

int CPredictionWizardSelectParameters::OnTolerancePreviewClick()
{
    // Returns 0 when there is nothing to enlarge and 1 once the dialog has been shown; the
    // preview's click handler ignores the result.
    if (!m_pTolerancePreview || !m_pCurve)
        return 0;
    CLargePreviewerDlg previewer(this, 1);
    previewer.SetToleranceCurve(m_pCurve.get());
    previewer.ShowTolerancePreview();
    previewer.DoModal();
    return 1;
}

int CPredictionWizardSelectParameters::OnProductPreviewClick()
{
    if (!m_pBoard)
        return 0;
    // The enlarged view draws the product of a process file that only
    // borrows it.
    CProcessFile file;
    file.SetProduct(m_pBoard.get());
    file.SetOwnsProduct(0);
    CLargePreviewerDlg previewer(this, 1);
    previewer.SetProcessFile(&file);
    // Stays 0 for a node-model board that is not complete. A product without a node model skips
    // that check and opens on its probe map instead.
    int opened = 0;
    if (m_pBoard->IsNodeModelEnabled()) {
        // A board missing its board data, nodes or model has nothing to
        // enlarge.
        if (HasCompleteBoardModel(*m_pBoard)) {
            previewer.ShowPcbWindow(0, nullptr);
            previewer.DoModal();
            opened = 1;
        }
        // Done whether or not the dialog opened, so that the small board window on the page is
        // brought up to date after the click.
        m_pWindow->UpdateScene(0);
    } else {
        previewer.ShowProbeMapEditor(0, 1);
        previewer.DoModal();
        opened = 1;
    }
    file.SetProduct(nullptr);
    return opened;
}

void CPredictionWizardSelectParameters::ShowTolerancePreview(const CString& path)
{
    // The file is read into a new curve, so a failed load leaves m_pCurve as it was. The hidden
    // preview may still refer to that curve, which is why it is not released on the failure path.
    auto curve = std::make_unique<CToleranceCurve>();
    if (path.IsEmpty() || !LoadToleranceCurve(curve.get(), path, 0)) {
        if (m_pTolerancePreview)
            m_pTolerancePreview->hide();
        UpdateToleranceNote();
        return;
    }
    // The preview is made once, with the first curve that loads, and reused afterwards by hiding,
    // showing and giving it another curve.
    if (!m_pTolerancePreview) {
        m_pTolerancePreview = std::make_unique<CGTolerancePreview>();
        if (const IAppServices* app = GetAppServices())
            m_pTolerancePreview->SetUnitsFormatter(app->GetUnitsFormatter());
        m_pTolerancePreview->Create(m_pToleranceArea, CRect(0, 0, std::max(1, m_pToleranceArea->width()),
                                                            std::max(1, m_pToleranceArea->height())));
        m_pTolerancePreview->setProperty("controlId", IDC_PREDICTION_TOLERANCE_PREVIEW);
        m_pTolerancePreview->SetOnClick([this](CGraphPreview*) { OnTolerancePreviewClick(); });
        m_pToleranceArea->layout()->addWidget(m_pTolerancePreview.get());
    }
    // The preview is given the new curve before the old one is freed by the move below. In the
    // other order it would hold a pointer to a destroyed curve for a moment.
    m_pTolerancePreview->SetToleranceCurve(curve.get());
    m_pCurve = std::move(curve);
    m_pTolerancePreview->show();
    UpdateToleranceNote();
}

void CPredictionWizardSelectParameters::UpdateToleranceNote()
{
    // isHidden asks whether the preview itself was hidden. isVisible would also be false while the
    // page is not on screen, and the note would then be switched on beside a curve that is there.
    const bool curveShown = m_pTolerancePreview && !m_pTolerancePreview->isHidden();
    m_pToleranceNote->setVisible(m_bToleranceMode && !curveShown);
}

CString CPredictionWizardSelectParameters::GetPageTitle()
{
    return LoadWizardString(IDS_PARAMETERS_TITLE);
}

void CPredictionWizardSelectParameters::FillRecipeList()
{
    CGlobalOptions* options = m_pPrediction->GetOptions();
    // The heading, mode text and third link are set before the test for options, so the wording
    // follows the mode even when there is no folder to list.
    m_pRecipeHeading->setText(PageText(m_bToleranceMode ? IDS_HEADING_TOLERANCE : IDS_HEADING_RECIPE));
    m_pModeLabel->setText(PageText(m_bToleranceMode ? IDS_MODE_TOLERANCE : IDS_MODE_RECIPE));
    m_pCreate[kBrowseRecipe]->setText(m_bToleranceMode ? LinkText(kPredictionCreateTitles[2], kPredictionCreateDescriptions[2])
                                                        : LinkText(kPredictionNewRecipeTitle, kPredictionNewRecipeDescription));
    if (options == nullptr)
        return;
    // The same list widget serves both modes, each with its own folder, pattern and subfolder
    // option. Filling it replaces the files of the other mode, so callers run OnRecipeSelected
    // afterwards to bring the preview or summary into line.
    if (m_bToleranceMode)
        m_pRecipes->Fill(options->GetToleranceDir(), ListPattern(IDS_TOLERANCE_PATTERN, "*.tol"),
                         options->GetSearchSubToleranceDir(), true);
    else
        m_pRecipes->Fill(options->GetRecipeDir(), ListPattern(IDS_RECIPE_PATTERN, "*.rcx"),
                         options->GetSearchSubRecipeDir(), true);
}

void CPredictionWizardSelectParameters::OnActivatePage(BOOL activate, BOOL forward)
{
    // Going backwards does nothing in either role: leaving stores no paths, and returning keeps
    // the lists and selections as they stand.
    if (!forward)
        return;
    if (!activate) {
        // Leaving forwards: the choices go to the wizard.
        m_pPrediction->SetOvenPath(m_pOvens->GetSelectedFileName());
        // Only the path that belongs to the current mode is written next; the wizard's other path
        // keeps its earlier value.
        m_pPrediction->SetProductPath(m_pProducts->GetSelectedFileName());
        if (m_bToleranceMode)
            m_pPrediction->SetToleranceCurvePath(m_pRecipes->GetSelectedFileName());
        else
            m_pPrediction->SetRecipePath(m_pRecipes->GetSelectedFileName());
        // Must follow the calls above, since it reads the oven and curve paths from the wizard. A
        // FALSE return is ignored: the speeds then keep their former values, which are 0.0 at the
        // start.
        m_pPrediction->CalculateDefaultLineSpeed();
        return;
    }
    const int tolerance = m_pPrediction->m_nPredictionKind == CPredictionWizard::kRecipeSearch ? 1 : 0;
    // True on the first showing and whenever the kind was switched between search and another
    // kind. Otherwise the third list is not refilled, and a file the user picked earlier stays
    // selected.
    const bool changed = tolerance != m_bToleranceMode || !m_bFilled;
    m_bToleranceMode = tolerance;
    // A search goes on to further pages, while a recipe prediction has all it needs here, so this
    // page offers Finish in place of Next.
    if (CWizard* wizard = GetWizard()) {
        wizard->EnableNext(m_bToleranceMode ? TRUE : FALSE);
        wizard->ShowFinish(m_bToleranceMode ? FALSE : TRUE);
    }
    if (CGlobalOptions* options = m_pPrediction->GetOptions())
        m_pBrowse[kBrowseRecipe]->setVisible(options->GetFixToleranceDir() != 1);
    if (changed)
        FillRecipeList();
    if (!m_bFilled) {
        // On the first showing the two lists may already have a selection from the constructor's
        // fill, so their files are loaded here without waiting for the user to change a row.
        OnOvenSelected();
        OnProductSelected();
    }
    if (changed)
        OnRecipeSelected();
    // Set last, because both the changed test and the first-time block above depend on its old
    // value.
    m_bFilled = 1;
}

void CPredictionWizardSelectParameters::CreateFile(int which)
{
    // The callback comes from the application; without one the create links do nothing.
    if (!m_pPrediction->m_createFile)
        return;
    // In recipe mode the third link makes a recipe for the chosen oven.
    const int kind = which == kBrowseRecipe && !m_bToleranceMode ? 3 : which;
    CFileListBox* lists[3] = {m_pOvens, m_pProducts, m_pRecipes};
    // Taken before the other wizard runs and passed for every kind, though it is meant for a new
    // recipe. It is empty when no oven is selected.
    const CString oven = m_pOvens->GetSelectedFileName();
    // Out of sight while the other wizard runs, still in its own modal loop:
    // a dialog's hide() would end that loop and the wizard with it.
    m_pPrediction->QWidget::setVisible(false);
    const CString path = m_pPrediction->m_createFile(kind, oven);
    m_pPrediction->QWidget::setVisible(true);
    // An empty path means no file was made, so the lists and previews stay untouched.
    if (path.IsEmpty())
        return;
    // The handler is called outright below, because Qt's currentRowChanged is not emitted when the
    // row stays the same, as can happen when the file was already the selected one.
    lists[which]->AddFile(static_cast<const char*>(path), true);
    if (which == kBrowseOven)
        OnOvenSelected();
    else if (which == kBrowseProduct)
        OnProductSelected();
    else
        OnRecipeSelected();
}

void CPredictionWizardSelectParameters::OnOvenSelected()
{
    // The preview lets go of the oven before it goes.
    m_pOvenPreview.reset();
    m_pOven.reset();
    // Both the preview and the oven are gone by now, so an empty selection or a file that fails to
    // load leaves the page with no oven.
    const CString path = m_pOvens->GetSelectedFileName();
    if (!path.IsEmpty()) {
        auto oven = std::make_unique<CCharacterizedOven>();
        // The oven becomes the page's own only after a successful load; a partly read one is
        // dropped with the local pointer.
        if (LoadOven(oven.get(), path, 0, 0))
            m_pOven = std::move(oven);
    }
    ShowOvenPreview();
    // The summary's fit row depends on the oven.
    if (!m_bToleranceMode)
        FillRecipeSummary();
}

void CPredictionWizardSelectParameters::OnRecipeSelected()
{
    // Dropped before anything else, so in tolerance mode, or when the load below fails, no recipe
    // from an earlier selection remains for the summary or the final check.
    m_pRecipe.reset();
    if (m_bToleranceMode)
        ShowTolerancePreview(m_pRecipes->GetSelectedFileName());
    else if (m_pTolerancePreview)
        m_pTolerancePreview->hide();
    UpdateToleranceNote();
    if (!m_bToleranceMode) {
        const CString path = m_pRecipes->GetSelectedFileName();
        if (!path.IsEmpty()) {
            auto recipe = std::make_unique<CReflowRecipe>();
            // As with the oven, only a recipe that loads is kept. A null m_pRecipe thus means
            // nothing is selected, the file could not be read or the page is in tolerance mode.
            if (LoadRecipe(recipe.get(), path, 0, 0)) {
                recipe->SetFilePath(path);
                m_pRecipe = std::move(recipe);
            }
        }
    }
    // Called in both modes: in tolerance mode, or without a recipe, it empties and hides the grid.
    FillRecipeSummary();
}

bool CPredictionWizardSelectParameters::RecipeFitsOven() const
{
    // False also when the oven or the recipe is missing, so a caller that wants to report a misfit
    // has to make sure that both are there first.
    return m_pOven && m_pRecipe && m_pOven->CheckRecipe(*m_pRecipe, 0) != 0;
}

void CPredictionWizardSelectParameters::FillRecipeSummary()
{
    CGXGrid* grid = m_pSummary;
    // The summary belongs to recipe mode. Clearing the rows as well as hiding the grid leaves no
    // old values behind for the next recipe.
    if (m_bToleranceMode || !m_pRecipe) {
        grid->SetRowCount(0);
        grid->hide();
        return;
    }
    const CUnitsFormatter* units = SpeedUnits();
    const COvenSettings& settings = m_pRecipe->GetOvenSettings();
    const int zones = settings.GetZoneCount();
    // The rows are collected first, as title and value, because their number varies: with inner
    // zones there are five, without them three, and a misfit adds one more at the end.
    std::vector<std::pair<CString, CString>> rows;
    rows.emplace_back(LoadWizardString(IDS_SUMMARY_NAME), m_pRecipe->GetName());
    // The speed is in the program's own unit. With a formatter it is shown in the user's unit;
    // without one the plain number is written with four decimals and no unit text.
    const double speed = m_pRecipe->GetLineSpeed().GetSpeed(0);
    CString unit;
    unit.Format(LoadWizardString(IDS_SUMMARY_SPEED_UNIT), units != nullptr ? units->GetSpeedUnitText().c_str() : "");
    CString speedText;
    if (units != nullptr)
        speedText = CString(units->FormatSpeed(speed).c_str());
    else
        speedText.Format("%.4f", speed);
    rows.emplace_back(LoadWizardString(IDS_SUMMARY_SPEED), speedText + " " + unit);
    // The one-based grid row of the message about missing inner zones, or 0 when that message is
    // not shown.
    int spanRow = 0;
    // At least three zones are needed, since the first and last are left out: a recipe with 9
    // zones is read from index 1 to 7, and the summary reports 9 - 2 = 7 zones.
    if (zones > 2) {
        // The inner zones: every zone but the entry and the exit, both
        // heaters of each.
        double highest = -1000.0;
        double lowest = 100000.0;
        for (int zone = 1; zone < zones - 1; ++zone) {
            CDegreesC first;
            CDegreesC second;
            settings.GetZoneTemperatures(zone, first, second);
            // The two temperatures of a zone count alike: inner zones at 150/160 and 240/235 give
            // a highest value of 240 and a lowest of 150.
            for (const double t : {first.GetCelsius(), second.GetCelsius()}) {
                highest = std::max(highest, t);
                lowest = std::min(lowest, t);
            }
        }
        const CString degrees = units != nullptr ? CString(units->GetTemperatureUnitText().c_str()) : CString("C");
        // Converts to the user's temperature unit before rounding to whole degrees; without a
        // formatter it writes the Celsius value. The unit text is captured by reference, which is
        // fine while the lambda is used only inside this block.
        auto temperature = [units, &degrees](double celsius) {
            CString text;
            text.Format("%.0f", units != nullptr ? units->ConvertTemperatureForDisplay(celsius) : celsius);
            return text + " " + degrees;
        };
        rows.emplace_back(LoadWizardString(IDS_SUMMARY_HIGHEST), temperature(highest));
        rows.emplace_back(LoadWizardString(IDS_SUMMARY_LOWEST), temperature(lowest));
        CString count;
        count.Format("%d", zones - 2);
        rows.emplace_back(LoadWizardString(IDS_SUMMARY_ZONES), count);
    } else {
        rows.emplace_back(LoadWizardString(IDS_SUMMARY_NO_INNER_ZONES), CString());
        // Taken right after the message was added, so the size is its one-based row: name, speed
        // and message make it 3.
        spanRow = static_cast<int>(rows.size());
    }
    // m_pOven is tested first because RecipeFitsOven is also false without an oven, and a missing
    // oven should not be reported as a misfit.
    const bool misfit = m_pOven && !RecipeFitsOven();
    if (misfit)
        rows.emplace_back(LoadWizardString(IDS_RECIPE_NOT_FOR_OVEN), CString());
    grid->SetRowCount(static_cast<ROWCOL>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The vector counts from 0 and the grid's data rows from 1, so entry 0 goes to row 1; the
        // same shift is used again where the widths are measured.
        const DWORD row = static_cast<DWORD>(i + 1);
        grid->SetCellValue(row, 0, rows[i].first);
        grid->SetCellValue(row, 1, rows[i].second);
    }
    // Joins both columns of one row for a message that has no value, on a light grey ground. The
    // text colour is the caller's: black for the missing zones, red for a recipe that does not
    // fit.
    const auto span = [grid](int row, COLORREF text) {
        grid->SetCoveredCellsRowCol(static_cast<ROWCOL>(row), 0, static_cast<ROWCOL>(row), 1);
        grid->SetStyleRange(CGXRange(static_cast<ROWCOL>(row), 0),
                            CGXStyle().SetInterior(RGB(0xE1, 0xE1, 0xE1)).SetTextColor(text));
    };
    if (spanRow > 0)
        span(spanRow, RGB(0, 0, 0));
    // The misfit row was added last, so the number of rows is also its row number.
    if (misfit)
        span(static_cast<int>(rows.size()), RGB(0xFF, 0, 0));
    grid->EnableCells(DWORD{1}, DWORD{0}, static_cast<DWORD>(rows.size()), DWORD{1}, BOOL{FALSE});
    // The titles as wide as the language pack says, wider where a title
    // would be cut in the grid's font; the values the rest.
    int titles = GetResourceListWidth(0, IDS_SUMMARY_COLUMN_WIDTHS, kSummaryTitleWidth);
    // Both stay 0 until a normal row is measured. The name and speed rows are never joined, so at
    // least two rows take part.
    int widestTitle = 0;
    int widestValue = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DWORD row = static_cast<DWORD>(i + 1);
        // A row joined across both columns is no title.
        if (static_cast<int>(row) == spanRow || (misfit && i + 1 == rows.size()))
            continue;
        widestTitle = std::max(widestTitle, CalcGridCellTextWidth(grid, row, 0, FALSE));
        widestValue = std::max(widestValue, CalcGridCellTextWidth(grid, row, 1, FALSE));
    }
    // The padding is added to the measured text and not to the language pack's width. A pack width
    // of 140 with a widest title of 150 gives 160.
    titles = std::max(titles, widestTitle + kSummaryCellPadding);
    grid->SetColWidth(0, 0, titles);
    // The values take the largest of three widths: the title column's, their own text with
    // padding, or what is left of the grid. With titles of 140, a widest value of 120 and a grid
    // 400 wide, that is the largest of 140, 130 and 256, so 256.
    grid->SetColWidth(1, 1, std::max({titles, widestValue + kSummaryCellPadding, grid->width() - titles - 4}));
    grid->show();
}

void CPredictionWizardSelectParameters::OnProductSelected()
{
    const CString path = m_pProducts->GetSelectedFileName();
    // Everything that refers to the old board lets go of it before it is destroyed: first the two
    // views, then the probe map source, which was built on the board, and last the board itself.
    m_pWindow->SetProduct(nullptr, 0, 0);
    m_pProbeMap->SetProduct(nullptr, 0, nullptr);
    m_pProbeMapSource.reset();
    m_pBoard.reset();
    auto board = std::make_unique<CNodedPcb>();
    // With nothing selected or an unreadable file m_pBoard stays null, which IsPageComplete takes
    // as no product chosen.
    if (path.IsEmpty() || !LoadNodedPcbFile(board.get(), static_cast<const char*>(path))) {
        m_pProbeMap->hide();
        return;
    }
    board->SetFilePath(path);
    m_pBoard = std::move(board);
    // A board with its node model enabled is shown in the board window even when that model is not
    // complete; the window then gets no product and just its grey background.
    if (m_pBoard->IsNodeModelEnabled()) {
        m_pProbeMap->hide();
        m_pWindow->show();
        if (HasCompleteBoardModel(*m_pBoard))
            m_pWindow->SetProduct(m_pBoard.get(), 1, 0);
        else
            m_pWindow->SetBackgroundColour(kPredictionBoardBackground);
        return;
    }
    // Any other product: its probe map.
    m_pWindow->hide();
    // The source wraps the board and supplies the image for the editor. It is kept in a member
    // because the editor goes on using it after this function returns.
    m_pProbeMapSource = std::make_unique<CProductProbeMap>(m_pBoard.get());
    m_pProbeMap->SetProduct(m_pProbeMapSource.get(), m_pBoard->GetProbeMapEntryCount(), m_pProbeMapSource->GetImage());
    m_pProbeMap->show();
}

void CPredictionWizardSelectParameters::Browse(int which)
{
    CGlobalOptions* options = m_pPrediction->GetOptions();
    CFileListBox* lists[3] = {m_pOvens, m_pProducts, m_pRecipes};
    CString path = lists[which]->GetSelectedFileName();
    // The dialog should start in the folder of the selected file, so the file name is cut off:
    // "C:/ovens/a.ovn" becomes "C:/ovens". With nothing selected the path stays empty.
    if (!path.IsEmpty())
        path = kalvix::ui::ToCString(QFileInfo(kalvix::ui::ToQString(path)).path());
    SFilePromptRequest request;
    request.filterId = which == kBrowseOven      ? IDS_PREDICTION_OVEN_FILTER
                       : which == kBrowseProduct ? IDS_PRODUCT_FILTER
                       : m_bToleranceMode        ? IDS_TOLERANCE_FILTER
                                                 : IDS_RECIPE_FILTER;
    // The request holds the address of the local path, so the same variable carries the starting
    // folder in and the chosen file out.
    request.path = &path;
    request.open = 1;
    request.preview = 0;
    request.folderKind = which == kBrowseOven      ? kFolderOvens
                         : which == kBrowseProduct ? kFolderProducts
                         : m_bToleranceMode        ? kFolderToleranceCurves
                                                   : kFolderRecipes;
    request.parent = this;
    request.options = options;
    // The kind of file each list takes, as the dialog checks and names it.
    if (which == kBrowseOven) {
        request.className = "CCharacterizedOven";
        request.rootPath = "Oven";
        request.kindNameId = IDS_OVEN_KIND;
        // Without options the folder counts as not fixed and subfolders are searched.
        request.fixedFolder = options != nullptr ? options->GetFixOvenDir() : 0;
        request.searchSubFolders = options != nullptr ? options->GetSearchSubOvenDir() : 1;
        // Only an oven whose characterisation is complete can predict.
        request.validator = [](const CString& candidate) { return ValidateCharacterisedOvenFile(candidate) != 0; };
    } else if (which == kBrowseProduct) {
        request.className = "CProduct";
        request.rootPath = "Product";
        request.kindNameId = IDS_PRODUCT_KIND;
        request.searchSubFolders = 1;
        // Copied into the validator, so the check rests on the option as it stood when the dialog
        // was opened.
        const bool anyProduct = options != nullptr && options->GetShowAllProductsInPrediction() == 1;
        request.validator = [anyProduct](const CString& candidate) {
            CNodedPcb board;
            // Each candidate is loaded in full to look at its type and model. A file that fails to
            // load is refused here without a message from this function, while a readable product
            // of the wrong type gets the warning below.
            if (!LoadNodedPcbFile(&board, static_cast<const char*>(candidate)))
                return false;
            // The same rule as the constructor's list: with the option on, a product of type 0
            // will do; otherwise the board model has to be complete.
            const bool usable = anyProduct ? board.GetProductType() == 0 : HasCompleteBoardModel(board);
            if (!usable)
                Warn(IDS_PRODUCT_OF_ANOTHER_TYPE);
            return usable;
        };
    } else if (m_bToleranceMode) {
        request.className = "CToleranceCurve";
        request.rootPath = "ToleranceCurves\\ToleranceCurve0";
        request.kindNameId = IDS_TOLERANCE_KIND;
        request.searchSubFolders = 1;
    } else {
        request.className = "CRecipe";
        request.rootPath = "Recipe";
        request.kindNameId = IDS_RECIPE_KIND;
        request.searchSubFolders = 1;
    }
    // When the prompt is cancelled or fails, the list, selection and previews stay as they were.
    if (!PromptFileName(request))
        return;
    // The selection handler is called directly afterwards, because adding a file need not change
    // the current row, and the file would then not be loaded.
    lists[which]->AddFile(static_cast<const char*>(path), true);
    if (which == kBrowseOven)
        OnOvenSelected();
    else if (which == kBrowseProduct)
        OnProductSelected();
    else
        OnRecipeSelected();
}

int CPredictionWizardSelectParameters::IsPageComplete(BOOL isCurrent)
{
    // Only the page on show is checked; any other reports itself complete and does not hold up the
    // wizard.
    if (!isCurrent)
        return 1;
    // The checks run from the general to the particular and stop at the first failure, so the user
    // sees one message at a time. m_pBoard is tested beside the selection, as a selected product
    // file may have failed to load.
    if (m_pOvens->GetSelectedFileName().IsEmpty() || m_pProducts->GetSelectedFileName().IsEmpty() ||
        m_pRecipes->GetSelectedFileName().IsEmpty() || !m_pBoard) {
        Warn(IDS_NOTHING_CHOSEN);
        return 0;
    }
    // Applies in both modes, and also when the options list every plain product: such a product
    // can be selected and viewed, but it does not get past this page without a complete board
    // model.
    if (!HasCompleteBoardModel(*m_pBoard)) {
        Warn(IDS_BOARD_WITHOUT_MODEL);
        return 0;
    }
    // At least one probe entry is required; a board with none is refused even if its model is
    // complete.
    if (m_pBoard->GetProbeMapEntryCount() < 1) {
        Warn(IDS_BOARD_WITHOUT_PROBES);
        return 0;
    }
    // The search aims at the curve's target profile: a curve made without
    // one (its regions and their limits) cannot be searched for.
    if (m_bToleranceMode && !CTargetProfileConstruction::LoadEditParameters(m_pRecipes->GetSelectedFileName())) {
        Warn(IDS_CURVE_WITHOUT_TARGET_PROFILE);
        return 0;
    }
    if (!m_bToleranceMode) {
        // In recipe mode both files must also have loaded, not just be selected. Testing this
        // first means that a false answer from RecipeFitsOven below is a real misfit.
        if (!m_pOven || !m_pRecipe) {
            Warn(IDS_NOTHING_CHOSEN);
            return 0;
        }
        if (!RecipeFitsOven()) {
            Warn(IDS_RECIPE_NOT_FOR_OVEN);
            return 0;
        }
    }
    return 1;
}

// --- search or calculate --------------------------------------------------------

CPredictionWizardSelectRecipeSearch::CPredictionWizardSelectRecipeSearch(CPredictionWizard* wizard)
    : CWizardDlgBase(IDD_PREDICTION_SEARCH, wizard), m_pPrediction(wizard)
{
    m_nHelpId = IDD_PREDICTION_SEARCH;
    resize(kPageWidth, kPageHeight / 2);
    auto* layout = new QVBoxLayout(this);
    m_pFolder = new QRadioButton(PageText(IDS_SEARCH_FOLDER), this);
    AddControl(m_pFolder, 2806);
    layout->addWidget(m_pFolder);
    m_pCalculate = new QRadioButton(PageText(IDS_SEARCH_CALCULATE), this);
    AddControl(m_pCalculate, 2807);
    layout->addWidget(m_pCalculate);
    layout->addStretch(1);
    m_pCalculate->setChecked(true);
    // The clicked signal comes from the user only; the setChecked call above does not raise it, so
    // the buttons of the wizard are first set by OnActivatePage.
    connect(m_pFolder, &QRadioButton::clicked, this, [this] { ApplyChoice(); });
    connect(m_pCalculate, &QRadioButton::clicked, this, [this] { ApplyChoice(); });
}

CString CPredictionWizardSelectRecipeSearch::GetPageTitle()
{
    return LoadWizardString(IDS_SEARCH_TITLE);
}

int CPredictionWizardSelectRecipeSearch::GetNextChoice()
{
    // Picks between the two followers that DefineSequence gives this page: 0 leads to the recipe
    // folder, 1 to the line speed for a recipe that is to be calculated.
    return m_pCalculate->isChecked() ? 1 : 0;
}

int CPredictionWizardSelectRecipeSearch::HideFinish()
{
    // The condition covers both tests joined by the or: without options, or with the folder fixed,
    // the answer is 0, otherwise 1. The null test is needed because IsRecipeFolderFixed is false
    // when there are no options.
    return m_pPrediction->GetOptions() == nullptr || m_pPrediction->IsRecipeFolderFixed() ? 0 : 1;
}

void CPredictionWizardSelectRecipeSearch::ApplyChoice()
{
    CWizard* wizard = GetWizard();
    if (wizard == nullptr)
        return;
    // With the folder fixed a folder search ends here.
    const bool endsHere = m_pFolder->isChecked() && m_pPrediction->IsRecipeFolderFixed();
    // Next and Finish always take opposite states, so one way on is offered for each choice. The
    // fixed folder needs no page of its own, since DefineSequence has already stored it in the
    // wizard.
    wizard->EnableNext(endsHere ? FALSE : TRUE);
    wizard->ShowFinish(endsHere ? TRUE : FALSE);
}

void CPredictionWizardSelectRecipeSearch::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    // Applied at each showing in both directions, because the pages before and after this one set
    // the same wizard buttons for themselves.
    if (activate)
        ApplyChoice();
}

int CPredictionWizardSelectRecipeSearch::OnLeavePage(BOOL /*forward*/)
{
    // Stored on leaving either way, so the wizard holds the current choice even when the user goes
    // back.
    m_pPrediction->SetCalculateRecipe(m_pFolder->isChecked() ? 0 : 1);
    return 0;
}

// --- recipe folder ---------------------------------------------------------------

CPredictionWizardSelectRecipeFolder::CPredictionWizardSelectRecipeFolder(CPredictionWizard* wizard)
    : CWizardDlgBase(IDD_PREDICTION_FOLDER, wizard), m_pPrediction(wizard)
{
    resize(kPageWidth, kPageHeight);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_pFolderDisplay = new QLabel(this);
    AddControl(m_pFolderDisplay, 2030);
    row->addWidget(m_pFolderDisplay, 1);
    m_pBrowse = new QPushButton(PageText(IDS_BROWSE), this);
    AddControl(m_pBrowse, 5242);
    row->addWidget(m_pBrowse);
    layout->addLayout(row);
    m_pRecipes = new CRecipeFileListBox(this);
    AddControl(m_pRecipes, 2996);
    layout->addWidget(m_pRecipes, 1);
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

void CPredictionWizardSelectRecipeFolder::OnBrowse()
{
    // Opens on the folder shown now; a cancelled dialog leaves both the folder and the list alone.
    CFolderDialog dialog(m_strFolder, 0, this);
    if (dialog.DoModal() == IDOK)
        SetFolder(dialog.GetFolder());
}

CString CPredictionWizardSelectRecipeFolder::GetPageTitle()
{
    return LoadWizardString(IDS_FOLDER_TITLE);
}

void CPredictionWizardSelectRecipeFolder::SetFolder(const CString& folder)
{
    // The full path is also set as the tooltip, since the label may be too narrow for it.
    m_strFolder = folder;
    m_pFolderDisplay->setText(kalvix::ui::ToQString(folder));
    m_pFolderDisplay->setToolTip(kalvix::ui::ToQString(folder));
    // Only recipes the oven can run are searched; an oven that does not
    // load leaves one zone, so nothing is listed.
    auto oven = std::make_unique<CCharacterizedOven>();
    // The oven is read again for each folder, so the list fits the oven chosen last, even after a
    // trip back to the parameters page. An empty path skips the load.
    const bool loaded = !m_pPrediction->GetOvenPath().IsEmpty() && LoadOven(oven.get(), m_pPrediction->GetOvenPath(), 0, 0);
    const int zones = loaded ? oven->GetZoneCount(1, 1) : 1;
    // The oven is passed along even when it did not load; the zone count of 1 is then what keeps
    // recipes out. It is a local object and is destroyed when this function ends.
    m_pRecipes->FillListByZoneCount(folder, ListPattern(IDS_RECIPE_PATTERN, "*.rcx"), 0, true, zones, 1, oven.get(), 0);
}

void CPredictionWizardSelectRecipeFolder::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (!activate)
        return;
    // Each showing starts again from the recipe folder of the options: a
    // folder browsed to earlier is not kept.
    if (CGlobalOptions* options = m_pPrediction->GetOptions())
        SetFolder(options->GetRecipeDir());
    if (CWizard* wizard = GetWizard())
        wizard->EnableNext(FALSE);
}

int CPredictionWizardSelectRecipeFolder::OnLeavePage(BOOL /*forward*/)
{
    // The only place where a browsed folder reaches the wizard; until then it lives in m_strFolder
    // alone.
    m_pPrediction->SetRecipeFolder(m_strFolder);
    return 0;
}

// --- line speed -------------------------------------------------------------------

CPredictionWizardSpecifyLineSpeed::CPredictionWizardSpecifyLineSpeed(CPredictionWizard* wizard)
    : CWizardDlgBase(IDD_PREDICTION_LINE_SPEED, wizard), m_pPrediction(wizard)
{
    m_nHelpId = IDD_PREDICTION_LINE_SPEED;
    resize(kPageWidth, kPageHeight / 2);
    auto* layout = new QGridLayout(this);
    const int captionIds[3] = {2798, 2799, 2802};
    // The captions stay empty here, because their text contains the speed unit and is filled in
    // when the page is activated.
    for (int i = 0; i < 3; ++i) {
        m_pCaptions[i] = new QLabel(this);
        AddControl(m_pCaptions[i], captionIds[i]);
        layout->addWidget(m_pCaptions[i], i, 0);
    }
    m_pMinimum = new QLabel(this);
    AddControl(m_pMinimum, 2800);
    layout->addWidget(m_pMinimum, 0, 1);
    m_pMaximum = new QLabel(this);
    AddControl(m_pMaximum, 2801);
    layout->addWidget(m_pMaximum, 1, 1);
    m_pEdit = new QLineEdit(this);
    AddControl(m_pEdit, IDC_LINE_SPEED);
    layout->addWidget(m_pEdit, 2, 1);
    layout->setRowStretch(3, 1);
}

CString CPredictionWizardSpecifyLineSpeed::GetPageTitle()
{
    return LoadWizardString(IDS_SPEED_TITLE);
}

const CUnitsFormatter& CPredictionWizardSpecifyLineSpeed::Units()
{
    const CUnitsFormatter* units = SpeedUnits();
    // Unlike SpeedUnits this always yields a formatter, so the page can use the result without a
    // null test.
    return units != nullptr ? *units : CUnitsExchange::Formatter();
}

void CPredictionWizardSpecifyLineSpeed::OnActivatePage(BOOL activate, BOOL forward)
{
    // Set up only when entered going forwards; any other call leaves the text in the field and the
    // warning bounds as they are.
    if (!activate || !forward)
        return;
    const CUnitsFormatter& units = Units();
    const CString unit(units.GetSpeedUnitText().c_str());
    const UINT captions[3] = {IDS_SPEED_MINIMUM, IDS_SPEED_MAXIMUM, IDS_SPEED_VALUE};
    for (int i = 0; i < 3; ++i)
        m_pCaptions[i]->setText(kalvix::ui::ToQString(FillWizardFormat(LoadWizardString(captions[i]), {unit})));
    // Relies on CalculateDefaultLineSpeed having run when the parameters page was left, which
    // stores the speed and its minimum and maximum together.
    const double speed = m_pPrediction->GetLineSpeed();
    // The bounds are kept in the program's unit for DoDataExchange: a speed of 0.01 mm/ms gives
    // 0.005 and 0.015. A speed outside them brings up a question, not a refusal.
    m_dLowerWarning = 0.5 * speed;
    m_dUpperWarning = 1.5 * speed;
    // The view refers to a string that lasts only to the end of this statement, so it is converted
    // at once and must not be kept in a variable.
    m_pMinimum->setText(kalvix::ui::ToQString(std::string_view(units.FormatSpeed(m_pPrediction->GetMinimumLineSpeed()))));
    m_pMaximum->setText(kalvix::ui::ToQString(std::string_view(units.FormatSpeed(m_pPrediction->GetMaximumLineSpeed()))));
    // The field is written as it is read back: in the user's speed unit.
    m_pEdit->setText(kalvix::ui::ToQString(std::string_view(units.WriteLineSpeedField(speed, false, 0))));
    if (CWizard* wizard = GetWizard())
        wizard->EnableNext(FALSE);
}

void CPredictionWizardSpecifyLineSpeed::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // Only the reading direction is handled here; the field is filled by OnActivatePage.
    if (!pDX->m_bSaveAndValidate)
        return;
    // Read into a local, so the wizard's speed changes only after every check below has passed.
    double speed = m_pPrediction->GetLineSpeed();
    CUnitsExchange::DDX_LineSpeed(pDX, IDC_LINE_SPEED, speed);
    // The product's own limits are applied before the question about unusual speeds, and only if
    // the formatter has such limits.
    if (const CProductLimits* limits = Units().GetProductLimits())
        CUnitsExchange::DDV_LineSpeed(pDX, speed, limits->GetMinimumLineSpeed(), limits->GetMaximumLineSpeed());
    // A speed on a warning bound passes (the field shows rounded values).
    const double slack = 1e-9 + std::abs(Units().ConvertLineSpeedFromDisplay(0.0005, false, 0));
    // The slack is 0.0005 of a display unit turned into the program's unit. If the display is in
    // m/min that is about 0.0000083 mm/ms, so with a lower bound of 0.005 a speed of 0.004995
    // passes without a question and 0.0049 does not.
    if ((speed < m_dLowerWarning - slack || speed > m_dUpperWarning + slack) &&
        AfxMessageBox(LoadWizardString(IDS_SPEED_WARNING), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        // The field is named before Fail so that the focus can return to it. Fail leaves the
        // exchange, as it does in MFC, so a speed the user declines is not stored.
        pDX->PrepareEditCtrl(IDC_LINE_SPEED);
        pDX->Fail();
    }
    m_pPrediction->SetLineSpeed(speed);
}

int CPredictionWizardSpecifyLineSpeed::IsPageComplete(BOOL isCurrent)
{
    if (!isCurrent)
        return 1;
    // Reading the field runs DoDataExchange, which checks the speed and stores it in the wizard. A
    // failed exchange returns 0 and keeps the user on this page.
    return UpdateData(TRUE) ? 1 : 0;
}
