/*
 * Lets the user pick a process limits file and shows its limits in a grid beside the list. The
 * constructor builds the controls, then OnInitDialog finds the options, puts the grid in place and
 * fills the list from the tolerance folder. List clicks and browsed files both end in
 * OnSelectionChanged, which loads the file and copies it into m_limits, the object the grid and
 * the midpoint note read. ShowLimitsControls ties the OK button to the same outcome as the grid.
 */
#include "kalvix/setup/ui/process/select_process_limits_dlg.h"
#include "platform/ui/qt_convert.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/prediction_file.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/options/global_options.h"
#include "kalvix/prediction/predictor/recipe_prediction_process_limits.h"
#include "kalvix/setup/ui/process/process_limits_grid.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

CSelectProcessLimitsDlg::CSelectProcessLimitsDlg(QWidget* parent, CUnitsFormatter* formatter, CGlobalOptions* options)
    : CDialog(IDD, parent), m_formatter(formatter), m_options(options)
{
    resize(560, 330);
    auto* files = new CFileListBox(this);
    files->setGeometry(10, 10, 200, 270);
    AddControl(files, IDC_FILES);
    connect(files, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
    auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
    browse->setGeometry(10, 290, 90, 26);
    AddControl(browse, IDC_BROWSE);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    auto* limitsText = new QLabel(QStringLiteral("Process limits of the selected file:"), this);
    limitsText->setGeometry(220, 10, 330, 18);
    AddControl(limitsText, IDC_LIMITS_TEXT);
    // Only reserves the grid's place: OnInitDialog hides this widget and gives its geometry to the
    // real grid.
    auto* placeholder = new QWidget(this);
    placeholder->setGeometry(220, 32, 330, 226);
    AddControl(placeholder, IDC_GRID);
    auto* midpointText = new QLabel(QStringLiteral("Predictions aim at the middle of each limit."), this);
    midpointText->setGeometry(220, 262, 330, 18);
    AddControl(midpointText, IDC_MIDPOINT_TEXT);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(380, 290, 80, 26);
    AddControl(ok, IDOK);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(470, 290, 80, 26);
    AddControl(cancel, IDCANCEL);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setGeometry(290, 290, 80, 26);
    AddControl(help, IDC_HELP_BUTTON);
    connect(help, &QPushButton::clicked, this, [] {
        if (IAppServices* services = GetAppServices())
            services->ShowDialogHelp(IDD);
    });
}

// Defined here, where CRecipePredictionProcessLimits is a complete type, which the deletion of
// m_limits needs.
CSelectProcessLimitsDlg::~CSelectProcessLimitsDlg() = default;

CFileListBox* CSelectProcessLimitsDlg::GetFileList() const
{
    return GetDlgItemAs<CFileListBox>(IDC_FILES);
}

BOOL CSelectProcessLimitsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Options given to the constructor win; the application's are the fallback. With neither, the
    // list stays unfilled and no grid is made.
    if (m_options == nullptr)
        if (IAppServices* services = GetAppServices())
            m_options = services->GetGlobalOptions();
    if (m_options == nullptr)
        return FALSE;
    // With a fixed tolerance folder, Browse is hidden and the choice stays within the list.
    if (m_options->GetFixToleranceDir() == 1)
        if (QWidget* browse = GetDlgItem(IDC_BROWSE))
            browse->hide();
    if (QWidget* placeholder = GetDlgItem(IDC_GRID)) {
        placeholder->hide();
        m_grid = new CProcessLimitsGrid(m_formatter, this);
        m_grid->Initialize();
        m_grid->setGeometry(placeholder->geometry());
        m_grid->SetRowCount(1);
        m_grid->SetColCount(1);
        ApplyOptionsGridFont(m_grid, 510, FALSE);
    }
    // The list needs a wildcard, but the resource may hold a bare extension: "abc" becomes
    // "*.abc", "*.abc" stays as it is, and an empty string gives "*.plm".
    CString pattern;
    pattern.LoadString(IDS_EXTENSION);
    if (pattern.IsEmpty())
        pattern = "*.plm";
    else if (pattern.Find('*') < 0)
        pattern = CString("*.") + pattern;
    if (CFileListBox* files = GetFileList()) {
        // Signals are held back while the list fills, so the single OnSelectionChanged call below
        // does the loading.
        const QSignalBlocker quiet(files);
        files->Fill(m_options->GetToleranceDir().GetString(), pattern.GetString(),
                    m_options->GetSearchSubToleranceDir() ? 1 : 0, true);
    }
    OnSelectionChanged();
    return FALSE;
}

void CSelectProcessLimitsDlg::ShowLimitsControls(bool show)
{
    if (m_grid != nullptr)
        m_grid->setVisible(show);
    if (QWidget* text = GetDlgItem(IDC_LIMITS_TEXT))
        text->setVisible(show);
    // Reads m_limits, so a caller passing true must have updated the limits first.
    if (QWidget* text = GetDlgItem(IDC_MIDPOINT_TEXT))
        text->setVisible(show && m_limits != nullptr && m_limits->m_useLimitMidPoint != 0);
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->setEnabled(show);
}

void CSelectProcessLimitsDlg::OnSelectionChanged()
{
    CFileListBox* files = GetFileList();
    // Qt keeps the current row apart from the selection, so a row can be current with nothing
    // selected; both are checked.
    if (files == nullptr || files->currentRow() < 0 || files->selectedItems().isEmpty()) {
        ShowLimitsControls(false);
        return;
    }
    const CString path = files->GetSelectedFileName();
    if (path.IsEmpty())
        return;
    // A file that does not load leaves the kept limits as the last good
    // file left them, and nothing is offered until another file loads.
    CRecipePredictionProcessLimits scratch;
    if (!LoadProcessLimitsFile(&scratch, path)) {
        ShowLimitsControls(false);
        return;
    }
    // Created at the first good load and then reused, so the grid is handed the same object each
    // time.
    if (!m_limits)
        m_limits = std::make_unique<CRecipePredictionProcessLimits>();
    m_limits->CopyFrom(scratch);
    m_limits->SetFilePath(scratch.GetFilePath());
    ShowLimitsControls(true);
    if (m_grid != nullptr)
        m_grid->ShowLimits(m_limits.get());
}

void CSelectProcessLimitsDlg::OnBrowse()
{
    if (m_options == nullptr)
        return;
    // Goes in as the tolerance folder and, once the prompt returns 1, is used as the chosen file.
    CString path = m_options->GetToleranceDir();
    // Changes the working directory of the whole process, not just of this dialog.
    QDir::setCurrent(kalvix::ui::ToQString(path));
    SFilePromptRequest request;
    request.filterId = IDS_FILTER;
    request.defaultExtensionId = IDS_EXTENSION;
    request.path = &path;
    request.open = 1;
    request.preview = 1;
    request.searchSubFolders = 1;
    request.kindNameId = IDS_KIND;
    request.folderKind = kFolderToleranceCurves;
    request.parent = this;
    request.options = m_options;
    // Any other result leaves the list and the shown limits untouched.
    if (PromptFileName(request) != 1)
        return;
    if (CFileListBox* files = GetFileList()) {
        // Blocked as in OnInitDialog, so that adding the file does not load it before the explicit
        // call below.
        const QSignalBlocker quiet(files);
        files->AddFile(path.GetString(), true);
    }
    OnSelectionChanged();
}
