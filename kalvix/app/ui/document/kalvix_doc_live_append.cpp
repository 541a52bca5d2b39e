// Appending to live runs: with "AllowContinuousRealTimeAppend" the runs a
// monitoring session filled stay live runs when it ends, and the next
// monitoring session may carry on in them instead of opening a new run.
// Each appended run opens a new sample-interval segment, placed where the
// new readings begin, so the pause between the sessions shows as a gap.
#include "kalvix/app/ui/kalvix_doc.h"
#include "kalvix/app/telemetry_auto_save_file.h"

#include "kalvix/foundation/milliseconds.h"
#include "kalvix/foundation/view_hints.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "platform/afx/datetime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMsPerDay = 86400000.0;
// Half a second in days: the elapsed time is taken in whole seconds.
constexpr double kHalfSecondInDays = 5.787037037037037e-6;
constexpr long long kDefaultSegmentIntervalMs = 1000;

// The probes of the run and of the loggers of its live set.
template <typename Fn>
void ForEachSessionProbe(CVekfile& run, Fn fn)
{
    const auto probesOf = [&](CVekfile& of) {
        for (int p = 0; p < of.GetProbeCount(); ++p)
            if (CProbeResult* probe = of.GetProbeResult(p))
                fn(*probe);
    };
    probesOf(run);
    for (int i = 0; i < run.GetOverlayCount(); ++i)
        if (CVekfile* member = run.GetOverlay(i); member != nullptr && member->IsLiveGroupMember())
            probesOf(*member);
}

const CSampleInterval* LastSegment(const CVekfile& run)
{
    const CProbeResult* first = run.GetProbeCount() > 0 ? run.GetProbeResult(0) : nullptr;
    const int segments = first != nullptr ? first->GetSampleIntervalCount() : 0;
    return segments > 0 ? first->GetSampleIntervalSegment(segments - 1) : nullptr;
}

// Where, after the segment starting at segmentStart, a segment of the
// interval opening now starts: the time since then in whole seconds,
// rounded to the nearest multiple of the interval.
long long SegmentStartNow(const CVekfile& run, long long segmentStartMs, long long intervalMs)
{
    const double elapsedDays =
        (COleDateTime::GetCurrentTime() - run.GetStartDateTime()).GetTotalDays() - segmentStartMs / kMsPerDay;
    const double rounded = elapsedDays + (elapsedDays < 0 ? -kHalfSecondInDays : kHalfSecondInDays);
    CMilliseconds elapsed(static_cast<long long>(std::trunc(rounded * 86400.0)) * 1000);
    if (intervalMs > 0)
        elapsed.RoundToMultiple(CMilliseconds(intervalMs), 2);
    return segmentStartMs + elapsed.GetMilliseconds();
}

bool IsAppendableCandidate(const CVekfile* run)
{
    return run != nullptr && run->IsTelemetryRun() && !run->IsRealTimeRun() &&
           run->GetStartDateTime().GetStatus() == COleDateTime::valid &&
           run->GetStartDateTime() < COleDateTime::GetCurrentTime();
}

} // namespace

std::vector<int> CKalvixDoc::CollectLiveRuns() const
{
    std::vector<int> entries;
    for (int index = 0; index < GetEntryCount(); ++index) {
        const CVekfile* run = GetEntryRun(index);
        if (IsAppendableCandidate(run) &&
            std::find(m_appendableLiveRuns.begin(), m_appendableLiveRuns.end(), static_cast<const CObject*>(run)) !=
                m_appendableLiveRuns.end())
            entries.push_back(index);
    }
    return entries;
}

int CKalvixDoc::CountLiveRuns() const
{
    return static_cast<int>(CollectLiveRuns().size());
}

void CKalvixDoc::KeepRunForAppending(const CVekfile* run)
{
    if (run == nullptr || m_options == nullptr || m_options->GetAllowContinuousRealTimeAppend() == 0)
        return;
    const CObject* object = run;
    if (std::find(m_appendableLiveRuns.begin(), m_appendableLiveRuns.end(), object) == m_appendableLiveRuns.end())
        m_appendableLiveRuns.push_back(object);
}

void CKalvixDoc::ForgetAppendableRun(const CObject* run)
{
    std::erase(m_appendableLiveRuns, run);
    std::erase(m_appendAwaitingData, run);
}

void CKalvixDoc::StartIntervalSegment(CVekfile* run, const CMilliseconds* wanted)
{
    if (run == nullptr)
        return;
    long long intervalMs = kDefaultSegmentIntervalMs;
    long long lastStartMs = 0;
    if (const CSampleInterval* last = LastSegment(*run)) {
        intervalMs = last->GetInterval().GetMilliseconds();
        lastStartMs = last->GetStartTime().GetMilliseconds();
        if (wanted != nullptr && wanted->GetMilliseconds() > 0 && wanted->GetMilliseconds() < intervalMs)
            intervalMs = wanted->GetMilliseconds();
    }
    const long long startMs = SegmentStartNow(*run, lastStartMs, intervalMs);
    ForEachSessionProbe(*run, [&](CProbeResult& probe) {
        probe.AddSampleInterval(CSampleInterval(CMilliseconds(intervalMs),
                                                static_cast<unsigned>(probe.GetSampleCount()),
                                                CMilliseconds(startMs)));
    });
}

bool CKalvixDoc::BeginAppendedSession()
{
    const std::vector<int> entries = CollectLiveRuns();
    if (entries.empty())
        return false;
    // The run shown carries on as the session's own when it is one of them.
    const int base = std::find(entries.begin(), entries.end(), m_nCurrent) != entries.end() ? m_nCurrent
                                                                                             : entries.front();
    m_appendAwaitingData.clear();
    int runId = 1;
    for (const int index : entries) {
        CVekfile* run = GetEntryRun(index);
        // Numbered again in the order of their tabs, their sets with them.
        run->SetRunId(runId);
        for (int i = 0; i < run->GetOverlayCount(); ++i)
            if (CVekfile* member = run->GetOverlay(i); member != nullptr && member->IsLiveGroupMember())
                member->SetRunId(runId);
        ++runId;
        run->SetRealTime(1, true);
        // Its live alarm rules are watched again from the new readings on.
        if (!IsUniformitySurveyRunning())
            StartLiveRunCheck(run);
        StartIntervalSegment(run, nullptr);
        m_appendAwaitingData.push_back(run);
        // Its logger's packets come back to it.
        if (run->GetLoggerNumber() != 0)
            SetEntryTransmitter(index, run->GetLoggerNumber());
        UpdateEntryTitle(TRUE, index);
    }
    SetLiveEntries(entries);
    m_liveRunIndex = base;
    // With a tab per logger the tabs are numbered again, in their order.
    if (m_bSeparateLoggerTabs && m_frame != nullptr) {
        m_frame->SetRunTabLoggerMark(-1, 0);
        m_nextLiveLoggerNumber = 1;
        for (const int index : entries)
            m_frame->SetRunTabLoggerMark(index, m_nextLiveLoggerNumber++);
    }
    if (base != m_nCurrent)
        SetCurrentEntry(base);
    UpdateAllViews(kHintRunRecalculated);
    return true;
}

void CKalvixDoc::BridgeAppendGap(CVekfile* run)
{
    const auto awaiting =
        std::find(m_appendAwaitingData.begin(), m_appendAwaitingData.end(), static_cast<const CObject*>(run));
    if (awaiting == m_appendAwaitingData.end())
        return;
    m_appendAwaitingData.erase(awaiting);
    // The segment opened at the start of the session begins where the
    // first new readings came: it moves to now, counted from the segment
    // before it.
    const CProbeResult* first = run->GetProbeCount() > 0 ? run->GetProbeResult(0) : nullptr;
    const int segments = first != nullptr ? first->GetSampleIntervalCount() : 0;
    if (segments < 2)
        return;
    const long long previousStart = first->GetSampleIntervalSegment(segments - 2)->GetStartTime().GetMilliseconds();
    const long long intervalMs = first->GetSegmentInterval(segments - 1).GetMilliseconds();
    const long long startMs = SegmentStartNow(*run, previousStart, intervalMs);
    ForEachSessionProbe(*run, [&](CProbeResult& probe) {
        const int count = probe.GetSampleIntervalCount();
        if (count == 0)
            return;
        CSampleInterval moved(*probe.GetSampleIntervalSegment(count - 1));
        *moved.GetStartTimePtr() = CMilliseconds(startMs);
        probe.SetSegment(count - 1, moved);
    });
    // The auto-save file has the segment where it now begins.
    if (m_pTelemetryAutoSave)
        m_pTelemetryAutoSave->AddRealTimeSampleInterval(run, 0);
}

void CKalvixDoc::FinishAppendedRun(CVekfile* run)
{
    if (run == nullptr)
        return;
    // A run that heard nothing this time loses the segment opened for it.
    const CObject* object = run;
    if (std::find(m_appendAwaitingData.begin(), m_appendAwaitingData.end(), object) != m_appendAwaitingData.end()) {
        ForEachSessionProbe(*run, [](CProbeResult& probe) {
            std::vector<CSampleInterval> kept;
            for (int s = 0; s < probe.GetSampleIntervalCount(); ++s)
                kept.push_back(*probe.GetSampleIntervalSegment(s));
            while (kept.size() > 1 && kept.back().GetFirstSampleIndex() >= static_cast<unsigned>(probe.GetSampleCount()))
                kept.pop_back();
            if (static_cast<int>(kept.size()) == probe.GetSampleIntervalCount())
                return;
            probe.RemoveAllSegments();
            for (const CSampleInterval& segment : kept)
                probe.AddSampleInterval(segment);
        });
        std::erase(m_appendAwaitingData, object);
    }
    // Still live for the next session with the option; a recorded run
    // otherwise.
    if (m_options != nullptr && m_options->GetAllowContinuousRealTimeAppend() != 0)
        KeepRunForAppending(run);
    else
        ForgetAppendableRun(run);
}
