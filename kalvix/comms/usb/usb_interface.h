#pragma once
// CUSBInterface: pipe-level access to one opened USB logger or receiver for
// the USB transport. Pipe 1 is the device, 2 the read pipe, 3 the write
// pipe. The base gives the generation-neutral behaviour; the one backend of
// this system, CUSBInterfaceLibusb, serves every driver generation of the
// maker through libusb.

#include <memory>
#include <string>

class CRingBuffer;
class CUsbDevice;

// Results of the pipe operations, as the maker's drivers numbered them.
constexpr unsigned kUsbResultOk = 0;
constexpr unsigned kUsbResultTimedOut = 258;
constexpr unsigned kUsbResultAborted = 995;
constexpr unsigned kUsbResultPending = 997;
constexpr unsigned kUsbResultFailed = 31;
// The driver's words for a device that is gone.
constexpr unsigned kUsbResultDeviceLost = 0xE0000005u;
constexpr unsigned kUsbResultDeviceRemoved = 0xE000000Cu;

constexpr int kUsbPipeDevice = 1;
constexpr int kUsbPipeRead = 2;
constexpr int kUsbPipeWrite = 3;

// FTDI vendor requests.
constexpr unsigned char kFtdiRequestModemControl = 1;
constexpr unsigned char kFtdiRequestFlowControl = 2;
constexpr unsigned char kFtdiRequestBaudRate = 3;
constexpr unsigned char kFtdiRequestData = 4;
constexpr unsigned char kFtdiRequestLatency = 9;

class CUSBInterface
{
public:
    explicit CUSBInterface(int productId) : m_productId(productId) {}
    virtual ~CUSBInterface() = default;
    CUSBInterface(const CUSBInterface&) = delete;
    CUSBInterface& operator=(const CUSBInterface&) = delete;

    // 1 when the device is open.
    virtual int Open(const std::string& path, int ftdiChipType);
    virtual int Close(int resetDevice);
    // One read of up to length bytes from a pipe, waiting up to timeoutMs:
    // kUsbResultOk with *read set, kUsbResultTimedOut when nothing came, or
    // the driver's error. Bytes come as the device sends them (an FTDI chip's
    // two status bytes included).
    virtual unsigned Read(int pipe, char* buffer, int length, unsigned* read, int timeoutMs);
    // 1 when every byte went out.
    virtual int Write(int pipe, const char* buffer, int length, unsigned* written, int timeoutMs);
    virtual int Purge(int pipe);
    virtual int ResetPipe(int pipe);
    virtual int ControlRequest(unsigned char request, unsigned short value, unsigned short index, int timeoutMs);
    virtual int GetBytesAvailable() { return 0; }
    virtual int UsesNewProtocol() { return 0; }
    virtual int UsesReaderThread() { return 0; }
    virtual int GetGeneration() { return 0; }

    int IsOpen() const { return m_bOpen; }
    int GetFtdiChipType() const { return m_ftdiChipType; }
    int GetProductId() const { return m_productId; }
    const std::string& GetPath() const { return m_path; }
    void SetRingBuffer(CRingBuffer* ring) { m_pRingBuffer = ring; }

    // The time-out a write is given: a 232 chip needs at least 70 ms for
    // every 64 bytes after the first of a write of 128 bytes or more.
    static int WriteTimeout(int ftdiChipType, int length, int timeoutMs);
    // Removes the two status bytes an FTDI chip puts in front of every read;
    // a read of two bytes or fewer delivers nothing. Returns the bytes left.
    static unsigned StripFtdiStatus(char* buffer, unsigned count);

protected:
    int m_bOpen = 0;
    int m_ftdiChipType = 0;
    std::string m_path;
    int m_productId = 0;
    CRingBuffer* m_pRingBuffer = nullptr;
};

// The libusb backend: bulk endpoints for the pipes, vendor OUT control
// transfers for the requests, purge as the maker's purge request, a pipe
// reset as a clear-halt.
class CUSBInterfaceLibusb : public CUSBInterface
{
public:
    CUSBInterfaceLibusb(int generation, int productId);
    ~CUSBInterfaceLibusb() override;

    int Open(const std::string& path, int ftdiChipType) override;
    int Close(int resetDevice) override;
    unsigned Read(int pipe, char* buffer, int length, unsigned* read, int timeoutMs) override;
    int Write(int pipe, const char* buffer, int length, unsigned* written, int timeoutMs) override;
    int Purge(int pipe) override;
    int ResetPipe(int pipe) override;
    int ControlRequest(unsigned char request, unsigned short value, unsigned short index, int timeoutMs) override;
    int UsesNewProtocol() override { return 1; }
    int UsesReaderThread() override { return 1; }
    int GetGeneration() override { return m_generation; }

private:
    unsigned char EndpointOf(int pipe) const;

    int m_generation;
    std::unique_ptr<CUsbDevice> m_device;
    unsigned char m_readEndpoint = 0;
    unsigned char m_writeEndpoint = 0;
};

// Makes the interface for a driver generation (2, 3 or 4); null for any
// other. Tests install their own maker; null restores the libusb backend.
using USBInterfaceMaker = CUSBInterface* (*)(int generation, int productId);
void SetUSBInterfaceMaker(USBInterfaceMaker maker);
CUSBInterface* CreateUSBInterface(int generation, int productId);
