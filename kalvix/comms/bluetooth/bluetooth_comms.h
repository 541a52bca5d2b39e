#pragma once
// CLowLevelBluetoothComms: the transport for a logger reached through the
// Bluetooth server. It drives a CBluetoothManager of its own: writes become
// Write requests, and a reader thread fills the ring buffer with Read
// requests, at once after each "DaTa" notice and otherwise once a second. A
// "DiSc" notice for the device (or the loss of the server) marks the link
// lost and disables comms; the owner's thread disconnects.

#include "kalvix/comms/bluetooth/bluetooth_manager.h"
#include "kalvix/comms/transport/low_level_comms.h"

#include <memory>

class CBluetoothManager;

// Waits ms milliseconds while dispatching the calling thread's messages;
// returns early when *exitFlag is set.
void ProcessMessageQueue(int ms, int* exitFlag);

class CLowLevelBluetoothComms : public CLowLevelComms
{
public:
    static constexpr int kReadRequestSize = 1024;
    static constexpr int kConnectAttempts = 5;

    CLowLevelBluetoothComms();
    ~CLowLevelBluetoothComms() override;

    int GetTransportKind() const override { return kTransportBluetooth; }
    int Purge(int readOnly) override;
    int Disconnect() override;
    // deviceAddress: the device's address or name as the server knows it.
    int Connect(int port, int flag, int deviceKind, const char* deviceAddress, int* cancelFlag) override;
    int SendPacket(const char* data, int length) override;
    int GetPacket(char* buffer, int* count, int traceWait, int* cancelFlag, int pollMs) override;
    int SetupCommunicationsPort(int baud, int autobauding, int binary, int stopBits, int byteSize,
                                int flowControl) override;
    int SendXon() override { return 0; }
    int IsReady() override { return m_bDeviceConnected && m_bThreaded ? 1 : 0; }
    int UsesRingBuffer() override { return IsReady(); }
    CRingBuffer* GetRingBuffer() override { return IsReady() ? m_pRingBuffer.get() : nullptr; }
    int AreThreadsRunning() override;
    int StartThreadsIfStopped() override;
    int StopThreadsIfRunning() override;
    int StartThreads() override { return StartThread(); }
    int WaitForThreads(int ms) override { return WaitForThread(ms); }

    int StartThread();
    int WaitForThread(int ms);
    int NewGetPacket(char* buffer, int* count, int reserved, int* cancelFlag);

    // Listeners registered on the manager.
    int OnDataAvailable(const SBluetoothDataNotice& notice);
    int OnDeviceDisconnected(const SBluetoothDisconnectNotice& notice);

    void SetThreaded(int threaded) { m_bThreaded = threaded; }
    int GetDeviceHandle() const { return m_deviceHandle; }
    int IsLinkLost() const { return m_bLinkLost.load(); }
    CBluetoothManager* GetManager() const { return m_pBluetoothManager.get(); }
    // What the reader thread caught when it ended on an exception.
    const std::string& GetReaderFailure() const { return m_readerFailure; }

private:
    void ReaderProc(std::shared_ptr<ThreadRun> run, std::shared_ptr<CEvent> started,
                    std::shared_ptr<CBluetoothManager> manager);
    void ReaderPass(CBluetoothManager& manager, const ThreadRun& run, char* buffer);
    void DropManager();
    void DropDataEvent();
    // Takes what the ring holds, up to the packet length.
    int TakeFromRing(char* buffer, int* count);

    int m_deviceHandle = -1;
    int m_bThreaded = 1;
    int m_bDeviceConnected = 0;
    int m_bReaderStarted = 0;
    std::atomic<int> m_bLinkLost{0};
    std::unique_ptr<CEvent> m_pDataEvent;
    // The "DaTa" wake-up of the reader (an eventfd).
    int m_noticeFd = -1;
    // Shared with the reader thread, which keeps it while it runs.
    std::shared_ptr<CBluetoothManager> m_pBluetoothManager;
    std::string m_readerFailure;
};
