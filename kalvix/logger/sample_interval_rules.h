// The sample-interval rules of a logger's reset: the range of each logger
// type, the least intervals of the live and radio logging modes, the
// spin steps, the rounding of a typed interval and whether an interval may
// be programmed. Intervals are whole milliseconds. What an option decides
// comes in as an argument; the reset screens and the wizards read the
// options and call these.
#pragma once

// The range the reset screen opens with. orbix2Least: the option that
// raises the least interval of a type-19 logger (0: none).
struct SSampleIntervalRange
{
    long long least = 100;
    long long most = 3600000;
};
SSampleIntervalRange GetResetIntervalRange(int loggerType, long long orbix2Least);

// Decimals of a second with which a logger type's sample interval is shown:
// the types that sample every 50 ms (16, 17, 20, 25) need hundredths, every
// other type samples in whole tenths of a second.
//   type              interval steps    digits
//   16, 17, 20, 25    50 ms             2
//   any other         100 ms            1
int LoggerIntervalFractionDigits(int loggerType);

// The range and the least intervals of the logging modes once the probes
// are known. leastRadio is only a first value where radioFromModule is set:
// the radio module (or its absence) decides it then.
struct SSampleIntervalLimits
{
    long long least = 100;
    long long most = 3600000;
    long long leastLive = 500;   // logging modes 1 and 3
    long long leastRadio = 500;  // logging mode 2
    bool radioFromModule = false;
};
void ApplyResetIntervalLimits(int loggerType, int probeCount, SSampleIntervalLimits& limits);

// The least interval of a type-15 or Korb logger for its probes: 100 ms up
// to 3, 200 ms for 4 to 9, 300 ms for 10 to 19, 1000 ms from 20 (300 ms
// when the count is not known).
long long GetMultiTriggerLeastInterval(int probeCount);

// The least radio interval of a type-15 or TV logger. With the settings of
// its radio module (their slot count, and whether its channel is a
// wide-band one) for the probes recorded, doubled on a narrow-band channel
// unless fasterNarrowBand (the option that lets those sample as fast);
// without them by the battery pack (code 15: 3000 ms, else 2000 ms).
struct SMultiTriggerRadioInput
{
    int probeCount = 0;
    int batteryType = 0;
    bool hasSettings = false;
    int slotCount = 0;
    bool wideBand = false;
    bool fasterNarrowBand = false;
    // The Japanese language library is loaded and the option that
    // overrides its least telemetry interval is not given.
    bool japaneseLeast = false;
};
long long GetMultiTriggerRadioLeast(const SMultiTriggerRadioInput& input);

// A least radio interval that does not come from the module's settings:
// 5000 ms at least under japaneseLeast (see above).
long long RaiseRadioLeastForLanguage(long long least, bool japaneseLeast);

// The interval inside the type's range (the operator-mode and survey
// wizards' rule); unchanged for a type without one.
long long ClampSampleIntervalForType(long long interval, int loggerType, int probeCount, bool radio,
                                     long long orbix2Least);

// One spin step (delta +1 or -1) from the interval, before the range.
long long StepSampleInterval(int loggerType, long long interval, int delta);

// A typed interval brought inside the range and rounded as the type counts.
long long NormaliseSampleIntervalForType(int loggerType, long long interval, long long least, long long most);

// What the screen shows beside an interval that decides whether it may be
// programmed.
struct SSampleIntervalChoice
{
    int loggingMode = 0;             // 0 to 3
    bool humiditySelected = false;   // a humidity probe is recorded
    bool radioMinimumInForce = true; // the radio least binds this event
    int selectedProbes = 0;
};
bool IsSampleIntervalAllowed(int loggerType, long long interval, const SSampleIntervalLimits& limits,
                             const SSampleIntervalChoice& choice);

// The interval raised to what the logging mode and the probes need, then
// inside the range.
long long ApplyModeMinimum(int loggerType, long long interval, const SSampleIntervalLimits& limits,
                           const SSampleIntervalChoice& choice);

// What the run wizards' channel page knows when it bounds an interval.
struct SProbePageIntervalInput
{
    int loggerType = 0;
    int loggingMode = 0;
    int selectedChannels = 0;       // channel buttons selected
    int profileProbes = 0;          // probes of the logger's profile
    bool humiditySelected = false;  // a humidity probe's button is selected
    long long moduleMinimum = -1;   // the radio module's least for the channels; -1: no module
    long long radioMinimum = 1000;  // types 15, 21, 23, 26 in logging mode 2: the radio least
    long long type10RadioWithoutModule = 2000;
    int attributeChannels = 0;      // the channel count the logger reports
    long long vtl11RadioMinimum = 3000;
    long long orbix2Minimum = 500;
};
// The least interval the channel choice allows (types 10, 15 to 18, 20 to 26).
long long GetProbePageLeastInterval(const SProbePageIntervalInput& input);
// The interval brought into what the type and the choice allow.
long long ClampProbePageInterval(long long interval, const SProbePageIntervalInput& input);
// The least and most interval a typed one may be (both inclusive).
SSampleIntervalRange GetProbePageIntervalRange(const SProbePageIntervalInput& input);
// Whether a typed interval may stand as it is (both ends inclusive).
bool IsProbePageIntervalInLimits(long long interval, const SProbePageIntervalInput& input);
// A typed or stepped interval rounded as the type counts (unchanged for the
// types that do not round).
long long RoundProbePageInterval(long long interval, const SProbePageIntervalInput& input);
// One spin step (delta +1 or -1) on the channel page.
long long StepProbePageInterval(int loggerType, long long interval, int delta);

// The operator-mode reset screen, which sets up a logger in advance: the
// range of the type for the probes chosen (type 9 from 200 ms with ten or
// more, type 10 from 2000 ms with its two-cell input, the 15/21/23/26
// ladder by probes) and one spin click (types 11, 18, 19 and 24 take a
// second step after the first).
struct SOperatorModeIntervalInput
{
    int loggerType = 0;
    int selectedProbes = 0;
    bool twoCellSelected = false;
    long long orbix2Least = 0;   // the option; 0: none
};
SSampleIntervalRange GetOperatorModeIntervalRange(const SOperatorModeIntervalInput& input);
long long StepOperatorModeInterval(int loggerType, long long interval, int delta);
