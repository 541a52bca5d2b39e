#pragma once
// CUsbDevice: one USB device reached through libusb, and the list of the
// devices attached. A device is named by a path text that carries its place
// on the bus and its ids: "usb-BBB-P.P.P#vid_XXXX&pid_XXXX".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SUsbDeviceDescription {
    std::string path;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t release = 0;
};

// Results of the device operations.
enum EUsbResult {
    kUsbOk = 0,
    kUsbTimedOut = 1,   // nothing moved within the time-out
    kUsbNoDevice = 2,   // the device is gone (unplugged) or was never there
    kUsbFailed = 3,     // any other failure
};

class CUsbDevice
{
public:
    CUsbDevice();
    ~CUsbDevice();
    CUsbDevice(const CUsbDevice&) = delete;
    CUsbDevice& operator=(const CUsbDevice&) = delete;

    // Every device attached, or nothing when USB cannot be reached.
    static std::vector<SUsbDeviceDescription> ListDevices();
    static std::string MakePath(int bus, const std::vector<int>& ports, uint16_t vendorId, uint16_t productId);

    // Whether the device of that path can be opened now (kUsbOk), is not
    // attached (kUsbNoDevice) or refuses (kUsbFailed: no access, or in use);
    // it is closed again at once.
    static int Probe(const std::string& path);

    // Opens the device of that path, takes interface 0 from any kernel
    // driver (the serial driver of USB-serial chips) and finds its first
    // bulk IN and bulk OUT endpoints.
    int Open(const std::string& path);
    // Releases the interface and closes; with reset the device is reset first.
    void Close(bool reset);
    bool IsOpen() const;
    uint16_t GetRelease() const;
    uint8_t GetReadEndpoint() const;
    uint8_t GetWriteEndpoint() const;

    int BulkRead(uint8_t endpoint, unsigned char* data, int length, int* transferred, unsigned timeoutMs);
    int BulkWrite(uint8_t endpoint, const unsigned char* data, int length, int* transferred, unsigned timeoutMs);
    // A vendor OUT request to the device with no data stage.
    int ControlOut(uint8_t request, uint16_t value, uint16_t index, unsigned timeoutMs);
    // Clears a halted endpoint (a pipe reset).
    int ClearHalt(uint8_t endpoint);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
