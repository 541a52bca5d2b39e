#include "kalvix/comms/ui/reset/logger_run_events.h"

#include "kalvix/analysis/alarm_description.h"
#include "kalvix/comms/layer/comms_event_handler.h"
#include "kalvix/comms/layer/logger.h"
#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/logger/interval_change.h"
#include "kalvix/logger/logger_capacity.h"
#include "kalvix/logger/logger_attributes.h"
#include "kalvix/logger/logger_statistics.h"
#include "kalvix/logger/packet_data.h"
#include "kalvix/logger/probe_profile.h"
#include "kalvix/logger/reset_parameters.h"
#include "kalvix/logger/sample_profile.h"
#include "kalvix/logger/trigger_profile.h"
#include "kalvix/model/probes/probe_result.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/run/vekfile.h"
#include "kalvix/options/global_options.h"
#include "kalvix/options/program_options.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace logger_run_events {
namespace {

constexpr UINT kLoggerNameString = 134;

template <class T>
T* EventObject(void* pointer)
{
    return dynamic_cast<T*>(static_cast<CObject*>(pointer));
}

// The first start trigger's time, when it is later than the reference
// 1 January 1980 00:01:01.
// The trigger time of the run read: the first definitions hold a trigger
// for each run the logger keeps apart (as the logger's own start time takes
// it); the first when there is none of that number.
bool FirstTriggerTime(const CTriggerProfile* trigger, int run, COleDateTime& time)
{
    const CTriggerDefinitions* definitions = trigger != nullptr ? trigger->GetTriggerDefinitions(0) : nullptr;
    const CTriggerQuantity* quantity = definitions != nullptr ? definitions->GetTriggerQuantity(std::max(run, 0)) : nullptr;
    if (quantity == nullptr && definitions != nullptr)
        quantity = definitions->GetTriggerQuantity(0);
    if (quantity == nullptr)
        return false;
    const COleDateTime when = quantity->GetTriggerTime();
    if (when.GetStatus() != COleDateTime::valid || !(when > COleDateTime(1980, 1, 1, 0, 1, 1)))
        return false;
    time = when;
    return true;
}

// The readings the logger's memory holds per channel. A type 26 logger
// gives its memory in kilobytes: the records of all its channels that
// those hold.
int MemoryReadings(const CLoggerAttributes& attributes)
{
    constexpr int kKilobyteMemoryType = 26;
    const int memory = attributes.GetMemoryCapacity();
    if (attributes.GetLoggerType() != kKilobyteMemoryType || memory <= 0)
        return memory;
    CMilliseconds readings;
    GetMaximumRecordingDuration(readings, nullptr, kKilobyteMemoryType, attributes.GetProbeCount(), memory,
                                attributes.GetFirmwareMajor(), attributes.GetProbeCount(), CMilliseconds(1), 1);
    return static_cast<int>(std::min<long long>(readings.GetMilliseconds(), std::numeric_limits<int>::max()));
}

} // namespace
} // namespace logger_run_events


CString FormatRunLoggerName(const CString& serial)
{
    CString format;
    if (!format.LoadString(logger_run_events::kLoggerNameString) || format.Find("%s") < 0)
        format = "Logger #%s";
    const int at = format.Find("%s");
    const CString before = format.Left(at);
    const CString after = format.Mid(at + 2);
    // A text that already carries the wording keeps it.
    if ((!before.IsEmpty() && serial.Find(before) >= 0) || (before.IsEmpty() && !after.IsEmpty() && serial.Find(after) >= 0))
        return serial;
    return before + serial + after;
}

bool AppendLoggerDataPacket(CVekfile* run, const CLoggerDataPacket& packet, int celsius)
{
    if (run == nullptr)
        return false;
    // A downloaded block lists its samples beside its readings: each sample
    // names the channels it holds and where their readings are. Each sample
    // goes to the probes of its channels, not the whole list to the first.
    // So do the places a live stream holds for the frames it missed.
    const CPacketData& readings = packet.m_Readings;
    const std::vector<_SParallelDataMask>& samples = packet.m_Header.m_ParallelData;
    const int kind = readings.GetPacketKind();
    const bool block = kind == CPacketData::kindDataBlock && readings.GetFormat() == CPacketData::formatOneProbe;
    const bool missedFrames = kind == CPacketData::kindFiller && samples.size() > 1;
    // A downloaded run starts when its logger's trigger says, not when its
    // first block or reading came in.
    struct SKeptStart
    {
        CVekfile* run;
        bool keep;
        COleDateTime start;
        COleDateTime download;
        ~SKeptStart()
        {
            if (!keep)
                return;
            run->SetStartDateTime(start);
            run->SetDownloadDateTime(download);
        }
    } kept{run, kind != CPacketData::kindFiller && !run->IsRealTime() && run->HasStartDateTime(),
           run->GetStartDateTime(), run->GetDownloadDateTime()};
    if (!(block || missedFrames) || packet.m_Header.GetReadingLayout() != CPacketHeader::kLayoutParallel ||
        samples.empty())
        return run->AppendLivePacket(&readings, celsius);
    bool appended = false;
    for (const _SParallelDataMask& sample : samples) {
        CPacketData one;
        one.SetFormat(CPacketData::formatSeveralProbes);
        one.SetPacketKind(kind);
        unsigned long long mask = 0;
        for (int c = 0; c < 64; ++c) {
            double value = 0.0;
            if (!sample.HasProbe(c) || !readings.GetReading(sample.m_nReadingIndex[c], &value))
                continue;
            one.AddReading(value);
            mask |= 1ULL << c;
        }
        if (mask == 0)
            continue;
        one.AddChannelMask(mask);
        appended |= run->AppendLivePacket(&one, celsius);
    }
    return appended;
}

int AddRunDataRecord(CVekfile* run, const SCommsManagerEvent& event, int celsius)
{
    if (event.count != 5)
        return -1;
    auto* packet = static_cast<CLoggerDataPacket*>(event.first);
    if (run == nullptr || packet == nullptr)
        return 0;
    return AppendLoggerDataPacket(run, *packet, celsius) ? 1 : 0;
}

int ApplyRunIntervalChange(CVekfile* run, const SCommsManagerEvent& event)
{
    if (event.count != 4)
        return -1;
    if (run != nullptr)
        if (auto* changes = logger_run_events::EventObject<CChannelChangeInformation>(event.first))
            run->ApplyIntervalChanges(changes);
    return 0;
}

int ApplyRunProfiles(CVekfile* run, const SCommsManagerEvent& event)
{
    if (event.count != 5)
        return -1;
    if (run == nullptr)
        return 0;
    auto* samples = logger_run_events::EventObject<CSampleProfile>(event.first);
    auto* probes = logger_run_events::EventObject<CProbeProfile>(event.second);
    if (probes == nullptr)
        return 0;
    if (event.logger != nullptr && event.logger->GetProtocolType() == kProtocolVek21)
        run->BuildProbesFromLogger(probes, samples, event.logger->GetStartTime(), 0);
    else
        run->RebuildProbeResults(probes, 0);
    return 0;
}

int ApplyRunLoggerDetails(CVekfile* run, const SCommsManagerEvent& event)
{
    if (event.count != 5)
        return -1;
    if (run == nullptr)
        return 0;
    const auto* trigger = logger_run_events::EventObject<CTriggerProfile>(event.first);
    const auto* attributes = logger_run_events::EventObject<CLoggerAttributes>(event.second);
    if (attributes != nullptr) {
        if (CVersionInfo* version = run->GetVersionInfo())
            version->RecordFirmware(attributes->GetFirmwareMajor(), attributes->GetFirmwareMinor());
        run->SetNoiseRejection(attributes->GetMainsRejection());
        run->SetLoggerType(attributes->GetLoggerType());
        const CString name = FormatRunLoggerName(attributes->GetIdentityString(0));
        if (run->GetLoggerName() != name)
            run->SetLoggerName(name);
    }
    COleDateTime start;
    // The download's first report names the run read; later ones (the
    // events of one run) go by the first event, as ever.
    const int loggerRun = event.logger != nullptr && !run->HasStartDateTime() ? event.logger->GetCurrentRun() : 0;
    if (logger_run_events::FirstTriggerTime(trigger, loggerRun, start))
        run->SetStartDateTime(start);
    run->SetDownloadDateTime(COleDateTime::GetCurrentTime());
    // How many readings the download is to bring: per channel times channels.
    if (attributes != nullptr) {
        run->SetReadingCount(attributes->GetRecordedSampleCount() * attributes->GetProbeCount(), 0);
        run->SetLoggerMemory(logger_run_events::MemoryReadings(*attributes));
    }
    return 0;
}

int ApplyRunInternalTemperature(CVekfile* run, const SCommsManagerEvent& event)
{
    if (event.count != 4 && event.count != 5)
        return -1;
    if (run == nullptr || event.first == nullptr)
        return 0;
    run->SetLoggerInternalTemperature(*static_cast<const CDegreesC*>(event.first));
    // With five arguments the logger gives a second temperature too.
    if (event.count == 5 && event.second != nullptr)
        run->SetSecondLoggerTemperature(*static_cast<const CDegreesC*>(event.second));
    return 0;
}

int ApplyRunResetParameters(CVekfile* run, const SCommsManagerEvent& event)
{
    if (event.count != 3)
        return -1;
    if (run == nullptr)
        return 1;
    if (event.logger != nullptr && run->GetResetParameters() == nullptr && event.logger->GetResetParameters() != nullptr) {
        run->SetResetParameters(new CResetParameters(*event.logger->GetResetParameters()));
        run->SetOwnsResetParameters(1);
    }
    // The new run is the signed-in user's, recorded at the installation's
    // site for its company (families without site keys leave both alone).
    const CGlobalOptions* options = GetProgramOptions();
    const bool keepsSite = options != nullptr && options->HasSiteKeys();
    StampRunWithUser(run, keepsSite,
                     options != nullptr ? options->GetDefaultSite() : CString(),
                     options != nullptr ? options->GetDefaultCompanyName() : CString());
    return 1;
}

int ApplyRunTemperatureLimit(CVekfile* run, const SCommsManagerEvent& event)
{
    if (event.count != 4)
        return -1;
    if (run == nullptr)
        return 0;
    // The logger stopped on its temperature limit (its run ends over
    // temperature), or only passed it (a warning in its status word).
    if (event.value != 0)
        run->SetStopReason(kOverTemperatureStopCode);
    else
        run->SetStatusWord(static_cast<unsigned short>(run->GetStatusWord() | 0x1000));
    return 0;
}

int ApplyRunStatusWord(CVekfile* run, const SCommsManagerEvent& event)
{
    if (event.count != 4)
        return -1;
    if (run == nullptr)
        return 0;
    if (event.mask == kCommsEventSecondStatusWord)
        run->SetStatusWord2(static_cast<unsigned short>(event.value));
    else
        run->SetStatusWord(static_cast<unsigned short>(event.value));
    return 0;
}

int ApplyRunStatistics(CVekfile* run, const SCommsManagerEvent& event)
{
    if (event.count != 4)
        return -1;
    if (run != nullptr)
        if (const auto* statistics = logger_run_events::EventObject<CLoggerStatistics>(event.first))
            run->SetLoggerStatistics(statistics);
    return 0;
}

int ApplyRunLoggerText(CVekfile* run, const SCommsManagerEvent& event)
{
    if (event.count != 4)
        return -1;
    if (run == nullptr || event.text.IsEmpty())
        return 0;
    run->SetLoggerName(event.text);
    // A MemvekXL names the channels on its board before the ")" of its text
    // (4 or 6): the channels of its interface board follow straight on
    // from them, not from channel 9.
    constexpr int kMemvekXLType = 7;
    constexpr int kInterfaceBoardFirstChannel = 9;
    const std::string text = event.text.str();
    const std::size_t close = text.size() > 1 ? text.find(')', 1) : std::string::npos;
    if (run->GetLoggerType() != kMemvekXLType || close == std::string::npos)
        return 0;
    const int onBoard = text[close - 1] - '0';
    if (onBoard != 4 && onBoard != 6)
        return 0;
    for (int p = 0; p < run->GetProbeCount(); ++p)
        if (CProbeResult* probe = run->GetProbeResult(p); probe != nullptr && probe->GetProbeNumber() > onBoard)
            probe->SetProbeNumber(probe->GetProbeNumber() + onBoard + 1 - kInterfaceBoardFirstChannel);
    return 0;
}
