/*
 * Holds two wizard pages: one for a band below and above a fixed reference temperature, the other
 * for a single threshold temperature. On the band page the text handlers keep m_dLower and
 * m_dUpper, both Celsius widths, in step with the edits while the user types, and ShowBand turns
 * them into limits. StoreOwnControls reads the edits afresh and checks them before anything
 * reaches the working copy. The threshold page has no live handlers and simply loads, checks and
 * stores its value.
 */
#include "kalvix/setup/ui/recipe/recipe_calculate_kiln_pages.h"

#include "kalvix/analysisui/ui/alarm_grids/hwi_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/qi_alarm_grid.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/product_limits.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace recipe_calculate_kiln_pages {
constexpr UINT IDS_QI_TITLE = 331;
constexpr UINT IDS_HWI_TITLE = 333;
constexpr UINT IDS_QI_REFERENCE = 33832;
constexpr UINT IDS_QI_RELATIVE = 40561;
// A width on either side of the reference, so the band spans at most 200 °C in total.
constexpr double kQiWidestBandCelsius = 100.0;
// The units formatter's temperature unit for Fahrenheit.
constexpr int kKilnFormatterFahrenheit = 1;

// Null without application services; the callers that only fill labels skip that work then.
const CUnitsFormatter* KilnPageFormatter()
{
    const IAppServices* app = GetAppServices();
    return app != nullptr ? app->GetUnitsFormatter() : nullptr;
}

CString KilnUnitText(const CUnitsFormatter& formatter)
{
    return CString(formatter.GetTemperatureUnitText().c_str());
}
} // namespace recipe_calculate_kiln_pages

// ---------------------------------------------------------------------------
// CRecipeSetupWizardCalculateQIDlg

CRecipeSetupWizardCalculateQIDlg::CRecipeSetupWizardCalculateQIDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                                                   int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, recipe_calculate_kiln_pages::IDS_QI_TITLE, 9, 0, IDC_GRID, 1, 3},
                                     std::make_unique<CQIAnalysisParameters>(), new CQIAlarmGrid)
{
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(new QLabel, IDC_REFERENCE), 0, 0, 1, 3);
    layout->addWidget(AddControl(new QLineEdit, IDC_UPPER), 1, 0);
    layout->addWidget(AddControl(new QLabel, IDC_UPPER_UNIT), 1, 1);
    layout->addWidget(AddControl(new QLabel, IDC_BAND_HIGH), 1, 2);
    layout->addWidget(AddControl(new QLineEdit, IDC_LOWER), 2, 0);
    layout->addWidget(AddControl(new QLabel, IDC_LOWER_UNIT), 2, 1);
    layout->addWidget(AddControl(new QLabel, IDC_BAND_LOW), 2, 2);
    layout->addWidget(AddControl(new QCheckBox, IDC_RELATIVE), 3, 0, 1, 3);
    // textChanged fires for setText as well as for typing. LoadOwnControls therefore raises
    // m_bFilling while it fills the edits, and a change to the upper edit also reaches
    // OnLowerChanged.
    connect(GetDlgItemAs<QLineEdit>(IDC_UPPER), &QLineEdit::textChanged, this, [this] { OnUpperChanged(); });
    connect(GetDlgItemAs<QLineEdit>(IDC_LOWER), &QLineEdit::textChanged, this, [this] { OnLowerChanged(); });
}

BOOL CRecipeSetupWizardCalculateQIDlg::OnInitDialog()
{
    using namespace recipe_calculate_kiln_pages;
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    SetDlgItemText(IDC_RELATIVE, LoadWizardString(IDS_QI_RELATIVE));
    if (const CUnitsFormatter* formatter = KilnPageFormatter()) {
        SetDlgItemText(IDC_UPPER_UNIT, KilnUnitText(*formatter));
        SetDlgItemText(IDC_LOWER_UNIT, KilnUnitText(*formatter));
        // The reference text is put together from the fixed inversion temperature, formatted for
        // the user, and the unit text.
        SetDlgItemText(IDC_REFERENCE,
                       FillWizardFormat(LoadWizardString(IDS_QI_REFERENCE),
                                        {CString(formatter->FormatDegreesC(kInversionCelsius).c_str()),
                                         KilnUnitText(*formatter)}));
    }
    GetDlgItem(IDC_UPPER)->setFocus();
    return FALSE;
}

void CRecipeSetupWizardCalculateQIDlg::OnActivatePage(BOOL show, BOOL forward)
{
    CRecipeSetupWizardCalculateDlg::OnActivatePage(show, forward);
    // The focus is set again whenever the page is shown, not just when the dialog is initialized.
    if (show)
        GetDlgItem(IDC_UPPER)->setFocus();
}

// Converts as a difference, by factor only and without the offset of 32. On false, celsius is left
// untouched, so the callers keep their previous widths.
bool CRecipeSetupWizardCalculateQIDlg::ReadDifference(int id, double& celsius) const
{
    const CUnitsFormatter* formatter = recipe_calculate_kiln_pages::KilnPageFormatter();
    if (formatter == nullptr)
        return false;
    double shown = 0.0;
    const QString text = GetDlgItemAs<QLineEdit>(id)->text();
    // Text that does not parse counts as 0, so an emptied edit gives a band of zero width on that
    // side instead of an error.
    if (!formatter->ParseDouble(text.toStdString(), shown))
        shown = 0.0;
    // The widest band is 100 °C, in the user's degrees.
    const bool fahrenheit = formatter->GetTemperatureUnit() == recipe_calculate_kiln_pages::kKilnFormatterFahrenheit;
    // The limit is compared in the unit the user types. In Fahrenheit it is 100 * 9 / 5 = 180, so
    // 180 passes and 181 is refused; an entry of 90 becomes 50 °C.
    const double widest = fahrenheit ? recipe_calculate_kiln_pages::kQiWidestBandCelsius * 9.0 / 5.0
                                     : recipe_calculate_kiln_pages::kQiWidestBandCelsius;
    if (shown < 0.0 || shown > widest)
        return false;
    celsius = fahrenheit ? shown * 5.0 / 9.0 : shown;
    return true;
}

void CRecipeSetupWizardCalculateQIDlg::OnUpperChanged()
{
    double celsius = 0.0;
    // A true result also proves that a formatter exists, which is why it can be used below without
    // another test.
    if (m_bFilling || !ReadDifference(IDC_UPPER, celsius))
        return;
    m_dUpper = celsius;
    // Set here as well as through the lower edit, because Qt sends no textChanged when the new
    // text equals the old one. An upper width of 20 makes both widths 20 and the band 553 to 593
    // °C.
    m_dLower = celsius;
    // The band stays symmetric: the lower edit follows (and shows the band).
    const CUnitsFormatter* formatter = recipe_calculate_kiln_pages::KilnPageFormatter();
    GetDlgItemAs<QLineEdit>(IDC_LOWER)->setText(
        kalvix::ui::ToQString(formatter->FormatTemperatureDifference(celsius)));
    ShowBand();
}

void CRecipeSetupWizardCalculateQIDlg::OnLowerChanged()
{
    double celsius = 0.0;
    if (m_bFilling || !ReadDifference(IDC_LOWER, celsius))
        return;
    // The upper width is left alone, so the band may be lopsided: lowering this side to 10 after
    // an upper width of 20 gives 563 to 593 °C. Typing in the upper edit again makes it symmetric.
    m_dLower = celsius;
    ShowBand();
}

void CRecipeSetupWizardCalculateQIDlg::ShowBand()
{
    const CUnitsFormatter* formatter = recipe_calculate_kiln_pages::KilnPageFormatter();
    if (formatter == nullptr)
        return;
    // The widths are held as positive numbers, so the lower one is subtracted from the reference
    // and the upper one added.
    SetDlgItemText(IDC_BAND_LOW, CString(formatter->FormatDegreesC(kInversionCelsius - m_dLower).c_str()));
    SetDlgItemText(IDC_BAND_HIGH, CString(formatter->FormatDegreesC(kInversionCelsius + m_dUpper).c_str()));
}

void CRecipeSetupWizardCalculateQIDlg::LoadOwnControls(CDataExchange* /*pDX*/)
{
    const auto* qi = static_cast<const CQIAnalysisParameters*>(m_working.get());
    const CUnitsFormatter* formatter = recipe_calculate_kiln_pages::KilnPageFormatter();
    m_dLower = qi->GetLowTemperature().GetCelsius();
    m_dUpper = qi->GetHighTemperature().GetCelsius();
    // Without this flag, filling the upper edit would run OnUpperChanged and overwrite m_dLower. A
    // stored pair of 10 below and 20 above would then load as 20 and 20.
    m_bFilling = true;
    GetDlgItemAs<QLineEdit>(IDC_UPPER)->setText(kalvix::ui::ToQString(formatter->FormatTemperatureDifference(m_dUpper)));
    GetDlgItemAs<QLineEdit>(IDC_LOWER)->setText(kalvix::ui::ToQString(formatter->FormatTemperatureDifference(m_dLower)));
    m_bFilling = false;
    GetDlgItemAs<QCheckBox>(IDC_RELATIVE)->setChecked(qi->GetRelativeSlopes() != 0);
    // The handlers were silent during the fill, so the band labels have to be refreshed here.
    ShowBand();
    for (int id : {IDC_UPPER, IDC_LOWER, IDC_RELATIVE})
        EnableDlgItem(id, m_bEditable ? TRUE : FALSE);
}

void CRecipeSetupWizardCalculateQIDlg::StoreOwnControls(CDataExchange* pDX)
{
    const CDegreesC none(0.0, kUnitCelsius);
    const CDegreesC widest(recipe_calculate_kiln_pages::kQiWidestBandCelsius, kUnitCelsius);
    // The edits are read again because the handlers ignore entries out of range. After typing 150
    // °C the field still holds the earlier width; this exchange picks up the 150 and the check
    // refuses it. The false marks a difference, as in the check.
    CUnitsExchange::DDX_Temperature(pDX, IDC_UPPER, m_dUpper, false);
    CUnitsExchange::DDV_Temperature(pDX, m_dUpper, none, widest, false);
    CUnitsExchange::DDX_Temperature(pDX, IDC_LOWER, m_dLower, false);
    CUnitsExchange::DDV_Temperature(pDX, m_dLower, none, widest, false);
    auto* qi = static_cast<CQIAnalysisParameters*>(m_working.get());
    // The low and high values in the parameters are widths, not the band's end temperatures, which
    // exist only in the labels.
    qi->SetLowTemperature(CDegreesC(m_dLower, kUnitCelsius));
    qi->SetHighTemperature(CDegreesC(m_dUpper, kUnitCelsius));
    qi->SetRelativeSlopes(GetDlgItemAs<QCheckBox>(IDC_RELATIVE)->isChecked() ? 1 : 0);
}

// ---------------------------------------------------------------------------
// CRecipeSetupWizardCalculateHWIDlg

CRecipeSetupWizardCalculateHWIDlg::CRecipeSetupWizardCalculateHWIDlg(CWizard* wizard, CRecipe* recipe, int probeCount,
                                                                     int* returnedFromCalculation)
    : CRecipeSetupWizardCalculateDlg(wizard, recipe, probeCount, returnedFromCalculation,
                                     {IDD, recipe_calculate_kiln_pages::IDS_HWI_TITLE, 8, 0, IDC_GRID, 1, 3},
                                     std::make_unique<CHWIAnalysisParameters>(), new CHWIAlarmGrid)
{
    QGridLayout* layout = OwnLayout();
    layout->addWidget(AddControl(new QLineEdit, IDC_TEMPERATURE), 0, 0);
    layout->addWidget(AddControl(new QLabel, IDC_TEMPERATURE_UNIT), 0, 1);
}

BOOL CRecipeSetupWizardCalculateHWIDlg::OnInitDialog()
{
    CRecipeSetupWizardCalculateDlg::OnInitDialog();
    // With no formatter the unit label stays as it is.
    if (const CUnitsFormatter* formatter = recipe_calculate_kiln_pages::KilnPageFormatter())
        SetDlgItemText(IDC_TEMPERATURE_UNIT, recipe_calculate_kiln_pages::KilnUnitText(*formatter));
    GetDlgItem(IDC_TEMPERATURE)->setFocus();
    return FALSE;
}

void CRecipeSetupWizardCalculateHWIDlg::OnActivatePage(BOOL show, BOOL forward)
{
    CRecipeSetupWizardCalculateDlg::OnActivatePage(show, forward);
    // Puts the user back in the page's one edit on every showing.
    if (show)
        GetDlgItem(IDC_TEMPERATURE)->setFocus();
}

void CRecipeSetupWizardCalculateHWIDlg::LoadOwnControls(CDataExchange* /*pDX*/)
{
    const auto* hwi = static_cast<const CHWIAnalysisParameters*>(m_working.get());
    const CUnitsFormatter* formatter = recipe_calculate_kiln_pages::KilnPageFormatter();
    // No filling flag is needed here, as no handler listens to this edit. The threshold is a real
    // temperature, so it is formatted as one and not as a difference.
    GetDlgItemAs<QLineEdit>(IDC_TEMPERATURE)
        ->setText(kalvix::ui::ToQString(formatter->FormatTemperature(hwi->GetThresholdTemperature().GetCelsius())));
    EnableDlgItem(IDC_TEMPERATURE, m_bEditable ? TRUE : FALSE);
}

void CRecipeSetupWizardCalculateHWIDlg::StoreOwnControls(CDataExchange* pDX)
{
    double celsius = 0.0;
    CUnitsExchange::DDX_Temperature(pDX, IDC_TEMPERATURE, celsius);
    // The check stands between reading and storing, so the working copy is set only after it.
    ValidateProductTemperature(pDX, celsius);
    static_cast<CHWIAnalysisParameters*>(m_working.get())->SetThresholdTemperature(CDegreesC(celsius, kUnitCelsius));
}
