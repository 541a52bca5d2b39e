/*
 * Runs two recipe wizard pages that pair a list of parameter sets with the alarms that use them,
 * one for cure schedules and one for lethality sets. The common base class owns the control flow:
 * loading, storing, adding, deleting, file exchange, password and enabling. It reaches the
 * concrete grids and parameter types through small virtual methods that each page overrides.
 * Everything is edited in the base page's working set, and the set grid is the source of the set
 * count. A password-protected set that is not unlocked blocks every edit except the password
 * prompt itself.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_set_pages.h"

#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/lethality_parameters_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/vantrel_value_alarm_grid.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace recipe_calculate_set_pages {
constexpr UINT IDS_VALUE_TITLE = 2611;
constexpr UINT IDS_F0_TITLE = 2637;
constexpr UINT IDS_PU_TITLE = 565;
constexpr UINT IDS_SET_LOAD = 41266;
constexpr UINT IDS_SET_SAVE = 41267;
constexpr UINT IDS_SET_PASSWORD = 41261;
constexpr UINT IDS_SET_ADD = 41262;
constexpr UINT IDS_SET_DELETE = 41263;
constexpr UINT IDS_SET_LOCKED = 41264;
constexpr UINT IDS_SET_PROTECTED = 41265;
// The password prompt of an analysis-parameters set.
constexpr int kSetPasswordPrompt = 7;
constexpr int kCureHeaderRows = 2;

// Both tables are matched to the members of SSetPageIds by position, so the order of the numbers
// must follow the order of the members.
const CRecipeCalculateSetsDlg::SSetPageIds kValueIds{4643, 4644, 5295, 5292, 4640, 4641, 5294, 5293, 4642};
const CRecipeCalculateSetsDlg::SSetPageIds kF0Ids{33522, 33563, 33437, 33433, 33953, 33954, 33435, 33434, 33952};

// This cast and the one in F0Of are unchecked. Each page's constructor creates the working set of
// the matching type, which is what makes them valid.
CVantrelValueAnalysisParameters* ValueOf(CAnalysisParameters* parameters)
{
    return static_cast<CVantrelValueAnalysisParameters*>(parameters);
}

CF0AnalysisParameters* F0Of(CAnalysisParameters* parameters)
{
    return static_cast<CF0AnalysisParameters*>(parameters);
}

// Without app services or a units formatter the answer is Celsius. BeforeGridFill uses it to
// choose the unit of a new schedule.
bool SetPageCelsius()
{
    const IAppServices* app = GetAppServices();
    const CUnitsFormatter* formatter = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    return formatter == nullptr || formatter->GetTemperatureUnit() == 0;
}
} // namespace recipe_calculate_set_pages

// ---------------------------------------------------------------------------
// CRecipeCalculateSetsDlg

CRecipeCalculateSetsDlg::CRecipeCalculateSetsDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                                 int* returnedFromCalculation, const SCalculatePageKind& kind,
                                                 std::unique_ptr<CAnalysisParameters> working, CAlarmGrid* grid,
                                                 CGXGrid* sets, const SSetPageIds& ids, int mostSets)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation, kind, std::move(working),
                                     grid),
      m_sets(sets), m_ids(ids), m_nMostSets(mostSets)
{
    // The derived page is not yet constructed here, so its overrides must not be called from this
    // body. The click handlers may use them, as they run only later.
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(new QPushButton, m_ids.load), 0, 0);
    layout->addWidget(AddControl(new QPushButton, m_ids.save), 0, 1);
    layout->addWidget(AddControl(new QLabel, m_ids.fileTitle), 0, 2);
    layout->addWidget(AddControl(new QPushButton, m_ids.password), 0, 3);
    layout->addWidget(AddControl(new QLabel, m_ids.protectedLabel), 1, 0, 1, 2);
    layout->addWidget(AddControl(new QLabel, m_ids.lockedNote), 1, 2, 1, 2);
    m_sets->setMinimumSize(300, 100);
    layout->addWidget(AddControl(m_sets, IDC_SETS), 2, 0, 1, 4);
    layout->addWidget(AddControl(new QPushButton, m_ids.addSet), 3, 0);
    layout->addWidget(AddControl(new QPushButton, m_ids.deleteSet), 3, 1);
    layout->addWidget(AddControl(new QComboBox, m_ids.chooser), 3, 2);
    connect(GetDlgItemAs<QPushButton>(m_ids.load), &QPushButton::clicked, this, [this] { OnLoadSet(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.save), &QPushButton::clicked, this, [this] { OnSaveSet(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.password), &QPushButton::clicked, this, [this] { OnPassword(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.addSet), &QPushButton::clicked, this, [this] { OnAddSet(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.deleteSet), &QPushButton::clicked, this, [this] { OnDeleteSet(); });
    // The prompt is kept as a callable that works on the set it is given; OnPassword passes it the
    // working set.
    m_askPassword = [this](CAnalysisParameters& set) {
        AskObjectPassword(set, PasswordDialogs(recipe_calculate_set_pages::kSetPasswordPrompt, this));
    };
}

CRecipeCalculateSetsDlg::~CRecipeCalculateSetsDlg() = default;

BOOL CRecipeCalculateSetsDlg::OnInitDialog()
{
    using namespace recipe_calculate_set_pages;
    // The base page is initialised before the texts and the set grid of this page. The set grid is
    // only prepared here; its rows come with LoadSetControls.
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    const std::pair<int, UINT> texts[] = {{m_ids.load, IDS_SET_LOAD},         {m_ids.save, IDS_SET_SAVE},
                                          {m_ids.password, IDS_SET_PASSWORD}, {m_ids.addSet, IDS_SET_ADD},
                                          {m_ids.deleteSet, IDS_SET_DELETE},  {m_ids.lockedNote, IDS_SET_LOCKED},
                                          {m_ids.protectedLabel, IDS_SET_PROTECTED}};
    for (const auto& text : texts)
        SetDlgItemText(text.first, LoadWizardString(text.second));
    m_sets->Initialize();
    ApplyOptionsGridFont(m_sets, IDS_GRID_FACE_NAME, TRUE);
    return FALSE;
}

// The row count is used only when the grid is not showing its placeholder, which would otherwise
// be counted as a set.
int CRecipeCalculateSetsDlg::GetSetCount() const
{
    return SetGridShowsNone() ? 0 : SetRows();
}

// A protected set counts as locked only until it is unlocked, so protection alone does not stop
// editing.
bool CRecipeCalculateSetsDlg::IsSetLocked() const
{
    return m_working->IsPasswordProtected() && !m_working->IsUnlocked();
}

// The common test before any change to the sets or alarms. OnPassword must not use it: a locked
// set fails here, and the prompt is the way to unlock it.
bool CRecipeCalculateSetsDlg::MayEdit() const
{
    return m_bEditable && m_bLoaded && !IsSetLocked();
}

// An empty path clears the label, so the name of an earlier file does not stay on the page.
void CRecipeCalculateSetsDlg::ShowFileTitle()
{
    const CString path = m_strFilePath;
    SetDlgItemText(m_ids.fileTitle, path.IsEmpty() ? CString() : RemoveFileExtension(GetFileNameFromPath(path)));
}

// Rebuilds the choices after the number of sets has changed. The old index has to be read before
// clear() drops it.
void CRecipeCalculateSetsDlg::FillSetList()
{
    auto* box = GetDlgItemAs<QComboBox>(m_ids.chooser);
    const int previous = box->currentIndex();
    box->clear();
    const int count = GetSetCount();
    // With one set per alarm row the common chooser stays empty, and the alarm grid receives the
    // count for its own choices.
    if (IsPerRowMode()) {
        GiveGridSetCount(count);
        return;
    }
    for (int i = 1; i <= count; ++i)
        box->addItem(QString::number(i));
    // When the chosen set was the last and has been deleted, the new last one is taken: index 2
    // with two sets left gives min(2, 1) = 1. With no earlier choice the first set is taken.
    if (count > 0)
        box->setCurrentIndex(previous < 0 ? 0 : std::min(previous, count - 1));
}

// Shared by the page load and OnLoadSet. The set grid must be filled before the list, because the
// list takes its count from the grid.
void CRecipeCalculateSetsDlg::LoadSetControls()
{
    ShowFileTitle();
    FillSetGrid();
    FillSetList();
    auto* box = GetDlgItemAs<QComboBox>(m_ids.chooser);
    const int selected = StoredSelection();
    // The stored index wins over the one FillSetList kept. A value outside the list, such as the
    // -1 of per-row mode, selects the first set.
    if (box->count() > 0)
        box->setCurrentIndex(selected < 0 || selected >= box->count() ? 0 : selected);
}

void CRecipeCalculateSetsDlg::LoadOwnControls(CDataExchange* /*pDX*/)
{
    LoadSetControls();
}

void CRecipeCalculateSetsDlg::StoreOwnControls(CDataExchange* pDX)
{
    // A refused set grid is named as the failing control before Fail. As in MFC, Fail is expected
    // to throw, so the mode and the selection below are then not stored.
    if (!StoreSetGrid()) {
        pDX->PrepareCtrl(IDC_SETS);
        pDX->Fail();
    }
    const bool perRow = IsPerRowMode();
    StorePerRow(perRow ? 1 : 0);
    // In per-row mode no common set applies, so -1 is stored instead of the chooser's index.
    StoreSelection(perRow ? -1 : GetDlgItemAs<QComboBox>(m_ids.chooser)->currentIndex());
}

void CRecipeCalculateSetsDlg::ResetDefaultAlarms()
{
    // Both kinds give their default alarms when cleared.
    m_working->ClearAlarmParameters();
}

// Works from general to special: the base state, then editability and lock, then the number of
// sets, then the alarm mode. Later calls override earlier ones for the same control, so the blocks
// cannot be swapped freely.
void CRecipeCalculateSetsDlg::RefreshControls()
{
    CRecipeSetupWizardCalculateDlg::RefreshControls();
    const bool editable = m_bEditable && m_bLoaded;
    const bool mayEdit = MayEdit();
    const bool locked = m_bLoaded && IsSetLocked();
    GetDlgItem(m_ids.lockedNote)->setVisible(locked);
    auto* label = GetDlgItemAs<QLabel>(m_ids.protectedLabel);
    // The protection label stays visible after unlocking and only turns from red to black, while
    // the locked note disappears.
    label->setVisible(m_bLoaded && m_working->IsPasswordProtected());
    label->setStyleSheet(locked ? QStringLiteral("color: rgb(255, 0, 0)") : QStringLiteral("color: black"));
    // The enumerators are cast to int because a braced list in a range-based for needs one common
    // element type.
    for (int id : {m_ids.load, m_ids.save, m_ids.addSet, m_ids.deleteSet, m_ids.chooser,
                   static_cast<int>(IDC_ADD_ALARM), static_cast<int>(IDC_DELETE_ALARM), static_cast<int>(IDC_MODE)})
        EnableDlgItem(id, mayEdit ? TRUE : FALSE);
    // The password button ignores the lock; if it followed mayEdit, a locked set could not be
    // unlocked from the page.
    EnableDlgItem(m_ids.password, editable ? TRUE : FALSE);
    EnableSetGrid(mayEdit);
    EnableGridAlarms(mayEdit);
    const int count = GetSetCount();
    const bool perRow = IsPerRowMode();
    // With no sets there is nothing to choose, delete or attach an alarm to. The add button is
    // left as the loop above set it, so a first set can still be added.
    if (count == 0) {
        for (int id : {m_ids.chooser, m_ids.deleteSet, static_cast<int>(IDC_ADD_ALARM),
                       static_cast<int>(IDC_DELETE_ALARM)})
            EnableDlgItem(id, FALSE);
        if (perRow)
            EnableGridAlarms(false);
    } else {
        // One set must remain: deleting is offered with two sets but not with one. Adding ends
        // when the count reaches the page's limit.
        EnableDlgItem(m_ids.deleteSet, mayEdit && count >= 2 ? TRUE : FALSE);
        EnableDlgItem(m_ids.addSet, mayEdit && count < m_nMostSets ? TRUE : FALSE);
        // The alarm grid's placeholder is not an alarm, so there is nothing to delete while it is
        // shown.
        EnableDlgItem(IDC_DELETE_ALARM, mayEdit && !m_grid->IsPlaceholderShown() ? TRUE : FALSE);
    }
    // This comes last because the loop above enables the chooser without regard to the mode.
    if (perRow)
        EnableDlgItem(m_ids.chooser, FALSE);
}

void CRecipeCalculateSetsDlg::OnAddSet()
{
    // Repeats the button's conditions, so the limit holds however the method is reached. At
    // m_nMostSets sets nothing is added.
    if (!MayEdit() || GetSetCount() >= m_nMostSets)
        return;
    AddSetRow();
    FillSetList();
    RefreshControls();
}

void CRecipeCalculateSetsDlg::OnDeleteSet()
{
    // The last remaining set is never deleted here, which matches the state of the button.
    if (!MayEdit() || GetSetCount() < 2)
        return;
    if (DeleteSetRow()) {
        FillSetList();
        RefreshControls();
    }
}

// Reads a parameters file into the working set and rebuilds the page from it. The first argument
// of m_parametersFile tells the direction: 1 here, 0 in OnSaveSet.
void CRecipeCalculateSetsDlg::OnLoadSet()
{
    if (!MayEdit() || !m_parametersFile)
        return;
    CString fileName;
    // Any result other than 1 leaves the shown path and the controls as they are.
    if (m_parametersFile(1, m_working.get(), &fileName) != 1)
        return;
    m_strFilePath = fileName;
    // The page keeps at most its limit of sets: the user hears of the rest.
    const int leftOut = TrimLoadedSets();
    // The count is put into the message: a file with three sets more than the page allows reports
    // 3. The surplus is already gone from the working set by then.
    if (leftOut > 0)
        ShowMessageBoxText(FillWizardFormat(LoadWizardString(IDS_SETS_LEFT_OUT), {CString(std::to_string(leftOut).c_str())}),
                           MB_ICONEXCLAMATION, FALSE, 0, 0, this);
    // BeforeGridFill must come first, as it takes the alarm mode from the loaded set, and both the
    // alarm grid and FillSetList depend on that mode. RefreshControls comes last because the
    // loaded set may be locked.
    BeforeGridFill();
    m_grid->FillGrid();
    LoadSetControls();
    RefreshControls();
}

// Writes the page's current state into the working set before handing it to the file callback, as
// the controls may hold newer values. A refused cell in either grid ends the save before any file
// is written.
void CRecipeCalculateSetsDlg::OnSaveSet()
{
    if (!MayEdit() || !m_parametersFile)
        return;
    // What is still being typed is saved once its cell's range takes it.
    if (!m_grid->ValidateCurrentCell())
        return;
    // The cell being edited is taken over only after it has passed validation; the set grid does
    // the same inside StoreSetGrid.
    m_grid->TransferCurrentCell();
    if (!StoreSetGrid())
        return;
    m_grid->StoreGrid();
    // Mode and selection are stored the same way as in StoreOwnControls, so the file gets what
    // leaving the page would store.
    const bool perRow = IsPerRowMode();
    StorePerRow(perRow ? 1 : 0);
    StoreSelection(perRow ? -1 : GetDlgItemAs<QComboBox>(m_ids.chooser)->currentIndex());
    // The name goes both ways: the shown title is passed in, and on success the string is kept as
    // the new path. On any other result the old path and title stay.
    CString fileName = GetDlgItemText(m_ids.fileTitle);
    if (m_parametersFile(0, m_working.get(), &fileName) == 1) {
        m_strFilePath = fileName;
        ShowFileTitle();
    }
}

// Tests editability without the lock, unlike the other handlers. The prompt may change the lock
// state, so the controls are refreshed afterwards.
void CRecipeCalculateSetsDlg::OnPassword()
{
    if (!m_bEditable || !m_bLoaded || !m_askPassword)
        return;
    m_askPassword(*m_working);
    RefreshControls();
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardCalculateVantrelValueDlg

CRecipeSetupWizardCalculateVantrelValueDlg::CRecipeSetupWizardCalculateVantrelValueDlg(CWizard* wizard,
                                                                                       CRecipe* recipe,
                                                                                       int probeCount,
                                                                                       int* returnedFromCalculation)
    : CRecipeCalculateSetsDlg(wizard, recipe, probeCount, returnedFromCalculation,
                              {IDD, recipe_calculate_set_pages::IDS_VALUE_TITLE, 7, 0, IDC_GRID, 1, 3},
                              std::make_unique<CVantrelValueAnalysisParameters>(), new CVantrelValueAlarmGrid,
                              new CCureScheduleGrid, recipe_calculate_set_pages::kValueIds, kMostCureSchedules)
{
}

// The constructor passes a CCureScheduleGrid to the base as the set grid, so this unchecked cast
// holds.
CCureScheduleGrid* CRecipeSetupWizardCalculateVantrelValueDlg::GetScheduleGrid() const
{
    return static_cast<CCureScheduleGrid*>(m_sets);
}

BOOL CRecipeSetupWizardCalculateVantrelValueDlg::OnInitDialog()
{
    CRecipeCalculateSetsDlg::OnInitDialog();
    // The edit button of a schedule row opens the schedule's editor.
    connect(m_sets, &CGXGrid::buttonNotification, this, [this](UINT, WPARAM, GX_BUTTON* button, LRESULT* result) {
        CCureScheduleGrid* grid = GetScheduleGrid();
        // Schedules begin at row 3, below the two header rows that SetRows subtracts. Clicks in
        // other columns, on header rows or while editing is blocked are left alone.
        if (button == nullptr || static_cast<int>(button->nCol) != grid->GetEditButtonColumn() || button->nRow < 3 ||
            !MayEdit())
            return;
        grid->EditScheduleRow(static_cast<int>(button->nRow));
        // The result is set to 1 only for a click handled here; for all others it keeps its value.
        if (result != nullptr)
            *result = 1;
    });
    return FALSE;
}

// Points straight at the alarm grid's mode field, which SetPerRowMode and BeforeGridFill write
// through this address.
int* CRecipeSetupWizardCalculateVantrelValueDlg::PerRowFlag() const
{
    return &static_cast<CVantrelValueAlarmGrid*>(m_grid)->m_bExtendedMode;
}

void CRecipeSetupWizardCalculateVantrelValueDlg::SetPerRowMode(bool on)
{
    *PerRowFlag() = on ? 1 : 0;
}

// Runs before the alarm grid is filled, both when the page loads and after a file is loaded, so an
// empty file also ends up with one schedule.
void CRecipeSetupWizardCalculateVantrelValueDlg::BeforeGridFill()
{
    CVantrelValueAnalysisParameters* value = recipe_calculate_set_pages::ValueOf(m_working.get());
    // A set without schedules gets one in the user's unit, chosen.
    if (value->GetCureScheduleCount() == 0) {
        // The schedule is built with 1 for Celsius and 0 otherwise. It is the only one, hence
        // index 0 is selected.
        value->AddCureSchedule(CCureSchedule(recipe_calculate_set_pages::SetPageCelsius() ? 1 : 0));
        value->SetSelectedCureSchedule(0);
    }
    // The grid takes its mode from the set, so this must run before the rows are laid out.
    SetPerRowMode(value->GetAlarmsPerSchedule() != 0);
}

bool CRecipeSetupWizardCalculateVantrelValueDlg::SetGridShowsNone() const
{
    return GetScheduleGrid()->IsPlaceholderShown() != 0;
}

// Formatter, parameters and edit flag have to be in place before FillSchedules, which is therefore
// the last call.
void CRecipeSetupWizardCalculateVantrelValueDlg::FillSetGrid()
{
    CCureScheduleGrid* grid = GetScheduleGrid();
    const IAppServices* app = GetAppServices();
    grid->m_pUnitsFormatter = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    grid->m_pCureParameters = recipe_calculate_set_pages::ValueOf(m_working.get());
    grid->m_bEditable = MayEdit() ? 1 : 0;
    // Without options the grid keeps the editor colour it has.
    grid->m_nMaxScheduleRows = 2;
    // The schedule editor draws on the graphs' background colour.
    if (CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr)
        grid->m_clrEditor = options->GetGraphOptions().GraphBgColour;
    grid->FillSchedules();
}

// The open cell is checked first, and a refused one returns before anything is stored. The check
// of the schedules follows StoreSchedules, so when it returns false the rows have already been
// written; both callers stop there.
bool CRecipeSetupWizardCalculateVantrelValueDlg::StoreSetGrid()
{
    CCureScheduleGrid* grid = GetScheduleGrid();
    if (!grid->ValidateCurrentCell())
        return false;
    grid->TransferCurrentCell();
    grid->StoreSchedules();
    return grid->ValidateSchedules() != 0;
}

void CRecipeSetupWizardCalculateVantrelValueDlg::AddSetRow()
{
    GetScheduleGrid()->AddSchedule();
}

bool CRecipeSetupWizardCalculateVantrelValueDlg::DeleteSetRow()
{
    return GetScheduleGrid()->DeleteCurrentSchedule() != 0;
}

// A zero-based index, or -1 when the alarms are kept per row; LoadSetControls turns the latter
// into the first entry.
int CRecipeSetupWizardCalculateVantrelValueDlg::StoredSelection() const
{
    return recipe_calculate_set_pages::ValueOf(m_working.get())->GetSelectedCureSchedule();
}

void CRecipeSetupWizardCalculateVantrelValueDlg::StoreSelection(int index)
{
    recipe_calculate_set_pages::ValueOf(m_working.get())->SetSelectedCureSchedule(index);
}

int CRecipeSetupWizardCalculateVantrelValueDlg::StoredPerRow() const
{
    return recipe_calculate_set_pages::ValueOf(m_working.get())->GetAlarmsPerSchedule();
}

void CRecipeSetupWizardCalculateVantrelValueDlg::StorePerRow(int perRow)
{
    recipe_calculate_set_pages::ValueOf(m_working.get())->SetAlarmsPerSchedule(perRow);
}

// FillSetList calls this only in per-row mode, where each alarm row picks its own schedule.
void CRecipeSetupWizardCalculateVantrelValueDlg::GiveGridSetCount(int count)
{
    static_cast<CVantrelValueAlarmGrid*>(m_grid)->UpdateScheduleChoices(count);
}

void CRecipeSetupWizardCalculateVantrelValueDlg::EnableGridAlarms(bool on)
{
    static_cast<CVantrelValueAlarmGrid*>(m_grid)->SetEnabled(on ? TRUE : FALSE);
}

void CRecipeSetupWizardCalculateVantrelValueDlg::EnableSetGrid(bool on)
{
    GetScheduleGrid()->SetEditable(on ? TRUE : FALSE);
}

// The surplus has to be computed before truncating, as the count would no longer show it
// afterwards. Two schedules over the limit return 2; at or below the limit the result is 0.
int CRecipeSetupWizardCalculateVantrelValueDlg::TrimLoadedSets()
{
    CVantrelValueAnalysisParameters* value = recipe_calculate_set_pages::ValueOf(m_working.get());
    const int leftOut = std::max(0, value->GetCureScheduleCount() - kMostCureSchedules);
    value->TruncateCureSchedules(kMostCureSchedules);
    return leftOut;
}

// With five grid rows this gives three schedules. The lower bound keeps the count from going
// negative while the grid has no rows yet.
int CRecipeSetupWizardCalculateVantrelValueDlg::SetRows() const
{
    // Below the grid's two header rows.
    return std::max(0, static_cast<int>(m_sets->GetRowCount()) - recipe_calculate_set_pages::kCureHeaderRows);
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardCalculateF0Dlg

CRecipeSetupWizardCalculateF0Dlg::CRecipeSetupWizardCalculateF0Dlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                                                   int* returnedFromCalculation)
    : CRecipeCalculateSetsDlg(wizard, recipe, probeCount, returnedFromCalculation,
                              {IDD, recipe_calculate_set_pages::IDS_F0_TITLE, CF0AnalysisParameters::kTypeCode, 0,
                               IDC_GRID, 1, 3},
                              std::make_unique<CF0AnalysisParameters>(), new CF0AlarmGrid,
                              new CLethalityParametersGrid, recipe_calculate_set_pages::kF0Ids, kMostLethalitySets)
{
}

// The title follows the display option rather than the fixed title id given to the base. Without
// options the F0 title is used.
CString CRecipeSetupWizardCalculateF0Dlg::GetPageTitle()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    const bool percent = options != nullptr && options->GetShowPuForFo();
    return LoadWizardString(percent ? recipe_calculate_set_pages::IDS_PU_TITLE : recipe_calculate_set_pages::IDS_F0_TITLE);
}

// Valid because this page's constructor hands the base a CLethalityParametersGrid.
CLethalityParametersGrid* CRecipeSetupWizardCalculateF0Dlg::GetLethalityGrid() const
{
    return static_cast<CLethalityParametersGrid*>(m_sets);
}

int* CRecipeSetupWizardCalculateF0Dlg::PerRowFlag() const
{
    return &static_cast<CF0AlarmGrid*>(m_grid)->m_bExtendedMode;
}

// Goes through the grid's method instead of writing the flag, unlike the cure schedule page, so
// that the columns follow the new mode.
void CRecipeSetupWizardCalculateF0Dlg::SetPerRowMode(bool on)
{
    // The grid lays its columns out by the mode.
    static_cast<CF0AlarmGrid*>(m_grid)->SetExtendedMode(on ? TRUE : FALSE);
}

// The text variant and the product are set before the mode, because switching the mode lays out
// the columns. Unlike the cure schedule page, this one adds no set to an empty list.
void CRecipeSetupWizardCalculateF0Dlg::BeforeGridFill()
{
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr;
    static_cast<CF0AlarmGrid*>(m_grid)->m_bAlternativeTexts = options != nullptr && options->GetShowPuForFo() ? 1 : 0;
    m_grid->SetProduct(nullptr);
    SetPerRowMode(recipe_calculate_set_pages::F0Of(m_working.get())->GetAlarmsPerSet() != 0);
}

bool CRecipeSetupWizardCalculateF0Dlg::SetGridShowsNone() const
{
    return GetLethalityGrid()->m_bPlaceholderShown != 0;
}

// As on the cure schedule page, the grid gets its formatter, parameters and edit flag before it is
// filled.
void CRecipeSetupWizardCalculateF0Dlg::FillSetGrid()
{
    CLethalityParametersGrid* grid = GetLethalityGrid();
    const IAppServices* app = GetAppServices();
    grid->m_pUnitsFormatter = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    grid->m_pF0Parameters = recipe_calculate_set_pages::F0Of(m_working.get());
    grid->m_bEditable = MayEdit() ? 1 : 0;
    grid->FillLethalitySets();
}

// Only the open cell can be refused here. Once it is accepted the sets are stored and the result
// is true, with no check across the sets.
bool CRecipeSetupWizardCalculateF0Dlg::StoreSetGrid()
{
    CLethalityParametersGrid* grid = GetLethalityGrid();
    if (!grid->ValidateCurrentCell())
        return false;
    grid->TransferCurrentCell();
    grid->StoreLethalitySets();
    return true;
}

void CRecipeSetupWizardCalculateF0Dlg::AddSetRow()
{
    GetLethalityGrid()->AddLethalitySet();
}

bool CRecipeSetupWizardCalculateF0Dlg::DeleteSetRow()
{
    return GetLethalityGrid()->DeleteCurrentLethalitySet() != 0;
}

// The index counts from zero, and -1 means that each alarm row names its own set.
int CRecipeSetupWizardCalculateF0Dlg::StoredSelection() const
{
    return recipe_calculate_set_pages::F0Of(m_working.get())->GetSelectedSet();
}

void CRecipeSetupWizardCalculateF0Dlg::StoreSelection(int index)
{
    recipe_calculate_set_pages::F0Of(m_working.get())->SetSelectedSet(index);
}

int CRecipeSetupWizardCalculateF0Dlg::StoredPerRow() const
{
    return recipe_calculate_set_pages::F0Of(m_working.get())->GetAlarmsPerSet();
}

void CRecipeSetupWizardCalculateF0Dlg::StorePerRow(int perRow)
{
    recipe_calculate_set_pages::F0Of(m_working.get())->SetAlarmsPerSet(perRow);
}

// Called from FillSetList in per-row mode, so that the alarm rows offer only sets that exist.
void CRecipeSetupWizardCalculateF0Dlg::GiveGridSetCount(int count)
{
    static_cast<CF0AlarmGrid*>(m_grid)->UpdateSetChoices(count);
}

void CRecipeSetupWizardCalculateF0Dlg::EnableGridAlarms(bool on)
{
    static_cast<CF0AlarmGrid*>(m_grid)->SetEnabled(on ? TRUE : FALSE);
}

// The flag is set even for an empty grid, while the cells are switched only when there are rows.
void CRecipeSetupWizardCalculateF0Dlg::EnableSetGrid(bool on)
{
    CLethalityParametersGrid* grid = GetLethalityGrid();
    grid->m_bEditable = on ? 1 : 0;
    if (grid->GetRowCount() > 0)
        grid->EnableAllCells(on ? TRUE : FALSE);
}

// Counts the surplus before cutting it off, so the caller can tell the user how many sets were
// left out.
int CRecipeSetupWizardCalculateF0Dlg::TrimLoadedSets()
{
    CF0AnalysisParameters* f0 = recipe_calculate_set_pages::F0Of(m_working.get());
    const int leftOut = std::max(0, f0->GetLethalityParametersCount() - kMostLethalitySets);
    f0->TruncateLethalityParameters(kMostLethalitySets);
    return leftOut;
}

// No header rows are subtracted here: this grid's rows are the sets themselves, so four rows mean
// four sets. GetSetCount has already dealt with the placeholder.
int CRecipeSetupWizardCalculateF0Dlg::SetRows() const
{
    return static_cast<int>(m_sets->GetRowCount());
}
