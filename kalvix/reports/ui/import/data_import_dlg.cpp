/*
 * Builds a run from a text file that the user names, with an optional second importer for files
 * the text import refuses. The path field and m_path are kept in step in both directions: SetPath
 * writes the field, and OnOK reads it back before doing anything else. OnOK then checks the path,
 * the file and the interval in that order, and stops at the first one that fails with the dialog
 * still open. The finished run waits in m_result until the caller takes it.
 */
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
#include "platform/afx/system_path.h"
#include "platform/ui/command.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace data_import_dlg {

constexpr unsigned kMsgImportFailed = 2561;
constexpr unsigned kMsgNoPath = 2428;
constexpr unsigned kMsgFileNotFound = 1862;
constexpr unsigned kMsgBadInterval = 33112;
constexpr unsigned kIntervalLabel = 41361;
// Milliseconds, and both ends are allowed: 50 and 3600000 (one hour) pass, 49 and 3600001 are
// refused.
constexpr long long kShortestInterval = 50;
constexpr long long kLongestInterval = 3600000;
constexpr unsigned kFilter = 2562;
constexpr unsigned kDefaultExtension = 2563;
constexpr unsigned kKindName = 2589;
constexpr int kReportTypeImportFormat = 7;
// The dialog's own words.
constexpr unsigned kTitle = 46100;
constexpr unsigned kFileName = 406;
constexpr unsigned kBrowseText = 2744;
constexpr unsigned kPrintFormatText = 46101;
constexpr unsigned kIntervalTip = 46102;
constexpr unsigned kMsgSampleNumbers = 46103;
constexpr unsigned kMsgFerrowFailed = 46104;

QString DialogText(unsigned id)
{
    return kalvix::ui::ToQString(CString(LoadStringText(id).c_str()));
}

// Puts the importer's own error text into the general failure message, so the user sees why the
// file was refused.
CString ImportFailedText(const CString& error)
{
    return CString(FormatMessageText(LoadStringText(kMsgImportFailed), {error.str()}).c_str());
}

}  // namespace data_import_dlg

// The two edits are kept as members because later methods read and fill them; the buttons are
// needed only for their click connections, so they stay local.
CDataImportDlg::CDataImportDlg(CUnitsFormatter* formatter, CGlobalOptions* options, QWidget* parent)
    : CCustomDlg(IDD, parent), m_formatter(formatter), m_options(options)
{
    setWindowTitle(data_import_dlg::DialogText(data_import_dlg::kTitle));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_pathEdit = new QLineEdit;
    m_pathEdit->setMinimumWidth(360);
    m_pathEdit->setAccessibleName(data_import_dlg::DialogText(data_import_dlg::kFileName));
    row->addWidget(AddControl(m_pathEdit, IDC_PATH), 1);
    auto* browse = new QPushButton(data_import_dlg::DialogText(data_import_dlg::kBrowseText));
    row->addWidget(AddControl(browse, IDC_BROWSE));
    layout->addLayout(row);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(new QLabel(kalvix::ui::ToQString(CString(LoadStringText(data_import_dlg::kIntervalLabel).c_str()))));
    m_intervalEdit = new QLineEdit;
    m_intervalEdit->setToolTip(data_import_dlg::DialogText(data_import_dlg::kIntervalTip));
    intervalRow->addWidget(AddControl(m_intervalEdit, IDC_INTERVAL));
    intervalRow->addStretch(1);
    layout->addLayout(intervalRow);
    auto* printFormat = new QPushButton(data_import_dlg::DialogText(data_import_dlg::kPrintFormatText));
    layout->addWidget(AddControl(printFormat, IDC_PRINT_FORMAT));
    layout->addWidget(CreateDialogButtons(this, IDD));
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(printFormat, &QPushButton::clicked, this, [this] { OnPrintFormat(); });
}

CDataImportDlg::~CDataImportDlg() = default;

BOOL CDataImportDlg::OnInitDialog()
{
    CCustomDlg::OnInitDialog();
    // The path field's tooltip shows the whole path.
    if (GetToolTip() == nullptr) {
        CreateToolTips();
        // Registered with an empty text; the ShowFilePath call that follows supplies the current
        // path.
        AddToolTip(m_pathEdit, CString());
    }
    ShowFilePath();
    // The interval is typed as the program shows times.
    if (m_formatter)
        m_intervalEdit->setPlaceholderText(kalvix::ui::ToQString(
            CString(m_formatter->GetTimeEntryFormatText(m_formatter->GetTimeFormat(false, 0), false).c_str())));
    m_pathEdit->setFocus();
    return TRUE;
}

void CDataImportDlg::SetPath(const CString& path)
{
    m_path = path;
    ShowFilePath();
}

void CDataImportDlg::ShowFilePath()
{
    m_pathEdit->setText(kalvix::ui::ToQString(m_path));
    // Setting the text leaves the cursor at the end, which would scroll a long path to its tail;
    // position 0 shows its beginning.
    m_pathEdit->setCursorPosition(0);
    UpdateToolTip(m_pathEdit, m_path);
}

// An empty or blank field counts as success and clears m_path, which OnOK then reports as a
// missing path. When the text cannot be converted, the result is false and m_path keeps its former
// value.
bool CDataImportDlg::ReadTypedPath()
{
    const QString typed = m_pathEdit->text().trimmed();
    CString path;
    if (!typed.isEmpty() && !kalvix::ui::ToCPathOrTell(typed, path))
        return false;
    m_path = path;
    return true;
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
    // The prompt works on this local copy, which starts as the run folder. m_path and the field
    // change only when the prompt returns 1, so cancelling leaves them alone.
    request.path = &path;
    request.open = 1;
    request.preview = 0;
    request.fixedFolder = m_options->GetFixVekfileDir();
    request.searchSubFolders = m_options->GetSearchSubVekfileDir();
    request.kindNameId = kKindName;
    request.parent = this;
    request.options = m_options;
    // With the Ferrow option on, a file the text import refuses may still be readable by the other
    // importer, so the choice is not checked here and OnOK decides.
    if (!m_options->GetFerrowImport())
        request.validator = [this](const CString& chosen) { return CheckImportFile(chosen); };
    if (PromptFileName(request) == 1)
        SetPath(path);
}

long long CDataImportDlg::ReadTypedInterval() const
{
    using namespace data_import_dlg;
    const std::string text = kalvix::ui::ToStdString1252(m_intervalEdit->text().trimmed());
    if (text.empty() || !m_formatter)
        return 0;
    // One time format serves for parsing the entry and for writing the limits in the message, so
    // the user sees the limits in the form the field expects.
    const int kind = m_formatter->GetTimeFormat(false, 0);
    std::int64_t interval = 0;
    if (!m_formatter->ParseTimeText(text, interval, true, kind) || interval < kShortestInterval ||
        interval > kLongestInterval) {
        CString message(LoadStringText(kMsgBadInterval));
        message.Replace("%1", CString(m_formatter->FormatDurationEx(kind, kShortestInterval, 2)));
        message.Replace("%2", CString(m_formatter->FormatDurationEx(kind, kLongestInterval, 0)));
        message.Replace("%3", CString(m_formatter->GetSpeedTimeUnitText(kind)));
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    return interval;
}

std::unique_ptr<CVekfile> CDataImportDlg::ImportText(const CString& path, long long interval,
                                                     bool& sampleNumbers) const
{
    CCSVImport import(path);
    import.SetUnitsFormatter(m_formatter);
    import.SetSampleNumberInterval(interval);
    std::unique_ptr<CVekfile> run = import.ImportRun();
    // Handed back even when there is no run, because OnOK needs it to tell a missing interval from
    // an unreadable file.
    sampleNumbers = import.IsSampleNumberTable();
    // Two failures stay silent here because OnOK deals with them: a sample number table without an
    // interval, and any refusal while the Ferrow option is on. For example, a sample number table
    // with interval 0 shows nothing here, but one that fails with interval 1000 shows the error
    // when the option is off.
    if (!run && !(sampleNumbers && interval <= 0) && (!m_options || !m_options->GetFerrowImport()))
        AfxMessageBox(data_import_dlg::ImportFailedText(import.GetErrorText()), MB_OK | MB_ICONEXCLAMATION);
    return run;
}

bool CDataImportDlg::CheckImportFile(const CString& path)
{
    if (!m_options || m_options->GetFerrowImport())
        return true;
    if (!m_formatter)
        return false;
    // A table of sample numbers is taken: OK asks for its interval.
    bool sampleNumbers = false;
    // The 1000 ms only stands in for the interval not yet asked for. The run made with it is
    // discarded, and OnOK imports the file again with the typed value.
    return ImportText(path, 1000, sampleNumbers) != nullptr;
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
    if (!ReadTypedPath())
        return;
    if (m_path.IsEmpty()) {
        AfxMessageBox(CString(LoadStringText(kMsgNoPath).c_str()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!kalvix::afx::IsFilePath(m_path)) {
        AfxMessageBox(CString(FormatMessageText(LoadStringText(kMsgFileNotFound), {m_path.str()}).c_str()),
                      MB_OK | MB_ICONEXCLAMATION);
        m_pathEdit->setFocus();
        return;
    }
    const long long interval = ReadTypedInterval();
    if (interval < 0) {
        m_intervalEdit->setFocus();
        return;
    }
    bool sampleNumbers = false;
    m_result = ImportText(m_path, interval, sampleNumbers);
    // Tested before the Ferrow fallback, so a table that lacks only its interval brings the user
    // back to that field, even with the option on.
    if (!m_result && sampleNumbers && interval == 0) {
        AfxMessageBox(CString(LoadStringText(kMsgSampleNumbers).c_str()), MB_OK | MB_ICONEXCLAMATION);
        m_intervalEdit->setFocus();
        return;
    }
    if (!m_result) {
        // ImportText has already shown its message in this case, so a second one would repeat it.
        if (!m_options->GetFerrowImport())
            return;
        m_result = ImportFerrowFile();
        if (!m_result) {
            AfxMessageBox(CString(LoadStringText(kMsgFerrowFailed).c_str()), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // Reached only with a run in m_result; every failure above returns earlier and keeps the
    // dialog open.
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

// Ownership passes to the caller and m_result is left empty, so a second call gives null, as does
// a call before a successful import.
std::unique_ptr<CVekfile> CDataImportDlg::TakeResultRun()
{
    return std::move(m_result);
}
