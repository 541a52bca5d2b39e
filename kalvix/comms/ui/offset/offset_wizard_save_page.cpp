/*
 * Lets the user choose where one measurement correction is written, and writes it. The target is
 * kept in two parts, the folder in m_strFolder and the file in m_strFileText; the file list and
 * the browse prompt set both, while typing changes the name alone. IsPageComplete does the work of
 * moving on: it reads the edit, checks the name, asks before replacing another file and saves the
 * wizard's current correction. GetNextChoice advances the wizard to its next certificate, so it
 * has to come after that save. The control layout and the file list setup are free functions that
 * take the control ids, so they don't depend on this page class.
 */
#include "kalvix/comms/ui/offset/offset_wizard_save_page.h"

#include "kalvix/comms/ui/offset/logger_measurement_offset_wizard.h"
#include "kalvix/comms/ui/offset/offset_wizard_pages.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/print_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/ui/command.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace offset_wizard_save_page {

constexpr UINT kSaveTitle = 1337;
constexpr UINT kSaveHelp = 3310;
constexpr UINT kBlankName = 1338;
constexpr UINT kBadName = 1182;
constexpr UINT kShownExtension = 1339;
constexpr UINT kExistsQuestion = 1340;
constexpr UINT kSaveFilter = 1342;
// Serves twice: behind a "*" as the pattern of the file list, and as the default extension of the
// browse prompt. With ".lcf" the list shows "*.lcf".
constexpr UINT kSavePattern = 1159;
constexpr UINT kSaveEditExtension = 1200;
constexpr UINT kSaveKindName = 2422;
constexpr int kPrintCorrectionReport = 16;
constexpr int kSaveNameLimit = 254;

// Null when there are no application services or they have no options, so each caller checks
// before use.
CGlobalOptions* SaveOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

}  // namespace offset_wizard_save_page

// Puts a new vertical layout on the page, which therefore must not have one yet. The page is the
// Qt parent of the controls and deletes them.
CFileListBox* AddCorrectionSaveControls(CWizardDlgBase* page, const SCorrectionSaveControlIds& ids)
{
    auto* layout = new QVBoxLayout(page);
    auto* files = new CFileListBox(page);
    page->AddControl(files, ids.files);
    layout->addWidget(files, 1);
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(page);
    name->setMaxLength(offset_wizard_save_page::kSaveNameLimit);
    page->AddControl(name, ids.name);
    form->addRow(QStringLiteral("File name:"), name);
    auto* folderText = new QLabel(page);
    page->AddControl(folderText, ids.folder);
    form->addRow(QStringLiteral("Folder:"), folderText);
    layout->addLayout(form);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), page);
    page->AddControl(browse, ids.browse);
    layout->addWidget(browse, 0, Qt::AlignLeft);
    return files;
}

// Offers either the list or the browse button, not both. Without options the folder counts as not
// fixed and the button stays.
void OfferCorrectionFilesOfDefaultFolder(CWizardDlgBase* page, const SCorrectionSaveControlIds& ids, UINT patternId)
{
    CGlobalOptions* options = offset_wizard_save_page::SaveOptions();
    const bool fixed = options != nullptr && options->GetFixVekfileDir() != 0;
    auto* files = page->GetDlgItemAs<CFileListBox>(ids.files);
    page->GetDlgItem(ids.browse)->setVisible(!fixed);
    if (files == nullptr)
        return;
    files->setVisible(fixed);
    if (fixed) {
        // Filling the list and clearing its row could emit itemSelectionChanged, and
        // OnListSelection would then replace the name and folder the page was opened with.
        const QSignalBlocker quiet(files);
        files->Fill(options->GetVekfileDir(), CString("*") + LoadWizardString(patternId),
                    options->GetSearchSubVekfileDir(), true, "");
        // Row -1 is what OnListSelection takes as nothing chosen, so no listed file is
        // preselected.
        files->setCurrentRow(-1);
    }
}

CLoggerMeasurementWizardSave::CLoggerMeasurementWizardSave(CLoggerMeasurementOffsetWizard* wizard,
                                                           const CString& folder, const CString& filePath, int editing)
    : CWizardDlgBase(IDD, wizard), m_strFileText(filePath), m_strFolder(folder), m_bEditing(editing)
{
    m_nHelpId = offset_wizard_save_page::kSaveHelp;
    m_files = AddCorrectionSaveControls(this, {IDC_FILES, IDC_NAME, IDC_FOLDER, IDC_BROWSE});
    // The cast holds because AddCorrectionSaveControls has just given the page a QVBoxLayout;
    // Print goes below its controls.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* browse = GetDlgItemAs<QPushButton>(IDC_BROWSE);
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    AddControl(print, IDC_PRINT);
    layout->addWidget(print, 0, Qt::AlignLeft);
    connect(m_files, &QListWidget::itemSelectionChanged, this, [this] { OnListSelection(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
}

CLoggerMeasurementOffsetWizard* CLoggerMeasurementWizardSave::Wizard() const
{
    return static_cast<CLoggerMeasurementOffsetWizard*>(GetWizard());
}

BOOL CLoggerMeasurementWizardSave::OnInitDialog()
{
    using namespace offset_wizard_save_page;
    CWizardDlgBase::OnInitDialog();
    GetDlgItem(IDC_NAME)->setFocus();
    OfferCorrectionFilesOfDefaultFolder(this, {IDC_FILES, IDC_NAME, IDC_FOLDER, IDC_BROWSE}, kSavePattern);
    GetDlgItem(IDC_PRINT)->setVisible(m_bEditing != 0);
    return TRUE;
}

CString CLoggerMeasurementWizardSave::GetPageTitle()
{
    return LoadWizardString(offset_wizard_save_page::kSaveTitle);
}

int CLoggerMeasurementWizardSave::OnHelp()
{
    return ShowOffsetWizardHelp(offset_wizard_save_page::kSaveHelp);
}

int CLoggerMeasurementWizardSave::HideFinish()
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    return wizard != nullptr && !wizard->IsLastCertificate() ? 1 : 0;
}

// Not a plain query: each call moves the wizard on by one certificate. The last-one test is taken
// before the increment, so with two certificates the first call returns 0 and the second 1.
int CLoggerMeasurementWizardSave::GetNextChoice()
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    if (wizard == nullptr)
        return 0;
    const bool wasLast = wizard->IsLastCertificate();
    ++wizard->m_nCurrentCertificate;
    return wasLast ? 1 : 0;
}

void CLoggerMeasurementWizardSave::ShowFolder()
{
    // A long folder is shortened to fit; the tooltip keeps it whole.
    SetDlgItemText(IDC_FOLDER, FitPathToWindow(m_strFolder, GetDlgItem(IDC_FOLDER)));
    GetDlgItem(IDC_FOLDER)->setToolTip(kalvix::ui::ToQString(m_strFolder));
}

void CLoggerMeasurementWizardSave::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    if (!activate || wizard == nullptr)
        return;
    // From the second certificate on the name starts blank, so the file just written is not
    // offered again. The folder is kept. UpdateData(FALSE) must follow, since it fills the edit
    // from this text.
    if (wizard->m_nCurrentCertificate > 0)
        m_strFileText.Empty();
    UpdateData(FALSE);
    GetDlgItem(IDC_NAME)->setFocus();
    ShowFolder();
    wizard->EnableNext(!wizard->IsLastCertificate());
    if (wizard->IsLastCertificate()) {
        wizard->ShowFinish(TRUE);
        wizard->EnableFinish(TRUE);
    }
}

void CLoggerMeasurementWizardSave::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) {
        // The edit shows neither folder nor extension: "/data/own.lcf" appears as "own".
        m_strName = RemoveFileExtension(GetFileNameFromPath(m_strFileText));
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDV_MaxChars(pDX, m_strName, offset_wizard_save_page::kSaveNameLimit);
        return;
    }
    DDX_Text(pDX, IDC_NAME, m_strName);
    // A typed extension is removed before the standard one is added, so "own" and "own.lcf" both
    // give "own.lcf".
    m_strFileText = RemoveFileExtension(m_strName) + LoadWizardString(offset_wizard_save_page::kSaveEditExtension);
}

void CLoggerMeasurementWizardSave::OnListSelection()
{
    if (m_files->currentRow() < 0)
        return;
    m_strFileText = m_files->GetSelectedFileName();
    UpdateData(FALSE);
    m_strFolder = GetDirectoryFromPath(m_strFileText);
    ShowFolder();
}

void CLoggerMeasurementWizardSave::OnBrowse()
{
    using namespace offset_wizard_save_page;
    CGlobalOptions* options = SaveOptions();
    if (options == nullptr)
        return;
    // Goes in as the default folder and comes back as the chosen file. On cancel the function
    // returns before any member is changed.
    CString path = options->GetVekfileDir();
    SFilePromptRequest request;
    request.filterId = kSaveFilter;
    request.defaultExtensionId = kSavePattern;
    request.kindNameId = kSaveKindName;
    request.path = &path;
    request.open = 0;
    request.preview = 0;
    // Read straight from the edit, because m_strName holds only what the last data exchange put
    // there.
    request.fileName = kalvix::ui::ToCString(qobject_cast<QLineEdit*>(GetDlgItem(IDC_NAME))->text());
    request.parent = this;
    request.options = options;
    if (PromptFileName(request) != IDOK)
        return;
    m_strFileText = path;
    UpdateData(FALSE);
    m_strFolder = GetDirectoryFromPath(path);
    ShowFolder();
}

void CLoggerMeasurementWizardSave::OnPrint()
{
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CGlobalOptions* options = offset_wizard_save_page::SaveOptions();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCurrentCorrection() : nullptr;
    if (correction == nullptr || options == nullptr)
        return;
    // A copy, so the print queued below does not depend on the wizard's own correction, which may
    // change or go before the command runs.
    options->GetPrintOptions().SetMeasurementCorrection(new CMeasurementCorrection(*correction));
    // This one print only: the report type the user prints runs with stays
    // as it was.
    options->GetPrintOptions().JobReportType = offset_wizard_save_page::kPrintCorrectionReport;
    // The document prints it once the click is over.
    QTimer::singleShot(0, qApp, [] { CCommandRouter::Instance().Execute(ID_PRINT_FROM_TOOLBAR); });
}

// Checks and saves in one go: 0 keeps the user on the page, after a bad name, a No to overwriting
// or a failed write. With no correction to write it returns 1.
int CLoggerMeasurementWizardSave::IsPageComplete(BOOL /*isCurrent*/)
{
    using namespace offset_wizard_save_page;
    if (!UpdateData(TRUE))
        return 0;
    CLoggerMeasurementOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCurrentCorrection() : nullptr;
    if (correction == nullptr)
        return 1;
    CString name = RemoveFileExtension(m_strName);
    // Trimmed just for the blank test, so "   " is refused as empty while spaces around a real
    // name are kept.
    CString bare = name;
    bare.Trim();
    UINT problem = 0;
    if (bare.IsEmpty())
        problem = kBlankName;
    else if (!IsValidFileTitle(name))
        problem = kBadName;
    if (problem != 0) {
        AfxMessageBox(LoadWizardString(problem), MB_OK | MB_ICONEXCLAMATION);
        GetDlgItem(IDC_NAME)->setFocus();
        return 0;
    }
    m_strName = name + LoadWizardString(kShownExtension);
    m_strFileText = m_strName;
    const CString target = JoinLocalPath(m_strFolder, m_strFileText);
    // With an error code the test does not throw; if the path can't be examined it counts as not
    // existing and no question is asked.
    std::error_code error;
    if (std::filesystem::exists(std::string(ToLocalPath(target).GetString()), error)) {
        // Both paths count as the user's own file: after saving as other.lcf the correction points
        // there, yet the wizard's starting path own.lcf may still be replaced without a question.
        const bool own = wizard->m_bEditing &&
                         (target == correction->GetFilePath() || target == wizard->m_strFilePath);
        if (!own && AfxMessageBox(LoadWizardString(kExistsQuestion), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return 0;
    }
    correction->SetFilePath(target);
    correction->m_nLoggerCorrection = 1;
    // Done before the save so that the coefficients belong to the readings as they now stand.
    correction->CalculateCoefficients();
    // The flag is set before writing, so it reaches the file. Once it is nonzero no comparison is
    // needed.
    if (wizard->m_bEditing && wizard->m_pUnedited && correction->m_nAttribute == 0) {
        // Where the file goes is no edit of the correction.
        CMeasurementCorrection compared(*correction);
        compared.SetFilePath(wizard->m_pUnedited->GetFilePath());
        if (!compared.IsEqual(*wizard->m_pUnedited, true))
            correction->m_nAttribute = 1;
    }
    return SaveLoggerCorrectionFactors(correction, target) ? 1 : 0;
}
