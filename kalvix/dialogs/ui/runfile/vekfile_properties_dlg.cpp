#include "kalvix/dialogs/ui/runfile/vekfile_properties_dlg.h"

#include "kalvix/analysis/alarm_description.h"

#include "grid/grid.h"
#include "kalvix/comms/ui/logger_statistics_dlg.h"
#include "kalvix/comms/ui/view_bytes_dlg.h"
#include "kalvix/dialogs/runfile/run_properties_rows.h"
#include "kalvix/dialogs/ui/file_prompts.h"
#include "kalvix/dialogs/ui/runfile/alarms_alerts_dlg.h"
#include "kalvix/dialogs/ui/runfile/audit_trail_dlg.h"
#include "kalvix/dialogs/ui/runfile/vekfile_properties_advanced_dlg.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/ui/dialog_buttons.h"
#include "kalvix/foundation/ui/grid_helpers.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/documents/document_files.h"
#include "kalvix/model/process/oven.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/message_box.h"
#include "platform/ui/qt_convert.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vekfile_properties_dlg {

constexpr UINT kNoProcessFileText = 42621;
constexpr UINT kUnsavedProcessFileText = 42622;
constexpr UINT kProcessDetailsText = 42820;
// "Only a process file for an oven of type 0 can be used for this run."
constexpr UINT kBaselineOvenOnlyText = 236;

QPushButton* AddButton(CDialog* dialog, QBoxLayout* layout, int id, UINT textId, const char* fallback)
{
    const std::string text = LoadStringText(textId);
    auto* button = new QPushButton(text.empty() ? QString::fromLatin1(fallback) : kalvix::ui::ToQString(std::string_view(text)),
                                   dialog);
    dialog->AddControl(button, id);
    layout->addWidget(button);
    return button;
}

}  // namespace vekfile_properties_dlg

using namespace vekfile_properties_dlg;
using namespace run_diagnostics;

CVekfilePropertiesDlg::CVekfilePropertiesDlg(CVekfile* run, QWidget* parent) : CDialog(IDD, parent), m_run(run)
{
    setWindowTitle(QStringLiteral("Run Properties"));
    auto* layout = new QVBoxLayout(this);
    m_grid = new CGXGrid(this);
    AddControl(m_grid, IDC_GRID);
    layout->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    m_advanced = AddButton(this, row, IDC_ADVANCED, 5229, "Advanced...");
    row->addStretch();
    m_alarms = AddButton(this, row, IDC_ALARMS, 40000, "Alarms and alerts...");
    m_auditTrail = AddButton(this, row, IDC_AUDIT_TRAIL, 3610, "Audit trail");
    layout->addLayout(row);
    auto* heading = new QLabel(kalvix::ui::ToQString(std::string_view(LoadStringText(368))), this);
    AddControl(heading, IDC_PROCESS_HEADING);
    layout->addWidget(heading);
    m_processName = new QLabel(this);
    AddControl(m_processName, IDC_PROCESS_NAME);
    layout->addWidget(m_processName);
    auto* processRow = new QHBoxLayout;
    processRow->addStretch();
    m_change = AddButton(this, processRow, IDC_CHANGE_PROCESS, 1899, "Change...");
    m_details = AddButton(this, processRow, IDC_PROCESS_DETAILS, kProcessDetailsText, "Details...");
    layout->addLayout(processRow);
    auto* buttons = CreateDialogButtons(this, IDD);
    layout->addWidget(buttons);
    connect(m_change, &QPushButton::clicked, this, [this] { OnChangeProcessFile(); });
    connect(m_details, &QPushButton::clicked, this, [this] { OnProcessDetails(); });
    connect(m_auditTrail, &QPushButton::clicked, this, [this] { OnAuditTrail(); });
    connect(m_advanced, &QPushButton::clicked, this, [this] { OnAdvanced(); });
    connect(m_alarms, &QPushButton::clicked, this, [this] { OnAlarmsAlerts(); });
    m_runAdvanced = [](CVekfilePropertiesAdvancedDlg& dialog) { return static_cast<int>(dialog.DoModal()); };
}

CVekfilePropertiesDlg::~CVekfilePropertiesDlg() = default;

BOOL CVekfilePropertiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    IAppServices* services = GetAppServices();
    if (!m_run || !services || !services->GetUnitsFormatter()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The built-in sensors: present when the full probe list (hidden probes
    // too) holds one, shown when the run's probes hold one.
    m_hasProbe7 = m_run->GetNthProbeOfProbeType(1, 7, false) != nullptr;
    m_hasProbe17 = m_run->GetNthProbeOfProbeType(1, 17, false) != nullptr;
    m_shown7 = m_editedShown7 = m_run->FindNthProbeOfProbeType(1, 7, true) >= 0 ? 1 : 0;
    m_shown17 = m_editedShown17 = m_run->FindNthProbeOfProbeType(1, 17, true) >= 0 ? 1 : 0;
    const int runType = m_run->GetRunType();
    m_advanced->setVisible((runType < 4 || runType > 7) && (m_hasProbe7 || m_hasProbe17));
    if (m_run->GetProcessFile())
        m_processFile = std::make_unique<CProcessFile>(*m_run->GetProcessFile());
    // A predicted profile and a line-speed copy keep the set-up they were
    // made with; a password-protected file stays until it is unlocked.
    const bool locked = m_processFile && m_processFile->IsPasswordProtected() && !m_processFile->IsUnlocked();
    m_change->setEnabled(!locked && !IsSetUpFixed());
    m_details->setEnabled(m_processFile && m_editProcessDetails);
    // Baseline surveys and the runs measured against them keep their set-up.
    const bool processShown = services->IsFeatureShown(368) && runType != 4 && runType != 5;
    for (int id : {int(IDC_PROCESS_HEADING), int(IDC_PROCESS_NAME), int(IDC_CHANGE_PROCESS), int(IDC_PROCESS_DETAILS)})
        GetDlgItem(id)->setVisible(processShown);
    // A run shown on a tab per logger has a set-up per logger.
    if (m_run->IsSeparateLoggerTabs()) {
        m_change->hide();
        m_details->hide();
    }
    m_grid->Initialize();
    ApplyOptionsGridFont(m_grid, 510, FALSE);
    FillGrid();
    ShowProcessFileName();
    m_auditTrail->setEnabled(m_run->CountAuditTrailEntries(true, false, false) > 0);
    return TRUE;
}

void CVekfilePropertiesDlg::FillGrid()
{
    const CUnitsFormatter& units = *GetAppServices()->GetUnitsFormatter();
    const std::vector<SPropertyRow> rows = BuildRunPropertyRows(*m_run, units, m_context);
    const int runs = static_cast<int>(PropertyRuns(*m_run).size());
    m_grid->SetRowCount(static_cast<ROWCOL>(rows.size()));
    m_grid->SetColCount(static_cast<ROWCOL>(runs + 1));
    m_grid->EnableHeaders(FALSE, FALSE);
    // Cells that show a file's name carry its full path as a tooltip.
    m_grid->EnableGridTooltips(TRUE);
    auto tooltip = [&](ROWCOL r, ROWCOL c, const CString& text) {
        if (!text.IsEmpty())
            m_grid->SetCellTooltip(r, c, TRUE, text.GetString());
    };
    ROWCOL r = 1;
    for (const SPropertyRow& row : rows) {
        m_grid->SetValueRange(CGXRange(r, 1), row.label);
        if (row.kind == SPropertyRow::spanning) {
            m_grid->SetCoveredCellsRowCol(r, 1, r, static_cast<ROWCOL>(runs + 1));
        } else if (row.kind == SPropertyRow::covered) {
            m_grid->SetValueRange(CGXRange(r, 2), row.values[0]);
            tooltip(r, 2, row.tooltips[0]);
            if (runs > 1)
                m_grid->SetCoveredCellsRowCol(r, 2, r, static_cast<ROWCOL>(runs + 1));
        } else {
            for (int i = 0; i < runs; ++i) {
                m_grid->SetStyleRange(CGXRange(r, static_cast<ROWCOL>(i + 2)),
                                      CGXStyle().SetValue(row.values[static_cast<std::size_t>(i)])
                                          .SetHorizontalAlignment(row.numbers ? GX_RIGHT : GX_LEFT));
                tooltip(r, static_cast<ROWCOL>(i + 2), row.tooltips[static_cast<std::size_t>(i)]);
            }
        }
        ++r;
    }
    m_grid->EnableCellSelection(FALSE);
    m_grid->SetReadOnly(TRUE);
    // Columns as wide as their texts; a single run's two at least 120 pixels.
    const QFontMetrics metrics(m_grid->font());
    std::vector<int> widths(static_cast<std::size_t>(runs + 1), runs > 1 ? 0 : 120);
    auto fit = [&](std::size_t column, const CString& text) {
        widths[column] = std::max(widths[column], metrics.horizontalAdvance(kalvix::ui::ToQString(text)) + 12);
    };
    for (const SPropertyRow& row : rows) {
        if (row.kind == SPropertyRow::spanning)
            continue;
        fit(0, row.label);
        if (row.kind == SPropertyRow::covered) {
            if (runs == 1)
                fit(1, row.values[0]);
            continue;
        }
        for (int i = 0; i < runs; ++i)
            fit(static_cast<std::size_t>(i + 1), row.values[static_cast<std::size_t>(i)]);
    }
    for (std::size_t c = 0; c < widths.size(); ++c)
        m_grid->SetColWidth(static_cast<ROWCOL>(c + 1), static_cast<ROWCOL>(c + 1), widths[c]);
    m_grid->ResizeToFit(static_cast<DWORD>(rows.size()), static_cast<DWORD>(std::min(runs + 1, 7)));
    // The dialog grows around the fitted grid, which keeps its size: no
    // empty grid below the last row.
    m_grid->setFixedSize(m_grid->size());
    adjustSize();
}

CString CVekfilePropertiesDlg::GetProcessFileNameText() const
{
    return kalvix::ui::ToCString(m_processName->text());
}

void CVekfilePropertiesDlg::ShowProcessFileName()
{
    // A run without a process file, or with one never saved to a file, says
    // so rather than leaving the line blank.
    CString name = m_processFile ? RemoveFileExtension(GetFileNameFromPath(m_processFile->GetProcessName()))
                                 : CString(LoadStringText(kNoProcessFileText));
    if (name.IsEmpty())
        name = CString(LoadStringText(kUnsavedProcessFileText));
    m_processName->setText(kalvix::ui::ToQString(name));
}

bool CVekfilePropertiesDlg::ChangeProcessFile(const CString& path)
{
    auto loaded = std::make_unique<CProcessFile>();
    // The document completes the file as it does every process file it
    // opens (default zones, the product kind's analysis sets).
    IAppServices* services = GetAppServices();
    int opened = services ? services->OpenProcessFileWithDefaults(loaded.get(), path) : -1;
    if (opened < 0)
        opened = LoadProcessFile(loaded.get(), path, 1, 0);
    if (opened == 0)
        return false;
    loaded->SetProcessName(path);
    if (m_processFile)
        *m_processFile = *loaded;
    else
        m_processFile = std::move(loaded);
    m_processFileChanged = true;
    m_processFileLoaded = true;
    ShowProcessFileName();
    return true;
}

bool CVekfilePropertiesDlg::AcceptsProcessFile(const CString& path) const
{
    // A baseline survey and the runs measured against it were made in an
    // oven of type 0: only such a set-up can replace theirs.
    const int runType = m_run ? m_run->GetRunType() : 0;
    if (runType != 6 && runType != 7)
        return true;
    CProcessFile scratch;
    if (!LoadProcessFile(&scratch, path, 1, 0) || scratch.GetOven() == nullptr)
        return false;
    if (scratch.GetOven()->GetOvenTypeCode() != 0) {
        AfxMessageBox(CString(LoadStringText(kBaselineOvenOnlyText)), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CVekfilePropertiesDlg::OnChangeProcessFile()
{
    IAppServices* services = GetAppServices();
    CString path;
    if (PromptProcessFileName(path, services ? services->GetGlobalOptions() : nullptr, this,
                              [this](const CString& chosen) { return AcceptsProcessFile(chosen); }))
        ChangeProcessFile(path);
}

bool CVekfilePropertiesDlg::IsSetUpFixed() const
{
    return m_predictionShown || (m_run && m_run->GetRunType() == 11);
}

void CVekfilePropertiesDlg::OnProcessDetails()
{
    if (!m_processFile || !m_editProcessDetails)
        return;
    // The details are edited on a copy: the working copy changes only when
    // the user accepts them.
    CProcessFile scratch(*m_processFile);
    if (!m_editProcessDetails(scratch, IsSetUpFixed()))
        return;
    *m_processFile = scratch;
    ShowProcessFileName();
    // The file may have been unlocked by its password there.
    if (m_processFile->IsPasswordProtected())
        m_change->setEnabled(m_processFile->IsUnlocked() && !IsSetUpFixed());
    m_processFileChanged = true;
}

std::unique_ptr<CProcessFile> CVekfilePropertiesDlg::TakeChangedProcessFile()
{
    if (!m_accepted || !m_processFileChanged)
        return nullptr;
    m_processFileChanged = false;
    return std::move(m_processFile);
}

void CVekfilePropertiesDlg::OnAuditTrail()
{
    CAuditTrailDlg dialog(m_run, this);
    dialog.DoModal();
}

void CVekfilePropertiesDlg::OnAlarmsAlerts()
{
    CAlarmsAlertsDlg dialog(this, m_run);
    dialog.DoModal();
}

void CVekfilePropertiesDlg::OnAdvanced()
{
    CVekfilePropertiesAdvancedDlg dialog(this);
    dialog.m_bShowProbe7 = m_editedShown7;
    dialog.m_bShowProbe17 = m_editedShown17;
    dialog.m_bHasProbe7 = m_hasProbe7;
    dialog.m_bHasProbe17 = m_hasProbe17;
    if (m_runAdvanced(dialog) != IDOK)
        return;
    m_editedShown7 = dialog.m_bShowProbe7;
    m_editedShown17 = dialog.m_bShowProbe17;
}

void CVekfilePropertiesDlg::OnOK()
{
    // A changed process file waits for the caller (TakeChangedProcessFile),
    // which installs it through the document so that the run is
    // recalculated, redrawn and marked changed.
    m_accepted = true;
    // Only a sensor whose choice differs from the run's is switched, so
    // toggling it there and back costs no recalculation.
    const bool change7 = m_hasProbe7 && m_editedShown7 != m_shown7;
    const bool change17 = m_hasProbe17 && m_editedShown17 != m_shown17;
    if (change7)
        m_run->ToggleExtraProbe(m_editedShown7 != 0, 7);
    if (change17)
        m_run->ToggleExtraProbe(m_editedShown17 != 0, 17);
    if (change7 || change17) {
        m_run->SyncProbeMap();
        m_builtInProbesChanged = true;
    }
    CDialog::OnOK();
}

void CVekfilePropertiesDlg::keyPressEvent(QKeyEvent* event)
{
    CDialog::keyPressEvent(event);
}

void CVekfilePropertiesDlg::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt)
        m_altTapped = true;
    else if (event->key() == Qt::Key_Down)
        m_downTapped = true;
    CDialog::keyReleaseEvent(event);
}

EDiagnosticView CVekfilePropertiesDlg::OnServiceDoubleClick(int x, int y, const SGestureKeys& keys)
{
    if (!m_run || !IsInCornerZone(x, y, height()))
        return EDiagnosticView::none;
    const EDiagnosticView view = ChooseDiagnosticView(keys);
    IAppServices* services = GetAppServices();
    const CUnitsFormatter* units = services ? services->GetUnitsFormatter() : nullptr;
    switch (view) {
    case EDiagnosticView::stopReasonSummary: {
        const char separator = units ? units->GetDecimalSeparator() : '.';
        // The thermocouple types of the run's probes close the summary.
        CString probeTypes;
        GetRunProbeTypesText(probeTypes, m_run);
        AfxMessageBox(BuildStopReasonSummary(*m_run, separator, probeTypes), MB_OK);
        const std::vector<unsigned char>& log = m_run->GetDebugLogBytes().m_bytes;
        if (!log.empty())
            QGuiApplication::clipboard()->setText(kalvix::ui::ToQString(CString(DebugLogClipboardText(log) + "\r\n")));
        break;
    }
    case EDiagnosticView::configurationBytes: {
        CViewBytesDlg bytes("Vek21Config", m_run->GetConfigBytes().m_bytes, this);
        bytes.DoModal();
        break;
    }
    case EDiagnosticView::debugLogBytes: {
        CViewBytesDlg bytes("DebugLog", m_run->GetDebugLogBytes().m_bytes, this);
        bytes.SetTextMode(true);
        bytes.DoModal();
        break;
    }
    case EDiagnosticView::loggerStatistics:
        if (const CLoggerStatistics* statistics = m_run->GetLoggerStatistics()) {
            CLoggerStatisticsDlg dialog(*statistics, units, this);
            dialog.DoModal();
        } else {
            AfxMessageBox("No Logger Statistics present!", MB_OK);
        }
        break;
    default:
        break;
    }
    return view;
}

bool CVekfilePropertiesDlg::OnServiceRightDoubleClick(int x, int y, bool control)
{
    if (!m_run || !control || !IsInCornerZone(x, y, height()))
        return false;
    if (!m_advanced->isHidden() || (!m_hasProbe7 && !m_hasProbe17))
        return false;
    OnAdvanced();
    return true;
}

void CVekfilePropertiesDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        OnServiceRightDoubleClick(event->pos().x(), event->pos().y(),
                                  (event->modifiers() & Qt::ControlModifier) != 0);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        SGestureKeys keys;
        keys.shift = (event->modifiers() & Qt::ShiftModifier) != 0;
        keys.control = (event->modifiers() & Qt::ControlModifier) != 0;
        keys.altTapped = m_altTapped;
        keys.downTapped = m_downTapped;
        m_altTapped = m_downTapped = false;
        OnServiceDoubleClick(event->pos().x(), event->pos().y(), keys);
        return;
    }
    CDialog::mouseDoubleClickEvent(event);
}
