/*
 * Lists the run files laid over the current run in a three-column grid and edits them through the
 * sheet's numbered slots, leaving the current run alone. OnInitDialog finds the sheet and turns
 * its filled slots into rows; later clicks reach OnGridClick, which maps a row back to its slot
 * with SlotOfRow. A picked file passes from the prompt through ValidateRunFile and OpenChosen to
 * the sheet, which then owns it. While m_bEmpty is set the grid holds one placeholder row, so the
 * row count alone does not tell how many files are listed.
 */
#include "kalvix/graph/ui/options/overlay_page_vekfiles.h"

#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/ui/options/overlay_property_sheet.h"
#include "kalvix/model/process/line_speed.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/predictor.h"
#include "grid/grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QFileInfo>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace overlay_page_vekfiles {

constexpr UINT IDS_OPV_SHOWN_HEADING = 1275;
constexpr UINT IDS_OPV_NAME_HEADING = 1276;
constexpr UINT IDS_OPV_COLUMN_WIDTHS = 1277;
constexpr UINT IDS_OPV_BROWSE = 1278;
constexpr UINT IDS_OPV_PLACEHOLDER = 1279;
constexpr UINT IDS_OPV_RUN_SUFFIX = 761;
constexpr UINT IDS_OPV_SURVEY_SUFFIX = 784;
constexpr UINT IDS_OPV_SURVEY_SUMMARY_SUFFIX = 786;
constexpr UINT IDS_OPV_PREDICTION_EXTENSION = 1075;
constexpr UINT IDS_OPV_PREDICTION_SUFFIX = 1111;
// PredictedRunOf predicts for this kind alone; a file of another kind loads but is reported as
// unusable.
constexpr int kOpvUsablePredictionKind = 2;
constexpr UINT IDS_OPV_REFLOW_FILTER = 1148;
constexpr UINT IDS_OPV_FILTER = 1063;
constexpr UINT IDS_OPV_WRONG_KIND = 181;
constexpr UINT IDS_OPV_UNUSABLE_PREDICTION = 387;
constexpr int kOpvWaveSolderRunType = 2;
constexpr DWORD kOpvShownColumn = 1;
constexpr DWORD kOpvNameColumn = 2;
constexpr DWORD kOpvBrowseColumn = 3;
// Defaults handed to GetResourceListWidth for columns 1 to 3, so column n reads entry n - 1.
// Together they take 380 of the 400 the grid is created with.
constexpr int kOpvFallbackWidths[] = {50, 260, 70};
constexpr COLORREF kOpvGrey = 0x808080;

CString OpvText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// The suffix need only contain the extension text, in either letter case. Every suffix contains an
// empty text, so an empty extension is ruled out first and then no path counts as a prediction.
bool OpvIsPredictionPath(const CString& path)
{
    const QString suffix = QFileInfo(kalvix::ui::ToQString(path)).suffix();
    const QString prediction = kalvix::ui::ToQString(OpvText(IDS_OPV_PREDICTION_EXTENSION));
    return !prediction.isEmpty() && suffix.contains(prediction, Qt::CaseInsensitive);
}

} // namespace overlay_page_vekfiles

using namespace overlay_page_vekfiles;

// Creates the controls but not the grid: the list area is an empty named widget that BuildGrid
// later finds by the name given here. The controls must be added before the connects, because
// those look the buttons up by their ids.
COverlayPageVekfiles::COverlayPageVekfiles(int prediction, UINT templateId)
    : CPropertyPage(templateId), m_bPrediction(prediction)
{
    SetCaption("Run files");
    auto* layout = new QVBoxLayout(this);
    AddOverlayListControls(this, layout, "overlayRunFileGrid", IDC_OPV_ADD, IDC_OPV_REMOVE);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Overlays are drawn")), IDC_OPV_MODE_LABEL));
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("as recorded")), IDC_OPV_AS_RECORDED));
    layout->addWidget(AddControl(new QRadioButton(QStringLiteral("at this run's line speed")), IDC_OPV_LINE_SPEED));
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Both ways keep the files as they are.")), IDC_OPV_MODE_NOTE));
    connect(GetDlgItemAs<QPushButton>(IDC_OPV_ADD), &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(GetDlgItemAs<QPushButton>(IDC_OPV_REMOVE), &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(GetDlgItemAs<QRadioButton>(IDC_OPV_AS_RECORDED), &QRadioButton::clicked, this, [this] { OnModeAsRecorded(); });
    connect(GetDlgItemAs<QRadioButton>(IDC_OPV_LINE_SPEED), &QRadioButton::clicked, this, [this] { OnModeLineSpeed(); });
}

COverlayPageVekfiles::~COverlayPageVekfiles() = default;

// False until OnInitDialog has found the sheet, so the answer means something only after that.
bool COverlayPageVekfiles::IsReadOnly() const
{
    return m_pSheet != nullptr && m_pSheet->IsReadOnlyRun();
}

int COverlayPageVekfiles::RowCount() const
{
    return m_pGrid ? static_cast<int>(m_pGrid->GetRowCount()) : 0;
}

// Ordinary rows match slots from 0 without gaps, as the sheet's SetRun fills them; the fixed row
// is last in the grid but lives in the last slot. With three rows, the third fixed, and ten slots,
// row 2 gives slot 1 and row 3 gives slot 9. Without a fixed row, row 3 gives slot 2.
int COverlayPageVekfiles::SlotOfRow(int row) const
{
    if (m_bFixedLastRow && row == RowCount())
        return COverlayPropertySheet::kMaxRunFiles - 1;
    return row - 1;
}

QWidget* AddOverlayListControls(CPropertyPage* page, QLayout* layout, const char* placeName, int addId,
                                int removeId)
{
    auto* place = new QWidget;
    place->setObjectName(QString::fromUtf8(placeName));
    place->setMinimumSize(400, 140);
    (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(place);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(page->AddControl(new QPushButton(QStringLiteral("Add")), addId));
    buttons->addWidget(page->AddControl(new QPushButton(QStringLiteral("Remove")), removeId));
    buttons->addStretch(1);
    // Only a box layout can take the button row as a nested layout, hence the cast.
    if (auto* box = qobject_cast<QBoxLayout*>(layout))
        box->addLayout(buttons);
    return place;
}

// The caller owns the grid although it also gets a Qt parent. A page that keeps it in a member
// deletes it before the QWidget base destroys its children, so it is not deleted twice. With a
// null place the page itself becomes the parent and no layout manages the grid.
std::unique_ptr<CGXGrid> MakeOverlayListGrid(CPropertyPage* page, QWidget* place, int id)
{
    auto grid = std::make_unique<CGXGrid>();
    grid->Create(0, CRect(0, 0, 400, 140), place != nullptr ? place : page, static_cast<UINT>(id));
    if (place != nullptr)
        place->layout()->addWidget(grid.get());
    page->AddControl(grid.get(), id);
    grid->Initialize();
    grid->SetRowCount(0);
    grid->SetColCount(3);
    grid->SetRowCount(1);
    // Width 0 hides the row header column; the headings stay visible in row 0, whose cells are
    // disabled below so that they take no input.
    grid->SetColWidth(0, 0);
    for (int column = 1; column <= 3; ++column)
        grid->SetColWidth(column, GetResourceListWidth(column - 1, IDS_OPV_COLUMN_WIDTHS, kOpvFallbackWidths[column - 1]));
    grid->SetCellValue(0, kOpvShownColumn, OpvText(IDS_OPV_SHOWN_HEADING).GetString());
    grid->SetCellValue(0, kOpvNameColumn, OpvText(IDS_OPV_NAME_HEADING).GetString());
    grid->SetCellValue(0, kOpvBrowseColumn, "");
    grid->EnableCellSelection(FALSE);
    grid->EnableColSizing(FALSE);
    grid->EnableRowSizing(FALSE);
    ApplyOptionsGridFont(grid.get(), 510, TRUE);
    grid->EnableGridTooltips(TRUE);
    grid->EnableCells(DWORD(0), DWORD(0), DWORD(0), DWORD(3), FALSE);
    return grid;
}

// Spreads one cover over the three columns and disables the whole row. SetUpOverlayListRow has to
// undo both before the row can show a file.
void ShowOverlayPlaceholder(CGXGrid& grid, DWORD row, const CString& text)
{
    grid.SetCellValue(row, kOpvShownColumn, "");
    grid.SetCellValue(row, kOpvNameColumn, text.GetString());
    grid.SetCellValue(row, kOpvBrowseColumn, "");
    grid.SetCoveredCellsRowCol(row, kOpvShownColumn, row, kOpvBrowseColumn);
    grid.EnableCells(row, DWORD(0), row, DWORD(3), FALSE);
}

void SetUpOverlayListRow(CGXGrid& grid, DWORD row, bool browseEnabled)
{
    // A range of one cell takes back the cover a placeholder may have laid over this row; without
    // it the check box would stay merged with the name and browse cells when AddRow reuses row 1.
    grid.SetCoveredCellsRowCol(row, kOpvShownColumn, row, kOpvShownColumn);
    grid.MakeCellA3DCheckBox(row, kOpvShownColumn, "", FALSE);
    grid.SetCellValue(row, kOpvNameColumn, "");
    grid.MakeCellAPushButton(row, kOpvBrowseColumn, OpvText(IDS_OPV_BROWSE).GetString());
    // The check box stays usable whatever browseEnabled says, so a file can be shown or hidden
    // even where it cannot be replaced. The name cell is for display only.
    grid.EnableCells(row, kOpvShownColumn, row, kOpvShownColumn, TRUE);
    grid.EnableCells(row, kOpvNameColumn, row, kOpvNameColumn, FALSE);
    grid.EnableCells(row, kOpvBrowseColumn, row, kOpvBrowseColumn, browseEnabled ? TRUE : FALSE);
    grid.SetCellsTextColor(row, kOpvBrowseColumn, row, kOpvBrowseColumn, browseEnabled ? 0 : kOpvGrey);
}

namespace {

// What FitsCell needs to measure a text, passed through the untyped context pointer of
// FitPathByTest. The grid is borrowed.
struct SCellFit
{
    const CGXGrid* grid;
    CGXStyle style;
    int room;
};

bool FitsCell(const CString& text, void* context)
{
    const auto* fit = static_cast<const SCellFit*>(context);
    return fit->grid->GetTextExtentInStyle(text, fit->style).cx <= fit->room;
}

} // namespace

void CompactPathForCell(CString& text, const CString& path, const CGXGrid& grid, DWORD row, DWORD column)
{
    // The style supplies the font the text is measured in, and 4 is taken off the column width as
    // margin: a column of 260 leaves 256 for the path.
    SCellFit fit{&grid, grid.LookupStyleRowCol(row, column), grid.GetColWidth(static_cast<ROWCOL>(column)) - 4};
    text = FitPathByTest(path, &FitsCell, &fit);
}

// The name is fitted to the column width of this moment, so a later change of width needs another
// call. The tooltip gets the full name, since the cell may hold a shortened one.
void ShowOverlayRowName(CGXGrid& grid, DWORD row, const CString& name)
{
    CString shown;
    CompactPathForCell(shown, name, grid, row, kOpvNameColumn);
    grid.SetCellValue(row, kOpvNameColumn, shown.GetString());
    grid.SetCellTooltip(row, kOpvNameColumn, TRUE, name.GetString());
}

void COverlayPageVekfiles::BuildGrid()
{
    m_pGrid = MakeOverlayListGrid(this, findChild<QWidget*>(QStringLiteral("overlayRunFileGrid")), IDC_OPV_GRID);
    CGXGrid* grid = m_pGrid.get();
    // Needs m_pGrid, so it comes after the grid is made; it also sets m_bEmpty, which lets the
    // first AddRow reuse row 1 instead of inserting one.
    ShowPlaceholder(1);
    grid->SetCurrentCell(1, kOpvBrowseColumn);
    grid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    connect(grid, &CGXGrid::mouseNotification, this, [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
        if (msg == GXN_LBUTTONCLICKED && mouse != nullptr) {
            const int taken = OnGridClick(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
            // Hands the answer of OnGridClick back to the grid: 1 for a click that was taken, 0
            // for one that was not.
            if (result != nullptr)
                *result = taken;
        }
    });
}

void COverlayPageVekfiles::ShowPlaceholder(DWORD row)
{
    m_bEmpty = true;
    ShowOverlayPlaceholder(*m_pGrid, row, OpvText(IDS_OPV_PLACEHOLDER));
}

// Without an overlay sheet around it the page stops after building the grid and shows the
// placeholder. Otherwise the slot limit is read before any row is added, because AddRow and
// UpdateButtons compare against it.
BOOL COverlayPageVekfiles::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_pSheet = dynamic_cast<COverlayPropertySheet*>(GetSheet());
    BuildGrid();
    if (m_pSheet == nullptr)
        return TRUE;
    m_nMaxRows = m_pSheet->GetFreeRunFileSlots();
    const CVekfile* run = m_pSheet->GetRun();
    const CRecipe* recipe = run != nullptr ? run->GetRecipe() : nullptr;
    const bool lineSpeedFixed = recipe != nullptr && recipe->GetRecipeType() != 8 && recipe->GetLineSpeed().GetMode() == 1;
    // The choice of drawing is withdrawn for a read-only run, for a prediction and for a recipe,
    // other than type 8, whose line speed is in mode 1. The mode is then forced to 0;
    // SetOverlayMode also marks the sheet as changed, so OK writes the lists back even if the user
    // touched nothing.
    if (IsReadOnly() || m_bPrediction || lineSpeedFixed) {
        for (int id : {IDC_OPV_AS_RECORDED, IDC_OPV_LINE_SPEED}) {
            GetDlgItem(id)->setEnabled(false);
            GetDlgItem(id)->hide();
        }
        GetDlgItem(IDC_OPV_MODE_LABEL)->hide();
        GetDlgItem(IDC_OPV_MODE_NOTE)->hide();
        m_pSheet->SetOverlayMode(0);
    }
    // Adds a row for one filled slot; the slot must not be empty, as the copy is used unchecked. A
    // name without a file suffix gets the run suffix text, and the sheet's copy is renamed to
    // match.
    const auto fill = [this](int slot) {
        CVekfile* copy = m_pSheet->GetRunFile(slot);
        AddRow();
        const auto row = static_cast<DWORD>(RowCount());
        m_pGrid->SetTick(row, kOpvShownColumn, m_pSheet->IsRunFileVisible(slot));
        CString name = copy->GetFilename();
        const QFileInfo info(kalvix::ui::ToQString(name));
        if (info.suffix().isEmpty()) {
            // The folder only when the name has one: a bare title stays bare.
            const QString full = kalvix::ui::ToQString(name);
            // Without a slash lastIndexOf gives -1, so left(0) yields no folder. For "/a/b" the
            // last slash is at 2 and left(3) keeps "/a/".
            const QString folder = full.left(full.lastIndexOf(QLatin1Char('/')) + 1);
            name = CString((folder + info.completeBaseName()).toStdString().c_str()) + OpvText(IDS_OPV_RUN_SUFFIX);
            copy->SetFilename(name);
        }
        ShowOverlayRowName(*m_pGrid, row, name);
    };
    const int last = COverlayPropertySheet::kMaxRunFiles - 1;
    for (int slot = 0; slot < last; ++slot)
        if (m_pSheet->GetRunFile(slot) != nullptr)
            fill(slot);
    m_bFixedLastRow = m_pSheet->HasFixedLastRunFile() && m_pSheet->GetRunFile(last) != nullptr;
    if (m_pSheet->GetRunFile(last) != nullptr) {
        fill(last);
        if (m_bFixedLastRow) {
            const auto row = static_cast<DWORD>(RowCount());
            // Name and browse are greyed and disabled, but the check box in column 1 is left out
            // of the range, so the fixed file can still be shown or hidden.
            m_pGrid->EnableCells(row, kOpvNameColumn, row, kOpvBrowseColumn, FALSE);
            m_pGrid->SetCellsTextColor(row, kOpvNameColumn, row, kOpvBrowseColumn, kOpvGrey);
        }
    }
    if (!m_bEmpty)
        m_pGrid->SetCurrentCell(static_cast<DWORD>(RowCount()), kOpvBrowseColumn);
    UpdateButtons();
    // Set after the block above, so a forced mode 0 is what the buttons show.
    GetDlgItemAs<QRadioButton>(IDC_OPV_AS_RECORDED)->setChecked(m_pSheet->GetOverlayMode() == 0);
    GetDlgItemAs<QRadioButton>(IDC_OPV_LINE_SPEED)->setChecked(m_pSheet->GetOverlayMode() == 1);
    return TRUE;
}

void COverlayPageVekfiles::AddRow()
{
    // The placeholder occupies a row without using a slot, so the limit is not applied while the
    // list is empty.
    if (!m_pGrid || (!m_bEmpty && RowCount() >= m_nMaxRows))
        return;
    DWORD row = 1;
    if (!m_bEmpty) {
        // With a fixed last row the new one goes in front of it: of three rows the fixed one moves
        // from 3 to 4 and the new row is 3. Otherwise the new row is appended, here as row 4.
        row = m_bFixedLastRow ? static_cast<DWORD>(RowCount()) : static_cast<DWORD>(RowCount() + 1);
        m_pGrid->InsertRows(row, 1);
    }
    m_bEmpty = false;
    SetUpOverlayListRow(*m_pGrid, row, !IsReadOnly());
    m_pGrid->ResizeToFitApplyTheme(static_cast<DWORD>(RowCount()), 3, 20);
    UpdateButtons();
}

// Add needs a free slot and a writable run; with the prediction flag it also needs an empty list
// or a fixed last row. Remove is off when the single row is the placeholder or the fixed file, as
// neither can be removed.
void COverlayPageVekfiles::UpdateButtons()
{
    const bool room = RowCount() < m_nMaxRows || m_bEmpty;
    const bool add = room && !IsReadOnly() && (!m_bPrediction || m_bEmpty || m_bFixedLastRow);
    bool remove = !IsReadOnly();
    if (RowCount() == 1 && (m_bEmpty || m_bFixedLastRow))
        remove = false;
    GetDlgItem(IDC_OPV_ADD)->setEnabled(add);
    GetDlgItem(IDC_OPV_REMOVE)->setEnabled(remove);
}

// The row is added first and the file chosen afterwards. If Browse takes no file, OnRemove
// withdraws the new row, which is the last one that can be removed.
void COverlayPageVekfiles::OnAdd()
{
    if (!GetDlgItem(IDC_OPV_ADD)->isEnabled())
        return;
    AddRow();
    int row = RowCount();
    if (row > 1 && m_bFixedLastRow && !m_bEmpty)
        row -= 1;
    if (OnGridClick(row, static_cast<int>(kOpvBrowseColumn)) == 0)
        OnRemove();
}

void COverlayPageVekfiles::OnRemove()
{
    if (!m_pGrid || RowCount() == 0 || m_pSheet == nullptr)
        return;
    // The fixed last row is never removed.
    if (RowCount() == 1 && m_bFixedLastRow)
        return;
    if (RowCount() == 1) {
        // Nothing happens on the placeholder; a single real row is turned back into it rather than
        // removed, so the grid keeps one row.
        if (!m_bEmpty) {
            ShowPlaceholder(1);
            m_pSheet->SetRunFileVisible(0, 0);
            m_pSheet->SetRunFile(0, nullptr);
        }
    } else {
        // The last ordinary row goes, stepping over a fixed one: with three rows, the third fixed,
        // row 2 and slot 1 are cleared while the fixed row keeps its slot.
        const int row = m_bFixedLastRow ? RowCount() - 1 : RowCount();
        const int slot = row - 1;
        m_pSheet->SetRunFileVisible(slot, 0);
        m_pSheet->SetRunFile(slot, nullptr);
        m_pGrid->RemoveRows(static_cast<ROWCOL>(row), static_cast<ROWCOL>(row));
        m_pGrid->ResizeToFitApplyTheme(static_cast<DWORD>(RowCount()), 3, 20);
    }
    UpdateButtons();
}

void COverlayPageVekfiles::OnModeAsRecorded()
{
    if (m_pSheet != nullptr)
        m_pSheet->SetOverlayMode(0);
    SetModified(TRUE);
}

void COverlayPageVekfiles::OnModeLineSpeed()
{
    if (m_pSheet != nullptr)
        m_pSheet->SetOverlayMode(1);
    SetModified(TRUE);
}

// Clicks on headings or on the placeholder are refused. A read-only run still takes clicks on the
// check box but none on browse, and the fixed last row is treated the same way.
int COverlayPageVekfiles::OnGridClick(int row, int column)
{
    if (!m_pGrid || m_pSheet == nullptr || row <= 0 || column <= 0 || m_bEmpty)
        return 0;
    if (column == static_cast<int>(kOpvNameColumn))
        return 1;
    if (column == static_cast<int>(kOpvShownColumn)) {
        // The click comes before the box toggles.
        const int shown = m_pGrid->IsChecked(static_cast<DWORD>(row), kOpvShownColumn) ? 0 : 1;
        m_pSheet->SetRunFileVisible(SlotOfRow(row), shown);
        return 1;
    }
    if (column != static_cast<int>(kOpvBrowseColumn) || IsReadOnly() || (m_bFixedLastRow && row == RowCount()))
        return 0;
    return Browse(row);
}

CVekfile* COverlayPageVekfiles::PredictedRunOf(const CString& path, bool& unusable) const
{
    unusable = false;
    // No predictor or a failed load returns null with unusable still false, so OpenChosen shows
    // its message only for a file that loaded but gives no run.
    std::unique_ptr<CPredictor> predictor = m_makePredictor ? m_makePredictor() : nullptr;
    CString error;
    if (!predictor || !LoadPredictionFile(predictor.get(), path, &error))
        return nullptr;
    CRecipe* recipe = predictor->GetRecipe(0);
    if (predictor->GetKind() == kOpvUsablePredictionKind && recipe != nullptr) {
        predictor->SetSingleRecipe(recipe);
        if (predictor->PredictStraight() != 0)
            if (const CVekfile* predicted = predictor->GetPredictedRun())
                return CVekfile::CreateIndependentCopy(*predicted);
    }
    unusable = true;
    return nullptr;
}

// The caller owns the returned run. Browse passes false for showMessages because ValidateRunFile
// has already reported what was wrong.
CVekfile* COverlayPageVekfiles::OpenChosen(const CString& path, bool showMessages)
{
    if (OpvIsPredictionPath(path)) {
        bool unusable = false;
        CVekfile* run = PredictedRunOf(path, unusable);
        if (unusable && showMessages)
            AfxMessageBox(IDS_OPV_UNUSABLE_PREDICTION, MB_ICONEXCLAMATION);
        return run;
    }
    return OpenVekfile(path, showMessages ? 1 : 0);
}

BOOL COverlayPageVekfiles::ValidateRunFile(const CString& path)
{
    if (GetAppServices() == nullptr)
        return TRUE;
    // Opened for the check alone and freed on return; Browse opens the file again for the sheet.
    // Without application services the path is accepted unopened.
    std::unique_ptr<CVekfile> chosen(OpenChosen(path, true));
    if (!chosen || m_pSheet == nullptr || m_pSheet->GetRun() == nullptr)
        return FALSE;
    // A predicted profile goes over any run.
    if (OpvIsPredictionPath(path))
        return TRUE;
    // Wave-solder runs go only over wave-solder runs, and other types only over other types.
    const bool mineWave = m_pSheet->GetRun()->GetRunType() == kOpvWaveSolderRunType;
    const bool theirsWave = chosen->GetRunType() == kOpvWaveSolderRunType;
    if (mineWave != theirsWave) {
        AfxMessageBox(IDS_OPV_WRONG_KIND, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

int COverlayPageVekfiles::Browse(int row)
{
    const CGlobalOptions* options = GetAppServices() != nullptr ? GetAppServices()->GetGlobalOptions() : nullptr;
    CString path;
    SFilePromptRequest request;
    request.filterId = options != nullptr && options->GetProductFamily() == kFamilyReflow ? IDS_OPV_REFLOW_FILTER
                                                                                           : IDS_OPV_FILTER;
    request.path = &path;
    request.folderKind = kFolderRunFiles;
    request.parent = this;
    request.validator = [this](const CString& chosen) { return ValidateRunFile(chosen) != FALSE; };
    // The path is checked again after the prompt, so it has passed ValidateRunFile even if the
    // prompt did not call the validator.
    if (PromptFileName(request) == 0 || path.IsEmpty() || !ValidateRunFile(path))
        return 0;
    CVekfile* run = OpenChosen(path, false);
    if (run == nullptr)
        return 0;
    run->m_bMultiLogger = 0;
    const int type = run->GetRunType();
    const int slot = SlotOfRow(row);
    // The sheet owns the run from here on, and the pointer stays usable below because the slot is
    // not replaced in between.
    m_pSheet->SetRunFile(slot, run);
    m_pSheet->SetRunFileVisible(slot, 1);

    const QFileInfo info(kalvix::ui::ToQString(path));
    // The base name runs up to the last dot, so "a.b.c" becomes "a.b". The suffix text follows
    // unless the title already contains it.
    CString title(info.completeBaseName().toStdString().c_str());
    const UINT suffixId = OpvIsPredictionPath(path)     ? IDS_OPV_PREDICTION_SUFFIX
                          : type == 4 || type == 6   ? IDS_OPV_SURVEY_SUFFIX
                          : type == 5 || type == 7 ? IDS_OPV_SURVEY_SUMMARY_SUFFIX
                                                   : IDS_OPV_RUN_SUFFIX;
    const CString suffix = OpvText(suffixId);
    if (title.Find(suffix.GetString()) < 0)
        title += suffix;
    const CString name = CString((info.path() + QLatin1Char('/')).toStdString().c_str()) + title;
    run->SetFilename(name);
    ShowOverlayRowName(*m_pGrid, static_cast<DWORD>(row), name);
    m_pGrid->SetTick(static_cast<DWORD>(row), kOpvShownColumn, TRUE);
    UpdateButtons();
    return 1;
}
