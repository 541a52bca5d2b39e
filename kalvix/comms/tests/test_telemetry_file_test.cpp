// Telemetry played back from a file of hexadecimal dumps.
#include "kalvix/comms/telemetry/test_telemetry_file.h"

#include <gtest/gtest.h>

#include "platform/win/clock.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace test_telemetry_file_test {

class TestTelemetryFileTest : public ::testing::Test
{
protected:
    // The process id in the name keeps test programs running side by side from writing to each
    // other's file. Tests within one process share the path, and each Write replaces the content.
    TestTelemetryFileTest()
        : m_path(std::filesystem::temp_directory_path() /
                 ("kalvix-test-telemetry-" + std::to_string(getpid()) + ".txt"))
    {
    }
    // Removing a file that was never written is no error, so tests that don't call Write can use
    // the fixture too.
    ~TestTelemetryFileTest() override { std::filesystem::remove(m_path); }

    CString Write(const std::string& text)
    {
        // Binary mode keeps the \r\n of the test texts as written. The stream is a temporary that
        // closes at the end of this statement, so the text is in the file before the path is
        // returned.
        std::ofstream(m_path, std::ios::binary) << text;
        return CString(m_path.string().c_str());
    }

    std::filesystem::path m_path;
};

TEST_F(TestTelemetryFileTest, HexPairsMakeTheBytesAndALoneDigitIsDropped)
{
    // Two adjacent hex digits make a byte and other characters separate. In "1 23" the 1 has no
    // partner and is dropped instead of pairing with the 2.
    const struct { const char* text; std::vector<std::uint8_t> bytes; } cases[] = {
        {"01 02 0A ff", {0x01, 0x02, 0x0A, 0xFF}},
        {"1 23", {0x23}},
        {"0102,0a", {0x01, 0x02, 0x0A}},
        {"ABCDEFG12", {0xAB, 0xCD, 0xEF, 0x12}},
        {"xyz", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes;
        CTestTelemetryFile::AppendHexBytes(c.text, bytes);
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
}

TEST_F(TestTelemetryFileTest, ClosingLinesSeparatePacketsAndAreNotData)
{
    // The closing line "BOF 0e" holds hex digits itself; read as data they would add bytes to a
    // packet.
    CTestTelemetryFile file(Write("10 20\r\n30\r\nNo Bytes read\r\n---\r\nBOF 0e\r\n4a 5B\n"));
    ASSERT_TRUE(file.IsOpen());
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(file.ReadPacket(bytes), 3);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x10, 0x20, 0x30}));
    // Two closing lines in a row give an empty packet between them.
    EXPECT_EQ(file.ReadPacket(bytes), 0);
    EXPECT_EQ(file.ReadPacket(bytes), 0);
    // The last packet has no closing line: the end of the file ends it. Reads after that give 0
    // bytes.
    EXPECT_EQ(file.ReadPacket(bytes), 2);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x4A, 0x5B}));
    EXPECT_EQ(file.ReadPacket(bytes), 0);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(TestTelemetryFileTest, AMissingFileGivesEmptyPacketsAndEveryReadPauses)
{
    CTestTelemetryFile file(CString((m_path.string() + ".missing").c_str()));
    EXPECT_FALSE(file.IsOpen());
    kalvix::win::FakeClock clock;
    kalvix::win::ScopedTestClock useClock(&clock);
    file.SetDelay(30);
    // Filled beforehand to show that a read without data empties the vector rather than leaving
    // old bytes in it.
    std::vector<std::uint8_t> bytes{1, 2};
    EXPECT_EQ(file.ReadPacket(bytes), 0);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(clock.TotalSlept(), 30u);
    file.SetDelay(0);
    file.ReadPacket(bytes);
    // Still one call: with a delay of 0 the read does not sleep at all.
    EXPECT_EQ(clock.SleepCalls(), 1u);
}

}  // namespace test_telemetry_file_test
