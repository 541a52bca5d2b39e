/*
 * Builds the wizard shown after a download and starts the direct print. CreatePages adds the
 * pages, and DefineSequence links them by number. The save page reports back through a pointer
 * into the wizard, which must therefore outlive it.
 */
#include "kalvix/comms/ui/download_wizard.h"

#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/wizard/ui/wizard_choice_pages.h"
#include "kalvix/wizard/ui/wizard_save_vekfile_page.h"
#include "kalvix/foundation/command_ids.h"
#include "platform/ui/command.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

namespace {

// Page numbers follow the order of the AddPage calls in CreatePages, counted from 1; changing one
// means changing the other.
constexpr int kPageChooseSave = 1;
constexpr int kPageSave = 2;
constexpr int kPageChoosePrint = 3;

} // namespace

CDownloadWizard2::CDownloadWizard2(QWidget* parent, CVekfile* run)
    : CWizard(IDD_DOWNLOAD_WIZARD, parent, 20, -1), m_pRun(run)
{
    CString prefix;
    prefix.LoadString(kDownloadWizardPrefixString);
    SetTitlePrefix(prefix);
    m_bShowSubHeader = 1;
}

CString CDownloadWizard2::GetSaveFolder() const
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    CString folder = options != nullptr ? options->GetVekfileDir() : CString();
    const std::string text = static_cast<const char*>(folder);
    // "C:/Runs" becomes "C:/Runs/". An empty folder stays empty, since a lone "/" would mean the
    // root.
    if (!text.empty() && text.back() != '/' && text.back() != '\\')
        folder += "/";
    return folder;
}

int CDownloadWizard2::CreatePages()
{
    SetDefaultPicture(GetCommsPageResourceId());
    AddPage(new CWizardSelectSaveVekfileDlg(this), IDD_WIZARD_SELECT_SAVE_RUN);
    auto* save = new CWizardSaveVekfileDlg(this, GetSaveFolder());
    save->m_pRun = m_pRun;
    save->m_pSaved = &m_bSaved;
    // Handed over here, so the wizard's m_prepareForSave has to be set before the pages are
    // created.
    save->m_prepareForSave = m_prepareForSave;
    AddPage(save, IDD_WIZARD_SAVE_RUN);
    AddPage(new CWizardSelectPrintVekfileDlg(this), IDD_WIZARD_SELECT_PRINT_RUN);
    return 1;
}

// Page 1 leads to 2 or straight to 3, page 2 leads to 3, and 3 is the last. Back from page 3 goes
// to the first choice, whichever way it was reached.
int CDownloadWizard2::DefineSequence()
{
    SetNextPages2(kPageChooseSave, kPageSave, kPageChoosePrint);
    SetNextPage(kPageSave, kPageChoosePrint);
    SetNextPage(kPageChoosePrint, -1);
    SetBackPage(kPageChoosePrint, kPageChooseSave);
    SetShowSequenceNumber(0);
    return 1;
}

void PrintCurrentVekfileDirect()
{
    // Set before the command is queued, because the command runs later from the event loop.
    if (CGlobalOptions* options = GetProgramOptions())
        options->GetPrintOptions().SetReportType(0);
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] { CCommandRouter::Instance().Execute(ID_FILE_PRINT_DIRECT); }, Qt::QueuedConnection);
}
