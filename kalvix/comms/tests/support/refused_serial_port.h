#pragma once
// A serial port the system refuses to this user: every open fails with
// EACCES, as a port of the dialout group does for a user outside it (the
// tests run as a user who may open anything). Installed as the serial
// transport while the scope lasts, with its port standing at a temporary
// file that stands for the device.

#include "kalvix/comms/protocol/protocol.h"
#include "kalvix/comms/transport/low_level_comms.h"
#include "kalvix/comms/transport/serial_port.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

class CRefusedSerialPort : public CLowLevelComms
{
public:
    int Connect(int, int, int, const char*, int*) override
    {
        RecordError(EACCES);
        return 0;
    }
    static CLowLevelComms* Make() { return new CRefusedSerialPort; }
};

class CScopedRefusedSerialPort
{
public:
    explicit CScopedRefusedSerialPort(int port) : m_port(port)
    {
        char pattern[] = "/tmp/kalvix_refused_port_XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0)
            close(fd);
        m_path = pattern;
        SetSerialDevicePath(m_port, m_path);
        SetTransportMaker(kTransportSerial, &CRefusedSerialPort::Make);
    }
    ~CScopedRefusedSerialPort()
    {
        SetTransportMaker(kTransportSerial, nullptr);
        SetSerialDevicePath(m_port, "");
        std::remove(m_path.c_str());
    }
    CScopedRefusedSerialPort(const CScopedRefusedSerialPort&) = delete;
    CScopedRefusedSerialPort& operator=(const CScopedRefusedSerialPort&) = delete;

    const std::string& Path() const { return m_path; }
    // What the user is told of the port.
    std::string Advice() const { return SerialAccessAdvice(m_path, EACCES); }

private:
    int m_port;
    std::string m_path;
};
