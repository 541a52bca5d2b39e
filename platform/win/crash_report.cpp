#include "platform/win/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace kalvix::win {

namespace {

// Everything the handler uses is made ready at installation: it runs on a
// broken process and may only make system calls on memory it owns.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr const char* kSignalNames[] = {"SIGSEGV", "SIGBUS", "SIGILL", "SIGFPE", "SIGABRT"};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kStackWords = 32;
constexpr int kFrames = 64;
// The memory map is copied up to this much.
constexpr std::size_t kMapLimit = 512 * 1024;

char g_path[PATH_MAX] = {};
struct sigaction g_previous[kSignalCount];
bool g_installed = false;
volatile sig_atomic_t g_reporting = 0;
// Memory is read through this pipe: the system says when an address cannot
// be read instead of faulting again inside the handler.
int g_probe[2] = {-1, -1};
// The handler's own stack, for a fault that came from a stack run out.
alignas(16) char g_altStack[64 * 1024];

// Writes a line piece to both files; what cannot be written is dropped.
struct SOut
{
    int fd[2] = {-1, -1};

    void Write(const char* data, std::size_t size) const
    {
        for (int f : fd) {
            if (f < 0)
                continue;
            std::size_t done = 0;
            while (done < size) {
                const ssize_t n = ::write(f, data + done, size - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
        }
    }
    void Text(const char* text) const { Write(text, std::strlen(text)); }
    void Number(unsigned long long value, unsigned base, int width = 0) const
    {
        char digits[32];
        int n = 0;
        do {
            const unsigned digit = static_cast<unsigned>(value % base);
            digits[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
            value /= base;
        } while (value != 0 && n < 31);
        while (n < width && n < 31)
            digits[n++] = '0';
        char text[32];
        for (int i = 0; i < n; ++i)
            text[i] = digits[n - 1 - i];
        Write(text, static_cast<std::size_t>(n));
    }
    void Hex(std::uintptr_t value) const
    {
        Text("0x");
        Number(value, 16);
    }
};

// The words at an address, as far as they can be read; the count read.
int ReadWords(std::uintptr_t address, std::uintptr_t* words, int count)
{
    if (g_probe[0] < 0 || address == 0)
        return 0;
    // Straight to the system: a sanitizer's wrapper of write() would take
    // the stack's guard zones for an overflow and end the program there.
    const long written = ::syscall(SYS_write, g_probe[1], reinterpret_cast<const void*>(address),
                                   static_cast<std::size_t>(count) * sizeof(std::uintptr_t));
    if (written <= 0)
        return 0;
    const long read = ::syscall(SYS_read, g_probe[0], words, static_cast<std::size_t>(written));
    return read > 0 ? static_cast<int>(static_cast<std::size_t>(read) / sizeof(std::uintptr_t)) : 0;
}

// The time in UTC, as the system keeps it (no library call that could lock).
void WriteTime(const SOut& out)
{
    const long long seconds = static_cast<long long>(::time(nullptr));
    long long days = seconds / 86400;
    const long long rest = seconds % 86400;
    // The civil date of a day count (days since 1970-01-01).
    days += 719468;
    const long long era = days / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthPart = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * monthPart + 2) / 5 + 1;
    const long long month = monthPart < 10 ? monthPart + 3 : monthPart - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    out.Number(static_cast<unsigned long long>(year), 10, 4);
    out.Text("-");
    out.Number(static_cast<unsigned long long>(month), 10, 2);
    out.Text("-");
    out.Number(static_cast<unsigned long long>(day), 10, 2);
    out.Text(" ");
    out.Number(static_cast<unsigned long long>(rest / 3600), 10, 2);
    out.Text(":");
    out.Number(static_cast<unsigned long long>(rest / 60 % 60), 10, 2);
    out.Text(":");
    out.Number(static_cast<unsigned long long>(rest % 60), 10, 2);
    out.Text(" UTC");
}

void WriteRegisters(const SOut& out, const void* context, std::uintptr_t& stack)
{
    stack = 0;
    if (context == nullptr)
        return;
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    out.Text("ip ");
    out.Hex(static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]));
    out.Text(" sp ");
    stack = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
    out.Hex(stack);
    out.Text(" bp ");
    out.Hex(static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RBP]));
    out.Text("\n");
#elif defined(__aarch64__)
    out.Text("pc ");
    out.Hex(static_cast<std::uintptr_t>(uc->uc_mcontext.pc));
    out.Text(" sp ");
    stack = static_cast<std::uintptr_t>(uc->uc_mcontext.sp);
    out.Hex(stack);
    // A call's return address is in the link register there.
    out.Text(" lr ");
    out.Hex(static_cast<std::uintptr_t>(uc->uc_mcontext.regs[30]));
    out.Text("\n");
#else
    (void)uc;
#endif
}

void WriteMemoryMap(const SOut& out)
{
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char buffer[4096];
    std::size_t total = 0;
    for (;;) {
        const ssize_t n = ::read(maps, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || total >= kMapLimit)
            break;
        out.Write(buffer, static_cast<std::size_t>(n));
        total += static_cast<std::size_t>(n);
    }
    ::close(maps);
}

void OnFault(int signal, siginfo_t* info, void* context)
{
    int which = 0;
    while (which < kSignalCount && kSignals[which] != signal)
        ++which;
    if (which == kSignalCount)
        return;
    // The signal's own way from here on, whatever happens in the report: a
    // fault of the processor goes to the handler that was there before (a
    // sanitizer's report), a signal sent (abort, kill) ends the program.
    const bool sent = info == nullptr || info->si_code <= 0 || signal == SIGABRT;
    struct sigaction restore = g_previous[which];
    if (sent || restore.sa_handler == SIG_IGN) {
        restore = {};
        restore.sa_handler = SIG_DFL;
        sigemptyset(&restore.sa_mask);
    }
    ::sigaction(signal, &restore, nullptr);
    if (g_reporting == 0) {
        g_reporting = 1;
        SOut out;
        out.fd[0] = g_path[0] != '\0' ? ::open(g_path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
        out.fd[1] = STDERR_FILENO;
        out.Text("\nKalvix ended on signal ");
        out.Number(static_cast<unsigned>(signal), 10);
        out.Text(" (");
        out.Text(kSignalNames[which]);
        out.Text("), code ");
        const int code = info != nullptr ? info->si_code : 0;
        if (code < 0) {
            out.Text("-");
            out.Number(static_cast<unsigned>(-code), 10);
        } else {
            out.Number(static_cast<unsigned>(code), 10);
        }
        out.Text(", address ");
        out.Hex(info != nullptr ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0);
        out.Text(", process ");
        out.Number(static_cast<unsigned>(::getpid()), 10);
        out.Text(", ");
        WriteTime(out);
        out.Text("\n");
        std::uintptr_t stack = 0;
        WriteRegisters(out, context, stack);
        std::uintptr_t words[kStackWords];
        const int read = ReadWords(stack, words, kStackWords);
        if (read > 0) {
            out.Text("stack words:");
            for (int i = 0; i < read; ++i) {
                out.Text(i % 4 == 0 ? "\n  " : " ");
                out.Hex(words[i]);
            }
            out.Text("\n");
        }
        void* frames[kFrames];
        const int count = ::backtrace(frames, kFrames);
        out.Text("backtrace:\n");
        for (int f : out.fd)
            if (f >= 0)
                ::backtrace_symbols_fd(frames, count, f);
        out.Text("memory map:\n");
        WriteMemoryMap(out);
        out.Text("end of report\n");
        if (out.fd[0] >= 0)
            ::close(out.fd[0]);
    }
    // A fault of the processor comes again when the handler returns and now
    // meets the handler that was there before (the system's end, a
    // sanitizer's report); a signal sent is sent again.
    if (sent)
        ::raise(signal);
}

} // namespace

bool InstallCrashReport(const std::string& path)
{
    if (path.size() >= sizeof g_path)
        return false;
    std::memcpy(g_path, path.c_str(), path.size() + 1);
    if (g_installed)
        return true;
    // The stack walker loads its library on first use: not in the handler.
    void* warm[2];
    ::backtrace(warm, 2);
    if (::pipe2(g_probe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_probe[0] = g_probe[1] = -1;
    stack_t alternate = {};
    alternate.ss_sp = g_altStack;
    alternate.ss_size = sizeof g_altStack;
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    bool all = true;
    for (int i = 0; i < kSignalCount; ++i)
        if (::sigaction(kSignals[i], &action, &g_previous[i]) != 0)
            all = false;
    g_installed = true;
    return all;
}

}  // namespace kalvix::win
