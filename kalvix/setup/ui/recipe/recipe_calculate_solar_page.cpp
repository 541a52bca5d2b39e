/*
 * Shows and stores the parts of a solar analysis that a feature mask selects: two times, one
 * temperature value or a temperature band. AfterCopyFromStored swaps the working set for a
 * gathered alarm list, so the page's fields are loaded from the stored analysis instead.
 * StoreOwnControls moves the typed values into members and checks them, and WriteBack later copies
 * those members and the grid's alarms into the stored analysis. The same mask must steer loading,
 * storing and writing back, or a hidden field would overwrite stored data.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_solar_page.h"

#include "kalvix/analysisui/ui/alarm_grids/solar_alarm_grid.h"
#include "kalvix/foundation/code_texts.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/time_with_unit.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/solar_analysis_parameters.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/recipes/solar_recipe.h"
#include "platform/ui/data_exchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace recipe_calculate_solar_page {
constexpr unsigned kSolarValueBit = 4;
// 64 serves twice: as the bit for a rising band and as the lowest low byte that shows a band at
// all. A mask of 128 shows a falling band, 192 a rising one, and 68 the value together with a
// rising band.
constexpr unsigned kSolarBandRisingBit = 64;
constexpr unsigned kSolarBandFrom = 64;
// Bounds wide enough that, when the product gives no limits, the band check still enforces its
// direction.
constexpr double kSolarUnboundedCelsius = 1.0e6;
// The ids of each group are shown or hidden together, labels and units included, so a new control
// of a group belongs in its list too.
constexpr int kSolarTimeIds[] = {CRecipeSetupWizardCalculateSolarDlg::IDC_FIRST_TIME_LABEL,
                                 CRecipeSetupWizardCalculateSolarDlg::IDC_FIRST_TIME,
                                 CRecipeSetupWizardCalculateSolarDlg::IDC_SECOND_TIME_LABEL,
                                 CRecipeSetupWizardCalculateSolarDlg::IDC_SECOND_TIME,
                                 CRecipeSetupWizardCalculateSolarDlg::IDC_TIME_UNIT};
constexpr int kSolarValueIds[] = {CRecipeSetupWizardCalculateSolarDlg::IDC_VALUE_LABEL,
                                  CRecipeSetupWizardCalculateSolarDlg::IDC_VALUE,
                                  CRecipeSetupWizardCalculateSolarDlg::IDC_VALUE_UNIT};
constexpr int kSolarBandIds[] = {CRecipeSetupWizardCalculateSolarDlg::IDC_BAND_LABEL,
                                 CRecipeSetupWizardCalculateSolarDlg::IDC_BAND_LOW,
                                 CRecipeSetupWizardCalculateSolarDlg::IDC_BAND_TO_LABEL,
                                 CRecipeSetupWizardCalculateSolarDlg::IDC_BAND_HIGH,
                                 CRecipeSetupWizardCalculateSolarDlg::IDC_BAND_UNIT};

// The cast is unchecked, so the caller must pass a solar set.
CSolarAnalysisParameters* SolarOf(CAnalysisParameters* parameters)
{
    return static_cast<CSolarAnalysisParameters*>(parameters);
}

// Gives null when there are no app services or no formatter, so each caller tests the result.
const CUnitsFormatter* SolarPageUnits()
{
    const IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetUnitsFormatter() : nullptr;
}
} // namespace recipe_calculate_solar_page

CRecipeSetupWizardCalculateSolarDlg::CRecipeSetupWizardCalculateSolarDlg(CWizard* wizard, CRecipe* recipe,
                                                                         int probeCount,
                                                                         int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, 0, CSolarAnalysisParameters::kTypeCode, 0, IDC_GRID, 1, 3},
                                     std::make_unique<CSolarAnalysisParameters>(), new CSolarAlarmGrid)
{
    QGridLayout* layout = OwnLayout();
    // Places the ids from left to right, starting at column 0. An id missing from the edit test
    // becomes a plain label, so a new input field must be added there as well. The cast gives both
    // branches of the choice a common widget type.
    auto row = [this, layout](int line, std::initializer_list<int> ids) {
        int column = 0;
        for (int id : ids) {
            const bool edit = id == IDC_FIRST_TIME || id == IDC_SECOND_TIME || id == IDC_VALUE ||
                              id == IDC_BAND_LOW || id == IDC_BAND_HIGH;
            layout->addWidget(AddControl(edit ? static_cast<QWidget*>(new QLineEdit) : new QLabel, id), line,
                              column++);
        }
    };
    row(0, {IDC_FIRST_TIME_LABEL, IDC_FIRST_TIME, IDC_SECOND_TIME_LABEL, IDC_SECOND_TIME, IDC_TIME_UNIT});
    row(1, {IDC_VALUE_LABEL, IDC_VALUE, IDC_VALUE_UNIT});
    row(2, {IDC_BAND_LABEL, IDC_BAND_LOW, IDC_BAND_TO_LABEL, IDC_BAND_HIGH, IDC_BAND_UNIT});
}

CString CRecipeSetupWizardCalculateSolarDlg::GetPageTitle()
{
    // Tested on each call because the wizard sets the flag after construction, when the
    // constructor can no longer act on it.
    if (m_bUniformity)
        return LoadWizardString(IDS_UNIFORMITY_TITLE);
    return CString(GetSolarAnalysisName(m_pRecipe != nullptr ? m_pRecipe->GetRecipeType() : 0).c_str());
}

unsigned CRecipeSetupWizardCalculateSolarDlg::GetFeatureMask() const
{
    // 1 has neither the value bit nor a low byte of 64 or more, so ShowsValue and ShowsBand are
    // both false and the uniformity page keeps just its times.
    if (m_bUniformity)
        return 1;
    return static_cast<unsigned>(CSolarRecipe::GetSolarResultMask(m_pRecipe != nullptr ? m_pRecipe->GetRecipeType() : 0));
}

bool CRecipeSetupWizardCalculateSolarDlg::ShowsValue() const
{
    return (GetFeatureMask() & recipe_calculate_solar_page::kSolarValueBit) != 0;
}

bool CRecipeSetupWizardCalculateSolarDlg::ShowsBand() const
{
    // Only the low byte counts: 63 shows no band, 64 does, and 256 does not because its low byte
    // is 0.
    return (GetFeatureMask() & 0xFFu) >= recipe_calculate_solar_page::kSolarBandFrom;
}

BOOL CRecipeSetupWizardCalculateSolarDlg::OnInitDialog()
{
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    // The gathered list is fixed.
    GetDlgItem(IDC_ADD_ALARM)->setVisible(false);
    GetDlgItem(IDC_DELETE_ALARM)->setVisible(false);
    if (const CUnitsFormatter* formatter = recipe_calculate_solar_page::SolarPageUnits()) {
        SetDlgItemText(IDC_TIME_UNIT, CString(TimeUnitLabel(*formatter).c_str()));
        const CString unit(formatter->GetTemperatureUnitText().c_str());
        SetDlgItemText(IDC_VALUE_UNIT, unit);
        SetDlgItemText(IDC_BAND_UNIT, unit);
    }
    return FALSE;
}

void CRecipeSetupWizardCalculateSolarDlg::AfterCopyFromStored(CAnalysisParameters* stored)
{
    // The grid edits the alarms of this page's fields, gathered from the
    // analysis's parts.
    std::unique_ptr<CAnalysisParameters> gathered = static_cast<CSolarAlarmGrid*>(m_grid)->BuildAlarmList(
        GetFeatureMask(), recipe_calculate_solar_page::SolarOf(stored), FALSE);
    // Moving the list in destroys the earlier working set, so pointers to it must not be kept
    // across this call. When nothing was gathered the earlier set stays.
    if (gathered != nullptr)
        m_working = std::move(gathered);
}

void CRecipeSetupWizardCalculateSolarDlg::LoadOwnControls(CDataExchange* pDX)
{
    using namespace recipe_calculate_solar_page;
    // Read from the stored analysis, since the working set may by now be the list gathered for the
    // grid.
    const CSolarAnalysisParameters* solar = SolarOf(FindStored());
    m_nFirstTime = solar->GetStartTime().GetMilliseconds();
    m_nSecondTime = solar->GetEndTime().GetMilliseconds();
    const CTimeAtMeasurementAnalysisParameters& timeAt = solar->GetTimeAtParameters();
    // An analysis without levels shows 0.0, and WriteBack does not add a level to it.
    m_dValue = timeAt.GetLevelCount() > 0 ? timeAt.GetLevel(0) : 0.0;
    m_dBandLow = solar->GetLowTemperature().GetCelsius();
    m_dBandHigh = solar->GetHighTemperature().GetCelsius();
    for (int id : kSolarTimeIds)
        GetDlgItem(id)->setVisible(m_bUniformity != 0);
    for (int id : kSolarValueIds)
        GetDlgItem(id)->setVisible(ShowsValue());
    for (int id : kSolarBandIds)
        GetDlgItem(id)->setVisible(ShowsBand());
    // The time texts need the formatter; without one the two fields keep their present text.
    if (const CUnitsFormatter* formatter = SolarPageUnits()) {
        SetDlgItemText(IDC_FIRST_TIME, CString(formatter->FormatTime(m_nFirstTime).c_str()));
        SetDlgItemText(IDC_SECOND_TIME, CString(formatter->FormatTime(m_nSecondTime).c_str()));
    }
    if (ShowsValue())
        CUnitsExchange::DDX_Temperature(pDX, IDC_VALUE, m_dValue);
    if (ShowsBand()) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_BAND_LOW, m_dBandLow);
        CUnitsExchange::DDX_Temperature(pDX, IDC_BAND_HIGH, m_dBandHigh);
    }
    // Focus goes to the first field of the first group shown, tested in the order of the rows.
    if (m_bUniformity)
        GetDlgItem(IDC_FIRST_TIME)->setFocus();
    else if (ShowsValue())
        GetDlgItem(IDC_VALUE)->setFocus();
    else if (ShowsBand())
        GetDlgItem(IDC_BAND_LOW)->setFocus();
}

void CRecipeSetupWizardCalculateSolarDlg::StoreOwnControls(CDataExchange* pDX)
{
    if (m_bUniformity) {
        CUnitsExchange::DDX_Time(pDX, IDC_FIRST_TIME, m_nFirstTime);
        CUnitsExchange::DDX_Time(pDX, IDC_SECOND_TIME, m_nSecondTime);
        // Equal times are accepted: 5000 and 5000 ms pass, while 5000 followed by 4000 is refused.
        // The field is named before Fail so that the failure points at the first time.
        if (m_nSecondTime < m_nFirstTime) {
            ShowMessageBox(IDS_SECOND_TIME_EARLY, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
            pDX->PrepareEditCtrl(IDC_FIRST_TIME);
            pDX->Fail();
        }
    }
    if (ShowsValue()) {
        CUnitsExchange::DDX_Temperature(pDX, IDC_VALUE, m_dValue);
        ValidateProductTemperature(pDX, m_dValue);
    }
    if (ShowsBand()) {
        // The first temperature is read and checked before the second, because it becomes one end
        // of the range allowed for the second.
        CUnitsExchange::DDX_Temperature(pDX, IDC_BAND_LOW, m_dBandLow);
        ValidateProductTemperature(pDX, m_dBandLow);
        CUnitsExchange::DDX_Temperature(pDX, IDC_BAND_HIGH, m_dBandHigh);
        const CUnitsFormatter* formatter = recipe_calculate_solar_page::SolarPageUnits();
        const CProductLimits* limits = formatter != nullptr ? formatter->GetProductLimits() : nullptr;
        // The band runs up from its first temperature, or down from it,
        // whether or not the product sets limits.
        const CDegreesC first(m_dBandLow, kUnitCelsius);
        const CDegreesC lowest(limits != nullptr ? limits->GetMinimumTemperature() : -recipe_calculate_solar_page::kSolarUnboundedCelsius,
                               kUnitCelsius);
        const CDegreesC highest(limits != nullptr ? limits->GetMaximumTemperature() : recipe_calculate_solar_page::kSolarUnboundedCelsius,
                                kUnitCelsius);
        // With a first temperature of 100 °C, a rising band accepts 100 up to the highest limit
        // and a falling band the lowest limit up to 100. In a falling band m_dBandHigh therefore
        // holds the lower temperature, so code using the pair must not assume that low is below
        // high.
        if ((GetFeatureMask() & recipe_calculate_solar_page::kSolarBandRisingBit) != 0)
            CUnitsExchange::DDV_Temperature(pDX, m_dBandHigh, first, highest);
        else
            CUnitsExchange::DDV_Temperature(pDX, m_dBandHigh, lowest, first);
    }
}

// Writes only the fields this instance shows. The uniformity instance and the ordinary one edit
// the same analysis, so writing hidden members would replace the other page's values with old
// ones.
void CRecipeSetupWizardCalculateSolarDlg::WriteBack(CAnalysisParameters* stored)
{
    CSolarAnalysisParameters* solar = recipe_calculate_solar_page::SolarOf(stored);
    static_cast<CSolarAlarmGrid*>(m_grid)->StoreAlarms(solar);
    if (m_bUniformity) {
        solar->StartTime = CMilliseconds(m_nFirstTime);
        solar->EndTime = CMilliseconds(m_nSecondTime);
    }
    if (ShowsValue()) {
        CTimeAtMeasurementAnalysisParameters& timeAt = solar->GetTimeAtParameters();
        // Level 0 is set only where it exists, matching the guard used when loading.
        if (timeAt.GetLevelCount() > 0)
            timeAt.SetLevel(0, m_dValue);
    }
    if (ShowsBand()) {
        solar->LowTemperature = CDegreesC(m_dBandLow, kUnitCelsius);
        solar->HighTemperature = CDegreesC(m_dBandHigh, kUnitCelsius);
    }
}

void CRecipeSetupWizardCalculateSolarDlg::RefreshControls()
{
    CRecipeSetupWizardCalculateDlg::RefreshControls();
    // Fields open for editing only when the page is both editable and loaded. Hidden fields are
    // switched too, which does not make them visible.
    const BOOL editable = m_bEditable && m_bLoaded ? TRUE : FALSE;
    for (int id : {static_cast<int>(IDC_FIRST_TIME), static_cast<int>(IDC_SECOND_TIME), static_cast<int>(IDC_VALUE),
                   static_cast<int>(IDC_BAND_LOW), static_cast<int>(IDC_BAND_HIGH)})
        EnableDlgItem(id, editable);
}
