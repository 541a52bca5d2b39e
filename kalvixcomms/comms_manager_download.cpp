// The run records and the download: the streamed fast download with its
// gap filling, the block-by-block normal download, and the decoder that
// shares a block's readings out among probes sampling at different
// intervals.
#include "kalvixcomms/comms_manager.h"

#include "kalvix/comms/telemetry/logger_data_packet.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "kalvixcomms/wire_fields.h"
#include "kalvix/logger/packet_data.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>

namespace kalvixcomms {

namespace {

// Interval codes in the run records count units of 100 ms; this one value is the exception and
// stands for 50 ms. Step() and IntervalMs() both test for it, so code arithmetic should go through
// them rather than use the raw number.
constexpr std::uint16_t kFiftyMs = 0xFFFE;
constexpr int kChannels = 64;
// Both values are read from the first three decimal digits of an answer's data: 128 with status
// 'N' ends a run in DoNormalDownload, 6 with status 'A' makes DoFastDownload give up streaming.
constexpr int kNoMoreData = 128;
constexpr int kCannotStream = 6;

// A code as a step of the decoder's clock: 50 ms counts as one.
std::uint32_t Step(std::uint16_t code)
{
    return code == kFiftyMs ? 1U : code;
}

// Code 10 gives 1000 ms, 0xFFFE gives 50 ms, and code 0 (a channel that took no part) gives 0.
long long IntervalMs(std::uint16_t code)
{
    return code == kFiftyMs ? 50 : static_cast<long long>(code) * 100;
}

// Runs 0 to 9 are asked for by their digit and the eleventh record, index 10, by 'A', which keeps
// the run field of a request one character wide.
char RunCharacter(int run)
{
    return run < 10 ? static_cast<char>('0' + run) : 'A';
}

// Copies the little-endian readings that follow the first from bytes of an answer. 506 data bytes
// with from = 6 give 250 words; an odd last byte is dropped by the division. Null data, or data no
// longer than from, gives an empty vector, which DecodeBlock accepts.
std::vector<std::uint16_t> BlockWords(CVek21Response& answer, long from)
{
    std::vector<std::uint16_t> words;
    const long length = answer.GetDataLength();
    const unsigned char* data = answer.GetData();
    if (data == nullptr || length <= from)
        return words;
    words.resize(static_cast<size_t>((length - from) / 2));
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = ReadLe16(data + from + 2 * i);
    return words;
}

// Days from 1 March 2000 of a civil date (the year counted from 2000).
long long DaysOf(int year, int month, int day)
{
    // January and February are counted as months 10 and 11 of the year before, so a leap day falls
    // at the end of the counted year and needs no case of its own. 1 March gives dayOfYear 0, and
    // 1 February gives (153 * 11 + 2) / 5 = 337.
    year -= month <= 2 ? 1 : 0;
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    return era * 146097LL + yearOfEra * 365LL + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
}

// One block of the fast download, kept as raw words because it is decoded once more after the gaps
// are filled. The streamed flag marks blocks whose readings were already counted when they
// arrived.
struct SKeptBlock {
    int number = 0;
    bool streamed = false;
    std::vector<std::uint16_t> words;
};

}  // namespace

// Unpacks the two time words a byte at a time: second and minute from the upper half of firstTime,
// then hour, day, month and year (from 2000) from the low byte of secondTime upwards. Month and
// day are raised to at least 1, so a record of zeros gives 1 January 2000. StoreRunData uses only
// the difference between two results.
long long SRunRecord::StartSeconds() const
{
    const int second = static_cast<int>(firstTime >> 16 & 0xFF);
    const int minute = static_cast<int>(firstTime >> 24 & 0xFF);
    const int hour = static_cast<int>(secondTime & 0xFF);
    const int day = static_cast<int>(secondTime >> 8 & 0xFF);
    const int month = static_cast<int>(secondTime >> 16 & 0xFF);
    const int year = static_cast<int>(secondTime >> 24 & 0xFF) + 2000;
    return DaysOf(year, std::max(month, 1), std::max(day, 1)) * 86400 + hour * 3600LL + minute * 60LL + second;
}

// What the download keeps between blocks and runs.
struct CCommsManager::SDecoder {
    int currentRun = 0;
    // The block to ask for next. NextRun sets it for each run and the numbering starts at 1; the
    // -1 only lasts until then.
    int blockNumber = -1;
    int runsToDownload = 0;
    long long totalReadings = 0;
    long long readingsDecoded = 0;
    int runBlocks = 0;
    int runFinished = 1;
    int firstRun = 1;
    std::uint16_t codes[kChannels] = {};
    // Clock steps left until each channel is due again; 0 means it has a reading in the next tick.
    std::uint32_t countdowns[kChannels] = {};
    // The shortest step among the active channels, by which the clock advances at each tick.
    std::uint32_t smallest = 0;
    std::uint64_t activeMask = 0;
    // Readings at the end of a block that were too few for the next tick; DecodeBlock puts them in
    // front of the following block.
    std::vector<std::uint16_t> carry;
    // Readings to drop from the front of the next decoded block. It works once: DecodeBlock sets
    // it back to 0.
    int skip = 0;
    std::vector<_SParallelDataMask> ticks;
    int percentStart = 0;
    int percentEnd = 100;
    long long percent = 0;
    int probeCount = 0;
    int modeFlag = 0;
    int allRuns = 0;
    int runCount = 0;
    long long lostPeriods = 0;
    long long collectionStart = 0;
    // Set by GetRunBlockCount and read by NextRun, so the run totals have to be worked out before
    // the first NextRun of a download.
    bool ringMemory = false;
    // The channel of each decoded value of the run, for storing.
    std::vector<std::uint8_t> valueChannels;
    // How each channel converts: 0 plain, else the converter's kind.
    int kinds[kChannels] = {};
};

// Defined below SDecoder because make_unique needs the complete type, which the header only
// declares.
CCommsManager::CCommsManager() : m_decoder(std::make_unique<SDecoder>()) {}

// Defaulted here rather than in the header: the unique_ptr members can only delete SDecoder and
// CLowLevelComms where both types are complete.
CCommsManager::~CCommsManager() = default;

void CCommsManager::TraceStep(const char* text)
{
    AppendToFile(m_reportFile, text, FALSE);
}

int CCommsManager::GetRunsToDownload() const
{
    return m_decoder->runsToDownload;
}

int CCommsManager::GetTickCount() const
{
    return static_cast<int>(m_decoder->ticks.size());
}

long long CCommsManager::GetReadingsDecoded() const
{
    return m_decoder->readingsDecoded;
}

// -------------------------------------------------------------- run records

BOOL CCommsManager::ReadRunRecords()
{
    // Clearing the records first means a run whose answer fails, or has the wrong length, shows
    // default values and not those of an earlier download.
    std::fill(m_runs.begin(), m_runs.end(), SRunRecord{});
    // Loggers above version 1.21 send one more byte. The small margin keeps a version computed as
    // 1.21 with rounding error from passing as a later one. m_loggerVersion must therefore be set
    // before this call, as DoDownload does.
    const long expected = m_loggerVersion > 1.21 + 1e-9 ? 157 : 156;
    BOOL result = FALSE;
    for (int i = 0; i < kRunRecords; ++i) {
        CVek21Response answer;
        const std::string request = std::string(1, RunCharacter(i)) + "00000";
        // The length has to match exactly because the fields are read at fixed offsets: the 64
        // codes fill bytes 20 to 147, the two counts bytes 148 to 155, and byte 156 exists only in
        // the longer form. One accepted record is enough for the method to return TRUE.
        if (Exchange("EVDA", 'R', request, answer, TRUE) && answer.GetStatus() == 'A' &&
            answer.GetDataLength() == expected && answer.GetData() != nullptr) {
            const unsigned char* d = answer.GetData();
            SRunRecord& record = m_runs[static_cast<size_t>(i)];
            record.state = d[6];
            record.runOption = ReadLe16(d + 7);
            record.firstTime = ReadLe32(d + 9);
            record.secondTime = ReadLe32(d + 13);
            record.value = ReadLe16(d + 17);
            record.byte = d[19];
            for (int k = 0; k < kChannels; ++k)
                record.codes[k] = ReadLe16(d + 20 + 2 * k);
            record.readings = static_cast<std::int32_t>(ReadLe32(d + 148));
            record.furtherReadings = static_cast<std::int32_t>(ReadLe32(d + 152));
            if (expected == 157)
                record.lastByte = d[156];
            result = TRUE;
        }
        // The first empty record ends the list of runs. Setting i to 9 lets the loop's increment
        // go straight to record 10, which is read in every case.
        if (i < 10 && m_runs[static_cast<size_t>(i)].state == SRunRecord::kEmpty)
            i = 9;
    }
    return result;
}

// Counts the records in state 0 or 1 among the first ten; the eleventh is left out.
// CountCompleteRuns accepts state 0 alone, the state DoDownload demands of the first run.
int CCommsManager::CountRuns() const
{
    int count = 0;
    for (int i = 0; i < 10; ++i)
        count += m_runs[static_cast<size_t>(i)].state <= 1 ? 1 : 0;
    return count;
}

int CCommsManager::CountCompleteRuns() const
{
    int complete = 0;
    for (int i = 0; i < 10; ++i)
        complete += m_runs[static_cast<size_t>(i)].state == 0 ? 1 : 0;
    // For these types the count comes with bit 16 set as soon as one run is complete: three
    // complete runs give 0x10003, none gives 0. Callers have to mask the low 16 bits to get the
    // number.
    if (m_loggerType == 15 || IsMultiRunType(m_loggerType))
        return complete | (complete > 0 ? 0x10000 : 0);
    if (m_decoder->modeFlag && complete > 1)
        return 1;
    return complete;
}

int CCommsManager::IsMultiRunType(int type)
{
    return type == 16 || type == 23 || type == 26 ? 1 : 0;
}

// A channel took part in the run when its interval code is not zero. A run outside the eleven
// records counts no probes.
int CCommsManager::GetRunProbeCount(int run) const
{
    if (run < 0 || run >= kRunRecords)
        return 0;
    const SRunRecord& record = m_runs[static_cast<size_t>(run)];
    return static_cast<int>(std::count_if(std::begin(record.codes), std::end(record.codes),
                                          [](std::uint16_t code) { return code != 0; }));
}

// The result is a number of readings, which DoDownload adds to the total behind the progress
// figure. With ringMemory set, only the readings of the last block count: 1010 readings give 10
// and 1000 give 250. The call also updates ringMemory for the run it is given, so it is not a
// plain query.
int CCommsManager::GetRunBlockCount(int run)
{
    if (run < 0 || run > 9)
        return 0;
    const int count = m_runs[static_cast<size_t>(run)].readings;
    if (count <= 0)
        return 0;
    // With 4 probes, a type 10 or 15 logger comes under this rule from 257 readings on.
    m_decoder->ringMemory = (m_loggerType == 10 || m_loggerType == 15) && count > 64 * GetRunProbeCount(run);
    if (!m_decoder->ringMemory)
        return count;
    const int rest = count % kBlockReadings;
    return rest == 0 && count > kBlockReadings ? kBlockReadings : rest;
}

// ------------------------------------------------------------------ decoder

void CCommsManager::PrepareDecoder(const std::uint16_t codes[64], int channels, const SLoggerDetails& details)
{
    // Starts a run with every countdown at 0, so all active channels are due in the first tick.
    // Carried readings are dropped, or the tail of one run would be read as the start of the next.
    // The skip, valueChannels and readingsDecoded are left alone; DoNormalDownload relies on
    // valueChannels surviving until the finished run is stored.
    SDecoder& d = *m_decoder;
    std::copy(codes, codes + kChannels, d.codes);
    std::fill(std::begin(d.countdowns), std::end(d.countdowns), 0U);
    d.carry.clear();
    d.ticks.clear();
    d.activeMask = 0;
    d.smallest = 0;
    // The clamp keeps the shift below 64 bits and the index inside the arrays. All 64 codes are
    // copied above whatever channels says, so the caller's array must have that size.
    const int used = std::clamp(channels, 0, kChannels);
    for (int k = 0; k < used; ++k) {
        if (codes[k] == 0)
            continue;
        d.activeMask |= 1ULL << k;
        d.smallest = d.smallest == 0 ? Step(codes[k]) : std::min(d.smallest, Step(codes[k]));
    }
    // Each channel's conversion by the board it sits on.
    std::fill(std::begin(d.kinds), std::end(d.kinds), 0);
    // Channels are numbered straight through the boards, and boards of type 0 or 0x7F take no
    // numbers.
    int channel = 0;
    for (int b = 0; b < std::min(details.boardCount, 4) && channel < kChannels; ++b) {
        const SLoggerBoard& board = details.boards[b];
        if (board.type == 0 || board.type == 0x7F)
            continue;
        for (int i = 0; i < board.probeCount && channel < kChannels; ++i, ++channel) {
            // On these boards the kinds alternate by the probe's place on its own board. Behind a
            // board with 8 probes, a type 17 board with 4 gets kind 2 for channels 8 and 10 and
            // kind 17 for 9 and 11.
            if (board.type == 17 || board.type == 18)
                d.kinds[channel] = i % 2 == 0 ? 2 : 17;
            else
                d.kinds[channel] = board.type;
        }
    }
    d.runFinished = 0;
}

double CCommsManager::ConvertReading(int channel, std::uint16_t value) const
{
    return Vek21ConvertChannelValue(value, m_decoder->kinds[channel], 0);
}

// Readings carry no channel number; the channel follows from the order, so blocks must come in
// sequence and without gaps. Codes 10 and 20 on channels 0 and 1 give the order 0, 1, 0, 0, 1, 0.
// A block of four such readings completes two ticks, and its last reading waits in carry because
// the third tick needs two.
BOOL CCommsManager::DecodeBlock(const std::uint16_t* words, int count, CPacketData* out, SLoggerDetails*)
{
    SDecoder& d = *m_decoder;
    if (out != nullptr)
        out->RemoveAll();
    if (words == nullptr)
        count = 0;
    // The skip is limited to the block's length and applies to the new words only, before the
    // carried ones are put in front of them.
    const int skipped = std::min(std::max(d.skip, 0), count);
    words += skipped;
    count -= skipped;
    d.skip = 0;
    // The readings: what the last block left, then this block's.
    std::vector<std::uint16_t> joined;
    // Without carried readings the caller's words are decoded in place; otherwise both parts are
    // joined in a separate buffer. That buffer also lets carry be refilled below while input is
    // still being read.
    const std::uint16_t* input = words;
    int available = count;
    if (!d.carry.empty()) {
        joined.reserve(d.carry.size() + static_cast<size_t>(count));
        joined.assign(d.carry.begin(), d.carry.end());
        joined.insert(joined.end(), words, words + count);
        d.carry.clear();
        input = joined.data();
        available = static_cast<int>(joined.size());
    }
    // Without an active channel no tick could use up a reading, so the block is dropped.
    if (d.activeMask == 0 || d.smallest == 0)
        return FALSE;
    int position = 0;
    BOOL ticked = FALSE;
    for (;;) {
        std::uint64_t due = 0;
        // Clearing the lowest set bit each time visits the channels in rising order, the order in
        // which the readings of a tick are laid out.
        for (std::uint64_t rest = d.activeMask; rest != 0; rest &= rest - 1) {
            const int k = std::countr_zero(rest);
            if (d.countdowns[k] == 0)
                due |= 1ULL << k;
        }
        if (due == 0)
            break;
        // A tick is taken whole or not at all. Starting one with too few readings would hand the
        // next block's first values to the wrong channels.
        if (available - position < std::popcount(due)) {
            d.carry.assign(input + position, input + available);
            break;
        }
        _SParallelDataMask& tick = d.ticks.emplace_back();
        for (std::uint64_t rest = due; rest != 0; rest &= rest - 1) {
            const int k = std::countr_zero(rest);
            const double value = ConvertReading(k, input[position++]);
            int index = 0;
            if (out != nullptr)
                index = out->AddReading(value);
            // One entry for each decoded value, in the same order. StoreRunData pairs the two
            // lists by position, so a caller that drops or reorders values must do the same here.
            d.valueChannels.push_back(static_cast<std::uint8_t>(k));
            tick.SetProbe(k, static_cast<std::int16_t>(index));
            d.countdowns[k] = Step(d.codes[k]);
            ++d.readingsDecoded;
        }
        for (std::uint64_t rest = d.activeMask; rest != 0; rest &= rest - 1) {
            const int k = std::countr_zero(rest);
            // Stopping at 0 keeps the unsigned countdown from wrapping when a step is no multiple
            // of the smallest. With steps 2 and 3 the second countdown runs 3, 1, 0, which makes
            // that channel due at every second tick.
            d.countdowns[k] = d.countdowns[k] > d.smallest ? d.countdowns[k] - d.smallest : 0;
        }
        ticked = TRUE;
    }
    return ticked;
}

// Hands the ticks collected since the last call to the header and leaves the decoder with none.
// Called after each DecodeBlock, it keeps the ticks of different blocks apart.
void CCommsManager::FillPacketHeader(CPacketHeader* header)
{
    if (header == nullptr)
        return;
    header->m_nReadingLayout = 2;
    header->m_nHeaderCode1 = 0;
    header->m_nHeaderCode2 = 1;
    header->m_nScope = 1;
    header->m_nHeaderCode3 = 0;
    header->m_nHeaderCode4 = 0;
    // The leading :: selects the system's millisecond clock; the member of the same name returns
    // the number of decoded ticks.
    header->m_Values.assign(1, static_cast<std::uint32_t>(::GetTickCount()));
    header->m_ParallelData = std::move(m_decoder->ticks);
    // A vector that has been moved from holds unspecified contents, so it is emptied explicitly
    // before the next block adds to it.
    m_decoder->ticks.clear();
}

// Scales the decoded share to the range from percentStart to percentEnd: 500 of 2000 readings in
// the range 0 to 100 give 25. With no total it returns FALSE and leaves the caller's value as it
// was, and the result is held at 100 if more readings arrive than were expected.
BOOL CCommsManager::GetProgress(long long* percent) const
{
    const SDecoder& d = *m_decoder;
    if (d.totalReadings == 0 || percent == nullptr)
        return FALSE;
    const double share = static_cast<double>(d.readingsDecoded) / static_cast<double>(d.totalReadings);
    *percent = std::min<long long>(
        100, static_cast<long long>(share * (d.percentEnd - d.percentStart)) + d.percentStart);
    return TRUE;
}

// Works out where the reading of a run starts and prepares the decoder for it. With advance set,
// currentRun has moved on even when the answer is FALSE, so a caller that still needs the finished
// run must remember its number.
BOOL CCommsManager::NextRun(BOOL advance)
{
    SDecoder& d = *m_decoder;
    if (advance)
        ++d.currentRun;
    if (d.currentRun < 0 || d.currentRun >= 10)
        return FALSE;
    const SRunRecord& record = m_runs[static_cast<size_t>(d.currentRun)];
    std::uint32_t period = 1;
    int last = -1;
    for (int k = 0; k < kChannels; ++k)
        if (record.codes[k] != 0) {
            // The pattern of due channels repeats after the least common multiple of their steps.
            // Codes 10 and 20 give a period of 20 steps holding 2 + 1 = 3 readings, which becomes
            // perPeriod.
            period = std::lcm(period, Step(record.codes[k]));
            last = k;
        }
    long long perPeriod = 0;
    for (int k = 0; k <= last; ++k)
        if (record.codes[k] != 0)
            perPeriod += record.codes[k] == kFiftyMs ? period : period / Step(record.codes[k]);
    const long long readings = record.readings;
    // Rounded up to whole blocks: 501 readings make 3. Runs that are not complete get none.
    d.runBlocks = record.state == 0 && readings > 0 ? static_cast<int>((readings + kBlockReadings - 1) / kBlockReadings)
                                                   : 0;
    d.skip = 0;
    if (d.ringMemory) {
        d.blockNumber = std::max(d.runBlocks, 1);
        const long long p = std::max<long long>(perPeriod, 1);
        // c is how far into a period the last, partly filled block begins, and s is the number of
        // readings up to the next period. With 3 readings a period and 1010 in the run, c is 1000
        // % 3 = 1 and s is 2; the 8 readings left hold a whole period, so decoding starts in block
        // 5 after skipping 2.
        const long long c = (readings / kBlockReadings * kBlockReadings) % p;
        const long long s = c == 0 ? 0 : p - c;
        if (readings % kBlockReadings - s >= p) {
            d.skip = static_cast<int>(s);
        } else {
            // Too little is left in the last block, so the start moves one block back. With 1002
            // readings and 3 a period, block 4 is taken with a skip of 250 - 1 - 3 = 246, which is
            // reading 996 and again the start of a period.
            --d.blockNumber;
            if (d.blockNumber > 0 && kBlockReadings - c - p >= 0) {
                d.skip = static_cast<int>(kBlockReadings - c - p);
            } else {
                d.blockNumber = 1;
                d.skip = 0;
            }
        }
    } else {
        d.blockNumber = 1;
    }
    if (d.currentRun == 0 && perPeriod > 0) {
        d.lostPeriods = m_runs[0].readings / perPeriod;
        if (d.ringMemory)
            d.lostPeriods -= (d.blockNumber * 250LL + d.skip - 250) / perPeriod;
    }
    // Checked only after the block number and skip have been set, so a refused run has changed
    // those, while the carry, codes and countdowns still belong to the run before.
    if (d.currentRun >= d.runsToDownload)
        return FALSE;
    const int savedSkip = d.skip;
    SLoggerDetails boards = m_boards;
    PrepareDecoder(record.codes, d.probeCount, boards);
    d.skip = savedSkip;
    return TRUE;
}

// ---------------------------------------------------------------- storing

void CCommsManager::StoreRunData(std::vector<double>* values, int run)
{
    // Adds one run to the probes: first a sample segment for each channel that took part, then the
    // values. The lists build up over the runs, so runs must be stored in order.
    SDecoder& d = *m_decoder;
    if (values == nullptr || run < 0 || run >= kRunRecords)
        return;
    // The first stored run creates the probes, numbered from 1 by channel. Both downloads clear
    // the list at their start.
    if (m_probes.empty()) {
        m_probes.resize(static_cast<size_t>(std::max(d.probeCount, 0)));
        for (size_t i = 0; i < m_probes.size(); ++i)
            m_probes[i].number = static_cast<int>(i) + 1;
    }
    const SRunRecord& record = m_runs[static_cast<size_t>(run)];
    const long long runOffset = (record.StartSeconds() - d.collectionStart) * 1000;
    const long long lostOffset = IntervalMs(m_runs[0].codes[0]) * d.lostPeriods;
    for (size_t k = 0; k < m_probes.size() && k < kChannels; ++k) {
        if (record.codes[k] == 0)
            continue;
        SProbe& probe = m_probes[k];
        SSampleInfo info;
        info.interval = IntervalMs(record.codes[k]);
        // The segment begins at the probe's present length, which is why the segments are recorded
        // before any value of this run is added.
        info.firstIndex = static_cast<int>(probe.values.size());
        info.start = lostOffset;
        if (run > 0) {
            info.start = runOffset + lostOffset;
            if (!probe.changes.empty()) {
                const SSampleInfo& previous = probe.changes.back();
                // A segment may not start before the previous one ends. If that one started at 0
                // with 100 values at 1000 ms, it ends at 100000, and a run whose record says 90000
                // is moved to 100000.
                info.start = std::max(info.start, previous.start + (static_cast<long long>(probe.values.size()) -
                                                                    previous.firstIndex) * previous.interval);
            }
        }
        probe.changes.push_back(info);
    }
    // Each value to the probe it was decoded for.
    const size_t n = std::min(values->size(), d.valueChannels.size());
    for (size_t i = 0; i < n; ++i) {
        const size_t k = d.valueChannels[i];
        if (k < m_probes.size())
            m_probes[k].values.push_back((*values)[i]);
    }
    // Emptied so that the next run's values pair up from position 0 again.
    d.valueChannels.clear();
}

// Probes are found by channel index while runs are being stored, so this may only run after the
// last StoreRunData. The remaining probes keep the number they were given.
void CCommsManager::RemoveEmptyProbes()
{
    m_probes.erase(std::remove_if(m_probes.begin(), m_probes.end(),
                                  [](const SProbe& probe) { return probe.values.empty(); }),
                   m_probes.end());
}

// --------------------------------------------------------------- downloads

BOOL CCommsManager::DoNormalDownload(SLoggerDetails* details)
{
    // Asks for one block at a time until the logger reports no more data. A failed exchange or an
    // unexpected status leaves the inner loop with runFinished still 0, and the outer loop asks
    // for the same block again until it succeeds, m_abort is set or PumpMessages returns FALSE.
    // Readings taken before such a stop are still stored, though the result is FALSE.
    SDecoder& d = *m_decoder;
    m_probes.clear();
    std::vector<double> runValues;
    d.valueChannels.clear();
    d.collectionStart = m_runs[0].StartSeconds();
    d.percentStart = 0;
    d.percentEnd = 100;
    bool first = true;
    BOOL result = FALSE;
    while (!m_abort) {
        if (!PumpMessages())
            break;
        if (first) {
            NextRun(FALSE);
            first = false;
        }
        for (;;) {
            CVek21Response answer;
            const std::string request = std::string(1, RunCharacter(d.currentRun)) + DecimalField(d.blockNumber, 5);
            if (!Exchange("EVDA", 'R', request, answer, TRUE))
                break;
            if (answer.GetStatus() == 'A') {
                // The readings start at byte 6 here; the longer requests of DoFastDownload have
                // answers in which they start at byte 8.
                const std::vector<std::uint16_t> words = BlockWords(answer, 6);
                CPacketData packet;
                DecodeBlock(words.data(), static_cast<int>(words.size()), &packet, details);
                // Nobody reads the tick records of a normal download.
                d.ticks.clear();
                // A block whose readings all wait for the next one was
                // taken all the same: it is not asked again.
                ++d.blockNumber;
                GetProgress(&d.percent);
                for (int i = 0; i < packet.GetReadingCount(); ++i) {
                    double value = 0;
                    packet.GetReading(i, &value);
                    runValues.push_back(value);
                }
                continue;
            }
            const bool noMore = answer.GetStatus() == 'N' && answer.GetData() != nullptr &&
                                Vek21ParseDecimal(answer.GetData(), 3) == kNoMoreData;
            if (noMore) {
                const int finished = d.currentRun;
                // The next run is prepared before the finished one is stored. That works because
                // NextRun leaves valueChannels alone and the finished run's number was saved
                // first.
                if (d.allRuns && NextRun(TRUE)) {
                    StoreRunData(&runValues, finished);
                    runValues.clear();
                    continue;
                }
                // No run after it: what is left are this run's readings,
                // stored at its own times (not under the empty record past
                // the last run).
                d.currentRun = finished;
                d.runFinished = 1;
            }
            break;
        }
        if (d.runFinished) {
            result = TRUE;
            break;
        }
    }
    StoreRunData(&runValues, d.currentRun);
    RemoveEmptyProbes();
    return result;
}

BOOL CCommsManager::DoFastDownload(SLoggerDetails* details, const CString&)
{
    // Takes each run in two passes. Blocks are decoded as they stream in, for the progress figure
    // alone; then the gaps are fetched, the blocks sorted and everything decoded again for the
    // values that are kept. FALSE means no stream was accepted, and DoDownload turns to the normal
    // download.
    SDecoder& d = *m_decoder;
    if (m_loggerType < 23 || m_loggerType > 26)
        return FALSE;
    m_probes.clear();
    d.valueChannels.clear();
    d.collectionStart = m_runs[0].StartSeconds();
    d.percentStart = 0;
    d.percentEnd = 100;
    bool firstPass = true;
    BOOL accepted = FALSE;
    for (;;) {
        TraceStep("Sending Fast Download command.\r\n");
        CVek21Response answer;
        const std::string request = std::string(1, RunCharacter(d.currentRun)) + "30401";
        if (!Exchange("EVDA", 'A', request, answer, TRUE) || answer.GetStatus() != 'A')
            break;
        Wait(5);
        // An answer with status 'A' can still decline: the code in its first three digits decides.
        if (answer.GetData() != nullptr && answer.GetDataLength() >= 3 &&
            Vek21ParseDecimal(answer.GetData(), 3) == kCannotStream)
            break;
        accepted = TRUE;
        TraceStep("Logger can do Fast Download.\r\n");
        if (firstPass) {
            NextRun(FALSE);
            firstPass = false;
        }
        // The stream.
        std::vector<SKeptBlock> blocks;
        // Failures add up over the whole stream and a good frame does not reset them. The third
        // failed receive or frame of another name ends the streaming, and the remaining blocks are
        // then fetched singly.
        int failures = 0;
        bool stopped = false;
        while (!m_abort && failures < 3) {
            CVek21Packet raw;
            int error = 0;
            if (!ReceivePacket(raw, error)) {
                ++failures;
                continue;
            }
            Vek21Unescape(&raw);
            CVek21Response frame;
            frame.SetPacket(raw.GetPacket(), raw.GetPacketLength(), 1);
            // An incomplete frame or a status of 'N' counts as the end of the stream, not as a
            // failure.
            if (!Vek21IsCompleteFrame(&frame) || frame.GetStatus() == 'N') {
                stopped = true;
                break;
            }
            if (frame.GetResponseName() != "EVDA") {
                ++failures;
                continue;
            }
            if (frame.GetStatus() != 'A' || frame.GetDataLength() < 6)
                continue;
            SKeptBlock block;
            // The data begins with the run character, followed by the block number in five digits.
            block.number = static_cast<int>(Vek21ParseDecimal(frame.GetData() + 1, 5));
            block.streamed = true;
            block.words = BlockWords(frame, 6);
            CPacketData scratch;
            DecodeBlock(block.words.data(), static_cast<int>(block.words.size()), &scratch, details);
            CPacketHeader header;
            FillPacketHeader(&header);
            GetProgress(&d.percent);
            blocks.push_back(std::move(block));
        }
        // When the stream broke off through failures, late frames could still be waiting; the
        // purge keeps them from being taken for answers to the requests below.
        if (!stopped && !m_abort && m_transport)
            m_transport->Purge(0);
        // The blocks the stream left out, then those after the last one.
        std::vector<int> missing;
        // Blocks 1, 2 and 5 received make 3 and 4 missing, and fetching then goes on from 6 until
        // a request is not answered with status 'A'. That refusal is how the end of the run is
        // found.
        int previous = 0;
        for (const SKeptBlock& block : blocks) {
            for (int number = previous + 1; number < block.number; ++number)
                missing.push_back(number);
            previous = std::max(previous, block.number);
        }
        const auto fetch = [&](int number) {
            CVek21Response reply;
            const std::string ask = std::string(1, RunCharacter(d.currentRun)) + DecimalField(number, 5) + "04";
            if (m_abort || !Exchange("EVDA", 'R', ask, reply, TRUE) || reply.GetStatus() != 'A')
                return false;
            SKeptBlock block;
            block.number = number;
            block.words = BlockWords(reply, 8);
            blocks.push_back(std::move(block));
            return true;
        };
        bool fetching = true;
        for (const int number : missing)
            if (!(fetching = fetch(number)))
                break;
        for (int number = previous + 1; fetching; ++number)
            fetching = fetch(number);
        if (m_abort)
            break;
        // Fetched blocks were appended behind the streamed ones, but the decoder depends on block
        // order because ticks run across block boundaries.
        std::stable_sort(blocks.begin(), blocks.end(),
                         [](const SKeptBlock& a, const SKeptBlock& b) { return a.number < b.number; });
        // The first pass left countdowns, carried readings and channel entries behind. Kept, they
        // would shift the channels of the second pass and pair its values with stale entries.
        std::fill(std::begin(d.countdowns), std::end(d.countdowns), 0U);
        d.carry.clear();
        d.valueChannels.clear();
        std::vector<double> runValues;
        for (const SKeptBlock& block : blocks) {
            // Streamed blocks were counted on arrival, so their second decoding is taken back. For
            // one probe, four streamed blocks of 250 and one fetched block count 1250 readings and
            // not 2250.
            const long long counted = d.readingsDecoded;
            CPacketData packet;
            DecodeBlock(block.words.data(), static_cast<int>(block.words.size()), &packet, details);
            d.ticks.clear();
            if (block.streamed)
                d.readingsDecoded = counted;
            for (int i = 0; i < packet.GetReadingCount(); ++i) {
                double value = 0;
                packet.GetReading(i, &value);
                runValues.push_back(value);
            }
        }
        StoreRunData(&runValues, d.currentRun);
        // NextRun both chooses and prepares the following run; the loop then sends a new stream
        // request for it.
        if (!IsMultiRunType(m_loggerType) || !NextRun(TRUE))
            break;
    }
    d.percentStart = 0;
    d.percentEnd = 100;
    if (accepted)
        RemoveEmptyProbes();
    return accepted;
}

BOOL CCommsManager::DoDownload(SLoggerDetails* details)
{
    if (!m_transport || details == nullptr)
        return FALSE;
    SDecoder& d = *m_decoder;
    m_transport->Purge(0);
    TraceStep("DoDownload() called.\r\n");
    TraceStep("Sending Fast Baud command.\r\n");
    CVek21Response baud;
    Exchange("BAUD", 'A', "2", baud, FALSE);
    TraceStep("Sending Read Event Data command.\r\n");
    // Type and version have to be set before ReadRunRecords, which takes the expected record
    // length from the version, and the boards before NextRun, which builds the conversions from
    // them.
    m_loggerType = details->type;
    m_loggerVersion = details->Version();
    m_boards = *details;
    ReadRunRecords();
    // A fresh decoder drops the run number, totals and progress of an earlier download. The fields
    // set below and the totals from GetRunBlockCount must come after this.
    d = SDecoder{};
    d.modeFlag = std::string(details->loggerMode, 2) != "MR" ? 1 : 0;
    d.runCount = CountRuns();
    // A logger that keeps several runs ("MR") has each of them read: a
    // type-16 logger's second and third runs as much as a Korb3's.
    d.allRuns = d.modeFlag || ((IsMultiRunType(m_loggerType) || m_loggerType == 24) && d.runCount > 1);
    d.probeCount = details->ProbeCount();
    m_lastError = kNoError;
    const SRunRecord& first = m_runs[0];
    if (first.state != 0) {
        m_lastError = first.furtherReadings > 1 ? kRunIncomplete : kRunIncompleteOneMore;
        return FALSE;
    }
    // Added as 64-bit values so that two large counts cannot overflow. A first run with no more
    // than one reading is refused.
    if (static_cast<long long>(first.readings) + first.furtherReadings <= 1) {
        m_lastError = kRunIncomplete;
        return FALSE;
    }
    // Fills the two figures the downloads depend on: runsToDownload, the limit NextRun checks
    // against, and totalReadings, the base of the progress. Only complete runs raise the first,
    // and without allRuns only run 0 adds to the second.
    for (int i = 0; i < 10 && m_runs[static_cast<size_t>(i)].state != SRunRecord::kEmpty; ++i) {
        const bool considered = i == 0 || !d.allRuns || m_loggerType == 15 || IsMultiRunType(m_loggerType);
        if (!considered)
            continue;
        if (m_runs[static_cast<size_t>(i)].state == 0)
            ++d.runsToDownload;
        if (d.allRuns || i == 0)
            d.totalReadings += GetRunBlockCount(i) + m_runs[static_cast<size_t>(i)].furtherReadings;
    }
    TraceStep("Attempting Fast Download.\r\n");
    BOOL result = DoFastDownload(details, m_reportFile);
    if (!result) {
        TraceStep("Attempting Normal Download.\r\n");
        // The normal download begins again at run 0 with nothing counted, whatever the fast
        // attempt did.
        d.currentRun = 0;
        d.readingsDecoded = 0;
        result = DoNormalDownload(details);
    }
    // Sent only after a successful download and only to these types; its answer has no influence
    // on the result.
    if (result && (m_loggerType == 23 || m_loggerType == 24 || m_loggerType == 26)) {
        TraceStep("Sending Run Downloaded command.\r\n");
        CVek21Response downloaded;
        Exchange("RUNS", 'A', "D", downloaded, TRUE);
    }
    TraceStep("Sending Slow Baud command.\r\n");
    Exchange("BAUD", 'A', "0", baud, FALSE);
    if (!result)
        m_lastError = kDownloadFailed;
    return result;
}

}  // namespace kalvixcomms
