// Several loggers in one live session: a radio receiver hears every logger
// in range, and the logger object announces which transmitter the packets
// that follow come from. The first logger heard fills the session's run;
// each further one gets a run of its own on its announcement (or its first
// packet): an overlay of the session's run, so that the loggers' probes
// form one set (a uniformity survey keeps the wizard's order of its
// loggers), or, with separate logger tabs, a run on a tab of its own.
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/ui/document/kalvix_doc_live_loggers.h"
#include "kalvix/app/ui/document/kalvix_doc_survey_state.h"

#include "kalvix/analysis/checks/run_check.h"
#include "kalvix/app/telemetry_auto_save_file.h"
#include "kalvix/options/global_options.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/foundation/ui/ui_helpers.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/logger/ui/live_measurements_dlg.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace kalvix_doc_live_loggers {

// "Logger #%s", with the logger's number.
constexpr std::uint32_t kLiveLoggerNameText = 134;
// A logger heard when the live run's set is full, with its number.
constexpr std::uint32_t kLiveLoggerSetFullText = 42280;
// Why such a logger is ignored until the session ends.
constexpr int kLiveLoggerSetFullReason = 20;

// A logger's transmitter id is the low 16 bits of its serial number; the
// survey lists its loggers by serial number text.
bool SerialNamesTransmitter(const CString& name, WORD id)
{
    const char* text = name.GetString();
    while (*text != '\0' && (*text < '0' || *text > '9'))
        ++text;
    if (*text == '\0')
        return false;
    char* end = nullptr;
    const unsigned long serial = std::strtoul(text, &end, 10);
    return (serial & 0xFFFFUL) == id;
}

bool LiveRunReceived(const CVekfile* run)
{
    return run != nullptr && run->GetProbeCount() > 0 && run->GetProbeResult(0)->GetSampleCount() > 0;
}

// The loggers heard in one session stay together as one run recorded by
// several loggers: each named (by its number when nothing named it) and a
// member of the session run's set, so that each can be shown or hidden.
void KeepLiveLoggersAsOneSet(CVekfile& base)
{
    std::vector<CVekfile*> members;
    for (int i = 0; i < base.GetOverlayCount(); ++i)
        if (CVekfile* overlay = base.GetOverlay(i); overlay != nullptr && overlay->IsLiveGroupMember())
            members.push_back(overlay);
    if (members.empty())
        return;
    members.push_back(&base);
    for (CVekfile* run : members) {
        if (run->GetLoggerName().IsEmpty())
            run->SetLoggerName(kalvix_doc_realtime::UnnamedLiveLoggerName(run->GetLoggerNumber()));
        run->m_bMultiLogger = 1;
    }
    base.MergeMultiLoggerSet(0);
}

} // namespace kalvix_doc_live_loggers

namespace kalvix_doc_realtime {

CString UnnamedLiveLoggerName(unsigned short transmitter)
{
    std::string format = LoadStringText(kalvix_doc_live_loggers::kLiveLoggerNameText);
    if (format.find("%s") == std::string::npos)
        format = "Logger #%s";
    CString name;
    name.Format(format.c_str(), std::to_string(transmitter).c_str());
    return name;
}

} // namespace kalvix_doc_realtime


int CKalvixDoc::SurveyLoggerRank(WORD id) const
{
    if (!m_survey || !m_survey->running || id == 0)
        return -1;
    const std::vector<CString>& names = m_survey->loggerNames;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (kalvix_doc_live_loggers::SerialNamesTransmitter(names[i], id))
            return static_cast<int>(i);
    return -1;
}

int CKalvixDoc::LiveEntryOf(const CVekfile* run) const
{
    if (run == nullptr)
        return -1;
    const CVekfile* shown = run->IsOverlay() && run->GetBaseRun() != nullptr ? run->GetBaseRun() : run;
    for (const int index : m_liveEntries)
        if (GetEntryRun(index) == shown)
            return index;
    return -1;
}

CVekfile* CKalvixDoc::LiveRunForTransmitter(WORD id, bool create)
{
    CVekfile* base = GetLiveRun();
    if (base == nullptr || id == 0)
        return base;
    if (IsTransmitterIgnored(id))
        return nullptr;
    if (CVekfile* known = FindLiveLoggerRun(id))
        return known;
    // The session's run goes to the first logger heard; in a survey that
    // lists its loggers, to the wizard's first one.
    const int rank = SurveyLoggerRank(id);
    if (base->GetLoggerNumber() == 0 && rank <= 0) {
        base->SetLoggerNumber(id);
        SetEntryTransmitter(m_liveRunIndex, id);
        return base;
    }
    return create ? AddLiveLoggerRun(base, id) : nullptr;
}

CVekfile* CKalvixDoc::AddLiveLoggerRun(CVekfile* base, WORD id)
{
    using namespace kalvix_doc_live_loggers;
    if (m_bSeparateLoggerTabs && m_frame != nullptr) {
        // A run on a tab of its own, appended without taking the view.
        const int shown = m_nCurrent;
        CVekfile* run = AddVekfile(nullptr);
        if (run == nullptr)
            return nullptr;
        const int index = m_nCurrent;
        m_nCurrent = shown;
        // Its alarms are its own: a check of its own while it is live.
        if (SetUpRunFile(run, nullptr, CString(), 0, 0, 1) && AddDefaultAnalyses(run))
            StartLiveRunCheck(run);
        const CString title = GetSessionArchiveName();
        run->SetFilename(title);
        run->SetLoggerNumber(id);
        run->SetRealTime(1, false);
        run->SetSeparateLoggerTabs(1, false);
        SetInternalTemperatureChannels(run);
        ApplyAxisCustomUnits(run);
        run->SetRunType(base->GetRunType());
        run->SetStartDateTime(COleDateTime::GetCurrentTime());
        m_frame->AddRunTab(title, CString(), FALSE, FALSE, -1);
        // Its run id is the number its tab shows.
        run->SetRunId(m_nextLiveLoggerNumber);
        m_frame->SetRunTabLoggerMark(index, m_nextLiveLoggerNumber++);
        m_liveEntries.push_back(index);
        SetEntryTransmitter(index, id);
        UpdateEntryTitle(TRUE, index);
        return run;
    }
    // An overlay of the session's run: one set with the session's logger,
    // its members in the survey's order of loggers (unlisted ones last).
    // A set holds ten further loggers: one more is not collected, and the
    // user hears of it once.
    if (base->GetOverlayCount() >= CVekfile::kMaxOverlays) {
        IgnoreTransmitter(id, kLiveLoggerSetFullReason);
        CString text;
        text.Format(LoadStringText(kLiveLoggerSetFullText).c_str(), std::to_string(id).c_str());
        ShowMessageBoxText(text, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    auto* run = new CVekfile(0);
    run->SetLoggerNumber(id);
    run->SetRunId(base->GetRunId());
    run->SetRealTime(1, false);
    SetInternalTemperatureChannels(run);
    // A member of the session's set: its readings rounded as the set's are.
    run->SetRoundValues(base->GetRoundValues(), false);
    // Its channels show in the units the graph options give their kind.
    ApplyAxisCustomUnits(run);
    run->SetRunType(base->GetRunType());
    run->SetStartDateTime(base->GetStartDateTime());
    run->SetLiveGroupMember(1);
    base->SetLiveGroupMember(1);
    const int rank = SurveyLoggerRank(id);
    std::vector<CVekfile*> members;
    for (int i = 0; i < base->GetOverlayCount(); ++i)
        if (CVekfile* overlay = base->GetOverlay(i))
            members.push_back(overlay);
    auto after = std::find_if(members.begin(), members.end(), [this, rank](const CVekfile* member) {
        const int memberRank = SurveyLoggerRank(member->GetLoggerNumber());
        return rank >= 0 && (memberRank < 0 || memberRank > rank);
    });
    if (after == members.end()) {
        base->AddOverlay(run);
    } else {
        members.insert(after, run);
        while (base->GetOverlayCount() > 0)
            base->RemoveOverlay(base->GetOverlayCount() - 1);
        for (CVekfile* member : members)
            base->AddOverlay(member);
    }
    for (int i = 0; i < base->GetOverlayCount(); ++i)
        base->SetOverlayVisible(i, 1);
    base->SyncOverlays();
    // The live readings get a tab for the logger that joined.
    if (CLiveMeasurementsDlg* readings = GetLiveMeasurementsWindow())
        readings->FillLoggerList(base);
    if (m_liveRunIndex == m_nCurrent)
        UpdateAllViews(kHintRedraw);
    return run;
}

int CKalvixDoc::OnTransmitterChange(const SCommsManagerEvent& event)
{
    const WORD id = static_cast<WORD>(event.value & 0xFFFF);
    m_wLiveTransmitter = id;
    if (!IsRealTimeModeActive())
        return 0;
    if (IsTransmitterIgnored(id))
        return -1;
    CVekfile* run = LiveRunForTransmitter(id, true);
    if (run == nullptr)
        return -1;
    AnnounceLiveTransmitter(id, run);
    return 0;
}

void CKalvixDoc::AnnounceLiveTransmitter(WORD id, CVekfile* run)
{
    // A transmitter met for the first time: a line of the real-time tool,
    // its OPC items, and the set-up of the session's run in the auto-save
    // file once the run has its logger.
    if (id == 0 || run == nullptr ||
        std::find(m_liveToolTransmitters.begin(), m_liveToolTransmitters.end(), id) != m_liveToolTransmitters.end())
        return;
    m_liveToolTransmitters.push_back(id);
    ShowLiveTransmitter(run);
    if (m_options != nullptr && m_options->GetEnableOPC() && m_appHooks.addOpcLoggerTags)
        m_appHooks.addOpcLoggerTags(id);
    if (m_pTelemetryAutoSave && run == GetLiveRun())
        m_pTelemetryAutoSave->AddProcess(run);
}

void CKalvixDoc::AnnounceSessionTransmitters()
{
    // The loggers of the runs an appending session carries on are known
    // before they are heard again: the tools and OPC clients see them from
    // the start.
    for (const int index : m_liveEntries) {
        CVekfile* run = GetEntryRun(index);
        if (run == nullptr)
            continue;
        AnnounceLiveTransmitter(static_cast<WORD>(run->GetLoggerNumber()), run);
        for (int i = 0; i < run->GetOverlayCount(); ++i)
            if (CVekfile* member = run->GetOverlay(i); member != nullptr && member->IsLiveGroupMember())
                AnnounceLiveTransmitter(static_cast<WORD>(member->GetLoggerNumber()), member);
    }
}

void CKalvixDoc::FinishLiveLoggerRuns(int baseIndex)
{
    using namespace kalvix_doc_live_loggers;
    m_wLiveTransmitter = 0;
    if (CVekfile* base = GetEntryRun(baseIndex)) {
        kalvix_doc_realtime::RecordLiveRunEndCode(*base, m_liveStopCode, TransmittersEndedAlone());
        // Members that heard nothing leave the set.
        for (int i = base->GetOverlayCount() - 1; i >= 0; --i) {
            CVekfile* overlay = base->GetOverlay(i);
            if (overlay == nullptr || !overlay->IsLiveGroupMember())
                continue;
            overlay->SetRealTime(0, false);
            if (!LiveRunReceived(overlay)) {
                base->RemoveOverlay(i);
                delete overlay;
            }
        }
        KeepLiveLoggersAsOneSet(*base);
    }
    // The runs on tabs of their own end as the session's run does.
    std::vector<int> others;
    for (const int index : m_liveEntries)
        if (index != baseIndex)
            others.push_back(index);
    SetLiveEntries({});
    std::sort(others.rbegin(), others.rend());
    for (const int index : others) {
        CVekfile* run = GetEntryRun(index);
        std::erase_if(m_entryTransmitters, [index](const std::pair<int, WORD>& e) { return e.first == index; });
        if (run == nullptr)
            continue;
        run->SetRealTime(0, false);
        if (m_bRealTimeWithoutRun)
            FinishAppendedRun(run);
        else if (LiveRunReceived(run))
            KeepRunForAppending(run);
        if (!LiveRunReceived(run) && !m_bRealTimeWithoutRun) {
            UpdateEntryTitle(FALSE, index);
            CloseEntry(index, TRUE, FALSE);
            continue;
        }
        kalvix_doc_realtime::RecordLiveRunEndCode(*run, m_liveStopCode, TransmittersEndedAlone());
        FinishLiveRun(run, index == m_nCurrent);
        UpdateEntryTitle(TRUE, index);
    }
}
