// The frequencies a receiver network can be put on: the first receiver's
// plan with its own channel shown, stepping and typing, and the limits of a
// programmable group.
#include "kalvix/comms/telemetry/radio_frequency_choice.h"
#include "kalvix/comms/telemetry/radio_receiver.h"

#include <gtest/gtest.h>

namespace radio_frequency_choice_test {
namespace {

// Channel numbers go into the receiver's band field, which is one byte wide. The base frequency
// and the offset matter to the programmable plan; the fixed plans are tested with both at 0.
CRadioReceiver OnChannel(int channel, double base = 0, double offset = 0)
{
    CRadioReceiver receiver;
    receiver.SetBand(static_cast<unsigned char>(channel));
    receiver.SetBaseFrequency(base);
    receiver.SetFrequencyOffset(offset);
    return receiver;
}

TEST(RadioFrequencyChoice, TheReceiversPlanWithItsChannelShown)
{
    const CRadioReceiver receiver = OnChannel(23);
    CRadioFrequencyChoice choice(&receiver);
    ASSERT_EQ(choice.GetFrequencies().size(), 10u);
    // The ten frequencies span 0.45 MHz in nine steps, 0.05 on average. Channel 23 at 429.425 lies
    // three such steps above the first.
    EXPECT_NEAR(choice.GetFrequencies().front(), 429.275, 1e-9);
    EXPECT_NEAR(choice.GetFrequencies().back(), 429.725, 1e-9);
    EXPECT_NEAR(choice.GetFrequency(), 429.425, 1e-9);
    EXPECT_EQ(choice.GetChannel(), 23);
    EXPECT_EQ(choice.GetDecimals(), 3);
}

TEST(RadioFrequencyChoice, SteppingAndTyping)
{
    const CRadioReceiver receiver = OnChannel(17);
    CRadioFrequencyChoice choice(&receiver);
    ASSERT_EQ(choice.GetFrequencies().size(), 10u);
    EXPECT_NEAR(choice.GetFrequencies().front(), 434.065, 1e-9);
    EXPECT_NEAR(choice.GetFrequency(), 434.59, 1e-9);
    // Typing selects a frequency only if it is in the plan. 434.29 is 0.225 above the first, three
    // steps of 0.075, and gives channel 13; the receiver's own channel 17 is seven steps up.
    EXPECT_TRUE(choice.Type(434.29));
    EXPECT_EQ(choice.GetChannel(), 13);
    EXPECT_FALSE(choice.Type(434.3)) << "not of the plan: the first frequency";
    EXPECT_EQ(choice.GetIndex(), 0);
    choice.Step(-1);
    EXPECT_EQ(choice.GetIndex(), 0);
    // Twelve steps from index 0 would pass the tenth and last entry, so the choice has to stop
    // there, at channel 19, and not wrap round.
    for (int i = 0; i < 12; ++i)
        choice.Step(1);
    EXPECT_EQ(choice.GetChannel(), 19) << "not past the last";
    // Without a receiver there is no plan, and the channel asked for reads 0.
    const CRadioFrequencyChoice none(nullptr);
    EXPECT_EQ(none.GetChannel(0), 0);
}

TEST(RadioFrequencyChoice, AProgrammablePlanAndItsLimits)
{
    // The number of decimals follows the step: 0.0125 MHz needs four to be shown exactly, while
    // 0.025 needs three.
    const CRadioReceiver fine = OnChannel(35, 434.04, 0.0125);
    EXPECT_EQ(CRadioFrequencyChoice(&fine).GetDecimals(), 4) << "12.5 kHz";
    const CRadioReceiver coarse = OnChannel(35, 434.04, 0.025);
    EXPECT_EQ(CRadioFrequencyChoice(&coarse).GetDecimals(), 3);
    EXPECT_DOUBLE_EQ(MaxLocationOffsetKhz(460.0), 1000.0);
}

} // namespace
} // namespace radio_frequency_choice_test
