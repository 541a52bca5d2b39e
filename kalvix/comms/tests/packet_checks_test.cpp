// The check values every frame uses and the window that tells a new
// telemetry sequence number from a repeat.
#include "kalvix/comms/protocol/packet_checks.h"
#include "kalvix/comms/telemetry/telemetry_sequence_window.h"
#include "kalvix/comms/transport/ring_buffer.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/comms/vek21/vek21_wire.h"
#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace packet_checks_test {

// The string "123456789" is the customary check input for CRCs, and 0x6F91 is the known result of
// CRC-16/MCRF4XX for it. Both implementations are held to the same value, so a change of
// polynomial, bit order or start value in one of them fails here.
TEST(PacketChecks, CrcIsMcrf4xx)
{
    const char* text = "123456789";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    EXPECT_EQ(Crc16(bytes, 9), 0x6F91);
    EXPECT_EQ(Vek21Crc(bytes, 9), 0x6F91);
    // With no bytes to process the CRC stays at its start value, 0xFFFF, with no final inversion.
    // Vek21Crc must give that same value for a negative length and for a null pointer, even when
    // the length passed with the null is 9.
    EXPECT_EQ(Crc16(bytes, 0), 0xFFFF);
    EXPECT_EQ(Vek21Crc(bytes, 0), 0xFFFF);
    EXPECT_EQ(Vek21Crc(bytes, -3), 0xFFFF);
    EXPECT_EQ(Vek21Crc(nullptr, 9), 0xFFFF);
}

// The sum is kept in 16 bits and wraps instead of saturating. 257 bytes of 0xFF add up to exactly
// 65535, so 300 are enough to pass the limit: 300 * 255 = 76500, less 65536 leaves 10964, which is
// 0x2AD4.
TEST(PacketChecks, ByteSumWrapsAt16Bits)
{
    const std::vector<unsigned char> bytes(300, 0xFF);
    EXPECT_EQ(ByteSum16(bytes.data(), 300), 0x2AD4);  // 76500 mod 65536
    EXPECT_EQ(Vek21ByteSum(bytes.data(), 300), 0x2AD4);
    EXPECT_EQ(ByteSum16(bytes.data(), 0), 0);
}

// One step of a window case: record a number, or ask whether one is new.
struct SWindowStep {
    char action;  // 'r' record, 'n' IsNew
    int number;
    // Record steps carry a 0 here only to fill the field; the loop never reads it for them.
    int expected; // for 'n'
};

struct SWindowCase {
    const char* name;
    unsigned char windowSize;
    std::vector<SWindowStep> steps;
};

TEST(TelemetrySequenceWindow, NewAndRepeatedNumbers)
{
    // A number is new when it is above the highest, or less than the window size below it and not
    // yet recorded. With window 4 and highest 10, number 7 is 3 below and new, while 6 is 4 below
    // and too old. In the last case 1 is recorded at distance 9, but recording 11 moves it to
    // distance 10, beyond the 8 that are carried over, so it reads as new again.
    const SWindowCase cases[] = {
        {"fresh window", 1, {{'n', 0, 1}, {'r', 0, 0}, {'n', 0, 0}, {'n', 1, 1}}},
        {"window 1, one below is too old", 1, {{'r', 5, 0}, {'n', 4, 0}, {'n', 5, 0}, {'n', 6, 1}}},
        {"window 4", 4, {{'r', 10, 0}, {'r', 8, 0}, {'n', 9, 1}, {'n', 8, 0}, {'n', 6, 0}, {'n', 7, 1}}},
        {"negative numbers are never new nor recorded", 4, {{'n', -1, 0}, {'r', -1, 0}, {'n', 0, 1}}},
        {"a jump clears every older bit", 8, {{'r', 10, 0}, {'r', 9, 0}, {'r', 100, 0}, {'n', 99, 1}, {'n', 100, 0}}},
        {"a filled hole stays filled", 8, {{'r', 20, 0}, {'r', 18, 0}, {'r', 19, 0}, {'n', 18, 0}, {'n', 19, 0}, {'n', 17, 1}}},
        {"wider than 8: only 8 distances survive a new highest", 16,
         {{'r', 10, 0}, {'r', 1, 0}, {'n', 1, 0}, {'r', 11, 0}, {'n', 1, 1}, {'n', 3, 1}}},
    };
    for (const auto& c : cases) {
        // Each case gets its own window, as the highest number and the seen bits would otherwise
        // carry over into the next one.
        CTelemetrySequenceWindow window;
        window.SetWindowSize(c.windowSize);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const auto& step = c.steps[i];
            if (step.action == 'r')
                window.Record(step.number);
            else
                EXPECT_EQ(window.IsNew(step.number), step.expected) << c.name << ", step " << i;
        }
    }
}

TEST(TelemetrySequenceWindow, CopiesAndGap)
{
    CTelemetrySequenceWindow window;
    window.SetWindowSize(4);
    window.Record(7);
    // The gap is measured from the highest number recorded so far, so this has to follow Record:
    // 10 - 7 gives the 3 expected below.
    window.SetGap(10);
    CTelemetrySequenceWindow copy(window);
    EXPECT_EQ(copy.GetHighest(), 7);
    EXPECT_EQ(copy.GetGap(), 3);
    EXPECT_EQ(copy.GetWindowSize(), 4);
    EXPECT_EQ(copy.IsNew(7), 0);
    CTelemetrySequenceWindow assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetSeenMask(), window.GetSeenMask());
}

// Runs each test inside its own temporary program folder, so that the telemetry writers put their
// file there. The process id in the folder name keeps test processes running at the same time
// apart.
class TelemetryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        m_folder = std::filesystem::temp_directory_path() / ("kalvix_telemetry_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::filesystem::current_path(m_folder);
        // A build's program folder: the telemetry file is written in it.
        std::ofstream((m_folder / kalvix::win::kBuildMarkerFile).string()) << "build\n";
        kalvix::win::SetProgramFolderPathForTesting(m_folder.string());
    }
    void TearDown() override
    {
        kalvix::win::SetProgramFolderPathForTesting(std::string());
        // The process must leave the folder before it is deleted, or it would be left with a
        // working directory that no longer exists.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }
    // Opened as binary so that the \r\n pairs the tests compare come through unchanged. A missing
    // or empty file gives an empty string.
    static std::string ReadOutput()
    {
        std::ifstream in(TelemetryOutputPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

TEST_F(TelemetryFileTest, WritersAppendAndNeverTruncate)
{
    WriteTextToTelemetryFile("first\r\n");
    const unsigned char bytes[] = {0x5B, 0x59, 0x01};
    WriteBytesToTelemetryFile(bytes, 3);
    WritePacketToTelemetryFile(nullptr, 3);
    WriteTextToTelemetryFile(nullptr);
    WriteTextToTelemetryFile("last");
    const std::string text = ReadOutput();
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the first write; a writer that truncated the file would have lost it.
    EXPECT_EQ(text.rfind("first\r\n", 0), 0U);
    EXPECT_NE(text.find("5b 59 01 "), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "last");
}

// With its debug flag the frame search writes each short frame it finds,
// its line and then its bytes, into the telemetry file.
TEST_F(TelemetryFileTest, TheFrameSearchWritesEachShortFrameFoundWithItsBytes)
{
    CRingBuffer ring(64);
    ring.SetEnabled(TRUE);
    ring.Write("xy[QZZZZ]]", 10);
    std::vector<unsigned char> frame;
    long length = 0;
    ASSERT_EQ(CVek21Protocol::LookForPacketInRingBuffer(&ring, &frame, &length, 1, nullptr), 1);
    const std::string text = ReadOutput();
    // Positions count from 0 in the ring: '[' is at 2 and the first of the two closing brackets at
    // 8. Len covers the whole frame from 2 to 9, both brackets included, which makes 8 bytes.
    const size_t line = text.find("\r\nFound EOF: BOF @ 2, EOF @ 8, Len = 8, Packet = [QZZZZ]]\r\n");
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_NE(text.find("5b 51 5a 5a 5a 5a 5d 5d ", line), std::string::npos) << text;
}

TEST_F(TelemetryFileTest, CheckDumpHasDecimalHexAndValues)
{
    const unsigned char bytes[] = {1, 0xAB};
    Vek21TraceCheck(bytes, 2, "XX-", "CSUM: ", 0x1234, 0xAC);
    // The decimal row is unpadded, the hex row has two digits a byte and the check values have
    // four. The calculated value is the byte sum of the input: 1 + 171 = 172 = 0xAC.
    EXPECT_EQ(ReadOutput(), "1,171\r\n01,AB\r\nXX-CSUM: pkt=4660(0x1234) calc=172(0x00AC)\r\n");
}

}  // namespace packet_checks_test
