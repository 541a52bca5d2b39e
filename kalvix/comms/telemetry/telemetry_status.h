// The running telemetry state of one logger: battery, memory, internal
// temperature, the sequence bookkeeping, counters of received, missed, late
// and bad packets, the state of the last packet and an image of the logger
// information that telemetry frames carry. The protocols update it packet by
// packet on their telemetry thread; the run checks and the real-time windows
// read it.
#pragma once

#include "kalvix/comms/telemetry/telemetry_sequence_window.h"
#include "kalvix/foundation/degrees_c.h"
#include "kalvix/foundation/milliseconds.h"
#include "platform/afx/datetime.h"
#include "platform/afx/object.h"

#include <cstdint>
#include <string>

// What the 21-series telemetry keeps per transmitter beside the figures
// above: the event and interval last seen, the start of
// the transmitter's telemetry, the first sequence number, the profile
// bookkeeping and the counts of the frame processing.
struct STransmitterTrack {
    int currentEvent = -1;
    int lastIntervalCode = -1;
    int loggerType = 0;
    // The logger's serial number, from its first frame.
    std::uint32_t serialNumber = 0;
    int startSet = 0;
    long firstSequenceId = 0;
    int profileFlag = 0;
    int profileSent = 0;
    long lastReportedSample = -1;
    int changed = 0;
    long lostTotal = 0;
    long frameCount = 0;
    long errors = 0;
    long readingCount = 0;
    // When the last new frame came (GetTickCount64), 0 before one.
    unsigned long long lastFrameTick = 0;
    int batteryCode = 0;
    unsigned char statusByte = 0;
    unsigned char secondStatusByte = 0;
};

class CTelemetryStatus : public CObject
{
    DECLARE_DYNAMIC(CTelemetryStatus)
public:
    // Battery level codes below 0.
    static constexpr int kBatteryFastCharge = -2;
    static constexpr int kBatteryCharge = -3;
    static constexpr int kBatterySlowCharge = -4;
    static constexpr int kBatteryNoLogger = -5;
    static constexpr int kBatteryNotAvailable = -6;
    static constexpr int kBatteryUnknown = -10;
    // Packet states.
    static constexpr int kPacketGood = 0;
    static constexpr int kPacketCheckFailed = 1;
    static constexpr int kPacketSequenceInvalid = 2;
    static constexpr int kPacketRadioFailed = 3;
    static constexpr int kLoggerInfoSize = 41;
    // Where the latest packet came from.
    static constexpr int kOriginReceived = 1;
    static constexpr int kOriginRepeated = 2;

    CTelemetryStatus();
    explicit CTelemetryStatus(const CDegreesC& internal);
    CTelemetryStatus(const CTelemetryStatus& other) = default;
    // Copies every member, the sequence window and the logger image too.
    CTelemetryStatus& operator=(const CTelemetryStatus& other) = default;
    ~CTelemetryStatus() override = default;

    // Starts a new telemetry run (see the members for what it keeps).
    void Reset();

    // Counters.
    void AddBadFrames(long n) { m_lBadFrames += n; }
    void AddBadRadioFrames(long n) { m_lBadRadioFrames += n; }
    void AddBadLengths(long n) { m_lBadLengths += n; }
    void AddLatePackets(long n) { m_lLatePackets += n; }
    void AddMissedPackets(long n);
    // Never below 0.
    void RemoveMissedPackets(long n);
    void AddExpectedPackets(long n) { m_lExpectedPackets += n; }
    // The first count starts the rate clock.
    void CountReceivedPackets(long n);
    void ResetPacketCounts();
    void ClearNewlyMissed() { m_lNewlyMissed = 0; }

    // Setters.
    // Levels above 100 are stored as 100; charge codes below 0 pass.
    void SetBatteryLevel(int level) { m_nBatteryLevel = level > 100 ? 100 : level; }
    void SetCondition(int condition) { m_nCondition = condition; }
    void SetMemoryUsed(int percent) { m_nMemoryUsed = percent; }
    void SetLoggerStatus(int status) { m_nLoggerStatus = status; }
    void SetPacketState(int state) { m_nPacketState = state; }
    void SetPacketOrigin(int origin) { m_nPacketOrigin = origin; }
    void SetFrameLayout(int layout) { m_nFrameLayout = layout; }
    void SetLoggerState(int state) { m_nLoggerState = state; }
    void SetQueuedPackets(long count) { m_lQueuedPackets = count; }
    void SetCmStateValue(int value) { m_nCmStateValue = value; }
    void SetLoggerSetting(unsigned char setting) { m_byLoggerSetting = setting; }
    void SetSequenceId(long sequence) { m_lSequenceId = sequence; }
    void SetStatusWord(std::uint16_t word) { m_wStatusWord = word; }
    void SetCmFlags(int flags) { m_nCmFlags = flags; }
    void SetMessage(const std::string& text) { m_strMessage = text; }
    void SetTemperatureLimit(const CDegreesC& limit);
    // Also raises the maximum when the new value is higher.
    void SetInternalTemperature(const CDegreesC& temperature);
    void SetDisplayFlags(unsigned char flags) { m_byDisplayFlags = flags; }
    void SetLastPacketTime(const CMilliseconds& time) { m_LastPacketTime = time; }
    void SetLastLoggerWord(int word) { m_nLastLoggerWord = word; }
    void SetTransmitter(std::uint16_t transmitter) { m_wTransmitter = transmitter; }
    void SetRunIndex(int index) { m_nRunIndex = index; }
    void SetFirstProbeMask(std::uint32_t low, std::uint32_t high);
    void SetStartTime(const CMilliseconds& time) { m_StartTime = time; }
    void SetFirstPacketDate(const COleDateTime& date) { m_FirstPacketDate = date; }
    void SetLastRpc(std::uint16_t rpc) { m_nLastRpc = rpc; }
    void SetRadioCounts(long first, long second) { m_lRadioCountFirst = first; m_lRadioCountSecond = second; }

    // Sequence bookkeeping.
    int GetLastSequence() const { return m_SequenceWindow.GetHighest(); }
    bool HasSequence() const { return m_SequenceWindow.GetHighest() >= 0; }
    // At or above the highest seen, or none seen yet.
    bool IsNewest(int sequence) const { return !HasSequence() || sequence >= GetLastSequence(); }
    bool IsNewSequence(int sequence) const { return m_SequenceWindow.IsNew(sequence) != 0; }
    // Not older than the sequence window below the highest number seen (any
    // number before the first).
    bool IsSequenceInWindow(long sequence) const
    {
        return !HasSequence() || sequence > static_cast<long>(GetLastSequence()) - GetWindowSize();
    }
    void MarkSequence(int sequence) { m_SequenceWindow.Record(sequence); }
    // The logger counts its frames afresh (it started again): the numbers
    // seen are forgotten, the window keeps its size.
    void RestartSequence()
    {
        const unsigned char size = m_SequenceWindow.GetWindowSize();
        m_SequenceWindow = CTelemetrySequenceWindow();
        m_SequenceWindow.SetWindowSize(size);
    }
    void SetSequenceGap(int sequence) { m_SequenceWindow.SetGap(sequence); }
    int GetSequenceGap() const { return m_SequenceWindow.GetGap(); }
    void SetGap(int value) { m_SequenceWindow.SetGapValue(value); }
    unsigned char GetWindowSize() const { return m_SequenceWindow.GetWindowSize(); }
    // Takes a non-zero size that differs from the current one when forced
    // or while the size is still 1.
    void SetWindowSize(unsigned char size, int force);
    const CTelemetrySequenceWindow& GetSequenceWindow() const { return m_SequenceWindow; }

    bool IsTransmitter(std::uint16_t number) const { return number == m_wTransmitter; }
    // Keeps the first logger word, mask and slots seen, and with full the
    // first logger state to condition bytes (data bytes 16 to 25).
    void UpdateLoggerInfo(const unsigned char* data, int full);
    // Received packets per second since the first one, as "2.50".
    std::string GetRateText() const;
    // Missed packets in percent of those expected, as the live window shows
    // it: 0 without a miss, at least 1 with one, at most 100.
    int GetMissedPacketShare() const;

    // Getters.
    int GetBatteryLevel() const { return m_nBatteryLevel; }
    int GetCondition() const { return m_nCondition; }
    const CDegreesC& GetInternalTemperature() const { return m_InternalTemperature; }
    const CDegreesC& GetMaxInternalTemperature() const { return m_MaxInternalTemperature; }
    long GetMissedPackets() const { return m_lMissedPackets; }
    long GetBadFrames() const { return m_lBadFrames; }
    long GetBadRadioFrames() const { return m_lBadRadioFrames; }
    long GetBadLengths() const { return m_lBadLengths; }
    long GetRadioCountFirst() const { return m_lRadioCountFirst; }
    long GetRadioCountSecond() const { return m_lRadioCountSecond; }
    long GetLatePackets() const { return m_lLatePackets; }
    long GetReceivedPackets() const { return m_lReceivedPackets; }
    int GetMemoryUsed() const { return m_nMemoryUsed; }
    std::uint32_t GetRateStartTick() const { return m_dwRateStartTick; }
    int GetLoggerStatus() const { return m_nLoggerStatus; }
    CDegreesC GetTemperatureLimit(int* known) const;
    int GetCmFlags() const { return m_nCmFlags; }
    unsigned char GetDisplayFlags() const { return m_byDisplayFlags; }
    int GetDisplayBit0() const { return m_byDisplayFlags & 1; }
    int GetDisplayBit1() const { return (m_byDisplayFlags >> 1) & 1; }
    std::uint16_t GetStatusWord() const { return m_wStatusWord; }
    long GetSequenceId() const { return m_lSequenceId; }
    int GetPacketState() const { return m_nPacketState; }
    // kOriginReceived for a newly received packet, kOriginRepeated for a
    // repeat of a sequence number already taken.
    int GetPacketOrigin() const { return m_nPacketOrigin; }
    int GetCmStateValue() const { return m_nCmStateValue; }
    unsigned char GetLoggerSetting() const { return m_byLoggerSetting; }
    CMilliseconds GetLastPacketTime() const { return m_LastPacketTime; }
    int GetLoggerState() const { return m_nLoggerState; }
    long GetNewlyMissed() const { return m_lNewlyMissed; }
    long GetQueuedPackets() const { return m_lQueuedPackets; }
    int GetFrameLayout() const { return m_nFrameLayout; }
    const std::string& GetMessage() const { return m_strMessage; }
    long GetExpectedPackets() const { return m_lExpectedPackets; }
    int GetLastLoggerWord() const { return m_nLastLoggerWord; }
    std::uint16_t GetTransmitter() const { return m_wTransmitter; }
    int GetRunIndex() const { return m_nRunIndex; }
    std::uint32_t GetFirstProbeMaskLow() const { return m_FirstProbeMask[0]; }
    std::uint32_t GetFirstProbeMaskHigh() const { return m_FirstProbeMask[1]; }
    CMilliseconds GetStartTime() const { return m_StartTime; }
    COleDateTime GetFirstPacketDate() const { return m_FirstPacketDate; }
    std::uint16_t GetLastRpc() const { return m_nLastRpc; }
    const unsigned char* GetLoggerInfo() const { return m_LoggerInfo; }
    STransmitterTrack& Track() { return m_Track; }
    const STransmitterTrack& Track() const { return m_Track; }

private:
    int m_nBatteryLevel = kBatteryUnknown;
    int m_nCondition = 0;
    CDegreesC m_InternalTemperature;
    CDegreesC m_MaxInternalTemperature;
    long m_lMissedPackets = 0;
    long m_lBadFrames = 0;
    long m_lBadRadioFrames = 0;
    long m_lBadLengths = 0;
    long m_lRadioCountFirst = 0;
    long m_lRadioCountSecond = 0;
    long m_lLatePackets = 0;
    long m_lReceivedPackets = 0;
    int m_nMemoryUsed = -1;
    std::uint32_t m_dwRateStartTick = 0;
    int m_nLoggerStatus = 21;
    CDegreesC m_TemperatureLimit;
    int m_bTemperatureLimitKnown = 0;
    int m_nCmFlags = 0;
    unsigned char m_byDisplayFlags = 3;
    std::uint16_t m_wStatusWord = 0;
    long m_lSequenceId = 0;
    int m_nPacketState = 0;
    int m_nPacketOrigin = kOriginReceived;
    int m_nCmStateValue = 0;
    unsigned char m_byLoggerSetting = 0;
    CMilliseconds m_LastPacketTime;
    int m_nLoggerState = 0;
    long m_lNewlyMissed = 0;
    long m_lQueuedPackets = 0;
    int m_nFrameLayout = 1;
    std::string m_strMessage;
    long m_lExpectedPackets = 0;
    int m_nLastLoggerWord = 0;
    std::uint16_t m_wTransmitter = 0;
    int m_nRunIndex = -1;
    std::uint32_t m_FirstProbeMask[2] = {0, 0};
    CMilliseconds m_StartTime;
    COleDateTime m_FirstPacketDate;
    CTelemetrySequenceWindow m_SequenceWindow;
    std::uint16_t m_nLastRpc = 257;
    unsigned char m_LoggerInfo[kLoggerInfoSize] = {};
    STransmitterTrack m_Track;
};
