/*
 * Lets the user choose between measuring the board's profile and taking it from a run file, and
 * hands the choice to the wizard when the page is completed. Browsing only records a path and a
 * display name; the run itself is opened and checked again in IsPageComplete, the one place here
 * that changes the wizard and the product. LoadProfileRun does the checking both for the file
 * prompt and for that last step, and leaves the run's probe count in m_nProbeCount.
 */
#include "kalvix/prediction/ui/pcb_setup_wizard_profile_page.h"

#include "kalvix/dialogs/run_file_names.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/reflow_predictor.h"
#include "kalvix/prediction/ui/pcb_setup_wizard.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr UINT IDC_PROFILE_MEASURE = 2147;
constexpr UINT IDC_PROFILE_EXISTING = 2148;
constexpr UINT IDC_PROFILE_PATH = 2149;
constexpr UINT IDC_PROFILE_BROWSE = 2150;
constexpr UINT IDS_PROFILE_TITLE = 2085;
constexpr UINT IDS_PROFILE_UNUSABLE = 2088;
constexpr UINT IDS_PROFILE_FILTER = 1063;
constexpr UINT IDS_PROFILE_EXTENSION = 1062;
constexpr UINT IDS_PROFILE_PROMPT_TITLE = 2583;
constexpr UINT IDS_PROFILE_MEASURE_TEXT = 2772;
constexpr UINT IDS_PROFILE_EXISTING_TEXT = 2773;
constexpr UINT IDS_PROFILE_BROWSE_TEXT = 2744;

} // namespace

CPcbSetupWizardSelectProfileDlg::CPcbSetupWizardSelectProfileDlg(CPcbSetupWizardDlg* wizard)
    : CWizardDlgBase(IDD_PCB_SELECT_PROFILE, wizard), m_pPcbWizard(wizard)
{
    m_nHelpId = IDD_PCB_SELECT_PROFILE;
    auto* layout = new QVBoxLayout(this);
    m_pMeasure = new QRadioButton(LoadWizardText(IDS_PROFILE_MEASURE_TEXT), this);
    m_pExisting = new QRadioButton(LoadWizardText(IDS_PROFILE_EXISTING_TEXT), this);
    m_pPath = new QLineEdit(this);
    m_pPath->setReadOnly(true);
    m_pBrowse = new QPushButton(LoadWizardText(IDS_PROFILE_BROWSE_TEXT), this);
    AddControl(m_pMeasure, static_cast<int>(IDC_PROFILE_MEASURE));
    AddControl(m_pExisting, static_cast<int>(IDC_PROFILE_EXISTING));
    AddControl(m_pPath, static_cast<int>(IDC_PROFILE_PATH));
    AddControl(m_pBrowse, static_cast<int>(IDC_PROFILE_BROWSE));
    layout->addWidget(m_pMeasure);
    layout->addWidget(m_pExisting);
    layout->addWidget(m_pPath);
    layout->addWidget(m_pBrowse, 0, Qt::AlignLeft);
    layout->addStretch(1);
    CreateToolTips();
    UpdateToolTipText(m_pPath, CString());
    // The page always opens on measuring.
    m_pMeasure->setChecked(true);
    // Set by hand because the toggled signals are connected only below, so checking the measure
    // button above does not reach OnChooseSource.
    m_pBrowse->setEnabled(false);
    connect(m_pMeasure, &QRadioButton::toggled, this, [this] { OnChooseSource(); });
    connect(m_pExisting, &QRadioButton::toggled, this, [this] { OnChooseSource(); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // The document's current run is proposed.
    IAppServices* services = GetAppServices();
    const CString current = services != nullptr ? services->GetCurrentVekfilePath() : CString();
    const CVekfile* run = services != nullptr ? services->GetCurrentVekfile() : nullptr;
    // The proposal only fills the path and the name. Whether the run has usable probes is not
    // tested here but in IsPageComplete, and only if the user picks the existing run. Without
    // services, a run or a path the edit stays blank.
    if (run != nullptr && !current.IsEmpty()) {
        m_strProfilePath = current;
        m_strDisplayName = run->GetFilename();
        RefreshDisplay();
    }
}

CString CPcbSetupWizardSelectProfileDlg::GetPageTitle()
{
    return LoadWizardString(IDS_PROFILE_TITLE);
}

void CPcbSetupWizardSelectProfileDlg::OnChooseSource()
{
    // One switch of the radio buttons toggles both and so calls this twice; the result depends
    // only on the final state, so the repeat does no harm.
    m_pBrowse->setEnabled(!m_pMeasure->isChecked());
}

void CPcbSetupWizardSelectProfileDlg::RefreshDisplay()
{
    // The edit shows a form of the name fitted to its width, so the full name goes into the tool
    // tip. m_strProfilePath is never shown; it is what gets opened.
    m_pPath->setText(kalvix::ui::ToQString(FitPathToWindow(m_strDisplayName, m_pPath)));
    UpdateToolTipText(m_pPath, m_strDisplayName);
}

CVekfile* CPcbSetupWizardSelectProfileDlg::LoadProfileRun(const CString& path)
{
    if (m_pPcbWizard == nullptr)
        return nullptr;
    // Held by a unique_ptr so that a run turned down below is deleted on the way out; only a
    // usable one is released to the caller.
    std::unique_ptr<CVekfile> run(OpenVekfile(path, 1, -1, -1));
    if (run == nullptr)
        return nullptr;   // the opening said why
    if (!CReflowPredictor::HasUsableProbes(run.get())) {
        AfxMessageBox(LoadWizardString(IDS_PROFILE_UNUSABLE), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // Taken while the run is still owned here. IsPageComplete passes this number on to the
    // product, so LoadProfileRun has to succeed before it is read: a run with 6 probes sets 6, a
    // rejected run leaves the earlier number.
    m_nProbeCount = run->GetProbeCount();
    return run.release();
}

void CPcbSetupWizardSelectProfileDlg::OnBrowse()
{
    CGlobalOptions* options = m_pPcbWizard != nullptr ? m_pPcbWizard->GetOptions() : nullptr;
    if (options == nullptr)
        return;
    // One variable serves both ways: it goes in as the run folder from the options and, once the
    // prompt succeeds, holds the chosen file. The request keeps only its address, so it must
    // outlive the prompt.
    CString path = options->GetVekfileDir();
    QDir::setCurrent(kalvix::ui::ToQString(path));
    SFilePromptRequest request;
    request.filterId = IDS_PROFILE_FILTER;
    request.defaultExtensionId = IDS_PROFILE_EXTENSION;
    request.path = &path;
    request.open = 1;
    request.className = "CVekfile";
    request.rootPath = "Vekfiles\\Vekfile0";
    request.fixedFolder = options->GetFixVekfileDir();
    request.searchSubFolders = options->GetSearchSubVekfileDir();
    request.kindNameId = IDS_PROFILE_PROMPT_TITLE;
    request.folderKind = kFolderRunFiles;
    request.parent = this;
    request.options = options;
    // Only a run that can serve as the profile may be chosen.
    request.validator = [this](const CString& candidate) {
        // The trial run is deleted as soon as the candidate is judged; only the yes or no goes
        // back to the prompt. A run without usable probes has then already brought up its message.
        std::unique_ptr<CVekfile> trial(LoadProfileRun(candidate));
        return trial != nullptr;
    };
    if (!PromptFileName(request))
        return;
    // The validator kept no run, so the file is opened once more, just to build the display name
    // from its file name and run type. The path and name change only after this succeeds; a
    // cancelled prompt or a failed opening keeps the former choice.
    std::unique_ptr<CVekfile> run(OpenVekfile(path, 1, -1, -1));
    if (run == nullptr)
        return;
    m_strProfilePath = path;
    m_strDisplayName = BuildVekfileFileName(run->GetFilename(), run->GetRunType(), "");
    RefreshDisplay();
}

int CPcbSetupWizardSelectProfileDlg::IsPageComplete(BOOL)
{
    if (m_pPcbWizard == nullptr)
        return 1;
    CProduct* product = m_pPcbWizard->GetProduct();
    if (!m_pExisting->isChecked()) {
        // Measuring: a profile run chosen before goes.
        m_pPcbWizard->SetUsingExistingProfile(0);
        // An empty path with a null run clears the profile, and the probe count falls back to the
        // default, so nothing from an existing run chosen on an earlier visit carries over into
        // the measurement.
        m_pPcbWizard->SetProfileRun(CString(), nullptr);
        m_pPcbWizard->ApplyDefaultProbeCount();
        return 1;
    }
    CVekfile* run = LoadProfileRun(m_strProfilePath);
    // Returns before the wizard is touched, so a run that fails to load or to qualify leaves the
    // wizard's earlier state as it was and the page incomplete.
    if (run == nullptr)
        return 0;
    m_pPcbWizard->SetUsingExistingProfile(1);
    m_pPcbWizard->SetProfileRun(m_strProfilePath, run);
    if (product != nullptr)
        product->SetProbeCount(m_nProbeCount, 1);
    return 1;
}
