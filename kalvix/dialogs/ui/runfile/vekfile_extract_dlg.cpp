/*
 * Collects a folder, a file name and a flag, and leaves the saving to the caller. OnInitDialog
 * proposes the first values, OnBrowse may replace folder and name together, and OnOK closes the
 * dialog once the name has been accepted. The folder goes through FolderEndingInSeparator wherever
 * it is set, because GetTargetPath simply joins it to the file name.
 */
#include "kalvix/dialogs/ui/runfile/vekfile_extract_dlg.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/runfile/new_run_file_name.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "kalvix/storage/ui/path_window.h"
#include "platform/afx/system_path.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using kalvix::ui::ToQString;

CVekfileExtractDlg::CVekfileExtractDlg(QWidget* parent, CGlobalOptions* options) : CCustomDlg(IDD, parent)
{
    setWindowTitle(QStringLiteral("Extract Zoomed Part"));
    m_options = options;
    // With no options passed and no application services m_options stays null, so later uses have
    // to allow for that.
    if (!m_options)
        if (IAppServices* app = GetAppServices())
            m_options = app->GetGlobalOptions();
    auto* layout = new QGridLayout(this);
    m_folderStatic = new QLabel;
    m_folderStatic->setMinimumWidth(320);
    layout->addWidget(AddControl(m_folderStatic, IDC_FOLDER), 0, 0);
    auto* browse = new QPushButton(ToQString(RunFileNameText(3062, "Browse...")));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 0, 1);
    m_name = new QLineEdit;
    m_name->setMaxLength(kMaxNameLength);
    layout->addWidget(AddControl(m_name, IDC_FILE_NAME), 1, 0, 1, 2);
    m_open = new QCheckBox(ToQString(RunFileNameText(3063, "Open the new run file")));
    layout->addWidget(AddControl(m_open, IDC_OPEN_AFTERWARDS), 2, 0, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialog::reject);
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    layout->addWidget(buttons, 3, 0, 1, 2);
}

BOOL CVekfileExtractDlg::OnInitDialog()
{
    CCustomDlg::OnInitDialog();
    // The user's folder, never the program's samples.
    m_folder = FolderEndingInSeparator(
        UserFolderProposal(m_options, kFolderRunFiles, m_options ? m_options->GetVekfileDir() : CString()));
    m_fileName = RunFileNameText(149, "Untitled");
    m_name->setText(ToQString(m_fileName));
    m_name->setFocus(Qt::OtherFocusReason);
    m_open->setChecked(true);
    CreateToolTips();
    // Registered with an empty text first; ShowFolder then fills in the real path through
    // UpdateToolTip.
    AddToolTip(m_folderStatic, CString());
    ShowFolder();
    // FALSE tells the dialog framework that the focus was already set here, on the name field.
    return FALSE;
}

// The label may show a shortened path, so the tooltip carries the full one. Call this after every
// change of m_folder.
void CVekfileExtractDlg::ShowFolder()
{
    m_folderStatic->setText(ToQString(FitPathToWindow(m_folder, m_folderStatic, TRUE)));
    UpdateToolTip(m_folderStatic, m_folder);
}

void CVekfileExtractDlg::OnBrowse()
{
    CString path;
    // A cancelled prompt leaves both the folder and the typed name alone.
    if (!PromptFirstFileName(path, 0, 0, 0, kFolderRunFiles, nullptr, nullptr, nullptr, m_options))
        return;
    m_name->setText(ToQString(RemoveFileExtension(GetFileNameFromPath(path))));
    m_folder = FolderEndingInSeparator(GetDirectoryFromPath(path));
    ShowFolder();
}

void CVekfileExtractDlg::OnOK()
{
    m_openAfterwards = m_open->isChecked() ? 1 : 0;
    CString fileName;
    // The name goes into a local first: when it is refused, m_fileName keeps its old value and the
    // dialog stays open for another try.
    if (!AcceptNewRunFileName(m_name, m_folder, fileName))
        return;
    m_fileName = fileName;
    EndDialog(IDOK);
}
