/*
 * Drives the debug trace and hex dump functions and compares what reaches the debugger sink and
 * the trace file byte for byte. Flags, sink and open file are global, so the fixture sets them
 * before each of its tests and restores them afterwards. A test closes the trace file before it
 * reads it back. The last test uses no fixture and checks the memory file's buffer.
 */
#include "kalvix/foundation/debug_trace.h"

#include "kalvix/foundation/hack_mem_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace debug_trace_test {

namespace {

// Global because the sink is a plain function that receives only the text. It gathers everything
// sent since it was last cleared.
std::string g_debugger;
void CaptureDebugger(const char* text) { g_debugger += text; }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class DebugTraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_debugger.clear();
        SetDebugOutputSink(CaptureDebugger);
        SetDebugTraceFlags(kTraceToDebugger);
        // A memory-backed folder when there is one: the trace file is
        // written through to the disk line by line.
        char pattern[64];
        std::snprintf(pattern, sizeof(pattern), "%s/kalvix_trace_XXXXXX",
                      ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        // mkstemp creates the file and writes its real name over the six X's in pattern. The
        // descriptor is closed at once, as the tests open the file again by name.
        const int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        m_path = pattern;
    }
    void TearDown() override
    {
        // Closed before the path is removed, and with flags and sink put back so that the next
        // test does not inherit them.
        CloseDebugTraceFile();
        SetDebugTraceFlags(kTraceToDebugger);
        SetDebugOutputSink(nullptr);
        std::remove(m_path.c_str());
    }
    std::string m_path;
};

TEST_F(DebugTraceTest, DefaultFlagsReachOnlyTheDebugger)
{
    // The file opens successfully but the flags set in SetUp name only the debugger, so it must
    // stay empty.
    ASSERT_EQ(OpenDebugTraceFile(m_path.c_str(), 0), 1);
    DebugTrace("CLogger::Read() got %d bytes\n", 42);
    EXPECT_EQ(g_debugger, "CLogger::Read() got 42 bytes\n");
    CloseDebugTraceFile();
    EXPECT_EQ(ReadFile(m_path), "");
    // A null text is ignored and adds nothing.
    DebugTraceRaw(nullptr);
    EXPECT_EQ(g_debugger, "CLogger::Read() got 42 bytes\n");
}

TEST_F(DebugTraceTest, FileLinesEndInCrLf)
{
    ASSERT_EQ(SetDebugTraceFlags(kTraceToDebugger | kTraceToFile), 1);
    ASSERT_EQ(OpenDebugTraceFile(m_path.c_str(), 0), 1);
    // Covers a CString given straight to %s, without a cast to a character pointer.
    const CString name("CCmProtocol");
    DebugTrace("%s::Poll %ld\n", name, 7L);
    DebugTrace("already\r\n");
    // A text that is nothing but a line feed is written as it is, without a carriage return.
    DebugTrace("\n");
    // With no line end here, the text appended later follows directly, as "no endmore".
    DebugTrace("no end");
    CloseDebugTraceFile();
    EXPECT_EQ(ReadFile(m_path), "CCmProtocol::Poll 7\r\nalready\r\n\nno end");
    // The debugger receives the text unchanged.
    EXPECT_EQ(g_debugger, "CCmProtocol::Poll 7\nalready\r\n\nno end");

    // Append keeps what is there; without it the file starts empty.
    ASSERT_EQ(OpenDebugTraceFile(m_path.c_str(), 1), 1);
    DebugTrace("more\n");
    CloseDebugTraceFile();
    EXPECT_EQ(ReadFile(m_path), "CCmProtocol::Poll 7\r\nalready\r\n\nno endmore\r\n");
    ASSERT_EQ(OpenDebugTraceFile(m_path.c_str(), 0), 1);
    CloseDebugTraceFile();
    EXPECT_EQ(ReadFile(m_path), "");
}

TEST_F(DebugTraceTest, LongTextIsCutWithoutOverrun)
{
    SetDebugTraceFlags(kTraceToDebugger | kTraceToFile);
    ASSERT_EQ(OpenDebugTraceFile(m_path.c_str(), 0), 1);
    // The line feed comes after 6000 characters, beyond the cut, so the output holds only x's and
    // has no line end.
    const std::string big(6000, 'x');
    DebugTrace("%s\n", big.c_str());
    CloseDebugTraceFile();
    const std::string written = ReadFile(m_path);
    EXPECT_LT(written.size(), static_cast<std::size_t>(kDebugTraceBufferSize));
    EXPECT_GT(written.size(), 4000u);
    EXPECT_EQ(written.find_first_not_of('x'), std::string::npos);  // the line end was cut off
    EXPECT_LT(g_debugger.size(), static_cast<std::size_t>(kDebugTraceBufferSize));

    // Text that just fits still gets its CR within the buffer.
    g_debugger.clear();
    ASSERT_EQ(OpenDebugTraceFile(m_path.c_str(), 0), 1);
    // The size less 3, plus the line feed, the added carriage return and the closing zero, fills
    // the buffer exactly.
    const std::string fits(kDebugTraceBufferSize - 3, 'y');
    DebugTrace("%s\n", fits.c_str());
    CloseDebugTraceFile();
    EXPECT_EQ(ReadFile(m_path), fits + "\r\n");
}

TEST_F(DebugTraceTest, OpenFailuresLeaveTheDebuggerWorking)
{
    SetDebugTraceFlags(kTraceToDebugger | kTraceToFile);
    // A failed open returns 0, and with the file flag still set the next trace must reach the
    // debugger although no file is open.
    EXPECT_EQ(OpenDebugTraceFile("/nonexistent-folder/trace.txt", 1), 0);
    EXPECT_EQ(OpenDebugTraceFile(nullptr, 1), 0);
    DebugTrace("still here\n");
    EXPECT_EQ(g_debugger, "still here\n");

    // The file is held exclusively: a second holder is refused.
    ASSERT_EQ(OpenDebugTraceFile(m_path.c_str(), 0), 1);
    // flock does not stop a plain open, so this succeeds. The new descriptor has a lock state of
    // its own even within one process, and LOCK_NB makes the attempt fail at once instead of
    // waiting.
    const int other = ::open(m_path.c_str(), O_WRONLY);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    ::close(other);
}

TEST_F(DebugTraceTest, LinesOfThreadsNeverInterleave)
{
    // Only the file is switched on, which keeps the four threads from appending to g_debugger, a
    // string without a lock.
    SetDebugTraceFlags(kTraceToFile);
    ASSERT_EQ(OpenDebugTraceFile(m_path.c_str(), 0), 1);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            // Each thread writes its own letter, so a mixed line shows up as a change of letter.
            const std::string body(200, static_cast<char>('a' + t));
            for (int i = 0; i < 50; ++i)
                DebugTrace("%s\n", body.c_str());
        });
    }
    for (auto& th : threads)
        th.join();
    CloseDebugTraceFile();
    std::istringstream lines(ReadFile(m_path));
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // getline removes the line feed, leaving 200 letters and the carriage return; the first
        // character that differs from the start must be that one, at index 200.
        ASSERT_EQ(line.size(), 201u);
        ASSERT_EQ(line.back(), '\r');
        ASSERT_EQ(line.find_first_not_of(line[0]), 200u);
        ++count;
    }
    // Four threads with 50 lines each; a lost or split line changes the count.
    EXPECT_EQ(count, 200);
}

// Gives the address as the dump prints it: the low 32 bits in eight hex digits, so a 64-bit
// pointer loses its upper half.
std::string Address(const void* p)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08lx",
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p) & 0xFFFFFFFFu));
    return text;
}

TEST_F(DebugTraceTest, HexDumpLines)
{
    const unsigned char three[] = {0x41, 0x00, 0xFF};
    // The fourth argument turns on the text column, where 0x00 and 0xFF appear as dots. The last
    // argument, 0, sends the dump to the debugger and 1 through the trace.
    DebugHexDump(three, 3, 16, 1, nullptr, 0);  // to the debugger
    EXPECT_EQ(g_debugger, "00000000 [" + Address(three) + "] 41 00 ff A..\n\r\n");

    // Through the trace, into the trace file.
    g_debugger.clear();
    SetDebugTraceFlags(kTraceToFile);
    ASSERT_EQ(OpenDebugTraceFile(m_path.c_str(), 0), 1);
    unsigned char twenty[20];
    for (int i = 0; i < 20; ++i)
        twenty[i] = static_cast<unsigned char>('a' + i);
    // Twenty bytes at 16 a line leave four for the second line, whose offset is hex 10. The trace
    // turns each line feed into a CR LF pair.
    DebugHexDump(twenty, 20, 16, 0, nullptr, 1);
    CloseDebugTraceFile();
    const std::string expected = "00000000 [" + Address(twenty) +
                                 "] 61 62 63 64 65 66 67 68 69 6a 6b 6c 6d 6e 6f 70 \r\n"
                                 "00000010 [" + Address(twenty + 16) + "] 71 72 73 74 \r\n\r\n";
    EXPECT_EQ(ReadFile(m_path), expected);
    EXPECT_EQ(g_debugger, "");

    // Nothing for no data or a zero width.
    DebugHexDump(nullptr, 3, 16, 1, nullptr, 0);
    DebugHexDump(three, 0, 16, 1, nullptr, 0);
    DebugHexDump(three, 3, 0, 1, nullptr, 0);
    EXPECT_EQ(g_debugger, "");
}

TEST_F(DebugTraceTest, HexDumpToAFileAndWords)
{
    CFile file(m_path.c_str(), CFile::modeWrite | CFile::modeCreate);
    // Bytes around the edges of the printable range: 0x7E and the blank 0x20 show as themselves,
    // 0x7F and 0x80 as dots.
    const unsigned char bytes[] = {0x7E, 0x7F, 0x80, 0x20};
    DebugHexDump(bytes, 4, 2, 1, &file, 1);
    file.Close();
    EXPECT_EQ(ReadFile(m_path), "00000000 [" + Address(bytes) + "] 7e 7f ~.\r\n" +
                                    "00000002 [" + Address(bytes + 2) + "] 80 20 . \r\n\r\n");

    // Words: the offset counts elements, the address moves 4 bytes each.
    const std::uint32_t words[] = {0x41, 0x142, 0x43};
    DebugHexDumpWords(words, 3, 2, 1, nullptr, 0);
    EXPECT_EQ(g_debugger, "00000000 [" + Address(words) + "] 41 42 AB\n" + "00000002 [" +
                              Address(words + 2) + "] 43 C\n" + "\r\n");
}

TEST(HackMemFile, BufferIsTheFilesOwnBlock)
{
    CHackMemFile file;
    // There is no block until something has been written.
    EXPECT_EQ(file.GetBuffer(), nullptr);
    file.Write("CVekfile", 8);
    ASSERT_NE(file.GetBuffer(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file.GetBuffer()), 8), "CVekfile");
    EXPECT_EQ(file.GetLength(), 8u);

    // Parsing in place after a seek to the start; the valid bytes are the
    // file's length, even after the file grew past one step.
    std::vector<char> big(3000, 'z');
    // 8 and 3000 bytes make 3008. The buffer is fetched again after this write, as a block that
    // grows may move.
    file.Write(big.data(), static_cast<UINT>(big.size()));
    file.SeekToBegin();
    EXPECT_EQ(file.GetLength(), 3008u);
    EXPECT_EQ(file.GetBuffer()[0], 'C');
    EXPECT_EQ(file.GetBuffer()[3007], 'z');
    // Shortening changes the valid length and keeps the first four bytes.
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file.GetBuffer()), 4), "CVek");
}

} // namespace

}  // namespace debug_trace_test
