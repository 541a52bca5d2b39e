#pragma once
// CSimulatedTransport: a transport with the logger simulator behind it. What
// is sent goes to the simulator at once and its answer is in the ring buffer
// when SendPacket returns, so exchanges run deterministically under a test
// clock. It records what it was asked to do: every write as sent, purges and
// disconnects, in order.

#include "kalvix/comms/transport/low_level_comms.h"
#include "scripts/loggersim/logger_simulator.h"

#include <string>
#include <vector>

class CSimulatedTransport : public CLowLevelComms
{
public:
    explicit CSimulatedTransport(int kind = kTransportSerial) : m_kind(kind) {}
    ~CSimulatedTransport() override { Disconnect(); }

    int Connect(int port, int flag, int deviceKind, const char* deviceName, int* cancelFlag) override;
    int Disconnect() override;
    int Purge(int readOnly) override;
    int SendPacket(const char* data, int length) override;
    int SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                int flowControl) override;
    int GetTransportKind() const override { return m_kind; }
    // Its bytes arrive in-process: there are no reader threads to start.
    int AreThreadsRunning() override { return 1; }

    loggersim::LoggerSimulator& Logger() { return m_logger; }
    // Puts bytes into the ring as if the logger had sent them unasked.
    void Deliver(const std::string& bytes);
    // The next n sends fail; with disconnect set the failure also drops the
    // connection.
    void FailSends(int n, bool disconnect)
    {
        m_failSends = n;
        m_disconnectOnFailure = disconnect;
    }

    // "send", "purge", "purge-ring" and "disconnect" in the order they
    // happened.
    const std::vector<std::string>& Events() const { return m_events; }
    const std::vector<std::string>& Writes() const { return m_writes; }

private:
    loggersim::LoggerSimulator m_logger;
    int m_kind;
    int m_failSends = 0;
    bool m_disconnectOnFailure = false;
    std::vector<std::string> m_events;
    std::vector<std::string> m_writes;
};
