/*
 * Runs a four-page wizard that settles which process file the downloads use and which prefix the
 * run files get. RunDownloadPlusWizard copies a request into a wizard on the stack, shows it
 * modally and copies the settings back on IDOK. The wizard object holds the shared state: the
 * process-file and prefix pages load from it when activated and store into it only when left
 * forwards, so going back drops unsaved edits. The process-file page may also set the prefix that
 * the prefix page then shows.
 */
#include "kalvix/app/ui/downloads/download_plus_wizard.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/comms/download_plus_names.h"
#include "kalvix/comms/layer/logger_link.h"
#include "kalvix/controls/ui/displays/static_displays.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <ctime>
#include <memory>

namespace download_plus_wizard {

constexpr UINT kCaptionString = 1570;
constexpr UINT kIntroductionTitle = 2617;
constexpr UINT kProcessFileTitle = 2618;
constexpr UINT kPrefixTitle = 2619;
constexpr UINT kCompletionTitle = 2620;
constexpr UINT kNotAProcessFileString = 2622;
constexpr UINT kInvalidFileTitleString = 146;
constexpr UINT kProcessFileFilterString = 485;
constexpr UINT kProcessFileKindString = 368;
constexpr UINT kCompletionBitmap = 3031;
// Length handed to CompactPath for the path labels; the stored paths stay whole.
constexpr int kShownPathLength = 55;

// Page numbers count from 1 in the order of the AddPage calls in CreatePages, while GetPage counts
// from 0.
constexpr int kPageIntroduction = 1;
constexpr int kPageProcessFile = 2;
constexpr int kPagePrefix = 3;
constexpr int kPageCompletion = 4;

// CompactPath shortens its argument in place, hence the copy. The result is for display and may no
// longer name a file.
CString Compacted(const CString& path)
{
    CString shown = path;
    CompactPath(shown, kShownPathLength);
    return shown;
}

// Reads the whole file into a temporary object that is then thrown away, so each call costs a full
// load. An empty path fails without trying.
bool LoadsAsProcessFile(const CString& path)
{
    if (path.IsEmpty())
        return false;
    CProcessFile file;
    return LoadProcessFile(&file, path, 0, 0) != 0;
}

// The application's process set-up wizard on a new process file with an
// empty oven; the file's path when the user finished it.
CString NewProcessFileThroughTheApplication()
{
    // The object lives only until this function returns: the request borrows it, and the caller
    // gets just the path.
    auto file = std::make_unique<CProcessFile>();
    file->SetOven(new COven, 1);
    file->SetOwnsOven(1);
    SProcessSetupWizardRequest request;
    request.file = file.get();
    // An empty optional from Run counts as a cancel. The empty string returned then tells
    // OnNewProcessFile to change nothing.
    if (CCommandRunners::Run(request).value_or(IDCANCEL) != IDOK)
        return CString();
    return file->GetProcessName();
}

// An id of 0 gives plain text that is not registered as a control. With another id the page must
// really be a CDialog, because the cast is unchecked.
QLabel* AddText(QWidget* page, QVBoxLayout* layout, const QString& text, int id)
{
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    if (id != 0)
        static_cast<CDialog*>(page)->AddControl(label, id);
    layout->addWidget(label);
    return label;
}

} // namespace download_plus_wizard

// The run folder stays empty when the services or their options are missing. The default for
// m_newProcessFile is set here, so a caller can replace it before the wizard is shown.
CDownloadPlusWizard::CDownloadPlusWizard(QWidget* parent) : CWizard(IDD_DOWNLOAD_PLUS_WIZARD, parent, 20, -1)
{
    SetTitlePrefix(LoadWizardString(download_plus_wizard::kCaptionString));
    m_bShowSubHeader = 1;
    if (IAppServices* services = GetAppServices())
        if (CGlobalOptions* options = services->GetGlobalOptions())
            m_strRunFolder = options->GetVekfileDir();
    m_newProcessFile = download_plus_wizard::NewProcessFileThroughTheApplication;
}

// The order of these calls gives the pages their numbers. A page inserted in the middle shifts the
// later ones, and the kPage constants must follow.
int CDownloadPlusWizard::CreatePages()
{
    SetDefaultPicture(GetCommsPageResourceId());
    AddPage(new CDownloadPlusWizardIntroduction(this), IDD_DOWNLOAD_PLUS_INTRODUCTION);
    AddPage(new CDownloadPlusWizardSelectProcessFile(this), IDD_DOWNLOAD_PLUS_PROCESS_FILE);
    AddPage(new CDownloadPlusWizardFilenamePrefix(this), IDD_DOWNLOAD_PLUS_PREFIX);
    AddPage(new CDownloadPlusWizardCompletion(this), IDD_DOWNLOAD_PLUS_COMPLETION);
    return 1;
}

// The process-file page has two ways on: its GetNextChoice returns 0 for the first target and 1
// for the second. Mode 0 therefore runs 1, 2, 4, and modes 1 and 2 run 1, 2, 3, 4. The -1 ends the
// sequence.
int CDownloadPlusWizard::DefineSequence()
{
    using namespace download_plus_wizard;
    SetNextPage(kPageIntroduction, kPageProcessFile);
    SetNextPages2(kPageProcessFile, kPagePrefix, kPageCompletion);
    SetNextPage(kPagePrefix, kPageCompletion);
    SetNextPage(kPageCompletion, -1);
    SetShowSequenceNumber(0);
    return 1;
}

// ---- introduction

CDownloadPlusWizardIntroduction::CDownloadPlusWizardIntroduction(CWizard* wizard)
    : CWizardDlgBase(IDD_DOWNLOAD_PLUS_INTRODUCTION, wizard)
{
    m_nHelpId = IDD_DOWNLOAD_PLUS_INTRODUCTION;
    auto* layout = new QVBoxLayout(this);
    download_plus_wizard::AddText(this, layout,
                                  QStringLiteral("Download-plus downloads every run of the logger with one command, "
                                                 "names each run file, saves and prints it."),
                                  0);
    layout->addStretch();
}

CString CDownloadPlusWizardIntroduction::GetPageTitle()
{
    return LoadWizardString(download_plus_wizard::kIntroductionTitle);
}

// ---- process file

CDownloadPlusWizardSelectProcessFile::CDownloadPlusWizardSelectProcessFile(CDownloadPlusWizard* wizard)
    : CWizardDlgBase(IDD_DOWNLOAD_PLUS_PROCESS_FILE, wizard), m_pWizard(wizard)
{
    m_nHelpId = IDD_DOWNLOAD_PLUS_PROCESS_FILE;
    auto* layout = new QVBoxLayout(this);
    // The three radio buttons share this page as parent, so Qt keeps them exclusive: checking one
    // unchecks the others. SelectMode relies on that and only ever checks.
    m_pEvery = new QRadioButton(QStringLiteral("Choose a process file at every download"), this);
    AddControl(m_pEvery, IDC_DOWNLOAD_PLUS_CHOOSE_EVERY_TIME);
    m_pFixed = new QRadioButton(QStringLiteral("Always use this process file"), this);
    AddControl(m_pFixed, IDC_DOWNLOAD_PLUS_FIXED_FILE);
    m_pPath = new QLabel(this);
    AddControl(m_pPath, IDC_DOWNLOAD_PLUS_PATH);
    m_pBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    AddControl(m_pBrowse, IDC_DOWNLOAD_PLUS_BROWSE);
    m_pNew = new QPushButton(QStringLiteral("New process file..."), this);
    AddControl(m_pNew, IDC_DOWNLOAD_PLUS_NEW_FILE);
    m_pNone = new QRadioButton(QStringLiteral("Use no process file"), this);
    AddControl(m_pNone, IDC_DOWNLOAD_PLUS_NO_FILE);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pEvery, m_pFixed, m_pPath, m_pBrowse, m_pNew, m_pNone})
        layout->addWidget(widget);
    layout->addStretch();
    // toggled fires for the button going off as well as for the one going on. Acting only on "on"
    // lets the newly chosen button alone decide the state of Browse. The New button needs no such
    // handling, as it switches to the fixed file itself.
    connect(m_pEvery, &QRadioButton::toggled, this, [this](bool on) { if (on) m_pBrowse->setEnabled(false); });
    connect(m_pNone, &QRadioButton::toggled, this, [this](bool on) { if (on) m_pBrowse->setEnabled(false); });
    connect(m_pFixed, &QRadioButton::toggled, this, [this](bool on) { if (on) m_pBrowse->setEnabled(true); });
    connect(m_pBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(m_pNew, &QPushButton::clicked, this, [this] { OnNewProcessFile(); });
}

CString CDownloadPlusWizardSelectProcessFile::GetPageTitle()
{
    return LoadWizardString(download_plus_wizard::kProcessFileTitle);
}

// A mode other than 1 or 2 selects "every download". Browse is set directly as well, because
// toggled is not emitted when the button was already checked.
void CDownloadPlusWizardSelectProcessFile::SelectMode(int mode)
{
    QRadioButton* button = mode == 1 ? m_pFixed : mode == 2 ? m_pNone : m_pEvery;
    button->setChecked(true);
    m_pBrowse->setEnabled(mode == 1);
}

// Also returns 2 when no button is checked, which is the state between the constructor and the
// first SelectMode.
int CDownloadPlusWizardSelectProcessFile::GetSelectedMode() const
{
    return m_pEvery->isChecked() ? 0 : m_pFixed->isChecked() ? 1 : 2;
}

// m_strPath keeps the full path for checking and storing; the label gets the short form and the
// tooltip the whole one.
void CDownloadPlusWizardSelectProcessFile::SetPath(const CString& path)
{
    m_strPath = path;
    m_pPath->setText(kalvix::ui::ToQString(download_plus_wizard::Compacted(path)));
    m_pPath->setToolTip(kalvix::ui::ToQString(path));
}

// Gives the label's text, possibly shortened; GetPath has the usable path.
CString CDownloadPlusWizardSelectProcessFile::GetShownPath() const
{
    return kalvix::ui::ToCString(m_pPath->text());
}

// Reloads on entry from either side, so coming back from a later page shows what the last forward
// leave stored.
void CDownloadPlusWizardSelectProcessFile::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (!activate)
        return;
    SetPath(m_pWizard->GetProcessFile());
    SelectMode(m_pWizard->m_nMode);
}

int CDownloadPlusWizardSelectProcessFile::GetNextChoice()
{
    return m_pEvery->isChecked() ? 1 : 0;
}

// The file is loaded only in fixed mode; a missing or unreadable path left over from another mode
// does not hold the user here.
int CDownloadPlusWizardSelectProcessFile::IsPageComplete(BOOL /*isCurrent*/)
{
    if (!m_pFixed->isChecked() || download_plus_wizard::LoadsAsProcessFile(m_strPath))
        return 1;
    AfxMessageBox(LoadWizardString(download_plus_wizard::kNotAProcessFileString), MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

int CDownloadPlusWizardSelectProcessFile::OnLeavePage(BOOL forward)
{
    if (!forward)
        return 0;
    const int mode = GetSelectedMode();
    m_pWizard->m_nMode = mode;
    m_pWizard->SetProcessFile(m_strPath);
    // Only the fixed file names the prefix: "Line A.pro" gives "Line A". This replaces the
    // wizard's prefix at each forward leave, whereas modes 0 and 2 leave it as it was.
    if (mode == 1)
        m_pWizard->SetPrefix(DownloadPlusPrefixOfProcessFile(m_strPath));
    return 0;
}

// The path variable goes in as the start folder, empty without options, and comes out as the
// picked file. A cancelled prompt or a file that does not load leaves the page's path unchanged.
void CDownloadPlusWizardSelectProcessFile::OnBrowse()
{
    IAppServices* services = GetAppServices();
    CGlobalOptions* options = services != nullptr ? services->GetGlobalOptions() : nullptr;
    CString path = options != nullptr ? options->GetProcessDir() : CString();
    SFilePromptRequest request;
    request.filterId = download_plus_wizard::kProcessFileFilterString;
    request.kindNameId = download_plus_wizard::kProcessFileKindString;
    request.fixedFolder = options != nullptr ? options->GetFixProcessDir() : 0;
    request.searchSubFolders = options != nullptr ? options->GetSearchSubProcessDir() : 0;
    request.path = &path;
    request.open = 1;
    request.className = "CProcessFile";
    request.rootPath = "ProcessFile";
    request.folderKind = kFolderProcessFiles;
    request.parent = this;
    if (PromptFileName(request) && download_plus_wizard::LoadsAsProcessFile(path))
        SetPath(path);
}

// On success the page switches to the fixed file, but the wizard itself learns of it only in
// OnLeavePage.
void CDownloadPlusWizardSelectProcessFile::OnNewProcessFile()
{
    if (!m_pWizard->m_newProcessFile)
        return;
    const CString path = m_pWizard->m_newProcessFile();
    if (path.IsEmpty())
        return;
    SetPath(path);
    SelectMode(1);
}

// ---- prefix

CDownloadPlusWizardFilenamePrefix::CDownloadPlusWizardFilenamePrefix(CDownloadPlusWizard* wizard)
    : CWizardDlgBase(IDD_DOWNLOAD_PLUS_PREFIX, wizard), m_pWizard(wizard)
{
    m_nHelpId = IDD_DOWNLOAD_PLUS_PREFIX;
    auto* layout = new QVBoxLayout(this);
    m_pFolder = download_plus_wizard::AddText(this, layout, QString(), IDC_DOWNLOAD_PLUS_FOLDER);
    m_pPrefix = new QLineEdit(this);
    m_pPrefix->setMaxLength(kDownloadPlusPrefixLength);
    AddControl(m_pPrefix, IDC_DOWNLOAD_PLUS_PREFIX);
    layout->addWidget(m_pPrefix);
    m_pExample = download_plus_wizard::AddText(this, layout, QString(), IDC_DOWNLOAD_PLUS_EXAMPLE);
    layout->addStretch();
    // textChanged also fires for setText, so the example follows typing and code alike. The
    // connection is made once m_pExample exists, because UpdateExample writes to it.
    connect(m_pPrefix, &QLineEdit::textChanged, this, [this] { UpdateExample(); });
}

CString CDownloadPlusWizardFilenamePrefix::GetPageTitle()
{
    return LoadWizardString(download_plus_wizard::kPrefixTitle);
}

void CDownloadPlusWizardFilenamePrefix::OnActivatePage(BOOL activate, BOOL /*forward*/)
{
    if (!activate)
        return;
    m_pPrefix->setText(kalvix::ui::ToQString(m_pWizard->GetPrefix().Left(kDownloadPlusPrefixLength)));
    m_pFolder->setText(kalvix::ui::ToQString(download_plus_wizard::Compacted(m_pWizard->m_strRunFolder)));
    // Needed although setText is connected to the example: textChanged is not emitted when the
    // text stays the same. An empty prefix on the first visit would otherwise leave the example
    // blank.
    UpdateExample();
    m_pPrefix->setFocus();
}

// Builds the name from the edit's text and the time of this call. The default prefix is passed
// along for an empty edit.
void CDownloadPlusWizardFilenamePrefix::UpdateExample()
{
    const CString defaultPrefix = LoadWizardString(kDownloadPlusDefaultPrefixString);
    m_pExample->setText(kalvix::ui::ToQString(
        DownloadPlusExampleName(kalvix::ui::ToCString(m_pPrefix->text()), defaultPrefix, std::time(nullptr))));
}

CString CDownloadPlusWizardFilenamePrefix::GetExampleText() const
{
    return kalvix::ui::ToCString(m_pExample->text());
}

// Checks only in the save direction, since OnActivatePage fills the edit. An empty prefix passes,
// as the default one covers it; "Line/1" gets the message and keeps the page. PrepareEditCtrl
// comes before the checks so that a failure is tied to this edit.
void CDownloadPlusWizardFilenamePrefix::DoDataExchange(CDataExchange* pDX)
{
    CWizardDlgBase::DoDataExchange(pDX);
    CString prefix = kalvix::ui::ToCString(m_pPrefix->text());
    if (!pDX->m_bSaveAndValidate)
        return;
    pDX->PrepareEditCtrl(IDC_DOWNLOAD_PLUS_PREFIX);
    DDV_MaxChars(pDX, prefix, kDownloadPlusPrefixLength);
    if (!prefix.IsEmpty() && !IsValidFileTitle(static_cast<const char*>(prefix))) {
        AfxMessageBox(LoadWizardString(download_plus_wizard::kInvalidFileTitleString), MB_OK | MB_ICONEXCLAMATION);
        m_pPrefix->selectAll();
        pDX->Fail();
    }
}

int CDownloadPlusWizardFilenamePrefix::OnLeavePage(BOOL forward)
{
    if (forward)
        m_pWizard->SetPrefix(kalvix::ui::ToCString(m_pPrefix->text()));
    return 0;
}

// ---- completion

CDownloadPlusWizardCompletion::CDownloadPlusWizardCompletion(CWizard* wizard)
    : CWizardDlgBase(IDD_DOWNLOAD_PLUS_COMPLETION, wizard)
{
    m_nHelpId = IDD_DOWNLOAD_PLUS_COMPLETION;
    // The other three pages return 1 from HideFinish; this one does not override it.
    m_bLastPage = 1;
    auto* layout = new QVBoxLayout(this);
    auto* picture = new CStaticBitmap(this);
    picture->SetBitmap(download_plus_wizard::kCompletionBitmap);
    AddControl(picture, IDC_DOWNLOAD_PLUS_PICTURE);
    layout->addWidget(picture);
    layout->addStretch();
}

CString CDownloadPlusWizardCompletion::GetPageTitle()
{
    return LoadWizardString(download_plus_wizard::kCompletionTitle);
}

// The settings go in before DoModal because the pages read them when activated. Any result other
// than IDOK leaves the request as it was. The constructor's m_newProcessFile stays unless the
// request brings its own.
int RunDownloadPlusWizard(SDownloadPlusWizardRequest& request, QWidget* parent)
{
    CDownloadPlusWizard wizard(parent);
    wizard.m_nMode = request.processFileSelection;
    wizard.SetProcessFile(request.processFile);
    wizard.SetPrefix(request.prefix);
    if (request.newProcessFile)
        wizard.m_newProcessFile = request.newProcessFile;
    const int result = static_cast<int>(wizard.DoModal());
    if (result == IDOK) {
        request.processFileSelection = wizard.m_nMode;
        request.processFile = wizard.GetProcessFile();
        request.prefix = wizard.GetPrefix();
    }
    return result;
}
