#pragma once
// CLowLevelUSBComms: the transport for loggers and radio receivers on USB.
// It finds the device, opens it through a CUSBInterface and runs one reader
// thread that copies what the read pipe delivers into the ring buffer;
// writes go straight to the write pipe. Devices built around an FTDI
// USB-serial chip get the chip's serial settings and latency by vendor
// requests, and lose the two status bytes in front of every read.

#include "kalvix/comms/transport/low_level_comms.h"

#include <memory>
#include <string>

class CUSBInterface;

// What a lost device leaves in the ring buffer: a frame the protocol cannot
// use, which tells it the link is gone.
constexpr char kUsbDeviceGoneFrame[] = "[AAAAA]]";

class CLowLevelUSBComms : public CLowLevelComms
{
public:
    CLowLevelUSBComms();
    ~CLowLevelUSBComms() override;

    int GetTransportKind() const override { return kTransportUsb; }
    int Purge(int readOnly) override;
    int Disconnect() override;
    // deviceKind 0 a logger (the given path, or the first one), 1 another
    // device (a receiver).
    int Connect(int port, int flag, int deviceKind, const char* devicePath, int* cancelFlag) override;
    int SendPacket(const char* data, int length) override;
    int GetPacket(char* buffer, int* count, int reserved, int* cancelFlag, int pollMs) override;
    int SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                int flowControl) override;
    int SendXon() override { return 0; }
    int IsReady() override { return m_bConfigured && m_bReaderThread ? 1 : 0; }
    int UsesRingBuffer() override { return m_pRingBuffer ? 1 : 0; }
    CRingBuffer* GetRingBuffer() override { return UsesRingBuffer() ? m_pRingBuffer.get() : nullptr; }
    int AreThreadsRunning() override;
    int StartThreadsIfStopped() override;
    int StopThreadsIfRunning() override;
    int StartThreads() override { return StartThread(); }
    int WaitForThreads(int ms) override { return WaitForThread(ms); }

    int USBConnect(const std::string& path);
    int StartThread();
    int WaitForThread(int ms);
    int NewGetPacket(char* buffer, int* count, int reserved);
    int ResetUSBPipe(int pipe);
    int ResetUSBPipes() { return ResetUSBPipe(0); }
    int SetLatencyTimer(int value);
    int ResetPipeIfNotFtdi(int pipe);
    // The four vendor requests that set up a 232 chip's serial side from the
    // port settings.
    int ApplyFtdiSettings();

    int GetFtdiChipType() const { return m_ftdiChipType; }
    int IsDeviceGone() const { return m_bDeviceGone.load(); }
    const std::string& GetDevicePath() const { return m_devicePath; }
    int GetDriverGeneration() const { return m_driverGeneration; }
    int IsConfigured() const { return m_bConfigured; }

private:
    void ReaderProc(std::shared_ptr<ThreadRun> run, std::shared_ptr<CEvent> started,
                    std::shared_ptr<CUSBInterface> usb);
    // Puts one read's bytes into the ring (FTDI status bytes dropped).
    void DeliverRead(char* buffer, unsigned count, const ThreadRun& run);
    void DropDataEvent();

    int m_bNewProtocol = 0;
    int m_bReaderThread = 0;
    int m_bConfigured = 0;
    int m_ftdiChipType = 0;
    int m_bThreadStarted = 0;
    std::unique_ptr<CEvent> m_pDataEvent;
    std::string m_devicePath;
    int m_driverGeneration = 0;
    int m_productId = 0;
    std::atomic<int> m_bDeviceGone{0};
    // Shared with the reader thread: a reader that outlives its stop keeps
    // the device until it has ended.
    std::shared_ptr<CUSBInterface> m_pInterface;
};
