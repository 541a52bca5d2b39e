/*
 * Runs the two lethality settings pages, both built on the same cycle: OnInitDialog copies the
 * recipe's parameters, grids and fields edit the copy, and OnOK copies it back. The F0 page fills
 * in the hooks of its set-list base class, mostly by passing calls on to its alarm grid and its
 * lethality grid. The cook-value page does the whole cycle itself for the set at index 0. Until
 * OnInitDialog has found the parameters and made the copy, data exchange returns early and OnOK
 * leaves the recipe alone. Display options take a separate path and are stored even when the
 * process file is locked.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_f0.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/lethality_parameters_grid.h"
#include "kalvix/analysisui/ui/analysis_view.h"
#include "kalvix/analysisui/ui/analysis_view_options.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/zone_calculation.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace analysis_property_page_f0 {

constexpr short kF0PageType = 10;
constexpr short kCookValuePageType = 24;
constexpr unsigned kDecimalReductionFlag = 0x02;
constexpr UINT IDS_PU_RATIO = 24092;
constexpr int kMaxSetNameLength = 50;
// These limits are in Celsius and apply to the fields of the cook-value page, whatever unit the
// user sees.
constexpr double kLowestReference = -200.0;
constexpr double kHighestTemperature = 1370.0;
// The z value divides the temperature difference in the lethality exponent, so the range has to
// stay above zero.
constexpr double kSmallestZValue = 0.1;

CString CaptionOf(UINT id, const char* fallback)
{
    const CString text = kalvix::ui::LoadKitString(id);
    return text.IsEmpty() ? CString(fallback) : text;
}

} // namespace analysis_property_page_f0

using namespace analysis_property_page_f0;

// --- F0

CAnalysisPropertyPageF0::CAnalysisPropertyPageF0(CAnalysis* analysis, UINT captionId)
    : CSetListSettingsPage(IDD_F0_PAGE, analysis)
{
    SetCaption(CaptionOf(captionId, "F0"));
    auto* layout = new QVBoxLayout(this);
    auto* reductions = new QCheckBox(QStringLiteral("Show decimal reductions"));
    layout->addWidget(AddControl(reductions, IDC_SHOW_DECIMAL_REDUCTION));
    connect(reductions, &QCheckBox::clicked, this, [this] { OnDecimalReduction(); });
    AddSortAndZoneRow(layout);
    AddSetListGroups(layout, "Lethality sets", "Set used", true);
    // How the F value is summed, for whoever checks it by hand.
    auto* rule = new QLabel(kalvix::ui::ToQString(CaptionOf(IDC_INTEGRATION_RULE, "")));
    rule->setWordWrap(true);
    layout->addWidget(AddControl(rule, IDC_INTEGRATION_RULE));
}

CAnalysisPropertyPageF0::~CAnalysisPropertyPageF0() = default;

// The cast relies on OnInitDialog, which hands a CF0AlarmGrid to SetUpSetControls. Before that the
// result is null, which several callers test for.
CF0AlarmGrid* CAnalysisPropertyPageF0::Grid() const
{
    return static_cast<CF0AlarmGrid*>(m_pAlarmGrid.get());
}

CLethalityParametersGrid* CAnalysisPropertyPageF0::GetLethalityGrid() const
{
    return static_cast<CLethalityParametersGrid*>(m_pSetGrid.get());
}

// Reports the fixed list, 0, as long as there is no alarm grid. The mode lives in the grid, and
// StoreAll writes it to the working copy.
int CAnalysisPropertyPageF0::IsCustomList() const
{
    return Grid() != nullptr ? Grid()->m_bExtendedMode : 0;
}

void CAnalysisPropertyPageF0::SetCustomList(int custom)
{
    if (Grid() != nullptr)
        Grid()->SetExtendedMode(custom ? TRUE : FALSE);
}

// Needs the alarm grid, so it may be called once OnInitDialog has set up the controls.
void CAnalysisPropertyPageF0::GetGridColumns(int& check, int& type, int& probe) const
{
    check = Grid()->m_nCheckCol;
    type = Grid()->m_nTypeCol;
    probe = Grid()->m_nProbeCol;
}

CAnalysisParameters* CAnalysisPropertyPageF0::WorkingCopy() const
{
    return m_pWorkingCopy.get();
}

// The placeholder row is not a set: a grid that shows nothing else counts as 0, whatever its own
// row count says.
int CAnalysisPropertyPageF0::SetRowCount() const
{
    const CLethalityParametersGrid* grid = GetLethalityGrid();
    return grid != nullptr && !grid->IsPlaceholderShown() ? static_cast<int>(grid->GetRowCount()) : 0;
}

bool CAnalysisPropertyPageF0::IsSetPlaceholderShown() const
{
    return GetLethalityGrid() == nullptr || GetLethalityGrid()->IsPlaceholderShown();
}

void CAnalysisPropertyPageF0::AddSetRow()
{
    GetLethalityGrid()->AddLethalitySet();
}

int CAnalysisPropertyPageF0::DeleteSetRow()
{
    return GetLethalityGrid()->DeleteCurrentLethalitySet();
}

void CAnalysisPropertyPageF0::SetAlarmSetChoices(int count)
{
    Grid()->UpdateSetChoices(count);
}

void CAnalysisPropertyPageF0::EnableAlarmCells(bool on)
{
    Grid()->SetEnabled(on ? TRUE : FALSE);
}

// The time column needs both an editable grid and the ticked box. With the box ticked but the sets
// locked it stays disabled, and OnDecimalReduction applies the same pair of conditions when the
// box is clicked.
void CAnalysisPropertyPageF0::EnableSetGrid(bool on)
{
    CLethalityParametersGrid* grid = GetLethalityGrid();
    grid->m_bEditable = on ? 1 : 0;
    grid->setEnabled(on);
    grid->SetTimeColumnEnabled(IsChecked(IDC_SHOW_DECIMAL_REDUCTION) && on ? TRUE : FALSE);
}

void CAnalysisPropertyPageF0::OnDecimalReduction()
{
    if (GetLethalityGrid() != nullptr)
        GetLethalityGrid()->SetTimeColumnEnabled(IsChecked(IDC_SHOW_DECIMAL_REDUCTION) && CanEditSets() ? TRUE
                                                                                                          : FALSE);
}

// Brings the controls in line with new contents of the working copy. The limit on the number of
// sets comes first, so that both grids are filled from the shortened list. The list kind is set
// before FillGrid, which then fills the alarm grid in the right mode, and the set is selected
// last, when the rows are there.
void CAnalysisPropertyPageF0::OnParametersLoaded()
{
    m_pWorkingCopy->TruncateLethalityParameters(kMaxLethalitySets);
    SetCustomList(m_pWorkingCopy->GetAlarmsPerSet());
    GetLethalityGrid()->FillLethalitySets();
    Grid()->FillGrid();
    UpdateAlarmControls();
    SelectSet(m_pWorkingCopy->GetSelectedSet());
}

BOOL CAnalysisPropertyPageF0::OnInitDialog()
{
    // The cast also gives null for parameters of another type. The page then stays without a copy
    // and without grids, and OnOK returns at its first test.
    m_pRecipeParameters = dynamic_cast<CF0AnalysisParameters*>(FindContext(kF0PageType));
    if (m_pRecipeParameters == nullptr) {
        CPropertyPage::OnInitDialog();
        return FALSE;
    }
    // The copy is made before the base class initialises the page. A data exchange started from
    // there still finds no alarm grid and returns early.
    m_pWorkingCopy = std::make_unique<CF0AnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pRecipeParameters);
    CPropertyPage::OnInitDialog();

    const unsigned flags = m_pAnalysis->GetFlags();
    EnableItem(IDC_SHOW_DECIMAL_REDUCTION, AnalysisOffers(flags, kDecimalReductionFlag));
    auto* options = dynamic_cast<CF0AnalysisDisplayOptions*>(m_pDisplayOptions);
    SetChecked(IDC_SHOW_DECIMAL_REDUCTION, options != nullptr && options->GetDecimalReductionShown() != 0);

    // The lethality grid gets its formatter, its parameters and its editable flag before it is
    // filled. The local pointer owns it until SetUpSetControls takes it over below.
    auto sets = std::make_unique<CLethalityParametersGrid>();
    kalvix::settings::CreateGridInPlace(this, sets.get(), "setGridPlace", IDC_SET_GRID, m_pView);
    sets->m_pUnitsFormatter = const_cast<CUnitsFormatter*>(m_pFormatter);
    sets->m_pF0Parameters = m_pWorkingCopy.get();
    sets->m_bEditable = m_pSheet->IsProcessFileEditable() ? 1 : 0;
    sets->FillLethalitySets();

    // The mode is taken from the copy before the grid is handed over, so the controls are set up
    // for the right kind of list.
    auto grid = std::make_unique<CF0AlarmGrid>();
    grid->m_bAlternativeTexts = m_pViewOptions->m_bShowPuForFo;
    grid->SetExtendedMode(m_pWorkingCopy->GetAlarmsPerSet() ? TRUE : FALSE);
    SetUpSetControls(m_pRecipeParameters, std::move(sets), std::move(grid), m_pWorkingCopy.get(),
                     m_pWorkingCopy->GetSelectedSet());
    ShowFileName(m_pWorkingCopy->GetFilePath());
    UpdateData(FALSE);
    if (QWidget* first = GetDlgItem(IDC_SORT_BY_PROBE))
        first->setFocus();
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return TRUE;
}

// Works in both directions for the zone number. When saving, both grids are validated before
// StoreAll writes their rows to the working copy; the recipe is not touched here.
void CAnalysisPropertyPageF0::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || !m_pWorkingCopy || !m_pAlarmGrid)
        return;
    ExchangeZoneNumber(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    DDV_Grid(pDX, m_pAlarmGrid.get());
    DDV_Grid(pDX, GetLethalityGrid());
    // Saving the copy as a file or changing its password takes the grids'
    // rows as they stand, as OK does.
    if (CanEditSets())
        StoreAll();
}

// With a custom list each alarm names its own set, so no single set is in use and -1 is stored
// together with a non-zero list kind. With the fixed list the selected set's index and 0 are
// stored.
void CAnalysisPropertyPageF0::StoreAll()
{
    GetLethalityGrid()->StoreLethalitySets();
    m_pAlarmGrid->StoreGrid();
    m_pWorkingCopy->SetSelectedSet(IsCustomList() ? -1 : SelectedSet());
    m_pWorkingCopy->SetAlarmsPerSet(IsCustomList());
}

void CAnalysisPropertyPageF0::OnOK()
{
    if (m_pAnalysis == nullptr || m_pRun == nullptr || m_pOven == nullptr || m_pRecipeParameters == nullptr
        || !m_pWorkingCopy || !m_pAlarmGrid || !m_pSetGrid || m_pDisplayOptions == nullptr)
        return;
    // The display option and the sort order are stored ahead of the lock test, so they are kept
    // for a locked process file as well.
    if (auto* options = dynamic_cast<CF0AnalysisDisplayOptions*>(m_pDisplayOptions))
        options->SetDecimalReductionShown(IsChecked(IDC_SHOW_DECIMAL_REDUCTION) ? 1 : 0);
    StoreSortOrder();
    // A process file locked by a password keeps its parameters, the zone
    // calculations included.
    if (!CanEditSets())
        return;
    // The copy has to be complete, grid rows and zone choice included, before CommitSetListCopy
    // brings it into the recipe.
    StoreAll();
    StoreZoneChoice(m_pWorkingCopy.get());
    CommitSetListCopy(m_pRecipeParameters, m_pWorkingCopy.get(), {{2, 10}, {8, 11}});
    // The cook value is calculated over the same part of the run.
    const CRecipe* recipe = m_pRun->GetProcessFile() != nullptr ? m_pRun->GetProcessFile()->GetRecipe() : nullptr;
    // The zone choice goes straight into the recipe's cook-value parameters of the same analysis
    // instance. If the recipe has none, nothing more happens.
    if (CAnalysisParameters* cook = recipe != nullptr
                                        ? recipe->FindAnalysisParameters(kCookValuePageType, m_pAnalysis->GetInstance())
                                        : nullptr)
        StoreZoneChoice(cook);
}

// --- cook value

CAnalysisPropertyPageF0Cook::CAnalysisPropertyPageF0Cook(CAnalysis* analysis)
    : CPropertyPage(IDD_F0_COOK_PAGE), m_pAnalysis(analysis)
{
    SetCaption("Cook Value");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Show the ratio of C0 to F0")), IDC_SHOW_RATIO));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name"), AddControl(new QLineEdit, IDC_SET_NAME));
    auto* reference = new QHBoxLayout;
    reference->addWidget(AddControl(new QLineEdit, IDC_REFERENCE));
    reference->addWidget(AddControl(new QLabel, IDC_REFERENCE_UNIT));
    form->addRow(QStringLiteral("Reference temperature"), reference);
    auto* z = new QHBoxLayout;
    z->addWidget(AddControl(new QLineEdit, IDC_Z_VALUE));
    z->addWidget(AddControl(new QLabel, IDC_Z_UNIT));
    form->addRow(QStringLiteral("z value"), z);
    layout->addLayout(form);
    // An empty place that OnInitDialog looks up by this name to put the grid in, so both strings
    // must stay the same.
    layout->addWidget(kalvix::settings::MakeGridPlace("alarmGridPlace", 100), 1);
    auto* note = new QLabel(QStringLiteral("The process file is locked by a password: its settings cannot be changed."));
    layout->addWidget(AddControl(note, IDC_READ_ONLY));
    // Stays hidden until OnInitDialog knows whether the process file is editable.
    note->hide();
}

CAnalysisPropertyPageF0Cook::~CAnalysisPropertyPageF0Cook() = default;

BOOL CAnalysisPropertyPageF0Cook::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* sheet = dynamic_cast<CAnalysisPropertySheet*>(GetSheet());
    m_pView = sheet != nullptr ? sheet->GetAnalysisView() : nullptr;
    CVekfile* run = m_pAnalysis != nullptr ? m_pAnalysis->GetVekfile() : nullptr;
    const CProcessFile* file = run != nullptr ? run->GetProcessFile() : nullptr;
    CRecipe* recipe = file != nullptr ? file->GetRecipe() : nullptr;
    // The order of these tests matters. A view implies a sheet and a recipe implies an analysis,
    // so neither pointer needs a test of its own before it is used further along.
    if (m_pView == nullptr || m_pView->GetViewOptions() == nullptr || m_pView->GetUnitsFormatter() == nullptr
        || sheet->GetProbeColours() == nullptr || recipe == nullptr || m_pAnalysis->GetDisplayOptions() == nullptr)
        return FALSE;
    const CUnitsFormatter* formatter = m_pView->GetUnitsFormatter();
    m_pGrid = std::make_unique<CF0AlarmGrid>();
    kalvix::settings::CreateGridInPlace(this, m_pGrid.get(), "alarmGridPlace", IDC_ALARM_GRID, m_pView);
    CF0AlarmGrid* grid = m_pGrid.get();
    // The callback reads the column numbers from the grid at each call instead of keeping those of
    // this moment.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, grid, [grid] { return kalvix::settings::SAlarmGridColumns{grid->m_nCheckCol, grid->m_nTypeCol,
                                                                        grid->m_nProbeCol}; },
        [] { return false; });
    const CString unit = formatter->GetTemperatureUnitText().c_str();
    kalvix::ui::SetControlText(GetDlgItem(IDC_REFERENCE_UNIT), unit);
    kalvix::ui::SetControlText(GetDlgItem(IDC_Z_UNIT), unit);
    auto* options = dynamic_cast<CF0AnalysisDisplayOptions*>(m_pAnalysis->GetDisplayOptions());
    kalvix::settings::SetItemChecked(this, IDC_SHOW_RATIO, options != nullptr && options->GetC0ToF0RatioShown());
    if (m_pView->GetViewOptions()->m_bShowPuForFo)
        kalvix::ui::SetControlText(GetDlgItem(IDC_SHOW_RATIO), kalvix::ui::LoadKitString(IDS_PU_RATIO));

    // Without cook-value parameters no working copy is made, so OnOK skips the recipe and stores
    // just the ratio option.
    m_pTarget = dynamic_cast<CF0AnalysisParameters*>(recipe->FindAnalysisParameters(kCookValuePageType, 0));
    if (m_pTarget == nullptr)
        return FALSE;
    m_pWorkingCopy = std::make_unique<CF0AnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pTarget);
    // The page edits the set at index 0, so the copy must have one. The defaults go into the copy
    // and reach the recipe with OK, not before.
    if (m_pWorkingCopy->GetLethalityParametersCount() == 0)
        m_pWorkingCopy->SetDefaultLethalityParameters(formatter->GetTemperatureUnit() == 1 ? 0 : 1,
                                                      kCookValuePageType);
    // The fields are filled from these members by UpdateData(FALSE) below, so they must be loaded
    // first.
    m_strName = m_pWorkingCopy->GetLethalityName(0);
    m_reference = m_pWorkingCopy->GetReferenceTemperature(0);
    m_zValue = m_pWorkingCopy->GetZValue(0);
    m_bEditable = sheet->IsProcessFileEditable() ? 1 : 0;
    for (int id : {int(IDC_SET_NAME), int(IDC_REFERENCE), int(IDC_Z_VALUE)})
        kalvix::settings::EnableItem(this, id, m_bEditable);
    kalvix::settings::SetAlarmGridContext(grid, m_pView, sheet, run, m_pWorkingCopy.get(), m_bEditable, 4);
    grid->FillGrid();
    UpdateData(FALSE);
    kalvix::settings::ShowItem(this, IDC_READ_ONLY, !m_bEditable);
    return TRUE;
}

void CAnalysisPropertyPageF0Cook::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pView == nullptr || m_pView->GetUnitsFormatter() == nullptr || !m_pWorkingCopy)
        return;
    // Has the temperature exchanges below work with the view's formatter for the length of this
    // call.
    CExchangeFormatterScope scope(m_pView->GetUnitsFormatter());
    DDX_Text(pDX, IDC_SET_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kMaxSetNameLength);
    CUnitsExchange::DDX_Temperature(pDX, IDC_REFERENCE, m_reference, true, true, 2);
    // The check follows its exchange directly, as MFC's data exchange expects, and compares in
    // Celsius: -200 to 1370.
    CUnitsExchange::DDV_Temperature(pDX, m_reference.GetCelsius(), CDegreesC(kLowestReference, kUnitCelsius),
                                    CDegreesC(kHighestTemperature, kUnitCelsius), true, true, 2);
    // A z value is a span of degrees, not a point on the scale: a span of 10 °C is 18 °F, while a
    // reference of 10 °C is 50 °F. The flag that is true for the reference is therefore false
    // here.
    CUnitsExchange::DDX_Temperature(pDX, IDC_Z_VALUE, m_zValue, false, true, 2);
    CUnitsExchange::DDV_Temperature(pDX, m_zValue.GetCelsius(), CDegreesC(kSmallestZValue, kUnitCelsius),
                                    CDegreesC(kHighestTemperature, kUnitCelsius), false, true, 2);
    if (pDX->m_bSaveAndValidate && m_pGrid)
        DDV_Grid(pDX, m_pGrid.get());
}

// Takes the name, the reference and the z value from the members that DoDataExchange fills when
// saving; it does not read the edit fields itself.
void CAnalysisPropertyPageF0Cook::OnOK()
{
    if (m_pAnalysis == nullptr || m_pAnalysis->GetVekfile() == nullptr)
        return;
    if (m_pGrid && m_bEditable && m_pWorkingCopy) {
        m_pGrid->StoreGrid();
        // There is one set for all alarms, so the copy is stored as a fixed list that uses set 0.
        m_pWorkingCopy->SetAlarmsPerSet(0);
        m_pWorkingCopy->SetSelectedSet(0);
        m_pWorkingCopy->SetLethalityName(0, m_strName);
        m_pWorkingCopy->SetReferenceTemperature(0, m_reference);
        m_pWorkingCopy->SetZValue(0, m_zValue);
        if (m_pTarget != nullptr) {
            // Must come before CopyFrom: the target still holds the old values here, and
            // afterwards it would no longer differ from the copy.
            kalvix::settings::TellLiveAlarmChecks(m_pView, m_pAnalysis->GetVekfile(), m_pTarget,
                                                  m_pWorkingCopy.get(), {{2, 17}});
            // The contents are copied into the recipe's own object, so pointers to that object
            // stay valid.
            m_pTarget->CopyFrom(m_pWorkingCopy.get());
        }
    }
    // Outside the block above, so the ratio option is stored for a locked process file too.
    if (auto* options = dynamic_cast<CF0AnalysisDisplayOptions*>(m_pAnalysis->GetDisplayOptions()))
        options->SetC0ToF0RatioShown(kalvix::settings::IsItemChecked(this, IDC_SHOW_RATIO) ? 1 : 0);
}
