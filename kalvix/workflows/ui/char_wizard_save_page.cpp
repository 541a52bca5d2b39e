/*
 * Lets the user settle where the characterised oven is stored, then writes it. On the way forward
 * the name and folder come from the wizard; browsing or clicking a list entry replaces both, while
 * typing changes only the name. UpdateData runs DoDataExchange, which either fills the edit or
 * turns its text into the oven's description and m_strFileName. IsPageComplete joins folder and
 * name, asks before replacing another file and saves. The oven is fetched from the wizard at each
 * step, and without one there is nothing to fill or save.
 */
#include "kalvix/workflows/ui/char_wizard_save_page.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/industry_customizer.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/oven/characterized_oven.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "kalvix/workflows/char_oven_rules.h"
#include "kalvix/workflows/ui/char_wizard.h"
#include "kalvix/workflows/ui/char_wizard_pages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace char_wizard_save_page {
namespace {

constexpr UINT kCharSaveTitle = 1290;
constexpr UINT kCharSaveBlankName = 488;
constexpr UINT kCharSaveExtension = 489;
constexpr UINT kCharSaveReplace = 490;
constexpr UINT kCharSaveBadName = 1182;
constexpr UINT kCharSaveFilter = 361;
constexpr UINT kCharSavePattern = 362;
constexpr UINT kCharSaveDialogTitle = 1266;
// The part of a proposed name that says the oven is characterised.
constexpr UINT kCharSaveProposalLabel = 41691;
constexpr UINT kCharSaveBrowseText = 2744;
// The edit enforces this limit on entry, and both places that read the text back cut it to the
// same length.
constexpr int kCharSaveNameLimit = 254;

// Maps a base text id to its industry variant. Ids used without this call, such as
// kCharSaveBadName, are loaded as they stand.
UINT CharIndustryId(UINT id)
{
    return static_cast<UINT>(GetIndustryResourceId(static_cast<int>(id), kIndustryResourceText));
}

CGlobalOptions* CharSaveOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

CString CharOvenExtension()
{
    // An empty resource string would otherwise give files without an extension; with the fallback,
    // the name Line3 becomes Line3.ovn.
    const CString extension = LoadWizardString(kCharSaveExtension);
    return extension.IsEmpty() ? CString(".ovn") : extension;
}

}  // namespace
}  // namespace char_wizard_save_page

CCharWizardSaveDlg::CCharWizardSaveDlg(CWizard* wizard) : CWizardDlgBase(IDD_CHAR_SAVE, wizard)
{
    m_nHelpId = IDD_CHAR_SAVE;
    auto* layout = new QVBoxLayout(this);
    m_pList = new CFileListBox(this);
    AddControl(m_pList, IDC_CHAR_SAVE_LIST);
    layout->addWidget(m_pList);
    m_pName = new QLineEdit(this);
    m_pName->setMaxLength(char_wizard_save_page::kCharSaveNameLimit);
    AddControl(m_pName, IDC_CHAR_SAVE_NAME);
    layout->addWidget(m_pName);
    m_pFolderText = new QLabel(this);
    AddControl(m_pFolderText, IDC_CHAR_SAVE_FOLDER);
    layout->addWidget(m_pFolderText);
    m_pBrowse = new QPushButton(LoadWizardText(char_wizard_save_page::kCharSaveBrowseText), this);
    AddControl(m_pBrowse, IDC_CHAR_SAVE_BROWSE);
    layout->addWidget(m_pBrowse);
    layout->addStretch();
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // itemClicked answers only to the user's click, so filling the list or moving its current row
    // by code does not overwrite the name.
    connect(m_pList, &QListWidget::itemClicked, this, [this] { OnListSelection(); });
}

CString CCharWizardSaveDlg::GetPageTitle()
{
    return LoadWizardString(char_wizard_save_page::kCharSaveTitle);
}

int CCharWizardSaveDlg::OnHelp()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->ShowDialogHelp(IDD_CHAR_SAVE) : 0;
}

BOOL CCharWizardSaveDlg::OnInitDialog()
{
    using namespace char_wizard_save_page;
    CWizardDlgBase::OnInitDialog();
    CGlobalOptions* options = CharSaveOptions();
    // With a fixed oven folder the user picks from the files already there and cannot browse
    // elsewhere; otherwise the list is hidden and stays unfilled.
    if (options != nullptr && options->GetFixOvenDir()) {
        m_pBrowse->hide();
        m_pList->show();
        m_pList->Fill(options->GetOvenDir(), LoadWizardString(CharIndustryId(kCharSavePattern)),
                      options->GetSearchSubOvenDir(), true);
    } else {
        m_pBrowse->show();
        m_pList->hide();
    }
    CreateToolTips();
    // Registered empty here; ShowFolder puts the full path in whenever the folder changes.
    AddToolTip(m_pFolderText, CString());
    m_pName->setFocus();
    return TRUE;
}

void CCharWizardSaveDlg::SetFolder(const CString& folder)
{
    m_strFolder = folder;
    ShowFolder();
}

void CCharWizardSaveDlg::ShowFolder()
{
    // The label gets a version of the path that fits its width, so the tooltip carries the whole
    // one.
    kalvix::ui::SetControlText(m_pFolderText, FitPathToWindow(m_strFolder, m_pFolderText));
    UpdateToolTipText(m_pFolderText, m_strFolder);
}

void CCharWizardSaveDlg::OnActivatePage(BOOL activate, BOOL forward)
{
    CCharWizardDlg* wizard = CharWizardOf(this);
    if (wizard == nullptr)
        return;
    // Set before the early return, because leaving the page has to clear the flag as well.
    wizard->SetOnSavePage(activate ? 1 : 0);
    if (!activate)
        return;
    // Only a forward move takes the wizard's values. Any other activation keeps the name and
    // folder already chosen here.
    if (forward && wizard->GetCharacterizedOven() != nullptr) {
        m_bContinuingFile = wizard->IsContinuing();
        m_strFileName = wizard->GetCharOvenFileName();
        m_strFolder = wizard->GetCharOvenFolder();
    }
    // Calls DoDataExchange in its filling direction, so m_strFileName must be up to date by now.
    UpdateData(FALSE);
    ShowFolder();
    m_pName->setFocus();
}

void CCharWizardSaveDlg::DoDataExchange(CDataExchange* pDX)
{
    using namespace char_wizard_save_page;
    CWizardDlgBase::DoDataExchange(pDX);
    CCharWizardDlg* wizard = CharWizardOf(this);
    CCharacterizedOven* oven = wizard != nullptr ? wizard->GetCharacterizedOven() : nullptr;
    if (oven == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        // The edit shows the name without extension: Line3.ovn appears as Line3. With no file name
        // yet, a proposal is built from the oven's description or, if that is empty too, from the
        // name of the file it was loaded from.
        m_strName = RemoveFileExtension(m_strFileName);
        if (m_strName.IsEmpty()) {
            // An oven file without a name is known by its file name.
            CString identifier = oven->GetDescription();
            if (identifier.IsEmpty())
                identifier = RemoveFileExtension(GetFileNameFromPath(oven->GetFilePath()));
            m_strName = ProposeCharOvenName(identifier, LoadWizardString(kCharSaveProposalLabel));
        }
        m_pName->setText(kalvix::ui::ToQString(m_strName));
        return;
    }
    m_strName = kalvix::ui::GetControlText(m_pName).Left(kCharSaveNameLimit);
    const CString identifier = RemoveFileExtension(m_strName);
    // The typed name serves as both description and file name. Blank or unusable names are not
    // refused here but in IsPageComplete, which sets both again from the cleaned name.
    oven->SetDescription(identifier);
    m_strFileName = identifier + CharOvenExtension();
}

void CCharWizardSaveDlg::OnBrowse()
{
    using namespace char_wizard_save_page;
    CGlobalOptions* options = CharSaveOptions();
    // Serves both ways: it holds the start folder going in and the chosen file coming out. The
    // global oven folder is preferred to the page's own.
    CString path = options != nullptr ? CString(options->GetOvenDir()) : m_strFolder;
    SFilePromptRequest prompt{.filterId = CharIndustryId(kCharSaveFilter),
                              .defaultExtensionId = CharIndustryId(kCharSavePattern),
                              .path = &path,
                              .open = 0,
                              .className = "CCharacterizedOven",
                              .rootPath = "Oven",
                              .fileName = kalvix::ui::GetControlText(m_pName),
                              .kindNameId = kCharSaveDialogTitle,
                              .folderKind = kFolderOvens,
                              .parent = this,
                              .options = options};
    // A cancelled prompt leaves name and folder as they were.
    if (!PromptFileName(prompt) || path.IsEmpty())
        return;
    m_pName->setText(kalvix::ui::ToQString(RemoveFileExtension(GetFileNameFromPath(path))));
    SetFolder(GetDirectoryFromPath(path));
}

void CCharWizardSaveDlg::OnListSelection()
{
    const CString path = m_pList->GetSelectedFileName();
    if (path.IsEmpty())
        return;
    m_pName->setText(kalvix::ui::ToQString(RemoveFileExtension(GetFileNameFromPath(path))));
    // Choosing an existing file also moves the page to that file's folder, which matters when
    // subfolders are searched.
    SetFolder(GetDirectoryFromPath(path));
}

// Returns 1 only after the oven was saved. When the page is current the name is read from the edit
// and checked; otherwise the stored file name is used, and without one the page is incomplete.
int CCharWizardSaveDlg::IsPageComplete(BOOL isCurrent)
{
    using namespace char_wizard_save_page;
    CCharWizardDlg* wizard = CharWizardOf(this);
    CCharacterizedOven* oven = wizard != nullptr ? wizard->GetCharacterizedOven() : nullptr;
    if (oven == nullptr)
        return 0;
    CString name;
    if (isCurrent) {
        m_strName = kalvix::ui::GetControlText(m_pName).Left(kCharSaveNameLimit);
        int blank = 0;
        int bad = 0;
        name = CleanCharOvenName(m_strName, &blank, &bad);
        if (blank || bad) {
            // A name reported as both blank and bad gets the blank message.
            const UINT message = blank ? CharIndustryId(kCharSaveBlankName) : kCharSaveBadName;
            AfxMessageBox(LoadWizardString(message), MB_OK | MB_ICONEXCLAMATION, message);
            m_pName->setFocus();
            return 0;
        }
        oven->SetDescription(name);
        m_strFileName = name + CharOvenExtension();
    } else {
        if (m_strFileName.IsEmpty())
            return 0;
        // Removing the extension first keeps it from doubling: Line3.ovn stays Line3.ovn and Line3
        // gains .ovn.
        m_strFileName = RemoveFileExtension(m_strFileName) + CharOvenExtension();
    }
    CString folder = m_strFolder;
    AppendBackslash(folder);
    const CString path = folder + m_strFileName;
    if (QFileInfo::exists(kalvix::ui::ToQString(path))) {
        // Saving back to the file being continued needs no question. The comparison ignores case,
        // so LINE3.OVN and Line3.ovn count as the same file; any other existing file needs a Yes.
        const CString continued = wizard->GetCharOvenFolder() + wizard->GetCharOvenFileName();
        const bool same = m_bContinuingFile == 1 && path.CompareNoCase(continued) == 0;
        if (!same) {
            const UINT question = CharIndustryId(kCharSaveReplace);
            if (AfxMessageBox(LoadWizardString(question), MB_YESNO | MB_ICONEXCLAMATION, question) != IDYES)
                return 0;
        }
    }
    // Reached only when no file is replaced or the user agreed, so a refusal keeps the oven's
    // former path.
    oven->SetFilePath(path);
    return SaveOven(oven, path) ? 1 : 0;
}
