/*
 * Sets up the wizard that makes a bake chart file. The constructor creates one parameters object,
 * which the pages reach through GetParameters, and gives it defaults that suit the temperature
 * unit. CreatePages adds the pages and DefineSequence links them into a single line without
 * branches. The two free functions find the current run's display options and run the wizard as a
 * modal dialog.
 */
#include "kalvix/analysisui/ui/bakechart/bake_chart_setup_wizard.h"

#include "kalvix/analysisui/ui/bakechart/bake_chart_setup_wizard_pages.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/analysis/analysis.h"
#include "kalvix/analysis/display/analysis_display_options.h"
#include "kalvix/model/parameters/bake_chart_analysis_parameters.h"
#include "kalvix/model/run/vekfile.h"

namespace bake_chart_setup_wizard_local {
constexpr int kBakeSetupPageCapacity = 20;
constexpr UINT kTextBakeSetupTitlePrefix = 607;
constexpr int kBakeSetupDefaultPicture = 3106;
constexpr int kBakeChartType = 11;
} // namespace bake_chart_setup_wizard_local

CBakeChartSetupWizardDlg::CBakeChartSetupWizardDlg(QWidget* parent)
    : CWizard(IDD, parent, bake_chart_setup_wizard_local::kBakeSetupPageCapacity, -1),
      m_parameters(std::make_unique<CBakeChartAnalysisParameters>())
{
    using namespace bake_chart_setup_wizard_local;
    IAppServices* app = GetAppServices();
    // Must be set before ResetParameters at the end, which picks the defaults by this formatter's
    // unit.
    m_pUnits = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    SetTitlePrefix(CString(LoadStringText(kTextBakeSetupTitlePrefix).c_str()));
    SetDefaultPicture(kBakeSetupDefaultPicture);
    m_pDisplayOptions = CurrentRunBakeChartDisplayOptions();
    ResetParameters();
}

CBakeChartSetupWizardDlg::~CBakeChartSetupWizardDlg() = default;

void CBakeChartSetupWizardDlg::ResetParameters()
{
    // Passes 1 for temperature unit 0 and also when there is no formatter, and 0 for the other
    // units.
    m_parameters->SetDefaults(m_pUnits == nullptr || m_pUnits->GetTemperatureUnit() == 0 ? 1 : 0);
}

int CBakeChartSetupWizardDlg::CreatePages()
{
    AddPage(new CBakeChartSetupWizardInstructionsDlg(this), CBakeChartSetupWizardInstructionsDlg::IDD);
    AddPage(new CBakeChartSetupWizardCureWindowDlg(this), CBakeChartSetupWizardCureWindowDlg::IDD);
    AddPage(new CBakeChartSetupWizardTemperaturePointsDlg(this), CBakeChartSetupWizardTemperaturePointsDlg::IDD);
    AddPage(new CBakeChartSetupWizardTargetPointsDlg(this), CBakeChartSetupWizardTargetPointsDlg::IDD);
    AddPage(new CBakeChartSetupWizardSaveDlg(this), CBakeChartSetupWizardSaveDlg::IDD);
    return 1;
}

int CBakeChartSetupWizardDlg::DefineSequence()
{
    // Links 1 to 2, 2 to 3, 3 to 4 and 4 to 5; the save page then gets -1, as no page follows it.
    for (int page = kPageInstructions; page < kPageSave; ++page)
        SetNextPage(page, page + 1);
    SetNextPage(kPageSave, -1);
    return 1;
}

const CBakeChartAnalysisDisplayOptions* CurrentRunBakeChartDisplayOptions()
{
    const IAppServices* app = GetAppServices();
    const CVekfile* run = app != nullptr ? app->GetCurrentVekfile() : nullptr;
    // Null at any step ends in null: no services, no run, no bake chart analysis, or display
    // options of another type.
    const CAnalysis* analysis = run != nullptr ? run->FindAnalysis(bake_chart_setup_wizard_local::kBakeChartType, 0, 0)
                                               : nullptr;
    return analysis != nullptr ? dynamic_cast<const CBakeChartAnalysisDisplayOptions*>(analysis->GetDisplayOptions())
                               : nullptr;
}

int RunBakeChartSetupWizardModal(QWidget* parent)
{
    CBakeChartSetupWizardDlg wizard(parent);
    return static_cast<int>(wizard.DoModal());
}
