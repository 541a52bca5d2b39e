/*
 * Saves a run from a wizard page. Entering the page forwards loads a freshly proposed name through
 * DoDataExchange; a pick in the list or the file dialog then replaces name and folder together in
 * TakeChosenFile. IsPageComplete reads the name back, checks it, asks before overwriting and hands
 * the run to a saver function shared by the pages of this class. The page borrows the run and the
 * saved flag, so both must outlive it.
 */
#include "kalvix/wizard/ui/wizard_save_vekfile_page.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/model/probes/zoom.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/wizard/ui/wizard_save_dlg.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"
#include "platform/afx/system_path.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr UINT IDS_SAVE_RUN_TITLE = 2534;
constexpr UINT IDS_UNTITLED_PROCESS = 149;

// Fixes the remaining arguments of SaveVekfileVerified so that it fits the two-parameter RunSaver
// form.
int SaveRunVerified(CVekfile* run, QWidget* parent)
{
    return SaveVekfileVerified(run, 0, 0, 12, parent, 1);
}

// Keeps the saver in a function-local static, created on first use, and returns it by reference so
// that SetRunSaver can replace it for all pages at once.
CWizardSaveVekfileDlg::RunSaver& RunSaverFunction()
{
    static CWizardSaveVekfileDlg::RunSaver saver = &SaveRunVerified;
    return saver;
}

} // namespace

CWizardSaveVekfileDlg::CWizardSaveVekfileDlg(CWizard* wizard, const CString& folder)
    : CWizardDlgBase(IDD_WIZARD_SAVE_RUN, wizard), m_strFolder(folder)
{
    m_nHelpId = IDD_WIZARD_SAVE_RUN;
    auto* layout = new QVBoxLayout(this);
    m_pName = new QLineEdit(this);
    m_pName->setMaxLength(254);
    m_pFolder = new QLabel(this);
    m_pBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    m_pList = new CFileListBox(this);
    AddControl(m_pName, IDC_SAVE_RUN_NAME);
    AddControl(m_pFolder, IDC_SAVE_RUN_FOLDER);
    AddControl(m_pBrowse, IDC_SAVE_RUN_BROWSE);
    AddControl(m_pList, IDC_SAVE_RUN_LIST);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pName);
    layout->addWidget(m_pFolder);
    layout->addWidget(m_pBrowse);
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_pList, &QListWidget::currentRowChanged, this, [this] {
        const CString path = m_pList->GetSelectedFileName();
        // Clearing the selection fires this handler too; the empty path then leaves the typed name
        // alone.
        if (!path.IsEmpty())
            TakeChosenFile(path);
    });
}

CWizardSaveVekfileDlg::~CWizardSaveVekfileDlg() = default;

void CWizardSaveVekfileDlg::SetRunSaver(RunSaver saver)
{
    // An empty function falls back to the default, so IsPageComplete can call the saver without
    // testing it.
    RunSaverFunction() = saver ? std::move(saver) : RunSaver(&SaveRunVerified);
}

CString CWizardSaveVekfileDlg::GetPageTitle()
{
    return LoadWizardString(IDS_SAVE_RUN_TITLE);
}

CString CWizardSaveVekfileDlg::ProposeName() const
{
    CString name;
    const CProcessFile* process = m_pRun ? m_pRun->GetProcessFile() : nullptr;
    if (process) {
        const CString processName = process->GetProcessName();
        if (processName == LoadWizardString(IDS_UNTITLED_PROCESS))
            name = LoadWizardString(IDS_UNNAMED_PROCESS);
        else
            name = RemoveFileExtension(GetFileNameFromPath(processName));
    }
    // The time is written with a dash because Windows allows no colon in a file name. Without a
    // process the name is this part alone, leading blank included.
    name += kalvix::ui::ToCString(QDateTime::currentDateTime().toString(QStringLiteral(" yyyy-MM-dd HH-mm")));
    return name;
}

void CWizardSaveVekfileDlg::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    // Each load proposes the name anew, so UpdateData(FALSE) discards whatever was typed or picked
    // before.
    if (!pDX->m_bSaveAndValidate)
        m_strFileName = ProposeName();
    DDX_Text(pDX, IDC_SAVE_RUN_NAME, m_strFileName);
    DDV_MaxChars(pDX, m_strFileName, 254);
}

BOOL CWizardSaveVekfileDlg::OnInitDialog()
{
    CWizardDlgBase::OnInitDialog();
    m_pName->setFocus();
    const CGlobalOptions* options = GetProgramOptions();
    const bool fixed = options && options->GetFixVekfileDir();
    m_pBrowse->setVisible(!fixed);
    m_pList->setVisible(fixed);
    if (fixed) {
        // The run-file folder is fixed: the user picks a name among its files.
        const QSignalBlocker quiet(m_pList);
        m_pList->Fill(options->GetVekfileDir(), LoadStringText(IDS_RUN_FILE_PATTERN).c_str(),
                      options->GetSearchSubVekfileDir(), true);
        // With no current row, a click on even the first file counts as a change and reaches
        // TakeChosenFile. The blocker above keeps the filling itself from doing so.
        m_pList->setCurrentRow(-1);
    }
    CreateToolTips();
    AddToolTip(m_pFolder, m_strFolder);
    return TRUE;
}

void CWizardSaveVekfileDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    // Coming back to the page skips the reload, which would replace the user's name with a new
    // proposal.
    if (!activate || !forward)
        return;
    UpdateData(FALSE);
    m_pName->selectAll();
    m_pName->setFocus();
    UpdateFolderDisplay();
}

void CWizardSaveVekfileDlg::UpdateFolderDisplay()
{
    ShowSaveFolder(this, m_pFolder, m_strFolder);
}

void CWizardSaveVekfileDlg::TakeChosenFile(const CString& path)
{
    m_strFileName = RemoveFileExtension(GetFileNameFromPath(path));
    m_strFolder = GetDirectoryFromPath(path);
    // The edit is set directly, since UpdateData(FALSE) would run DoDataExchange and put the
    // proposed name over the chosen one.
    m_pName->setText(kalvix::ui::ToQString(m_strFileName));
    UpdateFolderDisplay();
}

void CWizardSaveVekfileDlg::OnBrowse()
{
    CString extension(LoadStringText(IDS_RUN_FILE_EXTENSION));
    extension.Remove('.');
    // No overwrite prompt is requested here, as IsPageComplete asks for an existing path however
    // it was chosen.
    CFileDialog dialog(FALSE, extension, m_strFileName, OFN_HIDEREADONLY, nullptr, this);
    dialog.SetInitialFolder(m_strFolder);
    if (dialog.DoModal() == IDOK)
        TakeChosenFile(dialog.GetPathName());
}

int CWizardSaveVekfileDlg::IsPageComplete(BOOL isCurrent)
{
    if (!UpdateData(TRUE))
        return 0;
    if (!GetWizard() || !m_pRun)
        return 1;
    CString name = m_strFileName;
    if (isCurrent) {
        name = RemoveFileExtension(name);
        // The trimmed copy serves only the test for a blank name; the file name itself keeps its
        // outer blanks.
        CString trimmed = name;
        trimmed.Trim();
        const UINT refusal = trimmed.IsEmpty() ? IDS_SAVE_RUN_NAME_EMPTY
                             : !IsValidFileTitle(name) ? IDS_SAVE_NAME_INVALID
                                                       : 0;
        if (refusal) {
            AfxMessageBox(LoadWizardString(refusal), MB_ICONEXCLAMATION);
            m_pName->setFocus();
            return 0;
        }
        name += LoadStringText(IDS_RUN_FILE_EXTENSION).c_str();
    }
    const CString path = JoinLocalPath(m_strFolder, name);
    if (kalvix::afx::PathExists(path) &&
        AfxMessageBox(LoadWizardString(IDS_SAVE_RUN_OVERWRITE), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The saver receives only the run and a parent window, so the path has to be in the run before
    // the call. It stays there even when the save fails.
    m_pRun->SetFilename(path);
    m_pRun->SetHasFilename(0);
    if (m_pRun->HasFullZoom()) {
        m_pRun->SetUserZoom(m_pRun->GetFullZoom());
        m_pRun->SetZoomMode(0);
        m_pRun->UpdateFullZoom();
    }
    if (m_prepareForSave)
        m_prepareForSave(m_pRun);
    // A failed save does not keep the page; only the saved flag stays clear.
    if (RunSaverFunction()(m_pRun, this) && m_pSaved)
        *m_pSaved = 1;
    QApplication::restoreOverrideCursor();
    return 1;
}
