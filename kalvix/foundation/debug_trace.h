#pragma once
// The process-wide debug trace: printf-style lines that go to the debugger
// output and, when switched on, to a trace file. One lock serialises the
// formatting and output of every line, so lines of different threads never
// interleave. Each line is formatted into a 4096-byte buffer of its own;
// longer text is cut.
//
// A CString may be passed straight to a %s conversion.

#include "platform/afx/afxstring.h"

#include <cstdint>

class CFile;

enum DebugTraceFlag {
    kTraceToDebugger = 1,  // each line to the debugger output (default)
    kTraceToFile = 2,      // each line to the trace file, if one is open
};

constexpr int kDebugTraceBufferSize = 4096;

// One trace line; a null format does nothing. A text longer than one
// character that ends in a bare LF reaches the trace file with CR LF.
void DebugTraceRaw(const char* format, ...) __attribute__((format(printf, 1, 2)));

template <typename... Args>
void DebugTrace(const char* format, const Args&... args)
{
    // The format is the caller's literal (a trace without values still has
    // its %% read as %), passed on through this template.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-security"
#endif
    DebugTraceRaw(format, kalvix::afx::detail::FormatArg(args)...);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
}

// New output flags; returns 1.
int SetDebugTraceFlags(int flags);
int GetDebugTraceFlags();
// Opens (append: opens or creates and goes to the end; else creates or
// empties) the trace file, held exclusively and written through to disk.
// 1 when open, 0 otherwise (no file then). A null path gives 0.
int OpenDebugTraceFile(const char* path, int append);
void CloseDebugTraceFile();

// Where "the debugger output" goes. The default writes to stderr when the
// environment variable KALVIX_DEBUG_OUTPUT is set and non-empty, otherwise
// nowhere. Null restores the default.
using DebugOutputSink = void (*)(const char* text);
void SetDebugOutputSink(DebugOutputSink sink);

// Hexadecimal dump of length bytes, perLine to a line: "%08lx [%08lx] " of
// the offset and the address of the line's first byte, "%02x " per byte, and,
// with charColumn, the bytes as characters ('.' outside 0x20..0x7E). Lines go
// to the file (with CR LF) when one is given, writable and its status can be
// read; otherwise to the trace when trace is set; otherwise to the debugger
// output. A line holding only CR LF follows the last one.
void DebugHexDump(const void* data, int length, int perLine, int charColumn, CFile* file, int trace);
// The same for 32-bit elements that each hold one byte value (shown by the
// element's lowest-addressed byte); lengths count elements. Without a file,
// every line goes to the trace whatever the trace flag.
void DebugHexDumpWords(const std::uint32_t* data, int length, int perLine, int charColumn, CFile* file,
                       int trace);
