/*
 * Turns long live recordings into a series of saved run files. Start builds a countdown and a
 * timer from the options, and the ticks arrive in OnTimer, which calls ArchiveNow once the
 * countdown is due and the document allows it. ArchiveNow copies a live run into a fresh, empty
 * one, finishes and saves the recorded run, then hands the fresh one to the document in its place.
 * The document and the options are borrowed pointers and may be null; the timer and countdown
 * exist only between Start and Stop.
 */
#include "kalvix/dialogs/ui/runfile/archive_manager.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/graph/ui/tools/timer.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/process/oven_start.h"
#include "kalvix/model/recipes/recipe.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/storage/path_functions.h"
#include "platform/afx/system_path.h"

#include <QGuiApplication>

namespace {

constexpr unsigned kRunFileExtensionId = 761;
constexpr unsigned kDefaultPrefixId = 2583;

// An empty lookup result counts as a missing text, so the caller gets the fallback instead of an
// empty extension or prefix.
CString ArchiveText(unsigned id, const char* fallback)
{
    const std::string text = LoadStringText(id);
    return text.empty() ? CString(fallback) : CString(text.c_str());
}

} // namespace

CArchiveManager::CArchiveManager(IArchiveDocument* document, CGlobalOptions* options)
    : m_document(document), m_options(options), m_now([] { return COleDateTime::GetCurrentTime(); })
{
}

CArchiveManager::~CArchiveManager()
{
    // The timer's callback holds this, so the timer has to be gone before the members it uses are
    // destroyed.
    Stop();
}

bool CArchiveManager::IsEnabled() const
{
    // Asked by Start only. OnTimer checks the survey again but not the option, so switching
    // periodic saving on or off takes effect at the next Start.
    return m_options && m_options->GetSaveDataPeriodically() != 0 && m_document &&
           !m_document->IsUniformitySurveyRunning();
}

void CArchiveManager::Start()
{
    // Makes Start usable as a restart with changed options; if archiving is now disabled, the
    // manager stays stopped.
    Stop();
    if (!IsEnabled())
        return;
    // The period is read once here. The schedule supplies the length of a single tick to the
    // timer, and the countdown counts those ticks up to the archive.
    m_schedule = GetArchiveSchedule(m_options->GetSaveDataEvery());
    m_countdown = std::make_unique<CArchiveCountdown>(m_schedule);
    m_timer = std::make_unique<CTimer>();
    m_timer->CreateTimerWindow();
    m_timer->SetInterval(static_cast<UINT>(m_schedule.intervalMs));
    m_timer->SetCallback([this](const STimerTick&) { return OnTimer(); });
    m_timer->Enable(TRUE);
}

void CArchiveManager::Stop()
{
    if (m_timer) {
        m_timer->Enable(FALSE);
        m_timer.reset();
    }
    // The schedule is left as it was, so GetTicksPerArchive still reports the last one after a
    // stop, while GetTickCount falls back to 0.
    m_countdown.reset();
}

int CArchiveManager::OnTimer()
{
    if (!m_countdown || !m_document)
        return 0;
    // A busy document or a dialog in front postpones the archive; the
    // count is kept, so it is made at the first tick that allows it.
    const bool canArchive = m_options && m_document->IsReadyForArchive() &&
                            !m_document->IsUniformitySurveyRunning() && !m_document->IsForeignWindowInFront();
    // Tick is called even when archiving is not possible, so that the countdown still learns of
    // the tick.
    if (!m_countdown->Tick(canArchive))
        return 0;
    ArchiveNow();
    return 1;
}

std::unique_ptr<CVekfile> CArchiveManager::MakeFreshLiveRun(const CVekfile& live, const COleDateTime& start)
{
    auto fresh = std::make_unique<CVekfile>(0);
    *fresh = live;
    // A run without a recipe simply has no oven start to reset.
    if (CRecipe* recipe = fresh->GetRecipe()) {
        COvenStart& ovenStart = recipe->GetOvenStart();
        ovenStart.SetStartMode(5);
        ovenStart.SetStartType(1);
        ovenStart.SetTime(CMilliseconds(0));
        ovenStart.SetDistance(CMillimeters());
    }
    // The loggers of its set (a copy does not carry the live mark) record
    // afresh with it.
    for (int o = 0; o < fresh->GetOverlayCount() && o < live.GetOverlayCount(); ++o) {
        // RestartTraces does not descend into overlays, so the loggers are restarted here one by
        // one. Both counts bound the loop because the copy and its source are read in pairs.
        CVekfile* overlay = fresh->GetOverlay(o);
        const CVekfile* source = live.GetOverlay(o);
        if (!overlay || !source)
            continue;
        overlay->SetLiveGroupMember(source->IsLiveGroupMember());
        if (overlay->IsLoggerOfSet())
            RestartTraces(*overlay, start);
    }
    RestartTraces(*fresh, start);
    return fresh;
}

void CArchiveManager::RestartTraces(CVekfile& run, const COleDateTime& start)
{
    for (int i = 0; i < run.GetProbeCount(true); ++i) {
        CProbeResult* probe = run.GetProbeResult(i);
        if (!probe)
            continue;
        // The interval is read before ClearData empties the probe. With segments of 1000 ms and
        // then 5000 ms, intervals is 2, segment 1 is read, and the emptied probe goes on with 5000
        // ms from sample 0. A probe without an interval gets none.
        const int intervals = probe->GetSampleIntervalCount();
        const CMilliseconds last = intervals > 0 ? probe->GetSegmentInterval(intervals - 1) : CMilliseconds(0);
        probe->ClearData();
        if (last.GetMilliseconds() != 0)
            probe->AddSampleInterval(CSampleInterval(last, 0, CMilliseconds(0)));
        probe->SetStartTime(CMilliseconds(0));
    }
    run.SetStartTimes(CMilliseconds(0));
    run.SetStartDateTime(start);
    run.ResetResultsSets(true, false, 99);
    // The alarms and alerts of the recording so far are the saved run's: the
    // fresh run starts without them.
    run.RemoveAlarms(false, true);
    run.ClearAlerts(false);
}

void CArchiveManager::ArchiveNow()
{
    if (!m_document || !m_options)
        return;
    // Set only after the early return, and the loop leaves its passes by continue, so the restore
    // at the end is reached and the cursor overrides stay paired.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_document->CloseEditingStates();
    const CString extension = ArchiveText(kRunFileExtensionId, ".vek");
    for (int i = 0; i < m_document->GetLiveRecordingCount(); ++i) {
        const int index = m_document->GetLiveRecordingRunIndex(i);
        // An index of -1 gives a null run, which skips this recording and leaves the others to be
        // archived.
        CVekfile* live = index >= 0 ? m_document->GetRun(index) : nullptr;
        if (!live)
            continue;
        // The fresh run is copied before the recorded one is finished.
        const COleDateTime now = m_now();
        std::unique_ptr<CVekfile> fresh = MakeFreshLiveRun(*live, now);
        m_document->FinishRecordedRun(live);
        // Logger 0 stands for a run recorded outside multiple logger mode.
        const int logger = m_document->IsMultipleLoggerMode() ? live->GetMultipleLoggerNumber() : 0;
        const CString name = BuildArchiveFileName(live->GetFilename(), m_options->GetVekfileDir(), logger, extension,
                                                  [](const CString& path) { return kalvix::afx::PathExists(path); });
        // SaveArchivedRun writes to the run's own file name, so the name must be in place before
        // the call.
        live->SetFilename(name);
        live->SetKeepFilenameOnLoad(0);
        if (!m_document->SaveArchivedRun(live)) {
            // The recording stays the live run and is tried again next time.
            continue;
        }
        // Listed under its own name: an entry without one would show as a
        // blank item in the File menu.
        m_options->AddRecentFile(name, name);
        m_document->AddRecentFile(name);
        m_document->PrepareLiveRun(fresh.get());
        CString prefix = m_options->GetArchiveFilenamePrefix();
        if (prefix.IsEmpty())
            prefix = ArchiveText(kDefaultPrefixId, "Run");
        // std::tm counts years from 1900 and months from 0: March 2024 becomes tm_year 124 and
        // tm_mon 2. The same moment serves as the fresh run's start date, so name and date agree.
        std::tm when{};
        when.tm_year = now.GetYear() - 1900;
        when.tm_mon = now.GetMonth() - 1;
        when.tm_mday = now.GetDay();
        when.tm_hour = now.GetHour();
        when.tm_min = now.GetMinute();
        fresh->SetFilename(BuildTimestampedFileName(JoinLocalPath(GetDirectoryFromPath(name), prefix + extension), when));
        // Ownership passes to the document, which deletes the old run; live must not be used after
        // this call.
        m_document->ReplaceRun(index, fresh.release());
    }
    QGuiApplication::restoreOverrideCursor();
}
