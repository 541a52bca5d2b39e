/*
 * Edits the recipe's tolerance curves on private copies held in four slots, so nothing reaches the
 * recipe until the saving exchange runs. LoadCurvesFromRecipe fills the slots from the first one,
 * and row r of the grid stands for slot r - 1; with no curves the grid still has one row, the
 * placeholder, and m_bEmpty tells the two cases apart. The grid is made in OnInitDialog, while
 * OnSetActive reloads the copies, works out the locks and draws rows and previews. Changes to a
 * slot set m_bChanged, which StoreCurvesIntoRecipe checks before it replaces the recipe's list.
 * m_bEditable and MarksSet() together decide which buttons and cells can be used.
 */
#include "kalvix/setup/ui/recipe/process_recipe_tolerances_page.h"

#include "grid/grid.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/graph/graph_options.h"
#include "kalvix/graph/ui/editors/g_tolerance_preview.h"
#include "kalvix/graph/ui/options/overlay_page_tolerance_curves.h"
#include "kalvix/graph/ui/options/overlay_page_vekfiles.h"
#include "kalvix/model/curves/tolerance_curve.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/family_choices.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/process_property_sheet.h"
#include "kalvix/wizard/ui/tolerance_curve_wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace process_recipe_tolerances_page {
constexpr UINT kTolPageShownHeader = 1275;
constexpr UINT kTolPageNameHeader = 1276;
constexpr UINT kTolPagePlaceholder = 1280;
constexpr UINT kTolPageUntitled = 149;
constexpr UINT kTolPageCurveSuffix = 1249;
constexpr UINT kTolPageNotEditable = 38701;
// Passed to the file prompt as milliseconds, so the prompt is given two minutes.
constexpr int kTolPageCurveTimeOut = 120000;
constexpr UINT kTolPageAddText = 42994;
constexpr UINT kTolPageNewText = 42995;
constexpr UINT kTolPageRemoveText = 42996;
constexpr UINT kTolPageChoiceText = 42997;
constexpr UINT kTolPageEditText = 42998;
constexpr int kTolPagePreviewWidth = 120;
constexpr int kTolPagePreviewHeight = 80;
// Equal red, green and blue give a mid grey, drawn behind the previews while the page is locked.
constexpr COLORREF kTolPageLockedBack = 0x808080;
// Indexed by slot. The edit buttons need a table because their ids do not run in sequence, unlike
// the labels and preview places, which are reached as first id plus slot.
constexpr int kTolPageEditIds[] = {
    CPPageProcessRecipeTolerancesDlg::IDC_EDIT_CURVE0, CPPageProcessRecipeTolerancesDlg::IDC_EDIT_CURVE1,
    CPPageProcessRecipeTolerancesDlg::IDC_EDIT_CURVE2, CPPageProcessRecipeTolerancesDlg::IDC_EDIT_CURVE3};

CString TolPageText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

// Drops the folder and the last suffix only, so "top.side.abc" is shown as "top.side".
CString TolPageCurveTitle(const CToleranceCurve& curve)
{
    return kalvix::ui::ToCString(QFileInfo(kalvix::ui::ToQString(curve.GetFilename())).completeBaseName());
}
}  // namespace process_recipe_tolerances_page

using namespace process_recipe_tolerances_page;

// The page's tab caption.
constexpr UINT kRecipeTolerancesPageCaption = 38627;

// Builds the controls and connects them; the grid comes later, in OnInitDialog. The read-only
// state is read from the sheet once, here, and a null sheet counts as not read-only.
CPPageProcessRecipeTolerancesDlg::CPPageProcessRecipeTolerancesDlg(CPSheetProcess* sheet, BOOL recipePassword,
                                                                   UINT templateId)
    : CPropertyPage(templateId, kRecipeTolerancesPageCaption), m_pSheet(sheet), m_bRecipePassword(recipePassword),
      m_bReadOnly(sheet != nullptr && sheet->IsReadOnly() != 0)
{
    auto* layout = new QVBoxLayout(this);
    auto* place = new QWidget;
    // OnInitDialog finds this widget by its object name to put the grid into it, so the two
    // strings must stay the same.
    place->setObjectName(QStringLiteral("recipeToleranceCurveGrid"));
    new QVBoxLayout(place);
    layout->addWidget(place);
    auto* buttons = new QGridLayout;
    buttons->addWidget(AddControl(new QPushButton(kalvix::ui::ToQString(TolPageText(kTolPageAddText))), IDC_ADD_CURVE), 0, 0);
    buttons->addWidget(AddControl(new QPushButton(kalvix::ui::ToQString(TolPageText(kTolPageNewText))), IDC_NEW_CURVE), 0, 1);
    buttons->addWidget(AddControl(new QPushButton(kalvix::ui::ToQString(TolPageText(kTolPageRemoveText))), IDC_REMOVE_CURVE), 0, 2);
    buttons->addWidget(AddControl(new QCheckBox(kalvix::ui::ToQString(TolPageText(kTolPageChoiceText))), IDC_CURVE_CHOICE), 1, 0);
    buttons->addWidget(AddControl(new QComboBox, IDC_CURVE_NUMBER), 1, 1);
    layout->addLayout(buttons);
    // A small chart of each curve above its name and edit button.
    m_previewLayout = new QGridLayout;
    // Each slot is one column: preview place, name, edit button. The place keeps the cell's size
    // until ShowTolerancePreview puts a real chart into the same cell.
    for (int slot = 0; slot < kSlots; ++slot) {
        auto* place = new QWidget;
        place->setMinimumSize(kTolPagePreviewWidth, kTolPagePreviewHeight);
        m_previewLayout->addWidget(AddControl(place, IDC_PREVIEW0 + slot), 0, slot);
        m_previewLayout->addWidget(AddControl(new QLabel, IDC_CURVE_LABEL0 + slot), 1, slot);
        m_previewLayout->addWidget(AddControl(new QPushButton(kalvix::ui::ToQString(TolPageText(kTolPageEditText))), kTolPageEditIds[slot]), 2,
                                   slot);
    }
    layout->addLayout(m_previewLayout);
    layout->addWidget(AddControl(new QLabel, IDC_NOT_EDITABLE));
    layout->addStretch(1);
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_CURVE), &QPushButton::clicked, this, [this] { OnAddCurve(); });
    connect(GetDlgItemAs<QPushButton>(IDC_NEW_CURVE), &QPushButton::clicked, this, [this] { OnNewCurve(); });
    connect(GetDlgItemAs<QPushButton>(IDC_REMOVE_CURVE), &QPushButton::clicked, this, [this] { OnRemoveCurve(); });
    // The slot is captured by value, since the loop variable is gone by the time a button is
    // clicked.
    for (int slot = 0; slot < kSlots; ++slot)
        connect(GetDlgItemAs<QPushButton>(kTolPageEditIds[slot]), &QPushButton::clicked, this,
                [this, slot] { EditCurve(slot); });
    connect(GetDlgItemAs<QCheckBox>(IDC_CURVE_CHOICE), &QCheckBox::toggled, this, [this] { OnCurveChoiceToggle(); });
}

CPPageProcessRecipeTolerancesDlg::~CPPageProcessRecipeTolerancesDlg() = default;

// Looked up again on each call rather than kept, so the page follows the sheet's current process
// file. Null when the sheet, the file or the recipe is missing; callers test for it.
CRecipe* CPPageProcessRecipeTolerancesDlg::Recipe() const
{
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    return file ? file->GetRecipe() : nullptr;
}

// Counts the placeholder too: an empty page gives 1, not 0, so test m_bEmpty before taking the
// result as a number of curves. Gives 0 before the grid exists.
int CPPageProcessRecipeTolerancesDlg::RowCount() const
{
    return m_pGrid ? static_cast<int>(m_pGrid->GetRowCount()) : 0;
}

// Null for an empty slot as well as for one out of range. The page keeps ownership, and the
// pointer is valid only until the slot is next replaced or cleared.
CToleranceCurve* CPPageProcessRecipeTolerancesDlg::GetCurve(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_apCurves[static_cast<size_t>(slot)].get() : nullptr;
}

// Takes ownership of the curve in every case: with a slot out of range it is deleted here, so the
// caller must not use or free it afterwards. The slot's former curve is destroyed, and the new one
// starts as shown.
void CPPageProcessRecipeTolerancesDlg::SetCurve(int slot, CToleranceCurve* curve)
{
    if (slot < 0 || slot >= kSlots) {
        delete curve;
        return;
    }
    m_apCurves[static_cast<size_t>(slot)].reset(curve);
    m_anSelected[static_cast<size_t>(slot)] = 1;
    m_bChanged = true;
}

int CPPageProcessRecipeTolerancesDlg::IsCurveSelected(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_anSelected[static_cast<size_t>(slot)] : 0;
}

void CPPageProcessRecipeTolerancesDlg::SetCurveSelected(int slot, int selected)
{
    if (slot < 0 || slot >= kSlots)
        return;
    m_anSelected[static_cast<size_t>(slot)] = selected;
    m_bChanged = true;
}

// Leaves m_bChanged as it is, so clearing the slots this way does not by itself make the next
// store empty the recipe's list.
void CPPageProcessRecipeTolerancesDlg::DeleteCurves()
{
    for (auto& curve : m_apCurves)
        curve.reset();
    m_anSelected.fill(0);
}

void CPPageProcessRecipeTolerancesDlg::LoadCurvesFromRecipe()
{
    // Unsaved edits on the page are dropped here; the copies match the recipe again, hence the
    // cleared change flag.
    DeleteCurves();
    m_bChanged = false;
    const CRecipe* recipe = Recipe();
    if (recipe == nullptr)
        return;
    size_t next = 0;
    // Slots are filled without gaps, as rows and slots must correspond. With recipe curves at 0
    // and 2 and null at 1, the copies go to slots 0 and 1, while the shown flag is still read with
    // the recipe's own index, 2 for the second.
    for (int i = 0; i < recipe->GetToleranceCurveCount() && next < kSlots; ++i) {
        const CToleranceCurve* curve = recipe->GetToleranceCurve(i);
        if (curve == nullptr)
            continue;
        m_apCurves[next].reset(CreateToleranceCurveCopy(*curve));
        m_anSelected[next++] = recipe->IsToleranceCurveSelected(i);
    }
}

void CPPageProcessRecipeTolerancesDlg::StoreCurvesIntoRecipe()
{
    CRecipe* recipe = Recipe();
    if (recipe == nullptr || !m_bChanged)
        return;
    // The list is replaced as a whole, which is why an unchanged page returns before this point.
    recipe->RemoveAllToleranceCurves();
    for (size_t slot = 0; slot < kSlots; ++slot) {
        if (!m_apCurves[slot])
            continue;
        m_apCurves[slot]->DeleteOverlays(0);
        // The recipe gets a copy so that the page can go on editing its own. The flag is set with
        // the returned index because a skipped empty slot makes index and slot differ.
        const int index = recipe->AddToleranceCurve(CreateToleranceCurveCopy(*m_apCurves[slot]));
        recipe->SetToleranceCurveSelected(index, m_anSelected[slot]);
    }
    m_bChanged = false;
}

// Makes the grid and its click handling. The rows for the curves are not made here but in
// OnSetActive.
BOOL CPPageProcessRecipeTolerancesDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_pGrid =
        MakeOverlayListGrid(this, findChild<QWidget*>(QStringLiteral("recipeToleranceCurveGrid")), IDC_CURVE_GRID);
    m_pGrid->SetCellValue(0, kShownColumn, TolPageText(kTolPageShownHeader).GetString());
    m_pGrid->SetCellValue(0, kNameColumn, TolPageText(kTolPageNameHeader).GetString());
    m_pGrid->EnableNotification(GXNB_LBUTTONCLICKED, TRUE);
    // The handler's return value goes back to the grid through result, so OnCurveGridClick's 0 or
    // 1 is the answer to the click.
    connect(m_pGrid.get(), &CGXGrid::mouseNotification, this,
            [this](UINT msg, WPARAM, GX_MOUSE* mouse, LRESULT* result) {
                if (msg == GXN_LBUTTONCLICKED && mouse != nullptr && result != nullptr)
                    *result = OnCurveGridClick(static_cast<int>(mouse->nRow), static_cast<int>(mouse->nCol));
            });
    ShowPlaceholder();
    SetDlgItemString(this, IDC_NOT_EDITABLE, TolPageText(kTolPageNotEditable));
    LoadCurvesFromRecipe();
    return FALSE;
}

// Sets the flag and the single row together; code that relies on m_bEmpty counts on both. Needs
// the grid to exist.
void CPPageProcessRecipeTolerancesDlg::ShowPlaceholder()
{
    m_bEmpty = true;
    m_pGrid->SetRowCount(1);
    ShowOverlayPlaceholder(
        *m_pGrid, 1, TolPageText(static_cast<UINT>(GetIndustryResourceId(kTolPagePlaceholder, kIndustryResourceText))));
}

BOOL CPPageProcessRecipeTolerancesDlg::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // The three restrictions below apply in run mode alone; in other modes they are all false,
    // whatever the sheet says.
    const bool editMode0 = m_pSheet != nullptr && m_pSheet->GetEditMode() == CPSheetProcess::kModeRun;
    m_bNoSaveAs = editMode0 && m_pSheet->IsNoSaveAs() != 0;
    m_bConveyorOnly = editMode0 && m_pSheet->IsConveyorOnly() != 0;
    const bool lockedRun = editMode0 && m_pSheet->IsPasswordLocked() != 0;
    CProcessFile* file = m_pSheet ? m_pSheet->GetProcessFile() : nullptr;
    CRecipe* recipe = Recipe();
    // A recipe is reached only through the process file, so past this test file is not null
    // either.
    if (recipe == nullptr || !m_pGrid)
        return TRUE;
    LoadCurvesFromRecipe();
    // Any one lock is enough. With an unlocked process file but a protected, still locked recipe,
    // the page is locked if it was made with recipePassword set.
    m_bEditable = !file->IsPasswordProtected() || file->IsUnlocked();
    if (m_bRecipePassword && recipe->IsPasswordProtected() && !recipe->IsUnlocked())
        m_bEditable = false;
    if (lockedRun)
        m_bEditable = false;

    // The first curve takes over the placeholder row and each further one gets an inserted row.
    // With three curves, slot 0 uses row 1 as it stands, then rows 2 and 3 are inserted for slots
    // 1 and 2.
    ShowPlaceholder();
    int rows = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (m_apCurves[static_cast<size_t>(slot)]) {
            if (rows > 0)
                m_pGrid->InsertRows(static_cast<DWORD>(rows + 1), 1);
            m_bEmpty = false;
            ShowCurveRow(slot, ++rows);
        } else {
            ShowTolerancePreview(slot, false);
        }
    }
    if (rows > 0) {
        // The shown ticks depend on the lock alone, so they can still be changed while the marks
        // are set; choosing a file cannot.
        m_pGrid->EnableCells(DWORD(1), DWORD(kShownColumn), static_cast<DWORD>(rows), DWORD(kShownColumn),
                             m_bEditable ? TRUE : FALSE);
        m_pGrid->EnableCells(DWORD(1), DWORD(kFileColumn), static_cast<DWORD>(rows), DWORD(kFileColumn),
                             m_bEditable && !MarksSet() ? TRUE : FALSE);
        m_pGrid->ResizeToFitApplyTheme(static_cast<DWORD>(rows), 3, 20);
    }
    GetDlgItem(IDC_NOT_EDITABLE)->setVisible(!m_bEditable);
    GetDlgItemAs<QCheckBox>(IDC_CURVE_CHOICE)->setChecked(recipe->IsToleranceAlarmEnabled() != 0);
    // Must come before the number is selected below, because it fills the combo box with one entry
    // per row.
    UpdateCurveButtons();
    if (recipe->IsToleranceAlarmEnabled()) {
        auto* combo = GetDlgItemAs<QComboBox>(IDC_CURVE_NUMBER);
        // The recipe holds a zero-based index while the entries read from 1: a stored 2 with three
        // curves selects "3". A stored -1, or 3 with three curves, falls back to the first entry.
        const int chosen = recipe->GetToleranceAlarmCurve();
        combo->setCurrentIndex(
            combo->count() == 0 ? -1 : (chosen >= 0 && chosen <= 4 && chosen < combo->count() ? chosen : 0));
    }
    // Called outright because setChecked emits toggled only when the state really changes.
    OnCurveChoiceToggle();
    return TRUE;
}

// The slot must hold a curve, as it is dereferenced without a test. Also redraws the slot's
// preview, so a replaced curve is handed on to its chart.
void CPPageProcessRecipeTolerancesDlg::ShowCurveRow(int slot, int row)
{
    const CToleranceCurve& curve = *m_apCurves[static_cast<size_t>(slot)];
    SetUpOverlayListRow(*m_pGrid, static_cast<DWORD>(row), !MarksSet());
    m_pGrid->SetTick(static_cast<DWORD>(row), kShownColumn, m_anSelected[static_cast<size_t>(slot)] ? TRUE : FALSE);
    ShowOverlayRowName(*m_pGrid, static_cast<DWORD>(row),
                       curve.GetFilename().IsEmpty() ? TolPageText(kTolPageUntitled) : curve.GetFilename());
    ShowTolerancePreview(slot, true);
}

CGTolerancePreview* CPPageProcessRecipeTolerancesDlg::GetPreview(int slot) const
{
    return slot >= 0 && slot < kSlots ? m_apPreviews[static_cast<std::size_t>(slot)] : nullptr;
}

void CPPageProcessRecipeTolerancesDlg::ShowTolerancePreview(int slot, bool show)
{
    if (slot < 0 || slot >= kSlots)
        return;
    auto* label = GetDlgItemAs<QLabel>(IDC_CURVE_LABEL0 + slot);
    CToleranceCurve* curve = GetCurve(slot);
    QWidget* place = GetDlgItem(IDC_PREVIEW0 + slot);
    // A reference into the array, so that a chart created below is kept and used again the next
    // time.
    CGTolerancePreview*& preview = m_apPreviews[static_cast<std::size_t>(slot)];
    const bool shown = show && curve != nullptr;
    // The chart is made once, on first showing, and later only shown or hidden.
    if (shown && preview == nullptr) {
        preview = new CGTolerancePreview(static_cast<QWidget*>(nullptr));
        const QRect area = place->geometry();
        // QRect::right() is left + width - 1, whereas a CRect's right edge lies one past the last
        // pixel. With left 10 and width 120, right() is 129 and the CRect gets 130.
        preview->Create(this, CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1));
        preview->setObjectName(QStringLiteral("PageProcessTolerancePreview%1").arg(slot + 1));
        preview->setMinimumSize(place->minimumSize());
        // Shares the cell with the empty place; one of the two is hidden at any time. Adding it to
        // the layout also makes the page its Qt parent, which then owns it.
        m_previewLayout->addWidget(preview, 0, slot);
        if (const IAppServices* app = GetAppServices())
            preview->SetUnitsFormatter(app->GetUnitsFormatter());
    }
    if (shown) {
        const IAppServices* app = GetAppServices();
        CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
        CGraphOptions* graph = options ? &options->GetGraphOptions() : nullptr;
        // Updates are held back until all settings are in and turned on again before the chart is
        // shown.
        preview->SetUpdatesEnabled(0);
        preview->SetToleranceCurve(curve);
        // Without graph options an editable preview keeps its own background colour.
        preview->SetBackColour(m_bEditable ? (graph ? static_cast<COLORREF>(graph->GraphBgColour) : preview->GetBackColour())
                                           : kTolPageLockedBack);
        preview->SetShowAxes(0);
        preview->SetInitialProfileVisible(MarksSet() ? 0 : 1);
        preview->SetInnerVisible(1);
        preview->SetInnerFilled(1);
        preview->SetOuterVisible(1);
        preview->SetOuterFilled(1);
        if (graph) {
            preview->SetBandColours(static_cast<COLORREF>(graph->GetToleranceInnerColour(slot)),
                                    static_cast<COLORREF>(graph->GetToleranceOuterColour(slot)));
        }
        preview->SetUpdatesEnabled(1);
        preview->show();
        place->hide();
        label->setText(kalvix::ui::ToQString(TolPageCurveTitle(*curve)));
    } else {
        if (preview)
            preview->hide();
        place->show();
    }
    label->setVisible(shown);
    // Editing needs a visible curve, an unlocked page and no marks, so this also turns the button
    // off for an empty slot.
    GetDlgItem(kTolPageEditIds[slot])->setEnabled(shown && m_bEditable && !MarksSet());
}

// Adds a row without a curve; the slot stays empty until a file or the wizard fills it. It returns
// silently when no row may be added, so callers compare the state before and after.
void CPPageProcessRecipeTolerancesDlg::AddCurveRow()
{
    if (!m_pGrid || (!m_bEmpty && RowCount() >= kSlots))
        return;
    if (m_bEmpty) {
        // The placeholder row becomes the first curve's row, so the row count stays at 1.
        m_bEmpty = false;
    } else {
        // A further row only once the last one holds a curve.
        if (m_bReadOnly || GetCurve(RowCount() - 1) == nullptr)
            return;
        m_pGrid->InsertRows(static_cast<DWORD>(RowCount() + 1), 1);
    }
    SetUpOverlayListRow(*m_pGrid, static_cast<DWORD>(RowCount()), !MarksSet());
    m_pGrid->ResizeToFitApplyTheme(static_cast<DWORD>(RowCount()), 3, 20);
}

void CPPageProcessRecipeTolerancesDlg::UpdateCurveButtons()
{
    const bool base = m_bEditable && !MarksSet();
    // A read-only sheet leaves room for a first curve only: with one row present and m_bReadOnly
    // set, both ways of adding are off.
    const bool room = (m_bEmpty || RowCount() < kSlots) && (!m_bReadOnly || m_bEmpty);
    GetDlgItem(IDC_ADD_CURVE)->setEnabled(base && room);
    GetDlgItem(IDC_NEW_CURVE)->setEnabled(base && room);
    GetDlgItem(IDC_REMOVE_CURVE)->setEnabled(base && !m_bEmpty);
    // The placeholder is no curve, so an empty page lists no numbers although RowCount() is 1.
    FillCurveNumberCombo(m_bEmpty ? 0 : RowCount());
    GetDlgItem(IDC_CURVE_CHOICE)->setEnabled(!m_bEmpty && m_bEditable && !m_bConveyorOnly);
    OnCurveChoiceToggle();
}

void CPPageProcessRecipeTolerancesDlg::FillCurveNumberCombo(int count)
{
    auto* combo = GetDlgItemAs<QComboBox>(IDC_CURVE_NUMBER);
    // Read before clear(), which loses the selection.
    const int index = combo->currentIndex();
    const QString text = combo->currentText();
    combo->clear();
    for (int i = 1; i <= count; ++i)
        combo->addItem(QString::number(i));
    if (count == 0)
        return;
    // Keeps the chosen number where it still exists. With "3" chosen of four, a cut to two rows
    // selects "2", the last; with nothing chosen before, the first entry is taken.
    if (index < count)
        combo->setCurrentIndex(index < 0 ? 0 : combo->findText(text));
    else
        combo->setCurrentIndex(count - 1);
}

// Called on a toggle and also whenever rows or locks change, since the number depends on those as
// well as on the tick.
void CPPageProcessRecipeTolerancesDlg::OnCurveChoiceToggle()
{
    GetDlgItem(IDC_CURVE_NUMBER)
        ->setEnabled(GetDlgItemAs<QCheckBox>(IDC_CURVE_CHOICE)->isChecked() && m_bEditable && !m_bEmpty &&
                     !m_bConveyorOnly);
}

int CPPageProcessRecipeTolerancesDlg::OnCurveGridClick(int row, int column)
{
    if (m_pSheet == nullptr || !m_bEditable || !m_pGrid)
        return 0;
    // Row 0 and column 0 are headers, and the placeholder row must not be taken for slot 0.
    if (row <= 0 || column <= 0 || m_bEmpty)
        return 0;
    m_pSheet->SetModified(1);
    if (column == kShownColumn) {
        // The click comes before the box toggles.
        SetCurveSelected(row - 1, m_pGrid->IsChecked(static_cast<DWORD>(row), kShownColumn) ? 0 : 1);
        return 1;
    }
    if (column == kFileColumn)
        return MarksSet() ? 0 : BrowseCurve(row);
    return 1;
}

// Reads the chosen file into a new curve first, so a cancelled prompt or a failed load leaves the
// slot as it was and returns 0. The row must already exist.
int CPPageProcessRecipeTolerancesDlg::BrowseCurve(int row)
{
    CString path;
    int timedOut = 0;
    const auto check = [](const CString& chosen) { return ValidateListedToleranceCurveFile(chosen) != FALSE; };
    if (PromptToleranceCurveFile(&path, 0, CMilliseconds(kTolPageCurveTimeOut), &timedOut, check, this) == 0 ||
        path.IsEmpty())
        return 0;
    std::unique_ptr<CToleranceCurve> curve(CreateToleranceCurve());
    if (LoadToleranceCurve(curve.get(), path, 0) == 0)
        return 0;
    const CString name = ListedToleranceCurveName(path, kTolPageCurveSuffix);
    curve->SetFilename(name);
    // release() hands the curve over to the slot; the name is used from here on, not the curve
    // pointer.
    SetCurve(row - 1, curve.release());
    ShowOverlayRowName(*m_pGrid, static_cast<DWORD>(row), name);
    // Brings the grid's tick in line with the shown flag that SetCurve has just set.
    m_pGrid->SetTick(static_cast<DWORD>(row), kShownColumn, TRUE);
    ShowTolerancePreview(row - 1, true);
    return 1;
}

bool CPPageProcessRecipeTolerancesDlg::PrepareNewCurveRow(int buttonId)
{
    if (m_pSheet == nullptr || !m_pGrid || !GetDlgItem(buttonId)->isEnabled())
        return false;
    m_pSheet->SetModified(1);
    const bool wasEmpty = m_bEmpty;
    const int before = RowCount();
    AddCurveRow();
    UpdateCurveButtons();
    // The row count alone does not tell success: taking over the placeholder leaves it at 1, hence
    // wasEmpty, and a last row prepared earlier but still unfilled adds nothing yet can be used,
    // hence the curve test. Going from two rows to three is the plain case.
    return wasEmpty || RowCount() != before || GetCurve(before - 1) == nullptr;
}

void CPPageProcessRecipeTolerancesDlg::OnAddCurve()
{
    if (!PrepareNewCurveRow(IDC_ADD_CURVE))
        return;
    // Acts as a click on the new row's file cell. When no file was taken the row is removed again,
    // but only if its slot is still empty.
    if (OnCurveGridClick(RowCount(), kFileColumn) == 0 && GetCurve(RowCount() - 1) == nullptr)
        OnRemoveCurve();
}

void CPPageProcessRecipeTolerancesDlg::OnNewCurve()
{
    if (!PrepareNewCurveRow(IDC_NEW_CURVE))
        return;
    const int row = RowCount();
    // The wizard may start from the current run, shown with the process
    // file this sheet edits (the run outlives the wizard).
    std::unique_ptr<CVekfile> working;
    IAppServices* services = GetAppServices();
    if (const CVekfile* current = services != nullptr ? services->GetCurrentVekfile() : nullptr) {
        // The process file is set on a copy, leaving the application's current run alone. It
        // belongs to the sheet, so the copy is told not to own it.
        working = std::make_unique<CVekfile>(*current);
        working->SetProcessFile(m_pSheet->GetProcessFile());
        working->SetProcessFileOwned(false);
    }
    // Declared after the working run, so it is destroyed first and never outlives the run it was
    // given.
    std::unique_ptr<CToleranceCurveWizard> wizard(CreateToleranceCurveWizard(nullptr, nullptr));
    if (wizard) {
        // The window flags are passed along because setParent without them would turn the dialog
        // into an embedded child widget.
        wizard->setParent(window(), wizard->windowFlags());
        if (working)
            wizard->SetPresetRunFile(working.get());
    }
    const bool made = wizard && wizard->DoModal() == IDOK && wizard->GetToleranceCurve() != nullptr;
    // A cancelled or failed wizard takes back the row that PrepareNewCurveRow had made ready.
    if (!made) {
        OnRemoveCurve();
        return;
    }
    const int slot = row - 1;
    SetCurve(slot, CreateToleranceCurveCopy(*wizard->GetToleranceCurve()));
    ShowCurveRow(slot, row);
}

void CPPageProcessRecipeTolerancesDlg::EditCurve(int slot)
{
    const CToleranceCurve* curve = GetCurve(slot);
    if (curve == nullptr || !m_bEditable || MarksSet())
        return;
    // Kept so that the edited curve can be put back in its place: one that started at 30000 ms is
    // edited from 0 and gets 30000 again below.
    const CMilliseconds start = curve->GetFirstStartTime();
    // The wizard edits a copy that starts at the oven start.
    CToleranceCurve* copy = CreateToleranceCurveCopy(*curve);
    copy->SetOvenStartOffset(CMilliseconds(0));
    copy->UpdateFullZoom();
    std::unique_ptr<CToleranceCurveWizard> wizard(CreateToleranceCurveWizard(nullptr, copy));
    if (wizard)
        wizard->setParent(window(), wizard->windowFlags());
    // Cancelling changes nothing, as the slot's own curve was never given to the wizard.
    if (!wizard || wizard->DoModal() != IDOK || wizard->GetToleranceCurve() == nullptr)
        return;
    CToleranceCurve* edited = CreateToleranceCurveCopy(*wizard->GetToleranceCurve());
    edited->SetOvenStartOffset(start);
    // Destroys the curve that the local pointer curve refers to, so it must not be used after
    // this.
    SetCurve(slot, edited);
    if (m_pSheet != nullptr)
        m_pSheet->SetModified(1);
    // The slots fill from the first, one row each.
    ShowCurveRow(slot, slot + 1);
}

// Takes away the last row, whether it holds a curve or was only prepared, which lets the adding
// methods use it to undo. Removing from the end keeps the slots free of gaps.
void CPPageProcessRecipeTolerancesDlg::OnRemoveCurve()
{
    if (m_pSheet == nullptr || !m_pGrid || m_bEmpty)
        return;
    m_pSheet->SetModified(1);
    // Worked out before the row goes, because RowCount() changes below and the preview still needs
    // the slot.
    const int slot = RowCount() - 1;
    m_apCurves[static_cast<size_t>(slot)].reset();
    m_anSelected[static_cast<size_t>(slot)] = 0;
    m_bChanged = true;
    // The only row is not removed but turned back into the placeholder; with three rows, row 3 is
    // removed and slot 2 cleared.
    if (RowCount() == 1) {
        ShowPlaceholder();
    } else {
        m_pGrid->RemoveRows(static_cast<ROWCOL>(RowCount()), static_cast<ROWCOL>(RowCount()));
        m_pGrid->ResizeToFitApplyTheme(static_cast<DWORD>(RowCount()), 3, 20);
    }
    ShowTolerancePreview(slot, false);
    // Comes last, since it reads the new row count and m_bEmpty.
    UpdateCurveButtons();
}

void CPPageProcessRecipeTolerancesDlg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    CRecipe* recipe = Recipe();
    // Works in the saving direction only; OnSetActive fills the controls. A locked page writes
    // nothing back, not even the alarm choice.
    if (!pDX->m_bSaveAndValidate || recipe == nullptr || !m_bEditable)
        return;
    // Does nothing when no curve or shown flag changed, but the alarm settings below are written
    // regardless.
    StoreCurvesIntoRecipe();
    // Without curves there is none to choose, so the alarm is turned off and its index set to -1.
    if (m_bEmpty) {
        recipe->SetToleranceAlarmEnabled(0);
        recipe->SetToleranceAlarmCurve(-1);
        return;
    }
    const bool ticked = GetDlgItemAs<QCheckBox>(IDC_CURVE_CHOICE)->isChecked();
    recipe->SetToleranceAlarmEnabled(ticked ? 1 : 0);
    if (ticked) {
        // The combo position is already the zero-based index: entry "3" is stored as 2, and no
        // selection as 0. Without the tick the recipe's stored index is left as it is.
        const int number = GetDlgItemAs<QComboBox>(IDC_CURVE_NUMBER)->currentIndex();
        recipe->SetToleranceAlarmCurve(number >= 0 && number <= 4 ? number : 0);
    }
}

// The sheet decides whether it may close; a page without a sheet does not object.
BOOL CPPageProcessRecipeTolerancesDlg::OnQueryCancel()
{
    return m_pSheet ? m_pSheet->QueryCancelFrom(this) : TRUE;
}
