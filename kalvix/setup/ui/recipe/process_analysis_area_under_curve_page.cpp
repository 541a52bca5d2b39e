/*
 * Edits the base temperature, time window and alarms of one area-under-curve parameter set. The
 * constructor builds the controls and OnInitDialog prepares the grid and unit captions, so both
 * come before OnShowPage, which copies the set into members and has DoDataExchange write them to
 * the fields. In the saving direction DoDataExchange checks the entries first and writes the set
 * afterwards. The two check boxes decide which fields are open, checked and stored.
 */
#include "kalvix/setup/ui/recipe/process_analysis_area_under_curve_page.h"

#include "kalvix/analysisui/ui/alarm_grids/alarm_grid_notifications.h"
#include "kalvix/analysisui/ui/alarm_grids/area_under_curve_alarm_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace process_analysis_area_under_curve_page {

constexpr UINT kAreaWindowEndsBeforeStart = 40400;

// Null when there are no app services or no formatter, so callers test the result. Without one the
// unit captions are left alone and the base temperature is not checked against the product limits.
const CUnitsFormatter* AreaPageFormatter()
{
    const IAppServices* app = GetAppServices();
    return app ? app->GetUnitsFormatter() : nullptr;
}

} // namespace process_analysis_area_under_curve_page

CPPageProcessAnalysisAreaUnderCurveDlg::CPPageProcessAnalysisAreaUnderCurveDlg(
    QWidget* parent, CAreaUnderCurveAnalysisParameters* parameters, CVekfile* run, CProduct* product, int probeCount)
    : CPPageProcessAnalysisDlg(IDD, parent), m_pParameters(parameters), m_pRun(run), m_pProduct(product),
      m_nProbeCount(probeCount)
{
    auto* layout = new QGridLayout(this);
    auto* useThreshold = new QCheckBox(QStringLiteral("Base temperature"));
    layout->addWidget(AddControl(useThreshold, IDC_USE_THRESHOLD), 0, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_THRESHOLD), 0, 1);
    layout->addWidget(AddControl(new QLabel, IDC_THRESHOLD_UNIT), 0, 2);
    auto* useWindow = new QCheckBox(QStringLiteral("Time window"));
    layout->addWidget(AddControl(useWindow, IDC_USE_TIME_WINDOW), 1, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_START_TIME), 1, 1);
    layout->addWidget(AddControl(new QLineEdit, IDC_END_TIME), 1, 2);
    layout->addWidget(AddControl(new QLabel, IDC_TIME_UNIT), 1, 3);
    // The layout sits on the page, so widgets added to it become children of the page and Qt
    // deletes them with it. m_grid only refers to the grid.
    m_grid = new CAreaUnderCurveAlarmGrid;
    m_grid->setMinimumSize(360, 100);
    layout->addWidget(AddControl(m_grid, IDC_GRID), 2, 0, 1, 4);
    // The empty row 3 takes the spare height and keeps the rows above together at the top.
    layout->setRowStretch(3, 1);
    // Qt sends clicked for a user's action but not for setChecked, so code that sets the boxes has
    // to call ApplyCheckRules itself, as OnShowPage does.
    connect(useThreshold, &QCheckBox::clicked, this, [this] { ApplyCheckRules(); });
    connect(useWindow, &QCheckBox::clicked, this, [this] { ApplyCheckRules(); });
}

CPPageProcessAnalysisAreaUnderCurveDlg::~CPPageProcessAnalysisAreaUnderCurveDlg() = default;

BOOL CPPageProcessAnalysisAreaUnderCurveDlg::OnInitDialog()
{
    using namespace process_analysis_area_under_curve_page;
    CDialog::OnInitDialog();
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, IDS_GRID_FACE_NAME, TRUE);
    // The columns are given in the order check, type, probe, here fixed at 1, 0 and 3, and must
    // match the grid's own layout. The last callback reports extended mode, which this page never
    // uses.
    kalvix::settings::ForwardAlarmGridNotifications(
        this, m_grid, [] { return kalvix::settings::SAlarmGridColumns{1, 0, 3}; }, [] { return false; });
    if (const CUnitsFormatter* formatter = AreaPageFormatter()) {
        // A template without the captions still works.
        if (GetDlgItem(IDC_THRESHOLD_UNIT) != nullptr)
            SetDlgItemText(IDC_THRESHOLD_UNIT, CString(formatter->GetTemperatureUnitText().c_str()));
        // Time of day needs a run to count from. Without a run the label is asked for as elapsed
        // time even if the formatter is set to clock times, matching the clock flag in
        // DoDataExchange.
        if (GetDlgItem(IDC_TIME_UNIT) != nullptr)
            SetDlgItemText(IDC_TIME_UNIT,
                           CString(TimeAxisUnitLabel(*formatter, m_pRun != nullptr && formatter->IsTimeOfDayFormat()).c_str()));
    }
    // The focus is set by hand, and FALSE tells the dialog framework to leave it there.
    GetDlgItem(IDC_THRESHOLD)->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CPPageProcessAnalysisAreaUnderCurveDlg::ApplyCheckRules()
{
    // Both conditions must hold: a checked box on a read-only page still leaves its field
    // disabled.
    EnableDlgItem(IDC_THRESHOLD, m_bEditable && IsDlgButtonChecked(IDC_USE_THRESHOLD));
    const BOOL window = m_bEditable && IsDlgButtonChecked(IDC_USE_TIME_WINDOW);
    EnableDlgItem(IDC_START_TIME, window);
    EnableDlgItem(IDC_END_TIME, window);
}

void CPPageProcessAnalysisAreaUnderCurveDlg::SetEditable(BOOL editable)
{
    CPPageProcessAnalysisDlg::SetEditable(editable);
    for (int id : {IDC_USE_THRESHOLD, IDC_THRESHOLD, IDC_USE_TIME_WINDOW, IDC_START_TIME, IDC_END_TIME})
        EnableDlgItem(id, editable);
    m_grid->m_bEditable = editable ? 1 : 0;
    if (!editable && m_grid->GetRowCount() > 0)
        m_grid->EnableAllCells(FALSE);
    // Has to come last, since the loop above opened every field of an editable page. With the base
    // temperature box off, IDC_THRESHOLD is enabled by the loop and disabled again here.
    ApplyCheckRules();
}

void CPPageProcessAnalysisAreaUnderCurveDlg::OnShowPage()
{
    if (m_pParameters == nullptr)
        return;
    CheckDlgButton(IDC_USE_THRESHOLD, m_pParameters->UseBaseTemperature ? 1 : 0);
    m_dThreshold = m_pParameters->BaseTemperature;
    CheckDlgButton(IDC_USE_TIME_WINDOW, m_pParameters->UseTimeLimits ? 1 : 0);
    m_start = m_pParameters->GetStartTime();
    m_end = m_pParameters->GetEndTime();
    ApplyCheckRules();
    // The result is kept because DoDataExchange may store the grid only if it was configured and
    // filled here.
    m_bGridReady = ConfigureAlarmGrid(m_grid, m_pParameters, m_pRun, m_pProduct, m_nProbeCount);
    if (m_bGridReady)
        m_grid->FillGrid();
    // Comes after the members are loaded, because DoDataExchange writes the fields from them. It
    // does not write the check boxes, which are therefore set directly above.
    UpdateData(FALSE);
}

CString CPPageProcessAnalysisAreaUnderCurveDlg::FormatWindowTime(const CMilliseconds& time) const
{
    using namespace process_analysis_area_under_curve_page;
    // Without a run the time is shown as a plain duration; with one, the run's start goes along so
    // that it can be shown relative to that run.
    const CUnitsFormatter& formatter = CUnitsExchange::Formatter();
    if (m_pRun == nullptr)
        return CString(formatter.FormatTime(time.GetMilliseconds()).c_str());
    return CString(formatter
                       .FormatRunTime(m_pRun->GetStartDateTime(), m_pRun->GetFirstStartTime().GetMilliseconds(), 0,
                                      time.GetMilliseconds(), false, 0)
                       .c_str());
}

void CPPageProcessAnalysisAreaUnderCurveDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace process_analysis_area_under_curve_page;
    CDialog::DoDataExchange(pDX);
    if (m_pParameters == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_THRESHOLD, m_dThreshold);
        SetDlgItemText(IDC_START_TIME, FormatWindowTime(m_start));
        SetDlgItemText(IDC_END_TIME, FormatWindowTime(m_end));
        return;
    }
    // A read-only page is neither checked nor stored, so its contents cannot keep the sheet from
    // closing.
    if (!m_bEditable)
        return;
    DDV_Grid(pDX, m_grid);
    const bool useThreshold = IsDlgButtonChecked(IDC_USE_THRESHOLD) != 0;
    const bool useWindow = IsDlgButtonChecked(IDC_USE_TIME_WINDOW) != 0;
    // With the box off the field's text is not even read, so a half-typed number there does no
    // harm.
    if (useThreshold) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_THRESHOLD, m_dThreshold);
        const CUnitsFormatter* formatter = AreaPageFormatter();
        if (const CProductLimits* limits = formatter ? formatter->GetProductLimits() : nullptr)
            CUnitsExchange::DDV_Temperature(pDX, m_dThreshold, CDegreesC(limits->GetMinimumTemperature(), kUnitCelsius),
                                            CDegreesC(limits->GetMaximumTemperature(), kUnitCelsius));
    }
    // Worked on as copies, so a refused window leaves m_start and m_end unchanged.
    CMilliseconds start = m_start;
    CMilliseconds end = m_end;
    const bool clock = m_pRun != nullptr && CUnitsExchange::Formatter().IsTimeOfDayFormat();
    if (useWindow) {
        CUnitsExchange::DDX_Time(pDX, IDC_START_TIME, start, true, 0, false, 0, clock, clock);
        CUnitsExchange::DDX_Time(pDX, IDC_END_TIME, end, true, 0, false, 0, clock, clock);
        // Clock entries become times since the run's start before they are compared: for a run
        // counted from 08:00, 08:30 becomes 30 minutes.
        if (clock) {
            m_pRun->TimeOfDayToRunTime(start);
            m_pRun->TimeOfDayToRunTime(end);
        }
        // Equal times pass: 10 to 10 minutes is accepted, 10 to 9 is refused. As in MFC, Fail
        // leaves by an exception, so nothing below is stored.
        if (end < start) {
            ShowMessageBox(kAreaWindowEndsBeforeStart, MB_ICONEXCLAMATION);
            pDX->PrepareEditCtrl(IDC_START_TIME);
            pDX->Fail();
        }
    }
    if (m_bGridReady)
        m_grid->StoreGrid();
    m_pParameters->UseBaseTemperature = useThreshold ? 1 : 0;
    // Switching the option off keeps the old temperature in the set, ready for when it is switched
    // on again. The early return below does the same for the window times.
    if (useThreshold)
        m_pParameters->BaseTemperature = m_dThreshold;
    m_pParameters->UseTimeLimits = useWindow ? 1 : 0;
    if (!useWindow)
        return;
    // The window is kept as times since the run's start, as the graph shows
    // and drags it.
    m_start = start;
    m_end = end;
    m_pParameters->SetStartTime(start);
    m_pParameters->SetEndTime(end);
}
