#include "kalvix/dialogs/ui/runfile/vekfile_extract_dlg.h"

#include "kalvix/dialogs/ui/file_prompts.h"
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

namespace {

CString ExtractText(unsigned id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return text.empty() ? CString(fallback) : CString(text.c_str());
}

CString EndingInSeparator(CString folder)
{
    if (!folder.IsEmpty() && folder.Right(1) != "/" && folder.Right(1) != "\\")
        folder += "/";
    return folder;
}

} // namespace

CVekfileExtractDlg::CVekfileExtractDlg(QWidget* parent, CGlobalOptions* options) : CCustomDlg(IDD, parent)
{
    m_options = options;
    if (!m_options)
        if (IAppServices* app = GetAppServices())
            m_options = app->GetGlobalOptions();
    auto* layout = new QGridLayout(this);
    m_folderStatic = new QLabel;
    m_folderStatic->setMinimumWidth(320);
    layout->addWidget(AddControl(m_folderStatic, IDC_FOLDER), 0, 0);
    auto* browse = new QPushButton(ToQString(ExtractText(3062, "Browse...")));
    layout->addWidget(AddControl(browse, IDC_BROWSE), 0, 1);
    m_name = new QLineEdit;
    m_name->setMaxLength(kMaxNameLength);
    layout->addWidget(AddControl(m_name, IDC_FILE_NAME), 1, 0, 1, 2);
    m_open = new QCheckBox(ToQString(ExtractText(3063, "Open the new run file")));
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
    m_folder = EndingInSeparator(m_options ? m_options->GetVekfileDir() : CString());
    m_fileName = ExtractText(149, "Untitled");
    m_name->setText(ToQString(m_fileName));
    m_name->setFocus(Qt::OtherFocusReason);
    m_open->setChecked(true);
    CreateToolTips();
    AddToolTip(m_folderStatic, CString());
    ShowFolder();
    return FALSE;
}

void CVekfileExtractDlg::ShowFolder()
{
    m_folderStatic->setText(ToQString(FitPathToWindow(m_folder, m_folderStatic, TRUE)));
    UpdateToolTip(m_folderStatic, m_folder);
}

void CVekfileExtractDlg::OnBrowse()
{
    CString path;
    if (!PromptFirstFileName(path, 0, 0, 0, kFolderRunFiles, nullptr, nullptr, nullptr, m_options))
        return;
    m_name->setText(ToQString(RemoveFileExtension(GetFileNameFromPath(path))));
    m_folder = EndingInSeparator(GetDirectoryFromPath(path));
    ShowFolder();
}

void CVekfileExtractDlg::OnOK()
{
    m_openAfterwards = m_open->isChecked() ? 1 : 0;
    CString name;
    if (!kalvix::ui::ToCStringExact(m_name->text(), name)) {
        AfxMessageBox(ExtractText(1182, "The name cannot be used for a file."), MB_OK | MB_ICONEXCLAMATION);
        m_name->setFocus(Qt::OtherFocusReason);
        return;
    }
    const CString title = RemoveFileExtension(name);
    CString blankless = title;
    blankless.Remove(' ');
    if (blankless.IsEmpty()) {
        AfxMessageBox(ExtractText(2533, "Please enter a name for the new run file."), MB_OK | MB_ICONEXCLAMATION);
        m_name->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!IsValidFileTitle(title)) {
        AfxMessageBox(ExtractText(1182, "The name cannot be used for a file."), MB_OK | MB_ICONEXCLAMATION);
        m_name->setFocus(Qt::OtherFocusReason);
        return;
    }
    const CString fileName = title + ExtractText(761, ".vek");
    if (kalvix::afx::PathExists(m_folder + fileName) &&
        AfxMessageBox(ExtractText(2532, "A run file of this name exists already. Do you want to replace it?"),
                      MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_name->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_fileName = fileName;
    EndDialog(IDOK);
}
