/*
 * Edits the name, reference temperature, z value and alarms of set 0 of the lethality parameters.
 * OnShowPage loads the members from the set, configures and fills the grid, then lets
 * DoDataExchange write the fields. On saving, the same exchange calls read and check the fields,
 * and the set is written only after the grid has passed its check too. Temperatures are held in °C
 * in the members and converted to the user's unit at the fields.
 */
#include "kalvix/setup/ui/recipe/process_analysis_cook_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace process_analysis_cook_page {

// The reference temperature and z value the cook value may be computed with
// (degrees C).
constexpr double kCookReferenceLowest = -200.0;
constexpr double kCookReferenceHighest = 1370.0;
// Lethality is commonly computed as 10^((T - Tref) / z), so z is a divisor and zero has to stay
// out of the range. With z at 10 °C, a reading 10 °C above the reference counts tenfold.
constexpr double kCookZValueLowest = 0.1;
constexpr double kCookZValueHighest = 1370.0;
constexpr int kCookDecimals = 2;

} // namespace process_analysis_cook_page

CPPageProcessAnalysisCookDlg::CPPageProcessAnalysisCookDlg(QWidget* parent, CF0AnalysisParameters* parameters,
                                                           CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    layout->addLayout(CaptionedEdit("Name:", IDC_NAME), 0, 0, 1, 2);
    layout->addLayout(CaptionedEdit("Reference temperature:", IDC_REFERENCE, IDC_REFERENCE_UNIT), 1, 0, 1, 2);
    layout->addLayout(CaptionedEdit("z value:", IDC_Z_VALUE, IDC_Z_VALUE_UNIT), 2, 0, 1, 2);
    m_grid = new CF0AlarmGrid;
    m_grid->setMinimumSize(360, 100);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
}

CPPageProcessAnalysisCookDlg::~CPPageProcessAnalysisCookDlg() = default;

BOOL CPPageProcessAnalysisCookDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const IAppServices* app = GetAppServices();
    const CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    const CUnitsFormatter* formatter = app ? app->GetUnitsFormatter() : nullptr;
    m_grid->Initialize();
    // Without app services or options the alternative texts stay off.
    m_grid->m_bAlternativeTexts = options && options->GetShowPuForFo() ? 1 : 0;
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // The callbacks read the columns and the mode from the grid when they are called, so they
    // follow a later SetExtendedMode instead of keeping the values of this moment.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid,
        [this] {
            return kalvix::settings::SAlarmGridColumns{m_grid->m_nCheckCol, m_grid->m_nTypeCol, m_grid->m_nProbeCol};
        },
        [this] { return m_grid->m_bExtendedMode != 0; });
    if (formatter != nullptr)
        for (int id : {IDC_REFERENCE_UNIT, IDC_Z_VALUE_UNIT})
            if (GetDlgItem(id) != nullptr)
                SetDlgItemText(id, CString(formatter->GetTemperatureUnitText().c_str()));
    GetDlgItem(IDC_NAME)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CPPageProcessAnalysisCookDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    for (int id : {IDC_NAME, IDC_REFERENCE, IDC_Z_VALUE})
        EnableDlgItem(id, editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    // The grid is switched as a whole and in both directions, so a page made editable again gets
    // its grid back. A grid without rows is left as it is.
    if (m_grid->GetRowCount() > 0)
        m_grid->SetEnabled(editable);
}

void CPPageProcessAnalysisCookDlg::OnShowPage()
{
    if (m_pParameters == nullptr)
        return;
    m_name = m_pParameters->GetLethalityName(0);
    m_dReference = m_pParameters->GetReferenceTemperature(0).GetCelsius();
    m_dZValue = m_pParameters->GetZValue(0).GetCelsius();
    m_bGridReady = ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount);
    if (m_bGridReady) {
        // The mode is chosen before FillGrid so that the rows are built for it. A set that arrives
        // with alarms per set is shown that way, until saving resets the flag to 0.
        m_grid->SetExtendedMode(m_pParameters->GetAlarmsPerSet() ? TRUE : FALSE);
        m_grid->FillGrid();
    }
    UpdateData(FALSE);
}

void CPPageProcessAnalysisCookDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_analysis_cook_page;
    CDialog::DoDataExchange(pDX);
    if (m_pParameters == nullptr)
        return;
    // These calls serve both directions, filling the fields on show and reading them on save. Each
    // check directly follows the exchange of its own field, the order MFC asks for so that a
    // failed check points to the right control.
    DDX_Text(pDX, IDC_NAME, m_name);
    DDV_MaxChars(pDX, m_name, kMaxNameLength);
    CUnitsExchange::DDX_Temperature(pDX, IDC_REFERENCE, m_dReference, true, true, kCookDecimals);
    CUnitsExchange::DDV_Temperature(pDX, m_dReference, CDegreesC(kCookReferenceLowest, kUnitCelsius),
                                    CDegreesC(kCookReferenceHighest, kUnitCelsius));
    // A z value is a temperature difference, so false is passed here and to the check, unlike for
    // the reference temperature. As a difference 10 °C is 18 °F, as a reading it is 50 °F.
    CUnitsExchange::DDX_Temperature(pDX, IDC_Z_VALUE, m_dZValue, false, true, kCookDecimals);
    CUnitsExchange::DDV_Temperature(pDX, m_dZValue, CDegreesC(kCookZValueLowest, kUnitCelsius),
                                    CDegreesC(kCookZValueHighest, kUnitCelsius), false);
    if (!pDX->m_bSaveAndValidate)
        return;
    DDV_Grid(pDX, m_grid);
    // The set is written only below this point, so a read-only page never changes it.
    if (!m_bEditable)
        return;
    m_pParameters->SetLethalityName(0, m_name);
    m_pParameters->SetReferenceTemperature(0, CDegreesC(m_dReference, kUnitCelsius));
    m_pParameters->SetZValue(0, CDegreesC(m_dZValue, kUnitCelsius));
    // Stored before the alarms-per-set flag is cleared below, so the grid writes back while the
    // set is still in the mode it was filled with. A grid that was never configured is skipped.
    if (m_bGridReady)
        m_grid->StoreGrid();
    // The cook value is always computed with its one set, against the
    // fixed alarm list.
    m_pParameters->SetSelectedSet(0);
    m_pParameters->SetAlarmsPerSet(0);
}
