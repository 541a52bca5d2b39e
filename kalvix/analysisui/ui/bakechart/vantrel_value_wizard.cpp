/*
 * Builds the product value wizard: it holds the analysis parameters, creates the pages and links
 * them into a sequence. The constructor makes sure that a cure schedule exists, and GetSchedule
 * hands the pages that shared object, so what one page stores the next one reads. CreatePages and
 * DefineSequence depend on each other, because the sequence refers to pages by number.
 */
#include "kalvix/analysisui/ui/bakechart/vantrel_value_wizard.h"

#include "kalvix/analysisui/ui/bakechart/vantrel_value_wizard_pages.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/curves/cure_schedule.h"
#include "kalvix/model/parameters/vantrel_value_analysis_parameters.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"

namespace vantrel_value_wizard_local {
constexpr int kVnvPageCapacity = 20;
constexpr UINT kTextVnvTitlePrefix = 2802;
constexpr int kVnvDefaultPicture = 3038;
} // namespace vantrel_value_wizard_local

CVantrelValueWizardDlg::CVantrelValueWizardDlg(QWidget* parent, CVantrelValueAnalysisParameters* parameters,
                                               const CString& path)
    : CWizard(IDD, parent, vantrel_value_wizard_local::kVnvPageCapacity, -1), m_parameters(parameters)
{
    using namespace vantrel_value_wizard_local;
    if (!m_parameters) {
        m_parameters = std::make_unique<CVantrelValueAnalysisParameters>();
        m_parameters->AddCureSchedule(CCureSchedule(1));
    }
    // Parameters passed in may hold no schedule, and GetSchedule reads index 0 without a check of
    // its own.
    if (m_parameters->GetCureScheduleCount() == 0)
        m_parameters->AddCureSchedule(CCureSchedule(1));
    SetTitlePrefix(CString(LoadStringText(kTextVnvTitlePrefix).c_str()));
    SetShowSequenceNumber(0);
    SetDefaultPicture(kVnvDefaultPicture);
    IAppServices* app = GetAppServices();
    m_pUnits = app != nullptr ? app->GetUnitsFormatter() : nullptr;
    // A given path sets both folder and file name; without one the recipe folder is used and the
    // name stays empty.
    if (!path.IsEmpty()) {
        m_strFolder = GetDirectoryFromPath(path.GetString());
        m_strFileName = GetFileNameFromPath(path.GetString());
    } else if (CGlobalOptions* options = app != nullptr ? app->GetGlobalOptions() : nullptr) {
        m_strFolder = options->GetRecipeDir();
    }
    if (!m_strFolder.IsEmpty())
        AppendBackslash(m_strFolder);
}

CVantrelValueWizardDlg::~CVantrelValueWizardDlg() = default;

CCureSchedule* CVantrelValueWizardDlg::GetSchedule() const
{
    return m_parameters->GetCureSchedule(0);
}

int CVantrelValueWizardDlg::CreatePages()
{
    // The order of the AddPage calls has to match the page enum, which starts at 1: a page added
    // in between shifts the numbers after it.
    AddPage(new CVantrelValueWizardIntroDlg(325, this,
                                            "This wizard sets up the product value analysis: one cure schedule of three\n"
                                            "cure points (a temperature and the time needed at it) and two limits."),
            325);
    AddPage(new CVantrelValueWizardIntroDlg(312, this,
                                            "Have the data sheet of the product at hand: it gives the cure times at\n"
                                            "three temperatures."),
            312);
    // Index 0, 1 and 2 ask for point 3, 2 and 1.
    for (int point = 0; point < 3; ++point)
        AddPage(new CVantrelValueWizardTimeAtTempDlg(this, point), CVantrelValueWizardTimeAtTempDlg::IDD, point + 1);
    AddPage(new CVantrelValueWizardMinMaxTempDlg(this), CVantrelValueWizardMinMaxTempDlg::IDD);
    AddPage(new CVantrelValueWizardEditCureScheduleDlg(this), CVantrelValueWizardEditCureScheduleDlg::IDD);
    AddPage(new CVantrelValueWizardSelectAlarmsDlg(this), CVantrelValueWizardSelectAlarmsDlg::IDD);
    AddPage(new CVantrelValueWizardSetupAlarmsDlg(this), CVantrelValueWizardSetupAlarmsDlg::IDD);
    AddPage(new CVantrelValueWizardSaveDlg(this, m_strFileName, m_strFolder), CVantrelValueWizardSaveDlg::IDD);
    return 1;
}

int CVantrelValueWizardDlg::DefineSequence()
{
    for (int page = kPageIntro; page <= kPageGraph; ++page)
        SetNextPage(page, page + 1);
    // The alarm choice page picks the branch: its GetNextChoice gives 0 for the alarms page and 1
    // for the save page.
    SetNextPages2(kPageAlarmChoice, kPageAlarms, kPageSave);
    SetNextPage(kPageAlarms, kPageSave);
    SetNextPage(kPageSave, -1);
    return 1;
}

int RunVantrelValueWizardModal(QWidget* parent)
{
    CVantrelValueWizardDlg wizard(parent, nullptr, CString());
    return static_cast<int>(wizard.DoModal());
}
