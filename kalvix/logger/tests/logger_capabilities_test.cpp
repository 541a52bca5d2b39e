// What a logger is and allows: channel questions of a probe, the limit
// records, attributes and capabilities, the tables keyed by type code, and
// the run-time state and packet readings.
#include "kalvix/logger/logger_capabilities.h"
#include "kalvix/logger/logger_types.h"
#include "kalvix/logger/logger_volatile.h"
#include "kalvix/logger/packet_data.h"

#include "kalvix/testing/invalid_argument.h"

#include <gtest/gtest.h>

namespace logger_capabilities_test {

using kalvix::testing::RaisesInvalidArgument;

// Switches the channel through bit 0 of the interval mask and writes that bit in both cases, so
// the result does not depend on the mask a fresh probe starts with.
CProbe MakeChannel(int measurementType, int probeType, bool enabled)
{
    CProbe probe;
    probe.SetMeasurementType(measurementType);
    probe.SetProbeType(probeType);
    probe.SetIntervalMaskBit(0, enabled ? 1 : 0);
    return probe;
}

TEST(ProbeChannels, KindsAndEnabledMeasurement)
{
    // The last two flags are separate from the three kinds before them. Measurement 0 with probe
    // type 7 is not a temperature channel, yet it counts as enabled for the temperature
    // measurement, because that question looks at the measurement type and the mask, not at the
    // probe type.
    struct Case {
        int measurementType;
        int probeType;
        bool enabled;
        bool internal, battery, temperature, enabledTemperature, enabledBattery;
    };
    const Case cases[] = {
        {0, 0, true, false, false, true, true, false},
        {0, 7, true, true, false, false, true, false},     // internal sensor: no temperature channel
        {5, 17, true, false, true, false, false, true},
        {5, 17, false, false, true, false, false, false},  // disabled battery channel
        {3, 18, true, false, false, false, false, false},
        {0, 2, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        const CProbe probe = MakeChannel(c.measurementType, c.probeType, c.enabled);
        // Names the failing row, since the checks below compare plain booleans that would not tell
        // the rows apart.
        SCOPED_TRACE(testing::Message() << "measurement " << c.measurementType << " probe type " << c.probeType);
        EXPECT_EQ(probe.IsInternalChannel(), c.internal);
        EXPECT_EQ(probe.IsBatteryChannel(), c.battery);
        EXPECT_EQ(probe.IsTemperatureChannel(), c.temperature);
        EXPECT_EQ(probe.IsEnabledWithMeasurementType(kTemperatureMeasurement), c.enabledTemperature);
        EXPECT_EQ(probe.IsEnabledWithMeasurementType(kBatteryVoltageMeasurement), c.enabledBattery);
    }
}

// A recorded channel answers "enabled" from its own flag, not the mask.
class FlaggedProbe : public CProbe
{
public:
    // Ignores both the bit index and the mask, so an answer that follows m_flag can only have come
    // through this override.
    int IsIntervalMaskBitSet(int) const override { return m_flag; }
    int m_flag = 0;
};

TEST(ProbeChannels, EnabledAsksTheOverridableTestAndVariantAndMaskReset)
{
    // Mask and flag contradict each other in both halves: all bits set with flag 0 must read as
    // disabled, and mask 0 with flag 1 as enabled. Code that read the mask directly instead of
    // calling the virtual test would fail both.
    FlaggedProbe probe;
    probe.SetIntervalMask(0xFFFFFFFF);
    EXPECT_FALSE(probe.IsEnabledWithMeasurementType(0));
    probe.m_flag = 1;
    probe.SetIntervalMask(0);
    EXPECT_TRUE(probe.IsEnabledWithMeasurementType(0));

    CProbe plain;
    plain.SetIntervalMask(0x12345);
    // Resetting does not mean zero: it leaves the low 16 bits set, so 0x12345 becomes 0xFFFF and
    // bit 16 is dropped. Intervals 0 to 15 are therefore enabled after a reset.
    plain.ResetMask();
    EXPECT_EQ(plain.GetIntervalMask(), 0xFFFFu);
    plain.SetProbeVariant(3);
    EXPECT_EQ(plain.GetProbeVariant(), 3);
    EXPECT_EQ(plain.GetVariant(), 3);

    CProbe copy;
    // Copying from null must be survivable and must not make the probe match; plain still differs,
    // for instance by its variant 3.
    copy.CopyFrom(nullptr);
    EXPECT_FALSE(copy.IsEqual(plain));
    copy.CopyFrom(&plain);
    EXPECT_TRUE(copy.IsEqual(plain));
    // The label takes part in equality, so renaming a copied probe is enough to make it unequal.
    copy.SetLabel("tc1");
    EXPECT_FALSE(copy.IsEqual(plain));
    copy.SetProbeType(15);
    EXPECT_TRUE(copy.IsStandardProbeType());
    copy.SetProbeType(7);
    EXPECT_FALSE(copy.IsStandardProbeType());
}

TEST(TriggerCapabilities, OneTestPerBit)
{
    using Test = int (CTriggerCapabilities::*)() const;
    // The position in this array is the bit number that the method must read, so the order has to
    // follow the flag layout. CanTriggerOnFall at index 2, for example, answers to flag value 4.
    const Test tests[] = {&CTriggerCapabilities::CanRecordWithoutTrigger, &CTriggerCapabilities::CanTriggerOnRise,
                          &CTriggerCapabilities::CanTriggerOnFall, &CTriggerCapabilities::CanTriggerOnTime,
                          &CTriggerCapabilities::CanStartByButton, &CTriggerCapabilities::CanTriggerOnExternalEvent};
    CTriggerCapabilities caps;
    for (int bit = 0; bit < 6; ++bit) {
        // Bit 6 is set beside the bit under test and belongs to none of the six methods. For bit 2
        // the flags are 4 | 64 = 68, so a method that compared the whole word instead of masking
        // its own bit would fail.
        caps.SetFlags(1u << bit | 1u << 6);
        for (int other = 0; other < 6; ++other)
            EXPECT_EQ((caps.*tests[other])(), other == bit ? 1 : 0) << "bit " << bit << " test " << other;
    }
    CTriggerCapabilities copy;
    // After the loop the flags are 32 | 64 = 96, so the copy must also keep bit 6, which the six
    // methods never report.
    copy.CopyFrom(caps);
    EXPECT_EQ(copy.GetFlags(), caps.GetFlags());
}

TEST(LimitRecords, EntriesAboveThreeReadTheClearedSpare)
{
    CLimitDefinition definition;
    CIntervalLimit interval;
    // SetRange takes the upper end first: longest then shortest here, highest then lowest for the
    // temperatures. Both arguments have the same type, so a swapped call would still compile; the
    // checks for 100 ms and -20 degrees below would catch it.
    interval.SetRange(CMilliseconds(3600000), CMilliseconds(100));
    CTemperatureTriggerLimit temperature;
    temperature.SetRange(CDegreesC(300.0, kUnitCelsius), CDegreesC(-20.0, kUnitCelsius));
    for (unsigned k = 0; k < 4; ++k) {
        definition.SetAvailable(k, 1);
        definition.SetIntervalLimit(k, interval);
        definition.SetTemperatureLimit(k, temperature);
    }
    // Writes above 3 go nowhere, and a spare dirtied by a caller is cleared on
    // the next read.
    definition.SetAvailable(4, 1);
    definition.SetIntervalLimit(4, interval);
    // The getters hand out a writable pointer even for an index out of range. The 5 ms written
    // here lands in the spare and must be gone when entry 4 is asked for again.
    definition.GetIntervalLimit(4)->SetLongest(CMilliseconds(5));
    // Dirtied through index 7 but read back through index 4, so the check also holds if both
    // indexes share one spare.
    definition.GetTemperatureLimit(7)->SetHighest(CDegreesC(5.0, kUnitCelsius));
    EXPECT_EQ(definition.GetAvailable(4), 0);
    EXPECT_EQ(definition.GetIntervalLimit(4)->GetLongest()->GetMilliseconds(), 0);
    EXPECT_EQ(definition.GetIntervalLimit(4)->GetShortest()->GetMilliseconds(), 0);
    EXPECT_DOUBLE_EQ(definition.GetTemperatureLimit(4)->GetHighest()->GetCelsius(), 0.0);
    // The four real entries are read again after the out-of-range writes, to show that index 4
    // neither wrapped round to entry 0 nor spilled into a neighbour.
    for (unsigned k = 0; k < 4; ++k) {
        EXPECT_EQ(definition.GetAvailable(k), 1);
        EXPECT_EQ(definition.GetIntervalLimit(k)->GetShortest()->GetMilliseconds(), 100);
        EXPECT_DOUBLE_EQ(definition.GetTemperatureLimit(k)->GetLowest()->GetCelsius(), -20.0);
    }

    CLimitProfile profile;
    profile.SetLimitDefinition(3, definition);
    // A profile has the same range as a definition, entries 0 to 3, and drops a write to entry 4.
    profile.SetLimitDefinition(4, definition);
    EXPECT_EQ(profile.GetLimitDefinition(3)->GetAvailable(2), 1);
    EXPECT_EQ(profile.GetLimitDefinition(2)->GetAvailable(0), 0);
    CLimitDefinition* spare = profile.GetLimitDefinition(9);
    spare->SetAvailable(0, 1);
    spare->SetAvailable(1, 1);
    spare->SetAvailable(2, 1);
    // The pointer is fetched again on purpose: the checks below are about what a new request for
    // an out-of-range entry clears, not about the values just written.
    spare = profile.GetLimitDefinition(9);
    EXPECT_EQ(spare->GetAvailable(0), 0);
    EXPECT_EQ(spare->GetAvailable(1), 0);
    EXPECT_EQ(spare->GetAvailable(2), 1);  // only entries 0 and 1 are cleared

    // The copy constructor has to carry three levels: the definition in entry 3, its interval
    // limit 1, and the longest interval inside that.
    CLimitProfile copy(profile);
    EXPECT_EQ(copy.GetLimitDefinition(3)->GetIntervalLimit(1)->GetLongest()->GetMilliseconds(), 3600000);
}

// The reset screens' two trigger options are the single-run flag and the
// event count: what a reset screen sets is what the reset writes, and what
// was read from the logger is what the screens start from, copies included.
TEST(LoggerAttributes, TheTriggerOptionsAreTheSingleRunFlagAndTheEventCount)
{
    CLoggerAttributes attributes;
    EXPECT_EQ(attributes.GetTriggerOptionA(), 1) << "one run unless the logger says otherwise";
    EXPECT_EQ(attributes.GetTriggerOptionB(), 0);
    // Written under one name and read under the other. Both values differ from the defaults 1 and
    // 0, so a setter that did nothing could not pass.
    attributes.SetTriggerOptionA(0);
    attributes.SetTriggerOptionB(3);
    EXPECT_EQ(attributes.GetSingleRunFlag(), 0);
    EXPECT_EQ(attributes.GetEventCount(), 3);
    // The opposite direction, with a copy in between: values stored as flag and count must come
    // out of the copy as options A and B.
    attributes.SetSingleRunFlag(1);
    attributes.SetEventCount(2);
    CLoggerAttributes copy;
    copy.CopyFrom(attributes);
    EXPECT_EQ(copy.GetTriggerOptionA(), 1);
    EXPECT_EQ(copy.GetTriggerOptionB(), 2);
}

TEST(LoggerAttributes, FreshRecordAndIdentityStrings)
{
    CLoggerAttributes attributes;
    EXPECT_EQ(attributes.GetLoggerType(), 27);
    // A fresh record already has one identity string, and it is empty, so a count of 1 does not
    // mean that an identity was set.
    EXPECT_EQ(attributes.GetIdentityStringCount(), 1);
    EXPECT_EQ(attributes.GetIdentityString(0), CString());
    EXPECT_EQ(attributes.GetSingleRunFlag(), 1);
    EXPECT_EQ(attributes.GetEventCount(), 0);
    EXPECT_DOUBLE_EQ(attributes.GetMaximumWorkingTemperature()->GetCelsius(), 0.0);
    EXPECT_DOUBLE_EQ(attributes.GetHighestTriggerTemperature()->GetCelsius(), 0.0);
    EXPECT_DOUBLE_EQ(attributes.GetLowestTriggerTemperature()->GetCelsius(), 0.0);
    EXPECT_EQ(attributes.GetMemoryCapacity(), 0);

    attributes.SetIdentityString("123456", 0);
    // Writing past the end grows the list: index 2 takes the count from 1 to 3, and the skipped
    // index 1 is filled with an empty string.
    attributes.SetIdentityString("T-2", 2);
    EXPECT_EQ(attributes.GetIdentityStringCount(), 3);
    EXPECT_EQ(attributes.GetIdentityString(1), CString());
    EXPECT_EQ(attributes.GetIdentityString(2), CString("T-2"));
    // Reading outside the list gives an empty string on either side, index 5 as well as -1.
    // Writing is stricter: a negative index raises an invalid argument, because the list cannot
    // grow downwards.
    EXPECT_EQ(attributes.GetIdentityString(5), CString());
    EXPECT_EQ(attributes.GetIdentityString(-1), CString());
    EXPECT_TRUE(RaisesInvalidArgument([&] { attributes.SetIdentityString("x", -1); }));

    CLoggerAttributes copy;
    // Gives the target five strings before the copy. A count of 3 afterwards shows that CopyFrom
    // replaces the list and does not merge into it or keep the longer tail.
    copy.SetIdentityString("old", 4);
    copy.CopyFrom(attributes);
    EXPECT_EQ(copy.GetIdentityStringCount(), 3);
    EXPECT_EQ(copy.GetIdentityString(0), CString("123456"));
}

TEST(LoggerCapabilities, LimitProfilesAboveSevenAreTheSpare)
{
    CLoggerCapabilities caps;
    // Compares addresses, not contents: indexes 8 and 1000 must give the same spare object, and
    // index 7, the last real profile, a different one.
    CLimitProfile* spare = caps.GetLimitProfile(8);
    EXPECT_EQ(caps.GetLimitProfile(1000), spare);
    EXPECT_NE(caps.GetLimitProfile(7), spare);

    CLimitProfile marked;
    CLimitDefinition definition;
    definition.SetAvailable(3, 1);
    marked.SetLimitDefinition(2, definition);
    // A write to index 8 must not reach the spare, otherwise later out-of-range reads would report
    // availability that was never set. The same profile stored at index 7 is kept.
    caps.SetLimitProfile(8, marked);
    EXPECT_EQ(caps.GetLimitProfile(8)->GetLimitDefinition(2)->GetAvailable(3), 0);
    caps.SetLimitProfile(7, marked);
    EXPECT_EQ(caps.GetLimitProfile(7)->GetLimitDefinition(2)->GetAvailable(3), 1);

    CLoggerCommunicationCapabilities comms;
    EXPECT_EQ(comms.GetReadMode(), 4);
    EXPECT_EQ(comms.GetSlot(0), -1);
    // Slot 3 is out of range: the write is dropped and the read still gives -1, the same value an
    // unset slot 0 gives. Callers cannot tell the two apart by the value alone.
    comms.SetSlot(3, 1);
    comms.SetSlot(0, 1);
    EXPECT_EQ(comms.GetSlot(3), -1);
    EXPECT_EQ(comms.GetSlot(0), 1);
    // AddBaudRate returns the index of the new entry, so the first call gives 0. Reading past the
    // last entry gives rate 0 and does not raise.
    EXPECT_EQ(comms.AddBaudRate(9600), 0);
    EXPECT_EQ(comms.AddBaudRate(19200), 1);
    EXPECT_EQ(comms.GetBaudRate(2), 0u);
    // Removing an entry closes the gap: 19200 moves from index 1 to index 0, so indexes kept from
    // before a removal no longer hold.
    EXPECT_EQ(comms.RemoveBaudRate(0), 1);
    EXPECT_EQ(comms.GetBaudRate(0), 19200u);
    caps.SetCommunicationCapabilities(comms);
    EXPECT_EQ(caps.GetCommunicationCapabilities()->GetBaudRateCount(), 1);
}

TEST(LoggerTypeTables, MemoryCapacity)
{
    struct Case {
        int type, probes, capacity;
    };
    // Type 7 is the one whose capacity is checked against several probe counts, and it follows no
    // single curve: 57344, 28672 and 14336 for 0, 1 and 3 probes halve each time, then 4 probes
    // give 3000 and 6 give 6000. The other types appear with one probe count each.
    const Case cases[] = {
        {7, 1, 28672}, {7, 4, 3000}, {7, 3, 14336}, {7, 6, 6000}, {7, 0, 57344},
        {10, 8, 949248}, {16, 4, 576000}, {22, 4, 576000}, {17, 4, 288000}, {20, 4, 288000},
        {18, 4, 192000}, {19, 4, 327680}, {21, 4, 60032}, {25, 4, 25000}, {26, 4, 25000},
        {15, 4, 130048}, {23, 4, 130048}, {24, 4, 130048}, {9, 4, 57336}, {14, 4, 57336},
        {2, 4, 57264}, {27, 4, 57264},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDefaultMemoryCapacity(c.type, c.probes), c.capacity) << c.type << ", " << c.probes;
}

TEST(LoggerTypeTables, BatteryTypeAndFirmware)
{
    for (int type : {2, 9, 15, 23, 26})
        EXPECT_EQ(GetDefaultBatteryType(type), 15) << type;
    for (int type : {11, 18, 24})
        EXPECT_EQ(GetDefaultBatteryType(type), 11) << type;
    // 12 is expected for type 0 as well as for types with a capacity of their own, so a 12 does
    // not prove that the type is known.
    for (int type : {0, 10, 16, 25, 27})
        EXPECT_EQ(GetDefaultBatteryType(type), 12) << type;

    // The limit is inclusive: 6.0 passes and 5.99 does not. The type matters too, as type 18 is
    // refused even with firmware 9.0.
    EXPECT_TRUE(IsFirmwareAtLeast6(16, 6.0));
    EXPECT_FALSE(IsFirmwareAtLeast6(16, 5.99));
    EXPECT_TRUE(IsFirmwareAtLeast6(25, 7.1));
    EXPECT_FALSE(IsFirmwareAtLeast6(18, 9.0));
}

TEST(LoggerTypeTables, MemoryDumpRegions)
{
    struct Case {
        int type, major, minor, which;
        unsigned length, start;
    };
    // For type 16 the step from 5.99 to 6.0 moves region 0 from 0xF4000000 to 0x80000000, doubles
    // its length and removes region 2. An absent region is told by length 0, not by start 0:
    // region 2 of type 15 starts at 0 and is 0x20000 long.
    const Case cases[] = {
        {16, 5, 99, 0, 0x400000, 0xF4000000u},
        {16, 6, 0, 0, 0x800000, 0x80000000u},
        {16, 5, 99, 2, 0x80000, 0xC8000000u},
        {16, 6, 0, 2, 0, 0},
        {23, 1, 0, 2, 0x80000, 0x80000},
        {19, 9, 0, 0, 0x400000, 0xF4000000u},  // firmware does not matter for 18 and 19
        {10, 1, 0, 0, 0x200000, 0x400000},
        {15, 1, 0, 2, 0x20000, 0},
        {25, 1, 0, 0, 0x800000, 0x60000000u},
        {24, 1, 0, 0, 0x2000000, 0x80000000u},
        {21, 1, 0, 0, 0, 0},
        {23, 1, 0, 1, 0, 0},
        {16, 6, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Both outputs start at 7, so the rows that expect 0 and 0 prove that the function writes
        // them for an absent region too.
        unsigned length = 7, start = 7;
        GetMemoryDumpRegion(length, start, c.type, c.major, c.minor, c.which);
        EXPECT_EQ(length, c.length) << c.type << " " << c.major << "." << c.minor << " which " << c.which;
        EXPECT_EQ(start, c.start) << c.type << " " << c.major << "." << c.minor << " which " << c.which;
    }
}

TEST(PacketData, ReadingsAndKind)
{
    CPacketData packet;
    EXPECT_EQ(packet.GetPacketKind(), 4);
    EXPECT_EQ(packet.GetReadingCount(), 0);
    EXPECT_EQ(packet.AddReading(21.5), 0);
    EXPECT_EQ(packet.AddReading(22.5), 1);
    double out = -1.0;
    // Reading past the end returns 0 and leaves the output alone, hence the -1.0 put there first.
    // A caller that ignores the result goes on with its old value.
    EXPECT_EQ(packet.GetReading(2, &out), 0);
    EXPECT_DOUBLE_EQ(out, -1.0);
    EXPECT_EQ(packet.SetReading(2, 1.0), 0);
    EXPECT_EQ(packet.SetReading(1, 30.0), 1);
    EXPECT_EQ(packet.GetReading(1, &out), 1);
    EXPECT_DOUBLE_EQ(out, 30.0);
    // A negative index raises, unlike one past the end, which is merely reported by the return
    // value.
    EXPECT_TRUE(RaisesInvalidArgument([&] { packet.GetReading(-1, &out); }));
    packet.SetPacketKind(CPacketData::kindFiller);
    // RemoveAll empties the readings but keeps the kind, so a packet that is reused stays a filler
    // until its kind is set again.
    packet.RemoveAll();
    EXPECT_EQ(packet.GetReadingCount(), 0);
    EXPECT_EQ(packet.GetPacketKind(), 3);

    CVolatile state;
    EXPECT_EQ(state.GetBatteryState(), 0);
    state.SetInternalTemperature(CDegreesC(41.0, kUnitCelsius));
    state.SetRecordingTime(CMilliseconds(60000));
    CVolatile copy(state);
    EXPECT_DOUBLE_EQ(copy.GetInternalTemperature()->GetCelsius(), 41.0);
    EXPECT_EQ(copy.GetRecordingTime()->GetMilliseconds(), 60000);
}

}  // namespace logger_capabilities_test
