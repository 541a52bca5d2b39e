#include "kalvix/comms/usb/usb_interface.h"

#include "kalvix/comms/usb/usb_devices.h"
#include "platform/usb/usb_device.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<USBInterfaceMaker> g_usbInterfaceMaker{nullptr};

unsigned UsbInterfaceResult(int usbResult)
{
    switch (usbResult) {
    case kUsbOk:
        return kUsbResultOk;
    case kUsbTimedOut:
        return kUsbResultTimedOut;
    case kUsbNoDevice:
        return kUsbResultDeviceLost;
    default:
        return kUsbResultFailed;
    }
}

}  // namespace

int CUSBInterface::Open(const std::string& /*path*/, int ftdiChipType)
{
    m_ftdiChipType = ftdiChipType;
    return 0;
}

int CUSBInterface::Close(int /*resetDevice*/)
{
    return 0;
}

unsigned CUSBInterface::Read(int /*pipe*/, char* /*buffer*/, int /*length*/, unsigned* read, int /*timeoutMs*/)
{
    if (read != nullptr)
        *read = 0;
    return kUsbResultFailed;
}

int CUSBInterface::Write(int /*pipe*/, const char* /*buffer*/, int /*length*/, unsigned* written, int /*timeoutMs*/)
{
    if (written != nullptr)
        *written = 0;
    return 0;
}

int CUSBInterface::Purge(int /*pipe*/)
{
    return 0;
}

int CUSBInterface::ResetPipe(int /*pipe*/)
{
    return 0;
}

int CUSBInterface::ControlRequest(unsigned char /*request*/, unsigned short /*value*/, unsigned short /*index*/,
                                  int /*timeoutMs*/)
{
    return 0;
}

int CUSBInterface::WriteTimeout(int ftdiChipType, int length, int timeoutMs)
{
    if (ftdiChipType == 232 && length >= 128)
        return std::max(timeoutMs, (length / 64) * 70 - 70);
    return timeoutMs;
}

unsigned CUSBInterface::StripFtdiStatus(char* buffer, unsigned count)
{
    if (count <= 2)
        return 0;
    std::memmove(buffer, buffer + 2, count - 2);
    return count - 2;
}

CUSBInterfaceLibusb::CUSBInterfaceLibusb(int generation, int productId)
    : CUSBInterface(productId), m_generation(generation), m_device(std::make_unique<CUsbDevice>())
{
}

CUSBInterfaceLibusb::~CUSBInterfaceLibusb()
{
    Close(0);
}

int CUSBInterfaceLibusb::Open(const std::string& path, int ftdiChipType)
{
    Close(0);
    m_path = path;
    m_ftdiChipType = ftdiChipType;
    if (m_device->Open(path) != kUsbOk)
        return 0;
    // The device table names the endpoints of the product's release; a
    // product it does not know uses the bulk endpoints the device offers.
    const uint16_t release = m_device->GetRelease();
    m_readEndpoint = static_cast<unsigned char>(GetGen3ReadEndpoint(m_productId, release));
    m_writeEndpoint = static_cast<unsigned char>(GetGen3WriteEndpoint(m_productId, release));
    if (m_readEndpoint == 0 || m_writeEndpoint == 0) {
        m_readEndpoint = m_device->GetReadEndpoint();
        m_writeEndpoint = m_device->GetWriteEndpoint();
    }
    m_bOpen = 1;
    return 1;
}

int CUSBInterfaceLibusb::Close(int resetDevice)
{
    if (!m_bOpen)
        return 0;
    m_device->Close(resetDevice != 0);
    m_bOpen = 0;
    return 1;
}

unsigned char CUSBInterfaceLibusb::EndpointOf(int pipe) const
{
    return pipe == kUsbPipeRead ? m_readEndpoint : pipe == kUsbPipeWrite ? m_writeEndpoint : 0;
}

unsigned CUSBInterfaceLibusb::Read(int pipe, char* buffer, int length, unsigned* read, int timeoutMs)
{
    if (read != nullptr)
        *read = 0;
    if (!m_bOpen || buffer == nullptr || length <= 0 || read == nullptr || pipe != kUsbPipeRead)
        return kUsbResultFailed;
    int moved = 0;
    const int result = m_device->BulkRead(EndpointOf(pipe), reinterpret_cast<unsigned char*>(buffer), length,
                                          &moved, static_cast<unsigned>(std::max(timeoutMs, 1)));
    *read = static_cast<unsigned>(moved);
    return UsbInterfaceResult(result);
}

int CUSBInterfaceLibusb::Write(int pipe, const char* buffer, int length, unsigned* written, int timeoutMs)
{
    if (written != nullptr)
        *written = 0;
    if (!m_bOpen || buffer == nullptr || length < 0 || pipe != kUsbPipeWrite)
        return 0;
    int moved = 0;
    const int timeout = WriteTimeout(m_ftdiChipType, length, timeoutMs);
    const int result = m_device->BulkWrite(EndpointOf(pipe), reinterpret_cast<const unsigned char*>(buffer),
                                           length, &moved, static_cast<unsigned>(std::max(timeout, 1)));
    if (written != nullptr)
        *written = static_cast<unsigned>(moved);
    return result == kUsbOk && moved == length ? 1 : 0;
}

int CUSBInterfaceLibusb::Purge(int /*pipe*/)
{
    // The maker's purge request: request 0x0E, value 0, index 1.
    return m_bOpen && m_device->ControlOut(0x0E, 0, 1, 1000) == kUsbOk ? 1 : 0;
}

int CUSBInterfaceLibusb::ResetPipe(int pipe)
{
    const unsigned char endpoint = EndpointOf(pipe);
    return m_bOpen && endpoint != 0 && m_device->ClearHalt(endpoint) == kUsbOk ? 1 : 0;
}

int CUSBInterfaceLibusb::ControlRequest(unsigned char request, unsigned short value, unsigned short index,
                                        int /*timeoutMs*/)
{
    return m_bOpen && m_device->ControlOut(request, value, index, 1000) == kUsbOk ? 1 : 0;
}

void SetUSBInterfaceMaker(USBInterfaceMaker maker)
{
    g_usbInterfaceMaker = maker;
}

CUSBInterface* CreateUSBInterface(int generation, int productId)
{
    if (generation < 2 || generation > 4)
        return nullptr;
    if (const USBInterfaceMaker maker = g_usbInterfaceMaker.load())
        return maker(generation, productId);
    return new CUSBInterfaceLibusb(generation, productId);
}
