// Records added to a run one at a time, and the lists of analysis records
// that dialogs and the calculations edit.
#include "kalvix/model/run/vekfile.h"

#include "kalvix/model/run/results_set_keeper.h"

#include "kalvix/model/run/alarm_capture.h"
#include "kalvix/model/run/records/alarm.h"
#include "kalvix/model/run/records/custom_units.h"
#include "kalvix/model/survey/furnace_survey_vekfile_details.h"
#include "kalvix/model/run/records/slope_marker.h"
#include "kalvix/model/run/virtual_probe_calculation_parameters.h"
#include "kalvix/logger/cal_cert_info.h"
#include "kalvix/model/run/records/audit_trail.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/run/vekfile_calculation.h"
#include "platform/afx/exceptions.h"

#include <algorithm>
#include <memory>

namespace {

// The list owns a new heap copy, so the caller keeps its own item and may destroy it at once. The
// result is the index of the new entry: adding to a list of two returns 2.
template <class T> int AppendCopy(std::vector<T*>& list, const T& item)
{
    list.push_back(new T(item));
    return static_cast<int>(list.size()) - 1;
}

// 1 when removed, 0 past the end; a negative index is a caller's error.
template <class T> int RemoveOwned(std::vector<T*>& list, int index)
{
    // The negative case has to be ruled out first, because the cast further down would turn it
    // into a huge unsigned index.
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= static_cast<int>(list.size()))
        return 0;
    // The pointer is fetched before the erase, which drops the slot and moves every later entry
    // down by one. Indexes that callers hold above this one are then one too high.
    T* item = list[static_cast<std::size_t>(index)];
    list.erase(list.begin() + index);
    delete item;
    return 1;
}

// Null entries do no harm here, since deleting a null pointer does nothing. Clearing the list
// afterwards keeps it from holding pointers to freed items.
template <class T> void DeleteAll(std::vector<T*>& list)
{
    for (T* item : list)
        delete item;
    list.clear();
}

} // namespace

// Returns the index of the stored copy, or -1 when the alarm was handed to the capture. In that
// case -1 means that it has no index in the list yet.
int CVekfile::AddAlarm(const CAlarm& alarm)
{
    // A calculation running beside others keeps its alarms until the set
    // is done; they come in then, in order.
    CAlarmCapture* capture = CAlarmCapture::Current();
    if (capture && capture->Captures(this)) {
        capture->Keep(this, alarm);
        return -1;
    }
    return AppendCopy(m_aAlarms, alarm);
}

// Alerts go straight into their list; the capture that can hold back alarms is not consulted here.
int CVekfile::AddAlert(const CAlarm& alert)
{
    return AppendCopy(m_aAlerts, alert);
}

int CVekfile::AddCalculation(const CVekfileCalculation& calculation)
{
    return AppendCopy(m_aCalculations, calculation);
}

void CVekfile::AddSlopeMarker(const CSlopeMarker& marker)
{
    AppendCopy(m_aSlopeMarkers, marker);
}

// Unlike its neighbours, this stores the pointer itself and makes no copy. The record must come
// from new and now belongs to the run: RemoveCalCertInfo and ClearCalCertInfo delete it.
void CVekfile::AddCalCertInfo(CCalCertInfo* info)
{
    m_aCalCertInfo.push_back(info);
}

int CVekfile::AddSampleInterval(int probeIndex, const CSampleInterval& interval)
{
    // The index addresses the probe list directly, so it is checked against both ends. An index
    // out of range and an empty slot both give -1; otherwise the result is what the probe reports.
    if (probeIndex < 0 || probeIndex >= static_cast<int>(m_aProbeResults.size()))
        return -1;
    CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(probeIndex)];
    return probe ? probe->AddSampleInterval(interval) : -1;
}

// When there is no such probe the result is a default CMilliseconds, so a caller can't tell that
// case apart from a segment holding that same value.
CMilliseconds CVekfile::GetProbeSampleInterval(int probeIndex, int segment) const
{
    const CProbeResult* probe = GetProbeResult(probeIndex, false, true);
    return probe ? probe->GetSegmentInterval(segment) : CMilliseconds();
}

int CVekfile::AddMemoAtSample(int probeIndex, int sampleIndex, const CString& text)
{
    const CProbeResult* probe = GetProbeResult(probeIndex);
    if (!probe)
        return -1;
    double value = 0.0;
    CMilliseconds sampleTime, interval;
    // A sample that can't be read ends the call before a memo is made, so a memo isn't placed on a
    // value that was not filled in.
    if (!probe->GetSample(sampleIndex, value, sampleTime, interval))
        return -1;
    // The position on the time axis is the interval times the sample index, less the adjusted
    // start for the current alignment. With 500 ms, sample 6 and an adjusted start of 1000 ms,
    // that is 3000 - 1000 = 2000 ms.
    const CMilliseconds time =
        CMilliseconds(GetProbeSampleInterval().GetMilliseconds() * sampleIndex) -
        probe->GetAdjustedStartTime(GetAlignmentMode());
    CMemo memo;
    // The end point stays on the sample while the memo's own position lies 10 higher in value: a
    // reading of 180 gives an end point at 180 and a position at 190.
    memo.SetEndPoint(time, value);
    memo.SetPosition(time, value + 10.0);
    memo.SetText(text);
    return AddMemo(memo);
}

namespace {

// A channel shaped like the run's probes: a copy of the first probe whose
// segments all sample (probe 0 when none does), numbered after the last.
CProbeResult* CopyForNewChannel(const std::vector<CProbeResult*>& probes, int measurementType, int probeType)
{
    if (probes.empty())
        return nullptr;
    const CProbeResult* pattern = nullptr;
    for (const CProbeResult* probe : probes) {
        // A probe with no segments would pass the loop below without a single test, so it is left
        // out first.
        if (!probe || probe->GetSampleIntervalCount() == 0)
            continue;
        // One interval of zero or less rules the probe out: segments of 500 and 0 ms fail at the
        // second, and the search moves on to the next probe.
        bool positive = true;
        for (int k = 0; k < probe->GetSampleIntervalCount() && positive; ++k)
            positive = probe->GetSegmentInterval(k).GetMilliseconds() > 0;
        if (positive) {
            pattern = probe;
            break;
        }
    }
    if (!pattern)
        pattern = probes.front();
    // The new number comes from the last entry in the list, not from the pattern or from the
    // highest number. If the last probe is number 6, the channel becomes 7.
    const CProbeResult* last = probes.back();
    if (!pattern || !last)
        return nullptr;
    // The pattern is copied whole, and then only measurement type, probe type, number and enabled
    // state are overwritten. Everything else the copy carries comes from the pattern probe.
    auto* channel = new CProbeResult(*pattern);
    channel->SetMeasurementType(measurementType);
    channel->SetProbeType(probeType);
    channel->SetProbeNumber(last->GetProbeNumber() + 1);
    channel->SetEnabled(1);
    return channel;
}

} // namespace

// The extra channel is shaped and numbered from the main probe list but stored in a separate one,
// so the main list is unchanged. With no usable probe to copy, nothing is added and the caller
// isn't told.
void CVekfile::AddExtraProbe(int measurementType, int probeType)
{
    if (CProbeResult* extra = CopyForNewChannel(m_aProbeResults, measurementType, probeType))
        m_aExtraProbeResults.push_back(extra);
}

// The channel joins the main probe list, so a following call numbers on from it. The returned
// pointer refers to the entry in that list and must not be deleted by the caller. Null means there
// was no probe to copy.
CProbeResult* CVekfile::AddSensorChannel(int measurementType, int probeType)
{
    CProbeResult* channel = CopyForNewChannel(m_aProbeResults, measurementType, probeType);
    if (!channel)
        return nullptr;
    // A channel the logger records beside its probes, shown from the start:
    // switching it off later hides it as it hides a downloaded one.
    m_aProbeResults.push_back(channel);
    // Only types 7 and 17 have a show flag to switch on here; a channel of another type is added
    // without touching either flag.
    if (probeType == 7)
        m_bShowExtraProbe7 = 1;
    else if (probeType == 17)
        m_bShowExtraProbe17 = 1;
    return channel;
}

// Returns 0 without adding anything when the selection is empty, otherwise 1. The flags are
// entered in the order of the selection, and the run keeps the new definition.
int CVekfile::AddFirstDerivativeProbe(int active, const std::vector<int>& selection, const CMilliseconds& window)
{
    if (selection.empty())
        return 0;
    auto* definition = new CVirtualProbeCalculationFDParameters;
    for (int flag : selection)
        definition->AddProbeEntry(flag);
    definition->m_nEnabled = active;
    // The kind has to agree with the class of the object, because CopyDefinitionOfKind picks the
    // class of a copy from this number.
    definition->m_nKind = CVirtualProbeCalculationParameters::kindFirstDerivative;
    definition->m_derivativePeriod = window;
    m_aDerivedProbeParameters.push_back(definition);
    return 1;
}

int CVekfile::AddDerivedProbe(int active, const std::vector<int>& selection, int kind)
{
    if (selection.empty())
        return 0;
    CVirtualProbeCalculationParameters* definition = nullptr;
    // The mean has a class of its own, and its kind is left as the constructor set it. Any other
    // kind uses the base class and is written into it without a check.
    if (kind == CVirtualProbeCalculationParameters::kindMean) {
        definition = new CVirtualProbeCalculationMeanParameters;
    } else {
        definition = new CVirtualProbeCalculationParameters;
        definition->m_nKind = kind;
    }
    for (int flag : selection)
        definition->AddProbeEntry(flag);
    definition->m_nEnabled = active;
    m_aDerivedProbeParameters.push_back(definition);
    return 1;
}

int CVekfile::AddAuditTrailEntry(int kind, const CString& user, const COleDateTime& time,
                                  const std::vector<CAuditTrailExtra>* extras)
{
    // The trail is created on the first entry, so a run without one can still be written to. A
    // result of -1 means that no trail was available.
    if (!EnsureAuditTrail())
        return -1;
    return m_pAuditTrail->AddEntry(kind, user, time, extras);
}

int CVekfile::AddAlarmAcknowledgement(const CString& user, const COleDateTime& time, const CAlarm& alarm)
{
    // The extra is given its own heap copy of the alarm, not a pointer to the caller's, as the
    // alarm in the run may be removed later. The unique_ptr frees the extra once it has been
    // copied into the list.
    std::unique_ptr<CAuditTrailExtra> extra(CAuditTrailExtra::MakeAlarm(new CAlarm(alarm)));
    const std::vector<CAuditTrailExtra> extras{*extra};
    return AddAuditTrailEntry(CAuditTrailEntry::eventAlarm, user, time, &extras);
}

// This form takes only a kind and a text; use AddAuditTrailEntry where user and time have to be
// passed in.
int CVekfile::AddAuditTrailEvent(int kind, const CString& text)
{
    if (!EnsureAuditTrail())
        return -1;
    return m_pAuditTrail->AddEntry(kind, text);
}

// A missing probe counts as one without data, so the answer is false. With no probes at all the
// loop doesn't run and the answer is true.
bool CVekfile::AllProbesHaveData() const
{
    const int count = GetProbeCount();
    for (int i = 0; i < count; ++i) {
        const CProbeResult* probe = GetProbeResult(i);
        if (!probe || !probe->HasData(0))
            return false;
    }
    return true;
}

// Missing probes are skipped here, in contrast to AllProbesHaveData. The values are compared
// exactly, so pass the number that IsEnabled returns, not just something nonzero.
bool CVekfile::AllProbesEnabledIs(int enabled) const
{
    for (const CProbeResult* probe : m_aProbeResults)
        if (probe && probe->IsEnabled() != enabled)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Removing and emptying

int CVekfile::RemoveAlarm(int index)
{
    // Removing an alarm moves the later ones down, which is why the loops that call this run from
    // the end of the list.
    return RemoveOwned(m_aAlarms, index);
}

// Swaps a stretch of the alarm list for copies of the given alarms at the same place. It writes to
// the list directly, so the capture that AddAlarm consults plays no part.
void CVekfile::ReplaceAlarms(int first, int count, const std::vector<CAlarm>& alarms)
{
    const int size = static_cast<int>(m_aAlarms.size());
    // Both values are forced into the list, first before count, because the limit of count depends
    // on it. With 5 alarms, first 3 and count 9 become 3 and 2; a negative count removes nothing
    // and the call only inserts.
    first = std::clamp(first, 0, size);
    count = std::clamp(count, 0, size - first);
    const auto at = m_aAlarms.begin() + first;
    // The alarms are deleted while the list still holds their pointers; erasing first would lose
    // them.
    std::for_each(at, at + count, [](CAlarm* alarm) { delete alarm; });
    m_aAlarms.erase(at, at + count);
    std::vector<CAlarm*> copies;
    copies.reserve(alarms.size());
    for (const CAlarm& alarm : alarms)
        copies.push_back(new CAlarm(alarm));
    // The position is worked out anew from the start of the list, as the erase has made the
    // earlier iterator invalid.
    m_aAlarms.insert(m_aAlarms.begin() + first, copies.begin(), copies.end());
}

int CVekfile::RemoveAlert(int index)
{
    return RemoveOwned(m_aAlerts, index);
}

int CVekfile::RemoveCalculation(int index)
{
    return RemoveOwned(m_aCalculations, index);
}

void CVekfile::RemoveSlopeMarker(int index)
{
    // The range is tested first so that a negative index is ignored, whereas RemoveOwned would
    // throw for it.
    if (index >= 0 && index < static_cast<int>(m_aSlopeMarkers.size()))
        RemoveOwned(m_aSlopeMarkers, index);
}

void CVekfile::RemoveCalCertInfo(int index)
{
    if (index >= 0 && index < static_cast<int>(m_aCalCertInfo.size()))
        RemoveOwned(m_aCalCertInfo, index);
}

void CVekfile::ClearSlopeMarkers()
{
    DeleteAll(m_aSlopeMarkers);
}

void CVekfile::ClearAxisCustomUnits()
{
    DeleteAll(m_aAxisCustomUnits);
}

void CVekfile::ClearCalCertInfo()
{
    DeleteAll(m_aCalCertInfo);
}

// The overlays are called with false, so the clearing reaches this run and its direct overlays but
// not overlays of those.
void CVekfile::ClearDerivedProbeParameters(bool withOverlays)
{
    DeleteAll(m_aDerivedProbeParameters);
    if (withOverlays)
        for (CVekfile* overlay : m_aOverlays)
            if (overlay)
                overlay->ClearDerivedProbeParameters(false);
}

void CVekfile::ClearAlerts(bool withOverlays)
{
    DeleteAll(m_aAlerts);
    if (withOverlays)
        for (CVekfile* overlay : m_aOverlays)
            if (overlay)
                overlay->ClearAlerts(false);
}

// Leaves a fresh, default record in place of the old one, while ClearRunDetails leaves none.
void CVekfile::ResetFurnaceSurveyDetails()
{
    delete m_pFurnaceSurveyDetails;
    m_pFurnaceSurveyDetails = new CFurnaceSurveyVekfileDetails;
}

void CVekfile::CopyAlarmsFrom(const CVekfile& source, bool replace)
{
    // The own alarms go before the source is read, so with replace set the source must be a
    // different run.
    if (replace)
        DeleteAll(m_aAlarms);
    // A hidden source reports no alarms.
    const int count = source.GetAlarmCount(false);
    // The alarms pass through AddAlarm, so an active capture for this run receives them instead of
    // the list. Empty slots in the source are skipped.
    for (int i = 0; i < count; ++i)
        if (const CAlarm* alarm = source.m_aAlarms[static_cast<std::size_t>(i)])
            AddAlarm(*alarm);
}

// ---------------------------------------------------------------------------
// Alarms by kind

void CVekfile::RemoveAlarms(bool withOverlays, bool all)
{
    // Emptying the list ignores whether the base run is hidden; the selective branch below does
    // depend on it.
    if (all) {
        DeleteAll(m_aAlarms);
    } else {
        // Counted as the run reports them: none while the base run is hidden.
        for (int i = GetAlarmCount(false) - 1; i >= 0; --i) {
            const CAlarm* alarm = m_aAlarms[static_cast<std::size_t>(i)];
            // Only alarms from source 1 with a notification level of at least 5 go: level 5 is
            // removed, and level 4 stays.
            if (alarm && alarm->GetSource() == 1 && alarm->GetNotificationLevel() >= 5)
                RemoveAlarm(i);
        }
    }
    // The overlays lose all their alarms whatever the caller passed for all, and the false keeps
    // the call from going a level deeper.
    if (withOverlays)
        for (CVekfile* overlay : m_aOverlays)
            if (overlay)
                overlay->RemoveAlarms(false, true);
}

// The code narrows the choice only for kind 0 with compareCode set. For kind 2, say, every alarm
// from that source goes, whatever its analysis type.
void CVekfile::RemoveAlarmsOfKind(int kind, bool compareCode, int code)
{
    // The loop runs backwards so that a removal shifts only alarms already looked at; going
    // forwards would skip the one after each removal.
    for (int i = static_cast<int>(m_aAlarms.size()) - 1; i >= 0; --i) {
        const CAlarm* alarm = m_aAlarms[static_cast<std::size_t>(i)];
        if (!alarm || alarm->GetSource() != kind)
            continue;
        if (kind == 0 && compareCode && alarm->GetAnalysisType() != code)
            continue;
        RemoveAlarm(i);
    }
}

// Source, analysis type and text code must all match, so other run check events of the same
// analysis stay.
void CVekfile::RemoveCheckEvents(int analysisType, int textCode)
{
    for (int i = static_cast<int>(m_aAlarms.size()) - 1; i >= 0; --i) {
        const CAlarm* alarm = m_aAlarms[static_cast<std::size_t>(i)];
        if (alarm && alarm->GetSource() == CAlarm::sourceRunCheck && alarm->GetAnalysisType() == analysisType &&
            alarm->GetTextCode() == textCode)
            RemoveAlarm(i);
    }
}

// For use when an item of an analysis list is deleted: its alarms go, and those of later items are
// renumbered to follow the shortened list. Call it once for each deleted item, as every call
// shifts the numbers again.
void CVekfile::RemoveItemAlarms(int analysisType, int item, bool withOverlays)
{
    if (withOverlays)
        for (CVekfile* overlay : m_aOverlays)
            if (overlay)
                overlay->RemoveItemAlarms(analysisType, item, false);
    for (int i = static_cast<int>(m_aAlarms.size()) - 1; i >= 0; --i) {
        CAlarm* alarm = m_aAlarms[static_cast<std::size_t>(i)];
        if (!alarm || alarm->GetAnalysisType() != analysisType)
            continue;
        // If item 2 is removed, alarms of item 2 go, those of item 3 now refer to 2, and those of
        // item 1 are unchanged. Alarms of other analysis types keep their numbers.
        if (alarm->m_nItemIndex == item)
            RemoveAlarm(i);
        else if (alarm->m_nItemIndex > item)
            --alarm->m_nItemIndex;
    }
}

int CVekfile::HasKindOneAlarm() const
{
    for (const CAlarm* alarm : m_aAlarms)
        if (alarm && alarm->GetSource() == 1)
            return 1;
    return 0;
}

// Counts the list directly, even while the base run is hidden. Overlays add to the count only if
// they are visible and come from a multi-logger run, and their own overlays are not followed.
int CVekfile::CountAlarmsOfKind(int kind, bool withOverlays) const
{
    int n = 0;
    for (const CAlarm* alarm : m_aAlarms)
        if (alarm && alarm->GetSource() == kind)
            ++n;
    if (withOverlays) {
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (overlay && IsOverlayVisible(i) && overlay->m_bMultiLogger)
                n += overlay->CountAlarmsOfKind(kind, false);
        }
    }
    return n;
}

// The result is 2 with no alarms that matter, 0 for a failing alarm, and 1 when a type 5 run has
// warnings but nothing worse.
int CVekfile::GetRunStatus() const
{
    if (m_nRunType != 5 && m_nRunType != 7) {
        // For a single logger the count is the one the run reports, which is none while the base
        // run is hidden. The multi-logger branch below reads the list itself and also takes in
        // visible multi-logger overlays.
        if (!m_bMultiLogger)
            return GetAlarmCount(false) == 0 ? 2 : 0;
        if (!m_aAlarms.empty())
            return 0;
        for (int i = 0; i < static_cast<int>(m_aOverlays.size()); ++i) {
            const CVekfile* overlay = GetOverlay(i);
            if (overlay && IsOverlayVisible(i) && overlay->m_bMultiLogger && !overlay->m_aAlarms.empty())
                return 0;
        }
        return 2;
    }
    // From here on only run types 5 and 7 are left. Type 7 fails on any alarm, while type 5 looks
    // at each one.
    int status = 2;
    if (!m_aAlarms.empty()) {
        if (m_nRunType == 7)
            return 0;
        for (const CAlarm* alarm : m_aAlarms) {
            if (!alarm)
                continue;
            // An alarm from another source, or one that is not a warning, settles the result at
            // once. Warning value 1 lowers the status to 1, and other nonzero values leave it:
            // warnings 2 and 1 give 1, while 2 alone gives 2.
            if (alarm->GetSource() != 1 || alarm->GetWarning() == 0)
                return 0;
            if (alarm->GetWarning() == 1)
                status = 1;
        }
    }
    // A reflow operator-mode run also takes the status of its survey.
    if (m_nRunType == 7 && status != 0)
        if (const CResultsSetKeeper* keeper = GetResultsSetKeeper())
            for (const CResultsSet* set : m_aResultsSets)
                if (set && keeper->GetReflowSurveyStatus(*set, status))
                    break;
    // For run type 7 this may be a value that the keeper wrote through the reference; the loop
    // ends at the first results set for which it returned true.
    return status;
}
