#pragma once
// CLoggerDumpReader: reads a 21-series logger into a logger dump through the
// communications manager: every file of a file-system logger (types 23, 24
// and 26; the folders "/Logger" and "/RunNN" of its root), the upper half
// of the main memory ("MainProcessorUpperHalf", types 23 to 26) and the
// external flash ("ExternalFlash", types 10, 15 to 20, 22 and 25). Progress
// is reported in percent of the whole, each part in its own window of it.

#include "kalvix/logger/logger_dump.h"

#include <functional>
#include <memory>
#include <string>

class CCommsManager;

class CLoggerDumpReader
{
public:
    // The percentage of the whole, and the status text to show (a string
    // id; 0 keeps the text).
    using ProgressHandler = std::function<void(double percent)>;
    using StatusHandler = std::function<void(unsigned stringId)>;
    // Between files: lets pending window messages run.
    using PauseHandler = std::function<void()>;

    static constexpr unsigned kListingString = 2020;
    static constexpr unsigned kMemoryScanString = 2021;
    static constexpr unsigned kMemoryReadString = 2022;

    CLoggerDumpReader(CCommsManager* manager, int loggerType, int firmwareMajor, int firmwareMinor);

    void SetProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }
    void SetStatusHandler(StatusHandler handler) { m_status = std::move(handler); }
    void SetPauseHandler(PauseHandler handler) { m_pause = std::move(handler); }
    // Asked before each step; true stops the dump.
    void SetCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }

    // Builds a new dump; false when a listing, a file or the last memory
    // read failed (the dump then holds what was read).
    bool Read();
    std::unique_ptr<CLoggerDump> TakeDump() { return std::move(m_dump); }
    const CLoggerDump* GetDump() const { return m_dump.get(); }

    // The progress window the next reports fall in.
    void SetWindow(double start, double end)
    {
        m_windowStart = start;
        m_windowEnd = end;
    }
    double GetWindowStart() const { return m_windowStart; }
    double GetWindowEnd() const { return m_windowEnd; }
    // A part's percentage through the window.
    void Report(double percent);
    // The memory reads' progress (code 1: percent; code 3: the scan's two
    // flags).
    void ReportMemory(int code, double value, long long first, long long second);

private:
    bool ReadFiles();
    bool ReadMemoryArea(int area, const std::string& topic, const CString& fileName, bool upperHalf);
    bool Cancelled() const { return m_cancelled && m_cancelled(); }

    CCommsManager* m_pManager;
    int m_loggerType;
    int m_firmwareMajor;
    int m_firmwareMinor;
    double m_windowStart = 0.0;
    double m_windowEnd = 100.0;
    std::unique_ptr<CLoggerDump> m_dump;
    ProgressHandler m_progress;
    StatusHandler m_status;
    PauseHandler m_pause;
    std::function<bool()> m_cancelled;
};
