/*
 * Runs the page that names and writes the correction file. The name is held in m_fileName and the
 * folder apart from it in m_folder; a click in the file list and the browse prompt both go through
 * TakeChosenFile, which updates the two together. DoDataExchange turns the file name into a bare
 * title for the edit field and back into a name with extension. IsPageComplete joins name and
 * folder into the target path, and works on the correction that the wizard owns, so the page does
 * nothing useful until the wizard has one.
 */
#include "kalvix/workflows/ui/calibration_save_page.h"

#include "kalvix/comms/ui/offset/offset_wizard_save_page.h"
#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/calibration_offsets.h"
#include "kalvix/workflows/ui/calibration_offset_wizard.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QPushButton>

#include <filesystem>

namespace calibration_save_page {

constexpr UINT kCalibrationSaveTitle = 1196;
constexpr UINT kCalibrationSaveHelp = 5405;
constexpr UINT kCalibrationBlankName = 1199;
constexpr UINT kCalibrationBadName = 1182;
constexpr UINT kCalibrationFileExists = 1201;
constexpr UINT kCalibrationFilter = 1197;
constexpr UINT kCalibrationPattern = 1198;
constexpr UINT kCalibrationKindName = 2392;
// The extension of thermocouple correction files, the one the file is
// written with.
constexpr UINT kCalibrationExtension = 24446;

// Gives null when there are no application services, so callers must test the result before use.
CGlobalOptions* CalibrationSaveOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

}  // namespace calibration_save_page

CCalibrationWizardSave::CCalibrationWizardSave(CCalibrationOffsetWizard* wizard, const CString& filePath,
                                               const CString& folder, int editMode)
    : CWizardDlgBase(IDD, wizard), m_fileName(filePath), m_folder(folder), m_editMode(editMode)
{
    m_nHelpId = calibration_save_page::kCalibrationSaveHelp;
    m_fileList = AddCorrectionSaveControls(this, {IDC_FILES, IDC_NAME, IDC_FOLDER, IDC_BROWSE});
    auto* browse = GetDlgItemAs<QPushButton>(IDC_BROWSE);
    // m_fileList has to be assigned before this connection, because the signal is taken from it.
    connect(m_fileList, &QListWidget::itemSelectionChanged, this, [this] { OnListSelection(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

CCalibrationOffsetWizard* CCalibrationWizardSave::Wizard() const
{
    return static_cast<CCalibrationOffsetWizard*>(GetWizard());
}

BOOL CCalibrationWizardSave::OnInitDialog()
{
    using namespace calibration_save_page;
    CWizardDlgBase::OnInitDialog();
    GetDlgItem(IDC_NAME)->setFocus();
    OfferCorrectionFilesOfDefaultFolder(this, {IDC_FILES, IDC_NAME, IDC_FOLDER, IDC_BROWSE}, kCalibrationPattern);
    CreateToolTips();
    // Registers the folder label with an empty tip; ShowFolder later replaces the text with the
    // full path.
    AddToolTip(GetDlgItem(IDC_FOLDER), CString());
    return TRUE;
}

CString CCalibrationWizardSave::GetPageTitle()
{
    return LoadWizardString(calibration_save_page::kCalibrationSaveTitle);
}

int CCalibrationWizardSave::OnHelp()
{
    return CCalibrationOffsetWizard::ShowCalibrationHelp(m_nHelpId);
}

// The label gets a version of the path fitted to its width, while the tool tip carries m_folder
// unchanged, so the whole path can still be read.
void CCalibrationWizardSave::ShowFolder()
{
    QWidget* label = GetDlgItem(IDC_FOLDER);
    SetDlgItemText(IDC_FOLDER, FitPathToWindow(m_folder, label));
    UpdateToolTipText(label, m_folder);
}

void CCalibrationWizardSave::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (!activate)
        return;
    // Loads the name field from m_fileName through DoDataExchange. Leaving the page stores nothing
    // here; IsPageComplete does that.
    UpdateData(FALSE);
    GetDlgItem(IDC_NAME)->setFocus();
    ShowFolder();
}

// Without a correction the field is neither filled nor read. On loading, a path such as
// C:\cal\oven.xyz is cut down to the title "oven"; on saving, the title gets the correction
// extension and m_fileName no longer holds a directory.
void CCalibrationWizardSave::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    CCalibrationOffsetWizard* wizard = Wizard();
    if (wizard == nullptr || wizard->GetCorrection() == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate)
        m_fileTitle = RemoveFileExtension(GetFileNameFromPath(m_fileName));
    DDX_Text(pDX, IDC_NAME, m_fileTitle);
    DDV_MaxChars(pDX, m_fileTitle, kNameLimit);
    // Any extension the user typed is removed first, so that the name does not end in two.
    if (pDX->m_bSaveAndValidate)
        m_fileName = RemoveFileExtension(m_fileTitle) + LoadWizardString(calibration_save_page::kCalibrationExtension);
}

// Sets the name field directly, without a data exchange. m_fileName holds the full path until the
// next saving exchange replaces it with title and extension; the directory survives in m_folder.
void CCalibrationWizardSave::TakeChosenFile(const CString& path)
{
    m_fileName = path;
    m_folder = GetDirectoryFromPath(path);
    AppendBackslash(m_folder);
    SetDlgItemText(IDC_NAME, RemoveFileExtension(GetFileNameFromPath(path)));
    ShowFolder();
}

void CCalibrationWizardSave::OnListSelection()
{
    // Qt reports row -1 when there is no current item, for instance after the list was cleared,
    // and then there is no file to take.
    if (m_fileList->currentRow() < 0)
        return;
    TakeChosenFile(m_fileList->GetSelectedFileName());
}

void CCalibrationWizardSave::OnBrowse()
{
    using namespace calibration_save_page;
    CGlobalOptions* options = CalibrationSaveOptions();
    if (options == nullptr)
        return;
    // Serves as both input and output: it starts as the directory from the options and holds the
    // chosen file after IDOK. On any other result the page keeps its name and folder.
    CString path = options->GetVekfileDir();
    SFilePromptRequest request;
    request.filterId = kCalibrationFilter;
    request.defaultExtensionId = kCalibrationPattern;
    request.kindNameId = kCalibrationKindName;
    request.path = &path;
    request.open = 0;
    request.preview = 0;
    request.fileName = GetDlgItemText(IDC_NAME);
    request.parent = this;
    request.options = options;
    if (PromptFileName(request) == IDOK)
        TakeChosenFile(path);
}

// Returns 1 to let the wizard go on and 0 to keep the page open. With no correction there is
// nothing to write, which counts as complete.
int CCalibrationWizardSave::IsPageComplete(BOOL isCurrent)
{
    using namespace calibration_save_page;
    CCalibrationOffsetWizard* wizard = Wizard();
    CMeasurementCorrection* correction = wizard != nullptr ? wizard->GetCorrection() : nullptr;
    if (correction == nullptr)
        return 1;
    // Must run before the checks below, since it brings the typed text into m_fileTitle and
    // m_fileName. A failed exchange keeps the page open.
    if (!UpdateData(TRUE))
        return 0;
    if (isCurrent) {
        const CString title = RemoveFileExtension(m_fileTitle);
        // The blank test uses a copy without spaces: three spaces count as blank, while "Oven 3"
        // passes and keeps its space in the title.
        CString bare = title;
        bare.Remove(' ');
        UINT problem = 0;
        if (bare.IsEmpty())
            problem = kCalibrationBlankName;
        else if (!IsValidFileTitle(title))
            problem = kCalibrationBadName;
        if (problem != 0) {
            AfxMessageBox(LoadWizardString(problem), MB_OK | MB_ICONEXCLAMATION);
            GetDlgItem(IDC_NAME)->setFocus();
            return 0;
        }
        m_fileTitle = title + LoadWizardString(kCalibrationExtension);
        m_fileName = m_fileTitle;
    }
    const CString target = JoinLocalPath(m_folder, GetFileNameFromPath(m_fileName));
    // With an error_code, exists() returns false when the check itself fails instead of throwing.
    std::error_code error;
    if (std::filesystem::exists(std::string(ToLocalPath(target).GetString()), error)) {
        // In edit mode, writing back to the file being edited needs no question. This comparison
        // has to come before SetFilePath below, after which the correction's path would equal the
        // target in every case.
        const bool own = m_editMode != 0 && (target == correction->GetFilePath() || target == wizard->GetFilePath());
        if (!own && AfxMessageBox(LoadWizardString(kCalibrationFileExists), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return 0;
    }
    correction->SetFilePath(target);
    correction->CalculateCoefficients();
    if (const CMeasurementCorrection* opened = wizard->GetCorrectionAsOpened()) {
        // An attribute that is already nonzero is left alone; the comparison with the opened state
        // matters only while it is 0.
        if (m_editMode != 0 && correction->m_nAttribute == 0) {
            // Where the file goes is no change of the correction.
            CMeasurementCorrection compared(*correction);
            // The copy takes the opened path so that saving an unchanged correction under a new
            // name leaves m_nAttribute at 0.
            compared.SetFilePath(opened->GetFilePath());
            if (!compared.IsEqual(*opened, true))
                correction->m_nAttribute = 1;
        }
        if (m_editMode != 0 && wizard->IsSequentialMode())
            ClearReplacedThermocoupleUsage(*correction, *opened);
    }
    // Any result other than 1 is treated as a failed write and keeps the page open.
    return SaveMeasurementCorrection(correction, target) == 1 ? 1 : 0;
}
