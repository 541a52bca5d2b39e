/*
 * Runs the check and the repair through one sequence: find the report path, start today's report
 * there, show the working text, set the busy state, call the logger, show the outcome, clear the
 * busy state. Both runs share the logger, the report path rule and the busy flag, so only one can
 * be active. Each has its own status label, so the result of a check stays readable while a repair
 * runs.
 */
#include "kalvix/comms/ui/check_file_system_dlg.h"

#include "kalvix/comms/layer/logger_file_system_check.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/options/global_options.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr UINT kFsWorkingString = 685;
constexpr UINT kFsSoundString = 980;
constexpr UINT kFsErrorsString = 982;
constexpr UINT kFsNoAnswerString = 196;
constexpr UINT kFsFixedString = 5667;

CString FileSystemCheckText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

CCheckFileSystemDlg::CCheckFileSystemDlg(QWidget* parent, CLogger* logger)
    : CDialog(IDD_CHECK_FILE_SYSTEM, parent), m_pLogger(logger)
{
}

CCheckFileSystemDlg::~CCheckFileSystemDlg() = default;

BOOL CCheckFileSystemDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* layout = new QGridLayout(this);
    auto* check = new QPushButton(QStringLiteral("Check"), this);
    auto* fix = new QPushButton(QStringLiteral("Fix"), this);
    auto* cancel = new QPushButton(QStringLiteral("Close"), this);
    auto* checkStatus = new QLabel(this);
    auto* fixStatus = new QLabel(this);
    AddControl(check, IDC_CHECK_FILE_SYSTEM);
    AddControl(checkStatus, IDC_CHECK_FILE_SYSTEM_STATUS);
    AddControl(fix, IDC_FIX_FILE_SYSTEM);
    AddControl(fixStatus, IDC_FIX_FILE_SYSTEM_STATUS);
    // Close is registered under IDCANCEL, the id by which SetBusy disables it.
    AddControl(cancel, IDCANCEL);
    layout->addWidget(check, 0, 0);
    layout->addWidget(checkStatus, 0, 1);
    layout->addWidget(fix, 1, 0);
    layout->addWidget(fixStatus, 1, 1);
    layout->addWidget(cancel, 2, 1, Qt::AlignRight);
    connect(check, &QPushButton::clicked, this, [this] { OnCheck(); });
    connect(fix, &QPushButton::clicked, this, [this] { OnFix(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    return TRUE;
}

CString CCheckFileSystemDlg::ReportPath() const
{
    // A folder set by SetReportFolder wins over the options. Without services or options the
    // folder stays empty and is passed on like that. The path is worked out at each press, so a
    // changed folder counts from the next run.
    CString folder = m_strReportFolder;
    if (folder.IsEmpty())
        if (IAppServices* services = GetAppServices())
            if (const CGlobalOptions* options = services->GetGlobalOptions())
                folder = options->GetVekfileDir();
    return FileSystemReportPath(folder);
}

void CCheckFileSystemDlg::SetBusy(bool busy)
{
    m_bBusy = busy;
    // The cast gives the list a single element type, which the loop over a braced list requires.
    for (const UINT id : {IDC_CHECK_FILE_SYSTEM, IDC_FIX_FILE_SYSTEM, static_cast<UINT>(IDCANCEL)})
        EnableDlgItem(static_cast<int>(id), busy ? FALSE : TRUE);
}

void CCheckFileSystemDlg::OnCheck()
{
    if (m_bBusy)
        return;
    const CString path = ReportPath();
    // The report is started before the run because the run is given the same path.
    StartFileSystemReportOfToday(path);
    SetDlgItemText(IDC_CHECK_FILE_SYSTEM_STATUS, FileSystemCheckText(kFsWorkingString));
    SetBusy(true);
    // Starting from the error verdict means that a run which leaves it untouched is not shown as
    // sound.
    int verdict = kFileSystemHasErrors;
    const int ran = CheckLoggerFileSystem(m_pLogger, 1, path, &verdict);
    // This text stands for a run that failed and for a verdict other than the two tested below.
    UINT shown = kFsNoAnswerString;
    if (ran && verdict == kFileSystemSound)
        shown = kFsSoundString;
    else if (ran && verdict == kFileSystemHasErrors)
        shown = kFsErrorsString;
    SetDlgItemText(IDC_CHECK_FILE_SYSTEM_STATUS, FileSystemCheckText(shown));
    SetBusy(false);
}

void CCheckFileSystemDlg::OnFix()
{
    if (m_bBusy)
        return;
    const CString path = ReportPath();
    StartFileSystemReportOfToday(path);
    SetDlgItemText(IDC_FIX_FILE_SYSTEM_STATUS, FileSystemCheckText(kFsWorkingString));
    SetBusy(true);
    int confirmed = 0;
    const int ran = FixLoggerFileSystem(m_pLogger, 1, path, &confirmed);
    // Both values are needed: a run that returns nonzero with confirmed still 0 shows the
    // no-answer text, not the fixed one.
    SetDlgItemText(IDC_FIX_FILE_SYSTEM_STATUS, FileSystemCheckText(ran && confirmed ? kFsFixedString : kFsNoAnswerString));
    SetBusy(false);
}

void CCheckFileSystemDlg::OnCancel()
{
    // A close request during a run is ignored, since the handler goes on to write its label and
    // clear the flag afterwards.
    if (m_bBusy)
        return;
    CDialog::OnCancel();
}
