// A run built from what the logger gives: probes from its channel list, the
// offset of the logger's start from the run's, and live readings appended
// packet by packet (corrected as they arrive).
#include "kalvix/model/run/vekfile.h"

#include "kalvix/foundation/maths/numeric_utils.h"
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/recipes/oven_pass_fail_parameters.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/logger/interval_change.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The measurement types a run stores for the profile's channels: channels
// of type 3 come in pairs whose first is stored as a temperature.
std::vector<int> StoredMeasurementTypes(const CProbeProfile& profile)
{
    std::vector<int> types;
    bool firstOfPair = true;
    for (int c = 0; c < profile.GetProbeCount(); ++c) {
        const CProbe* channel = profile.GetProbe(c);
        // An empty channel still adds an entry, so the list can be indexed by channel number.
        int type = channel ? channel->GetMeasurementType() : 0;
        if (type == 3) {
            // The toggle runs over type 3 channels only and ignores others between them. Channel
            // types 3, 0, 3, 3 are stored as 0, 0, 3, 0.
            if (firstOfPair)
                type = 0;
            firstOfPair = !firstOfPair;
        }
        types.push_back(type);
    }
    return types;
}

}  // namespace

// A refused profile leaves the present probes as they are; otherwise they are replaced, readings
// included.
bool CVekfile::RebuildProbeResults(const CProbeProfile* profile, int channelSet)
{
    if (!profile || profile->GetChannelSettingC() != 0)
        return false;
    MakeProbesForChannels(*profile, [channelSet](const CProbe& channel) { return channel.IsInUse(channelSet) != 0; });
    return true;
}

bool CVekfile::SetProbesFromProfile(const CProbeProfile* profile, bool recordedOnly)
{
    if (!profile)
        return false;
    // Recorded: sampled in the first set of intervals.
    MakeProbesForChannels(*profile, [recordedOnly](const CProbe& channel) {
        return !recordedOnly || channel.IsIntervalMaskBitSet(0) != 0;
    });
    return true;
}

// Shared by the two methods above, which differ only in the test that picks channels. The former
// probes are cleared first, so unlike BuildProbesFromLogger this keeps nothing of them.
void CVekfile::MakeProbesForChannels(const CProbeProfile& source, const std::function<bool(const CProbe&)>& wanted)
{
    const CProbeProfile* profile = &source;
    ClearRecord(Rec::ProbeResults);
    // Counts all channels of the profile, wanted or not.
    m_nOrdinaryChannels = profile->GetProbeCount();
    // Worked out over the full profile before any channel is skipped; done on the wanted ones
    // alone, a missing half would shift the type 3 pairs after it.
    const std::vector<int> types = StoredMeasurementTypes(*profile);
    const bool edited = HasCorrections();
    for (int c = 0; c < profile->GetProbeCount(); ++c) {
        const CProbe* channel = profile->GetProbe(c);
        if (!channel || !wanted(*channel))
            continue;
        // The number comes from the channel and not from the place in the list: if channels 1 and
        // 3 are wanted, the probes are numbered 1 and 3.
        auto* probe = new CProbeResult(c + 1);
        probe->SetLabel(channel->GetLabel());
        probe->SetProbeType(channel->GetProbeType());
        probe->SetVariant(channel->GetVariant());
        probe->SetMeasurementType(types[static_cast<std::size_t>(c)]);
        if (edited)
            probe->CreateEditedCopy();
        m_aProbeResults.push_back(probe);
    }
    m_aStartTimes.clear();
}

// Adds missing probes, then lays a sample-interval segment on each probe the logger has an entry
// for, then times the remaining extra probes. The result tells whether a segment was placed, not
// whether probes were added, and probes already present keep their readings.
bool CVekfile::BuildProbesFromLogger(const CProbeProfile* profile, const CSampleProfile* samples,
                                     const COleDateTime& loggerStart, int channelSet)
{
    const int shownBefore = m_bShowBaseRun;
    // Forced on for the length of the method and put back at its end. A return added in between
    // has to restore it as well.
    m_bShowBaseRun = 1;
    const int offset = GetProbeNumberBase();
    const CMilliseconds startTime = GetFirstStartTime();

    // Channels: a probe for each one in use that the run does not have yet.
    m_nOrdinaryChannels = 0;
    if (profile) {
        const std::vector<int> types = StoredMeasurementTypes(*profile);
        for (int c = 0; c < profile->GetProbeCount(); ++c) {
            const CProbe* channel = profile->GetProbe(c);
            if (!channel)
                continue;
            const int probeType = channel->GetProbeType();
            const bool extraType = probeType == 7 || probeType == 17;
            // Counted before the in-use test, so unused ordinary channels are included, whereas
            // probe types 7 and 17 are not.
            if (!extraType)
                ++m_nOrdinaryChannels;
            if (!channel->IsInUse(channelSet))
                continue;
            // A channel whose mask is empty was recorded in none of the
            // logger's runs: it brings no readings and gets no probe (the
            // key would list it beside the probes that were recorded).
            if (channel->GetIntervalMask() == 0)
                continue;
            const int number = offset + c + 1;
            int slot = 0;
            // True means the run has a probe of this number already, which is left alone.
            // Otherwise slot receives the place where the new one belongs.
            if (FindProbeInsertPosition(number, slot))
                continue;
            // Builds a new object at each call, because an extra channel may need two: one for the
            // extra list and one for the shown list, each owned separately.
            auto makeProbe = [&] {
                auto* probe = new CProbeResult(number);
                probe->SetLabel(channel->GetLabel());
                probe->SetProbeType(probeType);
                probe->SetVariant(channel->GetVariant());
                probe->SetMeasurementType(types[static_cast<std::size_t>(c)]);
                probe->SetStartTime(startTime);
                return probe;
            };
            if (extraType) {
                bool haveExtra = false;
                for (const CProbeResult* extra : m_aExtraProbeResults)
                    haveExtra |= extra && extra->GetProbeType() == probeType;
                // The extra list holds at most one new probe for each of the two types, however
                // often the method is called.
                if (!haveExtra)
                    m_aExtraProbeResults.push_back(makeProbe());
                if (!(probeType == 17 ? m_bShowExtraProbe17 : m_bShowExtraProbe7))
                    continue;
            }
            CProbeResult* probe = makeProbe();
            if (HasCorrections() || m_bRoundValues)
                probe->CreateEditedCopy();
            InsertProbeResult(slot, probe);
        }
    }

    // Sample intervals: one segment per probe the logger sampled.
    bool placed = false;
    std::vector<CProbeResult*> timedExtras;
    const CProbeSampleIntervals* intervals = nullptr;
    // A sample profile with a single set is used for every channel set; with more, the channel set
    // picks its own.
    if (samples && samples->GetCount() > 0)
        intervals = samples->GetProbeSampleIntervals(samples->GetCount() == 1 ? 0 : channelSet);
    const CProbeResult* first = m_aProbeResults.empty() ? nullptr : m_aProbeResults.front();
    bool reapply = false;
    bool layOut = intervals != nullptr && intervals->GetIntervalCount() > 0;
    if (layOut && m_nSourceType == 5 && channelSet == 0) {
        const int segments = first ? first->GetSampleIntervalCount() : 0;
        const CMilliseconds last = segments > 0 ? first->GetSegmentInterval(segments - 1) : CMilliseconds(0);
        // For this source and set, a new segment is laid only if the logger's first interval
        // differs from the last one in use. Going from 1000 to 5000 ms adds a segment, while 1000
        // to 1000 ms adds none. A probe without segments compares as 0.
        reapply = last != intervals->GetInterval(0)->GetInterval();
        layOut = reapply;
    }
    if (layOut) {
        // A logger start of numeric zero carries no date, so a later part is simply put behind the
        // data the run holds.
        const bool afterEnd = static_cast<double>(loggerStart) == 0.0 && (channelSet >= 1 || reapply);
        const bool keepWithin = !afterEnd && (channelSet > 0 || reapply);
        CMilliseconds rangeStart(0), end(0);
        // The range call writes its results even when it fails, so end has to be reset here.
        if (!GetCombinedTimeRange(rangeStart, end, true))
            end = CMilliseconds(0);
        const CSampleInterval* lastRecord = intervals->GetInterval(intervals->GetIntervalCount() - 1);
        std::vector<CProbeResult*> received;
        long long latest = 0;
        for (int k = 0; k < intervals->GetIntervalCount(); ++k) {
            const CSampleInterval* entry = intervals->GetInterval(k);
            // An extra channel that is not shown is timed by its own entry
            // as well: it samples with the probe the logger gives it, not
            // with the first.
            CProbeResult* probe = FindProbeByNumber(offset + k + 1);
            const bool hiddenExtra = !probe;
            if (hiddenExtra)
                probe = FindExtraProbeByNumber(offset + k + 1);
            // An entry without a positive interval was not sampled and gets no segment.
            if (!entry || !probe || entry->GetInterval().GetMilliseconds() <= 0)
                continue;
            const int segments = probe->GetSampleIntervalCount();
            CSampleInterval* last = segments > 0 ? probe->GetSampleIntervalSegment(segments - 1) : nullptr;
            CMilliseconds start(0);
            if (afterEnd) {
                // One interval past the end, so the first new reading does not fall on the last
                // old one: an end of 60000 ms and an interval of 5000 ms give 65000 ms.
                start = end + entry->GetInterval();
            } else {
                // The offset is available only if the logger's start agrees with the run's; any
                // other start is treated as a later part of the run.
                if (!GetLoggerStartOffset(loggerStart, start, true, probe->GetMeasurementType(), lastRecord))
                    start = LaterPartStart(*probe, loggerStart);
                if (m_bRealTime && !m_bSampleIntervalsSet && m_nSourceType != 5 && segments > 0)
                    start -= probe->GetSegmentInterval(0);
            }
            // A last segment with interval 0 is a placeholder, such as OpenPlaceholderSegments
            // adds. It is filled in place instead of being followed by another.
            const bool reuse = last && last->GetInterval().GetMilliseconds() == 0;
            if (!reuse && keepWithin) {
                const CMilliseconds lastInterval = last ? last->GetInterval() : CMilliseconds(0);
                // Keeps a later part from overlapping the data or leaving a wide hole. With an end
                // of 60000 ms and a last interval of 5000 ms, a start of 30000 ms becomes 60000
                // and one of 90000 ms becomes 65000. A start of 0 or below is not raised.
                if (start.GetMilliseconds() > 0 && start < end)
                    start = end;
                else if (start > end + lastInterval)
                    start = end + lastInterval;
            }
            // The segment begins at the index of the next reading to arrive, so readings already
            // held keep the timing of the segments before it.
            const CSampleInterval segment(entry->GetInterval(),
                                          last ? static_cast<unsigned>(probe->GetSampleCount()) : 0u, start);
            if (reuse)
                *last = segment;
            else
                probe->AddSampleInterval(&segment);
            probe->InvalidateCache();
            received.push_back(probe);
            if (hiddenExtra)
                timedExtras.push_back(probe);
            // The first accepted start seeds the maximum, so that starts below zero are compared
            // correctly too.
            latest = received.size() == 1 ? start.GetMilliseconds() : std::max(latest, start.GetMilliseconds());
            placed = true;
        }
        // The probes the logger sampled together start together.
        if (latest > 0)
            for (CProbeResult* probe : received) {
                *probe->GetSampleIntervalSegment(probe->GetSampleIntervalCount() - 1)->GetStartTimePtr() =
                    CMilliseconds(latest);
                probe->InvalidateCache();
            }
    }
    // An extra channel the logger gave no interval of its own goes with
    // the first probe.
    first = m_aProbeResults.empty() ? nullptr : m_aProbeResults.front();
    // Probes in timedExtras are left out because they already have a segment from their own entry.
    if (first)
        for (CProbeResult* extra : m_aExtraProbeResults)
            if (extra && std::find(timedExtras.begin(), timedExtras.end(), extra) == timedExtras.end())
                extra->CopyTimingFrom(first);
    m_bShowBaseRun = shownBefore;
    return placed;
}

CMilliseconds CVekfile::LaterPartStart(const CProbeResult& probe, const COleDateTime& loggerStart) const
{
    CMilliseconds end(0);
    // A live run, or a probe that holds no timed readings yet, starts at 0.
    if (m_bRealTime || probe.GetSampleIntervalCount() == 0 || probe.GetSampleCount() == 0 || !probe.GetEndTime(end))
        return CMilliseconds(0);
    // A part of the run the logger started later (the next event of a run
    // of several) stands where the logger started it, never over what the
    // probe holds already.
    const CMilliseconds after = end + probe.GetSegmentInterval(probe.GetSampleIntervalCount() - 1);
    // Without two valid dates the distance cannot be worked out, and the part goes directly behind
    // the data.
    if (!HasStartDateTime() || loggerStart.GetStatus() != COleDateTime::valid ||
        m_dtStart.GetStatus() != COleDateTime::valid)
        return after;
    const CMilliseconds started(
        std::llround((static_cast<double>(loggerStart) - static_cast<double>(m_dtStart)) * 86400000.0));
    // With data up to 60000 ms and an interval of 5000 ms, a logger started at 120000 ms gives
    // 120000, and one started at 30000 ms gives 65000.
    return started > after ? started : after;
}

// Lists the probes whose readings do not span the time the logger recorded. An empty result also
// comes back when no recorded time is known.
std::vector<int> CVekfile::FindProbesOffRecordedTime(long long recordedMs) const
{
    std::vector<int> numbers;
    if (recordedMs <= 0)
        return numbers;
    for (const CProbeResult* probe : m_aProbeResults) {
        // Calculated traces and probes without readings are not judged.
        if (probe == nullptr || probe->IsCalculated() || probe->GetSampleCount() < 1)
            continue;
        const int segments = probe->GetSampleIntervalCount();
        const long long interval = segments > 0 ? probe->GetSegmentInterval(segments - 1).GetMilliseconds() : 0;
        CMilliseconds first, last;
        const bool timed = interval > 0 && probe->GetSampleTime(0, first) &&
                           probe->GetSampleTime(static_cast<int>(probe->GetSampleCount()) - 1, last);
        // A run's readings end within one interval of each probe past the
        // logger's time: the last sampling step may be part of a cycle.
        const long long span = timed ? last.GetMilliseconds() - first.GetMilliseconds() + interval : 0;
        // The last reading stands for a full interval, so ten readings 1000 ms apart span 9000 +
        // 1000 = 10000 ms and match recorded times from 9000 to 11000 ms. A probe whose times
        // cannot be read is listed.
        if (!timed || span < recordedMs - interval || span > recordedMs + interval)
            numbers.push_back(probe->GetProbeNumber());
    }
    return numbers;
}

// Gives the distance from the run's start to the logger's in milliseconds, positive if the logger
// started later. It fails, leaving offset untouched, when the two are not the same start.
bool CVekfile::GetLoggerStartOffset(const COleDateTime& loggerStart, CMilliseconds& offset, bool round,
                                    int measurementType, const CSampleInterval* record) const
{
    if (!HasStartDateTime())
        return false;
    // The logger's start must be the run's, within half a second.
    const bool bothValid =
        loggerStart.GetStatus() == COleDateTime::valid && m_dtStart.GetStatus() == COleDateTime::valid;
    const double days = static_cast<double>(loggerStart) - static_cast<double>(m_dtStart);
    const bool sameStatus = loggerStart.GetStatus() == m_dtStart.GetStatus();
    // The limit is half a second in days. Two dates with the same status other than valid are
    // accepted without looking at the distance.
    if (!(loggerStart == m_dtStart || (sameStatus && (!bothValid || std::fabs(days) < 5.787037037037037e-6))))
        return false;
    // Rounding to hundredths removes the noise of subtracting two day fractions.
    double seconds = RoundToDecimals(days * 86400.0, 2);
    const double whole = days * 86400.0 < 0 ? std::ceil(days * 86400.0 - 0.5) : std::floor(days * 86400.0 + 0.5);
    if (std::fabs(seconds - whole) > 1.0)
        seconds = whole;
    long long milliseconds = std::llround(seconds * 1000.0);
    if (round) {
        CMilliseconds step;
        // The step is the common interval of this measurement type, failing that of type 0, and
        // failing that the interval of the given record. Without any the offset stays unrounded.
        if (!GetCommonSampleInterval(step, measurementType, record) && !GetCommonSampleInterval(step, 0, record) &&
            record)
            step = record->GetInterval();
        // An offset of 430 ms with a step of 100 ms becomes 400 ms. A step of 0 must not reach the
        // rounding.
        if (step.GetMilliseconds() > 0)
            milliseconds = static_cast<long long>(
                RoundToNearestMultiple(static_cast<double>(milliseconds), static_cast<int>(step.GetMilliseconds())));
    }
    offset = CMilliseconds(milliseconds);
    return true;
}

// Stores each reading twice, as received and corrected, at the place the device names. False means
// that nothing was stored.
bool CVekfile::AppendLiveReadings(CProbeResult* probe, const double* readings, int count, int position, int unit)
{
    // A trace the program calculated is no channel of the logger: a reading
    // aimed at its number must not land in it.
    if (!probe || !readings || count <= 0 || probe->IsCalculated())
        return false;
    // Corrections are applied to a copy because the untouched readings are stored beside them.
    std::vector<double> corrected(readings, readings + count);
    if (HasCorrections())
        CorrectValues(probe->GetProbeNumber(), corrected.data(), count, unit);
    const int samples = probe->GetSampleCount();
    // The device names the place; one outside the probe's samples is dropped.
    const int first = position != 0 ? samples + position - 1 : samples;
    // Position 0 or 1 appends and -1 is the last but one sample: with 20 samples they give indexes
    // 20, 20 and 18. Position 2 would leave a hole at 20 and is dropped.
    if (first < 0 || first > samples)
        return false;
    for (int k = 0; k < count; ++k) {
        const int index = first + k;
        // The count is read again on each pass because appending raises it. Three readings at
        // index 18 of a probe with 20 samples replace 18 and 19 and append 20.
        if (index < probe->GetSampleCount())
            probe->SetSampleValues(index, readings[k], corrected[static_cast<std::size_t>(k)], 1);
        else
            probe->AppendValues(&readings[k], &corrected[static_cast<std::size_t>(k)], 1, 1);
    }
    return true;
}

// Spreads one packet over the probes it belongs to, then keeps the run's start in step with the
// clock. False means that no ordinary probe took a reading, and the start is then left alone.
bool CVekfile::AppendLivePacket(const CPacketData* packet, int unit)
{
    if (!packet)
        return false;
    CProbeResult* first = m_aProbeResults.empty() ? nullptr : m_aProbeResults.front();
    if (m_bRealTime && first) {
        // How many samples the first probe may hold while a packet whose first reading has no
        // value is still refused. With 0 that applies only as long as the probe is empty.
        const int keep = m_nLoggerType == 19 ? 1 : m_nLoggerType == 22 ? 2 : 0;
        double reading = 0.0;
        if (packet->GetReading(0, &reading) && reading == kUnsetNoValueAtTime && first->GetSampleCount() <= keep)
            return false;
        if ((m_nLoggerType == 19 || m_nLoggerType == 22) && first->GetSampleCount() > 0)
            ReleaseMeasurementValues();
    }
    std::vector<double> readings(static_cast<std::size_t>(packet->GetReadingCount()));
    for (int i = 0; i < packet->GetReadingCount(); ++i)
        packet->GetReading(i, &readings[static_cast<std::size_t>(i)]);
    const int position = packet->GetSamplePosition();
    bool appended = false;
    // All readings of this format are successive samples of a single channel, so they are stored
    // in one call.
    if (packet->GetFormat() == CPacketData::formatOneProbe) {
        CProbeResult* probe = FindProbeByNumber(packet->GetChannel() + 1);
        if (!probe || readings.empty())
            return false;
        appended = AppendLiveReadings(probe, readings.data(), static_cast<int>(readings.size()), position, unit);
    } else if (packet->GetFormat() == CPacketData::formatSeveralProbes) {
        const int offset = GetProbeNumberBase();
        if (packet->GetPacketKind() == CPacketData::kindTelemetry) {
            // Reading i belongs to the probe with the i-th number. A disabled or missing probe
            // still uses up its reading, and the others stay in line.
            for (std::size_t i = 0; i < readings.size(); ++i) {
                CProbeResult* probe = FindProbeByNumber(offset + static_cast<int>(i) + 1);
                if (probe && probe->IsEnabled())
                    appended |= AppendLiveReadings(probe, &readings[i], 1, position, unit);
            }
        } else {
            std::size_t next = 0;
            int groupStart = 0;
            for (unsigned long long mask : packet->GetChannelMasks()) {
                // The group is as wide as its highest set bit: mask 1011 in binary covers 4
                // channels. The zero test is needed because __builtin_clzll is undefined for 0.
                const int channels = mask ? 64 - __builtin_clzll(mask) : 0;
                for (int c = 0; c < channels && next < readings.size(); ++c) {
                    if (!(mask >> c & 1ULL))
                        continue;
                    // Readings are packed, one per set bit, so mask 1011 sends three readings to
                    // channels 1, 2 and 4. The reading is taken before the probe is looked up,
                    // otherwise a channel without a probe would shift all that follow.
                    const double reading = readings[next++];
                    const int number = offset + groupStart + c + 1;
                    // A channel the run has no probe for is dropped.
                    if (CProbeResult* probe = FindProbeByNumber(number))
                        appended |= AppendLiveReadings(probe, &reading, 1, position, unit);
                    // Extra probes get the reading as well, but do not make the packet count as
                    // appended.
                    if (CProbeResult* extra = FindExtraProbeByNumber(number))
                        AppendLiveReadings(extra, &reading, 1, position, unit);
                }
                // The next mask continues behind the last channel of this one; after a first mask
                // 1011 it begins at the fifth channel.
                groupStart += channels;
            }
        }
    } else {
        return false;
    }
    if (!appended)
        return false;
    // The first reading accepted fixes the start of the run at the present time, except for source
    // type 5, which keeps the start it has. Later packets can only correct it.
    if (!m_bFirstLiveReading) {
        if (m_nSourceType != 5) {
            m_dtStart = COleDateTime::GetCurrentTime();
            m_dtDownload = m_dtStart;
        }
        m_bFirstLiveReading = 1;
    } else if (packet->GetPacketKind() != CPacketData::kindFiller) {
        RefreshLiveStart();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Sample-interval segments

void CVekfile::ApplyProbeSampleIntervals(const CProbeSampleIntervals* intervals)
{
    if (!intervals)
        return;
    for (int k = 0; k < intervals->GetIntervalCount(); ++k) {
        const CSampleInterval* entry = intervals->GetInterval(k);
        // Entry k belongs to probe number k + 1; entries without a probe or without a positive
        // interval are passed over.
        CProbeResult* probe = FindProbeByNumber(k + 1);
        if (!entry || !probe || entry->GetInterval().GetMilliseconds() <= 0)
            continue;
        const int segments = probe->GetSampleIntervalCount();
        CSampleInterval* last = segments > 0 ? probe->GetSampleIntervalSegment(segments - 1) : nullptr;
        CMilliseconds end(0);
        // A further segment starts where the readings of the one before end, and a first segment
        // starts at 0.
        if (last)
            probe->GetEndTime(end);
        const CSampleInterval placed(entry->GetInterval(), last ? static_cast<unsigned>(probe->GetSampleCount()) : 0u,
                                     end);
        // A placeholder is overwritten, so no segment of interval 0 is left in front of the new
        // one.
        if (last && last->GetInterval().GetMilliseconds() == 0)
            *last = placed;
        else
            probe->AddSampleInterval(&placed);
        probe->InvalidateCache();
    }
}

void CVekfile::ApplyIntervalChanges(const CChannelChangeInformation* changes)
{
    if (!changes)
        return;
    CMilliseconds first(0), end(0);
    // In a live run a change takes effect at the end of the combined data, overlays included;
    // otherwise the start time stored with the change is used.
    const bool live = m_bRealTime == 1 && GetCombinedTimeRange(first, end, true);
    for (int i = 0; i < changes->GetChangeCount(); ++i) {
        CIntervalChange change;
        CProbeResult* probe = changes->GetChange(i, change) ? FindProbeByNumber(change.GetChannel() + 1) : nullptr;
        if (!probe)
            continue;
        // The segment is tied to the last sample held, index 19 of 20, and not to the next one as
        // in ApplyProbeSampleIntervals. A probe without samples uses 0.
        const int samples = probe->GetSampleCount();
        const CSampleInterval segment(change.GetInterval(), static_cast<unsigned>(samples > 0 ? samples - 1 : 0),
                                      live ? end : change.GetStartTime());
        probe->AddSampleInterval(&segment);
    }
}

void CVekfile::ApplyIntervalToAllProbes(const CSampleInterval* record)
{
    if (!record)
        return;
    // Turns the record into one change per probe, so that ApplyIntervalChanges applies the same
    // rule for live runs.
    CChannelChangeInformation changes;
    for (int i = 0; i < static_cast<int>(m_aProbeResults.size()); ++i) {
        const CProbeResult* probe = m_aProbeResults[static_cast<std::size_t>(i)];
        // Changes carry channels counted from 0, and ApplyIntervalChanges adds the 1 back to find
        // the probe.
        const int channel = probe ? probe->GetProbeNumber() - 1 : i;
        changes.AddChange(CIntervalChange(channel, record->GetInterval(), record->GetStartTime()));
    }
    ApplyIntervalChanges(&changes);
}

void CVekfile::OpenPlaceholderSegments()
{
    for (CProbeResult* probe : m_aProbeResults) {
        if (!probe)
            continue;
        const int segments = probe->GetSampleIntervalCount();
        const CSampleInterval* last = segments > 0 ? probe->GetSampleIntervalSegment(segments - 1) : nullptr;
        // A probe that ends in an open placeholder is skipped, so a second call adds nothing.
        if (!last || last->GetInterval().GetMilliseconds() != 0) {
            // Opened where the data end, as the next interval will start.
            CMilliseconds end(0);
            if (last)
                probe->GetEndTime(end);
            // Interval 0 marks the segment as open until ApplyProbeSampleIntervals or
            // BuildProbesFromLogger fills it.
            const CSampleInterval open(CMilliseconds(0), last ? static_cast<unsigned>(probe->GetSampleCount()) : 0u,
                                       end);
            probe->AddSampleInterval(&open);
        }
    }
}

// True needs exactly one segment with the same positive interval on every probe. A run without
// probes, an open placeholder or a second segment gives false, even if the second interval is the
// same.
bool CVekfile::AreAllIntervalsEqual() const
{
    const CProbeResult* first = m_aProbeResults.empty() ? nullptr : m_aProbeResults.front();
    if (!first || first->GetSampleIntervalCount() != 1)
        return false;
    const CMilliseconds interval = first->GetSampleIntervalSegment(0)->GetInterval();
    if (interval.GetMilliseconds() <= 0)
        return false;
    for (const CProbeResult* probe : m_aProbeResults)
        if (!probe || probe->GetSampleIntervalCount() != 1 ||
            probe->GetSampleIntervalSegment(0)->GetInterval() != interval)
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Logger records kept with the run

void CVekfile::SetLoggerStatistics(const CLoggerStatistics* statistics)
{
    // Passing the run's own object has to stop here, since it would be deleted below before being
    // copied. The run keeps its own copy, and null removes the present one.
    if (statistics == m_pLoggerStatistics)
        return;
    delete m_pLoggerStatistics;
    m_pLoggerStatistics = statistics ? new CLoggerStatistics(*statistics) : nullptr;
}

void CVekfile::SetLoggerPassFailParameters(const COvenPassFailParameters* parameters)
{
    // The same guard and ownership as for the statistics; the copy is made through Clone, so a
    // derived object is not sliced.
    if (parameters == m_pLoggerPassFailParameters)
        return;
    delete m_pLoggerPassFailParameters;
    m_pLoggerPassFailParameters =
        parameters ? dynamic_cast<COvenPassFailParameters*>(parameters->Clone()) : nullptr;
}

void CVekfile::SetTelemetryParameters(const CRax21* parameters)
{
    // Unlike the two setters above, null leaves the stored parameters in place. An existing object
    // is assigned to rather than replaced, so pointers to it stay valid.
    if (!parameters || parameters == m_pTelemetryParameters)
        return;
    if (!m_pTelemetryParameters)
        m_pTelemetryParameters = new CRax21;
    *m_pTelemetryParameters = *parameters;
}

void CVekfile::AddDebugLogBytes(const unsigned char* bytes, int length)
{
    m_debugLogBytes.SetFromBuffer(bytes, length);
}

void CVekfile::AddConfigBytes(const unsigned char* bytes, int length)
{
    m_configBytes.SetFromBuffer(bytes, length);
}

CProbeResult* CVekfile::GetFirstProbeOfMeasurementType(int measurementType) const
{
    // Ordinary probes are searched before the extra ones, so a shown probe wins over its hidden
    // counterpart.
    for (const std::vector<CProbeResult*>* list : {&m_aProbeResults, &m_aExtraProbeResults})
        for (CProbeResult* probe : *list)
            if (probe != nullptr && probe->GetMeasurementType() == measurementType)
                return probe;
    return nullptr;
}

// Keeps the highest reading of the first probe with measurement type 7. True means that the stored
// temperature changed, so a second call on the same data returns false.
bool CVekfile::StoreMaximumInternalTemperature()
{
    const CProbeResult* probe = GetFirstProbeOfMeasurementType(7);
    if (probe == nullptr || probe->GetSampleCount() <= 0)
        return false;
    double maximum = kUnsetNoReading;
    int index = 0;
    CMilliseconds time;
    probe->GetMaximum(maximum, index, time, 1);
    // No reading set leaves the lowest double, a gap its marker: neither
    // is a temperature.
    if (!IsValidValue(maximum))
        return false;
    if (std::fabs(maximum - m_tempLoggerInternal.GetCelsius()) < 1e-9)
        return false;
    m_tempLoggerInternal = CDegreesC(maximum, kUnitCelsius);
    return true;
}
