/*
 * Edits a maximum/minimum parameter set directly: its temperature, its zone calculation through
 * m_zones and its alarms through m_grid. OnInitDialog sets m_bReady once everything it depends on
 * was found, and until then showing, the alarm buttons and the page's own data exchange do
 * nothing. While the page is in use, the alarm layout lives in the grid's m_bCustomAlarms; a show
 * takes it from the parameters and a save writes it back. ApplyControlRules brings the buttons in
 * line with that flag and with m_bEditable, so it follows each change of either.
 */
#include "kalvix/setup/ui/recipe/process_analysis_max_min_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/max_min_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/zone_ranges.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/maximum_minimum_analysis_parameters.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/setup/ui/recipe/process_analysis_zone_block.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace process_analysis_max_min_page {

constexpr UINT kMaxMinConditionalOnText = 33538;
constexpr UINT kMaxMinConditionalOffText = 33539;
// A single bit (512 is 1 << 9), so it can be or-ed into the grid's type mask without disturbing
// the kinds already offered.
constexpr UINT kMaxMinWindowSpreadKind = 512;

CString MaxMinText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

} // namespace process_analysis_max_min_page

CPPageProcessAnalysisMaxMinDlg::CPPageProcessAnalysisMaxMinDlg(QWidget* parent,
                                                               CMaximumMinimumAnalysisParameters* parameters,
                                                               CVekfile* run, COven* oven, CProduct* product,
                                                               int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pOven(oven),
      m_pProduct(product), m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    layout->addLayout(CaptionedEdit("Temperature:", IDC_TEMPERATURE, IDC_TEMPERATURE_UNIT), 0, 0, 1, 3);
    m_grid = new CMaxMinAlarmGrid;
    // The grid has to exist by now because the zone block's hooks are made from it, although the
    // grid is placed below the block, in row 3.
    m_zones.Create(this, layout, 1, false, CProcessZoneBlock::GridHooks(m_grid));
    m_grid->setMinimumSize(360, 140);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 3, 0, 1, 3);
    int column = 0;
    // The buttons take columns 0, 1 and 2 of row 4. The first gets no text here, since its caption
    // depends on the layout and is set by ApplyControlRules.
    for (auto [id, text] : {std::pair{IDC_CONDITIONAL, ""}, std::pair{IDC_ADD_ALARM, "Add"},
                            std::pair{IDC_DELETE_ALARM, "Delete"}}) {
        auto* button = new QPushButton(QString::fromLatin1(text));
        layout->addWidget(AddControl(button, id), 4, column++);
    }
    connect(GetDlgItemAs<QPushButton>(IDC_CONDITIONAL), &QPushButton::clicked, this, [this] { OnConditionalAlarms(); });
    connect(GetDlgItemAs<QPushButton>(IDC_ADD_ALARM), &QPushButton::clicked, this, [this] { OnAddAlarm(); });
    connect(GetDlgItemAs<QPushButton>(IDC_DELETE_ALARM), &QPushButton::clicked, this, [this] { OnDeleteAlarm(); });
}

CPPageProcessAnalysisMaxMinDlg::~CPPageProcessAnalysisMaxMinDlg() = default;

BOOL CPPageProcessAnalysisMaxMinDlg::OnInitDialog()
{
    using namespace process_analysis_max_min_page;
    CDialog::OnInitDialog();
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    m_formatter = app ? app->GetUnitsFormatter() : nullptr;
    // Returning here leaves m_bReady false and the grid uninitialised, so the page stays inert
    // instead of working with a null oven, parameter set or formatter.
    if (m_pOven == nullptr || m_pParameters == nullptr || options == nullptr || m_formatter == nullptr)
        return FALSE;
    m_grid->Initialize();
    m_grid->m_nZoneCount = m_pOven->GetHeatedZoneCount();
    m_grid->m_nOfferedTypeMask |= kMaxMinWindowSpreadKind;
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // The column numbers and the layout flag are passed as functions that read the grid when
    // called, so a change made after this point is still seen.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid,
        [this] {
            return kalvix::settings::SAlarmGridColumns{m_grid->m_nCheckCol, m_grid->m_nTypeCol, m_grid->m_nProbeCol};
        },
        [this] { return m_grid->m_bCustomAlarms != 0; });
    SetDlgItemText(IDC_TEMPERATURE_UNIT, CString(m_formatter->GetTemperatureUnitText().c_str()));
    // The stored zone ranges (by a zone group's name where one spans them)
    // are the grid's zone choices from the start.
    CString choices;
    int count = 0;
    // m_bCompact is handed to the zone block here, so SetCompact has to be called before the
    // dialog is initialised.
    m_zones.Initialise(m_pOven, m_pRun, m_pParameters->GetZoneCalculation(), m_bCompact, choices, count);
    m_grid->SetZoneChoiceList(choices, count);
    // Set only after the grid and the zone block are prepared; the methods that test it use
    // m_pParameters and m_formatter without null checks of their own.
    m_bReady = true;
    GetDlgItem(IDC_TEMPERATURE)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CPPageProcessAnalysisMaxMinDlg::ApplyControlRules()
{
    using namespace process_analysis_max_min_page;
    // Add and delete make sense only for the conditional list, so the layout decides whether they
    // are visible and m_bEditable whether they are enabled.
    const bool conditional = m_grid->m_bCustomAlarms != 0;
    GetDlgItem(IDC_ADD_ALARM)->setVisible(conditional);
    GetDlgItem(IDC_DELETE_ALARM)->setVisible(conditional);
    EnableDlgItem(IDC_ADD_ALARM, m_bEditable);
    EnableDlgItem(IDC_DELETE_ALARM, m_bEditable);
    SetDlgItemText(IDC_CONDITIONAL, MaxMinText(conditional ? kMaxMinConditionalOnText : kMaxMinConditionalOffText));
    m_grid->EnableGrid(m_bEditable);
    m_zones.UpdateZoneControls(false);
}

void CPPageProcessAnalysisMaxMinDlg::SetEditable(BOOL editable)
{
    // The base call comes first because ApplyControlRules, at the end, reads the m_bEditable it
    // stores.
    CPPageProcessAnalysisDlg::SetEditable(editable);
    m_zones.SetEditable(editable != FALSE);
    for (int id : {IDC_TEMPERATURE, IDC_CONDITIONAL, IDC_ADD_ALARM, IDC_DELETE_ALARM})
        EnableDlgItem(id, editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    ApplyControlRules();
}

void CPPageProcessAnalysisMaxMinDlg::OnShowPage()
{
    if (!m_bReady)
        return;
    m_dTemperature = m_pParameters->m_dNominal;
    ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount);
    // Both flags have to be set before FillGrid, which builds the rows for the layout they
    // describe.
    m_grid->m_bOption1 = m_zones.AlarmsByZone() ? 1 : 0;
    m_grid->m_bCustomAlarms = m_pParameters->m_bAlarmsPerZone;
    m_grid->FillGrid();
    ApplyControlRules();
    UpdateData(FALSE);
}

void CPPageProcessAnalysisMaxMinDlg::OnConditionalAlarms()
{
    if (!m_bReady || !m_bEditable)
        return;
    // Leaving the conditional list does not store the grid first, so edits to its rows are
    // dropped. The reset changes the parameter set at once, without waiting for a save.
    if (m_grid->m_bCustomAlarms) {
        // Leaving the conditional list brings back the kind's own alarms.
        m_pParameters->ResetAlarmParameters(0);
        // The window spread alarm is added in a step of its own after the reset, in keeping with
        // the extra kind OnInitDialog offers in the grid.
        m_pParameters->AddDefaultAlarmParameters(CMaximumMinimumAnalysisParameters::alarmWindowSpread);
    } else {
        // The fixed rows are stored before FillGrid reloads them, or edits made since the last
        // store would be lost.
        m_grid->StoreGrid();
    }
    // The flag flips only after the store or reset: going from 0 to 1, StoreGrid still sees 0, the
    // layout in which the rows were typed, and FillGrid then sees 1.
    m_grid->m_bCustomAlarms = m_grid->m_bCustomAlarms ? 0 : 1;
    m_grid->FillGrid();
    ApplyControlRules();
}

void CPPageProcessAnalysisMaxMinDlg::OnAddAlarm()
{
    if (!m_bReady || !m_bEditable)
        return;
    m_grid->AddAlarm();
    ApplyControlRules();
}

void CPPageProcessAnalysisMaxMinDlg::OnDeleteAlarm()
{
    if (!m_bReady || !m_bEditable)
        return;
    m_grid->DeleteCurrentAlarm(FALSE);
    ApplyControlRules();
}

void CPPageProcessAnalysisMaxMinDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!m_bReady)
        return;
    CUnitsExchange::DDX_Temperature(pDX, IDC_TEMPERATURE, m_dTemperature);
    // Loading skips the limits, so a stored temperature outside the product's range can still be
    // shown; only a save checks it.
    if (pDX->m_bSaveAndValidate)
        if (const CProductLimits* limits = m_formatter->GetProductLimits())
            CUnitsExchange::DDV_Temperature(pDX, m_dTemperature, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
    m_zones.Exchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        return;
    DDV_Grid(pDX, m_grid);
    if (!m_bEditable)
        return;
    // The layout flag is saved along with the rows it belongs to. A switch that was never saved
    // gives way to the stored flag at the next show.
    m_grid->StoreGrid();
    m_pParameters->m_bAlarmsPerZone = m_grid->m_bCustomAlarms;
    m_pParameters->m_dNominal = m_dTemperature;
    // Hidden calculation-type controls keep the stored type.
    if (!m_bCompact)
        m_zones.Store(m_pParameters->GetZoneCalculation());
}
