/*
 * Sets up a furnace survey report as a chain of eight wizard pages over one run. CreatePages takes
 * a backup of the run and a private copy of the program's print settings before it builds a page,
 * since the pages write to the run directly. DefineSequence links the pages, with a short cut from
 * the first to the last. OnEnded settles both objects: IDOK assigns the copy to the program's
 * settings, while another result restores the backup.
 */
#include "kalvix/reports/ui/settings/furnace_survey_report_wizard.h"

#include "kalvix/model/run/vekfile.h"
#include "kalvix/reports/furnace_survey_details.h"
#include "kalvix/reports/furnace_survey_run_backup.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/reports/ui/settings/furnace_survey_print_options_sheet.h"
#include "kalvix/reports/ui/settings/furnace_survey_report_wizard_pages.h"
#include "kalvix/reports/ui/settings/report_template_wizard.h"

namespace {

constexpr UINT kSurveyWizardCaption = 1784;
constexpr int kSurveyWizardPicture = 3074;
constexpr UINT kSurveyWizardLayoutHelp = 500;
constexpr UINT kSurveyWizardPrintHelp = 501;

} // namespace

// The run and the program's settings are borrowed, not owned. Both must outlive the wizard,
// because OnEnded still writes to them.
CFurnaceSurveyReportWizard::CFurnaceSurveyReportWizard(QWidget* parent, CVekfile* run, CPrintOptions* programSettings,
                                                       SReportWizardInstallation installation,
                                                       SReportWizardActions actions, SFurnaceSurveyReportFiles files)
    : CReportWizard(kTemplate, parent, nullptr, std::move(installation), std::move(actions)), m_pRun(run),
      m_pProgramSettings(programSettings), m_files(std::move(files))
{
    SetTitlePrefix(ReportTemplateWizardText(kSurveyWizardCaption));
    SetDefaultPicture(kSurveyWizardPicture);
    SetShowSequenceNumber(0);
    m_bRefreshViews = 1;
    m_bModeless = 0;
}

CFurnaceSurveyReportWizard::~CFurnaceSurveyReportWizard() = default;

int CFurnaceSurveyReportWizard::CreatePages()
{
    // This test comes before the backup is made, so after a return of 0 OnEnded finds no backup to
    // restore.
    if (m_pRun == nullptr || m_pRun->GetFurnaceSurveyDetails() == nullptr || m_pProgramSettings == nullptr)
        return 0;
    m_backup = std::make_unique<CFurnaceSurveyRunBackup>(*m_pRun);
    auto settings = std::make_unique<CPrintOptions>(*m_pProgramSettings);
    settings->SetReportType(CPrintOptions::ReportTypeFurnaceSurvey);
    // The pages for title and logo, probe map and notes fetch their settings from the wizard in
    // their constructors, so the copy must be handed over first. The move leaves the local pointer
    // empty, hence GetPrintOptions below.
    SetPrintOptions(std::move(settings));
    CPrintOptions* options = GetPrintOptions();

    auto* layout = new CReportTemplateWizardTitleAndMargins(this, options);
    layout->m_nHelpId = kSurveyWizardLayoutHelp;
    auto* print = new CReportWizardPrintDlg(this, options, true);
    print->m_nHelpId = kSurveyWizardPrintHelp;
    AddPage(new CFurnaceSurveyReportWizardInstructionsDlg(this, options), CFurnaceSurveyReportWizardInstructionsDlg::kPageId);
    AddPage(new CFurnaceSurveyReportWizardTitleAndLogoDlg(this), CFurnaceSurveyReportWizardTitleAndLogoDlg::kPageId);
    AddPage(new CFurnaceSurveyReportWizardSurveyDetailsDlg(this, options),
            CFurnaceSurveyReportWizardSurveyDetailsDlg::kPageId);
    AddPage(new CFurnaceSurveyReportWizardProbeLabelsDlg(this, options), CFurnaceSurveyReportWizardProbeLabelsDlg::kPageId);
    AddPage(new CFurnaceSurveyReportWizardProbeMapDlg(this), CFurnaceSurveyReportWizardProbeMapDlg::kPageId);
    AddPage(new CFurnaceSurveyReportWizardNotesDlg(this), CFurnaceSurveyReportWizardNotesDlg::kPageId);
    AddPage(layout, CReportTemplateWizardTitleAndMargins::kPageId);
    AddPage(print, CReportWizardPrintDlg::kPageId);
    return 1;
}

int CFurnaceSurveyReportWizard::DefineSequence()
{
    // Page 1 has two successors, picked by its GetNextChoice: 0 leads to page 2 and 1 to page 8.
    // The loop links 2 to 3 and so on up to 7 to 8, and -1 ends the chain.
    SetNextPages2(1, 2, 8);
    for (int page = 2; page <= 7; ++page)
        SetNextPage(page, page + 1);
    SetNextPage(8, -1);
    return 1;
}

void CFurnaceSurveyReportWizard::OnEnded(int result)
{
    CPrintOptions* settings = GetPrintOptions();
    if (result == IDOK && settings != nullptr) {
        // The survey details page attached these details to the run. They are detached before the
        // assignment, so the program's settings do not take over that tie.
        if (CFurnaceSurveyDetails* details = settings->GetFurnaceSurveyDetails())
            details->Detach();
        if (m_pProgramSettings != nullptr)
            *m_pProgramSettings = *settings;
        if (m_pRun != nullptr)
            m_pRun->SetHasFilename(1);
        return;
    }
    // Cancel, Escape and the close box: the run as it was.
    if (m_backup && m_pRun != nullptr && !m_bRestored) {
        m_backup->Restore(*m_pRun);
        // The flag keeps a second call from restoring the run again.
        m_bRestored = true;
    }
    if (settings != nullptr)
        if (CFurnaceSurveyDetails* details = settings->GetFurnaceSurveyDetails())
            details->Detach();
}

void CFurnaceSurveyReportWizard::ApplyProbeMap(const CProduct& source)
{
    if (m_pRun == nullptr || m_pRun->GetProduct() == nullptr)
        return;
    // The map goes in first, because the labels copied next come from the product it changes.
    CFurnaceSurveyPrintOptionsPropertySheet::ApplyProbeMap(m_pRun, source);
    m_pRun->CopyProbeLabels(true);
}

void CFurnaceSurveyReportWizard::Preview()
{
    if (m_pRun == nullptr || !m_pRun->IsFurnaceSurveyRun())
        return;
    CReportWizard::Preview();
}
