/*
 * Runs two settings pages on one shared frame: the base class owns the control flow, and the
 * derived pages answer its questions with their own grids and parameter sets. A derived
 * constructor creates its grids and calls Build, OnInitDialog configures them, and OnShowPage
 * fills them from m_pParameters. User edits stay in the grids until Store writes them back, which
 * happens on a saving data exchange, before a file is written and before the password dialogs
 * open. The definition count, the choice list and the enabled states are read from the grids, so
 * they have to be refreshed after the grids change.
 */
#include "kalvix/setup/ui/recipe/process_analysis_definition_pages.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/cure_schedule_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/lethality_parameters_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/vantrel_value_alarm_grid.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/process_file_password_dlg.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace process_analysis_definition_pages {

// The prompt kind of the password dialogs for analysis settings.
constexpr int kDefinitionsPasswordPrompt = 7;
// Has to agree with the edit button handler in ConfigureGrids, which takes row 3 as the first
// schedule.
constexpr int kCureScheduleHeaderRows = 2;

// Null when the application services are missing, so the result has to be tested before use.
CUnitsFormatter* DefinitionsFormatter()
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetUnitsFormatter() : nullptr;
}

// Unit 0 counts as Celsius. Without a formatter the answer is Celsius too, so a first schedule can
// still be made with a definite unit.
bool DefinitionsInCelsius()
{
    const CUnitsFormatter* formatter = DefinitionsFormatter();
    return formatter == nullptr || formatter->GetTemperatureUnit() == 0;
}

} // namespace process_analysis_definition_pages

// ---------------------------------------------------------------------------
// The shared build

CPPageProcessAnalysisDefinitionsDlg::CPPageProcessAnalysisDefinitionsDlg(UINT templateId, QWidget* parent,
                                                                         CAnalysisParameters* parameters,
                                                                         const SDefinitionPageIds& ids)
    : CPPageProcessAnalysisDlg(templateId, parent), m_pParameters(parameters), m_ids(ids)
{
    m_layout = new QGridLayout(this);
    // The set's own file goes through the application, as the analysis
    // settings' files do.
    m_fileRequest = [](CAnalysisParameters& set, int open, CString& path) {
        // Without services the request reports 0, which OnLoad and OnSave take as nothing done, so
        // neither goes on to change the file path.
        IAppServices* app = GetAppServices();
        return app != nullptr ? app->LoadOrSaveAnalysisParameters(open, &set, &path) : 0;
    };
    // The set comes as an argument, but the page itself is captured as the parent of the dialogs,
    // so a copy of this handler must not be called once the page is gone.
    m_askPassword = [this](CAnalysisParameters& protectedSet) {
        AskObjectPassword(protectedSet,
                          PasswordDialogs(process_analysis_definition_pages::kDefinitionsPasswordPrompt, this));
    };
}

CPPageProcessAnalysisDefinitionsDlg::~CPPageProcessAnalysisDefinitionsDlg() = default;

// Called from the derived constructors once their grids exist. Buttons are connected last, because
// GetDlgItemAs finds them by the id that AddControl registered. The layout rows are 0 file, 1 lock
// state, 2 definitions, 3 commands, 4 alarms and 5 alarm buttons.
void CPPageProcessAnalysisDefinitionsDlg::Build(QWidget* definitionGrid, QWidget* alarmGrid)
{
    auto* files = new QHBoxLayout;
    files->addWidget(new QLabel(QStringLiteral("File:")));
    files->addWidget(AddControl(new QLabel, m_ids.name), 1);
    for (auto [id, text] : {std::pair{m_ids.load, "Load..."}, std::pair{m_ids.save, "Save..."},
                            std::pair{m_ids.password, "Password..."}})
        files->addWidget(AddControl(new QPushButton(QString::fromLatin1(text)), id));
    m_layout->addLayout(files, 0, 0, 1, 4);
    m_layout->addWidget(AddControl(new QLabel(QStringLiteral("Protected by a password")), m_ids.protection), 1, 0,
                        1, 2);
    m_layout->addWidget(AddControl(new QLabel(QStringLiteral("Locked")), m_ids.locked), 1, 2, 1, 2);
    definitionGrid->setMinimumSize(360, 90);
    m_layout->addWidget(AddControl(definitionGrid, IDC_DEFINITION_GRID), 2, 0, 1, 4);
    m_layout->addWidget(AddControl(new QPushButton(QStringLiteral("Add")), m_ids.add), 3, 0);
    m_layout->addWidget(AddControl(new QPushButton(QStringLiteral("Delete")), m_ids.remove), 3, 1);
    m_layout->addWidget(new QLabel(QStringLiteral("Alarms refer to:")), 3, 2);
    m_layout->addWidget(AddControl(new QComboBox, m_ids.choice), 3, 3);
    alarmGrid->setMinimumSize(360, 120);
    m_layout->addWidget(AddControl(alarmGrid, IDC_GRID), 4, 0, 1, 4);
    AddAlarmButtons(m_layout, 5);
    // Row 4 takes the spare height, so the alarm grid grows with the page.
    m_layout->setRowStretch(4, 1);
    connect(GetDlgItemAs<QPushButton>(m_ids.load), &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.save), &QPushButton::clicked, this, [this] { OnSave(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.password), &QPushButton::clicked, this, [this] { OnPassword(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.add), &QPushButton::clicked, this, [this] { OnAddDefinition(); });
    connect(GetDlgItemAs<QPushButton>(m_ids.remove), &QPushButton::clicked, this, [this] { OnDeleteDefinition(); });
}

// ConfigureGrids is virtual, so the base constructor could not have reached the derived version;
// by now the page is complete.
BOOL CPPageProcessAnalysisDefinitionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ConfigureGrids();
    return FALSE;
}

// The page must be editable and the set open, that is without a password or unlocked. The pointer
// is not tested here, so it has to be checked before the call.
bool CPPageProcessAnalysisDefinitionsDlg::IsActive() const
{
    const bool usable = !m_pParameters->IsPasswordProtected() || m_pParameters->IsUnlocked();
    return usable && m_bEditable;
}

// The rules read the controls and the grids, so they wait until the dialog is initialised. Before
// that nothing is lost, since OnShowPage applies them through Reload.
void CPPageProcessAnalysisDefinitionsDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    if (m_pParameters != nullptr && IsInitialised())
        ApplyControlRules();
}

// PrepareForShow comes first because it gives the alarm grid its run and product, and the schedule
// page may create its first schedule there. When it returns false the page is not filled.
void CPPageProcessAnalysisDefinitionsDlg::OnShowPage()
{
    if (m_pParameters != nullptr && PrepareForShow())
        Reload();
}

// A set without a path gets an empty caption. The same string is the name that OnLoad and OnSave
// propose when they ask for a file.
void CPPageProcessAnalysisDefinitionsDlg::RefreshNameCaption()
{
    const CString& path = m_pParameters->GetFilePath();
    m_strName = path.IsEmpty() ? CString() : RemoveFileExtension(GetFileNameFromPath(path.GetString()).GetString());
    SetDlgItemText(m_ids.name, m_strName);
}

// Overwrites whatever the grids hold with the contents of m_pParameters, so edits worth keeping
// must be stored before. The order matters: FillChoice counts the rows of the definition grid,
// which is therefore filled first, and the alarm grid needs its layout before FillGrid.
void CPPageProcessAnalysisDefinitionsDlg::Reload()
{
    RefreshNameCaption();
    FillDefinitionGrid();
    SetConditionalLayout(GetConditional() != 0);
    AlarmGrid()->m_pAnalysisParameters = m_pParameters;
    AlarmGrid()->m_bEditable = m_bEditable ? 1 : 0;
    AlarmGrid()->FillGrid();
    FillChoice();
    auto* combo = GetDlgItemAs<QComboBox>(m_ids.choice);
    // Store writes -1 as the choice for the conditional layout, and the list then shows its first
    // entry. An index beyond the list, say 4 with 3 entries, is not applied.
    const int chosen = std::max(0, GetChosen());
    if (chosen < combo->count())
        combo->setCurrentIndex(chosen);
    ApplyControlRules();
    UpdateData(FALSE);
}

// The choices follow the rows of the definition grid and not the stored set, so this has to run
// again after a row is added or deleted.
void CPPageProcessAnalysisDefinitionsDlg::FillChoice()
{
    // Each alarm row of the conditional layout picks its own definition;
    // none while the definitions are read-only.
    const bool readOnly = IsDefinitionGridReadOnly();
    FillNumberedCombo(m_ids.choice, DefinitionCount(), IsConditionalLayout(),
                      [this, readOnly](int count) { SetAlarmChoices(readOnly ? 0 : count); });
}

void CPPageProcessAnalysisDefinitionsDlg::ApplyControlRules()
{
    const bool protectedSet = m_pParameters->IsPasswordProtected();
    const bool locked = protectedSet && !m_pParameters->IsUnlocked();
    const bool active = IsActive();
    const bool conditional = IsConditionalLayout() != 0;
    GetDlgItem(m_ids.locked)->setVisible(locked);
    QWidget* protection = GetDlgItem(m_ids.protection);
    protection->setVisible(protectedSet);
    // Red marks a set that is still locked; the empty style sheet takes the colour away again
    // after unlocking.
    protection->setStyleSheet(locked ? QStringLiteral("color: red") : QString());
    const bool readOnly = IsDefinitionGridReadOnly();
    for (int id : {m_ids.load, m_ids.save})
        EnableDlgItem(id, active);
    // The password button ignores the lock because it is the way to open a locked set. Only the
    // page's own editable flag switches it off.
    EnableDlgItem(m_ids.password, m_bEditable);
    // With a limit of 20, adding works up to 19 definitions and goes off at the 20th. Deleting
    // needs at least two, so one definition remains.
    EnableDlgItem(m_ids.add, active && DefinitionCount() < MaxDefinitions());
    EnableDlgItem(m_ids.remove, active && !readOnly && DefinitionCount() >= 2);
    // The list sets one definition for all alarms, which has no meaning while each alarm row picks
    // its own.
    EnableDlgItem(m_ids.choice, active && !readOnly && !conditional);
    ShowAlarmButtons(conditional, !IsAlarmGridEmpty());
    const bool alarms = active && !readOnly;
    EnableDlgItem(IDC_CONDITIONAL_ALARMS, active);
    EnableDlgItem(IDC_ADD_ALARM_BUTTON, alarms);
    EnableDlgItem(IDC_DELETE_ALARM_BUTTON, alarms && !IsAlarmGridEmpty());
    // In the fixed layout the alarm cells do not depend on the definition grid being editable. In
    // the conditional layout they do, because FillChoice gives the rows 0 choices while that grid
    // is read-only.
    EnableAlarmCells(active && !(readOnly && conditional));
}

// When the definition grid refuses its rows, this returns before the alarms, the choice and the
// layout are written. A data exchange is told of the failure, with the definition grid as the
// control at fault; button handlers pass null and simply stop.
bool CPPageProcessAnalysisDefinitionsDlg::Store(CDataExchange* pDX)
{
    if (!StoreDefinitionGrid()) {
        if (pDX != nullptr) {
            pDX->PrepareCtrl(IDC_DEFINITION_GRID);
            pDX->Fail();
        }
        return false;
    }
    AlarmGrid()->StoreGrid();
    // -1 means that there is no common choice because each alarm has its own. In the fixed layout
    // an empty list has index -1, which becomes 0, so the two cases stay apart.
    SetChosen(IsConditionalLayout() ? -1 : std::max(0, GetDlgItemAs<QComboBox>(m_ids.choice)->currentIndex()));
    SetConditional(IsConditionalLayout() ? 1 : 0);
    return true;
}

// In the load direction only the caption is written, since Reload fills the grids. When saving,
// the alarm grid is validated first, and Store runs only on an active page, so a locked set is not
// written from here.
void CPPageProcessAnalysisDefinitionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_pParameters == nullptr) {
        return;
    }
    if (!pDX->m_bSaveAndValidate) {
        SetDlgItemText(m_ids.name, m_strName);
        return;
    }
    DDV_Grid(pDX, AlarmGrid());
    if (IsActive())
        Store(pDX);
}

// The file is read into a separate set, so a cancelled request leaves m_pParameters as it was.
// That set is cut to the page's limit before it is copied over. The path is set after CopyFrom, so
// the chosen file stands whatever the copy brings along.
void CPPageProcessAnalysisDefinitionsDlg::OnLoad()
{
    if (m_pParameters == nullptr || !IsActive() || !m_fileRequest)
        return;
    // MakeEmptySet hands over ownership, and the pointer frees the set on both ways out.
    std::unique_ptr<CAnalysisParameters> loaded(MakeEmptySet());
    CString path = m_strName;
    if (!m_fileRequest(*loaded, 1, path))
        return;
    const int inFile = LimitLoaded(*loaded);
    m_pParameters->CopyFrom(loaded.get());
    m_pParameters->SetFilePath(path);
    Reload();
    // Say what the file held beyond what the page keeps.
    if (inFile > MaxDefinitions()) {
        // A file with 23 definitions against a limit of 20 puts 23, 20 and 3 into the text, so the
        // string has to take three integers in that order.
        CString message;
        message.Format(LoadStringText(LeftOutMessage()).c_str(), inFile, MaxDefinitions(), inFile - MaxDefinitions());
        AfxMessageBox(message, MB_ICONINFORMATION);
    }
}

// Store is the last test, so the grid edits reach the set only when a save can go ahead, and
// before the file is written. If a row is refused, no file is asked for.
void CPPageProcessAnalysisDefinitionsDlg::OnSave()
{
    if (m_pParameters == nullptr || !IsActive() || !m_fileRequest || !Store(nullptr))
        return;
    CString path = m_strName;
    if (!m_fileRequest(*m_pParameters, 0, path))
        return;
    // The path changes only after a successful request. The caption is all that needs refreshing,
    // because Store has just brought the set in line with the grids.
    m_pParameters->SetFilePath(path);
    RefreshNameCaption();
}

// Has to work on a locked set, so it tests m_bEditable and not IsActive. Edits on an open set are
// stored before the dialogs come up, because the Reload afterwards would discard them; a refused
// row cancels the command.
void CPPageProcessAnalysisDefinitionsDlg::OnPassword()
{
    if (m_pParameters == nullptr || !m_bEditable || !m_askPassword)
        return;
    if (IsActive() && !Store(nullptr))
        return;
    m_askPassword(*m_pParameters);
    // The grids follow the new lock.
    Reload();
}

// The limit is tested here as well as in ApplyControlRules, since the method is public and can be
// called without the button.
void CPPageProcessAnalysisDefinitionsDlg::OnAddDefinition()
{
    if (m_pParameters == nullptr || !IsActive() || DefinitionCount() >= MaxDefinitions())
        return;
    AddDefinitionRow();
    FillChoice();
    ApplyControlRules();
}

// DeleteDefinitionRow stands last in the condition, so the grid is touched only when the other
// tests have passed, and the choices are renumbered only if a row really went.
void CPPageProcessAnalysisDefinitionsDlg::OnDeleteDefinition()
{
    if (m_pParameters == nullptr || !IsActive() || DefinitionCount() < 2 || !DeleteDefinitionRow())
        return;
    FillChoice();
    ApplyControlRules();
}

// Null while the set is locked or the page is read-only, so that the alarm commands get no grid to
// change.
CAlarmGrid* CPPageProcessAnalysisDefinitionsDlg::ButtonGrid() const
{
    return m_pParameters != nullptr && IsActive() ? AlarmGrid() : nullptr;
}

void CPPageProcessAnalysisDefinitionsDlg::ResetDefaultAlarms()
{
    m_pParameters->ResetAlarmParameters(0);
}

// The choice list depends on the layout and the buttons on whether the alarm grid is empty, so
// both are brought up to date.
void CPPageProcessAnalysisDefinitionsDlg::AfterAlarmChange()
{
    FillChoice();
    ApplyControlRules();
}

// ---------------------------------------------------------------------------
// Product value

CPPageProcessAnalysisVantrelValueDlg::CPPageProcessAnalysisVantrelValueDlg(QWidget* parent,
                                                                           CVantrelValueAnalysisParameters* parameters,
                                                                           CVekfile* run, CProduct* product,
                                                                           int probeCount)
    : CPPageProcessAnalysisDefinitionsDlg(IDD, parent, parameters, {4643, 4644, 5295, 5292, 4640, 4641, 5294, 5293, 4642}),
      m_pRun(run), m_pProduct(product), m_nProbeCount(probeCount)
{
    // Both grids must exist before Build places them. The ids in the initialiser above are
    // positional and follow the members of SDefinitionPageIds: 4643 is load, 4644 save, 5295 name
    // and so on. Reordering that struct would swap controls on both pages.
    m_definitions = new CCureScheduleGrid;
    m_grid = new CVantrelValueAlarmGrid;
    Build(m_definitions, m_grid);
}

CPPageProcessAnalysisVantrelValueDlg::~CPPageProcessAnalysisVantrelValueDlg() = default;

// The constructor accepts only this kind of set, which is what lets the cast be static.
CVantrelValueAnalysisParameters* CPPageProcessAnalysisVantrelValueDlg::Value() const
{
    return static_cast<CVantrelValueAnalysisParameters*>(m_pParameters);
}

void CPPageProcessAnalysisVantrelValueDlg::ConfigureGrids()
{
    m_definitions->Initialize();
    ApplyOptionsGridFont(m_definitions, IDS_GRID_FACE_NAME, TRUE);
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // The columns and the layout flag are passed as callbacks, so they are read from the grid when
    // needed and follow a change of layout.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [this] { return kalvix::settings::SAlarmGridColumns{m_grid->CheckCol(), m_grid->TypeCol(), m_grid->ProbeCol()}; },
        [this] { return m_grid->m_bExtendedMode != 0; });
    // The edit button of a schedule row opens its editor.
    connect(m_definitions, &CGXGrid::buttonNotification, this, [this](UINT, WPARAM, GX_BUTTON* button, LRESULT* result) {
        // Rows 1 and 2 hold the headings. Clicks there or in another column return early and leave
        // the result alone.
        if (button == nullptr || static_cast<int>(button->nRow) < 3 ||
            static_cast<int>(button->nCol) != m_definitions->GetEditButtonColumn())
            return;
        m_definitions->EditScheduleRow(static_cast<int>(button->nRow));
        if (result != nullptr)
            *result = 1;
    });
}

// A set without schedules gets one and has it chosen, so the page has a definition to show. It is
// added to the set itself, not just to the grid.
bool CPPageProcessAnalysisVantrelValueDlg::PrepareForShow()
{
    if (Value()->GetCureScheduleCount() == 0) {
        Value()->AddCureSchedule(CCureSchedule(process_analysis_definition_pages::DefinitionsInCelsius() ? 1 : 0));
        Value()->SetSelectedCureSchedule(0);
    }
    return ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount);
}

// The placeholder of an empty grid is not a schedule, so it is ruled out before rows are counted.
// Otherwise the headings come off: 7 rows give 5 schedules, and a grid with no rows at all gives 0
// instead of -2.
int CPPageProcessAnalysisVantrelValueDlg::DefinitionCount() const
{
    using namespace process_analysis_definition_pages;
    return m_definitions->IsPlaceholderShown() ? 0
                                               : std::max(0, static_cast<int>(m_definitions->GetRowCount()) -
                                                                 kCureScheduleHeaderRows);
}

// FillDefinitionGrid sets this flag, so the answer dates from the last fill.
bool CPPageProcessAnalysisVantrelValueDlg::IsDefinitionGridReadOnly() const
{
    return m_definitions->m_bEditable == 0;
}

// The formatter, the set, the run and the flag go in before FillSchedules, which fills the grid
// from them. The flag repeats the test of IsActive, which is private to the base class.
void CPPageProcessAnalysisVantrelValueDlg::FillDefinitionGrid()
{
    m_definitions->m_pUnitsFormatter = process_analysis_definition_pages::DefinitionsFormatter();
    m_definitions->m_pCureParameters = Value();
    m_definitions->m_pVekfile = m_pRun;
    m_definitions->m_bEditable = m_bEditable && (!m_pParameters->IsPasswordProtected() || m_pParameters->IsUnlocked());
    m_definitions->FillSchedules();
}

// The steps build on each other: the open cell is validated and transferred, then the schedules
// are checked, and only then stored. A refusal at either check means StoreSchedules is not
// reached.
bool CPPageProcessAnalysisVantrelValueDlg::StoreDefinitionGrid()
{
    // A value still being typed counts once its cell's range takes it.
    if (!m_definitions->ValidateCurrentCell())
        return false;
    m_definitions->TransferCurrentCell();
    if (!m_definitions->ValidateSchedules())
        return false;
    m_definitions->StoreSchedules();
    return true;
}

void CPPageProcessAnalysisVantrelValueDlg::AddDefinitionRow()
{
    m_definitions->AddSchedule();
}

bool CPPageProcessAnalysisVantrelValueDlg::DeleteDefinitionRow()
{
    return m_definitions->DeleteCurrentSchedule() != 0;
}

// This is the layout stored in the set. IsConditionalLayout gives the one the grid shows now;
// Reload copies the first to the second, and Store copies it back.
int CPPageProcessAnalysisVantrelValueDlg::GetConditional() const
{
    return Value()->GetAlarmsPerSchedule();
}

void CPPageProcessAnalysisVantrelValueDlg::SetConditional(int conditional)
{
    Value()->SetAlarmsPerSchedule(conditional);
}

int CPPageProcessAnalysisVantrelValueDlg::GetChosen() const
{
    return Value()->GetSelectedCureSchedule();
}

void CPPageProcessAnalysisVantrelValueDlg::SetChosen(int chosen)
{
    Value()->SetSelectedCureSchedule(chosen);
}

// The cast relies on the set coming from MakeEmptySet, as it does in OnLoad. The count is taken
// before the cut: a file with 230 schedules returns 230 and leaves 200.
int CPPageProcessAnalysisVantrelValueDlg::LimitLoaded(CAnalysisParameters& loaded)
{
    auto& value = static_cast<CVantrelValueAnalysisParameters&>(loaded);
    const int count = value.GetCureScheduleCount();
    value.TruncateCureSchedules(kMostSchedules);
    return count;
}

// The caller owns the new set.
CAnalysisParameters* CPPageProcessAnalysisVantrelValueDlg::MakeEmptySet() const
{
    return new CVantrelValueAnalysisParameters;
}

void CPPageProcessAnalysisVantrelValueDlg::SetAlarmChoices(int count)
{
    m_grid->UpdateScheduleChoices(count);
}

void CPPageProcessAnalysisVantrelValueDlg::EnableAlarmCells(bool enable)
{
    m_grid->SetEnabled(enable ? TRUE : FALSE);
}

bool CPPageProcessAnalysisVantrelValueDlg::IsAlarmGridEmpty() const
{
    return m_grid->IsPlaceholderShown() != 0;
}

CAlarmGrid* CPPageProcessAnalysisVantrelValueDlg::AlarmGrid() const
{
    return m_grid;
}

bool CPPageProcessAnalysisVantrelValueDlg::IsConditionalLayout() const
{
    return m_grid->m_bExtendedMode != 0;
}

// Writes the flag directly, without refilling the grid; Reload calls FillGrid afterwards.
void CPPageProcessAnalysisVantrelValueDlg::SetConditionalLayout(bool conditional)
{
    m_grid->m_bExtendedMode = conditional ? 1 : 0;
}

// ---------------------------------------------------------------------------
// F0

CPPageProcessAnalysisF0Dlg::CPPageProcessAnalysisF0Dlg(QWidget* parent, CF0AnalysisParameters* parameters,
                                                       CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisDefinitionsDlg(IDD, parent, parameters,
                                          {33522, 33563, 33437, 33433, 33953, 33954, 33435, 33434, 33952}),
      m_pRun(run), m_pProduct(product), m_nProbeCount(probeCount)
{
    // The grids need no delete: Build puts them into the page's layout, which makes the page their
    // Qt parent, and a parent deletes its children.
    m_definitions = new CLethalityParametersGrid;
    m_grid = new CF0AlarmGrid;
    Build(m_definitions, m_grid);
}

CPPageProcessAnalysisF0Dlg::~CPPageProcessAnalysisF0Dlg() = default;

CF0AnalysisParameters* CPPageProcessAnalysisF0Dlg::F0() const
{
    return static_cast<CF0AnalysisParameters*>(m_pParameters);
}

void CPPageProcessAnalysisF0Dlg::ConfigureGrids()
{
    m_definitions->Initialize();
    ApplyOptionsGridFont(m_definitions, IDS_GRID_FACE_NAME, TRUE);
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // Without services or options the grid keeps its own setting. The flag is set here, ahead of
    // the first fill from OnShowPage.
    if (const IAppServices* app = GetAppServices())
        if (const CGlobalOptions* options = app->GetGlobalOptions())
            m_grid->m_bAlternativeTexts = options->GetShowPuForFo() != 0 ? 1 : 0;
    // The check column is fixed at 1 on this page, while the type and probe columns are read from
    // the grid at each call.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [this] { return kalvix::settings::SAlarmGridColumns{1, m_grid->m_nTypeCol, m_grid->m_nProbeCol}; },
        [this] { return m_grid->m_bExtendedMode != 0; });
}

// Unlike the schedule page, this adds no definition to an empty set.
bool CPPageProcessAnalysisF0Dlg::PrepareForShow()
{
    return ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount);
}

// No heading rows are taken off here, so 3 rows are 3 sets.
int CPPageProcessAnalysisF0Dlg::DefinitionCount() const
{
    return m_definitions->IsPlaceholderShown() ? 0 : static_cast<int>(m_definitions->GetRowCount());
}

bool CPPageProcessAnalysisF0Dlg::IsDefinitionGridReadOnly() const
{
    return m_definitions->m_bEditable == 0;
}

void CPPageProcessAnalysisF0Dlg::FillDefinitionGrid()
{
    m_definitions->m_pUnitsFormatter = process_analysis_definition_pages::DefinitionsFormatter();
    m_definitions->m_pF0Parameters = F0();
    m_definitions->m_bEditable = m_bEditable && (!m_pParameters->IsPasswordProtected() || m_pParameters->IsUnlocked());
    m_definitions->FillLethalitySets();
}

// Only the cell being edited can refuse; there is no check across the sets as on the schedule
// page.
bool CPPageProcessAnalysisF0Dlg::StoreDefinitionGrid()
{
    if (!m_definitions->ValidateCurrentCell())
        return false;
    m_definitions->TransferCurrentCell();
    m_definitions->StoreLethalitySets();
    return true;
}

void CPPageProcessAnalysisF0Dlg::AddDefinitionRow()
{
    m_definitions->AddLethalitySet();
}

bool CPPageProcessAnalysisF0Dlg::DeleteDefinitionRow()
{
    return m_definitions->DeleteCurrentLethalitySet() != 0;
}

int CPPageProcessAnalysisF0Dlg::GetConditional() const
{
    return F0()->GetAlarmsPerSet();
}

void CPPageProcessAnalysisF0Dlg::SetConditional(int conditional)
{
    F0()->SetAlarmsPerSet(conditional);
}

int CPPageProcessAnalysisF0Dlg::GetChosen() const
{
    return F0()->GetSelectedSet();
}

void CPPageProcessAnalysisF0Dlg::SetChosen(int chosen)
{
    F0()->SetSelectedSet(chosen);
}

// Returns the number from before the cut, so 25 sets in a file give 25 while 20 stay in the loaded
// set.
int CPPageProcessAnalysisF0Dlg::LimitLoaded(CAnalysisParameters& loaded)
{
    auto& f0 = static_cast<CF0AnalysisParameters&>(loaded);
    const int count = f0.GetLethalityParametersCount();
    f0.TruncateLethalityParameters(kMostSets);
    return count;
}

CAnalysisParameters* CPPageProcessAnalysisF0Dlg::MakeEmptySet() const
{
    return new CF0AnalysisParameters;
}

void CPPageProcessAnalysisF0Dlg::SetAlarmChoices(int count)
{
    m_grid->UpdateSetChoices(count);
}

void CPPageProcessAnalysisF0Dlg::EnableAlarmCells(bool enable)
{
    m_grid->SetEnabled(enable ? TRUE : FALSE);
}

bool CPPageProcessAnalysisF0Dlg::IsAlarmGridEmpty() const
{
    return m_grid->IsPlaceholderShown() != 0;
}

CAlarmGrid* CPPageProcessAnalysisF0Dlg::AlarmGrid() const
{
    return m_grid;
}

bool CPPageProcessAnalysisF0Dlg::IsConditionalLayout() const
{
    return m_grid->m_bExtendedMode != 0;
}

// Goes through the grid's method where the schedule page writes the flag directly, so any work the
// grid ties to a change of mode is done as well.
void CPPageProcessAnalysisF0Dlg::SetConditionalLayout(bool conditional)
{
    m_grid->SetExtendedMode(conditional ? TRUE : FALSE);
}
