#include "platform/usb/usb_device.h"

#include <libusb-1.0/libusb.h>

#include <cstdio>
#include <mutex>

namespace {

// One libusb context for the process, made on first use; null when libusb
// cannot start (no USB on the machine).
libusb_context* UsbContext()
{
    static std::once_flag once;
    static libusb_context* context = nullptr;
    std::call_once(once, [] {
        if (libusb_init(&context) != 0)
            context = nullptr;
    });
    return context;
}

int UsbResultOf(int libusbError)
{
    switch (libusbError) {
    case LIBUSB_SUCCESS:
        return kUsbOk;
    case LIBUSB_ERROR_TIMEOUT:
        return kUsbTimedOut;
    case LIBUSB_ERROR_NO_DEVICE:
    case LIBUSB_ERROR_NOT_FOUND:
        return kUsbNoDevice;
    default:
        return kUsbFailed;
    }
}

std::string PathOfDevice(libusb_device* device, const libusb_device_descriptor& descriptor)
{
    uint8_t ports[8] = {};
    const int depth = libusb_get_port_numbers(device, ports, sizeof ports);
    std::vector<int> portList;
    for (int i = 0; i < depth; ++i)
        portList.push_back(ports[i]);
    return CUsbDevice::MakePath(libusb_get_bus_number(device), portList, descriptor.idVendor, descriptor.idProduct);
}

}  // namespace

struct CUsbDevice::Impl {
    libusb_device_handle* handle = nullptr;
    bool claimed = false;
    uint16_t release = 0;
    uint8_t readEndpoint = 0;
    uint8_t writeEndpoint = 0;
};

CUsbDevice::CUsbDevice() : m_impl(std::make_unique<Impl>()) {}

CUsbDevice::~CUsbDevice()
{
    Close(false);
}

std::string CUsbDevice::MakePath(int bus, const std::vector<int>& ports, uint16_t vendorId, uint16_t productId)
{
    std::string path = "usb-";
    char part[32];
    std::snprintf(part, sizeof part, "%03d-", bus);
    path += part;
    for (size_t i = 0; i < ports.size(); ++i) {
        std::snprintf(part, sizeof part, i == 0 ? "%d" : ".%d", ports[i]);
        path += part;
    }
    std::snprintf(part, sizeof part, "#vid_%04x&pid_%04x", vendorId, productId);
    return path + part;
}

std::vector<SUsbDeviceDescription> CUsbDevice::ListDevices()
{
    std::vector<SUsbDeviceDescription> result;
    libusb_context* context = UsbContext();
    if (context == nullptr)
        return result;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) != 0)
            continue;
        SUsbDeviceDescription description;
        description.path = PathOfDevice(list[i], descriptor);
        description.vendorId = descriptor.idVendor;
        description.productId = descriptor.idProduct;
        description.release = descriptor.bcdDevice;
        result.push_back(description);
    }
    if (list != nullptr)
        libusb_free_device_list(list, 1);
    return result;
}

namespace {

// The device of a path in a device list the caller frees; null when the
// path names no attached device.
libusb_device* FindDevice(libusb_device** list, ssize_t count, const std::string& path,
                          libusb_device_descriptor* found)
{
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) == 0 && PathOfDevice(list[i], descriptor) == path) {
            *found = descriptor;
            return list[i];
        }
    }
    return nullptr;
}

}  // namespace

int CUsbDevice::Probe(const std::string& path)
{
    libusb_context* context = UsbContext();
    if (context == nullptr)
        return kUsbNoDevice;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    libusb_device_descriptor descriptor{};
    int result = kUsbNoDevice;
    if (libusb_device* device = FindDevice(list, count, path, &descriptor)) {
        libusb_device_handle* handle = nullptr;
        result = UsbResultOf(libusb_open(device, &handle));
        if (handle != nullptr)
            libusb_close(handle);
    }
    if (list != nullptr)
        libusb_free_device_list(list, 1);
    return result;
}

int CUsbDevice::Open(const std::string& path)
{
    Close(false);
    libusb_context* context = UsbContext();
    if (context == nullptr)
        return kUsbNoDevice;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    libusb_device_descriptor foundDescriptor{};
    libusb_device* found = FindDevice(list, count, path, &foundDescriptor);
    int result = kUsbNoDevice;
    if (found != nullptr) {
        result = UsbResultOf(libusb_open(found, &m_impl->handle));
        if (result == kUsbOk) {
            m_impl->release = foundDescriptor.bcdDevice;
            libusb_config_descriptor* config = nullptr;
            if (libusb_get_active_config_descriptor(found, &config) == 0 && config->bNumInterfaces > 0
                && config->interface[0].num_altsetting > 0) {
                const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
                for (int e = 0; e < alt.bNumEndpoints; ++e) {
                    const libusb_endpoint_descriptor& endpoint = alt.endpoint[e];
                    if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) != LIBUSB_TRANSFER_TYPE_BULK)
                        continue;
                    uint8_t& slot = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0 ? m_impl->readEndpoint
                                                                                         : m_impl->writeEndpoint;
                    if (slot == 0)
                        slot = endpoint.bEndpointAddress;
                }
            }
            if (config != nullptr)
                libusb_free_config_descriptor(config);
            // A USB-serial chip is held by the kernel's serial driver: take it.
            libusb_set_auto_detach_kernel_driver(m_impl->handle, 1);
            result = UsbResultOf(libusb_claim_interface(m_impl->handle, 0));
            m_impl->claimed = result == kUsbOk;
            if (result == kUsbOk && (m_impl->readEndpoint == 0 || m_impl->writeEndpoint == 0))
                result = kUsbFailed;
            if (result != kUsbOk)
                Close(false);
        } else {
            m_impl->handle = nullptr;
        }
    }
    if (list != nullptr)
        libusb_free_device_list(list, 1);
    return result;
}

void CUsbDevice::Close(bool reset)
{
    if (m_impl->handle == nullptr)
        return;
    if (m_impl->claimed)
        libusb_release_interface(m_impl->handle, 0);
    if (reset)
        libusb_reset_device(m_impl->handle);
    libusb_close(m_impl->handle);
    *m_impl = Impl{};
}

bool CUsbDevice::IsOpen() const
{
    return m_impl->handle != nullptr;
}

uint16_t CUsbDevice::GetRelease() const
{
    return m_impl->release;
}

uint8_t CUsbDevice::GetReadEndpoint() const
{
    return m_impl->readEndpoint;
}

uint8_t CUsbDevice::GetWriteEndpoint() const
{
    return m_impl->writeEndpoint;
}

int CUsbDevice::BulkRead(uint8_t endpoint, unsigned char* data, int length, int* transferred, unsigned timeoutMs)
{
    *transferred = 0;
    if (m_impl->handle == nullptr)
        return kUsbNoDevice;
    const int result = libusb_bulk_transfer(m_impl->handle, endpoint, data, length, transferred, timeoutMs);
    return *transferred > 0 ? kUsbOk : UsbResultOf(result);
}

int CUsbDevice::BulkWrite(uint8_t endpoint, const unsigned char* data, int length, int* transferred,
                          unsigned timeoutMs)
{
    *transferred = 0;
    if (m_impl->handle == nullptr)
        return kUsbNoDevice;
    // libusb takes a non-const buffer for both directions; an OUT transfer
    // only reads it.
    const int result = libusb_bulk_transfer(m_impl->handle, endpoint, const_cast<unsigned char*>(data), length,
                                            transferred, timeoutMs);
    return UsbResultOf(result);
}

int CUsbDevice::ControlOut(uint8_t request, uint16_t value, uint16_t index, unsigned timeoutMs)
{
    if (m_impl->handle == nullptr)
        return kUsbNoDevice;
    const auto type = static_cast<uint8_t>(static_cast<int>(LIBUSB_REQUEST_TYPE_VENDOR) | static_cast<int>(LIBUSB_RECIPIENT_DEVICE)
                                          | static_cast<int>(LIBUSB_ENDPOINT_OUT));
    const int result = libusb_control_transfer(m_impl->handle, type, request, value, index, nullptr, 0, timeoutMs);
    return result < 0 ? UsbResultOf(result) : kUsbOk;
}

int CUsbDevice::ClearHalt(uint8_t endpoint)
{
    if (m_impl->handle == nullptr)
        return kUsbNoDevice;
    return UsbResultOf(libusb_clear_halt(m_impl->handle, endpoint));
}
