/*
 * Reads dumps from a simulated logger and checks what arrives and how progress is reported. Each
 * test connects a session with a callback that fills the simulated service, then builds a reader
 * on the session's manager, sets the progress handler and calls Read. The handler has to be set
 * first, since the reports come during Read. One test compares folders and file bytes with what
 * was put in; the other follows the progress windows.
 */
#include "kalvix/comms/layer/logger_dump_reader.h"
#include "kalvix/comms/tests/support/comms_session.h"
#include "scripts/loggersim/vek21_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace logger_dump_reader_test {
namespace {

// Repeats every 251 bytes, which does not divide 4096, so the two halves of an 8192-byte memory
// differ: with seed 5 the lower starts with 5 and the upper with 63. A dump of the wrong half
// would be noticed.
std::string Pattern(size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) % 251);
    return bytes;
}

// A missing file becomes a readable text, so the comparison fails instead of reading through null.
std::string Bytes(const CLoggerDumpFile* file)
{
    return file != nullptr ? std::string(file->m_bytes.begin(), file->m_bytes.end()) : std::string("<none>");
}

TEST(LoggerDumpReader, AFileSystemLoggerGetsItsRunFoldersAndTheUpperHalfOfItsMemory)
{
    CCommsSession session;
    const std::string memory = Pattern(8192, 5);
    ASSERT_TRUE(session.Connect([&memory](loggersim::LoggerSimulator& logger) {
        auto& service = logger.Service();
        for (const char* folder : {"/Logger", "/Run00", "/Run01", "/Temp", "/Run02"})
            service.Directories().insert(folder);
        service.Files()["/Logger/log.txt"] = "started\r\n";
        service.Files()["/Run00/Thumbnail.csv"] = "1,2\r\n400,416\r\n";
        service.Files()["/Run01/data.bin"] = std::string("\x01\x02\x03", 3);
        service.Files()["/Temp/scratch.txt"] = "not dumped";
        service.InfoLines()["MEM"] = "MEM Prog: 8192 at 0x0, RAM: 65536 at 0x20000000\n";
        service.Memory() = memory;
    }));
    CLoggerDumpReader reader(&session.manager, 23, 1, 2);
    std::vector<double> progress;
    reader.SetProgressHandler([&](double percent) { progress.push_back(percent); });
    ASSERT_TRUE(reader.Read());
    const CLoggerDumpFolder& root = reader.GetDump()->GetRoot();
    EXPECT_EQ(root.GetName(), CString("Logger"));
    std::vector<std::string> folders;
    for (const auto& folder : root.GetFolders())
        folders.push_back(static_cast<const char*>(folder->GetName()));
    // /Temp is not dumped; /Run02 lists nothing and gets no folder.
    EXPECT_EQ(folders, (std::vector<std::string>{"/Logger", "/Run00", "/Run01"}));
    ASSERT_NE(root.FindFolder("/Run01"), nullptr);
    EXPECT_EQ(Bytes(root.FindFolder("/Run01")->GetFiles().front().get()), std::string("\x01\x02\x03", 3));
    // log.txt has 9 bytes in the logger but 10 in the dump, which ends it with a zero byte;
    // data.bin above keeps its 3.
    EXPECT_EQ(Bytes(root.FindFolder("/Logger")->GetFiles().front().get()), std::string("started\r\n\0", 10));
    EXPECT_EQ(Bytes(root.FindFile("MainProcessorUpperHalf")), memory.substr(4096));
    EXPECT_EQ(root.FindFile("ExternalFlash"), nullptr);
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 100.0);
    for (const double p : progress)
        EXPECT_TRUE(p >= 0 && p <= 100) << p;
}

TEST(LoggerDumpReader, AType25LoggerGetsBothMemoriesInTheirProgressWindows)
{
    CCommsSession session;
    ASSERT_TRUE(session.Connect([](loggersim::LoggerSimulator& logger) {
        logger.Service().Memory() = Pattern(36864, 3);
    }));
    CLoggerDumpReader reader(&session.manager, 25, 1, 2);
    std::vector<std::pair<double, double>> windows;
    reader.SetProgressHandler([&](double) {
        windows.emplace_back(reader.GetWindowStart(), reader.GetWindowEnd());
    });
    reader.Read();
    std::vector<std::pair<double, double>> seen;
    // Drops consecutive repeats, as many reports can fall in one window. A return to an earlier
    // window would still add an entry and fail the comparison.
    for (const auto& window : windows)
        if (seen.empty() || seen.back() != window)
            seen.push_back(window);
    EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{2, 20}, {20, 100}}));
}

} // namespace
} // namespace logger_dump_reader_test
