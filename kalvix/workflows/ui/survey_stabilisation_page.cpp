#include "kalvix/workflows/ui/survey_stabilisation_page.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/units_exchange.h"
#include "kalvix/model/survey/furnace_survey_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"
#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"
#include "platform/ui/data_exchange.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace survey_stabilisation_page {
namespace {
constexpr UINT kStabilisationTitle = 41781;
constexpr int kMinimumSurveyCheckBit = 16;
constexpr long long kMinuteMs = 60000;
constexpr long long kDefaultSurveyMs = 1800000;

CGlobalOptions* StabilisationOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}
} // namespace
} // namespace survey_stabilisation_page

CTemperatureUniformitySurveyStabilizationDlg::CTemperatureUniformitySurveyStabilizationDlg(
    CTempUniformitySurveyWizardDlg* wizard, CFurnaceSurveyAnalysisParameters* parameters)
    : CWizardDlgBase(IDD_SURVEY_STABILISATION, wizard), m_pParameters(parameters)
{
    auto* layout = new QVBoxLayout(this);
    auto* byTime = new QRadioButton(QStringLiteral("Stabilised after a fixed time"));
    auto* byTemperature = new QRadioButton(QStringLiteral("Stabilised by temperature"));
    layout->addWidget(AddControl(byTime, IDC_BY_TIME));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Time (minutes)"), AddControl(new QLineEdit, IDC_TIME_MINUTES));
    layout->addLayout(form);
    layout->addWidget(AddControl(byTemperature, IDC_BY_TEMPERATURE));
    auto* criteria = new QFormLayout;
    criteria->addRow(QStringLiteral("Thermocouples (N)"), AddControl(new QLineEdit, IDC_THERMOCOUPLES));
    criteria->addRow(QStringLiteral("Within (M)"), AddControl(new QLineEdit, IDC_BAND));
    criteria->addRow(QStringLiteral("For minutes (T)"), AddControl(new QLineEdit, IDC_BAND_MINUTES));
    layout->addLayout(criteria);
    auto* perSetPoint = new QCheckBox(QStringLiteral("Criteria per set point"));
    layout->addWidget(AddControl(perSetPoint, IDC_PER_SET_POINT));
    layout->addWidget(AddControl(new QPushButton(QStringLiteral("Advanced...")), IDC_ADVANCED));
    auto* survey = new QFormLayout;
    survey->addRow(QStringLiteral("Minimum survey time"), AddControl(new QLineEdit, IDC_MINIMUM_SURVEY_TIME));
    layout->addLayout(survey);
    layout->addWidget(AddControl(new QCheckBox(QStringLiteral("Check the survey time against the standard's minimum")),
                                 IDC_CHECK_MINIMUM));
    layout->addStretch();
    for (QRadioButton* radio : {byTime, byTemperature})
        connect(radio, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(perSetPoint, &QCheckBox::toggled, this, [this] { UpdateControls(); });
}

CString CTemperatureUniformitySurveyStabilizationDlg::GetPageTitle()
{
    return OperatorModeText(survey_stabilisation_page::kStabilisationTitle, "Stabilisation");
}

int CTemperatureUniformitySurveyStabilizationDlg::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_SURVEY_STABILISATION) : 0;
}

void CTemperatureUniformitySurveyStabilizationDlg::UpdateControls()
{
    const bool byTime = IsDlgButtonChecked(IDC_BY_TIME) == 1;
    const bool perSetPoint = IsDlgButtonChecked(IDC_PER_SET_POINT) == 1;
    EnableDlgItem(IDC_TIME_MINUTES, byTime ? TRUE : FALSE);
    EnableDlgItem(IDC_PER_SET_POINT, byTime ? FALSE : TRUE);
    EnableDlgItem(IDC_ADVANCED, !byTime && perSetPoint ? TRUE : FALSE);
    for (int id : {IDC_THERMOCOUPLES, IDC_BAND, IDC_BAND_MINUTES})
        EnableDlgItem(id, !byTime && !perSetPoint ? TRUE : FALSE);
}

void CTemperatureUniformitySurveyStabilizationDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace survey_stabilisation_page;
    CWizardDlgBase::DoDataExchange(pDX);
    if (m_pParameters == nullptr)
        return;
    CFurnaceSurveyAnalysisParameters& p = *m_pParameters;
    const int probeLimit = p.GetProbeSelectionTotal();
    if (!pDX->m_bSaveAndValidate) {
        int minutes = static_cast<int>(p.GetStabilizeByTimeTime().GetMilliseconds() / kMinuteMs);
        CUnitsExchange::DDX_Int(pDX, IDC_TIME_MINUTES, &minutes);
        int count = p.m_nStabiliseByTempProbeCount;
        CUnitsExchange::DDX_Int(pDX, IDC_THERMOCOUPLES, &count);
        CDegreesC band = p.GetStabilizeByTempTemp();
        CUnitsExchange::DDX_Temperature(pDX, IDC_BAND, band, false);
        int bandMinutes = static_cast<int>(p.GetStabilizeByTempTime().GetMilliseconds() / kMinuteMs);
        CUnitsExchange::DDX_Int(pDX, IDC_BAND_MINUTES, &bandMinutes);
        CheckDlgButton(IDC_PER_SET_POINT, p.m_nAdvancedStabilisation ? 1 : 0);
        CMilliseconds minimum = p.GetMinimumSurveyTime();
        if (minimum.GetMilliseconds() == 0)
            minimum = CMilliseconds(kDefaultSurveyMs);
        CUnitsExchange::DDX_Time(pDX, IDC_MINIMUM_SURVEY_TIME, minimum);
        CheckDlgButton(IDC_CHECK_MINIMUM, p.IsCheckEnabled(kMinimumSurveyCheckBit) ? 1 : 0);
        return;
    }
    if (IsDlgButtonChecked(IDC_BY_TIME) == 1) {
        int minutes = 0;
        CUnitsExchange::DDX_Int(pDX, IDC_TIME_MINUTES, &minutes);
        CUnitsExchange::DDV_Int(pDX, minutes, 0, kMostStabilisationMinutes);
        p.m_nStabiliseByTime = 1;
        p.SetStabilizeByTimeTime(CMilliseconds(minutes * kMinuteMs));
    } else {
        p.m_nStabiliseByTime = 0;
        if (IsDlgButtonChecked(IDC_PER_SET_POINT) != 1) {
            int count = 0;
            CUnitsExchange::DDX_Int(pDX, IDC_THERMOCOUPLES, &count);
            if (probeLimit > 0)
                CUnitsExchange::DDV_Int(pDX, count, 1, probeLimit);
            p.m_nStabiliseByTempProbeCount = count;
            double band = 0.0;
            CUnitsExchange::DDX_Temperature(pDX, IDC_BAND, band, false);
            CUnitsExchange::DDV_Temperature(pDX, band, CDegreesC(0.0, kUnitCelsius), CDegreesC(2000.0, kUnitCelsius),
                                            false);
            p.SetStabilizeByTempTemp(CDegreesC(band, kUnitCelsius));
            int bandMinutes = 0;
            CUnitsExchange::DDX_Int(pDX, IDC_BAND_MINUTES, &bandMinutes);
            CUnitsExchange::DDV_Int(pDX, bandMinutes, 0, kMostStabilisationMinutes);
            p.SetStabilizeByTempTime(CMilliseconds(bandMinutes * kMinuteMs));
        }
        p.m_nAdvancedStabilisation = IsDlgButtonChecked(IDC_PER_SET_POINT) == 1 ? 1 : 0;
    }
    CMilliseconds minimum;
    CUnitsExchange::DDX_Time(pDX, IDC_MINIMUM_SURVEY_TIME, minimum);
    CUnitsExchange::DDV_Time(pDX, minimum.GetMilliseconds(), CMilliseconds(kShortestSurveyMs),
                             CMilliseconds(kLongestSurveyMs));
    p.SetMinimumSurveyTime(minimum);
    p.SetCheckEnabled(kMinimumSurveyCheckBit, IsDlgButtonChecked(IDC_CHECK_MINIMUM) == 1 ? 1 : 0);
}

void CTemperatureUniformitySurveyStabilizationDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CWizardDlgBase::OnActivatePage(activate, forward);
    if (!activate || m_pParameters == nullptr)
        return;
    const bool byTime = m_pParameters->m_nStabiliseByTime != 0;
    CheckDlgButton(IDC_BY_TIME, byTime ? 1 : 0);
    CheckDlgButton(IDC_BY_TEMPERATURE, byTime ? 0 : 1);
    UpdateData(FALSE);
    UpdateControls();
    if (QWidget* focus = GetDlgItem(byTime ? IDC_TIME_MINUTES : IDC_THERMOCOUPLES))
        focus->setFocus();
}

int CTemperatureUniformitySurveyStabilizationDlg::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace survey_stabilisation_page;
    CGlobalOptions* options = StabilisationOptions();
    if (options == nullptr || m_pParameters == nullptr)
        return 0;
    CFurnaceSurveyAnalysisParameters& defaults = options->GetFurnaceSurveyParameters();
    const CFurnaceSurveyAnalysisParameters& p = *m_pParameters;
    defaults.m_nStabiliseByTime = p.m_nStabiliseByTime;
    if (p.m_nStabiliseByTime) {
        defaults.SetStabilizeByTimeTime(p.GetStabilizeByTimeTime());
    } else {
        defaults.m_nStabiliseByTempProbeCount = p.m_nStabiliseByTempProbeCount;
        defaults.SetStabilizeByTempTemp(p.GetStabilizeByTempTemp());
        defaults.SetStabilizeByTempTime(p.GetStabilizeByTempTime());
    }
    defaults.m_nAdvancedStabilisation = p.m_nAdvancedStabilisation;
    CopySetPoints(&p, &defaults);
    defaults.SetMinimumSurveyTime(p.GetMinimumSurveyTime());
    defaults.SetCheckEnabled(kMinimumSurveyCheckBit, p.IsCheckEnabled(kMinimumSurveyCheckBit));
    defaults.m_nIncludeToleranceInFurnaceClass = p.m_nIncludeToleranceInFurnaceClass;
    return 1;
}
