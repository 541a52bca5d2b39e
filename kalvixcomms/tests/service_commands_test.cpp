// The logger service commands, the radio module's EEPROM and the reset
// against the in-process logger simulator.
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/logger/rax21.h"
#include "kalvixcomms/config_check.h"
#include "kalvixcomms/tests/support/details_text.h"
#include "kalvixcomms/tests/support/manager_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace service_commands_test {

using kalvixcomms::CCommsManager;
using kalvixcomms::SLoggerDetails;

// Checks what the manager sends for the service commands and what it makes of the answers, with
// the simulated logger at the other end. The fixture connects first, so a test starts on an open
// link and steers the simulator through canned answers, refusals, faults and stored data. Later
// tests cover the radio module's EEPROM and the whole reset, whose fixture adds a report file of
// its own. Received commands add up within a test, which is why loops look at the last one or
// count from a mark.
class Service : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        ASSERT_TRUE(ConnectLogger());
    }
    // Returns the bank by reference, so a test can preset or inspect cells without sending a
    // command. A bank shorter than 256 bytes is replaced by 256 zeros, and what it held is
    // dropped.
    std::string& Eeprom(int bank)
    {
        std::string& bytes = Logger().Service().Eeproms()[bank];
        if (bytes.size() < 256)
            bytes.assign(256, '\0');
        return bytes;
    }
};

TEST_F(Service, DetailsAnswersOtherThanNinetyNineCharactersSetLastErrorTwo)
{
    // The lengths on either side of 99: neither a short nor a long answer may be parsed.
    for (const int length : {98, 100}) {
        Logger().SetAnswer("LDET", std::string(static_cast<size_t>(length), '0'));
        SLoggerDetails details;
        EXPECT_FALSE(manager.GetLoggerDetails(&details)) << length;
        EXPECT_EQ(manager.GetLastError(), kalvixcomms::kDetailsNotRead);
    }
    SDetailsText text;
    text.type = 23;
    Logger().SetAnswer("LDET", text.Text());
    SLoggerDetails details;
    ASSERT_TRUE(manager.GetLoggerDetails(&details));
    EXPECT_EQ(details.type, 23);
    EXPECT_EQ(details.serialNumber, 123456);
    EXPECT_DOUBLE_EQ(details.Version(), 4.04);
    EXPECT_EQ(details.firmwareMinor, 40);
    EXPECT_EQ(details.options, 0x1FFD);
    EXPECT_EQ(details.ProbeCount(), 12);
    EXPECT_EQ(details.optionByte, 0x20);
    EXPECT_EQ(std::string(details.loggerMode, 2), "ME");
}

TEST(ParseDetails, TheHighBitOfAComponentVersionDigitSetsItsFlag)
{
    struct SCase {
        int at;        // 0: first digit, 1: second digit, -1: none
        int flag;
    };
    // The ASCII digits 0x30 to 0x39 leave bit 0x40 clear, so it can carry a mark: '0' becomes
    // 0x70. A marked first digit gives flag 2, a marked second digit 0 and no mark 1, while the
    // version must still read 1 and 2.
    for (const SCase& c : {SCase{0, 2}, SCase{1, 0}, SCase{-1, 1}}) {
        std::string text = SDetailsText{}.Text();
        // Component 1 reads "01.02".
        if (c.at >= 0)
            text[static_cast<size_t>(26 + c.at)] = static_cast<char>(text[static_cast<size_t>(26 + c.at)] | 0x40);
        SLoggerDetails details;
        ASSERT_TRUE(CCommsManager::ParseLoggerDetails(text.data(), &details));
        EXPECT_EQ(details.componentFlags[1], c.flag) << c.at;
        EXPECT_EQ(details.componentVersions[1][0], 1);
        EXPECT_EQ(details.componentVersions[1][1], 2);
    }
}

TEST_F(Service, CalibrateSendsTheChannelDigitAndTheValueWithoutSign)
{
    EXPECT_TRUE(manager.Calibrate(12, -345));
    ASSERT_EQ(Received("CALI").size(), 1U);
    // Channel 12, then the magnitude 345 padded to six digits; the minus sign is not sent.
    EXPECT_EQ(Received("CALI")[0].data, "12000345");
    // The command itself is still answered here; it is the result of 7 in the answer that has to
    // make Calibrate return false.
    Logger().Service().SetCalibrateResult(7);
    EXPECT_FALSE(manager.Calibrate(3, 10));
}

TEST_F(Service, FilesAreReadInBlocksOf512AndAFailedBlockHandsOutNothing)
{
    struct SCase {
        size_t size;
        int reads;
    };
    for (const SCase& c : {SCase{512, 1}, SCase{513, 2}, SCase{0, 0}}) {
        const std::string bytes = loggersim::PatternBytes(c.size);
        Logger().Service().Files()["/Run00/Data.bin"] = bytes;
        // Earlier rounds have left their FILE commands in the list, so the reads of this round are
        // counted from here.
        const size_t before = Received("FILE").size();
        std::vector<char> data;
        ASSERT_TRUE(manager.ReadFile("/Run00/Data.bin", &data)) << c.size;
        int reads = 0;
        const std::vector<loggersim::ReceivedCommand> files = Received("FILE");
        for (size_t i = before; i < files.size(); ++i)
            reads += files[i].access == 'R' ? 1 : 0;
        EXPECT_EQ(reads, c.reads) << c.size;
        if (c.size == 0) {
            EXPECT_TRUE(data.empty());
        } else {
            // The buffer is one byte longer than the file, for a closing NUL; an empty file gives
            // an empty buffer without it.
            ASSERT_EQ(data.size(), c.size + 1);
            EXPECT_EQ(std::string(data.data(), c.size), bytes);
            EXPECT_EQ(data.back(), '\0');
        }
    }
    // The second block is damaged three times: the read fails, nothing out.
    Logger().Service().Files()["/Run00/Data.bin"] = loggersim::PatternBytes(700);
    int sends = 0;
    // 700 bytes take two blocks, the second starting at 512. The fault is set again on each
    // matching send, so repeats are damaged too, and the good first block must not be handed out
    // either.
    transport->beforeSend = [&](const std::string& bytes) {
        if (bytes.find("FILE") != std::string::npos && bytes.find("00000512") != std::string::npos && ++sends)
            Logger().SetFaults("FILE", loggersim::CommandFaults{0, 0, 1});
    };
    std::vector<char> data;
    EXPECT_FALSE(manager.ReadFile("/Run00/Data.bin", &data));
    EXPECT_TRUE(data.empty());
    EXPECT_GE(sends, 1);
}

TEST_F(Service, TheDebugTableIsReadUpToItsEndMark)
{
    std::string log = "Boot\nTask 3 stopped\n";
    log += std::string("\xFF\xFF", 2) + "stale";
    // The 20 bytes in front of the log are not part of the result. Reading stops at the pair of
    // 0xFF bytes, so "stale" and the filler are left out, and a NUL is added.
    Logger().Service().CalibrationAreas()[23] = std::string(20, '\0') + log + std::string(600, 'x');
    std::vector<std::uint8_t> text;
    ASSERT_TRUE(manager.ReadLoggerTable(&text));
    EXPECT_EQ(std::string(text.begin(), text.end()), std::string("Boot\nTask 3 stopped\n") + '\0');

    Logger().Service().CalibrationAreas().erase(23);
    EXPECT_FALSE(manager.ReadLoggerTable(&text));
}

TEST_F(Service, FlashCommandsAndTheConfigurationTable)
{
    EXPECT_TRUE(manager.SendFlashCommands());
    EXPECT_EQ(Logger().Service().FlashCommands(), (std::vector<std::string>{"AA00", "AA76"}));

    std::uint8_t table[CCommsManager::kConfigTableSize] = {};
    // A 3 in byte 4 has to be turned down before anything is sent, hence the empty CONF list; the
    // same table with a 2 goes through.
    table[4] = 3;
    EXPECT_FALSE(manager.SetVek21ConfigTable(table));
    EXPECT_TRUE(Received("CONF").empty());
    table[4] = 2;
    // A mark far into the table, so that the comparison also covers bytes well past the start.
    table[243] = 0x5A;
    EXPECT_TRUE(manager.SetVek21ConfigTable(table));
    std::uint8_t back[CCommsManager::kConfigTableSize];
    ASSERT_TRUE(manager.GetVek21ConfigTable(back));
    EXPECT_EQ(std::memcmp(back, table, sizeof table), 0);
}

TEST_F(Service, TheClockGoesInLocalTimeAndTheDetailsInTheirFixedFields)
{
    // A zone five hours east of UTC: a clock sent in UTC, or with the month
    // counted from 0, would not match the local stamp.
    const char* zone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv. The null check on zone is kept
    // for later, to tell an unset variable from an empty one.
    const std::string savedZone = zone != nullptr ? zone : "";
    // POSIX counts the offset westwards, so -5 means five hours ahead of UTC.
    setenv("TZ", "KLV-5", 1);
    tzset();
    const auto stamp = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
        return std::string(text);
    };
    // The second may change while the command is under way, so a stamp is taken on both sides and
    // either one is accepted.
    const std::string before = stamp();
    const BOOL clockSent = manager.WriteRealTimeClock();
    const std::string after = stamp();
    // The zone is put back before the assertions, since a failing ASSERT leaves the test at once
    // and later tests would run in the wrong zone.
    if (zone != nullptr)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    ASSERT_TRUE(clockSent);
    const std::vector<loggersim::ReceivedCommand> clock = Received("CLOC");
    ASSERT_EQ(clock.size(), 1U);
    EXPECT_EQ(clock[0].access, 'W');
    EXPECT_TRUE(clock[0].data == before || clock[0].data == after) << clock[0].data << " " << before;

    // The factory set of the configuration check, as the logger receives it.
    SLoggerDetails details;
    std::uint8_t table[CCommsManager::kConfigTableSize] = {};
    ASSERT_TRUE(
        kalvixcomms::WriteLoggerDefaults(manager, &details, table, 18, 21537, 6, true, manager.GetReportFile()));
    const std::vector<loggersim::ReceivedCommand> written = Received("LDET");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back().access, 'W');
    // The pieces join into one string of 46 characters without separators: 18 goes out as "00018"
    // and 21537 as "021537". A field of another width would shift all that follow.
    EXPECT_EQ(written.back().data, "00018" "021537" "2977" "1" "000" "002127127127" "06000000" "10" "02850");
}

TEST_F(Service, TheCommandLineCollectsLinesUpToThePrompt)
{
    Logger().SetCommandLineAnswer("pwr -a", {"Battery: 3.61 V"});
    EXPECT_TRUE(manager.LoggerCLIMode(TRUE));
    std::vector<std::string> lines;
    EXPECT_TRUE(manager.CLICommand("pwr -a\r", 10, 5000, &lines));
    ASSERT_GE(lines.size(), 2U);
    // Lines keep their CR LF; the prompt ends the collection and comes last, without a line end.
    EXPECT_EQ(lines[0], "Battery: 3.61 V\r\n");
    EXPECT_EQ(lines.back(), "CLI:");
    // False goes with the mode having been left, as the next check confirms, and does not mean a
    // failure here.
    EXPECT_FALSE(manager.LoggerCLIMode(FALSE));
    EXPECT_FALSE(Logger().InCommandLine());
}

// ------------------------------------------------------------- the EEPROM

TEST_F(Service, RefusalFourteenIsAskedAgainAndAnyOtherRefusalFailsAtOnce)
{
    Eeprom(255)[32] = 12;
    // Four busy refusals and then the answer make five sends.
    Logger().Service().SetEepromBusy(4);
    std::uint8_t value = 0;
    EXPECT_TRUE(manager.ReadRax21EEPROMSingleByte(32, &value, 255));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(Count("REZU"), 5);

    // One more send brings the total from five to six, so refusal 13 is not repeated. The failed
    // read also overwrites the earlier 12 with 0xFF.
    Logger().SetRefusal("REZU", 13);
    EXPECT_FALSE(manager.ReadRax21EEPROMSingleByte(32, &value, 255));
    EXPECT_EQ(value, 0xFF);
    EXPECT_EQ(Count("REZU"), 6);
}

TEST_F(Service, AVerifiedReadNeedsTwoAgreeingReads)
{
    struct SCase {
        const char* name;
        std::vector<int> values;  // -1: the read's send fails
        bool ok;
        int sends;
    };
    // One bad or differing read is tolerated if the next two agree. 4, 5, 6 gives up after the
    // third read, and two failed sends in a row end it after the second.
    const SCase cases[] = {
        {"fail, 5, 5", {-1, 5, 5}, true, 3},
        {"5, 5", {5, 5}, true, 2},
        {"4, 5, 6", {4, 5, 6}, false, 3},
        {"fail, fail", {-1, -1}, false, 2},
    };
    for (const SCase& c : cases) {
        size_t next = 0;
        int sends = 0;
        transport->beforeSend = [&](const std::string&) {
            ++sends;
            // The cell changes before each send, so each read sees its own value. A read beyond
            // the listed ones would get 9, which no case expects.
            const int v = next < c.values.size() ? c.values[next++] : 9;
            if (v < 0)
                transport->FailSends(1, false);
            else
                Eeprom(255)[31] = static_cast<char>(v);
        };
        std::uint8_t value = 99;
        EXPECT_EQ(manager.ReadRax21EEPROMByte(31, &value, 255, 20) != 0, c.ok) << c.name;
        EXPECT_EQ(sends, c.sends) << c.name;
        if (c.ok) {
            EXPECT_EQ(value, 5) << c.name;
        }
    }
    // The hook refers to next and sends, which ended with the loop, so it must be gone before the
    // next command.
    transport->beforeSend = nullptr;
    std::uint8_t four[4];
    // A bank has 256 cells: four bytes from 253 would run to 256, one past the end, while from 252
    // they end exactly at 255.
    EXPECT_FALSE(manager.ReadRax21EEPROMBytes(253, four, 4, 255, 0));
    EXPECT_TRUE(manager.ReadRax21EEPROMBytes(252, four, 4, 255, 0));
}

TEST_F(Service, AStandardLocationIsWrittenWithoutFrequenciesAndMarksTheLogger)
{
    // Bit 0x01 is set beforehand to show that marking the logger adds 0x10 and keeps the other
    // bits: 0x01 becomes 0x11.
    Eeprom(255)[20] = 0x01;
    CRax21 module;
    module.m_nChannel = 12;
    module.SetChannelCount(7);
    module.m_dBaseFrequency = 433.065;
    module.m_dChannelSpacing = 0.075;
    // The call takes the address of a pointer. The module itself lives on the stack, so the callee
    // must not delete it.
    CRax21* pointer = &module;
    ASSERT_TRUE(manager.WriteRax21Configuration(&pointer, 255));
    EXPECT_EQ(Eeprom(255)[32], 12);
    EXPECT_EQ(Eeprom(255)[31], 7);
    EXPECT_EQ(Eeprom(255)[20], 0x11);
    // The first data byte is the cell address; no write may reach 240 or above, where the
    // frequency block lies.
    for (const loggersim::ReceivedCommand& command : Received("REZU")) {
        if (command.access == 'W') {
            EXPECT_LT(static_cast<unsigned char>(command.data[0]), 240);
        }
    }
}

TEST_F(Service, AnOwnPlanIsWrittenWithItsFrequencyBlockAndReadBack)
{
    CRax21 module;
    module.m_nChannel = 30;
    module.SetChannelCount(10);
    module.m_dBaseFrequency = 433.065;
    module.m_dChannelSpacing = 0.075;
    CRax21* pointer = &module;
    ASSERT_TRUE(manager.WriteRax21Configuration(&pointer, 2));
    EXPECT_EQ(static_cast<unsigned char>(Eeprom(2)[243]), 0);
    double first = 0;
    double second = 0;
    ASSERT_TRUE(manager.ReadRax21Frequencies(&first, &second, 2, 0));
    EXPECT_DOUBLE_EQ(first, 433.065);
    EXPECT_DOUBLE_EQ(second, 0.075);

    // A 1 in cell 243 stands for no stored frequencies, where the written block above has 0. The
    // read still succeeds and returns zeros; both variables start at 1 so that the zeros must come
    // from the call.
    Eeprom(3)[243] = 1;
    first = second = 1;
    EXPECT_TRUE(manager.ReadRax21Frequencies(&first, &second, 3, 0));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
}

TEST_F(Service, ReceiverListsShorterThanThirtyBytesFail)
{
    std::vector<CRadioReceiver*> receivers;
    // One byte short of the full list of ten entries of three bytes.
    Logger().SetAnswer("RXQY", std::string(29, '\0'));
    EXPECT_FALSE(manager.DetectRadioReceivers(&receivers));
    EXPECT_TRUE(receivers.empty());
}

// ---------------------------------------------------------------- the reset

TEST(ResetInterval, ByLoggerTypeAndSelectedProbes)
{
    struct SCase {
        int type;
        int requested;
        int selected;
        int written;
    };
    // The result depends on type and probe count: type 23 turns 100 into 300 with 12 probes but
    // 1000 with 20. Values between steps can go either way, 60 up to 100 for type 16 and 2500 down
    // to 2000 for type 10, while type 11 keeps 70.
    const SCase cases[] = {
        {23, 100, 12, 300}, {23, 100, 20, 1000}, {15, 100, 4, 200}, {16, 50, 1, 50}, {16, 60, 1, 100},
        {18, 100, 1, 500},  {21, 100, 1, 1000},  {10, 2500, 1, 2000}, {10, 3600000, 1, 3000000}, {11, 70, 1, 70},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CCommsManager::ResetInterval(c.type, c.requested, c.selected), c.written)
            << c.type << " " << c.requested;
}

class Reset : public Service
{
protected:
    void SetUp() override
    {
        Service::SetUp();
        // mkdtemp writes the unique name over the X characters, so this has to be a writable
        // array. A folder per test keeps reports apart.
        char folder[] = "/tmp/kalvixcomms_reset_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        report = std::string(folder) + "/OutputFile.txt";
        manager.SetReportFile(report.c_str());
        folderPath = folder;
    }
    void TearDown() override
    {
        // The file goes first, because rmdir removes only an empty folder.
        std::remove(report.c_str());
        rmdir(folderPath.c_str());
        Service::TearDown();
    }
    std::string Report() const
    {
        // Binary mode keeps each CR LF as written. A report that does not exist reads as an empty
        // string.
        std::ifstream in(report, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string report;
    std::string folderPath;
};

TEST_F(Reset, WritesTheEventRecordModeClockAndStartByVersion)
{
    struct SCase {
        int type;
        int minor;
        int interval;
        std::uint16_t code;
        std::string mode;
        std::string start;
    };
    // The code is the adjusted interval divided by 100: type 23 raises 100 to 300, code 3, and
    // type 16 lowers 2500 to 2000, code 20. An interval of 50 has no whole code and goes out as
    // 0xFFFE. Only minor version 4 adds the Y to the start command.
    const SCase cases[] = {
        {23, 1, 100, 3, "ME0", "NT"},
        {16, 2, 50, 0xFFFE, "ME00", "NT"},
        {16, 3, 60, 1, "ME00", "NT"},
        {16, 4, 2500, 20, "ME00", "NTY"},
    };
    for (const SCase& c : cases) {
        SLoggerDetails details;
        details.type = c.type;
        details.versionMajor = 4;
        details.versionMinor = static_cast<std::uint8_t>(c.minor);
        details.boardCount = 1;
        details.boards[0] = {2, 12};
        manager.ProbeSelection().assign(12, 1);
        manager.SetSampleInterval(c.interval);
        manager.SetRunOption(1);
        ASSERT_TRUE(manager.DoReset(&details)) << c.type;
        const loggersim::ReceivedCommand record = Received("EVDA").back();
        // 19 bytes, then room for 64 two-byte codes: 19 + 2 * 64 = 147.
        ASSERT_EQ(record.data.size(), 147U);
        EXPECT_EQ(record.data.substr(0, 6), "000000");
        EXPECT_EQ(record.data[6], 1);
        for (int k = 0; k < 12; ++k) {
            // Low byte first. The unsigned casts matter for 0xFFFE, whose bytes 0xFE and 0xFF
            // could otherwise be widened as negative numbers.
            const auto low = static_cast<unsigned char>(record.data[static_cast<size_t>(19 + 2 * k)]);
            const auto high = static_cast<unsigned char>(record.data[static_cast<size_t>(20 + 2 * k)]);
            EXPECT_EQ(low | high << 8, c.code) << c.type << " probe " << k;
        }
        // Byte 43 belongs to the thirteenth probe, the first one not selected, and stays 0.
        EXPECT_EQ(record.data[19 + 2 * 12], 0);
        EXPECT_EQ(Received("MODE").back().data, c.mode);
        EXPECT_EQ(Received("STRT").back().data, c.start);
    }
    EXPECT_NE(Report().find("Sending Erase Info command.\r\nErase Info command succeeded.\r\n"), std::string::npos);
    EXPECT_NE(Report().find("RTC command succeeded.\r\n"), std::string::npos);
}

TEST_F(Reset, AFailedStepEndsTheResetWithLastErrorThree)
{
    Logger().SetRefusal("EVCL", 5);
    SLoggerDetails details;
    EXPECT_FALSE(manager.DoReset(&details));
    EXPECT_EQ(manager.GetLastError(), kalvixcomms::kResetFailed);
    // The whole report is compared, so it must end at the failed step; the event record that would
    // follow is not sent.
    EXPECT_EQ(Report(), "Sending Last Command Status command.\r\nSending Erase Info command.\r\n"
                        "Erase Info command failed.\r\n");
    EXPECT_TRUE(Received("EVDA").empty());
}

TEST(ReportText, DisplayTextAndHexDumps)
{
    CString shown;
    const char text[] = "a\nb\r\nc\0d";
    // The count of 9 takes in the literal's own closing NUL. The NUL in the middle shows as '?',
    // the closing one does not, and a lone line feed gains a CR while an existing CR LF is not
    // doubled.
    CCommsManager::ToDisplayText(&shown, text, 9);
    EXPECT_STREQ(shown.GetString(), "a\r\nb\r\nc?d");
    // A line feed at the very start has no character before it and is left without a CR.
    CCommsManager::ToDisplayText(&shown, "\nx", 2);
    EXPECT_STREQ(shown.GetString(), "\nx");
}

}  // namespace service_commands_test
