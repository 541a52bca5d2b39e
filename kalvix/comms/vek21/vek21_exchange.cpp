// One command of the 21-series protocol and its response: send, wait, ride
// out a busy logger, check that the answer belongs to the command, retry.
#include "kalvix/comms/vek21/vek21_protocol.h"

#include "kalvix/foundation/debug_trace.h"

#include <string>

namespace {

void TraceVek21ExchangedFrame(const char* label, CVek21Packet& packet)
{
    DebugTrace("%s", label);
    CVek21Protocol::TraceFrameBytes(packet.GetPacket(), packet.GetPacketLength(), packet.GetPacketLength());
}

bool IsVek21QueryFrame(CVek21Packet& packet)
{
    return packet.GetPacketLength() == 8 && packet.GetType() == 'Q';
}

}  // namespace

int CVek21Protocol::ExchangePackets(CLowLevelComms* transport, CVek21Command& command, CVek21Response& response,
                                    int* error, int retry, int debugMask, CProtocolSupervisor* supervisor)
{
    int ignored = 0;
    int& err = error != nullptr ? *error : ignored;
    err = kVek21NotSent;
    int result = 0;
    m_bStaticCancelOperation = 0;
    if (transport == nullptr || !transport->IsConnected() || !command.IsValid())
        return 0;

    const bool query = IsVek21QueryFrame(command);
    int timeout = query ? kQueryTimeoutMs : kCommandTimeoutMs;
    if (transport->GetTransportKind() == kTransportBluetooth) {
        DebugTrace("Bluetooth so double timeout\n");
        timeout *= 2;
    } else if (m_bDoubleNextTimeout) {
        timeout *= 2;
    }
    m_bDoubleNextTimeout = 0;
    transport->SetPacketTimeout(timeout);

    int tries = retry ? 3 : 1;
    bool abort = false;
    while (!abort && tries > 0) {
        int status = 0;
        CVek21Packet scratch;
        CVek21Response answer;
        if (!SendFrame(transport, command, &status)) {
            err = kVek21SendFailed;
            --tries;
            if (!transport->IsConnected()) {
                DebugTrace("CVek21Protcol::ExchangePackets() - Send failed - No longer connected - abort command\n");
                abort = true;
            } else {
                DebugTrace("CVek21Protcol::ExchangePackets() - Send failed - retry command\n");
            }
        } else if (!ReceivePacket(transport, scratch, &status, debugMask, supervisor)) {
            err = kVek21NoResponse;
            --tries;
            if (status == kVek21ReceiveCancelled && m_bStaticCancelOperation) {
                err = kVek21Cancelled;
                abort = true;
            } else if (transport->IsConnected()) {
                DebugTrace("CVek21Protcol::ExchangePackets() - No response - retry command\n");
            } else {
                DebugTrace("CVek21Protcol::ExchangePackets() - No longer connected - abort command\n");
                abort = true;
            }
        } else {
            Vek21Unescape(&scratch);
            answer.SetPacket(scratch.GetPacket(), scratch.GetPacketLength(), 1);
            TraceVek21ExchangedFrame("ExchangePackets() ReceivePacket return:\n", answer);
            if (!Vek21IsCompleteFrame(&answer)) {
                err = kVek21InvalidResponse;
                TraceVek21ExchangedFrame("CVek21Protcol::ExchangePackets() - Invalid response - aborted\n", answer);
                abort = true;
            }
            bool delayed = false;
            while (!abort && answer.GetType() == 'R' && answer.GetStatus() == 'B' && !m_bStaticCancelOperation) {
                WaitPumping(kBusyPollMs);
                if (m_bStaticCancelOperation)
                    break;
                CVek21Command poll("STAT", 'R', 0, nullptr);
                DebugTrace("Sending Command: \r\n");
                TraceVek21ExchangedFrame("", poll);
                if (!SendFrame(transport, poll, &status)) {
                    err = kVek21SendFailed;
                    --tries;
                    DebugTrace("CVek21Protcol::ExchangePackets() - Send failed while busy waiting - retry command\n");
                    break;
                }
                CVek21Packet polled;
                if (!ReceivePacket(transport, polled, &status, debugMask, supervisor)) {
                    err = kVek21NoResponse;
                    --tries;
                    DebugTrace("CVek21Protcol::ExchangePackets() - No response while busy waiting - retry command\n");
                    break;
                }
                Vek21Unescape(&polled);
                answer.SetPacket(polled.GetPacket(), polled.GetPacketLength(), 1);
                TraceVek21ExchangedFrame("ReceivePacket return:\n", answer);
                if (!Vek21IsCompleteFrame(&answer)) {
                    err = kVek21InvalidResponse;
                    TraceVek21ExchangedFrame(
                        "CVek21Protcol::ExchangePackets() - Invalid response while busy waiting - aborted\n", answer);
                    abort = true;
                    break;
                }
                delayed = true;
            }
            if (!abort && m_bStaticCancelOperation) {
                // A cancel is neither an answer nor a failure to retry.
                DebugTrace("CVek21Protcol::ExchangePackets() - m_bStaticCancelOperation set to TRUE\n");
                err = kVek21Cancelled;
                result = 0;
                abort = true;
            } else if (!abort && !(answer.GetType() == 'R' && answer.GetStatus() == 'B')) {
                if (delayed) {
                    // The answer to the last poll carries the command's own
                    // response.
                    if (!response.ExtractDelayedResponse(answer))
                        response = answer;
                    DebugTrace("CVek21Protcol::ExchangePackets() - received a delayed response\n");
                } else {
                    response = answer;
                    DebugTrace("CVek21Protcol::ExchangePackets() - Received a response\n");
                }
                err = kVek21Answered;
                result = 1;
                if (!query) {
                    const std::string got = response.GetResponseName();
                    const std::string sent = command.GetCommandName();
                    if (got != sent) {
                        DebugTrace(
                            "CVek21Protcol::ExchangePackets() - Response (%.4s) does not match command (%.4s) - retry "
                            "command\n",
                            got.c_str(), sent.c_str());
                        result = 0;
                        --tries;
                    }
                }
            }
        }
        if (result == 1)
            break;
        if (tries > 0 && !abort)
            transport->Purge(0);
    }
    return result;
}

int CVek21Protocol::ResynchroniseLogger(CLowLevelComms* transport, int debugMask, CProtocolSupervisor* supervisor)
{
    m_bStaticCancelOperation = 0;
    if (transport == nullptr || !transport->IsConnected())
        return 0;
    transport->SendXon();
    return ExchangeQuery(transport, debugMask, supervisor);
}

int CVek21Protocol::ExchangeQuery(CLowLevelComms* transport, int debugMask, CProtocolSupervisor* supervisor,
                                  int retry)
{
    CVek21Command query;
    unsigned char text[] = "[QXXXX]]";
    query.SetPacket(text, 8, 1);
    CVek21Response response;
    int error = 0;
    if (!ExchangePackets(transport, query, response, &error, retry, debugMask, supervisor))
        return 0;
    return response.IsValid() && response.GetType() == 'Q' ? 1 : 0;
}
