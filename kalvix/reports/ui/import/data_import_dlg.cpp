#include "kalvix/reports/ui/import/data_import_dlg.h"

#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/foundation/command_ids.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/reports/import/csv_import.h"
#include "kalvix/reports/import/ferrow_import.h"
#include "kalvix/reports/print_options.h"
#include "platform/ui/command.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace data_import_dlg {

constexpr unsigned kMsgImportFailed = 2561;
constexpr unsigned kMsgNoPath = 2428;
constexpr unsigned kFilter = 2562;
constexpr unsigned kDefaultExtension = 2563;
constexpr unsigned kKindName = 2589;
constexpr int kReportTypeImportFormat = 7;

CString ImportFailedText(const CString& error)
{
    return CString(FormatMessageText(LoadStringText(kMsgImportFailed), {error.str()}).c_str());
}

}  // namespace data_import_dlg

CDataImportDlg::CDataImportDlg(CUnitsFormatter* formatter, CGlobalOptions* options, QWidget* parent)
    : CCustomDlg(IDD, parent), m_formatter(formatter), m_options(options)
{
    setWindowTitle(QStringLiteral("Import Data File"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_pathStatic = new QLabel;
    m_pathStatic->setMinimumWidth(360);
    row->addWidget(AddControl(m_pathStatic, IDC_PATH), 1);
    auto* browse = new QPushButton("Browse...");
    row->addWidget(AddControl(browse, IDC_BROWSE));
    layout->addLayout(row);
    auto* printFormat = new QPushButton("Print the file format");
    layout->addWidget(AddControl(printFormat, IDC_PRINT_FORMAT));
    layout->addWidget(CreateDialogButtons(this, IDD));
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(printFormat, &QPushButton::clicked, this, [this] { OnPrintFormat(); });
}

CDataImportDlg::~CDataImportDlg() = default;

BOOL CDataImportDlg::OnInitDialog()
{
    CCustomDlg::OnInitDialog();
    // The path static shows the path cut short, its tooltip the whole path.
    if (GetToolTip() == nullptr) {
        CreateToolTips();
        AddToolTip(m_pathStatic, CString());
    }
    ShowFilePath();
    return TRUE;
}

void CDataImportDlg::SetPath(const CString& path)
{
    m_path = path;
    ShowFilePath();
}

void CDataImportDlg::ShowFilePath()
{
    const QString full = kalvix::ui::ToQString(m_path);
    const QFontMetrics metrics(m_pathStatic->font());
    m_pathStatic->setText(metrics.elidedText(full, Qt::ElideMiddle, m_pathStatic->minimumWidth()));
    UpdateToolTip(m_pathStatic, m_path);
}

void CDataImportDlg::OnBrowse()
{
    using namespace data_import_dlg;
    if (!m_options)
        return;
    CString path = m_options->GetVekfileDir();
    SFilePromptRequest request;
    request.filterId = kFilter;
    request.defaultExtensionId = kDefaultExtension;
    request.path = &path;
    request.open = 1;
    request.preview = 0;
    request.fixedFolder = m_options->GetFixVekfileDir();
    request.searchSubFolders = m_options->GetSearchSubVekfileDir();
    request.kindNameId = kKindName;
    request.parent = this;
    request.options = m_options;
    if (!m_options->GetFerrowImport())
        request.validator = [this](const CString& chosen) { return CheckImportFile(chosen); };
    if (PromptFileName(request) == 1)
        SetPath(path);
}

bool CDataImportDlg::CheckImportFile(const CString& path)
{
    if (!m_options || m_options->GetFerrowImport())
        return true;
    if (!m_formatter)
        return false;
    CCSVImport import(path);
    import.SetUnitsFormatter(m_formatter);
    if (import.ImportRun())
        return true;
    AfxMessageBox(data_import_dlg::ImportFailedText(import.GetErrorText()), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

std::unique_ptr<CVekfile> CDataImportDlg::ImportFerrowFile()
{
    CFerrowImport import(m_formatter);
    return import.Import(m_path);
}

void CDataImportDlg::OnOK()
{
    using namespace data_import_dlg;
    if (!m_formatter || !m_options)
        return;
    if (m_path.IsEmpty()) {
        AfxMessageBox(CString(LoadStringText(kMsgNoPath).c_str()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CCSVImport import(m_path);
    import.SetUnitsFormatter(m_formatter);
    m_result = import.ImportRun();
    if (!m_result) {
        if (!m_options->GetFerrowImport()) {
            AfxMessageBox(ImportFailedText(import.GetErrorText()), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        m_result = ImportFerrowFile();
        if (!m_result) {
            AfxMessageBox("Ferrow Import failed.", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    EndDialog(IDOK);
}

void CDataImportDlg::OnPrintFormat()
{
    if (!m_options)
        return;
    // The job prints this kind too; the document gives the program its own
    // kind back when the dialog ends.
    m_options->GetPrintOptions().SetReportType(data_import_dlg::kReportTypeImportFormat);
    CCommandRouter::Instance().Execute(ID_PRINT_FROM_TOOLBAR);
}

std::unique_ptr<CVekfile> CDataImportDlg::TakeResultRun()
{
    return std::move(m_result);
}
