/*
 * Lists the process files of the options' folder, previews the selected one and keeps its path for
 * the caller. Row changes and browsed files both end in ShowSelection, which records a path only
 * after that file has loaded. The oven-type filter applies when the list is filled, inside the
 * file prompt and again in AddChosenFile. The filter, the allowed codes and the caption suffix
 * must be set before the dialog initialises, since the list and the title are built then.
 */
#include "kalvix/setup/ui/process_select_dlg.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/process/product.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/options/global_options.h"
#include "kalvix/foundation/ui/industry_text.h"
#include "kalvix/dialogs/ui/setup_file_list_boxes.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr UINT kProcessPattern = 33407;
constexpr UINT kProcessFilter = 485;
constexpr UINT kProcessTitle = 368;
constexpr UINT kListLabel = 2170;
constexpr UINT kMsgOvenTypeRefused = 236;

// The process files' search pattern; a bare extension (".pro") stands for
// every file that has it.
CString ProcessPattern()
{
    CString pattern = LoadStringText(kProcessPattern).c_str();
    // Tested before the first character is looked at, as an empty text has none.
    if (pattern.IsEmpty())
        return CString("*.pro");
    if (pattern[0] == '.')
        pattern = "*" + pattern;
    return pattern;
}

// Whether the file is a process file whose oven reads and has one of the
// allowed type codes.
bool ProcessOvenTypeAllowed(const CString& path, const CUIntArray& codes)
{
    CProcessFile file;
    // The oven is the only part this check looks at; the mask has to be set before the load it
    // steers.
    file.SetLoadMask(CProcessFile::kLoadOven);
    if (!IsProcessFile(path, 0) || !LoadProcessFile(&file, path, 0, 0) || !file.m_pOven)
        return false;
    // The codes are stored unsigned and cast to compare with the oven's int code. With codes 0 and
    // 1, an oven of code 1 matches on the second pass; an empty array refuses every file.
    for (INT_PTR i = 0; i < codes.GetSize(); ++i)
        if (static_cast<int>(codes.GetAt(i)) == file.m_pOven->GetOvenTypeCode())
            return true;
    return false;
}

}  // namespace

CProcessSelectDlg::CProcessSelectDlg(QWidget* parent) : CDialog(IDD, parent)
{
    // Type 0 is allowed from the start: a caller that adds 1 allows both, and must clear the array
    // first to allow 1 alone.
    m_allowedOvenTypes.Add(0);
    auto* layout = new QGridLayout(this);
    layout->addWidget(AddControl(new QLabel, IDC_LIST_LABEL), 0, 0, 1, 2);
    // The widgets are created without a parent; the layouts installed on the dialog hand them to
    // it, and Qt deletes them with it.
    m_list = new CProcessFileListBox;
    layout->addWidget(AddControl(m_list, IDC_LIST), 1, 0);
    m_browse = new QPushButton(QStringLiteral("&Browse..."));
    layout->addWidget(AddControl(m_browse, IDC_BROWSE), 1, 1, Qt::AlignTop);
    auto* summary = new QFormLayout;
    // The ids, the labels, m_summary and the texts in ShowSelection share one order and a length
    // of four, so a new field has to be added to all of them.
    static constexpr int kIds[] = {IDC_TITLE, IDC_MANUFACTURER, IDC_PRODUCT, IDC_RECIPE};
    static constexpr const char* kLabels[] = {"Process file:", "Oven:", "Product:", "Recipe:"};
    for (int i = 0; i < 4; ++i) {
        m_summary[i] = new QLineEdit;
        m_summary[i]->setReadOnly(true);
        // The fields stay disabled until the first file has been loaded.
        m_summary[i]->setEnabled(false);
        summary->addRow(kLabels[i], AddControl(m_summary[i], kIds[i]));
    }
    layout->addLayout(summary, 2, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons, 3, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, [] {
        if (IAppServices* app = GetAppServices())
            app->ShowDialogHelp(IDD);
    });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    // Qt emits this for row changes made by code as well as for the user's.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowSelection(); });
}

CProcessSelectDlg::~CProcessSelectDlg() = default;

BOOL CProcessSelectDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    if (!options)
        return TRUE;
    // A fixed process folder leaves nothing to browse for.
    m_browse->setVisible(!options->GetFixProcessDir());
    SetDlgItemTextFromResource(this, IDC_LIST_LABEL, kListLabel);
    const CString folder = options->GetProcessDir();
    const int recurse = options->GetSearchSubProcessDir() ? 1 : 0;
    if (m_bFilterByOvenType)
        m_list->FillListByOvenType(folder, ProcessPattern(), recurse, true, &m_allowedOvenTypes, 1);
    else
        m_list->Fill(folder, ProcessPattern(), recurse, true);
    ShowSelection();
    UpdateOk();
    // Its title says what it chooses, then whose run it is for.
    CString caption = LoadStringText(kProcessTitle).c_str();
    if (caption.IsEmpty())
        caption = "Process file";
    if (!m_strCaptionSuffix.IsEmpty())
        caption += ": " + m_strCaptionSuffix;
    setWindowTitle(kalvix::ui::ToQString(caption));
    return TRUE;
}

void CProcessSelectDlg::UpdateOk()
{
    // Depends on the list's count alone, so it has to be called after each change to the list's
    // contents.
    m_ok->setEnabled(m_list->count() > 0);
}

void CProcessSelectDlg::ShowSelection()
{
    const CString path = m_list->GetSelectedFileName();
    // With no selection, or a file that does not load, the summary and the recorded path stay as
    // they were.
    if (path.IsEmpty())
        return;
    // A temporary object that is gone on return, so the texts are copied out of it.
    CProcessFile file;
    const bool loaded = m_loadForSummary ? m_loadForSummary(&file, path) : LoadProcessFile(&file, path, 0, 0) != 0;
    if (!loaded)
        return;
    file.SetProcessName(path);
    // A file "Line1.pro" is shown as "Line1"; a part the file lacks gives an empty field.
    const CString texts[4] = {RemoveFileExtension(GetFileNameFromPath(path)),
                              file.m_pOven ? file.m_pOven->GetManufacturer() : CString(),
                              file.m_pProduct ? file.m_pProduct->GetProductName() : CString(),
                              file.m_pRecipe ? file.m_pRecipe->GetName() : CString()};
    for (int i = 0; i < 4; ++i) {
        m_summary[i]->setEnabled(true);
        m_summary[i]->setText(kalvix::ui::ToQString(texts[i]));
    }
    m_strSelectedPath = path;
}

bool CProcessSelectDlg::AddChosenFile(const CString& path)
{
    // The browse prompt has already checked its file, but this method is public and can be called
    // without the prompt.
    if (m_bFilterByOvenType && !ProcessOvenTypeAllowed(path, m_allowedOvenTypes)) {
        ShowMessageBox(kMsgOvenTypeRefused, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        return false;
    }
    m_list->AddFile(path, true);
    // Called directly because the list signals only a row that really changes.
    ShowSelection();
    UpdateOk();
    return true;
}

void CProcessSelectDlg::OnBrowse()
{
    IAppServices* app = GetAppServices();
    CGlobalOptions* options = app ? app->GetGlobalOptions() : nullptr;
    if (!options)
        return;
    CString path = options->GetProcessDir();
    SFilePromptRequest request;
    request.filterId = kProcessFilter;
    // One variable serves both ways: it proposes the folder and receives the chosen file. The
    // request holds its address, so it must outlive the prompt.
    request.path = &path;
    request.open = 1;
    request.preview = 4;
    request.className = "CProcessFile";
    request.rootPath = "ProcessFile";
    request.fixedFolder = options->GetFixProcessDir();
    request.searchSubFolders = options->GetSearchSubProcessDir();
    request.kindNameId = kProcessTitle;
    request.folderKind = kFolderProcessFiles;
    request.parent = this;
    request.options = options;
    // A refused file keeps the file dialog open for another choice.
    request.validator = [this](const CString& chosen) {
        if (!m_bFilterByOvenType || ProcessOvenTypeAllowed(chosen, m_allowedOvenTypes))
            return true;
        ShowMessageBox(kMsgOvenTypeRefused, MB_ICONEXCLAMATION, FALSE, 0, 0, this);
        return false;
    };
    // A cancelled prompt leaves the list and the selection alone.
    if (PromptFileName(request))
        AddChosenFile(path);
}
