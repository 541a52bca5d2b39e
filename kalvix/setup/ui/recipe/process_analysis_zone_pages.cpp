/*
 * Builds the peak difference and slope pages around a zone block and an alarm grid, and moves
 * their values between the screen and the parameter record. OnInitDialog prepares the grid and the
 * block and then sets m_bReady, which opens the data exchange. OnShowPage loads the record into
 * the grid and controls each time the page comes up. UpdateData(TRUE) leads back through
 * DoDataExchange, which checks the input and, on an editable page, stores the grid, the alarm
 * layout and the zone calculation.
 */
#include "kalvix/setup/ui/recipe/process_analysis_zone_pages.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/peak_difference_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/slope_alarm_grid.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/peak_difference_analysis_parameters.h"
#include "kalvix/model/parameters/slope_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace process_analysis_zone_pages {

// Gives null when there are no app services; the slope page's OnInitDialog then skips the unit
// captions.
const CUnitsFormatter* ZonePagesFormatter()
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetUnitsFormatter() : nullptr;
}

} // namespace process_analysis_zone_pages

// ---------------------------------------------------------------------------
// Peak difference

CPPageProcessAnalysisPeakDiffDlg::CPPageProcessAnalysisPeakDiffDlg(QWidget* parent,
                                                                   CPeakDifferenceAnalysisParameters* parameters,
                                                                   CVekfile* run, COven* oven)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pOven(oven)
{
    auto* layout = new QGridLayout(this);
    m_grid = new CPeakDifferenceAlarmGrid;
    // The hooks capture the grid's pointer, so the grid has to be created before the zone block,
    // although it sits one row below it.
    m_zones.Create(this, layout, 0, true, CProcessZoneBlock::GridHooks(m_grid));
    m_grid->setMinimumSize(360, 140);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 1, 0, 1, 3);
    AddAlarmButtons(layout, 2);
    layout->setRowStretch(1, 1);
}

CPPageProcessAnalysisPeakDiffDlg::~CPPageProcessAnalysisPeakDiffDlg() = default;

BOOL CPPageProcessAnalysisPeakDiffDlg::OnInitDialog()
{
    // Leaving here keeps m_bReady false, so the later show, exchange and button calls do nothing
    // instead of reaching through a null record.
    if (m_pOven == nullptr || m_pParameters == nullptr)
        return FALSE;
    CDialog::OnInitDialog();
    m_grid->Initialize();
    // The grid gets the oven's heated zones here; the zone block takes its own count from the same
    // oven in Initialise.
    m_grid->m_nZoneCount = m_pOven->GetHeatedZoneCount();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // The grid has no probe column and its check boxes need nothing more.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [this] { return kalvix::settings::SAlarmGridColumns{-1, m_grid->m_nTypeCol, -1}; },
        [this] { return m_grid->m_bCustomAlarms != 0; });
    // Initialise selects the record's zone type and fills in the choices and their count, which
    // the grid needs before its first FillGrid in OnShowPage.
    CString choices;
    int count = 0;
    m_zones.Initialise(m_pOven, m_pRun, m_pParameters->GetZoneCalculation(), m_bCompact, choices, count);
    m_grid->SetZoneChoiceList(choices, count);
    // Set last: from here on DoDataExchange, OnShowPage and ButtonGrid work on a grid and zone
    // block that are fully set up.
    m_bReady = true;
    return FALSE;
}

void CPPageProcessAnalysisPeakDiffDlg::SetEditable(BOOL editable)
{
    // The block and the grid keep their own editable flags, so each has to be told. The buttons
    // follow last, and only once the grid has been initialised.
    CPPageProcessAnalysisDlg::SetEditable(editable);
    m_zones.SetEditable(editable != FALSE);
    m_grid->m_bEditable = editable ? 1 : 0;
    if (m_bReady)
        UpdateAlarmButtons();
}

// Brings the buttons, the grid and the zone controls in line with the current alarm layout.
// Passing false to the block refreshes its controls without rebuilding the grid's zone choices.
void CPPageProcessAnalysisPeakDiffDlg::UpdateAlarmButtons()
{
    ShowAlarmButtons(m_grid->m_bCustomAlarms != 0, !m_grid->IsPlaceholderShown());
    m_grid->EnableGrid(m_bEditable);
    m_zones.UpdateZoneControls(false);
}

void CPPageProcessAnalysisPeakDiffDlg::OnShowPage()
{
    // Peak difference alarms are not given per probe, so the grid is configured with a count of 0
    // and without a product.
    int noProbes = 0;
    if (!m_bReady || !ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, nullptr, noProbes))
        return;
    m_grid->m_nProbeCount = 0;
    // The record decides between the fixed and the conditional list. The flag has to be in the
    // grid before FillGrid, and UpdateAlarmButtons reads it again afterwards.
    m_grid->m_bCustomAlarms = m_pParameters->m_bAlarmsPerZone;
    m_grid->FillGrid();
    UpdateAlarmButtons();
    // Runs DoDataExchange in the loading direction, which puts the typed zone ranges back into
    // their edit.
    UpdateData(FALSE);
}

CAlarmGrid* CPPageProcessAnalysisPeakDiffDlg::ButtonGrid() const
{
    // Null until OnInitDialog has finished, so code that asks for the grid has to allow for that.
    return m_bReady ? m_grid : nullptr;
}

bool CPPageProcessAnalysisPeakDiffDlg::IsConditionalLayout() const
{
    return m_grid->m_bCustomAlarms != 0;
}

void CPPageProcessAnalysisPeakDiffDlg::SetConditionalLayout(bool conditional)
{
    // Changes just the grid's flag; the record takes it over in DoDataExchange when the page is
    // stored.
    m_grid->m_bCustomAlarms = conditional ? 1 : 0;
}

void CPPageProcessAnalysisPeakDiffDlg::ResetDefaultAlarms()
{
    m_pParameters->ResetAlarmParameters(0);
}

void CPPageProcessAnalysisPeakDiffDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // An exchange can come before the controls are set up, as when the dialog base class is
    // initialised, and must not touch them then.
    if (!m_bReady)
        return;
    m_zones.Exchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    // The grid is checked on a read-only page too, but such a page stops below, before anything is
    // written to the record.
    DDV_Grid(pDX, m_grid);
    if (!m_bEditable)
        return;
    // The rows, the flag that says how to read them and the zone calculation are stored together,
    // so the record's alarms and zones stay in step.
    m_grid->StoreGrid();
    m_pParameters->m_bAlarmsPerZone = m_grid->m_bCustomAlarms;
    m_zones.Store(m_pParameters->GetZoneCalculation());
}

// ---------------------------------------------------------------------------
// Slopes

CPPageProcessAnalysisSlopesDlg::CPPageProcessAnalysisSlopesDlg(QWidget* parent, CSlopeAnalysisParameters* parameters,
                                                               CVekfile* run, COven* oven, CProduct* product,
                                                               int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pOven(oven),
      m_pProduct(product), m_nProbeCount(probeCount)
{
    // Rows 0 and 1 hold the intervals, row 2 the zone block, row 3 the grid, which takes the spare
    // height, and row 4 the alarm buttons.
    auto* layout = new QGridLayout(this);
    // The %s is a place for the time unit, which OnInitDialog fills in from the user's formatter.
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Slope interval (%s):")), IDC_INTERVAL_CAPTION), 0, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_FIRST_INTERVAL), 0, 1);
    layout->addWidget(AddControl(new QLabel(QStringLiteral("Negative slope interval:")), IDC_SECOND_LABEL), 1, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_SECOND_INTERVAL), 1, 1);
    layout->addWidget(AddControl(new QLabel, IDC_SECOND_UNIT), 1, 2);
    m_grid = new CSlopeAlarmGrid;
    // The hooks need the finished grid. This page goes without the whole-oven option box that the
    // peak difference page has.
    m_zones.Create(this, layout, 2, false, CProcessZoneBlock::GridHooks(m_grid));
    m_grid->setMinimumSize(360, 140);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 3, 0, 1, 3);
    AddAlarmButtons(layout, 4);
    layout->setRowStretch(3, 1);
}

CPPageProcessAnalysisSlopesDlg::~CPPageProcessAnalysisSlopesDlg() = default;

BOOL CPPageProcessAnalysisSlopesDlg::OnInitDialog()
{
    if (m_pOven == nullptr || m_pParameters == nullptr)
        return FALSE;
    CDialog::OnInitDialog();
    m_grid->Initialize();
    m_grid->m_nZoneCount = m_pOven->GetHeatedZoneCount();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid,
        [this] { return kalvix::settings::SAlarmGridColumns{m_grid->m_nCheckCol, m_grid->m_nTypeCol, m_grid->m_nProbeCol}; },
        [this] { return m_grid->m_bCustomAlarms != 0; });
    if (const CUnitsFormatter* formatter = process_analysis_zone_pages::ZonePagesFormatter()) {
        const CString unit(TimeUnitLabel(*formatter).c_str());
        CString caption;
        // The caption's own text is the format string, so this can be done once per page:
        // afterwards there is no %s left to replace.
        caption.Format(GetDlgItemText(IDC_INTERVAL_CAPTION).GetString(), unit.GetString());
        SetDlgItemText(IDC_INTERVAL_CAPTION, caption);
        SetDlgItemText(IDC_SECOND_UNIT, unit);
    }
    CString choices;
    int count = 0;
    m_zones.Initialise(m_pOven, m_pRun, m_pParameters->GetZoneCalculation(), m_bCompact, choices, count);
    m_grid->SetZoneChoiceList(choices, count);
    m_bReady = true;
    // The focus is set by hand, and the FALSE returned below tells the dialog not to move it to
    // the first control.
    GetDlgItem(IDC_FIRST_INTERVAL)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CPPageProcessAnalysisSlopesDlg::SetEditable(BOOL editable)
{
    // The interval edits are plain dialog controls and are switched here; the zone block and the
    // grid look after their own cells and controls.
    CPPageProcessAnalysisDlg::SetEditable(editable);
    EnableDlgItem(IDC_FIRST_INTERVAL, editable);
    EnableDlgItem(IDC_SECOND_INTERVAL, editable);
    m_zones.SetEditable(editable != FALSE);
    m_grid->m_bEditable = editable ? 1 : 0;
    if (m_bReady)
        UpdateAlarmButtons();
}

void CPPageProcessAnalysisSlopesDlg::UpdateAlarmButtons()
{
    ShowAlarmButtons(m_grid->m_bCustomAlarms != 0, !m_grid->IsPlaceholderShown());
    m_grid->EnableGrid(m_bEditable);
    m_zones.UpdateZoneControls(false);
}

void CPPageProcessAnalysisSlopesDlg::OnShowPage()
{
    // Unlike peak difference, slope alarms can refer to probes, so the product and the probe count
    // go in as well.
    if (!m_bReady || !ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount))
        return;
    // The members hold milliseconds whatever unit is displayed. They are filled before
    // UpdateData(FALSE) below, which writes them to the edits.
    m_firstIntervalMs = m_pParameters->GetSlopePeriod().GetMilliseconds();
    m_bSecondInterval = m_pParameters->GetSeparateNegativePeriod() != 0;
    m_secondIntervalMs = m_pParameters->GetNegativeSlopePeriod().GetMilliseconds();
    // The second row appears only when the record keeps a separate period for negative slopes.
    for (int id : {IDC_SECOND_LABEL, IDC_SECOND_UNIT, IDC_SECOND_INTERVAL})
        GetDlgItem(id)->setVisible(m_bSecondInterval);
    m_grid->m_bCustomAlarms = m_pParameters->GetPerZoneAlarms();
    m_grid->FillGrid();
    UpdateAlarmButtons();
    UpdateData(FALSE);
}

CAlarmGrid* CPPageProcessAnalysisSlopesDlg::ButtonGrid() const
{
    return m_bReady ? m_grid : nullptr;
}

bool CPPageProcessAnalysisSlopesDlg::IsConditionalLayout() const
{
    return m_grid->m_bCustomAlarms != 0;
}

void CPPageProcessAnalysisSlopesDlg::SetConditionalLayout(bool conditional)
{
    m_grid->m_bCustomAlarms = conditional ? 1 : 0;
}

void CPPageProcessAnalysisSlopesDlg::ResetDefaultAlarms()
{
    m_pParameters->ResetAlarmParameters(0);
}

void CPPageProcessAnalysisSlopesDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!m_bReady)
        return;
    // Sets the user's formatter for the time exchanges below, so that typed values are read in the
    // unit the captions show.
    CExchangeFormatterScope scope(process_analysis_zone_pages::ZonePagesFormatter());
    const CMilliseconds shortest(kShortestIntervalMs);
    const CMilliseconds longest(kLongestIntervalMs);
    CUnitsExchange::DDX_Time(pDX, IDC_FIRST_INTERVAL, m_firstIntervalMs);
    // An interval has to lie between 50 ms and 604800000 ms, which is 7 × 24 × 3600 × 1000 or
    // seven days.
    CUnitsExchange::DDV_Time(pDX, m_firstIntervalMs, shortest, longest);
    // The second edit is hidden when there is no separate negative period, so it is neither read
    // nor checked.
    if (m_bSecondInterval) {
        CUnitsExchange::DDX_Time(pDX, IDC_SECOND_INTERVAL, m_secondIntervalMs);
        CUnitsExchange::DDV_Time(pDX, m_secondIntervalMs, shortest, longest);
    }
    m_zones.Exchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    DDV_Grid(pDX, m_grid);
    // A read-only page has been validated by now but leaves the record as it was.
    if (!m_bEditable)
        return;
    m_grid->StoreGrid();
    m_pParameters->SetPerZoneAlarms(m_grid->m_bCustomAlarms);
    m_pParameters->SetSlopePeriod(CMilliseconds(m_firstIntervalMs));
    // Without a separate negative period the record's own value for it stays untouched.
    if (m_bSecondInterval)
        m_pParameters->SetNegativeSlopePeriod(CMilliseconds(m_secondIntervalMs));
    m_zones.Store(m_pParameters->GetZoneCalculation());
}
