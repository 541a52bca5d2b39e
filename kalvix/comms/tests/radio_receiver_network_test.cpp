// The receiver network: its round trip through the settings file, the
// master rules of moving receivers, the band for all, and what may be
// removed or moved.
#include "kalvix/comms/telemetry/radio_receiver.h"
#include "kalvix/comms/telemetry/radio_receiver_network.h"
#include "kalvix/foundation/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace radio_receiver_network_test {
namespace {

// Builds small receiver networks in memory, changes them, and compares the outcome as lists of IDs
// and marks in network order, so that membership, order and marks are checked together. Moving,
// removing and fetching go by position, while merging goes by ID. Receivers made here are handed
// to AddReceiver and not deleted by the tests; one that is only copied is held by a unique_ptr.
// The file tests save through an INI file and load into another network, or write the INI text by
// hand to reach values that Save would not produce.
CRadioReceiver* Receiver(int id, unsigned char band = 255, double base = 0, double offset = 0, int master = 0)
{
    auto* receiver = new CRadioReceiver;
    receiver->m_nReceiverId = static_cast<std::int16_t>(id);
    receiver->SetBand(band);
    receiver->SetBaseFrequency(base);
    receiver->SetFrequencyOffset(offset);
    receiver->m_bMaster = master;
    return receiver;
}

// IDs are kept in a signed 16-bit field, where 65000 is stored as -536; the cast to unsigned short
// brings 65000 back.
std::vector<int> Ids(const CRadioReceiverNetwork& network)
{
    std::vector<int> ids;
    for (int i = 0; i < network.GetReceiverCount(); ++i)
        ids.push_back(static_cast<unsigned short>(network.GetReceiver(i)->m_nReceiverId));
    return ids;
}

// Gives the marks in the same order as Ids, so entry i of both lists is the same receiver.
std::vector<int> Masters(const CRadioReceiverNetwork& network)
{
    std::vector<int> masters;
    for (int i = 0; i < network.GetReceiverCount(); ++i)
        masters.push_back(network.GetReceiver(i)->m_bMaster);
    return masters;
}

class NetworkFile : public ::testing::Test
{
protected:
    NetworkFile()
    {
        // The process id and test name keep tests that run at the same time in separate folders.
        // The folder is removed before it is created, in case an earlier run with the same id left
        // files behind.
        m_dir = std::filesystem::temp_directory_path() /
                ("kalvix-receivers-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / "Vantrel.ini").string();
        m_ini.SetPath(m_path);
    }
    ~NetworkFile() override
    {
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before anything loads it. Binary mode keeps the \r\n line ends.
    void Put(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
    std::string Value(const std::string& key) const
    {
        std::string value;
        m_ini.ReadString("RADIO_RECEIVER_NETWORK", key, value);
        return value;
    }

    std::filesystem::path m_dir;
    std::string m_path;
    CIniFile m_ini;
};

TEST_F(NetworkFile, SavedAndLoadedAgain)
{
    CRadioReceiverNetwork network;
    // 65000 is above 32767, so this ID shows that the file gets the unsigned value and not a
    // negative number.
    network.AddReceiver(Receiver(65000, 35, 433.0, 0.025));
    network.AddReceiver(Receiver(12, 255, 434.123456, 0.0125, 1));
    // Set only to show that it gets lost: both receivers must come back offline.
    network.GetReceiver(0)->m_bOnline = 1;
    ASSERT_TRUE(network.Save(&m_ini));
    EXPECT_EQ(Value("NumberOfRadioReceivers"), "2");
    EXPECT_EQ(Value("RadioReceiverID0"), "65000");
    EXPECT_EQ(Value("RadioReceiverFrequencyBand1"), "255");
    // Frequencies are stored with four decimals, so 434.123456 is rounded to 434.1235 and the
    // loaded value no longer equals the one set.
    EXPECT_EQ(Value("RadioReceiverBaseFrequency1"), "434.1235");
    EXPECT_EQ(Value("RadioReceiverFrequencyOffset0"), "0.0250");
    // The master is stored once for the network, as a position: 1 means the second receiver, the
    // one with ID 12.
    EXPECT_EQ(Value("RadioReceiverMasterReceiver"), "1");

    CRadioReceiverNetwork loaded;
    ASSERT_TRUE(loaded.Load(&m_ini));
    EXPECT_EQ(Ids(loaded), (std::vector<int>{65000, 12}));
    EXPECT_EQ(loaded.GetReceiver(0)->GetBand(), 35);
    EXPECT_EQ(loaded.GetReceiver(1)->GetBand(), 255);
    EXPECT_DOUBLE_EQ(loaded.GetReceiver(0)->GetBaseFrequency(), 433.0);
    EXPECT_DOUBLE_EQ(loaded.GetReceiver(1)->GetBaseFrequency(), 434.1235);
    EXPECT_DOUBLE_EQ(loaded.GetReceiver(1)->GetFrequencyOffset(), 0.0125);
    EXPECT_EQ(Masters(loaded), (std::vector<int>{0, 1}));
    EXPECT_EQ(loaded.GetReceiver(0)->m_bOnline, 0) << "never stored";
    EXPECT_EQ(loaded.GetReceiver(1)->m_bOnline, 0);
}

TEST_F(NetworkFile, AnEmptyNetworkAndOneWithoutAMaster)
{
    CRadioReceiverNetwork empty;
    // Saving no receivers succeeds, but loading that file reports false, so a false from Load need
    // not mean that the file is missing.
    ASSERT_TRUE(empty.Save(&m_ini));
    EXPECT_EQ(Value("NumberOfRadioReceivers"), "0");
    EXPECT_EQ(Value("RadioReceiverMasterReceiver"), "0");
    CRadioReceiverNetwork loaded;
    EXPECT_FALSE(loaded.Load(&m_ini));
    EXPECT_EQ(loaded.GetReceiverCount(), 0);

    // An unmarked network does not survive the round trip unchanged: its marks go in as 0, 0 and
    // come back as 1, 0.
    CRadioReceiverNetwork noMaster;
    noMaster.AddReceiver(Receiver(1));
    noMaster.AddReceiver(Receiver(2));
    ASSERT_TRUE(noMaster.Save(&m_ini));
    ASSERT_TRUE(loaded.Load(&m_ini));
    EXPECT_EQ(Masters(loaded), (std::vector<int>{1, 0})) << "the first becomes master";
    EXPECT_FALSE(loaded.Load(nullptr));
}

TEST_F(NetworkFile, MissingEmptyAndOutOfRangeValues)
{
    // The gaps are deliberate: a key that is absent, a value that is empty, text where a number
    // belongs, and numbers too large for their fields.
    Put("[RADIO_RECEIVER_NETWORK]\r\n"
        "NumberOfRadioReceivers=3\r\n"
        "RadioReceiverID0=70000\r\n"
        "RadioReceiverFrequencyBand0=\r\n"
        "RadioReceiverBaseFrequency1=abc\r\n"
        "RadioReceiverFrequencyBand2=300\r\n"
        "RadioReceiverMasterReceiver=5\r\n");
    // The constructor set this path before the file existed, so it is set again now that there is
    // something to read.
    m_ini.SetPath(m_path);
    CRadioReceiverNetwork network;
    ASSERT_TRUE(network.Load(&m_ini));
    ASSERT_EQ(network.GetReceiverCount(), 3);
    // 70000 keeps its low 16 bits and becomes 4464; the two receivers without an ID key get 0.
    EXPECT_EQ(Ids(network), (std::vector<int>{70000 & 0xFFFF, 0, 0}));
    EXPECT_EQ(network.GetReceiver(0)->GetBand(), 255) << "an empty value leaves the default";
    EXPECT_DOUBLE_EQ(network.GetReceiver(1)->GetBaseFrequency(), 0.0);
    // The band keeps its low 8 bits, so 300 becomes 44.
    EXPECT_EQ(network.GetReceiver(2)->GetBand(), 300 & 0xFF);
    // A master position beyond the list marks nobody, yet Load succeeds. The first receiver does
    // not step in here.
    EXPECT_EQ(Masters(network), (std::vector<int>{0, 0, 0})) << "master 5 of three";
}

TEST(ReceiverNetwork, MovingWithAndWithoutTheMasterReset)
{
    for (const bool reset : {true, false}) {
        SCOPED_TRACE(reset);
        CRadioReceiverNetwork network;
        // Character codes serve as IDs so that the expected orders read as letters.
        network.AddReceiver(Receiver('A', 255, 0, 0, 1));
        network.AddReceiver(Receiver('B'));
        network.AddReceiver(Receiver('C'));
        network.MoveReceiver(2, 0, reset);
        EXPECT_EQ(Ids(network), (std::vector<int>{'C', 'A', 'B'}));
        // With the reset the mark goes to whoever is now in front, C. Without it the mark travels
        // with A to position 1.
        EXPECT_EQ(Masters(network), reset ? (std::vector<int>{1, 0, 0}) : (std::vector<int>{0, 1, 0}));
        // Towards the end the target counts in the shortened list.
        network.MoveReceiver(0, 2, false);
        // C is taken out first, which leaves A, B; position 2 of that list is its end.
        EXPECT_EQ(Ids(network), (std::vector<int>{'A', 'B', 'C'}));
        network.MoveReceiver(0, 7, false);
        EXPECT_EQ(Ids(network), (std::vector<int>{'A', 'B', 'C'})) << "out of range: nothing moves";
    }
}

TEST(ReceiverNetwork, WhatMayBeRemovedOrMoved)
{
    CRadioReceiverNetwork one;
    one.AddReceiver(Receiver(1));
    // The only receiver cannot be removed, although it is neither online nor master.
    EXPECT_FALSE(one.CanRemoveReceiver(0));
    CRadioReceiverNetwork network;
    network.AddReceiver(Receiver(1, 255, 0, 0, 1));
    network.AddReceiver(Receiver(2));
    EXPECT_TRUE(network.CanRemoveReceiver(1));
    // Being master alone does not hold a receiver in place; this one is still offline.
    EXPECT_TRUE(network.CanMoveReceiver(0));
    // With both online, position 1 may no longer be removed but may still be moved, whereas
    // position 0, also the master, may not be moved.
    network.GetReceiver(0)->m_bOnline = 1;
    network.GetReceiver(1)->m_bOnline = 1;
    EXPECT_FALSE(network.CanRemoveReceiver(1)) << "online";
    EXPECT_FALSE(network.CanMoveReceiver(0)) << "an online master stays";
    EXPECT_TRUE(network.CanMoveReceiver(1));
    EXPECT_FALSE(network.CanMoveReceiver(2));
    network.ClearOnlineFlags();
    EXPECT_TRUE(network.CanRemoveReceiver(1));
    // A position outside the list is ignored and the count stays at 2.
    network.RemoveReceiver(5);
    EXPECT_EQ(network.GetReceiverCount(), 2);
    CRadioReceiverNetwork copy(network);
    EXPECT_EQ(Ids(copy), Ids(network));
    // Different addresses mean that the copy has receivers of its own, so changing one network
    // leaves the other alone.
    EXPECT_NE(copy.GetReceiver(0), network.GetReceiver(0)) << "a deep copy";
}

TEST(ReceiverNetwork, TheBandForAll)
{
    CRadioReceiverNetwork network;
    for (int id : {1, 2, 3})
        network.AddReceiver(Receiver(id, 255, 434.04, 0.075));
    // The result tells whether the band changed, not whether frequencies were written: 255 to 35
    // gives true, 35 to 35 gives false although the base goes from 433.0 to 433.5.
    EXPECT_TRUE(network.SetFrequencyBand(35, 433.0, 0.025));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(network.GetReceiver(i)->GetBand(), 35);
        EXPECT_DOUBLE_EQ(network.GetReceiver(i)->GetBaseFrequency(), 433.0);
        EXPECT_DOUBLE_EQ(network.GetReceiver(i)->GetFrequencyOffset(), 0.025);
    }
    EXPECT_FALSE(network.SetFrequencyBand(35, 433.5, 0.05)) << "the same band again";
    EXPECT_DOUBLE_EQ(network.GetReceiver(0)->GetBaseFrequency(), 433.5) << "its plan still follows";
    // Here the band changes but the frequencies passed with it are not taken: 440.0 is given and
    // 433.5 from the call before stays.
    EXPECT_TRUE(network.SetFrequencyBand(5, 440.0, 0.1));
    EXPECT_EQ(network.GetReceiver(2)->GetBand(), 5);
    EXPECT_DOUBLE_EQ(network.GetReceiver(2)->GetBaseFrequency(), 433.5) << "a fixed plan keeps them";
}


// The receivers the hardware reports go into the network by ID; ordering
// puts those that answered first, then the master at the front.
TEST(RadioReceiverNetwork, ReportedReceiversMergeByIdAndAnsweringOnesComeFirst)
{
    auto online = [](const CRadioReceiverNetwork& network) {
        std::vector<int> marks;
        for (int i = 0; i < network.GetReceiverCount(); ++i)
            marks.push_back(network.GetReceiver(i)->m_bOnline);
        return marks;
    };
    auto reported = [](std::initializer_list<int> ids, unsigned char band) {
        std::vector<CRadioReceiver> list;
        for (int id : ids) {
            // The list stores copies, so the allocated receiver is freed at the end of each round.
            std::unique_ptr<CRadioReceiver> r(Receiver(id, band));
            r->m_bOnline = 1;
            list.push_back(*r);
        }
        return list;
    };

    CRadioReceiverNetwork empty;
    empty.MergeReported(reported({9, 4}, 3));
    EXPECT_EQ(Ids(empty), (std::vector<int>{9, 4})) << "an empty network takes them in their order";

    CRadioReceiverNetwork network;
    for (int id : {3, 7, 5}) {
        network.AddReceiver(Receiver(id, 1));
        // All three start online, so the merge has to clear the marks of 3 and 5 itself. The last
        // position is the receiver just added.
        network.GetReceiver(network.GetReceiverCount() - 1)->m_bOnline = 1;
    }
    // 7 is known and is updated where it stands, its band going from 1 to 2; 9 is new and is
    // appended.
    network.MergeReported(reported({7, 9}, 2));
    EXPECT_EQ(Ids(network), (std::vector<int>{3, 7, 5, 9}));
    EXPECT_EQ(online(network), (std::vector<int>{0, 1, 0, 1})) << "3 and 5 did not answer";
    EXPECT_EQ(network.GetReceiver(1)->GetBand(), 2) << "7 takes what it reported";

    network.GetReceiver(1)->m_bMaster = 1;
    // The online ones, 7 and 9, move ahead of 3 and 5, and both groups keep their inner order. The
    // master, 7, is then already in front.
    network.OrderOnlineFirst();
    EXPECT_EQ(Ids(network), (std::vector<int>{7, 9, 3, 5}));

    // A master that did not answer and stands last goes before all.
    CRadioReceiverNetwork trailing;
    for (int id : {1, 2, 8}) {
        trailing.AddReceiver(Receiver(id, 1, 0, 0, id == 8));
        trailing.GetReceiver(trailing.GetReceiverCount() - 1)->m_bOnline = id != 8;
    }
    // 1 and 2 are online and already ahead of 8, so only the master step acts: it lifts 8 to the
    // front although it is offline.
    trailing.OrderOnlineFirst();
    EXPECT_EQ(Ids(trailing), (std::vector<int>{8, 1, 2}));
    EXPECT_EQ(Masters(trailing), (std::vector<int>{1, 0, 0})) << "no master mark changes";
}

} // namespace
} // namespace radio_receiver_network_test
