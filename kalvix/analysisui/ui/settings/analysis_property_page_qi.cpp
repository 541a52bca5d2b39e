/*
 * Provides two settings pages, QI and HWI, that edit recipe parameters on a working copy and write
 * it back on OK. The QI page holds a temperature band above and below the quartz inversion and
 * recalculates the limits as the user types; the HWI page holds a single threshold temperature.
 * Both load their members before the base OnInitDialog, exchange them with the edits in
 * DoDataExchange and need an alarm grid before OnOK will commit. When the recipe has no such
 * settings, they disable their parameter controls and still store the sort order.
 */
#include "kalvix/analysisui/ui/settings/analysis_property_page_qi.h"

#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/analysisui/ui/alarm_grids/exchange_formatter_scope.h"
#include "kalvix/analysisui/ui/alarm_grids/hwi_alarm_grid.h"
#include "kalvix/analysisui/ui/alarm_grids/qi_alarm_grid.h"
#include "kalvix/analysisui/ui/settings/analysis_property_sheet.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/parameters/hwi_analysis_parameters.h"
#include "kalvix/model/parameters/qi_analysis_parameters.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/kit_text.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace analysis_property_page_qi {

using QIPage = CAnalysisPropertyPageQI;

constexpr short kQIPageType = 9;
constexpr short kHWIPageType = 8;
// In Celsius, as a difference, so the edit accepts up to 180 in Fahrenheit. Both ReadBand and
// DoDataExchange use it, which keeps typing and saving under the same limit.
constexpr double kWidestBand = 100.0;
constexpr UINT IDS_QI_INVERSION = 33832;
constexpr UINT IDS_QI_LAST_RESULT = 33598;
constexpr unsigned kHeatingFlag = 0x01;
constexpr unsigned kCoolingFlag = 0x02;
// Slope and index of one side share a flag, so an analysis enables heating or cooling results in
// pairs.
constexpr CLimitSettingsPage::SResultBox kQIBoxes[] = {
    {QIPage::IDC_SHOW_HEATING_SLOPE, "Heating slope", kHeatingFlag, CQIAnalysisDisplayOptions::kShowHeatingSlope},
    {QIPage::IDC_SHOW_COOLING_SLOPE, "Cooling slope", kCoolingFlag, CQIAnalysisDisplayOptions::kShowCoolingSlope},
    {QIPage::IDC_SHOW_HEATING_INDEX, "Heating index", kHeatingFlag, CQIAnalysisDisplayOptions::kShowHeatingIndex},
    {QIPage::IDC_SHOW_COOLING_INDEX, "Cooling index", kCoolingFlag, CQIAnalysisDisplayOptions::kShowCoolingIndex},
};

// An edit with its unit beside it, as one row of a form.
QHBoxLayout* EditWithUnit(CPropertyPage* page, int editId, int unitId)
{
    // The row has no parent yet. Each caller passes it to addLayout or setLayout, and Qt then
    // takes it over.
    auto* row = new QHBoxLayout;
    row->addWidget(page->AddControl(new QLineEdit, editId));
    row->addWidget(page->AddControl(new QLabel, unitId));
    return row;
}

} // namespace analysis_property_page_qi

using namespace analysis_property_page_qi;

// --- QI

CAnalysisPropertyPageQI::CAnalysisPropertyPageQI(CAnalysis* analysis) : CFixedAlarmSettingsPage(IDD_QI_PAGE, analysis)
{
    SetCaption("QI");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // Passes 0 where the maximum/minimum page names its check-all button, as this page declares no
    // such id.
    top->addWidget(MakeResultGroup(kQIBoxes, 0));
    top->addWidget(MakeSortGroup());
    layout->addLayout(top);
    auto* band = new QGroupBox;
    auto* bandLayout = new QGridLayout(band);
    bandLayout->addWidget(AddControl(new QLabel, IDC_INVERSION), 0, 0, 1, 3);
    bandLayout->addWidget(new QLabel(QStringLiteral("Band above")), 1, 0);
    bandLayout->addLayout(EditWithUnit(this, IDC_BAND_ABOVE, IDC_ABOVE_UNIT), 1, 1);
    bandLayout->addWidget(AddControl(new QLabel, IDC_UPPER_LIMIT), 1, 2);
    bandLayout->addWidget(new QLabel(QStringLiteral("Band below")), 2, 0);
    bandLayout->addLayout(EditWithUnit(this, IDC_BAND_BELOW, IDC_BELOW_UNIT), 2, 1);
    bandLayout->addWidget(AddControl(new QLabel, IDC_LOWER_LIMIT), 2, 2);
    bandLayout->addWidget(AddControl(new QCheckBox(QStringLiteral("Slopes relative to the band")),
                                     IDC_RELATIVE_SLOPES),
                          3, 0, 1, 3);
    layout->addWidget(band);
    layout->addWidget(MakeAlarmGroup(false), 1);
    layout->addWidget(MakeReadOnlyNote());
    // QLineEdit::textChanged also fires when code sets the text, not just on typing. The handlers
    // therefore go through ReadBand, which refuses to read while m_bLoading is set.
    connect(GetDlgItemAs<QLineEdit>(IDC_BAND_ABOVE), &QLineEdit::textChanged, this, [this] { OnBandAboveChanged(); });
    connect(GetDlgItemAs<QLineEdit>(IDC_BAND_BELOW), &QLineEdit::textChanged, this, [this] { OnBandBelowChanged(); });
}

// Defined here, where the parameter class is complete enough for the unique_ptr member to delete
// it.
CAnalysisPropertyPageQI::~CAnalysisPropertyPageQI() = default;

// Returns false without touching the band when there is no formatter, while the edits are being
// loaded, or when the text is not a number or is out of range. Half-typed input thus leaves the
// last good band in place.
bool CAnalysisPropertyPageQI::ReadBand(int id, CDegreesC& band) const
{
    if (m_pFormatter == nullptr || m_bLoading)
        return false;
    double shown = 0.0;
    const CString text = kalvix::ui::GetControlText(GetDlgItem(id));
    if (!m_pFormatter->ParseDouble(text.GetString(), shown))
        return false;
    // A difference: Fahrenheit by 9/5 alone.
    const double celsius = m_pFormatter->GetTemperatureUnit() == 1 ? shown * 5.0 / 9.0 : shown;
    // Tested after conversion, so the range is the same in either unit: 90 in Fahrenheit becomes
    // 50 and passes, 189 becomes 105 and is refused. Zero and the widest band itself are allowed.
    if (celsius < 0.0 || celsius > kWidestBand)
        return false;
    band = CDegreesC(celsius, kUnitCelsius);
    return true;
}

// Affects the lower side alone. An uneven band must be typed in this order, above first and then
// below, because a change above overwrites the value here.
void CAnalysisPropertyPageQI::OnBandBelowChanged()
{
    if (ReadBand(IDC_BAND_BELOW, m_bandBelow))
        ShowBandLimits();
}

void CAnalysisPropertyPageQI::OnBandAboveChanged()
{
    CDegreesC band;
    if (!ReadBand(IDC_BAND_ABOVE, band))
        return;
    // A band typed above is taken for both sides.
    m_bandAbove = band;
    m_bandBelow = band;
    // The inverse of the conversion in ReadBand, again without the offset of 32: a band of 50 in
    // Celsius is shown as 90 in Fahrenheit.
    const double shown = m_pFormatter->GetTemperatureUnit() == 1 ? band.GetCelsius() * 9.0 / 5.0 : band.GetCelsius();
    kalvix::ui::SetControlText(GetDlgItem(IDC_BAND_BELOW),
                               m_pFormatter->FormatValue(shown, m_pFormatter->GetTemperatureDecimals()).c_str());
    ShowBandLimits();
}

// The limits are absolute temperatures, so FormatDegreesC gets them in Celsius, unlike the bands,
// which are differences and are converted by hand. Bands of 20 above and 10 below give limits 20
// degrees over and 10 degrees under the inversion.
void CAnalysisPropertyPageQI::ShowBandLimits()
{
    if (m_pFormatter == nullptr)
        return;
    kalvix::ui::SetControlText(GetDlgItem(IDC_UPPER_LIMIT),
                               m_pFormatter->FormatDegreesC(kQuartzInversionCelsius + m_bandAbove.GetCelsius()).c_str());
    kalvix::ui::SetControlText(GetDlgItem(IDC_LOWER_LIMIT),
                               m_pFormatter->FormatDegreesC(kQuartzInversionCelsius - m_bandBelow.GetCelsius()).c_str());
}

void CAnalysisPropertyPageQI::OnResultBoxClicked(int id)
{
    if (KeepOneResultBoxChecked(id))
        AfxMessageBox(IDS_QI_LAST_RESULT, MB_ICONEXCLAMATION);
}

// Bands are read from the copy before the base OnInitDialog, so an exchange started there finds
// real values and not the initial ones. The result boxes and units are filled even when the recipe
// has no QI settings, because the display options do not depend on them.
BOOL CAnalysisPropertyPageQI::OnInitDialog()
{
    m_pRecipeParameters = dynamic_cast<CQIAnalysisParameters*>(FindContext(kQIPageType));
    if (m_pRecipeParameters != nullptr) {
        m_pWorkingCopy = std::make_unique<CQIAnalysisParameters>();
        m_pWorkingCopy->CopyFrom(m_pRecipeParameters);
        m_bandAbove = m_pWorkingCopy->GetHighTemperature();
        m_bandBelow = m_pWorkingCopy->GetLowTemperature();
    }
    CPropertyPage::OnInitDialog();
    if (m_pDisplayOptions == nullptr || m_pFormatter == nullptr || m_pRun == nullptr)
        return FALSE;

    LoadResultBoxes();
    // If no result is switched on, the heating slope is ticked, so the page opens with at least
    // one box checked. OnOK stores that tick like one made by the user.
    bool anyShown = false;
    for (const SResultBox& box : kQIBoxes)
        anyShown = anyShown || IsChecked(box.id);
    if (!anyShown)
        SetChecked(IDC_SHOW_HEATING_SLOPE, true);
    const CString unit = m_pFormatter->GetTemperatureUnitText().c_str();
    kalvix::ui::SetControlText(GetDlgItem(IDC_ABOVE_UNIT), unit);
    kalvix::ui::SetControlText(GetDlgItem(IDC_BELOW_UNIT), unit);
    CString inversion;
    // AfxFormatString2 puts the inversion temperature in place of %1 and the unit text in place of
    // %2.
    AfxFormatString2(inversion, IDS_QI_INVERSION, m_pFormatter->FormatDegreesC(kQuartzInversionCelsius).c_str(),
                     unit.GetString());
    kalvix::ui::SetControlText(GetDlgItem(IDC_INVERSION), inversion);
    if (!m_pWorkingCopy) {
        // A recipe without QI settings: only what is shown can be chosen.
        LoadSortOrder();
        for (int id : {int(IDC_BAND_ABOVE), int(IDC_BAND_BELOW), int(IDC_RELATIVE_SLOPES)})
            EnableItem(id, false);
        return FALSE;
    }
    SetChecked(IDC_RELATIVE_SLOPES, m_pWorkingCopy->GetRelativeSlopes() != 0);

    // Must come before the enabling below and before UpdateData, which use m_bEditable and the
    // alarm grid that are set up for the page here.
    SetUpLimitControls(m_pRecipeParameters, std::make_unique<CQIAlarmGrid>(), m_pWorkingCopy.get(), 4);
    for (int id : {int(IDC_BAND_ABOVE), int(IDC_BAND_BELOW), int(IDC_RELATIVE_SLOPES)})
        EnableItem(id, m_bEditable);
    UpdateData(FALSE);
    if (QWidget* first = GetDlgItem(IDC_SHOW_HEATING_SLOPE))
        first->setFocus();
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return FALSE;
}

// Without m_bLoading, filling the upper edit would count as typing and copy its band to the lower
// side: a stored 20 above and 10 below would open as 20 and 20. When saving, the flag stays 0, the
// bands are checked against 0 to 100 in Celsius, and the alarm grid is validated last.
void CAnalysisPropertyPageQI::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || !m_pWorkingCopy)
        return;
    CExchangeFormatterScope scope(m_pFormatter);
    // Loading the edits is not typing: the bands stay as they are.
    m_bLoading = pDX->m_bSaveAndValidate ? 0 : 1;
    const CDegreesC none(0.0, kUnitCelsius);
    const CDegreesC widest(kWidestBand, kUnitCelsius);
    CUnitsExchange::DDX_Temperature(pDX, IDC_BAND_ABOVE, m_bandAbove, false);
    CUnitsExchange::DDV_Temperature(pDX, m_bandAbove.GetCelsius(), none, widest, false);
    CUnitsExchange::DDX_Temperature(pDX, IDC_BAND_BELOW, m_bandBelow, false);
    CUnitsExchange::DDV_Temperature(pDX, m_bandBelow.GetCelsius(), none, widest, false);
    m_bLoading = 0;
    // The change handlers were held back during loading, so the limits have to be shown once here.
    if (!pDX->m_bSaveAndValidate)
        ShowBandLimits();
    else if (m_pAlarmGrid)
        DDV_Grid(pDX, m_pAlarmGrid.get());
}

// Display switches and sort order are kept even for a locked file or a recipe without QI settings.
// The bands come from the members, not from the edits, so they hold the last values accepted by
// typing or by the exchange.
void CAnalysisPropertyPageQI::OnOK()
{
    if (m_pAnalysis == nullptr || m_pDisplayOptions == nullptr || m_pFormatter == nullptr || m_pRun == nullptr)
        return;
    StoreResultBoxes();
    StoreSortOrder();
    if (!m_bEditable || !m_pAlarmGrid || !m_pWorkingCopy)
        return;
    m_pAlarmGrid->StoreGrid();
    m_pWorkingCopy->SetHighTemperature(m_bandAbove);
    m_pWorkingCopy->SetLowTemperature(m_bandBelow);
    m_pWorkingCopy->SetRelativeSlopes(IsChecked(IDC_RELATIVE_SLOPES) ? 1 : 0);
    CommitWorkingCopy(m_pRecipeParameters, m_pWorkingCopy.get(), {});
}

// --- HWI

CAnalysisPropertyPageHWI::CAnalysisPropertyPageHWI(CAnalysis* analysis)
    : CFixedAlarmSettingsPage(IDD_HWI_PAGE, analysis)
{
    SetCaption("HWI");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(MakeSortGroup());
    auto* temperature = new QGroupBox(QStringLiteral("HWI temperature"));
    // setLayout makes the group box the owner of the row and parent of its two controls.
    temperature->setLayout(EditWithUnit(this, IDC_TEMPERATURE, IDC_TEMPERATURE_UNIT));
    top->addWidget(temperature);
    layout->addLayout(top);
    layout->addWidget(MakeAlarmGroup(false), 1);
    layout->addWidget(MakeReadOnlyNote());
}

CAnalysisPropertyPageHWI::~CAnalysisPropertyPageHWI() = default;

// The threshold is read into m_dTemperature before the base OnInitDialog, so that an exchange
// started there shows the recipe's value. Without HWI settings the working copy stays null, which
// makes DoDataExchange and OnOK leave the temperature alone.
BOOL CAnalysisPropertyPageHWI::OnInitDialog()
{
    m_pRecipeParameters = dynamic_cast<CHWIAnalysisParameters*>(FindContext(kHWIPageType));
    if (m_pRecipeParameters == nullptr) {
        CPropertyPage::OnInitDialog();
        // A recipe without HWI settings: the probe order alone, as it is.
        LoadSortOrder();
        EnableItem(IDC_TEMPERATURE, false);
        return FALSE;
    }
    m_pWorkingCopy = std::make_unique<CHWIAnalysisParameters>();
    m_pWorkingCopy->CopyFrom(m_pRecipeParameters);
    // Kept as a plain number in Celsius whatever unit is displayed; OnOK wraps it again with
    // kUnitCelsius, so the two places must agree.
    m_dTemperature = m_pWorkingCopy->GetThresholdTemperature().GetCelsius();
    CPropertyPage::OnInitDialog();
    SetUpLimitControls(m_pRecipeParameters, std::make_unique<CHWIAlarmGrid>(), m_pWorkingCopy.get(), 2);
    EnableItem(IDC_TEMPERATURE, m_bEditable);
    UpdateData(FALSE);
    kalvix::ui::SetControlText(GetDlgItem(IDC_TEMPERATURE_UNIT), m_pFormatter->GetTemperatureUnitText().c_str());
    if (QWidget* edit = GetDlgItem(IDC_TEMPERATURE))
        edit->setFocus();
    ShowItem(IDC_LIMIT_READ_ONLY, !m_bEditable);
    return FALSE;
}

// The grid is validated just when saving, and after the temperature. An exchange that runs before
// SetUpLimitControls has supplied a grid skips that step.
void CAnalysisPropertyPageHWI::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    if (m_pFormatter == nullptr || !m_pWorkingCopy)
        return;
    CExchangeFormatterScope scope(m_pFormatter);
    CUnitsExchange::DDX_Temperature(pDX, IDC_TEMPERATURE, m_dTemperature);
    kalvix::settings::ValidateProductTemperature(pDX, m_pFormatter, m_dTemperature);
    if (pDX->m_bSaveAndValidate && m_pAlarmGrid)
        DDV_Grid(pDX, m_pAlarmGrid.get());
}

// The sort order is a display option and is stored first, ahead of the test that stops a locked
// page. Grid and temperature must both be in the working copy before it is committed.
void CAnalysisPropertyPageHWI::OnOK()
{
    if (m_pAnalysis == nullptr || m_pDisplayOptions == nullptr)
        return;
    StoreSortOrder();
    if (!m_bEditable || !m_pAlarmGrid || !m_pWorkingCopy)
        return;
    m_pAlarmGrid->StoreGrid();
    m_pWorkingCopy->SetThresholdTemperature(CDegreesC(m_dTemperature, kUnitCelsius));
    CommitWorkingCopy(m_pRecipeParameters, m_pWorkingCopy.get(), {});
}
