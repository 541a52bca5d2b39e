/*
 * Splits the ramp-up set over two alarm grids: the frame's grid edits the ramp rates in m_working,
 * a second grid the nominal cure alarms in m_nominal. AfterCopyFromStored makes the split on
 * loading, StoreOwnControls checks and keeps the two temperatures and the second grid, and
 * WriteBack joins both halves in the recipe's set again. The frame's DoDataExchange calls these
 * steps in that order, so a new kind of alarm has to be given a place in each of them.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_ramp_up_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/nominal_cure_temp_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/ramp_rate_alarm_grid.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/ramp_up_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace recipe_calculate_ramp_up_page {
constexpr UINT IDS_RAMP_UP_TITLE = 1641;
constexpr UINT IDS_ADD_RAMP_ROW = 40559;
constexpr UINT IDS_DELETE_RAMP_ROW = 40560;

// The cast is not checked at run time. It holds because both copies are created as this class and
// the stored set is looked up by its type code.
CRampUpAnalysisParameters* RampUpOf(CAnalysisParameters* parameters)
{
    return static_cast<CRampUpAnalysisParameters*>(parameters);
}
} // namespace recipe_calculate_ramp_up_page

CRecipeSetupWizardCalculateRampUpDlg::CRecipeSetupWizardCalculateRampUpDlg(CWizard* wizard, CRecipe* recipe,
                                                                           int probeCount,
                                                                           int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, recipe_calculate_ramp_up_page::IDS_RAMP_UP_TITLE,
                                      CRampUpAnalysisParameters::kTypeCode, 0, IDC_GRID, 2, 4},
                                     std::make_unique<CRampUpAnalysisParameters>(), new CRampRateAlarmGrid),
      m_nominal(std::make_unique<CRampUpAnalysisParameters>()), m_nominalGrid(new CNominalCureTempAlarmGrid)
{
    // These rows lie above the frame's grid, so the nominal grid and the ramp buttons come before
    // the ramp list they act on.
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(new QLineEdit, IDC_FIRST), 0, 0);
    layout->addWidget(AddControl(new QLabel, IDC_FIRST_UNIT), 0, 1);
    layout->addWidget(AddControl(new QLineEdit, IDC_SECOND), 1, 0);
    layout->addWidget(AddControl(new QLabel, IDC_SECOND_UNIT), 1, 1);
    m_nominalGrid->setMinimumSize(300, 60);
    layout->addWidget(AddControl(m_nominalGrid, IDC_NOMINAL_GRID), 2, 0, 1, 3);
    layout->addWidget(AddControl(new QPushButton, IDC_ADD_RAMP), 3, 0);
    layout->addWidget(AddControl(new QPushButton, IDC_DELETE_RAMP), 3, 1);
    // The frame's handlers work on m_grid, so these buttons change the ramp rows and never the
    // nominal list.
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_RAMP), &QPushButton::clicked, this, [this] { OnAddAlarm(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_RAMP), &QPushButton::clicked, this, [this] { OnDeleteAlarm(); });
}

CRecipeSetupWizardCalculateRampUpDlg::~CRecipeSetupWizardCalculateRampUpDlg() = default;

BOOL CRecipeSetupWizardCalculateRampUpDlg::OnInitDialog()
{
    using namespace recipe_calculate_ramp_up_page;
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    // The ramp rows have buttons of their own; the nominal list is fixed.
    GetDlgItem(IDC_ADD_ALARM)->setVisible(false);
    GetDlgItem(IDC_DELETE_ALARM)->setVisible(false);
    SetDlgItemText(IDC_ADD_RAMP, LoadWizardString(IDS_ADD_RAMP_ROW));
    SetDlgItemText(IDC_DELETE_RAMP, LoadWizardString(IDS_DELETE_RAMP_ROW));
    m_nominalGrid->Initialize();
    ApplyOptionsGridFont(m_nominalGrid, IDS_GRID_FACE_NAME, TRUE);
    // This grid has no second mode, so its columns are constants and type changes are not asked
    // for.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_nominalGrid, [] { return kalvix::settings::SAlarmGridColumns{1, 0, 3}; }, [] { return false; });
    const IAppServices* app = GetAppServices();
    if (const CUnitsFormatter* formatter = app != nullptr ? app->GetUnitsFormatter() : nullptr) {
        const CString unit(formatter->GetTemperatureUnitText().c_str());
        SetDlgItemText(IDC_FIRST_UNIT, unit);
        SetDlgItemText(IDC_SECOND_UNIT, unit);
    }
    return FALSE;
}

void CRecipeSetupWizardCalculateRampUpDlg::AfterCopyFromStored(CAnalysisParameters* stored)
{
    // Each grid shows the alarms of its own kind.
    m_working->DeleteAlarmParametersById(CRampUpAnalysisParameters::alarmNominalCureTime);
    // Copied from the stored set and not from m_working, which has already lost its nominal alarms
    // at this point.
    m_nominal->CopyFrom(stored);
    m_nominal->DeleteAlarmParametersById(CRampUpAnalysisParameters::alarmRampRate);
}

// The frame prepares and fills only its own grid, so the second one is set up and filled here,
// after the split. Both temperatures are held in Celsius.
void CRecipeSetupWizardCalculateRampUpDlg::LoadOwnControls(CDataExchange* pDX)
{
    const CRampUpAnalysisParameters* rampUp = recipe_calculate_ramp_up_page::RampUpOf(m_working.get());
    m_dFirst = rampUp->GetRampStartTemperature().GetCelsius();
    m_dSecond = rampUp->GetNominalCureTemperature().GetCelsius();
    CUnitsExchange::DDX_Temperature(pDX, IDC_FIRST, m_dFirst);
    CUnitsExchange::DDX_Temperature(pDX, IDC_SECOND, m_dSecond);
    SetUpAlarmGrid(*m_nominalGrid, m_nominal.get());
    m_nominalGrid->m_nMaxVisibleRows = 1;
    m_nominalGrid->FillGrid();
}

// Each temperature is checked right after it is read, so a failure belongs to the field just
// exchanged. The values stay in m_dFirst and m_dSecond, from where WriteBack takes them; m_working
// keeps the old ones.
void CRecipeSetupWizardCalculateRampUpDlg::StoreOwnControls(CDataExchange* pDX)
{
    CUnitsExchange::DDX_Temperature(pDX, IDC_FIRST, m_dFirst);
    ValidateProductTemperature(pDX, m_dFirst);
    CUnitsExchange::DDX_Temperature(pDX, IDC_SECOND, m_dSecond);
    ValidateProductTemperature(pDX, m_dSecond);
    DDV_Grid(pDX, m_nominalGrid);
    m_nominalGrid->StoreGrid();
}

// The frame's plain copy would put back a set without nominal alarms and with the old
// temperatures, so the parts are transferred one by one.
void CRecipeSetupWizardCalculateRampUpDlg::WriteBack(CAnalysisParameters* stored)
{
    using namespace recipe_calculate_ramp_up_page;
    CRampUpAnalysisParameters* target = RampUpOf(stored);
    const CRampUpAnalysisParameters* ramp = RampUpOf(m_working.get());
    target->SetRampStartTemperature(CDegreesC(m_dFirst, kUnitCelsius));
    target->SetNominalCureTemperature(CDegreesC(m_dSecond, kUnitCelsius));
    // Without this the periods would be added to the stored ones: three stored and three in the
    // working copy would give six.
    target->ClearTimePeriods();
    for (int i = 0; i < ramp->GetTimePeriodCount(); ++i)
        target->AddTimePeriod(ramp->GetTimePeriod(i));
    // The ramp alarms come from m_working and the nominal ones from m_nominal, which brings the
    // two kinds separated on loading together again.
    ramp->CopyAlarmParametersTo(target, TRUE);
    m_nominal->CopyAlarmParametersTo(target, FALSE);
}

void CRecipeSetupWizardCalculateRampUpDlg::RefreshControls()
{
    CRecipeSetupWizardCalculateDlg::RefreshControls();
    const bool editable = m_bEditable && m_bLoaded;
    for (int id : {static_cast<int>(IDC_FIRST), static_cast<int>(IDC_SECOND)})
        EnableDlgItem(id, editable ? TRUE : FALSE);
    if (m_nominalGrid->GetRowCount() > 0)
        m_nominalGrid->EnableAllCells(editable ? TRUE : FALSE);
    // While the placeholder is shown the count is taken as 0, whatever the grid reports, so that
    // it does not use up one of the permitted rows.
    const bool empty = m_grid->IsPlaceholderShown() != 0;
    const int rows = empty ? 0 : static_cast<int>(m_grid->GetRowCount());
    EnableDlgItem(IDC_DELETE_RAMP, editable && !empty ? TRUE : FALSE);
    // Adding is possible up to one row below kMostRampRows and goes off when the limit is reached;
    // deleting a row turns it on again, since the frame refreshes after each deletion.
    EnableDlgItem(IDC_ADD_RAMP, editable && rows < kMostRampRows ? TRUE : FALSE);
}
