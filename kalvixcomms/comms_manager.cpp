// The service program's connection and packet exchange: choosing and opening
// a transport, the link check, one command and its answer with retries and
// busy polling, and the frame search in the transport's ring buffer.
#include "kalvixcomms/comms_manager.h"

#include "kalvix/comms/bluetooth/bluetooth_comms.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/ring_buffer.h"
#include "kalvix/comms/transport/serial_port.h"
#include "kalvix/comms/usb/usb_comms.h"
#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/comms/vek21/vek21_packet.h"
#include "kalvix/comms/vek21/vek21_protocol.h"
#include "kalvix/foundation/debug_trace.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace kalvixcomms {

namespace {

constexpr unsigned char kXon = 0x11;
// Number of bytes the ring buffer must exceed before ReceivePacket looks for a frame once more
// after its deadline.
constexpr int kLateFrameThreshold = 17;

// A sum that would overflow becomes the largest value, so a huge wait stays a long one instead of
// wrapping into the past.
ULONGLONG DeadlineAfter(ULONGLONG milliseconds)
{
    const ULONGLONG now = GetTickCount64();
    return milliseconds > ULLONG_MAX - now ? ULLONG_MAX : now + milliseconds;
}

// The caller owns the new object; Connect hands it to m_transport. A value other than the USB or
// Bluetooth choice gives the serial transport.
CLowLevelComms* MakeProgramTransport(int selected)
{
    switch (selected) {
    case kSelectUsb:
        return new CLowLevelUSBComms();
    case kSelectBluetooth:
        return new CLowLevelBluetoothComms();
    default:
        return new CLowLevelComms();
    }
}

// The type letter follows the opening character, so a frame needs at least two bytes before it can
// be tested.
bool IsAnswerFrame(const char* frame, int length)
{
    return length > 1 && (frame[1] == 'R' || frame[1] == 'Q');
}

}  // namespace



int CCommsManager::ShowMessage(const char* text, unsigned type)
{
    // Without a handler nothing is shown and 0 is returned.
    return m_showMessage ? m_showMessage(CString(text), type) : 0;
}

void CCommsManager::Trace(const char* text)
{
    // Passing the text as an argument keeps a percent sign in it from being read as a format.
    DebugTrace("%s", text);
}

// ------------------------------------------------------------- connection

void CCommsManager::SelectTransport(int portNumber, int transportChoice, BOOL warn)
{
    m_portInformation.SetPort(portNumber);
    m_portInformation.SetCommunicationSettings(9600, 0, 1, 0, 8, 1);
    // A port the technician named is the one every tool uses, whatever
    // transport it would otherwise prefer.
    int selected = kSelectSerial;
    // Choice 1 forces USB, and choice 0 takes USB when a logger is attached and serial otherwise.
    // Another value means serial. No branch here picks Bluetooth.
    if (m_serialPortNamed) {
        selected = kSelectSerial;
    } else if (transportChoice == 1) {
        selected = kSelectUsb;
    } else if (transportChoice == 0) {
        // When m_usbPresent is set, it replaces the real device check.
        const bool attached = m_usbPresent ? m_usbPresent() : IsLoggerAttached();
        if (attached) {
            selected = kSelectUsb;
        } else if (warn && !m_serialNoticeGiven) {
            // Connect tests the same flag, so after this notice it does not also announce the
            // serial connection.
            m_serialNoticeGiven = true;
            ShowMessage("Vek21 USB Logger NOT Available.", 0);
        }
    }
    // The mode word carries the choice onward: Connect picks the transport by it, and PingLogger
    // uses it to decide on the XON byte.
    m_portInformation.SetModeWord(selected);
    m_transportChoice = transportChoice;
    m_abort = 0;
    m_doubleTimeoutOnce = 0;
}

BOOL CCommsManager::Connect(const CString& deviceName, BOOL showMessages)
{
    // The old transport goes before a new one is made, so two never exist side by side and a port
    // can be opened again.
    m_transport.reset();
    m_abort = 0;
    m_lastError = kNoError;
    const int selected = m_portInformation.GetModeWord();
    // Mixing a member with a newly built factory makes the conditional yield a temporary; binding
    // it to a const reference keeps it alive to the end of the function.
    const TransportFactory& make = m_makeTransport ? m_makeTransport : TransportFactory(MakeProgramTransport);
    BOOL opened = FALSE;
    if (selected == kSelectUsb || selected == kSelectBluetooth) {
        if (selected == kSelectBluetooth && showMessages)
            ShowMessage("Connecting using Bluetooth.", 0);
        m_transport.reset(make(selected));
        if (m_transport) {
            m_transport->SetupCommunicationsPort(9600, 0, 0, 0, 8, 2);
            // The transport gets the address of m_abort rather than its value, so a change made
            // while it is connecting is visible to it.
            opened = m_transport->Connect(1, 0, m_transportChoice, deviceName.GetString(), &m_abort) ? TRUE : FALSE;
        }
    } else {
        if (showMessages && !m_serialPortNamed && !m_serialNoticeGiven) {
            m_serialNoticeGiven = true;
            ShowMessage("Connecting using Serial.", 0);
        }
        m_transport.reset(make(kSelectSerial));
        if (m_transport) {
            const CPortInformation& port = m_portInformation;
            m_transport->SetupCommunicationsPort(port.GetBaudRate(), port.GetAutobauding(), port.GetBinary(),
                                                 port.GetStopBits(), port.GetByteSize(), port.GetFlowControl());
            opened = m_transport->Connect(port.GetPort(), 0, 0, nullptr, &m_abort) ? TRUE : FALSE;
            if (opened)
                PumpMessages();
            else
                AdviseOnSerialAccess(port.GetPort());
        }
    }
    // An open port is not enough: the logger must also answer the query. A failed ping leaves
    // m_transport in place until Disconnect or the next Connect, so IsConnected alone does not
    // prove that a logger answered.
    const BOOL answered = opened && PingLogger();
    if (!answered)
        m_lastError = kConnectFailed;
    return answered;
}

void CCommsManager::AdviseOnSerialAccess(int port)
{
    // A port this user may not open: said once a session, with how to
    // join the port's group; a port another program holds (the main
    // program's live session): said at every attempt, naming the holder,
    // which may have let it go by the next. The retry question follows as
    // for any port.
    if (!m_transport)
        return;
    // The low 16 bits of the transport's error are read as an errno value, which is what makes the
    // comparison with EBUSY work.
    const int openError = static_cast<int>(m_transport->GetLastErrorCode() & 0xFFFF);
    const bool held = openError == EBUSY;
    if (m_accessAdviceGiven && !held)
        return;
    const std::string advice = SerialAccessAdvice(SerialDevicePath(port), openError);
    // No text for this error means no message, and the once-a-session advice is not used up.
    if (advice.empty())
        return;
    // A busy port leaves the flag as it was, so a later permission problem can still be explained.
    m_accessAdviceGiven = m_accessAdviceGiven || !held;
    ShowMessage(advice.c_str(), 0x30);
}

void CCommsManager::Disconnect()
{
    m_transport.reset();
}

BOOL CCommsManager::IsConnected() const
{
    return m_transport && m_transport->IsConnected() ? TRUE : FALSE;
}

BOOL CCommsManager::PingLogger()
{
    if (!IsConnected())
        return FALSE;
    // XON releases a peer that software flow control has paused. The result of sending it is
    // ignored because the query below decides whether the logger is there.
    if (m_portInformation.GetModeWord() != kSelectUsb) {
        const char xon = static_cast<char>(kXon);
        m_transport->SendPacket(&xon, 1);
    }
    unsigned char text[] = "[QXXXX]]";
    // The length 8 leaves out the string's terminating zero.
    CVek21Command query(text, 8, 1);
    CVek21Response answer;
    int error = 0;
    // Up to three attempts are made. ReceivePacket also lets 'R' frames through, so the type is
    // checked again here.
    return ExchangePackets(query, answer, error, TRUE) && answer.IsValid() && answer.GetType() == 'Q' ? TRUE
                                                                                                      : FALSE;
}

// ------------------------------------------------------------ the exchange

BOOL CCommsManager::SendPacket(CVek21Command& command, int& error)
{
    // Failures leave kNothingDone, which ExchangePackets reports as kNotSent. Here kAnswered means
    // just that the bytes were handed over.
    error = kNothingDone;
    if (!IsConnected())
        return FALSE;
    // An empty result means there is nothing to put on the wire, so it is treated as a failed
    // send.
    const std::vector<unsigned char> wire = Vek21EscapeForSend(&command);
    if (wire.empty())
        return FALSE;
    if (!m_transport->SendPacket(reinterpret_cast<const char*>(wire.data()), static_cast<int>(wire.size())))
        return FALSE;
    error = kAnswered;
    return TRUE;
}

BOOL CCommsManager::ExtractFrame(CRingBuffer* ring, char** frame, int* length)
{
    // Both outputs are cleared first, so after FALSE the caller holds no stale pointer or length.
    // After TRUE the caller owns the array and must release it with delete[].
    if (frame != nullptr)
        *frame = nullptr;
    if (length != nullptr)
        *length = 0;
    std::vector<unsigned char> bytes;
    long found = 0;
    if (frame == nullptr || length == nullptr ||
        !CVek21Protocol::LookForPacketInRingBuffer(ring, &bytes, &found, 0, nullptr) || found <= 0)
        return FALSE;
    *frame = new char[static_cast<size_t>(found)];
    std::memcpy(*frame, bytes.data(), static_cast<size_t>(found));
    *length = static_cast<int>(found);
    return TRUE;
}

BOOL CCommsManager::ReceivePacket(CVek21Packet& packet, int& error)
{
    if (!IsConnected())
        return FALSE;
    error = kNothingDone;
    // A negative timeout counts as 0, which makes the deadline now and skips the waiting loops.
    const ULONGLONG deadline = DeadlineAfter(static_cast<ULONGLONG>(std::max(m_transport->GetPacketTimeout(), 0)));
    // Transports without a ring buffer deliver whole packets through GetPacket; the others fill
    // the ring, and frames have to be searched for below.
    if (!m_transport->UsesRingBuffer()) {
        std::vector<char> buffer(kPacketBufferSize);
        m_transport->SetPacketLength(kPacketBufferSize);
        while (GetTickCount64() < deadline) {
            int count = 0;
            if (m_transport->GetPacket(buffer.data(), &count, 0, nullptr, 0) == 1 && count > 0) {
                packet.SetPacket(reinterpret_cast<unsigned char*>(buffer.data()), count, 1);
                error = kAnswered;
                return TRUE;
            }
            // A false result means an abort or a stopped message pump, reported as kWaitStopped to
            // keep it apart from a timeout.
            if (!PumpMessages()) {
                error = kWaitStopped;
                return FALSE;
            }
            Sleep(35);
        }
        error = kNoFrame;
        return FALSE;
    }
    CRingBuffer* ring = m_transport->GetRingBuffer();
    // Takes frames out of the ring until one is an answer. Frames of other types are dropped on
    // the way, and each array is freed here whether it was used or not.
    auto takeAnswer = [&]() {
        char* frame = nullptr;
        int length = 0;
        while (ExtractFrame(ring, &frame, &length)) {
            const bool answer = IsAnswerFrame(frame, length);
            if (answer)
                packet.SetPacket(reinterpret_cast<unsigned char*>(frame), length, 1);
            delete[] frame;
            if (answer)
                return true;
        }
        return false;
    };
    while (GetTickCount64() < deadline) {
        if (takeAnswer()) {
            error = kAnswered;
            return TRUE;
        }
        if (!PumpMessages()) {
            error = kWaitStopped;
            return FALSE;
        }
        Wait(kReceivePollMs);
    }
    error = kNoFrame;
    // The last wait can run past the deadline while a frame comes in, so the ring is searched once
    // more before giving up.
    if (ring != nullptr && ring->GetCount() > kLateFrameThreshold && takeAnswer()) {
        error = kAnswered;
        return TRUE;
    }
    return FALSE;
}

BOOL CCommsManager::ReceiveAcceptable(CVek21Response& answer, int& error)
{
    CVek21Packet raw;
    int status = 0;
    if (!ReceivePacket(raw, status)) {
        // Timeout, abort and lost connection all become kNoAnswer at this level.
        error = kNoAnswer;
        return FALSE;
    }
    // Unescaping has to come before SetPacket, so that the response is built from the plain bytes.
    Vek21Unescape(&raw);
    answer.SetPacket(raw.GetPacket(), raw.GetPacketLength(), 1);
    return TRUE;
}

BOOL CCommsManager::ExchangePackets(CVek21Command& command, CVek21Response& answer, int& error, BOOL retry)
{
    if (!m_transport)
        return FALSE;
    error = kNothingDone;
    int attempts = retry ? 3 : 1;
    if (!m_transport->IsConnected() || !command.IsValid())
        return FALSE;
    const bool quick = command.GetType() == 'Q';
    int timeout = quick ? kQuickTimeoutMs : kCommandTimeoutMs;
    // The doubling is used up by one exchange. The timeout is set once below, so it also covers
    // that exchange's retries and busy polls.
    if (m_doubleTimeoutOnce) {
        timeout *= 2;
        m_doubleTimeoutOnce = 0;
    }
    m_transport->SetPacketTimeout(timeout);

    bool success = false;
    // Set when a frame arrives but is incomplete. Unlike a missing answer, this ends the exchange
    // at once without using the remaining attempts.
    bool invalid = false;
    while (!success && !invalid && attempts > 0) {
        Trace("Sending Command: \r\n");
        int status = 0;
        CVek21Response first;
        if (!SendPacket(command, status)) {
            error = kNotSent;
            --attempts;
        } else if (!ReceiveAcceptable(first, error)) {
            --attempts;
        } else if (!Vek21IsCompleteFrame(&first)) {
            error = kUnacceptableAnswer;
            invalid = true;
        } else {
            CVek21Response last = first;
            bool polled = false;
            bool pollFailed = false;
            // Status 'B' means the logger is still busy with the command. It is asked again with
            // STAT after each pause instead of being sent the command a second time.
            while (last.GetStatus() == 'B' && !m_abort) {
                Wait(kBusyPollMs);
                if (m_abort)
                    break;
                CVek21Command poll("STAT", 'R', 0, nullptr);
                Trace("Sending Command: \r\n");
                if (!SendPacket(poll, status)) {
                    error = kNotSent;
                    --attempts;
                    // A failed poll costs one attempt, and the outer loop then sends the original
                    // command again if any are left.
                    pollFailed = true;
                    break;
                }
                polled = true;
                CVek21Response next;
                if (!ReceiveAcceptable(next, error)) {
                    --attempts;
                    pollFailed = true;
                    break;
                }
                if (!Vek21IsCompleteFrame(&next)) {
                    error = kUnacceptableAnswer;
                    invalid = true;
                    break;
                }
                last = next;
            }
            if (!pollFailed && !invalid) {
                if (polled) {
                    // After polling, the result of the original command is unpacked from the last
                    // STAT answer; if that does not work, the STAT answer itself is taken.
                    if (!answer.ExtractDelayedResponse(last))
                        answer = last;
                } else {
                    answer = first;
                }
                error = kAnswered;
                // An answer naming another command uses up an attempt, while 'Q' queries are
                // exempt from the name check. `error` is already kAnswered by then, so callers
                // must go by the return value.
                if (quick || answer.GetResponseName() == command.GetCommandName())
                    success = true;
                else
                    --attempts;
            }
        }
        // Clears what the failed attempt left behind, so a late answer to it is not taken for the
        // answer to the next one.
        if (!success && !invalid && attempts > 0)
            m_transport->Purge(0);
    }
    return success ? TRUE : FALSE;
}

// ------------------------------------------------------------------ waits

BOOL CCommsManager::PumpMessages()
{
    ICommsMessagePump* pump = CommsMessagePump();
    // Without a pump there are no messages to handle, and m_abort alone decides the result.
    if (pump != nullptr) {
        while (!m_abort && pump->HasWaitingMessage()) {
            if (!pump->PumpWaitingMessage())
                return FALSE;
        }
    }
    return m_abort ? FALSE : TRUE;
}

void CCommsManager::Wait(unsigned milliseconds, const int* stop)
{
    const ULONGLONG end = DeadlineAfter(milliseconds);
    for (;;) {
        // Checked before the clock, so messages are pumped at least once even for a wait of 0. The
        // early return is not reported, which is why the busy loop tests m_abort again after
        // waiting.
        if ((stop != nullptr && *stop) || m_abort || !PumpMessages())
            return;
        if (GetTickCount64() >= end)
            return;
        // A short sleep keeps the loop from using a whole processor while it still reacts quickly
        // to an abort.
        Sleep(1);
    }
}

}  // namespace kalvixcomms
