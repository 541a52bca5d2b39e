/*
 * Builds the wizard page where the user sets an optional base temperature and an optional time
 * window for the area calculation. The base class holds a working copy of the parameters in
 * m_working. LoadOwnControls fills the controls from it and StoreOwnControls checks the entries
 * and writes them back. ApplyCheckRules derives the enabled state of the controls from the two
 * check boxes, both after a load and after a click.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_area_page.h"

#include "kalvix/analysisui/ui/alarm_grids/area_under_curve_alarm_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/area_under_curve_analysis_parameters.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace recipe_calculate_area_page {
constexpr UINT IDS_AREA_TITLE = 947;
constexpr UINT IDS_AREA_ABOVE = 40569;
constexpr UINT IDS_AREA_WINDOW = 40570;

// The cast has no runtime check. It holds because the constructor hands the base class a
// CAreaUnderCurveAnalysisParameters as the working copy.
CAreaUnderCurveAnalysisParameters* AreaOf(CAnalysisParameters* parameters)
{
    return static_cast<CAreaUnderCurveAnalysisParameters*>(parameters);
}

// Returns null when there are no application services, so callers test the result before
// formatting.
const CUnitsFormatter* AreaFormatter()
{
    const IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetUnitsFormatter() : nullptr;
}
} // namespace recipe_calculate_area_page

CRecipeSetupWizardCalculateAreaDlg::CRecipeSetupWizardCalculateAreaDlg(CWizard* wizard, CRecipe* recipe,
                                                                       int probeCount, int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, recipe_calculate_area_page::IDS_AREA_TITLE, 12, 0, IDC_GRID, 1, 3},
                                     std::make_unique<CAreaUnderCurveAnalysisParameters>(), new CAreaUnderCurveAlarmGrid)
{
    // The third value in the braces above is the type code of the parameter set and the fourth its
    // instance, here 12 and 0.
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(new QCheckBox, IDC_USE_TEMPERATURE), 0, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_TEMPERATURE), 0, 1);
    layout->addWidget(AddControl(new QLabel, IDC_TEMPERATURE_UNIT), 0, 2);
    layout->addWidget(AddControl(new QCheckBox, IDC_USE_WINDOW), 1, 0);
    layout->addWidget(AddControl(new QLineEdit, IDC_START), 1, 1);
    layout->addWidget(AddControl(new QLineEdit, IDC_END), 1, 2);
    layout->addWidget(AddControl(new QLabel, IDC_TIME_UNIT), 1, 3);
    // The boxes must already have been added, since they are looked up by id here. Qt emits
    // clicked for user clicks but not for setChecked, so LoadOwnControls has to call
    // ApplyCheckRules itself.
    for (int id : {static_cast<int>(IDC_USE_TEMPERATURE), static_cast<int>(IDC_USE_WINDOW)})
        connect(GetDlgItemAs<QCheckBox>(id), &QCheckBox::clicked, this, [this] { ApplyCheckRules(); });
}

BOOL CRecipeSetupWizardCalculateAreaDlg::OnInitDialog()
{
    using namespace recipe_calculate_area_page;
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    SetDlgItemText(IDC_USE_TEMPERATURE, LoadWizardString(IDS_AREA_ABOVE));
    SetDlgItemText(IDC_USE_WINDOW, LoadWizardString(IDS_AREA_WINDOW));
    // Without a formatter the two unit labels are left as they are and the page still opens.
    if (const CUnitsFormatter* formatter = AreaFormatter()) {
        SetDlgItemText(IDC_TEMPERATURE_UNIT, CString(formatter->GetTemperatureUnitText().c_str()));
        SetDlgItemText(IDC_TIME_UNIT, CString(TimeUnitLabel(*formatter).c_str()));
    }
    return FALSE;
}

void CRecipeSetupWizardCalculateAreaDlg::ApplyCheckRules()
{
    // Nothing can be edited until the page is both editable and loaded, whatever the boxes say.
    // With both true, the temperature box clear and the window box ticked, the temperature edit is
    // disabled and both time edits are enabled.
    const bool editable = m_bEditable && m_bLoaded;
    EnableDlgItem(IDC_USE_TEMPERATURE, editable ? TRUE : FALSE);
    EnableDlgItem(IDC_USE_WINDOW, editable ? TRUE : FALSE);
    EnableDlgItem(IDC_TEMPERATURE, editable && IsDlgButtonChecked(IDC_USE_TEMPERATURE) ? TRUE : FALSE);
    const BOOL window = editable && IsDlgButtonChecked(IDC_USE_WINDOW) ? TRUE : FALSE;
    EnableDlgItem(IDC_START, window);
    EnableDlgItem(IDC_END, window);
}

void CRecipeSetupWizardCalculateAreaDlg::LoadOwnControls(CDataExchange* pDX)
{
    CAreaUnderCurveAnalysisParameters* area = recipe_calculate_area_page::AreaOf(m_working.get());
    GetDlgItemAs<QCheckBox>(IDC_USE_TEMPERATURE)->setChecked(area->UseBaseTemperature != 0);
    // The exchange works on a local copy, so loading cannot alter the base temperature in the
    // working copy.
    double temperature = area->BaseTemperature;
    CUnitsExchange::DDX_Temperature(pDX, IDC_TEMPERATURE, temperature);
    GetDlgItemAs<QCheckBox>(IDC_USE_WINDOW)->setChecked(area->UseTimeLimits != 0);
    if (const CUnitsFormatter* formatter = recipe_calculate_area_page::AreaFormatter()) {
        SetDlgItemText(IDC_START, CString(formatter->FormatTime(area->GetStartTime()).c_str()));
        SetDlgItemText(IDC_END, CString(formatter->FormatTime(area->GetEndTime()).c_str()));
    }
    // Must come after both setChecked calls, because the edits are enabled from the state of the
    // boxes.
    ApplyCheckRules();
}

void CRecipeSetupWizardCalculateAreaDlg::StoreOwnControls(CDataExchange* pDX)
{
    CAreaUnderCurveAnalysisParameters* area = recipe_calculate_area_page::AreaOf(m_working.get());
    const bool above = IsDlgButtonChecked(IDC_USE_TEMPERATURE) != 0;
    // A cleared box means the edit is not read at all. Leftover text there cannot block the page,
    // and the earlier BaseTemperature stays in the working copy for when the box is ticked again.
    if (above) {
        double temperature = 0.0;
        CUnitsExchange::DDX_Temperature(pDX, IDC_TEMPERATURE, temperature);
        ValidateProductTemperature(pDX, temperature);
        area->BaseTemperature = temperature;
    }
    area->UseBaseTemperature = above ? 1 : 0;
    const bool window = IsDlgButtonChecked(IDC_USE_WINDOW) != 0;
    if (window) {
        CMilliseconds start;
        CMilliseconds end;
        CUnitsExchange::DDX_Time(pDX, IDC_START, start);
        CUnitsExchange::DDX_Time(pDX, IDC_END, end);
        // Only an end before the start is refused; equal times pass. A start of 60000 ms with an
        // end of 59999 ms brings up the message, and the start edit is the one marked for
        // correction.
        if (end.GetMilliseconds() < start.GetMilliseconds()) {
            ShowMessageBox(IDS_END_BEFORE_START, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
            pDX->PrepareEditCtrl(IDC_START);
            pDX->Fail();
        }
        area->SetStartTime(start);
        area->SetEndTime(end);
    }
    // As with the temperature, clearing the box only turns the limits off; the start and end
    // stored earlier are kept.
    area->UseTimeLimits = window ? 1 : 0;
}
