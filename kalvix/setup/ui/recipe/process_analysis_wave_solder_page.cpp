/*
 * Edits the wave solder settings of one recipe, with grid edits kept away from m_pParameters until
 * a save has passed its checks. OnShowPage gathers the alarms into m_working, points the grid at
 * it and loads the other values into members. DoDataExchange moves those members to and from the
 * controls, checks them, then distributes the alarms and stores the rest. The recipe type decides
 * which controls are shown and stored: type 11 has the contact level, type 7 the pallet option.
 */
#include "kalvix/setup/ui/recipe/process_analysis_wave_solder_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/wave_solder_alarm_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/rise_fall_range.h"
#include "kalvix/model/parameters/wave_solder_analysis_parameters.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace process_analysis_wave_solder_page {

// The recipe types of the two wave soldering machines.
constexpr int kWaveContactRecipe = 7;
constexpr int kWaveLevelRecipe = 11;

// Null without application services; DoDataExchange then stops after the base class call.
const CUnitsFormatter* WaveSolderFormatter()
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetUnitsFormatter() : nullptr;
}

// A temperature within the product limits.
void ExchangeWaveTemperature(CDataExchange* pDX, int id, double& celsius)
{
    CUnitsExchange::DDX_Temperature(pDX, id, celsius);
    const CUnitsFormatter* formatter = WaveSolderFormatter();
    // Limits are checked on saving only, so a stored value outside them can still be shown.
    // Without a formatter or product limits no range check is made.
    if (pDX->m_bSaveAndValidate && formatter != nullptr)
        if (const CProductLimits* limits = formatter->GetProductLimits())
            CUnitsExchange::DDV_Temperature(pDX, celsius, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
}

} // namespace process_analysis_wave_solder_page

CPPageProcessAnalysisWaveSolderDlg::CPPageProcessAnalysisWaveSolderDlg(QWidget* parent,
                                                                       CWaveSolderAnalysisParameters* parameters,
                                                                       CVekfile* run, CProduct* product,
                                                                       int probeCount, int recipeType)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount), m_nRecipeType(recipeType), m_working(std::make_unique<CWaveSolderAnalysisParameters>())
{
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Slope interval:")), 0, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_INTERVAL), 0, 1);
    layout->addWidget(AddControl(new QLabel, IDC_INTERVAL_UNIT), 0, 2);
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Rise window from")), IDC_RANGE_USED), 1, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_RANGE_START), 1, 1);
    layout->addWidget(AddControl(new QLabel, IDC_RANGE_START_UNIT), 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("to")), 1, 3);
    layout->addWidget(AddControl(new QLineEdit, IDC_RANGE_END), 1, 4);
    layout->addWidget(AddControl(new QLabel, IDC_RANGE_END_UNIT), 1, 5);
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Contact level")), IDC_LEVEL_USED), 2, 0);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("at")), IDC_LEVEL_LABEL), 2, 3);
    layout->addWidget(AddControl(new QLineEdit, IDC_LEVEL), 2, 4);
    layout->addWidget(AddControl(new QLabel, IDC_LEVEL_UNIT), 2, 5);
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Pallet probes")), IDC_PALLET), 3, 0, 1, 3);
    // The layout's parent widget deletes the grid, while m_working is owned by the page through
    // its unique_ptr.
    m_grid = new CWaveSolderAlarmGrid;
    m_grid->setMinimumSize(360, 140);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 4, 0, 1, 6);
    AddAlarmButtons(layout, 5);
    layout->setRowStretch(4, 1);
    // Both checkboxes gate edit fields, so a click just recomputes the enabled states; nothing is
    // stored until saving.
    connect(GetDlgItemAs<QCheckBox>(IDC_RANGE_USED), &QCheckBox::clicked, this, [this] { UpdateDependentFields(); });
    connect(GetDlgItemAs<QCheckBox>(IDC_LEVEL_USED), &QCheckBox::clicked, this, [this] { UpdateDependentFields(); });
}

CPPageProcessAnalysisWaveSolderDlg::~CPPageProcessAnalysisWaveSolderDlg() = default;

// OnInitDialog hides the contact level controls by this answer and DoDataExchange stores the level
// by it, so the two stay in agreement.
bool CPPageProcessAnalysisWaveSolderDlg::IsLevelMachine() const
{
    return m_nRecipeType == process_analysis_wave_solder_page::kWaveLevelRecipe;
}

BOOL CPPageProcessAnalysisWaveSolderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // The check and type columns are fixed at 1 and 2 here, while the probe column is read from
    // the grid when the lambda runs.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [this] { return kalvix::settings::SAlarmGridColumns{1, 2, m_grid->ProbeCol()}; },
        [this] { return m_grid->m_bCustomAlarms != 0; });
    // Types other than 7 and 11 lose both the level row and the pallet box. The save tests the
    // recipe type again, so a hidden box has no effect on the parameters.
    if (!IsLevelMachine())
        for (int id : {IDC_LEVEL_USED, IDC_LEVEL_LABEL, IDC_LEVEL, IDC_LEVEL_UNIT})
            GetDlgItem(id)->hide();
    if (m_nRecipeType != process_analysis_wave_solder_page::kWaveContactRecipe)
        GetDlgItem(IDC_PALLET)->hide();
    GetDlgItem(IDC_INTERVAL)->setFocus(Qt::OtherFocusReason);
    // By MFC convention FALSE is returned once the page has placed the focus itself.
    return FALSE;
}

// Combines the editable flag with the two checkboxes, so it has to run after a change to either;
// SetEditable, OnShowPage and the click handlers call it.
void CPPageProcessAnalysisWaveSolderDlg::UpdateDependentFields()
{
    const bool range = IsDlgButtonChecked(IDC_RANGE_USED) != 0;
    EnableDlgItem(IDC_RANGE_START, m_bEditable && range);
    EnableDlgItem(IDC_RANGE_END, m_bEditable && range);
    EnableDlgItem(IDC_LEVEL, m_bEditable && IsDlgButtonChecked(IDC_LEVEL_USED));
}

void CPPageProcessAnalysisWaveSolderDlg::SetEditable(BOOL editable)
{
    // The base call comes first because the two updates at the end read m_bEditable, which is
    // inherited.
    CPPageProcessAnalysisDlg::SetEditable(editable);
    for (int id : {IDC_INTERVAL, IDC_RANGE_USED, IDC_LEVEL_USED, IDC_PALLET})
        EnableDlgItem(id, editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    UpdateDependentFields();
    UpdateAlarmButtons();
}

void CPPageProcessAnalysisWaveSolderDlg::UpdateAlarmButtons()
{
    ShowAlarmButtons(m_grid->m_bCustomAlarms != 0, !m_grid->IsPlaceholderShown());
    // SetEditable can come before OnShowPage has filled the grid, so a grid without rows is
    // skipped.
    if (m_grid->GetRowCount() > 0)
        m_grid->EnableGrid(m_bEditable);
}

void CPPageProcessAnalysisWaveSolderDlg::OnShowPage()
{
    if (m_pParameters == nullptr)
        return;
    // Starts the working copy afresh so that alarms from an earlier showing do not stay in the
    // list. The oven type code is copied too, since ResetDefaultAlarms reads it from the working
    // copy.
    m_working->DeleteAlarmParameters();
    m_working->m_nAlarmEditorSwitch = m_pParameters->m_nAlarmEditorSwitch;
    m_working->m_nOvenTypeCode = m_pParameters->m_nOvenTypeCode;
    m_pParameters->GatherAlarmParameters(m_working.get());
    m_intervalMs = m_pParameters->m_slope.GetSlopePeriod().GetMilliseconds();
    // When the parameters hold no range, the members keep their former values, at first 0.0. The
    // same goes for the level below.
    if (const CRiseFallRange* range = m_pParameters->m_rise.GetRange(0)) {
        m_dRangeStart = range->GetLow();
        m_dRangeEnd = range->GetHigh();
    }
    if (m_pParameters->m_level.GetLevelCount() > 0)
        m_dLevel = m_pParameters->m_level.GetLevel(0);
    // The grid works on m_working, not on m_pParameters. If the configuration fails just the grid
    // is skipped; the other fields are still loaded.
    if (ConfigureAlarmGrid(m_grid, m_working.get(), m_pRun, m_pProduct, m_nProbeCount)) {
        m_grid->m_nMaxVisibleRows = 0;
        m_grid->m_bCustomAlarms = m_working->m_nAlarmEditorSwitch;
        m_grid->m_nRecipeKind = m_nRecipeType;
        m_grid->FillGrid();
    }
    CheckDlgButton(IDC_RANGE_USED, m_pParameters->m_nRiseTimeSwitch ? 1 : 0);
    CheckDlgButton(IDC_PALLET, m_pParameters->m_nContactOption ? 1 : 0);
    CheckDlgButton(IDC_LEVEL_USED, m_pParameters->m_nLevelSwitch ? 1 : 0);
    // Needs the checkboxes set above, since the enabled states of the fields are derived from
    // them.
    UpdateDependentFields();
    UpdateAlarmButtons();
    UpdateData(FALSE);
}

CAlarmGrid* CPPageProcessAnalysisWaveSolderDlg::ButtonGrid() const
{
    return m_pParameters ? m_grid : nullptr;
}

bool CPPageProcessAnalysisWaveSolderDlg::IsConditionalLayout() const
{
    return m_grid->m_bCustomAlarms != 0;
}

void CPPageProcessAnalysisWaveSolderDlg::SetConditionalLayout(bool conditional)
{
    m_grid->m_bCustomAlarms = conditional ? 1 : 0;
}

void CPPageProcessAnalysisWaveSolderDlg::ResetDefaultAlarms()
{
    // The free list gives way to the default alarms of the machine.
    CWaveSolderAnalysisParameters defaults;
    // The defaults depend on the oven type and the grid's probe count. They go into the emptied
    // working copy, so m_pParameters keeps its alarms until the page is saved.
    defaults.ResetAlarmParameters(nullptr, m_working->m_nOvenTypeCode, m_grid->m_nProbeCount);
    m_working->DeleteAlarmParameters();
    defaults.GatherAlarmParameters(m_working.get());
}

void CPPageProcessAnalysisWaveSolderDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_analysis_wave_solder_page;
    CDialog::DoDataExchange(pDX);
    const CUnitsFormatter* formatter = WaveSolderFormatter();
    if (m_pParameters == nullptr || formatter == nullptr)
        return;
    // A named local, so that it lasts until the function ends and spans the exchange calls below.
    CExchangeFormatterScope scope(formatter);
    if (!pDX->m_bSaveAndValidate) {
        const CString degrees(formatter->GetTemperatureUnitText().c_str());
        SetDlgItemText(IDC_INTERVAL_UNIT, CString(TimeUnitLabel(*formatter).c_str()));
        for (int id : {IDC_RANGE_START_UNIT, IDC_RANGE_END_UNIT, IDC_LEVEL_UNIT})
            SetDlgItemText(id, degrees);
        CUnitsExchange::DDX_Time(pDX, IDC_INTERVAL, m_intervalMs);
        for (auto [id, value] : {std::pair{IDC_RANGE_START, &m_dRangeStart}, std::pair{IDC_RANGE_END, &m_dRangeEnd},
                                 std::pair{IDC_LEVEL, &m_dLevel}})
            CUnitsExchange::DDX_Temperature(pDX, id, *value);
        return;
    }
    // A read-only page still has its grid checked, but its edit fields are not read and nothing is
    // stored.
    if (!m_bEditable) {
        DDV_Grid(pDX, m_grid);
        return;
    }
    CUnitsExchange::DDX_Time(pDX, IDC_INTERVAL, m_intervalMs);
    // The interval may run from 50 ms to 7 days, which is 7 * 24 * 3600 * 1000 = 604800000 ms.
    CUnitsExchange::DDV_Time(pDX, m_intervalMs, CMilliseconds(kShortestIntervalMs), CMilliseconds(kLongestIntervalMs));
    const bool rangeUsed = IsDlgButtonChecked(IDC_RANGE_USED) != 0;
    if (rangeUsed) {
        // Read into locals so that a pair failing the check does not replace the members. With the
        // box off the fields are not read at all, so leftover text in them cannot hold up the
        // save.
        double start = m_dRangeStart;
        double end = m_dRangeEnd;
        ExchangeWaveTemperature(pDX, IDC_RANGE_START, start);
        ExchangeWaveTemperature(pDX, IDC_RANGE_END, end);
        // An equal pair is rejected as well: 150 to 150 fails, 150 to 151 passes. The code counts
        // on Fail leaving the function, as it does in MFC by throwing; otherwise the rejected pair
        // would be assigned below.
        if (end <= start) {
            AfxMessageBox(CString(LoadStringText(IDS_END_NOT_ABOVE_START).c_str()), MB_ICONEXCLAMATION);
            pDX->PrepareEditCtrl(IDC_RANGE_END);
            pDX->Fail();
        }
        m_dRangeStart = start;
        m_dRangeEnd = end;
    }
    const bool levelUsed = IsLevelMachine() && IsDlgButtonChecked(IDC_LEVEL_USED);
    if (levelUsed)
        ExchangeWaveTemperature(pDX, IDC_LEVEL, m_dLevel);
    DDV_Grid(pDX, m_grid);
    // The checks are over, and from here on data is stored. StoreGrid has to come before
    // DistributeAlarmParameters, which passes on the alarms of the working copy.
    m_grid->StoreGrid();
    m_pParameters->m_nAlarmEditorSwitch = m_grid->m_bCustomAlarms;
    m_pParameters->DistributeAlarmParameters(m_working.get());
    m_pParameters->m_slope.SetSlopePeriod(CMilliseconds(m_intervalMs));
    m_pParameters->m_nRiseTimeSwitch = rangeUsed ? 1 : 0;
    // With the box off just the switch is cleared; the stored window keeps its limits for the next
    // time it is used.
    if (rangeUsed)
        if (CRiseFallRange* first = m_pParameters->m_rise.GetRange(0)) {
            first->SetLow(m_dRangeStart);
            first->SetHigh(m_dRangeEnd);
        }
    if (IsLevelMachine()) {
        m_pParameters->m_nLevelSwitch = levelUsed ? 1 : 0;
        if (levelUsed) {
            // Clearing first leaves exactly one level, so index 0 is the one just added. With the
            // box off the stored levels are left as they are.
            m_pParameters->m_level.ClearLevels();
            m_pParameters->m_level.AddLevel(m_dLevel, 1, -1);
            m_pParameters->m_level.SetSelectedLevel(0);
        }
    } else if (m_nRecipeType == kWaveContactRecipe) {
        // Written for type 7 alone; other recipe types leave the stored option unchanged.
        m_pParameters->m_nContactOption = IsDlgButtonChecked(IDC_PALLET) ? 1 : 0;
    }
}
