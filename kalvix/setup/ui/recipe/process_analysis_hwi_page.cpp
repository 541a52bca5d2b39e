/*
 * Edits a threshold temperature and a fixed alarm list directly on one parameter set. OnShowPage
 * copies the threshold into m_dTemperature, loads the grid and then shows the member in the edit;
 * a saving DoDataExchange goes the other way, checking first and then writing the grid and the
 * threshold. m_bGridReady ties the two together: rows are stored only if the last show managed to
 * configure the grid.
 */
#include "kalvix/setup/ui/recipe/process_analysis_hwi_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/hwi_alarm_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CPPageProcessAnalysisHWIDlg::CPPageProcessAnalysisHWIDlg(QWidget* parent, CHWIAnalysisParameters* parameters,
                                                         CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    layout->addLayout(CaptionedEdit("Threshold temperature:", IDC_TEMPERATURE, IDC_TEMPERATURE_UNIT), 0, 0, 1, 2);
    // Adding the grid to the page's layout makes the page its Qt parent, so it is deleted with the
    // page and m_grid needs no delete.
    m_grid = new CHWIAlarmGrid;
    m_grid->setMinimumSize(360, 100);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 1, 0, 1, 2);
    // The empty row 2 takes the spare height, which keeps the edit and the grid at the top.
    layout->setRowStretch(2, 1);
}

CPPageProcessAnalysisHWIDlg::~CPPageProcessAnalysisHWIDlg() = default;

BOOL CPPageProcessAnalysisHWIDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const IAppServices* app = GetAppServices();
    const CUnitsFormatter* formatter = app ? app->GetUnitsFormatter() : nullptr;
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // The fixed list: the check boxes in column 1, the probes in column 3.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [] { return kalvix::settings::SAlarmGridColumns{1, 0, 3}; }, [] { return false; });
    if (formatter != nullptr)
        SetDlgItemText(IDC_TEMPERATURE_UNIT, CString(formatter->GetTemperatureUnitText().c_str()));
    GetDlgItem(IDC_TEMPERATURE)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CPPageProcessAnalysisHWIDlg::SetEditable(BOOL editable)
{
    // The base call stores m_bEditable, which the next ConfigureAlarmGrid and the saving exchange
    // read.
    CPPageProcessAnalysisDlg::SetEditable(editable);
    EnableDlgItem(IDC_TEMPERATURE, editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    // The rows follow the flag when they are next loaded.
    if (!editable && m_grid->GetRowCount() > 0)
        m_grid->EnableAllCells(FALSE);
}

void CPPageProcessAnalysisHWIDlg::OnShowPage()
{
    if (m_pParameters == nullptr)
        return;
    m_dTemperature = m_pParameters->GetThresholdTemperature().GetCelsius();
    // This also replaces a probe count of 0 in m_nProbeCount by the options' default.
    m_bGridReady = ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount);
    if (m_bGridReady)
        m_grid->FillGrid();
    UpdateData(FALSE);
}

void CPPageProcessAnalysisHWIDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_pParameters == nullptr)
        return;
    CUnitsExchange::DDX_Temperature(pDX, IDC_TEMPERATURE, m_dTemperature);
    const IAppServices* app = GetAppServices();
    const CUnitsFormatter* formatter = app ? app->GetUnitsFormatter() : nullptr;
    if (pDX->m_bSaveAndValidate && formatter != nullptr)
        if (const CProductLimits* limits = formatter->GetProductLimits())
            CUnitsExchange::DDV_Temperature(pDX, m_dTemperature, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
    if (!pDX->m_bSaveAndValidate)
        return;
    DDV_Grid(pDX, m_grid);
    // A read-only page goes through the checks above but writes nothing to the parameters.
    if (!m_bEditable)
        return;
    if (m_bGridReady)
        m_grid->StoreGrid();
    // The member is in Celsius in both directions, whatever unit the caption names.
    m_pParameters->SetThresholdTemperature(CDegreesC(m_dTemperature, kUnitCelsius));
}
