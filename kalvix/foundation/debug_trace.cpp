#include "kalvix/foundation/debug_trace.h"

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/system_path.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Created on first use; the initialisation of a function-local static is
// itself thread-safe, so two threads can never create two locks.
std::recursive_mutex& TraceLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int g_flags = kTraceToDebugger;
int g_traceFile = -1;
DebugOutputSink g_sink = nullptr;
bool g_closeAtExitRegistered = false;

void DefaultSink(const char* text)
{
    static const bool enabled = [] {
        const char* value = std::getenv("KALVIX_DEBUG_OUTPUT");
        return value && *value;
    }();
    if (enabled)
        std::fputs(text, stderr);
}

void ToDebugger(const char* text)
{
    DebugOutputSink sink = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(TraceLock());
        sink = g_sink;
    }
    (sink ? sink : DefaultSink)(text);
}

void WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;  // the trace never fails its caller
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void CloseTraceFileLocked()
{
    if (g_traceFile >= 0) {
        ::close(g_traceFile);
        g_traceFile = -1;
    }
}

} // namespace

void DebugTraceRaw(const char* format, ...)
{
    if (!format)
        return;
    std::lock_guard<std::recursive_mutex> guard(TraceLock());

    // One byte is kept free for the CR that a final LF may need.
    char line[kDebugTraceBufferSize] = {};
    va_list args;
    va_start(args, format);
    const int printed = std::vsnprintf(line, sizeof(line) - 1, format, args);
    va_end(args);
    if (printed < 0)
        return;

    if (g_flags & kTraceToDebugger)
        (g_sink ? g_sink : DefaultSink)(line);

    if ((g_flags & kTraceToFile) && g_traceFile >= 0) {
        std::size_t length = std::strlen(line);
        if (length > 1 && line[length - 1] == '\n' && line[length - 2] != '\r') {
            line[length - 1] = '\r';
            line[length] = '\n';
            line[length + 1] = '\0';
            ++length;
        }
        WriteAll(g_traceFile, line, length);
    }
}

int SetDebugTraceFlags(int flags)
{
    std::lock_guard<std::recursive_mutex> guard(TraceLock());
    g_flags = flags;
    return 1;
}

int GetDebugTraceFlags()
{
    std::lock_guard<std::recursive_mutex> guard(TraceLock());
    return g_flags;
}

void SetDebugOutputSink(DebugOutputSink sink)
{
    std::lock_guard<std::recursive_mutex> guard(TraceLock());
    g_sink = sink;
}

int OpenDebugTraceFile(const char* path, int append)
{
    std::lock_guard<std::recursive_mutex> guard(TraceLock());
    CloseTraceFileLocked();
    if (!path || !*path)
        return 0;
    // Not truncated before the lock is held, so a refused open empties
    // nothing that another process is writing.
    const int fd = kalvix::afx::OpenPath(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_DSYNC | (append ? O_APPEND : 0), 0644);
    if (fd < 0)
        return 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (!append && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return 0;
    }
    g_traceFile = fd;
    if (!g_closeAtExitRegistered) {
        std::atexit(CloseDebugTraceFile);
        g_closeAtExitRegistered = true;
    }
    return 1;
}

void CloseDebugTraceFile()
{
    std::lock_guard<std::recursive_mutex> guard(TraceLock());
    CloseTraceFileLocked();
}

// ---------------------------------------------------------------------------

namespace {

enum class DumpTarget { File, Trace, Debugger };

DumpTarget ChooseTarget(CFile* file, int trace)
{
    if (file) {
        CFileStatus status;
        bool usable = false;
        try {
            usable = file->GetStatus(status) && !(status.m_attribute & CFile::readOnly);
        } catch (CException* e) {
            e->Delete();
        }
        if (usable)
            return DumpTarget::File;
    }
    return trace ? DumpTarget::Trace : DumpTarget::Debugger;
}

void WriteToFile(CFile* file, const std::string& text)
{
    try {
        file->Write(text.data(), static_cast<UINT>(text.size()));
    } catch (CException* e) {
        e->Delete();  // a dump never fails its caller
    }
}

void EmitLine(DumpTarget target, CFile* file, const std::string& line, const char* traceFormat)
{
    switch (target) {
    case DumpTarget::File:
        WriteToFile(file, line + "\r\n");
        break;
    case DumpTarget::Trace:
        DebugTraceRaw(traceFormat, line.c_str());
        break;
    case DumpTarget::Debugger:
        ToDebugger((line + "\n").c_str());
        break;
    }
}

void EmitClosingLine(DumpTarget target, CFile* file)
{
    switch (target) {
    case DumpTarget::File:
        WriteToFile(file, "\r\n");
        break;
    case DumpTarget::Trace:
        DebugTraceRaw("%s", "\r\n");
        break;
    case DumpTarget::Debugger:
        ToDebugger("\r\n");
        break;
    }
}

// Builds one dump line of count elements starting at element index offset.
// Each element is stride bytes wide and shown by its first byte.
std::string BuildLine(const unsigned char* first, int offset, int count, int stride, int charColumn)
{
    char piece[32];
    std::snprintf(piece, sizeof(piece), "%08lx [%08lx] ", static_cast<unsigned long>(offset),
                  static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(first) & 0xFFFFFFFFu));
    std::string line = piece;
    for (int i = 0; i < count; ++i) {
        std::snprintf(piece, sizeof(piece), "%02x ", first[i * stride]);
        line += piece;
    }
    if (charColumn) {
        for (int i = 0; i < count; ++i) {
            const unsigned char ch = first[i * stride];
            line += (ch >= 0x20 && ch <= 0x7E) ? static_cast<char>(ch) : '.';
        }
    }
    return line;
}

} // namespace

void DebugHexDump(const void* data, int length, int perLine, int charColumn, CFile* file, int trace)
{
    if (!data || length <= 0 || perLine < 1)
        return;
    const DumpTarget target = ChooseTarget(file, trace);
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (int offset = 0; offset < length; offset += perLine) {
        const int count = (length - offset < perLine) ? length - offset : perLine;
        EmitLine(target, file, BuildLine(bytes + offset, offset, count, 1, charColumn), "%s\r\n");
    }
    EmitClosingLine(target, file);
}

void DebugHexDumpWords(const std::uint32_t* data, int length, int perLine, int charColumn, CFile* file,
                       int trace)
{
    if (!data || length <= 0 || perLine < 1)
        return;
    const DumpTarget chosen = ChooseTarget(file, trace);
    // Without a file every line goes to the trace; the closing line follows
    // the trace flag.
    const DumpTarget lineTarget = (chosen == DumpTarget::File) ? DumpTarget::File : DumpTarget::Trace;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (int offset = 0; offset < length; offset += perLine) {
        const int count = (length - offset < perLine) ? length - offset : perLine;
        EmitLine(lineTarget, file,
                 BuildLine(bytes + static_cast<std::size_t>(offset) * 4, offset, count, 4, charColumn),
                 "%s\n");
    }
    EmitClosingLine(chosen, file);
}
