#pragma once
// What the program leaves behind when it ends on a fault of its own (a bad
// pointer, a call through a destroyed object, an abort): a few lines that
// name the signal, the address it faulted at, where the processor was, the
// words on top of the stack (the caller's return address is the first one
// when a call went to a bad address, where the stack cannot be walked), the
// stack as far as it can be walked and the process's memory map, so that the
// addresses can be placed in the program that was running. Written to the
// report file (appended to: every end kept) and to standard error; then the
// signal takes its course as it would have without the report: a fault of
// the processor meets the handler there was before (the system's end of the
// program with its core file, or a sanitizer's own report), a signal sent to
// the program (abort, kill) ends it as that signal does.

#include <string>

namespace kalvix::win {

// The report's file name in the folder the program writes its own files in.
inline constexpr const char* kCrashReportFileName = "Kalvix-crash.txt";

// Installs the report for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT,
// written to path (in the system's form). Call once, early in main; a
// second call only changes the path. False when the handlers could not be
// installed.
bool InstallCrashReport(const std::string& path);

}  // namespace kalvix::win
