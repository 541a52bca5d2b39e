/*
 * Decides which diagnostic view a key gesture asks for, tests for the bottom left corner of a
 * window, and prepares the texts for the stop reason and the debug log. The functions share no
 * state and take the run as const. The summary is built line by line, and a part the run has no
 * data for is left out.
 */
#include "kalvix/dialogs/runfile/run_diagnostics.h"

#include "kalvix/foundation/string_table.h"
#include "kalvix/logger/rax21.h"
#include "kalvix/model/run/records/audit_trail_extra.h"
#include "kalvix/model/run/vekfile.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace run_diagnostics {

namespace {

constexpr unsigned kLoggerSerialFormat = 134;   // "Logger #%s"
constexpr int kDidNotTriggerFlag = 3;

std::string Printf(const char* format, int a, int b)
{
    // Longer results would be cut to 63 characters; the short version formats used here stay well
    // below that.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// A "." between two digits becomes the separator.
std::string WithSeparator(std::string text, char separator)
{
    // The loop leaves out the first and last characters, so both neighbours exist. Adding to the
    // index rather than subtracting from the size keeps an empty text from wrapping round. "8.012"
    // with a comma becomes "8,012".
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
            std::isdigit(static_cast<unsigned char>(text[i + 1])))
            text[i] = separator;
    return text;
}

// The serial number in the logger text (after the prefix string 134 puts
// before it), as a 16-bit number; false without one.
bool LoggerSerialNumber(const CVekfile& run, unsigned short& number)
{
    std::string prefix = LoadStringText(kLoggerSerialFormat);
    const std::size_t placeholder = prefix.find("%s");
    if (placeholder != std::string::npos)
        prefix.erase(placeholder);
    const std::string text = run.GetLoggerName().str();
    const std::size_t at = prefix.empty() ? std::string::npos : text.find(prefix);
    // If the prefix is empty or not found, the digits have to begin at the start of the text. With
    // the prefix "Logger #", the text "Logger #1234" gives 1234.
    std::size_t i = at == std::string::npos ? 0 : at + prefix.size();
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return false;
    unsigned long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    // Only the low 16 bits are kept, to match the width of the logger number it is compared with:
    // 70000 becomes 4464. The output stays untouched when false is returned.
    number = static_cast<unsigned short>(value);
    return true;
}

// For a type not listed here the summary has no radio lines, even if the run carries telemetry
// parameters.
bool CarriesTransmitter(int loggerType)
{
    switch (loggerType) {
    case 10: case 15: case 16: case 22: case 23: case 25: case 26: return true;
    default: return false;
    }
}

}  // namespace

// The order of the tests is the priority when several keys are set: shift wins over all others,
// and control counts only if neither tapped key does.
EDiagnosticView ChooseDiagnosticView(const SGestureKeys& keys)
{
    if (keys.shift)
        return EDiagnosticView::stopReasonSummary;
    if (keys.altTapped)
        return EDiagnosticView::configurationBytes;
    if (keys.downTapped)
        return EDiagnosticView::debugLogBytes;
    if (keys.control)
        return EDiagnosticView::loggerStatistics;
    return EDiagnosticView::none;
}

bool IsInCornerZone(int x, int y, int clientBottom)
{
    // With a client bottom of 600 the zone covers x from 1 to 39 and y from 561 to 599.
    return x >= 1 && x <= 39 && y > clientBottom - 40 && y < clientBottom;
}

CString BuildStopReasonSummary(const CVekfile& run, char decimalSeparator, const CString& probeTypesText)
{
    char first[160];
    // The temporary string behind the stop reason lives until the end of this statement, so its
    // pointer must not be kept beyond the call.
    std::snprintf(first, sizeof first, "Last Error = %u, Stop Reason = %s",
                  static_cast<unsigned>(run.GetStatusWord()), CVekfile::StopReasonText(run.GetStopReason()).GetString());
    std::string text = first;
    if (const CVersionInfo* version = run.GetVersionInfo()) {
        // A negative major number suppresses its line. The minor number is padded to three digits
        // here and to two for the firmware, so 8 and 12 read "8.012" and "8.12".
        if (version->m_nLastMajor >= 0)
            text += "\nLast Saved with Zentrio v" +
                    WithSeparator(Printf("%d.%03d", version->m_nLastMajor, version->m_nLastMinor), decimalSeparator);
        if (version->m_nFirmwareMajor >= 0)
            text += "\nFirmware v" + WithSeparator(Printf("%d.%02d", version->m_nFirmwareMajor,
                                                          version->m_nFirmwareMinor), decimalSeparator);
    }
    text += CVekfile::NoiseRejectionText(run.GetNoiseRejection()).str();
    const CRax21* radio = run.m_pTelemetryParameters;
    if (run.IsTelemetryRun() && CarriesTransmitter(run.GetLoggerType()) && radio) {
        const unsigned short stored = run.GetLoggerNumber();
        // Channels above 39 get no channel or frequency line. The hardwired text needs a serial
        // number that can be read from the logger text and equals the stored number; otherwise the
        // other text is used.
        if (radio->m_nChannel > 39) {
            unsigned short serial = 0;
            text += LoggerSerialNumber(run, serial) && serial == stored ? "\nHardwired telemetry"
                                                                         : "\nCorvane telemetry";
        } else {
            double frequency = 0;
            radio->GetChannelFrequency(&frequency);
            char line[96];
            std::snprintf(line, sizeof line, "\nRax21 channel %d, freq %.4f", radio->m_nChannel, frequency);
            text += line;
            // The two bytes change places for display: 0x1234 becomes 0x3412 and prints as 13330.
            const unsigned swapped = static_cast<unsigned>(((stored & 0xFF) << 8) | (stored >> 8));
            std::snprintf(line, sizeof line, "\nRax21 TX %u", swapped);
            text += line;
            if (run.GetTelemetryRxCount() > 0) {
                text += "\nRX ";
                for (int i = 0; i < run.GetTelemetryRxCount(); ++i)
                    text += std::to_string(run.GetTelemetryRx(i)) + " ";
            }
            if (radio->m_nInterleaveCount != 0)
                text += "\nNumber of Interleaves = " + std::to_string(radio->m_nInterleaveCount);
        }
    }
    // This test stands outside the telemetry block, so the line can appear for runs without a
    // radio as well.
    if (run.IsRunFlagSet(kDidNotTriggerFlag))
        text += "\nYour logger did not trigger.";
    if (!probeTypesText.IsEmpty())
        text += "\nProbe Types: " + probeTypesText.str();
    return CString(text);
}

std::string DebugLogClipboardText(const std::vector<unsigned char>& bytes)
{
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = static_cast<char>(bytes[i]);
        // A zero byte inside the log would end the text early for a reader of zero-terminated
        // text, so it becomes "?". Only a zero in the last position passes, to be removed after
        // the loop.
        if (c == '\0' && i + 1 < bytes.size())
            c = '?';
        // The test looks at the output written so far, so an existing "\r\n" stays as it is and a
        // lone "\n" gains its "\r".
        if (c == '\n' && (text.empty() || text.back() != '\r'))
            text += '\r';
        text += c;
    }
    // The last zero byte ends the text.
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

}  // namespace run_diagnostics
