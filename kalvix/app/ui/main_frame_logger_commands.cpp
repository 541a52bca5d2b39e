// The three commands of a logger button's drop-down menu on the logger tool
// bar: stop collecting that logger's data, discard its data, save its run
// as a file of its own. The button posts them to the main window with the
// logger's value: 1 the current run, n >= 2 the current run's overlay n - 2.
// During a live session the current run is the session's run and its
// overlays are the other loggers heard, each with its transmitter.
#include "kalvix/app/ui/main_frame.h"

#include "kalvix/app/ui/kalvix_view.h"
#include "kalvix/dialogs/ui/vekfile_save.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/model/process/process_file.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/ui/message_box.h"

#include <memory>

namespace main_frame_logger_commands {

constexpr UINT kStopCollectionQuestion = 1525;
constexpr UINT kDiscardDataQuestion = 1526;
// The reason a logger is ignored once the user stopped it.
constexpr int kUserStopReason = 6;
// The save dialog keeps the run's own kind.
constexpr int kRunsOwnSaveType = 12;

} // namespace main_frame_logger_commands

namespace {

CVekfile* LoggerRunOf(CVekfile* run, LPARAM logger)
{
    if (run == nullptr || logger < 1)
        return nullptr;
    return logger == 1 ? run : run->GetOverlay(static_cast<int>(logger - 2));
}

// The loggers of the run's set: its multi-logger members, or while it is
// live the members of the session's set.
int CountSetLoggers(const CVekfile* run)
{
    const int members = run->CountMultiLoggerRuns(false);
    if (members > 0 || !run->IsLiveGroupMember())
        return members;
    int live = 1;
    for (int i = 0; i < run->GetOverlayCount(); ++i)
        if (const CVekfile* overlay = run->GetOverlay(i); overlay != nullptr && overlay->IsLiveGroupMember())
            ++live;
    return live;
}

} // namespace

LRESULT CMainFrame::OnStopLoggerDataCollection(LPARAM logger)
{
    using namespace main_frame_logger_commands;
    if (m_context.options == nullptr || m_document == nullptr)
        return 0;
    CVekfile* loggerRun = LoggerRunOf(m_document->GetVekfile(), logger);
    if (loggerRun == nullptr)
        return 0;
    if (ShowMessageBox(kStopCollectionQuestion, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0, this) != IDYES)
        return 0;
    const WORD transmitter = loggerRun->GetLoggerNumber();
    m_document->IgnoreTransmitter(transmitter, kUserStopReason);
    if (m_context.options->GetEnableOPC() && m_document->GetApplicationHooks().publishOpcStopped)
        m_document->GetApplicationHooks().publishOpcStopped(transmitter);
    if (m_document->GetCollectingLoggerCount() <= 0)
        m_document->StopRealTime(kUserStopReason);
    m_document->UpdateAllViews(kHintAnalysesChanged);
    return 0;
}

LRESULT CMainFrame::OnDiscardLoggerData(LPARAM logger)
{
    using namespace main_frame_logger_commands;
    if (m_document == nullptr)
        return 0;
    CVekfile* run = m_document->GetVekfile();
    CVekfile* loggerRun = LoggerRunOf(run, logger);
    // Only a logger of a set of several can go: a run of one logger would
    // lose all its data.
    if (loggerRun == nullptr || CountSetLoggers(run) < 2)
        return 0;
    if (ShowMessageBox(kDiscardDataQuestion, MB_YESNO | MB_ICONQUESTION, FALSE, 0, 0, this) != IDYES)
        return 0;
    const CString removedName = loggerRun->GetLoggerName();
    m_document->IgnoreTransmitter(loggerRun->GetLoggerNumber(), kUserStopReason);
    if (!run->RemoveLoggerRun(static_cast<int>(logger - 2)))
        return 0;
    if (logger == 1) {
        // The run's analyses come again from the logger that now leads it,
        // as for any run (a furnace survey's flag kept aside meanwhile).
        const int runType = run->GetRunType();
        if (run->IsFurnaceSurveyRun())
            run->SetRunType(0);
        m_document->AddDefaultAnalyses(run);
        if (run->IsSeparateLoggerTabs()) {
            run->ResetZoneCalculations();
            m_document->SetFurnaceSurveyAnalyses(FALSE, run);
        }
        run->SetRunType(runType);
    }
    // The per-logger result lists lose the logger gone and point at the
    // logger now leading the run.
    if (run->IsSeparateLoggerTabs() && !run->GetMultiLoggerResults().IsEmpty())
        run->GetMultiLoggerResults().RenameLoggerEntries(removedName, run->GetLoggerName());
    // The live run now goes by the name of the logger leading it: its check
    // forgets what it kept for the logger gone.
    if (logger == 1)
        m_document->LiveRunRenamed(run, removedName);
    CProcessFile* file = run->GetProcessFile();
    m_document->SyncProductProbeMap(file != nullptr ? file->GetProduct() : nullptr, run);
    m_document->RecalculateVekfile(run, {.calculateResults = true});
    // The run lost a logger's probes: it is changed, so closing it asks
    // first and the discard is not lost unsaved.
    m_document->UpdateEntryTitle(TRUE, m_document->GetCurrentIndex());
    m_document->InvalidateLiveDisplay();
    m_document->UpdateAllViews(kHintRedraw);
    // The logger's button goes with its data (a redraw leaves the bar).
    if (m_kalvixView != nullptr)
        m_kalvixView->RefreshLoggerToolBar();
    return 0;
}

LRESULT CMainFrame::OnSaveLoggerVekfile(LPARAM logger)
{
    using namespace main_frame_logger_commands;
    if (m_document == nullptr)
        return 0;
    CVekfile* run = m_document->GetVekfile();
    const CVekfile* loggerRun = LoggerRunOf(run, logger);
    if (loggerRun == nullptr)
        return 0;
    // A copy with a process file of its own, standing alone: no overlays,
    // no set, not live.
    const std::unique_ptr<CVekfile> copy(CVekfile::CreateIndependentCopy(*loggerRun));
    copy->DeleteOverlays(0);
    copy->SetIsOverlay(0);
    copy->SetBaseRun(nullptr);
    copy->m_bMultiLogger = 0;
    copy->m_nMultiLoggerNumber = -1;
    copy->m_bShowBaseRun = 1;
    copy->SetLiveGroupMember(0);
    copy->SetSeparateLoggerTabs(0, false);
    copy->SetRealTime(0, false);
    // Always asked for a name: the run's own path holds every logger. The
    // name offered is the run's with the logger's after it.
    const CString path = run->GetFilename();
    const CString name = loggerRun->GetLoggerName();
    if (!path.IsEmpty() && !name.IsEmpty() && IsValidFileTitle(name))
        copy->SetFilename(RemoveFileExtension(path) + " - " + name + GetFileExtension(path));
    SaveVekfileVerified(copy.get(), 1, 1, kRunsOwnSaveType, this, 1);
    return 0;
}
