/*
 * Plays a logger connection without a port or threads: sending hands the bytes to the simulator
 * and writes its answers into the ring buffer before the call returns. Connecting sets the
 * connected and enabled flags, disconnecting clears them, and while the connection is down sends
 * and purges return 0 and leave no event.
 */
#include "kalvix/comms/tests/support/simulated_transport.h"

int CSimulatedTransport::Connect(int port, int, int deviceKind, const char*, int*)
{
    m_port = port;
    m_deviceKind = deviceKind;
    m_bConnected = 1;
    m_bCommsEnabled = 1;
    return 1;
}

int CSimulatedTransport::Disconnect()
{
    m_events.emplace_back("disconnect");
    const int was = m_bConnected.load();
    m_bConnected = 0;
    m_bCommsEnabled = 0;
    return was;
}

int CSimulatedTransport::Purge(int readOnly)
{
    if (!m_bConnected)
        return 0;
    m_events.emplace_back(readOnly == 0 ? "purge" : "purge-ring");
    m_pRingBuffer->Discard(-1);
    return readOnly == 0 ? 1 : 0;
}

int CSimulatedTransport::SendPacket(const char* data, int length)
{
    if (!m_bConnected || !m_bCommsEnabled || data == nullptr || length < 0)
        return 0;
    // Counted after the connection check, so a refused send uses up no scripted failure. With the
    // disconnect flag set the events read "send-failed", "disconnect", and later sends return 0
    // until Connect is called again.
    if (m_failSends > 0) {
        --m_failSends;
        m_events.emplace_back("send-failed");
        if (m_disconnectOnFailure)
            Disconnect();
        return 0;
    }
    const std::string bytes(data, static_cast<size_t>(length));
    m_events.emplace_back("send");
    m_writes.push_back(bytes);
    for (const std::string& reply : m_logger.Receive(bytes))
        Deliver(reply);
    return 1;
}

int CSimulatedTransport::SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                                 int flowControl)
{
    m_portSettings.SetCommunicationSettings(baud, autobauding, binary, stopBits, byteSize, flowControl);
    return 1;
}

void CSimulatedTransport::Deliver(const std::string& bytes)
{
    m_pRingBuffer->Write(bytes.data(), static_cast<int>(bytes.size()));
}
