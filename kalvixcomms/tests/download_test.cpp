// The run records, the decoder and both downloads against the in-process
// logger simulator's run personas.
#include "kalvix/foundation/maths/unset.h"
#include "kalvix/logger/packet_data.h"
#include "kalvixcomms/reset_download.h"
#include "kalvixcomms/tests/support/manager_fixture.h"

#include <fstream>
#include <set>
#include <sstream>

namespace download_test {

using kalvixcomms::CCommsManager;
using kalvixcomms::SLoggerDetails;

// Builds details that hold nothing but the board list, each pair being a board type and its number
// of probes. The list must fit the boards array, and both figures must fit in a byte.
SLoggerDetails Boards(std::initializer_list<std::pair<int, int>> boards)
{
    SLoggerDetails details;
    details.boardCount = static_cast<int>(boards.size());
    int i = 0;
    for (const auto& [type, probes] : boards)
        details.boards[i++] = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(probes)};
    return details;
}

// Copies the packet's readings out by index, so that a whole block can be compared in one
// assertion. An empty packet gives an empty vector.
std::vector<double> Readings(const CPacketData& packet)
{
    std::vector<double> values(static_cast<size_t>(packet.GetReadingCount()));
    for (int i = 0; i < packet.GetReadingCount(); ++i)
        packet.GetReading(i, &values[static_cast<size_t>(i)]);
    return values;
}

TEST(Decoder, ProbesAtOneAndTwoSecondsShareTheTicks)
{
    CCommsManager manager;
    // The codes are sample periods in tenths of a second: 10 is one second and 20 two. The entries
    // left at zero belong to no probe here.
    std::uint16_t codes[64] = {10, 20};
    const SLoggerDetails details = Boards({{2, 2}});
    manager.PrepareDecoder(codes, 2, details);
    // Ticks: (1, 2), (1), (1, 2), (1): six readings.
    const std::uint16_t words[] = {2010, 2020, 2030, 2040, 2050, 2060};
    CPacketData packet;
    ASSERT_TRUE(manager.DecodeBlock(words, 6, &packet, nullptr));
    // On this board a word is the value times ten plus 2000, so 2010 becomes (2010 - 2000) / 10 =
    // 1.
    EXPECT_EQ(Readings(packet), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // Ticks are counted, not readings: two probes, one of them due at every second tick, give six
    // readings in four ticks.
    EXPECT_EQ(manager.GetTickCount(), 4);
    std::vector<double> values(words, words + 6);
    manager.StoreRunData(&values, 0);
    manager.RemoveEmptyProbes();
}

TEST(Decoder, ATickSplitAcrossBlocksIsCarriedAndMarkersKeepTheirMeaning)
{
    CCommsManager manager;
    std::uint16_t codes[64] = {10, 10, 10};
    const SLoggerDetails details = Boards({{1, 2}, {100, 1}});
    manager.PrepareDecoder(codes, 3, details);
    // Three probes share each tick, so the first three words are a whole tick and 2200 opens the
    // next. It is held back and comes out as 20.0 at the head of the second block.
    const std::uint16_t first[] = {2100, 0xFFFE, 2500, 2200};
    CPacketData packet;
    ASSERT_TRUE(manager.DecodeBlock(first, 4, &packet, nullptr));
    const std::vector<double> one = Readings(packet);
    ASSERT_EQ(one.size(), 3U);
    EXPECT_DOUBLE_EQ(one[0], 10.0);
    // The marker is translated to its own code. Scaled like a reading it would have become 6353.4,
    // a plausible-looking temperature.
    EXPECT_DOUBLE_EQ(one[1], 8999999999999999.0);
    EXPECT_DOUBLE_EQ(one[2], 500.0);  // an offset board: v - 2000
    const std::uint16_t second[] = {2300, 2600};
    ASSERT_TRUE(manager.DecodeBlock(second, 2, &packet, nullptr));
    EXPECT_EQ(Readings(packet), (std::vector<double>{20.0, 30.0, 600.0}));
    // One word of three completes no tick: the call reports failure and also empties the packet,
    // so the previous block's readings cannot be taken for new ones.
    EXPECT_FALSE(manager.DecodeBlock(second, 1, &packet, nullptr));
    EXPECT_TRUE(Readings(packet).empty());
}

class Download : public ManagerFixture
{
protected:
    void SetUp() override
    {
        ManagerFixture::SetUp();
        // The persona is read when a connection is made, so the member must hold its value before
        // ConnectLogger runs.
        prepare = [this](CSimulatedTransport& t) { t.Logger().SetPersona(persona); };
        ASSERT_TRUE(ConnectLogger());
    }
    SLoggerDetails Details()
    {
        SLoggerDetails details;
        // An EXPECT is needed here, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(manager.GetLoggerDetails(&details));
        return details;
    }
    // Collects the block requests in the order they were sent. In "00000304" the five characters
    // from index 1 are "00003", the block number; a read with number 00000 asks for no block and
    // is skipped.
    std::vector<std::string> BlockRequests()
    {
        std::vector<std::string> asked;
        for (const loggersim::ReceivedCommand& command : Received("EVDA"))
            if (command.access == 'R' && command.data.substr(1, 5) != "00000")
                asked.push_back(command.data);
        return asked;
    }
    std::string persona = "vek21-23";
};

TEST_F(Download, ATypeTwentyThreeInModeMrTakesEveryRunAndTypeEighteenOnlyTheFirst)
{
    struct SCase {
        int type;
        size_t firstProbeValues;
        size_t lastProbeValues;
    };
    // Run 0: probes 1-4 at 1 s and 5-8 at 2 s, 600 readings; run 1: eight
    // probes at 1 s, 400; run 2: four probes at 5 s, 120.
    for (const SCase& c : {SCase{23, 100 + 50 + 30, 50 + 50}, SCase{18, 100, 50}}) {
        // A new connection for each type gives a fresh simulator, so the RUNS count below covers
        // this case alone.
        ASSERT_TRUE(ConnectLogger());
        Logger().Events().SetLoggerType(c.type);
        SLoggerDetails details = Details();
        ASSERT_EQ(std::string(details.loggerMode, 2), "MR");
        ASSERT_TRUE(manager.DoDownload(&details)) << c.type;
        const std::vector<kalvixcomms::SProbe>& probes = manager.Probes();
        ASSERT_EQ(probes.size(), 8U);
        // In run 0 two seconds bring 8 + 4 = 12 readings, so 600 readings are 100 for probe 1 and
        // 50 for probe 8. Run 1 adds 400 / 8 = 50 to each, and run 2 adds 120 / 4 = 30 to the
        // first four probes only.
        EXPECT_EQ(probes.front().values.size(), c.firstProbeValues) << c.type;
        EXPECT_EQ(probes.back().values.size(), c.lastProbeValues) << c.type;
        EXPECT_DOUBLE_EQ(probes.front().values[0], 0.0);
        EXPECT_DOUBLE_EQ(probes.front().values[1], 5.6);  // reading 8: the first tick took eight
        EXPECT_EQ(probes.front().changes.front().interval, 1000);
        EXPECT_EQ(probes.back().changes.front().interval, 2000);
        // The list of runs is requested from type 23 alone, which fits type 18 getting the first
        // run and no more.
        EXPECT_EQ(Count("RUNS"), c.type == 23 ? 1 : 0);
    }
}

TEST_F(Download, AFastDownloadAnsweredWithSixFallsBackToTheNormalOne)
{
    Logger().Events().SetFastResult(6);
    SLoggerDetails details = Details();
    ASSERT_TRUE(manager.DoDownload(&details));
    // 180 is 100 + 50 + 30, the full count over three runs, so the fallback loses nothing.
    EXPECT_EQ(manager.Probes().front().values.size(), 180U);
    // Block requests show that the data really came by the normal download.
    EXPECT_FALSE(BlockRequests().empty());
}

TEST_F(Download, GapsOfTheStreamAreAskedThenTheBlocksAfterItUntilRefused)
{
    loggersim::SimulatedEvent run;
    for (int c = 0; c < 8; ++c)
        run.periods[c] = 10;
    // Eight probes with 250 readings each, and 250 readings to a block.
    run.values = 2000;  // eight blocks
    Logger().Events().SetEvents({run});
    Logger().Events().SetStreamGaps({3, 6, 7, 8});
    SLoggerDetails details = Details();
    ASSERT_TRUE(manager.DoDownload(&details));
    // The four gaps are requested in order. Block 9 follows because the end of the run is found by
    // asking on until the logger refuses, and the run has eight blocks.
    EXPECT_EQ(BlockRequests(), (std::vector<std::string>{"00000304", "00000604", "00000704", "00000804",
                                                          "00000904"}));
    ASSERT_FALSE(manager.Probes().empty());
    // A block lost or stored twice would change this count, and one stored out of order would show
    // in the value below: reading 320 is expected as 2240 % 1000 / 10 = 24.0.
    EXPECT_EQ(manager.Probes().front().values.size(), 250U);
    // In block order: value k of the probe is reading 8k of the run.
    EXPECT_DOUBLE_EQ(manager.Probes().front().values[40], (8 * 40 * 7 % 1000) / 10.0);
}

TEST_F(Download, ARunNotCompleteEndsWithLastErrorFourOrFive)
{
    loggersim::SimulatedEvent run;
    run.periods[0] = 10;
    run.values = 10;
    run.status = 1;
    // Nine of the ten readings lie before the trigger, which leaves one after it and selects this
    // error code rather than the other one for an incomplete run.
    run.preTrigger = 9;  // one reading after the trigger
    Logger().Events().SetEvents({run});
    SLoggerDetails details = Details();
    EXPECT_FALSE(manager.DoDownload(&details));
    EXPECT_EQ(manager.GetLastError(), kalvixcomms::kRunIncompleteOneMore);
}

// The download's summary counts each probe's readings per interval: one
// line's interval when the runs shared it, each interval's count when the
// runs were sampled at several.
TEST(DownloadSummary, EachIntervalOfAProbeIsCountedApart)
{
    std::vector<kalvixcomms::SProbe> probes(3);
    // A change holds a time in milliseconds, the index of the first value it applies to and the
    // new interval. The second change starts at value 3, so values 0 to 2 count for 1.0 s and
    // values 3 and 4 for 5.0 s.
    probes[0] = {{20.0, 21.0, 22.0, 23.0, 24.0}, {{0, 0, 1000}, {10000, 3, 5000}}, 1};
    // The second change keeps the interval of 1000, so the two stretches of 2 and 1 readings are
    // added up and shown as one.
    probes[1] = {{30.0, 31.0, 32.0}, {{0, 0, 1000}, {5000, 2, 1000}}, 2};
    probes[2] = {{}, {}, 3};
    const std::string text = kalvixcomms::DescribeDownloadedProbes(probes).GetString();
    EXPECT_EQ(text, "Downloaded 3 probes:\r\n"
                    "  Probe 1: 5 readings (3 every 1.0 s, 2 every 5.0 s), 20.0 to 24.0\r\n"
                    "  Probe 2: 3 readings every 1.0 s, 30.0 to 32.0\r\n"
                    "  Probe 3: no readings\r\n");
}

// The saved readings: each value in the row of its own time, a probe whose
// interval changes (a later run) continuing at its new times, markers as
// their codes, and a comma separator keeping the fields apart with
// semicolons.
TEST(SavedReadings, EachValueAtItsTimeWithTheUsersSeparator)
{
    std::vector<kalvixcomms::SProbe> probes(3);
    probes[0] = {{20.0, 21.5, 23.0}, {{0, 0, 1000}}, 1};
    // The values fall at 0 s and 2 s. The change at index 2 then restarts the clock at 10 s, so
    // 40.2 belongs there and not at 4 s.
    probes[1] = {{30.0, 31.0, 40.2}, {{0, 0, 2000}, {10000, 2, 5000}}, 2};
    probes[2] = {{kUnsetBrokenConnection}, {{1000, 0, 1000}}, 3};
    char pattern[] = "/tmp/kalvixcomms_readings_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/Readings.csv";
    struct SCase {
        const char* separator;
        std::string text;
    };
    // A row exists for each time at which some probe has a value: nothing is written between 2 and
    // 10 s, and a probe without a value at that time leaves its field empty.
    const SCase cases[] = {
        {".", "Time (s),Probe 1,Probe 2,Probe 3\r\n"
              "0.0,20.0,30.0,\r\n"
              "1.0,21.5,,*BC*\r\n"
              "2.0,23.0,31.0,\r\n"
              "10.0,,40.2,\r\n"},
        {",", "Time (s);Probe 1;Probe 2;Probe 3\r\n"
              "0,0;20,0;30,0;\r\n"
              "1,0;21,5;;*BC*\r\n"
              "2,0;23,0;31,0;\r\n"
              "10,0;;40,2;\r\n"},
    };
    for (const SCase& c : cases) {
        // Both cases write to the same path, so the second save must replace the first file
        // completely.
        ASSERT_TRUE(kalvixcomms::WriteDownloadedReadings(probes, path, c.separator));
        // Binary mode keeps the carriage returns, so the line ends are compared as well.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), c.text) << c.separator;
    }
    // A folder that is not there: the save fails and says so.
    EXPECT_FALSE(kalvixcomms::WriteDownloadedReadings(probes, std::string(pattern) + "/no/such/Readings.csv", "."));
    std::filesystem::remove_all(pattern);
}

}  // namespace download_test
