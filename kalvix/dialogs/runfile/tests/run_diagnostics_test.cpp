// The hidden service views: which gesture opens what, the stop-reason
// summary's lines and the debug log's clipboard text.
#include "kalvix/dialogs/runfile/run_diagnostics.h"
#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/run/vekfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace run_diagnostics_test {
namespace {

using namespace run_diagnostics;

// Turns the summary into a std::string, so that a failed check prints readable text. By default no
// probe types are given, and the summary then has no Probe Types line.
std::string Summary(const CVekfile& run, char separator = '.', const char* probeTypes = "")
{
    return BuildStopReasonSummary(run, separator, CString(probeTypes)).str();
}

TEST(StopReasonSummary, FirstLineAndNoiseRejection)
{
    CVekfile run(0);
    // 9 has no name of its own, so the summary falls back to Unknown with the number in brackets.
    run.m_nStopReason = 9;
    run.SetStatusWord(0);
    run.SetNoiseRejection(0);
    EXPECT_EQ(Summary(run), "Last Error = 0, Stop Reason = Unknown (9)\n50Hz Rejection");
    run.m_nStopReason = 1;
    run.SetStatusWord(0xFFFF);
    // 7 is neither 0 (50Hz) nor 1 (60Hz). The line stays and says the setting is unknown.
    run.m_nNoiseRejection = 7;
    EXPECT_EQ(Summary(run, '.', "K, T"),
              "Last Error = 65535, Stop Reason = Battery Flat\nUnknown noise rejection\nProbe Types: K, T");
    run.SetRunFlag(3, true);
    // Cutting at the last newline checks that the trigger line closes the summary, not merely that
    // it occurs.
    EXPECT_EQ(Summary(run).substr(Summary(run).rfind('\n')), "\nYour logger did not trigger.");
}

TEST(StopReasonSummary, VersionsTakeTheDecimalSeparator)
{
    CVekfile run(0);
    run.m_nStopReason = 0;
    run.SetNoiseRejection(1);
    auto* version = new CVersionInfo;
    version->m_nLastMajor = 5;
    version->m_nLastMinor = 3;
    version->m_nFirmwareMajor = 2;
    version->m_nFirmwareMinor = 7;
    // The old record is deleted before its pointer is overwritten. version goes on pointing at the
    // run's record, so the change to -1 further down reaches the next summary.
    delete run.m_pVersionInfo;
    run.m_pVersionInfo = version;
    // The minor numbers are padded to different widths: 3 becomes 003 for the program, 7 becomes
    // 07 for the firmware.
    EXPECT_EQ(Summary(run, '.'),
              "Last Error = 0, Stop Reason = Stop Button\nLast Saved with Zentrio v5.003\nFirmware v2.07\n60Hz Rejection");
    EXPECT_EQ(Summary(run, ','),
              "Last Error = 0, Stop Reason = Stop Button\nLast Saved with Zentrio v5,003\nFirmware v2,07\n60Hz Rejection");
    // A major number of -1 stands for no known version and drops the line.
    version->m_nLastMajor = -1;
    EXPECT_EQ(Summary(run, '.').find("Last Saved"), std::string::npos);
}

TEST(StopReasonSummary, TelemetryLines)
{
    CScopedStringTable strings({{134, "Logger #%s"}});
    CVekfile run(0);
    run.m_nStopReason = 0;
    run.SetNoiseRejection(0);
    run.m_bTelemetry = 1;
    run.m_nLoggerType = 16;
    // The id is shown with its two bytes swapped: 0x3412 is printed as 0x1234, which is 4660.
    run.SetLoggerNumber(0x3412);
    run.AddTelemetryReceiver(7);
    run.AddTelemetryReceiver(12);
    auto* radio = new CRax21;
    radio->m_nChannel = 3;
    radio->m_nInterleaveCount = 2;
    run.m_pTelemetryParameters = radio;
    const std::string text = Summary(run);
    EXPECT_NE(text.find("\nRax21 channel 3, freq "), std::string::npos) << text;
    EXPECT_NE(text.find("\nRax21 TX 4660\nRX 7 12 \nNumber of Interleaves = 2"), std::string::npos) << text;

    // Channels above 39: wired when the logger's serial number is the id.
    radio->m_nChannel = 40;
    // The name carries the unswapped id in decimal, 13330, so the two match. Logger #1 below does
    // not.
    run.SetLoggerName("Logger #13330");   // 0x3412
    EXPECT_NE(Summary(run).find("\nHardwired telemetry"), std::string::npos);
    run.SetLoggerName("Logger #1");
    EXPECT_NE(Summary(run).find("\nCorvane telemetry"), std::string::npos);
    // A logger type without a transmitter: no telemetry lines.
    run.m_nLoggerType = 13;
    EXPECT_EQ(Summary(run).find("telemetry"), std::string::npos);
}

TEST(DiagnosticGestures, ZoneAndKeys)
{
    // The corner zone of a client area 300 high.
    struct Case
    {
        int x, y;
        bool inside;
    };
    // Both edges are outside in each direction: x runs from 1 to 39, and y from 261 to 299 for a
    // height of 300.
    for (const Case& c : {Case{0, 280, false}, Case{1, 280, true}, Case{39, 280, true}, Case{40, 280, false},
                          Case{20, 260, false}, Case{20, 261, true}, Case{20, 300, false}})
        EXPECT_EQ(IsInCornerZone(c.x, c.y, 300), c.inside) << c.x << "," << c.y;

    // Keys are added and never released, so each step also shows which gesture wins over the
    // earlier ones.
    SGestureKeys keys;
    EXPECT_EQ(ChooseDiagnosticView(keys), EDiagnosticView::none);
    keys.control = true;
    EXPECT_EQ(ChooseDiagnosticView(keys), EDiagnosticView::loggerStatistics);
    keys.downTapped = true;
    EXPECT_EQ(ChooseDiagnosticView(keys), EDiagnosticView::debugLogBytes);
    keys.altTapped = true;
    EXPECT_EQ(ChooseDiagnosticView(keys), EDiagnosticView::configurationBytes);
    keys.shift = true;   // Shift with Ctrl: the summary
    EXPECT_EQ(ChooseDiagnosticView(keys), EDiagnosticView::stopReasonSummary);
}

TEST(DiagnosticGestures, DebugLogForTheClipboard)
{
    // The length is needed because the literal holds zero bytes; without it the string would end
    // after the a. The inner zero turns into a question mark, the last one is dropped, and an
    // existing CR LF is not doubled.
    const std::string raw("a\0b\nc\r\nd\n\0", 10);
    EXPECT_EQ(DebugLogClipboardText(std::vector<unsigned char>(raw.begin(), raw.end())), "a?b\r\nc\r\nd\r\n");
    EXPECT_EQ(DebugLogClipboardText({}), "");
}

}  // namespace
}  // namespace run_diagnostics_test
