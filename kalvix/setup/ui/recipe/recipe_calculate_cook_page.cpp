/*
 * Edits the single lethality set behind the cook value, using the F0 parameter class under its own
 * type code. The working copy is made before the base class is constructed and lives in m_working.
 * LoadOwnControls shows set 0, and StoreOwnControls reads and checks the entries before it writes
 * that same set. RefreshControls locks the edits and the alarm grid together when the recipe may
 * not be changed.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_cook_page.h"

#include "kalvix/analysisui/ui/alarm_grids/f0_alarm_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/f0_analysis_parameters.h"
#include "kalvix/setup/ui/oven/oven_setup_wizard_pages.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace recipe_calculate_cook_page {
constexpr UINT IDS_COOK_TITLE = 2757;

// Valid because MakeCookWorkingCopy is the source of the page's working copy; the cast itself
// checks nothing.
CF0AnalysisParameters* CookOf(CAnalysisParameters* parameters)
{
    return static_cast<CF0AnalysisParameters*>(parameters);
}

std::unique_ptr<CAnalysisParameters> MakeCookWorkingCopy()
{
    auto cook = std::make_unique<CF0AnalysisParameters>();
    // This is the same code the constructor gives the base class as the page's type, so the two
    // have to change together.
    cook->SetType(CF0AnalysisParameters::kCookValueTypeCode);
    // The cook value has the two time alarms only.
    cook->ClearAlarmParameters();
    return cook;
}
} // namespace recipe_calculate_cook_page

CRecipeSetupWizardCalculateCookDlg::CRecipeSetupWizardCalculateCookDlg(CWizard* wizard, CRecipe* recipe,
                                                                       int probeCount, int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, recipe_calculate_cook_page::IDS_COOK_TITLE,
                                      CF0AnalysisParameters::kCookValueTypeCode, 0, IDC_GRID, 1, 3},
                                     recipe_calculate_cook_page::MakeCookWorkingCopy(), new CF0AlarmGrid)
{
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(new QLineEdit, IDC_NAME), 0, 0, 1, 2);
    layout->addWidget(AddControl(new QLineEdit, IDC_REFERENCE), 1, 0);
    layout->addWidget(AddControl(new QLabel, IDC_REFERENCE_UNIT), 1, 1);
    layout->addWidget(AddControl(new QLineEdit, IDC_Z_VALUE), 2, 0);
    layout->addWidget(AddControl(new QLabel, IDC_Z_UNIT), 2, 1);
}

int CRecipeSetupWizardCalculateCookDlg::OnHelp()
{
    // The cook page shares the help of the F0 page.
    return oven_setup_wizard_pages::ShowTemplateHelp(kCookHelpTopic);
}

BOOL CRecipeSetupWizardCalculateCookDlg::OnInitDialog()
{
    // The base runs first; the alarm buttons are then hidden and the unit labels filled on top of
    // its setup.
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    // The cook value's alarms are a fixed list.
    GetDlgItem(IDC_ADD_ALARM)->setVisible(false);
    GetDlgItem(IDC_DELETE_ALARM)->setVisible(false);
    const IAppServices* app = GetAppServices();
    if (const CUnitsFormatter* formatter = app != nullptr ? app->GetUnitsFormatter() : nullptr) {
        const CString unit(formatter->GetTemperatureUnitText().c_str());
        SetDlgItemText(IDC_REFERENCE_UNIT, unit);
        // Both labels share one text, although the reference is a point on the scale and the z
        // value a width in the same degrees.
        SetDlgItemText(IDC_Z_UNIT, unit);
    }
    GetDlgItem(IDC_REFERENCE)->setFocus();
    // By the MFC convention, FALSE says that the focus has already been set, here to the reference
    // edit.
    return FALSE;
}

void CRecipeSetupWizardCalculateCookDlg::LoadOwnControls(CDataExchange* pDX)
{
    CF0AnalysisParameters* cook = recipe_calculate_cook_page::CookOf(m_working.get());
    CString name = cook->GetLethalityName(0);
    double reference = cook->GetReferenceTemperature(0).GetCelsius();
    double z = cook->GetZValue(0).GetCelsius();
    DDX_Text(pDX, IDC_NAME, name);
    CUnitsExchange::DDX_Temperature(pDX, IDC_REFERENCE, reference, true, true, 2);
    // A z value is a temperature difference, so false is passed where the reference passes true. A
    // width of 10 °C is 18 °F, without the offset of 32 that a temperature needs.
    CUnitsExchange::DDX_Temperature(pDX, IDC_Z_VALUE, z, false, true, 2);
}

void CRecipeSetupWizardCalculateCookDlg::StoreOwnControls(CDataExchange* pDX)
{
    CString name;
    // The entries go into locals, and the checks on all of them stand before the first setter on
    // the working copy.
    double reference = 0.0;
    double z = 0.0;
    DDX_Text(pDX, IDC_NAME, name);
    DDV_MaxChars(pDX, name, kLongestCookName);
    CUnitsExchange::DDX_Temperature(pDX, IDC_REFERENCE, reference, true, true, 2);
    CUnitsExchange::DDV_Temperature(pDX, reference, CDegreesC(kLowestReferenceCelsius, kUnitCelsius),
                                    CDegreesC(kHighestReferenceCelsius, kUnitCelsius));
    CUnitsExchange::DDX_Temperature(pDX, IDC_Z_VALUE, z, false, true, 2);
    // The lower limit keeps z above zero, because the lethality formula divides by it: 0 is
    // refused and 0.1 passes. The final false matches the exchange call above and treats the
    // limits as differences too.
    CUnitsExchange::DDV_Temperature(pDX, z, CDegreesC(kSmallestZCelsius, kUnitCelsius),
                                    CDegreesC(kLargestZCelsius, kUnitCelsius), false);
    CF0AnalysisParameters* cook = recipe_calculate_cook_page::CookOf(m_working.get());
    // The setters below address set 0, so one default set is created first when the working copy
    // has none. An existing set is kept and overwritten field by field.
    if (cook->GetLethalityParametersCount() == 0)
        cook->SetDefaultLethalityParameters(1, CF0AnalysisParameters::kCookValueTypeCode);
    cook->SetLethalityName(0, name);
    cook->SetReferenceTemperature(0, CDegreesC(reference, kUnitCelsius));
    cook->SetZValue(0, CDegreesC(z, kUnitCelsius));
    // The page edits set 0 only, so that set is made the selected one and alarms per set are
    // switched off.
    cook->SetSelectedSet(0);
    cook->SetAlarmsPerSet(0);
}

void CRecipeSetupWizardCalculateCookDlg::RefreshControls()
{
    CRecipeSetupWizardCalculateDlg::RefreshControls();
    // A locked recipe keeps its cook value: nothing on the page changes it.
    const BOOL editable = m_bEditable && m_bLoaded ? TRUE : FALSE;
    for (int id : {static_cast<int>(IDC_NAME), static_cast<int>(IDC_REFERENCE), static_cast<int>(IDC_Z_VALUE)})
        EnableDlgItem(id, editable);
    // The cast relies on the constructor having passed a CF0AlarmGrid. The grid gets the same
    // state as the edits, so the alarms are locked along with the values.
    static_cast<CF0AlarmGrid*>(m_grid)->SetEnabled(editable);
}
