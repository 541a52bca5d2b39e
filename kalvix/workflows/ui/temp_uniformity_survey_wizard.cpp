#include "kalvix/workflows/ui/temp_uniformity_survey_wizard.h"

#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/workflows/ui/operator_mode_pages.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace temp_uniformity_survey_wizard {
namespace {
constexpr UINT kMeasureOrUseTitle = 41391;
constexpr UINT kMeasureFurnaceNowText = 41392;
constexpr UINT kUseExistingRunText = 41393;
constexpr int kUniformityWizardPages = 1;
} // namespace
} // namespace temp_uniformity_survey_wizard

CTempUniformitySurveyWizardDlg::CTempUniformitySurveyWizardDlg(QWidget* parent, bool telemetry)
    : CWizard(IDD_TEMP_UNIFORMITY_SURVEY_WIZARD, parent, temp_uniformity_survey_wizard::kUniformityWizardPages, 9999),
      m_bTelemetry(telemetry)
{
}

CTempUniformitySurveyWizardDlg::~CTempUniformitySurveyWizardDlg() = default;

int CTempUniformitySurveyWizardDlg::CreatePages()
{
    if (!m_bTelemetry)
        AddPage(new CMeasureFurnaceOrUseExistingVekfileDlg(this), IDD_MEASURE_FURNACE_OR_USE_EXISTING);
    return 1;
}

int CTempUniformitySurveyWizardDlg::DefineSequence()
{
    // The run-file choice (page 2) and the number of probes (page 20) follow
    // once they are there; until then the first page ends the wizard.
    if (m_bTelemetry)
        return 1;
    if (GetPageCount() >= 20)
        SetNextPages2(1, 2, 20);
    else
        SetNextPage(1, -1);
    return 1;
}

void CTempUniformitySurveyWizardDlg::SetExistingVekfile(CVekfile* run)
{
    m_pExistingRun.reset(run);
}

const CVekfile* CTempUniformitySurveyWizardDlg::GetSurveyRun() const
{
    return m_bUseExistingRun ? m_pExistingRun.get() : nullptr;
}

void CTempUniformitySurveyWizardDlg::GrowCorrectionLists(int logger)
{
    if (logger < static_cast<int>(m_correctionSources.size()))
        return;
    m_correctionSources.resize(static_cast<size_t>(logger) + 1, -1);
    m_corrections.resize(static_cast<size_t>(logger) + 1);
}

void CTempUniformitySurveyWizardDlg::SetCorrectionSource(int kind, int logger)
{
    if (logger < 0)
        return;
    GrowCorrectionLists(logger);
    m_correctionSources[static_cast<size_t>(logger)] = kind;
}

void CTempUniformitySurveyWizardDlg::SetCorrection(CMeasurementCorrection* correction, int logger)
{
    std::unique_ptr<CMeasurementCorrection> taken(correction);
    if (logger < 0)
        return;
    GrowCorrectionLists(logger);
    m_corrections[static_cast<size_t>(logger)] = std::move(taken);
}

int CTempUniformitySurveyWizardDlg::GetCorrectionSource(int logger) const
{
    return logger >= 0 && logger < static_cast<int>(m_correctionSources.size())
               ? m_correctionSources[static_cast<size_t>(logger)]
               : -1;
}

const CMeasurementCorrection* CTempUniformitySurveyWizardDlg::GetCorrection(int logger) const
{
    return logger >= 0 && logger < static_cast<int>(m_corrections.size()) ? m_corrections[static_cast<size_t>(logger)].get()
                                                                          : nullptr;
}

CMeasureFurnaceOrUseExistingVekfileDlg::CMeasureFurnaceOrUseExistingVekfileDlg(CTempUniformitySurveyWizardDlg* wizard)
    : CWizardDlgBase(IDD_MEASURE_FURNACE_OR_USE_EXISTING, wizard), m_pOwner(wizard)
{
    using namespace temp_uniformity_survey_wizard;
    auto* layout = new QVBoxLayout(this);
    auto* measure = new QRadioButton(OperatorModeText(kMeasureFurnaceNowText, "Measure the furnace now").GetString());
    auto* existing = new QRadioButton(OperatorModeText(kUseExistingRunText, "Use an existing run file").GetString());
    layout->addWidget(AddControl(measure, IDC_MEASURE_FURNACE_NOW));
    layout->addWidget(AddControl(existing, IDC_USE_EXISTING_RUN));
    layout->addStretch();
}

BOOL CMeasureFurnaceOrUseExistingVekfileDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    if (auto* measure = GetDlgItemAs<QRadioButton>(IDC_MEASURE_FURNACE_NOW)) {
        measure->setChecked(true);
        measure->setFocus();
    }
    if (auto* existing = GetDlgItemAs<QRadioButton>(IDC_USE_EXISTING_RUN))
        existing->setChecked(false);
    return FALSE;
}

int CMeasureFurnaceOrUseExistingVekfileDlg::GetNextChoice()
{
    const auto* existing = GetDlgItemAs<QRadioButton>(IDC_USE_EXISTING_RUN);
    if (existing != nullptr && existing->isChecked())
        return 0;
    if (m_pOwner != nullptr) {
        m_pOwner->SetExistingVekfile(nullptr);
        m_pOwner->SetUseExistingVekfile(0);
    }
    return 1;
}

CString CMeasureFurnaceOrUseExistingVekfileDlg::GetPageTitle()
{
    return OperatorModeText(temp_uniformity_survey_wizard::kMeasureOrUseTitle, "Furnace Survey");
}

int CMeasureFurnaceOrUseExistingVekfileDlg::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_MEASURE_FURNACE_OR_USE_EXISTING) : 0;
}
