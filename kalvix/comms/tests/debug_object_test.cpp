// Texts of the communication codes and of readings, and the radio
// receiver's signal scale.
#include "kalvix/comms/layer/debug_object.h"
#include "kalvix/comms/telemetry/radio_receiver.h"

#include <gtest/gtest.h>

namespace debug_object_test {

TEST(DebugObject, ValueAndMarkerTexts)
{
    // The markers are whole numbers just under 9e15, below 2 to the power 53, so a double holds
    // each one exactly and neighbours one apart stay distinct. -3.25 is an exact tie at one
    // decimal and goes to the even digit, giving -3.2.
    const struct {
        double value;
        const char* text;
    } cases[] = {{21.5, "21.5"},
                 {-3.25, "-3.2"},
                 {8999999999999999.0, "*OC*"},
                 {8999999999999998.0, "*LO*"},
                 {8999999999999997.0, "*HI*"},
                 {8999999999999996.0, "*BP*"},
                 {8999999999999995.0, "*UNKNOWN*"},
                 {8999999999999994.0, "*NA*"},
                 {8999999999999993.0, "*BZ*"},
                 {8999999999999992.0, "*NC*"},
                 {8999999999999991.0, "*BC*"},
                 {8999999999999990.0, "*UNKNOWN*"}};
    for (const auto& c : cases)
        EXPECT_EQ(CDebugObject::GetValueText(c.value), c.text) << c.text;
    // The boundary lies between these two numbers. The value ending in 990 has no text of its own,
    // but it already counts as a marker and not as a measurement.
    EXPECT_TRUE(CDebugObject::IsMeasurement(8999999999999989.0));
    EXPECT_FALSE(CDebugObject::IsMeasurement(8999999999999990.0));
}

TEST(DebugObject, CodeTables)
{
    const struct {
        // The lookups share one signature, so a function pointer lets a single table cover them.
        // Texts are compared exactly, including leading and trailing blanks.
        std::string (*table)(int);
        int code;
        const char* text;
    } cases[] = {
        {CDebugObject::GetLoggerTypeText, 13, "UNKOWN"},
        {CDebugObject::GetLoggerTypeText, 16, "UNKOWN"},
        {CDebugObject::GetLoggerTypeText, -1, "UNKOWN"},
        {CDebugObject::GetLoggerTypeText, 10, "Digivek 21"},
        {CDebugObject::GetLoggerTypeText, 15, "TVek21"},
        {CDebugObject::GetCommsErrorText, 5, "Logger reports OUR packet is bad "},
        {CDebugObject::GetCommsErrorText, 11, " Local serial hardware error"},
        {CDebugObject::GetCommsErrorText, 112, "CE_LOGGER_DIDNT_TRIGGER"},
        {CDebugObject::GetCommsErrorText, 16, "*UNKNOWN*"},
        {CDebugObject::GetChargeStateText, -1, ""},
        {CDebugObject::GetChargeStateText, 0, "0"},
        {CDebugObject::GetChargeStateText, 87, "87"},
        {CDebugObject::GetChargeStateText, -5, "NO LOGGER_CONNECTED"},
        {CDebugObject::GetChargeStateText, -7, ""},
        {CDebugObject::GetRegionText, 2, "EUROPE & SCANDINAVIA"},
        {CDebugObject::GetRegionText, 9, ""},
        {CDebugObject::GetComponentText, 1809, "Protocol Supervsior"},
        {CDebugObject::GetComponentText, 1, "*UNKNOWN*"},
        {CDebugObject::GetStopReasonText, 4, ""},
        {CDebugObject::GetStopReasonText, 6, "UI STOP"},
        {CDebugObject::GetTriggerMethodText, 6, ""},
        {CDebugObject::GetTriggerMethodText, 8, "MAX TRIGGER METHODS"},
        {CDebugObject::GetNumberOrNotAvailable, 0, "<N/A>"},
        {CDebugObject::GetNumberOrNotAvailable, -4, "-4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.table(c.code), c.text) << c.code;
    // This number does not fit in 32 bits, so a narrowing step on the way would change the text.
    EXPECT_EQ(CDebugObject::GetInt64Text(-9000000000LL), "-9000000000");
    // Leading blanks are skipped and parsing stops at the first character that is not a digit.
    // Text that starts with a letter gives 0.
    EXPECT_EQ(CDebugObject::ParseInt("  42abc"), 42);
    EXPECT_EQ(CDebugObject::ParseLong("x1"), 0);
    EXPECT_EQ(&GetDebugObject(), &GetDebugObject());
}

TEST(RadioReceiver, SignalPercentAndBars)
{
    // The percentage is (strength - 20) * 100 / 40, cut to a whole number and held between 0 and
    // 100: 21 gives 2.5 and so 2, 59 gives 97.5 and so 97. The inverted bars are 6 minus the
    // normal ones.
    const struct {
        unsigned char strength;
        int percent;
        int bars;
        int inverted;
    } cases[] = {{0, 0, 1, 5}, {20, 0, 1, 5}, {21, 2, 1, 5}, {40, 50, 3, 3}, {59, 97, 5, 1}, {60, 100, 5, 1},
                 {255, 100, 5, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CRadioReceiver::SignalPercent(c.strength), c.percent) << int(c.strength);
        EXPECT_EQ(CRadioReceiver::SignalBars(c.strength, 0), c.bars) << int(c.strength);
        EXPECT_EQ(CRadioReceiver::SignalBars(c.strength, 1), c.inverted) << int(c.strength);
    }
    CRadioReceiver receiver(1234, 40);
    EXPECT_EQ(receiver.GetSignalPercent(), 50);
}

TEST(RadioReceiver, CopiesOwnTheirModuleAndFrequencies)
{
    CRadioReceiver first(7, 30);
    first.SetBand(35);
    first.SetBaseFrequency(433.0);
    first.SetFrequencyOffset(0.1);
    first.m_bMaster = 1;
    CRadioReceiver copy(first);
    // Changing the copy's band must leave the first receiver at 35, which would fail if the two
    // shared one module.
    copy.SetBand(12);
    EXPECT_EQ(first.GetBand(), 35);
    EXPECT_EQ(copy.m_bMaster, 1);
    EXPECT_EQ(copy.m_nReceiverId, 7);

    double megahertz = 0.0;
    ASSERT_TRUE(first.GetFrequency(&megahertz));
    // Band 35 lands 0.5 above the base of 433.0, five offsets of 0.1. The tolerance is there
    // because 0.1 has no exact binary form.
    EXPECT_NEAR(megahertz, 433.5, 1e-9);
    // Band 40 yields no frequency, so band 35 has to be set again before the error can be computed
    // below.
    first.SetBand(40);
    EXPECT_FALSE(first.GetFrequency(&megahertz));

    // AFC -2 steps: 300 Hz a step outside the narrow bands.
    first.SetBand(35);
    // Read as a signed byte, 0xFE is -2, and -2 * 300 gives -600 Hz. Hertz divided by megahertz is
    // already parts per million, here about -1.38.
    first.m_byAfc = 0xFE;
    unsigned char afc = 0;
    int hertz = 0;
    double ppm = 0.0;
    ASSERT_TRUE(first.GetFrequencyError(&afc, &hertz, &ppm));
    // The correction comes back as the raw byte, while the sign shows in the hertz value.
    EXPECT_EQ(afc, 0xFE);
    EXPECT_EQ(hertz, -600);
    EXPECT_NEAR(ppm, -600 / 433.5, 1e-9);
}

}  // namespace debug_object_test
