// A live session's loggers watched for silence: a logger (or the receiver
// it is heard through) that stops sending leaves its live run waiting with
// nothing to show for it. Once it has not been heard for longer than its
// interval allows, the user is told which logger it is and since when, the
// real-time tool marks it, its OPC items say it stopped with their last
// values left uncertain, and the readings it sent are written out. The
// session goes on: a logger heard again carries on where it was, and the
// user is told so.
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/document/kalvix_doc_live_loggers.h"

#include "kalvix/app/command_requests.h"
#include "kalvix/app/command_runners.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/foundation/debug_trace.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/app_services.h"
#include "kalvix/foundation/units/units_formatter.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/datetime.h"
#include "platform/win/clock.h"

#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace kalvix_doc_live_watch {

// The status bar's texts, short enough that every silent logger's name
// and the time of day of its last data stay in sight: the loggers not
// heard, the one heard again, a logger with its time in the list.
constexpr UINT kLoggersSilentText = 42286;
constexpr UINT kLoggerHeardAgainText = 42287;
constexpr UINT kSilentLoggerEntryText = 42289;
// What the short text means, in the status bar's tooltip.
constexpr UINT kLoggersSilentTip = 42290;
// The real-time tool's panel: since when nothing came.
constexpr UINT kPanelSilentText = 42288;
// How often the loggers' silence is looked at.
constexpr int kWatchPeriodMs = 250;
// A look that comes later than this after the one before was held up: the
// program was busy (a long redraw, a calculation) and read nothing meanwhile.
constexpr DWORD kLateLookMs = 2 * kWatchPeriodMs;

// How long a logger of that interval may stay unheard: twice its
// interval, in whole seconds (half a second rounding up), at least one
// second, as the radio receivers are timed.
DWORD SilenceAllowedMs(long long intervalMs)
{
    const long long seconds = static_cast<long long>(2.0 * static_cast<double>(intervalMs) / 1000.0 + 0.5);
    return static_cast<DWORD>(std::max(seconds, 1LL) * 1000);
}

CString TimeOfDay(double when)
{
    const COleDateTime time(when);
    IAppServices* services = GetAppServices();
    if (const CUnitsFormatter* units = services != nullptr ? services->GetUnitsFormatter() : nullptr)
        return CString(units->FormatClockTime(time, false).c_str());
    return time.Format("%H:%M:%S");
}

CString LoggerName(const CVekfile& run)
{
    if (!run.GetLoggerName().IsEmpty())
        return run.GetLoggerName();
    return kalvix_doc_realtime::UnnamedLiveLoggerName(static_cast<unsigned short>(run.GetLoggerNumber()));
}

// A text of the string table with its "%1" and "%2" filled in.
CString Filled(UINT id, const char* fallback, const CString& first, const CString& second)
{
    std::string format = LoadStringText(id);
    if (format.empty())
        format = fallback;
    CString text(format.c_str());
    text.Replace("%1", first);
    text.Replace("%2", second);
    return text;
}

} // namespace kalvix_doc_live_watch

const CVekfile* CKalvixDoc::FindSessionRun(const CVekfile* run) const
{
    if (run == nullptr)
        return nullptr;
    for (const int index : m_liveEntries) {
        const CVekfile* entry = GetEntryRun(index);
        if (entry == nullptr)
            continue;
        if (entry == run)
            return entry;
        for (int i = 0; i < entry->GetOverlayCount(); ++i)
            if (entry->GetOverlay(i) == run)
                return run;
    }
    return nullptr;
}

void CKalvixDoc::NoteLiveLoggerHeard(const CVekfile* run)
{
    if (run == nullptr || !IsRealTimeModeActive())
        return;
    auto heard = std::find_if(m_liveHeard.begin(), m_liveHeard.end(),
                              [run](const SLiveLoggerHeard& entry) { return entry.run == run; });
    if (heard == m_liveHeard.end()) {
        m_liveHeard.push_back(SLiveLoggerHeard{run});
        heard = m_liveHeard.end() - 1;
    }
    heard->tick = GetTickCount();
    heard->time = static_cast<DATE>(COleDateTime::GetCurrentTime());
    if (heard->silent)
        TellLiveLoggerSilence(*run, *heard, false);
    if (!m_liveWatchTimer) {
        m_liveWatchTimer = std::make_unique<QTimer>();
        m_liveWatchTimer->setInterval(kalvix_doc_live_watch::kWatchPeriodMs);
        QObject::connect(m_liveWatchTimer.get(), &QTimer::timeout, [this] { CheckLiveLoggersHeard(); });
    }
    if (!m_liveWatchTimer->isActive()) {
        m_liveWatchLook = heard->tick;
        m_liveWatchTimer->start();
    }
}

void CKalvixDoc::CheckLiveLoggersHeard()
{
    using namespace kalvix_doc_live_watch;
    if (!IsRealTimeModeActive() || m_bStoppingRealTime)
        return;
    const DWORD now = GetTickCount();
    // A program held up reads nothing: what the loggers sent meanwhile waits
    // to be read. The time this look came late beyond its period is not
    // counted as their silence, so that a busy program never tells of a
    // logger that goes on sending that it is not heard; a logger that is
    // silent is still told, its silence counted while the program listens.
    const DWORD sinceLook = m_liveWatchLook != 0 ? now - m_liveWatchLook : 0;
    m_liveWatchLook = now;
    if (sinceLook > kLateLookMs) {
        const DWORD heldUp = sinceLook - static_cast<DWORD>(kWatchPeriodMs);
        for (SLiveLoggerHeard& heard : m_liveHeard)
            heard.tick += std::min(heldUp, now - heard.tick);
    }
    // A run no longer recorded (its logger stopped alone, a new run took its
    // place) is watched no more.
    const auto gone = [this](const SLiveLoggerHeard& entry) {
        const CVekfile* run = FindSessionRun(entry.run);
        return run == nullptr || !run->IsRealTimeRun() ||
               (run->GetLoggerNumber() != 0 && IsTransmitterIgnored(static_cast<WORD>(run->GetLoggerNumber())));
    };
    const bool silentLeft = std::any_of(m_liveHeard.begin(), m_liveHeard.end(),
                                        [&gone](const SLiveLoggerHeard& entry) { return entry.silent && gone(entry); });
    std::erase_if(m_liveHeard, gone);
    if (silentLeft)
        ShowLiveSilenceInGraph();
    for (SLiveLoggerHeard& heard : m_liveHeard) {
        const long long intervalMs = kalvix_doc_realtime::LiveRunInterval(*heard.run);
        if (heard.silent || intervalMs <= 0 || now - heard.tick <= SilenceAllowedMs(intervalMs))
            continue;
        TellLiveLoggerSilence(*heard.run, heard, true);
    }
}

void CKalvixDoc::TellLiveLoggerSilence(const CVekfile& run, SLiveLoggerHeard& heard, bool silent)
{
    using namespace kalvix_doc_live_watch;
    heard.silent = silent;
    const CString name = LoggerName(run);
    const CString since = TimeOfDay(heard.time);
    // Every logger not heard, in the order they fell silent, each with
    // the time of its last data.
    std::vector<const SLiveLoggerHeard*> silentOnes;
    for (const SLiveLoggerHeard& other : m_liveHeard)
        if (other.silent && FindSessionRun(other.run) != nullptr)
            silentOnes.push_back(&other);
    std::stable_sort(silentOnes.begin(), silentOnes.end(),
                     [](const SLiveLoggerHeard* a, const SLiveLoggerHeard* b) { return a->time < b->time; });
    CString silentList;
    for (const SLiveLoggerHeard* other : silentOnes) {
        if (!silentList.IsEmpty())
            silentList += ", ";
        silentList += Filled(kSilentLoggerEntryText, "%1 since %2", LoggerName(*FindSessionRun(other->run)),
                             TimeOfDay(other->time));
    }
    CString text;
    if (!silent)
        text = Filled(kLoggerHeardAgainText, "%1 heard again (%2).", name, since);
    if (!silentList.IsEmpty()) {
        if (!text.IsEmpty())
            text += " ";
        text += Filled(kLoggersSilentText, "No data: %1.", silentList, CString());
    }
    const CString tip = silentList.IsEmpty()
                            ? CString()
                            : Filled(kLoggersSilentTip,
                                     "No data: %1. The logger or its radio receiver is not heard. The readings "
                                     "received so far are kept; the run goes on when it is heard again.",
                                     silentList, CString());
    DebugTrace("%s\n", text.GetString());
    if (IAppServices* services = GetAppServices()) {
        services->SetStatusPaneText(0, text);
        if (!tip.IsEmpty())
            services->SetStatusMessageTip(tip);
    }
    // Whatever it sent is on the disk before anything else may happen.
    if (silent && m_pTelemetryAutoSave)
        m_pTelemetryAutoSave->Flush();
    SLiveToolsUpdate update;
    update.kind = SLiveToolsUpdate::kSilence;
    update.radioTool = m_options == nullptr || m_options->GetUseNewTelemetrySystem() != 0;
    update.run = &run;
    update.transmitter = static_cast<unsigned>(run.GetLoggerNumber());
    update.silent = silent;
    update.text = silent ? Filled(kPanelSilentText, "No data since %1", since, CString()) : CString();
    CCommandRunners::Run(update);
    ShowLiveSilenceInGraph();
    const int transmitter = run.GetLoggerNumber() != 0 ? run.GetLoggerNumber() : m_wDownloadLogger;
    if (m_options != nullptr && m_options->GetEnableOPC() && m_appHooks.markOpcLoggerSilent)
        m_appHooks.markOpcLoggerSilent(transmitter, silent);
}

void CKalvixDoc::ShowLiveSilenceInGraph()
{
    using namespace kalvix_doc_live_watch;
    // The graph's live title says since when the longest silent logger has
    // not been heard, while any is not.
    const SLiveLoggerHeard* longest = nullptr;
    for (const SLiveLoggerHeard& heard : m_liveHeard)
        if (heard.silent && (longest == nullptr || heard.time < longest->time))
            longest = &heard;
    if (m_frame != nullptr)
        m_frame->SetGraphLiveNote(longest != nullptr
                                      ? Filled(kPanelSilentText, "No data since %1", TimeOfDay(longest->time), CString())
                                      : CString());
}

void CKalvixDoc::StopLiveLoggerWatch()
{
    if (m_liveWatchTimer)
        m_liveWatchTimer->stop();
    m_liveWatchLook = 0;
    m_liveHeard.clear();
    ShowLiveSilenceInGraph();
}
