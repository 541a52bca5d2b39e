#include "kalvix/comms/usb/usb_devices.h"

#include "platform/usb/usb_device.h"

#include <atomic>

// The maker's ids are values of the build (KALVIX_USB_VENDOR_ID and
// KALVIX_USB_PRODUCT_IDS); the placeholders stand in until they are set.
#ifndef KALVIX_USB_VENDOR_ID
#define KALVIX_USB_VENDOR_ID 0xFFF0
#endif
#ifndef KALVIX_USB_PRODUCT_IDS
#define KALVIX_USB_PRODUCT_IDS 0xFF01, 0xFF02, 0xFF03, 0xFF04, 0xFF05, 0xFF06, 0xFF07, 0xFF08, 0xFF09, 0xFF0A
#endif

namespace {

constexpr uint32_t kUsbProductIds[] = {KALVIX_USB_PRODUCT_IDS};
static_assert(sizeof kUsbProductIds / sizeof kUsbProductIds[0] == 10, "ten product ids of the maker");

// Entries 1 and 2 share a product id, and so do entries 3 and 4.
const SUsbDeviceEntry kUsbDeviceTable[] = {
    {kUsbProductIds[0], 0x0101, 1, 0, 0x82, 0x02, 2, 3},
    {kUsbProductIds[0], 0x0201, 1, 0, 0x82, 0x01, 1, 0},
    {kUsbProductIds[1], 0x0100, 1, 0, 0x83, 0x04, 2, 3},
    {kUsbProductIds[1], 0x0101, 1, 0, 0x82, 0x01, 1, 0},
    {kUsbProductIds[2], 0x0100, 2, 0, 0x83, 0x04, 2, 3},
    {kUsbProductIds[3], 0, 1, 245, 0x81, 0x02, 0, 1},
    {kUsbProductIds[4], 0x0200, 1, 0, 0x82, 0x01, 1, 0},
    {kUsbProductIds[5], 0, 1, 232, 0x81, 0x02, 0, 1},
    {kUsbProductIds[6], 0, 1, 0, 0x81, 0x02, 0, 1},
    {kUsbProductIds[7], 0, 1, 0, 0x81, 0x02, 0, 1},
    {kUsbProductIds[8], 0, 1, 0, 0x81, 0x02, 0, 1},
    {kUsbProductIds[9], 0, 1, 0, 0x81, 0x02, 0, 1},
    {0, 0, 0, 0, 0, 0, 0, 0},
};

// On this system one libusb backend serves every device of the maker; it
// speaks as the generation-3 driver did.
class CLibusbDeviceEnumerator : public IUsbDeviceEnumerator
{
public:
    std::vector<std::string> EnumerateDevicePaths() override
    {
        std::vector<std::string> paths;
        for (const SUsbDeviceDescription& device : CUsbDevice::ListDevices())
            if (device.vendorId == GetUsbMakerVendorId())
                paths.push_back(device.path);
        return paths;
    }
    bool GetDriverGeneration(const std::string& path, int* generation) override
    {
        for (const SUsbDeviceDescription& device : CUsbDevice::ListDevices()) {
            if (device.path != path)
                continue;
            *generation = device.vendorId == GetUsbMakerVendorId() ? 3 : 0;
            return true;
        }
        return false;
    }
    bool CanOpen(const std::string& path) override { return CUsbDevice::Probe(path) == kUsbOk; }
};

std::atomic<IUsbDeviceEnumerator*> g_usbEnumerator{nullptr};

IUsbDeviceEnumerator& UsbEnumerator()
{
    static CLibusbDeviceEnumerator system;
    IUsbDeviceEnumerator* installed = g_usbEnumerator.load();
    return installed != nullptr ? *installed : system;
}

int UsbHexDigitsAt(const std::string& path, size_t pos)
{
    if (pos + 4 > path.size())
        return 0;
    int value = 0;
    for (size_t i = pos; i < pos + 4; ++i) {
        const char c = path[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

int UsbIdAt(const std::string& path, size_t offset)
{
    const size_t vid = path.find("vid_");
    if (vid == std::string::npos || vid == 0)
        return 0;
    return UsbHexDigitsAt(path, vid + offset);
}

}  // namespace

namespace {

// One word of the entry of a product and release; 0 when there is none.
int UsbEntryWord(int productId, uint32_t release, uint32_t SUsbDeviceEntry::*word)
{
    const SUsbDeviceEntry* entry = FindDeviceEntry(productId, release);
    return entry != nullptr ? static_cast<int>(entry->*word) : 0;
}

}  // namespace

void SetUsbDeviceEnumerator(IUsbDeviceEnumerator* enumerator)
{
    g_usbEnumerator = enumerator;
}

uint32_t GetUsbMakerVendorId()
{
    return KALVIX_USB_VENDOR_ID;
}

const SUsbDeviceEntry* GetUsbDeviceTable()
{
    return kUsbDeviceTable;
}

int EnumerateDevicePaths(std::vector<std::string>& paths)
{
    IUsbDeviceEnumerator& enumerator = UsbEnumerator();
    paths.clear();
    for (std::string& path : enumerator.EnumerateDevicePaths())
        if (enumerator.CanOpen(path))
            paths.push_back(std::move(path));
    return static_cast<int>(paths.size());
}

int ListFtdiDevices(std::vector<SFtdiDeviceInfo>& devices)
{
    IUsbDeviceEnumerator& enumerator = UsbEnumerator();
    devices.clear();
    for (const std::string& path : enumerator.EnumerateDevicePaths()) {
        const int chip = GetFtdiChipType(path);
        if (chip == 0)
            continue;
        SFtdiDeviceInfo device;
        device.flags = enumerator.CanOpen(path) ? 0 : 1;
        device.type = static_cast<uint32_t>(chip);
        device.id = (static_cast<uint32_t>(GetVendorId(path)) << 16) | static_cast<uint32_t>(GetProductId(path));
        device.path = path;
        devices.push_back(device);
    }
    return static_cast<int>(devices.size());
}

int GetVendorId(const std::string& path)
{
    return UsbIdAt(path, 4);
}

int GetProductId(const std::string& path)
{
    return UsbIdAt(path, 13);
}

int GetDriverGeneration(const std::string& path, int* generation)
{
    int found = 0;
    if (!UsbEnumerator().GetDriverGeneration(path, &found))
        return 0;
    if (generation != nullptr)
        *generation = found;
    return 1;
}

const SUsbDeviceEntry* FindDeviceEntry(int productId, uint32_t release)
{
    for (const SUsbDeviceEntry* entry = kUsbDeviceTable; entry->productId != 0; ++entry) {
        if (entry->productId != static_cast<uint32_t>(productId))
            continue;
        if (entry->ftdiChip != 0 || entry->release == release || release == kUsbAnyRelease)
            return entry;
    }
    return nullptr;
}

int GetGen3ReadEndpoint(int productId, uint32_t release)
{
    return UsbEntryWord(productId, release, &SUsbDeviceEntry::gen3ReadEndpoint);
}

int GetGen3WriteEndpoint(int productId, uint32_t release)
{
    return UsbEntryWord(productId, release, &SUsbDeviceEntry::gen3WriteEndpoint);
}

int GetGen2ReadPipe(int productId, uint32_t release)
{
    return UsbEntryWord(productId, release, &SUsbDeviceEntry::gen2ReadPipe);
}

int GetGen2WritePipe(int productId, uint32_t release)
{
    return UsbEntryWord(productId, release, &SUsbDeviceEntry::gen2WritePipe);
}

bool IsSupportedLogger(int productId)
{
    const SUsbDeviceEntry* entry = FindDeviceEntry(productId, kUsbAnyRelease);
    return entry != nullptr && entry->kind == kUsbDeviceLogger;
}

int GetFtdiChipType(const std::string& path)
{
    if (static_cast<uint32_t>(GetVendorId(path)) != GetUsbMakerVendorId())
        return 0;
    const SUsbDeviceEntry* entry = FindDeviceEntry(GetProductId(path), kUsbAnyRelease);
    return entry != nullptr ? static_cast<int>(entry->ftdiChip) : 0;
}

int FindLogger(int* generation, std::string& path)
{
    std::vector<std::string> paths;
    EnumerateDevicePaths(paths);
    for (const std::string& candidate : paths) {
        if (!path.empty() && candidate != path)
            continue;
        int found = 0;
        if (!IsSupportedLogger(GetProductId(candidate)) || !GetDriverGeneration(candidate, &found) || found == 0)
            continue;
        if (generation != nullptr)
            *generation = found;
        path = candidate;
        return 1;
    }
    return 0;
}

int FindOtherDevice(int* generation, std::string* path)
{
    std::vector<std::string> paths;
    EnumerateDevicePaths(paths);
    for (const std::string& candidate : paths) {
        int found = 0;
        if (IsSupportedLogger(GetProductId(candidate)) || !GetDriverGeneration(candidate, &found) || found == 0)
            continue;
        if (generation != nullptr)
            *generation = found;
        if (path != nullptr)
            *path = candidate;
        return 1;
    }
    return 0;
}

bool IsLoggerAttached()
{
    std::string any;
    return FindLogger(nullptr, any) != 0;
}

bool IsOtherDeviceAttached()
{
    return FindOtherDevice(nullptr, nullptr) != 0;
}

int CheckDevicePath(const std::string& path, int* generation)
{
    std::vector<std::string> paths;
    EnumerateDevicePaths(paths);
    bool present = false;
    for (const std::string& candidate : paths)
        present = present || candidate == path;
    return present && GetDriverGeneration(path, generation) && UsbEnumerator().CanOpen(path) ? 1 : 0;
}

std::string FindFreeDevice(const std::vector<std::string>& inUse, bool loggersOnly)
{
    std::vector<std::string> paths;
    EnumerateDevicePaths(paths);
    for (const std::string& candidate : paths) {
        if (loggersOnly && !IsSupportedLogger(GetProductId(candidate)))
            continue;
        bool used = false;
        for (const std::string& taken : inUse)
            used = used || taken == candidate;
        if (!used)
            return candidate;
    }
    return {};
}
