#include "platform/win/crash_report.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace crash_report_test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Where the bad call of the heap case is made from: its return address is
// the first word on the stack when the processor refuses the address.
using Call = void (*)();
__attribute__((noinline)) void CallThrough(Call call)
{
    call();
    asm volatile("" ::: "memory");
}

// A write to the first page, which is never mapped (not through a null
// pointer, which the undefined-behaviour checker stops before it faults).
void WriteToPageZero()
{
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

// A call to a heap block, as through the table of an object that was freed
// and whose memory the allocator took back.
void CallIntoTheHeap()
{
    void* block = std::malloc(64);
    std::memset(block, 0, 64);
    CallThrough(reinterpret_cast<Call>(block));
}

struct SEnd
{
    bool signalled = false;
    int signal = 0;
    int exitCode = 0;
};

// The child installs the report and does what it is given; how it ended.
SEnd RunInChild(const std::string& report, const std::function<void()>& fault)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // A sanitizer's report goes to standard error: not into the test's.
        std::freopen("/dev/null", "w", stderr);
        if (!kalvix::win::InstallCrashReport(report))
            ::_exit(3);
        fault();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    SEnd end;
    end.signalled = WIFSIGNALED(status);
    end.signal = end.signalled ? WTERMSIG(status) : 0;
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountOf(const std::string& text, const std::string& piece)
{
    int n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++n;
    return n;
}

std::string Hex(std::uintptr_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

class CrashReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kalvix-crash-report-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        report = folder + "/" + kalvix::win::kCrashReportFileName;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string folder;
    std::string report;
};

// Each way the program can end on a fault of its own leaves its report, and
// then ends the way it would have without one.
TEST_F(CrashReport, EveryFaultLeavesItsReportAndEndsAsBefore)
{
    const struct {
        const char* name;
        std::function<void()> fault;
        int signal;
        const char* signalName;
        bool sent;
    } cases[] = {
        {"a write to the first page", WriteToPageZero, SIGSEGV, "SIGSEGV", false},
        {"an abort", [] { std::abort(); }, SIGABRT, "SIGABRT", true},
        {"a bus error sent by another program", [] { ::kill(::getpid(), SIGBUS); }, SIGBUS, "SIGBUS", true},
        {"a segmentation fault sent by another program", [] { ::kill(::getpid(), SIGSEGV); }, SIGSEGV, "SIGSEGV", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(report);
        const SEnd end = RunInChild(report, c.fault);
        EXPECT_FALSE(!end.signalled && end.exitCode == 0) << "the program went on after the fault";
        EXPECT_NE(end.exitCode, 3) << "the report was not installed";
        // A sanitizer's own handler, met again by a fault after the report,
        // ends the program its own way; a signal sent ends it as the signal
        // does.
        if (!kSanitized || c.sent) {
            EXPECT_TRUE(end.signalled);
            EXPECT_EQ(end.signal, c.signal);
        }
        const std::string text = ReadAll(report);
        EXPECT_NE(text.find(std::string("Kalvix ended on signal ") + std::to_string(c.signal) + " (" + c.signalName + ")"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("backtrace:\n"), std::string::npos) << text;
        EXPECT_NE(text.find("memory map:\n"), std::string::npos) << text;
        EXPECT_NE(text.find("end of report\n"), std::string::npos) << text;
        EXPECT_EQ(CountOf(text, "Kalvix ended on signal"), 1) << text;
    }
    // The fault address of the write.
    std::filesystem::remove(report);
    RunInChild(report, WriteToPageZero);
    EXPECT_NE(ReadAll(report).find("(SIGSEGV), code 1, address 0x10,"), std::string::npos) << ReadAll(report);
}

// The reported crash's kind: a call to an address on the heap. The stack
// cannot be walked from there; the report names the address, and the first
// word on the stack is the return address into the function that made the
// call, so the caller is found all the same.
TEST_F(CrashReport, ACallToTheHeapNamesTheAddressAndTheCaller)
{
    const SEnd end = RunInChild(report, CallIntoTheHeap);
    EXPECT_FALSE(!end.signalled && end.exitCode == 0);
    const std::string text = ReadAll(report);
    ASSERT_NE(text.find("Kalvix ended on signal 11 (SIGSEGV)"), std::string::npos) << text;
#if defined(__x86_64__)
    // The processor's place is the fault's address, a block of the heap.
    const std::size_t at = text.find(", address ");
    ASSERT_NE(at, std::string::npos);
    const std::uintptr_t address = std::strtoull(text.c_str() + at + 10, nullptr, 16);
    EXPECT_NE(address, 0u);
    EXPECT_NE(text.find("ip " + Hex(address) + " "), std::string::npos) << text;
    // The heap's line of the memory map holds it.
    bool inHeap = false;
    std::istringstream lines(text.substr(text.find("memory map:\n")));
    for (std::string line; std::getline(lines, line);) {
        unsigned long long from = 0;
        unsigned long long to = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx", &from, &to) == 2 && address >= from && address < to)
            inHeap = line.find("[heap]") != std::string::npos || line.find("rw-p") != std::string::npos;
    }
    EXPECT_TRUE(inHeap) << "the fault address is in no writable mapping of the report";
    // The first stack word returns into CallThrough.
    const std::size_t words = text.find("stack words:\n  ");
    ASSERT_NE(words, std::string::npos) << text;
    const std::uintptr_t returnAddress = std::strtoull(text.c_str() + words + 15, nullptr, 16);
    const auto caller = reinterpret_cast<std::uintptr_t>(&CallThrough);
    EXPECT_GT(returnAddress, caller);
    EXPECT_LT(returnAddress, caller + 128) << Hex(returnAddress) << " is not in CallThrough at " << Hex(caller);
#endif
}

// A second end appends its report to the first one's.
TEST_F(CrashReport, EachEndIsKept)
{
    RunInChild(report, [] { std::abort(); });
    RunInChild(report, WriteToPageZero);
    const std::string text = ReadAll(report);
    EXPECT_EQ(CountOf(text, "Kalvix ended on signal"), 2) << text;
    EXPECT_LT(text.find("(SIGABRT)"), text.find("(SIGSEGV)"));
}

}  // namespace crash_report_test
