/*
 * Lets the user pick a logger correction file and checks it against a run before closing.
 * OnInitDialog fills the list and takes the first file as the starting choice; selecting or
 * browsing updates m_strSelectedPath and has ShowDetails load the file for the labels.
 * CheckCorrectionForRun is the shared test, applied by OnBrowse before a file joins the list and
 * by OnOK to the final choice. The path outlives a Cancel too, so it counts only with IDOK.
 */
#include "kalvix/logger/ui/select_logger_correction_factor_dlg.h"

#include "kalvix/controls/ui/file_list_box.h"
#include "kalvix/dialogs/ui/correction_file_prompt.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/logger/measurement_correction.h"
#include "kalvix/logger/ui/correction_factor_grids.h"
#include "kalvix/wizard/ui/select_logger_measurement_offsets_page.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace select_logger_correction_factor_dlg {

constexpr UINT kLoggerCorrectionPattern = 1387;
constexpr UINT kLoggerCorrectionFilter = 1342;
constexpr UINT kLoggerCorrectionExtension = 1159;
constexpr UINT kLoggerCorrectionKind = 2422;
constexpr UINT kOtherLoggerQuestion = 1344;
constexpr UINT kLoggerCorrectionTitle = 41209;
constexpr UINT kLoggerCorrectionBrowse = 2744;

CString FactorText(UINT id)
{
    return CString(LoadStringText(id).c_str());
}

CGlobalOptions* FactorOptions()
{
    IAppServices* services = GetAppServices();
    return services != nullptr ? services->GetGlobalOptions() : nullptr;
}

}  // namespace select_logger_correction_factor_dlg

// The run may be null. It is read long after construction, in CheckCorrectionForRun, so it has to
// stay alive while the dialog is in use.
CSelectLoggerCorrectionFactorDlg::CSelectLoggerCorrectionFactorDlg(const CVekfile* run, QWidget* parent)
    : CDialog(IDD, parent), m_run(run)
{
    using namespace select_logger_correction_factor_dlg;
    setWindowTitle(kalvix::ui::ToQString(FactorText(kLoggerCorrectionTitle)));
    auto* layout = new QVBoxLayout(this);
    m_files = new CFileListBox(this);
    AddControl(m_files, IDC_FILE_LIST);
    layout->addWidget(m_files, 1);
    m_browse = new QPushButton(kalvix::ui::ToQString(FactorText(kLoggerCorrectionBrowse)), this);
    AddControl(m_browse, IDC_BROWSE);
    layout->addWidget(m_browse, 0, Qt::AlignLeft);
    auto* details = new QFormLayout;
    // ShowDetails finds these labels by id, so a label added here needs its text set and cleared
    // there.
    for (const int id : {IDC_LOGGER_NAME, IDC_LOGGER_TEXT, IDC_PROBE_TYPES, IDC_EXPIRY}) {
        auto* text = new QLabel(this);
        AddControl(text, id);
        details->addRow(QString(), text);
    }
    layout->addLayout(details);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(m_files, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    connect(m_browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    const auto showHelp = [] {
        if (IAppServices* services = GetAppServices())
            services->ShowCorrectionFactorHelp(IDD, true);
    };
    connect(buttons, &QDialogButtonBox::helpRequested, this, showHelp);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, showHelp);
}

BOOL CSelectLoggerCorrectionFactorDlg::OnInitDialog()
{
    using namespace select_logger_correction_factor_dlg;
    CDialog::OnInitDialog();
    if (CGlobalOptions* options = FactorOptions()) {
        m_browse->setVisible(options->GetFixVekfileDir() == 0);
        const QSignalBlocker quiet(m_files);
        m_files->Fill(options->GetVekfileDir(), CString("*") + FactorText(kLoggerCorrectionPattern),
                      options->GetSearchSubVekfileDir(), true, "");
    }
    // The first file counts as chosen before the user clicks anything: OnOK falls back on this
    // path when the list has no current row. The list's signals were blocked during filling, so
    // the details are shown by a direct call.
    if (m_files->count() > 0) {
        m_strSelectedPath = m_files->GetFileName(0);
        ShowDetails(m_strSelectedPath);
    } else {
        ShowDetails(CString());
    }
    return TRUE;
}

void CSelectLoggerCorrectionFactorDlg::ShowDetails(const CString& path)
{
    CMeasurementCorrection correction;
    // An empty path is not loaded, and the count is read only from a file that loaded. At least
    // one group is required because group 0 is read below.
    const bool loaded = !path.IsEmpty() && LoadMeasurementCorrection(&correction, path, 1) == 1 &&
                        correction.GetCorrectionProbesCount() > 0;
    if (!loaded) {
        for (const int id : {IDC_LOGGER_NAME, IDC_LOGGER_TEXT, IDC_EXPIRY, IDC_PROBE_TYPES})
            SetDlgItemText(id, CString());
        return;
    }
    // Name, text and expiry come from the first group alone, while the probe type summary is given
    // the whole correction.
    const CMeasurementCorrectionProbes* first = correction.GetCorrectionProbes(0);
    SetDlgItemText(IDC_LOGGER_NAME, first->m_strLoggerName);
    SetDlgItemText(IDC_LOGGER_TEXT, first->m_strLoggerText);
    SetDlgItemText(IDC_PROBE_TYPES, GetCorrectionProbeTypeSummary(correction));
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr;
    // An OLE date of 0.0 is a valid date, 30 December 1899, so the status alone does not reveal an
    // expiry that was left at zero. Such a file gets an empty label.
    const bool dated = first->m_expiryDate.GetStatus() == COleDateTime::valid && first->m_expiryDate.m_dt != 0.0;
    SetDlgItemText(IDC_EXPIRY, dated && units != nullptr ? CString(units->FormatDate(first->m_expiryDate).c_str())
                                                         : CString());
}

void CSelectLoggerCorrectionFactorDlg::OnSelectionChanged()
{
    if (m_files->currentRow() < 0)
        return;
    m_strSelectedPath = m_files->GetSelectedFileName();
    ShowDetails(m_strSelectedPath);
}

bool CSelectLoggerCorrectionFactorDlg::CheckCorrectionForRun(const CMeasurementCorrection& correction) const
{
    // Without a run an empty name and the date 0.0 go in, the same value that ShowDetails treats
    // as no date.
    return ConfirmCorrectionForLogger(correction, m_run != nullptr ? m_run->GetLoggerName() : CString(),
                                      select_logger_correction_factor_dlg::kOtherLoggerQuestion,
                                      m_run != nullptr ? m_run->GetStartDateTime() : COleDateTime(0.0));
}

void CSelectLoggerCorrectionFactorDlg::OnBrowse()
{
    using namespace select_logger_correction_factor_dlg;
    CGlobalOptions* options = FactorOptions();
    if (options == nullptr)
        return;
    CString path;
    // The run check comes last, so it sees only a file that loads and is a logger correction.
    const auto isLoggerCorrectionForRun = [this](const CString& chosen) {
        CMeasurementCorrection correction;
        return LoadMeasurementCorrection(&correction, chosen, 0) == 1 && correction.m_nLoggerCorrection == 1 &&
               CheckCorrectionForRun(correction);
    };
    if (!PromptCorrectionFile(options, kLoggerCorrectionFilter, kLoggerCorrectionExtension, kLoggerCorrectionKind,
                              isLoggerCorrectionForRun, this, path))
        return;
    CMeasurementCorrection correction;
    // Loads the accepted file again with the third argument that ShowDetails and OnOK use, and
    // drops it without a message if that fails.
    if (LoadMeasurementCorrection(&correction, path, 1) != 1)
        return;
    {
        const QSignalBlocker quiet(m_files);
        m_files->AddFile(path, true);
    }
    OnSelectionChanged();
}

void CSelectLoggerCorrectionFactorDlg::OnOK()
{
    // A current row wins over the remembered path; without one the path from OnInitDialog or the
    // last selection stands.
    if (m_files->currentRow() >= 0)
        m_strSelectedPath = m_files->GetSelectedFileName();
    CMeasurementCorrection correction;
    // With no path there is nothing to check against the run, so a caller has to expect IDOK with
    // an empty path.
    if (m_strSelectedPath.IsEmpty() || LoadMeasurementCorrection(&correction, m_strSelectedPath, 1) != 1) {
        EndDialog(IDOK);
        return;
    }
    // Files listed from the folder have not been checked before, unlike those added by browsing,
    // so the check runs here for both. A refusal leaves the dialog open for another choice.
    if (CheckCorrectionForRun(correction))
        EndDialog(IDOK);
}
