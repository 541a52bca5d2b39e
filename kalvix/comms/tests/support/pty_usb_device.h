#pragma once
// A USB device of the maker that is a pseudo-terminal: while a
// CScopedPtyUsbDevice lives, every USB device the transport opens is the
// given slave (the simulator's), opened raw, its read and write pipes the
// terminal's two directions. A device with an FTDI chip gets the chip's two
// status bytes in front of every read, as the real one sends them.
// CAttachedUsbDevices is the list of the maker's USB devices attached, the
// enumerator a test installs in front of them.

#include "kalvix/comms/usb/usb_devices.h"
#include "kalvix/comms/usb/usb_interface.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The devices attached, by path, each served by the third-generation
// driver.
class CAttachedUsbDevices : public IUsbDeviceEnumerator
{
public:
    std::vector<std::string> EnumerateDevicePaths() override { return paths; }
    bool GetDriverGeneration(const std::string& /*path*/, int* generation) override
    {
        *generation = 3;
        return true;
    }
    // A logger's device path on that bus, as the maker's driver names it:
    // the device table's first logger.
    static std::string LoggerPath(const char* bus)
    {
        int product = 0;
        for (const SUsbDeviceEntry* e = GetUsbDeviceTable(); e->productId != 0; ++e)
            if (e->kind == kUsbDeviceLogger) {
                product = static_cast<int>(e->productId);
                break;
            }
        char text[80];
        std::snprintf(text, sizeof text, "usb-00%s-1#vid_%04x&pid_%04x", bus, GetUsbMakerVendorId(), product);
        return text;
    }
    // The maker's radio receiver (product id 0x000A) on the bus.
    static std::string ReceiverPath(const char* bus = "1")
    {
        constexpr int kReceiverProductId = 0x000A;
        char text[80];
        std::snprintf(text, sizeof text, "usb-00%s-2#vid_%04x&pid_%04x", bus, GetUsbMakerVendorId(), kReceiverProductId);
        return text;
    }
    std::vector<std::string> paths;
};

// The devices given, the enumerator's for as long as this lives.
class CScopedAttachedUsbDevices : public CAttachedUsbDevices
{
public:
    explicit CScopedAttachedUsbDevices(std::vector<std::string> attached)
    {
        paths = std::move(attached);
        SetUsbDeviceEnumerator(this);
    }
    ~CScopedAttachedUsbDevices() { SetUsbDeviceEnumerator(nullptr); }
    CScopedAttachedUsbDevices(const CScopedAttachedUsbDevices&) = delete;
    CScopedAttachedUsbDevices& operator=(const CScopedAttachedUsbDevices&) = delete;
};

class CPtyUsbInterface : public CUSBInterface
{
public:
    explicit CPtyUsbInterface(int productId) : CUSBInterface(productId) {}
    ~CPtyUsbInterface() override { Close(0); }

    int Open(const std::string& path, int ftdiChipType) override
    {
        m_ftdiChipType = ftdiChipType;
        m_path = path;
        m_fd = open(SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            return 0;
        termios tio{};
        if (tcgetattr(m_fd, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(m_fd, TCSANOW, &tio);
        }
        m_bOpen = 1;
        ++s_opened;
        return 1;
    }
    int Close(int) override
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
        m_bOpen = 0;
        return 1;
    }
    unsigned Read(int, char* buffer, int length, unsigned* read, int timeoutMs) override
    {
        *read = 0;
        if (m_fd < 0)
            return kUsbResultDeviceLost;
        pollfd in = {m_fd, POLLIN, 0};
        if (poll(&in, 1, timeoutMs) <= 0 || !(in.revents & POLLIN))
            return kUsbResultTimedOut;
        const int status = m_ftdiChipType != 0 ? 2 : 0;
        const ssize_t n = ::read(m_fd, buffer + status, static_cast<size_t>(length - status));
        if (n <= 0)
            return kUsbResultTimedOut;
        std::memset(buffer, 0, static_cast<size_t>(status));
        *read = static_cast<unsigned>(n + status);
        s_bytesRead += static_cast<long>(n);
        return kUsbResultOk;
    }
    int Write(int, const char* buffer, int length, unsigned* written, int) override
    {
        *written = 0;
        if (m_fd < 0)
            return 0;
        const ssize_t n = ::write(m_fd, buffer, static_cast<size_t>(length));
        *written = n > 0 ? static_cast<unsigned>(n) : 0;
        return n == length ? 1 : 0;
    }
    int Purge(int) override { return 1; }
    int ResetPipe(int) override { return 1; }
    int ControlRequest(unsigned char, unsigned short, unsigned short, int) override { return 1; }
    int UsesNewProtocol() override { return 1; }
    int UsesReaderThread() override { return 1; }
    int GetGeneration() override { return 3; }

    static CUSBInterface* Make(int, int productId) { return new CPtyUsbInterface(productId); }
    static std::string SlavePath()
    {
        std::lock_guard<std::mutex> lock(s_lock);
        return s_slave;
    }
    static void SetSlavePath(const std::string& slave)
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_slave = slave;
    }

    static inline std::atomic<int> s_opened{0};
    static inline std::atomic<long> s_bytesRead{0};

private:
    static inline std::mutex s_lock;
    static inline std::string s_slave;
    int m_fd = -1;
};

// Every USB device opened meanwhile is that slave.
class CScopedPtyUsbDevice
{
public:
    explicit CScopedPtyUsbDevice(const std::string& slave)
    {
        CPtyUsbInterface::SetSlavePath(slave);
        CPtyUsbInterface::s_opened = 0;
        CPtyUsbInterface::s_bytesRead = 0;
        SetUSBInterfaceMaker(&CPtyUsbInterface::Make);
    }
    ~CScopedPtyUsbDevice()
    {
        SetUSBInterfaceMaker(nullptr);
        CPtyUsbInterface::SetSlavePath("");
    }
    CScopedPtyUsbDevice(const CScopedPtyUsbDevice&) = delete;
    CScopedPtyUsbDevice& operator=(const CScopedPtyUsbDevice&) = delete;

    int Opened() const { return CPtyUsbInterface::s_opened; }
    long BytesRead() const { return CPtyUsbInterface::s_bytesRead; }
};
