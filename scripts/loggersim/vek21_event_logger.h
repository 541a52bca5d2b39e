#pragma once
// The 21-series personas with recorded runs (events): a serial type 16
// logger and a type 23 logger that can stream a run (fast download). They
// answer the details ("ERRO", "VPRO", "LDET"), the run headers and blocks
// ("EVDA" 'R'), the fast download ("EVDA" 'A'), header writes ("EVDA" 'W'),
// the erase ("EVCL"), the run mode ("MODE"), the clock ("CLOC") and the
// start ("STRT"). Readings follow a fixed pattern: value k of event e is the
// code 2000 + (7k + 13e) mod 1000, tenths of a degree above -200, so value k
// reads (7k + 13e) mod 1000 tenths of a degree Celsius.
//
// A block request of 8 characters carries an extras code (bit 0 internal
// temperature, bit 2 battery voltage, else bit 1 battery percent): the run's
// stored values then hold, after the probes of every sampling step at which
// the last probe falls due, the internal temperature and the battery channel
// (ExtraCode gives their codes), and the blocks cut that longer stream.
//
// A logger of type 23, 24 or 26 whose runs are listed in slots keeps each
// run in a slot of its own (SetRunsInSlots): the run-slot query ("RUNS" 'R'
// with the slot's number) chooses the run that the event headers, blocks,
// samples and clock then describe, as event 0 (slot 0 until another is
// asked for). Otherwise its runs are the events of the one run it holds.
//
// Hot data: while the logger holds recorded runs that were not downloaded,
// its details report status bit 10 ("HOTDATA"). The runs it is given, and
// every recording after a start, are such runs; the flag clears when the
// program says the runs are done with ("RUNS" 'A' "D"), when the last block
// of every run held has been read (a logger told nothing else), and with the
// erase ("EVCL").

#include "cm_logger_simulator.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace loggersim {

struct ReceivedCommand;

struct SimulatedEvent {
    std::uint16_t periods[64] = {};  // per channel, in 100 ms
    // The readings stored, one after the other: those logged while the run
    // waited for its trigger first (preTrigger of them; 0: the trigger came
    // with the first sample), then those after it. The header counts the
    // two apart ("pre-trigger readings", "data readings"); a run whose
    // trigger never came holds pre-trigger readings only.
    std::uint32_t values = 0;
    std::uint32_t preTrigger = 0;
    std::uint32_t reportedValues = 0;  // the readings a damaged header counts (0: the values)
    std::uint8_t triggerTime[6] = {0, 0, 10, 1, 3, 26};  // s, min, h, day, month, year - 2000
    std::uint8_t status = 0;
    std::uint8_t termination = 0;
    std::uint16_t startFraction = 0;  // hundredths, then tenths
    std::uint16_t triggerFlags = 0x0001;  // a manual start
    std::uint16_t triggerLevel = 2000;    // raw: 0 degrees C
    std::uint8_t triggerChannel = 0;
    // The stored value codes, in the order the logger stores them; empty
    // for the fixed pattern.
    std::vector<std::uint16_t> codes;
};

class Vek21EventLogger
{
public:
    static constexpr int kBlockValues = 250;
    // The thermocouple channels the details list (two modules of four).
    static constexpr int kChannels = 8;

    // "vek21-16" or "vek21-23"; false for another name.
    bool SetPersona(const std::string& name);
    // Types 23, 24 and 26 can keep their runs in slots, one chosen at a
    // time.
    static bool CanKeepRunsInSlots(int type) { return type == 23 || type == 24 || type == 26; }
    void SetRunsInSlots(bool inSlots) { m_runsInSlots = inSlots; }
    // Events that make up one run are that run's events, in no slots.
    bool KeepsRunsInSlots() const { return m_runsInSlots && !m_eventsOneRun && CanKeepRunsInSlots(m_type); }
    int SelectedSlot() const { return m_selectedSlot; }

    void SetLoggerType(int type) { m_type = type; }
    int GetLoggerType() const { return m_type; }
    // "VPRO" text (5 characters) and the protocol version of "LDET".
    void SetProtocolVersion(const std::string& text, int major, int minor);
    void SetEvents(const std::vector<SimulatedEvent>& events)
    {
        m_events = events;
        NoteRecorded();
    }
    // Runs recorded and not downloaded: the details' hot-data bit.
    bool HoldsHotData() const { return m_hotData; }
    // The runs held count as downloaded (or as not) from now on.
    void SetHotData(bool hot) { m_hotData = hot; }
    const std::vector<SimulatedEvent>& Events() const { return m_events; }
    // The events in memory make up one run (the details' logger mode "ME")
    // rather than a run each ("MR").
    void SetEventsOneRun(bool oneRun) { m_eventsOneRun = oneRun; }
    // The "LDET" answer; its length can be spoilt for tests.
    std::string DetailsText() const;
    void SetDetailsLengthChange(int change) { m_detailsLengthChange = change; }
    // The capability bits the details report (0x4000: a radio module of
    // the logger's own).
    void SetCapabilities(unsigned bits) { m_capabilities = bits & 0xFFFF; }
    unsigned Capabilities() const { return m_capabilities; }
    // The fast download result ("006": cannot stream) and the blocks a
    // stream leaves out.
    void SetFastResult(int result) { m_fastResult = result; }
    void SetStreamGaps(const std::set<int>& blocks) { m_streamGaps = blocks; }
    // A clock write that is refused.
    void SetRefuseClock(bool refuse) { m_refuseClock = refuse; }
    // A recorded trace (degrees Celsius, one row per sampling step, one
    // column per probe, intervalMs apart): every run the logger holds
    // becomes that trace, each from its own start, and each later start
    // ("STRT") records it again into the set-up the logger was given, the
    // enabled channels taking the columns in order, in every run it
    // reports.
    void SetRecordedTrace(const std::vector<std::vector<double>>& rows, int intervalMs);
    // A start that has the logger send live ("STRT" with "ST", "BT" or
    // "RT" while a stream follows it): the logger records the run it sends
    // as it goes, each step's readings (those the frames carry) appended to
    // the run the reset set up, which it then reports in place of its
    // set-up, as a run that holds readings not downloaded.
    void StartLiveRecording();
    void RecordLiveReadings(const std::vector<std::uint16_t>& codes);
    bool RecordingLive() const { return m_recordingLive; }

    // The value code k of event e: the fixed pattern.
    static std::uint16_t ValueCode(int event, long k);
    // The code the logger stores as value k of event e: the event's own
    // codes where it has them, else the pattern.
    std::uint16_t StoredCode(int event, long k) const;
    enum ExtraChannel { kInternal, kVoltage, kPercent };
    // The code of an extra channel at the n-th step that carries it.
    static std::uint16_t ExtraCode(ExtraChannel channel, long n);
    // The stored values of event e as the blocks of a request with this
    // extras code deliver them.
    std::vector<std::uint16_t> StoredValues(int event, int extras) const;
    // The headers written with "EVDA" 'W' (147 bytes each), in order.
    const std::vector<std::string>& WrittenHeaders() const { return m_written; }
    const std::string& Mode() const { return m_mode; }
    // The headers the last reset wrote since its erase (empty before one).
    const std::vector<SimulatedEvent>& Programmed() const { return m_programmed; }

    // The answer frames for a command; false when this persona leaves the
    // command to the plain simulator.
    bool Answer(const ReceivedCommand& command, std::vector<std::string>& writes) const;
    bool Take(const ReceivedCommand& command, std::vector<std::string>& writes);

private:
    // The run (index into the events) that event index `event` of a command
    // names: for a slot logger event 0 is the chosen slot's run; -1 for
    // none.
    int StoredRun(int event) const;
    std::string HeaderData(int index, const std::string& echo) const;
    // "EVDA" 'A' "e14" and the time in 50 ms: the sample at or before it.
    std::string SampleAtTimeReply(int event, const std::string& request) const;
    std::string BlockReply(int event, long block, const std::string& echo, bool* past) const;
    std::string ExtrasBlockReply(int event, int extras, long block, const std::string& echo, bool* past) const;

    int m_type = 16;
    std::string m_versionText = "04.03";
    int m_protocolMajor = 4;
    int m_protocolMinor = 3;
    std::vector<SimulatedEvent> m_events;
    int m_detailsLengthChange = 0;
    unsigned m_capabilities = 0x1FFD;
    int m_fastResult = 0;
    std::set<int> m_streamGaps;
    bool m_refuseClock = false;
    std::vector<std::string> m_written;
    // The headers a reset wrote since its erase: what the logger reports
    // of its set-up from then on.
    std::vector<SimulatedEvent> m_programmed;
    void TakeProgrammedHeader(const std::string& data);
    // The trace recorded into a header's enabled channels.
    void RecordTrace(SimulatedEvent& event) const;
    std::vector<std::vector<double>> m_trace;
    std::string m_mode = "ME1";
    bool m_runsInSlots = false;
    int m_selectedSlot = 0;
    // The comms mode the last "STRT" started the logger in, as the
    // identification reports it.
    std::string m_commsMode = "NT";
    bool m_hotData = false;
    bool m_recordingLive = false;
    bool m_eventsOneRun = false;
    // The runs (indexes into the events) whose last block has been read
    // since they were recorded.
    std::set<int> m_readToTheEnd;
    void NoteRecorded();
    // A block read ("EVDA" 'R' or the stream): notes the runs read to
    // their end, and clears the hot data once every run held is.
    void NoteBlocksRead(const ReceivedCommand& command);
};

}  // namespace loggersim
