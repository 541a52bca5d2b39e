/*
 * Fills a run with a coarse preview of one stored run, by one of two paths. SampledDownloadRun
 * checks the protocol and picks the path by logger type: ReadThumbnailRun parses a small CSV file
 * the logger keeps, while ReadPointRun asks for single samples at even time steps. Both put a
 * valid start time into the run first, because PrepareSampledProbes builds the probes from it,
 * then hand the samples to AppendSample in time order and number the probes last. The answer is 1
 * for a run that was read and 0 for a failure.
 */
#include "kalvix/app/comms/sampled_download.h"

#include "kalvix/app/comms/run_thumbnail.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/probe.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/sample_interval.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/vekfile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSlotHoldsRun = 0x4000;
constexpr int kSlotHasSecondDate = 8;
constexpr long long kThumbnailIntervalMs = 1000;
constexpr std::uint16_t kFastPeriodCode = 0xFFFE;

// Probes 1 to n, each sampled every interval from the run's start.
void PrepareSampledProbes(CVekfile* run, int count, long long intervalMs)
{
    // Default probes are enough here, as the callers write the probe numbers afterwards. The two
    // lists grow together, so probe i and interval i belong to each other.
    CProbeProfile profile;
    CProbeSampleIntervals intervals;
    for (int i = 0; i < count; ++i) {
        CProbe probe;
        profile.AddProbe(probe);
        intervals.AddInterval(CSampleInterval(CMilliseconds(intervalMs), 0, CMilliseconds(0)));
    }
    CSampleProfile samples;
    samples.AddProbeSampleIntervals(intervals);
    run->BuildProbesFromLogger(&profile, &samples, run->GetStartDateTime(), 0);
}

void AppendSample(CVekfile* run, const std::vector<double>& readings, int position, int celsius)
{
    // The packets append as a live run's would; the run keeps the start the
    // logger gave it.
    const COleDateTime start = run->GetStartDateTime();
    // The download date is held over the append in the same way.
    const COleDateTime download = run->GetDownloadDateTime();
    CPacketData packet;
    packet.SetFormat(CPacketData::formatSeveralProbes);
    packet.SetPacketKind(CPacketData::kindDataBlock);
    (void)position;  // appended after the samples the probes hold
    for (const double reading : readings)
        packet.AddReading(reading);
    const int n = static_cast<int>(readings.size());
    // One bit per reading, from bit 0 up: three readings give binary 111. From 64 readings on the
    // mask is all ones, because shifting a 64-bit value by 64 is undefined.
    packet.AddChannelMask(n >= 64 ? ~0ULL : (1ULL << n) - 1);
    run->AppendLivePacket(&packet, celsius);
    run->SetStartDateTime(start);
    run->SetDownloadDateTime(download);
}

int ReadThumbnailRun(CLogger* logger, CVek21Protocol* protocol, int loggerRun, CVekfile* run, int celsius)
{
    COleDateTime start;
    COleDateTime second;
    int flags = 0;
    if (!logger->ReadRunSlotStatus(loggerRun, &start, &second, &flags))
        return 0;
    // An empty slot counts as success and leaves the run untouched.
    if (!(flags & kSlotHoldsRun))
        return 1;
    // An invalid date leaves the run's own start in place. This has to come before
    // PrepareSampledProbes, which takes the start back from the run.
    if (start.GetStatus() == COleDateTime::valid)
        run->SetStartDateTime(start);
    if ((flags & kSlotHasSecondDate) && second.GetStatus() == COleDateTime::valid)
        run->SetRunDateTime(second);
    char path[32];
    // The number is padded to two digits: run 3 gives /Run03/Thumbnail.csv.
    std::snprintf(path, sizeof path, "/Run%02d/Thumbnail.csv", loggerRun);
    std::vector<unsigned char> data;
    int result = protocol->ReadFile(path, &data);
    SRunThumbnail thumbnail;
    if (result) {
        std::string text(data.begin(), data.end());
        // Text from the first NUL on is dropped. Without a NUL, find gives npos and the whole text
        // stays.
        text = text.substr(0, text.find('\0'));
        // A damaged file (more probes than a logger has) reads as a failure.
        result = ParseRunThumbnail(text, thumbnail) ? 1 : 0;
    }
    // A thumbnail that parses but lists no probes still answers 1, with no probes built.
    if (result && thumbnail.probeCount > 0) {
        PrepareSampledProbes(run, thumbnail.probeCount, kThumbnailIntervalMs);
        for (size_t i = 0; i < thumbnail.samples.size(); ++i)
            AppendSample(run, thumbnail.samples[i], static_cast<int>(i), celsius);
        // The thumbnail lists the probes in order, from probe 1.
        for (int i = 0; i < thumbnail.probeCount; ++i)
            if (CProbeResult* probe = run->GetProbeResult(i))
                probe->SetProbeNumber(i + 1);
    }
    run->UpdateFullZoom();
    logger->ReadRunSlotStatus(0, nullptr, nullptr, nullptr);
    return result;
}

int ReadPointRun(CVek21Protocol* protocol, int loggerType, int loggerRun, CVekfile* run, const int* cancel,
                 const SSampledDownloadSettings& settings)
{
    if (loggerRun < 0 || loggerRun >= CVek21Protocol::kEventHeaders)
        return 0;
    // Headers the protocol already holds are used again; they are fetched only when not valid.
    if (!protocol->AreEventHeadersValid() && !protocol->ReadEventHeaders())
        return 0;
    const SVek21EventHeader& header = protocol->GetEventHeader(loggerRun);
    const long long samples = header.m_dataReadings;
    const long long preTrigger = settings.logPreTriggerData && loggerType == 25 ? header.m_preTriggerReadings : 0;
    // With the setting on, a type 25 run with 0 samples and 20 pre-trigger readings goes on; with
    // it off, the same run is refused.
    if (settings.logPreTriggerData ? samples + preTrigger == 0 : samples == 0)
        return 0;
    COleDateTime start;
    protocol->GetEventStartTime(loggerRun, &start);
    if (start.GetStatus() == COleDateTime::valid)
        run->SetStartDateTime(start);
    int channels = 0;
    long long intervalMs = 0;
    // A period of 0 leaves the channel out of the count. The first non-zero period sets the
    // interval for the whole run: 10 gives 1000 ms, and the fast code gives 50 ms.
    for (const std::uint16_t period : header.m_probePeriods) {
        if (period == 0)
            continue;
        ++channels;
        if (intervalMs == 0)
            intervalMs = period == kFastPeriodCode ? 50 : 100LL * period;
    }
    const SSampledPoints points = SampledPointSpacing(samples, channels, intervalMs, settings.maximumPoints);
    int valid = 0;
    COleDateTime clock;
    if (protocol->GetEventClock(loggerRun, &valid, &clock) && valid)
        run->SetRunDateTime(clock);
    bool prepared = false;
    // Cancelling, or a sample that cannot be read, ends the loop early. The points appended so far
    // stay in the run and the function still answers 1.
    for (int i = 0; i < points.points && (cancel == nullptr || !*cancel); ++i) {
        CPacketData packet;
        long long at = 0;
        if (!protocol->GetSampleAtTime(loggerRun, i * points.stepMs, &packet, &at))
            break;
        std::vector<double> readings;
        for (int r = 0; r < packet.GetReadingCount(); ++r) {
            double value = 0;
            packet.GetReading(r, &value);
            readings.push_back(value);
        }
        // The probe count comes from the first packet's readings, so the probes cannot be built
        // before it arrives. Their interval is the step between points, which puts sample i at i
        // times stepMs.
        if (!prepared) {
            PrepareSampledProbes(run, static_cast<int>(readings.size()), points.stepMs);
            prepared = true;
        }
        AppendSample(run, readings, i, settings.celsius);
    }
    // Numbers and probes are matched by position: with channels 2 and 5 active, probe index 0 gets
    // number 2 and index 1 gets number 5.
    std::vector<int> numbers;
    protocol->GetActiveChannelNumbers(loggerRun, &numbers);
    for (size_t j = 0; j < numbers.size(); ++j)
        if (CProbeResult* probe = run->GetProbeResult(static_cast<int>(j)))
            probe->SetProbeNumber(numbers[j]);
    run->UpdateFullZoom();
    return 1;
}

} // namespace

int SampledDownloadRun(CLogger* logger, int loggerRun, CVekfile* run, const int* cancel,
                       const SSampledDownloadSettings& settings)
{
    if (logger == nullptr || run == nullptr)
        return 0;
    CProtocol* raw = logger->GetProtocol();
    // The type test guards the static_cast below, which checks nothing at run time.
    if (raw == nullptr || raw->GetProtocolType() != kProtocolVek21)
        return 0;
    auto* protocol = static_cast<CVek21Protocol*>(raw);
    const int type = logger->GetCapabilities()->GetAttributes()->GetLoggerType();
    // The loggers with a run directory keep a thumbnail of each run.
    if (HasRunDirectory(type))
        return ReadThumbnailRun(logger, protocol, loggerRun, run, settings.celsius);
    return ReadPointRun(protocol, type, loggerRun, run, cancel, settings);
}
