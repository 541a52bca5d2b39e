/*
 * Shows the analyses a recipe can have as a tick list and tells the wizard which page comes next.
 * CalculationsHubRows works out the rows, each with its position in the product family's page
 * sequence; Rebuild puts them into the grid and keeps the positions in m_successors, from which
 * GetNextChoice answers. Two integers owned by the caller steer OnActivatePage: one asks for a
 * rebuild, the other reports a return from an analysis page, which ticks the row and moves to the
 * next open one. The page can also load the recipe's analysis settings from a file and save them
 * to one.
 */
#include "kalvix/setup/ui/recipe/recipe_calculations_hub_page.h"

#include "grid/grid.h"
#include "kalvix/controls/ui/grids/grid_text_measure.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/analysis_parameters_file.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/parameters/analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "kalvix/setup/ui/recipe/process_calculations_page.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/qt_convert.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>
#include <initializer_list>

namespace recipe_calculations_hub_page {

// The analyses of the list, in the order the list shows them.
enum EHubAnalysis {
    // These values only identify a page. The number given to the wizard is the page's position in
    // its family's sequence: kHubMaxMin is 2 for an oven but 0 for a furnace.
    kHubProductValue,
    kHubHumidity,
    kHubF0,
    kHubCook,
    kHubChill,
    kHubWaveSolder,
    kHubQi,
    kHubHwi,
    kHubSolar,
    kHubSolarUniformity,
    kHubMaxMin,
    kHubTimeAtTemp,
    kHubRampUp,
    kHubRiseFall,
    kHubSlopes,
    kHubPeakDiff,
    kHubTemperatureDifference,
    kHubArea,
    kHubRisingTemp,
    kHubSave,
};

constexpr UINT kHubExtension = 1826;
constexpr UINT kHubColumnWidths = 780;
constexpr const char* kHubClass = "CAnalysisParametersFile";
constexpr const char* kHubRoot = "AnalysisParametersFile";
constexpr int kHubVisibleRows = 12;
constexpr int kHubFinishGap = 15;

// The pages that follow the list in a family, save page last; empty for the
// families without analysis pages.
std::vector<EHubAnalysis> HubSuccessorsOfFamily(int family, bool cook)
{
    // The position in these lists is what the wizard receives, so they have to match the order in
    // which the wizard adds its pages. An inserted page shifts all that follow: in the food family
    // kHubChill is at 2 without the cook page and at 3 with it.
    switch (family) {
    case kFamilyOven:
        return {kHubProductValue, kHubHumidity, kHubMaxMin, kHubTimeAtTemp, kHubRampUp, kHubRiseFall,
                kHubSlopes, kHubPeakDiff, kHubTemperatureDifference, kHubArea, kHubRisingTemp, kHubSave};
    case kFamilyFood:
        if (cook)
            return {kHubF0, kHubCook, kHubHumidity, kHubChill, kHubMaxMin, kHubTimeAtTemp, kHubRiseFall,
                    kHubSlopes, kHubPeakDiff, kHubArea, kHubRisingTemp, kHubSave};
        return {kHubF0, kHubHumidity, kHubChill, kHubMaxMin, kHubTimeAtTemp, kHubRiseFall,
                kHubSlopes, kHubPeakDiff, kHubArea, kHubRisingTemp, kHubSave};
    case kFamilyReflow:
        return {kHubWaveSolder, kHubMaxMin, kHubTimeAtTemp, kHubRiseFall, kHubSlopes,
                kHubPeakDiff, kHubArea, kHubRisingTemp, kHubSave};
    case kFamilyKiln:
        return {kHubQi, kHubHwi, kHubHumidity, kHubMaxMin, kHubTimeAtTemp, kHubRiseFall,
                kHubSlopes, kHubPeakDiff, kHubArea, kHubRisingTemp, kHubSave};
    case kFamilyFurnace:
        return {kHubMaxMin, kHubTimeAtTemp, kHubRiseFall, kHubSlopes, kHubPeakDiff, kHubArea, kHubRisingTemp, kHubSave};
    case kFamilySolar:
        return {kHubSolar, kHubSolarUniformity, kHubMaxMin, kHubTimeAtTemp, kHubRiseFall, kHubSlopes,
                kHubPeakDiff, kHubArea, kHubRisingTemp, kHubSave};
    default:
        // The other families have the analyses every family has (and no
        // area page): each row still leads to its own page.
        return {kHubMaxMin, kHubTimeAtTemp, kHubRiseFall, kHubSlopes, kHubPeakDiff, kHubRisingTemp, kHubSave};
    }
}

bool HubFamilyIn(int family, std::initializer_list<int> families)
{
    return std::find(families.begin(), families.end(), family) != families.end();
}

// A password alone does not lock the recipe; it must also not have been unlocked yet. No recipe
// counts as not locked.
bool HubRecipeLocked(const CRecipe* recipe)
{
    return recipe != nullptr && recipe->IsPasswordProtected() && !recipe->IsUnlocked();
}

CString HubText(UINT id)
{
    return oven_setup_wizard_pages::IndustryText(id);
}

// The extension every saved file gets, whatever the user typed.
CString HubFileExtension()
{
    // The text may be a file pattern; with the asterisk removed, "*.abc" becomes ".abc", which can
    // be appended to a name.
    CString extension(LoadStringText(kHubExtension).c_str());
    extension.Remove('*');
    return extension;
}

// Takes off the typed extension before adding the fixed one, so "line.txt" does not end up with
// two.
CString HubPathWithExtension(const CString& path)
{
    return RemoveFileExtension(path.GetString()) + HubFileExtension();
}

} // namespace recipe_calculations_hub_page

// Works out the rows without touching any control, from the recipe, the options in the offer and
// an optional filter. finish may be null; otherwise it receives the position of the save page.
std::vector<SCalculationsHubRow> CalculationsHubRows(const CRecipe& recipe, const SCalculationsHubOffer& offer,
                                                     unsigned* finish)
{
    using namespace recipe_calculations_hub_page;
    const int family = offer.productFamily;
    const std::vector<EHubAnalysis> successors = HubSuccessorsOfFamily(family, offer.showCook);
    auto positionOf = [&successors](EHubAnalysis analysis) {
        const auto found = std::find(successors.begin(), successors.end(), analysis);
        // A page not in the sequence would get 0, the same as the first page. The conditions in
        // the table below prevent that: each offers an analysis just to families whose sequence
        // contains it. A new entry has to keep to this.
        return found == successors.end() ? 0u : static_cast<unsigned>(found - successors.begin());
    };
    // The save page is last in each sequence. An oven has 12 entries, so its finish position is
    // 11.
    if (finish != nullptr)
        *finish = successors.empty() ? 0u : static_cast<unsigned>(successors.size() - 1);
    auto shown = [&offer](int kind, int subtype, unsigned type) {
        // Without a filter function no analysis is held back.
        return !offer.isShown || offer.isShown(kind, subtype, type);
    };
    const int recipeType = recipe.GetRecipeType();
    const bool allFamilies = true;
    struct SHubCandidate
    {
        EHubAnalysis analysis;
        bool offered;
        UINT textId;
    };
    // The order of this table is the order of the rows on screen. Besides the family and the
    // filter, some entries look at the recipe: wave solder and rising temperature need their
    // parameters to be present, and the two solar entries need certain recipe types. A text id of
    // 0 makes Rebuild take the name from the recipe type.
    const SHubCandidate candidates[] = {
        {kHubProductValue, family == kFamilyOven && shown(0, 0, 7), 2610},
        {kHubHumidity, HubFamilyIn(family, {kFamilyOven, kFamilyKiln, kFamilyFood}) && shown(0, 0, 19), 2639},
        {kHubF0, family == kFamilyFood && shown(0, 0, 10), offer.puForF0 ? 565u : 2637u},
        {kHubCook, family == kFamilyFood && shown(0, 0, 10) && offer.showCook, 2757},
        {kHubChill, family == kFamilyFood && shown(1, 3, 4), 148},
        {kHubWaveSolder,
         family == kFamilyReflow && shown(0, 4, 23) && recipe.FindAnalysisParameters(23, 0) != nullptr, 171},
        {kHubQi, family == kFamilyKiln && shown(0, 0, 9), 331},
        {kHubHwi, family == kFamilyKiln && shown(0, 0, 8), 333},
        {kHubSolar, family == kFamilySolar && shown(0, 0, 28) && recipeType >= 12 && recipeType <= 16, 0},
        {kHubSolarUniformity,
         family == kFamilySolar && shown(0, 0, 27) && (recipeType == 14 || recipeType == 15), 1714},
        {kHubMaxMin, allFamilies && shown(0, 0, 2), 423},
        {kHubTimeAtTemp, allFamilies && shown(0, 0, 3), 424},
        {kHubRampUp, family == kFamilyOven && shown(0, 0, 26), 1641},
        {kHubRiseFall, allFamilies && shown(0, 0, 4), 425},
        {kHubSlopes, allFamilies && shown(0, 0, 5), 426},
        {kHubPeakDiff, allFamilies && shown(0, 0, 6), 427},
        {kHubTemperatureDifference, family == kFamilyOven && shown(0, 0, 25), 24147},
        {kHubArea,
         HubFamilyIn(family, {kFamilyOven, kFamilyFood, kFamilyKiln, kFamilyFurnace, kFamilyReflow, kFamilySolar}) &&
             shown(0, 0, 12),
         947},
        {kHubRisingTemp,
         HubFamilyIn(family, {kFamilyOven, kFamilyFood}) && recipe.FindAnalysisParameters(29, 0) != nullptr, 33647},
    };
    std::vector<SCalculationsHubRow> rows;
    // A hidden analysis loses its row but not its place in the sequence. If an oven hides
    // humidity, kHubMaxMin moves up to row 2 at most, yet still leads to position 2.
    for (const SHubCandidate& candidate : candidates)
        if (candidate.offered)
            rows.push_back({candidate.textId, positionOf(candidate.analysis)});
    return rows;
}

// The two integers are kept as pointers and belong to the caller, so they must outlive the page.
// The rows are not built here; that waits for Rebuild.
CRecipeSetupWizardCalculationsDlg::CRecipeSetupWizardCalculationsDlg(CWizard* wizard, CRecipe* recipe,
                                                                     int* returnedFromCalculation,
                                                                     int* rebuildCalculations)
    : CWizardDlgBase(IDD, wizard), m_pRecipe(recipe), m_pReturnedFromCalculation(returnedFromCalculation),
      m_pRebuildCalculations(rebuildCalculations)
{
    m_nHelpId = IDD;
    auto* layout = new QGridLayout(this);
    m_grid = new CGXGrid;
    layout->addWidget(AddControl(m_grid, IDC_GRID), 0, 0, 1, 2);
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("Set up the selected analysis")), IDC_ANALYSE), 1, 0,
                      1, 2);
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("Finish setting up the analyses")), IDC_FINISH), 2,
                      0, 1, 2);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Load...")), IDC_LOAD), 3, 0);
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Save...")), IDC_SAVE), 3, 1);
    auto* note = new QLabel;
    note->setWordWrap(true);
    layout->addWidget(AddControl(note, IDC_LOCKED_NOTE), 4, 0, 1, 2);
    layout->setRowStretch(5, 1);
    m_grid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    connect(m_grid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT*) {
        if (msg != GXN_LBUTTONCLICKED)
            return;
        // A click on a row's box ticks it or takes its tick away.
        if (mouse != nullptr && mouse->nCol == 1)
            ToggleRow(static_cast<int>(mouse->nRow));
        // Runs for a click in either column: a click on the box ticks and picks the row, one on
        // the name only picks it.
        OnGridClicked();
    });
    // Watches both the grid and its viewport, since a key press may reach either of them.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    connect(GetDlgItemAs<QPushButton>(IDC_LOAD), &QPushButton::clicked, this, [this] { OnLoadParameters(); });
    connect(GetDlgItemAs<QPushButton>(IDC_SAVE), &QPushButton::clicked, this, [this] { OnSaveParameters(); });
}

CRecipeSetupWizardCalculationsDlg::~CRecipeSetupWizardCalculationsDlg() = default;

// Makes the space bar act like a click on the current row's box. The key is consumed even without
// a current cell, so the grid never handles a plain space itself; with a modifier it passes
// through.
bool CRecipeSetupWizardCalculationsDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (m_grid != nullptr && (watched == m_grid || watched == m_grid->viewport()) &&
        event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        ROWCOL row = 0;
        ROWCOL column = 0;
        if (m_grid->GetCurrentCell(row, column)) {
            ToggleRow(static_cast<int>(row));
            OnGridClicked();
        }
        return true;
    }
    return CWizardDlgBase::eventFilter(watched, event);
}

CString CRecipeSetupWizardCalculationsDlg::GetPageTitle()
{
    return recipe_calculations_hub_page::HubText(IDS_TITLE);
}

int CRecipeSetupWizardCalculationsDlg::OnHelp()
{
    return oven_setup_wizard_pages::ShowTemplateHelp(IDD);
}

BOOL CRecipeSetupWizardCalculationsDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    m_grid->Initialize();
    // The grid starts without rows; OnActivatePage fills it when the caller's rebuild flag is set.
    m_grid->SetRowCount(0);
    m_grid->SetColCount(2);
    ApplyOptionsGridFont(m_grid, 510, TRUE);
    SetDlgItemText(IDC_LOCKED_NOTE, LoadWizardString(40100));
    return TRUE;
}

bool CRecipeSetupWizardCalculationsDlg::IsLocked() const
{
    return recipe_calculations_hub_page::HubRecipeLocked(m_pRecipe);
}

// Row numbers start at 1. A row outside the grid and the "no analyses" line both count as not
// ticked, so callers need no range check.
bool CRecipeSetupWizardCalculationsDlg::IsRowTicked(int row) const
{
    return !m_bNoAnalyses && row >= 1 && row <= static_cast<int>(m_grid->GetRowCount()) &&
           m_grid->GetValueRowCol(static_cast<ROWCOL>(row), 1) == CString("1");
}

// Builds the list anew from the options and the recipe. All ticks are lost, because each new row
// starts at "0". Without options or a recipe it returns before changing anything.
void CRecipeSetupWizardCalculationsDlg::Rebuild()
{
    using namespace recipe_calculations_hub_page;
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    if (options == nullptr || m_pRecipe == nullptr)
        return;
    // Holds back the grid's signals until the end of the method, so that filling it does not look
    // like the user's clicks.
    const QSignalBlocker blocker(m_grid);
    m_bNoAnalyses = false;
    m_successors.clear();
    SCalculationsHubOffer offer;
    offer.productFamily = options->GetProductFamily();
    offer.showCook = options->GetShowF0CookValue() != 0;
    offer.puForF0 = options->GetShowPuForFo() != 0;
    offer.isShown = m_isAnalysisShown;
    const std::vector<SCalculationsHubRow> rows = CalculationsHubRows(*m_pRecipe, offer, &m_nFinishChoice);
    m_grid->SetRowCount(0);
    m_grid->SetColCount(2);
    m_grid->HideRows(0, 0);
    m_grid->HideCols(0, 0);
    m_grid->SetGridLines(FALSE);
    m_grid->EnableCellSelection(TRUE);
    for (const SCalculationsHubRow& row : rows) {
        m_successors.push_back(row.successor);
        // Grid rows count from 1 and m_successors from 0, so row r belongs to entry r - 1. Both
        // must grow together here.
        const ROWCOL r = m_grid->GetRowCount() + 1;
        m_grid->SetRowCount(r);
        m_grid->SetStyleRange(CGXRange(r, 1), CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D));
        m_grid->SetValueRange(CGXRange(r, 1), CString("0"));
        const CString text = row.textId == 0 ? CString(GetSolarAnalysisName(m_pRecipe->GetRecipeType()).c_str())
                                             : HubText(row.textId);
        m_grid->SetValueRange(CGXRange(r, 2), text);
    }
    if (rows.empty()) {
        // The message takes a row of its own across both columns. As it has no entry in
        // m_successors, m_bNoAnalyses marks it and keeps it from being ticked or chosen.
        m_grid->SetRowCount(1);
        m_grid->SetValueRange(CGXRange(1, 1), HubText(IDS_NO_ANALYSES));
        m_grid->SetCoveredCellsRowCol(1, 1, 1, 2);
        m_grid->EnableCellSelection(FALSE);
        m_bNoAnalyses = true;
    }
    for (int column = 0; column < 2; ++column) {
        int width = 0;
        // The resource list counts columns from 0, the grid from 1. A missing or zero width leaves
        // the grid's own width in place.
        if (GetResourceListInt(column, kHubColumnWidths, &width) && width > 0)
            m_grid->SetColWidth(column + 1, width);
    }
    // The names' column takes the grid's width beyond the check boxes.
    KeepGridColumnFillingWidth(m_grid, 2, m_grid->CGXGridCore::GetColWidth(2));
    // The grid is made as tall as its rows, up to 12 of them. With 15 rows the first 12 heights
    // are added and the rest is reached by scrolling.
    const int shownRows = std::min(static_cast<int>(m_grid->GetRowCount()), kHubVisibleRows);
    int height = 2;
    for (int r = 1; r <= shownRows; ++r)
        height += m_grid->GetRowHeight(r);
    m_grid->setFixedHeight(height);
    // The rows are read-only, not disabled, so the list reads as the choice
    // it is instead of greyed out: a click on a name picks its row, and one
    // on a box ticks it (ToggleRow) as coming back from its page does.
    if (m_grid->GetRowCount() > 0)
        m_grid->SetStyleRange(CGXRange(1, 1, m_grid->GetRowCount(), 2), CGXStyle().SetReadOnly(TRUE));
    auto* finish = GetDlgItem(IDC_FINISH);
    // Uses the grid's geometry, so it has to follow setFixedHeight.
    finish->move(finish->x(), m_grid->geometry().bottom() + kHubFinishGap);
    GetDlgItemAs<QRadioButton>(IDC_ANALYSE)->setChecked(true);
    GetDlgItemAs<QRadioButton>(IDC_FINISH)->setChecked(false);
}

// Turns the page's state into a position in the sequence: the save page if "finish" is chosen,
// otherwise the page of the current row. Row 3, for example, reads m_successors[2].
int CRecipeSetupWizardCalculationsDlg::GetNextChoice()
{
    if (!GetDlgItemAs<QRadioButton>(IDC_ANALYSE)->isChecked())
        return static_cast<int>(m_nFinishChoice);
    ROWCOL row = 0;
    ROWCOL column = 0;
    // The grid's current cell takes precedence, because the user may have moved since
    // m_nCurrentRow was set. The remembered row serves when there is no current cell.
    if (m_grid->GetCurrentCell(row, column))
        m_nCurrentRow = static_cast<int>(row);
    // Keeps the index inside the vector. m_nCurrentRow can be -1 once every row is ticked, or lie
    // past the end in a locked recipe.
    if (m_nCurrentRow < 1 || m_nCurrentRow > static_cast<int>(m_successors.size()))
        return 0;
    return static_cast<int>(m_successors[static_cast<std::size_t>(m_nCurrentRow - 1)]);
}

void CRecipeSetupWizardCalculationsDlg::SelectRow(int row)
{
    m_grid->SetCurrentCell(static_cast<ROWCOL>(row), 1);
    m_grid->ScrollCellInView(static_cast<ROWCOL>(row), 1);
}

void CRecipeSetupWizardCalculationsDlg::OnActivatePage(BOOL show, BOOL forward)
{
    if (!show)
        return;
    UpdateData(FALSE);
    const bool locked = IsLocked();
    GetDlgItem(IDC_LOCKED_NOTE)->setVisible(locked);
    // A locked recipe takes no parameters file; saving its sets stays open.
    EnableDlgItem(IDC_LOAD, locked ? FALSE : TRUE);
    auto* analyse = GetDlgItemAs<QRadioButton>(IDC_ANALYSE);
    auto* finish = GetDlgItemAs<QRadioButton>(IDC_FINISH);
    // The caller's flag is used once and cleared, so ticks survive later visits until a new
    // rebuild is asked for.
    if (m_pRebuildCalculations != nullptr && *m_pRebuildCalculations) {
        Rebuild();
        analyse->setEnabled(!m_bNoAnalyses);
        analyse->setChecked(!m_bNoAnalyses);
        finish->setChecked(m_bNoAnalyses);
        *m_pRebuildCalculations = 0;
        m_nCurrentRow = 1;
    }
    m_grid->setFocus(Qt::OtherFocusReason);
    // Set after Rebuild, whose own blocker ends with that call, to keep the ticking and row
    // selection below quiet as well.
    const QSignalBlocker blocker(m_grid);
    const int rows = m_bNoAnalyses ? 0 : static_cast<int>(m_successors.size());
    // Runs when the user comes back from an analysis page. With rows 1 and 3 of 4 ticked and row 2
    // just done, row 2 is ticked and row 4 becomes current.
    if (!m_bNoAnalyses && forward && m_pReturnedFromCalculation != nullptr && *m_pReturnedFromCalculation) {
        if (!locked) {
            if (m_nCurrentRow >= 1 && m_nCurrentRow <= rows)
                m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(m_nCurrentRow), 1), CString("1"));
            int next = -1;
            // Searches from the top, not from the current row, so a skipped analysis is offered
            // again: if row 1 was passed over, finishing row 3 leads back to 1.
            for (int r = 1; r <= rows && next < 0; ++r)
                if (!IsRowTicked(r))
                    next = r;
            m_nCurrentRow = next;
            // No open row is left, so the page proposes to finish. The -1 also keeps SelectRow
            // from being called below.
            if (next < 0) {
                finish->setChecked(true);
                analyse->setChecked(false);
            }
        } else {
            // A locked recipe gets no ticks, so the page simply steps to the next row. After the
            // last one the number exceeds rows and no row is selected.
            ++m_nCurrentRow;
        }
    }
    if (m_nCurrentRow >= 1 && m_nCurrentRow <= rows)
        SelectRow(m_nCurrentRow);
    // Cleared on each showing, whether used or not, so one return cannot tick a second row later.
    if (m_pReturnedFromCalculation != nullptr)
        *m_pReturnedFromCalculation = 0;
}

void CRecipeSetupWizardCalculationsDlg::ToggleRow(int row)
{
    // Mouse and space bar both end here, so this one check keeps a locked recipe, the "no
    // analyses" line and clicks outside the rows from changing a tick.
    if (m_bNoAnalyses || IsLocked() || row < 1 || row > static_cast<int>(m_successors.size()))
        return;
    const QSignalBlocker blocker(m_grid);
    m_grid->SetValueRange(CGXRange(static_cast<ROWCOL>(row), 1), CString(IsRowTicked(row) ? "0" : "1"));
}

void CRecipeSetupWizardCalculationsDlg::OnGridClicked()
{
    if (m_bNoAnalyses)
        return;
    // Picking a row means the user wants that analysis, so "finish" is taken back. This also
    // undoes the choice OnActivatePage makes when all rows are ticked.
    GetDlgItemAs<QRadioButton>(IDC_ANALYSE)->setChecked(true);
    GetDlgItemAs<QRadioButton>(IDC_FINISH)->setChecked(false);
}

// Asks for a file name, to load if open is nonzero and to save otherwise. It returns true only if
// the prompt was accepted and left a path.
bool CRecipeSetupWizardCalculationsDlg::PromptForPath(CString& path, int open, const CString& proposed)
{
    using namespace recipe_calculations_hub_page;
    SFilePromptRequest request;
    FillAnalysisParametersFileRequest(request, path, open, proposed, this);
    if (!open) {
        // The file is always written with its own extension: that is the
        // name to ask about.
        request.validator = [](const CString& candidate) {
            // Tests the name that will be written, not the typed one. Typing "line" asks about an
            // existing "line" with the fixed extension, which a test of the bare name would miss.
            if (!QFileInfo::exists(kalvix::ui::ToQString(HubPathWithExtension(candidate))))
                return true;
            return ShowMessageBoxText(HubText(IDS_REPLACE_FILE), MB_YESNO) == IDYES;
        };
    }
    return PromptFileName(request) != 0 && !path.IsEmpty();
}

void CRecipeSetupWizardCalculationsDlg::OnLoadParameters()
{
    using namespace recipe_calculations_hub_page;
    const IAppServices* app = GetAppServices();
    if (m_pRecipe == nullptr || app == nullptr || app->GetGlobalOptions() == nullptr || IsLocked())
        return;
    CString path;
    if (!PromptForPath(path, 1, CString()))
        return;
    // Remembered before the file is read; OnSaveParameters later proposes this name.
    m_strLastPath = path;
    CAnalysisParametersFile loaded;
    if (!LoadStoredObject(&loaded, path, kHubClass, kHubRoot, 1))
        return;
    // Only the kinds the recipe holds change; a set locked by its own
    // password keeps its settings.
    const int allApplied = ApplyAnalysisParametersFile(
        loaded, *m_pRecipe, app->GetGlobalOptions()->GetProductFamily() == kFamilyFood);
    // A zero result means that at least one set kept its settings; the others have still been
    // applied, so the user is only told.
    if (!allApplied)
        ShowMessageBoxText(HubText(IDS_SOME_SETS_LOCKED), MB_ICONEXCLAMATION, FALSE, 0, 0, this);
}

void CRecipeSetupWizardCalculationsDlg::OnSaveParameters()
{
    using namespace recipe_calculations_hub_page;
    const IAppServices* app = GetAppServices();
    if (m_pRecipe == nullptr || app == nullptr || app->GetGlobalOptions() == nullptr)
        return;
    // Proposes the bare name of the last file: a path ending in "sets/line2.abc" gives "line2".
    // The extension is added again after the prompt.
    const CString proposed = RemoveFileExtension(GetFileNameFromPath(m_strLastPath.GetString()).GetString());
    CString path;
    if (!PromptForPath(path, 0, proposed))
        return;
    // The same conversion the prompt's validator uses, so the file the user was asked about is the
    // one that gets replaced.
    path = HubPathWithExtension(path);
    m_strLastPath = path;
    CAnalysisParametersFile saved;
    saved.SetPath(path);
    FillAnalysisParametersFile(saved, *m_pRecipe, app->GetGlobalOptions()->GetProductFamily() == kFamilyFood);
    SaveStoredObject(&saved, path, HubFileExtension(), kHubRoot);
}
