// The logger's plain-text command line: entered and left with fixed texts,
// commands sent as they are and the answer read line by line until the
// prompt comes back.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/foundation/debug_trace.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

namespace {

constexpr const char* kCommandLinePrompt = "cli:";
constexpr const char* kCommandLineFrameEnd = "[qzzzz]]";
constexpr int kCommandLineReadMs = 200;

std::string LowerCaseText(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool HoldsPrompt(const std::string& line)
{
    return LowerCaseText(line).find(kCommandLinePrompt) != std::string::npos;
}

}  // namespace

int CVek21Protocol::CLICommand(const char* command, int maximumLines, int timeoutMs, std::vector<std::string>* lines)
{
    DebugTrace("CVek21Protocol::CLICommand() called to send the command: %s\r\n", command ? command : "");
    return CommandLineExchange(FirstTransport(), command, maximumLines, timeoutMs, lines,
                               [] { PumpWaitingMessages(); });
}

int CVek21Protocol::CommandLineExchange(CLowLevelComms* transport, const char* command, int maximumLines,
                                        int timeoutMs, std::vector<std::string>* lines,
                                        const std::function<void()>& pump)
{
    if (transport == nullptr || !transport->IsConnected() || command == nullptr)
        return 0;
    std::vector<std::string> own;
    std::vector<std::string>& collected = lines != nullptr ? *lines : own;
    if (CRingBuffer* ring = transport->GetRingBuffer())
        ring->Discard(-1);
    collected.clear();
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(std::max(timeoutMs, 0));

    const int length = static_cast<int>(std::char_traits<char>::length(command));
    if (!transport->SendPacket(command, length)) {
        DebugTrace("CVek21Protocol::CLICommand() returning %d\r\n", 0);
        return 0;
    }
    std::string line;
    std::string lower;
    bool prompt = false;
    int counted = 0;
    while (GetTickCount64() < deadline && counted < maximumLines && !prompt) {
        const int waiting = transport->GetBytesAvailable();
        if (waiting > 0) {
            std::string bytes(static_cast<size_t>(waiting), '\0');
            const int got = transport->ReadWithSettings(waiting, bytes.data(), kCommandLineReadMs, nullptr, 1);
            for (int i = 0; i < got && !prompt; ++i) {
                const char c = bytes[static_cast<size_t>(i)];
                line += c;
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (lower.find(kCommandLinePrompt) != std::string::npos) {
                    collected.push_back(line);
                    line.clear();
                    lower.clear();
                    prompt = true;
                } else if (lower.find(kCommandLineFrameEnd) != std::string::npos || c == '\n') {
                    DebugTrace("CVek21Protocol::CLICommand() %d: %s\r\n", static_cast<int>(collected.size()),
                               line.c_str());
                    collected.push_back(line);
                    line.clear();
                    lower.clear();
                    if (++counted >= maximumLines)
                        break;
                }
            }
        }
        if (pump)
            pump();
        if (!prompt && counted < maximumLines && transport->GetBytesAvailable() == 0)
            Sleep(1);
    }
    if (!line.empty())
        collected.push_back(line);
    DebugTrace("CVek21Protocol::CLICommand() returned %d strings:\r\n", static_cast<int>(collected.size()));
    for (const std::string& text : collected)
        DebugTrace("%s\r\n", text.c_str());
    const int result = std::any_of(collected.begin(), collected.end(), HoldsPrompt) ? 1 : 0;
    DebugTrace("CVek21Protocol::CLICommand() returning %d\r\n", result);
    return result;
}

int CVek21Protocol::LoggerCLIMode(int enter)
{
    DebugTrace("CVek21Protocol::LoggerCLIMode() called. bEnter = %d\r\n", enter);
    const int result = enter ? CLICommand("[QSSSS]]\r", 4, 10000, nullptr) : CLICommand("\rbye\r", 0, 10000, nullptr);
    DebugTrace("CVek21Protocol::LoggerCLIMode() returning %d\r\n", result);
    return result;
}
