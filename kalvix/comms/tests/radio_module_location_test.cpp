// A radio module's location read from the logger's own module and written
// to it or to a receiver through the in-process simulator: which bytes are
// written in which order, the frequency block of the programmable group,
// and a logger without a module of its own.
#include "kalvix/comms/layer/radio_module_location.h"
#include "kalvix/comms/tests/support/logger_session.h"
#include "kalvix/logger/rax21.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace radio_module_location_test {
namespace {

// Writes and reads a radio module's location through the simulator and checks it two ways: by the
// ordered list of module memory commands, and by the bytes left in the simulated memory. The bank
// number tells the targets apart: 255 is the logger's own module, reached with RAEE commands,
// while a receiver is reached with RXEE commands that carry its bank in their first byte. The
// fixture's tests call Connect before anything else, as it fixes the simulator's capabilities and
// reads the logger's attributes. Several tests preset memory bytes to tell changed bits from kept
// ones.
std::string Hex(const unsigned char* bytes, int count)
{
    std::string text;
    char two[4];
    for (int i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%s%02x", i > 0 ? " " : "", bytes[i]);
        text += two;
    }
    return text;
}

class ModuleLocation : public ::testing::Test
{
protected:
    // The default lacks bit 0x4000. The read-back test adds it; without it, as the last test
    // shows, the logger's own module is not read.
    void Connect(unsigned capabilities = 0x1FFD)
    {
        // The hook is static and outlives this call, so the capabilities are captured by value. It
        // is set before ReadAttributes asks the logger anything.
        CSessionTransport::s_setup = [capabilities](loggersim::LoggerSimulator& logger) {
            logger.Events().SetCapabilities(capabilities);
        };
        ASSERT_EQ(session.logger.ReadAttributes(session.logger.GetCapabilities(), CString()), 1);
    }
    loggersim::Vek21Service& Service() { return session.Transport()->Logger().Service(); }
    // The module memory exchanges: "W 32=0" for a write, "R 31" for a read,
    // of the bank given (255 the logger's own module).
    std::vector<std::string> Exchanges(int bank)
    {
        std::vector<std::string> exchanges;
        for (const loggersim::ReceivedCommand& command : session.Transport()->Logger().Commands()) {
            const bool receiver = command.name == "RXEE";
            if (!receiver && command.name != "RAEE")
                continue;
            // An RXEE command has the bank in front, which moves the address to the second byte;
            // RAEE starts with the address.
            const size_t at = receiver ? 1 : 0;
            // The top bit of the bank byte is masked off, so 0x83 counts as bank 3.
            if ((receiver ? static_cast<unsigned char>(command.data[0]) & 0x7F : 255) != bank)
                continue;
            std::string text = std::string(1, command.access) + " " +
                               std::to_string(static_cast<unsigned char>(command.data[at]));
            if (command.access == 'W')
                text += "=" + std::to_string(static_cast<unsigned char>(command.data[at + 1]));
            exchanges.push_back(text);
        }
        return exchanges;
    }
    std::vector<std::string> Writes(int bank)
    {
        std::vector<std::string> writes;
        // Cutting the first two characters turns "W 32=12" into "32=12".
        for (const std::string& exchange : Exchanges(bank))
            if (exchange[0] == 'W')
                writes.push_back(exchange.substr(2));
        return writes;
    }
    // Without the unsigned cast a byte of 0xFF could compare as -1 instead of 255.
    unsigned char Byte(int bank, int address) { return static_cast<unsigned char>(Service().Eeproms()[bank][address]); }

    CLoggerSession session{"vek21-16"};
};

TEST(RadioFrequencyBlock, TheProgrammableGroupsFrequencies)
{
    unsigned char block[16] = {};
    BuildRadioFrequencyBlock(434.04, 0.0125, block);
    // Bytes 8 to 11 hold 434040000 (0x19DEECC0) and bytes 12 to 15 hold 12500 (0x30D4), low byte
    // first: the two arguments times 1000000.
    EXPECT_EQ(Hex(block, 16), "d5 1e 3a 00 f2 06 82 01 c0 ec de 19 d4 30 00 00");
}

TEST_F(ModuleLocation, AReceiverGetsItsChannelAndCountOnly)
{
    Connect();
    auto module = std::make_unique<CRax21>();
    module->m_nChannel = 12;
    module->SetChannelCount(7);
    // The function takes the address of a pointer, so it gets this plain copy while the unique_ptr
    // keeps the ownership.
    CRax21* raw = module.get();
    EXPECT_EQ(WriteRadioModuleLocation(&raw, &session.logger, 3), 1);
    // Order matters in this comparison: address 32 is set to 0 before it gets the channel, and the
    // count comes last.
    EXPECT_EQ(Writes(3), (std::vector<std::string>{"32=0", "32=12", "31=7"}));
    EXPECT_TRUE(Exchanges(255).empty());
}

TEST_F(ModuleLocation, TheTransmittersFlagFollowsTheChannelsGroup)
{
    Connect();
    struct SCase
    {
        int channel;
        unsigned char before, after;
    };
    // Only bit 0x10 of byte 20 may change. Channel 5 clears it (0xFF to 0xEF), channel 12 sets it
    // (0x01 to 0x11) and channel 2 clears it (0x10 to 0x00), so the start values also show that
    // the other bits survive.
    for (const SCase& c : {SCase{5, 0xFF, 0xEF}, SCase{12, 0x01, 0x11}, SCase{2, 0x10, 0x00}}) {
        SCOPED_TRACE(c.channel);
        // Makes sure that address 20 exists before it is indexed.
        Service().Eeproms()[255].resize(256);
        Service().Eeproms()[255][20] = static_cast<char>(c.before);
        CRax21 module;
        module.m_nChannel = static_cast<unsigned char>(c.channel);
        CRax21* raw = &module;
        EXPECT_EQ(WriteRadioModuleLocation(&raw, &session.logger, kTransmitterModuleAddress), 1);
        EXPECT_EQ(Byte(255, 20), c.after);
        EXPECT_EQ(Byte(255, 32), c.channel);
    }
}

TEST_F(ModuleLocation, TheNarrowBandGroupGetsItsModeMaskAndFrequencies)
{
    Connect();
    Service().Eeproms()[4].assign(256, '\0');
    Service().Eeproms()[4][26] = 0x03;
    CRax21 module;
    module.m_nChannel = 35;
    module.m_nBandMask = 8;
    module.m_dBaseFrequency = 434.04;
    module.m_dChannelSpacing = 0.0125;
    CRax21* raw = &module;
    EXPECT_EQ(WriteRadioModuleLocation(&raw, &session.logger, 4), 1);
    EXPECT_EQ(Byte(4, 30), 31);
    EXPECT_EQ(Byte(4, 26), 0x0B) << "bit 8 set, the others kept";
    unsigned char block[16];
    for (int i = 0; i < 16; ++i)
        block[i] = Byte(4, 240 + i);
    EXPECT_EQ(Hex(block, 16), "d5 1e 3a 00 f2 06 82 01 c0 ec de 19 d4 30 00 00");

    // Without a base frequency: mode and mask, but no block.
    const size_t before = Writes(5).size();
    // With mask and base frequency both cleared, address 30 gets 21 instead of 31 and nothing is
    // written from 240 on.
    module.m_nBandMask = 0;
    module.m_dBaseFrequency = 0;
    EXPECT_EQ(WriteRadioModuleLocation(&raw, &session.logger, 5), 1);
    const std::vector<std::string> writes = Writes(5);
    // Bank 5 was not preset, so the value expected at 26 is taken from memory; the check after
    // this one makes sure that bit 8 is clear in it.
    EXPECT_EQ(std::vector<std::string>(writes.begin() + static_cast<long>(before), writes.end()),
              (std::vector<std::string>{"32=0", "32=35", "31=10", "30=21", "26=" + std::to_string(Byte(5, 26))}));
    EXPECT_EQ(Byte(5, 26) & 8, 0);
}

TEST_F(ModuleLocation, TheTransmittersModuleIsReadBack)
{
    Connect(0x1FFD | 0x4000);
    std::string& eeprom = Service().Eeproms()[255];
    eeprom.resize(256);
    eeprom[32] = 33;
    eeprom[31] = 12;
    eeprom[26] = 8;
    // This is the fourth byte of the block at 240. The block built for 434.04 has 0 there; with 1
    // the base frequency reads as 0.0.
    eeprom[243] = 1;   // no programmable frequency
    CRax21* module = nullptr;
    EXPECT_EQ(ReadTransmitterRadioModule(&module, &session.logger), 1);
    ASSERT_NE(module, nullptr);
    // The read allocates the module and leaves it to the caller, so it is put under an owner once
    // it is known not to be null.
    std::unique_ptr<CRax21> owned(module);
    EXPECT_EQ(module->m_nChannel, 33);
    EXPECT_EQ(module->m_nChannelCount, 10) << "12 read as 10";
    EXPECT_EQ(module->m_nBandMask, 8);
    EXPECT_EQ(module->m_dBaseFrequency, 0.0);
}

TEST_F(ModuleLocation, ALoggerWithoutAModuleOfItsOwnIsNotAsked)
{
    Connect();
    CRax21* module = nullptr;
    // The refusal comes before any exchange and leaves the pointer null; that null pointer then
    // serves as the missing module for the write below.
    EXPECT_EQ(ReadTransmitterRadioModule(&module, &session.logger), 0);
    EXPECT_EQ(module, nullptr);
    EXPECT_TRUE(Exchanges(255).empty());
    EXPECT_EQ(WriteRadioModuleLocation(&module, &session.logger, 255), 0) << "no module";
}

} // namespace
} // namespace radio_module_location_test
